/*
 * Keeps the process-wide registry of metrics, their per-language definitions and the metric
 * classes that lay out stored value slots. kdb_mInit registers the 45 fixed indexed metrics, then
 * lets each language profile add its own metrics, definitions and classes. Values come from a
 * definition's callback, from the comment-to-code ratio rule, from summing class slots across an
 * entity's records, or from summing over the files of a file set. Entity kinds, languages, records
 * and file lists are all reached through the KdbMetricAccess callbacks installed by
 * kdb_mAccessSet. Each listing and text result is held in the shared state until the next call of
 * the same kind.
 */
#include "kdb/model/kdb_metric.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <strings.h>

#include "kdb/model/kdb_kind.h"
#include "util/memory/mem.h"
#include "util/text/nocase.h"

namespace {

// One row of the fixed table: name, value type and description.
struct IndexedMetric {
  const char* name;
  int type;
  const char* description;
};

// The indexed metrics, in index order 1..45. Indices are stored with the
// databases' metric values, so they are fixed.
constexpr IndexedMetric kIndexed[] = {
    {"AvgCyclomatic", KDB_METRIC_INTEGER, "Average cyclomatic complexity for all nested functions or methods."},
    {"AvgCyclomaticModified", KDB_METRIC_INTEGER, "Average modified cyclomatic complexity for all nested functions or methods."},
    {"AvgCyclomaticStrict", KDB_METRIC_INTEGER, "Average strict cyclomatic complexity for all nested functions or methods."},
    {"AvgEssential", KDB_METRIC_INTEGER, "Average Essential complexity for all nested functions or methods."},
    {"AvgLine", KDB_METRIC_INTEGER, "Average number of lines for all nested functions or methods."},
    {"AvgLineBlank", KDB_METRIC_INTEGER, "Average number of blank for all nested functions or methods."},
    {"AvgLineCode", KDB_METRIC_INTEGER, "Average number of lines containing source code for all nested functions or methods."},
    {"AvgLineComment", KDB_METRIC_INTEGER, "Average number of lines containing comment for all nested functions or methods."},
    {"AvgStmt", KDB_METRIC_INTEGER, "Average number of statements for all nested functions or methods."},
    {"AvgStmtDecl", KDB_METRIC_INTEGER, "Average number of declaration statements for all nested functions or methods."},
    {"AvgStmtExe", KDB_METRIC_INTEGER, "Average number of executable statements for all nested functions or methods."},
    {"CountClassCoupled", KDB_METRIC_INTEGER, "Number of other classes coupled to. [aka CBO (coupling between object classes)]"},
    {"CountDeclClass", KDB_METRIC_INTEGER, "Number of classes."},
    {"CountDeclFile", KDB_METRIC_INTEGER, "Number of files."},
    {"CountDeclFileCode", KDB_METRIC_INTEGER, "Number of code files."},
    {"CountDeclFileHeader", KDB_METRIC_INTEGER, "Number of header files."},
    {"CountDeclFunction", KDB_METRIC_INTEGER, "Number of functions."},
    {"CountDeclLibunit", KDB_METRIC_INTEGER, "Number of library units."},
    {"CountDeclMethodAll", KDB_METRIC_INTEGER, "Number of methods, including inherited ones. [aka RFC (response for class)]"},
    {"CountDeclModule", KDB_METRIC_INTEGER, "Number of modules."},
    {"CountDeclSubprogram", KDB_METRIC_INTEGER, "Number of subprograms."},
    {"CountLine", KDB_METRIC_INTEGER, "Number of all lines. [aka NL]"},
    {"CountLineBlank", KDB_METRIC_INTEGER, "Number of blank lines. [aka BLOC]"},
    {"CountLineCode", KDB_METRIC_INTEGER, "Number of lines containing source code. [aka LOC]"},
    {"CountLineCodeDecl", KDB_METRIC_INTEGER, "Number of lines containing declarative source code."},
    {"CountLineCodeExe", KDB_METRIC_INTEGER, "Number of lines containing executable source code."},
    {"CountLineComment", KDB_METRIC_INTEGER, "Number of lines containing comment. [aka CLOC]"},
    {"CountLineInactive", KDB_METRIC_INTEGER, "Number of inactive lines."},
    {"CountLinePreprocessor", KDB_METRIC_INTEGER, "Number of preprocessor lines."},
    {"CountPath", KDB_METRIC_INTEGER, "Number of possible paths, not counting abnormal exits or gotos. [aka NPATH]"},
    {"CountSemicolon", KDB_METRIC_INTEGER, "Number of semicolons."},
    {"CountStmt", KDB_METRIC_INTEGER, "Number of statements."},
    {"CountStmtDecl", KDB_METRIC_INTEGER, "Number of declarative statements."},
    {"CountStmtEmpty", KDB_METRIC_INTEGER, "Number of empty statements."},
    {"CountStmtExe", KDB_METRIC_INTEGER, "Number of executable statements."},
    {"Cyclomatic", KDB_METRIC_INTEGER, "Cyclomatic complexity."},
    {"CyclomaticModified", KDB_METRIC_INTEGER, "Modified cyclomatic complexity."},
    {"CyclomaticStrict", KDB_METRIC_INTEGER, "Strict cyclomatic complexity."},
    {"Essential", KDB_METRIC_INTEGER, "Essential complexity. [aka Ev(G)]"},
    {"Knots", KDB_METRIC_INTEGER, "Measure of overlapping jumps."},
    {"MaxEssentialKnots", KDB_METRIC_INTEGER, "Maximum Knots after structured programming constructs have been removed."},
    {"MaxInheritanceTree", KDB_METRIC_INTEGER, "Maximum depth of class in inheritance tree. [aka DIT]"},
    {"MaxNesting", KDB_METRIC_INTEGER, "Maximum nesting level of control constructs."},
    {"MinEssentialKnots", KDB_METRIC_INTEGER, "Minimum Knots after structured programming constructs have been removed."},
    {"RatioCommentToCode", KDB_METRIC_REAL, "Ratio of comment lines to code lines."},
};
// Keeps the table the same length as the 45 entries that kdb_mInit defines.
static_assert(sizeof kIndexed / sizeof kIndexed[0] == 45);

// byName holds every metric; byIndex holds only those with an index from 1 to KDB_METRIC_SLOTS -
// 1; classes form a singly linked list in creation order.
struct MetricState {
  bool started = false;
  const KdbMetricAccess* access = nullptr;
  std::map<std::string, KdbMetric*, NoCaseLess> byName;  // name order, case ignored
  KdbMetric* byIndex[KDB_METRIC_SLOTS] = {};
  KdbMetricClass* firstClass = nullptr;
  KdbMetricClass* lastClass = nullptr;
  // Results of the listing operations, each replaced by the next call.
  std::vector<KdbMetric*> list, kindList, namesList, classMetrics;
  std::vector<KdbMetricClass*> classList;
  std::vector<const char*> names;
  std::string text;
};

// Built once and kept for the life of the process (never destroyed, so the
// records it points to stay valid during exit).
MetricState& state() {
  static MetricState& s = *new MetricState;
  return s;
}

const KdbMetricAccess* access() { return state().access; }

// 0 when there is no entity, no access table or no kind callback.
int entityKind(KdbEntity* entity) {
  const KdbMetricAccess* a = access();
  return entity && a && a->entityKind ? a->entityKind(entity) : 0;
}

// 0 when no access table or language callback is installed.
int dbLanguage() {
  const KdbMetricAccess* a = access();
  return a && a->dbLanguage ? a->dbLanguage() : 0;
}

// Case is ignored, the same as in the name map; a null metric matches nothing.
bool named(const KdbMetric* metric, const char* name) {
  return metric && strcasecmp(metric->name, name) == 0;
}

// Whether an entity definition applies to entities of the kind.
bool defAppliesToKind(const KdbMetricDef* def, int kind) {
  // Project definitions never apply to entities, and a kind text takes precedence over a class. A
  // class definition matches only when the kind's metric class is that same class.
  if (def->project) return false;
  if (def->kindText) return kdbIsKind(kind, def->kindText) != 0;
  KdbMetricClass* c = nullptr;
  kdb_kMetricClass(kind, &c);
  return def->metricClass && c == def->metricClass;
}

// Language values are bit masks, so any shared bit matches. Definitions are prepended, so the most
// recently added matching one wins.
KdbMetricDef* projectDef(const KdbMetric* metric, int language) {
  if (!metric) return nullptr;
  for (KdbMetricDef* d = metric->defs; d; d = d->next)
    if (d->project && (d->language & language)) return d;
  return nullptr;
}

// The divisor is truncated before the zero test, so a code count of 0.4 gives 0; with 200 code
// lines and 50 comment lines the result is 0.25.
double ratio(double code, double comment) {
  return static_cast<long>(code) != 0 ? comment / code : 0.0;
}

// The returned count excludes the null terminator, and *out points into held, so it stays valid
// until the next publish into the same vector.
int publish(std::vector<KdbMetric*>& held, std::vector<KdbMetric*>&& result, KdbMetric*** out) {
  held = std::move(result);
  int n = static_cast<int>(held.size());
  held.push_back(nullptr);
  if (out) *out = held.data();
  return n;
}

// Integer metrics print as integers when whole; anything else with two
// decimals. (A "%.2g" form would print 123 as "1.2e+02".)
const char* format(const KdbMetric* metric, double value) {
  // For example, integer 12 prints as "12", integer 12.5 as "12.50" and real 3 as "3.00".
  char buf[64];
  if (metric && metric->type == KDB_METRIC_INTEGER && value == std::trunc(value))
    std::snprintf(buf, sizeof buf, "%.0f", value);
  else
    std::snprintf(buf, sizeof buf, "%.2f", value);
  state().text = buf;
  return state().text.c_str();
}

// Keeps a value text as the answer until the next call.
const char* keepText(const char* text) {
  // Every text answer shares state().text, so any text call replaces the previous answer.
  state().text = text;
  return state().text.c_str();
}

}  // namespace

// Only the pointer is kept; the table it points to must outlive every later metric call.
void kdb_mAccessSet(const KdbMetricAccess* a) { state().access = a; }

// Without an access table or file callback, the list is empty.
std::vector<KdbEntity*> kdb_mFileSetFiles(const char* fileSet) {
  const KdbMetricAccess* a = access();
  return a && a->files ? a->files(fileSet) : std::vector<KdbEntity*>();
}

void kdb_mInit() {
  MetricState& s = state();
  // started is set before anything is defined, so any call back into kdb_mInit from a profile's
  // metricsInit returns at once instead of recursing.
  if (s.started) return;
  s.started = true;
  // Table entry i gets index i + 1, so indices run from 1 to 45.
  for (int i = 0; i < 45; ++i)
    kdb_mDefine(kIndexed[i].name, kIndexed[i].type, i + 1, kIndexed[i].description, nullptr);
  int count = 0;
  const KdbLanguageProfile* profiles = kdb_kProfiles(&count);
  for (int i = 0; i < count; ++i)
    if (profiles[i].metricsInit) profiles[i].metricsInit();
}

// A second definition of a name, in any case, returns the first record unchanged: its new type,
// index and descriptions are ignored.
KdbMetric* kdb_mDefine(const char* name, int type, int index, const char* description,
                       const char* description2) {
  if (!name) return nullptr;
  MetricState& s = state();
  auto it = s.byName.find(name);
  if (it != s.byName.end()) return it->second;  // the first definition's texts stay
  auto* m = static_cast<KdbMetric*>(memCalloc(sizeof(KdbMetric), "kdb_mDefine"));
  m->name = memString(name, "kdb_mDefine");
  m->index = index;
  m->type = type;
  m->description = memString(description, "kdb_mDefine");
  m->description2 = memString(description2, "kdb_mDefine");
  s.byName.emplace(m->name, m);
  // A metric with index 0 or out of range is still found by name but not by index.
  if (index > 0 && index < KDB_METRIC_SLOTS) s.byIndex[index] = m;
  return m;
}

// Each new definition is put at the head of the list, so every search finds later definitions
// first.
void kdb_mAddDef(KdbMetric* metric, int language, const char* kindText, KdbMetricClass* metricClass,
                 int project, KdbEntityMetricFn entityFn, KdbProjectMetricFn projectFn) {
  if (!metric) return;
  auto* d = static_cast<KdbMetricDef*>(memCalloc(sizeof(KdbMetricDef), "kdb_mAddDef"));
  d->language = language;
  d->kindText = memString(kindText, "kdb_mAddDef");
  d->metricClass = metricClass;
  d->project = project;
  d->entityFn = entityFn;
  d->projectFn = projectFn;
  d->next = metric->defs;
  metric->defs = d;
}

void kdb_mAddFunction(KdbMetric* metric, int language, const char* kindText, KdbEntityMetricFn fn) {
  kdb_mAddDef(metric, language, kindText, nullptr, 0, fn, nullptr);
}

// The definition takes its language from the class.
void kdb_mAddClassFunction(KdbMetric* metric, KdbMetricClass* metricClass, KdbEntityMetricFn fn) {
  if (!metricClass) return;
  kdb_mAddDef(metric, metricClass->language, nullptr, metricClass, 0, fn, nullptr);
}

void kdb_mAddProjectFunction(KdbMetric* metric, int language, KdbProjectMetricFn fn) {
  kdb_mAddDef(metric, language, nullptr, nullptr, 1, nullptr, fn);
}

// Slots are 1-based. Example: adding index 30 then index 5 first gives 30 slot 1 and 5 slot 2;
// because 5 is below the highest index, the renumbering gives 5 slot 1 and 30 slot 2.
void kdb_mClassAddMetric(KdbMetric* metric, KdbMetricClass* c, KdbEntityMetricFn fn) {
  if (!c || !metric || metric->index <= 0 || metric->index >= KDB_METRIC_SLOTS) return;
  kdb_mAddClassFunction(metric, c, fn);
  int index = metric->index;
  // A metric already in the class gains only the extra definition, not a second slot.
  if (c->positions[index]) return;
  c->positions[index] = ++c->count;
  // Slots follow ascending index whatever the order of adding, because the
  // analyzers store values by slot.
  if (index < c->highest) {
    int slot = 0;
    for (int i = 1; i < KDB_METRIC_SLOTS; ++i)
      if (c->positions[i]) c->positions[i] = ++slot;
  }
  if (index < c->lowest) c->lowest = index;
  if (index > c->highest) c->highest = index;
}

// lowest starts at KDB_METRIC_SLOTS and highest at 0 (from calloc), so the first metric added sets
// both.
KdbMetricClass* kdb_mClassCreate(int language, const char* name) {
  auto* c = static_cast<KdbMetricClass*>(memCalloc(sizeof(KdbMetricClass), "kdb_mClassCreate"));
  c->name = memString(name, "kdb_mClassCreate");
  c->language = language;
  c->lowest = KDB_METRIC_SLOTS;
  MetricState& s = state();
  if (s.lastClass)
    s.lastClass->next = c;
  else
    s.firstClass = c;
  s.lastClass = c;
  return c;
}

// Initialises the registry first, so the fixed indices are present.
KdbMetric* kdbMetricByIndex(int index) {
  kdb_mInit();
  if (index < 1 || index > 46) return nullptr;
  return state().byIndex[index];
}

// Lookup ignores case, because the map orders names with NoCaseLess.
KdbMetric* kdbMetricLookupName(const char* name) {
  kdb_mInit();
  if (!name) return nullptr;
  auto& byName = state().byName;
  auto it = byName.find(name);
  return it == byName.end() ? nullptr : it->second;
}

KdbMetric* kdbMetricLookup(const char* name) { return kdbMetricLookupName(name); }

const char* kdbMetricName(const KdbMetric* metric) { return metric ? metric->name : nullptr; }
int kdb_mIndex(const KdbMetric* metric) { return metric ? metric->index : 0; }
int kdbMetricType(const KdbMetric* metric) { return metric ? metric->type : 0; }
const char* kdbMetricDescription(const KdbMetric* metric) {
  return metric ? metric->description : nullptr;
}

int kdb_mClassSize(const KdbMetricClass* c) { return c ? c->count : 0; }

// 0 means the metric has no slot in the class.
int kdb_mClassPosition(const KdbMetricClass* c, const KdbMetric* metric) {
  if (!c || !metric || metric->index <= 0 || metric->index >= KDB_METRIC_SLOTS) return 0;
  return c->positions[metric->index];
}

const char* kdb_mClassName(const KdbMetricClass* c) { return c ? c->name : nullptr; }

void kdb_mClassMetrics(const KdbMetricClass* c, KdbMetric*** metrics, int* count) {
  MetricState& s = state();
  if (!c) {
    if (metrics) *metrics = nullptr;
    if (count) *count = 0;
    return;
  }
  // The array is built in slot order, each slot filled with the metric that has that index.
  std::vector<KdbMetric*> result(c->count, nullptr);
  for (int i = 1; i < KDB_METRIC_SLOTS; ++i)
    if (c->positions[i] && c->positions[i] <= c->count) result[c->positions[i] - 1] = s.byIndex[i];
  int n = publish(s.classMetrics, std::move(result), metrics);
  if (count) *count = n;
}

// A language of 0 selects every class; otherwise any shared language bit selects one. The count
// excludes the null terminator.
void kdb_mClassList(int language, KdbMetricClass*** classes, int* count) {
  kdb_mInit();
  MetricState& s = state();
  s.classList.clear();
  for (KdbMetricClass* c = s.firstClass; c; c = c->next)
    if (!language || (c->language & language)) s.classList.push_back(c);
  if (count) *count = static_cast<int>(s.classList.size());
  s.classList.push_back(nullptr);
  if (classes) *classes = s.classList.data();
}

// Unlike kdb_mClassList, the language must match exactly; the name is compared without regard to
// case.
KdbMetricClass* kdb_mClassFind(int language, const char* name) {
  kdb_mInit();
  if (!name) return nullptr;
  for (KdbMetricClass* c = state().firstClass; c; c = c->next)
    if (c->language == language && strcasecmp(c->name, name) == 0) return c;
  return nullptr;
}

// Returns the most recently added non-project definition that applies to the entity's kind.
KdbMetricDef* kdb_mEntityDef(KdbMetric* metric, KdbEntity* entity) {
  if (!metric || !entity) return nullptr;
  int kind = entityKind(entity);
  for (KdbMetricDef* d = metric->defs; d; d = d->next)
    if (defAppliesToKind(d, kind)) return d;
  return nullptr;
}

int kdbMetricDefined(KdbMetric* metric, KdbEntity* entity) {
  return kdb_mEntityDef(metric, entity) ? 1 : 0;
}

// True when the metric has any non-project definition sharing a bit with the language.
int kdb_mClassHasMetric(const KdbMetric* metric, int language) {
  if (!metric) return 0;
  for (const KdbMetricDef* d = metric->defs; d; d = d->next)
    if (!d->project && (d->language & language)) return 1;
  return 0;
}

int kdb_mHasLanguage(const KdbMetric* metric, int language) {
  if (!metric) return 0;
  for (const KdbMetricDef* d = metric->defs; d; d = d->next)
    if (d->language & language) return 1;
  return 0;
}

// A language of 0 means the database's language.
int kdbMetricDefinedLanguage(const KdbMetric* metric, int language) {
  return projectDef(metric, language ? language : dbLanguage()) ? 1 : 0;
}

// A kind text that does not parse gives null. A kind-text definition matches when the two parsed
// kind lists intersect; a class definition matches when any parsed kind maps to its class.
KdbMetricDef* kdb_mKindDef(KdbMetric* metric, const char* kindText) {
  if (!metric) return nullptr;
  KdbKindList* kinds = kdbKindListParse(kindText);
  if (!kinds) return nullptr;
  KdbMetricDef* found = nullptr;
  for (KdbMetricDef* d = metric->defs; d && !found; d = d->next) {
    if (d->project) continue;
    if (d->kindText) {
      KdbKindList* own = kdbKindListParse(d->kindText);
      if (kdbKindListsIntersect(kinds, own)) found = d;
      kdbKindListFree(own);
    } else if (d->metricClass) {
      for (int i = 0; i < kinds->count && !found; ++i) {
        KdbMetricClass* c = nullptr;
        kdb_kMetricClass(kinds->ids[i], &c);
        if (c == d->metricClass) found = d;
      }
    }
  }
  kdbKindListFree(kinds);
  return found;
}

// Modes: 0 every metric, 1 those defined for the entity, 2 those with any definition in the
// language, 3 those with a project definition. A zero projectIncluded drops metrics that have no
// entity definition in the language, and indexedOnly drops those with index 0. The result is in
// case-ignoring name order.
int kdb_mList(int language, KdbEntity* entity, KdbMetric*** out, int mode, int projectIncluded,
              int indexedOnly) {
  kdb_mInit();
  MetricState& s = state();
  std::vector<KdbMetric*> result;
  for (auto& [name, m] : s.byName) {
    bool pass = mode == 0 || (mode == 1 && kdbMetricDefined(m, entity)) ||
                (mode == 2 && kdb_mHasLanguage(m, language)) ||
                (mode == 3 && projectDef(m, language));
    if (!pass) continue;
    if (!projectIncluded && !kdb_mClassHasMetric(m, language)) continue;
    if (indexedOnly && m->index == 0) continue;
    result.push_back(m);
  }
  return publish(s.list, std::move(result), out);
}

int kdb_mListAll(KdbMetric*** out) { return kdb_mList(0, nullptr, out, 0, 1, 0); }

// Takes the language from the entity and keeps only metrics that have an entity definition in it.
int kdb_mListEntity(KdbEntity* entity, KdbMetric*** out, int indexedOnly) {
  const KdbMetricAccess* a = access();
  int language = entity && a && a->entityLanguage ? a->entityLanguage(entity) : 0;
  return kdb_mList(language, entity, out, 1, 0, indexedOnly);
}

int kdb_mListLanguage(int language, KdbMetric*** out, int projectIncluded) {
  return kdb_mList(language, nullptr, out, 2, projectIncluded, 0);
}

// A language of 0 means the database's language; project-only metrics are kept.
int kdbMetricListLanguage(int language, KdbMetric*** out) {
  return kdb_mListLanguage(language ? language : dbLanguage(), out, 1);
}

int kdb_mListProject(int language, KdbMetric*** out) {
  return kdb_mList(language, nullptr, out, 3, 1, 0);
}

// A language of 0 means the database's language.
int kdbMetricListProject(int language, KdbMetric*** out) {
  return kdb_mListProject(language ? language : dbLanguage(), out);
}

int kdb_mListKind(const char* kindText, KdbMetric*** out) {
  kdb_mInit();
  MetricState& s = state();
  std::vector<KdbMetric*> result;
  for (auto& [name, m] : s.byName)
    if (kdb_mKindDef(m, kindText)) result.push_back(m);
  return publish(s.kindList, std::move(result), out);
}

// Null or unknown names are skipped, so the count can be smaller than the input count.
int kdb_mLookupNames(const char* const* names, int count, KdbMetric*** out) {
  std::vector<KdbMetric*> result;
  for (int i = 0; names && i < count; ++i)
    if (KdbMetric* m = kdbMetricLookupName(names[i])) result.push_back(m);
  return publish(state().namesList, std::move(result), out);
}

// Null entries are skipped; the array is null-terminated and held until the next call.
const char** kdb_mNames(KdbMetric* const* metrics, int count) {
  std::vector<const char*>& names = state().names;
  names.clear();
  for (int i = 0; metrics && i < count; ++i)
    if (metrics[i]) names.push_back(metrics[i]->name);
  names.push_back(nullptr);
  return names.data();
}

double kdbEntityMetricValue(KdbEntity* entity, KdbMetric* metric) {
  return kdb_mEntityValue(entity, metric, nullptr);
}

double kdbDbMetricValue(KdbMetric* metric) { return kdb_mValueProject(metric, nullptr); }

// A null entity gives the project value. The order of tries is the definition's callback, then the
// ratio rule, then summing class slots; a definition with none of these gives 0.
double kdb_mEntityValue(KdbEntity* entity, KdbMetric* metric, const char* fileSet) {
  if (!entity) return kdb_mValueProject(metric, fileSet);
  KdbMetricDef* d = kdb_mEntityDef(metric, entity);
  if (!d) return 0.0;
  if (d->entityFn) return d->entityFn(fileSet, entity, metric);
  if (named(metric, "RatioCommentToCode"))
    return ratio(kdb_mEntityValue(entity, kdbMetricLookupName("CountLineCode"), fileSet),
                 kdb_mEntityValue(entity, kdbMetricLookupName("CountLineComment"), fileSet));
  if (d->metricClass) return kdb_mValueCompute(entity, metric, fileSet);
  return 0.0;
}

// Adds the metric's slot value from each of the entity's records. Each record's kind chooses its
// class, and a record whose class lacks the metric, or whose value array is too short, adds
// nothing. Position 2 reads values[1].
double kdb_mValueCompute(KdbEntity* entity, KdbMetric* metric, const char*) {
  KdbMetricDef* d = kdb_mEntityDef(metric, entity);
  const KdbMetricAccess* a = access();
  if (!d || !d->metricClass || !a || !a->recordCount || !a->recordKind || !a->recordValues)
    return 0.0;
  double sum = 0.0;
  int records = a->recordCount(entity);
  for (int r = 0; r < records; ++r) {
    KdbMetricClass* c = nullptr;
    kdb_kMetricClass(a->recordKind(entity, r), &c);
    int position = kdb_mClassPosition(c, metric);
    int count = 0;
    const int* values = a->recordValues(entity, r, &count);
    if (position > 0 && values && position <= count) sum += values[position - 1];
  }
  return sum;
}

// Uses the project definition for the database's language. Without a callback or the ratio rule,
// it sums over the file set, skipping standard files.
double kdb_mValueProject(KdbMetric* metric, const char* fileSet) {
  KdbMetricDef* d = projectDef(metric, dbLanguage());
  if (!d) return 0.0;
  if (d->projectFn) return d->projectFn(fileSet, metric);
  if (named(metric, "RatioCommentToCode"))
    return ratio(kdb_mValueProject(kdbMetricLookupName("CountLineCode"), fileSet),
                 kdb_mValueProject(kdbMetricLookupName("CountLineComment"), fileSet));
  const KdbMetricAccess* a = access();
  if (!a || !a->files) return 0.0;
  double sum = 0.0;
  for (KdbEntity* file : a->files(fileSet)) {
    if (!file || (a->isStandard && a->isStandard(file))) continue;
    // The three file-count metrics add 1 per file of the matching kind instead of asking each file
    // for a value.
    if (named(metric, "CountDeclFile"))
      sum += 1;
    else if (named(metric, "CountDeclFileCode"))
      sum += kdbIsKind(entityKind(file), "code file") ? 1 : 0;
    else if (named(metric, "CountDeclFileHeader"))
      sum += kdbIsKind(entityKind(file), "header file") ? 1 : 0;
    else
      sum += kdb_mEntityValue(file, metric, fileSet);
  }
  return sum;
}

const char* kdbEntityMetricText(KdbEntity* entity, KdbMetric* metric) {
  return format(metric, kdbEntityMetricValue(entity, metric));
}

const char* kdbDbMetricText(KdbMetric* metric) {
  return format(metric, kdbDbMetricValue(metric));
}

// Unlike kdbEntityMetricText, this keeps two significant digits whatever the metric's type; the
// text is held until the next text call.
const char* kdbEntityMetricValueText(KdbEntity* entity, KdbMetric* metric) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.2g", kdbEntityMetricValue(entity, metric));
  return keepText(buf);
}

const char* kdbDbMetricValueText(KdbMetric* metric) {
  char buf[512];  // "%.2f" of the largest double needs some 300 characters
  std::snprintf(buf, sizeof buf, "%.2f", kdbDbMetricValue(metric));
  return keepText(buf);
}
