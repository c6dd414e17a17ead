// The Generate page and the run host, with a real main window over a real
// project database and a publishing run that plays a table of RunMessages
// through the host callback (the real runCancel answers a cancel): the log
// levels, the status window and the flushes, Cancel, errors and missing
// includes, the save before the run, the site opened after it, and the
// page's buttons.
#include "gui/main/generatepage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/eventfilter.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include "gui/dbcallbacks.h"
#include "gui/dialogs/missinginclude.h"
#include "gui/inifile.h"
#include "gui/main/logwindow.h"
#include "gui/main/runhost.h"
#include "gui/mainwindow.h"
#include "gui/project/guiproject.h"
#include "gui/statuswin.h"
#include "gui/support/gui_test.h"
#include "project_db.h"

namespace {

using Strings = std::vector<std::string>;

// A message of the table: kind, percent, text, detail level; kind 3 names
// the file a.c, line 7 and the include x.h.
struct Msg {
  int kind;
  int percent;
  const char* text;
  int level;
};

// What the log window and the status window showed after a message.
struct Seen {
  std::string log;
  bool statusWindow;
};

// The played run: its messages, what the host showed after each, and what
// happens after message `at` (the user's hand during the run).
struct PlayedRun {
  static inline std::vector<Msg> messages;
  static inline std::vector<Seen> seen;
  static inline int result = RUN_OK;
  static inline int calls = 0;
  static inline int saveStatus = -1;  // -1: the real save
  static inline int bells = 0;
  static inline std::function<void(size_t)> after;
  static inline MainWindow* main = nullptr;

  static int generate(RunHostCallback callback, int) {
    ++calls;
    runReset(callback);
    for (size_t i = 0; i < messages.size(); ++i) {
      const Msg& m = messages[i];
      callback({m.kind == RUN_MSG_INCLUDE ? "a.c" : nullptr, m.kind, 7,
                m.kind == RUN_MSG_INCLUDE ? "x.h" : nullptr, m.percent, m.text, m.level});
      seen.push_back({main->GetGeneratePage()->Log()->GetValue().utf8_string(),
                      generationStatusWindow != nullptr});
      if (after) after(i);
    }
    return runFailed() ? RUN_CANCELLED : result;
  }
  static int save(GuiProject& project) {
    return saveStatus < 0 ? project.CheckSaveState() : saveStatus;
  }
  static void bell() { ++bells; }

  static void reset(std::vector<Msg> table) {
    messages = std::move(table);
    seen.clear();
    result = RUN_OK;
    calls = 0;
    saveStatus = -1;
    bells = 0;
    after = nullptr;
  }
};

class GeneratePageTest : public ProjectDb {
 protected:
  RecordingServices services;
  MainWindow* main = nullptr;
  GeneratePage* page = nullptr;
  PublishingRun played;

  void SetUp() override {
    ProjectDb::SetUp();
    played.generate = PlayedRun::generate;
    played.saveSettings = PlayedRun::save;
    played.bell = PlayedRun::bell;
    setPublishingRun(&played);
    services.recordLaunches = true;
  }
  void TearDown() override {
    if (main) {
      main->SetIdle(1);
      main->Close(true);
      deleteClosedWindows();
    }
    setPublishingRun(nullptr);
    PlayedRun::main = nullptr;
    ProjectDb::TearDown();
  }

  // The main window over an option file of the text, with p.kdc created
  // and open, on the Generate page.
  void start(const std::string& options) {
    writeFile(dir / "pressmark_c.ini", options);
    main = new MainWindow(new IniFile("pressmark_c", dir.path().c_str()), 0, 0, 640, 480);
    main->Show();
    main->CreateProject(db.c_str());
    ASSERT_NE(main->Project(), nullptr);
    main->NextPage();
    main->NextPage();
    ASSERT_EQ(main->PageIndex(), 2);
    page = main->GetGeneratePage();
    PlayedRun::main = main;
  }
  void setOption(const char* key, int value) { main->Ini()->SetInt("OPTIONS", key, value); }
  // The site's start page in the output directory.
  std::string makeIndex() {
    const std::string site = page->OutputField()->GetValue().utf8_string();
    std::filesystem::create_directories(site);
    writeFile(site + "/index.html", "<html></html>");
    return site + "/index.html";
  }
  Strings boxTitles() const {
    Strings titles;
    for (const auto& box : services.boxes) titles.push_back(box.title);
    return titles;
  }
};

// Answers every missing-include dialog once its modal loop runs (the
// dialog opens in the middle of a run, after the run has let the window
// system run many times).
class AnswerMissingInclude : public wxEventFilter {
 public:
  explicit AnswerMissingInclude(std::function<void(MissingIncludeDialog*)> action)
      : action_(std::move(action)) {
    wxEvtHandler::AddFilter(this);
  }
  ~AnswerMissingInclude() override { wxEvtHandler::RemoveFilter(this); }
  int FilterEvent(wxEvent& event) override {
    if (event.GetEventType() == wxEVT_INIT_DIALOG)
      if (auto* dialog = dynamic_cast<MissingIncludeDialog*>(event.GetEventObject()))
        wxTheApp->CallAfter([this, dialog] { action_(dialog); });
    return Event_Skip;
  }

 private:
  std::function<void(MissingIncludeDialog*)> action_;
};

const std::vector<Msg> kLevels = {{2, 10, "one", 1}, {2, 20, "two", 2}, {2, 30, "three", 3},
                                  {2, 40, "four", 4}, {1, 50, "broken", 1}, {2, 100, "", 1}};

}  // namespace

TEST_F(GeneratePageTest, TheLogLevelChoosesTheTextsAndErrorsAlwaysShowTheirBox) {
  start("[OPTIONS]\nAUTO_LAUNCH = 0\n");
  const struct {
    int level;
    const char* log;
  } cases[] = {{0, "one\ntwo\nthree\nfour\nbroken\n"},
               {1, "one\ntwo\nthree\nbroken\n"},
               {2, "one\ntwo\nbroken\n"},
               {5, ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    PlayedRun::reset(kLevels);
    services.boxes.clear();
    setOption("LOG_LEVEL", c.level);
    main->Generate();
    EXPECT_EQ(main->LogLevel(), c.level);
    EXPECT_EQ(page->Log()->GetValue().utf8_string(), c.log);
    std::string saved;
    for (const std::string& line : page->SavedLog()) saved += line;
    EXPECT_EQ(saved, c.log);
    ASSERT_EQ(services.boxes.size(), 1u);
    EXPECT_EQ(services.boxes[0].title, "Error");
    EXPECT_EQ(services.boxes[0].text, "broken");
    // The gauge moved in every case.
    EXPECT_TRUE(PlayedRun::seen[1].statusWindow);
    EXPECT_EQ(PlayedRun::bells, 0);
  }
  // An empty log leaves Save to file and Print Log disabled.
  EXPECT_FALSE(page->SaveButton()->IsEnabled());
  EXPECT_FALSE(page->PrintButton()->IsEnabled());
  EXPECT_TRUE(main->Idle());
}

TEST_F(GeneratePageTest, TheStatusWindowFollowsThePercentAndOneHundredFlushes) {
  start("[OPTIONS]\nAUTO_LAUNCH = 0\n");
  PlayedRun::reset({{2, 0, "zero", 1}, {2, 40, "forty", 1}, {2, 100, "done", 1}, {2, 100, "after", 1}});
  bool runningDuring = false;
  bool idleDuring = true;
  PlayedRun::after = [&](size_t) {
    runningDuring = page->running == 1;
    idleDuring = main->Idle() != 0;
  };
  main->Generate();
  ASSERT_EQ(PlayedRun::seen.size(), 4u);
  EXPECT_FALSE(PlayedRun::seen[0].statusWindow);
  EXPECT_TRUE(PlayedRun::seen[1].statusWindow);
  EXPECT_EQ(PlayedRun::seen[2].log, "zero\nforty\ndone\n");
  EXPECT_EQ(PlayedRun::seen[3].log, "zero\nforty\ndone\nafter\n");
  EXPECT_TRUE(runningDuring);
  EXPECT_FALSE(idleDuring);
  // At the end: the window is closed, the run over, the buttons back.
  EXPECT_EQ(generationStatusWindow, nullptr);
  EXPECT_EQ(page->running, 0);
  EXPECT_TRUE(main->Idle());
  EXPECT_TRUE(page->SaveButton()->IsEnabled());
  EXPECT_TRUE(page->PrintButton()->IsEnabled());
  EXPECT_TRUE(page->GenerateButton()->IsEnabled());
  EXPECT_FALSE(page->ViewButton()->IsEnabled());
  EXPECT_TRUE(services.launches.empty());
}

TEST_F(GeneratePageTest, CancelIsLoggedOnceBeepsAndOpensNothing) {
  start("[OPTIONS]\nAUTO_LAUNCH = 1\nHTML_BROWSER = /bin/true\n");
  makeIndex();
  PlayedRun::reset({{2, 10, "parsing", 1}, {2, 20, "more", 1}, {2, 30, "still more", 1}});
  // Cancel in the status window after the first message.
  PlayedRun::after = [](size_t i) {
    if (i == 0) clickButton(generationStatusWindow->CancelButton());
  };
  main->Generate();
  std::string saved;
  for (const std::string& line : page->SavedLog()) saved += line;
  EXPECT_EQ(saved, "parsing\nmore\nReport generation canceled by user\nstill more\n");
  EXPECT_EQ(PlayedRun::bells, 1);
  EXPECT_EQ(page->lastRunCancelled, 1);
  EXPECT_TRUE(services.launches.empty());
  EXPECT_TRUE(page->ViewButton()->IsEnabled());
}

TEST_F(GeneratePageTest, MissingIncludesAskOnlyWhileTheProjectWarns) {
  start("[OPTIONS]\nAUTO_LAUNCH = 0\n");
  const struct {
    int warn;
    bool abort;
    int asked;
    const char* log;
  } cases[] = {
      {1, true, 1, "x.h not found\nReport generation canceled by user\nlater\n"},
      {1, false, 1, "x.h not found\nlater\n"},
      {0, false, 0, "x.h not found\nlater\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.warn * 10 + c.abort);
    main->Project()->SetWarnMissingInclude(c.warn);
    PlayedRun::reset({{3, 10, "x.h not found", 1}, {2, 20, "later", 1}});
    int asked = 0;
    AnswerMissingInclude answer([&](MissingIncludeDialog* d) {
      ++asked;
      d->IgnoreButton()->SetValue(true);
      clickButton(c.abort ? d->AbortButton() : d->OkayButton());
      if (d->IsModal()) d->EndModal(wxID_ABORT);
    });
    main->Generate();
    EXPECT_EQ(asked, c.asked);
    std::string saved;
    for (const std::string& line : page->SavedLog()) saved += line;
    EXPECT_EQ(saved, c.log);
    EXPECT_EQ(PlayedRun::bells, c.abort ? 1 : 0);
  }
}

TEST_F(GeneratePageTest, TheSiteOpensOnlyAfterARunThatWentThrough) {
  start("[OPTIONS]\nHTML_BROWSER =   /bin/true\n");
  const std::string index = makeIndex();
  const struct {
    int autoLaunch;
    int result;
    bool opened;
  } cases[] = {{1, RUN_OK, true}, {1, RUN_FAILED, false}, {0, RUN_OK, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.autoLaunch * 10 + c.result);
    services.launches.clear();
    setOption("AUTO_LAUNCH", c.autoLaunch);
    PlayedRun::reset({{2, 100, "Finished", 1}});
    PlayedRun::result = c.result;
    main->Generate();
    if (c.opened) {
      EXPECT_EQ(services.launches, (std::vector<Strings>{{"/bin/true", index}}));
    } else {
      EXPECT_TRUE(services.launches.empty());
    }
    EXPECT_TRUE(page->ViewButton()->IsEnabled());
  }
}

TEST_F(GeneratePageTest, ASaveThatFailsRunsNothing) {
  start("[OPTIONS]\nAUTO_LAUNCH = 0\n");
  // Another application changed the database: the project is closed
  // without saving and the project page comes back.
  PlayedRun::reset({{2, 100, "Finished", 1}});
  PlayedRun::saveStatus = 3;
  main->Generate();
  EXPECT_EQ(PlayedRun::calls, 0);
  ASSERT_EQ(services.boxes.size(), 1u);
  EXPECT_EQ(services.boxes[0].title, "Pressmark for C++");
  EXPECT_EQ(services.boxes[0].text,
            "Another application has modified the open database. Write access\nis limited to one "
            "application so the current project will be closed.");
  EXPECT_EQ(main->Project(), nullptr);
  EXPECT_EQ(main->PageIndex(), 0);
  EXPECT_TRUE(main->Idle());
}

TEST_F(GeneratePageTest, AnyOtherFailedSaveIsSaidAndRunsNothing) {
  start("[OPTIONS]\nAUTO_LAUNCH = 0\n");
  PlayedRun::reset({{2, 100, "Finished", 1}});
  PlayedRun::saveStatus = 9;
  main->Generate();
  EXPECT_EQ(PlayedRun::calls, 0);
  EXPECT_EQ(boxTitles(), (Strings{"Failure in save to database"}));
  const char* text = nullptr;
  GuiProject::StatusMessage(9, &text);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(services.boxes[0].text, text);
  EXPECT_NE(main->Project(), nullptr);
  EXPECT_EQ(main->PageIndex(), 2);
  EXPECT_TRUE(main->Idle());
  EXPECT_TRUE(page->GenerateButton()->IsEnabled());
  // Saved without fault, the run goes.
  PlayedRun::saveStatus = -1;
  main->Generate();
  EXPECT_EQ(PlayedRun::calls, 1);
}

TEST_F(GeneratePageTest, TheOutputDirectoryAndTheGenerateButton) {
  start("");
  // A project without Zp_OutputDir gets zp_<name> beside its database and
  // keeps it.
  EXPECT_EQ(page->OutputField()->GetValue().utf8_string(), dir / "zp_p");
  const char* stored = nullptr;
  cProjGetZpOutputDir(&stored);
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(std::string(stored), dir / "zp_p");
  EXPECT_FALSE(page->OutputField()->IsEditable());

  const struct {
    const char* text;
    bool enabled;
  } cases[] = {{"   ", false}, {"", false}, {" /x ", true}, {"/site", true}};
  for (const auto& c : cases) {
    page->OutputField()->SetValue(c.text);  // the change event updates the buttons
    EXPECT_EQ(page->GenerateButton()->IsEnabled(), c.enabled) << '"' << c.text << '"';
  }
  // The page's controls are laid out inside it.
  for (wxWindow* control : {static_cast<wxWindow*>(page->Log()), static_cast<wxWindow*>(page->GenerateButton()),
                            static_cast<wxWindow*>(page->SaveButton())}) {
    const wxRect r = control->GetRect();
    EXPECT_GE(r.x, 0);
    EXPECT_LE(r.GetRight(), page->GetClientSize().x);
    EXPECT_LE(r.GetBottom(), page->GetClientSize().y);
  }
}

TEST_F(GeneratePageTest, SaveToFileWritesTheLogOrSaysWhyNot) {
  start("");
  page->AppendLog({"Parsing a.c", "Finished"});
  page->UpdateButtons();
  EXPECT_TRUE(page->SaveButton()->IsEnabled());

  services.files.push_back(dir / "log.txt");
  page->SaveLog();
  EXPECT_EQ(readFile(dir / "log.txt"), "Parsing a.c\nFinished\n");
  EXPECT_EQ(services.fileTitles, (Strings{"Select a Project"}));

  services.files.push_back(dir / "no dir/log.txt");
  page->SaveLog();
  EXPECT_EQ(boxTitles(), (Strings{"Warning"}));
  EXPECT_EQ(services.boxes[0].text, "Could not save File as \"" + dir / "no dir/log.txt" + "\"");

  services.files.push_back(std::nullopt);  // cancelled: nothing
  page->SaveLog();
  EXPECT_EQ(services.boxes.size(), 1u);

  // A printout that does not complete is said.
  std::vector<std::string> printed;
  page->PrintLog([&printed](wxWindow*, wxPrintout&) {
    printed.push_back("x");
    return false;
  });
  EXPECT_EQ(printed.size(), 1u);
  EXPECT_EQ(boxTitles(), (Strings{"Warning", "Printing Aborted"}));
}
