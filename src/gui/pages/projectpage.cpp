/*
 * Keeps the recent-project list and the one open GuiProject for the first page of the main window.
 * The list lives in recent_ oldest first and is shown newest first. The button and list handlers
 * lead to AddRecentProject, which only changes the list, or to OpenProject, CreateProject and
 * CloseProject, which change the open project. Any other open project is closed and saved before a
 * new one is opened. File-level pointers record the page whose project saveProjectSettings saves
 * and the open Project Configuration frame, which is cleared when that frame is destroyed.
 */
#include "gui/pages/projectpage.h"

#include <algorithm>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/frame.h>
#include <wx/listbox.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include "graph/maini.h"
#include "gui/dbcallbacks.h"
#include "gui/desktop.h"
#include "gui/edition.h"
#include "gui/inifile.h"
#include "gui/pages/pagehost.h"
#include "gui/project/graphoptions.h"
#include "gui/project/guiproject.h"
#include "gui/services.h"
#include "lang/proj/lang_c_proj.h"

namespace {

// The open Project Configuration frame; cleared when that window goes.
wxWindow* configFrame = nullptr;

// The page whose project saveProjectSettings saves: the one page of the
// program (the latest built).
ProjectPage* currentPage = nullptr;

// True only when stat succeeds and the path is a regular file, so missing paths and directories
// never enter the recent list.
bool isRegularFile(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// When StatusMessage leaves text null, the number is named instead, e.g. status 7 gives "Database
// status 7".
std::string statusText(int status) {
  const char* text = nullptr;
  GuiProject::StatusMessage(status, &text);
  return text ? text : "Database status " + std::to_string(status);
}

// The edition's project filter, letters compared without regard to case.
bool matchesProjectFilter(const std::string& path) {
  // The pattern and the path are both lowered, so names that differ only in letter case still
  // match.
  return wxMatchWild(wxString(projectFileFilter()).Lower(), wxString(path).Lower(), false);
}

// A path with a directory part as it is; otherwise in the current directory.
std::string withDirectory(const std::string& path) {
  // Any slash keeps the path, even a relative "sub/p"; a bare "p.db" with cwd "/work" becomes
  // "/work/p.db".
  if (path.find('/') != std::string::npos) return path;
  std::string cwd = wxGetCwd().ToStdString();
  // The slash is added only when missing, so a cwd of "/" does not give "//p.db".
  if (cwd.empty() || cwd.back() != '/') cwd += '/';
  return cwd + path;
}

// Rows "0", "1", ... of the section up to the first missing number.
std::vector<std::string> numberedRows(IniFile* ini, const char* section) {
  std::vector<std::string> rows;
  // Stops at the first missing key: rows "0", "1", "3" give two values.
  for (int i = 0;; ++i) {
    std::string value;
    if (!ini->GetString(section, std::to_string(i).c_str(), value)) break;
    rows.push_back(value);
  }
  return rows;
}

using ColorsGet = int (*)(const char* const**, int*, int);
using ColorsSet = int (*)(const char* const*, int);

// Does nothing without a project or an option file, and nothing when the section has no rows.
void copyColors(GuiProject* project, IniFile* ini, const char* section, ColorsGet get, ColorsSet set) {
  if (!project || !ini) return;
  const char* const* items = nullptr;
  int count = 0;
  if (get(&items, &count, 0)) return;  // the project's own table stands
  std::vector<std::string> rows = numberedRows(ini, section);
  if (rows.empty()) return;
  std::vector<const char*> pointers = guiPointers(rows);
  set(pointers.data(), static_cast<int>(pointers.size()));
}

// Clears the frame pointer when the Project Configuration frame goes.
void watchConfigFrame(wxWindow* frame) {
  configFrame = frame;
  // Both checks are needed: the event object must be this frame, and configFrame must still point
  // at it, so a later frame stored in configFrame is not cleared. Skip lets other destroy handlers
  // run.
  frame->Bind(wxEVT_DESTROY, [frame](wxWindowDestroyEvent& event) {
    if (event.GetEventObject() == frame && configFrame == frame) configFrame = nullptr;
    event.Skip();
  });
}

}  // namespace

// The controls are built before LayoutControls sizes them and before the handlers that use them
// are bound.
ProjectPage::ProjectPage(wxWindow* parent, int x, int y, int width, int height, const wxFont& font,
                         IniFile* ini)
    : wxPanel(parent, wxID_ANY, wxPoint(x, y), wxSize(width, height), wxTAB_TRAVERSAL, "panel"),
      ini_(ini),
      font_(font) {
  SetFont(font_);
  title_ = new wxStaticText(this, wxID_ANY, "Select or create a new project", wxPoint(10, 10));
  list_ = new wxListBox(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr,
                        wxLB_SINGLE | wxLB_HSCROLL, wxDefaultValidator, "Recent Projects");
  new_ = new wxButton(this, wxID_ANY, "New", wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "New");
  browse_ = new wxButton(this, wxID_ANY, "Browse", wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
                         "Browse");
  remove_ = new wxButton(this, wxID_ANY, "Remove", wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
                         "Remove");
  configure_ = new wxButton(this, wxID_ANY, "Configure...", wxDefaultPosition, wxDefaultSize, 0,
                            wxDefaultValidator, "Configure...");
  label_ = new wxStaticText(this, wxID_ANY, "Project Selected: NONE", wxDefaultPosition, wxDefaultSize, 0,
                            "Project Selected");
  LayoutControls(width, height);

  list_->Bind(wxEVT_LISTBOX, &ProjectPage::OnSelect, this);
  list_->Bind(wxEVT_LISTBOX_DCLICK, &ProjectPage::OnDoubleClick, this);
  new_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { NewProject(); });
  browse_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { BrowseProject(); });
  remove_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { RemoveSelected(); });
  configure_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ConfigureSelected(); });
  Bind(wxEVT_SIZE, &ProjectPage::OnSize, this);

  // recent_ must be filled before AddRecentProject(nullptr) refills the list box. With no path,
  // nothing is selected, so Remove and Configure start disabled. This page becomes the one
  // saveProjectSettings saves.
  ReadRecentProjects();
  currentPage = this;
  AddRecentProject(nullptr);
  UpdateButtons();
}

ProjectPage::~ProjectPage() {
  // Cleared only when it still points here, so a newer page stays the target.
  if (currentPage == this) currentPage = nullptr;
  // The main window's close has closed the project; one still open (the
  // window destroyed without a close) is saved and closed here.
  CloseProject();
  // ini_ goes last: its destruction writes the option file.
}

// Example: width 600, height 400, text height 20 and a 100x30 button give a list at (15, 40) of
// 470x275. The buttons go at x 490, y 60, 100, 140 and 180, and the label at y 330. Below 20 wide
// or 40 high nothing moves.
void ProjectPage::LayoutControls(int width, int height) {
  int tw = 0, t = 0;
  title_->GetSize(&tw, &t);
  int bw = 0, bh = 0;
  configure_->GetBestSize(&bw, &bh);
  const int lw = width - bw - 30;
  const int lh = height - 3 * t - 65;
  if (lw < 20 || lh < 40) return;
  list_->SetSize(15, t + 20, lw, lh);
  const int bx = lw + 20;
  new_->SetSize(bx, 2 * t + 20, bw, bh);
  browse_->SetSize(bx, bh + 2 * t + 30, bw, bh);
  remove_->SetSize(bx, 2 * bh + 2 * t + 40, bw, bh);
  configure_->SetSize(bx, 3 * bh + 2 * t + 50, bw, bh);
  label_->Move(15, lh + t + 35);
}

void ProjectPage::OnSize(wxSizeEvent& event) {
  LayoutControls(event.GetSize().GetWidth(), event.GetSize().GetHeight());
  // Skip lets the default size handling run as well.
  event.Skip();
}

// Keys are read from "0" up to the first missing one, the order SaveRecentProjects writes. A path
// that is no longer a regular file, or is repeated, is dropped, so the first occurrence keeps its
// place.
void ProjectPage::ReadRecentProjects() {
  if (!ini_) return;
  for (int i = 0;; ++i) {
    std::string path;
    if (!ini_->GetString("PAST_PROJECTS", std::to_string(i).c_str(), path)) break;
    if (isRegularFile(path) && std::find(recent_.begin(), recent_.end(), path) == recent_.end())
      recent_.push_back(path);
  }
}

void ProjectPage::AddRecentProject(const char* path) {
  if (path) {
    // Removing before appending moves an existing entry: {a, b, c} with a gives {b, c, a}, shown
    // as a, c, b with a selected.
    recent_.erase(std::remove(recent_.begin(), recent_.end(), std::string(path)), recent_.end());
    recent_.emplace_back(path);
  }
  list_->Clear();
  for (auto it = recent_.rbegin(); it != recent_.rend(); ++it) list_->Append(wxString::FromUTF8(*it));
  // Only a new path is selected; after Clear with no path, nothing is.
  if (path) list_->SetSelection(0);
  UpdateButtons();
  UpdateSelectionLabel();
  if (PageHost* host = pageHostOf(this)) host->UpdateNavigation();
}

void ProjectPage::SaveRecentProjects() {
  if (!ini_) return;
  // The section is cleared first, so keys from an older, longer list do not remain. Key i always
  // holds recent_[i].
  ini_->ClearSection("PAST_PROJECTS");
  for (int i = static_cast<int>(recent_.size()) - 1; i >= 0; --i)
    ini_->SetString("PAST_PROJECTS", std::to_string(i).c_str(), recent_[i]);
}

int ProjectPage::HasSelection() const {
  const int selection = list_->GetSelection();
  // An entry with empty text counts as no selection.
  return selection != wxNOT_FOUND && !list_->GetString(selection).empty() ? 1 : 0;
}

int ProjectPage::CanLeave() {
  // OpenProject closes another open project before it tries, so a failed open leaves none and this
  // returns 0.
  if (list_->GetSelection() != wxNOT_FOUND) OpenSelected();
  return project_ ? 1 : 0;
}

void ProjectPage::OpenSelected() {
  const int selection = list_->GetSelection();
  if (selection == wxNOT_FOUND) return;
  // Turned back from UTF-8, as it was appended with FromUTF8.
  const std::string path = list_->GetString(selection).utf8_string();
  OpenProject(path.c_str(), 0);
}

void ProjectPage::UpdateButtons() {
  const bool selected = HasSelection();
  remove_->Enable(selected);
  configure_->Enable(selected);
  new_->Enable();
  browse_->Enable();
}

void ProjectPage::UpdateSelectionLabel() {
  const int selection = list_->GetSelection();
  label_->SetLabel(selection == wxNOT_FOUND ? wxString("Project Selected: NONE")
                                            : "Project Selected: " + list_->GetString(selection));
}

// Returns early for a null path or the same path text as the open project. Otherwise it closes the
// open project, installs the database callbacks and checks the name against the edition's filter.
// Then it opens the database and builds the GuiProject. Last it tells the host, or without a host
// adds the path to the recent list itself.
void ProjectPage::OpenProject(const char* path, int create) {
  if (!path) return;
  if (project_ && project_->path == path) return;
  if (project_) CloseProject();

  installDatabaseCallbacks(wxFont(10, wxFONTFAMILY_ROMAN, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL),
                           dbTimeCallback, dbErrorCallback);
  wxWindow* boxParent = this;
  if (matchesProjectFilter(path)) {
    const std::string full = withDirectory(path);
    std::string message;
    int code = 0;
    const int opened = maini_OpenDatabase(full.c_str(), &message, &code);
    // For an older database the project is built here so SetReparseAll can be set; the later
    // !project_ test then keeps it.
    if (opened && code == MAINI_OPEN_OLD_VERSION) {
      // Written by an older analysis (or by none yet, as a database just
      // created): every file is analysed again on the next run. A project
      // just created still takes the defaults of a new project.
      project_ = create ? GuiProject::CreateDefaults(full.c_str(), 1, ini_.get())
                        : GuiProject::LoadDefaults(full.c_str(), ini_.get());
      project_->SetReparseAll(1);
    }
    if (!opened) {
      // Without a message from the database layer, a general text names the Project Options file.
      if (message.empty())
        guiServices().MessageBox("The database file given in Project Options can not be opened",
                                 "Unable to open database", wxOK | wxICON_WARNING, boxParent);
      else
        guiServices().MessageBox(message, "Unable to Open database", wxOK | wxICON_WARNING, boxParent);
      return;
    }
    {
      std::optional<wxBusyCursor> busy;
      // The busy cursor is made only when an application object exists, and it ends with this
      // block.
      if (wxTheApp) busy.emplace();
      applyGraphOptionDefaults(ini_.get());
      if (!project_)
        project_ = create ? GuiProject::CreateDefaults(full.c_str(), 1, ini_.get())
                          : GuiProject::LoadDefaults(full.c_str(), ini_.get());
      // The host's ProjectOpened adds the recent entry and tells the other pages; without a host
      // only the recent list is updated.
      if (PageHost* host = pageHostOf(this))
        host->ProjectOpened();
      else
        AddRecentProject(project_->path.c_str());
    }
  } else {
    guiServices().MessageBox(std::string("Not an ") + projectFileFilter() + " kenwise project file",
                             "Unable to Open database", wxOK | wxICON_INFORMATION, boxParent);
  }
  // With no project open these copies return at once.
  copyCodeReviewColors(project_.get(), ini_.get());
  copyPublishColors(project_.get(), ini_.get());
  closeDbProgressWindow();
  UpdateButtons();
}

void ProjectPage::CreateProject(const char* path) {
  if (!path) return;
  if (project_) CloseProject();
  // A nonzero status shows its text and leaves no project open, since CloseProject already ran.
  if (const int status = createProjectDatabase(path)) {
    guiServices().MessageBox(statusText(status), "Unable to Create Project", wxOK | wxICON_WARNING, this);
    return;
  }
  OpenProject(path, 1);
  if (!project_ || !ini_) return;
  // The last TOC header file and the cover sheet image from the option file go into the new
  // project when those keys exist.
  if (std::string header; ini_->GetString("TOC", "lastheaderfile", header))
    cProjSetZpTocHeader(header.c_str());
  if (std::string cover; ini_->GetString("CRDEFUALTS", "cover", cover))
    cProjSetCrCoverSheetImage(cover.c_str());
}

void ProjectPage::CloseProject() {
  if (project_) {
    // Read-only projects and projects closed by a conflict are not saved. Otherwise the publishing
    // defaults are written before CheckSaveState reports a nonzero status in a box.
    if (!project_->IsReadOnly() && !project_->closedByConflict) {
      project_->SaveZpDefaults();
      if (const int status = project_->CheckSaveState())
        guiServices().MessageBox(statusText(status), "Failure in save to database",
                                 wxOK | wxICON_INFORMATION, nullptr);
    }
    // The database is closed before the GuiProject is freed.
    mainiCloseProject();
    project_.reset();
  }
  // Runs with or without a project, so the buttons always match the list.
  UpdateButtons();
}

void ProjectPage::ShowProjectConfiguration() {
  if (!project_) return;
  // A frame is created only when none is open; an open one is shown and raised again.
  if (!configFrame) {
    // saveProjectSettings reaches the project through currentPage, not through this call.
    wxWindow* frame = createProjectConfigFrame(pageHostWindow(this), 1, project_.get(), saveProjectSettings,
                                               &font_);
    if (!frame) return;
    watchConfigFrame(frame);
  }
  configFrame->Show();
  configFrame->Raise();
}

void ProjectPage::NewProject() {
  // The open project is closed before the dialog, so cancelling it still leaves no project open.
  CloseProject();
  std::optional<std::string> path = NewProjectDialog(pageHostWindow(this));
  if (!path) return;
  CreateProject(path->c_str());
  if (project_) {
    // Only after a successful create: the new project's publishing defaults, then its
    // configuration.
    project_->InitZpDefaults();
    ShowProjectConfiguration();
  }
}

// Only adds the file to the recent list and selects it; it is opened by Next or Configure....
void ProjectPage::BrowseProject() {
  std::optional<std::string> path =
      guiServices().ChooseFile(pageHostWindow(this), "Select a Project", "", "", projectFileFilter(),
                               wxFD_OPEN | wxFD_FILE_MUST_EXIST);
  if (path) AddRecentProject(path->c_str());
}

void ProjectPage::RemoveSelected() {
  const int selection = list_->GetSelection();
  if (selection == wxNOT_FOUND) return;
  const std::string path = list_->GetString(selection).utf8_string();
  // Every entry with this text goes. The option file changes only at SaveRecentProjects.
  recent_.erase(std::remove(recent_.begin(), recent_.end(), path), recent_.end());
  AddRecentProject(nullptr);
}

void ProjectPage::ConfigureSelected() {
  // Nothing is reopened when the selected path is already the open project.
  OpenSelected();
  if (project_) ShowProjectConfiguration();
}

void ProjectPage::OnSelect(wxCommandEvent&) {
  UpdateButtons();
  UpdateSelectionLabel();
  if (PageHost* host = pageHostOf(this)) host->UpdateNavigation();
}

void ProjectPage::OnDoubleClick(wxCommandEvent&) {
  // Without a host a double-click does nothing.
  if (PageHost* host = pageHostOf(this)) {
    host->NextPage();
    host->UpdateNavigation();
  }
}

wxWindow* projectConfigFrame() { return configFrame; }

// Works on the latest page's project; with no page or project it does nothing. Unlike
// CloseProject, it does not write the publishing defaults first.
void saveProjectSettings() {
  GuiProject* project = currentPage ? currentPage->Project() : nullptr;
  if (!project) return;
  if (const int status = project->CheckSaveState())
    guiServices().MessageBox(statusText(status), "Failure in save to database", wxOK | wxICON_INFORMATION,
                             nullptr);
}

void copyCodeReviewColors(GuiProject* project, IniFile* ini) {
  copyColors(project, ini, "CRSYNTAX_COLORS", cProjGetCrColors, cProjSetCrColors);
}

void copyPublishColors(GuiProject* project, IniFile* ini) {
  copyColors(project, ini, "ZPSYNTAX_COLORS", cProjGetZpColors, cProjSetZpColors);
}
