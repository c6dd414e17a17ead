// Operator symbols and character literals used as names, type marks, the
// head of a type declaration and use clauses among the context items.
#include "ada/decl/al.h"
#include "ada/decl/asym.h"
#include "ada/decl/dec.h"
#include "ada/decl/refs/dec_refs.h"
#include "ada/exp/exp.h"
#include "ada/exp/exp_actions.h"
#include "ada/exp/expr/exp_attrs.h"
#include "ada/exp/rslv/rslv.h"
#include "ada/exp/rslv/rslv_match.h"
#include "ada/exp/rslv/rslv_resolve.h"
#include "util/containers/ls.h"
#include "util/memory/mem.h"

namespace ada {

int expNameOpSymbol(ASYMHandle context, int line, int column, const char* text, void** out) {
  *out = nullptr;
  // An operator symbol is first taken as a string of the predefined String.
  ASYMHandle string;
  if (int st = asymStdString(&string)) {
    asymErrClear();
    if (st == ASYM_NO_STANDARD) return exp_ErrSet(EXP_NO_STANDARD, "");
    if (st == ASYM_NO_STRING) return exp_ErrSet(150, "");
    return exp_ErrSet(EXP_SERVICE_FAILED, "");
  }
  DeclEntity* type = nullptr;
  if (alTypeOf(rslvStore(), string.decl, &type) != 0 || !type) return exp_ErrSet(EXP_SERVICE_FAILED, "");
  *out = rslvCreateNameString(type, memString(text ? text : "", "expNameOpSymbol"), context, line, column);
  return exp_ErrSet(EXP_OK, "");
}

int expNameCharacterLiteral(ASYMHandle context, int line, int column, const char* text, void** out) {
  *out = nullptr;
  RslvName* name = nullptr;
  if (rslvNameSimN(context, line, column, text, &name) != 0) return exp_ErrFromRslv();
  *out = name;
  return exp_ErrSet(EXP_OK, "");
}

int expNameUnresolved(void* mark, void** out) {
  *out = nullptr;
  exp_ErrSet(EXP_OK, "");
  ALStore* store = rslvStore();
  auto* name = static_cast<RslvName*>(mark);
  if (!name) {
    // The dotted name resolved to nothing: the mark stands for the undefined
    // type.
    ASYMHandle undefined;
    asymStdUndefinedType(&undefined);
    DeclEntity* type = nullptr;
    if (alTypeOf(store, undefined.decl, &type) != 0) return exp_ErrSet(EXP_SERVICE_FAILED, "");
    RslvResolved* resolved = rslvCreateResolvedRecord(type, undefined, ASYMHandle{}, nullptr, 4, 0.0);
    *out = rslvCreateNameResolved(memString("", "expNameUnresolved"), ASYMHandle{}, 0, 0, resolved);
    return EXP_OK;
  }
  if (name->resolved && rslvNameIsTypeMark(name->resolved)) {
    *out = name;
    return EXP_OK;
  }
  // Not a visible type: the mark is bound to the unknown entity of its name
  // in its scope so that the declaration still has a type mark.
  const int code = name->resolved ? 117 : EXP_NOT_VISIBLE;
  ASYMHandle unknown;
  DeclEntity* type = nullptr;
  if (decUnknownEntity(name->scope, ASYMHandle{}, memString(name->text ? name->text : "", "expNameUnresolved"),
                       &unknown) != 0 ||
      alTypeOf(store, unknown.decl, &type) != 0) {
    decErrClear();
    rslvFreeName(name);
    return exp_ErrSet(EXP_SERVICE_FAILED, "");
  }
  exp_ErrSet(code, name->text ? name->text : "");
  rslvMakeNameResolved(name, rslvCreateResolvedRecord(type, unknown, ASYMHandle{}, nullptr, 4, 0.0));
  *out = name;
  return code;
}

int expTypeId(ASYMHandle context, int genericUnit, ExpToken name, ASYMHandle* out) {
  *out = ASYMHandle{};
  ASYMHandle type;
  int st = decTypeDeclare(context, genericUnit, name.text, name.line, name.column, &type);
  if (st != 0) {
    int code = exp_ErrFromDec(st, decErrTextGet());
    decErrClear();
    return code;
  }
  *out = type;
  return exp_ErrSet(EXP_OK, "");
}

int expContextItemUseCl(void* items, void* names, int useType) {
  auto* clauses = static_cast<Ls*>(items);
  auto* nameList = static_cast<Ls*>(names);
  if (!clauses) {
    if (nameList) lsDestroy(nameList);
  } else if (nameList) {
    lsInsert(clauses, LS_LAST, rslvCreateContextItemUse(nameList, useType));
  }
  return exp_ErrSet(EXP_OK, "");
}

int exp_TypeRefSeenSet() {
  decTypeRefSeenSet();
  return 0;
}

int exp_TypeRefSeenClear() {
  decTypeRefSeenClear();
  return 0;
}

}  // namespace ada
