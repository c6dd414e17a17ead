/*
 * Tests the host-message layer. kencSetCallback stores a callback and a run mode, each kencMsg
 * wrapper packs its arguments into code, file, line, fraction and text slots and calls it, and
 * kencClearCallback makes them silent again. Further tests cover the undefined-macro switch, the
 * matching of ignored missing includes, which module kencCancelled cancels in each run mode, and
 * how host answers to a missing include are stored through FakeProject.
 */
#include "cfront/kenc_host.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "cfront/fake_project.h"
#include "cfront/host_recorder.h"
#include "cfront/preprocessor/incl.h"
#include "cfront/recording_modules.h"

namespace {

// Records which module's cancel hook is reached, so CancelByRunMode can check that one receiver is
// picked per run mode.
struct CancelModules : RecordingModules {
  void PpCancel() override { calls.push_back("pp"); }
  void ReportCancel() override { calls.push_back("report"); }
  void RepcCancel() override { calls.push_back("repc"); }
  void MetricsCsvCancel() override { calls.push_back("csv"); }
};

// Answers 7 to any message, to show that a wrapper returns the host's answer.
int answerNonzero(int, const char*, int, float, const char*) { return 7; }

// Slots a wrapper does not fill arrive as "-" for strings and 0 for numbers; the language wrapper
// turns 1 and 2 into the texts C and C++ and any other value into unknown.
TEST(KencHost, EachWrapperSendsItsCodeAndSlots) {
  HostRecorder host;
  struct Case {
    std::function<void()> send;
    HostMsg expected;
  } cases[] = {
      {[] { kencMsgBadIncludePath("/l.txt"); }, {0, "-", 0, 0, "/l.txt"}},
      {[] { kencMsgMacroFileUnreadable("m.txt"); }, {1, "-", 0, 0, "m.txt"}},
      {[] { kencMsgClassesProgress("C", 0.5f); }, {2, "C", 0, 0.5f, "-"}},
      {[] { kencMsgFileBegin("a.c"); }, {4, "a.c", 0, 0, "-"}},
      {[] { kencMsgFileEnd(); }, {5, "-", 0, 0, "-"}},
      {[] { kencMsgFileLanguage("x.h", 1); }, {6, "x.h", 0, 0, "C"}},
      {[] { kencMsgFileLanguage("x.h", 2); }, {6, "x.h", 0, 0, "C++"}},
      {[] { kencMsgFileLanguage("x.h", 0); }, {6, "x.h", 0, 0, "unknown"}},
      {[] { kencMsgIncludeBegin("/i.h"); }, {7, "/i.h", 0, 0, "-"}},
      {[] { kencMsgIncludeEnd(); }, {8, "-", 0, 0, "-"}},
      {[] { kencMsgIncludeInProject("/p/i.h"); }, {9, "-", 0, 0, "/p/i.h"}},
      {[] { kencMsgExportProgress(12, 0.25f); }, {10, "-", 12, 0.25f, "-"}},
      {[] { kencMsgMissingInclude("a.c", 3, "m.h"); }, {11, "a.c", 3, 0, "m.h"}},
      {[] { kencMsgParseLine("a.c", 40, 0.5f); }, {13, "a.c", 40, 0.5f, "-"}},
      {[] { kencMsgInclude("i.h", 20, 0.5f); }, {14, "i.h", 20, 0.5f, "-"}},
      {[] { kencMsgAnalyze(nullptr, 0, -1.0f); }, {15, "-", 0, -1.0f, "-"}},
      {[] { kencMsgReportProgress("Title", 100, 0.1f); }, {16, "Title", 100, 0.1f, "-"}},
      {[] { kencMsgReportItem("ns::f", 100, 0.2f); }, {17, "ns::f", 100, 0.2f, "-"}},
      {[] { kencMsgReportFileError("/out"); }, {18, "/out", 0, 0, "-"}},
      {[] { kencMsgOpenFailed("b.c"); }, {19, "b.c", 0, 0, "-"}},
  };
  // Without a callback every wrapper is silent.
  for (const Case& c : cases) c.send();
  // No callback is set yet, so none of the sends reaches the recorder.
  EXPECT_TRUE(host.msgs.empty());
  kencSetCallback(HostRecorder::callback, KENC_RUN_ANALYZE);
  for (const Case& c : cases) {
    host.msgs.clear();
    c.send();
    ASSERT_EQ(host.msgs.size(), 1u) << c.expected.code;
    const HostMsg& m = host.msgs[0];
    EXPECT_EQ(m.code, c.expected.code);
    EXPECT_EQ(m.file, c.expected.file) << m.code;
    EXPECT_EQ(m.line, c.expected.line) << m.code;
    EXPECT_FLOAT_EQ(m.fraction, c.expected.fraction) << m.code;
    EXPECT_EQ(m.text, c.expected.text) << m.code;
  }
  // After clearing, a send adds nothing: the size stays at the one message left by the last case.
  kencClearCallback();
  kencMsgFileBegin("a.c");
  EXPECT_EQ(host.msgs.size(), 1u);
}

TEST(KencHost, ResultOfTheCallbackIsPassedOnButChangesNothing) {
  kencSetCallback(answerNonzero, KENC_RUN_REPORT);
  // The wrapper returns whatever the callback answers, the stored run mode stays as set, and with
  // no callback the answer is 0.
  EXPECT_EQ(kencMsgReportFileError("/out"), 7);
  EXPECT_EQ(kencRunMode(), KENC_RUN_REPORT);
  kencClearCallback();
  EXPECT_EQ(kencMsgReportFileError("/out"), 0);
}

TEST(KencHost, UndefinedMacroOnlyWhileWarningIsOn) {
  HostRecorder host;
  kencSetCallback(HostRecorder::callback, KENC_RUN_ANALYZE);
  // Code 20 goes out only while the warning is on; the test switches it off again so the setting
  // does not carry into other tests.
  kenc_setWarnUndefinedMacro(0);
  kencMsgUndefinedMacro("a.c", 4, "M");
  EXPECT_TRUE(host.msgs.empty());
  kenc_setWarnUndefinedMacro(1);
  kencMsgUndefinedMacro("a.c", 4, "M");
  ASSERT_EQ(host.codes(), std::vector<int>{20});
  EXPECT_EQ(host.msgs[0].text, "M");
  kenc_setWarnUndefinedMacro(0);
}

TEST(KencHost, IgnoredMissingIncludes) {
  struct Case {
    std::vector<const char*> entries;
    const char* name;
    int ignored;
  } cases[] = {
      {{"std*.h"}, "STDIO.H", 1},
      {{"stdio.h"}, "Stdio.h", 1},
      {{"stdio.h"}, "stdio.hpp", 0},
      {{"a?c.h"}, "abc.h", 0},  // no '*': exact names only
      {{"a?c.h", "z*"}, "abc.h", 1},
      {{"a?c.h", "z*"}, "a?c.h", 1},
      {{"x.h", "z*"}, "X.H", 1},  // plain entries still match as patterns
      {{"x.h", "x.h"}, "x.h", 1},
      {{}, "x.h", 0},
  };
  // Each case starts from a new list so entries from earlier cases do not count. From the cases:
  // with only a?c.h listed, abc.h is not ignored, but once a '*' entry is present every entry is
  // matched as a pattern without case; a repeated entry changes nothing and an empty list ignores
  // nothing.
  for (const Case& c : cases) {
    kenc_ignoredNew();
    for (const char* e : c.entries) kenc_ignoredAdd(e);
    EXPECT_EQ(kencIsIgnoredMissingInclude(c.name), c.ignored) << c.name;
  }
  // After the list is destroyed no name counts as ignored.
  kenc_ignoredDestroy();
  EXPECT_EQ(kencIsIgnoredMissingInclude("x.h"), 0);
}

// kencCancelled answers the current run mode and cancels the module working in it: classes reaches
// repc, export csv, analyze pp, report report. Before any callback is set it answers 0 and calls
// nothing.
TEST(KencHost, CancelByRunMode) {
  CancelModules modules;
  EXPECT_EQ(kencCancelled(), 0);
  EXPECT_TRUE(modules.calls.empty());
  const std::pair<int, const char*> modes[] = {{KENC_RUN_CLASSES, "repc"},
                                               {KENC_RUN_EXPORT, "csv"},
                                               {KENC_RUN_ANALYZE, "pp"},
                                               {KENC_RUN_REPORT, "report"}};
  for (const auto& [mode, receiver] : modes) {
    modules.calls.clear();
    kencSetCallback(answerNonzero, mode);
    EXPECT_EQ(kencCancelled(), mode);
    EXPECT_EQ(modules.calls, std::vector<std::string>{receiver});
  }
  kencClearCallback();
}

TEST(KencHost, HostAnswersToAMissingInclude) {
  // FakeProject logs each stored answer, followed in each case by a save.
  FakeProject project;
  HostRecorder host;
  kencSetCallback(HostRecorder::callback, KENC_RUN_ANALYZE);
  inclReset();
  kenc_ignoredNew();
  // Answering code 11 by ignoring x.h means the second report, for X.h, already goes out as code
  // 12.
  host.react = [](const HostMsg& m) {
    if (m.code == 11) kencIncludeIgnoreFile("x.h");
  };
  kencMsgMissingInclude("a.c", 1, "x.h");
  kencMsgMissingInclude("a.c", 2, "X.h");
  EXPECT_EQ(host.codes(), (std::vector<int>{11, 12}));
  // Empty and null names are dropped: the log holds only the one ignore entry.
  kencIncludeIgnoreFile("");
  kencIncludeIgnoreFile(nullptr);
  kencNoWarnMissingInclude();
  kencIncludeFound("/p/found.h");
  kencIncludePathAdd("/p/inc");
  EXPECT_EQ(project.log, (std::vector<std::string>{"ignore x.h", "save", "warn 0", "save",
                                                   "add /p/found.h", "save", "include /p/inc",
                                                   "save"}));
  kenc_ignoredDestroy();
  inclFinish();
}

}  // namespace
