/*
 * Lays out and paints the two-column table that its subclasses fill, and maps the scroll position
 * and the mouse position to rows. The constructor measures the row height from a probe text and
 * creates the scroll bar, whose scroll events only trigger a repaint. PlaceTable has to run after
 * each size change: it sets the column rectangles that VisibleRows, RowAt and DrawTable use, then
 * resets the scroll range. Painting clears the panel and draws the outline, the selection band,
 * the visible rows (from the subclass's ShownLeft, ShownRight and RowColour) and the header cells
 * above the table.
 */
#include "gui/projcfg/gridpanel.h"

#include <algorithm>

#include <wx/dcclient.h>
#include <wx/scrolbar.h>
#include <wx/stattext.h>

#include "gui/colors.h"
#include "gui/desktop.h"
#include "gui/widgets/scrollsetup.h"

namespace {

// The row height of the tables: the height of this text in the font.
const char kGridRowProbe[] = "Definition: ";

}  // namespace

GridPanel::GridPanel(wxWindow* parent, const wxRect& view, GuiProject* project, const wxFont* font,
                     const char* scrollName, const char* leftHeader, const char* rightHeader)
    : ConfigPage(parent, view, project, font),
      leftHeader_(leftHeader),
      rightHeader_(rightHeader) {
  // With the paint background style, OnPaint clears and draws the whole panel itself, without a
  // separate erase step.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  int width = 0;
  textExtentOf(this, kGridRowProbe, &width, &rowHeight_);
  // At least 1, so that VisibleRows and RowAt never divide by zero.
  rowHeight_ = std::max(rowHeight_, 1);
  scroll_ = new wxScrollBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSB_VERTICAL,
                            wxDefaultValidator, scrollName);
  Bind(wxEVT_PAINT, &GridPanel::OnPaint, this);
  scroll_->Bind(wxEVT_SCROLL_THUMBTRACK, &GridPanel::OnScroll, this);
  scroll_->Bind(wxEVT_SCROLL_CHANGED, &GridPanel::OnScroll, this);
  scroll_->Bind(wxEVT_SCROLL_LINEUP, &GridPanel::OnScroll, this);
  scroll_->Bind(wxEVT_SCROLL_LINEDOWN, &GridPanel::OnScroll, this);
  scroll_->Bind(wxEVT_SCROLL_PAGEUP, &GridPanel::OnScroll, this);
  scroll_->Bind(wxEVT_SCROLL_PAGEDOWN, &GridPanel::OnScroll, this);
}

// Counts whole rows only: a 100-pixel table with 16-pixel rows shows 6 rows. Before PlaceTable
// runs, the height is 0 and so is the count.
int GridPanel::VisibleRows() const { return std::max(0, left_.height / rowHeight_); }

std::optional<int> GridPanel::RowAt(const wxPoint& point) const {
  const wxRect table(left_.GetTopLeft(), right_.GetBottomRight());
  if (!table.Contains(point)) return std::nullopt;
  // Example: thumb at 10, a point 40 pixels below the columns' top and 16-pixel rows give row 10 +
  // 2 = 12, even when fewer rows exist.
  return scroll_->GetThumbPosition() + (point.y - left_.y) / rowHeight_;
}

wxColour GridPanel::RowColour(int) const {
  const GridResources* grid = gridResources();
  // Black when the shared grid resources are unavailable.
  return grid ? grid->textColour : *wxBLACK;
}

void GridPanel::PlaceTable(int width, int tableHeight) {
  const int top = TableTop();
  tableHeight = std::max(tableHeight, 0);
  left_ = wxRect(5, top, std::max(width / 3, 1), tableHeight);
  // Example: width 600 gives a left column at x 5, 200 wide, and a right column from x 204, 346
  // wide (600 - 50 - 204). The scroll bar starts 3 past the right column's last pixel, at 552.
  const int rightX = width / 3 + 4;
  right_ = wxRect(rightX, top, std::max(width - 50 - rightX, 1), tableHeight);
  const int barWidth = scroll_->GetBestSize().x;
  scroll_->SetSize(right_.GetRight() + 3, top, barWidth, std::max(tableHeight, 1));
  UpdateScrollBar();
}

void GridPanel::UpdateScrollBar() { setScrollBar(scroll_, VisibleRows(), RowCount()); }

int GridPanel::TextWidth(const wxString& text) const {
  int width = 0, height = 0;
  GetTextExtent(text, &width, &height);
  return width;
}

wxStaticText* GridPanel::MakeLabel(const char* text) {
  auto* label = new wxStaticText(this, wxID_ANY, text);
  int width = 0, height = 0;
  GetTextExtent(text, &width, &height);
  label->SetSize(width + 4, height);
  return label;
}

void GridPanel::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  dc.SetBackground(wxBrush(GetBackgroundColour()));
  dc.Clear();
  DrawTable(dc);
}

void GridPanel::OnScroll(wxScrollEvent& event) {
  // Skip lets the scroll bar keep its own handling of the event after the repaint is queued.
  Refresh();
  event.Skip();
}

void GridPanel::DrawTable(wxDC& dc) {
  const GridResources* grid = gridResources();
  // Without grid resources the table is left out entirely, and the panel shows only the background
  // that OnPaint cleared.
  if (!grid) return;
  dc.SetFont(GetFont());
  // Outline and background over both columns.
  const wxRect table(left_.GetTopLeft(), right_.GetBottomRight());
  dc.SetPen(grid->outlinePen);
  dc.SetBrush(grid->backgroundBrush);
  dc.DrawRectangle(table);

  const int first = scroll_->GetThumbPosition();
  const int visible = VisibleRows();
  // The row count caps the last drawn row, so a short list leaves the rest of the table empty.
  const int last = std::min(RowCount(), first + visible);
  // The band is drawn only when the selected row is in view, and before the texts so that they lie
  // on top of it.
  if (selection_ && *selection_ >= first && *selection_ < last) {
    dc.SetPen(grid->selectionPen);
    dc.SetBrush(grid->selectionBrush);
    dc.DrawRectangle(table.x, left_.y + (*selection_ - first) * rowHeight_, table.width, rowHeight_);
  }
  // A transparent text background keeps the selection band visible behind the row texts.
  dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  for (int row = first; row < last; ++row) {
    const int y = left_.y + (row - first) * rowHeight_;
    dc.SetTextForeground(selection_ && *selection_ == row ? grid->selectionTextColour : RowColour(row));
    dc.DrawText(ShownLeft(row), left_.x + 2, y);
    dc.DrawText(ShownRight(row), right_.x + 2, y);
  }
  dc.SetTextForeground(grid->textColour);

  // The header cells (outlines) with the separating line between them.
  const int headerY = left_.y - rowHeight_ - 2;
  dc.SetPen(grid->outlinePen);
  dc.SetBrush(grid->headerBrush);
  // The header cells fill the band above the columns that TableTop reserves, one row height plus 2
  // tall.
  dc.DrawRectangle(left_.x, headerY, left_.width, rowHeight_ + 2);
  dc.DrawRectangle(right_.x, headerY, right_.width, rowHeight_ + 2);
  dc.DrawText(leftHeader_, left_.x + 2, headerY + 1);
  dc.DrawText(rightHeader_, right_.x + 2, headerY + 1);
  dc.SetPen(grid->headerLinePen);
  // The divider sits midway in the gap between the left column's last pixel and the start of the
  // right column.
  const int between = (left_.GetRight() + right_.x) / 2;
  dc.DrawLine(between, headerY, between, headerY + rowHeight_ + 2);
}
