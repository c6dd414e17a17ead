// The window manager: its screen, clamping, remembered geometries and the
// notebook layout by language.
#include "gui/winmgr.h"

#include <gtest/gtest.h>

#include <wx/frame.h>

#include "gui/inifile.h"
#include "gui/support/gui_test.h"

namespace {

// An option file in memory with section SCREEN set.
void setScreen(IniFile& ini, int x, int y, int width, int height) {
  // The four keys give the screen's left, top, width and height, which WindowManager's constructor
  // takes in place of the display's when the SCREEN section is present.
  ini.SetInt("SCREEN", "xstart", x);
  ini.SetInt("SCREEN", "ystart", y);
  ini.SetInt("SCREEN", "width", width);
  ini.SetInt("SCREEN", "height", height);
}

}  // namespace

// Each row is an input geometry and the expected clamp on an 800x600 screen. An overhanging window
// is moved back, not shrunk: x 700 with width 200 ends at 900, so x becomes 800-200=600, and y 550
// with height 100 becomes 500. Only a window larger than the screen, 1000x700, is cut to 800x600
// at the corner. A -1 coordinate lands on the screen's edge, 0.
TEST(WindowManager, ClampGeometryTable) {
  IniFile ini(nullptr, nullptr);
  setScreen(ini, 0, 0, 800, 600);
  WindowManager manager(&ini);
  struct Case {
    int x, y, w, h;
    int ex, ey, ew, eh;
  } cases[] = {
      {-1, -1, 200, 100, 0, 0, 200, 100},   // automatic and fitting: the screen's corner
      {-5, -7, 200, 100, 0, 0, 200, 100},   // pulled onto the screen
      {700, 0, 200, 100, 600, 0, 200, 100},
      {0, 550, 200, 100, 0, 500, 200, 100},
      {10, 10, 1000, 700, 0, 0, 800, 600},
      {-1, 50, 200, 100, 0, 50, 200, 100},
  };
  for (const Case& c : cases) {
    int x = c.x, y = c.y, w = c.w, h = c.h;
    manager.ClampGeometry(&x, &y, &w, &h);
    // Comparing all four values as one vector makes a failure print the whole result, and the
    // message gives the input row.
    EXPECT_EQ((std::vector<int>{x, y, w, h}), (std::vector<int>{c.ex, c.ey, c.ew, c.eh}))
        << c.x << "," << c.y << " " << c.w << "x" << c.h;
  }
}

TEST(WindowManager, ScreenFromTheOptionFileOrTheDisplay) {
  IniFile ini(nullptr, nullptr);
  setScreen(ini, 10, 20, 800, 600);
  WindowManager fromFile(&ini);
  EXPECT_EQ((std::vector<int>{fromFile.ScreenLeft(), fromFile.ScreenTop(), fromFile.ScreenWidth(),
                              fromFile.ScreenHeight()}),
            (std::vector<int>{10, 20, 800, 600}));
  IniFile none(nullptr, nullptr);
  WindowManager fromDisplay(&none);
  // Without a SCREEN section the screen is the display's, which in the GUI test environment is
  // 1280 pixels wide with one monitor.
  EXPECT_EQ(fromDisplay.ScreenWidth(), 1280);
  EXPECT_EQ(fromDisplay.Monitors(), 1);

  // A dialog without a parent is centred in the option file's screen.
  wxFrame frame(nullptr, wxID_ANY, "t", wxPoint(0, 0), wxSize(200, 100));
  fromFile.CenterDialog(&frame, nullptr);
  // Worked: the screen is 800x600 at (10,20) and the frame is 200x100, so left is
  // 10+(800-200)/2=310 and top is 20+(600-100)/2=270.
  EXPECT_EQ(frame.GetPosition(), wxPoint(10 + 300, 20 + 250));
}

TEST(WindowManager, WindowTypesFromTheOptionFile) {
  IniFile ini(nullptr, nullptr);
  ini.SetString("Window Types", "0", "First");
  ini.SetString("Window Types", "2", "Third");  // after a gap: not read
  ini.SetInt("First", "start_x", 30);
  ini.SetInt("First", "start_y", 40);
  ini.SetInt("First", "start_w", 300);
  ini.SetInt("First", "start_h", 200);
  int x, y, w, h;
  {
    // The constructor reads remembered geometries only when WINDOW_MANAGER uselast is set, so this
    // Lookup finds nothing even though the First section is filled.
    WindowManager manager(&ini);  // uselast absent: nothing is loaded
    EXPECT_EQ(manager.Lookup("First", &x, &y, &w, &h), 0);
  }
  ini.SetInt("WINDOW_MANAGER", "uselast", 1);
  WindowManager manager(&ini);
  ASSERT_EQ(manager.Lookup("First", &x, &y, &w, &h), 1);
  EXPECT_EQ((std::vector<int>{x, y, w, h}), (std::vector<int>{30, 40, 300, 200}));
  // Third sits under key "2" with no "1" before it, so the list stops before it and its name is
  // unknown.
  EXPECT_EQ(manager.Lookup("Third", &x, &y, &w, &h), 0);
  EXPECT_EQ(manager.Lookup("first", &x, &y, &w, &h), 0);  // names compare with case
}

TEST(WindowManager, RememberedGeometriesAndTheScreen) {
  IniFile ini(nullptr, nullptr);
  WindowManager manager(&ini);
  wxFrame frame(nullptr, wxID_ANY, "t", wxPoint(3000, 10), wxSize(300, 200));
  manager.RememberWindow("Away", &frame);
  int x, y, w, h;
  // Off every display (the virtual display is 1280 pixels wide).
  EXPECT_EQ(manager.Lookup("Away", &x, &y, &w, &h), 0);
  // A remembered geometry off every display is neither returned by Lookup nor applied, and an
  // empty name restores nothing, each reported by 0.
  EXPECT_EQ(manager.RestoreGeometry("Away", &frame), 0);
  EXPECT_EQ(manager.RestoreGeometry("", &frame), 0);

  // SetSize moves and resizes the frame, so the next remembered geometry is on the display and
  // RestoreGeometry can copy it onto another window.
  frame.SetSize(100, 50, 300, 200);
  manager.RememberFrame("Here", &frame);
  wxFrame other(nullptr, wxID_ANY, "o", wxPoint(0, 0), wxSize(10, 10));
  ASSERT_EQ(manager.RestoreGeometry("Here", &other), 1);
  EXPECT_EQ(other.GetPosition(), wxPoint(100, 50));
  EXPECT_EQ(other.GetSize(), wxSize(300, 200));
}

// Each function maps a language code to a notebook page index, or to -1 when that language has no
// such page. The values columns follow the language order given in the test's own comment.
TEST(NotebookLayout, ByLanguage) {
  // Languages: 1 C/C++, 2 Ada, 3 Fortran, 4 Java, 5 Jovial, 6 Pascal, 9 other.
  struct Row {
    int (*f)(int);
    std::vector<int> values;
  } rows[] = {
      {sourcesPageTab, {1, 1, 1, 1, 1, 1, 1}},       {projectTabsPerRow, {-1, 3, 4, -1, 6, 3, -1}},
      {optionsPageTab, {2, 2, 2, 2, 2, 2, 2}},       {includePageTab, {3, -1, 3, -1, 4, 4, -1}},
      {macrosPageTab, {5, 4, 8, -1, -1, 5, -1}},     {msvcPageTab, {6, -1, -1, -1, -1, -1, -1}},
      {fileTypesPageTab, {7, -1, -1, -1, -1, -1, -1}}, {cppOptionsWindowType, {6, 4, 7, 3, 6, 7, -1}},
  };
  for (const Row& r : rows) {
    std::vector<int> got;
    // The language list here must keep the same order as the columns of values, since the rows are
    // compared position by position.
    for (int language : {1, 2, 3, 4, 5, 6, 9}) got.push_back(r.f(language));
    EXPECT_EQ(got, r.values);
  }
}
