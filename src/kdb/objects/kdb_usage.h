// Figures of an open database for the maintenance tools: how its file is
// used, its format and build words, entity and per-file record counts, and
// the bracket around a change of the store. Thin names over the store, the
// file records and the entity index.
#pragma once

#include <vector>

struct KdbEntity;
struct KdbFdb;
struct KdbFile;
struct KdbStore;

// File size in bytes, number of free blocks, used payload over all payload
// times 100 (truncated). Outs may be null.
void kdb_sDbUsage(KdbStore* store, int* fileSize, int* freeCount, int* usedPercent);
int kdb_sDbIsMaintain(KdbStore* store);     // a version-3 store
int kdb_sDbLanguageCode(KdbStore* store);   // 1 Ada83 ... 13 PL/M, 0 none
// The build words of a version-3 store: created, converted, last modified.
int kdb_sDbBuildCreated(KdbStore* store);
int kdb_sDbBuildConverted(KdbStore* store);
int kdb_sDbBuildModified(KdbStore* store);
// Begin and end of a change of the store (the write lock); 0 or a status.
int kdb_sDbLock(KdbStore* store);
int kdb_sDbUnlock(KdbStore* store);

// Seconds since 1970: for a version-3 store the newest parse time of its
// files, else the value in the store header.
int kdbDbParseTime();
// Entities of the current state: their number and the one of an id (null
// when there is none).
int kdbEntityCount();
KdbEntity* kdbEntityById(int id);
// The file record of an entity's primary record (null when it has none);
// with primaryOnly only for a file's own entity.
KdbFile* kdbEntityFileRecord(KdbEntity* entity, int primaryOnly);
// The number of entries of the unique-name table.
int kdbUniqueNameCount();

// Header figures of a file record.
int kdb_fHeaderCount(const KdbFile* file);
int kdb_fHeaderNumRef(const KdbFile* file);
int kdb_fHeaderStringData(const KdbFile* file);
int kdb_fHeaderCommentData(const KdbFile* file);
// The file entities of the current state; returns the count.
int kdb_fListFileEntities(KdbFdb* fdb, std::vector<KdbEntity*>& files);
