// The unused and not-needed Ada reports on the fixture: which objects,
// types and program units are unused (main units, reachability from them),
// which with and use clauses are not needed (nested accesses, renamings,
// units whose names begin alike, tasks), the grouping by file in text and
// HTML, and links that resolve.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "cfront/html_crawl.h"
#include "publish/adareport/ada_report_db.h"

namespace ada_report_test {
namespace {

using namespace adarep;

class AdaUnusedReports : public AdaReportDb {
 protected:
  void SetUp() override {
    AdaReportDb::SetUp();
    installUnusedReports();
    for (const char* title :
         {"Unused Objects", "Unused Types", "Unused Program Units", "Withs Not Needed", "Uses Not Needed"})
      ada_reportEnable(title);
    ada_reportSetUnusedSubtrees(0);
    ada_reportSetEmptyInv(0);
    ada_reportSetRedundantWithsUnneeded(0);
  }
  // Runs into separate text files "out/r.<ext>" and, with html, the site.
  void run(bool html = false) {
    ada_reportSetDate(0);
    ada_reportSetSeparate((dir / "out").c_str(), "r");
    if (html) ada_reportSetHtml(site.c_str(), 0, 250);
    ASSERT_EQ(adaReport_Run(), 0);
  }
  std::string text(const std::string& extension) { return read(dir / ("out/r." + extension)); }

  std::set<std::string> names(const RefList& refs) {
    std::set<std::string> out;
    for (KdbReference* ref : refs) out.insert(ada_reportLongName(kdbReferenceEntity(ref)));
    return out;
  }
};

// The heading of a separate text report without the date.
std::string heading(const std::string& title) {
  return std::string((80 - title.size()) / 2, ' ') + title + "\n" + std::string(79, '=') + "\n";
}

// The entity lines of a text report: the names after four blanks.
std::set<std::string> listed(const std::string& report) {
  std::set<std::string> out;
  size_t at = 0;
  while ((at = report.find("\n    ", at)) != std::string::npos) {
    at += 5;
    out.insert(report.substr(at, report.find(' ', at) - at));
  }
  return out;
}

TEST_F(AdaUnusedReports, ProgramUnitsSpareMainUnitsAndFollowReachability) {
  const struct {
    bool subtrees;
    std::vector<std::string> mains;
    std::set<std::string> units;
  } cases[] = {
      // Nothing calls Prog, yet a main unit is never unused; "-" is a unary
      // minus; Leaf is called by Orphan; nothing calls Driver.
      {false, {"prog"}, {"+", "<", "Driver", "Gen_Run", "Main", "Orphan", "ProgX"}},
      // Leaf and Run are called only from units the main unit never
      // reaches, Step and Walk only from Driver; Helper and Go are reached.
      {true, {"Prog"}, {"+", "<", "Driver", "Gen_Run", "Leaf", "Main", "Orphan", "ProgX", "Run", "Step", "Walk"}},
      // Without main units there is nothing to reach from.
      {true, {}, {"+", "<", "Driver", "Gen_Run", "Main", "Orphan", "Prog", "ProgX"}},
  };
  for (const auto& c : cases) {
    ada_reportSetUnusedSubtrees(c.subtrees ? 1 : 0);
    for (const std::string& main : c.mains) ada_reportAddMain(main.c_str());
    for (const char* title : {"Unused Objects", "Unused Types", "Unused Program Units"}) ada_reportEnable(title);
    run();
    EXPECT_EQ(listed(text("qnu")), c.units) << c.subtrees << text("qnu");
  }
  EXPECT_EQ(listed(text("qno")), (std::set<std::string>{"Table", "Total", "X"}));
  EXPECT_EQ(listed(text("qnt")), (std::set<std::string>{"Color", "Unused_T"}));
}

TEST_F(AdaUnusedReports, TextGroupsByFileWithTheLineColumn) {
  ada_reportAddMain("Prog");
  run();
  // Heading, then per file a blank line and its name; widths from the
  // longest name (Unused_T) plus 6.
  EXPECT_EQ(text("qnt"), heading("Unused Types Report") + "\nmain.adb\n    Color" + std::string(8, ' ') + "16\n" +
                            "\nu.adb\n    Unused_T" + std::string(5, ' ') + " 9\n");
  const std::string units = text("qnu");
  EXPECT_NE(units.find("\na.adb\n    <" + std::string(11, ' ') + " 7\n    Gen_Run" + std::string(5, ' ') + " 4\n"),
            std::string::npos)
      << units;
  EXPECT_LT(units.find("\nlib.ads\n"), units.find("\nmain.adb\n"));
}

TEST_F(AdaUnusedReports, WithsAndUsesNotNeeded) {
  KdbEntity* prog = find("Prog");
  ASSERT_TRUE(prog);
  // Pkg is accessed from ProgX only: a unit whose name merely begins with
  // Prog's. Util is accessed from the nested Helper, Ren renames Util.
  EXPECT_EQ(names(report_listWithsNotNeededReferences(prog)), (std::set<std::string>{"Gone", "Pkg", "Tasks"}));
  EXPECT_EQ(names(report_listUsesNotNeededReferences(prog)), (std::set<std::string>{"Pkg"}));
  EXPECT_EQ(names(report_listWithsNotNeededReferences(find("ProgX"))), std::set<std::string>{});

  run();
  // Listed under the body and under the spec; the withed package that
  // declares a task is noted.
  const std::string pad(5, ' ');
  EXPECT_EQ(text("qwn"), heading("Withs Not Needed") + "\nu.adb\n   Prog\n      Tasks" + pad + " 1 (elaboration only)\n      Gone" + pad +
                             "  1 \n\nu.ads\n   Prog\n      Pkg" + pad + "   1 \n");
  EXPECT_EQ(text("qun"), heading("Uses Not Needed") + "\nu.adb\n   Prog\n      Pkg" + std::string(5, ' ') + " 2 \n");
}

TEST_F(AdaUnusedReports, HtmlPagesEscapeNamesAndLinkTheirFiles) {
  ada_reportAddMain("Prog");
  run(true);
  const std::string units = page("unusedprogunit.html");
  EXPECT_EQ(units.rfind("<html><head><title>Unused Program Units</title></head>", 0), 0u) << units;
  EXPECT_NE(units.find("    &lt;" + std::string(11, ' ') + "<b>7</b>\n"), std::string::npos) << units;
  KdbEntity* a = fileNamed("a.adb");
  ASSERT_TRUE(a);
  EXPECT_NE(units.find("\n<a href=\"" + ada_reportEntityIdText(a) + ".html\"><b>a.adb</b></a>\n"), std::string::npos);
  const std::string withs = page("withsnotneeded.html");
  EXPECT_NE(withs.find("      Tasks     <b>1</b> (elaboration only)\n\n"), std::string::npos) << withs;
  const std::string toc = page("table_of_contents.html");
  for (const char* base : {"unusedobj", "unusedtype", "unusedprogunit", "withsnotneeded", "usesnotneeded"})
    EXPECT_NE(toc.find(std::string("href=\"") + base + ".html\""), std::string::npos) << base;
  EXPECT_EQ(htmlCrawl(site), std::vector<std::string>{});
}

TEST_F(AdaUnusedReports, SplitPagesAreTheFilesOfTheReport) {
  ada_reportSetDate(0);
  ada_reportSetHtml(site.c_str(), 1, 250);
  ASSERT_EQ(adaReport_Run(), 0);
  // Letter pages by file: u.adb and u.ads on "U", a.adb on "A".
  EXPECT_TRUE(exists("withsnotneeded_U.html"));
  EXPECT_FALSE(exists("withsnotneeded_A.html"));
  EXPECT_TRUE(exists("unusedprogunit_A.html"));
  EXPECT_EQ(htmlCrawl(site), std::vector<std::string>{});
}

}  // namespace
}  // namespace ada_report_test
