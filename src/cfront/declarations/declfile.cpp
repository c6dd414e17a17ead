// File records, the file stack, the include cache, inactive ranges and the
// end of files and translation units.
#include "cfront/declarations/declfile.h"

#include <cstdio>
#include <set>

#include "cfront/declarations/declctx.h"
#include "cfront/declarations/decllookup.h"
#include "cfront/declarations/declname.h"
#include "cfront/declarations/declref.h"
#include "cfront/declarations/declwrite.h"
#include "cfront/preprocessor/macro.h"
#include "cfront/parser/met.h"
#include "util/system/fil.h"
#include "util/memory/mem.h"

namespace {

// Shorthand for the layer's shared state; every function here reads and changes the same globals.
DeclGlobals& G() { return declGlobals(); }

// Used only for trace output. It prefers the file entity's name, then the path, then an empty
// string, so printf is never handed null.
const char* fileShownName(const CDeclFile* f) {
  if (f->fileEntity && f->fileEntity->name) return f->fileEntity->name;
  return f->path ? f->path : "";
}

}  // namespace

CDeclFile* decl_fileAlloc(int isCpp, int isHeader, int write, int lineCount, const char* path,
                          const char* library) {
  // An empty file stack means a new translation unit begins, so the unit counter is raised before
  // the record takes its number. Included files reuse the current number.
  if (G().files.empty()) ++G().unitCounter;
  auto* f = declNew<CDeclFile>("decl_fileAlloc");
  f->isCpp = isCpp;
  f->isHeader = isHeader;
  f->write = write;
  f->lineCount = lineCount;
  f->path = memString(path, "decl_fileAlloc");
  f->library = memString(library, "decl_fileAlloc");
  f->unitNumber = G().unitCounter;
  // The includer is whichever file is on top of the stack now, read before this record is pushed
  // below. With an empty stack it is null.
  f->includer = decl_fileTop();
  // Only files with an includer are entered in the cache, so the unit's own file never is.
  if (G().cacheInclude && f->includer) {
    f->cached = 1;
    // A header read again (one that is not wholly guarded) keeps its earlier
    // record alive: the includers of that reading still list it.
    CDeclFile*& entry = G().fileCache[path ? path : ""];
    // operator[] creates an empty entry for a new path, and a null path is keyed as the empty
    // string. An older record for the same path moves to rereadFiles rather than being lost.
    if (entry) G().rereadFiles.push_back(entry);
    entry = f;
    f->includer->includedFiles.push_back(f);
  }
  // Pushing makes this record the top, so decl_fileTop() answers it until decl_fileEnd pops it.
  G().files.push_back(f);
  // Metrics are gathered only for files to be written. This metFileBegin pairs with the metFileEnd
  // in decl_fileEnd.
  if (write) metFileBegin(lineCount, path);
  return f;
}

CDeclFile* decl_fileBegin(const char* path, const char* library, int lineCount, int isCpp) {
  CDeclFile* f = decl_fileAlloc(isCpp, 0, 1, lineCount, path, library);
  // The file entity is named by the path's base name and gets the full path as its long name. The
  // record itself is passed as the file the entity belongs to.
  f->fileEntity = decl_entityCreate(DECL_FILE, 0, nullptr, memString(filNameBase(path), "decl_fileBegin"), nullptr,
                                    nullptr, DREF_DEFINITION, 0, 0, f, nullptr);
  if (f->fileEntity) decl_entitySetLongname(f->fileEntity, memString(path, "decl_fileBegin"));
  if (G().traceFile) std::printf("Decl: FileBegin '%s'\n", fileShownName(f));
  return f;
}

CDeclFile* decl_fileBeginInclude(CDeclEntity* fileEntity, const char* path, const char* library,
                                 CDeclFile* includer, int lineCount, int write) {
  // Both an existing file entity and an includer are required; without them no record is made and
  // null is returned.
  if (!fileEntity || !includer) return nullptr;
  // An included file takes over its includer's language and is marked as a header.
  CDeclFile* f = decl_fileAlloc(includer->isCpp, 1, write, lineCount, path, library);
  f->fileEntity = fileEntity;
  if (G().traceFile) std::printf("Decl: FileBegin '%s'\n", fileShownName(f));
  return f;
}

namespace {

void traceFileEnd(const CDeclFile* f) {
  if (!G().traceFile || !f) return;
  std::printf("Decl: FileEnd '%s'", fileShownName(f));
  if (f->includer) std::printf(" => '%s'", fileShownName(f->includer));
  std::printf("\n");
}

void addUsingWithInner(DeclEntities& list, CDeclEntity* ns, int depth = 0) {
  // Adds ns and, recursively, the namespaces it uses, skipping any already listed. Each added
  // namespace is kept so it outlives the main ring, and the depth limit of 256 stops a runaway
  // chain.
  if (!ns || depth > 256) return;
  for (CDeclEntity* e : list)
    if (e == ns) return;
  list.push_back(ns);
  decl_entityKeep(ns);
  // The copy keeps this loop unaffected should a nested call append to the same vector.
  const DeclEntities inner = ns->usings;
  for (CDeclEntity* u : inner) addUsingWithInner(list, u, depth + 1);
}

void setUnit(CDeclFile* f, int unit, std::set<const CDeclFile*>& seen) {
  // The seen set keeps a file included twice, or a cycle of includes, from being renumbered more
  // than once.
  if (!f || seen.count(f)) return;
  seen.insert(f);
  f->unitNumber = unit;
  for (CDeclFile* inc : f->includedFiles) setUnit(inc, unit, seen);
}

}  // namespace

void decl_fileEndInclude() {
  CDeclFile* f = decl_fileTop();
  if (!f) return;
  // Delayed checks of the ending include run while it is still on top of the stack. Then it ends
  // without writing, since writing waits for the unit's end.
  declmodel::decl_delayCheck(0, 0, f);
  traceFileEnd(f);
  decl_fileEnd(0);
}

int decl_fileEnd(int writeNow) {
  CDeclFile* f = decl_fileTop();
  // Always returns 0; with an empty stack nothing happens.
  if (!f) return 0;
  if (!f->fileImplicitCalls.empty() && f->fileEntity) {
    // Implicit calls recorded for the file become references from its file entity, in reverse
    // order of recording, all placed at the file's last line with column 0.
    for (auto it = f->fileImplicitCalls.rbegin(); it != f->fileImplicitCalls.rend(); ++it)
      decl_refAlloc(DREF_CALL_IMPLICIT, f->fileEntity, *it, f->lineCount, 0, f, 0);
  }
  f->fileImplicitCalls.clear();
  // Popped before the usings step, so that decl_fileTop() below gives the includer.
  G().files.pop_back();
  if (f->write) {
    // Closes the counts opened in decl_fileAlloc. The values replace any earlier metrics of the
    // file entity, or are freed when there is no entity to hold them.
    MetValues* values = metFileEnd();
    if (f->fileEntity) {
      met_valuesFree(f->fileEntity->metrics);
      f->fileEntity->metrics = values;
    } else {
      met_valuesFree(values);
    }
  }
  CDeclFile* includer = decl_fileTop();
  // Namespaces used in an included file stay in effect in its includer, together with the
  // namespaces those use in turn.
  if (includer && includer->fileEntity && f->fileEntity && !f->fileEntity->usings.empty()) {
    const DeclEntities usings = f->fileEntity->usings;
    for (CDeclEntity* u : usings) addUsingWithInner(includer->fileEntity->usings, u);
  }
  // The ended record waits in pending until decl_writeFiles runs; only writeNow triggers that
  // here.
  G().pending.push_back(f);
  if (writeNow) decl_writeFiles();
  return 0;
}

// Returns 1 when the file must be read and 0 when the cached record replaces reading. With the
// cache off, or for a path not yet cached, the file is read.
int decl_fileCached(const char* path) {
  if (!path) return 0;
  if (!G().cacheInclude) return 1;
  auto it = G().fileCache.find(path);
  if (it == G().fileCache.end()) return 1;
  CDeclFile* cached = it->second;
  // Reusing a cached file repeats what ending it would have done: its macros come back, and its
  // usings join the current file's usings once each.
  macroFileReuse(path);
  CDeclFile* top = decl_fileTop();
  if (top && top->fileEntity && cached->fileEntity) {
    const DeclEntities usings = cached->fileEntity->usings;
    for (CDeclEntity* u : usings) {
      bool present = false;
      for (CDeclEntity* e : top->fileEntity->usings) present = present || e == u;
      if (!present) top->fileEntity->usings.push_back(u);
      // A persistent includer keeps each used namespace alive as well.
      if (top->fileEntity->persistent) decl_entityKeep(u);
    }
  }
  std::set<const CDeclFile*> seen;
  // The cached record and all it included join the current unit, so decl_tableLookup treats their
  // entities as visible again.
  setUnit(cached, G().unitCounter, seen);
  if (top) top->includedFiles.push_back(cached);
  return 0;
}

void decl_inactiveLines(int first, int last, CDeclFile* file) {
  if (!file || !file->write) return;
  // Only the newest range is compared. A range that overlaps or touches it is merged: 10-20
  // followed by 21-25 gives 10-25, while 10-20 followed by 23-25 stays two ranges.
  if (!file->inactiveRanges.empty()) {
    CDeclInactive& newest = file->inactiveRanges.back();
    if (newest.last + 1 >= first && last >= newest.first - 1) {
      newest.first = first < newest.first ? first : newest.first;
      newest.last = last > newest.last ? last : newest.last;
    } else {
      file->inactiveRanges.push_back(CDeclInactive{first, last});
    }
  } else {
    file->inactiveRanges.push_back(CDeclInactive{first, last});
  }
  // Every line of the given range is marked inactive for the metrics, including lines an earlier
  // merged range already covered.
  for (int line = first; line <= last; ++line) MetLine(line, MET_LINE_INACTIVE);
}

int decl_fileFinish() {
  CDeclFile* top = decl_fileTop();
  // Delayed checks run, then open contexts are closed one by one, so the final decl_fileEnd writes
  // a file with no context left open.
  if (top) declmodel::decl_delayCheck(0, 0, top);
  while (G().context) declmodel::decl_contextExit(0, -1);
  traceFileEnd(top);
  decl_fileEnd(1);

  // Header entities live on; a named one leaves its file.
  DeclEntities headers;
  // Header entities survive the unit: each one is kept and moved to keptRing. A named entity whose
  // parent is a file is detached from it, and classes are marked unresolved.
  headers.swap(G().headerRing);
  for (CDeclEntity* e : headers) decl_entityKeep(e);
  for (CDeclEntity* e : headers) {
    if (e->parent) {
      if (e->parent->kind == DECL_FILE && e->name)
        e->parent = nullptr;
      else
        decl_entityKeep(e->parent);
    }
    if (decl_entityIsClass(e) && !(e->flags & DFLAG_UNRESOLVED)) e->flags |= DFLAG_UNRESOLVED;
    G().keptRing.push_back(e);
  }
  // Main-file entities are freed. With the include cache on, file records and kept entities stay
  // for later units, and the function stops here.
  decl_entityRingFree(G().mainRing, 0);
  if (G().cacheInclude) return 0;

  // Without the cache everything is released: open and pending records, the globals, the kept
  // entities and the released records. Each list is swapped out into a local first, so the global
  // lists are left empty.
  while (!G().files.empty()) {
    CDeclFile* f = G().files.back();
    G().files.pop_back();
    decl_releaseFile(f);
  }
  decl_resetGlobals();
  DeclEntities kept;
  kept.swap(G().keptRing);
  for (CDeclEntity* e : kept) decl_entityFree(e);
  for (CDeclFile* f : G().pending) decl_releaseFile(f);
  G().pending.clear();
  G().handles.clear();
  std::vector<CDeclFile*> released;
  released.swap(G().released);
  for (CDeclFile* f : released) decl_fileFree(f);
  return 0;
}
