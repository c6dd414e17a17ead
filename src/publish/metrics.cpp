// The metrics files: one comma-separated file and one small HTML site per
// page set (the project, each selected code set).
#include "publish/metrics.h"

#include <algorithm>
#include <cstring>

#include "kdb/kdb.h"
#include "kdb/objects/kdb_collection.h"
#include "kdb/model/kdb_kind.h"
#include "kdb/model/kdb_metric.h"
#include "kdb/model/kdb_name.h"
#include "kdb/model/kdb_ref.h"
#include "lang/proj/lang_c_proj.h"
#include "lang/proj/lang_proj.h"
#include "publish/html.h"
#include "publish/run.h"
#include "publish/site.h"
#include "util/system/fil.h"
#include "util/memory/mem.h"
#include "util/text/str.h"

namespace {

// The tables of a C/C++ page set, in the order they are written; an Ada set
// has one table of its own (0).
enum : int { kTableAda = 0, kTableFunctions = 1, kTableClasses = 2, kTableCodeFiles = 3, kTableHeaders = 4 };

// Page colours written by bodyTag into every body tag of the metrics pages.
const char* const kBackground = "#eeeeee";
const char* const kForeground = "#000000";

// One entity list page of a page set: the option key shown in entfilter.html, the page it loads,
// and its label.
struct FilterDef {
  const char* key;
  const char* page;
  const char* label;
};

// The key is compared case-insensitively with categoryText, so "function" collects the entities
// whose category is "Function"; "all" collects every entity written.
const FilterDef kCFilters[] = {
    {"all", "entall.html", "All Entities"},
    {"class", "entclass.html", "Classes"},
    {"file", "entfile.html", "Files"},
    {"function", "entfunction.html", "Functions"},
};

// Used for Ada and also Java databases, since OpenFilterPages picks this table for both.
const FilterDef kAdaFilters[] = {
    {"all", "entall.html", "All Entities"},
    {"file", "entfile.html", "Files"},
    {"package", "entpackage.html", "Packages"},
    {"function", "entfunction.html", "Functions"},
    {"subprogram", "entsubprogram.html", "Subprograms"},
    {"type", "enttype.html", "Types"},
};

// The C/C++ (and Java) tables: kind filter and whether files are named in
// the style of Zp_MetricFullFilenames (else by their long names).
struct TableDef {
  // Which output table the rows go to; kindText and the CSV layout depend on it.
  int table;
  // A kdbIsKind filter; commas separate alternatives, as in the class table's three kinds.
  const char* kinds;
  // True for file tables, whose row names come from fileName in the Zp_MetricFullFilenames style.
  bool file;
};

// Collect makes one pass over all entities per entry, in this order, and CodesetMetrics writes the
// tables in the same order.
const TableDef kCTables[] = {
    {kTableFunctions, "c function ~unknown ~unresolved", false},
    {kTableClasses, "c class ~unknown ~unresolved,c struct ~unknown ~unresolved,c union ~unknown ~unresolved", false},
    {kTableCodeFiles, "c code file", true},
    {kTableHeaders, "c header file ~unknown ~unresolved", true},
};

// A path made absolute against the current directory.
std::string absolutePath(const char* path) {
  // A null result becomes "", which matches no code-set file in InCodeset.
  char* made = filMakeAbs(path);
  std::string out = made ? made : "";
  memFree(made, "Metrics");
  return out;
}

// Backslashes become '/', so names read the same in the CSV and pages whatever separator the
// database holds.
std::string forwardSlashes(const char* text) {
  std::string out = text ? text : "";
  std::replace(out.begin(), out.end(), '\\', '/');
  return out;
}

// A file's name in one of the styles of the metric options: 1 the full
// name, 2 the name relative to the project's common directory, any other
// the short name.
std::string fileName(KdbEntity* file, int style) {
  // Style 2 falls back to the long name when the entity has no relative name.
  if (!file) return "";
  if (style == 1) return forwardSlashes(kdbEntityLongname(file));
  if (style == 2) {
    const char* relative = kdbEntityRelname(file);
    return forwardSlashes(relative ? relative : kdbEntityLongname(file));
  }
  const char* name = kdbEntityName(file);
  return name ? name : "";
}

std::string longName(KdbEntity* entity) {
  const char* name = kdbEntityLongname(entity);
  return name ? name : "";
}

// The text under which an entity is linked from the list pages; it chooses
// the list page besides "all".
std::string categoryText(KdbEntity* entity, int language) {
  // Ada kinds are merged into the Ada filter keys; for example "Generic Package" becomes "Package"
  // and is listed on entpackage.html besides "all".
  const int kind = kdbEntityKind(entity);
  const char* shortName = kdbKindName(kind);
  const std::string name = shortName ? shortName : "";
  if (language == KDB_LANG_ADA) {
    if (name == "Procedure" || name == "Program Unit" || name == "Subprogram") return "Subprogram";
    if (name == "Generic Package") return "Package";
    if (name == "Generic Function") return "Function";
    return name;
  }
  // Categories without a case keep the kind name; a text matching no filter key leaves the entity
  // listed under "all" only.
  switch (kdbKindCategory(kind)) {
    case 1: return "Class";
    case 2: return "File";
    case 3: return "Function";
    case 5: return "Macro";
    case 7: return "Object";
    case 10: return "Type";
    default: return name;
  }
}

// The first field of a row and the page's "Kind".
std::string kindText(KdbEntity* entity, int table) {
  // The classes table tests class, then struct, then union; a kind matching none falls through to
  // the kind name.
  const int kind = kdbEntityKind(entity);
  switch (table) {
    case kTableFunctions: return "Function";
    case kTableClasses:
      if (kdbIsKind(kind, "c class")) return "Class";
      if (kdbIsKind(kind, "c struct")) return "Struct";
      if (kdbIsKind(kind, "c union")) return "Union";
      break;
    case kTableCodeFiles: return "CodeFile";
    case kTableHeaders: return "HeaderFile";
    default: break;
  }
  const char* name = kdbKindName(kind);
  return name ? name : "";
}

// A metric value as the files show it: truncated toward zero, never below 0.
unsigned long wholeValue(double value) {
  // The negated test also sends NaN to 0. Example: 12.9 gives 12, -3.0 gives 0.
  if (!(value > 0.0)) return 0;
  // Values at or above this bound are written as the bound itself.
  if (value >= 4294967295.0) return 4294967295UL;
  return static_cast<unsigned long>(value);
}

// The metrics written: Zp_Metrics as the project gives them (all metrics of
// the database's language when the key is absent), unknown names skipped.
std::vector<KdbMetric*> selectedMetrics(int language) {
  const char* const* names = nullptr;
  int count = 0;
  KdbMetric** metrics = nullptr;
  int found = 0;
  // A zero answer from langKeyGetList means the key is present; otherwise all Ada metrics are
  // listed.
  if (language == KDB_LANG_ADA) {
    // The C/C++ getter's default is the C/C++ metrics; an Ada project
    // without the key gets its own language's.
    if (langKeyGetList(CPROJ_ID_ZPMETRICS, "Zp_Metrics", nullptr, &names, &count) == 0)
      found = kdb_mLookupNames(names, count, &metrics);
    else
      found = kdb_mListLanguage(KDB_LANG_ADA, &metrics, 1);
  } else {
    cProjGetZpMetrics(&names, &count);
    found = kdb_mLookupNames(names, count, &metrics);
  }
  // A null metrics array gives an empty vector, whatever found says.
  return std::vector<KdbMetric*>(metrics, metrics + (metrics ? found : 0));
}

// One location lookup of an entity: 0 when it found a file.
using Locate = int (*)(KdbEntity*, KdbEntity**, int*, int*);

// Tried in this order by InCodeset; the first lookup whose file belongs to the code set admits the
// entity.
const Locate kAdaLookups[] = {
    adaEntityDeclareinBody,       adaEntityDeclarein,         adaEntityInstanceofCopy,
    adaEntityInstanceofBody,      adaEntityInstanceofSpec,    adaEntityDeclareinIncomplete,
    adaEntityDeclareinInstance,   adaEntityDeclareinPrivate,  adaEntityDeclareinSpec,
    adaEntityDeclareinStub,
};
// Used for C databases only; other non-Ada languages have no lookups.
const Locate kCLookups[] = {entityDeclarein, cEntityDeclarein, entityDefinein};

// ",field" at the end of a comma-separated line.
void addField(std::string& line, const std::string& field) {
  line += ',';
  line += field;
}

// Written raw with double quotes, unlike Html::body, which has its own attributes.
void bodyTag(Html& page) { page.printf("<body bgcolor=\"%s\" text=\"%s\">", kBackground, kForeground); }

}  // namespace

// Shared with the directory layer so the page-set directory and the CSV file carry the same name.
std::string metricsSetName(const char* name) { return siteSafeFileName(name); }

// Null entries in the project's list are skipped; a null list gives no code sets.
std::vector<std::string> metricsSelectedCodesets() {
  const char* const* selected = nullptr;
  int count = 0;
  cProjGetZpCollectionsSelected(&selected, &count);
  std::vector<std::string> names;
  for (int i = 0; selected && i < count; ++i)
    if (selected[i]) names.emplace_back(selected[i]);
  return names;
}

// The empty first row spans both columns; metricsTableRow adds one label/value row per call.
void metricsTableBegin(Html& page) {
  page.write("<font size=\"-1\">");
  page.line("<div align=\"center\">");
  page.line("<table>");
  page.line("   <tr>");
  page.line("      <td colspan=2></td>");
  page.line("   </tr>");
}

// Both label and value are escaped through Html::text.
void metricsTableRow(Html& page, const char* label, const std::string& value) {
  page.line("   <tr>");
  page.write("      <td>");
  page.text(label);
  page.write(":</td>\n");
  page.write("      <td align=right>");
  page.text(value.c_str());
  page.write("</td>\n");
  page.line("   </tr>");
}

void metricsTableEnd(Html& page) {
  page.line("</table>");
  page.line("</div>");
  page.line("</font>");
}

// The whole run happens here: the project's page set first, then each selected code set, until a
// progress answer stops it.
Metrics::Metrics(const char* projectName, const std::string& metricsDir, MetricsProgress progress)
    : project_(projectName ? projectName : ""), dir_(metricsDir), progress_(progress) {
  // With the metrics report disabled nothing is read or written, and the destructor finds no
  // filter pages.
  if (!runRowEnabled(RUN_ROW_METRICS)) return;
  language_ = kdbDbLanguage();
  // all defaults to 1, so without the key only the project's page set is written.
  int all = 1;
  cProjGetZpCollectionsAll(&all);
  const std::vector<std::string> codesets = all ? std::vector<std::string>{} : metricsSelectedCodesets();
  // The count of page sets used by Report to spread progress; the project set is the extra one.
  setsTotal_ = 1 + static_cast<int>(codesets.size());
  CodesetMetrics(nullptr);
  for (const std::string& codeset : codesets) {
    if (stopped_) break;
    CodesetMetrics(codeset.c_str());
  }
}

// Closes the last page set's filter pages, which CodesetMetrics leaves open.
Metrics::~Metrics() { FinishFilterPages(); }

bool Metrics::Report(const char* text) {
  if (stopped_) return true;
  double percent = 0.0;
  // Each begun set counts its whole share and the current set adds its own part. Example: 3 sets,
  // second begun at 50% gives 100/3 + 50/3 = 50, reported as fraction 0.5.
  if (setsBegun_ > 0 && setsTotal_ > 0)
    percent = (setsBegun_ - 1) * 100.0 / setsTotal_ + setPercent_ / static_cast<double>(setsTotal_);
  const int whole = std::clamp(static_cast<int>(percent), 0, 100);
  // A nonzero answer stops the run for good; every later Report returns true without calling back.
  if (progress_ && progress_(text, static_cast<float>(whole / 100.0))) stopped_ = true;
  return stopped_;
}

bool Metrics::Tick(long handled, long total) {
  // Whole percent of the current set, rounded down. Example: 3 of 8 rows gives 37.
  const long percent = total > 0 ? handled * 100 / total : 0;
  setPercent_ = static_cast<int>(std::clamp(percent, 0L, 100L));
  return Report(nullptr);
}

void Metrics::ReadOptions() {
  // Reset first, so a getter that leaves a field untouched keeps the default rather than the
  // previous set's value.
  options_ = Options{};
  cProjGetZpMetricFullFilenames(&options_.fullFilenames);
  cProjGetZpMetricFuncFilenames(&options_.funcFilenames);
  cProjGetZpMetricFuncFullFilenames(&options_.funcFullFilenames);
  cProjGetZpMetricFuncParameters(&options_.funcParameters);
  cProjGetZpMetricTitles(&options_.titles);
}

void Metrics::OpenFilterPages(const std::string& setDir) {
  filters_.clear();
  // Java uses the Ada filter table here but the C tables in Collect.
  const bool ada = language_ == KDB_LANG_ADA || language_ == KDB_LANG_JAVA;
  const FilterDef* defs = ada ? kAdaFilters : kCFilters;
  const size_t count = ada ? std::size(kAdaFilters) : std::size(kCFilters);
  for (size_t i = 0; i < count; ++i) {
    FilterRow row{defs[i].key, defs[i].page, defs[i].label, nullptr, false};
    filters_.push_back(std::move(row));
  }
  for (FilterRow& row : filters_) {
    auto page = std::make_unique<Html>(setDir + "/" + row.page);
    // Opening stops at the first page that fails; that row and the rows after it keep a null page,
    // which WriteRow and FinishFilterPages skip.
    if (page->failed()) break;
    page->html(1);
    page->head(1);
    page->meta();
    page->head(0);
    bodyTag(*page);
    page->newline();
    row.html = std::move(page);
  }
}

void Metrics::FinishFilterPages() {
  for (FilterRow& row : filters_) {
    if (!row.html) continue;
    // A page that received no link says so, so no list page is left empty.
    if (!row.linked) row.html->write("no entities");
    row.html->body(0);
    row.html->html(0);
    row.html.reset();
  }
  filters_.clear();
}

bool Metrics::InCodeset(KdbEntity* entity) const {
  // Without a code set (the project's page set) every entity counts.
  if (!codeset_) return true;
  const Locate* lookups = nullptr;
  size_t count = 0;
  if (language_ == KDB_LANG_ADA) {
    lookups = kAdaLookups;
    count = std::size(kAdaLookups);
  } else if (language_ == KDB_LANG_C) {
    lookups = kCLookups;
    count = std::size(kCLookups);
  }
  // For a language with no lookup table count stays 0, so no entity is in a code set.
  for (size_t i = 0; i < count; ++i) {
    KdbEntity* file = nullptr;
    int line = 0, column = 0;
    if (lookups[i](entity, &file, &line, &column) != 0 || !file) continue;
    // Both sides are made absolute, so a file matches only under the same absolute name.
    if (codesetFiles_.count(absolutePath(kdbEntityLongname(file)))) return true;
  }
  return false;
}

void Metrics::Collect(std::vector<std::vector<Row>>* tables) {
  KdbEntity** all = nullptr;
  int count = 0;
  kdbListEntity(&all, &count);
  // The code-set test is applied here, so both table branches filter alike.
  auto take = [&](std::vector<Row>& table, KdbEntity* entity, std::string name) {
    if (!InCodeset(entity)) return;
    table.push_back(Row{std::move(name), entity});
  };
  if (language_ == KDB_LANG_ADA) {
    // Ada has a single table; standard entities and kinds without a metric class are left out.
    tables->assign(1, {});
    for (int i = 0; i < count && all && !stopped_; ++i) {
      KdbEntity* entity = all[i];
      KdbMetricClass* metricClass = nullptr;
      const int kind = kdbEntityKind(entity);
      if (kdbEntityIsStandard(entity) || !kdb_kMetricClass(kind, &metricClass) || !metricClass) continue;
      std::string name;
      // For Ada a set Zp_MetricFullFilenames means the project-relative style 2, otherwise the
      // short name.
      if (kdbKindIsFile(kind))
        name = options_.fullFilenames ? fileName(entity, 2) : fileName(entity, 0);
      else
        name = longName(entity);
      take((*tables)[0], entity, std::move(name));
      if (Report(nullptr)) break;
    }
  } else {
    tables->assign(std::size(kCTables), {});
    for (size_t t = 0; t < std::size(kCTables) && !stopped_; ++t) {
      const TableDef& def = kCTables[t];
      // Each table scans every entity again; an entity whose kind matches several tables appears
      // in each.
      for (int i = 0; i < count && all && !stopped_; ++i) {
        KdbEntity* entity = all[i];
        if (!kdbIsKind(kdbEntityKind(entity), def.kinds)) continue;
        take((*tables)[t], entity, def.file ? fileName(entity, options_.fullFilenames) : longName(entity));
        // Report checks for a stop; the break leaves the inner loop and !stopped_ ends the outer
        // one.
        if (Report(nullptr)) break;
      }
    }
  }
  // Case-insensitive order; the stable sort keeps database order among equal names.
  for (std::vector<Row>& table : *tables)
    std::stable_sort(table.begin(), table.end(),
                     [](const Row& a, const Row& b) { return NoCaseLess()(a.name, b.name); });
}

void Metrics::CodesetMetrics(const char* codeset) {
  if (stopped_) return;
  // Counted before anything is opened, so Report's share stays right even when this set's files
  // cannot be opened.
  ++setsBegun_;
  setPercent_ = 0;
  codeset_ = codeset;
  codesetFiles_.clear();
  if (codeset) {
    const char* const* files = nullptr;
    // The project's own absolute names: a name the project keeps relative
    // to its database would point elsewhere made absolute here.
    const int count = Collection::ListFiles(codeset, &files, 1);
    // Null entries are skipped; the set of absolute names drives InCodeset.
    for (int i = 0; files && i < count; ++i)
      if (files[i]) codesetFiles_.insert(absolutePath(files[i]));
  }

  const std::string name = codeset ? codeset : project_;
  const std::string safe = metricsSetName(name.c_str());
  // Every page of the set lies in this directory; the CSV lies beside it in dir_.
  setDir_ = dir_ + "/" + safe;
  auto csv = std::make_unique<Html>(dir_ + "/" + safe + ".csv");
  // Any file that cannot be opened abandons the set before anything is written to it.
  if (csv->failed()) return;
  Html index(setDir_ + "/index.html");
  if (index.failed()) return;
  Html header(setDir_ + "/header.html");
  if (header.failed()) return;
  Html body(setDir_ + "/body.html");
  if (body.failed()) return;
  Html filter(setDir_ + "/entfilter.html");
  if (filter.failed()) return;

  // The previous set's list pages are closed before this set's are opened under setDir_.
  FinishFilterPages();
  OpenFilterPages(setDir_);

  const char* what = codeset ? "Codeset" : "Project";
  const std::string title = std::string(what) + " \"" + name + "\" metrics";
  index.html(1);
  index.head(1);
  index.title(title.c_str());
  index.meta();
  index.head(0);
  // %% in later formats yields a literal '%'; these lines have no other conversions.
  index.printf("<frameset rows=\"70,*\" cols=\"*\" frameborder=\"yes\" \n");
  index.printf("          border=\"0\" framespacing=\"0\", onLoad=\"entfilter.showList()\">\n");
  index.printf(" <frame name=\"header\" scrolling=\"no\" resize src=\"header.html\">\n");
  index.printf(" <frameset rows=\"*\" cols=\"40%%,*\" frameborder=\"yes\" border=\"1\" framespacing=\"0\">\n");
  index.printf("   <frameset rows=\"60,*\" cols=\"*\" frameborder=\"yes\" framespacing=\"0\">\n");
  index.printf("      <frame name=\"entfilter\" scrolling=\"auto\" resize src=\"entfilter.html\">\n");
  index.printf("      <frame name=\"entlist\" scrolling=\"auto\" resize src=\"\">\n");
  index.printf("   </frameset>\n");
  index.printf("   <frame name=\"entmetrics\" scrolling=\"auto\" resize src=\"body.html\">\n");
  index.printf(" </frameset>\n");
  index.printf("</frameset>\n");
  index.html(0);

  header.html(1);
  bodyTag(header);
  header.center(1);
  header.write("<b><strong><font size=\"+3\">");
  header.text(title.c_str());
  header.write("</font></strong></b>\n");
  header.center(0);
  header.body(0);
  header.html(0);

  body.html(1);
  bodyTag(body);
  body.center(1);
  body.write("<p><b><strong><font size=\"+2\">Metrics</font></strong></b></p>\n");
  body.br();
  body.write("Select an entity from the table at the left.");
  body.br();
  body.center(0);
  body.body(0);
  body.html(0);

  filter.html(1);
  filter.head(1);
  filter.title("Entity Filter");
  filter.meta();
  filter.script(1);
  filter.line("function showList() {");
  filter.line("  var entfilter = this.document.entfilter;");
  filter.line("  var choice = entfilter.selector;");
  filter.line("  var selection = choice.options[choice.selectedIndex].value;");
  filter.line("  parent.entlist.document.location = \"ent\" + selection + \".html\"");
  filter.line("}");
  filter.script(0);
  filter.head(0);
  bodyTag(filter);
  filter.newline();
  filter.line("<FORM NAME=\"entfilter\" onSubmit=\"return false;\">");
  filter.line("Entity kind: ");
  filter.line("<SELECT NAME=\"selector\" onChange=\"showList()\">");
  // The "all" option is the preselected one, matching the onLoad call that shows its list first.
  for (const FilterRow& row : filters_) filter.option(row.key, row.label, std::strcmp(row.key, "all") == 0);
  filter.line("</SELECT>");
  filter.line("</FORM>");
  filter.body(0);
  filter.html(0);

  // Kept in the member so WriteRow can append to it; reset at the end of the set closes the file.
  csv_ = std::move(csv);
  const std::string creating =
      std::string("Creating metrics for ") + (codeset ? "codeset" : "project") + ": " + name;
  Report(creating.c_str());

  ReadOptions();
  std::vector<std::vector<Row>> tables;
  Collect(&tables);
  // Read for each set; the Ada path depends on the database's language.
  metrics_ = selectedMetrics(language_);

  const bool cLike = language_ == KDB_LANG_C || language_ == KDB_LANG_JAVA;
  // The titles line counts as one step, so progress reaches 100 only after the last row.
  long total = options_.titles ? 1 : 0;
  for (const std::vector<Row>& table : tables) total += static_cast<long>(table.size());
  long handled = 0;
  if (options_.titles && !stopped_) {
    std::string line = "Kind,Name";
    // The optional columns appear only for C and Java, the same test WriteRow uses to add them.
    if (cLike && options_.funcParameters) line += ",Parameters";
    if (cLike && options_.funcFilenames) line += ",File";
    for (KdbMetric* metric : metrics_) addField(line, csvField(kdbMetricName(metric)));
    line += "\n";
    csv_->write(line.c_str());
    Tick(++handled, total);
  }
  for (size_t t = 0; t < tables.size() && !stopped_; ++t) {
    // For Ada the single table is kTableAda; otherwise the index follows kCTables.
    const int table = language_ == KDB_LANG_ADA ? kTableAda : kCTables[t].table;
    for (const Row& row : tables[t]) {
      WriteRow(row.entity, row.name, table);
      // A stop ends this table; the outer condition ends the rest.
      if (Tick(++handled, total)) break;
    }
  }
  // Sends the final progress of the set with no text.
  Report(nullptr);
  csv_.reset();
}

void Metrics::WriteRow(KdbEntity* entity, const std::string& name, int table) {
  std::vector<unsigned long> values;
  bool any = false;
  for (KdbMetric* metric : metrics_) {
    values.push_back(wholeValue(kdb_mEntityValue(entity, metric, codeset_)));
    // An entity with every value zero, or with no metrics selected, gets no page, no list link and
    // no CSV line.
    any = any || values.back() != 0;
  }
  if (!any) return;

  const int id = kdbEntityId(entity);
  // The page is named by the entity's id, so links from list pages stay unique.
  const std::string address = std::to_string(id) + ".html";
  Html page(setDir_ + "/" + address);
  if (page.failed()) return;

  const std::string category = categoryText(entity, language_);
  for (FilterRow& row : filters_) {
    if (!row.html) continue;
    // Linked on "all" and on the page whose key equals the category ignoring case; at most one
    // other page matches.
    if (std::strcmp(row.key, "all") != 0 && strICmp(row.key, category.c_str()) != 0) continue;
    row.html->link(address.c_str(), name.c_str(), "entmetrics");
    row.html->br();
    row.linked = true;
  }

  page.html(1);
  page.head(1);
  page.title(("Metrics for entity: " + name).c_str());
  page.meta();
  page.head(0);
  bodyTag(page);
  page.center(1);
  page.write("<p><b><strong><font size=\"+2\">");
  page.text(name.c_str());
  page.write("</font></strong></b></p>\n");
  page.br();
  metricsTableBegin(page);

  const std::string kind = kindText(entity, table);
  metricsTableRow(page, "Kind", kind);
  std::string line = csvField(kind.c_str());
  addField(line, csvField(name.c_str()));
  // Each optional column is written on every row, empty when it has no value, so fields line up
  // with the titles line.
  if (language_ == KDB_LANG_C || language_ == KDB_LANG_JAVA) {
    if (options_.funcParameters) {
      const char* parameters = nullptr;
      // Only function rows carry parameters; other tables get a bare comma to hold the column.
      if (table == kTableFunctions && kdbEntityParameters(entity, &parameters, 1) && parameters)
        addField(line, csvQuoted(parameters));
      else if (table == kTableFunctions)
        addField(line, csvQuoted(""));
      else
        line += ",";
    }
    if (options_.funcFilenames) {
      KdbEntity* file = nullptr;
      int fileLine = 0, column = 0;
      // The file where the entity is defined, named in the Zp_MetricFuncFullFilenames style; shown
      // on the page only when found.
      if (entityDefinein(entity, &file, &fileLine, &column) == 0 && file) {
        const std::string defined = fileName(file, options_.funcFullFilenames);
        addField(line, csvField(defined.c_str()));
        metricsTableRow(page, "FuncFilename", defined);
      } else {
        line += ",";
      }
    }
  }
  // The CSV gets every value including zeros; the page lists only the nonzero ones.
  for (size_t i = 0; i < metrics_.size(); ++i) {
    addField(line, std::to_string(values[i]));
    if (values[i] != 0) metricsTableRow(page, kdbMetricName(metrics_[i]), std::to_string(values[i]));
  }
  line += "\n";
  csv_->write(line.c_str());

  metricsTableEnd(page);
  page.body(0);
  page.html(0);
}
