// The tab strip of the configuration frames and dialogs: a row (or rows) of
// labelled tabs drawn above a view rectangle, each tab with an id of its
// own and one page window attached to it. Selecting a tab shows its page
// and hides the page of the tab selected before. The toolkit has no generic
// tab view that keeps the ids, the rows and the page rectangle as the
// frames lay them out, so the strip draws its tabs itself and leaves the
// pages (siblings of the strip, on the same parent) to the frame.
//
// Geometry: the view rectangle is the page area, in the parent's
// coordinates. The tabs stand in rows of tabsPerRow tabs, in the order they
// were added, the first row highest and the last row directly on top of
// the view rectangle; each tab is TabWidth() wide and TabHeight() high,
// with kTabSpacing pixels between neighbours. The strip window covers the
// rows: (view x, view y - rows * tab height) with the view's width.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <wx/font.h>
#include <wx/gdicmn.h>
#include <wx/window.h>

class TabStrip : public wxWindow {
 public:
  static constexpr int kTabSpacing = 2;

  explicit TabStrip(wxWindow* parent, const char* name = "tabstrip");

  // Fonts of the labels: unselected tabs and the selected tab.
  void SetTabFont(const wxFont& font);
  void SetSelectedTabFont(const wxFont& font);
  const wxFont& TabFont() const { return tabFont_; }
  const wxFont& SelectedTabFont() const { return selectedFont_; }

  void SetTabHeight(int height) { tabHeight_ = height; }
  void SetSelectedTabHeight(int height) { selectedHeight_ = height; }
  int TabHeight() const { return tabHeight_; }
  int SelectedTabHeight() const { return selectedHeight_; }

  void SetViewRect(const wxRect& rect) { view_ = rect; }
  const wxRect& ViewRect() const { return view_; }

  // Tab width := (view width - (tabsPerRow - 1) * spacing) / tabsPerRow
  // (at least 1); with adjustView the view width becomes exactly the width
  // of one row of tabs.
  void CalculateTabWidth(int tabsPerRow, bool adjustView);
  int TabWidth() const { return tabWidth_; }
  int TabsPerRow() const { return tabsPerRow_; }
  // The number of rows the tabs take (0 without tabs).
  int RowCount() const;

  // Appends a tab; false when the id is already taken or not positive.
  bool AddTab(int id, const std::string& label);
  int TabCount() const { return static_cast<int>(tabs_.size()); }
  // The tab ids and labels in order.
  std::vector<int> TabIds() const;
  std::string TabLabel(int id) const;
  // The 0-based row of the tab, -1 for an unknown id.
  int RowOf(int id) const;
  // The tab's rectangle in the parent's coordinates (empty when unknown).
  wxRect TabRect(int id) const;
  // The id of the tab under the point (parent's coordinates), or -1.
  int TabAt(const wxPoint& point) const;

  // Attaches the page to the tab, hiding it; false for an unknown id.
  bool AddTabWindow(int id, wxWindow* page);
  wxWindow* TabWindow(int id) const;

  // Places the strip over its rows and repaints.
  void LayoutTabs();

  // Selects the tab: its page is shown (also when it was selected
  // already), the page of the previous tab hidden. False for an unknown id.
  bool SetTabSelection(int id);
  // The selected tab's id, -1 for none.
  int Selection() const { return selected_; }

  // Called after a click on a tab selected it, with the tab's id.
  void OnTabSelected(std::function<void(int)> callback) { onSelected_ = std::move(callback); }
  // Selects the tab as a click on it would (callback included).
  bool ClickTab(int id);

 private:
  struct Tab {
    int id;
    std::string label;
    wxWindow* page = nullptr;
  };
  const Tab* Find(int id) const;
  int IndexOf(int id) const;
  void OnPaint(wxPaintEvent& event);
  void OnLeftDown(wxMouseEvent& event);

  std::vector<Tab> tabs_;
  wxFont tabFont_;
  wxFont selectedFont_;
  wxRect view_;
  int tabHeight_ = 20;
  int selectedHeight_ = 20;
  int tabWidth_ = 80;
  int tabsPerRow_ = 1;
  int selected_ = -1;
  std::function<void(int)> onSelected_;
};
