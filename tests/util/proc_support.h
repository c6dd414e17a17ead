// Test support for the process services: child programs run with a chosen
// environment and their output.
#pragma once

#include <fcntl.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sstream>
#include <string>
#include <vector>

#include "fil_tempdir.h"

namespace proctest {

inline std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

struct ChildResult {
  int status = -1;  // as from waitpid
  std::string out;
  std::string err;
  bool exitedWith(int code) const { return WIFEXITED(status) && WEXITSTATUS(status) == code; }
  bool killedBy(int sig) const { return WIFSIGNALED(status) && WTERMSIG(status) == sig; }
};

// Runs a program with an argument vector (argv[0] included) and exactly the
// given environment, in the directory `cwd` (empty: the current one),
// capturing its standard output and error.
inline ChildResult runChild(const std::vector<std::string>& args, const std::vector<std::string>& env,
                            const std::string& scratch, const std::string& cwd = std::string()) {
  ChildResult r;
  std::string outPath = scratch + "/child.out";
  std::string errPath = scratch + "/child.err";
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (out < 0 || err < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) _exit(126);
    if (!cwd.empty() && chdir(cwd.c_str()) != 0) _exit(126);
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  if (pid > 0) waitpid(pid, &r.status, 0);
  r.out = slurp(outPath);
  r.err = slurp(errPath);
  return r;
}

// The environment of a child that must report its own faults: the
// sanitizers keep out of the fault signals.
inline std::vector<std::string> crashChildEnv(const std::string& path = "/usr/bin:/bin") {
  std::vector<std::string> env = {
      "PATH=" + path,
      "ASAN_OPTIONS=handle_segv=0:handle_sigbus=0:handle_sigfpe=0:handle_sigill=0:"
      "handle_abort=0:detect_leaks=0:use_sigaltstack=0",
      "UBSAN_OPTIONS=handle_segv=0:handle_sigbus=0:handle_sigfpe=0:handle_sigill=0:"
      "handle_abort=0"};
  if (const char* tz = getenv("TZ")) env.push_back(std::string("TZ=") + tz);
  return env;
}

}  // namespace proctest
