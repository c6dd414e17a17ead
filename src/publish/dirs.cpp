/*
 * Resolves and creates the site's output directory tree below one root, gRoot, which dirsInit sets
 * from the project setting or to "zp_<project name>". dirsInit has to run first, because every
 * path function joins onto gRoot. The report-row directories are created only when their row is
 * enabled, while a few helpers always create theirs. The file also purges old files below a
 * directory and holds the publish settings (the CGI bin and the publish directory) and a bitmask
 * of site options.
 */
#include "publish/dirs.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "kdb/kdb.h"
#include "lang/proj/lang_c_proj.h"
#include "publish/metrics.h"
#include "publish/run.h"
#include "publish/run_state.h"
#include "util/system/dir.h"
#include "util/system/fil.h"
#include "util/memory/mem.h"
#include "util/text/str.h"
#include "util/system/sysfile.h"
#include "util/system/vlthome.h"

namespace {

std::string gRoot;
std::string gCgiBin;
std::string gPublishDir;
int gSiteOptions = 0;

// root + '/' + name, without doubling the separator of a root "/".
std::string join(const std::string& parent, const char* name) {
  if (!parent.empty() && parent.back() == '/') return parent + name;
  return parent + "/" + name;
}

// Takes ownership of a buffer that must be released with memFree; null becomes "".
std::string takeText(char* text) {
  std::string out = text ? text : "";
  memFree(text, "dirs");
  return out;
}

// The directory of a report row, created when the row is enabled.
std::string rowDir(const char* name, int row) {
  // The path is returned even when the row is disabled and nothing is created.
  std::string path = join(gRoot, name);
  if (runRowEnabled(row)) dirsCreateDir(path.c_str());
  return path;
}

bool startsWithNoCase(const char* text, const char* prefix) {
  return text && strNICmp(text, prefix, static_cast<int>(std::strlen(prefix))) == 0;
}

// The depth-first walk of dirsPurge below a directory that is known to be a
// real directory (not a link).
void purgeDir(const std::string& path, time_t threshold, int& error) {
  // All names are read before anything is deleted, so the listing is never changed while it is
  // being read.
  dirListing* listing = dirOpen(path.c_str(), 0);
  if (!listing) {
    error = errno;
    return;
  }
  std::vector<std::string> entries;
  while (const char* name = dirRead(listing, 0)) entries.emplace_back(name);
  dirClose(listing);
  for (const std::string& name : entries) {
    const std::string child = join(path, name.c_str());
    struct stat st;
    // lstat keeps links from being followed, so a link to a directory is deleted by age and never
    // descended into. Entries that cannot be read are skipped, and error keeps the last failure
    // while the walk goes on.
    if (::lstat(child.c_str(), &st) != 0) continue;
    if (S_ISDIR(st.st_mode)) {
      purgeDir(child, threshold, error);
    } else if ((S_ISREG(st.st_mode) || S_ISLNK(st.st_mode)) && st.st_mtime < threshold) {
      if (::unlink(child.c_str()) != 0) error = errno;
    }
  }
  // Only an empty directory goes: rmdir refuses any other.
  if (::rmdir(path.c_str()) != 0 && errno != ENOTEMPTY && errno != EEXIST) error = errno;
}

}  // namespace

void dirsInit() {
  const char* stored = nullptr;
  cProjGetZpOutputDir(&stored);
  if (stored && *stored) {
    gRoot = stored;
    // One trailing slash is dropped, but a root of "/" is kept.
    if (gRoot.size() > 1 && gRoot.back() == '/') gRoot.pop_back();
  } else {
    gRoot = "zp_" + dirsProjectName();
  }
  runMsg(3, "Output dir = \"%s\"", gRoot.c_str());
  dirsCreateDir(gRoot.c_str());
}

bool dirsCreateDir(const char* path) {
  if (!path) {
    runMsgError(1, "Error: no directory specified");
    return false;
  }
  struct stat st;
  if (::stat(path, &st) != 0) {
    runMsg(4, "Creating directory \"%s\"", path);
    std::string absolute = takeText(filMakeAbsDir(path));
    // A missing directory is created through its absolute form and then checked again with stat.
    if (absolute.empty() || sysfileMkdirs(absolute.c_str()) != 0 || ::stat(path, &st) != 0) {
      runMsgErrorStatus(RUN_OUTPUT, 1, "Error: unable to create directory \"%s\"", path);
      return false;
    }
  }
  if (!S_ISDIR(st.st_mode)) {
    runMsgErrorStatus(RUN_OUTPUT, 1, "Error: unable to create directory \"%s\"", path);
    return false;
  }
  // Writable by its owner; what others may do stays the owner's choice.
  if ((st.st_mode & S_IRWXU) != S_IRWXU) ::chmod(path, (st.st_mode & 07777) | S_IRWXU);
  return true;
}

const std::string& dirsRoot() { return gRoot; }

// The database name's last path part without its last extension: "/p/my.proj.udb" gives "my.proj".
std::string dirsProjectName() {
  std::string name = kdbDbName() ? kdbDbName() : "";
  size_t slash = name.find_last_of('/');
  if (slash != std::string::npos) name.erase(0, slash + 1);
  size_t dot = name.find_last_of('.');
  if (dot != std::string::npos) name.erase(dot);
  return name;
}

std::string dirsMetrics() {
  std::string path = join(gRoot, "metrics");
  if (!runRowEnabled(RUN_ROW_METRICS)) return path;
  dirsCreateDir(path.c_str());
  // The project's own codeset directory is always made, along with each selected codeset's.
  dirsCreateDir(dirsMetricsCodeset(dirsProjectName().c_str()).c_str());
  for (const std::string& name : metricsSelectedCodesets()) dirsCreateDir(dirsMetricsCodeset(name.c_str()).c_str());
  return path;
}

std::string dirsMetricsCodeset(const char* name) {
  return join(join(gRoot, "metrics"), metricsSetName(name).c_str());
}

std::string dirsNav() { return rowDir("nav", RUN_ROW_NAV); }

std::string dirsNavGraphics() {
  // The navigation, index and treeview directories are created whether or not a row is enabled.
  std::string path = join(join(gRoot, "nav"), "graphics");
  dirsCreateDir(path.c_str());
  return path;
}

std::string dirsNavIndex() {
  std::string path = join(join(gRoot, "nav"), "index");
  dirsCreateDir(path.c_str());
  return path;
}

std::string dirsTreeview() {
  std::string path = join(gRoot, "treeview");
  dirsCreateDir(path.c_str());
  return path;
}

std::string dirsCr() { return rowDir("cr", RUN_ROW_CR); }

std::string dirsApidoc() {
  std::string path = join(gRoot, "apidoc");
  if (runApidocAvailable() && runRowEnabled(RUN_ROW_APIDOC)) dirsCreateDir(path.c_str());
  return path;
}

std::string dirsKenreports() { return rowDir("kenreports", RUN_ROW_KENREPORTS); }

std::string dirsGlobalreports() {
  std::string path = rowDir("globalreports", RUN_ROW_GLOBALREPORTS);
  if (runRowEnabled(RUN_ROW_GLOBALREPORTS)) cProjSetZpGlobalreportsOutputDir(path.c_str());
  return path;
}

std::string dirsIoreports() {
  std::string path = rowDir("ioreports", RUN_ROW_IOREPORTS);
  if (runRowEnabled(RUN_ROW_IOREPORTS)) cProjSetZpIoreportsOutputDir(path.c_str());
  return path;
}

// Located below the install home and never created.
std::string dirsTemplates() { return takeText(vlthomeBuildDir("conf/zp")); }

int dirsPurge(const std::string& path, time_t threshold) {
  std::string start = path;
  while (start.size() > 1 && start.back() == '/') start.pop_back();
  if (start.empty() || start == "/") return EINVAL;
  struct stat st;
  if (::lstat(start.c_str(), &st) != 0) return errno;
  // Only files modified strictly before the threshold are deleted. The result is 0 or the last
  // errno seen.
  if (!S_ISDIR(st.st_mode)) return ENOTDIR;  // a link to a directory included
  int error = 0;
  purgeDir(start, threshold, error);
  return error;
}

int dirsPurgeOutput(const std::string& path, time_t threshold) {
  const std::string root = takeText(filMakeAbsDir(gRoot.c_str()));
  const std::string below = takeText(filMakeAbsDir(path.c_str()));
  // The path must resolve to something longer than the absolute root that begins with the root's
  // text; otherwise the result is EINVAL.
  if (root.empty() || root == "/" || below.size() <= root.size() || below.compare(0, root.size(), root) != 0)
    return EINVAL;
  return dirsPurge(path, threshold);
}

// ---- publish settings ----

void dirsPublishLoad() {
  const char* cgi = nullptr;
  cProjGetZpCGIBin(&cgi);
  // The value "local", in any case, leaves the CGI bin empty, and dirsCgiBin then gives ".".
  gCgiBin = cgi && *cgi && strICmp(cgi, "local") != 0 ? cgi : "";
  const char* publish = nullptr;
  cProjGetZpPublish(&publish);
  dirsSetPublishDir(publish);
}

std::string dirsCgiBin() { return gCgiBin.empty() ? "." : gCgiBin; }

std::string dirsPublishDir() { return gPublishDir; }

void dirsSetPublishDir(const char* value) {
  // URLs of "http:" or "file:" leave the publish directory unchanged; a null value empties it.
  if (startsWithNoCase(value, "http:") || startsWithNoCase(value, "file:")) return;
  gPublishDir = value ? value : "";
}

void siteOptionSet(const char* letter) {
  // "s", "d" and "e" add the bits 2, 1 and 4; any other letter, or null, clears every option.
  if (letter && std::strcmp(letter, "s") == 0) gSiteOptions |= 2;
  else if (letter && std::strcmp(letter, "d") == 0) gSiteOptions |= 1;
  else if (letter && std::strcmp(letter, "e") == 0) gSiteOptions |= 4;
  else gSiteOptions = 0;
}

void siteOptionClear() { gSiteOptions = 0; }

// True only when every bit of the mask is set, so a mask of 0 is always true.
bool siteOptionTest(int mask) { return (gSiteOptions & mask) == mask; }
