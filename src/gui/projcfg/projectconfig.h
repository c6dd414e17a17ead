// The "Project Configuration" frame: the one window in which the user edits
// what a C/C++ project analyses. Tabs "Sources" (1), "Options" (2),
// "Include" (3), "Macros" (5), "MSVC" (6), "File Types" (7). Unlike the
// report frames it is not modal, and at most one exists: it registers
// itself while open, and the panels and dialogs inside it reach its font,
// status line, buttons and changed flag through that registration.
#pragma once

#include "gui/config/configframe.h"

class SourcesPanel;
class wxStatusBar;

class ProjectConfigFrame : public ConfigFrame {
 public:
  enum Tab { Sources = 1, Options = 2, Include = 3, Macros = 5, Msvc = 6, FileTypes = 7 };

  // Builds the frame on the initial tab and shows it. onChange (may be
  // none) is called after a Save that changed something.
  ProjectConfigFrame(wxWindow* parent, int initialTab, GuiProject* project, void (*onChange)(),
                     const wxFont* font);
  ~ProjectConfigFrame() override;

  // The open frame, or none.
  static ProjectConfigFrame* Current();

  // Stores every tab into the project and writes the project keys: 0 when
  // a tab refused its input (nothing is stored then, that tab is shown),
  // else 1 with *changed set when a tab changed the analysis settings.
  int SaveTabs(int* changed);
  // The "Save" button: SaveTabs, then the database save; closes the frame
  // unless a tab refused. True when it closed.
  bool SaveAndClose() override;

  void SetChanged() { changed_ = true; }
  bool Changed() const { return changed_; }
  SourcesPanel* SourcesTab() const { return sources_; }
  ConfigPage* Tab(int id) const { return PageOf(id); }
  wxStatusBar* StatusLine() const { return statusLine_; }
  // Adds a language tab and its page (made on BasePanel() at ViewRect());
  // a page whose tab cannot be added is destroyed.
  void AddLanguageTab(int id, const char* label, ConfigPage* page);

 protected:
  bool IsModalFrame() const override { return false; }
  int TabsPerRow() const override;
  int ViewTop(int tabHeight) const override;
  void LayoutButtons(int width, int height) override;
  void Register() override;
  void Unregister() override;

 private:
  // The language's tabs after "Sources" (for a C/C++ project).
  void AddLanguageTabs();

  void (*onChange_)() = nullptr;
  bool changed_ = false;
  SourcesPanel* sources_ = nullptr;
  wxStatusBar* statusLine_ = nullptr;
};
