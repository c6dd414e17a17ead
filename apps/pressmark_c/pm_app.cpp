#include "pressmark_c/pm_app.h"

#include <csignal>
#include <memory>

#include <wx/timer.h>
#include <wx/font.h>

#include "ada/front/kenada_install.h"
#include "cfront/kenc_dbproject.h"
#include "graph/views/viewconfig.h"
#include "gui/colors.h"
#include "gui/dbcallbacks.h"
#include "gui/desktop.h"
#include "gui/edition.h"
#include "gui/inifile.h"
#include "gui/mainwindow.h"
#include "gui/repcfg/apidoc.h"
#include "gui/repcfg/codereview.h"
#include "gui/repcfg/globals.h"
#include "gui/repcfg/htmloptions.h"
#include "gui/repcfg/metrics.h"
#include "gui/repcfg/navview.h"
#include "gui/repcfg/toc.h"
#include "gui/services.h"
#include "gui/winmgr.h"
#include "util/system/debug.h"
#include "util/system/faultnote.h"
#include "util/system/fil.h"
#include "util/text/str.h"
#include "util/system/sys.h"
#include "util/system/vlthome.h"

namespace {

// SIGTERM and SIGINT ask the main window to close, as its close box does:
// the handler only notes the signal, and a timer of the event loop acts on
// it (also while a modal dialog runs its own loop).
volatile std::sig_atomic_t terminateRequested = 0;

void noteTerminate(int) { terminateRequested = 1; }

class TerminateWatch : public wxTimer {
 public:
  explicit TerminateWatch(MainApp* app) : app_(app) {}
  void Notify() override {
    if (!terminateRequested) return;
    terminateRequested = 0;
    if (MainWindow* main = app_->Main()) {
      main->Close();
    } else {
      app_->ExitMainLoop();
    }
  }

 private:
  MainApp* app_;
};

// The languages' kind tables and scanners (with the analysis driver's
// project over the open database, so that the analysis of a publishing run
// reads the settings of whichever project is open), the Ada analyzer that
// brings Ada databases up to date and writes their reports, and the view
// definitions.
void installLanguagesAndViews() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  kencDbProjectInstall();
  runSetAdaAnalyzer(ada::kenadaRunAnalyzer());
  configInstall();
}

}  // namespace

void walkCrashOptions(const std::vector<std::string>& args, const CrashActions& actions) {
  bool seen = false;
  for (const std::string& arg : args) {
    if (strICmp(arg.c_str(), "-crash_log") == 0) {
      actions.install();
      seen = true;
    } else if (strICmp(arg.c_str(), "-no_crash_log") == 0) {
      actions.uninstall();
      seen = true;
    } else if (strICmp(arg.c_str(), "-abort") == 0) {
      if (!seen) actions.install();
      actions.abort();
      return;
    }
  }
  if (!seen) actions.install();
}

void parseCrashOptions(const std::vector<std::string>& args) {
  walkCrashOptions(args, CrashActions{[] { FaultNote::Install(); }, [] { FaultNote::Uninstall(); },
                                      [] { sysFatal(); }});
}

MainGeometry mainWindowGeometry(IniFile* ini) {
  MainGeometry g;
  if (ini && ini->GetInt("ZPMAINWINDOW", "x", g.x)) {
    ini->GetInt("ZPMAINWINDOW", "y", g.y);
    ini->GetInt("ZPMAINWINDOW", "w", g.width);
    ini->GetInt("ZPMAINWINDOW", "h", g.height);
    keepWindowOnScreen(&g.x, &g.y, &g.width, &g.height, ini);
    g.center = false;
  }
  return g;
}

void openCommandLineProject(MainWindow* main, const std::vector<std::string>& args) {
  if (args.size() < 2 || args[1].empty() || args[1][0] == '-') return;
  const std::string& path = args[1];
  if (filExists(path.c_str())) {
    main->OpenProject(path.c_str(), 0);
    return;
  }
  int answer = guiServices().MessageBox("Create new project file " + path + "?",
                                        "File Does Not Exists",
                                        wxYES_NO | wxICON_INFORMATION, main);
  if (answer == wxYES) main->CreateProject(path.c_str());
}

MainWindow* startPressmark(std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  int argc = static_cast<int>(args.size());
  debugParseArgs(&argc, argv.data());
  args.assign(argv.begin(), argv.begin() + argc);

  vlthomeInit(args.empty() ? nullptr : args[0].c_str());
  // The languages' kind tables and scanners, and the view definitions that
  // every database open reads: before the first project is opened.
  installLanguagesAndViews();
  setDefaultColors();
  // What the reports page's "Configure..." buttons open.
  installCodeReviewConfigOpener();
  installGlobalsConfigOpener();
  installReportOptionsOpener();
  installApidocOpener();
  installTocOpener();
  installMetricsConfigOpener();
  installNavViewConfigOpener();
  parseCrashOptions(args);

  std::optional<std::string> directory = findOptionDirectory(programIdentity(), 1);
  auto* ini = new IniFile(programIdentity(), directory ? directory->c_str() : nullptr);
  WindowManager::Create(ini);
  installDatabaseCallbacks(
      wxFont(10, wxFONTFAMILY_ROMAN, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL), dbTimeCallback,
      dbErrorCallback);

  MainGeometry g = mainWindowGeometry(ini);
  auto* main = new MainWindow(ini, g.x, g.y, g.width, g.height);
  if (g.center) centerWindowOnScreen(main);
  main->Show();
  openCommandLineProject(main, args);
  return main;
}

bool MainApp::OnInit() {
  std::vector<std::string> args;
  for (int i = 0; i < argc; ++i) args.emplace_back(argv[i].utf8_str());
  struct sigaction action {};
  action.sa_handler = noteTerminate;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
  terminateWatch_ = std::make_unique<TerminateWatch>(this);
  terminateWatch_->Start(200);

  main_ = startPressmark(args);
  SetTopWindow(main_);
  main_->Bind(wxEVT_DESTROY, [this](wxWindowDestroyEvent& event) {
    if (event.GetEventObject() == main_) main_ = nullptr;
    event.Skip();
  });
  return true;
}

int MainApp::OnExit() {
  terminateWatch_.reset();
  return 0;
}

const char* MainApp::HtmlBrowser() {
  if (!main_ || !main_->Ini()->GetString("OPTIONS", "HTML_BROWSER", htmlBrowser_)) return nullptr;
  return htmlBrowser_.c_str();
}

const char* MainApp::PdfBrowser() {
  if (!main_ || !main_->Ini()->GetString("OPTIONS", "PDF_BROWSER", pdfBrowser_)) return nullptr;
  return pdfBrowser_.c_str();
}
