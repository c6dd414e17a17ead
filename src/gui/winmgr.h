// The window manager: the GUI's one place for window placement. It knows
// the usable screen (section SCREEN of the option file, else the system's),
// centres dialogs over their parents, keeps windows on the screen and
// remembers each window type's geometry for the rest of the run.
#pragma once

#include <string>
#include <vector>

class IniFile;
class wxTopLevelWindow;
class wxWindow;

class WindowManager {
 public:
  // The process's manager, created over the option file (not owned) unless
  // one exists; Get gives it (none before Create).
  static WindowManager* Create(IniFile* ini);
  static WindowManager* Get();

  // A manager of its own (the process's is made by Create). It reads the
  // screen and, with WINDOW_MANAGER uselast set, the window types of the
  // option file.
  explicit WindowManager(IniFile* ini);

  // Centres the dialog over its parent (on the screen without one) and
  // keeps it on the screen.
  void CenterDialog(wxWindow* dialog, wxWindow* parent);
  // 1 when the window was placed at the geometry remembered under name.
  int RestoreGeometry(const char* name, wxWindow* window);
  // Remembers the window's position and size under name.
  void RememberWindow(const char* name, wxWindow* window);
  // The same, but nothing while the frame is minimised or maximised.
  void RememberFrame(const char* name, wxTopLevelWindow* frame);
  // 1 with the geometry when name is known and its four corners lie on a
  // display; else 0.
  int Lookup(const char* name, int* x, int* y, int* width, int* height) const;
  // Clamps the window's geometry to the screen and applies it.
  void KeepOnScreen(wxWindow* window);
  void ClampGeometry(int* x, int* y, int* width, int* height) const;

  int ScreenLeft() const { return left_; }
  int ScreenTop() const { return top_; }
  int ScreenWidth() const { return width_; }
  int ScreenHeight() const { return height_; }
  int Monitors() const { return monitors_; }

 private:
  struct Placement {
    std::string name;
    int x = 0, y = 0, width = 640, height = 480;
  };
  void ReadScreen();
  void LoadWindowTypes();
  Placement& Record(const char* name);
  const Placement* Find(const char* name) const;

  int left_ = 0, top_ = 0;
  int monitors_ = 1;
  int width_ = 640, height_ = 480;
  IniFile* ini_;
  std::vector<Placement> placements_;
};

// The tab layout of the configuration notebooks by project language
// (1 C/C++, 2 Ada, 3 Fortran, 4 Java, 5 Jovial, 6 Pascal, other: none).
// For a tab id -1 means the language has no such page, for a count none.
int sourcesPageTab(int language);
int projectTabsPerRow(int language);
int optionsPageTab(int language);
int includePageTab(int language);
int macrosPageTab(int language);
int msvcPageTab(int language);
int fileTypesPageTab(int language);
int cppOptionsWindowType(int language);

// Centres a dialog over its parent through the process's window manager;
// without a manager over the parent itself, or on the screen without one.
void centerDialogOver(wxWindow* dialog, wxWindow* parent);
