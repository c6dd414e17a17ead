/*
 * Completes discriminant and parameter specifications and builds the variant parts of record
 * types. An identifier-list action (expDiscrSpec, expPrmSpec) creates one declaration per name,
 * links it at the name's position and appends it to a new declaration list in *out. The matching
 * completing action takes that list over through ExpDeclInputs, adds Init relations when a default
 * is written and checks the subtype mark. It then resolves the default to the mark's type, fills
 * each declaration, adds its symbol and returns the handles in a new ExpHandleList. Parameters
 * pass through prmOwnerOf and prmDeclare, which pick the parent declaration and the symbol owner.
 */
#include "ada/exp/decls/exp_params.h"

#include <strings.h>

#include <cstdint>
#include <string>

#include "ada/decl/ac_construct.h"
#include "ada/decl/al.h"
#include "ada/decl/asym.h"
#include "ada/decl/dec.h"
#include "ada/decl/refs/dec_refs.h"
#include "ada/exp/decls/exp_objects.h"
#include "ada/exp/rslv/rslv.h"
#include "ada/exp/rslv/rslv_match.h"
#include "util/containers/ls.h"
#include "util/memory/mem.h"

namespace ada {

namespace {

// A null text reads as the empty string, so text building and error messages never receive a null
// pointer.
const char* prmTextOf(const char* text) { return text ? text : ""; }

// A subtype mark given by its name node: the declaration it denotes, or
// null when the name did not resolve.
DeclEntity* prmMarkDecl(const RslvName* mark) {
  // An absent node and an unresolved name both give null; each caller reports the mark's text with
  // its own EXP code.
  if (!mark || !mark->resolved) return nullptr;
  return mark->resolved->entity.decl;
}

// The type and type mark of a subtype mark's declaration; 0, or the EXP
// code already set.
int prmTypeOf(DeclEntity* mark, const char* markText, DeclEntity** typeMark) {
  ALStore* store = expStore();
  DeclEntity* type = nullptr;
  // A store failure becomes the generic service error. A mark whose type is not known yet reports
  // EXP_DECL_INCOMPLETE_TYPE with the mark's text.
  if (alTypeOf(store, mark, &type) != 0) return exp_ServiceFailed();
  if (!type) return exp_ErrSet(EXP_DECL_INCOMPLETE_TYPE, markText);
  if (alTypeMarkOf(store, type, typeMark) != 0) return exp_ServiceFailed();
  // A type with no type mark of its own serves as its own mark, so on a 0 return *typeMark is
  // never null.
  if (!*typeMark) *typeMark = type;
  return 0;
}

// The declaration's own position.
void prmPositionOf(DeclEntity* decl, int* line, std::uint16_t* column) {
  // The first output of alDeclPosition lands in this local and is dropped; only the line and
  // column reach the caller.
  int word = 0;
  alDeclPosition(expStore(), decl, &word, line, column);
}

// The type mark of an anonymous access type (the type itself when the store
// cannot say).
DeclEntity* prmAccessTypeMark(DeclEntity* access) {
  ALStore* store = expStore();
  DeclEntity* type = nullptr;
  // Each failed or empty lookup falls back one step, first to the access declaration and then to
  // its type. The result is therefore non-null whenever access is.
  if (alTypeOf(store, access, &type) != 0 || !type) return access;
  DeclEntity* mark = nullptr;
  if (alTypeMarkOf(store, type, &mark) != 0 || !mark) return type;
  return mark;
}

}  // namespace

// ---- discriminants ----

int expDiscrSpec(ASYMHandle type, void* ids, void** out) {
  // The error is cleared and *out gets an empty list before any check, so the parser receives a
  // list even when nothing is declared.
  expErrClear();
  *out = exp_DeclListNew();
  auto* names = static_cast<Ls*>(ids);
  // A missing identifier list yields the empty list. When the type's declaration is missing, the
  // names are freed and nothing is declared.
  if (!names) return 0;
  if (!type.decl) {
    lsDestroy(names);
    return 0;
  }
  ALStore* store = expStore();
  Ls* existing = nullptr;
  // Each discriminant the type already has is compared case-insensitively with every new name.
  // Existing "Size" and new "SIZE" collide, which reports EXP_DECL_REDECLARED for the new name
  // after both lists are freed.
  alDiscriminants(store, type.decl, &existing);
  for (int i = 1; i <= lsSize(existing); ++i) {
    auto* known = static_cast<DeclEntity*>(lsGet(existing, i));
    for (int j = 1; known && j <= lsSize(names); ++j) {
      auto* id = static_cast<ExpStringRef*>(lsGet(names, j));
      if (known->name && strcasecmp(known->name, id->text) == 0) {
        int code = exp_ErrSet(EXP_DECL_REDECLARED, id->text);
        alListFree(store, existing);
        lsDestroy(names);
        return code;
      }
    }
  }
  alListFree(store, existing);
  DeclEntity* other = nullptr;
  // When the type has another view, it is searched for a discriminant of the same name, and
  // acDiscrimDecl receives that match with the new declaration. A failed view lookup counts as no
  // other view.
  if (alOtherView(store, type.decl, &other) != 0) other = nullptr;
  for (int i = 1; i <= lsSize(names); ++i) {
    auto* id = static_cast<ExpStringRef*>(lsGet(names, i));
    DeclEntity* partial = nullptr;
    if (other) alDiscriminantByName(store, other, id->text, &partial);
    DeclEntity* decl = nullptr;
    // A failure frees the names, but the list already in *out keeps the declarations created
    // before it.
    if (acDiscrimDecl(store, type.decl, id->text, partial, &decl) != 0 || !decl) {
      lsDestroy(names);
      return exp_ServiceFailed();
    }
    // Columns are narrowed to 16 bits, the width the store takes for positions.
    acRefOriginLink(store, decl, id->line, static_cast<std::uint16_t>(id->column));
    exp_DeclListAppend(static_cast<Ls*>(*out), decl, "exDiscrmSpecD");
  }
  lsDestroy(names);
  return 0;
}

int expDiscrSpecTypeInit(ASYMHandle type, void* decls, void* init, void* typeMark, int hasInit,
                         ExpHandleList** out) {
  expErrClear();
  // ExpDeclInputs owns the list, the default and the type mark, so every early return below frees
  // them.
  ExpDeclInputs in(decls, init);
  in.typeMark = static_cast<RslvName*>(typeMark);
  *out = new ExpHandleList;
  // A null list means the identifier action declared nothing, which is not an error. A non-null
  // list without declarations reports EXP_DECL_EMPTY_LIST.
  if (!in.decls) return 0;
  if (in.empty()) return exp_ErrSet(EXP_DECL_EMPTY_LIST, "");
  ALStore* store = expStore();
  // Init relations are added before the mark is checked, so they remain even when the mark is
  // rejected below.
  if (hasInit && exp_SetInitAdd(type.decl, in.decls) != 0) return exp_ServiceFailed();
  // Without a mark or a type, the declarations stay as created and get no symbols.
  if (!in.typeMark || !type.decl) return 0;
  const char* markText = prmTextOf(in.typeMark->text);
  DeclEntity* mark = prmMarkDecl(in.typeMark);
  // The checks run in order: the mark resolved, it is a type mark, its type is known, and it is
  // not abstract. The first that fails reports with the mark's text.
  if (!mark) return exp_ErrSet(EXP_DECL_UNRESOLVED_MARK, markText);
  if (!rslvNameIsTypeMark(in.typeMark->resolved)) return exp_ErrSet(EXP_DECL_NOT_TYPE_MARK, markText);
  DeclEntity* tm = nullptr;
  if (int code = prmTypeOf(mark, markText, &tm)) return code;
  if (alIsAbstract(store, mark)) return exp_ErrSet(EXP_DECL_ABSTRACT_TYPE, markText);
  // The text as written, before resolution rebuilds the expression.
  std::string initText = exp_InitText(in.init);
  // The default is resolved to the mark's type tm, and a resolver failure returns its translated
  // error.
  if (in.init && rslvResolveExprToType(in.init, tm) != 0) return exp_ErrFromRslv();
  // A mark "Integer" with default 0 gives the text "Integer := 0", shared by every discriminant of
  // the list.
  std::string text = std::string(markText) + initText;
  for (int i = 1; i <= lsSize(in.decls); ++i) {
    DeclEntity* d = exp_DeclListGet(in.decls, i);
    acDiscrimDeclInfo(store, d, mark, in.typeMark->line, static_cast<std::uint16_t>(in.typeMark->column),
                      text.c_str());
    exp_StaticValueStore(d, in.init);
    ASYMHandle h;
    // A failure stops the loop, and the discriminants declared before it keep their symbols and
    // handles in *out.
    if (asymAddDiscrim(type, d->name, d, tm, &h) != 0) return exp_ServiceFailed();
    decAddDeclaredEntity(d);
    exp_AddToHandleList(*out, h);
  }
  // A successful completion returns with no pending error, whatever the helpers set along the way.
  expErrClear();
  return 0;
}

int expDiscrSpecTypeInitAlt(ASYMHandle type, void* decls, ASYMHandle access, void* init, int hasInit,
                            ExpHandleList** out) {
  expErrClear();
  ExpDeclInputs in(decls, init);
  *out = new ExpHandleList;
  // A missing list or type returns the empty handle list, and the inputs are still freed by in.
  if (!in.decls || !type.decl) return 0;
  if (in.empty()) return exp_ErrSet(EXP_DECL_EMPTY_LIST, "");
  ALStore* store = expStore();
  if (hasInit && exp_SetInitAdd(type.decl, in.decls) != 0) return exp_ServiceFailed();
  // With no access declaration there is no type mark, and the default is resolved against null.
  DeclEntity* tm = access.decl ? prmAccessTypeMark(access.decl) : nullptr;
  // The text as written, before resolution rebuilds the expression.
  std::string initText = exp_InitText(in.init);
  // A default that does not resolve does not stop the action. The declarations are still
  // completed, but they get no static value.
  bool resolved = in.init && rslvResolveExprToType(in.init, tm) == 0;
  if (in.init && !resolved) exp_ErrFromRslv();
  std::string text = exp_DeclTextOf(access.decl) + initText;
  int line = 0;
  std::uint16_t column = 0;
  // There is no mark node, so the access declaration's own position is recorded as the mark's
  // position, and the access declaration itself is recorded as the mark.
  prmPositionOf(access.decl, &line, &column);
  for (int i = 1; i <= lsSize(in.decls); ++i) {
    DeclEntity* d = exp_DeclListGet(in.decls, i);
    acDiscrimDeclInfo(store, d, access.decl, line, column, text.c_str());
    if (resolved) exp_StaticValueStore(d, in.init);
    ASYMHandle h;
    if (asymAddDiscrim(type, d->name, d, tm, &h) != 0) return exp_ServiceFailed();
    decAddDeclaredEntity(d);
    exp_AddToHandleList(*out, h);
  }
  expErrClear();
  return 0;
}

// ---- parameters ----

int expPrmSpec(ASYMHandle region, ASYMHandle type, ASYMHandle def, void* ids, void** out) {
  expErrClear();
  *out = exp_DeclListNew();
  auto* names = static_cast<Ls*>(ids);
  if (!names) return 0;
  ALStore* store = expStore();
  std::int16_t stmtKind = 0;
  std::int16_t declKind = 29;
  if (alScopeStmtKind(store, region.decl, &stmtKind) != 0 || alDeclKind(store, region.decl, &declKind) != 0) {
    lsDestroy(names);
    return exp_ServiceFailed();
  }
  // The parameters' parent is the definition def, except when no type is given and def is not
  // implicit. In that case the parent is the region itself.
  DeclEntity* parent = def.decl;
  if (!type.decl && !alIsImplicit(store, def.decl)) parent = region.decl;
  if (parent == region.decl) {
    // The region kinds are checked only when the region is the parent. Only the listed declaration
    // kinds and the listed statement kind are accepted, and any other kind reports
    // EXP_DECL_PARAMS_OUTSIDE.
    bool callable = declKind == 24 || declKind == 23 || declKind == 8 || declKind == 9 || stmtKind == 2;
    if (!callable) {
      lsDestroy(names);
      return exp_ErrSet(EXP_DECL_PARAMS_OUTSIDE, "");
    }
  }
  // A definition that failed has been reported by its own action.
  if (!parent) {
    lsDestroy(names);
    return 0;
  }
  for (int i = 1; i <= lsSize(names); ++i) {
    auto* id = static_cast<ExpStringRef*>(lsGet(names, i));
    DeclEntity* decl = nullptr;
    // A failure frees the names, and the list in *out keeps the parameters created before it.
    if (acParamDeclCreate(store, parent, 0, id->text, &decl) != 0 || !decl) {
      lsDestroy(names);
      return exp_ServiceFailed();
    }
    acRefOriginLink(store, decl, id->line, static_cast<std::uint16_t>(id->column));
    exp_DeclListAppend(static_cast<Ls*>(*out), decl, "expObjectD");
  }
  lsDestroy(names);
  return 0;
}

namespace {

// Where the parameters of a formal part go: the parent of their
// declarations, the owner of the profile, and whether symbols are declared
// (not for the formal part of an anonymous access-to-subprogram type).
struct PrmOwner {
  DeclEntity* parent = nullptr;
  ASYMHandle owner;
  bool symbols = true;
};

PrmOwner prmOwnerOf(const ASYMHandle& region, const ASYMHandle& type, const ASYMHandle& def) {
  // There are three cases. With a type given, def is the parent and the type owns the profile.
  // With no type and a non-implicit def, the region is both parent and owner. With no type and an
  // implicit def, def is both, and no symbols are added.
  PrmOwner o{def.decl, type, true};
  if (!type.decl) {
    if (!alIsImplicit(expStore(), def.decl)) {
      o.parent = region.decl;
      o.owner = region;
    } else {
      o.owner = def;
      o.symbols = false;
    }
  }
  return o;
}

// Declares a completed parameter in its owner's profile and region.
int prmDeclare(const PrmOwner& o, DeclEntity* d, int mode, DeclEntity* typeMark, int hasDefault, int base,
               ExpHandleList* out) {
  // With symbols off, the parameter is neither put in a profile nor counted as declared, and no
  // handle is added.
  if (!o.symbols) return 0;
  if (asymAddParam(o.owner, d, d->name, mode, typeMark, hasDefault, base) != 0) return exp_ServiceFailed();
  // The formal part of an access-to-subprogram type: its parameters belong
  // to the type's profile only, as a type opens no region of its own.
  if (alIsType(expStore(), o.owner.decl)) {
    decAddDeclaredEntity(d);
    return 0;
  }
  ASYMHandle h;
  // The region owns the profile here, so the parameter also becomes an object symbol of it. Only
  // this path adds a handle to out.
  if (asymAddObject(o.owner, d->name, d, typeMark, &h) != 0) return exp_ServiceFailed();
  decAddDeclaredEntity(d);
  exp_AddToHandleList(out, h);
  return 0;
}

}  // namespace

int expPrmSpecTypeInit(ASYMHandle region, ASYMHandle type, ASYMHandle def, void* decls, void* init, void* typeMark,
                       int mode, int notNull, int hasInit, ExpHandleList** out) {
  expErrClear();
  ExpDeclInputs in(decls, init);
  in.typeMark = static_cast<RslvName*>(typeMark);
  *out = new ExpHandleList;
  // empty() is true for a null list too, so both a missing list and an empty list report
  // EXP_DECL_EMPTY_LIST.
  if (in.empty()) return exp_ErrSet(EXP_DECL_EMPTY_LIST, "");
  ALStore* store = expStore();
  // Init relations run from the region, before the mark is checked.
  if (hasInit && exp_SetInitAdd(region.decl, in.decls) != 0) return exp_ServiceFailed();
  DeclEntity* mark = nullptr;
  const char* markText = "";
  int line = 0;
  int column = 0;
  if (in.typeMark) {
    markText = prmTextOf(in.typeMark->text);
    mark = prmMarkDecl(in.typeMark);
    // An unresolved name and a name that is not a type mark share EXP_DECL_NOT_TYPE_MARK. Without
    // a written mark, the standard undefined type is the mark and the position stays 0:0.
    if (!mark || !rslvNameIsTypeMark(in.typeMark->resolved)) return exp_ErrSet(EXP_DECL_NOT_TYPE_MARK, markText);
    line = in.typeMark->line;
    column = in.typeMark->column;
  } else {
    ASYMHandle undefined;
    asymStdUndefinedType(&undefined);
    mark = undefined.decl;
  }
  PrmOwner owner = prmOwnerOf(region, type, def);
  DeclEntity* tm = nullptr;
  if (int code = prmTypeOf(mark, markText, &tm)) return code;
  char* modeText = nullptr;
  // The store builds the mode text, which is freed once the text is built. The text is the mode, a
  // space, "not null " when notNull is set, then the mark. A null mode text leaves only the
  // leading space.
  alParamModeText(static_cast<std::int16_t>(mode), &modeText);
  std::string text = std::string(prmTextOf(modeText)) + " " + (notNull ? "not null " : "") + markText;
  memFreeAny(modeText, "expPrmSpecTypeInit");
  // The base flag passed to the profile comes from the mark's text alone.
  int base = asymTextIsBase(markText) ? 1 : 0;
  // The text as written, before resolution rebuilds the expression.
  std::string initText = exp_InitText(in.init);
  // A default that fails to resolve returns the resolver's error before any parameter is
  // completed.
  if (in.init && rslvResolveExprToType(in.init, tm) != 0) return exp_ErrFromRslv();
  text += initText;
  for (int i = 1; i <= lsSize(in.decls); ++i) {
    DeclEntity* d = exp_DeclListGet(in.decls, i);
    if (acParamDecl(store, owner.parent, d, mark, line, static_cast<std::uint16_t>(column), mode, 0,
                    text.c_str()) != 0) {
      return exp_ServiceFailed();
    }
    exp_StaticValueStore(d, in.init);
    // The profile's default flag follows whether an expression node was given, not the hasInit
    // argument.
    if (int code = prmDeclare(owner, d, mode, tm, in.init != nullptr, base, *out)) return code;
  }
  expErrClear();
  return 0;
}

int expPrmSpecTypeInitAlt(ASYMHandle region, ASYMHandle type, ASYMHandle def, void* decls, ASYMHandle access,
                          void* init, int hasInit, ExpHandleList** out) {
  expErrClear();
  ExpDeclInputs in(decls, init);
  *out = new ExpHandleList;
  // Without the access declaration nothing is completed, even for an empty list.
  if (!access.decl) return 0;
  if (in.empty()) return exp_ErrSet(EXP_DECL_EMPTY_LIST, "");
  ALStore* store = expStore();
  if (hasInit && exp_SetInitAdd(region.decl, in.decls) != 0) return exp_ServiceFailed();
  PrmOwner owner = prmOwnerOf(region, type, def);
  DeclEntity* tm = prmAccessTypeMark(access.decl);
  // The text as written, before resolution rebuilds the expression.
  std::string initText = exp_InitText(in.init);
  // An unresolved default only has its resolver error cleared, and the parameters then get no
  // static value.
  bool resolved = in.init && rslvResolveExprToType(in.init, tm) == 0;
  if (in.init && !resolved) rslvErrClear();
  std::string text = exp_DeclTextOf(access.decl) + initText;
  int line = 0;
  std::uint16_t column = 0;
  prmPositionOf(access.decl, &line, &column);
  for (int i = 1; i <= lsSize(in.decls); ++i) {
    DeclEntity* d = exp_DeclListGet(in.decls, i);
    // The access declaration is recorded as the mark, at its own position. The profile receives
    // mode 1 and base 0.
    if (acParamDecl(store, owner.parent, d, access.decl, line, column, 1, 1, text.c_str()) != 0) return exp_ServiceFailed();
    if (resolved) exp_StaticValueStore(d, in.init);
    if (int code = prmDeclare(owner, d, 1, tm, in.init != nullptr, 0, *out)) return code;
  }
  expErrClear();
  return 0;
}

// ---- variant parts ----

int expVariantPart(ASYMHandle type, ASYMHandle def, ExpToken name, ASYMHandle* out) {
  expErrClear();
  *out = ASYMHandle{};
  // With the type or the definition missing, nothing is declared and *out stays the null handle.
  if (!type.decl || !def.decl) return 0;
  ALStore* store = expStore();
  DeclEntity* recordType = nullptr;
  if (alTypeOf(store, type.decl, &recordType) != 0) return exp_ServiceFailed();
  // A type declaration with no type yet declares no variant part, without an error.
  if (!recordType) return 0;
  DeclEntity* discriminant = nullptr;
  // The discriminant is looked up by the written name in the record type. An unknown name reports
  // EXP_DECL_NOT_DISCRIMINANT with that text.
  if (alDiscriminantByName(store, recordType, name.text, &discriminant) != 0) return exp_ServiceFailed();
  if (!discriminant) return exp_ErrSet(EXP_DECL_NOT_DISCRIMINANT, prmTextOf(name.text));
  // The discriminant name is recorded as a use from the type, at the name's own position.
  decRefAdd(type, discriminant, name.line, name.column, DR_USE, nullptr);
  DeclEntity* part = nullptr;
  // The variant part is declared under def and records the discriminant it depends on.
  if (acVariantPartDecl(store, def.decl, discriminant, &part) != 0 || !part) return exp_ServiceFailed();
  acRefOriginLink(store, part, name.line, static_cast<std::uint16_t>(name.column));
  out->decl = part;
  return 0;
}

int expVariant(ASYMHandle def, void* choices, ASYMHandle* out) {
  expErrClear();
  *out = ASYMHandle{};
  auto* list = static_cast<Ls*>(choices);
  // Without a definition the choices are freed. Without choices nothing is declared and *out stays
  // null.
  if (!def.decl) {
    if (list) lsDestroy(list);
    return 0;
  }
  if (!list) return 0;
  ALStore* store = expStore();
  DeclEntity* discriminant = nullptr;
  DeclEntity* type = nullptr;
  DeclEntity* typeMark = nullptr;
  // The choices are resolved against the type mark of the discriminant that def's variant record
  // gives. Any failed read frees the list.
  if (alVariantRecord(store, def.decl, &discriminant) != 0 || alTypeOf(store, discriminant, &type) != 0 ||
      alTypeMarkOf(store, type, &typeMark) != 0) {
    lsDestroy(list);
    return exp_ServiceFailed();
  }
  // The choices are resolved for their references only.
  for (int i = 1; i <= lsSize(list); ++i) {
    auto* choice = static_cast<RslvChoice*>(lsGet(list, i));
    // Kind 1 resolves one expression, 2 one name and 3 two expressions; 4 has nothing to resolve.
    // A null choice or any other kind frees the list and fails.
    switch (choice ? choice->kind : 0) {
      case 1:
        rslvResolveExprToType(static_cast<RslvExpr*>(choice->first), typeMark);
        break;
      case 2:
        rslvMakeNameResolvedAny(static_cast<RslvName*>(choice->first), typeMark);
        break;
      case 3:
        rslvResolveExprToType(static_cast<RslvExpr*>(choice->first), typeMark);
        rslvResolveExprToType(static_cast<RslvExpr*>(choice->second), typeMark);
        break;
      case 4:
        break;
      default:
        lsDestroy(list);
        return exp_ServiceFailed();
    }
    // Resolver errors are cleared after every choice, so a bad choice never stops the variant from
    // being declared.
    rslvErrClear();
  }
  DeclEntity* variant = nullptr;
  // acVariantDecl receives the choice list while it still exists; the list is freed after either
  // outcome.
  if (acVariantDecl(store, def.decl, list, &variant) != 0 || !variant) {
    lsDestroy(list);
    return exp_ServiceFailed();
  }
  // The variant is linked with position 0:0, as no single name marks it.
  acRefOriginLink(store, variant, 0, 0);
  lsDestroy(list);
  out->decl = variant;
  expErrClear();
  return 0;
}

}  // namespace ada
