// Simple statements, if, case and select statements, conditions and the
// translation of the statement module's codes.
#include "ada/exp/stmts/exp_stmts.h"

#include <cstdint>

#include "ada/decl/ac_construct.h"
#include "ada/decl/al.h"
#include "ada/decl/asym.h"
#include "ada/decl/dec.h"
#include "ada/decl/refs/dec_refs.h"
#include "ada/exp/expr/exp_calls.h"
#include "ada/exp/rslv/rslv.h"
#include "ada/exp/rslv/rslv_calls.h"
#include "ada/exp/rslv/rslv_checks.h"
#include "ada/exp/rslv/rslv_compat.h"
#include "ada/exp/rslv/rslv_match.h"
#include "ada/exp/rslv/rslv_resolve.h"
#include "ada/front/stmt.h"
#include "util/containers/ls.h"
#include "util/memory/mem.h"

namespace ada {
namespace {

constexpr int kStmtsNotBoolean = 129;

int stmtsOk() { return exp_ErrSet(EXP_OK, ""); }

// Clears the statement module's error first, so a stale code cannot be translated by a later
// exp_ErrFromStmt; the EXP error carries no subject text.
int stmtsFailed() {
  stmtErrClear();
  return exp_ErrSet(EXP_SERVICE_FAILED, "");
}

// A statement module status: 0, or its code translated.
int stmtsResult(int status) { return status == 0 ? stmtsOk() : exp_ErrFromStmt(); }

// Node-only operations: a failure is a failure of the graph (187).
int stmtsNodeResult(int status) { return status == 0 ? stmtsOk() : stmtsFailed(); }

// A condition's check: an unresolved condition (104) is reported as 100
// with its text, anything else is a failure of the service.
int stmtsConditionResult(int status) {
  // Only an unresolved condition is translated with its text (its code reaches exp_ErrFromStmt);
  // every other nonzero status becomes a service failure and its text is dropped.
  if (status == 0) return stmtsOk();
  if (status == STMT_CONDITION) return exp_ErrFromStmt();
  return stmtsFailed();
}

// The text of a loop or label name node, or null.
const char* stmtsNameText(const RslvName* name) { return name ? name->text : nullptr; }

// Binds an assignment target that names nothing to an unknown entity of
// its scope, with a Use reference from that scope at the target; 0 or 187.
int stmtsUnknownTarget(RslvName* target) {
  ALStore* store = rslvStore();
  ASYMHandle unknown;
  // The unknown entity is made in the target's own scope under a copy of its text; a nonzero
  // status or a null handle both end in EXP_SERVICE_FAILED with the target left untouched.
  if (decUnknownEntity(target->scope, ASYMHandle{}, memString(target->text, "decUnknownEntity"), &unknown) != 0 ||
      asymHandleIsNull(unknown))
    return EXP_SERVICE_FAILED;
  DeclRef* use = nullptr;
  // The Use reference is only added when the scope has a declaration; otherwise use stays null and
  // the resolved record is built without a reference.
  if (DeclEntity* from = asymHandleDecl(target->scope)) {
    acRefAdd(store, from, unknown.decl, DR_USE, &use);
    // acRefAdd may leave use null, and then no position is recorded; the column is narrowed to 16
    // bits.
    if (use) acRefPositionSet(store, use, target->line, static_cast<std::uint16_t>(target->column));
  }
  DeclEntity* type = nullptr;
  // If alTypeOf fails, nothing here removes the entity or the reference already added.
  if (alTypeOf(store, unknown.decl, &type) != 0) return EXP_SERVICE_FAILED;
  // The target now resolves to the unknown entity, so expStmtAssignment recognises it through
  // alIsUnknown and skips the type check against the value.
  rslvMakeNameResolved(target, rslvCreateResolved(type, unknown, ASYMHandle{}, nullptr, use, 4, 0.0));
  return 0;
}

}  // namespace

int exp_ErrFromStmt() {
  // Starts at the service failure, so any statement code outside the table, including 0, falls
  // through to EXP_SERVICE_FAILED.
  int code = EXP_SERVICE_FAILED;
  switch (stmtErrGet()) {
    case 100: code = 124; break;
    case 101: code = 154; break;
    case 102: code = 103; break;
    case 103: code = 155; break;
    case 104: code = 100; break;
    case 105: code = 105; break;
    case 106: code = 101; break;
    case 107: code = 153; break;
    case 108: code = 132; break;
    case 109: code = 137; break;
    case 110: code = 157; break;
    case 111: code = 158; break;
    case 112: code = 133; break;
    case 113: code = 166; break;
    default: break;
  }
  // The statement module's text is read and set as the subject before its error is cleared.
  exp_ErrSet(code, stmtErrTextGet());
  stmtErrClear();
  return code;
}

void exp_StmtServicesInstall() {
  // Starts from the current resolver and replaces exactly seven services, so any other fields the
  // declaration module holds keep their values.
  DecResolver resolver = decResolver();
  resolver.exprResolve = rslvMakeExprResolvedCheck;
  resolver.nameResolve = rslvProcedureNameResolve;
  resolver.exprToType = rslvResolveExprToType;
  resolver.nameToType = rslvMakeNameResolvedAny;
  resolver.exprTypeCheck = rslvExprDurationCheck;
  resolver.exprDiscreteResolve = rslvExprDiscreteCheck;
  resolver.typesCompatible = rslvTypesCompatible;
  decResolverSet(resolver);
}

bool exp_RegionHoldsStatements(const ASYMHandle& region) {
  ALStore* store = rslvStore();
  DeclEntity* decl = asymHandleDecl(region);
  // A handle without a declaration never holds statements.
  if (!decl) return false;
  // 6 is kept when alScopeStmtKind sets nothing; it matches none of the accepted scope kinds, so
  // the test falls through to the declaration kind, whose default 0 matches none either.
  std::int16_t scopeKind = 6;
  alScopeStmtKind(store, decl, &scopeKind);
  if (scopeKind == 1 || scopeKind == 2 || scopeKind == 5) return true;
  std::int16_t kind = 0;
  alDeclKind(store, decl, &kind);
  if (kind == 22 || kind == 26 || kind == 9) return true;
  // These two declaration kinds count only when alIsBody reports a body.
  return (kind == 23 || kind == 24) && alIsBody(store, decl);
}

// ---- simple statements ----

int expCondition(void* exprNode, void** out) {
  // *out is cleared first so every early return leaves it null.
  if (out) *out = nullptr;
  auto* expr = static_cast<RslvExpr*>(exprNode);
  // A missing expression is not an error; *out stays null.
  if (!expr) return stmtsOk();
  if (rslvExprBooleanCheck(expr) != 0) {
    const int rslv = rslvErrGet();
    // A condition that is not yet resolved is kept and handed on; its resolution error is cleared
    // so it does not leak into the next action.
    if (rslv == RSLV_NOT_RESOLVED) {
      rslvErrClear();
    } else if (rslv == kStmtsNotBoolean) {
      // The text is read before the expression is freed; the result is 129 itself, not a
      // translated code.
      exp_ErrSet(kStmtsNotBoolean, expr->text ? expr->text : "");
      rslvErrClear();
      rslvFreeExpr(expr);
      return kStmtsNotBoolean;
    } else {
      rslvFreeExpr(expr);
      return exp_ErrFromRslv();
    }
  }
  // Ownership passes to the caller through *out; with no out the expression is freed here.
  if (out) {
    *out = expr;
  } else {
    rslvFreeExpr(expr);
  }
  return stmtsOk();
}

int expStmtAssignment(ASYMHandle region, const char* labels, void* targetNode, void* valueNode, int, int) {
  auto* target = static_cast<RslvName*>(targetNode);
  auto* value = static_cast<RslvExpr*>(valueNode);
  // Every return goes through done, which frees both nodes, so the action owns target and value
  // from entry on.
  auto done = [&](int code) {
    rslvFreeName(target);
    rslvFreeExpr(value);
    return code;
  };
  if (labels && stmt_PassiveNodeAdd(asymHandleDecl(region), labels) != 0) return done(stmtsFailed());
  // With no target nothing is checked, but the value is still freed.
  if (!target) return done(stmtsOk());
  // An undeclared simple name is bound to an unknown entity instead of failing, so the assignment
  // can still be checked and recorded.
  if (target->kind == RSLV_NAME_SIMPLE && !target->resolved && stmtsUnknownTarget(target) != 0)
    return done(stmtsFailed());
  // Names left unresolved inside the value are bound before any check; a failure returns the
  // resolution module's translated code.
  if (value && rslvNameUnresolvedBind(value) != RSLV_OK) return done(exp_ErrFromRslv());
  // A target the analysis could not find has no type to check against: the
  // value is resolved by itself and the target is still set.
  if (target->resolved && alIsUnknown(rslvStore(), asymHandleDecl(target->resolved->entity))) {
    // The value's own check result is ignored and its error cleared; only the target's references
    // are marked before returning OK.
    if (value) rslvMakeExprResolvedCheck(value);
    rslvErrClear();
    decSetRefsMark(target->resolved->references, 0, 0);
    return done(stmtsOk());
  }
  int status = stmtAssignment(target, value);
  // An ambiguity may go away once the value is resolved by itself.
  if (status == STMT_AMBIGUOUS && value && target->resolved && rslvMakeExprResolvedCheck(value) == RSLV_OK) {
    // The ambiguity is cleared before the retry, so the second status stands alone.
    stmtErrClear();
    status = stmtAssignment(target, value);
  }
  // Resolution errors left by either attempt are cleared; only the statement status decides the
  // result.
  rslvErrClear();
  return done(stmtsResult(status));
}

int expStmtPassive(ASYMHandle region, const char* labels, int, int, int, int) {
  // Without labels there is nothing to add, so no node is made.
  if (!labels) return stmtsOk();
  return stmtsNodeResult(stmt_PassiveNodeAdd(asymHandleDecl(region), labels));
}

int expStmtProcedureCall(ASYMHandle region, const char* labels, void* nameNode, int, int) {
  auto* name = static_cast<RslvName*>(nameNode);
  // A prefixed call (Obj.Op with Obj as the implicit first actual) is a
  // call without parameters once its prefix is known.
  if (name && name->kind == RSLV_NAME_OVERLOADED && name->second) {
    RslvName* call = nullptr;
    // name now refers to the node the call builder returned, and that is the node freed on both
    // paths below.
    const int code = exp_NameIdxedCmponSubprogCall(name, nullptr, &call);
    name = call;
    if (code != 0) {
      rslvFreeName(name);
      // The builder's code is returned as it stands, without stmtsResult.
      return code;
    }
  }
  const int status = stmtProcedureCall(asymHandleDecl(region), labels, name);
  rslvFreeName(name);
  return stmtsResult(status);
}

int expStmtExit(ASYMHandle region, const char* labels, void* loopNode, int, int, int, int) {
  auto* loop = static_cast<RslvName*>(loopNode);
  // An exit without a loop name passes null text to stmtExit; the name node is freed after the
  // call, so stmtExit must not keep it.
  const int status = stmtExit(asymHandleDecl(region), labels, stmtsNameText(loop));
  rslvFreeName(loop);
  return stmtsResult(status);
}

int expStmtExitWhen(ASYMHandle region, const char* labels, void* loopNode, void* condNode, int, int, int, int) {
  auto* loop = static_cast<RslvName*>(loopNode);
  auto* cond = static_cast<RslvExpr*>(condNode);
  // The condition is freed here after the call, so stmtExitWhen must not hold on to it.
  const int status = stmtExitWhen(asymHandleDecl(region), labels, stmtsNameText(loop), cond);
  rslvFreeName(loop);
  rslvFreeExpr(cond);
  return stmtsResult(status);
}

int expStmtGoto(ASYMHandle region, const char* labels, void* targetNode, int, int, int, int) {
  auto* target = static_cast<RslvName*>(targetNode);
  const int status = stmtGoto(asymHandleDecl(region), labels, stmtsNameText(target));
  rslvFreeName(target);
  return stmtsResult(status);
}

int expStmtReturn(ASYMHandle region, const char* labels, void* exprNode, int, int, int, int) {
  auto* expr = static_cast<RslvExpr*>(exprNode);
  // stmtReturn receives the whole region handle, where the other simple statements receive only
  // its declaration.
  const int status = stmtReturn(region, labels, expr);
  rslvFreeExpr(expr);
  return stmtsResult(status);
}

int expStmtDelay(ASYMHandle region, const char* labels, void* exprNode, int, int, int, int) {
  auto* expr = static_cast<RslvExpr*>(exprNode);
  const int status = stmtDelay(asymHandleDecl(region), labels, expr);
  rslvFreeExpr(expr);
  return stmtsResult(status);
}

int expStmtRequeue(ASYMHandle region, const char* labels, void* nameNode, int, int, int, int) {
  auto* name = static_cast<RslvName*>(nameNode);
  const int status = stmtRequeue(asymHandleDecl(region), labels, name);
  rslvFreeName(name);
  return stmtsResult(status);
}

int expStmtAbort(ASYMHandle, const char*, void* names, int, int, int, int) {
  auto* list = static_cast<Ls*>(names);
  // Region and labels are ignored; stmtAbort gets the name list alone.
  const int status = stmtAbort(list);
  if (list) lsDestroy(list);
  return stmtsResult(status);
}

int expStmtCode(ASYMHandle, const char*, void* exprNode, int, int) {
  // A code statement is accepted with no check and no node; its expression is only freed.
  rslvFreeExpr(static_cast<RslvExpr*>(exprNode));
  return stmtsOk();
}

int expStmtTerminate(ASYMHandle region, const char* labels, int, int, int, int) {
  return stmtsNodeResult(stmtTerminate(asymHandleDecl(region), labels));
}

// ---- if, case and select ----

int expStmtIf(ASYMHandle region, const char* labels, void* condNode, int, int, int, int) {
  auto* cond = static_cast<RslvExpr*>(condNode);
  const int status = stmtIf(asymHandleDecl(region), labels, cond);
  rslvFreeExpr(cond);
  return stmtsConditionResult(status);
}

int expStmtElsif(ASYMHandle region, void* condNode, int, int, int, int) {
  auto* cond = static_cast<RslvExpr*>(condNode);
  // stmtElsif is given no labels.
  const int status = stmtElsif(asymHandleDecl(region), nullptr, cond);
  rslvFreeExpr(cond);
  return stmtsConditionResult(status);
}

int expStmtElse(ASYMHandle region, int, int) { return stmtsNodeResult(stmtElse(asymHandleDecl(region))); }

int expStmtEndIf(ASYMHandle region, int, int, int, int) { return stmtsNodeResult(stmtEndIf(asymHandleDecl(region))); }

int expStmtCase(ASYMHandle region, const char* labels, void* exprNode, int, int, int, int, void** out) {
  if (out) *out = nullptr;
  auto* expr = static_cast<RslvExpr*>(exprNode);
  StmtCase* record = nullptr;
  // stmtCASE fills record, which ownership rules below either hand to the caller or end at once.
  const int status = stmtCASE(asymHandleDecl(region), labels, expr, &record);
  rslvFreeExpr(expr);
  if (out) {
    *out = record;
  } else {
    // With no caller to own the record, the case is ended here with a null region so the record is
    // freed; that end's status is ignored and the result is stmtCASE's.
    stmtEndCase(nullptr, record);
  }
  return stmtsResult(status);
}

int expStmtCaseWhen(ASYMHandle region, void* caseRecord, void* choices, int, int, int, int) {
  auto* list = static_cast<Ls*>(choices);
  // The case record stays the parser's for the next alternative and the end; only the choice list
  // is destroyed here.
  const int status = stmtCaseWhen(asymHandleDecl(region), static_cast<StmtCase*>(caseRecord), list);
  if (list) lsDestroy(list);
  return stmtsResult(status);
}

int expStmtEndCase(ASYMHandle region, void* caseRecord, int, int, int, int) {
  // The end of the case frees the record, so no alternative may use it after this action.
  return stmtsNodeResult(stmtEndCase(asymHandleDecl(region), static_cast<StmtCase*>(caseRecord)));
}

int expStmtSelect(ASYMHandle region, const char* labels, int, int) {
  return stmtsNodeResult(stmtSelect(asymHandleDecl(region), labels));
}

int expStmtSelectOr(ASYMHandle region, int, int) { return stmtsNodeResult(stmtSelectOr(asymHandleDecl(region))); }

int expStmtSelectElse(ASYMHandle region, int, int) {
  return stmtsNodeResult(stmtSelectElse(asymHandleDecl(region)));
}

int expStmtSelectThenAbort(ASYMHandle region, int, int, int, int) {
  return stmtsNodeResult(stmtSelectThenAbort(asymHandleDecl(region)));
}

int expStmtEndSelect(ASYMHandle region, int, int, int, int) {
  return stmtsNodeResult(stmtEndSelect(asymHandleDecl(region)));
}

int expStmtSelectGuard(ASYMHandle, void* condNode, int line, int column, int endLine, int endColumn) {
  auto* cond = static_cast<RslvExpr*>(condNode);
  // The region is unused; the guard is checked with its own span only.
  const int status = stmtSelectGuard(cond, line, column, endLine, endColumn);
  rslvFreeExpr(cond);
  return stmtsConditionResult(status);
}

}  // namespace ada
