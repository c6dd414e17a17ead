// Setting up the scroll bars of the owner-drawn lists and trees.
#pragma once

#include <algorithm>

#include <wx/scrolbar.h>

// Gives bar the range and a view (and page) of view, both at least 1 and
// the view no larger than the range; the position stays where it was as
// far as the new range allows.
inline void setScrollBar(wxScrollBar* bar, int view, int range) {
  range = std::max(1, range);
  view = std::clamp(view, 1, range);
  int position = std::clamp(bar->GetThumbPosition(), 0, range - view);
  bar->SetScrollbar(position, view, range, view);
}
