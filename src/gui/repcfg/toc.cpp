/*
 * Builds the table-of-contents page and its frame. The page shows the header file and header
 * height read through the C project getters, places them beside their labels on every resize and
 * offers a file chooser through guiServices. Its Save checks both fields before storing anything,
 * then stores them through the setters and mirrors the header path into the option file.
 * installTocOpener registers the frame's construction as the opener for kReportToc.
 */
#include "gui/repcfg/toc.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "gui/desktop.h"
#include "gui/inifile.h"
#include "gui/pages/reportspage.h"
#include "gui/repcfg/labels.h"
#include "gui/services.h"
#include "lang/proj/lang_c_proj.h"

// Works on unsigned char so bytes above 127 never reach isspace as negative values; "  12 " gives
// "12", and for blank-only text begin passes end, which gives an empty string.
std::string trimBlanks(const std::string& text) {
  const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
  auto begin = std::find_if_not(text.begin(), text.end(), blank);
  auto end = std::find_if_not(text.rbegin(), text.rend(), blank).base();
  return begin < end ? std::string(begin, end) : std::string();
}

// Empty text fails; a sign or a decimal point fails too, so "-1" and "1.5" are refused.
bool isDigits(const std::string& text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

namespace {

const char kSection[] = "TOC";
const char kLastHeader[] = "lastheaderfile";

// The getter fills a C string through its out parameter and its return value is ignored; a null
// answer shows as an empty field.
std::string keyText(int (*get)(const char**)) {
  const char* value = nullptr;
  get(&value);
  return value ? value : "";
}

int labelWidth(wxWindow* label) { return label->GetMinSize().x; }

}  // namespace

TocOptionsPanel::TocOptionsPanel(wxWindow* parent, const wxRect& view, GuiProject* project,
                                 const wxFont* font, IniFile* optionFile)
    : ConfigPage(parent, view, project, font, optionFile, "tocoptions") {
  // The controls are created at default positions; Place puts them where they belong.
  headerLabel_ = pageLabel(this, "Html header file:", wxDefaultPosition);
  header_ = new wxTextCtrl(this, wxID_ANY, wxString::FromUTF8(keyText(cProjGetZpTocHeader)),
                           wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "headerfile");
  browse_ = new wxButton(this, wxID_ANY, "...", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT,
                         wxDefaultValidator, "browse");
  sizeLabel_ = pageLabel(this, "Html header size:", wxDefaultPosition);
  size_ = new wxTextCtrl(this, wxID_ANY, wxString::FromUTF8(keyText(cProjGetZpTocHeaderHeight)),
                         wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "headersize");
  browse_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ChooseHeader(); });
  Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
    Place(event.GetSize().x);
    event.Skip();
  });
  Place(GetSize().x);
}

// Each field stands right of its label; label and field together take the
// width the layout gives them.
void TocOptionsPanel::Place(int width) {
  // The browse button is as high as a text field and sits in the top right corner; fields end 10
  // pixels left of it, e.g. width 440 and a 30-wide button give fieldWidth 380, so a 100-wide
  // label leaves a 275-wide header field and a 85-wide size field.
  const int fh = header_->GetBestSize().y;
  const int bw = browse_->GetBestSize().x;
  browse_->SetSize(width - bw - 10, 10, bw, fh);
  const int fieldWidth = width - bw - 30;
  const auto placeField = [fh](wxWindow* label, wxTextCtrl* field, int y, int total) {
    const int lw = labelWidth(label);
    // The label is centred vertically on its field's row; std::max below keeps each field at least
    // 20 wide.
    label->SetSize(10, y + (fh - label->GetMinSize().y) / 2, lw, -1);
    field->SetSize(10 + lw + 5, y, std::max(20, total - lw - 5), fh);
  };
  placeField(headerLabel_, header_, 10, fieldWidth);
  placeField(sizeLabel_, size_, fh + 20, fieldWidth / 2);
}

void TocOptionsPanel::ChooseHeader() {
  const std::string current(header_->GetValue().utf8_str());
  std::string directory;
  // An empty field gives an empty directory and leaves the starting folder to the dialog.
  if (!current.empty()) directory = std::filesystem::path(current).parent_path().string();
  std::optional<std::string> chosen = guiServices().ChooseFile(
      wxGetTopLevelParent(this), "Header file", directory, "", "*.html", wxFD_OPEN);
  // Cancelling leaves the field's text unchanged.
  if (chosen) header_->SetValue(wxString::FromUTF8(*chosen));
}

bool TocOptionsPanel::Save(GuiProject*) {
  // The size is checked first; a refused size returns before the header is looked at.
  const std::string height = trimBlanks(std::string(size_->GetValue().utf8_str()));
  if (!isDigits(height)) {
    guiServices().MessageBox("Header size must be positive integer value", "Invalid Header Size",
                             wxOK | wxICON_INFORMATION, wxGetTopLevelParent(this));
    return false;
  }
  const std::string header = trimBlanks(std::string(header_->GetValue().utf8_str()));
  // A header file that is not there would only fail the publishing run
  // later: it is refused here.
  std::error_code error;
  // The error_code overload keeps a failing status check from throwing: a path that can't be
  // checked, or a directory, counts as not existing.
  if (!header.empty() && !std::filesystem::is_regular_file(header, error)) {
    guiServices().MessageBox("Html header file \"" + header + "\" does not exist",
                             "Invalid Header File", wxOK | wxICON_INFORMATION,
                             wxGetTopLevelParent(this));
    return false;
  }
  // Nothing is stored until both checks have passed, so a refusal leaves the project as it was.
  cProjSetZpTocHeaderHeight(height.c_str());
  // An empty field stores a null pointer, not an empty string.
  cProjSetZpTocHeader(header.empty() ? nullptr : header.c_str());
  if (IniFile* ini = OptionFile()) {
    if (header.empty()) {
      // Removing the key keeps an emptied field from leaving the previous header remembered.
      ini->RemoveKey(kSection, kLastHeader);
    } else {
      ini->SetString(kSection, kLastHeader, header);
    }
  }
  return true;
}

TocConfigFrame::TocConfigFrame(wxWindow* parent, IniFile* optionFile, GuiProject* project,
                               const wxFont* font)
    : ConfigFrame(parent, "Configure: Table Of Contents", project, font) {
  // The page is built only when its tab could be added.
  if (AddTab(1, "Options")) {
    options_ = new TocOptionsPanel(BasePanel(), ViewRect(), project, &FrameFont(), optionFile);
    AttachPage(1, options_);
  }
  Finish(1, 440, 380, false);
}

void installTocOpener() {
  setReportConfigOpener(kReportToc, [](wxWindow* parent, IniFile* ini, GuiProject* project,
                                       const wxFont& font) {
    // The frame is not kept here; the frame itself owns its lifetime.
    new TocConfigFrame(parent, ini, project, &font);
  });
}
