// A publishing run on an Ada database with the Ada analyzer installed as zp
// installs it: the run brings the database up to date and writes the Ada
// reports, and a cancel from the host stops the analysis or the reports
// where they are.
#include <gtest/gtest.h>

#include <string>

#include "ada/front/kenada_install.h"
#include "kdb/store/kdb_status.h"
#include "lang/proj/lang_ada_proj.h"
#include "publish/publish_support.h"

namespace {

using namespace publishtest;

class ZpAdaRunTest : public PublishTest {
 protected:
  void SetUp() override {
    PublishTest::SetUp();
    runSetAdaAnalyzer(ada::kenadaRunAnalyzer());
  }
  void TearDown() override {
    PublishTest::TearDown();
    runSetAdaAnalyzer(RunAdaAnalyzer{});
  }
  // app.kda with a package, its body and a main that calls it, open, with
  // the site and the Ada reports selected.
  void createAda() {
    const std::string db = dir.file("app.kda");
    ASSERT_EQ(adaProjCreate(db.c_str(), 2, nullptr), 0);
    // A new Ada database is of the older data version, opened all the same.
    const int status = kdbDbOpen(db.c_str());
    ASSERT_TRUE(status == Kdb_Okay || status == Kdb_DBOldVersion) << status;
    const std::pair<const char*, const char*> sources[] = {
        {"p.ads", "package P is\n   procedure R;\nend P;\n"},
        {"p.adb", "package body P is\n   procedure R is\n   begin\n      null;\n   end R;\nend P;\n"},
        {"main.adb", "with P;\nprocedure Main is\nbegin\n   P.R;\nend Main;\n"},
    };
    for (const auto& [name, text] : sources) {
      write(dir.file(name), text);
      adaProjAddFile(dir.file(name).c_str(), nullptr);
    }
    ASSERT_EQ(adaProjSave(), 0);
    setReports({1, 0, 0, 0, 1, 0, 0});
    cProjSetZpOutputDir(dir.file("out").c_str());
  }
  int count(const std::string& prefix) {
    int n = 0;
    for (const std::string& text : texts())
      if (text.rfind(prefix, 0) == 0) ++n;
    return n;
  }
};

// A new Ada database opens at an older data version, without analysis; the
// run's first analysis brings it to the current version, and the steps after
// it read what was written.
TEST_F(ZpAdaRunTest, RunAnalyzesAndReportsAndStopsAtACancel) {
  struct {
    const char* cancelAt;  // the host cancels at the first message beginning so; none: no cancel
    int result;
    int analyzed;  // "Analyze" messages (order and parse, standard files included)
    bool reportsBegun, reportsDone;
  } cases[] = {
      {nullptr, RUN_OK, 30, true, true},
      {"Analyze", RUN_CANCELLED, 1, false, false},
      {"  Data Dictionary", RUN_CANCELLED, 30, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cancelAt ? c.cancelAt : "no cancel");
    createAda();
    received().clear();
    bool cancelled = false;
    onMessage() = [&](const RunMessage& m) {
      if (c.cancelAt && !cancelled && m.text && std::string(m.text).rfind(c.cancelAt, 0) == 0) {
        cancelled = true;
        runCancel();
      }
    };
    EXPECT_EQ(GenerateReports(capture, 0), c.result);
    onMessage() = nullptr;
    EXPECT_EQ(count("Analyze"), c.analyzed);
    EXPECT_EQ(saw("Generating Kenwise Reports and Analysis of Project"), c.reportsBegun);
    EXPECT_EQ(saw("  Uses Not Needed"), c.reportsDone);
    EXPECT_EQ(count("Report generation canceled by user"), c.cancelAt ? 1 : 0);
    if (c.result == RUN_OK) {
      EXPECT_TRUE(saw("Analyze: " + dir.file("main.adb")));
      EXPECT_TRUE(saw("  " + dir.file("main.adb")));  // the reports list the project's files
      EXPECT_TRUE(saw("Generation finished for 6 entities"));
      const std::string page = readFile(dir.file("out/kenreports/progunit_xref_R.html"));
      EXPECT_TRUE(contains(page, ">main.adb, 4</a>]") && contains(page, ">Main</a>")) << page;  // the call
    } else {
      EXPECT_FALSE(saw("Generating Navigational/Maintenance view of Project (HTML)"));
    }
    kdbDbClose();
    std::filesystem::remove_all(dir.file("out"));
    std::filesystem::remove(dir.file("app.kda"));
  }
}

}  // namespace
