/*
 * Edits the project's macro definitions as name=value entries. The entries are held in
 * definitions_, with a parallel names_ vector of their names, and shown in a self-drawn table
 * sorted by entry. Fill loads both vectors from the project's defines; Add, Remove and table
 * clicks change them and the inherited selection_; Save writes definitions_ back. Rows the project
 * reports as Visual C++ defines are drawn in their own colour and can be neither edited nor
 * removed. For C++ projects a button opens UndefinesDialog, which edits the project's undefines in
 * a list box and stores them, marks the frame changed and writes the settings only on "Okay".
 */
#include "gui/projcfg/macros.h"

#include <algorithm>
#include <numeric>
#include <sys/stat.h>

#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/scrolbar.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>

#include "gui/colors.h"
#include "gui/desktop.h"
#include "gui/project/guiproject.h"
#include "gui/services.h"

namespace {

// Trims only spaces, so "  X=1 " gives "X=1"; all-space text gives an empty string.
std::string macroTrim(const wxString& text) {
  std::string s(text.utf8_str());
  const size_t first = s.find_first_not_of(' ');
  if (first == std::string::npos) return std::string();
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// The name of an entry: its text before the first '=' (all of it without one).
std::string macroName(const std::string& entry) { return entry.substr(0, entry.find('=')); }
// The value of an entry: its text after the first '=' (empty without one).
std::string macroValue(const std::string& entry) {
  const size_t eq = entry.find('=');
  return eq == std::string::npos ? std::string() : entry.substr(eq + 1);
}

bool macroFileExists(const std::string& path) {
  struct stat st {};
  // Only a regular file counts; a directory or a failed stat gives false.
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}


// A label of the dialog sized to its text in the dialog's font.
wxStaticText* undefinesLabel(wxWindow* parent, const char* text) {
  auto* label = new wxStaticText(parent, wxID_ANY, text);
  int width = 0, height = 0;
  // The extent is measured in the parent's current font, so the parent's font must be set before
  // the label is made. Four pixels are added to the width.
  parent->GetTextExtent(text, &width, &height);
  label->SetSize(width + 4, height);
  return label;
}

}  // namespace

MacrosPanel::MacrosPanel(wxWindow* parent, const wxRect& view, GuiProject* project, const wxFont* font)
    : GridPanel(parent, view, project, font, "macropanelscroll", "Macro", "Definition") {
  macroLabel_ = MakeLabel("Macro:");
  macro_ = new wxTextCtrl(this, wxID_ANY, "", wxDefaultPosition, wxDefaultSize, wxTE_PROCESS_ENTER,
                          wxDefaultValidator, "Macrotext");
  definitionLabel_ = MakeLabel("Definition:");
  definition_ = new wxTextCtrl(this, wxID_ANY, "", wxDefaultPosition, wxDefaultSize, wxTE_PROCESS_ENTER,
                               wxDefaultValidator, "Definitiontext");
  add_ = new wxButton(this, wxID_ANY, "Add", wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "Add");
  remove_ = new wxButton(this, wxID_ANY, "Remove", wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
                         "Remove");
  // Only C++ projects get the undefines button. Otherwise undefines_ stays null, and Relayout and
  // OnButton check for that.
  if (project && project->IsCpp())
    undefines_ = new wxButton(this, wxID_ANY, "Configure Undefines", wxDefaultPosition, wxDefaultSize, 0,
                              wxDefaultValidator, "Configure Undefines");
  Fill();
  Bind(wxEVT_SIZE, &MacrosPanel::OnSize, this);
  Bind(wxEVT_LEFT_DOWN, &MacrosPanel::OnMouse, this);
  // Single and double clicks share OnMouse, which tells them apart by event type.
  Bind(wxEVT_LEFT_DCLICK, &MacrosPanel::OnMouse, this);
  Bind(wxEVT_BUTTON, &MacrosPanel::OnButton, this);
  // Both fields are made with wxTE_PROCESS_ENTER, so Enter in either one acts as the Add button.
  macro_->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { Add(); });
  definition_->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { Add(); });
  Relayout();
}

void MacrosPanel::LinkFrame(wxWindow* frame, std::function<void()> markChanged) {
  // The frame places and parents the undefines dialog, and markChanged is handed to that dialog to
  // run on its "Okay".
  frame_ = frame;
  markChanged_ = std::move(markChanged);
}

void MacrosPanel::Fill() {
  names_.clear();
  definitions_.clear();
  // Without a project both vectors stay empty. names_ is rebuilt from the entries, so row i of
  // each vector describes the same macro.
  if (project_) definitions_ = project_->defines;
  for (const std::string& entry : definitions_) names_.push_back(macroName(entry));
  selection_.reset();
}

void MacrosPanel::Reload(GuiProject* project) {
  // A null project keeps the current one.
  if (project) project_ = project;
  Fill();
  UpdateScrollBar();
  Refresh();
}

bool MacrosPanel::Save(GuiProject*) {
  // Writes to the panel's own project, not to the argument.
  if (project_) project_->defines = definitions_;
  return true;
}

bool MacrosPanel::IsMsvc(int row) const {
  // A row out of range, or a missing project, counts as not Visual C++.
  return project_ && row >= 0 && row < RowCount() && project_->IsMsvcDefine(definitions_[row].c_str());
}

wxColour MacrosPanel::RowColour(int row) const {
  const GridResources* grid = gridResources();
  // Without grid resources, a Visual C++ row keeps the normal colour.
  if (grid && IsMsvc(row)) return grid->msvcTextColour;
  return GridPanel::RowColour(row);
}

wxString MacrosPanel::ShownLeft(int row) const {
  const wxString name = wxString::FromUTF8(names_.at(row));
  // As many characters as the column holds at the font's character width;
  // a longer name keeps one less and ends in "..".
  const int charWidth = std::max(1, GetCharWidth());
  // With a column 82 wide and characters 8 wide, fit is 10. A 12-character name then shows its
  // first 7 characters and "..", 9 characters in all.
  const int fit = (LeftColumn().width - 2) / charWidth;
  if (static_cast<int>(name.length()) <= fit) return name;
  const int keep = fit - 1;
  if (keep < 2) return wxString("..").Left(std::max(keep, 0));
  return name.Left(keep - 2) + "..";
}

wxString MacrosPanel::ShownRight(int row) const {
  // Shows only the value after the first '='; an entry without '=' shows an empty cell.
  return wxString::FromUTF8(macroValue(definitions_.at(row)));
}

void MacrosPanel::EmptyFields() {
  macro_->ChangeValue("");
  definition_->ChangeValue("");
}

void MacrosPanel::Add() {
  const std::string text = macroTrim(macro_->GetValue());
  // A blank macro field adds nothing; the definition field alone is not enough.
  if (text.empty()) return;
  const std::string name = macroName(text);
  auto found = std::find(names_.begin(), names_.end(), name);
  if (found != names_.end()) {
    // The question comes when the name, not the whole entry, is already listed. Answering No
    // leaves the list and both fields as they were.
    const std::string question = "Macros " + text + " already exists, Set to newest value?";
    if (guiServices().MessageBox(question, "Warning", wxYES_NO | wxICON_EXCLAMATION,
                                 wxGetTopLevelParent(this)) != wxYES)
      return;
  }
  changed_ = true;
  // Text that contains '=' is taken as the whole entry, and the definition field is ignored. "X"
  // with definition " 1 " gives "X=1", and a blank definition gives "X=".
  const std::string entry =
      text.find('=') != std::string::npos ? text : text + "=" + macroTrim(definition_->GetValue());
  // The old entry with the same name goes, so each name appears once.
  if (found != names_.end()) {
    const auto at = found - names_.begin();
    names_.erase(found);
    definitions_.erase(definitions_.begin() + at);
  }
  names_.push_back(name);
  definitions_.push_back(entry);
  EmptyFields();
  // Sort by entry, each name staying with its own entry.
  std::vector<size_t> order(definitions_.size());
  std::iota(order.begin(), order.end(), size_t{0});
  // Sorting an index order and then rebuilding both vectors keeps names_ parallel to definitions_.
  // For example, "B=1", "A=2" and a new "C=3" end up in the order A, B, C.
  std::stable_sort(order.begin(), order.end(),
                   [this](size_t a, size_t b) { return definitions_[a] < definitions_[b]; });
  std::vector<std::string> names, definitions;
  for (size_t i : order) {
    names.push_back(names_[i]);
    definitions.push_back(definitions_[i]);
  }
  names_.swap(names);
  definitions_.swap(definitions);
  // Rows may have moved, so no selection is kept.
  selection_.reset();
  UpdateScrollBar();
  Refresh();
}

void MacrosPanel::Remove() {
  changed_ = true;
  // A Visual C++ row or a missing selection removes nothing, though changed_ is still set.
  if (selection_ && *selection_ < RowCount() && !IsMsvc(*selection_)) {
    const int removed = *selection_;
    names_.erase(names_.begin() + removed);
    definitions_.erase(definitions_.begin() + removed);
    EmptyFields();
    selection_.reset();
    if (RowCount() > 0) {
      // The new selection is the nearest row that is not Visual C++. The search runs upwards from
      // the row above the removed one, then downwards. Removing row 2 of X, M, Y, where M is
      // Visual C++, selects X at row 0. The fields stay empty.
      const int candidate = removed > 0 ? removed - 1 : 0;
      for (int row = candidate; row >= 0 && !selection_; --row)
        if (!IsMsvc(row)) selection_ = row;
      for (int row = candidate + 1; row < RowCount() && !selection_; ++row)
        if (!IsMsvc(row)) selection_ = row;
    }
  }
  UpdateScrollBar();
  Refresh();
}

void MacrosPanel::ClickAt(const wxPoint& point, bool doubleClick) {
  const std::optional<int> row = RowAt(point);
  if (!row) return;
  // A press below the last row clears the selection and the fields.
  if (*row >= RowCount()) {
    selection_.reset();
    EmptyFields();
    Refresh();
    return;
  }
  selection_ = *row;
  // A Visual C++ macro is not edited here: its texts stay out of the fields.
  if (IsMsvc(*row)) {
    Refresh();
    return;
  }
  const std::string& entry = definitions_[*row];
  macro_->ChangeValue(wxString::FromUTF8(names_[*row]));
  definition_->ChangeValue(wxString::FromUTF8(macroValue(entry)));
  // A double click treats the name as a path through ResolveAtPath. If there is a path, the file
  // opens when it is a regular file and a warning names it otherwise; with no path, nothing
  // happens.
  if (doubleClick && project_) {
    if (std::optional<std::string> path = project_->ResolveAtPath(names_[*row].c_str())) {
      if (macroFileExists(*path))
        openWithProgram(nullptr, path->c_str());
      else
        guiServices().MessageBox("Macro List File " + *path + ", was not found.\n", "Warning",
                                 wxOK | wxICON_EXCLAMATION, wxGetTopLevelParent(this));
    }
  }
  Refresh();
}

void MacrosPanel::ConfigureUndefines() {
  if (!project_) return;
  // The dialog opens 100 pixels right of and below the frame, or at (300, 300) when there is no
  // frame.
  const wxPoint at = frame_ ? frame_->GetPosition() + wxPoint(100, 100) : wxPoint(300, 300);
  UndefinesDialog dialog(frame_ ? frame_ : wxGetTopLevelParent(this), at, project_, PageFont(),
                         markChanged_);
  // The dialog stores its own list on "Okay", so the result of ShowModal is not needed here.
  dialog.ShowModal();
}

void MacrosPanel::Relayout() {
  const wxSize size = GetClientSize();
  const int w = size.x, h = size.y;
  const int fieldHeight = macro_->GetBestSize().y;
  const wxSize removeSize = remove_->GetBestSize();
  // The table gets what remains after two fields, the button row and 20 pixels of spacing.
  PlaceTable(w, h - 2 * TableTop() - 2 * fieldHeight - removeSize.y - 20);
  int y = TableTop() + LeftColumn().height + 10;
  // Each labelled field is w - 20 wide, label included.
  const int labelWidth = std::max(macroLabel_->GetSize().x, definitionLabel_->GetSize().x) + 5;
  // With w 450 and a label width of 100, each field is 330 wide.
  const int fieldWidth = std::max(w - 20 - labelWidth, 10);
  for (auto [label, field] : {std::pair{macroLabel_, macro_}, std::pair{definitionLabel_, definition_}}) {
    label->Move(10, y + (fieldHeight - label->GetSize().y) / 2);
    field->SetSize(10 + labelWidth, y, fieldWidth, fieldHeight);
    y += fieldHeight + 5;
  }
  y += 5;
  remove_->SetSize(w - 10 - removeSize.x, y, removeSize.x, removeSize.y);
  const wxSize addSize = add_->GetBestSize();
  // Remove is right-aligned and Add sits 10 pixels to its left; the undefines button starts the
  // same row at the left.
  add_->SetSize(w - 10 - removeSize.x - 10 - addSize.x, y, addSize.x, addSize.y);
  if (undefines_) undefines_->Move(10, y);
  Refresh();
}

void MacrosPanel::OnSize(wxSizeEvent& event) {
  Relayout();
  event.Skip();
}

void MacrosPanel::OnMouse(wxMouseEvent& event) {
  ClickAt(event.GetPosition(), event.GetEventType() == wxEVT_LEFT_DCLICK);
  event.Skip();
}

void MacrosPanel::OnButton(wxCommandEvent& event) {
  if (event.GetEventObject() == add_)
    Add();
  else if (event.GetEventObject() == remove_)
    Remove();
  else if (undefines_ && event.GetEventObject() == undefines_)
    ConfigureUndefines();
  else
    event.Skip();
}

// ---- the undefines dialog ----

UndefinesDialog::UndefinesDialog(wxWindow* parent, const wxPoint& position, GuiProject* project,
                                 const wxFont& font, std::function<void()> markChanged)
    : wxDialog(parent, wxID_ANY, "Macros Advanced: Set Undefines", position, wxSize(400, 300),
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER, "undefines"),
      project_(project),
      markChanged_(std::move(markChanged)) {
  SetFont(font);
  auto* title = undefinesLabel(this, "Undefine Macro List");
  list_ = new wxListBox(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr, wxLB_SINGLE,
                        wxDefaultValidator, "undefinelist");
  auto* label = undefinesLabel(this, "Macro:");
  macro_ = new wxTextCtrl(this, wxID_ANY, "", wxDefaultPosition, wxDefaultSize, wxTE_PROCESS_ENTER,
                          wxDefaultValidator, "Macrotext");
  add_ = new wxButton(this, wxID_ANY, "Add", wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "Add");
  remove_ = new wxButton(this, wxID_ANY, "Remove", wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
                         "Remove");
  cancel_ = new wxButton(this, wxID_ANY, "Cancel", wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
                         "Cancel");
  okay_ = new wxButton(this, wxID_ANY, "Okay", wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "Okay");

  // Positions come from the client size at construction. listHeight is two thirds of the client
  // height less a button height, for example 270 * 2 / 3 - 30 = 150.
  const wxSize client = GetClientSize();
  const wxSize removeSize = remove_->GetBestSize();
  const wxSize addSize = add_->GetBestSize();
  remove_->SetSize(client.x - removeSize.x - 10, 10, removeSize.x, removeSize.y);
  const int listWidth = std::max(client.x - removeSize.x - 25, 20);
  title->Move(10, 10);
  const int listTop = 10 + title->GetSize().y + 2;
  const int listHeight = std::max(client.y * 2 / 3 - addSize.y, 20);
  list_->SetSize(10, listTop, listWidth, listHeight);
  const int fieldY = listTop + listHeight + 5;
  const int fieldHeight = macro_->GetBestSize().y;
  const int labelWidth = label->GetSize().x + 5;
  label->Move(10, fieldY + (fieldHeight - label->GetSize().y) / 2);
  macro_->SetSize(10 + labelWidth, fieldY, std::max(listWidth - labelWidth, 10), fieldHeight);
  add_->SetSize(10 + listWidth + 5, fieldY, addSize.x, addSize.y);
  const wxSize cancelSize = cancel_->GetBestSize();
  const wxSize okaySize = okay_->GetBestSize();
  cancel_->SetSize(client.x - cancelSize.x - 10, client.y - cancelSize.y - 10, cancelSize.x, cancelSize.y);
  okay_->SetSize(client.x - cancelSize.x - 20 - okaySize.x, client.y - okaySize.y - 10, okaySize.x,
                 okaySize.y);

  // project_ is used without a null check; MacrosPanel opens the dialog only when it has a
  // project.
  for (const std::string& name : project_->undefines) list_->Append(wxString::FromUTF8(name));
  // No entry starts selected, so Remove starts disabled.
  list_->SetSelection(wxNOT_FOUND);
  macro_->SetFocus();
  // The toolkit centres a modal dialog over its parent when it shows it;
  // this one keeps the place it was given.
  Bind(wxEVT_SHOW, [this, position](wxShowEvent& event) {
    if (event.IsShown()) {
      // Moves once now, and again through CallAfter after the events already queued.
      Move(position);
      CallAfter([this, position] { Move(position); });
    }
    event.Skip();
  });
  Bind(wxEVT_BUTTON, &UndefinesDialog::OnButton, this);
  list_->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { UpdateButtons(); });
  macro_->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { UpdateButtons(); });
  macro_->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { Add(); });
  UpdateButtons();
}

void UndefinesDialog::UpdateButtons() {
  remove_->Enable(list_->GetSelection() != wxNOT_FOUND);
  // Remove needs a selected entry, and Add needs a non-blank field.
  add_->Enable(!macroTrim(macro_->GetValue()).empty());
}

void UndefinesDialog::Add() {
  const wxString text = wxString::FromUTF8(macroTrim(macro_->GetValue()));
  // The list box's search ignores letter case.
  if (!text.empty() && list_->FindString(text, false) == wxNOT_FOUND) list_->Append(text);
  // The field is emptied even when the name was already listed.
  macro_->ChangeValue("");
  UpdateButtons();
}

void UndefinesDialog::RemoveSelected() {
  const int selected = list_->GetSelection();
  if (selected != wxNOT_FOUND) list_->Delete(static_cast<unsigned>(selected));
  UpdateButtons();
}

void UndefinesDialog::Okay() {
  std::vector<std::string> names;
  // The names are taken in list order. Nothing reaches the project before this point, so Cancel
  // and the close box store nothing.
  for (unsigned i = 0; i < list_->GetCount(); ++i) names.emplace_back(list_->GetString(i).utf8_str());
  project_->undefines = names;
  // After storing, the frame is marked changed, a full reparse is requested and the settings are
  // written, in that order.
  if (markChanged_) markChanged_();
  project_->SetReparseAll(1);
  project_->WriteSettings();
  EndModal(wxID_OK);
}

void UndefinesDialog::OnButton(wxCommandEvent& event) {
  wxObject* source = event.GetEventObject();
  if (source == add_)
    Add();
  else if (source == remove_)
    RemoveSelected();
  else if (source == okay_)
    Okay();
  else if (source == cancel_)
    EndModal(wxID_CANCEL);
  else
    event.Skip();
}
