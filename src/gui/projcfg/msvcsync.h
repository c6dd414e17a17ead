// The "MSVC" tab of a C/C++ project's configuration frame: whether the
// project follows a Visual C++ workspace, solution or project file, which
// file and configuration, what that file holds for the configuration, and
// "Apply", which stores the choice and synchronises.
//
// Applying first asks (when the file, the configuration or the sync flag
// changed) whether the copies made from the previous setting are kept
// ("leave settings") or removed, together with the files they added
// ("remove"); closing the question keeps them.
#pragma once

#include <functional>
#include <string>

#include "gui/config/configframe.h"

class wxButton;
class wxCheckBox;
class wxChoice;
class wxStaticText;
class wxTextCtrl;

// The message shared by the file checks of the panel.
inline constexpr const char* kMsvcValidFile =
    "Need to enter a valid *.dsp / *.dsw / *.vcp / *.vcw / *.vcproj / *.sln  file";

class MsvcSyncPanel : public ConfigPage {
 public:
  MsvcSyncPanel(wxWindow* parent, const wxRect& view, GuiProject* project, const wxFont* font);

  // The frame's Save: Apply when the panel changed; always true.
  bool Save(GuiProject* project) override;
  // Stores the panel and synchronises (the "Apply" button).
  void Apply();
  bool Changed() const { return changed_; }

  // The frame's part of Apply: before storing, unlock the current Visual
  // C++ sources in the Sources tab; after it, refill the Sources tab and
  // let the macros and include tabs reload their lists.
  void SetApplyHooks(std::function<void()> before, std::function<void()> after) {
    beforeApply_ = std::move(before);
    afterApply_ = std::move(after);
  }

  // Enter in the file field: checks the name, then lists its configurations.
  void EnterFile();
  // The listing of what the file in the field holds for the configuration.
  void RebuildListing();

  wxCheckBox* SyncBox() const { return sync_; }
  wxTextCtrl* FileText() const { return file_; }
  wxButton* BrowseButton() const { return browse_; }
  wxCheckBox* DefaultBox() const { return useDefault_; }
  wxChoice* ConfigurationChoice() const { return configuration_; }
  wxTextCtrl* Listing() const { return listing_; }
  wxButton* ApplyButton() const { return apply_; }

 private:
  void OnSizeEvent(wxSizeEvent& event);
  void OnSync(wxCommandEvent& event);
  void OnDefault(wxCommandEvent& event);
  void OnConfiguration(wxCommandEvent& event);
  void OnFileText(wxCommandEvent& event);
  void OnBrowse(wxCommandEvent& event);
  void OnApply(wxCommandEvent& event);
  void EnableControls();
  // Fills the choice with the configurations of the file; selects the
  // first (or the given one, when listed).
  void FillConfigurations(const std::string& file, const std::string& select);
  void Store();

  wxCheckBox* sync_ = nullptr;
  wxStaticText* fileLabel_ = nullptr;
  wxTextCtrl* file_ = nullptr;
  wxButton* browse_ = nullptr;
  wxCheckBox* useDefault_ = nullptr;
  wxStaticText* configurationLabel_ = nullptr;
  wxChoice* configuration_ = nullptr;
  wxStaticText* contains_ = nullptr;
  wxTextCtrl* listing_ = nullptr;
  wxButton* apply_ = nullptr;
  bool changed_ = false;
  bool filling_ = true;
  std::function<void()> beforeApply_, afterApply_;
};
