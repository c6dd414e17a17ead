/*
 * Holds the two frame hooks in file-level pointers, which the four accessors set and read, and
 * applies them in vltFrame. Create forces the standard frame style and calls the creation hook
 * only after a successful create. DoGetPosition takes the hook's offsets off the toolkit's
 * position.
 */
#include "gui/main/vltframe.h"

namespace {

FrameCreateHook createHook = nullptr;
FramePositionHook positionHook = nullptr;

}  // namespace

void setFrameCreateHook(FrameCreateHook hook) { createHook = hook; }
void setFramePositionHook(FramePositionHook hook) { positionHook = hook; }
FrameCreateHook frameCreateHook() { return createHook; }
FramePositionHook framePositionHook() { return positionHook; }

wxIMPLEMENT_DYNAMIC_CLASS(vltFrame, wxFrame);

vltFrame::vltFrame(wxWindow* parent, const wxString& title, int x, int y, int width, int height,
                   long style, const wxString& name) {
  Create(parent, title, x, y, width, height, style, name);
}

bool vltFrame::Create(wxWindow* parent, const wxString& title, int x, int y, int width,
                      int height, long style, const wxString& name) {
  // The main window's style: the standard resizable frame.
  if (createHook) style = wxDEFAULT_FRAME_STYLE;
  bool made = wxFrame::Create(parent, wxID_ANY, title, wxPoint(x, y), wxSize(width, height),
                              style, name);
  if (made && createHook) createHook(this);
  return made;
}

void vltFrame::DoGetPosition(int* x, int* y) const {
  int px = 0, py = 0;
  wxFrame::DoGetPosition(&px, &py);
  if (positionHook) {
    int dx = 0, dy = 0, unused1 = 0, unused2 = 0;
    positionHook(&dx, &dy, &unused1, &unused2);
    // Example: a toolkit x of 100 with dx 10 gives 100 - 14 = 86, and a y of 200 with dy 20 gives
    // 200 - 50 = 150.
    px -= dx + 4;
    py -= dy + 30;
  }
  if (x) *x = px;
  if (y) *y = py;
}
