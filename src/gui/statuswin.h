// The status window: a small frame with an optional one-line message, a
// progress bar (StatusGauge) and an optional Cancel button, for long work
// that runs on the GUI thread. The worker builds it, shows it, feeds the
// gauge fractions, lets the event loop run, reads the gauge's cancelled
// flag and finally calls StatusWindow::Close. The window system cannot
// close it before that.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include <wx/brush.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/pen.h>

class StatusWindow;
class wxButton;
class wxStaticText;
class wxWindowDisabler;

class StatusGauge : public wxPanel {
 public:
  StatusGauge(wxWindow* panel, int x, int y, int width, int height);

  void SetOwner(StatusWindow* owner) { owner_ = owner; }
  // Shows the fraction; the owner's titles follow it. Nothing while inactive.
  void SetValue(float fraction);
  void SetPercent(int percent) { SetValue(percent / 100.0f); }
  void SetInactive(int flag) { inactive_ = flag; }
  int IsInactive() const { return inactive_; }
  float Value() const { return value_; }

  // 1 once the owner's Cancel button was pressed; callers read it directly.
  int cancelled = 0;

 private:
  void OnPaint(wxPaintEvent& event);

  int inactive_ = 0;
  StatusWindow* owner_ = nullptr;
  float value_ = 0;
  int barWidth_, barHeight_;
  wxPen grey_, white_, navy_, lightGrey_;
  wxBrush navyBrush_, lightGreyBrush_;
};

class StatusWindow : public wxFrame {
 public:
  // Builds and places the window, hidden: the caller shows it. font none:
  // a 10-point roman font. modal: every other top-level window is disabled
  // until the window closes.
  StatusWindow(wxWindow* parent, const char* message, const wxFont* font, int withCancel,
               int modal);
  ~StatusWindow() override;

  void SetMessage(const char* text);
  // The message, or none when there is no label or it is empty.
  std::optional<std::string> GetMessage() const;
  // Shows the percentage in this window's title and in the parent's.
  void ShowPercent(float fraction);
  void Cancel();
  void AddPauseButton();
  void RemovePauseButton();
  int IsPaused() const { return paused_; }
  // Sets paused and lets events run, a second at a time, until resumed.
  void Pause();
  void Resume();
  // Ends the window: the parent's title is put back and the window goes.
  // The caller must not use it afterwards.
  void Close();
  void SavePosition();

  StatusGauge* Gauge() { return gauge_; }
  wxButton* CancelButton() { return cancel_; }
  wxButton* PauseButton() { return pause_; }

 private:
  void OnClose(wxCloseEvent& event);

  wxStaticText* message_ = nullptr;
  wxWindow* parent_;
  std::optional<std::string> parentTitle_;
  int paused_ = 0;
  wxPanel* panel_ = nullptr;
  int closingAllowed_ = 0;
  StatusGauge* gauge_ = nullptr;
  wxButton* cancel_ = nullptr;
  wxButton* pause_ = nullptr;
  std::unique_ptr<wxWindowDisabler> disabler_;
};
