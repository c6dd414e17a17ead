// "vltFrame": a frame class in the toolkit's class registry, so that a
// frame can be made by its class name (wxCreateDynamicObject("vltFrame")).
// Nothing in the program makes one directly; two hooks, unset unless their
// setters are called, adapt its style, creation and position query.
#pragma once

#include <wx/frame.h>

class vltFrame;

// Called with every vltFrame once it was created.
using FrameCreateHook = void (*)(vltFrame* frame);
// Gives the offsets dx, dy that the position query takes off (with dx + 4
// and dy + 30), and two more values that the frame does not use.
using FramePositionHook = void (*)(int* dx, int* dy, int* unused1, int* unused2);
void setFrameCreateHook(FrameCreateHook hook);
void setFramePositionHook(FramePositionHook hook);
FrameCreateHook frameCreateHook();
FramePositionHook framePositionHook();

class vltFrame : public wxFrame {
 public:
  vltFrame() = default;
  // With a creation hook set the main window's frame style replaces style,
  // and the hook receives the frame after it was created.
  vltFrame(wxWindow* parent, const wxString& title, int x, int y, int width, int height,
           long style, const wxString& name);
  bool Create(wxWindow* parent, const wxString& title, int x, int y, int width, int height,
              long style, const wxString& name);

  // The toolkit's position, less (dx + 4, dy + 30) while a position hook
  // is set.
  void DoGetPosition(int* x, int* y) const override;

 private:
  wxDECLARE_DYNAMIC_CLASS(vltFrame);
};
