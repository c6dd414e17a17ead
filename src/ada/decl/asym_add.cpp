// Adding symbols and scopes to the unit symbol tables: the semantic actions'
// entries and the loader from the declaration store.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <new>
#include <string>

#include "ada/decl/asym.h"
#include "ada/decl/al_internal.h"
#include "ada/decl/asym_internal.h"
#include "ada/decl/asym_override.h"
#include "util/containers/ls.h"
#include "util/memory/mem.h"

namespace ada {

namespace {

// Name under which each component-scope table, its owner symbol and the single component object of
// an array type are entered.
const char* kAsymCompObject = "1implicit_comp_object";

// Goes from the declaration to its type, then from that type to its type mark. Both locals start
// as nullptr, so the result stays nullptr if either store lookup writes nothing.
DeclEntity* asymTypeMarkOfType(DeclEntity* decl) {
  DeclEntity* type = nullptr;
  DeclEntity* mark = nullptr;
  alTypeOf(g_asym.store, decl, &type);
  alTypeMarkOf(g_asym.store, type, &mark);
  return mark;
}

// Falls back to 22 when the store gives no kind. This is the same value asym_AddObject starts from
// when it has no type, so an object with no type and a type with no kind are classified alike.
std::int16_t asymTypeKind(DeclEntity* type) {
  std::int16_t k = 22;
  alTypeKind(g_asym.store, type, &k);
  return k;
}

// Runs fn with the store's current scope put back afterwards: the scopes
// made for objects and types are not entered by the analysis.
template <typename F>
auto asymKeepCursor(F fn) {
  // Without a saved cursor there is nothing to restore, and the cursor stays wherever fn left it.
  SymdbTable* current = symdb_cursor();
  auto result = fn();
  if (current) symdb_cursor_set(current);
  return result;
}

// A new scope named name in scope, owned by a new symbol with a fresh record.
SymdbSymbol* asymScopeWithOwner(SymdbTable* scope, const char* name, int kind, DeclEntity* decl, int scopeFlag,
                                SymdbTable** child) {
  *child = symdb_table_new(scope, name, 1);
  // On table failure no record has been made yet, so nothing needs freeing.
  if (!*child) return nullptr;
  AsymRecord* record = nullptr;
  asym_SymBodyCreate(kind, decl, 0, &record);
  SymdbSymbol* owner = symdb_symbol_new(*child, record, kind, scopeFlag);
  // The table exists but has no owner. Its record is freed and the table is queued on
  // g_asym.anonymous. The caller still gets *child set but a null owner.
  if (!owner) {
    asym_RecordFree(record);
    g_asym.anonymous.push_back(*child);
  }
  return owner;
}

// Enters every declaration of a 1-based list into scope and destroys the list, so the caller gives
// up ownership. The whole list is always walked: the status is the last nonzero result, and 0 if
// all succeed.
int asymLoadInto(SymdbTable* scope, Ls* decls) {
  // loadScope is set for the call's length and restored afterwards, so nested loads see the
  // innermost scope being filled. For example, enumeration literals loaded at 725 read it.
  SymdbTable* saved = g_asym.loadScope;
  g_asym.loadScope = scope;
  int status = 0;
  for (int i = 1; i <= lsSize(decls); ++i) {
    if (int st = asym_SymAddIdToTable(scope, static_cast<DeclEntity*>(lsGet(decls, i)), nullptr)) status = st;
  }
  g_asym.loadScope = saved;
  lsDestroy(decls);
  return status;
}

// The component scope of a record or array type, built once per type.
SymdbTable* asymComponentScope(DeclEntity* type, bool array) {
  if (!type) return nullptr;
  // Cache lookup keyed by type, so two objects of one record type share one component table.
  auto it = g_asym.componentScopes.find(type);
  if (it != g_asym.componentScopes.end()) return it->second;
  SymdbTable* scope = nullptr;
  SymdbSymbol* owner = asymKeepCursor([&] {
    return asymScopeWithOwner(g_asym.compRoot, kAsymCompObject, ASYM_COMPOSITE_OBJECT, type, 1, &scope);
  });
  // Nothing is cached on failure, so a later call for the same type tries again.
  if (!owner) return nullptr;
  // The scope is cached before its components are loaded. A component whose type leads back to
  // this same type then finds this scope instead of building another.
  g_asym.componentScopes.emplace(type, scope);
  ASYMHandle region{scope, nullptr, type};
  // An array scope holds just one object, named kAsymCompObject, whose type is the array's
  // component type mark.
  if (array) {
    DeclEntity* component = nullptr;
    alTypeMarkOf(g_asym.store, al_RelTarget(type, DR_TYPED), &component);
    if (component) asym_AddObject(region, kAsymCompObject, type, component, nullptr);
    return scope;
  }
  DeclEntity* t = type;
  // Climbs the parent chain, loading each type's components into the same scope. It stops on a
  // load error, on a type whose kind is not 9, on a missing parent mark, on a parent mark equal to
  // the current type, or after kAlChainLimit steps. Example: a kind-9 type D with parent mark P
  // fills the scope with D's components, then with P's.
  for (int i = 0; t && i < kAlChainLimit; ++i) {
    Ls* components = nullptr;
    alComponents(g_asym.store, t, &components);
    if (asymLoadInto(scope, components) != 0) break;
    if (asymTypeKind(t) != 9) break;
    DeclEntity* parent = nullptr;
    alParentType(g_asym.store, t, &parent);
    DeclEntity* mark = asymTypeMarkOfType(parent);
    t = mark && mark != t ? mark : nullptr;
  }
  return scope;
}

bool asymIsUnitKind(int kind) {
  switch (kind) {
    case 3: case 4: case 5: case 6: case 8: case 9: case 10: case 11: case 19: case 20: case 22: return true;
    default: return false;
  }
}

bool asymIsObjectKind(int kind) {
  switch (kind) {
    case 7: case 12: case 16: case 17: case 18: case 21: return true;
    default: return false;
  }
}

// Loader kinds 21, 25 and 27 get scope flag 1 when inserted by asym_SymAddIdToTable; every other
// loader kind gets 0.
int asymLoaderScopeFlag(int alKind) { return alKind == 21 || alKind == 25 || alKind == 27 ? 1 : 0; }

void asymDeepLoad(SymdbTable* scope, int depth);

// Walk callback that builds the parameter profile of each loader kind 23 or 24 symbol it meets. It
// always returns 0.
int asymDeepVisit(SymdbTable* scope, SymdbSymbol* symbol) {
  ASYMHandle h{scope, symbol, asymSymbolDecl(symbol)};
  int alKind = asym_AlKind(h.decl);
  if (alKind == 23 || alKind == 24) asymParamList(h);
  return 0;
}

void asymDeepLoad(SymdbTable* scope, int) { symdb_table_walk(scope, asymDeepVisit, 1); }

// Declares the predefined operators of a type by the operator mask kept in
// its representation word.
void asymPredefinedOperators(const ASYMHandle& type) {
  // The mask stays 0 if the store writes no representation word, and then no operators are
  // declared.
  int mask = 0;
  alReprWord(g_asym.store, type.decl, &mask);
  using Builder = int (*)(const ASYMHandle&);
  // Entries are in ascending bit order, which fixes the order the operator families are entered.
  // Bit 0x4 has no entry; it is handled inside the loop.
  static constexpr std::pair<int, Builder> kFamilies[] = {
      {0x1, asymAddAbsOperator},          {0x2, asymAddAddingOperators},
      {0x8, asymAddEqualityOperator},     {0x10, asymAddExponentOperator},
      {0x20, asymAddFixedIntegerOperators}, {0x40, asymAddMultiplyingOperators},
      {0x80, asymAddIntegerOperators},    {0x100, asymAddRelationalOperators},
      {0x200, asymAddLogicalOperators},
  };
  for (const auto& [bit, build] : kFamilies) {
    // This runs on the 0x8 step whether or not 0x8 is set, so concatenation always follows the
    // adding operators and precedes equality. Example: mask 0x10C enters concatenation, then
    // equality, then the relational operators.
    if (bit == 0x8 && (mask & 0x4)) {
      // Concatenation comes before equality in bit order.
      DeclEntity* component = nullptr;
      alTypeMarkOf(g_asym.store, al_RelTarget(type.decl, DR_TYPED), &component);
      // The concatenation operators need the component type. With no component mark found, the 0x4
      // bit declares nothing.
      if (component) asymAddConcatOperators(type, component);
    }
    if (mask & bit) build(type);
  }
}

}  // namespace

// ---- kinds ----

int asym_AlKind(DeclEntity* decl) {
  // 29 is the result when the store gives no kind. asym_SymAddIdToTable skips declarations with
  // this value.
  std::int16_t k = 29;
  alDeclKind(g_asym.store, decl, &k);
  return k;
}

// Only these symbol kinds carry a parameter profile. ASYM_TYPE also has one, for discriminants,
// but it is checked separately by callers.
bool asym_HasProfile(int kind) { return kind == 3 || kind == 4 || kind == 11 || kind == 17 || kind == 18; }

// Maps a store declaration kind to a symbol kind. For loader kinds 6, 7, 13, 15, 16 and 20, the
// base type's kind picks the object flavour: tagged bases become composite objects as well.
// Unknown kinds map to 0.
int asym_SymKindOf(DeclEntity* decl) {
  ALStore* store = g_asym.store;
  switch (asym_AlKind(decl)) {
    case 18: case 19: return ASYM_TYPE;
    case 10: return ASYM_ENUM_LITERAL;
    case 23: return ASYM_PROCEDURE;
    case 24: return ASYM_FUNCTION;
    case 26: return ASYM_TASK_BODY;
    case 25: return alIsTaskType(store, decl) ? ASYM_TASK_TYPE : ASYM_TASK;
    case 22: return ASYM_PACKAGE_BODY;
    case 21: return ASYM_PACKAGE;
    case 8: return ASYM_ENTRY;
    case 11: return ASYM_EXCEPTION;
    case 14: return ASYM_LABEL;
    case 28: return ASYM_PROTECTED_BODY;
    case 27: return alIsProtectedType(store, decl) ? ASYM_PROTECTED_TYPE : ASYM_PROTECTED;
    case 6: case 7: case 13: case 15: case 16: case 20: {
      DeclEntity* type = nullptr;
      DeclEntity* base = nullptr;
      alTypeOf(store, decl, &type);
      alBaseType(store, type, &base);
      switch (asymTypeKind(base)) {
        case 10: return ASYM_TASK_OBJECT;
        case 11: return ASYM_PROTECTED_OBJECT;
        case 19: return ASYM_ACCESS_SUBPROG_OBJECT;
        case 20: return ASYM_ACCESS_PROT_SUBPROG_OBJECT;
        case 6: case 7: return ASYM_COMPOSITE_OBJECT;
        default: return alIsTagged(store, base) ? ASYM_COMPOSITE_OBJECT : ASYM_OBJECT;
      }
    }
    case 1: case 3: case 4: case 9: case 12: return ASYM_OBJECT;
    default: return 0;
  }
}

bool asymTextIsBase(const char* text) {
  if (!text) return false;
  // Only the text after the last tick is checked. For "A'B'Base" that is "Base".
  const char* tick = std::strrchr(text, '\'');
  if (!tick) return false;
  const char* p = tick + 1;
  static const char kBase[] = "base";
  // Compares four characters without regard to case. A short tail such as "ba" fails at its
  // terminator, since '\0' matches no letter, so reading never goes past the string's end.
  for (int i = 0; i < 4; ++i, ++p) {
    if (std::tolower(static_cast<unsigned char>(*p)) != kBase[i]) return false;
  }
  // The word must end there. "T'Base" and "T'BASE " match, while "T'Basement" does not.
  return *p == '\0' || *p == ' ' || *p == '\t' || *p == '\n';
}

// ---- records ----

int asym_SymBodyCreate(int kind, DeclEntity* decl, int defer, AsymRecord** out) {
  // Built in memAlloc storage by placement new. Records are released through asym_RecordFree, as
  // the failure paths in this file do.
  auto* record = new (memAlloc(sizeof(AsymRecord), "asym_SymBodyCreate")) AsymRecord{};
  record->kind = kind;
  record->decl = decl;
  // With defer set the profile is left absent, and asymParamList builds it on first use. The
  // loader passes 1, while the semantic actions pass 0 and fill the profile through asymAddParam.
  if (!defer && (asym_HasProfile(kind) || kind == ASYM_TYPE)) record->profile.emplace();
  if (out) *out = record;
  return 0;
}

SymdbTable* asym_HandleRegion(const ASYMHandle& handle) {
  SymdbTable* scope = nullptr;
  // The create flag 1 lets the handle's scope be made on demand when it does not yet exist.
  asymHandleScope(handle, 1, &scope);
  return scope;
}

int asym_LoadChildren(SymdbTable* scope, DeclEntity* decl, bool) {
  Ls* children = nullptr;
  alChildDecls(g_asym.store, decl, 0, &children);
  return asymLoadInto(scope, children);
}

// Builds a profile lazily, only when the record has none. For a type it is the discriminant list,
// each entered with mode 1; for a subprogram it comes from asym_SymLoadParams. The returned
// pointer refers into the record and is invalidated when the profile is emplaced again, for
// example by asymProfileListReset.
const std::vector<AsymProfileEntry>* asymParamList(const ASYMHandle& handle) {
  AsymRecord* record = asymSymbolRecord(handle.symbol);
  if (!record) return nullptr;
  int kind = asymHandleKind(handle);
  if (!asym_HasProfile(kind) && kind != ASYM_TYPE) return nullptr;
  if (!record->profile) {
    if (kind == ASYM_TYPE) {
      record->profile.emplace();
      Ls* discriminants = nullptr;
      alDiscriminants(g_asym.store, record->decl, &discriminants);
      for (int i = 1; i <= lsSize(discriminants); ++i) {
        auto* d = static_cast<DeclEntity*>(lsGet(discriminants, i));
        char* text = nullptr;
        alDeclText(g_asym.store, d, &text);
        record->profile->push_back(AsymProfileEntry{d->name ? d->name : "", d, 1, asymTypeMarkOfType(d),
                                                    alHasStaticValue(g_asym.store, d) != 0, asymTextIsBase(text)});
        memFree(text, "alDeclText");
      }
      lsDestroy(discriminants);
    } else {
      asym_SymLoadParams(handle, record->decl);
    }
  }
  return record->profile ? &*record->profile : nullptr;
}

// ---- adding ----

namespace {

// The name a symbol is entered under: an operator symbol ("+") without its
// quotes, as the lookups search it.
std::string asymSymbolName(const char* name) {
  // Strips the operator quotes: "\"+\"" becomes "+" and "\"and\"" becomes "and". A lone quote
  // character is kept as is, since the size must exceed 1. An unclosed "\"abc" becomes "abc".
  std::string text = name ? name : "";
  if (text.size() > 1 && text.front() == '"') {
    text.erase(0, 1);
    if (std::size_t quote = text.find('"'); quote != std::string::npos) text.resize(quote);
  }
  return text;
}

}  // namespace

int asymAddSymbol(const ASYMHandle& scope, const char* name, DeclEntity* decl, DeclEntity* handleDecl, int kind,
                  ASYMHandle* out) {
  if (out) *out = ASYMHandle{};
  SymdbTable* region = asym_HandleRegion(scope);
  if (!region) return asym_Err(0);
  AsymRecord* record = nullptr;
  // The record is made with its profile present, so asymAddParam appends to it instead of it being
  // loaded from the store later.
  asym_SymBodyCreate(kind, decl, 0, &record);
  SymdbSymbol* s = symdb_insert(region, asymSymbolName(name).c_str(), record, kind);
  // The record is freed when the insert fails, so it never outlives a failed entry.
  if (!s) {
    asym_RecordFree(record);
    return asym_Err(0);
  }
  if (out) *out = ASYMHandle{region, s, handleDecl};
  return asym_Err(0);
}

// Like asymAddSymbol, but the new symbol owns a fresh child table. The unquoted name is used both
// as the table's name and as the symbol's.
int asymAddScopeSymbol(const AsymScopeRequest& request) {
  if (request.out) *request.out = ASYMHandle{};
  SymdbTable* region = asym_HandleRegion(request.scope);
  if (!region) return asym_Err(ASYM_BAD_HANDLE);
  SymdbTable* child = nullptr;
  SymdbSymbol* owner =
      asymScopeWithOwner(region, asymSymbolName(request.name).c_str(), request.kind, request.decl, request.scopeFlag,
                         &child);
  if (!owner) return asym_Err(ASYM_NO_STUB);
  if (request.out) *request.out = ASYMHandle{region, owner, request.handleDecl};
  return asym_Err(0);
}

namespace {

// Builds a unit's own scope under the region. out is filled before the context check, so a caller
// sees the new owner even when ASYM_BAD_CONTEXT comes back for a region that has an enclosing
// table.
int asymAddUnit(const ASYMHandle& scope, const char* sepText, const char* name, DeclEntity* decl,
                DeclEntity* handleDecl, int kind, const ASYMHandle& parent, ASYMHandle* out) {
  if (out) *out = ASYMHandle{};
  SymdbTable* region = asym_HandleRegion(scope);
  if (!region) return asym_Err(ASYM_BAD_CONTEXT);
  SymdbTable* child = nullptr;
  SymdbSymbol* owner = asymScopeWithOwner(region, name ? name : "", kind, decl, 0, &child);
  if (!owner) return asym_Err(ASYM_NO_STUB);
  if (out) *out = ASYMHandle{region, owner, handleDecl};
  if (region->enclosing) return asym_Err(ASYM_BAD_CONTEXT);
  // The separate-unit link is made only when both a parent handle and separate text are given, and
  // only if the parent resolves to a scope.
  if (!asymHandleIsNull(parent) && sepText) {
    if (SymdbTable* parentScope = asym_HandleRegion(parent)) symdb_separate_from(region, owner, sepText, parentScope);
  }
  return asym_Err(0);
}

}  // namespace

int asymAddUnitSpec(const ASYMHandle& scope, const char* sepText, const char* name, DeclEntity* decl,
                    DeclEntity* handleDecl, int kind, const ASYMHandle& parent, ASYMHandle* out) {
  return asymAddUnit(scope, sepText, name, decl, handleDecl, kind, parent, out);
}

int asymAddUnitBody(const ASYMHandle& scope, const char* sepText, const char* name, DeclEntity* decl,
                    DeclEntity* handleDecl, int kind, const ASYMHandle& parent, ASYMHandle* out) {
  return asymAddUnit(scope, sepText, name, decl, handleDecl, kind, parent, out);
}

// Gives a name and an owner symbol to an existing unnamed table. The previous symbol's flag 4 is
// cleared first, even if the later steps fail. On success out refers to the enclosing table, not
// to t.
int asymUnitScopeNameSet(const ASYMHandle& scope, const ASYMHandle& parent, const char* sepText,
                         const ASYMHandle& previous, const char* name, int kind, DeclEntity* decl, int scopeFlag,
                         ASYMHandle* out) {
  if (out) *out = scope;
  if (!asymHandleIsNull(previous) && previous.symbol) symdb_symbol_flag4_clear(previous.symbol);
  SymdbTable* t = scope.scope;
  if (!t || !name) return asym_Err(ASYM_BAD_HANDLE);
  symdb_table_name_set(t, name);
  AsymRecord* record = nullptr;
  asym_SymBodyCreate(kind, decl, 0, &record);
  SymdbSymbol* owner = symdb_symbol_new(t, record, kind, scopeFlag);
  if (!owner) {
    asym_RecordFree(record);
    return asym_Err(0);
  }
  // Owned now: it goes with its owner symbol.
  std::erase(g_asym.anonymous, t);
  if (!asymHandleIsNull(parent) && sepText) {
    if (SymdbTable* parentScope = asym_HandleRegion(parent)) symdb_separate_from(t->enclosing, owner, sepText, parentScope);
  }
  if (out) *out = ASYMHandle{t->enclosing, owner, decl};
  return asym_Err(0);
}

// Picks how an object is entered from its base type kind. With no type, k keeps 22 and the object
// becomes a plain symbol.
int asym_AddObject(const ASYMHandle& scope, const char* name, DeclEntity* decl, DeclEntity* type, ASYMHandle* out) {
  if (out) *out = ASYMHandle{};
  ALStore* store = g_asym.store;
  SymdbTable* region = asym_HandleRegion(scope);
  if (!region) return asym_Err(ASYM_BAD_HANDLE);
  if (!name) name = "";
  int k = 22;
  bool tagged = false;
  DeclEntity* base = nullptr;
  if (type) {
    alBaseType(store, type, &base);
    k = asymTypeKind(base);
    // For kind 8, the designated base type is followed when present. If none is found, k stays 8
    // and the plain-object path is taken.
    if (k == 8) {
      DeclEntity* designated = nullptr;
      alDesignatedBaseType(store, type, &designated);
      if (designated) {
        base = designated;
        k = asymTypeKind(base);
      }
    }
    tagged = alIsTagged(store, base) != 0;
  }
  SymdbSymbol* s = nullptr;
  SymdbTable* holder = region;
  // These four kinds get an owned scope of their own. For 10 and 11 it is filled with the base
  // type's members and discriminants. For 19 and 20 it gets the parameter profile, which
  // asym_SymLoadParams also enters as objects.
  if (k == 10 || k == 11 || k == 19 || k == 20) {
    int kind = k == 10 ? ASYM_TASK_OBJECT : k == 11 ? ASYM_PROTECTED_OBJECT
             : k == 19 ? ASYM_ACCESS_SUBPROG_OBJECT : ASYM_ACCESS_PROT_SUBPROG_OBJECT;
    SymdbTable* child = nullptr;
    s = asymKeepCursor([&] { return asymScopeWithOwner(region, name, kind, decl, 1, &child); });
    if (!s) return asym_Err(ASYM_NO_STUB);
    if (k == 10 || k == 11) {
      Ls* members = nullptr;
      alChildDecls(store, base, 0, &members);
      asymLoadInto(child, members);
      Ls* discriminants = nullptr;
      alDiscriminants(store, base, &discriminants);
      asymLoadInto(child, discriminants);
    } else {
      asym_SymLoadParams(ASYMHandle{region, s, decl}, decl);
    }
  } else if (k == 6 || k == 7 || tagged) {
    DeclEntity* source = base;
    if (tagged) {
      source = type;
      if (asymTypeKind(type) == 18) {
        DeclEntity* specific = nullptr;
        alSpecificTypeOf(store, type, &specific);
        if (specific) source = asymTypeMarkOfType(specific);
      }
    }
    // Only an untagged kind-6 type is loaded as an array scope, with its single component object.
    SymdbTable* components = asymComponentScope(source, k == 6 && !tagged);
    AsymRecord* record = nullptr;
    asym_SymBodyCreate(ASYM_COMPOSITE_OBJECT, decl, 0, &record);
    s = components ? symdb_insert_object(region, components, name, record, ASYM_COMPOSITE_OBJECT, 0) : nullptr;
    // If no component scope could be made, or the insert fails, the object is entered again as a
    // plain ASYM_OBJECT.
    if (!s) {
      asym_RecordFree(record);
      return asymAddSymbol(ASYMHandle{region, nullptr, decl}, name, decl, decl, ASYM_OBJECT, out);
    }
  } else {
    return asymAddSymbol(ASYMHandle{region, nullptr, decl}, name, decl, decl, ASYM_OBJECT, out);
  }
  if (out) *out = ASYMHandle{holder, s, decl};
  return asym_Err(0);
}

int asymAddDiscrim(const ASYMHandle& type, const char* name, DeclEntity* decl, DeclEntity* typeDecl,
                   ASYMHandle* out) {
  // For a type handle, the discriminant goes into the type's own scope and is remembered, so
  // asymPendingDiscrimsClear can clear flag 4 on all of them at once.
  if (asymHandleKind(type) == ASYM_TYPE) {
    int st = asym_AddObject(ASYMHandle{type.scope, nullptr, type.decl}, name, decl, typeDecl, out);
    if (st == 0 && out && out->symbol) g_asym.pendingDiscrims.push_back(*out);
    return st;
  }
  return asym_AddObject(type, name, decl, typeDecl, out);
}

int asymPendingDiscrimsClear() {
  for (const ASYMHandle& h : g_asym.pendingDiscrims) symdb_symbol_flag4_clear(h.symbol);
  g_asym.pendingDiscrims.clear();
  return asym_Err(0);
}

int asymAddParam(const ASYMHandle& handle, DeclEntity* param, const char* name, int mode, DeclEntity* type,
                 int hasDefault, int base) {
  AsymRecord* record = asymSymbolRecord(handle.symbol);
  int kind = asymHandleKind(handle);
  // Only profile kinds and types take parameters; anything else is ignored with status 0.
  if (!record || (!asym_HasProfile(kind) && kind != ASYM_TYPE)) return asym_Err(0);
  // The profile is made here if absent, and asymParamList does not rebuild a profile that is
  // present. Once a parameter has been added this way, the deferred load from the store never runs
  // for that record.
  if (!record->profile) record->profile.emplace();
  record->profile->push_back(AsymProfileEntry{name ? name : "", param, mode, type, hasDefault != 0, base != 0});
  return asym_Err(0);
}

int asymAddOperatorParams(const ASYMHandle& op, DeclEntity* left, DeclEntity* right) {
  // Operands are named "left" and "right", both with mode 2, no default and no base flag.
  if (left) asymAddParam(op, left, "left", 2, asymTypeMarkOfType(left), 0, 0);
  if (right) asymAddParam(op, right, "right", 2, asymTypeMarkOfType(right), 0, 0);
  return asym_Err(0);
}

int asymProfileListReset(const ASYMHandle& handle) {
  AsymRecord* record = asymSymbolRecord(handle.symbol);
  // Empties the profile only for profile kinds; a type's discriminant list is left as it is.
  if (record && asym_HasProfile(asymHandleKind(handle))) record->profile.emplace();
  return asym_Err(0);
}

// Rebuilds the profile from the store's parameter list, replacing whatever was there. For a
// function it also sets the symbol's type from the result mark, or from the result type when there
// is no mark.
int asymProfileFromParams(const ASYMHandle& handle) {
  AsymRecord* record = asymSymbolRecord(handle.symbol);
  if (!record || !asym_HasProfile(asymHandleKind(handle))) return asym_Err(0);
  ALStore* store = g_asym.store;
  record->profile.emplace();
  Ls* params = nullptr;
  alParams(store, record->decl, 0, &params);
  for (int i = 1; i <= lsSize(params); ++i) {
    auto* p = static_cast<DeclEntity*>(lsGet(params, i));
    char* text = nullptr;
    alDeclText(store, p, &text);
    record->profile->push_back(AsymProfileEntry{p->name ? p->name : "", p, alParamMode(store, p),
                                                asymTypeMarkOfType(p), alHasStaticValue(store, p) != 0,
                                                asymTextIsBase(text ? text : "")});
    memFree(text, "alDeclText");
  }
  lsDestroy(params);
  if (asymHandleKind(handle) == ASYM_FUNCTION) {
    DeclEntity* result = nullptr;
    alResultType(store, record->decl, &result);
    DeclEntity* mark = nullptr;
    alTypeMarkOf(store, result, &mark);
    if (mark || result) return asymObjectTypeSet(handle, mark ? mark : result);
  }
  return asym_Err(0);
}

int asymScopeEnsure(const ASYMHandle& handle, const char* name, DeclEntity* decl, DeclEntity* type,
                    ASYMHandle* out) {
  if (out) *out = ASYMHandle{};
  SymdbTable* scope = nullptr;
  // With the create flag 0, this only finds an existing scope. One is made under the symbol when
  // missing, with the cursor restored afterwards.
  asymHandleScope(handle, 0, &scope);
  if (!scope && handle.symbol) {
    asymKeepCursor([&] { return symdb_symbol_scope_create(handle.scope, handle.symbol, 1, 1); });
    asymHandleScope(handle, 0, &scope);
  }
  if (!scope) return asym_Err(ASYM_BAD_HANDLE);
  return asym_AddObject(ASYMHandle{scope, nullptr, decl}, name, decl, type, out);
}

int asymScopeSelect(const ASYMHandle& handle, DeclEntity* decl, ASYMHandle* out) {
  // The cursor moves only when the handle has a scope and it differs from the current one.
  if (handle.scope && symdb_cursor() != handle.scope) symdb_cursor_set(handle.scope);
  if (out) *out = ASYMHandle{handle.scope, nullptr, decl};
  return asym_Err(0);
}

int asymScopeNewAnonymous(const ASYMHandle& handle, DeclEntity* decl, ASYMHandle* out) {
  if (out) *out = ASYMHandle{};
  SymdbTable* region = asym_HandleRegion(handle);
  if (!region) return asym_Err(ASYM_BAD_HANDLE);
  // Unnamed tables stay on g_asym.anonymous until asymUnitScopeNameSet gives one an owner.
  SymdbTable* scope = symdb_table_new(region, nullptr, 1);
  if (!scope) return asym_Err(ASYM_BAD_HANDLE);
  g_asym.anonymous.push_back(scope);
  if (out) *out = ASYMHandle{scope, nullptr, decl};
  return asym_Err(0);
}

int asymSymbolHide(const ASYMHandle& handle) {
  if (!asymHandleIsNull(handle) && handle.symbol) symdb_symbol_flag4_clear(handle.symbol);
  return asym_Err(0);
}

int asymSpecLinkClear(const ASYMHandle& handle) {
  if (SymdbTable* region = asym_HandleRegion(handle)) symdb_parent_link_clear(region);
  return asym_Err(0);
}

int asymScopeEnd(const ASYMHandle& handle) {
  SymdbTable* region = asym_HandleRegion(handle);
  // True when there is no region, or the region's enclosing table is missing or has no owner.
  // Temporary tables are freed only in that case and only when there is a symbol, which happens
  // before the region check below.
  bool enclosingNull = !(region && region->enclosing && region->enclosing->owner);
  if (enclosingNull && handle.symbol) asymTempTablesFree(handle);
  if (!region) return asym_Err(ASYM_BAD_HANDLE);
  int kind = asymHandleKind(handle);
  // These kinds, a complete table, or a declaration inside a generic unit cause the cursor to
  // return to the region's database instead of queuing the region.
  bool leave = kind == 10 || kind == 6 || kind == 8 || kind == 20 || kind == 22 || kind == 4 || kind == 3 ||
               kind == 11 || (region->flags & SYMDB_TABLE_COMPLETE);
  if (!leave && handle.decl) {
    DeclEntity* unit = nullptr;
    alEnclosingUnit(g_asym.store, handle.decl, &unit);
    leave = unit && alIsGeneric(g_asym.store, unit);
  }
  if (leave) {
    symdb_cursor_set_db(region);
  } else if (enclosingNull && handle.symbol && !symdb_symbol_flag3(handle.symbol) &&
             std::find(g_asym.freeQueue.begin(), g_asym.freeQueue.end(), region) == g_asym.freeQueue.end()) {
    g_asym.freeQueue.insert(g_asym.freeQueue.begin(), region);
  }
  return asym_Err(0);
}

int asymIncompleteArray(const ASYMHandle& array, const ASYMHandle& component) {
  // The pair is only recorded here, for later processing elsewhere.
  g_asym.incompleteArrays.emplace_back(array, component);
  return asym_Err(0);
}

int asymAddIdToScope(const ASYMHandle& handle, DeclEntity* decl, ASYMHandle* out) {
  if (out) *out = ASYMHandle{};
  SymdbTable* region = asym_HandleRegion(handle);
  if (!region) return asym_Err(ASYM_BAD_HANDLE);
  return asym_SymAddIdToTable(region, decl, out);
}

namespace {

int asymContentsLoad(const ASYMHandle& handle, bool deep) {
  int alKind = asym_AlKind(handle.decl);
  // Subprograms, loader kinds 23 and 24, have no scope to fill, only a profile to build.
  if (alKind == 23 || alKind == 24) {
    asymParamList(handle);
    return asym_Err(0);
  }
  // Only loader kinds 21, 25, 27 and 20 have contents; for the rest this returns 0 and does
  // nothing.
  if (alKind != 21 && alKind != 25 && alKind != 27 && alKind != 20) return asym_Err(0);
  SymdbTable* scope = nullptr;
  asymHandleScope(handle, 0, &scope);
  if (!scope) {
    // Made on demand now: the load callback fills it.
    asymHandleScope(handle, 1, &scope);
  } else {
    // An existing scope is refilled from the store's child declarations. A new scope is not, since
    // its load callback fills it.
    asym_LoadChildren(scope, handle.decl, deep);
  }
  // The deep form also builds the profile of every subprogram found in the scope.
  if (scope && deep) asymDeepLoad(scope, 0);
  return asym_Err(0);
}

}  // namespace

int asymHandleContentsLoad(const ASYMHandle& handle) { return asymContentsLoad(handle, false); }
int asymHandleContentsLoadDeep(const ASYMHandle& handle) { return asymContentsLoad(handle, true); }

// Gives a the same separate-unit link b has: b's separate text, attached under the separate parent
// of b's scope. Nothing is done if either of these is missing or a has no symbol.
int asymCopyParentLib(const ASYMHandle& a, const ASYMHandle& b) {
  const char* text = symdb_symbol_sep_text(b.symbol);
  SymdbTable* bScope = nullptr;
  asymHandleScope(b, 0, &bScope);
  SymdbTable* parent = bScope ? symdb_separate_parent(bScope) : nullptr;
  if (text && parent && a.symbol) symdb_separate_from(a.scope, a.symbol, text, parent);
  return asym_Err(0);
}

// ---- profiles ----

int asym_SymLoadParams(const ASYMHandle& subprogram, DeclEntity* decl) {
  AsymRecord* record = asymSymbolRecord(subprogram.symbol);
  if (!record) return asym_Err(0);
  // Only the first call loads; a present profile, even an empty one, makes later calls return at
  // once.
  if (record->profile) return asym_Err(0);
  record->profile.emplace();
  ALStore* store = g_asym.store;
  int alKind = asym_AlKind(decl);
  DeclEntity* source = decl;
  // For these loader kinds the parameters and result come from the declaration's type mark, when
  // it has one, instead of from the declaration itself.
  if (alKind == 20 || alKind == 6 || alKind == 16 || alKind == 19) {
    if (DeclEntity* mark = asymTypeMarkOfType(decl)) source = mark;
  }
  // Declarations with origin 3, treated as predefined at 662, take their profile from the store's
  // two operands rather than from a parameter list.
  if (alDeclOrigin(store, decl) == 3) {
    DeclEntity* left = nullptr;
    DeclEntity* right = nullptr;
    alOperatorOperands(store, decl, &left, &right);
    asymAddOperatorParams(subprogram, left, right);
  } else {
    Ls* params = nullptr;
    alParams(store, source, 0, &params);
    // Parameters are also entered as objects in the subprogram's own scope, except for loader kind
    // 19, whose parameters go only into the profile.
    SymdbTable* scope = alKind == 19 ? nullptr : asym_HandleRegion(subprogram);
    for (int i = 1; i <= lsSize(params); ++i) {
      auto* p = static_cast<DeclEntity*>(lsGet(params, i));
      char* text = nullptr;
      alDeclText(store, p, &text);
      DeclEntity* type = asymTypeMarkOfType(p);
      record->profile->push_back(AsymProfileEntry{p->name ? p->name : "", p, alParamMode(store, p), type,
                                                  alHasStaticValue(store, p) != 0, asymTextIsBase(text ? text : "")});
      memFree(text, "alDeclText");
      if (scope) asym_AddObject(ASYMHandle{scope, nullptr, p}, p->name, p, type, nullptr);
    }
    lsDestroy(params);
  }
  int kind = asymHandleKind(subprogram);
  if (kind == ASYM_FUNCTION || kind == ASYM_ACCESS_SUBPROG_OBJECT) {
    DeclEntity* result = nullptr;
    alResultType(store, source, &result);
    // When the type mark gives no result type, the declaration itself is asked.
    if (!result && source != decl) alResultType(store, decl, &result);
    DeclEntity* mark = nullptr;
    alTypeMarkOf(store, result, &mark);
    if (int st = asymObjectTypeSet(subprogram, mark ? mark : result)) return st;
  }
  return asym_Err(0);
}

// ---- the loader ----

int asym_SymAddIdToTable(SymdbTable* scope, DeclEntity* decl, ASYMHandle* out) {
  if (out) *out = ASYMHandle{};
  if (!scope || !decl) return asym_Err(0);
  ALStore* store = g_asym.store;
  int alKind = asym_AlKind(decl);
  if (alKind == 29) return asym_Err(0);
  int kind = asym_SymKindOf(decl);
  const std::string unquoted = asymSymbolName(decl->name);
  const char* name = unquoted.c_str();
  SymdbSymbol* s = nullptr;
  bool predefined = alDeclOrigin(store, decl) == 3;
  // Units get deferred records, so their profiles are built later by asymParamList.
  if (asymIsUnitKind(kind) && !predefined) {
    AsymRecord* record = nullptr;
    asym_SymBodyCreate(kind, decl, 1, &record);
    DeclEntity* enclosingUnit = nullptr;
    DeclEntity* renamed = nullptr;
    alEnclosingUnit(store, decl, &enclosingUnit);
    alRenamedEntity(store, decl, &renamed);
    // A renaming of a package, task or protected unit nested in another unit is bound to the
    // renamed unit's own symbol. The libraries are searched in order, and the first one that finds
    // it wins.
    if ((kind == ASYM_PACKAGE || kind == ASYM_TASK || kind == ASYM_PROTECTED) && enclosingUnit && renamed) {
      ASYMHandle target;
      Ls* path = nullptr;
      alFullPath(store, renamed, &path);
      for (AsymLibrary& lib : g_asym.libraries) {
        if (!lib.scope) continue;
        asym_LookupEntity(lib.scope, renamed->longName ? renamed->longName : renamed->name, path, &target);
        if (target.symbol) break;
      }
      lsDestroy(path);
      if (target.symbol) {
        // The renamed unit's scope is made now, under its own holder, so the
        // renaming shares it.
        symdb_child_table(target.scope, target.symbol, 1);
        s = symdb_symbol_body_set(scope, name, record, kind, target.symbol);
      }
      // When the renamed unit is not found, or binding fails, nothing is entered and the status is
      // still 0.
      if (!s) {
        asym_RecordFree(record);
        return asym_Err(0);
      }
    } else {
      s = symdb_insert_id(scope, name, record, kind, asymLoaderScopeFlag(alKind));
      if (!s) asym_RecordFree(record);
    }
  } else if (asymIsObjectKind(kind)) {
    DeclEntity* mark = nullptr;
    alObjectTypeMark(store, decl, &mark);
    // The object's own type mark is preferred, with the mark of its type as the fallback.
    if (!mark) mark = asymTypeMarkOfType(decl);
    ASYMHandle h;
    int st = asym_AddObject(ASYMHandle{scope, nullptr, decl}, name, decl, mark, &h);
    if (st == 0 && out) *out = ASYMHandle{scope, h.symbol, decl};
    return st;
  } else {
    AsymRecord* record = nullptr;
    asym_SymBodyCreate(kind, decl, 1, &record);
    s = symdb_insert(scope, name, record, kind);
    if (!s) {
      asym_RecordFree(record);
      return asym_Err(0);
    }
    // An enumeration literal loaded while an enumeration type is pending also gets its literal
    // function, entered in the owner of the scope. If the table has no owner, a handle on the
    // scope itself is used.
    if (kind == ASYM_ENUM_LITERAL && !asymHandleIsNull(g_asym.pendingEnumType)) {
      ASYMHandle owner;
      asymTableOwnerHandle(scope, &owner);
      if (asymHandleIsNull(owner)) owner = ASYMHandle{scope, nullptr, decl};
      asymAddEnumLiteralFunction(owner, name, nullptr, nullptr, g_asym.pendingEnumType.decl, decl);
    }
    if (kind == ASYM_TYPE && alIsType(store, decl)) {
      DeclEntity* base = nullptr;
      alBaseType(store, decl, &base);
      std::int16_t typeKind = asymTypeKind(decl);
      // Literals are loaded with this type set as pending, and the previous pending type is
      // restored afterwards so nested loads keep their own. They go into loadScope when a list
      // load is running, so they sit beside the type rather than inside it.
      if (asymTypeKind(base) == 2) {
        ASYMHandle saved = g_asym.pendingEnumType;
        g_asym.pendingEnumType = ASYMHandle{scope, s, decl};
        Ls* literals = nullptr;
        alEnumLiterals(store, decl, &literals);
        asymLoadInto(g_asym.loadScope ? g_asym.loadScope : scope, literals);
        g_asym.pendingEnumType = saved;
      }
      // For a kind-7 or tagged type, each component is entered as an object in the type's own
      // scope, and that scope is made if missing.
      if (typeKind == 7 || alIsTagged(store, decl)) {
        Ls* components = nullptr;
        alComponents(store, decl, &components);
        ASYMHandle type{scope, s, decl};
        for (int i = 1; i <= lsSize(components); ++i) {
          auto* c = static_cast<DeclEntity*>(lsGet(components, i));
          asymScopeEnsure(type, c->name, c, asymTypeMarkOfType(c), nullptr);
        }
        lsDestroy(components);
      }
      if (alIsTagged(store, decl)) g_asym.taggedTypes[decl] = ASYMHandle{scope, s, decl};
      // Every type except kind 1 gets the predefined operators its representation mask selects.
      if (typeKind != 1) asymPredefinedOperators(ASYMHandle{scope, s, decl});
    }
  }
  if (out) *out = ASYMHandle{scope, s, decl};
  return asym_Err(0);
}

}  // namespace ada
