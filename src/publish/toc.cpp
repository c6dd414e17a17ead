// The table of contents of the published output.
#include "publish/toc.h"

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <vector>

#include "kdb/kdb.h"
#include "kdb/model/kdb_kind.h"
#include "kdb/objects/kdb_collection.h"
#include "kdb/model/kdb_metric.h"
#include "lang/proj/lang_c_proj.h"
#include "publish/html.h"
#include "publish/metrics.h"
#include "publish/run.h"

namespace {

const char* const kVersion = "1.4 (Build 410) ";
const char* const kHeadingColor = "#808080";

struct Label {
  const char* metric;
  const char* label;  // null: never shown
};

// Searched in order by tocMetricLabel: an entry with a null label hides its metric from the
// summary, and a metric not listed here is shown under its own name.
const Label kLabels[] = {
    {"CountDeclClass", "Classes"},
    {"CountDeclFile", "Files"},
    {"CountDeclFunction", "Functions"},
    {"CountDeclLibunit", "Libunits"},
    {"CountDeclMethodAll", "Methods"},
    {"CountDeclModule", "Module"},
    {"CountDeclSubprogram", "Subprogram"},
    {"CountLine", "Total lines"},
    {"CountLineBlank", "Blank lines"},
    {"CountLineCode", "Code lines"},
    {"CountLineComment", "Comment lines"},
    {"PercentComment", "Comments"},
    {"CountLineCodeDecl", nullptr},
    {"CountLineCodeExe", nullptr},
    {"CountLineInactive", nullptr},
    {"CountStmtDecl", nullptr},
    {"CountStmtExe", nullptr},
};

// Joins with exactly one separator, so "out" or "out/" with "a.gif" both give "out/a.gif"; an
// empty dir gives "/a.gif".
std::string inDir(const std::string& dir, const char* name) {
  if (!dir.empty() && dir.back() == '/') return dir + name;
  return dir + "/" + name;
}

// Copies a file over the target; false when it could not be copied.
bool copyOver(const std::string& source, const std::string& target) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(source, error)) return false;
  // A source that already is the target counts as copied, so nothing is copied onto itself. When
  // the target does not exist yet this check sets error, but copy_file clears error on success, so
  // the result reflects only the copy.
  if (std::filesystem::equivalent(source, target, error)) return true;
  std::filesystem::copy_file(source, target, std::filesystem::copy_options::overwrite_existing, error);
  return !error;
}

// Formats the current local time into a 128-byte buffer; a result that does not fit makes strftime
// return 0, which gives an empty string.
std::string localTime(const char* format) {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char text[128];
  const size_t length = std::strftime(text, sizeof text, format, &tm);
  return std::string(text, length);
}

// The height of the banner frame: a number (or a percentage), "100" for
// anything else, so the key cannot break the frame set's attribute.
std::string frameHeight(const char* value) {
  // "120" and "40%" are kept, while null, "", "%", "12px" and "5%%" all give "100", because the
  // digits must be followed by nothing or by exactly one "%".
  const size_t digits = value ? std::strspn(value, "0123456789") : 0;
  if (digits == 0 || (value[digits] != '\0' && std::strcmp(value + digits, "%") != 0)) return "100";
  return value;
}

// The configured header page; an unset path and an empty one both count as no header.
const char* headerPath() {
  const char* header = nullptr;
  cProjGetZpTocHeader(&header);
  return header && *header ? header : nullptr;
}

// Gives whether the report row is enabled and always leaves a non-null title, empty when the row
// has none, so callers can print it directly.
bool rowTitle(int row, const char** title) {
  const bool enabled = runRowEnabled(row, title);
  if (!*title) *title = "";
  return enabled;
}

void bodyTag(Html& page, const char* background, const char* text) {
  page.printf("<body bgcolor=\"%s\" text=\"%s\">", background, text);
}

// The head of header.html, footer.html and toc.html and their body tag.
void pageStart(Html& page, const char* background, const char* text) {
  page.html(1);
  page.head(1);
  page.meta();
  page.head(0);
  bodyTag(page, background, text);
}

// The heading of a section or of the additional info.
void heading(Html& page, const std::string& text) {
  page.printf("<i><font face=\"Arial, Helvetica, sans-serif\" size=\"2\" color=\"%s\">", kHeadingColor);
  page.write("<font size=\"+1\">");
  page.write("<b>");
  page.text(text.c_str());
  page.newline();
  page.write("</b>");
  page.write("</font>");
  page.write("</font></i>");
}

// One report: linked in a new window when enabled, else its name alone.
void reportItem(Html& page, int row, const std::string& address) {
  const char* title = nullptr;
  const bool enabled = rowTitle(row, &title);
  page.listItem(1);
  if (enabled) {
    page.linkNewWindow(address.c_str(), title);
  } else {
    page.text(title);
    page.newline();
  }
  page.listItem(0);
}

// "(csv)" or "(html)": a link when enabled, else plain.
void smallLink(Html& page, bool enabled, const std::string& address, const char* text) {
  page.write("<font size=\"-1\">");
  if (enabled)
    page.linkNewWindow(address.c_str(), text);
  else
    page.write(text);
  page.write("</font>");
}

// The code review and metrics entries of the project (codeset null, name the
// project name) or of a code set.
void codesetLinks(Html& page, const char* codeset, const std::string& name) {
  // The same safe name the outputs were written under, so the links resolve: a set whose safe name
  // is "core" links "cr/core.pdf", "metrics/core.csv" and "metrics/core/index.html".
  const std::string safe = metricsSetName(name.c_str());
  int all = 1;
  cProjGetZpCollectionsAll(&all);
  const char* perFile = nullptr;
  cProjGetCrPdfPerFile(&perFile);

  const char* title = nullptr;
  // A code set's review is linked whenever its row is enabled; the project's review also needs the
  // collections-all setting to be nonzero, and otherwise its title is shown without a link.
  const bool review = rowTitle(RUN_ROW_CR, &title) && (codeset || all);
  page.listItem(1);
  if (review) {
    // A per-file setting starting with '1' links the HTML review; any other value, or none, links
    // the PDF.
    page.linkNewWindow(("cr/" + safe + (perFile && perFile[0] == '1' ? ".html" : ".pdf")).c_str(), title);
  } else {
    page.text(title);
    page.newline();
  }
  page.br();
  page.listItem(0);

  // title is reused: it now holds the metrics row's title, and the csv and html links share that
  // row's enabled state.
  const bool metrics = rowTitle(RUN_ROW_METRICS, &title);
  page.listItem(1);
  page.text(title);
  page.write(" ");
  smallLink(page, metrics, "metrics/" + safe + ".csv", "(csv)");
  page.write(" ");
  smallLink(page, metrics, "metrics/" + safe + "/index.html", "(html)");
  page.br();
  page.listItem(0);
  page.br();
}

// The size metrics of the project (codeset null) or of a code set.
void metricsSummary(Html& page, const char* codeset) {
  metricsTableBegin(page);
  const char* const* names = nullptr;
  // The names are copied into owned strings before any value is looked up; a null array or null
  // entries add nothing.
  const int count = CollectionMetricNames(&names);
  std::vector<std::string> metrics;
  for (int i = 0; names && i < count; ++i)
    if (names[i]) metrics.emplace_back(names[i]);
  for (const std::string& metric : metrics) {
    const char* label = tocMetricLabel(metric.c_str());
    if (!label) continue;
    // A code set's value comes from its collection, the project's from the database metric of the
    // same name.
    const double value =
        codeset ? CollectionMetricValue(codeset, metric.c_str()) : kdbDbMetricValue(kdbMetricLookup(metric.c_str()));
    // Fractions are truncated, and zero, negative, NaN or too-large values give 0, whose row is
    // skipped; for example 1234.9 shows "1234", and a PercentComment of 23.6 shows "23%".
    const unsigned long whole = value > 0.0 && value < 4294967295.0 ? static_cast<unsigned long>(value) : 0;
    if (whole == 0) continue;
    metricsTableRow(page, label, std::to_string(whole) + (metric == "PercentComment" ? "%" : ""));
  }
  metricsTableEnd(page);
}

// Writes one section of toc.html as a two-column table: the report list on the left, the size
// metrics on the right. Only the project section lists navigation, the API documentation (when
// available) and the three report indexes ahead of the review and metrics entries that every
// section has.
void section(Html& page, const char* codeset, const std::string& name, bool project) {
  page.center(1);
  page.line("<table width=\"80%\" border=\"0\" cellpadding=\"0\">");
  page.line("<tr>");
  page.line("  <td width=\"40%\">");
  page.line("    <div align=\"left\">");
  heading(page, (project ? "Project: " : "Codeset: ") + name);
  page.list(1);
  if (project) {
    const char* title = nullptr;
    reportItem(page, RUN_ROW_NAV, "nav/index.html");
    if (runApidocAvailable()) {
      const bool enabled = rowTitle(RUN_ROW_APIDOC, &title);
      page.listItem(1);
      page.text(title);
      page.write(" ");
      // The compiled help needs the HTML Help compiler, which this program
      // does not look for: "(chm)" stays plain.
      smallLink(page, false, "apidoc/apidoc.chm", "(chm)");
      page.write(" ");
      smallLink(page, enabled, "apidoc/index.html", "(html)");
      page.listItem(0);
    }
    reportItem(page, RUN_ROW_KENREPORTS, "kenreports/index.html");
    reportItem(page, RUN_ROW_IOREPORTS, "ioreports/ioreports.html");
    reportItem(page, RUN_ROW_GLOBALREPORTS, "globalreports/globalreports.html");
  }
  codesetLinks(page, codeset, name);
  page.list(0);
  page.line("    </div>");
  page.line("  </td>");
  page.line("  <td width=\"40%\">");
  page.line("    <div align=\"center\">");
  metricsSummary(page, codeset);
  page.line("      </div>");
  page.line("  </td>");
  page.line("</tr>");
  page.line("</table>");
  page.center(0);
  page.br();
}

}  // namespace

const char* tocMetricLabel(const char* metric) {
  for (const Label& label : kLabels)
    if (metric && std::strcmp(label.metric, metric) == 0) return label.label;
  return metric;
}

// A null project name becomes empty. language_ is read first because CopyImages picks the
// explanation image by it and WriteToc links that same image; the images are copied before the
// pages that show them are written.
Toc::Toc(const char* projectName, const std::string& outputRoot, const std::string& templateDir)
    : project_(projectName ? projectName : ""), root_(outputRoot), templates_(templateDir) {
  language_ = kdbDbLanguage();
  CopyImages();
  WriteIndex();
  WriteHeader();
  WriteFooter();
  WriteToc();
}

// True only for a set, non-empty path naming an existing regular file; WriteIndex and WriteHeader
// each check it separately.
bool Toc::CustomHeader() const {
  const char* header = headerPath();
  std::error_code error;
  return header && std::filesystem::is_regular_file(header, error);
}

void Toc::CopyImages() const {
  // A failed copy is not reported, and the pages are written regardless.
  std::vector<const char*> images = {"VLT_Logo.gif", "topbar.jpg"};
  // Only Ada and C databases get an explanation image, the one WriteToc links under Additional
  // Info for those two languages.
  if (language_ == KDB_LANG_ADA) images.push_back("cr_ada_explained.jpg");
  if (language_ == KDB_LANG_C) images.push_back("cr_c_explained.jpg");
  for (const char* image : images) copyOver(inDir(templates_, image), inDir(root_, image));
}

void Toc::WriteIndex() const {
  Html page(inDir(root_, "index.html"));
  if (page.failed()) return;
  // The banner frame is 100 high unless a custom header exists; then its stored height goes
  // through frameHeight, so "120" gives rows "120,*,60" while "abc" keeps "100".
  std::string height = "100";
  if (CustomHeader()) {
    const char* stored = nullptr;
    cProjGetZpTocHeaderHeight(&stored);
    height = frameHeight(stored);
  }
  page.html(1);
  page.head(1);
  page.title("PressMark Table of Contents");
  page.meta();
  page.head(0);
  page.printf(
      "<frameset rows=\"%s,*,60\" cols=\"*\" frameborder=\"no\" border=\"1\" framespacing=\"0\" bgcolor=\"%s\">",
      height.c_str(), "#000061");
  page.newline();
  page.line("<frame name=\"header\" scrolling=\"no\" resize  src=\"header.html\">");
  page.line("<frame name=\"toc\"   scrolling=\"yes\" resize src=\"toc.html\">");
  page.line("<frame name=\"footer\" scrolling=\"no\" resize src=\"footer.html\">");
  page.line("</frameset>");
  page.line("<noframes>");
  bodyTag(page, "#eeeeee", "#FFFFFF");
  page.newline();
  page.line("Sorry your browser doesn't support frames.");
  page.line("</body>");
  page.line("</noframes> ");
  page.html(0);
}

void Toc::WriteHeader() const {
  const std::string target = inDir(root_, "header.html");
  // A header of the project's own replaces the banner; one that cannot be
  // copied leaves the banner, so the frame never shows a missing page.
  if (CustomHeader() && copyOver(headerPath(), target)) return;
  Html page(target);
  if (page.failed()) return;
  pageStart(page, "#000061", "#000000");
  page.printf("<div align=\"center\"><b><img src=\"%s\" width=\"800\" height=\"76\"></b></div>", "topbar.jpg");
  page.newline();
  page.line("</body>");
  page.html(0);
}

void Toc::WriteFooter() const {
  Html page(inDir(root_, "footer.html"));
  if (page.failed()) return;
  pageStart(page, "#ccccee", "#000000");
  page.newline();
  page.line("<table width=\"100%\" height=\"100%\" border=\"0\" cellpadding=\"0\">");
  page.line("<tr>");
  page.line("  <td width=\"33%\">");
  page.line("    <div align=\"center\">");
  page.printf("      <font size=\"-1\">PressMark Version %s<br>", kVersion);
  page.newline();
  page.write("      Published with the Kenwise analysis tools</font>");
  page.line("</br>");
  page.line("    </div>");
  page.line("  </td>");
  page.line("  <td width=\"33%\">");
  page.line("    <div align=\"center\">");
  // Day, abbreviated month and year, then the locale's time representation.
  page.printf("      <font size=\"-1\"><b>Generated</b>: %s</font><br>", localTime("%d-%b-%Y at %X").c_str());
  page.newline();
  page.write("        <font size=\"-1\">View generation ");
  page.linkNewWindow("genlog.html", "log file");
  page.write(".");
  page.newline();
  page.line("        </font><br>");
  page.line("      </div>");
  page.line("  </td>");
  page.line("  </tr>");
  page.line("</table>");
  page.line("</body>");
  page.html(0);
}

void Toc::WriteToc() const {
  Html page(inDir(root_, "toc.html"));
  if (page.failed()) return;
  pageStart(page, "#eeeeee", "#000000");
  page.center(1);
  page.line("<p>&nbsp;</p>");
  page.line("<p><font size=\"5\"><b><strong><u><font size=\"+3\">Pressmark Reports</font></u></strong></b></font></p>");
  page.center(0);
  page.br();

  // The project section is always written; code set sections follow only when the collections-all
  // setting is 0, one per selected set, and each name serves both as the collection key and as the
  // displayed name.
  section(page, nullptr, project_, true);
  int all = 1;
  cProjGetZpCollectionsAll(&all);
  if (!all)
    for (const std::string& codeset : metricsSelectedCodesets()) section(page, codeset.c_str(), codeset, false);

  // Additional Info is written only for Ada and C, linking the explanation image that CopyImages
  // copied for that language.
  if (language_ == KDB_LANG_C || language_ == KDB_LANG_ADA) {
    page.center(1);
    page.write("<p align=\"center\">");
    heading(page, "Additional Info");
    page.line("</p>");
    page.center(0);
    page.write("<font>");
    page.center(1);
    page.linkNewWindow(language_ == KDB_LANG_ADA ? "cr_ada_explained.jpg" : "cr_c_explained.jpg",
                       "How to read Code Review output");
    page.center(0);
    page.write("</font>");
    page.br();
  }
  page.line("</body>");
  page.html(0);
}
