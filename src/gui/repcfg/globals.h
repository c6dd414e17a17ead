// The "Configure: Globals Used" frame: one page with the report's single
// setting, whether the comments of the listed entities are shown.
#pragma once

#include "gui/config/configframe.h"

class wxCheckBox;

class GlobalsOptionsPanel : public ConfigPage {
 public:
  GlobalsOptionsPanel(wxWindow* parent, const wxRect& view, GuiProject* project, const wxFont* font,
                      IniFile* optionFile);
  // Zp_IoreportsShowComments := 1 or 0; true.
  bool Save(GuiProject* project) override;
  wxCheckBox* ShowComments() const { return showComments_; }

 private:
  wxCheckBox* showComments_;
};

class GlobalsConfigFrame : public ConfigFrame {
 public:
  // The one tab "Options"; 440 x 380 (or the size kept under the title),
  // centred on the screen, modal and shown.
  GlobalsConfigFrame(wxWindow* parent, IniFile* optionFile, GuiProject* project, const wxFont* font);
  GlobalsOptionsPanel* Options() const { return options_; }

 private:
  GlobalsOptionsPanel* options_;
};

// Lets the "Globals Used" row's "Configure..." open the frame.
void installGlobalsConfigOpener();
