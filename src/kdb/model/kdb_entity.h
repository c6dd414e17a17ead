// Merged entities and their references.
//
// Every analysed file keeps its own record of each entity it mentions
// (KdbFEntity). The read side works on merged entities (KdbEntity): one per
// program entity across all files of the database state, holding every
// file's record of it with the record that best describes it (normally the
// definition) first. This module builds and dismantles the merged entities
// as file records are linked and removed, keeps the entity index (1-based
// ids), the unique-name table and the overload table, and answers the
// per-entity questions that depend on the records.
//
// How records are named and matched differs per language. The language
// library installs those rules as naming profiles (kdb_eNamingSet); the
// database itself only knows the generic rules.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct KdbFdb;
struct KdbFile;
struct KdbFEntity;
struct KdbMetric;

struct KdbEntity {
    int id = 0;                         // position in the index, 1-based; 0 until indexed
    std::vector<KdbFEntity*> records;   // the first is the primary record
    KdbEntity* ring = this;             // next entity sharing the same resolved name
};

// A reference as the read side sees it.
struct KdbReference {
    KdbEntity* file = nullptr;     // entity of the file the reference is in
    KdbEntity* entity = nullptr;   // referenced entity
    KdbEntity* scope = nullptr;    // entity holding the reference
    int kind = 0;
    int line = 0;
    int column = 0;
};

// The naming rules of one language. Entries may be null: the generic rule
// (or no answer) applies.
struct KdbNamingProfile {
    int language;    // KdbLanguage bit
    char letter;     // first letter of the language's unique names
    // Key of a record in the unique-name table; text held by the callee.
    const char* (*resolvename)(KdbFEntity* record);
    // Unique text of a record without the language letter, or null.
    const char* (*uniqueName)(KdbFEntity* record);
    // The entity whose unique text (without the letter) is text, or null.
    KdbEntity* (*lookupByUnique)(const char* text);
    // 0 different entities, 1 same (record becomes primary), 2 same (appended).
    int (*entitiesMatch)(KdbFEntity* record, KdbFEntity* primary);
    // Parameter text of a subprogram, allocated with memAlloc; caller frees.
    char* (*parameters)(KdbEntity* entity, const void* withNames);
    int (*isFunction)(KdbEntity* entity);
    // Short name shown for an entity, from its long name.
    const char* (*simpleName)(KdbEntity* entity, const char* longname);
    // Display case of the open database; applied to each decoded record.
    void (*displayCaseInit)(int displayCase);
    void (*applyDisplayCase)(KdbFEntity* record);
};
void kdb_eNamingSet(const KdbNamingProfile* profiles, int count);
const KdbNamingProfile* kdb_eNaming(int languageBit);

// Installs the entity store into the file records (link, remove, display
// case) and into the metric values. Done by the language library's install.
void kdb_eInstall();

// --- Linking (while loading)
void kdb_eLink(KdbFEntity* record);
void kdb_eFEntityRemove(KdbFEntity* record, KdbEntity* entity);
void kdb_eFreeAll();
void kdb_eLoadBegin();
void kdb_eLoadEnd();
int kdb_eNextId();
int kdb_eLastId();

// --- Entity index
void kdb_elListAdd(KdbEntity* entity);
void kdb_elListRemove(KdbEntity* entity);
KdbEntity* kdb_elListLookup(int id);
void kdb_elList(KdbEntity*** entities, int* count);
int kdb_elListCapacity();
void kdb_elListDestroy();
void kdb_elListTouch();

// --- Unique-name table (resolved name to the first entity of its ring)
void kdb_etTableAdd(KdbEntity* entity, const char* name);
KdbEntity* kdb_etTableLookup(const char* name);
void kdb_etTableReplace(KdbEntity* entity, const char* name);
void kdb_etTableRemove(const char* name);
void kdb_etTableFree();
int kdb_etTableCount();

// --- Entity queries (null-safe)
int kdb_eEntityId(KdbEntity* entity);
int kdb_eKind(KdbEntity* entity);
int kdb_eLanguage(KdbEntity* entity);
const char* kdb_eLibrary(KdbEntity* entity);
KdbEntity* kdb_eDeclFile(KdbEntity* entity);
KdbEntity* kdb_eParent(KdbEntity* entity);
const char* kdb_eName(KdbEntity* entity);
const char* kdb_eSimpleName(KdbEntity* entity);
const char* kdb_eLongname(KdbEntity* entity);
const char* kdb_eUniquepart(KdbEntity* entity);
const char* kdb_eType(KdbEntity* entity);
void kdb_eSetKind(KdbEntity* entity, int kind);
KdbFEntity* kdb_ePrimary(KdbEntity* entity);
KdbFEntity* kdb_eRecordInFile(KdbEntity* entity, KdbFile* file);
// Language letter and the language's unique text; held until the next call.
const char* kdb_eUniquename(KdbEntity* entity);
KdbEntity* kdb_eLookupUniquename(const char* text);
int kdb_eIsFunction(KdbEntity* entity);
// 1 with *text the parameter text (held until the next call) for a
// subprogram, else 0 with *text null.
int kdb_eParameters(KdbEntity* entity, const char** text, const void* withNames);
// The free-text segment of an option (1-14); "@@" comes back as '@'. Held
// until the next call; null when absent.
const char* kdb_eEntityFreetext(KdbEntity* entity, int option);
// The marker letters of a free-text option ("A", "a1"...); null outside 1-14.
const char* kdb_eFreetextMarker(int option);
int kdb_eRelationBits(KdbEntity* entity);
int32_t kdb_eMetricSum(KdbEntity* entity, KdbMetric* metric);
int kdb_eLineIsActive(KdbEntity* entity, int line);
KdbEntity* kdb_eLookupInFile(KdbEntity* entity, const char* name, int line, int column,
                             int* outLine);
// Other entities sharing the entity's long-name key; array held until the
// next call, ordered by address.
int kdb_eOverloads(KdbEntity* entity, KdbEntity*** entities);
const char* kdb_eFEntityResolvename(KdbFEntity* record);
// The generic matching rule for records of different languages.
int kdb_eGenericMatch(KdbFEntity* record, KdbFEntity* primary);

// --- References
// Copies of every reference of the entity, records in order, each record's
// references in stored order; null-terminated (tag kdb_eRefs).
void kdb_eRefs(KdbEntity* entity, KdbReference*** references, int* count);
// The references located in a file (line, column: -1 for any).
std::vector<KdbReference> kdb_eFileReferences(KdbEntity* fileEntity, int line, int column);
// The same as a null-terminated list of copies.
int kdb_eEntityRefsFile(KdbEntity* fileEntity, KdbReference*** references, int line, int column);
KdbReference* kdb_eReferenceCopy(const KdbReference* reference);
void kdb_eReferenceDestroy(KdbReference* reference);
void kdb_eReferenceListFree(KdbReference** references);

// The entity's references whose kind matches refKinds and whose referenced
// entity's kind matches entityKinds (null: any), in kdb_eRefs order; with
// unique, each referenced entity once.
std::vector<KdbReference> kdb_eReferences(KdbEntity* entity, const char* refKinds,
                                          const char* entityKinds, bool unique);
