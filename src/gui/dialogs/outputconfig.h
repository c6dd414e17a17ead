// The "Configure output options" dialog: where the publishing run writes
// the site (Zp_OutputDir), whether it purges stale files (Zp_Cleanup), and
// the server-mode directories (Zp_Mode, Zp_CGIBin, Zp_Publish). Opened by
// "Configure..." beside the Generate page's output directory, which it
// updates on success.
#pragma once

#include <string>

#include <wx/dialog.h>

#include "gui/config/configframe.h"

class GuiProject;
class wxButton;
class wxCheckBox;
class wxTextCtrl;

// The site's directory when the project names none: "zp_<name>" beside the
// project's database file ("<dir>/zp_<name>").
std::string defaultOutputDirectory(const GuiProject& project);

// An output directory must be absolute: it begins with "/".
bool isAbsoluteOutputDirectory(const std::string& path);

// The dialog's one page. Fields: "Output directory:" (named "output_dir")
// with "..." ("output_browse"), "Purge unused files from output directory."
// ("cleanup"), "Server mode" ("server_mode"), "CgiBin directory: "
// ("cgibin") and "Publish directory:" ("publish"); the two server-mode
// fields are enabled exactly while "Server mode" is on.
class OutputOptionsPanel : public ConfigPage {
 public:
  // outputField: the Generate page's output directory field that a
  // successful Save writes into, or none.
  OutputOptionsPanel(wxWindow* parent, const wxRect& view, GuiProject* project,
                     const wxFont* font, wxTextCtrl* outputField = nullptr);

  // The output directory, blanks around it removed, must be given and
  // absolute (else a warning and false, nothing stored); it is stored
  // trimmed and shown so in the Generate page's field. Then the server-mode
  // directories (an empty one removes its key, stored even while server
  // mode is off), the purge flag and the mode (2 server, 1 normal). True.
  bool Save(GuiProject* project) override;

  // The height of the page's content.
  int ContentHeight() const { return contentHeight_; }

  wxTextCtrl* OutputField() const { return output_; }
  wxButton* BrowseButton() const { return browse_; }
  wxCheckBox* CleanupBox() const { return cleanup_; }
  wxCheckBox* ServerModeBox() const { return serverMode_; }
  wxTextCtrl* CgiBinField() const { return cgiBin_; }
  wxTextCtrl* PublishField() const { return publish_; }

 private:
  void UpdateServerFields();
  void OnBrowse();

  wxTextCtrl* targetField_;
  wxTextCtrl* output_;
  wxButton* browse_;
  wxCheckBox* cleanup_;
  wxCheckBox* serverMode_;
  wxTextCtrl* cgiBin_;
  wxTextCtrl* publish_;
  int contentHeight_ = 0;
};

class OutputConfigDialog : public wxDialog {
 public:
  // Builds the dialog over the parent for the open project, shows it
  // modally and returns after it closed. "Okay" saves the page and closes
  // when the page accepted its input; "Cancel" and the close box store
  // nothing. font none: 10-point roman. Made on the caller's stack: it is
  // gone when the caller's scope ends.
  OutputConfigDialog(wxWindow* parent, GuiProject* project, const wxFont* font,
                     wxTextCtrl* outputField = nullptr);

  OutputOptionsPanel* Page() const { return page_; }
  wxButton* OkayButton() const { return okay_; }
  wxButton* CancelButton() const { return cancel_; }

 private:
  void OnOkay();
  void OnClose(wxCloseEvent& event);

  GuiProject* project_;
  OutputOptionsPanel* page_;
  wxButton* okay_;
  wxButton* cancel_;
};

// "Configure..." of the Generate page: the dialog with the main window as
// parent, the open project, the page's font and its output directory field.
void configureOutput(wxWindow* mainWindow, GuiProject* project, const wxFont* font,
                     wxTextCtrl* outputField);
