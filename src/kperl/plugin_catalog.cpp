#include "kperl/plugin_catalog.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "kperl/script_runner.h"
#include "util/memory/mem.h"
#include "util/system/vlthome.h"
#include "util/text/nocase.h"
#include "util/text/str.h"

struct PluginRecord {
  std::string path;
  std::optional<std::string> loadError, package, name, base, kind, description;
  bool active = false;
  bool shadowed = false;
  long long fileSize = 0;
};

namespace {

namespace fs = std::filesystem;

// The size of the file; nothing when it cannot be read (gone, or not a file).
std::optional<long long> fileSize(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return std::nullopt;
  return static_cast<long long>(info.st_size);
}

// Loads the script to read its description: the package, then the class
// methods in order, stopping at the first that dies.
std::shared_ptr<PluginRecord> loadRecord(const std::string& path) {
  auto record = std::make_shared<PluginRecord>();
  record->path = path;
  record->fileSize = fileSize(path).value_or(0);
  std::string error;
  record->package = kperlLoadPackage(path.c_str(), &error);
  if (!error.empty()) record->loadError = error;
  // Without an interpreter there is neither a package nor an error: the
  // record stays inactive, without a description.
  if (!record->package) return record;
  const char* package = record->package->c_str();
  std::optional<std::string>* fields[] = {&record->name, &record->base, &record->kind, &record->description};
  const char* methods[] = {"name", "base", "kind", "description"};
  for (size_t i = 0; i < 4 && !record->loadError; ++i) {
    error.clear();
    *fields[i] = kperlClassMethod(package, methods[i], &error);
    if (!error.empty()) record->loadError = error;
  }
  if (!record->loadError) {
    error.clear();
    const std::optional<std::string> active = kperlClassMethod(package, "default_active", &error);
    if (!error.empty()) record->loadError = error;
    else record->active = active && std::atoi(active->c_str()) != 0;
  }
  if (record->loadError) record->active = false;
  return record;
}

struct Catalog {
  // File names compare exactly here: two files whose names differ in case
  // are two plug-ins.
  std::map<std::string, std::shared_ptr<PluginRecord>> cache;
  std::optional<std::vector<std::string>> userDirs, builtinDirs;
  std::vector<std::unique_ptr<PluginHandle>> listed;
  std::vector<PluginHandle*> listedPtrs{nullptr};
  std::unique_ptr<PluginHandle> foundByName, foundByPath;
};

Catalog& catalog() {
  static Catalog c;
  return c;
}

// The directories of VLT_SCRIPT_DIR in order. An empty entry is skipped: it
// would make the current directory a plug-in directory, and so run the
// scripts of whatever directory the user happens to work in.
std::vector<std::string> userDirectories() {
  std::vector<std::string> dirs;
  const char* value = std::getenv("VLT_SCRIPT_DIR");
  if (!value) return dirs;
  const std::string text(value);
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find(';', start);
    if (end == std::string::npos) end = text.size();
    if (end > start) dirs.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return dirs;
}

std::string homeDirectory(const char* name) {
  char* dir = vlthomeBuildDir(name);
  std::string result = dir ? dir : "";
  memFree(dir, "homeDirectory");
  while (result.size() > 1 && result.back() == '/') result.pop_back();
  return result;
}

std::vector<std::string> builtinDirectories() {
  std::vector<std::string> dirs{homeDirectory("conf/scripts/local"), homeDirectory("conf/scripts/system")};
  std::string kperl = homeDirectory("src/kperl");
  std::error_code ec;
  if (fs::is_directory(kperl, ec)) dirs.push_back(kperl);
  return dirs;
}

bool isPluginFile(const fs::path& path) {
  const std::string extension = path.extension().string();
  return strICmp(extension.c_str(), ".upl") == 0;
}

// The cached record of the file, loaded again when its size changed.
std::shared_ptr<PluginRecord> recordFor(Catalog& c, const std::string& path) {
  auto at = c.cache.find(path);
  const long long size = fileSize(path).value_or(0);
  if (at == c.cache.end()) {
    std::shared_ptr<PluginRecord> record = loadRecord(path);
    c.cache.emplace(path, record);
    return record;
  }
  if (at->second->fileSize == size) return at->second;
  const bool wasActive = at->second->active;
  c.cache.erase(at);
  std::shared_ptr<PluginRecord> record = loadRecord(path);
  if (!record->loadError) record->active = wasActive;
  c.cache.emplace(path, record);
  return record;
}

struct Filter {
  const char* kind;
  bool inactive;
  bool shadowed;
};

// Walks every plug-in directory depth first and collects the records that
// pass the filter, in search order; sets the shadowed flags on the way.
std::vector<std::shared_ptr<PluginRecord>> walk(const Filter& filter) {
  Catalog& c = catalog();
  for (auto it = c.cache.begin(); it != c.cache.end();) {
    if (!fileSize(it->first)) it = c.cache.erase(it);
    else ++it;
  }
  if (!c.userDirs) c.userDirs = userDirectories();
  if (!c.builtinDirs) c.builtinDirs = builtinDirectories();
  std::vector<std::string> pending = *c.userDirs;
  pending.insert(pending.end(), c.builtinDirs->begin(), c.builtinDirs->end());
  std::reverse(pending.begin(), pending.end());  // the next directory at the back

  std::set<std::string, NoCaseLess> seen;  // kind "@" name of the active ones met
  std::vector<std::shared_ptr<PluginRecord>> collected;
  while (!pending.empty()) {
    const std::string dir = pending.back();
    pending.pop_back();
    std::error_code ec;
    std::vector<std::string> subdirs;
    for (fs::directory_iterator entry(dir, ec), end; !ec && entry != end; entry.increment(ec)) {
      const fs::path& path = entry->path();
      const std::string full = path.string();
      if (isPluginFile(path)) {
        std::shared_ptr<PluginRecord> record = recordFor(c, full);
        record->shadowed = false;
        if (record->active) {
          const std::string key = record->kind.value_or("") + "@" + record->name.value_or("");
          record->shadowed = !seen.insert(key).second;
        }
        const bool kindMatches = !filter.kind || (record->kind && *record->kind == filter.kind) ||
                                 (record->base && *record->base == filter.kind);
        if (kindMatches && (filter.inactive || record->active) && (filter.shadowed || !record->shadowed))
          collected.push_back(record);
        continue;
      }
      // The entry itself, not what a symbolic link points to: a link to a
      // directory is not searched, so a link loop cannot make the walk
      // endless.
      std::error_code typeError;
      if (entry->symlink_status(typeError).type() == fs::file_type::directory) subdirs.push_back(full);
    }
    std::sort(subdirs.begin(), subdirs.end(), NoCaseLess());
    pending.insert(pending.end(), subdirs.rbegin(), subdirs.rend());
  }
  return collected;
}

}  // namespace

PluginHandle::PluginHandle(std::shared_ptr<PluginRecord> record) : record_(std::move(record)) {}
PluginHandle::~PluginHandle() = default;

namespace {
const char* text(const std::optional<std::string>& value) { return value ? value->c_str() : nullptr; }
}  // namespace

const char* PluginHandle::Path() const { return record_->path.c_str(); }
const char* PluginHandle::LoadError() const { return text(record_->loadError); }
const char* PluginHandle::Package() const { return text(record_->package); }
const char* PluginHandle::Name() const { return text(record_->name); }
const char* PluginHandle::Base() const { return text(record_->base); }
const char* PluginHandle::Kind() const { return text(record_->kind); }
const char* PluginHandle::Description() const { return text(record_->description); }
int PluginHandle::Active() const { return record_->active ? 1 : 0; }
int PluginHandle::Shadowed() const { return record_->shadowed ? 1 : 0; }

PluginHandle* const* pluginList(const char* kind, int includeInactive, int includeShadowed, int* count) {
  std::vector<std::shared_ptr<PluginRecord>> records = walk(Filter{kind, includeInactive != 0, includeShadowed != 0});
  std::stable_sort(records.begin(), records.end(), [](const auto& a, const auto& b) {
    const int byName = strICmp(text(a->name), text(b->name));
    if (byName != 0) return byName < 0;
    const int byKind = strCmp(text(a->kind), text(b->kind));
    if (byKind != 0) return byKind < 0;
    return !a->shadowed && b->shadowed;
  });
  Catalog& c = catalog();
  c.listed.clear();
  c.listedPtrs.clear();
  for (auto& record : records) {
    c.listed.push_back(std::make_unique<PluginHandle>(std::move(record)));
    c.listedPtrs.push_back(c.listed.back().get());
  }
  c.listedPtrs.push_back(nullptr);
  if (count) *count = static_cast<int>(c.listed.size());
  return c.listedPtrs.data();
}

PluginHandle* pluginFindByName(const char* kind, const char* name) {
  Catalog& c = catalog();
  c.foundByName.reset();
  for (auto& record : walk(Filter{kind, false, false})) {
    if (strICmp(text(record->name), name) == 0) {
      c.foundByName = std::make_unique<PluginHandle>(record);
      break;
    }
  }
  return c.foundByName.get();
}

PluginHandle* pluginFindByPath(const char* path) {
  Catalog& c = catalog();
  c.foundByPath.reset();
  for (auto& record : walk(Filter{nullptr, true, true})) {
    if (path && record->path == path) {
      c.foundByPath = std::make_unique<PluginHandle>(record);
      break;
    }
  }
  return c.foundByPath.get();
}

void pluginReset() {
  Catalog& c = catalog();
  c.listed.clear();
  c.listedPtrs.assign(1, nullptr);
  c.foundByName.reset();
  c.foundByPath.reset();
  c.cache.clear();
  c.userDirs.reset();
  c.builtinDirs.reset();
}
