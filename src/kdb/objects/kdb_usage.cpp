/*
 * Thin wrappers for the maintenance tools over store, file-record and entity calls, adding only
 * guards: a null store or file gives 0, build words come only from a version-3 store, and a
 * non-positive id looks nothing up.
 */
#include "kdb/objects/kdb_usage.h"

#include "kdb/kdb.h"
#include "kdb/model/kdb_entity.h"
#include "kdb/model/kdb_fdb.h"
#include "kdb/model/kdb_kind.h"
#include "kdb/model/kdb_ref.h"
#include "kdb/store/kdb_store.h"

void kdb_sDbUsage(KdbStore* store, int* fileSize, int* freeCount, int* usedPercent) {
  kdb_sDbStats(store, fileSize, freeCount, usedPercent);
}

int kdb_sDbIsMaintain(KdbStore* store) { return kdb_sDbIsV3(store); }
int kdb_sDbLanguageCode(KdbStore* store) { return store ? kdb_sDbLanguage(store) : 0; }
// A store that is not version 3 gives 0 for all three build words.
int kdb_sDbBuildCreated(KdbStore* store) { return kdb_sDbIsV3(store) ? kdb_sDbCreatorBuild(store) : 0; }
int kdb_sDbBuildConverted(KdbStore* store) { return kdb_sDbIsV3(store) ? kdb_sDbSecondBuild(store) : 0; }
int kdb_sDbBuildModified(KdbStore* store) { return kdb_sDbIsV3(store) ? kdb_sDbWriterBuild(store) : 0; }
int kdb_sDbLock(KdbStore* store) { return kdb_sDbWriteBegin(store); }
int kdb_sDbUnlock(KdbStore* store) { return kdb_sDbWriteEnd(store); }

int kdbDbParseTime() { return kdb_fDbLastTime(kdbDbFdb()); }

int kdbEntityCount() {
  int count = 0;
  // A null list asks only for the count.
  kdb_elList(nullptr, &count);
  return count;
}

// Ids of 0 or below give null without a lookup.
KdbEntity* kdbEntityById(int id) { return id > 0 ? kdb_elListLookup(id) : nullptr; }

KdbFile* kdbEntityFileRecord(KdbEntity* entity, int primaryOnly) {
  KdbFEntity* primary = kdb_ePrimary(entity);
  // With primaryOnly, a primary record whose kind is not a file kind gives null.
  if (!primary || (primaryOnly && !kdb_kIsFile(primary->kind))) return nullptr;
  return primary->file;
}

int kdbUniqueNameCount() { return kdb_etTableCount(); }

int kdb_fHeaderCount(const KdbFile* file) { return file ? static_cast<int>(file->header.entities) : 0; }
int kdb_fHeaderNumRef(const KdbFile* file) { return file ? static_cast<int>(file->header.references) : 0; }
int kdb_fHeaderStringData(const KdbFile* file) { return file ? static_cast<int>(file->header.stringSize) : 0; }
int kdb_fHeaderCommentData(const KdbFile* file) { return file ? static_cast<int>(file->header.commentSize) : 0; }

// The fdb argument is not used; null slots are dropped, so the count returned can be below the
// list's.
int kdb_fListFileEntities(KdbFdb*, std::vector<KdbEntity*>& files) {
  KdbEntity** list = nullptr;
  int count = 0;
  kdbListFile(&list, &count);
  files.clear();
  for (int i = 0; i < count; ++i)
    if (list[i]) files.push_back(list[i]);
  return static_cast<int>(files.size());
}
