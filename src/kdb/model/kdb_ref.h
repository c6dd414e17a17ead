// Entities and references as every reader sees them: accessors, the lists
// that enumerate them, and lookups by id, name, unique name, file and
// position, all on the current database state.
//
// Entity lists are null-terminated arrays of KdbEntity pointers (a count
// comes through an optional out argument); reference lists are
// null-terminated arrays of KdbReference copies that the list owns.
// Ownership of what is handed out:
//   kdbListEntity                       the entity index itself; never freed
//   kdbListEntityDuplicate, ...Filter,
//   kdbLookupEntity, ...FilterLibrary   caller: kdbListEntityFree
//   kdbListFile                         this module, replaced by the next call
//   kdbListReference, ...Filter,
//   kdbListFileReference(At),
//   kdbEntityReferences                 caller: kdbListReferenceFree
//   kdbReferenceCopy                    caller: kdbReferenceDestroy
//   kdbListEntityKinds, ...ReferenceKinds  caller: kdbListKindFree
//   kdbLookupInactiveLines,
//   kdbLookupFileLinePairs              this module, replaced by the next call
//   kdbEntityUniquename, ...Freetext    this module, replaced by the next call
//   other texts                         the database state
// Entity handles stay valid until the end of the next analysis pass or the
// close of the database. Every query is null-safe.
#pragma once

#include "kdb/model/kdb_entity.h"

struct KdbKindList;
struct KdbLibrary;

// --- Entity accessors
int kdbEntityId(KdbEntity* entity);
KdbEntity* kdbLookupEntityById(int id);
// Raises the entity id counter by one and answers it: an id past every
// entity of the database, for keys that must not meet an entity id (it is
// not stored). 0 while the counter is locked (during a load).
int kdbNewEntityId();
int kdbEntityKind(KdbEntity* entity);
int kdbEntityLanguage(KdbEntity* entity);
int kdbEntityIsFile(KdbEntity* entity);
const char* kdbEntityName(KdbEntity* entity);        // Java: the simple name
const char* kdbEntitySimplename(KdbEntity* entity);  // the short name as stored
const char* kdbEntityLongname(KdbEntity* entity);
const char* kdbEntityExtname(KdbEntity* entity);     // the link name
const char* kdbEntityType(KdbEntity* entity);
// Language letter and the language's unique text; null without a database.
const char* kdbEntityUniquename(KdbEntity* entity);
// A file entity's name without the directories all project files share
// (keeping at least one directory); null for other entities.
const char* kdbEntityRelname(KdbEntity* entity);
// A macro's body (its type text, for a macro of any language), else
// free-text option 2.
const char* kdbEntityValue(KdbEntity* entity);
const char* kdbEntityFreetext(KdbEntity* entity, int option);
// 1 and the parameter text for a subprogram, else 0 and null.
int kdbEntityParameters(KdbEntity* entity, const char** text, int showNames);
KdbEntity* kdbEntityParent(KdbEntity* entity);
KdbLibrary* kdbEntityLibrary(KdbEntity* entity);
int kdbEntityIsStandard(KdbEntity* entity);
KdbEntity* kdbEntityDeclFile(KdbEntity* entity);
void kdbEntityDeclLocation(KdbEntity* entity, KdbEntity** file, int* line);
KdbEntity* kdbEntityTypedBy(KdbEntity* entity);
int kdbEntityIsFunction(KdbEntity* entity);
int kdbEntityIsSystem(KdbEntity* entity);
// Whether a file entity's own file record lies in a system parse block; 0
// for any other entity and for an entity without a file record.
int kdbFileIsSystem(KdbEntity* file);
// The entity's references filtered by the two kind-filter texts (null: all
// kinds), each referenced entity once with unique; the count.
int kdbEntityReferences(KdbEntity* entity, const char* refKinds, const char* entityKinds,
                        int unique, KdbReference*** list);
int kdbEntityReferenceCount(KdbEntity* entity, const char* refKinds);
// Whether the entity has a reference of a kind of the list; releases the
// list. A null list answers true, a null entity false.
int kdbEntityHasReference(KdbEntity* entity, KdbKindList* kinds);
// Whether the kind of the entity (or reference) is one the kind-filter text
// names; a text that names no kind answers false (kdbIsKind).
int kdbEntityIsKind(KdbEntity* entity, const char* kinds);
int kdbReferenceIsKind(KdbReference* reference, const char* kinds);

// --- Reference accessors
KdbEntity* kdbReferenceFile(KdbReference* reference);
KdbEntity* kdbReferenceEntity(KdbReference* reference);
KdbEntity* kdbReferenceScope(KdbReference* reference);
int kdbReferenceKind(KdbReference* reference);
int kdbReferenceLine(KdbReference* reference);
int kdbReferenceColumn(KdbReference* reference);
KdbReference* kdbReferenceCopy(KdbReference* reference);
void kdbReferenceDestroy(KdbReference* reference);
// Frees a reference array without destroying its references.
void kdbReferenceFree(KdbReference** list);

// --- Lists
void kdbListEntity(KdbEntity*** list, int* count);
KdbEntity** kdbListEntityDuplicate(KdbEntity** list);
// Keeps the entities whose kind the list admits; releases the input list
// (kdbListEntityFree), not the kind list.
void kdbListEntityFilter(KdbEntity** list, KdbKindList* kinds, KdbEntity*** out, int* count);
void kdbListEntityFree(KdbEntity** list);
void kdbListFile(KdbEntity*** list, int* count);
void kdbListEntityKinds(int** list, int* count);
void kdbListReferenceKinds(int** list, int* count);
void kdbListKindFree(int* list);
void kdbListReference(KdbEntity* entity, KdbReference*** list, int* count);
void kdbListFileReference(KdbEntity* file, KdbReference*** list, int* count);
// Line and column -1: any. The count.
int kdbListFileReferenceAt(KdbEntity* file, KdbReference*** list, int line, int column);
// Leaves the input list alone and releases both kind lists.
void kdbListReferenceFilter(KdbReference** list, KdbKindList* refKinds, KdbKindList* entityKinds,
                            int unique, KdbReference*** out, int* count);
// Appends the source's references (moved with take, else copied) to the
// holder's list; the new count.
int kdbListReferenceAppend(KdbReference*** holder, KdbReference** source, int take);
int kdbListReferenceAppendOne(KdbReference*** holder, KdbReference* reference, int take);
void kdbListReferenceFree(KdbReference** list);

// --- Lookups
// Entities whose long name (or, with shortNames, name) is `name` under the
// language's case rule, optionally of the kinds of a filter text.
void kdbLookupEntity(const char* name, const char* entityKinds, int shortNames,
                     KdbEntity*** list, int* count);
KdbEntity* kdbLookupEntityFile(KdbEntity* file, const char* name, int line, int column);
KdbEntity* kdbLookupUniquename(const char* uniquename);
KdbEntity* kdbLookupFile(const char* name);
// The inactive line ranges of the file holding the entity: count pairs.
int kdbLookupInactiveLines(KdbEntity* entity, int** starts, int** ends);
// The extension line pairs of that file, each array ended by a 0 entry.
void kdbLookupFileLinePairs(KdbEntity* entity, int** first, int** second, int* count);
int kdbFileLineIsActive(KdbEntity* entity, int line);
