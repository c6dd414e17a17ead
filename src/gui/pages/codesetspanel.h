// The "Configure: Code Sets" frame and its one page: which code sets (the
// database's collections) limit a publishing run, kept in the project keys
// Zp_CollectionsAll and Zp_CollectionsSelected, and the making, editing,
// renaming and deleting of code sets.
#pragma once

#include <optional>
#include <string>

#include "gui/config/configframe.h"

class GuiProject;
class wxButton;
class wxCheckBox;
class wxCommandEvent;
class wxListBox;
class wxSizeEvent;

// The one page of the frame. It hands the project keys to the project at
// every Add, Remove, Delete and Rename, and at Save.
class CodeSetsPanel : public ConfigPage {
 public:
  // The page at (x, y), width x height on the frame's base panel.
  CodeSetsPanel(wxWindow* parent, int x, int y, int width, int height, GuiProject* project,
                const wxFont* font);

  // "All Source" from Zp_CollectionsAll, then FillLists.
  void Load();
  // Writes Zp_CollectionsAll and Zp_CollectionsSelected (in list order);
  // 1 when "All Source" is checked or a code set is selected.
  int Save();
  // The frame's Save: Save; when it refuses, a box says why.
  bool Save(GuiProject* project) override;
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

// "Configure: Code Sets": one tab "Select Code Sets" (id 1) with a
// CodeSetsPanel, Save and Cancel. Built, centred over its parent, made
// modal and shown by its constructor; deleted by the toolkit after it
// closed.
class CodeSetsFrame : public ConfigFrame {
 public:
  CodeSetsFrame(wxWindow* parent, GuiProject* project, const wxFont* font);
  ~CodeSetsFrame() override;

  // The open frame, or none.
  static CodeSetsFrame* Open();
  CodeSetsPanel* Panel() const { return panel_; }

 protected:
  void Register() override;
  void Unregister() override;

 private:
  CodeSetsPanel* panel_ = nullptr;
};
