// The text side of the C reports, written into real files.
#include "cfront/reports/reporttext.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "cfront/host_recorder.h"
#include "cfront/reports/report.h"
#include "cfront/reports/report_pages.h"
#include "util/fil_tempdir.h"

namespace {

// A final newline adds no empty last element.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::stringstream in(text);
  std::string line;
  while (std::getline(in, line)) out.push_back(line);
  return out;
}

std::string centred(const std::string& title) {
  // The title is padded on the left by half of what remains of 80 columns: the 30-character
  // dictionary title gets 25 spaces.
  return std::string((80 - title.size()) / 2, ' ') + title;
}

class ReportText : public ::testing::Test {
 protected:
  TempDir dir;
  HostRecorder host;
  // The tests write through the one page writer that reporttextPages returns.
  ReportPages& pages = *reporttextPages();
  void SetUp() override { kencSetCallback(HostRecorder::callback, KENC_RUN_REPORT); }
  // Ending in TearDown closes the text output even when a test stops early.
  void TearDown() override { reporttextEnd(); }
};

TEST_F(ReportText, OneFilePagesWithDateLineAndFormFeeds) {
  const std::string path = dir / "all.txt";
  // One file for all reports; the last argument makes pages carry the date line.
  ASSERT_EQ(reporttextBegin(path.c_str(), nullptr, nullptr, 1), 0);
  int counted = 0;
  ASSERT_EQ(pages.begin(REPORT_DATA_DICTIONARY, &counted), 0);
  // Opening a report tells the caller how many header lines it wrote.
  EXPECT_EQ(counted, 4) << "date, page, title and separator";
  for (int i = 1; i <= 30; i++)
    EXPECT_EQ(pages.dictionaryEntry(nullptr, ("e" + std::to_string(i)).c_str(), "Function",
                                    nullptr, nullptr, nullptr),
              2);
  EXPECT_EQ(pages.end(REPORT_DATA_DICTIONARY, 0), 0);
  ASSERT_EQ(pages.begin(REPORT_UNUSED_TYPES, &counted), 0);
  EXPECT_EQ(pages.end(REPORT_UNUSED_TYPES, 0), 0);
  ASSERT_EQ(reporttextEnd(), 0);

  const std::vector<std::string> l = lines(slurp(path));
  ASSERT_GT(l.size(), 6u);
  EXPECT_EQ(l[0].rfind("Generated on: ", 0), 0u) << l[0];
  EXPECT_EQ(l[1], std::string(69, ' ') + "Page 1");
  EXPECT_EQ(l[2], centred("Data Dictionary Summary Report"));
  EXPECT_EQ(l[3], std::string(79, '='));
  EXPECT_EQ(l[4], "");
  EXPECT_EQ(l[5], "e1   (Function)");
  // Entries of two lines after a header counted as five used lines: the
  // 28th no longer fits on the 60-line page.
  size_t feed = 0;
  while (feed < l.size() && (l[feed].empty() || l[feed][0] != '\f')) feed++;
  ASSERT_LT(feed, l.size());
  // Page 1 holds the four header lines plus 27 entries of two lines each, 4 + 54 = 58 lines.
  EXPECT_EQ(feed, 58u) << "page 1 holds 58 lines";
  EXPECT_EQ(l[feed - 1], "e27   (Function)");
  // Page 2 starts with a form feed on its page line, then its title and separator, and has no date
  // line.
  EXPECT_EQ(l[feed], "\f" + std::string(69, ' ') + "Page 2");
  EXPECT_EQ(l[feed + 3], "");
  EXPECT_EQ(l[feed + 4], "e28   (Function)");
  // The next report starts a new page; the date is written only once.
  EXPECT_EQ(l[l.size() - 3], "\f" + std::string(69, ' ') + "Page 3");
  EXPECT_EQ(l[l.size() - 2], centred("Unused Types Report"));
  // Searching from offset 1 shows that the only date line is the one at the very start of the
  // file.
  EXPECT_EQ(slurp(path).find("Generated on:", 1), std::string::npos);
}

TEST_F(ReportText, PerReportFilesCarryTheirSuffixAndAreNeverPaged) {
  const std::string out = dir.mkdir("out");
  // A directory and a prefix give one file per report, named by the prefix and a suffix for that
  // report.
  ASSERT_EQ(reporttextBegin(nullptr, out.c_str(), "proj", 1), 0);
  int counted = 0;
  ASSERT_EQ(pages.begin(REPORT_OBJECT_XREF, &counted), 0);
  EXPECT_EQ(counted, 3) << "date, title and separator: no page line";
  for (int i = 0; i < 40; i++) {
    pages.xrefHead(REPORT_OBJECT_XREF, nullptr, "obj", "Global Object", "int");
    // Each head with one row adds four lines: a blank line, the name with its kind, the
    // declaration and the row.
    pages.xrefRow(REPORT_OBJECT_XREF, "Define", "a.c", "12", nullptr, "a.c", 4, nullptr);
  }
  EXPECT_EQ(pages.end(REPORT_OBJECT_XREF, 0), 0);
  ASSERT_EQ(pages.begin(REPORT_INVOCATION_TREE, &counted), 0);
  // A depth-0 line is two lines, a blank and the name; a deeper line is one line with a bar, and
  // the Virtual mark is shown after the name.
  EXPECT_EQ(pages.invocationLine(0, nullptr, "main", nullptr), 2);
  EXPECT_EQ(pages.invocationLine(1, nullptr, "f", "Virtual"), 1);
  EXPECT_EQ(pages.invocationLine(1, nullptr, "g", nullptr), 1);
  // Ending with 1 keeps the file open, so h is appended to the same .inv file.
  EXPECT_EQ(pages.end(REPORT_INVOCATION_TREE, 1), 0) << "after a function the file stays open";
  EXPECT_EQ(pages.invocationLine(0, nullptr, "h", nullptr), 2);
  EXPECT_EQ(pages.end(REPORT_INVOCATION_TREE, 0), 0);
  ASSERT_EQ(reporttextEnd(), 0);

  const std::string obx = slurp(out + "/proj.obx");
  const std::vector<std::string> x = lines(obx);
  EXPECT_EQ(x[0].rfind("Generated on: ", 0), 0u);
  EXPECT_EQ(x[1], centred("Object Cross Reference Report"));
  EXPECT_EQ(x[2], std::string(79, '='));
  EXPECT_EQ(x[4], "obj   (Global Object)");
  EXPECT_EQ(x[5], "  Declared as: int");
  EXPECT_EQ(x[6], "    Define [a.c, 12]       a.c");
  EXPECT_EQ(obx.find('\f'), std::string::npos);
  EXPECT_EQ(obx.find("Page"), std::string::npos);
  // Three header lines plus 40 entries of four lines each, with no page breaks however long the
  // file gets.
  EXPECT_EQ(x.size(), 3u + 40 * 4);

  const std::vector<std::string> inv = lines(slurp(out + "/proj.inv"));
  // The invocation file has no date line and starts directly with its title.
  EXPECT_EQ(inv, (std::vector<std::string>{centred("Invocation Tree Report"), std::string(79, '='),
                                           "", "main", "| f  (Virtual)", "| g", "", "h"}));
}

TEST_F(ReportText, PrefixWithoutDirectoryNamesTheFileByItsStem) {
  const std::string prefix = dir / "sub/name.txt";
  dir.mkdir("sub");
  // With an empty directory, the prefix's own directory and stem name the file, and the report's
  // suffix replaces .txt.
  ASSERT_EQ(reporttextBegin(nullptr, "", prefix.c_str(), 0), 0);
  int counted = 0;
  ASSERT_EQ(pages.begin(REPORT_PROJECT_METRICS, &counted), 0);
  EXPECT_EQ(pages.end(REPORT_PROJECT_METRICS, 0), 0);
  EXPECT_TRUE(std::filesystem::exists(dir / "sub/name.jme"));
}

TEST_F(ReportText, PerReportFileThatCannotBeOpenedFailsTheBegin) {
  struct Case {
    std::string directory;
    std::string prefix;
  };
  const std::vector<Case> cases = {
      {dir / "missing", "p"},                // no such directory
      {dir.path, std::string(1100, 'n')},    // longer than the name area: refused, not cut
  };
  for (const Case& c : cases) {
    host.msgs.clear();
    // Begin succeeds because per-report files are only opened when each report starts.
    ASSERT_EQ(reporttextBegin(nullptr, c.directory.c_str(), c.prefix.c_str(), 0), 0);
    int counted = 0;
    // The report's start fails and reports no header lines.
    EXPECT_EQ(pages.begin(REPORT_FILE_METRICS, &counted), 1);
    EXPECT_EQ(counted, 0);
    // One message with code 18 names the full path that was tried, including the .fme suffix.
    ASSERT_EQ(host.codes(), std::vector<int>{18});
    EXPECT_EQ(host.msgs[0].file, c.directory + "/" + c.prefix + ".fme");
    reporttextEnd();
  }
  // Neither case leaves any file in the directory: the 1100-character name is refused, not cut
  // short.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path), {}), 0);
}

TEST_F(ReportText, OneFileThatCannotBeOpenedOrWrittenIsReported) {
  // A directory cannot be opened as the single output file, so begin returns 1.
  EXPECT_EQ(reporttextBegin(dir.path.c_str(), nullptr, nullptr, 0), 1) << "a directory";
  // A device that takes no bytes: the report's end notices.
  ASSERT_EQ(reporttextBegin("/dev/full", nullptr, nullptr, 0), 0);
  int counted = 0;
  ASSERT_EQ(pages.begin(REPORT_FILE_CONTENTS, &counted), 0);
  pages.contentsFile(nullptr, "a.c");
  // The failed write to /dev/full shows at the report's end, and again at the end of the text
  // output.
  EXPECT_EQ(pages.end(REPORT_FILE_CONTENTS, 0), 1);
  EXPECT_EQ(reporttextEnd(), 1);
}

TEST_F(ReportText, LayoutsOfSingleLines) {
  const std::string path = dir / "l.txt";
  struct Case {
    std::string declared;
    std::string line;
  };
  const std::string d63(63, 'd'), d64(64, 'e');
  ASSERT_EQ(reporttextBegin(path.c_str(), nullptr, nullptr, 0), 0);
  // No declaration writes no line.
  EXPECT_EQ(reporttext_declaredAs(nullptr), 0);
  EXPECT_EQ(reporttext_declaredAs(d63.c_str()), 1);
  // "  Declared as: " is 15 characters, so 63 characters fit in 78 columns, while 64 are cut to 61
  // plus "...", again 78 columns.
  EXPECT_EQ(reporttext_declaredAs(d64.c_str()), 1);
  EXPECT_EQ(reporttextDD("x", "Macro", nullptr, nullptr, nullptr), 2);
  // With a location and a two-line comment there are five lines: blank, name, the two comment
  // lines, and the bracketed location.
  EXPECT_EQ(reporttextDD("y", "Function", "y.c", "7", "first\nsecond\n"), 5);
  EXPECT_EQ(pages.unusedRow(REPORT_UNUSED_OBJECTS, nullptr, "v", "9", 3), 1);
  const long m[10] = {100, 20, 10, 5, 60, 3, 40, 20, 30, 12};
  // A file metrics row is a blank line, the file name and twelve metric lines; the ratio 0.333 is
  // printed as 0.33.
  EXPECT_EQ(pages.fileMetricsRow(nullptr, "f.c", m, 0.333, 4), 14);
  ASSERT_EQ(reporttextEnd(), 0);
  EXPECT_EQ(lines(slurp(path)),
            (std::vector<std::string>{"  Declared as: " + d63,
                                      "  Declared as: " + d64.substr(0, 61) + "...",
                                      "",
                                      "x   (Macro)",
                                      "",
                                      "y   (Function)",
                                      "  first",
                                      "  second",
                                      "    [y.c, 7]",
                                      "    v    9",
                                      "",
                                      "f.c",
                                      "   Lines:                     100",
                                      "   Comment Lines:              20",
                                      "   Blank Lines:                10",
                                      "   Preprocessor Lines:          5",
                                      "   Code Lines:                 60",
                                      "   Inactive Lines:              3",
                                      "   Executable Code Lines:      40",
                                      "   Declarative Code Lines:     20",
                                      "   Executable Statements:      30",
                                      "   Declarative Statements:     12",
                                      "   Ratio Comment/Code:       0.33",
                                      "   Number of Functions:         4"}));
}

}  // namespace
