// The Ada metrics reports: the complexity of each program unit, the project
// totals, the line and statement counts of each program unit and of each
// source file. In HTML they are tables whose column heads link to the
// metrics glossary; in text, blocks of labelled values.
#include <cstdarg>
#include <cstdio>
#include <string>

#include "kdb/model/kdb_metric.h"
#include "kdb/model/kdb_ref.h"
#include "publish/adareport/ada_report_shared.h"
#include "publish/adareport/ada_reporthtml.h"
#include "publish/adareport/ada_reporttext.h"
#include "util/text/str.h"

namespace adarep {
namespace {

// Closes the pre block before the table; its six value columns follow the order of
// kComplexityMetrics.
const char* const kComplexityHeader =
    "</pre><p><table BORDER CELLPADDING=4><tr><td></td><td><a href=\"glossary.html#Cyclomatic\">Cyclomatic</a></td>"
    "<td><a href=\"glossary.html#Modified\">Modified</a></td><td><a href=\"glossary.html#Strict\">Strict</a></td>"
    "<td><a href=\"glossary.html#Essential\">Essential</a></td><td>Max Nesting Level</td><td>Paths</td></tr>";
// Nine value columns: the eight counts in kCountMetrics order, then the ratio, matching
// Counts::cells.
const char* const kCountsHeader =
    "</pre><p><table BORDER CELLPADDING=4><tr><td></td>"
    "<td><a href=\"glossary.html#Lines\">Lines</a></td>"
    "<td><a href=\"glossary.html#Comment\">Comments</a></td>"
    "<td><a href=\"glossary.html#Blank\">Blanks</a></td>"
    "<td><a href=\"glossary.html#Code\">Code</a></td>"
    "<td><a href=\"glossary.html#Lines-exe\">Lines-exe</a></td>"
    "<td><a href=\"glossary.html#Lines-dec\">Lines-dec</a></td>"
    "<td><a href=\"glossary.html#Stmt-exe\">Stmt-exe</a></td>"
    "<td><a href=\"glossary.html#Stmt-dec\">Stmt-dec</a></td>"
    "<td><a href=\"glossary.html#PComment\">Ratio Comment/Code</a></td></tr>";

// The six complexity values, in the order of the column heads in both outputs.
const char* const kComplexityMetrics[6] = {"Cyclomatic", "CyclomaticModified", "CyclomaticStrict",
                                           "Essential",  "MaxNesting",         "CountPath"};
// The eight counts of the unit and file metrics, in their column order.
const char* const kCountMetrics[8] = {"CountLine",        "CountLineComment", "CountLineBlank",
                                      "CountLineCode",    "CountLineCodeExe", "CountLineCodeDecl",
                                      "CountStmtExe",     "CountStmtDecl"};

double metricValue(KdbEntity* entity, const char* name) {
  // An unknown metric name gives 0. A null entity asks for the database's value, which the project
  // report relies on.
  KdbMetric* metric = kdbMetricLookupName(name);
  if (!metric) return 0;
  return entity ? kdbEntityMetricValue(entity, metric) : kdbDbMetricValue(metric);
}

std::string format(const char* pattern, ...) __attribute__((format(printf, 1, 2)));
// Formats into a 512-byte buffer; vsnprintf cuts a longer result to 511 characters and always
// terminates it.
std::string format(const char* pattern, ...) {
  char text[512];
  va_list args;
  va_start(args, pattern);
  std::vsnprintf(text, sizeof text, pattern, args);
  va_end(args);
  return text;
}

// The values of a unit or file (the project's for none).
struct Counts {
  unsigned long counts[8] = {};
  double ratio = 0;
  explicit Counts(KdbEntity* entity) {
    // Each count goes through reportCount, so a missing or negative value becomes 0.
    for (int i = 0; i < 8; ++i) counts[i] = reportCount(metricValue(entity, kCountMetrics[i]));
    ratio = metricValue(entity, "RatioCommentToCode");
  }
  // Nine cells: each count as an unsigned integer, then the ratio with two decimals, so for
  // example 0.456 is written as 0.46.
  std::string cells() const {
    std::string row;
    for (unsigned long value : counts) row += format("<td>%lu</td>", value);
    return row + format("<td>%.2f</td>", ratio);
  }
};

// A report page of a metrics table: the head and the column heads on an
// unsplit page, the column heads on each split page.
struct Table {
  const char* header;
  bool open = false;

  void begin(int row, const char* base, const char* entry) {
    // open is false when HTML is off or the page did not open; page and end then do nothing.
    open = htmlOn() && reporthtml_ReportOpen(row, base);
    if (!open) return;
    reporthtml_TOC_WriteEntry(reporthtml_TOC_PageName(base).c_str(), entry);
    // Table mode stays on from here until end, which turns it off after closing the page.
    reporthtml_SetTableMode(true);
    // Only an unsplit page gets the generic head and the column heads here; on split pages the
    // column heads come from page.
    if (!reporthtml_SplitActive()) reporthtml_Put(reporthtml_GenericHead(entry) + header);
  }
  // Before a row paged under the name: false when its page did not open.
  bool page(const std::string& name) {
    if (!open) return false;
    // A negative result means the row's page could not open, so the row is skipped. A positive
    // result means a new page has started, and that page needs its own column heads.
    const int switched = reporthtml_PageSwitch(name.c_str());
    if (switched < 0) return false;
    if (switched > 0) reporthtml_Put(header);
    return true;
  }
  void end() {
    if (!open) return;
    reporthtml_ReportClose();
    reporthtml_SetTableMode(false);
  }
};

// The row aligns right except for its first cell, which holds the link.
std::string rowStart(const std::string& link) { return "<tr ALIGN=right><td ALIGN=left>" + link + "</td>"; }

// ---- Program Unit Complexity ----

EntityList collectComplexity() {
  EntityList list;
  for (KdbEntity* e : entitiesOutsideStandard(
           "ada function,ada package,ada procedure,ada protected,ada entry body,ada task"))
    if (!hasReference(e, "instanceof copy,instanceof,rename") && metricValue(e, "Cyclomatic") != 0) list.push_back(e);
  return ada_reportSortedList(list);
}

int writeComplexity(const EntityList& items) {
  // Row 13 of the report table. The columns of the text heading match the field widths of the
  // value line below.
  const int row = 13;
  if (textOn())
    addLines(reporttext_ReportBegin("cmx", "Program Unit Complexity Report",
                                    "                       Cyclomatic  Modified  Strict  Essential  Nesting Paths"));
  Table table{kComplexityHeader};
  table.begin(row, "progunitcomp_metrics", "Program Unit Complexity");
  for (KdbEntity* e : items) {
    if (stopRequested()) break;
    const std::string name = ada_reportDisplayName(e);
    unsigned long values[6];
    for (int i = 0; i < 6; ++i) values[i] = reportCount(metricValue(e, kComplexityMetrics[i]));
    if (textOn()) {
      // The text form has two lines: the name with its profile, plus the kind when xrefDetailed is
      // set, then the six values.
      std::string text = name + ada_reportProfileText(e);
      if (options().xrefDetailed) text.append(1, ' ').append(ada_reportKindText(e));
      reporttext_Need(2);
      reporttext_Put(text + "\n" +
                     format("%-24s%5lu %10lu %8lu %9lu %9lu %7lu\n", " ", values[0], values[1], values[2], values[3],
                            values[4], values[5]));
      addLines(reporttext_Count(2));
    }
    // The HTML row links the name to its dictionary entry and is written only when its page
    // opened.
    if (table.page(name)) {
      std::string html = rowStart(reporthtml_DictionaryLink(name.c_str(), e));
      for (unsigned long value : values) html += format("<td>%lu</td>", value);
      reporthtml_Put(html + "</tr>\n");
      addLines(1);
    }
    ada_reportProgress(0);
  }
  if (textOn()) reporttext_ReportEnd();
  table.end();
  return 0;
}

// ---- Project Metrics ----

int writeProjectMetrics(const EntityList&) {
  // The project's values are the database-level counts, read through Counts with a null entity.
  const Counts project(nullptr);
  const unsigned long files = reportCount(metricValue(nullptr, "CountDeclFile"));
  const unsigned long units = reportCount(metricValue(nullptr, "CountDeclLibunit"));
  // Line counts in the order of the labels: lines, blank, code, comment,
  // declarative and executable statements.
  const unsigned long lines[6] = {project.counts[0], project.counts[2], project.counts[3],
                                  project.counts[1], project.counts[7], project.counts[6]};
  if (textOn()) {
    addLines(reporttext_ReportBegin("jme", "Project Metrics Summary Report", ""));
    reporttext_Need(8);
    static const char* const kLabels[6] = {"Lines:", "Lines Blank:", "Lines Code:", "Lines Comment:",
                                           "Declarative Statements:", "Executable Statements:"};
    // Files and library units come first, then the six line counts, then the ratio; each label is
    // padded to 30 columns.
    std::string text = format("%-30s%lu\n%-30s%lu\n", "Files:", files, "Library Units:", units);
    for (int i = 0; i < 6; ++i) text += format("%-30s%lu\n", kLabels[i], lines[i]);
    reporttext_Put(text + format("%-30s%.2f\n", "Ratio Comment/Code:", project.ratio));
    addLines(reporttext_Count(8));
    reporttext_ReportEnd();
  }
  // The HTML page is a plain two-column table with its own head. It does not use table mode or
  // split paging.
  if (htmlOn() && reporthtml_ReportOpen(kRowProjectMetrics, "projmetrics")) {
    reporthtml_TOC_WriteEntry(reporthtml_TOC_PageName("projmetrics").c_str(), "Project Metrics Report");
    static const char* const kLabels[6] = {"Lines", "Blank Lines", "Code Lines", "Comment Lines",
                                           "Declarative Statements", "Executable Statements"};
    std::string html =
        "<html><head><title>Project Metrics Report</title></head>"
        "<body bgcolor=\"#ffffff\" TEXT=\"#000000\"><h2>Project Metrics Report</h2><hr><pre>\n<table>";
    const auto cell = [](const char* label, const std::string& value) {
      return std::string("<tr><td><b>") + label + "</b>:</td><td align=right>" + value + "</td></tr>";
    };
    html += cell("Files", std::to_string(files)) + cell("Library Units", std::to_string(units));
    for (int i = 0; i < 6; ++i) html += cell(kLabels[i], std::to_string(lines[i]));
    html += cell("Ratio Comment/Code", format("%.2f", project.ratio)) + "</table><p>";
    reporthtml_Put(html);
    reporthtml_ReportClose();
  }
  // One progress step covers the whole report. The entity list goes unused, since this row has no
  // collector.
  ada_reportProgress(0);
  return 0;
}

// ---- Program Unit Metrics ----

EntityList collectUnitMetrics() {
  EntityList list;
  for (KdbEntity* e : entitiesOutsideStandard(
           "ada function,ada package,ada procedure,ada protected ~object ~type,ada entry body,ada task")) {
    if (hasReference(e, "instanceof copy,instanceof,rename")) continue;
    // Subprograms and entry bodies count only when they have a "declarein body" reference; other
    // program unit kinds need none.
    if (kdbEntityIsKind(e, "ada function,ada procedure,ada entry body") && !hasReference(e, "declarein body"))
      continue;
    list.push_back(e);
  }
  return ada_reportSortedList(list);
}

std::string unitKindText(KdbEntity* entity) {
  const std::string kind = ada_reportKindText(entity);
  // A case-insensitive match with a known kind returns that kind in its listed capitalization, so
  // for example "PACKAGE" becomes "Package". Any other kind text is returned unchanged.
  for (const char* known : {"Package", "Task", "Protected", "Generic Package"})
    if (strICmp(kind.c_str(), known) == 0) return known;
  return kind;
}

// The eight counts and the ratio as labelled text lines.
std::string countLines(const Counts& c, const char* countFormat, const char* ratioFormat) {
  static const char* const kLabels[8] = {"Lines:",
                                         "Comment Lines:",
                                         "Blank Lines:",
                                         "Code Lines:",
                                         "Execution Code Lines:",
                                         "Declaration Code Lines:",
                                         "Execution Statements:",
                                         "Declaration Statements:"};
  std::string text;
  for (int i = 0; i < 8; ++i) {
    // Each label is indented three blanks and padded to 25 columns. The caller's formats carry the
    // line ends, so the unit report right-aligns values in six columns and the file report does
    // not.
    text += format("   %-25s", kLabels[i]);
    text += format(countFormat, c.counts[i]);
  }
  return text + format("   %-25s", "Ratio Comment/Code:") + format(ratioFormat, c.ratio);
}

int writeUnitMetrics(const EntityList& items) {
  if (textOn()) addLines(reporttext_ReportBegin("pmx", "Program Unit Metrics", ""));
  Table table{kCountsHeader};
  table.begin(15, "progunit_metrics", "Program Unit Metrics");
  for (KdbEntity* e : items) {
    if (stopRequested()) break;
    const std::string name = ada_reportDisplayName(e);
    // The counts are read once and serve both outputs.
    const Counts counts(e);
    if (textOn()) {
      reporttext_Need(10);
      reporttext_Put("\n" + name + ada_reportProfileText(e) + " (" + unitKindText(e) + ")\n" +
                     countLines(counts, "%6lu\n", "%6.2f\n"));
      addLines(reporttext_Count(10));
    }
    if (table.page(name)) {
      reporthtml_Put(rowStart(reporthtml_DictionaryLink(name.c_str(), e)) + counts.cells() + "</tr>\n");
      addLines(1);
    }
    ada_reportProgress(0);
  }
  if (textOn()) reporttext_ReportEnd();
  table.end();
  return 0;
}

// ---- File Metrics ----

EntityList collectFileMetrics() { return fileList(); }

int writeFileMetrics(const EntityList& files) {
  // Unlike the unit report, the file report writes its text form and its HTML form in two separate
  // passes over the files. Each pass has its own stop check and progress steps and reads the
  // counts again.
  if (textOn()) {
    addLines(reporttext_ReportBegin("fmx", "File Metrics", ""));
    for (KdbEntity* file : files) {
      if (stopRequested()) break;
      reporttext_Need(11);
      std::string block(1, '\n');
      block += ada_reportDisplayName(file);
      block += '\n';
      reporttext_Put(block + countLines(Counts(file), "%lu\n", "%.2f\n"));
      addLines(reporttext_Count(11));
      ada_reportProgress(0);
    }
    reporttext_ReportEnd();
  }
  if (htmlOn()) {
    Table table{kCountsHeader};
    table.begin(16, "file_metrics", "File Metrics");
    for (KdbEntity* file : files) {
      if (stopRequested()) break;
      const std::string name = ada_reportDisplayName(file);
      if (table.page(name)) {
        // Each file name links to its source page through reporthtml_Print_FileLinkFromEntity.
        reporthtml_Put(rowStart(reporthtml_Print_FileLinkFromEntity(name.c_str(), "0", file)) + Counts(file).cells() +
                       "</tr>\n");
        addLines(1);
      }
      ada_reportProgress(0);
    }
    table.end();
  }
  return 0;
}

}  // namespace

unsigned long reportCount(double value) {
  // Zero, negative values and NaN all fail value > 0 and give 0.
  if (!(value > 0)) return 0;
  // Values at or above 1.8e19 give the largest unsigned long; other values are truncated, so for
  // example 3.9 gives 3.
  if (value >= 1.8e19) return ~0UL;
  return static_cast<unsigned long>(value);
}

void installMetricsReports() {
  setReportOps(13, collectComplexity, writeComplexity);
  // The project metrics row has no collector; its writer reads database-level values.
  setReportOps(kRowProjectMetrics, nullptr, writeProjectMetrics);
  setReportOps(15, collectUnitMetrics, writeUnitMetrics);
  setReportOps(16, collectFileMetrics, writeFileMetrics);
}

}  // namespace adarep
