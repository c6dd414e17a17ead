// Label formatting: limiting, wrapping and truncating names, titles, shapes.
#include <gtest/gtest.h>

#include <string>

#include "graph/diagrams/label.h"

namespace {

const std::string kWrapChars = " ._-:";

TEST(Label, MaxLengthCut) {
  const std::string name(120, 'a');
  EXPECT_EQ(fmt_label(name, LABEL_WRAP, 0, 100, 10, kWrapChars), std::string(97, 'a') + "...");
  EXPECT_EQ(fmt_label(name, LABEL_WRAP, 0, 2, 10, kWrapChars), name);  // maxLength 2 cuts nothing
  EXPECT_EQ(fmt_label(name, LABEL_WRAP, 0, 0, 10, kWrapChars), name);
  EXPECT_EQ(fmt_label("short", LABEL_WRAP, 25, 100, 10, kWrapChars), "short");
  EXPECT_EQ(fmt_label("abcdefghij", 7, 4, 100, 10, kWrapChars), "abcdefghij");  // unknown policy
}

TEST(Label, WrapTable) {
  struct Case {
    std::string text;
    int length;
    int tolerance;
    std::string wrapped;
  };
  const Case cases[] = {
      // 40 characters, the last '.' among characters 16 to 25 ends line one.
      {"alpha_beta.gamma_delta.epsilon_zeta_eta", 25, 10, "alpha_beta.gamma_delta.\nepsilon_zeta_eta"},
      // No wrap character within the tolerance: a hard break after 25.
      {"abcdefghijabcdefghijabcdefghij.xyz", 25, 10, "abcdefghijabcdefghijabcde\nfghij.xyz"},
      // A wrap character before the tolerance window does not count.
      {"ab.defghijklmnopqrstuvwxyzABCDEFG", 25, 10, "ab.defghijklmnopqrstuvwxy\nzABCDEFG"},
      // The last comma of the line wins however early it is.
      {"f(a," + std::string(29, 'b') + ")", 25, 10, "f(a,\n" + std::string(25, 'b') + "\nbbbb)"},
      {"f(int a, int b, int c, int d, int e)", 25, 10, "f(int a, int b, int c,\nint d, int e)"},
      // The break character ends its line; blanks starting the next are dropped.
      {"aaaa bbbb cccc", 6, 10, "aaaa \nbbbb \ncccc"},
      {"aaaa   bbbb", 5, 10, "aaaa \nbbbb"},
      // Existing line breaks are kept; lines that fit are unchanged.
      {"first\nsecond", 25, 10, "first\nsecond"},
      {"fits exactly here", 25, 10, "fits exactly here"},
  };
  for (const Case& c : cases) EXPECT_EQ(fmt_wrap(c.text, c.length, c.tolerance, kWrapChars), c.wrapped) << c.text;
  EXPECT_EQ(fmt_label("alpha_beta.gamma_delta.epsilon_zeta_eta", LABEL_WRAP, 25, 100, 10, kWrapChars),
            "alpha_beta.gamma_delta.\nepsilon_zeta_eta");
}

TEST(Label, Truncate) {
  const std::string text = std::string(30, 'x') + "\n" + std::string(15, 'y');
  EXPECT_EQ(fmt_truncate(text, 10), std::string(10, 'x') + "\n" + std::string(10, 'y'));
  EXPECT_EQ(fmt_truncate("abc\n", 2), "ab\n");
  EXPECT_EQ(fmt_label(text, LABEL_TRUNCATE, 10, 100, 10, kWrapChars), fmt_truncate(text, 10));
}

TEST(Label, TitlesAndShapes) {
  EXPECT_EQ(titleClean("Calls\nof   main"), "Calls of main");
  struct Case {
    int shape;
    int width;
  };
  const Case cases[] = {{0, 100}, {1, 110}, {3, 116}, {5, 115}, {6, 110}, {7, 100}, {9, 100}};
  for (const Case& c : cases) {
    int w = 0, h = 0;
    shapeExtent(c.shape, 10, 100, 20, &w, &h);
    EXPECT_EQ(w, c.width) << c.shape;
    EXPECT_EQ(h, 20);
  }
}

}  // namespace
