// The page-setup page shared by the ApiDoc and Code Review frames: paper
// size, orientation, four margins and a tab size, kept in one of two
// parallel families of project keys (texts). The ApiDoc frame shows the
// page empty: its controls are hidden and the loaded values travel back
// unchanged through Save.
#pragma once

#include <string>

#include "gui/config/configframe.h"

class wxChoice;
class wxRadioBox;
class wxStaticText;
class wxTextCtrl;

enum class PageKeyFamily { ApiDoc, CodeReview };

// The paper sizes of the "Page size:" choice, in their order (19).
extern const char* const kPaperSizes[];
extern const int kPaperSizeCount;

// True when the text (blanks around it allowed) is a decimal number of 0
// or more: digits with at most one '.', at least one digit.
bool isNonNegativeNumber(const std::string& text);

class PageSetupPanel : public ConfigPage {
 public:
  PageSetupPanel(wxWindow* parent, const wxRect& view, GuiProject* project, const wxFont* font,
                 PageKeyFamily family);

  // Writes paper size, orientation, top, bottom, left and right margin and
  // tab size, in this order. The Code Review family's fields are edited by
  // the user and must hold numbers of 0 or more: otherwise a box says which
  // field is wrong, nothing is written and the answer is false.
  bool Save(GuiProject* project) override;

  // The height of the page's content (the Code Review frame sizes itself
  // from it).
  int ContentHeight() const { return contentHeight_; }
  PageKeyFamily Family() const { return family_; }

  // The controls (named "pagesize", "orientation", "top", "bottom", "left",
  // "right", "tabsize").
  wxChoice* PageSize() const { return pageSize_; }
  wxRadioBox* Orientation() const { return orientation_; }
  wxTextCtrl* Top() const { return top_; }
  wxTextCtrl* Bottom() const { return bottom_; }
  wxTextCtrl* Left() const { return left_; }
  wxTextCtrl* Right() const { return right_; }
  wxTextCtrl* TabSize() const { return tabSize_; }

 private:
  PageKeyFamily family_;
  wxChoice* pageSize_;
  wxRadioBox* orientation_;
  wxTextCtrl* top_;
  wxTextCtrl* bottom_;
  wxTextCtrl* left_;
  wxTextCtrl* right_;
  wxTextCtrl* tabSize_;
  int contentHeight_ = 0;
};
