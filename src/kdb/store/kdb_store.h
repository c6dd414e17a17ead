// The block store: one analysis database file on disk.
//
// A database file is a 32-byte header followed by a gap-free chain of blocks.
// Every block has a small header (payload size, kind and, in version 3, an
// extra word naming the snapshot it belongs to) and an opaque payload owned by
// one of the per-block modules. The store keeps the file handle, the header
// fields and the ring of block descriptors; it allocates blocks first-fit,
// merges freed neighbours, truncates a freed tail and compacts the file when
// the outermost write lock is released.
//
// Sharing between processes: an idle store holds a shared lock on the file, so
// any number of processes can read it; a store under a write lock holds it
// exclusively. A second process therefore gets Kdb_DBBusy from kdb_sDbOpen
// while the write lock is held elsewhere, and from kdb_sDbWriteBegin while
// another process has the file open.
//
// Everything read from the file is checked before it is used: a header,
// block size, offset or kind out of range makes the open fail with
// Kdb_DBCorrupt, and a read outside a block fails with a null result. Failed
// reads and writes are retried a few times, each failed attempt going to the
// error report, and then fail with a status. Offsets and sizes are 32-bit
// signed on disk, so the store refuses to grow a file past 2 GiB.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "kdb/store/kdb_status.h"

struct KdbStore;
struct KdbBlock;

// Block kinds (one byte on disk).
enum KdbBlockKind : int {
  Kdbs_Free = 0,
  Kdbs_Parse = 1,
  Kdbs_Project = 2,
  Kdbs_Project2 = 3,
  Kdbs_ParseSystem = 4,
  Kdbs_SourceSet = 5,
  Kdbs_Architecture = 6,
  Kdbs_ArchitectureTemplate = 7,
  Kdbs_MaintainProject = 8,
  Kdbs_StoredFile = 9,
  Kdbs_Snapshot = 10,
  Kdbs_Depends = 11,
  Kdbs_Blob = 12,
  Kdbs_KindCount = 13,
};

// Build number written into version-3 headers, and the lowest creator or
// second build that a version-3 file opened for writing must carry.
constexpr int kdbBuild = 410;
constexpr int kdbBuildMinimum = 385;

// The error report: called for every failed I/O attempt (kind 0 read, 1 write,
// retryable 1, attempt from 1) and for a read outside a block (kind 3, not
// retryable). It only reports; the store decides what happens next. The
// default prints "ERROR: ..." lines on standard output. Null restores it.
using KdbStoreReport = void (*)(int kind, int retryable, int attempt, int offset, int size);
void kdb_sSetReport(KdbStoreReport report);
// The default report: the "ERROR: ..." line of the kind on standard output.
// A write that failed for a lasting cause (a full disk, a read-only file
// system) is not retried and is reported once per store, with the cause:
// "ERROR: Write [offset,size]: No space left on device".
void kdb_sPrintReport(int kind, int retryable, int attempt, int offset, int size);
// errno of the most recent failed write, truncation or sync of any store, and
// of the store's own; 0 when none failed.
int kdb_sLastError();
int kdb_sDbLastError(KdbStore* store);

// Test faults on the write path, to see what a crash or a full disk leaves
// behind. Write operations (writes, truncations, syncs) are counted from the
// call; from operation number `at` (1: the next one) on, Kill ends the process
// before the operation (status 137), as a kill would; Stop fails that
// operation and every later one without touching the file; NoSpace fails
// those that would grow the file with ENOSPC. None switches the fault off.
// The environment variable KW_KDB_WRITE_FAULT ("kill:N", "stop:N" or
// "nospace:N") sets a fault when the debug flags are registered.
enum KdbStoreFault { Kdbs_FaultNone = 0, Kdbs_FaultKill = 1, Kdbs_FaultStop = 2, Kdbs_FaultNoSpace = 3 };
void kdb_sSetWriteFault(int mode, long at);
// Write operations counted since the last kdb_sSetWriteFault.
long kdb_sWriteCount();

// Read cache: every store keeps the blocks it has read (whole, up to an
// eighth of the budget each) within a memory budget, coherent with its own
// writes, frees, compaction and truncation; when the file changed under a
// lock change (another process wrote it), the cache is emptied. The budget
// applies to stores opened afterwards; 0 turns the cache off. Default 64 MiB.
void kdb_sSetCacheBudget(size_t bytes);

// Creation. Each writes a 32-byte header with no blocks and closes the file;
// an existing file of the name is replaced unless another process has it open.
// Status 0, Kdb_DBUnableDelete, Kdb_DBUnableCreate or Kdb_DBUnableWrite.
int kdb_sDbCreateSL(const char* path, int dataVersion, int dialect);
int kdb_sDbCreateML(const char* path, int dataVersion, int languageFlags);
int kdb_sDbCreateV3(const char* path, int dataVersion);

// Opens a file; *store is set only on status 0. Statuses: Kdb_DBUnableOpen,
// Kdb_DBBusy (another process holds the write lock), Kdb_DBCorrupt,
// Kdb_WrongProduct (version 3 required, version 2 found).
int kdb_sDbOpen(const char* path, KdbStore** store, int readOnly, int requireV3);
// Closes the file and frees the store and all its descriptors. Writes nothing.
void kdb_sDbClose(KdbStore* store);
// A store object for an open handle (file descriptor); takes the handle over.
KdbStore* kdb_sDbAllocate(int version, int handle, const char* path);

// Header fields. The setters work only under a write lock and when the value
// changes; they rewrite the header and return 0, Kdb_DBUnableModify outside a
// write lock, or Kdb_DBUnableWrite when the header cannot be written.
int kdb_sDbVersion(KdbStore* store);
int kdb_sDbSetVersion(KdbStore* store, int dataVersion);
int kdb_sDbLastTime(KdbStore* store);
int kdb_sDbSetLastTime(KdbStore* store, int time);  // version 2 only
int kdb_sDbLanguage(KdbStore* store);               // dialect number 0-13
int kdb_sDbLanguageFlags(KdbStore* store);
int kdb_sDbSetLanguageFlags(KdbStore* store, int flags);
int kdb_sDbCompactPercent(KdbStore* store);  // -1 for a null store
// Set (in the last header byte, which older files leave zero) once the file
// has had a settings block; a marked file without one has been cut short.
int kdb_sDbSettingsMark(KdbStore* store);
int kdb_sDbSetSettingsMark(KdbStore* store);
int kdb_sDbSetCompactPercent(KdbStore* store, int percent);
// The version-3 build words; a null store fails a contract check.
int kdb_sDbCreatorBuild(KdbStore* store);
int kdb_sDbSecondBuild(KdbStore* store);
int kdb_sDbWriterBuild(KdbStore* store);
const char* kdb_sDbPath(KdbStore* store);
int kdb_sDbCheckReadonly(KdbStore* store);
int kdb_sDbIsV3(KdbStore* store);
int kdb_sDbIsMultiLanguage(KdbStore* store);
int kdb_sDbIsSingleLanguage(KdbStore* store);
int kdb_sDbSnapshot(KdbStore* store);
int kdb_sDbSetSnapshot(KdbStore* store, int id);  // returns the previous id

// Write locking. Locks nest; the outermost begin takes the file exclusively
// and the outermost end compacts it and shares it again. Begin returns 0,
// Kdb_DBUnableModify (a read-only store) or Kdb_DBBusy (another process has
// the file open); end returns 0 or the status of a failed compaction.
int kdb_sDbWriteBegin(KdbStore* store);
int kdb_sDbWriteEnd(KdbStore* store);

// Blocks. Create returns null outside a write lock, for a kind outside 1-12,
// when the file would grow past 2 GiB, or when the write fails
// (kdb_sDbLastStatus tells which). The new block is stamped with the current
// snapshot id, or with the given extra word.
KdbBlock* kdb_sBlockCreate(KdbStore* store, const void* data, int size, int kind);
KdbBlock* kdb_sBlockCreateExtra(KdbStore* store, const void* data, int size, int kind, int extra);
// Frees a block: merges it with free neighbours and truncates the file when it
// ends up last. The descriptor is invalid afterwards. 0 or a status.
int kdb_sBlockFree(KdbBlock* block);
// Size bytes of payload from offset, in the store's read cache or read buffer
// (valid until the next read on the store); null for size 0, a range outside the payload or
// a failed read.
const unsigned char* kdb_sBlockRead(KdbBlock* block, int offset, int size);
// Overwrites part of a payload in place. 0 or a status.
int kdb_sBlockWrite(KdbBlock* block, int offset, int size, const void* data);
int kdb_sBlockKind(KdbBlock* block);
int kdb_sBlockSize(KdbBlock* block);
int kdb_sBlockExtra(KdbBlock* block);
int kdb_sBlockOffset(KdbBlock* block);
KdbStore* kdb_sBlockDb(KdbBlock* block);

// All descriptors in file order; the array belongs to the store and lives
// until the block list next changes.
void kdb_sBlockList(KdbStore* store, KdbBlock*** array, int* count);
// Append in file order the in-use blocks of a kind (-1: any kind) whose extra
// word is the current snapshot id, 0, -1, the given value, or anything.
// In a version-2 store, whose headers hold no extra word, the -1 variant
// (Global) takes every block of the kind.
void kdb_sBlockCollect(KdbStore* store, std::vector<KdbBlock*>& out, int kind);
void kdb_sBlockCollectLatest(KdbStore* store, std::vector<KdbBlock*>& out, int kind);
void kdb_sBlockCollectGlobal(KdbStore* store, std::vector<KdbBlock*>& out, int kind);
void kdb_sBlockCollectExtra(KdbStore* store, std::vector<KdbBlock*>& out, int kind, int extra);
void kdb_sBlockCollectAll(KdbStore* store, std::vector<KdbBlock*>& out, int kind);

// Frees every PARSE and PARSE SYSTEM block (of the current snapshot only, for
// the second) and compacts. 0 or a status.
int kdb_sDbDeleteParse(KdbStore* store);
int kdb_sDbDeleteParseSnapshot(KdbStore* store);

// File size, number of free blocks, and in-use payload bytes as a percentage
// of all payload bytes (100 for a file without payload). Outs may be null.
void kdb_sDbStats(KdbStore* store, int* fileSize, int* freeCount, int* usedPercent);

// The status of the most recent block create, read, write or free, or of the
// compaction of the last write end: 0 when it succeeded.
int kdb_sDbLastStatus(KdbStore* store);

// Big-endian integers of 1 to 4 bytes. Decoding another width gives 0;
// encoding with another width writes nothing. Encode returns the position
// after the value.
uint32_t kdb_sDecodeInt(const unsigned char* bytes, int width);
unsigned char* kdb_sEncodeInt(uint32_t value, unsigned char* out, int width);
int kdb_sIntWidth(uint32_t value);

// String references: 0 for no string, else 1 + the offset of a NUL-terminated
// string in the string area. Decoding checks the reference against the area's
// size: a reference outside it, or a string without its NUL inside it, gives
// null and sets *status (when not null) to Kdb_DBCorrupt; *status is left
// alone otherwise. Encoding appends the string and its NUL at area + *end,
// advances *end and returns the position after the reference; the caller
// sizes the area and chooses a width that holds *end + 1.
const char* kdb_sDecodeString(const unsigned char* bytes, int width, const char* area, int areaSize,
                              int* status);
unsigned char* kdb_sEncodeString(const char* text, unsigned char* out, int width, char* area, int* end);

// Registers the debug flags of the group "kdbs": open, write, fail_read,
// fail_write, fail_dbchanged, fail_dbcorrupt.
void kdb_sDebugInit();
