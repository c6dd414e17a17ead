/*
 * Builds the one non-modal Project Configuration frame and drives its Save. A file-local pointer
 * records the open frame for Current(); it is set in the constructor and cleared in the
 * destructor, which also remembers the geometry under the name used to restore it. SaveTabs checks
 * and then stores the tabs in a fixed order, running the MSVC tab's Apply between two store
 * passes. SaveAndClose then reports the database state and calls the change callback.
 */
#include "gui/projcfg/projectconfig.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/statusbr.h>
#include <wx/utils.h>

#include "gui/config/tabstrip.h"
#include "gui/desktop.h"
#include "gui/edition.h"
#include "gui/project/guiproject.h"
#include "gui/projcfg/projecttabs.h"
#include "gui/projcfg/sourcespanel.h"
#include "gui/projcfg/sourcetree.h"
#include "gui/services.h"
#include "gui/winmgr.h"

namespace {

// Set by Register; cleared by Unregister only while it still points at the frame being
// unregistered.
ProjectConfigFrame* currentFrame = nullptr;

// Passed to ConfigFrame and used as the window manager's key for both restoring and remembering
// the frame's geometry.
const char kGeometryName[] = "Project Configuration";

}  // namespace

ProjectConfigFrame* ProjectConfigFrame::Current() { return currentFrame; }

ProjectConfigFrame::ProjectConfigFrame(wxWindow* parent, int initialTab, GuiProject* project,
                                       void (*onChange)(), const wxFont* font)
    : ConfigFrame(parent, kGeometryName, project, font), onChange_(onChange) {
  // Registers before any page is built, so the pages made below can already reach the frame
  // through Current().
  Register();
  // When the Sources tab cannot be added, construction stops here: there are no language tabs,
  // status line or title, and the geometry is not restored.
  if (!AddTab(Sources, "Sources")) return;
  sources_ = new SourcesPanel(BasePanel(), ViewRect(), project, &FrameFont());
  AttachPage(Sources, sources_);
  AddLanguageTabs();
  statusLine_ = CreateStatusBar(1, wxSTB_DEFAULT_STYLE, wxID_ANY, "status_line");
  SetTitle(wxString::FromUTF8("Project Configuration (" + project->path + ")"));
  SetPosition(wxPoint(0, 0));
  Finish(initialTab, 600, 800, false);
  if (WindowManager* manager = WindowManager::Get()) {
    manager->RestoreGeometry(kGeometryName, this);
    manager->CenterDialog(this, parent);
  }
  LayoutFrame();
}

ProjectConfigFrame::~ProjectConfigFrame() { Unregister(); }

void ProjectConfigFrame::AddLanguageTabs() {
  if (!project_ || !project_->IsCpp()) return;
  addProjectLanguageTabs(this);
}

void ProjectConfigFrame::AddLanguageTab(int id, const char* label, ConfigPage* page) {
  if (!AddTab(id, label)) {
    page->Destroy();
    return;
  }
  AttachPage(id, page);
}

// For an empty strip this returns 1, which keeps the division in ViewTop valid. It halves the tab
// count, rounded up, when the strip already wraps or when narrow tabs cannot hold "Ignore
// Includes" plus 10 pixels; for example, 7 tabs give 4 per row.
int ProjectConfigFrame::TabsPerRow() const {
  const int tabs = tabs_->TabCount();
  if (tabs <= 0) return 1;
  const int half = (tabs + 1) / 2;
  if (tabs_->RowCount() > 1) return half;
  int width = 0, height = 0;
  textExtentOf(base_, "Ignore Includes", &width, &height);
  // Only applies with more than two tabs and a positive measured tab width.
  if (tabs > 2 && tabs_->TabWidth() > 0 && tabs_->TabWidth() < width + 10) return half;
  return tabs;
}

int ProjectConfigFrame::ViewTop(int tabHeight) const {
  const int perRow = TabsPerRow();
  if (perRow <= 0) return 7;
  // Integer arithmetic; for example, tab height 20 with 6 tabs at 3 per row gives 20 * 7 / 3 + 7 =
  // 46 + 7 = 53.
  return tabHeight * (tabs_->TabCount() + 1) / perRow + 7;
}

void ProjectConfigFrame::LayoutButtons(int width, int height) {
  const wxSize size = cancel_->GetSize();
  // Cancel sits 10 pixels from the right edge and Save 10 pixels left of it, both 2 pixels above
  // the bottom and both sized like Cancel.
  cancel_->SetSize(width - 10 - size.x, height - 2 - size.y, size.x, size.y);
  save_->SetSize(width - 20 - 2 * size.x, height - 2 - size.y, size.x, size.y);
}

void ProjectConfigFrame::Register() { currentFrame = this; }

void ProjectConfigFrame::Unregister() {
  // Another frame may have registered since this one did; only the registered frame clears the
  // pointer and has its geometry remembered.
  if (currentFrame != this) return;
  currentFrame = nullptr;
  if (WindowManager* manager = WindowManager::Get()) manager->RememberFrame(kGeometryName, this);
}

int ProjectConfigFrame::SaveTabs(int* changed) {
  if (changed) *changed = 0;
  auto save = [this](int id) {
    ConfigPage* page = PageOf(id);
    return !page || page->Save(project_);
  };
  // Every tab that can refuse its input is asked first, so that a refusal
  // leaves every setting as it was.
  if (!projectTabsCheck(this)) {
    // projectTabsCheck asks only the File Types tab, so that tab is shown after a refusal.
    tabs_->SetTabSelection(FileTypes);
    return 0;
  }
  // The result is not looked at; of the stores, only File Types can stop the save.
  save(Options);
  if (!save(FileTypes)) {
    tabs_->SetTabSelection(FileTypes);
    return 0;
  }
  wxBusyCursor busy;
  // When the MSVC tab changed, the tabs are stored and written before Apply. Apply's hooks refill
  // Sources, Macros and Include, and the second pass below then stores what those tabs show
  // afterwards.
  if (projectMsvcChanged(this)) {
    save(Sources);
    save(Include);
    save(Macros);
    project_->WriteSettings();
    projectMsvcApply(this);
  }
  save(Include);
  save(Macros);
  save(Sources);
  project_->WriteSettings();
  // Asked after every store, from the tabs' own Changed flags.
  if (changed) *changed = projectTabsChanged(this) ? 1 : 0;
  return 1;
}

bool ProjectConfigFrame::SaveAndClose() {
  // Both buttons stay disabled during the save so that a second click cannot start another; they
  // are enabled again only when a tab refused.
  save_->Disable();
  cancel_->Disable();
  int changed = 0;
  if (!saveProjectConfigFrame(this, &changed)) {
    save_->Enable();
    cancel_->Enable();
    return false;
  }
  if (changed) {
    changed_ = true;
    // Any change to the analysis settings marks every file for reparsing.
    project_->SetReparseAll(1);
  }
  // A relative/absolute conversion in the source tree counts as a change even when no tab reported
  // one.
  if (sources_ && sources_->Tree()->converted) changed_ = true;
  // Every failed save is reported, also a database that another
  // application changed meanwhile (status 3): the settings stay in the
  // project object either way.
  if (const int status = project_->CheckSaveState()) {
    const char* text = nullptr;
    GuiProject::StatusMessage(status, &text);
    guiServices().MessageBox(text ? text : "", "Failure in save to database",
                             wxOK | wxICON_EXCLAMATION, this);
  } else if ((changed_ || (sources_ && sources_->sourcesChanged)) && onChange_) {
    onChange_();
  }
  // The frame closes after a failure report as well.
  Close(true);
  return true;
}
