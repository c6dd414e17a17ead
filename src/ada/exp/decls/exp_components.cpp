// Record components: the identifier list under the definition being read
// (the record definition or a variant) and the completing actions, which
// declare the components' symbols in the table of the type being declared.
#include <cstdint>
#include <string>

#include "ada/decl/ac_construct.h"
#include "ada/decl/al.h"
#include "ada/decl/asym.h"
#include "ada/decl/dec.h"
#include "ada/exp/decls/exp_objects.h"
#include "ada/exp/rslv/rslv.h"
#include "ada/exp/rslv/rslv_match.h"
#include "util/containers/ls.h"

namespace ada {

namespace {

}  // namespace

// Declares one component under def for each parser identifier, in list order, into the new list in
// *out. *out is set before any check, so the caller always gets a list. This function takes over
// ids and destroys it on every path. With no definition it returns 0 and declares nothing, even
// when the list is also empty; otherwise an empty or null list gives EXP_DECL_EMPTY_LIST.
int expCmponD(ASYMHandle, ASYMHandle def, void* ids, void** out) {
  expErrClear();
  *out = exp_DeclListNew();
  auto* names = static_cast<Ls*>(ids);
  if (!def.decl) {
    if (names) lsDestroy(names);
    return 0;
  }
  if (!names || lsSize(names) == 0) {
    if (names) lsDestroy(names);
    return exp_ErrSet(EXP_DECL_EMPTY_LIST, "");
  }
  ALStore* store = expStore();
  for (int i = 1; i <= lsSize(names); ++i) {
    auto* id = static_cast<ExpStringRef*>(lsGet(names, i));
    DeclEntity* decl = nullptr;
    // On failure the names are still destroyed, and components already declared stay in *out.
    if (acCmponDecl(store, def.decl, 0, id->text, &decl) != 0 || !decl) {
      lsDestroy(names);
      return exp_ServiceFailed();
    }
    acRefOriginLink(store, decl, id->line, static_cast<std::uint16_t>(id->column));
    exp_DeclListAppend(static_cast<Ls*>(*out), decl, "expCmponD");
  }
  lsDestroy(names);
  return exp_ErrSet(EXP_OK, "");
}

// Completes one component list that has a subtype indication. ExpDeclInputs owns decls, init and,
// once set, subtype, and frees them on any return. An empty list is reported before a missing
// definition returns 0. Each component gets its info and text, a static value when the default
// resolved, a typed relation to the mark and a symbol in the scope of type.
int expCmponDArray(ASYMHandle type, ASYMHandle def, void* decls, int aliased, void* subtype, void* init,
                   int hasInit, ExpHandleList** out) {
  expErrClear();
  ExpDeclInputs in(decls, init);
  in.subtype = static_cast<RslvSubtyInd*>(subtype);
  *out = new ExpHandleList;
  if (in.empty()) return exp_ErrSet(EXP_DECL_EMPTY_LIST, "");
  if (!def.decl) return 0;
  ALStore* store = expStore();
  // Set-init references are added before the type checks, so they stay even when the mark turns
  // out incomplete or abstract.
  if (hasInit && exp_SetInitAdd(type.decl, in.decls) != 0) return exp_ServiceFailed();
  DeclEntity* mark = nullptr;
  int line = 0;
  int column = 0;
  std::string markText;
  if (in.subtype) {
    mark = in.subtype->typeMark.decl;
    line = in.subtype->line;
    column = in.subtype->column;
    markText = in.subtype->text ? in.subtype->text : "";
  } else {
    // Without a subtype indication the mark is the predefined undefined type, with position 0 and
    // empty text.
    ASYMHandle undefined;
    asymStdUndefinedType(&undefined);
    mark = undefined.decl;
  }
  DeclEntity* componentType = nullptr;
  // A failing lookup counts as no type, so it ends in EXP_DECL_INCOMPLETE_TYPE naming the mark
  // rather than a service failure.
  if (alTypeOf(store, mark, &componentType) != 0) componentType = nullptr;
  if (!componentType) return exp_ErrSet(EXP_DECL_INCOMPLETE_TYPE, markText.c_str());
  if (alIsAbstract(store, mark)) return exp_ErrSet(EXP_DECL_ABSTRACT_TYPE, markText.c_str());
  DeclEntity* typeMark = nullptr;
  // Without a type mark of its own, the component type is what the default resolves to and what
  // the symbol carries.
  if (alTypeMarkOf(store, componentType, &typeMark) != 0 || !typeMark) typeMark = componentType;
  // A default that does not resolve leaves the component without a static
  // value; it is not reported.
  // The text as written, before resolution rebuilds the expression.
  std::string initText = exp_InitText(in.init);
  bool resolved = in.init && rslvResolveExprToType(in.init, typeMark) == 0;
  if (in.init && !resolved) exp_ErrFromRslv();
  // With aliased set, mark text "Natural" and default "0", the text is "aliased Natural := 0".
  std::string text = std::string(aliased ? "aliased " : "") + markText + initText;
  for (int i = 1; i <= lsSize(in.decls); ++i) {
    DeclEntity* d = exp_DeclListGet(in.decls, i);
    if (acCmponDeclInfo(store, d, aliased, text.c_str()) != 0) return exp_ServiceFailed();
    if (resolved) exp_StaticValueStore(d, in.init);
    if (in.subtype && in.subtype->constraint) {
      std::intptr_t word = 0;
      decConstraintResolve(in.subtype->constraint, in.subtype->list, &word);
    }
    acTypedRelAdd(store, d, mark, line, static_cast<std::uint16_t>(column));
    ASYMHandle h;
    if (asymScopeEnsure(type, d->name, d, typeMark, &h) != 0) return exp_ServiceFailed();
    decAddDeclaredEntity(d);
    exp_AddToHandleList(*out, h);
  }
  // Drops the error a failed default left behind, so a completed list returns 0.
  expErrClear();
  return 0;
}

// The component given by an access definition. Its text shows "aliased"
// when the component is aliased, and so does its flag.
int expCmponDTypeInit(ASYMHandle type, ASYMHandle def, void* decls, int aliased, ASYMHandle access, void* init,
                      int hasInit, ExpHandleList** out) {
  expErrClear();
  ExpDeclInputs in(decls, init);
  *out = new ExpHandleList;
  // A missing access definition returns 0 before the empty-list check, and ExpDeclInputs still
  // frees the list.
  if (!access.decl) return 0;
  if (in.empty()) return exp_ErrSet(EXP_DECL_EMPTY_LIST, "");
  if (!def.decl) return 0;
  ALStore* store = expStore();
  if (hasInit && exp_SetInitAdd(type.decl, in.decls) != 0) return exp_ServiceFailed();
  DeclEntity* accessType = nullptr;
  if (alTypeOf(store, access.decl, &accessType) != 0) accessType = nullptr;
  DeclEntity* typeMark = nullptr;
  // The symbol's type falls back from the access type's mark to the access type, and then to the
  // access definition itself when no type is found.
  if (accessType && (alTypeMarkOf(store, accessType, &typeMark) != 0 || !typeMark)) typeMark = accessType;
  if (!typeMark) typeMark = access.decl;
  // The text as written, before resolution rebuilds the expression.
  std::string initText = exp_InitText(in.init);
  bool resolved = in.init && rslvResolveExprToType(in.init, typeMark) == 0;
  if (in.init && !resolved) exp_ErrFromRslv();
  std::string text = std::string(aliased ? "aliased " : "") + exp_DeclTextOf(access.decl) + initText;
  int word = 0;
  int line = 0;
  std::uint16_t column = 0;
  // The status is not checked, so on failure every typed relation gets line and column 0.
  alDeclPosition(store, access.decl, &word, &line, &column);
  for (int i = 1; i <= lsSize(in.decls); ++i) {
    DeclEntity* d = exp_DeclListGet(in.decls, i);
    if (acCmponDeclInfo(store, d, aliased, text.c_str()) != 0) return exp_ServiceFailed();
    if (resolved) exp_StaticValueStore(d, in.init);
    acTypedRelAdd(store, d, access.decl, line, column);
    ASYMHandle h;
    if (asymScopeEnsure(type, d->name, d, typeMark, &h) != 0) return exp_ServiceFailed();
    decAddDeclaredEntity(d);
    exp_AddToHandleList(*out, h);
  }
  expErrClear();
  return 0;
}

}  // namespace ada
