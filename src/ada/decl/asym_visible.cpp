// Handle accessors, the walks from a handle to the units around it, and the
// visibility that context clauses give: with, use and use type clauses, and
// their replay for bodies, subunits and child units whose scopes are loaded
// later than their clauses were read.
#include <cctype>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "ada/decl/al_internal.h"
#include "ada/decl/asym.h"
#include "ada/decl/asym_internal.h"
#include "util/containers/ls.h"
#include "util/memory/mem.h"
#include "util/text/str.h"

namespace ada {

namespace {

// A table with no enclosing table is a library root; a null scope is not one.
bool asymIsRoot(const SymdbTable* scope) { return scope && !scope->enclosing; }

// The handle of a scope's owner, or the null handle.
ASYMHandle asymOwnerOf(SymdbTable* scope) {
  ASYMHandle h;
  asymTableOwnerHandle(scope, &h);
  return h;
}

// Runs fn with the store's current scope put back afterwards.
template <typename F>
auto asymCursorKept(F fn) {
  // The cursor is read before fn runs and set back after it returns, so any scope change fn makes
  // is undone; fn's result is passed through.
  SymdbTable* current = symdb_cursor();
  auto result = fn();
  symdb_cursor_set(current);
  return result;
}

// The renamed library unit a with prefix names: among one or two units of
// that name, the one that shares its scope; its owner's handle.
ASYMHandle asymRenamedUnit(const char* prefix) {
  Ls* units = nullptr;
  asym_CompUnitsWithName(prefix, &units);
  ASYMHandle answer;
  int n = lsSize(units);
  if (n == 1 || n == 2) {
    ASYMHandle taken;
    ASYMHandle first = asymHandleListGet(units, 1);
    // symdb_symbol_flag3 marks a symbol whose scope is shared with another unit's, as
    // asymShareUnitBody sets up for a package renaming; the first unit is preferred, and the
    // second is checked only when there are two.
    if (symdb_symbol_flag3(first.symbol)) {
      taken = first;
    } else if (n == 2 && symdb_symbol_flag3(asymHandleListGet(units, 2).symbol)) {
      taken = asymHandleListGet(units, 2);
    }
    SymdbTable* scope = nullptr;
    SymdbSymbol* owner = nullptr;
    // The shared scope's owner is the renamed unit. Zero or more than two units, or none flagged,
    // give a null handle, and asym_With then keeps the prefix as written.
    if (taken.symbol && symdb_symbol_scope(taken.scope, taken.symbol, &scope, &owner) == 0 && owner) {
      answer = ASYMHandle{scope, owner, asymSymbolDecl(owner)};
    }
  }
  asymHandleListFree(units);
  return answer;
}

// Callback of symdb_with_table, valid only during asym_With, which sets g_asym.withParent and
// withContext. It returns 1 to pass a candidate over, 0 to accept it, and 2 for a private child
// seen from outside its family or for the context's own unit.
int asym_CBIsLibUnit(SymdbTable* holder, SymdbSymbol* candidate, int) {
  ALStore* store = g_asym.store;
  ASYMHandle x{holder, candidate, asymSymbolDecl(candidate)};
  int kind = asymHandleKind(x);
  // Loads the candidate's scope (create 1) so its spec link and separate parent can be read.
  SymdbTable* scope = symdb_child_table(holder, candidate, 1);
  if (kind == ASYM_PROCEDURE || kind == ASYM_FUNCTION) {
    // A body that completes a separate spec: the spec is the unit withed.
    if (scope && symdb_parent_table(scope)) return 1;
  } else if (kind != ASYM_PACKAGE) {
    // Kinds other than procedure, function and package are never units a with clause names.
    return 1;
  }
  const char* text = symdb_symbol_sep_text(candidate);
  // The candidate's separate-from text must equal the with's prefix case-insensitively; for a
  // simple name both are null, which asym_SameText counts as equal. With "with A.B", only a B
  // whose text is "A" passes.
  if (!asym_SameText(text, g_asym.withParent ? g_asym.withParent->c_str() : nullptr)) return 1;
  if (alDeclFlag19(store, x.decl)) {
    // Recorded so that asymWithUnit can report the unit as out of date when no other candidate is
    // found.
    g_asym.outOfDate = true;
    return 1;
  }
  const ASYMHandle& c = g_asym.withContext;
  // Only a body context skips the family check.
  if (!asymHandleIsNull(c) && alIsMarkedCompUnitPlaceholder(store, x.decl) && !alIsBody(store, c.decl)) {
    // A private child is visible to its own family only.
    SymdbTable* from = asym_HandleRegion(c);
    SymdbTable* parent = scope ? symdb_separate_parent(scope) : nullptr;
    // The context's region must reach the child's separate parent through separate parents;
    // otherwise the flag is raised for asymWithUnit.
    if (!from || !parent || !asym_SeparateWalk(from, parent)) {
      g_asym.privateChild = true;
      return 2;
    }
  }
  // With no context every qualifying unit is accepted.
  if (asymHandleIsNull(c)) return 0;
  return x.decl == c.decl ? 2 : 0;
}

int asymCBUsePackage(SymdbTable*, SymdbSymbol* candidate, int) {
  // The handle carries only the symbol, so the kind comes from the symbol alone.
  return asymHandleKind(ASYMHandle{nullptr, candidate, nullptr}) == ASYM_PACKAGE ? 0 : 1;
}

// Appends a use-type link to every operator among the type's derivable
// subprograms (and, for a use type clause, its enumeration literals).
void asymUseTypeLinks(SymdbTable* scope, const ASYMHandle& type, bool literals) {
  Ls* subs = nullptr;
  // The derivable subprograms of the type, asked with flag 1.
  asymLookupDerivableSubs(type, &subs, 1);
  for (int i = 1; i <= lsSize(subs); ++i) {
    ASYMHandle h = asymHandleListGet(subs, i);
    const char* name = nullptr;
    symdb_symbol_info(h.symbol, &name, nullptr, nullptr);
    // Literals count only when requested and the decl has kind 21: asymUseType asks for them,
    // while a replay through asymUseTypeReplay links operators only.
    bool literal = literals && h.decl && h.decl->kind == 21;
    // The link points at the subprogram's symbol in its own table.
    if (asymIsOperatorName(name) || literal) symdb_use_typeop_link(scope, h.scope, h.symbol);
  }
  asymHandleListFree(subs);
}

void asymUseTypeReplay(const ASYMHandle& unit, const char* name) {
  Ls* candidates = nullptr;
  if (asym_Lookup(unit, 0, name, &candidates, nullptr) == 0) {
    asymFilterCandidates(candidates);
    // Only an unambiguous name is replayed; a failed lookup, no match or several matches do
    // nothing.
    if (lsSize(candidates) == 1) {
      ASYMHandle t = asymHandleListGet(candidates, 1);
      int kind = asymHandleKind(t);
      SymdbTable* scope = asym_HandleRegion(unit);
      if (scope && (kind == ASYM_TYPE || kind == ASYM_TASK_TYPE || kind == ASYM_PROTECTED_TYPE)) {
        asymUseTypeLinks(scope, t, false);
      }
    }
  }
  asymHandleListFree(candidates);
  // The status is reset to 0 whatever the lookup reported.
  asym_Err(0);
}

// Replays the clauses of every scope of the list once, from the front.
void asymReplayChain(std::vector<SymdbTable*>& chain, SymdbTable* start) {
  std::vector<SymdbTable*> front;
  // Walks outward through separate parents, at most kAlChainLimit steps. Each step puts the scope,
  // then its spec, in front: for subunit S (spec Ss) of body B (spec P) the list becomes P, B, Ss,
  // S.
  for (int i = 0; start && i < kAlChainLimit; ++i) {
    front.insert(front.begin(), start);
    if (SymdbTable* spec = symdb_parent_table(start)) front.insert(front.begin(), spec);
    start = symdb_separate_parent(start);
  }
  // The caller's entries follow, so they are replayed after the whole outer chain.
  chain.insert(chain.begin(), front.begin(), front.end());
  // symdb_table_visit_once keeps a scope met twice, here or in an earlier replay, from replaying
  // its clauses again.
  for (SymdbTable* t : chain) symdb_table_visit_once(t, asym_CBRestoreWithUse);
}

}  // namespace

// ---- shared helpers ----

bool asym_ListHas(Ls* list, const ASYMHandle& handle) {
  // Linear search by handle equality, so each call walks the list.
  for (int i = 1; i <= lsSize(list); ++i) {
    if (asymHandleListGet(list, i) == handle) return true;
  }
  return false;
}

bool asym_SameText(const char* a, const char* b) {
  // Two nulls are equal, one null never matches, and text compares without case.
  if (!a || !b) return !a && !b;
  return strICmp(a, b) == 0;
}

// The walk starts at from's separate parent, not at from itself, and succeeds when a step reaches
// target or a scope whose spec is target; it stops after kAlChainLimit steps.
bool asym_SeparateWalk(SymdbTable* from, SymdbTable* target) {
  if (!from || !target) return false;
  SymdbTable* q = from;
  for (int i = 0; i < kAlChainLimit; ++i) {
    q = symdb_separate_parent(q);
    if (!q) return false;
    if (q == target || symdb_parent_table(q) == target) return true;
  }
  return false;
}

std::optional<std::string> asym_SepText(const ASYMHandle& handle) {
  if (!handle.symbol) return std::nullopt;
  // symdb hands over an allocated string; it is copied and freed here.
  char* text = symdb_lookup_sep_from_text(handle.scope, handle.symbol);
  if (!text) return std::nullopt;
  std::string s = text;
  memFree(text, "symdb_lookup_sep_from_text");
  return s;
}

// The long name is preferred, then the simple name, then the empty string.
std::string asym_LongName(DeclEntity* decl) {
  if (!decl) return std::string();
  if (decl->longName) return decl->longName;
  return decl->name ? decl->name : "";
}

// ---- handles ----

DeclEntity* asymHandleDecl(const ASYMHandle& handle) { return handle.decl; }
// Same answer as asymHandleDecl.
DeclEntity* asymHandleToDecl(const ASYMHandle& handle) { return handle.decl; }

int asymHandleName(const ASYMHandle& handle, const char** out) {
  if (out) *out = nullptr;
  // Left null when the handle has no symbol.
  if (out && handle.symbol) symdb_symbol_info(handle.symbol, out, nullptr, nullptr);
  return asym_Err(0);
}

int asymHandleKind(const ASYMHandle& handle, std::uint16_t* out) {
  // Without both a scope and a symbol the kind is ASYM_NO_SYMBOL; the value is narrowed to 16
  // bits.
  int kind = handle.scope && handle.symbol ? asymHandleKind(handle) : ASYM_NO_SYMBOL;
  if (out) *out = static_cast<std::uint16_t>(kind);
  return asym_Err(0);
}

// The unit around the handle's table: for a root, a null handle with success; for an owned table,
// the owner in its enclosing table; for an ownerless table, the same table with no symbol and the
// store's parent of the handle's decl.
int asymTableHandle(const ASYMHandle& handle, ASYMHandle* out) {
  if (out) *out = ASYMHandle{};
  if (!handle.scope) return asym_Err(ASYM_BAD_HANDLE);
  // Past the scope check a null out just reports success.
  if (!out) return asym_Err(0);
  SymdbTable* t = handle.scope;
  if (asymIsRoot(t)) return asym_Err(0);
  if (t->owner) {
    *out = ASYMHandle{t->enclosing, t->owner, asymSymbolDecl(t->owner)};
  } else {
    DeclEntity* parent = nullptr;
    alParent(g_asym.store, handle.decl, &parent);
    *out = ASYMHandle{t, nullptr, parent};
  }
  return asym_Err(0);
}

int asymIsStandard(const ASYMHandle& handle) {
  // Only a package symbol declared in a root table and named standard in any case.
  if (!handle.symbol || asymHandleKind(handle) != ASYM_PACKAGE || !asymIsRoot(handle.scope)) return 0;
  const char* name = nullptr;
  symdb_symbol_info(handle.symbol, &name, nullptr, nullptr);
  return name && strICmp(name, "standard") == 0 ? 1 : 0;
}

// The scope is loaded when create is nonzero; its parent table is a spec's scope, whose owner is
// returned; without one out stays null and the call succeeds.
int asymParentUnit(const ASYMHandle& handle, int create, ASYMHandle* out) {
  if (out) *out = ASYMHandle{};
  SymdbTable* scope = nullptr;
  if (int st = asymHandleScope(handle, create, &scope)) return asym_Err(st);
  SymdbTable* spec = scope ? symdb_parent_table(scope) : nullptr;
  if (out && spec) *out = asymOwnerOf(spec);
  return asym_Err(0);
}

// Climbs with asymTableHandle while a step yields a decl; the last handle with one is the library
// unit. If the first step has none, the handle itself is returned; a handle without a scope gives
// null.
int asymLibraryUnitOf(const ASYMHandle& handle, ASYMHandle* out) {
  if (out) *out = ASYMHandle{};
  if (!handle.decl) return asym_Err(0);
  ASYMHandle last = handle;
  ASYMHandle current = handle;
  for (int i = 0; i < kAlChainLimit; ++i) {
    if (!current.scope) return asym_Err(0);
    ASYMHandle up;
    asymTableHandle(current, &up);
    if (!up.decl) break;
    last = up;
    current = up;
  }
  if (out) *out = last;
  return asym_Err(0);
}

// Falls back to the handle itself when no library unit was found.
int asymLibraryUnitOrSelf(const ASYMHandle& handle, ASYMHandle* out) {
  asymLibraryUnitOf(handle, out);
  if (out && asymHandleIsNull(*out)) *out = handle;
  return asym_Err(0);
}

// Starts at the unit around the handle and goes up past entry and block scopes; the first other
// kind is the answer, and a failed step returns its error with out null.
int asymEnclosingCallable(const ASYMHandle& handle, ASYMHandle* out) {
  if (out) *out = ASYMHandle{};
  ASYMHandle current;
  if (int st = asymTableHandle(handle, &current)) return st;
  for (int i = 0; i < kAlChainLimit && !asymHandleIsNull(current); ++i) {
    int kind = asymHandleKind(current);
    if (kind != ASYM_ENTRY && kind != ASYM_BLOCK) break;
    ASYMHandle up;
    if (int st = asymTableHandle(current, &up)) return st;
    current = up;
  }
  if (out) *out = current;
  return asym_Err(0);
}

// Unlike asymEnclosingCallable, starts at the handle itself; blocks are always skipped, handlers
// and entries only on request, and a failed step gives the null handle.
ASYMHandle asymEnclosingScopeSkipping(const ASYMHandle& handle, int skipHandlers, int skipEntries) {
  ASYMHandle current = handle;
  for (int i = 0; i < kAlChainLimit && !asymHandleIsNull(current); ++i) {
    int kind = asymHandleKind(current);
    bool skip = kind == ASYM_BLOCK || (skipHandlers && kind == ASYM_EXCEPTION) || (skipEntries && kind == ASYM_ENTRY);
    if (!skip) break;
    ASYMHandle up;
    if (asymTableHandle(current, &up) != 0) return ASYMHandle{};
    current = up;
  }
  return current;
}

int asymLibraryHandle(SymdbTable* scope, void*, DeclEntity* decl, ASYMHandle* out) {
  if (!out) return asym_Err(0);
  SymdbTable* t = scope;
  // A decl of kind 4 keeps the scope given; any other climbs to the root.
  if (asym_AlKind(decl) != 4) {
    for (int i = 0; t && t->enclosing && i < kAlChainLimit; ++i) t = t->enclosing;
  }
  DeclEntity* library = nullptr;
  alLibraryDecl(g_asym.store, 0, &library);
  *out = ASYMHandle{t, nullptr, library};
  return asym_Err(0);
}

int asymSeparateFromText(const ASYMHandle& handle, char** out) {
  if (!out) return asym_Err(0);
  const char* text = symdb_symbol_sep_text(handle.symbol);
  *out = text ? memString(text, "asymSeparateFromText") : nullptr;
  return asym_Err(0);
}

// True when a's region is b's, when b or b's body encloses it, or when the separate chain from a's
// library-level scope (the one just below the root) reaches b; zero when either has no region.
int asymScopeWithin(const ASYMHandle& a, const ASYMHandle& b) {
  SymdbTable* sa = asym_HandleRegion(a);
  SymdbTable* sb = asym_HandleRegion(b);
  asym_Err(0);
  if (!sa || !sb) return 0;
  if (sa == sb) return 1;
  SymdbTable* libraryLevel = nullptr;
  for (SymdbTable* t = sa; t; t = t->enclosing) {
    if (t == sb || symdb_parent_table(t) == sb) return 1;
    if (t->enclosing && asymIsRoot(t->enclosing)) libraryLevel = t;
  }
  return libraryLevel && asym_SeparateWalk(libraryLevel, sb) ? 1 : 0;
}

int asymScopeEncloses(const ASYMHandle& first, const ASYMHandle& second) { return asymScopeWithin(first, second); }

// Climbs to the root from the handle's region (or scope) and looks for standard there; without one
// the predefined standard is used, and the status is always reset to 0.
ASYMHandle asymStandardHandle(const ASYMHandle& handle) {
  SymdbTable* root = asym_HandleRegion(handle);
  if (!root) root = handle.scope;
  for (int i = 0; root && root->enclosing && i < kAlChainLimit; ++i) root = root->enclosing;
  if (root) {
    Ls* found = nullptr;
    asym_LookupInTable(root, "standard", ASYMHandle{}, &found);
    for (int i = 1; i <= lsSize(found); ++i) {
      ASYMHandle h = asymHandleListGet(found, i);
      if (asymIsStandard(h)) {
        asymHandleListFree(found);
        asym_Err(0);
        return h;
      }
    }
    asymHandleListFree(found);
  }
  ASYMHandle standard;
  asymStdStandard(&standard);
  asym_Err(0);
  return standard;
}

int asymScopeMarkComplete(const ASYMHandle& handle) {
  SymdbTable* scope = nullptr;
  if (int st = asymHandleScope(handle, 1, &scope)) return asym_Err(st);
  // The scope is loaded before the chain is marked.
  if (scope) symdb_table_chain_mark(scope);
  return asym_Err(0);
}

int asymIsBooleanType(DeclEntity* decl, int* out) {
  if (out) *out = 0;
  ASYMHandle boolean;
  if (int st = asymStdBoolean(&boolean)) return st;
  // Compares only decls, so a subtype of Boolean with its own decl gives 0.
  if (out) *out = decl && decl == boolean.decl ? 1 : 0;
  return asym_Err(0);
}

void asymHandleListDump(Ls* list) {
  for (int i = 1; list && i <= lsSize(list); ++i) {
    ASYMHandle h = asymHandleListGet(list, i);
    std::printf("\n\nDecl handle: %" PRIdPTR "\n", reinterpret_cast<std::intptr_t>(h.decl));
    AsymRecord* record = asymSymbolRecord(h.symbol);
    std::printf("Id handle: %" PRIdPTR "\n", reinterpret_cast<std::intptr_t>(record ? record->decl : nullptr));
    // The profile is printed only for kinds that have one and a record that holds it; pointers are
    // printed as integers.
    if (!record || !asym_HasProfile(asymHandleKind(h)) || !record->profile) continue;
    std::printf("Return type: %" PRIdPTR "\n", reinterpret_cast<std::intptr_t>(record->resultType));
    for (const AsymProfileEntry& e : *record->profile) {
      std::printf("\nParam name: %s\nParam id handle: %" PRIdPTR "\nParam mode: %d\nParam type: %" PRIdPTR
                  "\nParam F_default: %d\nParam F_base: %d\n",
                  e.name.c_str(), reinterpret_cast<std::intptr_t>(e.decl), e.mode,
                  reinterpret_cast<std::intptr_t>(e.type), e.hasDefault ? 1 : 0, e.base ? 1 : 0);
    }
  }
}

// ---- context clauses ----

SymdbTable* asym_With(SymdbTable* scope, const char* unit, SymdbSymbol** outSymbol, SymdbTable** outScope) {
  if (outSymbol) *outSymbol = nullptr;
  if (outScope) *outScope = nullptr;
  if (!scope || !unit) return nullptr;
  std::string whole = unit;
  std::size_t dot = whole.rfind('.');
  std::string last = dot == std::string::npos ? whole : whole.substr(dot + 1);
  // Reset first so a simple name leaves withParent empty, which makes the callback require a null
  // separate-from text.
  g_asym.withParent.reset();
  if (dot != std::string::npos) {
    std::string prefix = whole.substr(0, dot);
    // A prefix that renames a library unit stands for the renamed unit.
    ASYMHandle renamed = asymRenamedUnit(prefix.c_str());
    std::string renamedName = asym_LongName(renamed.decl);
    g_asym.withParent = renamedName.empty() ? prefix : renamedName;
  }
  g_asym.withContext = asymOwnerOf(scope);
  SymdbTable* found = nullptr;
  // Libraries are searched in order and the first one that yields a table wins.
  for (const AsymLibrary& lib : g_asym.libraries) {
    if (!lib.scope) continue;
    SymdbSymbol* symbol = nullptr;
    SymdbTable* table = nullptr;
    symdb_with_table(lib.scope, scope, last.c_str(), asym_CBIsLibUnit, &symbol, &table);
    if (table) {
      found = table;
      if (outSymbol) *outSymbol = symbol;
      if (outScope) *outScope = table;
      break;
    }
  }
  // Both globals are cleared so the callback's inputs hold only during this call.
  g_asym.withContext = ASYMHandle{};
  g_asym.withParent.reset();
  return found;
}

// outOfDate is 1 only when nothing was found and an out-of-date candidate was met; both flags are
// cleared before and after so nothing leaks between calls.
int asymWithUnit(const ASYMHandle& context, const char* unit, ASYMHandle* out, DeclEntity** outDecl,
                 int* outOfDate, int* privateChild) {
  if (out) *out = ASYMHandle{};
  if (outDecl) *outDecl = nullptr;
  SymdbTable* scope = asym_HandleRegion(context);
  g_asym.outOfDate = false;
  g_asym.privateChild = false;
  SymdbSymbol* symbol = nullptr;
  SymdbTable* found = asym_With(scope, unit, &symbol, nullptr);
  int stale = g_asym.outOfDate ? 1 : 0;
  if (privateChild) *privateChild = g_asym.privateChild ? 1 : 0;
  if (found) {
    if (out) *out = asymOwnerOf(found);
    stale = 0;
  }
  if (outOfDate) *outOfDate = stale;
  if (symbol && outDecl) *outDecl = asymSymbolDecl(symbol);
  g_asym.outOfDate = false;
  g_asym.privateChild = false;
  return asym_Err(0);
}

int asymUsePackage(const ASYMHandle& scope, const ASYMHandle& package) {
  SymdbTable* from = asym_HandleRegion(scope);
  // The package's own scope is loaded (create 1); with either scope missing nothing is linked, and
  // the call still succeeds.
  SymdbTable* target = package.symbol ? symdb_child_table(package.scope, package.symbol, 1) : nullptr;
  if (from && target) symdb_use_link(from, target);
  return asym_Err(0);
}

int asymUseType(const ASYMHandle& scope, const ASYMHandle& type) {
  if (SymdbTable* from = asym_HandleRegion(scope)) asymUseTypeLinks(from, type, true);
  return asym_Err(0);
}

// Replays the with, use and use type clauses recorded in the store for the scope's owner;
// g_asym.err is saved and put back so replay failures stay silent.
void asym_CBRestoreWithUse(SymdbTable* scope) {
  SymdbSymbol* owner = scope ? scope->owner : nullptr;
  DeclEntity* d = asymSymbolDecl(owner);
  if (!d) return;
  ALStore* store = g_asym.store;
  int savedErr = g_asym.err;
  Ls* withs = nullptr;
  alWithedUnits(store, d, &withs);
  for (int i = 1; i <= lsSize(withs); ++i) {
    std::string name = asym_LongName(static_cast<DeclEntity*>(lsGet(withs, i)));
    // The flags are cleared around each with, since no caller reads them here.
    g_asym.outOfDate = g_asym.privateChild = false;
    asym_With(scope, name.c_str(), nullptr, nullptr);
    g_asym.outOfDate = g_asym.privateChild = false;
  }
  lsDestroy(withs);
  ASYMHandle standard;
  asymStdStandard(&standard);
  SymdbTable* fallback = asym_HandleRegion(standard);
  Ls* uses = nullptr;
  alUsedPackages(store, d, 0, &uses);
  for (int i = 1; i <= lsSize(uses); ++i) {
    auto* package = static_cast<DeclEntity*>(lsGet(uses, i));
    // Use clauses go by simple name, with standard's region as the fallback table, and accept only
    // packages.
    if (package && package->name) symdb_use_table(scope, fallback, package->name, asymCBUsePackage, nullptr);
  }
  lsDestroy(uses);
  Ls* types = nullptr;
  alUsedTypes(store, d, 0, &types);
  ASYMHandle unit = asymOwnerOf(scope);
  for (int i = 1; i <= lsSize(types); ++i) {
    std::string name = asym_LongName(static_cast<DeclEntity*>(lsGet(types, i)));
    if (!name.empty()) asymUseTypeReplay(unit, name.c_str());
  }
  lsDestroy(types);
  g_asym.err = savedErr;
}

int asymJoinSpecBody(const ASYMHandle& spec, const ASYMHandle& body) {
  SymdbTable* specScope = nullptr;
  SymdbTable* bodyScope = nullptr;
  if (int st = asymHandleScope(spec, 1, &specScope)) return asym_Err(st);
  if (int st = asymHandleScope(body, 1, &bodyScope)) return asym_Err(st);
  if (!specScope || !bodyScope) return asym_Err(0);
  // The spec's clauses are replayed before the join, and at most once.
  symdb_table_visit_once(specScope, asym_CBRestoreWithUse);
  symdb_join_specbody(specScope, bodyScope);
  return asym_Err(0);
}

int asymLookupBodyScope(const char* unit, int genericAllowed, ASYMHandle* out, int* outOfDate) {
  if (out) *out = ASYMHandle{};
  if (outOfDate) *outOfDate = 0;
  ASYMHandle package;
  // outOfDate is never set to anything but 0 here.
  if (int st = asym_ParentUnitLookup(unit, genericAllowed != 0, &package)) return st;
  if (out) *out = package;
  if (SymdbTable* scope = asym_HandleRegion(package)) {
    std::vector<SymdbTable*> chain;
    asymReplayChain(chain, scope);
  }
  return asym_Err(0);
}

int asymUnitContextOpen(const char* stub, const char* parent, int kind, ASYMHandle* outParent, ASYMHandle* outStub,
                        ASYMHandle* outStubSpec, int* outOfDate) {
  if (outParent) *outParent = ASYMHandle{};
  if (outStub) *outStub = ASYMHandle{};
  if (outStubSpec) *outStubSpec = ASYMHandle{};
  if (outOfDate) *outOfDate = 0;
  ASYMHandle body;
  ASYMHandle stubHandle;
  if (int st = asym_ParentBodyLookup(parent, stub, kind, &body, &stubHandle)) return st;
  ASYMHandle stubSpec;
  if (int st = asymParentUnit(stubHandle, 1, &stubSpec)) return st;
  if (outParent) *outParent = body;
  if (outStub) *outStub = stubHandle;
  if (outStubSpec) *outStubSpec = stubSpec;
  if (!asymHandleIsNull(body)) {
    std::vector<SymdbTable*> chain;
    // The stub's spec is added after the body's whole chain, so its clauses are replayed last.
    if (SymdbTable* s = asymHandleIsNull(stubSpec) ? nullptr : asym_HandleRegion(stubSpec)) chain.push_back(s);
    asymReplayChain(chain, asym_HandleRegion(body));
  }
  return asym_Err(0);
}

int asymIsOperatorName(const char* text) {
  if (!text) return 0;
  std::string s = text;
  // Quotes of an operator symbol are stripped, so "+" in quotes and + both give 1.
  if (s.size() >= 2 && s.front() == '"' && s.back() == '"') s = s.substr(1, s.size() - 2);
  for (const char* op : {"=", "/=", "<", "<=", ">", ">=", "+", "-", "&", "*", "/", "**"}) {
    if (s == op) return 1;
  }
  // Word operators compare without case: "MOD" gives 1; "in" is not listed and gives 0.
  for (const char* word : {"rem", "mod", "abs", "not", "and", "or", "xor"}) {
    if (strICmp(s.c_str(), word) == 0) return 1;
  }
  return 0;
}

}  // namespace ada
