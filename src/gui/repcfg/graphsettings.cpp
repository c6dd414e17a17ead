/*
 * Implements the Graphical Settings dialog and its View Options page; the Filters page comes from
 * graphfilters. The dialog builds both pages on a tab strip and shows itself modally from its
 * constructor. Okay runs each page's store; Cancel and the close box run each page's undo; every
 * close then records the selected tab and the window placement. The View Options page keeps the
 * current view's option names and defaults, in view order, in names_ and defaults_, shows the
 * names sorted, and maps a selected row back to the view order by name. A picked value changes
 * only defaults_ until a view switch or Save hands it to the view configuration.
 */
#include "gui/repcfg/graphsettings.h"

#include <algorithm>
#include <cctype>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/panel.h>
#include <wx/stattext.h>

#include "graph/views/view.h"
#include "graph/views/viewconfig.h"
#include "gui/config/tabstrip.h"
#include "gui/desktop.h"
#include "gui/inifile.h"
#include "gui/project/graphoptions.h"
#include "gui/repcfg/graphfilters.h"
#include "gui/winmgr.h"

namespace {

// Option file keys: GRAPHICS/resetonchange holds the reset check box, and GRAPHICS_SETTINGS/tab
// holds the last selected tab.
const char kGraphicsSection[] = "GRAPHICS";
const char kResetKey[] = "resetonchange";
const char kSettingsSection[] = "GRAPHICS_SETTINGS";
const char kSettingsTitle[] = "Graphical Settings";
// Tab ids given to the tab strip; initialTab and the stored tab use the same ids.
const int kViewOptionsTab = 1;
const int kFiltersTab = 2;

int graphSettingsTextHeight(wxWindow* window, const char* text) {
  int width = 0, height = 0;
  textExtentOf(window, text, &width, &height);
  return height;
}

// Alphabetical regardless of case; names equal but for case in byte order.
bool graphSettingsNameBefore(const std::string& a, const std::string& b) {
  const auto lower = [](unsigned char c) { return std::tolower(c); };
  const bool less = std::lexicographical_compare(
      a.begin(), a.end(), b.begin(), b.end(),
      [&lower](char x, char y) { return lower(static_cast<unsigned char>(x)) < lower(static_cast<unsigned char>(y)); });
  const bool greater = std::lexicographical_compare(
      b.begin(), b.end(), a.begin(), a.end(),
      [&lower](char x, char y) { return lower(static_cast<unsigned char>(x)) < lower(static_cast<unsigned char>(y)); });
  // A case-insensitive comparison decides first. For example, "apple" comes before "Banana"
  // because a < b ignoring case. "Zoom" and "zoom" are equal ignoring case, so byte order puts
  // "Zoom" first.
  return less || (!greater && a < b);
}

}  // namespace

// ---- GraphViewOptionsPanel ----

GraphViewOptionsPanel::GraphViewOptionsPanel(wxWindow* parent, const wxRect& view,
                                             const wxFont* font, IniFile* optionFile)
    : ConfigPage(parent, view, nullptr, font, optionFile, "viewoptions") {
  heading_ = new wxStaticText(this, wxID_ANY, "Default Graphical View options", wxPoint(5, 5));
  // hm, the heading's height, is the unit of the vertical layout.
  const int hm = heading_->GetSize().y;
  if (optionFile) {
    // Preset to 1 before the option file is read.
    int reset = 1;
    optionFile->GetInt(kGraphicsSection, kResetKey, reset);
    reset_ = new wxCheckBox(this, wxID_ANY, "Option changes using menus become new defaults for view",
                            wxPoint(10, hm + 10), wxDefaultSize, 0, wxDefaultValidator, "resetonchange");
    reset_->SetValue(reset != 0);
  }

  const char* const* titles = nullptr;
  const int* flags = nullptr;
  int count = 0;
  // Views are numbered from 1: choice position i is view i + 1, and ownDefinition_[i] holds its
  // flag. A null titles array yields no views.
  viewListGetNameStrs(&titles, &flags, &count);
  wxArrayString viewNames;
  for (int i = 0; i < count && titles; ++i) {
    viewNames.Add(wxString::FromUTF8(titles[i] ? titles[i] : ""));
    ownDefinition_.push_back(flags ? flags[i] : 0);
  }

  // The label stands one heading height above the choice, which sits at 2 * hm + 30.
  viewLabel_ = new wxStaticText(this, wxID_ANY, "Graphical View:", wxPoint(10, 2 * hm + 30 - hm));
  viewChoice_ = new wxChoice(this, wxID_ANY, wxPoint(10, 2 * hm + 30), wxDefaultSize, viewNames, 0,
                             wxDefaultValidator, "view");
  if (!viewNames.IsEmpty()) viewChoice_->SetSelection(0);
  // Top of both lists. Example: with hm 16 and a 24-high choice, 32 + 24 + 45 = 101, and the
  // labels stand at 85.
  listTop_ = 2 * hm + viewChoice_->GetSize().y + 45;

  optionLabel_ = new wxStaticText(this, wxID_ANY, "Option Name", wxPoint(5, listTop_ - hm));
  options_ = new wxListBox(this, wxID_ANY, wxPoint(5, listTop_), wxDefaultSize, 0, nullptr, wxLB_SINGLE,
                           wxDefaultValidator, "options");
  choicesLabel_ = new wxStaticText(this, wxID_ANY, "Choices with default selected", wxDefaultPosition);
  choices_ = new wxListBox(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr, wxLB_SINGLE,
                           wxDefaultValidator, "choices");

  viewChoice_->Bind(wxEVT_CHOICE, [this](wxCommandEvent& event) { SelectView(event.GetInt()); });
  options_->Bind(wxEVT_LISTBOX, [this](wxCommandEvent& event) { SelectOption(event.GetInt()); });
  choices_->Bind(wxEVT_LISTBOX, [this](wxCommandEvent& event) { SelectChoice(event.GetInt()); });
  Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
    Relayout();
    event.Skip();
  });

  Relayout();
  // Starts on view 1, the choice's preset first entry.
  LoadView(1);
  // The page starts unchanged; only SelectChoice sets the flag.
  changed_ = false;
}

void GraphViewOptionsPanel::Relayout() {
  const wxSize size = GetSize();
  // Two lists side by side, each half the width less 25, filling the height below listTop_ less
  // 20. On a 440-wide page each list is 195 wide, with the options at x 5 and the choices at x
  // 225.
  const int width = std::max(1, size.x / 2 - 25);
  const int height = std::max(1, size.y - listTop_ - 20);
  const int labelHeight = optionLabel_->GetSize().y;
  optionLabel_->Move(5, listTop_ - labelHeight);
  options_->SetSize(5, listTop_, width, height);
  choicesLabel_->Move(size.x / 2 + 5, listTop_ - labelHeight);
  choices_->SetSize(size.x / 2 + 5, listTop_, width, height);
}

void GraphViewOptionsPanel::LoadView(int view) {
  names_.clear();
  defaults_.clear();
  options_->Clear();
  choices_->Clear();
  // currentView_ is set even when the view then shows nothing, so a later CommitView targets this
  // view but has nothing to hand over.
  currentView_ = view;
  // A view out of range or with a zero flag gets empty working lists and an empty option list.
  if (view < 1 || view > static_cast<int>(ownDefinition_.size()) || !ownDefinition_[view - 1]) return;
  const char* const* names = nullptr;
  const char* const* values = nullptr;
  int count = 0;
  configFileOptionNames(view, &names, &values, &count);
  for (int i = 0; i < count; ++i) {
    // Null names or values become empty strings, so names_ and defaults_ always keep the same
    // length.
    names_.emplace_back(names && names[i] ? names[i] : "");
    defaults_.emplace_back(values && values[i] ? values[i] : "");
  }
  std::vector<std::string> sorted = names_;
  // Only the shown list is sorted; stable_sort keeps equal names in view order.
  std::stable_sort(sorted.begin(), sorted.end(), graphSettingsNameBefore);
  for (const std::string& name : sorted) options_->Append(wxString::FromUTF8(name));
}

void GraphViewOptionsPanel::CommitView() {
  // An empty view has nothing to hand over.
  if (defaults_.empty()) return;
  std::vector<const char*> names;
  std::vector<const char*> values;
  // The pointers point into names_ and defaults_, which do not change during the call.
  for (size_t i = 0; i < defaults_.size(); ++i) {
    names.push_back(names_[i].c_str());
    values.push_back(defaults_[i].c_str());
  }
  configSetOptionDefault(currentView_, names.data(), values.data(), static_cast<int>(defaults_.size()));
}

int GraphViewOptionsPanel::SelectedOptionPosition() const {
  const int row = options_->GetSelection();
  if (row == wxNOT_FOUND) return 0;
  const std::string selected(options_->GetString(row).utf8_str());
  // Searching from the end maps duplicate names to the last one. No selection gives 0, so edits
  // then fall on the first option.
  for (int i = static_cast<int>(names_.size()) - 1; i >= 0; --i)
    if (names_[i] == selected) return i;
  return 0;
}

void GraphViewOptionsPanel::SelectView(int position) {
  // Keeps the choice in step when this is called without a user event.
  if (viewChoice_->GetSelection() != position) viewChoice_->SetSelection(position);
  // The old view's edits go to the view configuration before LoadView replaces the working lists.
  CommitView();
  LoadView(position + 1);
}

void GraphViewOptionsPanel::SelectOption(int row) {
  if (options_->GetSelection() != row) options_->SetSelection(row);
  // Choices are rebuilt for each option; a cleared selection leaves them empty.
  choices_->Clear();
  if (row == wxNOT_FOUND) return;
  const std::string option(options_->GetString(row).utf8_str());
  const char* const* values = nullptr;
  const char* current = nullptr;
  int count = 0;
  // The view number comes from the choice's selection, as position + 1.
  configFileOptionNameValues(viewChoice_->GetSelection() + 1, option.c_str(), &values, &count, &current);
  for (int i = 0; i < count && values; ++i) choices_->Append(wxString::FromUTF8(values[i] ? values[i] : ""));
  const size_t position = static_cast<size_t>(SelectedOptionPosition());
  // The working default is preselected, so a value picked earlier shows before it is committed.
  // FindString matches case exactly.
  if (position < defaults_.size()) {
    const int found = choices_->FindString(wxString::FromUTF8(defaults_[position]), true);
    if (found != wxNOT_FOUND) choices_->SetSelection(found);
  }
}

void GraphViewOptionsPanel::SelectChoice(int row) {
  if (choices_->GetSelection() != row) choices_->SetSelection(row);
  if (row == wxNOT_FOUND) return;
  const std::string value(choices_->GetString(row).utf8_str());
  const size_t position = static_cast<size_t>(SelectedOptionPosition());
  if (position < defaults_.size()) {
    // Only the working list changes here; CommitView or Save hands it on.
    defaults_[position] = value;
    changed_ = true;
  }
}

bool GraphViewOptionsPanel::Save(GuiProject* project) {
  // The reset switch is stored whether or not an option changed.
  if (reset_ && OptionFile()) OptionFile()->SetInt(kGraphicsSection, kResetKey, reset_->GetValue() ? 1 : 0);
  // Without a picked value, nothing else is stored.
  if (!changed_) return true;
  // Commits the view now shown; edits to other views were committed when the user left them.
  CommitView();
  if (OptionFile()) storeGraphOptionDefaults(*OptionFile(), project);
  return true;
}

void GraphViewOptionsPanel::Revert() {
  // A view switch may already have handed edits to the views, so after any pick the option file's
  // defaults are re-applied. changed_ stays set.
  if (changed_) applyGraphOptionDefaults(OptionFile());
}

// ---- GraphicalSettingsDialog ----

GraphicalSettingsDialog::GraphicalSettingsDialog(wxWindow* opener, GuiProject* project,
                                                 const wxFont* font, IniFile* optionFile,
                                                 int initialTab)
    : wxDialog(opener, wxID_ANY, kSettingsTitle, wxPoint(300, 300), wxSize(600, 400),
               wxCAPTION | wxSYSTEM_MENU | wxRESIZE_BORDER | wxCLOSE_BOX, "graphicalsettings"),
      project_(project),
      optionFile_(optionFile),
      font_(configFontOr(font)) {
  SetFont(font_);
  base_ = new wxPanel(this, wxID_ANY, wxPoint(0, 0), GetClientSize(), wxTAB_TRAVERSAL, "base");
  base_->SetFont(font_);
  tabs_ = new TabStrip(base_);
  tabs_->SetTabFont(font_);
  tabs_->SetSelectedTabFont(configBoldFont(font_));

  // Tab height is the extent of a sample with ascenders and descenders, plus 8.
  const int tabHeight = graphSettingsTextHeight(base_, "AaBbCcGgYyqQZj") + 8;
  tabs_->SetTabHeight(tabHeight);
  tabs_->SetSelectedTabHeight(tabHeight);
  view_ = wxRect(5, tabHeight + 7, 485, 420);
  // If a tab cannot be added, the dialog returns unshown, without pages or buttons.
  if (!tabs_->AddTab(kViewOptionsTab, "View Options") || !tabs_->AddTab(kFiltersTab, "Filters")) return;

  viewOptions_ = new GraphViewOptionsPanel(base_, view_, &font_, optionFile);
  filters_ = new GraphicFiltersPanel(base_, view_, project, &font_);
  tabs_->AddTabWindow(kViewOptionsTab, viewOptions_);
  tabs_->AddTabWindow(kFiltersTab, filters_);

  cancel_ = new wxButton(base_, wxID_ANY, "&Cancel", wxDefaultPosition, wxDefaultSize, 0,
                         wxDefaultValidator, "cancel");
  okay_ = new wxButton(base_, wxID_ANY, "&Okay", wxDefaultPosition, wxDefaultSize, 0,
                       wxDefaultValidator, "okay");
  const wxSize button = cancel_->GetSize();

  tabs_->SetViewRect(view_);
  tabs_->CalculateTabWidth(2, true);
  // The tab strip may change the view rectangle, and the layout below uses its result.
  view_ = tabs_->ViewRect();
  tabs_->LayoutTabs();
  // Pages are inset 20 from the left and 10 from the top of the view.
  const wxRect page(view_.x + 20, view_.y + 10, view_.width - 40, view_.height - 20);
  viewOptions_->SetSize(page);
  filters_->SetSize(page);
  // Both pages start hidden before a tab is selected.
  viewOptions_->Hide();
  filters_->Hide();

  const int buttonY = view_.y + view_.height + 10;
  // Cancel ends 10 left of the view's right edge, and Okay ends 20 left of Cancel. With width 485
  // and 80-wide buttons, Cancel is at x 395 and Okay at x 295.
  cancel_->SetSize(view_.width - button.x - 10, buttonY, button.x, button.y);
  okay_->SetSize(view_.width - 2 * button.x - 30, buttonY, button.x, button.y);
  SetClientSize(500, view_.height + view_.y + button.y + 25);
  base_->SetSize(GetClientSize());
  // A tab the strip does not accept falls back to View Options.
  if (!tabs_->SetTabSelection(initialTab)) tabs_->SetTabSelection(kViewOptionsTab);

  okay_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Okay(); });
  cancel_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Cancel(); });
  Bind(wxEVT_CLOSE_WINDOW, &GraphicalSettingsDialog::OnClose, this);

  Refresh();
  centerDialogOver(this, opener);
  ShowModal();
}

bool GraphicalSettingsDialog::Save() {
  if (viewOptions_) viewOptions_->Save(project_);
  // Only the filters' enable switch is stored here.
  if (filters_) filters_->SaveEnabled(project_);
  return true;
}

void GraphicalSettingsDialog::Okay() {
  Save();
  Finish(wxID_OK);
}

void GraphicalSettingsDialog::Cancel() {
  if (viewOptions_) viewOptions_->Revert();
  // Filters are restored only after an edit; otherwise the list is left untouched.
  if (filters_ && filters_->Changed()) filters_->Restore();
  Finish(wxID_CANCEL);
}

void GraphicalSettingsDialog::Finish(int result) {
  // Every close stores the selected tab under GRAPHICS_SETTINGS/tab.
  if (optionFile_) optionFile_->SetInt(kSettingsSection, "tab", tabs_->Selection());
  if (WindowManager* manager = WindowManager::Get()) manager->RememberWindow(kSettingsTitle, this);
  // Guarded because Finish may run outside the modal loop.
  if (IsModal()) EndModal(result);
}

// The close box drops the edits as "&Cancel" does: neither picked defaults
// already handed to the views nor filter edits stay behind.
void GraphicalSettingsDialog::OnClose(wxCloseEvent&) { Cancel(); }
