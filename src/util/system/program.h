// Other programs started directly: looked up on PATH, run by fork and exec
// with an argument vector (never through a shell, so no argument is ever
// read as shell syntax), their output collected and their exit status
// returned.
#pragma once

#include <string>
#include <vector>

// The program's path: as given when it names a directory (and is
// executable), else the first executable regular file of that name on PATH;
// empty when there is none.
std::string programFind(const std::string& program);

struct ProgramRun {
  bool started = false;  // the program could be started
  int status = -1;       // its exit status; -1 when it did not exit normally
  std::string out;       // what it wrote on standard output
  std::string err;       // ... and on standard error
  bool ok() const { return started && status == 0; }
};

// Runs the program (a path) with the arguments, standard input from
// /dev/null, in dir when given (else the current directory), and collects
// both output streams as they come (so neither pipe fills while the other is
// waited on). cLocale runs it under LC_ALL=C, for programs whose messages are
// read. Everything the child needs is made before fork, so the child only
// changes directory, duplicates descriptors and calls execve.
ProgramRun programRun(const std::string& path, const std::vector<std::string>& args, const char* dir = nullptr,
                      bool cLocale = false);
