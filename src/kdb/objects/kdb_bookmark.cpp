/*
 * Keeps the bookmarked lines of each source file for the currently bound database in one
 * module-level State, which is reset whenever the binding changes. Every mutator funnels through
 * bookmarkAdd, which merges lines into ascending, -1-terminated vectors, marks the state changed
 * and calls bookmarkNotify. Batch operations turn gNotify off so that listeners hear a single
 * notification at the end. MsgProjectRead and MsgProjectWrite, hooked in by bookmarkInit, convert
 * between the table and the settings' "Bookmarks" list of "file@line" texts.
 */
#include "kdb/objects/kdb_bookmark.h"

#include <strings.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "kdb/model/kdb_observer.h"
#include "kdb/objects/kdb_project.h"
#include "kdb/objects/kdb_project2.h"

namespace {

// The attribute id passed with the "Bookmarks" key to both the settings getter and the setter.
const int kIdBookmarks = 501;

// Case-insensitive ordering, so "A.c" and "a.c" reach the same table entry.
struct NoCaseLess {
  bool operator()(const std::string& a, const std::string& b) const { return strcasecmp(a.c_str(), b.c_str()) < 0; }
};

// The bookmarks of one bound database; dropped when another one is bound.
struct State {
  int binding = -1;
  // Each list holds ascending lines and then a -1. A new file starts as {-1}, so size()-1 is its
  // number of lines.
  std::map<std::string, std::vector<int>, NoCaseLess> table;  // lines end with -1
  // Nonzero after any change; MsgProjectRead and MsgProjectWrite clear it, and MsgProjectWrite
  // saves only while it is set.
  int changed = 0;
};
State gState;
std::vector<BookmarkListener> gListeners;
bool gNotify = true;
std::vector<std::string> gListFiles;
// Holds pointers into the strings of gListFiles, so both must stay untouched until the next
// bookmarkList call.
std::vector<const char*> gListFilesView;
std::vector<int> gListLines;

// The table of the current database, or none without one.
State* current() {
  if (!kdb_pDbStore()) return nullptr;
  // Assigning a whole new State discards the previous database's bookmarks together with its
  // changed flag.
  if (gState.binding != kdb_pDbBinding()) gState = State{kdb_pDbBinding(), {}, 0};
  return &gState;
}

void merge(std::vector<int>& list, int line) {
  list.pop_back();  // the -1 terminator
  auto it = std::lower_bound(list.begin(), list.end(), line);
  if (it == list.end() || *it != line) list.insert(it, line);
  list.push_back(-1);
}

// Closing a database drops its bookmarks: the next database shows none until
// its settings are read. They are not marked changed, so nothing empty is
// ever saved over stored bookmarks.
class BookmarkObserver : public Kdb::Observer {
 public:
  // Keeps the binding, so current() keeps using this emptied table rather than starting a new one.
  void DbClosed() override {
    gState.table.clear();
    gState.changed = 0;
    bookmarkNotify();
  }
};
BookmarkObserver gBookmarkObserver;

}  // namespace

void bookmarkInit() {
  static bool done = false;
  if (done) return;
  done = true;
  kdbProjectRegisterHooks(MsgProjectRead, MsgProjectWrite);
  kdb_pRegisterHooks(MsgProjectRead, MsgProjectWrite);
}

void bookmarkAdd(int count, const char* file, const int* lines) {
  State* s = current();
  const char* abs = kdb_pFileNameAbs(file);
  if (!s || count <= 0 || !abs || !lines) return;
  // try_emplace keeps an existing list, and only a new file starts as {-1}.
  auto& list = s->table.try_emplace(abs, std::vector<int>{-1}).first->second;
  for (int i = 0; i < count; ++i) merge(list, lines[i]);
  s->changed = 1;
  bookmarkNotify();
}

int bookmarkAddList(int count, const char* const* files, const int* lines) {
  if (!current() || !files || !lines || count <= 0) return 0;
  gNotify = false;
  for (int i = 0; i < count; ++i) bookmarkAdd(1, files[i], &lines[i]);
  gNotify = true;
  bookmarkNotify();
  // Returns count as given, even when bookmarkAdd skipped entries whose names did not resolve.
  return count;
}

void bookmarkDelete(const char* file) {
  State* s = current();
  if (!s) return;
  if (file)
    s->table.erase(file);
  else
    s->table.clear();
  s->changed = 1;
  bookmarkNotify();
}

void bookmarkSet(int count, const char* file, const int* lines) {
  if (count < 0 || !current()) return;
  // Saves gNotify and restores it afterwards, so a call nested inside a batch leaves notifications
  // off.
  bool notify = gNotify;
  gNotify = false;
  if (const char* abs = kdb_pFileNameAbs(file)) bookmarkDelete(std::string(abs).c_str());
  // With count 0, bookmarkAdd returns at once, so this set simply clears the file's bookmarks.
  bookmarkAdd(count, file, lines);
  gNotify = notify;
  bookmarkNotify();
}

void bookmarkSetList(int count, const char* const* files, const int* lines) {
  if (!current()) return;
  gNotify = false;
  bookmarkDelete(nullptr);
  // With null files or lines, the loop does not run and the call only clears every bookmark.
  for (int i = 0; files && lines && i < count; ++i) bookmarkAdd(1, files[i], &lines[i]);
  gNotify = true;
  bookmarkNotify();
}

int bookmarkLines(const char* file, const int** lines) {
  // Cleared first, so every early return leaves *lines null.
  if (lines) *lines = nullptr;
  State* s = current();
  if (!s || !file) return 0;
  auto it = s->table.find(file);
  if (it == s->table.end()) return 0;
  if (lines) *lines = it->second.data();
  return static_cast<int>(it->second.size()) - 1;
}

int bookmarkList(const char* const** files, const int** lines) {
  gListFiles.clear();
  gListLines.clear();
  if (State* s = current()) {
    // The bound i + 1 < size stops before each list's -1 terminator.
    for (const auto& [file, list] : s->table)
      for (size_t i = 0; i + 1 < list.size(); ++i) gListFiles.push_back(file), gListLines.push_back(list[i]);
  }
  gListFilesView.clear();
  for (const auto& file : gListFiles) gListFilesView.push_back(file.c_str());
  if (files) *files = gListFilesView.data();
  if (lines) *lines = gListLines.data();
  return static_cast<int>(gListFiles.size());
}

void bookmarkAddListener(BookmarkListener listener) {
  // Null listeners and listeners already registered are ignored.
  if (listener && std::find(gListeners.begin(), gListeners.end(), listener) == gListeners.end())
    gListeners.push_back(listener);
}

void bookmarkNotify() {
  if (!gNotify) return;
  for (BookmarkListener listener : gListeners) listener();
}

void MsgProjectRead() {
  State* s = current();
  if (!s) return;
  gNotify = false;
  s->table.clear();
  const char* const* items = nullptr;
  int count = 0;
  kdb_pGetStringList(kIdBookmarks, "Bookmarks", nullptr, &items, &count);
  // Copies: the adds below may replace the getter's list.
  std::vector<std::string> texts;
  for (int i = 0; i < count; ++i)
    if (items[i]) texts.emplace_back(items[i]);
  for (const auto& text : texts) {
    size_t at = text.rfind('@');
    if (at == std::string::npos) continue;
    // atoi gives 0 for text that is not a number.
    int line = std::atoi(text.c_str() + at + 1);
    bookmarkAdd(1, text.substr(0, at).c_str(), &line);
  }
  gNotify = true;
  // Reset because the adds above set it; what was just loaded does not count as a change.
  s->changed = 0;
  bookmarkNotify();
}

void MsgProjectWrite() {
  State* s = current();
  if (!s || !s->changed) return;
  s->changed = 0;
  std::vector<std::string> texts;
  for (const auto& [file, list] : s->table) {
    std::string name = file;
    // Names that kdb_pFileUnknown reports are written in kdb_pFileNameRel's form instead.
    if (kdb_pFileUnknown(name.c_str())) name = kdb_pFileNameRel(name.c_str(), nullptr, 1);
    for (size_t i = 0; i + 1 < list.size(); ++i) texts.push_back(name + "@" + std::to_string(list[i]));
  }
  std::vector<const char*> items;
  for (const auto& text : texts) items.push_back(text.c_str());
  // Writes the whole list, replacing whatever the key held before.
  kdb_pSetStringList(kIdBookmarks, "Bookmarks", nullptr, items.data(), static_cast<int>(items.size()));
}
