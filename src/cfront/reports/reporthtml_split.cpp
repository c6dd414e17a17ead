// Splitting long reports into pages (by initial letter or by a number of
// entries), the page index of every split page, the link rules between the
// pages, and the cache of annotated source pages that exist.
#include <algorithm>
#include <cstdio>
#include <functional>

#include "cfront/reports/report.h"
#include "cfront/reports/reporthtml_state.h"
#include "kdb/model/kdb_kind.h"
#include "kdb/model/kdb_ref.h"
#include "util/containers/ls.h"
#include "util/text/report_pages.h"
#include "util/text/str.h"

using namespace reporthtml;

namespace {

// The page name of page `page` of report base `base` ("dictionary_A",
// "dictionary_3").
std::string pageName(const std::string& base, int page) {
  // Letter mode names a page by its letter and every other mode by its number: base "dictionary"
  // gives "dictionary_A" for letter page 1 and "dictionary_3" for page 3.
  if (state().mode == 1) return base + "_" + letterPageName(page);
  return format("%s_%d", base.c_str(), page);
}

// A null entity never matches, so callers can pass entities without checking them first.
bool kindMatches(KdbEntity* entity, const char* filter) {
  return entity && kdbIsKind(kdbEntityKind(entity), filter);
}

}  // namespace

const char* reporthtml_Letter(int page) {
  return letterPageName(page);
}

namespace reporthtml {

// Letter mode always has the full set of letter pages, even empty ones. Count mode has one page
// per page-start name of the current report's table. An unsplit report is one page.
int pageCount() {
  State& s = state();
  if (s.mode == 1) return kLetterPages;
  if (s.mode == 2) return static_cast<int>(s.starts[s.currentStarts].size());
  return 1;
}

}  // namespace reporthtml

// Entries are read from the list by the indexes 1..n, and a null display name counts as "".
// Example with a split size of 3 and names a, b, c, c, d: the third entry c closes the first page,
// and the second c stays with it. The next page starts at d, so the result is {a, d}.
std::vector<std::string> SetEntCountIndex(Ls* entities) {
  std::vector<std::string> names;
  const int n = lsSize(entities);
  for (int i = 1; i <= n; ++i) {
    const char* name = reportEntityName(static_cast<KdbEntity*>(lsGet(entities, i)));
    names.emplace_back(name ? name : "");
  }
  std::vector<std::string> starts;
  if (names.empty()) return starts;
  // A split size below 1 is treated as 1, so every entry (with its equal names) closes a page.
  const size_t size = static_cast<size_t>(std::max(1, state().splitSize));
  starts.push_back(names[0]);
  size_t count = 0;
  // The loop advances i itself: by one for an entry that does not close a page, or past the whole
  // run of equal names.
  for (size_t i = 0; i < names.size();) {
    ++count;
    if (count < size) {
      ++i;
      continue;
    }
    // This entry closes the page; entries of the same name stay with it.
    size_t j = i + 1;
    while (j < names.size() && strICmp(names[j].c_str(), names[i].c_str()) == 0) ++j;
    // The next page starts at the first different name. When the run of
    // equal names reaches the end, no page follows: a page without entries
    // would be listed in the index but never written.
    if (j < names.size()) starts.push_back(names[j]);
    count = 0;
    i = j;
  }
  return starts;
}

// Each report's table is emptied, but the set of tables stays the same size, so report indexes
// still address valid tables.
void EntindexCleanup() {
  for (auto& table : state().starts) table.clear();
}

// Only reports 1..15 have their own page-start tables; any other index falls back to the current
// report's table.
int reporthtml_PageOf(int report, const char* name) {
  State& s = state();
  if (s.mode == 2) {
    const int table = report >= 1 && report <= 15 ? report : s.currentStarts;
    return pageOfStartName(s.starts[table], name);
  }
  return letterPageOf(name);
}

// An unsplit report never switches: it stays only if its single page is open.
int reporthtml_PageSwitch(const char* name) {
  State& s = state();
  if (!s.currentSplit) return s.page.isOpen() ? 0 : -1;
  const int last = pageCount() - 1;
  // Once the last page is open, every later name stays on it, so no lookup is done.
  if (s.currentPage == last && s.page.isOpen()) return 0;
  const int page = reporthtml_PageOf(s.report, name);
  // currentPage is set before the open is tried, so after a failed open each later name on that
  // page also returns -1 rather than trying again.
  if (page == s.currentPage) return s.page.isOpen() ? 0 : -1;
  // The old page is closed in the reverse order it was built: its table or preformatted block
  // first, then the page index at the bottom, then the body.
  if (s.page.isOpen()) {
    s.page.put(s.tableOpen ? "</table><p><hr>\n" : "</pre><hr>\n");
    reporthtml_PageIndex();
    s.page.put("</body></html>");
    s.page.close();
  }
  // A new page begins with a preformatted block, not a table.
  s.tableOpen = false;
  s.currentPage = page;
  if (!s.page.open(pagePath(pageName(s.base, page) + ".html"))) return -1;
  const std::string title = reporthtml_Escape(s.title.c_str());
  const std::string label =
      s.mode == 1 ? letterPageName(page) : reporthtml_Escape(s.starts[s.currentStarts][page].c_str());
  s.page.printf("<html><head><title>%s [%s]</title></head>", title.c_str(), label.c_str());
  s.page.printf("<body bgcolor=\"#ffffff\" TEXT=\"#000000\"><h2>%s</h2><hr>\n", title.c_str());
  reporthtml_PageIndex();
  s.page.put("<pre>\n");
  return 1;
}

// Nothing is written when no page is open, or in count mode with fewer than two pages.
void reporthtml_PageIndex() {
  State& s = state();
  if (!s.page.isOpen()) return;
  if (s.mode == 2) {
    const std::vector<std::string>& starts = s.starts[s.currentStarts];
    if (starts.size() < 2) return;
    // With scripts allowed, the index is a selection list of page file names with the current page
    // selected. Choosing an entry calls the parent frame's showThisIndex. Without scripts, it is a
    // table of links labelled by the first two characters of each start name.
    if (s.allowScripts) {
      s.page.put("<FORM NAME=\"Splitindex\" onSubmit=\"return false;\">");
      s.page.put("Page Start Index : <SELECT NAME=\"findA\" onChange=\"parent.showThisIndex(this.form)\">");
      for (size_t i = 0; i < starts.size(); ++i)
        s.page.printf(static_cast<int>(i) == s.currentPage ? "<OPTION SELECTED VALUE=\"%s_%d.html\">%s\n"
                                                           : "<OPTION VALUE=\"%s_%d.html\">%s\n",
                      s.base.c_str(), static_cast<int>(i), reporthtml_Escape(starts[i].c_str()).c_str());
      s.page.put("</SELECT></form>");
    } else {
      s.page.put("<table BORDER CELLPADDING=4><tr>");
      for (size_t i = 0; i < starts.size(); ++i)
        s.page.printf("<td><a href=\"%s_%d.html\">%s</a></td>", s.base.c_str(), static_cast<int>(i),
                      reporthtml_Escape(starts[i].substr(0, 2).c_str()).c_str());
      s.page.put("</tr></table>");
    }
  } else if (s.mode == 1) {
    // Every letter cell is shown, but only letters marked present get a link, so no link points to
    // an unwritten page.
    s.page.put("<table BORDER CELLPADDING=4><tr>");
    for (int i = 0; i < kLetterPages; ++i) {
      if (s.letterPresent[i])
        s.page.printf("<td><a href=\"%s_%s.html\">%s</a></td>", s.base.c_str(), letterPageName(i), letterPageName(i));
      else
        s.page.printf("<td>%s</td>", letterPageName(i));
    }
    s.page.put("</tr></table>");
  }
}

// Whether the entity has an entry in this run's report (the project's report
// flags alone would also link to entries that a run hides or does not write).
static bool listed(int report, KdbEntity* entity) {
  // The binary search needs each report's list sorted by pointer value with the same std::less
  // ordering.
  const std::vector<KdbEntity*>& entities = state().listed[report];
  return std::binary_search(entities.begin(), entities.end(), entity, std::less<KdbEntity*>());
}

int reporthtml_Linkable(KdbEntity* entity) {
  return state().dictionaryEnabled && listed(REPORT_DATA_DICTIONARY, entity) &&
         kindMatches(entity, "c type ~unnamed,c object,c function,c macro,c parameter");
}

// The page of an entity's entry in report `report` (base name given).
static std::string entryPage(int report, const char* base, KdbEntity* entity) {
  // The page name is worked out the same way pageName does it, but from the entity's own display
  // name rather than the current page.
  const State& s = state();
  const char* name = reportEntityName(entity);
  if (s.mode == 1) return std::string(base) + "_" + letterPageName(letterPageOf(name)) + ".html";
  if (s.mode == 2) return format("%s_%d.html", base, reporthtml_PageOf(report, name));
  return std::string(base) + ".html";
}

namespace reporthtml {

// In letter mode the page comes from the entity's display name; in count mode it comes from
// `name`. Either way the fragment is the entity's anchor, for example "dictionary_A.html#anchor".
void appendDictionaryTarget(std::string& out, KdbEntity* entity, const char* name) {
  const State& s = state();
  out += "dictionary";
  if (s.mode == 1) {
    out += '_';
    out += letterPageName(letterPageOf(reportEntityName(entity)));
  } else if (s.mode == 2) {
    out += '_';
    appendNumber(out, reporthtml_PageOf(REPORT_DATA_DICTIONARY, name));
  }
  out += ".html#";
  out += reportEntityAnchor(entity);
}

}  // namespace reporthtml

void reporthtml_AppendDictionaryLink(std::string& link, const char* text, KdbEntity* entity) {
  link += "<a href=\"";
  appendDictionaryTarget(link, entity, text);
  link += "\">";
  reporthtml_AppendEscapedText(link, text);
  link += "</a>";
}

std::string reporthtml_DictionaryLink(const char* text, KdbEntity* entity) {
  std::string link;
  link.reserve(96);
  reporthtml_AppendDictionaryLink(link, text, entity);
  return link;
}

// The checks run in a fixed order: function, object, type, macro. The first enabled report whose
// kinds match decides the result. If the entity is not listed there, the result is 0 without
// trying later reports.
int reporthtml_LinkKind(KdbEntity* entity) {
  const State& s = state();
  if (s.functionXrefEnabled && kindMatches(entity, "c function"))
    return listed(REPORT_FUNCTION_XREF, entity) ? 1 : 0;
  if (s.objectXrefEnabled && kindMatches(entity, "c object,c parameter,c enumerator"))
    return listed(REPORT_OBJECT_XREF, entity) ? 3 : 0;
  if (s.typeXrefEnabled && kindMatches(entity, "c type ~unnamed")) return listed(REPORT_TYPE_XREF, entity) ? 4 : 0;
  if (s.macroXrefEnabled && kindMatches(entity, "c macro")) return listed(REPORT_MACRO_XREF, entity) ? 2 : 0;
  return 0;
}

std::string reporthtml_XrefLink(KdbEntity* entity) {
  // The table is indexed by the link kind; entry 0 stands for "none" and is never used to build a
  // link.
  static const struct {
    int report;
    const char* base;
  } kXref[5] = {{0, ""},
                {REPORT_FUNCTION_XREF, "function_xref"},
                {REPORT_MACRO_XREF, "macro_xref"},
                {REPORT_OBJECT_XREF, "object_xref"},
                {REPORT_TYPE_XREF, "type_xref"}};
  const int kind = reporthtml_LinkKind(entity);
  if (kind == 0) return "";
  const std::string page = entryPage(kXref[kind].report, kXref[kind].base, entity);
  return format("<a href=\"%s#%s\">[xref]</a>\n", page.c_str(), reportEntityAnchor(entity));
}

// Null and file entities are returned as they are.
KdbEntity* reporthtml_LocationFile(KdbEntity* entity) {
  if (!entity || kdbEntityIsFile(entity)) return entity;
  KdbEntity* file = nullptr;
  // A definition location wins over a declaration; only the first reference of each kind is used.
  // The reference list is freed on every pass, including when it found nothing.
  for (const char* kind : {"definein", "declarein"}) {
    KdbReference** refs = nullptr;
    if (kdbEntityReferences(entity, kind, nullptr, 0, &refs) > 0) file = kdbReferenceFile(refs[0]);
    kdbListReferenceFree(refs);
    if (file) return file;
  }
  return kdbEntityDeclFile(entity);
}

// The page name comes only from the anchor, and its existence is not checked.
std::string reporthtml_SourcePage(KdbEntity* file) {
  return std::string(reportEntityAnchor(file)) + ".html";
}

void reporthtml_AppendFileLink(std::string& link, const char* name, const char* line, KdbEntity* entity) {
  // A line of null or "0" means the link goes to the whole file in bold. With a line such as "12"
  // it becomes "   [<a href=\"anchor.html#12\">name, 12</a>]". Without an existing page the same
  // text is written with no link.
  KdbEntity* file = kdbEntityIsFile(entity) ? entity : kdbEntityDeclFile(entity);
  const bool present = reporthtml_SourcePageExists(file) != 0;
  const bool noLine = !line || std::string_view(line) == "0";
  if (present) {
    // The link is relative: the source pages lie beside the report pages.
    link += noLine ? "<a href=\"" : "   [<a href=\"";
    link += reportEntityAnchor(file);
    link += ".html";
    if (noLine) {
      link += "\"><b>";
      reporthtml_AppendEscapedText(link, name);
      link += "</b></a>";
      return;
    }
    link += '#';
    link += line;
    link += "\">";
    reporthtml_AppendEscapedText(link, name);
    link += ", ";
    link += line;
    link += "</a>]";
    return;
  }
  link += noLine ? "<b>" : "   [";
  reporthtml_AppendEscapedText(link, name);
  if (noLine) {
    link += "</b>";
    return;
  }
  link += ", ";
  reporthtml_AppendEscapedText(link, line);
  link += ']';
}

std::string reporthtml_FileLink(const char* name, const char* line, KdbEntity* entity) {
  std::string link;
  link.reserve(96);
  reporthtml_AppendFileLink(link, name, line, entity);
  return link;
}

