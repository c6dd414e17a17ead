// Whole publishing runs on databases on disk: the order of work, the log
// page, the database update, cancelling, the cleanup and its limits.
#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <string>

#include "kdb/objects/kdb_collection.h"
#include "kdb/store/kdb_status.h"
#include "lang/proj/lang_c_proj.h"
#include "lang/scan/lang_scan.h"
#include "publish/dirs.h"
#include "publish/run.h"
#include "publish_support.h"

namespace {

using namespace publishtest;

// The lines of the log page between <pre> and </pre>, read back as text.
std::vector<std::string> logLines(const std::string& path) {
  // Takes the text between the first <pre> and </pre> and undoes the page's escapes, with "&amp;"
  // last so that an escaped "&lt;" comes back as "&lt;" and not as "<". It then splits the text at
  // each newline, and a last piece with no newline is dropped. If either tag is missing the result
  // is empty.
  std::string page = readFile(path);
  size_t begin = page.find("<pre>");
  size_t end = page.find("</pre>");
  std::vector<std::string> lines;
  if (begin == std::string::npos || end == std::string::npos) return lines;
  std::string body = page.substr(begin + 5, end - begin - 5);
  for (const auto& [entity, c] : std::vector<std::pair<std::string, std::string>>{
           {"&quot;", "\""}, {"&lt;", "<"}, {"&gt;", ">"}, {"&#39;", "'"}, {"&#92;", "\\"}, {"&#47;", "/"},
           {"&#43;", "+"}, {"&amp;", "&"}}) {
    // Each search restarts at 0, which is fine here because every replacement is shorter than its
    // entity and, for "&amp;", comes last.
    for (size_t at; (at = body.find(entity)) != std::string::npos;) body.replace(at, entity.size(), c);
  }
  size_t start = 0;
  for (size_t nl; (nl = body.find('\n', start)) != std::string::npos; start = nl + 1)
    lines.push_back(body.substr(start, nl - start));
  return lines;
}

using GenerateReportsTest = PublishTest;

TEST_F(GenerateReportsTest, RunUpdatesTheDatabaseAndLogsWhatTheHostSees) {
  // b.c includes a header that does not exist, which gives the include messages checked below.
  // ReparseAll asks for a full rebuild.
  createC({{"a.c", "int a(void) { return 1; }\n"}, {"b.c", "#include \"missing.h\"\nint b;\n"}});
  cProjSetZpOutputDir(dir.file("out/").c_str());
  cProjSetReparseAll(1);
  EXPECT_EQ(GenerateReports(capture, 0), RUN_OK);

  // The first message names the output directory without the trailing slash it was set with.
  EXPECT_EQ(received().front().text, "Output dir = \"" + dir.file("out") + "\"");
  EXPECT_TRUE(saw("Updating database (rebuild)"));  // asked for by ReparseAll
  EXPECT_TRUE(saw("Analyze: " + dir.file("a.c")));
  EXPECT_TRUE(saw("Generating Metrics"));
  EXPECT_TRUE(saw("Generating Navigational/Maintenance view of Project (HTML)"));
  EXPECT_FALSE(saw("Generating Kenwise Reports and Analysis of Project"));  // off by default
  EXPECT_EQ(received().back().text, "Finished");
  EXPECT_EQ(received().back().percent, 100);
  // The only include reported is the missing one.
  for (const Message& m : received()) {
    if (m.kind == RUN_MSG_INCLUDE) {
      EXPECT_EQ(m.include, "missing.h");
    }
  }

  // The log holds every message with a text from its opening on.
  std::vector<std::string> expected;
  // The expected log holds the messages that have text, from "Updating database (rebuild)" on,
  // each as "(percent%) text". The earlier output-directory message is not in the page.
  bool open = false;
  for (const Message& m : received()) {
    open = open || m.text == "Updating database (rebuild)";
    if (open && m.hasText) expected.push_back("(" + std::to_string(m.percent) + "%) " + m.text);
  }
  EXPECT_EQ(logLines(dir.file("out/genlog.html")), expected);
  EXPECT_NE(readFile(dir.file("out/genlog.html")).find("<title>Pressmark Reports</title>"), std::string::npos);

  // ReparseAll asked for one full analysis: done, the key is cleared.
  int reparseAll = 1;
  // The output directory is stored back without its trailing slash.
  cProjGetReparseAll(&reparseAll);
  EXPECT_EQ(reparseAll, 0);
  const char* stored = nullptr;
  cProjGetZpOutputDir(&stored);
  EXPECT_STREQ(stored, dir.file("out").c_str());
}

TEST_F(GenerateReportsTest, StepsCountedByTheReportTable) {
  createC({});
  // Kenwise adds one step. Choosing two code sets instead of all adds one more for the code review
  // of each set. VLT_APIDOC adds two, and it is unset again so that later tests do not count them.
  EXPECT_EQ(runCountSteps(), 6);  // update, metrics, site, code review, "Globals Used", "Globals Report"
  cProjSetZpReportEnabled("Kenwise Reports and Analysis of Project", 1);
  EXPECT_EQ(runCountSteps(), 7);
  // Code review per selected code set.
  cProjSetZpCollectionsAll(0);
  const char* sets[] = {"A", "B"};
  cProjSetZpCollectionsSelected(sets, 2);
  EXPECT_EQ(runCountSteps(), 8);
  // The API documentation (and its compiled help) only with VLT_APIDOC.
  setenv("VLT_APIDOC", "1", 1);
  EXPECT_EQ(runCountSteps(), 10);
  unsetenv("VLT_APIDOC");
}

TEST_F(GenerateReportsTest, ApidocForcesCommentAssociationAndARebuild) {
  createC({{"a.c", "int a;\n"}});
  // Comment style 0 with VLT_APIDOC set forces one re-parse message and a rebuild, and leaves the
  // style stored as 2.
  cProjSetCommentStyle(0);
  cProjSetZpOutputDir(dir.file("out").c_str());
  setenv("VLT_APIDOC", "1", 1);
  EXPECT_EQ(GenerateReports(capture, 0), RUN_OK);
  unsetenv("VLT_APIDOC");
  int forced = 0;
  for (const Message& m : received()) forced += m.text == "Forcing re-parse to include comment association";
  EXPECT_EQ(forced, 1);
  EXPECT_TRUE(saw("Updating database (rebuild)"));
  EXPECT_TRUE(saw("Generating ApiDoc"));
  EXPECT_EQ(cProjGetCommentStyle(), 2);
}

// The files aged by an hour are older than the run's start and are removed; new.html, written just
// before the run, is kept. deep goes once its only file is gone.
TEST_F(GenerateReportsTest, CleanupRemovesOnlyOldOutputInsideTheRoot) {
  createC({{"a.c", "int a;\n"}});
  const std::string out = dir.file("out");
  cProjSetZpOutputDir(out.c_str());
  write(out + "/nav/old.html", "old");
  age(out + "/nav/old.html", 3600);
  write(out + "/nav/new.html", "written during the run");
  write(out + "/nav/deep/old.png", "old");
  age(out + "/nav/deep/old.png", 3600);
  write(out + "/ioreports/old.txt", "old");
  age(out + "/ioreports/old.txt", 3600);
  // A link inside the output to a directory outside it: the files out there
  // are never touched; the old link itself may go.
  write(dir.file("outside/keep.txt"), "keep");
  // The old link ext is removed as a link, while extnew, made just now, is kept, and the target
  // directory's file is never touched.
  age(dir.file("outside/keep.txt"), 3600);
  ASSERT_EQ(::symlink(dir.file("outside").c_str(), (out + "/nav/ext").c_str()), 0);
  age(out + "/nav/ext", 3600);
  ASSERT_EQ(::symlink(dir.file("outside").c_str(), (out + "/nav/extnew").c_str()), 0);
  cProjSetZpReportEnabled("Globals Used", 0);

  EXPECT_EQ(GenerateReports(capture, 0), RUN_OK);
  EXPECT_TRUE(saw("Cleaning up output directory"));
  EXPECT_FALSE(exists(out + "/nav/old.html"));
  EXPECT_TRUE(exists(out + "/nav/new.html"));
  EXPECT_FALSE(exists(out + "/nav/deep"));  // emptied, then removed
  EXPECT_FALSE(exists(out + "/ioreports/old.txt"));  // purged with its report off
  EXPECT_FALSE(exists(out + "/nav/ext"));
  EXPECT_TRUE(exists(out + "/nav/extnew"));
  EXPECT_TRUE(exists(dir.file("outside/keep.txt")));
  EXPECT_TRUE(exists(out + "/genlog.html"));
}

TEST_F(GenerateReportsTest, CancelledRunStopsTheAnalysisAndKeepsTheEarlierSite) {
  std::vector<std::pair<std::string, std::string>> sources;
  for (int i = 0; i < 5; ++i) sources.push_back({"s" + std::to_string(i) + ".c", "int v" + std::to_string(i) + ";\n"});
  createC(sources);
  const std::string out = dir.file("out");
  cProjSetZpOutputDir(out.c_str());
  write(out + "/nav/old.html", "earlier site");
  age(out + "/nav/old.html", 3600);
  // The hook sees each message as it is sent and cancels on the first "Analyze: ", so only one of
  // the five files is analyzed.
  onMessage() = [](const RunMessage& m) {
    if (m.text && std::string(m.text).rfind("Analyze: ", 0) == 0) runCancel();
  };
  EXPECT_EQ(GenerateReports(capture, 0), RUN_CANCELLED);
  int analyzed = 0, cancels = 0;
  for (const Message& m : received()) {
    analyzed += m.text.rfind("Analyze: ", 0) == 0;
    cancels += m.text == "Report generation canceled by user";
  }
  EXPECT_EQ(analyzed, 1);
  EXPECT_EQ(cancels, 1);
  // After a cancel neither the metrics nor the cleanup run, so the earlier site's old.html stays.
  // The last log line carries the same percent as the final message.
  EXPECT_FALSE(saw("Generating Metrics"));
  EXPECT_FALSE(saw("Cleaning up output directory"));
  EXPECT_TRUE(saw("Output directory not cleaned up: the run did not complete"));
  EXPECT_EQ(received().back().text, "Finished with errors");
  EXPECT_TRUE(exists(out + "/nav/old.html"));
  EXPECT_EQ(logLines(out + "/genlog.html").back(), "(" + std::to_string(received().back().percent) + "%) Finished with errors");
}

// The output directory cannot be made under a regular file, so the run returns RUN_OUTPUT before
// any database update, after trying the log page as well, and the file keeps its contents.
TEST_F(GenerateReportsTest, OutputBelowARegularFileFailsBeforeAnything) {
  createC({{"a.c", "int a;\n"}});
  write(dir.file("file"), "a file");
  cProjSetZpOutputDir(dir.file("file/out").c_str());
  EXPECT_EQ(GenerateReports(capture, 0), RUN_OUTPUT);
  EXPECT_TRUE(saw("Error: unable to create directory \"" + dir.file("file/out") + "\""));
  EXPECT_TRUE(saw("Error: unable to open log page \"" + dir.file("file/out/genlog.html") + "\""));
  EXPECT_FALSE(saw("Updating database"));
  EXPECT_EQ(readFile(dir.file("file")), "a file");
}

TEST_F(GenerateReportsTest, UnsupportedAndMultiLanguageDatabases) {
  // With no database open the run fails and creates no "zp_" directory.
  EXPECT_EQ(GenerateReports(capture, 0), RUN_FAILED);
  EXPECT_TRUE(saw("Error: no database is open"));
  EXPECT_FALSE(exists(dir.file("zp_")));
  received().clear();

  const std::string java = dir.file("j.kdc");
  ASSERT_EQ(kdbDbCreate(java.c_str(), LANG_DIALECT_JAVA), 0);
  ASSERT_EQ(kdbDbOpen(java.c_str()), 0);
  // A Java database still gets its log page and treeview directory, but no report is generated.
  EXPECT_EQ(GenerateReports(capture, 0), RUN_FAILED);
  EXPECT_TRUE(saw("Error: unsupported database language"));
  EXPECT_TRUE(exists(dir.file("zp_j/genlog.html")));
  EXPECT_TRUE(exists(dir.file("zp_j/treeview")));
  for (const Message& m : received()) EXPECT_EQ(m.text.rfind("Generating", 0), std::string::npos) << m.text;
  kdbDbClose();

  received().clear();
  const std::string multi = dir.file("m.kdb");
  ASSERT_EQ(kdbDbCreateMultiLanguage(multi.c_str(), 2, 1), 0);
  // A multi-language database fails with a single message and no output directory.
  EXPECT_EQ(GenerateReports(capture, 0), RUN_FAILED);
  ASSERT_EQ(received().size(), 1u);
  EXPECT_EQ(received()[0].text, "Error: ML databases are not currently supported");
  EXPECT_FALSE(exists(dir.file("zp_m")));
}

// An Ada database fails with its own message and still ends with "Finished with errors".
TEST_F(GenerateReportsTest, AdaDatabaseWithoutItsAnalyzerSaysSo) {
  const std::string ada = dir.file("a.kda");
  ASSERT_EQ(kdbDbCreate(ada.c_str(), LANG_DIALECT_ADA95), 0);
  ASSERT_EQ(kdbDbOpen(ada.c_str()), 0);
  EXPECT_EQ(GenerateReports(capture, 0), RUN_FAILED);
  EXPECT_TRUE(saw("Error: Ada databases cannot be analyzed by this program yet"));
  EXPECT_EQ(received().back().text, "Finished with errors");
}

// After the run, set "one" holds a.c only: four code lines and one declaration file. The set name
// is matched without case, and an unknown set or metric gives 0.
TEST_F(GenerateReportsTest, CodeSetMetricsAreComputedOverTheirFiles) {
  createC({{"a.c", "int a(void)\n{\n  return 1;\n}\n"}, {"b.c", "int b;\n"}});
  cProjSetZpOutputDir(dir.file("out").c_str());
  Collection::AddFile("one", dir.file("a.c").c_str());
  ASSERT_EQ(GenerateReports(capture, 0), RUN_OK);
  const char* const* names = nullptr;
  const int count = CollectionMetricNames(&names);
  ASSERT_GT(count, 0);
  bool hasLines = false;
  for (int i = 0; i < count; ++i) hasLines = hasLines || std::string(names[i]) == "CountLineCode";
  EXPECT_TRUE(hasLines);
  EXPECT_EQ(CollectionMetricValue("one", "CountLineCode"), 4.0);
  EXPECT_EQ(CollectionMetricValue("ONE", "CountDeclFile"), 1.0);
  EXPECT_EQ(CollectionMetricValue("none", "CountLineCode"), 0.0);
  EXPECT_EQ(CollectionMetricValue("one", "NoSuchMetric"), 0.0);
}

}  // namespace
