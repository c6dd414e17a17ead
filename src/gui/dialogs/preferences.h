// The "Software Preferences" dialog: the per-user program settings of
// section OPTIONS of the option file: the programs that open web pages
// (HTML_BROWSER) and the PDF manual (PDF_BROWSER), whether a finished run
// opens its site (AUTO_LAUNCH, default 1) and the detail of the generation
// log (LOG_LEVEL 0 verbose, 1 normal (default), 2 quiet).
#pragma once

#include <string>

#include <wx/dialog.h>
#include <wx/panel.h>

class IniFile;
class TabStrip;
class wxButton;
class wxCheckBox;
class wxChoice;
class wxStaticText;
class wxTextCtrl;

// True when the program text (blanks around it ignored, as the launcher
// ignores them) names a program: an executable file when it holds a '/',
// else an executable file in a directory of PATH or, failing that, in the
// current directory.
bool browserProgramFound(const std::string& text);

// Tab 1 "Browsers": "Html Browser:" and "Pdf  Browser:", each a one-line
// field (named "Html Browser" and "Pdf Browser") with a "..." button
// (named "html_browse" and "pdf_browse") that picks a file.
class BrowsersPage : public wxPanel {
 public:
  BrowsersPage(wxWindow* parent, IniFile* optionFile);
  // For each field, leading blanks dropped: a text left is stored as
  // typed, an empty one removes the key. 1.
  int Save(IniFile* optionFile);
  // True with the first field whose program cannot be found (its label
  // without the colon, and its trimmed text); false when both fields are
  // blank or name programs that can be found.
  bool FindMissingProgram(std::string& label, std::string& program) const;

  wxTextCtrl* HtmlField() const { return html_; }
  wxTextCtrl* PdfField() const { return pdf_; }

 private:
  void OnSize(wxSizeEvent& event);
  void Browse(wxTextCtrl* field, const char* title);

  wxStaticText* htmlLabel_;
  wxStaticText* pdfLabel_;
  wxTextCtrl* html_;
  wxTextCtrl* pdf_;
  wxButton* htmlBrowse_;
  wxButton* pdfBrowse_;
};

// Tab 2 "Options": "Automatically launch report on completion" (named
// "auto_launch") and "Logging level of detail: " (named "log_level") with
// "verbose", "normal", "quiet".
class OptionsPage : public wxPanel {
 public:
  OptionsPage(wxWindow* parent, IniFile* optionFile);
  // AUTO_LAUNCH 1 or 0, LOG_LEVEL the item's position. 1.
  int Save(IniFile* optionFile);

  wxCheckBox* AutoLaunch() const { return autoLaunch_; }
  wxChoice* LogLevel() const { return logLevel_; }

 private:
  wxCheckBox* autoLaunch_;
  wxChoice* logLevel_;
};

class SoftwarePreferencesDialog : public wxDialog {
 public:
  // Builds the dialog, shows it modally over parent and returns after it
  // closed. "&Okay" saves (a browser that cannot be found is said in a box
  // and the dialog stays open with its entries); "&Cancel" and the close
  // box save nothing. Made on the caller's stack: it is gone when the
  // caller's scope ends.
  SoftwarePreferencesDialog(wxWindow* parent, IniFile* optionFile, const wxFont* font);

  // Saves both pages into the option file, browsers first.
  void Save();

  TabStrip* Tabs() const { return tabs_; }
  BrowsersPage* Browsers() const { return browsers_; }
  OptionsPage* Options() const { return options_; }
  wxButton* OkayButton() const { return okay_; }
  wxButton* CancelButton() const { return cancel_; }

 private:
  void OnOkay();
  void OnClose(wxCloseEvent& event);

  IniFile* optionFile_;
  TabStrip* tabs_;
  BrowsersPage* browsers_;
  OptionsPage* options_;
  wxButton* okay_;
  wxButton* cancel_;
};
