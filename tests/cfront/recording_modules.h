// Analyzer modules that record what the driver and the compiler selection
// hand them, as lines of text in call order.
#pragma once

#include <string>
#include <vector>

#include "cfront/kenc_modules.h"

// Registers itself with kencModulesSet for as long as it lives and clears that registration on
// destruction. Copying is deleted because a copy's destructor would clear the registration while
// the original is still recording.
struct RecordingModules : KencModules {
  std::vector<std::string> calls;

  RecordingModules() { kencModulesSet(this); }
  ~RecordingModules() override { kencModulesSet(nullptr); }
  RecordingModules(const RecordingModules&) = delete;
  RecordingModules& operator=(const RecordingModules&) = delete;

  void MacroDefine(const std::string& text, int a, int p) override {
    // The two numbers are appended with no separator between them: text "N=1" with a 1 and p 0 is
    // recorded as "define N=1 10".
    calls.push_back("define " + text + " " + std::to_string(a) + std::to_string(p));
  }
  void MacroUndefine(const std::string& name) override { calls.push_back("undef " + name); }
  void AsmOption(const std::string& v) override { calls.push_back("asm " + v); }
  void LexCompilerIgnore(const std::string& v) override { calls.push_back("ignore " + v); }
  void LexCompilerInterrupt(int code) override {
    calls.push_back("interrupt " + std::to_string(code));
  }
  void PpSetInterruptStyle(int code) override {
    calls.push_back("interrupt-style " + std::to_string(code));
  }
  void LexCompilerType(const std::string& v) override { calls.push_back("type " + v); }
  void AsmEndasmExtension(const std::string& v) override { calls.push_back("ext-asm " + v); }
  void LexCompilerExtension(const std::string& v) override { calls.push_back("ext-lex " + v); }
  void ParsCasmExtension(const std::string& v) override { calls.push_back("ext-pars " + v); }
  void PpCompilerExtension(const std::string& v) override { calls.push_back("ext-pp " + v); }

  // Only the calls that start with the prefix.
  std::vector<std::string> with(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const std::string& c : calls)
      if (c.compare(0, prefix.size(), prefix) == 0) out.push_back(c);
    return out;
  }
};
