/*
 * The entry point of the GUI test program and the helpers declared in gui_test.h. Unless it is
 * only listing tests or already runs on its own display, main starts the program again through
 * on_display.sh with a marker variable set; that second run starts the toolkit, runs every test
 * and shuts the toolkit down. RecordingServices installs itself as the GUI services for its
 * lifetime, records each message box and chooser call and answers from queues the test fills
 * beforehand. whenModal posts a call that polls the top-level windows until a modal dialog appears
 * and then runs the test's action on it inside that dialog's own loop.
 */
#include "gui/support/gui_test.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/evtloop.h>
#include <wx/init.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

namespace {

// Set in the parent before the program is started again; its presence in the child keeps main from
// starting yet another copy.
const char kOnDisplay[] = "KW_GUI_TEST_ON_DISPLAY";

// Runs this program again on a virtual display of its own, with the
// toolkit's settings in a temporary directory; the program's status.
int runOnVirtualDisplay(int argc, char** argv) {
  // mkdtemp replaces the X's in place, so the array must stay writable and alive until the
  // directory is removed below.
  char dir[] = "/tmp/kwgui.XXXXXX";
  if (!mkdtemp(dir)) {
    perror("mkdtemp");
    return 1;
  }
  setenv(kOnDisplay, "1", 1);
  // The toolkit's settings go to the fresh directory, so nothing from the caller's own
  // configuration reaches the tests.
  setenv("XDG_CONFIG_HOME", dir, 1);
  setenv("GDK_BACKEND", "x11", 1);
  setenv("NO_AT_BRIDGE", "1", 1);
  // Unset so that a value from the caller's environment does not reach the tests.
  unsetenv("VLT_INIDIR");
  std::string lsan = std::string("suppressions=") + KW_SOURCE_DIR + "/tests/gui/support/lsan.supp";
  // An existing LSAN_OPTIONS is kept, and the suppression file is added after a ':' separator.
  if (const char* old = std::getenv("LSAN_OPTIONS")) lsan = std::string(old) + ":" + lsan;
  setenv("LSAN_OPTIONS", lsan.c_str(), 1);

  // The program again, on a display the X server chose itself.
  std::vector<std::string> args = {"bash", KW_SOURCE_DIR "/tests/gui/support/on_display.sh",
                                   "/proc/self/exe"};
  // The test arguments, such as filters, follow the script and the program path.
  for (int i = 1; i < argc; ++i) args.push_back(argv[i]);
  char self[4096];
  // readlink writes no terminating zero, hence the size less one and self[n] = 0; if it fails, the
  // literal /proc/self/exe stays in args[2].
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n > 0) {
    self[n] = 0;
    args[2] = self;
  }
  std::vector<char*> cargs;
  for (std::string& a : args) cargs.push_back(a.data());
  cargs.push_back(nullptr);

  // Starts at 1 so a failed fork reports failure.
  int status = 1;
  pid_t pid = fork();
  if (pid == 0) {
    // execvp looks bash up on PATH and returns only on failure; _exit then ends the child copy
    // without running atexit handlers or static destructors.
    execvp(cargs[0], cargs.data());
    perror("on_display.sh");
    _exit(127);
  }
  if (pid > 0) waitpid(pid, &status, 0);
  std::error_code ec;
  // The error_code overload never throws; a child killed by a signal gives status 1.
  std::filesystem::remove_all(dir, ec);
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  return 1;
}

// Looks for a modal top-level dialog; if none is there yet, it waits 10 ms and posts itself again
// with one try fewer, so a start of 500 waits at least about 5 seconds before the failure.
// Posting, rather than looping here, lets the event loop run the call that opens the dialog.
void tryModal(std::function<void(wxDialog*)> action, int left) {
  for (wxWindow* w : wxTopLevelWindows) {
    auto* dialog = dynamic_cast<wxDialog*>(w);
    if (dialog && dialog->IsModal()) {
      action(dialog);
      return;
    }
  }
  if (left > 0) {
    wxMilliSleep(10);
    wxTheApp->CallAfter([action, left] { tryModal(action, left - 1); });
  } else {
    ADD_FAILURE() << "no modal dialog appeared";
  }
}

}  // namespace

int main(int argc, char** argv) {
  bool listing = false;
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], "--gtest_list_tests", 18) == 0) listing = true;
  if (!listing && !std::getenv(kOnDisplay)) return runOnVirtualDisplay(argc, argv);

  testing::InitGoogleTest(&argc, argv);
  // A death test runs this program again from its start (the toolkit does
  // not survive a fork).
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  if (listing) return RUN_ALL_TESTS();

  // The instance must be set before wxEntryStart; OnExit runs before wxEntryCleanup.
  wxApp::SetInstance(new wxApp);
  if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) {
    std::fprintf(stderr, "the toolkit did not start\n");
    return 1;
  }
  int rc = RUN_ALL_TESTS();
  wxTheApp->OnExit();
  wxEntryCleanup();
  return rc;
}

// When mkdtemp fails, path_ stays empty and the destructor removes nothing.
TempDir::TempDir() {
  char dir[] = "/tmp/kwguit.XXXXXX";
  if (mkdtemp(dir)) path_ = dir;
}

TempDir::~TempDir() {
  std::error_code ec;
  if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

void writeFile(const std::string& path, const std::string& text) {
  // trunc replaces an existing file; binary writes the text without newline translation.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

RecordingServices::RecordingServices() { guiSetServices(this); }
RecordingServices::~RecordingServices() { guiSetServices(nullptr); }

// Every box is recorded, even when its answer comes from the queue.
int RecordingServices::MessageBox(const std::string& text, const std::string& title, long style,
                                  wxWindow*) {
  boxes.push_back(Box{text, title, style});
  if (answers.empty()) return wxOK;
  int a = answers.front();
  answers.pop_front();
  return a;
}

std::optional<std::string> RecordingServices::ChooseFolder(wxWindow*, const std::string&,
                                                           const std::string&) {
  if (folders.empty()) return std::nullopt;
  auto f = folders.front();
  folders.pop_front();
  return f;
}

// The title is recorded even when no answer is queued, in which case the chooser reports none.
std::optional<std::string> RecordingServices::ChooseFile(wxWindow*, const std::string& title,
                                                         const std::string&, const std::string&,
                                                         const std::string&, long) {
  fileTitles.push_back(title);
  if (files.empty()) return std::nullopt;
  auto f = files.front();
  files.pop_front();
  return f;
}

int RecordingServices::Launch(const std::vector<std::string>& argv, const std::string& workdir,
                              bool wait) {
  // Recorded launches are not started and return 1.
  if (!recordLaunches) return GuiServices::Launch(argv, workdir, wait);
  launches.push_back(argv);
  return 1;
}

void whenModal(std::function<void(wxDialog*)> action) {
  wxTheApp->CallAfter([action] { tryModal(action, 500); });
}

wxWindow* findNamed(wxWindow* window, const char* name) { return window->FindWindow(name); }

void deleteClosedWindows() {
  // The guarantor provides an active event loop for ProcessIdle, which is when windows closed
  // earlier are deleted.
  wxEventLoopGuarantor loop;
  wxTheApp->ProcessIdle();
}

void clickButton(wxWindow* button) {
  wxCommandEvent event(wxEVT_BUTTON, button->GetId());
  event.SetEventObject(button);
  button->ProcessWindowEvent(event);
}

void typeKey(wxWindow* window, int keyCode) {
  // Only the key code is set; the event carries no modifiers.
  wxKeyEvent event(wxEVT_CHAR_HOOK);
  event.m_keyCode = keyCode;
  event.SetEventObject(window);
  window->ProcessWindowEvent(event);
}

ScopedEnv::ScopedEnv(const char* name, const char* value) : name_(name) {
  // The old value is saved before any change so the destructor can put it back, or unset the
  // variable when there was none.
  if (const char* old = std::getenv(name)) old_ = old;
  if (value) {
    setenv(name, value, 1);
  } else {
    unsetenv(name);
  }
}

ScopedEnv::~ScopedEnv() {
  if (old_) {
    setenv(name_.c_str(), old_->c_str(), 1);
  } else {
    unsetenv(name_.c_str());
  }
}
