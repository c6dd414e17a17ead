// The "Macros" tab of the Project Configuration frame: the project's
// preprocessor macros (entries "name=value") in a self-drawn two-column
// table, sorted by entry, with "Macro:" and "Definition:" fields, "Add" and
// "Remove". Macros of the synchronised Visual C++ project are listed in grey
// and cannot be selected for editing or removed. "Configure Undefines"
// opens the undefines dialog, which stores its list at once on "Okay".
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <wx/dialog.h>

#include "gui/projcfg/gridpanel.h"

class wxButton;
class wxListBox;
class wxStaticText;
class wxTextCtrl;

class MacrosPanel : public GridPanel {
 public:
  // Fills the table from the project's defines (C/C++ projects also get
  // "Configure Undefines").
  MacrosPanel(wxWindow* parent, const wxRect& view, GuiProject* project, const wxFont* font);

  // The Project Configuration frame this panel belongs to: the undefines
  // dialog opens over it and marks it changed on "Okay". Without a frame
  // the dialog opens at (300, 300) and marks nothing.
  void LinkFrame(wxWindow* frame, std::function<void()> markChanged);

  // Rebuilds the table from the project's defines (after a Visual C++
  // synchronisation).
  void Reload(GuiProject* project);
  // The project's defines := the table's entries, in order; true.
  bool Save(GuiProject* project) override;

  // "Add": the Macro field's name with its value (asks before replacing a
  // macro of the same name); the rows are sorted by entry afterwards.
  void Add();
  // "Remove": the selected row unless it is a Visual C++ macro.
  void Remove();
  // A press (or double click) on the table at a point of the panel.
  void ClickAt(const wxPoint& point, bool doubleClick);
  // "Configure Undefines".
  void ConfigureUndefines();

  const std::vector<std::string>& Names() const { return names_; }
  const std::vector<std::string>& Definitions() const { return definitions_; }
  wxTextCtrl* MacroField() const { return macro_; }
  wxTextCtrl* DefinitionField() const { return definition_; }
  wxButton* AddButton() const { return add_; }
  wxButton* RemoveButton() const { return remove_; }
  wxButton* UndefinesButton() const { return undefines_; }

  wxString ShownLeft(int row) const override;
  wxString ShownRight(int row) const override;
  int RowCount() const override { return static_cast<int>(names_.size()); }

 protected:
  wxColour RowColour(int row) const override;

 private:
  void Fill();
  bool IsMsvc(int row) const;
  void EmptyFields();
  void Relayout();
  void OnSize(wxSizeEvent& event);
  void OnMouse(wxMouseEvent& event);
  void OnButton(wxCommandEvent& event);

  std::vector<std::string> names_;
  std::vector<std::string> definitions_;
  wxStaticText* macroLabel_;
  wxTextCtrl* macro_;
  wxStaticText* definitionLabel_;
  wxTextCtrl* definition_;
  wxButton* add_;
  wxButton* remove_;
  wxButton* undefines_ = nullptr;
  wxWindow* frame_ = nullptr;
  std::function<void()> markChanged_;
};

// "Macros Advanced: Set Undefines": the project's undefines in a list box,
// with "Add", "Remove", "Cancel" and "Okay". "Okay" stores the list into the
// project at once, marks the frame changed (markChanged, when given), asks
// for a full re-analysis and writes the settings.
class UndefinesDialog : public wxDialog {
 public:
  UndefinesDialog(wxWindow* parent, const wxPoint& position, GuiProject* project, const wxFont& font,
                  std::function<void()> markChanged);

  void Add();
  void RemoveSelected();
  void Okay();
  // Enables "Remove" with a selection and "Add" with a non-blank text.
  void UpdateButtons();

  wxListBox* List() const { return list_; }
  wxTextCtrl* MacroField() const { return macro_; }
  wxButton* AddButton() const { return add_; }
  wxButton* RemoveButton() const { return remove_; }
  wxButton* OkayButton() const { return okay_; }
  wxButton* CancelButton() const { return cancel_; }

 private:
  void OnButton(wxCommandEvent& event);

  GuiProject* project_;
  std::function<void()> markChanged_;
  wxListBox* list_;
  wxTextCtrl* macro_;
  wxButton* add_;
  wxButton* remove_;
  wxButton* okay_;
  wxButton* cancel_;
};
