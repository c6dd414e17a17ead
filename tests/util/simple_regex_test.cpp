/*
 * Checks the wildcard matcher: a pattern has to cover the whole text, '*' and '?' act as
 * wildcards, and regular-expression characters such as brackets, anchors, groups and bars match
 * only themselves. The case table drives simple_regex_test in one loop. The second test compiles a
 * pattern once, matches it against several texts and then frees it, including null patterns and
 * null texts.
 */
#include "util/text/simple_regex.h"

#include <gtest/gtest.h>

namespace {

TEST(SimpleRegex, WildcardsMatchWholeTexts) {
  // Each case gives the text, the pattern, a flag of 1 when case matters, and the expected result
  // of 1 for a match or 0 for none.
  struct Case {
    const char* text;
    const char* pattern;
    int caseSensitive;
    int match;
  } cases[] = {
      {"main.cpp", "*.c", 1, 0},
      {"main.cpp", "*.cpp", 1, 1},
      {"main.c", "*.c", 1, 1},
      {".c", "*.c", 1, 1},
      {"abc", "a?c", 1, 1},
      {"ac", "a?c", 1, 0},
      {"abbc", "a?c", 1, 0},
      {"a+b", "a+b", 1, 1},
      {"aab", "a+b", 1, 0},
      {"xzy", "x.y", 1, 0},
      {"x.y", "x.y", 1, 1},
      {"", "", 1, 1},
      {"a", "", 1, 0},
      {"main.h", "*.H", 0, 1},
      {"main.h", "*.H", 1, 0},
      // Characters special to regular expressions are literal.
      {"a[1]", "a[1]", 1, 1},
      {"a1", "a[1]", 1, 0},
      {"dir\\x.h", "dir\\*.h", 1, 1},
      {"^a$", "^a$", 1, 1},
      {"a", "^a$", 1, 0},
      {"f(x){2}", "f(x){2}", 1, 1},
      {"fxx", "f(x){2}", 1, 0},
      {"a|b", "a|b", 1, 1},
      {"a", "a|b", 1, 0},
      {"sub/dir/file.txt", "*/*.txt", 1, 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(simple_regex_test(c.text, c.pattern, c.caseSensitive), c.match)
        << "'" << c.text << "' ~ '" << c.pattern << "' case " << c.caseSensitive;
  }
}

TEST(SimpleRegex, CompiledPatternIsReusable) {
  regex_t* re = simple_regex_compile("*.c", 1);
  ASSERT_NE(re, nullptr);
  EXPECT_EQ(simple_regex_match(re, "a.c"), 1);
  EXPECT_EQ(simple_regex_match(re, "b.h"), 0);
  EXPECT_EQ(simple_regex_match(re, nullptr), 0);
  simple_regex_free(re);

  // A null pattern behaves like an empty one, so it matches only the empty text.
  regex_t* empty = simple_regex_compile(nullptr, 1);
  EXPECT_EQ(simple_regex_match(empty, ""), 1);
  EXPECT_EQ(simple_regex_match(empty, "x"), 0);
  simple_regex_free(empty);
  simple_regex_free(nullptr);
  EXPECT_EQ(simple_regex_test(nullptr, "*", 1), 0);
}

}  // namespace
