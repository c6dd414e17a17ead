// The site driver: template copy, progress and messages, the published
// entities and page naming, the frameset page and the index search page.
#include "publish/site.h"

#include <strings.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "kdb/kdb.h"
#include "kdb/model/kdb_kind.h"
#include "kdb/model/kdb_library.h"
#include "kdb/model/kdb_metric.h"
#include "kdb/model/kdb_name.h"
#include "kdb/model/kdb_ref.h"
#include "lang/proj/lang_c_proj.h"
#include "publish/dirs.h"
#include "publish/html.h"
#include "publish/run.h"
#include "publish/site_pages.h"
#include "publish/site_state.h"

// One SiteState per process, built on first use and shared by every site function below, so stage,
// progress callback and the lists carry over from call to call until drive clears them.
SiteState& siteState() {
  static SiteState state;
  return state;
}

namespace sitedrv {

// copyStaticFiles copies each of these from the templates directory into the navigation directory
// under its own name, in array order; the first failing copy stops the whole copy.
const char* const kNavFiles[] = {
    "blank.html",   "zpMenuHelp.html",  "root.js",         "zpNoSrc.html",    "next-on.png",
    "next-off.png", "prev-on.png",      "prev-off.png",    "new-win.png",     "clientSniffer.js",
    "zpFuncs.js",   "zpLocalSearch.html", "zpNetSearch.html", "zpSearchApp.html", "srcFrames.html",
    "infoFrames.html", "VLT_Logo.gif",  "jdb.html"};
// Browsers run no applets: the site's search pages search in JavaScript, so
// the applet archives zp.jar, netscape-javascript.jar and patbinfree153.jar
// are not part of the copy.

const char* const kTreeviewFiles[] = {
    "diffDoc.gif",         "diffFolder.gif",    "ftiens4.js",       "ftv2blank.gif",
    "ftv2doc.gif",         "ftv2folderclosed.gif", "ftv2folderopen.gif", "ftv2lastnode.gif",
    "ftv2link.gif",        "ftv2mlastnode.gif", "ftv2mnode.gif",    "ftv2node.gif",
    "ftv2plastnode.gif",   "ftv2pnode.gif",     "ftv2vertline.gif", "ua.js"};

// An empty dir gives the name unchanged, and a trailing slash is not doubled: "out" and "out/"
// joined with "a" both give "out/a".
std::string joinPath(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  return dir.back() == '/' ? dir + name : dir + "/" + name;
}

// Copies <sourceDir>/<name> to <targetDir>/<target or name>: 0, or 1 after
// saying what failed through report.
int copyConfFile(const std::string& name, const std::string& sourceDir, const char* target,
                 const std::string& targetDir, int (*report)(const std::string&)) {
  const std::string source = joinPath(sourceDir, name);
  const std::string to = joinPath(targetDir, target ? target : name);
  std::error_code error;
  // The error_code overloads keep filesystem failures from throwing; a missing source or a failed
  // copy becomes a report and the result 1.
  if (!std::filesystem::is_regular_file(source, error)) {
    report("file " + source + " not found");
    return 1;
  }
  // overwrite_existing lets a later run replace the files an earlier run left in place.
  std::filesystem::copy_file(source, to, std::filesystem::copy_options::overwrite_existing, error);
  if (error) {
    report("failure copying " + source + " to " + to);
    return 1;
  }
  return 0;
}

// Failures go to siteInfoMsg and so to the site's progress callback, where a nonzero answer
// latches stage 1.
int copyStaticFile(const std::string& name, const std::string& sourceDir, const char* target,
                   const std::string& targetDir) {
  return copyConfFile(name, sourceDir, target, targetDir, siteInfoMsg);
}

int copyStaticFiles(const std::string& nav) {
  const std::string conf = dirsTemplates();
  // The fail page is copied as index.html first; putFramesetPage overwrites it only when every
  // entity page was written, so a site stopped midway keeps the fail page as its entry page.
  if (copyStaticFile("zpFail.html", conf, "index.html", nav)) return 1;
  for (const char* name : kNavFiles)
    if (copyStaticFile(name, conf, nullptr, nav)) return 1;
  if (copyStaticFile("zpGraphics.html", conf, nullptr, dirsNavGraphics())) return 1;
  if (copyStaticFile("zpIndex.html", conf, nullptr, dirsNavIndex())) return 1;
  if (copyStaticFile("zpSearch.pl", conf, nullptr, nav)) return 1;
  const std::string script = joinPath(nav, "zpSearch.pl");
  // The mode is set only when stat finds the copied script; a chmod failure is only a warning, and
  // the copy still counts as a success.
  struct stat st;
  if (::stat(script.c_str(), &st) == 0 && ::chmod(script.c_str(), 0755) != 0)
    siteInfoMsg("Warning: Could not set file permissions for script " + script + " ; Must set manually.\n");
  return 0;
}

// The entry page: a frameset of three left frames (jdb, filters, info) and one right frame (view),
// each starting on blank.html. A page that cannot be opened gives an error and stage 1, but no
// return value.
void putFramesetPage(const std::string& nav) {
  Html page(joinPath(nav, "index.html"));
  if (page.failed()) {
    siteError("Could not open html file " + page.path() + " for writing");
    return;
  }
  page.html(1);
  page.head(1);
  page.title(("PressMark - " + dirsProjectName()).c_str());
  page.scriptSrc("root.js");
  page.scriptSrc("zpFuncs.js");
  page.scriptSrc("options.js");
  page.head(0);
  static const char* const kLines[] = {
      "",
      "  <noframes>Pressmark requires a browser with frames capability.</noframes>",
      "",
      "  <frameset cols='350,*' onLoad='Xroot.indexOnLoad()' onUnload='Xroot.indexOnUnload()' >",
      "",
      "    <!-- left column -->",
      "    <frameset rows='35,30%,*'>",
      "",
      "      <frame src='blank.html' ", "             name='jdb' ", "             scrolling=no ",
      "             marginheight=0 ", "             marginwidth=0 ", "             >",
      "      <frame src='blank.html' ", "             name='filters' ", "             scrolling=auto ",
      "             marginheight=2 ", "             marginwidth=0 ", "             >",
      "      <frame src='blank.html' ", "             name='info'", "             scrolling=auto ",
      "             marginheight=2 ", "             marginwidth=0", "             >",
      "    </frameset>",
      "",
      "    <!-- right column -->",
      "    <frameset rows='*'>",
      "      <frame src='blank.html' ", "             name='view'", "             scrolling=0 ",
      "             marginheight=0 ", "             marginwidth=2", "             >",
      "    </frameset>",
      "  </frameset>"};
  for (const char* line : kLines) page.line(line);
  page.html(0);
}

void putIndexSearchPage(const std::string& nav) {
  // The page sits one level below nav in its index subdirectory, hence "../root.js" for the shared
  // script.
  Html page(joinPath(joinPath(nav, "index"), "zpIndexSearch.html"));
  if (page.failed()) {
    siteError("Could not open html file " + page.path() + " for writing");
    return;
  }
  page.html(1);
  page.head(1);
  page.title("Search Index");
  page.scriptSrc("../root.js");
  page.head(0);
  page.line("<BODY BGCOLOR=#fff8dc>");
  page.line("<FORM NAME='indexSearch' onSubmit='return false;'>");
  page.line("Find ...");
  page.line("<SELECT NAME='findA' onChange='parent.showThisIndex(this.form)'>");
  // The "any entity" choice is the only one passed 1 as its last argument, unlike every language
  // choice below.
  page.option("fullindex", "any entity...", 1);
  static const char* const kC[][2] = {{"classindex", "class..."},   {"fileindex", "file..."},
                                      {"funcindex", "function..."}, {"macroindex", "macro..."},
                                      {"objindex", "object..."},    {"typeindex", "typedef/struct/enum..."}};
  static const char* const kAda[][2] = {{"fileindex", "file..."},
                                        {"objindex", "object..."},
                                        {"packageindex", "package..."},
                                        {"programindex", "program unit..."},
                                        {"subprogramindex", "subprogram..."},
                                        {"typeindex", "type..."}};
  // Language 1 gets the Ada choices, every other language the C ones; both tables must keep the
  // same shape (six pairs) for the conditional to compile.
  for (const auto& choice : kdbDbLanguage() == 1 ? kAda : kC) page.option(choice[0], choice[1], 0);
  page.line("</SELECT>");
  page.line("with entity name beginning with ");
  page.line("<INPUT TYPE='text' NAME='search_string' SIZE='1' VALUE='*' ");
  page.line("    MAXLENGTH='1' onChange='parent.showThisIndex(this.form)'>");
  page.line("<INPUT TYPE='button' NAME='search' VALUE='Search Index' ");
  page.line("    onClick='parent.showThisIndex(this.form)'>");
  page.line("</FORM>");
  page.body(0);
  page.html(0);
}

// The driver: 1 when the site stopped, 10 when it is finished.
int drive(const std::string& nav) {
  // Order matters: templates are copied before anything is written, the file metric must be
  // positive, subdirectories exist before entity pages, and the total is reset before done, so the
  // fraction starts at 0 over 197.
  SiteState& s = siteState();
  siteSetTotal(0);
  siteSetDone(0);
  if (copyStaticFiles(nav)) return siteError("Processing Terminated: file copy failed.  See log file for details.");
  KdbMetric* files = kdbMetricLookup("CountDeclFile");
  // A missing CountDeclFile metric is treated like a count of zero.
  if (!files || kdbDbMetricValue(files) <= 0) return siteError("Processing Terminated: No files defined in project");
  s.tree = buildProjectDirList();
  if (siteCreateSubDirs(nav, dirMaxId())) return siteError("Processing Terminated: Unable to create HTML directories");
  sitePutOptions(nav);
  s.entities = siteEntityList();
  siteSetTotal(static_cast<int>(s.entities.size()));
  siteSetStage(2);
  // A nonzero result means the entity pages stopped; the data scripts, directory, project, filter
  // and about pages are still written, but indexes, frameset and index search are skipped.
  const int pages = siteGenEntityPages(nav, s.entities, s.tree);
  sitePutDataScripts(nav);
  if (!s.tree.empty()) sitePutDirPages(nav);
  sitePutProjDataFile(nav);
  sitePutFilterPages(nav);
  sitePutAboutPage(nav);
  if (pages == 0) {
    siteSetStage(4);
    sitePutIndexes(nav);
    putFramesetPage(nav);
    putIndexSearchPage(nav);
  }
  // The lists and the page and option memory are forgotten both after a finished site and after
  // stopped entity pages.
  s.tree.clear();
  s.entities.clear();
  s.fileSequence.clear();
  s.dirNames.clear();
  siteSourcePagesForget();
  siteOptionClear();
  if (pages) return 1;
  siteSetStage(10);
  return 10;
}

// With a site progress callback its answer is passed on; without one the text goes to the run log
// at level 3 and 0 is answered, so siteCopyTreeview also works outside siteRun.
int reportOrRun(const std::string& text) {
  SiteState& s = siteState();
  if (s.progress) return s.progress(text.c_str(), s.fraction);
  runMsg(3, text.c_str());
  return 0;
}

}  // namespace sitedrv

// ---- progress and messages ----

int siteInfoMsg(const std::string& text) { return siteReport(text.c_str()); }

// A nonzero answer from the callback latches stage 1; from then on every report answers 1, even if
// the callback later answers 0. Without a callback only an already latched stage answers 1.
int siteReport(const char* text) {
  SiteState& s = siteState();
  if (s.progress && s.progress(text, s.fraction) != 0) s.stage = 1;
  return s.stage == 1 ? 1 : 0;
}

// Stage 1 is set before the message goes out, so the result is 1 whatever the callback answers;
// callers return it straight to drive as the stopped value.
int siteError(const std::string& text) {
  siteState().stage = 1;
  siteInfoMsg(text);
  return 1;
}

void siteSetTotal(int count) {
  // The total is the count plus 197, and the fraction is recomputed with the current done: 803
  // entities with 100 done give 100/1000, a fraction of 0.1.
  siteState().total = count + 197;
  siteSetDone(siteState().done);
}
void siteSetStage(int stage) { siteState().stage = stage; }
void siteSetDone(int done) {
  SiteState& s = siteState();
  s.done = done;
  s.fraction = s.total > 0 ? static_cast<float>(done) / static_cast<float>(s.total) : 0.0f;
}

// Reports only when count has moved more than one step past the last check, then rounds the check
// down to a multiple of the step: with a step of 50 and a last check of 0, count 51 reports and
// sets 50, count 100 does not. The null text makes it a bare tick; true means stopped.
bool siteTick(int count, int* lastCheck) {
  if (count <= *lastCheck + siteProgressStep) return false;
  *lastCheck = count - count % siteProgressStep;
  return siteReport(nullptr) != 0;
}

int siteRun(SiteProgress progress) {
  SiteState& s = siteState();
  s.progress = progress;
  s.stage = 0;
  dirsPublishLoad();
  const std::string nav = dirsNav();
  // drive answers only 1 (stopped) or 10 (finished), so anything but 1 is success here.
  if (sitedrv::drive(nav) == 1) return 1;
  s.stage = 10;
  return 0;
}

// Copies from the templates' treeview subdirectory; errors go through reportOrRun, to the site
// callback or to the run log.
int siteCopyTreeview() {
  const std::string source = sitedrv::joinPath(dirsTemplates(), "treeview");
  const std::string target = dirsTreeview();
  for (const char* name : sitedrv::kTreeviewFiles)
    if (sitedrv::copyConfFile(name, source, nullptr, target, sitedrv::reportOrRun)) return 1;
  return 0;
}

// ---- escaping ----

std::string siteJsString(const char* text) {
  std::string out;
  for (const char* p = text ? text : ""; *p; ++p) {
    const unsigned char c = static_cast<unsigned char>(*p);
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\'': out += "\\'"; break;
      case '"': out += "\\\""; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '<': out += "\\x3c"; break;
      case '>': out += "\\x3e"; break;
      case '&': out += "\\x26"; break;
      default:
        if (c < 0x20 || c == 0x7f) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\x%02x", c);
          out += buf;
        } else {
          out += *p;
        }
    }
  }
  return out;
}

std::string siteSafeFileName(const char* name) {
  std::string out;
  for (const char* p = name ? name : ""; *p; ++p) {
    const unsigned char c = static_cast<unsigned char>(*p);
    // Control bytes, path separators, quotes and URL-special characters each become one
    // underscore, so "a/b?c" gives "a_b_c".
    const bool unsafe = c < 0x20 || c == 0x7f || std::string("/\\\"'%?#<>&:*|").find(*p) != std::string::npos;
    out += unsafe ? '_' : *p;
  }
  // An empty result or a leading dot gets an underscore prepended: "" gives "_", ".x" gives "_.x".
  if (out.empty() || out[0] == '.') out.insert(out.begin(), '_');
  return out;
}

// ---- page naming ----

std::string siteSubDir(int id) { return "html" + std::to_string(static_cast<unsigned>(id) / 1000); }
namespace sitedrv {
// Pages are spread a thousand ids per subdirectory: nav "out", prefix "s" and id 2345 give
// out/html2/s2345.html.
std::string idPage(const std::string& nav, const char* prefix, int id) {
  std::string name = prefix;
  name += std::to_string(id);
  name += ".html";
  return joinPath(joinPath(nav, siteSubDir(id)), name);
}
}  // namespace sitedrv

std::string siteSourcePage(const std::string& nav, int id) { return sitedrv::idPage(nav, "s", id); }
std::string siteEntityPage(const std::string& nav, int id) { return sitedrv::idPage(nav, "ib", id); }

// Creates html0 through html<highestId/1000>, skipping those that exist: highestId 2345 gives
// html0, html1 and html2. An empty nav answers 1 without a message.
int siteCreateSubDirs(const std::string& nav, int highestId) {
  if (nav.empty()) return 1;
  for (int k = 0; k <= highestId / 1000; ++k) {
    const std::string path = nav + "/html" + std::to_string(k);
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) continue;
    if (!std::filesystem::create_directory(path, error) || error) {
      siteError("Processing Terminated: Unable to create subdirectory: " + path);
      return 1;
    }
  }
  return 0;
}

// ---- entities ----

bool siteEntityInStdLibrary(KdbEntity* entity) {
  // Only Ada databases (language 1) have a standard library here; its name is compared without
  // regard to case.
  if (kdbDbLanguage() != 1 || !entity) return false;
  const char* library = kdbLibraryName(kdbEntityLibrary(entity));
  return library && ::strcasecmp(library, "standard") == 0;
}

namespace sitedrv {

// The kind list lives in this static pointer: siteEntityList frees and replaces it, and
// siteEntityIsPublished only reads it, so it answers false before the first siteEntityList.
KdbKindList*& publishedKinds() {
  static KdbKindList* kinds = nullptr;
  return kinds;
}

// Language 2 and language 1 get their own kind lists; unless the project's local-variable option
// is set, the object kind carries the ~local qualifier. Any other language gets only the object
// and enumerator part.
std::string publishedKindText() {
  std::string text;
  if (kdbDbLanguage() == 2) {
    text = "file,function,macro,namespace,parameter,type";
  } else if (kdbDbLanguage() == 1) {
    text =
        "ada component,ada constant,ada entry,ada exception,ada file,ada function,ada procedure,ada package,"
        "ada parameter,ada protected,ada subtype,ada type,ada task";
  }
  int localVars = 0;
  cProjGetZpLocalVars(&localVars);
  text += localVars ? ",object,enumerator" : ",object ~local,enumerator";
  return text;
}

}  // namespace sitedrv

// Keeps the database's listing order; null entries, kinds outside the list and Ada
// standard-library entities are dropped, and a kind list that fails to parse gives an empty
// result.
std::vector<KdbEntity*> siteEntityList() {
  KdbKindList*& kinds = sitedrv::publishedKinds();
  kdbKindListFree(kinds);
  kinds = kdbKindListParse(sitedrv::publishedKindText().c_str());
  std::vector<KdbEntity*> out;
  KdbEntity** all = nullptr;
  int count = 0;
  kdbListEntity(&all, &count);
  for (int i = 0; all && i < count; ++i) {
    KdbEntity* entity = all[i];
    if (entity && kinds && kdbKindListContains(kdbEntityKind(entity), kinds) && !siteEntityInStdLibrary(entity))
      out.push_back(entity);
  }
  return out;
}

bool siteEntityIsPublished(KdbEntity* entity) {
  KdbKindList* kinds = sitedrv::publishedKinds();
  return entity && kinds && kdbKindListContains(kdbEntityKind(entity), kinds) && !siteEntityInStdLibrary(entity);
}

std::string siteEntityName(KdbEntity* entity) {
  if (!entity) return "";
  // Files use their relative name, falling back to the long name, with backslashes turned to
  // slashes: "src\a.c" gives "src/a.c".
  if (kdbKindIsFile(kdbEntityKind(entity))) {
    const char* rel = kdbEntityRelname(entity);
    std::string name = rel ? rel : (kdbEntityLongname(entity) ? kdbEntityLongname(entity) : "");
    for (char& c : name)
      if (c == '\\') c = '/';
    return name;
  }
  const char* longname = kdbEntityLongname(entity);
  return longname ? longname : "";
}

KdbEntity* siteEntityFile(KdbEntity* entity, int* line, int* column) {
  int l = 0, c = 0;
  KdbEntity* file = nullptr;
  const int kind = kdbEntityKind(entity);
  if (entity && kdbKindIsFile(kind)) {
    file = entity;
    l = c = 1;
  } else if (entity && !kdbKindIsUnknown(kind) && !kdbKindIsUnresolved(kind)) {
    if (kdbDbLanguage() == 1) {
      using Finder = int (*)(KdbEntity*, KdbEntity**, int*, int*);
      static const Finder kOrder[] = {adaEntityDeclareinSpec,     adaEntityDeclareinBody,
                                      adaEntityDeclareinStub,     adaEntityInstanceofSpec,
                                      adaEntityInstanceofBody,    adaEntityDeclareinInstance,
                                      adaEntityDeclarein,         adaEntityDeclareinPrivate,
                                      adaEntityDeclareinIncomplete};
      // Ada lookups run in this order and stop at the first that answers 0 with a file; other
      // languages prefer the definition and fall back to the declaration.
      for (Finder find : kOrder)
        if (find(entity, &file, &l, &c) == 0 && file) break;
    } else if (entityDefinein(entity, &file, &l, &c) != 0 || !file) {
      entityDeclarein(entity, &file, &l, &c);
    }
    // A location in the Ada standard library, or in an unknown or unresolved file, counts as no
    // file, and then line and column are 0.
    if (file && (siteEntityInStdLibrary(file) || kdbKindIsUnknown(kdbEntityKind(file)) ||
                 kdbKindIsUnresolved(kdbEntityKind(file)))) {
      file = nullptr;
    }
    if (!file) l = c = 0;
  }
  if (line) *line = l;
  if (column) *column = c;
  return file;
}

// Every file the database lists, minus null entries and Ada standard-library files, in listing
// order.
std::vector<KdbEntity*> siteFileList() {
  KdbEntity** files = nullptr;
  int count = 0;
  kdbListFile(&files, &count);
  std::vector<KdbEntity*> out;
  for (int i = 0; files && i < count; ++i)
    if (files[i] && !siteEntityInStdLibrary(files[i])) out.push_back(files[i]);
  return out;
}
