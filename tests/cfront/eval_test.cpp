#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "cfront/preprocessor/eval.h"

namespace {

struct Case {
  const char* text;
  int valid;
  int value;
};

// Each condition with its validity and the value left in the out parameter.
const Case kCases[] = {
    // Empty and blank texts.
    {"", 0, 0},
    {"   \t\n", 0, 0},
    {"1 ", 1, 1},
    // Precedence and grouping.
    {"1 + 2 * 3", 1, 7},
    {"(1 + 2) * 3", 1, 9},
    {"8 - 3 - 2", 1, 3},
    {"2 >= 1 == 1", 1, 1},
    {"1 | 6 ^ 3 & 5", 1, 1 | (6 ^ (3 & 5))},
    {"7 % 4 * 3 / 2", 1, 4},
    {"1 << 2 + 1", 1, 8},
    {"3 > 2 > 1", 1, 0},
    // Shifts are taken modulo 32 and >> keeps the sign.
    {"-1 >> 1", 1, -1},
    {"1 << 33", 1, 2},
    {"1 << 31", 1, INT_MIN},
    // Numbers.
    {"0x1F", 1, 31},
    {"0XfF", 1, 255},
    {"0b101", 1, 5},
    {"017", 1, 15},
    {"10UL", 1, 10},
    {"09", 1, 0},  // octal 0, then the operand 9 is dropped
    {"4294967297", 1, 1},  // wraps
    {"1.5", 0, 0},
    // Character literals.
    {"'A'", 1, 65},
    {"L'A'", 1, 65},
    {"'\\n'", 1, 10},
    {"'\\x41'", 1, 65},
    {"'\\012'", 1, 10},
    {"'\\''", 1, 39},
    {"'\\1'", 0, 0},
    {"'ab'", 1, 97},
    {"'\\xff'", 1, 255},
    {"'\\377'", 0, 0},  // the only octal escape starts with 0
    {"'\xe9'", 1, -23},  // a plain character is sign-extended from 8 bits
    {"''", 0, 0},
    {"'a", 0, 0},
    // Unary operators.
    {"!0", 1, 1},
    {"~0", 1, -1},
    {"- - 3", 1, 3},
    {"-(2 + 3)", 1, -5},
    {"!!7", 1, 1},
    {"+", 0, 0},
    {"-", 0, 0},
    // Conditional operator.
    {"1 ? 2 : 3", 1, 2},
    {"0 ? 2 : 3", 1, 3},
    {"0?1:0?2:3", 1, 3},
    {"1?0?4:5:6", 1, 5},
    {"1||0?0:0", 1, 1},
    {"1 ? 2", 0, 2},
    {"1 : 2", 0, 2},
    // Logical operators evaluate both sides.
    {"0 && 1 / 0", 0, 0},
    {"1 || 2", 1, 1},
    {"2 && 3", 1, 1},
    // Division faults never trap.
    {"4 / 0", 0, 0},
    {"4 % 0", 0, 0},
    {"(-2147483647 - 1) / -1", 0, 0},
    {"(-2147483647 - 1) % -1", 0, 0},
    {"-7 / 2", 1, -3},
    {"-7 % 2", 1, -1},
    // Wrapping arithmetic.
    {"2147483647 + 1", 1, INT_MIN},
    {"-(-2147483647 - 1)", 1, INT_MIN},
    {"65536 * 65536", 1, 0},
    // Parentheses.
    {"(1", 0, 1},
    {"1)", 1, 1},
    {"((((7))))", 1, 7},
    {"()", 0, 0},
    {"(1 + 2", 0, 2},
    // Identifiers without callback are 0.
    {"A == 0", 1, 1},
    {"defined", 1, 0},
    {"ns::name + 4", 1, 4},
    {"::x", 1, 0},
    // Malformed expressions.
    {"1 = 1", 0, 0},
    {"1 + 2 3", 0, 3},
    {"1 2", 1, 1},
    {"1 +", 0, 0},
    {"* 1", 0, 0},
    {"1 [ 2", 0, 0},
    {"1 ,2", 0, 0},
};

TEST(Eval, TableOfConditions) {
  for (const Case& c : kCases) {
    int value = 12345;
    int valid = evalIfExpression(c.text, &value, nullptr);
    EXPECT_EQ(valid, c.valid) << "text: " << c.text;
    EXPECT_EQ(value, c.value) << "text: " << c.text;
  }
}

TEST(Eval, NullTextIsInvalidWithValueZero) {
  int value = 9;
  EXPECT_EQ(evalIfExpression(nullptr, &value, nullptr), 0);
  EXPECT_EQ(value, 0);
  EXPECT_EQ(eval_expression("1+1", nullptr, nullptr), 1);  // no out parameter
}

// The parser's callback: names of the form vN have the value N; "bad"
// rejects the expression.
int identifierValue(const char** cursor, int* value) {
  const char* p = *cursor;
  if (std::strncmp(p, "bad", 3) == 0) return 0;
  if (*p != 'v') {
    while ((*p >= 'a' && *p <= 'z') || *p == '_') ++p;
    *cursor = p;
    *value = -1;
    return 1;
  }
  ++p;
  int v = 0;
  while (*p >= '0' && *p <= '9') v = v * 10 + (*p++ - '0');
  *cursor = p;
  *value = v;
  return 1;
}

int consumesNothing(const char**, int* value) {
  *value = 1;
  return 1;
}

TEST(Eval, IdentifierCallbackSuppliesValues) {
  int value = 0;
  EXPECT_EQ(evalIfExpression("v3 * v4 + x", &value, identifierValue), 1);
  EXPECT_EQ(value, 11);
  EXPECT_EQ(evalIfExpression("v1 + bad", &value, identifierValue), 0);
  // A callback that does not move the cursor cannot loop forever.
  EXPECT_EQ(evalIfExpression("name + 1", &value, consumesNothing), 0);
}

TEST(Eval, LongInputsEndWithoutDeepRecursion) {
  std::string open(100000, '(');
  std::string text = open + "1" + std::string(100000, ')');
  int value = 0;
  EXPECT_EQ(evalIfExpression(text.c_str(), &value, nullptr), 1);
  EXPECT_EQ(value, 1);
  std::string chain;
  for (int i = 0; i < 50000; ++i) chain += "1?";
  chain += "9";
  for (int i = 0; i < 50000; ++i) chain += ":0";
  EXPECT_EQ(evalIfExpression(chain.c_str(), &value, nullptr), 1);
  EXPECT_EQ(value, 9);
}

}  // namespace
