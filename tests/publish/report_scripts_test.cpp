// The report script steps: the code review's file order and PDF names, the
// step runner's progress and cancel, a script that dies, the HTML Help
// compile, and what the installation's scripts write.
#include <gtest/gtest.h>

#include <zlib.h>

#include <cctype>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "kdb/objects/kdb_collection.h"
#include "kperl/kperl.h"
#include "lang/proj/lang_c_proj.h"
#include "publish/metrics.h"
#include "publish/report_scripts.h"
#include "publish/run.h"
#include "publish/run_state.h"
#include "publish_support.h"
#include "util/system/vlthome.h"

namespace {

using namespace publishtest;
namespace fs = std::filesystem;

// The installation home inside the source tree, which fakeHome links to and which SetUp and
// TearDown restore.
const std::string kHome = KW_SOURCE_DIR "/home";

class ReportScriptsTest : public PublishTest {
 protected:
  void SetUp() override {
    PublishTest::SetUp();
    vlthomeSet(kHome.c_str());
    // The interpreter keeps the module directories of the home it was made
    // with: the installation's, whatever home a test switches to later.
    ASSERT_NE(kdbperl_get(), nullptr);
    // Clears any compiler a previous test chose, so each test starts from the default lookup.
    SetChmCompiler(nullptr);
  }
  void TearDown() override {
    // Puts the home back before the base class closes the database and restores the directory.
    vlthomeSet(kHome.c_str());
    SetChmCompiler(nullptr);
    PublishTest::TearDown();
  }
  // A home like the installation's whose scripts (relative to bin/Perl/VLT)
  // are replaced by these texts.
  void fakeHome(const std::map<std::string, std::string>& scripts) {
    // conf is always linked to the installation. Each of the six entries under bin/Perl/VLT is
    // linked too, unless the map has a key of that name plus "/". Such an entry is built locally,
    // so only the scripts given for it exist.
    const std::string home = dir.file("home");
    fs::create_directories(home + "/bin/Perl/VLT");
    fs::create_directory_symlink(kHome + "/conf", home + "/conf");
    for (const char* entry : {"Kenwise.pm", "Kenwise", "Apidoc", "Codereview", "Globalreports", "Ioreports"}) {
      const std::string own = home + "/bin/Perl/VLT/" + entry;
      if (!scripts.count(std::string(entry) + "/"))
        fs::create_symlink(kHome + "/bin/Perl/VLT/" + entry, own);
    }
    // Keys ending in '/' only mark entries to build locally. write() creates the parent
    // directories of the others.
    for (const auto& [path, text] : scripts)
      if (path.back() != '/') write(home + "/bin/Perl/VLT/" + path, text);
    vlthomeSet(home.c_str());
  }
  // The pointers point into received(), so they are valid only until it is cleared or grows.
  std::vector<const Message*> errors() {
    std::vector<const Message*> out;
    for (const Message& m : received())
      if (m.kind == RUN_MSG_ERROR) out.push_back(&m);
    return out;
  }
};

std::vector<std::string> ordered(std::vector<std::string> files) {
  // The list is reordered in place; the copy passed in is returned.
  crHeadersFirstOrder(files);
  return files;
}

TEST_F(ReportScriptsTest, HeadersFirstSwapsNeighbouringSourceHeaderPairs) {
  createC({});
  using Files = std::vector<std::string>;
  // x.c and x.h are neighbours with the same stem, so the header moves ahead; y.h has no source
  // before it and stays.
  EXPECT_EQ(ordered({"x.c", "x.h", "y.h"}), (Files{"x.h", "x.c", "y.h"}));
  EXPECT_EQ(ordered({"src/a.cpp", "src/a.hpp", "b.c", "c.h"}), (Files{"src/a.hpp", "src/a.cpp", "b.c", "c.h"}));
  EXPECT_EQ(ordered({"a.c", "b.h", "a.h"}), (Files{"a.c", "b.h", "a.h"}));  // not neighbours
  EXPECT_EQ(ordered({"a.h", "a.c"}), (Files{"a.h", "a.c"}));
  // ".C" is not in the project's source list, so nothing swaps.
  EXPECT_EQ(ordered({"a.C", "a.h"}), (Files{"a.C", "a.h"}));  // extensions match case-sensitively
  EXPECT_EQ(ordered({"abc", "ab.h"}), (Files{"abc", "ab.h"}));  // "c" needs its dot
  EXPECT_EQ(ordered({".c", ".h"}), (Files{".c", ".h"}));        // the name is longer than ".c"
  // The lists are the project's, split at blanks and commas.
  cProjSetExtC("c,ec");
  cProjSetExtHeader("h, inc");
  EXPECT_EQ(ordered({"m.ec", "m.inc"}), (Files{"m.inc", "m.ec"}));
}

TEST_F(ReportScriptsTest, CodeReviewGoesThroughTheSelectedCodeSetsInOrder) {
  createC({{"a.c", "int a;\n"}, {"a.h", "extern int a;\n"}, {"b.c", "int b;\n"}});
  cProjSetZpOutputDir(dir.file("out").c_str());
  setReports({0, 1, 0, 0, 0, 0, 0});
  cProjSetZpCollectionsAll(0);
  const char* sets[] = {"A", "B/../x"};
  cProjSetZpCollectionsSelected(sets, 2);
  Collection::AddFile("A", dir.file("a.c").c_str());
  Collection::AddFile("B/../x", dir.file("b.c").c_str());
  Collection::AddFile("B/../x", dir.file("a.c").c_str());
  // The fake script prints the PDF path, the set name and the set's sources joined by '|'. Sources
  // come in the order they were added, not sorted, and a.h is absent because no set holds it.
  fakeHome({{"Codereview/", ""},
            {"Codereview/zp_codereview.pl",
             "use Kenwise::Report qw(say setting settings);\n"
             "say(join('|', setting('Cr_PdfOutputFile'), setting('Cr_Codeset'), settings('Cr_Sources')));\n"}});
  EXPECT_EQ(GenerateReports(capture, 0), RUN_OK);
  const std::string cr = dir.file("out/cr/");
  EXPECT_TRUE(saw(cr + "A.pdf|A|" + dir.file("a.c")));
  // Each '/' of the set name becomes '_' in the PDF name, giving B_.._x.pdf.
  EXPECT_TRUE(saw(cr + "B_.._x.pdf|B/../x|" + dir.file("b.c") + "|" + dir.file("a.c")));
  EXPECT_EQ(errors().size(), 0u);
}

TEST_F(ReportScriptsTest, ScriptProgressRaisesTheStepAndACancelStopsTheScript) {
  createC({{"a.c", "int a;\n"}});
  cProjSetZpOutputDir(dir.file("out").c_str());
  // Only row 6, Globals Report, runs.
  setReports({0, 0, 0, 0, 0, 0, 1});
  // The script reports 0.5, then the lower 0.2, yields, then keeps reporting 0.6 until a call
  // answers non-zero.
  fakeHome({{"Globalreports/", ""},
            {"Globalreports/globalreports.pl",
             "Kenwise::Api::gui_progress_bar(0.5); Kenwise::Api::print('half');\n"
             "Kenwise::Api::gui_progress_bar(0.2); Kenwise::Api::print('fifth');\n"
             "Kenwise::Api::gui_yield();\n"
             "for my $i (1 .. 1000) { if (Kenwise::Api::gui_progress_bar(0.6)) { Kenwise::Api::print('stopped');"
             " last } }\n"}});
  std::map<std::string, int> percentAt;
  size_t ticks = 0;
  bool between = false;  // the script's yield comes between "fifth" and "stopped"
  onMessage() = [&](const RunMessage& m) {
    // Messages without text are progress ticks. They are counted only between "fifth" and
    // "stopped".
    if (!m.text) {
      ticks += between;
      return;
    }
    // The step percentage is recorded at the moment each text arrives.
    percentAt[m.text] = runState().stepPercent;
    if (std::string(m.text) == "stopped") between = false;
    if (std::string(m.text) == "fifth") {
      between = true;
      // The cancel is made from inside the host's message handler, while the script is still
      // running.
      runCancel();
    }
  };
  EXPECT_EQ(GenerateReports(capture, 0), RUN_CANCELLED);
  EXPECT_EQ(percentAt["half"], 50);
  // The drop to 0.2 left the step at 50.
  EXPECT_EQ(percentAt["fifth"], 50);  // never lowered
  EXPECT_TRUE(saw("stopped"));        // the first progress report after the cancel answered non-zero
  // Only the yield sent a text-less message between the cancel and "stopped".
  EXPECT_EQ(ticks, 1u);               // the yield: a bare progress tick
}

TEST_F(ReportScriptsTest, AScriptThatDiesIsAnErrorButTheLaterStepsRun) {
  createC({{"a.c", "int g;\nvoid f(void) { g = 1; }\n"}});
  cProjSetZpOutputDir(dir.file("out").c_str());
  // Every row except API documentation and engine reports is switched on.
  setReports({1, 1, 1, 0, 0, 1, 1});
  fakeHome({{"Codereview/", ""}, {"Codereview/zp_codereview.pl", "die \"no paper left\\n\";\n"}});
  EXPECT_EQ(GenerateReports(capture, 0), RUN_FAILED);
  const std::vector<const Message*> found = errors();
  // Only the code review fails. The die text appears without its trailing newline, at level 1.
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0]->level, 1);
  EXPECT_EQ(found[0]->text, "Error: report script Codereview/zp_codereview.pl failed: no paper left");
  // The steps after the failed script still run, and the run ends with "Finished with errors".
  for (const char* later : {"Generating Globals Used", "Generating Globals Report",
                            "Generating Navigational/Maintenance view of Project (HTML)", "Finished with errors"})
    EXPECT_TRUE(saw(later)) << later;
  for (const char* page : {"globalreports/globalreports.html", "ioreports/ioreports.html", "nav/index.html",
                           "index.html", "toc.html"})
    EXPECT_TRUE(exists(dir.file("out/") + page)) << page;

  // A missing script is reported the same way.
  received().clear();
  fs::remove(dir.file("home/bin/Perl/VLT/Codereview/zp_codereview.pl"));
  EXPECT_EQ(GenerateReports(capture, 0), RUN_FAILED);
  ASSERT_EQ(errors().size(), 1u);
  // Only the prefix is fixed; the reason after it is not checked.
  EXPECT_EQ(errors()[0]->text.rfind("Error: report script Codereview/zp_codereview.pl failed: ", 0), 0u);
}

TEST_F(ReportScriptsTest, ApidocCountsTheCompileAsASecondStep) {
  createC({});
  setReports({0, 0, 0, 1, 0, 0, 0});
  setenv("VLT_APIDOC", "1", 1);
  // With VLT_APIDOC set, the step count is 2 for "0" and 3 for "1". The first check after the loop
  // shows that without VLT_APIDOC the count drops to 1.
  for (const auto& [chm, steps] : std::vector<std::pair<const char*, int>>{{"0", 2}, {"1", 3}}) {
    cProjSetApidocChmCreateOutput(chm);
    EXPECT_EQ(runCountSteps(), steps) << chm;
  }
  unsetenv("VLT_APIDOC");
  EXPECT_EQ(runCountSteps(), 1);
}

TEST_F(ReportScriptsTest, HtmlHelpCompileReportsWhatBecameOfIt) {
  createC({{"a.c", "/* the answer */\nint answer(void) { return 42; }\n"}});
  cProjSetZpOutputDir(dir.file("out").c_str());
  setReports({0, 0, 0, 1, 0, 0, 0});
  setenv("VLT_APIDOC", "1", 1);
  // The fake compiler writes its first argument to stderr and exits with status 3.
  write(dir.file("fails.sh"), "#!/bin/sh\necho \"cannot compile $1\" >&2\nexit 3\n");
  fs::permissions(dir.file("fails.sh"), fs::perms::owner_all);
  struct Case {
    std::string compiler;
    int result;
    const char* message;
  };
  const std::vector<Case> cases = {
      {dir.file("missing/hhc"), RUN_OK, "Html Help compiler, hhc.exe, not found."},
      {dir.file("fails.sh"), RUN_FAILED, "Error: the Html Help compiler failed (exit status 3)"},
  };
  for (const Case& c : cases) {
    received().clear();
    SetChmCompiler(c.compiler.c_str());
    EXPECT_EQ(GenerateReports(capture, 0), c.result) << c.compiler;
    EXPECT_TRUE(saw("Creating Html Help output (.chm)"));
    EXPECT_TRUE(saw(c.message)) << c.compiler;
    // In both cases the pages and the .hhp project file exist, whatever became of the compile.
    EXPECT_TRUE(exists(dir.file("out/apidoc/index.html")));
    EXPECT_TRUE(exists(dir.file("out/apidoc/apidoc.hhp")));
  }
  EXPECT_TRUE(saw("cannot compile apidoc.hhp"));  // run in apidoc/ with the project's own name
  // No compiled help, no link to it.
  EXPECT_FALSE(contains(readFile(dir.file("out/toc.html")), "apidoc.chm'"));
  unsetenv("VLT_APIDOC");
}

TEST_F(ReportScriptsTest, ApidocCompiledWithAnInstalledCompiler) {
  // GetChmCompiler gives null when no compiler is found, and the test is then skipped.
  if (!GetChmCompiler()) GTEST_SKIP() << "no HTML Help compiler (hhc, chmcmd) installed";
  createC({{"a.c", "int counter; /* how many */\nint next(int step) { return counter += step; }\n"}});
  cProjSetZpOutputDir(dir.file("out").c_str());
  setReports({0, 0, 0, 1, 0, 0, 0});
  setenv("VLT_APIDOC", "1", 1);
  EXPECT_EQ(GenerateReports(capture, 0), RUN_OK);
  unsetenv("VLT_APIDOC");
  EXPECT_TRUE(exists(dir.file("out/apidoc/apidoc.chm")));
  // toc.html links the .chm only once it was compiled.
  EXPECT_TRUE(contains(readFile(dir.file("out/toc.html")), "<a href='apidoc/apidoc.chm' target='_blank'>(chm)</a>"));
  const std::string page = readFile(dir.file("out/apidoc/index.html"));
  EXPECT_TRUE(contains(page, "next(int step)"));
  EXPECT_TRUE(contains(page, "how many"));
}

// The text of a PDF's page contents, inflated where compressed.
std::string pdfContents(const std::string& pdf) {
  std::string text;
  // Each stream's bytes lie between "stream\n", seven characters, and "\nendstream". A stream that
  // zlib cannot inflate, whether uncompressed or larger than the buffer, is kept raw.
  for (size_t at = 0; (at = pdf.find("stream\n", at)) != std::string::npos;) {
    at += 7;
    const size_t end = pdf.find("\nendstream", at);
    if (end == std::string::npos) break;
    const std::string data = pdf.substr(at, end - at);
    // The buffer guesses at twenty times the stream size plus 4096 bytes. A larger result makes
    // uncompress fail, and the raw bytes are used instead.
    std::string inflated(data.size() * 20 + 4096, '\0');
    uLongf size = inflated.size();
    if (uncompress(reinterpret_cast<Bytef*>(inflated.data()), &size, reinterpret_cast<const Bytef*>(data.data()),
                   data.size()) == Z_OK)
      text += inflated.substr(0, size);
    else
      text += data;
    at = end + 10;  // past "\nendstream", which holds "stream\n" too
  }
  return text;
}

TEST_F(ReportScriptsTest, TheInstalledScriptsWriteEscapedPagesInsideTheirDirectories) {
  // The file name holds '&', and the body has tabs and parentheses inside a comment; each must be
  // escaped or expanded in the output.
  createC({{"src/a&b.c", "int counter;\nint bump(int step)\n{\n\tif (step) {\n\t\tcounter += step; /* (up) */\n"
                         "\t}\n\treturn counter;\n}\n"}});
  cProjSetZpOutputDir(dir.file("out").c_str());
  // Rows 1, 5 and 6 are switched on: code review, Globals Used and Globals Report.
  setReports({0, 1, 0, 0, 0, 1, 1});
  cProjSetZpCollectionsAll(0);
  const char* sets[] = {"<b>&../up"};
  cProjSetZpCollectionsSelected(sets, 1);
  Collection::AddFile(sets[0], dir.file("src/a&b.c").c_str());
  cProjSetCrClassification("Internal <use>");
  // With a tab size of 4, the two tabs before "counter" become eight blanks in the checks below.
  cProjSetCrTabsize("4");
  EXPECT_EQ(GenerateReports(capture, 0), RUN_OK);
  EXPECT_EQ(errors().size(), 0u);

  // The review: tabs expanded, parentheses escaped, the code set on the cover.
  const std::string safe = metricsSetName(sets[0]);
  ASSERT_EQ(safe.find('/'), std::string::npos);
  const std::string pdf = readFile(dir.file("out/cr/" + safe + ".pdf"));
  ASSERT_EQ(pdf.rfind("%PDF-1.", 0), 0u);
  const std::string contents = pdfContents(pdf);
  // PDF text strings escape '(' and ')' with a backslash.
  EXPECT_TRUE(contains(contents, "(        counter += step; /* \\(up\\) */) Tj"));
  // The PDF cover shows the set name as it is, since PDF text needs no HTML escaping.
  EXPECT_TRUE(contains(contents, "(Code set: <b>&../up) Tj"));
  EXPECT_TRUE(contains(contents, "(Internal <use>) Tj"));

  // One PDF per file, and the page that links them.
  received().clear();
  cProjSetCrPdfPerFile("1");
  EXPECT_EQ(GenerateReports(capture, 0), RUN_OK);
  const std::string page = readFile(dir.file("out/cr/" + safe + ".html"));
  std::string stem = safe;  // the per-file directory: only letters, digits, '.', '_' and '-'
  for (char& c : stem)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '_' && c != '-') c = '_';
  // Per-file PDFs are numbered from 001 and keep the file name with '&' turned into '_'.
  EXPECT_TRUE(contains(page, "href=\"" + stem + "/001_a_b.c.pdf\"")) << page;
  EXPECT_TRUE(contains(page, "Code set: &lt;b&gt;&amp;../up"));
  // The HTML page must hold the set name only in escaped form.
  EXPECT_FALSE(contains(page, "<b>&"));
  EXPECT_TRUE(contains(pdfContents(readFile(dir.file("out/cr/" + stem + "/001_a_b.c.pdf"))), "(int counter;) Tj"));

  // The globals: where counter is set and used, and bump's own page.
  const std::string globals = readFile(dir.file("out/globalreports/globalreports.html"));
  EXPECT_TRUE(contains(globals, "src/a&amp;b.c"));
  EXPECT_FALSE(contains(globals, "a&b"));
  EXPECT_TRUE(contains(globals, "<td>bump</td><td>src/a&amp;b.c</td><td>5</td>"));
  const std::string io = readFile(dir.file("out/ioreports/ioreports.html"));
  EXPECT_TRUE(contains(io, ">bump</a>"));
  bool functionPage = false;
  // A function's own page is any file starting with "io" in a subdirectory below ioreports.
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(dir.file("out/ioreports")))
    functionPage = functionPage || (entry.path().filename().string().rfind("io", 0) == 0 &&
                                    entry.path().parent_path().filename() != "ioreports");
  EXPECT_TRUE(functionPage);
  // Nothing was written outside the output root.
  for (const fs::directory_entry& entry : fs::directory_iterator(dir.path))
    EXPECT_TRUE(entry.path().filename() == "out" || entry.path().filename() == "src" ||
                entry.path().filename() == "demo.kdc")
        << entry.path();
}

}  // namespace
