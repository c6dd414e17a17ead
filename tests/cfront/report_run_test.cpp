// Whole report runs over a real database: outputs, statuses, cancel and
// progress messages.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <filesystem>
#include <string>
#include <vector>

#include "cfront/host_recorder.h"
#include "cfront/reports/report.h"
#include "cfront/report_db.h"
#include "cfront/reports/report_internal.h"
#include "cfront/reports/reporttext.h"

namespace {

const char* const kProgram =
    "#define TWICE(x) ((x) * 2)\n"                               // 1
    "class Base { public: virtual void run() {} };\n"            // 2
    "class Derived : public Base { public: void run() {} };\n"   // 3
    "void idle() {}\n"                                           // 4
    "void go(Base* b) { b->run(); }\n"                           // 5
    "int main() { Derived d; go(&d); return TWICE(2); }\n";      // 6

// Selects every report by title except the one at index 0.
void enableAllButSource() {
  std::vector<const char*> titles;
  for (int i = 1; i < REPORT_COUNT; i++) titles.push_back(reportTitle(i));
  reportSelect(static_cast<int>(titles.size()), titles.data());
}

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

class ReportRun : public ReportDb {
 protected:
  HostRecorder host;
  // The analysis pass clears its callback, so the recorder is installed after it.
  void SetUp() override {
    ReportDb::SetUp();
    analyse({{"prog.cpp", kProgram, 2, 0}});
    kencSetCallback(HostRecorder::callback, KENC_RUN_REPORT);
  }
};

TEST_F(ReportRun, OneTextFileWithEveryReportThenEverythingIsReset) {
  enableAllButSource();
  const std::string path = dir / "out/deep/all.txt";
  reportSetText(path.c_str());
  ASSERT_EQ(report_Run(), REPORT_OK);
  const std::string text = slurp(path);
  // Each selected report's title appears in the single text file, which is created together with
  // its missing directories.
  for (int i = 1; i < REPORT_COUNT; i++)
    EXPECT_TRUE(contains(text, reporttextTitle(i))) << reporttextTitle(i);
  // Under go, the call through b->run() lists both functions it can reach, each marked Virtual.
  EXPECT_TRUE(contains(text, "\ngo\n| Base::run  (Virtual)\n| Derived::run  (Virtual)\n")) << text;
  EXPECT_TRUE(contains(text, "    Virtual Call [prog.cpp, 5]")) << "the overridden function's caller";
  EXPECT_TRUE(contains(text, "\nidle\n")) << "listed without calls: empty invocations are on";
  EXPECT_TRUE(contains(text, "Classes:                      2\nFiles:                        1\n"
                             "Functions:                    5\nLines:                        6\n"))
      << "project metrics from the stored values";
  // The last message has code 16 with fraction -1, and the first names the first report.
  ASSERT_FALSE(host.msgs.empty());
  EXPECT_EQ(host.msgs.back().code, 16);
  EXPECT_EQ(host.msgs.back().fraction, -1.0f);
  EXPECT_EQ(host.msgs.front().file, "Data Dictionary") << "each report announces itself";

  // A run resets outputs, selection and entity lists, so a second run with no setup writes
  // nothing.
  EXPECT_EQ(reportTextOn(), 0);
  EXPECT_EQ(reportHtmlOn(), 0);
  for (int i = 0; i < REPORT_COUNT; i++) EXPECT_EQ(report_Enabled(i), 0);
  EXPECT_EQ(reportEntities(REPORT_DATA_DICTIONARY), nullptr);
  std::filesystem::remove(path);
  EXPECT_EQ(report_Run(), REPORT_OK) << "nothing enabled, no output";
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(ReportRun, OutputsThatCannotBeCreatedOrWritten) {
  const std::string plain = dir.write("plain", "x");
  struct Case {
    const char* what;
    std::function<void()> set;
    int status;
    std::string reported;  // the path of the code 18 message, or empty
  };
  // 1100 characters make the per-report file name too long for the run.
  const std::string longPrefix(1100, 'p');
  // Status 30 means an output cannot be created, and 32 means a name is too long or writing fails.
  // A write error on /dev/full is reported by the status alone, without a code 18 message.
  const std::vector<Case> cases = {
      {"text file is a directory", [&] { reportSetText(dir.path.c_str()); }, 30, dir.path},
      {"HTML directory below a file",
       [&] { reportSetHtml((plain + "/html").c_str(), 0, 100); }, 30, plain + "/html"},
      {"per-report name too long",
       [&] { reportSetSeparate(dir.path.c_str(), longPrefix.c_str()); }, 32,
       dir.path + "/" + longPrefix + ".dic"},
      {"write error", [&] { reportSetText("/dev/full"); }, 32, ""},
  };
  // Each case enables its reports again, because every run, failed or not, leaves all reports
  // disabled and both outputs off.
  for (const Case& c : cases) {
    host.msgs.clear();
    reportEnable("Data Dictionary");
    reportEnable("Unused Functions");
    c.set();
    EXPECT_EQ(report_Run(), c.status) << c.what;
    std::vector<std::string> errors;
    for (const HostMsg& m : host.msgs)
      if (m.code == 18) errors.push_back(m.file);
    EXPECT_EQ(errors, c.reported.empty() ? std::vector<std::string>{}
                                         : std::vector<std::string>{c.reported})
        << c.what;
    EXPECT_EQ(report_Enabled(REPORT_DATA_DICTIONARY), 0) << c.what;
    EXPECT_EQ(reportTextOn() + reportHtmlOn(), 0) << c.what;
  }
}

TEST_F(ReportRun, CancelFromTheCallbackStopsBeforeTheNextReport) {
  enableAllButSource();
  const std::string path = dir / "c.txt";
  reportSetText(path.c_str());
  // Cancelling on the Function Cross Reference announcement lets that report write its heading and
  // a rule of 79 '=' signs but no entity. No later report starts.
  host.react = [](const HostMsg& m) {
    if (m.code == 16 && m.file == "Function Cross Reference") kencCancelled();
  };
  EXPECT_EQ(report_Run(), REPORT_CANCELLED);
  const std::string text = slurp(path);
  EXPECT_TRUE(contains(text, "Object Cross Reference Report"));
  EXPECT_FALSE(contains(text, "Macro Cross Reference Report"));
  const std::string last = "Function Cross Reference Report\n" + std::string(79, '=') + "\n";
  EXPECT_EQ(text.substr(text.size() - last.size()), last) << "no entity after the cancel";
  // The closing code 16 message is still sent after a cancel.
  EXPECT_EQ(host.msgs.back().code, 16);
  EXPECT_EQ(host.msgs.back().fraction, -1.0f);
  EXPECT_EQ(reportTextOn(), 0);
}

TEST_F(ReportRun, PerReportFilesUnderTheirSuffix) {
  reportEnable("Unused Functions");
  reportEnable("Project Metrics");
  // Separate files take the prefix plus a suffix per report: .ufu for Unused Functions and .jme
  // for Project Metrics. Data Dictionary was not enabled, so there is no .dic file.
  reportSetSeparate((dir / "sep").c_str(), "prog");
  ASSERT_EQ(report_Run(), REPORT_OK);
  EXPECT_TRUE(contains(slurp(dir / "sep/prog.ufu"), "\nprog.cpp\n    idle"));
  EXPECT_TRUE(contains(slurp(dir / "sep/prog.jme"), "Functions:              "));
  EXPECT_FALSE(std::filesystem::exists(dir / "sep/prog.dic"));
}

class ReportRunEmpty : public ReportDb {};

TEST_F(ReportRunEmpty, AnnotatedSourceOfNoFileClosesWithAWholeStep) {
  // Analysing no sources leaves a database without files, so the annotated source report has no
  // file to step through.
  analyse({});
  HostRecorder host;
  kencSetCallback(HostRecorder::callback, KENC_RUN_REPORT);
  reportEnable("Annotated Source");
  reportSetHtml((dir / "html").c_str(), 0, 100);
  ASSERT_EQ(report_Run(), REPORT_OK);
  std::vector<HostMsg> items;
  // Code 17 messages carry the per-file progress. The single one here is the closing "-" with a
  // finite fraction of 0.5.
  for (const HostMsg& m : host.msgs)
    if (m.code == 17) items.push_back(m);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].file, "-");
  EXPECT_FALSE(std::isnan(items[0].fraction));
  EXPECT_FLOAT_EQ(items[0].fraction, 0.5f) << "the first of two steps, complete";
  EXPECT_TRUE(std::filesystem::is_directory(dir / "html"));
}


TEST_F(ReportRun, TextAndHtmlInOneRun) {
  std::vector<const char*> titles;
  // Every report, index 0 included, is written to both outputs in one run.
  for (int i = 0; i < REPORT_COUNT; i++) titles.push_back(reportTitle(i));
  reportSelect(static_cast<int>(titles.size()), titles.data());
  reportSetHtml((dir / "html").c_str(), 1, 100);
  reportSetText((dir / "both.txt").c_str());
  ASSERT_EQ(report_Run(), REPORT_OK);
  EXPECT_TRUE(contains(slurp(dir / "both.txt"), "Unused Types Report"));
  EXPECT_TRUE(std::filesystem::exists(dir / "html/index.html"));
  const std::string toc = slurp(dir / "html/table_of_contents.html");
  EXPECT_TRUE(contains(toc, "Function Cross Reference")) << toc;
  // Two code 17 messages: one for the source file, then the closing one.
  int items = 0;
  for (const HostMsg& m : host.msgs) items += m.code == 17;
  EXPECT_EQ(items, 2) << "the one source file, then the closing message";
}


class ReportRunInactive : public ReportDb {};

TEST_F(ReportRunInactive, HideInactiveDropsInactiveUsesOfAMacro) {
  analyse({{"i.c", "#define LIMIT 4\n#if 0\nint x = LIMIT;\n#endif\nint y;\n", 1, 0}});
  HostRecorder host;
  kencSetCallback(HostRecorder::callback, KENC_RUN_REPORT);
  std::string texts[2];
  // Runs the same reports with inactive uses shown and then hidden. The reports are enabled again
  // on each pass because a run clears the selection.
  for (int hide = 0; hide <= 1; hide++) {
    reportSetHideInactive(hide);
    reportEnable("Macro Cross Reference");
    reportEnable("Unused Objects");
    const std::string path = dir / ("m" + std::to_string(hide) + ".txt");
    reportSetText(path.c_str());
    ASSERT_EQ(report_Run(), REPORT_OK);
    texts[hide] = slurp(path);
  }
  // Puts back the default that SetUp sets.
  reportSetHideInactive(1);
  EXPECT_TRUE(contains(texts[0], "    Inactive [i.c, 3]")) << texts[0];
  EXPECT_FALSE(contains(texts[1], "Inactive")) << texts[1];
  EXPECT_TRUE(contains(texts[1], "    Define [i.c, 1]")) << texts[1];
  // Unused Objects lists y under its file with its line, 5.
  EXPECT_TRUE(contains(texts[1], "\ni.c\n    y      5\n")) << "padded to the longest unused name";
}

}  // namespace
