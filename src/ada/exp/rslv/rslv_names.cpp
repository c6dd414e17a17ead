// Looking simple names up and matching the symbol a name denotes: the
// lookups, the source preference among candidates, the name node built for
// one symbol with its type, static value and references, the switches and
// the predicates over resolved names.
#include <cstring>

#include "ada/decl/al.h"
#include "ada/decl/asym.h"
#include "ada/decl/dec.h"
#include "ada/decl/refs/dec_refs.h"
#include "ada/exp/rslv/rslv.h"
#include "ada/exp/rslv/rslv_internal.h"
#include "ada/exp/rslv/rslv_index.h"
#include "ada/exp/rslv/rslv_match.h"
#include "util/containers/ls.h"
#include "util/text/str.h"

namespace ada {
namespace {

// Entries count as subprograms here, so names of entries can be overloaded and deferred like
// functions and procedures.
bool isSubprogramKind(int kind) { return kind == ASYM_FUNCTION || kind == ASYM_PROCEDURE || kind == ASYM_ENTRY; }
bool isAccessSubprogramKind(int kind) {
  return kind == ASYM_ACCESS_SUBPROG_OBJECT || kind == ASYM_ACCESS_PROT_SUBPROG_OBJECT;
}

// A handle with no parameter list counts as having none, so it is treated as parameterless.
int paramCount(const ASYMHandle& handle) {
  const std::vector<AsymProfileEntry>* params = asymParamList(handle);
  return params ? static_cast<int>(params->size()) : 0;
}

// Drops the candidates whose declaration is a separate subunit.
void dropSeparates(Ls* candidates) {
  ALStore* store = rslvStore();
  // Walks from the end so that a deletion never shifts a position still to be visited.
  for (int i = lsSize(candidates); i >= 1; --i) {
    if (alIsSeparate(store, asymHandleListGet(candidates, i).decl)) lsDelete(candidates, i);
  }
}

// An overloaded name whose candidates are the handles of the list, each with
// its result type (null for procedures and entries) as possible type.
RslvName* overloadedName(Ls* handles, char* text, const ASYMHandle& scope, int line, int column) {
  // The types and candidates lists are filled in step, so the i-th possible type is the i-th
  // candidate's result type.
  Ls* types = rslvCellListNew();
  Ls* candidates = rslvCandidateListNew();
  for (int i = 1; i <= lsSize(handles); ++i) {
    ASYMHandle h = asymHandleListGet(handles, i);
    DeclEntity* result = asymHandleType(h);
    rslvCellListAppend(types, result);
    lsInsert(candidates, LS_LAST, rslvCreateSubprogram(h, result));
  }
  return rslvCreateNameOverload(text, scope, line, column, types, candidates, nullptr);
}

// The name built for no candidate: bound to the unknown entity of the name
// in the scope while unknown entities are on, otherwise a simple name that
// stays unresolved.
RslvName* unmatchedName(const char* text, const ASYMHandle& scope, int line, int column) {
  const char* tag = "rslvNameSimN";
  // With unknown entities on, a failed or null unknown-entity lookup clears the declaration error
  // and falls through to the plain unresolved simple name below.
  if (rslvUnknownEntityGet()) {
    ASYMHandle unknown;
    if (decUnknownEntity(scope, ASYMHandle{}, rslv_TextCopy(text, tag), &unknown) == 0 &&
        !asymHandleIsNull(unknown)) {
      RslvName* name = nullptr;
      // Each use gets its own copy of the text, since rslvMatchSymbol takes over the text it is
      // given.
      rslvMatchSymbol(unknown, ASYMHandle{}, 0, rslv_TextCopy(text, tag), scope, line, column, &name);
      return name;
    }
    decErrClear();
  }
  return rslvCreateNameSimN(rslv_TextCopy(text, tag), scope, line, column);
}

// The name for zero or one candidate left by a lookup.
RslvName* singleOrNone(Ls* candidates, const char* text, const ASYMHandle& scope, int line, int column) {
  if (lsSize(candidates) == 0) return unmatchedName(text, scope, line, column);
  RslvName* name = nullptr;
  rslvMatchSymbol(asymHandleListGet(candidates, 1), ASYMHandle{}, 0, rslv_TextCopy(text, "rslvNameSimN"), scope,
                  line, column, &name);
  return name;
}

// The position of an enumeration literal among its type's literals, from 0.
double literalPosition(DeclEntity* literal) {
  // A literal absent from the list leaves position 0; a list of R, G, B gives G the value 1.
  ALStore* store = rslvStore();
  DeclEntity* type = nullptr;
  alParent(store, literal, &type);
  Ls* literals = nullptr;
  alEnumLiterals(store, type, &literals);
  int position = 0;
  for (int i = 1; i <= lsSize(literals); ++i) {
    if (lsGet(literals, i) == literal) position = i - 1;
  }
  alListFree(store, literals);
  return position;
}

// The static value class of a constant's or number's type: enumeration 2,
// integer 3, anything else real 1. The type's base decides, so that a
// subtype of an integer type stays integer; a failed query counts as
// integer.
std::int16_t classOfType(DeclEntity* typeMark) {
  ALStore* store = rslvStore();
  DeclEntity* base = nullptr;
  alBaseType(store, typeMark, &base);
  std::int16_t kind = 0;
  // The base type is queried when found, else the type mark itself; kinds 3 and 17 both count as
  // integer, kind 2 as enumeration.
  if (alTypeKind(store, base ? base : typeMark, &kind) != 0) {
    al_ErrClear();
    return 3;
  }
  if (kind == 2) return 2;
  if (kind == 3 || kind == 17) return 3;
  return 1;
}

struct StaticValue {
  std::int16_t valueClass = 4;
  double value = 0.0;
  DeclEntity* associated = nullptr;  // the literal a function symbol stands for
};

// Constants get their class even when the value query fails (the value stays 0), while a number
// keeps class 4 unless its value is known. A function with subprogram extra data stands for an
// enumeration literal: it takes class 2, that literal's position and records the literal in
// associated.
StaticValue staticValueOf(const ASYMHandle& symbol, DeclEntity* decl, DeclEntity* typeMark) {
  ALStore* store = rslvStore();
  StaticValue out;
  std::int16_t kind = 0;
  alDeclKind(store, decl, &kind);
  double value = 0.0;
  switch (kind) {
    case kRslvDeclConstant:
      out.valueClass = classOfType(typeMark);
      if (alStaticValue(store, decl, &value) == 0) {
        out.value = value;
      } else {
        al_ErrClear();
      }
      break;
    case kRslvDeclNumber:
      // A number is declared only once its value is static; the value is
      // stored without the static mark.
      if (alStaticValue(store, decl, &value) == 0) {
        out.valueClass = classOfType(typeMark);
        out.value = value;
      } else {
        al_ErrClear();
      }
      break;
    case kRslvDeclFunction: {
      void* extra = nullptr;
      asymSubprogramExtra(symbol, &extra);
      if (extra) {
        out.associated = static_cast<DeclEntity*>(extra);
        out.valueClass = 2;
        out.value = literalPosition(out.associated);
      }
      break;
    }
    case kRslvDeclEnumLiteral:
      out.valueClass = 2;
      out.value = literalPosition(decl);
      break;
    default: break;
  }
  return out;
}

// The type a matched symbol gives its name, before it becomes a type mark.
DeclEntity* symbolType(const ASYMHandle& symbol, int kind, DeclEntity* decl) {
  ALStore* store = rslvStore();
  DeclEntity* type = nullptr;
  switch (kind) {
    case ASYM_ENUM_LITERAL: alParent(store, decl, &type); break;
    case ASYM_FUNCTION: type = asymHandleType(symbol); break;
    case ASYM_ACCESS_SUBPROG_OBJECT:
      if (rslvMatchFlagGet()) {
        type = asymHandleType(symbol);
      } else {
        alTypeOf(store, decl, &type);
      }
      break;
    case ASYM_ACCESS_PROT_SUBPROG_OBJECT:
      if (!rslvMatchFlagGet()) alTypeOf(store, decl, &type);
      break;
    case ASYM_TYPE:
    case ASYM_TASK_OBJECT:
    case ASYM_TASK_TYPE:
    case ASYM_OBJECT:
    case ASYM_COMPOSITE_OBJECT:
    case ASYM_PROTECTED_OBJECT:
    case ASYM_PROTECTED_TYPE: alTypeOf(store, decl, &type); break;
    default: break;
  }
  return type;
}

}  // namespace

// ---- services ----

void rslv_MatchServicesInstall() {
  // Starts from the current table so that hooks installed by other parts of the module stay in
  // place; only these five are replaced.
  RslvServices services = rslvServices();
  services.nameResolvedAny = rslvMakeNameResolvedAny;
  services.exprToType = rslvResolveExprToType;
  services.exprResolvedCheck = rslvMakeExprResolvedCheck;
  services.arrayAggrMatches = rslv_ArrayAggrMatches;
  services.recordAggrMatches = rslv_RecordAggrMatches;
  rslvServicesSet(services);
}

// ---- switches ----

void rslvSubprogramMatchOff() { rslvMatchFlagSet(0); }
void rslvSubprogramMatchOn() { rslvMatchFlagSet(1); }
void rslvEndRefOn() { rslvEndRefSet(1); }
void rslvEndRefOff() { rslvEndRefSet(0); }

// ---- lookups ----

void rslv_CandidatesPreferSource(Ls* candidates) {
  // Counts the candidates from the analysed source (origin 1, not unknown). Only when exactly one
  // such exists and it is not callable are all others deleted. For example, among three handles
  // where only the second comes from source and is a type, the list becomes just that one; if that
  // one were a function, the list stays as it was.
  int n = lsSize(candidates);
  if (n < 2) return;
  ALStore* store = rslvStore();
  int fromSource = 0;
  int lastNotCallable = 0;
  for (int i = 1; i <= n; ++i) {
    ASYMHandle h = asymHandleListGet(candidates, i);
    if (alDeclOrigin(store, h.decl) != 1 || alIsUnknown(store, h.decl)) continue;
    ++fromSource;
    if (!rslvIsCallableHandle(h)) lastNotCallable = i;
  }
  if (fromSource != 1 || lastNotCallable == 0) return;
  for (int i = n; i >= 1; --i) {
    if (i != lastNotCallable) lsDelete(candidates, i);
  }
}

int rslvNameSimN(const ASYMHandle& scope, int line, int column, const char* text, RslvName** out) {
  if (out) *out = nullptr;
  Ls* candidates = nullptr;
  Ls* useVisible = nullptr;
  // A missing package standard frees both lists and reports 115 with an empty text; any other
  // lookup error is cleared and the lists are used as returned.
  if (asymLookupCached(scope, text, &candidates, &useVisible) == ASYM_NO_STANDARD) {
    asymErrClear();
    asymHandleListFree(candidates);
    asymHandleListFree(useVisible);
    return rslv_ErrSet(RSLV_NO_STANDARD, "");
  }
  asymErrClear();
  asymFilterCandidates(candidates);
  // Pruning and the source preference run before the candidate count decides the kind of name
  // built, so they can turn an ambiguity into a single match.
  asymPruneUsedHomos(candidates, useVisible);
  rslv_CandidatesPreferSource(candidates);

  if (lsSize(candidates) == 0) {
    // A name-only lookup: library units known anywhere; from inside a unit
    // only a renaming found that way stands.
    ASYMHandle table;
    // Without a table handle, table stays null, so a single name-only result is kept even when it
    // is not a renaming.
    if (asymTableHandle(scope, &table) != 0) {
      asymErrClear();
      table = ASYMHandle{};
    }
    asymHandleListFree(candidates);
    candidates = nullptr;
    if (asymLookupVisibleCandidates(text, &candidates) != 0) asymErrClear();
    if (!candidates) candidates = asymHandleListNew();
    dropSeparates(candidates);
    // Inside a unit, a lone library unit found only by name is dropped unless it is a renaming,
    // leaving no candidate and hence an unmatched name.
    if (lsSize(candidates) == 1 && !asymHandleIsNull(table) &&
        !alIsRenaming(rslvStore(), asymHandleListGet(candidates, 1).decl)) {
      lsDelete(candidates, 1);
    }
  }

  int status = RSLV_OK;
  RslvName* name = nullptr;
  if (lsSize(candidates) <= 1) {
    name = singleOrNone(candidates, text, scope, line, column);
  } else {
    // Two or more candidates are allowed only when every one is a subprogram or entry; a single
    // other kind (two visible objects named X) gives 137 with no name built.
    for (int i = 1; i <= lsSize(candidates) && status == RSLV_OK; ++i) {
      if (!isSubprogramKind(asymHandleKind(asymHandleListGet(candidates, i)))) status = RSLV_AMBIGUOUS;
    }
    if (status == RSLV_OK)
      name = overloadedName(candidates, rslv_TextCopy(text, "rslvNameSimN"), scope, line, column);
  }
  // Both lists are freed before any return, on the error path too.
  asymHandleListFree(candidates);
  asymHandleListFree(useVisible);
  if (status != RSLV_OK) return rslv_ErrSet(status, text ? text : "");
  // With a null out, the name is still built, and its references recorded, then freed.
  if (out) {
    *out = name;
  } else {
    rslvFreeName(name);
  }
  return RSLV_OK;
}

int rslvNameSimNContext(const ASYMHandle& scope, int line, int column, const char* text, RslvName** out) {
  if (out) *out = nullptr;
  Ls* candidates = nullptr;
  // Unlike rslvNameSimN, there is no cached scope lookup, use pruning or overloading: more than
  // one candidate left after dropping separates is ambiguous.
  if (asymLookupVisibleCandidates(text, &candidates) == ASYM_NO_STANDARD) {
    asymErrClear();
    asymHandleListFree(candidates);
    return rslv_ErrSet(RSLV_NO_STANDARD, "");
  }
  asymErrClear();
  if (!candidates) candidates = asymHandleListNew();
  dropSeparates(candidates);
  if (lsSize(candidates) > 1) {
    asymHandleListFree(candidates);
    return rslv_ErrSet(RSLV_AMBIGUOUS, text ? text : "");
  }
  RslvName* name = singleOrNone(candidates, text, scope, line, column);
  asymHandleListFree(candidates);
  if (out) {
    *out = name;
  } else {
    rslvFreeName(name);
  }
  return RSLV_OK;
}

// ---- matching one symbol ----

void rslvMatchSymbol(const ASYMHandle& entity, const ASYMHandle& second, int defer, char* text,
                     const ASYMHandle& scope, int line, int column, RslvName** out) {
  ALStore* store = rslvStore();
  DeclEntity* decl = asymHandleDecl(entity);
  int kind = asymHandleKind(entity);
  bool matching = rslvMatchFlagGet() != 0;

  // Deferral only happens while matching is on; the overloaded name records no reference, leaving
  // that to the later completion of the call.
  if (matching && ((isSubprogramKind(kind) && paramCount(entity) > 0) || isAccessSubprogramKind(kind) || defer)) {
    Ls* types = rslvCellListNew();
    DeclEntity* result = asymHandleType(entity);
    rslvCellListAppend(types, result);
    Ls* candidates = rslvCandidateListNew();
    lsInsert(candidates, LS_LAST, rslvCreateSubprogram(entity, result));
    RslvName* name = rslvCreateNameOverload(text, scope, line, column, types, candidates, nullptr);
    if (out) {
      *out = name;
    } else {
      rslvFreeName(name);
    }
    return;
  }

  DeclEntity* typeMark = nullptr;
  // A symbol with no type leaves the type mark null, and the static value is then read against a
  // null type mark.
  if (DeclEntity* type = symbolType(entity, kind, decl)) alTypeMarkOf(store, type, &typeMark);
  StaticValue sv = staticValueOf(entity, decl, typeMark);

  DeclRef* ref = nullptr;
  // Plain references go to every non-subprogram kind and to everything while matching is off.
  // Exceptions take the exception relation switch; others take 114 under end references, else 161.
  if ((!isSubprogramKind(kind) && !isAccessSubprogramKind(kind)) || !matching) {
    int relation = kind == ASYM_EXCEPTION ? rslvExcptRefGet() : rslvEndRefGet() ? kRslvRelEnd : kRslvRelUse;
    asymReference(AsymReferenceRequest{scope, entity, rslv_TextPrefix(text)});
    decRefAdd(scope, decl, line, column, relation, &ref);
  } else {
    // Reached only for parameterless subprograms and entries while matching is on, since the other
    // subprogram cases were deferred above. A function standing for a literal also records a Use
    // of that literal.
    decCallRefAdd(scope, entity, 0, line, column, 0, rslv_TextPrefix(text), &ref);
    if (sv.associated) decRefAdd(scope, sv.associated, line, column, kRslvRelUse, nullptr);
  }

  // The second handle becomes the record's component, which rslvNameDenotesObject later tests.
  RslvResolved* resolved = rslvCreateResolved(typeMark, entity, second, nullptr, ref, sv.valueClass, sv.value);
  RslvName* name = rslvCreateNameResolved(text, scope, line, column, resolved);
  if (out) {
    *out = name;
  } else {
    rslvFreeName(name);
  }
}

// ---- predicates ----

int rslvNameIsTypeMark(const RslvResolved* resolved) {
  if (!resolved || asymHandleIsNull(resolved->entity)) return 0;
  int kind = asymHandleKind(resolved->entity);
  if (kind == ASYM_TYPE || kind == ASYM_TASK_TYPE || kind == ASYM_PROTECTED_TYPE) return 1;
  // A declaration of the unknown entity counts as a type mark, so an unresolved name can still
  // stand where one is expected.
  return alIsUnknown(rslvStore(), asymHandleDecl(resolved->entity)) ? 1 : 0;
}

int rslvNameDenotesObject(const RslvResolved* resolved) {
  if (!resolved || asymHandleIsNull(resolved->entity)) return 0;
  switch (asymHandleKind(resolved->entity)) {
    case ASYM_OBJECT:
    case ASYM_TASK_OBJECT:
    case ASYM_PROTECTED_OBJECT:
    case ASYM_COMPOSITE_OBJECT:
    case ASYM_ACCESS_SUBPROG_OBJECT:
    case ASYM_ACCESS_PROT_SUBPROG_OBJECT: return 1;
    // Any other kind counts as an object only when the record carries a component handle.
    default: return asymHandleIsNull(resolved->component) ? 0 : 1;
  }
}

int rslvNameIsAccessOrType(const RslvName* name) {
  if (!name) return 0;
  if (name->kind == RSLV_NAME_OVERLOADED) {
    auto* candidates = static_cast<Ls*>(name->first);
    // Only an overloaded name with exactly one candidate can qualify; several candidates give 0.
    if (lsSize(candidates) != 1) return 0;
    auto* c = static_cast<RslvSubprogram*>(lsGet(candidates, 1));
    int kind = c ? asymHandleKind(c->handle) : ASYM_NO_SYMBOL;
    return isAccessSubprogramKind(kind) || kind == ASYM_TYPE ? 1 : 0;
  }
  if (name->kind == RSLV_NAME_RESOLVED && name->resolved)
    return isAccessSubprogramKind(asymHandleKind(name->resolved->entity)) ? 1 : 0;
  return 0;
}

int rslvNameIsException(const RslvResolved* resolved) {
  return resolved && asymHandleKind(resolved->entity) == ASYM_EXCEPTION ? 1 : 0;
}

int rslvIsCallableHandle(const ASYMHandle& handle) {
  int kind = asymHandleKind(handle);
  if (kind == ASYM_FUNCTION || kind == ASYM_PROCEDURE) return 1;
  if (kind != ASYM_ENTRY) return 0;
  DeclEntity* index = nullptr;
  alFirstIndexType(rslvStore(), asymHandleDecl(handle), &index);
  // An entry with an index type is an entry family and is not callable by name alone.
  return index ? 0 : 1;
}

int rslvIsResolved(const RslvExpr* expr) { return expr && expr->resolved ? 1 : 0; }
int rslvNameIsResolved(const RslvName* name) { return name && name->resolved ? 1 : 0; }

int rslv_TextIsDereference(const char* text) {
  const char* dot = text ? std::strrchr(text, '.') : nullptr;
  // The length test demands exactly three characters after the dot: "P.ALL" gives 1, "P.allx" and
  // "P." give 0.
  return dot && std::strlen(dot + 1) == 3 && strICmp(dot + 1, "all") == 0 ? 1 : 0;
}

char* rslv_TextPrefix(const char* text) {
  const char* dot = text ? std::strrchr(text, '.') : nullptr;
  if (!dot) return nullptr;
  // "A.B.C" gives "A.B"; the copy ends before the last dot.
  return memStringN(text, static_cast<int>(dot - text), "rslv_TextPrefix");
}

}  // namespace ada
