// The start-up of the GUI program: crash switches, the main window's
// geometry and the project named on the command line.
#include "pressmark_c/pm_app.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "gui/inifile.h"
#include "gui/mainwindow.h"
#include "gui/support/gui_test.h"

// Each letter records one callback in call order. Switches match without regard to case and act in
// order; if none comes before -abort or the end, install runs once. -abort calls abort and later
// words are not acted on, as "-abort -no_crash_log" giving "ia" shows.
TEST(CrashSwitches, Table) {
  struct Case {
    std::vector<std::string> args;
    std::string actions;  // i install, u uninstall, a abort
  } cases[] = {
      {{"pressmark_c"}, "i"},
      {{"pressmark_c", "-crash_log", "proj.kdc"}, "i"},
      {{"pressmark_c", "proj.kdc", "-no_crash_log"}, "u"},
      {{"pressmark_c", "-no_crash_log", "-crash_log"}, "ui"},  // installed at the end
      {{"pressmark_c", "-crash_log", "-no_crash_log"}, "iu"},  // removed at the end
      {{"pressmark_c", "-CRASH_LOG"}, "i"},
      {{"pressmark_c", "-abort", "-no_crash_log"}, "ia"},
      {{"pressmark_c", "-no_crash_log", "-abort"}, "ua"},
  };
  for (const Case& c : cases) {
    std::string done;
    walkCrashOptions(c.args, CrashActions{[&] { done += 'i'; }, [&] { done += 'u'; },
                                          [&] { done += 'a'; }});
    EXPECT_EQ(done, c.actions) << c.args.back();
  }
}

// The screen is stored as 1280x1024 under SCREEN. With neither x nor y stored, the window keeps
// 640x480 and is centred whatever w and h say. A placed window is kept on screen: x 1000 with
// width 640 becomes 1280 - 640 = 640.
TEST(MainWindowGeometry, FromSectionZpMainWindow) {
  struct Case {
    const char* what;
    std::vector<std::pair<const char*, int>> keys;
    int x, y, w, h;
    bool center;
  } cases[] = {
      {"nothing stored", {}, 0, 0, 640, 480, true},
      {"only w and h are ignored", {{"w", 300}, {"h", 200}}, 0, 0, 640, 480, true},
      {"only x", {{"x", 100}}, 100, 0, 640, 480, false},
      {"all four", {{"x", 10}, {"y", 20}, {"w", 300}, {"h", 200}}, 10, 20, 300, 200, false},
      {"kept on the screen", {{"x", 1000}, {"w", 640}}, 640, 0, 640, 480, false},
  };
  for (const Case& c : cases) {
    IniFile ini(nullptr, nullptr);
    ini.SetInt("SCREEN", "width", 1280);
    ini.SetInt("SCREEN", "height", 1024);
    for (auto& [key, value] : c.keys) ini.SetInt("ZPMAINWINDOW", key, value);
    MainGeometry g = mainWindowGeometry(&ini);
    EXPECT_EQ((std::vector<int>{g.x, g.y, g.width, g.height}), (std::vector<int>{c.x, c.y, c.w, c.h}))
        << c.what;
    EXPECT_EQ(g.center, c.center) << c.what;
  }
}

namespace {

// Installs project hooks that record each open or create call and removes them on destruction, so
// each loop iteration starts with an empty record and no hook outlives the test.
struct ProjectCalls {
  std::vector<std::string> calls;
  ProjectCalls() {
    MainWindow::SetProjectHooks(
        [this](const std::string& path, int newProject) {
          calls.push_back("open " + path + " " + std::to_string(newProject));
        },
        [this](const std::string& path) { calls.push_back("create " + path); });
  }
  ~ProjectCalls() { MainWindow::SetProjectHooks(nullptr, nullptr); }
};

}  // namespace

TEST(CommandLineProject, OpenedAskedOrIgnored) {
  TempDir t;
  writeFile(t / "p.kdc", "");
  // One main window serves every case; it is destroyed only after the loop, through Destroy and
  // deleteClosedWindows.
  auto* main = new MainWindow(new IniFile(nullptr, nullptr), 0, 0, 640, 480);
  struct Case {
    std::vector<std::string> args;
    std::deque<int> answers;
    std::vector<std::string> calls;
    bool asked;
  } cases[] = {
      {{"pressmark_c", t / "p.kdc"}, {}, {"open " + t / "p.kdc" + " 0"}, false},
      {{"pressmark_c", t / "none.kdc"}, {wxNO}, {}, true},
      {{"pressmark_c", t / "none.kdc"}, {wxYES}, {"create " + t / "none.kdc"}, true},
      {{"pressmark_c", "-crash_log", t / "p.kdc"}, {}, {}, false},
      {{"pressmark_c"}, {}, {}, false},
  };
  // An existing file is opened with 0 as newProject. A missing one raises a single message box,
  // and its queued answer decides whether the file is created. A path after -crash_log is not
  // opened.
  for (const Case& c : cases) {
    RecordingServices services;
    services.answers = c.answers;
    ProjectCalls project;
    openCommandLineProject(main, c.args);
    EXPECT_EQ(project.calls, c.calls) << c.args.back();
    ASSERT_EQ(services.boxes.size(), c.asked ? 1u : 0u) << c.args.back();
    if (c.asked) {
      EXPECT_EQ(services.boxes[0].title, "File Does Not Exists");
      EXPECT_EQ(services.boxes[0].text, "Create new project file " + t / "none.kdc" + "?");
    }
  }
  main->Destroy();
  deleteClosedWindows();
}

// Closing must save the position and size into the option file on disk. A second IniFile with the
// same name and directory reads them back, and a missing key would leave its -9 starting value.
TEST(MainWindow, ClosingStoresTheGeometryAndWritesTheOptionFile) {
  TempDir t;
  {
    auto* main = new MainWindow(new IniFile("pressmark_c", t.path().c_str()), 30, 40, 500, 300);
    main->Show();
    main->Close();
    deleteClosedWindows();
  }
  IniFile ini("pressmark_c", t.path().c_str());
  int x = -9, y = -9, w = -9, h = -9;
  ini.GetInt("ZPMAINWINDOW", "x", x);
  ini.GetInt("ZPMAINWINDOW", "y", y);
  ini.GetInt("ZPMAINWINDOW", "w", w);
  ini.GetInt("ZPMAINWINDOW", "h", h);
  EXPECT_EQ((std::vector<int>{x, y, w, h}), (std::vector<int>{30, 40, 500, 300}));
}
