// The navigational site: a browsable HTML view of the project under the
// output's nav directory.
//
// siteRun is the site step of the publishing run. It copies the static
// files of the installation's conf/zp (the failure page first, as
// index.html, so that a site that stops early leaves that page as its
// entry), builds the project's directory tree, writes the data scripts, the
// directory listings, the filter frame set and the alphabetical indexes,
// and last the frameset page index.html and the index search page.
//
// Pages are keyed by integer ids: entities by their own id, directories by
// ids handed out past every entity id (kdbNewEntityId). The page of an id
// lies in nav/html<id/1000>: s<id>.html (source or listing) and
// ib<id>.html (entity page). The pages pass ids, never paths, to the
// site's scripts (root.js of conf/zp).
//
// Everything taken from the database or the settings is escaped for the
// place it is written to: HTML text and attribute values through
// Html::convert, JavaScript string literals through siteJsString.
//
// One site run at a time per process; module state, one thread.
#pragma once

#include <memory>
#include <string>
#include <vector>

struct KdbEntity;

// The progress callback of the site: text (null for a bare tick) and the
// fraction done; nonzero asks the site to stop.
using SiteProgress = int (*)(const char* text, float fraction);

// The site step: 0, or 1 when the site stopped.
int siteRun(SiteProgress progress);
// Copies the tree-view files into the run's treeview directory: 0, or 1 at
// the first failure. Reports through the last site's progress callback, or
// as level 3 run messages when no site has run yet.
int siteCopyTreeview();

// ---- escaping ----
// The text as the inside of a JavaScript string literal in single or double
// quotes inside an HTML script block: quotes, backslash, line ends, other
// control characters and '<', '>' and '&' (so no "</script>" and no markup)
// become escapes.
std::string siteJsString(const char* text);
// A file name for a page named by free text (a filter's name): '/', '\\',
// control characters and characters that address or quote ('"', '\'', '%',
// '?', '#', '<', '>', '&', ':', '*', '|') become '_'; a name that is empty
// or starts with '.' gets a leading '_'. The result never leaves its
// directory.
std::string siteSafeFileName(const char* name);

// ---- page naming ----
std::string siteSubDir(int id);  // "html<id/1000>"
std::string siteSourcePage(const std::string& nav, int id);
std::string siteEntityPage(const std::string& nav, int id);

// ---- entities ----
// The published entities of the open database (kinds of the language, local
// objects only with Zp_LocalVars, nothing of Ada's standard library).
std::vector<KdbEntity*> siteEntityList();
bool siteEntityIsPublished(KdbEntity* entity);
bool siteEntityInStdLibrary(KdbEntity* entity);
// A file's relative name with '/', else the long name; "" for null.
std::string siteEntityName(KdbEntity* entity);
// The file in which the site shows the entity (null when none).
KdbEntity* siteEntityFile(KdbEntity* entity, int* line, int* column);
// The project's files (the database's file list), not in the standard
// library.
std::vector<KdbEntity*> siteFileList();

// ---- the directory tree ----
enum : int { SITE_DIR = 258, SITE_FILE = 259 };
struct SiteDirEntry {
  std::string name;      // the component, or a file's last name
  std::string fullPath;  // "src/util/" for a directory, a file's long name
  int kind = SITE_DIR;
  SiteDirEntry* parent = nullptr;
  std::vector<std::unique_ptr<SiteDirEntry>> children;  // in dirEntityCompare order
  int id = 0;
  int depth = 1;
  long lines = 0;
  long codeLines = 0;
};
using SiteDirList = std::vector<std::unique_ptr<SiteDirEntry>>;

// Order of a directory list: depth, the parent's name, the name (bytes).
int dirEntityCompare(const SiteDirEntry& a, const SiteDirEntry& b);
// Splits a file name into its directory components and its last name
// ("\\server", "C:", "[a.b]" and '/' or '\\' separated parts; "." skipped,
// ".." goes up one component).
void getRootList(const std::string& fileName, std::vector<std::string>* components, std::string* last);
// The tree of the project's files; directory ids from kdbNewEntityId.
SiteDirList buildProjectDirList();
// The highest directory id of the last tree built (0 for none).
int dirMaxId();
// Adds a file to a tree (the directories it needs first).
void siteAddFile(SiteDirList* tree, const std::string& displayName, int id, const std::string& longName,
                 long lines, long codeLines);

// ---- data files ----
// The proj.data line of a file.
std::string siteProjDataLine(const std::string& name, int id, int dirIndex, int sequence);
// The filesList value of projdata.js: the ids joined by ':'.
std::string siteFilesList(const std::vector<KdbEntity*>& files);

// ---- indexes ----
// The letter of a display name: 0 for a non-letter initial, 1..26 for a-z.
int siteIndexLetter(const std::string& name);
