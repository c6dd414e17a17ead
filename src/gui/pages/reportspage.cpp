/*
 * Builds the reports page: two fixed Configure... buttons for code sets and the table of contents,
 * and, on each BuildReportChecks, one check box per entry of the project's report table with an
 * optional Configure... button. PlaceColumn lines all buttons up right of the widest visible check
 * box and runs again after each build. Report buttons call the opener registered for their row
 * with the host's window, option file, project and font. CanLeave writes every label and value
 * back through cProjSetZpReports.
 */
#include "gui/pages/reportspage.h"

#include <algorithm>
#include <cstdlib>
#include <map>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/stattext.h>

#include "gui/desktop.h"
#include "gui/pages/codesetspanel.h"
#include "gui/pages/pagehost.h"
#include "gui/project/guiproject.h"
#include "lang/proj/lang_c_proj.h"

namespace {

// Created on first call, so registrations work whenever they happen, including from other files'
// static initializers.
std::map<int, ReportConfigOpener>& openers() {
  static std::map<int, ReportConfigOpener> table;
  return table;
}

// The ApiDoc row shows only while VLT_APIDOC is set (to anything).
bool apiDocShown() { return std::getenv("VLT_APIDOC") != nullptr; }

}  // namespace

void setReportConfigOpener(int row, ReportConfigOpener opener) { openers()[row] = std::move(opener); }

ReportsPage::ReportsPage(wxWindow* parent, int x, int y, int width, int height, const wxFont& font)
    : wxPanel(parent, wxID_ANY, wxPoint(x, y), wxSize(width, height), wxTAB_TRAVERSAL, "reports"),
      font_(font) {
  SetFont(font_);
  codeSetsText_ = new wxStaticText(this, wxID_ANY, "Select optional code sets", wxPoint(10, 10));
  int textWidth = 0;
  // Every fixed vertical position derives from this line height t: with t 16 the three texts sit
  // at 10, 51 and 82 and report rows start at 108.
  textExtentOf(codeSetsText_, codeSetsText_->GetLabel(), &textWidth, &textHeight_);
  const int t = textHeight_;
  reportsText_ = new wxStaticText(this, wxID_ANY, "Select Reports", wxPoint(10, t + 35));
  tocText_ = new wxStaticText(this, wxID_ANY, "Table Of Contents", wxPoint(35, 2 * t + 50));
  codeSets_ = new wxButton(this, wxID_ANY, "Configure...", wxDefaultPosition, wxDefaultSize, 0,
                           wxDefaultValidator, "Configure: Code Sets");
  toc_ = new wxButton(this, wxID_ANY, "Configure...", wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
                      "Configure: Table Of Contents");
  codeSets_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OpenCodeSetsFrame(); });
  toc_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OpenReportConfiguration(kReportToc); });
  PlaceColumn();
  Hide();
}

ReportsPage::~ReportsPage() = default;

void ReportsPage::BuildReportChecks() {
  // configures_ may hold nulls for rows that had no button.
  for (wxCheckBox* check : checks_) check->Destroy();
  for (wxButton* button : configures_)
    if (button) button->Destroy();
  checks_.clear();
  configures_.clear();

  const char* const* labels = nullptr;
  const int* values = nullptr;
  int count = 0;
  // Parallel arrays of count entries; a null array yields no rows.
  cProjGetZpReports(&labels, &values, &count);
  const bool apiDoc = apiDocShown();
  int y = 3 * textHeight_ + 60;
  for (int row = 0; labels && values && row < count; ++row) {
    const wxString label = labels[row] ? labels[row] : "";
    auto* check = new wxCheckBox(this, wxID_ANY, label, wxPoint(15, y), wxDefaultSize, 0, wxDefaultValidator,
                                 label);
    check->SetValue(values[row] != 0);
    check->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
      if (PageHost* host = pageHostOf(this)) host->UpdateNavigation();
    });
    checks_.push_back(check);
    // A hidden ApiDoc row does not advance y, so the next row takes its place on screen, yet
    // checks_ still keeps one entry per table row.
    if (row == kReportApiDoc && !apiDoc)
      check->Hide();  // its value still travels with the others
    else
      y += check->GetSize().GetHeight() + 10;
  }
  // One slot per check box, null for Globals and for a hidden ApiDoc row, so configures_ stays
  // index-aligned with checks_.
  for (int row = 0; row < static_cast<int>(checks_.size()); ++row) {
    wxButton* button = nullptr;
    if (row != kReportGlobals && (row != kReportApiDoc || apiDoc)) {
      button = new wxButton(this, wxID_ANY, "Configure...", wxDefaultPosition, wxDefaultSize, 0,
                            wxDefaultValidator, "Configure: " + checks_[row]->GetLabel());
      button->Bind(wxEVT_BUTTON, [this, row](wxCommandEvent&) { OpenReportConfiguration(row); });
    }
    configures_.push_back(button);
  }
  PlaceColumn();
}

void ReportsPage::PlaceColumn() {
  // The widest check box decides the column; before the first project the
  // texts above stand in for it.
  int m = 0;
  for (wxCheckBox* check : checks_)
    if (check->IsShown()) m = std::max(m, check->GetSize().GetWidth());
  // tocText_ sits 25 further right than codeSetsText_ (35 against 10).
  if (checks_.empty()) m = std::max(codeSetsText_->GetSize().GetWidth(), tocText_->GetSize().GetWidth() + 25);
  int checkHeight = codeSets_->GetBestSize().GetHeight();
  if (!checks_.empty()) checkHeight = checks_.front()->GetSize().GetHeight();
  // A widest check box of 180 puts every button at x 205.
  const int x = m + 25;
  const int width = codeSets_->GetBestSize().GetWidth();
  codeSets_->SetSize(x, 8, width, checkHeight);
  // Buttons take a check box's height and sit 2 above the code sets text, 3 above the table of
  // contents text, and 2 below their own row's check box.
  toc_->SetSize(x, 2 * textHeight_ + 47, width, checkHeight);
  for (size_t row = 0; row < checks_.size(); ++row)
    if (configures_[row]) configures_[row]->SetSize(x, checks_[row]->GetPosition().y + 2, width, checkHeight);
}

// Hidden rows count too, as a hidden ApiDoc check keeps its value.
int ReportsPage::AnyReportChecked() const {
  return std::any_of(checks_.begin(), checks_.end(), [](const wxCheckBox* check) { return check->GetValue(); })
             ? 1
             : 0;
}

int ReportsPage::CanLeave() {
  SaveReports();
  return 1;
}

void ReportsPage::SaveReports() {
  // Before the first build nothing is written, so the project's report keys stay as they were.
  if (checks_.empty()) return;
  std::vector<std::string> labels;
  std::vector<int> values;
  for (const wxCheckBox* check : checks_) {
    labels.push_back(check->GetLabel().utf8_string());
    values.push_back(check->GetValue() ? 1 : 0);
  }
  const std::vector<const char*> pointers = guiPointers(labels);
  cProjSetZpReports(pointers.data(), values.data(), static_cast<int>(values.size()));
}

void ReportsPage::OpenCodeSetsFrame() {
  PageHost* host = pageHostOf(this);
  GuiProject* project = host ? host->Project() : nullptr;
  if (!project) return;
  new CodeSetsFrame(pageHostWindow(this), project, &font_);
}

void ReportsPage::OpenReportConfiguration(int row) {
  auto it = openers().find(row);
  // A row with no opener, or an empty one, opens nothing; so does a page without a host or open
  // project.
  if (it == openers().end() || !it->second) return;
  PageHost* host = pageHostOf(this);
  if (!host || !host->Project()) return;
  it->second(pageHostWindow(this), host->Ini(), host->Project(), host->AppFont());
}
