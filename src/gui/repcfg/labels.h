// Labels of the report configuration pages.
#pragma once

#include <wx/gdicmn.h>
#include <wx/string.h>

class wxStaticText;
class wxWindow;

// A label at pos in the parent's font, sized to its text in that font (a
// label sized before it takes the page's font would cut its text off).
wxStaticText* pageLabel(wxWindow* parent, const wxString& text, const wxPoint& pos,
                          const char* name = "label");
