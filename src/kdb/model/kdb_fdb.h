// File records: the in-memory index of the analysed files of a database
// state.
//
// A file database (KdbFdb) holds one file record (KdbFile) per PARSE or
// PARSE SYSTEM block of the state's snapshot. Opening reads only each block's
// two headers; a file's entity records are decoded when first needed. The
// file database also brackets every update of the analysis data (an analysis
// pass), replaces the record of a file the writer has just finished, deletes
// records and finds files by name.
//
// The merged entities built from the records, the progress report and the
// language's display case belong to modules built on this one; they plug in
// through KdbFdbHooks.
#pragma once

#include "kdb/write/kdb_raw.h"

#include <cstdint>
#include <deque>
#include <list>
#include <map>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct KdbStore;
struct KdbBlock;
struct KdbEntity;
struct KdbPFile;
struct KdbMetric;
struct KdbFdb;
struct KdbFile;

// Data versions this program writes: per language, for a version-3 file and
// for a version-2 multi-language file.
constexpr uint32_t kKdbDataVersion3 = 19;
constexpr uint32_t kKdbDataVersionMulti = 0x130137;
uint32_t kdb_fDataVersionOfLanguage(int languageBit);

// One entity as recorded in one file (an element of its file's array).
struct KdbFEntity {
    KdbFile* file = nullptr;
    KdbEntity* entity = nullptr;    // merged entity, null until linked
    const char* name = nullptr;
    const char* longname = nullptr;
    const char* uniquename = nullptr;
    const char* type = nullptr;
    const char* freetext = nullptr;
    int kind = 0;
    uint32_t relationBits = 0;
    KdbFEntity* parent = nullptr;
};

// A reference to one of the entities of a name, where the name is written
// (its kind links lexemes): its position and its rank in the order the
// entities and then their references are read.
struct KdbNamePlace {
    int line = 0;
    int column = 0;
    uint32_t rank = 0;
    KdbFEntity* record = nullptr;
};

// A decoded reference: held by `scope`, pointing at `entity`.
struct KdbFReference {
    KdbFile* file = nullptr;
    int kind = 0;
    KdbFEntity* entity = nullptr;
    KdbFEntity* scope = nullptr;
    int line = 0;
    int column = 0;
};

struct KdbFile {
    KdbFdb* fdb = nullptr;
    KdbRawHeader header;
    KdbRawLayout layout;
    KdbPFile* project = nullptr;    // attached project file record
    int sourceState = 0;            // last analysis state the project measured
    KdbBlock* block = nullptr;
    std::string name;               // path stored in the block
    std::string absName;
    std::string library;            // library name stored in the block
    uint32_t modTime = 0;           // 0: needs analysis
    uint32_t analysisTime = 0;

    std::map<const KdbFEntity*, std::string> linknames;
    // Entity-name table: (name, record) in the language's name order, made
    // on demand by kdb_fFileNameTable.
    std::vector<std::pair<const char*, KdbFEntity*>> nameTable;
    bool hasNameTable = false;
    // The places of the names that several entities share: per group of the
    // name table (the index of its first entry), made on first lookup by
    // position (kdb_fFileEntityLookup).
    std::unordered_map<size_t, std::vector<KdbNamePlace>> namePlaces;
    // The name table's group (first and end index) of each name looked up
    // so far, by the name as asked: the annotated source asks for the same
    // names line after line.
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    std::unordered_map<std::string, std::pair<uint32_t, uint32_t>, NameHash, std::equal_to<>> nameGroups;
    std::vector<char> strings;              // copy of the string block
    std::deque<std::string> ownStrings;     // further file-owned texts
    std::vector<KdbFEntity> entities;       // after decoding
    KdbFEntity* own = nullptr;              // first record once decoded
    // Each record's references and metric range, decoded from the block on
    // first use (kdb_raw.cpp) and kept: readers ask for them again and again.
    std::vector<KdbRawEntityRefs> entityRefs;
    std::vector<KdbRawReference> refs;
    // The metric section's values, decoded with the references; empty when
    // the section could not be read whole.
    std::vector<int32_t> metricValues;
    bool refsDecoded = false;
    // The comment section decoded per record on first use (kdb_comment.cpp).
    std::vector<std::vector<KdbRawComment>> commentSlots;
    bool commentsDecoded = false;
    bool commentsValid = false;
    bool decoded = false;
    bool corrupt = false;                   // decoding failed; never retried
    bool linked = false;                    // records handed to the merged entities
};

// What other modules do with file records. Every hook may be null. A module
// sets its own hooks by changing a copy of kdb_fHooks() and installing it,
// so that the hooks of other modules stay.
struct KdbFdbHooks {
    // Merged entities of the current state.
    void (*entitiesFreeAll)() = nullptr;
    void (*entitiesLoadBegin)() = nullptr;
    void (*entitiesLoadEnd)() = nullptr;
    void (*entityLink)(KdbFEntity* record) = nullptr;
    void (*entityRemove)(KdbFEntity* record, KdbEntity* entity) = nullptr;
    // Run after every file was linked (the Java standard types).
    void (*afterLink)(KdbFdb* fdb) = nullptr;
    // The language's display case, applied to each decoded record.
    void (*displayCase)(KdbFEntity* record) = nullptr;
    // Progress of a link: nonzero asks to stop.
    int (*progress)(const char* text, float fraction) = nullptr;
    // Detaches the project file record of a file record that goes away.
    void (*detachProject)(KdbFile* file) = nullptr;
};
void kdb_fSetHooks(const KdbFdbHooks& hooks);
const KdbFdbHooks& kdb_fHooks();

struct KdbFdb {
    KdbStore* store = nullptr;
    bool entitiesLoaded = false;
    // Opened for reading at another data version: no records were loaded,
    // and the entities are loaded once an analysis pass has brought the
    // database to the current version (kdbAnalyzeEnd).
    bool loadWhenCurrent = false;
    bool updating = false;
    std::list<KdbFile> files;                   // creation order, oldest first
    std::map<std::string, KdbFile*> byName;     // stored path
    std::map<std::string, KdbFile*> byAbsName;  // absolute path
    // Files of the current update whose records could not be written (their
    // previous records, if any, stay); emptied when an update begins.
    std::vector<std::string> notStored;
};

// --- Database level
KdbFdb* kdb_fDbAllocate(KdbStore* store);
int kdb_fDbLoad(KdbFdb* fdb);
int kdb_fDbLoadFiles(KdbFdb* fdb);
void kdb_fDbClose(KdbFdb* fdb);
void kdb_fDbFree(KdbFdb* fdb);
int kdb_fUpdateBegin(KdbFdb* fdb);
int kdb_fUpdateEnd(KdbFdb* fdb);
int kdb_fDbLoadEntities(KdbFdb* fdb);
int kdb_fDbEnsureEntities(KdbFdb* fdb);
int kdb_fDbLink(KdbFdb* fdb);
int kdb_fDbUpdateVersion(KdbFdb* fdb);
// The data version this program expects for the database.
uint32_t kdb_fDbExpectedVersion(KdbFdb* fdb);

int kdb_fDbLastTime(KdbFdb* fdb);
int kdb_fDbSetLastTime(KdbFdb* fdb, int time);
int kdb_fDbSetVersion(KdbFdb* fdb, int version);
int kdb_fDbVersion(KdbFdb* fdb);
int kdb_fDbLanguage(KdbFdb* fdb);
int kdb_fDbLanguageFlags(KdbFdb* fdb);
const char* kdb_fDbPath(KdbFdb* fdb);
KdbStore* kdb_fDbStore(KdbFdb* fdb);
int kdb_fDbIsV3(KdbFdb* fdb);
int kdb_fDbIsMultiLanguage(KdbFdb* fdb);
int kdb_fDbIsSingleLanguage(KdbFdb* fdb);
int kdb_fDbIsReadonly(KdbFdb* fdb);
int kdb_fDbIsUpdating(KdbFdb* fdb);
int kdb_fDbDeleteParseSnapshot(KdbFdb* fdb);
int kdb_fDbCreateSL(const char* path, int version, int dialect);
int kdb_fDbCreateML(const char* path, int version, int languageFlags);
int kdb_fDbCount(KdbFdb* fdb);

// The merged file entities of all decoded files, oldest first, null-terminated;
// the array belongs to the module and is replaced by the next call.
int kdb_fDbFileEntities(KdbFdb* fdb, KdbEntity*** entities);
// The file entity whose own record's long name, else short name, is `name`.
KdbEntity* kdb_fDbLookupFileEntity(KdbFdb* fdb, const char* name);
// For each name, the file entity of the decoded file of that absolute name.
int kdb_fFileEntities(KdbFdb* fdb, int count, const char* const* names, KdbEntity** entities);
void kdb_fDbTouch(KdbFdb* fdb);

// The absolute form of a file name: absolute names unchanged, others below
// the database file's directory, with "." and ".." steps resolved.
std::string kdb_fAbsName(KdbFdb* fdb, const std::string& name);

// --- File level
KdbFile* kdb_fFileNew(KdbFdb* fdb, KdbBlock* block, const KdbRawFileHeader& fileHeader,
                      const KdbRawHeader& header);
// Encodes the writer's file and stores it as a new block, replacing the
// record of the same absolute name. Only while updating: 0, a store status,
// or 9 outside an update.
int kdb_fFileStore(KdbFdb* fdb, KdbWFile& file);
KdbBlock* kdb_fFileWriteBlock(KdbFdb* fdb, const std::vector<uint8_t>& payload, bool system);
int kdb_fFileDelete(KdbFile* file);
// Decodes the entity records unless done; 0 or 4.
int kdb_fFileDecode(KdbFile* file);
const char* kdb_fFileAllocString(KdbFile* file, const char* text, int length);

KdbFile* kdb_fFileLookup(KdbFdb* fdb, const char* name);
KdbFile* kdb_fFileLookupAbs(KdbFdb* fdb, const char* name);
KdbFile* kdb_fFileLookupName(KdbFdb* fdb, const char* name);

// Links the file record to its project file record (the project side keeps
// its own link).
void kdb_fFileAttach(KdbFile* file, KdbPFile* project);
uint32_t kdb_fFileModTime(KdbFile* file);
int kdb_fFileSetModTime(KdbFile* file, uint32_t time);
uint32_t kdb_fFileAnalysisTime(KdbFile* file);
KdbEntity* kdb_fFileOwnEntity(KdbFile* file);
const char* kdb_fFileLibrary(KdbFile* file);
const char* kdb_fFileAbsName(KdbFile* file);
int kdb_fFileIsSystem(KdbFile* file);
int kdb_fFileIsStandard(KdbFile* file);
int kdb_fFileLineIsActive(KdbFile* file, int line);
int kdb_fFileExtensions(KdbFile* file, std::vector<int>& codes, std::vector<int>& lines);
int32_t kdb_fFEntityMetric(KdbFEntity* record, KdbMetric* metric);

// Builds the entity-name table of a decoded file once.
void kdb_fFileNameTable(KdbFile* file);
// The merged entity named `name` among the records of the file that holds
// `record`; with several candidates and a line, the one with a reference
// nearest to (line, column), whose line goes to *outLine.
KdbEntity* kdb_fFileEntityLookup(const char* name, KdbFEntity* record, int line, int column,
                                 int* outLine);

// Compares two entity names under a language's rules: 0 when equal. Ada,
// Fortran, Jovial, Pascal and PL/M ignore case; C/C++, C# and Java compare
// exactly; any other language never finds two names equal.
int kdbNameCompare(const char* a, const char* b, int languageBit);

// --- File-entity records (null-safe)
const char* kdb_fFEntityName(KdbFEntity* record);
const char* kdb_fFEntityLongname(KdbFEntity* record);
const char* kdb_fFEntityUniquename(KdbFEntity* record);
const char* kdb_fFEntityType(KdbFEntity* record);
const char* kdb_fFEntityFreetext(KdbFEntity* record);
int kdb_fFEntityKind(KdbFEntity* record);
void kdb_fFEntitySetKind(KdbFEntity* record, int kind);
uint32_t kdb_fFEntityRelationBits(KdbFEntity* record);
KdbFEntity* kdb_fFEntityParent(KdbFEntity* record);
KdbEntity* kdb_fFEntityEntity(KdbFEntity* record);
KdbEntity* kdb_fFEntityFileEntity(KdbFEntity* record);
int kdb_fFEntityLanguage(KdbFEntity* record);
int kdb_fFEntityIndex(KdbFEntity* record);
const char* kdb_fFEntityLinkname(KdbFEntity* record);
// The references held by a record; the count.
int kdb_fFileReferences(KdbFEntity* record, std::vector<KdbFReference>& references);
// The references of the whole file at line and column (-1: any), only for the
// file's own record; the count.
int kdb_fFileAllReferences(KdbFEntity* record, std::vector<KdbFReference>& references, int line,
                           int column);
