// The code sets and reports page and the "Configure: Code Sets" frame on a
// real database: the report rows, the code set lists and their operations.
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>

#include "gui/config/tabstrip.h"
#include "gui/pages/codesetspanel.h"
#include "gui/pages/reportspage.h"
#include "kdb/objects/kdb_collection.h"
#include "kdb/objects/kdb_project.h"
#include "lang/proj/lang_c_proj.h"
#include "page_host.h"
#include "project_db.h"

namespace {

// Each test gets a new, empty project database at db, created in SetUp and opened by openPage.
class ReportsPageTest : public ProjectDb {
 protected:
  void SetUp() override {
    ProjectDb::SetUp();
    ASSERT_EQ(cProjCreate(db.c_str()), 0);
    // Closed again so that the page's OpenProject is what opens it.
    kdbDbClose();
  }
  void TearDown() override {
    // The code sets frame closes before the host is destroyed, and deleteClosedWindows deletes
    // both before the base fixture's TearDown runs.
    if (CodeSetsFrame* frame = CodeSetsFrame::Open()) frame->Close(true);
    if (host) host->Destroy();
    deleteClosedWindows();
    ProjectDb::TearDown();
  }

  // The pages with the project open (its report rows built).
  ReportsPage* openPage() {
    host = new PageHostFrame(optionFile("").release());
    host->projectPage->OpenProject(db.c_str(), 0);
    // EXPECT, not ASSERT, because an ASSERT macro cannot be used in a function that returns a
    // value.
    EXPECT_NE(host->Project(), nullptr);
    return host->reportsPage;
  }

  CodeSetsPanel* openCodeSets() {
    // The frame is opened through the page; CodeSetsFrame::Open() gives the open frame or nullptr,
    // so callers ASSERT on the panel.
    host->reportsPage->OpenCodeSetsFrame();
    CodeSetsFrame* frame = CodeSetsFrame::Open();
    EXPECT_NE(frame, nullptr);
    return frame ? frame->Panel() : nullptr;
  }

  // The next prompt answered with the text and Enter.
  static void answerPrompt(const std::string& typed) {
    // Must be armed before the call that shows the prompt. typed is captured by value because the
    // action runs later from the event queue; it fills the control named "text" and sends Enter as
    // the toolkit would, without clicking a button.
    whenModal([typed](wxDialog* dialog) {
      auto* text = findControl<wxTextCtrl>(dialog, "text");
      text->SetValue(wxString::FromUTF8(typed));
      wxCommandEvent enter(wxEVT_TEXT_ENTER, text->GetId());
      enter.SetEventObject(text);
      text->ProcessWindowEvent(enter);
    });
  }

  static void setReports(const std::vector<int>& values) {
    const char* const* titles = nullptr;
    const int* flags = nullptr;
    int count = 0;
    // Only the flags change: the current titles are copied into labels and written back with the
    // new values. values needs at least count entries; the tests pass 7, the page's RowCount.
    cProjGetZpReports(&titles, &flags, &count);
    std::vector<std::string> labels = guiStrings(titles, count);
    std::vector<const char*> pointers = guiPointers(labels);
    cProjSetZpReports(pointers.data(), values.data(), count);
  }
  static std::vector<int> storedReports() {
    const char* const* titles = nullptr;
    const int* flags = nullptr;
    int count = 0;
    cProjGetZpReports(&titles, &flags, &count);
    // The flags are copied, so the result stays valid after later writes.
    return std::vector<int>(flags, flags + count);
  }

  static std::vector<std::string> items(const wxListBox* list) {
    std::vector<std::string> out;
    for (unsigned i = 0; i < list->GetCount(); ++i) out.push_back(list->GetString(i).utf8_string());
    return out;
  }
  static std::vector<std::string> storedSelection() {
    const char* const* names = nullptr;
    int count = 0;
    cProjGetZpCollectionsSelected(&names, &count);
    return guiStrings(names, count);
  }
  static std::vector<std::string> codeSets() {
    const char* const* names = nullptr;
    const int count = Collection::ListCollections(&names);
    return guiStrings(names, count);
  }
  static std::vector<std::string> filesOf(const char* name) {
    const char* const* files = nullptr;
    const int count = Collection::ListFiles(name, &files, 1);
    return guiStrings(files, count);
  }
  // Two project files and the code sets beta (a.c) and Alpha (b.c).
  void makeCodeSets() {
    sources = {dir / "a.c", dir / "b.c"};
    std::vector<const char*> list = guiPointers(sources);
    // The project files are set before the code sets that refer to them. The names are created
    // beta first and Alpha second, and byte order ('A' below 'b') puts Alpha first.
    kdb_pSetFileList(list.data(), 2);
    Collection::SetFiles("beta", 1, &list[0]);
    Collection::SetFiles("Alpha", 1, &list[1]);
  }

  PageServices services;
  PageHostFrame* host = nullptr;
  std::vector<std::string> sources;
};

}  // namespace

TEST_F(ReportsPageTest, RowsFollowTheReportTableAndTheHiddenApiDocRowStillCounts) {
  // With VLT_APIDOC unset, the ApiDoc row is hidden but still counted among the 7 rows.
  ScopedEnv noApiDoc("VLT_APIDOC", nullptr);
  ReportsPage* page = openPage();
  ASSERT_EQ(page->RowCount(), 7);
  EXPECT_EQ(page->Check(kReportMetrics)->GetLabel(), "Metrics");
  EXPECT_FALSE(page->Check(kReportApiDoc)->IsShown());
  // The rows below the hidden one move up into its place.
  const int step = page->Check(kReportKenwise)->GetPosition().y - page->Check(kReportMetrics)->GetPosition().y;
  EXPECT_EQ(step, page->Check(kReportMetrics)->GetSize().GetHeight() + 10);
  for (int row = 0; row < page->RowCount(); ++row)
    EXPECT_EQ(page->ConfigureButton(row) == nullptr, row == kReportApiDoc || row == kReportGlobals) << row;
  // Each configure button sits 2 pixels below the top of its check box.
  EXPECT_EQ(page->ConfigureButton(kReportMetrics)->GetPosition().y,
            page->Check(kReportMetrics)->GetPosition().y + 2);

  // Only the hidden ApiDoc row checked: Next may still go on.
  setReports({0, 0, 0, 1, 0, 0, 0});
  // BuildReportChecks reads the stored flags again; index 3 is the ApiDoc flag.
  page->BuildReportChecks();
  EXPECT_EQ(page->AnyReportChecked(), 1);
  setReports({0, 0, 0, 0, 0, 0, 0});
  page->BuildReportChecks();
  EXPECT_EQ(page->AnyReportChecked(), 0);

  // Once VLT_APIDOC is set, a rebuild shows the row and gives it a configure button, and the row
  // count is still 7.
  ScopedEnv apiDoc("VLT_APIDOC", "");
  page->BuildReportChecks();
  EXPECT_TRUE(page->Check(kReportApiDoc)->IsShown());
  EXPECT_NE(page->ConfigureButton(kReportApiDoc), nullptr);
  EXPECT_EQ(page->RowCount(), 7) << "a rebuild replaces the rows";
}

TEST_F(ReportsPageTest, ChecksAreStoredOnlyWhenLeavingThePage) {
  ReportsPage* page = openPage();
  setReports({0, 0, 0, 0, 0, 0, 0});
  page->BuildReportChecks();
  ASSERT_EQ(page->AnyReportChecked(), 0);
  const int before = host->navigations;
  wxCheckBox* metrics = page->Check(kReportMetrics);
  metrics->SetValue(true);
  // SetValue sends no event, so the click is sent by hand with SetInt(1) for a checked box. The
  // page updates navigation at once but stores nothing.
  wxCommandEvent click(wxEVT_CHECKBOX, metrics->GetId());
  click.SetEventObject(metrics);
  click.SetInt(1);
  metrics->ProcessWindowEvent(click);
  EXPECT_GT(host->navigations, before);
  EXPECT_EQ(page->AnyReportChecked(), 1);
  EXPECT_EQ(storedReports(), (std::vector<int>{0, 0, 0, 0, 0, 0, 0}));

  // Leaving the page writes the checks; index 2 is Metrics.
  EXPECT_EQ(page->CanLeave(), 1);
  EXPECT_EQ(storedReports(), (std::vector<int>{0, 0, 1, 0, 0, 0, 0}));
}

TEST_F(ReportsPageTest, ConfigureButtonsOpenWhatTheReportInstalled) {
  ReportsPage* page = openPage();
  std::vector<int> opened;
  // Openers are kept per report id and get the host as parent, the host's option file and the open
  // project; NavView has none, so its click does nothing.
  setReportConfigOpener(kReportMetrics, [&](wxWindow* parent, IniFile* ini, GuiProject* project, const wxFont&) {
    EXPECT_EQ(parent, host);
    EXPECT_EQ(ini, host->Ini());
    EXPECT_EQ(project, host->Project());
    opened.push_back(kReportMetrics);
  });
  setReportConfigOpener(kReportToc, [&](wxWindow*, IniFile*, GuiProject*, const wxFont&) { opened.push_back(kReportToc); });
  clickButton(page->ConfigureButton(kReportMetrics));
  clickButton(page->TocButton());
  clickButton(page->ConfigureButton(kReportNavView));  // none installed: nothing
  EXPECT_EQ(opened, (std::vector<int>{kReportMetrics, kReportToc}));
  // The openers are removed at the end so that later tests find none installed.
  setReportConfigOpener(kReportMetrics, nullptr);
  setReportConfigOpener(kReportToc, nullptr);
}

TEST_F(ReportsPageTest, CodeSetsFrameSavesOnlyWithASelectionAndSaysWhy) {
  openPage();
  CodeSetsPanel* panel = openCodeSets();
  ASSERT_NE(panel, nullptr);
  CodeSetsFrame* frame = CodeSetsFrame::Open();
  EXPECT_EQ(frame->GetTitle(), "Configure: Code Sets");
  // A single tab, with id 1.
  EXPECT_EQ(frame->Tabs()->TabIds(), std::vector<int>{1});
  EXPECT_EQ(frame->Tabs()->TabLabel(1), "Select Code Sets");
  EXPECT_EQ(frame->GetSize().GetWidth(), 460);
  // While the frame is open, the host is disabled.
  EXPECT_FALSE(host->IsEnabled()) << "the frame is modal";

  // "All Source" (the default) disables both lists and all six buttons.
  EXPECT_TRUE(panel->AllSource()->GetValue());
  for (wxWindow* control : std::vector<wxWindow*>{panel->Available(), panel->Selected(), panel->AddButton(),
                                                  panel->RemoveButton(), panel->NewButton(), panel->ModifyButton(),
                                                  panel->RenameButton(), panel->DeleteButton()})
    EXPECT_FALSE(control->IsEnabled()) << control->GetName();

  // SetValue sends no event, so UpdateButtons is called by hand; with nothing selected, New is
  // enabled and Rename is not.
  panel->AllSource()->SetValue(false);
  panel->UpdateButtons();
  EXPECT_TRUE(panel->NewButton()->IsEnabled());
  EXPECT_FALSE(panel->RenameButton()->IsEnabled());

  // Save with nothing selected: the keys are written, a box says why, the
  // frame stays.
  cProjSetZpCollectionsSelected(nullptr, 0);
  clickButton(frame->SaveButton());
  ASSERT_EQ(services.boxes.size(), 1u);
  EXPECT_EQ(services.boxes[0].title, "Configure: Code Sets");
  EXPECT_NE(services.boxes[0].text.find("All Source"), std::string::npos);
  EXPECT_EQ(CodeSetsFrame::Open(), frame);
  // all starts at 1, so reading 0 proves the save wrote the key even though the frame stayed open.
  int all = 1;
  cProjGetZpCollectionsAll(&all);
  EXPECT_EQ(all, 0);
  EXPECT_TRUE(storedSelection().empty());

  // With All Source on, the save closes the frame without another box; the host is checked only
  // after the pending deletion.
  panel->AllSource()->SetValue(true);
  clickButton(frame->SaveButton());
  EXPECT_EQ(CodeSetsFrame::Open(), nullptr);
  EXPECT_EQ(services.boxes.size(), 1u);
  deleteClosedWindows();
  EXPECT_TRUE(host->IsEnabled());
}

TEST_F(ReportsPageTest, SelectedCodeSetsSortByByteValueAndDeleteAsksNothing) {
  openPage();
  makeCodeSets();
  CodeSetsPanel* panel = openCodeSets();
  ASSERT_NE(panel, nullptr);
  panel->AllSource()->SetValue(false);
  EXPECT_EQ(items(panel->Available()), (std::vector<std::string>{"Alpha", "beta"}));

  // Each add moves the name from Available to Selected and stores the selection at once; added in
  // the order beta then Alpha, both still list by byte value.
  panel->AddToSelected("beta");
  panel->AddToSelected("Alpha");
  EXPECT_EQ(items(panel->Selected()), (std::vector<std::string>{"Alpha", "beta"}));
  EXPECT_TRUE(items(panel->Available()).empty());
  EXPECT_EQ(storedSelection(), (std::vector<std::string>{"Alpha", "beta"}));

  panel->RemoveFromSelected("beta");
  EXPECT_EQ(items(panel->Available()), std::vector<std::string>{"beta"});
  EXPECT_EQ(storedSelection(), std::vector<std::string>{"Alpha"});

  // One selection across both lists.
  panel->Available()->SetSelection(0);
  // The listbox event from Selected clears the selection in Available, and Add is disabled while
  // the selection is in Selected.
  wxCommandEvent pick(wxEVT_LISTBOX, panel->Selected()->GetId());
  pick.SetEventObject(panel->Selected());
  pick.SetInt(0);
  panel->Selected()->SetSelection(0);
  panel->Selected()->ProcessWindowEvent(pick);
  EXPECT_EQ(panel->Available()->GetSelection(), wxNOT_FOUND);
  EXPECT_EQ(panel->SelectedName(), std::optional<std::string>("Alpha"));
  EXPECT_TRUE(panel->RenameButton()->IsEnabled());
  EXPECT_FALSE(panel->AddButton()->IsEnabled());

  // Delete asks nothing and removes the set both from the code sets and from the stored selection.
  clickButton(panel->DeleteButton());
  EXPECT_TRUE(services.boxes.empty());
  EXPECT_EQ(codeSets(), std::vector<std::string>{"beta"});
  EXPECT_TRUE(storedSelection().empty());
  EXPECT_TRUE(items(panel->Selected()).empty());
}

TEST_F(ReportsPageTest, RenameKeepsFilesAndSelectionAndRefusesBlankOrTakenNames) {
  openPage();
  makeCodeSets();
  CodeSetsPanel* panel = openCodeSets();
  ASSERT_NE(panel, nullptr);
  panel->AllSource()->SetValue(false);
  panel->AddToSelected("beta");

  // Armed before RenameCodeSet, which runs the prompt's modal loop itself.
  answerPrompt("gamma");
  panel->RenameCodeSet("beta");
  EXPECT_EQ(codeSets(), (std::vector<std::string>{"Alpha", "gamma"}));
  EXPECT_EQ(filesOf("gamma"), std::vector<std::string>{sources[0]});
  EXPECT_EQ(items(panel->Selected()), std::vector<std::string>{"gamma"});
  EXPECT_EQ(storedSelection(), std::vector<std::string>{"gamma"});
  EXPECT_TRUE(services.boxes.empty());

  // Blank and taken names (in any letter case) change nothing.
  answerPrompt("  ");
  panel->RenameCodeSet("gamma");
  answerPrompt("ALPHA");
  panel->RenameCodeSet("gamma");
  ASSERT_EQ(services.boxes.size(), 2u);
  EXPECT_EQ(services.boxes[0].title, "Rename a code set");
  EXPECT_EQ(services.boxes[1].text, "A code set already exists by that name");
  EXPECT_EQ(services.boxes[1].title, "ALPHA");
  EXPECT_EQ(codeSets(), (std::vector<std::string>{"Alpha", "gamma"}));
  EXPECT_EQ(filesOf("gamma"), std::vector<std::string>{sources[0]});
  EXPECT_EQ(filesOf("Alpha"), std::vector<std::string>{sources[1]});

  // A new spelling of its own name keeps the set and its files.
  answerPrompt("GAMMA");
  panel->RenameCodeSet("gamma");
  EXPECT_EQ(codeSets(), (std::vector<std::string>{"Alpha", "GAMMA"}));
  EXPECT_EQ(filesOf("GAMMA"), std::vector<std::string>{sources[0]});
  EXPECT_EQ(storedSelection(), std::vector<std::string>{"GAMMA"});

  // Cancel changes nothing.
  whenModal([](wxDialog* dialog) { clickButton(findControl<wxButton>(dialog, "cancel")); });
  panel->RenameCodeSet("Alpha");
  EXPECT_EQ(codeSets(), (std::vector<std::string>{"Alpha", "GAMMA"}));
  EXPECT_EQ(services.boxes.size(), 2u);
}
