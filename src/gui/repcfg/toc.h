// The "Configure: Table Of Contents" frame: the HTML header file of the
// published table of contents and the height of its header area, one
// "Options" page. The header file chosen last is also kept in the option
// file (section "TOC", key "lastheaderfile") for projects created later.
#pragma once

#include <string>

#include "gui/config/configframe.h"

class wxButton;
class wxTextCtrl;

// Blanks (spaces, tabs, line ends) removed at both ends.
std::string trimBlanks(const std::string& text);
// True when the text is one or more decimal digits and nothing else.
bool isDigits(const std::string& text);

class TocOptionsPanel : public ConfigPage {
 public:
  TocOptionsPanel(wxWindow* parent, const wxRect& view, GuiProject* project, const wxFont* font,
                  IniFile* optionFile);

  // The header size must be digits (blanks around them allowed) and a named
  // header file must exist; otherwise a message says why, nothing is stored
  // and the answer is false. Then Zp_TocHeaderHeight, Zp_TocHeader (none
  // when the field is empty) and the option file's "lastheaderfile" (set or
  // removed).
  bool Save(GuiProject* project) override;

  // The "..." button: the file selector ("Header file", "*.html"), starting
  // in the directory of the field's path; a chosen path replaces the text.
  void ChooseHeader();

  wxTextCtrl* HeaderFile() const { return header_; }
  wxTextCtrl* HeaderSize() const { return size_; }
  wxButton* Browse() const { return browse_; }

 private:
  void Place(int width);

  wxTextCtrl* header_;
  wxTextCtrl* size_;
  wxButton* browse_;
  wxWindow* headerLabel_;
  wxWindow* sizeLabel_;
};

class TocConfigFrame : public ConfigFrame {
 public:
  // Built, centred over the parent, modal and shown; it deletes itself
  // when closed.
  TocConfigFrame(wxWindow* parent, IniFile* optionFile, GuiProject* project, const wxFont* font);

  TocOptionsPanel* Options() const { return options_; }

 private:
  TocOptionsPanel* options_ = nullptr;
};

// Makes the table of contents' "Configure..." on the reports page open
// the frame.
void installTocOpener();
