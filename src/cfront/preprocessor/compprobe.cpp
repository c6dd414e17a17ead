#include "cfront/preprocessor/compprobe.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>

extern char** environ;

namespace {

// More output than any compiler gives for these questions means something
// else answered; the rest is not read.
constexpr size_t kOutputLimit = 16u << 20;

bool isIdentChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$';
}

// The program's path: as given when it names a directory, else the first
// executable file of that name on PATH; empty when there is none.
std::string findProgram(const std::string& program) {
  if (program.empty()) return {};
  if (program.find('/') != std::string::npos) return access(program.c_str(), X_OK) == 0 ? program : "";
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  for (size_t from = 0;;) {
    size_t colon = dirs.find(':', from);
    std::string dir = dirs.substr(from, colon == std::string::npos ? std::string::npos : colon - from);
    std::string candidate = (dir.empty() ? std::string(".") : dir) + "/" + program;
    struct stat st {};
    if (stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(candidate.c_str(), X_OK) == 0)
      return candidate;
    if (colon == std::string::npos) return {};
    from = colon + 1;
  }
}

// Runs the program with the arguments, standard input from /dev/null, and
// collects what it writes on standard output and on standard error (both
// read as they come, so neither pipe fills while the other is waited on).
// True when it ran and exited with status 0. Everything the child needs is
// made before fork, so the child only duplicates descriptors and calls
// execve.
bool runCapture(const std::string& path, const std::vector<std::string>& args, std::string& out, std::string& err) {
  out.clear();
  err.clear();
  std::vector<std::string> argStore{path};
  argStore.insert(argStore.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : argStore) argv.push_back(a.data());
  argv.push_back(nullptr);
  // The compiler's messages in the C locale: the include list is found by
  // its English headings.
  std::vector<std::string> envStore;
  for (char** e = environ; e && *e; ++e)
    if (std::strncmp(*e, "LC_", 3) != 0 && std::strncmp(*e, "LANG=", 5) != 0 && std::strncmp(*e, "LANGUAGE=", 9) != 0)
      envStore.emplace_back(*e);
  envStore.emplace_back("LC_ALL=C");
  std::vector<char*> envp;
  for (std::string& e : envStore) envp.push_back(e.data());
  envp.push_back(nullptr);

  int null = open("/dev/null", O_RDONLY | O_CLOEXEC);
  if (null < 0) return false;
  int outPipe[2];
  int errPipe[2];
  if (pipe2(outPipe, O_CLOEXEC) != 0) {
    close(null);
    return false;
  }
  if (pipe2(errPipe, O_CLOEXEC) != 0) {
    close(null);
    close(outPipe[0]);
    close(outPipe[1]);
    return false;
  }
  pid_t pid = fork();
  if (pid == 0) {
    dup2(null, 0);
    dup2(outPipe[1], 1);
    dup2(errPipe[1], 2);
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  close(null);
  close(outPipe[1]);
  close(errPipe[1]);
  if (pid < 0) {
    close(outPipe[0]);
    close(errPipe[0]);
    return false;
  }
  struct pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
  std::string* sinks[2] = {&out, &err};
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
      if (n <= 0) {
        close(fds[i].fd);
        fds[i].fd = -1;
        --streams;
        continue;
      }
      if (sinks[i]->size() < kOutputLimit) sinks[i]->append(buffer, static_cast<size_t>(n));
    }
  }
  for (const pollfd& f : fds)
    if (f.fd >= 0) close(f.fd);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return false;
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

CompProbe ask(const std::string& program) {
  CompProbe probe;
  const std::string path = findProgram(program);
  if (path.empty()) return probe;
  // One run answers both questions: the predefined macros on standard
  // output, the include search list (-v) on standard error. A compiler
  // that does not take both at once is asked again for the list alone.
  std::string macros;
  std::string messages;
  if (!runCapture(path, {"-dM", "-v", "-E", "-x", "c", "/dev/null"}, macros, messages)) {
    if (!runCapture(path, {"-dM", "-E", "-x", "c", "/dev/null"}, macros, messages)) return probe;
    std::string ignored;
    if (!runCapture(path, {"-v", "-E", "-x", "c", "/dev/null"}, ignored, messages)) messages.clear();
  }
  probe.macros = comp_probeMacros(macros);
  probe.ok = !probe.macros.empty();
  probe.includeDirs = comp_probeIncludeDirs(messages);
  return probe;
}

}  // namespace

const CompProbe& compProbe(const std::string& program) {
  static std::map<std::string, CompProbe> answers;
  auto it = answers.find(program);
  if (it == answers.end()) it = answers.emplace(program, ask(program)).first;
  return it->second;
}

std::vector<std::string> comp_probeMacros(const std::string& text) {
  std::vector<std::string> macros;
  static const std::string kDefine = "#define ";
  for (size_t from = 0; from < text.size();) {
    size_t nl = text.find('\n', from);
    if (nl == std::string::npos) nl = text.size();
    const std::string line = text.substr(from, nl - from);
    from = nl + 1;
    if (line.compare(0, kDefine.size(), kDefine) != 0) continue;
    size_t i = kDefine.size();
    const size_t nameStart = i;
    while (i < line.size() && isIdentChar(line[i])) ++i;
    if (i == nameStart) continue;
    if (i < line.size() && line[i] == '(') {
      const size_t close = line.find(')', i);
      if (close == std::string::npos) continue;
      i = close + 1;
    }
    std::string head = line.substr(nameStart, i - nameStart);
    if (i < line.size() && line[i] == ' ') ++i;
    macros.push_back(head + "=" + line.substr(i));
  }
  return macros;
}

std::vector<std::string> comp_probeIncludeDirs(const std::string& text) {
  std::vector<std::string> dirs;
  bool inList = false;
  for (size_t from = 0; from < text.size();) {
    size_t nl = text.find('\n', from);
    if (nl == std::string::npos) nl = text.size();
    std::string line = text.substr(from, nl - from);
    from = nl + 1;
    if (line.rfind("#include <...> search starts here:", 0) == 0) {
      inList = true;
      continue;
    }
    if (!inList) continue;
    if (line.rfind("End of search list.", 0) == 0) break;
    if (line.empty() || line[0] != ' ') continue;
    size_t first = line.find_first_not_of(' ');
    if (first == std::string::npos) continue;
    line = line.substr(first);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
    if (!line.empty()) dirs.push_back(line);
  }
  return dirs;
}
