// Constraints and index types: every expression of a constraint is resolved
// (failures become DEC codes), a discriminant constraint is checked against
// the discriminants of the constrained subtype, and the index type of a
// discrete range is told. Nothing is created.
#include "ada/decl/dec.h"
#include "ada/decl/types/dec_internal.h"
#include "ada/exp/exp.h"
#include "ada/exp/rslv/rslv.h"
#include "util/containers/ls.h"

namespace ada {

namespace {

// The text of a choice that is a simple name, or null.
const char* decSimpleNameChoice(const RslvChoice* choice) {
  // Only a choice of kind 1 whose first part is a name expression holding a simple name gives
  // text; a null at any level or any other shape gives null.
  if (!choice || choice->kind != 1) return nullptr;
  auto* expr = static_cast<const RslvExpr*>(choice->first);
  if (!expr || expr->kind != RSLV_EXPR_NAME) return nullptr;
  auto* name = static_cast<const RslvName*>(expr->operand);
  return name && name->kind == RSLV_NAME_SIMPLE ? name->text : nullptr;
}

// The declaration a resolved expression records: its type.
DeclEntity* decResolvedType(const RslvExpr* expr) {
  // Null for a null expression or for one without a resolved record, so a caller can test both
  // bounds of a range with a single null check.
  return expr && expr->resolved ? expr->resolved->type : nullptr;
}

}  // namespace

int dec_ExprResolve(RslvExpr* expr) {
  // An expression that already has a resolved record reports 0 and is not passed to the resolver
  // again, so resolving the same bound twice does no harm.
  if (!expr || expr->resolved) return 0;
  // With no resolver installed, the RSLV not-resolved error is set, and its status goes to the
  // translation like any failure.
  int st = g_dec.resolver.exprResolve ? g_dec.resolver.exprResolve(expr)
                                      : rslv_ErrSet(RSLV_NOT_RESOLVED, expr->text);
  if (st == 0 && expr->resolved) return 0;
  // A resolver that reports success but leaves no resolved record still counts as a failure, so
  // the error is set here to give the translation a code.
  if (st == 0) rslv_ErrSet(RSLV_NOT_RESOLVED, expr->text);
  return decRslvErrTranslate();
}

void decRangeResolve(RslvRng* range) {
  // Only a range of kind 2 has two bound expressions. A failing bound leaves its DEC code but does
  // not stop the other bound from being resolved.
  if (!range || range->kind != 2) return;
  for (void* bound : {range->first, range->second}) dec_ExprResolve(static_cast<RslvExpr*>(bound));
}

void decFixedConstraintResolve(RslvFixedPointC* constraint, std::intptr_t* value) {
  if (value) *value = 0;
  // The range is resolved only once the delta expression has a resolved record; the value output
  // is only ever zeroed.
  if (constraint && constraint->delta && constraint->delta->resolved) decRangeResolve(constraint->range);
}

void decFloatConstraintResolve(RslvFltgPointC* constraint, std::intptr_t* value) {
  if (value) *value = 0;
  if (constraint && constraint->digits && constraint->digits->resolved) decRangeResolve(constraint->range);
}

void decConstraintResolve(RslvConstrt* constraint, Ls* subtypeType, std::intptr_t* value) {
  if (value) *value = 0;
  if (!constraint) return;
  switch (constraint->kind) {
    // Each part is resolved with a null value output, so the caller's value stays 0 whatever the
    // kind.
    case 1: decRangeResolve(static_cast<RslvRng*>(constraint->part)); break;
    case 2: decFloatConstraintResolve(static_cast<RslvFltgPointC*>(constraint->part), nullptr); break;
    case 3: decFixedConstraintResolve(static_cast<RslvFixedPointC*>(constraint->part), nullptr); break;
    case 4:
      // The discriminant check needs the constrained subtype's list, so it is skipped without one.
      if (subtypeType) decConstrtDiscriminant(constraint, subtypeType);
      break;
    default: break;
  }
}

void decConstrtDiscriminant(RslvConstrt* constraint, Ls* subtypeType) {
  auto* aggregate = constraint ? static_cast<ExpAggregate*>(constraint->part) : nullptr;
  Ls* associations = aggregate ? aggregate->associations : nullptr;
  int n = associations ? lsSize(associations) : 0;
  int m = subtypeType ? lsSize(subtypeType) : 0;
  // An aggregate with more associations than the list has entries is not checked at all.
  if (m < n) return;
  for (int i = 1; i <= n; ++i) {
    auto* association = static_cast<RslvCmponAsc*>(lsGet(associations, i));
    if (!association || association->kind != 1) return;
    // An association with a choice list is matched by name: each choice is looked up in the list,
    // and the walk over choices stops at the first one that is not a simple name or is not found.
    if (auto* choices = static_cast<Ls*>(association->first)) {
      for (int c = 1; c <= lsSize(choices); ++c) {
        const char* name = decSimpleNameChoice(static_cast<const RslvChoice*>(lsGet(choices, c)));
        if (!name || rslvDiscrimByName(subtypeType, name, nullptr, nullptr, nullptr, nullptr) != 0) break;
      }
      continue;
    }
    // Without a choice list the association is positional, so association i needs a resolved
    // expression and an entry at position i; otherwise checking stops.
    auto* expr = static_cast<RslvExpr*>(association->second);
    if (!expr || !expr->resolved) return;
    if (rslvDiscrimAtPosition(subtypeType, i, nullptr, nullptr, nullptr, nullptr, nullptr) != 0) return;
  }
}

void decIndexRangeType(const RslvDscrRng* range, DeclEntity** type) {
  // The output is cleared first, so each early return leaves null.
  if (!type) return;
  *type = nullptr;
  if (!range) return;
  if (range->kind == 1) {
    auto* r = static_cast<const RslvRng*>(range->first);
    if (!r) return;
    if (r->kind == 2) {
      DeclEntity* low = decResolvedType(static_cast<const RslvExpr*>(r->first));
      DeclEntity* high = decResolvedType(static_cast<const RslvExpr*>(r->second));
      // When both bounds are resolved, the low bound's type is taken; for a range written as 1 ..
      // N it is the type recorded for 1.
      if (low && high) *type = low;
      return;
    }
    // Any other range kind is read as a name, and its resolved type is used.
    auto* name = static_cast<const RslvName*>(r->first);
    if (name && name->resolved) *type = name->resolved->type;
    return;
  }
  if (range->kind == 2) {
    auto* name = static_cast<const RslvName*>(range->first);
    // For kind 2 the resolved entity's declaration is used rather than its type.
    if (name && name->resolved) *type = name->resolved->entity.decl;
  }
}

}  // namespace ada
