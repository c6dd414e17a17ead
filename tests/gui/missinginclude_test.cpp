// The run's two questions over a real project database: the missing-include
// dialog (what it preselects, the directory a chosen file gives, and what
// each choice changes in the project and the running analysis) and the
// parse error dialog (its answers, focus and layout).
#include <functional>
#include <sys/stat.h>

#include <wx/button.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "cfront/kenc_host.h"
#include "cfront/kenc_project.h"
#include "gui/dialogs/missinginclude.h"
#include "gui/dialogs/parseerror.h"
#include "gui/project/guiproject.h"
#include "gui/project_db.h"

namespace {

using Strings = std::vector<std::string>;

// The analyzer's view of the open project, writing into the database's
// project keys as the analysis does during a run; counts the saves.
struct DatabaseProject : KencProject {
  int saves = 0;
  DatabaseProject() { kencProjectSet(this); }
  ~DatabaseProject() override { kencProjectSet(nullptr); }
  DatabaseProject(const DatabaseProject&) = delete;
  DatabaseProject& operator=(const DatabaseProject&) = delete;
  void Save() override {
    ++saves;
    cProjSave();
  }
  void IncludeAdd(const std::string& directory) override { cProjIncludeAdd(directory.c_str(), nullptr); }
  void IncludeignoreAdd(const std::string& name) override { cProjIncludeignoreAdd(name.c_str()); }
  void SetWarnMissingInclude(int value) override { cProjSetWarnMissingInclude(value); }
};

Strings storedIncludes() {
  const char* const* items = nullptr;
  int count = 0;
  cProjGetIncludes(&items, &count, nullptr, 1);
  return guiStrings(items, count);
}

Strings storedIgnored() {
  const char* const* items = nullptr;
  int count = 0;
  cProjGetIgnoredMissingIncludes(&items, &count);
  return guiStrings(items, count);
}

// The labels of the window's children, in order.
Strings labelsOf(wxWindow* panel) {
  Strings labels;
  for (wxWindow* child : panel->GetChildren())
    if (auto* text = dynamic_cast<wxStaticText*>(child)) labels.push_back(text->GetLabel().ToStdString());
  return labels;
}

struct Answers {
  int abort = 7;
  int choice = -1;
  std::optional<std::string> directory;
};

class MissingInclude : public ProjectDb {
 protected:
  void SetUp() override {
    ProjectDb::SetUp();
    create();
    ini = optionFile("");
    project = GuiProject::LoadDefaults(db.c_str(), ini.get());
    MissingIncludeDialog::SetLastBrowseDirectory("");
  }

  // The dialog for the include name, worked by the action while it is
  // modal (closed afterwards when still open).
  Answers run(const char* includeName, std::function<void(MissingIncludeDialog*)> action,
              IniFile* optionFile = nullptr, const char* second = "in File: a.c at Line: 3") {
    Answers answers;
    bool ran = false;
    whenModal([&ran, action](wxDialog* dialog) {
      ran = true;
      auto* d = dynamic_cast<MissingIncludeDialog*>(dialog);
      ASSERT_TRUE(d);
      action(d);
      if (d->IsModal()) d->EndModal(wxID_ABORT);
    });
    {
      MissingIncludeDialog dialog(nullptr, includeName, &answers.abort, &answers.choice,
                                  &answers.directory, project.get(), optionFile, nullptr, second);
    }
    EXPECT_TRUE(ran);
    return answers;
  }

  // A directory holding the file at its relative path.
  std::string includeDir(const std::string& name, const std::string& relative) {
    const std::string top = dir / name;
    std::string at = top;
    mkdir(at.c_str(), 0755);
    for (size_t slash = relative.find('/'); slash != std::string::npos;
         slash = relative.find('/', slash + 1)) {
      at = top + "/" + relative.substr(0, slash);
      mkdir(at.c_str(), 0755);
    }
    writeFile(top + "/" + relative, "/* header */\n");
    return top;
  }

  RecordingServices services;
  DatabaseProject analyzer;
  std::unique_ptr<IniFile> ini;
  std::unique_ptr<GuiProject> project;
};

TEST_F(MissingInclude, ShowsTheIncludeAndPreselectsTheStoredChoice) {
  Answers shown = run("sys/types.h", [](MissingIncludeDialog* d) {
    EXPECT_EQ(d->GetTitle(), "Missing Include File");
    EXPECT_EQ(labelsOf(d->Panel()),
              (Strings{"Included file 'sys/types.h' is not found", "in File: a.c at Line: 3"}));
    EXPECT_EQ(d->OkayButton()->GetLabel(), "Okay");
    EXPECT_EQ(d->AbortButton()->GetLabel(), "Abort Analysis");
    // The directory row: field right of "add directory", "..." at its end.
    EXPECT_EQ(d->DirectoryField()->GetPosition().y, d->AddDirectoryButton()->GetPosition().y);
    EXPECT_GT(d->DirectoryField()->GetPosition().x,
              d->AddDirectoryButton()->GetPosition().x + d->AddDirectoryButton()->GetSize().x);
    EXPECT_GE(d->BrowseButton()->GetPosition().x,
              d->DirectoryField()->GetPosition().x + d->DirectoryField()->GetSize().x);
    EXPECT_LT(d->IgnoreButton()->GetPosition().y, d->StopWarningButton()->GetPosition().y);
    EXPECT_LT(d->StopWarningButton()->GetPosition().y, d->OkayButton()->GetPosition().y);
    EXPECT_GT(d->AbortButton()->GetPosition().x, d->OkayButton()->GetPosition().x);
    // Without an option file: "add directory".
    EXPECT_TRUE(d->AddDirectoryButton()->GetValue());
    // The close box does nothing before a button answered.
    d->Close();
    EXPECT_TRUE(d->IsModal());
  });
  // The abort answer starts at 0; closing without an answer chose nothing.
  EXPECT_EQ(shown.abort, 0);
  EXPECT_EQ(shown.choice, -1);

  struct Case {
    const char* stored;  // none: key absent
    int selected;        // 0 add, 1 ignore, 2 stop, -1 none
  } cases[] = {{nullptr, 0}, {"0", 0}, {"1", 1}, {"2", 2}, {"7", -1}, {"-1", -1}};
  for (const Case& c : cases) {
    auto options = optionFile(c.stored ? std::string("[IGNOREINCLUDE_WINDOW]\ndefault_choice=") + c.stored + "\n"
                                       : std::string("[OTHER]\nx=1\n"));
    run("a.h", [&c](MissingIncludeDialog* d) {
      const bool values[] = {d->AddDirectoryButton()->GetValue(), d->IgnoreButton()->GetValue(),
                             d->StopWarningButton()->GetValue()};
      for (int i = 0; i < 3; ++i) EXPECT_EQ(values[i], i == c.selected) << (c.stored ? c.stored : "absent") << " " << i;
    }, options.get());
  }

  // Without a second message only the first line stands.
  run("a.h", [](MissingIncludeDialog* d) {
    EXPECT_EQ(labelsOf(d->Panel()), (Strings{"Included file 'a.h' is not found"}));
  }, nullptr, nullptr);
}

TEST_F(MissingInclude, TheChosenFileGivesTheIncludeDirectory) {
  struct Case {
    const char* chosen;
    const char* include;
    const char* directory;
  } cases[] = {
      {"/x/include/sys/types.h", "sys/types.h", "/x/include/"},
      {"C:\\x\\include\\sys\\types.h", "sys\\types.h", "C:/x/include/"},
      {"/x/Include/SYS/Types.H", "sys/types.h", "/x/Include/"},
      {"/x/include/types.h", "types.h", "/x/include/"},
      // Another name: the file's own directory.
      {"/y/other/stdio.h", "sys/types.h", "/y/other"},
      {"/x/mytypes.h", "types.h", "/x"},
      // A name stepping through "." or "..".
      {"/x/inc/a.h", "../inc/a.h", "/x/inc"},
      {"/x/inc/a.h", "inc/./a.h", "/x/inc"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MissingIncludeDialog::DirectoryOfChoice(c.chosen, c.include), c.directory) << c.chosen;

  auto options = optionFile("[IGNOREINCLUDE_WINDOW]\ndefault_choice=1\n");
  services.files = {std::string("/x/include/sys/types.h"), std::nullopt};
  run("sys/types.h", [this](MissingIncludeDialog* d) {
    EXPECT_TRUE(d->IgnoreButton()->GetValue());
    clickButton(d->BrowseButton());
    EXPECT_EQ(d->DirectoryField()->GetValue(), "/x/include/");
    EXPECT_TRUE(d->AddDirectoryButton()->GetValue());
    EXPECT_EQ(MissingIncludeDialog::LastBrowseDirectory(), "/x/include/sys");
    // A cancelled chooser leaves the field.
    clickButton(d->BrowseButton());
    EXPECT_EQ(d->DirectoryField()->GetValue(), "/x/include/");
    EXPECT_EQ(services.fileTitles,
              (Strings{"Find include directory for \"sys/types.h\"", "Find include directory for \"sys/types.h\""}));
  }, options.get());
  // Nothing was answered: nothing stored.
  EXPECT_TRUE(storedIncludes().empty());
  EXPECT_EQ(analyzer.saves, 0);
}

TEST_F(MissingInclude, AddDirectoryChecksTheDirectoryAndAddsItOnce) {
  const std::string found = includeDir("inc", "sys/types.h");
  const std::string plain = dir / "plain";
  const std::string file = dir / "plain.txt";
  mkdir(plain.c_str(), 0755);
  writeFile(file, "x");
  Answers added = run("sys/types.h", [&](MissingIncludeDialog* d) {
    // Empty, missing, or a file: "Not a valid directory"; the dialog stays.
    for (const std::string& text : {std::string(), dir / "none", file}) {
      d->DirectoryField()->SetValue(text);
      clickButton(d->OkayButton());
      EXPECT_TRUE(d->IsModal()) << text;
    }
    ASSERT_EQ(services.boxes.size(), 3u);
    for (const auto& box : services.boxes) {
      EXPECT_EQ(box.text, "Not a valid directory");
      EXPECT_EQ(box.title, "Kenwise");
      EXPECT_EQ(box.style, wxOK | wxICON_INFORMATION);
    }
    // Once a button answered, the close box runs the same check.
    d->Close();
    EXPECT_TRUE(d->IsModal());
    d->DirectoryField()->SetValue(found);
    clickButton(d->OkayButton());
    EXPECT_FALSE(d->IsModal());
  });
  EXPECT_EQ(added.abort, 0);
  EXPECT_EQ(added.choice, MissingIncludeDialog::ADD_DIRECTORY);
  EXPECT_EQ(added.directory, found);
  EXPECT_EQ(storedIncludes(), Strings{found});
  EXPECT_EQ(project->includes, Strings{found});
  EXPECT_EQ(analyzer.saves, 1);
  EXPECT_EQ(services.boxes.size(), 4u);  // the "Not a valid directory" of the close box

  // A file found by its base name; a directory the project has (without
  // case) is not added again; Enter in the field answers as "Okay".
  const std::string flat = includeDir("flat", "types.h");
  services.boxes.clear();
  Answers again = run("sys/types.h", [&](MissingIncludeDialog* d) {
    d->DirectoryField()->SetValue(flat);
    wxCommandEvent enter(wxEVT_TEXT_ENTER, d->DirectoryField()->GetId());
    enter.SetEventObject(d->DirectoryField());
    d->DirectoryField()->ProcessWindowEvent(enter);
    EXPECT_FALSE(d->IsModal());
  });
  EXPECT_EQ(again.directory, flat);
  EXPECT_EQ(storedIncludes(), (Strings{found, flat}));
  run("x.h", [&](MissingIncludeDialog* d) {
    includeDir("inc", "x.h");
    d->DirectoryField()->SetValue(found);
    clickButton(d->OkayButton());
    EXPECT_FALSE(d->IsModal());
  });
  EXPECT_EQ(storedIncludes(), (Strings{found, flat}));
  EXPECT_EQ(analyzer.saves, 2);
  EXPECT_TRUE(services.boxes.empty());
}

TEST_F(MissingInclude, ADirectoryWithoutTheFileIsAddedOnlyWhenTheUserInsists) {
  const std::string other = dir / "other";
  mkdir(other.c_str(), 0755);
  services.answers = {wxNO, wxYES, wxYES};
  Answers answers = run("sys/types.h", [&](MissingIncludeDialog* d) {
    d->DirectoryField()->SetValue(other);
    clickButton(d->OkayButton());  // No: nothing added
    EXPECT_TRUE(d->IsModal());
    EXPECT_TRUE(storedIncludes().empty());
    clickButton(d->OkayButton());  // Yes: added, the dialog stays
    EXPECT_TRUE(d->IsModal());
    EXPECT_EQ(storedIncludes(), Strings{other});
    clickButton(d->OkayButton());  // asked again, added nothing twice
    EXPECT_TRUE(d->IsModal());
    EXPECT_EQ(storedIncludes(), Strings{other});
    clickButton(d->AbortButton());
    EXPECT_FALSE(d->IsModal());
  });
  ASSERT_EQ(services.boxes.size(), 3u);
  EXPECT_EQ(services.boxes[0].text,
            "Missing include file 'types.h' was not found in\ndirectory " + other + "\n\nAdd Directory anyway?");
  EXPECT_EQ(services.boxes[0].title, "Kenwise");
  EXPECT_EQ(services.boxes[0].style, wxYES_NO | wxICON_INFORMATION);
  EXPECT_EQ(services.boxes[2].text, services.boxes[0].text);
  EXPECT_EQ(answers.abort, 1);
  EXPECT_FALSE(answers.directory);
  EXPECT_EQ(analyzer.saves, 1);
}

TEST_F(MissingInclude, IgnoreStopWarningAndAbortTakeEffectAtOnce) {
  // The table of the running analysis.
  kenc_ignoredNew();
  Answers ignored = run("gen/*.h", [](MissingIncludeDialog* d) {
    d->IgnoreButton()->SetValue(true);
    clickButton(d->OkayButton());
    EXPECT_FALSE(d->IsModal());
  });
  EXPECT_EQ(ignored.choice, MissingIncludeDialog::IGNORE_FILE);
  EXPECT_FALSE(ignored.directory);
  EXPECT_EQ(storedIgnored(), Strings{"gen/*.h"});
  EXPECT_EQ(project->ignoredMissingIncludes, Strings{"gen/*.h"});
  // The running analysis ignores it from now on (a "*" name as a pattern).
  EXPECT_EQ(kencIsIgnoredMissingInclude("GEN/config.h"), 1);
  EXPECT_EQ(analyzer.saves, 1);

  // A name already ignored (without case) saves nothing and closes.
  Answers twice = run("GEN/*.H", [](MissingIncludeDialog* d) {
    d->IgnoreButton()->SetValue(true);
    clickButton(d->OkayButton());
    EXPECT_FALSE(d->IsModal());
  });
  EXPECT_EQ(twice.choice, MissingIncludeDialog::IGNORE_FILE);
  EXPECT_EQ(storedIgnored(), Strings{"gen/*.h"});
  EXPECT_EQ(analyzer.saves, 1);

  // Abort: nothing else is done, whatever is selected.
  Answers aborted = run("b.h", [](MissingIncludeDialog* d) {
    d->StopWarningButton()->SetValue(true);
    clickButton(d->AbortButton());
  });
  EXPECT_EQ(aborted.abort, 1);
  EXPECT_EQ(project->warnMissingInclude, 1);
  EXPECT_EQ(analyzer.saves, 1);

  Answers stopped = run("b.h", [](MissingIncludeDialog* d) {
    d->StopWarningButton()->SetValue(true);
    clickButton(d->OkayButton());
  });
  EXPECT_EQ(stopped.abort, 0);
  EXPECT_EQ(stopped.choice, MissingIncludeDialog::STOP_WARNING);
  int warn = -1;
  cProjGetWarnMissingInclude(&warn);
  EXPECT_EQ(warn, 0);
  EXPECT_EQ(project->warnMissingInclude, 0);
  EXPECT_EQ(analyzer.saves, 2);

  // No choice preselected and none made: closes with nothing done.
  auto options = optionFile("[IGNOREINCLUDE_WINDOW]\ndefault_choice=7\n");
  Answers none = run("c.h", [](MissingIncludeDialog* d) {
    clickButton(d->OkayButton());
    EXPECT_FALSE(d->IsModal());
  }, options.get());
  EXPECT_EQ(none.abort, 0);
  EXPECT_EQ(none.choice, -1);
  EXPECT_EQ(analyzer.saves, 2);
  kenc_ignoredDestroy();
}

TEST_F(MissingInclude, TheRunsQuestionNamesTheLocationAndAnswersAbort) {
  struct Case {
    bool abort;
    int answer;
  } cases[] = {{true, 1}, {false, 0}};
  for (const Case& c : cases) {
    bool ran = false;
    whenModal([&ran, &c](wxDialog* dialog) {
      ran = true;
      auto* d = dynamic_cast<MissingIncludeDialog*>(dialog);
      ASSERT_TRUE(d);
      EXPECT_EQ(d->GetParent(), nullptr);
      EXPECT_EQ(labelsOf(d->Panel()),
                (Strings{"Included file 'my dir/x.h' is not found", "in File: src/a b.c at Line: 12"}));
      d->IgnoreButton()->SetValue(true);
      clickButton(c.abort ? d->AbortButton() : d->OkayButton());
      EXPECT_FALSE(d->IsModal());
    });
    EXPECT_EQ(showMissingInclude(ini.get(), project.get(), "src/a b.c", 12, "my dir/x.h", nullptr), c.answer);
    EXPECT_TRUE(ran);
  }
  EXPECT_EQ(storedIgnored(), Strings{"my dir/x.h"});
}

// ---- the parse error question ----

class ParseError : public ::testing::Test {
 protected:
  // The dialog for the message, worked by the action while modal; the two
  // flags it answered (both start at 5).
  std::pair<int, int> run(const char* message, std::function<void(ParseErrorDialog*)> action) {
    int stop = 5, yesToAll = 5;
    bool ran = false;
    whenModal([&ran, action](wxDialog* dialog) {
      ran = true;
      auto* d = dynamic_cast<ParseErrorDialog*>(dialog);
      ASSERT_TRUE(d);
      action(d);
      if (d->IsModal()) d->EndModal(wxID_ABORT);
    });
    { ParseErrorDialog dialog(nullptr, message, &stop, &yesToAll, nullptr); }
    EXPECT_TRUE(ran);
    return {stop, yesToAll};
  }
};

TEST_F(ParseError, EachWayOfClosingGivesItsAnswer) {
  struct Case {
    const char* button;  // none: the close box
    int stop, yesToAll;
  } cases[] = {{"yes", 0, 0}, {"no", 1, 0}, {"yes_to_all", 0, 1}, {nullptr, 0, 0}};
  for (const Case& c : cases) {
    auto flags = run("Syntax error in a.c", [&c](ParseErrorDialog* d) {
      EXPECT_EQ(d->GetTitle(), "Error Parsing File");
      if (c.button) {
        clickButton(findNamed(d, c.button));
      } else {
        d->Close();
      }
      EXPECT_FALSE(d->IsModal());
    });
    EXPECT_EQ(flags, std::make_pair(c.stop, c.yesToAll)) << (c.button ? c.button : "close box");
  }
}

TEST_F(ParseError, YesHoldsTheFocusAndTabMovesIt) {
  run("Syntax error", [](ParseErrorDialog* d) {
    EXPECT_EQ(wxWindow::FindFocus(), d->YesButton());
    typeKey(d, WXK_TAB);
    EXPECT_EQ(wxWindow::FindFocus(), d->NoButton());
    typeKey(d, WXK_TAB);
    EXPECT_EQ(wxWindow::FindFocus(), d->YesToAllButton());
    typeKey(d, WXK_TAB);
    EXPECT_EQ(wxWindow::FindFocus(), d->YesButton());
  });
}

TEST_F(ParseError, TheQuestionAndTheButtonsStandUnderTheWholeMessage) {
  // Several lines: the question 10 pixels under the message, the buttons
  // 10 pixels under the question; short texts are centred over the buttons.
  run("a.c(3): error\nb.c(4): error\nc.c(5): error", [](ParseErrorDialog* d) {
    const wxRect message = d->MessageLabel()->GetRect();
    const wxRect question = d->QuestionLabel()->GetRect();
    EXPECT_EQ(d->MessageLabel()->GetLabel(), "a.c(3): error\nb.c(4): error\nc.c(5): error");
    EXPECT_EQ(d->QuestionLabel()->GetLabel(), "Continue Parsing Files?");
    EXPECT_EQ(question.y, message.height + 20);
    EXPECT_EQ(d->YesButton()->GetPosition().y, message.height + question.height + 30);
    EXPECT_EQ(d->NoButton()->GetPosition().x, d->YesButton()->GetRect().GetRight() + 11);
    EXPECT_EQ(d->YesToAllButton()->GetPosition().x, d->NoButton()->GetRect().GetRight() + 11);
    EXPECT_EQ(d->YesButton()->GetPosition().x, 10);
    EXPECT_GT(message.x, 10);
    EXPECT_EQ(message.x, question.x);
    EXPECT_EQ(d->GetClientSize().y, d->YesButton()->GetSize().y + message.height + question.height + 40);
  });
  // A message wider than the buttons: the buttons are centred under it.
  const std::string wide(40, 'W');
  run(wide.c_str(), [](ParseErrorDialog* d) {
    const wxRect message = d->MessageLabel()->GetRect();
    EXPECT_EQ(message.x, 10);
    const int rowLeft = d->YesButton()->GetPosition().x;
    const int rowRight = d->YesToAllButton()->GetRect().GetRight() + 1;
    EXPECT_GT(rowLeft, 10);
    EXPECT_EQ(d->GetClientSize().x, message.width + 20);
    EXPECT_NEAR(rowLeft, d->GetClientSize().x - rowRight, 1);
  });
}

}  // namespace
