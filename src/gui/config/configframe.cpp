/*
 * Builds the shared frame of the configuration windows and keeps it laid out. The constructor
 * makes the base panel, the buttons, the tab strip and a first view rectangle; derived frames then
 * add tabs and pages, and Finish computes the real layout, selects a tab, places the frame,
 * disables other windows and shows it. Each resize runs LayoutFrame again, which recomputes the
 * view rectangle from the tab height and the client size and sets every page to PageRect. pages_
 * and pageTabs_ are parallel vectors indexed together. Closing goes through OnClose, which
 * unregisters the frame, re-enables other windows and destroys the frame once.
 */
#include "gui/config/configframe.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/utils.h>

#include "gui/config/tabstrip.h"
#include "gui/desktop.h"
#include "gui/winmgr.h"

namespace {

// The probe texts of the layout: the tab strip's height and a page's row
// unit are measured from them in the window's font.
const char kTabProbe[] = "AaBbCcGgYyqQZj";
const char kRowProbe[] = "jJyXgW";
const int kButtonWidth = 70;

int textHeight(wxWindow* window, const char* text) {
  int width = 0, height = 0;
  textExtentOf(window, text, &width, &height);
  return height;
}

}  // namespace

wxFont configDefaultFont() {
  return wxFont(10, wxFONTFAMILY_ROMAN, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false);
}

wxFont configFontOr(const wxFont* font) {
  // A null font, or one that is not IsOk, falls back to the default.
  return font && font->IsOk() ? *font : configDefaultFont();
}

wxFont configBoldFont(const wxFont& font) {
  wxFont bold(font);
  bold.SetWeight(wxFONTWEIGHT_BOLD);
  return bold;
}

// ---- ConfigPage ----

ConfigPage::ConfigPage(wxWindow* parent, const wxRect& view, GuiProject* project,
                       const wxFont* font, IniFile* optionFile, const char* name)
    : wxPanel(parent, wxID_ANY, wxPoint(view.x + 20, view.y + 10),
              wxSize(std::max(1, view.width - 40), std::max(1, view.height - 20)), wxTAB_TRAVERSAL,
              name),
      view_(view),
      project_(project),
      optionFile_(optionFile),
      font_(configFontOr(font)) {
  SetFont(font_);
  // Measured after SetFont, so the row unit follows the page's font.
  rowUnit_ = textHeight(this, kRowProbe);
}

// ---- ConfigFrame ----

ConfigFrame::ConfigFrame(wxWindow* parent, const char* title, GuiProject* project,
                         const wxFont* font)
    : wxFrame(parent, wxID_ANY, wxString::FromUTF8(title), wxPoint(0, 0), wxSize(640, 480),
              wxCAPTION | wxRESIZE_BORDER | wxCLOSE_BOX | wxSYSTEM_MENU, "configframe"),
      project_(project),
      font_(configFontOr(font)),
      boldFont_(configBoldFont(font_)) {
  base_ = new wxPanel(this, wxID_ANY, wxPoint(0, 0), wxSize(640, 480), wxTAB_TRAVERSAL, "base");
  base_->SetFont(font_);
  save_ = new wxButton(base_, wxID_ANY, "Save", wxDefaultPosition, wxSize(kButtonWidth, -1), 0,
                       wxDefaultValidator, "save");
  cancel_ = new wxButton(base_, wxID_ANY, "Cancel", wxDefaultPosition, wxSize(kButtonWidth, -1),
                         0, wxDefaultValidator, "cancel");
  tabs_ = new TabStrip(base_);
  tabs_->SetTabFont(font_);
  tabs_->SetSelectedTabFont(boldFont_);
  // Five pixels above the probe's height; LayoutFrame measures it the same way.
  const int tabHeight = textHeight(base_, kTabProbe) + 5;
  tabs_->SetTabHeight(tabHeight);
  tabs_->SetSelectedTabHeight(tabHeight);
  view_ = wxRect(5, tabHeight + 10, 640, 480);
  tabs_->SetViewRect(view_);
  // A first layout with one tab per row; view_ is read back from the strip and recomputed by
  // Finish once the tabs exist.
  tabs_->CalculateTabWidth(1, true);
  view_ = tabs_->ViewRect();

  save_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { SaveAndClose(); });
  cancel_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { CancelAndClose(); });
  Bind(wxEVT_SIZE, &ConfigFrame::OnSize, this);
  Bind(wxEVT_CLOSE_WINDOW, &ConfigFrame::OnClose, this);
}

// Dropping the disabler re-enables the other windows also when the frame is destroyed without
// passing through OnClose.
ConfigFrame::~ConfigFrame() { modal_.reset(); }

// Tab id and page share an index; null when no page was attached to the tab.
ConfigPage* ConfigFrame::PageOf(int tabId) const {
  for (size_t i = 0; i < pages_.size(); ++i)
    if (pageTabs_[i] == tabId) return pages_[i];
  return nullptr;
}

wxRect ConfigFrame::PageRect() const {
  // The same insets as the ConfigPage constructor, with both sizes kept at least 1.
  return wxRect(view_.x + 20, view_.y + 10, std::max(1, view_.width - 40),
                std::max(1, view_.height - 20));
}

bool ConfigFrame::AddTab(int id, const std::string& label) { return tabs_->AddTab(id, label); }

void ConfigFrame::AttachPage(int tabId, ConfigPage* page) {
  pages_.push_back(page);
  pageTabs_.push_back(tabId);
  tabs_->AddTabWindow(tabId, page);
}

void ConfigFrame::Finish(int initialTab, int width, int height, bool restore) {
  tabs_->SetViewRect(view_);
  tabs_->CalculateTabWidth(TabsPerRow(), true);
  view_ = tabs_->ViewRect();
  tabs_->LayoutTabs();
  // An initial tab the strip cannot select falls back to the first tab id.
  if (!tabs_->SetTabSelection(initialTab) && tabs_->TabCount() > 0)
    tabs_->SetTabSelection(tabs_->TabIds().front());
  SetSize(width, height);
  // Set only now: LayoutFrame returns early until this is true, so size events raised by SetSize
  // above do no layout.
  constructed_ = true;
  LayoutFrame();
  Register();

  wxWindow* parent = GetParent();
  WindowManager* manager = WindowManager::Get();
  if (manager) {
    if (!restore || !manager->RestoreGeometry(GetTitle().utf8_str(), this))
      manager->CenterDialog(this, parent);
  } else if (parent) {
    CentreOnParent();
  } else {
    centerWindowOnScreen(this);
  }
  // Every other top-level window is disabled while the frame is open.
  if (IsModalFrame()) modal_ = std::make_unique<wxWindowDisabler>(this);
  Show();
  // Lays the frame out again now that it is shown.
  LayoutFrame();
}

int ConfigFrame::TabsPerRow() const { return std::max(1, tabs_->TabCount()); }

// One tab gives twice the tab height; otherwise, with tab height 20 and 3 tabs in one row, 20 * 4
// / 3 + 7 = 33. The perRow check covers overrides of TabsPerRow.
int ConfigFrame::ViewTop(int tabHeight) const {
  const int tabs = tabs_->TabCount();
  if (tabs == 1) return 2 * tabHeight;
  const int perRow = TabsPerRow();
  if (perRow <= 0) return 7;
  return tabHeight * (tabs + 1) / perRow + 7;
}

void ConfigFrame::LayoutButtons(int width, int height) {
  // Both sit 30 pixels above the bottom; for a width of 640, Save is at x 460 and Cancel at x 550,
  // each 70 wide.
  save_->SetSize(width - 180, height - 30, kButtonWidth, -1);
  cancel_->SetSize(width - 90, height - 30, kButtonWidth, -1);
}

void ConfigFrame::LayoutFrame() {
  if (!constructed_ || !tabs_ || !base_ || tabs_->Selection() < 0) return;
  const wxSize client = GetClientSize();
  const int cw = client.x, ch = client.y;
  const int tabHeight = textHeight(base_, kTabProbe) + 5;
  tabs_->SetTabHeight(tabHeight);
  tabs_->SetSelectedTabHeight(tabHeight);
  // The top of the view first, so that its height is measured below the
  // tab rows of this layout rather than those of the one before.
  view_.y = ViewTop(tabHeight);
  view_.width = cw - 10;
  // Leaves 40 pixels below the view for the buttons.
  view_.height = ch - view_.y - 40;
  base_->SetSize(0, 0, cw, ch);
  LayoutButtons(cw, ch);
  tabs_->SetViewRect(view_);
  tabs_->CalculateTabWidth(TabsPerRow(), true);
  view_ = tabs_->ViewRect();
  tabs_->LayoutTabs();
  const wxRect page = PageRect();
  for (ConfigPage* p : pages_) {
    p->SetSize(page);
    p->Hide();
  }
  const int selected = tabs_->Selection();
  if (selected > 0) tabs_->SetTabSelection(selected);
}

bool ConfigFrame::SaveAndClose() {
  // Pages before a refusing one have already written their settings; pages after it are not asked.
  for (size_t i = 0; i < pages_.size(); ++i) {
    if (!pages_[i]->Save(project_)) {
      tabs_->SetTabSelection(pageTabs_[i]);
      return false;
    }
  }
  Close(true);
  return true;
}

void ConfigFrame::CancelAndClose() {
  Hide();
  Close(true);
}

void ConfigFrame::OnSize(wxSizeEvent& event) {
  LayoutFrame();
  event.Skip();
}

void ConfigFrame::OnClose(wxCloseEvent&) {
  // closing_ makes the body run only once even if the close event arrives again; the disabler is
  // dropped before Destroy so the other windows are usable again. The event is not skipped, so no
  // default close handling runs.
  if (closing_) return;
  closing_ = true;
  Unregister();
  modal_.reset();
  Hide();
  Destroy();
}
