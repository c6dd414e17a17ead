/*
 * Implements the Sources tab: it builds the fields and the source tree, lays them out on each
 * resize, fills the tree from the project and stores it back. Enter in any field and the Add
 * button both hand the Directory text to AddDirectory, and dropped paths reach OnDropFiles through
 * a file drop target. FillTree merges the project's sources, their directories and the enabled
 * directories, lists each directory's matching files, then flags missing sources and locks Visual
 * C++ sources. Save turns the checked files back into stored form and writes the filters to the
 * project and the option file.
 */
#include "gui/projcfg/sourcespanel.h"

#include <algorithm>
#include <set>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dnd.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include "gui/desktop.h"
#include "gui/inifile.h"
#include "gui/paths.h"
#include "gui/project/guiproject.h"
#include "gui/projcfg/sourcetree.h"
#include "gui/statuswin.h"

namespace {

// Hands the paths dropped on the tab to the panel's drop handling.
class SourcesDropTarget : public wxFileDropTarget {
 public:
  explicit SourcesDropTarget(SourcesPanel* panel) : panel_(panel) {}
  // Every drop is accepted; the names are passed on as UTF-8.
  bool OnDropFiles(wxCoord, wxCoord, const wxArrayString& names) override {
    std::vector<std::string> paths;
    for (const wxString& name : names) paths.push_back(name.utf8_string());
    panel_->OnDropFiles(paths);
    return true;
  }

 private:
  // The panel owns this target through SetDropTarget; this pointer back to the panel is not owned.
  SourcesPanel* panel_;
};

int textWidth(wxWindow* window, const char* text) {
  int width = 0, height = 0;
  textExtentOf(window, text, &width, &height);
  return width;
}

// The display form's directory: the text up to its last separator (or
// "]"), none when it has none.
std::string directoryOf(const std::string& path) {
  // For example, "C:\src\a.c" gives "C:\src", "RELATIVE SOURCES/x.c" gives "RELATIVE SOURCES" (the
  // relative node's name), and "a.c" gives "".
  const size_t at = path.find_last_of("/\\]");
  return at == std::string::npos ? std::string() : path.substr(0, at);
}

// Whether the project was written by a version before "1.3 b62".
bool writtenByOldVersion(const GuiProject& project) {
  // A project without a version counts as current.
  if (!project.version) return false;
  const std::string& v = *project.version;
  // A version text containing "Build" is never old, whatever the comparison would say.
  return v.find("Build") == std::string::npos && guiVersionCompare(v.c_str(), "1.3 b62") <= 0;
}

}  // namespace

bool SourcesPanel::depthWarned = false;
bool SourcesPanel::depthStopped = false;
int SourcesPanel::directoriesSearched = 0;

SourcesPanel::SourcesPanel(wxWindow* parent, const wxRect& view, GuiProject* project,
                           const wxFont* font)
    : ConfigPage(parent, view, project, font, project ? project->optionFile : nullptr,
                 "sources") {
  SetDropTarget(new SourcesDropTarget(this));
  SetOwnFont(font_);
  // With this style the three text fields send wxEVT_TEXT_ENTER.
  const long enter = wxTE_PROCESS_ENTER;
  filterLabel_ = new wxStaticText(this, wxID_ANY, "Filter:  ");
  filter_ = new wxTextCtrl(this, wxID_ANY, wxString::FromUTF8(project->fileFilter), wxDefaultPosition,
                           wxDefaultSize, enter, wxDefaultValidator, "filter");
  excludeLabel_ = new wxStaticText(this, wxID_ANY, "Exclude:");
  exclude_ = new wxTextCtrl(this, wxID_ANY, wxString::FromUTF8(project->excludeFilter),
                            wxDefaultPosition, wxDefaultSize, enter, wxDefaultValidator, "filterex");
  subdirs_ = new wxCheckBox(this, wxID_ANY, "Include Sub-Directories", wxDefaultPosition,
                            wxDefaultSize, 0, wxDefaultValidator, "subdirs");
  subdirs_->SetValue(project->searchSubdirs != 0);
  directory_ = new wxTextCtrl(this, wxID_ANY, "", wxDefaultPosition, wxDefaultSize, enter,
                              wxDefaultValidator, "directory");
  add_ = new wxButton(this, wxID_ANY, "Add", wxDefaultPosition, wxDefaultSize, 0,
                      wxDefaultValidator, "add_dir_t");
  browse_ = new wxButton(this, wxID_ANY, "...", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT,
                         wxDefaultValidator, "browse");
  treePanel_ = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, "treepanel");
  // The tree lives inside treePanel_, which LayoutPanel sizes, and the tree then lays itself out
  // within it.
  tree_ = new SourceTree(treePanel_, project->path, "Files to be parsed", &font_);

  // Enter in the filter or exclude field also searches the Directory text, not the field's own
  // text.
  for (wxTextCtrl* field : {directory_, filter_, exclude_})
    field->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) {
      AddDirectory(directory_->GetValue().utf8_string());
    });
  add_->Bind(wxEVT_BUTTON,
             [this](wxCommandEvent&) { AddDirectory(directory_->GetValue().utf8_string()); });
  browse_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { BrowseDirectory(); });
  Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
    LayoutPanel();
    event.Skip();
  });
  // Wheel turns over the tab scroll the tree.
  Bind(wxEVT_MOUSEWHEEL, [this](wxMouseEvent& event) { tree_->GetEventHandler()->ProcessEvent(event); });

  // The filters are set from the stored filter texts before FillTree lists each directory's files.
  project->SetFilters(project->fileFilter.c_str(), project->excludeFilter.c_str());
  FillTree(project);

  std::vector<std::string> enabled;
  project->GetDirEnabled(enabled);
  // Shows the last enabled directory when it is absolute; with no enabled directories, or a
  // relative last one, the field shows the project directory.
  if (enabled.empty() || srcIsRelative(enabled.back()))
    directory_->SetValue(wxString::FromUTF8(project->directory));
  else
    directory_->SetValue(wxString::FromUTF8(enabled.back()));
  LayoutPanel();
  tree_->SetFocus();
}

SourcesPanel::~SourcesPanel() {
  // A running search's status window is closed together with the panel.
  if (status_) status_->Close();
}

void SourcesPanel::LayoutPanel() {
  const wxSize size = GetClientSize();
  const int w = size.x;
  const int fieldHeight = directory_->GetBestSize().y;
  const int browseWidth = textWidth(this, "...");
  // For example, a width of 400 with "..." measuring 12 gives a field of 328 at x 10; Browse then
  // starts at 348 and is max(28, 24) = 28 wide.
  const int fieldWidth = std::max(10, w - browseWidth - 60);
  directory_->SetSize(10, 10, fieldWidth, fieldHeight);
  browse_->SetSize(fieldWidth + 20, 10, std::max(browseWidth + 16, 24), fieldHeight);
  // The labels take their text's size in the panel's font; the fields start
  // right of the wider one, so that neither is covered.
  for (wxStaticText* label : {filterLabel_, excludeLabel_}) {
    label->InvalidateBestSize();
    label->SetSize(label->GetBestSize());
  }
  // The filter and exclude fields start 20 pixels right of the wider label and end where the
  // Directory field ends.
  const int fieldX = std::max(filterLabel_->GetSize().x, excludeLabel_->GetSize().x) + 20;
  const int right = 10 + fieldWidth;
  int y = 10 + fieldHeight + 10;
  filterLabel_->SetPosition(wxPoint(10, y + 4));
  filter_->SetSize(fieldX, y, std::max(10, right - fieldX), fieldHeight);
  y += fieldHeight + 10;
  excludeLabel_->SetPosition(wxPoint(10, y + 4));
  exclude_->SetSize(fieldX, y, std::max(10, right - fieldX), fieldHeight);
  y += fieldHeight + 10;
  subdirs_->SetPosition(wxPoint(10, y));
  y += subdirs_->GetBestSize().y + 10;
  add_->SetSize(10, y, add_->GetBestSize().x, fieldHeight);
  y += fieldHeight + 10;
  // The max(1, ...) keeps the tree panel's size positive on a very small tab.
  treePanel_->SetSize(10, y, std::max(1, w - 20), std::max(1, size.y - y - 10));
  tree_->Layout();
}

void SourcesPanel::FillTree(GuiProject* project) {
  // The sets keep each file once in allFiles and each directory once in directories, in the order
  // they were first seen; sources keeps every entry.
  std::set<std::string> fileTable, dirTable;
  std::vector<std::string> allFiles, sources, directories;
  for (const std::string& source : project->sources) {
    const std::string shown = srcKnownDisplayForm(source);
    sources.push_back(shown);
    if (fileTable.insert(shown).second) allFiles.push_back(shown);
    const std::string dir = directoryOf(shown);
    if (dirTable.insert(dir).second) directories.push_back(dir);
  }
  std::vector<std::string> enabled;
  project->GetDirEnabled(enabled);
  const bool old = writtenByOldVersion(*project);
  for (std::string dir : enabled) {
    // Only for projects written by an old version: an enabled directory is replaced by its real
    // letter case when guiPathRealCase succeeds.
    if (std::string real; old && guiPathRealCase(dir.c_str(), real)) dir = real;
    if (dirTable.insert(dir).second) directories.push_back(dir);
  }
  for (const std::string& dir : directories) {
    std::vector<std::string> listed;
    // Relative directories and the relative node are listed at their absolute location, then
    // turned back into relative display forms so that they match the tree's entries. The bare node
    // name becomes the prefix "RELATIVE SOURCES/", whose absolute form is that of ".".
    if (srcIsRelative(dir) || dir == kRelativeSourcesNode) {
      const std::string relative = dir == kRelativeSourcesNode ? std::string(kRelativeSources) : dir;
      listDirectoryFiles(srcAbsoluteForm(relative), listed, project->filterList);
      listed = srcRelativeForms(listed);
    } else {
      listDirectoryFiles(dir, listed, project->filterList);
    }
    for (const std::string& file : listed)
      if (fileTable.insert(file).second) allFiles.push_back(file);
  }
  std::vector<std::string> locked;
  // Only C/C++ projects lock sources, and the Visual C++ test takes the path without the relative
  // prefix.
  if (project->IsCpp())
    for (const std::string& source : sources)
      if (project->IsMsvcSource(srcStrip(source).c_str())) locked.push_back(source);

  // The flags and locks below apply to the nodes that ReplaceFiles has just built.
  tree_->ReplaceFiles(allFiles, sources);
  std::vector<std::string> missing;
  project->Verify(nullptr, &missing, 500);
  // Sources that Verify reports as missing are flagged under their display form, the form the tree
  // holds.
  if (!missing.empty()) tree_->Model().FlagByList(srcKnownDisplayForms(missing));
  std::sort(locked.begin(), locked.end());
  tree_->Model().LockByList(locked);
  // A fresh fill does not count as an edit by the user.
  tree_->modified = 0;
  tree_->UpdateLabel();
  tree_->Refresh();
}

bool SourcesPanel::Save(GuiProject* project) {
  const std::vector<std::string> checked = tree_->EnabledFiles();
  // The checked files are kept in stored form, which has the relative prefix removed, and in
  // absolute form, which is used only for the comparison below.
  std::vector<std::string> stored = srcStrip(checked);
  const std::vector<std::string> absolute = srcAbsoluteForms(checked);
  // Once set, the flag stays true; a later Save, such as SaveTabs' second pass, cannot clear it.
  if (!sourcesChanged) sourcesChanged = tree_->converted || project->SourcesDiffer(&absolute);
  std::sort(stored.begin(), stored.end());
  project->SetSources(stored, 0);
  // Reads the list back so that project->sources matches what the project now holds.
  project->GetSources(project->sources);
  // The disabled lists are emptied, and the enabled directories become the tree's leaf
  // directories.
  project->SetDirDisabled({});
  project->SetSourcesDisabled({});
  project->SetDirEnabled(tree_->LeafDirectories());

  project->fileFilter = filter_->GetValue().utf8_string();
  project->excludeFilter = exclude_->GetValue().utf8_string();
  project->searchSubdirs = subdirs_->GetValue() ? 1 : 0;
  // The filter values are kept both as the project's fields and through its setters.
  project->SetWildcard(project->fileFilter.c_str());
  project->SetWildcardExclude(project->excludeFilter.c_str());
  project->SetSubdirs(project->searchSubdirs);
  if (IniFile* ini = project->optionFile) {
    // A single blank stands for an empty value in the option file.
    auto text = [](const std::string& value) { return value.empty() ? std::string(" ") : value; };
    ini->SetString("FILE_FILTERS", "file_filters", text(project->fileFilter));
    ini->SetString("FILE_FILTERS", "file_excludefilters", text(project->excludeFilter));
    ini->SetInt("FILE_FILTERS", "file_searchsubdirs", project->searchSubdirs);
  }
  return true;
}
