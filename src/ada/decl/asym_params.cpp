// Parameters and types of resolved names, the recording of references
// between library units (which with and use clauses a unit needs), and the
// declarations Ada makes implicitly: renamings, the result objects of
// functions returning task or protected types, predefined operators and the
// functions of enumeration literals.
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "ada/decl/ac_construct.h"
#include "ada/decl/al_internal.h"
#include "ada/decl/asym.h"
#include "ada/decl/asym_internal.h"
#include "ada/decl/asym_override.h"
#include "util/containers/ls.h"
#include "util/memory/mem.h"
#include "util/text/str.h"

namespace ada {

namespace {

bool asymIsFunctionLike(int kind) { return kind == ASYM_FUNCTION || kind == ASYM_ACCESS_SUBPROG_OBJECT; }

// A type's long name without a leading "standard.".
std::string asymProfileTypeName(DeclEntity* type) {
  // A type's long name, minus a leading "standard." component matched without regard to case:
  // "Standard.Integer" gives "Integer", while "pkg.Standard.X" stays as it is because only the
  // first component is tested.
  char* text = nullptr;
  alDeclName(g_asym.store, type, 1, &text);
  std::string s = text ? text : "";
  memFree(text, "alDeclName");
  std::size_t dot = s.find('.');
  if (dot != std::string::npos && strICmp(s.substr(0, dot).c_str(), "standard") == 0) s.erase(0, dot + 1);
  return s;
}

// Copies the wanted fields of a profile entry; each out pointer may be null. The type is handed
// out as its full type mark rather than the stored type, and both flags come out as 0 or 1.
void asymEntryOut(const AsymProfileEntry& e, DeclEntity** decl, std::uint16_t* mode, DeclEntity** type,
                  int* hasDefault, int* base) {
  if (decl) *decl = e.decl;
  if (mode) *mode = static_cast<std::uint16_t>(e.mode);
  if (type) {
    DeclEntity* full = nullptr;
    alFullTypeMarkOf(g_asym.store, e.type, &full);
    *type = full;
  }
  if (hasDefault) *hasDefault = e.hasDefault ? 1 : 0;
  if (base) *base = e.base ? 1 : 0;
}

int asymAddRenamed(const ASYMHandle& scope, const char* name, DeclEntity* decl, DeclEntity* handleDecl,
                   const ASYMHandle& renamed, int kind, ASYMHandle* out) {
  // The out handle is cleared first, so a caller sees the null handle whenever no symbol is made.
  if (out) *out = ASYMHandle{};
  SymdbTable* region = asym_HandleRegion(scope);
  if (!region) return asym_Err(0);
  AsymRecord* record = nullptr;
  asym_SymBodyCreate(kind, decl, 0, &record);
  SymdbSymbol* s = nullptr;
  // A renamed symbol with a body gives the new symbol that same body, after the renamed symbol's
  // child table has been created.
  if (renamed.symbol && (renamed.symbol->flags & SYMDB_SYM_HAS_BODY)) {
    // Selected names through the renaming reach the renamed declarations.
    symdb_child_table(renamed.scope, renamed.symbol, 1);
    s = symdb_symbol_body_set(region, name ? name : "", record, kind, renamed.symbol);
  } else {
    s = symdb_insert(region, name ? name : "", record, kind);
  }
  // No symbol took the record, so it is freed here.
  if (!s) {
    asym_RecordFree(record);
    return asym_Err(ASYM_BAD_HANDLE);
  }
  // The handle carries handleDecl, which may differ from the declaration stored in the record.
  if (out) *out = ASYMHandle{region, s, handleDecl};
  return asym_Err(0);
}

// A function symbol standing for a shared predefined declaration (an
// operator or an enumeration literal) in the scope, its profile made by
// params, its result the type of the result declaration; null on failure.
template <typename F>
AsymRecord* asymImplicitFunction(const ASYMHandle& scope, const char* name, DeclEntity* shared, DeclEntity* result,
                                 F params) {
  ASYMHandle f;
  AsymScopeRequest request;
  request.scope = scope;
  request.name = name;
  request.decl = shared;
  request.handleDecl = shared;
  request.kind = ASYM_FUNCTION;
  request.out = &f;
  // The symbol is entered with the shared predefined declaration as both its declaration and its
  // handle's declaration. A null shared declaration, a failed insertion or a missing symbol all
  // give null.
  if (!shared || asymAddScopeSymbol(request) != 0 || !f.symbol) return nullptr;
  // The parameters are added once the symbol exists and before the result type is set.
  params(f);
  DeclEntity* resultType = nullptr;
  alTypeOf(g_asym.store, result, &resultType);
  // The result type is the type of the result declaration, set through asymObjectTypeSet.
  if (!resultType || asymObjectTypeSet(f, resultType) != 0) return nullptr;
  return asymSymbolRecord(f.symbol);
}

// Declares one predefined operator for the type in the unit E.
int asymOperator(const ASYMHandle& unit, const ASYMHandle& type, const char* name, DeclEntity* left, DeclEntity* right,
                 DeclEntity* result) {
  // Without a store there is no shared declaration, so asymImplicitFunction fails and the operator
  // reports ASYM_OPERATOR.
  DeclEntity* shared = g_asym.store ? g_asym.store->predefOp : nullptr;
  AsymRecord* record = asymImplicitFunction(unit, name, shared, result, [&](const ASYMHandle& f) {
    asymAddOperatorParams(f, left, right);
  });
  if (!record) return asym_Err(ASYM_OPERATOR);
  // The operator's type is kept in fifth; asymReference reads it back as the operation when a
  // predefined operator is referenced.
  record->fifth = type.decl;
  return asym_Err(0);
}

// A null left operand marks a unary operator, such as abs, unary "+" and "-", or "not".
struct AsymOp {
  const char* name;
  DeclEntity* left;
  DeclEntity* right;
  DeclEntity* result;
};

int asymOperators(const ASYMHandle& type, const std::vector<AsymOp>& ops) {
  ASYMHandle unit;
  // The operators go into the symbol table that holds the type.
  if (asymTableHandle(type, &unit) != 0 || asymHandleIsNull(unit)) return asym_Err(ASYM_OPERATOR);
  for (const AsymOp& op : ops) {
    // Stops at the first operator that fails and returns its status; operators declared before it
    // stay declared.
    if (int st = asymOperator(unit, type, op.name, op.left, op.right, op.result)) return st;
  }
  return asym_Err(0);
}

// A predefined type's declaration for an operator family, or the lookup's
// status.
int asymStdDecl(int (*get)(ASYMHandle*), DeclEntity** out) {
  ASYMHandle h;
  // On failure the pending error is returned if one is set, otherwise ASYM_OPERATOR; out is left
  // untouched.
  if (get(&h) != 0 || !h.decl) return asymErrGet() ? asymErrGet() : asym_Err(ASYM_OPERATOR);
  *out = h.decl;
  return 0;
}

}  // namespace

// ---- parameters and types ----

int asymParamList(const ASYMHandle& handle, const std::vector<AsymProfileEntry>** out) {
  const std::vector<AsymProfileEntry>* list = asymParamList(handle);
  if (out) *out = list;
  return asym_Err(0);
}

int asymParamAtPosition(const std::vector<AsymProfileEntry>* list, int position, char** name, DeclEntity** decl,
                        std::uint16_t* mode, DeclEntity** type, int* hasDefault, int* base) {
  // Positions count from 1. A null list, or a position outside 1 to the list's size, gives status
  // 147.
  if (!list || position < 1 || position > static_cast<int>(list->size())) return asym_Err(147);
  const AsymProfileEntry& e = (*list)[static_cast<std::size_t>(position - 1)];
  if (name) {
    // A buffer passed in through name must hold the name and its terminator; with a null pointer a
    // new string is allocated instead.
    if (*name) {
      std::memcpy(*name, e.name.c_str(), e.name.size() + 1);
    } else {
      *name = memString(e.name.c_str(), "asymParamAtPosition");
    }
  }
  asymEntryOut(e, decl, mode, type, hasDefault, base);
  return asym_Err(0);
}

int asymParamByName(const std::vector<AsymProfileEntry>* list, const char* name, DeclEntity** decl,
                    std::uint16_t* mode, DeclEntity** type, int* hasDefault, int* base) {
  // A null list is walked as an empty one. Names match without regard to case and the first match
  // wins; a null name never matches.
  for (const AsymProfileEntry& e : list ? *list : std::vector<AsymProfileEntry>{}) {
    if (name && strICmp(e.name.c_str(), name) == 0) {
      asymEntryOut(e, decl, mode, type, hasDefault, base);
      return asym_Err(0);
    }
  }
  return asym_Err(ASYM_NO_PARAM_NAMED);
}

char* asymParamProfile(const ASYMHandle& handle) {
  std::string text;
  int alKind = handle.decl ? asym_AlKind(handle.decl) : 0;
  const std::vector<AsymProfileEntry>* list = nullptr;
  if (alKind == 8 || alKind == 9 || alKind == 23 || alKind == 24) list = asymParamList(handle);
  if (list) {
    // One character at a time: gcc 12 warns falsely on appending short
    // literals after a moved-in text.
    text.push_back('(');
    for (std::size_t i = 0; i < list->size(); ++i) {
      DeclEntity* type = nullptr;
      asymEntryOut((*list)[i], nullptr, nullptr, &type, nullptr, nullptr);
      text.append(asymProfileTypeName(type));
      // A comma goes between types only, never after the last one.
      if (i + 1 < list->size()) text.push_back(',');
    }
    text.push_back(')');
    if (asymIsFunctionLike(asymHandleKind(handle))) text.append(asymProfileTypeName(asymHandleType(handle)));
  }
  return memString(text.c_str(), "asymParamProfile");
}

DeclEntity* asymHandleType(const ASYMHandle& handle) {
  AsymRecord* record = asymSymbolRecord(handle.symbol);
  if (!record) return nullptr;
  ALStore* store = g_asym.store;
  int kind = asymHandleKind(handle);
  // A function-like handle's type is its result type, as a full type mark; without a stored result
  // type it is null.
  if (asymIsFunctionLike(kind)) {
    asymParamList(handle);
    DeclEntity* full = nullptr;
    if (record->resultType) alFullTypeMarkOf(store, record->resultType, &full);
    return full;
  }
  // Apart from function-like symbols, only type symbols have a type here.
  if (kind != ASYM_TYPE) return nullptr;
  DeclEntity* type = nullptr;
  alTypeOf(store, record->decl, &type);
  // When the declaration has no type of its own, the stored full type is used.
  if (!type) {
    DeclEntity* full = nullptr;
    if (record->fullType) alFullTypeMarkOf(store, record->fullType, &full);
    return full;
  }
  // The starting kind does not pass the test, so a failed kind query also gives null.
  std::int16_t typeKind = 22;
  if (alTypeKind(store, type, &typeKind) != 0 || typeKind != 19) return nullptr;
  DeclEntity* profile = nullptr;
  DeclEntity* result = nullptr;
  DeclEntity* mark = nullptr;
  // Walks from the type to its profile, then to the profile's type, then to that type's type mark.
  alTyped(store, type, &profile);
  alTypeOf(store, profile, &result);
  alTypeMarkOf(store, result, &mark);
  return mark;
}

int asymObjectTypeSet(const ASYMHandle& handle, DeclEntity* type) {
  AsymRecord* record = asymSymbolRecord(handle.symbol);
  // Returns success without change when the type is null, the handle has no record, or the handle
  // is not function-like.
  if (!type || !record || !asymIsFunctionLike(asymHandleKind(handle))) return asym_Err(0);
  record->resultType = type;
  DeclEntity* base = nullptr;
  alDesignatedBaseType(g_asym.store, type, &base);
  std::int16_t k = 22;
  alTypeKind(g_asym.store, base, &k);
  // Only two designated base kinds get an implicit result object: kind 10 gets the task object
  // name and kind 11 the protected one.
  if (k != 10 && k != 11) return asym_Err(0);
  const char* name = k == 10 ? "1implicit_task_object" : "1implicit_protected_object";
  ASYMHandle object;
  // The object is declared inside the function's own scope, with the function's declaration and
  // the designated base type.
  if (int st = asymAddObject(handle, name, handle.decl, base, &object)) {
    return st;
  }
  // Kept only once the object was added.
  record->implicitObject = object;
  return asym_Err(0);
}

int asymAddObject(const ASYMHandle& scope, const char* name, DeclEntity* decl, DeclEntity* type, ASYMHandle* out) {
  if (int st = asym_AddObject(scope, name, decl, type, out)) return st;
  return asym_Err(0);
}

int asymSubprogramHasTypedChild(const ASYMHandle& handle) {
  Ls* children = nullptr;
  alChildDecls(g_asym.store, handle.decl, 0, &children);
  for (int i = 1; i <= lsSize(children); ++i) {
    DeclEntity* typed = nullptr;
    alTyped(g_asym.store, static_cast<DeclEntity*>(lsGet(children, i)), &typed);
  }
  lsDestroy(children);
  return 0;
}

// ---- references ----

void asymReferenceOn() { g_asym.recordReferences = true; }
void asymReferenceOff() { g_asym.recordReferences = false; }

void asymReference(AsymReferenceRequest request) {
  char* prefix = request.prefix;
  // The prefix belongs to this call and is freed on every path, even when recording is off.
  if (!g_asym.recordReferences) {
    memFree(prefix, "asymReference");
    return;
  }
  const ASYMHandle& r = request.from;
  const ASYMHandle& x = request.to;
  // The library unit of the referencing declaration is cached and looked up again only when that
  // declaration changes or the cached handle is null.
  if (r.decl != g_asym.refFrom.decl || asymHandleIsNull(g_asym.refFrom)) {
    g_asym.refFrom = r;
    asymLibraryUnitOf(r, &g_asym.refFromUnit);
  }
  ASYMHandle lr = g_asym.refFromUnit;
  ASYMHandle lx;
  asymLibraryUnitOf(x, &lx);
  // A reference between two library units is recorded only when the units differ, the referencing
  // side has a unit, and the referencing declaration is not itself a compilation.
  if (lr.decl != lx.decl && lr.decl && !(r.decl && r.decl->kind == DK_COMPILATION)) {
    Ls* records = asym_CompUnitList();
    AsymCompUnit* record = nullptr;
    // With the shared list and no position asked, the find uses the unit's first record directly
    // instead of walking the list.
    asym_CompUnitFind(records, lr.decl, &record, nullptr);
    // The first reference out of a unit makes that unit's record.
    if (!record) record = asym_CompUnitNew(lr);
    asym_CompUnitReference(record, lx.decl);
  }
  // A reference to an overridden operation also counts as a reference to each withed unit that
  // declares an overriding operation. It recurses with that unit's handle as the target and no
  // prefix.
  if (!asymHandleIsNull(r) && !asymHandleIsNull(x) && x.decl) {
    if (Ls* overriding = asymOverrideLookup(x.decl)) {
      for (int i = 1; i <= lsSize(overriding); ++i) {
        auto* o = static_cast<AsymOverrideRecord*>(lsGet(overriding, i));
        if (o) asymReference(AsymReferenceRequest{r, o->unit, nullptr});
      }
    }
  }
  DeclEntity* operation = nullptr;
  // For a predefined operator the operation is the type stored by asymOperator; for an enumeration
  // literal function it comes from asymSubprogramExtra.
  if (x.decl && x.decl->kind == DK_PREDEF_OPERATOR) {
    AsymRecord* record = asymSymbolRecord(x.symbol);
    if (record && asymIsFunctionLike(asymHandleKind(x))) operation = static_cast<DeclEntity*>(record->fifth);
  } else if (x.decl && x.decl->kind == DK_PREDEF_ENUM) {
    void* extra = nullptr;
    asymSubprogramExtra(x, &extra);
    operation = static_cast<DeclEntity*>(extra);
  }
  // Every reference made while recording is on reaches acUseNeededMark, whether or not it crosses
  // units.
  acUseNeededMark(g_asym.store, r.decl, x.decl, operation, prefix);
  memFree(prefix, "asymReference");
}

// ---- implicit declarations ----

int asymAddRenamedObject(const ASYMHandle& scope, const char* name, DeclEntity* decl, DeclEntity* handleDecl,
                         const ASYMHandle& renamed, ASYMHandle* out) {
  return asymAddRenamed(scope, name, decl, handleDecl, renamed, ASYM_TASK_OBJECT, out);
}

int asymAddRenamedSubprogram(const ASYMHandle& scope, const char* name, DeclEntity* decl, DeclEntity* handleDecl,
                             const ASYMHandle& renamed, ASYMHandle* out) {
  return asymAddRenamed(scope, name, decl, handleDecl, renamed, ASYM_PROTECTED_OBJECT, out);
}

int asymAddAbsOperator(const ASYMHandle& type) {
  DeclEntity* t = type.decl;
  // abs is unary, so only its right operand and result are the type.
  return asymOperators(type, {{"abs", nullptr, t, t}});
}

int asymAddAddingOperators(const ASYMHandle& type) {
  DeclEntity* t = type.decl;
  // Declares unary "+" and "-" first, then the binary forms.
  return asymOperators(type, {{"+", nullptr, t, t}, {"-", nullptr, t, t}, {"+", t, t, t}, {"-", t, t, t}});
}

int asymAddConcatOperators(const ASYMHandle& type, DeclEntity* c) {
  DeclEntity* t = type.decl;
  // Concatenation of the array type and its component type in all four operand orders; every
  // result is the array type.
  return asymOperators(type, {{"&", t, t, t}, {"&", t, c, t}, {"&", c, t, t}, {"&", c, c, t}});
}

int asymAddEqualityOperator(const ASYMHandle& type) {
  DeclEntity* boolean = nullptr;
  // If Standard.Boolean cannot be found, that status is returned before any operator is declared.
  if (int st = asymStdDecl(asymStdBoolean, &boolean)) return st;
  return asymOperators(type, {{"=", type.decl, type.decl, boolean}});
}

int asymAddExponentOperator(const ASYMHandle& type) {
  DeclEntity* integer = nullptr;
  if (int st = asymStdDecl(asymStdInteger, &integer)) return st;
  // The exponent, the right operand, is Standard.Integer.
  return asymOperators(type, {{"**", type.decl, integer, type.decl}});
}

int asymAddFixedIntegerOperators(const ASYMHandle& type) {
  DeclEntity* integer = nullptr;
  if (int st = asymStdDecl(asymStdInteger, &integer)) return st;
  DeclEntity* t = type.decl;
  // Multiplying and dividing by Integer; only multiplication also takes Integer on the left.
  return asymOperators(type, {{"*", t, integer, t}, {"*", integer, t, t}, {"/", t, integer, t}});
}

int asymAddFixedRootIntegerOperators(const ASYMHandle& type) {
  DeclEntity* root = nullptr;
  if (int st = asymStdDecl(asymStdRootInteger, &root)) return st;
  DeclEntity* t = type.decl;
  // The same three operators as for Integer, with the root integer type as the other operand.
  return asymOperators(type, {{"*", t, root, t}, {"*", root, t, t}, {"/", t, root, t}});
}

int asymAddMultiplyingOperators(const ASYMHandle& type) {
  DeclEntity* t = type.decl;
  return asymOperators(type, {{"*", t, t, t}, {"/", t, t, t}});
}

int asymAddIntegerOperators(const ASYMHandle& type) {
  DeclEntity* t = type.decl;
  // Integer types get rem and mod on top of "*" and "/".
  return asymOperators(type, {{"*", t, t, t}, {"/", t, t, t}, {"rem", t, t, t}, {"mod", t, t, t}});
}

int asymAddRelationalOperators(const ASYMHandle& type) {
  DeclEntity* boolean = nullptr;
  if (int st = asymStdDecl(asymStdBoolean, &boolean)) return st;
  DeclEntity* t = type.decl;
  return asymOperators(type, {{"<", t, t, boolean}, {"<=", t, t, boolean}, {">", t, t, boolean},
                              {">=", t, t, boolean}});
}

int asymAddLogicalOperators(const ASYMHandle& type) {
  DeclEntity* t = type.decl;
  // "not" is the only unary one.
  return asymOperators(type, {{"and", t, t, t}, {"or", t, t, t}, {"xor", t, t, t}, {"not", nullptr, t, t}});
}

int asymAddEnumLiteralFunction(const ASYMHandle& scope, const char* name, void*, void*, DeclEntity* type,
                               DeclEntity* literal) {
  DeclEntity* shared = g_asym.store ? g_asym.store->predefEnum : nullptr;
  // The function takes no parameters and its result is the type of the given type declaration; the
  // two untyped arguments are ignored.
  AsymRecord* record = asymImplicitFunction(scope, name, shared, type, [](const ASYMHandle&) {});
  if (!record) return asym_Err(ASYM_OPERATOR);
  // The literal is kept in extra, the value asymReference reads through asymSubprogramExtra when
  // the literal is referenced.
  record->extra = literal;
  return asym_Err(0);
}

}  // namespace ada
