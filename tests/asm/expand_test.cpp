// Macro definitions and the expansion of C-style lines: folding of defined
// and sizeof, object-like and function-like macros, '#' and '##', hide sets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "asm/asm_macro.h"
#include "asm/asm_stream.h"
#include "asm/asm_symbol.h"
#include "util/memory/mem.h"

namespace {

// One source line and the exact text its expansion must produce.
struct Case {
  const char* text;
  const char* expected;
};

// The macros the cases of the table expand with.
struct Macros {
  Asm::SymbolIA64 symbols{nullptr};
  // Each test builds its own table, so an Undef or a redefinition in one test cannot reach
  // another.
  Macros() {
    for (const char* d : {"X 1", "EMPTY", "STR(x) #x", "CAT(a,b) a ## b", "CAT3(a,b,c) a ## b ## c",
                          "SELF SELF + 1", "F(a) a", "G(a) [a]", "ONE 1", "TWO ONE+ONE", "HIDE EMPTY x",
                          "QUOTE(x) # x", "ID(x) x", "ARGS(a, b) b a", "P() p", "PLUS_CALL F(ONE)"})
      symbols.DefineText(d);
  }
};

// macroExpandLine folds "defined NAME" to 1 or 0 and any sizeof form to 1; "sizeof x + 2" is
// replaced as a whole by "1". On a line, an empty object-like macro gives "1". A function-like
// name with no '(' stays as it is. A self-reference is not expanded again ("SELF" gives "SELF +
// 1"). A missing argument is empty, so "ARGS(1)" gives " 1". An unclosed call is copied through
// unchanged.
TEST(AsmExpand, LinesExpandToTheirTexts) {
  Macros m;
  const std::vector<Case> cases = {
      {"defined X", "1"},
      {"defined(X) && defined ( X )", "1 && 1"},
      {"defined Y", "0"},
      {"EMPTY", "1"},
      {"A EMPTY B", "A 1 B"},
      {"HIDE", " x"},  // inside a value EMPTY is nothing
      {"STR( a  b )", "\" a b \""},
      {"STR(\"q\\n\")", "\"\\\"q\\\\n\\\"\""},
      {"QUOTE(z)", "\"z\""},
      {"CAT(x, y)", "xy"},
      {"CAT(x,y)", "xy"},
      {"CAT3(a,b,c)", "abc"},
      {"CAT(ONE, 2)", "12"},  // '##' takes its arguments unexpanded
      {"SELF", "SELF + 1"},
      {"sizeof(int) + 2", "1 + 2"},
      {"sizeof x + 2", "1"},
      {"sizeof", "1"},
      {"F", "F"},
      {"F (x)", "x"},
      {"G(F(1))", "[1]"},
      {"F(G(ONE))", "[1]"},
      {"TWO", "1+1"},
      {"ARGS(1, 2)", " 2 1"},
      {"ARGS(1)", " 1"},
      {"P()", "p"},
      {"ID((a, b))", "(a, b)"},
      {"PLUS_CALL", "1"},
      {"F(unclosed", "F(unclosed"},
      {"plain text, 0x1fUL /* c */", "plain text, 0x1fUL /* c */"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Asm::macroExpandLine(c.text, &m.symbols), c.expected) << c.text;
}

// macroExpandCall differs from macroExpandLine: EMPTY becomes nothing, so in "A EMPTY B" both
// blanks remain ("A  B"). "defined" still folds.
TEST(AsmExpand, CallsInTheSourceTextExpandEmptyMacrosToNothing) {
  Macros m;
  EXPECT_EQ(Asm::macroExpandCall("EMPTY", &m.symbols), "");
  EXPECT_EQ(Asm::macroExpandCall("A EMPTY B", &m.symbols), "A  B");
  EXPECT_EQ(Asm::macroExpandCall("defined X", &m.symbols), "1");
  Asm::Macro* empty = m.symbols.LookupMacro("EMPTY");
  // An object-like macro expands with no argument. For G, the argument text "F(1)" is expanded to
  // "1" before substitution, giving "[1]".
  EXPECT_EQ(empty->Expand(&m.symbols, std::nullopt), "");
  EXPECT_EQ(m.symbols.LookupMacro("G")->Expand(&m.symbols, std::string("F(1)")), "[1]");
}

TEST(AsmExpand, UndefinedMacrosAreNotExpandedOrCountedAsDefined) {
  Macros m;
  EXPECT_EQ(Asm::macroExpandLine("defined X", &m.symbols), "1");
  // Undef takes a position and the name. Afterwards "defined X" is 0 and X stays as plain text;
  // with a null table, no name expands.
  m.symbols.Undef({3, 1, nullptr}, "X");
  EXPECT_EQ(Asm::macroExpandLine("defined X", &m.symbols), "0");
  EXPECT_EQ(Asm::macroExpandLine("X", &m.symbols), "X");
  EXPECT_EQ(Asm::macroExpandLine("ONE", nullptr), "ONE");
}

// Hide sets end mutual recursion. "A" goes to B and back to A, and stops there. "F(1)" gives "F(1)
// G(1)"; G(1) gives F(1), but F is hidden, which leaves "F(1) F(1)". "K(1)" gives "1 K"; K is then
// hidden, so "(2)(3)" is not read as a call.
TEST(AsmExpand, MacrosThatNameEachOtherEnd) {
  Asm::SymbolIA64 symbols{nullptr};
  for (const char* d : {"A B", "B A", "F(x) F(x) G(x)", "G(x) F(x)", "H H(", "K(x) x K"}) symbols.DefineText(d);
  EXPECT_EQ(Asm::macroExpandLine("A", &symbols), "A");
  EXPECT_EQ(Asm::macroExpandLine("F(1)", &symbols), "F(1) F(1)");
  EXPECT_EQ(Asm::macroExpandLine("H", &symbols), "H(");
  EXPECT_EQ(Asm::macroExpandLine("K(1)(2)(3)", &symbols), "1 K(2)(3)");
}

// MacroC splits a definition text. An '=' directly after the name separates the value ("X=1"), but
// after a blank it is part of the value ("= 1"). A blank before '(' makes the macro object-like
// with the value "(a) a". An unclosed list "F(a,,b" still gives the parameters "a,b" and an empty
// value. An empty or null text gives an empty name and a null value. GetArgumentText joins the
// parameters with commas and no blanks.
TEST(AsmMacro, DefinitionTextsGiveNameParametersAndValue) {
  struct Def {
    const char* text;
    const char* name;
    const char* value;  // null: none
    int functional;
    const char* arguments;  // null: none
  };
  const std::vector<Def> defs = {
      {"X=1", "X", "1", 0, nullptr},
      {"X 1", "X", "1", 0, nullptr},
      {"X = 1", "X", "= 1", 0, nullptr},
      {"  NAME", "NAME", "", 0, nullptr},
      {"F(a, b) a+b", "F", "a+b", 1, "a,b"},
      {"F (a) a", "F", "(a) a", 0, nullptr},
      {"F()", "F", "", 1, ""},
      {"F(a,,b", "F", "", 1, "a,b"},
      {"L\tline\none", "L", "line\none", 0, nullptr},
      {"", "", nullptr, 0, nullptr},
      {nullptr, "", nullptr, 0, nullptr},
  };
  for (const Def& d : defs) {
    Asm::MacroC m(d.text);
    const std::string label = d.text ? d.text : "(null)";
    EXPECT_STREQ(m.GetName(), d.name) << label;
    if (d.value) EXPECT_STREQ(m.GetValueText(), d.value) << label;
    else EXPECT_EQ(m.GetValueText(), nullptr) << label;
    EXPECT_EQ(m.IsFunctional(), d.functional) << label;
    EXPECT_EQ(m.GetLongname(), nullptr);
    EXPECT_EQ(m.IsDefined(), 1);
    char* args = m.GetArgumentText();
    if (d.arguments) EXPECT_STREQ(args, d.arguments) << label;
    else EXPECT_EQ(args, nullptr) << label;
    // GetArgumentText returns a new buffer that the caller must release with memFree.
    if (args) memFree(args, "GetArgumentText");
  }
}

// Redefining a name returns the same Macro and replaces its parameters and value. The kind set by
// the first definition stays MacroFunctional even after an object-like redefinition.
TEST(AsmMacro, RedefinitionKeepsTheEntityAndTakesTheNewDefinition) {
  Asm::SymbolIA64 symbols{nullptr};
  Asm::Macro* f = symbols.DefineText("F(a) a");
  EXPECT_EQ(f->GetKind(), Asm::EntityKind::MacroFunctional);
  EXPECT_EQ(symbols.DefineText("F(a, b, c) c"), f);
  EXPECT_EQ(f->ParameterCount(), 3);
  EXPECT_STREQ(f->GetValueText(), "c");
  EXPECT_EQ(Asm::macroExpandLine("F(1,2,3)", &symbols), "3");
  EXPECT_EQ(symbols.DefineText("F plain"), f);
  EXPECT_FALSE(f->IsFunctional());
  EXPECT_EQ(f->GetKind(), Asm::EntityKind::MacroFunctional);  // the first kind stays

  Asm::MacroIA32 masm("M(a) a");
  // MacroIA32 returns no value for an expansion with an argument.
  EXPECT_FALSE(masm.Expand(&symbols, std::string("1")).has_value());
}

}  // namespace
