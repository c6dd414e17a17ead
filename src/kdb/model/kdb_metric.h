// Metric definitions, metric classes and metric values.
//
// A metric (KdbMetric) is a named measure such as "CountLineCode"; 45 of them
// have a fixed index 1..45, the others are added by the languages with index
// 0. How a metric applies is kept in its definitions (KdbMetricDef): to the
// entities whose kind matches a kind-filter text, to the entities whose kind
// has a given metric class, or to the whole project. A metric class decides
// which metrics an entity kind stores and in which slot of the entity's
// stored values; slots follow ascending metric index within the class.
#pragma once

#include <vector>

struct KdbEntity;
struct KdbMetric;
struct KdbMetricDef;

enum { KDB_METRIC_INTEGER = 1, KDB_METRIC_REAL = 2 };

// Value callbacks: (file-set name or null, entity, metric) and (file-set name
// or null, metric). A file set names a collection of files; null is the
// whole database.
using KdbEntityMetricFn = double (*)(const char* fileSet, KdbEntity* entity, KdbMetric* metric);
using KdbProjectMetricFn = double (*)(const char* fileSet, KdbMetric* metric);

constexpr int KDB_METRIC_SLOTS = 47;  // index table: slots 0..46, 1..45 used

struct KdbMetricClass {
  char* name;
  int language;  // KdbLanguage bits
  int lowest;    // lowest index in the class (47 when empty)
  int highest;   // highest index in the class (0 when empty)
  int count;     // number of stored metrics
  int positions[KDB_METRIC_SLOTS];  // index -> 1-based slot, 0 when absent
  KdbMetricClass* next;
};

struct KdbMetricDef {
  int language;
  char* kindText;  // copied, or null
  KdbMetricClass* metricClass;
  int project;     // 1 for a project-level definition
  KdbEntityMetricFn entityFn;
  KdbProjectMetricFn projectFn;
  KdbMetricDef* next;
};

struct KdbMetric {
  char* name;
  int index;
  int type;
  KdbMetricDef* defs;  // newest first
  char* description;
  char* description2;
};

// What the values need of the entity store: the kind and language of an
// entity, its per-file records with their stored metric values, the
// database's languages and its file entities. The entity store installs it;
// without it every value is 0.
struct KdbMetricAccess {
  int (*entityKind)(KdbEntity* entity);
  int (*entityLanguage)(KdbEntity* entity);
  int (*recordCount)(KdbEntity* entity);
  int (*recordKind)(KdbEntity* entity, int record);
  const int* (*recordValues)(KdbEntity* entity, int record, int* count);
  int (*dbLanguage)();
  // The file entities of a collection (names that name no file dropped), or
  // of the whole database when fileSet is null.
  std::vector<KdbEntity*> (*files)(const char* fileSet);
  int (*isStandard)(KdbEntity* entity);
};
void kdb_mAccessSet(const KdbMetricAccess* access);
// The file entities of a collection (null: the whole database), through the
// installed access; empty without it.
std::vector<KdbEntity*> kdb_mFileSetFiles(const char* fileSet);

// Registration.
void kdb_mInit();
KdbMetric* kdb_mDefine(const char* name, int type, int index, const char* description,
                       const char* description2);
void kdb_mAddDef(KdbMetric* metric, int language, const char* kindText, KdbMetricClass* metricClass,
                 int project, KdbEntityMetricFn entityFn, KdbProjectMetricFn projectFn);
void kdb_mAddFunction(KdbMetric* metric, int language, const char* kindText, KdbEntityMetricFn fn);
void kdb_mAddClassFunction(KdbMetric* metric, KdbMetricClass* metricClass, KdbEntityMetricFn fn);
void kdb_mAddProjectFunction(KdbMetric* metric, int language, KdbProjectMetricFn fn);
void kdb_mClassAddMetric(KdbMetric* metric, KdbMetricClass* metricClass, KdbEntityMetricFn fn);
KdbMetricClass* kdb_mClassCreate(int language, const char* name);

// Lookups and accessors.
KdbMetric* kdbMetricByIndex(int index);
KdbMetric* kdbMetricLookupName(const char* name);
KdbMetric* kdbMetricLookup(const char* name);
const char* kdbMetricName(const KdbMetric* metric);
int kdb_mIndex(const KdbMetric* metric);
int kdbMetricType(const KdbMetric* metric);
const char* kdbMetricDescription(const KdbMetric* metric);
int kdb_mClassSize(const KdbMetricClass* metricClass);
int kdb_mClassPosition(const KdbMetricClass* metricClass, const KdbMetric* metric);
const char* kdb_mClassName(const KdbMetricClass* metricClass);
// The class's metrics in slot order, null-terminated; held here until the
// next call.
void kdb_mClassMetrics(const KdbMetricClass* metricClass, KdbMetric*** metrics, int* count);
// The classes of the language bits (0: all) in creation order, null-terminated;
// held here until the next call.
void kdb_mClassList(int language, KdbMetricClass*** classes, int* count);
KdbMetricClass* kdb_mClassFind(int language, const char* name);

// Applicability.
KdbMetricDef* kdb_mEntityDef(KdbMetric* metric, KdbEntity* entity);
int kdbMetricDefined(KdbMetric* metric, KdbEntity* entity);
int kdb_mClassHasMetric(const KdbMetric* metric, int language);
int kdb_mHasLanguage(const KdbMetric* metric, int language);
int kdbMetricDefinedLanguage(const KdbMetric* metric, int language);
KdbMetricDef* kdb_mKindDef(KdbMetric* metric, const char* kindText);

// Listings: the count and a null-terminated array in name order (case
// ignored), held here until the next call of the same operation.
int kdb_mList(int language, KdbEntity* entity, KdbMetric*** out, int mode, int projectIncluded,
              int indexedOnly);
int kdb_mListAll(KdbMetric*** out);
int kdb_mListEntity(KdbEntity* entity, KdbMetric*** out, int indexedOnly);
int kdb_mListLanguage(int language, KdbMetric*** out, int projectIncluded);
int kdbMetricListLanguage(int language, KdbMetric*** out);
int kdb_mListProject(int language, KdbMetric*** out);
int kdbMetricListProject(int language, KdbMetric*** out);
int kdb_mListKind(const char* kindText, KdbMetric*** out);
int kdb_mLookupNames(const char* const* names, int count, KdbMetric*** out);
const char** kdb_mNames(KdbMetric* const* metrics, int count);

// Values.
double kdbEntityMetricValue(KdbEntity* entity, KdbMetric* metric);
double kdbDbMetricValue(KdbMetric* metric);
double kdb_mEntityValue(KdbEntity* entity, KdbMetric* metric, const char* fileSet);
double kdb_mValueCompute(KdbEntity* entity, KdbMetric* metric, const char* fileSet);
double kdb_mValueProject(KdbMetric* metric, const char* fileSet);
// Formatted values, held here until the next call.
const char* kdbEntityMetricText(KdbEntity* entity, KdbMetric* metric);
const char* kdbDbMetricText(KdbMetric* metric);
// The values as printf writes them with "%.2g" (an entity's) and "%.2f" (the
// project's), whatever the metric's type; held here until the next call.
const char* kdbEntityMetricValueText(KdbEntity* entity, KdbMetric* metric);
const char* kdbDbMetricValueText(KdbMetric* metric);
