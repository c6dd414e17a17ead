// Counting lines, statements, complexity and nesting through the real
// scanner and parser.
#include <string>
#include <vector>

#include "ada/front/cnt.h"
#include "ada_scan_fixture.h"

namespace {

// Filled by keep, which cntInit takes as a plain function; a global is the only place that
// function can put the records, so SetUp and count clear it before each use.
std::vector<ada::CntRecord> g_records;
void keep(const ada::CntRecord& r) { g_records.push_back(r); }

class AdaCountTest : public AdaScanTest {
 protected:
  // The base SetUp has to run first so that the scanner and parser are ready; the counter then
  // hands each finished unit's record to keep.
  void SetUp() override {
    AdaScanTest::SetUp();
    g_records.clear();
    ada::cntInit(keep);
  }
  void TearDown() override {
    ada::cntFinish();
    // DecisionPoints changes these three options; restoring them here gives every later test the
    // defaults: for loops and exception handlers counted as decisions, conditions not split.
    ada::cntCountForLoopsSet(1);
    ada::cntCountConditionsSet(0);
    ada::cntCountExcpHandlersSet(1);
    AdaScanTest::TearDown();
  }
  // The records of one file, in the order the units ended; the file's last.
  static std::vector<ada::CntRecord> count(const std::string& text) {
    g_records.clear();
    // cntFileStart before the parse and cnt_EndFile after it frame one file; cnt_EndFile gets the
    // scanner's last line, so the file's record, the last one kept, can cover every line.
    ada::cntFileStart();
    parse(text);
    ada::cnt_EndFile(ada::ASYMHandle{}, ada::lexLineGet());
    return g_records;
  }
  // The complexities and the maximum nesting of the first unit of a body.
  static std::vector<int> unit(const std::string& statements) {
    std::vector<ada::CntRecord> r = count("procedure P is\nbegin\n" + statements + "end P;\n");
    // Any count other than the unit plus the file yields an empty vector, which then fails the
    // caller's comparison instead of indexing a missing record.
    if (r.size() != 2) return {};
    return {r[0].counts.cyclomatic, r[0].counts.modifiedCyclomatic, r[0].counts.strictCyclomatic, r[0].counts.maxNesting};
  }
};

TEST_F(AdaCountTest, LinesAndStatementsOfABody) {
  std::vector<ada::CntRecord> r = count(
      "procedure P is\n"
      "   A : Integer;\n"
      "   B : Integer;\n"
      "begin\n"
      "   null;\n"
      "end P;\n"
      "\n");
  ASSERT_EQ(r.size(), 2u);
  const ada::CntRecord& p = r[0];
  EXPECT_EQ(p.counts.lines, 6);
  EXPECT_EQ(p.counts.codeLines, 6);
  // The procedure spans six lines, all code; only the line with null; is executable, and the other
  // five, header and end included, count as declarative.
  EXPECT_EQ(p.counts.declCodeLines, 5);
  EXPECT_EQ(p.counts.exeCodeLines, 1);
  EXPECT_EQ(p.counts.declStmts, 3);
  EXPECT_EQ(p.counts.exeStmts, 1);
  EXPECT_EQ(p.counts.cyclomatic, 1);
  EXPECT_EQ(p.counts.blankLines, 0);
  // The blank line is the file's only.
  EXPECT_EQ(r[1].counts.lines, 7);
  EXPECT_EQ(r[1].counts.blankLines, 1);
}

TEST_F(AdaCountTest, CommentLinesCountInEveryEnclosingRecord) {
  std::vector<ada::CntRecord> r = count(
      "package body Q is\n"
      "   procedure P is\n"
      "      A : Integer;\n"
      "      -- about B\n"
      "      B : Integer; -- and more\n"
      "   begin\n"
      "      null;\n"
      "   end P;\n"
      "end Q;\n");
  ASSERT_EQ(r.size(), 3u);
  // The stand-alone comment and the trailing comment after B each make a comment line, and both
  // lines lie inside P, inside Q and inside the file.
  EXPECT_EQ(r[0].counts.commentLines, 2);  // P
  EXPECT_EQ(r[1].counts.commentLines, 2);  // Q
  EXPECT_EQ(r[2].counts.commentLines, 2);  // the file
  EXPECT_EQ(r[0].counts.lines, 7);
  EXPECT_EQ(r[1].counts.lines, 9);
  // P runs from its header to end P, seven lines; the comment-only line is not code, while the
  // line with the trailing comment still is, leaving six.
  EXPECT_EQ(r[0].counts.codeLines, 6);
}

TEST_F(AdaCountTest, DecisionPoints) {
  struct Case {
    const char* statements;
    std::vector<int> expected;  // cyclomatic, modified, strict, maximum nesting
  };
  // With the default options: the three-choice case adds 2 to the cyclomatic and strict counts but
  // 1 to the modified count; and then inside a condition adds 1 to the strict count only, and none
  // outside a condition; exit when and an exception handler each add 1.
  const Case cases[] = {
      {"   while A loop\n      if B then null; elsif C then null; end if;\n   end loop;\n", {4, 4, 4, 2}},
      {"   case X is\n      when 1 => null;\n      when 2 => null;\n      when others => null;\n   end case;\n",
       {3, 2, 3, 1}},
      {"   if A and then B then null; end if;\n", {2, 2, 3, 1}},
      {"   if A and B then null; end if;\n", {2, 2, 2, 1}},
      {"   X := A and then B;\n", {1, 1, 1, 0}},
      {"   for I in 1 .. 3 loop exit when I = 2; end loop;\n", {3, 3, 3, 1}},
      {"   declare\n   begin\n      loop null; end loop;\n   end;\n", {1, 1, 1, 2}},
      {"   null;\n   exception\n      when others => null;\n", {2, 2, 2, 0}},
      {"   select\n      accept E do null; end E;\n   or\n      delay 1.0;\n   else\n      null;\n   end select;\n",
       {3, 3, 3, 2}},
      {"   select\n      E;\n   then abort\n      null;\n   end select;\n", {3, 3, 3, 1}},
  };
  // unit wraps each text in a procedure body, so every expected vector describes that procedure's
  // record.
  for (const Case& c : cases) EXPECT_EQ(unit(c.statements), c.expected) << c.statements;

  // With the options flipped, the for loop no longer adds a decision but still nests; a plain and
  // in a condition adds 1 to the strict count; the handler no longer adds.
  ada::cntCountForLoopsSet(0);
  ada::cntCountConditionsSet(1);
  ada::cntCountExcpHandlersSet(0);
  EXPECT_EQ(unit("   for I in 1 .. 3 loop null; end loop;\n"), (std::vector<int>{1, 1, 1, 1}));
  EXPECT_EQ(unit("   if A and B then null; end if;\n"), (std::vector<int>{2, 2, 3, 1}));
  EXPECT_EQ(unit("   null;\n   exception\n      when others => null;\n"), (std::vector<int>{1, 1, 1, 0}));
}

TEST_F(AdaCountTest, PackagesAndNesting) {
  std::vector<ada::CntRecord> spec = count("package S is\n   X : Integer;\nend S;\n");
  ASSERT_EQ(spec.size(), 2u);
  // A spec has complexity 0, a body with a statement part 1, and a body without begin 0.
  EXPECT_EQ(spec[0].counts.cyclomatic, 0);
  EXPECT_EQ(spec[0].counts.declStmts, 2);
  std::vector<ada::CntRecord> body = count("package body S is\nbegin\n   null;\nend S;\n");
  ASSERT_EQ(body.size(), 2u);
  EXPECT_EQ(body[0].counts.cyclomatic, 1);
  EXPECT_EQ(body[0].counts.exeStmts, 1);
  std::vector<ada::CntRecord> quiet = count("package body S is\nend S;\n");
  ASSERT_EQ(quiet.size(), 2u);
  EXPECT_EQ(quiet[0].counts.cyclomatic, 0);

  // Deep nesting up to the parser's stack limit counts every level.
  std::string nested;
  const int depth = 40;
  for (int i = 0; i < depth; ++i) nested += "if A then\n";
  nested += "null;\n";
  for (int i = 0; i < depth; ++i) nested += "end if;\n";
  // Forty nested ifs each add a decision to the base of 1, giving 41 for all three complexities
  // and a nesting of 40.
  EXPECT_EQ(unit(nested), (std::vector<int>{depth + 1, depth + 1, depth + 1, depth}));
}

TEST_F(AdaCountTest, BrokenUnitsDoNotDisturbTheNextFile) {
  // A unit that never ends: the file's end closes it, and the next file
  // starts clean.
  std::vector<ada::CntRecord> broken = count("package body S is\n   procedure P is\n   begin\n      if A then\n");
  ASSERT_FALSE(broken.empty());
  // The last record is the file's, covering all four lines even though the if, the procedure and
  // the package never end.
  EXPECT_EQ(broken.back().counts.lines, 4);
  std::vector<ada::CntRecord> r = count("procedure P is\nbegin\n   null;\nend P;\n");
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0].counts.lines, 4);
  EXPECT_EQ(r[0].counts.exeStmts, 1);
  // A nesting of 0 shows that the open if of the broken file was not carried into this one.
  EXPECT_EQ(r[0].counts.maxNesting, 0);
  EXPECT_EQ(r[1].counts.lines, 4);
}

}  // namespace
