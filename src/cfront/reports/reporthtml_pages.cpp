// The HTML page writer of the C reports 1 to 18: page heads, metrics table
// headers, entries and rows. Splitting and links come from the split
// module; every text from the database is escaped.
#include <string>

#include "cfront/reports/report.h"
#include "cfront/reports/report_pages.h"
#include "cfront/reports/reporthtml.h"
#include "cfront/reports/reporthtml_state.h"

using namespace reporthtml;

namespace {

// One heading cell of a metrics table. A non-null anchor turns the heading into a link to that
// anchor on glossary.html; a null anchor prints the heading as plain text.
struct Column {
  const char* heading;
  const char* anchor;  // glossary anchor, or null
};

// The function complexity header. The six columns after the name line up with the six values that
// complexityRow prints, from v[0] under Cyclomatic to v[5] under Paths.
const Column kComplexity[] = {{"Function", nullptr}, {"Cyclomatic", "Cyclomatic"}, {"Modified", "Modified"},
                              {"Strict", "Strict"},  {"Essential", "Essential"},   {"Nesting", "Nesting"},
                              {"Paths", "Paths"}};
// Eleven columns: the name, nine counts from functionMetricsRow in the order its cells array sets,
// then the ratio cell.
const Column kFunctionMetrics[] = {
    {"Function", nullptr},    {"Lines", "Lines"},         {"Comment", "Comment"},
    {"Blank", "Blank"},       {"Inactive", "Inactive"},   {"Code", "Code"},
    {"Lines-exe", "Lines-exe"}, {"Lines-decl", "Lines-decl"}, {"Stmt-exe", "Stmt-exe"},
    {"Stmt-decl", "Stmt-decl"}, {"Ratio Comment/Code", "PComment"}};
// Thirteen columns: the file, ten counts, the ratio, then the function count. This matches the
// cells that fileMetricsRow writes after its name cell.
const Column kFileMetrics[] = {
    {"File", nullptr},          {"Lines", "Lines"},         {"Comment", "Comment"},
    {"Blank", "Blank"},         {"Inactive", "Inactive"},   {"Preprocessor", "Preprocessor"},
    {"Code", "Code"},           {"Lines-exe", "Lines-exe"}, {"Lines-decl", "Lines-decl"},
    {"Stmt-exe", "Stmt-exe"},   {"Stmt-decl", "Stmt-decl"}, {"Ratio Comment/Code", "PComment"},
    {"Functions", nullptr}};
// The name, then eight counts. fileAverageRow prints its v[5] last so that it falls under Blank.
const Column kFileAverage[] = {{"File", nullptr},         {"Cyclomatic", "Cyclomatic"}, {"Modified", "Modified"},
                               {"Strict", "Strict"},      {"Essential", "Essential"},   {"Lines", "Lines"},
                               {"Code", "Code"},          {"Comment", "Comment"},       {"Blank", "Blank"}};
// Eight counts and the ratio follow the class name. Columns without an anchor have no glossary
// entry and print unlinked.
const Column kClassMetrics[] = {{"Class", nullptr},
                                {"Lines", "Lines"},
                                {"Lines Blank", "Blank"},
                                {"Lines Code", "Code"},
                                {"Lines Comment", nullptr},
                                {"Average Lines", nullptr},
                                {"Average Lines Comment", nullptr},
                                {"Average Complexity", nullptr},
                                {"Maximum Complexity", nullptr},
                                {"Ratio Comment/Code", "PComment"}};
// The newlines and padding blanks are printed into the cells as they stand. No column links to the
// glossary, and the nine value columns match the nine cells of classOORow.
const Column kClassOO[] = {{"Class", nullptr},
                           {"LCOM   \n(Percent Lack of Cohesion)", nullptr},
                           {"DIT    \n(Max Inheritance Tree)", nullptr},
                           {"IFANIN \n(Count of Base Classes)", nullptr},
                           {"CBO    \n(Count of Coupled Classes)", nullptr},
                           {"NOC    \n(Count of Derived Classes)", nullptr},
                           {"RFC    \n(Count of All Methods)", nullptr},
                           {"NIM    \n(Count of Instance Methods)", nullptr},
                           {"NIV    \n(Count of Instance Variables)", nullptr},
                           {"WMC    \n(Count of Methods)", nullptr}};

// The array size is a template parameter, so the loop walks exactly the entries of the table it is
// given. Headings are printed unescaped because they are the constants above.
template <size_t N>
void writeColumns(Page& page, const Column (&columns)[N], bool unlinkPaths = false) {
  for (const Column& c : columns) {
    // Only the Paths column can lose its link. With unlinkPaths true, Paths prints as
    // "<td>Paths</td>" while Cyclomatic to Nesting stay linked.
    const bool link = c.anchor && !(unlinkPaths && std::string(c.anchor) == "Paths");
    if (link)
      page.printf("<td><a href=\"glossary.html#%s\">%s</a></td>", c.anchor, c.heading);
    else
      page.printf("<td>%s</td>", c.heading);
  }
}

// The header of the current metrics table; opens the table.
void writeMetricsHeader() {
  State& s = state();
  Page& page = s.page;
  // The two file tables open with a blank before the closing bracket of the table tag; the other
  // tables open without it.
  const bool fileTable = s.report == REPORT_FILE_METRICS || s.report == REPORT_FILE_AVERAGE_METRICS;
  // This closes the preformatted block that writeHead leaves open, or that the previous page
  // content left open, before the table starts.
  page.put(fileTable ? "</pre><p><table BORDER CELLPADDING=4 ><tr>" : "</pre><p><table BORDER CELLPADDING=4><tr>");
  switch (s.report) {
    // The Paths heading is linked only on split complexity pages; a single unsplit page shows it
    // as plain text.
    case REPORT_FUNCTION_COMPLEXITY: writeColumns(page, kComplexity, !s.currentSplit); break;
    case REPORT_FUNCTION_METRICS: writeColumns(page, kFunctionMetrics); break;
    case REPORT_FILE_METRICS: writeColumns(page, kFileMetrics); break;
    case REPORT_FILE_AVERAGE_METRICS: writeColumns(page, kFileAverage); break;
    case REPORT_CLASS_METRICS: writeColumns(page, kClassMetrics); break;
    case REPORT_CLASS_OO_METRICS: writeColumns(page, kClassOO); break;
    // Any other report still gets an empty header row, and its table counts as open.
    default: break;
  }
  page.put("</tr>\n");
  // tableOpen tells reporthtml_Close to end the page with the table closing tag rather than the
  // preformatted one.
  s.tableOpen = true;
}

// An entity's name: a dictionary link when the entity is linkable.
void appendEntityName(std::string& out, KdbEntity* entity, const char* name) {
  // The name is appended to the caller's string, so xrefRow can build a whole row in one buffer.
  if (reporthtml_Linkable(entity))
    reporthtml_AppendDictionaryLink(out, name, entity);
  else
    reporthtml_AppendEscapedText(out, name);
}

std::string entityName(KdbEntity* entity, const char* name) {
  std::string out;
  appendEntityName(out, entity, name);
  return out;
}

// Starts an entity's entry: moves to its page. False when nothing may be
// written for it.
bool startEntity(const char* name) {
  // A negative result means nothing may be written for this entity. A result of 1 means the entity
  // begins another page, so a metrics report must repeat its table header there before the row.
  const int switched = reporthtml_PageSwitch(name);
  if (switched < 0) return false;
  if (switched == 1 && state().metricsTable) writeMetricsHeader();
  return true;
}

// Each value is printed through an unsigned long cast with %lu, one cell per value, in array
// order.
std::string numberCells(const long* values, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += format("<td>%lu</td>", static_cast<unsigned long>(values[i]));
  return out;
}

// The HTML side of ReportPages. The object holds no data: each method writes to the current page
// in the shared state, and most return 0 when no page is open or startEntity refuses the entity.
class HtmlPages : public ReportPages {
 public:
  int begin(int report, int* lines) override {
    State& s = state();
    // Report 0, annotated source, and numbers outside 1 to 18 write nothing here. Annotated source
    // has its own entry point.
    if (report < 1 || report > 18) return 0;
    const ReportInfo& info = reportInfo(report);
    // Project metrics is never split and has no metrics table. s.empty is cleared after
    // reporthtml_Open, which recomputes it from the selection, so the table-of-contents line
    // always carries a link.
    if (report == REPORT_PROJECT_METRICS) {
      reporthtml_SetReport(report, 0, 0);
      if (!reporthtml_Open(info.base)) return 0;
      s.empty = false;
      // Open leaves an empty report without page; this one is always written.
      if (!s.page.isOpen() && !s.page.open(pagePath(std::string(info.base) + ".html"))) return 0;
      reporthtml_TOC_WriteEntry(info.base, info.tocTitle);
      writeHead(info.pageTitle, info.pageTitle);
      if (lines) *lines += 1;
      return 1;
    }
    // The split flag comes from s.split, which reporthtmlBegin sets, and the metrics flag comes
    // from the report's row in the report table.
    reporthtml_SetReport(report, s.split[report], info.metrics);
    if (!reporthtml_Open(info.base)) return 0;
    // A split report has no page open yet; the page switch of its first entity opens one. The
    // table-of-contents entry points at the first page: letter pages in mode 1, numbered pages
    // from "_0" otherwise.
    if (s.currentSplit) {
      std::string first;
      if (s.mode == 1) {
        // The first letter page that holds an entity wins. The last page index is the fallback
        // when no earlier page is marked. Example: if only letterPresent[3] is true, the entry
        // links base + "_" + reporthtml_Letter(3).
        int letter = kLetterPages - 1;
        for (int i = 0; i < kLetterPages - 1; ++i)
          if (s.letterPresent[i]) {
            letter = i;
            break;
          }
        first = std::string(info.base) + "_" + reporthtml_Letter(letter);
      } else {
        first = std::string(info.base) + "_0";
      }
      // In letter mode the Class Metrics entry gets a title without the trailing blank that its
      // table-of-contents title carries.
      const char* toc = report == REPORT_CLASS_METRICS && s.mode == 1 ? "Class Metrics" : info.tocTitle;
      reporthtml_TOC_WriteEntry(first.c_str(), toc);
    } else {
      reporthtml_TOC_WriteEntry(info.base, info.tocTitle);
      // reporthtml_Open leaves an empty report without a page, so only a non-empty report gets its
      // head and table header here.
      if (s.page.isOpen()) {
        // The Class OO Metrics page keeps the table-of-contents title (with
        // its trailing blank) as its heading.
        writeHead(info.pageTitle, report == REPORT_CLASS_OO_METRICS ? info.tocTitle : info.pageTitle);
        if (info.metrics) writeMetricsHeader();
      }
    }
    if (lines) *lines += 1;
    return 1;
  }

  int end(int report, int flag) override {
    // A nonzero flag on the invocation tree returns 0 and leaves the current page open. Every
    // other call closes the page with reporthtml_Close.
    if (report == REPORT_INVOCATION_TREE && flag != 0) return 0;
    reporthtml_Close();
    return 1;
  }

  int dictionaryEntry(KdbEntity* entity, const char* name, const char* kind, const char* file,
                      const char* line, const char* comment) override {
    // The result is 1 only when the location line was written. An entity without a file returns 0
    // even though its name line is already on the page.
    if (!startEntity(name)) return 0;
    Page& page = state().page;
    page.put("\n");
    // The anchor from reportEntityAnchor is printed as it comes, while the name and the kind are
    // escaped.
    page.printf("<a name=\"%s\"><b>%s</b></a>   (%s)", reportEntityAnchor(entity), reporthtml_Escape(name).c_str(),
                reporthtml_Escape(kind).c_str());
    const std::string xref = reporthtml_XrefLink(entity);
    // When there is no cross-reference link, a bare newline still ends the name line.
    page.put(xref.empty() ? "\n" : xref);
    // The comment is shown in the comment colour that loadColors named at the start of the set.
    if (comment) {
      page.printf("<font color=#%s>", state().named.comment.c_str());
      page.putEscaped(comment);
      page.put("</font>\n");
    }
    if (file) {
      // The line belongs to the file the entity is defined in (else declared
      // in), so the link goes to that file's page.
      page.put(reporthtml_FileLink(file, line, reporthtml_LocationFile(entity)));
      page.put("\n");
      return 1;
    }
    return 0;
  }

  int contentsFile(KdbEntity* file, const char* name) override {
    if (!startEntity(name)) return 0;
    Page& page = state().page;
    // Each file entry closes the previous preformatted block and opens a new one; its link uses
    // line "0".
    page.put("</pre><pre>");
    page.put(reporthtml_FileLink(name, "0", file));
    page.put("\n");
    return 3;
  }
  int contentsSection(const char* title) override {
    // Sections and items do not switch pages. They go on the page that the last contentsFile call
    // moved to, and they write nothing when no page is open.
    if (!state().page.isOpen()) return 0;
    state().page.printf("<Strong>  %s</strong>\n", reporthtml_Escape(title).c_str());
    return 1;
  }
  int contentsItem(KdbEntity* entity, const char* name) override {
    if (!state().page.isOpen()) return 0;
    state().page.put("    " + entityName(entity, name) + "\n");
    return 1;
  }

  int xrefHead(int report, KdbEntity* entity, const char* name, const char* kind, const char* type) override {
    if (!startEntity(name)) return 0;
    Page& page = state().page;
    page.put("\n");
    // An include cross-reference head is only the file link, and it returns 2.
    if (report == REPORT_INCLUDE_XREF) {
      page.put(reporthtml_FileLink(name, "0", entity));
      page.put("\n");
      return 2;
    }
    const char* anchor = reportEntityAnchor(entity);
    if (reporthtml_Linkable(entity))
      page.put(reporthtml_DictionaryLink(name, entity));
    else
      page.printf("<b>%s</b>", reporthtml_Escape(name).c_str());
    // Macro heads omit the kind. Function heads return 2 and all other reports return 3.
    if (report == REPORT_MACRO_XREF)
      page.printf("<a name=\"%s\"> </a>\n", anchor);
    else
      page.printf("<a name=\"%s\"> </a>   (%s)\n", anchor, reporthtml_Escape(kind).c_str());
    if (type) page.printf("  Declared as: %s\n", reporthtml_Escape(type).c_str());
    return report == REPORT_FUNCTION_XREF ? 2 : 3;
  }

  int xrefRow(int, const char* kind, const char* file, const char* line, KdbEntity* entity, const char* name,
              int pad, KdbEntity* fileEntity) override {
    Page& page = state().page;
    if (!page.isOpen()) return 0;
    // The most frequent line of the cross-references: made in one buffer.
    static std::string row;
    row.assign("    ");
    reporthtml_AppendEscapedText(row, kind);
    reporthtml_AppendFileLink(row, file, line, fileEntity);
    if (name) {
      // The name is padded by pad blanks plus one more. Example: pad 3 puts four blanks between
      // the location link and the name.
      if (pad > 0) row.append(static_cast<size_t>(pad), ' ');
      row += ' ';
      appendEntityName(row, entity, name);
    }
    row += '\n';
    page.put(row);
    return 1;
  }

  // Only a level-0 line moves to the entity's page and returns 1. Deeper lines are indented with
  // one "| " per level, so level 2 prints "| | name".
  int invocationLine(int level, KdbEntity* entity, const char* name, const char* note) override {
    if (level == 0) {
      if (!startEntity(name)) return 0;
      state().page.put("\n");
    }
    Page& page = state().page;
    if (!page.isOpen()) return 0;
    for (int i = 0; i < level; ++i) page.put("| ");
    page.put(entityName(entity, name));
    if (note)
      page.printf("  <i>(%s)</i>\n", reporthtml_Escape(note).c_str());
    else
      page.put("\n");
    return level == 0 ? 1 : 0;
  }

  // rowStart leaves the name cell open, which is why each row format begins with "</td>".
  int complexityRow(KdbEntity* entity, const char* name, const int v[6]) override {
    if (!rowStart(entity, name)) return 0;
    state().page.printf("</td><td>%d</td><td>%d</td><td>%d</td><td>%d</td><td>%d</td><td>%d</td></tr>\n", v[0],
                        v[1], v[2], v[3], v[4], v[5]);
    return 1;
  }

  int functionMetricsRow(KdbEntity* entity, const char* name, const long v[9], double ratio) override {
    if (!rowStart(entity, name)) return 0;
    // The inactive count is printed before the code count.
    const long cells[9] = {v[0], v[1], v[2], v[4], v[3], v[5], v[6], v[7], v[8]};
    state().page.put("</td>" + numberCells(cells, 9) + format("<td>%.2f</td>", ratio) + "</tr>\n");
    return 1;
  }

  int fileMetricsRow(KdbEntity* file, const char* name, const long v[10], double ratio, long functions) override {
    // With file set, rowStart writes the name as a link to the file's page instead of a dictionary
    // link.
    if (!rowStart(file, name, true)) return 0;
    // Lines, Comment, Blank, Inactive, Preprocessor, Code, then the rest.
    const long cells[10] = {v[0], v[1], v[2], v[5], v[3], v[4], v[6], v[7], v[8], v[9]};
    state().page.put("</td>" + numberCells(cells, 10) + format("<td>%.2f</td>", ratio) +
                     format("<td>%lu</td>", static_cast<unsigned long>(functions)) + "</tr>\n");
    return 1;
  }

  int fileAverageRow(KdbEntity* file, const char* name, const int v[8]) override {
    if (!rowStart(file, name, true)) return 0;
    // Read as Cyclomatic, Modified, Strict, Essential, Lines, Blank, Code,
    // Comment; the blank count is printed last.
    state().page.printf(
        "</td><td>%d</td><td>%d</td><td>%d</td><td>%d</td><td>%d</td><td>%d</td><td>%d</td><td>%d</td></tr>\n", v[0],
        v[1], v[2], v[3], v[4], v[6], v[7], v[5]);
    return 1;
  }

  int classMetricsRow(KdbEntity* entity, const char* name, const long v[8], double ratio) override {
    if (!rowStart(entity, name)) return 0;
    // The eight values are printed in the order given, followed by the ratio with two decimals.
    state().page.put("</td>" + numberCells(v, 8) + format("<td>%.2f</td>", ratio) + "</tr>\n");
    return 1;
  }

  int classOORow(KdbEntity* entity, const char* name, const long v[9]) override {
    if (!rowStart(entity, name)) return 0;
    state().page.put("</td>" + numberCells(v, 9) + "</tr>\n");
    return 1;
  }

  int projectMetrics(const long v[10], double ratio) override {
    Page& page = state().page;
    if (!page.isOpen()) return 0;
    page.put("<pre>");
    // Each count is narrowed to int for %7d. The declarative count v[9] is printed before the
    // executable count v[8].
    page.printf("<b>Classes:</b>                %7d\n", static_cast<int>(v[0]));
    page.printf("<b>Files:</b>                  %7d\n", static_cast<int>(v[1]));
    page.printf("<b>Functions:</b>              %7d\n", static_cast<int>(v[2]));
    page.printf("<b>Lines:</b>                  %7d\n", static_cast<int>(v[3]));
    page.printf("<b>Lines Blank:</b>            %7d\n", static_cast<int>(v[4]));
    page.printf("<b>Lines Code:</b>             %7d\n", static_cast<int>(v[5]));
    page.printf("<b>Lines Comment:</b>          %7d\n", static_cast<int>(v[6]));
    page.printf("<b>Lines Inactive:</b>         %7d\n", static_cast<int>(v[7]));
    page.printf("<b>Declarative Statements:</b> %7d\n", static_cast<int>(v[9]));
    page.printf("<b>Executable Statements:</b>  %7d\n", static_cast<int>(v[8]));
    page.printf("<b>Ratio Comment/Code:</b>     %7.2f\n", ratio);
    page.put("</pre>");
    return 8;
  }

  int unusedFile(int, KdbEntity* file, const char* name) override {
    State& s = state();
    if (!s.page.isOpen()) return 0;
    // The heading file is remembered so that unusedRow has a fallback when an entity has no
    // location file; unusedFileEnd clears it.
    s.unusedFile = file;
    s.page.put("\n");
    s.page.put(reporthtml_FileLink(name, "0", file));
    s.page.put("\n");
    return 2;
  }

  int unusedRow(int, KdbEntity* entity, const char* name, const char* line, int pad) override {
    State& s = state();
    if (!s.page.isOpen()) return 0;
    s.page.put("    " + entityName(entity, name));
    s.page.put(std::string(pad > 0 ? static_cast<size_t>(pad) : 0, ' '));
    const std::string shownLine = reporthtml_Escape(line);
    // The line is the entity's location line, which may lie in another file
    // than the declaring file the rows are grouped by: link to that file.
    KdbEntity* lineFile = reporthtml_LocationFile(entity);
    if (!lineFile) lineFile = s.unusedFile;
    // Line "0" means the entity has no location line: the link goes to the
    // page itself, as there is no anchor 0.
    const bool noLine = !line || std::string(line) == "0";
    // reporthtml_SourcePageExists gives 0 for a null file or when annotated source is off, so in
    // that case the line number is printed in bold without a link.
    if (reporthtml_SourcePageExists(lineFile) && noLine)
      s.page.printf(" <a href=\"%s\"><b>%s</b></a>", reporthtml_SourcePage(lineFile).c_str(), shownLine.c_str());
    else if (reporthtml_SourcePageExists(lineFile))
      s.page.printf(" <a href=\"%s#%s\"><b>%s</b></a>", reporthtml_SourcePage(lineFile).c_str(),
                    shownLine.c_str(), shownLine.c_str());
    else
      s.page.printf("<b>%s</b>", shownLine.c_str());
    s.page.put("\n");
    return 1;
  }

  int unusedFileEnd(int) override {
    state().unusedFile = nullptr;
    return 0;
  }

 private:
  // Title and heading are escaped. The head leaves a preformatted block open, which
  // writeMetricsHeader and reporthtml_Close close.
  static void writeHead(const char* title, const char* heading) {
    Page& page = state().page;
    page.printf("<html><head><title>%s</title></head>", reporthtml_Escape(title).c_str());
    page.printf("<body bgcolor=\"#ffffff\" TEXT=\"#000000\"><h2>%s</h2><hr><pre>\n",
                reporthtml_Escape(heading).c_str());
  }

  // The opening of a metrics row with the entity's (or file's) name.
  static bool rowStart(KdbEntity* entity, const char* name, bool file = false) {
    if (!startEntity(name)) return false;
    // This opens the row and the name cell. Each row method closes that cell with "</td>" before
    // its number cells.
    state().page.put("<tr ALIGN=right><td ALIGN=left>");
    state().page.put(file ? reporthtml_FileLink(name, "0", entity) : entityName(entity, name));
    return true;
  }
};

}  // namespace

ReportPages* reporthtmlPages() {
  // One static instance serves the whole process; all of its data lives in state().
  static HtmlPages pages;
  return &pages;
}
