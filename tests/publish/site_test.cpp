// The navigational site: file-name splitting and tree order, the data file
// lines, escaping, letter paging of the indexes, and whole site runs on C
// projects on disk (pages parsed back, scripts checked, links followed).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "kdb/model/kdb_ref.h"
#include "kdb/write/kdb_writer.h"
#include "lang/scan/lang_scan.h"
#include "lang/proj/lang_c_proj.h"
#include "publish/run.h"
#include "publish/site.h"
#include "publish_support.h"
#include "util/system/vlthome.h"

namespace {

namespace fs = std::filesystem;
using namespace publishtest;

// Both slash kinds separate components, and a drive letter or a \\server prefix stays as the first
// one. The bracketed form uses dots inside the brackets, where '-' removes the component before
// it. '.' is dropped, '..' removes the previous component, and a leading slash leaves no empty
// component. In each case the last component comes back on its own.
TEST(SiteNames, GetRootListSplitsEveryFormOfFileName) {
  struct Case {
    const char* name;
    std::vector<std::string> components;
    const char* last;
  };
  const Case cases[] = {
      {"src/util/x.c", {"src", "util"}, "x.c"},
      {"x.c", {}, "x.c"},
      {"src\\util\\x.c", {"src", "util"}, "x.c"},
      {"C:\\src\\x.c", {"C:", "src"}, "x.c"},
      {"\\\\server\\share\\x.c", {"\\\\server", "share"}, "x.c"},
      {"[top.sub]x.c", {"top", "sub"}, "x.c"},
      {"[top.sub.-.other]x.c", {"top", "other"}, "x.c"},
      {"a/./b/../c/x.c", {"a", "c"}, "x.c"},
      {"/abs/x.c", {"abs"}, "x.c"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> components;
    std::string last;
    getRootList(c.name, &components, &last);
    EXPECT_EQ(components, c.components) << c.name;
    EXPECT_EQ(last, c.last) << c.name;
  }
}

// Shown order: a greater depth sorts later whatever the names. At equal depth, names and then
// parents' names are compared as bytes, so "Src" sorts before "src" ('S' is 0x53, 's' is 0x73).
TEST(SiteNames, DirectoryTreeOrderAndIds) {
  SiteDirEntry root;
  root.name = "src";
  SiteDirEntry a, b, deeper, otherParent;
  a.name = "Src";
  b.name = "src";
  deeper.name = "a";
  deeper.depth = 2;
  deeper.parent = &root;
  otherParent.name = "a";
  otherParent.depth = 2;
  otherParent.parent = &a;
  EXPECT_LT(dirEntityCompare(a, b), 0);  // bytes: case matters, two entries
  EXPECT_GT(dirEntityCompare(b, a), 0);
  // root and b have the same name and the same default depth and parent, so they compare equal
  // even though they are different objects.
  EXPECT_EQ(dirEntityCompare(b, root), 0);
  EXPECT_GT(dirEntityCompare(deeper, b), 0);            // depth first
  EXPECT_GT(dirEntityCompare(deeper, otherParent), 0);  // then the parent's name

  // siteAddFile splits each path into directory entries. Two top directories come out, inc before
  // src, and src's children are sorted by name although b.c was added first.
  SiteDirList tree;
  siteAddFile(&tree, "src/b.c", 2, "/p/src/b.c", 10, 8);
  siteAddFile(&tree, "src/a.c", 1, "/p/src/a.c", 5, 4);
  siteAddFile(&tree, "inc/a.h", 3, "/p/inc/a.h", 3, 3);
  ASSERT_EQ(tree.size(), 2u);
  EXPECT_EQ(tree[0]->name, "inc");
  EXPECT_EQ(tree[1]->name, "src");
  // A directory's fullPath ends with a slash.
  EXPECT_EQ(tree[1]->fullPath, "src/");
  ASSERT_EQ(tree[1]->children.size(), 2u);
  EXPECT_EQ(tree[1]->children[0]->name, "a.c");
  EXPECT_EQ(tree[1]->children[0]->depth, 2);
  // The fifth argument ends up as the file entry's line count.
  EXPECT_EQ(tree[1]->children[1]->lines, 10);
}

TEST(SiteNames, DataLinesPageNamesAndEscapes) {
  // The line is the name, '=', then the id and the two numbers after it, separated by colons, and
  // a closing 1.
  EXPECT_EQ(siteProjDataLine("src/x.c", 1234, 0, 2), "src/x.c=1234:0:2:1\n");
  // Pages go into html<id/1000>: 999 stays in html0, and 1000 starts html1.
  EXPECT_EQ(siteSubDir(999), "html0");
  EXPECT_EQ(siteSubDir(1000), "html1");
  EXPECT_EQ(siteSourcePage("nav", 2500), "nav/html2/s2500.html");
  EXPECT_EQ(siteEntityPage("nav", 7), "nav/html0/ib7.html");

  // Backslash, quotes and line ends get backslash escapes. '<', '>', '&' and control characters
  // become \x escapes, so a string can hold "</script>" without ending its script block.
  const std::pair<const char*, const char*> js[] = {
      {"it's", "it\\'s"},           {"a\\b", "a\\\\b"},       {"\"q\"", "\\\"q\\\""},
      {"l1\nl2\r", "l1\\nl2\\r"},   {"</script>", "\\x3c/script\\x3e"}, {"a&b", "a\\x26b"},
      {"\x01", "\\x01"},            {"plain", "plain"}};
  for (const auto& [in, out] : js) EXPECT_EQ(siteJsString(in), out) << in;

  // Slashes, tabs, quotes, '<', '>', '&', '%', '?' and '#' each become '_', while spaces stay. The
  // names here that begin with '..' and the empty name gain a leading underscore, so ../../etc/x
  // becomes the single name _.._.._etc_x.
  const std::pair<const char*, const char*> files[] = {
      {"Files Tree", "Files Tree"}, {"../../etc/x", "_.._.._etc_x"}, {"..", "_.."},
      {"a/b", "a_b"},              {"tab\there", "tab_here"},     {"", "_"},
      {"q'\"<>&%?#", "q________"}};
  for (const auto& [in, out] : files) EXPECT_EQ(siteSafeFileName(in), out) << in;

  // Letters map to 1..26 in either case. Underscore, tilde and a UTF-8 lead byte all map to 0, the
  // non-alpha page.
  EXPECT_EQ(siteIndexLetter("_gamma"), 0);
  EXPECT_EQ(siteIndexLetter("Alpha"), 1);
  EXPECT_EQ(siteIndexLetter("zeta"), 26);
  EXPECT_EQ(siteIndexLetter("~x"), 0);
  EXPECT_EQ(siteIndexLetter("\xc3\xa9t\xc3\xa9"), 0);
}

// A C project published into out/ with the installation's templates.
class SiteTest : public PublishTest {
 protected:
  void SetUp() override {
    PublishTest::SetUp();
    vlthomeSet(KW_SOURCE_DIR "/home");
  }
  // Creates the sources, puts the output under dir/out, publishes, and returns the navigational
  // directory out/nav.
  std::string publish(const std::vector<std::pair<std::string, std::string>>& sources) {
    createC(sources);
    cProjSetZpOutputDir(dir.file("out").c_str());
    EXPECT_EQ(GenerateReports(capture, 0), RUN_OK);
    return dir.file("out/nav");
  }
};

std::vector<std::string> scriptBlocks(const std::string& page) {
  std::vector<std::string> blocks;
  // The body match is non-greedy, so each script element matches on its own; icase also catches
  // <SCRIPT>.
  const std::regex block(R"(<script[^>]*>([\s\S]*?)</script>)", std::regex::icase);
  for (auto it = std::sregex_iterator(page.begin(), page.end(), block); it != std::sregex_iterator(); ++it)
    blocks.push_back((*it)[1]);
  return blocks;
}

std::string withoutScripts(const std::string& page) {
  return std::regex_replace(page, std::regex(R"(<script[^>]*>[\s\S]*?</script>)", std::regex::icase), "");
}

TEST_F(SiteTest, SiteOfACProjectIsCompleteEscapedAndLinked) {
  // One file name holds a quote, angle brackets and an ampersand. main.c declares objects starting
  // with '_', 'A' and 'b' for letter paging.
  const std::string nav = publish({{"src/it's <ok> & co.c", "int weird(void) { return 0; }\n"},
                                   {"src/main.c", "#define LIMIT 3\nstruct point { int x; };\n"
                                                  "int _gamma, Alpha, beta;\nint main(void) { return LIMIT; }\n"}});
  const std::string index = readFile(nav + "/index.html");
  EXPECT_NE(index.find("<frameset cols='350,*'"), std::string::npos);
  EXPECT_TRUE(exists(dir.file("out/treeview/ftiens4.js")));
  EXPECT_TRUE(exists(nav + "/filters/All entities.html"));
  EXPECT_TRUE(exists(nav + "/filters/frames.html"));
  // zpSearch.pl must be executable by its owner to run as a CGI script.
  EXPECT_EQ(fs::status(nav + "/zpSearch.pl").permissions() & fs::perms::owner_exec, fs::perms::owner_exec);
  // Each index has its page, a TOC page, a non-alpha page and a z page. The z page exists although
  // no name here starts with z.
  for (const char* name : {"fullindex", "fileindex", "objindex", "typeindex", "funcindex", "macroindex",
                           "classindex"}) {
    EXPECT_TRUE(exists(nav + "/index/" + name + ".html")) << name;
    EXPECT_TRUE(exists(nav + "/index/" + name + "TOC.html")) << name;
    EXPECT_TRUE(exists(nav + "/index/" + name + "_non.html")) << name;
    EXPECT_TRUE(exists(nav + "/index/" + name + "_z.html")) << name;
  }
  // Letter paging: _gamma, Alpha, beta in that order, chained by iH and iF.
  const std::string non = readFile(nav + "/index/objindex_non.html");
  // iH takes the page title and the previous page, 0 on the first page. iF names the next page, 0
  // on the last.
  EXPECT_NE(non.find("parent.iH('Object Index: Non-Alpha',0)"), std::string::npos);
  EXPECT_NE(non.find("parent.iF('objindex_a.html')"), std::string::npos);
  EXPECT_NE(readFile(nav + "/index/objindex_a.html").find("parent.iH('Object Index: A','objindex_non.html')"),
            std::string::npos);
  EXPECT_NE(readFile(nav + "/index/objindex_b.html").find("parent.iH('Object Index: B','objindex_a.html')"),
            std::string::npos);
  EXPECT_NE(readFile(nav + "/index/funcindex_w.html").find("parent.iF(0)"), std::string::npos);  // weird, the last

  // The same file ids in projdata.js and proj.data.
  std::smatch m;
  const std::string projdata = readFile(nav + "/projdata.js");
  ASSERT_TRUE(std::regex_search(projdata, m, std::regex("var filesList = '([0-9:]*)'")));
  std::set<std::string> listed, data;
  const std::regex number("[0-9]+"), dataId("=([0-9]+):");
  for (auto it = std::sregex_iterator(projdata.begin(), projdata.end(), number);
       it != std::sregex_iterator(); ++it)
    listed.insert(it->str());
  const std::string projData = readFile(nav + "/proj.data");
  for (auto it = std::sregex_iterator(projData.begin(), projData.end(), dataId);
       it != std::sregex_iterator(); ++it)
    data.insert((*it)[1]);
  // Both files must list the same file ids: two, one for each source.
  EXPECT_EQ(listed, data);
  EXPECT_EQ(listed.size(), 2u);

  // Every page: no raw <ok> outside scripts, every inline script parses,
  // every relative link and source leads to a file.
  const fs::path scripts = dir.file("scripts");
  // Each inline script is saved to its own numbered file, so node can compile them all in one run.
  fs::create_directories(scripts);
  int scriptCount = 0;
  bool sawTotals = false;
  for (const auto& entry : fs::recursive_directory_iterator(nav)) {
    if (entry.path().extension() != ".html") continue;
    const std::string page = readFile(entry.path().string());
    // Scripts are removed first because only page text is checked. A raw <ok> there would mean the
    // odd file name reached the HTML unescaped.
    EXPECT_EQ(withoutScripts(page).find("<ok>"), std::string::npos) << entry.path();
    sawTotals = sawTotals || page.find("Totals: 2 files") != std::string::npos;
    for (const std::string& block : scriptBlocks(page)) {
      const std::string file = (scripts / ("s" + std::to_string(scriptCount++) + ".js")).string();
      std::ofstream(file) << block;
    }
    const std::regex link(R"((?:href|src)\s*=\s*['"]([^'"]*)['"])", std::regex::icase);
    for (auto it = std::sregex_iterator(page.begin(), page.end(), link); it != std::sregex_iterator(); ++it) {
      std::string target = (*it)[1];
      // Links with a scheme are not files and are skipped. In the rest, %20 goes back to a space,
      // because page names such as "All entities.html" contain one.
      if (target.rfind("javascript:", 0) == 0 || target.rfind("http", 0) == 0 || target.rfind("mailto:", 0) == 0)
        continue;
      for (size_t at; (at = target.find("%20")) != std::string::npos;) target.replace(at, 3, " ");
      EXPECT_TRUE(exists((entry.path().parent_path() / target).string())) << entry.path() << " -> " << target;
    }
  }
  EXPECT_TRUE(sawTotals);
  ASSERT_GT(scriptCount, 50);
  // Without node, the parse check is skipped.
  if (std::system("node --version >/dev/null 2>&1") == 0) {
    // One node process compiles every block (as a function body, which
    // parses the same statements) and names the first that fails.
    const std::string command =
        "cd '" + scripts.string() +
        "' && node -e \"const fs=require('fs');for(const f of fs.readdirSync('.')){try{new Function("
        "fs.readFileSync(f,'utf8'))}catch(e){console.log(f,e.message);process.exit(1)}}\"";
    EXPECT_EQ(std::system(command.c_str()), 0);
  }
}

// With no files the run stops, and index.html is a copy of the zpFail.html template. options.js is
// not written.
TEST_F(SiteTest, ProjectWithoutFilesKeepsTheFailurePage) {
  const std::string nav = publish({});
  EXPECT_TRUE(saw("Processing Terminated: No files defined in project"));
  EXPECT_EQ(readFile(nav + "/index.html"), readFile(KW_SOURCE_DIR "/home/conf/zp/zpFail.html"));
  EXPECT_FALSE(exists(nav + "/options.js"));
}

// Names beginning with '_', '~' or a non-ASCII byte all share fileindex_non. The 250 objects
// f0..f249 all go to the f page, which splits them into three tables separated by </TABLE><HR>.
TEST_F(SiteTest, NonLetterInitialsShareOnePageAndLongLettersSplitTables) {
  std::string many;
  for (int i = 0; i < 250; ++i) many += "int f" + std::to_string(i) + ";\n";
  const std::string nav =
      publish({{"_u/b.c", "int x1;\n"}, {"m/c.c", many}, {"~t/a.c", "int x2;\n"}, {"\xc3\xa9/d.c", "int x3;\n"}});
  const std::string non = readFile(nav + "/index/fileindex_non.html");
  EXPECT_NE(non.find("_u/b.c"), std::string::npos);
  EXPECT_NE(non.find("~t/a.c"), std::string::npos);
  EXPECT_NE(non.find("\xc3\xa9/d.c"), std::string::npos);
  const std::string f = readFile(nav + "/index/objindex_f.html");
  size_t tables = 0;
  for (size_t at = 0; (at = f.find("<TABLE WIDTH=95%>", at)) != std::string::npos; ++at) ++tables;
  EXPECT_EQ(tables, 3u);
  EXPECT_NE(f.find("</TABLE><HR>"), std::string::npos);
}

// Every filter page's stem already equals what siteSafeFileName returns for it. Files Tree adds
// entity documents with insDocX and directories with insFldX.
TEST_F(SiteTest, FilterPagesHaveSafeNamesAndDirectoryIdsPassEntities) {
  const std::string nav = publish({{"src/a.c", "int a(void) { return 0; }\n"}});
  const std::string select = readFile(nav + "/filters/select.html");
  EXPECT_NE(select.find("<option selected value='"), std::string::npos);
  for (const auto& entry : fs::directory_iterator(nav + "/filters"))
    EXPECT_EQ(siteSafeFileName(entry.path().stem().c_str()), entry.path().stem().string());
  const std::string tree = readFile(nav + "/filters/Files Tree.html");
  EXPECT_NE(tree.find("insDocX(ent_"), std::string::npos);
  // The directory's id lies past every entity's.
  std::smatch m;
  ASSERT_TRUE(std::regex_search(tree, m, std::regex("ent_([0-9]+)_0=insFldX")));
  KdbEntity** all = nullptr;
  int count = 0;
  kdbListEntity(&all, &count);
  EXPECT_GT(std::stoi(m[1]), count);
}

TEST_F(SiteTest, TreeviewCopyStopsAtAMissingFile) {
  // The templates are copied into a private home with treeview/ua.js removed, so the run's copy of
  // the treeview files meets that one missing file.
  fs::create_directories(dir.file("home/conf"));
  fs::copy(KW_SOURCE_DIR "/home/conf", dir.file("home/conf"), fs::copy_options::recursive);
  fs::remove(dir.file("home/conf/zp/treeview/ua.js"));
  vlthomeSet(dir.file("home").c_str());
  publish({{"a.c", "int a;\n"}});
  bool said = false;
  for (const std::string& text : texts())
    said = said || (text.rfind("file ", 0) == 0 && text.find("treeview/ua.js not found") != std::string::npos);
  EXPECT_TRUE(said);
  EXPECT_TRUE(exists(dir.file("out/treeview/ftv2vertline.gif")));  // the files before it
  EXPECT_FALSE(exists(dir.file("out/treeview/ua.js")));
}

TEST_F(SiteTest, AdaFilesListLeavesTheStandardLibraryOut) {
  // An Ada database is built directly through the writer, with no C project: two sources and one
  // file marked with library "standard".
  const std::string db = dir.file("p.kda");
  ASSERT_EQ(kdbDbCreate(db.c_str(), LANG_DIALECT_ADA95), 0);
  ASSERT_EQ(kdbDbOpen(db.c_str()), 0);
  ASSERT_EQ(kdbAnalyzeBegin(), 0);
  constexpr int kAdaFile = 0x101B;
  for (const auto& [path, library] : std::vector<std::pair<std::string, const char*>>{
           {dir.file("src/a.adb"), nullptr}, {dir.file("src/b.adb"), nullptr}, {"/lib/standard.ads", "standard"}}) {
    kdbWriteFileBegin(path.c_str(), nullptr, kAdaFile, LANG_DIALECT_ADA95, library);
    EXPECT_EQ(kdbWriteFileEnd(), 0);
  }
  ASSERT_EQ(kdbAnalyzeEnd(), 0);
  KdbEntity** files = nullptr;
  int count = 0;
  kdbListFile(&files, &count);
  ASSERT_EQ(count, 3);
  // The checks below rely on kdbListFile's order: the first two files are the project's and the
  // last is the library's.
  ASSERT_TRUE(siteEntityInStdLibrary(files[count - 1])) << "the fixture's last file is the standard one";
  const std::vector<KdbEntity*> published = siteFileList();
  ASSERT_EQ(published.size(), 2u);
  // siteFilesList joins the published file ids with ':', the same form as filesList in
  // projdata.js.
  EXPECT_EQ(siteFilesList(published),
            std::to_string(kdbEntityId(files[0])) + ":" + std::to_string(kdbEntityId(files[1])));
  (void)siteEntityList();  // builds the published kinds
  EXPECT_TRUE(siteEntityIsPublished(files[0]));
  EXPECT_FALSE(siteEntityIsPublished(files[2]));
}

}  // namespace
