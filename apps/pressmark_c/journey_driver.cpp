/*
 * Runs a journey's steps one at a time from repeated Notify calls: Begin stores the steps and
 * calls Start(50), each Notify either performs the current step's action or polls its expectation
 * until it holds or the step's timeout runs out, and Finish, called after the event loop ends,
 * settles the last step and runs the final checks. JourneyServices registers itself with
 * guiSetServices for as long as it lives, answering message boxes and file and folder dialogs from
 * queued answers while recording what was asked. The remaining helpers find windows and controls
 * by title, label or name and queue button, checkbox and menu events, so they are handled by the
 * event loop as user input would be.
 */
#include "pressmark_c/journey_driver.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include <wx/checkbox.h>
#include <wx/menu.h>
#include <wx/toplevel.h>
#include <wx/uiaction.h>

#include "gui/mainwindow.h"
#include "pressmark_c/pm_app.h"

namespace {

long long nowMs() {
  using namespace std::chrono;
  // A steady clock keeps step timeouts unaffected by changes to the wall-clock time.
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void say(const std::string& line) {
  std::printf("%s\n", line.c_str());
  // Each line is flushed at once, because Fail ends the process with std::_Exit, which does not
  // flush stdio buffers.
  std::fflush(stdout);
}

}  // namespace

// The services are the GUI's only while this object lives; the destructor registers null again.
JourneyServices::JourneyServices() { guiSetServices(this); }
JourneyServices::~JourneyServices() { guiSetServices(nullptr); }

// Title and text are both recorded for later expectations. The answer is the oldest queued one, or
// wxOK when none is queued; the style and parent are ignored.
int JourneyServices::MessageBox(const std::string& text, const std::string& title, long,
                                wxWindow*) {
  boxTitles.push_back(title);
  boxTexts.push_back(text);
  int answer = wxOK;
  if (!boxAnswers.empty()) {
    answer = boxAnswers.front();
    boxAnswers.pop_front();
  }
  say("  message box \"" + title + "\": " + text);
  return answer;
}

std::optional<std::string> JourneyServices::ChooseFile(wxWindow*, const std::string& title,
                                                       const std::string&, const std::string&,
                                                       const std::string&, long) {
  // An empty queue acts as the user cancelling the dialog.
  if (files.empty()) {
    say("  file dialog \"" + title + "\": cancelled");
    return std::nullopt;
  }
  std::string answer = files.front();
  files.pop_front();
  say("  file dialog \"" + title + "\": " + answer);
  return answer;
}

std::optional<std::string> JourneyServices::ChooseFolder(wxWindow*, const std::string& title,
                                                         const std::string&) {
  // Every folder dialog is cancelled.
  say("  folder dialog \"" + title + "\": cancelled");
  return std::nullopt;
}

void JourneyDriver::Begin(std::vector<JourneyStep> steps) {
  steps_ = std::move(steps);
  current_ = 0;
  started_ = false;
  Start(50);
}

// Each step takes at least two calls: one runs its action, and later ones poll its expectation.
// For example, a step with timeoutMs 30000 started at time T fails on the first call after
// T+30000, and after a pass the next step's action waits for the following call.
void JourneyDriver::Notify() {
  // After a failure or once the last step has passed, calls do nothing.
  if (failed_ || current_ >= steps_.size()) return;
  JourneyStep& step = steps_[current_];
  if (!started_) {
    started_ = true;
    startedAt_ = nowMs();
    say("step " + std::to_string(current_ + 1) + ": " + step.what);
    if (step.act) step.act();
    return;  // the step's events are handled before its outcome is looked at
  }
  // A step without an expectation can never pass; it can only time out.
  if (step.expect && step.expect()) {
    say("  ok");
    ++current_;
    started_ = false;
    return;
  }
  if (nowMs() - startedAt_ > step.timeoutMs) Fail(step.expectation);
}

void JourneyDriver::Fail(const std::string& why) {
  failed_ = true;
  say("  FAILED: " + why);
  // A journey that went wrong may have left a modal dialog open: the
  // program ends here rather than wait for it.
  std::fflush(stdout);
  // std::_Exit skips destructors and atexit handlers and ends the process with status 1.
  std::_Exit(1);
}

int JourneyDriver::Finish(const std::vector<JourneyStep>& checks) {
  // Stopping first keeps Notify from advancing the steps while Finish inspects them.
  Stop();
  // The last step may be the one that ended the event loop (Exit): its
  // expectation is looked at once more now.
  if (!failed_ && current_ < steps_.size()) {
    JourneyStep& step = steps_[current_];
    if (started_ && step.expect && step.expect()) {
      say("  ok");
      ++current_;
    }
  }
  // Steps left unfinished fail the journey with the 1-based number of the step that was reached.
  if (failed_ || current_ < steps_.size()) {
    if (!failed_) say("  FAILED: the program ended at step " + std::to_string(current_ + 1));
    return 1;
  }
  // Checks run in order, and the first one that fails returns 1 without running the rest.
  for (const JourneyStep& check : checks) {
    say("check: " + check.what);
    if (!check.expect()) {
      say("  FAILED: " + check.expectation);
      return 1;
    }
    say("  ok");
  }
  say("journey: ok");
  return 0;
}

MainWindow* journeyMain() { return wxGetApp().Main(); }

// The first shown top-level window whose title matches exactly is returned.
wxTopLevelWindow* windowTitled(const std::string& title) {
  for (wxWindow* window : wxTopLevelWindows) {
    auto* top = dynamic_cast<wxTopLevelWindow*>(window);
    if (top && top->IsShown() && top->GetTitle().utf8_string() == title) return top;
  }
  return nullptr;
}

// Depth-first search: a hidden child is skipped together with everything inside it, and the label
// must match exactly in UTF-8.
wxWindow* controlLabelled(wxWindow* root, const std::string& label) {
  if (!root) return nullptr;
  for (wxWindow* child : root->GetChildren()) {
    if (!child->IsShown()) continue;
    if (child->GetLabel().utf8_string() == label) return child;
    if (wxWindow* found = controlLabelled(child, label)) return found;
  }
  return nullptr;
}

wxWindow* controlNamed(wxWindow* root, const std::string& name) {
  // wxWindow::FindWindow is given the name as a string, so the lookup is by window name below
  // root.
  return root ? root->FindWindow(wxString::FromUTF8(name)) : nullptr;
}

void postClick(wxWindow* button) {
  if (!button) return;
  // The event is queued, not processed, so the handler runs on the event loop after the action
  // returns. QueueEvent takes ownership of the heap-allocated event.
  auto* event = new wxCommandEvent(wxEVT_BUTTON, button->GetId());
  event->SetEventObject(button);
  button->GetEventHandler()->QueueEvent(event);
}

void simulatedClick(wxWindow* window) {
  if (!window) return;
  wxRect rect = window->GetScreenRect();
  wxUIActionSimulator simulator;
  // The pointer goes to the centre of the screen rectangle; for example, x 100 and width 80 give x
  // 140.
  simulator.MouseMove(rect.x + rect.width / 2, rect.y + rect.height / 2);
  simulator.MouseClick();
}

void postCheck(wxCheckBox* box, bool checked) {
  if (!box) return;
  // The value is set first because the queued event alone does not change the box; SetInt carries
  // the same state to the handler.
  box->SetValue(checked);
  auto* event = new wxCommandEvent(wxEVT_CHECKBOX, box->GetId());
  event->SetEventObject(box);
  event->SetInt(checked ? 1 : 0);
  box->GetEventHandler()->QueueEvent(event);
}

bool postMenu(MainWindow* main, const std::string& menu, const std::string& item) {
  if (!main || !main->GetMenuBar()) return false;
  // False is returned when there is no window, no menu bar, or no item with that menu and item
  // label.
  int id = main->GetMenuBar()->FindMenuItem(wxString::FromUTF8(menu), wxString::FromUTF8(item));
  if (id == wxNOT_FOUND) return false;
  auto* event = new wxCommandEvent(wxEVT_MENU, id);
  event->SetEventObject(main);
  main->GetEventHandler()->QueueEvent(event);
  return true;
}
