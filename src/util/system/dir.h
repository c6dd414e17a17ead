// Directory listings and the on-disk spelling of paths.
//
// A listing reads all entries of a directory at once (in the order the file
// system gives them) and is then read like a cursor; its texts come from one
// string block pool, so closing it frees everything at once.
//
// dirRealcase and dirLookupNoCase find how a path is spelled on disk when it
// is given in another letter case (paths written on a system that ignores
// case). A dirCaseCache remembers the spelling of directories, so that many
// files of few directories cost one directory resolution each.
#pragma once

#include <map>
#include <string>

struct dirListing;

// NULL (with nothing left allocated) when the directory cannot be read.
dirListing* dirOpen(const char* directory, int includeDots);
// The next entry's name, or its full path (directory, '/', name) when
// fullPath is set; NULL at the end or for a NULL listing.
const char* dirRead(dirListing* listing, int fullPath);
// As dirRead; *isDir is nonzero for a directory (0 at the end).
const char* dirReadType(dirListing* listing, int fullPath, int* isDir);
void dirRewind(dirListing* listing);
void dirClose(dirListing* listing);

// The on-disk form of a path whose components may differ in case, when such a
// file or directory exists; NULL otherwise (and for NULL or ""). The text is
// the module's until the next call.
const char* dirLookupNoCase(const char* path);

// Directory path (as given) -> its on-disk form.
class dirCaseCache {
 public:
  void Add(const char* directory, const char* form);
  const char* Lookup(const char* directory) const;  // NULL when absent

 private:
  std::map<std::string, std::string> forms_;
};

dirCaseCache* dirCaseCacheNew();
void dirCaseCacheFree(dirCaseCache* cache);

// The path with every component in its on-disk form (unknown components
// unchanged). keep 0: the result is the module's, freed by the next call;
// keep 1: a tagged text the caller frees. NULL for NULL.
char* dirRealcase(const char* path, int keep, dirCaseCache* cache);
