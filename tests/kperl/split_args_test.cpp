// Splitting a script's argument text into words.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kperl/script_runner.h"

namespace {

using Words = std::vector<std::string>;

TEST(SplitArgs, WordsQuotesAndSeparators) {
  struct Case {
    const char* text;
    Words words;
  } cases[] = {
      {"a \"b c\" d", {"a", "b c", "d"}},
      {"a \"b c\"  d", {"a", "b c", "", "d"}},
      {"one  two", {"one", "", "two"}},
      {"   lead\ttab", {"lead", "tab"}},
      {"trail ", {"trail"}},
      {"\"abc", {"ab"}},                       // unterminated: first two letters
      {"\"x\\\"y\"", {"x\\\"y"}},              // backslash-quote stays inside
      {"a\"b c\"d", {"a\"b c\"d"}},            // quotes inside a word stay
      {"c:\\dir\\file", {"c:\\dir\\file"}},    // backslashes are kept
      {"\"\"", {""}},
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(kperlSplitArgs(c.text), c.words) << c.text;
  EXPECT_TRUE(kperlSplitArgs(nullptr).empty());
}

}  // namespace
