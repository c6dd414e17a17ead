// The colours page of the Code Review and navigational-view frames: one
// syntax colour table in a colour list, with "Change Color" (the colour
// chooser for the selected row) and "Reset to Defaults" (the table's
// default rows; nothing is stored before Save).
#pragma once

#include "gui/config/configframe.h"
#include "gui/project/colortables.h"

class ColorList;
class wxButton;

class SyntaxColorsPanel : public ConfigPage {
 public:
  // table: ColorTable::CodeReview or ColorTable::Navigational.
  SyntaxColorsPanel(wxWindow* parent, const wxRect& view, GuiProject* project, const wxFont* font,
                    ColorTable table);

  // Stores the list's rows as the table's project key and, when the
  // project has an option file, as its section: true.
  bool Save(GuiProject* project) override;
  // The default table into the list, the first row selected, the scroll
  // bars at 0.
  void ResetToDefaults();

  ColorList* List() const { return list_; }
  wxButton* ChangeButton() const { return change_; }
  wxButton* ResetButton() const { return reset_; }
  ColorTable Table() const { return table_; }

 private:
  void OnSize(wxSizeEvent& event);

  ColorTable table_;
  ColorList* list_;
  wxButton* change_;
  wxButton* reset_;
};
