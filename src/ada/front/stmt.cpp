// Statement semantics: control-flow nodes of each statement construct and
// the statement checks that need types.
#include "ada/front/stmt.h"

#include <string>
#include <vector>

#include "ada/decl/ac.h"
#include "ada/decl/al.h"
#include "ada/decl/asym.h"
#include "ada/decl/dec.h"
#include "ada/decl/refs/dec_refs.h"
#include "ada/exp/rslv/rslv.h"
#include "lang/metrics/cgraph.h"
#include "util/containers/ls.h"
#include "util/memory/mem.h"

namespace ada {

namespace {

// The module's single state: the store used for type and declaration queries, and the current
// error code with its kept text, which errSet owns.
struct StmtState {
  ALStore* store = nullptr;
  int code = 0;
  char* text = nullptr;
  StmtMsgCallback msgCallback = nullptr;
};

StmtState g_stmt;

constexpr const char* kNoError = "No current error in the  STMT module.";

// A non-null text replaces the kept one; sets and returns the code.
int errSet(int code, const char* text) {
  // The new text is copied before the old one is freed, so passing the kept text itself still
  // works.
  if (text) {
    char* copy = memString(text, "stmt_ErrTextSet");
    memFree(g_stmt.text, "stmt_ErrTextSet");
    g_stmt.text = copy;
  }
  g_stmt.code = code;
  return code;
}

// Resets only the code; the kept text stays until another error supplies one.
int ok() { return errSet(STMT_OK, nullptr); }

// The STMT code of the resolver's current error, with its text; the
// resolver's error is cleared.
int rslvFailure() {
  // Resolver codes not listed here map to STMT_UNRESOLVED.
  int code = STMT_UNRESOLVED;
  switch (rslvErrGet()) {
    case 103: code = STMT_AMBIGUOUS; break;
    case 105: code = STMT_NOT_VISIBLE; break;
    case 116: code = STMT_NOT_STATIC; break;
    case 131: code = STMT_RSLV_131; break;
    case 133: code = STMT_RSLV_133; break;
    case 134: code = STMT_RSLV_134; break;
    default: break;
  }
  errSet(code, rslvErrTextGet());
  rslvErrClear();
  return code;
}

// Whether the resolver's current error is code.
bool rslvFailedWith(int code) { return rslvErrGet() == code; }

// A context without a control-flow graph gets no node, and the callers still run their checks.
void nodeAdd(const DeclEntity* ctx, int kind, const char* text = nullptr, const char* second = nullptr) {
  if (CGraph* graph = alCfgOf(ctx)) graph->AddNode(kind, text, second, nullptr);
}

// ---- resolver services, with the fallbacks of a missing service ----

int unresolved(const char* text) { return rslv_ErrSet(RSLV_NOT_RESOLVED, text ? text : ""); }

// Resolves an expression or name node that has no resolved record yet: 0,
// or nonzero with the resolver's error set (103 when it stays unresolved).
template <typename Node>
int nodeResolve(Node* node, int (*service)(Node*)) {
  // An already resolved node returns 0 at once. A missing service, or a service that returns 0 but
  // leaves the node unresolved, becomes a not-resolved resolver error carrying the node's text.
  if (node->resolved) return 0;
  int st = service ? service(node) : unresolved(node->text);
  if (st == 0 && !node->resolved) st = unresolved(node->text);
  return st;
}

int exprResolve(RslvExpr* expr) { return nodeResolve(expr, decResolver().exprResolve); }
int nameResolve(RslvName* name) { return nodeResolve(name, decResolver().nameResolve); }

// Without the conversion service, success only means the node was resolved already; its type is
// not compared with type.
int exprToType(RslvExpr* expr, DeclEntity* type) {
  const DecResolver& r = decResolver();
  if (r.exprToType) return r.exprToType(expr, type);
  return expr->resolved ? 0 : unresolved(expr->text);
}

int nameToType(RslvName* name, DeclEntity* type) {
  const DecResolver& r = decResolver();
  if (r.nameToType) return r.nameToType(name, type);
  return name->resolved ? 0 : unresolved(name->text);
}

// Without the service, two types are compatible only when they are the same non-null entity.
bool compatible(DeclEntity* a, DeclEntity* b) {
  const DecResolver& r = decResolver();
  if (r.typesCompatible) return r.typesCompatible(a, b) != 0;
  return a && a == b;
}

// A condition of if, elsif, exit when or a guard: 104 with its text when it
// does not resolve.
int conditionCheck(RslvExpr* condition) {
  // A null condition passes. On failure the resolver's error is cleared and replaced by
  // STMT_CONDITION with the condition's text.
  if (!condition || exprResolve(condition) == 0) return ok();
  rslvErrClear();
  return errSet(STMT_CONDITION, condition->text ? condition->text : "");
}

bool isAccessType(DeclEntity* type) {
  DeclEntity* base = nullptr;
  // The base type is queried first, and the type itself is used when no base type comes back; 22
  // is only the kind left when alTypeKind sets none.
  alBaseType(g_stmt.store, type, &base);
  std::int16_t kind = 22;
  alTypeKind(g_stmt.store, base ? base : type, &kind);
  return kind == 8 || kind == 19;
}

bool endsWithAll(const char* text) {
  const std::string s = text ? text : "";
  if (s.size() < 4) return false;
  const std::string tail = s.substr(s.size() - 4);
  // The last four characters must be a dot and all in either case, compared by setting the ASCII
  // lower-case bit: P.ALL and p.all match, Pall does not.
  return tail[0] == '.' && (tail[1] | 0x20) == 'a' && (tail[2] | 0x20) == 'l' && (tail[3] | 0x20) == 'l';
}

std::vector<DeclEntity*> typesOf(Ls* cells) {
  std::vector<DeclEntity*> out;
  // Lists are 1-based; null cells are left out.
  for (int i = 1, n = cells ? lsSize(cells) : 0; i <= n; ++i) {
    if (auto* type = static_cast<DeclEntity*>(rslvCellGet(cells, i))) out.push_back(type);
  }
  return out;
}

}  // namespace

// ---- module ----

void stmtInit(ALStore* store) {
  // Calling stmt_Finish first frees any text from an earlier init, so the module can be
  // initialized again.
  stmt_Finish();
  g_stmt.store = store;
  g_stmt.text = memString("", "stmtInit");
}

void stmt_Finish() {
  memFree(g_stmt.text, "stmt_Finish");
  g_stmt.text = nullptr;
  g_stmt.store = nullptr;
  g_stmt.code = 0;
}

void stmtMsgCallbackSet(StmtMsgCallback callback) { g_stmt.msgCallback = callback; }

int stmtErrGet() { return g_stmt.code; }
const char* stmtErrTextGet() { return g_stmt.text ? g_stmt.text : ""; }
// Clears the code only; the kept text stays.
void stmtErrClear() { g_stmt.code = 0; }

int stmtErrPrint(const char* prefix, char** out) {
  // Writes only into a null *out: a new copy of the prefix, followed by kNoError when no error is
  // set. The kept error text is not included, and the code is returned in both cases.
  if (out && !*out) {
    const std::string text = std::string(prefix ? prefix : "") + (g_stmt.code == 0 ? kNoError : "");
    *out = memString(text.c_str(), "stmtErrPrint");
  }
  return g_stmt.code;
}

// ---- nodes only ----

int stmt_PassiveNodeAdd(DeclEntity* ctx, const char* label) {
  nodeAdd(ctx, CGRAPH_PASSIVE, label);
  return ok();
}
int stmtAccept(DeclEntity* ctx, const char* label) {
  // An accept without a label adds no node; stmtAcceptEnd, stmtBlock and stmtLabel only reset the
  // error.
  if (label) nodeAdd(ctx, CGRAPH_PASSIVE, label);
  return ok();
}
int stmtAcceptEnd() { return ok(); }
int stmtBlock() { return ok(); }
int stmtLabel() { return ok(); }
int stmt_BlockBeginNodeAdd(DeclEntity* ctx, const char* label) {
  nodeAdd(ctx, CGRAPH_ADA_BLOCK_BEGIN, label);
  return ok();
}
int stmt_EndBlockNodeAdd(DeclEntity* ctx) {
  nodeAdd(ctx, CGRAPH_END_ADA_BLOCK);
  return ok();
}
int stmt_BodyEndNodeAdd(DeclEntity* ctx) { return stmt_EndBlockNodeAdd(ctx); }
int stmtExceptionWhen(DeclEntity* ctx) {
  nodeAdd(ctx, CGRAPH_EXCEPTION_WHEN);
  return ok();
}

namespace {

int plainNode(const DeclEntity* ctx, int kind, const char* label = nullptr, const char* second = nullptr) {
  nodeAdd(ctx, kind, label, second);
  return ok();
}

}  // namespace

int stmtElse(DeclEntity* ctx) { return plainNode(ctx, CGRAPH_ELSE); }
int stmtEndIf(DeclEntity* ctx) { return plainNode(ctx, CGRAPH_END_IF); }
int stmtEndLoop(DeclEntity* ctx) { return plainNode(ctx, CGRAPH_END_LOOP); }
int stmtEndSelect(DeclEntity* ctx) { return plainNode(ctx, CGRAPH_END_SELECT); }
int stmtSelectOr(DeclEntity* ctx) { return plainNode(ctx, CGRAPH_SELECT_OR); }
int stmtSelectElse(DeclEntity* ctx) { return plainNode(ctx, CGRAPH_SELECT_ELSE); }
int stmtSelectThenAbort(DeclEntity* ctx) { return plainNode(ctx, CGRAPH_SELECT_THEN_ABORT); }
int stmtSelect(DeclEntity* ctx, const char* label) { return plainNode(ctx, CGRAPH_SELECT, label); }
int stmtTerminate(DeclEntity* ctx, const char* label) { return plainNode(ctx, CGRAPH_TERMINATE, label); }
int stmtReraise(DeclEntity* ctx, const char* label) { return plainNode(ctx, CGRAPH_RAISE, label); }
int stmtExit(DeclEntity* ctx, const char* label, const char* target) {
  return plainNode(ctx, CGRAPH_EXIT, label, target);
}
int stmtGoto(DeclEntity* ctx, const char* label, const char* target) {
  return plainNode(ctx, CGRAPH_GOTO, label, target);
}

int stmtLoop(DeclEntity* ctx, const char* label, const char* loopName, const RslvIterScheme* scheme) {
  std::string text;
  // Label L with loop name Outer gives the text L Outer:, the loop name alone gives Outer:, and
  // neither gives no text.
  if (label && loopName) {
    text = std::string(label) + " " + loopName + ":";
  } else if (label) {
    text = label;
  } else if (loopName) {
    text = std::string(loopName) + ":";
  }
  // A loop with an iteration scheme gets a while/for node, a bare loop a plain loop node.
  nodeAdd(ctx, scheme ? CGRAPH_WHILE_FOR : CGRAPH_LOOP, text.empty() ? nullptr : text.c_str());
  return ok();
}

int stmtLoopHead(DeclEntity* ctx, const char* label, const char* loopName, const RslvIterScheme* scheme, int, int) {
  return stmtLoop(ctx, label, loopName, scheme);
}

// ---- nodes with checks ----

int stmtIf(DeclEntity* ctx, const char* label, RslvExpr* condition) {
  // The node is added before the check, so it is in the graph even when the condition fails.
  nodeAdd(ctx, CGRAPH_IF, label);
  return conditionCheck(condition);
}
int stmtElsif(DeclEntity* ctx, const char* label, RslvExpr* condition) {
  nodeAdd(ctx, CGRAPH_ELSIF, label);
  return conditionCheck(condition);
}
int stmtExitWhen(DeclEntity* ctx, const char* label, const char* target, RslvExpr* condition) {
  nodeAdd(ctx, CGRAPH_EXIT_WHEN, label, target);
  return conditionCheck(condition);
}
// Guards check their condition but add no node.
int stmtGuard(DeclEntity*, const char*, RslvExpr* condition) { return conditionCheck(condition); }
int stmtSelectGuard(RslvExpr* condition, int, int, int, int) { return conditionCheck(condition); }

namespace {

// A raised or requeued name: 105 with its text when it does not resolve.
int namedCheck(RslvName* name) {
  if (!name || nameResolve(name) == 0) return ok();
  rslvErrClear();
  return errSet(STMT_NOT_VISIBLE, name->text ? name->text : "");
}

}  // namespace

int stmtRaise(DeclEntity* ctx, const char* label, RslvName* name) {
  nodeAdd(ctx, CGRAPH_RAISE, label);
  return namedCheck(name);
}

int stmtRequeue(DeclEntity* ctx, const char* label, RslvName* name) {
  // A requeue adds a passive node only when it has a label.
  if (label) nodeAdd(ctx, CGRAPH_PASSIVE, label);
  return namedCheck(name);
}

int stmtDelay(DeclEntity* ctx, const char* label, RslvExpr* expr) {
  if (label) nodeAdd(ctx, CGRAPH_PASSIVE, label);
  if (!expr) return ok();
  const DecResolver& r = decResolver();
  // The type-check service is preferred; without it the expression is only resolved.
  const int st = r.exprTypeCheck ? r.exprTypeCheck(expr) : exprResolve(expr);
  if (st == 0) return ok();
  // Resolver error 132 becomes STMT_DELAY_TYPE; any other failure is reported as STMT_AMBIGUOUS.
  const int code = rslvFailedWith(132) ? STMT_DELAY_TYPE : STMT_AMBIGUOUS;
  errSet(code, rslvErrTextGet());
  rslvErrClear();
  return code;
}

int stmtProcedureCall(DeclEntity* ctx, const char* label, RslvName* name) {
  if (label) nodeAdd(ctx, CGRAPH_PASSIVE, label);
  if (!name || nameResolve(name) == 0) return ok();
  // This resolver error is accepted: the result is STMT_OK, but the resolver's text becomes the
  // module's kept text.
  if (rslvFailedWith(RSLV_NOT_REQUIRED_TYPE)) {
    errSet(STMT_OK, rslvErrTextGet());
    rslvErrClear();
    return STMT_OK;
  }
  return rslvFailure();
}

int stmtCASE(DeclEntity* ctx, const char* label, RslvExpr* expr, StmtCase** out) {
  // out is nulled first so that a failed resolution leaves no record; a record created below is
  // freed by stmtEndCase.
  if (out) *out = nullptr;
  nodeAdd(ctx, CGRAPH_CASE, label);
  if (expr) {
    const DecResolver& r = decResolver();
    // The discrete-resolution service is preferred over plain resolution when it exists.
    const int st = r.exprDiscreteResolve ? r.exprDiscreteResolve(expr) : exprResolve(expr);
    if (st != 0) return rslvFailure();
  }
  // The record's type stays null when there is no expression or it did not resolve.
  if (out) {
    *out = static_cast<StmtCase*>(memCalloc(sizeof(StmtCase), "stmtCASE"));
    (*out)->type = expr && expr->resolved ? expr->resolved->type : nullptr;
  }
  return ok();
}

// Checks each choice of one alternative against the case type in record and stops at the first
// failure. Kind 1 converts first as an expression. Kind 2 converts first as a name and, when its
// range has kind 2, both range bounds as expressions. Kind 3 converts first and second as
// expressions, and kind 4 may occur only once per record.
int stmtCaseWhen(DeclEntity* ctx, StmtCase* record, Ls* choices) {
  nodeAdd(ctx, CGRAPH_CASE_WHEN);
  ok();
  // Without a record there is no type to check against, so the choices are not examined.
  if (!record) return STMT_OK;
  for (int i = 1, n = choices ? lsSize(choices) : 0; i <= n; ++i) {
    auto* choice = static_cast<RslvChoice*>(lsGet(choices, i));
    if (!choice) continue;
    int st = 0;
    switch (choice->kind) {
      case 1:
        if (auto* expr = static_cast<RslvExpr*>(choice->first)) st = exprToType(expr, record->type);
        break;
      case 2: {
        if (auto* name = static_cast<RslvName*>(choice->first)) st = nameToType(name, record->type);
        RslvRng* range = choice->second ? static_cast<RslvRng*>(choice->second) : nullptr;
        if (st == 0 && range && range->kind == 2) {
          for (void* bound : {range->first, range->second}) {
            if (st == 0 && bound) st = exprToType(static_cast<RslvExpr*>(bound), record->type);
          }
        }
        break;
      }
      case 3:
        for (void* bound : {choice->first, choice->second}) {
          if (st == 0 && bound) st = exprToType(static_cast<RslvExpr*>(bound), record->type);
        }
        break;
      case 4:
        // A second kind-4 choice fails with an empty text, and later choices stay unchecked.
        if (record->othersSeen) return errSet(STMT_OTHERS_TWICE, "");
        record->othersSeen = true;
        break;
      default: break;
    }
    if (st != 0) return rslvFailure();
  }
  return g_stmt.code;
}

int stmtEndCase(DeclEntity* ctx, StmtCase* record) {
  nodeAdd(ctx, CGRAPH_END_CASE);
  memFree(record, "stmt_FreeCase");
  return ok();
}

int stmtReturn(const ASYMHandle& unit, const char* label, RslvExpr* expr) {
  ok();
  nodeAdd(unit.decl, CGRAPH_RETURN, label);
  // A return without an expression needs no type check.
  if (!expr) return STMT_OK;
  ASYMHandle subprogram = unit;
  int kind = asymHandleKind(unit);
  // A return inside an entry body, a block or a loop, or an exception
  // handler belongs to the enclosing subprogram. Handlers are passed too: a
  // block inside a handler is still in the same subprogram.
  for (int i = 0; kind == ASYM_ENTRY || kind == ASYM_BLOCK || kind == ASYM_EXCEPTION; ++i) {
    ASYMHandle enclosing;
    // The walk gives up after 10000 steps; a failed lookup or a null enclosing handle means no
    // subprogram encloses the return.
    if (i > 10000 || asymTableHandle(subprogram, &enclosing) || asymHandleIsNull(enclosing))
      return errSet(STMT_RETURN_OUTSIDE, "");
    subprogram = enclosing;
    kind = asymHandleKind(subprogram);
  }
  DeclEntity* result = asymHandleType(subprogram);
  // When the handle gives no result type, the expression is only resolved.
  const int st = result ? exprToType(expr, result) : exprResolve(expr);
  return st == 0 ? STMT_OK : rslvFailure();
}

int stmtAssignment(RslvName* target, RslvExpr* expr) {
  ok();
  if (!target || !expr) return STMT_OK;
  const DecResolver& r = decResolver();
  int valid = 0;
  // targetCheck sets valid; any resolver error it leaves is cleared so that later checks see only
  // their own.
  if (r.targetCheck) r.targetCheck(target, &valid);
  rslvErrClear();
  // The statement text used in incompatibility errors, such as X := Y + 1.
  const std::string both = std::string(target->text ? target->text : "") + " := " + (expr->text ? expr->text : "");
  // A resolution failure of one side against the other's type.
  auto sideFailure = [&]() {
    // A not-required-type failure means the two sides' types do not fit and becomes
    // STMT_INCOMPATIBLE; other failures are mapped as usual.
    if (!rslvFailedWith(RSLV_NOT_REQUIRED_TYPE)) return rslvFailure();
    rslvErrClear();
    return errSet(STMT_INCOMPATIBLE, both.c_str());
  };

  DeclEntity* targetType = target->resolved ? target->resolved->type : nullptr;
  // null can go only to an access target, unless targetCheck reported the target valid.
  if (expr->kind == RSLV_EXPR_NULL && !valid && target->resolved && !isAccessType(targetType))
    return errSet(STMT_INCOMPATIBLE, both.c_str());

  // Whichever side is resolved fixes the type of the other. When neither is, the target's
  // candidate types that are compatible with some expression type are gathered without duplicates:
  // none means incompatible, two or more mean ambiguous, and exactly one is applied to both sides.
  if (target->resolved) {
    if (exprToType(expr, targetType) != 0) {
      const int code = sideFailure();
      // On an incompatible type the expression is still given the target type, so later steps see
      // a typed expression.
      if (code == STMT_INCOMPATIBLE) rslvExprTypeForce(expr, targetType);
      return code;
    }
  } else if (expr->resolved) {
    if (nameToType(target, expr->resolved->type) != 0) return sideFailure();
  } else {
    std::vector<DeclEntity*> common;
    const std::vector<DeclEntity*> exprTypes = typesOf(expr->possibleTypes);
    for (DeclEntity* t : typesOf(target->possibleTypes)) {
      bool shared = false;
      for (DeclEntity* u : exprTypes) shared = shared || compatible(t, u);
      bool known = false;
      for (DeclEntity* c : common) known = known || c == t;
      if (shared && !known) common.push_back(t);
    }
    if (common.empty()) return errSet(STMT_INCOMPATIBLE, both.c_str());
    if (common.size() > 1) return errSet(STMT_AMBIGUOUS, both.c_str());
    if (nameToType(target, common[0]) != 0 || exprToType(expr, common[0]) != 0) {
      errSet(STMT_UNRESOLVED, rslvErrTextGet());
      rslvErrClear();
      return STMT_UNRESOLVED;
    }
  }

  // Read after the resolution above, which may have just resolved the target.
  RslvResolved* resolved = target->resolved;
  bool assignable = false;
  if (resolved && !asymHandleIsNull(resolved->entity)) {
    DeclEntity* decl = asymHandleDecl(resolved->entity);
    std::int16_t kind = 29;
    alDeclKind(g_stmt.store, decl, &kind);
    // Assignable when resolved->component is set, the declaration kind is 24, the declaration is a
    // variable, or targetCheck reported the target valid.
    assignable = !asymHandleIsNull(resolved->component) || kind == 24 || alIsVariable(g_stmt.store, decl) || valid;
  }
  // This also rejects a target that is still unresolved or has no entity.
  if (!assignable) return errSet(STMT_NOT_VARIABLE, target->text ? target->text : "");
  Ls* refs = resolved->references;
  if (refs && lsSize(refs) > 0) {
    // keep is set only for a .all target that targetCheck reported valid; any other .all target
    // first marks its last reference as a partial use.
    const bool dereference = endsWithAll(target->text);
    const int keep = valid && dereference;
    if (dereference && !keep) {
      // Assigning through .all sets the designated object partly.
      if (auto* last = static_cast<DeclRef**>(lsGet(refs, lsSize(refs))); last && *last)
        (*last)->relation = DR_USE_PARTIAL;
    }
    decSetRefsMark(refs, 0, keep);
  }
  return STMT_OK;
}

int stmtAbort(Ls* names) {
  for (int i = 1, n = names ? lsSize(names) : 0; i <= n; ++i) {
    auto* name = static_cast<RslvName*>(lsGet(names, i));
    // Unresolved names are skipped, and the result is always OK.
    if (name && name->resolved) decAbortRefMark(name->resolved->references);
  }
  return ok();
}

}  // namespace ada
