/*
 * Builds the resolver's range, constraint, attribute designator, attribute and while-scheme nodes
 * from parser values, and creates and fills the parser's lists. Each action wraps the raw pointers
 * it is handed in unique_ptr owners bound to the resolver's free functions, so an early return
 * frees them. On success it releases them into the new node and passes that node to rangesGive.
 * Status goes through exp_ErrSet: rangesOk and rangesFail set the module's current error and
 * return its code, and exp_ErrFromRslv forwards a resolver failure. Checks whose verdict does not
 * decide the result run through rangesCheckQuietly, so a failed check leaves no resolver error
 * behind.
 */
#include "ada/exp/expr/exp_ranges.h"

#include <cstdint>
#include <memory>
#include <string>
#include <strings.h>

#include "ada/decl/al.h"
#include "ada/decl/asym.h"
#include "ada/decl/refs/dec_refs.h"
#include "ada/exp/exp.h"
#include "ada/exp/expr/exp_primary.h"
#include "ada/exp/rslv/rslv.h"
#include "ada/exp/rslv/rslv_checks.h"
#include "ada/exp/rslv/rslv_match.h"
#include "ada/exp/rslv/rslv_resolve.h"
#include "util/containers/ls.h"
#include "util/memory/mem.h"

namespace ada {
namespace {

// Codes of this file's actions that exp.h does not name.
constexpr int kRangesExpNotStatic = 133;
constexpr int kRangesExpBadDigits = 134;
constexpr int kRangesExpIllegalRange = 156;
constexpr int kRangesRelationUse = 161;
// The designator kind that expAttrPrefixAttrDsg compares against to treat a designator as 'Access.
constexpr int kRangesDesignatorAccess = 1;

// Sets the module error to EXP_OK with empty text and returns what exp_ErrSet returns, so every
// successful action also resets any earlier error.
int rangesOk() { return exp_ErrSet(EXP_OK, ""); }
// A null subject text becomes empty, so exp_ErrSet is never handed a null pointer.
int rangesFail(int code, const char* text) { return exp_ErrSet(code, text ? text : ""); }
const char* rangesText(const char* text) { return text ? text : ""; }

// Owners of the nodes an action holds until it hands them on.
struct RangesNameFree {
  void operator()(RslvName* n) const { rslvFreeName(n); }
};
struct RangesExprFree {
  void operator()(RslvExpr* e) const { rslvFreeExpr(e); }
};
struct RangesRngFree {
  void operator()(RslvRng* r) const { rslvFreeRng(r); }
};
struct RangesDsgFree {
  void operator()(RslvAttrDsg* d) const { rslvFreeAttrDsg(d); }
};
using RangesNamePtr = std::unique_ptr<RslvName, RangesNameFree>;
using RangesExprPtr = std::unique_ptr<RslvExpr, RangesExprFree>;
using RangesRngPtr = std::unique_ptr<RslvRng, RangesRngFree>;
using RangesDsgPtr = std::unique_ptr<RslvAttrDsg, RangesDsgFree>;

// Hands the node to the out value, or frees it when there is none.
template <class Node, class Free>
int rangesGive(Node* node, Free free, void** out) {
  // With no out value the node has no receiver, so it is freed here instead of leaking; the status
  // is OK either way.
  if (out) {
    *out = node;
  } else {
    free(node);
  }
  return rangesOk();
}

// A class check whose verdict the action does not use: the expression may
// be resolved by it, a failure is forgotten.
void rangesCheckQuietly(int (*check)(RslvExpr*), RslvExpr* expr) {
  // A null expression is skipped. When the check fails, its error is cleared so the action's own
  // status is the only one left.
  if (expr && check(expr) != RSLV_OK) rslvErrClear();
}

// An expression with no resolution counts as not static. A resolved one is static unless its value
// class is 4.
bool rangesStatic(const RslvExpr* expr) { return expr->resolved && expr->resolved->valueClass != 4; }

// The digits of a floating or fixed point constraint: a static integer
// greater than 0.
int rangesDigitsCheck(RslvExpr* digits) {
  // A failed type check returns the resolver's error as translated by exp_ErrFromRslv.
  if (rslvExprTypeCheck(digits) != RSLV_OK) return exp_ErrFromRslv();
  if (!rangesStatic(digits)) return rangesFail(kRangesExpNotStatic, digits->text);
  // Zero and negative values both fail here: digits 0 gives 134 with the digits' text.
  if (!(digits->resolved->value > 0)) return rangesFail(kRangesExpBadDigits, digits->text);
  return rangesOk();
}

// Whether the declaration a range constraint names is a discrete type or
// subtype; 187 when the store cannot tell.
int rangesDiscreteMark(DeclEntity* decl, bool* discrete) {
  *discrete = false;
  ALStore* store = expStore();
  std::int16_t kind = 0;
  // Any store failure maps to EXP_SERVICE_FAILED with empty text.
  if (alDeclKind(store, decl, &kind) != 0) return rangesFail(EXP_SERVICE_FAILED, "");
  // Only declaration kinds 18 and 19 are examined further. Any other kind returns OK with discrete
  // still false, which the caller reports as an illegal range.
  if (kind != 18 && kind != 19) return rangesOk();
  DeclEntity* type = nullptr;
  DeclEntity* base = nullptr;
  std::int16_t typeClass = 0;
  // The type, then its base type, then the base's type kind: a subtype is judged by its base type.
  if (alTypeOf(store, decl, &type) != 0 || alBaseType(store, type, &base) != 0 ||
      alTypeKind(store, base, &typeClass) != 0) {
    return rangesFail(EXP_SERVICE_FAILED, "");
  }
  *discrete = typeClass == 3 || typeClass == 2 || typeClass == 14 || typeClass == 17;
  return rangesOk();
}

}  // namespace

// ---- ranges ----

int expRngCRANGERng(void* rangeNode, void** out) {
  // Cleared first, so every early return, including the null-range one, leaves out null.
  if (out) *out = nullptr;
  RangesRngPtr range(static_cast<RslvRng*>(rangeNode));
  if (!range) return rangesOk();
  // Only a kind 1 range holds a name in first; ranges of other kinds skip the discreteness check.
  if (range->kind == 1) {
    auto* name = static_cast<RslvName*>(range->first);
    // An unresolved name reports the range's own text, because the name has no resolution to show.
    if (!name || !name->resolved) return rangesFail(kRangesExpIllegalRange, range->text);
    // Resolved attributes, and names whose entity handle is null, are accepted without asking the
    // store.
    if (name->kind != RSLV_NAME_RESOLVED_ATTRIBUTE && !asymHandleIsNull(name->resolved->entity)) {
      bool discrete = false;
      // A nonzero status from the store lookup is returned as is, and the range is freed by its
      // owner.
      if (int st = rangesDiscreteMark(asymHandleDecl(name->resolved->entity), &discrete)) return st;
      if (!discrete) return rangesFail(kRangesExpIllegalRange, name->text);
    }
  }
  // A range text "1 .. 10" becomes "range 1 .. 10"; a null text gives "range ".
  std::string text = std::string("range ") + rangesText(range->text);
  // The old text is freed before the new copy replaces it. The function name serves as the memory
  // tag.
  memFree(range->text, "expRngCRANGERng");
  range->text = memString(text.c_str(), "expRngCRANGERng");
  return rangesGive(range.release(), rslvFreeRng, out);
}

int expRngSimExprSimExpr(void* lowNode, void* highNode, void** out) {
  if (out) *out = nullptr;
  RangesExprPtr low(static_cast<RslvExpr*>(lowNode));
  RangesExprPtr high(static_cast<RslvExpr*>(highNode));
  if (!low || !high) return rangesOk();
  // Both bounds bind their unresolved names first. If either fails, the resolver's error is
  // returned and both bounds are freed by their owners.
  if (rslvNameUnresolvedBind(low.get()) != RSLV_OK || rslvNameUnresolvedBind(high.get()) != RSLV_OK) {
    return exp_ErrFromRslv();
  }
  rangesCheckQuietly(rslvExprScalarCheck, low.get());
  rangesCheckQuietly(rslvExprScalarCheck, high.get());
  // Both bounds move into the new range node; release() leaves the owners empty.
  return rangesGive(rslvCreateRngSimExprSimExpr(low.release(), high.release()), rslvFreeRng, out);
}

int expRngSimExpr(void* exprNode, void** out) {
  if (out) *out = nullptr;
  RangesExprPtr expr(static_cast<RslvExpr*>(exprNode));
  if (!expr) return rangesOk();
  if (rslvNameUnresolvedBind(expr.get()) != RSLV_OK) return exp_ErrFromRslv();
  rangesCheckQuietly(rslvExprScalarCheck, expr.get());
  // An expression still without a resolution after binding and the scalar check cannot form a
  // range.
  if (!expr->resolved) return rangesFail(kRangesExpIllegalRange, expr->text);
  // The expression's resolution moves into a name of its own.
  RslvResolved* resolved = expr->resolved;
  // Nulled before the name takes the resolution, so expr no longer refers to it when expr is freed
  // at return.
  expr->resolved = nullptr;
  RslvName* name =
      rslvCreateNameResolved(memString(rangesText(expr->text), "expRngSimExpr"), expr->scope, 0, 0, resolved);
  return rangesGive(rslvCreateRngName(name), rslvFreeRng, out);
}

// ---- constraints ----

int expConstrtRngC(void* range, void** out) {
  if (out) *out = nullptr;
  if (!range) return rangesOk();
  return rangesGive(rslvConstrtRngC(static_cast<RslvRng*>(range)), rslvFreeConstrt, out);
}

int expConstrtFltgPointC(void* constraint, void** out) {
  if (out) *out = nullptr;
  if (!constraint) return rangesOk();
  return rangesGive(rslvCreateConstrtFltgPointC(static_cast<RslvFltgPointC*>(constraint)), rslvFreeConstrt, out);
}

int expConstrtFixedPointC(void* constraint, void** out) {
  if (out) *out = nullptr;
  if (!constraint) return rangesOk();
  return rangesGive(rslvCreateConstrtFixedPointC(static_cast<RslvFixedPointC*>(constraint)), rslvFreeConstrt, out);
}

int expConstrtAggr(void* aggr, void** out) {
  if (out) *out = nullptr;
  if (!aggr) return rangesOk();
  // The aggregate is passed in as is; a null aggregate gives a null out value and OK, with nothing
  // to free.
  return rangesGive(rslvCreateConstrtAggr(static_cast<ExpAggregate*>(aggr)), rslvFreeConstrt, out);
}

int expFltgPointC(void* digitsNode, void* rangeNode, void** out) {
  if (out) *out = nullptr;
  RangesExprPtr digits(static_cast<RslvExpr*>(digitsNode));
  RangesRngPtr range(static_cast<RslvRng*>(rangeNode));
  // Without digits no constraint is made, and any range is freed by its owner.
  if (!digits) return rangesOk();
  if (int st = rangesDigitsCheck(digits.get())) return st;
  // Only a kind 2 range has bound expressions in first and second, and each gets the real check
  // whose verdict is not used.
  if (range && range->kind == 2) {
    rangesCheckQuietly(rslvExprRealCheck, static_cast<RslvExpr*>(range->first));
    rangesCheckQuietly(rslvExprRealCheck, static_cast<RslvExpr*>(range->second));
  }
  return rangesGive(rslvCreateFltgPointC(digits.release(), range.release()), rslvFreeFltgPointC, out);
}

int expFixedPointC(void* deltaNode, void* digitsNode, void* rangeNode, void** out) {
  if (out) *out = nullptr;
  RangesExprPtr delta(static_cast<RslvExpr*>(deltaNode));
  RangesExprPtr digits(static_cast<RslvExpr*>(digitsNode));
  RangesRngPtr range(static_cast<RslvRng*>(rangeNode));
  if (!delta) return rangesOk();
  // The delta gets a real check, whereas the digits get a type check and a value test.
  if (rslvExprRealCheck(delta.get()) != RSLV_OK) return exp_ErrFromRslv();
  if (!rangesStatic(delta.get())) return rangesFail(kRangesExpNotStatic, delta->text);
  // Digits are optional here. When they are absent, a null digits node goes into the constraint.
  if (digits) {
    if (int st = rangesDigitsCheck(digits.get())) return st;
  }
  return rangesGive(rslvCreateFixedPointC(delta.release(), digits.release(), range.release()), rslvFreeFixedPointC,
                    out);
}

// ---- attribute designators and names ----

int expAttrDsgSimN(ExpToken token, void** out) {
  // A null token text becomes empty, so strcasecmp always receives a string.
  const char* text = rangesText(token.text);
  // strcasecmp makes the match case-insensitive; any other simple name stays a simple-name
  // designator.
  RslvAttrDsg* d = strcasecmp(text, "Unchecked_Access") == 0
                       ? rslvCreateAttrDsgACCESS(text, token.line, token.column)
                       : rslvCreateAttrDsgSimN(text, token.line, token.column);
  return rangesGive(d, rslvFreeAttrDsg, out);
}

int expAttrDsgACCESS(ExpToken token, void** out) {
  return rangesGive(rslvCreateAttrDsgACCESS(rangesText(token.text), token.line, token.column), rslvFreeAttrDsg, out);
}

int expAttrDsgDIGITS(ExpToken token, void** out) {
  return rangesGive(rslvCreateAttrDsgDIGITS(rangesText(token.text), token.line, token.column), rslvFreeAttrDsg, out);
}

int expAttrDsgDELTA(ExpToken token, void** out) {
  return rangesGive(rslvCreateAttrDsgDELTA(rangesText(token.text), token.line, token.column), rslvFreeAttrDsg, out);
}

int expAttrDsgRANGE(ExpToken token, void** out) {
  return rangesGive(rslvCreateAttrDsgRANGE(rangesText(token.text), token.line, token.column), rslvFreeAttrDsg, out);
}

int expAttrPrefixAttrDsg(void* prefixNode, void* designatorNode, void** out) {
  if (out) *out = nullptr;
  RangesNamePtr prefix(static_cast<RslvName*>(prefixNode));
  RangesDsgPtr designator(static_cast<RslvAttrDsg*>(designatorNode));
  if (!prefix || !designator) return rangesOk();

  // A lone candidate of an overloaded prefix is the entity the attribute is
  // of, except under 'Access, which is matched against its expected type.
  auto* candidates = static_cast<Ls*>(prefix->first);
  // Only an overloaded prefix with exactly one candidate, under a designator other than 'Access,
  // is settled here. With two or more candidates the prefix stays overloaded.
  if (prefix->kind == RSLV_NAME_OVERLOADED && candidates && lsSize(candidates) == 1 &&
      designator->kind != kRangesDesignatorAccess) {
    rslv_OverloadFirstResolve(prefix.get());
    // Resolving to the first candidate can still leave resolved null, so the references are
    // recorded only when it is set.
    if (prefix->resolved) {
      const ASYMHandle entity = prefix->resolved->entity;
      // The reference is written both in the symbol table and as a use relation at the prefix's
      // line and column.
      asymReference(AsymReferenceRequest{prefix->scope, entity, rslv_TextPrefix(prefix->text)});
      decRefAdd(prefix->scope, asymHandleDecl(entity), prefix->line, prefix->column, kRangesRelationUse, nullptr);
    }
  }
  // A simple name that reaches here unresolved is reported as not visible, with its text.
  if (prefix->kind == RSLV_NAME_SIMPLE) return rangesFail(EXP_NOT_VISIBLE, prefix->text);
  if (prefix->kind == RSLV_NAME_ATTRIBUTE) {
    // T'Base'First: the inner attribute is worked out first.
    auto* inner = static_cast<RslvAttr*>(prefix->first);
    // The inner attribute's prefix must be resolved before the inner attribute can be evaluated;
    // otherwise EXP_SERVICE_FAILED with empty text.
    if (!inner || !inner->prefix || !inner->prefix->resolved) return rangesFail(EXP_SERVICE_FAILED, "");
    if (int st = exp_AttrNameEvaluate(prefix.get())) return st;
  }
  // An overloaded prefix may go into the attribute unresolved; any other unresolved prefix is
  // ambiguous.
  if (!prefix->resolved && prefix->kind != RSLV_NAME_OVERLOADED) return rangesFail(EXP_AMBIGUOUS, prefix->text);
  // 'Access applied to an object marks that object's references as used by access.
  if (prefix->resolved && designator->kind == kRangesDesignatorAccess && rslvNameDenotesObject(prefix->resolved)) {
    decUseAccessMark(prefix->resolved->references);
  }
  return rangesGive(rslvCreateAttr(prefix.release(), designator.release()), rslvFreeAttr, out);
}

// ---- while scheme ----

int expIterSchemeWHILE(int line, int column, void* condNode, void** out) {
  if (out) *out = nullptr;
  RangesExprPtr cond(static_cast<RslvExpr*>(condNode));
  // Only an unresolved condition is checked. A failed check clears the resolver error and drops
  // the condition, so the scheme is built with a null condition.
  if (cond && !rslvIsResolved(cond.get()) && rslvMakeExprResolvedCheck(cond.get()) != RSLV_OK) {
    rslvErrClear();
    cond.reset();
  }
  return rangesGive(rslvCreateIterSchemeWhile(line, column, cond.release()), rslvFreeIterScheme, out);
}

// ---- lists ----

void exp_CBContextItemFree(void* item) { rslvFreeContextItem(static_cast<RslvContextItem*>(item)); }
// The free callback of the list made by exp_ListOfListsCreate: each inner list is destroyed with
// lsDestroy.
void exp_CBListFree(void* list) { lsDestroy(static_cast<Ls*>(list)); }
void exp_CBSubtyIndFree(void* indication) { rslvFreeSubtyInd(static_cast<RslvSubtyInd*>(indication)); }

int exp_ContextItemListCreate(void** out) {
  // With a null out value no list is made; the status is OK either way.
  if (out) *out = lsCBNew(exp_CBContextItemFree);
  return rangesOk();
}

int exp_ListOfListsCreate(void** out) {
  if (out) *out = lsCBNew(exp_CBListFree);
  return rangesOk();
}

int exp_ListInsert(void* list, int position, void* item) {
  // position is passed straight to lsInsert.
  if (list) lsInsert(static_cast<Ls*>(list), position, item);
  return rangesOk();
}

int exp_SubtyIndListCreate(void** out) {
  if (out) *out = lsCBNew(exp_CBSubtyIndFree);
  return rangesOk();
}

int exp_SubtyIndListAdd(void* list, int position, void* indication) {
  if (list && indication) {
    lsInsert(static_cast<Ls*>(list), position, indication);
  } else {
    // Without a list the indication is freed here, since the action owns it.
    rslvFreeSubtyInd(static_cast<RslvSubtyInd*>(indication));
  }
  return rangesOk();
}

}  // namespace ada
