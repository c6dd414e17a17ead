// The lexer base: token kinds and colours, the growth of the lexeme array,
// walking with First and Next, end positions.
#include "asm/asm_lexer.h"

#include <gtest/gtest.h>

#include <memory>
#include <tuple>

namespace {

using Asm::Lexeme;
using Asm::Lexer;
using Asm::Position;
using Asm::Token;

// Each channel starts at -1, so the cases show that ParseColour writes all three channels, even
// for empty, null or unknown text.
std::tuple<int, int, int> colour(const char* text) {
  int r = -1, g = -1, b = -1;
  Token::ParseColour(text, &r, &g, &b);
  return {r, g, b};
}

TEST(AsmToken, ColourTexts) {
  // Hex digits fill red, green and blue in turn, two per channel. Parsing stops at the first
  // non-hex character, and any digit or channel not reached counts as 0. So "#F" gives red 0xF0 =
  // 240, and "#1g2" gives red 0x10 = 16. Names match in any case; an unknown name such as orange
  // gives black.
  const struct {
    const char* text;
    std::tuple<int, int, int> rgb;
  } cases[] = {
      {"#FF8000", {255, 128, 0}}, {"#F", {240, 0, 0}},     {"Teal", {0, 128, 128}},
      {"gray", {128, 128, 128}},  {"orange", {0, 0, 0}},   {"#ff80", {255, 128, 0}},
      {"#1g2", {16, 0, 0}},       {"FUCHSIA", {255, 0, 255}}, {"", {0, 0, 0}},
  };
  for (const auto& c : cases) EXPECT_EQ(colour(c.text), c.rgb) << c.text;
  EXPECT_EQ(colour(nullptr), std::make_tuple(0, 0, 0));
}

TEST(AsmToken, KindTablesOfBothDialects) {
  int n32 = 0, n64 = 0;
  const Token* ia32 = Asm::TokenKindsIA32(&n32);
  const Token* ia64 = Asm::TokenKindsIA64(&n64);
  // Both tables share their first 11 rows; only the IA32 table has the twelfth, Reserved, which
  // the loop skips for IA64.
  ASSERT_EQ(n32, 12);
  ASSERT_EQ(n64, 11);
  const struct {
    const char* name;
    int hasColour, r, g, b;
  } rows[] = {
      {"Whitespace", 0, 0, 0, 0},  {"Newline", 0, 0, 0, 0},      {"Punctuation", 0, 0, 0, 0},
      {"String", 1, 255, 0, 255},  {"Constant", 1, 255, 0, 255}, {"Comment", 1, 255, 0, 0},
      {"Label", 1, 128, 128, 0},   {"Directive", 1, 0, 128, 128}, {"Mnemonic", 1, 128, 0, 128},
      {"Identifier", 1, 0, 0, 0},  {"Register", 1, 128, 0, 0},   {"Reserved", 1, 0, 0, 255},
  };
  // Row i has id i + 1, so a kind id minus 1 indexes the table, as lexeme() and
  // BasePredicatesAnswerNothing rely on.
  for (int i = 0; i < 12; ++i) {
    for (const Token* table : {ia32, ia64}) {
      if (table == ia64 && i == 11) continue;
      const Token& t = table[i];
      EXPECT_EQ(t.GetId(), i + 1);
      EXPECT_STREQ(t.GetName(), rows[i].name);
      EXPECT_EQ(t.HasColour(), rows[i].hasColour) << rows[i].name;
      EXPECT_EQ(std::make_tuple(t.GetRed(), t.GetGreen(), t.GetBlue()),
                std::make_tuple(rows[i].r, rows[i].g, rows[i].b))
          << rows[i].name;
    }
  }
}

// Uses the first IA32 kind, Whitespace, and no file; the capacity and walking tests only look at
// text and index.
std::unique_ptr<Lexeme> lexeme(const char* text, int line = 1, int column = 1) {
  return std::make_unique<Lexeme>(&Asm::TokenKindsIA32(nullptr)[0], text, Position{line, column, nullptr});
}

TEST(AsmLexer, CapacityGrowsInSteps) {
  Lexer lexer(nullptr);
  EXPECT_EQ(lexer.Capacity(), 0);
  // The capacity jumps from 0 to 10 on the first lexeme. It sits exactly at 100, 1000 and 10000
  // when those are full, and the next lexeme raises it by 100, 1000 and 2000. From 12000 it grows
  // by a fifth to 14400.
  const struct {
    int count, capacity;
  } steps[] = {{1, 10}, {10, 10}, {11, 20}, {100, 100}, {101, 200}, {1000, 1000}, {1001, 2000},
               {10000, 10000}, {10001, 12000}, {12001, 14400}};
  int added = 0;
  for (const auto& s : steps) {
    while (added < s.count) {
      lexer.AddLexeme(lexeme("x"));
      ++added;
    }
    EXPECT_EQ(lexer.Capacity(), s.capacity) << "after " << s.count;
  }
  EXPECT_EQ(lexer.Count(), 12001);
  // Indices count from 1, so the last of 12001 lexemes has index 12001.
  EXPECT_EQ(lexer.At(12001)->GetIndex(), 12001);
}

TEST(AsmLexer, FirstAndNextWalkAndStopAtTheEnd) {
  Lexer empty(nullptr);
  // An empty lexer answers null for both First and Next, with no current lexeme needed.
  EXPECT_EQ(empty.First(), nullptr);
  EXPECT_EQ(empty.Next(), nullptr);

  Lexer lexer(nullptr), other(nullptr);
  for (const char* t : {"a", "b", "c"}) lexer.AddLexeme(lexeme(t));
  for (const char* t : {"x", "y", "z", "w", "v"}) other.AddLexeme(lexeme(t));

  Lexeme* a = lexer.First();
  ASSERT_NE(a, nullptr);
  EXPECT_STREQ(a->GetText(), "a");
  EXPECT_EQ(a->GetIndex(), 1);
  EXPECT_STREQ(lexer.Next()->GetText(), "b");
  Lexeme* c = lexer.Next();
  EXPECT_STREQ(c->GetText(), "c");
  EXPECT_EQ(lexer.Next(), nullptr);  // past the last one
  EXPECT_EQ(lexer.Current(), c);     // current stays
  // Next with an argument steps from that lexeme rather than from Current, and makes the result
  // current, as the check on Current below shows.
  EXPECT_STREQ(lexer.Next(a)->GetText(), "b");

  // Lexemes of another lexer have no place here, in range or not.
  EXPECT_EQ(lexer.Next(other.At(4)), nullptr);
  EXPECT_EQ(lexer.Next(other.At(1)), nullptr);
  // The foreign lexemes left Current where Next(a) had put it.
  EXPECT_STREQ(lexer.Current()->GetText(), "b");
}

TEST(AsmLexeme, EndPositionCountsTabsAndNewlines) {
  // A tab moves to the next multiple of 8 (1 to 8, 7 to 8, 8 to 16). A newline moves to column 1
  // of the next line, and any other character adds one column. Empty text ends where it starts.
  const struct {
    const char* text;
    int line, column, endLine, endColumn;
  } cases[] = {
      {"\t", 1, 1, 1, 8},  {"\t", 1, 8, 1, 16}, {"\t", 1, 7, 1, 8},  {"a\nb", 3, 5, 4, 2},
      {"abc", 2, 4, 2, 7}, {"", 5, 5, 5, 5},    {"x\t\n", 1, 1, 2, 1}, {"\n\n", 1, 9, 3, 1},
  };
  // The file is only carried through: EndPosition returns the same pointer.
  Asm::File file("f.asm", 8);
  for (const auto& c : cases) {
    Lexeme l(nullptr, c.text, Position{c.line, c.column, &file});
    const Position end = l.EndPosition(8);
    EXPECT_EQ(end.line, c.endLine) << c.text << " from " << c.column;
    EXPECT_EQ(end.column, c.endColumn) << c.text << " from " << c.column;
    EXPECT_EQ(end.file, &file);
  }
}

TEST(AsmLexeme, BasePredicatesAnswerNothing) {
  // Kind ids start at 1, so Comment - 1 selects the Comment row.
  Lexeme l(&Asm::TokenKindsIA32(nullptr)[Asm::TokenKind::Comment - 1], "; c", Position{});
  EXPECT_EQ(l.GetKind(), Asm::TokenKind::Comment);
  // Every base predicate is false, even TextIs called with the lexeme's own text; only GetKind
  // reflects the token.
  EXPECT_FALSE(l.IsComment() || l.IsDirective() || l.IsIdentifier() || l.IsLabel() || l.IsNewline() ||
               l.IsPunctuation() || l.IsRegister() || l.IsString() || l.TextIs("; c") || l.IsWhitespace());
  // A null token and null text give the empty text and kind 0.
  Lexeme none(nullptr, nullptr, Position{});
  EXPECT_STREQ(none.GetText(), "");
  EXPECT_EQ(none.GetKind(), 0);
}

}  // namespace
