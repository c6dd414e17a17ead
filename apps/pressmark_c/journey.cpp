// pressmark_c_journey JOURNEY ARGS...: the GUI program with a driver that
// works its windows as a user would and checks what each step shows. Exit
// status 0 only when every step and every final check saw what it expected.
//
// Journeys:
//   new DIR   a new project DIR/demo.kdc through "New"; the reports page's
//             Next follows the report check boxes; Next and Previous; the
//             HTML browser set in "&Preferences"; "&Exit".
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <map>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/textctrl.h>

#include "gui/edition.h"
#include "gui/inifile.h"
#include "gui/main/generatepage.h"
#include "gui/mainwindow.h"
#include "gui/pages/reportspage.h"
#include "pressmark_c/journey_driver.h"
#include "pressmark_c/pm_app.h"

namespace {

bool isFile(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

std::string title() {
  MainWindow* main = journeyMain();
  return main ? std::string(main->GetTitle().utf8_str()) : std::string();
}

bool onPage(int index) {
  MainWindow* main = journeyMain();
  return main && main->PageIndex() == index;
}

bool nextEnabled() {
  MainWindow* main = journeyMain();
  return main && main->NextButton()->IsShown() && main->NextButton()->IsEnabled();
}

// The option file's value of OPTIONS/HTML_BROWSER as written on disk.
std::optional<std::string> writtenBrowser(const std::string& optionPath) {
  std::filesystem::path path(optionPath);
  IniFile ini(path.filename().c_str(), path.parent_path().c_str());
  std::string value;
  if (!ini.GetString("OPTIONS", "HTML_BROWSER", value)) return std::nullopt;
  return value;
}

struct Journey {
  std::vector<JourneyStep> steps;
  std::vector<JourneyStep> checks;  // after the program ended
};

// The journey "new DIR".
Journey newProjectJourney(JourneyServices& services, const std::string& dir,
                          std::string& optionPath) {
  const std::string project = dir + "/demo";
  Journey j;
  j.steps.push_back({"the main window \"Pressmark\" shows the project page", nullptr,
                     [] {
                       MainWindow* main = journeyMain();
                       return main && main->IsShownOnScreen() && title() == "Pressmark" &&
                              onPage(0) && !main->PreviousButton()->IsShown() && !nextEnabled();
                     },
                     "no main window on its project page with Next disabled"});
  j.steps.push_back({"\"New\", the \"New Project\" dialog answered " + project,
                     [&services, project] {
                       services.files.push_back(project);
                       postClick(controlLabelled(journeyMain(), "New"));
                     },
                     [] { return title() == "Pressmark (Project: demo)"; },
                     "the title does not read \"Pressmark (Project: demo)\"", 30000});
  j.steps.push_back({"\"Next\", clicked through the window system",
                     [] { simulatedClick(journeyMain()->NextButton()); },
                     [] { return onPage(1) && journeyMain()->PreviousButton()->IsShown(); },
                     "the reports page did not show"});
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
  j.steps.push_back({"\"Next\"", [] { postClick(controlLabelled(journeyMain(), "Next")); },
                     [] {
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
  j.steps.push_back({"Html Browser \"  /bin/true\"",
                     [] {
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
                        return !optionPath.empty() && writtenBrowser(optionPath) == "/bin/true";
                      },
                      "not written"});
  return j;
}

class JourneyApp : public MainApp {
 public:
  bool OnInit() override {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i].utf8_str());
    if (args.size() == 2 && args[0] == "new") {
      journey_ = newProjectJourney(services_, args[1], optionPath_);
    } else {
      std::fprintf(stderr, "usage: pressmark_c_journey new DIR\n");
      return false;
    }
    // The application starts as with no arguments of its own.
    argc = 1;
    if (!MainApp::OnInit()) return false;
    driver_.Begin(journey_.steps);
    return true;
  }

  int OnRun() override {
    int status = MainApp::OnRun();
    int journey = driver_.Finish(journey_.checks);
    return status != 0 ? status : journey;
  }

 private:
  JourneyServices services_;
  JourneyDriver driver_;
  Journey journey_;
  std::string optionPath_;
};

}  // namespace

// The application object is a JourneyApp; the rest of the program knows it
// as the MainApp it is.
MainApp& wxGetApp() { return *static_cast<MainApp*>(wxApp::GetInstance()); }
wxAppConsole* wxCreateApp() {
  wxAppConsole::CheckBuildOptions(WX_BUILD_OPTIONS_SIGNATURE, "pressmark_c_journey");
  return new JourneyApp;
}
wxAppInitializer wxTheAppInitializer(wxCreateApp);
wxIMPLEMENT_WXWIN_MAIN
