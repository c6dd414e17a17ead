#include "gui/services.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>

namespace {

GuiServices realServices;
GuiServices* current = &realServices;

// Writes errno to fd after a failed exec, then ends the child.
[[noreturn]] void execOrReport(const std::vector<char*>& args, int fd) {
  execvp(args[0], args.data());
  int err = errno;
  ssize_t n = write(fd, &err, sizeof err);
  (void)n;
  _exit(127);
}

// Reads what the child's close-on-exec pipe carries: nothing when the exec
// succeeded, the errno of a failed exec otherwise.
bool execFailed(int fd) {
  int err = 0;
  ssize_t n;
  do {
    n = read(fd, &err, sizeof err);
  } while (n < 0 && errno == EINTR);
  return n > 0;
}

pid_t waitChild(pid_t pid, int* status) {
  pid_t r;
  do {
    r = waitpid(pid, status, 0);
  } while (r < 0 && errno == EINTR);
  return r;
}

}  // namespace

int GuiServices::MessageBox(const std::string& text, const std::string& title, long style,
                            wxWindow* parent) {
  return wxMessageBox(wxString::FromUTF8(text), wxString::FromUTF8(title), style, parent);
}

std::optional<std::string> GuiServices::ChooseFolder(wxWindow* parent, const std::string& title,
                                                     const std::string& start) {
  wxDirDialog dialog(parent, wxString::FromUTF8(title), wxString::FromUTF8(start),
                     wxDD_DEFAULT_STYLE | wxDD_DIR_MUST_EXIST);
  if (dialog.ShowModal() != wxID_OK) return std::nullopt;
  return std::string(dialog.GetPath().utf8_str());
}

std::optional<std::string> GuiServices::ChooseFile(wxWindow* parent, const std::string& title,
                                                   const std::string& directory,
                                                   const std::string& file,
                                                   const std::string& wildcard, long style) {
  wxFileDialog dialog(parent, wxString::FromUTF8(title), wxString::FromUTF8(directory),
                      wxString::FromUTF8(file), wxString::FromUTF8(wildcard), style);
  if (dialog.ShowModal() != wxID_OK) return std::nullopt;
  return std::string(dialog.GetPath().utf8_str());
}

int GuiServices::Launch(const std::vector<std::string>& argv, const std::string& workdir,
                        bool wait) {
  if (argv.empty() || argv[0].empty()) return 0;
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);

  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return 0;
  pid_t pid = fork();
  if (pid < 0) {
    close(fds[0]);
    close(fds[1]);
    return 0;
  }
  if (pid == 0) {
    close(fds[0]);
    if (!workdir.empty() && chdir(workdir.c_str()) != 0) {
      int err = errno;
      ssize_t n = write(fds[1], &err, sizeof err);
      (void)n;
      _exit(127);
    }
    if (wait) execOrReport(args, fds[1]);
    // A program left to run: a second child runs it, so that nothing is left
    // for this process to reap; the first child ends at once, after the
    // exec has succeeded or failed.
    pid_t grandchild = fork();
    if (grandchild < 0) _exit(127);
    if (grandchild == 0) execOrReport(args, fds[1]);
    _exit(0);
  }
  close(fds[1]);
  bool failed = execFailed(fds[0]);
  close(fds[0]);
  int status = 0;
  if (waitChild(pid, &status) < 0) return 0;
  if (failed) return 0;
  if (!wait) return 1;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 1 : 0;
}

GuiServices& guiServices() { return *current; }

void guiSetServices(GuiServices* services) { current = services ? services : &realServices; }
