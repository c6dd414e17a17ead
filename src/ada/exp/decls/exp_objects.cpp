/*
 * Builds the declarations of objects and named numbers, along with helpers the component actions
 * share. expObjectD turns the parser's identifiers into a list of DeclEntity pointers. A later
 * action receives that list inside ExpDeclInputs, which owns it together with the subtype
 * indication, array definition, type mark and initial expression, and frees them all on return.
 * Each later action adds set-init references, finds the type and type mark, resolves the initial
 * expression and builds the declaration text. Then, for each entity, it records info, static
 * value, typed relation and symbol, and appends the symbol's handle to *out.
 */
#include "ada/exp/decls/exp_objects.h"

#include <cstdint>
#include <string>

#include "ada/decl/ac_construct.h"
#include "ada/decl/al.h"
#include "ada/decl/asym.h"
#include "ada/decl/dec.h"
#include "ada/decl/refs/dec_refs.h"
#include "ada/exp/rslv/rslv.h"
#include "ada/exp/rslv/rslv_checks.h"
#include "ada/exp/rslv/rslv_match.h"
#include "ada/exp/rslv/rslv_ops.h"
#include "util/containers/ls.h"
#include "util/memory/mem.h"

namespace ada {

// ---- what the declaration actions share ----

namespace {

// A cell holds a copy of one pointer; freeing the cell leaves the entity alone.
void objDeclCellFree(void* cell) { memFreeAny(cell, "exp_DeclListNew"); }

const char* objTextOf(const char* text) { return text ? text : ""; }

}  // namespace

Ls* exp_DeclListNew() { return lsCBNew(objDeclCellFree); }

void exp_DeclListAppend(Ls* list, DeclEntity* decl, const char* tag) {
  // Stores a heap copy of the pointer, labelled with tag, at the end of the list.
  lsInsert(list, LS_LAST, memCopy(&decl, sizeof decl, tag));
}

DeclEntity* exp_DeclListGet(Ls* list, int position) {
  auto* cell = static_cast<DeclEntity**>(lsGet(list, position));
  return cell ? *cell : nullptr;
}

// Adds a DR_SET_INIT reference from `from` to each declaration, placed at that declaration's own
// position. It stops at the first failing call with EXP_SERVICE_FAILED, and references already
// added stay.
int exp_SetInitAdd(DeclEntity* from, Ls* decls) {
  ALStore* store = expStore();
  for (int i = 1; i <= lsSize(decls); ++i) {
    DeclEntity* d = exp_DeclListGet(decls, i);
    int word = 0;
    int line = 0;
    std::uint16_t column = 0;
    DeclRef* ref = nullptr;
    if (alDeclPosition(store, d, &word, &line, &column) != 0) return EXP_SERVICE_FAILED;
    if (acRefAdd(store, from, d, DR_SET_INIT, &ref) != 0) return EXP_SERVICE_FAILED;
    // No position is set when no reference came back.
    if (ref && acRefPositionSet(store, ref, line, column) != 0) return EXP_SERVICE_FAILED;
  }
  return 0;
}

std::string exp_DeclTextOf(DeclEntity* decl) {
  char* text = nullptr;
  // A null entity, a failed lookup or no text all give an empty string; otherwise the text is
  // copied and its buffer freed.
  if (!decl || alDeclText(expStore(), decl, &text) != 0 || !text) return "";
  std::string copy = text;
  memFreeAny(text, "exp_DeclTextOf");
  return copy;
}

std::string exp_InitText(const RslvExpr* init) {
  if (!init) return "";
  // Initial text "10" gives " := 10"; a null text gives " := ".
  return std::string(" := ") + objTextOf(init->text);
}

void exp_StaticValueStore(DeclEntity* decl, const RslvExpr* init) {
  // Class 4 is the one expNumberD rejects as not static, so no value is stored for it.
  if (!init || !init->resolved || init->resolved->valueClass == 4) return;
  acStaticValueSet(expStore(), decl, 0, 0, init->resolved->value);
}

// Runs on every return of an action, so early error returns also free each owned input.
ExpDeclInputs::~ExpDeclInputs() {
  if (decls) lsDestroy(decls);
  rslvFreeSubtyInd(subtype);
  rslvFreeCArrDef(array);
  rslvFreeName(typeMark);
  rslvFreeExpr(init);
}

bool ExpDeclInputs::empty() const { return !decls || lsSize(decls) == 0; }

// ---- identifier lists ----

int expObjectD(ASYMHandle region, void* ids, void** out) {
  expErrClear();
  Ls* decls = exp_DeclListNew();
  *out = decls;
  auto* names = static_cast<Ls*>(ids);
  // Even in this case the empty list is already in *out, and ids, owned here, is destroyed.
  if (!names || lsSize(names) == 0) {
    if (names) lsDestroy(names);
    return exp_ErrSet(EXP_DECL_EMPTY_LIST, "");
  }
  ALStore* store = expStore();
  int code = 0;
  for (int i = 1; i <= lsSize(names); ++i) {
    auto* id = static_cast<ExpStringRef*>(lsGet(names, i));
    ASYMHandle partial;
    int status = asymObjectRedeclCheck(region, id->text, &partial);
    if (status == ASYM_LOOKUP_FAILED) {
      // The name is taken: the object is declared all the same, on its own.
      asymErrClear();
      // Cleared so the new object is not tied to the taken declaration.
      partial = ASYMHandle{};
      // The latest clash's code is kept and returned after all names are declared; any other
      // failure stops the loop.
      code = exp_ErrSet(EXP_DECL_REDECLARED, id->text);
    } else if (status != 0) {
      lsDestroy(names);
      return exp_ServiceFailed();
    }
    DeclEntity* decl = nullptr;
    if (acObjectDecl(store, region.decl, id->text, partial.decl, &decl) != 0 || !decl) {
      lsDestroy(names);
      return exp_ServiceFailed();
    }
    acRefOriginLink(store, decl, id->line, static_cast<std::uint16_t>(id->column));
    exp_DeclListAppend(decls, decl, "expObjectD");
  }
  lsDestroy(names);
  // With no clash, the call returns whatever error state the calls above left.
  return code ? code : exp_ErrGet();
}

// ---- objects ----

namespace {

// The type mark of a declaration: the subtype indication's, or the
// predefined _undefined_type without one.
struct ObjTypeMark {
  DeclEntity* decl = nullptr;
  int line = 0;
  int column = 0;
  std::string text;
  bool notNull = false;
};

ObjTypeMark objTypeMarkOf(const RslvSubtyInd* subtype) {
  ObjTypeMark mark;
  if (subtype) {
    mark.decl = subtype->typeMark.decl;
    mark.line = subtype->line;
    mark.column = subtype->column;
    mark.text = objTextOf(subtype->text);
    // A nonzero word in the indication marks the mark not null.
    mark.notNull = subtype->word != 0;
  } else {
    ASYMHandle undefined;
    asymStdUndefinedType(&undefined);
    mark.decl = undefined.decl;
  }
  return mark;
}

// Records the implicit references of an object to the components of its
// record type (and, for a tagged type, of each ancestor) when the project
// asks for them.
void objRecordRefs(const ASYMHandle& object, DeclEntity* type, std::int16_t typeClass, int line, int column) {
  // Nothing is recorded unless rslvOptionGet returns nonzero, and then only for type class 7 or a
  // tagged type.
  if (!rslvOptionGet()) return;
  if (typeClass != 7 && !alIsTagged(expStore(), type)) return;
  decObjectComponentsCopy(object, type, line, column);
}

// Resolves an initial expression to the type mark: 0, or the translated
// resolution error (the declaration is completed all the same).
int objResolveInit(RslvExpr* init, DeclEntity* typeMark) {
  if (!init) return 0;
  if (rslvResolveExprToType(init, typeMark) == 0) return 0;
  return exp_ErrFromRslv();
}

}  // namespace

// Completes objects declared with a subtype indication. Unlike the component action, failures of
// alTypeOf, alTypeMarkOf and alTypeKind are service failures. An unresolved initial value keeps
// its code: every object is still completed, without a static value, and the code is returned at
// the end.
int expObjectDTypeInit(ASYMHandle region, void* decls, int constant, int aliased, void* subtype, void* init,
                       int hasInit, ExpHandleList** out) {
  expErrClear();
  ExpDeclInputs in(decls, init);
  in.subtype = static_cast<RslvSubtyInd*>(subtype);
  *out = new ExpHandleList;
  if (in.empty()) return exp_ErrSet(EXP_DECL_EMPTY_LIST, "");
  ALStore* store = expStore();
  // Set-init references come before the type checks, so they remain after an incomplete or
  // abstract mark.
  if (hasInit && exp_SetInitAdd(region.decl, in.decls) != 0) return exp_ServiceFailed();
  ObjTypeMark mark = objTypeMarkOf(in.subtype);
  DeclEntity* type = nullptr;
  if (alTypeOf(store, mark.decl, &type) != 0) return exp_ServiceFailed();
  if (!type) return exp_ErrSet(EXP_DECL_INCOMPLETE_TYPE, mark.text.c_str());
  if (alIsAbstract(store, mark.decl)) return exp_ErrSet(EXP_DECL_ABSTRACT_TYPE, mark.text.c_str());
  DeclEntity* typeMark = nullptr;
  if (alTypeMarkOf(store, type, &typeMark) != 0) return exp_ServiceFailed();
  // The text as written, before resolution rebuilds the expression.
  std::string initText = exp_InitText(in.init);
  int code = objResolveInit(in.init, typeMark);
  // With constant set, a not-null mark "Integer" and initial text "3", the text is "constant not
  // null Integer := 3".
  std::string text = std::string(aliased ? "aliased " : "") + (constant ? "constant " : "") +
                     (mark.notNull ? "not null " : "") + mark.text + initText;
  std::int16_t typeClass = 22;
  if (alTypeKind(store, typeMark, &typeClass) != 0) return exp_ServiceFailed();
  DeclEntity* refType = mark.decl;
  // For class 6 the component references are recorded against the type alObjectTypeMark gives,
  // with that type's own class.
  if (typeClass == 6) {
    if (alObjectTypeMark(store, typeMark, &refType) != 0 || alTypeKind(store, refType, &typeClass) != 0) {
      return exp_ServiceFailed();
    }
  }
  for (int i = 1; i <= lsSize(in.decls); ++i) {
    DeclEntity* d = exp_DeclListGet(in.decls, i);
    if (acObjectDeclInfo(store, d, constant, aliased, text.c_str()) != 0) return exp_ServiceFailed();
    if (code == 0) exp_StaticValueStore(d, in.init);
    // Each object resolves the constraint again, and the word is discarded.
    if (in.subtype && in.subtype->constraint) {
      std::intptr_t word = 0;
      decConstraintResolve(in.subtype->constraint, in.subtype->list, &word);
    }
    acTypedRelAdd(store, d, mark.decl, mark.line, static_cast<std::uint16_t>(mark.column));
    ASYMHandle h;
    // The symbol carries the type mark, while the typed relation points at the mark as written.
    if (asymAddObject(region, d->name, d, typeMark, &h) != 0) return exp_ServiceFailed();
    objRecordRefs(h, refType, typeClass, mark.line, mark.column);
    decAddDeclaredEntity(d);
    exp_AddToHandleList(*out, h);
  }
  return code ? exp_ErrSet(code, nullptr) : exp_ErrSet(EXP_OK, "");
}

// Declares objects of an anonymous access type. An initial value that does not resolve has its
// error cleared, so those objects get no static value and EXP_OK is returned.
int expObjectDAnonAccess(ASYMHandle region, void* decls, int constant, int aliased, ASYMHandle access, void* init,
                         int hasInit, ExpHandleList** out) {
  expErrClear();
  ExpDeclInputs in(decls, init);
  *out = new ExpHandleList;
  // The access definition's own action has reported its failure.
  if (!access.decl) return 0;
  if (in.empty()) return exp_ErrSet(EXP_DECL_EMPTY_LIST, "");
  ALStore* store = expStore();
  if (hasInit && exp_SetInitAdd(region.decl, in.decls) != 0) return exp_ServiceFailed();
  DeclEntity* type = nullptr;
  if (alTypeOf(store, access.decl, &type) != 0) return exp_ServiceFailed();
  // With no type, the current error state is returned as it stands.
  if (!type) return exp_ErrGet();
  DeclEntity* typeMark = nullptr;
  if (alTypeMarkOf(store, type, &typeMark) != 0) return exp_ServiceFailed();
  // The text as written, before resolution rebuilds the expression.
  std::string initText = exp_InitText(in.init);
  bool resolved = in.init && rslvResolveExprToType(in.init, typeMark) == 0;
  if (in.init && !resolved) rslvErrClear();
  std::string text = std::string(aliased ? "aliased " : "") + (constant ? "constant " : "") +
                     exp_DeclTextOf(access.decl) + initText;
  int word = 0;
  int line = 0;
  std::uint16_t column = 0;
  // The status is not checked, so on failure the relations get line and column 0.
  alDeclPosition(store, access.decl, &word, &line, &column);
  for (int i = 1; i <= lsSize(in.decls); ++i) {
    DeclEntity* d = exp_DeclListGet(in.decls, i);
    if (acObjectDeclInfo(store, d, constant, aliased, text.c_str()) != 0) return exp_ServiceFailed();
    if (resolved) exp_StaticValueStore(d, in.init);
    acTypedRelAdd(store, d, access.decl, line, column);
    ASYMHandle h;
    if (asymAddObject(region, d->name, d, typeMark, &h) != 0) return exp_ServiceFailed();
    decAddDeclaredEntity(d);
    exp_AddToHandleList(*out, h);
  }
  return exp_ErrSet(EXP_OK, "");
}

// Declares objects with their own constrained array definition. A new anonymous array type is made
// in region at the component's position, with equality and array operations built from the
// component type and its base. The objects are then typed by the type's spec, or by the type
// itself when no spec is made.
int expObjectDArray(ASYMHandle region, void* decls, int constant, int aliased, void* array, void* init,
                    int hasInit, ExpHandleList** out) {
  expErrClear();
  ExpDeclInputs in(decls, init);
  in.array = static_cast<RslvCArrDef*>(array);
  *out = new ExpHandleList;
  if (in.empty()) return exp_ErrSet(EXP_DECL_EMPTY_LIST, "");
  ALStore* store = expStore();
  if (hasInit && exp_SetInitAdd(region.decl, in.decls) != 0) return exp_ServiceFailed();
  // Without a definition or any component type, 0 is returned after the set-init references, and
  // nothing is declared.
  if (!in.array || (!in.array->component && !in.array->handle.decl)) return 0;
  DeclEntity* component = nullptr;
  int line = 0;
  int column = 0;
  if (in.array->component) {
    component = in.array->component->typeMark.decl;
    line = in.array->component->line;
    column = in.array->component->column;
  } else {
    component = in.array->handle.decl;
    int word = 0;
    std::uint16_t column16 = 0;
    alDeclPosition(store, component, &word, &line, &column16);
    column = column16;
  }
  DeclEntity* componentType = nullptr;
  DeclEntity* base = nullptr;
  std::int16_t componentClass = 22;
  std::int16_t baseClass = 22;
  if (alTypeOf(store, component, &componentType) != 0 || alTypeKind(store, componentType, &componentClass) != 0 ||
      alBaseType(store, componentType, &base) != 0 || alTypeKind(store, base, &baseClass) != 0) {
    return exp_ServiceFailed();
  }
  // The object's own anonymous array type.
  ASYMHandle arrayType;
  decAnonymousArrayTypeCreate(region, line, column, &arrayType);
  if (!arrayType.decl) return exp_ServiceFailed();
  DeclEntity* spec = nullptr;
  decCArrDefCreate(arrayType.decl, in.array, &spec);
  DeclEntity* arrayDecl = spec ? spec : arrayType.decl;
  decEqualityOpCreate(arrayType, line, column);
  if (decArrayOpsCreate(arrayType, componentType, base, baseClass, line, column) != 0) return exp_ServiceFailed();
  DeclEntity* typeMark = nullptr;
  if (alTypeMarkOf(store, arrayDecl, &typeMark) != 0) return exp_ServiceFailed();
  // The text as written, before resolution rebuilds the expression.
  std::string initText = exp_InitText(in.init);
  int code = objResolveInit(in.init, typeMark);
  std::string text = std::string(aliased ? "aliased " : "") + (constant ? "constant " : "") +
                     objTextOf(in.array->text) + initText;
  for (int i = 1; i <= lsSize(in.decls); ++i) {
    DeclEntity* d = exp_DeclListGet(in.decls, i);
    if (acObjectDeclInfo(store, d, constant, aliased, text.c_str()) != 0) return exp_ServiceFailed();
    if (code == 0) exp_StaticValueStore(d, in.init);
    if (acTypedRelAdd(store, d, arrayDecl, line, static_cast<std::uint16_t>(column)) != 0) return exp_ServiceFailed();
    ASYMHandle h;
    if (asymAddObject(region, d->name, d, arrayDecl, &h) != 0) return exp_ServiceFailed();
    // Component references follow the component type and its class, not the array type.
    objRecordRefs(h, componentType, componentClass, line, column);
    decAddDeclaredEntity(d);
    exp_AddToHandleList(*out, h);
  }
  return code ? exp_ErrSet(code, nullptr) : exp_ErrSet(EXP_OK, "");
}

// ---- numbers ----

int expNumberD(ASYMHandle region, void* decls, int aliased, void* expr, ExpHandleList** out) {
  // Declares named numbers. The value must be static, and every number is typed by a universal
  // type.
  expErrClear();
  ExpDeclInputs in(decls, expr);
  *out = new ExpHandleList;
  if (in.empty()) return exp_ErrSet(EXP_DECL_EMPTY_LIST, "");
  ALStore* store = expStore();
  // Without an expression, the number gets the literal 0.
  if (!in.init) {
    DeclEntity* literalType = nullptr;
    std::int16_t valueClass = 4;
    double value = 0;
    exp_NumericLiteralInfo("0", &literalType, &valueClass, &value);
    in.init = rslvCreateExprNumericLiteral("0", literalType, valueClass, value, region);
  }
  // An integer number, else a real one; a number of neither kind counts as
  // the integer 0.
  rslvUniversalFold(in.init);
  rslvErrClear();
  DeclEntity* universal = store->universalInteger;
  // The real check runs only after the integer check fails, and only its success switches to
  // universal float. Otherwise universal integer stays, and the expression gets a resolved record
  // for the predefined Integer.
  if (rslvExprTypeCheck(in.init) != 0) {
    rslvErrClear();
    if (rslvExprRealCheck(in.init) == 0) {
      universal = store->universalFloat;
    } else {
      rslvErrClear();
      ASYMHandle integer;
      asymStdInteger(&integer);
      asymErrClear();
      rslvMakeExprResolved(in.init,
                           rslvCreateResolvedRecord(integer.decl, ASYMHandle{}, ASYMHandle{}, nullptr, 3, 0.0));
    }
  }
  // Rejects the whole list before any number is declared.
  if (!in.init->resolved || in.init->resolved->valueClass == 4) {
    return exp_ErrSet(EXP_NOT_STATIC, objTextOf(in.init->text));
  }
  double value = in.init->resolved->value;
  // Initial text "2 ** 8" without aliased gives "constant := 2 ** 8".
  std::string text = std::string(aliased ? "aliased " : "") + "constant := " + objTextOf(in.init->text);
  for (int i = 1; i <= lsSize(in.decls); ++i) {
    DeclEntity* d = exp_DeclListGet(in.decls, i);
    if (acNumberDecl(store, d, universal) != 0) return exp_ServiceFailed();
    acValueSet(store, d, 0, 0, value);
    if (acObjectDeclInfo(store, d, 0, aliased, text.c_str()) != 0) return exp_ServiceFailed();
    // A one-entry list lets exp_SetInitAdd place the set-init reference for just this number; the
    // list is destroyed before the status is checked.
    Ls* one = exp_DeclListNew();
    exp_DeclListAppend(one, d, "expNumberD");
    int status = exp_SetInitAdd(region.decl, one);
    lsDestroy(one);
    if (status != 0) return exp_ServiceFailed();
    ASYMHandle h;
    // The number is its own type in the symbol table and is entered as an object.
    if (asymAddSymbol(region, d->name, d, d, ASYM_OBJECT, &h) != 0) return exp_ServiceFailed();
    decAddDeclaredEntity(d);
    exp_AddToHandleList(*out, h);
  }
  return exp_ErrSet(EXP_OK, "");
}

// ---- reference origin ----

int exp_RefOriginsSet(void* decls) {
  // Only reads the list, so the caller keeps ownership.
  decRefOriginsSet(static_cast<Ls*>(decls));
  return 0;
}

int exp_RefOriginsClear() {
  decRefOriginsClear();
  return 0;
}

}  // namespace ada
