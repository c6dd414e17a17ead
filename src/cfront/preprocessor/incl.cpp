#include "cfront/preprocessor/incl.h"

#include <cstdio>
#include <cstring>
#include <set>
#include <string>

#include "cfront/preprocessor/file.h"
#include "cfront/kenc_host.h"
#include "cfront/kenc_project.h"
#include "util/system/debug.h"
#include "util/system/dir.h"
#include "util/system/fil.h"
#include "util/system/incpath.h"
#include "util/containers/ls.h"
#include "util/memory/mem.h"
#include "util/text/str.h"

namespace {

struct InclState {
  Ls* filePaths = nullptr;     // the current source's directories, or none
  Ls* projectFiles = nullptr;  // full paths of the project's files
  Ls* projectPaths = nullptr;
  Ls* systemPaths = nullptr;
  int lazy = 1;
  int noCase = 0;
  int systemAsUser = 1;
  int trace = 0;
  int traceNoCase = 0;
  bool debugRegistered = false;
  // List files being read right now: a list that names itself, directly or
  // through others, is not read again.
  std::set<std::string> openLists;
};

InclState g_incl;

// Takes a tagged text of the path helpers.
std::string take(char* text, const char* tag) {
  std::string s = text ? text : "";
  memFree(text, tag);
  return s;
}

Ls* newList() { return lsCBNew(lsCBFree); }

void append(Ls* list, const std::string& text, const char* tag) {
  lsInsert(list, LS_LAST, memString(text.c_str(), tag));
}

void incl_addPath(const char* text, Ls* list);

void inc_addPath_dir(const std::string& entry, Ls* list) {
  std::string dir = kencProject()->FileNameAbs(entry);
  append(list, dir, "inc_addPath_dir");
  if (g_incl.trace) {
    const char* which = list == g_incl.filePaths      ? "File"
                        : list == g_incl.projectPaths ? "Project"
                                                      : "System";
    std::printf("Incl: Add %s Path '%s'\n", which, dir.c_str());
  }
}

void incl_addPath_file(const std::string& entry, Ls* list) {
  if (entry.size() < 2 || entry[0] != '@') return;
  std::string name = kencProject()->FileNameAbs(entry.substr(1));
  if (g_incl.openLists.count(name)) return;
  char* text = fileLoadText(name.c_str(), nullptr);
  if (!text) {
    kencMsgBadIncludePath(name.c_str());
    return;
  }
  g_incl.openLists.insert(name);
  incpathForEachListLine(text, [list](const std::string& line) { incl_addPath(line.c_str(), list); });
  g_incl.openLists.erase(name);
  memFree(text, "incl_addPath_file");
}

void incl_addPath(const char* text, Ls* list) {
  if (!text || !list) return;
  char* expanded = envExpand(memString(text, "incl_addPath"));
  incpathForEachEntry(expanded, [list](const std::string& entry) {
    if (entry[0] == '@') incl_addPath_file(entry, list);
    else inc_addPath_dir(entry, list);
  });
  memFree(expanded, "incl_addPath");
}

// The candidate when it is a file; with the no-case flag, its spelling among
// its directory's entries ignoring case; else empty.
std::string incl_locateFilename_Exists(const std::string& candidate) {
  if (filIsFile(candidate.c_str())) return candidate;
  if (!g_incl.noCase) return {};
  std::string result = incpathExistingFile(candidate, true);
  if (g_incl.traceNoCase)
    std::printf("NoCaseInclude: '%s' -> '%s'\n", candidate.c_str(),
                result.empty() ? "FAIL" : result.c_str());
  return result;
}

// The directories searched for a name, in order: the file paths, the
// project paths, the system paths.
template <typename Visit>
void forEachSearchDir(Visit visit) {
  int index = 0;
  for (Ls* list : {g_incl.filePaths, g_incl.projectPaths, g_incl.systemPaths}) {
    int n = lsSize(list);
    for (int i = 1; i <= n; ++i, ++index)
      if (visit(index, static_cast<const char*>(lsGet(list, i)))) return;
  }
}

// The name found in the search directories from the one at position from.
std::string searchDirs(const std::string& name, int from) {
  std::string found;
  forEachSearchDir([&](int index, const char* dir) {
    if (index < from) return false;
    found = incl_locateFilename_Exists(take(filNameDir(dir, name.c_str(), nullptr), "searchList"));
    return !found.empty();
  });
  return found;
}

// Where an #include_next in the includer goes on: after the search
// directory that held it. That is the directory in which the name itself
// gives the includer, else the deepest one that holds the includer; the
// whole search when none does.
int nextSearchDir(const char* includer, const std::string& name) {
  if (!includer) return 0;
  const std::string self = take(filNameStd(includer, 1, nullptr), "nextSearchDir");
  int exact = -1, holder = -1;
  size_t holderLength = 0;
  forEachSearchDir([&](int index, const char* dir) {
    const std::string path = take(filNameDir(dir, name.c_str(), nullptr), "nextSearchDir");
    const std::string candidate = take(filNameStd(path.c_str(), 1, nullptr), "nextSearchDir");
    if (candidate == self) {
      exact = index;
      return true;
    }
    std::string prefix = take(filNameStd(dir, 1, nullptr), "nextSearchDir");
    if (!prefix.empty() && prefix.back() != '/') prefix += '/';
    if (self.compare(0, prefix.size(), prefix) == 0 && prefix.size() > holderLength) {
      holder = index;
      holderLength = prefix.size();
    }
    return false;
  });
  if (exact >= 0) return exact + 1;
  return holder >= 0 ? holder + 1 : 0;
}

// A project file whose path ends in the name after a separator, or that
// equals it, ignoring case.
std::string lazyLookup(const std::string& name) {
  int n = lsSize(g_incl.projectFiles);
  for (int i = 1; i <= n; ++i) {
    const char* file = static_cast<const char*>(lsGet(g_incl.projectFiles, i));
    if (incpathLazyMatch(file, name.c_str())) {
      kencMsgIncludeInProject(file);
      return file;
    }
  }
  return {};
}

// from: the search position of an #include_next (which neither looks in the
// includer's directory nor among the project files), or -1.
std::string incl_locateFilename(const char* includer, const std::string& rawName, int system, int from) {
  if (g_incl.systemAsUser) system = 0;
  if (from >= 0) system = 1;
  std::string name = take(filNameStd(rawName.c_str(), 1, nullptr), "incl_locateFilename");
  if (name.empty()) return {};
  std::string found;
  if (filIsAbs(name.c_str())) {
    found = name;
  } else {
    if (!system && includer) {
      std::string dir = take(filNamePath(includer, nullptr), "incl_locateFilename");
      found = incl_locateFilename_Exists(take(filNameDir(dir.c_str(), name.c_str(), nullptr),
                                              "incl_locateFilename"));
    }
    if (found.empty()) found = searchDirs(name, from < 0 ? 0 : from);
    if (found.empty() && g_incl.lazy && !system) found = lazyLookup(name);
  }
  if (found.empty()) return {};
  return take(filNameStd(found.c_str(), 1, nullptr), "incl_locateFilename");
}

// incl_locateFilename, keeping only a result that exists.
std::string locateExisting(const char* includer, const std::string& name, int system, int from) {
  std::string found = incl_locateFilename(includer, name, system, from);
  if (!found.empty() && !fileExists(found.c_str())) found.clear();
  return found;
}

void lookup(const char* includer, const char* name, int system, bool next, char** out, int report, int line) {
  *out = nullptr;
  if (!name) return;
  std::string found;
  for (;;) {
    const int from = next ? nextSearchDir(includer, name) : -1;
    found = locateExisting(includer, name, system, from);
    if (found.empty() && system && !filNameExt(name))
      found = locateExisting(includer, std::string(name) + ".h", system, from);
    if (!found.empty() || !report) break;
    // The host may add project paths from inside the callback; a longer list
    // is looked through again.
    int paths = lsSize(g_incl.projectPaths);
    kencMsgMissingInclude(includer, line, name);
    if (lsSize(g_incl.projectPaths) <= paths) break;
  }
  if (!found.empty()) {
    char* real = filMakeRealCase(found.c_str(), nullptr);
    if (real) found = take(real, "inclLookup");
  }
  if (g_incl.trace) {
    if (system) std::printf("Incl: %s<%s>", next ? "next " : "", name);
    else std::printf("Incl: %s\"%s\"", next ? "next " : "", name);
    std::printf(" -> '%s'\n", found.empty() ? "[NOT FOUND]" : found.c_str());
  }
  if (!found.empty()) *out = memString(found.c_str(), "inclLookup");
}

}  // namespace

void inclInitOnce() {
  if (g_incl.debugRegistered) return;
  g_incl.debugRegistered = true;
  debugFlagLookup("incl", "trace", DEBUG_TYPE_BOOL, &g_incl.trace);
  debugFlagLookup("incl", "nocase", DEBUG_TYPE_BOOL, &g_incl.traceNoCase);
}

void inclReset() {
  inclInitOnce();
  inclFinish();
  g_incl.projectFiles = newList();
  g_incl.projectPaths = newList();
  g_incl.systemPaths = newList();
}

void inclFinish() {
  for (Ls** list : {&g_incl.filePaths, &g_incl.projectFiles, &g_incl.projectPaths,
                    &g_incl.systemPaths}) {
    lsDestroy(*list);
    *list = nullptr;
  }
}

void inclFilePathsNew() {
  lsDestroy(g_incl.filePaths);
  g_incl.filePaths = newList();
}

void inclFilePathsFree() {
  lsDestroy(g_incl.filePaths);
  g_incl.filePaths = nullptr;
}

void inclAddFilePath(const char* text) { incl_addPath(text, g_incl.filePaths); }

void inclAddProjectPath(const char* text) { incl_addPath(text, g_incl.projectPaths); }

void inclAddSystemPath(const char* text) { incl_addPath(text, g_incl.systemPaths); }

void inclAddSystemDir(const char* dir) {
  if (!dir || !*dir || !g_incl.systemPaths) return;
  const std::string abs = kencProject()->FileNameAbs(dir);
  const int n = lsSize(g_incl.systemPaths);
  for (int i = 1; i <= n; ++i)
    if (abs == static_cast<const char*>(lsGet(g_incl.systemPaths, i))) return;
  inc_addPath_dir(abs, g_incl.systemPaths);
}

void inclProjectAddFile(const char* path) {
  if (path && g_incl.projectFiles) append(g_incl.projectFiles, path, "inclProjectAddFile");
}

void inclSetLazy(int flag) { g_incl.lazy = flag; }

void inclSetNoCase(int flag) { g_incl.noCase = flag; }

void inclSetSystemAsUser(int flag) { g_incl.systemAsUser = flag; }

void inclLookup(const char* includer, const char* name, int system, char** out, int report,
                int line) {
  lookup(includer, name, system, false, out, report, line);
}

void inclLookupNext(const char* includer, const char* name, int system, char** out, int report, int line) {
  lookup(includer, name, system, true, out, report, line);
}
