// The two report pages of the "Configure: Kenwise Reports" frame: the
// report flags and the report colour table ("Options"), and the choice of
// the reports generated ("Reports"). Each shows the project's settings
// when built and stores every value it shows on Save.
#pragma once

#include <string>
#include <vector>

#include "gui/config/configframe.h"

class CheckTree;
class ColorList;
class wxButton;
class wxCheckBox;

class ReportOptionsPanel : public ConfigPage {
 public:
  // One check box per flag (labels and values of GuiProject::GetReportFlags,
  // count of them), the colour label and the colour list with the report
  // colour table.
  ReportOptionsPanel(wxWindow* parent, const wxRect& view, const std::vector<std::string>& labels,
                     const std::vector<int>& values, int count, GuiProject* project,
                     IniFile* optionFile, const wxFont* font);

  // The flags, then the colour table into RepColors and the option file's
  // REPORTSYNTAX_COLORS section. Always true.
  bool Save(GuiProject* project) override;

  // The y reached below the colour list: the frame sizes itself from it.
  int TotalHeight() const { return totalHeight_; }
  const std::vector<wxCheckBox*>& Boxes() const { return boxes_; }
  ColorList* Colors() const { return colors_; }

 private:
  std::vector<wxCheckBox*> boxes_;
  ColorList* colors_ = nullptr;
  int totalHeight_ = 0;
};

class ReportSelectionPanel : public ConfigPage {
 public:
  // The titles (count of them) in a check tree, each checked when its
  // enabled flag is nonzero; "All" and "None" below.
  ReportSelectionPanel(wxWindow* parent, const wxRect& view, const std::vector<std::string>& titles,
                       const std::vector<int>& enabled, int count, GuiProject* project,
                       const wxFont* font);

  // Every title's enabled flag, in tree order. Always true.
  bool Save(GuiProject* project) override;

  CheckTree* Tree() const { return tree_; }
  wxButton* AllButton() const { return all_; }
  wxButton* NoneButton() const { return none_; }

 private:
  void Place(int width, int height);

  CheckTree* tree_;
  wxButton* all_;
  wxButton* none_;
};
