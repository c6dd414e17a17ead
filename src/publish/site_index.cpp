// The site's alphabetical indexes and its filter frame set.
#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "kdb/kdb.h"
#include "kdb/objects/kdb_filter.h"
#include "kdb/model/kdb_kind.h"
#include "kdb/model/kdb_ref.h"
#include "publish/dirs.h"
#include "publish/html.h"
#include "publish/site.h"
#include "publish/site_state.h"

namespace siteindex {

// Describes one index. The name is the stem of its page files, and the kind strings are kdbIsKind
// filters for each language; a null string leaves the index out for that language.
struct IndexDef {
  int number;
  const char* name;
  const char* title;
  const char* cKinds;    // null: not a C/C++ index
  const char* adaKinds;  // null: not an Ada index
};

// Written in table order. A C/C++ database gets seven indexes (full, file, object, type, function,
// macro, class), and an Ada database gets seven (full, file, object, type, package, program unit,
// subprogram).
const IndexDef kIndexes[] = {
    {1, "fullindex", "All Entity Index",
     "c file ~unresolved ~unknown, c function ~unresolved ~member ~unknown,  c macro ~inactive ~unknown, c object "
     "~unresolved ~member ~unknown,  c parameter ~unresolved, c type ~unnamed ~member ~unknown",
     "ada component, ada constant, ada entry, ada exception, ada file, ada function, ada object, ada package, ada "
     "parameter, ada procedure, ada protected, ada subtype, ada task, ada type"},
    {3, "fileindex", "File Index", "c file", "ada file"},
    {6, "objindex", "Object Index", "c object, c parameter", "ada object, ada parameter"},
    {10, "typeindex", "Types Index", "c type ~unnamed ~member", "ada subtype, ada type"},
    {7, "packageindex", "Package Index", nullptr, "ada package ~formal"},
    {8, "programindex", "Program Unit Index", nullptr,
     "ada function ~formal, ada procedure ~formal, ada package ~formal, ada task, ada protected"},
    {9, "subprogramindex", "Subprogram Index", nullptr, "ada function ~formal, ada procedure ~formal"},
    {4, "funcindex", "Function Index", "c function", nullptr},
    {5, "macroindex", "Macro Index", "c macro", nullptr},
    {2, "classindex", "Class Index", "c class ~unnamed", nullptr},
};

struct Line {
  KdbEntity* entity;
  std::string name;
  int letter;
};

// Defined for 1..26 only; 1 gives 'a' and 26 gives 'z'.
char letterChar(int letter) { return static_cast<char>('a' + letter - 1); }

// For example ("fileindex", 3) gives fileindex_c.html and ("fileindex", 0) gives
// fileindex_non.html.
std::string pageName(const std::string& index, int letter) {
  return letter == 0 ? index + "_non.html" : index + "_" + letterChar(letter) + ".html";
}

// For example "File Index: C", or "File Index: Non-Alpha" for letter 0.
std::string pageTitle(const std::string& title, int letter) {
  return letter == 0 ? title + ": Non-Alpha"
                     : title + ": " + static_cast<char>(std::toupper(static_cast<unsigned char>(letterChar(letter))));
}

// Only the text is escaped; the tail is written as it stands, so it must already be a JavaScript
// expression. For example jsCall("parent.iH", "File Index: C", "0") gives parent.iH('File Index:
// C',0).
std::string jsCall(const char* function, const std::string& text, const std::string& tail) {
  return std::string(function) + "('" + siteJsString(text.c_str()) + "'," + tail + ")\n";
}

// Leaves the head open for the caller to close.
void pageStart(Html& page, const std::string& title) {
  page.write("<HTML><HEAD>");
  page.title(title.c_str());
  page.scriptSrc("../root.js");
}

// Written for each letter without entries, so every letter page name exists. A page that cannot be
// opened is skipped without a message.
void putEmptyLetterPage(const std::string& dir, const std::string& name, const std::string& title) {
  Html page(dir + "/" + name);
  if (page.failed()) return;
  pageStart(page, title);
  page.write("</HEAD>\n<BODY>\nNo entities found\n");
  page.script(1);
  page.write(jsCall("parent.iH", title, "0").c_str());
  page.write("parent.iF(0)\n");
  page.script(0);
  page.write("</BODY></HTML>\n");
}

// Writes <name>.html, which lists each letter that has entries with its count, and <name>TOC.html,
// a row of all 27 labels plus All. In that row only letters with entries link into the "index"
// frame. It also writes the empty letter pages as a side effect. If the table page cannot be
// opened, neither the TOC nor the empty pages are written.
void putAlphaTable(const std::string& dir, const std::string& name, const std::string& title, const int counts[27]) {
  Html table(dir + "/" + name + ".html");
  if (table.failed()) return;
  pageStart(table, title);
  table.write("</HEAD>\n<BODY>\n<TABLE>\n");
  table.script(1);
  table.write(jsCall("parent.iH", title, "0").c_str());
  table.script(0);
  std::string row = "<TABLE NAME='alphaTable' BORDER WIDTH=95%><TR>";
  bool any = false;
  for (int letter = 0; letter <= 26; ++letter) {
    const std::string page = pageName(name, letter);
    const std::string label = letter == 0 ? "Non-Alpha" : std::string(1, static_cast<char>('A' + letter - 1));
    if (counts[letter]) {
      any = true;
      row += "<TD><A HREF=\"" + page + "\" TARGET=\"index\">" + label + "</A></TD>";
      table.write(("<TR><TD><A HREF=\"" + page + "\">" + label + "</A></TD><TD>" + std::to_string(counts[letter]) +
                   "</TD></TR>")
                      .c_str());
    } else {
      row += "<TD>" + label + "</TD>";
      putEmptyLetterPage(dir, page, pageTitle(title, letter));
    }
  }
  // "All" links to the table page only when at least one letter has entries.
  row += any ? "<TD><A HREF=\"" + name + ".html\" TARGET=\"index\">All</A></TD>" : std::string("<TD>All</TD>");
  row += "</TR></TABLE>\n";
  table.write("</TABLE>\n");
  table.script(1);
  table.write("parent.iF(0)\n");
  table.script(0);
  table.write("</BODY></HTML>\n");

  // The TOC is written after the table, from the row that the letter loop built.
  Html toc(dir + "/" + name + "TOC.html");
  if (toc.failed()) return;
  pageStart(toc, title + " Table of Contents");
  toc.write("</HEAD>\n<BODY BGCOLOR=#f0ffff>\n <FONT SIZE=+1>");
  toc.text(title.c_str());
  toc.write("</FONT>\n");
  toc.write(row.c_str());
  toc.write("</BODY></HTML>\n");
}

// Closes the script block left open after the last entry, ends the table, and passes to iF the
// name of the next letter page, or 0 for the last page. A page that failed to open is left alone.
void closeLetterPage(Html& page, const char* next) {
  if (page.failed()) return;
  page.script(0);
  page.write("</TABLE>\n");
  page.script(1);
  page.write(next ? ("parent.iF('" + std::string(next) + "')\n").c_str() : "parent.iF(0)\n");
  page.script(0);
  page.write("</BODY></HTML>\n");
  page.close();
}

// Writes the letter pages of the lines: 0, or 1 when the host asked to stop.
int putLetterPages(const std::string& dir, const std::string& name, const std::string& title,
                   const std::vector<Line>& lines) {
  // Requires the lines sorted by lineBefore, so each letter's lines are contiguous and each letter
  // page is opened once.
  std::unique_ptr<Html> page;
  int previous = -1;
  int onPage = 0;
  int lastCheck = 0;
  int count = 0;
  for (const Line& line : lines) {
    // A new letter closes the current page with a forward link to the new page's name, then opens
    // the new page.
    if (line.letter != previous) {
      const std::string next = pageName(name, line.letter);
      if (page) closeLetterPage(*page, next.c_str());
      page = std::make_unique<Html>(dir + "/" + next);
      if (!page->failed()) {
        const std::string pageTitleText = pageTitle(title, line.letter);
        pageStart(*page, pageTitleText);
        page->write("</HEAD><BODY>\n");
        page->script(1);
        std::string back = "0";
        // The back link passed to iH names the previous letter's page, or is 0 on the first page.
        if (previous >= 0) {
          back = "'";
          back += pageName(name, previous);
          back += "'";
        }
        page->write(jsCall("parent.iH", pageTitleText, back).c_str());
        page->script(0);
        page->write("<TABLE WIDTH=95%>\n");
        page->script(1);
      }
      previous = line.letter;
      onPage = 0;
    }
    // After a failed open the entries are still counted, but nothing is written for them.
    if (!page->failed()) {
      // Every siteCountLimit entries the table is closed and a new one starts after a rule.
      if (onPage > 0 && onPage % siteCountLimit == 0) {
        page->script(0);
        page->write("</TABLE><HR>\n<TABLE WIDTH=95%>\n");
        page->script(1);
      }
      int fileLine = 0;
      KdbEntity* file = siteEntityFile(line.entity, &fileLine, nullptr);
      const char* kind = kdbKindName(kdbEntityKind(line.entity));
      page->write(("parent.iE(" + std::to_string(kdbEntityId(line.entity)) + ",'" + siteJsString(line.name.c_str()) +
                   "','" + siteJsString(kind) + "'," + std::to_string(kdbEntityId(file)) + ",'" +
                   siteJsString(siteEntityName(file).c_str()) + "');\n")
                      .c_str());
    }
    ++onPage;
    // On a stop request the current page still gets its closing tags, with no forward link.
    if (siteTick(++count, &lastCheck)) {
      closeLetterPage(*page, nullptr);
      return 1;
    }
  }
  // The last letter page gets iF(0).
  if (page) closeLetterPage(*page, nullptr);
  return 0;
}

// Order of an index: every non-letter initial before the letters, so that
// each letter page is written once; then the names ignoring case, the kind,
// the id.
bool lineBefore(const Line& a, const Line& b) {
  // For example "_init" (letter 0) sorts before "alpha". Ties on name are broken by kind, then id,
  // so the order is total.
  if ((a.letter == 0) != (b.letter == 0)) return a.letter == 0;
  if (int order = ::strcasecmp(a.name.c_str(), b.name.c_str())) return order < 0;
  const int ka = kdbEntityKind(a.entity), kb = kdbEntityKind(b.entity);
  if (ka != kb) return ka < kb;
  return kdbEntityId(a.entity) < kdbEntityId(b.entity);
}

// ---- filters ----

void putFilterIdScript(Html& page, int* firstId) {
  // Sets the page's id variable to the first entity id written on it, which the body's onLoad
  // passes to filterListOnLoad. firstId is then reset to -1 so the next page starts fresh; with no
  // entity the script is empty.
  page.write("<script language='JavaScript'>\n");
  if (*firstId >= 0) page.printf("  id = %d;\n", *firstId);
  page.write("</script>\n");
  *firstId = -1;
}

// Ends the head and opens the body. The body's onLoad reads the id that putFilterIdScript sets
// later.
void listPageStart(Html& page, const std::string& title) {
  page.doctype(0);
  page.write("\n<head>");
  page.title(title.c_str());
  page.scriptSrc("../root.js");
  page.write("</head>\n<body bgcolor=#ffffff onLoad='Xroot.filterListOnLoad(parent,id)'>\n");
}

// The first link written after a reset records its id for putFilterIdScript.
void putEntityLink(Html& page, const char* indent, int id, const char* name, int* firstId) {
  if (*firstId < 0) *firstId = id;
  page.printf("%s<a href='javascript:Xroot.ibLoad(%d);'>", indent, id);
  page.text(name);
  page.write("</a><br>\n");
}

// The name is HTML-converted and the whole link is then escaped as the inside of a double-quoted
// JavaScript literal.
std::string treeLink(int id, const std::string& name) {
  return siteJsString(("<a href='javascript:Xroot.ibLoad(" + std::to_string(id) + ");'>" +
                       Html::convert(name.c_str()) + "</a>")
                          .c_str());
}

// A directory becomes a folder variable ent_<id>_<depth>, for example ent_90001_0, and a file
// becomes a leaf. firstId takes the first entry, which may be a directory.
void putTreeLevel(Html& page, const SiteDirList& list, const std::string& parentName, int depth, int* firstId) {
  for (const auto& entry : list) {
    if (*firstId < 0) *firstId = entry->id;
    if (entry->kind == SITE_DIR) {
      const std::string node = "ent_" + std::to_string(entry->id) + "_" + std::to_string(depth);
      page.write((node + "=insFldX(" + parentName + ",gFld(\"" + treeLink(entry->id, entry->name) + "\",\"\"));")
                     .c_str());
      putTreeLevel(page, entry->children, node, depth + 1, firstId);
    } else {
      page.write(("insDocX(" + parentName + ",gLnk(\"S\",\"" + treeLink(entry->id, entry->name) + "\",\"\"));")
                     .c_str());
    }
  }
}

// This page shows the project's directory tree from siteState, not the filter's expanded items. It
// opens with every folder open and icons on.
void putFilterTreePage(Html& page, const std::string& title, int* firstId) {
  page.doctype(0);
  page.write("\n<head>");
  page.title(title.c_str());
  page.scriptSrc("../root.js");
  page.write("\n<style>\n   BODY {background-color: white}\n   TD {font-size: 10pt; \n"
             "       font-family: verdana,helvetica; \n           text-decoration: none;\n"
             "           white-space:nowrap;}\n   A  {text-decoration: underline;\n      color: black}\n</style>\n\n");
  page.scriptSrc("../../treeview/ua.js");
  page.scriptSrc("../../treeview/ftiens4.js");
  page.write("\n");
  page.script(1);
  for (const char* line : {"USETEXTLINKS=0", "STARTALLOPEN=1", "HIGHLIGHT = 1", "PERSERVESTATE = 1", "USEICONS = 1  ",
                           "HIGHLIGHT = 1  ", "ICONPATH = '../../treeview/'", "var counterI = 0",
                           "function insFldX(parentOb, childOb) {", "  childOb.xID = 'X' + counterI;",
                           "  counterI--;", "  return insFld(parentOb, childOb);", "}",
                           "function insDocX(parentOb, childOb) {", "  childOb.xID = 'Y' + counterI;",
                           "  counterI--;", "  return insDoc(parentOb, childOb);", "}", "function op() {}"})
    page.line(line);
  // The project name is HTML-converted, then JS-escaped. The closing tag is written as <\/i>, so
  // the literal never contains "</".
  page.write(("foldersTree=gFld('Project <i>" + siteJsString(Html::convert(dirsProjectName().c_str()).c_str()) +
              "<\\/i>');\n")
                 .c_str());
  page.write("foldersTree.treeID = '99999999';\nfoldersTree.xID = 'X0';\ncounterI--;\n");
  putTreeLevel(page, siteState().tree, "foldersTree", 0, firstId);
  page.write("\n");
  page.script(0);
  page.write("</head>\n<body bgcolor=#ffffff topmargin=16 marginheight=16 onLoad='Xroot.filterListOnLoad(parent,id)'>\n");
  page.script(1);
  page.write(" initializeDocument();\n");
  page.script(0);
  page.write("<noscript>\nA tree for site navigation will open here if you enable JavaScript in your browser.\n"
             "</noscript>\n</body>\n</html>\n");
}

// Null names count as "". Kind and then id break ties, so the sort is deterministic.
bool filterEntityBefore(KdbEntity* a, KdbEntity* b) {
  const char* na = kdbEntityName(a);
  const char* nb = kdbEntityName(b);
  if (int order = ::strcasecmp(na ? na : "", nb ? nb : "")) return order < 0;
  if (kdbEntityKind(a) != kdbEntityKind(b)) return kdbEntityKind(a) < kdbEntityKind(b);
  return kdbEntityId(a) < kdbEntityId(b);
}

// The option value is the same safe file name that names the filter's page, so the value plus
// ".html" finds that page. Both the value and the label are HTML-converted.
void selectOption(Html& select, const char* mark, const std::string& name) {
  select.write(("         <option " + std::string(mark) + " value='" +
                Html::convert(siteSafeFileName(name.c_str()).c_str()) + "'>" + Html::convert(name.c_str()) +
                "</option>\n")
                   .c_str());
}

bool openFailed(Html& page) {
  if (!page.failed()) return false;
  std::printf("unable to open file %s\n", page.path().c_str());
  return true;
}

}  // namespace siteindex

// Only ASCII letters count: "Zeta" gives 26, while "9lives", "" and names starting with bytes of
// 128 or above give 0.
int siteIndexLetter(const std::string& name) {
  const unsigned char c = name.empty() ? 0 : static_cast<unsigned char>(name[0]);
  const int lower = (c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c;
  return lower >= 'a' && lower <= 'z' ? lower - 'a' + 1 : 0;
}

// For each index that applies to the database's language: collect the matching entities, count
// them per letter, sort them, then write the table, TOC and empty pages before the letter pages.
// It returns 1 only when the host asks to stop.
int sitePutIndexes(const std::string& nav) {
  const std::string dir = nav + "/index";
  const bool ada = kdbDbLanguage() == 1;
  const std::vector<KdbEntity*>& entities = siteState().entities;
  for (const siteindex::IndexDef& def : siteindex::kIndexes) {
    const char* kinds = ada ? def.adaKinds : def.cKinds;
    if (!kinds) continue;
    std::vector<siteindex::Line> lines;
    int counts[27] = {};
    for (KdbEntity* entity : entities) {
      if (!kdbIsKind(kdbEntityKind(entity), kinds)) continue;
      siteindex::Line line{entity, siteEntityName(entity), 0};
      line.letter = siteIndexLetter(line.name);
      ++counts[line.letter];
      lines.push_back(std::move(line));
    }
    std::sort(lines.begin(), lines.end(), siteindex::lineBefore);
    siteindex::putAlphaTable(dir, def.name, def.title, counts);
    if (siteindex::putLetterPages(dir, def.name, def.title, lines)) return 1;
    // The result of the first report is not checked; only the second report can stop the run.
    siteSetDone(siteState().done + 28);
    siteReport(nullptr);
    siteSetDone(siteState().done + 1);
    if (siteReport(nullptr)) return 1;
  }
  return 0;
}

// Writes frames.html, select.html, "All entities.html" and one page per filter, in that order. A
// page that cannot be opened prints its path and ends the step at once.
void sitePutFilterPages(const std::string& nav) {
  siteInfoMsg("writing filters");
  const std::string dir = nav + "/filters";
  std::error_code error;
  // A failure here is not reported directly; it shows up as the first page failing to open.
  std::filesystem::create_directories(dir, error);
  {
    Html frames(dir + "/frames.html");
    if (siteindex::openFailed(frames)) return;
    frames.doctype(0);
    frames.write("\n<head>");
    frames.title("PressMark Filters");
    frames.scriptSrc("../root.js");
    frames.write("</head>\n\n");
    frames.write("<frameset rows='30,*' frameborder='no' onLoad=Xroot.filterFramesOnLoad(this)>\n"
                 "  <frame name='fltrSelect' scrolling='no' noresize src='select.html' marginheight=0 marginwidth=0>\n"
                 "  <frame name='fltrList' scrolling='auto' noresize src='../blank.html' marginheight=0 marginwidth=5>\n"
                 "</frameset>\n</body>\n</html>\n");
  }
  Html select(dir + "/select.html");
  if (siteindex::openFailed(select)) return;
  select.doctype(0);
  select.write("\n<head>");
  select.title("Filter Select");
  select.scriptSrc("../root.js");
  select.write("\n</head>\n");
  for (const char* line :
       {"<body bgcolor=#ffffff text=#000000>", "  <form name='form1' method='post' action=''>",
        "    <table name=header valign=center width=100% height=30 border=0 cellpadding=0>", "      <tr valign=middle>",
        "        <td align=left valign=middle style='width:100%'>",
        "          <select name='filter' onChange='Xroot.filterSelectorOnChange(parent)' style='width:100%'>"})
    select.line(line);
  select.write("            <option value='All entities'>All entities</option>\n");
  int firstId = -1;
  {
    // The file name matches the 'All entities' option value.
    Html all(dir + "/All entities.html");
    if (siteindex::openFailed(all)) return;
    all.doctype(0);
    all.write("\n<head>");
    all.title("All entities");
    all.scriptSrc("../root.js");
    all.write("</head>\n<body bgcolor=#ffffff onLoad='Xroot.filterListOnLoad(parent,id)'>\n<table width=95%>\n");
    // A sorted copy, so the shared entity list keeps its own order.
    std::vector<KdbEntity*> sorted = siteState().entities;
    std::sort(sorted.begin(), sorted.end(), siteindex::filterEntityBefore);
    for (KdbEntity* entity : sorted) siteindex::putEntityLink(all, "", kdbEntityId(entity), kdbEntityName(entity), &firstId);
    all.write("</table>\n\n");
    siteindex::putFilterIdScript(all, &firstId);
    all.write("</body>\n</html>\n");
  }
  KdbFilter** filters = nullptr;
  int count = 0;
  filterList(&filters, &count, 0);
  for (int i = 0; filters && i < count; ++i) {
    KdbFilter* filter = filters[i];
    const std::string name = filterName(filter) ? filterName(filter) : "";
    // Only the first filter's option is marked selected.
    siteindex::selectOption(select, i == 0 ? "selected" : "", name);
    // The same safe file name as the option value, so the page cannot leave the filters directory.
    Html page(dir + "/" + siteSafeFileName(name.c_str()) + ".html");
    if (siteindex::openFailed(page)) return;
    KdbEntity** items = nullptr;
    const char** names = nullptr;
    int itemCount = 0;
    filterExpand(filter, &items, &names, &itemCount, nullptr);
    // A filter with no items gets a page that just says "No <name>".
    if (itemCount == 0) {
      siteindex::listPageStart(page, name);
      page.write("  <table width=100% height=100%>\n    <tr>\n      <td valign=center align=center>\n        No ");
      page.text(name.c_str());
      page.write("\n      </td>\n    </tr>\n  </table>\n");
      siteindex::putFilterIdScript(page, &firstId);
      page.write("</body>\n</html>\n");
    } else if (filterTree(filter, nullptr) == FILTER_TREE_PATH) {
      siteindex::putFilterTreePage(page, name, &firstId);
    } else {
      siteindex::listPageStart(page, name);
      for (int k = 0; k < itemCount; ++k)
        siteindex::putEntityLink(page, "   ", kdbEntityId(items[k]), kdbEntityName(items[k]), &firstId);
      page.write("\n</body>\n</html>\n");
    }
    siteindex::putFilterIdScript(page, &firstId);
  }
  // Closes the selector and the form after the last filter option.
  for (const char* line :
       {"         </select>", "      </td>", "      <td align=right valign=bottom>",
        "         <a href='javascript:Xroot.filterFloat(false,window)'>",
        "           <img src='../new-win.png' alt='Create new filter window' width=18 height=18 border=1></a>",
        "      </td>", "    </tr>", "  </table>", "  </form>", "</body>", "</html>"})
    select.line(line);
}
