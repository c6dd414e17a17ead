/*
 * Shared machinery for the language project profiles. It covers dialect names and codes, key
 * readers that fill in defaults, and the opening and closing of a database. For multi-language
 * databases it adds a file table, list resources, per-file dialects and extensions, and the
 * spreading of staleness through parse dependencies. mlProjGetSources builds the file table gTable
 * from the "Sources" resource and Write stores it back; langProjInstall registers these two and
 * the file functions with the project store. Many functions return pointers into file-scope
 * buffers that the next call of the same function overwrites.
 */
#include "lang/proj/lang_proj.h"

#include <strings.h>

#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kdb/objects/kdb_collection.h"
#include "kdb/model/kdb_db.h"
#include "kdb/model/kdb_fdb.h"
#include "kdb/model/kdb_metric.h"
#include "kdb/store/kdb_pblock.h"
#include "kdb/objects/kdb_project.h"
#include "kdb/objects/kdb_project2.h"
#include "kdb/objects/kdb_resource.h"
#include "kdb/store/kdb_status.h"
#include "kdb/store/kdb_store.h"
#include "lang/proj/lang_ada_proj.h"
#include "lang/proj/lang_c_proj.h"
#include "lang/lang_names.h"
#include "util/system/fil.h"
#include "util/memory/mem.h"

namespace {

// Orders names ignoring case, so the file maps treat "A.c" and "a.c" as one key.
struct NoCaseLess {
  bool operator()(const std::string& a, const std::string& b) const { return strcasecmp(a.c_str(), b.c_str()) < 0; }
};

struct DialectRow {
  const char* name;
  int bit;
};
// Indexed by dialect code: row 0 is empty and each row holds its language's bit, e.g. code 5
// ("C++") has bit 2 and codes 1 to 3 have bit 1.
const DialectRow kDialects[] = {
    {nullptr, 0},     {"Ada83", 1},     {"Ada95", 1},     {"Ada05", 1},     {"C", 2},
    {"C++", 2},       {"C#", 4},        {"Fortran77", 8}, {"Fortran90", 8}, {"Fortran95", 8},
    {"Java", 16},     {"Jovial", 32},   {"Pascal", 64},
};
constexpr int kDialectCount = static_cast<int>(sizeof kDialects / sizeof kDialects[0]);

// The dialect a language bit stands for when nothing more specific is stored; 0 for a value that
// is not one of the seven single bits, such as 3.
int defaultDialect(int bit) {
  switch (bit) {
    case 1: return LANG_DIALECT_ADA95;
    case 2: return LANG_DIALECT_CPP;
    case 4: return LANG_DIALECT_CS;
    case 8: return LANG_DIALECT_FORTRAN77;
    case 16: return LANG_DIALECT_JAVA;
    case 32: return LANG_DIALECT_JOVIAL;
    case 64: return LANG_DIALECT_PASCAL;
    default: return 0;
  }
}

bool oneOf(const char* text, std::initializer_list<const char*> names) {
  for (const char* name : names)
    if (strcasecmp(text, name) == 0) return true;
  return false;
}

// The dialect of a name without resolving the bare language names "ada",
// "fortran" and "ftn" (-1 for those, so the caller decides).
int parseDialect(const char* text) {
  // Null text is no dialect (0).
  if (!text) return 0;
  if (oneOf(text, {"ada83", "ada_83"})) return 1;
  if (oneOf(text, {"ada95", "ada_95"})) return 2;
  if (oneOf(text, {"ada05", "ada_05"})) return 3;
  if (oneOf(text, {"c"})) return 4;
  if (oneOf(text, {"c++", "cpp"})) return 5;
  if (oneOf(text, {"c#", "cs", "csharp"})) return 6;
  // "delphi" and "pascal" both give 12.
  if (oneOf(text, {"delphi"})) return 12;
  // Every prefix is joined to every version, so "ftn 90", "F_95" and "fortran77" all match;
  // version index v gives codes 7, 8 and 9.
  const char* const fortranForms[] = {"fortran", "fortran_", "fortran ", "ftn", "ftn_", "f", "f_"};
  const char* const versions[] = {"77", "90", "95"};
  for (int v = 0; v < 3; ++v)
    for (const char* form : fortranForms)
      if (strcasecmp(text, (std::string(form) + versions[v]).c_str()) == 0) return 7 + v;
  if (oneOf(text, {"java"})) return 10;
  if (oneOf(text, {"jovial"})) return 11;
  if (oneOf(text, {"pascal"})) return 12;
  if (oneOf(text, {"ada", "ftn", "fortran"})) return -1;
  return 0;
}

// ---- the multi-language file table ----
struct FileTable {
  // The store binding the table was built for; table() drops the table when the current binding
  // differs.
  int binding = 0;
  // Set by each add or remove and cleared by Write, which stores only when it is set.
  bool dirty = false;
  std::map<std::string, std::unique_ptr<MlProjFile>, NoCaseLess> byName;  // owns the records
  // A non-owning index by absolute name into byName's records; every add and remove must change
  // both maps together.
  std::map<std::string, MlProjFile*, NoCaseLess> byAbs;
};
// Empty until mlProjGetSources builds it.
std::optional<FileTable> gTable;
// The database file record of a name in the current state's file database.
KdbFile* fileRecord(const char* name) {
  kdbState* state = kdb_dbCurrentState();
  // No current state or no file database gives null.
  return state && state->fdb ? kdb_fFileLookup(state->fdb, name) : nullptr;
}
// The default time hook: 1 with the recorded time, or 0 when the database holds no record for the
// name.
int recordTime(const char* name, long* time) {
  KdbFile* file = fileRecord(name);
  if (!file) return 0;
  *time = static_cast<long>(kdb_fFileModTime(file));
  return 1;
}
// The default reset hook sets the recorded time to 0, so mlProjFileState then reports a file that
// exists on disk as changed (0).
int recordReset(const char* name) {
  KdbFile* file = fileRecord(name);
  return file ? kdb_fFileSetModTime(file, 0) : 0;
}
// Both hooks can be replaced through mlProjSetFileRecordHooks.
MlProjFileTimeFn gFileTime = recordTime;
MlProjFileResetFn gFileReset = recordReset;

// The table of the current database, or null when it does not exist (not
// read yet, or made for a database that is no longer the current one).
FileTable* table() {
  if (!gTable) return nullptr;
  // Dropping the table here means the table of a database that is no longer current is never used
  // again.
  if (gTable->binding != kdb_pDbBinding() || !langProjIsMulti()) {
    gTable.reset();
    return nullptr;
  }
  return &*gTable;
}

// Function-owned result buffers.
std::string gAbsResult;
// Each of these buffers holds one result until the next call of ConvertRELtoABS,
// mlProjFileNameRel, List or CheckStates.
std::string gRelResult;
std::vector<std::string> gListNames;
std::vector<const char*> gListView;
std::vector<int> gStates;

std::string takeText(char* text) { return langTakeText(text); }

// Copies the pointers and puts the item last; null items gives just the item.
std::vector<const char*> withItem(const char* const* items, int count, const char* item) {
  std::vector<const char*> all;
  for (int i = 0; i < count && items; ++i) all.push_back(items[i]);
  all.push_back(item);
  return all;
}

// Privileged list resources of the project.
int mlGet(const char* key, const char* const** items) {
  const char* const* values = nullptr;
  // A negative count from the lookup is reported as 0, with items null.
  int count = kdbProjectLookupList(key, &values, nullptr, KDB_ACCESS_PRIVILEGED);
  if (items) *items = count > 0 ? values : nullptr;
  return count < 0 ? 0 : count;
}
void mlSet(const char* key, const char* const* items, int count) {
  kdbProjectSetList(key, count, items, nullptr, KDB_ACCESS_PRIVILEGED);
}
// Appends with no duplicate check.
void mlAdd(const char* key, const char* item) {
  const char* const* items = nullptr;
  int count = mlGet(key, &items);
  std::vector<const char*> all = withItem(items, count, item);
  // The stored values are replaced while being read: copy them first.
  std::vector<std::optional<std::string>> copies;
  for (const char* text : all) copies.push_back(text ? std::optional<std::string>(text) : std::nullopt);
  std::vector<const char*> view;
  for (const auto& text : copies) view.push_back(text ? text->c_str() : nullptr);
  mlSet(key, view.data(), static_cast<int>(view.size()));
}

// Writes the table's items in key order as "Extensions".
void writeExtensions(const std::map<std::string, std::string, NoCaseLess>& items) {
  std::vector<const char*> view;
  // The map is ordered by key ignoring case, so the stored list comes out sorted that way.
  for (const auto& [key, item] : items) view.push_back(item.c_str());
  kdbProjectSetList("Extensions", static_cast<int>(view.size()), view.data(), nullptr, KDB_ACCESS_PRIVILEGED);
}

}  // namespace

// ---- dialects ----

const char* languageDialectName(int code) { return code > 0 && code < kDialectCount ? kDialects[code].name : nullptr; }

// Codes out of range, including 0, give bit 0, and languageDialectName gives null for them.
int languageDialectBit(int code) { return code > 0 && code < kDialectCount ? kDialects[code].bit : 0; }

int languageDialectParse(const char* text) {
  // The bare names take the stored dialect: "ada" takes the Ada setting, while "ftn" and "fortran"
  // take the Fortran one.
  int code = parseDialect(text);
  if (code >= 0) return code;
  return oneOf(text, {"ada"}) ? mlProjLanguageDialect(1) : mlProjLanguageDialect(8);
}

int mlProjLanguageDialect(int languageBit) {
  // Only Ada (1) and Fortran (8) can have a stored dialect, and only in a multi-language database;
  // every other bit gives its default.
  const char* key = languageBit == 1 ? "Ada_Language" : languageBit == 8 ? "Fortran_Language" : nullptr;
  if (key && langProjIsMulti()) {
    if (const char* stored = kdbProjectLookup(key, KDB_ACCESS_PRIVILEGED)) {
      // A stored bare language name would send the parse back here: it
      // means the language's default dialect.
      int code = parseDialect(stored);
      // E.g. a stored "ada_05" gives 3, "fortran" gives -1 and so the default, and an unknown name
      // gives 0 and also falls through to the default.
      if (code != 0) return code > 0 ? code : defaultDialect(languageBit);
    }
  }
  return defaultDialect(languageBit);
}

int mlProjSetDialect(int code) {
  // Only Ada codes 1 to 3 and Fortran codes 7 to 9 are stored; any other code writes nothing and
  // returns 0.
  const char* key = code >= 1 && code <= 3 ? "Ada_Language" : code >= 7 && code <= 9 ? "Fortran_Language" : nullptr;
  if (!key) return 0;
  kdbProjectSet(key, languageDialectName(code), nullptr, KDB_ACCESS_PRIVILEGED);
  return 1;
}

// ---- the current database ----

int langProjIsMulti() { return kdb_pDbFormat() == KdbFormat_Multi; }
int langProjIsSingle() { return kdb_pDbFormat() == KdbFormat_Single; }
// The language flags of the bound store, or 0 when no store is bound.
int langProjDbLanguage() { return kdb_pDbStore() ? kdb_sDbLanguageFlags(kdb_pDbStore()) : 0; }

// ---- typed key helpers ----

int langKeyGetByte(int id, const char* key, const char* file, int* value, int def) {
  // Each getter puts the default into value on a non-zero status, so callers can use value without
  // checking the status.
  int status = kdb_pGetByte(id, key, file, value);
  if (status != 0) *value = def;
  return status;
}

int langKeyGetInt(int id, const char* key, const char* file, int* value, int def) {
  int status = kdb_pGetInt(id, key, file, value);
  if (status != 0) *value = def;
  return status;
}

int langKeyGetString(int id, const char* key, const char* file, const char** value, const char* def) {
  int status = kdb_pGetString(id, key, file, value);
  if (status != 0) *value = def;
  return status;
}

// On failure the list is null with count 0, so callers can loop over it directly.
int langKeyGetList(int id, const char* key, const char* file, const char* const** items, int* count) {
  int status = kdb_pGetStringList(id, key, file, items, count);
  if (status != 0) {
    *items = nullptr;
    *count = 0;
  }
  return status;
}

// Returns only the value; the status is dropped.
int langKeyByte(int id, const char* key, const char* file, int def) {
  int value = def;
  langKeyGetByte(id, key, file, &value, def);
  return value;
}

const char* langKeyString(int id, const char* key, const char* file, const char* def) {
  const char* value = def;
  langKeyGetString(id, key, file, &value, def);
  return value;
}

// Reads, extends and rewrites the whole list: a missing list starts empty, and there is no
// duplicate check.
int langKeyListAppend(int id, const char* key, const char* file, const char* item) {
  const char* const* items = nullptr;
  int count = 0;
  langKeyGetList(id, key, file, &items, &count);
  std::vector<const char*> all = withItem(items, count, item);
  return kdb_pSetStringList(id, key, file, all.data(), static_cast<int>(all.size()));
}

// Deep-copies the items, keeping null entries as null, and returns a view ending in an extra null;
// that view stays valid until the next assign on this object.
const char* const* LangOwnedList::assign(const char* const* items, int count) {
  std::vector<std::optional<std::string>> copies;
  for (int i = 0; i < count && items; ++i)
    copies.push_back(items[i] ? std::optional<std::string>(items[i]) : std::nullopt);
  items_ = std::move(copies);
  view_.clear();
  for (const auto& item : items_) view_.push_back(item ? item->c_str() : nullptr);
  view_.push_back(nullptr);
  return view_.data();
}

// Reads each report's flag with its row's default and returns titles and flags in row order; the
// outs point into the caller's titles and flags and change with them.
int langProjGetReports(const LangReportRow* rows, int rowCount, LangOwnedList& titles, std::vector<int>& flags,
                       const char* const** outTitles, const int** outFlags, int* count) {
  std::vector<const char*> names;
  flags.clear();
  for (int i = 0; i < rowCount; ++i) {
    names.push_back(rows[i].title);
    flags.push_back(langKeyByte(rows[i].id, rows[i].key, nullptr, rows[i].def));
  }
  *outTitles = titles.assign(names.data(), rowCount);
  *outFlags = flags.data();
  *count = rowCount;
  return rowCount;
}

// Exact, case-sensitive title match; a null title or no match gives null.
const LangReportRow* langProjReportRow(const LangReportRow* rows, int rowCount, const char* title) {
  for (int i = 0; i < rowCount && title; ++i)
    if (strcmp(rows[i].title, title) == 0) return &rows[i];
  return nullptr;
}

// With the key missing, every metric of the language is offered; with it present, only stored
// names that still name a metric of that language are kept, in stored order.
int langProjMetricNames(int id, const char* key, int languageBit, LangOwnedList& owned, const char* const** names,
                        int* count) {
  const char* const* stored = nullptr;
  int storedCount = 0;
  std::vector<const char*> kept;
  // A stored but empty list gives no names, unlike a missing key.
  if (langKeyGetList(id, key, nullptr, &stored, &storedCount) != 0) {
    KdbMetric** metrics = nullptr;
    int n = kdb_mListLanguage(languageBit, &metrics, 1);
    const char** all = kdb_mNames(metrics, n);
    for (int i = 0; i < n && all; ++i) kept.push_back(all[i]);
  } else {
    for (int i = 0; i < storedCount; ++i) {
      KdbMetric* metric = stored[i] ? kdbMetricLookupName(stored[i]) : nullptr;
      if (metric && kdb_mClassHasMetric(metric, languageBit)) kept.push_back(stored[i]);
    }
  }
  *names = owned.assign(kept.data(), static_cast<int>(kept.size()));
  *count = static_cast<int>(kept.size());
  return *count;
}

int langProjDbOpen(const char* path) {
  int status = kdb_dbOpen(path, 0, 0);
  // An old or unknown data version leaves the database open without its
  // analysis contents; its settings are read all the same.
  if (status != 0 && status != Kdb_DBOldVersion && status != Kdb_DBUnknownVersion) return status;
  // The store is bound before its settings load; a failed load closes everything again, so a
  // failure leaves no database bound.
  kdb_pDbBind(kdb_dbCurrent()->store, path);
  status = kdb_pDbLoad();
  if (status != 0) langProjDbClose();
  return status;
}

void langProjDbClose() {
  // Does nothing when no store is bound.
  KdbStore* store = kdb_pDbStore();
  if (!store) return;
  kdb_pDbUnbind();
  KdbDb* db = kdb_dbCurrent();
  // When the current database owns the bound store, closing the database also closes the store;
  // otherwise only the store is closed.
  if (db && db->store == store) {
    kdb_fDbClose(db->current ? db->current->fdb : nullptr);  // closes the store too
    kdb_dbClose(db);
  } else {
    kdb_sDbClose(store);
  }
}

// Gives 1 (before) only when collection is on and the style is "before"; every other case,
// including nothing stored, gives 2.
int langProjCommentStyleMulti() {
  const char* collect = kdbProjectLookup("CommentCollect", KDB_ACCESS_ORDINARY);
  const char* style = kdbProjectLookup("CommentStyle", KDB_ACCESS_ORDINARY);
  if (collect && atoi(collect) != 0 && style && strcasecmp(style, "before") == 0) return 1;
  return 2;
}

void langProjSetCommentStyleMulti(int style) {
  // Style 0 turns collection off and leaves any stored style as it is.
  kdbProjectSet("CommentCollect", style == 0 ? "0" : "1", nullptr, KDB_ACCESS_ORDINARY);
  if (style != 0) kdbProjectSet("CommentStyle", style == 1 ? "before" : "after", nullptr, KDB_ACCESS_ORDINARY);
}

// ---- multi-language list keys ----

int mlProjGetAutoIncludes(const char* const** items) { return mlGet("AutoIncludes", items); }
void mlProjSetAutoIncludes(const char* const* items, int count) { mlSet("AutoIncludes", items, count); }
void AddAutoInclude(const char* item) { mlAdd("AutoIncludes", item); }
int mlProjGetClasspath(const char* const** items) { return mlGet("Java_Classpath", items); }
void mlProjSetClasspath(const char* const* items, int count) { mlSet("Java_Classpath", items, count); }
void AddClasspath(const char* item) { mlAdd("Java_Classpath", item); }
int mlProjGetDefines(const char* const** items) { return mlGet("Defines", items); }
void mlProjSetDefines(const char* const* items, int count) { mlSet("Defines", items, count); }
void AddDefine(const char* item) { mlAdd("Defines", item); }
int mlProjGetIncludes(const char* const** items) { return mlGet("Includes", items); }
void mlProjSetIncludes(const char* const* items, int count) { mlSet("Includes", items, count); }
void AddInclude(const char* item) { mlAdd("Includes", item); }
int mlProjGetUndefines(const char* const** items) { return mlGet("Undefines", items); }
void mlProjSetUndefines(const char* const* items, int count) { mlSet("Undefines", items, count); }
void AddUndefine(const char* item) { mlAdd("Undefines", item); }
// Each bundle holds one resource's get, set and add, so the langMlList functions can use it in a
// multi-language database.
const LangMlList kLangMlDefines{mlProjGetDefines, mlProjSetDefines, AddDefine};
const LangMlList kLangMlIncludes{mlProjGetIncludes, mlProjSetIncludes, AddInclude};

int langMlListGet(const LangMlList& list, int id, const char* key, const char* const** items, int* count) {
  if (langProjIsMulti()) {
    *count = list.get(items);
    // In a multi-language database an empty list counts as absent: status 1.
    return *count > 0 ? 0 : 1;
  }
  return langKeyGetList(id, key, nullptr, items, count);
}

int langMlListSet(const LangMlList& list, int id, const char* key, const char* const* items, int count) {
  // The multi-language branch returns status 0.
  if (langProjIsMulti()) return list.set(items, count), 0;
  return kdb_pSetStringList(id, key, nullptr, items, count);
}

int langMlListAdd(const LangMlList& list, int id, const char* key, const char* item) {
  if (langProjIsMulti()) return list.add(item), 0;
  return langKeyListAppend(id, key, nullptr, item);
}

int mlProjGetExtensions(const char* const** items) { return mlGet("Extensions", items); }

// ---- source files ----

void mlProjGetSources() {
  // The old table is dropped first, so a single-language database ends up with no table.
  gTable.reset();
  if (!langProjIsMulti()) return;
  gTable.emplace();
  gTable->binding = kdb_pDbBinding();
  const char* const* items = nullptr;
  int count = mlGet("Sources", &items);
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i)
    if (items[i]) names.emplace_back(items[i]);
  // Null entries are skipped above; mlProjFileAdd drops repeated names and names that share an
  // absolute path.
  for (const std::string& name : names) mlProjFileAdd(name.c_str());
  // Loading is not a change: this clears the flag that the adds set.
  gTable->dirty = false;
}

// Stores the written names in case-insensitive order as "Sources", and only when something has
// changed.
void Write() {
  FileTable* t = table();
  if (!t || !t->dirty) return;
  std::vector<const char*> names;
  for (const auto& [name, record] : t->byName) names.push_back(record->name.c_str());
  mlSet("Sources", names.data(), static_cast<int>(names.size()));
  t->dirty = false;
}

MlProjFile* mlProjFileAdd(const char* name) {
  FileTable* t = table();
  // A null name, no table, or a name already present (written or absolute) adds nothing and gives
  // null.
  if (!name || !t || mlProjFileLookup(name)) return nullptr;
  auto record = std::make_unique<MlProjFile>();
  record->name = name;
  const char* abs = ConvertRELtoABS(name);
  // A name that cannot be made absolute gets an empty absolute name, so only one such record can
  // exist.
  record->absName = abs ? abs : "";
  // Two written forms of one file ("a.c", "./a.c") would share an absolute
  // name and break the rule that every record is in both tables.
  if (t->byAbs.count(record->absName)) return nullptr;
  MlProjFile* result = record.get();
  t->byAbs[record->absName] = result;
  t->byName[record->name] = std::move(record);
  t->dirty = true;
  return result;
}

MlProjFile* mlProjFileLookup(const char* name) {
  FileTable* t = table();
  if (!t || !name || !*name) return nullptr;
  // Absolute names are found by absolute path, any other name by its written form; both compares
  // ignore case.
  if (filNameAbs(name)) {
    auto it = t->byAbs.find(name);
    return it == t->byAbs.end() ? nullptr : it->second;
  }
  auto it = t->byName.find(name);
  return it == t->byName.end() ? nullptr : it->second.get();
}

const char* mlProjFileName(const char* name, int absolute) {
  MlProjFile* record = mlProjFileLookup(name);
  if (!record) return nullptr;
  return absolute ? record->absName.c_str() : record->name.c_str();
}

void mlProjFileRemove(const char* name) {
  FileTable* t = table();
  MlProjFile* record = mlProjFileLookup(name);
  if (!t || !record) return;
  // Copied because erasing from byName destroys the record that holds the name; byAbs is erased
  // first while the record still lives.
  std::string written = record->name;
  t->byAbs.erase(record->absName);
  t->byName.erase(written);
  t->dirty = true;
}

int mlProjFilesDirty() {
  FileTable* t = table();
  return t && t->dirty ? 1 : 0;
}

int mlProjAddFile(const char* name) {
  // Adds the file (nothing happens if it is present), then resets its recorded time so it reads as
  // changed; a file not in the table gives 0.
  mlProjFileAdd(name);
  return mlProjFileReset(name);
}

int mlProjFileReset(const char* name) {
  const char* written = mlProjFileName(name, 0);
  if (!written || !gFileReset) return 0;
  return gFileReset(written);
}

void mlProjDeleteFile(const char* name) {
  const char* written = mlProjFileName(name, 0);
  if (!written) return;
  // Copied because removing the record frees the string that written points to.
  std::string copy = written;
  kdbProjectDelete(nullptr, copy.c_str(), KDB_ACCESS_PRIVILEGED);
  mlProjFileRemove(copy.c_str());
}

// Absolute names come back unchanged; relative ones are joined to the database's directory and
// standardized. The result stays valid until the next call.
const char* ConvertRELtoABS(const char* name) {
  if (!name || !*name) return nullptr;
  if (filNameAbs(name)) {
    gAbsResult = name;
    return gAbsResult.c_str();
  }
  std::string dir;
  if (const char* db = kdb_pDbName()) dir = takeText(filNamePath(db, nullptr));
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  gAbsResult = takeText(filNameStd((dir + "/" + name).c_str(), 1, nullptr));
  return gAbsResult.c_str();
}

// E.g. path "/a/b/src/x.c" with database "/a/b/proj/p.db": the shared part "/a/b/" is 5
// characters, the rest of the database name has one separator, and the result is "../src/x.c".
const char* mlProjFileNameRel(const char* path) {
  if (!path) return nullptr;
  gRelResult = path;
  const char* db = kdb_pDbName();
  if (!filNameAbs(path) || !db) return gRelResult.c_str();
  size_t common = 0;
  while (path[common] && db[common] && path[common] == db[common]) ++common;
  // Back to just after a separator.
  while (common > 0 && path[common - 1] != '/' && path[common - 1] != '\\') --common;
  // A shared part of 2 characters or fewer, such as a lone "/", gives the path back unchanged.
  if (common <= 2) return gRelResult.c_str();
  std::string result;
  for (const char* p = db + common; *p; ++p)
    if (*p == '/' || *p == '\\') result += "../";
  result += path + common;
  gRelResult = result;
  return gRelResult.c_str();
}

// Mask 63 lists every file; any other mask keeps a file only when its dialect's bit is in the
// mask, so a file with no dialect (bit 0) is left out. With names null only the count is returned
// and the buffers are left alone.
int List(const char* const** names, int languageMask, int absolute) {
  FileTable* t = table();
  std::vector<std::string> found;
  if (t) {
    for (const auto& [key, record] : t->byName) {
      if (languageMask != 63 && !(languageDialectBit(mlProjFileDialect(record->name.c_str())) & languageMask))
        continue;
      found.push_back(absolute ? record->absName : record->name);
    }
  }
  if (names) {
    gListNames = std::move(found);
    gListView.clear();
    for (const auto& name : gListNames) gListView.push_back(name.c_str());
    gListView.push_back(nullptr);
    *names = gListView.data();
    return static_cast<int>(gListNames.size());
  }
  return static_cast<int>(found.size());
}

int CheckStates(const char* const** names, const int** states, int languageMask, int absolute) {
  const char* const* listed = nullptr;
  int count = List(&listed, languageMask, absolute);
  // Each state comes from mlProjFileState; then files that depend on changed files are marked 1.
  gStates.assign(static_cast<size_t>(count), 3);
  for (int i = 0; i < count; ++i) gStates[i] = mlProjFileState(listed[i]);
  mlProjDependsStates(listed, gStates.data(), count);
  if (names) *names = listed;
  if (states) *states = gStates.data();
  return count;
}

// States: 3 not in the table, 2 no database record, 4 missing on disk (time 0), 5 unchanged, 0
// changed.
int mlProjFileState(const char* name) {
  MlProjFile* record = mlProjFileLookup(name);
  if (!record) return 3;
  long recorded = 0;
  if (!gFileTime || !gFileTime(record->name.c_str(), &recorded)) return 2;
  long onDisk = static_cast<long>(filModTime(record->absName.c_str()));
  if (onDisk == 0) return 4;
  return onDisk == recorded ? 5 : 0;
}

int mlProjPurgeFiles() {
  if (!langProjIsMulti()) return 0;
  // The predicate gives 1 for a database record whose written or absolute name is in the table.
  return kdb_pPurgeRecords([](KdbFile* file) {
    return mlProjFileLookup(file->name.c_str()) || mlProjFileLookup(file->absName.c_str()) ? 1 : 0;
  });
}

void mlProjSetFileRecordHooks(MlProjFileTimeFn time, MlProjFileResetFn reset) {
  // Null restores the default hook.
  gFileTime = time ? time : recordTime;
  gFileReset = reset ? reset : recordReset;
}

// -1 for a file not in the table; otherwise the lookup's count, with names set only when that
// count is not negative.
int mlProjGetParseDepends(const char* file, const char* const** names) {
  if (names) *names = nullptr;
  const char* written = mlProjFileName(file, 0);
  if (!written) return -1;
  const char* const* values = nullptr;
  int count = kdbProjectLookupList("Parse_Depends", &values, written, KDB_ACCESS_PRIVILEGED);
  if (count >= 0 && names) *names = values;
  return count;
}

void SetDepends(const char* file, const char* const* names, int count) {
  const char* written = mlProjFileName(file, 0);
  if (!written) return;
  std::string fileName = written;
  // An empty list deletes the key instead of storing an empty value.
  if (count == 0) {
    kdbProjectDelete("Parse_Depends", fileName.c_str(), KDB_ACCESS_PRIVILEGED);
    return;
  }
  std::vector<std::string> kept;
  // Each dependency is stored in its written form; names not in the table are dropped, which can
  // store an empty list.
  for (int i = 0; i < count && names; ++i)
    if (const char* name = mlProjFileName(names[i], 0)) kept.emplace_back(name);
  std::vector<const char*> view;
  for (const auto& name : kept) view.push_back(name.c_str());
  kdbProjectSetList("Parse_Depends", static_cast<int>(view.size()), view.data(), fileName.c_str(),
                    KDB_ACCESS_PRIVILEGED);
}

const char* mlProjGetLibrary(const char* file) {
  if (!file) return nullptr;
  return kdbProjectLookupFile("Library", file, KDB_ACCESS_PRIVILEGED);
}

void mlProjSetLibrary(const char* file, const char* library) {
  if (!file) return;
  // A null library deletes the file's setting.
  if (!library)
    kdbProjectDelete("Library", file, KDB_ACCESS_PRIVILEGED);
  else
    kdbProjectSet("Library", library, file, KDB_ACCESS_PRIVILEGED);
}

int mlProjFileIsStandard(const char* file) {
  const char* library = mlProjGetLibrary(file);
  // An exact, case-sensitive match with "Standard".
  return library && strcmp(library, "Standard") == 0 ? 1 : 0;
}

// ---- dialects of files, extensions ----

int mlProjFileDialect(const char* file) {
  const char* written = mlProjFileName(file, 0);
  if (!written) return 0;
  std::string name = written;
  std::string language;
  // A per-file "Language" value wins; only without one is the extension table searched.
  if (const char* stored = kdbProjectLookupFile("Language", name.c_str(), KDB_ACCESS_PRIVILEGED)) language = stored;
  if (language.empty()) {
    size_t dot = name.rfind('.');
    // The extension starts at the last dot and includes it, e.g. "x.tar.gz" gives ".gz"; a name
    // with no dot skips the search.
    std::string ext = dot == std::string::npos ? std::string() : name.substr(dot);
    const char* const* items = nullptr;
    int count = kdbProjectLookupList("Extensions", &items, nullptr, KDB_ACCESS_ORDINARY);
    // Pass 0 matches case exactly and pass 1 ignores it, so an exact entry wins over one that
    // differs in case; e.g. ".f90" matches ".f90=Fortran90" and gives "Fortran90".
    for (int pass = 0; pass < 2 && language.empty() && !ext.empty(); ++pass) {
      for (int i = 0; i < count; ++i) {
        const char* item = items[i];
        if (!item || strlen(item) <= ext.size() || item[ext.size()] != '=') continue;
        bool same = pass == 0 ? strncmp(item, ext.c_str(), ext.size()) == 0
                              : strncasecmp(item, ext.c_str(), ext.size()) == 0;
        if (same) {
          language = item + ext.size() + 1;
          break;
        }
      }
    }
  }
  if (language.empty()) {
    int bits = langProjDbLanguage();
    // With no language found, a database with exactly one language bit set gives that language's
    // dialect, e.g. bits 8 gives the Fortran dialect.
    if (bits != 0 && (bits & (bits - 1)) == 0) return mlProjLanguageDialect(bits);
  }
  // The bare names "Ada" and "Fortran" take the stored dialect of their language.
  if (language == "Ada" && mlProjLanguageDialect(1) != 0) return mlProjLanguageDialect(1);
  if (language == "Fortran" && mlProjLanguageDialect(8) != 0) return mlProjLanguageDialect(8);
  // Any other name is parsed; an unknown name gives 0.
  return language.empty() ? 0 : languageDialectParse(language.c_str());
}

void mlProjSetFileDialect(const char* file, int code) {
  const char* written = mlProjFileName(file, 0);
  if (!written) return;
  std::string name = written;
  kdbProjectSet("Language", languageDialectName(code), name.c_str(), KDB_ACCESS_PRIVILEGED);
}

// Rebuilds the list keyed by extension ignoring case, replaces this extension's entry and writes
// the list again; an unknown code only removes the entry.
void AddExtension(const char* extension, int code) {
  std::map<std::string, std::string, NoCaseLess> items;
  const char* const* stored = nullptr;
  int count = mlGet("Extensions", &stored);
  for (int i = 0; i < count; ++i) {
    const char* item = stored[i];
    const char* eq = item ? strchr(item, '=') : nullptr;
    if (eq) items.emplace(std::string(item, eq), item);  // a repeated key keeps its first item
  }
  if (extension) items.erase(extension);
  const char* name = languageDialectName(code);
  if (extension && name) items[extension] = std::string(extension) + "=" + name;
  writeExtensions(items);
}

void mlProjAddExtensionByName(const char* extension, const char* name) {
  AddExtension(extension, languageDialectParse(name));
}

// Replaces the whole list: entries with a null extension or an unknown code are skipped, and of
// two extensions equal ignoring case the first one wins.
void mlProjSetExtensions(const char* const* extensions, const int* codes, int count) {
  std::map<std::string, std::string, NoCaseLess> items;
  for (int i = 0; i < count && extensions && codes; ++i) {
    const char* name = languageDialectName(codes[i]);
    if (extensions[i] && name) items.emplace(extensions[i], std::string(extensions[i]) + "=" + name);
  }
  writeExtensions(items);
}

void mlProjSetExtensionsByName(const char* const* extensions, const char* const* names, int count) {
  std::vector<int> codes;
  // Null names gives code 0 for every entry, so the stored list ends up empty.
  for (int i = 0; i < count; ++i) codes.push_back(names ? languageDialectParse(names[i]) : 0);
  mlProjSetExtensions(extensions, codes.data(), count);
}

// ---- staleness ----

void langProjDependsStates(const char* const* names, int* states, int count, int unchanged, int stale,
                           LangProjDependsFn depends) {
  bool allUnchanged = true;
  for (int i = 0; i < count; ++i)
    if (states[i] != unchanged) allUnchanged = false;
  // When every state is already unchanged, or there is no dependency reader, nothing changes.
  if (allUnchanged || !depends) return;

  // Records point into the caller's states, so the marks land in its array.
  struct Record {
    int* state;
    std::vector<Record*> dependents;
  };
  // A repeated name keeps its first position.
  std::map<std::string, Record> records;  // by name, case-sensitive
  for (int i = 0; i < count; ++i)
    if (names[i]) records.emplace(names[i], Record{&states[i], {}});
  // Builds reverse edges: each record is added to the dependents of every listed file it depends
  // on; dependencies not in the list are ignored.
  for (auto& [name, record] : records) {
    const char* const* dependencies = nullptr;
    int n = depends(name.c_str(), &dependencies);
    for (int i = 0; i < n && dependencies; ++i) {
      if (!dependencies[i]) continue;
      auto it = records.find(dependencies[i]);
      if (it != records.end()) it->second.dependents.push_back(&record);
    }
  }
  // Starts from every file that is not unchanged and marks each unchanged dependent stale, then
  // queues it. E.g. if c depends on b, b depends on a, and a changed, then b and after it c become
  // stale. A file is marked once at most, which also ends cycles.
  std::deque<Record*> work;
  for (auto& [name, record] : records)
    if (*record.state != unchanged) work.push_back(&record);
  while (!work.empty()) {
    Record* record = work.front();
    work.pop_front();
    for (Record* dependent : record->dependents) {
      if (*dependent->state != unchanged) continue;
      *dependent->state = stale;
      work.push_back(dependent);
    }
  }
}

void mlProjDependsStates(const char* const* names, int* states, int count) {
  // 5 is mlProjFileState's unchanged value and 1 is the stale mark.
  langProjDependsStates(names, states, count, 5, 1, mlProjGetParseDepends);
}

// ---- installation ----

namespace {

// The "Collections" key of a single-language database, by its language.
int collectionsGet(int languageBit, const char* const** values, int* count) {
  // Only Ada and C have this key here; every other language gives 1.
  switch (languageBit) {
    case 1: return adaProjGetCollections(values, count);
    case 2: return cProjGetCollections(values, count);
    default: return 1;
  }
}
int collectionsSet(int languageBit, const char* const* values, int count) {
  switch (languageBit) {
    case 1: return adaProjSetCollections(values, count);
    case 2: return cProjSetCollections(values, count);
    default: return 1;
  }
}

// The source files of a single-language project, by its language.
int collectionsSources(int languageBit, const char* const** names, int absolute) {
  int count = 0;
  switch (languageBit) {
    case 1: return adaProjGetSources(names, &count, absolute);
    case 2: return cProjGetSources(names, &count, absolute, 0);
    // Any other language lists its files from the store by its language bit.
    default: return kdb_pGetFileList(names, &count, languageBit, absolute);
  }
}

// The display-case setting of a language, for the naming rules; the languages
// without a settings profile here have none to read.
int displayCaseSetting(int languageBit, int* value) {
  // Only Ada with a bound store has a display case to read; otherwise 0 and value is left alone.
  if (languageBit != 1 || !kdb_pDbStore()) return 0;
  adaProjGetDisplayCase(value);
  return 1;
}

}  // namespace

void langProjInstall() {
  // Runs once; later calls return at once.
  static bool installed = false;
  if (installed) return;
  installed = true;
  // Hands the store the table builder and writer along with the file functions below, so the file
  // table is built and saved through the store's own calls.
  kdbProjectRegisterHooks(mlProjGetSources, Write);
  kdbProjectSetFileNameResolver(mlProjFileName);
  KdbProjectSourceHooks sources;
  sources.add = mlProjAddFile;
  sources.remove = mlProjDeleteFile;
  sources.list = List;
  sources.checkStates = CheckStates;
  sources.fileState = mlProjFileState;
  kdb_pSetSourceHooks(sources);
  Collection::SetLanguageKey(collectionsGet, collectionsSet);
  Collection::SetSourcesGetter(collectionsSources);
  langSetDisplayCaseReader(displayCaseSetting);
}

// ---- file helpers of the profiles ----

std::string langTakeText(char* text) {
  // Copies a memory-pool string and frees it; null gives an empty string.
  std::string result = text ? text : "";
  if (text) memFree(text, "langProj");
  return result;
}

std::vector<std::string> langRegularFiles(const std::string& dir) {
  std::vector<std::string> files;
  std::error_code ec;
  std::filesystem::directory_iterator it(dir, ec), end;
  // An error ends the listing with what was found so far; an entry whose type cannot be read is
  // skipped.
  for (; !ec && it != end; it.increment(ec)) {
    std::error_code fileError;
    if (it->is_regular_file(fileError)) files.push_back(dir + "/" + it->path().filename().string());
  }
  // Sorted so the order does not depend on the directory.
  std::sort(files.begin(), files.end());
  return files;
}

std::string langRealAbsolute(const std::string& path) {
  std::string abs = langTakeText(filMakeAbs(path.c_str()));
  // Made absolute first, then given its on-disk case.
  return langTakeText(filMakeRealCase(abs.c_str(), nullptr));
}

std::string langWithoutTrailingSeparator(std::string dir) {
  // Drops one trailing separator and keeps a lone "/" or "\".
  if (dir.size() > 1 && (dir.back() == '/' || dir.back() == '\\')) dir.pop_back();
  return dir;
}
