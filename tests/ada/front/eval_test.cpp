// Condition evaluation in Ada and C syntax: precedence, operands, the
// numbering of names, and 32-bit arithmetic that wraps.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "ada/front/eval.h"

namespace {

// One expression text and the value the evaluator must return for it.
struct Case {
  const char* text;
  int value;
};

class EvalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ada::evalInit();
    ada::evalCInit();
  }
  void TearDown() override {
    ada::evalFinish();
    ada::evalCFinish();
  }
};

TEST_F(EvalTest, AdaSyntax) {
  // Traced results: division or mod by zero returns the left operand (5 / 0 is 5); -7 / 2
  // truncates to -3; 3.5 gives 3 and 1E3 gives 1; an unclosed parenthesis gives 0, while 3 ) gives
  // 3 and 1 2 gives 1; 2147483647 + 1 wraps to INT_MIN.
  const Case cases[] = {
      {"1 + 2 * 3", 7},       {"(1 + 2) * 3", 9},       {"2 - 1 - 1", 0},         {"NOT 0", 1},
      {"not 5", 0},           {"- 3 + 5", 2},           {"7 MOD 4", 3},           {"7 % 4", 3},
      {"5 / 0", 5},           {"5 mod 0", 5},           {"-7 / 2", -3},           {"16#1F#", 31},
      {"2#1010#", 10},        {"8#17#", 15},            {"1_000", 1000},          {"3.5", 3},
      {"1E3", 1},             {"'A'", 65},              {"TRUE and then FALSE", 0}, {"TRUE OR FALSE", 1},
      {"1 XOR 1", 0},         {"1 xor 0", 1},           {"2 == 2", 1},            {"2 = 2", 1},
      {"2 = 3", 0},           {"2 /= 3", 1},            {"2 != 2", 0},            {"1 < 2 AND 3 >= 3", 1},
      {"1 && 0", 0},          {"0 || 3", 1},            {"", 0},                  {"(1 + 2", 0},
      {"3 )", 3},             {"1 2", 1},               {"NOT (1 = 1)", 0},       {"1 + 2 THEN\n", 3},
      {"! 0", 1},             {"2147483647 + 1", INT_MIN},
  };
  for (const Case& c : cases) EXPECT_EQ(ada::Eval(c.text), c.value) << c.text;
}

TEST_F(EvalTest, AdaNamesAreNumberedForTheWholeRun) {
  int x = ada::Eval("X");
  EXPECT_NE(x, 0);
  EXPECT_EQ(ada::Eval("x"), x);  // any case
  EXPECT_EQ(ada::Eval("X == X"), 1);
  EXPECT_EQ(ada::Eval("X == Y"), 0);
  // X took a number, Y the next one, so 2nd, read as a name, is the third name of the run: X's
  // number plus 2.
  EXPECT_EQ(ada::Eval("2nd"), x + 2);  // a number followed by a letter is a name
  ada::evalFinish();
  // Finishing and re-initializing drops the numbering, so the first name of the new run gets 1.
  ada::evalInit();
  EXPECT_EQ(ada::Eval("Y"), 1);  // a new run numbers afresh
}

TEST_F(EvalTest, CSyntax) {
  // In C syntax an unknown name is 0; 1 << 33 gives 2, the same as 1 << 1; integer suffixes are
  // ignored; an unknown escape gives 0; 5 % 0 returns 5.
  const Case cases[] = {
      {"1 << 33", 2},     {"0x10 | 1", 17},   {"UNKNOWN", 0},   {"UNKNOWN + 2", 2}, {"", 0},
      {"010", 8},         {"0b101", 5},       {"12UL", 12},     {"1.5e2f", 1},      {"'a'", 97},
      {"L'b'", 98},       {"'\\n'", 10},      {"'\\012'", 10}, {"'\\x41'", 65},    {"'\\q'", 0},
      {"!0 && ~0", 1},    {"-8 >> 1", -4},    {"6 & 3 ^ 1", 3}, {"1 + 2 * 3", 7},   {"(1 + 2) * 3", 9},
      {"5 % 0", 5},       {"3 == 3 != 0", 1}, {"2 < 1 || 1", 1}, {"- - 4", 4},      {"1 = 2", 1},
  };
  for (const Case& c : cases) EXPECT_EQ(ada::EvalC(c.text), c.value) << c.text;
}

TEST_F(EvalTest, ArithmeticWrapsWithoutFaults) {
  const std::string min = std::to_string(INT_MIN);  // "-2147483648": a negated literal that wraps
  // Both evaluators take a string and return an int, so the same wrapping checks run through each
  // of them.
  for (auto eval : {&ada::Eval, &ada::EvalC}) {
    EXPECT_EQ(eval("0 - 2147483647 - 1"), INT_MIN);
    // INT_MIN / -1 comes back as INT_MIN and INT_MIN % -1 as 0, where plain C++ division would be
    // undefined.
    EXPECT_EQ(eval("(0 - 2147483647 - 1) / -1"), INT_MIN);
    EXPECT_EQ(eval("(0 - 2147483647 - 1) % -1"), 0);
    EXPECT_EQ(eval("65536 * 65536"), 0);
    EXPECT_EQ(eval("- (0 - 2147483647 - 1)"), INT_MIN);
    // 4294967297 is 2^32 + 1, so keeping the low 32 bits leaves 1.
    EXPECT_EQ(eval("4294967297"), 1);
    EXPECT_EQ(eval(min), INT_MIN);
  }
  // Shifting a 1 into bit 31 yields INT_MIN for a positive or a negative left operand.
  EXPECT_EQ(ada::EvalC("1 << 31"), INT_MIN);
  EXPECT_EQ(ada::EvalC("-1 << 31"), INT_MIN);
}

}  // namespace
