/*
 * Implements the graph filters page and the small dialog that adds or changes one filter. The page
 * rebuilds its rows from the filter list after every change, so row i is always filter i of
 * List(). New, Modify and a double-click open the dialog, whose constructor shows it modally. On
 * Okay the dialog finds the page by its window name on the settings dialog, removes the page's
 * selected filter when modifying, adds the edited one and refreshes the page. The page keeps the
 * filters it was built with in snapshot_; Restore puts exactly these back, and changed_ tells
 * whether anything may need restoring.
 */
#include "gui/repcfg/graphfilters.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/panel.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "gui/desktop.h"
#include "gui/project/guiproject.h"
#include "gui/services.h"
#include "gui/winmgr.h"

namespace {

// The three criteria and actions, codes 1 to 3, in code order.
constexpr int kFilterCodeCount = 3;

// Positions confirmed by the last "Okay" of the filter dialog in this run.
int gRememberedFilterCriterion = 0;
// Dialog positions, counted from 0, where position p stands for code p + 1. Both start at 0, the
// first criterion and action.
int gRememberedFilterAction = 0;

// The current filters of the project's list, copied out of the arrays the
// list hands out (they are replaced by its next call).
std::vector<GraphicFilterSpec> currentGraphicFilters(GraphicFilterList& list) {
  // count is what List() returns, and every array is read only up to it; a null text pointer
  // becomes an empty string.
  const int* criteria = nullptr;
  const char* const* texts = nullptr;
  const int* actions = nullptr;
  const int count = list.List(&criteria, &texts, &actions);
  std::vector<GraphicFilterSpec> out;
  for (int i = 0; i < count; ++i) out.push_back({criteria[i], texts[i] ? texts[i] : "", actions[i]});
  return out;
}

// Turns a null name into an empty string, so the line building and the choices never receive a
// null pointer.
const char* filterNameOr(const char* name) { return name ? name : ""; }

}  // namespace

// The separators stay even when a name is empty. For example, text "foo" with a criterion that has
// no name gives "foo -  - " followed by the action's name.
std::string graphicFilterLine(int criterion, const std::string& text, int action) {
  return text + " - " + filterNameOr(GraphicFilterList::KindName(criterion)) + " - " +
         filterNameOr(GraphicFilterList::ActionName(action));
}

// ---- GraphicFiltersPanel ----

GraphicFiltersPanel::GraphicFiltersPanel(wxWindow* parent, const wxRect& view, GuiProject* project,
                                         const wxFont* font)
    : ConfigPage(parent, view, project, font, nullptr, kGraphicFiltersPageName) {
  // The box starts as the list's enabled state; its value reaches the list only through
  // SaveEnabled.
  enable_ = new wxCheckBox(this, wxID_ANY, "Enable Filters for this project", wxPoint(10, 10),
                           wxDefaultSize, 0, wxDefaultValidator, "enablefilters");
  enable_->SetValue(filters_.IsEnabled() != 0);

  // Without a project the label ends in empty quotes.
  const std::string projectName = project ? project->name : std::string();
  listLabel_ = new wxStaticText(this, wxID_ANY,
                                wxString::FromUTF8("Current Filters for project '" + projectName + "'"),
                                wxPoint(5, 5));
  list_ = new wxListBox(this, wxID_ANY, wxPoint(5, 5), wxSize(std::max(view.width - 50, 10), 180), 0,
                        nullptr, wxLB_SINGLE, wxDefaultValidator, "filterlist");

  int width = 0, height = 0;
  // All four buttons get one size, measured on the widest caption " Remove All " plus 6 by 4
  // pixels, so they line up in one column.
  textExtentOf(this, " Remove All ", &width, &height);
  buttonWidth_ = width + 6;
  buttonHeight_ = height + 4;
  const wxSize buttonSize(buttonWidth_, buttonHeight_);
  new_ = new wxButton(this, wxID_ANY, "New", wxDefaultPosition, buttonSize, 0, wxDefaultValidator, "new");
  modify_ = new wxButton(this, wxID_ANY, "Modify", wxDefaultPosition, buttonSize, 0, wxDefaultValidator, "modify");
  remove_ = new wxButton(this, wxID_ANY, "Remove", wxDefaultPosition, buttonSize, 0, wxDefaultValidator, "remove");
  removeAll_ = new wxButton(this, wxID_ANY, "Remove All", wxDefaultPosition, buttonSize, 0, wxDefaultValidator,
                            "removeall");
  // Modify and Remove need a selected row, and none is selected yet; UpdateEnables keeps them off.
  remove_->Disable();
  modify_->Disable();

  // Taken before any edit, because Restore rebuilds the list from this copy on Cancel.
  snapshot_ = currentGraphicFilters(filters_);
  FillList();
  UpdateEnables();
  Relayout();

  enable_->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
    // Toggling the switch counts as a change, so Cancel also runs Restore, which re-adds the
    // snapshot.
    changed_ = true;
    UpdateEnables();
  });
  list_->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { UpdateEnables(); });
  // A double-click modifies the clicked filter, as Modify does.
  list_->Bind(wxEVT_LISTBOX_DCLICK, [this](wxCommandEvent&) {
    const int selected = list_->GetSelection();
    if (selected != wxNOT_FOUND) OpenFilterDialog(selected);
  });
  new_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OpenFilterDialog(-1); });
  modify_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
    const int selected = list_->GetSelection();
    if (selected != wxNOT_FOUND) OpenFilterDialog(selected);
  });
  remove_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { RemoveSelected(); });
  removeAll_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { RemoveAll(); });
  Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
    Relayout();
    event.Skip();
  });
}

// The list takes the left side, and the buttons take a column to its right. Example: with a 400 x
// 300 client, 80 x 24 buttons, a 20-high check box and a 16-high label, listWidth = 280. The
// buttons sit at x 295 and y 60, 94, 128, 162; the label is at (5, 40) and the list at (5, 56),
// sized 280 x 200.
void GraphicFiltersPanel::Relayout() {
  const wxSize size = GetClientSize();
  const int checkHeight = enable_->GetSize().y;
  const int listWidth = std::max(size.x - buttonWidth_ - 40, 10);
  enable_->Move(10, 10);
  int y = 2 * checkHeight + 20;
  for (wxButton* button : {new_, modify_, remove_, removeAll_}) {
    button->SetSize(listWidth + 15, y, buttonWidth_, buttonHeight_);
    y += buttonHeight_ + 10;
  }
  // The label stands above the list; both take the list's place.
  const int top = checkHeight + 20;
  const int labelHeight = listLabel_->GetSize().y;
  listLabel_->Move(5, top);
  const int listHeight = size.y - buttonHeight_ - checkHeight - 40 - labelHeight;
  list_->SetSize(5, top + labelHeight, listWidth, std::max(listHeight, 10));
}

// Rebuilt from the list rather than from snapshot_, so row order matches List(). Clearing also
// drops the selection.
void GraphicFiltersPanel::FillList() {
  list_->Clear();
  for (const GraphicFilterSpec& filter : currentGraphicFilters(filters_))
    list_->Append(wxString::FromUTF8(graphicFilterLine(filter.criterion, filter.text, filter.action)));
}

// Every control but the switch follows the switch. Modify and Remove also need a selected row, and
// Remove All needs at least one row.
void GraphicFiltersPanel::UpdateEnables() {
  const bool on = enable_->GetValue();
  const bool selected = list_->GetSelection() != wxNOT_FOUND;
  list_->Enable(on);
  new_->Enable(on);
  modify_->Enable(on && selected);
  remove_->Enable(on && selected);
  removeAll_->Enable(on && list_->GetCount() > 0);
}

void GraphicFiltersPanel::RemoveSelected() {
  // Marked changed even when no row is selected and nothing is removed.
  changed_ = true;
  const int selected = list_->GetSelection();
  const std::vector<GraphicFilterSpec> current = currentGraphicFilters(filters_);
  // The selection is checked against a fresh copy of the list; a row past its end removes nothing.
  // A filter is removed by its criterion, text and action together.
  if (selected >= 0 && selected < static_cast<int>(current.size())) {
    const GraphicFilterSpec& filter = current[static_cast<size_t>(selected)];
    filters_.Remove(filter.criterion, filter.text.c_str(), filter.action);
  }
  // Refilling clears the selection, so UpdateEnables turns Modify and Remove off.
  FillList();
  UpdateEnables();
}

void GraphicFiltersPanel::RemoveAll() {
  changed_ = true;
  for (const GraphicFilterSpec& filter : currentGraphicFilters(filters_))
    filters_.Remove(filter.criterion, filter.text.c_str(), filter.action);
  FillList();
  UpdateEnables();
}

void GraphicFiltersPanel::OpenFilterDialog(int index) {
  // Set before the dialog opens, so even a cancelled dialog makes Cancel run Restore.
  changed_ = true;
  // The page lives on the settings dialog: the filter dialog refreshes the
  // page through it.
  wxWindow* settings = wxGetTopLevelParent(this);
  { GraphicFilterDialog dialog(settings, settings, &PageFont(), index); }
  // Brings the buttons in line with the list after the dialog, whether or not it added a filter.
  UpdateEnables();
}

// Passes 1 or 0 to the list's Enable.
void GraphicFiltersPanel::SaveEnabled(GuiProject*) { filters_.Enable(enable_->GetValue() ? 1 : 0); }

bool GraphicFiltersPanel::Save(GuiProject* project) {
  SaveEnabled(project);
  return true;
}

// Removing everything and then re-adding the snapshot keeps the snapshot's order. Filters added
// since the page was built are dropped, and removed ones come back.
void GraphicFiltersPanel::Restore() {
  for (const GraphicFilterSpec& filter : currentGraphicFilters(filters_))
    filters_.Remove(filter.criterion, filter.text.c_str(), filter.action);
  for (const GraphicFilterSpec& filter : snapshot_) filters_.Add(filter.criterion, filter.text.c_str(), filter.action);
  changed_ = false;
  FillList();
  UpdateEnables();
}

// ---- GraphicFilterDialog ----

int GraphicFilterDialog::RememberedCriterion() { return gRememberedFilterCriterion; }
int GraphicFilterDialog::RememberedAction() { return gRememberedFilterAction; }
// These statics only read and write the positions shared by every filter dialog of this run.
void GraphicFilterDialog::SetRemembered(int criterion, int action) {
  gRememberedFilterCriterion = criterion;
  gRememberedFilterAction = action;
}

GraphicFilterDialog::GraphicFilterDialog(wxWindow* parent, wxWindow* settingsDialog, const wxFont* font,
                                         int index)
    : wxDialog(parent, wxID_ANY, "Graphic Filter", wxPoint(300, 300), wxSize(500, 400),
               wxCAPTION | wxSYSTEM_MENU | wxRESIZE_BORDER | wxCLOSE_BOX),
      settings_(settingsDialog),
      index_(index) {
  // The panel covers the client area; it is resized to the final client size after the layout
  // below.
  auto* panel = new wxPanel(this, wxID_ANY, wxPoint(0, 0), GetClientSize());
  const wxFont dialogFont = configFontOr(font);
  panel->SetFont(dialogFont);
  SetFont(dialogFont);

  wxSize client = GetClientSize();
  // Fields span the client width less 15 pixels, with a minimum of 10.
  const int fieldWidth = std::max(client.x - 15, 10);
  // Each labelled control: its label above it, both counted as its height.
  auto* textLabel = new wxStaticText(panel, wxID_ANY, "Text:", wxPoint(5, 10));
  const int labelHeight = textLabel->GetSize().y;
  text_ = new wxTextCtrl(panel, wxID_ANY, "", wxPoint(5, 10 + labelHeight), wxSize(fieldWidth, -1), 0,
                         wxDefaultValidator, "filtertext");
  // textHeight also places the action row, whose label sits at 2 * textHeight + 30.
  const int textHeight = labelHeight + text_->GetSize().y;

  wxArrayString criteriaNames, actionNames;
  // Choice position p holds the name of code p + 1; Okay adds the 1 back.
  for (int code = 1; code <= kFilterCodeCount; ++code) {
    criteriaNames.Add(filterNameOr(GraphicFilterList::KindName(code)));
    actionNames.Add(filterNameOr(GraphicFilterList::ActionName(code)));
  }
  new wxStaticText(panel, wxID_ANY, "Criteria:", wxPoint(5, textHeight + 20));
  criteria_ = new wxChoice(panel, wxID_ANY, wxPoint(5, textHeight + 20 + labelHeight), wxSize(fieldWidth, -1),
                           criteriaNames, 0, wxDefaultValidator, "criteria");
  const int choiceHeight = labelHeight + criteria_->GetSize().y;
  new wxStaticText(panel, wxID_ANY, "Action:", wxPoint(5, 2 * textHeight + 30));
  action_ = new wxChoice(panel, wxID_ANY, wxPoint(5, 2 * textHeight + 30 + labelHeight), wxSize(fieldWidth, -1),
                         actionNames, 0, wxDefaultValidator, "action");

  // Adding: the choices are preset with the positions of the last confirmed filter.
  if (index < 0) {
    action_->SetSelection(gRememberedFilterAction);
    criteria_->SetSelection(gRememberedFilterCriterion);
  } else {
    // Modifying: the filter is read through the dialog's own DisplayGraphicFilterList. An index
    // past the end leaves the text empty and the choices unselected.
    const std::vector<GraphicFilterSpec> current = currentGraphicFilters(filters_);
    if (index < static_cast<int>(current.size())) {
      const GraphicFilterSpec& filter = current[static_cast<size_t>(index)];
      text_->ChangeValue(wxString::FromUTF8(filter.text));
      // Selection is by name, so a name not among the choices leaves that choice unselected; Okay
      // then uses position 0.
      action_->SetStringSelection(filterNameOr(GraphicFilterList::ActionName(filter.action)));
      criteria_->SetStringSelection(filterNameOr(GraphicFilterList::KindName(filter.criterion)));
    }
  }

  okay_ = new wxButton(panel, wxID_OK, "Okay", wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "okay");
  const wxSize buttonSize = okay_->GetSize();
  // The height fits the text row, both choice rows, the buttons and margins; the width grows by
  // 20.
  SetClientSize(client.x + 20, textHeight + 2 * choiceHeight + 40 + buttonSize.y + 60);
  client = GetClientSize();
  panel->SetSize(client);
  // Okay ends 5 pixels left of the centre and Cancel starts 5 right of it, both 10 above the
  // bottom. With a 520-wide client, Okay's right edge is at 255 and Cancel starts at 265.
  okay_->SetSize(client.x / 2 - buttonSize.x - 5, client.y - buttonSize.y - 10, buttonSize.x, buttonSize.y);
  cancel_ = new wxButton(panel, wxID_CANCEL, "Cancel", wxPoint(client.x / 2 + 5, client.y - buttonSize.y - 10),
                         buttonSize, 0, wxDefaultValidator, "cancel");

  okay_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Okay(); });
  // Cancel closes without touching the filters.
  cancel_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(wxID_CANCEL); });
  // The hook sees keys before the focused control does.
  Bind(wxEVT_CHAR_HOOK, &GraphicFilterDialog::OnCharHook, this);

  SetTitle(index < 0 ? "Add a Graphic Filter" : "Modify a Graphic Filter");
  centerDialogOver(this, parent);
  text_->SetFocus();
  ShowModal();
}

void GraphicFilterDialog::OnCharHook(wxKeyEvent& event) {
  switch (event.GetKeyCode()) {
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
      // Enter confirms from any control and is not passed on.
      Okay();
      break;
    case WXK_TAB:
      // Tab is consumed here and moves the focus itself, backwards with Shift.
      Navigate(event.ShiftDown() ? wxNavigationKeyEvent::IsBackward : wxNavigationKeyEvent::IsForward);
      break;
    default:
      // Every other key goes on to the focused control.
      event.Skip();
  }
}

void GraphicFilterDialog::Okay() {
  const std::string text(text_->GetValue().utf8_str());
  // After the warning the dialog stays open.
  if (text.empty()) {
    guiServices().MessageBox("Need to enter a name filter", "Warning", wxOK | wxICON_WARNING, this);
    return;
  }
  GraphicFiltersPanel* page = nullptr;
  // The page is searched among the settings dialog's windows by its name. Without it the filter is
  // still added, but no row is removed and nothing is refreshed.
  if (settings_) page = dynamic_cast<GraphicFiltersPanel*>(settings_->FindWindow(kGraphicFiltersPageName));
  // A changed filter is removed and added anew: it moves to the end.
  if (index_ >= 0 && page) page->RemoveSelected();
  // No selection counts as position 0, the first criterion or action.
  const int criterion = std::max(criteria_->GetSelection(), 0);
  const int action = std::max(action_->GetSelection(), 0);
  // Positions become codes here, so position 0 is stored as code 1.
  filters_.Add(criterion + 1, text.c_str(), action + 1);
  // Stored as positions, the form used to preset the next added filter.
  SetRemembered(criterion, action);
  if (page) {
    page->FillList();
    page->UpdateEnables();
  }
  // EndModal applies only inside the modal loop.
  if (IsModal()) EndModal(wxID_OK);
}
