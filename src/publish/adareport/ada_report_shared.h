// What the Ada report writers share: the report table and its writer
// protocol, the options and outputs of the run, the column maxima, the stop
// flag and line accounting, and the operations on entities that every report
// uses (display names, declaration locations, profiles, sort orders, column
// widths).
//
// Writer protocol: a collector returns the report's sorted entity list; a
// writer gets the row's items and, for each output that is on, calls that
// output's begin operation, then for each item (until stopRequested()) its
// line operations, then its end operation. Each text and HTML operation
// returns the lines it wrote; the writer adds them with addLines and calls
// ada_reportProgress(0) after each item. A writer returns 0 to go on.
//
// Process-wide state, one run at a time, one thread.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "kdb/model/kdb_ref.h"

namespace adarep {

constexpr int kReportRows = 23;
// Rows with fixed meanings.
enum Row {
  kRowDictionary = 0,
  kRowDeclarationTree = 4,
  kRowWithTree = 7,
  kRowSimpleWithTree = 8,
  kRowInterrupt = 9,
  kRowProjectMetrics = 14,
  kRowMarkReferences = 17,
  kRowUnusedObjects = 18,
  kRowUnusedTypes = 19,
  kRowUnusedUnits = 20,
  kRowWithsNotNeeded = 21,
  kRowUsesNotNeeded = 22,
};

using EntityList = std::vector<KdbEntity*>;
using Collector = EntityList (*)();
using Writer = int (*)(const EntityList& items);

// The title of a row ("" outside the table).
const char* reportTitle(int row);
// Installs a row's collector and writer (none: null). Rows 9 and 17 never
// run whatever is installed.
void setReportOps(int row, Collector collector, Writer writer);
bool reportEnabled(int row);
// Enabled and with a writer: the run writes the report.
bool reportWritten(int row);

enum ProfileMode { kProfilesNever = 0, kProfilesAlways = 1, kProfilesOverloaded = 2 };

struct Options {
  int commentStyle = 0;
  int date = 1;
  int emptyInv = 0;
  int fullnames = 0;
  int fullFilenames = 0;
  int maxInvSubtrees = 1;
  int maxWithSubtrees = 1;
  int xrefDetailed = 0;
  int dotRefs = 1;
  int redundantWithsUnneeded = 0;
  int unusedSubtrees = 0;
  int profileMode = kProfilesNever;
  std::vector<std::string> mains;
};
const Options& options();

// The widths of the report columns, computed at the start of every run.
struct ColumnMaxima {
  int fileName = 0;
  int unusedObject = 0;
  int unusedType = 0;
  int unusedUnit = 0;
  int unneededWith = 0;
  int unneededUse = 0;
};
const ColumnMaxima& columnMaxima();

bool htmlOn();
bool textOn();
bool stopRequested();
// Adds a writer's output lines to the run's count.
void addLines(int lines);

// The Ada files outside the library "standard", in display-name order.
EntityList fileList();
// Whether the entity's library is "standard" (case ignored).
bool inStandard(KdbEntity* entity);
// The entities of the kind-filter text, in database order: all of them, or
// those outside the library "standard".
EntityList entitiesOfKinds(const char* kinds);
EntityList entitiesOutsideStandard(const char* kinds);

// Install the collectors and writers of the report families.
void installDictionaryReports();
void installTreeReports();

// The kinds of the program units.
inline constexpr const char* kUnitKinds = "ada entry,ada function,ada package,ada procedure,ada protected,ada task";

// Sort orders (case-insensitive, equal names by entity id, smaller first).
void sortByDisplayName(EntityList& list);
void sortByLongName(EntityList& list);
void sortByShortName(EntityList& list);
// Grouping by file: short names then long names, or long names only when
// full names are on.
void sortFiles(EntityList& list);

// Blanks before the last column of a cross-reference line and of an unused
// or not-needed line (never negative).
int xrefColumnBlanks(const std::string& kind, const std::string& file, const std::string& line);
int unusedColumnBlanks(int maximum, const std::string& name, const std::string& line);

// Whether the entity has a reference of the kinds.
bool hasReference(KdbEntity* entity, const char* kinds);

// An entity's references of the kinds (optionally to entities of the kinds,
// each referenced entity once with unique), freed with the list.
struct RefList {
  KdbReference** refs = nullptr;
  int count = 0;
  RefList() = default;
  RefList(KdbEntity* entity, const char* kinds, const char* entityKinds = nullptr, int unique = 0) {
    if (entity) count = kdbEntityReferences(entity, kinds, entityKinds, unique, &refs);
  }
  ~RefList() { kdbListReferenceFree(refs); }
  RefList(RefList&& other) noexcept : refs(other.refs), count(other.count) {
    other.refs = nullptr;
    other.count = 0;
  }
  RefList& operator=(RefList&& other) noexcept {
    std::swap(refs, other.refs);
    std::swap(count, other.count);
    return *this;
  }
  KdbReference** begin() const { return refs; }
  KdbReference** end() const { return refs + count; }
};

// The reference kinds of the with clauses that may be unneeded (redundant
// withs among them when they count as unneeded), and of the use clauses.
const char* unneededWithKinds();
constexpr const char* kUnneededUseKinds = "usepackage ~needed,usetype ~needed";

// A metric value as the reports write a count: truncated, 0 for a value
// below 1 or not a number.
unsigned long reportCount(double value);

// Install the collectors and writers of the unused and not-needed reports
// (rows 18 to 22) and of the metrics reports (rows 13 to 16).
void installUnusedReports();
void installMetricsReports();

// The host messages of the run (nothing without a host).
void sendSection(const char* name);
int sendFileError(const char* path);

}  // namespace adarep

// ---- operations shared by the reports ----
std::string ada_reportDisplayName(KdbEntity* entity);
std::string ada_reportDisplayNameFor(int row, KdbEntity* entity);
std::string ada_reportLongName(KdbEntity* entity);
std::string ada_reportShortName(KdbEntity* entity);
std::string ada_reportEntityIdText(KdbEntity* entity);
std::string ada_reportKindText(KdbEntity* entity);
// The type text, or null.
const char* ada_reportTypeText(KdbEntity* entity);
// The display name of the declaration's file (empty for none), the file and
// the line as text ("0" for none).
std::string ada_reportDeclLocation(KdbEntity* entity, KdbEntity** file, std::string* line);
std::string ada_reportRefKindText(KdbReference* reference);
std::string ada_reportRefFileName(KdbReference* reference);
std::string ada_reportRefLineText(KdbReference* reference);
std::string ada_reportRefEntityName(KdbReference* reference, KdbEntity** entity);
std::string ada_reportRefEntityLongName(KdbReference* reference, KdbEntity** entity);
int ada_reportIsOverloaded(KdbEntity* entity);
// "(parameters)" under the profile mode, or "" for none.
std::string ada_reportProfileText(KdbEntity* entity);
adarep::EntityList ada_reportSortedList(adarep::EntityList entities);
adarep::EntityList ada_reportSortedListByLongName(adarep::EntityList entities);
// The list the HTML site indexes for a row.
const adarep::EntityList& ada_reportItemsFor(int row);
// A unit's with (use) references whose unit (package or type) nothing inside
// the unit accesses: a new list.
adarep::RefList report_listWithsNotNeededReferences(KdbEntity* unit);
adarep::RefList report_listUsesNotNeededReferences(KdbEntity* unit);
void ada_reportProgress(int force);
// Clears the run: items, file lists, maxima, outputs, selection, main units.
void ada_report_Reset();
