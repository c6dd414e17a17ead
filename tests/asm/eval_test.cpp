// The condition evaluator: precedence, number and character forms,
// ill-formed input, and the arithmetic corners that must stay defined
// (overflow, division of the most negative value by -1, long numerals).
#include "asm/asm_eval.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "asm/record_support.h"

namespace {

// One expression text and the int the evaluator must return for it.
struct EvalCase {
  const char* text;
  int value;
};

// Each case is checked on its own, and the text is streamed in quotes into the failure message so
// that an empty or blank input stays visible.
void expectAll(const std::vector<EvalCase>& cases) {
  for (const EvalCase& c : cases) EXPECT_EQ(Asm::Eval(c.text), c.value) << "'" << c.text << "'";
}

// The rows pin precedence and the corner rules. "2 < 3 == 1" is 1 because '<' binds first: (2 < 3)
// is 1, then 1 == 1. "1 << 33" gives 2, the same as a shift by 1. Division and remainder by zero
// give back the left operand, 7. Negative quotients truncate toward zero: -7 / 2 is -3 and -7 % 2
// is -1. An unclosed "(" yields 0.
TEST(AsmEval, OperatorsAndPrecedence) {
  expectAll({
      {"1 + 2 * 3", 7},     {"(1 + 2) * 3", 9},   {"10 - 4 - 3", 3},   {"2 < 3 == 1", 1},
      {"-1 >> 1", -1},      {"1 << 33", 2},       {"7 / 0", 7},        {"7 % 0", 7},
      {"-7 / 2", -3},       {"-7 % 2", -1},       {"~0", -1},          {"!0 + !5", 1},
      {"6 & 3 | 8 ^ 1", 11}, {"1 && 0 || 2", 1},  {"0 || 0", 0},       {"3 >= 3 && 2 <= 1", 0},
      {"2 != 3", 1},        {"- - 4", 4},         {"+4", 4},           {"((2))", 2},
      {"1 + (2", 0},        {"8 >> 1 << 2", 16},
  });
}

// "0x10 + 010 + 0b11" is 16 + 8 + 3 = 27, so a leading 0 means octal, and "09" is 0 because 9 is
// no octal digit. Suffixes are ignored, and a floating text keeps its integer part ("1.9e3" is 1).
// A character constant takes its first character ("'ab'" is 97). A byte above 0x7f is
// sign-extended: 0xe9 is 233, and 233 - 256 = -23. Unknown names are 0, so "!FOO" is 1.
TEST(AsmEval, NumbersCharactersAndNames) {
  expectAll({
      {"0x10 + 010 + 0b11", 27}, {"12UL", 12},     {"1.9e3", 1},     {"2.5f", 2},     {"09", 0},
      {"0XfF", 255},             {"'A'", 65},      {"'\\n'", 10},    {"'\\x41'", 65}, {"'\\''", 39},
      {"'\\012'", 10},           {"L'a'", 97},     {"''", 0},        {"'ab'", 97},    {"'\\q'", 0},
      {"'\\xff'", 255},          {"'\xe9'", -23},  {"FOO", 0},       {"!FOO", 1},     {"$x_1 + 1", 1},
  });
}

// None of these inputs is rejected; each yields a number. For example, "1 +", with no right
// operand, gives 0, and "= = 4" gives 4.
TEST(AsmEval, IllFormedInputGivesAValue) {
  expectAll({
      {"", 0}, {"1 +", 0}, {"* 3", 3}, {"1 2", 1}, {"1 ? 2 : 3", 1}, {")", 0}, {"(", 0}, {"1 + 2 3", 4},
      {"= = 4", 4}, {"!", 0},
  });
}

// Results wrap as 32-bit two's complement: INT_MAX + 1 is INT_MIN, and 65536 * 65536 = 2^32 wraps
// to 0. INT_MIN / -1 gives INT_MIN, and INT_MIN % -1 gives 0, so neither traps. The literal
// 4294967297 is 2^32 + 1, and only its low 32 bits, 1, are kept.
TEST(AsmEval, ArithmeticWrapsWithoutTrapping) {
  const std::string longDecimal(300, '7');
  const std::string longHex = "0x" + std::string(280, 'f');
  expectAll({
      {"-2147483647 - 1", INT_MIN},
      {"(-2147483647 - 1) / -1", INT_MIN},
      {"(-2147483647 - 1) % -1", 0},
      {"2147483647 + 1", INT_MIN},
      {"-(-2147483647 - 1)", INT_MIN},
      {"65536 * 65536", 0},
      {"2147483647 * 2", -2},
      {"-1 << 31", INT_MIN},
      {"1 << -1", INT_MIN},
      {"-8 >> 33", -4},
      {"4294967296", 0},
      {"4294967297", 1},
      {"0x1FFFFFFFF", -1},
      {longHex.c_str(), -1},
  });
  // Decimal digits beyond 32 bits wrap like the other converters.
  EXPECT_EQ(Asm::Eval(longDecimal), 1908874353);
  // The same long literal must wrap to the same value on both sides of "==".
  EXPECT_EQ(Asm::Eval(longDecimal + " == " + longDecimal), 1);
  // The 400 zeros read as an octal 0, so the sum is the wrapped decimal value plus 1.
  EXPECT_EQ(Asm::Eval(longDecimal + "+1+" + std::string(400, '0')), 1908874353 + 1);
}

// The "eval" trace channel prints the input text and the result on one line.
TEST(AsmEval, TracesTheTextAndTheResult) {
  const std::string out = traceOutput("eval", [] { Asm::Eval("1 + 2"); });
  EXPECT_EQ(out, "Eval: '1 + 2' -> 3\n");
}

// eval_init is called before the table and the scanner are used. The precedence of a code outside
// the table, such as 28 or 99, is 0. The names and the hex number all scan to code 2, and six
// codes come before End.
TEST(AsmEval, ScannerCodesAndTable) {
  Asm::eval_init();
  EXPECT_EQ(Asm::eval_precedence(Asm::EvalToken::End), 1);
  EXPECT_EQ(Asm::eval_precedence(Asm::EvalToken::Operand), 0);
  EXPECT_EQ(Asm::eval_precedence(Asm::EvalToken::Open), 2);
  EXPECT_EQ(Asm::eval_precedence(Asm::EvalToken::Multiply), 13);
  EXPECT_EQ(Asm::eval_precedence(28), 0);
  EXPECT_EQ(Asm::eval_precedence(99), 0);
  Asm::eval_textSet("a&&b>=0x1f ? ~");
  std::vector<int> codes;
  for (int t = Asm::eval_token(); t != Asm::EvalToken::End; t = Asm::eval_token()) codes.push_back(t);
  EXPECT_EQ(codes, (std::vector<int>{2, 7, 2, 14, 2, 27}));
  EXPECT_EQ(Asm::eval_token(), Asm::EvalToken::End);  // stays at the end
}

}  // namespace
