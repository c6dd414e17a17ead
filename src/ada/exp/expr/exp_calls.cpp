// Name -> Prefix AssociationList: the dispatch by the prefix's kind, the
// conversions, indexed components, slices and entry family members of a
// resolved prefix, the results of pending names, and the calls of an
// overloaded prefix with their static values and controlling actuals.
#include <cstdint>
#include <vector>

#include "ada/decl/al.h"
#include "ada/decl/asym.h"
#include "ada/decl/dec.h"
#include "ada/decl/refs/dec_refs.h"
#include "ada/exp/exp.h"
#include "ada/exp/expr/exp_attrs.h"
#include "ada/exp/expr/exp_calls.h"
#include "ada/exp/expr/exp_ops.h"
#include "ada/exp/rslv/rslv.h"
#include "ada/exp/rslv/rslv_calls.h"
#include "ada/exp/rslv/rslv_compat.h"
#include "ada/exp/rslv/rslv_index.h"
#include "ada/exp/rslv/rslv_internal.h"
#include "ada/exp/rslv/rslv_match.h"
#include "ada/exp/rslv/rslv_ops.h"
#include "ada/exp/rslv/rslv_resolve.h"
#include "util/containers/ls.h"

namespace ada {
namespace {

constexpr const char* kCallsTag = "exp_NameIdxedCmponSubprogCall";
constexpr int kCallsNoFit = 127;
constexpr int kCallsIncomplete = 143;

// Frees a prefix; an overloaded prefix in prefixed notation (Obj.Op) holds
// its implicit first actual, which the call actions own, in its second word.
void callsFreePrefix(RslvName* prefix) {
  if (!prefix) return;
  if (prefix->kind == RSLV_NAME_OVERLOADED && prefix->second) {
    rslvFreeName(static_cast<RslvName*>(prefix->second));
    prefix->second = nullptr;
  }
  rslvFreeName(prefix);
}

// Sets the error (the text copied before anything is freed), frees prefix
// and aggregate, and returns the code.
int callsFail(int code, const char* text, RslvName* prefix, ExpAggregate* aggregate) {
  exp_ErrSet(code, text ? text : "");
  callsFreePrefix(prefix);
  rslvFreeAggr(aggregate);
  return code;
}

bool callsHasList(const ExpAggregate* aggregate) {
  return aggregate && aggregate->associations && lsSize(aggregate->associations) > 0;
}

// The association list's text: "(a, b)"; empty without associations.
char* callsListText(const ExpAggregate* aggregate) {
  return callsHasList(aggregate) ? rslvTextJoinAggr(aggregate) : rslv_TextCopy("", kCallsTag);
}

int callsFailWithList(int code, RslvName* prefix, ExpAggregate* aggregate) {
  char* text = callsListText(aggregate);
  callsFail(code, text, prefix, aggregate);
  rslv_TextFree(text, kCallsTag);
  return code;
}

// The prefix's text immediately followed by the list's text.
char* callsJoinedText(const RslvName* prefix, const ExpAggregate* aggregate) {
  char* list = callsListText(aggregate);
  char* joined = rslv_TextJoin(kCallsTag, {prefix->text, list});
  rslv_TextFree(list, kCallsTag);
  return joined;
}

void callsTextReplace(RslvName* name, char* text) {
  rslv_TextFree(name->text, "rslvFreeName");
  name->text = text;
}

// The record a slice falls back to when its range does not resolve: a copy
// of the name's record; a function's symbol stands for the component as
// well when there is none.
RslvResolved* callsSliceFallback(const RslvName* name) {
  const RslvResolved* r = name->resolved;
  if (!r) return rslvCreateResolvedRecord(nullptr, ASYMHandle{}, ASYMHandle{}, nullptr, 4, 0.0);
  ASYMHandle component = r->component;
  if (asymHandleIsNull(component) && !asymHandleIsNull(r->entity) && asymHandleKind(r->entity) == ASYM_FUNCTION)
    component = r->entity;
  RslvResolved* copy = rslvCreateResolvedRecord(r->type, r->entity, component, rslvHandleListCopy(r->references),
                                                r->valueClass, r->value);
  if (r->stringValue) copy->stringValue = rslv_TextCopy(r->stringValue, "rslvCreateResolved");
  return copy;
}

// Resolves the indices of the name, or makes it the indexed component all
// the same when they do not resolve.
void callsIndex(RslvName* name, ExpAggregate* aggregate) {
  if (rslvResolveIndices(name, aggregate) != RSLV_OK) {
    rslvErrClear();
    rslvMakeResolvedFromIndexedCmpon(name, aggregate);
  }
}

// The record of the slice of the name (the fallback record when the range
// does not resolve).
RslvResolved* callsSlice(RslvName* name, ExpAggregate* aggregate) {
  RslvResolved* record = nullptr;
  if (rslvResolveSlice(name, aggregate, &record) != RSLV_OK || !record) {
    rslvErrClear();
    rslvFreeResolved(record);
    record = callsSliceFallback(name);
  }
  return record;
}

// The component type of an array type, or of the array an access type
// designates; null for other types.
DeclEntity* callsElementType(DeclEntity* type) {
  if (!type) return nullptr;
  ALStore* store = rslvStore();
  DeclEntity* array = rslv_BaseType(type);
  if (rslv_TypeKind(array) == kRslvTypeAccess) {
    DeclEntity* designated = nullptr;
    alDeclType(store, array, &designated);
    DeclEntity* full = nullptr;
    if (designated) alFullBaseType(store, designated, &full);
    array = full ? full : designated;
  }
  DeclEntity* element = nullptr;
  if (array) alObjectTypeMark(store, array, &element);
  al_ErrClear();
  return element;
}

RslvSubprogram* callsCandidate(Ls* candidates, int position) {
  return static_cast<RslvSubprogram*>(lsGet(candidates, position));
}

int callsParamCount(const ASYMHandle& handle) {
  const std::vector<AsymProfileEntry>* params = asymParamList(handle);
  return params ? static_cast<int>(params->size()) : 0;
}

enum class CallsUse { None, Call, Index, Slice };

// How a candidate takes the list: as its actuals, or (a function without
// parameters to give, or whose parameters all have defaults) as the indices
// or the slice of its result.
CallsUse callsCandidateUse(const RslvSubprogram* candidate, ExpAggregate* aggregate, DeclEntity** resultType) {
  DeclEntity* type = asymHandleType(candidate->handle);
  *resultType = type;
  const int count = callsParamCount(candidate->handle);
  if (count > 0 && rslvCheckParams(candidate->handle, aggregate)) return CallsUse::Call;
  if ((count == 0 || asymParamsAllDefault(candidate->handle)) && type) {
    if (rslvIndicesApplicable(type, aggregate)) return CallsUse::Index;
    if (rslvSliceApplicable(type, aggregate)) return CallsUse::Slice;
  }
  return CallsUse::None;
}

// The static value of a predefined operator called by its symbol ("+" (A, B)):
// the operator's evaluator over the resolved operands. A failed evaluation
// (a zero divisor, 0 ** 0) has no static value.
void callsStaticValue(const char* text, ExpAggregate* aggregate, std::int16_t* valueClass, double* value) {
  *valueClass = 4;
  *value = 0.0;
  char* op = rslv_OperatorOf(text);
  if (!op) return;
  std::vector<RslvCmponAsc*> associations = rslv_Associations(aggregate);
  std::vector<RslvExpr*> operands;
  for (RslvCmponAsc* association : associations) {
    auto* expr = association && association->kind == 1 ? static_cast<RslvExpr*>(association->second) : nullptr;
    if (!expr || !expr->resolved) break;
    operands.push_back(expr);
  }
  std::int16_t cls = 4;
  double result = 0.0;
  int error = 0;
  bool evaluated = false;
  if (associations.size() == 2 && operands.size() == 2) {
    if (RslvBinaryEvaluator evaluate = rslvBinaryEvaluatorFor(op)) {
      evaluate(operands[0], operands[1], &cls, &result, &error);
      evaluated = true;
    }
  } else if (associations.size() == 1 && operands.size() == 1) {
    if (RslvUnaryEvaluator evaluate = rslvUnaryEvaluatorFor(op)) {
      evaluate(operands[0], &cls, &result, &error);
      evaluated = true;
    }
  }
  rslv_TextFree(op, "rslv_OperatorOf");
  if (evaluated && !error) {
    *valueClass = cls;
    *value = cls == 4 ? 0.0 : result;
  }
}

// The call of the resolved call name when its actuals do not resolve: the
// call reference is recorded all the same and the record built from the
// call and its actuals.
RslvResolved* callsRecordCall(RslvName* call, ExpAggregate* actuals, int dispatching) {
  RslvResolved* record = nullptr;
  if (rslvResolveParams(call, actuals, dispatching, &record) == RSLV_OK && record) return record;
  rslvErrClear();
  rslvFreeResolved(record);
  const ASYMHandle callee = call->resolved ? call->resolved->entity : ASYMHandle{};
  decCallRefAdd(call->scope, callee, 0, call->line, call->column, dispatching ? 1 : 0, rslv_TextPrefix(call->text),
                nullptr);
  decErrClear();
  return rslvCreateResolvedFromCallWithParams(call, actuals);
}

// Keeps, while more than one is left, the candidates that are written
// operations of the controlling actual's type or of a type it derives from.
void callsKeepOperationsOf(Ls* candidates, DeclEntity* controlling) {
  ALStore* store = rslvStore();
  for (int position = 1; position <= lsSize(candidates) && lsSize(candidates) > 1;) {
    DeclEntity* decl = callsCandidate(candidates, position)->handle.decl;
    const bool keep = decl && alIsOperationOf(store, decl, controlling) && alDeclOrigin(store, decl) != 2;
    al_ErrClear();
    if (keep) {
      ++position;
    } else {
      lsDelete(candidates, position);
    }
  }
}

// Resolves the call of the first candidate left now: a call with its
// actuals, or the indexing or slicing of a function's result.
RslvName* callsResolveNow(RslvName* prefix, ExpAggregate* aggregate, const char* joined, int dispatching,
                          std::int16_t valueClass, double value) {
  auto* candidates = static_cast<Ls*>(prefix->first);
  RslvSubprogram* chosen = callsCandidate(candidates, 1);
  DeclEntity* resultType = nullptr;
  const CallsUse use = callsCandidateUse(chosen, aggregate, &resultType);
  RslvName* call = nullptr;
  rslvResolveNameFromCall(prefix, chosen, &call);
  if (!call) return nullptr;

  RslvName* result = nullptr;
  if (use == CallsUse::Index || use == CallsUse::Slice) {
    // The function is called without actuals first; only the references of
    // that call stay.
    rslvFreeResolved(callsRecordCall(call, nullptr, 0));
    if (use == CallsUse::Index) {
      callsIndex(call, aggregate);
      return call;
    }
    RslvResolved* record = callsSlice(call, aggregate);
    record->valueClass = valueClass;
    record->value = value;
    result = rslvCreateNameResolved(rslv_TextCopy(joined, kCallsTag), call->scope, prefix->line, prefix->column,
                                    record);
  } else {
    RslvResolved* record = callsRecordCall(call, aggregate, dispatching);
    record->valueClass = valueClass;
    record->value = value;
    result = rslvCreateNameResolved(rslv_TextCopy(joined, kCallsTag), call->scope, prefix->line, prefix->column,
                                    record);
  }
  rslvFreeName(call);
  return result;
}

// A result of an access-to-subprogram type with a handle of its own becomes
// an overloaded name that a further list can call.
RslvName* callsAccessToSubprogramResult(RslvName* result) {
  if (!result || !result->resolved) return result;
  DeclEntity* type = result->resolved->type;
  if (!type || !rslv_IsAccessToSubprogram(rslv_BaseType(type))) return result;
  ASYMHandle handle;
  asymLookupCompHandle(&handle, type);
  asymErrClear();
  if (asymHandleIsNull(handle)) return result;
  RslvName* callable = nullptr;
  rslvMatchSymbol(handle, ASYMHandle{}, 1, rslv_TextCopy(result->text, "rslv_NameIdxedCmponSubprogCall"),
                  result->scope, result->line, result->column, &callable);
  if (!callable) return result;
  rslvFreeName(result);
  return callable;
}

// The result of a pending name (kind 3 or 4) indexed or sliced by the list.
int callsPendingResult(std::int16_t kind, RslvName* prefix, ExpAggregate* aggregate, RslvName** out) {
  if (!prefix || prefix->kind != kind) return callsFail(EXP_SERVICE_FAILED, "", prefix, aggregate);
  Ls* types = rslvCellListNew();
  DeclEntity* chosen = nullptr;
  bool indexing = false;
  Ls* possible = prefix->possibleTypes;
  for (int position = 1; possible && position <= lsSize(possible);) {
    auto* type = static_cast<DeclEntity*>(rslvCellGet(possible, position));
    if (type && rslvIndicesApplicable(type, aggregate)) {
      rslvCellListAppend(types, callsElementType(type));
      chosen = type;
      indexing = true;
      ++position;
    } else if (type && rslvSliceApplicable(type, aggregate)) {
      rslvCellListAppend(types, type);
      chosen = type;
      indexing = false;
      ++position;
    } else {
      lsDelete(possible, position);
    }
  }
  if (lsSize(types) == 0) {
    lsDestroy(types);
    return callsFailWithList(kCallsNoFit, prefix, aggregate);
  }
  char* joined = callsJoinedText(prefix, aggregate);
  if (lsSize(types) > 1) {
    *out = rslvCreateNameCall(joined, prefix->scope, prefix->line, prefix->column, types, prefix, aggregate);
    return exp_ErrSet(EXP_OK, "");
  }
  lsDestroy(types);
  if (rslvMakeNameResolvedAny(prefix, chosen) != RSLV_OK || !prefix->resolved) {
    rslvErrClear();
    rslvMakeNameResolved(prefix, rslvCreateResolvedRecord(chosen, ASYMHandle{}, ASYMHandle{}, nullptr, 4, 0.0));
  }
  if (indexing) {
    callsIndex(prefix, aggregate);
    callsTextReplace(prefix, joined);
    rslvFreeAggr(aggregate);
    *out = prefix;
  } else {
    RslvResolved* record = callsSlice(prefix, aggregate);
    *out = rslvCreateNameResolved(joined, prefix->scope, prefix->line, prefix->column, record);
    rslvFreeName(prefix);
    rslvFreeAggr(aggregate);
  }
  return exp_ErrSet(EXP_OK, "");
}

// The resolution module's indexed-component service.
int callsIdxedCmponService(void* prefix, void* aggregate, void** out) {
  return expNameIdxedCmpon(prefix, aggregate, out);
}

}  // namespace

int expNameIdxedCmpon(void* prefixValue, void* aggregateValue, void** out) {
  if (out) *out = nullptr;
  auto* prefix = static_cast<RslvName*>(prefixValue);
  auto* aggregate = static_cast<ExpAggregate*>(aggregateValue);
  if (!prefix) {
    rslvFreeAggr(aggregate);
    return exp_ErrSet(EXP_OK, "");
  }
  RslvName* result = nullptr;
  int code = EXP_OK;
  if (!callsHasList(aggregate)) {
    // The prefix stands alone: an overloaded name reducing to one candidate
    // is a parameterless call or a reference.
    rslvFreeAggr(aggregate);
    if (prefix->kind == RSLV_NAME_OVERLOADED && prefix->second) {
      rslvFreeName(static_cast<RslvName*>(prefix->second));
      prefix->second = nullptr;
    }
    if (prefix->kind == RSLV_NAME_OVERLOADED && rslvOverloadNameResolve(prefix) == RSLV_OK) {
      result = prefix;
    } else {
      rslvErrClear();
      callsFreePrefix(prefix);
    }
    code = exp_ErrSet(EXP_OK, "");
  } else if (prefix->resolved) {
    code = exp_NameIdxedCmponResolved(prefix, aggregate, &result);
  } else {
    switch (prefix->kind) {
      case RSLV_NAME_OVERLOADED:
        code = exp_NameIsEntryFamily(prefix) ? exp_NameIdxedCmponEntryFamily(prefix, aggregate, &result)
                                             : exp_NameIdxedCmponSubprogCall(prefix, aggregate, &result);
        break;
      case RSLV_NAME_CALL: code = exp_NameIdxedCmponIdxedCmpon(prefix, aggregate, &result); break;
      case RSLV_NAME_SELECTED: code = exp_NameIdxedCmponSelectedCmpon(prefix, aggregate, &result); break;
      case RSLV_NAME_ATTRIBUTE: code = exp_NameIdxedCmponAttr(prefix, aggregate, &result); break;
      case RSLV_NAME_SIMPLE: code = callsFail(EXP_NOT_VISIBLE, prefix->text, prefix, aggregate); break;
      default: code = callsFail(EXP_SERVICE_FAILED, "", prefix, aggregate); break;
    }
  }
  if (out) {
    *out = result;
  } else {
    rslvFreeName(result);
  }
  return code;
}

int exp_NameIdxedCmponResolved(RslvName* prefix, ExpAggregate* aggregate, RslvName** out) {
  if (out) *out = nullptr;
  if (!prefix || !prefix->resolved) return callsFail(EXP_SERVICE_FAILED, "", prefix, aggregate);
  ALStore* store = rslvStore();
  RslvResolved* r = prefix->resolved;
  DeclEntity* decl = r->entity.decl;

  if (rslvNameIsTypeMark(r) && decl && !alIsUnknown(store, decl)) {
    // A type conversion T (X).
    if (alIsIncompleteType(store, decl)) return callsFail(kCallsIncomplete, prefix->text, prefix, aggregate);
    decConvertRefMark(r->references);
    RslvResolved* converted = nullptr;
    if (rslvConvertType(prefix, aggregate, &converted) != RSLV_OK) {
      rslvFreeResolved(converted);
      callsFreePrefix(prefix);
      rslvFreeAggr(aggregate);
      return exp_ErrFromRslv();
    }
    rslvMakeNameResolved(prefix, converted);
  } else if (rslvIndicesApplicable(r->type, aggregate)) {
    callsIndex(prefix, aggregate);
  } else if (rslvSliceApplicable(r->type, aggregate)) {
    rslvMakeNameResolved(prefix, callsSlice(prefix, aggregate));
  } else if (rslvIsEntryFamilyIndex(decl, aggregate)) {
    RslvResolved* member = nullptr;
    rslvEntryFamilyResolve(prefix, aggregate, &member);
    rslvErrClear();
    if (member) rslvMakeNameResolved(prefix, member);
  } else {
    return callsFailWithList(kCallsNoFit, prefix, aggregate);
  }
  callsTextReplace(prefix, callsJoinedText(prefix, aggregate));
  rslvFreeAggr(aggregate);
  if (out) {
    *out = prefix;
  } else {
    rslvFreeName(prefix);
  }
  return exp_ErrSet(EXP_OK, "");
}

int exp_NameIsEntryFamily(const RslvName* name) {
  if (!name || name->kind != RSLV_NAME_OVERLOADED) return 0;
  auto* candidates = static_cast<Ls*>(name->first);
  if (!candidates || lsSize(candidates) != 1) return 0;
  const RslvSubprogram* candidate = callsCandidate(candidates, 1);
  if (!candidate || candidate->mark != 0 || asymHandleKind(candidate->handle) != ASYM_ENTRY) return 0;
  DeclEntity* index = nullptr;
  const bool family = candidate->handle.decl && alFirstIndexType(rslvStore(), candidate->handle.decl, &index) == 0 &&
                      index != nullptr;
  al_ErrClear();
  return family ? 1 : 0;
}

int exp_NameIdxedCmponEntryFamily(RslvName* prefix, ExpAggregate* aggregate, RslvName** out) {
  if (out) *out = nullptr;
  if (!prefix || prefix->kind != RSLV_NAME_OVERLOADED || !prefix->first || lsSize(static_cast<Ls*>(prefix->first)) < 1)
    return callsFail(EXP_SERVICE_FAILED, "", prefix, aggregate);
  const RslvSubprogram* candidate = callsCandidate(static_cast<Ls*>(prefix->first), 1);
  if (!rslvIsEntryFamilyIndex(candidate->handle.decl, aggregate))
    return callsFailWithList(kCallsNoFit, prefix, aggregate);
  rslvEntryFamilyResolve(prefix, aggregate, nullptr);
  rslvErrClear();
  callsTextReplace(prefix, callsJoinedText(prefix, aggregate));
  rslvFreeAggr(aggregate);
  if (out) {
    *out = prefix;
  } else {
    callsFreePrefix(prefix);
  }
  return exp_ErrSet(EXP_OK, "");
}

int exp_NameIdxedCmponIdxedCmpon(RslvName* prefix, ExpAggregate* aggregate, RslvName** out) {
  if (out) *out = nullptr;
  RslvName* result = nullptr;
  const int code = callsPendingResult(RSLV_NAME_CALL, prefix, aggregate, &result);
  if (out) {
    *out = result;
  } else {
    rslvFreeName(result);
  }
  return code;
}

int exp_NameIdxedCmponSelectedCmpon(RslvName* prefix, ExpAggregate* aggregate, RslvName** out) {
  if (out) *out = nullptr;
  RslvName* result = nullptr;
  const int code = callsPendingResult(RSLV_NAME_SELECTED, prefix, aggregate, &result);
  if (out) {
    *out = result;
  } else {
    rslvFreeName(result);
  }
  return code;
}

int exp_NameIdxedCmponSubprogCall(RslvName* prefix, ExpAggregate* aggregate, RslvName** out) {
  if (out) *out = nullptr;
  if (!prefix || prefix->kind != RSLV_NAME_OVERLOADED) return callsFail(EXP_SERVICE_FAILED, "", prefix, aggregate);

  // Prefixed notation: the object before the operation's name is the first
  // actual.
  if (prefix->second) {
    auto* object = static_cast<RslvName*>(prefix->second);
    prefix->second = nullptr;
    if (!aggregate) exp_AggrCreate(nullptr, &aggregate);
    exp_AggrAdd(aggregate, rslvCreateCmponAscChoiceExpr(nullptr, rslvCreateExprName(object)), LS_FIRST);
  }

  auto* candidates = static_cast<Ls*>(prefix->first);
  if (!candidates) {
    candidates = rslvCandidateListNew();
    prefix->first = candidates;
  }
  if (lsSize(candidates) >= 2) rslvCandidatesDropKind21(candidates);
  const int count = lsSize(candidates);

  Ls* resultTypes = rslvCellListNew();
  bool loneMismatch = false;
  for (int position = 1; position <= lsSize(candidates);) {
    DeclEntity* type = nullptr;
    const CallsUse use = callsCandidateUse(callsCandidate(candidates, position), aggregate, &type);
    if (use == CallsUse::None) {
      if (count == 1) {
        loneMismatch = true;
        ++position;
      } else {
        lsDelete(candidates, position);
      }
      continue;
    }
    DeclEntity* resultType = use == CallsUse::Index ? callsElementType(type) : type;
    if (resultType) rslvCellListAppend(resultTypes, resultType);
    ++position;
  }

  if (loneMismatch) {
    // A lone candidate that does not take the list: the list is dropped.
    lsDestroy(resultTypes);
    rslvFreeAggr(aggregate);
    if (rslvOverloadNameResolve(prefix) == RSLV_OK) {
      if (out) *out = prefix;
      else rslvFreeName(prefix);
    } else {
      rslvErrClear();
      rslvFreeName(prefix);
    }
    return exp_ErrSet(EXP_OK, "");
  }
  if (lsSize(candidates) == 0) {
    lsDestroy(resultTypes);
    return callsFailWithList(EXP_PARAMS_NOT_VALID, prefix, aggregate);
  }

  if (lsSize(candidates) > 1) rslvCandidatesPruneHomographs(candidates, 0);
  char* joined = callsJoinedText(prefix, aggregate);
  std::int16_t valueClass = 4;
  double value = 0.0;
  callsStaticValue(prefix->text, aggregate, &valueClass, &value);

  DeclEntity* controlling = nullptr;
  const int dispatching = aggregate ? rslvHasTaggedOperand(aggregate, nullptr, &controlling) : 0;
  const bool resolveNow =
      (dispatching && rslvCandidatesSameType(candidates)) || lsSize(candidates) == 1;
  if (!resolveNow) {
    RslvName* pending = rslvCreateNameCall(rslv_TextCopy(joined, kCallsTag), prefix->scope, prefix->line,
                                           prefix->column, resultTypes, prefix, aggregate);
    rslv_TextFree(joined, kCallsTag);
    if (out) *out = pending;
    else rslvFreeName(pending);
    return exp_ErrSet(EXP_OK, "");
  }
  lsDestroy(resultTypes);
  if (dispatching && controlling) callsKeepOperationsOf(candidates, controlling);
  RslvName* result = callsResolveNow(prefix, aggregate, joined, dispatching, valueClass, value);
  result = callsAccessToSubprogramResult(result);
  rslv_TextFree(joined, kCallsTag);
  rslvFreeName(prefix);
  rslvFreeAggr(aggregate);
  if (out) {
    *out = result;
  } else {
    rslvFreeName(result);
  }
  return exp_ErrSet(EXP_OK, "");
}

int expTermFactor(void* factor, void** out) {
  if (out) {
    *out = factor;
  } else {
    rslvFreeExpr(static_cast<RslvExpr*>(factor));
  }
  return exp_ErrSet(EXP_OK, nullptr);
}

int expTermTermMulOpFactor(ASYMHandle context, int line, int column, void* left, const char* op, void* right,
                           void** out) {
  if (out) *out = nullptr;
  auto* l = static_cast<RslvExpr*>(left);
  auto* r = static_cast<RslvExpr*>(right);
  if (!l || !r) {
    rslvFreeExpr(l);
    rslvFreeExpr(r);
    return exp_ErrSet(EXP_OK, nullptr);
  }
  // A name nothing declares is bound to the unknown entity first, so that
  // the operator has a type to work with.
  if (rslvNameUnresolvedBind(l) != RSLV_OK || rslvNameUnresolvedBind(r) != RSLV_OK) {
    const int code = exp_ErrFromRslv();
    rslvFreeExpr(l);
    rslvFreeExpr(r);
    return code;
  }
  void* result = nullptr;
  const int code = exp_ExprExprBinaryOpExpr(context, line, column, op ? op : "", l, r,
                                            rslvMultiplyingEvaluatorFor(op ? op : ""), &result);
  if (out) {
    *out = result;
  } else {
    rslvFreeExpr(static_cast<RslvExpr*>(result));
  }
  return code;
}

void exp_CallServicesInstall() {
  RslvServices services = rslvServices();
  services.nameIdxedCmpon = callsIdxedCmponService;
  rslvServicesSet(services);
}

}  // namespace ada
