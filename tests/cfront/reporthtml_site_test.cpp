// The HTML report site over a real analysed project: the fixed pages, the
// table of contents, split pages and their indexes, link rules, escaping,
// annotated source pages and their frame pages, and a crawl that follows
// every link of whole runs in each split mode.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "cfront/reports/report.h"
#include "cfront/declarations/decl.h"
#include "cfront/host_recorder.h"
#include "cfront/html_crawl.h"
#include "cfront/report_db.h"
#include "cfront/reports/reporthtml.h"
#include "cfront/reports/reporthtml_site.h"
#include "cfront/reports/reporthtml_state.h"
#include "kdb/objects/kdb_project.h"
#include "kdb/model/kdb_ref.h"
#include "lang/proj/lang_c_proj.h"
#include "util/containers/ls.h"

namespace {

namespace fs = std::filesystem;

// src/util/a.c: a macro whose body holds markup, an enumeration, a static
// function, tabs and an inactive region on lines 10 to 12.
const char* kA =
    "#include \"../../inc/h.h\"\n"                     // 1
    "#define M(x) ((x) < 3 && \"<script>\")\n"         // 2
    "enum E { RED, GREEN };\n"                         // 3
    "static int helper(int v) { return v + 1; }\n"     // 4
    "int apply(int v)\n"                               // 5
    "{\n"                                              // 6
    "\treturn helper(v) + M(v) + RED + shared(v);\n"   // 7
    "}\n"                                              // 8
    "#if 0\n"                                          // 9
    "int dead1;\n"                                     // 10
    "int dead2;\n"                                     // 11
    "int dead3;\n"                                     // 12
    "#endif\n"                                         // 13
    "int\tz1;\n"                                       // 14
    "int unusedObject;\n"                              // 15
    "int lonely(void) { return 1; }\n";                // 16
// Declarations whose definitions lie in a.c (lines from the other file).
const char* kH = "int shared(int c);\nint apply(int v);\nint lonely(void);\n";
// a, b, c, c (an object and a parameter), d.
const char* kNames = "/* holds <a> & more */\nint a; int b; int c;\nvoid d(int c) { a = c; }\nvoid e(void) { undeclared(); }\n";
// Square overrides the virtual area, and total reaches it only through a Shape pointer.
const char* kShapes =
    "class Shape { public: virtual int area() { return 0; } int n; };\n"
    "class Square : public Shape { public: int area() { return side * side; } int side; };\n"
    "int total(Shape* s) { return s->area(); }\n";

std::string readFile(const std::string& path) {
  // The file is read in binary mode so page bytes are compared unchanged.
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// One report run with HTML output only; every report selected unless a list
// of titles is given.
int runReports(const std::string& out, int mode, int size, std::vector<const char*> titles = {}) {
  // The table is initialised before titles are looked up; the recorder collects the host messages
  // of this run only.
  report_InitOnce();
  kencSetCallback(HostRecorder::callback, KENC_RUN_REPORT);
  if (titles.empty()) {
    // Without a list every report is selected, by taking each title in index order.
    for (int i = 0; i < REPORT_COUNT; ++i) titles.push_back(reportTitle(i));
  }
  // The vector still owns the strings' pointers while reportSelect reads them.
  reportSelect(static_cast<int>(titles.size()), titles.data());
  reportSetHtml(out.c_str(), mode, size);
  const int status = report_Run();
  // The callback is cleared so messages from later calls do not reach this run's recorder.
  kencClearCallback();
  return status;
}

// The file entity whose long name ends with the name.
KdbEntity* fileEntity(const std::string& name) {
  // The first file whose long name ends with the given name wins; nullptr when none matches.
  KdbEntity** files = nullptr;
  int count = 0;
  kdbListFile(&files, &count);
  for (int i = 0; i < count; ++i) {
    const std::string l = kdbEntityLongname(files[i]);
    // The size check comes first because compare throws when its start position lies past the end
    // of the string.
    if (l.size() >= name.size() && l.compare(l.size() - name.size(), name.size(), name) == 0) return files[i];
  }
  return nullptr;
}

class ReportHtmlSite : public ReportDb {
 protected:
  void SetUp() override {
    ReportDb::SetUp();
    // The subdirectories must exist before analyse writes the sources into them.
    dir.mkdir("src/util");
    dir.mkdir("inc");
    decl_setCommentAssociation(1);  // comments are kept with the declarations
    analyse({{"src/util/a.c", kA, 1, 0}, {"inc/h.h", kH, 1, 1}, {"src/names.c", kNames, 1, 0},
             {"src/shapes.cpp", kShapes, 2, 0}});
    out = dir / "html";
    // Comment association is on only while the sources are analysed, so it affects nothing after
    // SetUp.
    decl_setCommentAssociation(0);
  }

  int run(int mode, int size, std::vector<const char*> titles = {}) {
    // The titles are moved into runReports, which may append to its own copy.
    return runReports(out, mode, size, std::move(titles));
  }

  // Page names are relative to the output directory out.
  std::string page(const std::string& name) { return readFile(out + "/" + name); }
  bool exists(const std::string& name) { return fs::exists(out + "/" + name); }

  HostRecorder host;
  std::string out;
};

TEST_F(ReportHtmlSite, NoReportEnabledWritesTheFixedPages) {
  // "none" matches no title, so no report is enabled, yet the run still succeeds.
  ASSERT_EQ(run(0, 1000, {"none"}), 0);
  for (const char* name : {"index.html", "title.html", "glossary.html", "table_of_contents.html"})
    EXPECT_TRUE(exists(name)) << name;
  const std::string toc = page("table_of_contents.html");
  EXPECT_NE(toc.find("(Index)"), std::string::npos);
  // An empty table of contents still has its (Index) heading but no "<br><p>" entry, and no date
  // line unless the date is turned on.
  EXPECT_EQ(toc.find("<br><p>"), std::string::npos) << "no entries";
  EXPECT_EQ(toc.find("Generated on:"), std::string::npos);
  const std::string index = page("index.html");
  EXPECT_NE(index.find("<FRAME SRC=\"title.html\" SCROLLLING=\"auto\" NAME=\"vlt\" >"), std::string::npos);
  EXPECT_EQ(index.find("<SCRIPT"), std::string::npos) << "the page script belongs to mode 2";
  EXPECT_NE(page("title.html").find("Project Metrics"), std::string::npos);
  EXPECT_NE(page("glossary.html").find("<a name=\"PComment\"><b>Ratio Comment/Code</b></a>"), std::string::npos);

  // The date setting is global, so it is turned on for this run only and then turned off again.
  reportSetDate(1);
  ASSERT_EQ(run(0, 1000, {"none"}), 0);
  reportSetDate(0);
  EXPECT_NE(page("table_of_contents.html").find("<FONT SIZE='-2'><b>Generated on:</b> "), std::string::npos);
}

class ReportHtmlSmall : public ReportDb {
 protected:
  HostRecorder host;
};

TEST_F(ReportHtmlSmall, EmptyReportHasAnEntryWithoutLinkAndNoPage) {
  analyse({{"plain.c", "int x;\n", 1, 0}});
  const std::string out = dir / "html";
  // The C-only file gives the class metrics report nothing, while the project metrics and
  // dictionary reports have content.
  ASSERT_EQ(runReports(out, 0, 1000, {"Class Metrics", "Project Metrics", "Data Dictionary"}), 0);
  const std::string toc = readFile(out + "/table_of_contents.html");
  // An empty report keeps its entry in the contents, but without a link and without a page of its
  // own.
  EXPECT_NE(toc.find("<br><p>Class Metrics \n"), std::string::npos) << toc;
  EXPECT_FALSE(fs::exists(out + "/classm.html"));
  EXPECT_NE(toc.find("<br><p><a TARGET=\"vlt\" href=\"projmr.html\">Project Metrics </a>"), std::string::npos);
  EXPECT_NE(toc.find("<br><p><a TARGET=\"vlt\" href=\"dictionary.html\">Data Dictionary Summary Report</a>"),
            std::string::npos);
  // The project metrics page counts the one analysed file.
  EXPECT_NE(readFile(out + "/projmr.html").find(std::string("<b>Files:</b>                  ") + "      1\n"), std::string::npos);
}

TEST_F(ReportHtmlSite, DisabledDictionaryMeansNoDictionaryLinks) {
  // The dictionary is switched off in the project as well as being left out of the selection;
  // after that, no page may even contain the word dictionary.
  cProjSetReportEnabled("Data Dictionary", 0);
  ASSERT_EQ(run(0, 1000, {"Annotated Source", "Function Cross Reference", "Invocation Tree"}), 0);
  EXPECT_EQ(page("table_of_contents.html").find("(Index)"), std::string::npos);
  EXPECT_FALSE(exists("entity_index.html"));
  for (const auto& entry : fs::directory_iterator(out))
    if (entry.is_regular_file()) {
      EXPECT_EQ(readFile(entry.path()).find("dictionary"), std::string::npos) << entry.path();
    }
}

TEST_F(ReportHtmlSite, MarkupInAMacroBodyIsEscapedEverywhere) {
  // Every report is run, so every page can be checked for unescaped markup from the macro M.
  ASSERT_EQ(run(0, 1000), 0);
  const std::string xref = page("macro_xref.html");
  EXPECT_NE(xref.find("Declared as: ((x) &lt; 3 &amp;&amp; &quot;&lt;script&gt;&quot;)"), std::string::npos)
      << xref;
  // An annotated source page is named by the file entity's anchor followed by ".html".
  const std::string source = page(std::string(reportEntityAnchor(fileEntity("src/util/a.c"))) + ".html");
  EXPECT_NE(source.find("&lt;script&gt;"), std::string::npos);
  // Every file of the output directory is scanned, so a raw <script> on any page fails the test.
  for (const auto& entry : fs::directory_iterator(out))
    if (entry.is_regular_file()) {
      EXPECT_EQ(readFile(entry.path()).find("<script>"), std::string::npos) << entry.path();
    }
}

TEST_F(ReportHtmlSite, AnnotatedSourceLinesTabsAndInactiveBlock) {
  KdbEntity* a = fileEntity("src/util/a.c");
  const std::string name = std::string(reportEntityAnchor(a)) + ".html";
  // Line 7 starts with a tab, line 14 has one after "int" (column 3). A tab
  // size of 0 is read as 8.
  const struct {
    int tabSize;
    const char* line7;
    const char* line14;
  } cases[] = {{4, "    </font><font color=\"#006FDD\">return", "int <a class="},
               {0, "        </font><font color=\"#006FDD\">return", "int     <a class="}};
  for (const auto& c : cases) {
    cProjSetTabsize(c.tabSize);
    ASSERT_EQ(run(0, 1000, {"Annotated Source", "Data Dictionary"}), 0);
    const std::string source = page(name);
    EXPECT_NE(source.find(c.line7), std::string::npos) << c.tabSize;
    EXPECT_NE(source.find(c.line14), std::string::npos) << c.tabSize;
  }
  // This is the page of the last run, made with a tab size of 0.
  const std::string source = page(name);
  // One inactive block holding exactly lines 10 to 12.
  const size_t open = source.find("<div class=\"i\">");
  ASSERT_NE(open, std::string::npos);
  // Exactly one inactive block exists, and its lines are found by their line anchors.
  EXPECT_EQ(source.find("<div class=\"i\">", open + 1), std::string::npos);
  const size_t close = source.find("</div>", open);
  ASSERT_NE(close, std::string::npos);
  const std::string block = source.substr(open, close - open);
  for (int line = 1; line <= 15; ++line) {
    const bool inside = block.find("<a name=\"" + std::to_string(line) + "\">") != std::string::npos;
    EXPECT_EQ(inside, line >= 10 && line <= 12) << line;
  }
  // Identifiers of the dictionary link to it; enumerators do not.
  EXPECT_NE(source.find("href=\"dictionary.html#"), std::string::npos);
  EXPECT_EQ(source.find(">RED</a>"), std::string::npos);
  EXPECT_NE(source.find(" defaultStatus = \"File: src/util/a.c\";"), std::string::npos);
}

TEST_F(ReportHtmlSite, ProjectColoursColourCategoriesAndLinks) {
  const char* colors[] = {"Keywords,0,0,111,221", "Enumerator Names,0,1,2,3", "Function Names,1,255,0,0",
                          "Inactive background,0,16,16,16", "Comments,0,0,128,0"};
  // These records take the same form as the colour lines of the common tests: a name, a rule
  // field, then red, green and blue.
  cProjSetRepColors(colors, 5);
  ASSERT_EQ(run(0, 1000, {"Annotated Source", "Data Dictionary"}), 0);
  const std::string source = page(std::string(reportEntityAnchor(fileEntity("src/util/a.c"))) + ".html");
  EXPECT_NE(source.find("div.i { background: #101010; }"), std::string::npos);
  // Enumerator Names is the second record, so its class is 2; its rule field of 0 makes a font
  // rule.
  EXPECT_NE(source.find("font.2 { color: #010203;} <!-- Enumerator Names -->\n"), std::string::npos);
  // Function Names is the third record, so its class is 3; its rule field of 1 makes a link rule,
  // a.3.
  EXPECT_NE(source.find("a.3 { color: #FF0000;} <!-- Function Names -->\n"), std::string::npos);
  EXPECT_NE(source.find("<font color=\"#010203\">RED"), std::string::npos) << "not a link, but coloured";
  EXPECT_NE(source.find("<a class=\"3\" href=\"dictionary.html#"), std::string::npos);
  EXPECT_NE(source.find(">helper</a>"), std::string::npos);

  // With comments placed before the declaration, names.c's leading comment shows up in the
  // dictionary, escaped and drawn in the Comments colour 008000.
  reportSetCommentStyle(2);  // comments before the declaration
  ASSERT_EQ(run(0, 1000, {"Annotated Source", "Data Dictionary"}), 0);
  reportSetCommentStyle(0);
  const std::string dictionary = page("dictionary.html");
  const size_t comment = dictionary.find("<font color=#008000>");
  ASSERT_NE(comment, std::string::npos) << dictionary;
  EXPECT_NE(dictionary.find("holds &lt;a&gt; &amp; more", comment), std::string::npos) << dictionary;
}

TEST_F(ReportHtmlSite, AssemblerFileIsOneEscapedBlock) {
  // A run that writes nothing creates the output directory for the direct call below.
  ASSERT_EQ(run(0, 1000, {"none"}), 0);
  const std::string path = dir.write("start.s", "mov <a>, &b\n\tret\n");
  KdbEntity* names = fileEntity("src/names.c");
  // Without an assembler set, the whole assembler file is escaped into one pre block on the page
  // named after names.c's anchor.
  EXPECT_EQ(reporthtmlAsmAnnotate(names, path.c_str()), 3);
  const std::string text = page(std::string(reportEntityAnchor(names)) + ".html");
  EXPECT_NE(text.find("<pre>mov &lt;a&gt;, &amp;b\n\tret\n</font></pre></body></html>"), std::string::npos) << text;
  // Writing the annotated page also writes its frame page, named from the relative path with its
  // dot replaced by "_".
  EXPECT_TRUE(exists("src/names_c.html")) << "the frame page follows";
}

TEST_F(ReportHtmlSite, AssemblerFileIsColouredLexemeByLexeme) {
  const char* colors[] = {"Assembly Mnemonic,0,1,2,3"};
  cProjSetRepColors(colors, 1);
  // With an assembler set, the file is split into lexemes, and each lexeme gets its own colour.
  cProjSetAssembler("Intel IA64");
  const std::string path = dir.write("start.s", "mov r1 = <2> // c&\nfoo:\n");
  KdbEntity* names = fileEntity("src/names.c");
  ASSERT_EQ(run(0, 1000, {"none"}), 0);
  // The run's assembler project lives from the begin to the end of the
  // HTML reports.
  reporthtmlBegin(out.c_str(), 0, 1000, 0);
  EXPECT_EQ(reporthtmlAsmAnnotate(names, path.c_str()), 3);
  reporthtmlEnd();
  // The assembler setting is cleared so the tests that follow see plain assembler pages.
  cProjSetAssembler(nullptr);
  const std::string text = page(std::string(reportEntityAnchor(names)) + ".html");
  // The user's colour of a kind, else the kind's own; the text colour for
  // kinds without colour; each line with its number and anchor.
  EXPECT_NE(text.find("<pre><a name=\"1\"><font  color=\"#000000\" size=-1>    1</font></a> "
                      "<font color=\"#000000\"></font><font color=\"#010203\">mov</font>"
                      "<font color=\"#000000\"> </font><font color=\"#800000\">r1</font>"
                      "<font color=\"#000000\"> = &lt;</font><font color=\"#FF00FF\">2</font>"
                      "<font color=\"#000000\">&gt; </font><font color=\"#FF0000\">// c&amp;</font>"
                      "<font color=\"#000000\"></font>\n<a name=\"2\">"),
            std::string::npos)
      << text;
  // The label foo gets its own colour, and the colon after it gets the text colour.
  EXPECT_NE(text.find("<font color=\"#808000\">foo</font><font color=\"#000000\">:</font>\n"), std::string::npos)
      << text;
}

TEST_F(ReportHtmlSite, FramePageMirrorsTheRelativePath) {
  ASSERT_EQ(run(0, 1000, {"Annotated Source"}), 0);
  KdbEntity* a = fileEntity("src/util/a.c");
  ASSERT_NE(a, nullptr);
  ASSERT_STREQ(kdbEntityRelname(a), "src/util/a.c");
  // The frame page mirrors the path src/util/a.c as src/util/a_c.html.
  const std::string frame = page("src/util/a_c.html");
  // The frame source climbs two levels, one for each part of the frame directory, to reach the
  // page in the output root.
  EXPECT_NE(frame.find(std::string("<FRAME SRC=\"../../") + reportEntityAnchor(a) + ".html\">"), std::string::npos)
      << frame;
}

TEST_F(ReportHtmlSite, FileLinkForms) {
  ASSERT_EQ(run(0, 1000, {"Annotated Source"}), 0);
  KdbEntity* a = fileEntity("src/util/a.c");
  const std::string pageName = std::string(reportEntityAnchor(a)) + ".html";
  // Line "0" gives the bold file name linking to the page itself; any other line gives a bracketed
  // name and line linking to that line's anchor.
  EXPECT_EQ(reporthtml_FileLink("a.c", "0", a), "<a href=\"" + pageName + "\"><b>a.c</b></a>");
  EXPECT_EQ(reporthtml_FileLink("a.c", "7", a), "   [<a href=\"" + pageName + "#7\">a.c, 7</a>]");
  // Without annotated source there is no page to link to, so only text is produced, and the file
  // name is still escaped.
  reporthtml::state().annotatedEnabled = 0;
  EXPECT_EQ(reporthtml_FileLink("a&c", "0", a), "<b>a&amp;c</b>");
  EXPECT_EQ(reporthtml_FileLink("a.c", "7", a), "   [a.c, 7]");
}

TEST_F(ReportHtmlSite, PageStartsAndLetterPages) {
  // names.c: a, b, c (object), c (parameter), d.
  Ls* list = lsNew();
  for (const char* name : {"a", "b", "c", "d"}) {
    KdbEntity** found = nullptr;
    int count = 0;
    kdbLookupEntity(name, "c object,c parameter,c function", 1, &found, &count);
    for (int i = 0; i < count; ++i) lsInsert(list, LS_LAST, found[i]);
    kdbListEntityFree(found);
  }
  // The five entities are a, b, c as an object, c as a parameter, and d.
  ASSERT_EQ(lsSize(list), 5);
  reporthtml::state().splitSize = 3;
  // Entities with the same name stay on one page: with a split size of 3 the first page takes a, b
  // and both c's, so d starts page 2.
  EXPECT_EQ(SetEntCountIndex(list), (std::vector<std::string>{"a", "d"}));
  reporthtml::state().splitSize = 4;
  EXPECT_EQ(SetEntCountIndex(list), (std::vector<std::string>{"a", "d"}));
  reporthtml::state().splitSize = 2;
  // With a split size of 2: a and b fill page 1, both c's page 2, and d page 3.
  EXPECT_EQ(SetEntCountIndex(list), (std::vector<std::string>{"a", "c", "d"}));
  lsDestroy(list);

  reporthtml::state().mode = 2;
  // In mode 2 a name's page is the last page whose start is not after the name, ignoring case, and
  // a name before the first start goes to page 0.
  reporthtml::state().starts[1] = {"a", "c", "d"};
  for (const auto& [name, expected] : std::vector<std::pair<const char*, int>>{
           {"0", 0}, {"A", 0}, {"b", 0}, {"C", 1}, {"cz", 1}, {"d", 2}, {"zz", 2}})
    EXPECT_EQ(reporthtml_PageOf(1, name), expected) << name;
  reporthtml::state().starts[1].clear();

  // In mode 1 pages are letters; as the cases show, names that sort before a, ignoring case, go to
  // Non-Alpha and those after z go to Z.
  reporthtml::state().mode = 1;
  struct Case {
    const char* name;
    const char* letter;
  } cases[] = {{"9lives", "Non-Alpha"}, {"_x", "Non-Alpha"}, {"apple", "A"}, {"Apple", "A"},
               {"mid", "M"},           {"z", "Z"},          {"Zulu", "Z"},   {"~tilde", "Z"},
               {"", "Non-Alpha"},      {"[x", "Non-Alpha"}, {"\xc3\xa9t\xc3\xa9", "Z"}};
  for (const Case& c : cases) EXPECT_STREQ(reporthtml_Letter(reporthtml_PageOf(1, c.name)), c.letter) << c.name;
  // The mode is global state, so it is reset to 0 for later tests.
  reporthtml::state().mode = 0;
}

TEST_F(ReportHtmlSite, SplitPagesAndTheirIndex) {
  // In mode 2 a large split size fits the whole dictionary on dictionary_0.html, which then
  // carries no page selector.
  ASSERT_EQ(run(2, 100000, {"Data Dictionary"}), 0);
  EXPECT_TRUE(exists("dictionary_0.html"));
  EXPECT_FALSE(exists("dictionary_1.html"));
  EXPECT_EQ(page("dictionary_0.html").find("SELECT"), std::string::npos) << "one page has no index";
  EXPECT_NE(page("index.html").find("function showThisIndex (form)"), std::string::npos);

  // With a split size of 3 the dictionary spreads over several pages, each with a selector that
  // marks its own page; the contents link the first page.
  ASSERT_EQ(run(2, 3, {"Data Dictionary", "Function Metrics"}), 0);
  const std::string first = page("dictionary_0.html");
  EXPECT_NE(first.find("<OPTION SELECTED VALUE=\"dictionary_0.html\">"), std::string::npos);
  EXPECT_NE(first.find("<OPTION VALUE=\"dictionary_1.html\">"), std::string::npos);
  EXPECT_NE(page("table_of_contents.html").find("href=\"dictionary_0.html\""), std::string::npos);
  // Every page of a split metrics table starts with its header.
  for (int i = 0; exists("funcm_" + std::to_string(i) + ".html"); ++i)
    EXPECT_NE(page("funcm_" + std::to_string(i) + ".html").find("<td>Function</td>"), std::string::npos) << i;

  // Mode 1 writes one dictionary page per letter; the letter bar links letters that have entries
  // and shows the others, such as Q, as plain text.
  ASSERT_EQ(run(1, 0, {"Data Dictionary"}), 0);
  const std::string letterA = page("dictionary_A.html");
  EXPECT_NE(letterA.find("<td><a href=\"dictionary_A.html\">A</a></td>"), std::string::npos);
  EXPECT_NE(letterA.find("<td>Q</td>"), std::string::npos);
  EXPECT_NE(page("table_of_contents.html").find("href=\"dictionary_A.html\""), std::string::npos);
}

TEST_F(ReportHtmlSite, LogoImageIsCopiedAndOtherTextIsOnlyASource) {
  // An image logo is copied under a TITLEPAGE prefix and replaces title.html as the frame's
  // source.
  const std::string logo = dir.write("logo.png", "\x89PNG fake");
  kdb_pSetKenHtmlReportLogo(logo.c_str());
  ASSERT_EQ(run(0, 1000, {"none"}), 0);
  EXPECT_TRUE(exists("TITLEPAGElogo.png"));
  EXPECT_FALSE(exists("title.html"));
  EXPECT_NE(page("index.html").find("<FRAME SRC=\"TITLEPAGElogo.png\""), std::string::npos);

  // The output is removed so the copy from the previous run cannot satisfy the next check.
  fs::remove_all(out);
  const std::string text = dir.write("notes.txt", "secret");
  kdb_pSetKenHtmlReportLogo(text.c_str());
  ASSERT_EQ(run(0, 1000, {"none"}), 0);
  // A file that is not an image is not copied into the output.
  EXPECT_FALSE(exists("TITLEPAGEnotes.txt"));

  // A URL is used only as the frame's source, with its quote and angle brackets escaped.
  kdb_pSetKenHtmlReportLogo("http://example.org/a\"b<c>");
  ASSERT_EQ(run(0, 1000, {"none"}), 0);
  EXPECT_NE(page("index.html").find("<FRAME SRC=\"http://example.org/a&quot;b&lt;c&gt;\""), std::string::npos);
}

TEST_F(ReportHtmlSite, UnopenablePageCancelsTheRun) {
  // The directory stands where the page file should go, so opening the page fails.
  fs::create_directories(out + "/dictionary.html");  // a directory where the page goes
  // The failed open posts code 18 for the page, and the run stops with REPORT_CANCELLED before the
  // function metrics page is written.
  EXPECT_EQ(run(0, 1000, {"Data Dictionary", "Function Metrics"}), REPORT_CANCELLED);
  bool reported = false;
  for (const HostMsg& m : host.msgs)
    if (m.code == 18 && m.file == out + "/dictionary.html") reported = true;
  EXPECT_TRUE(reported);
  EXPECT_FALSE(exists("funcm.html")) << "nothing is written after the cancel";
}

TEST_F(ReportHtmlSite, FrameDirectoryThatCannotBeMadeCancelsTheRun) {
  fs::create_directories(out);
  // A plain file named src blocks the creation of the src/util frame directory.
  std::ofstream(out + "/src") << "a file where the frame pages' directory goes";
  // Failing to create the frame directory cancels the run the same way, with the message naming
  // src/util.
  EXPECT_EQ(run(0, 1000, {"Annotated Source", "Function Metrics"}), REPORT_CANCELLED);
  bool reported = false;
  for (const HostMsg& m : host.msgs)
    if (m.code == 18 && m.file == out + "/src/util") reported = true;
  EXPECT_TRUE(reported);
  EXPECT_FALSE(exists("funcm.html"));
}

TEST_F(ReportHtmlSite, EveryLinkOfWholeRunsResolves) {
  const struct {
    int mode, size, scripts, hideUnresolved;
  } runs[] = {{0, 1000, 1, 0}, {1, 1000, 1, 0}, {2, 3, 1, 0}, {2, 2, 0, 0}, {0, 1000, 1, 1}, {2, 3, 1, 1}};
  for (const auto& r : runs) {
    SCOPED_TRACE("mode " + std::to_string(r.mode) + " size " + std::to_string(r.size) + " hide " +
                 std::to_string(r.hideUnresolved));
    // Each run starts from an empty output so pages from an earlier mode cannot satisfy its links.
    fs::remove_all(out);
    cProjSetHtmlAllowScripts(r.scripts);
    reportSetHideUnresolved(r.hideUnresolved);
    ASSERT_EQ(run(r.mode, r.size), 0);
    size_t pages = 0;
    // htmlCrawl follows links from the output, answers the links that do not resolve, and counts
    // the pages it reached.
    EXPECT_EQ(htmlCrawl(out, &pages), std::vector<std::string>{});
    EXPECT_GT(pages, 30u);
    // The hide flag is global and is reset after every run.
    reportSetHideUnresolved(0);
  }
}

}  // namespace
