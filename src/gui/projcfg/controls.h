// Controls shared by the tabs of the Project Configuration frame.
#pragma once

#include <wx/gdicmn.h>

class wxStaticText;
class wxWindow;

// A label at pos in its parent's font, as large as its text needs in that
// font (a label measured before it took the font would cut its text).
wxStaticText* configLabel(wxWindow* parent, const char* text, const wxPoint& pos = wxDefaultPosition);
