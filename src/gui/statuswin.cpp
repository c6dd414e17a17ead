/*
 * Builds and runs a small progress frame: the constructor lays out an optional message, a
 * StatusGauge and an optional Cancel button, sizes the frame around them, and places it where an
 * earlier status window of the process finished, or centred the first time. The gauge and the
 * window point at each other: StatusGauge::SetValue repaints the bar, then calls the owner's
 * ShowPercent, and calls SavePosition once the value reaches 1. Cancel and Pause only set flags;
 * the worker's loop reads them, and Pause itself spins until Resume clears its flag. OnClose
 * vetoes every vetoable close until Close has set closingAllowed_.
 */
#include "gui/statuswin.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/evtloop.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include "gui/desktop.h"

namespace {

// Shared by all status windows of the process: where the next one opens
// (x -1: not yet known) and the percentage last shown.
int rememberedX = -1, rememberedY = -1;
// Shared by all windows, so a new window whose first fraction truncates to the same whole
// percentage as the last one shown leaves both titles untouched; at process start a 0% update is
// skipped the same way.
int lastPercent = 0;

}  // namespace

// The bar is inset one pixel on each side: a 200-wide gauge fills at most 198 pixels, from column
// 1 to 198, leaving columns 0 and 199 for the frame lines OnPaint draws.
StatusGauge::StatusGauge(wxWindow* panel, int x, int y, int width, int height)
    : wxPanel(panel, wxID_ANY, wxPoint(x, y), wxSize(width, height), wxBORDER_NONE),
      barWidth_(width - 2),
      barHeight_(height - 2),
      grey_(wxColour("GREY"), 1, wxPENSTYLE_SOLID),
      white_(wxColour("WHITE"), 1, wxPENSTYLE_SOLID),
      navy_(wxColour("NAVY"), 1, wxPENSTYLE_SOLID),
      lightGrey_(wxColour("LIGHT GREY"), 1, wxPENSTYLE_SOLID),
      navyBrush_(wxColour("NAVY"), wxBRUSHSTYLE_SOLID),
      lightGreyBrush_(wxColour("LIGHT GREY"), wxBRUSHSTYLE_SOLID) {
  // With the paint background style wx does not erase the panel itself, so OnPaint is responsible
  // for every pixel, including the clear while inactive.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  Bind(wxEVT_PAINT, &StatusGauge::OnPaint, this);
}

void StatusGauge::SetValue(float fraction) {
  if (inactive_) return;
  value_ = fraction;
  // Refresh followed by Update repaints at once instead of at the next idle time, since the long
  // work runs on the GUI thread.
  Refresh();
  Update();
  if (owner_) owner_->ShowPercent(fraction);
  // Storing the place at 1 or more lets the next status window open where this one finished, even
  // if the user moved it.
  if (value_ >= 1 && owner_) owner_->SavePosition();
}

void StatusGauge::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  if (inactive_) {
    dc.SetBackground(wxBrush(GetBackgroundColour()));
    dc.Clear();
    return;
  }
  int w = barWidth_, h = barHeight_;
  // The bar's area first, so that a smaller value than before shows shorter.
  dc.SetPen(lightGrey_);
  dc.SetBrush(lightGreyBrush_);
  dc.DrawRectangle(1, 1, w, h);
  dc.SetPen(grey_);
  dc.DrawLine(0, 0, w + 2, 0);
  dc.DrawLine(0, 0, 0, h + 1);
  dc.SetPen(white_);
  dc.DrawLine(w + 1, 0, w + 1, h + 1);
  dc.DrawLine(0, h + 1, w + 1, h + 1);
  // Truncated: with w 198 and value 0.5 the fill is 99 pixels. Values above 1 are capped at w, and
  // values that give 0 or less draw no fill, leaving only the light grey area.
  int filled = static_cast<int>(w * value_);
  if (filled > w) filled = w;
  if (filled > 0) {
    dc.SetPen(navy_);
    dc.SetBrush(navyBrush_);
    dc.DrawRectangle(1, 1, filled, h);
  }
}

// The 200x75 frame size only gives a client width to lay out against; the final client size is set
// further down from the message height M and whether a button exists.
StatusWindow::StatusWindow(wxWindow* parent, const char* message, const wxFont* font,
                           int withCancel, int modal)
    : wxFrame(parent, wxID_ANY, "Status", wxDefaultPosition, wxSize(200, 75),
              wxCAPTION, "frame"),
      parent_(parent) {
  if (parent) {
    // Everything from the first " - [" on is dropped, so "Editor - [a.txt]" is kept as "Editor".
    // ShowPercent appends this part, and Close restores it.
    std::string title = std::string(parent->GetLabel().utf8_str());
    size_t cut = title.find(" - [");
    if (cut != std::string::npos) title.resize(cut);
    parentTitle_ = title;
  }
  // The disabler is built with this window as its exception; resetting it in OnClose re-enables
  // the other windows.
  if (modal) disabler_ = std::make_unique<wxWindowDisabler>(this);

  int W, H;
  GetClientSize(&W, &H);
  panel_ = new wxPanel(this, wxID_ANY, wxPoint(0, 0), wxSize(W, H));
  panel_->SetFont(font ? *font
                       : wxFont(10, wxFONTFAMILY_ROMAN, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL));

  // M is the space above the gauge: 6 without a message, otherwise the measured text height.
  int M = 6;
  if (message) {
    wxString text = wxString::FromUTF8(message);
    message_ = new wxStaticText(panel_, wxID_ANY, text, wxPoint(5, 2), wxDefaultSize,
                                wxST_NO_AUTORESIZE);
    wxSize size;
    textExtentOf(panel_, text, &size.x, &size.y);
    message_->SetSize(size);
    // Auto-resize is off, so the label takes the measured size, and a wider text widens the window
    // to the text plus 10.
    if (W < size.x + 10) W = size.x + 10;
    M = size.y;
  }
  gauge_ = new StatusGauge(panel_, 10, M + 4, W - 20, 20);
  gauge_->SetOwner(this);

  int tw, th;
  panel_->GetTextExtent(" Cancel ", &tw, &th);
  int buttonHeight = 0;
  if (withCancel) {
    // The button's top at M + 34 sits 10 pixels below the gauge, which spans M + 4 to M + 24; it
    // is centred using the width of " Cancel ".
    cancel_ = new wxButton(panel_, wxID_CANCEL, "Cancel", wxPoint((W - tw) / 2, M + 34),
                           wxSize(tw + 10, th + 6));
    cancel_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Cancel(); });
    buttonHeight = cancel_->GetSize().y;
  }

  // Only the first window of the process computes a place, using a nominal 200x100 size. For a
  // parent at (100, 50) that is 800x600, the window goes to x (800 - 200) / 2 + 100 = 400 and y 50
  // + (600 - 100) / 2 = 300.
  if (rememberedX == -1) {
    int ax = 0, ay = 0, aw, ah;
    if (parent) {
      windowPositionOnScreen(parent, &ax, &ay);
      parent->GetSize(&aw, &ah);
    } else {
      workAreaSize(&aw, &ah);
    }
    rememberedX = (aw - 200) / 2 + ax;
    rememberedY = ay + (ah - 100) / 2;
  }
  if (withCancel) {
    // Leaves 10 pixels under the button: with M 16 and a 28-pixel button, the button spans 50 to
    // 78 and the client is 88 high.
    SetClientSize(W + 10, M + buttonHeight + 44);
  } else {
    SetClientSize(W + 10, M + 34);
  }
  // The panel must match the final client area, because AddPauseButton and RemovePauseButton
  // position the buttons from the panel's size.
  panel_->SetSize(GetClientSize());
  Move(rememberedX, rememberedY);
  Bind(wxEVT_CLOSE_WINDOW, &StatusWindow::OnClose, this);

  Refresh();
  guiYield();
}

StatusWindow::~StatusWindow() = default;

// Sets the label only when the text differs, so repeated calls with the same text change nothing.
// A null text empties the label. A window built without a message has no label, and the call does
// nothing.
void StatusWindow::SetMessage(const char* text) {
  if (!message_) return;
  wxString now = message_->GetLabel();
  if (text) {
    wxString next = wxString::FromUTF8(text);
    if (next != now) message_->SetLabel(next);
  } else if (!now.empty()) {
    message_->SetLabel(wxString());
  }
}

std::optional<std::string> StatusWindow::GetMessage() const {
  if (!message_ || message_->GetLabel().empty()) return std::nullopt;
  return std::string(message_->GetLabel().utf8_str());
}

void StatusWindow::ShowPercent(float fraction) {
  if (gauge_->IsInactive()) return;
  // Truncates: 0.999 gives 99, so 100% shows only at a fraction of 1. The parent then reads, for
  // example, "42% Completed - Editor".
  int percent = static_cast<int>(fraction * 100.0f);
  if (percent == lastPercent) return;
  if (parent_) {
    std::string title = std::to_string(percent) + "% Completed";
    if (parentTitle_) title += " - " + *parentTitle_;
    parent_->SetLabel(wxString::FromUTF8(title));
  }
  lastPercent = percent;
  SetTitle(wxString::Format("Status: %d%%", percent));
}

void StatusWindow::Cancel() {
  gauge_->cancelled = 1;
  // Resuming lets a worker caught in Pause's loop return and see the cancelled flag.
  if (paused_) Resume();
}

// With Cancel, both buttons sit side by side 5 pixels from the panel's centre and 10 from its
// bottom, and Cancel takes the pause button's size. Without Cancel the pause button is centred. A
// second call does nothing.
void StatusWindow::AddPauseButton() {
  if (pause_) return;
  pause_ = new wxButton(panel_, wxID_ANY, "Pause  ");
  pause_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
    if (paused_) {
      Resume();
    } else {
      Pause();
    }
  });
  int PW, PH;
  panel_->GetSize(&PW, &PH);
  wxSize b = pause_->GetSize();
  if (cancel_) {
    pause_->SetSize(PW / 2 - b.x - 5, PH - b.y - 10, b.x, b.y);
    cancel_->SetSize(PW / 2 + 5, PH - b.y - 10, b.x, b.y);
  } else {
    pause_->Move(PW / 2 - b.x / 2, PH - b.y - 10);
  }
  Refresh();
}

void StatusWindow::RemovePauseButton() {
  if (!pause_) return;
  pause_->Destroy();
  pause_ = nullptr;
  if (cancel_) {
    int PW, PH;
    panel_->GetSize(&PW, &PH);
    wxSize c = cancel_->GetSize();
    // Cancel is centred again in the space the pause button shared.
    cancel_->Move(PW / 2 - c.x / 2, PH - c.y - 10);
  }
  Refresh();
}

// Blocks the caller for the whole pause; only a Resume from the pause button or from Cancel, run
// during the yield, ends the loop.
void StatusWindow::Pause() {
  paused_ = 1;
  if (pause_) {
    pause_->SetLabel("Resume");
    Refresh();
  }
  SetTitle("Status: Paused");
  while (paused_) {
    wxMilliSleep(1000);
    guiYield();
  }
}

void StatusWindow::Resume() {
  paused_ = 0;
  if (pause_) pause_->SetLabel("Pause  ");
  // Because lastPercent is unchanged, the percentage title only returns at the next change of the
  // whole percentage.
  SetTitle("Status");
}

void StatusWindow::Close() {
  // Must come before wxFrame::Close, or OnClose would veto the close.
  closingAllowed_ = 1;
  if (parent_ && parentTitle_) parent_->SetLabel(wxString::FromUTF8(*parentTitle_));
  parentTitle_.reset();
  wxFrame::Close();
  // Queued windows are deleted now, not at the next idle time.
  wxEventLoopGuarantor loop;
  wxTheApp->ProcessIdle();
}

void StatusWindow::OnClose(wxCloseEvent& event) {
  // The caption's close is refused until Close ran; a close that cannot be vetoed still goes
  // through.
  if (!closingAllowed_ && event.CanVeto()) {
    event.Veto();
    return;
  }
  // The position is saved before other windows are re-enabled and the frame is destroyed.
  SavePosition();
  disabler_.reset();
  Destroy();
}

// Writes straight into the process-wide place that the next constructor uses.
void StatusWindow::SavePosition() { windowPositionOnScreen(this, &rememberedX, &rememberedY); }
