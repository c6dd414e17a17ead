// Declaration queries: the store handle, lists, kinds, flags, nesting,
// names, texts and positions.
#include "ada/decl/al.h"

#include <cstring>

#include "ada/decl/al_internal.h"
#include "util/containers/ls.h"
#include "util/memory/mem.h"
#include "util/text/str.h"

namespace ada {

namespace {

// Last status code of the module, shared by all stores: al_ErrSet and al_ErrClear write it,
// alErrGet and alErrPrint read it.
int alStatus = 0;

// Orders by address and returns 0 for equal, 1 when a is lower and 2 when higher, the same scale
// as alHandleCompare; result lists are built on it.
int addressCompare(const void* a, const void* b) {
  if (a == b) return 0;
  return a < b ? 1 : 2;
}

// Element destructor of store->compilations, so destroying that list frees every compilation tree
// it holds.
void compilationFree(void* item) { ac_DeclEntityFree(static_cast<DeclEntity*>(item), 1); }

// Nulls an output pointer when one was passed, so callers may pass null for outputs they don't
// want.
template <typename T>
void clearOut(T** out) {
  if (out) *out = nullptr;
}

// Turns any nonzero acFlag result into exactly 1, so the alIs... flag predicates return only 0 or
// 1.
int flagTest(const DeclEntity* d, int bit) { return acFlag(d, bit) ? 1 : 0; }

}  // namespace

// ---- helpers ----

Ls* al_ResultList() { return lsCMPNew(addressCompare, nullptr, nullptr); }

// Value lists own their cells: each item is a separately allocated copy of a DeclEntity* that
// lsCBFree releases, while the entities themselves stay untouched.
Ls* al_ValueList() { return lsCBNew(lsCBFree); }

// Copies the pointer value itself (sizeof decl is the size of a pointer), not the entity it points
// at.
void al_ValueAppend(Ls* list, DeclEntity* decl) {
  lsInsert(list, LS_LAST, memCopy(&decl, sizeof decl, "al_ValueAppend"));
}

// Prepending lets alFullPath build its list from the innermost declaration outward and still end
// with the outermost first.
void al_ValuePrepend(Ls* list, DeclEntity* decl) {
  lsInsert(list, LS_FIRST, memCopy(&decl, sizeof decl, "al_ValuePrepend"));
}

// Walks every relation with the given code, in order, and appends only non-null targets; a null
// declaration adds nothing.
void al_RelTargetsAppend(const DeclEntity* decl, int relation, Ls* list) {
  if (!decl) return;
  for (DeclRef* r = ac_DeclRefFind(decl->relations, relation, 1); r; r = ac_DeclRefFindNext(r, relation, 1)) {
    if (r->target) lsInsert(list, LS_LAST, r->target);
  }
}

// Same walk as al_RelTargetsAppend, but into a value list, so each target gets its own allocated
// cell.
void al_RelTargetsAppendValues(const DeclEntity* decl, int relation, Ls* list) {
  if (!decl) return;
  for (DeclRef* r = ac_DeclRefFind(decl->relations, relation, 1); r; r = ac_DeclRefFindNext(r, relation, 1)) {
    if (r->target) al_ValueAppend(list, r->target);
  }
}

// Keeps children in their declared order; children whose kind is outside the set are skipped.
void al_ChildrenOfKinds(const DeclEntity* decl, std::initializer_list<int> kinds, Ls* list) {
  if (!decl || !decl->children) return;
  for (DeclRef* r = decl->children->first; r; r = r->next) {
    if (alKindOneOf(r->target, kinds)) lsInsert(list, LS_LAST, r->target);
  }
}

// With *text already pointing at a buffer the source is copied into it in place, so the buffer
// must hold the whole source; otherwise a new copy is allocated. A null source is written as an
// empty text.
void al_TextOut(char** text, const char* source, const char* tag) {
  if (!text) return;
  if (!source) source = "";
  if (*text) {
    std::strcpy(*text, source);
  } else {
    *text = memString(source, tag);
  }
}

// Two nulls compare equal, one null never matches a text; otherwise the names are compared
// ignoring case.
bool al_SameNoCase(const char* a, const char* b) {
  if (!a || !b) return a == b;
  return strICmp(a, b) == 0;
}

// Only the first relation with the code counts; later ones with the same code are ignored.
DeclEntity* al_RelTarget(const DeclEntity* decl, int relation) {
  if (!decl) return nullptr;
  DeclRef* r = ac_DeclRefFind(decl->relations, relation, 1);
  return r ? r->target : nullptr;
}

// Takes ownership of the list: it is destroyed even when the callback is null and nothing is
// visited.
void al_ForEachFree(Ls* list, AlCallback callback) {
  for (int i = 1; callback && i <= lsSize(list); ++i) callback(static_cast<DeclEntity*>(lsGet(list, i)));
  lsDestroy(list);
}

// ---- store and module ----

int alDBOpen(int, int, ALStore** out) {
  // A null out pointer makes opening a no-op that still reports success.
  if (!out) return al_Ok();
  // memCalloc zeroes the store, so the universal type fields start null until something sets them.
  auto* store = static_cast<ALStore*>(memCalloc(sizeof(ALStore), "alDBOpen"));
  store->compilations = lsCBNew(compilationFree);
  // Fills the store's predefined operator and enumeration entities at open time.
  acPredefEntities(&store->predefOp, &store->predefEnum);
  *out = store;
  return al_Ok();
}

// Destroying the compilation list runs compilationFree on each entry, so every tree is freed
// before the store memory itself.
int alDBClose(ALStore* store) {
  if (!store) return al_Ok();
  lsDestroy(store->compilations);
  memFree(store, "alDBClose");
  return al_Ok();
}

void al_CompilationAppend(ALStore* store, DeclEntity* compilation) {
  if (store && compilation) lsInsert(store->compilations, LS_LAST, compilation);
}

int al_ErrSet(int code) { return alStatus = code; }
int alErrGet() { return alStatus; }
int al_ErrClear() { return alStatus = 0; }

// Returns the current status whether or not text is given; codes without a message produce just
// the prefix.
int alErrPrint(const char* prefix, char** text) {
  if (!text) return alStatus;
  const char* message = "";
  switch (alStatus) {
    case 0: message = "No current error in the  AL module."; break;
    case 101: message = "No spec found for body or stub.\n"; break;
    case 103: message = "Handle invalid for current operation received as paramter."; break;
    case 106: message = "Entity expected in database not found - database is not valid ada database."; break;
    case 107: message = "Multiple entities were found in database where one was expected - invalid database."; break;
    case 108: message = "Bad Ada representation found in database.\n"; break;
    case 109: message = "Relation expected in database not found - database is not valid ada database."; break;
    case 110: message = "Multiple relations were found in database where one was expected - invalid database."; break;
    case 111: message = "Invalid ALDeclKind value passed to a function."; break;
    case 113: message = "No dictionary definition given for specified entity.\n"; break;
    case 114: message = "Expression for which static value is sought is not static.\n"; break;
    default: break;
  }
  if (!prefix) prefix = "";
  std::size_t lp = std::strlen(prefix);
  std::size_t lm = std::strlen(message);
  // A fresh buffer is sized for prefix, message and terminator, e.g. a 4-byte prefix with a
  // 10-byte message takes 15 bytes.
  if (!*text) *text = static_cast<char*>(memAlloc(static_cast<int>(lp + lm + 1), "alErrPrint"));
  std::memcpy(*text, prefix, lp);
  std::memcpy(*text + lp, message, lm + 1);
  return alStatus;
}

int al_StringStore(char** text, const char* source) {
  al_TextOut(text, source, "al_StringStore");
  return al_Ok();
}

int alListCreate(ALStore*, Ls** out) {
  if (out) *out = al_ResultList();
  return al_Ok();
}

int alListAppend(ALStore*, Ls* list, void* item) {
  if (list && item) lsInsert(list, LS_LAST, item);
  return al_Ok();
}

int alListSize(ALStore*, Ls* list, int* out) {
  if (out) *out = list ? lsSize(list) : 0;
  return al_Ok();
}

// The output is cleared first, so the caller sees null unless lsFetch stores an item at that
// position.
int alListFetch(ALStore*, Ls* list, int position, void** out) {
  if (!list || !out) return al_Ok();
  *out = nullptr;
  lsFetch(list, position, out);
  return al_Ok();
}

int alListFree(ALStore*, Ls* list) {
  lsDestroy(list);
  return al_Ok();
}

// Keeps each item of a that is not the same pointer as any item of b, in a's order; e.g. a = {x,
// y, z} and b = {y} give {x, z}. A null b copies a; a null a gives an empty list.
int alListDifference(ALStore*, Ls* a, Ls* b, Ls** out) {
  if (!out) return al_Ok();
  Ls* result = al_ResultList();
  for (int i = 1; a && i <= lsSize(a); ++i) {
    void* item = lsGet(a, i);
    bool inB = false;
    for (int j = 1; b && j <= lsSize(b) && !inB; ++j) inB = lsGet(b, j) == item;
    if (!inB) lsInsert(result, LS_LAST, item);
  }
  *out = result;
  return al_Ok();
}

std::int16_t alHandleCompare(const DeclEntity* a, const DeclEntity* b) {
  if (a == b) return 0;
  return a < b ? 1 : 2;
}

// Returns the store's own list, not a copy; freeing it would free the compilations.
Ls* alCompilationsList(ALStore* store) { return store ? store->compilations : nullptr; }

// With copy zero, or no store, the result is an empty list.
int alCompilations(ALStore* store, int copy, Ls** out) {
  if (!out) return al_Ok();
  *out = al_ResultList();
  if (copy && store) lsAppendList(*out, store->compilations);
  return al_Ok();
}

// Collects the direct children of each compilation, compilation by compilation, skipping null
// entries and compilations with no children.
int alCompilationUnits(ALStore* store, Ls* compilations, Ls** out) {
  if (!out) return al_Ok();
  Ls* owned = nullptr;
  if (!compilations) alCompilations(store, 0, &owned);
  Ls* list = compilations ? compilations : owned;
  *out = al_ResultList();
  for (int i = 1; i <= lsSize(list); ++i) {
    auto* c = static_cast<DeclEntity*>(lsGet(list, i));
    if (!c || !c->children) continue;
    for (DeclRef* r = c->children->first; r; r = r->next) {
      if (r->target) lsInsert(*out, LS_LAST, r->target);
    }
  }
  lsDestroy(owned);
  return al_Ok();
}

int alLibraryDecl(ALStore*, int, DeclEntity** out) {
  acLibraryEntity(out);
  return al_Ok();
}

int alLibraryList(ALStore*, Ls** out) {
  if (!out) return al_Ok();
  *out = al_ResultList();
  DeclEntity* library = nullptr;
  acLibraryEntity(&library);
  if (library) lsInsert(*out, LS_LAST, library);
  return al_Ok();
}

// The only candidate is the single entity acLibraryEntity gives; the name must match it ignoring
// case.
int alLibraryByName(ALStore*, const char* name, DeclEntity** out) {
  if (!out) return al_Ok();
  *out = nullptr;
  DeclEntity* library = nullptr;
  acLibraryEntity(&library);
  if (library && name && al_SameNoCase(library->name, name)) *out = library;
  return al_Ok();
}

int alIsLibrary(ALStore*, const DeclEntity* d) { return d && d->kind == DK_LIBRARY; }
int alIsCompilation(ALStore*, const DeclEntity* d) { return d && d->kind == DK_COMPILATION; }

// ---- kinds ----

int alDeclKind(ALStore*, const DeclEntity* d, std::int16_t* out) {
  if (!out) return al_Ok();
  // 29 is the code for a null declaration and for any kind no case below names.
  std::int16_t k = 29;
  if (d) {
    // Several internal kinds collapse onto one code; e.g. kinds 34 to 37 all give 16, and kind 90
    // gives 6.
    switch (d->kind) {
      case 3: k = 1; break;
      case 4: k = 3; break;
      case 5: k = 4; break;
      case 90: case 91: k = 6; break;
      case 92: k = 7; break;
      case 7: k = 8; break;
      case 8: k = 9; break;
      case 9: k = 10; break;
      case 10: k = 11; break;
      case 25: k = 12; break;
      case 26: k = 13; break;
      case 27: k = 14; break;
      case 29: k = 15; break;
      case 34: case 35: case 36: case 37: k = 16; break;
      case 80: k = 18; break;
      case 88: case 89: case 93: k = 20; break;
      case 30: k = 21; break;
      case 31: case 32: case 33: k = 22; break;
      case 16: case 17: case 18: case 38: case 39: case 40: case 41: k = 23; break;
      case 13: case 14: case 15: case 19: case 20: case 21: case 22: case 23: case 24: k = 24; break;
      case 50: case 54: k = 25; break;
      case 51: case 52: case 53: case 55: case 56: case 57: k = 26; break;
      case 42: case 46: k = 27; break;
      case 43: case 44: case 45: case 47: case 48: case 49: k = 28; break;
      default:
        // The type-like ranges map to 19; kinds 74 and 84 fall in none of them and so give 29.
        if ((d->kind >= 58 && d->kind <= 73) || (d->kind >= 75 && d->kind <= 79) || (d->kind >= 81 && d->kind <= 83))
          k = 19;
        break;
    }
  }
  *out = k;
  return al_Ok();
}

// Writes two ints, so out must have room for both: the kind, then the origin.
int alDeclKindOrigin(const DeclEntity* d, int* out) {
  if (!d || !out) return al_Ok();
  out[0] = d->kind;
  out[1] = d->origin;
  return al_Ok();
}

std::int16_t alDeclOrigin(ALStore*, const DeclEntity* d) {
  al_Ok();
  if (!d) return 1;
  // A null declaration and any origin not listed both give 1.
  switch (d->origin) {
    case DO_UNWRITTEN: return 2;
    case DO_PREDEFINED: return 3;
    case DO_COPY: return 4;
    default: return 1;
  }
}

// 6 is the code for anything that is not a loop or block, accept or handler, including null.
int alScopeStmtKind(ALStore*, const DeclEntity* d, std::int16_t* out) {
  if (!out) return al_Ok();
  *out = 6;
  if (d && d->kind == DK_LOOP_BLOCK) *out = 1;
  if (d && d->kind == DK_ACCEPT) *out = 2;
  if (d && d->kind == DK_HANDLER) *out = 5;
  return al_Ok();
}

// 0 for null and for every kind other than the three universal types.
std::int16_t alUniversalKind(ALStore*, const DeclEntity* d) {
  al_Ok();
  if (!d) return 0;
  if (d->kind == DK_UNIVERSAL_INTEGER) return 1;
  if (d->kind == DK_UNIVERSAL_FIXED) return 2;
  if (d->kind == DK_UNIVERSAL_FLOAT) return 3;
  return 0;
}

// The range is inclusive, so kind 84, also matched by alIsUnknown, counts as a type.
int alIsType(ALStore*, const DeclEntity* d) { return alKindIn(d, 58, 84); }
int alIsSubtype(ALStore*, const DeclEntity* d) { return alKindOneOf(d, {80}); }
int alIsObjectLike(ALStore*, const DeclEntity* d) {
  return alKindOneOf(d, {29}) || alKindIn(d, 34, 37) || alKindIn(d, 88, 93);
}
int alIsVariable(ALStore*, const DeclEntity* d) { return alKindOneOf(d, {36, 37, 88, 89, 92, 93, 84}); }
int alIsComponent(ALStore*, const DeclEntity* d) { return alKindOneOf(d, {88, 89, 92}); }
int alIsConstant(ALStore*, const DeclEntity* d) { return alKindOneOf(d, {29, 90, 91}); }
int alIsSpec(ALStore*, const DeclEntity* d) { return alKindIn(d, 13, 21) || alKindOneOf(d, {30, 38, 42, 46, 50, 54}); }
int alIsBody(ALStore*, const DeclEntity* d) {
  return alKindOneOf(d, {8}) || alKindIn(d, 22, 24) || alKindIn(d, 31, 33) || alKindIn(d, 39, 41) ||
         alKindIn(d, 43, 45) || alKindIn(d, 47, 49) || alKindIn(d, 51, 53) || alKindIn(d, 55, 57);
}
int alIsStub(ALStore*, const DeclEntity* d) { return alKindOneOf(d, {23, 32, 40, 44, 48, 52, 56}); }
int alIsSubunit(ALStore*, const DeclEntity* d) { return alKindOneOf(d, {24, 33, 41, 45, 49, 53, 57}); }
int alIsPackage(ALStore*, const DeclEntity* d) { return alKindIn(d, 30, 33); }
int alIsFunctionForm(ALStore*, const DeclEntity* d) { return alKindIn(d, 13, 15) || alKindIn(d, 19, 24); }
int alIsProcedureForm(ALStore*, const DeclEntity* d) { return alKindIn(d, 16, 18) || alKindIn(d, 38, 41); }
int alIsTaskType(ALStore*, const DeclEntity* d) { return alKindOneOf(d, {54}); }
int alIsProtectedType(ALStore*, const DeclEntity* d) { return alKindOneOf(d, {46}); }
int alIsKind20(ALStore*, const DeclEntity* d) { return alKindOneOf(d, {20}); }
int alIsKind21(ALStore*, const DeclEntity* d) { return alKindOneOf(d, {21}); }
int alIsExceptionHandler(ALStore*, const DeclEntity* d) { return alKindOneOf(d, {11}); }
int alIsPrivateType(ALStore*, const DeclEntity* d) { return alKindOneOf(d, {75}); }
int alIsIncompleteType(ALStore*, const DeclEntity* d) { return alKindOneOf(d, {71}); }
int alIsTaggedRecord(ALStore*, const DeclEntity* d) { return alKindOneOf(d, {76}); }
int alIsModularType(ALStore*, const DeclEntity* d) { return alKindOneOf(d, {73}); }
// Both tests must hold: kind 61 alone is not enough without the constrained flag.
int alIsConstrainedArray(ALStore*, const DeclEntity* d) { return alKindOneOf(d, {61}) && acFlag(d, DF_CONSTRAINED); }
int alIsCompUnitPlaceholder(ALStore*, const DeclEntity* d) { return alKindOneOf(d, {6}); }
// Like alIsCompUnitPlaceholder, but also requires the library-unit flag.
int alIsMarkedCompUnitPlaceholder(ALStore*, const DeclEntity* d) {
  return alKindOneOf(d, {6}) && acFlag(d, DF_LIBRARY_UNIT);
}
int alIsUnknown(ALStore*, const DeclEntity* d) { return alKindOneOf(d, {84}); }
int alIsUnknownUnit(ALStore*, const DeclEntity* d) { return alKindOneOf(d, {84, 85}); }

// ---- flags ----

int alDeclFlag(const DeclEntity* d, int bit) { return flagTest(d, bit); }
int alIsAbstract(ALStore*, const DeclEntity* d) { return flagTest(d, DF_ABSTRACT); }
int alIsImplicit(ALStore*, const DeclEntity* d) { return flagTest(d, DF_IMPLICIT); }
int alIsCharacterType(ALStore*, const DeclEntity* d) { return flagTest(d, DF_CHARACTER); }
int alIsGenericFormal(ALStore*, const DeclEntity* d) { return flagTest(d, DF_FORMAL); }
int alIsGeneric(ALStore*, const DeclEntity* d) { return flagTest(d, DF_GENERIC); }
int alIsLimited(ALStore*, const DeclEntity* d) { return flagTest(d, DF_LIMITED); }
int alIsTagged(ALStore*, const DeclEntity* d) { return flagTest(d, DF_TAGGED); }
int alDeclFlag11(ALStore*, const DeclEntity* d) { return flagTest(d, DF_PRIVATE_OPEN); }
int alDeclFlag14(ALStore*, const DeclEntity* d) { return flagTest(d, DF_HAS_STUB); }
int alIsInPrivatePart(ALStore*, const DeclEntity* d) { return flagTest(d, DF_IN_PRIVATE); }
int alDeclFlag16(ALStore*, const DeclEntity* d) { return flagTest(d, DF_FORMAL_OPEN); }
int alHasStaticValue(ALStore*, const DeclEntity* d) { return flagTest(d, DF_STATIC); }
int alDeclFlag19(ALStore*, const DeclEntity* d) { return flagTest(d, DF_FLAG19); }
int alDeclFlag20(ALStore*, const DeclEntity* d) { return flagTest(d, DF_OVERLOADED); }
int alIsExternal(ALStore*, const DeclEntity* d) { return flagTest(d, DF_EXTERNAL); }
int alIsUnresolvedExternal(ALStore*, const DeclEntity* d) { return flagTest(d, DF_UNRESOLVED_EXTERNAL); }

// ---- nesting and units ----

namespace {

// A parent that is a compilation counts as no parent, so library units report null here.
DeclEntity* parentOf(const DeclEntity* d) {
  if (!d || !d->parent || d->parent->kind == DK_COMPILATION) return nullptr;
  return d->parent;
}

// Prefers the child-of relation and falls back to separate-from; separateParentAlt tries them in
// the other order, so the two can differ when both are present.
DeclEntity* separateParent(const DeclEntity* d) {
  DeclEntity* p = al_RelTarget(d, DR_CHILD_OF);
  return p ? p : al_RelTarget(d, DR_SEPARATE_FROM);
}

DeclEntity* separateParentAlt(const DeclEntity* d) {
  DeclEntity* p = al_RelTarget(d, DR_SEPARATE_FROM);
  return p ? p : al_RelTarget(d, DR_CHILD_OF);
}

// Climbs past accept statements, handlers and type kinds 58 to 84, and past loops and blocks
// unless blocks is set; gives up with null after kAlChainLimit steps.
DeclEntity* enclosing(const DeclEntity* d, bool blocks) {
  DeclEntity* p = parentOf(d);
  for (int i = 0; p && i < kAlChainLimit; ++i, p = parentOf(p)) {
    if (p->kind == DK_ACCEPT || p->kind == DK_HANDLER || alKindIn(p, 58, 84)) continue;
    if (p->kind == DK_LOOP_BLOCK && !blocks) continue;
    return p;
  }
  return nullptr;
}

// The spec of a package body or package subunit, else the unit itself.
DeclEntity* packageSpecOr(DeclEntity* unit) {
  if (alKindOneOf(unit, {DK_PACKAGE_BODY, DK_PACKAGE_SUBUNIT})) {
    DeclEntity* spec = al_RelTarget(unit, DR_COMPLETES);
    if (spec) return spec;
  }
  return unit;
}

bool childMatches(const DeclEntity* d, const char* name) {
  return alKindOneOf(d, {88, 89, 92}) && al_SameNoCase(d->name, name);
}

// Looks for a component (kinds 88, 89, 92) among direct children, and also descends into each
// variant part's variants; e.g. a component X inside variant W of a variant part is found at depth
// 1. Depth past kAlChainLimit ends the search.
DeclEntity* childByName(const DeclEntity* d, const char* name, int depth) {
  if (!d || !d->children || depth > kAlChainLimit) return nullptr;
  for (DeclRef* r = d->children->first; r; r = r->next) {
    DeclEntity* c = r->target;
    if (childMatches(c, name)) return c;
    if (!c || c->kind != DK_VARIANT_PART || !c->children) continue;
    for (DeclRef* v = c->children->first; v; v = v->next) {
      if (!alKindOneOf(v->target, {DK_VARIANT})) continue;
      if (DeclEntity* found = childByName(v->target, name, depth + 1)) return found;
    }
  }
  return nullptr;
}

}  // namespace

// Uses parentOf, so a unit directly under a compilation has a null parent.
int alParent(ALStore*, const DeclEntity* d, DeclEntity** out) {
  if (out) *out = parentOf(d);
  return al_Ok();
}

int alParentAlias(ALStore* store, const DeclEntity* d, DeclEntity** out) { return alParent(store, d, out); }

int alIsTopLevel(ALStore*, const DeclEntity* d) { return parentOf(d) == nullptr; }

int alCompilationOf(ALStore*, DeclEntity* d, DeclEntity** out) {
  if (!out) return al_Ok();
  *out = nullptr;
  // Follows the raw parent link, unlike parentOf, so the compilation itself can be reached; null
  // if none is met within kAlChainLimit steps.
  for (int i = 0; d && i < kAlChainLimit; ++i, d = d->parent) {
    if (d->kind == DK_COMPILATION) {
      *out = d;
      break;
    }
  }
  return al_Ok();
}

int alLibraryUnitOf(ALStore*, DeclEntity* d, DeclEntity** out) {
  if (!out) return al_Ok();
  // Climbs until the parent is missing or is a compilation, so the result is the topmost
  // declaration below the compilation; a null declaration gives null.
  for (int i = 0; d && d->parent && d->parent->kind != DK_COMPILATION && i < kAlChainLimit; ++i) d = d->parent;
  *out = d;
  return al_Ok();
}

int alEnclosingUnit(ALStore*, const DeclEntity* d, DeclEntity** out, int) {
  if (out) *out = enclosing(d, false);
  return al_Ok();
}

int alEnclosingUnitOrBlock(ALStore*, const DeclEntity* d, DeclEntity** out, int) {
  if (out) *out = enclosing(d, true);
  return al_Ok();
}

// Three steps in order: climb enclosing units to the outermost, replace a package body or subunit
// by its spec, then follow separate-parent links; the spec swap must come first because separate
// links are followed from the spec.
int alRootUnit(ALStore*, DeclEntity* d, DeclEntity** out) {
  if (!out) return al_Ok();
  *out = nullptr;
  if (!d) return al_Ok();
  DeclEntity* root = d;
  for (int i = 0; i < kAlChainLimit; ++i) {
    DeclEntity* up = enclosing(root, false);
    if (!up) break;
    root = up;
  }
  root = packageSpecOr(root);
  for (int i = 0; i < kAlChainLimit; ++i) {
    DeclEntity* up = separateParent(root);
    if (!up) break;
    root = up;
  }
  *out = root;
  return al_Ok();
}

int alSeparateParent(ALStore*, const DeclEntity* d, DeclEntity** out) {
  if (out) *out = separateParent(d);
  return al_Ok();
}

int alSeparateParentAlt(ALStore*, const DeclEntity* d, DeclEntity** out) {
  if (out) *out = separateParentAlt(d);
  return al_Ok();
}

// Uses the separate-from-first order; no parent gives an empty text.
int alParentUnitName(ALStore*, const DeclEntity* d, char** text) {
  DeclEntity* p = separateParentAlt(d);
  al_TextOut(text, p ? p->longName : "", "alParentUnitName");
  return al_Ok();
}

int alIsSeparate(ALStore*, const DeclEntity* d) { return separateParent(d) != nullptr; }

// The ancestor is compared after swapping a package body for its spec; d itself is not checked,
// only its separate parents.
int alIsSeparateAncestor(ALStore*, const DeclEntity* unit, const DeclEntity* d) {
  al_Ok();
  if (!unit || !d) return 0;
  const DeclEntity* target = packageSpecOr(const_cast<DeclEntity*>(unit));
  const DeclEntity* p = separateParent(d);
  for (int i = 0; p && i < kAlChainLimit; ++i, p = separateParent(p)) {
    if (p == target) return 1;
  }
  return 0;
}

// Climbs from d by parent, else by either separate link, returning 1 when it meets the container
// or a body completing it; the walk stops after kAlChainLimit steps.
int alIsWithin(ALStore*, const DeclEntity* d, const DeclEntity* container) {
  al_Ok();
  for (int i = 0; d && i < kAlChainLimit; ++i) {
    if (d == container) return 1;
    if (alIsBody(nullptr, d) && container && al_RelTarget(d, DR_COMPLETES) == container) return 1;
    const DeclEntity* next = parentOf(d);
    if (!next) next = separateParent(d);
    if (!next) next = separateParentAlt(d);
    d = next;
  }
  return 0;
}

int alSpecOf(ALStore*, const DeclEntity* body, DeclEntity** out) {
  if (out) *out = al_RelTarget(body, DR_COMPLETES);
  return al_Ok();
}

int alSubunitStub(ALStore*, const DeclEntity* subunit, DeclEntity** out, int) {
  if (out) *out = al_RelTarget(subunit, DR_SUBUNIT_STUB);
  return al_Ok();
}

int alRenamedEntity(ALStore*, const DeclEntity* d, DeclEntity** out) {
  if (out) *out = al_RelTarget(d, DR_RENAMES);
  return al_Ok();
}

int alIsRenaming(ALStore*, const DeclEntity* d) { return al_RelTarget(d, DR_RENAMES) != nullptr; }

int alInstanceOf(ALStore*, const DeclEntity* d, DeclEntity** out) {
  if (out) *out = al_RelTarget(d, DR_INSTANCE_OF);
  return al_Ok();
}

int alIsInstance(ALStore*, const DeclEntity* d) { return al_RelTarget(d, DR_INSTANCE_OF) != nullptr; }

DeclEntity* alInstanceCopyOf(ALStore*, const DeclEntity* d) {
  al_Ok();
  return al_RelTarget(d, DR_COPY_OF);
}

// Returns the declaration itself when it has the generic flag, else null.
int alAsGeneric(ALStore*, DeclEntity* d, DeclEntity** out) {
  if (out) *out = acFlag(d, DF_GENERIC) ? d : nullptr;
  return al_Ok();
}

int alInstanceData(ALStore*, const DeclEntity* d, Ls** out) {
  if (out) *out = d ? d->instanceData : nullptr;
  return al_Ok();
}

int alVariantRecord(ALStore*, const DeclEntity* d, DeclEntity** out) {
  if (out) *out = al_RelTarget(d, DR_VARIANT_DISCRIM);
  return al_Ok();
}

// The list runs outermost first: e.g. component C inside a variant of record R in package P gives
// P, R, C, since variant parts and variants are climbed through but not listed. Separate parents
// of the outermost declaration are then prepended; the list stops growing at kAlChainLimit
// entries.
int alFullPath(ALStore*, DeclEntity* d, Ls** out) {
  if (!out) return al_Ok();
  *out = al_ValueList();
  if (!d) return al_Ok();
  al_ValuePrepend(*out, d);
  DeclEntity* outer = d;
  for (DeclEntity* p = parentOf(d); p && lsSize(*out) < kAlChainLimit; p = parentOf(p)) {
    outer = p;
    if (p->kind != DK_VARIANT_PART && p->kind != DK_VARIANT) al_ValuePrepend(*out, p);
  }
  for (DeclEntity* p = separateParent(outer); p && lsSize(*out) < kAlChainLimit; p = separateParent(p)) {
    al_ValuePrepend(*out, p);
  }
  return al_Ok();
}

int alChildDecls(ALStore*, const DeclEntity* d, int withParams, Ls** out) {
  if (!out) return al_Ok();
  *out = al_ResultList();
  if (!d || !d->children) return al_Ok();
  for (DeclRef* r = d->children->first; r; r = r->next) {
    DeclEntity* c = r->target;
    if (!c) continue;
    // Kinds 34 to 37 are left out unless withParams is set or the declaration has the formal flag.
    if (alKindIn(c, 34, 37) && !withParams && !acFlag(c, DF_FORMAL)) continue;
    lsInsert(*out, LS_LAST, c);
  }
  return al_Ok();
}

// The child list is built and then handed to al_ForEachFree, which frees it after the callback.
int alChildrenForEach(ALStore* store, const DeclEntity* d, int withParams, AlCallback callback) {
  Ls* list = nullptr;
  alChildDecls(store, d, withParams, &list);
  al_ForEachFree(list, callback);
  return al_Ok();
}

int alChildByName(ALStore*, const DeclEntity* d, const char* name, DeclEntity** out) {
  if (out) *out = name ? childByName(d, name, 0) : nullptr;
  return al_Ok();
}

int alDiscriminantByName(ALStore*, const DeclEntity* type, const char* name, DeclEntity** out) {
  if (!out) return al_Ok();
  *out = nullptr;
  if (!type || !name) return al_Ok();
  // Scans only references of the declared-in relation whose target kind is a discriminant; the
  // first name matching ignoring case wins.
  for (DeclRef* r = ac_DeclRefFind(type->children, DR_DECLARED_IN, DK_DISCRIMINANT); r;
       r = ac_DeclRefFindNext(r, DR_DECLARED_IN, DK_DISCRIMINANT)) {
    if (al_SameNoCase(r->target->name, name)) {
      *out = r->target;
      break;
    }
  }
  return al_Ok();
}

int alWithedUnits(ALStore*, const DeclEntity* unit, Ls** out) {
  if (!out) return al_Ok();
  *out = al_ResultList();
  al_RelTargetsAppend(unit, DR_WITH, *out);
  return al_Ok();
}

// Directly used packages come first, then those recorded as needed.
int alUsedPackages(ALStore*, const DeclEntity* unit, int, Ls** out) {
  if (!out) return al_Ok();
  *out = al_ResultList();
  al_RelTargetsAppend(unit, DR_USE_PACKAGE, *out);
  al_RelTargetsAppend(unit, DR_USE_PACKAGE_NEEDED, *out);
  return al_Ok();
}

int alUsedTypes(ALStore*, const DeclEntity* unit, int, Ls** out) {
  if (!out) return al_Ok();
  *out = al_ResultList();
  al_RelTargetsAppend(unit, DR_USE_TYPE, *out);
  al_RelTargetsAppend(unit, DR_USE_TYPE_NEEDED, *out);
  return al_Ok();
}

// ---- names, texts, positions, values ----

int alDeclName(ALStore*, const DeclEntity* d, int longName, char** text) {
  const char* name = "";
  // A long name is used only when asked for and present; otherwise the short name.
  if (d) name = longName && d->longName ? d->longName : d->name;
  al_TextOut(text, name, "alDeclName");
  return al_Ok();
}

// A null declaration leaves *text untouched, where alNameOrEmpty would write an empty text.
int alNameCopy(ALStore*, const DeclEntity* d, char** text) {
  if (d && text) al_TextOut(text, d->name, "alNameCopy");
  return al_Ok();
}

int alNameOrEmpty(ALStore*, const DeclEntity* d, char** text) {
  al_TextOut(text, d ? d->name : "", "alNameOrEmpty");
  return al_Ok();
}

// A null declaration leaves *text untouched; a declaration with no text yields an empty one.
int alDeclText(ALStore*, const DeclEntity* d, char** text) {
  if (d) al_TextOut(text, d->declText, "alDeclText");
  return al_Ok();
}

int alDeclTextCopy(ALStore*, const DeclEntity* d, char** text) {
  if (d) al_TextOut(text, d->declText, "alDeclTextCopy");
  return al_Ok();
}

// Returns a new copy of the first entry whose name matches ignoring case, owned by the caller; a
// matched entry with no text yields an empty copy. Null without temporary data.
char* alDeclInfoText(const DeclEntity* d, const char* name) {
  al_Ok();
  if (!d || !d->temp || !name) return nullptr;
  for (const DeclInfo* info = d->temp->info; info; info = info->next) {
    if (al_SameNoCase(info->name, name)) return memString(info->text ? info->text : "", "alDeclInfoText");
  }
  return nullptr;
}

int alDeclPosition(ALStore*, const DeclEntity* d, int* word, int* line, std::uint16_t* column) {
  // The word position is always reported as 0; line and column come from temporary data and are 0
  // without it.
  if (word) *word = 0;
  if (line) *line = d && d->temp ? d->temp->line : 0;
  if (column) *column = d && d->temp ? d->temp->column : 0;
  return al_Ok();
}

int alStaticValue(ALStore*, const DeclEntity* d, double* out) {
  if (out) *out = d ? d->value : 0.0;
  return al_Ok();
}

int alReprWord(ALStore*, const DeclEntity* d, int* out) {
  if (out) *out = d ? d->reprWord : 0;
  return al_Ok();
}

// A null reference reports 1.
int alRefKind(const DeclRef* ref) { return ref ? ref->relation : 1; }

CGraph* alCfgOf(const DeclEntity* d) {
  al_Ok();
  // Climbs the parents only while each has temporary data, returning the first graph found; a
  // parent without temporary data ends the search with null.
  for (int i = 0; d && d->temp && i < kAlChainLimit; ++i, d = d->parent) {
    if (d->temp->cfg) return d->temp->cfg;
  }
  return nullptr;
}

// Handles are the declarations themselves, so this and its aliases below return their input
// unchanged.
int alHandleOf(ALStore*, DeclEntity* d, DeclEntity** out) {
  if (out) *out = d;
  return al_Ok();
}
int alIdOfDecl(ALStore* store, DeclEntity* d, DeclEntity** out) { return alHandleOf(store, d, out); }
int alDeclHandleOfId(ALStore* store, DeclEntity* d, DeclEntity** out) { return alHandleOf(store, d, out); }
int alDeclOfHandle(ALStore* store, DeclEntity* d, DeclEntity** out) { return alHandleOf(store, d, out); }
// Clears the output first, then stores the declaration when there is one, so a null declaration
// gives null.
int alHandleCopy(ALStore*, DeclEntity* d, DeclEntity** out) {
  clearOut(out);
  if (out && d) *out = d;
  return al_Ok();
}

// Reports the constant 1 into out when given.
int al_OutOne(int* out) {
  if (out) *out = 1;
  return al_Ok();
}

}  // namespace ada
