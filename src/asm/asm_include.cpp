/*
 * Resolves include names to existing files and builds the directory lists searched for them.
 * Lookup rewrites the name with the search/replace pairs and hands it to Locate, which tries
 * candidate paths in order and keeps the first one Existing accepts. Lookup then drops anything
 * that is not a file and fixes the letter case. AddPath and AddSystemPath expand environment
 * references, split the text into entries and recurse through '@' list files, with openLists_
 * stopping cycles. The path helpers return tagged allocations, which take copies into a
 * std::string before memFree.
 */
#include "asm/asm_include.h"

#include <unistd.h>  // environ

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "util/system/debug.h"
#include "util/system/fil.h"
#include "util/system/incpath.h"
#include "util/memory/mem.h"
#include "util/text/str.h"

namespace Asm {

namespace {

// Bound by every Include constructor and shared by all instances.
int g_traceInclude = 0;

// Takes a tagged text of the path helpers.
std::string take(char* text, const char* tag) {
  std::string s = text ? text : "";
  memFree(text, tag);
  return s;
}

std::string lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

// The value of an environment variable: the name as written, else the first
// variable whose name equals it ignoring case; null when none is set.
const char* environmentValue(const std::string& name) {
  if (name.empty()) return nullptr;
  if (const char* value = std::getenv(name.c_str())) return value;
  for (char** e = environ; e && *e; ++e) {
    const char* eq = std::strchr(*e, '=');
    // The name's length must equal the length before '=', so a variable named PATHX never matches
    // PATH.
    if (eq && static_cast<size_t>(eq - *e) == name.size() && strNICmp(*e, name.c_str(), static_cast<int>(name.size())) == 0)
      return eq + 1;
  }
  return nullptr;
}

// Every occurrence of the pattern in the text replaced by the value.
void replaceAll(std::string& text, const std::string& pattern, const std::string& value) {
  std::string out;
  size_t from = 0;
  // The pattern must not be empty, since the search restarts just after each match. The inserted
  // value is not rescanned within one call.
  for (size_t at; (at = text.find(pattern, from)) != std::string::npos; from = at + pattern.size()) {
    out.append(text, from, at - from);
    out += value;
  }
  out.append(text, from, std::string::npos);
  text = std::move(out);
}

bool isDirectory(const std::string& path) {
  std::error_code ec;
  // The error_code overload throws nothing; an error counts as not a directory.
  return std::filesystem::is_directory(path, ec);
}

}  // namespace

bool Include::NoCaseOrder::operator()(const std::string& a, const std::string& b) const {
  const int c = strICmp(a.c_str(), b.c_str());
  // Case-insensitive order first, with the exact comparison breaking ties. So "a.inc" sorts before
  // "B.inc", and "A.inc" and "a.inc" remain distinct keys.
  return c != 0 ? c < 0 : a < b;
}

Include::Include() { debugFlagLookup("kenasm", "include", DEBUG_TYPE_BOOL, &g_traceInclude); }

Include::~Include() = default;

void Include::AddProjectFile(const char* path) {
  if (!path) return;
  projectFiles_.insert(path);
  projectFilesLower_.insert(lower(path));
}

void Include::AddPath(const char* text) { AddPathTo(text, userPaths_); }

void Include::AddSystemPath(const char* text) { AddPathTo(text, systemPaths_); }

void Include::SetSearchReplace(int count, const char* const* search, const char* const* replace) {
  if (!search || !replace) return;
  for (int i = 0; i < count; ++i) {
    search_.emplace_back(search[i] ? search[i] : "");
    // Null entries become empty strings, so search_ and replace_ stay the same length and pair by
    // index.
    replace_.emplace_back(replace[i] ? replace[i] : "");
  }
}

std::string Include::ExpandEnvironment(const char* text) {
  if (!text) return {};
  std::string result = text;
  std::set<std::string> replaced;
  size_t i = 0;
  while (i < result.size()) {
    std::string ref, name;
    if (incpathEnvReference(result.c_str(), i, ref, name)) {
      if (ref[0] == '%') name = lower(name);
      // A name already replaced is not looked up again. With A set to "$B" and B to "x", "$A/y"
      // becomes "$B/y" and then "x/y"; a self-reference such as A="$A" stays after one
      // replacement.
      const char* value = replaced.count(name) ? nullptr : environmentValue(name);
      if (value) {
        // Scanning stays here, so that references inside the value are
        // expanded too; each name only once, so the walk ends.
        replaceAll(result, ref, value);
        replaced.insert(name);
        continue;
      }
    }
    // An unset or already-replaced reference stays as written, and the scan moves on by one
    // character.
    ++i;
  }
  return result;
}

void Include::AddPathTo(const char* text, std::vector<std::string>& list) {
  if (!text) return;
  const std::string expanded = ExpandEnvironment(text);
  incpathForEachEntry(expanded.c_str(), [&](const std::string& entry) {
    if (entry[0] == '@') {
      // A list file feeds the same list, user or system, as the entry that named it.
      AddListFile(entry.substr(1), list);
    } else if (isDirectory(entry)) {
      list.push_back(entry);
    }
  });
}

void Include::AddListFile(const std::string& name, std::vector<std::string>& list) {
  if (name.empty()) return;
  // The absolute path is the key, so different spellings of one list file hit the same guard. The
  // key is removed after reading, so only a cycle is stopped, not a later second mention.
  const std::string key = take(filMakeAbs(name.c_str()), "AddListFile");
  if (openLists_.count(key)) return;
  char* text = filLoad(name.c_str());
  if (!text) return;
  openLists_.insert(key);
  // Each line goes through AddPathTo again, so it gets environment expansion, splitting and nested
  // '@' entries.
  incpathForEachListLine(text, [&](const std::string& line) { AddPathTo(line.c_str(), list); });
  openLists_.erase(key);
  memFree(text, "AddListFile");
}

std::string Include::Existing(const std::string& candidate) const {
  return incpathExistingFile(candidate, noCase_ != 0);
}

std::string Include::Locate(const std::string& rawName, const char* includer, int system) const {
  if (rawName.empty()) return {};
  if (system && systemAsUser_) system = 0;
  const std::string name = take(filNameStd(rawName.c_str(), 1, nullptr), "Locate");
  if (name.empty()) return {};
  std::string found;
  // An absolute name is taken as it is, without the no-case retry; Lookup checks later that it is
  // a file.
  if (filIsAbs(name.c_str())) {
    found = name;
  } else {
    if (!system) {
      const std::string dir = includer ? take(filNamePath(includer, nullptr), "Locate") : "";
      found = Existing(take(filNameDir(dir.c_str(), name.c_str(), nullptr), "Locate"));
    }
    // Both lists are searched for user and system includes alike, and the first hit wins. Only the
    // includer's directory and the lazy match are reserved for user includes.
    for (const std::vector<std::string>* list : {&userPaths_, &systemPaths_}) {
      for (size_t i = 0; found.empty() && i < list->size(); ++i)
        found = Existing(take(filNameDir((*list)[i].c_str(), name.c_str(), nullptr), "Locate"));
    }
    if (found.empty() && lazy_ && !system) {
      // The set's order decides which project file wins when several match.
      for (const std::string& file : projectFiles_) {
        if (incpathLazyMatch(file.c_str(), name.c_str())) {
          found = file;
          break;
        }
      }
    }
  }
  if (found.empty()) return {};
  return take(filNameStd(found.c_str(), 1, nullptr), "Locate");
}

char* Include::Lookup(const char* name, const char* includer, int system) const {
  if (!name) return nullptr;
  std::string replaced = name;
  // The pairs apply in order, each to the previous result: ("sys/","inc/") then ("inc/","x/") turn
  // "sys/a.h" into "x/a.h".
  for (size_t i = 0; i < search_.size(); ++i)
    if (!search_[i].empty()) replaceAll(replaced, search_[i], replace_[i]);
  std::string found = Locate(replaced, includer, system);
  if (!found.empty() && !filIsFile(found.c_str())) found.clear();
  if (!found.empty()) found = take(filMakeRealCase(found.c_str(), nullptr), "Lookup");
  if (g_traceInclude) {
    if (found.empty()) std::printf("Include: Lookup '%s' NOT FOUND\n", name);
    else std::printf("Include: Lookup '%s' = '%s'\n", name, found.c_str());
  }
  // The trace shows the name as given, before replacement. The returned text belongs to the
  // caller.
  return found.empty() ? nullptr : memString(found.c_str(), "Lookup");
}

int Include::IsProjectFile(const char* path) const {
  // A relative path never counts, even when it was added as a project file.
  return path && filIsAbs(path) && projectFilesLower_.count(lower(path)) ? 1 : 0;
}

}  // namespace Asm
