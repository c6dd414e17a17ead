/*
 * Edits a project's output settings: the output directory, purging of unused files, server mode
 * and its CGI-bin and publish directories. OutputOptionsPanel reads the current values through
 * cProjGet* calls when it is built. It enables the CGI-bin and publish fields only while server
 * mode is checked, and Save writes everything back through cProjSet* after checking the output
 * directory. OutputConfigDialog hosts the panel above Okay and Cancel, sizes itself to the panel's
 * content height and runs modally in its constructor. Okay closes only when Save succeeds, while
 * Cancel and the close box store nothing. An optional outside text field receives the saved
 * directory.
 */
#include "gui/dialogs/outputconfig.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "gui/desktop.h"
#include "gui/paths.h"
#include "gui/project/guiproject.h"
#include "gui/services.h"
#include "gui/winmgr.h"
#include "lang/proj/lang_c_proj.h"

namespace {

// These are the dialog's starting size and the basis for the field widths; the dialog is resized
// once the panel's content height is known.
const int kDialogWidth = 480;
const int kDialogHeight = 200;

std::string trimBlanks(const std::string& text) {
  // Only spaces and tabs are trimmed, so "  /srv/site\t" gives "/srv/site" and an all-blank text
  // gives "".
  size_t begin = 0, end = text.size();
  while (begin < end && (text[begin] == ' ' || text[begin] == '\t')) ++begin;
  while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t')) --end;
  return text.substr(begin, end - begin);
}

std::string textOf(const wxTextCtrl* field) { return std::string(field->GetValue().utf8_str()); }

wxString keyText(int (*get)(const char**)) {
  const char* value = nullptr;
  get(&value);
  // A getter that leaves the pointer null yields an empty field; the getter's return value is not
  // consulted.
  return wxString::FromUTF8(value ? value : "");
}

// A label at (x, y) with its text field to the right, both together width
// wide; the field height high, or as high as the toolkit draws it; the
// label stands on the field's middle line.
wxTextCtrl* fieldWithLabel(wxWindow* parent, const char* label, const char* name, int x, int y,
                           int width, int height, const wxString& value) {
  auto* text = new wxStaticText(parent, wxID_ANY, label, wxPoint(x, y));
  const int fieldX = x + text->GetSize().x + 5;
  auto* field = new wxTextCtrl(parent, wxID_ANY, value, wxPoint(fieldX, y), wxDefaultSize, 0,
                               wxDefaultValidator, name);
  const int fieldHeight = std::max(height, field->GetBestSize().y);
  // The field takes the total width less the label and its 5-pixel gap, but at least 40 pixels.
  field->SetSize(fieldX, y, std::max(40, width - (fieldX - x)), fieldHeight);
  // The offset is halved in integers: a 28-pixel field and a 17-pixel label give an offset of 5.
  text->Move(x, y + (fieldHeight - text->GetSize().y) / 2);
  return field;
}

}  // namespace

std::string defaultOutputDirectory(const GuiProject& project) {
  const std::string& path = project.path;
  const size_t slash = path.rfind('/');
  // Example: path "/work/proj.vlt" with name "proj" gives "/work/zp_proj", and a path without a
  // slash gives "./zp_proj". A path "/proj.vlt" gives "/zp_proj", because the directory part is
  // empty.
  const std::string directory = slash == std::string::npos ? std::string(".") : path.substr(0, slash);
  return directory + "/zp_" + project.name;
}

// Only a leading '/' counts as absolute, so "" and "~/site" do not.
bool isAbsoluteOutputDirectory(const std::string& path) { return !path.empty() && path[0] == '/'; }

// ---- OutputOptionsPanel ----

OutputOptionsPanel::OutputOptionsPanel(wxWindow* parent, const wxRect& view, GuiProject* project,
                                       const wxFont* font, wxTextCtrl* outputField)
    : ConfigPage(parent, view, project, font, nullptr, "outputoptions"), targetField_(outputField) {
  const int u = RowUnit();
  const int pageWidth = GetSize().x;

  // With kDialogWidth at 480, the label and field together get 380 pixels.
  output_ = fieldWithLabel(this, "Output directory:", "output_dir", 5, 10, kDialogWidth - 100,
                           u + 2, keyText(cProjGetZpOutputDir));
  const int fieldHeight = output_->GetSize().y;
  const int outputRight = output_->GetPosition().x + output_->GetSize().x;
  browse_ = new wxButton(this, wxID_ANY, "...", wxPoint(outputRight + 15, 10),
                         wxSize(-1, fieldHeight), wxBU_EXACTFIT, wxDefaultValidator,
                         "output_browse");

  int y = 10 + fieldHeight + 5;
  cleanup_ = new wxCheckBox(this, wxID_ANY, "Purge unused files from output directory.",
                            wxPoint(5, y), wxDefaultSize, 0, wxDefaultValidator, "cleanup");
  // The 1 is what the box shows if the getter leaves the value untouched.
  int cleanup = 1;
  cProjGetZpCleanup(&cleanup);
  cleanup_->SetValue(cleanup != 0);

  y += cleanup_->GetSize().y + 15;
  serverMode_ = new wxCheckBox(this, wxID_ANY, "Server mode", wxPoint(5, y), wxDefaultSize, 0,
                               wxDefaultValidator, "server_mode");
  int mode = 1;
  cProjGetZpMode(&mode);
  // Mode 1 is the non-server mode; any other stored value checks the box, and Save writes 2 for
  // it.
  serverMode_->SetValue(mode != 1);

  y += serverMode_->GetSize().y + 5;
  cgiBin_ = fieldWithLabel(this, "CgiBin directory: ", "cgibin", 20, y, pageWidth - 145,
                           fieldHeight, keyText(cProjGetZpCGIBin));
  y += fieldHeight + 5;
  publish_ = fieldWithLabel(this, "Publish directory:", "publish", 20, y, pageWidth - 145,
                            fieldHeight, keyText(cProjGetZpPublish));
  // The dialog reads this height to place its button row under the fields.
  contentHeight_ = y + fieldHeight + 15;
  // The panel is at least 440 pixels wide, and wider if the browse button reaches further.
  const int width = std::max(kDialogWidth - 40, browse_->GetPosition().x + browse_->GetSize().x + 5);
  SetSize(0, 0, width, contentHeight_);

  // Called before binding, so the fields already match the stored mode when first shown.
  UpdateServerFields();
  serverMode_->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { UpdateServerFields(); });
  browse_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnBrowse(); });
}

void OutputOptionsPanel::UpdateServerFields() {
  const bool on = serverMode_->GetValue();
  cgiBin_->Enable(on);
  publish_->Enable(on);
}

void OutputOptionsPanel::OnBrowse() {
  const std::string start = textOf(output_);
  // An empty field opens the folder chooser with no start directory.
  if (auto folder = SelectFolderDialog(wxGetTopLevelParent(this), start.empty() ? nullptr : start.c_str()))
    output_->SetValue(wxString::FromUTF8(*folder));
}

bool OutputOptionsPanel::Save(GuiProject*) {
  wxWindow* owner = wxGetTopLevelParent(this);
  // The directory is checked and stored without the blanks around it: a
  // blank kept at either end would make the run write its site elsewhere.
  const std::string directory = trimBlanks(textOf(output_));
  // Both checks run before anything is stored, so a rejected save changes none of the settings.
  if (directory.empty()) {
    guiServices().MessageBox("Need to enter an output directory", "Warning",
                             wxOK | wxICON_EXCLAMATION, owner);
    return false;
  }
  if (!isAbsoluteOutputDirectory(directory)) {
    guiServices().MessageBox("Directory " + directory +
                                 " is not an absolute name.\nNeed to enter a absolute directory",
                             "Warning", wxOK | wxICON_EXCLAMATION, owner);
    return false;
  }
  cProjSetZpOutputDir(directory.c_str());
  // ChangeValue writes the trimmed text back without raising a text event.
  output_->ChangeValue(wxString::FromUTF8(directory));
  if (targetField_) targetField_->SetValue(wxString::FromUTF8(directory));

  const std::string cgiBin = textOf(cgiBin_);
  const std::string publish = textOf(publish_);
  // These two fields are stored untrimmed; an empty field is passed as null.
  cProjSetZpCGIBin(cgiBin.empty() ? nullptr : cgiBin.c_str());
  cProjSetZpPublish(publish.empty() ? nullptr : publish.c_str());
  cProjSetZpCleanup(cleanup_->GetValue() ? 1 : 0);
  cProjSetZpMode(serverMode_->GetValue() ? 2 : 1);
  return true;
}

// ---- OutputConfigDialog ----

OutputConfigDialog::OutputConfigDialog(wxWindow* parent, GuiProject* project, const wxFont* font,
                                       wxTextCtrl* outputField)
    : wxDialog(parent, wxID_ANY, "Configure output options", wxPoint(0, 0),
               wxSize(kDialogWidth, kDialogHeight), wxDEFAULT_DIALOG_STYLE, "outputconfig"),
      project_(project) {
  const wxFont dialogFont = configFontOr(font);
  SetFont(dialogFont);
  auto* base = new wxPanel(this, wxID_ANY, wxPoint(0, 0), GetClientSize(), wxTAB_TRAVERSAL, "base");
  base->SetFont(dialogFont);

  // The panel starts with the full default size; the dialog is resized to fit it below.
  page_ = new OutputOptionsPanel(base, wxRect(0, 0, kDialogWidth, kDialogHeight), project, font,
                                 outputField);
  // The buttons stand 25 pixels below the panel's content.
  const int c = page_->ContentHeight();
  cancel_ = new wxButton(base, wxID_ANY, "Cancel", wxPoint(0, c + 25), wxDefaultSize, 0,
                         wxDefaultValidator, "cancel");
  okay_ = new wxButton(base, wxID_ANY, "Okay", wxPoint(0, c + 25), wxDefaultSize, 0,
                       wxDefaultValidator, "okay");
  const wxSize button = cancel_->GetSize();
  const int cw = std::max(GetClientSize().x, page_->GetSize().x);
  // The buttons sit around the middle, 10 pixels to either side. For example, with cw 480 and
  // 80-pixel buttons, Okay starts at 150 and Cancel at 250.
  okay_->SetSize(cw / 2 - button.x - 10, c + 25, button.x, button.y);
  cancel_->SetSize(cw / 2 + 10, c + 25, button.x, button.y);
  SetClientSize(cw, c + button.y + 40);
  base->SetSize(GetClientSize());

  okay_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOkay(); });
  cancel_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(wxID_CANCEL); });
  Bind(wxEVT_CLOSE_WINDOW, &OutputConfigDialog::OnClose, this);

  centerDialogOver(this, parent);
  ShowModal();
}

void OutputConfigDialog::OnOkay() {
  // After a failed Save, its message has already been shown and the dialog stays open.
  if (page_->Save(project_)) EndModal(wxID_OK);
}

void OutputConfigDialog::OnClose(wxCloseEvent&) {
  // The close box stores nothing.
  if (IsModal()) EndModal(wxID_CANCEL);
}

void configureOutput(wxWindow* mainWindow, GuiProject* project, const wxFont* font,
                     wxTextCtrl* outputField) {
  // The constructor runs the dialog modally, so this returns only after it has closed; the outcome
  // is not reported to the caller.
  OutputConfigDialog dialog(mainWindow, project, font, outputField);
}
