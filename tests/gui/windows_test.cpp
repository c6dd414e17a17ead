// The status window, the prompt dialogs and the database callbacks, as
// real windows.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/panel.h>
#include <wx/listbox.h>
#include <wx/scrolbar.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>

#include "gui/dbcallbacks.h"
#include "gui/desktop.h"
#include "gui/inifile.h"
#include "gui/mainwindow.h"
#include "gui/prompts.h"
#include "gui/statuswin.h"
#include "gui/support/gui_test.h"

namespace {

// Windows that are being deleted are skipped, since a closed frame stays in wxTopLevelWindows
// until it is actually deleted.
int countStatusWindows() {
  int n = 0;
  for (wxWindow* w : wxTopLevelWindows)
    if (dynamic_cast<StatusWindow*>(w) && !w->IsBeingDeleted()) ++n;
  return n;
}

}  // namespace

TEST(StatusWindow, TitlesFollowTheGaugeAndComeBackOnClose) {
  wxFrame parent(nullptr, wxID_ANY, "Main - [work]");
  parent.Show();
  // The parent's title "Main - [work]" loses its bracketed part and gains the percentage while the
  // status window lives.
  auto* status = new StatusWindow(&parent, "Working", nullptr, 1, 0);
  wxWeakRef<StatusWindow> ref(status);
  status->Show();
  EXPECT_EQ(status->GetMessage(), "Working");
  status->Gauge()->SetPercent(42);
  EXPECT_EQ(parent.GetTitle(), "42% Completed - Main");
  EXPECT_EQ(status->GetTitle(), "Status: 42%");
  // A value of 0.999 shows as 99%, so the percentage is cut, not rounded.
  status->Gauge()->SetValue(0.999f);
  EXPECT_EQ(parent.GetTitle(), "99% Completed - Main");
  status->Gauge()->SetValue(0.5f);  // lower: the bar is drawn again, shorter
  EXPECT_EQ(status->GetTitle(), "Status: 50%");

  // The window system cannot close it; Close does.
  EXPECT_FALSE(status->wxFrame::Close());
  EXPECT_TRUE(ref);
  EXPECT_TRUE(status->IsShown());
  status->Close();
  EXPECT_EQ(parent.GetTitle(), "Main");
  EXPECT_FALSE(ref) << "the closed window was not deleted";
}

TEST(StatusWindow, CancelAndTheInactiveGauge) {
  // A null message makes GetMessage return nullopt.
  auto* status = new StatusWindow(nullptr, nullptr, nullptr, 1, 1);
  status->Show();
  EXPECT_EQ(status->GetMessage(), std::nullopt);
  // An inactive gauge ignores SetValue, stays at 0 and leaves the title as plain "Status".
  status->Gauge()->SetInactive(1);
  status->Gauge()->SetValue(0.7f);
  EXPECT_EQ(status->GetTitle(), "Status");
  EXPECT_EQ(status->Gauge()->Value(), 0.0f);
  ASSERT_NE(status->CancelButton(), nullptr);
  EXPECT_EQ(status->Gauge()->cancelled, 0);
  clickButton(status->CancelButton());
  EXPECT_EQ(status->Gauge()->cancelled, 1);
  // Adding the pause button twice still leaves a single one, which one removal takes away.
  status->AddPauseButton();
  status->AddPauseButton();
  EXPECT_NE(status->PauseButton(), nullptr);
  status->RemovePauseButton();
  EXPECT_EQ(status->PauseButton(), nullptr);
  status->Close();
}

TEST(StatusWindow, ModalDisablesTheOtherWindowsUntilClosed) {
  wxFrame other(nullptr, wxID_ANY, "other");
  other.Show();
  // While this window is shown, the other frame is disabled; Close enables it again. This window
  // has no cancel button.
  auto* status = new StatusWindow(nullptr, "m", nullptr, 0, 1);
  status->Show();
  EXPECT_FALSE(other.IsEnabled());
  EXPECT_EQ(status->CancelButton(), nullptr);
  status->Close();
  EXPECT_TRUE(other.IsEnabled());
}

TEST(PromptFortext, BlanksDisableOkayAndTheAnswerIsTheText) {
  std::optional<std::string> answer = std::string("old name");
  int cancelled = -1;
  bool okayWhileBlank = true, okayWithText = false;
  std::string selected;
  // whenModal's callback drives the dialog opened by the next call.
  whenModal([&](wxDialog* dialog) {
    auto* text = findControl<wxTextCtrl>(dialog, "text");
    auto* okay = findControl<wxButton>(dialog, "okay");
    // The old answer is preselected in the text box.
    selected = std::string(text->GetStringSelection().utf8_str());
    // Text of spaces only disables Okay, while text padded with spaces enables it. The answer
    // keeps those spaces.
    text->SetValue("   ");
    okayWhileBlank = okay->IsEnabled();
    text->SetValue(" code set ");
    okayWithText = okay->IsEnabled();
    // The dialog refuses to close before a button answers it.
    EXPECT_FALSE(dialog->Close());  // not answered yet
    clickButton(okay);
  });
  PromptFortext(nullptr, "Rename", "Name the code set", &answer, nullptr, &cancelled);
  EXPECT_EQ(selected, "old name");
  EXPECT_FALSE(okayWhileBlank);
  EXPECT_TRUE(okayWithText);
  EXPECT_EQ(cancelled, 0);
  EXPECT_EQ(answer, " code set ");
}

TEST(PromptFortext, CancelStillFillsTheAnswer) {
  std::optional<std::string> answer;
  int cancelled = 0;
  whenModal([&](wxDialog* dialog) {
    findControl<wxTextCtrl>(dialog, "text")->SetValue("typed");
    clickButton(findControl<wxButton>(dialog, "cancel"));
  });
  // Cancelling still writes the typed text to the answer and sets cancelled to 1.
  PromptFortext(nullptr, "T", "P", &answer, nullptr, &cancelled);
  EXPECT_EQ(cancelled, 1);
  EXPECT_EQ(answer, "typed");
}

TEST(ChoiceDialog, EnterWithoutSelectionGivesMinusOne) {
  int selected = 7, cancelled = -1;
  bool okayEnabled = true;
  whenModal([&](wxDialog* dialog) {
    okayEnabled = findControl<wxButton>(dialog, "okay")->IsEnabled();
    // With no row selected, Okay is disabled and Enter answers -1 without cancelling.
    typeKey(dialog, WXK_RETURN);
  });
  ChoiceDialog(nullptr, 200, "Compiler", "Pick one", {"gcc", "msvc"}, &selected, nullptr,
               &cancelled);
  EXPECT_FALSE(okayEnabled);
  EXPECT_EQ(selected, -1);
  EXPECT_EQ(cancelled, 0);
}

TEST(ChoiceDialog, TypedTextFindsTheRowAndEscapeCancels) {
  int selected = -1, cancelled = 0;
  whenModal([&](wxDialog* dialog) {
    // The typed "MS" selects "msvc" at index 2 regardless of case. Escape then sets cancelled, but
    // the selection remains in the answer.
    typeKey(dialog, 'M');
    typeKey(dialog, 'S');
    typeKey(dialog, WXK_ESCAPE);
  });
  ChoiceDialog(nullptr, 200, "Compiler", "Pick one", {"[ None ]", "gcc", "msvc", "watcom"},
               &selected, nullptr, &cancelled);
  EXPECT_EQ(selected, 2);
  EXPECT_EQ(cancelled, 1);

  // Without a cancelled flag Escape answers with the selection.
  whenModal([&](wxDialog* dialog) {
    auto* list = findControl<wxListBox>(dialog, "listBox");
    list->SetSelection(1);
    typeKey(dialog, WXK_ESCAPE);
  });
  // With no cancelled flag, Escape answers with the list's current selection.
  ChoiceDialog(nullptr, 200, "C", "P", {"a", "b"}, &selected, nullptr, nullptr);
  EXPECT_EQ(selected, 1);
}

// With three or more buttons, the answer is the pressed index plus one. With two buttons, the
// first answers 1 and the second answers 0.
TEST(PromptDialog, ButtonsAnswerLeftToRight) {
  struct Case {
    std::vector<std::string> buttons;
    int press;  // index of the button pressed
    int answer;
  } cases[] = {
      {{"Retry", "Exit"}, 0, 1},
      {{"Retry", "Exit"}, 1, 0},
      {{"a", "b", "c"}, 1, 2},
      {{"a", "b", "c", "d", "e"}, 4, 5},
  };
  for (const Case& c : cases) {
    int answer = -1;
    whenModal([&](wxDialog* dialog) {
      std::vector<wxButton*> buttons;
      // The buttons are looked up among the children of the dialog's first child, in left-to-right
      // order.
      for (wxWindow* w : dialog->GetChildren()[0]->GetChildren())
        if (auto* b = dynamic_cast<wxButton*>(w)) buttons.push_back(b);
      ASSERT_EQ(buttons.size(), c.buttons.size());
      clickButton(buttons[c.press]);
    });
    PromptDialog(nullptr, "Q", "Question?", c.buttons, &answer, nullptr);
    EXPECT_EQ(answer, c.answer);
  }
}

TEST(PromptDialog, ThreeButtonsWithTwoLinesAndTheCheckBox) {
  int answer = -1, doNotAsk = -1;
  bool textWindow = false;
  whenModal([&](wxDialog* dialog) {
    // The two-line message is shown in a "textWindow" control.
    textWindow = findNamed(dialog, "textWindow") != nullptr;
    auto* check = findControl<wxCheckBox>(dialog, "check");
    ASSERT_NE(check, nullptr);
    check->SetValue(true);
    // The check event is delivered by hand so the dialog's handler records the box's new state
    // into doNotAsk.
    wxCommandEvent event(wxEVT_CHECKBOX, check->GetId());
    event.SetEventObject(check);
    event.SetInt(1);
    check->ProcessWindowEvent(event);
    dialog->Close();  // refused: no button yet
    for (wxWindow* w : dialog->GetChildren()[0]->GetChildren())
      if (auto* b = dynamic_cast<wxButton*>(w); b && b->GetLabel() == "remove") clickButton(b);
  });
  PromptDialog(nullptr, "MSVC", "Keep the settings?\nThey came from the project.",
               {"leave settings", "remove", "cancel"}, &answer, nullptr, &doNotAsk);
  EXPECT_TRUE(textWindow);
  EXPECT_EQ(answer, 2);
  EXPECT_EQ(doNotAsk, 1);
}

TEST(Helpers, TabMovesTheFocusAndScrollBarsStep) {
  wxFrame frame(nullptr, wxID_ANY, "t");
  auto* panel = new wxPanel(&frame);
  auto* first = new wxTextCtrl(panel, wxID_ANY);
  auto* off = new wxButton(panel, wxID_ANY, "off");
  off->Disable();
  auto* last = new wxButton(panel, wxID_ANY, "last");
  frame.Show();
  first->SetFocus();
  guiYield();
  wxKeyEvent tab(wxEVT_CHAR);
  tab.m_keyCode = WXK_TAB;
  // Tab skips the disabled button and lands on "last", returning 1. Any other key returns 0.
  EXPECT_EQ(handleTabKey(panel, tab), 1);
  guiYield();
  EXPECT_EQ(wxWindow::FindFocus(), last);
  wxKeyEvent other(wxEVT_CHAR);
  other.m_keyCode = 'a';
  EXPECT_EQ(handleTabKey(panel, other), 0);

  auto* bar = new wxScrollBar(panel, wxID_ANY);
  bar->SetScrollbar(0, 10, 100, 10);
  // From 0, (1, 3) moves the thumb to 3. (0, 0) then adds the page size of 10 to reach 13, and (5,
  // 5) takes 10 away to reach 3. At position 0, (5, 5) moves nothing and returns 0.
  EXPECT_EQ(scrollBarStep(bar, 1, 3), 1);
  EXPECT_EQ(bar->GetThumbPosition(), 3);
  EXPECT_EQ(scrollBarStep(bar, 0, 0), 1);  // a page forward
  EXPECT_EQ(bar->GetThumbPosition(), 13);
  EXPECT_EQ(scrollBarStep(bar, 5, 5), 1);  // a page back
  EXPECT_EQ(bar->GetThumbPosition(), 3);
  bar->SetThumbPosition(0);
  EXPECT_EQ(scrollBarStep(bar, 5, 5), 0);  // nothing before the start
}

TEST(DatabaseProgress, WindowOpensBelowOneAndClosesBelowZero) {
  installDatabaseCallbacks(wxFont(10, wxFONTFAMILY_ROMAN, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL),
                           dbTimeCallback, dbErrorCallback);
  int before = countStatusWindows();
  // A value of 1.0 with no window open does nothing.
  EXPECT_EQ(databaseProgressCallback(nullptr, 1.0f), 0);
  EXPECT_EQ(databaseProgressWindow(), nullptr);
  EXPECT_EQ(countStatusWindows(), before);

  // A value of 0 opens the window. The "e" kind shows a space-padded "Resolving entities..."
  // message.
  EXPECT_EQ(databaseProgressCallback("e", 0.0f), 0);
  StatusWindow* window = databaseProgressWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(countStatusWindows(), before + 1);
  EXPECT_EQ(window->GetMessage(), "Resolving entities...        ");
  EXPECT_EQ(window->Gauge()->Value(), 0.0f);
  EXPECT_EQ(databaseProgressCallback("e", 0.25f), 0);
  EXPECT_EQ(window->Gauge()->Value(), 0.25f);
  clickButton(window->CancelButton());
  // Once cancelled, each callback returns 1. A negative value closes the window.
  EXPECT_EQ(databaseProgressCallback("e", 0.5f), 1);
  EXPECT_EQ(databaseProgressCallback(nullptr, -1.0f), 1);
  EXPECT_EQ(databaseProgressWindow(), nullptr);
  EXPECT_EQ(countStatusWindows(), before);

  // closeDbProgressWindow also closes an open progress window.
  databaseProgressCallback("e", 0.1f);
  closeDbProgressWindow();
  EXPECT_EQ(databaseProgressWindow(), nullptr);
}

TEST(DatabaseTime, AnswersTheGenerationsCancel) {
  // With no generation window, or one that has not been cancelled, the callback answers 0. It
  // answers 1 once that window's gauge is cancelled.
  EXPECT_EQ(dbTimeCallback(0), 0);
  auto* status = new StatusWindow(nullptr, nullptr, nullptr, 1, 0);
  generationStatusWindow = status;
  EXPECT_EQ(dbTimeCallback(0), 0);
  status->Gauge()->cancelled = 1;
  EXPECT_EQ(dbTimeCallback(0), 1);
  // The global is reset before closing, so it does not point at a deleted window.
  generationStatusWindow = nullptr;
  status->Close();
}

TEST(DatabaseError, MessagesByKind) {
  // Kind 1 names its error and, with the retry flag set, asks to retry. An unknown kind 7 leaves
  // the name empty, and without the flag the message says the application must exit.
  EXPECT_EQ(dbErrorMessage(1, 1),
            "An internal database error occured: Database Unable Write, retry accessing the "
            "kenwise database?");
  EXPECT_EQ(dbErrorMessage(7, 1),
            "An internal database error occured: , retry accessing the kenwise database?");
  EXPECT_EQ(dbErrorMessage(3, 0),
            "An internal database error occured: Database Corrupt\nApplication must exit.");
}

TEST(DatabaseError, RetryReturnsAndExitEndsWithAFailure) {
  int answered = 0;
  whenModal([&](wxDialog* dialog) {
    answered = 1;
    for (wxWindow* w : dialog->GetChildren()[0]->GetChildren())
      if (auto* b = dynamic_cast<wxButton*>(w); b && b->GetLabel() == "Retry") clickButton(b);
  });
  dbErrorCallback(0, 1);
  EXPECT_EQ(answered, 1);

  // Each EXPECT_EXIT block runs in a child process that must end with exit code 1: either after
  // Exit is pressed, or when no retry is offered.
  EXPECT_EXIT(
      {
        whenModal([](wxDialog* dialog) {
          for (wxWindow* w : dialog->GetChildren()[0]->GetChildren())
            if (auto* b = dynamic_cast<wxButton*>(w); b && b->GetLabel() == "Exit") clickButton(b);
        });
        dbErrorCallback(1, 1);
      },
      testing::ExitedWithCode(1), "");
  EXPECT_EXIT(
      {
        RecordingServices services;
        dbErrorCallback(3, 0);
      },
      testing::ExitedWithCode(1), "");
}

TEST(ShowTextInWindow, ShowsTheLinesAndHidesWhenClosed) {
  int flag = 1;
  // The window is shown on construction, with each line followed by a newline.
  auto* frame = new ShowTextInWindow(nullptr, *wxNORMAL_FONT, {"first", "second"}, "Report Log");
  frame->SetFlag(&flag);
  EXPECT_TRUE(frame->IsShown());
  EXPECT_EQ(findControl<wxTextCtrl>(frame, "textWindow")->GetValue(), "first\nsecond\n");
  // Close only hides the window and clears the flag. Destroy and deleteClosedWindows then remove
  // it.
  frame->Close();
  EXPECT_FALSE(frame->IsShown());
  EXPECT_EQ(flag, 0);
  frame->Destroy();
  deleteClosedWindows();
}

TEST(CopyTextWindow, ControlCInEitherCaseCopiesTheSelection) {
  wxFrame frame(nullptr, wxID_ANY, "t");
  auto* text = new CopyTextWindow(&frame, wxID_ANY, wxPoint(0, 0), wxSize(200, 100), 0);
  text->SetValue("hello world");
  for (int code : {3, int('C')}) {  // Ctrl+c arrives as 3, Ctrl+Shift+C as 'C'
    // The clipboard is reset to "other" on each pass, so a "hello" left from the first pass cannot
    // satisfy the second.
    copyTextToClipboard("other");
    text->SetSelection(0, 5);
    wxKeyEvent key(wxEVT_CHAR);
    key.m_keyCode = code;
    key.SetControlDown(true);
    text->OnChar(key);
    ASSERT_TRUE(wxTheClipboard->Open());
    wxTextDataObject data;
    wxTheClipboard->GetData(data);
    wxTheClipboard->Close();
    EXPECT_EQ(data.GetText(), "hello") << code;
  }
}

TEST(FlagTimer, SetsTheFlagOnceItFires) {
  int flag = 0;
  startFlagTimer(&flag, 20);
  // The 20 ms timer is waited on for at most 200 x 5 ms, with events pumped so it can fire.
  for (int i = 0; i < 200 && !flag; ++i) {
    wxMilliSleep(5);
    guiYield();
  }
  EXPECT_EQ(flag, 1);
  int other = 0;
  startFlagTimer(&other, 100000);
  // Stopping a pending timer sets its flag at once.
  stopFlagTimer();
  EXPECT_EQ(other, 1);
}
