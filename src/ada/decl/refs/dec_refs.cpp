// References from the entity being analysed to what it names: the
// recording switch, the reference origins, calls, access attributes, link
// parameters, the marking of reference kinds once a name is resolved, and the
// compilation-unit placeholders with their metrics.
#include "ada/decl/refs/dec_refs.h"

#include <vector>

#include "ada/decl/ac.h"
#include "ada/decl/ac_construct.h"
#include "ada/decl/al.h"
#include "ada/decl/asym.h"
#include "ada/decl/refs/dec_refs_internal.h"
#include "ada/decl/types/dec_internal.h"
#include "ada/front/cnt.h"
#include "util/containers/ls.h"
#include "util/memory/mem.h"
#include "util/text/str.h"

namespace ada {

// Module state shared by every function below: the recording and type-reference switches, the
// origin list, the compilation-unit placeholders, the external names and the link-parameter
// switch. dec_RefsInit and dec_RefsFinish reset it.
DecRefsState g_decRefs;

namespace {

// The reference held by a cell of a reference list (1-based), or null.
DeclRef* refAt(Ls* refs, int position) {
  // Reference lists hold cells that point to a DeclRef rather than the DeclRef itself, so the cell
  // is dereferenced; a null list gives null without calling lsGet.
  auto* cell = static_cast<DeclRef**>(refs ? lsGet(refs, position) : nullptr);
  return cell ? *cell : nullptr;
}

int refCount(Ls* refs) { return refs ? lsSize(refs) : 0; }

void lastRefKindSet(Ls* refs, int relation) {
  // Only the last reference of the list takes the new kind; earlier ones keep theirs.
  if (DeclRef* ref = refAt(refs, refCount(refs))) acRefKindSet(g_dec.store, ref, relation);
}

void originsDrop() {
  // The origin cells were allocated one by one in decRefOriginsSet, so the list is destroyed with
  // a callback that frees each cell.
  if (g_decRefs.origins) lsDestroyCB(g_decRefs.origins, lsCBFree);
  g_decRefs.origins = nullptr;
}

// The base type of a declaration's type is an access type.
bool targetIsAccess(DeclEntity* target) {
  ALStore* store = g_dec.store;
  DeclEntity* type = nullptr;
  DeclEntity* base = nullptr;
  alTypeOf(store, target, &type);
  alBaseType(store, type ? type : target, &base);
  // If alTypeKind leaves the kind unset, it stays 22, which is not one of the two kinds counted as
  // access.
  std::int16_t kind = 22;
  alTypeKind(store, base, &kind);
  return kind == 8 || kind == 19;
}

}  // namespace

// ---- module life (called by decInit, decFileReset and dec_Finish) ----

void dec_RefsInit() {
  // Finish runs first, so a second Init releases the lists of the previous run before making new
  // ones.
  dec_RefsFinish();
  g_decRefs.recording = 1;
  g_decRefs.typeRefSeen = 1;
  g_decRefs.compUnits = lsNew();
}

void dec_RefsFileReset() { originsDrop(); }

void dec_RefsFinish() {
  originsDrop();
  if (g_decRefs.compUnits) lsDestroy(g_decRefs.compUnits);
  g_decRefs.compUnits = nullptr;
  g_decRefs.externalNames.clear();
  g_decRefs.recording = 1;
  g_decRefs.typeRefSeen = 1;
}

// ---- compilation units ----

int decCompUnit(DeclEntity* compilation, DeclEntity** unit) {
  if (unit) *unit = nullptr;
  DeclEntity* placeholder = nullptr;
  // A nonzero result or a missing placeholder counts as failure; *unit is then null.
  if (acCompUnitPlaceholder(g_dec.store, compilation, &placeholder) || !placeholder) return dec_Failed();
  if (!g_decRefs.compUnits) g_decRefs.compUnits = lsNew();
  lsInsert(g_decRefs.compUnits, LS_LAST, placeholder);
  if (unit) *unit = placeholder;
  // The declared entities are reset after each compilation unit, so the next unit starts with an
  // empty list.
  if (Ls* declared = decDeclaredEntities(); declared && lsSize(declared) > 0) decDeclaredEntitiesReset();
  return 0;
}

Ls* decCompUnits() { return g_decRefs.compUnits; }

void decMetricsStore(const CntRecord& record) {
  if (record.owner.decl) acMetrics(g_dec.store, record.owner.decl, &record.counts);
}

// ---- references ----

DeclRef* decRefAdd(const ASYMHandle& origin, DeclEntity* target, int line, int column, int relation,
                   DeclRef** ref) {
  if (ref) *ref = nullptr;
  // With recording off, nothing is added: the result and *ref are null.
  if (!g_decRefs.recording) return nullptr;
  ALStore* store = g_dec.store;
  // Once decTypeRefSeenClear has cleared the flag, any recorded reference to a type sets it again.
  if (!g_decRefs.typeRefSeen && alIsType(store, target)) g_decRefs.typeRefSeen = 1;
  std::int16_t kind = 29;
  alDeclKind(store, target, &kind);
  // A target of kind 19 that has a partial view is referenced through that view instead.
  if (kind == 19) {
    DeclEntity* partial = nullptr;
    alPartialView(store, target, &partial);
    if (partial) target = partial;
  }
  DeclRef* last = nullptr;
  auto addFrom = [&](DeclEntity* from) {
    DeclRef* made = nullptr;
    acRefAdd(store, from, target, relation, &made);
    if (!made) return;
    acRefPositionSet(store, made, line, static_cast<std::uint16_t>(column));
    last = made;
  };
  // When origins are set, each non-null origin gets its own reference, and the one from the last
  // origin is returned. Only without origins is the origin handle's declaration used.
  if (int n = refCount(g_decRefs.origins); n > 0) {
    for (int i = 1; i <= n; ++i) {
      auto* cell = static_cast<DeclEntity**>(lsGet(g_decRefs.origins, i));
      if (cell && *cell) addFrom(*cell);
    }
  } else {
    addFrom(asymHandleDecl(origin));
  }
  if (ref) *ref = last;
  return last;
}

void decRefRecordingOff() { g_decRefs.recording = 0; }
void decRefRecordingOn() { g_decRefs.recording = 1; }
int decRefRecordingGet() { return g_decRefs.recording; }

void decTypeRefSeenClear() { g_decRefs.typeRefSeen = 0; }
void decTypeRefSeenSet() { g_decRefs.typeRefSeen = 1; }
int decTypeRefSeenGet() { return g_decRefs.typeRefSeen; }

void decRefOriginsSet(Ls* list) {
  originsDrop();
  if (!list) return;
  g_decRefs.origins = lsNew();
  for (int i = 1, n = lsSize(list); i <= n; ++i) {
    auto* entry = static_cast<DeclEntity**>(lsGet(list, i));
    if (!entry || !*entry) continue;
    // Each non-null pointer is copied into a cell the origin list owns, so the caller may free its
    // own list afterwards.
    auto* cell = static_cast<DeclEntity**>(memAlloc(sizeof(DeclEntity*), "decRefOriginsSet"));
    *cell = *entry;
    lsInsert(g_decRefs.origins, LS_LAST, cell);
  }
}

void decRefOriginsClear() { originsDrop(); }
Ls* decRefOrigins() { return g_decRefs.origins; }

int decCallRefAdd(const ASYMHandle& caller, const ASYMHandle& callee, std::intptr_t, int line, int column,
                  int callFlags, char* prefixText, DeclRef** ref) {
  if (ref) *ref = nullptr;
  ALStore* store = g_dec.store;
  asymReference(AsymReferenceRequest{caller, callee, prefixText});
  std::uint16_t callerKind = 0;
  std::uint16_t calleeKind = 0;
  // A nonzero result from asymHandleKind for either handle is a failure, even though asymReference
  // has already run.
  if (asymHandleKind(caller, &callerKind) || asymHandleKind(callee, &calleeKind)) return dec_Failed();
  ASYMHandle calling = caller;
  // A call made from a block or exception scope is attributed to the nearest enclosing scope
  // outside it.
  if (callerKind == ASYM_BLOCK || callerKind == ASYM_EXCEPTION) calling = asymEnclosingScopeSkipping(caller, 1, 0);
  DeclEntity* callingDecl = asymHandleDecl(calling);
  DeclEntity* calleeDecl = asymHandleDecl(callee);
  // Callees of origin 3 (instance copies) get no call reference; the result is 0 and *ref stays
  // null.
  if (alDeclOrigin(store, calleeDecl) == 3) return 0;
  // Bit 0 of callFlags is dispatching and bit 1 is indirect. For example, callFlags 3 gives
  // dispatching 1 and indirect 1.
  const int dispatching = callFlags & 1;
  const int indirect = (callFlags >> 1) & 1;
  const auto column16 = static_cast<std::uint16_t>(column);
  // A call inside a declaration (an initial value) is made by each entity
  // the declaration declares, as its other references are.
  std::vector<DeclEntity*> callers;
  for (int i = 1, n = refCount(g_decRefs.origins); i <= n; ++i) {
    auto* cell = static_cast<DeclEntity**>(lsGet(g_decRefs.origins, i));
    if (cell && *cell) callers.push_back(*cell);
  }
  if (callers.empty()) callers.push_back(callingDecl);
  DeclRef* made = nullptr;
  auto callFrom = [&](DeclEntity* target) {
    for (DeclEntity* from : callers) {
      // This stops at the first failing caller. made ends up as the reference from the last
      // caller, which is what *ref receives.
      if (acCallRefAdd(store, from, target, dispatching, indirect, &made)) return false;
      acRefPositionSet(store, made, line, column16);
    }
    return true;
  };
  if (calleeKind == ASYM_PROCEDURE || calleeKind == ASYM_FUNCTION) {
    DeclEntity* renamed = nullptr;
    alRenamedEntity(store, calleeDecl, &renamed);
    // For a renaming subprogram, the call is recorded to the renamed entity first and then to the
    // renaming itself.
    if (renamed && renamed != calleeDecl && !callFrom(renamed)) return dec_Failed();
  }
  if (!callFrom(calleeDecl)) return dec_Failed();
  if (ref) *ref = made;
  char* fullName = nullptr;
  alDeclName(store, calleeDecl, 1, &fullName);
  // A call to Ada.Exceptions.Reraise_Occurrence also records an implicit raise. It is recorded at
  // the original caller's declaration, not at the enclosing scope chosen above.
  if (fullName && strICmp(fullName, "ada.exceptions.reraise_occurrence") == 0)
    acImplicitRaiseAdd(store, asymHandleDecl(caller), line, column16);
  memFree(fullName, "alDeclName");
  return 0;
}

void decCallAccessRefAdd(const ASYMHandle& entity, Ls* refs) {
  // The access is attached to the last reference of the list; an empty or null list adds nothing.
  if (DeclRef* last = refAt(refs, refCount(refs))) acCallAccessRefAdd(g_dec.store, asymHandleDecl(entity), last);
}

void decAccessAttrRefAdd(DeclEntity* first, DeclEntity* second, DeclEntity* third, int line, int column) {
  const auto column16 = static_cast<std::uint16_t>(column);
  acAccessAttrAdd(g_dec.store, first, second, line, column16);
  acAccessAttrTypedAdd(g_dec.store, second, third, line, column16);
}

void decLinkParamsSet(int value) { g_decRefs.linkParams = value; }
int decLinkParamsGet() { return g_decRefs.linkParams; }

void decLinkParamRefsAdd(DeclEntity* first, DeclEntity* second, Ls* refs, int line, int column) {
  // Nothing happens unless decLinkParamsSet has stored a nonzero value.
  if (!g_decRefs.linkParams || !refs) return;
  const auto column16 = static_cast<std::uint16_t>(column);
  for (int i = 1, n = refCount(refs); i <= n; ++i) {
    DeclRef* ref = refAt(refs, i);
    if (!ref) continue;
    // Each reference is linked to both declarations at the same position.
    acLinkParamRefAdd(g_dec.store, first, ref, line, column16);
    acLinkParamAdd(g_dec.store, second, ref, line, column16);
  }
}

// ---- marking ----

void decAbortRefMark(Ls* refs) { lastRefKindSet(refs, DR_ABORT); }
void decElaborateBodyRefMark(Ls* refs) { lastRefKindSet(refs, DR_ELABORATE_BODY); }
void decImportRefMark(Ls* refs) { lastRefKindSet(refs, DR_IMPORT); }
void decConvertRefMark(Ls* refs) { lastRefKindSet(refs, DR_CONVERSION); }
void decUseAccessMark(Ls* refs) { lastRefKindSet(refs, DR_USE_ACCESS); }
void decPlainRefMark(Ls* refs) { lastRefKindSet(refs, DR_REF); }

void decPrefixRefMark(Ls* refs) {
  const int n = refCount(refs);
  // At least two references are needed. The one before the last (the prefix) is marked partial use
  // when its target is object-like; for example, with references [X, Y] for X.Y, X is marked.
  if (n < 2) return;
  DeclRef* ref = refAt(refs, n - 1);
  if (ref && alIsObjectLike(g_dec.store, ref->target)) acRefKindSet(g_dec.store, ref, DR_USE_PARTIAL);
}

void decUsePartialMark(Ls* refs) { decPrefixRefMark(refs); }

void decDotRefsAdd(Ls* refs) {
  for (int i = 1, n = refCount(refs); i <= n; ++i) {
    DeclRef* ref = refAt(refs, i);
    // Each reference whose target alIsObjectLike rejects is marked as a dot reference; the others
    // keep their kind.
    if (ref && !alIsObjectLike(g_dec.store, ref->target)) acRefKindSet(g_dec.store, ref, DR_DOT);
  }
}

void decSetRefsMark(Ls* refs, int setAndUse, int keep) {
  // A nonzero keep leaves every reference unchanged.
  if (keep) return;
  const int n = refCount(refs);
  // The walk runs from last to first. Earlier references whose target's base type is an access
  // type are skipped. For example, with [A, B] where A is of an access type, only B becomes a set
  // reference.
  for (int i = n; i >= 1; --i) {
    DeclRef* ref = refAt(refs, i);
    if (!ref) continue;
    if (i != n && targetIsAccess(ref->target)) continue;
    const bool partial = ref->relation == DR_USE_PARTIAL;
    // A reference already marked partial use becomes set-partial, or set-use-partial when
    // setAndUse is nonzero; all others become set or set-use.
    const int relation = setAndUse ? (partial ? DR_SET_USE_PARTIAL : DR_SET_USE) : (partial ? DR_SET_PARTIAL : DR_SET);
    acRefKindSet(g_dec.store, ref, relation);
  }
}

// ---- hooks without effect ----

void dec_OutSet(std::intptr_t, std::intptr_t value, std::intptr_t* out) {
  // The first argument is ignored; out, when given, receives value unchanged.
  if (out) *out = value;
}
std::intptr_t decStaticValueHook(const ASYMHandle&, std::intptr_t first, std::intptr_t) { return first; }
void dec_NopDecl(DeclEntity*, std::intptr_t, std::intptr_t) {}
void dec_Nop(std::intptr_t) {}
int dec_ReturnZero() { return 0; }

}  // namespace ada
