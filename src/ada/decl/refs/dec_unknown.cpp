// Placeholders for names that cannot be resolved (unknown entities and
// unknown library units), the external names of interfacing pragmas, the
// representation clauses handed over by the attribute module, and the
// copying of record components into objects.
#include <cctype>
#include <cstring>
#include <string>

#include "ada/decl/ac.h"
#include "ada/decl/ac_construct.h"
#include "ada/decl/al.h"
#include "ada/decl/al_internal.h"
#include "ada/decl/asym.h"
#include "ada/decl/generics/ac_copy.h"
#include "ada/decl/refs/dec_refs.h"
#include "ada/decl/refs/dec_refs_internal.h"
#include "ada/decl/types/dec_internal.h"
#include "ada/exp/rslv/rslv.h"
#include "util/containers/ls.h"
#include "util/memory/mem.h"
#include "util/text/str.h"

namespace ada {

namespace {

// An unknown entity of that name already declared under parent in the
// scope, or the null handle: a name that stays unresolved is declared once.
ASYMHandle unknownFind(const ASYMHandle& scope, const char* name, const DeclEntity* parent) {
  // Looks the name up in the scope with a null filter handle; a null candidate list counts as
  // empty. A candidate matches only when it is an unknown entity with the same parent, so a real
  // declaration of that name is never returned. The first match wins.
  Ls* candidates = nullptr;
  asymLookupInScope(scope, name, ASYMHandle{}, &candidates);
  ASYMHandle found;
  for (int i = 1, n = candidates ? lsSize(candidates) : 0; i <= n; ++i) {
    ASYMHandle h = asymHandleListGet(candidates, i);
    if (alIsUnknown(g_dec.store, h.decl) && h.decl->parent == parent) {
      found = h;
      break;
    }
  }
  // The candidate list is freed on every path; the returned handle was copied out of it before the
  // free.
  asymHandleListFree(candidates);
  return found;
}

// The resolved record of a name node whose handle is set, or null.
RslvResolved* nameResolved(RslvName* name) {
  // For X'Size the clause names the attribute node, and the resolved record sits on its prefix X.
  // A null attribute or prefix gives null.
  if (name && (name->kind == RSLV_NAME_ATTRIBUTE || name->kind == RSLV_NAME_RESOLVED_ATTRIBUTE)) {
    auto* attribute = static_cast<RslvAttr*>(name->first);
    name = attribute ? attribute->prefix : nullptr;
  }
  return name ? name->resolved : nullptr;
}

// The argument name of a pragma argument association: its first choice when
// that is a simple name; null for a positional association.
const char* argumentName(const RslvCmponAsc* association) {
  // Only the first choice is examined. A kind-2 choice holds the name directly, and a kind-1
  // choice holds an expression that counts only when it is a name. Anything other than a simple
  // name gives null, so the caller then matches the argument by its position.
  auto* choices = static_cast<Ls*>(association->first);
  auto* choice = static_cast<RslvChoice*>(choices ? lsGet(choices, 1) : nullptr);
  if (!choice) return nullptr;
  const RslvName* name = nullptr;
  if (choice->kind == 2) {
    name = static_cast<const RslvName*>(choice->first);
  } else if (choice->kind == 1) {
    auto* expr = static_cast<const RslvExpr*>(choice->first);
    if (expr && expr->kind == RSLV_EXPR_NAME) name = static_cast<const RslvName*>(expr->operand);
  }
  return name && name->kind == RSLV_NAME_SIMPLE ? name->text : nullptr;
}

// The interfacing pragma arguments: the entity (a declaration whose symbol
// kind is accepted) at entityPosition or named Entity, the external name at
// namePosition or named External_Name.
void interfacingArgs(Ls* arguments, int entityPosition, int namePosition, bool objectsOnly) {
  DeclEntity* entity = nullptr;
  char* externalName = nullptr;
  // Positions are 1-based over the whole list, and skipped items still count. For Import (C, Foo,
  // "foo_c") with entity position 2 and name position 3, Foo is the entity and "foo_c" the
  // external name; an argument named Entity or External_Name matches by name instead.
  for (int i = 1, n = arguments ? lsSize(arguments) : 0; i <= n; ++i) {
    auto* association = static_cast<RslvCmponAsc*>(lsGet(arguments, i));
    if (!association || association->kind != 1) continue;
    auto* expr = static_cast<RslvExpr*>(association->second);
    if (!expr) continue;
    const char* name = argumentName(association);
    if (name ? strICmp(name, "entity") == 0 : i == entityPosition) {
      RslvResolved* resolved = expr->resolved;
      // An argument that is unresolved or of a rejected kind is skipped unmarked. For an accepted
      // one, the last reference is marked Import Ref, and a later entity argument replaces an
      // earlier one.
      if (!resolved || asymHandleIsNull(resolved->entity)) continue;
      const int kind = asymHandleKind(resolved->entity);
      const bool accepted = objectsOnly ? kind == ASYM_OBJECT
                                        : kind == ASYM_PROCEDURE || kind == ASYM_FUNCTION || kind == ASYM_OBJECT;
      if (!accepted) continue;
      decImportRefMark(resolved->references);
      entity = asymHandleDecl(resolved->entity);
    } else if (name ? strICmp(name, "external_name") == 0 : i == namePosition) {
      if (!expr->text) continue;
      // The previous copy is freed first, so the last external-name argument wins.
      memFree(externalName, "rslvRemoveQuotes");
      externalName = rslvRemoveQuotes(expr->text);
    }
  }
  if (entity) {
    // Without an external name, the entity's name in lower case is used: Foo_Bar is recorded as
    // "foo_bar". Without an entity nothing is recorded.
    if (!externalName && entity->name) {
      std::string lower(entity->name);
      for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      decUnresolvedExternalSet(entity, lower.c_str());
    } else if (externalName) {
      decUnresolvedExternalSet(entity, externalName);
    }
  }
  // The copy can be freed here because try_emplace builds its own std::string from the text.
  memFree(externalName, "rslvRemoveQuotes");
}

// Inserts the declaration's external name; false when it already has one.
bool externalNameInsert(DeclEntity* decl, const char* externalName) {
  // try_emplace leaves an existing entry untouched, which gives the first-name-wins rule. Entries
  // are keyed by declaration id.
  return g_decRefs.externalNames.try_emplace(decl->id, externalName).second;
}

// The size and component-size clauses: the integer part of a static value
// recorded by the constructor.
int sizeClause(RslvName* name, RslvExpr* value, int (*record)(ALStore*, DeclEntity*, int, double)) {
  RslvResolved* named = nameResolved(name);
  // A missing resolution or value sets DEC_FAILED. A value without resolution, or of value class
  // 4, records nothing but still returns 0. The value is cut to its integer part, so 32.7 is
  // recorded as 32.
  if (!named || !value) return dec_Failed();
  DeclEntity* decl = asymHandleDecl(named->entity);
  if (value->resolved && decl && value->resolved->valueClass != 4)
    record(g_dec.store, decl, 0, static_cast<double>(static_cast<long long>(value->resolved->value)));
  return 0;
}

}  // namespace

// ---- unknown entities ----

int decUnknownEntity(const ASYMHandle& context, const ASYMHandle& prefix, char* name, ASYMHandle* handle) {
  // *handle is nulled first, so every path other than success leaves it null. A null name returns
  // 0.
  if (handle) *handle = ASYMHandle{};
  ALStore* store = g_dec.store;
  if (!name) return 0;
  DeclEntity* parent = nullptr;
  ASYMHandle scope;
  int qualify = 0;
  // A null or unknown prefix gives no usable scope, so the context decides where the placeholder
  // goes. When the context has no table handle but is a non-null no-symbol handle, the name
  // becomes an unknown library unit instead.
  if (asymHandleIsNull(prefix) || alIsUnknown(store, prefix.decl)) {
    ASYMHandle enclosing;
    // A nonzero status from asymTableHandle is treated as having no enclosing handle.
    if (asymTableHandle(context, &enclosing)) enclosing = ASYMHandle{};
    if (asymHandleIsNull(enclosing) && asymHandleKind(context) == ASYM_NO_SYMBOL && !asymHandleIsNull(context)) {
      const int st = decUnknownLibUnit(context, name, 0, 0, handle);
      memFree(name, "decUnknownEntity");
      return st;
    }
    if (asymHandleIsNull(context)) {
      memFree(name, "decUnknownEntity");
      return 0;
    }
    // The placeholder goes into the context's library unit (or the context itself), which is also
    // its parent.
    asymLibraryUnitOrSelf(context, &scope);
    parent = scope.decl;
  } else {
    // The symbol goes into the prefix's scope. When the prefix is a renaming whose target can be
    // found, the parent becomes the renamed entity.
    scope = prefix;
    parent = prefix.decl;
    DeclEntity* renamed = nullptr;
    if (alIsRenaming(store, parent) && !alRenamedEntity(store, parent, &renamed) && renamed) parent = renamed;
    qualify = 1;
  }
  // Reusing an existing placeholder frees the incoming name, so repeated unresolved uses of one
  // name share one declaration.
  if (ASYMHandle known = unknownFind(scope, name, parent); !asymHandleIsNull(known)) {
    memFree(name, "decUnknownEntity");
    if (handle) *handle = known;
    return 0;
  }
  DeclEntity* decl = nullptr;
  // The name is handed to the constructor here. The symbol is added under the declaration's own
  // name.
  if (acUnknownEntityCreate(store, parent, name, qualify, &decl) || !decl) return dec_Failed();
  ASYMHandle made;
  if (asymAddSymbol(scope, decl->name, decl, decl, ASYM_PACKAGE, &made) || asymHandleIsNull(made)) {
    // A scope that takes no symbols (an object's): the entity is not made.
    ac_DeclEntityFree(decl, 1);
    return dec_Failed();
  }
  // Linked as a reference origin without a position, then appended to the declared entities.
  acRefOriginLinkNoPos(store, decl);
  decAddDeclaredEntity(decl);
  if (handle) *handle = made;
  return 0;
}

int decUnknownLibUnit(const ASYMHandle& context, const char* dottedName, int line, int column, ASYMHandle* handle) {
  if (handle) *handle = ASYMHandle{};
  if (asymHandleIsNull(context) || !dottedName) return 0;
  ALStore* store = g_dec.store;
  // The dotted name is split at the last dot: "A.B.C" gives the parent "A.B" and the simple name
  // "C".
  const char* dot = std::strrchr(dottedName, '.');
  const char* simpleName = dot ? dot + 1 : dottedName;
  ASYMHandle parent;
  std::string parentName;
  if (dot) {
    parentName.assign(dottedName, dot);
    int outOfDate = 0;
    const int st = asymLookupBodyScope(parentName.c_str(), 1, &parent, &outOfDate);
    // A missing or non-package parent falls back to declaring in the context. Any other lookup
    // failure returns 0 and declares nothing.
    if (st != 0 && st != ASYM_NO_PARENT_UNIT && st != ASYM_PARENT_NOT_PACKAGE) return 0;
    if (st != 0) parent = ASYMHandle{};
  }
  DeclEntity* decl = nullptr;
  // The constructor gets the full dotted name, while the symbol is added under the simple name.
  if (acUnknownLibUnit(store, context.decl, dottedName, &decl) || !decl) return dec_Failed();
  acRefOriginLink(store, decl, line, static_cast<std::uint16_t>(column));
  decAddDeclaredEntity(decl);
  ASYMHandle made;
  int st = 0;
  // With a parent, the unit is added as a spec under the library root (null parts when there is no
  // library context) and linked as a child. Otherwise it is added as a symbol of the context.
  if (!asymHandleIsNull(parent)) {
    const AsymLibrary* library = asymLibraryContext();
    ASYMHandle root{library ? library->scope : nullptr, nullptr, library ? library->decl : nullptr};
    st = asymAddUnitSpec(root, parentName.c_str(), simpleName, decl, decl, ASYM_PACKAGE, parent, &made);
    acChildLibUnit(store, 0, decl, asymHandleDecl(parent), line, static_cast<std::uint16_t>(column));
  } else {
    AsymScopeRequest request;
    request.scope = context;
    request.name = simpleName;
    request.decl = decl;
    request.handleDecl = decl;
    request.kind = ASYM_PACKAGE;
    request.out = &made;
    st = asymAddScopeSymbol(request);
  }
  if (st || asymHandleIsNull(made)) return dec_Failed();
  if (handle) *handle = made;
  return 0;
}

// ---- interfacing pragmas and external names ----

void decPragmaInterfacing(Ls* arguments) { interfacingArgs(arguments, 2, 3, false); }
// Import_Object takes the entity first and the name second, and accepts objects only. Import
// accepts procedures, functions and objects.
void dec_PragmaArgsParse(Ls* arguments) { interfacingArgs(arguments, 1, 2, true); }

int decUnresolvedExternalSet(DeclEntity* decl, const char* externalName) {
  // A null declaration or name returns 0 and records nothing. Each item alParams lists is flagged
  // as a declaration too.
  if (!decl || !externalName) return 0;
  if (!externalNameInsert(decl, externalName)) return 1;
  ALStore* store = g_dec.store;
  acUnresolvedExternalSet(store, decl);
  Ls* params = nullptr;
  alParams(store, decl, 0, &params);
  for (int i = 1, n = params ? lsSize(params) : 0; i <= n; ++i) {
    void* item = nullptr;
    alListFetch(store, params, i, &item);
    acUnresolvedExternalSet(store, static_cast<DeclEntity*>(item));
  }
  alListFree(store, params);
  return 0;
}

int decExternalNameSet(DeclEntity* decl, const char* externalName) {
  // Same first-name-wins rule, but only the declaration itself is flagged.
  if (!decl || !externalName) return 0;
  if (!externalNameInsert(decl, externalName)) return 1;
  acExternalSet(g_dec.store, decl);
  return 0;
}

const char* decExternalNameFind(const DeclEntity* decl) {
  if (!decl) return nullptr;
  // The pointer refers into the map's string. A later set for the same declaration never replaces
  // that string.
  auto found = g_decRefs.externalNames.find(decl->id);
  return found == g_decRefs.externalNames.end() ? nullptr : found->second.c_str();
}

// ---- representation clauses ----

int decSizeClause(RslvName* name, RslvExpr* value) { return sizeClause(name, value, acSizeInfoAdd); }
int decComponentSizeClause(RslvName* name, RslvExpr* value) {
  return sizeClause(name, value, acComponentSizeInfoAdd);
}
// Storage-size and small clauses are accepted and record nothing.
int decStorageSizeClause(RslvName*, RslvExpr*) { return 0; }
int decSmallClause(RslvName*, RslvExpr*) { return 0; }

int decAddressClause(RslvName* name, RslvExpr* value) {
  RslvResolved* named = nameResolved(name);
  // An unresolved name sets DEC_AMBIGUOUS_EXPR with the name's text, or empty text.
  if (!named || asymHandleIsNull(named->entity))
    return dec_ErrSet(DEC_AMBIGUOUS_EXPR, name && name->text ? name->text : "");
  ASYMHandle system;
  // A reference from the named entity to the standard package System is recorded when System can
  // be found.
  if (asymStdSystem(&system) == 0 && !asymHandleIsNull(system))
    asymReference(AsymReferenceRequest{named->entity, system, nullptr});
  // 29 stays when alDeclKind reads nothing. Only the listed kinds get their value expression
  // resolved; the rest return 0.
  std::int16_t kind = 29;
  alDeclKind(g_dec.store, asymHandleDecl(named->entity), &kind);
  if (kind != 6 && kind != 8 && kind != 20 && kind != 21 && kind != 25 && kind != 27) return 0;
  if (int st = dec_ExprResolve(value)) return st;
  return 0;
}

// ---- components of objects ----

int decObjectComponentsCopy(const ASYMHandle& object, DeclEntity* type, int line, int column) {
  ALStore* store = g_dec.store;
  DeclEntity* objectDecl = asymHandleDecl(object);
  // Each copy list is dropped once made; the copied components stay under the object's
  // declaration.
  const auto column16 = static_cast<std::uint16_t>(column);
  auto copy = [&](DeclEntity* record) {
    Ls* copies = nullptr;
    acRecordComponentsCopy(store, objectDecl, record, line, column16, &copies);
    if (copies) lsDestroy(copies);
  };
  copy(type);
  // For a tagged type the parent chain is walked, at most kAlChainLimit steps, copying each
  // ancestor's components. The walk stops at the first null parent.
  if (alIsTagged(store, type)) {
    DeclEntity* parent = nullptr;
    alParentType(store, type, &parent);
    for (int i = 0; parent && i < kAlChainLimit; ++i) {
      copy(parent);
      DeclEntity* next = nullptr;
      alParentType(store, parent, &next);
      parent = next;
    }
  }
  // The object's scope is loaded only after every copy, so it sees all the components. The result
  // is always 0.
  asymHandleContentsLoadDeep(object);
  return 0;
}

}  // namespace ada
