// The "Graphical Settings" dialog: a modal tabbed dialog with the page
// "View Options", where the user picks per graphical view the default value
// of each view option, and the page "Filters", the project's graph node
// filters. "&Okay" stores the view defaults (option file and project) and
// the filters' enable switch; "&Cancel" and the close box re-apply the
// option file's view defaults after a change and put the filters back as
// they were when the dialog opened.
#pragma once

#include <string>
#include <vector>

#include <wx/dialog.h>

#include "gui/config/configframe.h"

class GraphicFiltersPanel;
class TabStrip;
class wxButton;
class wxCheckBox;
class wxChoice;
class wxListBox;
class wxPanel;
class wxStaticText;

// The "View Options" page. Its working lists hold the current view's
// option names and defaults in the view's order; the option list shows the
// names sorted. A picked value changes only the working defaults; a view
// switch or Save hands them to the view configuration.
class GraphViewOptionsPanel : public ConfigPage {
 public:
  // A page at (view x + 20, view y + 10), (view width - 40, view height -
  // 20) on parent. The reset check box exists only with an option file.
  GraphViewOptionsPanel(wxWindow* parent, const wxRect& view, const wxFont* font,
                        IniFile* optionFile);

  // Stores "GRAPHICS"/"resetonchange" (with an option file); after a
  // picked value also commits the current view and stores every view's
  // defaults into the option file and the project. Always true.
  bool Save(GuiProject* project) override;
  // After a picked value, re-applies the option file's defaults to the
  // views. Nothing else is undone.
  void Revert();

  // Events of the page, as the user's selections send them.
  void SelectView(int position);
  void SelectOption(int row);
  void SelectChoice(int row);

  bool Changed() const { return changed_; }
  int CurrentView() const { return currentView_; }
  wxCheckBox* ResetBox() const { return reset_; }
  wxChoice* ViewChoice() const { return viewChoice_; }
  wxListBox* OptionList() const { return options_; }
  wxListBox* ChoicesList() const { return choices_; }

 private:
  void LoadView(int view);
  void CommitView();
  // The selected option's position in the view's order: the last name equal
  // to the option list's selected text, 0 when none.
  int SelectedOptionPosition() const;
  void Relayout();

  bool changed_ = false;
  int currentView_ = 1;
  int listTop_ = 0;
  std::vector<int> ownDefinition_;
  std::vector<std::string> names_;     // view order
  std::vector<std::string> defaults_;  // view order, edited in place

  wxStaticText* heading_;
  wxCheckBox* reset_ = nullptr;
  wxStaticText* viewLabel_;
  wxChoice* viewChoice_;
  wxStaticText* optionLabel_;
  wxListBox* options_;
  wxStaticText* choicesLabel_;
  wxListBox* choices_;
};

class GraphicalSettingsDialog : public wxDialog {
 public:
  // Builds the dialog over the opener for the project, lays it out, centres
  // it and shows it modally on the tab initialTab (1 "View Options", 2
  // "Filters"); returns after it closed. Made on the caller's stack.
  GraphicalSettingsDialog(wxWindow* opener, GuiProject* project, const wxFont* font,
                          IniFile* optionFile, int initialTab);

  // "&Okay": the view options page's Save, then the filters' enable
  // switch. Always true.
  bool Save();
  // "&Okay" and "&Cancel" as the buttons do them, closing the dialog.
  void Okay();
  void Cancel();

  TabStrip* Tabs() const { return tabs_; }
  GraphViewOptionsPanel* ViewOptions() const { return viewOptions_; }
  GraphicFiltersPanel* Filters() const { return filters_; }
  wxButton* OkayButton() const { return okay_; }
  wxButton* CancelButton() const { return cancel_; }
  const wxRect& ViewRect() const { return view_; }

 private:
  // The step of every close: the selected tab into the option file and the
  // placement remembered under the title; then the modal loop ends.
  void Finish(int result);
  void OnClose(wxCloseEvent& event);

  GuiProject* project_;
  IniFile* optionFile_;
  wxFont font_;
  wxRect view_;
  wxPanel* base_ = nullptr;
  TabStrip* tabs_ = nullptr;
  GraphViewOptionsPanel* viewOptions_ = nullptr;
  GraphicFiltersPanel* filters_ = nullptr;
  wxButton* okay_ = nullptr;
  wxButton* cancel_ = nullptr;
};
