/*
 * Builds the metrics configuration dialog. A panel holds display options, whose set depends on the
 * project's language, and two list boxes of metric names; Add, Remove, Move Up and Move Down move
 * names between and within the lists. The helpers in the anonymous namespace move and reorder list
 * items. UpdateButtons runs after each list change so that only applicable buttons are enabled.
 * Save writes the options, and the selected list in its displayed order, through the project; only
 * the Okay handler calls it. The dialog owns the panel, disables other windows through a
 * wxWindowDisabler, and destroys itself on close.
 */
#include "gui/repcfg/metrics.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include <algorithm>
#include <string>
#include <vector>

#include "gui/config/configframe.h"
#include "gui/desktop.h"
#include "gui/pages/reportspage.h"
#include "gui/project/guiproject.h"
#include "gui/winmgr.h"
#include "lang/proj/lang_java_proj.h"

namespace {

const wxString kMetricsPathChoices[] = {"No Path", "Full Path", "Relative Path"};

std::string metricsItemText(const wxListBox* list, int row) {
  return std::string(list->GetString(static_cast<unsigned>(row)).utf8_str());
}

// The selected rows of a list, top first.
std::vector<int> metricsSelectedRows(const wxListBox* list) {
  wxArrayInt rows;
  list->GetSelections(rows);
  std::vector<int> out(rows.begin(), rows.end());
  // Sorted ascending because metricsMoveSelected deletes from the back, and callers take front()
  // as the topmost selected row.
  std::sort(out.begin(), out.end());
  return out;
}

// Inserts the text before the list's first item that compares greater
// than or equal to it byte by byte (std::string's order), else at the end.
void metricsInsertOrdered(wxListBox* list, const std::string& text) {
  const int count = static_cast<int>(list->GetCount());
  int at = count;
  // A linear scan, so the new text goes before an equal item already present. Example: in
  // ["a","c"], "b" stops at row 1 and lands between them.
  for (int i = 0; i < count; ++i) {
    if (metricsItemText(list, i).compare(text) >= 0) {
      at = i;
      break;
    }
  }
  list->Insert(wxString::FromUTF8(text), static_cast<unsigned>(at));
}

// Moves every selected item of from into to (each at its ordered place),
// deletes them from from, and answers the first one's former row (-1 when
// nothing was selected).
int metricsMoveSelected(wxListBox* from, wxListBox* to) {
  const std::vector<int> rows = metricsSelectedRows(from);
  if (rows.empty()) return -1;
  to->DeselectAll();
  // Every item is copied into the target before any is deleted, so the selected row numbers still
  // point at the right items.
  for (int row : rows) metricsInsertOrdered(to, metricsItemText(from, row));
  // Deleting from the highest row down keeps the lower row numbers valid. For rows {1,3}, row 3 is
  // deleted first, then row 1.
  for (auto it = rows.rbegin(); it != rows.rend(); ++it) from->Delete(static_cast<unsigned>(*it));
  from->DeselectAll();
  return rows.front();
}

// Takes the only selected item of the list out and puts it back by step
// rows (kept where it is at either end), selected alone.
void metricsShift(wxListBox* list, int step) {
  const std::vector<int> rows = metricsSelectedRows(list);
  if (rows.empty()) return;
  // Only the topmost selected row moves. The buttons that call this are enabled only when a single
  // row is selected.
  const int row = rows.front();
  const int target = row + step;
  list->DeselectAll();
  // Example: row 0 with step -1 gives target -1, so the item stays at row 0 and is selected again.
  if (target >= 0 && target < static_cast<int>(list->GetCount())) {
    const wxString text = list->GetString(static_cast<unsigned>(row));
    list->Delete(static_cast<unsigned>(row));
    list->Insert(text, static_cast<unsigned>(target));
    list->SetSelection(target);
  } else {
    list->SetSelection(row);
  }
}

}  // namespace

MetricsConfigPanel::MetricsConfigPanel(wxWindow* dialog, GuiProject* project, const wxFont* font)
    : wxPanel(dialog, wxID_ANY, wxDefaultPosition, dialog->GetClientSize(), wxTAB_TRAVERSAL, "metricsConfig"),
      project_(project) {
  SetFont(configFontOr(font));
  int w = 600;

  int secondRowY = 15;
  int secondRowEnd = 0;
  // Runs first because the geometry below depends on the column-header check box's height and on
  // the second-row y this call reports.
  BuildOptions(secondRowY, secondRowEnd);

  available_ = new wxListBox(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr, wxLB_EXTENDED,
                             wxDefaultValidator, "available");
  selected_ = new wxListBox(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr, wxLB_EXTENDED,
                            wxDefaultValidator, "selected");
  auto* availableHead = new wxStaticText(this, wxID_ANY, "Available Metrics");
  auto* selectedHead = new wxStaticText(this, wxID_ANY, "Selected Metrics to Generate");
  add_ = new wxButton(this, wxID_ANY, "Add");
  remove_ = new wxButton(this, wxID_ANY, "Remove");
  up_ = new wxButton(this, wxID_ANY, "Move Up");
  down_ = new wxButton(this, wxID_ANY, "Move Down");
  // All four buttons start disabled because neither list has a selection yet.
  for (wxButton* b : {add_, remove_, up_, down_}) b->Disable();

  // Geometry, measured in the panel's font.
  int gw = 0;
  int gh = 0;
  GetTextExtent(" Generate ", &gw, &gh);
  const int firstRowHeight = titles_->GetSize().y;
  // The lists start below the option rows and 20 pixels of gap, leaving one text line above them
  // for the headings.
  const int top = firstRowHeight + secondRowY + 20 + gh;
  const wxSize button = down_->GetBestSize();
  const int bw = button.x;
  const int bh = button.y;
  // Two equal lists share the width left beside the button column. With w 600 and buttons 80 wide,
  // each list is 240 wide, at x 10 and 350, and the buttons sit at x 260.
  const int listWidth = (w - bw - 20) / 2 - 10;
  const int listHeight = 9 * gh;
  available_->SetSize(10, top, listWidth, listHeight);
  availableHead->Move(10, top - 3 - gh);
  selected_->SetSize(w - listWidth - 10, top, listWidth, listHeight);
  selectedHead->Move(w - listWidth - 10, top - 3 - gh);
  const int bx = w / 2 - bw / 2;
  add_->SetSize(bx, top, bw, bh);
  remove_->SetSize(bx, top + bh + 5, bw, bh);
  up_->SetSize(bx, top + 2 * bh + 10, bw, bh);
  down_->SetSize(bx, top + 3 * bh + 15, bw, bh);
  // Cancel and Okay are each as wide as " Generate " in the panel's font, aligned to the right
  // below the lists.
  cancel_ = new wxButton(this, wxID_ANY, "Cancel", wxPoint(w - gw - 10, top + listHeight + 10), wxSize(gw, -1));
  okay_ = new wxButton(this, wxID_ANY, "Okay", wxPoint(w - 15 - 2 * gw - 10, top + listHeight + 10),
                       wxSize(gw, -1));

  // The widening happens after layout. Lists and buttons keep the positions computed for 600, and
  // only the client area grows to fit a longer option row.
  if (secondRowEnd > w) w = secondRowEnd;
  dialog->SetClientSize(w, top + listHeight + bh + 30);
  SetSize(dialog->GetClientSize());

  // The selected metrics in stored order; every other offered one left.
  std::vector<std::string> chosen;
  project_->GetZpMetrics(chosen);
  for (const std::string& name : chosen) selected_->Append(wxString::FromUTF8(name));
  std::vector<std::string> offered;
  project_->ListExportMetrics(offered);
  // A stored metric that is not offered still shows in the selected list, and an offered metric
  // that is already selected is left out of the available list.
  for (const std::string& name : offered) {
    if (std::find(chosen.begin(), chosen.end(), name) == chosen.end())
      available_->Append(wxString::FromUTF8(name));
  }

  available_->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { OnListSelect(available_); });
  selected_->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { OnListSelect(selected_); });
  add_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { AddSelected(); });
  remove_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { RemoveSelected(); });
  up_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { MoveUp(); });
  down_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { MoveDown(); });
  okay_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
    Save();
    // Closing the parent dialog sends its close event, and OnClose hides and destroys it. Cancel
    // takes the same path without calling Save.
    GetParent()->Close(true);
  });
  cancel_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { GetParent()->Close(true); });
}

// The display options: "Display Column Headers" and the file-name option
// on the first row; the entity options on a second row (C/C++) or further
// along the first (Java, Ada). Answers the second row's y and its right end.
void MetricsConfigPanel::BuildOptions(int& secondRowY, int& secondRowEnd) {
  const int language = project_->language;
  const bool cpp = language == GUI_LANG_CPP;
  const bool java = language == GUI_LANG_JAVA;
  const bool ada = language == GUI_LANG_ADA;

  int fullFilenames = 0;
  int titles = 1;
  // The defaults 0 and 1 stand when the getter leaves its arguments unchanged.
  project_->GetZpMetricFileOptions(fullFilenames, titles);

  titles_ = new wxCheckBox(this, wxID_ANY, "Display Column Headers", wxPoint(10, 15), wxDefaultSize, 0,
                           wxDefaultValidator, "columnheaders");
  const int titlesWidth = titles_->GetSize().x;
  const int firstX = titlesWidth + 40;
  int x = 10;
  if (cpp) {
    auto* label = new wxStaticText(this, wxID_ANY, "Display File Entities", wxPoint(firstX, 15));
    fileEntities_ = new wxChoice(this, wxID_ANY, wxPoint(firstX + label->GetSize().x + 5, 15), wxDefaultSize,
                                 3, kMetricsPathChoices, 0, wxDefaultValidator, "fileentities");
    // For C/C++, the entity options go on a second row below the choice, 20 pixels under its
    // height.
    secondRowY = fileEntities_->GetSize().y + 20;
  } else {
    longFilenames_ = new wxCheckBox(this, wxID_ANY, "Long Filenames", wxPoint(firstX, 15), wxDefaultSize, 0,
                                    wxDefaultValidator, "longfilenames");
    secondRowY = 15;
    // For other languages the entity options continue the first row after the long-filenames box.
    // For a language other than Java and Ada, nothing more is placed and this x is the row's end.
    x = titlesWidth + longFilenames_->GetSize().x + 70;
  }
  secondRowEnd = x;

  if (cpp || java || ada) {
    // Each placed control moves x past its own width plus 10 and records that as the row's new
    // right end.
    const auto place = [&](wxWindow* control) {
      control->Move(x, secondRowY);
      x += control->GetSize().x + 10;
      secondRowEnd = x;
    };
    int funcFilenames = 1;
    project_->GetZpMetricFuncFilenames(funcFilenames);
    if (cpp) {
      funcParameters_ = new wxCheckBox(this, wxID_ANY, "Display Function Parameters");
      int params = 0;
      project_->GetZpMetricFuncParameters(params);
      funcParameters_->SetValue(params != 0);
      place(funcParameters_);
    }
    declaredIn_ = new wxCheckBox(this, wxID_ANY, "Display Declared In File", wxDefaultPosition, wxDefaultSize,
                                 0, wxDefaultValidator, "declaredin");
    declaredIn_->SetValue(funcFilenames != 0);
    place(declaredIn_);
    if (cpp) {
      declaredPath_ = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 3, kMetricsPathChoices, 0,
                                   wxDefaultValidator, "declaredpath");
      int path = 2;
      project_->GetZpMetricFuncFullFilenames(path);
      // A stored value outside 0..2 shows the third choice.
      declaredPath_->SetSelection(path >= 0 && path < 3 ? path : 2);
      place(declaredPath_);
    } else {
      // This setting has no key of its own: it starts as the declared-in
      // file setting and its state is not kept.
      int line = funcFilenames == 1 ? 1 : 0;
      project_->GetShowDeclaredFileLine(line);
      declaredLine_ = new wxCheckBox(this, wxID_ANY, "Show Declared File Line", wxDefaultPosition,
                                     wxDefaultSize, 0, wxDefaultValidator, "declaredline");
      declaredLine_->SetValue(line != 0);
      place(declaredLine_);
    }
    if (java) {
      funcParameters_ = new wxCheckBox(this, wxID_ANY, "Display Function Parameters");
      int params = 0;
      // For Java, the parameter setting is read through the Java project functions rather than
      // GuiProject, and Save writes it back the same way.
      javaProjGetExportMetricsFuncParams(&params);
      funcParameters_->SetValue(params != 0);
      place(funcParameters_);
    }
  }

  // Values are applied after every control exists. fullFilenames serves both as the choice's index
  // and as the long-filenames flag (any non-zero value checks the box).
  titles_->SetValue(titles != 0);
  if (fileEntities_) fileEntities_->SetSelection(fullFilenames >= 0 && fullFilenames < 3 ? fullFilenames : 0);
  if (longFilenames_) longFilenames_->SetValue(fullFilenames != 0);
}

bool MetricsConfigPanel::Save() {
  // A choice with no selection (-1) is stored as 0. Languages with the long-filenames box store 1
  // or 0 instead.
  const int full = fileEntities_ ? std::max(0, fileEntities_->GetSelection())
                                 : (longFilenames_ && longFilenames_->GetValue() ? 1 : 0);
  project_->SetZpMetricFileOptions(full, titles_->GetValue() ? 1 : 0);
  // Each optional control is written only when this language created it; the other pointers stay
  // null.
  if (declaredIn_) project_->SetZpMetricFuncFilenames(declaredIn_->GetValue() ? 1 : 0);
  if (declaredPath_) project_->SetZpMetricFuncFullFilenames(std::max(0, declaredPath_->GetSelection()));
  if (declaredLine_) project_->SetShowDeclaredFileLine(declaredLine_->GetValue() ? 1 : 0);
  if (funcParameters_) {
    const int params = funcParameters_->GetValue() ? 1 : 0;
    if (project_->language == GUI_LANG_JAVA)
      javaProjSetExportMetricsFuncParams(params);
    else
      project_->SetZpMetricFuncParameters(params);
  }
  std::vector<std::string> names;
  // Names are taken in display order, so Move Up and Move Down change the order the report writes.
  for (unsigned i = 0; i < selected_->GetCount(); ++i) names.push_back(metricsItemText(selected_, static_cast<int>(i)));
  project_->SetZpMetrics(names);
  return true;
}

void MetricsConfigPanel::OnListSelect(wxListBox* list) {
  wxListBox* other = list == available_ ? selected_ : available_;
  // Keeps a selection in at most one list, which UpdateButtons relies on. An event that leaves
  // this list with no selection does not clear the other list.
  if (!metricsSelectedRows(list).empty()) other->DeselectAll();
  UpdateButtons();
}

void MetricsConfigPanel::AddSelected() {
  const int first = metricsMoveSelected(available_, selected_);
  // Selects the row above the first moved item's old place, or row 0. Moving rows 2 and 3 out of
  // five leaves three items and selects row 1.
  if (first >= 0 && available_->GetCount() > 0) available_->SetSelection(std::max(0, first - 1));
  UpdateButtons();
}

void MetricsConfigPanel::RemoveSelected() {
  const int first = metricsMoveSelected(selected_, available_);
  const int count = static_cast<int>(selected_->GetCount());
  // Selects the item that moved up into the first removed row, or the last item when the removal
  // was at the end. Removing row 3 of four leaves three items and selects row 2.
  if (first >= 0 && count > 0) selected_->SetSelection(std::min(first, count - 1));
  UpdateButtons();
}

void MetricsConfigPanel::MoveUp() {
  metricsShift(selected_, -1);
  UpdateButtons();
}

void MetricsConfigPanel::MoveDown() {
  metricsShift(selected_, 1);
  UpdateButtons();
}

void MetricsConfigPanel::UpdateButtons() {
  const std::vector<int> left = metricsSelectedRows(available_);
  const std::vector<int> right = metricsSelectedRows(selected_);
  const int count = static_cast<int>(selected_->GetCount());
  const bool single = right.size() == 1;
  add_->Enable(!left.empty());
  // Remove and the two move buttons also require the available list to have no selection.
  remove_->Enable(left.empty() && !right.empty());
  // Move Up needs exactly one selected row that is not the top one; Move Down needs one that is
  // not the last.
  up_->Enable(left.empty() && single && right.front() > 0);
  down_->Enable(left.empty() && single && right.front() < count - 1);
}

MetricsExportDialog::MetricsExportDialog(wxWindow* opener, GuiProject* project, const wxFont* font)
    : wxDialog(opener, wxID_ANY, "Metrics Configuration", wxPoint(300, 300), wxSize(600, 300),
               wxCAPTION | wxSYSTEM_MENU | wxRESIZE_BORDER) {
  panel_ = new MetricsConfigPanel(this, project, font);
  Bind(wxEVT_CLOSE_WINDOW, &MetricsExportDialog::OnClose, this);
  Refresh();
  // Centred on the opener through the window manager when one exists, otherwise on the screen.
  if (WindowManager* manager = WindowManager::Get())
    manager->CenterDialog(this, opener);
  else
    centerWindowOnScreen(this);
  // Other windows stay disabled until modal_ is reset, either in OnClose or in the destructor.
  modal_ = std::make_unique<wxWindowDisabler>(this);
  Show();
}

// Also re-enables the other windows when the dialog is destroyed without a close event.
MetricsExportDialog::~MetricsExportDialog() { modal_.reset(); }

void MetricsExportDialog::OnClose(wxCloseEvent&) {
  // Guards against a second close event running Hide and Destroy again.
  if (closing_) return;
  closing_ = true;
  // The other windows are re-enabled before the dialog hides and is scheduled for destruction.
  modal_.reset();
  Hide();
  Destroy();
}

void installMetricsConfigOpener() {
  setReportConfigOpener(kReportMetrics, [](wxWindow* parent, IniFile*, GuiProject* project, const wxFont& font) {
    // No pointer is kept; the dialog deletes itself when it closes.
    new MetricsExportDialog(parent, project, &font);
  });
}
