// Installing resolutions in names and expressions, and the hooks through
// which the type checks and folds reach the resolver's later stages.
#include "ada/exp/exp.h"
#include "ada/exp/rslv/rslv.h"
#include "ada/exp/rslv/rslv_internal.h"
#include "ada/exp/rslv/rslv_resolve.h"
#include "util/containers/ls.h"

namespace ada {
namespace {

// Read through rslvServices and replaced as a whole by rslvServicesSet, so a caller that changes
// one hook reads the table, edits its copy and sets it back.
RslvServices g_services;

RslvResolved* recordCopy(const RslvResolved* r) {
  // The copy takes the type, entity, component, the references field, value class and value of the
  // record, but passes null for the fifth argument, so what that slot holds in the original is not
  // carried over.
  return rslvCreateResolved(r->type, r->entity, r->component, r->references, nullptr, r->valueClass, r->value);
}

}  // namespace

void rslvServicesSet(const RslvServices& services) { g_services = services; }
const RslvServices& rslvServices() { return g_services; }

void rslvMakeNameResolved(RslvName* name, RslvResolved* resolved) {
  rslv_ResolvedInstall(name, resolved, resolved ? resolved->type : nullptr);
}

// Unlike rslv_ResolvedInstall, this replaces the expression's record without touching its possible
// types. Anything but a name expression whose name is resolved gives RSLV_NOT_RESOLVED, with the
// expression's text or an empty text for null.
int rslv_ExprResolvedFromName(RslvExpr* expr) {
  auto* name = static_cast<RslvName*>(expr && expr->kind == RSLV_EXPR_NAME ? expr->operand : nullptr);
  if (!name || !name->resolved) return rslv_ErrSet(RSLV_NOT_RESOLVED, expr ? expr->text : "");
  RslvResolved* copy = recordCopy(name->resolved);
  rslvFreeResolved(expr->resolved);
  expr->resolved = copy;
  return rslv_ErrSet(RSLV_OK, nullptr);
}

RslvExpr* rslv_AggrSinglePositional(const RslvExpr* aggregate, int* count) {
  auto* a = static_cast<ExpAggregate*>(aggregate && aggregate->kind == RSLV_EXPR_AGGREGATE ? aggregate->operand
                                                                                          : nullptr);
  return rslv_AggrSinglePositional(a, count);
}

// *count always receives the number of associations (0 for a null aggregate or list), so callers
// can tell "()" from "(X, Y)". Only a lone association of kind 1 with no choice yields its
// expression: "(X)" gives X with count 1.
RslvExpr* rslv_AggrSinglePositional(const ExpAggregate* a, int* count) {
  *count = 0;
  if (!a || !a->associations) return nullptr;
  *count = lsSize(a->associations);
  if (*count != 1) return nullptr;
  auto* association = static_cast<RslvCmponAsc*>(lsGet(a->associations, 1));
  if (!association || association->kind != 1 || association->first) return nullptr;
  return static_cast<RslvExpr*>(association->second);
}

void rslv_ExprResolvedFromInner(RslvExpr* expr) {
  int count = 0;
  RslvExpr* inner = rslv_AggrSinglePositional(expr, &count);
  if (!inner || !inner->resolved) return;
  // The record moves rather than being copied: the inner pointer is cleared so the record keeps a
  // single owner.
  rslvFreeResolved(expr->resolved);
  expr->resolved = inner->resolved;
  inner->resolved = nullptr;
}

// With no overloaded name or an empty candidate list nothing changes, yet the status is still 0.
// Otherwise the first candidate wins, with its result type, no component, value class 4 and value
// 0.
int rslv_OverloadFirstResolve(RslvName* name) {
  Ls* candidates = static_cast<Ls*>(name && name->kind == RSLV_NAME_OVERLOADED ? name->first : nullptr);
  auto* first = static_cast<RslvSubprogram*>(candidates && lsSize(candidates) > 0 ? lsGet(candidates, 1) : nullptr);
  if (first) {
    rslvMakeNameResolved(
        name, rslvCreateResolved(first->resultType, first->handle, ASYMHandle{}, nullptr, nullptr, 4, 0.0));
  }
  return rslv_ErrSet(RSLV_OK, nullptr);
}

}  // namespace ada
