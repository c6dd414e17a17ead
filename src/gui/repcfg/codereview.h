// The "Configure: Code Review" frame of the code review report: its cover
// sheet and classification line, the grouping of headers and files
// ("Options"), the page setup ("Formatting"), the source colours
// ("Colors") and the structure bars drawn beside nested code
// ("Structure bars"). Nothing reaches the project or the option file
// before "Save", and a page that refuses its input stores nothing: every
// page is checked before the first one is saved.
#pragma once

#include "gui/config/configframe.h"

class PageSetupPanel;
class SyntaxColorsPanel;
class wxButton;
class wxCheckBox;
class wxChoice;
class wxTextCtrl;

// "Options": the cover sheet image (with "..." to choose it), the
// classification markings and two check boxes.
class CodeReviewOptionsPanel : public ConfigPage {
 public:
  CodeReviewOptionsPanel(wxWindow* parent, const wxRect& view, GuiProject* project, const wxFont* font);

  // A cover image that is named must exist as a file: otherwise a message
  // names it and the answer is false.
  bool Check();
  // Check, then Cr_CoverSheetImage (also the option file's remembered
  // cover: CRDEFUALTS cover, removed for an empty field),
  // Cr_Classification, Cr_HeadersFirst and Cr_PdfPerFile.
  bool Save(GuiProject* project) override;
  // "...": the file chooser for the cover image.
  void ChooseCover();

  wxTextCtrl* Cover() const { return cover_; }
  wxButton* CoverButton() const { return browse_; }
  wxTextCtrl* Classification() const { return classification_; }
  wxCheckBox* HeadersFirst() const { return headersFirst_; }
  wxCheckBox* PdfPerFile() const { return pdfPerFile_; }

 private:
  wxTextCtrl* cover_;
  wxButton* browse_;
  wxTextCtrl* classification_;
  wxCheckBox* headersFirst_;
  wxCheckBox* pdfPerFile_;
};

// "Structure bars": whether and how the bars are drawn. While "Show
// structure bars" is off the controls below it are disabled.
class StructureBarsPanel : public ConfigPage {
 public:
  StructureBarsPanel(wxWindow* parent, const wxRect& view, GuiProject* project, const wxFont* font);

  // "Width:" and "Separation:" must be empty (the key stays) or a number
  // above 0, blanks around it allowed: otherwise a message names the field
  // and the answer is false.
  bool Check();
  // Check, then the six keys in their order (the two numbers without the
  // blanks around them; an empty field leaves its key).
  bool Save(GuiProject* project) override;
  // Enables the five controls below "Show structure bars" as it is checked.
  void ApplyEnabling();

  wxCheckBox* ShowBars() const { return show_; }
  wxChoice* Horizontal() const { return horizontal_; }
  wxChoice* ColorType() const { return color_; }
  wxTextCtrl* Width() const { return width_; }
  wxTextCtrl* Separation() const { return separation_; }
  wxCheckBox* Gutter() const { return gutter_; }

 private:
  wxCheckBox* show_;
  wxChoice* horizontal_;
  wxChoice* color_;
  wxTextCtrl* width_;
  wxTextCtrl* separation_;
  wxCheckBox* gutter_;
};

class CodeReviewConfigFrame : public ConfigFrame {
 public:
  // Tabs 1 "Options", 2 "Formatting", 3 "Colors", 4 "Structure bars";
  // built modal and shown on initialTab.
  CodeReviewConfigFrame(wxWindow* parent, int initialTab, GuiProject* project, const wxFont* font);

  // Checks every page first (the first refusal selects its tab and stores
  // nothing); then saves the pages in their order and closes.
  bool SaveAndClose() override;

  CodeReviewOptionsPanel* Options() const { return options_; }
  PageSetupPanel* Formatting() const { return formatting_; }
  SyntaxColorsPanel* Colors() const { return colors_; }
  StructureBarsPanel* StructureBars() const { return bars_; }

 private:
  CodeReviewOptionsPanel* options_;
  PageSetupPanel* formatting_;
  SyntaxColorsPanel* colors_;
  StructureBarsPanel* bars_;
};

// Lets the "Code Review (PDF)" row's "Configure..." open the frame.
void installCodeReviewConfigOpener();
