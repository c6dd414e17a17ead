// The frame of the Ada report site: starting and ending it, the fixed pages
// (frameset, title, glossary, table of contents, entity index), opening and
// closing report pages, page splitting with the index bar, and the links.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdarg>

#include "kdb/model/kdb_library.h"
#include "kdb/model/kdb_metric.h"
#include "kdb/model/kdb_ref.h"
#include "kdb/objects/kdb_project.h"
#include "lang/proj/lang_ada_proj.h"
#include "publish/adareport/ada_reporthtml_state.h"
#include "publish/adareport/ada_reporttext.h"
#include "util/memory/mem.h"
#include "util/system/fil.h"
#include "util/system/sysfile.h"
#include "util/text/str.h"

namespace adarep {

// Declared ahead of the unnamed namespace because closeSplitPage calls it, while its definition
// further down in adarep reads the page starts and the current page of the open report.
void writeIndexBar();

namespace {

const char* const kProduct = "Kenwise for Ada";

// The flag starts at 1, so a report counts as enabled unless the project's report setting sets it
// to 0.
int projectReportFlag(const char* title) {
  int flag = 1;
  adaProjGetReportEnabled(title, &flag);
  return flag;
}

// The page close of a split page and of an unsplit report.
void closeSplitPage() {
  // Nothing is written when no page is open. This covers an unsplit report whose page failed to
  // open, and a split report before its first PageSwitch.
  SiteState& s = site();
  if (!s.page.isOpen()) return;
  // A metrics report ends its table and any other report ends its pre block, matching the head
  // that was written for it.
  s.page.put(s.tableMode ? "</table><p><hr>\n" : "</pre><hr>\n");
  // The index bar closes the page as it opened it.
  writeIndexBar();
  s.page.put("</body></html>");
  s.page.close();
}

// A fixed page: written as a report of that base name with split off.
bool openFixedPage(const char* base) {
  // Resets the report state so that reporthtml_ReportClose takes its unsplit branch. The -1 row
  // and null list keep fixed pages apart from report rows.
  SiteState& s = site();
  s.row = -1;
  s.base = base;
  s.list = nullptr;
  s.empty = true;
  s.splitActive = false;
  s.tableMode = false;
  s.currentPage = -1;
  return s.page.open(sitePath(std::string(base) + ".html"));
}

// A logo counts as a local file only when it names a regular file that this process can read.
// Anything else, such as a web address, is used as given.
bool isReadableFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), R_OK) == 0;
}

// The title logo's value, or "" when the project has none (a value shorter
// than 9 characters counts as none).
std::string logoValue() {
  const char* logo = nullptr;
  kdb_pGetKenHtmlReportLogo(&logo);
  if (!logo || std::string_view(logo).size() < 9) return {};
  return logo;
}

// The right frame's source: a copy of a local logo file in the site, else
// the logo's value (a web address), else the title page.
std::string titleSource(const std::string& logo) {
  // No logo gives the title page. With a readable file "logos/a.gif" the site gets a copy named
  // "TITLEPAGEa.gif", and that name is returned. If the copy fails, the error is reported and the
  // original value is returned.
  if (logo.empty()) return "title.html";
  if (isReadableFile(logo)) {
    char* base = nullptr;
    filNameSplit(logo.c_str(), nullptr, &base);
    const std::string copy = std::string("TITLEPAGE") + (base ? base : "");
    memFree(base, "adarep titleSource");
    if (sysfileCopy(logo.c_str(), sitePath(copy).c_str()) == 0) return copy;
    sendFileError(sitePath(copy).c_str());
  }
  return logo;
}

void writeIndex(const std::string& source) {
  SiteState& s = site();
  // A two-column frameset: the table of contents on the left and the "vlt" frame on the right,
  // which every table-of-contents link targets.
  if (!openFixedPage("index")) return;
  HtmlPage& page = s.page;
  page.printf("<html><head><title>%s Results</title>", kProduct);
  // The drop-down index bar of split mode 2 calls parent.showThisIndex. That is why the script
  // goes into this frameset page and only in that mode with scripts allowed.
  if (s.allowScripts && s.mode == 2) {
    page.put(kSplitIndexScript);
  }
  page.put("</head>");
  page.put("<FRAMESET COLS=\"30%,*\"><NOFRAME>You don't seem to have frames capability, go to");
  page.printf("<a href= \"table_of_contents.html\">%s Table of Contents</a>", kProduct);
  page.put("</NOFRAME><FRAME SRC=\"table_of_contents.html\" SCROLLING=\"auto\" NAME=\"contents\" >");
  page.printf("<FRAME SRC=\"%s\" SCROLLLING=\"auto\" NAME=\"vlt\" ></FRAMESET></html>",
              htmlEscape(source.c_str()).c_str());
  reporthtml_ReportClose();
}

// A missing metric is passed on as 0.
unsigned long projectCount(const char* name) {
  KdbMetric* metric = kdbMetricLookupName(name);
  return reportCount(metric ? kdbDbMetricValue(metric) : 0);
}

void writeTitle() {
  SiteState& s = site();
  if (!openFixedPage("title")) return;
  HtmlPage& page = s.page;
  page.printf("<html><head><title>%s Html output</title></head><body bgcolor=\"#ffffff\" TEXT=\"#000000\">",
              kProduct);
  page.put("<center><table height=\"10%\" width=\"100%\"> <tr><TD BGCOLOR=\"#ffffff\"></TD></TABLE>");
  page.put("<table height=\"20%\" width=\"37%\" border=2>");
  page.put("<tr><TD BGCOLOR=\"#0000aa\"><center><font size=7 color=white ><strong><i>VLT</i><strong></font>\n");
  page.put("<p><font  color=white size=5><i>Kenwise your software</i></font></center>");
  page.put("</TD></TABLE><p><table height=\"5%\" width=\"100%\"> <tr><TD BGCOLOR=\"#ffffff\"></TD></TABLE>");
  page.put("<table><tr><td colspan=2><B>Project Metrics<B></td></tr>");
  const struct {
    const char* label;
    const char* metric;
  } rows[] = {{"Files:", "CountDeclFile"},
              {"Library Units:", "CountDeclLibunit"},
              {"Lines:", "CountLine"},
              {"Blank Lines:", "CountLineBlank"},
              {"Code Lines:", "CountLineCode"},
              {"Comment Lines:", "CountLineComment"},
              {"Declarative Statements:", "CountStmtDecl"},
              {"Executable Statements:", "CountStmtExe"}};
  for (const auto& row : rows)
    page.printf("<tr><td>%s</td><td align=right>%lu</td></tr>", row.label, projectCount(row.metric));
  // The ratio is printed with two decimals, so a missing metric shows as 0.00.
  KdbMetric* ratio = kdbMetricLookupName("RatioCommentToCode");
  page.printf("<tr><td>Ratio Comment/Code:</td><td align=right>%.2f</td></tr>", ratio ? kdbDbMetricValue(ratio) : 0.0);
  page.put("</table><p>");
  page.put("<font size=5><b>Veltrane, Inc.</b></font><br><font size=3>");
  page.put("<a href=\"mailto:support@kenwise.example\">support@kenwise.example</a><br>");
  page.put("<a href=\"https://www.kenwise.example/\">www.kenwise.example</a></font>");
  page.put("</center></body></html>");
  reporthtml_ReportClose();
}

void writeGlossary() {
  SiteState& s = site();
  if (!openFixedPage("glossary")) return;
  HtmlPage& page = s.page;
  static const char* const kLines[] = {
      "<html><head><title>Metrics Glossary</title></head>",
      "<body bgcolor=\"#ffffff\" TEXT=\"#000000\"><h2>Metrics Glossary</h2><hr>",
      "<p><a name=\"Cyclomatic\"><Strong>Cyclomatic</Strong></a>:",
      "The measure of the complexity of a function's decision ",
      "structure. The cyclomatic complexity is also the ",
      "number of basis, or independent, paths through a module. Sometimes ",
      "also called the \"McCabe Complexity\" after its originator.<br>",
      " <i><u>For a precise definition see:</u></i><br>",
      " NIST Special Publication 500-235 Structured Testing:<br>",
      " A Testing Methodology Using the Cyclomatic Complexity Metric<br>",
      "<a href=\"https://csrc.nist.gov/publications/detail/sp/500-235/final\">NIST SP 500-235</a>",
      "<p><a name=\"Decls\"><strong>Declarations</Strong></a>: total number of declarations",
      "<p><a name=\"Lines\"><strong>Lines</Strong></a>: total lines (in a function or file or project)",
      "<p><a name=\"Blank\"><strong>Lines Blank</Strong></a>: total lines without any code/comment ",
      "<p><a name=\"Code\"><strong>Lines Code</Strong></a>: total lines that have any code on them",
      "<p><a name=\"Comment\"><strong>Lines Comment</Strong></a>: total lines that have comments on them",
      "<p><a name=\"Lines-dec\"><strong>Lines Declarative</Strong></a>: total lines that have declarative Ada "
      "code on them",
      "<p><a name=\"Lines-exe\"><strong>Lines Executable</Strong></a>: total lines that have executable Ada "
      "code on them",
      "<p><a name=\"PComment\"><strong>Ratio Comment/Code</strong></a>: comment lines / code lines",
      "<p><a name=\"Modified\"><strong>Modified</strong></a>: cyclomatic except each case statement is not "
      "counted;",
      "the entire switch counts as 1 ",
      "<p><a name=\"Strict\"><strong>Strict</strong></a>: Cyclomatic complexity except each short-circuit "
      "operator adds 1 to the complexity.",
      "<p><a name=\"Essential\"><strong>Essential</strong></a>: Essential complexity of a program unit. "
      "Measures amount of unstructured code in a module",
      "<p><a name=\"Stmt-exe\"><strong>Statements executable</Strong></a>: total statements in executable Ada "
      "code",
      "<p><a name=\"Stmt-dec\"><strong>Statements declarative</Strong></a>: total statements in declarative "
      "Ada code",
      "<p>Note, code+comment+blank != lines, as some lines might ",
      " have both code and comment</html></body>",
  };
  for (const char* line : kLines) page.put(line);
  reporthtml_ReportClose();
}

void writeEntityIndex() {
  SiteState& s = site();
  // ReportOpen binds the dictionary row's entity list. When split is off, it has already opened
  // "entity_index.html".
  reporthtml_ReportOpen(kRowDictionary, "entity_index");
  // The index is a page of its own whatever the split.
  s.splitActive = false;
  // Opens the page itself when split mode left it closed.
  if (!s.page.isOpen() && !s.page.open(sitePath("entity_index.html"))) return;
  s.page.put("<html><head><title>Entity Index</title></head><body>");
  s.page.put("<h3>List of all Report Entities</h3><hr>");
  std::string last;
  bool any = false;
  // Without a bound list the loop runs over an empty list and the page has only its headings.
  for (KdbEntity* entity : s.list ? *s.list : EntityList{}) {
    if (stopRequested()) break;
    const std::string name = ada_reportDisplayName(entity);
    // Only a name equal to the previous one, ignoring case, is skipped, so duplicates are dropped
    // only when they come one after another.
    if (any && strICmp(name.c_str(), last.c_str()) == 0) continue;
    s.page.put(reporthtml_DictionaryLink(name.c_str(), entity));
    s.page.put("<br>\n");
    last = name;
    any = true;
  }
  s.page.put("</body></html>");
  s.page.close();
}

// Called once, from reporthtmlEnd, after every report is written.
void closeToc() {
  SiteState& s = site();
  if (!s.toc.isOpen()) return;
  // The entity index is written only here, when the dictionary was enabled in reporthtmlBegin, so
  // the "(Index)" link in the table of contents has a target.
  if (s.dictionaryEnabled) writeEntityIndex();
  if (s.date) {
    s.toc.put("<p><hr>\n");
    s.toc.put("<FONT SIZE='-2'>");
    s.toc.put("<b>Generated on:</b> ");
    s.toc.put(reportDateText());
    s.toc.put("</FONT>");
  }
  s.toc.put("</body></html>\n");
  s.toc.close();
}

}  // namespace

// ---- state and files ----

SiteState& site() {
  // One site state for the whole process, created on first use and shared by every function here.
  static SiteState s;
  return s;
}

std::string sitePath(const std::string& name) { return site().dir + "/" + name; }

HtmlPage::~HtmlPage() {
  if (file_) std::fclose(file_);
}

bool HtmlPage::open(const std::string& path) {
  // Any file already open on this page is closed first, so one HtmlPage can be reused for page
  // after page.
  close();
  // The path is normalised when possible. It is kept for error messages and for
  // reporthtml_PageFileName.
  char* normal = filNameStd(path.c_str(), 1, nullptr);
  path_ = normal ? normal : path;
  memFree(normal, "adarep HtmlPage::open");
  file_ = sysfileOpenOutputStream(path_.c_str());
  if (!file_) sendFileError(path_.c_str());
  return file_ != nullptr;
}

void HtmlPage::close() {
  if (!file_) return;
  // file_ is cleared before the stream is closed, so a second close does nothing. A failed close
  // is reported with the page's path.
  std::FILE* file = file_;
  file_ = nullptr;
  if (sysfileCloseStream(file) != SYSFILE_OK) sendFileError(path_.c_str());
}

void HtmlPage::put(std::string_view text) {
  // Without an open file the text is dropped, so writes after a failed open go nowhere.
  if (file_ && !text.empty()) std::fwrite(text.data(), 1, text.size(), file_);
}

void HtmlPage::printf(const char* format, ...) {
  if (!file_) return;
  va_list args;
  va_start(args, format);
  std::vfprintf(file_, format, args);
  va_end(args);
}

// ---- the site ----

void reporthtmlBegin(const char* directory, int splitMode, int splitCount, int date) {
  SiteState& s = site();
  // Any pages or colours left from an earlier site are released before the new one starts.
  reporthtml_FreeColours();
  s.page.close();
  s.toc.close();
  // A split mode outside 0 to 2 becomes 0, which means no split. A split count of 0 or below
  // becomes 1.
  s.mode = splitMode >= 0 && splitMode <= 2 ? splitMode : 0;
  s.splitCount = splitCount > 0 ? splitCount : 1;
  s.date = date;
  int scripts = 1;
  adaProjGetHtmlAllowScripts(&scripts);
  s.allowScripts = scripts != 0;
  KdbEntity** files = nullptr;
  int fileCount = 0;
  kdbListFile(&files, &fileCount);
  s.found.clear();
  // The file-existence cache holds at most one entry per file in the database, which matches one
  // annotated page per file.
  s.foundCapacity = fileCount > 0 ? static_cast<size_t>(fileCount) : 0;
  // With no directory the site stays closed. ReportOpen then returns 0 and every link is written
  // without an anchor, because dir is empty.
  if (!directory || !*directory) {
    s.dir.clear();
    return;
  }
  s.dir = directory;
  // Set here so the state is in place from the start; openFixedPage clears it for each fixed page.
  s.splitActive = s.mode != 0;
  // The dictionary is linked only when this run writes it.
  s.dictionaryEnabled = projectReportFlag("Data Dictionary") && reportWritten(kRowDictionary);
  const char* xrefs[4] = {"Program Unit Cross Reference", "Object Cross Reference", "Type Cross Reference",
                          "Exception Cross Reference"};
  for (int i = 0; i < 4; ++i) s.xrefEnabled[i] = projectReportFlag(xrefs[i]) != 0;
  int dotRefs = 1;
  adaProjGetHtmlLinkDotRef(&dotRefs);
  s.dotRefLinks = dotRefs != 0;
  reporthtml_ReadColours();
  const int tab = adaProjGetTabsize();
  // A tab size of 0 or below falls back to 8.
  s.tabSize = tab > 0 ? tab : 8;

  const std::string source = titleSource(logoValue());
  writeIndex(source);
  // A logo value too short to count leaves the frame on the title page: it
  // is written whenever the frame shows it.
  if (source == "title.html") writeTitle();
  writeGlossary();
  // In mode 2 each row's page starts are computed up front. Any report, and any link into the
  // dictionary, can then find the page of a name before that report is written.
  if (s.mode == 2)
    for (int row = 0; row < kReportRows; ++row)
      if (row != kRowProjectMetrics) s.countIndex[row] = SetEntCountIndex(row, ada_reportItemsFor(row), s.splitCount);
  // The fixed pages turned split off. Split is restored here and saved, and ReportOpen copies the
  // saved value for each report.
  s.splitActive = s.mode != 0;
  s.savedSplit = s.splitActive;

  // If the table of contents cannot open, it stays closed. Its later writes are dropped, and
  // closeToc does nothing, so no entity index is written.
  if (!s.toc.open(sitePath("table_of_contents.html"))) return;
  s.toc.printf("<html><head><title>%s Table of Contents</title></head>", kProduct);
  s.toc.printf("<body bgcolor=\"#ffffff\"><center><h1>%s</h1><p>", kProduct);
  if (s.dictionaryEnabled)
    s.toc.put("<h2>Table of Contents</h2><font size=-1> <a TARGET=\"vlt\" href=\"entity_index.html\">(Index)</a>"
              "</font></center><hr><p>\n");
  else
    s.toc.put("<h2>Table of Contents</h2></center><hr><p>\n");
}

void reporthtmlEnd() {
  SiteState& s = site();
  // The report page is closed before closeToc, because writing the entity index reuses the page.
  // All of this must happen while dir still holds the site directory.
  s.page.close();
  closeToc();
  for (auto& starts : s.countIndex) starts.clear();
  reporthtml_FreeColours();
  s.found.clear();
  s.foundCapacity = 0;
  s.row = -1;
  s.list = nullptr;
  s.dir.clear();
}

int reporthtml_ReportOpen(int row, const char* base) {
  SiteState& s = site();
  s.page.close();
  s.row = row;
  // The list is held by pointer and must stay valid until the next ReportOpen or reporthtmlEnd.
  s.list = &ada_reportItemsFor(row);
  // The project metrics have no entities but always a page.
  s.empty = s.list->empty() && row != kRowProjectMetrics;
  s.tableMode = false;
  // Project metrics are never split, because they have no entities to page by.
  s.splitActive = s.savedSplit && row != kRowProjectMetrics;
  std::fill(std::begin(s.letterFlags), std::end(s.letterFlags), false);
  s.starts.clear();
  if (s.mode == 1) {
    // Mode 1 has one start per letter page. A page's flag is set when at least one entity's
    // display name falls on it, and unflagged pages get no link in the index bar.
    for (int i = 0; i < kLetterPageCount; ++i) s.starts.emplace_back(letterPageName(i));
    for (KdbEntity* entity : *s.list) s.letterFlags[letterPageOf(ada_reportDisplayNameFor(row, entity).c_str())] = true;
  } else if (s.mode == 2 && row >= 0 && row < kReportRows) {
    // Mode 2 takes the starts computed for this row in reporthtmlBegin.
    s.starts = s.countIndex[row];
  }
  s.base = base ? base : "";
  s.currentPage = -1;
  if (s.dir.empty()) return 0;
  // Unsplit reports write to "<base>.html" at once. Split reports return 1 with no page open,
  // because PageSwitch opens each page on demand.
  if (!s.splitActive) return s.page.open(sitePath(s.base + ".html")) ? 1 : 0;
  return 1;
}

std::string reporthtml_TOC_PageName(const char* base) {
  const SiteState& s = site();
  const std::string name = base ? base : "";
  if (!s.splitActive) return name;
  if (s.mode == 1) {
    // Mode 1 links to the first letter page that has an entity. Flags set only for the second and
    // fifth pages give the second page. With no flag set it falls back to the last letter page.
    int page = kLetterPageCount - 1;
    for (int i = 0; i < kLetterPageCount; ++i)
      if (s.letterFlags[i]) {
        page = i;
        break;
      }
    return name + "_" + letterPageName(page);
  }
  // A mode 2 report always starts on page "_0".
  return name + "_0";
}

void reporthtml_TOC_WriteEntry(const char* page, const char* title) {
  SiteState& s = site();
  // The title is kept, because PageSwitch puts it in the title and heading of each split page.
  // This call must therefore come before the report's first PageSwitch.
  s.title = title ? title : "";
  const std::string shown = htmlEscape(s.title.c_str());
  // An empty report has no page worth opening, so its title is listed without a link.
  if (s.empty)
    s.toc.printf("<br><p>%s\n", shown.c_str());
  else
    s.toc.printf("<br><p><a TARGET=\"vlt\" href=\"%s.html\">%s</a>\n", htmlEscape(page).c_str(), shown.c_str());
}

std::string reporthtml_GenericHead(const std::string& title) {
  const std::string shown = htmlEscape(title.c_str());
  return "<html><head><title>" + shown + "</title></head><body bgcolor=\"#ffffff\" TEXT=\"#000000\"><h2>" + shown +
         "</h2><hr><pre>\n";
}

void reporthtml_SetTableMode(bool on) { site().tableMode = on; }

void reporthtml_Put(std::string_view text) { site().page.put(text); }

bool reporthtml_SplitActive() { return site().splitActive; }

std::string reporthtml_PageFileName() {
  const HtmlPage& page = site().page;
  if (!page.isOpen()) return {};
  const size_t slash = page.path().find_last_of("/\\");
  return slash == std::string::npos ? page.path() : page.path().substr(slash + 1);
}

void writeIndexBar() {
  SiteState& s = site();
  // A single page, or none, gets no index bar.
  if (s.starts.size() < 2) return;
  HtmlPage& page = s.page;
  const std::string base = htmlEscape(s.base.c_str());
  // In mode 2 with scripts, a drop-down list is written with one option per page, each named
  // "<base>_<n>.html". The option of currentPage is preselected, which is why closeSplitPage
  // writes the bar before currentPage moves on.
  if (s.mode == 2 && s.allowScripts) {
    page.put("<FORM NAME=\"Splitindex\" onSubmit=\"return false;\">");
    page.put("Page Start Index : <SELECT NAME=\"findA\" onChange=\"parent.showThisIndex(this.form)\">");
    for (size_t i = 0; i < s.starts.size(); ++i)
      page.printf(static_cast<int>(i) == s.currentPage ? "<OPTION SELECTED VALUE=\"%s_%d.html\">%s\n"
                                                       : "<OPTION VALUE=\"%s_%d.html\">%s\n",
                  base.c_str(), static_cast<int>(i), htmlEscape(s.starts[i].c_str()).c_str());
    page.put("</SELECT></form>");
    return;
  }
  page.put("<table BORDER CELLPADDING=4><tr>");
  for (size_t i = 0; i < s.starts.size(); ++i) {
    // In mode 1 the position i in starts is also the letter page number.
    if (s.mode == 1) {
      if (s.letterFlags[i])
        page.printf("<td><a href=\"%s_%s.html\">%s</a></td>", base.c_str(), letterPageName(static_cast<int>(i)),
                    letterPageName(static_cast<int>(i)));
      else
        page.printf("<td>%s</td>", letterPageName(static_cast<int>(i)));
    } else {
      // The first two characters of the start name (fewer for a shorter one).
      page.printf("<td><a href=\"%s_%d.html\">%s</a></td>", base.c_str(), static_cast<int>(i),
                  htmlEscape(s.starts[i].substr(0, 2).c_str()).c_str());
    }
  }
  page.put("</tr></table>");
}

int reporthtml_PageSwitch(const char* name) {
  SiteState& s = site();
  // Without split or a site directory, every entity goes on the one current page.
  if (!s.splitActive || s.dir.empty()) return 0;
  const int last = static_cast<int>(s.starts.size()) - 1;
  // Once the last page is open no later page can follow, so the lookup is skipped.
  if (s.currentPage == last && s.currentPage >= 0) return 0;
  const int page = reporthtml_PageOf(s.row, name);
  if (page == s.currentPage) return 0;
  // The previous page, if any, is closed first: its bar still shows the old currentPage as
  // selected.
  closeSplitPage();
  s.currentPage = page;
  // Mode 1 pages are named by letter, for example "<base>_<letter>.html". Mode 2 pages are
  // numbered, for example "<base>_3.html".
  const std::string pageName = s.mode == 1 ? letterPageName(page) : std::to_string(page);
  // On failure -1 tells the caller to skip this entity's lines. currentPage already holds the new
  // page.
  if (!s.page.open(sitePath(s.base + "_" + pageName + ".html"))) return -1;
  const std::string title = htmlEscape(s.title.c_str());
  // The start name goes in the window title. A page number outside the starts falls back to the
  // page name.
  const std::string start = page >= 0 && page < static_cast<int>(s.starts.size()) ? s.starts[page] : pageName;
  s.page.printf("<html><head><title>%s [%s]</title></head>", title.c_str(), htmlEscape(start.c_str()).c_str());
  s.page.printf("<body bgcolor=\"#ffffff\" TEXT=\"#000000\"><h2>%s</h2><hr>\n", title.c_str());
  writeIndexBar();
  s.page.put("<pre>\n");
  return 1;
}

void reporthtml_ReportClose() {
  SiteState& s = site();
  // A split report closes only its current page, which also gets the index bar. Earlier pages were
  // closed as PageSwitch moved on.
  if (s.splitActive) {
    closeSplitPage();
    return;
  }
  if (!s.page.isOpen()) return;
  // An unsplit report ends with its table or pre block, then the page is closed.
  s.page.put(s.tableMode ? "</table></body></html>" : "</pre></body></html>");
  s.page.close();
}

// ---- splitting ----

std::vector<std::string> SetEntCountIndex(int row, const EntityList& list, int splitCount) {
  std::vector<std::string> names;
  names.reserve(list.size());
  // Pages are cut by the names the row displays, so the row's list is expected to be sorted by
  // those names.
  for (KdbEntity* entity : list) names.push_back(ada_reportDisplayNameFor(row, entity));
  return pageStartNames(names, splitCount);
}

std::vector<std::string> pageStartNames(const std::vector<std::string>& names, int splitCount) {
  std::vector<std::string> starts;
  if (names.empty()) return starts;
  // A split count below 1 counts as 1. The first name always starts page 0.
  const size_t size = static_cast<size_t>(std::max(1, splitCount));
  starts.push_back(names[0]);
  size_t count = 0;
  for (size_t i = 0; i < names.size(); ++i) {
    // count holds the entries on the current page, including entry i. Example with splitCount 2
    // and names a, b, b, c: page 0 is full at i=1, the equal b at j=2 is skipped, c starts page 1,
    // and the starts are a and c.
    if (++count < size) continue;
    // A full page at entry i: the next page starts at the first later entry
    // of another name.
    size_t j = i + 1;
    while (j < names.size() && strICmp(names[j].c_str(), names[i].c_str()) == 0) ++j;
    if (j < names.size()) {
      starts.push_back(names[j]);
      count = 1;
      // With count at 1 for names[j], setting i to j lets the loop's increment resume after the
      // entry that opened the page.
      i = j;
      continue;
    }
    // Only entries of this name remain: they make the last page, unless
    // that page already starts with the name (a second start of the same
    // name would give a page that no entry is written on).
    if (strICmp(starts.back().c_str(), names[i].c_str()) != 0) starts.push_back(names[i]);
    break;
  }
  return starts;
}

int reporthtml_PageOf(int row, const char* name) {
  const SiteState& s = site();
  if (s.mode == 2) {
    // Mode 2 looks a name up in its row's own starts. Any other row, including project metrics,
    // uses the starts of the open report. Modes 0 and 1 page by letter.
    const bool own = row >= 0 && row < kReportRows && row != kRowProjectMetrics;
    return pageOfStartName(own ? s.countIndex[row] : s.starts, name);
  }
  return letterPageOf(name);
}

// ---- links ----

int reporthtml_InDictionary(KdbEntity* entity) {
  // Nothing is in the dictionary when this run does not write it, or when the entity is null.
  if (!entity || !site().dictionaryEnabled) return 0;
  KdbLibrary* library = kdbEntityLibrary(entity);
  const char* libraryName = library ? kdbLibraryName(library) : nullptr;
  // Entities of the library named "standard", compared without case, are left out.
  if (libraryName && strICmp(libraryName, "standard") == 0) return 0;
  if (!kdbEntityIsKind(entity,
                       "ada component,ada constant,ada entry,ada exception,ada function,ada object ~loop,"
                       "ada package,ada parameter,ada procedure,ada protected,ada task,ada type"))
    return 0;
  // For instance copies, callables, packages, protected units and tasks are listed only when
  // something calls, withs, refers to or uses them. Parameters of copies are never listed.
  const bool copy = kdbEntityReferenceCount(entity, "instanceof copy") > 0;
  if (kdbEntityIsKind(entity, "ada entry,ada function,ada package,ada procedure,ada protected,ada task") && copy)
    return kdbEntityReferenceCount(entity, "callby,withby,refby,usepackageby") > 0 ? 1 : 0;
  if (kdbEntityIsKind(entity, "ada parameter") && copy) return 0;
  return 1;
}

std::string dictionaryTarget(KdbEntity* entity, const char* pagingName) {
  const SiteState& s = site();
  std::string target = "dictionary";
  // Mode 0 targets "dictionary.html#<id>". Mode 1 targets "dictionary_<letter>.html#<id>". Mode 2
  // targets "dictionary_<page>.html#<id>", with the page found from the dictionary's own starts.
  if (s.mode == 1) {
    target += "_";
    target += letterPageName(letterPageOf(pagingName));
  } else if (s.mode == 2) {
    target += '_';
    target += std::to_string(reporthtml_PageOf(kRowDictionary, pagingName));
  }
  return target + ".html#" + ada_reportEntityIdText(entity);
}

std::string reporthtml_DictionaryLink(const char* text, KdbEntity* entity) {
  const std::string shown = htmlEscape(text);
  if (!reporthtml_InDictionary(entity)) return shown;
  // The page is chosen by the name the dictionary report displays, not by the text of the link.
  const std::string name = ada_reportDisplayNameFor(kRowDictionary, entity);
  return "<a href=\"" + dictionaryTarget(entity, name.c_str()) + "\">" + shown + "</a>";
}

namespace {

// A file reference shown as `shown` (HTML), linked to the file's annotated
// source page (and line) when that page exists. A line text beginning with
// "0" means no line.
std::string fileLink(const std::string& shown, const char* line, KdbEntity* file) {
  const std::string pageName = ada_reportEntityIdText(file) + ".html";
  // A link is made only when the file's annotated page exists in the site. Existence is checked
  // through the cache.
  const bool page = file && !site().dir.empty() && FindIfFileAlreadyFoundOrAddtoList(sitePath(pageName).c_str());
  // A null line, an empty line and a line starting with "0" all count as no line.
  const bool noLine = !line || line[0] == '0' || line[0] == '\0';
  const std::string lineText = htmlEscape(line);
  // For file "a.adb" and line "12", with no page this gives "   [a.adb, 12]". With a page it gives
  // "   [<a href="<id>.html#12">a.adb, 12</a>]". Without a line the name is written in bold, and
  // linked when the page exists.
  if (!page) return noLine ? "<b>" + shown + "</b>" : "   [" + shown + ", " + lineText + "]";
  if (noLine) return "<a href=\"" + pageName + "\"><b>" + shown + "</b></a>";
  return "   [<a href=\"" + pageName + "#" + lineText + "\">" + shown + ", " + lineText + "</a>]";
}

}  // namespace

std::string reporthtml_Print_FileLinkFromFileEntity(const char* fileName, const char* line, KdbEntity* file) {
  char* base = nullptr;
  // Only the last component of the path is shown. A null name shows as empty.
  filNameSplit(fileName ? fileName : "", nullptr, &base);
  const std::string shown = htmlEscape(base ? base : "");
  memFree(base, "adarep file link");
  return fileLink(shown, line, file);
}

std::string reporthtml_Print_FileLinkFromEntity(const char* text, const char* line, KdbEntity* entity) {
  // An entity is linked through the file that declares it. A null entity gives an unlinked
  // reference.
  return fileLink(htmlEscape(text), line, entity ? kdbEntityDeclFile(entity) : nullptr);
}

std::string reporthtml_Print_LineLink(const char* line) { return "<b>" + htmlEscape(line) + "</b>"; }

int FindIfFileAlreadyFoundOrAddtoList(const char* path) {
  SiteState& s = site();
  const std::string key = path ? path : "";
  // The cache is a vector kept sorted by path and searched by binary search. A hit returns the
  // stored 1 or 0 without touching the disk.
  auto at = std::lower_bound(s.found.begin(), s.found.end(), key,
                             [](const SiteState::Found& f, const std::string& k) { return f.path < k; });
  if (at != s.found.end() && at->path == key) return at->exists;
  // A miss probes the path by opening it for reading.
  std::FILE* f = std::fopen(key.c_str(), "r");
  const int exists = f ? 1 : 0;
  if (f) std::fclose(f);
  // The result is cached only while the cache is below the capacity set in reporthtmlBegin. Past
  // that, or after reporthtmlEnd sets it to 0, every call probes again.
  if (s.found.size() < s.foundCapacity) s.found.insert(at, SiteState::Found{key, exists});
  return exists;
}

}  // namespace adarep
