// Run messages, the log lines they leave, the progress bookkeeping and the
// analyzer callbacks.
#include <gtest/gtest.h>

#include <string>

#include "publish/run.h"
#include "publish/run_state.h"
#include "publish_support.h"

namespace {

using namespace publishtest;

// Each test starts with no captured messages and no per-message hook, and with a run reset to
// deliver to capture; TearDown resets with no host so that nothing later delivers into this
// capture.
class RunMessages : public ::testing::Test {
 protected:
  void SetUp() override {
    received().clear();
    onMessage() = nullptr;
    runReset(capture);
  }
  void TearDown() override { runReset(nullptr); }
};

// One row of an analyzer table: the code and the file, line and text passed with it, then the
// message expected back. A kind of 0 means the callback must send nothing, a null include means
// the message carries no include name, and fails says whether the run must be failed afterwards.
struct Expected {
  int code;
  const char* file;
  int line;
  const char* text;
  int kind;
  int level;
  const char* message;  // null: a bare tick
  const char* include;
  bool fails;
};

// Resets the capture and the run for every row, so runFailed reflects only this code, then calls
// the callback with a fraction of 0 and compares the one message it sent.
void check(int (*callback)(int, const char*, int, float, const char*), const Expected& e) {
  SCOPED_TRACE("code " + std::to_string(e.code));
  received().clear();
  runReset(capture);
  callback(e.code, e.file, e.line, 0.0f, e.text);
  if (e.kind == 0) {
    EXPECT_TRUE(received().empty());
    return;
  }
  // A code that reports anything sends exactly one message.
  ASSERT_EQ(received().size(), 1u);
  const Message& m = received()[0];
  EXPECT_EQ(m.kind, e.kind);
  EXPECT_EQ(m.level, e.level);
  EXPECT_EQ(m.hasText, e.message != nullptr);
  if (e.message) {
    EXPECT_EQ(m.text, e.message);
  }
  EXPECT_EQ(m.hasInclude, e.include != nullptr);
  if (e.include) {
    EXPECT_EQ(m.include, e.include);
  }
  if (e.kind == RUN_MSG_INCLUDE || e.kind == RUN_MSG_FILE) {
    EXPECT_EQ(m.line, e.line);
    EXPECT_EQ(m.hasFile, e.file != nullptr);
  } else {
    EXPECT_FALSE(m.hasFile);
    EXPECT_EQ(m.line, 0);
  }
  EXPECT_EQ(runFailed(), e.fails);
}

// Code 3 is the only C code here that fails the run. Codes 9 and 13 send nothing, code 15 without
// a file is a bare tick, and codes 11 and 12 share a text but only 11 carries the include name.
TEST_F(RunMessages, EveryCodeOfTheCAnalyzer) {
  const Expected table[] = {
      {0, nullptr, 0, "inc.lst", 2, 3, "Warning: include path 'inc.lst' is not readable", nullptr, false},
      {1, nullptr, 0, "m.lst", 2, 3, "Warning: macro list file 'm.lst' cannot be opened", nullptr, false},
      {3, nullptr, 0, nullptr, 1, 1, "Error: unable to access/update the database", nullptr, true},
      {9, "a.c", 1, "x.h", 0, 0, nullptr, nullptr, false},
      {13, "a.c", 7, nullptr, 0, 0, nullptr, nullptr, false},
      {11, "a.c", 3, "x.h", 3, 3, "Warning: unable to locate include file 'x.h'", "x.h", false},
      {12, "a.c", 3, "x.h", 4, 4, "Warning: unable to locate include file 'x.h'", nullptr, false},
      {15, "a.c", 0, nullptr, 4, 3, "Analyze: a.c", nullptr, false},
      {15, nullptr, 9, nullptr, 4, 3, nullptr, nullptr, false},
      {19, "gone.c", 0, nullptr, 2, 1, "Error: unable to open 'gone.c'", nullptr, false},
      {21, "a.c", 4, "stray token", 4, 3, "Warning: stray token", nullptr, false},
      {22, "big.c", 0, "99", 2, 1, "Error: 'big.c' is too large to analyze", nullptr, false},
      {23, "lost.c", 0, nullptr, 2, 1, "Warning: source file 'lost.c' not found", nullptr, false},
      {4, "a.c", 0, nullptr, 2, 4, nullptr, nullptr, false},
      {20, "a.c", 2, "M", 2, 4, nullptr, nullptr, false},
  };
  for (const Expected& e : table) check(runCAnalyzerCallback, e);
}

// Codes 0, 2 and 6 fail the run. Code 5 builds its text from what it is given: file and line, the
// file alone, the text, or nothing at all, which also drops it to level 4. Code 18 sends nothing,
// and 3 and 19 send bare ticks.
TEST_F(RunMessages, EveryCodeOfTheAdaAnalyzer) {
  const Expected table[] = {
      {0, nullptr, 0, nullptr, 1, 1, "Error: unable to access/update the database", nullptr, true},
      {1, "a.adb", 0, nullptr, 2, 1, "Error: unable to open 'a.adb'", nullptr, false},
      {2, "std.ads", 0, nullptr, 1, 1, "Error: invalid standard library 'std.ads'", nullptr, true},
      {4, nullptr, 0, nullptr, 2, 2, "Error: circular dependency in files", nullptr, false},
      {5, "a.adb", 12, nullptr, 5, 3, "Order Error: file a.adb, line 12", nullptr, false},
      {5, "a.adb", 0, nullptr, 5, 3, "Order Error: file a.adb", nullptr, false},
      {5, nullptr, 0, "no body", 5, 3, "Order Error: no body", nullptr, false},
      {5, nullptr, 0, nullptr, 5, 4, "Order Error", nullptr, false},
      {6, nullptr, 0, nullptr, 1, 1, "Error: unable to find package standard", nullptr, true},
      {7, "a.adb", 1, nullptr, 4, 4, "Analyze for order: a.adb", nullptr, false},
      {8, "s.ads", 1, nullptr, 4, 4, "Analyze for order (standard): s.ads", nullptr, false},
      {10, nullptr, 0, nullptr, 2, 4, "Order parse complete", nullptr, false},
      {11, "a.adb", 0, nullptr, 4, 3, "Analyze: a.adb", nullptr, false},
      {13, "s.ads", 0, nullptr, 4, 4, "Analyze (standard): s.ads", nullptr, false},
      {15, nullptr, 0, "bad order", 5, 2, "Error: bad order", nullptr, false},
      {16, nullptr, 0, "odd", 2, 3, "Error: odd", nullptr, false},
      {17, "a.adb", 5, "p.q", 4, 2, "Error: unable to find library unit 'p.q'", nullptr, false},
      {18, nullptr, 0, nullptr, 0, 0, nullptr, nullptr, false},
      {3, nullptr, 0, nullptr, 2, 4, nullptr, nullptr, false},
      {19, nullptr, 0, nullptr, 2, 4, nullptr, nullptr, false},
  };
  for (const Expected& e : table) check(runAdaAnalyzerCallback, e);
}

// A text with no arguments is sent as it stands, percent signs and all; with arguments it is a
// format. The log escapes markup and prefixes each line with the run's percent, here 0.
TEST_F(RunMessages, TextsOfStepsAreNeverFormatsAndReachTheLogEscaped) {
  TempDir dir;
  runState().log = std::make_unique<Html>(dir.file("genlog.html"));
  runMsg(3, "100% done %s %d %n <b>&");
  runMsg(4, nullptr);  // a bare tick: to the host, not to the log
  runMsg(2, "Generating %s", "A & B");
  // The log is released before its file is read.
  runState().log.reset();
  ASSERT_EQ(received().size(), 3u);
  EXPECT_EQ(received()[0].text, "100% done %s %d %n <b>&");
  EXPECT_FALSE(received()[1].hasText);
  EXPECT_EQ(received()[2].text, "Generating A & B");
  EXPECT_EQ(readFile(dir.file("genlog.html")),
            "(0%) 100% done %s %d %n &lt;b&gt;&amp;\n(0%) Generating A &amp; B\n");
}

// Without a host the error reaches no one, yet runFailed is still set.
TEST_F(RunMessages, NoHostNoMessagesButAnErrorStillFailsTheRun) {
  runReset(nullptr);
  runMsgError(1, "Error: x");
  EXPECT_TRUE(runFailed());
  EXPECT_TRUE(received().empty());
}

// With 4 steps each step is worth 25%. Step one at 60% gives 60 / 4 = 15, and its end gives 25.
// Step two at 50% gives 25 + 12.5, truncated to 37, and 500% is capped at the step's whole 25,
// giving 50.
TEST_F(RunMessages, PercentOfTheWholeRun) {
  runState().totalSteps = 4;
  EXPECT_EQ(runPercent(), 0);
  runStepBegin();
  runStepPercent(60);
  runStepPercent(30);  // never lowered
  EXPECT_EQ(runPercent(), 15);
  runStepEnd();
  EXPECT_EQ(runPercent(), 25);
  runStepBegin();
  runStepPercent(50);
  EXPECT_EQ(runPercent(), 37);
  runStepPercent(500);
  EXPECT_EQ(runPercent(), 50);
  // The analyzers' fractions raise the step too; their end marks (-1) do not.
  runStepBegin();
  // Code 13 sends nothing, but its fraction 0.5 raises step three to 50 + 12.5 = 62.
  runCAnalyzerCallback(13, "a.c", 1, 0.5f, nullptr);
  // The bare tick of code 15 carries the current percent, which the last check reads.
  runCAnalyzerCallback(15, nullptr, 0, -1.0f, nullptr);
  EXPECT_EQ(runPercent(), 62);
  EXPECT_EQ(received().back().percent, 62);
}

// runStepCallback returns 1 to tell the step to stop once the run is canceled, whether the cancel
// came during the call or before it.
TEST_F(RunMessages, CancelIsSaidOnceAndStepsAreToldToStop) {
  // The host cancels from inside its callback; the message it is reading
  // keeps its text.
  onMessage() = [](const RunMessage& m) {
    // Only the "file 1" message triggers the cancel.
    if (!m.text || std::string(m.text) != "file 1") return;
    runCancel();
    // The cancel sent another message inside this hook; the one being read must be untouched.
    EXPECT_STREQ(m.text, "file 1");
  };
  EXPECT_EQ(runStepCallback("file 1", 0.1f), 1);
  onMessage() = nullptr;
  // Repeated cancels add no second message.
  runCancel();
  runCancel();
  EXPECT_EQ(runStepCallback("file 2", 0.2f), 1);
  int cancels = 0;
  for (const Message& m : received()) cancels += m.text == "Report generation canceled by user";
  EXPECT_EQ(cancels, 1);
  // Index 0 is "file 1", so index 1 is the cancel message itself.
  EXPECT_EQ(received()[1].level, 1);
  EXPECT_EQ(received()[1].kind, RUN_MSG_PROGRESS);
}

// Statuses 0, 5 and 6 neither fail the run nor send anything, 33 fails the run silently, and a
// status with no text of its own, such as 2, gets the generic "kdb error #N" message.
TEST_F(RunMessages, DatabaseStatuses) {
  struct {
    int status;
    const char* message;
    bool fails;
  } cases[] = {{0, nullptr, false},
               {5, nullptr, false},
               {6, nullptr, false},
               {4, "Error: database is corrupt", true},
               {9, "Error: unable to modify database", true},
               {11, "Error: unable to write database", true},
               {33, nullptr, true},
               {2, "Error: kdb error #2", true}};
  for (const auto& c : cases) {
    received().clear();
    runReset(capture);
    runDbStatusError(c.status);
    EXPECT_EQ(runFailed(), c.fails) << c.status;
    if (c.message) {
      ASSERT_EQ(received().size(), 1u);
      EXPECT_EQ(received()[0].text, c.message);
      EXPECT_EQ(received()[0].kind, RUN_MSG_ERROR);
    } else {
      EXPECT_TRUE(received().empty()) << c.status;
    }
  }
}

}  // namespace
