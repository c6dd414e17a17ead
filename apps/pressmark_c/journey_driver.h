// The driver of the journey program: it works the real application's
// windows as a user would, one step after another. A step acts (posts an
// event to a control found by its label, name or title, clicks through the
// window system, answers a dialog) and then waits until the windows show
// what the step expects. Each step is printed with its outcome; the first
// step that does not see its expectation in time ends the journey.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <wx/timer.h>

#include "gui/services.h"

class MainWindow;
class wxCheckBox;
class wxTopLevelWindow;
class wxWindow;

// Message boxes and file choosers answered as the journey says; every one
// is printed. A message box without a prepared answer is answered OK, a
// file chooser without one is cancelled. Installed for its lifetime.
class JourneyServices : public GuiServices {
 public:
  JourneyServices();
  ~JourneyServices() override;

  std::deque<int> boxAnswers;
  std::deque<std::string> files;
  std::vector<std::string> boxTitles;  // every box shown, in order
  std::vector<std::string> boxTexts;   // and their texts

  int MessageBox(const std::string& text, const std::string& title, long style,
                 wxWindow* parent) override;
  std::optional<std::string> ChooseFile(wxWindow* parent, const std::string& title,
                                        const std::string& directory, const std::string& file,
                                        const std::string& wildcard, long style) override;
  std::optional<std::string> ChooseFolder(wxWindow* parent, const std::string& title,
                                          const std::string& start) override;
};

struct JourneyStep {
  std::string what;              // printed before the step
  std::function<void()> act;     // none: only wait
  std::function<bool()> expect;  // polled until true
  std::string expectation;       // printed when it never came true
  int timeoutMs = 10000;
};

class JourneyDriver : public wxTimer {
 public:
  // Runs the steps once the event loop runs.
  void Begin(std::vector<JourneyStep> steps);
  // After the event loop ended: the checks of what the program left
  // behind, each printed; 0 when every step and check passed, else 1.
  int Finish(const std::vector<JourneyStep>& checks);

  void Notify() override;

 private:
  void Fail(const std::string& why);

  std::vector<JourneyStep> steps_;
  size_t current_ = 0;
  bool started_ = false;
  long long startedAt_ = 0;
  bool failed_ = false;
};

// What the driver finds and does, as a user sees the windows.
MainWindow* journeyMain();
// The shown top-level window of that title, or none.
wxTopLevelWindow* windowTitled(const std::string& title);
// The first shown window under root whose label is label (mnemonics as
// written, "&Okay"), or none.
wxWindow* controlLabelled(wxWindow* root, const std::string& label);
// The window under root of that name, or none.
wxWindow* controlNamed(wxWindow* root, const std::string& name);
// Posts the click of a button as the toolkit sends it.
void postClick(wxWindow* button);
// Moves the pointer over the window and clicks its left button through the
// window system.
void simulatedClick(wxWindow* window);
// Sets a check box and posts its event.
void postCheck(wxCheckBox* box, bool checked);
// Posts the menu command of the main window's menu and item labels.
bool postMenu(MainWindow* main, const std::string& menu, const std::string& item);
