// The "Configure: Navigational/Maintenance view of Source (HTML)" frame of
// the navigational HTML site: what the annotated source pages show and the
// entity filter the site opens with ("Options"), which graphical views are
// drawn as pictures and within which size limits ("Graphics"), and the
// colours of the source text ("Colors", the navigational colour table).
// The tab ids are 1, 4 and 5. While open it is the program's one
// navigational-view frame (OpenNavViewFrame). Nothing is stored before
// "Save", and every page is checked before the first one stores anything.
#pragma once

#include <string>
#include <vector>

#include "gui/config/configframe.h"

class SyntaxColorsPanel;
class wxButton;
class wxCheckBox;
class wxChoice;
class wxTextCtrl;

// The number a settings field holds: its text without the blanks around
// it, when that is one or more decimal digits whose value fits an int;
// otherwise -1.
int navFieldNumber(const std::string& text);

// "Options": local variables, colours and line numbers of the source
// pages, their tab size and the initial entity filter.
class OptionsPanel : public ConfigPage {
 public:
  OptionsPanel(wxWindow* parent, const wxRect& view, GuiProject* project, const wxFont* font);

  // The items of "Initial filter list:": "All entities", then the name of
  // every entity filter of the open database in the database's order.
  static std::vector<std::string> createFilterChoices();

  // The tab size must be empty (stands for 8) or a number above 0, blanks
  // around it allowed: otherwise a message names the field, it takes the
  // focus and the answer is false.
  bool Check();
  // Check, then Zp_LocalVars, Zp_Color, Zp_Linenum, Zp_Tabsize and
  // Zp_StartOpen (the selected item's index).
  bool Save(GuiProject* project) override;

  wxCheckBox* LocalVars() const { return localVars_; }
  wxCheckBox* Colorize() const { return color_; }
  wxCheckBox* LineNumbers() const { return lineNumbers_; }
  wxTextCtrl* TabSize() const { return tabSize_; }
  wxChoice* FilterChoice() const { return filter_; }

 private:
  wxCheckBox* localVars_;
  wxCheckBox* color_;
  wxCheckBox* lineNumbers_;
  wxTextCtrl* tabSize_;
  wxChoice* filter_;
};

// "Graphics": whether graphics are generated, one check box per graphical
// view (four to a row), the picture type, the size limits and "Advanced..."
// (the "Graphical Settings" dialog). While "Generate graphics" is off every
// other control of the page is disabled.
class GraphicsPanel : public ConfigPage {
 public:
  GraphicsPanel(wxWindow* parent, const wxRect& view, GuiProject* project, const wxFont* font);

  // The three limits must be numbers of 0 or more, blanks around them
  // allowed: otherwise a message names the field, it takes the focus and
  // the answer is false.
  bool Check();
  // Check, then Zp_Graphics, every view's flag (Zp_GraphicsChoices),
  // Zp_GraphicsFileType and the three limits.
  bool Save(GuiProject* project) override;
  // Enables every control below "Generate graphics" as it is checked.
  void ApplyEnabling();
  // "Advanced...": the "Graphical Settings" dialog over the frame, on its
  // first tab, with the project's option file; returns after it closed.
  void OpenAdvanced();

  // The height the page's content needs.
  int ContentHeight() const { return contentHeight_; }

  wxCheckBox* Generate() const { return generate_; }
  // The view check boxes in the order of the view list.
  const std::vector<wxCheckBox*>& ViewBoxes() const { return viewBoxes_; }
  wxChoice* FileType() const { return fileType_; }
  wxTextCtrl* LimitX() const { return limitX_; }
  wxTextCtrl* LimitY() const { return limitY_; }
  wxTextCtrl* LimitArea() const { return limitArea_; }
  wxButton* Advanced() const { return advanced_; }

 private:
  wxCheckBox* generate_;
  std::vector<std::string> viewNames_;
  std::vector<wxCheckBox*> viewBoxes_;
  wxChoice* fileType_;
  wxTextCtrl* limitX_;
  wxTextCtrl* limitY_;
  wxTextCtrl* limitArea_;
  wxButton* advanced_;
  int contentHeight_ = 0;
};

class NavViewConfigFrame : public ConfigFrame {
 public:
  // Tabs 1 "Options", 4 "Graphics", 5 "Colors"; as high as the graphics
  // page needs (kept on the screen), 640 wide, registered as the open
  // navigational-view frame, centred over the parent, modal and shown on
  // initialTab.
  NavViewConfigFrame(wxWindow* parent, int initialTab, GuiProject* project, const wxFont* font);
  ~NavViewConfigFrame() override;

  // Checks the pages first (the first refusal selects its tab and stores
  // nothing); then saves them in their order and closes.
  bool SaveAndClose() override;

  OptionsPanel* Options() const { return options_; }
  GraphicsPanel* Graphics() const { return graphics_; }
  SyntaxColorsPanel* Colors() const { return colors_; }

 protected:
  void Register() override;
  void Unregister() override;

 private:
  OptionsPanel* options_ = nullptr;
  GraphicsPanel* graphics_ = nullptr;
  SyntaxColorsPanel* colors_ = nullptr;
};

// The navigational-view frame while one is open, else none.
NavViewConfigFrame* OpenNavViewFrame();

// Makes the navigational view row's "Configure..." open the frame (or bring
// the open one forward).
void installNavViewConfigOpener();
