// The Ada report run: the table of reports, the selection, options and
// outputs, the run that collects each report's entities and hands them to
// its writer, with progress, stop and reset; and the operations on entities
// that all Ada reports share.
#include "publish/adareport/ada_report.h"

#include <algorithm>
#include <string_view>

#include "kdb/model/kdb_entity.h"
#include "kdb/model/kdb_kind.h"
#include "kdb/model/kdb_library.h"
#include "kdb/model/kdb_ref.h"
#include "publish/adareport/ada_report_shared.h"
#include "publish/adareport/ada_reporthtml.h"
#include "publish/adareport/ada_reporttext.h"
#include "util/memory/mem.h"
#include "util/system/fil.h"
#include "util/system/sysfile.h"
#include "util/text/str.h"

namespace adarep {
namespace {

// One row per entry of kTitles, kept in that order so a row index is also a kRow constant; items
// are filled by the collector at the start of each run and handed unchanged to the writer.
struct ReportRow {
  const char* title = "";
  bool enabled = true;
  EntityList items;
  Writer writer = nullptr;
  Collector collector = nullptr;
};

// The position of each title is its row index, so the kRow constants, setReportOps and
// ada_reportItemsFor all rely on this order; ada_reportEnable matches these strings exactly, with
// case.
const char* const kTitles[kReportRows] = {
    "Data Dictionary",         "Program Unit Cross Reference", "Object Cross Reference",
    "Type Cross Reference",    "Declaration Tree",             "Invocation Tree",
    "Simple Invocation Tree",  "With Tree",                    "Simple With Tree",
    "Interrupt Report",        "Generic Instantiation Report", "Exception Cross Reference",
    "Renames Report",          "Program Unit Complexity",      "Project Metrics",
    "Program Unit Metrics",    "File Metrics",                 "Mark References",
    "Unused Objects",          "Unused Types",                 "Unused Program Units",
    "Withs Not Needed",        "Uses Not Needed",
};

// The single state of the report run: options and outputs set by the ada_reportSet calls stay
// until ada_report_Reset, which adaReport_Run calls at its end, so outputs and the selection must
// be set again before every run.
struct RunState {
  bool initialised = false;
  std::vector<ReportRow> rows;
  Options options;
  // Outputs.
  std::string htmlDir;
  // Kept in 0..2 by ada_reportSetHtml; any other value becomes 0.
  int splitMode = 0;
  int splitCount = 1000;
  std::string separateDir;
  std::string prefix;
  std::string textFile;
  bool text = false;
  // Counters of the running run.
  long lines = 0;
  // The last multiple of step that was reported; ada_reportProgress moves it by one step at a
  // time.
  long mark = 0;
  long step = 1000;
  // counted is the number of work units of the run and done those finished; fraction() divides
  // them.
  int counted = 0;
  int done = 0;
  const char* title = nullptr;
  // Set by ada_reportStop and checked between collectors, source files and writers, so a writer
  // already running is not cut short; cleared only when the next run starts.
  bool stop = false;
  ColumnMaxima maxima;
  // The files of rows 18 to 22 that the HTML site indexes, made on first use.
  bool filesMade[kReportRows] = {};
  EntityList files[kReportRows];
  const AdaReportHost* host = nullptr;
};

RunState g_run;

const EntityList kNoItems;

// Returns 0 while nothing is counted, which avoids dividing by zero before adaReport_Run has
// counted its units.
float fraction() { return g_run.counted > 0 ? static_cast<float>(g_run.done) / static_cast<float>(g_run.counted) : 0; }

int sendLine(const char* title, int count, float value) {
  return g_run.host && g_run.host->line ? g_run.host->line(title, count, value) : 0;
}

// The Interrupt and Mark References rows never run, even when selected.
bool isRunnable(int row) { return row != kRowInterrupt && row != kRowMarkReferences; }

int compareNames(const std::string& a, const std::string& b) { return strICmp(a.c_str(), b.c_str()); }

// Sorts by the key, equal keys by entity id.
template <typename Key>
void sortBy(EntityList& list, Key key) {
  // Each key is computed once per entity, not once per comparison, since the name helpers build
  // strings.
  std::vector<std::pair<std::string, KdbEntity*>> keyed;
  keyed.reserve(list.size());
  for (KdbEntity* e : list) keyed.emplace_back(key(e), e);
  // Keys compare without case, so "Foo" and "foo" tie and the lower entity id goes first, which
  // keeps the order the same from run to run.
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
    const int c = compareNames(a.first, b.first);
    if (c != 0) return c < 0;
    return kdbEntityId(a.second) < kdbEntityId(b.second);
  });
  // Writes the sorted entities back in place; the list keeps its size.
  for (size_t i = 0; i < keyed.size(); ++i) list[i] = keyed[i].second;
}

int maxDisplayWidth(const EntityList& list) {
  size_t width = 0;
  for (KdbEntity* e : list) width = std::max(width, ada_reportDisplayName(e).size());
  return static_cast<int>(width);
}

// The widest display name of a unit that an item's unneeded references name.
int maxUnneededWidth(const EntityList& list, RefList (*unneeded)(KdbEntity*)) {
  // Only the referenced units are measured, not the items themselves.
  size_t width = 0;
  for (KdbEntity* e : list)
    for (KdbReference* ref : unneeded(e)) width = std::max(width, ada_reportDisplayName(kdbReferenceEntity(ref)).size());
  return static_cast<int>(width);
}

// Reads the items of the unused and not-needed rows, so it must run after the collectors have
// filled them; the widths feed xrefColumnBlanks and unusedColumnBlanks.
void computeMaxima() {
  ColumnMaxima& m = g_run.maxima;
  m = ColumnMaxima{};
  size_t width = 0;
  // File width always uses short names, whatever fullFilenames says.
  for (KdbEntity* file : fileList()) width = std::max(width, ada_reportShortName(file).size());
  m.fileName = static_cast<int>(width);
  m.unusedObject = maxDisplayWidth(g_run.rows[kRowUnusedObjects].items);
  m.unusedType = maxDisplayWidth(g_run.rows[kRowUnusedTypes].items);
  m.unusedUnit = maxDisplayWidth(g_run.rows[kRowUnusedUnits].items);
  m.unneededWith = maxUnneededWidth(g_run.rows[kRowWithsNotNeeded].items, report_listWithsNotNeededReferences);
  m.unneededUse = maxUnneededWidth(g_run.rows[kRowUsesNotNeeded].items, report_listUsesNotNeededReferences);
}

// Keeps the first-seen order and skips null; the linear search makes building a list of n files
// cost n squared comparisons.
void appendDistinct(EntityList& files, KdbEntity* file) {
  if (file && std::find(files.begin(), files.end(), file) == files.end()) files.push_back(file);
}

// Whether a directory exists, else creates it with its parents.
void makeDirectory(const std::string& directory) {
  // An empty path is skipped; a nonzero result from sysfileMkdirs is passed to the host's
  // file-error callback and the run goes on.
  if (!directory.empty() && sysfileMkdirs(directory.c_str()) != 0) sendFileError(directory.c_str());
}

}  // namespace

// ---- table, options and outputs ----

const char* reportTitle(int row) { return row >= 0 && row < kReportRows ? kTitles[row] : ""; }

// Initialises first so the rows exist; a row outside the table is ignored.
void setReportOps(int row, Collector collector, Writer writer) {
  ada_report_InitOnce();
  if (row < 0 || row >= kReportRows) return;
  g_run.rows[row].collector = collector;
  g_run.rows[row].writer = writer;
}

// Checks the size of rows, so before initialisation every row reads as disabled.
bool reportEnabled(int row) {
  return row >= 0 && row < static_cast<int>(g_run.rows.size()) && isRunnable(row) && g_run.rows[row].enabled;
}

// Enabled and runnable is not enough for output: a row with no writer is collected but never
// written.
bool reportWritten(int row) { return reportEnabled(row) && g_run.rows[row].writer; }

const Options& options() { return g_run.options; }
const ColumnMaxima& columnMaxima() { return g_run.maxima; }
bool htmlOn() { return !g_run.htmlDir.empty(); }
bool textOn() { return g_run.text; }
bool stopRequested() { return g_run.stop; }
void addLines(int lines) { g_run.lines += lines; }

bool inStandard(KdbEntity* entity) {
  KdbLibrary* library = entity ? kdbEntityLibrary(entity) : nullptr;
  const char* name = library ? kdbLibraryName(library) : nullptr;
  return name && strICmp(name, "standard") == 0;
}

EntityList entitiesOfKinds(const char* kinds) {
  KdbEntity** all = nullptr;
  int count = 0;
  kdbListEntity(&all, &count);
  EntityList list;
  for (int i = 0; i < count; ++i)
    if (all[i] && kdbEntityIsKind(all[i], kinds)) list.push_back(all[i]);
  return list;
}

EntityList entitiesOutsideStandard(const char* kinds) {
  EntityList list = entitiesOfKinds(kinds);
  // inStandard compares the library name without case, so "STANDARD" is removed too.
  std::erase_if(list, inStandard);
  return list;
}

EntityList fileList() {
  EntityList files = entitiesOutsideStandard("ada file");
  sortByDisplayName(files);
  return files;
}

void sortByDisplayName(EntityList& list) { sortBy(list, ada_reportDisplayName); }
void sortByLongName(EntityList& list) { sortBy(list, ada_reportLongName); }
void sortByShortName(EntityList& list) { sortBy(list, ada_reportShortName); }

// With fullnames files order by long name only; otherwise by short name, with the long name
// breaking ties, so two "util.adb" files in different directories order by their paths.
void sortFiles(EntityList& list) {
  if (g_run.options.fullnames) {
    std::stable_sort(list.begin(), list.end(), [](KdbEntity* a, KdbEntity* b) {
      return compareNames(ada_reportLongName(a), ada_reportLongName(b)) < 0;
    });
    return;
  }
  std::stable_sort(list.begin(), list.end(), [](KdbEntity* a, KdbEntity* b) {
    const int c = compareNames(ada_reportShortName(a), ada_reportShortName(b));
    return c != 0 ? c < 0 : compareNames(ada_reportLongName(a), ada_reportLongName(b)) < 0;
  });
}

int xrefColumnBlanks(const std::string& kind, const std::string& file, const std::string& line) {
  // The column is the widest file name plus 12, at most 25: with a widest name of 10 it is 22, and
  // kind "Call", file "a.adb" and line "12" (11 characters) leave 11 blanks; longer text gives 0.
  const int width = std::min(g_run.maxima.fileName + 12, 25);
  return std::max(0, width - static_cast<int>(kind.size() + file.size() + line.size()));
}

int unusedColumnBlanks(int maximum, const std::string& name, const std::string& line) {
  // Same rule with plus 6 and a cap of 70: a maximum of 30 gives 36, so a 20-character name and a
  // 3-digit line leave 13 blanks.
  const int width = std::min(maximum + 6, 70);
  return std::max(0, width - static_cast<int>(name.size() + line.size()));
}

const char* unneededWithKinds() {
  // The option decides whether redundant withs count as unneeded or are kept out.
  return g_run.options.redundantWithsUnneeded ? "with ~needed,with redundant" : "with ~needed ~redundant";
}

bool hasReference(KdbEntity* entity, const char* kinds) {
  return entity && kdbEntityReferenceCount(entity, kinds) > 0;
}

void sendSection(const char* name) {
  // Rounds the line count down to a multiple of the step: 2345 lines with step 1000 are reported
  // as 2000.
  const long lines = g_run.step > 0 ? g_run.lines / g_run.step * g_run.step : g_run.lines;
  if (g_run.host && g_run.host->section) g_run.host->section(name, static_cast<int>(lines), fraction());
}

int sendFileError(const char* path) { return g_run.host && g_run.host->file ? g_run.host->file(path) : 0; }

}  // namespace adarep

using namespace adarep;

void ada_reportSetHost(const AdaReportHost* host) { g_run.host = host; }

// The flag is set before the table is built, so a call back into this function from the install
// functions returns at once instead of building again.
void ada_report_InitOnce() {
  if (g_run.initialised) return;
  g_run.initialised = true;
  g_run.rows.clear();
  for (const char* title : kTitles) {
    ReportRow row;
    row.title = title;
    g_run.rows.push_back(std::move(row));
  }
  // Mark References starts out disabled; isRunnable keeps it from running either way.
  g_run.rows[kRowMarkReferences].enabled = false;
  g_run.options.mains.clear();
  installDictionaryReports();
  installTreeReports();
  installMetricsReports();
  installUnusedReports();
}

// Clears the whole selection first; titles that match no row are ignored.
void ada_reportSelect(int count, const char* const* titles) {
  ada_report_InitOnce();
  for (ReportRow& row : g_run.rows) row.enabled = false;
  for (int i = 0; i < count && titles; ++i) ada_reportEnable(titles[i]);
}

void ada_reportEnable(const char* title) {
  ada_report_InitOnce();
  for (ReportRow& row : g_run.rows)
    if (title && std::string_view(row.title) == title) row.enabled = true;
}

// The directory is made at once and again when the run starts.
void ada_reportSetHtml(const char* directory, int splitMode, int splitCount) {
  g_run.splitMode = splitMode >= 0 && splitMode <= 2 ? splitMode : 0;
  g_run.splitCount = splitCount;
  g_run.htmlDir = directory ? directory : "";
  makeDirectory(g_run.htmlDir);
}

// Separate files and a single text file exclude each other: each setter clears the fields of the
// other.
void ada_reportSetSeparate(const char* directory, const char* prefix) {
  if (!directory || !*directory) return;
  g_run.separateDir = directory;
  g_run.prefix = prefix ? prefix : "";
  g_run.textFile.clear();
  g_run.text = true;
  makeDirectory(g_run.separateDir);
}

void ada_reportSetText(const char* file) {
  if (!file || !*file) return;
  g_run.textFile = file;
  g_run.separateDir.clear();
  g_run.prefix.clear();
  g_run.text = true;
  char* directory = nullptr;
  // Only the directory part of the name is needed; it is allocated, so it is freed with memFree
  // after use.
  filNameSplit(file, &directory, nullptr);
  if (directory && *directory) makeDirectory(directory);
  memFree(directory, "ada_reportSetText");
}

void ada_reportSetCommentStyle(int style) { g_run.options.commentStyle = style; }
void ada_reportSetDate(int flag) { g_run.options.date = flag; }
void ada_reportSetEmptyInv(int flag) { g_run.options.emptyInv = flag; }
void ada_reportSetFullnames(int flag) { g_run.options.fullnames = flag; }
void ada_reportSetFullFilenames(int flag) { g_run.options.fullFilenames = flag; }
void ada_reportSetMaxInvSubtrees(int count) { g_run.options.maxInvSubtrees = count; }
void ada_reportSetMaxWithSubtrees(int count) { g_run.options.maxWithSubtrees = count; }
void ada_reportSetXrefDetailed(int flag) { g_run.options.xrefDetailed = flag; }
void ada_reportSetXrefDotRef(int flag) { g_run.options.dotRefs = flag; }
void ada_reportSetRedundantWithsUnneeded(int flag) { g_run.options.redundantWithsUnneeded = flag; }
void ada_reportSetUnusedSubtrees(int flag) { g_run.options.unusedSubtrees = flag; }
void ada_reportSetProfiles(int mode) { g_run.options.profileMode = mode; }
void ada_reportAddMain(const char* unit) { g_run.options.mains.emplace_back(unit ? unit : ""); }

void ada_reportStop() { g_run.stop = true; }

// Disables every row, so a run without a new ada_reportSelect or ada_reportEnable writes nothing;
// options other than mains, the host and each row's collector and writer are kept.
void ada_report_Reset() {
  for (ReportRow& row : g_run.rows) {
    row.items.clear();
    row.enabled = false;
  }
  for (int i = 0; i < kReportRows; ++i) {
    g_run.files[i].clear();
    g_run.filesMade[i] = false;
  }
  g_run.maxima = ColumnMaxima{};
  g_run.htmlDir.clear();
  g_run.separateDir.clear();
  g_run.prefix.clear();
  g_run.textFile.clear();
  g_run.splitMode = 0;
  g_run.splitCount = 1000;
  g_run.text = false;
  g_run.options.mains.clear();
}

// Without force a line is sent only when the line count has passed mark plus one step, and mark
// then moves by a single step: at 3500 lines and mark 0 it becomes 1000, so later calls catch up.
// With force the line goes out even if mark did not move.
void ada_reportProgress(int force) {
  const float value = fraction();
  if (g_run.lines > g_run.mark + g_run.step) {
    g_run.mark += g_run.step;
  } else if (!force) {
    return;
  }
  sendLine(g_run.title, static_cast<int>(g_run.mark), value);
}

// Clears the counters, collects every enabled row, computes column widths, opens the outputs,
// annotates the sources for HTML, runs the writers in row order, closes the outputs and resets the
// selection and outputs.
int adaReport_Run() {
  ada_report_InitOnce();
  g_run.lines = 0;
  g_run.mark = 0;
  g_run.counted = 0;
  g_run.done = 0;
  g_run.stop = false;
  g_run.step = 1000;
  g_run.title = nullptr;
  const bool html = htmlOn();

  for (int row = 0; row < kReportRows && !g_run.stop; ++row) {
    ReportRow& r = g_run.rows[row];
    r.items = reportEnabled(row) && r.collector ? r.collector() : EntityList{};
  }
  computeMaxima();
  if (html) makeDirectory(g_run.htmlDir);

  // When the text output cannot be opened the error is sent, state is reset and 1 returned before
  // any HTML output is begun.
  if (g_run.text &&
      reporttextBegin(g_run.textFile.empty() ? nullptr : g_run.textFile.c_str(),
                      g_run.separateDir.empty() ? nullptr : g_run.separateDir.c_str(), g_run.prefix.c_str(),
                      g_run.options.date) != 0) {
    sendFileError(g_run.textFile.c_str());
    ada_report_Reset();
    return 1;
  }
  if (html) reporthtmlBegin(g_run.htmlDir.c_str(), g_run.splitMode, g_run.splitCount, g_run.options.date);

  // Counted only now, after the collectors ran, so a stop during collection still leaves a
  // consistent count.
  for (int row = 0; row < kReportRows; ++row)
    if (reportEnabled(row)) ++g_run.counted;
  if (html) {
    // The extra HTML unit is never marked done on its own; it is covered when done is set to
    // counted at the end.
    ++g_run.counted;
    const EntityList files = fileList();
    g_run.counted += static_cast<int>(files.size());
    for (KdbEntity* file : files) {
      if (g_run.stop) break;
      const std::string name = ada_reportLongName(file);
      sendSection(name.c_str());
      g_run.lines += reporthtmlSourceAnnotate(file, name.c_str());
      ++g_run.done;
    }
    sendSection(nullptr);
  }
  for (int row = 0; row < kReportRows && !g_run.stop; ++row) {
    ReportRow& r = g_run.rows[row];
    if (!reportEnabled(row) || !r.writer) continue;
    g_run.title = r.title;
    ada_reportProgress(1);
    r.writer(r.items);
    ++g_run.done;
  }
  g_run.title = nullptr;
  // done is set to counted so the final progress line reports a fraction of 1 even when the run
  // was stopped.
  g_run.done = g_run.counted;
  ada_reportProgress(1);
  if (g_run.text) reporttextEnd();
  if (html) reporthtmlEnd();
  // A line with no title and fraction -1 follows the last progress line of the run.
  sendLine(nullptr, 0, -1.0f);
  ada_report_Reset();
  return 0;
}

// ---- shared operations ----

std::string ada_reportLongName(KdbEntity* entity) {
  const char* name = entity ? kdbEntityLongname(entity) : nullptr;
  return name ? name : "";
}

std::string ada_reportShortName(KdbEntity* entity) {
  const char* name = entity ? kdbEntityName(entity) : nullptr;
  return name ? name : "";
}

// Files follow fullFilenames and all other entities follow fullnames.
std::string ada_reportDisplayName(KdbEntity* entity) {
  if (!entity) return {};
  const bool file = kdbEntityIsKind(entity, "ada file") != 0;
  const bool longName = file ? g_run.options.fullFilenames != 0 : g_run.options.fullnames != 0;
  return longName ? ada_reportLongName(entity) : ada_reportShortName(entity);
}

std::string ada_reportDisplayNameFor(int row, KdbEntity* entity) {
  if (!entity) return {};
  // The declaration and with trees always use long names.
  if (row == kRowDeclarationTree || row == kRowWithTree || row == kRowSimpleWithTree)
    return ada_reportLongName(entity);
  return ada_reportDisplayName(entity);
}

std::string ada_reportEntityIdText(KdbEntity* entity) { return std::to_string(entity ? kdbEntityId(entity) : 0); }

std::string ada_reportKindText(KdbEntity* entity) {
  const char* name = entity ? kdbKindName(kdbEntityKind(entity)) : nullptr;
  return name ? name : "";
}

const char* ada_reportTypeText(KdbEntity* entity) { return entity ? kdbEntityType(entity) : nullptr; }

namespace {

// The holder is set to null first, so the caller can pass it to kdbListReferenceFree whether or
// not a reference was found.
KdbReference* firstReference(KdbEntity* entity, const char* kinds, KdbReference*** holder) {
  *holder = nullptr;
  if (!entity) return nullptr;
  return kdbEntityReferences(entity, kinds, nullptr, 0, holder) > 0 ? (*holder)[0] : nullptr;
}

}  // namespace

// Finds the declaration of an entity: first the generic it instantiates, then the reference kinds
// tried in order, taking the first match: a plain declaration, spec, body, stub and instance of
// the entity, then spec and body of the generic, then private and incomplete. Returns the file's
// display name and sets file and line; with no match file is null, line "0" and the name empty.
std::string ada_reportDeclLocation(KdbEntity* entity, KdbEntity** file, std::string* line) {
  KdbEntity* generic = nullptr;
  {
    KdbReference** refs = nullptr;
    if (KdbReference* r = firstReference(entity, "instanceof ~copy", &refs)) generic = kdbReferenceEntity(r);
    kdbListReferenceFree(refs);
  }
  const struct {
    bool ofGeneric;
    const char* kinds;
  } order[] = {{false, "declarein ~body ~instance ~private ~spec ~stub ~incomplete"},
               {false, "declarein spec"},
               {false, "declarein body"},
               {false, "declarein stub"},
               {false, "declarein instance"},
               {true, "declarein spec"},
               {true, "declarein body"},
               {false, "declarein private"},
               {false, "declarein incomplete"}};
  for (const auto& step : order) {
    KdbEntity* of = step.ofGeneric ? generic : entity;
    if (!of) continue;
    KdbReference** refs = nullptr;
    KdbReference* r = firstReference(of, step.kinds, &refs);
    if (r) {
      // File and line are read before the list holding the reference is freed.
      KdbEntity* where = kdbReferenceFile(r);
      const int number = kdbReferenceLine(r);
      kdbListReferenceFree(refs);
      if (file) *file = where;
      if (line) *line = std::to_string(number);
      return ada_reportDisplayName(where);
    }
    kdbListReferenceFree(refs);
  }
  if (file) *file = nullptr;
  // (assign, not "=": gcc 12 warns falsely of overlapping copies there)
  if (line) line->assign(1, '0');
  return {};
}

std::string ada_reportRefKindText(KdbReference* reference) {
  const char* name = reference ? kdbKindName(kdbReferenceKind(reference)) : nullptr;
  return name ? name : "";
}

std::string ada_reportRefFileName(KdbReference* reference) {
  return reference ? ada_reportDisplayName(kdbReferenceFile(reference)) : std::string();
}

std::string ada_reportRefLineText(KdbReference* reference) {
  return std::to_string(reference ? kdbReferenceLine(reference) : 0);
}

std::string ada_reportRefEntityName(KdbReference* reference, KdbEntity** entity) {
  KdbEntity* e = reference ? kdbReferenceEntity(reference) : nullptr;
  if (entity) *entity = e;
  return ada_reportDisplayName(e);
}

std::string ada_reportRefEntityLongName(KdbReference* reference, KdbEntity** entity) {
  KdbEntity* e = reference ? kdbReferenceEntity(reference) : nullptr;
  if (entity) *entity = e;
  return ada_reportLongName(e);
}

int ada_reportIsOverloaded(KdbEntity* entity) {
  if (!entity) return 0;
  KdbEntity** others = nullptr;
  // Reports 1 when the database lists any overloads of the entity.
  const int count = kdb_eOverloads(entity, &others);
  return count > 0 ? 1 : 0;
}

// The profile is empty when mode is never, when mode asks for overloaded entities only and this
// one is not, or when there is no parameter text; otherwise the text is wrapped in brackets, e.g.
// "X : Integer" becomes "(X : Integer)".
std::string ada_reportProfileText(KdbEntity* entity) {
  const int mode = g_run.options.profileMode;
  if (!entity || mode == kProfilesNever) return {};
  if (mode == kProfilesOverloaded && !ada_reportIsOverloaded(entity)) return {};
  const char* text = nullptr;
  if (kdbEntityParameters(entity, &text, 0) == 0 || !text) return {};
  std::string profile(1, '(');
  profile += text;
  profile += ')';
  return profile;
}

// Takes the list by value, so the caller's list keeps its order.
EntityList ada_reportSortedList(EntityList entities) {
  sortByDisplayName(entities);
  return entities;
}

EntityList ada_reportSortedListByLongName(EntityList entities) {
  sortByLongName(entities);
  return entities;
}

// Rows before Unused Objects return their collected items. The later rows return files instead:
// the declaration files of unused objects, types and units, or the files of the not-needed with or
// use references. The list is built once per run and kept until ada_report_Reset.
const EntityList& ada_reportItemsFor(int row) {
  if (row < 0 || row >= kReportRows || g_run.rows.empty()) return kNoItems;
  if (row < kRowUnusedObjects) return g_run.rows[row].items;
  if (!g_run.filesMade[row]) {
    EntityList& files = g_run.files[row];
    files.clear();
    for (KdbEntity* e : g_run.rows[row].items) {
      if (row <= kRowUnusedUnits) {
        KdbEntity* file = nullptr;
        ada_reportDeclLocation(e, &file, nullptr);
        appendDistinct(files, file);
        continue;
      }
      KdbReference** refs = nullptr;
      const int n = kdbEntityReferences(e, row == kRowWithsNotNeeded ? unneededWithKinds() : kUnneededUseKinds,
                                        nullptr, 0, &refs);
      for (int i = 0; i < n; ++i) appendDistinct(files, kdbReferenceFile(refs[i]));
      kdbListReferenceFree(refs);
    }
    // The file order follows fullnames as it stands at the first call of the run.
    sortFiles(files);
    g_run.filesMade[row] = true;
  }
  return g_run.files[row];
}
