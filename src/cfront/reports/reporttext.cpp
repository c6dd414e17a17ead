/*
 * Writes the C reports as plain text through the ReportPages interface: TextPages formats each
 * kind of row and returns how many lines it wrote, while the free functions share one process-wide
 * TextState that holds the open file and the paging counters. reporttextBegin picks one-file mode
 * (an opened path) or per-report mode (a directory and prefix), and in per-report mode each
 * report's begin opens its own file and its end closes it. In one-file mode most rows first call
 * reporttext_need, which writes a page header when the lines would pass REPORTTEXT_LENGTH, and
 * then reporttext_used adds them to the page's count. Write errors show up at flush or close and
 * become a return of 1.
 */
#include "cfront/reports/reporttext.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "cfront/kenc_host.h"
#include "cfront/reports/report.h"
#include "cfront/reports/report_pages.h"
#include "util/system/fil.h"
#include "util/memory/mem.h"
#include "util/text/stringutils.h"
#include "util/system/sysfile.h"
#include "util/system/time.h"

namespace {

// The longest per-report file name composed (an area of 1024 bytes with its
// terminator); a longer one is refused rather
// than cut, so that no report lands in a file of another name.
constexpr size_t kMaxFileName = 1023;

// The suffix names the report's file in per-report mode; the title is repeated in every page
// header of the report.
struct TextReport {
  const char* suffix;
  const char* title;
};

// Indexed by report 1..18 (0, the annotated source, has no text form).
const TextReport kReports[] = {
    {nullptr, nullptr},
    {"dic", "Data Dictionary Summary Report"},
    {"fil", "File Contents Report"},
    {"obx", "Object Cross Reference Report"},
    {"tyx", "Class/Type Cross Reference Report"},
    {"pux", "Function Cross Reference Report"},
    {"max", "Macro Cross Reference Report"},
    {"inc", "Include File Cross Reference Report"},
    {"inv", "Invocation Tree Report"},
    {"puc", "Function Complexity Report"},
    {"pme", "Function Metrics Report"},
    {"fme", "File Metrics Report"},
    {"fam", "File Average Metrics Report"},
    {"cme", "Class Metrics Report"},
    {"cmo", "Class OO Metrics Report"},
    {"jme", "Project Metrics Summary Report"},
    {"ufu", "Unused Functions Report"},
    {"uob", "Unused Objects Report"},
    {"uty", "Unused Types Report"},
};
// 19 entries, so the valid report indexes are 1..18 once the empty slot 0 is excluded.
constexpr int kReportCount = sizeof(kReports) / sizeof(kReports[0]);

// None writes nothing because no file is ever opened; OneFile paginates; PerReport opens a file
// per report and never paginates, because reporttext_need returns at once outside OneFile.
enum class Mode { None, OneFile, PerReport };

// Reset as a whole by reporttextBegin and reporttextEnd, so no page count or title outlives a run.
struct TextState {
  FILE* out = nullptr;
  Mode mode = Mode::None;
  std::string directory;
  std::string prefix;
  // Nonzero until the first page header writes the date stamp, which clears it so that only one
  // header carries the date.
  int date = 0;
  int page = 0;
  // Lines already used on the current page, compared against REPORTTEXT_LENGTH by reporttext_need.
  int used = 0;
  std::string title;
};

TextState g_text;

// Maps null to an empty string so that %s and string appends never receive a null pointer.
const char* s(const char* text) { return text ? text : ""; }

// printf into the current output; nothing without one.
__attribute__((format(printf, 1, 2))) void put(const char* format, ...) {
  // Without an open file (mode None, or between per-report files) the text is dropped silently.
  if (!g_text.out) return;
  va_list args;
  va_start(args, format);
  // A static buffer is reused across calls to avoid an allocation per line; the function is
  // therefore not reentrant.
  static std::string line;
  line.clear();
  // Formats into the string and writes it with one fwrite; vfprintf is used only when formatting
  // into the string fails.
  if (VLT::StringUtils::appendStringFormat(line, format, args))
    std::fwrite(line.data(), 1, line.size(), g_text.out);
  else
    std::vfprintf(g_text.out, format, args);
  va_end(args);
}
// Writes the text unformatted, so it may contain percent signs; it too does nothing without a
// file.
void puts_(const char* text) {
  if (g_text.out) std::fputs(text, g_text.out);
}

// Whether the current file took everything written to it so far.
bool flushedCleanly() {
  if (!g_text.out) return true;
  // The flush pushes the buffered lines out first, so that a write error is seen now through
  // ferror rather than only at close.
  return std::fflush(g_text.out) == 0 && !std::ferror(g_text.out);
}

// Closes the current file; false when it was not written completely.
bool closeOutput() {
  // The file pointer is cleared before closing, so later writes go nowhere even when the close
  // fails.
  std::FILE* out = g_text.out;
  g_text.out = nullptr;
  return sysfileCloseStream(out) == SYSFILE_OK;
}

void dateStamp() {
  timeRecord now;
  timeNow(&now);
  // Both strings come from the time functions and are freed below, after they have been written.
  char* day = timeStrFixed1(&now);
  char* clock = timeStrFixed4(&now);
  puts_("Generated on:");
  put(" %s", s(day));
  put(" %s", s(clock));
  puts_("\n");
  memFree(day, "reporttext_dateStamp");
  memFree(clock, "reporttext_dateStamp");
  // Clearing the flag keeps the date off every later page header.
  g_text.date = 0;
}

// One entry of a list of lines: the text cut at line feeds; a final line
// feed ends the last line instead of starting an empty one.
int commentLines(const char* comment) {
  // A null comment adds no lines. For "a\nb\n" the loop prints "  a" and "  b" and returns 2:
  // after the last line feed p points at the terminator, so the loop ends without an empty line.
  if (!comment) return 0;
  int lines = 0;
  const char* p = comment;
  while (*p) {
    const char* end = std::strchr(p, '\n');
    const int length = end ? static_cast<int>(end - p) : static_cast<int>(std::strlen(p));
    put("  %.*s\n", length, p);
    ++lines;
    if (!end) break;
    p = end + 1;
  }
  return lines;
}

// The text side of the page-writer interface.
class TextPages : public ReportPages {
 public:
  // Returns 1 for an index outside 1..18 or when the report's file cannot be opened; otherwise it
  // writes the title's page header and adds the header's lines to the caller's count.
  int begin(int report, int* lines) override {
    if (report < 1 || report >= kReportCount) return 1;
    if (reporttext_sepOpen(kReports[report].suffix)) return 1;
    const int header = reporttext_title(kReports[report].title);
    if (lines) *lines += header;
    return 0;
  }

  int end(int report, int flag) override {
    // The invocation tree calls end with a nonzero flag after each of its functions; those calls
    // do nothing, so the report's file stays open until the final end.
    if (report == REPORT_INVOCATION_TREE && flag) return 0;  // after each function of the tree
    // In per-report mode closing the file is the report's end, and a failed close becomes the
    // report's 1.
    if (g_text.mode == Mode::PerReport) return reporttext_sepClose();
    // One file: the report's lines must have reached the file before the
    // next report begins.
    return flushedCleanly() ? 0 : 1;
  }

  int dictionaryEntry(KdbEntity*, const char* name, const char* kind, const char* file,
                      const char* line, const char* comment) override {
    // The entity is not used; the entry is written by reporttextDD.
    return reporttextDD(name, kind, file, line, comment);
  }

  // The file contents neither break pages nor count their lines.
  int contentsFile(KdbEntity*, const char* name) override {
    // Returns 2 for the blank line and the name; these rows call neither reporttext_need nor
    // reporttext_used, so they add nothing to the page count.
    put("\n%s\n", s(name));
    return 2;
  }
  int contentsSection(const char* title) override {
    put("  %s\n", s(title));
    return 1;
  }
  int contentsItem(KdbEntity*, const char* name) override {
    put("    %s\n", s(name));
    return 1;
  }

  int xrefHead(int report, KdbEntity*, const char* name, const char* kind,
               const char* type) override {
    // An include entry has no kind and no declared-as line, so room for two lines is enough.
    if (report == REPORT_INCLUDE_XREF) {
      reporttext_need(2);
      put("\n%s\n", s(name));
      return reporttext_used(2);
    }
    // Three lines are reserved (blank, name, possible declared-as line), but only 2 are counted,
    // plus 1 when a type is given.
    reporttext_need(3);
    if (report == REPORT_MACRO_XREF)
      put("\n%s\n", s(name));
    else
      put("\n%s   (%s)\n", s(name), s(kind));
    return reporttext_used(2 + reporttext_declaredAs(type));
  }

  int xrefRow(int, const char* kind, const char* file, const char* line, KdbEntity*,
              const char* name, int pad, KdbEntity*) override {
    // reporttext_refLine always returns 1, so one line is reserved and one counted.
    reporttext_need(1);
    return reporttext_used(reporttext_refLine(kind, file, line, name, pad));
  }

  // A top-level call (level 0) is preceded by a blank line and counts as 2; deeper levels are
  // indented with "| " per level, so level 2 prints "| | name".
  int invocationLine(int level, KdbEntity*, const char* name, const char* note) override {
    reporttext_need(2);
    int lines = 1;
    if (level == 0) {
      puts_("\n");
      lines = 2;
    }
    for (int i = 0; i < level; i++) puts_("| ");
    if (note)
      put("%s  (%s)\n", s(name), note);
    else
      put("%s\n", s(name));
    return reporttext_used(lines);
  }

  // Eight lines: the blank line, the name and the six values.
  int complexityRow(KdbEntity*, const char* name, const int v[6]) override {
    reporttext_need(8);
    put("\n%s\n", s(name));
    put("   Cyclomatic:          %6d\n", v[0]);
    put("   Modified Cyclomatic: %6d\n", v[1]);
    put("   Strict Cyclomatic:   %6d\n", v[2]);
    put("   Essential:           %6d\n", v[3]);
    put("   Max Nesting:         %6d\n", v[4]);
    put("   Count Path:          %6d\n", v[5]);
    return reporttext_used(8);
  }

  // Twelve lines: blank, name, nine counts and the ratio. The long values are narrowed to int to
  // match %6d.
  int functionMetricsRow(KdbEntity*, const char* name, const long v[9], double ratio) override {
    reporttext_need(12);
    put("\n%s\n", s(name));
    put("   Lines:                  %6d\n", int(v[0]));
    put("   Comment Lines:          %6d\n", int(v[1]));
    put("   Blank Lines:            %6d\n", int(v[2]));
    put("   Code Lines:             %6d\n", int(v[3]));
    put("   Inactive Lines:         %6d\n", int(v[4]));
    put("   Executable Code Lines:  %6d\n", int(v[5]));
    put("   Declarative Code Lines: %6d\n", int(v[6]));
    put("   Executable Statements:  %6d\n", int(v[7]));
    put("   Declarative Statements: %6d\n", int(v[8]));
    put("   Ratio Comment/Code:     %6.2f\n", ratio);
    return reporttext_used(12);
  }

  int fileMetricsRow(KdbEntity*, const char* name, const long v[10], double ratio,
                     long functions) override {
    // Fourteen lines: blank, name, ten counts, the ratio and the function count.
    reporttext_need(14);
    put("\n%s\n", s(name));
    put("   Lines:                  %6d\n", int(v[0]));
    put("   Comment Lines:          %6d\n", int(v[1]));
    put("   Blank Lines:            %6d\n", int(v[2]));
    put("   Preprocessor Lines:     %6d\n", int(v[3]));
    put("   Code Lines:             %6d\n", int(v[4]));
    put("   Inactive Lines:         %6d\n", int(v[5]));
    put("   Executable Code Lines:  %6d\n", int(v[6]));
    put("   Declarative Code Lines: %6d\n", int(v[7]));
    put("   Executable Statements:  %6d\n", int(v[8]));
    put("   Declarative Statements: %6d\n", int(v[9]));
    put("   Ratio Comment/Code:     %6.2f\n", ratio);
    put("   Number of Functions:    %6d\n", int(functions));
    return reporttext_used(14);
  }

  int fileAverageRow(KdbEntity*, const char* name, const int v[8]) override {
    // Ten lines: blank, name and the eight values.
    reporttext_need(10);
    put("\n%s\n", s(name));
    put("   Cyclomatic:            %6d\n", v[0]);
    put("   Cyclomatic (Modified): %6d\n", v[1]);
    put("   Cyclomatic (Strict):   %6d\n", v[2]);
    put("   Essential:             %6d\n", v[3]);
    put("   Lines:                 %6d\n", v[4]);
    put("   Code Lines:            %6d\n", v[6]);
    put("   Comment Lines:         %6d\n", v[7]);
    put("   Blank Lines:           %6d\n", v[5]);
    return reporttext_used(10);
  }

  // Eleven lines: name, eight values, the ratio and a blank line, which follows the block here
  // rather than preceding it.
  int classMetricsRow(KdbEntity*, const char* name, const long v[8], double ratio) override {
    reporttext_need(11);
    put("%s:\n", s(name));
    put("  Lines                 %6d\n", int(v[0]));
    put("  Lines Blank           %6d\n", int(v[1]));
    put("  Lines Code            %6d\n", int(v[2]));
    put("  Lines Comment         %6d\n", int(v[3]));
    put("  Average Lines         %6d\n", int(v[4]));
    put("  Average Lines Comment %6d\n", int(v[5]));
    put("  Average Complexity    %6d\n", int(v[6]));
    put("  Maximum Complexity    %6d\n", int(v[7]));
    put("  Ratio Comment/Code    %6.2f\n", ratio);
    puts_("\n");
    return reporttext_used(11);
  }

  // Eleven lines: name, nine values and a trailing blank; the values are printed as unsigned long.
  int classOORow(KdbEntity*, const char* name, const long v[9]) override {
    reporttext_need(11);
    put("%s:\n", s(name));
    put("  LCOM   (Percent Lack of Cohesion)    %6lu\n", static_cast<unsigned long>(v[0]));
    put("  DIT    (Max Inheritance Tree)        %6lu\n", static_cast<unsigned long>(v[1]));
    put("  IFANIN (Count of Base Classes)       %6lu\n", static_cast<unsigned long>(v[2]));
    put("  CBO    (Count of Coupled Classes)    %6lu\n", static_cast<unsigned long>(v[3]));
    put("  NOC    (Count of Derived Classes)    %6lu\n", static_cast<unsigned long>(v[4]));
    put("  RFC    (Count of All Methods)        %6lu\n", static_cast<unsigned long>(v[5]));
    put("  NIM    (Count of Instance Methods)   %6lu\n", static_cast<unsigned long>(v[6]));
    put("  NIV    (Count of Instance Variables) %6lu\n", static_cast<unsigned long>(v[7]));
    put("  WMC    (Count of Methods)            %6lu\n", static_cast<unsigned long>(v[8]));
    puts_("\n");
    return reporttext_used(11);
  }

  int projectMetrics(const long v[10], double ratio) override {
    // Eleven lines without a leading blank, with a width of 7 instead of 6.
    reporttext_need(11);
    put("Classes:                %7d\n", int(v[0]));
    put("Files:                  %7d\n", int(v[1]));
    put("Functions:              %7d\n", int(v[2]));
    put("Lines:                  %7d\n", int(v[3]));
    put("Lines Blank:            %7d\n", int(v[4]));
    put("Lines Code:             %7d\n", int(v[5]));
    put("Lines Comment:          %7d\n", int(v[6]));
    put("Lines Inactive:         %7d\n", int(v[7]));
    put("Executable Statements:  %7d\n", int(v[8]));
    put("Declarative Statements: %7d\n", int(v[9]));
    put("Ratio Comment/Code:     %7.2f\n", ratio);
    return reporttext_used(11);
  }

  int unusedFile(int, KdbEntity*, const char* name) override {
    // Room for three lines is asked but only two are counted, so at least one row still fits under
    // the file's name on the same page.
    reporttext_need(3);
    put("\n%s\n", s(name));
    return reporttext_used(2);
  }

  // A negative pad is taken as 0; "%*s" with an empty string writes pad spaces, so with pad 4 the
  // name is followed by four spaces, a space and then the line.
  int unusedRow(int, KdbEntity*, const char* name, const char* line, int pad) override {
    reporttext_need(1);
    put("    %s%*s %s\n", s(name), pad < 0 ? 0 : pad, "", s(line));
    return reporttext_used(1);
  }
};

// The one writer instance handed out by reporttextPages.
TextPages g_pages;

}  // namespace

const char* reporttextSuffix(int report) {
  // Null for 0 too, since the annotated source has no text form.
  return report >= 1 && report < kReportCount ? kReports[report].suffix : nullptr;
}

const char* reporttextTitle(int report) {
  return report >= 1 && report < kReportCount ? kReports[report].title : nullptr;
}

int reporttextBegin(const char* path, const char* directory, const char* prefix, int date) {
  // Any file left from an earlier run is closed and all state reset before the new mode is chosen;
  // a path takes precedence over a directory, and with neither the mode stays None.
  closeOutput();
  g_text = TextState{};
  g_text.date = date;
  if (path) {
    g_text.mode = Mode::OneFile;
    g_text.out = sysfileOpenOutputStream(path);
    if (!g_text.out) {
      // The mode falls back to None so later writes go nowhere.
      g_text.mode = Mode::None;
      return 1;
    }
    return 0;
  }
  if (directory) {
    g_text.mode = Mode::PerReport;
    g_text.directory = directory;
    // A null prefix becomes empty.
    g_text.prefix = s(prefix);
  }
  return 0;
}

int reporttextEnd() {
  // The state is reset even when closing failed; only the return value carries the error.
  const bool clean = closeOutput();
  g_text = TextState{};
  return clean ? 0 : 1;
}

ReportPages* reporttextPages() { return &g_pages; }

// Example: with 58 lines used, a request for 3 gives 61, more than 60, so a new page header is
// written first.
void reporttext_need(int n) {
  if (g_text.mode != Mode::OneFile) return;
  if (g_text.used + n > REPORTTEXT_LENGTH) reporttext_pageHeader();
}

int reporttext_used(int n) {
  g_text.used += n;
  return n;
}

// The count starts at 2 for the centred title and the rule, plus one for the date stamp and one
// for the page line in one-file mode; a first page with a date therefore returns 4 and sets used
// to 5.
int reporttext_pageHeader() {
  int count = 2;
  if (g_text.date) {
    dateStamp();
    ++count;
  }
  if (g_text.mode == Mode::OneFile) {
    ++g_text.page;
    // A form feed separates pages, but none is written before the first.
    if (g_text.page > 1) puts_("\f");
    // "Page" is right-aligned in 73 columns, followed by a space and the number.
    put("%*s %d\n", REPORTTEXT_WIDTH - 7, "Page", g_text.page);
    ++count;
  }
  const int length = static_cast<int>(g_text.title.size());
  // The width (80 - length) / 2 + length right-aligns the title at that column, which centres it:
  // a 30-character title gets width 55, so 25 spaces come before it.
  put("%*s\n", (REPORTTEXT_WIDTH - length) / 2 + length, g_text.title.c_str());
  // A rule of 79 equals signs, one less than the page width.
  put("%s\n", std::string(REPORTTEXT_WIDTH - 1, '=').c_str());
  g_text.used = count + 1;
  return count;
}

int reporttext_title(const char* title) {
  g_text.title = s(title);
  return reporttext_pageHeader();
}

int reporttext_sepOpen(const char* suffix) {
  // In the other modes there is nothing to open and the call succeeds; otherwise the previous
  // report's file is closed first, its result ignored here.
  if (g_text.mode != Mode::PerReport) return 0;
  closeOutput();
  std::string name;
  if (g_text.directory.empty()) {
    // No directory: the prefix without its extension names the file.
    char* holder = nullptr;
    if (filName(nullptr, g_text.prefix.c_str(), suffix, &holder)) name = holder;
    // The holder is freed whether or not filName succeeded; on failure name stays empty.
    memFree(holder, "reporttext_sepOpen");
  } else {
    const std::string raw = g_text.directory + "/" + g_text.prefix + "." + s(suffix);
    // A composed name within the limit is normalised by filNameStd; a longer one is kept as
    // composed so that the check below refuses it.
    if (raw.size() <= kMaxFileName) {
      char* normal = filNameStd(raw.c_str(), 1, nullptr);
      if (normal) name = normal;
      memFree(normal, "reporttext_sepOpen");
    } else {
      name = raw;
    }
  }
  // An empty name (composition failed) or one longer than kMaxFileName is never opened and falls
  // through to the error.
  if (!name.empty() && name.size() <= kMaxFileName) g_text.out = sysfileOpenOutputStream(name.c_str());
  if (!g_text.out) {
    // The error names the composed file, or the prefix when no name could be composed.
    kencMsgReportFileError(name.empty() ? g_text.prefix.c_str() : name.c_str());
    return 1;
  }
  return 0;
}

int reporttext_sepClose() {
  // Outside per-report mode the one file stays open for the next report.
  if (g_text.mode != Mode::PerReport) return 0;
  return closeOutput() ? 0 : 1;
}

// Returns 1 for any non-null text. Texts under 64 characters are printed whole; longer ones are
// cut to 61 characters plus "...", so the 15-character label makes a 79-column line.
int reporttext_declaredAs(const char* text) {
  if (!text) return 0;
  const int limit = REPORTTEXT_WIDTH - 16;
  if (static_cast<int>(std::strlen(text)) < limit)
    put("  Declared as: %s\n", text);
  else
    put("  Declared as: %.*s...\n", REPORTTEXT_WIDTH - 19, text);
  return 1;
}

int reporttext_refLine(const char* kind, const char* file, const char* line, const char* entity,
                       int pad) {
  // One line per reference, the most frequent line of the text reports:
  // assembled in place rather than through printf.
  if (!g_text.out) return 1;
  // A static buffer reused per call, like the one in put.
  static std::string row;
  row.assign("    ");
  row += s(kind);
  row += " [";
  row += s(file);
  row += ", ";
  row += s(line);
  row += "]   ";
  // Pad spaces shift the entity to a common column; kind "Call", file "a.c", line "12" and pad 2
  // give "    Call [a.c, 12]     f" for entity f.
  if (pad > 0) row.append(static_cast<size_t>(pad), ' ');
  row += s(entity);
  row += '\n';
  std::fwrite(row.data(), 1, row.size(), g_text.out);
  return 1;
}

int reporttextDD(const char* name, const char* kind, const char* file, const char* line,
                 const char* comment) {
  // Three lines are reserved (blank, name, location); the count is 2 plus one per comment line
  // plus one when a file is given, so a long comment can run past the reserved room.
  reporttext_need(3);
  put("\n%s   (%s)\n", s(name), s(kind));
  int lines = 2 + commentLines(comment);
  if (file) {
    put("    [%s, %s]\n", file, s(line));
    ++lines;
  }
  return reporttext_used(lines);
}
