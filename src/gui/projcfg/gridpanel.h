// The two-column table that the macros and include replacement panels draw
// themselves: a left and a right column under their header cells, a
// selected row shown in navy, and a vertical scroll bar of its own. The
// panels keep the rows; the table asks them for the texts and colours.
#pragma once

#include <optional>
#include <string>

#include <wx/colour.h>

#include "gui/config/configframe.h"

class wxDC;
class wxScrollBar;
class wxStaticText;

class GridPanel : public ConfigPage {
 public:
  // The row at a point of the panel: the scroll position plus the distance
  // from the table's top divided by the row height; none outside the
  // table's rectangle (the row may be past the last one).
  std::optional<int> RowAt(const wxPoint& point) const;
  // The selected row, or none.
  std::optional<int> Selection() const { return selection_; }
  bool Changed() const { return changed_; }
  void ClearChanged() { changed_ = false; }

  // The geometry of the last layout: the two columns below their headers,
  // the row height (of "Definition: ") and the number of visible rows.
  const wxRect& LeftColumn() const { return left_; }
  const wxRect& RightColumn() const { return right_; }
  int RowHeight() const { return rowHeight_; }
  int VisibleRows() const;
  wxScrollBar* ScrollBar() const { return scroll_; }

  // The texts of a row as the table shows them (cut to their columns).
  virtual wxString ShownLeft(int row) const = 0;
  virtual wxString ShownRight(int row) const = 0;
  virtual int RowCount() const = 0;

 protected:
  GridPanel(wxWindow* parent, const wxRect& view, GuiProject* project, const wxFont* font,
            const char* scrollName, const char* leftHeader, const char* rightHeader);

  // The text colour of an unselected row.
  virtual wxColour RowColour(int row) const;
  // Places the columns for the panel's size (width w): left from x 5 and
  // w / 3 wide, right from w / 3 + 4 to 50 before the edge, both starting
  // one row height plus 2 below the top and tableHeight high; the scroll
  // bar right of them.
  void PlaceTable(int width, int tableHeight);
  // The range and page of the scroll bar for the rows.
  void UpdateScrollBar();
  // The top of the columns: one row height plus 2.
  int TableTop() const { return rowHeight_ + 2; }
  // The width of a text in the panel's font.
  int TextWidth(const wxString& text) const;
  // A label on the panel, sized to its text in the panel's font (the
  // toolkit would otherwise wrap it at the size it measured before the
  // label took that font).
  wxStaticText* MakeLabel(const char* text);

  std::optional<int> selection_;
  bool changed_ = false;

 private:
  void OnPaint(wxPaintEvent& event);
  void OnScroll(wxScrollEvent& event);
  void DrawTable(wxDC& dc);

  wxScrollBar* scroll_;
  wxString leftHeader_, rightHeader_;
  wxRect left_, right_;
  int rowHeight_ = 0;
};
