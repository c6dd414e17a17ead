// Runs a piece of a test in a forked child process and collects what it
// printed and how it ended. Used for code that ends the process (sysFatal,
// exits, signals) and for allocator modes that must be chosen before the
// first allocation.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <string>

struct ChildResult {
  int status = 0;
  std::string output;  // standard output and standard error together

  bool exited(int code) const { return WIFEXITED(status) && WEXITSTATUS(status) == code; }
  bool failed() const { return !exited(0); }
  bool has(const std::string& text) const { return output.find(text) != std::string::npos; }
};

// Runs body in a child whose standard output and error go to a pipe, whose
// working directory is dir (when given) and whose standard input holds
// input. The child ends with status 0 when body returns.
inline ChildResult runChild(const std::function<void()>& body, const std::string& dir = "",
                            const std::string& input = "") {
  int out[2];
  int in[2];
  if (pipe(out) != 0 || pipe(in) != 0) std::abort();
  std::fflush(nullptr);
  pid_t pid = fork();
  if (pid < 0) std::abort();
  if (pid == 0) {
    dup2(out[1], 1);
    dup2(out[1], 2);
    dup2(in[0], 0);
    close(out[0]);
    close(out[1]);
    close(in[0]);
    close(in[1]);
    if (!dir.empty() && chdir(dir.c_str()) != 0) _exit(99);
    body();
    std::fflush(nullptr);
    _exit(0);
  }
  close(out[1]);
  close(in[0]);
  if (!input.empty() && write(in[1], input.data(), input.size()) < 0) std::abort();
  close(in[1]);
  ChildResult r;
  char buf[4096];
  for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) r.output.append(buf, static_cast<std::size_t>(n));
  close(out[0]);
  waitpid(pid, &r.status, 0);
  return r;
}

// A fresh directory under the system's temporary directory, removed with
// its contents at the end of the scope.
struct TempDir {
  std::string path;
  TempDir() {
    std::string pattern = std::filesystem::temp_directory_path() / "kwtestXXXXXX";
    if (!mkdtemp(pattern.data())) std::abort();
    path = pattern;
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  std::string file(const std::string& name) const { return path + "/" + name; }
};

// The whole text of a file ("" when it cannot be read).
inline std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
