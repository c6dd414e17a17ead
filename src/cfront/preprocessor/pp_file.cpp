// The preprocessor's file table, the per-file loop and the chain of open
// files.
#include <cstdio>
#include <cstring>

#include "cfront/declarations/declev.h"
#include "cfront/preprocessor/file.h"
#include "cfront/preprocessor/incl.h"
#include "cfront/kenc_host.h"
#include "cfront/kenc_modules.h"
#include "cfront/kenc_project.h"
#include "cfront/parser/lex.h"
#include "cfront/parser/pars.h"
#include "cfront/preprocessor/lexsource.h"
#include "cfront/preprocessor/macro.h"
#include "cfront/preprocessor/pp_internal.h"
#include "cfront/parser/scan.h"
#include "util/system/debug.h"
#include "util/memory/mem.h"

// Module state shared by the directive, file and assembler sources.
PpModule g_pp;
PpDebugFlags g_ppDebug;

namespace {

PpPartners g_builtinPartners;
// While null the built-in partners are used, so ppSetPartners(nullptr) restores them.
PpPartners* g_partners = nullptr;

// Installed as the lexer's token source by ppInit and removed by ppFinish.
const LexSource kPpSource{ppNextToken, pp_Token, ppPushBackToken, ppCurrentFile};

const char* modeWord(int language) {
  switch (language) {
    case 0: return "Assembly";
    case 1: return "C";
    case 2: return "C++";
    default: return "unknown";
  }
}

void traceMode(const std::string& name, int language) {
  if (g_ppDebug.mode) std::printf("PP Mode: '%s' %s\n", name.c_str(), modeWord(language));
}

void setLexerLanguage(int language) {
  // Any other language, assembly included, leaves the C++ setting of lexer and parser as it was.
  if (language == 1 || language == 2) {
    lexSetCplusplus(language == 2 ? 1 : 0);
    parsSetCplusplus(language == 2 ? 1 : 0);
  }
}

// Frees an open file record without any message (the end of an analysis
// with files still open).
void freeOpenFile(PpOpenFile* f) {
  // Unlike pp_fileDestroy, this sends no message and records no open inactive region.
  memFree(f->text, "pp_fileAlloc");
  delete f;
}

PpOpenFile* pp_openSource(const char* name, int language) {
  while (g_pp.current) pp_fileDestroy();
  if (pp_fileOpen(name, language, nullptr, 0) != 0) return nullptr;
  PpOpenFile* f = g_pp.current;
  if (!f) return nullptr;
  // The global auto includes follow the per-file ones that pp_fileOpen queued.
  for (const std::string& a : g_pp.autoIncludes) f->pendingAutoIncludes.push_back(a);
  return f;
}

// After an include was read: whether reading it again could change nothing
// while its guard stays defined (a file read while its guard was already
// defined recorded nothing worth replaying).
void noteReplayable(const PpOpenFile& f) {
  const bool once = pp_onceContains(f.name.c_str()) != 0;
  const bool guarded = !f.guard.empty() && !f.guardDefinedAtOpen && macroCheckDefined(f.guard.c_str());
  // A once file is stored with an empty guard; a guarded one that newly defined its guard is
  // stored with the guard and the current unit, and any other file loses an earlier entry.
  if (once || guarded) g_pp.replayable[f.name] = PpReplayable{once ? std::string() : f.guard, g_pp.unit};
  else g_pp.replayable.erase(f.name);
}

void pp_analyzeAsmFile(const std::string& name) {
  // The assembler project must be set; pp_parseFileList checks it before calling.
  g_pp.asmProject->Analyze(name);
}

}  // namespace

// ---- partners ----

void PpPartners::TranslationUnit() {
  // Stands in for the parser: every token is taken from the token stream.
  while (Token() != 0) Next();
}

void PpPartners::Inactive(int /*store*/) {
  // The inactive tokens are read and thrown away, and store is ignored.
  int line, column, length;
  const char* text;
  CDeclFile* file;
  while (ppNextInactiveToken(&line, &column, &text, &length, &file) != 0) {
  }
}

void PpPartners::InterruptName(const char* name) {
  // The name is copied first, so the caller's buffer may go away after the call.
  if (name) decl_interruptName(memString(name, "pp_doPragma"));
}

PpPartners* ppPartners() { return g_partners ? g_partners : &g_builtinPartners; }
void ppSetPartners(PpPartners* partners) { g_partners = partners; }

// ---- helpers shared by the sources of the module ----

PpFileRecord* pp_tableRecord(const std::string& name) {
  // Null after ppFinish has dropped the table, or for a name never added.
  if (!g_pp.hasTable) return nullptr;
  auto it = g_pp.table.find(name);
  return it == g_pp.table.end() ? nullptr : &it->second;
}

PpOpenFile* pp_openFileById(unsigned long id) {
  // Only the open files are searched, innermost first.
  for (PpOpenFile* f = g_pp.current; f; f = f->including)
    if (f->id == id) return f;
  return nullptr;
}

const char* pp_baseName(const char* name) {
  // Only '/' separates: "a/b/c.h" gives "c.h", and null gives "".
  if (!name) return "";
  const char* slash = std::strrchr(name, '/');
  return slash ? slash + 1 : name;
}

// ---- set-up and settings ----

void pp_debugInit() {
  static bool registered = false;
  // The flags are registered once per process; later calls return at once.
  if (registered) return;
  registered = true;
  debugFlagLookup("pp", "define", DEBUG_TYPE_BOOL, &g_ppDebug.define);
  debugFlagLookup("pp", "file", DEBUG_TYPE_BOOL, &g_ppDebug.file);
  debugFlagLookup("pp", "include", DEBUG_TYPE_BOOL, &g_ppDebug.include);
  debugFlagLookup("pp", "mode", DEBUG_TYPE_BOOL, &g_ppDebug.mode);
  debugFlagLookup("pp", "save_macro_expansion", DEBUG_TYPE_BOOL, &g_ppDebug.saveMacroExpansion);
  debugFlagLookup("pp", "state", DEBUG_TYPE_BOOL, &g_ppDebug.state);
  debugFlagLookup("pp", "trace", DEBUG_TYPE_BOOL, &g_ppDebug.trace);
}

void ppInit() {
  pp_debugInit();
  g_pp.cancelled = 0;
  g_pp.table.clear();
  // The table must exist before ppAddFile can add to it.
  g_pp.hasTable = true;
  g_pp.replayable.clear();
  g_pp.unit = 0;
  lexSetSource(&kPpSource);
  macroSetPositionSource(ppPosition);
}

void ppAddFile(const char* name, int language, int header, const char* library) {
  if (!name || !g_pp.hasTable) return;
  // The first entry for a name wins, with its library, language and header flag kept.
  if (g_pp.table.count(name)) return;
  PpFileRecord r;
  r.name = name;
  r.library = library ? library : "";
  r.language = language;
  r.header = header ? 1 : 0;
  traceMode(r.name, language);
  g_pp.table.emplace(r.name, std::move(r));
}

std::vector<std::string> pp_filesRead(const std::string& name) {
  std::set<std::string> read;
  // A depth-first walk with an explicit stack; each path is taken once and the start file is left
  // out even through a cycle: with a, b and c including each other in a ring, a reads b and c.
  std::vector<std::string> work{name};
  while (!work.empty()) {
    const auto edges = g_pp.includeGraph.find(work.back());
    work.pop_back();
    if (edges == g_pp.includeGraph.end()) continue;
    for (const std::string& path : edges->second)
      if (path != name && read.insert(path).second) work.push_back(path);
  }
  return std::vector<std::string>(read.begin(), read.end());
}

// This only sets the flag; the loops and message functions test it.
void ppCancel() { g_pp.cancelled = 1; }

void ppFinish() {
  while (g_pp.current) {
    PpOpenFile* f = g_pp.current;
    g_pp.current = f->including;
    freeOpenFile(f);
  }
  // Each analysed file depends on every file it read, directly or through
  // its includes. A record not analysed in this run (a cancelled run) keeps
  // the dependencies stored by an earlier one.
  for (const auto& [name, r] : g_pp.table)
    if (r.done) kencProject()->SetIncludeDepends(r.name, pp_filesRead(r.name));
  g_pp.table.clear();
  g_pp.includeGraph.clear();
  g_pp.hasTable = false;
  g_pp.once.clear();
  g_pp.replayable.clear();
  g_pp.unit = 0;
  g_pp.autoIncludes.clear();
  g_pp.searches.clear();
  g_pp.replaces.clear();
  g_pp.asmProject = nullptr;
  // Every setting returns to its default, so each analysis needs its settings again after ppInit.
  g_pp.addFoundInclude = g_pp.addFoundSysInclude = g_pp.nestedComment = 0;
  g_pp.storeInactiveRefs = g_pp.saveMacroExpansionText = g_pp.storeMacroExpansionRefs = 0;
  g_pp.assertions = g_pp.interruptStyle = 0;
  g_pp.cancelled = 0;
  g_pp.filesDone = g_pp.filesTotal = g_pp.progressMark = 0;
  g_pp.pushed = PpPushedToken{};
  pp_lineMarksClear();
  lexSetSource(nullptr);
  macroSetPositionSource(nullptr);
}

void ppSetAsmProject(KencAsmProject* project) { g_pp.asmProject = project; }
void ppSetAddFoundInclude(int flag) { g_pp.addFoundInclude = flag; }
void ppSetAddFoundSysInclude(int flag) { g_pp.addFoundSysInclude = flag; }
void ppSetNestedComment(int flag) { g_pp.nestedComment = flag; }
void ppSetStoreInactiveRefs(int flag) { g_pp.storeInactiveRefs = flag; }
void ppSetSaveMacroExpansionText(int flag) { g_pp.saveMacroExpansionText = flag; }
void ppSetStoreMacroExpansionRefs(int flag) { g_pp.storeMacroExpansionRefs = flag; }
void ppSetStoreMacroFinalExpansionRefs(int /*flag*/) {}
void ppSetAutoInclude(const char* name) {
  if (name) g_pp.autoIncludes.push_back(name);
}
void ppSetIncludeReplaces(const std::vector<std::string>& searches, const std::vector<std::string>& replaces) {
  g_pp.searches = searches;
  g_pp.replaces = replaces;
}
void ppCompilerExtension(const char* name) {
  // Only "#assert", in any case, turns assertions on; nothing but ppFinish turns them off.
  if (name && strcasecmp(name, "#assert") == 0) g_pp.assertions = 1;
}
void ppSetInterruptStyle(int code) {
  // Any other code is ignored and keeps the previous style.
  if (code == 11 || code == 13) g_pp.interruptStyle = code;
}

// ---- position ----

void ppPosition(const char** name, unsigned long* line, unsigned long* column) {
  const PpOpenFile* f = g_pp.current;
  // Null outputs are skipped; with no open file the name is null and line and column are zero.
  if (name) *name = f ? f->name.c_str() : nullptr;
  if (line) *line = f ? static_cast<unsigned long>(f->line) : 0;
  if (column) *column = f ? static_cast<unsigned long>(f->column) : 0;
}

const char* ppCurrentFile() { return g_pp.current ? g_pp.current->name.c_str() : nullptr; }

// ---- the loop ----

int pp_parseFileList() {
  if (!g_pp.hasTable) return 0;
  std::vector<std::string> work;
  // Sources come first and headers after, each in table order, so a header is read as an include
  // before the loop reaches it.
  for (int header = 0; header <= 1; ++header)
    for (const auto& [name, r] : g_pp.table)
      if (r.header == header) work.push_back(r.name);
  g_pp.filesDone = 0;
  g_pp.filesTotal = static_cast<int>(work.size());
  int result = 0;
  PpPartners* partners = ppPartners();
  for (const std::string& name : work) {
    if (g_pp.cancelled || result != 0) break;
    PpFileRecord* r = pp_tableRecord(name);
    // A record already done, read as an include or by the assembler, is skipped.
    if (!r || r->done) continue;
    ++g_pp.filesDone;
    r->done = 1;
    const int language = r->language;
    if (language == 0 && g_pp.asmProject) {
      pp_analyzeAsmFile(name);
      continue;
    }
    // The unit number grows for each source opened, and replay entries carry it.
    ++g_pp.unit;
    if (!pp_openSource(name.c_str(), language)) continue;
    partners->TranslationUnit();
    // The first non-zero result stops the loop and is returned.
    result = partners->FileFinish();
    // Macros, include paths, scanner and once table are reset so nothing passes from one unit to
    // the next.
    macroFileEnd();
    inclFilePathsFree();
    scanReset();
    pp_onceClear();
  }
  pp_progress(0, 0);
  kencMsgAnalyze(nullptr, 0, 1.0f);
  kencMsgAnalyze(nullptr, 0, -1.0f);
  if (g_pp.cancelled) {
    while (g_pp.current) pp_fileDestroy();
    return KENC_CANCELLED;
  }
  return result;
}

// ---- the chain of open files ----

int pp_fileOpen(const char* name, int language, CDeclEntity* includeRef, int angle) {
  // Returns 1 for a null name, a file too large, a failed load or a cancel, and 0 otherwise.
  if (!name) return 1;
  if (const long long size = fileOversize(name)) {
    kencMsgFileTooLarge(name, size);
    return 1;
  }
  int lineCount = 0;
  char* text = fileLoadText(name, &lineCount);
  if (!text) {
    kencMsgOpenFailed(name);
    return 1;
  }
  if (g_ppDebug.file) std::printf("PP File: '%s'\n", name);
  PpPartners* partners = ppPartners();
  PpOpenFile* includer = g_pp.current;
  // A file opened with nothing open is a source; any other is an include.
  const bool source = includer == nullptr;
  int counted = 0;
  int analysed = 0;
  std::string library;
  CDeclFile* decl = nullptr;
  PpFileRecord* r = pp_tableRecord(name);
  if (r) library = r->library;
  if (source) {
    counted = analysed = 1;
    decl = partners->FileBegin(name, library.empty() ? nullptr : library.c_str(), lineCount, language == 2);
  } else {
    if (r && !r->header) {
      // A source file of the project included by another: its records come
      // from its own analysis, which this inclusion neither replaces nor
      // takes the place of.
    } else if (r) {
      if (!r->done) {
        r->done = 1;
        analysed = counted = 1;
        ++g_pp.filesDone;
      }
    } else {
      // An unknown file joins the table as a header in the includer's language when the add flag
      // for its bracket style is set. Either way filesDone and filesTotal both grow, so 3 of 10
      // becomes 4 of 11.
      if ((g_pp.addFoundInclude && !angle) || (g_pp.addFoundSysInclude && angle)) {
        kencIncludeFound(name);
        PpFileRecord added;
        added.name = name;
        added.language = includer->language;
        added.header = 1;
        added.done = 1;
        traceMode(added.name, added.language);
        if (g_pp.hasTable) g_pp.table.emplace(added.name, std::move(added));
        analysed = counted = 1;
      }
      ++g_pp.filesDone;
      ++g_pp.filesTotal;
    }
    // Without an include reference no declaration record begins, and pp_fileDestroy then ends
    // none.
    if (includeRef)
      decl = partners->FileBeginInclude(includeRef, name, library.empty() ? nullptr : library.c_str(),
                                        includer->decl, lineCount, analysed);
  }
  if (source) kencMsgFileBegin(name);
  else kencMsgIncludeBegin(name);
  macroFileBegin(name, language == 2);
  KencProject* project = kencProject();
  if (source) {
    // Project defines and include paths apply to sources only; includes inherit them.
    for (const std::string& d : project->FileDefines(name)) macroDefine(d.c_str(), 1, 0);
    inclFilePathsNew();
    for (const std::string& i : project->FileIncludes(name)) inclAddFilePath(i.c_str());
  }

  PpOpenFile* f = new PpOpenFile;
  f->id = g_pp.nextId++;
  f->name = name;
  f->decl = decl;
  f->language = language;
  f->text = text;
  // The text ends at its first NUL byte.
  f->textEnd = text + std::strlen(text);
  f->lineCount = lineCount;
  f->analysed = analysed;
  f->including = includer;
  f->pos = text;
  f->end = f->textEnd;
  if (!source) {
    // The guard is found before any of the file is read, and whether it was already defined is
    // kept for noteReplayable.
    f->guard = pp_wholeGuard(f->text, f->textEnd);
    f->guardDefinedAtOpen = !f->guard.empty() && macroCheckDefined(f->guard.c_str());
  }
  g_pp.current = f;
  if (source)
    for (const std::string& a : project->FileAutoIncludes(name)) f->pendingAutoIncludes.push_back(a);

  pp_lineMarksClear();
  setLexerLanguage(language);
  pp_stateSet(PP_ACTIVE, 1);
  g_pp.progressMark = 0;
  // A counted file reports as analysed and an uncounted include as included.
  pp_progress(counted, source ? 0 : 1);
  return g_pp.cancelled ? 1 : 0;
}

void pp_fileDestroy() {
  PpOpenFile* f = g_pp.current;
  if (!f) return;
  const bool include = f->including != nullptr;
  if (include && !g_pp.cancelled) {
    // Only an include that the declaration layer began has a record to end;
    // ending another would close its includer's.
    if (f->decl) ppPartners()->FileEndInclude();
    // The include's record and macro scope end before replay is noted, while g_pp.current is still
    // this file.
    macroFileEnd();
    noteReplayable(*f);
  }
  if (include) kencMsgIncludeEnd();
  else kencMsgFileEnd();
  while (!f->stateStack.empty()) pp_statePop();
  // A stray #else or #elif outside any group leaves the rest of the file
  // inactive; its region is recorded like that of an open group.
  if (f->state != PP_ACTIVE) pp_stateSet(PP_ACTIVE, f->line - 1);
  f->state = PP_NOFILE;
  g_pp.current = f->including;
  freeOpenFile(f);
  // A token pushed back from this file must not be read in its includer.
  g_pp.pushed = PpPushedToken{};
  pp_lineMarksClear();
  if (g_pp.current) setLexerLanguage(g_pp.current->language);
}

// ---- once table ----

void pp_onceAdd(const char* name) {
  // The once table lasts for one unit; pp_parseFileList clears it after each.
  if (name) g_pp.once.insert(name);
}
int pp_onceContains(const char* name) { return name && g_pp.once.count(name) ? 1 : 0; }
void pp_onceClear() { g_pp.once.clear(); }

int pp_fileNotOpen(const char* name) {
  // Returns 0 when the name is one of the open files, and 1 otherwise or for null.
  if (!name) return 1;
  for (const PpOpenFile* f = g_pp.current; f; f = f->including)
    if (f->name == name) return 0;
  return 1;
}

// ---- progress ----

void pp_progress(int counted, int nested) {
  if (g_pp.cancelled) return;
  const float fraction =
      g_pp.filesTotal == 0 ? 1.0f : static_cast<float>(g_pp.filesDone) / static_cast<float>(g_pp.filesTotal);
  const PpOpenFile* f = g_pp.current;
  // With no open file a parse-line message with a null name is sent.
  if (!f) {
    kencMsgParseLine(nullptr, 0, fraction);
    return;
  }
  // counted wins over nested.
  if (counted) kencMsgAnalyze(f->name.c_str(), g_pp.progressMark, fraction);
  else if (nested) kencMsgInclude(f->name.c_str(), g_pp.progressMark, fraction);
  else kencMsgParseLine(f->name.c_str(), g_pp.progressMark, fraction);
}
