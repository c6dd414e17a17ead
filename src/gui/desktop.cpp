/*
 * Desktop helpers for the GUI: locating the per-user option directory, reading display sizes,
 * pulling window geometry back on screen, launching programs, the clipboard, manual paths and the
 * event-loop yield. The option lookup prefers the VLT_INIDIR directory, else the user's config
 * directory, created when missing, and with reporting on also checks that the option file exists
 * and is writable. Geometry helpers use the union of all displays when two or more monitors exist,
 * and display 0 otherwise.
 */
#include "gui/desktop.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include <wx/app.h>
#include <wx/clipbrd.h>
#include <wx/dcclient.h>
#include <wx/evtloop.h>
#include <wx/display.h>
#include <wx/utils.h>
#include <wx/window.h>

#include "gui/inifile.h"
#include "gui/services.h"
#include "util/memory/mem.h"
#include "util/system/vlthome.h"

#ifndef KW_MANUAL_SERVER
#define KW_MANUAL_SERVER "https://www.kenwise.invalid"
#endif

namespace fs = std::filesystem;

namespace {

bool isDirectory(const std::string& path) {
  std::error_code ec;
  // The error_code overload turns a missing or unreadable path into false instead of an exception.
  return !path.empty() && fs::is_directory(path, ec);
}

void warn(const std::string& text, const char* title) {
  guiServices().MessageBox(text, title, wxOK | wxICON_WARNING, nullptr);
}

const char kNoSave[] = " Will not be able save individual preferences.\n";
const char kSetIniDir[] =
    "Set an Environmental variable \"VLT_INIDIR\" to location to save ini file";

// The user's own option directory: $XDG_CONFIG_HOME/VLT, else ~/.config/VLT.
std::string userOptionDirectory() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  // Only an absolute XDG_CONFIG_HOME is used; an empty or relative one falls back to HOME.
  if (xdg && xdg[0] == '/') return std::string(xdg) + "/VLT";
  const char* home = std::getenv("HOME");
  if (home && *home) return std::string(home) + "/.config/VLT";
  return std::string();
}

// Step 4 of the lookup: the option file in the chosen directory must exist
// (it is created empty) and be writable; false after a message otherwise.
bool checkOptionFile(const std::string& directory, const char* name) {
  std::string file = directory + "/" + name + ".ini";
  struct stat st;
  bool exists = stat(file.c_str(), &st) == 0;
  int fd = -1;
  // Only a missing file is created; an existing one is left unopened and judged by its mode bits
  // below.
  if (!exists) fd = open(file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
  if (fd >= 0) {
    close(fd);
    return true;
  }
  // Reached when creation failed, or when the path exists but is not a regular file, such as a
  // directory.
  if (!exists || !S_ISREG(st.st_mode)) {
    warn("Can not create user preference file " + file + "\n" + kNoSave + kSetIniDir +
             " or make existing directory write enabled",
         "Unable to Write a Option File");
    return false;
  }
  if (!(st.st_mode & S_IWUSR)) {
    warn("Can not write to user preference file " + file + "\nIts readonly\n" + kNoSave +
             kSetIniDir + " or make existing file write enabled",
         "Unable to Write a Option File");
    return false;
  }
  return true;
}

}  // namespace

std::optional<std::string> findOptionDirectory(const char* name, int report) {
  std::optional<std::string> result;
  if (const char* inidir = std::getenv("VLT_INIDIR")) {
    std::string dir = inidir;
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    if (!isDirectory(dir)) {
      if (report) {
        warn(std::string("Environmental variable \"VLT_INIDIR\" is set to \"") + inidir +
                 "\", that directory does not exist and/or is an invalid value.\n"
                 "Will not be able save individual preferences.",
             "Unable to Open Option File");
      }
      // A set but unusable variable does not fall back to the user directory.
      return std::nullopt;
    }
    result = dir;
  } else {
    std::string user = userOptionDirectory();
    if (!user.empty() && (isDirectory(user) || makeDirectoryPath(user))) result = user;
    if (report && !result) {
      warn(std::string("No valid preference directory found, will not be able save individual "
                       "preferences.\n") +
               kSetIniDir + " ",
           "Unable to Open Option File");
    }
  }
  // Without report the file check is skipped, so a directory can be returned whose option file was
  // never tested.
  if (result && report && !checkOptionFile(*result, name)) return std::nullopt;
  return result;
}

int makeDirectoryPath(const std::string& path) {
  if (path.empty()) return 0;
  std::error_code ec;
  fs::create_directories(path, ec);
  // Success means the directory exists afterwards, so a path that already existed also gives 1.
  return isDirectory(path) ? 1 : 0;
}

void workAreaSize(int* width, int* height) {
  wxRect area = wxDisplay(0u).GetClientArea();
  *width = area.width;
  *height = area.height;
}

void primaryScreenSize(int* width, int* height) {
  wxRect area = wxDisplay(0u).GetGeometry();
  *width = area.width;
  *height = area.height;
}

ScreenRect virtualScreen() {
  wxRect all;
  // The union can start at negative coordinates when a monitor lies left of or above display 0.
  for (unsigned i = 0; i < wxDisplay::GetCount(); ++i) all.Union(wxDisplay(i).GetGeometry());
  return ScreenRect{all.x, all.y, all.width, all.height};
}

int monitorCount() { return static_cast<int>(wxDisplay::GetCount()); }

void screenSize(int* width, int* height) {
  if (monitorCount() >= 2) {
    ScreenRect all = virtualScreen();
    *width = all.width;
    *height = all.height;
  } else {
    workAreaSize(width, height);
  }
}

void windowPositionOnScreen(wxWindow* window, int* x, int* y) {
  window->GetPosition(x, y);
  ScreenRect bounds;
  if (monitorCount() >= 2) {
    bounds = virtualScreen();
  } else {
    workAreaSize(&bounds.width, &bounds.height);
  }
  // A coordinate outside the bounds goes to the bounds' origin, not to the nearest edge.
  if (*x < bounds.x || *x > bounds.x + bounds.width) *x = bounds.x;
  if (*y < bounds.y || *y > bounds.y + bounds.height) *y = bounds.y;
}

void centerWindowOnScreen(wxWindow* window) {
  int width, height, workWidth, workHeight;
  window->GetSize(&width, &height);
  workAreaSize(&workWidth, &workHeight);
  if (width > workWidth) width = workWidth;
  if (height > workHeight) height = workHeight;
  window->SetSize((workWidth - width) / 2, (workHeight - height) / 2, width, height);
}

void keepGeometryOnScreen(int* x, int* y, int* width, int* height, const ScreenRect& screen) {
  // Both x and y equal to -1 mark a position left to the system; clamping one axis then pins the
  // other coordinate to the screen origin too.
  bool automatic = *x == -1 && *y == -1;
  // Example: x = 700 and width 400 on a screen 1000 wide give 1100 > 1000, so x becomes 600.
  if (*width > screen.width) {
    *width = screen.width;
    *x = screen.x;
    if (automatic) *y = screen.y;
  } else if (std::abs(*x) + *width > screen.width) {
    *x = screen.width - *width;
    if (automatic) *y = screen.y;
  }
  if (*height > screen.height) {
    *height = screen.height;
    *y = screen.y;
    if (automatic) *x = screen.x;
  } else if (std::abs(*y) + *height > screen.height) {
    *y = screen.height - *height;
    if (automatic) *x = screen.x;
  }
  // A lone -1 left over becomes the screen origin, so x and y are never half automatic.
  if (*x == -1 && *y != -1) *x = screen.x;
  if (*y == -1 && *x != -1) *y = screen.y;
}

void keepWindowOnScreen(int* x, int* y, int* width, int* height, IniFile* ini) {
  ScreenRect screen;
  int w = 0, h = 0;
  // Stored SCREEN width and height, when both are nonzero, replace the live displays with a
  // rectangle at (0, 0).
  if (ini && ini->GetInt("SCREEN", "width", w) && ini->GetInt("SCREEN", "height", h) && w != 0 &&
      h != 0) {
    screen = ScreenRect{0, 0, w, h};
  } else if (monitorCount() >= 2) {
    screen = virtualScreen();
  } else {
    primaryScreenSize(&screen.width, &screen.height);
  }
  keepGeometryOnScreen(x, y, width, height, screen);
}

int openWithProgram(const char* program, const char* target) {
  if (!target) return 0;
  std::string prog = program ? program : "";
  // Blanks around the program name are trimmed; an empty or blank name falls back to xdg-open.
  prog.erase(0, prog.find_first_not_of(" \t"));
  size_t end = prog.find_last_not_of(" \t");
  prog.erase(end == std::string::npos ? 0 : end + 1);
  if (!prog.empty()) return guiServices().Launch({prog, target}, std::string(), false);
  return guiServices().Launch({"xdg-open", target}, std::string(), true);
}

void copyTextToClipboard(const char* text) {
  // Nothing is copied for a null or empty text, or when the clipboard cannot be opened.
  if (!text || !*text) return;
  if (!wxTheClipboard->Open()) return;
  wxTheClipboard->SetData(new wxTextDataObject(wxString::FromUTF8(text)));
  wxTheClipboard->Close();
}

void completionBeep() { wxBell(); }

std::string manualLocation(const char* name, int kind) {
  std::string relative = "doc/manuals/";
  std::string n = name ? name : "";
  switch (kind) {
    case 0: relative += "help/" + n + ".chm"; break;
    case 1: relative += "html/" + n + "/index.html"; break;
    case 2: relative += "pdf/" + n + ".pdf"; break;
    // Unknown kinds leave the path at the bare manuals directory.
    default: break;
  }
  char* path = vlthomeBuildFile(relative.c_str());
  std::string result = path ? path : "";
  memFree(path, "manualLocation");
  return result;
}

std::string perlApiHelpPage() {
  char* dir = vlthomeBuildBinPath("Perl/VLT");
  std::string result = dir ? dir : "";
  memFree(dir, "perlApiHelpPage");
  // A separator is added only when missing; without a bin path the result is the bare file name.
  if (!result.empty() && result.back() != '/') result += '/';
  return result + "Kenwise.html";
}

const char* onlineManualLocation(int kind) {
  static const std::string locations[] = {
      std::string(KW_MANUAL_SERVER) + "/manuals/latest/chm/",
      std::string(KW_MANUAL_SERVER) + "/manuals/latest/html/",
      std::string(KW_MANUAL_SERVER) + "/manuals/latest/pdf/",
  };
  if (kind < 0 || kind > 2) return nullptr;
  return locations[kind].c_str();
}

void guiYield() {
  if (!wxTheApp) return;
  // The guarantor gives Yield an active event loop even outside the main loop, and Yield(true)
  // returns at once instead of recursing when already yielding.
  wxEventLoopGuarantor loop;
  wxTheApp->Yield(true);
}

void textExtentOf(wxWindow* window, const wxString& text, int* width, int* height) {
  wxClientDC dc(window);
  dc.SetFont(window->GetFont());
  wxCoord w = 0, h = 0;
  // The multi-line extent gives the widest line's width and the height of all lines together.
  dc.GetMultiLineTextExtent(text, &w, &h);
  *width = w;
  *height = h;
}
