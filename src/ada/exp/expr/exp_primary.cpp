/*
 * Implements the semantic actions for membership tests, qualified expressions, primaries, address
 * clauses and the exception-reference switches, plus the attribute-name evaluation that the range
 * action shares. Each action wraps the nodes it is handed in unique_ptr owners, so every early
 * return frees them; a node is released only into the out value on success. Results and faults go
 * through exp_ErrSet via primaryOk and primaryFail, so the action's last call sets the module's
 * current error. Resolver and attribute-evaluator errors are cleared and translated into EXP
 * codes. A membership resolves its operand and range against one type before building a Boolean
 * result, and a qualified expression tries a lone positional operand before the aggregate form.
 */
#include "ada/exp/expr/exp_primary.h"

#include <cstdint>
#include <memory>
#include <string>

#include "ada/decl/al.h"
#include "ada/decl/asym.h"
#include "ada/decl/attr/adaatt.h"
#include "ada/decl/refs/dec_refs.h"
#include "ada/exp/exp.h"
#include "ada/exp/expr/exp_calls.h"
#include "ada/exp/rslv/rslv.h"
#include "ada/exp/rslv/rslv_checks.h"
#include "ada/exp/rslv/rslv_compat.h"
#include "ada/exp/rslv/rslv_match.h"
#include "ada/exp/rslv/rslv_resolve.h"
#include "util/containers/ls.h"
#include "util/memory/mem.h"

namespace ada {
namespace {

// Codes of this file's actions that exp.h does not name.
constexpr int kPrimaryExpNotResolved = 103;
constexpr int kPrimaryExpNotTypeMark = 117;
constexpr int kPrimaryExpNotCompatible = 132;
constexpr int kPrimaryExpNoBoolean = 141;
constexpr int kPrimaryExpNoType = 143;
constexpr int kPrimaryExpNoAddress = 149;
constexpr int kPrimaryExpNoString = 150;
constexpr int kPrimaryExpIllegalRange = 156;
constexpr int kPrimaryExpNoSymbol = 174;
// The same relation code that the Use switch of exception references records; the attribute's
// yielded declaration gets it here.
constexpr int kPrimaryRelationUse = 161;

int primaryOk() { return exp_ErrSet(EXP_OK, ""); }
// A null text becomes empty, so exp_ErrSet is never handed a null subject.
int primaryFail(int code, const char* text) { return exp_ErrSet(code, text ? text : ""); }
const char* primaryText(const char* text) { return text ? text : ""; }

// Owners of the nodes an action holds until it hands them on.
struct PrimaryNameFree {
  void operator()(RslvName* n) const { rslvFreeName(n); }
};
struct PrimaryExprFree {
  void operator()(RslvExpr* e) const { rslvFreeExpr(e); }
};
struct PrimaryRngFree {
  void operator()(RslvRng* r) const { rslvFreeRng(r); }
};
struct PrimaryAggrFree {
  void operator()(ExpAggregate* a) const { rslvFreeAggr(a); }
};
struct PrimaryCellListFree {
  void operator()(Ls* l) const { lsDestroy(l); }
};
using PrimaryNamePtr = std::unique_ptr<RslvName, PrimaryNameFree>;
using PrimaryExprPtr = std::unique_ptr<RslvExpr, PrimaryExprFree>;
using PrimaryRngPtr = std::unique_ptr<RslvRng, PrimaryRngFree>;
using PrimaryAggrPtr = std::unique_ptr<ExpAggregate, PrimaryAggrFree>;
using PrimaryCellListPtr = std::unique_ptr<Ls, PrimaryCellListFree>;

// A failed resolution against a type: "not of the type" and "ambiguous" get
// the membership's own codes with the given text, other codes are mapped.
int primaryResolveFail(int rslvCode, const char* text) {
  // Only these two resolver codes are remapped, the first to 132 and the second to ambiguous, and
  // the resolver's error is cleared so it does not linger; any other code is left to
  // exp_ErrFromRslv, which reads the resolver's current error.
  if (rslvCode == RSLV_NOT_REQUIRED_TYPE || rslvCode == RSLV_NOT_RESOLVED) {
    rslvErrClear();
    return primaryFail(rslvCode == RSLV_NOT_REQUIRED_TYPE ? kPrimaryExpNotCompatible : EXP_AMBIGUOUS, text);
  }
  return exp_ErrFromRslv();
}

// The predefined Boolean type into *out; the EXP code of a failure.
int primaryBooleanType(DeclEntity** out) {
  *out = nullptr;
  ASYMHandle boolean;
  // The symbol service's 149 maps to the missing-Standard code and 150 to 141; any other code is a
  // service failure, and its error is cleared in every case.
  if (int st = asymStdBoolean(&boolean)) {
    asymErrClear();
    if (st == 149) return primaryFail(EXP_NO_STANDARD, "");
    if (st == 150) return primaryFail(kPrimaryExpNoBoolean, "");
    return primaryFail(EXP_SERVICE_FAILED, "");
  }
  // A null type also counts as failure, so callers can use *out without checking it.
  if (alTypeOf(expStore(), asymHandleDecl(boolean), out) != 0 || !*out) return primaryFail(EXP_SERVICE_FAILED, "");
  return primaryOk();
}

// The common type of the membership's expression and bounds into *type.
int primaryBoundsType(RslvExpr* expr, RslvExpr* low, RslvExpr* high, DeclEntity** type) {
  *type = nullptr;
  Ls* raw = nullptr;
  rslvCommonTypes3(expr->scope, expr->possibleTypes, low->possibleTypes, high->possibleTypes, &raw);
  PrimaryCellListPtr common(raw);
  // Only when more than one type is shared and all three operands resolve on their own is the
  // intersection taken again, which can narrow it; the && stops at the first failed check and then
  // the first intersection stands.
  if (common && lsSize(common.get()) > 1 && rslvMakeExprResolvedCheck(expr) == RSLV_OK &&
      rslvMakeExprResolvedCheck(low) == RSLV_OK && rslvMakeExprResolvedCheck(high) == RSLV_OK) {
    raw = nullptr;
    rslvCommonTypes3(expr->scope, expr->possibleTypes, low->possibleTypes, high->possibleTypes, &raw);
    common.reset(raw);
  }
  // The checks above can leave a resolver error; clearing it lets the failure below report this
  // action's own code.
  rslvErrClear();
  const int count = common ? lsSize(common.get()) : 0;
  // With operand texts X, 1 and 10, no common type gives 132 with "X - 1 - 10", and two or more
  // give ambiguous with the same text.
  if (count != 1) {
    std::string text = std::string(primaryText(expr->text)) + " - " + primaryText(low->text) + " - " +
                       primaryText(high->text);
    return primaryFail(count == 0 ? kPrimaryExpNotCompatible : EXP_AMBIGUOUS, text.c_str());
  }
  *type = static_cast<DeclEntity*>(rslvCellGet(common.get(), 1));
  // Each operand is then fixed to the single common type; the first failure stops the loop and
  // reports with an empty text.
  for (RslvExpr* e : {expr, low, high}) {
    if (int st = rslvResolveExprToType(e, *type)) return primaryResolveFail(st, "");
  }
  return primaryOk();
}

}  // namespace

// ---- attribute evaluation ----

int exp_AttrErrFromAdaatt(int code, const char* attributeText) {
  // Cleared before mapping, so the evaluator's error never outlives the translation.
  adaattErrClear();
  switch (code) {
    case ADAATT_BAD_PREFIX: return primaryFail(147, attributeText);
    case ADAATT_BAD_PARAM: return primaryFail(145, attributeText);
    case ADAATT_UNKNOWN: return primaryFail(144, attributeText);
    case ADAATT_NO_STANDARD: return primaryFail(EXP_NO_STANDARD, "");
    case ADAATT_NO_ADDRESS:
    case ADAATT_NO_BIT_ORDER: return primaryFail(kPrimaryExpNoAddress, "");
    case ADAATT_NO_BOOLEAN: return primaryFail(kPrimaryExpNoBoolean, "");
    case ADAATT_NO_STRING: return primaryFail(kPrimaryExpNoString, "");
    case ADAATT_NO_TASK_ID:
    case ADAATT_NO_EXCEPTION_ID: return primaryFail(177, "");
    case ADAATT_NO_TAG: return primaryFail(178, "");
    case 118: return primaryFail(179, "");
    default: return primaryFail(EXP_SERVICE_FAILED, "");
  }
}

int exp_AttrNameEvaluate(RslvName* name) {
  auto* attribute = static_cast<RslvAttr*>(name->first);
  const RslvName* prefix = attribute ? attribute->prefix : nullptr;
  // Nothing can be evaluated without a resolved prefix: 103 names the prefix's text, or the whole
  // name's when there is no attribute node.
  if (!prefix || !prefix->resolved) return primaryFail(kPrimaryExpNotResolved, prefix ? prefix->text : name->text);
  std::int16_t valueClass = ADAATT_NOT_STATIC_VALUE;
  double value = 0.0;
  DeclEntity* type = nullptr;
  DeclEntity* decl = nullptr;
  if (int st = adaatt_ScalarAttr(attribute, nullptr, nullptr, &valueClass, &value, &type, &decl)) {
    return exp_AttrErrFromAdaatt(st, attribute->text);
  }
  const RslvAttrDsg* designator = attribute->designator;
  // The Use reference is recorded only when the evaluator yields a declaration and the attribute
  // has a designator to place it at.
  if (decl && designator) {
    decRefAdd(name->scope, decl, designator->line, designator->column, kPrimaryRelationUse, nullptr);
  }
  // The result keeps the prefix's entity and references but takes the attribute's result type and
  // its static class and value.
  RslvResolved* r = rslvCreateResolved(type, prefix->resolved->entity, ASYMHandle{}, prefix->resolved->references,
                                       nullptr, valueClass, value);
  rslvMakeNameResolvedAttr(name, r, nullptr, nullptr, reinterpret_cast<std::intptr_t>(decl));
  return primaryOk();
}

// ---- membership ----

int expRelSimExprINRng(void* exprNode, int negated, void* rangeNode, void** out) {
  if (out) *out = nullptr;
  PrimaryExprPtr expr(static_cast<RslvExpr*>(exprNode));
  PrimaryRngPtr range(static_cast<RslvRng*>(rangeNode));
  // A missing node, as after an earlier failed action, gives 0 with a null result; the owner frees
  // the node that is present.
  if (!expr || !range) return primaryOk();
  if (rslvNameUnresolvedBind(expr.get()) != RSLV_OK) return exp_ErrFromRslv();

  // Kind 1 is a range given by a name: the expression must resolve to that name's type.
  if (range->kind == 1) {
    auto* name = static_cast<RslvName*>(range->first);
    if (!name || !name->resolved) return primaryFail(kPrimaryExpIllegalRange, range->text);
    if (int st = rslvResolveExprToType(expr.get(), name->resolved->type)) return primaryResolveFail(st, expr->text);
  } else {
    auto* low = static_cast<RslvExpr*>(range->first);
    auto* high = static_cast<RslvExpr*>(range->second);
    if (!low || !high) return primaryFail(kPrimaryExpIllegalRange, range->text);
    DeclEntity* common = nullptr;
    // Only the resolution done inside matters here; the common type itself is not used again.
    if (int st = primaryBoundsType(expr.get(), low, high, &common)) return st;
  }

  DeclEntity* boolean = nullptr;
  if (int st = primaryBooleanType(&boolean)) return st;
  // An operand "X", negated, with range text "1 .. 10" gives "X not in range 1 .. 10".
  std::string text = std::string(primaryText(expr->text)) + " " + (negated ? "not " : "") + "in range " +
                     primaryText(range->text);
  RslvResolved* r = rslvCreateResolved(boolean, ASYMHandle{}, ASYMHandle{}, nullptr, nullptr, 4, 0.0);
  RslvExpr* result = rslvCreateExprResolved(memString(text.c_str(), "expRelSimExprINRng"), r, expr->scope);
  // When the caller takes no result, it is freed at once so nothing leaks; the operand nodes are
  // freed by their owners on return.
  if (out) {
    *out = result;
  } else {
    rslvFreeExpr(result);
  }
  return primaryOk();
}

// ---- qualified expressions ----

int expQualifiedExprPrefixAggr(void* prefixNode, void* aggrNode, void** out) {
  if (out) *out = nullptr;
  PrimaryNamePtr prefix(static_cast<RslvName*>(prefixNode));
  PrimaryAggrPtr aggregate(static_cast<ExpAggregate*>(aggrNode));
  if (!prefix || !aggregate) return primaryOk();
  // The type-mark check comes before any store lookup, so a bad prefix is reported with its own
  // text.
  if (!rslvNameIsTypeMark(prefix->resolved)) return primaryFail(kPrimaryExpNotTypeMark, prefix->text);
  ALStore* store = expStore();
  DeclEntity* type = nullptr;
  if (alTypeOf(store, asymHandleDecl(prefix->resolved->entity), &type) != 0) {
    return primaryFail(EXP_SERVICE_FAILED, "");
  }
  if (!type) return primaryFail(kPrimaryExpNoType, "");
  DeclEntity* target = nullptr;
  if (alTypeMarkOf(store, type, &target) != 0) return primaryFail(EXP_SERVICE_FAILED, "");

  PrimaryExprPtr expr;
  int count = 0;
  // T'(E): E alone against the type; the aggregate form when that fails.
  if (RslvExpr* single = rslv_AggrSinglePositional(aggregate.get(), &count)) {
    if (rslvResolveExprToType(single, target) == RSLV_OK) {
      expr.reset(rslvCreateExprAggr(aggregate.release(), prefix->scope));
      rslv_ExprResolvedFromInner(expr.get());
      if (!expr->resolved) return primaryFail(EXP_SERVICE_FAILED, "");
    } else {
      // The failed single attempt is cleared so the aggregate attempt starts with no leftover
      // error.
      rslvErrClear();
    }
  }
  // Reached when the aggregate is not a single positional component or that component did not fit
  // the target.
  if (!expr) {
    expr.reset(rslvCreateExprAggr(aggregate.release(), prefix->scope));
    if (rslv_AggregateToType(expr.get(), target) != RSLV_OK) {
      expr.reset();
      prefix.reset();
      return exp_ErrFromRslv();
    }
  }
  // Collapsed first; the possible types are then replaced, so the result can match nothing but the
  // target.
  rslvExprCollapse(expr.get());
  // The qualified expression is of the target type and of no other, which
  // is what a call's parameter matching reads among its possible types.
  lsDestroy(expr->possibleTypes);
  expr->possibleTypes = rslvCellListNew();
  rslvCellListAppend(expr->possibleTypes, target);
  // A prefix "T" and an expression text "(1, 2)" give "T'(1, 2)".
  std::string text = std::string(primaryText(prefix->text)) + "'" + primaryText(expr->text);
  memFree(expr->text, "expQualifiedExprPrefixAggr");
  expr->text = memString(text.c_str(), "expQualifiedExprPrefixAggr");
  if (out) *out = expr.release();
  return primaryOk();
}

// ---- primaries ----

int expPriNumericLit(ASYMHandle context, const char* text, void** out) {
  if (out) *out = nullptr;
  DeclEntity* type = nullptr;
  std::int16_t valueClass = 4;
  double value = 0.0;
  // On failure the literal helper's code is passed on unchanged.
  if (int st = exp_NumericLiteralInfo(text, &type, &valueClass, &value)) return st;
  RslvExpr* e = rslvCreateExprNumericLiteral(primaryText(text), type, valueClass, value, context);
  if (out) {
    *out = e;
  } else {
    rslvFreeExpr(e);
  }
  return primaryOk();
}

int expPriNULL(ASYMHandle context, const char* text, void** out) {
  if (out) *out = rslvCreateExprNULL(primaryText(text), context);
  return primaryOk();
}

int expPriAllocator(void* alloc, void** out) {
  if (out) *out = nullptr;
  PrimaryExprPtr allocator(static_cast<RslvExpr*>(alloc));
  if (!allocator) return primaryOk();
  // An allocator reaching this rule must already be resolved; one without resolution gives the
  // service-failure code.
  if (!allocator->resolved) return primaryFail(EXP_SERVICE_FAILED, "");
  if (out) *out = allocator.release();
  return primaryOk();
}

int expPriName(void* nameNode, void** out) {
  if (out) *out = nullptr;
  PrimaryNamePtr name(static_cast<RslvName*>(nameNode));
  if (!name) return primaryOk();
  if (name->kind == RSLV_NAME_ATTRIBUTE) {
    auto* attribute = static_cast<RslvAttr*>(name->first);
    // Evaluated only when the prefix is resolved; otherwise the attribute name passes on
    // unevaluated, unlike the range action, which fails with 103.
    if (attribute && attribute->prefix && attribute->prefix->resolved) {
      if (int st = exp_AttrNameEvaluate(name.get())) return st;
    }
  }
  // Obj.Op written without a list is still the call Op (Obj).
  if (name->kind == RSLV_NAME_OVERLOADED && name->second) {
    RslvName* called = nullptr;
    // The name's ownership goes to the call action; a null result with code 0 ends this action
    // with no expression.
    const int st = exp_NameIdxedCmponSubprogCall(name.release(), nullptr, &called);
    name.reset(called);
    if (st != EXP_OK) return st;
    if (!name) return primaryOk();
  }
  RslvExpr* e = rslvCreateExprName(name.release());
  if (out) {
    *out = e;
  } else {
    rslvFreeExpr(e);
  }
  return primaryOk();
}

// ---- address clause ----

int expAddressClause(void* nameNode, void* exprNode) {
  PrimaryNamePtr name(static_cast<RslvName*>(nameNode));
  PrimaryExprPtr expr(static_cast<RslvExpr*>(exprNode));
  if (!name) return primaryOk();
  ASYMHandle system;
  // The reference to System is recorded before the expression is looked at, even when the
  // expression node is missing; the symbol service's error is cleared whatever happened.
  if (asymStdSystem(&system) == 0 && !asymHandleIsNull(system) && name->resolved &&
      !asymHandleIsNull(name->resolved->entity)) {
    asymReference(AsymReferenceRequest{name->resolved->entity, system, nullptr});
  }
  asymErrClear();
  if (!expr) return primaryOk();
  if (!name->resolved) return primaryFail(kPrimaryExpNotResolved, name->text);
  if (asymHandleIsNull(name->resolved->entity)) return primaryFail(kPrimaryExpNoSymbol, name->text);
  // If the kind lookup fails, 29 stands, which is outside the accepted list, so no address check
  // is made.
  std::int16_t kind = 29;
  if (alDeclKind(expStore(), asymHandleDecl(name->resolved->entity), &kind) != 0) kind = 29;
  // Any other kind of entity is accepted without checking the address expression.
  if (kind != 6 && kind != 8 && kind != 20 && kind != 21 && kind != 25 && kind != 27) return primaryOk();
  if (rslvExprAddressCheck(expr.get()) != RSLV_OK) return exp_ErrFromRslv();
  // The declaration store keeps nothing of an address clause: its text, its
  // static value and its type stop here.
  return primaryOk();
}

// ---- exception reference relation ----

int exp_ExcptRefRaise() {
  // Switches the relation for the exception references that follow; the module's current error is
  // not touched and the result is always 0.
  rslvExcptRefRaise();
  return 0;
}

int exp_ExcptRefHandle() {
  rslvExcptRefHandle();
  return 0;
}

int exp_ExcptRefUse() {
  rslvExcptRefUse();
  return 0;
}

}  // namespace ada
