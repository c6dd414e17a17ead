// The Project Configuration frame and its Sources tab on a real project
// database and real directory trees: filling the tree, Save, the search
// and the relative-path conversions.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include <wx/button.h>
#include <wx/dcmemory.h>
#include <wx/menu.h>
#include <wx/checkbox.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>

#include "gui/config/tabstrip.h"
#include "gui/edition.h"
#include "gui/paths.h"
#include "gui/page_host.h"
#include "gui/project/guiproject.h"
#include "gui/projcfg/filetypes.h"
#include "gui/projcfg/macros.h"
#include "gui/projcfg/projectconfig.h"
#include "gui/projcfg/sourcespanel.h"
#include "gui/projcfg/sourcetree.h"
#include "gui/project_db.h"
#include "gui/statuswin.h"

namespace fs = std::filesystem;

namespace {

int changeCalls = 0;
// Counts the change callbacks the configuration frame makes after a Save.
void onChange() { ++changeCalls; }

class SourcesTab : public ProjectDb {
 protected:
  void SetUp() override {
    ProjectDb::SetUp();
    create();
    ini = optionFile("");
    changeCalls = 0;
    // These flags are static on SourcesPanel. They are cleared so that a depth answer given in one
    // test does not reach the next.
    SourcesPanel::depthWarned = SourcesPanel::depthStopped = false;
  }
  void TearDown() override {
    // Close(true) closes the frame without asking, so TearDown can never leave it open.
    if (frame) frame->Close(true);
    deleteClosedWindows();
    project.reset();
    ProjectDb::TearDown();
  }

  // Files (with their directories) below the test directory.
  void files(std::initializer_list<const char*> names) {
    for (const char* name : names) {
      fs::create_directories(fs::path(dir / name).parent_path());
      writeFile(dir / name, "int x;\n");
    }
  }
  // The project over the database, with its sources, then the frame.
  ProjectConfigFrame* open(const std::vector<std::string>& sources = {},
                           const std::vector<std::string>& msvc = {}) {
    // The sources are stored through a separate project first. The project the frame uses is
    // loaded after that, so it finds them as stored keys.
    if (!sources.empty()) {
      auto p = GuiProject::LoadDefaults(db.c_str(), ini.get());
      p->SetSources(sources, 0);
      p->WriteSettings();
    }
    project = GuiProject::LoadDefaults(db.c_str(), ini.get());
    // The MSVC list is set only on the model; the tree shows those files as locked.
    project->msvcSources = msvc;
    frame = dynamic_cast<ProjectConfigFrame*>(
        createProjectConfigFrame(nullptr, 1, project.get(), onChange, nullptr));
    return frame;
  }
  SourcesPanel* panel() { return frame->SourcesTab(); }
  SourceTree* tree() { return panel()->Tree(); }
  TreeNode* node(const std::string& path) { return tree()->Model().Store().Find(path); }
  std::vector<std::string> all() { return tree()->Model().LeafPaths(); }
  std::vector<std::string> checked() { return tree()->EnabledFiles(); }
  void search(const std::string& directory, const char* filter, const char* exclude,
              bool subdirs = true) {
    panel()->FilterField()->ChangeValue(filter);
    panel()->ExcludeField()->ChangeValue(exclude);
    panel()->SubdirsBox()->SetValue(subdirs);
    panel()->AddDirectory(directory);
  }
  // The popup menu of a directory's row.
  std::unique_ptr<wxMenu> menuAt(const std::string& path) {
    // The tree is drawn into a 400x400 bitmap before the hit point is computed from the model's
    // margins and rows.
    wxBitmap bitmap(400, 400, 24);
    wxMemoryDC dc(bitmap);
    tree()->Draw(dc);
    const TreeModel& m = tree()->Model();
    const int row = m.RowOfPath(path);
    // The depth is the number of '/' in the path. For example, "RELATIVE SOURCES" has depth 0, so
    // its point is at X0 + 20.
    const int depth = static_cast<int>(std::count(path.begin(), path.end(), '/'));
    // The point is the middle of the row. For example, with a top margin of 2, rows 18 pixels
    // high, row 3 and the first shown row 0, y = 2 + 54 + 9 = 65.
    const int y = m.TopMargin() + m.RowHeight() * (row - m.FirstShownRow()) + m.RowHeight() / 2;
    return tree()->SourceMenuAt(m.X0() + m.Indent() * depth + 20, y);
  }
  static std::vector<std::string> menuLabels(wxMenu& menu) {
    std::vector<std::string> labels;
    for (wxMenuItem* item : menu.GetMenuItems())
      labels.push_back(item->IsSeparator() ? "-" : item->GetItemLabelText().utf8_string());
    return labels;
  }
  // Counts the recorded message boxes whose title matches exactly.
  int boxesTitled(const char* title) {
    int n = 0;
    for (const auto& box : services.boxes) n += box.title == title;
    return n;
  }

  RecordingServices services;
  std::unique_ptr<IniFile> ini;
  std::unique_ptr<GuiProject> project;
  // The weak reference becomes null once the frame is deleted, which is what EXPECT_FALSE(frame)
  // checks.
  wxWeakRef<ProjectConfigFrame> frame;
};

}  // namespace

TEST(SourcePathForms, PrefixStripAndForms) {
  struct Case {
    std::string path, stripped;
    bool relative;
  };
  // Only the exact prefix "RELATIVE SOURCES/", including its slash, makes a path relative.
  // "RELATIVE SOURCESX/a.c" is neither relative nor stripped.
  const Case cases[] = {
      {"RELATIVE SOURCES/src/a.c", "src/a.c", true},
      {"RELATIVE SOURCES/", "", true},
      {"/abs/a.c", "/abs/a.c", false},
      {"RELATIVE SOURCESX/a.c", "RELATIVE SOURCESX/a.c", false},
      {"", "", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(srcIsRelative(c.path), c.relative) << c.path;
    EXPECT_EQ(srcStrip(c.path), c.stripped) << c.path;
  }
  EXPECT_EQ(srcStrip(std::vector<std::string>{"RELATIVE SOURCES/x", "/y"}),
            (std::vector<std::string>{"x", "/y"}));
}

TEST_F(SourcesTab, RelativeAndAbsoluteFormsAgainstTheDatabaseDirectory) {
  const std::string base = dir.path();
  EXPECT_EQ(srcRelativeForm(base + "/src/a.c"), "RELATIVE SOURCES/src/a.c");
  // A path that is already relative, or an absolute path outside the database's directory, is
  // returned unchanged.
  EXPECT_EQ(srcRelativeForm("RELATIVE SOURCES/k.c"), "RELATIVE SOURCES/k.c");
  EXPECT_EQ(srcAbsoluteForm("RELATIVE SOURCES/src/a.c"), base + "/src/a.c");
  EXPECT_EQ(srcAbsoluteForm("/other/b.c"), "/other/b.c");
  // An empty relative part: "." for one path, an empty entry in a list.
  EXPECT_EQ(srcAbsoluteForm("RELATIVE SOURCES/"), base);
  EXPECT_EQ(srcAbsoluteForms({"RELATIVE SOURCES/", "/x.c"}), (std::vector<std::string>{"", "/x.c"}));
  EXPECT_EQ(srcRelativeForms({base + "/a.c", "RELATIVE SOURCES/b.c"}),
            (std::vector<std::string>{"RELATIVE SOURCES/a.c", "RELATIVE SOURCES/b.c"}));
}

TEST_F(SourcesTab, SecondOpenShowsTheOneFrame) {
  auto* host = new PageHostFrame(optionFile("").release());
  host->projectPage->OpenProject(db.c_str(), 0);
  ASSERT_NE(host->Project(), nullptr);
  host->projectPage->ShowProjectConfiguration();
  ProjectConfigFrame* first = ProjectConfigFrame::Current();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->IsShown());
  // The title carries the database path in parentheses.
  EXPECT_EQ(first->GetTitle(), "Project Configuration (" + db + ")");
  // Not modal: the main window stays usable.
  EXPECT_TRUE(host->IsEnabled());
  host->projectPage->ShowProjectConfiguration();
  EXPECT_EQ(ProjectConfigFrame::Current(), first);
  int frames = 0;
  for (wxWindow* w : wxTopLevelWindows) frames += dynamic_cast<ProjectConfigFrame*>(w) != nullptr;
  EXPECT_EQ(frames, 1);
  // CancelAndClose clears Current at once, before deleteClosedWindows runs.
  first->CancelAndClose();
  EXPECT_EQ(ProjectConfigFrame::Current(), nullptr);
  host->Destroy();
  deleteClosedWindows();
}

TEST_F(SourcesTab, FillTreeShowsSourcesDirectoriesMissingAndLockedFiles) {
  files({"src/a.c", "src/b.c", "src/notes.txt", "lib/m.c"});
  const std::string a = dir / "src/a.c", b = dir / "src/b.c", gone = dir / "src/gone.c",
                    m = dir / "lib/m.c";
  // m is in both lists, so it is checked and locked.
  open({a, gone, m}, {m});
  // The sources' directories are listed with the filter: b.c joins unchecked.
  EXPECT_EQ(all(), (std::vector<std::string>{m, a, b, gone}));
  EXPECT_EQ(checked(), (std::vector<std::string>{m, a, gone}));
  EXPECT_TRUE(node(gone)->flagged);
  EXPECT_TRUE(node(gone)->open);
  EXPECT_FALSE(node(a)->flagged);
  EXPECT_TRUE(node(m)->locked);
  EXPECT_FALSE(node(a)->locked);
  EXPECT_EQ(panel()->DirectoryField()->GetValue(), project->directory);
  EXPECT_EQ(panel()->FilterField()->GetName(), "filter");
  EXPECT_EQ(frame->StatusLine()->GetName(), "status_line");
}

TEST_F(SourcesTab, EmptyProjectShowsEmptyTreeAndProjectDirectory) {
  open();
  EXPECT_TRUE(all().empty());
  EXPECT_EQ(panel()->DirectoryField()->GetValue().utf8_string(), project->directory);
}

TEST_F(SourcesTab, SaveWithoutChangeCallsNothingAndAnotherFileCallsBack) {
  files({"src/a.c", "src/b.c"});
  const std::string a = dir / "src/a.c", b = dir / "src/b.c";
  open({a});
  // When nothing is changed, Save makes no callback.
  ASSERT_TRUE(frame->SaveAndClose());
  deleteClosedWindows();
  EXPECT_EQ(changeCalls, 0);

  open();
  tree()->Model().SetStateByList({b}, 1);
  panel()->FilterField()->ChangeValue("*.c *.h");
  panel()->ExcludeField()->ChangeValue("obj/");
  ASSERT_TRUE(frame->SaveAndClose());
  deleteClosedWindows();
  // Checking one more file and changing the filters makes exactly one callback.
  EXPECT_EQ(changeCalls, 1);
  std::vector<std::string> sources;
  project->GetSources(sources);
  EXPECT_EQ(sources, (std::vector<std::string>{a, b}));
  std::vector<std::string> dirs;
  project->GetDirEnabled(dirs);
  EXPECT_EQ(dirs, (std::vector<std::string>{dir / "src"}));
  std::optional<std::string> wildcard, exclude;
  project->GetWildcard(wildcard);
  project->GetWildcardExclude(exclude);
  EXPECT_EQ(wildcard.value_or(""), "*.c *.h");
  EXPECT_EQ(exclude.value_or(""), "obj/");
  std::string text;
  // The exclusion is also written to the option file's FILE_FILTERS section.
  EXPECT_TRUE(ini->GetString("FILE_FILTERS", "file_excludefilters", text));
  EXPECT_EQ(text, "obj/");
}

TEST_F(SourcesTab, FrameHasTheSixTabsOfACppProject) {
  open();
  // Tab 4 does not appear for this C++ project.
  EXPECT_EQ(frame->Tabs()->TabIds(), (std::vector<int>{1, 2, 3, 5, 6, 7}));
  const char* labels[] = {"Sources", "Options", "Include", "Macros", "MSVC", "File Types"};
  for (size_t i = 0; i < 6; ++i)
    EXPECT_EQ(frame->Tabs()->TabLabel(frame->Tabs()->TabIds()[i]), labels[i]);
  EXPECT_EQ(frame->Tabs()->Selection(), 1);
  // Every page occupies the same rectangle.
  for (ConfigPage* page : frame->Pages()) EXPECT_EQ(page->GetRect(), frame->PageRect());
}

TEST_F(SourcesTab, RefusingTabStoresNothingAndKeepsTheFrameOpen) {
  files({"src/a.c", "src/b.c"});
  const std::string a = dir / "src/a.c", b = dir / "src/b.c";
  open({a});
  auto* types = dynamic_cast<FileTypesPanel*>(frame->Tab(ProjectConfigFrame::FileTypes));
  auto* macros = dynamic_cast<MacrosPanel*>(frame->Tab(ProjectConfigFrame::Macros));
  ASSERT_TRUE(types && macros);
  const std::string extC = types->CText()->GetValue().utf8_string();
  tree()->Model().SetStateByList({b}, 1);
  macros->MacroField()->ChangeValue("WIN");
  macros->DefinitionField()->ChangeValue("1");
  macros->Add();
  // An empty C extension makes the File Types page refuse. The source and macro edits on other
  // tabs must then be dropped as well.
  types->CText()->ChangeValue("");
  EXPECT_FALSE(frame->SaveAndClose());
  ASSERT_TRUE(frame);
  EXPECT_EQ(boxesTitled("Warning"), 1);
  EXPECT_EQ(services.boxes.back().text, "Need to enter a valid file extension");
  EXPECT_TRUE(frame->IsShown());
  // A refused Save shows the refusing tab and keeps both buttons enabled.
  EXPECT_EQ(frame->Tabs()->Selection(), ProjectConfigFrame::FileTypes);
  EXPECT_TRUE(frame->SaveButton()->IsEnabled());
  EXPECT_TRUE(frame->CancelButton()->IsEnabled());
  // Cancel now: nothing of any tab was stored.
  frame->CancelAndClose();
  deleteClosedWindows();
  std::vector<std::string> sources, defines;
  project->GetSources(sources);
  EXPECT_EQ(sources, (std::vector<std::string>{a}));
  project->GetDefines(defines);
  EXPECT_EQ(defines, std::vector<std::string>{});
  EXPECT_EQ(project->extC, extC);
  EXPECT_EQ(changeCalls, 0);

  // The same with the extension given back: everything is stored.
  open();
  types = dynamic_cast<FileTypesPanel*>(frame->Tab(ProjectConfigFrame::FileTypes));
  macros = dynamic_cast<MacrosPanel*>(frame->Tab(ProjectConfigFrame::Macros));
  macros->MacroField()->ChangeValue("WIN");
  macros->DefinitionField()->ChangeValue("1");
  macros->Add();
  ASSERT_TRUE(frame->SaveAndClose());
  deleteClosedWindows();
  project->GetDefines(defines);
  EXPECT_EQ(defines, std::vector<std::string>{"WIN=1"});
  EXPECT_EQ(changeCalls, 1);
  int reparse = 0;
  project->GetReparseAll(reparse);
  // After this Save, the project's reparse-all flag is 1.
  EXPECT_EQ(reparse, 1);
}

TEST_F(SourcesTab, FailedDatabaseSaveIsReportedAndTheFrameCloses) {
  files({"a.c"});
  open();
  tree()->SetFiles({dir / "a.c"}, {dir / "a.c"});
  // Another holder of the file keeps the writer out.
  const int fd = ::open(db.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(flock(fd, LOCK_SH), 0);
  // The failed write is reported, and SaveAndClose still returns true and closes the frame. No
  // change callback is made.
  EXPECT_TRUE(frame->SaveAndClose());
  ::close(fd);
  ASSERT_EQ(boxesTitled("Failure in save to database"), 1);
  EXPECT_EQ(services.boxes.back().text, "Database is Busy");
  EXPECT_EQ(changeCalls, 0);
  deleteClosedWindows();
  EXPECT_FALSE(frame);
}

TEST_F(SourcesTab, SearchAppliesPatternsAndExcludedDirectoriesWithoutCase) {
  files({"src/a.c", "src/b.h", "src/old.bak", "src/r.txt", "src/obj/skip.c", "src/OBJ/skip2.c",
         "src/sub/c.c", "src/.hidden/h.c"});
  open();
  // Matching ignores case: "obj/" also drops OBJ. "*.bak" in the exclusions wins over "*.bak" in
  // the filter. .hidden is skipped, and r.txt matches no pattern.
  search(dir / "src", "*.c *.h *.bak", "obj/ *.bak");
  // The files found in a subdirectory are listed before those in its parent.
  EXPECT_EQ(all(), (std::vector<std::string>{dir / "src/sub/c.c", dir / "src/a.c", dir / "src/b.h"}));
  EXPECT_EQ(checked(), all());
  // The search window is gone once the search ends.
  EXPECT_EQ(panel()->SearchWindow(), nullptr);
  EXPECT_TRUE(panel()->AddButton()->IsEnabled());
  EXPECT_TRUE(frame->SaveButton()->IsEnabled());
  EXPECT_EQ(tree()->Label()->GetLabel(), "Files to be parsed (3 of 3 enabled)");
}

TEST_F(SourcesTab, SearchWithoutSubdirectoriesAndInvalidDirectory) {
  files({"src/a.c", "src/sub/c.c"});
  open();
  // A trailing slash is accepted. With subdirectories off, sub/c.c is not searched.
  search(dir / "src/", "*.c", "", false);
  EXPECT_EQ(all(), (std::vector<std::string>{dir / "src/a.c"}));
  search(dir / "nowhere", "*.c", "");
  ASSERT_EQ(boxesTitled("Invalid Directory"), 1);
  EXPECT_EQ(services.boxes.back().text, "Can not access given directory or does not exist");
  // An invalid directory leaves the tree as it was.
  EXPECT_EQ(all(), (std::vector<std::string>{dir / "src/a.c"}));
}

TEST_F(SourcesTab, EnterInTheFilterFieldSearches) {
  files({"src/a.c"});
  open();
  panel()->DirectoryField()->ChangeValue(wxString::FromUTF8(dir / "src"));
  panel()->FilterField()->ChangeValue("*.c");
  // Pressing Enter in the filter field searches the directory named in the directory field.
  wxCommandEvent enter(wxEVT_TEXT_ENTER, panel()->FilterField()->GetId());
  enter.SetEventObject(panel()->FilterField());
  panel()->FilterField()->ProcessWindowEvent(enter);
  EXPECT_EQ(all(), (std::vector<std::string>{dir / "src/a.c"}));
}

TEST_F(SourcesTab, DeepTreeAsksOnceAndNoStopsTheSearch) {
  // The path grows one "/d" at a time until pathDepth passes 27, so the search goes deeper than
  // the warning depth.
  std::string deep = dir / "t";
  while (pathDepth(deep.c_str()) <= 27) deep += "/d";
  fs::create_directories(deep);
  writeFile(deep + "/deep.c", "");
  writeFile(dir / "t/top.c", "");
  struct Case {
    int answer;
    bool deepFound;
  };
  for (const Case c : {Case{wxYES, true}, Case{wxNO, false}}) {
    open();
    services.boxes.clear();
    // The queued answer is returned by the depth question, which is asked once per search.
    services.answers = {c.answer};
    search(dir / "t", "*.c", "");
    EXPECT_EQ(boxesTitled("Directory tree warning"), 1) << c.answer;
    EXPECT_NE(services.boxes[0].text.find("levels deep, possible recursive directory tree.\n Last dir added: "),
              std::string::npos);
    EXPECT_EQ(tree()->Contains(deep + "/deep.c"), c.deepFound) << c.answer;
    // top.c lies above the warning depth, so it is found whichever answer is given.
    EXPECT_TRUE(tree()->Contains(dir / "t/top.c"));
    frame->CancelAndClose();
    deleteClosedWindows();
  }
}

TEST_F(SourcesTab, SymbolicLinkLoopEnds) {
  files({"loop/a.c", "loop/in/b.c"});
  // The link points back at loop from inside it. b.c is still listed once, and no depth warning is
  // shown.
  fs::create_directory_symlink(dir / "loop", dir / "loop/in/back");
  open();
  search(dir / "loop", "*.c", "");
  EXPECT_EQ(all(), (std::vector<std::string>{dir / "loop/in/b.c", dir / "loop/a.c"}));
  EXPECT_EQ(boxesTitled("Directory tree warning"), 0);
}

TEST_F(SourcesTab, DroppedFileChecksItselfAndListsItsNeighbours) {
  files({"src/a.c", "src/b.c", "src/r.txt"});
  open();
  // The dropped file is checked. Its neighbours that match are listed unchecked, and r.txt stays
  // out.
  panel()->OnDropFiles({dir / "src/b.c"});
  EXPECT_EQ(all(), (std::vector<std::string>{dir / "src/a.c", dir / "src/b.c"}));
  EXPECT_EQ(checked(), (std::vector<std::string>{dir / "src/b.c"}));
}

TEST_F(SourcesTab, ConvertToRelativeAndBackRestoresPathsAndChecks) {
  files({"src/a.c", "src/b.c", "other/c.c"});
  const std::string a = dir / "src/a.c", b = dir / "src/b.c", c = dir / "other/c.c";
  open({a, c});
  ASSERT_NE(node(dir / "src"), nullptr);
  // Converting src makes its files relative and keeps their checks.
  tree()->Convert(node(dir / "src"), true);
  EXPECT_EQ(all(), (std::vector<std::string>{c, "RELATIVE SOURCES/src/a.c", "RELATIVE SOURCES/src/b.c"}));
  EXPECT_EQ(checked(), (std::vector<std::string>{c, "RELATIVE SOURCES/src/a.c"}));
  EXPECT_TRUE(tree()->converted);
  // The pseudo-directory (closed: the converted files join the tree as
  // they come) offers the way back, enabled while the database's directory
  // exists.
  std::unique_ptr<wxMenu> menu = menuAt("RELATIVE SOURCES");
  ASSERT_TRUE(menu);
  EXPECT_EQ(menuLabels(*menu), (std::vector<std::string>{"Open", "-", "Close All", "Open All", "-",
                                                          "Remove Directory", "-",
                                                          "Convert to Absolute path", "-", "Select..."}));
  EXPECT_TRUE(menu->IsEnabled(SourceTree::CmdToAbsolute));
  // Its first child is a directory: only the "including sub dirs" items.
  EXPECT_EQ(menuLabels(*menu->FindItem(menu->FindItem("Select..."))->GetSubMenu()),
            (std::vector<std::string>{"Add all including sub dirs", "Clear all including sub dirs"}));
  tree()->RunCommand(SourceTree::CmdToAbsolute);
  EXPECT_EQ(all(), (std::vector<std::string>{c, a, b}));
  EXPECT_EQ(checked(), (std::vector<std::string>{c, a}));
  // The same files checked, yet the sources count as changed.
  ASSERT_TRUE(frame->SaveAndClose());
  EXPECT_EQ(changeCalls, 1);
}

TEST_F(SourcesTab, CancelEndsTheSearchAndKeepsWhatWasFound) {
  std::string deep = dir / "c";
  while (pathDepth(deep.c_str()) <= 25) deep += "/d";
  fs::create_directories(deep + "/e");
  writeFile(dir / "c/top.c", "");
  writeFile(deep + "/deep.c", "");
  writeFile(deep + "/e/deeper.c", "");
  open();
  // Cancel is pressed while the depth question is up: the search ends at
  // the next directory it enters, with what it found so far.
  struct CancellingServices : RecordingServices {
    SourcesPanel* panel = nullptr;
    int MessageBox(const std::string& text, const std::string& title, long style,
                   wxWindow* parent) override {
      if (panel->SearchWindow()) panel->SearchWindow()->Gauge()->cancelled = 1;
      return RecordingServices::MessageBox(text, title, style, parent);
    }
  } cancelling;
  cancelling.panel = panel();
  cancelling.answers = {wxYES};
  search(dir / "c", "*.c", "");
  ASSERT_EQ(cancelling.boxes.size(), 1u);
  EXPECT_EQ(all(), (std::vector<std::string>{deep + "/deep.c", dir / "c/top.c"}));
  EXPECT_EQ(checked(), all());
  // The status line reports how many files were found before the search was aborted: 2 here.
  EXPECT_EQ(frame->StatusLine()->GetStatusText(), "File search aborted after 2 Matching files found");
  EXPECT_EQ(panel()->SearchWindow(), nullptr);
}

TEST_F(SourcesTab, RelativeDirectorySearchAndRemoveDirectory) {
  files({"src/a.c", "other/c.c"});
  const std::string c = dir / "other/c.c";
  open({dir / "src/a.c", c});
  tree()->Convert(node(dir / "src"), true);
  // A directory the tree shows relative gets its new files relative too.
  files({"src/n.c"});
  // New files in a directory the tree shows as relative are added in relative form as well.
  search(dir / "src", "*.c", "");
  EXPECT_EQ(all(), (std::vector<std::string>{c, "RELATIVE SOURCES/src/a.c", "RELATIVE SOURCES/src/n.c"}));
  // Removing a directory takes its emptied ancestors with it; Save stores
  // what is left, relative sources without the prefix.
  tree()->RemoveDirectory(node(dir / "other"));
  // Removing "other" also removes the test directory's node, which no longer holds anything.
  EXPECT_EQ(node(dir.path()), nullptr);
  ASSERT_TRUE(frame->SaveAndClose());
  std::vector<std::string> sources;
  project->GetSources(sources);
  // GetSources gives the files back in absolute form, while the enabled directory keeps its
  // "RELATIVE SOURCES/" form.
  EXPECT_EQ(sources, (std::vector<std::string>{dir / "src/a.c", dir / "src/n.c"}));
  std::vector<std::string> dirs;
  project->GetDirEnabled(dirs);
  EXPECT_EQ(dirs, (std::vector<std::string>{"RELATIVE SOURCES/src"}));
}
