// The engine reports step: the C reports written into kenreports, their
// texts relayed to the run once each and indented, and a cancel that stops
// them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lang/proj/lang_c_proj.h"
#include "publish/html.h"
#include "publish/kenreports.h"
#include "publish/run.h"
#include "publish_support.h"

namespace {

using namespace publishtest;

using EngineReportsTest = PublishTest;

// A step callback that passes the texts on as the run's does.
int stepToRun(const char* text, float fraction) { return runStepCallback(text, fraction); }

TEST_F(EngineReportsTest, RepeatedTextsAreDroppedAndEveryTextIsIndented) {
  struct Case {
    std::vector<const char*> reported;
    std::vector<std::string> relayed;
  };
  const std::vector<Case> cases = {
      {{"alpha", "alpha"}, {"  alpha"}},
      {{"a.c", "b.c", "a.c"}, {"  a.c", "  b.c", "  a.c"}},
      {{nullptr, "x", nullptr, "x"}, {"  x"}},
      {{"100%", "  two blanks"}, {"  100%", "    two blanks"}},
  };
  createC({});
  for (const Case& c : cases) {
    runReset(capture);
    received().clear();
    // The relay keeps its last text for one report run: start it afresh
    // through the step on a database with nothing to report.
    runEngineReports(stepToRun, dir.file("empty"));
    received().clear();
    for (const char* text : c.reported) EXPECT_EQ(myKenCMsgFunc(16, text, 0, 0.5f, nullptr), 0);
    EXPECT_EQ(texts(), c.relayed);
    for (const Message& m : received()) EXPECT_EQ(m.level, 3);
  }
}

TEST_F(EngineReportsTest, CReportsGoIntoKenreportsOnceEach) {
  createC({{"a.c", "int f(void) { return 1; }\nint f2(void) { return f(); }\n"}});
  cProjSetZpOutputDir(dir.file("out").c_str());
  cProjSetZpReportEnabled("Kenwise Reports and Analysis of Project", 1);
  ASSERT_EQ(GenerateReports(capture, 0), RUN_OK);
  EXPECT_TRUE(saw("Generating Kenwise Reports and Analysis of Project"));
  EXPECT_TRUE(exists(dir.file("out/kenreports/index.html")));
  const char* html = nullptr;
  cProjGetHtmlDir(&html);
  EXPECT_STREQ(html, dir.file("out/kenreports").c_str());

  std::vector<std::string> relayed;
  for (const std::string& text : texts())
    if (text.rfind("  ", 0) == 0) relayed.push_back(text);
  ASSERT_FALSE(relayed.empty());
  EXPECT_NE(std::find(relayed.begin(), relayed.end(), "  " + dir.file("a.c")), relayed.end());
  for (size_t i = 1; i < relayed.size(); ++i) EXPECT_NE(relayed[i], relayed[i - 1]);
  const std::string log = readFile(dir.file("out/genlog.html"));
  EXPECT_TRUE(contains(log, "%)   " + Html::convert(dir.file("a.c").c_str()) + "\n"));
}

TEST_F(EngineReportsTest, ACancelStopsTheReports) {
  createC({{"a.c", "int f(void) { return 1; }\n"}});
  cProjSetZpOutputDir(dir.file("out").c_str());
  cProjSetZpReportEnabled("Kenwise Reports and Analysis of Project", 1);
  int afterCancel = -1;
  onMessage() = [&](const RunMessage& m) {
    if (!m.text || std::string(m.text).rfind("  ", 0) != 0) return;
    if (afterCancel < 0) {
      afterCancel = 0;
      runCancel();
    } else {
      ++afterCancel;
    }
  };
  EXPECT_EQ(GenerateReports(capture, 0), RUN_CANCELLED);
  onMessage() = nullptr;
  EXPECT_EQ(afterCancel, 0);  // nothing reported once cancelled
  EXPECT_FALSE(saw("Generating Navigational/Maintenance view of Project (HTML)"));
}

}  // namespace
