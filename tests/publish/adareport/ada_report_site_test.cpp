// The Ada report run on a small database: the HTML site with its fixed pages,
// split pages, annotated source and frame pages, links that all resolve; the
// text output's pages, date and file names; progress and stop.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "cfront/html_crawl.h"
#include "util/text/report_pages.h"
#include "publish/adareport/ada_report_db.h"

namespace ada_report_test {
namespace {

using namespace adarep;

size_t countOf(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// The dictionary's entities: the objects, types, exceptions, parameters,
// tasks and program units.
EntityList collectDictionary() {
  KdbEntity** all = nullptr;
  int count = 0;
  kdbListEntity(&all, &count);
  EntityList list;
  for (int i = 0; i < count; ++i)
    if (kdbEntityIsKind(all[i],
                        "ada object,ada package,ada procedure,ada function,ada type,ada exception,ada parameter,ada task"))
      list.push_back(all[i]);
  return ada_reportSortedList(list);
}

// A writer of the report protocol: one line per entity in both outputs,
// with the entity's anchor, its dictionary link and its declaration link.
int writeDictionary(const EntityList& items) {
  const bool html = htmlOn() && reporthtml_ReportOpen(kRowDictionary, "dictionary");
  if (html) {
    reporthtml_TOC_WriteEntry(reporthtml_TOC_PageName("dictionary").c_str(), "Data Dictionary");
    if (!reporthtml_SplitActive()) reporthtml_Put("<html><body><pre>\n");
  }
  if (textOn()) addLines(reporttext_ReportBegin("dic", "Data Dictionary Summary Report", ""));
  for (KdbEntity* e : items) {
    if (stopRequested()) break;
    const std::string name = ada_reportDisplayName(e);
    if (textOn()) {
      reporttext_Need(1);
      reporttext_Put(name + "\n");
      addLines(reporttext_Count(1));
    }
    if (html && reporthtml_PageSwitch(name.c_str()) >= 0) {
      KdbEntity* file = nullptr;
      std::string line;
      const std::string where = ada_reportDeclLocation(e, &file, &line);
      reporthtml_Put("<a name=\"" + ada_reportEntityIdText(e) + "\"></a>" +
                     reporthtml_DictionaryLink(name.c_str(), e) +
                     reporthtml_Print_FileLinkFromFileEntity(where.c_str(), line.c_str(), file) + "\n");
      addLines(1);
    }
    ada_reportProgress(0);
  }
  if (textOn()) reporttext_ReportEnd();
  if (html) reporthtml_ReportClose();
  return 0;
}

// A report without entities, in the table of contents only.
EntityList collectNothing() { return {}; }
int writeEmpty(const EntityList&) {
  if (htmlOn() && reporthtml_ReportOpen(11, "exception_xref")) {
    reporthtml_TOC_WriteEntry(reporthtml_TOC_PageName("exception_xref").c_str(), "Exception Cross Reference");
    reporthtml_ReportClose();
  }
  return 0;
}

// A text report of 130 lines, in groups of one.
int writeLong(const EntityList&) {
  if (!textOn()) return 0;
  addLines(reporttext_ReportBegin("rnx", "Renames Report", ""));
  for (int i = 0; i < 130; ++i) {
    reporttext_Need(1);
    reporttext_Put("line " + std::to_string(i) + "\n");
    addLines(reporttext_Count(1));
  }
  reporttext_ReportEnd();
  return 0;
}

class AdaReportSite : public AdaReportDb {
 protected:
  void SetUp() override {
    AdaReportDb::SetUp();
    setReportOps(kRowDictionary, collectDictionary, writeDictionary);
    setReportOps(11, collectNothing, writeEmpty);
    setReportOps(12, nullptr, writeLong);
  }
  void run(int splitMode, int splitCount = 250) {
    ada_reportEnable("Data Dictionary");
    ada_reportEnable("Exception Cross Reference");
    ada_reportSetHtml(site.c_str(), splitMode, splitCount);
    ASSERT_EQ(adaReport_Run(), 0);
  }
};

TEST_F(AdaReportSite, WritesTheSiteWithSourcePagesAndNoBrokenLink) {
  run(0);
  for (const char* name : {"index.html", "table_of_contents.html", "title.html", "glossary.html",
                           "entity_index.html", "dictionary.html"})
    EXPECT_TRUE(exists(name)) << name;
  const std::string toc = page("table_of_contents.html");
  EXPECT_NE(toc.find("<br><p><a TARGET=\"vlt\" href=\"dictionary.html\">Data Dictionary</a>\n"), std::string::npos);
  EXPECT_NE(toc.find("<br><p>Exception Cross Reference\n"), std::string::npos) << toc;
  EXPECT_NE(toc.find("<b>Generated on:</b> "), std::string::npos);
  const std::string title = page("title.html");
  EXPECT_NE(title.find("<B>Project Metrics<B>"), std::string::npos);
  EXPECT_NE(title.find("<tr><td>Lines:</td><td align=right>14</td></tr>"), std::string::npos) << title;
  EXPECT_NE(page("glossary.html").find("<a name=\"Cyclomatic\">"), std::string::npos);

  // One page per project file, none for the library Standard.
  KdbEntity* a = fileNamed("a.adb");
  KdbEntity* b = fileNamed("main.adb");
  ASSERT_TRUE(a && b);
  const std::string pageA = page(ada_reportEntityIdText(a) + ".html");
  for (int line = 1; line <= 9; ++line)
    EXPECT_NE(pageA.find("<a name=\"" + std::to_string(line) + "\">"), std::string::npos) << line;
  EXPECT_TRUE(exists(ada_reportEntityIdText(b) + ".html"));
  KdbEntity* standard = fileNamed("standard.ads");
  ASSERT_TRUE(standard);
  EXPECT_FALSE(exists(ada_reportEntityIdText(standard) + ".html"));
  // The frame page at the file's mirrored path goes up to the file's page.
  int depth = 0;
  const std::string sub = frameDirOf(kdbEntityRelname(a), &depth);
  ASSERT_GE(depth, 1);
  std::string up;
  for (int i = 0; i < depth; ++i) up += "../";
  const std::string frame = page(sub + "/a_adb.html");
  EXPECT_NE(frame.find("<FRAME SRC=\"" + up + ada_reportEntityIdText(a) + ".html\">"), std::string::npos) << frame;

  size_t pages = 0;
  EXPECT_EQ(htmlCrawl(site, &pages), std::vector<std::string>{});
  EXPECT_GE(pages, 8u);
}

int g_fixedRowsWritten = 0;
int countWrite(const EntityList&) { return ++g_fixedRowsWritten, 0; }

TEST_F(AdaReportSite, WithoutReportsTheSiteKeepsItsFrameAndSources) {
  // Rows 9 and 17 never run, whatever is selected and installed.
  g_fixedRowsWritten = 0;
  setReportOps(9, nullptr, countWrite);
  setReportOps(17, nullptr, countWrite);
  const char* titles[] = {"Interrupt Report", "Mark References"};
  ada_reportSelect(2, titles);
  ada_reportSetHtml(site.c_str(), 0, 250);
  ASSERT_EQ(adaReport_Run(), 0);
  EXPECT_EQ(g_fixedRowsWritten, 0);
  for (const char* name : {"index.html", "table_of_contents.html", "title.html", "glossary.html"})
    EXPECT_TRUE(exists(name)) << name;
  EXPECT_FALSE(exists("entity_index.html"));
  EXPECT_TRUE(exists(ada_reportEntityIdText(fileNamed("main.adb")) + ".html"));
  EXPECT_EQ(htmlCrawl(site), std::vector<std::string>{});
}

TEST_F(AdaReportSite, SplitModesNameTheirPages) {
  run(1);
  EXPECT_TRUE(exists("dictionary_C.html"));
  EXPECT_TRUE(exists("dictionary_P.html"));
  EXPECT_FALSE(exists("dictionary_B.html"));
  // The index bar links the letters that have entities and shows the others.
  const std::string c = page("dictionary_C.html");
  EXPECT_NE(c.find("<td><a href=\"dictionary_P.html\">P</a></td>"), std::string::npos);
  EXPECT_NE(c.find("<td>B</td>"), std::string::npos);
  EXPECT_NE(page("table_of_contents.html").find("href=\"dictionary_Non-Alpha.html\""), std::string::npos);
  EXPECT_EQ(htmlCrawl(site), std::vector<std::string>{});
}

TEST_F(AdaReportSite, CountSplitPagesHaveADropDownIndex) {
  run(2, 2);
  EXPECT_TRUE(exists("dictionary_0.html"));
  EXPECT_TRUE(exists("dictionary_1.html"));
  EXPECT_NE(page("dictionary_0.html").find("<OPTION SELECTED VALUE=\"dictionary_0.html\">"), std::string::npos);
  EXPECT_NE(page("index.html").find("function showThisIndex (form)"), std::string::npos);
  EXPECT_EQ(htmlCrawl(site), std::vector<std::string>{});
}

TEST_F(AdaReportSite, NamesAreEscapedForTheirPlace) {
  run(0);
  // The operator "<" is an Ada name: escaped in its dictionary link.
  const std::string dictionary = page("dictionary.html");
  EXPECT_NE(dictionary.find(">&lt;</a>"), std::string::npos) << dictionary;
  EXPECT_EQ(dictionary.find("><</a>"), std::string::npos);
  EXPECT_NE(page("entity_index.html").find(">&lt;</a><br>"), std::string::npos);
}

TEST_F(AdaReportSite, AnnotatedSourceMarksInactiveLinesTabsAndStrings) {
  run(0);
  const std::string text = page(ada_reportEntityIdText(fileNamed("a.adb")) + ".html");
  // Lines 5 and 6 are in one inactive division that ends before line 7.
  const size_t open = text.find("<div class=\"i\">");
  ASSERT_NE(open, std::string::npos);
  EXPECT_EQ(countOf(text, "<div class=\"i\">"), 1u);
  EXPECT_LT(open, text.find("<a name=\"5\">"));
  const size_t close = text.find("</div>");
  EXPECT_GT(close, text.find("<a name=\"6\">"));
  EXPECT_LT(close, text.find("<a name=\"7\">"));
  // The tab in column 2 of line 3 fills to column 8.
  EXPECT_NE(text.find("> <font color=\"#000000\">" + std::string(8, ' ') + "</font><font color=\"#006FDD\">procedure"),
            std::string::npos);
  // The string's second line has its anchor.
  EXPECT_NE(text.find("<a name=\"8\">"), std::string::npos);
  const std::string rel = kdbEntityRelname(fileNamed("a.adb"));
  EXPECT_NE(text.find(" defaultStatus = \"File: " + rel + "\";"), std::string::npos);
}

TEST_F(AdaReportSite, ProgressReportsEachFileAndEndsWithTheFinalLine) {
  run(0);
  std::vector<std::string> sections;
  for (const Message& m : messages)
    if (m.code == 20) sections.push_back(m.text);
  // One per project file, then the end.
  ASSERT_EQ(sections.size(), fileList().size() + 1);
  EXPECT_EQ(sections.back(), "");
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.back().code, 19);
  EXPECT_EQ(messages.back().fraction, -1.0f);
}

TEST_F(AdaReportSite, StopEndsTheRunAndClosesItsOutputs) {
  stopAtSection = 0;
  run(0);
  // The first file's page is written, the second file and the reports not.
  EXPECT_TRUE(exists(ada_reportEntityIdText(fileNamed("a.adb")) + ".html"));
  EXPECT_FALSE(exists(ada_reportEntityIdText(fileNamed("main.adb")) + ".html"));
  EXPECT_FALSE(exists("dictionary.html"));
  const std::string toc = page("table_of_contents.html");
  EXPECT_NE(toc.find("</body></html>\n"), std::string::npos);
}

TEST_F(AdaReportSite, SingleTextFileBreaksPagesAndDatesOnce) {
  const std::string file = dir / "out/all.txt";
  ada_reportEnable("Data Dictionary");
  ada_reportEnable("Renames Report");
  ada_reportSetSeparate((dir / "sep").c_str(), "rep_%s.txt");
  ada_reportSetText(file.c_str());
  ASSERT_EQ(adaReport_Run(), 0);
  const std::string text = read(file);
  EXPECT_EQ(countOf(text, "Generated on: "), 1u);
  EXPECT_EQ(text.rfind("Generated on: ", 0), 0u);
  // Dictionary one page; the renames report 130 lines: three more pages.
  EXPECT_EQ(countOf(text, "\f"), 3u);
  EXPECT_NE(text.find(std::string(73 - 4, ' ') + "Page 4\n"), std::string::npos);
  // No page holds more than 60 lines.
  size_t from = 0;
  while (from < text.size()) {
    const size_t end = std::min(text.find('\f', from), text.size());
    EXPECT_LE(std::count(text.begin() + static_cast<long>(from), text.begin() + static_cast<long>(end), '\n'), 60);
    from = end + 1;
  }
  // With both forms set the single file wins.
  EXPECT_FALSE(std::filesystem::exists(dir / "sep/rep_dic.txt"));
}

TEST_F(AdaReportSite, SeparateFilesTakeTheExtensionInThePrefix) {
  ada_reportEnable("Data Dictionary");
  ada_reportEnable("Renames Report");
  ada_reportSetSeparate((dir / "sep").c_str(), "rep_%s.txt");
  ASSERT_EQ(adaReport_Run(), 0);
  const std::string dic = read(dir / "sep/rep_dic.txt");
  EXPECT_EQ(dic.rfind("Generated on: ", 0), 0u);
  EXPECT_NE(dic.find("Data Dictionary Summary Report\n" + std::string(79, '=') + "\n"), std::string::npos);
  EXPECT_EQ(dic.find('\f'), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(dir / "sep/rep_rnx.txt"));
}

TEST_F(AdaReportSite, UnwritableTextFileEndsTheRun) {
  ada_reportEnable("Data Dictionary");
  ada_reportSetText((dir / "missing/dir/file.txt").c_str());
  std::filesystem::remove_all(dir / "missing");
  EXPECT_EQ(adaReport_Run(), 1);
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.back().code, 21);
}

}  // namespace
}  // namespace ada_report_test

namespace ada_report_test {
namespace {

TEST_F(AdaReportDb, DeclarationLocationsAndDisplayNames) {
  KdbEntity* count = find("Pkg.Count");
  KdbEntity* a = fileNamed("a.adb");
  ASSERT_TRUE(count && a);
  KdbEntity* file = nullptr;
  std::string line;
  EXPECT_EQ(ada_reportDeclLocation(count, &file, &line), "a.adb");
  EXPECT_EQ(file, a);
  EXPECT_EQ(line, "2");
  // A file is declared nowhere: no file, line "0", an empty name.
  EXPECT_EQ(ada_reportDeclLocation(a, &file, &line), "");
  EXPECT_EQ(file, nullptr);
  EXPECT_EQ(line, "0");

  EXPECT_EQ(ada_reportDisplayName(count), "Count");
  EXPECT_EQ(ada_reportDisplayNameFor(adarep::kRowDeclarationTree, count), "Pkg.Count");
  ada_reportSetFullnames(1);
  EXPECT_EQ(ada_reportDisplayName(count), "Pkg.Count");
  EXPECT_EQ(ada_reportDisplayName(a), "a.adb");
  ada_reportSetFullFilenames(1);
  EXPECT_EQ(ada_reportDisplayName(a), kdbEntityLongname(a));
}

}  // namespace
}  // namespace ada_report_test
