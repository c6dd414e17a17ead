// The "Sources" tab of the Project Configuration frame: the file patterns,
// the excluded patterns, the sub-directory switch, a directory to search,
// and the tree of the project's directories and files in which a checked
// file is a source. The search itself lives in dirsearch.cpp.
#pragma once

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "gui/config/configframe.h"

class SourceTree;
class StatusWindow;
class wxButton;
class wxCheckBox;
class wxStaticText;
class wxTextCtrl;

class SourcesPanel : public ConfigPage {
 public:
  SourcesPanel(wxWindow* parent, const wxRect& view, GuiProject* project, const wxFont* font);
  ~SourcesPanel() override;

  // (Re)builds the tree from the project's sources and enabled directories.
  void FillTree(GuiProject* project);
  // Stores the tab into the project and the option file; always succeeds.
  bool Save(GuiProject* project) override;

  // The search ("Add", Enter in a field): the directory's matching files
  // are entered in the tree and checked.
  void AddDirectory(const std::string& text);
  void RunSearch(const std::string& directory, bool withSubdirs);
  // The files of one directory that match a file pattern and no excluded one.
  std::vector<std::string> MatchingFiles(const std::string& directory);
  // Dropped directories are searched; a dropped file adds its directory's
  // matching files and checks itself.
  void OnDropFiles(const std::vector<std::string>& paths);
  // The "..." button: the folder chooser replaces the Directory text.
  void BrowseDirectory();

  SourceTree* Tree() const { return tree_; }
  wxTextCtrl* DirectoryField() const { return directory_; }
  wxTextCtrl* FilterField() const { return filter_; }
  wxTextCtrl* ExcludeField() const { return exclude_; }
  wxCheckBox* SubdirsBox() const { return subdirs_; }
  wxButton* AddButton() const { return add_; }
  wxButton* BrowseButton() const { return browse_; }
  // The status window of the running search; none otherwise.
  StatusWindow* SearchWindow() const { return status_; }

  // Set by Save when the project's list of sources changed.
  bool sourcesChanged = false;

  // The depth question's answers, kept for the whole program run.
  static bool depthWarned;
  static bool depthStopped;
  // Sub-directories a search enters below its start (for tests and the
  // benchmark, which time the search without a window).
  static int directoriesSearched;

 private:
  struct SearchState {
    std::set<std::string> visited;
    std::set<std::pair<unsigned long long, unsigned long long>> seen;  // (device, inode)
    std::vector<std::string> found;
    bool withSubdirs = false;
  };
  void SearchStep(const std::string& directory, SearchState& state);
  void ShowDirectory(const std::string& directory);
  void EnableSearch(bool enable);
  void SetFrameStatus(const std::string& text);
  void LayoutPanel();

  wxTextCtrl* filter_ = nullptr;
  wxTextCtrl* exclude_ = nullptr;
  wxStaticText* filterLabel_ = nullptr;
  wxStaticText* excludeLabel_ = nullptr;
  wxCheckBox* subdirs_ = nullptr;
  wxTextCtrl* directory_ = nullptr;
  wxButton* add_ = nullptr;
  wxButton* browse_ = nullptr;
  wxPanel* treePanel_ = nullptr;
  SourceTree* tree_ = nullptr;
  StatusWindow* status_ = nullptr;
  bool stopSearch_ = false;
};
