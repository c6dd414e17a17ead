/*
 * Shows a list of colour entries, each parsed from a text row, on a canvas whose two scroll bars
 * belong to the parent window. Scroll events and clicks both end in a repaint, and the thumb
 * positions pick the first row and the first character shown. A double click opens the colour
 * chooser. The chosen colour replaces the selected entry's, and the chooser's custom colours are
 * kept process-wide for the next chooser. The entries named as background and text set the colours
 * the list paints with, so TakeSpecialColours runs after entries load and after each chooser.
 */
#include "gui/widgets/colorlist.h"

#include <algorithm>
#include <array>

#include <wx/app.h>
#include <wx/colordlg.h>
#include <wx/dcclient.h>

#include "gui/widgets/scrollsetup.h"

namespace {

// The chooser's custom colours, kept for the whole process, and whether a
// chooser has run (and so filled them) yet.
std::array<wxColour, wxColourData::NUM_CUSTOM>& keptCustomColours() {
  static std::array<wxColour, wxColourData::NUM_CUSTOM> colours;
  return colours;
}
bool customColoursFilled = false;

wxColour colourOf(const ColorList::Entry& e) {
  // Each channel keeps its low eight bits: a red of 300 becomes 44.
  return wxColour(static_cast<unsigned char>(e.red & 0xff),
                  static_cast<unsigned char>(e.green & 0xff),
                  static_cast<unsigned char>(e.blue & 0xff));
}

}  // namespace

ColorListScrollBar::ColorListScrollBar(wxWindow* parent, ColorList* list, long style)
    : wxScrollBar(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, style), list_(list) {
  Bind(wxEVT_SCROLL_THUMBTRACK, &ColorListScrollBar::OnScroll, this);
  Bind(wxEVT_SCROLL_THUMBRELEASE, &ColorListScrollBar::OnScroll, this);
  Bind(wxEVT_SCROLL_LINEUP, &ColorListScrollBar::OnScroll, this);
  Bind(wxEVT_SCROLL_LINEDOWN, &ColorListScrollBar::OnScroll, this);
  Bind(wxEVT_SCROLL_PAGEUP, &ColorListScrollBar::OnScroll, this);
  Bind(wxEVT_SCROLL_PAGEDOWN, &ColorListScrollBar::OnScroll, this);
  Bind(wxEVT_SCROLL_TOP, &ColorListScrollBar::OnScroll, this);
  Bind(wxEVT_SCROLL_BOTTOM, &ColorListScrollBar::OnScroll, this);
  Bind(wxEVT_SCROLL_CHANGED, &ColorListScrollBar::OnScroll, this);
}

void ColorListScrollBar::OnScroll(wxScrollEvent& event) {
  // Skip lets the scroll bar's own handling run as well; the repaint then reads the thumbs afresh.
  event.Skip();
  list_->UpdateScrollBars();
  list_->Refresh();
}

ColorList::ColorList(wxWindow* parent, const wxFont* font)
    : wxWindow(parent, wxID_ANY, wxPoint(5, 5), wxDefaultSize, wxBORDER_NONE),
      parent_(parent),
      outlinePen_(*wxBLACK, 1, wxPENSTYLE_SOLID),
      selectionPen_(wxColour("FIREBRICK"), 1, wxPENSTYLE_SOLID),
      backgroundPen_(wxColour("WHITE"), 1, wxPENSTYLE_SOLID),
      background_("WHITE"),
      text_("BLACK"),
      backgroundBrush_(wxColour("WHITE"), wxBRUSHSTYLE_SOLID) {
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  SetFont(font ? *font
               : wxFont(10, wxFONTFAMILY_ROMAN, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false));
  // A row is the sample's text height plus 10, the sample mixing tall and descending letters; a
  // column is one character wide.
  rowHeight_ = GetTextExtent("jJyXgW").y + 10;
  columnWidth_ = GetCharWidth();
  // Layout divides by this width, so it is kept at least 1.
  if (columnWidth_ < 1) columnWidth_ = 1;
  vertical_ = new ColorListScrollBar(parent, this, wxSB_VERTICAL);
  horizontal_ = new ColorListScrollBar(parent, this, wxSB_HORIZONTAL);
  verticalRef_ = vertical_;
  horizontalRef_ = horizontal_;
  Bind(wxEVT_PAINT, &ColorList::OnPaint, this);
  for (auto type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, wxEVT_LEFT_DCLICK, wxEVT_MIDDLE_DOWN,
                    wxEVT_MIDDLE_UP, wxEVT_MIDDLE_DCLICK, wxEVT_RIGHT_DOWN, wxEVT_RIGHT_UP,
                    wxEVT_RIGHT_DCLICK, wxEVT_MOTION, wxEVT_ENTER_WINDOW, wxEVT_LEAVE_WINDOW,
                    wxEVT_MOUSEWHEEL})
    Bind(type, &ColorList::OnMouse, this);
}

ColorList::~ColorList() {
  // The scroll bars are the parent's children but point back to the list:
  // they go with it (unless the parent deleted them already).
  delete verticalRef_.get();
  delete horizontalRef_.get();
}

void ColorList::SetEntries(const std::vector<std::string>& texts) {
  entries_.clear();
  longestName_ = 0;
  for (const std::string& text : texts) {
    entries_.push_back(parseColorRow(text.c_str()));
    // The longest name, counted in bytes, sets the horizontal scroll range.
    longestName_ = std::max(longestName_, static_cast<int>(entries_.back().name.size()));
  }
  TakeSpecialColours();
}

std::vector<std::string> ColorList::EntryText() const {
  std::vector<std::string> texts;
  texts.reserve(entries_.size());
  for (const Entry& e : entries_) texts.push_back(formatColorRow(e));
  return texts;
}

std::optional<ColorList::Entry> ColorList::GetEntry(int index) const {
  if (index < 0 || index >= EntryCount()) return std::nullopt;
  return entries_[static_cast<size_t>(index)];
}

std::optional<wxColour> ColorList::SelectedColour() const {
  auto e = GetEntry(selected_);
  if (!e) return std::nullopt;
  return colourOf(*e);
}

std::optional<std::string> ColorList::SelectedName() const {
  auto e = GetEntry(selected_);
  if (!e) return std::nullopt;
  return e->name;
}

void ColorList::SetSelectedColour(int red, int green, int blue) {
  if (selected_ >= 0 && selected_ < EntryCount()) {
    Entry& e = entries_[static_cast<size_t>(selected_)];
    e.red = red;
    e.green = green;
    e.blue = blue;
  }
  Refresh();
}

void ColorList::SetBackgroundEntryName(const char* name) {
  // A null name keeps the previous one; the colours follow the new name only at the next
  // TakeSpecialColours.
  if (name) backgroundName_ = name;
}

void ColorList::SetTextEntryName(const char* name) {
  if (name) textName_ = name;
}

void ColorList::TakeSpecialColours() {
  for (const Entry& e : entries_) {
    // The loop does not stop at a match, so when several entries share a name, the last of them
    // sets the colour.
    if (e.name == backgroundName_) {
      background_ = colourOf(e);
      backgroundBrush_ = wxBrush(background_, wxBRUSHSTYLE_SOLID);
      backgroundPen_ = wxPen(background_, 1, wxPENSTYLE_SOLID);
    }
    if (e.name == textName_) text_ = colourOf(e);
  }
}

bool ColorList::Layout() {
  wxSize parentSize = parent_->GetSize();
  int w = static_cast<int>(parentSize.x * widthFraction_);
  int h = static_cast<int>(parentSize.y * heightFraction_);
  int m = margin_, s = scrollBarSize_;
  // A parent not yet sized gives empty windows, never negative sizes.
  auto len = [](int n) { return std::max(0, n); };
  // With a 400 by 300 parent, fractions of 1, margin 5 and bar 16, the list is 374 by 279 at 5,5;
  // the vertical bar at 379,5 is 16 by 295; the horizontal bar at 5,284 is 374 by 16.
  SetSize(m, m, len(w - 2 * m - s), len(h - m - s));
  vertical_->SetSize(w - m - s, m, s, len(h - m));
  horizontal_->SetSize(m, h - s, len(w - 2 * m - s), s);
  // Only whole rows and columns count: 279 pixels at 24 per row gives 11 rows.
  visibleRows_ = len(h - m - s) / rowHeight_;
  visibleColumns_ = len(w - 2 * m - s) / columnWidth_;
  UpdateScrollBars();
  return true;
}

void ColorList::UpdateScrollBars() {
  if (entries_.empty()) {
    setScrollBar(vertical_, 1, 1);
    setScrollBar(horizontal_, 1, 1);
    return;
  }
  setScrollBar(vertical_, std::min(visibleRows_, EntryCount()), EntryCount());
  // One more than the longest name, so the range is at least 1 even when every name is empty.
  int range = longestName_ + 1;
  setScrollBar(horizontal_, std::min(visibleColumns_, range), range);
}

void ColorList::Draw(wxDC& dc) {
  wxSize size = GetClientSize();
  dc.SetFont(GetFont());
  dc.SetBackgroundMode(wxBRUSHSTYLE_SOLID);
  dc.SetPen(outlinePen_);
  dc.SetBrush(backgroundBrush_);
  dc.SetBackground(backgroundBrush_);
  dc.Clear();
  dc.DrawRectangle(0, 0, size.x + 1, size.y - 2);

  // Negative thumb positions count as 0.
  int first = std::max(0, vertical_->GetThumbPosition());
  size_t column = static_cast<size_t>(std::max(0, horizontal_->GetThumbPosition()));
  for (int r = first; r - first < visibleRows_ && r < EntryCount(); ++r) {
    const Entry& e = entries_[static_cast<size_t>(r)];
    int y = (r - first) * rowHeight_;
    // A flag of 1 draws the row as a swatch filled with its colour, under text in the text colour;
    // any other flag writes the name in its own colour on the background.
    if (e.flag == 1) {
      wxColour colour = colourOf(e);
      dc.SetTextBackground(colour);
      dc.SetTextForeground(text_);
      dc.SetBrush(wxBrush(colour, wxBRUSHSTYLE_SOLID));
    } else {
      dc.SetTextBackground(background_);
      dc.SetTextForeground(colourOf(e));
      dc.SetBrush(backgroundBrush_);
    }
    // The other rows are outlined in the background colour, so only the selected row shows an
    // outline.
    dc.SetPen(r == selected_ ? selectionPen_ : backgroundPen_);
    dc.DrawRectangle(1, y + 2, size.x, rowHeight_);
    // The name is cut at the first visible column: at column 3, comment shows as ment, and a name
    // no longer than 3 bytes shows nothing.
    if (column < e.name.size())
      dc.DrawText(wxString::FromUTF8(e.name.substr(column)), margin_ + 3, y + margin_ + 3);
  }
}

void ColorList::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  Draw(dc);
}

void ColorList::OnMouse(wxMouseEvent& event) {
  wxEventType type = event.GetEventType();
  if (type == wxEVT_LEFT_DOWN || type == wxEVT_LEFT_DCLICK) {
    // With margin 5 and rows 24 high, a click at y 40 gives d 34, which is row 1 past the first
    // shown; clicks at y 6 or above it select nothing.
    int d = event.GetY() - margin_ - 1;
    if (d > 0) {
      int row = d / rowHeight_ + std::max(0, vertical_->GetThumbPosition());
      if (row >= 0 && row < EntryCount()) {
        selected_ = row;
        Refresh();
        // Selection and repaint come first, so the chooser opens on the row just double-clicked.
        if (type == wxEVT_LEFT_DCLICK) ChooseColour();
      }
    }
  }
  // The parent sees every mouse event of the list as its own.
  wxMouseEvent forwarded(event);
  forwarded.SetEventObject(parent_);
  parent_->GetEventHandler()->ProcessEvent(forwarded);
}

void ColorList::SelectRow(int row) {
  // Clamped into the entries: with 5 entries, 9 selects row 4; with none it becomes 0, which
  // GetEntry still reports as none.
  selected_ = std::clamp(row, 0, std::max(0, EntryCount() - 1));
  Refresh();
}

wxColourData ColorList::ChooserData() const {
  const auto& kept = keptCustomColours();
  wxColourData data;
  data.SetChooseFull(true);
  // Without a selection the chooser starts from the source background.
  data.SetColour(SelectedColour().value_or(background_));
  // Nothing is copied before any chooser has run, and unset colours are skipped.
  if (customColoursFilled)
    for (int i = 0; i < wxColourData::NUM_CUSTOM; ++i)
      if (kept[static_cast<size_t>(i)].IsOk()) data.SetCustomColour(i, kept[static_cast<size_t>(i)]);
  return data;
}

void ColorList::TakeChosenColour(const wxColourData& chosen) {
  const wxColour colour = chosen.GetColour();
  SetSelectedColour(colour.Red(), colour.Green(), colour.Blue());
  auto& kept = keptCustomColours();
  for (int i = 0; i < wxColourData::NUM_CUSTOM; ++i)
    kept[static_cast<size_t>(i)] = chosen.GetCustomColour(i);
  // A change to the background or text entry recolours the list from here.
  TakeSpecialColours();
}

void ColorList::ChooseColour() {
  wxColourData data = ChooserData();
  {
    // The chooser lives in its own scope, so it is gone before the list repaints.
    wxColourDialog chooser(parent_, &data);
    if (chooser.ShowModal() == wxID_OK) TakeChosenColour(chooser.GetColourData());
  }
  TakeSpecialColours();
  // Yield lets pending events run, such as painting the area the chooser covered, before Update
  // repaints the list at once.
  if (wxTheApp) wxTheApp->Yield(true);
  Refresh();
  Update();
  // Set even after Cancel; the kept colours then hold only those of an earlier OK, and ChooserData
  // skips unset ones.
  customColoursFilled = true;
}
