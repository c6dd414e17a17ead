// Lookups of the unit symbol tables: the basic lookup with Ada's hiding and
// overloading rule, compilation units by name, entities by full name, and
// the comparisons of profiles and types.
#include <cstring>
#include <string>
#include <vector>

#include "ada/decl/asym.h"
#include "ada/decl/al_internal.h"
#include "ada/decl/asym_internal.h"
#include "util/containers/ls.h"
#include "util/memory/mem.h"
#include "util/text/str.h"

namespace ada {

namespace {

// The item free callback that asymHandleListNew gives to lsCBNew. Every item is a heap copy of one
// handle made by asym_ListAppend, allocated under the same tag.
void asymHandleItemFree(void* item) { memFree(item, "asym_CBAddMatch"); }

// Two null texts count as equal and one null text as different. Otherwise the texts are compared
// without case, so "P.Q" and "p.q" are equal.
bool asymSameText(const char* a, const char* b) {
  if (!a || !b) return !a && !b;
  return strICmp(a, b) == 0;
}

// Whether the lookup handle's place is inside the unit declared by decl: in
// its scope, its body (which sees the spec) or a child unit or subunit.
bool asymPlaceWithinUnit(const ASYMHandle& handle, const DeclEntity* unit) {
  // asymHandleScope gives the region of the lookup place. When it leaves the region null, the
  // table the handle sits in is used instead.
  SymdbTable* region = nullptr;
  asymHandleScope(handle, 0, &region);
  if (!region) region = handle.scope;
  // A table belongs to the unit if its owner symbol declares the unit, or if its parent table
  // does. The parent table is the spec a body is linked to, so a body counts as inside its own
  // spec.
  auto declares = [unit](SymdbTable* t) {
    if (asymSymbolDecl(t->owner) == unit) return true;
    SymdbTable* spec = symdb_parent_table(t);
    return spec && asymSymbolDecl(spec->owner) == unit;
  };
  // The walk goes outward through the enclosing tables. At each table it also climbs the
  // separate-parent chain for at most kAlChainLimit steps, so a subunit reaches the bodies it is
  // separate from.
  for (SymdbTable* t = region; t; t = t->enclosing) {
    if (declares(t)) return true;
    SymdbTable* p = symdb_separate_parent(t);
    for (int i = 0; p && i < kAlChainLimit; ++i, p = symdb_separate_parent(p)) {
      if (declares(p)) return true;
    }
  }
  return false;
}

}  // namespace

namespace {

// A candidate whose declaration is the current lookup context is never added. The use-visible list
// gets the candidate only when useFlag is 1 and the caller asked for that list.
void asymAdd(const ASYMHandle& h, int useFlag) {
  AsymLookupState& st = g_asym.lookup;
  if (g_asym.lookupContext && h.decl == g_asym.lookupContext) return;
  asym_ListAppend(st.candidates, h);
  if (useFlag == 1 && st.useVisible) asym_ListAppend(st.useVisible, h);
}

}  // namespace

// The match filter runs once per symbol that symdb offers. It returns 1 for a candidate it skips
// or for an overloadable one, so the search goes on. It returns 0 when a non-overloadable
// declaration is taken, or when one is hidden by an earlier candidate from another table.
int asym_CBAddMatch(SymdbTable* holder, SymdbSymbol* candidate, int useFlag) {
  AsymLookupState& st = g_asym.lookup;
  ALStore* store = g_asym.store;
  st.found = true;
  const char* name = nullptr;
  symdb_symbol_info(candidate, &name, nullptr, nullptr);
  // A character literal matches only by exact, case-sensitive comparison, so 'a' and 'A' stay
  // different.
  if (st.charLiteral && (!name || std::strcmp(name, st.charLiteral) != 0)) return 1;
  ASYMHandle h{holder, candidate, asymSymbolDecl(candidate)};
  int kind = asymHandleKind(h);
  if (kind == ASYM_TASK_BODY || kind == ASYM_PROTECTED_BODY || kind == ASYM_ENUM_LITERAL) return 1;
  // The private-part check runs only when the lookup has a place handle. A declaration in a
  // private part is taken only from inside its enclosing unit, and never when that unit cannot be
  // found.
  if (!asymHandleIsNull(st.handle) && alIsInPrivatePart(store, h.decl)) {
    DeclEntity* unit = nullptr;
    alEnclosingUnit(store, h.decl, &unit);
    if (!unit || !asymPlaceWithinUnit(st.handle, unit)) return 1;
  }
  bool family = false;
  // An entry with a first index type is a family. Unlike a single entry, a family is treated as
  // non-overloadable below.
  if (kind == ASYM_ENTRY) {
    if (asym_AlKind(h.decl) == 1) return 1;
    DeclEntity* index = nullptr;
    alFirstIndexType(store, h.decl, &index);
    family = index != nullptr;
  }
  bool callable = kind == ASYM_PROCEDURE || kind == ASYM_FUNCTION;
  // Procedures and functions overload only while subprogram matching is on or a lookup context is
  // set. An entry that is not a family always overloads.
  bool overloadable = (callable && (g_asym.subprogramMatch || g_asym.lookupContext)) || (kind == ASYM_ENTRY && !family);
  if (overloadable) {
    asymAdd(h, useFlag);
    return 1;
  }
  // Once candidates exist, a non-overloadable one is taken only if it comes from the first
  // candidate's table or from that table's parent table. Otherwise it is left out and the search
  // stops.
  if (lsSize(st.candidates) > 0) {
    ASYMHandle first = asymHandleListGet(st.candidates, 1);
    if (holder != first.scope && holder != symdb_parent_table(first.scope)) return 0;
  }
  // Clearing goOn keeps asym_Lookup from going on to search STANDARD after this hit.
  st.goOn = false;
  asymAdd(h, useFlag);
  return 0;
}

namespace {

// The parent text and the list of the running asym_CompUnitsWithName.
struct AsymCompUnitsState {
  // The parent text is null when the name has no dot. In that case asymSameText accepts only units
  // that have no separate-from text.
  const char* parent = nullptr;
  Ls* list = nullptr;
  // met records that the current library offered at least one symbol of the simple name, whether
  // or not it matched.
  bool met = false;
};
AsymCompUnitsState g_asymCompUnits;

// A unit is accepted when its separate-from text equals the parent text. Each handle is added
// once, and the return value of 1 keeps the search going.
int asym_CBAddCompUnitMatch(SymdbTable* holder, SymdbSymbol* candidate, int) {
  g_asymCompUnits.met = true;
  char* text = symdb_lookup_sep_from_text(holder, candidate);
  bool same = asymSameText(text, g_asymCompUnits.parent);
  memFree(text, "symdb_lookup_sep_from_text");
  if (same) {
    ASYMHandle h{holder, candidate, asymSymbolDecl(candidate)};
    bool present = false;
    for (int i = 1; i <= lsSize(g_asymCompUnits.list) && !present; ++i) {
      present = asymHandleListGet(g_asymCompUnits.list, i) == h;
    }
    if (!present) asym_ListAppend(g_asymCompUnits.list, h);
  }
  return 1;
}

// The declaration asymCBEntity must match. When it is null, the first symbol of the name is
// accepted.
const DeclEntity* g_asymEntityExpected = nullptr;

int asymCBEntity(SymdbTable*, SymdbSymbol* candidate, int) {
  return !g_asymEntityExpected || asymSymbolDecl(candidate) == g_asymEntityExpected ? 0 : 1;
}

// The expected declaration is saved and restored, so a nested search does not clobber the one that
// surrounds it.
SymdbSymbol* asymEntityFind(SymdbTable* scope, const std::string& name, const DeclEntity* expected) {
  const DeclEntity* saved = g_asymEntityExpected;
  g_asymEntityExpected = expected;
  SymdbSymbol* s = symdb_lookup_all(scope, name.c_str(), asymCBEntity);
  g_asymEntityExpected = saved;
  return s;
}

// The type a handle denotes or has: a type itself, a function's result, an
// object's type mark.
DeclEntity* asymHandleTypeOf(const ASYMHandle& h) {
  // A handle with no record has no type. Every kind other than type, function or
  // access-to-subprogram object is read as an object, through its type mark.
  AsymRecord* record = asymSymbolRecord(h.symbol);
  if (!record) return nullptr;
  int kind = asymHandleKind(h);
  if (kind == ASYM_TYPE) return record->decl;
  if (kind == ASYM_FUNCTION || kind == ASYM_ACCESS_SUBPROG_OBJECT) {
    asymParamList(h);
    return record->resultType;
  }
  DeclEntity* mark = nullptr;
  alObjectTypeMark(g_asym.store, record->decl, &mark);
  return mark;
}

// The preset 22 is the value left when alTypeKind writes no kind. Type kinds 12 and 13, or a
// tagged record, count as partial here.
bool asymPrivateOrTagged(DeclEntity* type) {
  std::int16_t k = 22;
  alTypeKind(g_asym.store, type, &k);
  return k == 12 || k == 13 || alIsTaggedRecord(g_asym.store, type);
}

DeclEntity* asymFullMark(DeclEntity* type) {
  DeclEntity* mark = nullptr;
  alFullTypeMarkOf(g_asym.store, type, &mark);
  return mark;
}

// The views match when exactly one side is partial or tagged and its full type mark is the other
// side. Two partial types never match here.
bool asymViewMatch(DeclEntity* a, DeclEntity* b) {
  bool pa = asymPrivateOrTagged(a);
  bool pb = asymPrivateOrTagged(b);
  if (pa && !pb && asymFullMark(a) == b) return true;
  if (pb && !pa && asymFullMark(b) == a) return true;
  return false;
}

// Unknown types match by long name only, compared without case. A missing long name never matches.
bool asymUnknownMatch(DeclEntity* a, DeclEntity* b) {
  ALStore* store = g_asym.store;
  return alIsUnknown(store, a) && alIsUnknown(store, b) && a->longName && b->longName &&
         strICmp(a->longName, b->longName) == 0;
}

// Beyond identity, unknown or view matches, both types must be implicit and of the same kind. For
// kind 8 the full marks of their declared types are compared. For kinds 19 and 20 the parameter
// profile texts are compared without case, and both texts are freed.
bool asymParamTypesMatch(DeclEntity* a, DeclEntity* b) {
  if (a == b) return true;
  if (!a || !b) return false;
  ALStore* store = g_asym.store;
  if (asymUnknownMatch(a, b) || asymViewMatch(a, b)) return true;
  std::int16_t ka = 22;
  std::int16_t kb = 22;
  alTypeKind(store, a, &ka);
  alTypeKind(store, b, &kb);
  if (ka != kb || !alIsImplicit(store, a) || !alIsImplicit(store, b)) return false;
  if (ka == 8) {
    DeclEntity* da = nullptr;
    DeclEntity* db = nullptr;
    alDeclType(store, a, &da);
    alDeclType(store, b, &db);
    return da && db && asymFullMark(da) == asymFullMark(db);
  }
  if (ka == 19 || ka == 20) {
    char* pa = alParamProfile(store, a);
    char* pb = alParamProfile(store, b);
    bool same = pa && pb && strICmp(pa, pb) == 0;
    memFree(pa, "alParamProfile");
    memFree(pb, "alParamProfile");
    return same;
  }
  return false;
}

// Unlike parameter types, one implicit side is enough here. The result types then match when both
// declared types are the same non-null declaration.
bool asymResultTypesMatch(DeclEntity* a, DeclEntity* b) {
  if (a == b) return true;
  if (!a || !b) return false;
  ALStore* store = g_asym.store;
  if (asymUnknownMatch(a, b)) return true;
  if (alIsImplicit(store, a) || alIsImplicit(store, b)) {
    DeclEntity* da = nullptr;
    DeclEntity* db = nullptr;
    alDeclType(store, a, &da);
    alDeclType(store, b, &db);
    if (da && da == db) return true;
  }
  return asymViewMatch(a, b);
}

}  // namespace

// ---- handle lists ----

Ls* asymHandleListNew() { return lsCBNew(asymHandleItemFree); }
void asymHandleListFree(Ls* list) { lsDestroy(list); }

// Positions count from 1. A position with no item gives the null handle.
ASYMHandle asymHandleListGet(Ls* list, int position) {
  auto* h = static_cast<ASYMHandle*>(lsGet(list, position));
  return h ? *h : ASYMHandle{};
}

// A null list is ignored, so callers may pass an absent optional list straight through.
void asym_ListAppend(Ls* list, const ASYMHandle& handle) {
  if (!list) return;
  auto* copy = static_cast<ASYMHandle*>(memAlloc(sizeof(ASYMHandle), "asym_CBAddMatch"));
  *copy = handle;
  lsInsert(list, LS_LAST, copy);
}

// ---- switches ----

void asymSubprogramMatchOn() { g_asym.subprogramMatch = true; }
// These switches, together with the lookup context, decide in asym_CBAddMatch whether procedures
// and functions overload or hide.
void asymSubprogramMatchOff() { g_asym.subprogramMatch = false; }
void asymLookupContextSet(DeclEntity* decl) { g_asym.lookupContext = decl; }
void asymLookupContextClear() { g_asym.lookupContext = nullptr; }

// ---- lookups ----

int asym_Lookup(const ASYMHandle& scope, int searchStandard, const char* name, Ls** candidates, Ls** useVisible) {
  // The region is resolved before the name is checked, and STANDARD must be available before any
  // list is created.
  SymdbTable* region = asym_HandleRegion(scope);
  if (!region) return asym_Err(ASYM_BAD_HANDLE);
  if (!name) return asym_Err(ASYM_BAD_HANDLE);
  ASYMHandle standard;
  if (int st = asymStdStandard(&standard)) return st;
  if (candidates && !*candidates) *candidates = asymHandleListNew();
  if (useVisible && !*useVisible) *useVisible = asymHandleListNew();
  std::string text = name;
  // An operator symbol loses its quotes, so "\"and\"" is looked up as and. Without a closing quote
  // only the opening quote is dropped.
  if (!text.empty() && text[0] == '"') {
    text.erase(0, 1);
    std::size_t quote = text.find('"');
    if (quote != std::string::npos) text.resize(quote);
  }
  // A lookup may run inside the load of a scope entered by another lookup:
  // each one keeps its own state.
  AsymLookupState saved = g_asym.lookup;
  AsymLookupState& st = g_asym.lookup;
  // When the caller wants no candidates, a scratch list stands in so the filter always has a list.
  // It is freed at the end.
  Ls* scratch = candidates ? nullptr : asymHandleListNew();
  st.candidates = candidates ? *candidates : scratch;
  st.useVisible = useVisible ? *useVisible : nullptr;
  st.found = false;
  st.goOn = true;
  // charLiteral points into text, which lives until the state is restored below.
  st.charLiteral = !text.empty() && text[0] == '\'' ? text.c_str() : nullptr;
  st.handle = scope;
  SymdbTable* out = nullptr;
  symdb_2lookup(region, text.c_str(), &out, asym_CBAddMatch);
  int status = 0;
  // STANDARD is searched only when no non-overloadable hit stopped the search. If its region
  // cannot be made, the status reports ASYM_NO_STANDARD but the candidates found so far are kept.
  if (st.goOn && searchStandard) {
    SymdbTable* stdScope = asym_HandleRegion(standard);
    if (stdScope) {
      symdb_2lookup(stdScope, text.c_str(), &out, asym_CBAddMatch);
    } else {
      status = ASYM_NO_STANDARD;
    }
  }
  asym_PruneDuplicates(st.candidates);
  if (st.useVisible) asym_PruneDuplicates(st.useVisible);
  g_asym.lookup = saved;
  asymHandleListFree(scratch);
  return asym_Err(status);
}

// The first of equal handles is kept and later ones are deleted in place, so [A, B, A, C, B]
// becomes [A, B, C].
void asym_PruneDuplicates(Ls* list) {
  if (lsSize(list) < 2) return;
  std::vector<ASYMHandle> seen;
  for (int i = 1; i <= lsSize(list);) {
    ASYMHandle h = asymHandleListGet(list, i);
    bool dup = false;
    for (const ASYMHandle& s : seen) dup = dup || s == h;
    if (dup) {
      lsDelete(list, i);
    } else {
      seen.push_back(h);
      ++i;
    }
  }
}

// The name is split at its last dot, so "A.B.C" gives parent "A.B" and simple name "C". Libraries
// are tried in order, and the search stops at the first library that offered the simple name at
// all, even if no unit matched.
int asym_CompUnitsWithName(const char* name, Ls** list) {
  if (!list) return asym_Err(0);
  if (!*list) *list = asymHandleListNew();
  if (!name) return asym_Err(0);
  std::string whole = name;
  std::size_t dot = whole.rfind('.');
  std::string parent = dot == std::string::npos ? std::string() : whole.substr(0, dot);
  std::string simple = dot == std::string::npos ? whole : whole.substr(dot + 1);
  AsymCompUnitsState saved = g_asymCompUnits;
  // The parent points into the local string parent. It is valid only until the saved state is
  // restored.
  g_asymCompUnits.parent = dot == std::string::npos ? nullptr : parent.c_str();
  g_asymCompUnits.list = *list;
  for (AsymLibrary& lib : g_asym.libraries) {
    if (!lib.scope) continue;
    g_asymCompUnits.met = false;
    symdb_lookup_all(lib.scope, simple.c_str(), asym_CBAddCompUnitMatch);
    if (g_asymCompUnits.met) break;
  }
  g_asymCompUnits = saved;
  return asym_Err(0);
}

// Each dotted component becomes one part, and "(unnamed_block)" becomes an empty name. Path items
// other than compilations and libraries supply the expected declarations.
int asym_LookupEntity(SymdbTable* library, const char* fullName, Ls* path, ASYMHandle* out) {
  if (out) *out = ASYMHandle{};
  if (!library || !fullName || !out) return asym_Err(0);
  std::vector<std::string> parts;
  std::string text = fullName;
  for (std::size_t start = 0;;) {
    std::size_t dot = text.find('.', start);
    std::string part = text.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    parts.push_back(part == "(unnamed_block)" ? std::string() : part);
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  // The declarations along the name, aligned with its last components.
  std::vector<DeclEntity*> decls;
  for (int i = 1; i <= lsSize(path); ++i) {
    auto* d = static_cast<DeclEntity**>(lsGet(path, i));
    if (d && *d && (*d)->kind != DK_COMPILATION && (*d)->kind != DK_LIBRARY) decls.push_back(*d);
  }
  const std::size_t n = parts.size();
  // Declarations are aligned to the last parts of the name. With 3 parts and 3 declarations, part
  // 1 expects decls[1]. When there are too few declarations, a part expects nothing and the first
  // symbol is taken.
  auto expected = [&](std::size_t k) -> DeclEntity* {
    if (decls.empty() || decls.size() < n - k) return nullptr;
    return decls[decls.size() - (n - k)];
  };
  SymdbTable* scope = library;
  SymdbSymbol* last = nullptr;
  std::size_t next = n;
  // Parts from the second on are looked up directly in the library root while they keep being
  // found. The last hit starts the descent, which resumes after it. With "P.Q.R", if only Q is
  // found in the root, the descent starts at Q with R next.
  for (std::size_t k = 1; k < n; ++k) {
    SymdbSymbol* s = asymEntityFind(library, parts[k], expected(k));
    if (!s) break;
    last = s;
    next = k + 1;
  }
  // When no later part is in the root, the first part is looked up there instead.
  if (!last) {
    last = asymEntityFind(library, parts[0], expected(0));
    next = 1;
  }
  // Each remaining part is looked up in the child table of the previous symbol. A symbol with no
  // child table, or a miss, leaves the result null.
  for (std::size_t k = next; k < n && last; ++k) {
    SymdbTable* child = symdb_child_table(scope, last, 1);
    if (!child) {
      last = nullptr;
      break;
    }
    SymdbSymbol* s = asymEntityFind(child, parts[k], expected(k));
    scope = child;
    last = s;
  }
  if (last) *out = ASYMHandle{scope, last, asymSymbolDecl(last)};
  return asym_Err(0);
}

// The symbol's name is prefixed with the name of each enclosing table that has an owner, outward.
// The separate-from text of the outermost owner comes last, so X in Q inside P, with text "A",
// gives "A.P.Q.X". The caller owns the returned string.
char* asymLongNameBuild(const ASYMHandle& handle) {
  if (asymHandleIsNull(handle) || !handle.symbol) return nullptr;
  const char* name = nullptr;
  symdb_symbol_info(handle.symbol, &name, nullptr, nullptr);
  std::string text = name ? name : "";
  SymdbSymbol* top = handle.symbol;
  for (SymdbTable* t = handle.scope; t && t->owner; t = t->enclosing) {
    top = t->owner;
    text = std::string(t->name ? t->name : "") + "." + text;
  }
  if (const char* parent = symdb_symbol_sep_text(top)) text = std::string(parent) + "." + text;
  return memString(text.c_str(), "asymLongNameBuild");
}

// Profiles match when the two handles have the same kind and the same number of parameters, and
// the types match by position. Modes are compared only when modes is nonzero. For functions and
// access-to-subprogram objects, the result types must match too.
int asymProfilesMatch(const ASYMHandle& a, const ASYMHandle& b, int modes) {
  int kind = asymHandleKind(a);
  if (!a.symbol || !b.symbol || kind != asymHandleKind(b)) return 0;
  const std::vector<AsymProfileEntry>* pa = asymParamList(a);
  const std::vector<AsymProfileEntry>* pb = asymParamList(b);
  std::size_t na = pa ? pa->size() : 0;
  std::size_t nb = pb ? pb->size() : 0;
  if (na != nb) return 0;
  for (std::size_t i = 0; i < na; ++i) {
    if (!asymParamTypesMatch((*pa)[i].type, (*pb)[i].type)) return 0;
    if (modes && (*pa)[i].mode != (*pb)[i].mode) return 0;
  }
  if (kind == ASYM_FUNCTION || kind == ASYM_ACCESS_SUBPROG_OBJECT) {
    if (!asymResultTypesMatch(asymHandleTypeOf(a), asymHandleTypeOf(b))) return 0;
  }
  return 1;
}

// Equal types cover each other, including two handles with no type at all. Otherwise only a full
// view and its partial view cover each other.
int asymTypeCovers(const ASYMHandle& a, const ASYMHandle& b) {
  DeclEntity* t1 = asymHandleTypeOf(a);
  DeclEntity* t2 = asymHandleTypeOf(b);
  if (t1 == t2) return 1;
  if (!t1 || !t2) return 0;
  return asymViewMatch(t1, t2) ? 1 : 0;
}

int asymHasParams(const ASYMHandle& handle) {
  const std::vector<AsymProfileEntry>* list = asymParamList(handle);
  return list && !list->empty() ? 1 : 0;
}

// An empty or absent parameter list gives 0, not 1.
int asymParamsAllDefault(const ASYMHandle& handle) {
  const std::vector<AsymProfileEntry>* list = asymParamList(handle);
  if (!list || list->empty()) return 0;
  for (const AsymProfileEntry& e : *list) {
    if (!e.hasDefault) return 0;
  }
  return 1;
}

// Only functions and access-to-subprogram objects yield their record's extra data. Every other
// kind gives null. The return value is always 0.
int asymSubprogramExtra(const ASYMHandle& handle, void** out) {
  if (!out) return 0;
  *out = nullptr;
  int kind = asymHandleKind(handle);
  AsymRecord* record = asymSymbolRecord(handle.symbol);
  if (record && (kind == ASYM_FUNCTION || kind == ASYM_ACCESS_SUBPROG_OBJECT)) *out = record->extra;
  return 0;
}

}  // namespace ada
