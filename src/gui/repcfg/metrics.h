// The "Metrics Configuration" dialog: how the Metrics report shows entity
// names, parameters and files (a row of options that depends on the
// project's language), and which metrics it writes in which order (two
// lists between which the user moves metric names).
#pragma once

#include <wx/dialog.h>
#include <wx/panel.h>

#include <memory>

class GuiProject;
class wxButton;
class wxCheckBox;
class wxChoice;
class wxListBox;
class wxWindowDisabler;

class MetricsConfigPanel : public wxPanel {
 public:
  // Fills the dialog: the options from the project's settings, the
  // selected list from Zp_Metrics in stored order, the available list with
  // every offered metric not selected. The dialog's client size is set to
  // fit. The font (none: the default configuration font) is not kept.
  MetricsConfigPanel(wxWindow* dialog, GuiProject* project, const wxFont* font);

  // Writes every setting the panel shows, Zp_Metrics as the selected list
  // in its order (an empty list included); always true.
  bool Save();

  // The list buttons.
  void AddSelected();
  void RemoveSelected();
  void MoveUp();
  void MoveDown();
  // Enables the four list buttons from the two lists' selections.
  void UpdateButtons();

  // Controls a language does not show are none.
  wxCheckBox* ColumnHeaders() const { return titles_; }
  wxChoice* FileEntities() const { return fileEntities_; }
  wxCheckBox* LongFilenames() const { return longFilenames_; }
  wxCheckBox* FuncParameters() const { return funcParameters_; }
  wxCheckBox* DeclaredInFile() const { return declaredIn_; }
  wxChoice* DeclaredPath() const { return declaredPath_; }
  wxCheckBox* DeclaredFileLine() const { return declaredLine_; }
  wxListBox* Available() const { return available_; }
  wxListBox* Selected() const { return selected_; }
  wxButton* AddButton() const { return add_; }
  wxButton* RemoveButton() const { return remove_; }
  wxButton* MoveUpButton() const { return up_; }
  wxButton* MoveDownButton() const { return down_; }
  wxButton* OkayButton() const { return okay_; }
  wxButton* CancelButton() const { return cancel_; }

 private:
  void BuildOptions(int& secondRowY, int& secondRowEnd);
  void OnListSelect(wxListBox* list);

  GuiProject* project_;
  wxCheckBox* titles_ = nullptr;
  wxChoice* fileEntities_ = nullptr;
  wxCheckBox* longFilenames_ = nullptr;
  wxCheckBox* funcParameters_ = nullptr;
  wxCheckBox* declaredIn_ = nullptr;
  wxChoice* declaredPath_ = nullptr;
  wxCheckBox* declaredLine_ = nullptr;
  wxListBox* available_ = nullptr;
  wxListBox* selected_ = nullptr;
  wxButton* add_ = nullptr;
  wxButton* remove_ = nullptr;
  wxButton* up_ = nullptr;
  wxButton* down_ = nullptr;
  wxButton* okay_ = nullptr;
  wxButton* cancel_ = nullptr;
};

class MetricsExportDialog : public wxDialog {
 public:
  // Built over the opener, centred, and shown; every other top-level window
  // is disabled until it closes. "Okay" saves and closes, "Cancel" and the
  // close box close without saving; the dialog deletes itself.
  MetricsExportDialog(wxWindow* opener, GuiProject* project, const wxFont* font);
  ~MetricsExportDialog() override;

  MetricsConfigPanel* Panel() const { return panel_; }

 private:
  void OnClose(wxCloseEvent& event);

  MetricsConfigPanel* panel_;
  std::unique_ptr<wxWindowDisabler> modal_;
  bool closing_ = false;
};

// Lets the "Metrics" row's "Configure..." open the dialog.
void installMetricsConfigOpener();
