// The report entry: project settings into the report module, then a run.
#include "cfront/reports/kenc_report.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "cfront/reports/report.h"
#include "cfront/report_db.h"
#include "cfront/reports/report_internal.h"
#include "lang/proj/lang_c_proj.h"

namespace {

// Each test starts from a database built from one C source, in which main reads a global. The base
// set-up runs before analyse so that the analysis has the base fixture's state to work in.
class KencReport : public ReportDb {
 protected:
  void SetUp() override {
    ReportDb::SetUp();
    analyse({{"m.c", "int counter;\nint main(void) { return counter; }\n", 1, 0}});
  }
};

// kenc_reportSettings copies the project settings into the report module. Options 1 and 2 keep
// their value and every other option (7, -1, 0) becomes mode 0. The directory passes through
// unchanged and the split stays at 250 whatever the option.
TEST_F(KencReport, HtmlModeAndCommentStyleMapping) {
  struct Case {
    int option;
    int mode;
  };
  const std::string html = dir / "html";
  cProjSetHtmlDir(html.c_str());
  for (const Case c : {Case{7, 0}, Case{-1, 0}, Case{0, 0}, Case{1, 1}, Case{2, 2}}) {
    cProjSetHtmlOption(c.option);
    kenc_reportSettings();
    EXPECT_EQ(report_HtmlMode(), c.mode) << c.option;
    EXPECT_EQ(std::string(report_HtmlDirectory()), html);
    EXPECT_EQ(report_HtmlSplit(), 250);
  }
  struct Style {
    int association;
    int style;
  };
  // Associations 1 and 2 come out swapped (1 gives style 2, 2 gives style 1), while 0 stays 0.
  for (const Style s : {Style{0, 0}, Style{1, 2}, Style{2, 1}}) {
    cProjSetCommentStyle(s.association);
    kenc_reportSettings();
    EXPECT_EQ(reportCommentStyle(), s.style) << s.association;
  }
  // report_Reset clears the earlier cases first, so the final check sees only the effect of
  // turning html off with the defaults.
  report_Reset();
  cProjSetHtml(0);
  kenc_reportSettings();
  EXPECT_EQ(reportHtmlOn(), 0) << "Html off leaves the directory unused";
  EXPECT_EQ(reportTextOn(), 0) << "Report is off by default";
}

// The separate-file prefix "dir/sep/proj" is split after its last '/', giving directory "dir/sep/"
// and prefix "proj". A report turned off by name writes no file, so there is no .uob file, while
// the enabled dictionary file is written.
TEST_F(KencReport, SeparateFilesFromThePrefixAndTheTableOfReports) {
  cProjSetHtml(0);
  cProjSetReport(1);
  cProjSetSep(1);
  cProjSetText(0);
  cProjSetSepPrefix((dir / "sep/proj").c_str());
  cProjSetReportEnabled("Annotated Source", 0);
  cProjSetReportEnabled("Unused Objects", 0);
  kenc_reportSettings();
  EXPECT_EQ(std::string(report_SeparateDirectory()), dir / "sep/");
  EXPECT_STREQ(report_SeparatePrefix(), "proj");
  EXPECT_EQ(report_Enabled(REPORT_ANNOTATED_SOURCE), 0);
  EXPECT_EQ(report_Enabled(REPORT_UNUSED_OBJECTS), 0);
  EXPECT_EQ(report_Enabled(REPORT_UNUSED_TYPES), 1);

  HostRecorder host;
  // kencReport runs with the recorded host callback, answers 0 and leaves the run mode at
  // KENC_RUN_NONE afterwards.
  EXPECT_EQ(kencReport(HostRecorder::callback), 0);
  EXPECT_EQ(kencRunMode(), KENC_RUN_NONE);
  EXPECT_TRUE(std::filesystem::exists(dir / "sep/proj.dic"));
  EXPECT_FALSE(std::filesystem::exists(dir / "sep/proj.uob"));
  EXPECT_EQ(host.msgs.back().code, 16);
}

TEST_F(KencReport, NoOutputRunsAndAnswersOk) {
  cProjSetHtml(0);
  HostRecorder host;
  EXPECT_EQ(kencReport(HostRecorder::callback), 0);
  // With no output switched on, the run adds nothing to the directory, which still holds exactly
  // two entries.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path), {}), 2)
      << "only the source and the database";
}

}  // namespace
