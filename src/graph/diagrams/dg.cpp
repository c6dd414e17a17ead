// The diagram layer over the analysis database.
#include "graph/diagrams/dg.h"

#include <algorithm>
#include <cstdlib>

#include "graph/views/view.h"
#include "graph/views/viewprop.h"
#include "kdb/model/kdb_entity.h"
#include "kdb/model/kdb_kind.h"
#include "kdb/model/kdb_ref.h"

namespace {

// A database kind list of the set; null (every kind) for none or an empty set.
KdbKindList* kindList(const KindSet* kinds) {
  // Null means every kind to the database filter, so an empty set also selects all kinds here.
  KdbKindList* list = nullptr;
  if (kinds)
    for (int id : *kinds) kdbKindList(id, &list);
  return list;
}

// The unfiltered list is freed here; the caller frees the returned list. count is reused for the
// filtered length.
KdbReference** filteredReferences(KdbEntity* entity, const KindSet* relationKinds, const KindSet* entityKinds,
                                  int unique) {
  KdbReference** all = nullptr;
  int count = 0;
  kdbListReference(entity, &all, &count);
  KdbReference** kept = nullptr;
  kdbListReferenceFilter(all, kindList(relationKinds), kindList(entityKinds), unique, &kept, &count);
  kdbListReferenceFree(all);
  return kept;
}

// The database array is copied and freed, and a null array gives an empty vector.
std::vector<int> kindIds(void (*lister)(int**, int*)) {
  int* ids = nullptr;
  int count = 0;
  lister(&ids, &count);
  std::vector<int> result(ids, ids + (ids ? count : 0));
  kdbListKindFree(ids);
  return result;
}

// The line of the entity's reference in the file nearest to `line` (the
// database's lookup gives no line when the name has one candidate).
int nearestLine(KdbEntity* entity, KdbEntity* file, int line) {
  KdbReference** refs = nullptr;
  int count = 0;
  kdbListReference(entity, &refs, &count);
  int best = 0;
  for (KdbReference** r = refs; r && *r; ++r) {
    if (kdbReferenceFile(*r) != file) continue;
    const int at = kdbReferenceLine(*r);
    if (!best || std::abs(at - line) < std::abs(best - line)) best = at;
  }
  kdbListReferenceFree(refs);
  return best;
}

// Indexed by attribute code minus one, so code 1 is "Fullname" and the order must follow the DG_
// codes.
const char* kAttributeNames[] = {"Fullname", "Kind", "Name", "Relativename", "Shortname", "Simplename", "Type"};

// A null database string becomes nullopt, so callers can tell a missing value from an empty one.
std::optional<std::string> copy(const char* text) {
  if (!text) return std::nullopt;
  return std::string(text);
}

}  // namespace

// A null set accepts every kind, but an empty set accepts none.
int dgEntityCheck(int kind, const KindSet* kinds) {
  return !kinds || std::find(kinds->begin(), kinds->end(), kind) != kinds->end() ? 1 : 0;
}

void dgEntityKind(KdbEntity* entity, int* kind, void** library) {
  if (kind) *kind = kdbEntityKind(entity);
  if (library) *library = nullptr;
}

// Null entries in the database list are skipped.
std::vector<KdbEntity*> dgEntityList(const KindSet* kinds) {
  KdbEntity** all = nullptr;
  int count = 0;
  kdbListEntity(&all, &count);
  std::vector<KdbEntity*> result;
  for (int i = 0; all && i < count; ++i)
    if (all[i] && dgEntityCheck(kdbEntityKind(all[i]), kinds)) result.push_back(all[i]);
  return result;
}

const char* dgEntityLongname(KdbEntity* entity) { return kdbEntityLongname(entity); }
const char* dgEntityName(KdbEntity* entity) { return kdbEntityName(entity); }
const char* dgEntityRelname(KdbEntity* entity) { return kdbEntityRelname(entity); }
const char* dgEntitySimplename(KdbEntity* entity) { return kdbEntitySimplename(entity); }
const char* dgEntityType(KdbEntity* entity) { return kdbEntityType(entity); }
const char* dgEntityUniquename(KdbEntity* entity) { return kdbEntityUniquename(entity); }

void dgEntityFilename(KdbEntity* entity, std::string* file, int* line) {
  KdbEntity* declFile = nullptr;
  int declLine = 0;
  kdbEntityDeclLocation(entity, &declFile, &declLine);
  if (file) {
    // An empty file name when the declaration file has no long name.
    const char* name = kdbEntityLongname(declFile);
    *file = name ? name : "";
  }
  if (line) *line = declLine;
}

KdbEntity* dgLookupUniquename(const char* name) { return kdbLookupUniquename(name); }

void dgLookupEntityAt(const char* name, const char* file, int line, int column, int exact, KdbEntity** entity,
                      int* foundLine) {
  KdbEntity* found = nullptr;
  int at = 0;
  // An exact lookup needs both a file and a line; otherwise nothing is found.
  if (name && !(exact && (!file || !line))) {
    if (KdbEntity* fileEntity = kdbLookupFile(file)) {
      found = kdbLookupEntityFile(fileEntity, name, line, column);
      // The line comes from the in-file lookup first, then from the nearest reference. An exact
      // lookup rejects an entity found on any other line.
      if (found) kdb_eLookupInFile(fileEntity, name, line, column, &at);
      if (found && !at) at = nearestLine(found, fileEntity, line);
      if (exact && at != line) {
        found = nullptr;
        at = 0;
      }
    }
  }
  if (entity) *entity = found;
  if (foundLine) *foundLine = found ? at : 0;
}

int dgFileLineIsActive(KdbEntity* file, int line) { return kdbFileLineIsActive(file, line); }

std::vector<int> dgEntitykindList() { return kindIds(kdbListEntityKinds); }
std::vector<int> dgRelationkindList() { return kindIds(kdbListReferenceKinds); }

std::string dgEntitykindInfo(int kind) {
  const char* name = kdbKindLongname(kind);
  return name ? name : "";
}

std::string dgRelationkindInfo(int kind) { return dgEntitykindInfo(kind); }

const char* dgKindLongname(int kind) { return kdbKindLongname(kind); }

// No name and flag 1 for any library.
void dgLibraryInfo(void*, const char** name, int* flag) {
  if (name) *name = nullptr;
  if (flag) *flag = 1;
}

std::vector<void*> dgLibraryList() { return {}; }

// The codes 1 to 7 that kAttributeNames and dgAttribLookup cover.
std::vector<int> dgAttribkindList() { return {1, 2, 3, 4, 5, 6, 7}; }

std::optional<std::string> dgAttribkindInfo(int code) {
  if (code < DG_FULLNAME || code > DG_TYPE) return std::nullopt;
  return std::string(kAttributeNames[code - 1]);
}

std::optional<std::string> dgAttribLookup(KdbEntity* entity, int code) {
  if (!entity) return std::nullopt;
  switch (code) {
    case DG_FULLNAME: return copy(kdbEntityLongname(entity));
    case DG_KIND: return copy(kdbKindName(kdbEntityKind(entity)));
    // Name and Shortname both give the entity's name.
    case DG_NAME:
    case DG_SHORTNAME: return copy(kdbEntityName(entity));
    case DG_RELATIVENAME: return copy(kdbEntityRelname(entity));
    case DG_SIMPLENAME: return copy(kdbEntitySimplename(entity));
    case DG_TYPE: return copy(kdbEntityType(entity));
    default: return std::nullopt;
  }
}

std::vector<dgRelation> dgRelationList(KdbEntity* entity, const KindSet* relationKinds, const KindSet* entityKinds) {
  std::vector<dgRelation> result;
  // The filter is asked for unique references (1). dgReferenceList passes 0 and keeps each
  // reference with its file, line and column.
  KdbReference** kept = filteredReferences(entity, relationKinds, entityKinds, 1);
  for (KdbReference** r = kept; r && *r; ++r) result.push_back({kdbReferenceKind(*r), entity, kdbReferenceEntity(*r)});
  kdbListReferenceFree(kept);
  return result;
}

int dgRelationKind(const dgRelation* relation) { return relation ? relation->kind : 0; }
KdbEntity* dgRelationTo(const dgRelation* relation) { return relation ? relation->to : nullptr; }

int dgRelationExists(KdbEntity* entity, const KindSet* kinds, int inverse) {
  KdbKindList* list = nullptr;
  if (kinds)
    for (int id : *kinds) kdbKindList(inverse ? kdbKindInverse(id) : id, &list);
  return kdbEntityHasReference(entity, list);
}

std::vector<dgReference> dgReferenceList(KdbEntity* entity, const KindSet* relationKinds,
                                         const KindSet* entityKinds) {
  std::vector<dgReference> result;
  KdbReference** kept = filteredReferences(entity, relationKinds, entityKinds, 0);
  for (KdbReference** r = kept; r && *r; ++r)
    result.push_back({kdbReferenceKind(*r), entity, kdbReferenceEntity(*r), kdbReferenceFile(*r),
                      kdbReferenceLine(*r), kdbReferenceColumn(*r)});
  kdbListReferenceFree(kept);
  return result;
}

View* dgLoadViewEntities(View* view, KdbEntity* entity, const OptionList* options, KdbEntity** related) {
  if (related) *related = nullptr;
  // The AliasView property names the view to open. Without it, or when that view is unknown, there
  // is no result.
  const std::optional<std::string> title = propString(view, 0, "AliasView", options);
  const Viewlog* viewlog = title ? viewLookup(title->c_str()) : nullptr;
  if (!viewlog) return nullptr;
  const std::optional<std::vector<int>> entityKinds =
      propKindsExcluding(view, options, "Entity", "ExcludeEntityList", "ExcludeEntity");
  const std::optional<std::vector<int>> relationKinds = propKinds(view, 0, "Relation", options);
  // A defined filter that names no kind selects nothing, not everything.
  if ((entityKinds && entityKinds->empty()) || (relationKinds && relationKinds->empty())) return nullptr;
  // The first related entity for which the alias view starts gives both the view and the related
  // entity.
  for (const dgRelation& relation :
       dgRelationList(entity, relationKinds ? &*relationKinds : nullptr, entityKinds ? &*entityKinds : nullptr)) {
    if (View* found = viewStartEntity(viewlog, relation.to)) {
      if (related) *related = relation.to;
      return found;
    }
  }
  return nullptr;
}
