/*
 * Keeps the named file collections of the bound database in one State, which is rebuilt when the
 * binding changes. Read and Write convert between the map and the "Collections" list of
 * "name;file" texts. In a multi-language database that list goes through the project list calls;
 * in a single-language one it goes through callbacks that the profiles install. The mutators only
 * edit the map and set changed, so Write stores only after a change. The listing functions return
 * pointer arrays that this module owns, ended by a null entry and rebuilt on each call.
 */
#include "kdb/objects/kdb_collection.h"

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "kdb/model/kdb_metric.h"
#include "kdb/store/kdb_pblock.h"
#include "kdb/objects/kdb_project.h"
#include "kdb/objects/kdb_project2.h"
#include "kdb/objects/kdb_resource.h"
#include "kdb/store/kdb_store.h"
#include "util/text/str.h"

namespace {

// Because of strICmp, the key keeps the first spelling used: AddFile("Core", f) followed by
// AddFile("core", g) appends g to "Core".
struct CollectionNameLess {
  bool operator()(const std::string& a, const std::string& b) const { return strICmp(a.c_str(), b.c_str()) < 0; }
};

// The collections of one bound database; they are dropped when another
// database is bound, so nothing of one project is written into the next.
// The map's key is the spelling a collection was made with.
struct State {
  int binding = -1;
  bool changed = false;
  std::map<std::string, std::vector<std::string>, CollectionNameLess> members;
};
State gState;
// Stay null until the profiles install them; without them, single-language reads give nothing and
// writes store nothing.
Collection::KeyGet gKeyGet = nullptr;
Collection::KeySet gKeySet = nullptr;
Collection::SourcesGet gSourcesGet = nullptr;

// What the listings hand out, until their next call.
std::vector<std::string> gFiles;
// gFilesView points into gFiles, and gNamesView points at the map's keys, so both are valid only
// until the next call or change.
std::vector<const char*> gFilesView;
std::vector<const char*> gNamesView;
std::vector<const char*> gMetricNames;

State& current() {
  if (gState.binding != kdb_pDbBinding()) gState = State{kdb_pDbBinding(), false, {}};
  return gState;
}

// 0 when no store is bound.
int languageBit() { return kdb_pDbStore() ? kdb_sDbLanguageFlags(kdb_pDbStore()) : 0; }

// Read splits each value at its first ';', so a name like "a;b" must be stored as "ab" to come
// back as one collection.
std::string withoutSemicolons(const std::string& name) {
  std::string out;
  for (char c : name)
    if (c != ';') out += c;
  return out;
}

// The project's name of a file in the form asked for, or none when the
// project does not hold the file.
const char* projectFileName(const std::string& file, int flag) {
  if (kdb_pDbFormat() == KdbFormat_Multi) return kdbProjectFileName(file.c_str(), flag);
  return kdb_pFileLookupName(file.c_str(), flag);
}

int projectSources(const char* const** names, int flag) {
  int count = 0;
  // A single-language project uses the installed getter when there is one; otherwise the file list
  // is masked with 63 in multi-language format or with the language bit otherwise.
  if (kdb_pDbFormat() == KdbFormat_Single && gSourcesGet) return gSourcesGet(languageBit(), names, flag);
  const int mask = kdb_pDbFormat() == KdbFormat_Multi ? 63 : languageBit();
  kdb_pGetFileList(names, &count, mask, flag);
  return count;
}

}  // namespace

void Collection::SetLanguageKey(KeyGet get, KeySet set) {
  gKeyGet = get;
  gKeySet = set;
}

void Collection::SetSourcesGetter(SourcesGet get) { gSourcesGet = get; }

int Collection::Read() {
  State& state = current();
  state.members.clear();
  state.changed = false;
  const char* const* values = nullptr;
  int count = 0;
  switch (kdb_pDbFormat()) {
    case KdbFormat_Multi:
      count = kdbProjectLookupList("Collections", &values, nullptr, KDB_ACCESS_PRIVILEGED);
      break;
    case KdbFormat_Single:
      // A missing getter or a nonzero status leaves no values.
      if (!gKeyGet || gKeyGet(languageBit(), &values, &count) != 0) count = 0;
      break;
    default:
      break;
  }
  for (int i = 0; i < count && values; ++i) {
    const char* value = values[i];
    // "Core;/src/a.c" gives name "Core" and file "/src/a.c". Values without ';' are skipped.
    const char* semicolon = value ? std::strchr(value, ';') : nullptr;
    if (!semicolon) continue;
    // Names that differ only in case merge into the spelling read first.
    state.members[std::string(value, semicolon)].emplace_back(semicolon + 1);
  }
  return 0;
}

void Collection::Write() {
  State& state = current();
  if (!state.changed) return;
  std::vector<std::string> texts;
  for (const auto& [name, list] : state.members) {
    const std::string stored = withoutSemicolons(name);
    for (const std::string& file : list) texts.push_back(stored + ";" + file);
  }
  std::vector<const char*> view;
  for (const std::string& text : texts) view.push_back(text.c_str());
  const int count = static_cast<int>(view.size());
  switch (kdb_pDbFormat()) {
    case KdbFormat_Multi:
      kdbProjectSetList("Collections", count, view.data(), nullptr, KDB_ACCESS_PRIVILEGED);
      break;
    case KdbFormat_Single:
      if (gKeySet) gKeySet(languageBit(), view.data(), count);
      break;
    default:
      break;
  }
  // Cleared in every format, including when nothing was stored.
  state.changed = false;
}

int Collection::ListFiles(const char* name, const char* const** files, int flag) {
  gFiles.clear();
  gFilesView.clear();
  if (files) *files = nullptr;
  if (!name) {
    const char* const* names = nullptr;
    const int count = projectSources(&names, flag);
    // Null names from the project become empty strings, so the count matches the array.
    for (int i = 0; names && i < count; ++i) gFiles.emplace_back(names[i] ? names[i] : "");
  } else {
    State& state = current();
    auto it = state.members.find(name);
    if (it == state.members.end()) return 0;
    for (const std::string& file : it->second)
      if (const char* known = projectFileName(file, flag)) gFiles.emplace_back(known);
  }
  for (const std::string& file : gFiles) gFilesView.push_back(file.c_str());
  // The null terminator is not included in the returned count.
  gFilesView.push_back(nullptr);
  if (files) *files = gFilesView.data();
  return static_cast<int>(gFiles.size());
}

int Collection::ListCollections(const char* const** names) {
  gNamesView.clear();
  for (const auto& entry : current().members) gNamesView.push_back(entry.first.c_str());
  const int count = static_cast<int>(gNamesView.size());
  gNamesView.push_back(nullptr);
  if (names) *names = gNamesView.data();
  return count;
}

void Collection::AddFile(const char* name, const char* file) {
  if (!name || !file) return;
  current().members[name].emplace_back(file);
  // gState is the object current() just returned.
  gState.changed = true;
}

void Collection::SetFiles(const char* name, int count, const char* const* files) {
  if (!name) return;
  State& state = current();
  // Erasing first lets the key take the new spelling: SetFiles("CORE", ...) on an existing "Core"
  // leaves the key "CORE". With no files, the collection is empty and Write stores nothing for it.
  state.members.erase(name);
  std::vector<std::string>& list = state.members[name];
  for (int i = 0; files && i < count; ++i)
    if (files[i]) list.emplace_back(files[i]);
  state.changed = true;
}

void Collection::Delete(const char* name) {
  // Only an erase that actually removed something marks a change.
  if (name && current().members.erase(name)) gState.changed = true;
}

int CollectionMetricNames(const char* const** names) {
  KdbMetric** metrics = nullptr;
  const int count = kdb_mListProject(languageBit(), &metrics);
  const char** list = kdb_mNames(metrics, count);
  // Copies count names from kdb_mNames' array and then appends the null terminator.
  gMetricNames.assign(list, list + count);
  gMetricNames.push_back(nullptr);
  if (names) *names = gMetricNames.data();
  return count;
}

double CollectionMetricValue(const char* collection, const char* metric) {
  KdbMetric* definition = kdbMetricLookup(metric);
  // A null collection or an unknown metric gives 0.
  if (!definition || !collection) return 0.0;
  return kdb_mValueProject(definition, collection);
}
