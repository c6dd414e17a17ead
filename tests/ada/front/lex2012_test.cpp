// The Ada 2012 syntax layer between scanner and parsers: the token stream it
// hands out for Ada 2012 constructs, Ada 95 text handed out as scanned, and
// comments reported to the comment module when the parser reaches them
// however far the layer has scanned ahead.
#include <string>
#include <vector>

#include "action_recorder.h"
#include "ada/front/lex2012.h"
#include "ada_scan_fixture.h"

namespace {

using Codes = std::vector<int>;
using namespace ada;
constexpr int ID = IDENTIFIER;
constexpr int NUM = NUMERIC_LITERAL;
constexpr int STR = STRING_LITERAL;
constexpr int UNK = UNKNOWN_EXPR_;
constexpr int LP = '(';
constexpr int RP = ')';
constexpr int SEMI = SEMICOLON;

TEST_F(AdaScanTest, Ada2012ConstructsAreRewritten) {
  struct Case {
    const char* text;
    Codes codes;
  };
  const Case cases[] = {
      {"package P with Pure is", {PACKAGE_, ID, IS_}},
      {"procedure P (X : T) with Inline, Pre => X > 0;", {PROCEDURE_, ID, LP, ID, ':', ID, RP, SEMI}},
      {"type T is tagged private with Preelaborable_Initialization;", {TYPE_, ID, IS_, TAGGED_, PRIVATE_, SEMI}},
      {"end record with Size => 8;", {END_, RECORD_, SEMI}},
      {"X : P := Y'Access with Atomic;", {ID, ':', ID, ASSIGN_, ID, TICK_IDENT, ACCESS_, SEMI}},
      {"function F (X : T) return B is (X > 0) with Inline;",
       {FUNCTION_, ID, LP, ID, ':', ID, RP, RETURN_, ID, SEMI}},
      {"X := (if A then B else C);", {ID, ASSIGN_, LP, UNK, RP, SEMI}},
      {"X := F (case Y is when 1 => (A), when others => B);", {ID, ASSIGN_, ID, LP, UNK, RP, SEMI}},
      {"pragma Assert (for all I in R => P (I));", {PRAGMA_, ID, LP, UNK, RP, SEMI}},
      {"(X : aliased in out T)", {LP, ID, ':', IN_, OUT_, ID, RP}},
      {"return R : T do null; end return;",
       {DECLARE_, ID, ':', ID, SEMI, BEGIN_, NULL_, SEMI, END_, SEMI}},
      {"return R : T;", {DECLARE_, ID, ':', ID, SEMI, BEGIN_, NULL_, SEMI, END_, SEMI}},
      {"raise E with \"text\" & M;", {RAISE_, ID, SEMI}},
      {"C : T := raise E with \"x\";", {ID, ':', ID, ASSIGN_, UNK, SEMI}},
      {"X := [1, 2];", {ID, ASSIGN_, LP, NUM, ',', NUM, RP, SEMI}},
      {"X := [];", {ID, ASSIGN_, UNK, SEMI}},
      {"X := (A => 1, others => <>);", {ID, ASSIGN_, LP, ID, ARROW_, NUM, ',', OTHERS_, ARROW_, UNK, RP, SEMI}},
      {"with package P is new G (T, <>);", {WITH_, PACKAGE_, ID, IS_, NEW_, ID, LP, ID, ',', UNK, RP, SEMI}},
      {"if X in A | B .. C then", {IF_, ID, IN_, ID, THEN_}},
      {"for X of reverse V loop",
       {FOR_, ID, IN_, REVERSE_, UNK, DBLDOT, UNK, LOOP_}},
      {"private with A; package P is", {WITH_, ID, SEMI, PACKAGE_, ID, IS_}},
      {"X := T'Mod (Y);", {ID, ASSIGN_, ID, TICK_IDENT, ID, LP, ID, RP, SEMI}},
  };
  for (const Case& c : cases) EXPECT_EQ(codes(c.text, 2), c.codes) << c.text;
}

// Ada 95 text whose "with", "is", "(", "for" and "private" look like the
// constructs above comes out as the scanner made it.
TEST_F(AdaScanTest, Ada95TextIsHandedOutAsScanned) {
  const char* texts[] = {
      "with A.B; use A.B; private package P.C is",
      "type E is new T with record X : I; end record;",
      "type E is new T (D) with private; type N is new T with null record;",
      "X : E := (Y with Z => 1); W : E := (F (Y) with null record);",
      "generic with procedure P (X : T); with function F return T is <>; "
      "with package Q is new G (<>); package H is end H;",
      "entry E (for I in R) when B is begin null; end E;",
      "function F return T is begin null; end F; type T is (A, B);",
      "requeue E with abort; for X'Size use 8; for I in R loop null; end loop;",
      "type T (<>) is private; X := (A | B => 1); case X is when 1 | 2 => null; end case;",
      "return X; return F (Y); if X in A then null; end if;",
  };
  for (const char* text : texts) {
    // The scanner's own stream, bypassing the layer.
    std::vector<int> handed = codes(text, 2);
    std::vector<int> raw;
    lexInit(2);
    lexInputSet(text, 1);
    for (LexToken t = lexScanToken(); t.code != 0; t = lexScanToken()) raw.push_back(t.code);
    EXPECT_EQ(handed, raw) << text;
  }
}

// A recorder that also keeps the comments, among the parser's actions.
struct CommentRecorder : AdaActionRecorder {
  void CmmtParse(const std::string& text, int, int) override { calls.push_back("comment " + text); }
};

TEST_F(AdaScanTest, CommentsArriveWhenTheParserReachesThem) {
  CommentRecorder rec;
  // The layer reads past a function's "is" (an expression function's
  // parenthesis may follow) before the parser has taken what comes before.
  ASSERT_EQ(parse("package body P is\n"
                  "   function F return Integer is\n"
                  "   --  after is\n"
                  "   begin\n"
                  "      return 1;\n"
                  "   end F;\n"
                  "end P;\n",
                  2),
            0);
  ASSERT_TRUE(errors().empty()) << errors()[0];
  size_t comment = 0, declared = 0;
  for (size_t i = 0; i < rec.calls.size(); ++i) {
    if (rec.calls[i].find("--  after is") != std::string::npos) comment = i;
    if (rec.calls[i].rfind("expFuncReturnTyMk(", 0) == 0) declared = i;
  }
  ASSERT_GT(comment, 0u);
  ASSERT_GT(declared, 0u);
  // F's return type, which the parser takes on seeing "is", comes before
  // the comment that follows "is", as it would with no layer in between.
  EXPECT_LT(declared, comment);
}

}  // namespace
