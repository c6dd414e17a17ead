// The Ada metrics reports and the metrics export on the fixture: the
// complexity, project, program unit and file reports in text and HTML with
// their column heads and split pages; the comma-separated export with its
// options, quoting, value forms, progress and failure; and a run with every
// report to both outputs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cfront/html_crawl.h"
#include "publish/adareport/ada_report_db.h"
#include "util/text/csv.h"

namespace ada_report_test {
namespace {

using namespace adarep;

// Fixture that installs the four metrics reports on the database fixture and enables them by
// title. run() writes the separate text files under dir/out, and the HTML site too when asked;
// text() reads one of those files back.
class AdaMetricsReports : public AdaReportDb {
 protected:
  void SetUp() override {
    AdaReportDb::SetUp();
    // The reports are installed before they are enabled by title on the next line.
    installMetricsReports();
    for (const char* title : {"Program Unit Complexity", "Project Metrics", "Program Unit Metrics", "File Metrics"})
      ada_reportEnable(title);
    // With detailed cross-reference off, each complexity row names the unit alone;
    // DetailedCrossReferenceAddsTheKind turns it on and expects "Prog Procedure".
    ada_reportSetXrefDetailed(0);
    ada_reportSetProfiles(kProfilesNever);
  }
  void run(bool html, int splitMode = 0, int splitCount = 250) {
    ada_reportSetDate(0);
    // The prefix "r" holds no "%s", so each report file becomes out/r.<extension>, the form text()
    // reads.
    ada_reportSetSeparate((dir / "out").c_str(), "r");
    // splitMode and splitCount go straight to the site; SplitTablePagesCarryTheirColumnHeads
    // passes mode 2 with a count of 1 to get one table row per page.
    if (html) ada_reportSetHtml(site.c_str(), splitMode, splitCount);
    // ASSERT_EQ in a void helper leaves only run() on failure; the calling test carries on, and
    // its reads of the missing files then fail.
    ASSERT_EQ(adaReport_Run(), 0);
  }
  // Extensions used by the tests: cmx is complexity, pmx is program unit metrics, fmx is file
  // metrics and jme is project metrics.
  std::string text(const std::string& extension) { return read(dir / ("out/r." + extension)); }
};

TEST(AdaMetricValues, AreTruncatedOrWrittenWithTwoDecimals) {
  // reportCount truncates toward zero and clamps below at 0: 3.9 gives 3 and -2.0 gives 0.
  EXPECT_EQ(reportCount(3.9), 3u);
  EXPECT_EQ(reportCount(-2.0), 0u);
  // Form 1 truncates and leads with the separator comma, so 7.9 gives ",7".
  EXPECT_EQ(csvMetricValue(1, 7.9), ",7");
  // Form 2 keeps two decimals, so 0.5 gives ",0.50".
  EXPECT_EQ(csvMetricValue(2, 0.5), ",0.50");
  // Form 3 writes nothing, not even the comma.
  EXPECT_EQ(csvMetricValue(3, 1.0), "");
}

TEST_F(AdaMetricsReports, TextBlocks) {
  run(false);
  const std::string complexity = text("cmx");
  // The unit's name stands on its own line, and its figures follow on the next line after 24 blank
  // columns. Prog's first figure, 3, is the Cyclomatic value that the HTML cell and the CSV row
  // also show.
  EXPECT_NE(complexity.find("Nesting Paths\nProg\n" + std::string(24, ' ') +
                            "    3          2        0         1         1       4\n"),
            std::string::npos)
      << complexity;
  // Units with a Cyclomatic of 0 are left out.
  EXPECT_EQ(complexity.find("Main"), std::string::npos);

  const std::string units = text("pmx");
  // The ratio here is 3 comment lines over 6 code lines, 0.50, written with two decimals.
  EXPECT_NE(units.find("\nProg (Procedure)\n"
                       "   Lines:                        8\n"
                       "   Comment Lines:                3\n"
                       "   Blank Lines:                  0\n"
                       "   Code Lines:                   6\n"
                       "   Execution Code Lines:         0\n"
                       "   Declaration Code Lines:       0\n"
                       "   Execution Statements:         2\n"
                       "   Declaration Statements:       5\n"
                       "   Ratio Comment/Code:        0.50\n"),
            std::string::npos)
      << units;
  // Packages are listed; procedures without a body are not.
  EXPECT_NE(units.find("\nPkg (Package)\n"), std::string::npos);
  EXPECT_EQ(units.find("\nMain ("), std::string::npos);

  // a.adb counts 9 lines with no comments, the same 9 that the file row in the HTML and the CSV
  // show.
  EXPECT_NE(text("fmx").find("\na.adb\n   Lines:                   9\n   Comment Lines:           0\n"),
            std::string::npos);
  EXPECT_NE(text("jme").find("Files:                        "), std::string::npos);
  // The project ratio prints as 0.00 with two decimals.
  EXPECT_NE(text("jme").find("\nRatio Comment/Code:           0.00\n"), std::string::npos) << text("jme");
}

TEST_F(AdaMetricsReports, DetailedCrossReferenceAddsTheKind) {
  ada_reportSetXrefDetailed(1);
  run(false);
  EXPECT_NE(text("cmx").find("\nProg Procedure\n"), std::string::npos);
}

TEST_F(AdaMetricsReports, HtmlTablesLinkTheGlossary) {
  run(true);
  const std::string complexity = page("progunitcomp_metrics.html");
  EXPECT_EQ(complexity.rfind("<html><head><title>Program Unit Complexity</title></head>", 0), 0u);
  // The header row starts with an empty cell above the name column, and each column head links to
  // its glossary anchor.
  EXPECT_NE(complexity.find("<hr><pre>\n</pre><p><table BORDER CELLPADDING=4><tr><td></td>"
                            "<td><a href=\"glossary.html#Cyclomatic\">Cyclomatic</a></td>"),
            std::string::npos);
  // The HTML row carries the same six complexity figures as the text block, in the same order.
  EXPECT_NE(complexity.find("<tr ALIGN=right><td ALIGN=left>Prog</td><td>3</td><td>2</td><td>0</td><td>1</td>"
                            "<td>1</td><td>4</td></tr>\n"),
            std::string::npos)
      << complexity;
  EXPECT_NE(complexity.find("</table></body></html>"), std::string::npos);
  EXPECT_NE(page("progunit_metrics.html")
                .find("<td ALIGN=left>Prog</td><td>8</td><td>3</td><td>0</td><td>6</td><td>0</td><td>0</td>"
                      "<td>2</td><td>5</td><td>0.50</td></tr>"),
            std::string::npos);
  KdbEntity* a = fileNamed("a.adb");
  ASSERT_TRUE(a);
  // The file name links to the file's annotated source page, named by its entity id text plus
  // ".html".
  EXPECT_NE(page("file_metrics.html")
                .find("<td ALIGN=left><a href=\"" + ada_reportEntityIdText(a) + ".html\"><b>a.adb</b></a></td><td>9</td>"),
            std::string::npos);
  // The project block is a page of its own, always linked.
  EXPECT_NE(page("projmetrics.html").find("<tr><td><b>Ratio Comment/Code</b>:</td><td align=right>0.00</td></tr>"
                                          "</table><p>"),
            std::string::npos);
  EXPECT_NE(page("table_of_contents.html").find("href=\"projmetrics.html\">Project Metrics Report</a>"),
            std::string::npos);
  // The crawl returns no entries only when every link on the site resolves.
  EXPECT_EQ(htmlCrawl(site), std::vector<std::string>{});
}

TEST_F(AdaMetricsReports, SplitTablePagesCarryTheirColumnHeads) {
  // With a count of 1, the four files land on pages file_metrics_0 to file_metrics_3.
  run(true, 2, 1);
  // One file per page: each page starts its table and closes it.
  for (int n = 0; n < 4; ++n) {
    const std::string text = page("file_metrics_" + std::to_string(n) + ".html");
    EXPECT_NE(text.find("<pre>\n</pre><p><table BORDER CELLPADDING=4><tr><td></td>"), std::string::npos) << n;
    EXPECT_NE(text.find("</table><p><hr>\n"), std::string::npos) << n;
  }
  // The project block is not split: it keeps the single page projmetrics.html.
  EXPECT_FALSE(exists("projmetrics_0.html"));
  EXPECT_TRUE(exists("projmetrics.html"));
  EXPECT_EQ(htmlCrawl(site), std::vector<std::string>{});
}

// ---- the export ----

std::vector<std::pair<int, float>> g_progress;
// Records each progress call so tests can check its order; the list is cleared in SetUp.
int recordProgress(int rows, float fraction) {
  g_progress.emplace_back(rows, fraction);
  return 0;
}

class AdaMetricsCsv : public AdaReportDb {
 protected:
  void SetUp() override {
    AdaReportDb::SetUp();
    g_progress.clear();
    // The callback is reset in TearDown, so later tests do not record into the global list.
    adaMetricsCsvSetProgress(recordProgress);
    adaMetricsCsvSetFullFilenames(0);
    adaMetricsCsvSetTitles(1);
    adaMetricsCsvSetFuncFilenames(1);
    adaMetricsCsvSetFuncLines(1);
    // "NotAMetric" is not a metric, so the header keeps only three of these four names.
    const char* metrics[] = {"CountLine", "NotAMetric", "Cyclomatic", "RatioCommentToCode"};
    adaProjSetExportMetrics(metrics, 4);
  }
  void TearDown() override {
    adaMetricsCsvSetProgress(nullptr);
    AdaReportDb::TearDown();
  }
};

TEST_F(AdaMetricsCsv, WritesTheSelectedMetricsWithQuotedNames) {
  const std::string path = dir / "m.csv";
  ASSERT_EQ(adaMetricsCsvExport(path.c_str()), 0);
  const std::string csv = read(path);
  // The titles option and the two per-unit options produce the Kind, Name, File and Line columns
  // ahead of the metrics.
  EXPECT_EQ(csv.rfind("Kind,Name,File,Line,CountLine,Cyclomatic,RatioCommentToCode\n", 0), 0u) << csv;
  // A file row leaves File and Line empty. The name Pkg."<" holds quotes, so the field is quoted
  // with each inner quote doubled.
  for (const char* row : {"\nProcedure,Prog,u.ads,2,8,3,0.50\n", "\nFile,a.adb,,,9,0,0.00\n",
                          "\nPackage,Pkg,a.adb,1,0,0,0.00\n", "\nFunction,\"Pkg.\"\"<\"\"\",a.adb,7,0,0,0.00\n"})
    EXPECT_NE(csv.find(row), std::string::npos) << row << csv;
  // Procedures without a body and the library Standard are left out.
  EXPECT_EQ(csv.find(",Main,"), std::string::npos);
  EXPECT_EQ(csv.find("standard.ads"), std::string::npos);
  // Progress begins at (0, 0.0), reaches a fraction of 1.0 on its next-to-last call and ends with
  // a fraction of -1.0.
  ASSERT_GE(g_progress.size(), 3u);
  EXPECT_EQ(g_progress.front(), (std::pair<int, float>{0, 0.0f}));
  EXPECT_EQ(g_progress.back(), (std::pair<int, float>{0, -1.0f}));
  EXPECT_EQ(g_progress[g_progress.size() - 2].second, 1.0f);
}

TEST_F(AdaMetricsCsv, OptionsShapeTheColumns) {
  adaMetricsCsvSetTitles(0);
  adaMetricsCsvSetFuncFilenames(0);
  adaMetricsCsvSetFuncLines(0);
  adaMetricsCsvSetFullFilenames(1);
  // A null list with a count of 0 selects no metrics, so each row ends after its name.
  adaProjSetExportMetrics(nullptr, 0);
  const std::string path = dir / "m.csv";
  ASSERT_EQ(adaMetricsCsvExport(path.c_str()), 0);
  const std::string csv = read(path);
  EXPECT_EQ(csv.find("Kind,"), std::string::npos);
  EXPECT_NE(csv.find("Procedure,Prog\n"), std::string::npos) << csv;
  // Full file names give the file's path under dir/src instead of its short name.
  EXPECT_NE(csv.find("File," + (dir / "src/a.adb") + "\n"), std::string::npos) << csv;
}

TEST_F(AdaMetricsCsv, AFileThatCannotBeOpenedWritesNothing) {
  const std::string path = dir / "missing/m.csv";
  // The open fails first, so the export returns 30 before any progress call.
  EXPECT_EQ(adaMetricsCsvExport(path.c_str()), 30);
  EXPECT_TRUE(g_progress.empty());
}

// ---- all reports to both outputs ----

TEST_F(AdaMetricsReports, EveryReportGoesToTheTextFileAndTheSite) {
  installUnusedReports();
  // Every report row is enabled by its title, including the unused-entity reports installed above.
  for (int row = 0; row < kReportRows; ++row) ada_reportEnable(reportTitle(row));
  ada_reportAddMain("Prog");
  ada_reportSetUnusedSubtrees(1);
  // All reports go to one text file while the site is written alongside it.
  ada_reportSetText((dir / "all.txt").c_str());
  ada_reportSetHtml(site.c_str(), 0, 250);
  ASSERT_EQ(adaReport_Run(), 0);
  const std::string all = read(dir / "all.txt");
  const struct {
    const char* heading;
    const char* page;
  } reports[] = {{"Program Unit Complexity Report", "progunitcomp_metrics"},
                 {"Project Metrics Summary Report", "projmetrics"},
                 {"Program Unit Metrics", "progunit_metrics"},
                 {"File Metrics", "file_metrics"},
                 {"Unused Objects Report", "unusedobj"},
                 {"Unused Types Report", "unusedtype"},
                 {"Unused Program Units Report", "unusedprogunit"},
                 {"Withs Not Needed", "withsnotneeded"},
                 {"Uses Not Needed", "usesnotneeded"}};
  for (const auto& r : reports) {
    // Each heading is followed by a line that starts with its "=" underline.
    EXPECT_NE(all.find(std::string(r.heading) + "\n="), std::string::npos) << r.heading;
    EXPECT_TRUE(exists(std::string(r.page) + ".html")) << r.page;
  }
  size_t pages = 0;
  EXPECT_EQ(htmlCrawl(site, &pages), std::vector<std::string>{});
  // The crawl counts the pages it reaches; the full run gives at least 14.
  EXPECT_GE(pages, 14u);
}

}  // namespace
}  // namespace ada_report_test
