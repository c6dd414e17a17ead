// The third page of the main window, where the publishing run is started
// and its log shown. For now an empty page: the run host comes with the
// Generate command; the main window already shows, hides and sizes it.
#pragma once

#include <wx/font.h>
#include <wx/panel.h>

class GeneratePage : public wxPanel {
 public:
  // Built hidden, like the reports page.
  GeneratePage(wxWindow* parent, int x, int y, int width, int height, const wxFont& font);

  // Shows the open project's output directory; nothing to show yet.
  void LoadOutputDirectory() {}
};
