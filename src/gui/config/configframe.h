// The common shape of the report configuration frames: a fixed-title
// top-level frame with a base panel, a tab strip with one page per tab, and
// "Save" and "Cancel" at the bottom right. Each page builds its controls
// from the open project's settings and writes them back only on "Save";
// "Cancel" and the close box store nothing. While a frame is open every
// other top-level window of the application is disabled.
//
// A frame of its own kind derives from ConfigFrame: its constructor hands
// the title to the base, adds its tabs (AddTab), creates its pages on
// BasePanel() at PageRect() and attaches them (AttachPage), then calls
// Finish, which lays the frame out, selects the initial tab, sizes, places
// and shows it. The frame deletes itself after it closed.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <wx/font.h>
#include <wx/frame.h>
#include <wx/panel.h>

class GuiProject;
class IniFile;
class TabStrip;
class wxButton;
class wxWindowDisabler;

// The font of a configuration window opened without one: 10 point, roman
// family, normal style and weight, not underlined.
wxFont configDefaultFont();
// The font given, else configDefaultFont().
wxFont configFontOr(const wxFont* font);
// The same size, family and style in bold.
wxFont configBoldFont(const wxFont& font);

// A page of a configuration frame: a panel at (view x + 20, view y + 10),
// (view width - 40, view height - 20) on the base panel.
class ConfigPage : public wxPanel {
 public:
  ConfigPage(wxWindow* parent, const wxRect& view, GuiProject* project, const wxFont* font,
             IniFile* optionFile = nullptr, const char* name = "configpage");

  // Writes every setting the page shows into the open project: true, or
  // false when the page refused its input (it has said why; the frame stays
  // open on the page's tab).
  virtual bool Save(GuiProject* project) = 0;

  // The height of "jJyXgW" in the page's font: the row unit of its layout.
  int RowUnit() const { return rowUnit_; }
  const wxFont& PageFont() const { return font_; }
  const wxRect& ViewRect() const { return view_; }
  GuiProject* Project() const { return project_; }
  IniFile* OptionFile() const { return optionFile_; }

 protected:
  wxRect view_;
  GuiProject* project_;
  IniFile* optionFile_;
  wxFont font_;
  int rowUnit_ = 0;
};

class ConfigFrame : public wxFrame {
 public:
  ~ConfigFrame() override;

  TabStrip* Tabs() const { return tabs_; }
  wxPanel* BasePanel() const { return base_; }
  wxButton* SaveButton() const { return save_; }
  wxButton* CancelButton() const { return cancel_; }
  const wxFont& FrameFont() const { return font_; }
  GuiProject* Project() const { return project_; }
  // The pages in the order they were attached, with their tab ids.
  const std::vector<ConfigPage*>& Pages() const { return pages_; }
  ConfigPage* PageOf(int tabId) const;
  // The view rectangle and the rectangle every page takes.
  const wxRect& ViewRect() const { return view_; }
  wxRect PageRect() const;
  bool Constructed() const { return constructed_; }

  // The Save button: the pages' Save in attach order; the first page that
  // refuses stops it, its tab is selected and the frame stays open;
  // otherwise the frame closes. True when it closed.
  virtual bool SaveAndClose();
  // The Cancel button: hides the frame, then closes it.
  void CancelAndClose();

  // The layout on resize (step group B); public for the frames built on it.
  void LayoutFrame();

 protected:
  // Steps 1-6 of the construction: the frame at (0, 0), 640 x 480 with the
  // title, the font (none: configDefaultFont), the base panel, "Save" and
  // "Cancel" (70 wide), the tab strip with its fonts and the view rectangle
  // (5, tab height + 10, 640, 480).
  ConfigFrame(wxWindow* parent, const char* title, GuiProject* project, const wxFont* font);

  // Adds a tab; false when the strip refused it.
  bool AddTab(int id, const std::string& label);
  // Attaches a page (made on BasePanel() at PageRect()) to the tab.
  void AttachPage(int tabId, ConfigPage* page);

  // Steps 9-13: lays out, selects the initial tab, sizes the frame to
  // width x height, marks it constructed, registers it (Register), places
  // it (restoring the geometry kept under the title when restore is set,
  // else centring it over the parent), makes it modal (IsModalFrame) and
  // shows it.
  void Finish(int initialTab, int width, int height, bool restore);

  // Whether the frame disables every other top-level window while open.
  virtual bool IsModalFrame() const { return true; }
  // Tabs per row of the layout: by default all tabs in one row.
  virtual int TabsPerRow() const;
  // The top of the view rectangle for tab height h (step B.5).
  virtual int ViewTop(int tabHeight) const;
  // Places the buttons for the client size (step B.3).
  virtual void LayoutButtons(int width, int height);
  // Set and cleared the frame's program-wide registration (frames that
  // keep one): Register at the end of the construction, Unregister when the
  // frame closes.
  virtual void Register() {}
  virtual void Unregister() {}

  GuiProject* project_;
  wxFont font_;
  wxFont boldFont_;
  wxPanel* base_ = nullptr;
  wxButton* save_ = nullptr;
  wxButton* cancel_ = nullptr;
  TabStrip* tabs_ = nullptr;
  wxRect view_;
  std::vector<ConfigPage*> pages_;
  std::vector<int> pageTabs_;
  bool constructed_ = false;

 private:
  void OnSize(wxSizeEvent& event);
  void OnClose(wxCloseEvent& event);

  std::unique_ptr<wxWindowDisabler> modal_;
  bool closing_ = false;
};
