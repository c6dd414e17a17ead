/*
 * Keeps tabs in insertion order, each with an id, a label and an optional page, and derives every
 * tab's rectangle from the view rectangle, the tab width and the tab's index. Layout, painting and
 * hit testing all go through TabRect. SetTabSelection swaps the visible page, ClickTab adds the
 * callback, and a mouse press reaches ClickTab through TabAt.
 */
#include "gui/config/tabstrip.h"

#include <algorithm>

#include <wx/dcclient.h>
#include <wx/settings.h>

TabStrip::TabStrip(wxWindow* parent, const char* name)
    : wxWindow(parent, wxID_ANY, wxPoint(0, 0), wxSize(1, 1), wxFULL_REPAINT_ON_RESIZE, name) {
  tabFont_ = parent->GetFont();
  selectedFont_ = tabFont_;
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  Bind(wxEVT_PAINT, &TabStrip::OnPaint, this);
  Bind(wxEVT_LEFT_DOWN, &TabStrip::OnLeftDown, this);
}

void TabStrip::SetTabFont(const wxFont& font) {
  tabFont_ = font;
  SetFont(font);
}

void TabStrip::SetSelectedTabFont(const wxFont& font) { selectedFont_ = font; }

void TabStrip::CalculateTabWidth(int tabsPerRow, bool adjustView) {
  tabsPerRow_ = std::max(1, tabsPerRow);
  // Example: a view 401 wide with 3 per row gives (401 - 4) / 3 = 132; with adjustView the view
  // shrinks to 3 * 132 + 4 = 400.
  tabWidth_ = std::max(1, (view_.width - (tabsPerRow_ - 1) * kTabSpacing) / tabsPerRow_);
  if (adjustView) view_.width = tabsPerRow_ * tabWidth_ + (tabsPerRow_ - 1) * kTabSpacing;
}

int TabStrip::RowCount() const {
  if (tabs_.empty()) return 0;
  // Ceiling division: 5 tabs at 2 per row give (5 + 1) / 2 = 3 rows.
  return (TabCount() + tabsPerRow_ - 1) / tabsPerRow_;
}

bool TabStrip::AddTab(int id, const std::string& label) {
  // Ids must be positive because -1 means no selection and no tab hit, and OnLeftDown ignores ids
  // of 0 or less.
  if (id <= 0 || Find(id)) return false;
  tabs_.push_back(Tab{id, label, nullptr});
  return true;
}

std::vector<int> TabStrip::TabIds() const {
  std::vector<int> ids;
  for (const Tab& tab : tabs_) ids.push_back(tab.id);
  return ids;
}

std::string TabStrip::TabLabel(int id) const {
  const Tab* tab = Find(id);
  return tab ? tab->label : std::string();
}

int TabStrip::RowOf(int id) const {
  const int index = IndexOf(id);
  return index < 0 ? -1 : index / tabsPerRow_;
}

wxRect TabStrip::TabRect(int id) const {
  const int index = IndexOf(id);
  if (index < 0) return wxRect();
  const int row = index / tabsPerRow_;
  const int column = index % tabsPerRow_;
  const int x = view_.x + column * (tabWidth_ + kTabSpacing);
  // Rows stack upward from the view's top: with 3 rows 20 high and the view at y = 100, row 0 sits
  // at 40 and row 2 at 80, touching the view.
  const int y = view_.y - (RowCount() - row) * tabHeight_;
  return wxRect(x, y, tabWidth_, tabHeight_);
}

int TabStrip::TabAt(const wxPoint& point) const {
  for (const Tab& tab : tabs_)
    if (TabRect(tab.id).Contains(point)) return tab.id;
  return -1;
}

bool TabStrip::AddTabWindow(int id, wxWindow* page) {
  const int index = IndexOf(id);
  if (index < 0) return false;
  tabs_[static_cast<size_t>(index)].page = page;
  if (page) page->Hide();
  return true;
}

wxWindow* TabStrip::TabWindow(int id) const {
  const Tab* tab = Find(id);
  return tab ? tab->page : nullptr;
}

void TabStrip::LayoutTabs() {
  const int rows = std::max(1, RowCount());
  const int height = rows * tabHeight_;
  // The strip never reaches above its parent's top edge.
  const int top = std::max(0, view_.y - height);
  // The height runs from the clamped top down to the view's top, so when the clamp applies, rows
  // above the parent's top fall outside the window.
  SetSize(view_.x, top, std::max(1, view_.width), std::max(1, view_.y - top));
  Refresh();
}

bool TabStrip::SetTabSelection(int id) {
  const Tab* tab = Find(id);
  if (!tab) return false;
  // The previous page is hidden only when a different tab is chosen, so reselecting the current
  // tab just shows its page again.
  if (selected_ != id)
    if (const Tab* previous = Find(selected_))
      if (previous->page) previous->page->Hide();
  selected_ = id;
  if (tab->page) tab->page->Show();
  Refresh();
  return true;
}

bool TabStrip::ClickTab(int id) {
  if (!SetTabSelection(id)) return false;
  if (onSelected_) onSelected_(id);
  return true;
}

const TabStrip::Tab* TabStrip::Find(int id) const {
  const int index = IndexOf(id);
  return index < 0 ? nullptr : &tabs_[static_cast<size_t>(index)];
}

int TabStrip::IndexOf(int id) const {
  for (size_t i = 0; i < tabs_.size(); ++i)
    if (tabs_[i].id == id) return static_cast<int>(i);
  return -1;
}

void TabStrip::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
  const wxColour shadow = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW);
  const wxColour text = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT);
  dc.SetBackground(wxBrush(GetParent()->GetBackgroundColour()));
  dc.Clear();
  const wxPoint origin = GetPosition();
  const wxSize size = GetClientSize();
  // The line along the view's top edge, broken under the selected tab.
  dc.SetPen(wxPen(shadow));
  dc.DrawLine(0, size.y - 1, size.x, size.y - 1);
  for (const Tab& tab : tabs_) {
    wxRect r = TabRect(tab.id);
    // TabRect is in parent coordinates; subtracting the strip's position turns it into the strip's
    // own.
    r.Offset(-origin.x, -origin.y);
    const bool selected = tab.id == selected_;
    dc.SetPen(wxPen(shadow));
    dc.SetBrush(wxBrush(selected ? GetParent()->GetBackgroundColour() : face));
    // The selected tab is drawn 4 pixels taller in the parent's colour, so in the last row its
    // fill covers the base line under it.
    dc.DrawRoundedRectangle(r.x, r.y, r.width, r.height + (selected ? 4 : 0), 3);
    dc.SetFont(selected ? selectedFont_ : tabFont_);
    dc.SetTextForeground(text);
    wxCoord w = 0, h = 0;
    dc.GetTextExtent(wxString::FromUTF8(tab.label), &w, &h);
    dc.SetClippingRegion(r);
    dc.DrawText(wxString::FromUTF8(tab.label), r.x + std::max(2, (r.width - w) / 2),
                r.y + std::max(0, (r.height - h) / 2));
    dc.DestroyClippingRegion();
  }
}

void TabStrip::OnLeftDown(wxMouseEvent& event) {
  // Mouse positions come in the strip's coordinates while TabAt takes the parent's, hence the
  // strip's position is added.
  const int id = TabAt(event.GetPosition() + GetPosition());
  if (id > 0) ClickTab(id);
}
