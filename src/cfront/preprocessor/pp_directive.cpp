// Preprocessor directives: reading and normalising a directive line,
// dispatching it, the conditional state of the current file with its stack
// and inactive regions, and the directives that change macros or pragmas.
#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>

#include "cfront/preprocessor/eval.h"
#include "cfront/parser/inlineasm.h"
#include "cfront/preprocessor/macro.h"
#include "cfront/preprocessor/pp_internal.h"

namespace {

// A debug label; any value other than the three named states, PP_NOFILE included, prints as
// "Nofile".
const char* stateName(int state) {
  switch (state) {
    case PP_ACTIVE: return "Active";
    case PP_FALSE: return "False";
    case PP_INACTIVE: return "Inactive";
    default: return "Nofile";
  }
}

// Only space and tab; form feed, vertical tab and carriage return are skipped by skipSpace alone.
bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Past "*/", or the end.
const char* skipBlockComment(const char* p, const char* end) {
  for (p += 2; p < end; ++p)
    if (*p == '*' && p + 1 < end && p[1] == '/') return p + 2;
  return end;
}

const char* skipBlanksAndComments(const char* p, const char* end) {
  for (;;) {
    while (p < end && isBlank(*p)) ++p;
    if (p + 1 < end && p[0] == '/' && p[1] == '*') {
      p = skipBlockComment(p, end);
      continue;
    }
    return p;
  }
}

// p is on the opening quote; returns past the literal (a newline ends it,
// unescaped).
const char* skipDirectiveLiteral(const char* p, const char* end) {
  const char quote = *p++;
  while (p < end && *p != quote && *p != '\n') p += (*p == '\\' && p + 1 < end) ? 2 : 1;
  if (p < end && *p == quote) ++p;
  return p > end ? end : p;
}

// An unclosed name stops before the newline without consuming it.
const char* skipAngleName(const char* p, const char* end) {
  ++p;
  while (p < end && *p != '>' && *p != '\n') ++p;
  if (p < end && *p == '>') ++p;
  return p;
}

const char* skipLineComment(const char* p, const char* end) {
  while (p < end && *p != '\n') p += (*p == '\\' && p + 1 < end && p[1] == '\n') ? 2 : 1;
  return p;
}

// The end of a directive starting at p: past its final newline, or the end
// of the text.
const char* directiveEnd(const char* p, const char* end, bool include) {
  while (p < end) {
    const char c = *p;
    if (c == '"' || c == '\'') p = skipDirectiveLiteral(p, end);
    else if (c == '<' && include) p = skipAngleName(p, end);
    else if (c == '/' && p + 1 < end && p[1] == '*') p = skipBlockComment(p, end);
    else if (c == '/' && p + 1 < end && p[1] == '/') p = skipLineComment(p, end);
    else if (c == '\\' && p + 1 < end && p[1] == '\n') p += 2;
    else if (c == '\n') return p + 1;
    else ++p;
  }
  return end;
}

// The directive text with blanks and comments squeezed to single blanks,
// continuations and newlines dropped, literals kept as written.
std::string normalise(const char* p, const char* end, bool include) {
  std::string out;
  auto blank = [&out] {
    // No blank is ever added at the start or after another blank.
    if (!out.empty() && out.back() != ' ') out += ' ';
  };
  while (p < end) {
    const char c = *p;
    if (isBlank(c)) {
      blank();
      ++p;
    } else if (c == '"' || c == '\'') {
      const char* q = skipDirectiveLiteral(p, end);
      out.append(p, q);
      p = q;
    } else if (c == '<' && include) {
      const char* q = skipAngleName(p, end);
      out.append(p, q);
      p = q;
    } else if (c == '/' && p + 1 < end && p[1] == '*') {
      blank();
      p = skipBlockComment(p, end);
    } else if (c == '/' && p + 1 < end && p[1] == '/') {
      blank();
      p = skipLineComment(p, end);
    } else if (c == '\\' && p + 1 < end && p[1] == '\n') {
      p += 2;
    } else if (c == '\n') {
      ++p;
    } else {
      out += c;
      ++p;
    }
  }
  // A blank left by a comment before the newline is dropped.
  if (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// Past blanks, comments and escaped newlines; past newlines too when
// lines is set.
const char* skipSpace(const char* p, const char* end, bool lines) {
  // Used by pp_wholeGuard, where lines decides whether a scan may run on to later lines.
  while (p < end) {
    const char c = *p;
    if (isBlank(c) || c == '\f' || c == '\v' || c == '\r' || (lines && c == '\n')) ++p;
    else if (c == '\\' && p + 1 < end && p[1] == '\n') p += 2;
    else if (c == '/' && p + 1 < end && p[1] == '*') p = skipBlockComment(p, end);
    else if (c == '/' && p + 1 < end && p[1] == '/') p = skipLineComment(p, end);
    else break;
  }
  return p;
}

// The identifier at p (empty when there is none); p moves past it.
std::string identifierAt(const char*& p, const char* end) {
  // The identifier is empty when p is not on an identifier character, and p is then left
  // unchanged.
  const char* start = p;
  while (p < end && ppIsIdentChar(*p)) ++p;
  return std::string(start, p);
}

// The newline that ends the logical line at p (or the end), stepping over
// literals, comments and escaped newlines.
const char* logicalLineEnd(const char* p, const char* end) {
  // Unlike directiveEnd, this stops on the newline without consuming it; a backslash steps over
  // any next character, so continued lines form one logical line.
  while (p < end && *p != '\n') {
    const char c = *p;
    if (c == '\\' && p + 1 < end) p += 2;
    else if (c == '"' || c == '\'') p = skipDirectiveLiteral(p, end);
    else if (c == '/' && p + 1 < end && p[1] == '*') p = skipBlockComment(p, end);
    else if (c == '/' && p + 1 < end && p[1] == '/') p = skipLineComment(p, end);
    else ++p;
  }
  return p;
}

// A string shorter than the prefix never matches.
bool startsWith(const std::string& s, const char* prefix) { return s.compare(0, std::strlen(prefix), prefix) == 0; }

void pp_doIf(const char* rest, const char* start, const char* end) {
  PpOpenFile* f = g_pp.current;
  const int line = g_pp.dirLine;
  // Only an active group evaluates its condition; the new state takes effect the line after the
  // directive, so the #if line itself is never in an inactive region.
  if (f->state == PP_ACTIVE) {
    const std::string expanded = pp_expandDirectiveLine(rest, start, end, 1);
    int value = 0;
    evalIfExpression(expanded.c_str(), &value, nullptr);
    pp_statePush(value ? PP_ACTIVE : PP_FALSE, line + 1);
  } else {
    {
      PP_RefListener listener(0, 1);
      macroRefLine(rest, &listener, g_pp.assertions);
    }
    // Inside an inactive group the condition is only scanned for references, and the group is
    // pushed INACTIVE; pp_doElif and pp_doElse change nothing for that state, so no branch of it
    // can become active.
    pp_statePush(PP_INACTIVE, line + 1);
  }
}

void pp_doIfdef(const char* rest, const char* start, const char* end, bool negate) {
  PpOpenFile* f = g_pp.current;
  // The names are referenced even in inactive groups.
  pp_refNames(rest);
  if (f->state == PP_ACTIVE) {
    pp_saveMacroExpansion(start, end, 1);
    const bool defined = macroCheckDefined(rest) != 0;
    // negate flips the test: #ifndef X with X undefined gives false != true, so the group is
    // ACTIVE.
    pp_statePush(defined != negate ? PP_ACTIVE : PP_FALSE, g_pp.dirLine + 1);
  } else {
    pp_statePush(PP_INACTIVE, g_pp.dirLine + 1);
  }
}

void pp_doElif(const char* rest, const char* start, const char* end) {
  PpOpenFile* f = g_pp.current;
  const int line = g_pp.dirLine;
  // An ACTIVE state here means an earlier branch was taken, so this and every later branch become
  // inactive from the #elif line on.
  if (f->state == PP_ACTIVE) {
    {
      PP_RefListener listener(0, 1);
      macroRefLine(rest, &listener, g_pp.assertions);
    }
    pp_stateSet(PP_INACTIVE, line);
  } else if (f->state == PP_FALSE) {
    pp_stateSet(PP_ACTIVE, line - 1);
    const std::string expanded = pp_expandDirectiveLine(rest, start, end, 1);
    int value = 0;
    evalIfExpression(expanded.c_str(), &value, nullptr);
    if (value) pp_stateSet(PP_ACTIVE, line);
    else pp_stateSet(PP_FALSE, line + 1);
  }
}

void pp_doElse() {
  PpOpenFile* f = g_pp.current;
  // A taken branch makes the #else line itself the start of the region; an untaken one ends its
  // region the line before, as in pp_doElif.
  if (f->state == PP_ACTIVE) pp_stateSet(PP_INACTIVE, g_pp.dirLine);
  else if (f->state == PP_FALSE) pp_stateSet(PP_ACTIVE, g_pp.dirLine - 1);
}

void pp_doDefine(const char* rest) {
  PpOpenFile* f = g_pp.current;
  const bool active = f->state == PP_ACTIVE;
  // Only an active #define changes the macro table; the name, parameters and body are still parsed
  // so an inactive one can be recorded.
  if (active) macroDefine(rest, 0, 0);
  const char* p = rest;
  std::string name;
  if (*p) {
    name += *p++;
    while (ppIsIdentChar(*p)) name += *p++;
  }
  bool hasParams = false;
  std::string params;
  // Parameters count only when "(" follows the name directly: "F(a, b) a+b" gives parameters "a,b"
  // and body "a+b", while "F (a) a" gives no parameters and body "(a) a".
  if (*p == '(') {
    hasParams = true;
    ++p;
    while (*p && *p != ')') {
      if (!isBlank(*p)) params += *p;
      ++p;
    }
    if (*p == ')') ++p;
  }
  if (*p == ' ') ++p;
  const std::string body = p;
  if (g_ppDebug.define) {
    if (hasParams)
      std::printf("PP: Define '%s' (%s) '%s' [%lu,%lu]\n", name.c_str(), params.c_str(), body.c_str(),
                  static_cast<unsigned long>(g_pp.dirLine), static_cast<unsigned long>(g_pp.dirColumn));
    else
      std::printf("PP: Define '%s' '%s' [%lu,%lu]\n", name.c_str(), body.c_str(),
                  static_cast<unsigned long>(g_pp.dirLine), static_cast<unsigned long>(g_pp.dirColumn));
  }
  // Inactive definitions are recorded only when storeInactiveRefs is set, marked not active.
  if (active || g_pp.storeInactiveRefs) {
    CDeclEntity* macro = ppPartners()->MacroDefine(name.c_str(), hasParams ? params.c_str() : nullptr, body.c_str(),
                                                   active ? 1 : 0, g_pp.dirLine, g_pp.dirColumn, f->decl);
    pp_refDefine(macro, hasParams ? params.c_str() : nullptr, body.c_str());
  }
}

void pp_doUndef(const char* rest) {
  // The macro is removed only in an active group, but its name is referenced in any state.
  if (g_pp.current->state == PP_ACTIVE) macroUndefine(rest);
  pp_refNames(rest);
}

// "#assert name(value)": the assertion is the rest without one leading
// blank, cut at the first blank.
std::string assertionOf(const char* rest) {
  // The rest " cpu(abc) more" gives "cpu(abc)"; an empty rest gives an empty assertion, which the
  // callers ignore.
  if (*rest == ' ') ++rest;
  return std::string(rest, std::strcspn(rest, " "));
}

// A source assertion is entered under the '#' form that the assertion tests
// of conditions look up, like those of the project and the compiler, so
// that #if #name(value) finds it.
std::string assertionKey(const std::string& assertion) {
  // The assertion must not be empty; "cpu(abc)" becomes "#cpu(abc)" and "#cpu(abc)" stays as it
  // is.
  return assertion[0] == '#' ? assertion : "#" + assertion;
}

void pp_doAssert(const char* rest) {
  PpOpenFile* f = g_pp.current;
  const std::string assertion = assertionOf(rest);
  if (assertion.empty()) return;
  const bool active = f->state == PP_ACTIVE;
  if (active) macroAssert(assertionKey(assertion).c_str(), 0);
  if (g_ppDebug.define)
    std::printf("PP: Assert '%s' [%lu,%lu]\n", assertion.c_str(), static_cast<unsigned long>(g_pp.dirLine),
                static_cast<unsigned long>(g_pp.dirColumn));
  // The declaration record keeps the assertion as written, without the added '#'.
  if (active || g_pp.storeInactiveRefs)
    ppPartners()->MacroDefine(assertion.c_str(), nullptr, nullptr, active ? 1 : 0, g_pp.dirLine, g_pp.dirColumn,
                              f->decl);
}

void pp_doUnassert(const char* rest) {
  const std::string assertion = assertionOf(rest);
  // Only an active #unassert removes the assertion, and it leaves no declaration record.
  if (!assertion.empty() && g_pp.current->state == PP_ACTIVE) macroUndefine(assertionKey(assertion).c_str());
}

// The next word of an interrupt pragma, split at blanks and tabs (and
// commas when given).
std::string nextWord(const char*& p, const char* separators) {
  while (*p && std::strchr(separators, *p)) ++p;
  // Leading separators are skipped, and an empty word means the text is used up.
  const char* start = p;
  while (*p && !std::strchr(separators, *p)) ++p;
  return std::string(start, p);
}

bool abbreviates(const std::string& word, const char* keyword) {
  // True when the word is a non-empty prefix of the keyword: "of" matches "off", and "o" matches
  // both "on" and "off".
  return !word.empty() && std::strncmp(keyword, word.c_str(), word.size()) == 0 && word.size() <= std::strlen(keyword);
}

// The pragma's keyword must be written in full: "#pragma" alone or a word
// that merely begins a keyword ("#pragma o") is another pragma.
void pp_doPragma(const char* rest) {
  PpOpenFile* f = g_pp.current;
  const char* p = rest;
  const std::string keyword = nextWord(p, " \t");
  if (keyword == "once") {
    pp_onceAdd(f->name.c_str());
    return;
  }
  if (keyword != "interrupt") return;
  if (g_pp.interruptStyle == 11) {
    int mode = 3;
    // The first word matching a keyword decides, and other words are passed over: "o" matches "on"
    // first, any prefix of "called" returns without a call, and with no match the mode keeps its
    // first value.
    for (std::string w = nextWord(p, " \t"); !w.empty(); w = nextWord(p, " \t")) {
      if (abbreviates(w, "called")) return;
      if (abbreviates(w, "on")) mode = 2;
      else if (abbreviates(w, "off")) mode = 1;
      else if (abbreviates(w, "reset")) mode = 4;
      else continue;
      break;
    }
    ppPartners()->InterruptPragma(mode);
  } else if (g_pp.interruptStyle == 13) {
    // Each word split at blanks, tabs or commas is passed as one interrupt name.
    for (std::string w = nextWord(p, " \t,"); !w.empty(); w = nextWord(p, " \t,"))
      ppPartners()->InterruptName(w.c_str());
  }
}

}  // namespace

void pp_handleDirective(const char** start) {
  PpOpenFile* f = g_pp.current;
  const char* hash = *start;
  // The directive's position is saved before any reading so the handlers and debug output report
  // where the '#' stood.
  g_pp.dirLine = f->line;
  g_pp.dirColumn = f->column;
  const char* end = f->end;
  const char* p = skipBlanksAndComments(hash + 1, end);
  // An #asm line inside an #asm block is part of the block: reading it as a
  // new block would nest one call per line, as deep as the file is long.
  if (end - p >= 3 && strncasecmp(p, "asm", 3) == 0 && !g_pp.inAsmBlock) {
    if (g_ppDebug.trace)
      std::printf("PP: '#asm' [%lu,%lu]\n", static_cast<unsigned long>(g_pp.dirLine),
                  static_cast<unsigned long>(g_pp.dirColumn));
    // The position moves past "asm" only; the block handler reads the rest of the block from
    // there.
    p += 3;
    pp_countText(hash, p);
    f->pos = p;
    g_pp.dirEnd = p;
    *start = nullptr;
    g_pp.inAsmBlock = true;
    asmHashBlock();
    g_pp.inAsmBlock = false;
    return;
  }
  const char* word = p;
  while (word < end && ppIsLetter(*word)) ++word;
  // include is set only when the run of letters is exactly "include" in any case; it lets
  // directiveEnd and normalise read an angle name as one unit.
  const bool include = word - p == 7 && strncasecmp(p, "include", 7) == 0;
  const char* dirEnd = directiveEnd(p, end, include);
  // The file position moves past the whole directive before dispatch, so a handler that opens an
  // include resumes the includer after it.
  f->pos = dirEnd;
  g_pp.dirEnd = dirEnd;
  const std::string text = normalise(p, dirEnd, include);
  if (g_ppDebug.trace)
    std::printf("PP: '#%s' [%lu,%lu]\n", text.c_str(), static_cast<unsigned long>(g_pp.dirLine),
                static_cast<unsigned long>(g_pp.dirColumn));

  const char* t = text.c_str();
  // Prefixes are tested in order, and "elseif" must come before "else", which it also matches.
  // Offsets skip the keyword and one blank: "elif(x)" passes "(x)" and "elif x" passes "x".
  // Unknown directives, #line and #error do nothing, and #assert and #unassert act only once
  // assertions are enabled.
  if (startsWith(text, "ifdef ")) pp_doIfdef(t + 6, hash, dirEnd, false);
  else if (startsWith(text, "ifndef ")) pp_doIfdef(t + 7, hash, dirEnd, true);
  else if (startsWith(text, "if ")) pp_doIf(t + 3, hash, dirEnd);
  else if (startsWith(text, "if(")) pp_doIf(t + 2, hash, dirEnd);
  else if (startsWith(text, "elif ") || startsWith(text, "elif(")) pp_doElif(t + 4 + (t[4] == ' '), hash, dirEnd);
  else if (startsWith(text, "elsif ") || startsWith(text, "elsif(")) pp_doElif(t + 5 + (t[5] == ' '), hash, dirEnd);
  else if (startsWith(text, "elseif ") || startsWith(text, "elseif("))
    pp_doElif(t + 6 + (t[6] == ' '), hash, dirEnd);
  else if (startsWith(text, "else")) pp_doElse();
  else if (startsWith(text, "endif")) pp_statePop();
  else if (startsWith(text, "include_next ")) pp_doInclude(t + 13, start, dirEnd, true);
  else if (startsWith(text, "include_next\"") || startsWith(text, "include_next<"))
    pp_doInclude(t + 12, start, dirEnd, true);
  else if (startsWith(text, "include ")) pp_doInclude(t + 8, start, dirEnd);
  else if (startsWith(text, "include\"") || startsWith(text, "include<")) pp_doInclude(t + 7, start, dirEnd);
  else if (startsWith(text, "define ")) pp_doDefine(t + 7);
  else if (startsWith(text, "undef ")) pp_doUndef(t + 6);
  else if (startsWith(text, "line ") || startsWith(text, "error")) return;
  else if (startsWith(text, "pragma")) pp_doPragma(t + 6);
  else if (startsWith(text, "assert") && g_pp.assertions) pp_doAssert(t + 6);
  else if (startsWith(text, "unassert") && g_pp.assertions) pp_doUnassert(t + 8);
}

void pp_statePush(int state, int line) {
  PpOpenFile* f = g_pp.current;
  if (!f) return;
  if (g_ppDebug.state) {
    if (!f->name.empty())
      std::printf("PP: Push State -> %s  [%s, %lu]\n", stateName(f->state), pp_baseName(f->name.c_str()),
                  static_cast<unsigned long>(f->line));
    else
      std::printf("PP: Push State -> %s\n", stateName(f->state));
  }
  // The outer state is saved on the file's own stack, so conditionals never cross a file boundary.
  f->stateStack.push_back(f->state);
  pp_stateSet(state, line);
}

void pp_statePop() {
  PpOpenFile* f = g_pp.current;
  // An #endif with no open group is ignored.
  if (!f || f->stateStack.empty()) return;
  if (g_ppDebug.state) {
    if (!f->name.empty())
      std::printf("PP: Pop State -> %s  [%s, %lu]\n", stateName(f->state), pp_baseName(f->name.c_str()),
                  static_cast<unsigned long>(f->line));
    else
      std::printf("PP: Set State -> %s\n", stateName(f->state));
  }
  const int saved = f->stateStack.back();
  f->stateStack.pop_back();
  // The restored state takes effect one line before the file's current line, closing the region
  // before it.
  pp_stateSet(saved, f->line - 1);
}

void pp_stateSet(int state, int line) {
  PpOpenFile* f = g_pp.current;
  if (!f) return;
  const bool inactive = f->state == PP_FALSE || f->state == PP_INACTIVE;
  // Leaving ACTIVE opens a region at line; a change between FALSE and INACTIVE keeps the region's
  // start; returning to ACTIVE reports inactiveStart through line, but only for analysed files and
  // not after a cancel.
  if (f->state == PP_ACTIVE && state != PP_ACTIVE) {
    f->inactiveStart = line;
  } else if (inactive && state == PP_ACTIVE && !g_pp.cancelled) {
    // A group closed on the line after it opened holds no line at all.
    if (f->analysed && line >= f->inactiveStart) ppPartners()->InactiveLines(f->inactiveStart, line, f->decl);
  }
  if (g_ppDebug.state) {
    if (!f->name.empty())
      std::printf("PP: Set State -> %s  [%s, %lu]\n", stateName(state), pp_baseName(f->name.c_str()),
                  static_cast<unsigned long>(line));
    else
      std::printf("PP: Set State -> %s\n", stateName(state));
  }
  f->state = state;
}

std::string pp_wholeGuard(const char* text, const char* end) {
  // Returns the guard name only when the whole text is one group opened by "#ifndef G", "#if
  // !defined(G)" or "#if !defined G", with nothing but blanks and comments around it and no #else
  // or #elif at its top level: "#ifndef A_H\n#define A_H\n#endif\n" gives "A_H".
  if (!text || end <= text) return {};
  const char* p = skipSpace(text, end, true);
  if (p >= end || *p != '#') return {};
  p = skipSpace(p + 1, end, false);
  const std::string word = identifierAt(p, end);
  p = skipSpace(p, end, false);
  std::string guard;
  if (word == "ifndef") {
    guard = identifierAt(p, end);
  } else if (word == "if" && p < end && *p == '!') {
    p = skipSpace(p + 1, end, false);
    if (identifierAt(p, end) != "defined") return {};
    p = skipSpace(p, end, false);
    const bool paren = p < end && *p == '(';
    if (paren) p = skipSpace(p + 1, end, false);
    guard = identifierAt(p, end);
    p = skipSpace(p, end, false);
    if (paren) {
      if (p >= end || *p != ')') return {};
      ++p;
    }
  }
  p = skipSpace(p, end, false);
  // The guard line must end right after the name: "#ifndef G extra" gives no guard.
  if (guard.empty() || (p < end && *p != '\n')) return {};
  // depth counts open groups; an #else or #elif in a nested group is allowed.
  for (int depth = 1; p < end;) {
    p = skipSpace(p, end, true);
    if (p >= end) break;
    if (*p == '#') {
      const char* q = skipSpace(p + 1, end, false);
      const std::string directive = identifierAt(q, end);
      if (directive == "if" || directive == "ifdef" || directive == "ifndef") {
        ++depth;
      } else if (directive == "endif" && --depth == 0) {
        // Any text after the closing #endif other than blanks and comments means no guard.
        return skipSpace(logicalLineEnd(q, end), end, true) >= end ? guard : std::string();
      } else if (depth == 1 && (directive == "else" || directive == "elif")) {
        return {};
      }
    }
    p = logicalLineEnd(p, end);
  }
  return {};
}
