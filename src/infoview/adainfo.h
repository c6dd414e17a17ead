// The Ada information view: its root callback and the builders that other
// consumers of Ada entities (and the tests) reach directly.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "kdb/model/kdb_info.h"

struct KdbEntity;
struct KdbReference;

// The reference expander: one entry per reference (the array is taken over
// and freed), with the fetch callback for unfolding, the reference kind
// shown with showKind and the type text after the name with typeSuffix.
// NULL for an empty array.
InfoField** adainfoFieldsRefs(InfoField* parent, InfoFetch fetch, KdbReference** refs,
                              int showKind, int typeSuffix);
// Sorts by the field's "Sort" option with the Ada order of reference kinds.
void adainfoSortRefs(InfoField* field, KdbReference** refs);
// The Ada order of reference kinds: Declare, Spec, Body, Instance, Formal,
// Incomplete, Private and Stub first, the others by name.
int adainfoCompareKind(int a, int b);
// An ancestor that is no dispatching entry lists the entry's entity; never
// under the References sections.
int adainfoIsRecursive(InfoField* entry);

// A call of a dispatching kind (whose entity is overridden, with
// overridersRequired) and a callby of a dispatching kind.
int adainfoIsDispatchCall(KdbReference* ref, int overridersRequired);
int adainfoIsDispatchCallby(KdbReference* ref);
// The entity at the end of the entity's chain of renamings, or NULL when it
// renames nothing; a chain that comes back stops before the entity met again.
KdbEntity* adainfoRenamedEntity(KdbEntity* entity, std::set<KdbEntity*>* visited = nullptr);
// The "overrideby" (respectively "override") references of the entity and,
// level by level, of every entity they reach, each entity visited once;
// appended to *refs.
void adainfoOverriders(KdbEntity* entity, KdbReference*** refs);
void adainfoOverridden(KdbEntity* entity, KdbReference*** refs);
// What the entries of a task are called by, call and use, appended to
// *refs; with unique, one reference per entity over the whole list.
void adainfoTaskEntryCallers(KdbEntity* task, int unique, KdbReference*** refs);
void adainfoTaskEntryCalls(KdbEntity* task, int unique, KdbReference*** refs);
void adainfoTaskEntryObjectsUsed(KdbEntity* task, int unique, KdbReference*** refs);
// Drops (and frees) the references whose entity's parent is the entity.
void adainfo_globalobjectsFilter(KdbEntity* entity, KdbReference** refs);

// Token builders: a dotted full name with each part linked to its unit, and
// an entity's type text with the names in it linked when link is set.
void adainfoTokensFullname(InfoField* field, KdbEntity* entity, const char* fullname);
void adainfoTokensFullnameN(InfoField* field, KdbEntity* entity, const char* text, int length);
std::vector<std::string> adainfoParseFullname(const char* text);
KdbEntity* adainfoFullnameParent(InfoField* field, KdbEntity* entity);
void adainfoTokensType(InfoField* field, KdbEntity* entity, int link);
// Whether a dotted name (its first length characters) denotes the entity.
int adainfoCheckFullname(KdbEntity* entity, const char* text);
int adainfoCheckFullnameN(KdbEntity* entity, const char* text, int length);
