/*
 * Builds and keeps the per-library scope trees of the analyzer in the one module state g_asym.
 * Opening a library makes a root scope from the store's compilations, and asymInit registers
 * asym_CBLoad so symdb fills a unit's scope the first time it is entered. For a body, that load
 * finds the spec the body completes and joins the spec's scope to the body's scope; for a subunit
 * or child unit it also records the parent scope. Lookup filters reach the symdb callbacks through
 * file globals, which every user saves and restores so that nested loads keep the outer filter.
 * asymInit and asymFinish are counted, and only the last asymFinish tears everything down.
 */
#include "ada/decl/asym.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <new>

#include "ada/decl/asym_internal.h"
#include "ada/decl/asym_override.h"
#include "ada/front/adadecl.h"
#include "util/containers/ls.h"
#include "util/memory/mem.h"
#include "util/text/str.h"

namespace ada {

// The single module state: libraries, caches, pending per-compilation lists and the current error
// code.
AsymState g_asym;

namespace {

// Lowercases byte by byte through unsigned char, so bytes above 127 are never passed to tolower as
// negative values; null gives "". It is the case-insensitive key of the file records, for example
// "Main.ADB" becomes "main.adb".
std::string asymFold(const char* text) {
  std::string s = text ? text : "";
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Codes without an entry give an empty text, so asymErrPrint then writes only the prefix.
const char* asymErrText(int code) {
  switch (code) {
    case 0: return "No current error in the  ASYM module.";
    case ASYM_BAD_STRUCTURE: return "Bad Ada structure found in database.";
    case ASYM_NESTED_BODY_GIVEN: return "Body already given for nested spec.";
    case ASYM_LIB_NOT_IN_DB: return "Named library not in database.";
    case ASYM_BAD_CONTEXT: return "Handle given as context is not a valid context.";
    case ASYM_BAD_HANDLE: return "Handle invalid for current operation given as a parameter.";
    case 130: return "Value for enum type is not valid.";
    case 145: return "Spec for new package or task body could not be found.";
    case ASYM_LIB_NOT_ON_LIST: return "Named library not on library list.";
    case 147: return "Subprogram symbol does not have parameter at specified position.";
    case ASYM_NO_PARAM_NAMED: return "Subprogram symbol does not have parameter with given name.";
    case ASYM_NO_STANDARD: return "Package standard not found in database.";
    default: return "";
  }
}

// The target of the declaration searches below.
const DeclEntity* g_asymFindTarget = nullptr;

// Symdb filter: returning 0 accepts the candidate. Only the candidate whose record declaration is
// the very object in g_asymFindTarget is accepted; a matching name alone is not enough.
int asymCBDeclIs(SymdbTable*, SymdbSymbol* candidate, int) {
  return asymSymbolDecl(candidate) == g_asymFindTarget ? 0 : 1;
}

// Frees the libraries' scopes and the scopes without owner.
void asymLibrariesFree() {
  // Each scope is freed through asym_ScopeDestroy, which also frees the symbol records and any
  // child scopes not under flag 3.
  for (AsymLibrary& lib : g_asym.libraries) asym_ScopeDestroy(lib.scope);
  g_asym.libraries.clear();
  for (SymdbTable* scope : g_asym.anonymous) asym_ScopeDestroy(scope);
  g_asym.anonymous.clear();
  for (SymdbTable* scope : g_asym.replaced) asym_ScopeDestroy(scope);
  g_asym.replaced.clear();
  // Every cached handle points into the scopes just freed.
  g_asym.std.fill(ASYMHandle{});
  g_asym.taggedTypes.clear();
}

// ---- restoring a loaded unit's context ----

// The parent unit (a package, or a subprogram spec) called by the dotted
// name, through all libraries: (root, symbol, declaration).
int g_asymParentFilter = 0;  // 0: parent unit, 1: parent body

// Filter 0 accepts packages and subprogram specs. Filter 1 accepts package, task and protected
// bodies and subprogram bodies; every other kind is rejected with 1.
int asymCBParentUnit(SymdbTable*, SymdbSymbol* candidate, int) {
  DeclEntity* d = asymSymbolDecl(candidate);
  int kind = asymHandleKind(ASYMHandle{nullptr, candidate, d});
  if (g_asymParentFilter == 0) {
    if (kind == ASYM_PACKAGE) return 0;
    if ((kind == ASYM_PROCEDURE || kind == ASYM_FUNCTION) && alIsSpec(g_asym.store, d)) return 0;
    return 1;
  }
  if (kind == ASYM_PACKAGE_BODY || kind == ASYM_TASK_BODY || kind == ASYM_PROTECTED_BODY) return 0;
  if ((kind == ASYM_PROCEDURE || kind == ASYM_FUNCTION) && alIsBody(g_asym.store, d)) return 0;
  return 1;
}

// Libraries are searched in list order and the first hit wins. The filter global is saved and
// restored because a lookup can load scopes, and that load can come back here with the other
// filter.
int asymLookupParent(const char* text, int filter, ASYMHandle* out) {
  *out = ASYMHandle{};
  int saved = g_asymParentFilter;
  g_asymParentFilter = filter;
  for (AsymLibrary& lib : g_asym.libraries) {
    // A parent body is a complete scope (it has stubs); a parent unit is one
    // that is not a body.
    SymdbSymbol* s = filter == 0 ? symdb_dotted_lookup(lib.scope, text, asymCBParentUnit)
                                 : symdb_dotted_lookup_cb(lib.scope, text, asymCBParentUnit);
    if (s) {
      *out = ASYMHandle{lib.scope, s, asymSymbolDecl(s)};
      break;
    }
  }
  g_asymParentFilter = saved;
  // A success returns 0 without calling asym_Err, so the module error code is left as it was.
  return asymHandleIsNull(*out) ? asym_Err(ASYM_NO_PARENT_UNIT) : 0;
}

}  // namespace

// A package body found for the name is swapped for its spec's library symbol. After that, anything
// other than a package fails and clears *out, and so does a generic package when genericAllowed is
// false. A subprogram-spec parent therefore gives ASYM_PARENT_NOT_PACKAGE.
int asym_ParentUnitLookup(const char* text, bool genericAllowed, ASYMHandle* out) {
  if (int st = asymLookupParent(text, 0, out)) return st;
  int kind = asymHandleKind(*out);
  if (kind == ASYM_PACKAGE_BODY) {
    DeclEntity* spec = nullptr;
    alSpecOf(g_asym.store, out->decl, &spec);
    SymdbTable* root = nullptr;
    SymdbSymbol* s = spec ? asym_FindUnitDecl(spec, &root) : nullptr;
    if (!s) return asym_Err(ASYM_PARENT_NOT_PACKAGE);
    *out = ASYMHandle{root, s, spec};
    kind = ASYM_PACKAGE;
  }
  if (kind != ASYM_PACKAGE || (!genericAllowed && alIsGeneric(g_asym.store, out->decl))) {
    *out = ASYMHandle{};
    return asym_Err(ASYM_PARENT_NOT_PACKAGE);
  }
  return 0;
}

// The parent body of a subunit and the stub it completes.
int asym_ParentBodyLookup(const char* text, const char* name, int kind, ASYMHandle* body, ASYMHandle* stub) {
  *stub = ASYMHandle{};
  // The stub is searched in the parent body's child scope, which is created and loaded when needed
  // (create 1).
  if (int st = asymLookupParent(text, 1, body)) return st;
  SymdbTable* scope = nullptr;
  asymHandleScope(*body, 1, &scope);
  // A local struct's static function converts to the plain callback pointer. It accepts only stubs
  // whose symbol kind equals the kind placed in the shared filter global.
  struct Match {
    static int stubOf(SymdbTable*, SymdbSymbol* c, int) {
      return alIsStub(g_asym.store, asymSymbolDecl(c)) &&
                     asymHandleKind(ASYMHandle{nullptr, c, nullptr}) == g_asymParentFilter
                 ? 0
                 : 1;
    }
  };
  // The filter global is reused here to carry a symbol kind instead of 0 or 1, and it is restored
  // right after the lookup.
  int saved = g_asymParentFilter;
  g_asymParentFilter = kind;
  SymdbSymbol* s = scope ? symdb_lookup_all(scope, name, Match::stubOf) : nullptr;
  g_asymParentFilter = saved;
  // On failure *body still holds the parent body found; only *stub stays null.
  if (!s) return asym_Err(ASYM_NO_STUB);
  *stub = ASYMHandle{scope, s, asymSymbolDecl(s)};
  return 0;
}

namespace {

// The symbol of a spec declaration as seen from a nested body's scope: in
// the enclosing scope, or the spec scope joined to it.
SymdbSymbol* asymNestedSpec(SymdbTable* enclosing, DeclEntity* spec, SymdbTable** holder) {
  // The enclosing table is tried first, then its parent table, which is the spec scope a body is
  // joined to; *holder gets the table that matched.
  for (SymdbTable* t : {enclosing, enclosing ? symdb_parent_table(enclosing) : nullptr}) {
    if (SymdbSymbol* s = t ? asym_FindDeclIn(t, spec) : nullptr) {
      *holder = t;
      return s;
    }
  }
  return nullptr;
}

// The spec kind a body kind completes.
bool asymSpecKindFor(int bodyKind, int specKind) {
  // For example, a task body (5) matches a task (6) or a task type (8). Subprogram kinds fall to
  // the default, so a procedure body matches only a procedure.
  switch (bodyKind) {
    case ASYM_PACKAGE_BODY: return specKind == ASYM_PACKAGE;
    case ASYM_TASK_BODY: return specKind == ASYM_TASK || specKind == ASYM_TASK_TYPE;
    case ASYM_PROTECTED_BODY: return specKind == ASYM_PROTECTED || specKind == ASYM_PROTECTED_TYPE;
    default: return specKind == bodyKind;
  }
}

// Inputs of asymCBSpecForBody, set and restored by asymGlobalSpecForBody.
int g_asymSpecBodyKind = 0;
DeclEntity* g_asymSpecBody = nullptr;
const char* g_asymSpecParent = nullptr;

// Rejects the body itself, non-specs and specs of the wrong kind family. It then compares the
// candidate's separate-from text with the parent text, ignoring case, and frees the copied text.
int asymCBSpecForBody(SymdbTable* holder, SymdbSymbol* c, int) {
  DeclEntity* d = asymSymbolDecl(c);
  if (d == g_asymSpecBody || !alIsSpec(g_asym.store, d)) return 1;
  if (!asymSpecKindFor(g_asymSpecBodyKind, asymHandleKind(ASYMHandle{nullptr, c, d}))) return 1;
  char* text = symdb_lookup_sep_from_text(holder, c);
  // "P.Q" matches a parent of "p.q". A candidate without text matches only when no parent text is
  // given.
  bool same = text ? (g_asymSpecParent && strICmp(text, g_asymSpecParent) == 0) : !g_asymSpecParent;
  memFree(text, "symdb_lookup_sep_from_text");
  return same ? 0 : 1;
}

// The library-level spec of a body: the declaration the body completes, or
// else the spec of the same name, kind family and parent unit.
SymdbSymbol* asymGlobalSpecForBody(DeclEntity* body, const char* name, const char* parentText, int kind,
                                   SymdbTable** holder) {
  // The store's own spec link is tried first; the name search across the libraries runs only when
  // that link is missing or its symbol is not found.
  DeclEntity* spec = nullptr;
  alSpecOf(g_asym.store, body, &spec);
  if (spec) {
    if (SymdbSymbol* s = asym_FindUnitDecl(spec, holder)) return s;
  }
  int savedKind = g_asymSpecBodyKind;
  DeclEntity* savedBody = g_asymSpecBody;
  const char* savedParent = g_asymSpecParent;
  g_asymSpecBodyKind = kind;
  g_asymSpecBody = body;
  g_asymSpecParent = parentText;
  SymdbSymbol* found = nullptr;
  for (AsymLibrary& lib : g_asym.libraries) {
    found = symdb_lookup_all(lib.scope, name, asymCBSpecForBody);
    if (found) {
      *holder = lib.scope;
      break;
    }
  }
  g_asymSpecBodyKind = savedKind;
  g_asymSpecBody = savedBody;
  g_asymSpecParent = savedParent;
  return found;
}

// Takes the parent name of the library unit containing decl, or of decl itself when there is none;
// an empty string means no parent name.
std::string asymParentText(DeclEntity* decl) {
  DeclEntity* unit = nullptr;
  alLibraryUnitOf(g_asym.store, decl, &unit);
  char* text = nullptr;
  alParentUnitName(g_asym.store, unit ? unit : decl, &text);
  std::string s = text ? text : "";
  memFree(text, "alParentUnitName");
  return s;
}

// Three cases, chosen by depth. A body directly under a library root is either a subunit, whose
// spec comes through its parent body's stub, or it gets the library-level spec. A deeper
// subprogram body follows its spec link. Other deeper bodies are matched by name and kind family
// in the enclosing table and then its parent.
void asym_RestoreContext(SymdbTable* scope, SymdbSymbol* owner, DeclEntity* body, int kind) {
  ALStore* store = g_asym.store;
  if (alDeclFlag14(store, body)) symdb_table_chain_mark(scope);
  SymdbTable* enclosing = scope->enclosing;
  SymdbTable* specHolder = nullptr;
  SymdbSymbol* spec = nullptr;
  ASYMHandle parentBody;
  std::string parentText;
  // The enclosing table has no enclosing table of its own, so it is a library root.
  if (enclosing && !enclosing->enclosing) {
    parentText = asymParentText(body);
    if (!parentText.empty() && alIsSubunit(store, body)) {
      ASYMHandle stub;
      if (asym_ParentBodyLookup(parentText.c_str(), scope->name, kind, &parentBody, &stub) == 0) {
        DeclEntity* stubSpec = nullptr;
        alSpecOf(store, stub.decl, &stubSpec);
        SymdbTable* parentScope = nullptr;
        asymHandleScope(parentBody, 1, &parentScope);
        if (stubSpec && parentScope) spec = asymNestedSpec(parentScope, stubSpec, &specHolder);
      }
    } else {
      spec = asymGlobalSpecForBody(body, scope->name, parentText.empty() ? nullptr : parentText.c_str(), kind,
                                   &specHolder);
    }
  } else if (enclosing) {
    if (kind == ASYM_PROCEDURE || kind == ASYM_FUNCTION) {
      DeclEntity* specDecl = nullptr;
      alSpecOf(store, body, &specDecl);
      if (specDecl) spec = asymNestedSpec(enclosing, specDecl, &specHolder);
    } else {
      // Match::specOf can read only globals, so the body kind is passed to it through
      // g_asymSpecBodyKind.
      g_asymSpecBodyKind = kind;
      struct Match {
        static int specOf(SymdbTable*, SymdbSymbol* c, int) {
          return asymSpecKindFor(g_asymSpecBodyKind, asymHandleKind(ASYMHandle{nullptr, c, nullptr})) ? 0 : 1;
        }
      };
      // The !spec test keeps the first table that matched, so the enclosing table wins over its
      // parent.
      for (SymdbTable* t : {enclosing, symdb_parent_table(enclosing)}) {
        if (!spec && t) {
          spec = symdb_lookup_all(t, scope->name, Match::specOf);
          if (spec) specHolder = t;
        }
      }
    }
  }
  // No join is made when the found symbol owns this very scope, or when its scope already is this
  // scope.
  if (spec && spec != owner) {
    SymdbTable* specScope = symdb_child_table(specHolder, spec, 1);
    if (specScope && specScope != scope) symdb_join_specbody(specScope, scope);
  }
  // parentBody is non-null only when the subunit path found its parent body.
  if (!asymHandleIsNull(parentBody) && !parentText.empty()) {
    SymdbTable* parentScope = nullptr;
    asymHandleScope(parentBody, 1, &parentScope);
    if (parentScope) symdb_separate_from(enclosing, owner, parentText.c_str(), parentScope);
  }
}

// Works only for a unit directly under a library root whose owner has no separate-from text yet. A
// generic parent is accepted only when the unit itself is generic.
void asym_RestoreContextChildUnit(SymdbTable* scope, SymdbSymbol* owner, DeclEntity* unit) {
  if (symdb_symbol_sep_text(owner) || !scope->enclosing || scope->enclosing->enclosing) return;
  std::string parentText = asymParentText(unit);
  if (parentText.empty()) return;
  ASYMHandle parent;
  if (asym_ParentUnitLookup(parentText.c_str(), alIsGeneric(g_asym.store, unit) != 0, &parent) != 0) return;
  SymdbTable* parentScope = nullptr;
  asymHandleScope(parent, 1, &parentScope);
  if (parentScope) symdb_separate_from(scope->enclosing, owner, parentText.c_str(), parentScope);
}

}  // namespace

// A missing declaration is found by name, and on failure the name is kept for asymMissingLibrary.
// An already open scope returns 0 without touching the error code. Otherwise every unit of each
// compilation parented by this library is added to a new root scope; Ls positions run from 1.
int asym_OpenLibrary(AsymLibrary& lib) {
  if (!lib.decl) {
    alLibraryByName(g_asym.store, lib.name.c_str(), &lib.decl);
    if (!lib.decl) {
      g_asym.missingLibrary = lib.name;
      return asym_Err(ASYM_LIB_NOT_IN_DB);
    }
  }
  if (lib.scope) return 0;
  lib.scope = symdb_create(lib.name.c_str(), 1);
  Ls* compilations = nullptr;
  alCompilations(g_asym.store, 1, &compilations);
  for (int i = 1; i <= lsSize(compilations); ++i) {
    auto* c = static_cast<DeclEntity*>(lsGet(compilations, i));
    if (!c || c->parent != lib.decl || !c->children) continue;
    for (DeclRef* r = c->children->first; r; r = r->next) {
      if (r->target) asym_SymAddIdToTable(lib.scope, r->target, nullptr);
    }
  }
  lsDestroy(compilations);
  return asym_Err(0);
}

namespace {

// The first call for a library scans the store and caches the result; later calls return the cache
// without scanning again, so later compilations reach it only through asymFileAdd. When folded
// names collide, emplace keeps the first in byName, while files keeps all of them.
AsymFileRecord& asymFileRecord(DeclEntity* library) {
  auto [it, fresh] = g_asym.fileRecords.try_emplace(library);
  if (fresh) {
    Ls* compilations = nullptr;
    alCompilations(g_asym.store, 1, &compilations);
    for (int i = 1; i <= lsSize(compilations); ++i) {
      auto* c = static_cast<DeclEntity*>(lsGet(compilations, i));
      if (!c || c->parent != library) continue;
      it->second.byName.emplace(asymFold(c->name), c);
      it->second.files.push_back(c);
    }
    lsDestroy(compilations);
  }
  return it->second;
}

// Processes one unit no longer needed: hides its symbol and frees its scope.
void asymUnitRelease(const ASYMHandle& handle) {
  if (!handle.symbol) return;
  symdb_symbol_flag4_clear(handle.symbol);
  if (symdb_symbol_flag3(handle.symbol)) return;
  SymdbTable* scope = nullptr;
  asymHandleScope(handle, 0, &scope);
  asym_ScopeDestroy(scope);
}

}  // namespace

// ---- module ----

int asym_Err(int code) { return g_asym.err = code; }
int asym_ErrSet(const ASYMHandle&, int code) { return asym_Err(code); }
int asym_ErrGet() { return g_asym.err; }
int asymErrGet() { return g_asym.err; }
int asymErrClear() { return asym_Err(0); }
int asymInitCount() { return g_asym.initCount; }
void asymCallbackSet(AsymHostCallback callback) { g_asym.host = callback; }
// Sets the adadecl switch as well, because asymCompilationEnd takes its units from adadecl's
// delete list when the switch is on.
void asymFreeUnneededSet(int flag) {
  g_asym.freeUnneeded = flag != 0;
  adadeclFreeUnneededSet(flag);
}

// Only the first call sets up; later calls only raise the count. The lambda captures nothing, so
// it converts to a plain function pointer.
int asymInit() {
  if (g_asym.initCount++ > 0) return asym_Err(0);
  symdb_callback_set(asym_CBLoad);
  g_asym.std.fill(ASYMHandle{});
  g_asym.stdLookups = 0;
  g_asym.compRoot = symdb_create("comp_root_table", 1);
  g_asym.componentScopes.clear();
  g_asym.taggedTypes.clear();
  // The override table finds withed units by name through the libraries.
  asymCompUnitHandleFnSet([](const char* longName) {
    ASYMHandle h;
    asymCompUnitHandleByName(&h, longName);
    return h;
  });
  return asym_Err(0);
}

// An unmatched call at count 0 returns 0 and does nothing. Only the call that brings the count to
// 0 frees the libraries, file records, queues and component root, and unregisters both callbacks.
int asymFinish() {
  if (g_asym.initCount == 0) return asym_Err(0);
  if (--g_asym.initCount > 0) return asym_Err(0);
  // Whatever the run left open goes too, so nothing outlives the module.
  asymFileReset();
  g_asym.freeQueue.clear();
  g_asym.incompleteArrays.clear();
  g_asym.pendingDiscrims.clear();
  asym_ScopeDestroy(g_asym.compRoot);
  g_asym.compRoot = nullptr;
  g_asym.componentScopes.clear();
  g_asym.taggedTypes.clear();
  g_asym.std.fill(ASYMHandle{});
  g_asym.loadScope = nullptr;
  g_asym.pendingEnumType = ASYMHandle{};
  g_asym.cache.reset();
  g_asym.refFrom = g_asym.refFromUnit = ASYMHandle{};
  asym_OverrideFinish();
  asymCompUnitHandleFnSet(nullptr);
  symdb_callback_set(nullptr);
  return asym_Err(0);
}

// With a null text pointer only the code is returned. A non-null *text is written over as is, so
// it must hold the prefix, the message and the final NUL.
int asymErrPrint(const char* prefix, char** text) {
  if (!text) return g_asym.err;
  std::string s = prefix ? prefix : "";
  s += asymErrText(g_asym.err);
  if (!*text) {
    *text = static_cast<char*>(memAlloc(static_cast<int>(s.size()) + 1, "asymErrPrint"));
  }
  std::memcpy(*text, s.c_str(), s.size() + 1);
  return g_asym.err;
}

// ---- libraries ----

int asym_AddLib(std::vector<AsymLibrary>& list, int position, const char* name, SymdbTable* scope,
                DeclEntity* decl) {
  // Positions count from 1. With three libraries, position 1 goes to the front, 2 is inserted at
  // index 1, and 0 or 4 are appended. An empty list always takes the new library at the front.
  AsymLibrary lib{name ? name : "", scope, decl};
  if (position <= 1 || position > static_cast<int>(list.size())) {
    if (position == 1 || list.empty()) {
      list.insert(list.begin(), std::move(lib));
    } else {
      list.push_back(std::move(lib));
    }
  } else {
    list.insert(list.begin() + (position - 1), std::move(lib));
  }
  return 0;
}

// Each library other than the current one is inserted at the front, which reverses the store's
// order; the current one is inserted last, so it ends up first. Names are compared ignoring case.
int asymOpenAllLibs(ALStore* store, const char* current) {
  asymLibrariesFree();
  g_asym.store = store;
  Ls* libraries = nullptr;
  alLibraryList(store, &libraries);
  DeclEntity* currentDecl = nullptr;
  for (int i = 1; i <= lsSize(libraries); ++i) {
    auto* lib = static_cast<DeclEntity*>(lsGet(libraries, i));
    if (!lib) continue;
    if (current && lib->name && strICmp(lib->name, current) == 0) {
      currentDecl = lib;
    } else {
      asym_AddLib(g_asym.libraries, 1, lib->name, nullptr, lib);
    }
  }
  lsDestroy(libraries);
  if (!currentDecl) {
    // No library of that name: the others stay unopened, none is current.
    g_asym.missingLibrary = current ? current : "";
    return asym_Err(ASYM_LIB_NOT_IN_DB);
  }
  asym_AddLib(g_asym.libraries, 1, currentDecl->name, nullptr, currentDecl);
  // The first library that fails to open stops the loop, leaving the later ones unopened.
  for (AsymLibrary& lib : g_asym.libraries) {
    if (int st = asym_OpenLibrary(lib)) return st;
  }
  return asym_Err(0);
}

// Unlike asymOpenAllLibs, the existing list is kept. Names are matched exactly, including case,
// and a name not yet listed is appended and opened.
int asymOpen(ALStore* store, const std::vector<std::string>& names) {
  if (names.empty()) return asym_Err(ASYM_EMPTY_LIB_LIST);
  g_asym.store = store;
  for (const std::string& name : names) {
    auto it = std::find_if(g_asym.libraries.begin(), g_asym.libraries.end(),
                           [&](const AsymLibrary& l) { return l.name == name; });
    if (it == g_asym.libraries.end()) {
      asym_AddLib(g_asym.libraries, static_cast<int>(g_asym.libraries.size()) + 1, name.c_str(), nullptr,
                  nullptr);
      it = g_asym.libraries.end() - 1;
    }
    if (int st = asym_OpenLibrary(*it)) return st;
  }
  return asym_Err(0);
}

// Null when the list is empty or its first library has no scope yet.
const AsymLibrary* asymLibraryContext() {
  return g_asym.libraries.empty() || !g_asym.libraries.front().scope ? nullptr : &g_asym.libraries.front();
}
const std::vector<AsymLibrary>& asymLibraries() { return g_asym.libraries; }
const std::string& asymMissingLibrary() { return g_asym.missingLibrary; }

// Frees all scopes and file records and forgets the store; the libraries must be opened again
// before any lookup.
int asymFileReset() {
  asymLibrariesFree();
  g_asym.fileRecords.clear();
  g_asym.store = nullptr;
  g_asym.std[ASYM_STD_STANDARD] = ASYMHandle{};
  return asym_Err(0);
}

// Bad arguments still return 0 and leave *out null; a missing file also leaves it null. The name
// match ignores case.
int asymFileCompilationLookup(DeclEntity* library, const char* file, DeclEntity** out) {
  if (out) *out = nullptr;
  if (!library || !file || !out) return asym_Err(0);
  AsymFileRecord& record = asymFileRecord(library);
  auto it = record.byName.find(asymFold(file));
  if (it != record.byName.end()) *out = it->second;
  return asym_Err(0);
}

// A known name is pointed at the new compilation, but files is still appended, so it can then hold
// both the old and the new compilation.
int asymFileAdd(DeclEntity* library, const char* file, DeclEntity* compilation) {
  if (!library || !file) return asym_Err(0);
  AsymFileRecord& record = asymFileRecord(library);
  record.byName[asymFold(file)] = compilation;
  record.files.push_back(compilation);
  return asym_Err(0);
}

int asymLibraryFiles(DeclEntity* library, const std::vector<DeclEntity*>** out) {
  if (out) *out = library ? &asymFileRecord(library).files : nullptr;
  return asym_Err(0);
}

// With the switch on, adadecl's list of unneeded units decides what is released; otherwise the
// scopes queued during the compilation are released, skipping any without an owner symbol. The
// queue is moved out first, so g_asym.freeQueue is empty while release runs.
int asymCompilationEnd() {
  if (g_asym.freeUnneeded) {
    for (const ASYMHandle& h : adadecl_DeleteListTake()) asymUnitRelease(h);
  } else {
    std::vector<SymdbTable*> queue = std::move(g_asym.freeQueue);
    for (SymdbTable* scope : queue) {
      ASYMHandle owner;
      asymTableOwnerHandle(scope, &owner);
      if (owner.symbol) asymUnitRelease(owner);
    }
  }
  g_asym.freeQueue.clear();
  g_asym.incompleteArrays.clear();
  g_asym.pendingDiscrims.clear();
  g_asym.pendingEnumType = ASYMHandle{};
  g_asym.refFrom = g_asym.refFromUnit = ASYMHandle{};
  // The units' reference records not consumed at their ends.
  asym_OverrideFinish();
  return asym_Err(0);
}

// ---- handles ----

int asym_SymbolToASYMHandle(SymdbTable* scope, SymdbSymbol* symbol, ASYMHandle* handle) {
  if (handle) *handle = ASYMHandle{scope, symbol, asymSymbolDecl(symbol)};
  return 0;
}

// A scope with an owner becomes its owner symbol seen from the enclosing scope. A scope without
// one becomes a handle on the scope itself, with the store parent of decl.
int asym_TableToASYMHandle(SymdbTable* scope, DeclEntity* decl, ASYMHandle* out) {
  if (!out) return 0;
  if (scope && scope->owner) {
    *out = ASYMHandle{scope->enclosing, scope->owner, asymSymbolDecl(scope->owner)};
  } else {
    DeclEntity* parent = nullptr;
    alParent(g_asym.store, decl, &parent);
    *out = ASYMHandle{scope, nullptr, parent};
  }
  return 0;
}

int asymTableOwnerHandle(SymdbTable* scope, ASYMHandle* out) {
  if (!out) return 0;
  *out = scope && scope->owner ? ASYMHandle{scope->enclosing, scope->owner, asymSymbolDecl(scope->owner)}
                               : ASYMHandle{};
  return 0;
}

// For example, a handle {root, nullptr, d} gives root, and {root, s, d} gives s's child table.
int asymHandleScope(const ASYMHandle& handle, int create, SymdbTable** out) {
  SymdbTable* scope = nullptr;
  if (!handle.symbol) {
    scope = handle.scope;
  } else {
    scope = symdb_child_table(handle.scope, handle.symbol, create);
  }
  if (out) *out = scope;
  return 0;
}

AsymRecord* asymSymbolRecord(SymdbSymbol* symbol) {
  if (!symbol) return nullptr;
  void* data = nullptr;
  symdb_symbol_info(symbol, nullptr, &data, nullptr);
  return static_cast<AsymRecord*>(data);
}

DeclEntity* asymSymbolDecl(SymdbSymbol* symbol) {
  AsymRecord* record = asymSymbolRecord(symbol);
  return record ? record->decl : nullptr;
}

int asymHandleKind(const ASYMHandle& handle) {
  if (!handle.symbol) return ASYM_NO_SYMBOL;
  int kind = 0;
  symdb_symbol_info(handle.symbol, nullptr, nullptr, &kind);
  return kind;
}

// ---- shared helpers ----

void asym_RecordFree(AsymRecord* record) {
  if (!record) return;
  record->~AsymRecord();
  memFree(record, "asym_SymBodyCreate");
}

// Destroys the child table first, recursively with this same callback, unless the symbol has flag
// 3, and then frees the record.
void asym_CBSymFree(SymdbTable* scope, SymdbSymbol* symbol) {
  if (!symdb_symbol_flag3(symbol)) {
    SymdbTable* child = symdb_child_table(scope, symbol, 0);
    if (child) symdb_table_destroy(&child, asym_CBSymFree);
  }
  asym_RecordFree(asymSymbolRecord(symbol));
}

void asym_ScopeDestroy(SymdbTable* scope) {
  if (scope) symdb_table_destroy(&scope, asym_CBSymFree);
}

// The name lookup narrows the candidates and asymCBDeclIs picks the exact declaration. The target
// global is restored for callers already inside a search.
SymdbSymbol* asym_FindDeclIn(SymdbTable* scope, DeclEntity* decl) {
  if (!scope || !decl || !decl->name) return nullptr;
  const DeclEntity* saved = g_asymFindTarget;
  g_asymFindTarget = decl;
  SymdbSymbol* s = symdb_lookup_all(scope, decl->name, asymCBDeclIs);
  g_asymFindTarget = saved;
  return s;
}

SymdbSymbol* asym_FindUnitDecl(DeclEntity* decl, SymdbTable** root) {
  for (AsymLibrary& lib : g_asym.libraries) {
    if (SymdbSymbol* s = asym_FindDeclIn(lib.scope, decl)) {
      if (root) *root = lib.scope;
      return s;
    }
  }
  return nullptr;
}

// Symdb calls this when a scope is first entered. A package, task or protected unit with no
// enclosing unit that renames another entity is filled from the renamed entity.
void asym_CBLoad(SymdbTable* scope) {
  SymdbSymbol* owner = scope ? scope->owner : nullptr;
  AsymRecord* record = asymSymbolRecord(owner);
  if (!record || !record->decl) return;
  ALStore* store = g_asym.store;
  DeclEntity* decl = record->decl;
  int kind = asymHandleKind(ASYMHandle{nullptr, owner, decl});
  SymdbTable* savedLoad = g_asym.loadScope;
  int savedErr = g_asym.err;

  DeclEntity* source = decl;
  if (kind == ASYM_PACKAGE || kind == ASYM_TASK || kind == ASYM_PROTECTED) {
    DeclEntity* enclosingUnit = nullptr;
    DeclEntity* renamed = nullptr;
    alEnclosingUnit(store, decl, &enclosingUnit);
    alRenamedEntity(store, decl, &renamed);
    if (!enclosingUnit && renamed) source = renamed;
  }
  asym_LoadChildren(scope, source, false);
  // loadScope names the scope being loaded while contexts and parameters are restored, and is
  // reset to the outer value afterwards.
  g_asym.loadScope = scope;
  if (alIsBody(store, decl)) {
    asym_RestoreContext(scope, owner, decl, kind);
    int alKind = asym_AlKind(decl);
    if (alKind == 23 || alKind == 24) asym_SymLoadParams(ASYMHandle{scope->enclosing, owner, decl}, decl);
  }
  if (alIsSeparate(store, decl)) asym_RestoreContextChildUnit(scope, owner, decl);
  g_asym.loadScope = savedLoad;
  // The caller's error code is restored, so a lazy load never changes the error that the
  // triggering lookup reports.
  g_asym.err = savedErr;
}

}  // namespace ada
