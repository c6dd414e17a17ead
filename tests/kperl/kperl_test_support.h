// Helpers of the embedded Perl tests: the interpreter started on the build
// tree's installation (its bin/Perl modules), scripts written to temporary
// files, and a runner that records what a script sends to its host.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "kperl/kperl.h"
#include "kperl/script_runner.h"
#include "util/fil_tempdir.h"
#include "util/system/vlthome.h"

namespace kperltest {

// The build tree is the home directory: bin/Perl links the installation's
// Perl modules. Returns the interpreter.
inline PerlInterpreter* perl() {
  static bool homeSet = false;
  if (!homeSet) {
    vlthomeSet(KW_BINARY_DIR);
    homeSet = true;
  }
  return kdbperl_get();
}

// A runner that records messages and progress calls and cancels on request.
class RecordingRunner : public ScriptRunner {
 public:
  int CancelRequested() override {
    const bool answer = cancel;
    if (cancelOnce) cancel = false;
    return answer ? 1 : 0;
  }
  void Message(const char* text) override { messages += text; }
  int Progress(double percent, int allowCancel, const char* text) override {
    calls.push_back("progress " + std::to_string(static_cast<int>(percent)) + " " + std::to_string(allowCancel) +
                    " " + (text ? text : "-"));
    return progressAnswer;
  }
  void CancelTaken() override { calls.push_back("taken"); }
  void Yield() override { calls.push_back("yield"); }
  void Flush() override { calls.push_back("flush"); }
  void DisableCancel() override { calls.push_back("disable"); }

  bool cancel = false;      // the host wants the script to stop
  bool cancelOnce = false;  // ... and asks only once
  int progressAnswer = 0;
  std::string messages;
  std::vector<std::string> calls;
};

// Scripts in a temporary directory, run with a runner current.
class ScriptTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_NE(perl(), nullptr) << kdbperl_error(); }

  std::string Script(const std::string& name, const std::string& text) { return dir.write(name, text); }
  // Runs the script text with the runner current: 0 or 1, error in error.
  int Run(const std::string& text, const char* args = nullptr) {
    error.clear();
    return runner.Run(Script("s.pl", text).c_str(), args, &error);
  }

  TempDir dir;
  RecordingRunner runner;
  std::string error;
};

#ifdef KENC
// A project of the given files (name, text) in a temporary directory,
// analysed by the built kenc into p.kdc; error says why when that failed.
struct AnalysedProject {
  explicit AnalysedProject(std::initializer_list<std::pair<const char*, const char*>> files) {
    std::string names;
    for (const auto& [name, text] : files) {
      dir.write(name, text);
      names += std::string(" ") + name;
    }
    db = dir / "p.kdc";
    const std::string command = "cd '" + dir.path + "' && '" KENC "' -create p" + names + " >analysis.log 2>&1";
    if (std::system(command.c_str()) != 0) error = "kenc failed: " + slurp(dir / "analysis.log");
  }
  TempDir dir;
  std::string db, error;
};
#endif

}  // namespace kperltest
