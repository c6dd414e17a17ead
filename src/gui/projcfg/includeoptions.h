// The "Include" tab of a C/C++ project's configuration frame and the three
// modal dialogs it opens for the include lists that do not fit on the tab.
//
// IncludeOptionsPanel edits a copy of the project's include directories
// (an ordered list with Add, Remove, Move Up and Move Down) and the
// include check boxes; its Save puts them into the project (the list
// reaches key Includes with the frame's GuiProject::WriteSettings).
//
// "Configure Ignored Includes" and "Configure Auto Includes" open
// "Ignore Includes" (IgnoredIncludesPanel: file names, kept sorted) and
// "Auto Includes" (AutoIncludesPanel: an ordered list of files);
// "Configure Replacement Text" opens "Include Replace" with the content the
// frame gave (SetReplaceContent). "Okay" in a dialog stores its list into
// the project at once, tells the frame (SetOnListStored: the frame's
// changed flag) and sets ReparseAll; "Cancel" and the close box store
// nothing.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <wx/panel.h>

#include "gui/config/configframe.h"

class wxButton;
class wxCheckBox;
class wxListBox;
class wxStaticText;
class wxTextCtrl;

// The list, the entry field and the buttons of one list editor, and what
// they do to the editing copy of the list. The windows belong to the panel.
class IncludeListEditor {
 public:
  struct Options {
    bool fileNames = false;       // keep only the file-name part, sorted
    bool clearFieldOnAdd = false; // empty the field after Add
  };
  IncludeListEditor(std::vector<std::string> items, Options options);

  // The windows (remove, up and down may be none); fills the list control.
  void Attach(wxListBox* list, wxTextCtrl* field, wxButton* remove, wxButton* up, wxButton* down);
  // An entry that may not be removed (shown, selectable).
  void SetLocked(std::function<bool(const std::string&)> locked) { locked_ = std::move(locked); }

  // Add (the "Add" button or Enter); true when an entry was added.
  bool Add();
  // Remove the selected entry; true when one was removed.
  bool Remove();
  // Moves the selected entry by -1 (up) or +1 (down); true when moved.
  bool Move(int by);
  // A selection of row (from the user or the editor): field and buttons.
  void Select(int row);
  // Replaces the list and refills the control; nothing selected.
  void Reset(std::vector<std::string> items);

  const std::vector<std::string>& Items() const { return items_; }
  // The starting text of a chooser: the field's text, else the selected
  // entry, else the first one.
  std::string BrowseStart() const;

 private:
  void Refill();

  std::vector<std::string> items_;
  Options options_;
  std::function<bool(const std::string&)> locked_;
  wxListBox* list_ = nullptr;
  wxTextCtrl* field_ = nullptr;
  wxButton* remove_ = nullptr;
  wxButton* up_ = nullptr;
  wxButton* down_ = nullptr;
};

// The content of an include-list dialog: its window, made on the dialog's
// panel, and how it stores itself into the project on "Okay".
struct IncludeDialogContent {
  wxWindow* window = nullptr;
  std::function<void(GuiProject*)> save;
};
using IncludeContentFactory =
    std::function<IncludeDialogContent(wxWindow* parent, GuiProject* project, const wxFont& font)>;

// Builds the dialog (title, 450 x 300 at (x, y), the frame as parent, the
// font for its panel), shows it modally and returns after it closed.
// "Okay": the content stores itself, onStored runs (the frame's changed
// flag), GuiProject::SetReparseAll(1); then it closes. True after "Okay".
bool runIncludeListDialog(wxWindow* frame, const char* title, GuiProject* project,
                          const wxFont* font, int x, int y, const IncludeContentFactory& content,
                          const std::function<void()>& onStored);

// An include-file list editor on a panel: the list with its label, the
// field with "...", "Add" and "Remove", and "Move Up" and "Move Down" when
// the order counts. The two editors below differ only in their texts, the
// list they edit and whether the order counts.
class IncludeFilesPanel : public wxPanel {
 public:
  IncludeListEditor& Editor() { return editor_; }

 protected:
  struct Texts {
    const char* name;         // the panel's window name
    const char* listLabel;    // above the list
    const char* browseTitle;  // the file chooser's title
  };
  // ordered: the list keeps the user's order (moves, full paths kept);
  // otherwise it is a sorted list of file-name parts.
  IncludeFilesPanel(wxWindow* parent, const std::vector<std::string>& items, bool ordered,
                    const wxFont& font, const Texts& texts);

 private:
  void OnSize(wxSizeEvent& event);
  void OnBrowse(wxCommandEvent& event);
  const bool ordered_;
  const char* browseTitle_;
  IncludeListEditor editor_;
  wxListBox* list_;
  wxTextCtrl* field_;
  wxButton* browse_;
  wxButton* add_;
  wxButton* remove_;
  wxButton* up_ = nullptr;
  wxButton* down_ = nullptr;
  wxStaticText* label_;
  wxStaticText* fieldLabel_;
};

// The editor of "Ignore Includes": the project's ignoredMissingIncludes.
class IgnoredIncludesPanel : public IncludeFilesPanel {
 public:
  IgnoredIncludesPanel(wxWindow* parent, GuiProject* project, const wxFont& font);
  // Replaces ignoredMissingIncludes by the editing list.
  void Save(GuiProject* project);
};

// The editor of "Auto Includes": the project's autoIncludes, in order.
class AutoIncludesPanel : public IncludeFilesPanel {
 public:
  AutoIncludesPanel(wxWindow* parent, GuiProject* project, const wxFont& font);
  // Replaces autoIncludes by the editing list.
  void Save(GuiProject* project);
};

// The three dialogs, opened as the panel's buttons open them.
bool IgnoreIncludesDialog(wxWindow* frame, GuiProject* project, const wxFont* font, int x, int y,
                          const std::function<void()>& onStored);
bool AutoIncludesDialog(wxWindow* frame, GuiProject* project, const wxFont* font, int x, int y,
                        const std::function<void()>& onStored);
bool IncludeReplaceDialog(wxWindow* frame, GuiProject* project, const wxFont* font, int x, int y,
                          const IncludeContentFactory& content, const std::function<void()>& onStored);

class IncludeOptionsPanel : public ConfigPage {
 public:
  // The check boxes of a C/C++ project, top to bottom.
  enum Box { kPrompt, kCache, kAddFound, kAddFoundSys, kLazy, kSystemAsUser, kBoxCount };

  IncludeOptionsPanel(wxWindow* parent, const wxRect& view, GuiProject* project, const wxFont* font);

  // Writes the include list and the check boxes into the project; true.
  bool Save(GuiProject* project) override;
  // Rebuilds the editing list from the project's includes.
  void Reload(GuiProject* project);
  // Lays the panel out for its size.
  void OnSize(int width, int height);
  bool Changed() const { return changed_; }

  // The frame's part: what runs when a dialog stored its list (the frame's
  // changed flag), and the content of "Include Replace".
  void SetOnListStored(std::function<void()> onStored) { onStored_ = std::move(onStored); }
  void SetReplaceContent(IncludeContentFactory content) { replaceContent_ = std::move(content); }

  IncludeListEditor& Editor() { return editor_; }
  wxCheckBox* CheckBox(Box box) const { return boxes_[box]; }
  wxListBox* List() const { return list_; }
  wxTextCtrl* Field() const { return field_; }
  wxButton* AddButton() const { return add_; }
  wxButton* RemoveButton() const { return remove_; }
  wxButton* UpButton() const { return up_; }
  wxButton* DownButton() const { return down_; }
  wxButton* IgnoredButton() const { return ignored_; }
  wxButton* AutoButton() const { return auto_; }
  wxButton* ReplaceButton() const { return replace_; }

 private:
  void OnSizeEvent(wxSizeEvent& event);
  void OnBox(wxCommandEvent& event);
  void OnBrowse(wxCommandEvent& event);
  void OpenDialog(int which);
  void ListStored();

  IncludeListEditor editor_;
  wxCheckBox* boxes_[kBoxCount] = {};
  wxButton* replace_ = nullptr;
  wxButton* ignored_ = nullptr;
  wxButton* auto_ = nullptr;
  wxStaticText* listLabel_ = nullptr;
  wxListBox* list_ = nullptr;
  wxStaticText* fieldLabel_ = nullptr;
  wxTextCtrl* field_ = nullptr;
  wxButton* up_ = nullptr;
  wxButton* down_ = nullptr;
  wxButton* browse_ = nullptr;
  wxButton* add_ = nullptr;
  wxButton* remove_ = nullptr;
  wxSize buttonSize_;
  bool changed_ = false;
  std::function<void()> onStored_;
  IncludeContentFactory replaceContent_;
};
