// The generic pre-scan: the unit after each generic formal part, by the line
// of its generic keyword.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ada/front/eval.h"
#include "ada/front/macro.h"
#include "ada/front/pass1.h"
#include "ada/front/pp.h"

namespace {

class Pass1Test : public ::testing::Test {
 protected:
  // The pre-scan needs the macro and evaluator modules, and preprocessor mode 0, in place before
  // pass1Process runs.
  void SetUp() override {
    ada::macroInit();
    ada::evalInit();
    ada::ppModeSet(0);
  }
  void TearDown() override {
    ada::pass1Free(table_);
    ada::macroFinish();
    ada::evalFinish();
  }
  // The kind and the name parts ("text@line:column") recorded for the line.
  std::string lookup(const std::string& text, int line) {
    // table_ starts null. Each lookup frees the previous table, so it sees only the table built
    // from its own text.
    ada::pass1Free(table_);
    table_ = ada::pass1Process(text);
    return lookupAgain(line);
  }
  std::string lookupAgain(int line) {
    std::string kind;
    std::vector<ada::Pass1NamePart> name;
    // Column 7 is passed through to the result. When nothing is recorded for the line, the answer
    // is unknown_generic at that line and column 7.
    ada::pass1LookupGen(table_, line, 7, &kind, &name);
    std::string out = kind.empty() ? "-" : kind;
    for (const ada::Pass1NamePart& p : name)
      out += " " + p.text + "@" + std::to_string(p.line) + ":" + std::to_string(p.column);
    return out;
  }
  ada::Pass1Table* table_ = nullptr;
};

TEST_F(Pass1Test, RecordsTheUnitAfterTheFormalPart) {
  const std::string text =
      "with Ada.Text_IO;\n"
      "  generic type T is private; with procedure P;\n"
      "package Stacks.Bounded is\n"
      "end Stacks.Bounded;\n";
  // "package " takes 8 columns, so Stacks starts at column 9. "Stacks." takes 7 more, so Bounded
  // starts at column 16.
  EXPECT_EQ(lookup(text, 2), "package Stacks@3:9 Bounded@3:16");
  EXPECT_EQ(lookupAgain(2), "package");  // the name was moved out
  EXPECT_EQ(lookup(text, 3), "- unknown_generic@3:7");

  EXPECT_EQ(lookup("generic with function F return Boolean; procedure Run;", 1), "procedure Run@1:51");
  EXPECT_EQ(lookup("GENERIC\n type Ptr is access function return Integer;\nFUNCTION Get return Ptr;", 1),
            "function Get@3:10");
  // A formal part that never ends records nothing.
  EXPECT_EQ(lookup("generic type T is private;", 1), "- unknown_generic@1:7");
  // Comments, strings and character literals hide their words.
  EXPECT_EQ(lookup("generic -- package Not_This\n X : String := \"procedure\"; C : Character := 'x';\n"
                   "procedure Yes;",
                   1),
            "procedure Yes@3:11");
}

TEST_F(Pass1Test, OneGenericPerLineAndInactiveRegions) {
  const std::string sameLine = "generic package A is end A; generic package B is end B;";
  // Only the first generic on a line is recorded, so package B on the same line is never returned.
  EXPECT_EQ(lookup(sameLine, 1), "package A@1:17");
  const std::string inactive =
      "pragma if FALSE then\n"
      "generic package Hidden is end Hidden;\n"
      "pragma endif;\n"
      "generic package Shown is end Shown;\n";
  EXPECT_EQ(lookup(inactive, 2), "- unknown_generic@2:7");
  EXPECT_EQ(lookup(inactive, 4), "package Shown@4:17");
}

TEST_F(Pass1Test, NamesOfAnyLength) {
  const std::string name(1500, 'n');
  // "generic procedure " is 18 characters, so the 1500-character name starts at column 19. The
  // empty text finds no unit at all.
  EXPECT_EQ(lookup("generic procedure " + name + ";", 1), "procedure " + name + "@1:19");
  EXPECT_EQ(lookup("", 1), "- unknown_generic@1:7");
}

}  // namespace
