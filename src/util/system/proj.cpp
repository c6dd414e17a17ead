/*
 * Keeps a stack of key/value stores, each a file handle plus a table that maps a key to every
 * value read for it. projOpen and projCreate push the current store onto g_suspended when it has a
 * file, then start a new one; projClose closes the current file and pops the previous store back.
 * Reading fills the table line by line through proj_dbAdd. The getters read only the current
 * table, and the put operations append "key:value" lines to the current file. The string getters
 * return pointers into module-level buffers that the next call of the same getter overwrites.
 */
#include "util/system/proj.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "util/containers/ls.h"
#include "util/memory/mem.h"
#include "util/text/str.h"
#include "util/system/sysfile.h"

namespace {

struct Store {
  std::FILE* file = nullptr;
  bool standard = false;  // standard input or output: never closed here
  std::map<std::string, projKey> table;
};

Store g_current;
std::vector<Store> g_suspended;  // newest last

// Result buffers of projGetString and projGetStringList.
std::string g_joined;
std::vector<std::string> g_listTexts;
std::vector<char*> g_listArray;

void closeFile(Store& s) {
  if (!s.file) return;
  if (s.standard) std::fflush(s.file);
  else std::fclose(s.file);
  s.file = nullptr;
  s.standard = false;
}

// A store without an open file is not saved, so after a failed open or create there is nothing to
// restore and its table is simply replaced.
void suspendCurrent() {
  if (!g_current.file) return;
  g_suspended.push_back(std::move(g_current));
  g_current = Store{};
}

std::string joined(const projKey& k) {
  std::string out;
  for (size_t i = 0; i < k.values.size(); ++i) {
    if (i) out += '\n';
    out += k.values[i];
  }
  return out;
}

// Does nothing when no file is open, so values put before projCreate are lost.
void putLine(const char* key, const char* value) {
  if (!g_current.file) return;
  std::fprintf(g_current.file, "%s:%s\n", key ? key : "", value ? value : "");
}

// Reads the lines of the current file into the table.
void readAll() {
  // Lines are read in pieces of at most 1023 characters: the rest of a longer
  // line is read as a line of its own.
  char line[1024];
  while (std::fgets(line, sizeof line, g_current.file)) {
    size_t n = std::strlen(line);
    while (n > 0 && (line[n - 1] == '\n' || line[n - 1] == '\r')) line[--n] = '\0';
    if (n == 0 || line[0] == '!' || line[0] == '#') continue;
    // The first ':' or ';' splits the line. "a:b:c" gives key "a" and value "b:c", and "x;y" gives
    // key "x" and value "y"; a line with neither is skipped.
    char* split = std::strpbrk(line, ":;");
    if (!split) continue;
    *split = '\0';
    proj_dbAdd(line, split + 1);
  }
}

}  // namespace

int projOpen(const char* path) {
  suspendCurrent();
  g_current = Store{};
  if (path) {
    g_current.file = std::fopen(path, "r");
  } else {
    g_current.file = stdin;
    g_current.standard = true;
  }
  if (!g_current.file) return 1;
  // readAll adds through proj_dbAdd into g_current, so it must run after the new store is in
  // place.
  readAll();
  return 0;
}

void projClose() {
  if (g_current.file) {
    closeFile(g_current);
    g_current.table.clear();
  }
  if (!g_suspended.empty()) {
    g_current = std::move(g_suspended.back());
    g_suspended.pop_back();
  }
}

int projCreate(const char* path) {
  suspendCurrent();
  g_current = Store{};
  if (path) {
    // sysfileCreate makes the file with mode 0600, or truncates an existing one, before fopen
    // opens it for writing.
    if (sysfileCreate(path) != 0) return 1;
    g_current.file = std::fopen(path, "w");
  } else {
    g_current.file = stdout;
    g_current.standard = true;
  }
  return g_current.file ? 0 : 1;
}

void proj_dbAdd(const char* key, const char* value) {
  if (!key) return;
  // operator[] creates the entry on first use. Entries are made only here, and each receives a
  // value at once, so every key has at least one value; the getters' values.back() relies on this.
  projKey& k = g_current.table[key];
  if (k.key.empty()) k.key = key;
  k.values.emplace_back(value ? value : "");
}

const projKey* proj_dbLookup(const char* key) {
  if (!key) return nullptr;
  auto it = g_current.table.find(key);
  return it == g_current.table.end() ? nullptr : &it->second;
}

int projKeyCount() { return static_cast<int>(g_current.table.size()); }

int projGetBool(const char* key, int* value) {
  const projKey* k = proj_dbLookup(key);
  if (!k) return 0;
  // Only the last value counts: "a:yes" followed by "a:true" reads as 1.
  if (value) *value = strICmp(k->values.back().c_str(), "True") == 0 ? 1 : 0;
  return 1;
}

int projGetInt(const char* key, int* value) {
  const projKey* k = proj_dbLookup(key);
  if (!k) return 0;
  if (value) *value = std::atoi(k->values.back().c_str());
  return 1;
}

int projGetString(const char* key, const char** text) {
  const projKey* k = proj_dbLookup(key);
  if (!k) {
    if (text) *text = nullptr;
    return 0;
  }
  g_joined = joined(*k);
  // The pointer stays valid only until the next projGetString call rebuilds g_joined.
  if (text) *text = g_joined.c_str();
  return 1;
}

int projGetStringList(const char* key, char*** array, int* count) {
  const projKey* k = proj_dbLookup(key);
  if (!k) {
    if (array) *array = nullptr;
    if (count) *count = 0;
    return 0;
  }
  // The values are copied, so the returned pointers stay valid and writable even if the table
  // changes, until the next projGetStringList call. The array ends with a NULL entry.
  g_listTexts = k->values;
  g_listArray.clear();
  for (std::string& s : g_listTexts) g_listArray.push_back(s.data());
  g_listArray.push_back(nullptr);
  if (array) *array = g_listArray.data();
  if (count) *count = static_cast<int>(g_listTexts.size());
  return 1;
}

int projValueStringRead(const char* key, char** text) {
  const projKey* k = proj_dbLookup(key);
  if (text) *text = k ? memString(joined(*k).c_str(), "projValueStringRead") : nullptr;
  return k ? 1 : 0;
}

int projValueListStringRead(const char* key, Ls** list) {
  const projKey* k = proj_dbLookup(key);
  if (list) *list = nullptr;
  if (!k) return 0;
  if (list) {
    *list = lsCBNew(lsCBFree);
    for (const std::string& v : k->values)
      lsInsert(*list, LS_LAST, memString(v.c_str(), "projValueListStringRead"));
  }
  return 1;
}

void projPutBool(const char* key, int value) { putLine(key, value ? "True" : "False"); }

void projPutInt(const char* key, int value) { putLine(key, std::to_string(value).c_str()); }

void projValueStringWrite(const char* key, const char* text) {
  std::string t;
  for (const char* p = text ? text : ""; *p; ++p) {
    if (*p != '\r') t += *p;
  }
  size_t start = 0;
  // Each '\n' ends a line. "a\n\nb" writes "a", "" and "b"; "a\n" writes only "a"; an empty text
  // writes nothing.
  for (size_t nl = t.find('\n'); nl != std::string::npos; nl = t.find('\n', start)) {
    putLine(key, t.substr(start, nl - start).c_str());
    start = nl + 1;
  }
  if (start < t.size()) putLine(key, t.substr(start).c_str());
}

void projPutString(const char* key, const char* text) { projValueStringWrite(key, text); }

void projValueListStringWrite(const char* key, Ls* list) {
  for (int i = 1, n = lsSize(list); i <= n; ++i)
    putLine(key, static_cast<const char*>(lsGet(list, i)));
}

void projPutStringList(const char* key, char** array, int count) {
  Ls* list = lsNew();
  for (int i = 0; array && i < count; ++i) lsInsert(list, LS_LAST, array[i]);
  projValueListStringWrite(key, list);
  lsDestroy(list);
}
