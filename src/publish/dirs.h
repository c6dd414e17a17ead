// The output tree of a publishing run, its cleanup, and the settings of the
// navigational site that are not reports of their own.
//
// Everything a run writes lies under one output root: the project key
// Zp_OutputDir when set (one trailing '/' removed), else "zp_" and the
// project name, relative to the current directory. Below it each report
// has its directory; a getter creates its directory (with run messages)
// when the report that writes into it is enabled:
//   metrics (with metrics/<project> and metrics/<code set> for every
//   selected code set), nav (nav/graphics and nav/index always), treeview
//   (always), cr, apidoc, kenreports, globalreports and ioreports (the last
//   two also stored in Zp_GlobalreportsOutputDir / Zp_IoreportsOutputDir).
// The paths are rebuilt by dirsInit at every run and kept until the next.
#pragma once

#include <ctime>
#include <string>

// Builds the paths, says "Output dir = \"%s\"" (level 3) and creates the
// root.
void dirsInit();
// Creates a directory and every missing one above it, and makes it
// writable by its owner. A path that cannot be created, or that exists and
// is no directory, is a run error ("Error: unable to create directory").
// False then.
bool dirsCreateDir(const char* path);

const std::string& dirsRoot();
// The project name: the database file's base name without its last
// extension.
std::string dirsProjectName();
std::string dirsMetrics();
// metrics/<name>: the directory of a page set (the project's or a code
// set's), named by metricsSetName, so that no name leads outside metrics.
std::string dirsMetricsCodeset(const char* name);
std::string dirsNav();
std::string dirsNavGraphics();
std::string dirsNavIndex();
std::string dirsTreeview();
std::string dirsCr();
std::string dirsApidoc();
std::string dirsKenreports();
std::string dirsGlobalreports();
std::string dirsIoreports();
// The installation's templates of the site (conf/zp); never created.
std::string dirsTemplates();

// Removes, under path, every regular file and symbolic link last modified
// before threshold, then every directory left empty, path itself included.
// Symbolic links are never followed (a link is removed as itself, never its
// target), so the walk never leaves path; a path that is itself a link, or
// is "/" or empty, is left alone. Returns 0 or the last error number.
int dirsPurge(const std::string& path, time_t threshold);

// dirsPurge of a directory below the output root; refused (EINVAL) when the
// root is the file system's root or the directory does not lie below it.
int dirsPurgeOutput(const std::string& path, time_t threshold);

// ---- publish settings of the navigational site ----
// Reads Zp_CGIBin and Zp_Publish (when the site starts).
void dirsPublishLoad();
// The cgi-bin location ("." when none: no value or "local" in any case).
std::string dirsCgiBin();
// The publish directory ("" when none); a value that begins with "http:" or
// "file:" (any case) is refused and leaves the setting as it was.
std::string dirsPublishDir();
void dirsSetPublishDir(const char* value);

constexpr int indexWindowWidth = 600;
constexpr int indexWindowHeight = 800;
constexpr int listWindowWidth = 300;
constexpr int listWindowHeight = 500;
constexpr int siteCountLimit = 100;
constexpr int siteProgressStep = 2;

// Site option flags: "s" sets 2, "d" sets 1, "e" sets 4, any other text
// clears all. The test is true when every bit of the mask is set.
void siteOptionSet(const char* letter);
void siteOptionClear();
bool siteOptionTest(int mask);
