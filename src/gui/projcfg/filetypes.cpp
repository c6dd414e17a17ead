/*
 * Builds the File Types tab: a radio box that picks C++, C or mixed parsing, and three extension
 * fields, where only the C and C++ fields depend on the mode and are enabled just for mixed.
 * Picking a mode or editing a field sets the changed flag that the frame reads. Edits made while
 * the constructor fills the fields are ignored through filling_. Save first runs Check, which
 * refuses when the C or C++ field is empty. It then writes the mode and the three texts into the
 * project and hands the texts to the C project layer.
 */
#include "gui/projcfg/filetypes.h"

#include <algorithm>
#include <vector>

#include <wx/msgdlg.h>
#include <wx/radiobox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "gui/projcfg/controls.h"
#include "gui/project/guiproject.h"
#include "gui/services.h"
#include "lang/proj/lang_c_proj.h"

namespace {

// Width in pixels of each extension field; the label beside it sets only the field's x.
const int kExtensionWidth = 250;
// Radio index of "mixed C/C++", the only mode that enables the C and C++ fields, and also the
// fallback for a stored mode out of range.
const int kMixed = 2;

// A label at (x, y) with its field to the right; the field.
wxTextCtrl* extensionField(wxWindow* parent, const char* label, const char* name, int x, int y,
                           const std::string& text, std::vector<wxWindow*>& captions) {
  // The caption is placed first because its width fixes the field's x; it is then moved down by
  // half the height difference, so it is centred on the field.
  auto* caption = configLabel(parent, label, wxPoint(x, y));
  captions.push_back(caption);
  auto* field = new wxTextCtrl(parent, wxID_ANY, wxString::FromUTF8(text),
                               wxPoint(x + caption->GetSize().x + 10, y), wxSize(kExtensionWidth, -1),
                               0, wxDefaultValidator, name);
  caption->Move(x, y + (field->GetSize().y - caption->GetSize().y) / 2);
  return field;
}

std::string textOf(const wxTextCtrl* field) { return std::string(field->GetValue().utf8_str()); }

}  // namespace

FileTypesPanel::FileTypesPanel(wxWindow* parent, const wxRect& view, GuiProject* project,
                               const wxFont* font)
    : ConfigPage(parent, view, project, font, nullptr, "filetypes") {
  configLabel(this, "Parse Source Files as...", wxPoint(10, 10));
  const wxString modes[] = {"C++", "C", "mixed C/C++"};
  mode_ = new wxRadioBox(this, wxID_ANY, "", wxPoint(10, 35), wxDefaultSize, 3, modes, 1,
                         wxRA_SPECIFY_COLS, wxDefaultValidator, "Language");
  int languageMode = project_->languageMode;
  // A stored mode below 0 or above 2 falls back to mixed, so the radio box always gets a valid
  // selection.
  if (languageMode < 0 || languageMode > kMixed) languageMode = kMixed;
  mode_->SetSelection(languageMode);
  mode_->Bind(wxEVT_RADIOBOX, &FileTypesPanel::OnMode, this);

  // y walks down the tab: 10 below the radio box come the mixed label, then each field with a gap
  // of 10, and 20 before the header field.
  int y = mode_->GetRect().GetBottom() + 1 + 10;
  auto* mixed = configLabel(this, "When Mixed File Types use...", wxPoint(10, y));
  y += mixed->GetSize().y + 5;
  std::vector<wxWindow*> captions;
  cpp_ = extensionField(this, "C++ extensions:", "Cpptext", 25, y, project_->extCpp, captions);
  y += cpp_->GetSize().y + 10;
  c_ = extensionField(this, "C   extensions:", "Ctext", 25, y, project_->extC, captions);
  y += c_->GetSize().y + 20;
  header_ = extensionField(this, "Header file extensions:", "htext", 10, y, project_->extHeader, captions);
  // The three fields in one column right of the widest label.
  int fieldX = 0;
  // Example: caption right edges at 120, 118 and 170 put all three fields at x 181, 11 past the
  // widest caption.
  for (wxWindow* caption : captions) fieldX = std::max(fieldX, caption->GetRect().GetRight() + 11);
  for (wxTextCtrl* field : {cpp_, c_, header_}) {
    field->Move(fieldX, field->GetPosition().y);
    field->Bind(wxEVT_TEXT, &FileTypesPanel::OnText, this);
  }
  EnableFields();
  filling_ = false;
}

void FileTypesPanel::EnableFields() {
  const bool mixed = mode_->GetSelection() == kMixed;
  cpp_->Enable(mixed);
  c_->Enable(mixed);
}

void FileTypesPanel::OnMode(wxCommandEvent&) {
  changed_ = true;
  EnableFields();
}

void FileTypesPanel::OnText(wxCommandEvent&) {
  if (!filling_) changed_ = true;
}

bool FileTypesPanel::Check() {
  // The header field may be empty; the C and C++ fields are both required even when the mode isn't
  // mixed.
  if (!c_->GetValue().empty() && !cpp_->GetValue().empty()) return true;
  guiServices().MessageBox("Need to enter a valid file extension", "Warning",
                           wxOK | wxICON_INFORMATION, GetParent());
  return false;
}

bool FileTypesPanel::Save(GuiProject* project) {
  // When Check refuses, nothing in the project or the C project layer is touched and the frame's
  // save stops with false.
  if (!Check()) return false;
  project->languageMode = mode_->GetSelection();
  project->extC = textOf(c_);
  project->extCpp = textOf(cpp_);
  project->extHeader = textOf(header_);
  project->SetLanguageMode(project->languageMode);
  cProjSetExtC(project->extC.c_str());
  cProjSetExtCpp(project->extCpp.c_str());
  cProjSetExtHeader(project->extHeader.c_str());
  return true;
}
