// Library unit lookups: the units of a dotted name among the library-level
// symbols of the open libraries, the spec a library body completes, the
// earlier spec or body of a unit declared again, the body of a spec, and the
// replacement of a unit's symbol by a new declaration.
#include <algorithm>
#include <string>
#include <unordered_set>

#include "ada/decl/al_internal.h"
#include "ada/decl/asym.h"
#include "ada/decl/asym_internal.h"
#include "util/containers/ls.h"
#include "util/memory/mem.h"
#include "util/text/str.h"

namespace ada {

namespace {

// A dotted unit name split at its last '.'.
struct AsymUnitName {
  std::string simple;
  std::optional<std::string> parent;
  explicit AsymUnitName(const char* name) {
    std::string whole = name ? name : "";
    std::size_t dot = whole.rfind('.');
    if (dot == std::string::npos) {
      simple = whole;
    } else {
      simple = whole.substr(dot + 1);
      parent = whole.substr(0, dot);
    }
  }
  const char* parentText() const { return parent ? parent->c_str() : nullptr; }
};

// The handles already in a collection's list: a name with many homographs
// costs one look-up per candidate instead of a walk of the list.
struct AsymHandleHash {
  std::size_t operator()(const ASYMHandle& h) const {
    std::hash<const void*> hash;
    return hash(h.scope) ^ (hash(h.symbol) * 31) ^ (hash(h.decl) * 131);
  }
};
using AsymHandleSet = std::unordered_set<ASYMHandle, AsymHandleHash>;

// The state of one spec collection.
struct AsymSpecCollection {
  const char* parent = nullptr;
  Ls* list = nullptr;
  AsymHandleSet* listed = nullptr;
  bool (*keep)(const ASYMHandle&) = nullptr;  // null: every qualifying unit
  bool matched = false;
};
AsymSpecCollection g_asymSpecs;

int asym_CBAddCompUnitSpecMatch(SymdbTable* holder, SymdbSymbol* candidate, int) {
  ALStore* store = g_asym.store;
  ASYMHandle h;
  asym_SymbolToASYMHandle(holder, candidate, &h);
  int kind = asymHandleKind(h);
  bool specLike = false;
  if (kind == ASYM_PROCEDURE || kind == ASYM_FUNCTION) {
    if (alIsSpec(store, h.decl)) {
      specLike = true;
    } else if (alIsBody(store, h.decl)) {
      ASYMHandle spec;
      specLike = asymParentUnit(h, 1, &spec) != 0 || asymHandleIsNull(spec);
    }
  }
  bool qualifies = specLike || kind == ASYM_TASK || kind == ASYM_TASK_TYPE || kind == ASYM_PACKAGE ||
                   kind == ASYM_PROTECTED || kind == ASYM_PROTECTED_TYPE;
  if (!qualifies) return 1;
  g_asymSpecs.matched = true;
  std::optional<std::string> text = asym_SepText(h);
  if (!asym_SameText(text ? text->c_str() : nullptr, g_asymSpecs.parent)) return 1;
  // A unit left out by keep is still accepted: the search then goes on
  // through both subtrees, as it does for a listed one.
  if (g_asymSpecs.keep && !g_asymSpecs.keep(h)) return 0;
  if (g_asymSpecs.listed->insert(h).second) asym_ListAppend(g_asymSpecs.list, h);
  return 0;
}

// Removes the list's entries for which drop answers true.
template <typename F>
void asymListRemoveIf(Ls* list, F drop) {
  for (int i = 1; i <= lsSize(list);) {
    if (drop(asymHandleListGet(list, i))) {
      lsDelete(list, i);
    } else {
      ++i;
    }
  }
}

bool asymSepTextIs(const ASYMHandle& h, const char* text) {
  std::optional<std::string> own = asym_SepText(h);
  return asym_SameText(own ? own->c_str() : nullptr, text);
}

bool asymIsSubprogramSpec(const ASYMHandle& h) {
  int k = asym_AlKind(h.decl);
  return (k == 23 || k == 24) && alIsSpec(g_asym.store, h.decl);
}

// The units of the name as asym_CompUnitSpecsWithName collects them, only
// those keep accepts (null: all) appended to the list.
void asymCollectUnitSpecs(const char* name, Ls* list, bool (*keep)(const ASYMHandle&)) {
  AsymUnitName unit(name);
  AsymHandleSet listed;
  for (int i = 1, n = lsSize(list); i <= n; ++i) listed.insert(asymHandleListGet(list, i));
  AsymSpecCollection saved = g_asymSpecs;
  g_asymSpecs.parent = unit.parentText();
  g_asymSpecs.list = list;
  g_asymSpecs.listed = &listed;
  g_asymSpecs.keep = keep;
  for (std::size_t i = 0; i < g_asym.libraries.size(); ++i) {
    SymdbTable* root = g_asym.libraries[i].scope;
    if (!root) continue;
    g_asymSpecs.matched = false;
    symdb_lookup_all(root, unit.simple.c_str(), asym_CBAddCompUnitSpecMatch);
    if (g_asymSpecs.matched) break;
  }
  g_asymSpecs = saved;
}

// A unit a simple name may denote: a spec, or a subprogram, package or
// generic of a kind that stands without one.
bool asymVisibleCandidate(const ASYMHandle& h) {
  if (alIsSpec(g_asym.store, h.decl)) return true;
  int kind = h.decl ? h.decl->kind : 0;
  return (kind >= 13 && kind <= 24) || (kind >= 38 && kind <= 41);
}

}  // namespace

int asym_CompUnitsWithNameUpdate(const char* name, Ls** list) {
  if (!list) return asym_Err(0);
  if (!*list) *list = asymHandleListNew();
  if (!name || g_asym.libraries.empty() || !g_asym.libraries.front().scope) return asym_Err(0);
  // The first library only: the units this compilation may declare again.
  Ls* all = nullptr;
  asym_CompUnitsWithName(name, &all);
  SymdbTable* first = g_asym.libraries.front().scope;
  for (int i = 1; i <= lsSize(all); ++i) {
    ASYMHandle h = asymHandleListGet(all, i);
    if (h.scope == first && !asym_ListHas(*list, h)) asym_ListAppend(*list, h);
  }
  asymHandleListFree(all);
  return asym_Err(0);
}

int asym_CompUnitSpecsWithName(const char* name, Ls** list) {
  if (!list) return asym_Err(0);
  if (!*list) *list = asymHandleListNew();
  if (!name) return asym_Err(0);
  asymCollectUnitSpecs(name, *list, nullptr);
  return asym_Err(0);
}

int asymLookupVisibleCandidates(const char* name, Ls** out) {
  if (!out) return asym_Err(0);
  // Unknown entities share the library's table and outnumber the units by
  // far: they are passed over while collecting instead of listed and then
  // removed.
  *out = asymHandleListNew();
  if (name) asymCollectUnitSpecs(name, *out, asymVisibleCandidate);
  return asym_Err(0);
}

int asymLookupGlobalSpecForBody(const char* unit, const char* parentText, int bodyKind, ASYMHandle* out,
                                int* outOfDate) {
  if (out) *out = ASYMHandle{};
  if (outOfDate) *outOfDate = 0;
  ALStore* store = g_asym.store;
  Ls* list = nullptr;
  asym_CompUnitSpecsWithName(unit, &list);
  asymListRemoveIf(list, [&](const ASYMHandle& h) {
    return !asymSepTextIs(h, parentText) || alIsInstance(store, h.decl) || alIsRenaming(store, h.decl);
  });
  auto fits = [&](const ASYMHandle& h) {
    if (bodyKind == ASYM_PACKAGE_BODY) return asym_AlKind(h.decl) == 21;
    if (bodyKind == ASYM_PROCEDURE || bodyKind == ASYM_FUNCTION) return asymIsSubprogramSpec(h);
    return false;
  };
  int n = lsSize(list);
  ASYMHandle answer;
  if (n > 2) {
    asymHandleListFree(list);
    return asym_Err(ASYM_BAD_STRUCTURE);
  }
  if (n >= 1 && fits(asymHandleListGet(list, 1))) {
    answer = asymHandleListGet(list, 1);
  } else if (n == 2 && fits(asymHandleListGet(list, 2))) {
    answer = asymHandleListGet(list, 2);
  }
  asymHandleListFree(list);
  if (!asymHandleIsNull(answer) && alDeclFlag19(store, answer.decl)) {
    if (outOfDate) *outOfDate = 1;
    answer = ASYMHandle{};
  }
  if (out) *out = answer;
  return asym_Err(0);
}

int asymLookupGlobalSpecReplacePU(const char* unit, const char* parentText, const ASYMHandle& handle,
                                  ASYMHandle* out) {
  if (out) *out = ASYMHandle{};
  Ls* list = nullptr;
  asym_CompUnitsWithNameUpdate(unit, &list);
  if (!asymHandleIsNull(handle)) asymListRemoveIf(list, [&](const ASYMHandle& h) { return h.decl == handle.decl; });
  asymListRemoveIf(list, [&](const ASYMHandle& h) { return !asymSepTextIs(h, parentText); });
  int n = lsSize(list);
  int status = 0;
  ASYMHandle answer;
  if (n == 1) {
    answer = asymHandleListGet(list, 1);
  } else if (n == 2) {
    ASYMHandle first = asymHandleListGet(list, 1);
    answer = asym_AlKind(first.decl) == 21 || asymIsSubprogramSpec(first) ? first : asymHandleListGet(list, 2);
  } else if (n > 2) {
    status = ASYM_BAD_STRUCTURE;
  }
  asymHandleListFree(list);
  if (out) *out = answer;
  return asym_Err(status);
}

int asymLookupGlobalBodyReplacePU(const char* unit, int, const char* parentText, const char* parentUnit,
                                  ASYMHandle* out) {
  if (out) *out = ASYMHandle{};
  ALStore* store = g_asym.store;
  Ls* list = nullptr;
  asym_CompUnitsWithNameUpdate(unit, &list);
  if (parentUnit) {
    asymListRemoveIf(list, [&](const ASYMHandle& h) {
      DeclEntity* libraryUnit = nullptr;
      alLibraryUnitOf(store, h.decl, &libraryUnit);
      DeclEntity* parent = al_RelTarget(libraryUnit, DR_SEPARATE_FROM);
      if (!parent) parent = al_RelTarget(libraryUnit, DR_CHILD_OF);
      return strICmp(asym_LongName(parent).c_str(), parentUnit) != 0;
    });
  } else {
    asymListRemoveIf(list, [&](const ASYMHandle& h) { return !asymSepTextIs(h, parentText); });
  }
  int n = lsSize(list);
  if (n > 2) {
    asymHandleListFree(list);
    return asym_Err(ASYM_BAD_STRUCTURE);
  }
  ASYMHandle answer;
  if (n == 1) {
    ASYMHandle h = asymHandleListGet(list, 1);
    if (alIsBody(store, h.decl) || alIsInstance(store, h.decl) || alIsRenaming(store, h.decl)) answer = h;
  } else if (n == 2) {
    ASYMHandle first = asymHandleListGet(list, 1);
    ASYMHandle second = asymHandleListGet(list, 2);
    if (alIsBody(store, first.decl)) {
      answer = first;
    } else if (alIsBody(store, second.decl)) {
      answer = second;
    }
  }
  asymHandleListFree(list);
  // Only a unit with a scope of its own can be replaced.
  if (answer.symbol && !(answer.symbol->flags & SYMDB_SYM_HAS_BODY)) answer = ASYMHandle{};
  if (out) *out = answer;
  return asym_Err(0);
}

int asymLookupBodyforSpec(const ASYMHandle& spec, ASYMHandle* out) {
  if (!out) return g_asym.err;
  *out = ASYMHandle{};
  if (asymHandleIsNull(spec) || !spec.decl) return g_asym.err;
  std::string name = asym_LongName(spec.decl);
  DeclEntity* parent = nullptr;
  alParent(g_asym.store, spec.decl, &parent);
  Ls* list = nullptr;
  if (!parent || parent->kind == DK_COMPILATION || parent->kind == DK_LIBRARY ||
      alIsCompUnitPlaceholder(g_asym.store, parent)) {
    asym_CompUnitsWithName(name.c_str(), &list);
  } else {
    list = asymHandleListNew();
    // The spec's own region and the body of the unit around it.
    ASYMHandle enclosing;
    asym_TableToASYMHandle(spec.scope, spec.decl, &enclosing);
    if (!asymHandleIsNull(enclosing)) {
      const char* simple = spec.decl->name ? spec.decl->name : "";
      asym_LookupInTable(spec.scope, simple, enclosing, &list);
      ASYMHandle body;
      asymLookupBodyforSpec(enclosing, &body);
      // Collected apart: the spec found first would hide the body.
      if (SymdbTable* region = asymHandleIsNull(body) ? nullptr : asym_HandleRegion(body)) {
        Ls* bodies = nullptr;
        asym_LookupInTable(region, simple, enclosing, &bodies);
        asym_CopyASYMHandleList(bodies, list);
        asymHandleListFree(bodies);
      }
    }
  }
  for (int i = 1; i <= lsSize(list) && asymHandleIsNull(*out); ++i) {
    ASYMHandle candidate = asymHandleListGet(list, i);
    // A body's scope is loaded to learn its spec: bodies from earlier
    // compilations are not loaded before their first use.
    ASYMHandle seen;
    if (asymParentUnit(candidate, 1, &seen) != 0) seen = ASYMHandle{};
    if (seen.decl && seen.decl == spec.decl) *out = candidate;
  }
  asymHandleListFree(list);
  return g_asym.err;
}

int asymReplacePU(const ASYMHandle& old, const ASYMHandle& parent, const char* scopeName, DeclEntity* decl,
                  int scopeFlag, int kind, ASYMHandle* out) {
  if (out) *out = ASYMHandle{};
  if (!old.symbol || !old.scope) return asym_Err(ASYM_BAD_HANDLE);
  SymdbTable* x = nullptr;
  if (int st = asymHandleScope(old, 1, &x)) return asym_Err(st);
  SymdbTable* y = nullptr;
  if (!asymHandleIsNull(parent)) asymHandleScope(parent, 1, &y);
  bool shared = symdb_symbol_flag3(old.symbol) != 0;
  if (!shared && x) {
    // X loses its owner below, so a queue that frees scopes through their
    // owners could no longer reach it: it leaves the queue and is freed with
    // the other replaced scopes.
    std::erase(g_asym.freeQueue, x);
    auto& replaced = g_asym.replaced;
    if (std::find(replaced.begin(), replaced.end(), x) == replaced.end()) replaced.insert(replaced.begin(), x);
  }
  SymdbTable* fresh = symdb_table_new(old.scope, scopeName ? scopeName : "", 1);
  if (!fresh) return asym_Err(ASYM_BAD_HANDLE);
  AsymRecord* record = nullptr;
  asym_SymBodyCreate(kind, decl, 0, &record);
  const char* name = nullptr;
  symdb_symbol_info(old.symbol, &name, nullptr, nullptr);
  // Handles name the symbol, never its record: the old record can go now.
  AsymRecord* previous = asymSymbolRecord(old.symbol);
  if (!symdb_symbol_replace(old.scope, name, old.symbol, shared ? nullptr : x, fresh, record, kind, scopeFlag)) {
    asym_RecordFree(record);
    asym_ScopeDestroy(fresh);
    return asym_Err(ASYM_BAD_HANDLE);
  }
  asym_RecordFree(previous);
  // The new scope is the symbol's own, whatever it shared before.
  old.symbol->flags &= ~SYMDB_SYM_SHARED;
  if (out) *out = ASYMHandle{old.scope, old.symbol, decl};
  if (y) {
    if (const char* text = symdb_symbol_sep_text(old.symbol)) {
      char* copy = memString(text, "asymReplacePU");
      symdb_separate_from(old.scope, old.symbol, copy, y);
      memFree(copy, "asymReplacePU");
    }
  }
  return asym_Err(0);
}

int asymShareUnitBody(const ASYMHandle& a, const ASYMHandle& b) {
  if (!a.symbol || !b.symbol) return asym_Err(ASYM_BAD_HANDLE);
  symdb_child_table(b.scope, b.symbol, 1);
  symdb_symbol_body_share(a.scope, a.symbol, b.symbol, asym_CBSymFree);
  return asym_Err(0);
}

int asymSubprogramSpecHandle(const ASYMHandle& body, Ls* candidates, ASYMHandle* out) {
  if (!out) return asym_Err(0);
  *out = ASYMHandle{};
  int k = asym_AlKind(body.decl);
  if ((k != 23 && k != 24) || !alIsBody(g_asym.store, body.decl)) return asym_Err(0);
  for (int i = lsSize(candidates); i >= 1; --i) {
    ASYMHandle c = asymHandleListGet(candidates, i);
    if (c.decl != body.decl && asym_AlKind(c.decl) == k && alIsGeneric(g_asym.store, c.decl)) {
      *out = c;
      break;
    }
  }
  return asym_Err(0);
}

ASYMHandle* asymLookupCompHandle(ASYMHandle* out, DeclEntity* decl) {
  if (!out) return out;
  *out = ASYMHandle{};
  if (!decl) return out;
  Ls* path = nullptr;
  alFullPath(g_asym.store, decl, &path);
  std::string name = asym_LongName(decl);
  for (const AsymLibrary& lib : g_asym.libraries) {
    if (!asymHandleIsNull(*out)) break;
    if (lib.scope) asym_LookupEntity(lib.scope, name.c_str(), path, out);
  }
  lsDestroy(path);
  return out;
}

int asymLookupLibraryEntity(const char* name, Ls* path, ASYMHandle* out) {
  if (out) *out = ASYMHandle{};
  for (const AsymLibrary& lib : g_asym.libraries) {
    if (out && !asymHandleIsNull(*out)) break;
    if (!lib.scope) continue;
    if (int st = asym_LookupEntity(lib.scope, name, path, out)) return st;
  }
  return asym_Err(0);
}

int asym_UnitByName(const char* name, ASYMHandle* out) {
  *out = ASYMHandle{};
  if (!name) return 0;
  Ls* list = nullptr;
  asym_CompUnitsWithName(name, &list);
  int n = lsSize(list);
  if (n == 1) {
    *out = asymHandleListGet(list, 1);
  } else if (n == 2) {
    // A spec and its body: the package.
    ASYMHandle first = asymHandleListGet(list, 1);
    *out = asymHandleKind(first) == ASYM_PACKAGE ? first : asymHandleListGet(list, 2);
  }
  asymHandleListFree(list);
  return n;
}

ASYMHandle* asymCompUnitHandleByName(ASYMHandle* out, const char* name) {
  if (out) asym_UnitByName(name, out);
  return out;
}

int asymLibraryOpen(const char* library, ASYMHandle* out) {
  if (out) *out = ASYMHandle{};
  auto it = std::find_if(g_asym.libraries.begin(), g_asym.libraries.end(),
                         [&](const AsymLibrary& l) { return library && l.name == library; });
  if (it == g_asym.libraries.end()) return asym_Err(ASYM_LIB_NOT_ON_LIST);
  if (int st = asym_OpenLibrary(*it)) return st;
  if (out) *out = ASYMHandle{it->scope, nullptr, it->decl};
  return asym_Err(0);
}

}  // namespace ada
