// The "Metrics Configuration" dialog on a real project database: what it
// shows, how metric names move between its lists, and what Okay and Cancel
// leave in the project.
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/listbox.h>
#include <wx/weakref.h>

#include <algorithm>
#include <string>
#include <vector>

#include "gui/config/frame_host.h"
#include "gui/page_host.h"
#include "gui/pages/reportspage.h"
#include "gui/project/guiproject.h"
#include "gui/project_db.h"
#include "gui/repcfg/metrics.h"

namespace {

std::vector<std::string> metricsListItems(const wxListBox* list) {
  // Returns the rows in list order, as UTF-8 strings.
  std::vector<std::string> items;
  for (unsigned i = 0; i < list->GetCount(); ++i) items.emplace_back(list->GetString(i).utf8_str());
  return items;
}

// The selected rows of a multiple-selection list, top first.
std::vector<int> metricsPicked(const wxListBox* list) {
  wxArrayInt rows;
  // GetSelections is not relied on to return the rows in any order, so they are sorted before they
  // are compared.
  list->GetSelections(rows);
  std::vector<int> out(rows.begin(), rows.end());
  std::sort(out.begin(), out.end());
  return out;
}

void metricsUserSelect(wxListBox* list, int row) {
  // A selection set by code sends no wxEVT_LISTBOX, so the event is sent by hand to run the
  // panel's handler. In a multiple-selection list SetSelection adds to the rows already selected,
  // so calling this for several rows builds up a multiple selection.
  list->SetSelection(row);
  wxCommandEvent event(wxEVT_LISTBOX, list->GetId());
  event.SetEventObject(list);
  event.SetInt(row);
  list->ProcessWindowEvent(event);
}

void metricsClick(wxButton* button) {
  // Sends the button's wxEVT_BUTTON straight to the button, so the panel's handler runs just as it
  // would for a real click.
  wxCommandEvent event(wxEVT_BUTTON, button->GetId());
  event.SetEventObject(button);
  button->ProcessWindowEvent(event);
}

// Add, Remove, Move Up, Move Down enabled.
std::vector<bool> metricsButtons(const MetricsConfigPanel* p) {
  return {p->AddButton()->IsEnabled(), p->RemoveButton()->IsEnabled(), p->MoveUpButton()->IsEnabled(),
          p->MoveDownButton()->IsEnabled()};
}

// Dialogs are opened over `other`. `dialog` is a reference to the host's weak reference, so it
// becomes null once a closed dialog has been deleted.
class MetricsDialogs : public FrameHost<MetricsExportDialog> {
 protected:
  void SetUp() override {
    FrameHost::SetUp();
    project.language = GUI_LANG_CPP;
    // offered is every metric the C++ project can export, sorted. The tests use its first four
    // names, hence the size check.
    project.ListExportMetrics(offered);
    std::sort(offered.begin(), offered.end());
    ASSERT_GE(offered.size(), 4u);
  }
  MetricsConfigPanel* open() {
    // Each call builds a new dialog. The previous one must be closed and deleted first, which the
    // tests do with Close or Cancel followed by deleteClosedWindows.
    dialog = new MetricsExportDialog(other, &project, nullptr);
    return dialog->Panel();
  }
  std::vector<std::string> stored() {
    std::vector<std::string> names;
    project.GetZpMetrics(names);
    return names;
  }
  int row(const wxListBox* list, const std::string& name) {
    const std::vector<std::string> items = metricsListItems(list);
    // Returns the row of the name, or the number of rows when the name is not in the list.
    return static_cast<int>(std::find(items.begin(), items.end(), name) - items.begin());
  }

  std::vector<std::string> offered;  // sorted
  wxWeakRef<MetricsExportDialog>& dialog = frame;
};

class MetricsOpener : public OpenerHost {
 protected:
  // Only the metrics opener is installed, so the reports page can open nothing but this dialog.
  void installOpeners() override { installMetricsConfigOpener(); }
};

}  // namespace

TEST_F(MetricsOpener, MetricsRowOpensTheDialogOverTheMainWindow) {
  ASSERT_NE(host->Project(), nullptr);
  // Opening the metrics report configuration shows the dialog. It is found among the top-level
  // windows, is a child of the main window, and disables that window until it is closed and
  // deleted.
  host->reportsPage->OpenReportConfiguration(kReportMetrics);
  MetricsExportDialog* opened = nullptr;
  for (wxWindow* top : wxTopLevelWindows)
    if (auto* d = dynamic_cast<MetricsExportDialog*>(top); d && d->IsShown()) opened = d;
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(opened->GetTitle(), "Metrics Configuration");
  EXPECT_EQ(opened->GetParent(), host);
  EXPECT_FALSE(host->IsEnabled());
  opened->Close();
  deleteClosedWindows();
  EXPECT_TRUE(host->IsEnabled());
}

TEST_F(MetricsDialogs, NewCppProjectShowsDefaultsAndEveryMetricAvailable) {
  // An empty stored list gives the defaults shown below, including the two controls that exist
  // only for other languages.
  project.SetZpMetrics({});
  MetricsConfigPanel* p = open();
  EXPECT_EQ(dialog->GetTitle(), "Metrics Configuration");
  EXPECT_FALSE(other->IsEnabled());
  EXPECT_TRUE(p->ColumnHeaders()->GetValue());
  EXPECT_EQ(p->FileEntities()->GetStringSelection(), "No Path");
  EXPECT_FALSE(p->FuncParameters()->GetValue());
  EXPECT_TRUE(p->DeclaredInFile()->GetValue());
  EXPECT_EQ(p->DeclaredPath()->GetStringSelection(), "Relative Path");
  EXPECT_EQ(p->LongFilenames(), nullptr);
  EXPECT_EQ(p->DeclaredFileLine(), nullptr);
  std::vector<std::string> available = metricsListItems(p->Available());
  std::sort(available.begin(), available.end());
  EXPECT_EQ(available, offered);
  EXPECT_TRUE(metricsListItems(p->Selected()).empty());
  EXPECT_EQ(metricsButtons(p), (std::vector<bool>{false, false, false, false}));
  // The lists sit side by side, the buttons between them.
  EXPECT_LT(p->Available()->GetRect().GetRight(), p->AddButton()->GetPosition().x);
  EXPECT_LT(p->AddButton()->GetRect().GetRight(), p->Selected()->GetPosition().x);
  EXPECT_GE(dialog->GetClientSize().x, 600);
}

TEST_F(MetricsDialogs, AddInsertsBeforeTheFirstNameAtOrAfterIt) {
  const std::string a = offered[0], b = offered[1], c = offered[2];
  struct Case {
    std::vector<std::string> before, after;
  } cases[] = {
      {{a, c}, {a, b, c}},  // sorted list: between its neighbours
      {{c, a}, {b, c, a}},  // reordered: before the first that sorts at or after it
      {{a}, {a, b}},        // nothing sorts after it: at the end
  };
  for (const Case& k : cases) {
    project.SetZpMetrics(k.before);
    MetricsConfigPanel* p = open();
    EXPECT_EQ(metricsListItems(p->Selected()), k.before);
    const int from = row(p->Available(), b);
    metricsUserSelect(p->Available(), from);
    EXPECT_EQ(metricsButtons(p), (std::vector<bool>{true, false, false, false}));
    metricsClick(p->AddButton());
    EXPECT_EQ(metricsListItems(p->Selected()), k.after);
    // A row equal to the count means b is no longer in the available list.
    EXPECT_EQ(row(p->Available(), b), static_cast<int>(p->Available()->GetCount()));
    // The item before the one moved is selected in the available list.
    EXPECT_EQ(metricsPicked(p->Available()), std::vector<int>{std::max(0, from - 1)});
    dialog->Close(true);
    deleteClosedWindows();
  }
}

TEST_F(MetricsDialogs, AddingEverythingEmptiesTheAvailableList) {
  project.SetZpMetrics({});
  MetricsConfigPanel* p = open();
  // Every row gets selected, so a single Add moves all of them. They arrive in the order of the
  // available list, which matches the sorted offered list.
  for (unsigned i = 0; i < p->Available()->GetCount(); ++i) metricsUserSelect(p->Available(), static_cast<int>(i));
  metricsClick(p->AddButton());
  EXPECT_EQ(p->Available()->GetCount(), 0u);
  EXPECT_EQ(metricsListItems(p->Selected()), offered);
  EXPECT_FALSE(p->AddButton()->IsEnabled());
}

TEST_F(MetricsDialogs, SelectionsDecideTheButtons) {
  project.SetZpMetrics({offered[0], offered[1], offered[2]});
  MetricsConfigPanel* p = open();
  struct Case {
    std::vector<int> rows;
    std::vector<bool> buttons;  // Add, Remove, Move Up, Move Down
  } cases[] = {
      {{0}, {false, true, false, true}},
      {{1}, {false, true, true, true}},
      {{2}, {false, true, true, false}},
      {{0, 1}, {false, true, false, false}},  // two selected: no moves
  };
  for (const Case& k : cases) {
    // Each case starts from no selection, because metricsUserSelect adds to whatever is already
    // selected.
    p->Selected()->DeselectAll();
    for (int r : k.rows) metricsUserSelect(p->Selected(), r);
    // A failure prints how many rows were selected and the first of them.
    EXPECT_EQ(metricsButtons(p), k.buttons) << k.rows.size() << " from " << k.rows.front();
  }
  // A selection on the left clears the right and turns its buttons off.
  metricsUserSelect(p->Available(), 0);
  EXPECT_TRUE(metricsPicked(p->Selected()).empty());
  EXPECT_EQ(metricsButtons(p), (std::vector<bool>{true, false, false, false}));
}

TEST_F(MetricsDialogs, MovesAndRemovalsKeepTheSelectionWhereTheUserExpects) {
  const std::string a = offered[0], b = offered[1], c = offered[2];
  project.SetZpMetrics({a, b, c});
  MetricsConfigPanel* p = open();
  metricsUserSelect(p->Selected(), 2);
  // C moves from row 2 to row 1 and stays selected. The next press brings it to row 0, and a
  // further press does nothing. With the first row selected, only Remove and Move Down are
  // enabled.
  metricsClick(p->MoveUpButton());
  EXPECT_EQ(metricsListItems(p->Selected()), (std::vector<std::string>{a, c, b}));
  EXPECT_EQ(metricsPicked(p->Selected()), std::vector<int>{1});
  metricsClick(p->MoveUpButton());
  metricsClick(p->MoveUpButton());  // already first: stays
  EXPECT_EQ(metricsListItems(p->Selected()), (std::vector<std::string>{c, a, b}));
  EXPECT_EQ(metricsButtons(p), (std::vector<bool>{false, true, false, true}));
  metricsClick(p->MoveDownButton());
  EXPECT_EQ(metricsListItems(p->Selected()), (std::vector<std::string>{a, c, b}));

  // Removing the last item selects the new last one; the name goes back
  // into the available list at its ordered place.
  p->Selected()->DeselectAll();
  metricsUserSelect(p->Selected(), 2);
  metricsClick(p->RemoveButton());
  EXPECT_EQ(metricsListItems(p->Selected()), (std::vector<std::string>{a, c}));
  EXPECT_EQ(metricsPicked(p->Selected()), std::vector<int>{1});
  std::vector<std::string> left = metricsListItems(p->Available());
  // b goes back at its sorted place. a and c are still selected, so b now sorts first among the
  // names available.
  EXPECT_EQ(left.front(), b);
  // Removing everything leaves nothing selected and all four buttons off.
  metricsUserSelect(p->Selected(), 0);
  metricsClick(p->RemoveButton());
  EXPECT_TRUE(metricsListItems(p->Selected()).empty());
  EXPECT_EQ(metricsButtons(p), (std::vector<bool>{false, false, false, false}));
  EXPECT_EQ(p->Available()->GetCount(), offered.size());
}

TEST_F(MetricsDialogs, CancelKeepsTheSettingsAndOkayStoresThem) {
  const std::vector<std::string> kept = {offered[2], offered[3], offered[0]};
  project.SetZpMetrics(kept);
  MetricsConfigPanel* p = open();
  EXPECT_EQ(metricsListItems(p->Selected()), kept);
  metricsUserSelect(p->Available(), 0);
  metricsClick(p->AddButton());
  metricsUserSelect(p->Selected(), 0);
  metricsClick(p->MoveDownButton());
  p->ColumnHeaders()->SetValue(false);
  // Cancel drops the added metric, the move and the cleared headers box. The stored list and the
  // titles setting keep their earlier values.
  metricsClick(p->CancelButton());
  deleteClosedWindows();
  EXPECT_FALSE(dialog);
  EXPECT_TRUE(other->IsEnabled());
  EXPECT_EQ(stored(), kept);
  int full = -1, titles = -1;
  project.GetZpMetricFileOptions(full, titles);
  EXPECT_EQ(titles, 1);

  p = open();
  // Any selection the new panel starts with is cleared, so only row 1 (offered[3]) is removed.
  p->Selected()->DeselectAll();
  metricsUserSelect(p->Selected(), 1);
  metricsClick(p->RemoveButton());
  p->ColumnHeaders()->SetValue(false);
  p->FileEntities()->SetSelection(2);
  p->FuncParameters()->SetValue(true);
  p->DeclaredInFile()->SetValue(false);
  p->DeclaredPath()->SetSelection(1);
  // Okay stores the list and the options. File entity choice 2 is stored as full 2, the unchecked
  // headers as titles 0, the checked parameters as 1, the unchecked Declared In File as filenames
  // 0, and declared path choice 1 as full filenames 1.
  metricsClick(p->OkayButton());
  deleteClosedWindows();
  EXPECT_FALSE(dialog);
  EXPECT_TRUE(other->IsEnabled());
  EXPECT_EQ(stored(), (std::vector<std::string>{offered[2], offered[0]}));
  project.GetZpMetricFileOptions(full, titles);
  EXPECT_EQ(full, 2);
  EXPECT_EQ(titles, 0);
  int value = -1;
  project.GetZpMetricFuncParameters(value);
  EXPECT_EQ(value, 1);
  project.GetZpMetricFuncFilenames(value);
  EXPECT_EQ(value, 0);
  project.GetZpMetricFuncFullFilenames(value);
  EXPECT_EQ(value, 1);

  // Everything removed and Okay: an empty list is stored.
  p = open();
  // Every row gets selected, so one Remove empties the selected list, and Okay then stores an
  // empty list.
  for (unsigned i = 0; i < p->Selected()->GetCount(); ++i) metricsUserSelect(p->Selected(), static_cast<int>(i));
  metricsClick(p->RemoveButton());
  metricsClick(p->OkayButton());
  deleteClosedWindows();
  EXPECT_TRUE(stored().empty());
}

TEST_F(MetricsDialogs, AdaAndOtherLanguagesShowTheirOwnOptionRow) {
  // For Ada, Long Filenames takes the place of the file entity choice and the parameters box, and
  // a Declared File Line box is added.
  project.language = GUI_LANG_ADA;
  MetricsConfigPanel* p = open();
  ASSERT_NE(p->LongFilenames(), nullptr);
  EXPECT_EQ(p->FileEntities(), nullptr);
  EXPECT_EQ(p->FuncParameters(), nullptr);
  ASSERT_NE(p->DeclaredInFile(), nullptr);
  ASSERT_NE(p->DeclaredFileLine(), nullptr);
  // One row: Long Filenames, then Declared In File, then Declared File Line.
  const int y = p->ColumnHeaders()->GetPosition().y;
  EXPECT_EQ(p->LongFilenames()->GetPosition().y, y);
  EXPECT_EQ(p->DeclaredInFile()->GetPosition().y, y);
  EXPECT_EQ(p->DeclaredFileLine()->GetPosition().y, y);
  EXPECT_LT(p->LongFilenames()->GetPosition().x, p->DeclaredInFile()->GetPosition().x);
  EXPECT_LT(p->DeclaredInFile()->GetPosition().x, p->DeclaredFileLine()->GetPosition().x);
  EXPECT_GE(dialog->GetClientSize().x, p->DeclaredFileLine()->GetRect().GetRight());
  // The file-line box starts as Declared In File and leaves nothing behind.
  EXPECT_EQ(p->DeclaredFileLine()->GetValue(), p->DeclaredInFile()->GetValue());
  // The file-line box is toggled but its own value is not kept. After Okay and reopening, it shows
  // Declared In File's value again.
  p->DeclaredFileLine()->SetValue(!p->DeclaredFileLine()->GetValue());
  p->LongFilenames()->SetValue(true);
  metricsClick(p->OkayButton());
  deleteClosedWindows();
  int full = -1, titles = -1;
  project.GetZpMetricFileOptions(full, titles);
  EXPECT_EQ(full, 1);
  p = open();
  EXPECT_EQ(p->DeclaredFileLine()->GetValue(), p->DeclaredInFile()->GetValue());
  dialog->Close(true);
  deleteClosedWindows();

  // The Long Filenames value stored from the Ada dialog (full 1) comes up checked for Fortran,
  // which has no Declared boxes at all.
  project.language = GUI_LANG_FORTRAN;
  p = open();
  EXPECT_NE(p->LongFilenames(), nullptr);
  EXPECT_TRUE(p->LongFilenames()->GetValue());
  EXPECT_EQ(p->DeclaredInFile(), nullptr);
  EXPECT_EQ(p->DeclaredFileLine(), nullptr);
}
