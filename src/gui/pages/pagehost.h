// What the pages of the main window need of the window that holds them:
// the navigation, the step after a project was opened, and the shared
// option file, project and font. The main window implements it; a page
// finds it through its top-level parent, so the pages keep the plain
// constructors (parent panel, position, size, font ...).
#pragma once

class GuiProject;
class IniFile;
class wxFont;
class wxWindow;

class PageHost {
 public:
  virtual ~PageHost() = default;

  // Previous, Next and the hints for the current page; a page calls it after
  // every change that can change Next's state.
  virtual void UpdateNavigation() = 0;
  // Next as its button does it (a double-click in the recent list).
  virtual void NextPage() = 0;
  // After a project was opened: the project's path becomes the newest
  // recent entry, the other pages take the project up, the title names it.
  virtual void ProjectOpened() = 0;
  // The open project, or none.
  virtual GuiProject* Project() const = 0;
  // The application's option file, or none.
  virtual IniFile* Ini() const = 0;
  // The application font.
  virtual const wxFont& AppFont() const = 0;
};

// The host of the window's top-level parent (the window itself when it is
// top-level), or none.
PageHost* pageHostOf(wxWindow* window);
// The top-level window that holds the window: the parent of the pages'
// message boxes and dialogs.
wxWindow* pageHostWindow(wxWindow* window);
