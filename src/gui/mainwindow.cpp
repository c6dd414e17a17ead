/*
 * Builds the main window and runs its wizard. The constructor lays three pages over one panel,
 * with Previous, Next and two hints below them. Each page switch goes through ShowPage and then
 * UpdateNavigation, which sets the buttons and hints for page_ unless a run has cleared idle_.
 * Resizing re-applies the geometry through LayoutControls once constructed_ is set. The Help
 * commands find a file or address, open it with the program named in OPTIONS and warn when that
 * fails.
 */
#include "gui/mainwindow.h"

#include <filesystem>

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/stattext.h>

#include "gui/desktop.h"
#include "gui/dialogs/preferences.h"
#include "gui/edition.h"
#include "gui/inifile.h"
#include "gui/main/generatepage.h"
#include "gui/main/vltframe.h"
#include "gui/pages/projectpage.h"
#include "gui/pages/reportspage.h"
#include "gui/project/guiproject.h"
#include "gui/services.h"

namespace {

// Set by SetProjectHooks; while set, OpenProject and CreateProject hand their path to these
// instead of to the project page.
MainWindow::OpenHook openHook;
MainWindow::CreateHook createHook;

// Links the registered frame class in with the main window, so that the
// toolkit's class registry knows "vltFrame" in every program that has one.
[[maybe_unused]] const wxClassInfo* const registeredFrameClass = wxCLASSINFO(vltFrame);

// The maker's web site, from the location of its online manuals: the scheme
// and host ("https://host/"), and the host alone.
std::string siteRoot() {
  std::string location = onlineManualLocation(2) ? onlineManualLocation(2) : "";
  size_t scheme = location.find("://");
  size_t start = scheme == std::string::npos ? 0 : scheme + 3;
  size_t slash = location.find('/', start);
  return slash == std::string::npos ? location + "/" : location.substr(0, slash + 1);
}

std::string siteHost() {
  std::string root = siteRoot();
  size_t scheme = root.find("://");
  if (scheme != std::string::npos) root.erase(0, scheme + 3);
  if (!root.empty() && root.back() == '/') root.pop_back();
  return root;
}

// Gives false for an empty path, a directory or a path that cannot be checked; the error_code
// overload keeps is_regular_file from throwing.
bool fileExists(const std::string& path) {
  std::error_code error;
  return !path.empty() && std::filesystem::is_regular_file(path, error);
}

}  // namespace

MainWindow::MainWindow(IniFile* ini, int x, int y, int width, int height)
    : wxFrame(nullptr, wxID_ANY, "Pressmark", wxPoint(x, y), wxSize(width, height),
              wxDEFAULT_FRAME_STYLE, "frame"),
      ini_(ini) {
  CreateMenus();
  // The font is read before the panel and the pages are made, since each of them is given font_.
  font_ = applicationFont(ini);

  panel_ = new wxPanel(this, wxID_ANY, wxPoint(0, 0), GetClientSize(), wxTAB_TRAVERSAL, "panel");
  panel_->SetFont(font_);
  // The standard frame icon: the desktop theme's icon of a program.
  SetIcon(wxArtProvider::GetIcon(wxART_EXECUTABLE_FILE, wxART_FRAME_ICON));

  // Example: a client area of 600 x 400 with 80 x 25 buttons gives P = 400 - 50 - 15 = 335. The
  // pages fill (5, 5, 590, 335), the buttons sit at y 345 with Next at x 510, and the hints at y
  // 370.
  const wxSize client = GetClientSize();
  const int W = client.x, H = client.y;
  // Previous is made at its default size first, so that its measured size sets the size of both
  // buttons.
  previous_ = new wxButton(panel_, wxID_BACKWARD, "Previous", wxDefaultPosition,
                           wxDefaultSize, 0, wxDefaultValidator, "Previous");
  const wxSize button = previous_->GetSize();
  const int bw = button.x, bh = button.y;
  const int P = H - 2 * bh - 15;
  previous_->Disable();
  next_ = new wxButton(panel_, wxID_FORWARD, "Next", wxPoint(W - bw - 10, P + 10),
                       wxSize(bw, bh), 0, wxDefaultValidator, "Next");
  previous_->SetSize(10, P + 10, bw, bh);

  leftHint_ = new wxStaticText(panel_, wxID_ANY, "", wxPoint(10, H - bh - 5), wxDefaultSize, 0,
                               "left hint");
  rightHint_ = new wxStaticText(panel_, wxID_ANY, "", wxPoint(200, H - bh - 5), wxDefaultSize, 0,
                                "right hint");

  projectPage_ = new ProjectPage(panel_, 5, 5, W - 10, P, font_, ini);
  reportsPage_ = new ReportsPage(panel_, 5, 5, W - 10, P, font_);
  generatePage_ = new GeneratePage(panel_, 5, 5, W - 10, P, font_);
  pages_[0] = projectPage_;
  pages_[1] = reportsPage_;
  pages_[2] = generatePage_;

  Bind(wxEVT_CLOSE_WINDOW, &MainWindow::OnClose, this);
  Bind(wxEVT_SIZE, &MainWindow::OnSize, this);
  Bind(wxEVT_MENU, &MainWindow::OnMenu, this);
  next_->Bind(wxEVT_BUTTON, &MainWindow::OnNext, this);
  previous_->Bind(wxEVT_BUTTON, &MainWindow::OnPrevious, this);

  UpdateNavigation();
  // From here on OnSize re-lays the controls; size events that arrive during construction are only
  // passed on.
  constructed_ = 1;
}

// The pages, the panel and the controls go with the toolkit's window tree;
// the project page takes the option file with it and so writes it.
MainWindow::~MainWindow() = default;

void MainWindow::OpenProject(const char* path, int newProject) {
  if (!path) return;
  if (openHook) {
    openHook(path, newProject);
    return;
  }
  projectPage_->OpenProject(path, newProject);
}

void MainWindow::CreateProject(const char* path) {
  if (!path) return;
  if (createHook) {
    createHook(path);
    return;
  }
  projectPage_->CreateProject(path);
}

void MainWindow::SetProjectHooks(OpenHook open, CreateHook create) {
  openHook = std::move(open);
  createHook = std::move(create);
}

GuiProject* MainWindow::Project() const { return projectPage_ ? projectPage_->Project() : nullptr; }

void MainWindow::ProjectOpened() {
  GuiProject* project = Project();
  // pages_[2] is assigned last in the constructor, so this does nothing until all three pages
  // exist.
  if (!project || !pages_[2]) return;
  projectPage_->AddRecentProject(project->path.c_str());
  generatePage_->LoadOutputDirectory();
  reportsPage_->BuildReportChecks();
  UpdateTitle();
}

void MainWindow::UpdateTitle() {
  GuiProject* project = Project();
  if (project) {
    SetTitle(wxString::FromUTF8("Pressmark (Project: " + project->name + ")"));
  } else {
    SetTitle("Pressmark");
  }
}

void MainWindow::ShowPage(int index) {
  // Hides the page at page_ and shows the one at index; callers keep index within 0 to 2 and
  // refresh the buttons afterwards.
  pages_[page_]->Hide();
  page_ = index;
  pages_[page_]->Show();
}

void MainWindow::NextPage() {
  if (page_ == 2) return;
  // The current page's CanLeave decides whether the wizard moves on, so a page can hold it until
  // its input is complete.
  bool leave = page_ == 0 ? projectPage_->CanLeave() != 0 : reportsPage_->CanLeave() != 0;
  if (!leave) return;
  ShowPage(page_ + 1);
  UpdateNavigation();
}

void MainWindow::PreviousPage() {
  if (page_ == 0) return;
  ShowPage(page_ - 1);
  UpdateNavigation();
}

void MainWindow::OnNext(wxCommandEvent&) {
  // NextPage refreshes the buttons only when it advances, so the UpdateNavigation below also
  // restores Next after CanLeave refused.
  next_->Disable();
  NextPage();
  UpdateNavigation();
}

void MainWindow::OnPrevious(wxCommandEvent&) { PreviousPage(); }

void MainWindow::UpdateNavigation() {
  // The pages call it while they are being built, before all three exist;
  // while a run goes, the run owns the navigation (both buttons disabled).
  if (!pages_[2] || !idle_) return;
  // Next needs a selected project on page 0 and a checked report on page 1; on the last page it is
  // hidden.
  switch (page_) {
    case 0:
      previous_->Disable();
      previous_->Hide();
      next_->Show();
      next_->Enable(projectPage_->HasSelection() != 0);
      leftHint_->SetLabel("");
      rightHint_->SetLabel("Select Reports to generate ==>");
      break;
    case 1:
      previous_->Show();
      previous_->Enable();
      next_->Show();
      next_->Enable(reportsPage_->AnyReportChecked() != 0);
      leftHint_->SetLabel("<== Configure or select a project");
      rightHint_->SetLabel("Set output location and generate ==>");
      break;
    default:
      previous_->Show();
      previous_->Enable();
      next_->Disable();
      next_->Hide();
      leftHint_->SetLabel("<== Select Reports to generate");
      rightHint_->SetLabel("");
      break;
  }
  UpdateHints();
}

void MainWindow::UpdateHints() {
  const wxSize client = GetClientSize();
  const wxSize left = leftHint_->GetBestSize();
  const wxSize right = rightHint_->GetBestSize();
  // Example: a 600 x 400 client area with a 180 x 15 right hint places it at (415, 375), 5 pixels
  // in from the right edge and 10 up from the bottom.
  leftHint_->SetSize(5, client.y - 10 - left.y, left.x, left.y);
  rightHint_->SetSize(client.x - 5 - right.x, client.y - 10 - right.y, right.x, right.y);
}

void MainWindow::SetIdle(int idle) {
  wxMenuBar* bar = GetMenuBar();
  if (!idle) {
    // Positions 0 to 2 are the File, Options and Help menus. idle_ is set to 1 before
    // UpdateNavigation, because it returns early while idle_ is 0.
    for (int i = 0; i < 3; ++i) bar->EnableTop(i, false);
    previous_->Disable();
    next_->Disable();
    idle_ = 0;
  } else {
    for (int i = 0; i < 3; ++i) bar->EnableTop(i, true);
    idle_ = 1;
    UpdateNavigation();
  }
}

void MainWindow::LayoutControls() {
  const wxSize client = GetClientSize();
  const int W = client.x, H = client.y;
  panel_->SetSize(0, 0, W, H);
  const wxSize button = previous_->GetSize();
  const int bw = button.x, bh = button.y;
  const int P = H - 2 * bh - 15;
  // The buttons keep Previous's current size. With H 400 and bh 25 the hints go to y P + bh + 20 =
  // 380, and the right one ends 10 pixels from the right edge.
  next_->SetSize(W - bw - 10, P + 10, bw, bh);
  previous_->SetSize(10, P + 10, bw, bh);
  leftHint_->Move(10, P + bh + 20);
  rightHint_->Move(W - 10 - rightHint_->GetSize().x, P + bh + 20);
  for (wxWindow* page : pages_) page->SetSize(5, 5, W - 10, P);
}

void MainWindow::OnSize(wxSizeEvent& event) {
  // Skip lets the toolkit handle the size as well; before construction ends, the controls may not
  // all exist yet.
  event.Skip();
  if (!constructed_) return;
  LayoutControls();
}

void MainWindow::OnClose(wxCloseEvent& event) {
  // During a run (idle_ 0), a close that can be vetoed is refused; a forced close goes on.
  if (!idle_ && event.CanVeto()) {
    event.Veto();
    return;
  }
  if (IniFile* ini = Ini()) {
    int x = 0, y = 0;
    GetPosition(&x, &y);
    // Only a normal window with x of 0 or more stores its rectangle, so a maximized or minimized
    // window's geometry is not kept.
    if (!IsMaximized() && x >= 0 && !IsIconized()) {
      int w = 0, h = 0;
      GetSize(&w, &h);
      ini->SetInt("ZPMAINWINDOW", "x", x);
      ini->SetInt("ZPMAINWINDOW", "y", y);
      ini->SetInt("ZPMAINWINDOW", "w", w);
      ini->SetInt("ZPMAINWINDOW", "h", h);
    }
  }
  // The project is closed and the recent list saved while the project page still exists; an open
  // configuration frame is asked to close without force.
  projectPage_->CloseProject();
  projectPage_->SaveRecentProjects();
  if (wxWindow* config = projectConfigFrame()) config->Close(false);
  Destroy();
}

// Menus and commands.

namespace {

wxMenu* helpMenu() {
  auto* help = new wxMenu;
  help->Append(kMenuHelpContents, "&Help Contents");
  help->Append(kMenuPdfHelp, "&PDF Help Document");
  help->Append(kMenuDownloadPdf, "&Download PDF Help Document");
  help->Append(kMenuPerlApi, "PE&RL API Documentation...");
  help->AppendSeparator();
  help->Append(kMenuWebSite, "&VLT Web Site");
  help->Append(kMenuAbout, "&About");
  return help;
}

}  // namespace

void MainWindow::CreateMenus() {
  auto* file = new wxMenu;
  file->Append(kMenuSelectNewProject, "&Select New Project");
  file->AppendSeparator();
  file->Append(kMenuExit, "&Exit");
  auto* options = new wxMenu;
  options->Append(kMenuPreferences, "&Preferences");
  auto* bar = new wxMenuBar;
  bar->Append(file, "&File");
  bar->Append(options, "&Options");
  bar->Append(helpMenu(), "&Help");
  SetMenuBar(bar);
}

void MainWindow::OnMenu(wxCommandEvent& event) { OnMenuCommand(event.GetId()); }

void MainWindow::OnMenuCommand(int id) {
  switch (id) {
    case kMenuExit: Close(false); break;
    case kMenuSelectNewProject:
      // Goes straight back to the first page, without asking the current page's CanLeave.
      ShowPage(0);
      UpdateNavigation();
      break;
    case kMenuPreferences: OpenPreferences(); break;
    case kMenuHelpContents: OpenHelpContents(); break;
    case kMenuPerlApi: OpenPerlApi(); break;
    case kMenuPdfHelp: OpenPdfHelp(); break;
    case kMenuDownloadPdf: DownloadPdf(); break;
    case kMenuWebSite: OpenWebSite(); break;
    case kMenuAbout: AboutBox(this); break;
    default: break;
  }
}

namespace {

// The program configured under key of section OPTIONS, or none.
std::optional<std::string> optionProgram(IniFile* ini, const char* key) {
  std::string value;
  if (!ini || !ini->GetString("OPTIONS", key, value)) return std::nullopt;
  return value;
}

const char* orNone(const std::optional<std::string>& text) {
  // The pointer points into the optional's string; a temporary argument lives to the end of the
  // full expression, which covers the openWithProgram calls below.
  return text ? text->c_str() : nullptr;
}

void warnBox(wxWindow* parent, const std::string& text, const std::string& title) {
  guiServices().MessageBox(text, title, wxOK | wxICON_WARNING, parent);
}

}  // namespace

void MainWindow::OpenPreferences() { SoftwarePreferencesDialog dialog(this, Ini(), &font_); }

void MainWindow::OpenHelpContents() {
  // A missing file and a failed opening get separate warnings; this manual is opened with nullptr
  // as its program, not with a browser from OPTIONS.
  std::string path = manualLocation(programIdentity(), 0);
  if (!fileExists(path)) {
    warnBox(this, "File: " + path + "\nWas not found.", "File Not Found");
  } else if (!openWithProgram(nullptr, path.c_str())) {
    warnBox(this, "Could not view File: " + path + "\nNo chm file association found", "chm");
  }
}

void MainWindow::OpenPerlApi() {
  std::string path = perlApiHelpPage();
  if (!fileExists(path)) {
    warnBox(this, "Could not find help file:" + path, "Not Found");
  } else if (!openWithProgram(orNone(optionProgram(Ini(), "HTML_BROWSER")), path.c_str())) {
    warnBox(this, "Could not view " + path + "\nTry setting HTML browser.", "Browser Not Found");
  }
}

void MainWindow::OpenPdfHelp() {
  std::string path = manualLocation(programIdentity(), 2);
  // An existing PDF opens with PDF_BROWSER; a missing one leads to a yes/no question, and yes goes
  // on to DownloadPdf.
  if (fileExists(path)) {
    if (!openWithProgram(orNone(optionProgram(Ini(), "PDF_BROWSER")), path.c_str()))
      warnBox(this,
           "Could not view " + path + "\nTry setting PDF browser in software preferences.",
           "Browser Not Found");
    return;
  }
  int answer = guiServices().MessageBox(
      "File:" + path + "\nWas not found.\nDownload now from " + siteHost() + "?",
      "File Not Found", wxYES_NO | wxICON_WARNING, this);
  if (answer == wxYES) DownloadPdf();
}

void MainWindow::DownloadPdf() {
  std::string location = onlineManualLocation(2) ? onlineManualLocation(2) : "";
  if (!openWithProgram(orNone(optionProgram(Ini(), "HTML_BROWSER")), location.c_str()))
    warnBox(this,
         "Could not view " + location + "\nTry setting html browser in software preferences.",
         "Browser Not Found");
}

void MainWindow::OpenWebSite() {
  std::string home = siteRoot();
  if (!openWithProgram(orNone(optionProgram(Ini(), "HTML_BROWSER")), home.c_str())) {
    warnBox(this, "Need to set an HTML Browser", "Unable to Open Home Page");
    // The preferences dialog follows the warning, so that an HTML browser can be set there.
    OpenPreferences();
  }
}
