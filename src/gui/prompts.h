// The GUI's small modal dialogs and helpers of the same kind. Each dialog
// is run by constructing it: the constructor builds it, centres it over its
// parent (on the screen without one), shows it modally and returns after it
// closed, with the results in the places the caller passed. None of them
// can be closed through the window system before it was answered.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/textctrl.h>

class wxButton;
class wxCheckBox;
class wxListBox;
class wxPanel;
class wxScrollBar;

// The frame of the three dialogs: a panel, an answered flag and a close
// handler that refuses until a button, Enter or Escape answered.
class PromptBase : public wxDialog {
 protected:
  PromptBase(wxWindow* parent, const char* title, int width, int height, const wxFont* font);
  // Marks the dialog answered and closes it.
  void Answer();
  // Called by the close handler once answered: stores the results.
  virtual void Finish() = 0;
  // The Okay button (and Cancel, given a cancelled flag, which is set to 0)
  // in one row under the field of the prompt of labelHeight, and the
  // dialog's size around them.
  void AddButtons(int labelHeight, wxWindow* field, int* cancelled);
  // Centres, shows modally and returns after the dialog closed.
  void Run(wxWindow* parent);

  wxPanel* panel_;
  wxButton* okay_ = nullptr;
  wxButton* cancel_ = nullptr;
  int answered_ = 0;

 private:
  void OnClose(wxCloseEvent& event);
};

// Asks for one line of text. answer: in, the initial text (selected) or
// none; out, the field's text whenever the dialog closed (also after
// Cancel). With a cancelled pointer there is a Cancel button, which sets
// it to 1 (0 otherwise), and Okay is enabled only while the text holds a
// character other than a blank. Enter answers in every case.
class PromptFortext : public PromptBase {
 public:
  PromptFortext(wxWindow* parent, const char* title, const char* prompt,
                std::optional<std::string>* answer, const wxFont* font, int* cancelled);

 private:
  void Finish() override;
  wxTextCtrl* text_;
  std::optional<std::string>* answer_;
  int* cancelled_;
};

// Asks for one entry of a list: *selected is the list's selection when the
// dialog closed, -1 for none. Enter answers, Escape cancels (answered as
// well), typed characters find the entry beginning with them.
class ChoiceDialog : public PromptBase {
 public:
  ChoiceDialog(wxWindow* parent, int listWidth, const char* title, const char* prompt,
               const std::vector<std::string>& choices, int* selected, const wxFont* font,
               int* cancelled);

 private:
  void Finish() override;
  void OnCharHook(wxKeyEvent& event);
  void TypeAhead(int key);
  void UpdateOkay();
  wxListBox* list_;
  int* selected_;
  int* cancelled_;
  std::string typed_;
  long lastKeyTime_;
};

// A question answered by one of two to five buttons. answers, left to
// right: two buttons 1, 0 (initially 0); three 1, 2, 3 (initially 3); four
// and five 1, 2, ... (initially 1). The three-button form shows a message
// with a line break in a text window and, given doNotAsk, the check box
// "Do not ask this again in the future" whose state *doNotAsk follows.
class PromptDialog : public PromptBase {
 public:
  PromptDialog(wxWindow* parent, const char* title, const char* message,
               const std::vector<std::string>& buttons, int* answer, const wxFont* font,
               int* doNotAsk = nullptr);

 private:
  void Finish() override;
  int count_;
  int* answer_;
};

// A non-modal frame showing lines of text read-only, with File/Close and
// Edit/Copy. Closing hides it; the frame is kept.
class ShowTextInWindow : public wxFrame {
 public:
  ShowTextInWindow(wxWindow* placeBy, const wxFont& font, const std::vector<std::string>& lines,
                   const char* title);
  // Set to 0 when the frame closes, when given.
  void SetFlag(int* flag) { flag_ = flag; }

 private:
  void OnClose(wxCloseEvent& event);
  wxTextCtrl* text_;
  int* flag_ = nullptr;
};

// A multi-line text window that copies its selection on Ctrl+C.
class CopyTextWindow : public wxTextCtrl {
 public:
  CopyTextWindow(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                 long style);
  void OnChar(wxKeyEvent& event);
};

// Moves the focus to the panel's next control that can take it (no label,
// enabled), wrapping; 1 when a focused child was found and another took
// the focus.
int tabToNextControl(wxWindow* panel);
// For Tab: tabToNextControl and 1; any other key 0.
int handleTabKey(wxWindow* panel, const wxKeyEvent& event);
// Moves the scroll bar: by b when a and b differ; else one view forward
// (a <= 0) or back (a > 0). 1 when the position changed.
int scrollBarStep(wxScrollBar* bar, int a, int b);
// One process-wide one-shot timer that sets *flag to 1 when it fires.
void startFlagTimer(int* flag, int milliseconds);
// Sets the flag to 1 and stops the timer.
void stopFlagTimer();
// An empty hook the dialogs call once they are shown.
void promptDialogNoop(wxWindow* window);
