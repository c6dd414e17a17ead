/*
 * Runs conditional compilation over one file's text line by line and returns text with the same
 * number of lines, where each directive line and each line of a false region is a bare line feed.
 * parse classifies a line for the current mode. ppAnalyze then drives a three-state machine whose
 * current state and stack of enclosing states live in the global g_pp, and sends conditions
 * through the macro expanders and evaluators that ppTablesInit sets up. The mode set by ppModeSet
 * persists across calls, while state and stack are reset for each file.
 */
#include "ada/front/pp.h"

#include <cstdio>
#include <vector>

#include "ada/front/chars.h"
#include "ada/front/eval.h"
#include "ada/front/file.h"
#include "ada/front/macro.h"
#include "util/system/debug.h"

namespace ada {
namespace {

enum State { ACTIVE = 0, WAITING = 1, DONE = 2 };

struct PpState {
  int mode = 0;
  int state = ACTIVE;
  std::vector<int> stack;
  int trace = 0;
  bool bound = false;
};
PpState g_pp;

enum class Directive { None, If, Ifdef, Elsif, Else, Endif, Define };

bool isWordChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// The word at i (any case) as a whole word with at least one character of
// the line after it; the position after the word, or npos.
size_t matchWord(const std::string& line, size_t i, const char* word) {
  size_t k = 0;
  for (; word[k]; ++k)
    if (i + k >= line.size() || charUpper(line[i + k]) != word[k]) return std::string::npos;
  size_t end = i + k;
  // A word must be followed by some character, so a directive on a last line with no line feed is
  // not recognized: a final #endif without a line feed stays ordinary text.
  if (end >= line.size() || isWordChar(line[end])) return std::string::npos;
  return end;
}

size_t skipBlanks(const std::string& line, size_t i) {
  while (i < line.size() && charIsBlank(line[i])) ++i;
  return i;
}

struct Parsed {
  Directive kind = Directive::None;
  bool cSyntax = false;  // a '#' form of mode 1
  std::string rest;      // the text after the directive word, line feed included
};

Parsed parse(const std::string& line, int mode) {
  Parsed p;
  size_t i = skipBlanks(line, 0);
  size_t after = matchWord(line, i, "PRAGMA");
  if (after != std::string::npos && after < line.size() && charIsBlank(line[after])) {
    size_t w = skipBlanks(line, after);
    static const struct {
      const char* word;
      Directive kind;
    } kPragma[] = {{"IF", Directive::If}, {"IFDEF", Directive::Ifdef}, {"ELSIF", Directive::Elsif},
                   {"ELSE", Directive::Else}, {"ENDIF", Directive::Endif}};
    for (const auto& k : kPragma) {
      size_t end = matchWord(line, w, k.word);
      if (end != std::string::npos) {
        p.kind = k.kind;
        p.rest = line.substr(end);
        return p;
      }
    }
    return p;
  }
  if (mode == 0 || line.empty() || line[0] != '#') return p;
  size_t w = skipBlanks(line, 1);
  struct Form {
    const char* word;
    Directive kind;
    bool modeOneOnly;
  };
  static const Form kSharp[] = {{"IF", Directive::If, false},        {"IFDEF", Directive::Ifdef, true},
                                {"ELSIF", Directive::Elsif, false},  {"ELIF", Directive::Elsif, true},
                                {"ELSE", Directive::Else, false},    {"ENDIF", Directive::Endif, false}};
  for (const Form& f : kSharp) {
    if (f.modeOneOnly && mode != 1) continue;
    size_t end = matchWord(line, w, f.word);
    if (end != std::string::npos) {
      p.kind = f.kind;
      // Only mode 1 marks C syntax, so a mode-2 #if or #elsif is evaluated as Ada.
      p.cSyntax = mode == 1;
      p.rest = line.substr(end);
      return p;
    }
  }
  // "#end if" with blanks between the words.
  if (w + 3 <= line.size() && charUpper(line[w]) == 'E' && charUpper(line[w + 1]) == 'N' && charUpper(line[w + 2]) == 'D') {
    size_t end = matchWord(line, skipBlanks(line, w + 3), "IF");
    if (end != std::string::npos) {
      p.kind = Directive::Endif;
      p.rest = line.substr(end);
      return p;
    }
  }
  if (mode == 2) {
    // "#Name :" begins a definition.
    size_t e = w;
    while (e < line.size() && isWordChar(line[e])) ++e;
    size_t colon = skipBlanks(line, e);
    if (e > w && colon < line.size() && line[colon] == ':') {
      p.kind = Directive::Define;
      p.rest = line.substr(w, e - w);  // the name
    }
  }
  return p;
}

// Mode-2 definition: the value runs from after the first ":=" that follows
// the first colon up to the next semicolon or the end of the line.
void define(const std::string& line, const std::string& name) {
  size_t colon = line.find(':');
  size_t assign = line.find(":=", colon + 1);
  // With no := the name is defined without a value.
  if (assign == std::string::npos) {
    macroFileDefine(name, std::nullopt);
    return;
  }
  // For #X : Integer := 5; the value is " 5": the blank after := is kept, and without a semicolon
  // the value runs to the end of the line, line feed included.
  size_t start = assign + 2;
  size_t end = line.find(';', start);
  macroFileDefine(name, line.substr(start, end == std::string::npos ? std::string::npos : end - start));
}

bool condition(const Parsed& p) {
  if (p.cSyntax) return EvalC(macroCExpandLine(p.rest, 1)) != 0;
  return Eval(macroExpandLine(p.rest)) != 0;
}

bool nameDefined(const Parsed& p) { return p.cSyntax ? macroCIsDefined(p.rest) != 0 : macroIsDefined(p.rest) != 0; }

}  // namespace

void ppModeSet(int mode) { g_pp.mode = mode; }
int ppModeGet() { return g_pp.mode; }

void ppStatePush(int state) {
  g_pp.stack.push_back(g_pp.state);
  g_pp.state = state;
}

// An unmatched ENDIF pops the empty stack, which only makes the state active again.
void ppStatePop() {
  if (g_pp.stack.empty()) {
    g_pp.state = ACTIVE;
    return;
  }
  g_pp.state = g_pp.stack.back();
  g_pp.stack.pop_back();
}

std::string ppAnalyze(const std::string& text) {
  // The trace flag is bound once, at the first call.
  if (!g_pp.bound) {
    g_pp.bound = true;
    debugFlagLookup("preproc", "trace", DEBUG_TYPE_BOOL, &g_pp.trace);
  }
  // Resetting here drops whatever an unclosed IF of an earlier call left behind.
  g_pp.state = ACTIVE;
  g_pp.stack.clear();
  macroFileBegin();
  macroCFileBegin();
  std::string out;
  // No output line is longer than its input line, so this reserve covers the whole result.
  out.reserve(text.size());
  int lineNo = 0;
  ppEachLine(text, [&](std::string_view view) {
    std::string line(view);
    ++lineNo;
    Parsed p = parse(line, g_pp.mode);
    bool inactive = false;
    switch (p.kind) {
      case Directive::If:
      case Directive::Ifdef:
        // Inside an inactive region a nested IF pushes DONE, so none of its branches can become
        // active and its ENDIF pops back to the outer state; under a WAITING outer IF the inner
        // #else stays DONE.
        if (g_pp.state == ACTIVE) {
          bool holds = p.kind == Directive::If ? condition(p) : nameDefined(p);
          // A directive read while active is blanked but not reported as skipped, whatever its
          // condition gives.
          ppStatePush(holds ? ACTIVE : WAITING);
        } else {
          ppStatePush(DONE);
          inactive = true;
        }
        break;
      case Directive::Elsif:
        // Once a branch has been taken, each later ELSIF or ELSE of the same IF leads to DONE.
        if (g_pp.state == ACTIVE) {
          g_pp.state = DONE;
          inactive = true;
        } else if (g_pp.state == WAITING) {
          if (condition(p)) g_pp.state = ACTIVE;
        } else {
          inactive = true;
        }
        break;
      case Directive::Else:
        if (g_pp.state == ACTIVE) {
          g_pp.state = DONE;
          inactive = true;
        } else if (g_pp.state == WAITING) {
          g_pp.state = ACTIVE;
        } else {
          inactive = true;
        }
        break;
      case Directive::Endif:
        ppStatePop();
        // An ENDIF line counts as skipped when the region around the closed IF is inactive.
        inactive = g_pp.state != ACTIVE;
        break;
      case Directive::Define:
        if (g_pp.state == ACTIVE) define(line, p.rest);
        else inactive = true;
        break;
      case Directive::None:
        if (g_pp.state == ACTIVE) {
          out += line;
          // Tracing adds a line feed only to a line that lacks one.
          if (g_pp.trace) std::printf("%s%s", line.c_str(), line.empty() || line.back() != '\n' ? "\n" : "");
          return;
        }
        inactive = true;
        break;
    }
    out += '\n';
    if (g_pp.trace) std::printf("\n");
    // Reported line numbers are 1-based.
    if (inactive) file_SkippedLineAdd(lineNo);
  });
  g_pp.stack.clear();
  macroFileEnd();
  macroCFileEnd();
  return out;
}

void ppTablesInit() {
  macroInit();
  macroCInit();
  evalInit();
  evalCInit();
}

void ppTablesFinish() {
  macroFinish();
  macroCFinish();
  evalFinish();
  evalCFinish();
}

}  // namespace ada
