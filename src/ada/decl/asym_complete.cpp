// Completions and homograph checks: the earlier declaration that a body,
// entry body, accept statement, full type or constant completes in its
// declarative region, and the conflicts of entries and enumeration literals
// with what the region already declares. A finder may report 110 or 116 and
// still answer; the status left is the last one set.
#include <cstring>

#include "ada/decl/al_internal.h"
#include "ada/decl/asym.h"
#include "ada/decl/asym_internal.h"
#include "util/containers/ls.h"

namespace ada {

namespace {

// The candidates of a name in a scope and, when wanted, in its spec.
int asymRegionCandidates(const ASYMHandle& scope, const char* name, bool withSpec, Ls** list) {
  if (int st = asymLookupInScope(scope, name, ASYMHandle{}, list)) return st;
  if (withSpec) {
    ASYMHandle spec;
    if (int st = asymParentUnit(scope, 0, &spec)) return st;
    if (!asymHandleIsNull(spec)) {
      if (int st = asymLookupInScope(spec, name, ASYMHandle{}, list)) return st;
    }
  }
  return 0;
}

// The candidates of the named handle's name in a scope; the list is freed
// when the lookup fails.
int asymNamedCandidates(const ASYMHandle& scope, const ASYMHandle& named, Ls** list) {
  const char* name = nullptr;
  asymHandleName(named, &name);
  if (int st = asymLookupInScope(scope, name, ASYMHandle{}, list)) {
    asymHandleListFree(*list);
    *list = nullptr;
    return st;
  }
  return 0;
}

// The spec of a body handle (its scope created when needed).
bool asymHasOwnSpec(const ASYMHandle& h) {
  ASYMHandle spec;
  return asymParentUnit(h, 1, &spec) == 0 && !asymHandleIsNull(spec);
}

// Symbol kinds of objects (task and protected objects among them).
bool asymIsObjectSymbolKind(int k) {
  switch (k) {
    case ASYM_TASK_OBJECT: case ASYM_OBJECT: case ASYM_COMPOSITE_OBJECT: case ASYM_ACCESS_SUBPROG_OBJECT:
    case ASYM_ACCESS_PROT_SUBPROG_OBJECT: case ASYM_PROTECTED_OBJECT: return true;
    default: return false;
  }
}

enum class AsymVerdict { Answer, Completed, Fine, Conflict };

// Runs the classification over the candidates of a name; the answer is the
// last candidate classified as one.
template <typename F>
int asymClassify(const ASYMHandle& scope, const char* name, bool withSpec, ASYMHandle* out, F classify) {
  if (out) *out = ASYMHandle{};
  Ls* list = nullptr;
  int status = asymRegionCandidates(scope, name, withSpec, &list);
  if (status != 0) {
    asymHandleListFree(list);
    return asym_Err(status);
  }
  for (int i = 1; i <= lsSize(list); ++i) {
    ASYMHandle c = asymHandleListGet(list, i);
    switch (classify(c)) {
      case AsymVerdict::Answer:
        if (out) *out = c;
        break;
      case AsymVerdict::Completed: status = ASYM_NESTED_BODY_GIVEN; break;
      case AsymVerdict::Conflict: status = ASYM_LOOKUP_FAILED; break;
      case AsymVerdict::Fine: break;
    }
  }
  asymHandleListFree(list);
  return asym_Err(status);
}

int asymUnitSpecOf(const ASYMHandle& scope, const char* name, ASYMHandle* out, int specA, int specB, int body) {
  int kind = asymHandleKind(scope);
  bool withSpec = kind == ASYM_PACKAGE_BODY || kind == ASYM_PROTECTED_BODY;
  return asymClassify(scope, name, withSpec, out, [&](const ASYMHandle& c) {
    int k = asymHandleKind(c);
    if (k == specA || k == specB) return AsymVerdict::Answer;
    if (k == body) return AsymVerdict::Completed;
    if (k == ASYM_TYPE) return AsymVerdict::Fine;
    return AsymVerdict::Conflict;
  });
}

// The literal text and enumeration type of the running literal check.
struct AsymEnumSearch {
  const char* text = nullptr;
  DeclEntity* type = nullptr;
};
AsymEnumSearch g_asymEnumSearch;

int asymCBEnumLiteral(SymdbTable*, SymdbSymbol* c, int) {
  const char* text = g_asymEnumSearch.text;
  const char* name = nullptr;
  symdb_symbol_info(c, &name, nullptr, nullptr);
  if (asymIsCharLiteral(text) && (!name || std::strcmp(name, text) != 0)) return 1;
  if (asymHandleKind(ASYMHandle{nullptr, c, nullptr}) != ASYM_ENUM_LITERAL) return 1;
  DeclEntity* parent = nullptr;
  alParentAlias(g_asym.store, asymSymbolDecl(c), &parent);
  return parent == g_asymEnumSearch.type ? 0 : 1;
}

}  // namespace

int asymLookupNestedSpec(const ASYMHandle& body, ASYMHandle* out) {
  if (out) *out = ASYMHandle{};
  DeclEntity* d = body.decl;
  int alKind = asym_AlKind(d);
  if ((alKind != 23 && alKind != 24) || !alIsBody(g_asym.store, d)) return asym_Err(ASYM_BAD_HANDLE);
  ASYMHandle unit;
  if (asymTableHandle(body, &unit) != 0 || !unit.decl) return asym_Err(ASYM_BAD_HANDLE);
  const char* name = nullptr;
  asymHandleName(body, &name);
  Ls* list = nullptr;
  int unitKind = asymHandleKind(unit);
  int status = asymRegionCandidates(unit, name, unitKind == ASYM_PACKAGE_BODY || unitKind == ASYM_PROTECTED_BODY,
                                    &list);
  if (status != 0) {
    asymHandleListFree(list);
    return asym_Err(status);
  }
  ALStore* store = g_asym.store;
  for (int i = 1; i <= lsSize(list) && (!out || asymHandleIsNull(*out)); ++i) {
    ASYMHandle c = asymHandleListGet(list, i);
    if (c.decl == d) continue;
    int k = asym_AlKind(c.decl);
    if (k == alKind && alIsSpec(store, c.decl)) {
      if (asymProfilesMatch(c, body, 0) && alDeclOrigin(store, c.decl) == 1 && out) *out = c;
    } else if (k == alKind) {
      if (asymProfilesMatch(c, body, 0)) status = ASYM_NESTED_BODY_GIVEN;
    } else if (k != 10 && k != 23 && k != 24) {
      status = ASYM_LOOKUP_FAILED;
    }
  }
  asymHandleListFree(list);
  return asym_Err(status);
}

int asymLookupPackageSpec(const ASYMHandle& scope, const char* name, ASYMHandle* out) {
  bool withSpec = asym_AlKind(scope.decl) == 22;
  return asymClassify(scope, name, withSpec, out, [](const ASYMHandle& c) {
    int k = asym_AlKind(c.decl);
    if (k == 21) return AsymVerdict::Answer;
    if (k == 22 && asymHasOwnSpec(c)) return AsymVerdict::Completed;
    return AsymVerdict::Conflict;
  });
}

int asymLookupTaskSpec(const ASYMHandle& scope, const char* name, ASYMHandle* out) {
  return asymUnitSpecOf(scope, name, out, ASYM_TASK, ASYM_TASK_TYPE, ASYM_TASK_BODY);
}

int asymLookupProtectedSpec(const ASYMHandle& scope, const char* name, ASYMHandle* out) {
  return asymUnitSpecOf(scope, name, out, ASYM_PROTECTED, ASYM_PROTECTED_TYPE, ASYM_PROTECTED_BODY);
}

namespace {

// The spec a nested task or protected body completes: a body of that name
// counts as a completion only once it is joined to a spec; objects of the
// unit (a single task is also an object) and types (an incomplete type the
// unit completes) stand beside the spec.
// Task and protected bodies are no candidates of the name lookups: the
// body that already completes a spec is found in the tables themselves.
struct AsymBodySearch {
  int kind = 0;
  DeclEntity* spec = nullptr;
};
AsymBodySearch g_asymBodySearch;

int asymCBJoinedBody(SymdbTable* holder, SymdbSymbol* c, int) {
  ASYMHandle h{holder, c, asymSymbolDecl(c)};
  if (asymHandleKind(h) != g_asymBodySearch.kind) return 1;
  ASYMHandle spec;
  return asymParentUnit(h, 0, &spec) == 0 && spec.decl && spec.decl == g_asymBodySearch.spec ? 0 : 1;
}

bool asymSpecHasBody(const ASYMHandle& region, const char* name, int bodyKind, const ASYMHandle& spec) {
  SymdbTable* table = asym_HandleRegion(region);
  if (!table || !spec.decl) return false;
  AsymBodySearch saved = g_asymBodySearch;
  g_asymBodySearch = AsymBodySearch{bodyKind, spec.decl};
  SymdbSymbol* found = symdb_lookup_all(table, name, asymCBJoinedBody);
  g_asymBodySearch = saved;
  return found != nullptr;
}

int asymUnitSpecForBody(const ASYMHandle& region, const char* name, ASYMHandle* out, int specA, int specB,
                        int body) {
  int kind = asymHandleKind(region);
  bool withSpec = kind == ASYM_PACKAGE_BODY || kind == ASYM_PROTECTED_BODY;
  ASYMHandle answer;
  int status = asymClassify(region, name, withSpec, &answer, [&](const ASYMHandle& c) {
    int k = asymHandleKind(c);
    if (k == specA || k == specB) return AsymVerdict::Answer;
    if (k == ASYM_TYPE || asymIsObjectSymbolKind(k)) return AsymVerdict::Fine;
    return AsymVerdict::Conflict;
  });
  if (out) *out = answer;
  if ((status == 0 || status == ASYM_LOOKUP_FAILED) && !asymHandleIsNull(answer) &&
      asymSpecHasBody(region, name, body, answer)) {
    status = asym_Err(ASYM_NESTED_BODY_GIVEN);
  }
  // A spec that already has its body is no answer.
  if (status == ASYM_NESTED_BODY_GIVEN && out) *out = ASYMHandle{};
  return status;
}

}  // namespace

int asymLookupTaskSpecForBody(const ASYMHandle& region, const char* name, ASYMHandle* out) {
  return asymUnitSpecForBody(region, name, out, ASYM_TASK, ASYM_TASK_TYPE, ASYM_TASK_BODY);
}

int asymLookupProtectedSpecForBody(const ASYMHandle& region, const char* name, ASYMHandle* out) {
  return asymUnitSpecForBody(region, name, out, ASYM_PROTECTED, ASYM_PROTECTED_TYPE, ASYM_PROTECTED_BODY);
}

int asymLookupEntryDecl(const ASYMHandle& scope, const char* name, ASYMHandle* out) {
  int scopeKind = asym_AlKind(scope.decl);
  return asymClassify(scope, name, scopeKind == 28 || scopeKind == 26, out, [](const ASYMHandle& c) {
    int k = asym_AlKind(c.decl);
    if (k == 8) return AsymVerdict::Answer;
    if (k == 9 && asymHasOwnSpec(c)) return AsymVerdict::Completed;
    return AsymVerdict::Conflict;
  });
}

int asymLookupAcceptEntry(const ASYMHandle& accept, ASYMHandle* out) {
  if (out) *out = ASYMHandle{};
  ASYMHandle task;
  if (int st = asymEnclosingCallable(accept, &task)) return st;
  if (!task.decl) return asym_Err(ASYM_BAD_HANDLE);
  if (asymHandleKind(task) != ASYM_TASK_BODY) return asym_Err(0);
  ASYMHandle spec;
  if (int st = asymParentUnit(task, 0, &spec)) return st;
  if (asymHandleIsNull(spec)) return asym_Err(0);
  Ls* list = nullptr;
  if (int st = asymNamedCandidates(spec, accept, &list)) return st;
  int status = 0;
  for (int i = 1; i <= lsSize(list); ++i) {
    ASYMHandle c = asymHandleListGet(list, i);
    if (c.decl == accept.decl) continue;
    if (asym_AlKind(c.decl) == 8 && asymProfilesMatch(c, accept, 0)) {
      if (out && asymHandleIsNull(*out)) *out = c;
    } else {
      status = ASYM_LOOKUP_FAILED;
    }
  }
  asymHandleListFree(list);
  return asym_Err(status);
}

int asymLookupDeferredConstant(const ASYMHandle& scope, const char* name, ASYMHandle* out) {
  ALStore* store = g_asym.store;
  return asymClassify(scope, name, false, out, [store](const ASYMHandle& c) {
    int k = asym_AlKind(c.decl);
    if (k == 6 && alIsConstant(store, c.decl)) {
      if (alHasStaticValue(store, c.decl)) return AsymVerdict::Fine;
      DeclEntity* other = nullptr;
      alOtherViewRel(store, c.decl, &other);
      return other ? AsymVerdict::Conflict : AsymVerdict::Answer;
    }
    if (k == 24 && alDeclOrigin(store, c.decl) == 3) return AsymVerdict::Fine;
    return AsymVerdict::Conflict;
  });
}

int asymLookupPartialView(const ASYMHandle& scope, const char* name, ASYMHandle* out) {
  if (out) *out = ASYMHandle{};
  ALStore* store = g_asym.store;
  Ls* list = nullptr;
  int status = asymRegionCandidates(scope, name, asym_AlKind(scope.decl) == 22, &list);
  if (status != 0) {
    asymHandleListFree(list);
    return asym_Err(status);
  }
  for (int i = 1; i <= lsSize(list); ++i) {
    ASYMHandle c = asymHandleListGet(list, i);
    status = ASYM_LOOKUP_FAILED;
    if (asym_AlKind(c.decl) != 19) continue;
    DeclEntity* type = nullptr;
    alTypeOf(store, c.decl, &type);
    std::int16_t k = 22;
    alTypeKind(store, type, &k);
    bool partial = k == 12 || k == 13 || k == 18 || k == 22 || (k == 9 && alIsTaggedRecord(store, type));
    DeclEntity* other = nullptr;
    alOtherView(store, c.decl, &other);
    if (partial && !other) {
      if (out) *out = c;
      status = 0;
    }
  }
  asymHandleListFree(list);
  return asym_Err(status);
}

int asymLookupHomograph(const ASYMHandle& entry) {
  ASYMHandle unit;
  if (int st = asymTableHandle(entry, &unit)) return st;
  Ls* list = nullptr;
  if (int st = asymNamedCandidates(unit, entry, &list)) return st;
  int status = 0;
  for (int i = 1; i <= lsSize(list) && status == 0; ++i) {
    ASYMHandle c = asymHandleListGet(list, i);
    if (c.decl == entry.decl) continue;
    if (asymHandleKind(c) != ASYM_ENTRY || asymProfilesMatch(c, entry, 0)) status = ASYM_LOOKUP_FAILED;
  }
  asymHandleListFree(list);
  return asym_Err(status);
}

int asymCheckEnumLiteral(const ASYMHandle& literal, void*, void*, DeclEntity* type, const char* text) {
  ASYMHandle unit;
  if (int st = asymTableHandle(literal, &unit)) return st;
  if (!text) return asym_Err(0);
  // Enumeration literal symbols are passed over by the lookup filter: the
  // unit's own tree is searched for them directly.
  SymdbTable* region = asym_HandleRegion(unit);
  if (!region) return asym_Err(ASYM_BAD_HANDLE);
  AsymEnumSearch saved = g_asymEnumSearch;
  g_asymEnumSearch = AsymEnumSearch{text, type};
  SymdbSymbol* found = symdb_lookup_all(region, text, asymCBEnumLiteral);
  g_asymEnumSearch = saved;
  return asym_Err(found ? ASYM_LOOKUP_FAILED : 0);
}

int asymIsCharLiteral(const char* text) {
  return text && std::strlen(text) == 3 && text[0] == '\'' && text[2] == '\'' ? 1 : 0;
}

}  // namespace ada
