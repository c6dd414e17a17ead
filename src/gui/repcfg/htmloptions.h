// The "Configure: Kenwise Reports" frame ("Options", "Reports", "Html") and
// its "Html" page: how the HTML form of the reports is split into pages,
// whether scripts are allowed, and the title page.
#pragma once

#include "gui/config/configframe.h"

class ReportOptionsPanel;
class ReportSelectionPanel;
class wxButton;
class wxCheckBox;
class wxRadioBox;
class wxTextCtrl;

class HtmlOptionsPanel : public ConfigPage {
 public:
  HtmlOptionsPanel(wxWindow* parent, const wxRect& view, GuiProject* project, const wxFont* font);

  // True when "n" can be stored: with "Every n Entities" chosen it must be a
  // positive whole number (blanks around it allowed); otherwise a message
  // names the field and the answer is false.
  bool Check();
  // The split mode, entities per page and allow-scripts into the project
  // (GuiProject::SetHtmlOptions), then KenHtmlReportLogo from "Title Page:"
  // (none when empty). False, storing nothing, when Check refuses.
  bool Save(GuiProject* project) override;

  // "n" is enabled only with "Every n Entities".
  void ApplyRule();
  // "...": the file dialog "Select a title page"; a chosen path goes into
  // "Title Page:".
  void ChooseTitlePage();

  wxRadioBox* Split() const { return split_; }
  wxTextCtrl* PerPage() const { return perPage_; }
  wxCheckBox* AllowScripts() const { return scripts_; }
  wxTextCtrl* TitlePage() const { return title_; }
  wxButton* Browse() const { return browse_; }

 private:
  wxRadioBox* split_;
  wxTextCtrl* perPage_;
  wxCheckBox* scripts_;
  wxTextCtrl* title_;
  wxButton* browse_;
};

class ReportOptionsFrame : public ConfigFrame {
 public:
  // Built on the tab given (1 "Options", 2 "Reports", 3 "Html"), sized to
  // its "Options" page, centred, modal and shown; it deletes itself when
  // closed.
  ReportOptionsFrame(wxWindow* parent, int initialTab, GuiProject* project, IniFile* optionFile,
                     const wxFont* font);

  // The "Html" page is checked first, so that a refused "n" leaves every
  // page unstored; then the pages save in order and the frame closes.
  bool SaveAndClose() override;

  ReportOptionsPanel* Options() const { return options_; }
  ReportSelectionPanel* Selection() const { return selection_; }
  HtmlOptionsPanel* Html() const { return html_; }

 protected:
  int TabsPerRow() const override { return 3; }

 private:
  ReportOptionsPanel* options_ = nullptr;
  ReportSelectionPanel* selection_ = nullptr;
  HtmlOptionsPanel* html_ = nullptr;
};

// Makes the analysis reports' "Configure..." on the reports page open the
// frame.
void installReportOptionsOpener();
