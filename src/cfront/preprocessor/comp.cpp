/*
 * Finds the compiler definition files, loads each one's keys into a CompDefn, and either lists
 * their distinct names or hands one definition's settings to the analysis modules. comp_dirList
 * supplies the paths and forEachDefinition loads them one by one. Each visitor owns the CompDefn
 * it receives and must free or keep it. The module keeps two pieces of state: g_names, which holds
 * the last compList result until the next call, and g_includeDirs, which compSelect resets and
 * which only a definition with a Probe fills.
 */
#include "cfront/preprocessor/comp.h"

#include <cstdlib>
#include <set>

#include "cfront/preprocessor/compprobe.h"
#include "cfront/preprocessor/file.h"
#include "cfront/kenc_modules.h"
#include "util/system/dir.h"
#include "util/system/fil.h"
#include "util/containers/ls.h"
#include "util/memory/mem.h"
#include "util/system/proj.h"
#include "util/text/str.h"
#include "util/text/strlist.h"
#include "util/system/vlthome.h"

namespace {

// The result of the last compList.
char** g_names = nullptr;
// The include directories of the compiler asked by the selected definition.
std::vector<std::string> g_includeDirs;

// Blanks and tabs removed at both ends.
std::string trimmed(const std::string& text) {
  // Only blanks and tabs are removed, not newlines; "  gcc \t" gives "gcc", and an all-blank text
  // gives "".
  size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

// Reads from the store that projOpen made current, so this is only meaningful between projOpen and
// projClose in comp_defnLoad; an absent key gives an empty vector.
std::vector<std::string> values(const char* key, bool trim) {
  std::vector<std::string> out;
  if (const projKey* k = proj_dbLookup(key)) {
    for (const std::string& v : k->values) out.push_back(trim ? trimmed(v) : v);
  }
  return out;
}

// The suffix test ignores case, so "x.CFG" counts; a base shorter than four characters never does.
bool isDefinitionFile(const char* base) {
  int n = strLen(base);
  return n >= 4 && strICmp(base + n - 4, ".cfg") == 0;
}

// Every definition file in listing order; stops early when visit returns true.
template <typename Visit>
void forEachDefinition(Visit visit) {
  // The list is 1-based, hence i runs from 1 to n; files that fail to load are skipped without
  // calling visit.
  Ls* files = comp_dirList();
  int n = lsSize(files);
  for (int i = 1; i <= n; ++i) {
    CompDefn* defn = nullptr;
    comp_defnLoad(static_cast<const char*>(lsGet(files, i)), &defn);
    if (defn && visit(defn)) break;
  }
  lsDestroy(files);
}

// Order matters for macros: the probe's macros go first, so the definition's own Macro lines can
// override them.
void apply(const CompDefn& d) {
  KencModules* m = kencModules();
  for (const std::string& v : d.asmOptions) m->AsmOption(v);
  // The installed compiler's own macros come first, so that the
  // definition's Macro lines can still change them.
  if (!d.probe.empty()) {
    const CompProbe& probe = compProbe(d.probe);
    for (const std::string& v : probe.macros) m->MacroDefine(v, 1, 1);
    // Include directories are replaced only when the definition has a Probe.
    g_includeDirs = probe.includeDirs;
  }
  for (const std::string& v : d.macros) m->MacroDefine(v, 1, 1);
  for (const std::string& v : d.ignores) m->LexCompilerIgnore(v);
  for (const std::string& v : d.interrupts) {
    // atoi returns 0 for non-numeric text, so such values are skipped along with a literal "0".
    int code = std::atoi(v.c_str());
    if (code == 0) continue;
    m->LexCompilerInterrupt(code);
    m->PpSetInterruptStyle(code);
  }
  for (const std::string& v : d.regexIgnores) fileRegexIgnoreAdd(v.c_str());
  for (const std::string& v : d.types) m->LexCompilerType(v);
  // Each receiver takes the extension names it knows and ignores the rest.
  for (const std::string& v : d.extensions) {
    m->AsmEndasmExtension(v);
    m->LexCompilerExtension(v);
    m->ParsCasmExtension(v);
    m->PpCompilerExtension(v);
  }
}

}  // namespace

Ls* comp_dirList() {
  Ls* files = lsCBNew(lsCBFree);
  char* dir = vlthomeBuildDir("conf/kenwise/compilers");
  dirListing* listing = dirOpen(dir, 0);
  memFree(dir, "comp_dirList");
  int isDir = 0;
  while (const char* path = dirReadType(listing, 1, &isDir)) {
    if (isDir || !isDefinitionFile(filNameBase(path))) continue;
    lsInsert(files, LS_LAST, memString(path, "comp_dirList"));
  }
  dirClose(listing);
  return files;
}

CompDefn* comp_defnAlloc() { return new CompDefn; }

void comp_defnFree(CompDefn* defn) { delete defn; }

void comp_defnLoad(const char* path, CompDefn** defn) {
  *defn = nullptr;
  if (!path) return;
  if (projOpen(path) != 0) {
    projClose();  // gives back the store that projOpen suspended
    return;
  }
  CompDefn* d = comp_defnAlloc();
  d->path = path;
  if (const projKey* k = proj_dbLookup("Compiler")) {
    std::string joined;
    // Several Compiler values are joined with newlines before trimming; values "a" and "b" give
    // the name "a\nb".
    for (size_t i = 0; i < k->values.size(); ++i) joined += (i ? "\n" : "") + k->values[i];
    d->hasName = true;
    d->name = trimmed(joined);
  }
  d->asmOptions = values("Asm", true);
  d->macros = values("Macro", false);
  d->types = values("Type", false);
  d->ignores = values("Ignore", false);
  d->interrupts = values("Interrupt", false);
  d->regexIgnores = values("RegexIgnore", false);
  d->extensions = values("Extension", true);
  // Only the first Probe value is used.
  std::vector<std::string> probe = values("Probe", true);
  if (!probe.empty()) d->probe = probe.front();
  projClose();
  *defn = d;
}

void compList(char*** names, int* count) {
  // Freeing the previous result invalidates the array a caller got from the last call.
  g_names = strListFree(g_names);
  std::set<std::string> unique;
  // Returning false makes every file be visited, and the set keeps each name once, in byte order.
  forEachDefinition([&](CompDefn* d) {
    if (d->hasName) unique.insert(d->name);
    comp_defnFree(d);
    return false;
  });
  std::vector<const char*> texts;
  for (const std::string& n : unique) texts.push_back(n.c_str());
  g_names = strListNew(static_cast<int>(texts.size()), texts.data());
  *names = g_names;
  *count = static_cast<int>(texts.size());
}

void compSelect(const char* name) {
  // Cleared first, so an unknown or null name leaves no include directories from an earlier
  // selection.
  g_includeDirs.clear();
  if (!name) return;
  CompDefn* match = nullptr;
  // The first match in listing order wins; later definitions with the same name are never loaded.
  forEachDefinition([&](CompDefn* d) {
    if (d->hasName && d->name == name) {
      match = d;
      return true;
    }
    comp_defnFree(d);
    return false;
  });
  if (!match) return;
  apply(*match);
  comp_defnFree(match);
}

const std::vector<std::string>& compIncludeDirs() { return g_includeDirs; }
