// Sinks that write down every call, for comparing with expected tables.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "asm/asm_record.h"
#include "util/system/debug.h"

// Writes every call of the sink as one line.
class RecordingSink : public Asm::Record {
 public:
  // One line per call, in call order, so whole sequences can be compared.
  std::vector<std::string> calls;

  void BeginFile(Asm::Entity* file) override { calls.push_back(std::string("begin ") + file->GetName()); }
  void EndFile() override { calls.push_back("end"); }
  void Entity(Asm::Entity* entity) override { calls.push_back(std::string("entity ") + entity->GetName()); }
  void Inactive(int first, int last) override {
    calls.push_back("inactive " + std::to_string(first) + "-" + std::to_string(last));
  }
  void MacroExpansion(const char* name, const char* text, int line, int column) override {
    calls.push_back(std::string("expansion ") + name + "=" + text + " " + std::to_string(line) + ":" +
                    std::to_string(column));
  }
  // A reference line gives the scope name, the numeric kind, the entity name and line:column, for
  // example "ref a.s 6 ONE 1:3".
  void Reference(Asm::Reference* r) override {
    calls.push_back(std::string("ref ") + r->Scope()->GetName() + " " + std::to_string(r->Kind()) + " " +
                    r->Entity()->GetName() + " " + std::to_string(r->Line()) + ":" + std::to_string(r->Column()));
  }
};

// Writes every message as one line.
class RecordingMessage : public Asm::Message {
 public:
  std::vector<std::string> calls;

  // Null texts are written as empty strings, so such a call still leaves its line.
  void ErrorBadDirectiveFormat(int line, const char* directive) override {
    calls.push_back("bad " + std::string(directive ? directive : "") + " " + std::to_string(line));
  }
  void ErrorMissingInclude(int line, int column, const Asm::File* /*includer*/, const char* name) override {
    calls.push_back("missing " + std::string(name ? name : "") + " " + std::to_string(line) + ":" +
                    std::to_string(column));
  }
  void InfoBeginFile(const char* path) override { calls.push_back("begin " + std::string(path ? path : "")); }
  // The previous name is dropped, so every file end is written simply as end.
  void InfoEndFile(const char* /*previous*/) override { calls.push_back("end"); }
  void InfoLine(int line) override { calls.push_back("line " + std::to_string(line)); }
};

// What fn prints on standard output while the kenasm debug flag is on.
template <class Fn>
std::string traceOutput(const char* flag, Fn fn) {
  // Only what fn prints while output is captured is returned. Afterwards the flag is set to 0, not
  // back to the value it had before.
  debugFlagSet("kenasm", flag, "1");
  testing::internal::CaptureStdout();
  fn();
  const std::string out = testing::internal::GetCapturedStdout();
  debugFlagSet("kenasm", flag, "0");
  return out;
}
