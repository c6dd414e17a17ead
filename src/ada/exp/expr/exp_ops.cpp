/*
 * Builds the expression nodes of Ada operators: binary and unary operator rules, the short-circuit
 * forms and the rules that pass a node through unchanged. A rule first handles null operands and
 * binds unresolved simple names, then calls the central binary or unary action. The central action
 * folds a static value with the evaluator, looks up the visible declarations of the operator
 * symbol, keeps those whose parameters fit the operand list and drops homographs. It then builds
 * either a universal predefined result or a call name through opsCallResult. Operator actions null
 * *out first, take over the operand nodes (freeing them on failure) and leave code and text in the
 * module's error state.
 */
#include "ada/exp/expr/exp_ops.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "ada/decl/asym.h"
#include "ada/exp/exp.h"
#include "ada/exp/rslv/rslv.h"
#include "ada/exp/rslv/rslv_calls.h"
#include "ada/exp/rslv/rslv_checks.h"
#include "ada/exp/rslv/rslv_compat.h"
#include "ada/exp/rslv/rslv_internal.h"
#include "ada/exp/rslv/rslv_match.h"
#include "util/containers/ls.h"

namespace ada {
namespace {

// Tag passed with every text copied, joined or freed in this file, so each allocation and its free
// carry the same tag.
constexpr const char* kOpsTag = "exp_ExprExprBinaryOpExpr";
constexpr int kOpsExpNotResolved = 103;
constexpr int kOpsExpNotBoolean = 129;
constexpr int kOpsExpNoCommonType = 132;
// The value class that means no static value: OpsStatic starts with it, and an evaluator error
// sets it back.
constexpr std::int16_t kOpsNotStatic = 4;
// An operand text longer than this is not concatenated further: the
// expression takes that operand's text alone.
constexpr std::size_t kOpsTextLimit = 500;

// Success also goes through exp_ErrSet, so a success path resets the module's error state to
// EXP_OK with empty text.
int opsOk() { return exp_ErrSet(EXP_OK, ""); }
// A null text is recorded as the empty string, so the error state never holds null.
int opsFail(int code, const char* text) { return exp_ErrSet(code, text ? text : ""); }

RslvExpr* opsExpr(void* node) { return static_cast<RslvExpr*>(node); }

// The operator nesting of an expression, counted up to the limit: operator
// calls, short-circuit forms and parenthesised expressions. The walk keeps
// its own stack and stops descending at the limit, so it costs at most the
// nodes within that many levels.
int opsNestingDepth(const RslvExpr* root) {
  // A null operand counts as depth 0, so a unary check that passes null for the right operand
  // never trips the limit on it.
  if (!root) return 0;
  int deepest = 0;
  // The root sits at depth 1. For "A and then (B and then C)" the outer form is at 1, A and the
  // inner form at 2, and B and C at 3, giving 3.
  std::vector<std::pair<const RslvExpr*, int>> pending{{root, 1}};
  auto pushAggregate = [&pending](const ExpAggregate* aggregate, int depth) {
    if (!aggregate) return;
    // An aggregate's ancestor and its kind-1 associations are pushed at the depth the caller
    // already raised, so the aggregate adds one level, not two.
    if (aggregate->ancestor) pending.emplace_back(static_cast<const RslvExpr*>(aggregate->ancestor), depth);
    for (int i = 1, n = aggregate->associations ? lsSize(aggregate->associations) : 0; i <= n; ++i) {
      auto* association = static_cast<const RslvCmponAsc*>(lsGet(aggregate->associations, i));
      if (association && association->kind == 1 && association->second) {
        pending.emplace_back(static_cast<const RslvExpr*>(association->second), depth);
      }
    }
  };
  while (!pending.empty()) {
    auto [expr, depth] = pending.back();
    pending.pop_back();
    if (depth > deepest) deepest = depth;
    // Once any node reaches the limit the walk returns the limit itself, so the result never
    // exceeds it and opsTooDeep compares with "<".
    if (depth >= kExpOpsNestingLimit) return kExpOpsNestingLimit;
    // Only short-circuit forms, aggregates and call names are descended into; every other kind is
    // counted as a leaf at its own depth.
    switch (expr->kind) {
      case RSLV_EXPR_SHORT_CIRCUIT:
        if (expr->operand) pending.emplace_back(static_cast<const RslvExpr*>(expr->operand), depth + 1);
        if (expr->second) pending.emplace_back(expr->second, depth + 1);
        break;
      case RSLV_EXPR_AGGREGATE:
        pushAggregate(static_cast<const ExpAggregate*>(expr->operand), depth + 1);
        break;
      case RSLV_EXPR_NAME: {
        auto* name = static_cast<const RslvName*>(expr->operand);
        // A call's actual list (second) is walked as an aggregate; this is how an operator call
        // built by opsCallResult adds a nesting level for its operands.
        if (name && name->kind == RSLV_NAME_CALL) pushAggregate(static_cast<const ExpAggregate*>(name->second), depth + 1);
        break;
      }
      default:
        break;
    }
  }
  return deepest;
}

// An actual list of the operands, each a positional association; the list
// owns them from here on.
ExpAggregate* opsActuals(RslvExpr* left, RslvExpr* right) {
  ExpAggregate* actuals = nullptr;
  // The associations get no choice (null), so each operand is positional in the order left, right.
  exp_AggrCreate(nullptr, &actuals);
  exp_AggrAdd(actuals, rslvCreateCmponAscChoiceExpr(nullptr, left), LS_LAST);
  // A unary operator passes a null right operand and gets a one-element list.
  if (right) exp_AggrAdd(actuals, rslvCreateCmponAscChoiceExpr(nullptr, right), LS_LAST);
  return actuals;
}

// The static value of the operands. An evaluator that reports an error (a
// zero divisor, zero to a non-positive power) leaves the value not static:
// the operation raises at run time, it has no value to fold.
struct OpsStatic {
  // Until an evaluator runs and succeeds, the operands have no static value.
  std::int16_t valueClass = kOpsNotStatic;
  double value = 0.0;
  char* text = nullptr;  // the string value of "&"
  bool raises = false;   // the evaluator reported an error
};

void opsStaticFromError(OpsStatic& s, int error) {
  // An error of 0 leaves the class and value the evaluator wrote untouched.
  if (error != 0) {
    s.valueClass = kOpsNotStatic;
    s.value = 0.0;
    // The raises flag makes opsCallResult overwrite the call's record even though the class is
    // "not static".
    s.raises = true;
  }
}

// The candidates of the operator visible from the scope: the lookup, the
// trace, the filter and the removal of declarations that a use-visible
// homograph hides. The caller frees the list.
Ls* opsCandidates(const ASYMHandle& scope, const char* op, bool trace) {
  Ls* candidates = nullptr;
  Ls* useVisible = nullptr;
  // A failed lookup is cleared and treated as no candidates; the empty list made below means
  // callers never see a null list.
  if (asymLookupCached(scope, op, &candidates, &useVisible) != 0) asymErrClear();
  if (!candidates) candidates = asymHandleListNew();
  // Only the binary action asks for tracing, and the dump happens only when the binop trace is
  // enabled.
  if (trace && expBinopTrace()) asymHandleListDump(candidates);
  asymFilterCandidates(candidates);
  // The use-visible list is needed only for pruning, so it is freed here while the candidate list
  // goes to the caller.
  asymPruneUsedHomos(candidates, useVisible);
  asymErrClear();
  asymHandleListFree(useVisible);
  return candidates;
}

// Appends the candidate's subprogram node and result type to the
// designator's two parallel lists.
void opsAccept(RslvName* designator, const ASYMHandle& candidate) {
  DeclEntity* result = asymHandleType(candidate);
  lsInsert(static_cast<Ls*>(designator->first), LS_LAST, rslvCreateSubprogram(candidate, result));
  // The designator's subprogram list and possibleTypes are kept parallel: entry i of one belongs
  // with entry i of the other.
  rslvCellListAppend(designator->possibleTypes, result);
}

int opsAcceptChecked(RslvName* designator, Ls* candidates, ExpAggregate* actuals) {
  int accepted = 0;
  for (int i = 1; i <= lsSize(candidates); ++i) {
    ASYMHandle candidate = asymHandleListGet(candidates, i);
    // Only a candidate whose parameters fit the actual list is accepted; the returned count is the
    // number appended by this call.
    if (rslvCheckParams(candidate, actuals)) {
      opsAccept(designator, candidate);
      ++accepted;
    }
  }
  return accepted;
}

int opsAcceptedCount(const RslvName* designator) { return lsSize(static_cast<Ls*>(designator->first)); }

// Of accepted candidates with matching profiles the earlier one stays.
void opsDropHomographs(RslvName* designator) {
  auto* list = static_cast<Ls*>(designator->first);
  for (int i = 1; i < lsSize(list); ++i) {
    ASYMHandle kept = static_cast<RslvSubprogram*>(lsGet(list, i))->handle;
    // Later duplicates are deleted from the end backwards, so a deletion never shifts an index
    // still to be visited. For [A, B, A'] with A' matching A, A' is deleted and B kept.
    for (int j = lsSize(list); j > i; --j) {
      if (asymProfilesMatch(kept, static_cast<RslvSubprogram*>(lsGet(list, j))->handle, 0)) {
        lsDelete(list, j);
        // The type list loses the same index, keeping both lists parallel.
        lsDelete(designator->possibleTypes, j);
      }
    }
  }
  // Profile comparison can leave an error in the declaration module; it is cleared so it does not
  // leak into later checks.
  asymErrClear();
}

// Gives an operand that is still an overloaded operator or name its default
// (universal) resolution.
void opsDefaultResolve(RslvExpr* operand) {
  if (operand) rslv_UniversalFold(operand);
  // A failed fold is not an error of this expression: the resolution error state is cleared either
  // way.
  rslvErrClear();
}

// The expression text of a binary operator: "left op right", or the text of
// an operand longer than the limit alone.
char* opsBinaryText(const RslvExpr* left, const char* op, const RslvExpr* right) {
  const char* l = left->text ? left->text : "";
  const char* r = right->text ? right->text : "";
  // When an operand's text passes 500 characters the other operand and operator are dropped. A
  // 600-character left text becomes the whole text.
  if (std::strlen(l) > kOpsTextLimit) return rslv_TextCopy(l, kOpsTag);
  if (std::strlen(r) > kOpsTextLimit) return rslv_TextCopy(r, kOpsTag);
  return rslv_TextJoin(kOpsTag, {l, " ", op, " ", r});
}

// The result when no candidate fits: the predefined operator of universal
// operands, or null (nothing freed) when there is none.
RslvExpr* opsUniversalResult(const ASYMHandle& scope, const char* op, RslvExpr* left, RslvExpr* right,
                             OpsStatic& value, char* text) {
  opsDefaultResolve(left);
  opsDefaultResolve(right);
  // Null unless every operand is universal after default resolution; the caller then still owns
  // text and value.text.
  if (!rslvExprIsUniversal(left) || (right && !rslvExprIsUniversal(right))) return nullptr;
  // The result type comes from the operator and the operand types; no type means there is no
  // predefined operator to fall back on.
  DeclEntity* type = rslvUniversalResultType(op, left->resolved->type, right ? right->resolved->type : nullptr);
  if (!type) return nullptr;
  RslvResolved* resolved =
      rslvCreateResolvedRecord(type, ASYMHandle{}, ASYMHandle{}, nullptr, value.valueClass, value.value);
  // The string value moves into the record, and value.text is nulled so the caller's later free of
  // it does not free the record's copy.
  resolved->stringValue = value.text;
  value.text = nullptr;
  return rslvCreateExprResolved(text, resolved, scope);
}

// Builds the call of the designator with the actuals as a name expression;
// with one candidate (or several of one result type on a class-wide
// operand) resolves it: *resolveStatus receives the failure of a candidate.
// The expression owns the designator and the actuals.
RslvExpr* opsCallResult(const ASYMHandle& scope, int line, int column, RslvName* designator, ExpAggregate* actuals,
                        char* text, const OpsStatic& value, int* failed) {
  *failed = 0;
  auto* candidates = static_cast<Ls*>(designator->first);
  const bool several = lsSize(candidates) > 1;
  // A dispatching case is several candidates with the same result type and a tagged actual; these
  // are still resolved here.
  const bool dispatching = several && rslvHasTaggedOperand(actuals, nullptr, nullptr) &&
                           rslvCandidatesSameType(candidates);
  Ls* types = rslvHandleListCopy(designator->possibleTypes);
  RslvName* call = rslvCreateNameCall(text, scope, line, column, types, designator, actuals);
  RslvExpr* expr = rslvCreateExprName(call);
  // Several candidates that do not dispatch stay an unresolved call, left for a later action to
  // complete against an expected type.
  if (several && !dispatching) return expr;
  RslvResolved* last = nullptr;
  for (int i = 1; i <= lsSize(candidates); ++i) {
    RslvName* resolvedName = nullptr;
    rslvResolveNameFromCall(designator, static_cast<RslvSubprogram*>(lsGet(candidates, i)), &resolvedName);
    RslvResolved* record = nullptr;
    // A candidate that yields no resolved name counts as not resolved without calling
    // rslvResolveParams.
    int status = resolvedName ? rslvResolveParams(resolvedName, actuals, 0, &record) : RSLV_NOT_RESOLVED;
    rslvFreeName(resolvedName);
    if (status != RSLV_OK) {
      if (!resolvedName) rslv_ErrSet(RSLV_NOT_RESOLVED, expr->text);
      rslvFreeResolved(record);
      rslvFreeResolved(last);
      // Freeing the expression also frees the designator and actuals it owns, so on failure the
      // caller must free neither.
      rslvFreeExpr(expr);
      *failed = exp_ErrFromRslv();
      return nullptr;
    }
    // The evaluator's value replaces what the call folded whenever it is static or the operation
    // raises, so a raising operation is never left with a folded value.
    if (record && (value.valueClass != kOpsNotStatic || value.raises)) {
      // An operation that raises has no static value, whatever the call's
      // record folded.
      record->valueClass = value.valueClass;
      record->value = value.value;
    }
    if (record && value.text) {
      rslv_TextFree(record->stringValue, kOpsTag);
      record->stringValue = rslv_TextCopy(value.text, kOpsTag);
    }
    // Only the record of the last candidate is kept; with a single candidate that is its record.
    rslvFreeResolved(last);
    last = record;
  }
  if (last) rslvMakeExprResolved(expr, last);
  return expr;
}

void opsFreeBoth(void* left, void* right) {
  rslvFreeExpr(opsExpr(left));
  rslvFreeExpr(opsExpr(right));
}

// Fails when an operand is nested too deeply; the operands are freed.
bool opsTooDeep(RslvExpr* left, RslvExpr* right, const char* op, int* status) {
  // Both operands are measured before either is freed; a depth at the limit on either side fails.
  if (opsNestingDepth(left) < kExpOpsNestingLimit && opsNestingDepth(right) < kExpOpsNestingLimit) return false;
  opsFreeBoth(left, right);
  *status = opsFail(kOpsExpNotResolved, op);
  return true;
}

// The common part of the operator rules: null operands, the binding of
// unresolved simple names, then the central action.
int opsBinaryRule(const ASYMHandle& context, int line, int column, void* left, void* right, const char* op,
                  RslvBinaryEvaluator evaluator, void** out) {
  *out = nullptr;
  // A missing operand yields success with a null *out; the other operand is still freed because
  // the rule took it over.
  if (!left || !right) {
    opsFreeBoth(left, right);
    return opsOk();
  }
  // Unresolved simple names must be bound before the central action looks at types; the failure
  // code comes from the resolution module.
  if (rslvNameUnresolvedBind(opsExpr(left)) != 0 || rslvNameUnresolvedBind(opsExpr(right)) != 0) {
    int status = exp_ErrFromRslv();
    opsFreeBoth(left, right);
    return status;
  }
  return exp_ExprExprBinaryOpExpr(context, line, column, op, left, right, evaluator, out);
}

int opsUnaryRule(const ASYMHandle& context, int line, int column, void* operand, const char* op,
                 RslvUnaryEvaluator evaluator, void** out) {
  *out = nullptr;
  if (!operand) return opsOk();
  if (rslvNameUnresolvedBind(opsExpr(operand)) != 0) {
    int status = exp_ErrFromRslv();
    rslvFreeExpr(opsExpr(operand));
    return status;
  }
  return exp_ExprUnaryOpExpr(context, line, column, op, operand, evaluator, out);
}

int opsShortCircuit(void* leftNode, void* rightNode, std::int16_t form, void** out) {
  *out = nullptr;
  RslvExpr* left = opsExpr(leftNode);
  RslvExpr* right = opsExpr(rightNode);
  if (!left || !right) {
    opsFreeBoth(left, right);
    return opsOk();
  }
  // Form 1 is "and then"; any other form value is shown as "or else".
  const char* words = form == 1 ? "and then" : "or else";
  int status = 0;
  if (opsTooDeep(left, right, words, &status)) return status;
  if (rslvNameUnresolvedBind(left) != 0 || rslvNameUnresolvedBind(right) != 0) {
    status = exp_ErrFromRslv();
    opsFreeBoth(left, right);
    return status;
  }
  for (RslvExpr* operand : {left, right}) {
    int check = rslvExprBooleanCheck(operand);
    if (check == RSLV_OK) continue;
    // An operand whose type is not yet known passes this check, so only a resolved non-boolean
    // operand fails.
    if (check == RSLV_NOT_RESOLVED) {
      rslvErrClear();
      continue;
    }
    if (check == RSLV_NOT_BOOLEAN) {
      rslvErrClear();
      status = opsFail(kOpsExpNotBoolean, operand->text);
    } else {
      status = exp_ErrFromRslv();
    }
    opsFreeBoth(left, right);
    return status;
  }
  Ls* common = nullptr;
  // The form's candidate types are the types common to both operands; an empty or null result
  // fails with both texts joined around the words.
  rslvCommonTypes2(left->scope, left->possibleTypes, right->possibleTypes, &common);
  if (!common || lsSize(common) == 0) {
    char* text = rslv_TextJoin(kOpsTag, {left->text, " ", words, " ", right->text});
    status = opsFail(kOpsExpNoCommonType, text);
    rslv_TextFree(text, kOpsTag);
    if (common) lsDestroy(common);
    opsFreeBoth(left, right);
    return status;
  }
  // Exactly one common type lets the expression be resolved now; with several, the list stays for
  // later resolution.
  DeclEntity* only = lsSize(common) == 1 ? static_cast<DeclEntity*>(rslvCellGet(common, 1)) : nullptr;
  RslvExpr* expr = rslvCreateExprShortCircuitOp(left, right, form, common);
  if (only && rslvResolveExprToType(expr, only) != RSLV_OK) {
    status = exp_ErrFromRslv();
    // The short-circuit node now owns both operands, so freeing it releases them.
    rslvFreeExpr(expr);
    return status;
  }
  *out = expr;
  return opsOk();
}

}  // namespace

// ---- central actions ----

int exp_ExprExprBinaryOpExpr(ASYMHandle scope, int line, int column, const char* op, void* leftNode,
                             void* rightNode, RslvBinaryEvaluator evaluator, void** out) {
  *out = nullptr;
  RslvExpr* left = opsExpr(leftNode);
  RslvExpr* right = opsExpr(rightNode);
  if (!left || !right) {
    opsFreeBoth(left, right);
    return opsOk();
  }
  int status = 0;
  if (opsTooDeep(left, right, op, &status)) return status;
  // "/=" has no declarations of its own: it is looked up and shown as "=".
  const std::string name = op && std::strcmp(op, "/=") == 0 ? "=" : (op ? op : "");
  // The designator starts with empty type and candidate lists that opsAccept fills.
  RslvName* designator = rslvCreateNameOverload(rslv_TextCopy(name.c_str(), kOpsTag), scope, line, column,
                                                rslvCellListNew(), rslvCandidateListNew(), nullptr);
  rslvExprUnparenLiteral(left);
  rslvExprUnparenLiteral(right);

  OpsStatic value;
  // A static value is computed only when both operands are resolved; without an evaluator only "&"
  // gets a value, its concatenated string.
  if (left->resolved && right->resolved) {
    if (evaluator) {
      int error = 0;
      evaluator(left, right, &value.valueClass, &value.value, &error);
      opsStaticFromError(value, error);
    } else if (name == "&") {
      value.text = rslvStaticTextConcat(left, right);
    }
  }
  // From here the actual list owns both operands; later frees go through the actuals or the
  // expression that owns them.
  ExpAggregate* actuals = opsActuals(left, right);

  Ls* candidates = opsCandidates(scope, name.c_str(), true);
  // A single visible declaration is accepted without a parameter check; with several, each is
  // checked against the actuals.
  if (lsSize(candidates) == 1) {
    opsAccept(designator, asymHandleListGet(candidates, 1));
  } else {
    opsAcceptChecked(designator, candidates, actuals);
  }
  // When nothing fits and an operand is still unresolved, both get their universal resolution and
  // the check is run again.
  if (opsAcceptedCount(designator) == 0 && (!left->resolved || !right->resolved)) {
    opsDefaultResolve(left);
    opsDefaultResolve(right);
    opsAcceptChecked(designator, candidates, actuals);
  }
  asymHandleListFree(candidates);
  opsDropHomographs(designator);
  // Several accepted candidates with one result type narrow to those with a root parameter.
  if (opsAcceptedCount(designator) > 1 && rslvCandidatesSameType(static_cast<Ls*>(designator->first)) &&
      rslvCandidatesHaveRootParam(designator)) {
    rslvCandidatesRootOnly(designator);
  }

  char* text = opsBinaryText(left, name.c_str(), right);
  RslvExpr* result = nullptr;
  // With no candidate the designator and actuals (with the operands) are freed; a universal result
  // carries only type, value and text.
  if (opsAcceptedCount(designator) == 0) {
    result = opsUniversalResult(scope, name.c_str(), left, right, value, text);
    rslvFreeName(designator);
    rslvFreeAggr(actuals);
    if (!result) {
      rslv_TextFree(text, kOpsTag);
      rslv_TextFree(value.text, kOpsTag);
      // Nothing visible fits and no predefined universal operator applies, so the error names the
      // operator.
      return opsFail(EXP_NOT_VISIBLE, name.c_str());
    }
  } else {
    int failed = 0;
    result = opsCallResult(scope, line, column, designator, actuals, text, value, &failed);
    if (!result) {
      rslv_TextFree(value.text, kOpsTag);
      // opsCallResult has already freed the expression and set the error state; failed holds its
      // code.
      return failed;
    }
  }
  // The call's record took a copy of the string value, so the action's own copy is freed here.
  rslv_TextFree(value.text, kOpsTag);
  *out = result;
  return opsOk();
}

int exp_ExprUnaryOpExpr(ASYMHandle scope, int line, int column, const char* op, void* operandNode,
                        RslvUnaryEvaluator evaluator, void** out) {
  *out = nullptr;
  RslvExpr* operand = opsExpr(operandNode);
  if (!operand) return opsOk();
  const std::string name = op ? op : "";
  int status = 0;
  if (opsTooDeep(operand, nullptr, name.c_str(), &status)) return status;
  const char* operandText = operand->text ? operand->text : "";
  char* text = nullptr;
  // A numeric literal with "-" joins without a space ("-" and "5" give "-5"), "+" drops the sign,
  // and any other case gives "op operand", like "abs X".
  if (operand->kind == RSLV_EXPR_NUMERIC && name == "-") {
    text = rslv_TextJoin(kOpsTag, {name.c_str(), operandText});
  } else if (operand->kind == RSLV_EXPR_NUMERIC && name == "+") {
    text = rslv_TextCopy(operandText, kOpsTag);
  } else {
    text = rslv_TextJoin(kOpsTag, {name.c_str(), " ", operandText});
  }
  RslvName* designator = rslvCreateNameOverload(rslv_TextCopy(name.c_str(), kOpsTag), scope, line, column,
                                                rslvCellListNew(), rslvCandidateListNew(), nullptr);
  rslvExprUnparenLiteral(operand);
  OpsStatic value;
  if (operand->resolved && evaluator) {
    int error = 0;
    evaluator(operand, &value.valueClass, &value.value, &error);
    opsStaticFromError(value, error);
  }
  ExpAggregate* actuals = opsActuals(operand, nullptr);
  Ls* candidates = opsCandidates(scope, name.c_str(), false);
  // Unlike the binary action, every candidate is checked against the actuals, even a single one.
  opsAcceptChecked(designator, candidates, actuals);
  asymHandleListFree(candidates);
  // Homographs are dropped only when more than one candidate was accepted.
  if (opsAcceptedCount(designator) > 1) opsDropHomographs(designator);

  RslvExpr* result = nullptr;
  if (opsAcceptedCount(designator) == 0) {
    result = opsUniversalResult(scope, name.c_str(), operand, nullptr, value, text);
    rslvFreeName(designator);
    rslvFreeAggr(actuals);
    if (!result) {
      rslv_TextFree(text, kOpsTag);
      return opsFail(EXP_NOT_VISIBLE, name.c_str());
    }
  } else {
    int failed = 0;
    result = opsCallResult(scope, line, column, designator, actuals, text, value, &failed);
    if (!result) return failed;
  }
  *out = result;
  return opsOk();
}

// ---- operator rules ----

int expExprAndRel(ASYMHandle context, int line, int column, void* left, void* right, void** out) {
  // Each rule pairs the operator text with its static evaluator and delegates to opsBinaryRule.
  return opsBinaryRule(context, line, column, left, right, "and", rslvEvalAnd, out);
}
int expExprOrRel(ASYMHandle context, int line, int column, void* left, void* right, void** out) {
  return opsBinaryRule(context, line, column, left, right, "or", rslvEvalOr, out);
}
int expExprXorRel(ASYMHandle context, int line, int column, void* left, void* right, void** out) {
  return opsBinaryRule(context, line, column, left, right, "xor", rslvEvalXor, out);
}
int expRelSimExprRelOpSimExpr(ASYMHandle context, int line, int column, void* left, const char* op, void* right,
                              void** out) {
  // The relational and adding rules pick the evaluator from the operator text they are given.
  return opsBinaryRule(context, line, column, left, right, op, rslvRelationalEvaluatorFor(op), out);
}
int expSimExprAddOp(ASYMHandle context, int line, int column, void* left, const char* op, void* right, void** out) {
  return opsBinaryRule(context, line, column, left, right, op, rslvAddingEvaluatorFor(op), out);
}
int expFactorEXP(ASYMHandle context, int line, int column, void* left, void* right, void** out) {
  return opsBinaryRule(context, line, column, left, right, "**", rslvEvalPower, out);
}
int expSimExprUnaryOp(ASYMHandle context, int line, int column, const char* op, void* term, void** out) {
  // The unary adding operator also gets its evaluator from its text.
  return opsUnaryRule(context, line, column, term, op, rslvUnaryAddingEvaluatorFor(op), out);
}
int expFactorABS(ASYMHandle context, int line, int column, void* primary, void** out) {
  return opsUnaryRule(context, line, column, primary, "abs", rslvEvalAbs, out);
}
int expFactorNOT(ASYMHandle context, int line, int column, void* primary, void** out) {
  return opsUnaryRule(context, line, column, primary, "not", rslvEvalNot, out);
}

// ---- short-circuit forms ----

int exp_ExprExprANDTHENRel(ASYMHandle, int, int, void* left, void* right, void** out) {
  // The context, line and column are not used by the short-circuit forms; form 1 marks "and then".
  return opsShortCircuit(left, right, 1, out);
}
int exp_ExprExprORELSERel(ASYMHandle, int, int, void* left, void* right, void** out) {
  // Form 2 marks "or else".
  return opsShortCircuit(left, right, 2, out);
}

// ---- pass-through rules ----

int expRelSimExpr(void* expr, void** out) {
  *out = expr;
  return opsOk();
}
int expExprRel(void* rel, void** out) {
  *out = rel;
  return opsOk();
}
int expFactorPri(void* primary, void** out) {
  *out = primary;
  return opsOk();
}
int expSimExprTerm(void* term, void** out) {
  *out = term;
  return opsOk();
}

}  // namespace ada
