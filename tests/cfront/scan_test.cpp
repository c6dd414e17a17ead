// Token stream: look-ahead, marks, capture and insert, the examination
// limit and record recycling, over tokens fed through the lexer's source.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cfront/preprocessor/ctoken.h"
#include "cfront/parser/lex.h"
#include "cfront/parser/scan.h"
#include "fake_pp.h"
#include "util/system/debug.h"

namespace {

// Fixture that puts the lexer in C++ mode before starting the scanner, and on teardown resets the
// scanner, then the lexer, then stops the fake preprocessor.
class Scan : public ::testing::Test {
 protected:
  void SetUp() override {
    lexInit();
    lexSetCplusplus(1);
    scanInit();
  }
  void TearDown() override {
    scanReset();
    lexReset();
    fakepp::stop();
  }
  // Queues the text in the fake preprocessor first, then resets the scanner and lexer so that no
  // token buffered from earlier text is returned before the new text.
  static void feed(const std::string& text) {
    fakepp::feed(text);
    scanReset();
    lexReset();
  }
};

// Converts the current token's kind back to its printable form with TokenText, so a semicolon kind
// reads as ";".
std::string text() {
  const int kind = Token();
  return TokenText(kind);
}

// Kind 0 is the end of input. Kinds without a printable name, and the values 128, 129 and -1, all
// give an empty string instead of failing.
TEST_F(Scan, TokenNames) {
  EXPECT_STREQ(TokenName(0), "EOF");
  EXPECT_STREQ(TokenName(CTOK_COMMENT), "");
  EXPECT_STREQ(TokenName(CTOK_IDENTIFIER), "identifier-literal");
  EXPECT_STREQ(TokenName(CTOK_ARROWSTAR), "->*");
  EXPECT_STREQ(TokenName(CTOK_REINTERPRET_CAST), "reinterpret_cast");
  EXPECT_STREQ(TokenName(CTOK_UNKNOWN_CHAR), "");
  EXPECT_STREQ(TokenName(CTOK_ASM_FUNCTION), "_ASM");
  EXPECT_STREQ(TokenName(CTOK_PLACEMENT), "");
  EXPECT_STREQ(TokenName(CTOK_CASM), "_CASM");
  EXPECT_STREQ(TokenName(CTOK_EXTENSION_TYPE), "extension-type");
  EXPECT_STREQ(TokenName(128), "");
  EXPECT_STREQ(TokenName(129), "");
  EXPECT_STREQ(TokenName(-1), "");
}

// Token2 and Token3 peek one and two tokens past the current one without moving. A keyword such as
// int carries no literal. Serials start at 1, and columns start at 0, so "count" after "int " is
// at column 4. From "count", Next2 moves two tokens, past "=", to "42".
TEST_F(Scan, ReadingAndLookAhead) {
  feed("int count = 42;");
  EXPECT_EQ(Token2(), CTOK_IDENTIFIER);
  EXPECT_EQ(Token3(), CTOK_ASSIGN);
  EXPECT_EQ(Token(), CTOK_INT);
  EXPECT_EQ(Literal(), nullptr);
  EXPECT_EQ(Serial(), 1u);
  EXPECT_EQ(Next(), CTOK_IDENTIFIER);
  EXPECT_STREQ(Literal(), "count");
  EXPECT_EQ(Column(), 4);
  EXPECT_EQ(Line(), 1);
  EXPECT_EQ(Next2(), CTOK_INTEGER_LITERAL);
  EXPECT_STREQ(CurrentText(), "42");
  Skip();
  EXPECT_EQ(text(), ";");
  EXPECT_EQ(Next(), 0);
  // The end is returned as often as asked, and nothing moves past it.
  EXPECT_EQ(Next(), 0);
  EXPECT_EQ(Token2(), 0);
  EXPECT_EQ(Token3(), 0);
  EXPECT_STREQ(CurrentText(), "EOF");
}

// With only two tokens, Token3 from the first token already looks past the end and gets 0.
TEST_F(Scan, Token3AtTheEnd) {
  feed("a b");
  EXPECT_EQ(Token2(), CTOK_IDENTIFIER);
  EXPECT_EQ(Token3(), 0);
  Next();
  EXPECT_EQ(Token2(), 0);
  EXPECT_EQ(Token3(), 0);
}

// Until the limit is reached, Token returns the same kind without consuming. The call after the
// limit rejects the token, prints a REJECT line while the flag is on, and returns the next token's
// kind.
TEST_F(Scan, ExaminationLimitRejectsAToken) {
  feed("stuck next");
  for (int i = 0; i < SCAN_EXAMINE_LIMIT; ++i) ASSERT_EQ(Token(), CTOK_IDENTIFIER);
  EXPECT_STREQ(Literal(), "stuck");
  debugFlagSet("scan", "reject", "on");
  testing::internal::CaptureStdout();
  EXPECT_EQ(Token(), CTOK_IDENTIFIER);  // the 101st examination moves on
  const std::string out = testing::internal::GetCapturedStdout();
  debugFlagSet("scan", "reject", "off");
  EXPECT_STREQ(Literal(), "next");
  EXPECT_EQ(out, "Scan: #1     L1     C0   'stuck'  F='fake.c'  REJECT\n");

  // A loop that never consumes still ends.
  feed("a b c d e f g");
  int examined = 0;
  while (Token() != 0) ++examined;
  // With L as the limit, each of a to f is counted L times, plus one for the call that returns the
  // next kind, which starts a fresh count. For g, the extra call returns 0 and is not counted, so
  // the total is 7L + 6 = 7(L+1) - 1.
  EXPECT_EQ(examined, 7 * (SCAN_EXAMINE_LIMIT + 1) - 1);  // the 101st call gives the next kind

  // After ClearExamined the count starts again.
  feed("x y");
  for (int i = 0; i < 60; ++i) Token();
  ClearExamined();
  // Each run of 60 stays within the limit on its own, so the scanner stays on x.
  for (int i = 0; i < 60; ++i) Token();
  EXPECT_STREQ(Literal(), "x");
}

// Marks nest. From b, a mark, then c and a second mark, then d and e. The first Pop returns to c
// and the second to b, with b's serial.
TEST_F(Scan, PushNextPopRewinds) {
  feed("a b c d e");
  Next();
  Push();
  const unsigned long serial = Serial();
  Next();
  Push();
  Next();
  Next();
  EXPECT_STREQ(Literal(), "e");
  Pop();
  EXPECT_STREQ(Literal(), "c");
  Pop();
  EXPECT_EQ(Serial(), serial);
  EXPECT_EQ(Token(), CTOK_IDENTIFIER);
  EXPECT_STREQ(Literal(), "b");
  // PopIgnore keeps the position and lets the passed records go.
  Push();
  Next();
  PopIgnore();
  EXPECT_STREQ(Literal(), "c");
  Pop();  // no mark: nothing happens
  EXPECT_STREQ(Literal(), "c");
}

// Capture copies the records from the mark through the current token, so '{' through '}' gives
// four copies, and the position stays on '}'. sStreamInsert puts the copies ahead of the current
// token, so they are read before "tail".
TEST_F(Scan, CaptureAndInsertReplay) {
  feed("{ x ; } tail more");
  EXPECT_EQ(Capture(), nullptr);  // no mark
  Push();
  Next();
  Next();
  Next();
  ScanStream* body = Capture();  // '{' through '}'
  ASSERT_NE(body, nullptr);
  int copies = 0;
  for (ScanToken* t = body->first; t; t = t->next) ++copies;
  EXPECT_EQ(copies, 4);
  EXPECT_EQ(Token(), CTOK_RBRACE);
  Next();
  EXPECT_STREQ(Literal(), "tail");
  sStreamInsert(body);
  std::vector<std::string> seen;
  for (int k = Token(); k != 0; k = Next()) seen.push_back(TokenText(k));
  EXPECT_EQ(seen, (std::vector<std::string>{"{", "x", ";", "}", "tail", "more"}));
  // The end of input still has serial 7, as it would without the insertion: six tokens, then the
  // end.
  EXPECT_EQ(Serial(), 7u);
}

TEST_F(Scan, InsertUnderAMark) {
  feed("a b c");
  Push();
  Next();
  ScanStream* s = Capture();  // a b
  Push();
  Next();  // at c, a mark on b
  sStreamInsert(s);
  std::vector<std::string> seen;
  for (int k = Token(); k != 0; k = Next()) seen.push_back(TokenText(k));
  EXPECT_EQ(seen, (std::vector<std::string>{"a", "b", "c"}));
  Pop();
  EXPECT_STREQ(Literal(), "b");
  // The comma expression pushes a mark and captures at once, taking only the current token. This
  // capture is never inserted, so the test frees it itself.
  ScanStream* unused = (Push(), Capture());
  sStreamFree(unused);
}

// Two marks are left open when the reset comes. The reset reports them under the balance flag and
// drops them along with the buffered records.
TEST_F(Scan, ResetRepairsUnbalancedMarks) {
  feed("p q r");
  Push();
  Next();
  Push();
  Next();
  debugFlagSet("scan", "balance", "on");
  testing::internal::CaptureStdout();
  scanReset();
  const std::string out = testing::internal::GetCapturedStdout();
  debugFlagSet("scan", "balance", "off");
  EXPECT_EQ(out, "Scan: Unbalanced\n");
  // The stream is empty: the next request reads on from the source.
  EXPECT_EQ(Token(), 0);
  Pop();  // no marks remain
  EXPECT_EQ(Token(), 0);
}

// With no marks held, records that have been passed are reused. After 500 tokens, with an
// occasional two-token look-ahead, the reset finds only 5 nodes to free, not one per token.
TEST_F(Scan, RecordsAreRecycledWithoutMarks) {
  std::string source;
  for (int i = 0; i < 500; ++i) source += "t" + std::to_string(i) + " ";
  feed(source);
  int n = 0;
  for (int k = Token(); k != 0; k = Next()) {
    if (n % 50 == 0) Token2();
    ++n;
  }
  EXPECT_EQ(n, 500);
  debugFlagSet("scan", "free", "on");
  testing::internal::CaptureStdout();
  scanReset();
  const std::string out = testing::internal::GetCapturedStdout();
  debugFlagSet("scan", "free", "off");
  EXPECT_EQ(out, "Scan: free nodes = 5\n");
}

}  // namespace
