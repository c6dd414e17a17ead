/*
 * Implements the modal prompts on one base dialog whose close handler refuses to close until a
 * button or key has answered. Each derived constructor lays its widgets out by measured pixel
 * sizes, binds its handlers and then calls Run, which blocks in ShowModal. Once answered, Close
 * reaches OnClose, which calls the class's Finish to write the results through the caller's
 * pointers before the modal loop ends. Alongside the dialogs are a non-modal text frame, a text
 * control that copies on Ctrl+C, focus and scroll-bar helpers and one shared one-shot timer.
 */
#include "gui/prompts.h"

#include <algorithm>
#include <ctime>
#include <memory>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/scrolbar.h>
#include <wx/stattext.h>
#include <wx/timer.h>

#include "gui/desktop.h"
#include "gui/paths.h"
#include "gui/winmgr.h"
#include "util/text/str.h"

namespace {

const long kDialogStyle = wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU;

// The window manager does the centring when one exists; otherwise the toolkit centres the dialog
// on its parent.
void centerDialog(wxWindow* dialog, wxWindow* parent) {
  if (WindowManager* manager = WindowManager::Get()) {
    manager->CenterDialog(dialog, parent);
  } else {
    dialog->CentreOnParent();
  }
}

// With no window manager the window is simply not recorded.
void rememberWindow(const char* name, wxWindow* window) {
  if (WindowManager* manager = WindowManager::Get()) manager->RememberWindow(name, window);
}

// A label sized to its text in the panel's font (the toolkit's own first
// size may wrap a long text).
wxStaticText* makeLabel(wxWindow* panel, const wxString& text, const wxPoint& at) {
  auto* label = new wxStaticText(panel, wxID_ANY, text, at, wxDefaultSize, wxST_NO_AUTORESIZE);
  int w, h;
  textExtentOf(panel, text, &w, &h);
  label->SetSize(w, h);
  return label;
}

// Only the space character counts as blank, so a tab or any other character enables Okay: "  "
// gives false, " a" gives true.
bool hasNonBlank(const wxString& text) {
  for (wxUniChar c : text)
    if (c != ' ') return true;
  return false;
}

}  // namespace

// ---- PromptBase

PromptBase::PromptBase(wxWindow* parent, const char* title, int width, int height,
                       const wxFont* font)
    : wxDialog(parent, wxID_ANY, wxString::FromUTF8(title ? title : ""), wxPoint(0, 0),
               wxSize(width, height), kDialogStyle, "dialog") {
  // Every widget is a child of this panel, and makeLabel measures text in the panel's font, so the
  // font must be set before any label is made.
  panel_ = new wxPanel(this, wxID_ANY);
  panel_->SetFont(font ? *font
                       : wxFont(12, wxFONTFAMILY_ROMAN, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL));
  Bind(wxEVT_CLOSE_WINDOW, &PromptBase::OnClose, this);
}

void PromptBase::Answer() {
  answered_ = 1;
  Close();
}

// Worked example: a 250x30 field under a 20-pixel label gives W = 270 and row = 85; with 80x25
// buttons, Okay goes to x 45 and Cancel to x 145, and the client area becomes 270x125. Cancel is
// created only here, so this is called once per dialog.
void PromptBase::AddButtons(int labelHeight, wxWindow* field, int* cancelled) {
  wxSize f = field->GetSize();
  int W = f.x + 20;
  int row = labelHeight + f.y + 35;
  if (cancelled) {
    *cancelled = 0;
    // The flag is reset so that an answer given by Okay leaves it at 0.
    cancel_ = new wxButton(panel_, wxID_ANY, "Cancel", wxPoint(10, row), wxDefaultSize, 0,
                           wxDefaultValidator, "cancel");
  }
  okay_ = new wxButton(panel_, wxID_ANY, "Okay", wxPoint(10, row), wxDefaultSize, 0,
                       wxDefaultValidator, "okay");
  // Both buttons take Cancel's size so the pair matches.
  wxSize b = cancel_ ? cancel_->GetSize() : okay_->GetSize();
  if (cancel_) {
    okay_->SetSize(W / 2 - b.x - 10, row, b.x, b.y);
    cancel_->SetSize(W / 2 + 10, row, b.x, b.y);
  } else {
    okay_->Move(W / 2 - b.x / 2, row);
  }
  SetClientSize(W, labelHeight + f.y + b.y + 50);
  panel_->SetSize(GetClientSize());
}

// ShowModal returns only after OnClose has called EndModal, so the results are in place when the
// derived constructor returns.
void PromptBase::Run(wxWindow* parent) {
  centerDialog(this, parent);
  promptDialogNoop(this);
  ShowModal();
}

// A veto is possible only when the event allows it; a forced close still runs Finish. Finish comes
// before EndModal so the caller's pointers are written before ShowModal returns.
void PromptBase::OnClose(wxCloseEvent& event) {
  if (!answered_ && event.CanVeto()) {
    event.Veto();
    return;
  }
  Finish();
  if (IsModal()) {
    EndModal(wxID_OK);
  } else {
    Hide();
  }
}

// ---- PromptFortext

PromptFortext::PromptFortext(wxWindow* parent, const char* title, const char* prompt,
                             std::optional<std::string>* answer, const wxFont* font,
                             int* cancelled)
    : PromptBase(parent, title, 400, 200, font), answer_(answer), cancelled_(cancelled) {
  auto* label = makeLabel(panel_, wxString::FromUTF8(prompt ? prompt : ""), wxPoint(10, 10));
  wxSize l = label->GetSize();
  // The field is as wide as the prompt, but never narrower than 250 pixels.
  text_ = new wxTextCtrl(panel_, wxID_ANY, wxString(), wxPoint(10, l.y + 15),
                         wxSize(std::max(250, l.x), -1), wxTE_PROCESS_ENTER, wxDefaultValidator,
                         "text");
  AddButtons(l.y, text_, cancelled_);
  // With Cancel, Okay starts disabled until the text holds a non-blank; without Cancel it stays
  // enabled.
  if (cancel_) okay_->Disable();

  text_->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { Answer(); });
  text_->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
    if (cancel_) okay_->Enable(hasNonBlank(text_->GetValue()));
  });
  okay_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Answer(); });
  if (cancel_) {
    cancel_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
      *cancelled_ = 1;
      Answer();
    });
  }

  // The initial text is shown selected, and the caller's value is then cleared, so it holds only
  // what Finish writes.
  if (answer_ && *answer_) {
    text_->SetValue(wxString::FromUTF8(**answer_));
    text_->SelectAll();
  }
  if (answer_) answer_->reset();
  text_->SetFocus();
  Run(parent);
}

void PromptFortext::Finish() {
  // This runs on every close, Cancel included, so the field's text is stored either way.
  if (answer_) *answer_ = std::string(text_->GetValue().utf8_str());
  rememberWindow("PromptFortext", this);
}

// ---- ChoiceDialog

ChoiceDialog::ChoiceDialog(wxWindow* parent, int listWidth, const char* title, const char* prompt,
                           const std::vector<std::string>& choices, int* selected,
                           const wxFont* font, int* cancelled)
    : PromptBase(parent, title, listWidth + 25, 200, font),
      selected_(selected),
      cancelled_(cancelled),
      lastKeyTime_(static_cast<long>(std::time(nullptr))) {
  auto* label = makeLabel(panel_, wxString::FromUTF8(prompt ? prompt : ""), wxPoint(10, 10));
  wxSize l = label->GetSize();
  wxArrayString rows;
  for (const std::string& c : choices) rows.Add(wxString::FromUTF8(c));
  // The list is ten label heights tall.
  list_ = new wxListBox(panel_, wxID_ANY, wxPoint(10, l.y + 15), wxSize(listWidth, 10 * l.y), rows,
                        wxLB_SINGLE | wxLB_HSCROLL, wxDefaultValidator, "listBox");
  AddButtons(l.y, list_, cancelled_);
  okay_->Disable();
  // Okay is disabled and the result starts at -1 until a row is selected.
  if (selected_) *selected_ = -1;

  if (parent) {
    int px, py, pw, ph, w, h;
    parent->GetPosition(&px, &py);
    parent->GetSize(&pw, &ph);
    GetSize(&w, &h);
    // Example: a parent at (100,100) sized 800x600 and a dialog sized 300x250 give (350,275).
    Move((pw - w) / 2 + px, (ph - h) / 2 + py);
  } else {
    centerWindowOnScreen(this);
  }

  list_->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { UpdateOkay(); });
  list_->Bind(wxEVT_LISTBOX_DCLICK, [this](wxCommandEvent&) {
    UpdateOkay();
    Answer();
  });
  okay_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Answer(); });
  if (cancel_) {
    cancel_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
      *cancelled_ = 1;
      Answer();
    });
  }
  // A char hook on the dialog sees keys before the list box handles them.
  Bind(wxEVT_CHAR_HOOK, &ChoiceDialog::OnCharHook, this);

  list_->SetFocus();
  // No row starts selected; SetFirstItem is skipped on an empty list.
  list_->SetSelection(wxNOT_FOUND);
  if (!choices.empty()) list_->SetFirstItem(0);
  Run(parent);
}

void ChoiceDialog::UpdateOkay() { okay_->Enable(list_->GetSelection() != wxNOT_FOUND); }

// Enter answers with whatever is selected, possibly nothing. Space (32) is below both ranges and
// is ignored; keys from WXK_START on go on to the list's own handling.
void ChoiceDialog::OnCharHook(wxKeyEvent& event) {
  int key = event.GetKeyCode();
  if (key == WXK_RETURN || key == WXK_NUMPAD_ENTER) {
    Answer();
  } else if (key == WXK_ESCAPE) {
    if (cancelled_) *cancelled_ = 1;
    Answer();
  } else if (key == WXK_TAB) {
    tabToNextControl(panel_);
  } else if (key == WXK_BACK || (key >= 33 && key < 127)) {
    TypeAhead(key);
  } else if (key >= WXK_START) {
    // Arrows, pages and the like move through the list.
    event.Skip();
  }
  // Other control keys are ignored.
}

// A key two or more whole seconds after the previous one starts a new search text. A text
// containing * or ? is matched as a pattern with * appended, from the current row onward and
// wrapping; otherwise a binary search finds the first row whose prefix of the typed length is not
// below the text, ignoring case.
void ChoiceDialog::TypeAhead(int key) {
  long now = static_cast<long>(std::time(nullptr));
  bool fresh = now - lastKeyTime_ >= 2;  // 1.1 seconds on a clock of whole seconds
  lastKeyTime_ = now;
  if (key == WXK_BACK) {
    if (fresh) typed_.clear();
    if (!typed_.empty()) typed_.pop_back();
  } else {
    // Key codes of letters come upper case; the search ignores case anyway.
    char c = static_cast<char>(key);
    if (fresh) typed_.clear();
    typed_ += c;
  }
  if (typed_.empty()) return;

  int count = static_cast<int>(list_->GetCount());
  int found = -1;
  if (typed_.find_first_of("*?") != std::string::npos) {
    setSearchPattern((typed_ + "*").c_str(), 1);
    // A selection of -1 (none) starts the scan at row 0.
    int start = std::max(0, list_->GetSelection());
    for (int i = 0; i < count && found < 0; ++i) {
      int at = (start + i) % count;
      if (matchesSearchPattern(list_->GetString(at).utf8_str())) found = at;
    }
  } else {
    // The rows are sorted: the first row not before the typed text.
    int lo = 0, hi = count;
    while (lo < hi) {
      int mid = (lo + hi) / 2;
      // Example: rows "Alpha", "Beta", "Gamma" and typed "b": mid 1 compares equal, so hi = 1; mid
      // 0 is lower, so lo = 1, and "Beta" is found.
      if (strNICmp(list_->GetString(mid).utf8_str(), typed_.c_str(), static_cast<int>(typed_.size())) < 0) {
        lo = mid + 1;
      } else {
        hi = mid;
      }
    }
    // Text past every row selects the last row; an empty list gives -1 and selects nothing.
    found = lo < count ? lo : count - 1;
  }
  if (found >= 0) {
    list_->SetSelection(found);
    list_->EnsureVisible(found);
  }
  UpdateOkay();
}

void ChoiceDialog::Finish() {
  if (selected_) *selected_ = list_->GetSelection() == wxNOT_FOUND ? -1 : list_->GetSelection();
}

// ---- PromptDialog

PromptDialog::PromptDialog(wxWindow* parent, const char* title, const char* message,
                           const std::vector<std::string>& buttons, int* answer,
                           const wxFont* font, int* doNotAsk)
    : PromptBase(parent, title, buttons.size() <= 2 ? 400 : 500, 200, font),
      count_(static_cast<int>(std::clamp<size_t>(buttons.size(), 2, 5))),
      answer_(answer) {
  wxString text = wxString::FromUTF8(message ? message : "");
  wxWindow* shown;
  int MW, MH;
  // Only the three-button form puts a message that contains a line break in a fixed 480x100
  // read-only text window.
  if (count_ == 3 && text.Find('\n') != wxNOT_FOUND) {
    auto* window = new wxTextCtrl(panel_, wxID_ANY, text, wxPoint(10, 10), wxSize(480, 100),
                                  wxTE_MULTILINE | wxTE_READONLY, wxDefaultValidator, "textWindow");
    if (font) window->SetFont(*font);
    shown = window;
    MW = 480;
    MH = 100;
  } else {
    auto* label = makeLabel(panel_, text, wxPoint(10, 10));
    wxSize t = label->GetSize();
    MW = t.x + 5;
    MH = count_ == 2 ? t.y + 10 : t.y;
    label->SetSize(MW, MH);
    shown = label;
  }

  int y = MH + 20;
  wxCheckBox* check = nullptr;
  if (count_ == 3 && doNotAsk) {
    check = new wxCheckBox(panel_, wxID_ANY, "Do not ask this again in the future",
                           wxPoint(15, MH + 20), wxDefaultSize, 0, wxDefaultValidator, "check");
    *doNotAsk = 0;
    // The check box writes its state straight into the caller's flag on every click.
    check->Bind(wxEVT_CHECKBOX, [check, doNotAsk](wxCommandEvent&) {
      *doNotAsk = check->GetValue() ? 1 : 0;
    });
    y += check->GetSize().y + 25;
  }

  // This preset is the result if the dialog closes without a button click.
  if (answer_) *answer_ = count_ == 2 ? 0 : count_ == 3 ? 3 : 1;
  std::vector<wxButton*> row;
  int x = 10, rowWidth = 20, buttonHeight = 0;
  for (int i = 0; i < count_; ++i) {
    std::string label = i < static_cast<int>(buttons.size()) ? buttons[i] : std::string();
    auto* b = new wxButton(panel_, wxID_ANY, wxString::FromUTF8(label), wxPoint(x, y));
    // With two buttons the left one gives 1 and the right 0; otherwise buttons count 1, 2, 3 from
    // the left.
    int value = count_ == 2 ? (i == 0 ? 1 : 0) : i + 1;
    b->Bind(wxEVT_BUTTON, [this, value](wxCommandEvent&) {
      if (answer_) *answer_ = value;
      Answer();
    });
    wxSize s = b->GetSize();
    x += s.x + 10;
    // Example: two 80-pixel buttons give rowWidth 20 + 80 + 90 = 190; a 300-pixel message then
    // makes the width 320 and shifts the row right by 65.
    rowWidth += s.x + (i > 0 ? 10 : 0);
    buttonHeight = std::max(buttonHeight, s.y);
    row.push_back(b);
  }

  int width;
  if (MW + 20 > rowWidth) {
    width = MW + 20;
    int shift = (width - rowWidth) / 2;
    for (wxButton* b : row) b->Move(b->GetPosition().x + shift, y);
  } else {
    width = rowWidth;
    // When the buttons are wider, the message moves to the middle instead.
    shown->Move((rowWidth - MW - 20) / 2 + 10, 10);
  }
  if (check) width = std::max(width, check->GetSize().x + 25);
  SetClientSize(width, y + buttonHeight + 10);
  panel_->SetSize(GetClientSize());
  // The three-button form puts the focus on its leftmost button.
  if (count_ == 3) row[0]->SetFocus();
  Run(parent);
}

void PromptDialog::Finish() {
  // The three-button form is not recorded with the window manager.
  if (count_ != 3) rememberWindow("PromptDialog", this);
}

// ---- ShowTextInWindow

ShowTextInWindow::ShowTextInWindow(wxWindow* placeBy, const wxFont& font,
                                   const std::vector<std::string>& lines, const char* title)
    : wxFrame(nullptr, wxID_ANY, wxString::FromUTF8(title ? title : ""), wxPoint(300, 300),
              wxSize(800, 600), wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxMINIMIZE_BOX,
              "frame") {
  // This is the frame's only child.
  text_ = new wxTextCtrl(this, wxID_ANY, wxString(), wxPoint(0, 0), wxSize(500, 200),
                         wxTE_MULTILINE | wxTE_READONLY, wxDefaultValidator, "textWindow");
  text_->SetFont(font);
  for (const std::string& line : lines) text_->AppendText(wxString::FromUTF8(line) + "\n");

  auto* file = new wxMenu;
  file->Append(999, "&Close");
  auto* edit = new wxMenu;
  edit->Append(998, "&Copy");
  auto* bar = new wxMenuBar;
  bar->Append(file, "&File");
  bar->Append(edit, "&Edit");
  SetMenuBar(bar);
  // The menu ids 998 and 999 route Copy and Close to these handlers.
  Bind(wxEVT_MENU, [this](wxCommandEvent&) {
    copyTextToClipboard(text_->GetStringSelection().utf8_str());
  }, 998);
  Bind(wxEVT_MENU, [this](wxCommandEvent&) { Close(); }, 999);
  Bind(wxEVT_CLOSE_WINDOW, &ShowTextInWindow::OnClose, this);

  centerDialog(this, placeBy);
  Show();
}

// The event is neither skipped nor followed by Destroy, so the frame is only hidden and can be
// shown again.
void ShowTextInWindow::OnClose(wxCloseEvent&) {
  if (flag_) *flag_ = 0;
  Hide();
  if (WindowManager* manager = WindowManager::Get()) manager->RememberFrame("ShowTextInWindow", this);
}

// ---- CopyTextWindow

CopyTextWindow::CopyTextWindow(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                               const wxSize& size, long style)
    : wxTextCtrl(parent, id, wxString(), pos, size, style | wxTE_MULTILINE) {
  Bind(wxEVT_CHAR, &CopyTextWindow::OnChar, this);
  Bind(wxEVT_LEFT_DOWN, [](wxMouseEvent& event) { event.Skip(); });
}

void CopyTextWindow::OnChar(wxKeyEvent& event) {
  int key = event.GetKeyCode();
  if (event.ControlDown()) {
    // Ctrl with a letter may arrive as a control code from 1 to 26; mapping it back lets Ctrl+C be
    // recognised in either form.
    if (key >= 1 && key <= 26) key = 'a' + key - 1;
    if (key == 'c' || key == 'C') copyTextToClipboard(GetStringSelection().utf8_str());
  }
  // Skipping lets the control still handle the key as usual.
  event.Skip();
}

// ---- helpers

int tabToNextControl(wxWindow* panel) {
  if (!panel) return 0;
  const wxWindowList& children = panel->GetChildren();
  if (children.empty()) return 0;
  std::vector<wxWindow*> all(children.begin(), children.end());
  auto canTake = [](wxWindow* w) { return !dynamic_cast<wxStaticText*>(w) && w->IsEnabled(); };
  wxWindow* focus = wxWindow::FindFocus();
  int at = -1;
  if (focus) {
    for (size_t i = 0; i < all.size(); ++i)
      if (all[i] == focus || all[i] == focus->GetParent()) {
        at = static_cast<int>(i);
        break;
      }
  }
  int n = static_cast<int>(all.size());
  // When no child holds the focus, the first child that can take it gets it and the result is 0.
  if (at < 0) {
    for (wxWindow* w : all)
      if (canTake(w)) {
        w->SetFocus();
        break;
      }
    return 0;
  }
  // The scan wraps around and reaches the current control last.
  for (int i = 1; i <= n; ++i) {
    wxWindow* w = all[(at + i) % n];
    if (canTake(w)) {
      w->SetFocus();
      return 1;
    }
  }
  return 0;
}

int handleTabKey(wxWindow* panel, const wxKeyEvent& event) {
  if (event.GetKeyCode() != WXK_TAB) return 0;
  tabToNextControl(panel);
  return 1;
}

int scrollBarStep(wxScrollBar* bar, int a, int b) {
  int before = bar->GetThumbPosition();
  // Example: thumb size 10, range 100 and position 85 with a = b = 0 give 95, which is clamped to
  // 90.
  int position = a != b ? before + b : a <= 0 ? before + bar->GetThumbSize()
                                              : before - bar->GetThumbSize();
  int last = std::max(0, bar->GetRange() - bar->GetThumbSize());
  position = std::clamp(position, 0, last);
  bar->SetThumbPosition(position);
  return bar->GetThumbPosition() != before ? 1 : 0;
}

namespace {

// The shared timer raises whichever flag was passed last.
class FlagTimer : public wxTimer {
 public:
  int* flag = nullptr;
  void Notify() override {
    if (flag) *flag = 1;
  }
};

// Made on first use and kept to the end of the process.
FlagTimer* flagTimer = nullptr;

}  // namespace

void startFlagTimer(int* flag, int milliseconds) {
  if (!flagTimer) flagTimer = new FlagTimer;
  // Starting again retargets and restarts the timer; the earlier flag is then not raised.
  flagTimer->flag = flag;
  flagTimer->StartOnce(milliseconds);
}

void stopFlagTimer() {
  if (!flagTimer) return;
  // Stopping raises the current flag just as firing would.
  if (flagTimer->flag) *flagTimer->flag = 1;
  flagTimer->Stop();
}

void promptDialogNoop(wxWindow*) {}
