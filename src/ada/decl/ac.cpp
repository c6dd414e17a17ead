// The declaration store: allocation, relations, long names, the end of a
// file and the end of the run.
#include "ada/decl/ac.h"

#include <cstring>

#include "ada/decl/al.h"
#include "lang/metrics/cgraph.h"
#include "util/containers/hsh.h"
#include "util/containers/ls.h"
#include "util/memory/mem.h"
#include "util/containers/tbl.h"

namespace ada {

namespace {

// The store's whole state, kept in the single instance s below and shared by every function here.
// acInit fills it and ac_Finish empties it.
struct AcState {
  // The last id handed out. ac_DeclEntityAlloc increments it before use, so ids start at 1.
  int idCounter = 0;
  DeclEntity* predefOp = nullptr;
  DeclEntity* predefEnum = nullptr;
  DeclEntity* library = nullptr;
  Ls* retiredLibraries = nullptr;  // replaced by a later acLibarary
  Ls* retiredDecls = nullptr;      // taken out of the tree, still referred to
  Ls* attributes = nullptr;
  // Used as a set: the keys are DK_UNKNOWN declarations and the data is always null.
  Tbl* unknowns = nullptr;     // unknown entities targeted since the last take
  Tbl* incomplete = nullptr;   // library unit -> Hsh (partial id -> full view)
  Ls* tempRelations = nullptr;  // declarations holding relations 104 or 119
  Ls* deletions = nullptr;      // declarations deleted at the end of the file
  // Set by acContextDeclFnSet. While it is null, ac_IncompleteTypeFind finds nothing.
  AcContextDeclFn contextDecl = nullptr;
  int lastError = 0;
};

AcState s;

// The attribute list's item callback: each attribute is freed without its children.
void attributeFree(void* item) { ac_DeclEntityFree(static_cast<DeclEntity*>(item), 0); }

// The destroy callback of the incomplete table frees the per-unit Hsh only; the unit key is not
// freed.
void incompleteEntryFree(void*, void* data) { hshDestroy(static_cast<Hsh*>(data)); }


// Removes every occurrence of an item from a plain list.
void lsRemoveItem(Ls* list, const void* item) {
  if (!list) return;
  // The walk runs from the end because removing item i shifts only later items, so the earlier
  // 1-based indexes stay valid.
  for (int i = lsSize(list); i >= 1; --i) {
    if (lsGet(list, i) == item) lsRemove(list, i, nullptr);
  }
}

// Adds the target to the unknowns set, once, if it is a DK_UNKNOWN declaration. Nothing happens
// while the set does not exist.
void unknownNote(const DeclRef* ref) {
  if (ref->target && ref->target->kind == DK_UNKNOWN && s.unknowns) {
    if (tblLookup(s.unknowns, ref->target, nullptr) != TBL_OK) tblInsert(s.unknowns, ref->target, nullptr);
  }
}

void refListAppend(DeclRefList** head, DeclRef* ref, const char* tag) {
  // The list is created zeroed on the first append, so first and last start null.
  if (!*head) *head = static_cast<DeclRefList*>(memCalloc(sizeof(DeclRefList), tag));
  // The new DeclRef becomes the tail, so any old link it carried is cleared.
  ref->next = nullptr;
  if ((*head)->last) {
    (*head)->last->next = ref;
  } else {
    (*head)->first = ref;
  }
  (*head)->last = ref;
}

DeclEntity* predefCreate(int kind, const char* name) {
  DeclEntity* d = ac_DeclEntityAlloc(kind, nullptr, memString(name, "acInit"));
  d->origin = DO_PREDEFINED;
  return d;
}

}  // namespace

// ---- run ----

void acInit() {
  // As the first two allocations, these get ids 1 and 2, and the next declaration gets 3.
  s.predefOp = predefCreate(DK_PREDEF_OPERATOR, "_predef_op_");
  s.predefEnum = predefCreate(DK_PREDEF_ENUM, "_predef_enum_");
  s.attributes = lsCBNew(attributeFree);
  // The id counter goes on from the pseudo-entities: every table keyed by
  // id must tell them from the declarations made later.
  s.unknowns = tblCreateTable(0, tblCMPPointer, nullptr);
  s.deletions = lsNew();
  s.incomplete = tblCreateTable(1, tblCMPPointer, incompleteEntryFree);
  s.tempRelations = lsNew();
}

void ac_Finish() {
  // The library is freed without its children, and so are the retired libraries. The retired
  // declarations below are freed with their subtrees.
  ac_DeclEntityFree(s.library, 0);
  s.library = nullptr;
  void* old = nullptr;
  while (lsPopFirst(s.retiredLibraries, &old)) ac_DeclEntityFree(static_cast<DeclEntity*>(old), 0);
  lsDestroy(s.retiredLibraries);
  s.retiredLibraries = nullptr;
  while (lsPopFirst(s.retiredDecls, &old)) ac_DeclEntityFree(static_cast<DeclEntity*>(old), 1);
  lsDestroy(s.retiredDecls);
  s.retiredDecls = nullptr;
  ac_DeclEntityFree(s.predefOp, 1);
  ac_DeclEntityFree(s.predefEnum, 1);
  s.predefOp = s.predefEnum = nullptr;
  Ls* attributes = s.attributes;
  s.attributes = nullptr;
  lsDestroy(attributes);
  s.idCounter = 0;
  // The tables are destroyed last, so the frees above still take each declaration out of unknowns,
  // incomplete, tempRelations and deletions.
  tblDestroy(s.unknowns);
  s.unknowns = nullptr;
  lsDestroy(s.deletions);
  s.deletions = nullptr;
  tblDestroy(s.incomplete);
  s.incomplete = nullptr;
  lsDestroy(s.tempRelations);
  s.tempRelations = nullptr;
}

// ---- allocation ----

DeclEntity* ac_DeclEntityAlloc(int kind, DeclEntity* parent, char* name) {
  // memCalloc zeroes the block, so flags, children, relations, longName and the texts start at
  // zero or null.
  auto* d = static_cast<DeclEntity*>(memCalloc(sizeof(DeclEntity), "ac_DeclEntityAlloc"));
  d->kind = kind;
  d->origin = DO_SOURCE;
  d->id = ++s.idCounter;
  d->name = name;
  d->value = 0.0;
  d->parent = parent;
  d->temp = ac_DeclEntityTempDataAlloc();
  return d;
}

DeclEntityTempData* ac_DeclEntityTempDataAlloc() {
  return static_cast<DeclEntityTempData*>(memCalloc(sizeof(DeclEntityTempData), "ac_DeclEntityTempDataAlloc"));
}

void ac_DeclEntityTempDataFree(DeclEntityTempData* data) {
  if (!data) return;
  // Only the DeclRef nodes are freed, never their targets.
  ac_DeclRefListFree(data->refs, 0);
  // The list is singly linked, so next is saved before each node is freed.
  for (DeclInfo* info = data->info; info;) {
    DeclInfo* next = info->next;
    memFree(info->name, "ac_DeclEntityTempDataFree");
    memFree(info->text, "ac_DeclEntityTempDataFree");
    memFree(info, "ac_DeclEntityTempDataFree");
    info = next;
  }
  memFree(data->metrics, "ac_DeclEntityTempDataFree");
  delete data->cfg;
  hshDestroy(data->useTable);
  memFree(data, "ac_DeclEntityTempDataFree");
}

void ac_DeclEntityFree(DeclEntity* decl, int recursive) {
  if (!decl) return;
  al_ProfileCacheRemove(decl);
  // The store's own tables must not keep the address of a freed declaration.
  if (s.unknowns) tblDelete(s.unknowns, decl);
  if (s.incomplete) tblDelete(s.incomplete, decl);
  lsRemoveItem(s.tempRelations, decl);
  lsRemoveItem(s.deletions, decl);
  // When recursive is set, each child's subtree is freed first. Otherwise the children survive,
  // and only the DeclRefs to them are freed just below.
  if (recursive && decl->children) {
    for (DeclRef* r = decl->children->first; r; r = r->next) ac_DeclEntityFree(r->target, 1);
  }
  // decl is not unlinked from its parent's children list here. acFileFinish does that before it
  // frees a deleted declaration.
  ac_DeclRefListFree(decl->children, 0);
  ac_DeclRefListFree(decl->relations, 0);
  lsDestroy(decl->instanceData);
  memFree(decl->dbText, "ac_DeclEntityFree");
  memFree(decl->declText, "ac_DeclEntityFree");
  memFree(decl->name, "ac_DeclEntityFree");
  memFree(decl->longName, "ac_DeclEntityFree");
  ac_DeclEntityTempDataFree(decl->temp);
  memFree(decl, "ac_DeclEntityFree");
}

void ac_DeclEntityRetire(DeclEntity* decl) {
  if (!decl) return;
  // The list is created on first use, and ac_Finish frees each retired declaration with its
  // subtree.
  if (!s.retiredDecls) s.retiredDecls = lsNew();
  lsInsert(s.retiredDecls, LS_LAST, decl);
}

DeclRef* ac_DeclRefAlloc(int relation, DeclEntity* target, int line, std::uint16_t column) {
  auto* r = static_cast<DeclRef*>(memCalloc(sizeof(DeclRef), "ac_DeclRefAlloc"));
  r->relation = relation;
  r->target = target;
  r->line = line;
  r->column = column;
  return r;
}

void ac_DeclRefFree(DeclRef* ref, int freeTarget) {
  if (!ref) return;
  if (freeTarget) ac_DeclEntityFree(ref->target, 0);
  memFree(ref, "ac_DeclRefFree");
}

void ac_DeclRefListFree(DeclRefList* list, int freeTargets) {
  if (!list) return;
  for (DeclRef* r = list->first; r;) {
    DeclRef* next = r->next;
    ac_DeclRefFree(r, freeTargets);
    r = next;
  }
  memFree(list, "ac_DeclRefListFree");
}

// ---- relations and children ----

void ac_DeclRelChildAdd(DeclEntity* parent, DeclRef* ref) {
  if (!ref) return;
  // A DeclRef handed in is always consumed: with no parent it is freed, so the caller never keeps
  // it.
  if (!parent) {
    ac_DeclRefFree(ref, 0);
    return;
  }
  refListAppend(&parent->children, ref, "ac_DeclRelChildAdd");
}

void ac_DeclRelationAdd(DeclEntity* decl, DeclRef* ref) {
  if (!ref) return;
  if (!decl) {
    ac_DeclRefFree(ref, 0);
    return;
  }
  refListAppend(&decl->relations, ref, "ac_DeclRelationAdd");
  unknownNote(ref);
}

void ac_DeclRelRefsAdd(DeclEntity* decl, DeclRef* ref) {
  if (!ref) return;
  // After acFileFinish has cleared temp, any reference made from the declaration is freed as soon
  // as it arrives.
  if (!decl || !decl->temp) {
    ac_DeclRefFree(ref, 0);
    return;
  }
  refListAppend(&decl->temp->refs, ref, "ac_DeclRelRefsAdd");
  unknownNote(ref);
}

namespace {
bool refMatches(const DeclRef* r, int relation, int kind) {
  // Kind 1 means any kind, and no DeclKind has that value because the lowest is 2. A null target
  // never matches a specific kind.
  return r->relation == relation && (kind == 1 || (r->target && r->target->kind == kind));
}
}  // namespace

DeclRef* ac_DeclRefFind(const DeclRefList* list, int relation, int kind) {
  if (!list) return nullptr;
  for (DeclRef* r = list->first; r; r = r->next) {
    if (refMatches(r, relation, kind)) return r;
  }
  return nullptr;
}

// Continues a search begun with ac_DeclRefFind: call r = ac_DeclRefFind(list, rel, k), then r =
// ac_DeclRefFindNext(r, rel, k) until r is null.
DeclRef* ac_DeclRefFindNext(const DeclRef* ref, int relation, int kind) {
  if (!ref) return nullptr;
  for (DeclRef* r = ref->next; r; r = r->next) {
    if (refMatches(r, relation, kind)) return r;
  }
  return nullptr;
}

DeclRef* ac_DeclRefFindTarget(const DeclRefList* list, int relation, const DeclEntity* target) {
  if (!list) return nullptr;
  for (DeclRef* r = list->first; r; r = r->next) {
    if (r->relation == relation && (!target || r->target == target)) return r;
  }
  return nullptr;
}

int ac_DeclRefUnlink(DeclRefList* list, DeclRef* ref) {
  if (!list || !ref) return 0;
  DeclRef* prev = nullptr;
  for (DeclRef* r = list->first; r; prev = r, r = r->next) {
    if (r != ref) continue;
    if (prev) {
      prev->next = r->next;
    } else {
      list->first = r->next;
    }
    // Example: unlinking B from A -> B makes A the last item, and unlinking the only DeclRef
    // leaves first and last null. The DeclRef itself is not freed.
    if (list->last == r) list->last = prev;
    r->next = nullptr;
    return 1;
  }
  return 0;
}

// ---- names and flags ----

char* ac_LongnameBuild(const DeclEntity* parent, const char* name) {
  if (!parent) return nullptr;
  // A unit directly in a compilation is named without the file's path.
  if (!parent->parent || parent->kind == DK_COMPILATION) return name ? memString(name, "ac_LongnameBuild") : nullptr;
  const char* p = parent->longName;
  // A null name gives a copy of the parent's long name, or an empty text when the parent has none.
  if (!name) return memString(p ? p : "", "ac_LongnameBuild");
  if (!p) return memString(name, "ac_LongnameBuild");
  std::size_t lp = std::strlen(p);
  std::size_t ln = std::strlen(name);
  // Example: parent "Pkg" and name "Proc" give lp 3 and ln 4, so 9 bytes hold "Pkg.Proc" and its
  // null.
  auto* text = static_cast<char*>(memAlloc(static_cast<int>(lp + ln + 2), "ac_LongnameBuild"));
  std::memcpy(text, p, lp);
  text[lp] = '.';
  // ln + 1 also copies the name's terminating null.
  std::memcpy(text + lp + 1, name, ln + 1);
  return text;
}

void ac_DeclFlagSet(DeclEntity* decl, int bit) {
  // Bit numbers come from DeclFlag; DF_GENERIC (7) sets 0x80.
  if (decl) decl->flags |= 1u << bit;
}

void ac_DeclFlagClear(DeclEntity* decl, int bit) {
  if (decl) decl->flags &= ~(1u << bit);
}

// ---- file end ----

namespace {

void tempRelationsDrop(DeclEntity* decl) {
  if (!decl->relations) return;
  for (DeclRef* r = decl->relations->first; r;) {
    // next is read first because unlinking clears r->next.
    DeclRef* next = r->next;
    if (r->relation == DR_LINK_PARAM || r->relation == DR_INSTANCE_FORMAL) {
      ac_DeclRefUnlink(decl->relations, r);
      ac_DeclRefFree(r, 0);
    }
    r = next;
  }
}

bool isGenericUnit(const DeclEntity* decl) {
  if (acFlag(decl, DF_GENERIC)) return true;
  // A declaration also counts as generic when its DR_COMPLETES target, as al_RelTarget returns it,
  // has DF_GENERIC. acFlag gives false for a null target.
  return acFlag(al_RelTarget(decl, DR_COMPLETES), DF_GENERIC);
}

}  // namespace

void acDelFreeKdbInfo(DeclEntity* decl, int depth) {
  // Returning here keeps the whole generic subtree, because its children are not visited.
  if (!decl || isGenericUnit(decl)) return;
  if (decl->children) {
    for (DeclRef* r = decl->children->first; r; r = r->next) acDelFreeKdbInfo(r->target, depth + 1);
  }
  // Constants keep their declaration text; every other kind loses it.
  if (decl->kind != DK_CONSTANT) {
    memFree(decl->declText, "acDelFreeKdbInfo");
    decl->declText = nullptr;
  }
  ac_DeclEntityTempDataFree(decl->temp);
  decl->temp = nullptr;
}

void acFileFinish(DeclEntity* root) {
  if (s.tempRelations) {
    void* item = nullptr;
    while (lsPopFirst(s.tempRelations, &item)) tempRelationsDrop(static_cast<DeclEntity*>(item));
  }
  if (s.deletions) {
    void* item = nullptr;
    // A marked declaration already freed inside an earlier subtree has left this list through
    // ac_DeclEntityFree, so none is freed twice.
    while (lsPopFirst(s.deletions, &item)) {
      auto* d = static_cast<DeclEntity*>(item);
      if (d->parent && d->parent->children) {
        // The parent's DR_DECLARED_IN DeclRef to d is unlinked and freed, so the parent keeps no
        // pointer to freed memory.
        DeclRef* child = ac_DeclRefFindTarget(d->parent->children, DR_DECLARED_IN, d);
        if (child && ac_DeclRefUnlink(d->parent->children, child)) ac_DeclRefFree(child, 0);
      }
      ac_DeclEntityFree(d, 1);  // also drops its incomplete-types entry
    }
  }
  acDelFreeKdbInfo(root, 0);
}

Ls* acPendingListTake() {
  Ls* list = lsNew();
  // Before acInit or after ac_Finish, the result is an empty list.
  if (!s.unknowns) return list;
  void* key = nullptr;
  for (int st = tblMove(s.unknowns, TBL_FIRST); st == TBL_OK; st = tblMove(s.unknowns, TBL_NEXT)) {
    if (tblGetCurrent(s.unknowns, &key, nullptr) == TBL_OK) lsInsert(list, LS_LAST, key);
  }
  tblDestroy(s.unknowns);
  // The set is rebuilt empty, so the next take returns only targets noted after this one.
  s.unknowns = tblCreateTable(0, tblCMPPointer, nullptr);
  return list;
}

void acDeleteAtFileEnd(DeclEntity* decl) {
  if (!decl || !s.deletions || lsMember(s.deletions, decl)) return;
  // Each declaration is inserted at the front, so the last one marked is the first one deleted.
  lsInsert(s.deletions, LS_FIRST, decl);
}

int acDeclDelete(DeclEntity* decl) {
  // The parent's children list is not touched, and the result is always AC_OK.
  ac_DeclEntityFree(decl, 1);
  return ac_ErrSet(AC_OK);
}

void ac_TempRelationsNote(DeclEntity* decl) {
  // A declaration is noted only once, however often it is passed.
  if (decl && s.tempRelations && !lsMember(s.tempRelations, decl)) lsInsert(s.tempRelations, LS_LAST, decl);
}

// ---- incomplete types ----

namespace {
int idCompare(const void* key, const void* entryKey, void*) {
  auto a = reinterpret_cast<std::uintptr_t>(key);
  auto b = reinterpret_cast<std::uintptr_t>(entryKey);
  // Keys are compared as numbers: the result is 0 when they are equal, 1 when key is smaller and 2
  // when it is larger.
  return a == b ? 0 : (a < b ? 1 : 2);
}

int idHash(const void* key, void*, int buckets) {
  // Example: key 305 with 100 buckets lands in bucket 5.
  return static_cast<int>(reinterpret_cast<std::uintptr_t>(key) % static_cast<unsigned>(buckets));
}
}  // namespace

Hsh* ac_IdTableCreate(int buckets, void (*destroy)(void* key, void* data, void* context)) {
  return hshCreate(buckets, nullptr, idCompare, idHash, destroy);
}

const void* ac_IdKey(const DeclEntity* decl) {
  // The key is the id as a number, not the declaration's address: id 3 gives key 3.
  return reinterpret_cast<const void*>(static_cast<std::uintptr_t>(static_cast<unsigned>(decl->id)));
}

void ac_IncompleteTypeNote(ALStore* store, DeclEntity* partial, DeclEntity* full) {
  if (!partial || !full || !s.incomplete) return;
  DeclEntity* unit = nullptr;
  // Entries are filed under the library unit that encloses the full view; without such a unit,
  // nothing is recorded.
  alLibraryUnitOf(store, full, &unit);
  if (!unit) return;
  void* data = nullptr;
  if (tblLookup(s.incomplete, unit, &data) != TBL_OK) {
    // Each unit gets one table, created on first use with 100 buckets and no destroy callback, so
    // the full views in it are not freed with it.
    data = ac_IdTableCreate(100, nullptr);
    tblInsert(s.incomplete, unit, data);
  }
  hshAdd(static_cast<Hsh*>(data), ac_IdKey(partial), full);
}

DeclEntity* ac_IncompleteTypeFind(ALStore* store, DeclEntity* decl) {
  // Only incomplete types (kind 71) are looked up, and only while a context hook is set.
  if (!decl || decl->kind != DK_INCOMPLETE_TYPE || !s.contextDecl || !s.incomplete) return nullptr;
  DeclEntity* context = s.contextDecl();
  if (!context) return nullptr;
  DeclEntity* unit = nullptr;
  // The lookup uses the unit of the current context, not the unit of decl. A full view noted under
  // unit U is found only while the context lies in U.
  alLibraryUnitOf(store, context, &unit);
  void* table = nullptr;
  if (!unit || tblLookup(s.incomplete, unit, &table) != TBL_OK) return nullptr;
  void* full = nullptr;
  if (hshLookup(static_cast<Hsh*>(table), ac_IdKey(decl), &full) != HSH_OK) return nullptr;
  return static_cast<DeclEntity*>(full);
}

void acContextDeclFnSet(AcContextDeclFn fn) { s.contextDecl = fn; }

// ---- accessors and trivial actions ----

void acPredefEntities(DeclEntity** outOp, DeclEntity** outEnum) {
  if (outOp) *outOp = s.predefOp;
  if (outEnum) *outEnum = s.predefEnum;
}

void acLibraryEntity(DeclEntity** out) {
  if (out) *out = s.library;
}

void ac_LibrarySet(DeclEntity* library) {
  // A replaced library may still be the parent of compilations: it is freed
  // at the end of the run.
  if (s.library && s.library != library) {
    // The list is made on first use. Setting the same library again retires nothing.
    if (!s.retiredLibraries) s.retiredLibraries = lsNew();
    lsInsert(s.retiredLibraries, LS_LAST, s.library);
  }
  s.library = library;
}

Ls* ac_AttributeList() { return s.attributes; }

// Returns the code it stores, so callers can return ac_ErrSet(...) directly.
int ac_ErrSet(int code) { return s.lastError = code; }
int ac_ErrGet() { return s.lastError; }
int ac_Nop() { return ac_ErrSet(AC_OK); }
// This helper and the Out helpers below write through out only when it is non-null. All of them
// store AC_OK as the last code and return it.
int ac_RefNop(DeclRef** out) {
  if (out) *out = nullptr;
  return ac_ErrSet(AC_OK);
}
int ac_OutSet(DeclEntity** out, DeclEntity* value) {
  if (out) *out = value;
  return ac_ErrSet(AC_OK);
}
int ac_OutSetValue(int* out, int value) {
  if (out) *out = value;
  return ac_ErrSet(AC_OK);
}
int ac_OutZero(int* out) {
  if (out) *out = 0;
  return ac_ErrSet(AC_OK);
}
int ac_OutClear(DeclEntity** out) {
  if (out) *out = nullptr;
  return ac_ErrSet(AC_OK);
}
int ac_OutNull(void** out) {
  if (out) *out = nullptr;
  return ac_ErrSet(AC_OK);
}
int ac_DiscrimOutClear(void*, void*, void*, DeclEntity** out) {
  if (out) *out = nullptr;
  return ac_ErrSet(AC_OK);
}

}  // namespace ada
