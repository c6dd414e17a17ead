#include "gui/repcfg/labels.h"

#include <algorithm>

#include <wx/stattext.h>

// The label's own best size is measured before the toolkit applied the
// page's font and comes out too narrow (the label then wraps its text and
// shows the first words only): the text is measured in the parent's font.
wxStaticText* pageLabel(wxWindow* parent, const wxString& text, const wxPoint& pos,
                          const char* name) {
  auto* label = new wxStaticText(parent, wxID_ANY, text, pos, wxDefaultSize, 0, name);
  label->SetFont(parent->GetFont());
  int width = 0, height = 0;
  parent->GetTextExtent(text, &width, &height);
  const wxSize best = label->GetBestSize();
  label->SetSize(std::max(best.x, width + 4), std::max(best.y, height));
  label->SetMinSize(label->GetSize());
  return label;
}
