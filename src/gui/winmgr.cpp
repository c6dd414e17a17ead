/*
 * Keeps one process-wide WindowManager, made by Create over an option file and handed out by Get,
 * which places the GUI's windows. The constructor first settles the screen rectangle from section
 * SCREEN or from the system. When WINDOW_MANAGER uselast is nonzero, it then loads each listed
 * window type's saved geometry into the placement list. RememberWindow and RememberFrame store
 * geometry under a name through Record. RestoreGeometry reads it back through Lookup, which
 * refuses geometry that leaves every display, and ClampGeometry pulls it onto the screen. The
 * language tables at the end give the configuration notebooks' tab layout.
 */
#include "gui/winmgr.h"

#include <cstdlib>
#include <memory>

#include <wx/display.h>
#include <wx/toplevel.h>

#include "gui/desktop.h"
#include "gui/inifile.h"

namespace {

// Owns the process's manager until static destruction; Get returns null while it is empty.
std::unique_ptr<WindowManager> theManager;

// True when the point lies on any attached display; a point in a gap between or beyond monitors
// gives wxNOT_FOUND.
bool onSomeDisplay(int x, int y) { return wxDisplay::GetFromPoint(wxPoint(x, y)) != wxNOT_FOUND; }

}  // namespace

WindowManager* WindowManager::Create(IniFile* ini) {
  // A second Create returns the existing manager and ignores its ini argument.
  if (!theManager) theManager = std::make_unique<WindowManager>(ini);
  return theManager.get();
}

WindowManager* WindowManager::Get() { return theManager.get(); }

WindowManager::WindowManager(IniFile* ini) : ini_(ini) {
  ReadScreen();
  LoadWindowTypes();
}

// Only the found flags for xstart and width steer the outcome; ystart and height are read
// alongside them without being checked.
void WindowManager::ReadScreen() {
  bool hasX = false, hasWidth = false;
  if (ini_) {
    hasX = ini_->GetInt("SCREEN", "xstart", left_);
    ini_->GetInt("SCREEN", "ystart", top_);
    hasWidth = ini_->GetInt("SCREEN", "width", width_);
    ini_->GetInt("SCREEN", "height", height_);
  }
  // A width from the file means the rectangle is taken wholly as read, and the system is not
  // asked.
  if (hasWidth) return;
  // Without a width, the system's size replaces width and height, while a configured xstart still
  // keeps the origin read from the file.
  screenSize(&width_, &height_);
  if (hasX) return;
  // With neither key, the origin is 0,0 unless two or more monitors are present. In that case it
  // moves to the virtual screen's corner, which can be negative, but width and height stay the
  // system size. monitors_ is set only on this path.
  left_ = top_ = 0;
  int count = monitorCount();
  if (count >= 2) {
    ScreenRect all = virtualScreen();
    left_ = all.x;
    top_ = all.y;
    monitors_ = count;
  }
}

void WindowManager::LoadWindowTypes() {
  int uselast = 0;
  // Unless uselast is present and nonzero, no placements are loaded, so only geometry remembered
  // during this run can be restored.
  if (!ini_ || !ini_->GetInt("WINDOW_MANAGER", "uselast", uselast) || uselast == 0) return;
  // Types are numbered 0, 1, 2 and so on in section Window Types, and the first missing number
  // ends the list, so a gap hides every later entry.
  for (int n = 0;; ++n) {
    std::string name;
    if (!ini_->GetString("Window Types", std::to_string(n).c_str(), name)) break;
    Placement p;
    ini_->GetInt(name.c_str(), "start_x", p.x);
    ini_->GetInt(name.c_str(), "start_y", p.y);
    ini_->GetInt(name.c_str(), "start_w", p.width);
    ini_->GetInt(name.c_str(), "start_h", p.height);
    // Record reuses the entry of a name already loaded, so a type listed twice keeps the later
    // geometry.
    Placement& r = Record(name.c_str());
    r.x = p.x;
    r.y = p.y;
    r.width = p.width;
    r.height = p.height;
  }
}

WindowManager::Placement& WindowManager::Record(const char* name) {
  // A null name is filed as "unknown"; names match exactly and case-sensitively in a linear
  // search.
  const char* n = name ? name : "unknown";
  for (Placement& p : placements_)
    if (p.name == n) return p;
  // The push may reallocate, so a reference returned by an earlier Record becomes invalid once a
  // new name is added.
  placements_.push_back(Placement{n});
  return placements_.back();
}

const WindowManager::Placement* WindowManager::Find(const char* name) const {
  // Unlike Record, a null name finds nothing rather than the "unknown" entry.
  if (!name) return nullptr;
  for (const Placement& p : placements_)
    if (p.name == name) return &p;
  return nullptr;
}

void WindowManager::CenterDialog(wxWindow* dialog, wxWindow* parent) {
  if (!dialog) return;
  int width, height;
  dialog->GetSize(&width, &height);
  // Example: a parent at 100,50 sized 800 by 600 with a dialog of 400 by 300 puts the dialog at
  // 300,200, possibly off screen until KeepOnScreen runs.
  if (parent) {
    int px, py, pw, ph;
    parent->GetPosition(&px, &py);
    parent->GetSize(&pw, &ph);
    dialog->Move(px + (pw - width) / 2, py + (ph - height) / 2);
  } else if (monitors_ >= 2) {
    int ww, wh;
    workAreaSize(&ww, &wh);
    dialog->Move((ww - width) / 2, (wh - height) / 2);
  } else {
    dialog->Move(left_ + (width_ - width) / 2, top_ + (height_ - height) / 2);
  }
  KeepOnScreen(dialog);
}

int WindowManager::RestoreGeometry(const char* name, wxWindow* window) {
  // With no name the window is left untouched and 0 returned.
  if (!name || !*name) return 0;
  int x, y, width, height;
  if (!Lookup(name, &x, &y, &width, &height)) return 0;
  ClampGeometry(&x, &y, &width, &height);
  window->SetSize(x, y, width, height);
  return 1;
}

void WindowManager::RememberWindow(const char* name, wxWindow* window) {
  Placement& p = Record(name);
  window->GetPosition(&p.x, &p.y);
  window->GetSize(&p.width, &p.height);
}

void WindowManager::RememberFrame(const char* name, wxTopLevelWindow* frame) {
  // A minimised or maximised frame's size is not its normal geometry, so the previous record
  // stays.
  if (frame->IsIconized() || frame->IsMaximized()) return;
  RememberWindow(name, frame);
}

int WindowManager::Lookup(const char* name, int* x, int* y, int* width, int* height) const {
  const Placement* p = Find(name);
  if (!p) return 0;
  // All four corners must lie on some display, so geometry saved on a monitor that is no longer
  // attached is refused and the window keeps its place.
  if (!onSomeDisplay(p->x, p->y) || !onSomeDisplay(p->x + p->width, p->y) ||
      !onSomeDisplay(p->x, p->y + p->height) || !onSomeDisplay(p->x + p->width, p->y + p->height))
    return 0;
  *x = p->x;
  *y = p->y;
  *width = p->width;
  *height = p->height;
  return 1;
}

void WindowManager::KeepOnScreen(wxWindow* window) {
  int x, y, width, height;
  window->GetPosition(&x, &y);
  window->GetSize(&width, &height);
  ClampGeometry(&x, &y, &width, &height);
  window->SetSize(x, y, width, height);
}

void WindowManager::ClampGeometry(int* x, int* y, int* width, int* height) const {
  keepGeometryOnScreen(x, y, width, height, ScreenRect{left_, top_, width_, height_});
  // Unlike keepWindowOnScreen, a position left of or above the screen
  // (automatic ones included) is pulled onto it.
  if (*x < left_) *x = left_;
  // Together with the line above, this guarantees the top-left corner is never left of or above
  // the manager's rectangle.
  if (*y < top_) *y = top_;
}

namespace {

// Rows: C/C++, Ada, Fortran, Java, Jovial, Pascal, other.
int byLanguage(int language, const int (&values)[7]) {
  // Codes 1 to 6 pick their own value; 0, negative and larger codes all take the seventh.
  return language >= 1 && language <= 6 ? values[language - 1] : values[6];
}

}  // namespace

int sourcesPageTab(int language) { return byLanguage(language, {1, 1, 1, 1, 1, 1, 1}); }
// For example, projectTabsPerRow(3) gives 4, and projectTabsPerRow(9) gives -1.
int projectTabsPerRow(int language) { return byLanguage(language, {-1, 3, 4, -1, 6, 3, -1}); }
int optionsPageTab(int language) { return byLanguage(language, {2, 2, 2, 2, 2, 2, 2}); }
int includePageTab(int language) { return byLanguage(language, {3, -1, 3, -1, 4, 4, -1}); }
int macrosPageTab(int language) { return byLanguage(language, {5, 4, 8, -1, -1, 5, -1}); }
int msvcPageTab(int language) { return byLanguage(language, {6, -1, -1, -1, -1, -1, -1}); }
int fileTypesPageTab(int language) { return byLanguage(language, {7, -1, -1, -1, -1, -1, -1}); }
int cppOptionsWindowType(int language) { return byLanguage(language, {6, 4, 7, 3, 6, 7, -1}); }

void centerDialogOver(wxWindow* dialog, wxWindow* parent) {
  // Once Create has run, the manager is always used; the wx fallbacks serve only before that.
  if (WindowManager* manager = WindowManager::Get()) {
    manager->CenterDialog(dialog, parent);
  } else if (parent) {
    dialog->CentreOnParent();
  } else {
    centerWindowOnScreen(dialog);
  }
}
