// The option directory, keeping windows on the screen, starting other
// programs and the clipboard.
#include "gui/desktop.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include <wx/clipbrd.h>
#include <wx/dataobj.h>

#include "gui/inifile.h"
#include "gui/support/gui_test.h"

namespace fs = std::filesystem;

// The table expects this order: VLT_INIDIR first, with no fall-back when its directory is missing.
// Otherwise an absolute XDG_CONFIG_HOME gives <it>/VLT. Otherwise HOME gives <HOME>/.config/VLT.
// With reporting on, the directory and pressmark_c.ini are made, and a trailing separator is
// dropped from the result.
TEST(FindOptionDirectory, Table) {
  TempDir t;
  fs::create_directories(t / "ini");
  fs::create_directories(t / "ro");
  writeFile(t / "ro/pressmark_c.ini", "");
  chmod((t / "ro/pressmark_c.ini").c_str(), 0444);
  // A directory stands where the option file should be, so the file cannot be made even though the
  // directory exists.
  fs::create_directories(t / "dirfile/pressmark_c.ini");
  // A plain file used as a parent, so the directory under XDG_CONFIG_HOME cannot be made.
  writeFile(t / "plainfile", "");

  struct Case {
    const char* what;
    std::optional<std::string> inidir, xdg, home;
    std::optional<std::string> result;  // none: no directory
    const char* title;                  // the message box, or none
    std::string created;                // the option file made, or ""
  } cases[] = {
      {"VLT_INIDIR names a directory", t / "ini", t / "x", t.path(), t / "ini", nullptr,
       t / "ini/pressmark_c.ini"},
      {"with a trailing separator", t / "ini/", t / "x", t.path(), t / "ini", nullptr,
       t / "ini/pressmark_c.ini"},
      {"VLT_INIDIR missing: no fall-back", t / "none", t / "x", t.path(), std::nullopt,
       "Unable to Open Option File", ""},
      {"XDG_CONFIG_HOME/VLT, made", std::nullopt, t / "xdg", t.path(), t / "xdg/VLT", nullptr,
       t / "xdg/VLT/pressmark_c.ini"},
      {"~/.config/VLT without XDG_CONFIG_HOME", std::nullopt, std::nullopt, t / "home",
       t / "home/.config/VLT", nullptr, t / "home/.config/VLT/pressmark_c.ini"},
      {"a relative XDG_CONFIG_HOME is ignored", std::nullopt, std::string("rel"), t / "home2",
       t / "home2/.config/VLT", nullptr, t / "home2/.config/VLT/pressmark_c.ini"},
      {"no directory can be made", std::nullopt, t / "plainfile/x", std::nullopt, std::nullopt,
       "Unable to Open Option File", ""},
      {"a read-only option file", t / "ro", std::nullopt, std::nullopt, std::nullopt,
       "Unable to Write a Option File", ""},
      {"the option file cannot be made", t / "dirfile", std::nullopt, std::nullopt,
       std::nullopt, "Unable to Write a Option File", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets its own recorder, so the box count is that case's alone.
    RecordingServices services;
    // A none entry passes nullptr; the cases that say "without XDG_CONFIG_HOME" rely on this
    // meaning the variable is unset.
    ScopedEnv inidir("VLT_INIDIR", c.inidir ? c.inidir->c_str() : nullptr);
    ScopedEnv xdg("XDG_CONFIG_HOME", c.xdg ? c.xdg->c_str() : nullptr);
    ScopedEnv home("HOME", c.home ? c.home->c_str() : nullptr);
    // The 1 turns on reporting; the next test shows that 0 shows no box and makes no file.
    EXPECT_EQ(findOptionDirectory("pressmark_c", 1), c.result);
    if (c.title) {
      ASSERT_EQ(services.boxes.size(), 1u);
      EXPECT_EQ(services.boxes[0].title, c.title);
    } else {
      EXPECT_TRUE(services.boxes.empty());
    }
    // Only cases that name a file check that it exists as a regular file afterwards.
    if (!c.created.empty()) {
      EXPECT_TRUE(fs::is_regular_file(c.created));
    }
  }
  // The missing directory's message names it; nothing was made for it.
  RecordingServices services;
  ScopedEnv inidir("VLT_INIDIR", (t / "none").c_str());
  // The result is not checked here; only the message box text and the directory that is not made
  // are.
  findOptionDirectory("pressmark_c", 1);
  ASSERT_EQ(services.boxes.size(), 1u);
  EXPECT_NE(services.boxes[0].text.find("\"VLT_INIDIR\" is set to \"" + t / "none" + "\""),
            std::string::npos);
  EXPECT_FALSE(fs::exists(t / "none"));
}

// With reporting off, an existing directory is still returned but pressmark_c.ini is not made, and
// a missing one gives nullopt without a box.
TEST(FindOptionDirectory, WithoutReportingNothingIsShownOrMade) {
  TempDir t;
  RecordingServices services;
  ScopedEnv inidir("VLT_INIDIR", t.path().c_str());
  EXPECT_EQ(findOptionDirectory("pressmark_c", 0), t.path());
  EXPECT_FALSE(fs::exists(t / "pressmark_c.ini"));
  ScopedEnv missing("VLT_INIDIR", (t / "none").c_str());
  EXPECT_EQ(findOptionDirectory("pressmark_c", 0), std::nullopt);
  EXPECT_TRUE(services.boxes.empty());
}

// Screen 1280x1024. Too wide is cut to 1280 at x = 0. For x = 1000 with w = 640, 1640 exceeds
// 1280, so x = 1280 - 640 = 640. For x = -1000, |x| = 1000 gives the same 640. For y = 900 with h
// = 480, 1380 exceeds 1024, so y = 544. A single -1 becomes 0; two -1s stay unless the size is too
// large.
TEST(KeepWindowOnScreen, Table) {
  const ScreenRect screen{0, 0, 1280, 1024};
  struct Case {
    int x, y, w, h;
    int ex, ey, ew, eh;
  } cases[] = {
      {100, 100, 640, 480, 100, 100, 640, 480},     // fits
      {100, 0, 2000, 480, 0, 0, 1280, 480},         // too wide: the screen's width at its left
      {1000, 0, 640, 480, 640, 0, 640, 480},        // sticks out on the right
      {-1000, 0, 640, 480, 640, 0, 640, 480},       // |x| counts
      {0, 900, 640, 480, 0, 544, 640, 480},         // sticks out at the bottom
      {0, 0, 640, 2000, 0, 0, 640, 1024},           // too high
      {-1, 50, 640, 480, 0, 50, 640, 480},          // one automatic coordinate takes the left
      {50, -1, 640, 480, 50, 0, 640, 480},
      {-1, -1, 640, 480, -1, -1, 640, 480},         // both automatic: they stay
      {-1, -1, 2000, 480, 0, 0, 1280, 480},         // automatic and too wide: left and top
      {-5, -7, 640, 480, -5, -7, 640, 480},         // a position left of the screen stays
  };
  for (const Case& c : cases) {
    int x = c.x, y = c.y, w = c.w, h = c.h;
    // Adjusts the four values in place through the pointers.
    keepGeometryOnScreen(&x, &y, &w, &h, screen);
    EXPECT_EQ((std::vector<int>{x, y, w, h}), (std::vector<int>{c.ex, c.ey, c.ew, c.eh}))
        << c.x << "," << c.y << " " << c.w << "x" << c.h;
  }
}

// SCREEN width and height in the option file replace the display size: 300 + 640 = 940 exceeds
// 800, so x = 800 - 640 = 160. The second call reuses y, w and h from the first.
TEST(KeepWindowOnScreen, TheOptionFilesScreenWins) {
  IniFile ini(nullptr, nullptr);
  ini.SetInt("SCREEN", "width", 800);
  ini.SetInt("SCREEN", "height", 600);
  int x = 300, y = 0, w = 640, h = 480;
  keepWindowOnScreen(&x, &y, &w, &h, &ini);
  EXPECT_EQ(x, 160);
  // Without it, the display's own size (1280 by 1024 here) counts.
  IniFile none(nullptr, nullptr);
  x = 300;
  keepWindowOnScreen(&x, &y, &w, &h, &none);
  EXPECT_EQ(x, 300);
}

namespace {

// A program that writes its argument count and its arguments, one a line,
// into <dir>/args.
std::string recordingProgram(const TempDir& dir) {
  // The script writes args.tmp and then renames it to args, so a poller that sees args never reads
  // a half-written file.
  std::string program = dir / "record";
  writeFile(program, "#!/bin/sh\n{ echo \"$#\"; for a in \"$@\"; do echo \"$a\"; done; } > '" +
                         dir / "args.tmp" + "'\nmv '" + dir / "args.tmp" + "' '" + dir / "args" +
                         "'\n");
  chmod(program.c_str(), 0755);
  return program;
}

std::string waitForFile(const std::string& path) {
  // Polls every 10 ms, up to 500 times (about 5 seconds), then reads the file whether or not it
  // appeared.
  for (int i = 0; i < 500 && !fs::exists(path); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return readFile(path);
}

}  // namespace

TEST(OpenWithProgram, TheTargetIsOneArgumentAndNoShellRuns) {
  TempDir dir;
  std::string program = recordingProgram(dir);
  fs::path before = fs::current_path();
  fs::current_path(dir.path());
  // The blanks around the program name are trimmed. The target, with its blank and semicolon, must
  // arrive as one argument. The working directory is the temporary one, so a shell running "touch
  // x" would leave x there.
  EXPECT_EQ(openWithProgram(("  " + program + "  ").c_str(), "a b;touch x"), 1);
  EXPECT_EQ(waitForFile(dir / "args"), "1\na b;touch x\n");
  EXPECT_FALSE(fs::exists(dir / "x"));
  // Restores the working directory before TempDir goes out of scope.
  fs::current_path(before);
}

TEST(OpenWithProgram, FailuresAndTheDesktopsOwnChoice) {
  TempDir dir;
  // A program that cannot be started.
  EXPECT_EQ(openWithProgram((dir / "missing").c_str(), "t"), 0);
  // Without a program (or with blanks only) xdg-open is asked and its
  // status counts.
  writeFile(dir / "xdg-open", "#!/bin/sh\necho \"$1\" > '" + dir / "opened" + "'\nexit 3\n");
  chmod((dir / "xdg-open").c_str(), 0755);
  std::string path = dir.path() + ":" + std::getenv("PATH");
  ScopedEnv env("PATH", path.c_str());
  EXPECT_EQ(openWithProgram("   ", "http://example"), 0);
  EXPECT_EQ(readFile(dir / "opened"), "http://example\n");
  writeFile(dir / "xdg-open", "#!/bin/sh\nexit 0\n");
  EXPECT_EQ(openWithProgram(nullptr, "/doc.pdf"), 1);
}

TEST(Clipboard, KeepsTheTextAsGiven) {
  // The newline is kept as given. Copying empty text afterwards leaves the earlier clipboard
  // content in place.
  copyTextToClipboard("a\nb");
  ASSERT_TRUE(wxTheClipboard->Open());
  wxTextDataObject data;
  EXPECT_TRUE(wxTheClipboard->GetData(data));
  wxTheClipboard->Close();
  EXPECT_EQ(data.GetText(), "a\nb");
  copyTextToClipboard("");  // nothing changes
  ASSERT_TRUE(wxTheClipboard->Open());
  EXPECT_TRUE(wxTheClipboard->GetData(data));
  wxTheClipboard->Close();
  EXPECT_EQ(data.GetText(), "a\nb");
}

TEST(ManualLocation, UnderTheHomeDirectory) {
  // Argument 2 gives the PDF path and 1 the HTML index; onlineManualLocation gives null for 3 and
  // a chm path for 0.
  std::string pdf = manualLocation("pressmark_c", 2);
  EXPECT_NE(pdf.find("/doc/manuals/pdf/pressmark_c.pdf"), std::string::npos) << pdf;
  EXPECT_NE(manualLocation("pressmark_c", 1).find("/doc/manuals/html/pressmark_c/index.html"),
            std::string::npos);
  EXPECT_NE(perlApiHelpPage().find("/bin/Perl/VLT/Kenwise.html"), std::string::npos);
  EXPECT_EQ(onlineManualLocation(3), nullptr);
  EXPECT_NE(std::string(onlineManualLocation(0)).find("/manuals/latest/chm/"), std::string::npos);
}
