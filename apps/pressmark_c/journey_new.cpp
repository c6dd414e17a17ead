// The journey "new DIR": a new project DIR/demo.kdc through "New", the
// Project Configuration frame it opens cancelled; the
// reports page's Next follows the report check boxes; Next and Previous; the
// HTML browser set in "&Preferences"; "&Exit".
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>

#include "gui/edition.h"
#include "gui/inifile.h"
#include "gui/main/generatepage.h"
#include "gui/mainwindow.h"
#include "gui/pages/reportspage.h"
#include "pressmark_c/journeys.h"

// The journey "new DIR".
Journey newProjectJourney(JourneyServices& services, const std::string& dir,
                          std::string& optionPath) {
  // The project path has no extension; the "New Project" answer uses it as is, and the frame title
  // and the final check add ".kdc". Example: dir "/tmp/j" gives "/tmp/j/demo" and
  // "/tmp/j/demo.kdc".
  const std::string project = dir + "/demo";
  Journey j;
  // Before any project is open, the title has no project part, Previous is hidden and Next is
  // disabled on page 0.
  j.steps.push_back({"the main window \"Pressmark\" shows the project page", nullptr,
                     [] {
                       MainWindow* main = journeyMain();
                       return main && main->IsShownOnScreen() && title() == "Pressmark" &&
                              onPage(0) && !main->PreviousButton()->IsShown() && !nextEnabled();
                     },
                     "no main window on its project page with Next disabled"});
  // The answer is queued before the click so that the chooser the "New" button opens takes it; an
  // empty queue would cancel it.
  j.steps.push_back({"\"New\", the \"New Project\" dialog answered " + project,
                     [&services, project] {
                       services.files.push_back(project);
                       postClick(controlLabelled(journeyMain(), "New"));
                     },
                     [] { return title() == "Pressmark (Project: demo)"; },
                     "the title does not read \"Pressmark (Project: demo)\"", 30000});
  // The act does nothing if the frame has not appeared, and the expectation then fails by timeout.
  // The main window being enabled again shows the frame no longer holds it.
  j.steps.push_back({"the \"Project Configuration\" frame that New opened, \"Cancel\"",
                     [project] {
                       wxTopLevelWindow* frame =
                           windowTitled("Project Configuration (" + project + ".kdc)");
                       if (frame) postClick(controlLabelled(frame, "Cancel"));
                     },
                     [project] {
                       return !windowTitled("Project Configuration (" + project + ".kdc)") &&
                              journeyMain()->IsEnabled();
                     },
                     "the frame is still open"});
  // Goes through the window system, not a posted event, so the real pointer and button handling
  // are exercised.
  j.steps.push_back({"\"Next\", clicked through the window system",
                     [] { simulatedClick(journeyMain()->NextButton()); },
                     [] { return onPage(1) && journeyMain()->PreviousButton()->IsShown(); },
                     "the reports page did not show"});
  // Each box is cleared with a posted event, so the page's own handlers recompute Next; with no
  // report ticked, Next must be disabled.
  j.steps.push_back({"no report ticked",
                     [] {
                       ReportsPage* page = journeyMain()->GetReportsPage();
                       for (int row = 0; row < page->RowCount(); ++row)
                         postCheck(page->Check(row), false);
                     },
                     [] { return onPage(1) && !nextEnabled(); }, "Next is still enabled"});
  j.steps.push_back({"\"Metrics\" ticked",
                     [] {
                       postCheck(dynamic_cast<wxCheckBox*>(
                                     controlLabelled(journeyMain()->GetReportsPage(), "Metrics")),
                                 true);
                     },
                     [] { return nextEnabled(); }, "Next is not enabled"});
  // Next is found here by its label "Next" rather than through NextButton(), so the label itself
  // is checked too.
  j.steps.push_back({"\"Next\"", [] { postClick(controlLabelled(journeyMain(), "Next")); },
                     [] {
                       // On the last page Next is hidden, not merely disabled.
                       return onPage(2) && journeyMain()->GetGeneratePage()->IsShown() &&
                              !journeyMain()->NextButton()->IsShown();
                     },
                     "the Generate page did not show"});
  j.steps.push_back({"\"Previous\", clicked through the window system",
                     [] { simulatedClick(journeyMain()->PreviousButton()); },
                     [] { return onPage(1) && journeyMain()->GetReportsPage()->IsShown(); },
                     "the reports page did not come back"});
  j.steps.push_back({"\"&Preferences\" of \"&Options\"",
                     [] { postMenu(journeyMain(), "&Options", "&Preferences"); },
                     [] { return windowTitled("Software Preferences") != nullptr; },
                     "no \"Software Preferences\" dialog"});
  // The two leading spaces are deliberate: the "&Okay" step expects the option stored as
  // "/bin/true" without them.
  j.steps.push_back({"Html Browser \"  /bin/true\"",
                     [] {
                       // The dialog and field are looked up anew each time, and a missing field
                       // leaves the act a no-op and the expectation false.
                       auto* field = dynamic_cast<wxTextCtrl*>(
                           controlNamed(windowTitled("Software Preferences"), "Html Browser"));
                       if (field) field->SetValue("  /bin/true");
                     },
                     [] {
                       auto* field = dynamic_cast<wxTextCtrl*>(
                           controlNamed(windowTitled("Software Preferences"), "Html Browser"));
                       return field && field->GetValue() == "  /bin/true";
                     },
                     "no field \"Html Browser\" holding the text"});
  j.steps.push_back({"\"&Okay\"",
                     [] { postClick(controlLabelled(windowTitled("Software Preferences"), "&Okay")); },
                     [&optionPath] {
                       // Each poll writes the option file's path into optionPath, held by
                       // reference. The caller's string must therefore outlive the journey, since
                       // the checks read it after the program ended.
                       std::string value;
                       IniFile* ini = journeyMain()->Ini();
                       if (!ini) return false;
                       optionPath = ini->Path();
                       return !windowTitled("Software Preferences") &&
                              ini->GetString("OPTIONS", "HTML_BROWSER", value) &&
                              value == "/bin/true";
                     },
                     "the dialog is open or HTML_BROWSER is not \"/bin/true\""});
  j.steps.push_back({"\"&Exit\" of \"&File\"",
                     [] { postMenu(journeyMain(), "&File", "&Exit"); },
                     [] { return journeyMain() == nullptr; }, "the main window is still open"});

  j.checks.push_back({project + ".kdc is a file", nullptr,
                      [project] { return isFile(project + ".kdc"); }, "no database file"});
  j.checks.push_back({"the option file holds OPTIONS HTML_BROWSER /bin/true", nullptr,
                      [&optionPath] {
                        // An empty optionPath means the "&Okay" step never found the main window's
                        // option file, so the check fails without reading any file.
                        return !optionPath.empty() && writtenBrowser(optionPath) == "/bin/true";
                      },
                      "not written"});
  return j;
}
