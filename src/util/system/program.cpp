/*
 * Finds executables on PATH and runs them directly with fork and execve, capturing standard output
 * and standard error. programRun builds the argument and environment vectors before forking. It
 * then opens /dev/null and two close-on-exec pipes, forks, drains both pipes with poll until each
 * reaches end of file, and only then waits for the child. A failure before or at fork leaves
 * started false. A child that cannot change directory or exec exits with 127, which the parent
 * reports as an ordinary exit status.
 */
#include "util/system/program.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

extern char** environ;

namespace {

// More output than any program started here gives means something else
// answered; the rest is not read.
constexpr size_t kOutputLimit = 16u << 20;

}  // namespace

std::string programFind(const std::string& program) {
  if (program.empty()) return {};
  if (program.find('/') != std::string::npos) return access(program.c_str(), X_OK) == 0 ? program : "";
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  for (size_t from = 0;;) {
    size_t colon = dirs.find(':', from);
    std::string dir = dirs.substr(from, colon == std::string::npos ? std::string::npos : colon - from);
    // An empty PATH entry, as from "::" or a leading ':', stands for the current directory.
    std::string candidate = (dir.empty() ? std::string(".") : dir) + "/" + program;
    struct stat st {};
    if (stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(candidate.c_str(), X_OK) == 0)
      return candidate;
    if (colon == std::string::npos) return {};
    from = colon + 1;
  }
}

ProgramRun programRun(const std::string& path, const std::vector<std::string>& args, const char* dir,
                      bool cLocale) {
  ProgramRun result;
  std::vector<std::string> argStore{path};
  argStore.insert(argStore.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // These pointers point into argStore's strings, so argStore must not change after this loop; the
  // same holds for envStore and envp below.
  for (std::string& a : argStore) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> envStore;
  for (char** e = environ; e && *e; ++e) {
    // The '=' in "LANG=" keeps it from matching LANGUAGE, which therefore has its own test.
    if (cLocale && (std::strncmp(*e, "LC_", 3) == 0 || std::strncmp(*e, "LANG=", 5) == 0 ||
                    std::strncmp(*e, "LANGUAGE=", 9) == 0))
      continue;
    envStore.emplace_back(*e);
  }
  if (cLocale) envStore.emplace_back("LC_ALL=C");
  std::vector<char*> envp;
  for (std::string& e : envStore) envp.push_back(e.data());
  envp.push_back(nullptr);

  int null = open("/dev/null", O_RDONLY | O_CLOEXEC);
  if (null < 0) return result;
  int outPipe[2];
  int errPipe[2];
  if (pipe2(outPipe, O_CLOEXEC) != 0) {
    close(null);
    return result;
  }
  if (pipe2(errPipe, O_CLOEXEC) != 0) {
    close(null);
    close(outPipe[0]);
    close(outPipe[1]);
    return result;
  }
  pid_t pid = fork();
  if (pid == 0) {
    if (dir && chdir(dir) != 0) _exit(127);
    dup2(null, 0);
    dup2(outPipe[1], 1);
    dup2(errPipe[1], 2);
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  close(null);
  // The parent must close its copies of the write ends; otherwise the reads below never see end of
  // file after the child exits.
  close(outPipe[1]);
  close(errPipe[1]);
  if (pid < 0) {
    close(outPipe[0]);
    close(errPipe[0]);
    return result;
  }
  result.started = true;
  struct pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
  std::string* sinks[2] = {&result.out, &result.err};
  int streams = 2;
  char buffer[8192];
  while (streams > 0) {
    if (poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      // A read of 0 (end of file) or an error retires that stream, and the loop ends when both
      // streams are retired.
      if (n <= 0) {
        close(fds[i].fd);
        fds[i].fd = -1;
        --streams;
        continue;
      }
      // Past the limit, data is still read and dropped so the child never blocks on a full pipe.
      // The size is checked before appending, so a sink can hold up to kOutputLimit + 8191 bytes.
      if (sinks[i]->size() < kOutputLimit) sinks[i]->append(buffer, static_cast<size_t>(n));
    }
  }
  for (const pollfd& f : fds)
    if (f.fd >= 0) close(f.fd);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return result;
  }
  // A child ended by a signal keeps status -1, so ok() is false.
  if (WIFEXITED(status)) result.status = WEXITSTATUS(status);
  return result;
}
