// The "Configure: Code Sets" frame and its one page: which code sets (the
// database's collections) limit a publishing run, kept in the project keys
// Zp_CollectionsAll and Zp_CollectionsSelected, and the making, editing,
// renaming and deleting of code sets.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include <wx/font.h>
#include <wx/frame.h>
#include <wx/panel.h>

class GuiProject;
class wxButton;
class wxCheckBox;
class wxCommandEvent;
class wxListBox;
class wxSizeEvent;
class wxWindowDisabler;

class CodeSetsPanel : public wxPanel {
 public:
  CodeSetsPanel(wxWindow* parent, int x, int y, int width, int height, GuiProject* project,
                const wxFont& font);

  // "All Source" from Zp_CollectionsAll, then FillLists.
  void Load();
  // Writes Zp_CollectionsAll and Zp_CollectionsSelected (in list order);
  // 1 when "All Source" is checked or a code set is selected.
  int Save();
  // Selected from Zp_CollectionsSelected in its order, Available from the
  // database's other code sets.
  void FillLists();
  // The selected name of Available, else of Selected, else none.
  std::optional<std::string> SelectedName() const;
  void UpdateButtons();

  void AddToSelected(const std::string& name);
  void RemoveFromSelected(const std::string& name);
  // Removes the code set from the database and the lists, without asking.
  void DeleteCodeSet(const std::string& name);
  // Asks for the new name and renames the code set, keeping its files
  // and its place among the selected ones.
  void RenameCodeSet(const std::string& oldName);

  // The height the panel needs: its lists' height + 30.
  int MinimumHeight() const { return minimumHeight_; }

  wxCheckBox* AllSource() const { return all_; }
  wxListBox* Available() const { return available_; }
  wxListBox* Selected() const { return selected_; }
  wxButton* AddButton() const { return add_; }
  wxButton* RemoveButton() const { return remove_; }
  wxButton* NewButton() const { return new_; }
  wxButton* ModifyButton() const { return modify_; }
  wxButton* RenameButton() const { return rename_; }
  wxButton* DeleteButton() const { return delete_; }

 private:
  void LayoutControls(int width, int height);
  void OnSize(wxSizeEvent& event);
  void OnList(wxCommandEvent& event);
  void OnButton(wxCommandEvent& event);

  GuiProject* project_;
  wxFont font_;
  int minimumHeight_ = 0;
  wxCheckBox* all_ = nullptr;
  wxListBox* available_ = nullptr;
  wxListBox* selected_ = nullptr;
  wxButton* add_ = nullptr;
  wxButton* remove_ = nullptr;
  wxButton* new_ = nullptr;
  wxButton* modify_ = nullptr;
  wxButton* rename_ = nullptr;
  wxButton* delete_ = nullptr;
};

// "Configure: Code Sets": one tab "Select Code Sets" with a CodeSetsPanel,
// Save and Cancel. Built, centred, made modal and shown by its
// constructor; deleted by the toolkit after it closed.
class CodeSetsFrame : public wxFrame {
 public:
  CodeSetsFrame(wxWindow* parent, GuiProject* project, const wxFont* font);
  ~CodeSetsFrame() override;

  // The open frame, or none.
  static CodeSetsFrame* Open();
  CodeSetsPanel* Panel() const { return panel_; }
  wxButton* SaveButton() const { return save_; }
  wxButton* CancelButton() const { return cancel_; }
  // Save: the panel's Save; the frame closes when it accepts, else a box
  // says why and the frame stays open.
  void SaveAndClose();

 private:
  void OnSize(wxSizeEvent& event);
  void OnClose(wxCloseEvent& event);
  void OnButton(wxCommandEvent& event);

  wxFont font_;
  wxPanel* base_ = nullptr;
  CodeSetsPanel* panel_ = nullptr;
  wxButton* save_ = nullptr;
  wxButton* cancel_ = nullptr;
  std::unique_ptr<wxWindowDisabler> disabler_;
};
