/*
 * Creates configuration labels sized from their text measured in the parent's font, with 4 pixels
 * spare and never smaller than the control's best size.
 */
#include "gui/projcfg/controls.h"

#include <algorithm>

#include <wx/stattext.h>

#include "gui/desktop.h"

wxStaticText* configLabel(wxWindow* parent, const char* text, const wxPoint& pos) {
  auto* label = new wxStaticText(parent, wxID_ANY, text, pos, wxDefaultSize, wxST_NO_AUTORESIZE);
  label->SetFont(parent->GetFont());
  int width = 0, height = 0;
  textExtentOf(label, text, &width, &height);
  const wxSize best = label->GetBestSize();
  label->SetSize(wxSize(std::max(width + 4, best.x), std::max(height, best.y)));
  return label;
}
