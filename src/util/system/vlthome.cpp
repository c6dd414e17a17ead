/*
 * Finds the installation home once and keeps it, together with the value given to vlthomeSet, in
 * the module state g. lookup tries each source in turn, and the search helpers check each
 * candidate with accept, which requires a conf directory inside it. ensureHome runs lookup on
 * first use. Each builder joins the home with names, normalises the result as a file or directory
 * path and hands out a new tagged copy.
 */
#include "util/system/vlthome.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "util/system/debug.h"
#include "util/memory/mem.h"

namespace fs = std::filesystem;

namespace {

// Where an installation goes when nothing else names one.
constexpr const char* kDefaultHome = "/opt/vlt/";
constexpr const char* kTagHome = "vlthomeInit";
constexpr const char* kTagSet = "vlthomeSet";

// lookedUp is set by the first lookup or by vlthomeSet, and ensureHome does not search again while
// it holds. lookedUpFromArgv marks a lookup that had a program path, so vlthomeInitArgv0 skips
// further ones.
struct HomeState {
  char* home = nullptr;      // tagged
  char* setValue = nullptr;  // tagged
  bool lookedUp = false;
  bool lookedUpFromArgv = false;
  int trace = 0;
};

HomeState g;

// Normalises lexically, without touching the file system, and drops trailing slashes but keeps a
// lone "/". For example "/opt/vlt/bin/" gives "/opt/vlt/bin", so filename() then sees "bin".
std::string normalFile(const std::string& path) {
  std::string s = fs::path(path).lexically_normal().string();
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

// An empty normal form becomes "./"; otherwise the text ends with exactly one slash, e.g.
// "/opt/vlt" gives "/opt/vlt/".
std::string normalDir(const std::string& path) {
  std::string s = fs::path(path).lexically_normal().string();
  if (s.empty()) return "./";
  if (s.back() != '/') s.push_back('/');
  return s;
}

std::string currentDir() {
  std::error_code ec;
  fs::path cwd = fs::current_path(ec);
  return ec ? std::string(".") : cwd.string();
}

bool isBinDir(const fs::path& dir) { return dir.filename() == "bin"; }

// Requires a regular file as well as execute permission, because a searchable directory also
// passes the access check.
bool isProgram(const std::string& path) {
  std::error_code ec;
  return access(path.c_str(), X_OK) == 0 && fs::is_regular_file(path, ec);
}

// Every format gets both texts, and b defaults to empty for formats with a single %s. The flush
// keeps trace lines in order with other output.
void trace(const char* format, const std::string& a, const std::string& b = std::string()) {
  if (!g.trace) return;
  std::printf(format, a.c_str(), b.c_str());
  std::fflush(stdout);
}

// A candidate counts only when it holds a conf directory.
bool accept(const std::string& candidate) {
  std::string conf = normalFile(candidate + "/conf");
  std::error_code ec;
  if (fs::is_directory(conf, ec)) return true;
  trace("VLTHOME: reject path for no '%s'\n", conf);
  return false;
}

// The directory above the bin directory that holds `program` (an absolute
// normalised file path), when the program lies in one.
bool aboveBin(const std::string& program, std::string& home) {
  fs::path dir = fs::path(program).parent_path();
  if (!isBinDir(dir)) return false;
  home = normalDir(dir.parent_path().string());
  return true;
}

bool fromRunningProgram(std::string& home) {
  std::error_code ec;
  // The link names the running program's file; if it cannot be read, this source is skipped.
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec || !aboveBin(normalFile(exe.string()), home) || !accept(home)) return false;
  trace("VLTHOME: [%s] from /proc/self/exe '%s'\n", home, exe.string());
  return true;
}

bool fromProgramPath(const std::string& argv0, std::string& home) {
  if (argv0.empty()) return false;
  if (argv0.front() == '/') {
    if (!aboveBin(normalFile(argv0), home) || !accept(home)) return false;
    trace("VLTHOME: [%s] from abs argv0 '%s'\n", home, argv0);
    return true;
  }
  if (argv0.find('/') != std::string::npos) {
    if (!aboveBin(normalFile(currentDir() + "/" + argv0), home) || !accept(home)) return false;
    trace("VLTHOME: [%s] from rel argv0 '%s'\n", home, argv0);
    return true;
  }
  if (!isProgram(argv0)) {
    // A bare name the shell found on PATH: the first PATH entry holding it.
    const char* path = std::getenv("PATH");
    std::string entries = path ? path : "";
    std::size_t start = 0;
    // The <= lets an empty last entry count: PATH "/usr/bin:" gives "/usr/bin", then "", and an
    // empty entry means the current directory. The first entry holding an executable of that name
    // decides, and a rejected home ends the search.
    while (start <= entries.size()) {
      std::size_t end = entries.find(':', start);
      if (end == std::string::npos) end = entries.size();
      std::string entry = entries.substr(start, end - start);
      start = end + 1;
      std::string candidate = (entry.empty() ? std::string(".") : entry) + "/" + argv0;
      if (!isProgram(candidate)) continue;
      if (candidate.front() != '/') candidate = currentDir() + "/" + candidate;
      // Takes the directory two levels above the program, whatever the program's directory is
      // called: "/opt/vlt/bin/tool" gives "/opt/vlt/".
      home = normalDir(fs::path(normalFile(candidate)).parent_path().parent_path().string());
      if (!accept(home)) return false;
      trace("VLTHOME: [%s] from argv0 '%s' on PATH\n", home, argv0);
      return true;
    }
    return false;
  }
  // The name exists in the current directory.
  home = normalDir(fs::path(currentDir()).parent_path().string());
  if (!accept(home)) return false;
  trace("VLTHOME: [%s] from dos .\n", home);
  return true;
}

// The first PATH entry that is a bin directory with conf beside it.
bool fromPathVariable(std::string& home) {
  const char* path = std::getenv("PATH");
  std::string entries = path ? path : "";
  std::size_t start = 0;
  // Unlike the program-path search, this loop skips empty entries and moves on to the next entry
  // after a rejected candidate.
  while (start < entries.size()) {
    std::size_t end = entries.find(':', start);
    if (end == std::string::npos) end = entries.size();
    std::string entry = entries.substr(start, end - start);
    start = end + 1;
    if (entry.empty()) continue;
    if (entry.front() != '/') entry = currentDir() + "/" + entry;
    fs::path dir = normalFile(entry);
    if (!isBinDir(dir)) continue;
    home = normalDir(dir.parent_path().string());
    if (!accept(home)) continue;
    trace("VLTHOME: [%s] from PATH\n", home);
    return true;
  }
  return false;
}

// Frees the text under its tag and nulls the pointer, so a second release does nothing.
void release(char*& text, const char* tag) {
  if (text) memFree(text, tag);
  text = nullptr;
}

// g.home points at the new copy before the old one is freed, so it never holds a freed text.
void setHome(const std::string& home) {
  char* old = g.home;
  g.home = memString(home.c_str(), kTagHome);
  release(old, kTagHome);
}

// With a program path, the earlier home is dropped and the lookup is marked as done from argv.
void lookup(const char* argv0) {
  if (argv0) {
    release(g.home, kTagHome);
    g.lookedUpFromArgv = true;
  }
  g.lookedUp = true;
  debugFlagLookup("VLTHOME", "TRACE", DEBUG_TYPE_BOOL, &g.trace);

  std::string home;
  const char* env = std::getenv("VLTHOME");
  // The first source that yields a home wins. The empty branches are helpers that have already
  // filled home and traced it. An empty VLTHOME counts as unset.
  if (g.setValue) {
    home = g.setValue;
    trace("VLTHOME: [%s] from vlthomeSet()\n", home);
  } else if (env && *env) {
    home = env;
    trace("VLTHOME: [%s] from $VLTHOME variable\n", home);
  } else if (fromRunningProgram(home)) {
  } else if (argv0 && fromProgramPath(argv0, home)) {
  } else if (fromPathVariable(home)) {
  } else {
    home = kDefaultHome;
    trace("VLTHOME: [%s] hardcoded\n", home);
  }
  setHome(home);
}

const char* ensureHome() {
  if (!g.lookedUp) lookup(nullptr);
  // Never null: the result is an empty text when no home is held.
  return g.home ? g.home : "";
}

// The caller owns the copy; *result, when given, receives the same pointer that is returned.
char* hand(const std::string& text, char** result, const char* tag) {
  char* p = memString(text.c_str(), tag);
  if (result) *result = p;
  return p;
}

std::string orEmpty(const char* text) { return text ? text : ""; }

}  // namespace

void vlthomeInit(const char* argv0) { lookup(argv0); }

void vlthomeInitArgv0(const char* argv0) {
  if (argv0 && !g.lookedUpFromArgv) vlthomeInit(argv0);
}

const char* vlthomeGet(const char** home) {
  const char* h = ensureHome();
  if (home) *home = h;
  return h;
}

// setValue is kept so that a later vlthomeInit still takes this directory first.
void vlthomeSet(const char* directory) {
  if (!directory) return;
  char* old = g.setValue;
  g.setValue = memString(directory, kTagSet);
  release(old, kTagSet);
  setHome(directory);
  g.lookedUp = true;
}

char* vlthomeBuildFile(const char* name, char** result) {
  // Joining adds a slash even when the home ends with one, and normalising removes the extra one.
  // Home "/opt/vlt/" with name "conf/a.ini" gives "/opt/vlt/conf/a.ini"; a null name gives
  // "/opt/vlt".
  return hand(normalFile(std::string(ensureHome()) + "/" + orEmpty(name)), result,
              "vlthomeBuildFile");
}

char* vlthomeBuildDir(const char* name, char** result) {
  return hand(normalDir(std::string(ensureHome()) + "/" + orEmpty(name)), result,
              "vlthomeBuildDir");
}

char* vlthomeBuildName(const char* directory, const char* name, char** result) {
  return hand(normalFile(std::string(ensureHome()) + "/" + orEmpty(directory) + "/" + orEmpty(name)),
              result, "vlthomeBuildName");
}

char* vlthomeBuildBinPath(const char* name, char** result) {
  return hand(normalDir(std::string(ensureHome()) + "/bin/" + orEmpty(name)), result,
              "vlthomeBuildBinPath");
}

char* vlthomeBuildBin(const char* name, char** result) {
  return hand(normalFile(std::string(ensureHome()) + "/bin/" + orEmpty(name)), result,
              "vlthomeBuildBin");
}

// The next vlthomeGet or builder call runs the lookup again.
void vlthomeReset() {
  release(g.home, kTagHome);
  release(g.setValue, kTagSet);
  g.lookedUp = false;
  g.lookedUpFromArgv = false;
  g.trace = 0;
}
