// Shared between the sources of the preprocessor (file loop, token scanner,
// directives, includes); not for other modules.
#pragma once

#include <deque>
#include <map>
#include <set>
#include <string>
#include <strings.h>
#include <vector>

#include "cfront/preprocessor/pp.h"
#include "util/text/nocase.h"

// One file of the analysis.
struct PpFileRecord {
  std::string name;
  std::string library;
  int language = 1;  // 0 assembler, 1 C, 2 C++
  int header = 0;
  int done = 0;
};

// One file of the chain of open files.
struct PpOpenFile {
  unsigned long id = 0;  // tells a record apart from a later one at the same address
  std::string name;
  CDeclFile* decl = nullptr;
  int language = 1;
  char* text = nullptr;  // tagged text, owned
  const char* textEnd = nullptr;
  int lineCount = 0;
  int analysed = 0;
  PpOpenFile* including = nullptr;

  // What is being read: the file text or the expansion buffer.
  const char* pos = nullptr;
  const char* end = nullptr;
  bool inExpansion = false;
  std::string expansion;
  const char* savedPos = nullptr;
  int savedLine = 0;
  int savedColumn = 0;

  int line = 1;
  int column = 0;
  bool atLineStart = true;  // only blanks and block comments so far on the line

  // The macro that guards the whole file (#ifndef G ... #endif around
  // everything), or empty; and whether it was defined when the file opened.
  std::string guard;
  bool guardDefinedAtOpen = false;

  int inactiveStart = 0;
  int state = PP_ACTIVE;
  std::vector<int> stateStack;
  std::deque<std::string> pendingAutoIncludes;
};

struct PpPushedToken {
  bool present = false;
  int cls = 0, code = 0, line = 0, column = 0, length = 0;
  CDeclFile* file = nullptr;
  const char* text = nullptr;
};

// An include whose second reading could change nothing while its guard is
// defined: wholly guarded, or marked #pragma once (empty guard).
struct PpReplayable {
  std::string guard;
  int unit = 0;  // the translation unit that last read or replayed it
};

struct PpModule {
  bool hasTable = false;
  std::map<std::string, PpFileRecord, NoCaseLess> table;
  // The found paths of the #include lines of every file read in this run,
  // by includer: what each analysed file read, also through the include
  // cache, which replays a header without reading it again.
  std::map<std::string, std::set<std::string>> includeGraph;
  PpOpenFile* current = nullptr;
  unsigned long nextId = 1;
  int cancelled = 0;
  int filesDone = 0;
  int filesTotal = 0;
  int progressMark = 0;
  std::set<std::string, NoCaseLess> once;
  std::map<std::string, PpReplayable> replayable;
  int unit = 0;  // translation units begun in this analysis
  std::vector<std::string> autoIncludes;
  std::vector<std::string> searches, replaces;
  KencAsmProject* asmProject = nullptr;

  int addFoundInclude = 0;
  int addFoundSysInclude = 0;
  int nestedComment = 0;
  int storeInactiveRefs = 0;
  int saveMacroExpansionText = 0;
  int storeMacroExpansionRefs = 0;
  int assertions = 0;
  int interruptStyle = 0;

  PpPushedToken pushed;
  // Line marks of the line being scanned.
  bool markCode = false, markComment = false, markPreprocessor = false;
  bool inBlockComment = false;

  // Position of the '#' of the directive being run.
  int dirLine = 0;
  int dirColumn = 0;
  // Where the directive's own text ends (past "asm" for #asm).
  const char* dirEnd = nullptr;
  // Set while an #asm block is read.
  bool inAsmBlock = false;
};
extern PpModule g_pp;

// The files the analysis of the named file read through its includes, at
// any depth, sorted; the file itself is not among them.
std::vector<std::string> pp_filesRead(const std::string& name);

struct PpDebugFlags {
  int define = 0;
  int file = 0;
  int include = 0;
  int mode = 0;
  int saveMacroExpansion = 0;
  int state = 0;
  int trace = 0;
};
extern PpDebugFlags g_ppDebug;

inline bool ppIsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
inline bool ppIsDigit(char c) { return c >= '0' && c <= '9'; }
inline bool ppIsIdentStart(char c) { return ppIsLetter(c) || c == '_' || c == '$'; }
inline bool ppIsIdentChar(char c) { return ppIsIdentStart(c) || ppIsDigit(c); }

// Consumes [start, end) of the current file: line marks, line and column.
void pp_countText(const char* start, const char* end);
void pp_lineMarksClear();
// The file's record in the table, or null.
PpFileRecord* pp_tableRecord(const std::string& name);
// The file whose id is given, when it is still open.
PpOpenFile* pp_openFileById(unsigned long id);
// The macro G when the text is wholly guarded: its first directive is
// "#ifndef G" or "#if !defined G" and the matching #endif, with no #else or
// #elif of its own, is its last, with nothing but blanks and comments
// around them. Empty otherwise.
std::string pp_wholeGuard(const char* text, const char* end);
// The last path component of a name (for traces).
const char* pp_baseName(const char* name);
