/*
 * Keeps named collections of file names for the bound project database and loads and saves them
 * through its project settings. Each collection maps a name to a list of members, stored as
 * "name;member" texts: in the "Collections" list for the multi-language format, or through the
 * installed key getter and setter for the single-language format. The state belongs to one
 * binding, so binding another database drops unsaved changes. Read loads the stored lists; AddFile
 * and Delete mark them changed, and Write saves only then. Each listing returns a view that the
 * next call of the same function replaces.
 */
#include "kdb/kdb_collection.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "kdb/kdb_metric.h"
#include "kdb/kdb_pblock.h"
#include "kdb/kdb_project.h"
#include "kdb/kdb_project2.h"
#include "kdb/kdb_resource.h"
#include "kdb/kdb_store.h"

namespace {

// The collections of one bound database; they are dropped when another
// database is bound, so nothing of one project is written into the next.
struct State {
  int binding = -1;
  bool changed = false;
  std::map<std::string, std::vector<std::string>> members;  // by collection name
};
State gState;
Collection::KeyGet gKeyGet = nullptr;
Collection::KeySet gKeySet = nullptr;
std::vector<const char*> gFilesView;

State& current() {
  // A binding that differs from the remembered one starts empty and unchanged, so nothing of the
  // previous project is written into the next.
  if (gState.binding != kdb_pDbBinding()) gState = State{kdb_pDbBinding(), false, {}};
  return gState;
}

int languageBit() { return kdb_pDbStore() ? kdb_sDbLanguageFlags(kdb_pDbStore()) : 0; }

}  // namespace

void Collection::SetLanguageKey(KeyGet get, KeySet set) {
  gKeyGet = get;
  gKeySet = set;
}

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
      // A missing getter or a nonzero answer reads as no entries.
      if (!gKeyGet || gKeyGet(languageBit(), &values, &count) != 0) count = 0;
      break;
    default:
      break;
  }
  for (int i = 0; i < count && values; ++i) {
    const char* value = values[i];
    // The first ';' splits the text, so "A;b;c" gives collection "A" with member "b;c"; a text
    // without ';' is skipped.
    const char* semicolon = value ? std::strchr(value, ';') : nullptr;
    if (!semicolon) continue;
    std::vector<std::string>& list = state.members[std::string(value, semicolon)];
    list.emplace_back(semicolon + 1);
  }
  return 0;
}

void Collection::Write() {
  State& state = current();
  if (!state.changed) return;
  std::vector<std::string> texts;
  // The map iterates by name, so texts are written sorted by collection name, then in member
  // order.
  for (const auto& [name, list] : state.members)
    for (const std::string& member : list) texts.push_back(name + ";" + member);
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
  state.changed = false;
}

int Collection::ListFiles(const char* name, const char* const** files, int /*flag*/) {
  gFilesView.clear();
  State& state = current();
  auto it = name ? state.members.find(name) : state.members.end();
  if (it != state.members.end())
    for (const std::string& member : it->second) gFilesView.push_back(member.c_str());
  const int count = static_cast<int>(gFilesView.size());
  // The view ends with a null; the count excludes it, and the pointers last only until the members
  // change.
  gFilesView.push_back(nullptr);
  if (files) *files = gFilesView.data();
  return count;
}

void Collection::AddFile(const char* name, const char* file) {
  if (!name || !file) return;
  std::vector<std::string>& list = current().members[name];
  // A file already in the collection is not added again and leaves the changed flag alone.
  if (std::find(list.begin(), list.end(), file) != list.end()) return;
  list.emplace_back(file);
  gState.changed = true;
}

void Collection::Delete(const char* name) {
  // Only an existing collection marks the state changed.
  if (name && current().members.erase(name)) gState.changed = true;
}

int ListCollections(const char* const** names) {
  static std::vector<const char*> view;
  view.clear();
  for (const auto& entry : current().members) view.push_back(entry.first.c_str());
  const int count = static_cast<int>(view.size());
  view.push_back(nullptr);
  if (names) *names = view.data();
  return count;
}

int CollectionMetricNames(const char* const** names) {
  static std::vector<const char*> view;
  view.clear();
  KdbMetric** metrics = nullptr;
  const int count = kdbMetricListProject(0, &metrics);
  for (int i = 0; i < count; ++i) view.push_back(kdbMetricName(metrics[i]));
  view.push_back(nullptr);
  if (names) *names = view.data();
  return count;
}

double CollectionMetricValue(const char* collection, const char* metric) {
  KdbMetric* m = kdbMetricLookup(metric);
  // Answers 0.0 for an unknown metric or a null collection.
  return m && collection ? kdb_mValueProject(m, collection) : 0.0;
}
