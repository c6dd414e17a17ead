// The dictionary, cross-reference and tree reports on the fixture database:
// which entities and references they list, their text and HTML lines, the
// recursion and repeat marks of the invocation tree, and a site with all of
// them whose links all resolve.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "cfront/html_crawl.h"
#include "publish/adareport/ada_report_db.h"
#include "publish/adareport/ada_report_lines.h"

namespace ada_report_test {
namespace {

using namespace adarep;

class AdaXrefReports : public AdaReportDb {
 protected:
  void SetUp() override {
    AdaReportDb::SetUp();
    installDictionaryReports();
    installTreeReports();
    // Options last from run to run.
    ada_reportSetMaxInvSubtrees(1);
    ada_reportSetEmptyInv(0);
    ada_reportSetXrefDotRef(1);
    ada_reportSetProfiles(0);
  }
  // Runs the reports of the titles into the site (split mode) and into one
  // text file per report ("<dir>/txt/r.<extension>").
  void run(std::initializer_list<const char*> titles, int splitMode = 0, int splitCount = 250) {
    for (const char* title : titles) ada_reportEnable(title);
    ada_reportSetHtml(site.c_str(), splitMode, splitCount);
    ada_reportSetSeparate((dir / "txt").c_str(), "r");
    ASSERT_EQ(adaReport_Run(), 0);
  }
  std::string text(const std::string& extension) const { return read(dir / ("txt/r." + extension)); }
  std::string id(const std::string& longname) { return ada_reportEntityIdText(find(longname)); }
  // The text entry of an entity: from its heading line to the next blank line.
  static std::string entry(const std::string& report, const std::string& heading) {
    const size_t at = report.find("\n" + heading + "   (");
    if (at == std::string::npos) return {};
    const size_t end = report.find("\n\n", at + 1);
    return report.substr(at + 1, end == std::string::npos ? std::string::npos : end - at);
  }
};

TEST_F(AdaXrefReports, DictionaryListsLoopsAndLiteralsButNothingLinksThem) {
  run({"Data Dictionary", "Object Cross Reference", "Type Cross Reference", "Program Unit Cross Reference"});
  const std::string dic = text("dic");
  EXPECT_NE(dic.find("\nScan   (Loop Object)\n   [main.adb, 10]\n"), std::string::npos) << dic;
  EXPECT_NE(dic.find("\nRed   (Enumeration Literal)\n   [main.adb, 16]\n"), std::string::npos);
  // Standard's exceptions are no dictionary entries.
  EXPECT_EQ(dic.find("Constraint_Error"), std::string::npos);

  const std::string html = page("dictionary.html");
  const std::string scan = id("Walk.Scan");
  const std::string red = id("Red");
  EXPECT_NE(html.find("<a name=\"" + scan + "\"><b>Scan</b></a>   (Loop Object)<a href=\"object_xref.html#" + scan +
                      "\">[xref]</a>\n"),
            std::string::npos)
      << html;
  EXPECT_NE(html.find("<a name=\"" + red + "\"><b>Red</b></a>   (Enumeration Literal)\n"), std::string::npos);
  // Other reports show them unlinked.
  EXPECT_NE(page("object_xref.html").find("\n<b>Scan</b><a name=\"" + scan + "\"> </a>   (Loop Object)\n"),
            std::string::npos);
  EXPECT_NE(page("type_xref.html").find("\n<b>Red</b><a name=\"" + red + "\"> </a>"), std::string::npos);
  for (const char* name : {"object_xref.html", "type_xref.html", "progunit_xref.html", "entity_index.html"}) {
    EXPECT_EQ(page(name).find("dictionary.html#" + scan + "\""), std::string::npos) << name;
    EXPECT_EQ(page(name).find("dictionary.html#" + red + "\""), std::string::npos) << name;
  }
  // A unit of the dictionary is linked from the lines that name it.
  EXPECT_NE(page("object_xref.html").find("<a href=\"dictionary.html#" + id("Walk") + "\">Walk</a>"),
            std::string::npos);
  EXPECT_EQ(htmlCrawl(site), std::vector<std::string>{});
}

TEST_F(AdaXrefReports, PredefinedExceptionShowsTheProjectsReferencesOnly) {
  run({"Exception Cross Reference"});
  const std::string exx = text("exx");
  // Program_Error is raised inside "Standard" only.
  EXPECT_EQ(exx.find("Program_Error"), std::string::npos) << exx;
  const std::string constraint = entry(exx, "Constraint_Error");
  ASSERT_FALSE(constraint.empty()) << exx;
  EXPECT_NE(constraint.find("    Declare [except.ads, 1]"), std::string::npos) << constraint;
  EXPECT_NE(constraint.find("    Handle [except.ads, 3]"), std::string::npos);
  EXPECT_NE(constraint.find("Walk\n"), std::string::npos);
  // Its raise inside "Standard" is left out.
  EXPECT_EQ(constraint.find("Raise"), std::string::npos);
  EXPECT_EQ(htmlCrawl(site), std::vector<std::string>{});
}

TEST_F(AdaXrefReports, DotReferencesOffLeaveOutDotAndUseLines) {
  const struct {
    int dotRefs;
    bool lines;
  } cases[] = {{1, true}, {0, false}};
  for (const auto& c : cases) {
    ada_reportSetXrefDotRef(c.dotRefs);
    run({"Program Unit Cross Reference"});
    const std::string pux = text("pux");
    EXPECT_EQ(entry(pux, "Pkg").find("    Dot [main.adb, 4]") != std::string::npos, c.lines) << pux;
    EXPECT_EQ(entry(pux, "Log").find("    Use [main.adb, 15]") != std::string::npos, c.lines);
    // The other references stay.
    EXPECT_NE(entry(pux, "Log").find("    Call [main.adb, 7]"), std::string::npos);
  }
}

TEST_F(AdaXrefReports, DeclaredAsIsCutInTextAndWholeInHtml) {
  run({"Object Cross Reference", "Renames Report"});
  const std::string obx = text("obx");
  const std::string longType = kLongType;
  EXPECT_NE(obx.find("\nTable   (Object)\n  Declared as: " + longType.substr(0, 61) + "...\n"), std::string::npos)
      << obx;
  EXPECT_NE(page("object_xref.html").find("  Declared as: " + longType + "\n"), std::string::npos);
  // One character less fits the line whole.
  EXPECT_NE(obx.find("\nCount   (Object)\n  Declared as: Integer\n"), std::string::npos);
  // An object that renames another names it after its type.
  EXPECT_NE(obx.find("\nTotal   (Object)\n  Declared as: Integer renames Pkg.Count\n"), std::string::npos);
  EXPECT_NE(entry(text("rnx"), "Total").find("    Rename [main.adb, 17]"), std::string::npos);
}

TEST_F(AdaXrefReports, CrossReferenceLinesAlignTheirLastColumn) {
  run({"Program Unit Cross Reference"});
  // The file name width is that of "main.adb" (8): the column starts 20
  // characters after the kind, file and line.
  const std::string log = entry(text("pux"), "Log");
  EXPECT_NE(log.find("    Call [main.adb, 7]   " + std::string(20 - 4 - 8 - 1, ' ') + "Step\n"), std::string::npos)
      << log;
}

TEST_F(AdaXrefReports, NamesAndTypesAreEscapedInHtml) {
  run({"Data Dictionary", "Program Unit Cross Reference", "Simple Invocation Tree"});
  const std::string pux = page("progunit_xref.html");
  const std::string less = id("Pkg.\"<\"");
  // The operator "<" is linked to its dictionary entry with its name escaped.
  EXPECT_NE(pux.find("\">&lt;</a><a name=\"" + less + "\"> </a>   (Function)\n  Declared as: Boolean\n"),
            std::string::npos)
      << pux;
  EXPECT_NE(page("dictionary.html").find("<a name=\"" + less + "\"><b>&lt;</b></a>"), std::string::npos);
  for (const char* name : {"progunit_xref.html", "dictionary.html"})
    EXPECT_EQ(page(name).find("><<"), std::string::npos);
}

// ---- trees ----

TEST_F(AdaXrefReports, InvocationTreeMarksRecursionAndRepeats) {
  const struct {
    int maximum;
    const char* driver;
  } cases[] = {
      // Step is expanded where it is first reached, marked where it is met
      // again; the self call of Walk is not followed.
      {1,
       "\nDriver\n| Step\n| | Log\n| Walk\n| | Walk   *** RECURSIVE ***\n| | Step   *** REPEAT SUBTREE ***\n"
       "| | Log\n\n"},
      // Without a limit every call is expanded.
      {0, "\nDriver\n| Step\n| | Log\n| Walk\n| | Walk   *** RECURSIVE ***\n| | Step\n| | | Log\n| | Log\n\n"},
  };
  for (const auto& c : cases) {
    ada_reportSetMaxInvSubtrees(c.maximum);
    run({"Invocation Tree", "Data Dictionary"});
    const std::string nvt = text("nvt");
    EXPECT_NE(nvt.find(c.driver), std::string::npos) << nvt;
    // Main calls Pkg.Run; units that call nothing are no roots.
    EXPECT_NE(nvt.find("\nMain\n| Run\n"), std::string::npos);
    EXPECT_EQ(nvt.find("\nPkg\n"), std::string::npos);
    EXPECT_EQ(nvt.find("\nLog\n"), std::string::npos);

    const std::string html = page("invtree.html");
    const std::string step = id("Step");
    // Expansions carry a closed anchor before the name.
    EXPECT_NE(html.find("| <a name=\"" + step + "\"></a><a href=\"dictionary.html"), std::string::npos) << html;
    EXPECT_NE(html.find("| | <a href=\"dictionary.html#" + id("Walk") + "\">Walk</a> recursive\n"), std::string::npos);
    EXPECT_EQ(html.find("REPEATSUBTREE") != std::string::npos, c.maximum == 1);
    if (c.maximum == 1) {
      EXPECT_NE(html.find(" *** <a href=\"invtree.html#" + step + "\">REPEATSUBTREE</a> ***\n"), std::string::npos);
    }
  }
}

TEST_F(AdaXrefReports, RepeatMarkNamesThePageInTheSingleFile) {
  const std::string file = dir / "all.txt";
  ada_reportEnable("Invocation Tree");
  ada_reportSetText(file.c_str());
  ASSERT_EQ(adaReport_Run(), 0);
  EXPECT_NE(read(file).find("| | Step   *** REPEAT SUBTREE - PAGE 1 ***\n"), std::string::npos) << read(file);
}

TEST_F(AdaXrefReports, SimpleTreesAndDeclarationTree) {
  ada_reportSetEmptyInv(1);
  run({"Simple Invocation Tree", "Declaration Tree", "Data Dictionary"});
  const std::string sit = text("sit");
  EXPECT_NE(sit.find("\nWalk\n| Walk\n| Step\n| Log\n"), std::string::npos) << sit;
  // With empty trees on, a unit that calls nothing is listed alone.
  EXPECT_NE(sit.find("\nLog\n\n"), std::string::npos);
  EXPECT_NE(text("dct").find("\nWalk   (Procedure body)\n"), std::string::npos) << text("dct");
  EXPECT_NE(page("decltree.html").find("\n<a href=\"dictionary.html"), std::string::npos);
}

// Every report of this family in both outputs, in each split mode: each one
// is in its text file and in the table of contents, and no link is broken.
TEST_F(AdaXrefReports, BothOutputsHoldEveryReportAndNoLinkIsBroken) {
  const struct {
    const char* title;
    const char* extension;
    const char* heading;
  } reports[] = {
      {"Data Dictionary", "dic", "Data Dictionary Summary Report"},
      {"Program Unit Cross Reference", "pux", "Program Unit Cross Reference Report"},
      {"Object Cross Reference", "obx", "Object Cross Reference Report"},
      {"Type Cross Reference", "tyx", "Type Cross Reference Report"},
      {"Declaration Tree", "dct", "Declaration Tree Report"},
      {"Invocation Tree", "nvt", "Invocation Tree Report"},
      {"Simple Invocation Tree", "sit", "Simple Invocation Tree Report"},
      {"With Tree", "wit", "With Tree Report"},
      {"Simple With Tree", "swt", "Simple With Tree Report"},
      {"Generic Instantiation Report", "gnx", "Generic Instantiation Report"},
      {"Exception Cross Reference", "exx", "Exception Cross Reference Report"},
      {"Renames Report", "rnx", "Renames Report"},
  };
  for (const int mode : {0, 1, 2}) {
    for (const auto& r : reports) ada_reportEnable(r.title);
    ada_reportSetHtml(site.c_str(), mode, 3);
    ada_reportSetSeparate((dir / "txt").c_str(), "r");
    ASSERT_EQ(adaReport_Run(), 0);
    for (const auto& r : reports) EXPECT_NE(text(r.extension).find(r.heading), std::string::npos) << r.extension;
    const std::string toc = page("table_of_contents.html");
    for (const char* entry : {"Data Dictionary", "Program Unit Cross Reference", "Object Cross Reference",
                              "Type Cross Reference", "Declaration Tree", "Invocation Tree", "Generic Instantiation",
                              "Exception Cross Reference", "Renames Report"})
      EXPECT_NE(toc.find(std::string(entry) + "</a>\n"), std::string::npos) << mode << " " << entry;
    EXPECT_EQ(htmlCrawl(site), std::vector<std::string>{}) << mode;
    std::filesystem::remove_all(site);
  }
}

}  // namespace
}  // namespace ada_report_test

namespace ada_report_test {
namespace {

using namespace adarep;

// The line operations on their own: a report page opened by hand in an
// unsplit site, each line written to it.
class AdaReportLines : public AdaReportDb {
 protected:
  void SetUp() override {
    AdaReportDb::SetUp();
    std::filesystem::create_directories(site);
    std::filesystem::create_directories(dir / "txt");
  }
  std::string written(int row, const char* base, const std::function<void()>& lines) {
    reporthtmlBegin(site.c_str(), 0, 250, 0);
    EXPECT_EQ(reporthtml_ReportOpen(row, base), 1);
    lines();
    reporthtml_ReportClose();
    reporthtmlEnd();
    return page(std::string(base) + ".html");
  }
};

TEST_F(AdaReportLines, DictionaryCommentIsEscapedInHtmlAndSplitInText) {
  KdbEntity* count = find("Pkg.Count");
  const std::string html = written(kRowDictionary, "dictionary", [&] {
    EXPECT_EQ(reporthtml_DDEntry(count, "Count", "Object", nullptr, "", "0", "a <b> & \"c\""), 0);
  });
  EXPECT_NE(html.find("<font color=#FF0000>a &lt;b&gt; &amp; &quot;c&quot;</font>\n"), std::string::npos) << html;

  const struct {
    const char* comment;
    const char* lines;
    int count;
  } cases[] = {
      {nullptr, "", 2},
      {"one", "  one\n", 3},
      {"one\n\ntwo\n", "  one\n  \n  two\n", 5},
      {"one\ntwo", "  one\n  two\n", 4},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(reporttextBegin(nullptr, (dir / "txt").c_str(), "d", 0), 0);
    reporttext_ReportBegin("dic", "Data Dictionary Summary Report", "");
    EXPECT_EQ(reporttextDD("Count", "Object", "a.adb", "2", c.comment, true), c.count + 1) << c.lines;
    reporttext_ReportEnd();
    reporttextEnd();
    EXPECT_NE(read(dir / "txt/d.dic").find(std::string("\nCount   (Object)\n") + c.lines + "   [a.adb, 2]\n"),
              std::string::npos)
        << c.lines;
  }
}

TEST_F(AdaReportLines, SubtreeAnchorsAreClosedAndNamedForRepeats) {
  KdbEntity* pkg = find("Pkg");
  std::string page;
  std::string anchor;
  const std::string with = written(kRowWithTree, "withtree", [&] {
    reporthtmlWithSubtree(0, pkg, "Pkg", &page, &anchor);
    reporthtml_WithTreeLine(1, pkg, "Pkg", true, false, "", "");
    reporthtml_WithTreeLine(1, pkg, "Pkg", false, true, page, anchor);
  });
  const std::string id = ada_reportEntityIdText(pkg);
  EXPECT_EQ(page, "withtree.html");
  EXPECT_EQ(anchor, id);
  EXPECT_NE(with.find("\n<a name=\"" + id + "\"></a>Pkg\n| Pkg recursive \n| Pkg *** <a href=\"withtree.html#" + id +
                      "\">REPEATSUBTREE</a> ***\n"),
            std::string::npos)
      << with;

  const std::string inv = written(5, "invtree", [&] {
    reporthtmlInvSubtree(2, pkg, "Gen_Run", "(N : Integer)", true, &page, &anchor);
    // A repeat whose expansion went to no page is marked without a link.
    reporthtml_InvTreeLine(1, pkg, "Gen_Run", "", false, false, true, "", "");
  });
  EXPECT_NE(inv.find("| | <a name=\"" + id + "\"></a>Gen_Run (N : Integer) instantiation\n"), std::string::npos) << inv;
  EXPECT_NE(inv.find("| Gen_Run *** REPEATSUBTREE ***\n"), std::string::npos);
}

}  // namespace
}  // namespace ada_report_test
