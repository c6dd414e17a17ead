// The symbol handlers: files and includes, macros, the MASM procedure
// statements and the IA64 labels, calls, visibility and sections, checked
// through the records they hand to a recording sink.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "asm/asm_lexer_ia32.h"
#include "asm/asm_symbol.h"
#include "asm/record_support.h"

namespace {

namespace EK = Asm::EntityKind;
using Lines = std::vector<std::string>;

// A position with no file pointer; the column defaults to 1, so most reference strings end in
// ":1".
Asm::Position at(int line, int column = 1) { return {line, column, nullptr}; }

// A handler over a recording sink with a.asm open; Close ends the file so
// that its group is delivered.
template <class Handler>
struct Fixture {
  // The sink is declared before the handler, so it is built first and the handler receives a live
  // pointer to it.
  RecordingSink sink;
  Handler symbols{&sink};
  // The File stays alive as a member because the handler is given it by reference in the
  // constructor.
  Asm::File file{"/src/a.asm", 8};
  // The second argument 1 makes a.asm a project file, so Close delivers its group.
  Fixture() { symbols.StartFile(file, 1); }
  // Ends a.asm and keeps only the "ref " lines with that prefix removed, so begin, end and entity
  // lines never reach the expectations. rfind at position 0 acts as a prefix test.
  Lines Close() {
    symbols.EndFile();
    Lines refs;
    for (const std::string& c : sink.calls)
      if (c.rfind("ref ", 0) == 0) refs.push_back(c.substr(4));
    return refs;
  }
};

// Two includes of the same path resolve to a single entity. An include marked 0 gives an
// UnknownFile entity, yet it is recorded with the same reference kind number as a found header.
TEST(AsmSymbol, IncludesOfOneHeaderShareItsEntity) {
  Fixture<Asm::SymbolIA32> f;
  const Asm::File header{"/src/b.inc", 8};
  f.symbols.Include(at(1), "/src/b.inc", 1);
  f.symbols.StartFile(header, 1);
  f.symbols.EndFile();
  f.symbols.Include(at(2), "/src/b.inc", 1);
  f.symbols.Include(at(3), "missing.inc", 0);
  Asm::Entity* b = f.symbols.LookupFile("/src/b.inc");
  EXPECT_EQ(b->GetKind(), EK::HeaderFile);
  EXPECT_STREQ(b->GetName(), "b.inc");
  EXPECT_EQ(f.symbols.LookupFile("missing.inc")->GetKind(), EK::UnknownFile);
  // After the header's EndFile, the current file returns to the includer.
  EXPECT_EQ(f.symbols.CurrentFile(), f.symbols.LookupFile("/src/a.asm"));
  EXPECT_EQ(f.Close(), (Lines{"a.asm 5 b.inc 1:1", "a.asm 5 b.inc 2:1", "a.asm 5 missing.inc 3:1"}));
}

TEST(AsmSymbol, MasmProceduresParametersAndNames) {
  Fixture<Asm::SymbolIA32> f;
  f.symbols.Endp(at(1));  // without PROC: nothing reaches the sink
  // An unknown name creates an Unknown, unresolved entity. Proc later changes that same entity in
  // place, so the pointer kept here sees the new kind.
  f.symbols.UseName(at(2, 6), "Work");
  Asm::Entity* work = f.symbols.LookupSymbol("Work", 0);
  EXPECT_EQ(work->GetKind(), EK::Unknown);
  EXPECT_TRUE(work->IsUnresolved());
  Asm::LexemeIA32 name(nullptr, "Work", {3, 1, nullptr});
  f.symbols.Proc(&name);
  EXPECT_EQ(work->GetKind(), EK::Procedure);
  EXPECT_FALSE(work->IsUnresolved());
  Asm::LexemeIA32 param(nullptr, "count", {3, 16, nullptr});
  // The parameter keeps its type text, and its reference takes the open procedure Work as its
  // scope.
  f.symbols.Parameter(&param, "DWORD PTR", nullptr);
  f.symbols.UseName(at(4, 5), "count");
  f.symbols.UseName(at(5, 5), "Foo");
  // Foo and FOO give two entities, so symbol lookup is case-sensitive.
  f.symbols.UseName(at(6, 5), "FOO");
  // Endp records a reference from Work to itself and closes the procedure, so the Parameter call
  // after it has no effect.
  f.symbols.Endp(at(7));
  f.symbols.Parameter(&param, "DWORD", nullptr);  // outside a procedure: ignored
  EXPECT_EQ(f.symbols.OpenProcedure(), nullptr);
  EXPECT_NE(f.symbols.LookupSymbol("Foo", 0), f.symbols.LookupSymbol("FOO", 0));
  Asm::Entity* count = f.symbols.LookupSymbol("count", 0);
  EXPECT_EQ(count->GetKind(), EK::Parameter);
  EXPECT_STREQ(count->GetTypeText(), "DWORD PTR");
  // The use at 2:6 comes first and is scoped to a.asm because no procedure was open yet. Every
  // reference made while Work is open uses Work as its scope.
  EXPECT_EQ(f.Close(), (Lines{"a.asm 6 Work 2:6", "a.asm 2 Work 3:1", "Work 2 count 3:16", "Work 6 count 4:5",
                              "Work 6 Foo 5:5", "Work 6 FOO 6:5", "Work 3 Work 7:1"}));
}

// The parameter n is a separate entity from the file-level n used earlier. After Close,
// LookupSymbol still finds the earlier Unknown one.
TEST(AsmSymbol, AParameterNamedLikeAnEarlierSymbolIsItsOwnEntity) {
  Fixture<Asm::SymbolIA32> f;
  f.symbols.UseName(at(1), "n");
  Asm::LexemeIA32 name(nullptr, "P", {2, 1, nullptr});
  Asm::LexemeIA32 param(nullptr, "n", {2, 9, nullptr});
  f.symbols.Proc(&name);
  f.symbols.Parameter(&param, nullptr, nullptr);
  f.symbols.UseName(at(3), "n");
  const Lines refs = f.Close();
  // Four references in all: the first use of n, the definition of P, the parameter, and the use
  // inside P.
  ASSERT_EQ(refs.size(), 4u);
  EXPECT_EQ(f.symbols.LookupSymbol("n", 0)->GetKind(), EK::Unknown);
  EXPECT_EQ(refs[2], "P 2 n 2:9");
  EXPECT_EQ(refs[3], "P 6 n 3:1");
}

TEST(AsmSymbol, MacrosUsedDefinedAndUndefined) {
  Fixture<Asm::SymbolIA64> f;
  // A use before any definition creates an unresolved Macro entity that is not yet defined.
  f.symbols.Use(at(1), "M", 0);
  Asm::Macro* m = f.symbols.LookupMacro("M");
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->GetKind(), EK::Macro);
  EXPECT_TRUE(m->IsUnresolved());
  EXPECT_FALSE(m->IsDefined());
  // Define takes the macro name from before the parameter list and reuses the existing entity. It
  // becomes functional and defined but keeps the kind it was first given.
  f.symbols.Define(at(2), "M(a) a");
  EXPECT_EQ(f.symbols.LookupMacro("M"), m);
  EXPECT_EQ(m->GetKind(), EK::Macro);  // the kind it was first given
  EXPECT_TRUE(m->IsFunctional());
  EXPECT_FALSE(m->IsUnresolved());
  EXPECT_TRUE(m->IsDefined());
  f.symbols.UseMacro(at(3), m, 1);
  // Undef marks the macro as not defined. Undef of a name never seen creates a new unresolved
  // macro, N.
  f.symbols.Undef(at(4), "M");
  EXPECT_FALSE(m->IsDefined());
  f.symbols.Undef(at(5), "N");
  EXPECT_TRUE(f.symbols.LookupMacro("N")->IsUnresolved());
  // Forget returns the macro it found, or nullptr for an unknown name.
  EXPECT_EQ(f.symbols.Forget("M"), m);
  EXPECT_EQ(f.symbols.Forget("none"), nullptr);
  f.symbols.InactiveUse(at(6), "nothing");  // no such symbol: nothing
  f.symbols.UseName(at(7), "s");
  f.symbols.InactiveUse(at(8), "s");
  EXPECT_EQ(f.Close(), (Lines{"a.asm 6 M 1:1", "a.asm 2 M 2:1", "a.asm 4 M 3:1", "a.asm 6 M 4:1", "a.asm 6 N 5:1",
                              "a.asm 6 s 7:1", "a.asm 4 s 8:1"}));
}

TEST(AsmSymbol, Ia64LabelsAfterGlobalProcAndCall) {
  Fixture<Asm::SymbolIA64> f;
  // Global before the label still leaves the label global. Label with a third argument of 1 marks
  // it global on its own.
  f.symbols.Global(at(1), "foo");
  f.symbols.Label(at(2), "foo", 0);
  Asm::Entity* foo = f.symbols.LookupSymbol("foo", 0);
  EXPECT_EQ(foo->GetKind(), EK::Label);
  EXPECT_TRUE(foo->IsGlobal());

  f.symbols.Label(at(3), "plain", 0);
  EXPECT_FALSE(f.symbols.LookupSymbol("plain", 0)->IsGlobal());
  f.symbols.Label(at(4), "both", 1);
  EXPECT_TRUE(f.symbols.LookupSymbol("both", 0)->IsGlobal());

  f.symbols.Proc(at(5), "pr");
  // A label that names the open procedure keeps the Procedure kind, and its reference uses pr as
  // its scope.
  f.symbols.Label(at(6), "pr", 0);
  EXPECT_EQ(f.symbols.LookupSymbol("pr", 0)->GetKind(), EK::Procedure);
  // A call to an unseen name creates an unresolved Procedure.
  f.symbols.Call(at(7, 9), "bar");
  Asm::Entity* bar = f.symbols.LookupSymbol("bar", 0);
  EXPECT_EQ(bar->GetKind(), EK::Procedure);
  EXPECT_TRUE(bar->IsUnresolved());
  f.symbols.Endp(at(8));
  f.symbols.Endp(at(9));  // none open: nothing
  // A later label turns bar into a Label but leaves it unresolved. Calling it afterwards no longer
  // changes its kind.
  f.symbols.Label(at(10), "bar", 0);
  EXPECT_EQ(bar->GetKind(), EK::Label);
  EXPECT_TRUE(bar->IsUnresolved());
  f.symbols.Call(at(11), "bar");
  EXPECT_EQ(bar->GetKind(), EK::Label);

  f.symbols.UseName(at(12, 5), "y");
  // Assign creates x as a Symbol. The reference to y comes from the UseName before it, not from
  // parsing "y+1".
  f.symbols.Assign(at(12, 1), "x", "y+1");
  EXPECT_EQ(f.symbols.LookupSymbol("x", 0)->GetKind(), EK::Symbol);
  // "@function" makes the name a Procedure; "@object" leaves it Unknown.
  f.symbols.Type(at(13), "t", "@function");
  EXPECT_EQ(f.symbols.LookupSymbol("t", 0)->GetKind(), EK::Procedure);
  f.symbols.Type(at(14), "u", "@object");
  EXPECT_EQ(f.symbols.LookupSymbol("u", 0)->GetKind(), EK::Unknown);
  // Local clears the global flag; Export and Weak set it again.
  f.symbols.Local(at(15), "foo");
  EXPECT_FALSE(foo->IsGlobal());
  f.symbols.Export(at(16), "foo");
  EXPECT_TRUE(foo->IsGlobal());
  f.symbols.Weak(at(17), "foo");
  EXPECT_TRUE(foo->IsGlobal());
  // Local, Export and Weak each add a reference at their own line, so foo appears several times.
  EXPECT_EQ(f.Close(), (Lines{"a.asm 1 foo 1:1", "a.asm 2 foo 2:1", "a.asm 2 plain 3:1", "a.asm 2 both 4:1",
                              "a.asm 2 pr 5:1", "pr 1 pr 6:1", "pr 0 bar 7:9", "pr 3 pr 8:1",
                              "a.asm 2 bar 10:1", "a.asm 0 bar 11:1", "a.asm 6 y 12:5", "a.asm 2 x 12:1",
                              "a.asm 1 t 13:1", "a.asm 1 u 14:1", "a.asm 1 foo 15:1", "a.asm 6 foo 16:1",
                              "a.asm 6 foo 17:1"}));
}

TEST(AsmSymbol, Ia64SectionsPreviousAndTheSectionStack) {
  Fixture<Asm::SymbolIA64> f;
  // Gives "-" when no section is current, so the checks can compare plain strings.
  auto current = [&] {
    const Asm::Entity* s = f.symbols.CurrentSection();
    return std::string(s ? s->GetName() : "-");
  };
  f.symbols.Previous(at(1));  // no section yet
  EXPECT_EQ(current(), "-");
  f.symbols.Section(at(2), ".text", nullptr, nullptr, 0);
  f.symbols.Previous(at(3));  // nothing before .text: it stays
  EXPECT_EQ(current(), ".text");
  f.symbols.Section(at(4), ".text", nullptr, nullptr, 0);
  f.symbols.Previous(at(5));
  EXPECT_EQ(current(), ".text");
  f.symbols.Section(at(6), ".data", nullptr, nullptr, 0);
  f.symbols.Previous(at(7));
  EXPECT_EQ(current(), ".text");
  f.symbols.Previous(at(8));
  EXPECT_EQ(current(), ".data");
  // The label's reference takes the current section .data as its scope, as in ".data 2 d 9:1".
  f.symbols.Label(at(9), "d", 0);  // scope: the section

  f.symbols.PopSection(at(10));  // nothing pushed: the section stays
  EXPECT_EQ(current(), ".data");
  // PushSection returns the new Section entity and makes it current. The first PopSection restores
  // .data, and a pop with nothing pushed keeps the current section.
  Asm::Entity* pushed = f.symbols.PushSection(at(11), ".rodata", "a", "@progbits", 0);
  EXPECT_EQ(pushed->GetKind(), EK::Section);
  EXPECT_EQ(current(), ".rodata");
  f.symbols.PopSection(at(12));
  EXPECT_EQ(current(), ".data");
  f.symbols.PopSection(at(13));
  EXPECT_EQ(current(), ".data");
  // Previous and PopSection record no references, while each Section and PushSection records one.
  EXPECT_EQ(f.Close(), (Lines{"a.asm 1 .text 2:1", "a.asm 1 .text 4:1", "a.asm 1 .data 6:1", ".data 2 d 9:1",
                              ".data 2 .rodata 11:1"}));
}

// The trace prints every handler call even for a non-project file whose group reaches the sink
// empty. The define line shows the name M and the body a, without the parameter list.
TEST(AsmSymbol, TraceLines) {
  const std::string out = traceOutput("symbol", [] {
    RecordingSink sink;
    Asm::SymbolIA64 symbols(&sink);
    const Asm::File file{"/src/lib.inc", 8};
    symbols.StartFile(file, 0);
    symbols.Assign(at(4, 3), "x", "y+1");
    symbols.Endp(at(5, 1));
    symbols.Label(at(6, 1), "g", 1);
    symbols.Define(at(7, 9), "M(a) a");
    symbols.EndFile();
    EXPECT_TRUE(sink.calls.empty());  // a file outside the project delivers nothing
  });
  EXPECT_EQ(out,
            "Symbol: StartFile '/src/lib.inc' (non-project)\n"
            "Symbol: [4,3] assign 'x' = 'y+1'\n"
            "Symbol: [5,1] endp\n"
            "Symbol: [6,1] global-label 'g'\n"
            "Symbol: [7,9] define 'M' = 'a'\n"
            "Symbol: EndFile\n");
}

}  // namespace
