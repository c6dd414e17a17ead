// The record sink's delivery of each file's group through a recording
// subclass, the records themselves, and the traces of the sinks.
#include "asm/asm_record.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "asm/record_support.h"
#include "util/system/debug.h"
#include "util/memory/mem.h"

namespace {

using Asm::Entity;
using Asm::Reference;
namespace EK = Asm::EntityKind;
namespace RK = Asm::ReferenceKind;

// Builds a heap Reference that holds only the addresses of scope and entity, so the Entity objects
// must outlive the sink that receives it. Column defaults to 1, which is why most expected strings
// end in ":1".
std::unique_ptr<Reference> ref(int kind, Entity& scope, Entity& entity, int line, int column = 1) {
  return std::make_unique<Reference>(kind, &scope, &entity, line, column);
}

// The entities of a small analysis: a.asm includes b.inc (a project file)
// and c.inc (outside the project); both files use the macro M.
struct Analysis {
  // Project membership comes from the second argument to StartFile, not from these paths. Each
  // test passes field addresses to the sink, so the Analysis must outlive every sink that uses
  // them.
  Entity a{"/src/a.asm", EK::File};
  Entity b{"/src/b.inc", EK::HeaderFile};
  Entity c{"/lib/c.inc", EK::HeaderFile};
  Entity m{"M", EK::Macro};
  Entity p{"proc1", EK::Procedure};
};

// Nested groups are delivered when their file is flushed, so b.inc's group comes out before
// a.asm's. Within a group, an "entity" line comes before the first reference to that entity and
// appears only once. M is listed again in a.asm's group because entity lines are kept per group,
// not per sink.
TEST(AsmRecord, GroupsAreDeliveredInnermostFirstAndEntitiesOncePerGroup) {
  Analysis e;
  RecordingSink sink;
  sink.StartFile(&e.a, 1);
  sink.AddReference(ref(RK::Include, e.a, e.b, 1));
  sink.StartFile(&e.b, 1);
  sink.AddReference(ref(RK::Define, e.b, e.m, 1, 9));
  sink.AddReference(ref(RK::Use, e.b, e.m, 2));
  sink.AddReference(ref(RK::Use, e.b, e.b, 3));  // the file entity itself
  sink.AddInactive(4, 6);
  // This Flush closes only b.inc; the include reference that follows attaches to a.asm again.
  sink.Flush();
  sink.AddReference(ref(RK::Include, e.a, e.c, 2));
  // A zero second argument makes c.inc a non-project file. Its use, inactive range and expansion
  // are all missing from the expected output.
  sink.StartFile(&e.c, 0);
  sink.AddReference(ref(RK::Use, e.c, e.m, 1));
  sink.AddInactive(1, 2);
  sink.AddMacroExpansion("M", "x", 1, 1);
  sink.Flush();
  sink.AddReference(ref(RK::Define, e.a, e.p, 5));
  // The scope is proc1, so the delivered line names proc1 as the referencing side, yet it still
  // belongs to a.asm's group.
  sink.AddReference(ref(RK::Use, e.p, e.m, 6, 3));
  sink.AddReference(ref(RK::End, e.p, e.p, 7));
  sink.AddMacroExpansion("M", "mov eax, 1", 6, 3);
  sink.AddInactive(8, 9);
  // In the delivered group, inactive ranges come before expansions even though the expansion was
  // added first; the next test shows the same order.
  sink.Flush();

  EXPECT_EQ(sink.calls, (std::vector<std::string>{
                            "begin b.inc", "entity M", "ref b.inc 2 M 1:9", "ref b.inc 6 M 2:1",
                            "ref b.inc 6 b.inc 3:1", "inactive 4-6", "end",
                            // c.inc is no project file: nothing of it; a.asm's group follows.
                            "begin a.asm", "entity b.inc", "ref a.asm 5 b.inc 1:1", "entity c.inc",
                            "ref a.asm 5 c.inc 2:1", "entity proc1", "ref a.asm 2 proc1 5:1", "entity M",
                            "ref proc1 6 M 6:3", "ref proc1 3 proc1 7:1", "inactive 8-9",
                            "expansion M=mov eax, 1 6:3", "end"}));

  // Nothing is open any more: records without a file are dropped.
  sink.calls.clear();
  // The three kinds of record are mixed here to show that none of them is held over for a later
  // file.
  sink.AddInactive(1, 1);
  sink.AddMacroExpansion("M", "x", 1, 1);
  sink.AddReference(ref(RK::Use, e.a, e.m, 1));
  sink.Flush();
  EXPECT_TRUE(sink.calls.empty());
}

// An open project file gives begin and end lines even when it has no references. An empty
// expansion text prints as "M=" with nothing after the sign.
TEST(AsmRecord, ProjectFileWithoutReferencesStillGivesItsGroup) {
  Analysis e;
  RecordingSink sink;
  sink.StartFile(&e.a, 1);
  sink.AddMacroExpansion("M", "", 3, 4);
  sink.AddInactive(2, 2);
  // A reference that lacks an entity never reaches the sink.
  sink.AddReference(std::make_unique<Reference>(RK::Use, &e.a, nullptr, 1, 1));
  sink.Flush();
  EXPECT_EQ(sink.calls,
            (std::vector<std::string>{"begin a.asm", "inactive 2-2", "expansion M= 3:4", "end"}));
}

TEST(AsmRecord, RecordTraces) {
  Analysis e;
  // The expected entity lines name their kind, and Call is named too. InactiveUse appears as a
  // bare number because ReferenceKindName has no name for it, as the last test checks.
  const std::string out = traceOutput("record", [&] {
    RecordingSink sink;  // binds the flag
    sink.StartFile(&e.a, 1);
    sink.AddReference(ref(RK::InactiveUse, e.a, e.m, 3, 7));
    sink.AddReference(ref(RK::Call, e.a, e.p, 4, 2));
    sink.AddInactive(3, 5);
    sink.AddMacroExpansion("M", "nop", 9, 2);
    sink.Flush();
  });
  EXPECT_EQ(out,
            "Record BeginFile 'a.asm'\n"
            "Record Macro 'M'\n"
            "Record 'a.asm' 4 'M' [3,7]\n"
            "Record Procedure 'proc1'\n"
            "Record 'a.asm' Call 'proc1' [4,2]\n"
            "Record Inactive [' 3,5]\n"
            "Record MacroExpansion[9,2] 'M' = 'nop'\n"
            "Record EndFile\n");
}

TEST(AsmRecord, MessageTraces) {
  // The null file leaves out the bracketed location, and the null previous file leaves out the
  // suffix. InfoLine prints nothing even while the trace is on.
  Asm::Message sink;
  Asm::File file("/src/a.asm", 8);
  const std::string out = traceOutput("message", [&] {
    sink.ErrorBadDirectiveFormat(4, "#if");
    sink.ErrorMissingInclude(5, 1, &file, "x.inc");
    sink.ErrorMissingInclude(6, 1, nullptr, "y.inc");
    sink.InfoBeginFile("/src/a.asm");
    sink.InfoEndFile(nullptr);
    sink.InfoEndFile("/src/b.asm");
    sink.InfoLine(3);
  });
  EXPECT_EQ(out,
            "Message: ErrorBadDirectiveFormat '#if' at line 4\n"
            "Message: ErrorMissingInclude 'x.inc' [/src/a.asm, 5]\n"
            "Message: ErrorMissingInclude 'y.inc'\n"
            "Message: InfoBeginFile '/src/a.asm'\n"
            "Message: InfoEndFile\n"
            "Message: InfoEndFile previous file = '/src/b.asm'\n");

  // Off: nothing.
  testing::internal::CaptureStdout();
  // Outside traceOutput the message flag is off, so the same call prints nothing to stdout.
  sink.InfoBeginFile("/src/a.asm");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST(AsmEntity, NamesKindsAndFlags) {
  // For file kinds, GetName is the text after the last slash and keeps its case, while GetLongname
  // is the full path.
  Entity file("/src/sub/Main.ASM", EK::File);
  EXPECT_STREQ(file.GetName(), "Main.ASM");
  EXPECT_STREQ(file.GetLongname(), "/src/sub/Main.ASM");
  Entity header("inc/defs.inc", EK::HeaderFile);
  EXPECT_STREQ(header.GetName(), "defs.inc");
  // A label has no long name, value, argument or type text, and no data pointer.
  Entity label("loop1", EK::Label);
  EXPECT_STREQ(label.GetName(), "loop1");
  EXPECT_EQ(label.GetLongname(), nullptr);
  EXPECT_EQ(label.GetValueText(), nullptr);
  EXPECT_EQ(label.GetArgumentText(), nullptr);
  EXPECT_EQ(label.GetTypeText(), nullptr);
  // A sum of zero means both flags start clear.
  EXPECT_EQ(label.IsGlobal() + label.IsUnresolved(), 0);
  EXPECT_EQ(label.GetData(), nullptr);
  label.SetGlobal();
  label.SetUnresolved(1);
  label.SetKind(EK::Symbol);
  int handle = 0;
  label.SetData(&handle);
  EXPECT_EQ(label.IsGlobal(), 1);
  EXPECT_EQ(label.IsUnresolved(), 1);
  EXPECT_EQ(label.GetKind(), EK::Symbol);
  EXPECT_EQ(label.GetData(), &handle);
  label.ClearGlobal();
  EXPECT_EQ(label.IsGlobal(), 0);

  EXPECT_STREQ(Asm::EntityKindName(EK::UnknownFile), "UnknownFile");
  // A kind with no entry in the name table gives nullptr instead of text.
  EXPECT_EQ(Asm::EntityKindName(11), nullptr);
  EXPECT_STREQ(Asm::ReferenceKindName(RK::Use), "Use");
  EXPECT_EQ(Asm::ReferenceKindName(RK::InactiveUse), nullptr);

  Asm::File f("a.asm", 8);
  // Reassigning the copy from a temporary leaves f's path unchanged, as the check below shows.
  Asm::File copy = f;
  copy = Asm::File("b.asm", 4);
  EXPECT_STREQ(f.GetPath(), "a.asm");
  EXPECT_STREQ(copy.GetPath(), "b.asm");
  EXPECT_EQ(copy.GetTabWidth(), 4);
}

}  // namespace
