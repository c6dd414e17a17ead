// The graph node filters of the open project: the "Filters" page of the
// Graphical Settings dialog and the small dialog in which one filter is
// added or changed. Both work on the project's one filter list through
// DisplayGraphicFilterList, so every add and remove is stored in the
// project at once and redraws the open graphs; only the enable switch
// waits for the settings dialog's "&Okay". The page keeps a copy of the
// filters as they were when it was built, so that "&Cancel" can put them
// back in their order.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <wx/dialog.h>

#include "graph/views/graphic_filter.h"
#include "gui/config/configframe.h"

class wxButton;
class wxCheckBox;
class wxChoice;
class wxListBox;
class wxStaticText;
class wxTextCtrl;

// The window name of the filters page: the filter dialog finds the page of
// the settings dialog it was opened from by it.
inline constexpr const char* kGraphicFiltersPageName = "graphicfilters";

class GraphicFiltersPanel : public ConfigPage {
 public:
  // A page at (view x + 20, view y + 10), (view width - 40, view height -
  // 20) on parent (the settings dialog's base), showing the project's
  // filters and its enable switch.
  GraphicFiltersPanel(wxWindow* parent, const wxRect& view, GuiProject* project, const wxFont* font);

  // The page's part of "&Okay": hands the check box's state to the filter
  // list (stored and graphs redrawn when it differs from the switch).
  void SaveEnabled(GuiProject* project);
  // ConfigPage's store: SaveEnabled; true.
  bool Save(GuiProject* project) override;
  // The page's part of "&Cancel": removes every filter the list now holds
  // and adds the filters the page was built with, in their order; clears
  // Changed(). The enable switch is not touched.
  void Restore();

  // Page operations the buttons and the filter dialog use.
  void FillList();
  void UpdateEnables();
  // Removes the filter of the selected line (nothing without one), fills
  // the list and sets the enable states; marks the page changed.
  void RemoveSelected();
  void RemoveAll();
  // Opens the filter dialog to add (index -1) or change the filter at index.
  void OpenFilterDialog(int index);

  bool Changed() const { return changed_; }
  wxCheckBox* EnableBox() const { return enable_; }
  wxListBox* List() const { return list_; }
  wxButton* NewButton() const { return new_; }
  wxButton* ModifyButton() const { return modify_; }
  wxButton* RemoveButton() const { return remove_; }
  wxButton* RemoveAllButton() const { return removeAll_; }

 private:
  void Relayout();

  DisplayGraphicFilterList filters_;
  std::vector<GraphicFilterSpec> snapshot_;
  bool changed_ = false;
  int buttonWidth_ = 0;
  int buttonHeight_ = 0;

  wxCheckBox* enable_;
  wxStaticText* listLabel_;
  wxListBox* list_;
  wxButton* new_;
  wxButton* modify_;
  wxButton* remove_;
  wxButton* removeAll_;
};

// "Graphic Filter": one filter's text, criterion and action. Built, centred
// over the parent and shown modally by its constructor, which returns when
// the dialog has closed; made on the caller's stack.
class GraphicFilterDialog : public wxDialog {
 public:
  // settingsDialog: the Graphical Settings dialog whose filters page is
  // refreshed after "Okay" (and whose selected line is the filter being
  // changed), or none. index: the position of the filter to change, -1 to
  // add one.
  GraphicFilterDialog(wxWindow* parent, wxWindow* settingsDialog, const wxFont* font, int index);

  // "Okay" (also Enter): refuses an empty text with a warning; otherwise
  // removes the filter being changed, adds the one shown and closes.
  void Okay();

  // The criterion and action positions last confirmed with "Okay" in this
  // run; they preset the next added filter.
  static int RememberedCriterion();
  static int RememberedAction();
  static void SetRemembered(int criterion, int action);

  wxTextCtrl* TextField() const { return text_; }
  wxChoice* CriteriaChoice() const { return criteria_; }
  wxChoice* ActionChoice() const { return action_; }
  wxButton* OkayButton() const { return okay_; }
  wxButton* CancelButton() const { return cancel_; }

 private:
  void OnCharHook(wxKeyEvent& event);

  wxWindow* settings_;
  int index_;
  DisplayGraphicFilterList filters_;
  wxTextCtrl* text_;
  wxChoice* criteria_;
  wxChoice* action_;
  wxButton* okay_;
  wxButton* cancel_;
};

// One line of the filters list: "text - <criterion> - <action>".
std::string graphicFilterLine(int criterion, const std::string& text, int action);
