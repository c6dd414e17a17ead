// The Ada metrics export: the metric values of the project's program units
// and files as comma-separated text, one row per entity with its kind, its
// name, optionally its declaration file and line, and one column per
// selected metric. Names such as the operator "<" are quoted as RFC 4180
// asks whenever they hold a comma, a quote or a line end.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "kdb/model/kdb_kind.h"
#include "kdb/model/kdb_metric.h"
#include "kdb/model/kdb_ref.h"
#include "lang/proj/lang_ada_proj.h"
#include "publish/adareport/ada_report.h"
#include "publish/adareport/ada_report_shared.h"
#include "util/system/sysfile.h"
#include "util/text/csv.h"
#include "util/text/str.h"

namespace {

constexpr int kDone = 0;
constexpr int kCannotOpen = 30;
constexpr int kWriteFailed = 32;
constexpr int kProgressStep = 100;

struct Options {
  int fullFilenames = 0;
  int titles = 1;
  int fileColumn = 0;
  int lineColumn = 0;
};

struct Export {
  std::FILE* out = nullptr;
  int rows = 0;
  int total = 0;
  int lastReported = 0;
  int result = kDone;
};

Options g_options;
Export g_export;
int (*g_progress)(int rows, float fraction) = nullptr;

void sendProgress(int rows, float fraction) {
  if (g_progress) g_progress(rows, fraction);
}

// When nothing is written yet, when every row is, or a step after the last
// message.
void progress() {
  Export& e = g_export;
  if (e.rows != 0 && e.rows != e.total && e.rows < e.lastReported + kProgressStep) return;
  e.lastReported = e.rows;
  sendProgress(e.rows, e.total > 0 ? static_cast<float>(e.rows) / static_cast<float>(e.total) : 0.0f);
}

std::string exportName(KdbEntity* entity) {
  const char* name = kdbEntityIsKind(entity, "file") && !g_options.fullFilenames ? kdbEntityName(entity)
                                                                                  : kdbEntityLongname(entity);
  return name ? name : "";
}

// The entities with metrics outside the library "Standard", by export name
// (case ignored), equal names by id.
std::vector<KdbEntity*> exportedEntities() {
  KdbEntity** all = nullptr;
  int count = 0;
  kdbListEntity(&all, &count);
  std::vector<std::pair<std::string, KdbEntity*>> keyed;
  for (int i = 0; i < count; ++i) {
    KdbEntity* e = all[i];
    if (!e || adarep::inStandard(e)) continue;
    if (adarep::hasReference(e, "instanceof copy,instanceof")) continue;
    if (kdbEntityIsKind(e, "ada function,ada procedure,ada entry body") && !adarep::hasReference(e, "declarein body"))
      continue;
    if (!kdb_kMetricClass(kdbEntityKind(e), nullptr)) continue;
    keyed.emplace_back(exportName(e), e);
  }
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
    const int order = strICmp(a.first.c_str(), b.first.c_str());
    return order != 0 ? order < 0 : kdbEntityId(a.second) < kdbEntityId(b.second);
  });
  std::vector<KdbEntity*> entities;
  for (const auto& k : keyed) entities.push_back(k.second);
  return entities;
}

// The selected metrics that exist, in the selected order.
std::vector<KdbMetric*> exportedMetrics() {
  const char* const* names = nullptr;
  int count = 0;
  adaProjGetMetrics(&names, &count);
  std::vector<KdbMetric*> metrics;
  for (int i = 0; i < count && names; ++i)
    if (KdbMetric* metric = names[i] ? kdbMetricLookupName(names[i]) : nullptr) metrics.push_back(metric);
  return metrics;
}

void writeRow(const std::string& row) {
  std::fwrite(row.data(), 1, row.size(), g_export.out);
  ++g_export.rows;
  if (std::ferror(g_export.out) && g_export.result == kDone) g_export.result = kWriteFailed;
}

std::string entityRow(KdbEntity* entity, const std::vector<KdbMetric*>& metrics) {
  const char* kind = kdbKindName(kdbEntityKind(entity));
  std::string row = csvField(kind) + "," + csvField(exportName(entity).c_str());
  if (g_options.fileColumn || g_options.lineColumn) {
    KdbEntity* file = nullptr;
    std::string line;
    if (!kdbEntityIsKind(entity, "file")) ada_reportDeclLocation(entity, &file, &line);
    if (g_options.fileColumn) {
      row += ',';
      if (file) row += csvField(exportName(file).c_str());
    }
    if (g_options.lineColumn) {
      row += ',';
      if (file) row += line;
    }
  }
  for (KdbMetric* metric : metrics) row += csvMetricValue(kdbMetricType(metric), kdbEntityMetricValue(entity, metric));
  return row + "\n";
}

}  // namespace

void adaMetricsCsvSetFullFilenames(int flag) { g_options.fullFilenames = flag; }
void adaMetricsCsvSetTitles(int flag) { g_options.titles = flag; }
void adaMetricsCsvSetFuncFilenames(int flag) { g_options.fileColumn = flag; }
void adaMetricsCsvSetFuncLines(int flag) { g_options.lineColumn = flag; }
void adaMetricsCsvSetProgress(int (*progress)(int rows, float fraction)) { g_progress = progress; }

int adaMetricsCsvExport(const char* path) {
  g_export = Export{};
  g_export.out = sysfileOpenOutputOrStdout(path && *path ? path : nullptr);
  if (!g_export.out) return kCannotOpen;
  progress();

  const std::vector<KdbEntity*> entities = exportedEntities();
  g_export.total = static_cast<int>(entities.size()) + (g_options.titles ? 1 : 0);
  const std::vector<KdbMetric*> metrics = exportedMetrics();
  if (g_options.titles) {
    std::string row = "Kind,Name";
    if (g_options.fileColumn) row += ",File";
    if (g_options.lineColumn) row += ",Line";
    for (KdbMetric* metric : metrics) {
      row += ',';
      row += csvField(kdbMetricName(metric));
    }
    writeRow(row + "\n");
  }
  for (KdbEntity* entity : entities) {
    writeRow(entityRow(entity, metrics));
    progress();
  }

  // A file that does not reach the disk whole fails the export.
  const bool whole = sysfileCloseOutputOrStdout(g_export.out);
  g_export.out = nullptr;
  if (!whole && g_export.result == kDone) g_export.result = kWriteFailed;
  progress();
  sendProgress(0, -1.0f);
  return g_export.result;
}
