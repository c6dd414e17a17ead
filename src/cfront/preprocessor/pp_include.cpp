// What the preprocessor reports besides tokens: #include lines and
// auto-includes, references to macros from directive lines, invocations and
// bodies, the saved texts of macro expansions, and the reference listener
// that hears the macro expander.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "cfront/declarations/decl.h"
#include "cfront/preprocessor/incl.h"
#include "cfront/kenc_host.h"
#include "cfront/parser/lex.h"
#include "cfront/preprocessor/macro.h"
#include "cfront/preprocessor/pp_internal.h"
#include "util/memory/mem.h"

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string trimBlanks(const std::string& s) {
  size_t first = 0;
  while (first < s.size() && isBlank(s[first])) ++first;
  size_t last = s.size();
  while (last > first && isBlank(s[last - 1])) --last;
  return s.substr(first, last - first);
}

void replaceAll(std::string& text, const std::string& search, const std::string& replace) {
  if (search.empty()) return;  // would never end
  for (size_t at = text.find(search); at != std::string::npos; at = text.find(search, at + replace.size()))
    text.replace(at, search.size(), replace);
}

// Takes a tagged text from a lookup or an expansion.
std::string takeText(char* text, const char* tag) {
  std::string s = text ? text : "";
  memFree(text, tag);
  return s;
}

void addInclude(const std::string& includer, const std::string& path) { g_pp.includeGraph[includer].insert(path); }

// Opens a found include unless the once table or the chain rules it out,
// or the include cache stands in for it. The cache only stands in for a
// file whose reading again could change nothing: one marked #pragma once,
// or one wholly guarded by a macro. While the guard is defined the file
// would give nothing: when it was read or replayed in this translation unit
// the cache still records that the includer depends on it (replaying
// nothing twice), otherwise it is passed over. With the guard undefined a
// file read in an earlier unit is replayed from the cache, one read in this
// unit (whose guard was undefined since) is read again. Every other file is
// read again each time: a header read under other macros (stddef.h with its
// __need_ macros) gives other declarations.
void openInclude(const std::string& path, CDeclEntity* ref, int angle) {
  PpOpenFile* f = g_pp.current;
  if (pp_onceContains(path.c_str()) || !pp_fileNotOpen(path.c_str())) return;
  auto it = g_pp.replayable.find(path);
  if (it != g_pp.replayable.end()) {
    PpReplayable& r = it->second;
    const bool thisUnit = r.unit == g_pp.unit;
    if (!r.guard.empty() && macroCheckDefined(r.guard.c_str())) {
      if (thisUnit) ppPartners()->FileCached(path.c_str());
      return;
    }
    if (!thisUnit && !ppPartners()->FileCached(path.c_str())) {
      r.unit = g_pp.unit;
      if (r.guard.empty()) pp_onceAdd(path.c_str());
      return;
    }
  }
  pp_fileOpen(path.c_str(), f->language, ref, angle);
}

// A walk over a text that steps over literals, comments and numbers and
// stops at identifiers, keeping line and column.
struct TextWalk {
  const char* p;
  const char* end;
  int line;
  int column;

  void advance() {
    if (*p == '\n') {
      ++line;
      column = 0;
    } else if (*p == '\t') {
      column = (column / 8 + 1) * 8;
    } else {
      ++column;
    }
    ++p;
  }
  // Moves to the next identifier; false at the end.
  bool toIdentifier() {
    while (p < end) {
      const char c = *p;
      if (ppIsIdentStart(c)) return true;
      if (c == '"' || c == '\'') {
        advance();
        while (p < end && *p != c) {
          if (*p == '\\' && p + 1 < end) advance();
          advance();
        }
        if (p < end) advance();
      } else if (c == '/' && p + 1 < end && p[1] == '*') {
        advance();
        advance();
        while (p < end && !(*p == '*' && p + 1 < end && p[1] == '/')) advance();
        if (p < end) {
          advance();
          advance();
        }
      } else if (c == '/' && p + 1 < end && p[1] == '/') {
        while (p < end && *p != '\n') advance();
      } else if (ppIsDigit(c)) {
        while (p < end && (ppIsIdentChar(*p) || *p == '.')) advance();
      } else {
        advance();
      }
    }
    return false;
  }
  std::string identifier() {
    const char* q = p;
    while (q < end && ppIsIdentChar(*q)) ++q;
    return std::string(p, q);
  }
};

// A reference to the macro of that name, resolved by the declaration layer.
void refMacro(const char* name, int refKind, int line, int column, int inactive, int create) {
  const char* body = nullptr;
  const int project = macroCheckDefinedProj(name, &body);
  ppPartners()->DelayMacro(refKind, name, line, column, g_pp.current->decl, create, project,
                           project ? body : nullptr, inactive);
}

int currentLine() { return g_pp.current ? g_pp.current->line : 0; }
int currentColumn() { return g_pp.current ? g_pp.current->column : 0; }

}  // namespace

// ---- includes ----

void pp_doInclude(const char* rest, const char** start, const char* end, bool next) {
  PpOpenFile* f = g_pp.current;
  const bool active = f->state == PP_ACTIVE;
  const int line = g_pp.dirLine;
  const int column = g_pp.dirColumn;
  while (isBlank(*rest)) ++rest;
  std::string text = rest;
  for (size_t i = 0; i < g_pp.searches.size() && i < g_pp.replaces.size(); ++i)
    replaceAll(text, g_pp.searches[i], g_pp.replaces[i]);
  if (text.empty() || (text[0] != '"' && text[0] != '\'' && text[0] != '<')) {
    std::string expanded = pp_expandDirectiveLine(text.c_str(), *start, end, active ? 1 : 0);
    if (!expanded.empty()) {
      replaceAll(expanded, "\\\"", "\"");
      text = trimBlanks(expanded);
    }
  }
  bool system = false;
  std::string name;
  if (!text.empty() && (text[0] == '"' || text[0] == '\'' || text[0] == '<')) {
    const char close = text[0] == '<' ? '>' : text[0];
    system = text[0] == '<';
    const size_t stop = text.find_first_of(std::string(1, close) + "\n", 1);
    name = text.substr(1, stop == std::string::npos ? std::string::npos : stop - 1);
  } else {
    name = text.substr(0, text.find_first_of(" \n"));
  }
  name = trimBlanks(name);

  char* foundText = nullptr;
  if (next) inclLookupNext(f->name.c_str(), name.c_str(), system ? 1 : 0, &foundText, active ? 1 : 0, line);
  else inclLookup(f->name.c_str(), name.c_str(), system ? 1 : 0, &foundText, active ? 1 : 0, line);
  const bool found = foundText != nullptr;
  const std::string path = found ? takeText(foundText, "inclLookup") : name;
  PpPartners* partners = ppPartners();
  if (active) {
    pp_countText(*start, end);
    *start = nullptr;
    CDeclEntity* ref = partners->RefInclude(path.c_str(), line, column, f->decl, found ? 0 : 1, 0);
    if (g_ppDebug.include)
      std::printf("PP: %s%sInclude '%s' [%lu,%lu]\n", found ? "" : "Unknown ", system ? "Sys " : "", path.c_str(),
                  static_cast<unsigned long>(line), static_cast<unsigned long>(column));
    if (found) {
      addInclude(f->name, path);
      openInclude(path, ref, system ? 1 : 0);
    }
  } else if (g_pp.storeInactiveRefs) {
    partners->RefInclude(path.c_str(), line, column, f->decl, found ? 0 : 1, 1);
  }
}

void pp_handleAutoInclude(const char* name) {
  PpOpenFile* f = g_pp.current;
  if (!name || !*name || !f) return;
  char* foundText = nullptr;
  inclLookup(f->name.c_str(), name, 0, &foundText, 1, 0);
  const std::string path = foundText ? takeText(foundText, "inclLookup") : std::string(name);
  CDeclEntity* ref = ppPartners()->RefByName(DREF_AUTO_INCLUDE, DECL_FILE, path.c_str(), 0, 0, f->decl, 1);
  if (g_ppDebug.include) std::printf("PP: Autoinclude '%s'\n", path.c_str());
  addInclude(f->name, path);
  openInclude(path, ref, 0);
}

// ---- expansions ----

std::string pp_expandDirectiveLine(const char* text, const char* start, const char* end, int active) {
  pp_saveMacroExpansion(start, end, 1);
  char* expanded;
  {
    PP_RefListener listener(active, 1);
    expanded = macroExpandLine(text, &listener, g_pp.assertions);
  }
  return takeText(expanded, "macroExpandLine");
}

void pp_saveMacroExpansion(const char* start, const char* end, int force) {
  PpOpenFile* f = g_pp.current;
  if (!g_pp.saveMacroExpansionText || !f || !start || end <= start) return;
  const std::string copy(start, end);
  TextWalk w{copy.c_str(), copy.c_str() + copy.size(), f->line, f->column};
  if (*w.p == '#' && w.toIdentifier()) {
    while (w.p < w.end && ppIsIdentChar(*w.p)) w.advance();
  }
  while (w.toIdentifier()) {
    const std::string name = w.identifier();
    const char* cursor = w.p;
    char* expansion = macroExpand(&cursor, nullptr);
    if (expansion || force) {
      ppPartners()->SaveMacroExpansion(f->decl, name.c_str(), expansion, w.line, w.column);
      if (g_ppDebug.saveMacroExpansion) {
        if (expansion)
          std::printf("MacroExpansion: [%d,%d] '%s' = '%s'\n", w.line, w.column, name.c_str(), expansion);
        else
          std::printf("MacroExpansion: [%d,%d] '%s' = NULL\n", w.line, w.column, name.c_str());
      }
    }
    memFree(expansion, "macroExpand");
    // On over the name and the character after it, so that the names in an
    // expanded macro's arguments get records of their own.
    for (size_t i = 0; i < name.size(); ++i) w.advance();
    if (w.p < w.end) w.advance();
  }
}

// ---- references ----

void pp_refDefine(CDeclEntity* macro, const char* params, const char* body) {
  PpOpenFile* f = g_pp.current;
  if (!f || !body) return;
  std::vector<std::string> names;
  if (params) {
    const std::string p = params;
    for (size_t from = 0;;) {
      const size_t comma = p.find(',', from);
      names.push_back(p.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
      if (comma == std::string::npos) break;
      from = comma + 1;
    }
    // The variable arguments: `...` is named __VA_ARGS__ in the body, `args...` args.
    std::string& last = names.back();
    if (last.size() >= 3 && last.compare(last.size() - 3, 3, "...") == 0)
      last = last.size() == 3 ? "__VA_ARGS__" : last.substr(0, last.size() - 3);
  }
  const int inactive = f->state != PP_ACTIVE ? 1 : 0;
  TextWalk w{body, body + std::strlen(body), 0, 0};
  while (w.toIdentifier()) {
    const std::string name = w.identifier();
    for (size_t i = 0; i < name.size(); ++i) w.advance();
    bool parameter = false;
    for (const std::string& n : names) parameter = parameter || n == name;
    if (!parameter && !lexIsKeyword(name.data(), static_cast<int>(name.size())))
      ppPartners()->RefMacroName(macro, name.c_str(), g_pp.dirLine, g_pp.dirColumn, f->decl, inactive);
  }
}

void pp_refNames(const char* text) {
  PpOpenFile* f = g_pp.current;
  if (!f || !text) return;
  const bool active = f->state == PP_ACTIVE;
  if (!active && !g_pp.storeInactiveRefs) return;
  TextWalk w{text, text + std::strlen(text), 0, 0};
  while (w.toIdentifier()) {
    const std::string name = w.identifier();
    for (size_t i = 0; i < name.size(); ++i) w.advance();
    if (name == "sizeof" || name == "defined") continue;
    refMacro(name.c_str(), DREF_USE, g_pp.dirLine, g_pp.dirColumn, active ? 0 : 1, 1);
  }
}

void pp_refMacroUse(const char* name, int fromSource, int argument, int /*undefined*/) {
  if (!g_pp.current || (!g_pp.storeMacroExpansionRefs && !fromSource)) return;
  const int kind = fromSource ? DREF_USE : DREF_MACRO_EXPAND;
  if (macroCheckDefined(name)) {
    refMacro(name, kind, currentLine(), currentColumn(), 0, 1);
  } else if (argument && !lexIsKeyword(name, static_cast<int>(std::strlen(name)))) {
    // An argument's words reach here unclassified: keywords name nothing,
    // and a word that names no entity yet makes none, since the parser
    // makes the references of the expansion anyway. Otherwise parameter
    // names in a prototype written through a macro, as in
    // "int f OF((z_stream *strm));", and member names after "->" became
    // unknown objects.
    ppPartners()->RefByName(kind, 0, name, currentLine(), currentColumn(), g_pp.current->decl, 0);
  }
}

void pp_refMacroUseCondition(const char* name, int fromSource, int /*argument*/, int undefined) {
  PpOpenFile* f = g_pp.current;
  if (!f || (!g_pp.storeMacroExpansionRefs && !fromSource)) return;
  if (undefined && f->analysed) kencMsgUndefinedMacro(f->name.c_str(), f->line, name);
  refMacro(name, fromSource ? DREF_USE : DREF_MACRO_EXPAND, f->line, f->column, 0, 1);
}

void pp_refMacroInactive(const char* name, int fromSource, int /*argument*/, int /*undefined*/) {
  if (!g_pp.current || !g_pp.storeInactiveRefs) return;
  if (!g_pp.storeMacroExpansionRefs && !fromSource) return;
  if (!macroCheckDefined(name)) return;
  refMacro(name, fromSource ? DREF_USE : DREF_MACRO_EXPAND, currentLine(), currentColumn(), 1, 0);
}

void pp_refMacroInactiveCondition(const char* name, int fromSource, int /*argument*/, int /*undefined*/) {
  if (!g_pp.current || !g_pp.storeInactiveRefs) return;
  if (!g_pp.storeMacroExpansionRefs && !fromSource) return;
  refMacro(name, fromSource ? DREF_USE : DREF_MACRO_EXPAND, currentLine(), currentColumn(), 1, 1);
}

// ---- the reference listener ----

void PP_RefListener::MacroName(const char* name, int fromSource, int undefined) {
  if (!name) return;
  // The expander offers every identifier of a substituted argument again; a
  // name that is no macro stays an ordinary identifier, so an argument
  // identifier heard that way still gets its reference at the end.
  if (!undefined || macroCheckDefined(name)) announced_.insert(name);
  if (source_ && condition_) pp_refMacroUseCondition(name, fromSource, 0, undefined);
  else if (source_) pp_refMacroUse(name, fromSource, 0, undefined);
  else if (condition_) pp_refMacroInactiveCondition(name, fromSource, 0, undefined);
  else pp_refMacroInactive(name, fromSource, 0, undefined);
}

void PP_RefListener::ArgumentIdentifier(const char* name, int fromSource) {
  if (name) arguments_.emplace(name, fromSource);  // an existing name keeps its first flag
}

PP_RefListener::~PP_RefListener() {
  for (const auto& [name, fromSource] : arguments_) {
    if (announced_.count(name)) continue;
    if (source_) pp_refMacroUse(name.c_str(), fromSource, 1, 0);
    else pp_refMacroInactive(name.c_str(), fromSource, 1, 0);
  }
}
