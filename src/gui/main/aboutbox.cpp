// The "About" box: logo, product name, notice and version.
#include <wx/bitmap.h>
#include <wx/button.h>
#include <wx/dcmemory.h>
#include <wx/dialog.h>
#include <wx/panel.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include "gui/mainwindow.h"
#include "gui/winmgr.h"

namespace {

// The frame is inset 20 pixels at the sides and 8 at top and bottom, so on this 164 by 125 bitmap
// it is 124 by 109.
constexpr int kLogoWidth = 164;
constexpr int kLogoHeight = 125;

// The product logo, drawn: a framed page with the product's initial.
wxBitmap productLogo() {
  wxBitmap logo(kLogoWidth, kLogoHeight);
  wxMemoryDC dc(logo);
  dc.SetBackground(*wxWHITE_BRUSH);
  dc.Clear();
  dc.SetPen(wxPen(wxColour(40, 70, 120), 3));
  dc.SetBrush(wxBrush(wxColour(225, 235, 250)));
  dc.DrawRoundedRectangle(20, 8, kLogoWidth - 40, kLogoHeight - 16, 8);
  dc.SetFont(wxFont(48, wxFONTFAMILY_ROMAN, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD));
  dc.SetTextForeground(wxColour(40, 70, 120));
  wxSize text = dc.GetTextExtent("P");
  // The letter is centred by its measured extent: a glyph 30 pixels wide starts at (164 - 30) / 2
  // = 67.
  dc.DrawText("P", (kLogoWidth - text.x) / 2, (kLogoHeight - text.y) / 2);
  // The bitmap is taken out of the memory device context before it is returned, as the toolkit
  // requires before a bitmap drawn this way is used elsewhere.
  dc.SelectObject(wxNullBitmap);
  return logo;
}

}  // namespace

void AboutBox(wxWindow* parent) {
  wxDialog dialog(parent, wxID_ANY, "About", wxDefaultPosition, wxSize(300, 370),
                  wxDEFAULT_DIALOG_STYLE, "about");
  wxFont font(10, wxFONTFAMILY_ROMAN, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL);
  auto* panel = new wxPanel(&dialog, wxID_ANY);
  panel->SetFont(font);
  const int width = dialog.GetClientSize().x;

  auto centred = [&](wxWindow* window, int y) {
    window->Move((width - window->GetSize().x) / 2, y);
  };
  centred(new wxStaticBitmap(panel, wxID_ANY, productLogo()), 10);
  auto* name = new wxStaticText(panel, wxID_ANY, "Pressmark");
  centred(name, 150);
  // The rows below the logo step by the name's height h. With h = 16 the texts sit at 150, 176 and
  // 202, and the button at 304.
  const int h = name->GetSize().y;
  centred(new wxStaticText(panel, wxID_ANY, "Source code published as HTML"),
          h + 160);
  centred(new wxStaticText(panel, wxID_ANY, "Version: 1.4 (Build 410) "), 2 * h + 170);
  auto* ok = new wxButton(panel, wxID_OK, "OK", wxDefaultPosition, wxSize(60, 25));
  centred(ok, 4 * h + 240);
  dialog.SetAffirmativeId(wxID_OK);
  // Enter and Escape both end the dialog through the OK button.
  dialog.SetEscapeId(wxID_OK);

  if (WindowManager* manager = WindowManager::Get()) {
    manager->CenterDialog(&dialog, parent);
  } else {
    dialog.CentreOnParent();
  }
  dialog.ShowModal();
}
