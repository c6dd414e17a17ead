// Version texts compare by their numbers.
#include "gui/project/version.h"

#include <gtest/gtest.h>

// Each case is also checked swapped, with the opposite sign expected. Numbers compare by value (b7
// before b62, 1.10 after 1.9), a null text comes before any text, and two nulls are equal.
TEST(VersionTexts, NumbersCompareByValue) {
  struct Case {
    const char* a;
    const char* b;
    int order;  // sign of the comparison
  } cases[] = {
      {"1.3 b7", "1.3 b62", -1},
      {"1.4 (Build 99)", "1.4 (Build 109)", -1},
      {"1.4 (Build 410) ", "1.4 (Build 109)", 1},
      {"1.3 b50", "1.3 b62", -1},
      {"1.3 b62", "1.3 b62", 0},
      {"1.3 b062", "1.3 b62", 0},  // leading zeros say nothing
      {"1.2.4", "1.3 b62", -1},
      {"1.10", "1.9", 1},
      {"1.3", "1.3 b1", -1},  // a prefix comes first
      {"1.3 a9", "1.3 b1", -1},
      {nullptr, "1.0", -1},
      {nullptr, nullptr, 0},
  };
  // Only the sign of the comparison is checked, so it is reduced to -1, 0 or 1.
  auto sign = [](int n) { return (n > 0) - (n < 0); };
  for (const Case& c : cases) {
    EXPECT_EQ(sign(compareVersionTexts(c.a, c.b)), c.order) << (c.a ? c.a : "none") << " : " << (c.b ? c.b : "none");
    EXPECT_EQ(sign(compareVersionTexts(c.b, c.a)), -c.order) << (c.a ? c.a : "none") << " : " << (c.b ? c.b : "none");
  }
}
