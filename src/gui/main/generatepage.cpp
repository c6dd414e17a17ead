#include "gui/main/generatepage.h"

GeneratePage::GeneratePage(wxWindow* parent, int x, int y, int width, int height,
                           const wxFont& font)
    : wxPanel(parent, wxID_ANY, wxPoint(x, y), wxSize(width, height), wxTAB_TRAVERSAL,
              "generate") {
  SetFont(font);
  Hide();
}
