/*
 * Writes the classes report. Each class, struct and union of the database is keyed by short name
 * ignoring case and shown through its info view as an indented text file, an HTML page, or both.
 * The HTML site adds a frame index, a contents page, and HTML Help contents and project files
 * built from the same table. repcClassesReport builds the table, creates the directories and fixed
 * files, writes each class's pages, and then writes the table-driven contents files. Any creation
 * or write failure sets g_repc.stop, as repcCancel does, which skips later class pages; the
 * contents files are still attempted.
 */
#include "cfront/reports/repc.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <map>
#include <string_view>
#include <utility>

#include "cfront/kenc_host.h"
#include "cfront/reports/report.h"
#include "cfront/reports/reporthtml_site.h"
#include "kdb/model/kdb_info.h"
#include "kdb/model/kdb_ref.h"
#include "util/system/fil.h"
#include "util/memory/mem.h"
#include "util/text/nocase.h"
#include "util/text/str.h"
#include "util/system/sysfile.h"

namespace {

const char* const kClassKinds =
    "c class ~unnamed ~unresolved,c struct ~unnamed ~unresolved,c union ~unnamed ~unresolved";

// Deepest level of a text page: the views' trees are finite, but a damaged
// database could make one loop (a class its own base), so the walk stops.
constexpr int kMaxTextDepth = 64;

// stop is set by any failure or by repcCancel; escaped and slot are the two buffers that
// repc_htmlText uses in turn.
struct Repc {
  bool stop = false;
  std::string escaped[2];
  int slot = 0;
};

Repc g_repc;

// The classes by short name, ordered ignoring case; of equal names the first
// inserted stays.
using ClassTable = std::map<std::string, KdbEntity*, NoCaseLess>;

// Copies a string returned by the file-name functions and frees it under the tag; null gives the
// empty string.
std::string take(char* text, const char* tag) {
  std::string out = text ? text : "";
  memFree(text, tag);
  return out;
}

std::string normalFile(const std::string& path) {
  return take(filNameStd(path.c_str(), 1, nullptr), "repc normalFile");
}

// A directory or file that cannot be created or written: the host hears of
// it and the report stops.
void failed(const std::string& path) {
  kencMsgReportFileError(path.c_str());
  g_repc.stop = true;
}

// One output file, opened for writing as text and closed when done. A file
// that cannot be opened, or whose writes do not reach the disk whole, is a
// failure.
class Output {
 public:
  // A failure to open is reported at once. put then writes nothing and close returns false.
  explicit Output(std::string path) : path_(std::move(path)) {
    file_ = sysfileOpenOutputStream(path_.c_str());
    if (!file_) failed(path_);
  }
  // The destructor closes a file that is still open, so a failed close is reported there too.
  ~Output() { close(); }
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;

  bool ok() const { return file_ != nullptr; }
  // Write errors are not checked here; close finds them when the stream did not reach the disk
  // whole.
  void put(std::string_view text) {
    if (file_) std::fwrite(text.data(), 1, text.size(), file_);
  }
  void putEscaped(const char* text) { put(repc_htmlText(text)); }
  // false when the file was not open or did not reach the disk whole.
  bool close() {
    if (!file_) return false;
    const bool whole = sysfileCloseStream(file_) == SYSFILE_OK;
    file_ = nullptr;
    if (!whole) failed(path_);
    return whole;
  }

 private:
  std::string path_;
  std::FILE* file_ = nullptr;
};

// Writes a whole fixed file; false when it failed.
bool writeFile(const std::string& path, std::initializer_list<std::string_view> lines) {
  // Each string carries its own line end and is written as it is given.
  Output out(normalFile(path));
  if (!out.ok()) return false;
  for (std::string_view line : lines) out.put(line);
  return out.close();
}

// The texts of the field's display group, each escaped for HTML or not. The
// first group is stepped over as the view engine lays out its ring; the
// cursor is put back at the first token for the next reader.
std::string fieldText(InfoField* field, bool html) {
  std::string out;
  // A field with no tokens gives the empty string without moving its cursor.
  if (!infoFieldHasTokens(field)) return out;
  infoTokenSkip(field);
  const char* text = nullptr;
  // In text mode a null token adds nothing.
  while (infoTokenNext(field, &text, nullptr))
    if (html) reporthtml_AppendEscapedText(out, text);
    else if (text) out += text;
  infoTokenSkip(field);
  return out;
}

bool isOneOf(const char* name, std::initializer_list<const char*> names) {
  for (const char* n : names)
    if (std::strcmp(name, n) == 0) return true;
  return false;
}

// Only sections with a short title are written. Title becomes a heading; an access group becomes a
// heading plus one paragraph per child; a member group recurses into its children; other sections
// are left out.
void writeSections(Output& page, InfoField** fields, int count) {
  for (int i = 0; i < count; ++i) {
    InfoField* field = fields[i];
    const char* section = infoFieldSectionShortTitle(field);
    if (!section) continue;
    InfoField** children = nullptr;
    if (std::strcmp(section, "Title") == 0) {
      page.put("<h1>");
      page.put(fieldText(field, true));
      page.put("</h1>\n");
    } else if (isOneOf(section, {"Public Functions", "Public Objects", "Public Types",
                                 "Protected Functions", "Protected Objects", "Protected Types",
                                 "Private Functions", "Private Objects", "Private Types"})) {
      page.put("<h2>");
      page.putEscaped(section);
      page.put("</h2>\n");
      const int n = infoFieldChildren(field, &children);
      for (int c = 0; c < n; ++c) {
        page.put("<p>");
        page.put(fieldText(children[c], true));
        page.put("\n");
      }
    } else if (isOneOf(section, {"Members", "Private Members", "Protected Members", "Public Members"})) {
      const int n = infoFieldChildren(field, &children);
      writeSections(page, children, n);
    }
  }
}

void writeTree(Output& file, InfoField** fields, int count, int depth) {
  if (depth > kMaxTextDepth) return;
  for (int i = 0; i < count; ++i) {
    // Each level indents by two spaces, so depth 3 gives six. Fields below kMaxTextDepth are left
    // out.
    file.put(std::string(static_cast<size_t>(depth) * 2, ' '));
    file.put(fieldText(fields[i], false));
    file.put("\n");
    InfoField** children = nullptr;
    const int n = infoFieldChildren(fields[i], &children);
    writeTree(file, children, n, depth + 1);
  }
}

const char* shortName(KdbEntity* entity) {
  const char* name = kdbEntityName(entity);
  return name ? name : "";
}

// The directory, the cl sub-directory and the fixed files of the site; stops
// at the first failure.
void htmlBegin(const std::string& dir) {
  // The site directory is created first, then its cl sub-directory, which holds one page per
  // class.
  for (const std::string& d : {dir, dir + "/cl"}) {
    if (sysfileMkdirs(d.c_str()) != 0) {
      failed(d);
      return;
    }
  }
  // Each fixed file must succeed before the next is written; writeFile has already reported the
  // failure.
  if (!writeFile(dir + "/style.css",
                 {"pre {font-family: monospace; }\n",
                  "h1   {margin-left: -8%; font-style: italic; color: navy; }\n",
                  "h2   {margin-left: -4%; margin-bottom: 0; }\n",
                  "p    {margin-top: 0; margin-bottom: 0; }\n",
                  "body {margin-left: 10%; margin-right: 10%; }\n"}))
    return;
  if (!writeFile(dir + "/index.html",
                 {"<html><head><title>TOC</title></head><FRAMESET COLS=\"25%,*\">\n",
                  "<NOFRAME>For a non-frames browser, click <a href=\"contents.html\">",
                  "here</a></NOFRAME>\n",
                  "<FRAME SRC=\"contents.html\" SCROLLING=\"auto\" NAME=\"contents\">\n",
                  "<FRAME SRC=\"title.html\" SCROLLING=\"auto\" NAME=\"data\">\n",
                  "</FRAMESET></html>\n"}))
    return;
  if (!writeFile(dir + "/title.html", {"<html></html>\n"})) return;
  writeFile(dir + "/classes_title.html", {"<html></html>\n"});
}

void repc_htmlEnd(const std::string& dir, const ClassTable& table) {
  {
    // Each Output sits in its own block, so a file is closed before the next one opens, and a
    // failure returns before the later files.
    Output contents(normalFile(dir + "/contents.html"));
    if (!contents.ok()) return;
    contents.put("<html><head><title>Contents</title>\n");
    contents.put("<link rel=\"stylesheet\" type=\"text/css\" href=\"style.css\">\n");
    contents.put("</head><body>\n");
    for (const auto& entry : table) {
      // The class name is HTML-escaped for both the link target and the link text.
      const std::string name = repc_htmlText(entry.first.c_str());
      contents.put("<p><a target=\"data\" href=\"cl/" + name + ".html\">" + name + "</a>\n");
    }
    contents.put("</body></html>\n");
    if (!contents.close()) return;
  }

  // Later paths are formed by appending names directly to absolute.
  const std::string absolute = take(filMakeAbsDir(dir.c_str()), "repc_htmlEnd");
  const std::string compiled =
      take(filMakeAbs(normalFile(dir + "/htmlhelp.chm").c_str()), "repc_htmlEnd");
  char* holder = nullptr;
  const std::string contentsFile = take(filName(nullptr, compiled.c_str(), "hhc", &holder), "filName");
  holder = nullptr;
  const std::string projectFile = take(filName(nullptr, compiled.c_str(), "hhp", &holder), "filName");

  {
    Output hhc(contentsFile);
    if (!hhc.ok()) return;
    // The contents file holds one Classes folder with one entry per class, each pointing at its
    // page by absolute path.
    hhc.put(
        "<!DOCTYPE HTML PUBLIC \"-//IETF//DTD HTML//EN\">\n"
        "<HTML>\n"
        "<HEAD>\n"
        "<meta name=\"GENERATOR\" content=\"Microsoft&reg; HTML Help Workshop 4.1\">\n"
        "<!-- Sitemap 1.0 -->\n"
        "</HEAD><BODY>\n"
        "<OBJECT type=\"text/site properties\">\n"
        "\t<param name=\"ImageType\" value=\"Folder\">\n"
        "</OBJECT>\n"
        "<UL>\n"
        "\t<LI> <OBJECT type=\"text/sitemap\">\n"
        "\t\t<param name=\"Name\" value=\"Classes\">\n");
    hhc.put("\t\t<param name=\"Local\" value=\"" + normalFile(absolute + "classes_title.html") +
            "\">\n");
    hhc.put("\t\t</OBJECT>\n\t<UL>\n");
    for (const auto& entry : table) {
      const std::string name = repc_htmlText(entry.first.c_str());
      hhc.put("\t\t<LI> <OBJECT type=\"text/sitemap\">\n");
      hhc.put("\t\t\t<param name=\"Name\" value=\"" + name + "\">\n");
      hhc.put("\t\t\t<param name=\"Local\" value=\"" + normalFile(absolute + "cl/" + name + ".html") +
              "\">\n");
      hhc.put("\t\t\t</OBJECT>\n");
    }
    hhc.put("\t</UL>\n</UL>\n</BODY></HTML>\n");
    if (!hhc.close()) return;
  }

  Output hhp(projectFile);
  if (!hhp.ok()) return;
  // The project file names the compiled output, the contents file and the default topic, and lists
  // every class page under [FILES].
  hhp.put("[OPTIONS]\nCompatibility=1.1 or later\n");
  hhp.put("Compiled file=" + compiled + "\n");
  hhp.put("Contents file=" + contentsFile + "\n");
  hhp.put("Default topic=" + absolute + "title.html\n");
  hhp.put("Display compile progress=Yes\nLanguage=0x409 English (United States)\n\n[FILES]\n");
  for (const auto& entry : table)
    hhp.put(normalFile(absolute + "cl/" + repc_htmlText(entry.first.c_str()) + ".html") + "\n");
  hhp.put("\n[INFOTYPES]\n\n");
  hhp.close();
}

}  // namespace

// Two buffers are used in turn, so a result stays valid through one more call and two escaped
// texts can be used together; the third call overwrites the first.
const char* repc_htmlText(const char* text) {
  Repc& r = g_repc;
  r.slot = 1 - r.slot;
  std::string& out = r.escaped[r.slot];
  out.clear();
  reporthtml_AppendEscapedText(out, text);
  return out.c_str();
}

// Only sets the flag, which is checked before each class and before each of its two outputs.
void repcCancel() { g_repc.stop = true; }

void repc_html(const std::string& htmlDir, KdbEntity* entity, InfoView* view) {
  const char* name = shortName(entity);
  // The page is named by the short name as it stands, without escaping.
  Output page(normalFile(htmlDir + "/cl/" + name + ".html"));
  if (!page.ok()) return;
  page.put("<html><head><title>");
  page.putEscaped(name);
  page.put("</title>\n<link rel=\"stylesheet\" type=\"text/css\" href=\"../style.css\">\n");
  page.put("</head><body>\n");
  InfoField** sections = nullptr;
  const int n = infoViewSections(view, &sections);
  writeSections(page, sections, n);
  page.put("</body></html>\n");
  page.close();
}

void repc_text(const std::string& textDir, KdbEntity* entity, InfoView* view) {
  char* holder = nullptr;
  Output file(take(filName(textDir.c_str(), shortName(entity), "txt", &holder), "filName"));
  if (!file.ok()) return;
  InfoField** sections = nullptr;
  const int n = infoViewSections(view, &sections);
  writeTree(file, sections, n, 0);
  file.close();
}

int repcClassesReport(const char* textDir, const char* htmlDir) {
  Repc& r = g_repc;
  r.stop = false;
  int n = 0;
  KdbEntity** chosen = reportEntitiesOfKinds(kClassKinds, &n);
  ClassTable table;
  // emplace keeps the first entity when names differ only in case.
  for (int i = 0; i < n; ++i) table.emplace(shortName(chosen[i]), chosen[i]);
  kdbListEntityFree(chosen);

  // An empty directory name is no output: its files would land in the root.
  const std::string text = textDir ? textDir : "";
  // A failure to create the text directory sets stop, so the class loop writes nothing; htmlBegin
  // stops in the same way.
  const std::string html = htmlDir ? htmlDir : "";
  if (!text.empty() && sysfileMkdirs(text.c_str()) != 0) failed(text);
  if (!html.empty()) htmlBegin(html);

  int k = 0;
  for (const auto& [name, entity] : table) {
    if (r.stop) break;
    if (InfoView* view = infoView(entity)) {
      // The fraction is k, the table entries passed so far, over n, the entity count taken before
      // names were merged.
      kencMsgClassesProgress(name.c_str(), static_cast<float>(k) / static_cast<float>(n));
      if (!r.stop && !text.empty()) repc_text(text, entity, view);
      if (!r.stop && !html.empty()) repc_html(html, entity, view);
      infoViewDestroy(view);
    }
    ++k;
  }

  // The contents files are written from the whole table, even after a stop.
  if (!html.empty()) repc_htmlEnd(html, table);
  // The completion message is sent only for a run that was not stopped; the result is 1 for a
  // stopped run, else 0.
  if (!r.stop) kencMsgClassesProgress(nullptr, 1.0f);
  return r.stop ? 1 : 0;
}
