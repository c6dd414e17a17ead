// The site's directory tree with its listing and directory entity pages,
// and the data files: options.js, projdata.js, proj.data, netSearch.html and
// the about page.
#include <sys/stat.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <iomanip>
#include <locale>
#include <sstream>
#include <string>
#include <vector>

#include "kdb/kdb.h"
#include "kdb/model/kdb_kind.h"
#include "kdb/model/kdb_metric.h"
#include "kdb/model/kdb_ref.h"
#include "lang/proj/lang_c_proj.h"
#include "publish/dirs.h"
#include "publish/html.h"
#include "publish/site.h"
#include "publish/site_pages.h"
#include "publish/site_state.h"

namespace sitetree {

// The highest id given to a directory entry by siteAddFile. buildProjectDirList resets it and
// dirMaxId reads it.
int gDirMaxId = 0;

const char* const kVersion = "1.4 (Build 410) ";

// A time as the C locale writes it with a strftime format.
std::string timeText(time_t when, const char* format) {
  // localtime_r gives local time. The classic locale keeps %b month names and %X times independent
  // of the user's locale.
  std::tm tm{};
  localtime_r(&when, &tm);
  std::ostringstream out;
  out.imbue(std::locale::classic());
  out << std::put_time(&tm, format);
  return out.str();
}

// Joins with exactly one '/' unless nav is empty or already ends with one.
std::string navFile(const std::string& nav, const char* name) {
  return nav.empty() || nav.back() == '/' ? nav + name : nav + "/" + name;
}

// The entry equal to probe in the list, or a new one inserted in order.
SiteDirEntry* findOrInsert(SiteDirList& list, const SiteDirEntry& probe, bool* inserted) {
  // The list stays sorted by dirEntityCompare. The scan stops at the first greater entry, which is
  // where a new entry goes. With siblings "b" and "d", probe "c" stops at "d" and is inserted
  // before it.
  auto at = list.begin();
  for (; at != list.end(); ++at) {
    const int order = dirEntityCompare(**at, probe);
    if (order == 0) {
      *inserted = false;
      return at->get();
    }
    if (order > 0) break;
  }
  // Copies the probe's fields into a new owned entry. list.insert returns the position of the
  // inserted element, whose pointer is answered.
  auto entry = std::make_unique<SiteDirEntry>();
  entry->name = probe.name;
  entry->fullPath = probe.fullPath;
  entry->kind = probe.kind;
  entry->parent = probe.parent;
  entry->depth = probe.depth;
  entry->id = probe.id;
  entry->lines = probe.lines;
  entry->codeLines = probe.codeLines;
  *inserted = true;
  return list.insert(at, std::move(entry))->get();
}

long metricValue(KdbEntity* file, const char* name) {
  KdbMetric* metric = kdbMetricLookup(name);
  return metric ? static_cast<long>(kdbEntityMetricValue(file, metric)) : 0;
}

// Writes the directory listing at the source page path of the directory's id. It recurses below
// whether or not this page opened.
void putDirPage(const std::string& nav, const SiteDirEntry& dir) {
  Html page(siteSourcePage(nav, dir.id));
  if (!page.failed()) {
    page.doctype(0);
    page.line("");
    page.write("<html>\n<head>");
    page.title(dir.fullPath.c_str());
    page.scriptSrc("../root.js");
    page.write("</head>\n<body bgcolor='#ffffff' TEXT='#000000' onLoad='Xroot.sourceLoaded(this)'>\n");
    // Top-level directories have no parent, so they get no back link.
    if (dir.parent) {
      page.printf("Back to <A HREF='javascript:Xroot.ibLoad(%d);'>", dir.parent->id);
      page.text(dir.parent->name.c_str());
      page.write("</A><BR><BR>\n");
    }
    for (const char* line : {"<table width=95% border=0>", "  <tr>", "    <th align=left>File</th>",
                             "    <th align=left>Modification Date</th>", "    <th align=right>Size (Bytes)</th>",
                             "    <th align=right>Lines/LOC</th>", "  </tr>"})
      page.line(line);
    long size = 0, lines = 0, code = 0;
    int row = 0;
    for (const auto& child : dir.children) {
      ++row;
      // Rows alternate shading, counting files and subdirectories alike.
      page.write(row % 2 ? "<TR BGCOLOR=#b0e0e6>" : "<TR>");
      page.printf("<TD ALIGN=LEFT><A HREF='javascript:Xroot.ibLoad(%d);'>", child->id);
      page.text(child->name.c_str());
      page.write("</A></TD>\n");
      struct stat st;
      // Subdirectories get blank columns, and a file that stat cannot read gets only its name
      // cell. Neither adds to the totals.
      if (child->kind == SITE_DIR) {
        page.write("<TD>Directory</TD><TD> </TD><TD> </TD>");
      } else if (::stat(child->fullPath.c_str(), &st) == 0) {
        page.printf("<TD ALIGN=LEFT><TT>%s</TT></TD>", timeText(st.st_mtime, "%d-%b-%Y %X").c_str());
        page.printf("<TD ALIGN=RIGHT><TT>%ld</TT></TD><TD ALIGN=RIGHT><TT>%ld/%ld</TT></TD>",
                    static_cast<long>(st.st_size), child->lines, child->codeLines);
        size += static_cast<long>(st.st_size);
        lines += child->lines;
        code += child->codeLines;
      }
      page.write("</tr>\n");
    }
    // Totals appear only when the stat-read files add up to a nonzero size. The file count is the
    // row count, which includes subdirectories and unreadable files.
    if (size != 0) {
      page.printf("<TR BGCOLOR=#fff0f5><TD ALIGN=LEFT>Totals: %d file%s</TD>", row, row > 1 ? "s" : "");
      page.printf("<TD ALIGN=LEFT><TT></TT></TD><TD ALIGN=RIGHT><TT>%ld</TT></TD><TD ALIGN=RIGHT><TT>%ld/%ld</TT></TD>",
                  size, lines, code);
      // The totals row is closed here, so the table stays well formed.
      page.write("</tr>");
    }
    page.write("</table>\n</BODY></HTML>\n");
  }
  for (const auto& child : dir.children)
    if (child->kind == SITE_DIR) putDirPage(nav, *child);
}

// The entity page of a directory: 0, or 1 when it cannot be opened.
int putDirEntityPage(const std::string& nav, const SiteDirEntry& dir) {
  // The page holds only id, long name and kind in script variables. The long name is escaped as a
  // JavaScript string; the visible name goes through page.text.
  Html page(siteEntityPage(nav, dir.id));
  if (page.failed()) {
    std::printf("unable to open file %s for entity %s\n", page.path().c_str(), dir.fullPath.c_str());
    return 1;
  }
  page.doctype(0);
  page.write("\n<head>");
  page.title(dir.fullPath.c_str());
  page.scriptSrc("../root.js");
  page.script(1);
  page.printf("var id = %d;\n", dir.id);
  page.write(("var longname = '" + siteJsString(dir.fullPath.c_str()) + "';\n").c_str());
  page.write("var kindname = 'Directory'\n");
  page.script(0);
  page.write("</head>\n<body onLoad=Xroot.ibOnLoad(this);>\n");
  page.write("<EM>directory:</EM>&nbsp;&nbsp; <FONT SIZE=\"+2\" COLOR=#DC143C>");
  page.text(dir.name.c_str());
  page.write("</FONT><BR>\n</body>\n</html>\n");
  return 0;
}


// The directory part of a display name as the search script keys it: before
// the last backslash, or up to a ':', followed by one backslash.
std::string dirPart(const std::string& name) {
  // Only backslashes count as separators here. src\lib\a.c gives src\lib\, C:a.c gives C:\, and
  // a.c gives a bare backslash.
  size_t at = name.find_last_of('\\');
  if (at != std::string::npos) return name.substr(0, at) + "\\";
  at = name.find(':');
  if (at != std::string::npos) return name.substr(0, at + 1) + "\\";
  return "\\";
}

// Searches dirNames linearly and answers -1 when the part is absent. sitePutDataScripts fills
// dirNames, so it must run first.
int findDirName(const std::string& name) {
  const std::vector<std::string>& names = siteState().dirNames;
  const std::string part = dirPart(name);
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] == part) return static_cast<int>(i);
  return -1;
}

}  // namespace sitetree

// ---- the tree ----

int dirEntityCompare(const SiteDirEntry& a, const SiteDirEntry& b) {
  // Orders by depth, then parent name, then name, each with byte-wise compares. Entries under
  // different parents that share a name at the same depth compare by parent name only.
  if (a.depth != b.depth) return a.depth < b.depth ? -1 : 1;
  const std::string& pa = a.parent ? a.parent->name : std::string();
  const std::string& pb = b.parent ? b.parent->name : std::string();
  if (int order = pa.compare(pb)) return order < 0 ? -1 : 1;
  if (int order = a.name.compare(b.name)) return order < 0 ? -1 : 1;
  return 0;
}

// Splits a display name into directory components and the last name. A leading \\host part becomes
// one component and a drive up to ':' another.
void getRootList(const std::string& fileName, std::vector<std::string>* components, std::string* last) {
  components->clear();
  last->clear();
  std::string rest = fileName;
  if (rest.compare(0, 2, "\\\\") == 0) {
    const size_t end = rest.find('\\', 2);
    components->push_back(rest.substr(0, end));
    rest = end == std::string::npos ? std::string() : rest.substr(end + 1);
  }
  const size_t colon = rest.find(':');
  if (colon != std::string::npos) {
    components->push_back(rest.substr(0, colon + 1));
    rest.erase(0, colon + 1);
  }
  // After a ']', the rest is the last name and the ']' is kept for splitting. Otherwise the last
  // '/' is used, and the last '\' only when there is no '/'.
  size_t cut = rest.find_last_of(']');
  if (cut != std::string::npos) {
    *last = rest.substr(cut + 1);
    rest.erase(cut + 1);
  } else if ((cut = rest.find_last_of('/')) != std::string::npos ||
             (cut = rest.find_last_of('\\')) != std::string::npos) {
    *last = rest.substr(cut + 1);
    rest.erase(cut);
  } else {
    *last = rest;
    rest.clear();
  }
  // Bracketed names split at '[', ']' and '.', with "-" going up a level. Others split at '/' and
  // '\', skipping "." and popping at "..".
  const bool brackets = rest.find('[') != std::string::npos;
  const std::string separators = brackets ? "[]." : "/\\";
  size_t start = 0;
  // Using <= handles the trailing piece. Empty pieces from doubled separators are skipped, so
  // a//b/../c gives components a and c.
  while (start <= rest.size()) {
    size_t end = rest.find_first_of(separators, start);
    if (end == std::string::npos) end = rest.size();
    const std::string piece = rest.substr(start, end - start);
    start = end + 1;
    if (piece.empty() || (!brackets && piece == ".")) continue;
    if (piece == (brackets ? "-" : "..")) {
      // An up-level step with no component left is dropped.
      if (!components->empty()) components->pop_back();
      continue;
    }
    components->push_back(piece);
  }
}

// Creates or finds one directory entry per component. For src/lib/a.c: src at depth 1 with path
// "src/", lib at depth 2 with "src/lib/", then the file a.c at depth 3 whose fullPath is the long
// name.
void siteAddFile(SiteDirList* tree, const std::string& displayName, int id, const std::string& longName,
                 long lines, long codeLines) {
  std::vector<std::string> components;
  std::string last;
  getRootList(displayName, &components, &last);
  SiteDirList* list = tree;
  SiteDirEntry* current = nullptr;
  std::string path;
  int depth = 0;
  for (const std::string& component : components) {
    ++depth;
    path += component + "/";
    SiteDirEntry probe;
    probe.name = component;
    probe.fullPath = path;
    probe.kind = SITE_DIR;
    probe.parent = current;
    probe.depth = depth;
    bool inserted = false;
    current = sitetree::findOrInsert(*list, probe, &inserted);
    if (inserted) {
      // Only newly created directories take a fresh id; an existing entry keeps its own.
      current->id = kdbNewEntityId();
      if (current->id > sitetree::gDirMaxId) sitetree::gDirMaxId = current->id;
    }
    list = &current->children;
  }
  // A name ending in a separator adds only its directories.
  if (last.empty()) return;
  SiteDirEntry probe;
  probe.name = last;
  probe.fullPath = longName;
  probe.kind = SITE_FILE;
  probe.parent = current;
  probe.depth = depth + 1;
  probe.id = id;
  probe.lines = lines;
  probe.codeLines = codeLines;
  bool inserted = false;
  // A file that compares equal to an existing entry is not added again; the existing entry is kept
  // unchanged.
  sitetree::findOrInsert(*list, probe, &inserted);
}

SiteDirList buildProjectDirList() {
  SiteDirList tree;
  // Reset so that dirMaxId reflects only this build.
  sitetree::gDirMaxId = 0;
  for (KdbEntity* file : siteFileList()) {
    const char* longname = kdbEntityLongname(file);
    siteAddFile(&tree, siteEntityName(file), kdbEntityId(file), longname ? longname : "",
                sitetree::metricValue(file, "CountLine"), sitetree::metricValue(file, "CountLineCode"));
  }
  return tree;
}

int dirMaxId() { return sitetree::gDirMaxId; }

void sitePutDirPages(const std::string& nav) {
  // Only top-level directories start putDirPage, which recurses on its own. Top-level files get no
  // listing.
  for (const auto& entry : siteState().tree)
    if (entry->kind == SITE_DIR) sitetree::putDirPage(nav, *entry);
}

// Every directory gets its entity page, not only those of the top level, so
// that every link of the listings and of the filter tree leads to one.
int sitePutDirEntityPages(const std::string& nav, const SiteDirList& tree) {
  for (const auto& entry : tree) {
    if (entry->kind != SITE_DIR) continue;
    // Stops at the first page that fails, leaving later directories without one.
    if (sitetree::putDirEntityPage(nav, *entry)) return 1;
    if (sitePutDirEntityPages(nav, entry->children)) return 1;
  }
  return 0;
}

// ---- data files ----

std::string siteProjDataLine(const std::string& name, int id, int dirIndex, int sequence) {
  // For src\a.c with id 4321, directory index 0 and sequence 3, this gives src\a.c=4321:0:3:4 and
  // a newline. The last field is id/1000, the same grouping as the page subdirectories.
  return name + "=" + std::to_string(id) + ":" + std::to_string(dirIndex) + ":" + std::to_string(sequence) + ":" +
         std::to_string(id / 1000) + "\n";
}

// Joins ids with ':' in list order; no files gives "".
std::string siteFilesList(const std::vector<KdbEntity*>& files) {
  std::string out;
  for (KdbEntity* file : files) {
    if (!out.empty()) out += ':';
    out += std::to_string(kdbEntityId(file));
  }
  return out;
}

void sitePutOptions(const std::string& nav) {
  Html page(sitetree::navFile(nav, "options.js"));
  if (page.failed()) return;
  std::error_code error;
  // On error, absolute answers an empty path, which becomes "/".
  std::string path = std::filesystem::absolute(nav, error).string();
  if (path.empty() || path.back() != '/') path += '/';
  page.printf("var zpVersion=\"%s\"\n", sitetree::kVersion);
  page.write(("var htmlPath=\"" + siteJsString(path.c_str()) + "\"\n").c_str());
  page.printf("var indexWindowWidth=%d\n", indexWindowWidth);
  page.printf("var indexWindowHeight=%d\n", indexWindowHeight);
  page.printf("var listWindowWidth=%d\n", listWindowWidth);
  page.printf("var listWindowHeight=%d\n", listWindowHeight);
  page.write("var kenReportsOn=1;\nvar ioReportsOn=1;\nvar globalReportsOn=1;\n");
  int graphics = 1;
  cProjGetZpGraphics(&graphics);
  // graphicsOn is 1 unless the project's Zp_Graphics preference sets it to 0.
  page.write(graphics ? "var graphicsOn=1;\n\n" : "var graphicsOn=0;\n\n");
  page.write("var ColorBGUsage='#ffffe0'  // background color for usage frame\n");
  // The site's separator is '/', which needs no escape in either form.
  page.write("var dirSeparator='/'\n");
  page.write("var dblDirSeparator='/'\n");
  int startOpen = 1;
  cProjGetZpStartOpen(&startOpen);
  page.printf("var startingFilterIndex=%d\n", startOpen);
}

// Must run before sitePutProjDataFile, which reads the fileSequence and dirNames filled here.
void sitePutDataScripts(const std::string& nav) {
  SiteState& s = siteState();
  const std::vector<KdbEntity*> files = siteFileList();
  s.fileSequence.clear();
  s.dirNames.clear();
  // A file's sequence is its position in siteFileList.
  for (size_t i = 0; i < files.size(); ++i) s.fileSequence[kdbEntityId(files[i])] = static_cast<int>(i);
  {
    Html page(sitetree::navFile(nav, "projdata.js"));
    if (!page.failed()) page.write(("var filesList = '" + siteFilesList(files) + "'\n").c_str());
  }
  for (KdbEntity* file : files) {
    const std::string part = sitetree::dirPart(siteEntityName(file));
    bool known = false;
    // dirNames keeps first-seen order over the file list, so a directory's index depends on where
    // its first file appears.
    for (const std::string& name : s.dirNames) known = known || name == part;
    if (!known) s.dirNames.push_back(part);
  }
}

void sitePutProjDataFile(const std::string& nav) {
  {
    Html page(sitetree::navFile(nav, "netSearch.html"));
    if (!page.failed()) {
      page.write("<HTML><HEAD>\n");
      page.scriptSrc("clientSniffer.js");
      page.script(1);
      page.write(
          "function captureEvents() {\n"
          "  var field = document.forms.length ? document.forms[0].searchstring : null;\n"
          "  if (!field) return;\n"
          "  if (field.captureEvents) field.captureEvents(Event.KEYPRESS);\n"
          "  field.onkeypress = submitOnEnter;\n"
          "}\n"
          "function submitOnEnter(e) {\n"
          "  var key = (typeof is != 'undefined' && is.nav) ? e.which : (window.event ? window.event.keyCode : e.which);\n"
          "  if (key == 13 || key == 10) { document.forms[0].submit(); return true; }\n"
          "  return true;\n"
          "}\n");
      page.script(0);
      page.write("\n</HEAD>\n<BODY BGCOLOR=#ffffe0 onLoad=\"captureEvents()\">\n");
      // The search form is written only when a publish directory is set. The hidden field carries
      // it through Html::convert.
      const std::string publish = dirsPublishDir();
      if (!publish.empty()) {
        page.write("<FORM METHOD=POST ");
        page.write(("ACTION='" + Html::address(dirsCgiBin().c_str()) + "/zpSearch.pl' \n").c_str());
        page.write("   onSubmit='parent.checkFields()'  TARGET='HyperGrepResults'>\n");
        page.write("   Search String: <INPUT TYPE='TEXT' NAME='searchstring' SIZE=15><BR>\n");
        page.write("   Match Case: <INPUT TYPE='CHECKBOX' NAME='matchcase'><BR>\n");
        page.write("   <INPUT TYPE='SUBMIT' VALUE='Search'>\n");
        page.write("   <INPUT TYPE='RESET' VALUE='Clear'>\n");
        page.write(("   <INPUT TYPE='HIDDEN' NAME='publishdir' VALUE='" + Html::convert(publish.c_str()) + "'>\n").c_str());
        page.write("   <P><INPUT TYPE='TEXT' NAME='MatchCount' SIZE='6' onFocus='searchstring.focus()'> matches found.\n");
        page.write("</FORM>\n");
      } else {
        page.write("<H2>This project has not been built with publishing options.<BR>\n");
        page.write("Search functions have been disabled. </H2>\n");
      }
      page.write("</BODY></HTML>\n");
    }
  }
  Html data(sitetree::navFile(nav, "proj.data"));
  if (data.failed()) return;
  // The map iterates ids in ascending order, so proj.data is sorted by id, not by sequence.
  for (const auto& [id, sequence] : siteState().fileSequence) {  // ascending ids
    KdbEntity* file = kdbLookupEntityById(id);
    const int kind = kdbEntityKind(file);
    if (!file || kdbKindIsUnknown(kind) || kdbKindIsUnresolved(kind)) continue;
    const std::string name = siteEntityName(file);
    const int dirIndex = sitetree::findDirName(name);
    // A file whose directory part is not in dirNames writes no line.
    if (dirIndex < 0) continue;
    data.write(siteProjDataLine(name, id, dirIndex, sequence).c_str());
  }
}

void sitePutAboutPage(const std::string& nav) {
  Html page(sitetree::navFile(nav, "zpAbout.html"));
  if (page.failed()) {
    std::fprintf(stderr, "unable to open file %s\n", page.path().c_str());
    return;
  }
  page.doctype(0);
  page.write("\n<html>\n<head>");
  page.title("About Pressmark");
  page.scriptSrc("root.js");
  page.write("</head>\n<body bgcolor='#ffffe0'>\n  <CENTER>\n<br>\n");
  page.write("  <TABLE HEIGHT='20%' WIDTH='70%' BORDER=2>\n    <TR>\n");
  page.write("      <TD BGCOLOR=#333399><FONT COLOR=#ffffe0 SIZE=8><b><i>PressMark</i></b></FONT></TD>\n");
  page.write("    </TR>\n  </TABLE>\n<br>\n  <font size='-1'>\n");
  page.printf("  PressMark Version %s\n<br>\n", sitetree::kVersion);
  // The generation time is written in the classic locale, using the same timeText helper as the
  // listings.
  page.printf("Generated on: %s\n<br>\n", sitetree::timeText(std::time(nullptr), "%d-%b-%Y at %X").c_str());
  page.write("<b>Visit our web site: </b><a href='https://kenwise.example/' target='_blank'>kenwise.example</a>\n<br>\n");
  page.write("<b>Send questions or comments to: </b><a href='mailto:support@kenwise.example'>support@kenwise.example</a>\n<br>\n");
  page.write("  </font>\n<br>\n<IMG SRC='VLT_Logo.gif' HEIGHT=36 WIDTH=47 ALT='Kenwise'>\n</CENTER>\n</body>\n</html>\n");
}
