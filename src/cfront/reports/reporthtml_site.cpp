// The frame of the HTML report site: starting and ending the set, the fixed
// pages (frameset, title, glossary, table of contents, entity index) and
// opening and closing the report pages.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <functional>

#include "cfront/kenc_host.h"
#include "cfront/reports/report.h"
#include "cfront/reports/reporthtml.h"
#include "cfront/reports/reporthtml_state.h"
#include "kdb/model/kdb_metric.h"
#include "kdb/objects/kdb_project.h"
#include "kdb/model/kdb_ref.h"
#include "lang/proj/lang_c_proj.h"
#include "util/system/fil.h"
#include "util/containers/ls.h"
#include "util/memory/mem.h"
#include "util/text/str.h"
#include "util/system/sysfile.h"
#include "util/system/time.h"

namespace reporthtml {

namespace {

// The product name used in the titles of the frameset, the title page and the table of contents.
const char* const kProduct = "Kenwise for C++";

// Indexed by report number. The fields are: base file name, table-of-contents title, page title,
// and whether the report is a metrics table. Entry 0 is annotated source with an empty base, and
// it is also what reportInfo returns for a number out of range.
const ReportInfo kReports[19] = {
    {"", "Annotated Source", "Annotated Source", false},
    {"dictionary", "Data Dictionary Summary Report", "Data Dictionary Summary Report", false},
    {"contents_file", "File Contents Report", "File Contents Report", false},
    {"object_xref", "Object Cross Reference Report", "Object Cross Reference Report", false},
    {"type_xref", "Class/Type Cross Reference Report", "Class/Type Cross Reference Report", false},
    {"function_xref", "Function Cross Reference Report", "Function Cross Reference Report", false},
    {"macro_xref", "Macro Cross Reference Report", "Macro Cross Reference Report", false},
    {"inc_xref", "Include File Cross Reference Report", "Include File Cross Reference Report", false},
    {"invocation", "Invocation Tree Report", "Invocation Tree Report", false},
    {"funccpx", "Function Complexity", "Function Complexity", true},
    {"funcm", "Function Metrics", "Function Metrics", true},
    {"filem", "File Metrics", "File Metrics", true},
    {"fileam", "File Average Metrics", "File Average Metrics", true},
    {"classm", "Class Metrics ", "Class Metrics", true},
    {"classoom", "Class OO Metrics ", "Class OO Metrics", true},
    {"projmr", "Project Metrics ", "Project Metrics ", false},
    {"function_unused", "Unused Function Report", "Unused Function Report", false},
    {"object_unused", "Unused Objects Report", "Unused Objects Report", false},
    {"type_unused", "Unused Types Report", "Unused Types Report", false},
};

// A report's flag in the project settings (absent: enabled).
int projectReportEnabled(const char* title) {
  int flag = 1;
  cProjGetReportEnabled(title, &flag);
  return flag;
}

bool hasImageExtension(const std::string& path) {
  // Extensions are compared without regard to case, and a path with no extension is not an image.
  const char* ext = filNameExt(path.c_str());
  if (!ext) return false;
  for (const char* image : {"png", "gif", "jpg", "jpeg", "bmp", "svg"})
    if (strICmp(ext, image) == 0) return true;
  return false;
}

bool isReadableRegularFile(const std::string& path) {
  // The path must be a regular file and readable under access(). For example, a directory named
  // x.png fails.
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), R_OK) == 0;
}

// The right frame's source from the logo setting: "title.html" without a
// logo; a copy of a readable image in the output directory; else the
// setting's text itself (a web address, for example).
std::string titleSource(const char* logo) {
  if (!logo || !*logo) return "title.html";
  const std::string path = logo;
  if (hasImageExtension(path) && isReadableRegularFile(path)) {
    char* base = nullptr;
    filNameSplit(logo, nullptr, &base);
    // The copy's name is "TITLEPAGE" followed by the base name that filNameSplit gives for the
    // logo path, placed in the output directory.
    std::string copy = std::string("TITLEPAGE") + (base ? base : "");
    memFree(base, "reporthtml titleSource");
    if (sysfileCopy(logo, (state().dir + "/" + copy).c_str()) == 0) return copy;
    // A failed copy is reported to the host without cancelling the run, and the original path
    // becomes the frame source.
    kencMsgReportFileError((state().dir + "/" + copy).c_str());
  }
  return path;
}

void writeIndex(const std::string& source) {
  State& s = state();
  Page page;
  if (!page.open(s.dir + "/index.html")) return;
  page.printf("<html><head><title>%s Results</title>", kProduct);
  // The split-index script is written only in mode 2 and only when the project settings allow
  // scripts.
  if (s.allowScripts && s.mode == 2) {
    page.put(kSplitIndexScript);
  }
  page.put("</head>");
  page.put("<FRAMESET COLS=\"30%,*\"><NOFRAME>You don't seem to have frames capability, go to");
  page.printf("<a href= \"table_of_contents.html\">%s Table of Contents</a>", kProduct);
  page.put("<FRAME SRC=\"table_of_contents.html\" SCROLLING=\"auto\" NAME=\"contents\" >");
  page.put("<FRAME SRC=\"");
  // The frame source is escaped because it may be the raw logo setting text.
  page.putEscaped(source.c_str());
  page.put("\" SCROLLLING=\"auto\" NAME=\"vlt\" ></FRAMESET></html>");
  page.close();
}

long projectMetric(const char* name) {
  return static_cast<long>(kdbDbMetricValue(kdbMetricLookupName(name)));
}

// Written only when there is no logo. It shows project metrics read directly from the database,
// each count cast to unsigned long for %lu.
void writeTitle() {
  State& s = state();
  Page page;
  if (!page.open(s.dir + "/title.html")) return;
  page.printf("<html><head><title>%s Html output</title></head><body bgcolor=\"#ffffff\" TEXT=\"#000000\">",
              kProduct);
  page.put("<center>\n");
  page.put("<table BGCOLOR=\"#ffffff\" HEIGHT=\"10%\" WIDTH=\"100%\"><tr><td></td></tr></table>\n");
  page.put("<table BORDER=2 HEIGHT=\"20%\" WIDTH=\"37%\"><tr><td BGCOLOR=\"#0000aa\"><center>"
           "<font color=\"#ffffff\" size=7><b><i>VLT</i></b></font><br>"
           "<font color=\"#ffffff\" size=5><i>Kenwise your software...</i></font>"
           "</center></td></tr></table>\n");
  page.put("<table BGCOLOR=\"#ffffff\" HEIGHT=\"5%\" WIDTH=\"100%\"><tr><td></td></tr></table>\n");
  page.put("<table BORDER CELLPADDING=4>\n<tr><td COLSPAN=2><center><b>Project Metrics</b></center></td></tr>\n");
  const struct {
    const char* label;
    const char* metric;
  } rows[] = {{"Classes:", "CountDeclClass"},
              {"Files:", "CountDeclFile"},
              {"Functions:", "CountDeclFunction"},
              {"Lines:", "CountLine"},
              {"Lines Blank:", "CountLineBlank"},
              {"Lines Code:", "CountLineCode"},
              {"Lines Comment:", "CountLineComment"},
              {"Declarative Statements:", "CountStmtDecl"},
              {"Executable Statements:", "CountStmtExe"}};
  for (const auto& row : rows)
    page.printf("<tr><td>%s</td><td ALIGN=right>%lu</td></tr>\n", row.label,
                static_cast<unsigned long>(projectMetric(row.metric)));
  // The ratio is read as a floating-point value and printed with two decimals.
  page.printf("<tr><td>Ratio Comment/Code:</td><td ALIGN=right>%.2f</td></tr>\n",
              kdbDbMetricValue(kdbMetricLookupName("RatioCommentToCode")));
  page.put("</table>\n");
  page.put("<p>Veltrane, Inc.<br>Kenwise source analysis and documentation tools\n");
  page.put("</center></body></html>");
  page.close();
}

// Each anchor used by the metrics column tables has an entry here: Cyclomatic in the first
// paragraph and the rest in the table below.
void writeGlossary() {
  Page page;
  if (!page.open(state().dir + "/glossary.html")) return;
  page.put("<html><head><title>Metrics Glossary</title></head>\n"
           "<body bgcolor=\"#ffffff\" TEXT=\"#000000\"><h2>Metrics Glossary</h2><hr>\n");
  page.put("<p><a name=\"Cyclomatic\"><b>Cyclomatic</b></a>: The measure of the complexity of a "
           "function's decision structure. The cyclomatic complexity is also the number of basis, "
           "or independent, paths through a module. Also sometimes called the <i>McCabe "
           "Complexity</i> after its originator.\n"
           "<pre><i><u>For a precise definition see:</u></i>\n"
           "    <a href=\"https://doi.org/10.6028/NIST.SP.500-235\">NIST Special Publication 500-235 "
           "Structured Testing:\n    A Testing Methodology Using the Cyclomatic Complexity "
           "Metric</a></pre>\n");
  const struct {
    const char* anchor;
    const char* title;
    const char* text;
  } entries[] = {
      {"Lines", "Lines", "total lines (in a function or file or project)"},
      {"Code", "Lines Code", "total lines that have any code on them"},
      {"Lines-decl", "Lines Declarative", "total lines of code that have declaration on them"},
      {"Lines-exe", "Lines Executable", "total lines of code that have no declaration on them"},
      {"Stmt-decl", "Statements Declarative", "number of declarative statements"},
      {"Stmt-exe", "Statements Executable", "number of executable statements"},
      {"Comment", "Lines Comment", "total lines that have comments on them"},
      {"Blank", "Lines Blank", "total lines without any code/comment"},
      {"Inactive", "Lines Inactive", "total inactive lines, due to #if clauses"},
      {"Preprocessor", "Preprocessor Lines", "total lines that have preprocessor statements on them"},
      {"PComment", "Ratio Comment/Code", "comment lines / code lines"},
      {"Modified", "Modified",
       "cyclomatic except each case statement is not counted;the entire switch counts as 1 "},
      {"Strict", "Strict", "cyclomatic except &amp;&amp; and || also count as 1"},
      {"Essential", "Essential", "Measure of the amount of unstructured code in a function"},
      {"Nesting", "Nesting", "maximum nesting level of control constructs"},
      {"Paths", "Paths", " Number of possible paths, not counting abnormal exits or gotos"},
  };
  // Entry texts are printed unescaped; the Strict text already carries its own HTML entities.
  for (const auto& e : entries)
    page.printf("<p><a name=\"%s\"><b>%s</b></a>: %s\n", e.anchor, e.title, e.text);
  page.put("<p>Note, code+comment+blank != lines, as some lines might have both code and comment\n");
  page.put("</body></html>\n");
  page.close();
}

void writeEntityIndex() {
  State& s = state();
  // This makes the data dictionary the current report, so makeCurrent loads its selection. It
  // overwrites the current report settings, which is fine because it runs from
  // reporthtml_TOC_Close after every report is done.
  reporthtml_SetReport(REPORT_DATA_DICTIONARY, s.split[REPORT_DATA_DICTIONARY], 0);
  makeCurrent();
  Page page;
  if (!page.open(s.dir + "/entity_index.html")) return;
  page.put("<html><head><title>Entity Index</title></head><body>");
  page.put("<h3>List of all Report Entities</h3><hr>");
  std::string last;
  bool first = true;
  const int n = lsSize(s.entities);
  // Entity lists are indexed from 1 to lsSize.
  for (int i = 1; i <= n; ++i) {
    auto* entity = static_cast<KdbEntity*>(lsGet(s.entities, i));
    const char* name = reportEntityName(entity);
    // Names are compared without case, and only against the previous name, so just adjacent
    // duplicates collapse. Example: "Foo", "foo", "Bar" lists Foo and Bar.
    if (!first && strICmp(name, last.c_str()) == 0) continue;
    first = false;
    last = name ? name : "";
    if (reporthtml_Linkable(entity))
      page.put(reporthtml_DictionaryLink(name, entity));
    else
      page.putEscaped(name);
    page.put("<br>\n");
  }
  page.put("</body></html>");
  page.close();
}

}  // namespace

// Numbers outside 0 to 18 fall back to entry 0 instead of reading past the table.
const ReportInfo& reportInfo(int report) { return kReports[report >= 0 && report < 19 ? report : 0]; }

}  // namespace reporthtml

using namespace reporthtml;

// Must come before reporthtml_Open, whose makeCurrent reads s.report to pick the selection. It
// also marks that no table is open yet.
void reporthtml_SetReport(int index, int split, int metricsTable) {
  State& s = state();
  s.report = index;
  s.currentSplit = split;
  s.metricsTable = metricsTable != 0;
  s.tableOpen = false;
}

// Recomputes the selection and its emptiness, closes any previous page and resets the per-report
// state. It returns 0 only when the single page of a non-empty, unsplit report fails to open;
// split reports open their pages on each page switch.
int reporthtml_Open(const char* base) {
  State& s = state();
  makeCurrent();
  s.base = base ? base : "";
  s.currentPage = -1;
  s.unusedFile = nullptr;
  s.page.close();
  if (s.currentSplit) return 1;
  // An empty report gets a table-of-contents line without link and no page.
  if (s.empty) return 1;
  return s.page.open(s.dir + "/" + s.base + ".html") ? 1 : 0;
}

namespace reporthtml {

void makeCurrent() {
  State& s = state();
  s.entities = reportEntities(s.report);
  s.empty = lsSize(s.entities) == 0;
  // In mode 1, letterPresent marks each letter page that at least one entity of the selection
  // falls on; HtmlPages::begin uses it to pick the first page.
  if (s.mode == 1) {
    for (bool& present : s.letterPresent) present = false;
    const int n = lsSize(s.entities);
    for (int i = 1; i <= n; ++i)
      s.letterPresent[reporthtml_PageOf(s.report, reportEntityName(static_cast<KdbEntity*>(lsGet(s.entities, i))))] =
          true;
  } else if (s.mode == 2) {
    // In mode 2 the current report is recorded as the index into s.starts, the per-report tables
    // built in reporthtmlBegin.
    s.currentStarts = s.report;
  }
}

// Joins the output directory and the name, then normalises the result with filNameStd, keeping the
// joined path if that gives null. The annotated-source cache uses the result as its key.
std::string pagePath(const std::string& name) {
  const std::string path = state().dir + "/" + name;
  char* normal = filNameStd(path.c_str(), 1, nullptr);
  std::string out = normal ? normal : path;
  memFree(normal, "reporthtml pagePath");
  return out;
}

}  // namespace reporthtml

void reporthtml_Close() {
  State& s = state();
  if (s.currentSplit) {
    if (s.page.isOpen()) {
      // The last page of a split report gets the page index after its content and before the body
      // ends.
      s.page.put(s.tableOpen ? "</table><p><hr>\n" : "</pre><hr>\n");
      reporthtml_PageIndex();
      s.page.put("</body></html>");
      s.page.close();
    }
  } else if (s.page.isOpen()) {
    // tableOpen decides which block gets closed: the table or the preformatted text.
    s.page.put(s.tableOpen ? "</table></body></html>" : "</pre></body></html>");
    s.page.close();
  }
  s.tableOpen = false;
}

void reporthtml_TOC_WriteEntry(const char* page, const char* title) {
  State& s = state();
  s.title = title ? title : "";
  // An empty report gets its title without a link. Otherwise the link target is the page name plus
  // ".html", shown in the right frame.
  if (s.empty)
    s.toc.printf("<br><p>%s\n", reporthtml_Escape(title).c_str());
  else
    s.toc.printf("<br><p><a TARGET=\"vlt\" href=\"%s.html\">%s</a>\n", reporthtml_Escape(page).c_str(),
                 reporthtml_Escape(title).c_str());
}

void reporthtml_TOC_Close() {
  State& s = state();
  // If the table of contents never opened, nothing is written, including the entity index.
  if (!s.toc.isOpen()) return;
  if (s.dictionaryEnabled) writeEntityIndex();
  // The generation stamp appears only when the date flag is set. Both time strings are freed
  // afterwards.
  if (s.date) {
    timeRecord now{};
    timeNow(&now);
    char* day = timeStrFixed1(&now);
    char* clock = timeStrFixed4(&now);
    s.toc.put("<p><hr>\n");
    s.toc.put("<FONT SIZE='-2'>");
    s.toc.put("<b>Generated on:</b> ");
    s.toc.printf("%s %s", day ? day : "", clock ? clock : "");
    s.toc.put("</FONT>");
    memFree(day, "reporthtml_TOC_Close");
    memFree(clock, "reporthtml_TOC_Close");
  }
  s.toc.put("</body></html>\n");
  s.toc.close();
}

void reporthtmlBegin(const char* directory, int mode, int splitSize, int date) {
  State& s = state();
  s.page.close();
  s.toc.close();
  // A mode outside 0 to 2 becomes 0, and a split size of zero or less becomes 1000.
  s.mode = mode >= 0 && mode <= 2 ? mode : 0;
  s.splitSize = splitSize > 0 ? splitSize : 1000;
  s.date = date;
  int scripts = 1;
  cProjGetHtmlAllowScripts(&scripts);
  s.allowScripts = scripts;
  s.annotatedEnabled = projectReportEnabled("Annotated Source");
  for (int i = 0; i < 19; ++i) s.split[i] = 0;
  // Only reports from the data dictionary through class OO metrics split, and only in modes 1 and
  // 2. Example: mode 0 keeps every report on one page.
  for (int i = REPORT_DATA_DICTIONARY; i <= REPORT_CLASS_OO_METRICS; ++i) s.split[i] = s.mode != 0;
  s.dictionaryEnabled = projectReportEnabled("Data Dictionary");
  s.functionXrefEnabled = projectReportEnabled("Function Cross Reference");
  s.objectXrefEnabled = projectReportEnabled("Object Cross Reference");
  s.typeXrefEnabled = projectReportEnabled("Class/Type Cross Reference");
  s.macroXrefEnabled = projectReportEnabled("Macro Cross Reference");

  // For each cross-referenced report, the selection is copied and sorted by address (std::less
  // gives pointers a total order), and the previous run's lists are cleared first.
  for (auto& set : s.listed) set.clear();
  for (int report : {REPORT_DATA_DICTIONARY, REPORT_OBJECT_XREF, REPORT_TYPE_XREF, REPORT_FUNCTION_XREF,
                     REPORT_MACRO_XREF}) {
    Ls* list = reportEntities(report);
    const int n = lsSize(list);
    std::vector<KdbEntity*>& listed = s.listed[report];
    for (int i = 1; i <= n; ++i) listed.push_back(static_cast<KdbEntity*>(lsGet(list, i)));
    std::sort(listed.begin(), listed.end(), std::less<KdbEntity*>());
  }

  // Colours, tab size and the assembler project are set before any page is written.
  loadColors();
  s.tabSize = cProjGetTabsize();
  s.assembler = Asm::CreateAssemblerProject(cProjGetAssembler());

  KdbEntity** files = nullptr;
  int fileCount = 0;
  kdbListFile(&files, &fileCount);
  // The page-existence cache can hold as many entries as the database has files; any answers
  // beyond that are not kept.
  reporthtml_SizeFilesLoadedList(fileCount);

  s.dir = directory ? directory : ".";
  s.report = 0;
  s.currentSplit = 0;
  s.entities = nullptr;
  // No report is current until the first reporthtml_SetReport and reporthtml_Open.
  s.empty = true;

  const char* logo = nullptr;
  kdb_pGetKenHtmlReportLogo(&logo);
  // The frameset is written first; its right frame points to title.html only when no logo is set,
  // which is the only case where that page is written.
  writeIndex(titleSource(logo));
  if (!logo || !*logo) writeTitle();
  writeGlossary();

  // Mode 2 builds an entity count index for each of reports 1 to 18; reporthtmlEnd releases it
  // with EntindexCleanup.
  if (s.mode == 2)
    for (int i = 1; i < 19; ++i) s.starts[i] = SetEntCountIndex(reportEntities(i));

  // If this open fails, Page::open tells the host and cancels the run. Later writes to the table
  // of contents do nothing because put and printf check for an open file.
  s.toc.open(s.dir + "/table_of_contents.html");
  s.toc.printf("<html><head><title>%s Table of Contents</title></head>", kProduct);
  s.toc.printf("<body bgcolor=\"#ffffff\"><center><h1>%s</h1><p>", kProduct);
  // The Index link appears only when the data dictionary is enabled, the same condition under
  // which reporthtml_TOC_Close writes entity_index.html.
  if (s.dictionaryEnabled)
    s.toc.put("<h2>Table of Contents</h2><font size=-1><a TARGET=\"vlt\" "
              "href=\"entity_index.html\">(Index)</a></font></center><hr><p>\n");
  else
    s.toc.put("<h2>Table of Contents</h2><font size=-1></font></center><hr><p>\n");
}

void reporthtmlEnd() {
  State& s = state();
  s.page.close();
  // The table of contents is finished before the lists and state below are cleared, because it may
  // still write the entity index from the dictionary selection.
  reporthtml_TOC_Close();
  if (s.mode == 2) EntindexCleanup();
  reporthtml_ColorsClear();
  s.assembler.reset();
  DeleteFilesLoadedList();
  for (auto& set : s.listed) set.clear();
  s.entities = nullptr;
}
