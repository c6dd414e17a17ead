// The metrics step of the publishing run: entity metrics as comma-separated
// text and as a small HTML site, for the whole project and for each selected
// code set.
//
// A page set is named by the project name (the project's set) or by a code
// set's name, made safe for a file name (metricsSetName). In the metrics
// directory it has <name>.csv and the directory <name>/ with index.html (a
// frame set), header.html, body.html, entfilter.html (the kind selector),
// one list page per entity filter (entall.html, entfunction.html, ...) and
// one page per entity written, named by the entity's id (<id>.html).
//
// Entities: for C/C++ (and Java) databases the functions, the classes,
// structs and unions, the code files and the header files, each group in the
// order of its display names (case ignored, equal names all kept); for Ada
// databases every entity outside the library Standard whose kind has
// metrics. A code set takes an entity when one of its declaration or
// definition places is a file of the code set. An entity whose values are
// all 0 gets no row and no page.
//
// The options are the project keys Zp_MetricFullFilenames (names of files:
// 0 short, 1 full, 2 relative to the project's common directory),
// Zp_MetricFuncFilenames (the "File" column), Zp_MetricFuncFullFilenames
// (its naming), Zp_MetricFuncParameters (the "Parameters" column),
// Zp_MetricTitles (the title line) and Zp_Metrics (the metrics written).
// Text fields are quoted as RFC 4180 asks when they hold a comma, a quote or
// a line end; the Parameters field is always quoted.
//
// Progress and the stop go through the step callback: it receives a text
// (or null for a bare progress report) and the fraction of the whole step
// done; a nonzero answer stops the work at the next check.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "util/text/csv.h"
#include "util/text/nocase.h"

class Html;
struct KdbEntity;
struct KdbMetric;

using MetricsProgress = int (*)(const char* text, float fraction);

class Metrics {
 public:
  // Writes every page set when the metrics report (row 2) is enabled.
  Metrics(const char* projectName, const std::string& metricsDir, MetricsProgress progress);
  // Finishes the list pages of the last page set.
  ~Metrics();
  Metrics(const Metrics&) = delete;
  Metrics& operator=(const Metrics&) = delete;

 private:
  struct FilterRow {
    const char* key;
    const char* page;
    const char* label;
    std::unique_ptr<Html> html;
    bool linked = false;
  };
  struct Options {
    int fullFilenames = 0;
    int funcFilenames = 1;
    int funcFullFilenames = 2;
    int funcParameters = 0;
    int titles = 1;
  };
  struct Row {
    std::string name;
    KdbEntity* entity;
  };

  void CodesetMetrics(const char* codeset);
  void ReadOptions();
  void Collect(std::vector<std::vector<Row>>* tables);
  bool InCodeset(KdbEntity* entity) const;
  void WriteRow(KdbEntity* entity, const std::string& name, int table);
  void OpenFilterPages(const std::string& setDir);
  void FinishFilterPages();
  bool Report(const char* text);
  bool Tick(long handled, long total);

  std::string project_;
  std::string dir_;
  MetricsProgress progress_;
  bool stopped_ = false;
  int setsTotal_ = 1;
  int setsBegun_ = 0;
  int setPercent_ = 0;
  int language_ = 0;
  Options options_;
  std::set<std::string, NoCaseLess> codesetFiles_;  // absolute names of the current code set's files
  std::vector<KdbMetric*> metrics_;                // the metrics of the current page set
  const char* codeset_ = nullptr;          // the current code set (none for the project)
  std::string setDir_;
  std::unique_ptr<Html> csv_;
  std::vector<FilterRow> filters_;
};

// The file and directory name of a page set: the name with every character
// that would leave the metrics directory or break an address replaced
// (siteSafeFileName). The table of contents links through the same name.
std::string metricsSetName(const char* name);

// The code sets of Zp_CollectionsSelected, in order (copies).
std::vector<std::string> metricsSelectedCodesets();

// The table of labelled values of the entity pages and of the table of
// contents' summaries: its start, one row ("label:" and the value, both
// escaped) and its end.
void metricsTableBegin(Html& page);
void metricsTableRow(Html& page, const char* label, const std::string& value);
void metricsTableEnd(Html& page);
