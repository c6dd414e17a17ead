// The journey "reports DB HEADER": the project DB opened from the command
// line, Next; the table of contents' "Configure...": a header size of
// letters refused with "Invalid Header Size", then "120" and the header
// file HEADER saved; the Code Review "Configure...": "Colors", "Reset to
// Defaults", "Save"; the navigational view's "Configure...": "Graphics",
// "Advanced..." (the "Graphical Settings" dialog), "&Okay", "Save"; the
// Metrics "Configure...": every metric removed, "Cancel"; "&Exit".
// Afterwards the option file keeps HEADER as the last header file, the
// default code review colours and the graphical settings' switch and tab.
#include <filesystem>
#include <memory>

#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>

#include "gui/config/syntaxcolors.h"
#include "gui/config/tabstrip.h"
#include "gui/inifile.h"
#include "gui/mainwindow.h"
#include "gui/pages/reportspage.h"
#include "gui/project/colortables.h"
#include "gui/project/guiproject.h"
#include "gui/repcfg/codereview.h"
#include "gui/repcfg/graphsettings.h"
#include "gui/repcfg/metrics.h"
#include "gui/repcfg/navview.h"
#include "gui/repcfg/toc.h"
#include "gui/widgets/colorlist.h"
#include "pressmark_c/journeys.h"

namespace {

// windowTitled matches these titles exactly, so each must equal the frame's or dialog's title as
// shown.
const char kTocTitle[] = "Configure: Table Of Contents";

const char kReviewTitle[] = "Configure: Code Review";
const char kNavTitle[] = "Configure: Navigational/Maintenance view of Source (HTML)";
const char kSettingsTitle[] = "Graphical Settings";
const char kMetricsTitle[] = "Metrics Configuration";

// Each finder yields null when no window has the title or when the window found is of another
// type.
TocConfigFrame* tocFrame() { return dynamic_cast<TocConfigFrame*>(windowTitled(kTocTitle)); }
CodeReviewConfigFrame* reviewFrame() {
  return dynamic_cast<CodeReviewConfigFrame*>(windowTitled(kReviewTitle));
}
NavViewConfigFrame* navFrame() { return dynamic_cast<NavViewConfigFrame*>(windowTitled(kNavTitle)); }
GraphicalSettingsDialog* settingsDialog() {
  return dynamic_cast<GraphicalSettingsDialog*>(windowTitled(kSettingsTitle));
}
MetricsExportDialog* metricsDialog() {
  return dynamic_cast<MetricsExportDialog*>(windowTitled(kMetricsTitle));
}

// The project's metric list as stored.
std::vector<std::string> storedMetrics() {
  std::vector<std::string> names;
  if (journeyMain() && journeyMain()->Project()) journeyMain()->Project()->GetZpMetrics(names);
  return names;
}

// The code review colours in the option file (the rows under "0", "1", ...).
std::vector<std::string> reviewColorRows(IniFile& ini) {
  return readColorSection(ini, colorTableSection(ColorTable::CodeReview));
}

// The value of section/key in the option file as written on disk.
std::optional<std::string> writtenValue(const std::string& optionPath, const char* section,
                                        const char* key) {
  // A fresh IniFile built from the path's file name and directory reads the file as saved, not the
  // program's in-memory copy. A missing key gives nullopt, which compares unequal to any string in
  // the checks.
  std::filesystem::path path(optionPath);
  IniFile ini(path.filename().c_str(), path.parent_path().c_str());
  std::string value;
  if (!ini.GetString(section, key, value)) return std::nullopt;
  return value;
}

// Types into the table of contents' fields.
void typeToc(const std::string& size, const std::string* header) {
  // With no frame shown nothing is typed. A null header leaves the header file field as it is.
  TocConfigFrame* frame = tocFrame();
  if (!frame) return;
  frame->Options()->HeaderSize()->SetValue(wxString::FromUTF8(size));
  if (header) frame->Options()->HeaderFile()->SetValue(wxString::FromUTF8(*header));
}

}  // namespace

Journey reportsJourney(JourneyServices& services, const std::string& db,
                       const std::string& header, std::string& optionPath) {
  const std::string name = std::filesystem::path(db).stem().string();
  Journey j;
  j.programArgs = {db};
  // Each poll captures the option file's path into optionPath for the checks after the program
  // ends.
  j.steps.push_back({"the project " + db + " is open", nullptr,
                     [name, &optionPath] {
                       if (journeyMain() && journeyMain()->Ini())
                         optionPath = journeyMain()->Ini()->Path();
                       return title() == "Pressmark (Project: " + name + ")" && onPage(0) &&
                              nextEnabled();
                     },
                     "the main window does not show the project with Next enabled", 30000});
  j.steps.push_back({"\"Next\"", [] { postClick(controlLabelled(journeyMain(), "Next")); },
                     [] { return onPage(1) && journeyMain()->GetReportsPage()->IsShown(); },
                     "the reports page did not show"});

  // The table of contents.
  j.steps.push_back({"Table Of Contents \"Configure...\"",
                     [] { postClick(journeyMain()->GetReportsPage()->TocButton()); },
                     [] { return tocFrame() != nullptr && !journeyMain()->IsEnabled(); },
                     std::string("no modal \"") + kTocTitle + "\""});
  // "abc" must be refused. With no prepared answer, JourneyServices answers the box OK, and the
  // frame must stay open with the text unchanged.
  j.steps.push_back({"\"Html header size:\" \"abc\", \"Save\"",
                     [] {
                       typeToc("abc", nullptr);
                       postClick(controlLabelled(tocFrame(), "Save"));
                     },
                     [&services] {
                       // Tested for empty first, since back() on an empty vector is undefined.
                       return !services.boxTitles.empty() &&
                              services.boxTitles.back() == "Invalid Header Size" && tocFrame() &&
                              tocFrame()->Options()->HeaderSize()->GetValue() == "abc";
                     },
                     "no \"Invalid Header Size\" with the frame kept open"});
  j.steps.push_back({"\"120\" and " + header + ", \"Save\"",
                     [header] {
                       // typeToc gets a pointer to this lambda's own copy of header, which lives
                       // as long as the lambda does.
                       typeToc("120", &header);
                       postClick(controlLabelled(tocFrame(), "Save"));
                     },
                     [header] {
                       // Reads the main window's in-memory option file, so this passes once the
                       // frame has stored the value, before anything reaches the disk.
                       std::string value;
                       IniFile* ini = journeyMain()->Ini();
                       return !tocFrame() && journeyMain()->IsEnabled() &&
                              ini->GetString("TOC", "lastheaderfile", value) && value == header;
                     },
                     "the frame is open or TOC lastheaderfile is not the header"});

  // The code review's colours back to their defaults.
  j.steps.push_back({"Code Review \"Configure...\"",
                     [] {
                       postClick(
                           journeyMain()->GetReportsPage()->ConfigureButton(kReportCodeReview));
                     },
                     [] { return reviewFrame() != nullptr && !journeyMain()->IsEnabled(); },
                     std::string("no modal \"") + kReviewTitle + "\""});
  // Tabs are chosen by index. The expectation also checks that tab 3 reads "Colors", so a
  // reordered strip fails here rather than on a later step.
  j.steps.push_back({"\"Colors\"", [] { reviewFrame()->Tabs()->ClickTab(3); },
                     [] {
                       CodeReviewConfigFrame* frame = reviewFrame();
                       return frame && frame->Tabs()->TabLabel(3) == "Colors" &&
                              frame->Colors()->IsShown();
                     },
                     "the \"Colors\" page does not show"});
  j.steps.push_back({"\"Reset to Defaults\"",
                     [] { postClick(controlLabelled(reviewFrame(), "Reset to Defaults")); },
                     [] {
                       // The list's text must equal the default colours as formatted for editing,
                       // the same form the Save step compares against the option file.
                       return reviewFrame()->Colors()->List()->EntryText() ==
                              codeReviewColorsForEditing(true);
                     },
                     "the list does not hold the default colours"});
  j.steps.push_back({"\"Save\"", [] { postClick(controlLabelled(reviewFrame(), "Save")); },
                     [] {
                       return !reviewFrame() && journeyMain()->IsEnabled() &&
                              reviewColorRows(*journeyMain()->Ini()) ==
                                  codeReviewColorsForEditing(true);
                     },
                     "the frame is open or the option file lacks the default colours"});

  // The navigational view: the graphical settings kept as they are.
  j.steps.push_back({"navigational view \"Configure...\"",
                     [] { postClick(journeyMain()->GetReportsPage()->ConfigureButton(kReportNavView)); },
                     [] { return navFrame() != nullptr && !journeyMain()->IsEnabled(); },
                     std::string("no modal \"") + kNavTitle + "\""});
  // Tab 4 must be the Graphics page, and "Advanced..." must be enabled before the next step clicks
  // it.
  j.steps.push_back({"\"Graphics\"", [] { navFrame()->Tabs()->ClickTab(4); },
                     [] {
                       NavViewConfigFrame* frame = navFrame();
                       return frame && frame->Graphics()->IsShown() &&
                              frame->Graphics()->Advanced()->IsEnabled();
                     },
                     "the \"Graphics\" page does not show \"Advanced...\""});
  j.steps.push_back({"\"Advanced...\"", [] { postClick(controlLabelled(navFrame(), "Advanced...")); },
                     [] { return settingsDialog() != nullptr && settingsDialog()->IsModal(); },
                     std::string("no modal \"") + kSettingsTitle + "\""});
  j.steps.push_back({"\"&Okay\"", [] { postClick(controlLabelled(settingsDialog(), "&Okay")); },
                     [] {
                       // resetonchange must be 1, while the tab only has to be present with any
                       // value. The navigational view frame must still be open after the dialog
                       // closed.
                       int reset = 0, tab = 0;
                       IniFile* ini = journeyMain()->Ini();
                       return !settingsDialog() && navFrame() && ini->GetInt("GRAPHICS", "resetonchange", reset) &&
                              reset == 1 && ini->GetInt("GRAPHICS_SETTINGS", "tab", tab);
                     },
                     "the dialog is open or the option file lacks its switch and tab"});
  j.steps.push_back({"\"Save\"", [] { postClick(controlLabelled(navFrame(), "Save")); },
                     [] { return !navFrame() && journeyMain()->IsEnabled(); },
                     "the navigational view frame is still open"});

  // The metrics: everything removed, then cancelled.
  auto metricsBefore = std::make_shared<std::vector<std::string>>();
  // The snapshot is taken in the act, just before the dialog opens. It sits in a shared_ptr
  // because this act and the "Cancel" step's expectation both run long after this function
  // returned, when a captured local would no longer exist.
  j.steps.push_back({"Metrics \"Configure...\"",
                     [metricsBefore] {
                       *metricsBefore = storedMetrics();
                       postClick(journeyMain()->GetReportsPage()->ConfigureButton(kReportMetrics));
                     },
                     [] { return metricsDialog() != nullptr && !journeyMain()->IsEnabled(); },
                     std::string("no modal \"") + kMetricsTitle + "\""});
  j.steps.push_back({"every metric removed",
                     [] {
                       // Every row is selected, then UpdateButtons is called by hand, since
                       // SetSelection sends no selection event and Remove would otherwise keep its
                       // old state when clicked.
                       MetricsConfigPanel* panel = metricsDialog()->Panel();
                       wxListBox* selected = panel->Selected();
                       for (unsigned row = 0; row < selected->GetCount(); ++row) selected->SetSelection(row);
                       panel->UpdateButtons();
                       postClick(panel->RemoveButton());
                     },
                     [] {
                       MetricsConfigPanel* panel = metricsDialog()->Panel();
                       // The removed metrics must have moved to the available list, not vanished.
                       return panel->Selected()->GetCount() == 0 && panel->Available()->GetCount() > 0;
                     },
                     "metrics are left in the selected list"});
  j.steps.push_back({"\"Cancel\"", [] { postClick(metricsDialog()->Panel()->CancelButton()); },
                     [metricsBefore] {
                       // After Cancel, the project's stored list must equal the snapshot from
                       // before the dialog opened.
                       return !metricsDialog() && journeyMain()->IsEnabled() && storedMetrics() == *metricsBefore;
                     },
                     "the dialog is open or the project's metrics changed"});

  j.steps.push_back({"\"&Exit\" of \"&File\"",
                     [] { postMenu(journeyMain(), "&File", "&Exit"); },
                     [] { return journeyMain() == nullptr; }, "the main window is still open"});

  j.checks.push_back({"the option file holds TOC lastheaderfile " + header, nullptr,
                      [&optionPath, header] {
                        // An empty optionPath means the first step never saw an option file;
                        // writtenValue's nullopt also fails the comparison.
                        return !optionPath.empty() &&
                               writtenValue(optionPath, "TOC", "lastheaderfile") == header;
                      },
                      "not written"});
  j.checks.push_back({"the option file holds CRSYNTAX_COLORS \"0\" to \"6\", the default rows",
                      nullptr,
                      [&optionPath] {
                        if (optionPath.empty()) return false;
                        std::filesystem::path path(optionPath);
                        IniFile ini(path.filename().c_str(), path.parent_path().c_str());
                        // The file is read fresh from disk, as written when the program ended.
                        const std::vector<std::string> rows = reviewColorRows(ini);
                        // Seven rows stand for the keys "0" to "6", and their contents must equal
                        // the defaults as formatted for editing.
                        return rows.size() == 7 && rows == codeReviewColorsForEditing(true);
                      },
                      "not written"});
  j.checks.push_back({"the option file holds GRAPHICS resetonchange 1 and a GRAPHICS_SETTINGS tab", nullptr,
                      [&optionPath] {
                        // Both keys are read from disk. resetonchange must be exactly "1", while
                        // the tab may hold any value as long as it is there.
                        return !optionPath.empty() &&
                               writtenValue(optionPath, "GRAPHICS", "resetonchange") == "1" &&
                               writtenValue(optionPath, "GRAPHICS_SETTINGS", "tab").has_value();
                      },
                      "not written"});
  return j;
}
