// The "Include" tab and its include-list dialogs on a real project database.
#include <wx/button.h>
#include <wx/dialog.h>

#include "gui/config/panel_host.h"
#include "gui/projcfg/includeoptions.h"
#include "lang/proj/lang_c_proj.h"

namespace {

// Collects the list's rows top to bottom as UTF-8 strings so they compare directly with
// std::vector<std::string> expectations.
std::vector<std::string> rows(wxListBox* list) {
  std::vector<std::string> out;
  for (unsigned i = 0; i < list->GetCount(); ++i) out.emplace_back(list->GetString(i).utf8_str());
  return out;
}

// Each test either calls open, which loads the project and builds the Include tab over a given
// list, or loads the project and builds one of the include editors itself.
class IncludeOptions : public PanelHost {
 protected:
  IncludeOptionsPanel* open(std::vector<std::string> includes) {
    load();
    // The list is set after load() and before the panel is built, and the panel shows it at once.
    project->includes = std::move(includes);
    panel = new IncludeOptionsPanel(host(), view(), project.get(), nullptr);
    // Counts each time the panel reports a stored list: the dialog tests expect 1 after "Okay" and
    // 0 after "Cancel".
    panel->SetOnListStored([this] { ++frameChanged; });
    return panel;
  }
  void add(const char* text) {
    // ChangeValue sets the text without a text-changed event; the button click then takes it as
    // the user's add.
    panel->Field()->ChangeValue(text);
    clickButton(panel->AddButton());
  }
  // Which of Remove, Move Up, Move Down are enabled.
  std::string buttons() const {
    // For example "R-D" means Remove and Move Down are enabled and Move Up is not.
    std::string out;
    out += panel->RemoveButton()->IsEnabled() ? 'R' : '-';
    out += panel->UpButton()->IsEnabled() ? 'U' : '-';
    out += panel->DownButton()->IsEnabled() ? 'D' : '-';
    return out;
  }
  IncludeOptionsPanel* panel = nullptr;
  int frameChanged = 0;
};

TEST_F(IncludeOptions, AddRemoveAndMoveEditTheList) {
  IncludeOptionsPanel* p = open({"/src/a"});
  EXPECT_EQ(rows(p->List()), (std::vector<std::string>{"/src/a"}));
  // With one row and nothing selected, all three buttons are off.
  EXPECT_EQ(buttons(), "---");
  EXPECT_FALSE(p->Changed());

  // A duplicate adds nothing and keeps the field; another letter case adds.
  add("/src/a");
  EXPECT_FALSE(p->Changed());
  EXPECT_EQ(p->Field()->GetValue(), "/src/a");
  add("/SRC/A");
  userEnter(p->Field());  // Enter adds like the button: still one entry
  // Blank text adds nothing, so the list ends with the two rows below.
  add("   ");
  EXPECT_TRUE(p->Changed());
  EXPECT_EQ(rows(p->List()), (std::vector<std::string>{"/src/a", "/SRC/A"}));

  // Two rows: the first enables only Move Down, the second only Move Up.
  struct Case {
    int row;
    const char* enabled;
  };
  for (const Case& c : {Case{0, "R-D"}, Case{1, "RU-"}}) {
    userSelect(p->List(), c.row);
    EXPECT_EQ(buttons(), c.enabled) << c.row;
    // Selecting a row also copies its text into the field.
    EXPECT_EQ(p->Field()->GetValue(), p->List()->GetString(c.row));
  }
  // Move Up on row 1 swaps the two rows, and the selection follows the moved row to 0.
  clickButton(p->UpButton());
  EXPECT_EQ(rows(p->List()), (std::vector<std::string>{"/SRC/A", "/src/a"}));
  EXPECT_EQ(p->List()->GetSelection(), 0);

  // Removing the last of three selects the new last; the only one empties
  // the field and disables Remove.
  add("/src/c");
  // The list is now /SRC/A, /src/a, /src/c; removing row 2 selects row 1 and shows "/src/a" in the
  // field.
  userSelect(p->List(), 2);
  clickButton(p->RemoveButton());
  EXPECT_EQ(p->List()->GetSelection(), 1);
  EXPECT_EQ(p->Field()->GetValue(), "/src/a");
  // Two more removals take out the remaining rows.
  clickButton(p->RemoveButton());
  clickButton(p->RemoveButton());
  EXPECT_TRUE(rows(p->List()).empty());
  EXPECT_EQ(p->Field()->GetValue(), "");
  EXPECT_EQ(buttons(), "---");
}

TEST_F(IncludeOptions, VisualCppIncludesCannotBeRemoved) {
  IncludeOptionsPanel* p = open({"/own", "/from/msvc"});
  // The Visual C++ list is set after the panel is built, yet it still decides Remove when a row is
  // selected.
  project->msvcIncludes = {"/from/msvc"};
  userSelect(p->List(), 1);
  EXPECT_FALSE(p->RemoveButton()->IsEnabled());
  userSelect(p->List(), 0);
  EXPECT_TRUE(p->RemoveButton()->IsEnabled());
}

TEST_F(IncludeOptions, SaveWritesListAndBoxes) {
  IncludeOptionsPanel* p = open({"/one"});
  // A fresh project starts with the prompt box checked.
  EXPECT_TRUE(p->CheckBox(IncludeOptionsPanel::kPrompt)->GetValue());
  // Unchecking "Add found include files" disables the system box but keeps
  // its mark, which is stored unchanged.
  userCheck(p->CheckBox(IncludeOptionsPanel::kAddFound), true);
  EXPECT_TRUE(p->CheckBox(IncludeOptionsPanel::kAddFoundSys)->IsEnabled());
  userCheck(p->CheckBox(IncludeOptionsPanel::kAddFoundSys), true);
  userCheck(p->CheckBox(IncludeOptionsPanel::kAddFound), false);
  EXPECT_FALSE(p->CheckBox(IncludeOptionsPanel::kAddFoundSys)->IsEnabled());
  EXPECT_TRUE(p->CheckBox(IncludeOptionsPanel::kAddFoundSys)->GetValue());
  userCheck(p->CheckBox(IncludeOptionsPanel::kPrompt), false);
  userCheck(p->CheckBox(IncludeOptionsPanel::kCache), false);
  EXPECT_TRUE(p->Changed());
  add("/two");
  EXPECT_TRUE(p->Save(project.get()));
  EXPECT_EQ(project->includes, (std::vector<std::string>{"/one", "/two"}));
  // Each starts at the opposite of its expected value, so a check passes only if the getter wrote
  // it; the last value, 0, follows the unchecked prompt box.
  int addFound = 1, addFoundSys = 0, cache = 1, warn = 1;
  cProjGetAddFoundInclude(&addFound);
  cProjGetAddFoundSysInclude(&addFoundSys);
  cProjGetCacheInclude(&cache);
  cProjGetWarnMissingInclude(&warn);
  EXPECT_EQ(std::vector<int>({addFound, addFoundSys, cache, warn}), std::vector<int>({0, 1, 0, 0}));

  // Reload takes the project's list again.
  project->includes = {"/synced"};
  p->Reload(project.get());
  EXPECT_EQ(rows(p->List()), (std::vector<std::string>{"/synced"}));
}

TEST_F(IncludeOptions, IgnoredEditorKeepsFileNamesSorted) {
  load();
  project->ignoredMissingIncludes = {"b.h", "m.h"};
  auto* editor = new IgnoredIncludesPanel(host(), project.get(), *wxNORMAL_FONT);
  auto* field = findControl<wxTextCtrl>(editor, "Includetext");
  // The list is the window two siblings before the field; if the layout differs, the cast yields
  // null and the assert stops the test.
  auto* list = dynamic_cast<wxListBox*>(field->GetPrevSibling()->GetPrevSibling());
  ASSERT_NE(list, nullptr);
  // Only the file name after the last slash, backslash or drive colon is kept: "c:d.h" gives "d.h"
  // and "  /x/m.h" gives "m.h", which is already listed and so is not added twice.
  for (const char* typed : {"/usr/include/sys/a.h", "C:\\inc\\z.h", "  /x/m.h", "c:d.h"}) {
    field->ChangeValue(typed);
    userEnter(field);
    EXPECT_EQ(field->GetValue(), "") << typed;
  }
  const std::vector<std::string> expected{"a.h", "b.h", "d.h", "m.h", "z.h"};
  EXPECT_EQ(editor->Editor().Items(), expected);
  EXPECT_EQ(rows(list), expected);
  EXPECT_EQ(list->GetSelection(), 2);  // the last one added: "d.h"
  editor->Save(project.get());
  EXPECT_EQ(project->ignoredMissingIncludes, expected);
}

TEST_F(IncludeOptions, AutoEditorMovesAndBrowsesFullPaths) {
  load();
  project->autoIncludes = {"/a.h", "/b.h"};
  auto* editor = new AutoIncludesPanel(host(), project.get(), *wxNORMAL_FONT);
  auto* field = findControl<wxTextCtrl>(editor, "Includetext");
  // The queued path is what the file dialog returns, and "..." puts it whole into the field.
  services.files = {std::string("/pre/include/first.h")};
  clickButton(findControl<wxButton>(editor, "..."));
  EXPECT_EQ(services.fileTitles, (std::vector<std::string>{"Auto Include File"}));
  EXPECT_EQ(field->GetValue(), "/pre/include/first.h");
  clickButton(findControl<wxButton>(editor, "Add"));
  // The added entry starts as row 2; two moves bring it to row 0, where Move Up turns off.
  clickButton(findControl<wxButton>(editor, "Move Up"));
  clickButton(findControl<wxButton>(editor, "Move Up"));
  EXPECT_FALSE(findControl<wxButton>(editor, "Move Up")->IsEnabled());
  editor->Save(project.get());
  EXPECT_EQ(project->autoIncludes, (std::vector<std::string>{"/pre/include/first.h", "/a.h", "/b.h"}));
}

TEST_F(IncludeOptions, OkayWithoutChangeStillMarksChangedAndReparseAll) {
  IncludeOptionsPanel* p = open({});
  project->ignoredMissingIncludes = {"x.h"};
  std::string title;
  // The dialog is answered with "Okay" and no edits, yet the page still reports a stored list and
  // sets reparse-all.
  whenModal([&title](wxDialog* dialog) {
    title = dialog->GetTitle().utf8_str();
    clickButton(findControl<wxButton>(dialog, "Okay"));
  });
  clickButton(p->IgnoredButton());
  EXPECT_EQ(title, "Ignore Includes");
  EXPECT_EQ(frameChanged, 1);
  EXPECT_TRUE(p->Changed());
  // Starts at 0 so only the getter can make it 1; the cancel test starts at 1 for the same reason.
  int reparse = 0;
  cProjGetReparseAll(&reparse);
  EXPECT_EQ(reparse, 1);
  EXPECT_EQ(project->reparseAll, 1);
  EXPECT_EQ(project->ignoredMissingIncludes, (std::vector<std::string>{"x.h"}));
}

TEST_F(IncludeOptions, CancelStoresNothing) {
  IncludeOptionsPanel* p = open({});
  project->autoIncludes = {"/keep.h"};
  whenModal([](wxDialog* dialog) {
    auto* field = findControl<wxTextCtrl>(dialog, "Includetext");
    field->ChangeValue("/dropped.h");
    // Enter adds "/dropped.h" inside the dialog, and "Cancel" then discards it.
    userEnter(field);
    clickButton(findControl<wxButton>(dialog, "Cancel"));
  });
  clickButton(p->AutoButton());
  EXPECT_EQ(frameChanged, 0);
  EXPECT_FALSE(p->Changed());
  EXPECT_EQ(project->autoIncludes, (std::vector<std::string>{"/keep.h"}));
  int reparse = 1;
  cProjGetReparseAll(&reparse);
  EXPECT_EQ(reparse, 0);
}

}  // namespace
