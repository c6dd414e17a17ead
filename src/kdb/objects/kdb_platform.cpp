/*
 * Finds the compiler configuration files in the home directory's compilers folder and reads their
 * "Compiler" and "Include" keys through the project-file reader; the host's default compiler comes
 * from a fixed table. Every lookup lists the folder again and sorts the paths, so each call sees
 * the files in the same order; cCompilerFile returns the first match in that order, and
 * cCompilerInclude builds on it. The list functions copy their results into module vectors and
 * hand out a pointer array into them, ended by a null entry, which stays valid only until the same
 * function runs again.
 */
#include "kdb/objects/kdb_platform.h"

#include <strings.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "util/system/dir.h"
#include "util/memory/mem.h"
#include "util/system/proj.h"
#include "util/system/vlthome.h"

namespace {

// Host platform codes and their default compilers; this build runs on Linux.
const int kHostPlatform = 28;

// Pairs a platform code with a compiler name; cCompilerDefault returns only the entry whose code
// equals kHostPlatform.
struct HostCompiler {
  int code;
  const char* compiler;
};
const HostCompiler kHostCompilers[] = {
    {5, "Sunos"}, {6, "Solaris"}, {14, "Hpux"}, {15, "Sgi"},
    {22, "Aix"},  {27, "Alpha"},  {28, "Linux"}, {29, "Microsoft Visual C++"},
};

// Module-owned results, each replaced by the next call of its function.
std::vector<std::string> gFiles;
// Pointers into gFiles plus a trailing null; it is rebuilt after gFiles is reassigned, because the
// old pointers would refer to released strings.
std::vector<const char*> gFilesView;
// Holds the matched path so that the returned pointer outlives the temporary listing it came from.
std::string gFile;
// readKey writes this directly and only when the key exists, so after a failed read it keeps the
// old text, but the caller then returns null.
std::string gInclude;
std::vector<std::string> gCompilers;
std::vector<const char*> gCompilersView;

// Compares the last four characters without regard to case, so "gcc.CFG" passes; a name shorter
// than four characters never does.
bool endsWithCfg(const std::string& path) {
  return path.size() >= 4 && strcasecmp(path.c_str() + path.size() - 4, ".cfg") == 0;
}

// A null text and a text made only of blanks and tabs both give the empty string.
std::string trimLeadingBlanks(const char* text) {
  std::string s = text ? text : "";
  size_t start = s.find_first_not_of(" \t");
  return start == std::string::npos ? std::string() : s.substr(start);
}

// The configuration files in byte order of their paths.
std::vector<std::string> listConfigurationFiles() {
  std::vector<std::string> files;
  // When the folder path cannot be built, no listing is tried and the result is empty.
  char* dir = vlthomeBuildDir("conf/kenwise/compilers");
  if (dirListing* listing = dir ? dirOpen(dir, 0) : nullptr) {
    while (const char* path = dirRead(listing, 1))
      if (endsWithCfg(path)) files.emplace_back(path);
    dirClose(listing);
  }
  memFree(dir, "cCompilerFileList");
  // Plain string comparison is byte order; this makes "first matching file" the same on every run.
  std::sort(files.begin(), files.end());
  return files;
}

// The value of a key of one configuration file, without leading blanks;
// false when the file cannot be opened or has no such key.
bool readKey(const std::string& file, const char* key, std::string& value) {
  // The reader is closed on both paths, so each readKey leaves it closed for the next file.
  if (projOpen(file.c_str()) != 0) {
    projClose();
    return false;
  }
  const char* text = nullptr;
  bool found = projGetString(key, &text) != 0;
  if (found) value = trimLeadingBlanks(text);
  projClose();
  return found;
}

}  // namespace

const char* cCompilerDefault() {
  // A linear scan; null when no entry carries the host code.
  for (const HostCompiler& host : kHostCompilers)
    if (host.code == kHostPlatform) return host.compiler;
  return nullptr;
}

int cCompilerFileList(const char* const** files) {
  gFiles = listConfigurationFiles();
  gFilesView.clear();
  for (const auto& file : gFiles) gFilesView.push_back(file.c_str());
  gFilesView.push_back(nullptr);
  // A null files argument is allowed; the count is returned either way.
  if (files) *files = gFilesView.data();
  return static_cast<int>(gFiles.size());
}

const char* cCompilerFile(const char* compiler) {
  if (!compiler) return nullptr;
  for (const auto& file : listConfigurationFiles()) {
    std::string name;
    // The match ignores case and uses the trimmed value, so "linux" matches a file whose key reads
    // " Linux".
    if (readKey(file, "Compiler", name) && strcasecmp(name.c_str(), compiler) == 0) {
      gFile = file;
      return gFile.c_str();
    }
  }
  return nullptr;
}

const char* cCompilerInclude(const char* compiler) {
  const char* file = cCompilerFile(compiler);
  // This opens the matching file a second time to read "Include".
  if (!file || !readKey(file, "Include", gInclude)) return nullptr;
  return gInclude.c_str();
}

int cCompilerList(const char* const** compilers) {
  // The set drops exact repeats and orders the names, but it is case-sensitive: "GCC" and "gcc"
  // are both listed, although cCompilerFile treats them alike.
  std::set<std::string> names;
  for (const auto& file : listConfigurationFiles()) {
    std::string name;
    if (readKey(file, "Compiler", name)) names.insert(name);
  }
  gCompilers.assign(names.begin(), names.end());
  gCompilersView.clear();
  for (const auto& name : gCompilers) gCompilersView.push_back(name.c_str());
  gCompilersView.push_back(nullptr);
  if (compilers) *compilers = gCompilersView.data();
  return static_cast<int>(gCompilers.size());
}
