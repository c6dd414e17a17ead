// Fuzz target: the preprocessor's macro table, macro expander and condition
// evaluator under random directive lines and macro bodies.
//
// The input is cut into lines; the first byte of each line picks an
// operation (its value modulo 12, so the characters '0' to '9', ':' and ';'
// name the twelve operations in the seeds) and the rest is its text: project and source definitions,
// undefinitions, assertions, files opened, closed and reused (with include
// caching on), whole condition lines expanded and evaluated, and source
// invocations expanded at a cursor. Every call must return; an expansion at
// a cursor must move the cursor forward inside the text or leave it.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "cfront/preprocessor/eval.h"
#include "cfront/preprocessor/macro.h"
#include "cfront/preprocessor/macrolistener.h"
#include "util/memory/mem.h"

namespace {

void check(bool ok) {
  if (!ok) __builtin_trap();
}

// Hears everything and checks that the names are texts.
struct Listener : MacroRefListener {
  size_t heard = 0;
  void MacroName(const char* name, int fromSource, int undefined) override {
    check(name != nullptr && (fromSource == 0 || fromSource == 1) && (undefined == 0 || undefined == 1));
    heard += std::strlen(name);
  }
  void ArgumentIdentifier(const char* name, int fromSource) override {
    check(name != nullptr && (fromSource == 0 || fromSource == 1));
    heard += std::strlen(name);
  }
};

void expandLine(const std::string& text, Listener& listener) {
  char* out = macroExpandLine(text.c_str(), &listener, 1);
  check(out != nullptr);
  int value = 0;
  evalIfExpression(out, &value, nullptr);
  memFree(out, "fuzz");
}

// Expands at every identifier of the text in turn, as the token scanner does
// with source text.
void expandSource(const std::string& text, Listener& listener) {
  const char* begin = text.c_str();
  const char* end = begin + text.size();
  const char* p = begin;
  int steps = 0;
  while (p < end && steps++ < 64) {
    bool identStart = (*p >= 'a' && *p <= 'z') || (*p >= 'A' && *p <= 'Z') || *p == '_' || *p == '$';
    if (!identStart) {
      ++p;
      continue;
    }
    const char* before = p;
    char* out = macroExpand(&p, &listener);
    if (out) {
      check(p > before && p <= end);
      memFree(out, "fuzz");
    } else {
      check(p == before);
      while (p < end && ((*p >= 'a' && *p <= 'z') || (*p >= 'A' && *p <= 'Z') || (*p >= '0' && *p <= '9') ||
                         *p == '_' || *p == '$'))
        ++p;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  macroInit();
  macroSetCacheInclude(1);
  Listener listener;
  int openFiles = 0;

  size_t start = 0;
  while (start < size) {
    size_t end = start;
    while (end < size && data[end] != '\n') ++end;
    if (end > start) {
      unsigned op = data[start] % 12;
      std::string text(reinterpret_cast<const char*>(data) + start + 1, end - start - 1);
      // NUL bytes would only cut the texts short; list files are not fuzzed
      // here (a leading '@' would name a file on this machine).
      for (char& c : text)
        if (c == '\0') c = ' ';
      if (!text.empty() && text[0] == '@') text[0] = '_';
      switch (op) {
        case 0: macroDefine(text.c_str(), 1, 1); break;
        case 1:
        case 2: macroDefine(text.c_str(), 0, 0); break;
        case 3: macroUndefine(text.c_str()); break;
        case 4: macroAssert(text.c_str(), static_cast<int>(text.size() % 2)); break;
        case 5:
          if (openFiles < 50) {
            macroFileBegin(text.c_str(), static_cast<int>(text.size() % 2));
            ++openFiles;
          }
          break;
        case 6:
          if (openFiles > 0) {
            macroFileEnd();
            --openFiles;
          }
          break;
        case 7: macroFileReuse(text.c_str()); break;
        case 8:
        case 9: expandLine(text, listener); break;
        case 10: expandSource(text, listener); break;
        default: {
          int value = 0;
          evalIfExpression(text.c_str(), &value, nullptr);
          const char* exists = nullptr;
          macroCheckDefinedProj(text.c_str(), &exists);
          macroCheckDefined(text.c_str());
          break;
        }
      }
    }
    start = end + 1;
  }
  while (openFiles-- > 0) macroFileEnd();
  macroFinish();
  return 0;
}
