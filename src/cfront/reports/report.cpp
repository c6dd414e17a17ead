// The report table, the options and outputs, the selections and the text
// functions of the C reports. The run itself is in report_run.cpp, the
// writers in report_writers.cpp.
#include "cfront/reports/report.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "cfront/reports/report_internal.h"
#include "cfront/reports/report_writers.h"
#include "kdb/model/kdb_kind.h"
#include "kdb/model/kdb_name.h"
#include "kdb/model/kdb_ref.h"
#include "lang/kinds/lang_c_kinds.h"
#include "util/containers/ls.h"
#include "util/text/str.h"
#include "util/system/sysfile.h"

namespace {

using Selector = Ls* (*)();

struct ReportEntry {
  const char* title;
  int enabled;
  Ls* entities;
  ReportWriter writer;
  Selector selector;
};

// --- Selections by kind-filter text; the second text applies while hide
// unresolved is on.
Ls* selectKinds(const char* all, const char* hidden) {
  // The second filter text is used only when it is given and hide unresolved is on; a null second
  // text keeps the first whatever the option, and the count filled here is not needed because
  // report_SortEntities walks the array to its null entry.
  int count = 0;
  return report_SortEntities(
      reportEntitiesOfKinds(hidden && reportHideUnresolved() ? hidden : all, &count));
}

// The Data Dictionary mixes six kinds in one list; with hide unresolved on, enumerators drop only
// unresolved ones while the other kinds also drop unknown ones.
Ls* selectDictionary() {
  return selectKinds("c type ~unnamed,c enumerator,c object,c function,c macro,c parameter",
                     "c type ~unnamed ~unresolved ~unknown,c enumerator ~unresolved,"
                     "c object ~unresolved ~unknown,c function ~unresolved ~unknown,"
                     "c macro ~unresolved ~unknown,c parameter ~unresolved ~unknown");
}
// Files leave out unknown and unresolved entries whether or not hide unresolved is on, so no
// second text is given.
Ls* selectFiles() { return selectKinds("c file ~unknown ~unresolved", nullptr); }
Ls* selectObjects() {
  return selectKinds("c object,c parameter,c enumerator",
                     "c object ~unresolved ~unknown,c parameter ~unresolved ~unknown,"
                     "c enumerator ~unresolved");
}
Ls* selectTypes() { return selectKinds("c type ~unnamed", "c type ~unnamed ~unresolved ~unknown"); }
Ls* selectFunctions() { return selectKinds("c function", "c function ~unresolved ~unknown"); }
Ls* selectMacros() { return selectKinds("c macro", "c macro ~unresolved ~unknown"); }
Ls* selectHeaders() {
  return selectKinds("c file header", "c file header ~unresolved ~unknown");
}
// Complexity and metrics rows always skip unknown and unresolved functions, since they have no
// bodies to measure.
Ls* selectKnownFunctions() { return selectKinds("c function ~unresolved ~unknown", nullptr); }
Ls* selectClasses() { return selectKinds("c class ~unnamed ~unknown ~unresolved", nullptr); }
// Project Metrics lists no entities: it gets a new empty list that the caller still owns and
// destroys.
Ls* selectNothing() { return lsNew(); }

// The six options survive report_ResetState; the outputs and widths below are restored to these
// defaults there.
struct ReportState {
  std::vector<ReportEntry> table;
  // Options, kept across runs.
  int commentStyle = 0;
  int date = 0;
  int emptyInvocations = 1;
  int fullFileNames = 0;
  int hideUnresolved = 0;
  int hideInactive = 1;
  // Outputs, cleared by every reset.
  std::string htmlDirectory;
  // HTML is on whenever a directory was given, even an empty one; the string alone cannot tell.
  bool html = false;
  int htmlMode = 0;
  // 1000 is both the starting split size and the value every reset restores.
  int htmlSplit = 1000;
  std::string textFile;
  // hasTextFile and separate exclude each other: setting either output through its setter clears
  // the other.
  bool hasTextFile = false;
  std::string separateDirectory;
  std::string separatePrefix;
  bool separate = false;
  // Name widths of the current run.
  int fileWidth = 0;
  // Indexed by report minus REPORT_UNUSED_FUNCTIONS: 0 functions, 1 objects, 2 types.
  int unusedWidth[3] = {0, 0, 0};
};

ReportState g_report;

// The first access of any row builds the table, so no caller has to call report_Init first; an
// index outside 0..REPORT_COUNT-1 gives null.
ReportEntry* row(int index) {
  if (g_report.table.empty()) report_InitOnce();
  return index >= 0 && index < REPORT_COUNT ? &g_report.table[index] : nullptr;
}

// The decimal text of the value, as "%d" writes it (any int fits the buffer).
const char* numberText(char (&buffer)[16], int value) {
  *std::to_chars(buffer, buffer + sizeof buffer - 1, value).ptr = '\0';
  // An int needs at most 11 characters ("-2147483648"), so the 15 given to to_chars always leave
  // room for the terminator.
  return buffer;
}

// A null text counts as length 0, so the pad functions accept missing columns.
int textLength(const char* text) { return text ? static_cast<int>(std::strlen(text)) : 0; }

// The first reference of the entity of a kind of the text, copied (the
// caller destroys it), or null.
KdbReference* firstReference(KdbEntity* entity, const char* kinds) {
  // The list is freed whether or not a reference was found; only the copy outlives it.
  KdbReference** list = nullptr;
  KdbReference* first = nullptr;
  if (kdbEntityReferences(entity, kinds, nullptr, 0, &list) > 0) first = kdbReferenceCopy(list[0]);
  kdbListReferenceFree(list);
  return first;
}

bool hasReference(KdbEntity* entity, const char* kinds) {
  return kdbEntityReferenceCount(entity, kinds) > 0;
}

// Whether a function counts as used, overloads aside: an operator, a caller
// or user, or a virtual call of a function it overrides.
bool functionUsedDirectly(KdbEntity* function) {
  // Operators are always treated as used, since their calls are not checked here.
  if (cEntityIsOperatorName(kdbEntityName(function))) return true;
  // With hide inactive on, references from inactive code do not count; macro definition and
  // expansion uses never count.
  if (hasReference(function, reportHideInactive()
                                 ? "callby ~inactive,useby ~inactive ~macrodefine ~macroexpand"
                                 : "callby,useby ~macrodefine ~macroexpand"))
    return true;
  KdbReference** overridden = nullptr;
  // A function that overrides another counts as used when any overridden function is called
  // virtually, since the call can reach the override.
  const int count = kdbEntityReferences(function, "c overrides", nullptr, 1, &overridden);
  bool used = false;
  for (int i = 0; i < count && !used; i++)
    used = hasReference(kdbReferenceEntity(overridden[i]),
                        reportHideInactive() ? "c virtual callby ~inactive" : "c virtual callby");
  kdbListReferenceFree(overridden);
  return used;
}

// A local entity stands for its parent, then a member for its class.
KdbEntity* userOf(KdbEntity* entity) {
  // A local stands for its function, then a member for its class: a local of member function f of
  // class C becomes C, so uses from inside the type count as self-use.
  if (entity && cKindIsLocal(kdbEntityKind(entity))) entity = kdbEntityParent(entity);
  if (entity && cKindIsMember(kdbEntityKind(entity))) entity = kdbEntityParent(entity);
  return entity;
}

bool typeIsUsed(KdbEntity* type) {
  KdbReference** refs = nullptr;
  // Any typedby (not implicit), useby, nameby or derive reference makes the type used, unless its
  // user maps back to the type itself.
  int count = kdbEntityReferences(type, "typedby ~implicit,useby,nameby,derive", nullptr, 0, &refs);
  bool used = false;
  for (int i = count - 1; i >= 0 && !used; i--) used = userOf(kdbReferenceEntity(refs[i])) != type;
  kdbListReferenceFree(refs);
  if (used) return true;

  const int kind = kdbEntityKind(type);
  // Types that are neither classes nor enums have no second test: without an outside reference
  // they are unused.
  if (!cKindIsClass(kind) && !cKindIsEnum(kind)) return false;
  count = kdbEntityReferences(type, "define", nullptr, 0, &refs);
  for (int i = count - 1; i >= 0 && !used; i--) {
    KdbEntity* member = kdbReferenceEntity(refs[i]);
    // A class also counts as used when a constructor is called from outside it; a call from one of
    // the class's own member functions maps to the class and does not count.
    if (cKindIsClass(kind)) {
      if (!cEntityIsConstructor(member)) continue;
      KdbReference** calls = nullptr;
      const int callers = kdbEntityReferences(member, "callby", nullptr, 0, &calls);
      for (int c = 0; c < callers && !used; c++) {
        KdbEntity* caller = kdbReferenceEntity(calls[c]);
        if (caller && cKindIsMember(kdbEntityKind(caller))) caller = kdbEntityParent(caller);
        used = caller != type;
      }
      kdbListReferenceFree(calls);
    } else {
      used = hasReference(member, "useby");
    }
  }
  kdbListReferenceFree(refs);
  return used;
}

// Keeps the entities of the text for which `unused` holds, sorted.
template <class Test>
Ls* selectUnused(const char* kinds, Test unused) {
  // The matching entities are compacted to the front of the same array, keeping their order.
  int count = 0;
  KdbEntity** chosen = reportEntitiesOfKinds(kinds, &count);
  int kept = 0;
  for (int i = 0; i < count; i++)
    if (unused(chosen[i])) chosen[kept++] = chosen[i];
  // The null entry after the kept ones is what report_SortEntities stops at; a null array means
  // nothing was found.
  if (chosen) chosen[kept] = nullptr;
  return report_SortEntities(chosen);
}

// Ls positions run from 1 to lsSize; the width is the longest display name, so it follows the full
// file names option.
int longestName(Ls* list) {
  int width = 0;
  for (int i = 1; i <= lsSize(list); i++)
    width = std::max(width, textLength(reportEntityName(static_cast<KdbEntity*>(lsGet(list, i)))));
  return width;
}

}  // namespace

// The index is filtered through a duplicate; count receives the number of entities kept, and the
// caller frees the array, which report_SortEntities does.
KdbEntity** reportEntitiesOfKinds(const char* text, int* count) {
  KdbEntity** index = nullptr;
  kdbListEntity(&index, count);
  KdbKindList* kinds = kdbKindListParse(text);
  KdbEntity** chosen = nullptr;
  kdbListEntityFilter(kdbListEntityDuplicate(index), kinds, &chosen, count);
  kdbKindListFree(kinds);
  return chosen;
}

// --- Table and selection

void report_Init() {
  // The row order must match the REPORT_* indexes, since pages and writers find reports by index;
  // Annotated Source has no selector, so report_Select gives it an empty list, and Invocation Tree
  // shares the function selection.
  g_report.table = {
      {"Annotated Source", 1, nullptr, nullptr, nullptr},
      {"Data Dictionary", 1, nullptr, nullptr, selectDictionary},
      {"File Contents", 1, nullptr, nullptr, selectFiles},
      {"Object Cross Reference", 1, nullptr, nullptr, selectObjects},
      {"Class/Type Cross Reference", 1, nullptr, nullptr, selectTypes},
      {"Function Cross Reference", 1, nullptr, nullptr, selectFunctions},
      {"Macro Cross Reference", 1, nullptr, nullptr, selectMacros},
      {"Include File Cross Reference", 1, nullptr, nullptr, selectHeaders},
      {"Invocation Tree", 1, nullptr, nullptr, selectFunctions},
      {"Function Complexity", 1, nullptr, nullptr, selectKnownFunctions},
      {"Function Metrics", 1, nullptr, nullptr, selectKnownFunctions},
      {"File Metrics", 1, nullptr, nullptr, selectFiles},
      {"File Average Metrics", 1, nullptr, nullptr, selectFiles},
      {"Class Metrics", 1, nullptr, nullptr, selectClasses},
      {"Class OO Metrics", 1, nullptr, nullptr, selectClasses},
      {"Project Metrics", 1, nullptr, nullptr, selectNothing},
      {"Unused Functions", 1, nullptr, nullptr, report_UnusedFunctions},
      {"Unused Objects", 1, nullptr, nullptr, report_UnusedObjects},
      {"Unused Types", 1, nullptr, nullptr, report_UnusedTypes},
  };
  // Writers are filled in by index once the table exists, one from report_Writer per row.
  for (int i = 0; i < REPORT_COUNT; i++) g_report.table[i].writer = report_Writer(i);
}

void report_InitOnce() {
  if (g_report.table.empty()) report_Init();
}

// With a null titles array every report stays disabled whatever the count; null entries in the
// array are skipped.
void reportSelect(int count, const char* const* titles) {
  for (int i = 0; i < REPORT_COUNT; i++) {
    ReportEntry* r = row(i);
    r->enabled = 0;
    for (int t = 0; t < count && titles; t++)
      if (titles[t] && std::strcmp(titles[t], r->title) == 0) r->enabled = 1;
  }
}

// Unlike reportSelect, this only adds: reports already enabled stay enabled, and a null title
// changes nothing.
void reportEnable(const char* title) {
  if (!title) return;
  for (int i = 0; i < REPORT_COUNT; i++)
    if (std::strcmp(row(i)->title, title) == 0) row(i)->enabled = 1;
}

const char* reportTitle(int index) {
  ReportEntry* r = row(index);
  return r ? r->title : nullptr;
}

int report_Enabled(int index) {
  ReportEntry* r = row(index);
  return r ? r->enabled : 0;
}

// --- Options

void reportSetCommentStyle(int style) { g_report.commentStyle = style; }
void reportSetDate(int date) { g_report.date = date; }
void reportSetEmptyInvocations(int flag) { g_report.emptyInvocations = flag; }
void reportSetFullFileNames(int flag) { g_report.fullFileNames = flag; }
void reportSetHideUnresolved(int flag) { g_report.hideUnresolved = flag; }
void reportSetHideInactive(int flag) { g_report.hideInactive = flag; }
int reportCommentStyle() { return g_report.commentStyle; }
int reportDate() { return g_report.date; }
int reportEmptyInvocations() { return g_report.emptyInvocations; }
int reportFullFileNames() { return g_report.fullFileNames; }
int reportHideUnresolved() { return g_report.hideUnresolved; }
int reportHideInactive() { return g_report.hideInactive; }

// --- Outputs

void reportSetHtml(const char* directory, int mode, int splitSize) {
  // Mode and split size are stored even when a null directory turns HTML off.
  g_report.html = directory != nullptr;
  g_report.htmlDirectory = directory ? directory : "";
  g_report.htmlMode = mode;
  g_report.htmlSplit = splitSize;
}

// A null directory only turns separate files off and leaves the single text file as it was; a
// given one switches that file off and creates the directory.
void reportSetSeparate(const char* directory, const char* prefix) {
  g_report.separate = directory != nullptr;
  g_report.separateDirectory = directory ? directory : "";
  g_report.separatePrefix = prefix ? prefix : "";
  if (!directory) return;
  g_report.hasTextFile = false;
  g_report.textFile.clear();
  sysfileMkdirs(directory);
}

// For "out/r/report.txt" the directory "out/r" is created; for "report.txt" or "/report.txt"
// (slash at 0) nothing is created.
void reportSetText(const char* file) {
  g_report.hasTextFile = file != nullptr;
  g_report.textFile = file ? file : "";
  if (!file) return;
  g_report.separate = false;
  g_report.separateDirectory.clear();
  g_report.separatePrefix.clear();
  // The file's directory: everything before its last separator.
  const std::string path = file;
  const size_t slash = path.find_last_of('/');
  if (slash != std::string::npos && slash > 0) sysfileMkdirs(path.substr(0, slash).c_str());
}

int reportHtmlOn() { return g_report.html ? 1 : 0; }
// Text output is on in either form, one file or separate files.
int reportTextOn() { return g_report.hasTextFile || g_report.separate ? 1 : 0; }

// These getters give null while their output is off; the texts stay valid until the next setter or
// reset.
const char* report_HtmlDirectory() { return g_report.html ? g_report.htmlDirectory.c_str() : nullptr; }
int report_HtmlMode() { return g_report.htmlMode; }
int report_HtmlSplit() { return g_report.htmlSplit; }
const char* report_TextFile() { return g_report.hasTextFile ? g_report.textFile.c_str() : nullptr; }
const char* report_SeparateDirectory() {
  return g_report.separate ? g_report.separateDirectory.c_str() : nullptr;
}
const char* report_SeparatePrefix() {
  return g_report.separate ? g_report.separatePrefix.c_str() : nullptr;
}

// --- Selections

Ls* report_Select(int index) {
  // Each call builds a new list that the caller owns; a missing row or selector gives an empty
  // list, never null.
  ReportEntry* r = row(index);
  return r && r->selector ? r->selector() : lsNew();
}

// The row takes ownership: its previous list is destroyed, and for a bad index the given list is
// destroyed instead, so the caller never keeps it.
void report_SetEntities(int index, Ls* entities) {
  ReportEntry* r = row(index);
  if (!r) {
    lsDestroy(entities);
    return;
  }
  lsDestroy(r->entities);
  r->entities = entities;
}

// The list still belongs to the row and is destroyed by the next report_SetEntities or reset.
Ls* reportEntities(int index) {
  ReportEntry* r = row(index);
  return r ? r->entities : nullptr;
}

ReportWriter report_RowWriter(int index) {
  ReportEntry* r = row(index);
  return r ? r->writer : nullptr;
}

Ls* report_SortEntities(KdbEntity** entities) {
  // The display names are fetched and folded to lower case once: the sort
  // compares them often, and folded texts compare bytewise in the order of
  // strICmp.
  std::vector<std::pair<std::string, KdbEntity*>> keyed;
  // A null array gives an empty list.
  for (KdbEntity** p = entities; p && *p; p++) {
    std::string key = reportEntityName(*p);
    for (char& c : key)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    keyed.emplace_back(std::move(key), *p);
  }
  kdbListEntityFree(entities);
  // Equal folded names fall back to the entity id: "Foo" and "foo" both key "foo", and the lower
  // id comes first, so the order is the same on every run.
  std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
    const int order = a.first.compare(b.first);
    if (order != 0) return order < 0;
    return kdbEntityId(a.second) < kdbEntityId(b.second);
  });
  Ls* list = lsNew();
  for (const auto& k : keyed) lsInsert(list, LS_LAST, k.second);
  return list;
}

int report_FunctionIsUsed(KdbEntity* function, int overloads) {
  if (functionUsedDirectly(function)) return 1;
  if (!overloads) return 0;
  KdbEntity** found = nullptr;
  const int count = cEntityOverloads(function, &found);
  // The array is replaced by the next call: keep a copy.
  std::vector<KdbEntity*> others(found, found + (found ? count : 0));
  // The function itself and overloads of other kinds are skipped.
  for (KdbEntity* other : others)
    if (other != function && kdbIsKind(kdbEntityKind(other), "c function") &&
        functionUsedDirectly(other))
      return 1;
  return 0;
}

Ls* report_UnusedFunctions() {
  // Overloads are included: a function with a used overload is not listed as unused.
  return selectUnused("c function ~unknown ~unresolved",
                      [](KdbEntity* e) { return !report_FunctionIsUsed(e, 1); });
}

Ls* report_UnusedObjects() {
  // An object is unused without modify, use or non-initializing set references, so an object only
  // initialized and never read is listed.
  return selectUnused("c object ~unknown ~unresolved",
                      [](KdbEntity* e) { return !hasReference(e, "modifyby,setby ~init,useby"); });
}

Ls* report_UnusedTypes() {
  return selectUnused("c type ~unnamed ~unknown ~unresolved",
                      [](KdbEntity* e) { return !typeIsUsed(e); });
}

void report_ComputeWidths() {
  // The file width uses the short names of all files, whatever the full file names option.
  KdbEntity** files = nullptr;
  int count = 0;
  kdbListFile(&files, &count);
  g_report.fileWidth = 0;
  for (int i = 0; i < count; i++)
    g_report.fileWidth = std::max(g_report.fileWidth, textLength(kdbEntityName(files[i])));
  // The order matches REPORT_UNUSED_FUNCTIONS + i, the same index the width array and rows use.
  Ls* (*const unused[3])() = {report_UnusedFunctions, report_UnusedObjects, report_UnusedTypes};
  for (int i = 0; i < 3; i++) {
    Ls* list = unused[i]();
    g_report.unusedWidth[i] = longestName(list);
    // An enabled unused report lists this very selection: the row keeps it
    // instead of computing it a second time.
    if (report_Enabled(REPORT_UNUSED_FUNCTIONS + i)) report_SetEntities(REPORT_UNUSED_FUNCTIONS + i, list);
    else lsDestroy(list);
  }
}

// Options are kept; every row's list is destroyed and the row disabled, so the next run must
// select again.
void report_ResetState() {
  for (int i = 0; i < REPORT_COUNT; i++) {
    ReportEntry* r = row(i);
    lsDestroy(r->entities);
    r->entities = nullptr;
    r->enabled = 0;
  }
  g_report.fileWidth = 0;
  std::fill(std::begin(g_report.unusedWidth), std::end(g_report.unusedWidth), 0);
  g_report.htmlDirectory.clear();
  g_report.html = false;
  g_report.htmlMode = 0;
  g_report.htmlSplit = 1000;
  g_report.textFile.clear();
  g_report.hasTextFile = false;
  g_report.separateDirectory.clear();
  g_report.separatePrefix.clear();
  g_report.separate = false;
}

// --- Text functions

const char* reportEntityName(KdbEntity* entity) {
  if (!entity) return "";
  // Files show their short name unless full file names is on; every other entity shows its long
  // name, and a null name becomes "".
  const char* name = kdbEntityIsFile(entity) && !reportFullFileNames() ? kdbEntityName(entity)
                                                                      : kdbEntityLongname(entity);
  return name ? name : "";
}

const char* reportEntityAnchor(KdbEntity* entity) {
  // The anchor is the entity id in decimal; the next call overwrites the buffer.
  static char buffer[16];
  return numberText(buffer, kdbEntityId(entity));
}

const char* reportEntityLocation(KdbEntity* entity, const char** line) {
  static char buffer[16];
  int at = 0;
  const char* file = nullptr;
  if (entity && kdbEntityIsFile(entity)) {
    file = reportEntityName(entity);
    at = 1;
  } else if (entity) {
    KdbReference* ref = firstReference(entity, "definein");
    if (!ref) ref = firstReference(entity, "declarein");
    if (ref) {
      file = reportEntityName(kdbReferenceFile(ref));
      at = kdbReferenceLine(ref);
      kdbReferenceDestroy(ref);
    }
  }
  if (line) *line = numberText(buffer, at);
  return file;
}

const char* reportEntityKindText(KdbEntity* entity) {
  return entity ? kdbKindName(kdbEntityKind(entity)) : nullptr;
}

const char* reportEntityTypeText(KdbEntity* entity) { return kdbEntityType(entity); }

const char* reportRefFileName(KdbReference* reference) {
  return reportEntityName(kdbReferenceFile(reference));
}

const char* reportRefEntityName(KdbReference* reference, KdbEntity** entity) {
  KdbEntity* e = kdbReferenceEntity(reference);
  if (entity) *entity = e;
  return reportEntityName(e);
}

const char* reportRefLine(KdbReference* reference) {
  static char buffer[16];
  return numberText(buffer, kdbReferenceLine(reference));
}

const char* reportRefKindText(KdbReference* reference) {
  const int kind = kdbReferenceKind(reference);
  // Virtual calls and inactive references are checked first and get fixed texts instead of their
  // kind names.
  if (cRefKindIsVirtualCallby(kind)) return "Virtual Call";
  if (cRefKindIsInactive(kind)) return "Inactive";
  return kdbKindName(kind);
}

int report_RefPad(const char* kindText, const char* fileName, const char* lineText) {
  // The room is fileWidth + 12, capped at 25: with fileWidth 8, room 20 less "Call" (4), "main.c"
  // (6) and "42" (2) pads 8; a fileWidth of 20 is capped at 25.
  const int room = std::min(g_report.fileWidth + 12, 25);
  return std::max(0, room - textLength(kindText) - textLength(fileName) - textLength(lineText));
}

int report_UnusedPad(int report, const char* name, const char* lineText) {
  const int which = report - REPORT_UNUSED_FUNCTIONS;
  if (which < 0 || which > 2) return 0;
  // With unusedWidth 10 the room is 16, so "foo" (3) and "120" (3) pad 10; the room never exceeds
  // 70, and reports other than the three unused ones pad 0.
  const int room = std::min(g_report.unusedWidth[which] + 6, 70);
  return std::max(0, room - textLength(name) - textLength(lineText));
}
