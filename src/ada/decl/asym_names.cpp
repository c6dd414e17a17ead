// Name candidates: the declarations of a name inside one scope, the
// candidates of a selected name, the operator lookup cache, the filters that
// thin a candidate list before overload resolution, and the subprograms a
// derived type inherits.
#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include "ada/decl/al_internal.h"
#include "ada/decl/asym.h"
#include "ada/decl/asym_internal.h"
#include "util/containers/ls.h"
#include "util/memory/mem.h"
#include "util/text/str.h"

namespace ada {

namespace {

// The operator cache holds at most this many lookups. The newest sits in front and the oldest is
// dropped first.
constexpr std::size_t kAsymCacheEntries = 5;

// A copy by value, so a cache entry does not depend on the list it came from.
std::vector<ASYMHandle> asymListCopy(Ls* list) {
  std::vector<ASYMHandle> out;
  for (int i = 1; i <= lsSize(list); ++i) out.push_back(asymHandleListGet(list, i));
  return out;
}

// A null declaration is never found.
bool asymListHasDecl(Ls* list, const DeclEntity* decl) {
  for (int i = 1; decl && i <= lsSize(list); ++i) {
    if (asymHandleListGet(list, i).decl == decl) return true;
  }
  return false;
}

std::int16_t asymTypeKindOf(DeclEntity* type) {
  std::int16_t k = 22;
  alTypeKind(g_asym.store, type, &k);
  return k;
}

// Whether a type declaration is a partial view: incomplete, private or a
// tagged record (for a class-wide type, its specific type decides).
bool asymIsPartialView(DeclEntity* decl) {
  // Incomplete types count at once. A class-wide type, kind 18, is judged by its specific type.
  // Otherwise kinds 12 and 13 and tagged records count as partial views.
  ALStore* store = g_asym.store;
  if (alIsIncompleteType(store, decl)) return true;
  DeclEntity* type = nullptr;
  alTypeOf(store, decl, &type);
  if (asymTypeKindOf(type) == 18) {
    DeclEntity* specific = nullptr;
    alSpecificTypeOf(store, type, &specific);
    type = specific;
  }
  std::int16_t k = asymTypeKindOf(type);
  return k == 12 || k == 13 || alIsTaggedRecord(store, type);
}

// The derivable-subprogram walk: the type mark, its class-wide type, the
// target list and the predefined switch.
struct AsymDerivable {
  // The type mark that parameters and results are matched against.
  DeclEntity* mark = nullptr;
  // The class-wide type of the mark. It stays null for an untagged mark.
  DeclEntity* classWide = nullptr;
  // The list the walk appends to. It belongs to the caller of asymLookupDerivableSubs.
  Ls* list = nullptr;
  // The predefined switch lets declarations of origin 3 through.
  bool predefined = false;
};
AsymDerivable g_asymDerivable;

// A parameter uses the type directly, or through an implicit access type of kind 8 that designates
// it.
bool asymUsesType(DeclEntity* paramType, DeclEntity* y) {
  if (!y || !paramType) return false;
  if (paramType == y) return true;
  ALStore* store = g_asym.store;
  if (alIsImplicit(store, paramType) && asymTypeKindOf(paramType) == 8) {
    DeclEntity* designated = nullptr;
    alDeclType(store, paramType, &designated);
    return designated == y;
  }
  return false;
}

// The walk collects procedures and functions, other than generic formals, whose result or any
// parameter uses the mark or its class-wide type. A class-wide use by an origin-2 declaration is
// skipped when that declaration has the same parent as the mark.
int asym_CBLookupDerivableSubs(SymdbTable* holder, SymdbSymbol* symbol) {
  ASYMHandle h{holder, symbol, asymSymbolDecl(symbol)};
  int kind = asymHandleKind(h);
  if (kind != ASYM_PROCEDURE && kind != ASYM_FUNCTION) return 0;
  ALStore* store = g_asym.store;
  DeclEntity* d = h.decl;
  if (alIsGenericFormal(store, d)) return 0;
  const std::vector<AsymProfileEntry>* params = asymParamList(h);
  AsymRecord* record = asymSymbolRecord(symbol);
  const AsymDerivable& st = g_asymDerivable;
  DeclEntity* result = record ? record->resultType : nullptr;
  bool usesMark = result && result == st.mark;
  bool usesClassWide = result && result == st.classWide;
  for (const AsymProfileEntry& e : params ? *params : std::vector<AsymProfileEntry>{}) {
    usesMark = usesMark || asymUsesType(e.type, st.mark);
    usesClassWide = usesClassWide || asymUsesType(e.type, st.classWide);
  }
  if (!usesMark && !usesClassWide) return 0;
  int origin = alDeclOrigin(store, d);
  if (usesClassWide && origin == 2) {
    DeclEntity* parent = nullptr;
    DeclEntity* markParent = nullptr;
    alParent(store, d, &parent);
    alParent(store, st.mark, &markParent);
    if (parent == markParent) return 0;
  }
  if (!st.predefined && origin == 3) return 0;
  // The handle is copied to the heap, because the list keeps items by pointer.
  auto* copy = static_cast<ASYMHandle*>(memAlloc(sizeof(ASYMHandle), "asym_CBLookupDerivableSubs"));
  *copy = h;
  lsInsert(st.list, LS_LAST, copy);
  return 0;
}

int asymCBScopeTypes(SymdbTable* holder, SymdbSymbol* symbol);
Ls* g_asymScopeTypes = nullptr;
// Only type handles are collected, into the list that asymScopeTypes set for this walk.
int asymCBScopeTypes(SymdbTable* holder, SymdbSymbol* symbol) {
  ASYMHandle h{holder, symbol, asymSymbolDecl(symbol)};
  if (asymHandleKind(h) == ASYM_TYPE) asym_ListAppend(g_asymScopeTypes, h);
  return 0;
}

}  // namespace

// ---- one scope ----

int asym_LookupInTable(SymdbTable* scope, const char* name, const ASYMHandle& context, Ls** list) {
  // The list is created even when the scope or name is null, so callers can always read it. The
  // quotes are stripped only when the name is longer than one character.
  if (!list) return asym_Err(0);
  if (!*list) *list = asymHandleListNew();
  if (!scope || !name) return asym_Err(0);
  std::string text = name;
  if (text.size() > 1 && text.front() == '"') {
    text.erase(0, 1);
    if (std::size_t quote = text.find('"'); quote != std::string::npos) text.resize(quote);
  }
  // The same state switch as in asym_Lookup. There is no character-literal match and no
  // use-visible list, and the context serves as the place for the private-part check.
  AsymLookupState saved = g_asym.lookup;
  AsymLookupState& st = g_asym.lookup;
  st.candidates = *list;
  st.useVisible = nullptr;
  st.found = false;
  st.goOn = true;
  st.charLiteral = nullptr;
  st.handle = context;
  symdb_lookup_all(scope, text.c_str(), asym_CBAddMatch);
  asym_PruneDuplicates(*list);
  g_asym.lookup = saved;
  return asym_Err(0);
}

int asymLookupInScope(const ASYMHandle& scope, const char* name, const ASYMHandle& context, Ls** list) {
  if (list && !*list) *list = asymHandleListNew();
  SymdbTable* region = asym_HandleRegion(scope);
  if (!region) return asym_Err(ASYM_BAD_HANDLE);
  return asym_LookupInTable(region, name, context, list);
}

// For a package or protected body, the spec is also searched. It is searched with the null
// context, which turns off the private-part check in asym_CBAddMatch.
int asymLookupSubprogram(const ASYMHandle& scope, const char* name, const ASYMHandle& context, Ls** list) {
  if (int st = asymLookupInScope(scope, name, context, list)) return st;
  int kind = asymHandleKind(scope);
  if (kind == ASYM_PACKAGE_BODY || kind == ASYM_PROTECTED_BODY) {
    ASYMHandle spec;
    if (int st = asymParentUnit(scope, 0, &spec)) return st;
    if (!asymHandleIsNull(spec)) return asymLookupInScope(spec, name, ASYMHandle{}, list);
  }
  return asym_Err(0);
}

// The name is resolved against three regions: x for the place of the context, y for its library
// unit and z for the prefix. Candidates come from child units, from the prefix itself when the
// place is inside it, and from its body, spec and implicit object, and are then filtered.
int asymLookupSelectedComp(const ASYMHandle& context, const ASYMHandle& prefix, const char* selector, Ls** list) {
  if (!list) return asym_Err(0);
  if (!*list) *list = asymHandleListNew();
  int kind = asymHandleKind(prefix);
  SymdbTable* x = asym_HandleRegion(context);
  if (!x) return asym_Err(ASYM_BAD_HANDLE);
  ASYMHandle libraryUnit;
  asymLibraryUnitOf(context, &libraryUnit);
  SymdbTable* y = asymHandleIsNull(libraryUnit) ? nullptr : asym_HandleRegion(libraryUnit);
  SymdbTable* z = asym_HandleRegion(prefix);
  if (!z || !selector) return asym_Err(0);
  std::string name = selector;
  if (!name.empty() && name.front() == '"') {
    name.erase(0, 1);
    if (std::size_t quote = name.find('"'); quote != std::string::npos) name.resize(quote);
  }
  // Child units named through their parent.
  auto selectedUnit = [&](SymdbTable* unitScope, const char* parentText) {
    if (!y || !unitScope) return;
    SymdbTable* found = symdb_lookup_selected(y, unitScope, parentText, name.c_str());
    if (found && found->owner) {
      ASYMHandle h{found->enclosing, found->owner, asymSymbolDecl(found->owner)};
      if (!asym_ListHas(*list, h)) asym_ListAppend(*list, h);
    }
  };
  // When flag 3 of the prefix symbol is set, the owning symbol that symdb_symbol_scope reports is
  // used, with no parent text. Otherwise the prefix's own region is used, with its long name as
  // the parent text. In both cases this happens only when asymTableHandle gives the null handle.
  if (prefix.symbol && symdb_symbol_flag3(prefix.symbol)) {
    SymdbTable* holder = nullptr;
    SymdbSymbol* owner = nullptr;
    if (symdb_symbol_scope(prefix.scope, prefix.symbol, &holder, &owner) == 0 && owner) {
      ASYMHandle renamed{holder, owner, asymSymbolDecl(owner)};
      ASYMHandle up;
      asymTableHandle(renamed, &up);
      if (asymHandleIsNull(up)) selectedUnit(asym_HandleRegion(renamed), nullptr);
    }
  } else {
    ASYMHandle up;
    asymTableHandle(prefix, &up);
    if (prefix.scope && asymHandleIsNull(up)) selectedUnit(z, asym_LongName(prefix.decl).c_str());
  }
  // Inside test: the prefix's own declarations are visible from outside
  // for packages, tasks and protected units, else only from inside.
  bool inside = kind == 10 || kind == 8 || kind == 6 || kind == 7 || kind == 5 || kind == 22 || kind == 20 ||
                kind == 21 || kind == 19;
  SymdbTable* prefixBody = nullptr;
  SymdbTable* libraryLevel = nullptr;
  SymdbTable* t = x;
  // The walk goes out from the place. Meeting the prefix's table marks the place as inside it.
  // Meeting a table whose parent table is the prefix marks that table as its body and stops the
  // walk. At library level the walk continues through the separate parent of the library-level
  // table, for at most kAlChainLimit steps.
  for (int steps = 0; t && !prefixBody && steps < kAlChainLimit; ++steps) {
    if (t == z) {
      inside = true;
    } else if (symdb_parent_table(t) == z) {
      inside = true;
      prefixBody = t;
      break;
    }
    if (t->enclosing && !t->enclosing->enclosing) libraryLevel = t;
    if (t->enclosing && t->enclosing->enclosing) {
      t = t->enclosing;
    } else {
      SymdbTable* next = libraryLevel ? symdb_separate_parent(libraryLevel) : nullptr;
      libraryLevel = nullptr;
      t = next;
    }
  }
  if (!inside) inside = asym_SeparateWalk(x, z);
  if (inside) {
    if (int st = asymLookupInScope(prefix, name.c_str(), context, list)) return st;
  }
  // The body's own declarations are searched whether or not the inside test passed, and the spec
  // of the prefix is always searched.
  if (prefixBody) asym_LookupInTable(prefixBody, name.c_str(), context, list);
  ASYMHandle spec;
  asymParentUnit(prefix, 0, &spec);
  if (!asymHandleIsNull(spec)) {
    if (int st = asymLookupInScope(spec, name.c_str(), context, list)) return st;
  }
  if (kind == ASYM_FUNCTION || kind == ASYM_ACCESS_SUBPROG_OBJECT) {
    AsymRecord* record = asymSymbolRecord(prefix.symbol);
    if (record && !asymHandleIsNull(record->implicitObject)) {
      if (int st = asymLookupInScope(record->implicitObject, name.c_str(), context, list)) return st;
    }
  }
  // Components are selected through objects, discriminants of tasks also
  // through the task.
  if (kind != 7 && kind != 12 && kind != 16 && kind != 21) {
    ALStore* store = g_asym.store;
    // Objects that are discriminants or components are removed, except discriminants selected
    // through a task type or a task. The index advances only when nothing is deleted.
    for (int i = 1; i <= lsSize(*list);) {
      ASYMHandle h = asymHandleListGet(*list, i);
      int k = asymHandleKind(h);
      int alKind = asym_AlKind(h.decl);
      bool discriminant = alKind == 7;
      bool component = alKind == 20 && alIsComponent(store, h.decl);
      bool drop = (k == ASYM_OBJECT || k == ASYM_COMPOSITE_OBJECT) && (discriminant || component) &&
                  !(discriminant && (kind == ASYM_TASK_TYPE || kind == ASYM_TASK));
      if (drop) {
        lsDelete(*list, i);
      } else {
        ++i;
      }
    }
  }
  asymFilterCandidates(*list);
  return asym_Err(0);
}

// When the unit found is a body, its spec is returned. That spec may be the null handle.
int asymLookupSelectedUnitSpec(const ASYMHandle& a, const ASYMHandle& b, const char* parentText, const char* name,
                               ASYMHandle* out) {
  if (out) *out = ASYMHandle{};
  SymdbTable* found = symdb_lookup_selected(a.scope, b.scope, parentText, name);
  if (!found || !found->owner) return asym_Err(0);
  ASYMHandle unit{found->enclosing, found->owner, asymSymbolDecl(found->owner)};
  if (alIsSpec(g_asym.store, unit.decl)) {
    if (out) *out = unit;
    return asym_Err(0);
  }
  ASYMHandle spec;
  if (int st = asymParentUnit(unit, 0, &spec)) return st;
  if (out) *out = spec;
  return asym_Err(0);
}

// Only declarations registered through asymTaggedTypeAdd resolve. Any other declaration gives the
// null handle.
int asymDeclToHandle(DeclEntity* decl, ASYMHandle* out) {
  if (!out) return asym_Err(0);
  *out = ASYMHandle{};
  if (!decl) return asym_Err(0);
  auto it = g_asym.taggedTypes.find(decl);
  if (it != g_asym.taggedTypes.end()) *out = it->second;
  return asym_Err(0);
}

int asymLookupInType(DeclEntity* type, const char* name, Ls** list) {
  if (list && !*list) *list = asymHandleListNew();
  ASYMHandle h;
  asymDeclToHandle(type, &h);
  ASYMHandle unit;
  // A type with no registered handle, or whose table handle cannot be read, gives ASYM_OPERATOR.
  if (!h.scope || asymTableHandle(h, &unit) != 0) return asym_Err(ASYM_OPERATOR);
  if (!asymHandleIsNull(unit)) asymLookupInScope(unit, name, ASYMHandle{}, list);
  // The units around the ancestors, depth first, each once in a row.
  DeclEntity* lastUnit = unit.decl;
  std::vector<DeclEntity*> pending;
  // Parents are pushed in reverse, so the first parent is popped first and the ancestors are
  // visited depth first.
  auto pushParents = [&](DeclEntity* d) {
    Ls* parents = nullptr;
    alParentTypes(g_asym.store, d, &parents);
    for (int i = lsSize(parents); i >= 1; --i) pending.push_back(static_cast<DeclEntity*>(lsGet(parents, i)));
    lsDestroy(parents);
  };
  pushParents(type);
  for (int steps = 0; !pending.empty() && steps < kAlChainLimit; ++steps) {
    DeclEntity* ancestor = pending.back();
    pending.pop_back();
    ASYMHandle ah;
    asymDeclToHandle(ancestor, &ah);
    ASYMHandle around;
    if (asymTableHandle(ah, &around) != 0) continue;
    // Only a unit equal to the one just searched is skipped. The same unit met again later is
    // searched again, and asymLookupPrimitiveOps prunes the repeats.
    if (!asymHandleIsNull(around) && around.decl != lastUnit) asymLookupInScope(around, name, ASYMHandle{}, list);
    lastUnit = around.decl;
    pushParents(ancestor);
  }
  return asym_Err(0);
}

int asymLookupPrimitiveOps(DeclEntity* type, const char* text, Ls** list) {
  if (list && !*list) *list = asymHandleListNew();
  if (!list) return asym_Err(0);
  Ls* found = nullptr;
  // On failure the partial list is freed before the status is returned.
  if (int st = asymLookupInType(type, text, &found)) {
    asymHandleListFree(found);
    return st;
  }
  // The units of a type and of its ancestors may be the same unit reached
  // twice; an operation counts once.
  asym_PruneDuplicates(found);
  for (int i = 1; i <= lsSize(found); ++i) {
    ASYMHandle h = asymHandleListGet(found, i);
    int kind = asymHandleKind(h);
    if ((kind == ASYM_PROCEDURE || kind == ASYM_FUNCTION) && !asym_ListHas(*list, h)) asym_ListAppend(*list, h);
  }
  asymHandleListFree(found);
  return asym_Err(0);
}

// ---- the operator cache ----

int asymLookupCached(const ASYMHandle& scope, const char* name, Ls** list, Ls** useVisible) {
  if (list && !*list) *list = asymHandleListNew();
  if (useVisible && !*useVisible) *useVisible = asymHandleListNew();
  // Only a non-null scope that has a symbol, or whose declaration has ALDeclKind 12, is cacheable.
  // Any other scope returns with empty lists and no lookup at all.
  bool cacheable = !asymHandleIsNull(scope) && (scope.symbol || asym_AlKind(scope.decl) == 12);
  if (!cacheable || !name) return asym_Err(0);
  if (g_asym.cache) {
    for (const AsymCacheEntry& e : *g_asym.cache) {
      // A hit is keyed by the scope's declaration and by the name without case. Its copies are
      // appended to the caller's lists.
      if (e.scope.decl != scope.decl || strICmp(e.name.c_str(), name) != 0) continue;
      for (const ASYMHandle& h : e.candidates) asym_ListAppend(list ? *list : nullptr, h);
      for (const ASYMHandle& h : e.useVisible) asym_ListAppend(useVisible ? *useVisible : nullptr, h);
      return asym_Err(0);
    }
  }
  // On a miss the full lookup runs, STANDARD included, and its result is stored.
  if (int st = asym_Lookup(scope, 1, name, list, useVisible)) return st;
  asym_CacheUpdate(scope, name, list ? *list : nullptr, useVisible ? *useVisible : nullptr);
  return asym_Err(0);
}

int asym_CacheUpdate(const ASYMHandle& scope, const char* name, Ls* list, Ls* useVisible) {
  // With the cache off nothing is stored. A null name is stored as the empty name.
  if (!g_asym.cache) return 0;
  auto& cache = *g_asym.cache;
  if (cache.size() >= kAsymCacheEntries) cache.pop_back();
  // The snapshot holds the whole lists. Candidates the caller's lists held before the lookup are
  // cached as well.
  cache.push_front(AsymCacheEntry{scope, name ? name : "", asymListCopy(list), asymListCopy(useVisible)});
  return 0;
}

void asym_CopyASYMHandleList(Ls* from, Ls* to) {
  if (!from || !to) return;
  for (int i = 1; i <= lsSize(from); ++i) asym_ListAppend(to, asymHandleListGet(from, i));
}

int asymLookupCacheReset() {
  // emplace sets up an empty cache. This turns caching on and drops any earlier entries.
  g_asym.cache.emplace();
  return 0;
}

int asymLookupCacheFree() {
  // Resetting the optional turns caching off until the next asymLookupCacheReset.
  g_asym.cache.reset();
  return 0;
}

// -1 means caching is off, while 0 is an empty cache.
int asymLookupCacheSize() { return g_asym.cache ? static_cast<int>(g_asym.cache->size()) : -1; }

// ---- thinning candidate lists ----

int asymFilterCandidates(Ls* list) {
  // A candidate is removed when another view it has is also in the list. For a type that is a
  // partial view, or a constant without a static value, the other view comes from alOtherView or
  // alOtherViewRel. For kinds outside the type and object groups, it is the spec from
  // asymParentUnit.
  ALStore* store = g_asym.store;
  for (int i = 1; i <= lsSize(list);) {
    ASYMHandle x = asymHandleListGet(list, i);
    int kind = asymHandleKind(x);
    DeclEntity* d = x.decl;
    bool remove = false;
    if (kind == ASYM_TYPE) {
      if (asymIsPartialView(d)) {
        DeclEntity* other = nullptr;
        alOtherView(store, d, &other);
        remove = other && asymListHasDecl(list, other);
      }
    } else if (kind == 12 || kind == 16 || kind == 7 || kind == 21 || kind == 17) {
      DeclEntity* other = nullptr;
      if (alIsConstant(store, d) && !alHasStaticValue(store, d)) alOtherViewRel(store, d, &other);
      if (other) {
        remove = asymListHasDecl(list, other);
      } else if (asym_AlKind(d) == 7) {
        // A discriminant stands alone.
        for (int j = lsSize(list); j >= 1; --j) {
          if (j != i) lsDelete(list, j);
        }
        return asym_Err(0);
      }
    } else {
      ASYMHandle spec;
      asymParentUnit(x, 0, &spec);
      remove = !asymHandleIsNull(spec) && asymListHasDecl(list, spec.decl);
    }
    if (remove) {
      lsDelete(list, i);
    } else {
      ++i;
    }
  }
  return asym_Err(0);
}

// Homographs are thinned. A subprogram whose lower-cased profile equals that of an earlier
// declared one is deleted. An earlier implicit one, of origin 2, is deleted when a later one
// shares its profile. For example, declared F(Integer) followed by use-visible G(Integer) drops G.
// Nothing is done when there is no use-visible list, when it is as long as the list, or when the
// list has fewer than two items.
int asymPruneUsedHomos(Ls* list, Ls* useVisible) {
  int n = lsSize(list);
  if (lsSize(useVisible) == 0 || n == lsSize(useVisible) || n < 2) return asym_Err(0);
  std::unordered_map<std::string, int> declared;
  std::unordered_map<std::string, int> implicit;
  std::vector<bool> marked(static_cast<std::size_t>(n) + 1, false);
  // fold frees the profile text it is given and returns a lower-cased copy.
  auto fold = [](char* text) {
    std::string s = text ? text : "";
    memFree(text, "asymParamProfile");
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
  };
  for (int i = 1; i <= n; ++i) {
    ASYMHandle x = asymHandleListGet(list, i);
    int kind = asymHandleKind(x);
    if (kind != ASYM_FUNCTION && kind != ASYM_PROCEDURE && kind != ASYM_ENTRY) continue;
    std::string profile = fold(asymParamProfile(x));
    bool hit = false;
    if (declared.count(profile)) {
      marked[static_cast<std::size_t>(i)] = true;
      hit = true;
    }
    if (auto it = implicit.find(profile); it != implicit.end()) {
      marked[static_cast<std::size_t>(it->second)] = true;
      hit = true;
    }
    // Use-visible candidates and candidates that already hit are never recorded. The first index
    // stays recorded for each profile.
    if (hit || asym_ListHas(useVisible, x)) continue;
    (alDeclOrigin(g_asym.store, x.decl) == 2 ? implicit : declared).emplace(profile, i);
  }
  // Deleting from the end keeps the marked positions valid.
  for (int i = n; i >= 1; --i) {
    if (marked[static_cast<std::size_t>(i)]) lsDelete(list, i);
  }
  return asym_Err(0);
}

// ---- derived types ----

int asymLookupDerivableSubs(const ASYMHandle& type, Ls** list, int includePredefined) {
  if (!list) return asym_Err(0);
  if (!*list) *list = asymHandleListNew();
  ALStore* store = g_asym.store;
  ASYMHandle base = type;
  // The walk follows the first members while the type has ALDeclKind 18 and a non-null first
  // member, for at most kAlChainLimit steps.
  for (int i = 0; i < kAlChainLimit; ++i) {
    AsymRecord* record = asymSymbolRecord(base.symbol);
    if (asymHandleKind(base) != ASYM_TYPE || asym_AlKind(base.decl) != 18 || !record || record->members.empty() ||
        asymHandleIsNull(record->members.front())) {
      break;
    }
    base = record->members.front();
  }
  // The base's table must have an enclosing table and an owner symbol. The owner's kind decides
  // which subprograms derive.
  SymdbTable* s = base.scope && base.scope->enclosing ? base.scope : nullptr;
  SymdbSymbol* owner = s ? s->owner : nullptr;
  if (!owner) return asym_Err(0);
  int ownerKind = asymHandleKind(ASYMHandle{s->enclosing, owner, nullptr});
  DeclEntity* tt = nullptr;
  alTypeOf(store, type.decl, &tt);
  // The type kind is read only when the owner is not a package. It is preset to 22, which never
  // starts the walk.
  int typeKind = ownerKind != ASYM_PACKAGE && tt ? asymTypeKindOf(tt) : 22;
  if ((ownerKind == ASYM_PACKAGE || typeKind == 9) && tt) {
    DeclEntity* mark = nullptr;
    alTypeMarkOf(store, tt, &mark);
    DeclEntity* other = nullptr;
    alOtherView(store, mark, &other);
    bool otherCounts = other && (other->kind == 75 || other->kind == 76);
    DeclEntity* classWide = nullptr;
    if (alIsTagged(store, mark)) {
      DeclEntity* cw = nullptr;
      alClassWideType(store, mark, &cw);
      if (cw) alTypeOf(store, cw, &classWide);
    }
    AsymDerivable saved = g_asymDerivable;
    // The walk state is saved and restored around the walks, so a nested call keeps its own state.
    g_asymDerivable = AsymDerivable{mark, classWide, *list, includePredefined != 0};
    symdb_table_walk(s, asym_CBLookupDerivableSubs, 0);
    // When the other view of the mark has kind 75 or 76, the table is walked a second time with
    // that view's type as the mark. The class-wide type stays the same.
    if (otherCounts) {
      DeclEntity* otherType = nullptr;
      alTypeOf(store, other, &otherType);
      g_asymDerivable.mark = otherType;
      symdb_table_walk(s, asym_CBLookupDerivableSubs, 0);
    }
    g_asymDerivable = saved;
  }
  // Outside a package, only declarations of origin 2 stay for a type of kind 9.
  if (ownerKind != ASYM_PACKAGE && typeKind == 9) {
    for (int i = 1; i <= lsSize(*list);) {
      if (alDeclOrigin(store, asymHandleListGet(*list, i).decl) != 2) {
        lsDelete(*list, i);
      } else {
        ++i;
      }
    }
  }
  return asym_Err(0);
}

int asymLookupDerivableAnonTypes(const ASYMHandle& handle, Ls* candidates, Ls** list) {
  if (!list) return asym_Err(0);
  // The list holds DeclEntity pointers rather than handles, so it gets its own free callback.
  if (!*list) *list = lsCBNew([](void* item) { memFree(item, "asymLookupDerivableAnonTypes"); });
  ALStore* store = g_asym.store;
  DeclEntity* type = nullptr;
  DeclEntity* mark = nullptr;
  alTypeOf(store, handle.decl, &type);
  alTypeMarkOf(store, type, &mark);
  DeclEntity* classWide = nullptr;
  if (mark && alIsTagged(store, mark)) {
    DeclEntity* cw = nullptr;
    alClassWideType(store, mark, &cw);
    if (cw) alTypeOf(store, cw, &classWide);
  }
  for (int i = 1; i <= lsSize(candidates); ++i) {
    ASYMHandle c = asymHandleListGet(candidates, i);
    AsymRecord* record = asymSymbolRecord(c.symbol);
    if (!asym_HasProfile(asymHandleKind(c)) || !record || !record->profile) continue;
    for (const AsymProfileEntry& e : *record->profile) {
      // Only implicit access types of kind 8 that designate the mark or its class-wide type are
      // taken. Each one is appended once per profile entry.
      if (!e.type || !alIsImplicit(store, e.type) || asymTypeKindOf(e.type) != 8) continue;
      DeclEntity* designated = nullptr;
      alDeclType(store, e.type, &designated);
      if (designated && (designated == mark || designated == classWide)) {
        auto* copy = static_cast<DeclEntity**>(memAlloc(sizeof(DeclEntity*), "asymLookupDerivableAnonTypes"));
        *copy = e.type;
        lsInsert(*list, LS_LAST, copy);
      }
    }
  }
  return asym_Err(0);
}

// The walk follows the first members of types until it reaches a handle that is not a type or has
// no members, for at most kAlChainLimit steps.
ASYMHandle asymFirstMemberHandle(const ASYMHandle& handle) {
  ASYMHandle h = handle;
  for (int i = 0; i < kAlChainLimit; ++i) {
    AsymRecord* record = asymSymbolRecord(h.symbol);
    if (asymHandleKind(h) != ASYM_TYPE || !record || record->members.empty()) break;
    h = record->members.front();
  }
  return h;
}

int asymMemberAdd(const ASYMHandle& target, const ASYMHandle& member) {
  AsymRecord* record = asymSymbolRecord(target.symbol);
  // Members are appended at the back, so the first member added stays the one that
  // asymFirstMemberHandle and asymLookupDerivableSubs follow.
  if (record && asymHandleKind(target) == ASYM_TYPE) record->members.push_back(member);
  return asym_Err(0);
}

int asymTaggedTypeAdd(const ASYMHandle& type) {
  // A later handle for the same declaration replaces the earlier one.
  if (type.decl) g_asym.taggedTypes[type.decl] = type;
  return asym_Err(0);
}

int asymScopeTypes(const ASYMHandle& handle, Ls** out) {
  if (!out) return asym_Err(0);
  *out = asymHandleListNew();
  SymdbTable* scope = asym_HandleRegion(handle);
  if (!scope) return asym_Err(0);
  Ls* saved = g_asymScopeTypes;
  g_asymScopeTypes = *out;
  // The walk's callback appends type handles to the global list set just before, and the global is
  // restored afterwards.
  symdb_table_walk(scope, asymCBScopeTypes, 1);
  g_asymScopeTypes = saved;
  return asym_Err(0);
}

int asymLookupIncompleteArrays(const ASYMHandle&, DeclEntity* component, Ls** out) {
  if (!out) return asym_Err(0);
  *out = asymHandleListNew();
  // Each recorded array whose element declaration is the component is returned. The first argument
  // is not used.
  for (const auto& [array, element] : g_asym.incompleteArrays) {
    if (element.decl == component) asym_ListAppend(*out, array);
  }
  return asym_Err(0);
}

}  // namespace ada
