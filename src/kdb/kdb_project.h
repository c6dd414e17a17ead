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
  std::string name;     // as stored in the project
  std::string absName;  // kdb_pFileNameAbs of the name
  KdbPAttributes attributes;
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
