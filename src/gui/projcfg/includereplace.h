// The editor of the include replacements inside the "Include Replace"
// dialog: pairs of an include string and the text put in its place, in a
// self-drawn two-column table (unsorted), with "Include String:" and
// "Replace With:" fields, "Add" and "Remove".
#pragma once

#include <string>
#include <vector>

#include "gui/projcfg/gridpanel.h"

class wxButton;
class wxStaticText;
class wxTextCtrl;

class IncludeReplacePanel : public GridPanel {
 public:
  // Fills the pairs from the project's includeSearches and includeReplaces.
  IncludeReplacePanel(wxWindow* parent, const wxRect& view, GuiProject* project, const wxFont* font);

  // Writes the pairs to the project keys at once and reloads the
  // project's copies (the dialog's "Okay").
  void Store(GuiProject* project);
  // Store; true.
  bool Save(GuiProject* project) override;

  // "Add": the pair of the two fields at the end (an include string that is
  // listed already leaves its old place).
  void Add();
  // "Remove": the selected pair.
  void Remove();
  // A press on the table at a point of the panel.
  void ClickAt(const wxPoint& point);

  const std::vector<std::string>& Searches() const { return searches_; }
  const std::vector<std::string>& Replaces() const { return replaces_; }
  wxTextCtrl* SearchField() const { return search_; }
  wxTextCtrl* ReplaceField() const { return replace_; }
  wxButton* AddButton() const { return add_; }
  wxButton* RemoveButton() const { return remove_; }

  wxString ShownLeft(int row) const override;
  wxString ShownRight(int row) const override;
  int RowCount() const override { return static_cast<int>(searches_.size()); }

 private:
  wxString Shorten(const std::string& text, int width) const;
  void EmptyFields();
  void Relayout();
  void OnSize(wxSizeEvent& event);
  void OnMouse(wxMouseEvent& event);
  void OnButton(wxCommandEvent& event);

  std::vector<std::string> searches_;
  std::vector<std::string> replaces_;
  wxStaticText* searchLabel_;
  wxTextCtrl* search_;
  wxStaticText* replaceLabel_;
  wxTextCtrl* replace_;
  wxButton* add_;
  wxButton* remove_;
};
