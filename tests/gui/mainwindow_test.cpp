// The main window: its start state, the navigation between its three pages
// with a real project database, the idle state of a run, closing and the
// geometry it keeps, the menu commands, the application font, the wheel
// lines, the About box and the registered frame class.
#include "gui/mainwindow.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/stattext.h>

#include "gui/desktop.h"
#include "gui/edition.h"
#include "gui/inifile.h"
#include "gui/main/generatepage.h"
#include "gui/main/vltframe.h"
#include "gui/pages/projectpage.h"
#include "gui/pages/reportspage.h"
#include "gui/project/guiproject.h"
#include "gui/support/gui_test.h"
#include "project_db.h"

namespace {

// A main window over an option file of the text in dir; closed (forced
// when asked) and deleted at the end of the scope.
struct Window {
  // Set back to null by close(), so closing a second time, from the destructor or from a test that
  // closed the window itself, does nothing.
  MainWindow* main;
  // The window opens at x, y with size 640 × 480; the geometry test expects exactly these numbers
  // back in the option file after a close.
  Window(const TempDir& dir, const std::string& text = "", int x = 30, int y = 40) {
    writeFile(dir / "pressmark_c.ini", text);
    main = new MainWindow(new IniFile("pressmark_c", dir.path().c_str()), x, y, 640, 480);
    main->Show();
  }
  // A window left open at the end of a test is closed and deleted here, so no test leaves a
  // top-level window behind for the next one.
  ~Window() { close(); }
  // SetIdle(1) comes first because a close during a run is refused; without it the forced close
  // below might still leave the window alive. deleteClosedWindows then destroys it now rather than
  // at the next idle time.
  void close() {
    if (!main) return;
    main->SetIdle(1);
    main->Close(true);
    deleteClosedWindows();
    main = nullptr;
  }
};

// Labels are compared as UTF-8 std::string so the expected texts can be plain literals.
std::string label(wxWindow* window) { return std::string(window->GetLabel().utf8_str()); }

// The value of key in the option file as written on disk, or "-".
std::string written(const TempDir& dir, const char* section, const char* key) {
  // A fresh IniFile reads the file from disk, so only what the window actually wrote back is seen,
  // not its in-memory changes.
  IniFile ini("pressmark_c", dir.path().c_str());
  // GetString leaves the value untouched when the key is missing, so "-" marks a key that was
  // never written.
  std::string value = "-";
  ini.GetString(section, key, value);
  return value;
}

}  // namespace

TEST(MainWindow, StartsOnTheProjectPageWithPreviousHiddenAndNextDisabled) {
  TempDir dir;
  Window w(dir);
  MainWindow* main = w.main;
  EXPECT_EQ(main->GetTitle(), "Pressmark");
  EXPECT_EQ(main->GetName(), "frame");
  EXPECT_EQ(main->PageIndex(), 0);
  EXPECT_EQ(main->Idle(), 1);
  EXPECT_EQ(main->LogLevel(), 1);
  EXPECT_TRUE(main->GetProjectPage()->IsShown());
  EXPECT_FALSE(main->GetReportsPage()->IsShown());
  EXPECT_FALSE(main->GetGeneratePage()->IsShown());
  EXPECT_FALSE(main->PreviousButton()->IsShown());
  EXPECT_FALSE(main->PreviousButton()->IsEnabled());
  EXPECT_TRUE(main->NextButton()->IsShown());
  EXPECT_FALSE(main->NextButton()->IsEnabled());
  EXPECT_EQ(label(main->LeftHint()), "");
  EXPECT_EQ(label(main->RightHint()), "Select Reports to generate ==>");
  EXPECT_EQ(label(main->NextButton()), "Next");
  EXPECT_EQ(label(main->PreviousButton()), "Previous");
  // The project page reads and writes the same option file object as the window.
  EXPECT_EQ(main->Ini(), main->GetProjectPage()->Ini());

  // UpdateNavigation puts the right hint 5 pixels from the right edge, the
  // left one 5 from the left, both 10 above the bottom (a resize later
  // lays them out by its own rule).
  main->UpdateNavigation();
  // GetRight() is the last pixel column inside the rectangle, so GetRight() + 1 is the edge that
  // sits 5 pixels from the client width; the same applies to the bottom.
  const wxSize client = main->GetClientSize();
  const wxRect right = main->RightHint()->GetRect();
  EXPECT_EQ(right.GetRight() + 1, client.x - 5);
  EXPECT_EQ(right.GetBottom() + 1, client.y - 10);
  EXPECT_EQ(main->LeftHint()->GetPosition().x, 5);
}

// Each menu's title is followed by its items as "id label", with separators as "-", so both order
// and ids are checked in one comparison.
TEST(MainWindow, MenusInOrderWithTheirIds) {
  TempDir dir;
  Window w(dir);
  wxMenuBar* bar = w.main->GetMenuBar();
  ASSERT_EQ(bar->GetMenuCount(), 3u);
  std::vector<std::string> found;
  for (size_t m = 0; m < bar->GetMenuCount(); ++m) {
    found.push_back(std::string(bar->GetMenuLabel(m).utf8_str()));
    for (wxMenuItem* item : bar->GetMenu(m)->GetMenuItems()) {
      found.push_back(item->IsSeparator() ? "-"
                                          : std::to_string(item->GetId()) + " " +
                                                std::string(item->GetItemLabel().utf8_str()));
    }
  }
  EXPECT_EQ(found, (std::vector<std::string>{
                       "&File", "102 &Select New Project", "-", "101 &Exit", "&Options",
                       "201 &Preferences", "&Help", "301 &Help Contents",
                       "303 &PDF Help Document", "304 &Download PDF Help Document",
                       "302 PE&RL API Documentation...", "-", "306 &VLT Web Site",
                       "307 &About"}));
}

// A window closed at 30, 40 with size 640 × 480 overwrites the stored 1, 2, 3, 4; one with its
// left edge at -50 leaves all four untouched.
TEST(MainWindow, ClosingKeepsTheGeometryOnlyOfAWindowOnTheScreen) {
  const std::string before = "[ZPMAINWINDOW]\nx = 1\ny = 2\nw = 3\nh = 4\n";
  {
    TempDir dir;
    {
      Window w(dir, before, 30, 40);
      // A plain Close() rather than w.close() checks the close that can be refused; it is accepted
      // because the window starts idle. main is cleared so the destructor does not close it again.
      w.main->Close();
      deleteClosedWindows();
      w.main = nullptr;
    }
    EXPECT_EQ(written(dir, "ZPMAINWINDOW", "x"), "30");
    EXPECT_EQ(written(dir, "ZPMAINWINDOW", "y"), "40");
    EXPECT_EQ(written(dir, "ZPMAINWINDOW", "w"), "640");
    EXPECT_EQ(written(dir, "ZPMAINWINDOW", "h"), "480");
  }
  {
    // The left edge off the screen to the left: the stored geometry stays.
    TempDir dir;
    {
      Window w(dir, before, -50, 40);
      w.main->Close();
      deleteClosedWindows();
      w.main = nullptr;
    }
    EXPECT_EQ(written(dir, "ZPMAINWINDOW", "x"), "1");
    EXPECT_EQ(written(dir, "ZPMAINWINDOW", "w"), "3");
  }
}

// SetIdle(0) stands for a run in progress: all three top menus and both navigation buttons are
// disabled, and both Exit and Close() are refused.
TEST(MainWindow, ACloseDuringARunIsRefused) {
  TempDir dir;
  Window w(dir, "[ZPMAINWINDOW]\nx = 1\n");
  MainWindow* main = w.main;
  main->SetIdle(0);
  wxMenuBar* bar = main->GetMenuBar();
  for (size_t m = 0; m < 3; ++m) EXPECT_FALSE(bar->IsEnabledTop(m)) << m;
  EXPECT_FALSE(main->NextButton()->IsEnabled());
  EXPECT_FALSE(main->PreviousButton()->IsEnabled());

  main->OnMenuCommand(kMenuExit);
  EXPECT_FALSE(main->Close());
  deleteClosedWindows();
  ASSERT_FALSE(main->IsBeingDeleted());
  // A refused close writes nothing: the stored x is still the file's "1".
  EXPECT_EQ(written(dir, "ZPMAINWINDOW", "x"), "1");

  // Going idle again enables the menus but not Next, which still depends on the page's own state.
  main->SetIdle(1);
  for (size_t m = 0; m < 3; ++m) EXPECT_TRUE(bar->IsEnabledTop(m)) << m;
  EXPECT_FALSE(main->NextButton()->IsEnabled());  // nothing selected on page 0
  EXPECT_EQ(main->Idle(), 1);
}

// Keys 0, 1 and 3 leave a gap at 2; the recent list stops at the gap, so c.kdc is dropped both
// from the list and from the file written at close.
TEST(MainWindow, PastProjectsWithAGapAreWrittenBackWithoutIt) {
  TempDir dir;
  writeFile(dir / "a.kdc", "");
  writeFile(dir / "b.kdc", "");
  writeFile(dir / "c.kdc", "");
  {
    Window w(dir, "[PAST_PROJECTS]\n0 = " + dir / "a.kdc" + "\n1 = " + dir / "b.kdc" +
                      "\n3 = " + dir / "c.kdc" + "\n");
    EXPECT_EQ(w.main->GetProjectPage()->RecentProjects(),
              (std::vector<std::string>{dir / "a.kdc", dir / "b.kdc"}));
  }
  EXPECT_EQ(written(dir, "PAST_PROJECTS", "0"), dir / "a.kdc");
  EXPECT_EQ(written(dir, "PAST_PROJECTS", "1"), dir / "b.kdc");
  EXPECT_EQ(written(dir, "PAST_PROJECTS", "3"), "-");
}

// With a real project database.
class MainWindowProject : public ProjectDb {};

// CreateProject opens the fixture's database and selects it in the recent list, which is what
// enables Next on the project page.
TEST_F(MainWindowProject, NextAndPreviousFollowTheRecentListAndTheReportChecks) {
  RecordingServices services;
  Window w(dir);
  MainWindow* main = w.main;
  main->CreateProject(db.c_str());
  ASSERT_NE(main->Project(), nullptr);
  EXPECT_EQ(main->GetTitle(), "Pressmark (Project: p)");
  // The project is the selected recent entry: Next is enabled.
  EXPECT_TRUE(main->NextButton()->IsEnabled());

  GuiProject* project = main->Project();
  main->NextPage();
  EXPECT_EQ(main->PageIndex(), 1);
  EXPECT_EQ(main->Project(), project);  // the open project is not opened again
  EXPECT_TRUE(main->GetReportsPage()->IsShown());
  EXPECT_FALSE(main->GetProjectPage()->IsShown());
  EXPECT_TRUE(main->PreviousButton()->IsShown());
  EXPECT_TRUE(main->PreviousButton()->IsEnabled());
  EXPECT_EQ(label(main->LeftHint()), "<== Configure or select a project");
  EXPECT_EQ(label(main->RightHint()), "Set output location and generate ==>");

  ReportsPage* reports = main->GetReportsPage();
  ASSERT_GT(reports->RowCount(), 2);
  // With no report checked Next is disabled; checking a single row enables it again once
  // UpdateNavigation runs.
  for (int row = 0; row < reports->RowCount(); ++row) reports->Check(row)->SetValue(false);
  main->UpdateNavigation();
  EXPECT_FALSE(main->NextButton()->IsEnabled());
  reports->Check(kReportMetrics)->SetValue(true);
  main->UpdateNavigation();
  EXPECT_TRUE(main->NextButton()->IsEnabled());

  // The Next button disables itself first and comes back as the table says.
  clickButton(main->NextButton());
  EXPECT_EQ(main->PageIndex(), 2);
  EXPECT_TRUE(main->GetGeneratePage()->IsShown());
  EXPECT_FALSE(main->NextButton()->IsShown());
  EXPECT_FALSE(main->NextButton()->IsEnabled());
  EXPECT_EQ(label(main->LeftHint()), "<== Select Reports to generate");
  EXPECT_EQ(label(main->RightHint()), "");
  // The last page has no successor, so NextPage leaves the index at 2.
  main->NextPage();  // nothing past the last page
  EXPECT_EQ(main->PageIndex(), 2);

  clickButton(main->PreviousButton());
  EXPECT_EQ(main->PageIndex(), 1);
  main->NextPage();
  EXPECT_EQ(main->PageIndex(), 2);

  // "&Select New Project" goes back to the project page; the project stays
  // open and the title still names it.
  main->OnMenuCommand(kMenuSelectNewProject);
  EXPECT_EQ(main->PageIndex(), 0);
  EXPECT_TRUE(main->GetProjectPage()->IsShown());
  EXPECT_FALSE(main->GetGeneratePage()->IsShown());
  EXPECT_FALSE(main->PreviousButton()->IsShown());
  EXPECT_EQ(main->Project(), project);
  EXPECT_EQ(main->GetTitle(), "Pressmark (Project: p)");
  main->PreviousPage();  // nothing before the first page
  EXPECT_EQ(main->PageIndex(), 0);

  // Closing closes the project and keeps it as the newest recent entry.
  w.close();
  EXPECT_EQ(written(dir, "PAST_PROJECTS", "0"), db);
}

// A file that is not a database can still be selected, so Next is enabled, but opening it fails:
// the page stays at 0, no project is set, one error box is shown and Next is enabled again so the
// user can retry or choose another entry.
TEST_F(MainWindowProject, NextWithAnEntryThatCannotBeOpenedStaysWithNextEnabled) {
  writeFile(dir / "bad.kdc", "no database");
  RecordingServices services;
  Window w(dir, "[PAST_PROJECTS]\n0 = " + dir / "bad.kdc" + "\n");
  MainWindow* main = w.main;
  EXPECT_FALSE(main->NextButton()->IsEnabled());
  main->GetProjectPage()->RecentList()->SetSelection(0);
  main->UpdateNavigation();
  ASSERT_TRUE(main->NextButton()->IsEnabled());
  clickButton(main->NextButton());
  EXPECT_EQ(main->PageIndex(), 0);
  EXPECT_EQ(main->Project(), nullptr);
  EXPECT_TRUE(main->NextButton()->IsEnabled());
  ASSERT_EQ(services.boxes.size(), 1u);
  EXPECT_EQ(services.boxes[0].title, "Unable to Open database");
  EXPECT_EQ(main->GetTitle(), "Pressmark");
}

// The HTML browser option points at a program that does not exist, and the asserts make sure none
// of the manuals exist either, so each help command takes its not-found path.
TEST(MainWindowHelp, MissingTargetsAndFailedProgramsAreSaidInBoxes) {
  TempDir dir;
  Window w(dir, "[OPTIONS]\nHTML_BROWSER = " + dir / "no-browser" + "\n");
  MainWindow* main = w.main;
  const std::string chm = manualLocation(programIdentity(), 0);
  const std::string pdf = manualLocation(programIdentity(), 2);
  const std::string perl = perlApiHelpPage();
  const std::string online = onlineManualLocation(2);
  ASSERT_FALSE(std::filesystem::exists(chm));
  ASSERT_FALSE(std::filesystem::exists(pdf));
  ASSERT_FALSE(std::filesystem::exists(perl));

  // answers queues the replies to question boxes in order; boxes lists every box expected from
  // that one command.
  struct Case {
    int id;
    std::deque<int> answers;
    std::vector<std::pair<std::string, std::string>> boxes;  // title, text
  } cases[] = {
      {kMenuHelpContents, {}, {{"File Not Found", "File: " + chm + "\nWas not found."}}},
      {kMenuPerlApi, {}, {{"Not Found", "Could not find help file:" + perl}}},
      {kMenuPdfHelp, {wxNO}, {{"File Not Found", "File:" + pdf + "\nWas not found.\nDownload now from www.kenwise.invalid?"}}},
      // Yes: the download location goes to the HTML browser, which is missing.
      {kMenuPdfHelp,
       {wxYES},
       {{"File Not Found", "File:" + pdf + "\nWas not found.\nDownload now from www.kenwise.invalid?"},
        {"Browser Not Found",
         "Could not view " + online + "\nTry setting html browser in software preferences."}}},
      {kMenuDownloadPdf,
       {},
       {{"Browser Not Found",
         "Could not view " + online + "\nTry setting html browser in software preferences."}}},
      {999, {}, {}},
  };
  // Each case gets fresh RecordingServices, so the boxes compared are only those raised by that
  // command; the unknown id 999 must raise none.
  for (const Case& c : cases) {
    RecordingServices services;
    services.answers = c.answers;
    main->OnMenuCommand(c.id);
    std::vector<std::pair<std::string, std::string>> boxes;
    for (const auto& box : services.boxes) boxes.emplace_back(box.title, box.text);
    EXPECT_EQ(boxes, c.boxes) << c.id;
  }
}

// Opening the home page with a missing browser shows one box and then opens the preferences
// dialog, which the modal handler cancels after noting its title.
TEST(MainWindowHelp, AHomePageThatCannotBeOpenedLeadsToThePreferences) {
  TempDir dir;
  Window w(dir, "[OPTIONS]\nHTML_BROWSER = " + dir / "no-browser" + "\n");
  RecordingServices services;
  std::string opened;
  whenModal([&](wxDialog* dialog) {
    opened = std::string(dialog->GetTitle().utf8_str());
    dialog->EndModal(wxID_CANCEL);
  });
  w.main->OnMenuCommand(kMenuWebSite);
  ASSERT_EQ(services.boxes.size(), 1u);
  EXPECT_EQ(services.boxes[0].title, "Unable to Open Home Page");
  EXPECT_EQ(services.boxes[0].text, "Need to set an HTML Browser");
  EXPECT_EQ(opened, "Software Preferences");
}

// The handler searches the children of the dialog's first child for the version label and the OK
// button; clicking OK is what ends the modal loop, so the About box must have that button.
TEST(MainWindowHelp, AboutBoxShowsTheVersionAndClosesWithOk) {
  TempDir dir;
  Window w(dir);
  std::string title, version;
  bool ok = false;
  whenModal([&](wxDialog* dialog) {
    title = std::string(dialog->GetTitle().utf8_str());
    for (wxWindow* child : dialog->GetChildren().front()->GetChildren()) {
      std::string text(child->GetLabel().utf8_str());
      if (text.rfind("Version: ", 0) == 0) version = text;
      if (text == "OK") {
        ok = true;
        clickButton(child);
      }
    }
  });
  w.main->OnMenuCommand(kMenuAbout);
  EXPECT_EQ(title, "About");
  EXPECT_EQ(version, "Version: 1.4 (Build 410) ");
  EXPECT_TRUE(ok);
}

// family DEFAULT and an empty face mean those properties are not checked, because a face name
// decides the family.
TEST(ApplicationFont, FromSectionApplicationFont) {
  struct Case {
    const char* what;
    std::string text;
    int points;
    wxFontFamily family;  // DEFAULT: not looked at (the face decides it)
    wxFontStyle style;
    wxFontWeight weight;
    std::string face;  // "" not looked at
  } cases[] = {
      {"defaults", "", 10, wxFONTFAMILY_ROMAN, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, ""},
      {"keys", "ptsize = 14\nfamily = 74\nstyle = 93\nweight = 92\n", 14, wxFONTFAMILY_SWISS,
       wxFONTSTYLE_ITALIC, wxFONTWEIGHT_BOLD, ""},
      {"face", "ptsize = 12\nface = DejaVu Sans Mono\n", 12, wxFONTFAMILY_DEFAULT,
       wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, "DejaVu Sans Mono"},
      {"xlsfontstr wins",
       "ptsize = 20\nface = DejaVu Serif\nweight = 92\nstyle = 93\nxlsfontstr = DejaVu Sans 13\n"
       "charset = 238\n",
       13, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, "DejaVu Sans"},
  };
  // Each case gets its own directory and option file, with the section header put before the
  // case's keys.
  for (const Case& c : cases) {
    TempDir dir;
    writeFile(dir / "f.ini", "[APPLICATION_FONT]\n" + c.text);
    IniFile ini("f", dir.path().c_str());
    wxFont font = applicationFont(&ini);
    ASSERT_TRUE(font.IsOk()) << c.what;
    EXPECT_EQ(font.GetPointSize(), c.points) << c.what;
    if (c.family != wxFONTFAMILY_DEFAULT) {
      EXPECT_EQ(font.GetFamily(), c.family) << c.what;
    }
    EXPECT_EQ(font.GetStyle(), c.style) << c.what;
    EXPECT_EQ(font.GetWeight(), c.weight) << c.what;
    if (!c.face.empty()) {
      EXPECT_EQ(font.GetFaceName(), c.face) << c.what;
    }
  }
}

// The main window reads its font from the same option file section and applies it to its panel.
TEST(ApplicationFont, TheMainWindowsPanelUsesIt) {
  TempDir dir;
  Window w(dir, "[APPLICATION_FONT]\nptsize = 15\n");
  EXPECT_EQ(w.main->AppFont().GetPointSize(), 15);
  EXPECT_EQ(w.main->Panel()->GetFont().GetPointSize(), 15);
}

// The cases fit 120 delta units per notch, truncated toward zero: -359 / 120 gives -2 notches, and
// 100 gives 0. Lines are notches times lines per notch with the sign reversed, so 240 gives -6,
// and lines per notch 0 gives 0.
TEST(MouseWheel, NotchesAndLines) {
  struct Case {
    int delta, perNotch, notches, lines;
  } cases[] = {
      {240, 3, 2, -6}, {100, 3, 0, 0}, {-120, 3, -1, 3}, {-359, 3, -2, 6}, {240, 0, 2, 0},
  };
  for (const Case& c : cases) {
    WheelTurn turn = wheelTurn(c.delta, c.perNotch);
    EXPECT_EQ(turn.notches, c.notches) << c.delta;
    EXPECT_EQ(turn.lines, c.lines) << c.delta;
  }
  // A wheel event's own lines per action is used when it is positive; -1 falls back to the default
  // of 3.
  EXPECT_EQ(mouseWheelLines(), 3);
  wxMouseEvent wheel(wxEVT_MOUSEWHEEL);
  wheel.m_linesPerAction = 5;
  EXPECT_EQ(mouseWheelLines(wheel), 5);
  wheel.m_linesPerAction = -1;
  EXPECT_EQ(mouseWheelLines(wheel), 3);
}

namespace {

// Set by the create hook so the test can check that the hook receives the frame being created.
vltFrame* createdFrame = nullptr;
void noteCreated(vltFrame* frame) { createdFrame = frame; }
// The position hook fills only the first two outputs and leaves the other two alone.
void offsets(int* dx, int* dy, int*, int*) {
  *dx = 6;
  *dy = 10;
}

}  // namespace

// wxCreateDynamicObject builds the frame from its registered class name, so the class must be
// registered under "vltFrame" with a default constructor.
TEST(VltFrame, MadeByItsRegisteredNameWithTheHooks) {
  wxObject* object = wxCreateDynamicObject("vltFrame");
  ASSERT_NE(object, nullptr);
  auto* frame = dynamic_cast<vltFrame*>(object);
  ASSERT_NE(frame, nullptr);

  setFrameCreateHook(noteCreated);
  setFramePositionHook(offsets);
  ASSERT_TRUE(frame->Create(nullptr, "made by name", 100, 200, 300, 150, wxCAPTION, "v"));
  EXPECT_EQ(createdFrame, frame);
  // The frame has a resizable border even though only wxCAPTION was asked for.
  EXPECT_EQ(frame->GetWindowStyleFlag() & wxRESIZE_BORDER, wxRESIZE_BORDER);
  int x = 0, y = 0;
  frame->GetPosition(&x, &y);
  // The position hook is applied when the position is queried, so clearing it gives the plain
  // position to compare against.
  setFramePositionHook(nullptr);
  int plainX = 0, plainY = 0;
  frame->GetPosition(&plainX, &plainY);
  EXPECT_EQ(x, plainX - 10);
  EXPECT_EQ(y, plainY - 40);
  // The create hook is global; clearing it keeps later tests from writing to createdFrame.
  setFrameCreateHook(nullptr);
  frame->Destroy();
  deleteClosedWindows();
}
