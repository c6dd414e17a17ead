// The preprocessor over small files: the lexer stack with includes, line
// progress, whitespace, macro calls with their references and expansion
// records, and macros that name themselves.
#include "asm/asm_preprocessor.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "asm/pre_support.h"

namespace {

TEST(AsmPreprocessor, IncludedFileEndsAndTheIncluderGoesOnWhereItWasLeft) {
  Tree t;
  const std::string a = t.file("a.s", "one two\nthree\n");
  const std::string b = t.file("b.inc", "inner\n");
  Ia64 x;
  x.Open(a);
  // After the included file's last lexeme, the walk hands on again the lexeme at which the include
  // was asked, two, and then the rest of a.s.
  EXPECT_EQ(x.Walk("two", "b.inc"), (Lines{"one", "two", "[inner]", "\\n", "two", "\\n", "three", "\\n"}));
  // Depth is back to 0 once both files are walked to their ends.
  EXPECT_EQ(x.pre->Depth(), 0);
  EXPECT_EQ(x.message.calls, (Lines{"begin " + a, "begin " + b, "begin " + b, "end", "end"}));
  // The include gives one reference from a.s to b.inc, at the position of the lexeme it was asked
  // at, 1:5.
  EXPECT_EQ(x.Refs(), (Lines{"ref a.s 5 b.inc 1:5"}));
}

TEST(AsmPreprocessor, EmptyAndMissingIncludes) {
  Tree t;
  const std::string a = t.file("a.s", "one two\n");
  const std::string e = t.file("empty.inc", "");
  {
    Ia32 x;
    x.Open(a);
    EXPECT_EQ(x.Walk("one", "empty.inc"), (Lines{"one", "[<null>]", "one", "two", "\\n"}));
    EXPECT_EQ(x.message.calls, (Lines{"begin " + a, "begin " + e, "begin " + e, "end", "line 1", "end"}));
  }
  Ia64 x;
  x.Open(a);
  // A missing include leaves two current and reports the name with the asking position. It still
  // records a reference, to a file entity of kind UnknownFile.
  EXPECT_EQ(x.Walk("two", "nothere.inc"), (Lines{"one", "two", "[two]", "\\n"}));
  EXPECT_EQ(x.message.calls, (Lines{"begin " + a, "missing nothere.inc 1:5", "end"}));
  EXPECT_EQ(x.Refs(), (Lines{"ref a.s 5 nothere.inc 1:5"}));
  EXPECT_EQ(x.symbols.LookupFile("nothere.inc")->GetKind(), Asm::EntityKind::UnknownFile);
}

TEST(AsmPreprocessor, IncludeFromAnExpansionTextIsLookedUpBesideTheFileBelow) {
  Tree t;
  const std::string a = t.file("src/a.s", "x INC\n");
  const std::string b = t.file("src/b.inc", "inner\n");
  Ia64 x({"INC here"});
  x.Open(a);
  // INC expands to here, so the include is asked at an expansion lexeme. b.inc is still found in
  // src beside a.s, and both references sit at 1:3, where INC was used.
  EXPECT_EQ(x.Walk("here", "b.inc"), (Lines{"x", "here", "[inner]", "\\n", "here", "\\n"}));
  EXPECT_EQ(x.Refs(), (Lines{"ref a.s 6 INC 1:3", "ref a.s 5 b.inc 1:3"}));
}

// Adds a new include directory at every missing include.
struct AddingMessage : RecordingMessage {
  Tree* tree = nullptr;
  Asm::Include* include = nullptr;
  int added = 0;
  std::string with;  // a file the next directory holds
  // Records the message as the base does, then makes directory d0, d1 and so on. It places with in
  // that directory when with is set and adds the directory to the include path before returning.
  void ErrorMissingInclude(int line, int column, const Asm::File* includer, const char* name) override {
    RecordingMessage::ErrorMissingInclude(line, column, includer, name);
    const std::string dir = tree->dir("d" + std::to_string(added++));
    // added was already raised on the line above, so added - 1 names the directory just made.
    if (!with.empty()) tree->file("d" + std::to_string(added - 1) + "/" + with, "found\n");
    include->AddPath(dir.c_str());
  }
};

TEST(AsmPreprocessor, MissingIncludeIsLookedUpAgainOnceAfterTheReceiverAddsADirectory) {
  Tree t;
  const std::string a = t.file("src/a.s", "one\n");
  // With no file in the new directory, the lookup fails again, yet the receiver is called only
  // once and one stays current. With late.inc, the second lookup finds the file.
  for (const char* with : {"", "late.inc"}) {
    AddingMessage m;
    m.tree = &t;
    m.with = with;
    Ia64 x({}, &m);
    m.include = &x.include;
    x.Open(a);
    const Lines walked = x.Walk("one", "late.inc");
    EXPECT_EQ(m.added, 1) << with;
    EXPECT_EQ(walked[1], *with ? "[found]" : "[one]") << with;
  }
}

TEST(AsmPreprocessor, WhitespaceOnlyWhenAskedAndLineProgressPerNewline) {
  Tree t;
  const std::string a = t.file("a.asm", "mov  eax, 1\n\nret\n");
  Ia32 x;
  x.Open(a);
  // keepWhitespace 1 hands on whitespace lexemes too. The IA32 preprocessor reports one line per
  // newline, the empty line included.
  EXPECT_EQ(x.Walk(nullptr, nullptr, 1), (Lines{"mov", "  ", "eax", ",", " ", "1", "\\n", "\\n", "ret", "\\n"}));
  EXPECT_EQ(x.message.calls, (Lines{"begin " + a, "line 1", "line 2", "line 3", "end"}));
  Ia32 y;
  y.Open(a);
  EXPECT_EQ(y.Walk(), (Lines{"mov", "eax", ",", "1", "\\n", "\\n", "ret", "\\n"}));

  Ia64 c;  // the C-style preprocessor reports no lines
  c.Open(t.file("b.s", "a\nb\n"));
  c.Walk();
  EXPECT_EQ(c.message.calls, (Lines{"begin " + t.path("b.s"), "end"}));
}

TEST(AsmPreprocessor, ObjectLikeMacroCall) {
  Tree t;
  const std::string a = t.file("a.s", "x ONE y\n");
  for (int save : {0, 1}) {
    Ia64 x({"ONE 1"});
    x.Open(a, save);
    Lines placed;
    for (Asm::Lexeme* l = x.pre->Current(); l; l = x.pre->Next()) placed.push_back(place(l));
    // The expansion 1 takes ONE's position 1:3, while y keeps its own 1:7; the expansion record
    // appears only with saving on.
    EXPECT_EQ(placed, (Lines{"x@1:1", "1@1:3", "y@1:7", "\\n@1:8"}));
    Lines refs = {"ref a.s 6 ONE 1:3"};
    if (save) refs.push_back("expansion ONE=1 1:3");
    EXPECT_EQ(x.Refs(), refs) << save;
  }
}

TEST(AsmPreprocessor, FunctionLikeMacroCalls) {
  Tree t;
  Ia64 x({"F(a) a", "G(a) #a", "N(a) <a>"});
  // The call on the very first lexeme is expanded while the preprocessor is
  // built, before saving is switched on: it gets no record.
  x.Open(t.file("a.s", "F(x) + y\nG(F(1))\nN\n(2)\n"), 1);
  // G turns its argument into a string without expanding it, yet the inner F still gets a
  // reference at 2:3. N finds its argument list on the next line, and the newline between them is
  // not handed on.
  EXPECT_EQ(x.Walk(), (Lines{"x", "+", "y", "\\n", "\"F(1)\"", "\\n", "<", "2", ">", "\\n"}));
  // All references come before the expansion records in the sink's calls.
  EXPECT_EQ(x.Refs(), (Lines{"ref a.s 6 F 1:1", "ref a.s 6 G 2:1", "ref a.s 6 F 2:3", "ref a.s 6 N 3:1",
                             "expansion G=\"F(1)\" 2:1", "expansion N=<2> 3:1"}));
}

TEST(AsmPreprocessor, MacrosNamingThemselvesEnd) {
  Tree t;
  Ia64 x({"SELF SELF", "A B", "B A", "F(x) F", "H(x) K", "K(x) H"});
  x.Open(t.file("a.s", "SELF A B F(1) H(1)(2) F\nend\n"), 1);
  // A macro named inside its own expansion is handed on as a plain name, so SELF, A and B stop
  // after one round and F(1) gives F. The K that H(1) produces is not called with (2), and the
  // last F, having no argument list, stays F.
  EXPECT_EQ(x.Walk(), (Lines{"SELF", "A", "B", "F", "K", "(", "2", ")", "F", "end", "\\n"}));
  EXPECT_EQ(x.pre->Depth(), 0);
}

TEST(AsmPreprocessor, NoExpansionRecordWhileSavingIsOff) {
  Tree t;
  Ia64 x({"ONE 1", "TWO ONE ONE", "E"});
  x.Open(t.file("a.s", "TWO E ONE\n"));
  // TWO gives ONE ONE, and both are expanded again; E expands to nothing.
  EXPECT_EQ(x.Walk(), (Lines{"1", "1", "1", "\\n"}));
  for (const std::string& r : x.Refs()) EXPECT_EQ(r.rfind("expansion", 0), std::string::npos) << r;
}

TEST(AsmPreprocessor, MacroCallAtTheEndOfTheFileAndAnEmptyExpansion) {
  Tree t;
  Ia64 x({"E", "ONE 1"});
  // The text has no final newline, yet the walk ends with a newline lexeme. E's empty expansion
  // still gets a record, with empty text.
  x.Open(t.file("a.s", "a E b ONE"), 1);
  EXPECT_EQ(x.Walk(), (Lines{"a", "b", "1", "\\n"}));
  EXPECT_EQ(x.Refs(), (Lines{"ref a.s 6 E 1:3", "ref a.s 6 ONE 1:7", "expansion E= 1:3", "expansion ONE=1 1:7"}));
}

}  // namespace
