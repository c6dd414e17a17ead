// Choosing among the candidates of an overloaded call: the tie-breaks that
// reduce a candidate list, the completion of an overloaded name or a call
// form against the type its context expects, and the conformance of a
// renamed or defaulted subprogram with the declared one.
#include "ada/exp/rslv/rslv_calls.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "ada/decl/al.h"
#include "ada/decl/asym.h"
#include "ada/decl/refs/dec_refs.h"
#include "ada/exp/exp.h"
#include "ada/exp/rslv/rslv.h"
#include "ada/exp/rslv/rslv_compat.h"
#include "ada/exp/rslv/rslv_index.h"
#include "ada/exp/rslv/rslv_internal.h"
#include "ada/exp/rslv/rslv_match.h"
#include "ada/exp/rslv/rslv_resolve.h"
#include "util/containers/ls.h"

namespace ada {
namespace {

constexpr int kRslvNothingConforms = 136;

RslvSubprogram* callCandidate(Ls* list, int position) { return static_cast<RslvSubprogram*>(lsGet(list, position)); }
int listSize(const Ls* list) { return list ? lsSize(list) : 0; }

DeclEntity* handleDecl(const ASYMHandle& handle) { return asymHandleDecl(handle); }

bool predefinedOrImplicit(const ASYMHandle& handle) {
  const std::int16_t origin = alDeclOrigin(rslvStore(), handleDecl(handle));
  return origin == 2 || origin == 3;
}

bool originIsSource(const ASYMHandle& handle) {
  const std::int16_t origin = alDeclOrigin(rslvStore(), handleDecl(handle));
  return origin == 1 || origin == 4;
}

DeclEntity* callFullMark(DeclEntity* type) {
  DeclEntity* mark = nullptr;
  if (type) alFullTypeMarkOf(rslvStore(), type, &mark);
  return mark;
}

bool classWide(DeclEntity* type) { return type && rslv_TypeKind(type) == kRslvTypeClassWide; }

// A result type fits the expected type when it or its full type mark is that
// type; a class-wide expected type takes any result of its class.
bool resultFits(DeclEntity* result, DeclEntity* expected) {
  if (!result || !expected) return false;
  DeclEntity* full = callFullMark(result);
  if (classWide(expected)) {
    return rslv_InAncestorClasses(expected, result) || (full && rslv_InAncestorClasses(expected, full));
  }
  return result == expected || full == expected;
}

// An object of an access-to-subprogram type, or a type, whose type mark is
// the expected access-to-subprogram type.
bool accessValueFits(const ASYMHandle& handle, DeclEntity* expected) {
  const int kind = asymHandleKind(handle);
  if (kind != ASYM_ACCESS_SUBPROG_OBJECT && kind != ASYM_ACCESS_PROT_SUBPROG_OBJECT && kind != ASYM_TYPE) return false;
  DeclEntity* mark = nullptr;
  alTypeMarkOf(rslvStore(), handleDecl(handle), &mark);
  return mark && mark == expected;
}

// Appends a reference to a resolved record's references.
void referenceAppend(RslvResolved* resolved, DeclRef* ref) {
  if (!resolved || !ref) return;
  if (!resolved->references) resolved->references = rslvCellListNew();
  rslvCellListAppend(resolved->references, ref);
}

// The predefined root_integer and root_real types; false when either cannot
// be found.
bool rootTypes(DeclEntity** integer, DeclEntity** real) {
  ASYMHandle i;
  ASYMHandle r;
  if (asymStdRootInteger(&i) != 0 || asymStdRootReal(&r) != 0 || !i.decl || !r.decl) {
    asymErrClear();
    return false;
  }
  *integer = i.decl;
  *real = r.decl;
  return true;
}

bool hasRootParam(const ASYMHandle& candidate, DeclEntity* rootInteger, DeclEntity* rootReal) {
  const std::vector<AsymProfileEntry>* profile = asymParamList(candidate);
  for (std::size_t i = 0; profile && i < profile->size(); ++i) {
    if ((*profile)[i].type == rootInteger || (*profile)[i].type == rootReal) return true;
  }
  return false;
}

DeclEntity* designatedBaseOf(DeclEntity* type) {
  DeclEntity* designated = nullptr;
  alDesignatedBaseType(rslvStore(), type, &designated);
  return designated;
}

// ---- call forms ----

// Whether the type is an array type of one dimension.
bool oneDimensionalArray(DeclEntity* type) {
  return type && rslv_BaseClass(type) == kRslvTypeArray && rslv_IndexTypes(type).size() == 1;
}

// The component type mark of an array type's base, or null for a type whose
// base is no array.
DeclEntity* arrayComponentMark(DeclEntity* type) {
  DeclEntity* base = rslv_BaseType(type);
  if (rslv_TypeKind(base) != kRslvTypeArray) return nullptr;
  DeclEntity* component = nullptr;
  alObjectTypeMark(rslvStore(), base, &component);
  return component;
}

// Takes the resolved record out of a temporary name.
RslvResolved* takeRecord(RslvName* name) {
  RslvResolved* record = name->resolved;
  name->resolved = nullptr;
  return record;
}

// The candidates that can give the expected type: a call whose result fits
// (callable 1), or an indexing of an array result whose components are of
// that type (callable 0).
void keepCandidatesFor(Ls* candidates, DeclEntity* type) {
  // Whether each kept candidate's result type is compatible with the
  // expected one or has it as its full view, by position in the list.
  std::vector<bool> exact;
  for (int i = 1; i <= listSize(candidates);) {
    RslvSubprogram* c = callCandidate(candidates, i);
    DeclEntity* result = c->resultType;
    DeclEntity* base = rslv_BaseType(result);
    const int baseClass = rslv_TypeKind(base);
    bool keep = true;
    const bool compatible = result && rslvTypesCompatible(result, type);
    if (compatible) {
      c->callable = 1;
    } else if (result && alIsTaggedRecord(rslvStore(), result) && callFullMark(result) == type) {
      c->callable = 1;
    } else if (result && arrayComponentMark(result) && arrayComponentMark(result) == type) {
      c->callable = 0;
    } else if ((baseClass == kRslvTypePrivate || baseClass == kRslvTypeLimitedPrivate) && callFullMark(base) == type) {
      c->callable = 1;
    } else {
      keep = false;
    }
    if (keep) {
      exact.push_back(compatible || (result && callFullMark(result) == type));
      ++i;
    } else {
      lsDelete(candidates, i);
    }
  }
  // A result of a type derived from a private type reaches the expected type
  // only through the private base; a candidate whose result is the expected
  // type itself is the one meant (an operation a derived type inherits does
  // not stand beside its parent's).
  if (std::find(exact.begin(), exact.end(), true) == exact.end()) return;
  for (int i = listSize(candidates); i >= 1; --i) {
    if (!exact[static_cast<std::size_t>(i - 1)]) lsDelete(candidates, i);
  }
}

// The call of one kept candidate: its actuals as parameters, or, without
// parameters, the actuals slicing its result; as an indexing the actuals
// index its result. The record for the call form, or null with the status.
RslvResolved* candidateCallRecord(RslvName* name, RslvName* prefix, RslvSubprogram* candidate, DeclEntity* type,
                                  int* status) {
  auto* actuals = static_cast<ExpAggregate*>(name->second);
  const bool asCall = candidate->callable != 0;
  const bool withParams = asymHasParams(candidate->handle) != 0;
  if (asCall && !withParams && !oneDimensionalArray(type)) {
    *status = rslv_ErrSet(RSLV_NOT_REQUIRED_TYPE, name->text);
    return nullptr;
  }
  RslvName* call = nullptr;
  rslvResolveNameFromCall(prefix, candidate, &call);
  RslvResolved* record = nullptr;
  if (asCall && withParams) {
    *status = rslvResolveParams(call, actuals, 0, &record);
  } else {
    // The function is called without actuals first, which records the
    // call; its record gives way to the slice or the indexed component.
    *status = rslvResolveParams(call, nullptr, 0, &record);
    rslvFreeResolved(record);
    record = nullptr;
    if (*status == RSLV_OK && asCall) {
      *status = rslvResolveSlice(call, actuals, &record);
    } else if (*status == RSLV_OK) {
      *status = rslvResolveIndices(call, actuals);
      if (*status == RSLV_OK) record = takeRecord(call);
    }
  }
  rslvFreeName(call);
  if (*status != RSLV_OK) {
    rslvFreeResolved(record);
    return nullptr;
  }
  return record;
}

// A call form whose prefix is overloaded: the candidates whose call, or the
// indexing of whose result, gives the expected type.
int callOfCandidatesToType(RslvName* name, RslvName* prefix, DeclEntity* type) {
  auto* candidates = static_cast<Ls*>(prefix->first);
  keepCandidatesFor(candidates, type);
  if (listSize(candidates) == 0) return rslv_ErrSet(RSLV_NOT_REQUIRED_TYPE, name->text);
  auto* actuals = static_cast<ExpAggregate*>(name->second);
  if (listSize(candidates) > 1 && !rslvHasTaggedOperand(actuals, nullptr, nullptr)) {
    rslvCandidatesDropLosers(candidates);
    if (listSize(candidates) > 1) return rslv_ErrSet(RSLV_NOT_RESOLVED, name->text);
  }
  // Several candidates remain only for a dispatching call: the last one's
  // record stays.
  for (int i = 1; i <= listSize(candidates); ++i) {
    int status = RSLV_OK;
    RslvResolved* record = candidateCallRecord(name, prefix, callCandidate(candidates, i), type, &status);
    if (status != RSLV_OK) return status;
    rslvMakeNameResolved(name, record);
  }
  return rslv_ErrSet(RSLV_OK, nullptr);
}

// A call form whose prefix is itself a call form or a selected component
// still pending: the actuals index or slice the prefix's value, whose one
// array type gives the expected type by its components (an indexing) or
// itself (a slice of a one-dimensional array).
int pendingResultToType(RslvName* name, RslvName* prefix, DeclEntity* type) {
  if (!type) return rslv_ErrSet(RSLV_NOT_REQUIRED_TYPE, name->text);
  const bool slicable = oneDimensionalArray(type);
  DeclEntity* chosen = nullptr;
  bool slice = false;
  int counted = 0;
  for (int i = 1; i <= listSize(prefix->possibleTypes);) {
    auto* possible = static_cast<DeclEntity*>(rslvCellGet(prefix->possibleTypes, i));
    DeclEntity* component = arrayComponentMark(possible);
    const bool indexing = component && component == type;
    const bool slicing = !indexing && component && slicable && possible == type;
    if (!indexing && !slicing) {
      lsDelete(prefix->possibleTypes, i);
      continue;
    }
    chosen = possible;
    slice = slicing;
    ++counted;
    ++i;
  }
  if (counted == 0) return rslv_ErrSet(RSLV_NOT_REQUIRED_TYPE, name->text);
  if (counted > 1) return rslv_ErrSet(RSLV_NOT_RESOLVED, name->text);
  if (int status = rslvMakeNameResolvedAny(prefix, chosen)) return status;
  auto* actuals = static_cast<ExpAggregate*>(name->second);
  RslvResolved* record = nullptr;
  if (slice) {
    if (int status = rslvResolveSlice(prefix, actuals, &record)) return status;
  } else {
    if (int status = rslvResolveIndices(prefix, actuals)) return status;
    const RslvResolved* r = prefix->resolved;
    record = rslvCreateResolvedRecord(r->type, r->entity, r->component, r->references, r->valueClass, r->value);
  }
  rslvMakeNameResolved(name, record);
  return rslv_ErrSet(RSLV_OK, nullptr);
}

}  // namespace

// ---- tie-breaks ----

void rslvCandidatesDropLosers(Ls* candidates) {
  for (int i = 1; listSize(candidates) > 1 && i <= listSize(candidates);) {
    const ASYMHandle& h = callCandidate(candidates, i)->handle;
    if (alIsAbstract(rslvStore(), handleDecl(h)) || predefinedOrImplicit(h)) {
      lsDelete(candidates, i);
    } else {
      ++i;
    }
  }
}

void rslvCandidatesPruneHomographs(Ls* candidates, int byResultType) {
  if (listSize(candidates) > 1) {
    for (int i = 1; i <= listSize(candidates);) {
      const ASYMHandle& h = callCandidate(candidates, i)->handle;
      bool covered = false;
      for (int j = i + 1; predefinedOrImplicit(h) && !covered && j <= listSize(candidates); ++j)
        covered = asymTypeCovers(h, callCandidate(candidates, j)->handle) != 0;
      if (covered) {
        lsDelete(candidates, i);
      } else {
        ++i;
      }
    }
  }
  for (int i = 1; listSize(candidates) >= 2 && i <= listSize(candidates); ++i) {
    const ASYMHandle h = callCandidate(candidates, i)->handle;
    if (!originIsSource(h)) continue;
    for (int j = i + 1; j <= listSize(candidates);) {
      const ASYMHandle& later = callCandidate(candidates, j)->handle;
      const bool same = byResultType ? asymTypeCovers(h, later) != 0 : asymProfilesMatch(h, later, 0) != 0;
      if (same) {
        lsDelete(candidates, j);
      } else {
        ++j;
      }
    }
  }
}

void rslvCandidatesRootOnly(RslvName* name) {
  DeclEntity* rootInteger = nullptr;
  DeclEntity* rootReal = nullptr;
  if (!name || name->kind != RSLV_NAME_OVERLOADED || !rootTypes(&rootInteger, &rootReal)) return;
  auto* candidates = static_cast<Ls*>(name->first);
  for (int i = 1; i <= listSize(candidates);) {
    if (hasRootParam(callCandidate(candidates, i)->handle, rootInteger, rootReal)) {
      ++i;
      continue;
    }
    lsDelete(candidates, i);
    if (i <= listSize(name->possibleTypes)) lsDelete(name->possibleTypes, i);
  }
}

int rslvCandidatesHaveRootParam(const RslvName* name) {
  DeclEntity* rootInteger = nullptr;
  DeclEntity* rootReal = nullptr;
  if (!name || name->kind != RSLV_NAME_OVERLOADED || !rootTypes(&rootInteger, &rootReal)) return 0;
  auto* candidates = static_cast<Ls*>(name->first);
  for (int i = 1; i <= listSize(candidates); ++i)
    if (hasRootParam(callCandidate(candidates, i)->handle, rootInteger, rootReal)) return 1;
  return 0;
}

int rslvCandidatesSameType(Ls* candidates) {
  for (int i = 2; i <= listSize(candidates); ++i)
    if (!asymTypeCovers(callCandidate(candidates, 1)->handle, callCandidate(candidates, i)->handle)) return 0;
  return 1;
}

void rslvCandidatesDropKind21(Ls* candidates) {
  for (int i = 1; listSize(candidates) >= 2 && i <= listSize(candidates);) {
    if (alIsKind21(rslvStore(), handleDecl(callCandidate(candidates, i)->handle))) {
      lsDelete(candidates, i);
    } else {
      ++i;
    }
  }
}

int rslvHasTaggedOperand(ExpAggregate* actuals, DeclEntity* type, DeclEntity** out) {
  if (out) *out = nullptr;
  auto found = [&](DeclEntity* t) {
    if (out) *out = t;
    return 1;
  };
  if (classWide(type)) return found(type);
  for (int i = 1; actuals && i <= listSize(actuals->associations); ++i) {
    auto* a = static_cast<RslvCmponAsc*>(lsGet(actuals->associations, i));
    auto* e = static_cast<RslvExpr*>(a && a->kind == 1 ? a->second : nullptr);
    DeclEntity* t = e && e->resolved ? e->resolved->type : nullptr;
    if (!t) continue;
    if (classWide(t)) return found(t);
    if (rslv_BaseClass(t) == kRslvTypeAccess && classWide(designatedBaseOf(t))) return found(t);
  }
  return 0;
}

// ---- completions ----

int rslv_OverloadNameToType(RslvName* name, DeclEntity* type) {
  if (!name || name->kind != RSLV_NAME_OVERLOADED) return rslv_ErrSet(RSLV_NOT_REQUIRED_TYPE, name ? name->text : "");
  auto* candidates = static_cast<Ls*>(name->first);
  bool accessMode = false;
  for (int i = 1; i <= listSize(candidates);) {
    RslvSubprogram* c = callCandidate(candidates, i);
    bool keep = resultFits(c->resultType, type) && rslvCheckParams(c->handle, nullptr);
    if (!keep && rslv_IsAccessToSubprogram(type) && accessValueFits(c->handle, type)) keep = accessMode = true;
    if (keep) {
      ++i;
    } else {
      lsDelete(candidates, i);
    }
  }
  if (listSize(candidates) == 0) return rslv_ErrSet(RSLV_NOT_REQUIRED_TYPE, name->text);
  if (listSize(candidates) > 1) {
    rslvCandidatesPruneHomographs(candidates, 1);
    rslvCandidatesDropLosers(candidates);
    if (listSize(candidates) > 1 && !classWide(type)) return rslv_ErrSet(RSLV_NOT_RESOLVED, name->text);
  }
  RslvResolved* record = nullptr;
  for (int i = 1; i <= listSize(candidates); ++i) {
    RslvSubprogram* c = callCandidate(candidates, i);
    RslvName* call = nullptr;
    rslvResolveNameFromCall(name, c, &call);
    rslvFreeResolved(record);
    record = nullptr;
    if (accessMode) {
      DeclRef* ref = nullptr;
      decRefAdd(name->scope, handleDecl(c->handle), name->line, name->column, kRslvRelUse, &ref);
      record = rslvCreateResolved(nullptr, c->handle, ASYMHandle{}, nullptr, ref, 4, 0.0);
    } else if (int status = rslvResolveParams(call, nullptr, 0, &record)) {
      rslvFreeName(call);
      return status;
    }
    rslvFreeName(call);
  }
  rslvMakeNameResolved(name, record);
  return rslv_ErrSet(RSLV_OK, nullptr);
}

int rslv_CallNameToType(RslvName* name, DeclEntity* type) {
  auto* prefix = static_cast<RslvName*>(name && name->kind == RSLV_NAME_CALL ? name->first : nullptr);
  if (!prefix) return rslv_ErrSet(RSLV_NOT_REQUIRED_TYPE, name ? name->text : "");
  switch (prefix->kind) {
    case RSLV_NAME_OVERLOADED: return callOfCandidatesToType(name, prefix, type);
    case RSLV_NAME_CALL:
    case RSLV_NAME_SELECTED: return pendingResultToType(name, prefix, type);
    // A resolved prefix or a simple name cannot be completed as a call.
    case RSLV_NAME_RESOLVED:
    case RSLV_NAME_SIMPLE: return rslv_ErrSet(RSLV_NOT_REQUIRED_TYPE, name->text);
    default: return rslv_ErrSet(RSLV_OK, nullptr);
  }
}

int rslvProcedureNameResolve(RslvName* name) {
  // The candidates of an overloaded name, or of a call form's overloaded
  // prefix, with the call's actuals.
  RslvName* prefix = nullptr;
  ExpAggregate* actuals = nullptr;
  if (name && name->kind == RSLV_NAME_OVERLOADED) {
    prefix = name;
  } else if (name && name->kind == RSLV_NAME_CALL) {
    auto* first = static_cast<RslvName*>(name->first);
    if (first && first->kind == RSLV_NAME_OVERLOADED) {
      prefix = first;
      actuals = static_cast<ExpAggregate*>(name->second);
    }
  }
  auto* candidates = prefix ? static_cast<Ls*>(prefix->first) : nullptr;
  auto named = [&](int i) {
    const RslvSubprogram* c = callCandidate(candidates, i);
    const int kind = asymHandleKind(c->handle);
    const bool callable = kind == ASYM_PROCEDURE || kind == ASYM_ENTRY || kind == ASYM_ACCESS_SUBPROG_OBJECT ||
                          kind == ASYM_ACCESS_PROT_SUBPROG_OBJECT;
    return !c->resultType && callable && rslvCheckParams(c->handle, actuals);
  };
  int kept = 0;
  for (int i = 1; i <= listSize(candidates); ++i) kept += named(i) ? 1 : 0;
  // Nothing a call statement can name: the completion reports it as before.
  if (kept == 0) return rslvMakeNameResolvedAny(name, nullptr);
  for (int i = 1; i <= listSize(candidates);) {
    if (named(i)) {
      ++i;
    } else {
      lsDelete(candidates, i);
    }
  }
  if (listSize(candidates) > 1) {
    rslvCandidatesPruneHomographs(candidates, 0);
    rslvCandidatesDropLosers(candidates);
    // Still several: the statement is left unresolved, as before.
    if (listSize(candidates) > 1) return rslvMakeNameResolvedAny(name, nullptr);
  }
  RslvName* call = nullptr;
  rslvResolveNameFromCall(prefix, callCandidate(candidates, 1), &call);
  RslvResolved* record = nullptr;
  const int status = rslvResolveParams(call, actuals, 0, &record);
  rslvFreeName(call);
  if (status != RSLV_OK) {
    rslvFreeResolved(record);
    return status;
  }
  rslvMakeNameResolved(name, record);
  return rslv_ErrSet(RSLV_OK, nullptr);
}

int rslvOverloadNameResolve(RslvName* name) {
  if (!name || name->kind != RSLV_NAME_OVERLOADED) return RSLV_NOT_RESOLVED;
  auto* candidates = static_cast<Ls*>(name->first);
  if (listSize(candidates) > 1) rslvCandidatesPruneHomographs(candidates, 0);
  if (listSize(candidates) != 1) return RSLV_NOT_RESOLVED;
  rslv_OverloadFirstResolve(name);
  const ASYMHandle entity = callCandidate(candidates, 1)->handle;
  DeclRef* ref = nullptr;
  if (rslvMatchFlagGet()) {
    decCallRefAdd(name->scope, entity, 0, name->line, name->column, 0, nullptr, &ref);
  } else {
    asymReference(AsymReferenceRequest{name->scope, entity, rslv_TextPrefix(name->text)});
    decRefAdd(name->scope, handleDecl(entity), name->line, name->column, kRslvRelUse, &ref);
  }
  referenceAppend(name->resolved, ref);
  return RSLV_OK;
}

// ---- renamed and defaulted subprograms ----

int rslv_SubprogramConforms(const ASYMHandle& candidate, const ASYMHandle& declared) {
  ALStore* store = rslvStore();
  DeclEntity* c = handleDecl(candidate);
  if (!c || !handleDecl(declared)) return 0;
  if (alIsUnknownUnit(store, c)) return 1;
  const int want = asymHandleKind(declared);
  const int have = asymHandleKind(candidate);
  if (want == ASYM_PROCEDURE) {
    if (have != ASYM_PROCEDURE && have != ASYM_ENTRY) return 0;
  } else if (want == ASYM_FUNCTION) {
    if (have != ASYM_FUNCTION) return 0;
  } else {
    return 0;
  }
  if (alIsGeneric(store, c)) return 1;
  const std::vector<AsymProfileEntry>* a = asymParamList(candidate);
  const std::vector<AsymProfileEntry>* b = asymParamList(declared);
  const std::size_t n = a ? a->size() : 0;
  if (n != (b ? b->size() : 0)) return 0;
  // No mode written means in.
  auto mode = [](int m) { return m == 1 ? 2 : m; };
  for (std::size_t i = 0; i < n; ++i) {
    if ((*a)[i].type != (*b)[i].type || mode((*a)[i].mode) != mode((*b)[i].mode)) return 0;
  }
  if (want == ASYM_FUNCTION && asymHandleType(candidate) != asymHandleType(declared)) return 0;
  return 1;
}

int rslvRenamedSubprogramMatch(RslvName* name, const ASYMHandle& declared) {
  if (!name) return rslv_ErrSet(kRslvNothingConforms, "");
  if (name->kind == RSLV_NAME_RESOLVED) {
    const ASYMHandle entity = name->resolved ? name->resolved->entity : ASYMHandle{};
    if (!(entity == declared) && rslv_SubprogramConforms(entity, declared)) return rslv_ErrSet(RSLV_OK, nullptr);
    return rslv_ErrSet(kRslvNothingConforms, name->text);
  }
  if (name->kind != RSLV_NAME_OVERLOADED) return rslv_ErrSet(kRslvNothingConforms, name->text);
  auto* candidates = static_cast<Ls*>(name->first);
  for (int i = 1; i <= listSize(candidates);) {
    const ASYMHandle& h = callCandidate(candidates, i)->handle;
    if (!(h == declared) && rslv_SubprogramConforms(h, declared)) {
      ++i;
    } else {
      lsDelete(candidates, i);
    }
  }
  if (listSize(candidates) == 0) return rslv_ErrSet(kRslvNothingConforms, name->text);
  if (listSize(candidates) > 1) rslvCandidatesDropLosers(candidates);
  if (listSize(candidates) != 1) return rslv_ErrSet(RSLV_NOT_RESOLVED, name->text);
  const ASYMHandle entity = callCandidate(candidates, 1)->handle;
  asymReference(AsymReferenceRequest{name->scope, entity, rslv_TextPrefix(name->text)});
  DeclRef* ref = nullptr;
  decRefAdd(name->scope, handleDecl(entity), name->line, name->column, kRslvRelUse, &ref);
  rslvMakeNameResolved(name, rslvCreateResolved(nullptr, entity, ASYMHandle{}, nullptr, ref, 4, 0.0));
  return rslv_ErrSet(RSLV_OK, nullptr);
}

// ---- entry families ----

int rslvIsEntryFamilyIndex(DeclEntity* decl, ExpAggregate* actuals) {
  std::int16_t kind = 29;
  alDeclKind(rslvStore(), decl, &kind);
  if (kind != kRslvDeclEntry) return 0;
  int count = 0;
  RslvExpr* index = rslv_AggrSinglePositional(actuals, &count);
  DeclEntity* indexType = nullptr;
  alFirstIndexType(rslvStore(), decl, &indexType);
  if (!index || !indexType) return 0;
  return rslv_TypesMatchList(index->scope, index->possibleTypes, indexType, nullptr) ? 1 : 0;
}

int rslvEntryFamilyResolve(RslvName* name, ExpAggregate* actuals, RslvResolved** out) {
  if (out) *out = nullptr;
  if (!name) return RSLV_OK;
  ASYMHandle entry;
  if (name->resolved) {
    entry = name->resolved->entity;
  } else if (name->kind == RSLV_NAME_OVERLOADED && listSize(static_cast<Ls*>(name->first)) > 0) {
    RslvSubprogram* first = callCandidate(static_cast<Ls*>(name->first), 1);
    first->mark = 1;
    entry = first->handle;
  }
  DeclEntity* indexType = nullptr;
  alFirstIndexType(rslvStore(), handleDecl(entry), &indexType);
  int count = 0;
  RslvExpr* index = rslv_AggrSinglePositional(actuals, &count);
  if (indexType && index) {
    // An index that does not fit is reported where the call is checked.
    if (rslvResolveExprToType(index, indexType) != RSLV_OK) rslvErrClear();
  }
  if (out && name->resolved) {
    const RslvResolved* r = name->resolved;
    *out = rslvCreateResolved(r->type, r->entity, ASYMHandle{}, r->references, nullptr, 4, 0.0);
  }
  return RSLV_OK;
}

int rslvGenericActualsCheck(const ASYMHandle&, Ls*) {
  rslvErrClear();
  return RSLV_OK;
}

}  // namespace ada
