// The "File Types" tab of a C/C++ project's configuration frame: how
// sources are classed (C++, C or mixed, and the extensions of C, C++ and
// header files when mixed).
#pragma once

#include "gui/config/configframe.h"

class wxCommandEvent;
class wxRadioBox;
class wxTextCtrl;

class FileTypesPanel : public ConfigPage {
 public:
  FileTypesPanel(wxWindow* parent, const wxRect& view, GuiProject* project, const wxFont* font);

  // Whether the tab can be stored: false after the warning "Need to enter a
  // valid file extension" when the C or C++ extensions are empty. Stores
  // nothing; the frame asks every tab before it stores any.
  bool Check();
  // Check, then stores the language mode and the three extension texts (the
  // frame's SaveFileTypes step); false when Check refused.
  bool Save(GuiProject* project) override;
  bool Changed() const { return changed_; }

  wxRadioBox* ModeBox() const { return mode_; }
  wxTextCtrl* CppText() const { return cpp_; }
  wxTextCtrl* CText() const { return c_; }
  wxTextCtrl* HeaderText() const { return header_; }

 private:
  void OnMode(wxCommandEvent& event);
  void OnText(wxCommandEvent& event);
  void EnableFields();

  wxRadioBox* mode_ = nullptr;
  wxTextCtrl* cpp_ = nullptr;
  wxTextCtrl* c_ = nullptr;
  wxTextCtrl* header_ = nullptr;
  bool changed_ = false;
  bool filling_ = true;
};
