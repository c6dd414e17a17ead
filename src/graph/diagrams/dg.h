// The diagram layer over the analysis database's read interface: entities,
// kinds, relations and references in the shapes the views and diagrams use,
// entity attributes by code, and the resolution of Alias views.
//
// A kind set is a list of kind ids given by pointer: null means every kind;
// an empty list means no kind in dgEntityCheck and every kind where it
// becomes a database kind list. Texts belong to the database unless the
// result is a std::string.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct Diagram;
struct KdbEntity;
struct OptionList;
struct View;

using KindSet = std::vector<int>;

struct dgRelation {
  int kind = 0;              // reference kind
  KdbEntity* from = nullptr;  // whose references were listed
  KdbEntity* to = nullptr;    // the referenced entity
};

struct dgReference {
  int kind = 0;
  KdbEntity* from = nullptr;
  KdbEntity* to = nullptr;
  KdbEntity* file = nullptr;
  int line = 0;
  int column = 0;
};

// Entity attribute codes.
enum DgAttribute : int {
  DG_FULLNAME = 1, DG_KIND = 2, DG_NAME = 3, DG_RELATIVENAME = 4, DG_SHORTNAME = 5, DG_SIMPLENAME = 6, DG_TYPE = 7
};

// ---- entities and kinds
int dgEntityCheck(int kind, const KindSet* kinds);
// Entities belong to no library: *library is always null.
void dgEntityKind(KdbEntity* entity, int* kind, void** library);
std::vector<KdbEntity*> dgEntityList(const KindSet* kinds);
const char* dgEntityLongname(KdbEntity* entity);
const char* dgEntityName(KdbEntity* entity);
const char* dgEntityRelname(KdbEntity* entity);
const char* dgEntitySimplename(KdbEntity* entity);
const char* dgEntityType(KdbEntity* entity);
const char* dgEntityUniquename(KdbEntity* entity);
// The declaration's file long name (when asked for) and line.
void dgEntityFilename(KdbEntity* entity, std::string* file, int* line);
KdbEntity* dgLookupUniquename(const char* name);
void dgLookupEntityAt(const char* name, const char* file, int line, int column, int exact, KdbEntity** entity,
                      int* foundLine);
int dgFileLineIsActive(KdbEntity* file, int line);
std::vector<int> dgEntitykindList();
std::vector<int> dgRelationkindList();
std::string dgEntitykindInfo(int kind);
std::string dgRelationkindInfo(int kind);
const char* dgKindLongname(int kind);
void dgLibraryInfo(void* library, const char** name, int* flag);
std::vector<void*> dgLibraryList();

// ---- attributes
std::vector<int> dgAttribkindList();
std::optional<std::string> dgAttribkindInfo(int code);
std::optional<std::string> dgAttribLookup(KdbEntity* entity, int code);

// ---- relations and references
// One relation per referenced entity (the first reference to it), in the
// database's reference order.
std::vector<dgRelation> dgRelationList(KdbEntity* entity, const KindSet* relationKinds, const KindSet* entityKinds);
int dgRelationKind(const dgRelation* relation);
KdbEntity* dgRelationTo(const dgRelation* relation);
// Whether the entity has a reference of a kind of the set (each kind taken
// as its inverse with inverse set); any reference for an empty set.
int dgRelationExists(KdbEntity* entity, const KindSet* kinds, int inverse);
// Every reference of those kinds, duplicates kept.
std::vector<dgReference> dgReferenceList(KdbEntity* entity, const KindSet* relationKinds,
                                         const KindSet* entityKinds);

// ---- Alias views
// The view of the alias's AliasView title that applies to the first entity
// related through the alias's Relation and Entity kinds; null when none.
View* dgLoadViewEntities(View* view, KdbEntity* entity, const OptionList* options, KdbEntity** related);
// The diagram an Alias diagram stands for (its host passes on); the alias
// diagram is destroyed. Null when the alias resolves to nothing.
Diagram* diag_aliasNew(Diagram* alias, int load, const OptionList* options);
