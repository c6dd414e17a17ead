// The class documentation report on a database analysed from C++ sources,
// with the C/C++ information views of the installation.
#include "cfront/reports/repc.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "cfront/reports/kenc_report.h"
#include "cfront/report_db.h"
#include "infoview/infoview.h"
#include "kdb/write/kdb_writer.h"
#include "lang/proj/lang_c_proj.h"

namespace {

namespace fs = std::filesystem;

// n1::Node has members in public, protected and private sections. n2::node differs from it only in
// case and namespace, and a struct and a union follow; the tests expect pages for Node, Point and
// Word only.
const char* const kSource =
    "namespace n1 {\n"
    "class Node {\n"
    " public:\n"
    "  int value;\n"
    "  void visit();\n"
    " protected:\n"
    "  int depth;\n"
    " private:\n"
    "  int secret;\n"
    "};\n"
    "}\n"
    "namespace n2 { class node { int other; }; }\n"
    "struct Point { int x; int y; };\n"
    "union Word { int i; char c[4]; };\n";

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// Gives sorted paths relative to the directory, directories included (hence the "cl" entry). When
// the directory does not exist it gives an empty list, so a test can assert that nothing was
// written there.
std::vector<std::string> listing(const std::string& directory) {
  std::vector<std::string> names;
  if (!fs::exists(directory)) return names;
  for (const auto& e : fs::recursive_directory_iterator(directory))
    names.push_back(fs::relative(e.path(), directory).string());
  std::sort(names.begin(), names.end());
  return names;
}

class Repc : public ReportDb {
 protected:
  // The views are registered before the report can use them. The odd class is added after the
  // analysis because it needs the file, Point and Node entities that the analysis wrote.
  void SetUp() override {
    ReportDb::SetUp();
    infoRegisterViews();
    analyse({{"classes.cpp", kSource, 2, 0}});
    addClassNamed("a<b>");
  }

  // A second pass writes one more file holding a class of that name, which
  // no C++ source can give, with the kinds the analyzer used for Point.
  void addClassNamed(const char* name) {
    KdbEntity* file = entity((dir / "classes.cpp").c_str(), "c file");
    KdbEntity* point = entity("Point", "c struct");
    ASSERT_TRUE(file && point);
    // Looks for the reference kind that classes.cpp uses to define Point; the loop condition tests
    // defineKind, so it stops at the first match. A zero left here makes the ASSERT leave this
    // helper.
    int defineKind = 0;
    KdbReference** refs = nullptr;
    int count = 0;
    kdbListFileReference(file, &refs, &count);
    for (int i = 0; i < count && !defineKind; ++i)
      if (kdbReferenceEntity(refs[i]) == point && kdbReferenceIsKind(refs[i], "c define"))
        defineKind = kdbReferenceKind(refs[i]);
    kdbListReferenceFree(refs);
    ASSERT_NE(defineKind, 0);
    // The entity kind of n1::Node is reused, so the new entity is a class of the same kind.
    const int classKind = kdbEntityKind(entity("n1::Node", "c class"));
    const std::string path = dir.write("extra.cpp", "class x;\n");
    ASSERT_EQ(kdbAnalyzeBegin(), 0);
    KdbWEntity* f = kdbWriteFileBegin(path.c_str(), nullptr, kdbEntityKind(file), 5, nullptr);
    KdbWEntity* c = kdbWriteEntity(name, name, nullptr, nullptr, classKind, nullptr);
    kdbWriteReference(f, c, defineKind, 1, 1, nullptr, 0);
    ASSERT_EQ(kdbWriteFileEnd(), 0);
    ASSERT_EQ(kdbAnalyzeEnd(), 0);
  }

  int run(const char* text, const char* html) {
    // The callback is installed in the classes mode for this run only and cleared afterwards, so
    // the recorder sees just the report's messages.
    kencSetCallback(HostRecorder::callback, KENC_RUN_CLASSES);
    const int result = repcClassesReport(text, html);
    kencClearCallback();
    return result;
  }
};

TEST_F(Repc, HtmlSiteTextPagesAndHelpFiles) {
  const std::string html = dir / "out/html";
  const std::string text = dir / "out/text";
  HostRecorder host;
  ASSERT_EQ(run(text.c_str(), html.c_str()), 0);

  // Twelve entries: the cl directory, one page per class and the site's fixed files. The page file
  // names keep '<' and '>' unescaped.
  EXPECT_EQ(listing(html),
            (std::vector<std::string>{"cl", "cl/Node.html", "cl/Point.html", "cl/Word.html",
                                      "cl/a<b>.html", "classes_title.html", "contents.html",
                                      "htmlhelp.hhc", "htmlhelp.hhp", "index.html", "style.css",
                                      "title.html"}));
  // The text side has only the four class pages, with no site files.
  EXPECT_EQ(listing(text),
            (std::vector<std::string>{"Node.txt", "Point.txt", "Word.txt", "a<b>.txt"}));

  EXPECT_EQ(slurp(html + "/style.css"),
            "pre {font-family: monospace; }\n"
            "h1   {margin-left: -8%; font-style: italic; color: navy; }\n"
            "h2   {margin-left: -4%; margin-bottom: 0; }\n"
            "p    {margin-top: 0; margin-bottom: 0; }\n"
            "body {margin-left: 10%; margin-right: 10%; }\n");
  EXPECT_TRUE(contains(slurp(html + "/index.html"), "<FRAMESET COLS=\"25%,*\">\n"));
  EXPECT_EQ(slurp(html + "/title.html"), "<html></html>\n");

  const std::string node = slurp(html + "/cl/Node.html");
  EXPECT_TRUE(contains(node, "<html><head><title>Node</title>\n"
                             "<link rel=\"stylesheet\" type=\"text/css\" href=\"../style.css\">\n"
                             "</head><body>\n<h1>"))
      << node;
  for (const char* section : {"<h2>Public Functions</h2>\n<p>", "<h2>Public Objects</h2>\n<p>",
                              "<h2>Protected Objects</h2>\n<p>", "<h2>Private Objects</h2>\n<p>"})
    EXPECT_TRUE(contains(node, section)) << section << "\n" << node;
  EXPECT_TRUE(contains(node, "visit")) << node;
  EXPECT_TRUE(contains(node, "secret")) << node;
  // n2::node gets no page, and its member does not appear on Node's page either.
  EXPECT_FALSE(contains(node, "other")) << "n2::node has no page of its own";
  EXPECT_TRUE(contains(node, "</body></html>\n"));

  // The name is escaped in the page's title and heading, while its file name stays raw.
  const std::string odd = slurp(html + "/cl/a<b>.html");
  EXPECT_TRUE(contains(odd, "<title>a&lt;b&gt;</title>")) << odd;
  EXPECT_TRUE(contains(odd, "<h1>Class a&lt;b&gt;</h1>\n")) << odd;

  // In the contents, hrefs and link texts are escaped. a<b> comes first because 'a' sorts before
  // 'n', 'p' and 'w' once case is ignored; a byte order would put it after Word.
  const std::string contents = slurp(html + "/contents.html");
  // Ordered by name ignoring case.
  EXPECT_TRUE(contains(contents, "<p><a target=\"data\" href=\"cl/a&lt;b&gt;.html\">a&lt;b&gt;</a>\n"
                                 "<p><a target=\"data\" href=\"cl/Node.html\">Node</a>\n"
                                 "<p><a target=\"data\" href=\"cl/Point.html\">Point</a>\n"
                                 "<p><a target=\"data\" href=\"cl/Word.html\">Word</a>\n"
                                 "</body></html>\n"))
      << contents;

  // The help contents file gives absolute paths built from the HTML directory, and names inside it
  // are escaped like the pages.
  const std::string hhc = slurp(html + "/htmlhelp.hhc");
  EXPECT_TRUE(contains(hhc, "\t\t<param name=\"Local\" value=\"" + html + "/classes_title.html\">\n"));
  EXPECT_TRUE(contains(hhc, "\t\t\t<param name=\"Name\" value=\"a&lt;b&gt;\">\n")) << hhc;
  EXPECT_TRUE(contains(hhc, "\t\t\t<param name=\"Local\" value=\"" + html + "/cl/Node.html\">\n"));
  const std::string hhp = slurp(html + "/htmlhelp.hhp");
  EXPECT_TRUE(contains(hhp, "[OPTIONS]\nCompatibility=1.1 or later\nCompiled file=" + html +
                                "/htmlhelp.chm\nContents file=" + html + "/htmlhelp.hhc\nDefault topic=" +
                                html + "/title.html\n"))
      << hhp;
  // [FILES] lists the class pages in the same order as contents.html, followed by a blank line.
  EXPECT_TRUE(contains(hhp, "[FILES]\n" + html + "/cl/a&lt;b&gt;.html\n" + html + "/cl/Node.html\n" + html +
                                "/cl/Point.html\n" + html + "/cl/Word.html\n\n")) << hhp;
  EXPECT_TRUE(contains(hhp, "\n[INFOTYPES]\n\n"));

  // The text page: the view's tree, two blanks per level.
  const std::string nodeText = slurp(text + "/Node.txt");
  // rfind with position 0 looks only at the start, so this checks that the page begins with the
  // class heading.
  EXPECT_EQ(nodeText.rfind("Class Node\n", 0), 0u) << nodeText;
  EXPECT_TRUE(contains(nodeText, "\nMembers\n  Public\n    Functions\n      visit\n")) << nodeText;
  EXPECT_TRUE(contains(nodeText, "\n  Private\n    Objects\n      int secret\n")) << nodeText;
  // Text pages are not escaped: the a<b> page's heading keeps the raw name.
  EXPECT_FALSE(contains(nodeText, "&lt;"));
  EXPECT_EQ(slurp(text + "/a<b>.txt").rfind("Class a<b>\n", 0), 0u);

  // Progress: each documented class by name, then the end.
  std::vector<std::string> names;
  // Every message has code 2, and its file field is a class name or "-" for the closing message.
  // Five names therefore means four classes and the end, with the last fraction at 1.
  for (const HostMsg& m : host.msgs) {
    EXPECT_EQ(m.code, 2);
    names.push_back(m.file);
  }
  ASSERT_FALSE(names.empty());
  EXPECT_EQ(names.back(), "-");
  EXPECT_FLOAT_EQ(host.msgs.back().fraction, 1.0f);
  EXPECT_EQ(names.size(), 5u);
}

TEST_F(Repc, OnlyTextOrOnlyHtml) {
  HostRecorder host;
  // A null directory turns that output off. The text run leaves no h directory, and the later
  // HTML-only run leaves the four text pages as they were.
  ASSERT_EQ(run((dir / "t").c_str(), nullptr), 0);
  EXPECT_EQ(listing(dir / "t").size(), 4u);
  EXPECT_FALSE(fs::exists(dir / "h"));
  ASSERT_EQ(run(nullptr, (dir / "h").c_str()), 0);
  EXPECT_EQ(listing(dir / "t").size(), 4u);
  // Twelve entries again, the same site as the full run, with four pages in cl.
  EXPECT_EQ(listing(dir / "h").size(), 12u);
  EXPECT_EQ(listing(dir / "h/cl").size(), 4u);
}

TEST_F(Repc, RelativeHtmlDirectoryGivesAbsoluteHelpFiles) {
  const fs::path before = fs::current_path();
  // The working directory is restored before any assertion, so a failure cannot leave later tests
  // running inside dir. The help file may name the directory either resolved through links or as
  // given, so both forms are accepted.
  fs::current_path(dir.path);
  HostRecorder host;
  const int result = run(nullptr, "out/doc");
  fs::current_path(before);
  ASSERT_EQ(result, 0);
  const std::string hhp = slurp(dir / "out/doc/htmlhelp.hhp");
  const std::string real = fs::canonical(dir.path).string();
  EXPECT_TRUE(contains(hhp, "Compiled file=" + real + "/out/doc/htmlhelp.chm\n") ||
              contains(hhp, "Compiled file=" + dir.path + "/out/doc/htmlhelp.chm\n"))
      << hhp;
  EXPECT_TRUE(contains(hhp, "/out/doc/cl/Word.html\n")) << hhp;
}

TEST_F(Repc, PathsLongerThanAKilobyte) {
  std::string html = dir.path;
  // Five components of 240 characters plus a slash each add 1205 characters, past 1024. Text and
  // HTML share this one directory.
  for (int i = 0; i < 5; ++i) html += "/" + std::string(240, static_cast<char>('a' + i));
  HostRecorder host;
  ASSERT_EQ(run(html.c_str(), html.c_str()), 0);
  EXPECT_TRUE(fs::exists(html + "/cl/Word.html"));
  EXPECT_TRUE(fs::exists(html + "/Word.txt"));
  EXPECT_TRUE(contains(slurp(html + "/htmlhelp.hhp"), "Contents file=" + html + "/htmlhelp.hhc\n"));
  EXPECT_TRUE(contains(slurp(html + "/htmlhelp.hhc"), "value=\"" + html + "/cl/Point.html\""));
}

TEST_F(Repc, FailuresAndCancelStopTheReport) {
  // A plain file stands where a directory must be created, so creating anything below it fails.
  const std::string blocker = dir.write("blocker", "a file where a directory should be");
  {
    HostRecorder host;
    // The failed text output returns 1, and its first message is code 18 with that path. No class
    // progress follows the failure.
    EXPECT_EQ(run((blocker + "/text").c_str(), nullptr), 1);
    ASSERT_FALSE(host.msgs.empty());
    EXPECT_EQ(host.msgs[0].code, 18);
    EXPECT_EQ(host.msgs[0].file, blocker + "/text");
    for (const HostMsg& m : host.msgs) EXPECT_NE(m.code, 2) << "no class after the failure";
  }
  {
    HostRecorder host;
    // For HTML, every message sent is the code 18 failure.
    EXPECT_EQ(run(nullptr, (blocker + "/html").c_str()), 1);
    ASSERT_FALSE(host.msgs.empty());
    for (const HostMsg& m : host.msgs) EXPECT_EQ(m.code, 18);
  }
  {
    HostRecorder host;
    // Cancelling on the first class message stops the report: one message only, with no text page
    // and no class page. The end of the site, contents.html, is still written.
    host.react = [](const HostMsg& m) {
      if (m.code == 2) kencCancelled();
    };
    EXPECT_EQ(run((dir / "t").c_str(), (dir / "h").c_str()), 1);
    EXPECT_EQ(host.msgs.size(), 1u) << "no final progress message after a cancel";
    EXPECT_TRUE(listing(dir / "t").empty());
    EXPECT_TRUE(listing(dir / "h/cl").empty());
    EXPECT_TRUE(fs::exists(dir / "h/contents.html")) << "the end of the site is still written";
  }
}

TEST(RepcHtmlText, EscapesAndKeepsTheTwoNewestResults) {
  // Both results are read after the second call, so the first result's storage must survive it.
  // Text that is already escaped is escaped again, and null gives an empty string.
  const char* first = repc_htmlText("a<b> & \"c\"");
  const char* second = repc_htmlText("x>y");
  EXPECT_STREQ(first, "a&lt;b&gt; &amp; &quot;c&quot;");
  EXPECT_STREQ(second, "x&gt;y");
  EXPECT_STREQ(repc_htmlText("&lt;"), "&amp;lt;");
  EXPECT_STREQ(repc_htmlText(nullptr), "");
}

// The same fixture under a suite of its own, for the entry point that reads the project keys.
class KencClassesReport : public Repc {};

TEST_F(KencClassesReport, ReadsTheProjectKeysAndClearsTheCallback) {
  const std::string html = dir / "keys/html";
  const std::string text = dir / "keys/text";
  // Directory keys alone write nothing: with both statuses at their default off, the run returns 0
  // and leaves the run mode at KENC_RUN_NONE.
  cProjSetClassesHtml(html.c_str());
  cProjSetClassesText(text.c_str());
  HostRecorder host;
  EXPECT_EQ(kencClassesReport(HostRecorder::callback), 0);
  EXPECT_EQ(kencRunMode(), KENC_RUN_NONE);
  EXPECT_FALSE(fs::exists(dir / "keys")) << "both outputs are off by default";

  // Turning the HTML status on writes only the HTML side.
  cProjSetClassesHtmlStatus(1);
  EXPECT_EQ(kencClassesReport(HostRecorder::callback), 0);
  EXPECT_TRUE(fs::exists(html + "/cl/Node.html"));
  EXPECT_FALSE(fs::exists(text));

  // With text on and its directory pointing at an existing plain file, the report fails with 30
  // and still resets the run mode.
  cProjSetClassesTextStatus(1);
  cProjSetClassesText(dir.write("keys/plain", "").c_str());
  EXPECT_EQ(kencClassesReport(HostRecorder::callback), 30);
  EXPECT_EQ(kencRunMode(), KENC_RUN_NONE);

  host.msgs.clear();
  cProjSetClassesText(text.c_str());
  // During the run kencCancelled returns the classes mode, and a cancelled run also ends with 30.
  host.react = [](const HostMsg& m) {
    if (m.code == 2) {
      EXPECT_EQ(kencCancelled(), KENC_RUN_CLASSES);
    }
  };
  EXPECT_EQ(kencClassesReport(HostRecorder::callback), 30);
  EXPECT_EQ(kencRunMode(), KENC_RUN_NONE);
}

}  // namespace
