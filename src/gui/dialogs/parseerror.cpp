/*
 * Asks, in a modal dialog, whether a generation run should go on after a file failed to parse, and
 * returns the answer through two int flags the caller owns. The constructor lays out the message,
 * the question and a row of three buttons from measured text and button sizes, zeroes both flags,
 * then blocks in ShowModal. Each button goes through Choose, which writes the flags and ends the
 * modal loop. Tab keys go to a shared handler first, and closing the window ends the loop without
 * writing the flags.
 */
#include "gui/dialogs/parseerror.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/panel.h>
#include <wx/stattext.h>

#include "gui/desktop.h"
#include "gui/prompts.h"
#include "gui/winmgr.h"

namespace {

// There is no resize border, so the size computed below is the one the user sees.
const long kParseErrorStyle = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX;

// A label of exactly its text's size (all its lines) in the panel's font.
wxStaticText* fittedLabel(wxWindow* panel, const wxString& text, const wxPoint& at,
                          const char* name) {
  // wxST_NO_AUTORESIZE keeps the label from resizing itself, so the size set from the measured
  // extent is the one the layout arithmetic reads back.
  auto* label = new wxStaticText(panel, wxID_ANY, text, at, wxDefaultSize, wxST_NO_AUTORESIZE,
                                 name);
  int w = 0, h = 0;
  textExtentOf(panel, text, &w, &h);
  label->SetSize(w, h);
  return label;
}

}  // namespace

ParseErrorDialog::ParseErrorDialog(wxWindow* parent, const char* message, int* stop,
                                   int* yesToAll, const wxFont* font)
    : wxDialog(parent, wxID_ANY, "Error Parsing File", wxPoint(0, 0), wxSize(400, 200),
               kParseErrorStyle, "parseerror"),
      stop_(stop),
      yesToAllFlag_(yesToAll) {
  panel_ = new wxPanel(this, wxID_ANY, wxPoint(0, 0), GetClientSize(), wxTAB_TRAVERSAL, "panel");
  panel_->SetFont(font ? *font
                       : wxFont(10, wxFONTFAMILY_ROMAN, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL));

  message_ = fittedLabel(panel_, wxString::FromUTF8(message ? message : ""), wxPoint(10, 10),
                         "message");
  const int h = message_->GetSize().y;
  question_ = fittedLabel(panel_, "Continue Parsing Files?", wxPoint(10, h + 20), "question");
  const int k = question_->GetSize().y;

  // The button row stands 10 pixels under the question, 10 pixels between
  // the buttons.
  const int row = h + k + 30;
  // Yes sits at x 10; No and Yes To All each start 10 pixels past the right edge of the button
  // before them. Example: message and question 16 high give a message at y 10, a question at y 36
  // and the row at 62.
  yes_ = new wxButton(panel_, wxID_ANY, "Yes", wxPoint(10, row), wxDefaultSize, 0,
                      wxDefaultValidator, "yes");
  no_ = new wxButton(panel_, wxID_ANY, "No", wxPoint(10 + yes_->GetSize().x + 10, row),
                     wxDefaultSize, 0, wxDefaultValidator, "no");
  yesToAll_ = new wxButton(panel_, wxID_ANY, "Yes To All",
                           wxPoint(no_->GetPosition().x + no_->GetSize().x + 10, row),
                           wxDefaultSize, 0, wxDefaultValidator, "yes_to_all");

  // The narrower of the texts and the button row is centred under the
  // wider one.
  const int textWidth = std::max(message_->GetSize().x, question_->GetSize().x) + 20;
  // The 40 is 10 pixels before, between and after the three buttons; the 20 in textWidth is a
  // 10-pixel margin on each side. Example: texts 200 wide give 220; buttons 80 wide give 280, so
  // both texts move right by 30 to x 40.
  const int rowWidth = yes_->GetSize().x + no_->GetSize().x + yesToAll_->GetSize().x + 40;
  if (textWidth < rowWidth) {
    const int shift = (rowWidth - textWidth) / 2;
    message_->Move(10 + shift, 10);
    question_->Move(10 + shift, h + 20);
  } else {
    const int shift = (textWidth - rowWidth) / 2;
    for (wxButton* button : {yes_, no_, yesToAll_})
      button->Move(button->GetPosition().x + shift, row);
  }
  const int buttonHeight = std::max({yes_->GetSize().y, no_->GetSize().y, yesToAll_->GetSize().y});
  // The height is four 10-pixel gaps plus the message, the question and the tallest button.
  SetClientSize(std::max(textWidth, rowWidth), buttonHeight + h + k + 40);
  // The panel was created at the initial 400x200 client size and must follow the new one.
  panel_->SetSize(GetClientSize());

  yes_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Choose(0, 0); });
  no_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Choose(1, 0); });
  yesToAll_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Choose(0, 1); });
  Bind(wxEVT_CHAR_HOOK, &ParseErrorDialog::OnCharHook, this);
  Bind(wxEVT_CLOSE_WINDOW, &ParseErrorDialog::OnClose, this);

  // The flags are cleared here, before ShowModal blocks, because closing by the frame does not
  // write them.
  if (stop_) *stop_ = 0;
  if (yesToAllFlag_) *yesToAllFlag_ = 0;
  centerDialogOver(this, parent);
  // "Yes" ends up holding the focus.
  SetFocus();
  no_->SetFocus();
  yes_->SetFocus();
  // Enter presses Yes.
  SetDefaultItem(yes_);
  // The return code is not used; the answer reaches the caller only through the flags.
  ShowModal();
}

// A null flag pointer is skipped. The IsModal check means a call while the dialog is not shown
// modally only writes the flags.
void ParseErrorDialog::Choose(int stop, int yesToAll) {
  if (stop_) *stop_ = stop;
  if (yesToAllFlag_) *yesToAllFlag_ = yesToAll;
  if (IsModal()) EndModal(wxID_OK);
}

void ParseErrorDialog::OnCharHook(wxKeyEvent& event) {
  // When handleTabKey reports that it handled the key, the event stops here; any other key is
  // skipped on to the default handling.
  if (handleTabKey(panel_, event)) return;
  event.Skip();
}

// The event is neither skipped nor vetoed, so the default close handling does not run and the
// stack-owned dialog is not destroyed here.
void ParseErrorDialog::OnClose(wxCloseEvent&) {
  // Closing by the window frame answers as "Yes": both flags stay 0.
  if (IsModal()) EndModal(wxID_CANCEL);
}
