/*
 * Builds the one-tab "Configure: Globals Used" frame, whose page mirrors a single integer project
 * key with its "Show Associated Comments" check box.
 */
#include "gui/repcfg/globals.h"

#include <wx/checkbox.h>

#include "gui/desktop.h"
#include "gui/pages/reportspage.h"
#include "lang/proj/lang_c_proj.h"

GlobalsOptionsPanel::GlobalsOptionsPanel(wxWindow* parent, const wxRect& view, GuiProject* project,
                                         const wxFont* font, IniFile* optionFile)
    : ConfigPage(parent, view, project, font, optionFile, "globalsOptions") {
  showComments_ = new wxCheckBox(this, wxID_ANY, "Show Associated Comments", wxPoint(10, 10), wxDefaultSize,
                                 0, wxDefaultValidator, "showcomments");
  int shown = 0;
  // Any non-zero value checks the box; if the getter leaves shown unchanged, it stays 0 and the
  // box starts unchecked.
  cProjGetZpIoreportsShowComments(&shown);
  showComments_->SetValue(shown != 0);
}

bool GlobalsOptionsPanel::Save(GuiProject*) {
  // Writes 1 or 0, whatever integer was read.
  cProjSetZpIoreportsShowComments(showComments_->GetValue() ? 1 : 0);
  return true;
}

GlobalsConfigFrame::GlobalsConfigFrame(wxWindow* parent, IniFile* optionFile, GuiProject* project,
                                       const wxFont* font)
    : ConfigFrame(parent, "Configure: Globals Used", project, font) {
  AddTab(1, "Options");
  // The option file goes only to the page; the frame keeps no copy.
  options_ = new GlobalsOptionsPanel(BasePanel(), ViewRect(), project, &FrameFont(), optionFile);
  AttachPage(1, options_);
  Finish(1, 440, 380, true);
  // Whatever size was kept, the frame opens centred on the screen.
  centerWindowOnScreen(this);
}

void installGlobalsConfigOpener() {
  setReportConfigOpener(kReportGlobalsUsed, [](wxWindow* parent, IniFile* ini, GuiProject* project,
                                               const wxFont& font) {
    // Each call builds a new frame.
    new GlobalsConfigFrame(parent, ini, project, &font);
  });
}
