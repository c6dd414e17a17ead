// The main window of the GUI program: a three-page wizard (choose a
// project; choose code sets and reports; generate) with Previous and Next,
// two hint texts under them, and the menus File, Options and Help.
//
// The pages own what they show: the project page owns the open project and
// the option file (handed over by the constructor); the main window reaches
// both through it.
#pragma once

#include <functional>
#include <string>

#include <wx/font.h>
#include <wx/frame.h>

#include "gui/pages/pagehost.h"

class GeneratePage;
class GuiProject;
class IniFile;
class ProjectPage;
class ReportsPage;
class wxButton;
class wxMouseEvent;
class wxPanel;
class wxStaticText;
struct RunMessage;

// Ids of the menu commands.
enum MainMenuId {
  kMenuExit = 101,
  kMenuSelectNewProject = 102,
  kMenuPreferences = 201,
  kMenuHelpContents = 301,
  kMenuPerlApi = 302,
  kMenuPdfHelp = 303,
  kMenuDownloadPdf = 304,
  kMenuWebSite = 306,
  kMenuAbout = 307,
};

class MainWindow : public wxFrame, public PageHost {
 public:
  // The option file goes to the project page, which owns it and writes it
  // when it is destroyed with the window.
  MainWindow(IniFile* ini, int x, int y, int width, int height);
  ~MainWindow() override;

  // Opens the project database at path (newProject 1: just created, with
  // the defaults of a new project). Done by the project page.
  void OpenProject(const char* path, int newProject);
  // Creates a project database at path and opens it as a new project. Done
  // by the project page.
  void CreateProject(const char* path);
  // After a project was opened: it becomes the newest recent entry, the
  // Generate page shows its output directory, the reports page rebuilds
  // its report rows, the title names it.
  void ProjectOpened() override;
  // "Pressmark (Project: <name>)" with a project open, else "Pressmark".
  void UpdateTitle();

  // Next and Previous as their buttons do them (without the buttons' own
  // disabling first).
  void NextPage() override;
  void PreviousPage();
  // Previous, Next and the hints for the current page; every page calls it
  // after a change that can change Next's state.
  void UpdateNavigation() override;
  // 0 while a publishing run goes: menus grey, Previous and Next disabled,
  // closing refused. 1 when it ended.
  void SetIdle(int idle);
  int Idle() const { return idle_; }
  int PageIndex() const { return page_; }
  int LogLevel() const { return logLevel_; }
  void SetLogLevel(int level) { logLevel_ = level; }

  // The publishing run of the Generate page (gui/main/runhost.cpp): the
  // Generate button's action (saves the project settings, runs the
  // publishing run with the run host, opens the site after a run that went
  // through when AUTO_LAUNCH is on); one message of the run; the log level
  // and the database's progress callback for a run; the run's cancel, at
  // most once per run.
  void Generate();
  void OnRunMessage(const RunMessage& message);
  void PrepareRun();
  void CancelRun();

  // The menu commands by id (MainMenuId); other ids do nothing.
  void OnMenuCommand(int id);

  // The open project (held by the project page), or none.
  GuiProject* Project() const override;
  // The option file (owned by the project page), or none.
  IniFile* Ini() const override { return ini_; }
  const wxFont& AppFont() const override { return font_; }

  ProjectPage* GetProjectPage() const { return projectPage_; }
  ReportsPage* GetReportsPage() const { return reportsPage_; }
  GeneratePage* GetGeneratePage() const { return generatePage_; }
  wxPanel* Panel() const { return panel_; }
  wxButton* PreviousButton() const { return previous_; }
  wxButton* NextButton() const { return next_; }
  wxStaticText* LeftHint() const { return leftHint_; }
  wxStaticText* RightHint() const { return rightHint_; }

  // What the two project operations do instead of the project page's, for
  // tests of the start-up alone; none: the project page's.
  using OpenHook = std::function<void(const std::string& path, int newProject)>;
  using CreateHook = std::function<void(const std::string& path)>;
  static void SetProjectHooks(OpenHook open, CreateHook create);

 private:
  void CreateMenus();
  void LayoutControls();
  void UpdateHints();
  void OnClose(wxCloseEvent& event);
  void OnSize(wxSizeEvent& event);
  void OnMenu(wxCommandEvent& event);
  void OnNext(wxCommandEvent& event);
  void OnPrevious(wxCommandEvent& event);
  void ShowPage(int index);
  void OpenHelpContents();
  void OpenPerlApi();
  void OpenPdfHelp();
  void DownloadPdf();
  void OpenWebSite();
  void OpenPreferences();

  int idle_ = 1;
  int constructed_ = 0;
  int logLevel_ = 1;
  int page_ = 0;
  IniFile* ini_;
  wxFont font_;
  wxPanel* panel_ = nullptr;
  wxButton* previous_ = nullptr;
  wxButton* next_ = nullptr;
  wxStaticText* leftHint_ = nullptr;
  wxStaticText* rightHint_ = nullptr;
  ProjectPage* projectPage_ = nullptr;
  ReportsPage* reportsPage_ = nullptr;
  GeneratePage* generatePage_ = nullptr;
  wxWindow* pages_[3] = {nullptr, nullptr, nullptr};
};

// The application font from section APPLICATION_FONT of the option file
// (none: the defaults): a font description in xlsfontstr wins over
// family, style, weight, ptsize and face; charset applies in every case.
wxFont applicationFont(IniFile* ini);

// The lines one notch of the mouse wheel scrolls: the toolkit's setting
// carried by a wheel event, else 3 (the platform has no setting of its own
// to ask outside an event).
int mouseWheelLines();
int mouseWheelLines(const wxMouseEvent& event);
// A wheel turn as this system hands it on: the notches are the delta over
// 120 (truncated toward zero), the lines minus notches times linesPerNotch.
struct WheelTurn {
  int notches;
  int lines;
};
WheelTurn wheelTurn(int delta, int linesPerNotch);

// The modal "About" box over the parent.
void AboutBox(wxWindow* parent);
