/*
 * Builds the "Html" page of the report options frame, and the frame itself. The page reads the
 * split mode, entities per page and allow-scripts flag from the project, and the title page from
 * the stored report logo value; Save writes them back. Check tests "n" only when the third mode is
 * chosen. The frame creates its three pages only when all three tabs were added. Its SaveAndClose
 * runs the Html page's Check before the base class saves any page. installReportOptionsOpener
 * registers a lambda that creates the frame on tab 1.
 */
#include "gui/repcfg/htmloptions.h"

#include <algorithm>
#include <string>
#include <vector>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/filedlg.h>
#include <wx/radiobox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "gui/config/tabstrip.h"
#include "gui/desktop.h"
#include "gui/pages/reportspage.h"
#include "gui/repcfg/labels.h"
#include "gui/project/guiproject.h"
#include "gui/repcfg/reportoptions.h"
#include "gui/repcfg/toc.h"
#include "gui/services.h"
#include "kdb/objects/kdb_project.h"

namespace {

// This text is only measured: its width sizes the "n" field and its height places that field
// vertically.
const char kPerPageProbe[] = "n  100000 ";

}  // namespace

HtmlOptionsPanel::HtmlOptionsPanel(wxWindow* parent, const wxRect& view, GuiProject* project,
                                   const wxFont* font)
    : ConfigPage(parent, view, project, font, nullptr, "htmloptions") {
  const wxString modes[] = {"Single", "Alphabetic", "Every n Entities"};
  split_ = new wxRadioBox(this, wxID_ANY, "", wxPoint(10, 10), wxDefaultSize, 3, modes, 1,
                          wxRA_SPECIFY_COLS, wxDefaultValidator, "split");
  // Without a project, mode 1 is used. A stored mode outside 0..2 also falls back to 1.
  const int mode = project ? project->htmlOption : 1;
  split_->SetSelection(mode >= 0 && mode < 3 ? mode : 1);
  const wxSize box = split_->GetSize();

  int tw = 0, th = 0;
  textExtentOf(this, kPerPageProbe, &tw, &th);
  // Centres the field on the text height within the lower half of the radio box, then moves it 5
  // down. For a box 90 high and text 16 high, y = 45 + 14 + 5 = 64.
  const int y = box.y / 2 + (box.y / 2 - th) / 2 + 5;
  auto* label = pageLabel(this, "n", wxPoint(box.x + 55, y));
  perPage_ = new wxTextCtrl(this, wxID_ANY, std::to_string(project ? project->htmlSplit : 250),
                            wxPoint(box.x + 55 + label->GetSize().x + 5, y), wxSize(tw, -1), 0,
                            wxDefaultValidator, "text");

  scripts_ = new wxCheckBox(this, wxID_ANY, "Allow Scripts", wxPoint(10, box.y + 25),
                            wxDefaultSize, 0, wxDefaultValidator, "allowscripts");
  scripts_->SetValue(project ? project->htmlAllowScripts != 0 : true);

  const int titleY = scripts_->GetRect().GetBottom() + 1 + 15;
  auto* titleLabel = pageLabel(this, "Title Page:", wxPoint(10, titleY));
  const char* logo = nullptr;
  kdb_pGetKenHtmlReportLogo(&logo);
  const int titleX = 10 + titleLabel->GetSize().x + 5;
  // The width makes the field's right edge land at x = 350 whatever the label's width, and the
  // browse button starts 20 further right.
  title_ = new wxTextCtrl(this, wxID_ANY, wxString::FromUTF8(logo ? logo : ""),
                          wxPoint(titleX, titleY), wxSize(350 - (titleX - 10), -1), 0,
                          wxDefaultValidator, "text");
  browse_ = new wxButton(this, wxID_ANY, "...", wxPoint(350 + 20, titleY), wxDefaultSize,
                         wxBU_EXACTFIT, wxDefaultValidator, "browse");

  split_->Bind(wxEVT_RADIOBOX, [this](wxCommandEvent&) { ApplyRule(); });
  browse_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ChooseTitlePage(); });
  // Runs once here so that "n" starts enabled or disabled to match the stored mode, before any
  // radio event arrives.
  ApplyRule();
}

void HtmlOptionsPanel::ApplyRule() { perPage_->Enable(split_->GetSelection() == 2); }

void HtmlOptionsPanel::ChooseTitlePage() {
  std::optional<std::string> chosen = guiServices().ChooseFile(
      wxGetTopLevelParent(this), "Select a title page", "", "", "*.*", wxFD_OPEN);
  // A cancelled dialog returns nothing and leaves the current title unchanged.
  if (chosen) title_->SetValue(wxString::FromUTF8(*chosen));
}

bool HtmlOptionsPanel::Check() {
  // With another mode the field is greyed and not the user's to fix: its
  // text is not checked (Save keeps the stored value when it is no number).
  if (split_->GetSelection() != 2) return true;
  const std::string text = trimBlanks(std::string(perPage_->GetValue().utf8_str()));
  // Accepts trimmed text of digits with at least one non-zero digit and at most nine characters.
  // The length limit keeps std::stoi in Save within int range. For example, " 0250 " passes, while
  // "000" and "1234567890" fail.
  if (isDigits(text) && std::any_of(text.begin(), text.end(), [](char c) { return c != '0'; }) &&
      text.size() <= 9)
    return true;
  guiServices().MessageBox("\"n\" (entities per page) must be a positive whole number, not \"" +
                               std::string(perPage_->GetValue().utf8_str()) + "\"",
                           "Invalid Entities Per Page", wxOK | wxICON_INFORMATION,
                           wxGetTopLevelParent(this));
  return false;
}

bool HtmlOptionsPanel::Save(GuiProject* project) {
  if (!Check()) return false;
  project->htmlOption = split_->GetSelection();
  const std::string text = trimBlanks(std::string(perPage_->GetValue().utf8_str()));
  // With a mode other than the third, Check never looked at the text, so this condition alone
  // decides. Digit text of up to nine characters is stored; any other text leaves htmlSplit as it
  // was.
  if (isDigits(text) && text.size() <= 9) project->htmlSplit = std::stoi(text);
  project->htmlAllowScripts = scripts_->GetValue() ? 1 : 0;
  project->SetHtmlOptions(project->htmlOption, project->htmlSplit, project->htmlAllowScripts);
  const std::string logo(title_->GetValue().utf8_str());
  // An empty title passes null to the setter instead of an empty string.
  kdb_pSetKenHtmlReportLogo(logo.empty() ? nullptr : logo.c_str());
  return true;
}

ReportOptionsFrame::ReportOptionsFrame(wxWindow* parent, int initialTab, GuiProject* project,
                                       IniFile* optionFile, const wxFont* font)
    : ConfigFrame(parent, "Configure: Kenwise Reports", project, font) {
  // The && stops at the first tab that fails to add. The pages are then not created and the three
  // page pointers stay null.
  const bool tabs = AddTab(1, "Options") && AddTab(2, "Reports") && AddTab(3, "Html");
  if (tabs) {
    std::vector<std::string> labels, titles;
    std::vector<int> values, enabled;
    project->GetReportFlags(labels, values);
    project->GetReports(titles, enabled);
    options_ = new ReportOptionsPanel(BasePanel(), ViewRect(), labels, values,
                                      static_cast<int>(labels.size()), project, optionFile,
                                      &FrameFont());
    AttachPage(1, options_);
    selection_ = new ReportSelectionPanel(BasePanel(), ViewRect(), titles, enabled,
                                          static_cast<int>(titles.size()), project, &FrameFont());
    AttachPage(2, selection_);
    html_ = new HtmlOptionsPanel(BasePanel(), ViewRect(), project, &FrameFont());
    AttachPage(3, html_);
  }
  // The height follows the options page but never drops below 480, plus the tab strip, the cancel
  // button and margins. Without pages, the 480 floor alone applies.
  int height = std::max(480, options_ ? options_->TotalHeight() : 0) + Tabs()->TabHeight() + 10 +
               CancelButton()->GetSize().y + 75;
  int x = 0, y = 0, width = 640;
  keepWindowOnScreen(&x, &y, &width, &height, optionFile);
  Finish(initialTab, 640, height, false);
}

bool ReportOptionsFrame::SaveAndClose() {
  if (html_ && !html_->Check()) {
    // Switches to the Html tab so the user sees the field the message named.
    Tabs()->SetTabSelection(3);
    return false;
  }
  return ConfigFrame::SaveAndClose();
}

void installReportOptionsOpener() {
  setReportConfigOpener(kReportKenwise, [](wxWindow* parent, IniFile* ini, GuiProject* project,
                                           const wxFont& font) {
    new ReportOptionsFrame(parent, 1, project, ini, &font);
  });
}
