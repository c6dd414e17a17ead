// Project settings of the open database, and the PROJECT block.
//
// One getter and one setter per value type serve every project key: each call
// names the key twice, by attribute id and by resource name, and dispatches on
// the database's format. A single-language database (version 2 with a
// language) keeps numbered attributes of the project and of each source file
// in its PROJECT block; a multi-language database keeps named resources
// (kdb_project2.h); a version-3 database keeps no settings and every key reads
// as absent.
//
// PROJECT payload: file count (4 bytes), id width W (1), length width L (1);
// per file, in name order: the name with a NUL, its attribute count (W), and
// each attribute as id (W), length (L) and data; then the project attribute
// count (W) and the project attributes. W is wide enough for every id and
// every count of the block, L for every length.
//
// Value encodings inside an attribute: byte 1 byte; int 4 bytes (a 1-byte
// value also reads as an int); string the text and a NUL, the empty text
// 0x00 0x01, no text 0x00 0x00; string list and int list a 4-byte count and
// the items; the open-files value a string list and six int lists of as many
// entries.
//
// Texts and lists that the getters hand out belong to this module (single-
// language: until the next call of the same getter) or to the resource
// (multi-language: until it is written again). Callers copy what they keep.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct KdbStore;
struct KdbFile;
struct KdbEntity;
using KdbProjectHook = void (*)();

// ---- the database the settings belong to ----
// The open path binds a database right after its store is open, then loads
// its settings with kdb_pDbLoad (a KdbStatus: 0, or 4 when the stored
// settings cannot be read; such settings are never overwritten by a save);
// saves go through kdb_pDbSave; closing unbinds, which frees the settings.
void kdb_pDbBind(KdbStore* store, const char* dbName);
void kdb_pDbUnbind();
int kdb_pDbLoad();
KdbStore* kdb_pDbStore();
const char* kdb_pDbName();
int kdb_pDbFormat();  // a KdbProjectFormat (kdb_pblock.h)
// A number that changes with every bind: state kept for "the current
// database" (the bookmarks) belongs to one binding and is dropped after it.
int kdb_pDbBinding();

// ---- attributes and the settings record ----
struct KdbPAttribute {
  int id = 0;
  std::vector<unsigned char> data;
};

// The attributes of one owner. The newest comes first, then the others from
// the oldest on: a lookup takes the first with its id, and the writer emits
// them in that order.
struct KdbPAttributes {
  std::vector<KdbPAttribute> items;  // in the order added; the newest last
  KdbPAttribute* find(int id);
  std::vector<const KdbPAttribute*> ringOrder() const;
};

struct KdbPFile {
  KdbPFile() = default;
  KdbPFile(const KdbPFile&) = delete;
  KdbPFile& operator=(const KdbPFile&) = delete;
  // Unlinks the database file record, so it never points at a freed record.
  ~KdbPFile();

  std::string name;     // as stored in the project
  std::string absName;  // kdb_pFileNameAbs of the name
  KdbPAttributes attributes;
  KdbFile* dbFile = nullptr;  // the database's record of the file, linked both ways
};

struct KdbPSettings {
  int dirty = 0;
  bool corrupt = false;  // the stored block could not be read
  std::map<std::string, std::unique_ptr<KdbPFile>> byName;
  std::map<std::string, KdbPFile*> byAbsName;
  KdbPAttributes project;
  std::string prevDbName;

  std::vector<unsigned char> EncodeBlock() const;
  // False when the payload runs out or is malformed.
  bool DecodeBlock(const unsigned char* payload, size_t size);
  KdbPFile* FileAdd(const char* name);
};

// ---- reading and writing the block ----
int kdb_pDbRead();
int kdb_pDbWrite();
int kdb_pDbSave();
void kdb_pRegisterHooks(KdbProjectHook readHook, KdbProjectHook writeHook);
void kdb_pProjectClose();
int kdb_pHasProjectBlock();

// ---- value encodings ----
struct KdbPCursor {
  const unsigned char* pos;
  const unsigned char* end;
};
void kdb_pEncodeByte(std::vector<unsigned char>& buffer, int value);
void kdb_pEncodeInt(std::vector<unsigned char>& buffer, int value);
void kdb_pEncodeString(std::vector<unsigned char>& buffer, const char* text);
void kdb_pEncodeStringList(std::vector<unsigned char>& buffer, const char* const* values, int count);
void kdb_pEncodeIntList(std::vector<unsigned char>& buffer, const int* values, int count);
int kdb_pDecodeByte(KdbPCursor* cursor);
int kdb_pDecodeInt(KdbPCursor* cursor);
std::optional<std::string> kdb_pDecodeString(KdbPCursor* cursor);
std::vector<std::optional<std::string>> kdb_pDecodeStringList(KdbPCursor* cursor);
std::vector<int> kdb_pDecodeIntList(KdbPCursor* cursor);

// ---- attribute access (single-language) ----
int kdb_pGetRaw(int id, const char* file, const unsigned char** data, int* length);
void kdb_pSetRaw(int id, const char* file, const void* data, int length);
void kdb_pAttributeAllocate(KdbPAttributes* owner, int id, const void* data, int length);

// ---- typed getters (0 present, nonzero absent) and setters (0 stored) ----
int kdb_pGetByte(int id, const char* key, const char* file, int* value);
int kdb_pGetInt(int id, const char* key, const char* file, int* value);
int kdb_pGetString(int id, const char* key, const char* file, const char** value);
int kdb_pGetStringList(int id, const char* key, const char* file, const char* const** values, int* count);
// The number of open files, 0 when absent or when the database was moved.
int kdb_pGetOpenfiles(int id, const char* key, const char* const** names, const int* lists[6]);
int kdb_pSetByte(int id, const char* key, const char* file, int value);
int kdb_pSetInt(int id, const char* key, const char* file, int value);
int kdb_pSetString(int id, const char* key, const char* file, const char* value);
int kdb_pSetStringList(int id, const char* key, const char* file, const char* const* values, int count);
int kdb_pSetOpenfiles(int id, const char* key, const char* const* names, const int* const lists[6], int count);

// ---- generic keys ----
int kdb_pGetUserTools(const char* const** values, int* count);
int kdb_pSetUserTools(const char* const* values, int count);
int kdb_pGetGraphicFilters(const char* const** values, int* count);
int kdb_pSetGraphicFilters(const char* const* values, int count);
int kdb_pGetKenHtmlReportLogo(const char** value);
int kdb_pSetKenHtmlReportLogo(const char* value);
int kdb_pGetGraphicFiltersEnable(int* value);
int kdb_pSetGraphicFiltersEnable(int value);
int kdb_pGetOpenFilesHistory(const char* const** values, int* count);
int kdb_pSetOpenFilesHistory(const char* const* values, int count);
int kdb_pGetTab(int* value);
int kdb_pSetTab(int value);
const char* kdb_pGetLibrary(const char* file);
int kdb_pSetLibrary(const char* file, const char* library);

// ---- project files (single-language) ----
KdbPFile* kdb_pFileAdd(const char* name);
KdbPFile* kdb_pFileFind(const char* name);
int kdb_pFileUnknown(const char* name);
const char* kdb_pFileLookupName(const char* name, int absolute);
const char* kdb_pFileNameAbs(const char* name);
const char* kdb_pFileNameRel(const char* name, const char* dbName, int allowClimb);
void kdb_pFileFree(KdbPFile* file);
int kdb_pGetFileList(const char* const** names, int* count, int languageBit, int absolute);
int kdb_pGetPFileList(KdbPFile* const** files, int* count);
void kdb_pSetFileList(const char* const* names, int count);
// Links a project file record with a database file record both ways (either
// side's old partner is unlinked first); nothing outside a single-language
// database or without a project record.
void kdb_pFileAttach(KdbPFile* file, KdbFile* dbFile);

// ---- source files and their analysis states ----
// Public source states: 0 not in the project, 1 analysed and unchanged,
// 2 changed since analysis, 3 unchanged but a file it depends on is not,
// 4 in the project but never analysed, 5 missing on disk, 6 not in the
// project but analysed.
enum {
  KDB_SOURCE_NONE = 0,
  KDB_SOURCE_CURRENT = 1,
  KDB_SOURCE_CHANGED = 2,
  KDB_SOURCE_STALE = 3,
  KDB_SOURCE_NEW = 4,
  KDB_SOURCE_MISSING = 5,
  KDB_SOURCE_ORPHAN = 6,
};
// Adds a source file (a single-language project takes the on-disk form of an
// absolute name) and marks its database record as needing analysis. 0, the
// status of writing the record's time word, or 9 when the file cannot be
// added to the project.
int kdb_pSourceAdd(const char* name);
// Removes a source file from the project; while an analysis pass runs its
// database record goes too. 0, or 9 when the file is not in the project.
int kdb_pSourceDelete(const char* name);
// The state of one file, given by its project record or by name; the file's
// entity (when its record is loaded) goes to *entity. Returns the state.
int kdb_pSourceState(KdbPFile* file, const char* name, int* state, KdbEntity** entity);
// Whether a file that the last analysis of `dependent` read (both absolute
// names) has changed since: it is gone, or its own database record was made
// from another version of it, or, without a record, it is newer than that
// analysis. 0 without a bound single-language database.
int kdb_pDependencyChanged(const char* dependency, const char* dependent);
// The states of every source file of a language; names, states and entities
// are module-owned until the next call. Returns the count.
int kdb_pSourceStates(const char* const** names, const int** states, int languageBit, KdbEntity* const** entities,
                      int* count, int absolute);
// While an analysis pass runs on a single-language database: refreshes the
// data version, then deletes the records of files not in the project and of
// non-system files gone from disk. 0 or a store status.
int kdb_pPurgeFiles();
// The purge itself, with the project's own test of membership: the
// multi-language twin uses it with its file table.
int kdb_pPurgeRecords(int (*inProject)(KdbFile* file));

// The source-file table of a multi-language project lives with the language
// profiles, which install these calls; without them a multi-language project
// has no source files.
struct KdbProjectSourceHooks {
  int (*add)(const char* name) = nullptr;     // add, and mark for analysis
  void (*remove)(const char* name) = nullptr;
  // Names of the files whose language bit is in the mask (63: all).
  int (*list)(const char* const** names, int languageMask, int absolute) = nullptr;
  // List, with each file's state and staleness propagated along dependencies.
  int (*checkStates)(const char* const** names, const int** states, int languageMask, int absolute) = nullptr;
  int (*fileState)(const char* name) = nullptr;  // one file, without propagation
};
void kdb_pSetSourceHooks(const KdbProjectSourceHooks& hooks);
// The public state of a multi-language file state.
int kdb_pSourceStateOfMulti(int state);
