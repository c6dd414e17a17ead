// The table of contents: its sections, links and summaries, the header of
// the project's own, and a crawl of a whole published output from its entry
// page.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "kdb/objects/kdb_collection.h"
#include "lang/proj/lang_c_proj.h"
#include "publish/run.h"
#include "publish/toc.h"
#include "publish_support.h"
#include "util/system/vlthome.h"

namespace {

using namespace publishtest;
namespace fs = std::filesystem;

class TocTest : public PublishTest {
 protected:
  void SetUp() override {
    PublishTest::SetUp();
    vlthomeSet(KW_SOURCE_DIR "/home");
  }
  // The table of contents alone, written into out/.
  std::string toc() {
    fs::create_directories(dir.file("out"));
    // The Toc constructor writes toc.html into the given directory, which must exist first. "demo"
    // is the project name that the review address cr/demo.pdf uses.
    Toc made("demo", dir.file("out"), std::string(KW_SOURCE_DIR) + "/home/conf/zp");
    return readFile(dir.file("out/toc.html"));
  }
};

// Only code sets A and B are chosen. CrPdfPerFile "0" gives each set's review a .pdf address, and
// "1" gives it an .html address.
TEST_F(TocTest, CodeSetSectionsLinkTheirReviewAndMetrics) {
  createC({{"a.c", "int a;\n"}});
  cProjSetZpCollectionsAll(0);
  const char* sets[] = {"A", "B"};
  cProjSetZpCollectionsSelected(sets, 2);
  for (const auto& [perFile, ending] : std::vector<std::pair<const char*, std::string>>{{"0", ".pdf"}, {"1", ".html"}}) {
    cProjSetCrPdfPerFile(perFile);
    const std::string page = toc();
    // The project's own review is not written while code sets are chosen.
    EXPECT_TRUE(contains(page, "<li>Code Review (PDF)\n<br>\n</li>")) << perFile;
    EXPECT_FALSE(contains(page, "cr/demo")) << perFile;
    for (const std::string set : {"A", "B"}) {
      EXPECT_TRUE(contains(page, "<b>Codeset: " + set + "\n</b>")) << set;
      EXPECT_TRUE(contains(page, "<a href='cr/" + set + ending + "' target='_blank'>Code Review (PDF)</a>")) << set;
      EXPECT_TRUE(contains(page, "<a href='metrics/" + set + ".csv' target='_blank'>(csv)</a>")) << set;
      EXPECT_TRUE(contains(page, "<a href='metrics/" + set + "/index.html' target='_blank'>(html)</a>")) << set;
    }
  }
  // With every file in one set, the project's review is linked and there is
  // no code-set section.
  cProjSetZpCollectionsAll(1);
  cProjSetCrPdfPerFile("0");
  const std::string page = toc();
  EXPECT_TRUE(contains(page, "<a href='cr/demo.pdf' target='_blank'>Code Review (PDF)</a>"));
  EXPECT_FALSE(contains(page, "Codeset:"));
}

// setReports takes seven on/off flags, and the cases show which titles are linked under these
// flags. A disabled report is still listed, as a plain <li> item with no address.
TEST_F(TocTest, DisabledReportsAreNamedWithoutALink) {
  createC({{"a.c", "int a;\n"}});
  setReports({1, 0, 0, 0, 1, 0, 1});
  const std::string page = toc();
  struct Case {
    const char* title;
    const char* address;
    bool linked;
  };
  const std::vector<Case> cases = {
      {"Navigational&#47;Maintenance view of Project (HTML)", "nav/index.html", true},
      {"Kenwise Reports and Analysis of Project", "kenreports/index.html", true},
      {"Globals Report", "globalreports/globalreports.html", true},
      {"Globals Used", "ioreports/ioreports.html", false},
      {"Code Review (PDF)", "cr/demo.pdf", false},
  };
  for (const Case& c : cases) {
    const std::string link = std::string("<a href='") + c.address + "' target='_blank'>" + c.title + "</a>";
    EXPECT_EQ(contains(page, link), c.linked) << c.title;
    // Each title appears either as a link or as a bare list item, never as both.
    EXPECT_EQ(contains(page, std::string("<li>") + c.title + "\n"), !c.linked) << c.title;
  }
  EXPECT_TRUE(contains(page, "<li>Metrics <font size=\"-1\">(csv)</font> <font size=\"-1\">(html)</font>"));
  EXPECT_FALSE(contains(page, "ApiDoc"));  // only with VLT_APIDOC
  // VLT_APIDOC is read when the page is made and cleared straight after, so later tests see no
  // ApiDoc entry.
  setenv("VLT_APIDOC", "1", 1);
  setReports({1, 1, 1, 1, 1, 1, 1});
  const std::string apidoc = toc();
  unsetenv("VLT_APIDOC");
  EXPECT_TRUE(contains(apidoc, "<li>ApiDoc <font size=\"-1\">(chm)</font> <font size=\"-1\"><a href='apidoc/index.html'"));
}

// "../x<y>&" is HTML-escaped where it is shown, with the slash as &#47;. In addresses it becomes
// _.._x_y__: slash, '<', '>' and '&' turn into '_' and the leading dots gain an underscore, as
// siteSafeFileName does.
TEST_F(TocTest, NamesAreEscapedAndLinksUseTheSafeName) {
  createC({{"a.c", "int a;\n"}});
  cProjSetZpCollectionsAll(0);
  const char* sets[] = {"../x<y>&"};
  cProjSetZpCollectionsSelected(sets, 1);
  const std::string page = toc();
  EXPECT_TRUE(contains(page, "<b>Codeset: ..&#47;x&lt;y&gt;&amp;\n</b>"));
  EXPECT_FALSE(contains(page, "<y>"));
  EXPECT_TRUE(contains(page, "<a href='cr/_.._x_y__.pdf'"));
  EXPECT_TRUE(contains(page, "<a href='metrics/_.._x_y__.csv'"));
  EXPECT_TRUE(contains(page, "<a href='metrics/_.._x_y__/index.html'"));
}

// tocMetricLabel gives a display label, null for a metric the summary hides, and the metric's own
// name when it has no label.
TEST_F(TocTest, SummaryShowsLabelledMetricsOtherThanZero) {
  const std::vector<std::pair<const char*, const char*>> labels = {
      {"CountLine", "Total lines"}, {"PercentComment", "Comments"}, {"CountDeclFunction", "Functions"},
      {"CountStmtDecl", nullptr},   {"CountLineInactive", nullptr}, {"CountSemicolon", "CountSemicolon"}};
  for (const auto& [metric, label] : labels) {
    const char* got = tocMetricLabel(metric);
    EXPECT_EQ(got ? std::string(got) : "none", label ? std::string(label) : "none") << metric;
  }

  // a.c has four lines and b.c has one, so the project total is 5. The code set one holds only a.c
  // and totals 4 lines in one file.
  createC({{"src/a.c", "int f(void)\n{\n  return 1;\n}\n"}, {"src/b.c", "int g;\n"}});
  cProjSetZpOutputDir(dir.file("out").c_str());
  setReports({0, 0, 1, 0, 0, 0, 0});
  cProjSetZpCollectionsAll(0);
  const char* sets[] = {"one"};
  cProjSetZpCollectionsSelected(sets, 1);
  Collection::AddFile("one", dir.file("src/a.c").c_str());
  ASSERT_EQ(GenerateReports(capture, 0), RUN_OK);
  const std::string page = readFile(dir.file("out/toc.html"));
  // The page is cut at the code-set heading: the part before it is the project's summary, and the
  // rest is the set's.
  const std::string project = page.substr(0, page.find("Codeset: one"));
  const std::string codeset = page.substr(page.find("Codeset: one"));
  EXPECT_TRUE(contains(project, "<td>Total lines:</td>\n      <td align=right>5</td>"));
  EXPECT_TRUE(contains(project, "<td>Files:</td>\n      <td align=right>2</td>"));
  EXPECT_TRUE(contains(codeset, "<td>Total lines:</td>\n      <td align=right>4</td>"));
  EXPECT_TRUE(contains(codeset, "<td>Files:</td>\n      <td align=right>1</td>"));
  EXPECT_FALSE(contains(page, "Classes:"));  // 0
  EXPECT_FALSE(contains(page, "CountStmtDecl"));
  EXPECT_TRUE(contains(page, "<a href='cr_c_explained.jpg' target='_blank'>How to read Code Review output</a>"));
}

TEST_F(TocTest, EntryPagesImagesAndTheProjectsOwnHeader) {
  createC({{"a.c", "int a;\n"}});
  toc();
  for (const char* image : {"VLT_Logo.gif", "topbar.jpg", "cr_c_explained.jpg"})
    EXPECT_GT(fs::file_size(dir.file(std::string("out/") + image)), 0u) << image;
  // Only the C reading guide is copied for a C project.
  EXPECT_FALSE(exists(dir.file("out/cr_ada_explained.jpg")));
  const std::string index = readFile(dir.file("out/index.html"));
  EXPECT_TRUE(contains(index, "<title>PressMark Table of Contents</title>"));
  EXPECT_TRUE(contains(index, "<frameset rows=\"100,*,60\""));
  EXPECT_TRUE(contains(readFile(dir.file("out/header.html")), "<img src=\"topbar.jpg\" width=\"800\" height=\"76\">"));
  const std::string footer = readFile(dir.file("out/footer.html"));
  EXPECT_TRUE(contains(footer, "<a href='genlog.html' target='_blank'>log file</a>"));
  // The only link of the footer is the log: no address outside the output.
  EXPECT_EQ(std::regex_search(footer, std::regex("href='(?!genlog.html')")), false);

  struct Case {
    bool header;
    const char* height;
    const char* rows;
  };
  write(dir.file("mine.html"), "<html><body>our banner</body></html>\n");
  // A plain number or a percentage sets the first frame row. A value carrying quotes and other
  // text falls back to 100, and so does any height when the header file is missing and the default
  // banner is used.
  const std::vector<Case> cases = {
      {true, "150", "150,*,60"}, {true, "30%", "30%,*,60"}, {true, "1\" onload=\"x", "100,*,60"},
      {false, "150", "100,*,60"},  // a header file that is not there: the banner
  };
  for (const Case& c : cases) {
    cProjSetZpTocHeader(c.header ? dir.file("mine.html").c_str() : dir.file("missing.html").c_str());
    cProjSetZpTocHeaderHeight(c.height);
    toc();
    EXPECT_TRUE(contains(readFile(dir.file("out/index.html")), std::string("<frameset rows=\"") + c.rows + "\""))
        << c.height;
    EXPECT_EQ(contains(readFile(dir.file("out/header.html")), "our banner"), c.header) << c.height;
  }
}

// Every address of a page (href and src attributes), decoded.
std::vector<std::string> linkedAddresses(const std::string& page) {
  // Either quote style is accepted, and the group that matched tells which one held the value.
  static const std::regex attribute(R"re((?:href|src)\s*=\s*(?:'([^']*)'|"([^"]*)"))re", std::regex::icase);
  std::vector<std::string> out;
  for (std::sregex_iterator it(page.begin(), page.end(), attribute), end; it != end; ++it) {
    std::string address = (*it)[1].matched ? (*it)[1].str() : (*it)[2].str();
    // &amp; is decoded last, so an encoded "&amp;quot;" becomes "&quot;" and not a quote.
    for (const auto& [entity, c] : std::vector<std::pair<std::string, std::string>>{
             {"&quot;", "\""}, {"&#39;", "'"}, {"%20", " "}, {"&amp;", "&"}})
      for (size_t at; (at = address.find(entity)) != std::string::npos;) address.replace(at, entity.size(), c);
    // Fragment and query are cut off. An address that is then empty (a bare #fragment) or holds a
    // ':' (a scheme) is not a file.
    address = address.substr(0, address.find_first_of("#?"));
    if (address.empty() || address.find(':') != std::string::npos) continue;  // javascript:, mailto:, http:
    out.push_back(address);
  }
  return out;
}

TEST_F(TocTest, CrawlFromTheEntryPageFindsEveryLinkedFile) {
  // b,c.c has a comma in its name, and the second set's name "../odd" appears as _.._odd in
  // addresses.
  createC({{"src/a.c", "#include \"a.h\"\nint f(void) { return 1; }\n"}, {"src/a.h", "int f(void);\n"},
           {"src/b,c.c", "static int g(int x) { return x; }\n"}});
  cProjSetZpOutputDir(dir.file("out").c_str());
  setReports({1, 0, 1, 0, 1, 0, 0});
  cProjSetZpCollectionsAll(0);
  const char* sets[] = {"core", "../odd"};
  cProjSetZpCollectionsSelected(sets, 2);
  Collection::AddFile("core", dir.file("src/a.c").c_str());
  Collection::AddFile("../odd", dir.file("src/b,c.c").c_str());
  ASSERT_EQ(GenerateReports(capture, 0), RUN_OK);

  // The root is canonical, so the paths in seen and the final containment check use the same
  // spelling.
  const fs::path root = fs::canonical(dir.file("out"));
  std::set<fs::path> seen;
  std::vector<fs::path> todo = {root / "index.html"};
  std::vector<std::string> broken;
  while (!todo.empty()) {
    const fs::path page = todo.back();
    todo.pop_back();
    // A page is added to seen before the extension test, so linked non-HTML files such as the csv
    // files count as reached without being parsed.
    if (!seen.insert(page).second || page.extension() != ".html") continue;
    for (const std::string& address : linkedAddresses(readFile(page.string()))) {
      // lexically_normal folds "../", so a file reached from two pages is one entry in seen.
      const fs::path target = (page.parent_path() / address).lexically_normal();
      if (!exists(target.string()))
        broken.push_back(page.lexically_relative(root).string() + " -> " + address);
      else
        todo.push_back(target);
    }
  }
  EXPECT_EQ(broken, std::vector<std::string>{});
  for (const char* reached : {"toc.html", "nav/index.html", "kenreports/index.html", "metrics/demo/index.html",
                              "metrics/core/index.html", "metrics/_.._odd/body.html", "metrics/core.csv",
                              "metrics/_.._odd.csv", "genlog.html"})
    EXPECT_TRUE(seen.count(root / reached)) << reached;
  // No file of the output may resolve to a path outside it, for instance through a symbolic link.
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root))
    EXPECT_EQ(fs::canonical(entry.path()).string().rfind(root.string(), 0), 0u) << entry.path();
}

}  // namespace
