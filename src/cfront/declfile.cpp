// File records, the file stack, the include cache, inactive ranges and the
// end of files and translation units.
#include "cfront/declfile.h"

#include <cstdio>

#include "cfront/decllookup.h"
#include "cfront/declname.h"
#include "cfront/met.h"
#include "util/fil.h"
#include "util/mem.h"

namespace {

DeclGlobals& G() { return declGlobals(); }

// Name for trace output: the file entity's name, which is the base name for main files, else the
// path, else "".
const char* fileShownName(const CDeclFile* f) {
  if (f->fileEntity && f->fileEntity->name) return f->fileEntity->name;
  return f->path ? f->path : "";
}

}  // namespace

// The unit counter goes up only when no file is open, so includes share their main file's unit
// number. For example, with the counter at 3 and no file open, a new main file gets 4, and a
// header opened inside it also gets 4. The includer is the current stack top, taken before this
// file is pushed.
CDeclFile* decl_fileAlloc(int isCpp, int isHeader, int write, int lineCount, const char* path,
                          const char* library) {
  if (G().files.empty()) ++G().unitCounter;
  auto* f = declNew<CDeclFile>("decl_fileAlloc");
  f->isCpp = isCpp;
  f->isHeader = isHeader;
  f->write = write;
  f->lineCount = lineCount;
  f->path = memString(path, "decl_fileAlloc");
  f->library = memString(library, "decl_fileAlloc");
  f->unitNumber = G().unitCounter;
  f->includer = decl_fileTop();
  // With include caching, each included file is kept in the cache under its path, where a null
  // path gives "" and a later file with the same path replaces the entry. The file is also listed
  // on its includer and marked cached, so decl_writeFiles does not release it.
  if (G().cacheInclude && f->includer) {
    f->cached = 1;
    G().fileCache[path ? path : ""] = f;
    f->includer->includedFiles.push_back(f);
  }
  G().files.push_back(f);
  if (write) metFileBegin(lineCount, path);
  return f;
}

CDeclFile* decl_fileBegin(const char* path, const char* library, int lineCount, int isCpp) {
  CDeclFile* f = decl_fileAlloc(isCpp, 0, 1, lineCount, path, library);
  // A main file's entity is named by the path's base name, and its long name is the full path.
  f->fileEntity = decl_entityCreate(DECL_FILE, 0, nullptr, memString(filNameBase(path), "decl_fileBegin"), nullptr,
                                    nullptr, DREF_DEFINITION, 0, 0, f, nullptr);
  if (f->fileEntity) decl_entitySetLongname(f->fileEntity, memString(path, "decl_fileBegin"));
  if (G().traceFile) std::printf("Decl: FileBegin '%s'\n", fileShownName(f));
  return f;
}

CDeclFile* decl_fileBeginInclude(CDeclEntity* fileEntity, const char* path, const char* library,
                                 CDeclFile* includer, int lineCount, int write) {
  // Null without an entity or an includer. The include takes its language from the includer and is
  // always marked as a header.
  if (!fileEntity || !includer) return nullptr;
  CDeclFile* f = decl_fileAlloc(includer->isCpp, 1, write, lineCount, path, library);
  f->fileEntity = fileEntity;
  if (G().traceFile) std::printf("Decl: FileBegin '%s'\n", fileShownName(f));
  return f;
}
