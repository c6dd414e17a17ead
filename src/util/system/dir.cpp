/*
 * Builds directory listings by reading every entry once in dirOpen and copying names and full
 * paths into the listing's pool; later reads only move a cursor and settle an entry's directory
 * flag on request. The case functions rely on filMakeRealCase. With a dirCaseCache, dirRealcase
 * resolves each distinct directory text once and asks filparts for the last component's on-disk
 * name. Results the caller does not keep live in a module slot that frees the previous result on
 * each call.
 */
#include "util/system/dir.h"

#include <dirent.h>
#include <sys/stat.h>

#include <string>
#include <string_view>
#include <vector>

#include "util/memory/block.h"
#include "util/system/fil.h"
#include "util/system/fil_parts.h"
#include "util/memory/mem.h"

// All of a listing's text lives in its pool, so pointers returned by dirRead stay valid until
// dirClose.
struct dirListing {
  struct Entry {
    const char* name;
    const char* fullPath;
    int isDir;  // -1: not known yet, asked of the file system on request
  };

  Block pool{1024, 15};
  const char* directory = nullptr;
  int includeDots = 0;
  std::vector<Entry> entries;
  size_t cursor = 0;
};

namespace {

bool isSep(char c) { return c == '/' || c == '\\'; }

// A module-owned result: the previous one is freed when the next is set.
struct ResultSlot {
  char* text = nullptr;
  ~ResultSlot() { memFree(text, "dir"); }
  // A null result still frees the previous text, so a failed lookup also releases the last
  // successful one.
  char* set(char* t) {
    memFree(text, "dir");
    text = t;
    return t;
  }
};

ResultSlot g_realcase;
ResultSlot g_lookup;

}  // namespace

dirListing* dirOpen(const char* directory, int includeDots) {
  if (!directory) return nullptr;
  // An empty directory text opens "." but keeps an empty prefix, so full paths are then the bare
  // names.
  DIR* h = ::opendir(*directory ? directory : ".");
  if (!h) return nullptr;
  auto* l = new dirListing;
  l->directory = l->pool.strdup(directory);
  l->includeDots = includeDots;
  std::string dir = directory;
  if (!dir.empty() && !isSep(dir.back())) dir += '/';
  while (struct dirent* e = ::readdir(h)) {
    std::string_view name(e->d_name);
    if (!includeDots && (name == "." || name == "..")) continue;
    int isDir = -1;
    // Unknown types and symbolic links stay -1; dirReadType asks filIsDir about them only when the
    // caller wants the type.
    if (e->d_type == DT_DIR) isDir = 1;
    else if (e->d_type != DT_UNKNOWN && e->d_type != DT_LNK) isDir = 0;
    std::string full = dir + e->d_name;
    l->entries.push_back({l->pool.strdup(e->d_name), l->pool.strdup(full.c_str()), isDir});
  }
  ::closedir(h);
  return l;
}

const char* dirReadType(dirListing* listing, int fullPath, int* isDir) {
  if (isDir) *isDir = 0;
  if (!listing || listing->cursor >= listing->entries.size()) return nullptr;
  dirListing::Entry& e = listing->entries[listing->cursor++];
  if (isDir) {
    // The answer is cached in the entry, so reading again after dirRewind does not query the file
    // system twice.
    if (e.isDir < 0) e.isDir = filIsDir(e.fullPath) ? 1 : 0;
    *isDir = e.isDir;
  }
  return fullPath ? e.fullPath : e.name;
}

const char* dirRead(dirListing* listing, int fullPath) {
  return dirReadType(listing, fullPath, nullptr);
}

void dirRewind(dirListing* listing) {
  if (listing) listing->cursor = 0;
}

void dirClose(dirListing* listing) { delete listing; }

const char* dirLookupNoCase(const char* path) {
  if (!path || !*path) return g_lookup.set(nullptr);
  char* real = filMakeRealCase(path, nullptr);
  // A spelling that cannot be found, or one that does not exist, gives null, and the made text is
  // freed.
  if (!real || !filExists(real)) {
    memFree(real, "dirLookupNoCase");
    return g_lookup.set(nullptr);
  }
  return g_lookup.set(real);
}

void dirCaseCache::Add(const char* directory, const char* form) {
  if (directory && form) forms_[directory] = form;
}

const char* dirCaseCache::Lookup(const char* directory) const {
  if (!directory) return nullptr;
  auto it = forms_.find(directory);
  return it == forms_.end() ? nullptr : it->second.c_str();
}

dirCaseCache* dirCaseCacheNew() { return new dirCaseCache; }

void dirCaseCacheFree(dirCaseCache* cache) { delete cache; }

namespace {

// Where the components of a path begin, for the cache: after "\\server\share\"
// or "X:"; npos when a network path lacks its share.
size_t componentStart(std::string_view p) {
  // Example: "\\srv\share\a\b" gives 12, the index after the share's separator, and "C:\x" gives
  // 2. "\\srv" and "\\srv\share" give npos, and the whole path then goes to filMakeRealCase.
  if (p.size() >= 2 && isSep(p[0]) && isSep(p[1])) {
    size_t server = p.find_first_of("/\\", 2);
    if (server == std::string_view::npos) return std::string_view::npos;
    size_t share = p.find_first_of("/\\", server + 1);
    if (share == std::string_view::npos) return std::string_view::npos;
    return share + 1;
  }
  if (p.size() >= 2 && p[1] == ':') return 2;
  return 0;
}

char* realcaseCached(std::string_view p, dirCaseCache* cache) {
  size_t start = componentStart(p);
  if (start == std::string_view::npos) return filMakeRealCase(std::string(p).c_str(), nullptr);
  size_t last = p.find_last_of("/\\");
  // Without a separator after the prefix there is no directory part to cache; for example
  // "\\srv\share\f.txt" has its last separator at 11, below 12.
  if (last == std::string_view::npos || last < start)
    return filMakeRealCase(std::string(p).c_str(), nullptr);

  std::string dir(p.substr(0, last));
  std::string form;
  // Example: "/data/Proj/A.TXT" splits at index 10 into "/data/Proj" and "A.TXT". The directory is
  // resolved once, and later files under the same directory text reuse its form.
  if (const char* known = cache->Lookup(dir.c_str())) {
    form = known;
  } else {
    char* made = filMakeRealCase(dir.c_str(), nullptr);
    // A directory that cannot be resolved is cached as given, so it is not retried.
    form = made ? made : dir;
    memFree(made, "dirRealcase");
    cache->Add(dir.c_str(), form.c_str());
  }

  // The last component, as the file system spells it when such a file exists.
  std::string name(p.substr(last + 1));
  // onDiskName receives the form with forward slashes and a trailing slash, while the result joins
  // the unchanged form with filparts::separator().
  std::string host = form + "/";
  for (char& c : host) {
    if (c == '\\') c = '/';
  }
  name = filparts::onDiskName(host, name);

  std::string out = form;
  if (out.empty() || !isSep(out.back())) out += filparts::separator();
  out += name;
  return memString(out.c_str(), "dirRealcase");
}

}  // namespace

char* dirRealcase(const char* path, int keep, dirCaseCache* cache) {
  // With keep 0 the text belongs to the slot and is freed by the next keep-0 call; a null path
  // with keep 0 also frees the previous result.
  if (!path) return keep ? nullptr : g_realcase.set(nullptr);
  char* result = cache ? realcaseCached(path, cache) : filMakeRealCase(path, nullptr);
  return keep ? result : g_realcase.set(result);
}
