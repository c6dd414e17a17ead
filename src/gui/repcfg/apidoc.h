// The "Configure: ApiDoc" frame: what the API documentation report covers
// ("Options", ApidocOptionsPanel) and its page setup ("Formatting", the
// ApiDoc family of PageSetupPanel, shown empty). While open it is the
// program's one ApiDoc frame (OpenApidocFrame).
#pragma once

#include <string>
#include <vector>

#include "gui/config/configframe.h"

class PageSetupPanel;
class wxButton;
class wxCheckBox;
class wxChoice;
class wxCommandEvent;
class wxTextCtrl;

// A yes/no text of the Apidoc_ keys: on when it begins with "1".
bool apidocFlagOn(const char* text);

class ApidocOptionsPanel : public ConfigPage {
 public:
  ApidocOptionsPanel(wxWindow* parent, const wxRect& view, GuiProject* project,
                     const wxFont* font);

  // Writes the ten check boxes ("1" or "0", greyed ones too) and the
  // comment association, then hands the compiler field to SetChmCompiler.
  // Always true.
  bool Save(GuiProject* project) override;

  // The enabling rules: the class boxes follow "Document classes", the
  // compiler field follows "Create Html Help (.chm) output".
  void ApplyRules();

  // The check box of the label, or none.
  wxCheckBox* Box(const std::string& label) const;
  wxChoice* Association() const { return association_; }
  wxTextCtrl* Compiler() const { return compiler_; }
  // "Html Help compiler not found" beside an empty compiler field.
  wxWindow* CompilerNote() const { return note_; }

 private:
  struct Flag {
    const char* label;
    wxCheckBox* box;
  };
  std::vector<Flag> flags_;
  wxChoice* association_ = nullptr;
  wxTextCtrl* compiler_ = nullptr;
  wxWindow* note_ = nullptr;
};

class ApidocConfigFrame : public ConfigFrame {
 public:
  // Built on the tab given (1 "Options", 2 "Formatting"), registered as
  // the open ApiDoc frame, centred over the parent, modal and shown.
  ApidocConfigFrame(wxWindow* parent, int initialTab, GuiProject* project, const wxFont* font);
  ~ApidocConfigFrame() override;

  // The buttons' callbacks; the frame is the button's grandparent. Save
  // stores "Options", then "Formatting", and closes the frame; Cancel hides
  // the frame and closes it without storing.
  static void OnSave(wxButton& button, wxCommandEvent& event);
  static void OnCancel(wxButton& button, wxCommandEvent& event);

  ApidocOptionsPanel* Options() const { return options_; }
  PageSetupPanel* Formatting() const { return formatting_; }

 protected:
  void Register() override;
  void Unregister() override;

 private:
  ApidocOptionsPanel* options_ = nullptr;
  PageSetupPanel* formatting_ = nullptr;
};

// The ApiDoc frame while one is open, else none.
ApidocConfigFrame* OpenApidocFrame();

// Makes the ApiDoc row's "Configure..." open the frame (or bring the open
// one forward).
void installApidocOpener();
