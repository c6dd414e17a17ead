// C metrics: line flags, scope counts, complexities and averages.
#include <gtest/gtest.h>

#include <string>

#include "cfront/parser/met.h"
#include "kdb/model/kdb_metric.h"
#include "util/system/debug.h"

namespace {

// The metrics calls keep their state between calls, so each test starts and ends with a reset and
// the old line-code count off, keeping the option OldCountOption sets from reaching other tests.
class Met : public ::testing::Test {
 protected:
  void SetUp() override {
    metReset();
    metSetOldCountLineCode(0);
  }
  void TearDown() override {
    metReset();
    metSetOldCountLineCode(0);
  }
};

// Reads one metric from a values set: metValue gets a zeroed KdbMetric with only its index filled
// in.
int value(const MetValues* v, int index) {
  KdbMetric metric{};
  metric.index = index;
  return metValue(v, &metric);
}

// Holds a values set returned by an End call and frees it with metValuesFree when the scope ends,
// also after a failed ASSERT; operator[] reads a metric by index.
struct Owned {
  MetValues* v;
  explicit Owned(MetValues* values) : v(values) {}
  ~Owned() { metValuesFree(v); }
  int operator[](int index) const { return value(v, index); }
};

// Marks every line from first to last, both included, with the same kind.
void lines(int first, int last, int kind) {
  for (int l = first; l <= last; ++l) MetLine(l, kind);
}

// A 20-line file, its last line without a newline:
//  1 // header comment          11     if (y) z;
//  2 #include <x.h>             12   } }
//  3                            13   return a;
//  4 int g;                     14 }
//  5 int f(int a)               15 #if 0
//  6 {                          16 dead code;
//  7   if (a && b) { // c       17 #endif
//  8     switch (a) {           18
//  9     case 1: x();           19 int h() { return 0; }
// 10     case 2: case 3:        20
TEST_F(Met, FileWithTwoFunctions) {
  metFileBegin(20, "f.c");
  MetLine(1, MET_LINE_COMMENT);
  MetLine(2, MET_LINE_PREPROCESSOR);
  lines(4, 14, MET_LINE_CODE);
  MetLine(7, MET_LINE_COMMENT);
  MetLine(15, MET_LINE_PREPROCESSOR);
  MetLine(16, MET_LINE_CODE);
  MetLine(17, MET_LINE_PREPROCESSOR);
  MetLine(19, MET_LINE_CODE);
  MetLine(21, MET_LINE_CODE);  // past the line count: ignored
  MetLineCodeDecl(4, 5);
  metStmtDecl(4);
  MetLine(4, MET_LINE_SEMICOLON);

  metFunctionBegin(5, "f");
  MetLineCodeExe(7, 11);
  MetLineCodeExe(13, 13);
  MetLine(7, MET_LINE_IF);
  metNesting(1);
  MetLine(7, MET_LINE_AND);
  MetLine(8, MET_LINE_SWITCH);
  metNesting(1);
  MetLine(9, MET_LINE_CASE);
  MetLine(9, MET_LINE_SEMICOLON);
  MetLine(10, MET_LINE_CASE);
  MetLine(10, MET_LINE_CASE);
  MetLine(11, MET_LINE_IF);
  metNesting(1);
  MetLine(11, MET_LINE_SEMICOLON);
  metNesting(-1);
  metNesting(-1);
  metNesting(-1);
  MetLine(13, MET_LINE_SEMICOLON);
  for (int i = 0; i < 4; ++i) MetStmtExe();
  MetStmtEmpty();
  Owned f(metFunctionEnd(14));

  // The inactive group, marked after its lines were seen.
  lines(15, 17, MET_LINE_INACTIVE);

  metFunctionBegin(19, "h");
  MetLineCodeExe(19, 19);
  MetLine(19, MET_LINE_SEMICOLON);
  MetStmtExe();
  Owned h(metFunctionEnd(19));
  Owned file(metFileEnd());

  ASSERT_NE(f.v, nullptr);
  // The expected complexities work out as 1 plus the two ifs and three cases for 6, plus the &&
  // for the strict 7, and 1 plus the two ifs and the switch, counted once for all its cases, for
  // the modified 4.
  EXPECT_EQ(f[MET_CYCLOMATIC], 6);
  EXPECT_EQ(f[MET_CYCLOMATIC_MODIFIED], 4);
  EXPECT_EQ(f[MET_CYCLOMATIC_STRICT], 7);
  EXPECT_EQ(f[MET_MAX_NESTING], 3);
  EXPECT_EQ(f[MET_COUNT_LINE], 10);
  EXPECT_EQ(f[MET_COUNT_LINE_CODE], 10);
  EXPECT_EQ(f[MET_COUNT_LINE_CODE_DECL], 1);
  EXPECT_EQ(f[MET_COUNT_LINE_CODE_EXE], 6);
  EXPECT_EQ(f[MET_COUNT_LINE_COMMENT], 1);
  EXPECT_EQ(f[MET_COUNT_LINE_BLANK], 0);
  EXPECT_EQ(f[MET_COUNT_SEMICOLON], 3);
  EXPECT_EQ(f[MET_COUNT_STMT_EXE], 4);
  EXPECT_EQ(f[MET_COUNT_STMT_EMPTY], 1);
  EXPECT_EQ(f[MET_AVG_CYCLOMATIC], 0);  // file-only metrics stay 0

  EXPECT_EQ(h[MET_CYCLOMATIC], 1);
  EXPECT_EQ(h[MET_COUNT_LINE], 1);

  ASSERT_NE(file.v, nullptr);
  EXPECT_EQ(file[MET_COUNT_LINE], 20);
  EXPECT_EQ(file[MET_COUNT_LINE_BLANK], 3);  // 3, 18, 20
  EXPECT_EQ(file[MET_COUNT_LINE_CODE], 12);  // 16 became inactive
  EXPECT_EQ(file[MET_COUNT_LINE_CODE_DECL], 2);
  EXPECT_EQ(file[MET_COUNT_LINE_CODE_EXE], 7);
  EXPECT_EQ(file[MET_COUNT_LINE_COMMENT], 2);
  EXPECT_EQ(file[MET_COUNT_LINE_INACTIVE], 3);
  EXPECT_EQ(file[MET_COUNT_LINE_PREPROCESSOR], 3);
  EXPECT_EQ(file[MET_COUNT_SEMICOLON], 5);
  EXPECT_EQ(file[MET_COUNT_STMT_DECL], 1);
  EXPECT_EQ(file[MET_COUNT_STMT_EXE], 5);
  EXPECT_EQ(file[MET_COUNT_DECL_FUNCTION], 2);
  EXPECT_EQ(file[MET_AVG_CYCLOMATIC], 4);           // 7 / 2 rounded half up
  EXPECT_EQ(file[MET_AVG_CYCLOMATIC_MODIFIED], 3);  // 5 / 2
  EXPECT_EQ(file[MET_AVG_CYCLOMATIC_STRICT], 4);    // 8 / 2
  EXPECT_EQ(file[MET_AVG_LINE], 6);                 // 11 / 2
  // (10 + 1) / 2 = 5.5, rounded up to 6.
  EXPECT_EQ(file[MET_AVG_LINE_CODE], 6);
  EXPECT_EQ(file[MET_AVG_LINE_COMMENT], 1);  // 1 / 2
  EXPECT_EQ(file[MET_AVG_LINE_BLANK], 0);
  EXPECT_EQ(file[MET_CYCLOMATIC], 0);
}

TEST_F(Met, ClassCountsItsOwnLinesOnly) {
  metFileBegin(30, "c.cpp");
  lines(1, 30, MET_LINE_CODE);
  metScopeEnter("C", MET_SCOPE_CLASS, 1, 0);
  metStmtDecl(2);
  metFunctionBegin(3, "C::f");
  metStmtDecl(4);
  Owned f(metFunctionEnd(7));
  Owned c(metClassEnd(12));
  metScopeEnter("S", MET_SCOPE_STRUCT, 20, 0);
  Owned s(metClassEnd(22));
  Owned file(metFileEnd());

  EXPECT_EQ(f[MET_COUNT_LINE], 5);
  EXPECT_EQ(c[MET_COUNT_LINE], 7);
  EXPECT_EQ(c[MET_COUNT_LINE_CODE], 7);
  EXPECT_EQ(c[MET_COUNT_STMT_DECL], 1);
  EXPECT_EQ(f[MET_COUNT_STMT_DECL], 1);
  EXPECT_EQ(s[MET_COUNT_LINE], 3);
  EXPECT_EQ(file[MET_COUNT_STMT_DECL], 2);
  EXPECT_EQ(file[MET_COUNT_DECL_CLASS], 1);  // the struct does not count
  EXPECT_EQ(file[MET_COUNT_DECL_FUNCTION], 1);
}

TEST_F(Met, OldCountOption) {
  metSetOldCountLineCode(1);
  metFileBegin(3, "o.c");
  MetLine(1, MET_LINE_PREPROCESSOR);
  MetLine(2, MET_LINE_INACTIVE);
  MetLine(3, MET_LINE_INACTIVE);
  MetLine(3, MET_LINE_CODE);
  Owned file(metFileEnd());
  EXPECT_EQ(file[MET_COUNT_LINE_CODE], 2);  // the directive and line 3
  EXPECT_EQ(file[MET_COUNT_LINE_PREPROCESSOR], 1);
  EXPECT_EQ(file[MET_COUNT_LINE_INACTIVE], 2);
  EXPECT_EQ(file[MET_COUNT_LINE_BLANK], 1);  // inactive and nothing else
}

TEST_F(Met, ResumedScopeIgnoresLineEvents) {
  metFileBegin(10, "r.cpp");
  metFunctionBegin(2, "m");
  MetScope* suspended = metScopeSuspend();
  ASSERT_NE(suspended, nullptr);
  MetLine(5, MET_LINE_CODE);
  metScopeResume(suspended);
  MetLine(3, MET_LINE_IF);
  MetLine(3, MET_LINE_CODE);
  MetLine(3, MET_LINE_SEMICOLON);
  MetStmtExe();
  Owned m(metFunctionEnd(4));
  Owned file(metFileEnd());
  EXPECT_EQ(m[MET_CYCLOMATIC], 1);
  EXPECT_EQ(m[MET_COUNT_SEMICOLON], 0);
  EXPECT_EQ(m[MET_COUNT_STMT_EXE], 1);
  EXPECT_EQ(file[MET_COUNT_LINE_CODE], 1);  // line 5 only
}

TEST_F(Met, WrongScopesAndLostScopes) {
  EXPECT_EQ(metFileEnd(), nullptr);
  EXPECT_EQ(metFunctionEnd(3), nullptr);
  MetLine(1, MET_LINE_CODE);  // no file: nothing to mark
  MetStmtExe();
  metFileBegin(5, "w.c");
  // Each End here names no open scope, or a kind other than the innermost open one, and returns
  // nullptr.
  EXPECT_EQ(metClassEnd(3), nullptr);
  metFunctionBegin(1, "open");
  EXPECT_EQ(metClassEnd(3), nullptr);
  metScopeEnter("K", MET_SCOPE_CLASS, 2, 0);
  EXPECT_EQ(metFunctionEnd(3), nullptr);
  // A suspended scope that is never resumed is freed by its holder.
  metFunctionBegin(3, "deferred");
  met_scopeFree(metScopeSuspend());
  MetLineCodeExe(4, 99);  // clipped to the file
  Owned file(metFileEnd());  // closes the function and class as lost
  ASSERT_NE(file.v, nullptr);
  EXPECT_EQ(file[MET_COUNT_LINE_CODE_EXE], 0);  // exe without code
  EXPECT_EQ(file[MET_COUNT_DECL_FUNCTION], 0);
  EXPECT_EQ(metValue(nullptr, nullptr), 0);
}

TEST_F(Met, ScopeTraces) {
  // The flags are turned off before the expectations run, so a failing check leaves no tracing on;
  // the expected lines show one more space of indent for the function inside the file.
  debugFlagSet("met", "scope", "on");
  debugFlagSet("met", "function", "on");
  testing::internal::CaptureStdout();
  metFileBegin(4, "t.c");
  metFunctionBegin(2, "fn");
  metValuesFree(metFunctionEnd(3));
  metValuesFree(metFileEnd());
  const std::string out = testing::internal::GetCapturedStdout();
  debugFlagSet("met", "scope", "off");
  debugFlagSet("met", "function", "off");
  EXPECT_NE(out.find("Met: Enter File Scope 't.c' [start=1]\n"), std::string::npos) << out;
  EXPECT_NE(out.find("Met:  Enter Function Scope 'fn' [start=2]\n"), std::string::npos) << out;
  EXPECT_NE(out.find("Met: Function 'fn'\n"), std::string::npos) << out;
  EXPECT_NE(out.find("Met:  Exit Scope 'fn' [end=3]\n"), std::string::npos) << out;
}

}  // namespace
