// The code sets and reports page, the second page of the main window: the
// "Configure: Code Sets" frame that limits the published sources, and one
// check box per report of the project's report table, each with its
// Configure... button. The check boxes are handed to the project on Next.
#pragma once

#include <functional>
#include <vector>

#include <wx/font.h>
#include <wx/panel.h>

class GuiProject;
class IniFile;
class wxButton;
class wxCheckBox;
class wxCommandEvent;
class wxStaticText;
class wxWindow;

// Report rows of the project's report table.
enum ReportRow {
  kReportNavView = 0,
  kReportCodeReview = 1,
  kReportMetrics = 2,
  kReportApiDoc = 3,  // shown only while VLT_APIDOC is set
  kReportKenwise = 4,
  kReportGlobalsUsed = 5,
  kReportGlobals = 6,  // no Configure... button
  kReportToc = -1,     // the table of contents' Configure...
};

// What a Configure... button opens: the frame of one report row (or of the
// table of contents, kReportToc), made with the main window as parent, the
// option file, the open project and the application font. The report
// configuration frames install theirs; a row without one opens nothing.
using ReportConfigOpener =
    std::function<void(wxWindow* parent, IniFile* ini, GuiProject* project, const wxFont& font)>;
void setReportConfigOpener(int row, ReportConfigOpener opener);

class ReportsPage : public wxPanel {
 public:
  // Built without report rows, hidden.
  ReportsPage(wxWindow* parent, int x, int y, int width, int height, const wxFont& font);
  ~ReportsPage() override;

  // Rebuilds the report rows from the open project's report table.
  void BuildReportChecks();
  // 1 when any report check box is checked, the hidden ApiDoc row too.
  int AnyReportChecked() const;
  // Next on this page: SaveReports; always 1.
  int CanLeave();
  // Hands every row's label and check box to the project's report keys.
  void SaveReports();

  // The code sets Configure...: the "Configure: Code Sets" frame.
  void OpenCodeSetsFrame();
  // A Configure... button of a report row or of the table of contents.
  void OpenReportConfiguration(int row);

  int RowCount() const { return static_cast<int>(checks_.size()); }
  wxCheckBox* Check(int row) const { return checks_.at(row); }
  // The row's Configure... button, or none.
  wxButton* ConfigureButton(int row) const { return configures_.at(row); }
  wxButton* CodeSetsButton() const { return codeSets_; }
  wxButton* TocButton() const { return toc_; }

 private:
  void PlaceColumn();
  void OnCheck(wxCommandEvent& event);
  void OnButton(wxCommandEvent& event);

  wxFont font_;
  int textHeight_ = 0;
  wxStaticText* codeSetsText_ = nullptr;
  wxButton* codeSets_ = nullptr;
  wxStaticText* reportsText_ = nullptr;
  wxStaticText* tocText_ = nullptr;
  wxButton* toc_ = nullptr;
  std::vector<wxCheckBox*> checks_;
  std::vector<wxButton*> configures_;  // none for a row without one
};
