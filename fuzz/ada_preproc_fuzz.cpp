// Fuzz target: the Ada preprocessor, its macro tables and both condition
// evaluators under random source text.
//
// The first byte picks the preprocessing mode (its value modulo 3); lines of
// the rest that begin with '=' are project definitions (as the project key
// Defines), and the whole rest is preprocessed as one file. Every line is
// also expanded and evaluated in Ada and C syntax. The output must have one
// line for each input line.
#include <cstddef>
#include <cstdint>
#include <string>

#include "ada/front/eval.h"
#include "ada/front/macro.h"
#include "ada/front/pp.h"

namespace {

void check(bool ok) {
  if (!ok) __builtin_trap();
}

size_t lineCount(const std::string& text) {
  size_t n = 0;
  for (char c : text) n += c == '\n';
  return n + (!text.empty() && text.back() != '\n' ? 1 : 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  ada::ppTablesInit();
  ada::ppModeSet(data[0] % 3);
  ada::ppEachLine(text, [](std::string_view view) {
    std::string line(view);
    if (!line.empty() && line[0] == '=') {
      ada::macroDefine(line.substr(1), 1);
      ada::macroCDefine(line.substr(1), 1);
    }
    ada::Eval(ada::macroExpandLine(line));
    ada::EvalC(ada::macroCExpandLine(line, 1));
  });
  check(lineCount(ada::ppAnalyze(text)) == lineCount(text));
  ada::ppTablesFinish();
  return 0;
}
