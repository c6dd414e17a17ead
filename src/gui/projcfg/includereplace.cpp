/*
 * Keeps an editing copy of the project's include replacements as two parallel vectors, searches_
 * and replaces_, where table row i shows pair i. Add, Remove and clicks on the table change these
 * copies and the selection_ inherited from GridPanel, then redraw the table through ShownLeft and
 * ShownRight. The project gets the pairs only when Store writes both lists and reloads them.
 * Relayout puts the table on top and the two labelled fields with their buttons under it, and runs
 * again on every size event.
 */
#include "gui/projcfg/includereplace.h"

#include <algorithm>
#include <tuple>

#include <wx/button.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "gui/project/guiproject.h"

namespace {

// Strips only space characters from both ends, so tabs stay. For "  a b " the first non-space is
// at 2 and the last at 4, giving "a b"; empty or all-space text gives an empty string.
std::string replaceTrim(const wxString& text) {
  std::string s(text.utf8_str());
  const size_t first = s.find_first_not_of(' ');
  if (first == std::string::npos) return std::string();
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

}  // namespace

IncludeReplacePanel::IncludeReplacePanel(wxWindow* parent, const wxRect& view, GuiProject* project,
                                         const wxFont* font)
    : GridPanel(parent, view, project, font, "IncludeMacroPanelscroll", "Include String", "Replace With") {
  searchLabel_ = MakeLabel("Include String:");
  search_ = new wxTextCtrl(this, wxID_ANY, "", wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
                           "Macrotext");
  replaceLabel_ = MakeLabel("Replace With:");
  replace_ = new wxTextCtrl(this, wxID_ANY, "", wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
                            "Definitiontext");
  add_ = new wxButton(this, wxID_ANY, "Add", wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "Add");
  remove_ = new wxButton(this, wxID_ANY, "Remove", wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
                         "Remove");
  if (project_) {
    searches_ = project_->includeSearches;
    replaces_ = project_->includeReplaces;
    // The lists are parallel: a pair lacking its other half is not shown.
    const size_t pairs = std::min(searches_.size(), replaces_.size());
    // With 3 searches and 2 replacements, only the first two pairs are kept.
    searches_.resize(pairs);
    replaces_.resize(pairs);
  }
  Bind(wxEVT_SIZE, &IncludeReplacePanel::OnSize, this);
  // Presses on the panel go to ClickAt. Button events from the child buttons reach the panel by
  // propagation and are sorted out in OnButton.
  Bind(wxEVT_LEFT_DOWN, &IncludeReplacePanel::OnMouse, this);
  Bind(wxEVT_BUTTON, &IncludeReplacePanel::OnButton, this);
  Relayout();
}

void IncludeReplacePanel::Store(GuiProject* project) {
  // A null argument falls back to the panel's own project; with neither, nothing is stored.
  GuiProject* target = project ? project : project_;
  if (!target) return;
  target->SetIncludeReplaces(searches_, replaces_);
  target->LoadIncludeReplaces();
}

bool IncludeReplacePanel::Save(GuiProject* project) {
  Store(project);
  return true;
}

void IncludeReplacePanel::EmptyFields() {
  search_->ChangeValue("");
  replace_->ChangeValue("");
}

void IncludeReplacePanel::Add() {
  changed_ = true;
  const std::string search = replaceTrim(search_->GetValue());
  // An empty include string adds nothing. An empty replacement is allowed and is stored as an
  // empty string.
  if (search.empty()) return;
  const std::string replace = replaceTrim(replace_->GetValue());
  // A listed search is taken out together with its replacement, so the new pair goes to the end.
  // If the selection is 2 and the duplicate is at 0, the selection becomes 1 and still marks the
  // same pair; a selected duplicate loses the selection.
  auto found = std::find(searches_.begin(), searches_.end(), search);
  if (found != searches_.end()) {
    const auto at = found - searches_.begin();
    searches_.erase(found);
    replaces_.erase(replaces_.begin() + at);
    // The selection keeps pointing at the same pair where it can.
    if (selection_ && *selection_ == at)
      selection_.reset();
    else if (selection_ && *selection_ > at)
      --*selection_;
  }
  searches_.push_back(search);
  replaces_.push_back(replace);
  EmptyFields();
  UpdateScrollBar();
  Refresh();
}

void IncludeReplacePanel::Remove() {
  changed_ = true;
  // Without a valid selection nothing is erased, but the fields are still emptied.
  if (selection_ && *selection_ < RowCount()) {
    searches_.erase(searches_.begin() + *selection_);
    replaces_.erase(replaces_.begin() + *selection_);
  }
  EmptyFields();
  // After an erase the selection moves up one row: with 3 pairs and row 2 removed it becomes 1.
  // Row 0 stays 0 and now marks the pair that followed.
  if (RowCount() == 0)
    selection_.reset();
  else if (selection_ && *selection_ > 0)
    --*selection_;
  else if (selection_ && *selection_ >= RowCount())
    selection_.reset();
  UpdateScrollBar();
  Refresh();
}

void IncludeReplacePanel::ClickAt(const wxPoint& point) {
  const std::optional<int> row = RowAt(point);
  if (!row) return;
  // A row below the last pair deselects and clears the fields. A pair's row loads both of its
  // texts into the fields.
  if (*row < RowCount()) {
    selection_ = *row;
    search_->ChangeValue(wxString::FromUTF8(searches_[*row]));
    replace_->ChangeValue(wxString::FromUTF8(replaces_[*row]));
  } else {
    selection_.reset();
    EmptyFields();
  }
  Refresh();
}

wxString IncludeReplacePanel::Shorten(const std::string& text, int width) const {
  wxString shown = wxString::FromUTF8(text);
  // Two pixels of the width stay free. Characters come off the end until the text fits: if only
  // "abcdef" of "abcdefgh" fits, "abc..." is shown. If fewer than three characters fit, that many
  // dots are shown.
  const int room = width - 2;
  if (TextWidth(shown) <= room) return shown;
  while (!shown.empty() && TextWidth(shown) > room) shown.RemoveLast();
  // The last three characters that fit become "...".
  if (shown.length() < 3) return wxString("...").Left(shown.length());
  return shown.Left(shown.length() - 3) + "...";
}

wxString IncludeReplacePanel::ShownLeft(int row) const { return Shorten(searches_.at(row), LeftColumn().width); }
wxString IncludeReplacePanel::ShownRight(int row) const {
  return Shorten(replaces_.at(row), RightColumn().width);
}

void IncludeReplacePanel::Relayout() {
  const wxSize size = GetClientSize();
  const int w = size.x, h = size.y;
  const int fieldHeight = search_->GetBestSize().y;
  const wxSize button = remove_->GetBestSize();
  PlaceTable(w, h - 2 * TableTop() - 2 * fieldHeight - 10);
  int y = TableTop() + LeftColumn().height + 10;
  // Labelled fields from x 10, w less the width of "Remove" less 30 wide.
  const int labelWidth = std::max(searchLabel_->GetSize().x, replaceLabel_->GetSize().x) + 5;
  // With w 450, a Remove width of 80 and a label width of 100, the fields are 240 wide. The
  // minimum of 10 keeps the width positive on a narrow panel.
  const int fieldWidth = std::max(w - button.x - 30 - labelWidth, 10);
  for (auto [label, field, knob] :
       {std::tuple{searchLabel_, search_, add_}, std::tuple{replaceLabel_, replace_, remove_}}) {
    label->Move(10, y + (fieldHeight - label->GetSize().y) / 2);
    field->SetSize(10 + labelWidth, y, fieldWidth, fieldHeight);
    // Add sits beside the search field and Remove beside the replacement field, both right-aligned
    // and both as wide as Remove's best size.
    knob->SetSize(w - 10 - button.x, y, button.x, button.y);
    y += fieldHeight + 5;
  }
  Refresh();
}

void IncludeReplacePanel::OnSize(wxSizeEvent& event) {
  Relayout();
  event.Skip();
}

void IncludeReplacePanel::OnMouse(wxMouseEvent& event) {
  ClickAt(event.GetPosition());
  event.Skip();
}

void IncludeReplacePanel::OnButton(wxCommandEvent& event) {
  if (event.GetEventObject() == add_)
    Add();
  else if (event.GetEventObject() == remove_)
    Remove();
  else
    event.Skip();
}
