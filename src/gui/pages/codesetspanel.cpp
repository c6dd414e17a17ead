/*
 * A configuration page for choosing the project's code sets. The left list holds the database's
 * code sets not yet chosen, the right list those stored in the project settings, and "All Source"
 * disables every other control. Add, Remove, Delete and Rename write the choice to the project
 * settings at once through Save and then refresh the lists and buttons; New rebuilds the lists
 * after its editor, and Modify opens the code set editor. CodeSetsFrame shows one panel on a tab,
 * and openCodeSets records the frame that called Register until it unregisters or is destroyed.
 */
#include "gui/pages/codesetspanel.h"

#include <algorithm>
#include <vector>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/listbox.h>
#include <wx/toplevel.h>

#include "gui/config/tabstrip.h"
#include "gui/pages/pagehost.h"
#include "gui/project/guiproject.h"
#include "gui/prompts.h"
#include "gui/services.h"
#include "gui/widgets/codeset.h"
#include "kdb/objects/kdb_collection.h"
#include "lang/proj/lang_c_proj.h"
#include "util/text/str.h"

namespace {

// The open "Configure: Code Sets" frame; cleared when it closes.
CodeSetsFrame* openCodeSets = nullptr;

constexpr int kCodeSetsTab = 1;

std::vector<std::string> listItems(const wxListBox* list) {
  std::vector<std::string> items;
  for (unsigned i = 0; i < list->GetCount(); ++i) items.push_back(list->GetString(i).utf8_string());
  return items;
}

bool listHolds(const wxListBox* list, const std::string& name) {
  return list->FindString(wxString::FromUTF8(name), true) != wxNOT_FOUND;
}

void removeFromList(wxListBox* list, const std::string& name) {
  const int index = list->FindString(wxString::FromUTF8(name), true);
  if (index != wxNOT_FOUND) list->Delete(index);
}

void setListItems(wxListBox* list, const std::vector<std::string>& items) {
  list->Clear();
  for (const std::string& item : items) list->Append(wxString::FromUTF8(item));
}

std::optional<std::string> selectedText(const wxListBox* list) {
  const int index = list->GetSelection();
  if (index == wxNOT_FOUND) return std::nullopt;
  return list->GetString(index).utf8_string();
}

std::vector<std::string> databaseCodeSets() {
  const char* const* names = nullptr;
  const int count = Collection::ListCollections(&names);
  return guiStrings(names, count);
}

bool isBlank(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\t'; });
}

// The main window behind the frame that holds the window.
wxWindow* mainWindowOf(wxWindow* window) {
  // Example: for a control in the code sets frame, frame is that frame; its parent is the main
  // window, whose top-level window is returned. A frame without a parent is returned itself.
  wxWindow* frame = wxGetTopLevelParent(window);
  return frame && frame->GetParent() ? wxGetTopLevelParent(frame->GetParent()) : frame;
}

// The page rectangle (x, y, width, height) as the view rectangle a
// configuration page is made from.
wxRect viewAround(int x, int y, int width, int height) {
  // Example: a page at (5, 40) of 630 x 480 gives the view (-15, 30, 670, 500), which is 20 pixels
  // wider on each side and 10 taller at the top and bottom.
  return wxRect(x - 20, y - 10, width + 40, height + 20);
}

}  // namespace

CodeSetsPanel::CodeSetsPanel(wxWindow* parent, int x, int y, int width, int height, GuiProject* project,
                             const wxFont* font)
    : ConfigPage(parent, viewAround(x, y, width, height), project, font, nullptr, "Select Code Sets") {
  all_ = new wxCheckBox(this, wxID_ANY, "All Source", wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
                        "All Source");
  available_ = new wxListBox(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr,
                             wxLB_SINGLE | wxLB_HSCROLL, wxDefaultValidator, "Available Code Sets");
  selected_ = new wxListBox(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr,
                            wxLB_SINGLE | wxLB_HSCROLL, wxDefaultValidator, "Selected Code Sets");
  auto button = [this](const char* label) {
    return new wxButton(this, wxID_ANY, label, wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, label);
  };
  add_ = button("Add >>>");
  remove_ = button("<<< Remove");
  new_ = button("New...");
  modify_ = button("Modify...");
  rename_ = button("Rename...");
  delete_ = button("Delete");
  // The base was built from the widened view; this puts the panel back on the given rectangle
  // before the controls are placed.
  SetSize(x, y, width, height);
  LayoutControls(width, height);

  all_->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { UpdateButtons(); });
  available_->Bind(wxEVT_LISTBOX, &CodeSetsPanel::OnList, this);
  selected_->Bind(wxEVT_LISTBOX, &CodeSetsPanel::OnList, this);
  add_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
    if (auto name = selectedText(available_); name && !listHolds(selected_, *name)) AddToSelected(*name);
  });
  remove_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
    if (auto name = selectedText(selected_)) RemoveFromSelected(*name);
  });
  new_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
    NewCodeSet(mainWindowOf(this), project_, &font_);
    // The lists are rebuilt from the database, so that a newly made code set shows among the
    // available ones.
    FillLists();
  });
  modify_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
    if (auto name = SelectedName()) OpenCodeSetFrame(mainWindowOf(this), project_, *name, &font_);
  });
  rename_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
    if (auto name = SelectedName()) RenameCodeSet(*name);
  });
  delete_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
    if (auto name = SelectedName()) DeleteCodeSet(*name);
  });
  Bind(wxEVT_SIZE, &CodeSetsPanel::OnSize, this);
}

// Example: width 630, height 480, a 100 x 25 button and a check box 20 high give y0 35 and lists
// 240 wide and 435 high, at x 15 and 375. The buttons stand at x 260 on rows 1, 2 and 4 to 7,
// which leaves a gap between Remove and New.
void CodeSetsPanel::LayoutControls(int width, int height) {
  int cw = 0, c = 0;
  all_->GetBestSize(&cw, &c);
  int bw = 0, bh = 0;
  remove_->GetBestSize(&bw, &bh);
  const int y0 = c + 15;
  const int lw = (width - bw - 50) / 2;
  const int lh = height - y0 - 10;
  // A page too small for the lists keeps its old layout and its old minimumHeight_.
  if (lw < 20 || lh < 40) return;
  all_->Move(15, 5);
  available_->SetSize(15, y0, lw, lh);
  selected_->SetSize(lw + bw + 35, y0, lw, lh);
  const std::pair<wxButton*, int> column[] = {{add_, 1}, {remove_, 2}, {new_, 4}, {modify_, 5}, {rename_, 6}, {delete_, 7}};
  for (const auto& [button, k] : column) button->SetSize(lw + 20, y0 + (bh + 5) * k, bw, bh);
  minimumHeight_ = lh + 30;
}

void CodeSetsPanel::OnSize(wxSizeEvent& event) {
  LayoutControls(event.GetSize().GetWidth(), event.GetSize().GetHeight());
  event.Skip();
}

void CodeSetsPanel::Load() {
  int all = 1;
  // all starts at 1, the value kept when the call leaves it unchanged, so "All Source" is checked
  // unless the project stores 0.
  cProjGetZpCollectionsAll(&all);
  all_->SetValue(all != 0);
  FillLists();
}

// Stores both the check box and the right list's names. Returns 1 when "All Source" is checked or
// at least one code set is chosen.
int CodeSetsPanel::Save() {
  cProjSetZpCollectionsAll(all_->GetValue() ? 1 : 0);
  const std::vector<std::string> names = listItems(selected_);
  const std::vector<const char*> pointers = guiPointers(names);
  cProjSetZpCollectionsSelected(pointers.data(), static_cast<int>(pointers.size()));
  return all_->GetValue() || !names.empty() ? 1 : 0;
}

bool CodeSetsPanel::Save(GuiProject*) {
  if (Save()) return true;
  // Without a code set and without "All Source" a run would publish
  // nothing: say so rather than stay open without a word.
  guiServices().MessageBox("Select at least one code set, or check \"All Source\"",
                           "Configure: Code Sets", wxOK | wxICON_INFORMATION, wxGetTopLevelParent(this));
  return false;
}

void CodeSetsPanel::FillLists() {
  available_->Clear();
  selected_->Clear();
  const char* const* stored = nullptr;
  int count = 0;
  // When the stored choice cannot be read (a nonzero result), the right list stays empty; a stored
  // name that is missing from the database still appears on the right.
  if (cProjGetZpCollectionsSelected(&stored, &count) == 0) setListItems(selected_, guiStrings(stored, count));
  for (const std::string& name : databaseCodeSets())
    if (!listHolds(selected_, name)) available_->Append(wxString::FromUTF8(name));
  UpdateButtons();
}

// OnList keeps a selection in at most one list, so asking the left list first loses nothing.
std::optional<std::string> CodeSetsPanel::SelectedName() const {
  if (auto name = selectedText(available_)) return name;
  return selectedText(selected_);
}

// With "All Source" checked, the lists and all buttons are off. Otherwise Add and Remove need a
// selection on their own side, and Modify, Rename and Delete need one on either side.
void CodeSetsPanel::UpdateButtons() {
  const bool all = all_->GetValue();
  const bool fromAvailable = available_->GetSelection() != wxNOT_FOUND;
  const bool fromSelected = selected_->GetSelection() != wxNOT_FOUND;
  add_->Enable(!all && fromAvailable);
  remove_->Enable(!all && fromSelected);
  new_->Enable(!all);
  modify_->Enable(!all && (fromAvailable || fromSelected));
  rename_->Enable(!all && (fromAvailable || fromSelected));
  delete_->Enable(!all && (fromAvailable || fromSelected));
  available_->Enable(!all);
  selected_->Enable(!all);
  // The page host refreshes its navigation after every change made here.
  if (PageHost* host = pageHostOf(mainWindowOf(this))) host->UpdateNavigation();
}

void CodeSetsPanel::OnList(wxCommandEvent& event) {
  // At most one entry is selected in the two lists together.
  const int index = event.GetSelection();
  auto* list = dynamic_cast<wxListBox*>(event.GetEventObject());
  // Clearing both lists and then reselecting only the clicked entry keeps one selection in all;
  // for example, a click on the right drops the left list's selection.
  available_->SetSelection(wxNOT_FOUND);
  selected_->SetSelection(wxNOT_FOUND);
  if (list && index != wxNOT_FOUND) list->SetSelection(index);
  UpdateButtons();
}

void CodeSetsPanel::AddToSelected(const std::string& name) {
  if (listHolds(selected_, name)) return;
  std::vector<std::string> items = listItems(selected_);
  items.push_back(name);
  // The right list is kept sorted; then the name leaves the left list and the choice is stored.
  std::sort(items.begin(), items.end());
  setListItems(selected_, items);
  removeFromList(available_, name);
  Save();
  UpdateButtons();
}

void CodeSetsPanel::RemoveFromSelected(const std::string& name) {
  // A name that is already on the left is not added a second time.
  if (listHolds(available_, name)) return;
  std::vector<std::string> items = listItems(available_);
  items.push_back(name);
  std::sort(items.begin(), items.end());
  setListItems(available_, items);
  removeFromList(selected_, name);
  Save();
  UpdateButtons();
}

void CodeSetsPanel::DeleteCodeSet(const std::string& name) {
  // The code set leaves the database first; Save then stores a choice without it, and FillLists
  // rebuilds both lists from the database.
  Collection::Delete(name.c_str());
  if (listHolds(selected_, name))
    removeFromList(selected_, name);
  else
    removeFromList(available_, name);
  Save();
  FillLists();
}

void CodeSetsPanel::RenameCodeSet(const std::string& oldName) {
  wxWindow* frame = wxGetTopLevelParent(this);
  std::optional<std::string> answer;
  int cancelled = 0;
  PromptFortext(frame, "Rename a code set", ("New name for code set: " + oldName).c_str(), &answer, &font_,
                &cancelled);
  if (cancelled) {
    UpdateButtons();
    return;
  }
  // Enter answers even a blank field: a code set keeps a name.
  if (!answer || isBlank(*answer)) {
    guiServices().MessageBox("A code set needs a name: the code set keeps its name", "Rename a code set",
                             wxOK | wxICON_INFORMATION, frame);
    UpdateButtons();
    return;
  }
  const std::string newName = *answer;
  // The store knows names in any letter case as one code set: another set
  // so named would be overwritten.
  for (const std::string& existing : databaseCodeSets()) {
    // The set being renamed is skipped, so "Web" may become "WEB" without matching itself.
    if (strCmpNoCase(existing.c_str(), oldName.c_str()) == 0) continue;
    if (strCmpNoCase(existing.c_str(), newName.c_str()) == 0) {
      guiServices().MessageBox("A code set already exists by that name", newName, wxOK | wxICON_INFORMATION,
                               frame);
      return;
    }
  }
  // The new set is made before the old one goes, so that nothing is lost
  // between the two; a name that differs only in letter case is the same
  // set for the store and is simply made anew under its new spelling.
  const char* const* files = nullptr;
  // Example: renaming "Web" to "Site" writes Web's files under Site and then deletes Web. "Web" to
  // "WEB" only rewrites the files, since the store treats both names as one set.
  const int count = Collection::ListFiles(oldName.c_str(), &files, 0);
  const std::vector<std::string> copies = guiStrings(files, count);
  const std::vector<const char*> pointers = guiPointers(copies);
  Collection::SetFiles(newName.c_str(), static_cast<int>(pointers.size()), pointers.data());
  if (strCmpNoCase(oldName.c_str(), newName.c_str()) != 0) Collection::Delete(oldName.c_str());

  // A selected set stays selected under its new name, and AddToSelected stores that choice. An
  // available set is only dropped here, since FillLists lists the new name from the database.
  if (listHolds(selected_, oldName)) {
    removeFromList(selected_, oldName);
    AddToSelected(newName);
    Save();
  } else if (listHolds(available_, oldName)) {
    removeFromList(available_, oldName);
  }
  FillLists();
}

CodeSetsFrame::CodeSetsFrame(wxWindow* parent, GuiProject* project, const wxFont* font)
    : ConfigFrame(parent, "Configure: Code Sets", project, font) {
  if (AddTab(kCodeSetsTab, "Select Code Sets")) {
    // The panel sits 10 pixels below the frame's view top, measures 630 x 480, and loads the
    // project's choice before it is attached.
    panel_ = new CodeSetsPanel(BasePanel(), 5, view_.y + 10, 630, 480, project_, &font_);
    panel_->Load();
    AttachPage(kCodeSetsTab, panel_);
    // The height given is the panel's minimum height plus the Save button's height and 10 pixels.
    Finish(kCodeSetsTab, 460, panel_->MinimumHeight() + SaveButton()->GetSize().GetHeight() + 10, false);
  }
}

CodeSetsFrame::~CodeSetsFrame() {
  // Clears the record only when it still points at this frame, so a frame registered later stays
  // recorded.
  if (openCodeSets == this) openCodeSets = nullptr;
}

CodeSetsFrame* CodeSetsFrame::Open() { return openCodeSets; }

void CodeSetsFrame::Register() { openCodeSets = this; }

void CodeSetsFrame::Unregister() {
  if (openCodeSets == this) openCodeSets = nullptr;
}
