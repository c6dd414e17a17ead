// The question a generation run can ask after a file could not be parsed:
// go on parsing files? "Yes", "No" (stop) or "Yes To All" (stop asking).
#pragma once

#include <wx/dialog.h>

class wxButton;
class wxFont;
class wxPanel;
class wxStaticText;

class ParseErrorDialog : public wxDialog {
 public:
  // Builds the dialog titled "Error Parsing File" with the message and the
  // question "Continue Parsing Files?" under it, shows it modally over the
  // parent and returns after it closed. Both flags are set to 0 first;
  // "No" sets stop to 1, "Yes To All" sets yesToAll to 1, "Yes" and the
  // window's close box leave both at 0. font none: 10-point roman. Made on
  // the caller's stack: it is gone when the caller's scope ends.
  ParseErrorDialog(wxWindow* parent, const char* message, int* stop, int* yesToAll,
                   const wxFont* font);

  wxPanel* Panel() const { return panel_; }
  wxStaticText* MessageLabel() const { return message_; }
  wxStaticText* QuestionLabel() const { return question_; }
  wxButton* YesButton() const { return yes_; }
  wxButton* NoButton() const { return no_; }
  wxButton* YesToAllButton() const { return yesToAll_; }

 private:
  void Choose(int stop, int yesToAll);
  void OnCharHook(wxKeyEvent& event);
  void OnClose(wxCloseEvent& event);

  int* stop_;
  int* yesToAllFlag_;
  wxPanel* panel_;
  wxStaticText* message_;
  wxStaticText* question_;
  wxButton* yes_;
  wxButton* no_;
  wxButton* yesToAll_;
};
