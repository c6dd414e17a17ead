/*
 * Completes exception declarations, renamings of exceptions, objects, packages and subprograms,
 * and enumeration literals. Each action takes over its declaration list and name nodes through
 * unique_ptr owners, so every return frees them. Apart from expEndDecl and exp_RenameLookupSet,
 * the actions clear the EXP error on entry and finish through exp_ErrSet. Object renamings first
 * gather their mark and renamed entity into a RenObject; renObjectsDeclare then fills each
 * declaration and picks the symbol kind. A subprogram renaming first lets renSpecOfBody decide
 * whether it completes a specification, then handles attributes and operator symbols before
 * matching profiles.
 */
#include "ada/exp/decls/exp_renames.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "ada/decl/ac_construct.h"
#include "ada/decl/al.h"
#include "ada/decl/asym.h"
#include "ada/decl/attr/adaatt.h"
#include "ada/decl/dec.h"
#include "ada/exp/rslv/rslv.h"
#include "ada/exp/rslv/rslv_calls.h"
#include "ada/exp/rslv/rslv_match.h"
#include "ada/exp/expr/exp_names.h"
#include "util/containers/ls.h"
#include "util/memory/mem.h"

namespace ada {

namespace {

constexpr int kRenEmptyList = 135;
constexpr int kRenNoType = 143;
constexpr int kRenNotCompatible = 165;
constexpr int kRenProfileMismatch = 172;
constexpr int kRenBodyGiven = 126;
constexpr int kRenRepeated = 123;
constexpr int kRenNoTable = 122;
constexpr int kRenBadPlace = 124;
constexpr int kRenAttrNotValid = 104;
// These are declaration kinds as alDeclKind reports them, and renRenamedObject compares with them.
constexpr int kRenAlKindSubtype = 18;
constexpr int kRenAlKindType = 19;

struct RenListFree {
  void operator()(Ls* list) const { lsDestroy(list); }
};
struct RenNameFree {
  void operator()(RslvName* name) const { rslvFreeName(name); }
};
struct RenTextFree {
  void operator()(char* text) const { memFree(text, "expRename"); }
};
// The declaration list, the names and the texts an action was given or
// made: freed on every way out.
using RenDecls = std::unique_ptr<Ls, RenListFree>;
using RenName = std::unique_ptr<RslvName, RenNameFree>;
using RenText = std::unique_ptr<char, RenTextFree>;

// A list cell holds a DeclEntity*. A missing cell reads as null, which the callers skip.
DeclEntity* renDeclAt(Ls* list, int position) {
  auto* cell = static_cast<DeclEntity**>(lsGet(list, position));
  return cell ? *cell : nullptr;
}

// A null out means the caller wants no handles, and renOutAdd then adds nothing.
ExpHandleList* renOutCreate(ExpHandleList** out) {
  if (!out) return nullptr;
  *out = new ExpHandleList;
  return *out;
}

void renOutAdd(ExpHandleList* out, const ASYMHandle& handle) {
  if (out) exp_AddToHandleList(out, handle);
}

const char* renText(const RslvName* name) { return name && name->text ? name->text : ""; }

// Positions are kept with 16-bit columns, so the column is narrowed.
std::uint16_t renColumn(int column) { return static_cast<std::uint16_t>(column); }

// The renamed entity of an object renaming, from the resolved record the
// name actions left: the selected component when there is one, unless it
// names a type or subtype of an entity; the null handle when the name
// denotes no object.
ASYMHandle renRenamedObject(const RslvName* name) {
  if (!name || !name->resolved || !rslvNameDenotesObject(name->resolved)) return ASYMHandle{};
  const RslvResolved* r = name->resolved;
  // With both parts set, the component is returned unless its kind is a type or subtype. A failed
  // kind read leaves 29, which is neither, so the component is returned.
  if (asymHandleIsNull(r->component)) return r->entity;
  if (asymHandleIsNull(r->entity)) return r->component;
  std::int16_t kind = 29;
  alDeclKind(expStore(), r->component.decl, &kind);
  return kind == kRenAlKindType || kind == kRenAlKindSubtype ? r->entity : r->component;
}

// What an object renaming declares: the type mark's declaration, text and
// position, and the renamed entity with its symbol kind and the renamed
// name's position (kept before the name may be freed).
struct RenObject {
  DeclEntity* mark = nullptr;
  std::string text;
  int markLine = 0;
  int markColumn = 0;
  ASYMHandle entity;
  int entityKind = ASYM_NO_SYMBOL;
  int line = 0;
  int column = 0;
};

void renEntityTake(RenObject& o, const RslvName* renamed) {
  o.entity = renRenamedObject(renamed);
  // With no renamed entity, the kind is ASYM_NO_SYMBOL, and renObjectsDeclare then declares plain
  // objects.
  o.entityKind = asymHandleIsNull(o.entity) ? ASYM_NO_SYMBOL : asymHandleKind(o.entity);
  o.line = renamed ? renamed->line : 0;
  o.column = renamed ? renamed->column : 0;
}

// Declares each object of the list as a renaming of the entity.
int renObjectsDeclare(const ASYMHandle& region, Ls* list, const RenObject& o, ExpHandleList* out) {
  ALStore* store = expStore();
  for (int i = 1; i <= lsSize(list); ++i) {
    DeclEntity* d = renDeclAt(list, i);
    if (!d) continue;
    if (acObjectRename(store, d, o.mark, o.markLine, renColumn(o.markColumn), o.entity.decl, o.line,
                       renColumn(o.column), o.text.c_str()) != 0) {
      return exp_ServiceFailed();
    }
    ASYMHandle h;
    int st = 0;
    // A task object is added as a renamed object, and a protected object through the
    // renamed-subprogram path, both referring to the entity. Every other kind, including none,
    // becomes a plain object of the mark.
    switch (o.entityKind) {
      case ASYM_TASK_OBJECT: st = asymAddRenamedObject(region, d->name, d, d, o.entity, &h); break;
      case ASYM_PROTECTED_OBJECT: st = asymAddRenamedSubprogram(region, d->name, d, d, o.entity, &h); break;
      default: st = asymAddObject(region, d->name, d, o.mark, &h); break;
    }
    if (st != 0) {
      // The symbol layer's error is cleared so that only the generic service error remains.
      asymErrClear();
      return exp_ServiceFailed();
    }
    decAddDeclaredEntity(d);
    renOutAdd(out, h);
  }
  return 0;
}

}  // namespace

int expExptnD(ASYMHandle region, void* decls, ExpHandleList** out) {
  expErrClear();
  ExpHandleList* handles = renOutCreate(out);
  // The list is taken over at once, so the empty-list return below frees it too.
  RenDecls list(static_cast<Ls*>(decls));
  if (!list || lsSize(list.get()) == 0) return exp_ErrSet(kRenEmptyList, "");
  ALStore* store = expStore();
  for (int i = 1; i <= lsSize(list.get()); ++i) {
    DeclEntity* d = renDeclAt(list.get(), i);
    if (!d) continue;
    // Each declaration becomes an exception in the store and an exception symbol of the region. A
    // failure stops the loop, and the earlier declarations stay declared.
    if (acExceptionKindSet(store, d) != 0) return exp_ServiceFailed();
    ASYMHandle h;
    if (asymAddSymbol(region, d->name, d, d, ASYM_EXCEPTION, &h) != 0) {
      asymErrClear();
      return exp_ServiceFailed();
    }
    decAddDeclaredEntity(d);
    renOutAdd(handles, h);
  }
  return exp_ErrSet(EXP_OK, "");
}

int expException(ASYMHandle region, void* decls, void* renamedNode, ExpHandleList** out) {
  expErrClear();
  ExpHandleList* handles = renOutCreate(out);
  RenDecls list(static_cast<Ls*>(decls));
  RenName renamed(static_cast<RslvName*>(renamedNode));
  // A missing list or renamed name ends with EXP_OK, and whichever node was given is freed by its
  // owner.
  if (!list || !renamed) return exp_ErrSet(EXP_OK, "");
  if (lsSize(list.get()) == 0) return exp_ErrSet(kRenEmptyList, "");
  const RslvName* name = renamed.get();
  // The renamed name must resolve to an exception symbol. Otherwise kRenNotCompatible is reported
  // with its text before any declaration is touched.
  if (!name->resolved || asymHandleKind(name->resolved->entity) != ASYM_EXCEPTION) {
    return exp_ErrSet(kRenNotCompatible, renText(name));
  }
  ALStore* store = expStore();
  DeclEntity* exception = name->resolved->entity.decl;
  for (int i = 1; i <= lsSize(list.get()); ++i) {
    DeclEntity* d = renDeclAt(list.get(), i);
    if (!d) continue;
    // Each exception records the renaming at the renamed name's position.
    if (acExceptionRename(store, d, exception, name->line, renColumn(name->column)) != 0) return exp_ServiceFailed();
    ASYMHandle h;
    if (asymAddSymbol(region, d->name, d, d, ASYM_EXCEPTION, &h) != 0) {
      asymErrClear();
      return exp_ServiceFailed();
    }
    decAddDeclaredEntity(d);
    renOutAdd(handles, h);
  }
  return exp_ErrSet(EXP_OK, "");
}

int expRenameObject(ASYMHandle region, void* decls, void* typeMarkNode, void* renamedNode, ExpHandleList** out) {
  expErrClear();
  ExpHandleList* handles = renOutCreate(out);
  RenDecls list(static_cast<Ls*>(decls));
  RenName mark(static_cast<RslvName*>(typeMarkNode));
  RenName renamed(static_cast<RslvName*>(renamedNode));
  if (!list) return exp_ErrSet(EXP_OK, "");
  ALStore* store = expStore();
  RenObject o;
  // A mark that is missing, unresolved or not a type mark is replaced by the standard undefined
  // type. Any written text and position are kept for the declarations.
  if (!mark || !mark->resolved || !rslvNameIsTypeMark(mark->resolved)) {
    ASYMHandle undefined;
    asymStdUndefinedType(&undefined);
    o.mark = undefined.decl;
    if (mark) {
      o.text = renText(mark.get());
      o.markLine = mark->line;
      o.markColumn = mark->column;
    }
  } else {
    o.mark = mark->resolved->entity.decl;
    o.text = renText(mark.get());
    o.markLine = mark->line;
    o.markColumn = mark->column;
  }
  // The entity and position are taken before the empty-list check and before the renamed node may
  // be freed below.
  renEntityTake(o, renamed.get());
  if (lsSize(list.get()) == 0) return exp_ErrSet(kRenEmptyList, "");
  DeclEntity* type = nullptr;
  if (alTypeOf(store, o.mark, &type) != 0) return exp_ServiceFailed();
  // A mark with no type reports kRenNoType with the mark's text.
  if (!type) return exp_ErrSet(kRenNoType, o.text.c_str());
  DeclEntity* full = nullptr;
  if (alFullTypeMarkOf(store, type, &full) != 0) return exp_ServiceFailed();
  // The renamed name resolved against the mark records its references; a
  // name that does not resolve goes, its entity and position already kept.
  if (renamed && rslvMakeNameResolvedAny(renamed.get(), full) != RSLV_OK) {
    rslvErrClear();
    renamed.reset();
  }
  if (int st = renObjectsDeclare(region, list.get(), o, handles)) return st;
  return exp_ErrSet(EXP_OK, "");
}

int expRenameObjectAlt(ASYMHandle region, void* decls, ASYMHandle access, void* renamedNode, ExpHandleList** out) {
  expErrClear();
  ExpHandleList* handles = renOutCreate(out);
  RenDecls list(static_cast<Ls*>(decls));
  RenName renamed(static_cast<RslvName*>(renamedNode));
  if (!list || !access.decl) return exp_ErrSet(EXP_OK, "");
  ALStore* store = expStore();
  RenObject o;
  o.mark = access.decl;
  char* text = nullptr;
  // The store's text is copied and freed at once. A null text gives an empty one.
  alDeclText(store, access.decl, &text);
  o.text = text ? text : "";
  memFree(text, "alDeclText");
  std::uint16_t column = 0;
  // The first position output is not wanted, so null is passed for it.
  alDeclPosition(store, access.decl, nullptr, &o.markLine, &column);
  o.markColumn = column;
  if (lsSize(list.get()) == 0) return exp_ErrSet(kRenEmptyList, "");
  DeclEntity* type = nullptr;
  DeclEntity* full = nullptr;
  if (alTypeOf(store, o.mark, &type) != 0 || alFullTypeMarkOf(store, type, &full) != 0) return exp_ServiceFailed();
  // The check runs before the entity is taken. A name that fails is freed, so no entity is
  // recorded and the objects become plain objects of the access type.
  if (renamed && rslvRenamedAccessCheck(renamed.get(), full) != RSLV_OK) {
    rslvErrClear();
    renamed.reset();
  }
  renEntityTake(o, renamed.get());
  if (int st = renObjectsDeclare(region, list.get(), o, handles)) return st;
  return exp_ErrSet(EXP_OK, "");
}

int expRenamePackage(ASYMHandle region, void* nameNode) {
  expErrClear();
  auto* parts = static_cast<Ls*>(nameNode);
  if (!parts) return exp_ErrSet(EXP_OK, "");
  const int n = lsSize(parts);
  // The last part of the selected name gives the Rename relation its position. An empty list gives
  // 0:0.
  const auto* last = n > 0 ? static_cast<const ExpStringRef*>(lsGet(parts, n)) : nullptr;
  const int line = last ? last->line : 0;
  const int column = last ? last->column : 0;
  // Resolved as a selected name, with reference recording off for the last
  // part: the Rename relation stands in for its reference.
  void* resolved = nullptr;
  int code = exp_NameCompoundResolve(region, parts, &resolved);
  // The resolved node is owned at once, so the error return below frees it too.
  RenName name(static_cast<RslvName*>(resolved));
  if (code != EXP_OK) return code;
  if (!name) return exp_ErrSet(EXP_OK, "");
  if (!name->resolved || asymHandleIsNull(name->resolved->entity)) {
    return exp_ErrSet(kRenNotCompatible, renText(name.get()));
  }
  ASYMHandle package = name->resolved->entity;
  int kind = asymHandleKind(package);
  // A name that denotes a package body is redirected to its specification through the parent unit.
  // A body with no specification stays a body and is rejected below.
  if (kind == ASYM_PACKAGE_BODY) {
    ASYMHandle spec;
    if (asymParentUnit(package, 0, &spec) != 0) {
      asymErrClear();
      return exp_ServiceFailed();
    }
    if (!asymHandleIsNull(spec)) {
      package = spec;
      kind = ASYM_PACKAGE;
    }
  }
  if (kind != ASYM_PACKAGE || asymHandleIsNull(package)) return exp_ErrSet(kRenNotCompatible, renText(name.get()));
  // The Rename relation runs from the region to the package, and then the region shares the
  // package's symbols.
  if (acRenameRelAdd(expStore(), region.decl, package.decl, line, renColumn(column)) != 0) return exp_ServiceFailed();
  if (asymPackageRenameShare(region, package) != 0) {
    asymErrClear();
    return exp_ServiceFailed();
  }
  return exp_ErrSet(EXP_OK, "");
}

int expEndDecl(ASYMHandle unit, int line, int column) {
  // A null unit or a line of 0 reports kRenBadPlace, and no reference is added.
  if (!unit.decl || line == 0) return exp_ErrSet(kRenBadPlace, "");
  DeclRef* ref = nullptr;
  // An unnamed-end reference from the unit to itself. The position is set only when the store
  // created the reference.
  acRefAdd(expStore(), unit.decl, unit.decl, DR_END_UNNAMED, &ref);
  if (ref) acRefPositionSet(expStore(), ref, line, renColumn(column));
  return exp_ErrSet(EXP_OK, "");
}

int exp_RenameLookupSet(ASYMHandle region) {
  // The match-mode context is set to the region and stays set after this returns.
  exp_MatchModeContext(region);
  return 0;
}

namespace {

// The specification a renaming completes (a renaming as body): 0 and the
// spec (null when there is none), or the action's error.
int renSpecOfBody(const ASYMHandle& region, const RslvName* name, bool* asBody) {
  ALStore* store = expStore();
  *asBody = false;
  ASYMHandle table;
  // A failed table lookup is treated as no table.
  if (asymTableHandle(region, &table) != 0) {
    asymErrClear();
    table = ASYMHandle{};
  }
  if (!asymHandleIsNull(table)) {
    // With a table, only a body region is examined. Its specification comes from the parent unit,
    // or else from the global unit-scope lookup.
    if (!alIsBody(store, table.decl)) return 0;
    ASYMHandle spec;
    if (asymParentUnit(region, 0, &spec) != 0) {
      asymErrClear();
      spec = ASYMHandle{};
    }
    if (asymHandleIsNull(spec)) {
      const char* own = nullptr;
      asymHandleName(region, &own);
      int st = asymLookupGlobalUnitScope(region, &spec);
      asymErrClear();
      // A body already given reports kRenBodyGiven and a lookup failure reports kRenRepeated, both
      // with the region's own name. Any other non-zero status means there is no specification.
      if (st == ASYM_NESTED_BODY_GIVEN) return exp_ErrSet(kRenBodyGiven, own ? own : "");
      if (st == ASYM_LOOKUP_FAILED) return exp_ErrSet(kRenRepeated, own ? own : "");
      if (st != 0) spec = ASYMHandle{};
    }
    if (asymHandleIsNull(spec)) return 0;
    // acCfgCreate runs for the region, the spec is linked to it and the symbol tables are joined.
    // Only then does the renaming count as a body.
    if (acCfgCreate(store, region.decl) != 0 || acSpecLink(store, spec.decl, region.decl) != 0) return exp_ServiceFailed();
    if (asymJoinSpecBody(spec, region) != 0) {
      asymErrClear();
      return exp_ServiceFailed();
    }
    *asBody = true;
    return 0;
  }
  ASYMHandle parent;
  if (asymParentUnit(region, 0, &parent) != 0) {
    asymErrClear();
    return exp_ServiceFailed();
  }
  // Without a table, a region with no parent unit completes nothing.
  if (asymHandleIsNull(parent)) return 0;
  if (acCfgCreate(store, region.decl) != 0) return exp_ServiceFailed();
  DeclEntity* enclosing = nullptr;
  if (alParent(store, region.decl, &enclosing) != 0) return exp_ServiceFailed();
  // A region with no enclosing declaration must match its parent unit's profile. Otherwise
  // kRenProfileMismatch is reported with the renamed name's text.
  if (!enclosing && !asymProfilesMatch(parent, region, 1)) return exp_ErrSet(kRenProfileMismatch, renText(name));
  *asBody = true;
  return 0;
}

// The attribute a subprogram renames (Next renames T'Succ).
int renAttribute(const ASYMHandle& region, const RslvName* name, bool asBody) {
  DeclEntity* target = nullptr;
  // The attribute lookup's own "not valid" code becomes kRenNotCompatible, and any other failure
  // becomes a service error. The attribute error is cleared in both cases.
  if (adaatt_ScalarFunctionAttr(static_cast<RslvAttr*>(name->first), region, &target) != 0) {
    int code = adaattErrGet();
    adaattErrClear();
    return code == kRenAttrNotValid ? exp_ErrSet(kRenNotCompatible, renText(name)) : exp_ServiceFailed();
  }
  if (acRenaming(expStore(), region.decl, target, asBody ? 1 : 0, renText(name), name->line,
                 renColumn(name->column)) != 0) {
    return exp_ServiceFailed();
  }
  return exp_ErrSet(EXP_OK, "");
}

// An operator symbol is looked up again as a simple name under the new
// subprogram's context ("/=" as "="): 0 and the new name in *name, or the
// translated resolver error.
int renOperatorAgain(const ASYMHandle& region, RenName& name) {
  std::string text = renText(name.get());
  // "/=" is looked up as "="; every other operator text is looked up as written.
  if (text == "\"/=\"") text = "\"=\"";
  RslvName* again = nullptr;
  // Match mode is set for the region only around this lookup and is reset before the status is
  // checked.
  exp_MatchModeContext(region);
  int st = rslvNameSimN(name->scope, name->line, name->column, text.c_str(), &again);
  exp_MatchModeReset();
  if (st != RSLV_OK) {
    rslvFreeName(again);
    return exp_ErrFromRslv();
  }
  // The new name replaces the old node, which the owner frees.
  name.reset(again);
  return 0;
}

}  // namespace

int expRenameSubprog(ASYMHandle region, void* renamedNode) {
  expErrClear();
  ALStore* store = expStore();
  RenName name(static_cast<RslvName*>(renamedNode));
  if (!name) {
    // With no renamed name, a renaming with no target or text is still recorded and the action
    // succeeds.
    acRenaming(store, region.decl, nullptr, 0, nullptr, 0, 0);
    return exp_ErrSet(EXP_OK, "");
  }
  bool asBody = false;
  // The specification is settled first, so the attribute path and the recorded renaming both
  // receive asBody.
  if (int st = renSpecOfBody(region, name.get(), &asBody)) return st;
  if (name->kind == RSLV_NAME_ATTRIBUTE) return renAttribute(region, name.get(), asBody);
  if (name->kind == RSLV_NAME_STRING) {
    if (int st = renOperatorAgain(region, name)) return st;
    if (!name) return exp_ErrSet(EXP_OK, "");
  }
  DeclEntity* target = nullptr;
  RenText text;
  // A name bound to an unknown entity conforms to any profile, but names no
  // subprogram that the renaming could stand for.
  const bool matched = rslvRenamedSubprogramMatch(name.get(), region) == RSLV_OK && name->resolved &&
                       !alIsUnknown(store, name->resolved->entity.decl);
  // A mismatch still records the renaming with no target or text. kRenNotCompatible is returned
  // once that record exists.
  if (!matched) {
    rslvErrClear();
    exp_ErrSet(kRenNotCompatible, renText(name.get()));
  } else {
    ASYMHandle entity = name->resolved ? name->resolved->entity : ASYMHandle{};
    target = entity.decl;
    // A predefined enumeration entity is replaced by the extra declaration its symbol carries,
    // when there is one.
    if (target && target->kind == DK_PREDEF_ENUM) {
      void* extra = nullptr;
      asymSubprogramExtra(entity, &extra);
      if (extra) target = static_cast<DeclEntity*>(extra);
    }
    // The text is the entity's long name, or a copy of the written name when the handle is null.
    // RenText frees either form.
    text.reset(asymHandleIsNull(entity) ? memString(renText(name.get()), "expRename") : asymLongNameBuild(entity));
  }
  if (acRenaming(store, region.decl, target, asBody ? 1 : 0, text.get(), name->line, renColumn(name->column)) != 0) {
    return exp_ServiceFailed();
  }
  if (!matched) return exp_ErrSet(kRenNotCompatible, renText(name.get()));
  return exp_ErrSet(EXP_OK, "");
}

int expEnumLit(ASYMHandle type, ASYMHandle definition, ExpToken literal, ASYMHandle* out) {
  // *out is the null handle until the literal is fully declared.
  if (out) *out = ASYMHandle{};
  expErrClear();
  if (!type.decl || !definition.decl) return exp_ErrSet(EXP_OK, "");
  ALStore* store = expStore();
  ASYMHandle table;
  if (asymTableHandle(type, &table) != 0) {
    asymErrClear();
    return exp_ServiceFailed();
  }
  // The type must have a symbol table, and a null table reports kRenNoTable.
  if (asymHandleIsNull(table)) return exp_ErrSet(kRenNoTable, "");
  bool repeated = false;
  // A repeated literal is still declared, and kRenRepeated is returned only after its symbol and
  // function exist. A bad context stops with kRenBadPlace, and any other status stops with a
  // service error.
  switch (asymEnumLitRedeclCheck(type, definition, literal.text)) {
    case 0: break;
    case ASYM_LOOKUP_FAILED: repeated = true; break;
    case ASYM_BAD_CONTEXT: asymErrClear(); return exp_ErrSet(kRenBadPlace, "");
    default: asymErrClear(); return exp_ServiceFailed();
  }
  asymErrClear();
  const auto column = renColumn(literal.column);
  DeclEntity* decl = nullptr;
  if (acEnumLit(store, 0, type.decl, literal.text, literal.line, column, &decl, nullptr) != 0 || !decl) {
    return exp_ServiceFailed();
  }
  ASYMHandle h;
  if (asymAddSymbol(table, literal.text, decl, decl, ASYM_ENUM_LITERAL, &h) != 0) {
    asymErrClear();
    return exp_ServiceFailed();
  }
  decAddDeclaredEntity(decl);
  // The literal also gets its function declaration under the type, at the literal's position.
  if (decEnumLitFunctionDeclare(type, literal.text, decl, literal.line, literal.column) != 0) {
    decErrClear();
    return exp_ServiceFailed();
  }
  if (out) *out = h;
  acRefOriginLink(store, decl, literal.line, column);
  // The literal's text is reported, or the empty string when it has none.
  if (repeated) return exp_ErrSet(kRenRepeated, literal.text ? literal.text : "");
  return exp_ErrSet(EXP_OK, "");
}

}  // namespace ada
