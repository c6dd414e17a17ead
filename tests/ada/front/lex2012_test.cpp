// The Ada 2012 syntax layer between scanner and parsers: the token stream it
// hands out for Ada 2012 constructs, Ada 95 text handed out as scanned, and
// comments reported to the comment module when the parser reaches them
// however far the layer has scanned ahead.
#include <string>
#include <vector>

#include "action_recorder.h"
#include "ada/front/cnt.h"
#include "ada/front/lex2012.h"
#include "ada_scan_fixture.h"

namespace layer_test {

using Codes = std::vector<int>;
using ada::IDENTIFIER, ada::NUMERIC_LITERAL, ada::UNKNOWN_EXPR_, ada::SEMICOLON;
using ada::PACKAGE_, ada::IS_, ada::PROCEDURE_, ada::TYPE_, ada::TAGGED_, ada::PRIVATE_, ada::END_, ada::RECORD_;
using ada::ASSIGN_, ada::TICK_IDENT, ada::ACCESS_, ada::FUNCTION_, ada::RETURN_, ada::PRAGMA_, ada::IN_, ada::OUT_;
using ada::DECLARE_, ada::BEGIN_, ada::NULL_, ada::RAISE_, ada::ARROW_, ada::OTHERS_, ada::WITH_, ada::NEW_;
using ada::IF_, ada::THEN_, ada::FOR_, ada::REVERSE_, ada::DBLDOT, ada::LOOP_;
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
      {"package P with Pure is", {PACKAGE_, IDENTIFIER, IS_}},
      {"procedure P (X : T) with Inline, Pre => X > 0;", {PROCEDURE_, IDENTIFIER, LP, IDENTIFIER, ':', IDENTIFIER, RP, SEMI}},
      {"type T is tagged private with Preelaborable_Initialization;", {TYPE_, IDENTIFIER, IS_, TAGGED_, PRIVATE_, SEMI}},
      {"end record with Size => 8;", {END_, RECORD_, SEMI}},
      {"X : P := Y'Access with Atomic;", {IDENTIFIER, ':', IDENTIFIER, ASSIGN_, IDENTIFIER, TICK_IDENT, ACCESS_, SEMI}},
      {"function F (X : T) return B is (X > 0) with Inline;",
       {FUNCTION_, IDENTIFIER, LP, IDENTIFIER, ':', IDENTIFIER, RP, RETURN_, IDENTIFIER, SEMI}},
      {"X := (if A then B else C);", {IDENTIFIER, ASSIGN_, LP, UNK, RP, SEMI}},
      {"X := F (case Y is when 1 => (A), when others => B);", {IDENTIFIER, ASSIGN_, IDENTIFIER, LP, UNK, RP, SEMI}},
      {"pragma Assert (for all I in R => P (I));", {PRAGMA_, IDENTIFIER, LP, UNK, RP, SEMI}},
      {"(X : aliased in out T)", {LP, IDENTIFIER, ':', IN_, OUT_, IDENTIFIER, RP}},
      {"return R : T do null; end return;",
       {DECLARE_, IDENTIFIER, ':', IDENTIFIER, SEMI, BEGIN_, NULL_, SEMI, END_, SEMI}},
      {"return R : T;", {DECLARE_, IDENTIFIER, ':', IDENTIFIER, SEMI, BEGIN_, NULL_, SEMI, END_, SEMI}},
      {"raise E with \"text\" & M;", {RAISE_, IDENTIFIER, SEMI}},
      {"C : T := raise E with \"x\";", {IDENTIFIER, ':', IDENTIFIER, ASSIGN_, UNK, SEMI}},
      {"X := [1, 2];", {IDENTIFIER, ASSIGN_, LP, NUMERIC_LITERAL, ',', NUMERIC_LITERAL, RP, SEMI}},
      {"X := [];", {IDENTIFIER, ASSIGN_, UNK, SEMI}},
      {"X := (A => 1, others => <>);", {IDENTIFIER, ASSIGN_, LP, IDENTIFIER, ARROW_, NUMERIC_LITERAL, ',', OTHERS_, ARROW_, UNK, RP, SEMI}},
      {"with package P is new G (T, <>);", {WITH_, PACKAGE_, IDENTIFIER, IS_, NEW_, IDENTIFIER, LP, IDENTIFIER, ',', UNK, RP, SEMI}},
      {"if X in A | B .. C then", {IF_, IDENTIFIER, IN_, IDENTIFIER, THEN_}},
      // Further choices still open when the input ends ('!' stands for '|').
      {"if X in A ! (B", {IF_, IDENTIFIER, IN_, IDENTIFIER}},
      {"for X of reverse V loop",
       {FOR_, IDENTIFIER, IN_, REVERSE_, UNK, DBLDOT, UNK, LOOP_}},
      {"private with A; package P is", {WITH_, IDENTIFIER, SEMI, PACKAGE_, IDENTIFIER, IS_}},
      {"X := T'Mod (Y);", {IDENTIFIER, ASSIGN_, IDENTIFIER, TICK_IDENT, IDENTIFIER, LP, IDENTIFIER, RP, SEMI}},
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
      ("generic with procedure P (X : T); with function F return T is <>; "
       "with package Q is new G (<>); package H is end H;"),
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
    ada::lexInit(2);
    ada::lexInputSet(text, 1);
    for (ada::LexToken t = ada::lexScanToken(); t.code != 0; t = ada::lexScanToken()) raw.push_back(t.code);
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
  // The recorder's units must not stay open in the counting module after it.
  ada::cntFinish();
}

}  // namespace layer_test
