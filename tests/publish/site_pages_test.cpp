// The site's source and entity pages: colour classes and styles, source
// lines (anchors, number widths, tabs, multi-line comments, inactive code,
// links), entity pages (variables, tree, links, graphics and report lists),
// every link of a whole site leading to its page, and the search script.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "kdb/model/kdb_kind.h"
#include "kdb/model/kdb_ref.h"
#include "lang/proj/lang_c_proj.h"
#include "lang/scan/lang_scan.h"
#include "publish/run.h"
#include "publish/site.h"
#include "publish/site_pages.h"
#include "publish_support.h"
#include "util/system/vlthome.h"

namespace {

namespace fs = std::filesystem;
using namespace publishtest;

// Each lexer token kind maps through its colour name to a two-letter class. Whitespace, newline
// and end of file all get "de", and so do an unknown colour name and a null one.
TEST(SitePagesNames, ColourClassesAndStyleLines) {
  const std::pair<int, const char*> tokens[] = {
      {LEX_COMMENT, "cm"}, {LEX_IDENTIFIER, "id"}, {LEX_KEYWORD, "kw"},   {LEX_LITERAL, "li"},
      {LEX_OPERATOR, "op"}, {LEX_PREPROCESSOR, "pp"}, {LEX_PUNCTUATION, "pu"}, {LEX_STRING, "st"},
      {LEX_WHITESPACE, "de"}, {LEX_NEWLINE, "de"}, {LEX_EOF, "de"}};
  for (const auto& [token, cls] : tokens) EXPECT_STREQ(siteSrcClassName(siteTokenColourName(token)), cls) << token;
  EXPECT_STREQ(siteSrcClassName("inactive"), "ia");
  EXPECT_STREQ(siteSrcClassName("LineNumber"), "ln");
  EXPECT_STREQ(siteSrcClassName("purple"), "de");
  EXPECT_STREQ(siteSrcClassName(nullptr), "de");

  // Each entry has five comma-separated fields: a colour name, a flag that picks a font colour (0)
  // or a div background (1), then red, green and blue. Values are clamped to 0..255 before they
  // are written as hex, so 300,-4,16 becomes ff, 00 and 10. Any other field count, or a field that
  // is not a number, gives an empty line.
  const std::pair<const char*, const char*> styles[] = {
      {"comment,0,255,0,0", "  font.cm { color:#ff0000; }\n"},
      {"inactive,1,255,240,245", "  div.ia { background:#fff0f5 ;}\n"},
      {"linenumber,0,0,0,171", "  a.ln { color:#0000ab; }\n"},
      {"string,0,300,-4,16", "  font.st { color:#ff0010; }\n"},  // out of range: clamped
      {"keyword,0,1,2", ""},                                     // too few fields
      {"keyword,0,1,2,3,4", ""},                                 // too many
      {"keyword,0,x,2,3", ""}};
  for (const auto& [entry, line] : styles) EXPECT_EQ(siteSrcStyleLine(entry), line) << entry;
}

// A C project published into out/ with the installation's templates; the
// pages are read back by id.
class SitePagesTest : public PublishTest {
 protected:
  // Points the installation home at the source tree, so publishing reads the real templates under
  // home/conf.
  void SetUp() override {
    PublishTest::SetUp();
    vlthomeSet(KW_SOURCE_DIR "/home");
  }
  // The output directory is set after the sources are created, so each test's site lands in
  // dir/out with its navigational pages under out/nav.
  void create(const std::vector<std::pair<std::string, std::string>>& sources) {
    createC(sources);
    cProjSetZpOutputDir(dir.file("out").c_str());
  }
  // Runs the whole publication and keeps out/nav for page(). A test may publish more than once,
  // and each run writes into the same tree.
  std::string publish() {
    EXPECT_EQ(GenerateReports(capture, 0), RUN_OK);
    nav = dir.file("out/nav");
    return nav;
  }
  // Scans every entity for the first one whose name matches exactly and whose kind passes
  // kdbIsKind against the kind string. A miss records a failure and returns null.
  KdbEntity* entity(const char* name, const char* kinds) {
    KdbEntity** all = nullptr;
    int count = 0;
    kdbListEntity(&all, &count);
    for (int i = 0; i < count; ++i)
      if (std::string(kdbEntityName(all[i])) == name && kdbIsKind(kdbEntityKind(all[i]), kinds)) return all[i];
    ADD_FAILURE() << "no entity " << name;
    return nullptr;
  }
  // Pages are grouped a thousand ids per directory, so prefix "s" and id 2500 give
  // nav/html2/s2500.html. A missing page records a failure, and readFile is still called on the
  // path.
  std::string page(const char* prefix, KdbEntity* e) {
    const std::string path = nav + "/html" + std::to_string(kdbEntityId(e) / 1000) + "/" + prefix +
                             std::to_string(kdbEntityId(e)) + ".html";
    EXPECT_TRUE(exists(path)) << path;
    return readFile(path);
  }
  // The division of one line of a source page.
  static std::string line(const std::string& source, int number) {
    std::smatch m;
    const std::regex division("<div class=(de|ia)>[^\\n]*<A NAME='" + std::to_string(number) + "'[^\\n]*");
    return std::regex_search(source, m, division) ? m.str() : std::string();
  }
  std::string nav;
};

TEST_F(SitePagesTest, SourceLinesAnchorsClassesTabsAndLinks) {
  std::string lines = "/* a comment\n   spanning\n   three lines */\n#if 0\nint gone;\n#endif\n"
                      "int counter;\nint main(void) {\n\tint local = counter;\n  return a<b(local);\n}\n";
  // The loop adds 109 empty lines, 12 to 120, so the last line number has three digits.
  for (int i = 12; i <= 120; ++i) lines += "\n";
  create({{"src/m.c", lines}, {"src/nine.c", "int x;\n\n\n\n\n\n\n\nint y;"}});
  publish();
  KdbEntity* file = entity("m.c", "c file");
  const std::string source = page("s", file);
  const std::string id = std::to_string(kdbEntityId(file));
  // The script names the file by its path as written, while the title escapes the slash as &#47;.
  EXPECT_NE(source.find("Xroot.sname = 'src/m.c';"), std::string::npos);
  EXPECT_NE(source.find("<title>Source: src&#47;m.c</title>"), std::string::npos);
  EXPECT_NE(source.find("href='../srcStyles.css'"), std::string::npos);
  // Width 4 (120 lines): four blanks before a one-digit number, two before
  // three digits.
  EXPECT_EQ(line(source, 5).find("<div class=ia>    <A NAME='5' class=ln href='javascript:Xroot.viewSource(" + id +
                                  ",5);'>5</A>  "),
            0u)
      << line(source, 5);
  EXPECT_EQ(line(source, 120).find("<div class=de>  <A NAME='120'"), 0u) << line(source, 120);
  // The comment's lines go on in its class.
  EXPECT_NE(line(source, 2).find("<font class=cm>   spanning"), std::string::npos) << line(source, 2);
  EXPECT_NE(line(source, 3).find("<font class=cm>   three lines *&#47;</font>"), std::string::npos);
  // The tab at column 0 is 8 blanks; '<' is escaped; the global is a link,
  // the local is not.
  const std::string nine = line(source, 9);
  EXPECT_NE(nine.find("</A>  <font class=de>        </font><font class=kw>int"), std::string::npos) << nine;
  EXPECT_NE(nine.find("</font><font class=id><A HREF='javascript:Xroot.ibLoad("), std::string::npos) << nine;
  const std::string counter = std::to_string(kdbEntityId(entity("counter", "c object")));
  EXPECT_NE(nine.find("<A HREF='javascript:Xroot.ibLoad(" + counter + ");'>"), std::string::npos) << nine;
  EXPECT_EQ(nine.find("ibLoad(" + std::to_string(kdbEntityId(entity("local", "c object"))) + ")"), std::string::npos);
  // In "a<b(local)" the link of a closes before its font does, and the '<' becomes &lt; in the
  // operator class.
  EXPECT_NE(line(source, 10).find("a</A></font><font class=op>&lt;"), std::string::npos) << line(source, 10);

  const std::string small = page("s", entity("nine.c", "c file"));
  EXPECT_EQ(line(small, 1).find("<div class=de>  <A NAME='1'"), 0u) << line(small, 1);
  EXPECT_EQ(line(small, 9).find("<div class=de>  <A NAME='9'"), 0u) << line(small, 9);

  // srcStyles.css holds the default colours: black text on a white background for de, and black
  // line numbers. The inactive background matches the style line tested above.
  const std::string css = readFile(nav + "/srcStyles.css");
  EXPECT_NE(css.find("  font.de { color:#000000; }\n  div.de { background:#ffffff; }\n"), std::string::npos);
  EXPECT_NE(css.find("  div.ia { background:#fff0f5 ;}\n"), std::string::npos);
  EXPECT_NE(css.find("  a.ln { color:#000000; }\n"), std::string::npos);
}

// With both options off, every font tag goes. Each line keeps an empty anchor with no padding, so
// viewSource links still find their line.
TEST_F(SitePagesTest, WithoutColourAndLineNumbers) {
  create({{"a.c", "int a;\nint b;\n"}});
  cProjSetZpColor(0);
  cProjSetZpLinenum(0);
  publish();
  const std::string source = page("s", entity("a.c", "c file"));
  EXPECT_EQ(source.find("<font"), std::string::npos);
  EXPECT_NE(source.find("<div class=de><A NAME='2' class=ln href='javascript:Xroot.viewSource("), std::string::npos);
  // Identifiers still become ibLoad links when colour is off; only the font wrappers are dropped.
  EXPECT_NE(source.find(");'></A>int <A HREF='javascript:Xroot.ibLoad("), std::string::npos) << source;
}

TEST_F(SitePagesTest, EntityPageVariablesTreeAndLists) {
  create({{"src/f.c", "#include \"missing.h\"\nint helper(int n) { return n; }\n"
                      "int caller(void) { return helper(2); }\n#define UNUSED it's\n"}});
  publish();
  KdbEntity* caller = entity("caller", "c function");
  KdbEntity* helper = entity("helper", "c function");
  KdbEntity* file = entity("f.c", "c file");
  const std::string ib = page("ib", caller);
  const std::string fileId = std::to_string(kdbEntityId(file));
  // The page opens with plain JavaScript variables: the entity's id and names, its kind, and the
  // id, line and path of the file that declares it.
  EXPECT_NE(ib.find("var id = " + std::to_string(kdbEntityId(caller)) + ";\nvar shortname = 'caller';\n"
                    "var longname = 'caller';\nvar kindname = 'Function';\nvar srcid = " + fileId +
                    ";\nvar srcline = 3;\nvar srcname = 'src/f.c';\n"),
            std::string::npos)
      << ib;
  EXPECT_NE(ib.find("foldersTree=gFld(\""), std::string::npos);
  EXPECT_NE(ib.find("foldersTree.treeID = \"" + std::to_string(kdbEntityId(caller)) + "\";"), std::string::npos);
  // Names in sections are blue links; a location links its line.
  EXPECT_NE(ib.find("ibLoad(" + std::to_string(kdbEntityId(helper)) + R"();\'\x3e\x3cfont color=\'#0000ff\'\x3e)"),
            std::string::npos)
      << ib;
  EXPECT_NE(ib.find("viewSource(" + fileId + ",3)"), std::string::npos);
  // Its call tree among its diagrams; no "Globals Used" report.
  const std::string callerId = std::to_string(kdbEntityId(caller));
  EXPECT_NE(ib.find("var graphics = new Array();\ngraphics[0]={eid:'"), std::string::npos) << ib;
  // Each graphics entry names its entity, its view and its image file. The call tree of caller is
  // e<id>.Invocation.png.
  EXPECT_NE(ib.find("={eid:'" + callerId + "',vname:'Invocation',file:'e" + callerId + ".Invocation.png'};"),
            std::string::npos)
      << ib;
  EXPECT_NE(ib.find("};\n\nvar ioreports = new Array();\n\n</script>"), std::string::npos);
  EXPECT_NE(ib.find("onLoad='Xroot.ibOnLoad(this)'"), std::string::npos);

  // A macro's quote reaches the page escaped.
  EXPECT_NE(page("ib", entity("UNUSED", "c macro")).find("var shortname = 'UNUSED';"), std::string::npos);
  // The unresolved include has no source page: its name is plain text.
  KdbEntity* missing = entity("missing.h", "c file");
  // siteHasSourcePage is false for the unresolved header. The file's page names it with no
  // viewSource link, and its own entity page has zero ids and an empty path.
  EXPECT_FALSE(siteHasSourcePage(missing));
  const std::string fileIb = page("ib", file);
  EXPECT_NE(fileIb.find("missing.h"), std::string::npos);
  EXPECT_EQ(fileIb.find("viewSource(" + std::to_string(kdbEntityId(missing)) + ","), std::string::npos);
  EXPECT_NE(page("ib", missing).find("var srcid = 0;\nvar srcline = 0;\nvar srcname = '';"), std::string::npos);
}

// With graphics off, no graphics array is written at all. The Globals Used list takes an entry
// only when the report's page is on disk.
TEST_F(SitePagesTest, GraphicsArrayOffAndGlobalsUsedPage) {
  create({{"g.c", "int g;\n"}});
  cProjSetZpGraphics(0);
  cProjSetZpReportEnabled("Globals Used", 1);
  publish();
  // Published again once the report's page of g is there.
  const int id = kdbEntityId(entity("g", "c object"));
  // The report's path groups ids by thousands, as the html directories do: id 2500 gives
  // ioreports/io2/io2500.html. The list entry gives the path below ioreports.
  write(dir.file("out/ioreports/io" + std::to_string(id / 1000) + "/io" + std::to_string(id) + ".html"), "<html>");
  publish();
  std::string ib = page("ib", entity("g", "c object"));
  EXPECT_EQ(ib.find("var graphics"), std::string::npos);
  EXPECT_NE(ib.find("ioreports[0]={eid:'" + std::to_string(id) + "',name:'Globals Used',file:'io" +
                    std::to_string(id / 1000) + "/io" + std::to_string(id) + ".html'};"),
            std::string::npos)
      << ib;
  // Without the report's page the list stays empty.
  EXPECT_NE(page("ib", entity("g.c", "c file")).find("var ioreports = new Array();\n\n</script>"), std::string::npos);
}

// Every ibLoad of the site has its entity page, every viewSource its source
// page with the line's anchor, and every published entity and file its
// pages.
TEST_F(SitePagesTest, EveryLinkOfTheSiteHasItsPage) {
  create({{"src/it's <ok> & co.c", "#include \"nowhere.h\"\nstruct s { int m; };\n"
                                  "int use(struct s* p) { return p->m; }\n"},
          {"src/deep/er/x.c", "static int hidden;\nint x(void) { return hidden; }\n"},
          {"inc/y.h", "#define Y(a) ((a) + 1)\ntypedef int yint;\nenum e { E1, E2 };\n"}});
  publish();
  // Keyed by the id in the page's file name. operator[] creates an entry even for a source page
  // with no anchors, so the key alone shows that the page exists.
  std::map<int, std::set<std::string>> anchors;  // source page id -> anchors
  std::set<int> entityPages;
  // Only pages directly under an html<n> directory count: prefix ib for entity pages and s for
  // source pages.
  const std::regex idPage(R"(html\d+/(ib|s)(\d+)\.html$)");
  const std::regex anchor(R"(<A NAME='(\d+)')");
  for (const auto& entry : fs::recursive_directory_iterator(nav)) {
    std::smatch m;
    const std::string path = entry.path().string();
    if (!std::regex_search(path, m, idPage)) continue;
    if (m[1] == "ib") {
      entityPages.insert(std::stoi(m[2]));
      continue;
    }
    std::set<std::string>& names = anchors[std::stoi(m[2])];
    const std::string text = readFile(path);
    for (auto it = std::sregex_iterator(text.begin(), text.end(), anchor); it != std::sregex_iterator(); ++it)
      names.insert((*it)[1]);
  }
  // Every entity from siteEntityList, and every file siteHasSourcePage accepts, must have its page
  // from the walk above.
  for (KdbEntity* e : siteEntityList()) EXPECT_TRUE(entityPages.count(kdbEntityId(e))) << kdbEntityName(e);
  KdbEntity** files = nullptr;
  int count = 0;
  kdbListFile(&files, &count);
  for (int i = 0; i < count; ++i)
    if (siteHasSourcePage(files[i])) {
      EXPECT_TRUE(anchors.count(kdbEntityId(files[i]))) << kdbEntityName(files[i]);
    }

  // The second walk reads every HTML page. An ibLoad id needs an entity page, and a viewSource id
  // needs a source page that holds the anchor of its line number.
  const std::regex ibLoad(R"(ibLoad\((\d+)\))"), viewSource(R"(viewSource\((\d+),(\d+)\))");
  int links = 0;
  for (const auto& entry : fs::recursive_directory_iterator(nav)) {
    if (entry.path().extension() != ".html") continue;
    const std::string text = readFile(entry.path().string());
    for (auto it = std::sregex_iterator(text.begin(), text.end(), ibLoad); it != std::sregex_iterator(); ++it, ++links)
      EXPECT_TRUE(entityPages.count(std::stoi((*it)[1]))) << entry.path() << ": " << it->str();
    for (auto it = std::sregex_iterator(text.begin(), text.end(), viewSource); it != std::sregex_iterator();
         ++it, ++links) {
      const auto page = anchors.find(std::stoi((*it)[1]));
      // The test stops at the first viewSource whose page is missing, because page->second would
      // not exist.
      ASSERT_NE(page, anchors.end()) << entry.path() << ": " << it->str();
      EXPECT_TRUE(page->second.count((*it)[2])) << entry.path() << ": " << it->str();
    }
  }
  // A floor on the link count makes sure the regexes found real links; with zero links every check
  // above would pass.
  EXPECT_GT(links, 100);
}

// The search script answers from the site's own source pages, whatever
// directory the client names, escaped and bounded.
TEST_F(SitePagesTest, SearchScriptSearchesItsOwnSiteOnly) {
  // The search script is Perl; with no interpreter the test is skipped, not failed.
  if (std::system("perl -e 1 >/dev/null 2>&1") != 0) GTEST_SKIP() << "no perl";
  std::string many = "int needle_first;\n";
  // needle_first plus needle0 to needle599 give b.c 601 matching lines, so with a.c's line a
  // case-insensitive search finds more than 500.
  for (int i = 0; i < 600; ++i) many += "int needle" + std::to_string(i) + ";\n";
  create({{"a.c", "int x = 1 < 2; /* <ok> needle */\n"}, {"b.c", many}});
  publish();
  // A second site under other/nav has its own data file and a source page saying "secret needle".
  // The script must not read it, even when publishdir names it.
  write(dir.file("other/nav/proj.data"), "secret.c=1:0:0:0\n");
  write(dir.file("other/nav/html0/s1.html"), "<div class=de><A NAME='1'>1</A>secret needle</div>\n");
  const auto search = [&](const std::string& body) {
    write(dir.file("body"), body);
    // The script runs as a CGI POST: CONTENT_LENGTH is the body's byte count, the body comes in on
    // standard input, and the answer is written to a file in the test directory.
    const std::string command = "cd '" + dir.path + "' && REQUEST_METHOD=POST CONTENT_LENGTH=" +
                                std::to_string(body.size()) + " perl '" + nav + "/zpSearch.pl' <body >answer";
    EXPECT_EQ(std::system(command.c_str()), 0);
    return readFile(dir.file("answer"));
  };
  // %3Cok%3E is <ok> URL-encoded. The matching line comes back HTML-escaped, after its file name
  // and line number.
  const std::string answer = search("searchstring=%3Cok%3E&publishdir=" + dir.file("other/nav"));
  EXPECT_NE(answer.find("a.c:1</a> <tt>int x = 1 &lt; 2; /* &lt;ok&gt; needle */</tt>"), std::string::npos)
      << answer;
  EXPECT_NE(answer.find("1 match."), std::string::npos);
  const std::string all = search("searchstring=NEEDLE&publishdir=" + dir.file("other/nav"));
  EXPECT_EQ(all.find("secret"), std::string::npos);
  // NEEDLE without matchcase matches the lowercase lines, and the answer stops at 500 of them.
  EXPECT_NE(all.find("500 matches (the first 500 shown)."), std::string::npos) << all.substr(0, 400);
  // With matchcase on, the uppercase word matches nothing. An empty body gives no search string
  // and also zero matches.
  EXPECT_NE(search("searchstring=NEEDLE&matchcase=on").find("<p>0 matches.</p>"), std::string::npos);
  EXPECT_NE(search("").find("<p>0 matches.</p>"), std::string::npos);
}

}  // namespace
