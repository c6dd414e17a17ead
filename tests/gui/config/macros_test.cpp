// The Macros tab and the include replacement editor over a real project
// database: adding, replacing and removing rows, the sort that keeps each
// name with its entry, Visual C++ macros that cannot be taken, the table's
// hit testing and cut texts, macro list files, and the undefines dialog that
// stores its list at once.
#include <wx/app.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/listbox.h>
#include <wx/scrolbar.h>
#include <wx/textctrl.h>

#include "gui/colors.h"
#include "gui/project/guiproject.h"
#include "gui/projcfg/includereplace.h"
#include "gui/projcfg/macros.h"
#include "gui/project_db.h"
#include "lang/proj/lang_c_proj.h"

namespace {

using MacroTexts = std::vector<std::string>;

// Each test starts from a fresh project database loaded with its defaults and a shown frame. Every
// panel built here is a child of that frame, so destroying the frame in TearDown also takes any
// panel a test did not destroy itself.
class Macros : public ProjectDb {
 protected:
  void SetUp() override {
    // The base setup and create() must run before LoadDefaults, which is handed the database path
    // and reads from it. The colors are set before any panel is built.
    ProjectDb::SetUp();
    setDefaultColors();
    create();
    project = GuiProject::LoadDefaults(db.c_str(), nullptr);
    frame = new wxFrame(nullptr, wxID_ANY, "Project Configuration", wxPoint(40, 30), wxSize(700, 520));
    frame->Show();
  }
  void TearDown() override {
    // Destroy on a top-level wx window only queues its deletion. deleteClosedWindows carries it
    // out, so the frame and its panels are gone before the database setup is torn down.
    frame->Destroy();
    deleteClosedWindows();
    ProjectDb::TearDown();
  }

  MacrosPanel* macros(const MacroTexts& defines) {
    // The panel takes its rows from project->defines when it is built, so they are set first.
    // Later checks show that the panel then works on its own copy: project->defines stays as it
    // was until Save.
    project->defines = defines;
    return new MacrosPanel(frame, wxRect(0, 0, 660, 480), project.get(), nullptr);
  }
  // Types the two fields and presses "Add".
  static void add(MacrosPanel* panel, const char* macro, const char* definition = "") {
    panel->MacroField()->ChangeValue(macro);
    panel->DefinitionField()->ChangeValue(definition);
    clickButton(panel->AddButton());
  }
  // A press on the middle of a row of the table (visible rows only).
  template <class Panel>
  static void press(Panel* panel, int row, bool twice = false) {
    // The point lies 3 pixels into the left column and 1 pixel below the top edge of the row. With
    // a row height of 20, row 2 is hit 41 pixels below the column's top. Only MacrosPanel's
    // ClickAt takes the double-press flag, so `twice` has no effect on the include replacement
    // panel.
    const wxPoint at(panel->LeftColumn().x + 3, panel->LeftColumn().y + row * panel->RowHeight() + 1);
    if constexpr (std::is_same_v<Panel, MacrosPanel>)
      panel->ClickAt(at, twice);
    else
      panel->ClickAt(at);
  }

  // Tests queue answers to questions in it and read back the message boxes and the launches it
  // recorded.
  RecordingServices services;
  std::unique_ptr<GuiProject> project;
  wxFrame* frame = nullptr;
};

TEST_F(Macros, AddKeepsEachNameWithItsOwnEntry) {
  struct Case {
    const char* what;
    MacroTexts before;
    const char* macro;
    const char* definition;
    std::deque<int> answers;
    MacroTexts names, entries;
    bool changed;
  };
  // The order follows the whole entry, not the name alone. "WIN32=1" sorts before "WIN=1" because
  // '3' comes before '=', so WIN lands after WIN32 even though the name "WIN" is shorter. In the
  // same way "ALPHA=" sorts before "Z=1". A text that already holds '=' is trimmed and split, and
  // the Definition field is ignored, so " A=2 " gives A=2, not A=9. A blank macro adds nothing and
  // asks nothing.
  const Case cases[] = {
      {"WIN after WIN32", {"WIN32=1"}, "WIN", "1", {}, {"WIN32", "WIN"}, {"WIN32=1", "WIN=1"}, true},
      {"a text with = ignores the definition", {}, " A=2 ", "9", {}, {"A"}, {"A=2"}, true},
      {"an existing name, Yes", {"B=1", "C=3"}, "B", "7", {wxYES}, {"B", "C"}, {"B=7", "C=3"}, true},
      {"an existing name, No", {"B=1", "C=3"}, "B=7", "", {wxNO}, {"B", "C"}, {"B=1", "C=3"}, false},
      {"a blank macro", {"B=1"}, "   ", "5", {}, {"B"}, {"B=1"}, false},
      {"no value", {"Z=1"}, "ALPHA", "", {}, {"ALPHA", "Z"}, {"ALPHA=", "Z=1"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MacrosPanel* panel = macros(c.before);
    services.boxes.clear();
    // Each case clears the recorded boxes and queues only its own answers, so a box or leftover
    // answer from the previous case cannot leak into this one.
    services.answers = c.answers;
    add(panel, c.macro, c.definition);
    EXPECT_EQ(panel->Names(), c.names);
    EXPECT_EQ(panel->Definitions(), c.entries);
    EXPECT_EQ(panel->Changed(), c.changed);
    // A question is asked only when the name already exists, so there is exactly one box per
    // queued answer and none otherwise.
    EXPECT_EQ(services.boxes.size(), c.answers.size());
    if (!c.answers.empty()) {
      EXPECT_EQ(services.boxes[0].text, std::string("Macros ") + c.macro + " already exists, Set to newest value?");
      EXPECT_EQ(services.boxes[0].title, "Warning");
    }
    // The Macro field is cleared only when a row was added or replaced. After a No or a blank
    // macro, the typed text stays where it was.
    if (c.changed) {
      EXPECT_EQ(panel->MacroField()->GetValue(), "");
    }
    // The table shows the value after the first '='.
    for (int row = 0; row < panel->RowCount(); ++row)
      EXPECT_EQ(std::string(panel->ShownRight(row).utf8_str()),
                c.entries[row].substr(c.entries[row].find('=') + 1));
    // A new panel is built for each case, so the one from this case is destroyed before the next
    // case builds its own.
    panel->Destroy();
  }
}

TEST_F(Macros, SaveAndReloadGoThroughTheProjectDefines) {
  MacrosPanel* panel = macros({"WIN32=1"});
  // Enter in the Definition field adds, as "Add" does.
  panel->MacroField()->ChangeValue("WIN");
  panel->DefinitionField()->ChangeValue("1");
  // The text-enter event is built with the field's id and sent straight to the field. This runs
  // the same handler a real Enter key would, without needing keyboard input.
  wxCommandEvent enter(wxEVT_TEXT_ENTER, panel->DefinitionField()->GetId());
  enter.SetEventObject(panel->DefinitionField());
  panel->DefinitionField()->ProcessWindowEvent(enter);
  EXPECT_EQ(panel->Definitions(), (MacroTexts{"WIN32=1", "WIN=1"}));
  // A press of the mouse on the second row takes it into the fields.
  wxMouseEvent down(wxEVT_LEFT_DOWN);
  // The point is 1 pixel below the top of row 1 (one row height down), so the press lands on the
  // second row, WIN.
  down.SetPosition(wxPoint(panel->LeftColumn().x + 2, panel->LeftColumn().y + panel->RowHeight() + 1));
  down.SetEventObject(panel);
  panel->ProcessWindowEvent(down);
  EXPECT_EQ(panel->Selection(), 1);
  EXPECT_EQ(panel->MacroField()->GetValue(), "WIN");
  EXPECT_EQ(project->defines, (MacroTexts{"WIN32=1"}));  // nothing before Save
  // Save copies the panel's rows into project->defines. WriteSettings then writes them to the
  // database, and GetDefines reads back what was written.
  EXPECT_TRUE(panel->Save(project.get()));
  project->WriteSettings();
  MacroTexts stored;
  project->GetDefines(stored);
  EXPECT_EQ(stored, (MacroTexts{"WIN32=1", "WIN=1"}));
  project->defines = {"X=1"};
  // Reload drops the panel's working rows and takes project->defines again, so the earlier WIN32
  // and WIN rows disappear.
  panel->Reload(project.get());
  EXPECT_EQ(panel->Names(), (MacroTexts{"X"}));
}

TEST_F(Macros, VisualCppMacrosCannotBeTakenOrRemoved) {
  // Rows whose entry appears in msvcDefines are Visual C++ rows. They are set before the panel is
  // built so that M1 and M3 are marked that way when the panel is constructed.
  project->msvcDefines = {"M1=1", "M3=1"};
  MacrosPanel* panel = macros({"A=1", "M1=1", "B=2", "M3=1"});
  // A click on a Visual C++ row selects nothing to edit.
  press(panel, 1);
  EXPECT_EQ(panel->MacroField()->GetValue(), "");
  clickButton(panel->RemoveButton());
  EXPECT_EQ(panel->RowCount(), 4);
  // Remove sets the changed flag even when nothing is removed.
  EXPECT_TRUE(panel->Changed());
  // Removing B: the row before is Visual C++, so the selection walks up to A.
  press(panel, 2);
  EXPECT_EQ(panel->MacroField()->GetValue(), "B");
  EXPECT_EQ(panel->DefinitionField()->GetValue(), "2");
  clickButton(panel->RemoveButton());
  EXPECT_EQ(panel->Definitions(), (MacroTexts{"A=1", "M1=1", "M3=1"}));
  // After B at row 2 is removed, row 1 (M1) cannot be selected, so the selection goes to row 0
  // (A). The fields still stay empty.
  EXPECT_EQ(panel->Selection(), 0);
  EXPECT_EQ(panel->MacroField()->GetValue(), "");
  // Removing A, the first row: nothing below it but Visual C++ rows.
  clickButton(panel->RemoveButton());
  EXPECT_EQ(panel->Definitions(), (MacroTexts{"M1=1", "M3=1"}));
  EXPECT_FALSE(panel->Selection());
  // A press past the last row selects nothing and empties the fields.
  panel->MacroField()->ChangeValue("typed");
  // Row 5 lies below the two remaining rows, so the press hits no row. The text typed just before
  // is cleared as well.
  press(panel, 5);
  EXPECT_FALSE(panel->Selection());
  EXPECT_EQ(panel->MacroField()->GetValue(), "");
}

TEST_F(Macros, RemoveSelectsTheRowBefore) {
  MacrosPanel* panel = macros({"A=1", "B=1", "C=1"});
  // With nothing selected, the table keeps all three rows.
  clickButton(panel->RemoveButton());  // no selection: only the flag
  EXPECT_EQ(panel->RowCount(), 3);
  // Removing C at row 2 selects row 1 (B). Pressing row 0 and removing A leaves B alone at row 0,
  // which stays selected. One more Remove then empties the table and leaves no selection at all.
  press(panel, 2);
  clickButton(panel->RemoveButton());
  EXPECT_EQ(panel->Selection(), 1);
  press(panel, 0);
  clickButton(panel->RemoveButton());
  EXPECT_EQ(panel->Selection(), 0);
  EXPECT_EQ(panel->Names(), (MacroTexts{"B"}));
  clickButton(panel->RemoveButton());
  EXPECT_EQ(panel->RowCount(), 0);
  EXPECT_FALSE(panel->Selection());
}

TEST_F(Macros, MacroListFilesOpenThroughTheDesktop) {
  // With recordLaunches set, each desktop launch is recorded in services.launches as its argument
  // list.
  services.recordLaunches = true;
  writeFile(dir / "defs.txt", "X=1\n");
  // An entry whose name starts with '@' names a macro list file, which is looked up against the
  // fixture's dir. Only defs.txt is written there, so missing.txt cannot be found.
  MacrosPanel* panel = macros({"@defs.txt=", "@missing.txt="});
  // A double press on a list-file row whose file exists launches xdg-open with the file's full
  // path. When the file is missing, a message box is shown and nothing is launched.
  press(panel, 0, true);
  ASSERT_EQ(services.launches.size(), 1u);
  EXPECT_EQ(services.launches[0], (MacroTexts{"xdg-open", dir / "defs.txt"}));
  EXPECT_TRUE(services.boxes.empty());
  press(panel, 1, true);
  EXPECT_EQ(services.launches.size(), 1u);
  ASSERT_EQ(services.boxes.size(), 1u);
  EXPECT_EQ(services.boxes[0].text, "Macro List File " + dir / "missing.txt" + ", was not found.\n");
  // A single press opens nothing.
  press(panel, 0);
  EXPECT_EQ(services.launches.size(), 1u);
}

TEST_F(Macros, TableGeometryScrollAndCutNames) {
  MacrosPanel* panel = macros({"SHORT=1", std::string(200, 'N') + "=2"});
  panel->SetSize(600, 400);
  // The expected values all follow from this client width w. If w is 600, the left column starts
  // at x 5 and is 200 wide, the right column starts at 204 and ends at pixel 549, and the left
  // column starts one row height plus 2 below the top, under the header row.
  const int w = panel->GetClientSize().x;
  EXPECT_EQ(panel->LeftColumn().x, 5);
  EXPECT_EQ(panel->LeftColumn().width, w / 3);
  EXPECT_EQ(panel->RightColumn().x, w / 3 + 4);
  EXPECT_EQ(panel->RightColumn().GetRight() + 1, w - 50);
  EXPECT_EQ(panel->LeftColumn().y, panel->RowHeight() + 2);
  EXPECT_EQ(panel->ShownLeft(0), "SHORT");
  const wxString cut = panel->ShownLeft(1);
  // fit is the number of characters that fit in the column less 2 pixels. The cut name is one
  // character shorter than that and ends in "..". For example, with a width of 200 and a character
  // width of 8, fit is 24 and the shown text is 23 characters long.
  const int fit = (panel->LeftColumn().width - 2) / panel->GetCharWidth();
  EXPECT_EQ(static_cast<int>(cut.length()), fit - 1);
  EXPECT_TRUE(cut.EndsWith(".."));
  // Range and thumb size are both 2, the row count, because both rows fit in the view.
  EXPECT_EQ(panel->ScrollBar()->GetRange(), 2);
  EXPECT_EQ(panel->ScrollBar()->GetThumbSize(), 2);
  EXPECT_EQ(panel->ScrollBar()->GetName(), "macropanelscroll");
  EXPECT_EQ(panel->MacroField()->GetName(), "Macrotext");
  EXPECT_EQ(panel->DefinitionField()->GetName(), "Definitiontext");
}

TEST_F(Macros, UndefinesDialogStoresAtOnceWithoutDuplicates) {
  project->undefines = {"DEBUG"};
  MacrosPanel* panel = macros({});
  ASSERT_NE(panel->UndefinesButton(), nullptr);
  int marked = 0;
  // The callback passed to LinkFrame counts how often it is called. Okay in the dialog calls it
  // once.
  panel->LinkFrame(frame, [&marked] { ++marked; });
  wxPoint shownAt;
  // whenModal runs this handler while the dialog is shown modally. The pending events are
  // processed first, so the position read afterwards is the one the dialog ends up at.
  whenModal([&shownAt](wxDialog* dialog) {
    auto* d = dynamic_cast<UndefinesDialog*>(dialog);
    ASSERT_TRUE(d);
    wxTheApp->ProcessPendingEvents();
    shownAt = d->GetPosition();
    EXPECT_EQ(d->GetTitle(), "Macros Advanced: Set Undefines");
    EXPECT_FALSE(d->RemoveButton()->IsEnabled());
    d->MacroField()->SetValue("   ");
    EXPECT_FALSE(d->AddButton()->IsEnabled());
    // Add stays enabled even for "debug" and "Ndebug", but only DEBUG, NDEBUG and TRACE end up as
    // rows. Texts that differ from an existing entry only in case or in surrounding spaces are not
    // added again, which puts TRACE at row 2.
    for (const char* typed : {"debug", " NDEBUG ", "Ndebug", "TRACE"}) {
      d->MacroField()->SetValue(typed);
      EXPECT_TRUE(d->AddButton()->IsEnabled());
      clickButton(d->AddButton());
    }
    d->List()->SetSelection(2);
    d->UpdateButtons();
    EXPECT_TRUE(d->RemoveButton()->IsEnabled());
    clickButton(d->RemoveButton());  // TRACE
    clickButton(d->OkayButton());
  });
  clickButton(panel->UndefinesButton());
  // The dialog opens 100 pixels right of and below the linked frame's position. The list is stored
  // in the project and its database as soon as Okay is pressed, with no Save on the panel, and one
  // full reparse is requested.
  EXPECT_EQ(shownAt, frame->GetPosition() + wxPoint(100, 100));
  EXPECT_EQ(project->undefines, (MacroTexts{"DEBUG", "NDEBUG"}));
  EXPECT_EQ(marked, 1);
  EXPECT_EQ(project->reparseAll, 1);
  MacroTexts stored;
  project->GetUndefines(stored);
  EXPECT_EQ(stored, (MacroTexts{"DEBUG", "NDEBUG"}));

  // Cancel stores nothing; without a frame the dialog opens at (300, 300).
  panel->LinkFrame(nullptr, nullptr);
  // MORE is added inside the dialog but then cancelled, so the stored list keeps only the two
  // entries from the first dialog.
  whenModal([&shownAt](wxDialog* dialog) {
    auto* d = dynamic_cast<UndefinesDialog*>(dialog);
    ASSERT_TRUE(d);
    wxTheApp->ProcessPendingEvents();
    shownAt = d->GetPosition();
    d->MacroField()->SetValue("MORE");
    clickButton(d->AddButton());
    clickButton(d->CancelButton());
  });
  clickButton(panel->UndefinesButton());
  EXPECT_EQ(shownAt, wxPoint(300, 300));
  EXPECT_EQ(project->undefines, (MacroTexts{"DEBUG", "NDEBUG"}));
}

// ---- the include replacement editor ----

TEST_F(Macros, IncludeReplacementsMoveToTheEndAndStoreAtOnce) {
  project->includeSearches = {"<a.h>", "<b.h>"};
  project->includeReplaces = {"\"a2.h\"", "\"b2.h\""};
  // The scroll bar's name differs from the macro panel's, which is how the two tables can be told
  // apart.
  auto* panel = new IncludeReplacePanel(frame, wxRect(0, 0, 660, 480), project.get(), nullptr);
  EXPECT_EQ(panel->ScrollBar()->GetName(), "IncludeMacroPanelscroll");
  // Remove without a selection removes nothing.
  clickButton(panel->RemoveButton());
  // Remove with nothing selected leaves both rows in place but still sets the changed flag.
  EXPECT_EQ(panel->RowCount(), 2);
  EXPECT_TRUE(panel->Changed());
  struct Step {
    const char* search;
    const char* replace;
    MacroTexts searches, replaces;
  };
  // A search that already exists (" <a.h> " once trimmed) is taken out and added again at the end
  // with its new replacement, without asking first. An empty replacement is kept as an empty
  // string. A blank search adds nothing, even when a replacement is given.
  const Step steps[] = {
      {" <a.h> ", "\"a3.h\"", {"<b.h>", "<a.h>"}, {"\"b2.h\"", "\"a3.h\""}},
      {"<c.h>", "", {"<b.h>", "<a.h>", "<c.h>"}, {"\"b2.h\"", "\"a3.h\"", ""}},
      {"  ", "ignored", {"<b.h>", "<a.h>", "<c.h>"}, {"\"b2.h\"", "\"a3.h\"", ""}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.search);
    panel->SearchField()->ChangeValue(s.search);
    panel->ReplaceField()->ChangeValue(s.replace);
    clickButton(panel->AddButton());
    EXPECT_EQ(panel->Searches(), s.searches);
    EXPECT_EQ(panel->Replaces(), s.replaces);
  }
  // Row 1 now holds <a.h>. Removing it selects row 0 and empties the fields.
  press(panel, 1);
  EXPECT_EQ(panel->SearchField()->GetValue(), "<a.h>");
  EXPECT_EQ(panel->ReplaceField()->GetValue(), "\"a3.h\"");
  clickButton(panel->RemoveButton());
  EXPECT_EQ(panel->Searches(), (MacroTexts{"<b.h>", "<c.h>"}));
  EXPECT_EQ(panel->Selection(), 0);
  EXPECT_EQ(panel->SearchField()->GetValue(), "");

  EXPECT_EQ(project->includeSearches.size(), 2u);  // a working copy until stored
  // Store writes the panel's rows into the project. LoadIncludeReplaces then reads the same list
  // back after the project's copy has been cleared.
  panel->Store(project.get());
  EXPECT_EQ(project->includeSearches, (MacroTexts{"<b.h>", "<c.h>"}));
  EXPECT_EQ(project->includeReplaces, (MacroTexts{"\"b2.h\"", ""}));
  project->includeSearches.clear();
  project->LoadIncludeReplaces();
  EXPECT_EQ(project->includeSearches, (MacroTexts{"<b.h>", "<c.h>"}));
}

TEST_F(Macros, IncludeReplacementTextsWiderThanTheirColumnEndInDots) {
  project->includeSearches = {"<short.h>", std::string(300, 'w')};
  project->includeReplaces = {"x", std::string(300, 'r')};
  auto* panel = new IncludeReplacePanel(frame, wxRect(0, 0, 500, 400), project.get(), nullptr);
  EXPECT_EQ(panel->ShownLeft(0), "<short.h>");
  // Texts too wide for their column are cut and end in three dots, here in both the search and the
  // replacement column. The measured width of the cut text then fits inside the left column.
  for (const wxString& shown : {panel->ShownLeft(1), panel->ShownRight(1)}) {
    EXPECT_TRUE(shown.EndsWith("..."));
    EXPECT_LT(shown.length(), 300u);
  }
  int width = 0, height = 0;
  panel->GetTextExtent(panel->ShownLeft(1), &width, &height);
  EXPECT_LE(width, panel->LeftColumn().width);
}

}  // namespace
