// The Sources tab's search: every file of a directory (and with
// "Include Sub-Directories" of its whole subtree) that matches a file
// pattern and no excluded pattern is entered in the tree and checked. The
// search yields to the event loop at every directory so that its status
// window's Cancel can be pressed, never enters a directory twice (by path,
// and by device and inode, so that symbolic-link loops end), skips the
// excluded directory names whatever their letter case, and asks once when
// a path gets deeper than 25 levels.
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <strings.h>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include "gui/paths.h"
#include "gui/project/guiproject.h"
#include "gui/projcfg/projectconfig.h"
#include "gui/projcfg/sourcespanel.h"
#include "gui/projcfg/sourcetree.h"
#include "gui/services.h"
#include "gui/statuswin.h"
#include "util/text/simple_regex.h"

namespace {

// Path depth above which the search asks once whether to go on. A depth of exactly 25 neither asks
// nor clears an earlier warning.
const int kDeepTree = 25;

// The last component of a directory path, a trailing separator ignored.
std::string lastComponent(std::string path) {
  while (path.size() > 1 && (path.back() == '/' || path.back() == '\\')) path.pop_back();
  // Example: "/src/lib/" loses its trailing slash and yields "lib". A lone "/" is kept by the
  // loop, and the part after it is empty.
  const size_t at = path.find_last_of("/\\");
  return at == std::string::npos ? path : path.substr(at + 1);
}

// Wildcards '*' and '?', letters without regard to case; an empty pattern
// or name matches nothing.
bool wildcardMatch(const std::string& pattern, const std::string& name) {
  // An empty side returns before anything is compiled. A pattern that fails to compile also gives
  // false rather than an error.
  if (pattern.empty() || name.empty()) return false;
  regex_t* compiled = simple_regex_compile(pattern.c_str(), 0);
  const bool match = compiled && simple_regex_match(compiled, name.c_str());
  // The compiled pattern is freed whether or not it matched.
  if (compiled) simple_regex_free(compiled);
  return match;
}

// Only the directory's last component is tested, first as an exact name ignoring letter case, then
// as a wildcard pattern. So an entry "build" skips every directory named "Build" at any depth.
bool excludedDirectory(const std::vector<std::string>& excluded, const std::string& directory) {
  const std::string name = lastComponent(directory);
  for (const std::string& ex : excluded)
    if (strcasecmp(ex.c_str(), name.c_str()) == 0 || wildcardMatch(ex, name)) return true;
  return false;
}

// Handles pending events, so a Cancel or repaint of the status window is seen between directories.
// The true argument makes a nested call return instead of re-entering, and nothing runs when no
// application object exists.
void yieldEvents() {
  if (wxTheApp) wxTheApp->Yield(true);
}

// Removes only one trailing separator and keeps a lone "/" or "\\" as it is.
std::string withoutTrailingSeparator(std::string text) {
  if (text.size() > 1 && (text.back() == '/' || text.back() == '\\')) text.pop_back();
  return text;
}

// Makes the path absolute, falling back to the given text when that fails. It then collapses "."
// and ".." parts and drops one trailing separator. The real-case lookup replaces the text only
// when it succeeds. Example: "src/../lib/" under "/home/p" becomes "/home/p/lib".
std::string absoluteDirectory(const std::string& directory) {
  std::error_code error;
  std::filesystem::path path = std::filesystem::absolute(directory, error);
  std::string text = withoutTrailingSeparator((error ? std::filesystem::path(directory) : path)
                                                  .lexically_normal()
                                                  .string());
  if (std::string real; guiPathRealCase(text.c_str(), real)) text = real;
  return text;
}

}  // namespace

// Does nothing when there is no current frame or the frame has no status line.
void SourcesPanel::SetFrameStatus(const std::string& text) {
  if (ProjectConfigFrame* frame = ProjectConfigFrame::Current())
    if (wxStatusBar* line = frame->StatusLine()) line->SetStatusText(wxString::FromUTF8(text));
}

// Save, Cancel, Add, the directory field and Browse are disabled together, so nothing can store
// the project or start a second search while a search yields events.
void SourcesPanel::EnableSearch(bool enable) {
  if (ProjectConfigFrame* frame = ProjectConfigFrame::Current()) {
    frame->SaveButton()->Enable(enable);
    frame->CancelButton()->Enable(enable);
  }
  add_->Enable(enable);
  directory_->Enable(enable);
  browse_->Enable(enable);
}

// The chooser starts at the typed directory; the field changes only when a folder was chosen.
void SourcesPanel::BrowseDirectory() {
  const std::string start = withoutTrailingSeparator(directory_->GetValue().utf8_string());
  if (auto folder = guiServices().ChooseFolder(this, "Select a folder", start))
    directory_->SetValue(wxString::FromUTF8(*folder));
}

// The directory is checked before any control is disabled, so a path that can't be listed only
// shows the message. The controls are enabled again after the search and after the tree shows the
// directory.
void SourcesPanel::AddDirectory(const std::string& text) {
  const std::string given = withoutTrailingSeparator(text);
  if (!listDirectory(given)) {
    guiServices().MessageBox("Can not access given directory or does not exist",
                             "Invalid Directory", wxOK | wxICON_INFORMATION, this);
    return;
  }
  const std::string directory = absoluteDirectory(given);
  EnableSearch(false);
  RunSearch(directory, subdirs_->GetValue());
  ShowDirectory(directory);
  EnableSearch(true);
}

// The tree may hold the directory in absolute or source-relative form; the absolute one is used
// when present.
void SourcesPanel::ShowDirectory(const std::string& directory) {
  tree_->ShowPath(tree_->Contains(directory) ? directory : srcRelativeForm(directory));
}

// Clears the stop flag and the directory count, then walks from the top directory. Afterwards
// every file found goes into the tree as checked, since the same list is passed for both
// arguments. Last, the status window is closed if the walk opened one.
void SourcesPanel::RunSearch(const std::string& directory, bool withSubdirs) {
  SetFrameStatus("");
  SearchState state;
  state.withSubdirs = withSubdirs;
  stopSearch_ = false;
  directoriesSearched = 0;
  SearchStep(directory, state);
  tree_->SetFiles(state.found, state.found);
  tree_->SetLabelText("Files to be parsed");
  tree_->UpdateLabel();
  if (status_) {
    status_->Close();
    status_ = nullptr;
  }
}

// Yielding first lets a Cancel pressed during the previous directory take effect here. The status
// window opens on the first step of a subtree search only. Once it is cancelled, every later step
// returns at once and reports how many files were found so far.
void SourcesPanel::SearchStep(const std::string& directory, SearchState& state) {
  yieldEvents();
  if (!status_ && state.withSubdirs) {
    status_ = new StatusWindow(wxGetTopLevelParent(this), "Searching for matching files...", &font_,
                               1, 0);
    status_->Gauge()->SetInactive(1);
    status_->Show();
  } else if (status_ && status_->Gauge()->cancelled) {
    const std::string message = "File search aborted after " + std::to_string(state.found.size()) +
                                " Matching files found";
    tree_->Label()->SetLabel(wxString::FromUTF8(message));
    SetFrameStatus(message);
    return;
  }
  const int depth = pathDepth(directory.c_str());
  // Coming back above the deep-tree limit clears both flags, so a later deep branch asks again.
  if (depth < kDeepTree && depthWarned) depthWarned = depthStopped = false;
  // A path already entered is skipped before it is counted or listed.
  if (!state.visited.insert(directory).second) return;
  // A symbolic link back up the tree names a directory already entered
  // under another path.
  struct stat info {};
  if (stat(directory.c_str(), &info) == 0 &&
      !state.seen.insert({static_cast<unsigned long long>(info.st_dev),
                          static_cast<unsigned long long>(info.st_ino)})
           .second)
    return;
  // The exclusion test comes after the visit is recorded, so an excluded directory is neither
  // counted nor searched, and none of its subdirectories is entered.
  if (!project_->excludeDirs.empty() && excludedDirectory(project_->excludeDirs, directory)) return;
  ++directoriesSearched;
  // The filters are read from the fields at each directory, so MatchingFiles uses the texts as
  // they currently stand.
  project_->SetFilters(filter_->GetValue().utf8_string().c_str(),
                       exclude_->GetValue().utf8_string().c_str());
  std::vector<std::string> files = MatchingFiles(directory);
  // When the tree holds this directory in source-relative form, the found paths are converted to
  // that form so that they land on the same tree nodes.
  if (tree_->Contains(srcRelativeForm(directory))) files = srcRelativeForms(files);
  state.found.insert(state.found.end(), files.begin(), files.end());
  if (!files.empty())
    tree_->Label()->SetLabel(wxString::FromUTF8(
        "Searching... " + std::to_string(state.found.size()) + " Matching files found"));
  // Asks once per deep stretch. Answering No sets depthStopped, which ends the subdirectory loop
  // in this call and in every enclosing call. Yes lets the walk go on without asking again until
  // the depth falls back below the limit.
  if (depth > kDeepTree && !depthWarned) {
    const std::string question = "Directory tree is " + std::to_string(depth) +
                                 " levels deep, possible recursive directory tree.\n Last dir added: " +
                                 directory + "\nCountinue?";
    const int answer = guiServices().MessageBox(question, "Directory tree warning",
                                                wxYES_NO | wxICON_INFORMATION, this);
    depthStopped = answer == wxNO;
    depthWarned = true;
  }
  // Without sub-directories, only the top directory's files are listed.
  if (!state.withSubdirs) return;
  std::vector<std::string> subdirs;
  listDirectoryTree(directory, subdirs);
  // Sorting fixes the order of the walk, and so the order of the found files, whatever order the
  // listing returns.
  std::sort(subdirs.begin(), subdirs.end());
  for (const std::string& sub : subdirs) {
    if (depthStopped) break;
    SearchStep(sub, state);
  }
}

// Collects the files of each filter pattern in turn, then takes out the files that the exclude
// patterns list. With no exclude patterns, the collected list is returned as it is.
std::vector<std::string> SourcesPanel::MatchingFiles(const std::string& directory) {
  std::vector<std::string> files;
  for (const std::string& pattern : project_->filterList)
    listDirectoryFiles(directory, files, {pattern});
  if (project_->excludeList.empty()) return files;
  std::vector<std::string> excluded;
  listDirectoryFiles(directory, excluded, project_->excludeList);
  for (const std::string& ex : excluded) {
    auto at = std::find(files.begin(), files.end(), ex);
    if (at != files.end()) files.erase(at);
  }
  return files;
}

// A dropped directory is searched like one added with Add. A dropped file is added together with
// the files of its directory that match the filters, and only the dropped file is checked. The
// busy cursor and the disabled Save and Cancel last until every path has been handled.
void SourcesPanel::OnDropFiles(const std::vector<std::string>& paths) {
  wxBusyCursor busy;
  ProjectConfigFrame* frame = ProjectConfigFrame::Current();
  auto enableFrame = [frame](bool on) {
    if (!frame) return;
    frame->SaveButton()->Enable(on);
    frame->CancelButton()->Enable(on);
  };
  enableFrame(false);
  for (const std::string& path : paths) {
    std::string shown;
    if (std::filesystem::is_directory(path)) {
      const std::string directory = absoluteDirectory(path);
      project_->SetFilters(filter_->GetValue().utf8_string().c_str(),
                           exclude_->GetValue().utf8_string().c_str());
      RunSearch(directory, subdirs_->GetValue());
      shown = directory;
    } else {
      const std::string directory =
          absoluteDirectory(std::filesystem::path(path).parent_path().string());
      // The file is rebuilt under the absolute directory so that it has the same form as the
      // listed files, and it gets the source-relative form below whenever they do.
      std::string file = directory + "/" + std::filesystem::path(path).filename().string();
      std::vector<std::string> listed;
      listDirectoryFiles(directory, listed, project_->filterList);
      if (tree_->Contains(srcRelativeForm(directory))) {
        listed = srcRelativeForms(listed);
        file = srcRelativeForm(file);
      }
      listed.push_back(file);
      // All listed files go into the tree, but only the dropped file is marked as checked.
      tree_->SetFiles(listed, {file});
      shown = directory;
    }
    ShowDirectory(shown);
  }
  enableFrame(true);
}
