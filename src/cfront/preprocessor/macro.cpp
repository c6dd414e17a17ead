// The macro table: definitions, the pending list, the per-file records of
// include caching, system names and macro list files.

#include "cfront/preprocessor/macro.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "cfront/kenc_host.h"
#include "cfront/preprocessor/macro_internal.h"
#include "util/system/debug.h"
#include "util/system/fil.h"
#include "util/containers/ls.h"
#include "util/memory/mem.h"
#include "util/containers/tbl.h"
#include "util/system/time.h"

MacroDebugFlags g_macroDebug;

namespace {

// What an included file did to the table, replayed when a later translation
// unit reuses the file's cached analysis instead of reading it.
class MacroFileAction {
 public:
  virtual ~MacroFileAction() = default;
  virtual void Apply() = 0;
};

// One record per opened file. Reference counted: the open-file stack, the
// including file's child list and the cache each hold a reference.
struct MacroFile {
  int generation = 0;  // translation unit in which it was made or last replayed
  int refs = 1;
  std::string name;
  int cplusplus = 0;
  std::vector<std::unique_ptr<MacroFileAction>> actions;
  std::vector<MacroFile*> children;  // the files it included, in order
  MacroFile* including = nullptr;    // the open-file stack; not a reference
};

// The definitions in force in a translation unit, by name. Each entry owns
// its definition; the key is the definition's own name text. Looked up for
// every identifier of the source, and filled again for every unit from the
// cached records, so it is a hash table.
class MacroTable {
 public:
  MacroTable() = default;
  MacroTable(const MacroTable&) = delete;
  MacroTable& operator=(const MacroTable&) = delete;
  ~MacroTable() {
    for (auto& entry : map_) macro_defineFree(entry.second);
  }
  // Takes the definition, replacing (and freeing) one of the same name.
  void Replace(MacroDefine* d) {
    auto it = map_.find(std::string_view(d->name));
    if (it == map_.end()) {
      map_.emplace(std::string_view(d->name), d);
      return;
    }
    // The key points into the old definition's name: re-key the node
    // before that definition goes.
    auto node = map_.extract(it);
    MacroDefine* old = node.mapped();
    node.key() = std::string_view(d->name);
    node.mapped() = d;
    map_.insert(std::move(node));
    macro_defineFree(old);
  }
  void Remove(const char* name) {
    auto it = map_.find(std::string_view(name));
    if (it == map_.end()) return;
    MacroDefine* d = it->second;
    map_.erase(it);
    macro_defineFree(d);
  }
  MacroDefine* Find(const char* name) const {
    auto it = map_.find(std::string_view(name));
    return it == map_.end() ? nullptr : it->second;
  }

 private:
  std::unordered_map<std::string_view, MacroDefine*> map_;
};

struct MacroState {
  std::unique_ptr<MacroTable> table;  // while a translation unit is open
  Ls* pending = nullptr;   // definitions made while no table exists
  MacroFile* top = nullptr;
  int counter = 0;         // translation units begun in this analysis
  Tbl* cache = nullptr;    // file name -> latest MacroFile*, while caching is on
  std::string projectDir;
  std::vector<std::string> listFilesOpen;  // list files being read, innermost last
  std::unordered_set<MacroFile*> live;     // every record not yet freed
};

MacroState S;
MacroListFileErrorFn g_listFileError = nullptr;
MacroPositionFn g_position = nullptr;

void defineFreeCB(void* item) { macro_defineFree(static_cast<MacroDefine*>(item)); }

// Inserts a definition (its reference passes to the table), replacing any
// definition of the same name.
void table_replace(MacroDefine* d) { S.table->Replace(d); }

class MacroFileDefine : public MacroFileAction {
 public:
  explicit MacroFileDefine(MacroDefine* d) : def_(macro_defineCopy(d)) {}
  ~MacroFileDefine() override { macro_defineFree(def_); }
  void Apply() override {
    if (S.table) table_replace(macro_defineCopy(def_));
  }

 private:
  MacroDefine* def_;
};

class MacroFileUndefine : public MacroFileAction {
 public:
  explicit MacroFileUndefine(const std::string& name)
      : name_(memString(name.c_str(), "MacroFileUndefine")) {}
  ~MacroFileUndefine() override { memFree(name_, "MacroFileUndefine"); }
  void Apply() override {
    if (S.table) S.table->Remove(name_);
  }

 private:
  char* name_;
};

MacroFile* macro_fileAlloc(const char* name, int cplusplus) {
  MacroFile* f = new MacroFile;
  f->name = name ? name : "";
  f->cplusplus = cplusplus;
  S.live.insert(f);
  if (g_macroDebug.file) std::printf("Mem: FileAlloc '%s'\n", f->name.c_str());
  return f;
}

MacroFile* macro_fileCopy(MacroFile* f) {
  ++f->refs;
  if (g_macroDebug.file) std::printf("Mem: FileCopy '%s' [ref #%d]\n", f->name.c_str(), f->refs);
  return f;
}

void macro_fileFree(MacroFile* f) {
  if (!f) return;
  --f->refs;
  if (g_macroDebug.file) std::printf("Mem: FileFree '%s' [ref #%d]\n", f->name.c_str(), f->refs);
  if (f->refs > 0) return;
  std::vector<MacroFile*> children = std::move(f->children);
  S.live.erase(f);
  delete f;
  for (MacroFile* c : children) macro_fileFree(c);
}

void cacheFreeCB(void* key, void* data) {
  memFree(key, "macroFileBegin");
  macro_fileFree(static_cast<MacroFile*>(data));
}

// Whether what a definition or undefinition does must be recorded for a
// later replay: only for files that are included, while caching is on.
bool recordingActions() { return S.cache && S.top && S.top->including; }

// Step 4 of a definition: into the table (recorded for replay), or, while no
// translation unit is open, onto the pending list.
void macro_enter(MacroDefine* d) {
  if (S.table) {
    if (recordingActions()) S.top->actions.push_back(std::make_unique<MacroFileDefine>(d));
    table_replace(d);
    return;
  }
  if (!S.pending) S.pending = lsCBNew(defineFreeCB);
  lsInsert(S.pending, LS_LAST, d);
}

// Replays a cached record and, depth first in list order, the records of
// the files it included. A record already applied in this translation unit
// (its generation is the current one) is passed over, which also ends
// cycles between records.
void macro_replay(MacroFile* root) {
  std::vector<MacroFile*> work{root};
  while (!work.empty()) {
    MacroFile* f = work.back();
    work.pop_back();
    if (f->generation == S.counter) continue;
    f->generation = S.counter;
    for (auto& a : f->actions) a->Apply();
    for (auto it = f->children.rbegin(); it != f->children.rend(); ++it) work.push_back(*it);
  }
}

std::string removeBlanks(const std::string& s) {
  std::string out;
  for (char c : s)
    if (c != ' ' && c != '\t') out += c;
  return out;
}

// Normalises a definition text: runs of blanks and tabs become one blank
// (none at the start of a line), a backslash before a newline is dropped,
// newlines are kept once (none at the start), quoted literals are copied
// unchanged.
std::string normaliseDefinition(const char* t) {
  std::string out;
  bool lineStart = true;
  for (size_t i = 0; t[i] != '\0';) {
    char c = t[i];
    if (c == '"' || c == '\'') {
      out += t[i++];
      while (t[i] != '\0' && t[i] != c) {
        if (t[i] == '\\' && t[i + 1] != '\0') out += t[i++];
        out += t[i++];
      }
      if (t[i] == c) out += t[i++];
      lineStart = false;
    } else if (c == '\\' && t[i + 1] == '\n') {
      ++i;
    } else if (c == ' ' || c == '\t') {
      while (t[i] == ' ' || t[i] == '\t') ++i;
      if (!lineStart) out += ' ';
    } else if (c == '\n') {
      if (!out.empty() && out.back() != '\n') out += '\n';
      lineStart = true;
      ++i;
    } else {
      out += c;
      lineStart = false;
      ++i;
    }
  }
  return out;
}

// The absolute name of a macro list file: relative names are taken against
// the project's directory. Backslashes of names written on Windows count as
// separators.
std::string listFileName(const char* name) {
  std::string n = name ? name : "";
  if (n.empty()) return n;
  char* joined = nullptr;
  if (!filIsAbs(n.c_str()) && !S.projectDir.empty()) {
    filNameDir(S.projectDir.c_str(), n.c_str(), &joined);
  }
  char* abs = filMakeAbs(joined ? joined : n.c_str());
  std::string result = abs ? abs : n;
  memFree(abs, "filMakeAbs");
  memFree(joined, "filNameDir");
  return result;
}

// Reads a macro list file and hands each non-empty line, after leading
// blanks and the directive keyword, to the given action.
template <typename LineFn>
void readListFile(const char* name, const char* keyword, LineFn action) {
  std::string path = listFileName(name);
  long size = 0;
  // Only regular files: a device or a pipe named here must not block the run.
  char* text = nullptr;
  if (!path.empty() && filIsFile(path.c_str()) && filSize(path.c_str(), &size) == 0) {
    text = filLoad(path.c_str());
  }
  if (!text) {
    if (g_listFileError) g_listFileError(path.c_str());
    return;
  }
  // A list file that names itself (directly or through others) is read once.
  for (const std::string& open : S.listFilesOpen) {
    if (open == path) {
      memFree(text, "filLoad");
      return;
    }
  }
  S.listFilesOpen.push_back(path);

  // filLoad ends every line with '\n' and drops carriage returns before
  // newlines; continuation lines are joined here.
  std::string all;
  for (const char* p = text; *p; ++p) {
    if (p[0] == '\\' && p[1] == '\n') {
      ++p;
      continue;
    }
    all += *p;
  }
  memFree(text, "filLoad");

  size_t keywordLength = std::strlen(keyword);
  size_t start = 0;
  while (start < all.size()) {
    size_t end = all.find('\n', start);
    if (end == std::string::npos) end = all.size();
    std::string line = all.substr(start, end - start);
    start = end + 1;
    size_t i = line.find_first_not_of(" \t");
    if (i == std::string::npos) continue;
    if (line.compare(i, keywordLength, keyword) == 0) {
      i += keywordLength;
      while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    }
    if (i < line.size()) action(line.c_str() + i);
  }
  S.listFilesOpen.pop_back();
}

const char* trueFalse(int v) { return v ? "True" : "False"; }

}  // namespace

// ---- set-up and lifecycle ----

void macro_debugInit() {
  static bool done = false;
  if (done) return;
  done = true;
  debugFlagLookup("macro", "check", DEBUG_TYPE_BOOL, &g_macroDebug.check);
  debugFlagLookup("macro", "define", DEBUG_TYPE_BOOL, &g_macroDebug.define);
  debugFlagLookup("macro", "expandline", DEBUG_TYPE_BOOL, &g_macroDebug.expandline);
  debugFlagLookup("macro", "expand", DEBUG_TYPE_BOOL, &g_macroDebug.expand);
  debugFlagLookup("macro", "expand2", DEBUG_TYPE_BOOL, &g_macroDebug.expand2);
  debugFlagLookup("macro", "expand3", DEBUG_TYPE_BOOL, &g_macroDebug.expand3);
  debugFlagLookup("macro", "file", DEBUG_TYPE_BOOL, &g_macroDebug.file);
  if (g_macroDebug.expand3) g_macroDebug.expand2 = 1;
  if (g_macroDebug.expand2) g_macroDebug.expand = 1;
}

void macroInit() {
  macro_debugInit();
  lsDestroy(S.pending);
  S.pending = lsCBNew(defineFreeCB);
  S.counter = 0;
}

void macroFinish() {
  while (S.top) {
    MacroFile* f = S.top;
    S.top = f->including;
    macro_fileFree(f);
  }
  lsDestroy(S.pending);
  S.pending = nullptr;
  S.table.reset();
  // Records can reach one another in a cycle (an include that reuses a file
  // open around it): detach every child list before releasing anything.
  std::vector<MacroFile*> detached;
  for (MacroFile* f : S.live) {
    for (MacroFile* c : f->children) detached.push_back(c);
    f->children.clear();
  }
  for (MacroFile* c : detached) macro_fileFree(c);
  tblDestroy(S.cache);
  S.cache = nullptr;
  S.counter = 0;
  S.projectDir.clear();
  S.listFilesOpen.clear();
}

void macroSetCacheInclude(int on) {
  if (on && !S.cache) {
    S.cache = tblCreateTable(1, tblCMPString, cacheFreeCB);
  } else if (!on && S.cache) {
    tblDestroy(S.cache);
    S.cache = nullptr;
  }
}

void macroSetProjectDir(const char* directory) { S.projectDir = directory ? directory : ""; }
void macroSetListFileErrorHandler(MacroListFileErrorFn handler) { g_listFileError = handler; }
void macroSetPositionSource(MacroPositionFn source) { g_position = source; }

void macro_warnTooDeep() {
  static std::string warned;  // the file last told about
  const char* file = S.top ? S.top->name.c_str() : "";
  unsigned long line = 0;
  if (g_position) g_position(&file, &line, nullptr);
  if (!file || warned == file) return;
  warned = file;
  kencMsgSourceWarning(file, static_cast<int>(line), "macros nested too deeply or expanding too far; the rest is not expanded");
}

// ---- definition records ----

MacroDefine* macro_defineAlloc(const char* text, int nameValue, int project) {
  std::string s = normaliseDefinition(text ? text : "");
  size_t n = s.size();
  size_t i = 0;
  if (i < n && s[i] == ' ') ++i;
  size_t nameStart = i;
  if (i < n) {
    ++i;
    while (i < n && macroIsIdentChar(s[i])) ++i;
  }
  std::string name = s.substr(nameStart, i - nameStart);

  bool functionLike = i < n && s[i] == '(';
  bool hasBody = true;
  std::string paramText;
  if (functionLike) {
    size_t close = s.find(')', i + 1);
    if (close == std::string::npos) {
      paramText = removeBlanks(s.substr(i + 1));
      hasBody = false;
      i = n;
    } else {
      paramText = removeBlanks(s.substr(i + 1, close - i - 1));
      i = close + 1;
    }
  }
  std::string body;
  if (hasBody) {
    if (i < n && s[i] == ' ') ++i;
    // The project form NAME=VALUE: the '=' becomes a blank in the stored
    // text, so defining the text again gives the same macro.
    if (nameValue && i < n && s[i] == '=') {
      s[i++] = ' ';
      if (i < n && s[i] == ' ') ++i;
    }
    body = s.substr(i);
  }

  MacroDefine* d = static_cast<MacroDefine*>(memCalloc(sizeof(MacroDefine), "macro_defineAlloc"));
  d->refs = 1;
  d->project = project;
  d->text = memString(s.c_str(), "macro_defineAlloc");
  d->name = memString(name.c_str(), "macro_defineAlloc");
  d->body = hasBody ? memString(body.c_str(), "macro_defineAlloc") : nullptr;
  if (functionLike) {
    d->paramText = memString(paramText.c_str(), "macro_defineAlloc");
    std::vector<std::string> names;
    size_t from = 0;
    for (;;) {
      size_t comma = paramText.find(',', from);
      names.push_back(paramText.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
      if (comma == std::string::npos) break;
      from = comma + 1;
    }
    std::string& last = names.back();
    if (last.size() >= 3 && last.compare(last.size() - 3, 3, "...") == 0) {
      d->variadic = 1;
      last = last.size() == 3 ? "__VA_ARGS__" : last.substr(0, last.size() - 3);
    }
    d->paramCount = static_cast<int>(names.size());
    d->params = static_cast<char**>(
        memCalloc(static_cast<int>(sizeof(char*) * names.size()), "macro_defineAlloc"));
    for (size_t k = 0; k < names.size(); ++k) d->params[k] = memString(names[k].c_str(), "macro_defineAlloc");
  }
  return d;
}

MacroDefine* macro_defineCopy(MacroDefine* definition) {
  if (definition) ++definition->refs;
  return definition;
}

void macro_defineFree(MacroDefine* d) {
  if (!d || --d->refs > 0) return;
  memFree(d->text, "macro_defineFree");
  memFree(d->name, "macro_defineFree");
  memFree(d->body, "macro_defineFree");
  memFree(d->paramText, "macro_defineFree");
  for (int k = 0; k < d->paramCount; ++k) memFree(d->params[k], "macro_defineFree");
  memFree(d->params, "macro_defineFree");
  memFree(d, "macro_defineFree");
}

// ---- definitions ----

void macroDefine(const char* text, int nameValue, int project) {
  if (!text || !*text) return;
  if (text[0] == '#') {
    macroAssert(text, project);
    return;
  }
  // Only project texts name list files: a "#define @name" line in a source
  // must not make the analyzer read a file the source chooses.
  if (text[0] == '@' && nameValue) {
    std::string rest = text + 1;
    if (!rest.empty() && rest.back() == '=') rest.pop_back();
    macroDefineFile(rest.c_str(), project);
    return;
  }
  MacroDefine* d = macro_defineAlloc(text, nameValue, project);
  if (g_macroDebug.define) {
    std::printf("Macro: Define '%s'", d->name);
    if (d->paramText) std::printf(" (%s)", d->paramText);
    if (d->body) std::printf(" = '%s'", d->body);
    std::printf("\n");
  }
  macro_enter(d);
}

void macroAssert(const char* text, int project) {
  std::string s = text ? text : "";
  if (!s.empty() && s.back() == '=') s.pop_back();
  MacroDefine* d = static_cast<MacroDefine*>(memCalloc(sizeof(MacroDefine), "macroAssert"));
  d->refs = 1;
  d->project = project;
  d->text = memString(s.c_str(), "macroAssert");
  d->name = memString(s.c_str(), "macroAssert");
  d->body = memString("1", "macroAssert");
  macro_enter(d);
  if (g_macroDebug.define) std::printf("Macro: Assert '%s'\n", s.c_str());
}

void macroUndefine(const char* text) {
  if (!text) return;
  while (*text == ' ' || *text == '\t') ++text;
  size_t len = std::strcspn(text, " \t");
  std::string name(text, len);
  if (g_macroDebug.define) std::printf("Macro: Undefine '%s'\n", name.c_str());
  if (!name.empty() && name[0] == '@') {
    macroUndefineFile(name.c_str() + 1);
    return;
  }
  if (S.table) {
    S.table->Remove(name.c_str());
    if (recordingActions()) S.top->actions.push_back(std::make_unique<MacroFileUndefine>(name));
    return;
  }
  if (!S.pending) return;
  for (int pos = lsSize(S.pending); pos >= 1; --pos) {
    MacroDefine* d = static_cast<MacroDefine*>(lsGet(S.pending, pos));
    if (d && name == d->name) lsDelete(S.pending, pos);
  }
}

void macroDefineFile(const char* name, int project) {
  readListFile(name, "#define", [project](const char* line) { macroDefine(line, 1, project); });
}

void macroUndefineFile(const char* name) {
  readListFile(name, "#undef", [](const char* line) { macroUndefine(line); });
}

void macroDefineList(const char* const* entries, int project) {
  for (; entries && *entries; ++entries) macroDefine(*entries, 1, project);
}

void macroUndefineList(const char* const* entries) {
  for (; entries && *entries; ++entries) macroUndefine(*entries);
}

// ---- queries ----

MacroDefine* macro_lookup(const char* name) {
  if (!S.table || !name) return nullptr;
  return S.table->Find(name);
}

int macro_lookupSystem(const char* name, char** text) {
  if (text) *text = nullptr;
  if (!name || name[0] != '_' || name[1] != '_' || !S.top) return 0;
  std::string value;
  if (std::strcmp(name, "__KENC__") == 0) {
    value = "1";
  } else if (std::strcmp(name, "__LINE__") == 0 || std::strcmp(name, "__FILE__") == 0) {
    const char* file = S.top->name.c_str();
    unsigned long line = 0;
    if (g_position) g_position(&file, &line, nullptr);
    if (name[2] == 'L') {
      value = std::to_string(line);
    } else {
      value = std::string("\"") + (file ? file : "") + "\"";
    }
  } else if (std::strcmp(name, "__DATE__") == 0 || std::strcmp(name, "__TIME__") == 0) {
    timeRecord now;
    timeNow(&now);
    char* t = name[2] == 'D' ? timeStrFixed3(&now) : timeStrFixed4(&now);
    value = std::string("\"") + (t ? t : "") + "\"";
    memFree(t, "macro_lookupSystem");
  } else if (std::strcmp(name, "__STDC__") == 0 && !S.top->cplusplus) {
    value = "1";
  } else if (std::strcmp(name, "__cplusplus") == 0 && S.top->cplusplus) {
    value = "1";
  } else {
    return 0;
  }
  if (text) *text = memString(value.c_str(), "macro_lookupSystem");
  return 1;
}

int macroCheckDefined(const char* name) {
  int r = (macro_lookup(name) || macro_lookupSystem(name, nullptr)) ? 1 : 0;
  if (g_macroDebug.check) std::printf("Macro: CheckDefined '%s' -> %s\n", name ? name : "", trueFalse(r));
  return r;
}

int macroCheckDefinedProj(const char* name, const char** value) {
  MacroDefine* d = macro_lookup(name);
  int r = (d && d->project) ? 1 : 0;
  if (value) *value = r ? d->body : nullptr;
  if (g_macroDebug.check) std::printf("Macro: CheckDefinedProj '%s' -> %s\n", name ? name : "", trueFalse(r));
  return r;
}

int macroCheckUndefined(const char* name) {
  int r = (macro_lookup(name) || macro_lookupSystem(name, nullptr)) ? 0 : 1;
  if (g_macroDebug.check) std::printf("Macro: CheckUndefined '%s' -> %s\n", name ? name : "", trueFalse(r));
  return r;
}

// ---- files of a translation unit ----

void macroFileBegin(const char* name, int cplusplus) {
  if (!S.top) ++S.counter;
  MacroFile* f = macro_fileAlloc(name, cplusplus);
  f->generation = S.counter;
  f->including = S.top;
  S.top = f;
  if (f->including) f->including->children.push_back(macro_fileCopy(f));
  if (S.cache && S.table) {
    tblInsertReplace(S.cache, memString(f->name.c_str(), "macroFileBegin"), macro_fileCopy(f));
  }
  if (!S.table) {
    // The first file of a translation unit: the table starts with the
    // pending definitions, which stay pending for the next unit.
    S.table = std::make_unique<MacroTable>();
    int count = lsSize(S.pending);
    for (int pos = 1; pos <= count; ++pos) {
      MacroDefine* d = static_cast<MacroDefine*>(lsGet(S.pending, pos));
      if (d) macroDefine(d->text, 0, 1);
    }
  }
}

void macroFileEnd() {
  if (!S.top) return;
  MacroFile* f = S.top;
  S.top = f->including;
  f->including = nullptr;
  macro_fileFree(f);
  if (!S.top) S.table.reset();
}

void macroFileReuse(const char* name) {
  if (!S.cache || !S.top) return;
  void* data = nullptr;
  MacroFile* cached = nullptr;
  if (name && tblLookup(S.cache, name, &data) == TBL_OK) cached = static_cast<MacroFile*>(data);
  if (cached && cached->generation < S.counter) macro_replay(cached);
  MacroFile* child;
  if (cached) {
    child = macro_fileCopy(cached);
  } else {
    child = macro_fileAlloc(name, S.top->cplusplus);
    child->generation = S.counter;
  }
  S.top->children.push_back(child);
}
