// The application object of the GUI program and the steps of its start-up.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/timer.h>

class IniFile;
class MainWindow;

class MainApp : public wxApp {
 public:
  // Prepares the process's services, creates and shows the main window and
  // opens the project named on the command line.
  bool OnInit() override;
  int OnExit() override;

  // The programs configured in section OPTIONS (HTML_BROWSER, PDF_BROWSER),
  // or none; a text lives until the next call of the same getter.
  const char* HtmlBrowser();
  const char* PdfBrowser();

  MainWindow* Main() const { return main_; }

 private:
  MainWindow* main_ = nullptr;
  std::unique_ptr<wxTimer> terminateWatch_;
  std::string htmlBrowser_, pdfBrowser_;
};

wxDECLARE_APP(MainApp);

// The crash switches of the command line, in order, the program path
// included, case ignored: "-crash_log" installs the crash handler,
// "-no_crash_log" removes it, "-abort" installs it unless a switch came
// before and then ends the program; without either of the first two the
// handler is installed after the walk. The actions are the callers'.
struct CrashActions {
  std::function<void()> install, uninstall, abort;
};
void walkCrashOptions(const std::vector<std::string>& args, const CrashActions& actions);
// The walk with the real crash handler (-abort ends through its report).
void parseCrashOptions(const std::vector<std::string>& args);

// The main window's geometry from section ZPMAINWINDOW: 640 by 480 at
// (0, 0) and centred without key x; with it, x, y, w and h (each keeping
// its default when absent) kept on the screen.
struct MainGeometry {
  int x = 0, y = 0, width = 640, height = 480;
  bool center = true;
};
MainGeometry mainWindowGeometry(IniFile* ini);

// Start-up after the toolkit: debug pairs taken out of args, home
// directory, colours, crash switches, option file, window manager,
// database callbacks, the main window (shown) and the command line's
// project. The main window is returned.
MainWindow* startPressmark(std::vector<std::string>& args);
// The project named by the first argument after the program path unless
// it begins with '-': opened when the file exists, else the user is asked
// whether to create it.
void openCommandLineProject(MainWindow* main, const std::vector<std::string>& args);
