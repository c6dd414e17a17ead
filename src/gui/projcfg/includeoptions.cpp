/*
 * Edits the include settings: a list editor that keeps items in a vector and mirrors them into a
 * list box, modal dialogs for ignored, automatic and replacement includes, and the Include tab
 * itself. IncludeListEditor is the shared core. Once Attach has bound it to a list, an entry field
 * and buttons, its Add, Remove, Move and Select keep the vector, the list box and the button
 * states in step. Every dialog runs through runIncludeListDialog, which stores its content only on
 * Okay and marks the project for a full reparse. IncludeOptionsPanel edits the include directories
 * and the project flags behind its check boxes, opens the dialogs, and writes everything back in
 * Save.
 */
#include "gui/projcfg/includeoptions.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/filedlg.h>
#include <wx/listbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>

#include "gui/desktop.h"
#include "gui/paths.h"
#include "gui/projcfg/controls.h"
#include "gui/project/guiproject.h"
#include "gui/services.h"

namespace {

// Drops only leading spaces; an all-blank text becomes empty, which Add then refuses.
std::string skipBlanks(const std::string& text) {
  const size_t start = text.find_first_not_of(' ');
  return start == std::string::npos ? std::string() : text.substr(start);
}

// What follows the last "/" or "\\" or a drive's ":".
std::string fileNamePart(const std::string& text) {
  // Example: "C:\inc\a.h" gives "a.h" and "C:a.h" gives "a.h"; a text with none of these
  // separators is returned whole.
  const size_t cut = text.find_last_of("/\\:");
  return cut == std::string::npos ? text : text.substr(cut + 1);
}

std::string valueOf(const wxTextCtrl* field) { return std::string(field->GetValue().utf8_str()); }

wxSize textSize(wxWindow* window, const char* text) {
  int w = 0, h = 0;
  textExtentOf(window, text, &w, &h);
  return wxSize(w, h);
}

// A button of the size its label needs.
wxButton* fitButton(wxWindow* parent, const char* label, const char* name = wxButtonNameStr) {
  return new wxButton(parent, wxID_ANY, label, wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT,
                      wxDefaultValidator, name);
}

}  // namespace

// ---- IncludeListEditor ----

IncludeListEditor::IncludeListEditor(std::vector<std::string> items, Options options)
    : items_(std::move(items)), options_(options) {
  // A file-name list is sorted from the start; any other list keeps the order it was given.
  if (options_.fileNames) std::sort(items_.begin(), items_.end());
}

void IncludeListEditor::Attach(wxListBox* list, wxTextCtrl* field, wxButton* remove, wxButton* up,
                               wxButton* down) {
  // Only pointers are stored. Remove, up and down may be null and are then skipped everywhere. All
  // three start disabled because nothing is selected yet.
  list_ = list;
  field_ = field;
  remove_ = remove;
  up_ = up;
  down_ = down;
  Refill();
  for (wxButton* button : {remove_, up_, down_})
    if (button) button->Disable();
}

// Rebuilds the whole list box from items_, so the list's selection is lost; callers select again
// afterwards.
void IncludeListEditor::Refill() {
  list_->Clear();
  for (const std::string& item : items_) list_->Append(wxString::FromUTF8(item));
}

// Replaces the items, sorts a file-name list again, and leaves nothing selected with the buttons
// disabled.
void IncludeListEditor::Reset(std::vector<std::string> items) {
  items_ = std::move(items);
  if (options_.fileNames) std::sort(items_.begin(), items_.end());
  Refill();
  Select(-1);
}

void IncludeListEditor::Select(int row) {
  const int n = static_cast<int>(items_.size());
  // A row past the end is clamped to the last item, and a negative row clears the list's
  // selection. Example: with 3 items, row 5 becomes row 2, so Up is enabled and Down is not.
  if (row >= n) row = n - 1;
  if (row >= 0) {
    list_->SetSelection(row);
    list_->SetFirstItem(row);
  } else if (n > 0) {
    list_->SetSelection(wxNOT_FOUND);
  }
  // Remove stays disabled for an item that the locked_ callback reports. In the Include tab, that
  // means the directories the project reports as MSVC includes.
  if (remove_) remove_->Enable(row >= 0 && !(locked_ && locked_(items_[row])));
  if (up_) up_->Enable(n > 1 && row > 0);
  if (down_) down_->Enable(n > 1 && row >= 0 && row < n - 1);
}

bool IncludeListEditor::Add() {
  // The duplicate test compares with leading spaces removed, and for a file-name list only the
  // part after the last separator. So "  a.h" and "dir/a.h" both match an existing "a.h". A
  // file-name list stores that stripped name, while other lists store the text as typed.
  const std::string text = valueOf(field_);
  std::string tested = skipBlanks(text);
  if (options_.fileNames) tested = fileNamePart(tested);
  if (tested.empty()) return false;
  auto same = [&tested](const std::string& item) { return skipBlanks(item) == tested; };
  const bool known = std::any_of(items_.begin(), items_.end(), same);
  if (!known) {
    items_.push_back(options_.fileNames ? tested : text);
    if (options_.fileNames) std::sort(items_.begin(), items_.end());
    Refill();
  }
  // A duplicate is not added but is still selected. The result is true only when an item was
  // added, and that is what marks the Include tab changed.
  if (options_.clearFieldOnAdd) field_->ChangeValue("");
  // The search always finds an item here, either the one just added or its existing duplicate.
  Select(static_cast<int>(std::find_if(items_.begin(), items_.end(), same) - items_.begin()));
  return !known;
}

bool IncludeListEditor::Remove() {
  // Works from the list box's selection rather than a remembered row; with nothing selected it
  // returns false.
  const int s = list_->GetSelection();
  if (s == wxNOT_FOUND || s >= static_cast<int>(items_.size())) return false;
  items_.erase(items_.begin() + s);
  list_->Delete(s);
  const int n = static_cast<int>(items_.size());
  // The next item takes the removed item's place and fills the field. Removing the last item
  // selects the new last one, and an empty list leaves the field empty. Example: removing row 2 of
  // 3 selects row 1.
  const int row = std::min(s, n - 1);
  field_->ChangeValue(row >= 0 ? wxString::FromUTF8(items_[row]) : wxString());
  Select(row);
  return true;
}

// by is -1 for Move Up and 1 for Move Down. A move past either end returns false; otherwise Refill
// and Select keep the moved item selected.
bool IncludeListEditor::Move(int by) {
  const int s = list_->GetSelection();
  const int t = s + by;
  if (s == wxNOT_FOUND || t < 0 || t >= static_cast<int>(items_.size())) return false;
  std::swap(items_[s], items_[t]);
  Refill();
  Select(t);
  return true;
}

// The browser starts at the typed text. With an empty field it starts at the selected item, or at
// the first item when none is selected, and with no items at all it starts from an empty text.
std::string IncludeListEditor::BrowseStart() const {
  const std::string text = valueOf(field_);
  if (!text.empty() || items_.empty()) return text;
  const int s = list_->GetSelection();
  return items_[s == wxNOT_FOUND ? 0 : s];
}

// ---- the dialogs ----

bool runIncludeListDialog(wxWindow* frame, const char* title, GuiProject* project,
                          const wxFont* font, int x, int y, const IncludeContentFactory& content,
                          const std::function<void()>& onStored) {
  // Okay stores through the content's save callback, then notifies the caller through onStored,
  // then marks the project for a full reparse. Cancel stores nothing and the result is false.
  const wxFont panelFont = configFontOr(font);
  auto* dialog = new wxDialog(frame, wxID_ANY, title, wxPoint(x, y), wxSize(450, 300),
                              wxCAPTION | wxSYSTEM_MENU | wxRESIZE_BORDER | wxCLOSE_BOX, "includelist");
  auto* panel = new wxPanel(dialog);
  panel->SetFont(panelFont);
  auto* cancel = new wxButton(panel, wxID_ANY, "Cancel", wxDefaultPosition, wxDefaultSize, 0,
                              wxDefaultValidator, "Cancel");
  // Okay is given Cancel's size so that the two buttons match.
  auto* okay = new wxButton(panel, wxID_ANY, "Okay", wxDefaultPosition, cancel->GetSize(), 0,
                            wxDefaultValidator, "Okay");
  IncludeDialogContent inner = content(panel, project, panelFont);
  bool stored = false;
  // The handler captures the locals by reference; they stay valid while ShowModal below runs, and
  // that is when the handler can fire.
  okay->Bind(wxEVT_BUTTON, [&](wxCommandEvent&) {
    if (inner.save) inner.save(project);
    if (onStored) onStored();
    project->SetReparseAll(1);
    stored = true;
    dialog->EndModal(wxID_OK);
  });
  cancel->Bind(wxEVT_BUTTON, [dialog](wxCommandEvent&) { dialog->EndModal(wxID_CANCEL); });
  // The buttons are centred as a pair 10 above the bottom edge. The content fills the client area
  // above them, less 20, and never gets a height below 1.
  auto layout = [=]() {
    const wxSize client = dialog->GetClientSize();
    const wxSize button = cancel->GetSize();
    panel->SetSize(client);
    okay->Move(client.x / 2 - button.x - 5, client.y - button.y - 10);
    cancel->Move(client.x / 2 + 5, client.y - button.y - 10);
    if (inner.window) inner.window->SetSize(0, 0, client.x, std::max(1, client.y - button.y - 20));
  };
  dialog->Bind(wxEVT_SIZE, [layout](wxSizeEvent& event) {
    layout();
    event.Skip();
  });
  layout();
  dialog->ShowModal();
  // The dialog is destroyed right after its modal loop, so the content's controls are gone once
  // this returns; stored tells whether Okay ran.
  dialog->Destroy();
  return stored;
}

namespace {

// The list, the field and its label of an editor in the dialogs.
void makeEditorList(wxWindow* parent, const char* caption, wxStaticText** label, wxListBox** list,
                    wxStaticText** fieldLabel, wxTextCtrl** field) {
  *label = configLabel(parent, caption, wxPoint(5, 5));
  *list = new wxListBox(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr, wxLB_SINGLE);
  *fieldLabel = configLabel(parent, "File:");
  *field = new wxTextCtrl(parent, wxID_ANY, "", wxDefaultPosition, wxDefaultSize, wxTE_PROCESS_ENTER,
                          wxDefaultValidator, "Includetext");
}

// The layout of both editors: the list from (5, 5) to the right column of
// width column, the entry row 15 below it; the column's buttons from the
// top (Remove at its own height, the others one "..." height plus 10 lower
// each).
void layoutEditor(wxWindow* panel, int column, wxStaticText* label, wxListBox* list,
                  wxStaticText* fieldLabel, wxTextCtrl* field, wxButton* browse, wxButton* add,
                  const std::vector<wxButton*>& right) {
  const wxSize size = panel->GetClientSize();
  const int fieldHeight = field->GetBestSize().y;
  const int listTop = 5 + label->GetSize().y + 2;
  const int listWidth = std::max(20, size.x - column - 10);
  // The list takes the height left after its label, the entry row and 20 pixels of gaps, but never
  // less than 20.
  const int listHeight = std::max(20, size.y - listTop - fieldHeight - 15 - 5);
  list->SetSize(5, listTop, listWidth, listHeight);
  const int rowY = listTop + listHeight + 15;
  const int browseWidth = browse->GetBestSize().x;
  fieldLabel->Move(5, rowY + (fieldHeight - fieldLabel->GetSize().y) / 2);
  const int fieldX = 5 + fieldLabel->GetSize().x + 5;
  // The field runs from its label to the browse button, which ends flush with the list's right
  // edge.
  field->SetSize(fieldX, rowY, std::max(20, 5 + listWidth - browseWidth - 5 - fieldX), fieldHeight);
  browse->SetSize(5 + listWidth - browseWidth, rowY, browseWidth, fieldHeight);
  const int columnX = 5 + listWidth + 5;
  add->SetSize(columnX, rowY, column - 5, fieldHeight);
  int y = listTop;
  for (wxButton* button : right) {
    button->SetSize(columnX, y, column - 5, -1);
    y += browse->GetSize().y + 10;
  }
}

}  // namespace

// An unordered list is a sorted list of file names. An ordered list keeps full paths in the user's
// order and gets Move Up and Move Down. Both kinds clear the field after Add.
IncludeFilesPanel::IncludeFilesPanel(wxWindow* parent, const std::vector<std::string>& items,
                                     bool ordered, const wxFont& font, const Texts& texts)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, texts.name),
      ordered_(ordered),
      browseTitle_(texts.browseTitle),
      editor_(items, {!ordered, true}) {
  SetFont(font);
  makeEditorList(this, texts.listLabel, &label_, &list_, &fieldLabel_, &field_);
  browse_ = fitButton(this, "...", "...");
  add_ = new wxButton(this, wxID_ANY, "Add", wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "Add");
  remove_ = new wxButton(this, wxID_ANY, "Remove", wxDefaultPosition, wxDefaultSize, 0,
                         wxDefaultValidator, "Remove");
  if (ordered_) {
    up_ = new wxButton(this, wxID_ANY, "Move Up", wxDefaultPosition, wxDefaultSize, 0,
                       wxDefaultValidator, "Move Up");
    down_ = new wxButton(this, wxID_ANY, "Move Down", wxDefaultPosition, wxDefaultSize, 0,
                         wxDefaultValidator, "Move Down");
    up_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { editor_.Move(-1); });
    down_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { editor_.Move(1); });
  }
  editor_.Attach(list_, field_, remove_, up_, down_);
  // Clicking an item copies it into the field, so Add after editing the text acts on the edited
  // text.
  list_->Bind(wxEVT_LISTBOX, [this](wxCommandEvent& event) {
    field_->ChangeValue(event.GetString());
    editor_.Select(event.GetSelection());
  });
  field_->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { editor_.Add(); });
  add_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { editor_.Add(); });
  remove_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { editor_.Remove(); });
  browse_->Bind(wxEVT_BUTTON, &IncludeFilesPanel::OnBrowse, this);
  Bind(wxEVT_SIZE, &IncludeFilesPanel::OnSize, this);
}

// The button column is as wide as its widest label plus 15, and it sets the list's width in
// layoutEditor.
void IncludeFilesPanel::OnSize(wxSizeEvent& event) {
  if (ordered_) {
    layoutEditor(this, textSize(this, "Move Down").x + 15, label_, list_, fieldLabel_, field_,
                 browse_, add_, {remove_, up_, down_});
  } else {
    layoutEditor(this, textSize(this, "Remove").x + 15, label_, list_, fieldLabel_, field_,
                 browse_, add_, {remove_});
  }
  event.Skip();
}

// An ordered list keeps the chosen path; the other keeps its file name.
void IncludeFilesPanel::OnBrowse(wxCommandEvent&) {
  const std::optional<std::string> chosen = guiServices().ChooseFile(
      wxGetTopLevelParent(this), browseTitle_, editor_.BrowseStart(), "", "*.*", wxFD_OPEN);
  if (chosen) field_->ChangeValue(wxString::FromUTF8(ordered_ ? *chosen : fileNamePart(*chosen)));
}

IgnoredIncludesPanel::IgnoredIncludesPanel(wxWindow* parent, GuiProject* project,
                                           const wxFont& font)
    : IncludeFilesPanel(parent, project->ignoredMissingIncludes, false, font,
                        {"ignoredincludes", "Currently Ignored Include Files",
                         "Ingore Include File"}) {}

// Replaces the project's list with the editor's items; it runs only from the dialog's Okay.
void IgnoredIncludesPanel::Save(GuiProject* project) {
  project->ignoredMissingIncludes = Editor().Items();
}

AutoIncludesPanel::AutoIncludesPanel(wxWindow* parent, GuiProject* project, const wxFont& font)
    : IncludeFilesPanel(parent, project->autoIncludes, true, font,
                        {"autoincludes", "Current Auto Include Files", "Auto Include File"}) {}

void AutoIncludesPanel::Save(GuiProject* project) { project->autoIncludes = Editor().Items(); }

bool IgnoreIncludesDialog(wxWindow* frame, GuiProject* project, const wxFont* font, int x, int y,
                          const std::function<void()>& onStored) {
  IncludeContentFactory content = [](wxWindow* parent, GuiProject* p, const wxFont& f) {
    auto* panel = new IgnoredIncludesPanel(parent, p, f);
    return IncludeDialogContent{panel, [panel](GuiProject* q) { panel->Save(q); }};
  };
  return runIncludeListDialog(frame, "Ignore Includes", project, font, x, y, content, onStored);
}

bool AutoIncludesDialog(wxWindow* frame, GuiProject* project, const wxFont* font, int x, int y,
                        const std::function<void()>& onStored) {
  IncludeContentFactory content = [](wxWindow* parent, GuiProject* p, const wxFont& f) {
    auto* panel = new AutoIncludesPanel(parent, p, f);
    return IncludeDialogContent{panel, [panel](GuiProject* q) { panel->Save(q); }};
  };
  return runIncludeListDialog(frame, "Auto Includes", project, font, x, y, content, onStored);
}

bool IncludeReplaceDialog(wxWindow* frame, GuiProject* project, const wxFont* font, int x, int y,
                          const IncludeContentFactory& content, const std::function<void()>& onStored) {
  return runIncludeListDialog(frame, "Include Replace", project, font, x, y, content, onStored);
}

// ---- IncludeOptionsPanel ----

namespace {

struct IncludeBox {
  const char* label;
  int GuiProject::*field;
};
// Each entry pairs a check box label with the project field that the box reads and writes through
// a pointer to member. The constructor and Save walk this table by index, so a box's index is its
// entry's index.
const IncludeBox kIncludeBoxes[IncludeOptionsPanel::kBoxCount] = {
    {"Prompt for missing includes", &GuiProject::warnMissingInclude},
    {"Include Cache", &GuiProject::cacheInclude},
    {"Add found include files to source list", &GuiProject::addFoundInclude},
    {"Add found system include files to source list", &GuiProject::addFoundSysInclude},
    {"Search for include files among project files", &GuiProject::lazyInclude},
    {"Treat system includes as user includes", &GuiProject::systemAsUserInclude},
};

}  // namespace

IncludeOptionsPanel::IncludeOptionsPanel(wxWindow* parent, const wxRect& view, GuiProject* project,
                                         const wxFont* font)
    : ConfigPage(parent, view, project, font, nullptr, "includeoptions"),
      editor_(project->includes, {false, false}) {
  // The text's size plus the margins; never less than the toolkit's own
  // button needs, or the label is cut.
  const wxSize probe = textSize(this, "Move Down");
  buttonSize_ = wxSize(probe.x + 6, probe.y + 4);
  {
    // A temporary button, destroyed at the end of this block, measures the toolkit's best size for
    // the widest label.
    wxButton measure(this, wxID_ANY, "Move Down");
    buttonSize_.IncTo(measure.GetBestSize());
  }
  auto button = [this](const char* label, wxSize size) {
    return new wxButton(this, wxID_ANY, label, wxDefaultPosition, size, wxBU_EXACTFIT,
                        wxDefaultValidator, label);
  };
  // The configure buttons keep their own best size; the list's buttons share buttonSize_ so that
  // the column lines up.
  replace_ = button("Configure Replacement Text", wxDefaultSize);
  ignored_ = button("Configure Ignored Includes", wxDefaultSize);
  auto_ = button("Configure Auto Includes", wxDefaultSize);
  replace_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OpenDialog(0); });
  ignored_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OpenDialog(1); });
  auto_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OpenDialog(2); });
  for (int i = 0; i < kBoxCount; ++i) {
    boxes_[i] = new wxCheckBox(this, wxID_ANY, kIncludeBoxes[i].label, wxDefaultPosition,
                               wxDefaultSize, 0, wxDefaultValidator, kIncludeBoxes[i].label);
    // Any nonzero project value checks the box.
    boxes_[i]->SetValue(project_->*kIncludeBoxes[i].field != 0);
    boxes_[i]->Bind(wxEVT_CHECKBOX, &IncludeOptionsPanel::OnBox, this);
  }
  // System includes can be added only when found includes are added, so this box starts enabled
  // only with that flag.
  boxes_[kAddFoundSys]->Enable(project_->addFoundInclude != 0);

  listLabel_ = configLabel(this, "Current Include Directories");
  list_ = new wxListBox(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr, wxLB_SINGLE,
                        wxDefaultValidator, "Includes");
  fieldLabel_ = configLabel(this, "Include Directory:");
  field_ = new wxTextCtrl(this, wxID_ANY, "", wxDefaultPosition, wxDefaultSize, wxTE_PROCESS_ENTER,
                          wxDefaultValidator, "Includetext");
  up_ = button("Move Up", buttonSize_);
  down_ = button("Move Down", buttonSize_);
  browse_ = fitButton(this, "...", "...");
  add_ = button("Add", buttonSize_);
  remove_ = button("Remove", buttonSize_);
  editor_.Attach(list_, field_, remove_, up_, down_);
  // Directories that the project reports as MSVC includes can't be removed from this tab.
  editor_.SetLocked([this](const std::string& entry) { return project_->IsMsvcInclude(entry.c_str()) != 0; });

  list_->Bind(wxEVT_LISTBOX, [this](wxCommandEvent& event) {
    field_->ChangeValue(event.GetString());
    editor_.Select(event.GetSelection());
  });
  // Only a real addition, removal or move marks the tab changed; a duplicate Add or a move at
  // either end does not.
  auto add = [this](wxCommandEvent&) {
    if (editor_.Add()) changed_ = true;
  };
  field_->Bind(wxEVT_TEXT_ENTER, add);
  add_->Bind(wxEVT_BUTTON, add);
  remove_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
    if (editor_.Remove()) changed_ = true;
  });
  up_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
    if (editor_.Move(-1)) changed_ = true;
  });
  down_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
    if (editor_.Move(1)) changed_ = true;
  });
  browse_->Bind(wxEVT_BUTTON, &IncludeOptionsPanel::OnBrowse, this);
  Bind(wxEVT_SIZE, &IncludeOptionsPanel::OnSizeEvent, this);
  const wxSize size = GetClientSize();
  // Lays out once now because the panel already has a size, before any size event arrives.
  OnSize(size.x, size.y);
}

void IncludeOptionsPanel::OnBox(wxCommandEvent& event) {
  changed_ = true;
  // Any box marks the tab changed. The found-includes box also enables or disables the
  // system-includes box, which keeps its checked state either way.
  if (event.GetEventObject() == boxes_[kAddFound]) boxes_[kAddFoundSys]->Enable(boxes_[kAddFound]->GetValue());
}

void IncludeOptionsPanel::OnBrowse(wxCommandEvent&) {
  const std::optional<std::string> folder =
      SelectFolderDialog(wxGetTopLevelParent(this), editor_.BrowseStart().c_str());
  if (folder) field_->ChangeValue(wxString::FromUTF8(*folder));
}

// Runs after a dialog's Okay has stored its list. The tab then counts as changed, and the
// onStored_ callback runs when one is set.
void IncludeOptionsPanel::ListStored() {
  changed_ = true;
  if (onStored_) onStored_();
}

// 1 opens the ignored dialog and 2 the auto dialog. Any other value opens the replacement dialog,
// and only when a content factory was set. Each dialog opens 50 pixels right of and below the
// frame's top-left corner.
void IncludeOptionsPanel::OpenDialog(int which) {
  wxWindow* frame = wxGetTopLevelParent(this);
  const wxPoint at = frame->GetPosition() + wxPoint(50, 50);
  auto stored = [this]() { ListStored(); };
  if (which == 1)
    IgnoreIncludesDialog(frame, project_, &font_, at.x, at.y, stored);
  else if (which == 2)
    AutoIncludesDialog(frame, project_, &font_, at.x, at.y, stored);
  else if (replaceContent_)
    IncludeReplaceDialog(frame, project_, &font_, at.x, at.y, replaceContent_, stored);
}

// Copies the list and every box into the project fields, then passes the flags on through the
// project's setters, which read the fields just written. It always returns true.
bool IncludeOptionsPanel::Save(GuiProject* project) {
  project->includes = editor_.Items();
  for (int i = 0; i < kBoxCount; ++i) project->*kIncludeBoxes[i].field = boxes_[i]->GetValue() ? 1 : 0;
  project->SetStoreOptions(project->cacheInclude, project->storeLocalObjectRefs,
                           project->storeParameterRefs);
  project->SetIncludeOptions(project->lazyInclude, project->systemAsUserInclude,
                             project->addFoundInclude, project->addFoundSysInclude);
  project->SetWarnMissingInclude(project->warnMissingInclude);
  return true;
}

// Replaces the list with the project's current includes and clears the selection; the changed flag
// is left as it was.
void IncludeOptionsPanel::Reload(GuiProject* project) { editor_.Reset(project->includes); }

void IncludeOptionsPanel::OnSizeEvent(wxSizeEvent& event) {
  const wxSize size = GetClientSize();
  OnSize(size.x, size.y);
  event.Skip();
}

void IncludeOptionsPanel::OnSize(int w, int h) {
  const wxSize button = add_ ? add_->GetSize() : wxSize(16, 16);
  // The layout never works with less than 17 button heights of height or 2 button widths of width.
  h = std::max(h, 17 * button.y);
  w = std::max(w, 2 * button.x);
  // Never less than the list beside its column, the entry row, the check
  // boxes and the configure buttons need: a short panel is cut at the
  // bottom instead of overlapping its rows.
  const int column = 3 * buttonSize_.y + 20;
  const int fieldHeight = field_->GetBestSize().y;
  {
    int needed = 10 + listLabel_->GetSize().y + 2 + column + 10 + fieldHeight + 10 + 10;
    for (wxCheckBox* box : boxes_) needed += box->GetBestSize().y;
    for (wxButton* b : {replace_, auto_, ignored_}) needed += b->GetBestSize().y + 10;
    h = std::max(h, needed);
  }

  // The configure buttons, bottom-left, stacked upwards; each as wide as
  // the widest of itself and those below it.
  int bottom = h - 10;
  int width = 0;
  for (wxButton* b : {replace_, auto_, ignored_}) {
    const wxSize best = b->GetBestSize();
    width = std::max(width, best.x);
    // Example: best widths 150, 180 and 170, from the bottom up, give the buttons widths 150, 180
    // and 180.
    b->SetSize(10, bottom - best.y, width, best.y);
    bottom -= best.y + 10;
  }
  // The check boxes in one column above them.
  int y = bottom;
  // Filled from the last box upwards, so the column ends right on top of the configure buttons.
  // The system-includes box is indented to x 25 under the box it depends on.
  for (int i = kBoxCount - 1; i >= 0; --i) {
    const int boxHeight = boxes_[i]->GetBestSize().y;
    y -= boxHeight;
    boxes_[i]->SetSize(i == kAddFoundSys ? 25 : 10, y, -1, boxHeight);
  }
  // The list from below its label down to the entry row, which stands 10
  // above the check boxes.
  const int labelHeight = listLabel_->GetSize().y;
  listLabel_->Move(10, 10);
  // The list leaves room on its right for the button column: one button width plus 50.
  const int listWidth = std::max(20, w - button.x - 50);
  const int listTop = 10 + labelHeight + 2;
  const int rowY = y - 10 - fieldHeight;
  // The list never gets shorter than the button column beside it, three button heights plus 20.
  const int listHeight = std::max(column, rowY - 10 - listTop);
  list_->SetSize(10, listTop, listWidth, listHeight);

  const int browseWidth = browse_->GetBestSize().x;
  // The browse button ends at listWidth + 20, exactly where the button column begins.
  const int browseX = 10 + listWidth + 10 - browseWidth;
  fieldLabel_->Move(10, rowY + (fieldHeight - fieldLabel_->GetSize().y) / 2);
  const int fieldX = 10 + fieldLabel_->GetSize().x + 5;
  field_->SetSize(fieldX, rowY, std::max(20, browseX - 5 - fieldX), fieldHeight);
  browse_->SetSize(browseX, rowY, browseWidth, fieldHeight);
  add_->SetSize(listWidth + 20, rowY, buttonSize_.x, fieldHeight);

  // Remove, Move Up and Move Down stack down from the list's top, each 10 pixels below the bottom
  // of the one before.
  remove_->SetSize(listWidth + 20, listTop, buttonSize_.x, buttonSize_.y);
  up_->SetSize(listWidth + 20, remove_->GetRect().GetBottom() + 11, buttonSize_.x, buttonSize_.y);
  down_->SetSize(listWidth + 20, up_->GetRect().GetBottom() + 11, buttonSize_.x, buttonSize_.y);
}
