// Helpers of the GUI tests: a temporary directory, services that answer
// message boxes and choosers as the test says, and the answering of the
// modal dialog that a call is about to run.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "gui/services.h"

class wxDialog;
class wxWindow;

// A fresh directory, removed with everything in it at the end of the scope.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// Writes text to a file (created or replaced); the file's contents.
void writeFile(const std::string& path, const std::string& text);
std::string readFile(const std::string& path);

// Records every message box and answers from a queue (wxOK when empty);
// choosers answer from their own queues (none when empty). Launches are
// started for real unless recordLaunches is set. Installed for the scope.
class RecordingServices : public GuiServices {
 public:
  RecordingServices();
  ~RecordingServices() override;

  struct Box {
    std::string text, title;
    long style;
  };
  std::vector<Box> boxes;
  std::deque<int> answers;
  std::deque<std::optional<std::string>> folders;
  // Answers of the file chooser, and the titles it was opened with.
  std::deque<std::optional<std::string>> files;
  std::vector<std::string> fileTitles;
  bool recordLaunches = false;
  std::vector<std::vector<std::string>> launches;

  int MessageBox(const std::string& text, const std::string& title, long style,
                 wxWindow* parent) override;
  std::optional<std::string> ChooseFolder(wxWindow* parent, const std::string& title,
                                          const std::string& start) override;
  std::optional<std::string> ChooseFile(wxWindow* parent, const std::string& title,
                                        const std::string& directory, const std::string& file,
                                        const std::string& wildcard, long style) override;
  int Launch(const std::vector<std::string>& argv, const std::string& workdir, bool wait) override;
};

// Runs action on the modal dialog that the next call shows, once it runs
// its modal loop.
void whenModal(std::function<void(wxDialog*)> action);
// A control of the window by its name (the name given at its creation).
template <class T>
T* findControl(wxWindow* window, const char* name);
wxWindow* findNamed(wxWindow* window, const char* name);

// Deletes the windows that were closed (they go at the next idle time).
void deleteClosedWindows();

// Sends a button click, a text change, a list selection or a key as the
// toolkit would.
void clickButton(wxWindow* button);
void typeKey(wxWindow* window, int keyCode);

// Sets an environment variable for the scope (none: unset), restoring it after.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value);
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_;
  std::optional<std::string> old_;
};

template <class T>
T* findControl(wxWindow* window, const char* name) {
  return dynamic_cast<T*>(findNamed(window, name));
}
