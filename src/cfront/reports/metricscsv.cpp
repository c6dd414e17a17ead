/*
 * Writes the export row by row from module state. metricsCsvExport resets g_export, opens the
 * output and gathers all four groups first, so the total row count is known for the progress
 * fractions. It then writes an optional header and each group's rows. writeRow counts rows and
 * records the first stream error as status 32; stopped() then ends the loops, as a cancel does,
 * which sets status 33 itself. closeOutput can still turn a run that was going well into 32.
 * Options live in g_options and outlast each export.
 */
#include "cfront/reports/metricscsv.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "cfront/kenc_host.h"
#include "cfront/reports/report.h"
#include "kdb/model/kdb_kind.h"
#include "kdb/model/kdb_metric.h"
#include "kdb/model/kdb_name.h"
#include "kdb/model/kdb_ref.h"
#include "lang/proj/lang_c_proj.h"
#include "util/text/csv.h"
#include "util/text/str.h"
#include "util/system/sysfile.h"

namespace {

// Statuses of an export.
constexpr int kDone = 0;
// Values returned by metricsCsvExport: 30 when the output cannot be opened, 32 when a write or the
// close fails.
constexpr int kCannotOpen = 30;
constexpr int kWriteFailed = 32;

// Rows between two progress messages.
constexpr int kProgressStep = 100;

// The groups, in the order their rows are written.
enum class Group { Functions, Classes, CodeFiles, HeaderFiles };

struct GroupRow {
  Group group;
  const char* kinds;
};

// Kind filters for reportEntitiesOfKinds. Entries are in output order, and classes, structs and
// unions share one group.
const GroupRow kGroups[] = {
    {Group::Functions, "c function ~unknown ~unresolved"},
    {Group::Classes,
     "c class ~unknown ~unresolved,c struct ~unknown ~unresolved,c union ~unknown ~unresolved"},
    {Group::CodeFiles, "c code file"},
    {Group::HeaderFiles, "c header file ~unknown ~unresolved"},
};

struct Options {
  int fullFilenames = 0;
  int funcFilenames = 0;
  int titles = 0;
};

struct Export {
  std::FILE* out = nullptr;
  bool cancelled = false;
  int status = kDone;
  // rows counts written rows, header included; total is fixed before the first entity row.
  int rows = 0;
  int total = 0;
  // The row count at the last progress message.
  int lastReported = 0;
};

Options g_options;
Export g_export;

// Sends a progress message when nothing has been written yet, when every row
// is written, or when a full step of rows was written since the last one.
void progress() {
  Export& e = g_export;
  // Example with total 250: messages go out at 0, 100, 200 and 250 rows.
  if (e.rows != 0 && e.rows < e.total && e.rows - e.lastReported < kProgressStep) return;
  e.lastReported = e.rows;
  // A total of zero gives the fraction 0 instead of dividing by zero.
  const float fraction =
      e.total > 0 ? std::clamp(static_cast<float>(e.rows) / static_cast<float>(e.total), 0.0f, 1.0f)
                  : 0.0f;
  kencMsgExportProgress(e.rows, fraction);
}

const char* displayName(KdbEntity* entity) {
  // fullFilenames applies only to files; functions and classes always use their long name.
  const char* name = kdbEntityIsFile(entity) && !g_options.fullFilenames ? kdbEntityName(entity)
                                                                          : kdbEntityLongname(entity);
  return name ? name : "";
}

// The rows of one group: its entities by display name ignoring case, entities
// of equal names by id.
std::vector<KdbEntity*> groupEntities(const char* kinds) {
  int count = 0;
  KdbEntity** chosen = reportEntitiesOfKinds(kinds, &count);
  // The database list is copied and freed at once.
  std::vector<KdbEntity*> entities(chosen, chosen + count);
  kdbListEntityFree(chosen);
  // Equal names are ordered by id, so the order does not depend on the order of the database list.
  std::stable_sort(entities.begin(), entities.end(), [](KdbEntity* a, KdbEntity* b) {
    const int order = strICmp(displayName(a), displayName(b));
    return order != 0 ? order < 0 : kdbEntityId(a) < kdbEntityId(b);
  });
  return entities;
}

const char* kindColumn(Group group, KdbEntity* entity) {
  switch (group) {
    case Group::Functions: return "Function";
    case Group::CodeFiles: return "CodeFile";
    case Group::HeaderFiles: return "HeaderFile";
    case Group::Classes: break;
  }
  // In the class group the kind is tested for class, then struct, and anything else is written as
  // Union.
  const int kind = kdbEntityKind(entity);
  if (kdbIsKind(kind, "c class")) return "Class";
  if (kdbIsKind(kind, "c struct")) return "Struct";
  return "Union";
}

// Writes a whole row; a stream in error ends the export as failed.
void writeRow(const std::string& row) {
  Export& e = g_export;
  // A failed write shows through ferror rather than through fwrite's result. A cancel status is
  // not overwritten.
  std::fwrite(row.data(), 1, row.size(), e.out);
  ++e.rows;
  if (std::ferror(e.out) && e.status == kDone) e.status = kWriteFailed;
}

// A write failure stops further rows at once; a failed close is only seen at the end.
bool stopped() { return g_export.cancelled || g_export.status == kWriteFailed; }

void writeHeader(const std::vector<KdbMetric*>& metrics) {
  std::string row = "Kind,Name";
  // The File title appears exactly when writeEntity writes the File column.
  if (g_options.funcFilenames) row += ",File";
  for (KdbMetric* metric : metrics) {
    row += ',';
    row += csvField(kdbMetricName(metric));
  }
  row += "\n";
  writeRow(row);
}

void writeEntity(Group group, KdbEntity* entity, const std::vector<KdbMetric*>& metrics) {
  std::string row = kindColumn(group, entity);
  row += ',';
  row += csvField(displayName(entity));
  if (g_options.funcFilenames) {
    KdbEntity* file = nullptr;
    int line = 0;
    int column = 0;
    // The comma is always written with this option on, so non-functions, and functions with no
    // defining file, get an empty File field.
    row += ",";
    if (group == Group::Functions && entityDefinein(entity, &file, &line, &column) == 0 && file)
      row += csvField(displayName(file));
  }
  for (KdbMetric* metric : metrics) {
    // A cancel in the middle of a row still writes the part done, ended by a line feed.
    if (g_export.cancelled) break;
    const int type = kdbMetricType(metric);
    // metricsCsv_valueText brings its own leading comma; metrics of any other type add nothing to
    // the row.
    if (type == 1 || type == 2) row += metricsCsv_valueText(type, kdbEntityMetricValue(entity, metric));
  }
  row += "\n";
  writeRow(row);
}

std::vector<KdbMetric*> exportedMetrics() {
  const char* const* names = nullptr;
  int count = 0;
  cProjGetMetrics(&names, &count);
  KdbMetric** found = nullptr;
  // A null result gives no metrics, whatever n is.
  const int n = kdb_mLookupNames(names, count, &found);
  return std::vector<KdbMetric*>(found, found + (found ? n : 0));
}

// Closes the output; a stream that did not reach its end whole fails the
// export. Standard output stays open and is flushed.
void closeOutput() {
  Export& e = g_export;
  // The stream pointer is dropped whether or not the close succeeded.
  const bool whole = sysfileCloseOutputOrStdout(e.out);
  e.out = nullptr;
  if (!whole && e.status == kDone) e.status = kWriteFailed;
}

}  // namespace

std::string metricsCsv_valueText(int type, double value) { return csvMetricValue(type, value); }

void metricsCsvSetFullFilenames(int flag) { g_options.fullFilenames = flag; }
void metricsCsvSetFuncFilenames(int flag) { g_options.funcFilenames = flag; }
void metricsCsvSetTitles(int flag) { g_options.titles = flag; }

void metricsCsvCancel() {
  g_export.cancelled = true;
  g_export.status = KENC_CANCELLED;
}

int metricsCsvExport(const char* path) {
  // Counters and status are reset, so a cancel made before this call is forgotten.
  g_export = Export{};
  g_export.out = sysfileOpenOutputOrStdout(path);
  // Returns before the first progress message, so nothing is reported for an output that cannot be
  // opened.
  if (!g_export.out) return kCannotOpen;
  progress();

  std::vector<std::vector<KdbEntity*>> groups;
  for (const GroupRow& g : kGroups) {
    groups.push_back(groupEntities(g.kinds));
    g_export.total += static_cast<int>(groups.back().size());
  }
  const std::vector<KdbMetric*> metrics = exportedMetrics();
  if (g_options.titles) {
    // The header counts toward the total, so that a complete run reaches the fraction 1.
    ++g_export.total;
    writeHeader(metrics);
  }
  for (size_t g = 0; g < groups.size() && !stopped(); ++g) {
    for (KdbEntity* entity : groups[g]) {
      if (stopped()) break;
      writeEntity(kGroups[g].group, entity, metrics);
      progress();
    }
  }

  closeOutput();
  // A final progress message with the rows written, then the end signal.
  progress();
  kencMsgExportProgress(0, -1.0f);
  return g_export.status;
}
