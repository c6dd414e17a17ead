/*
 * Implements the semantic actions that build aggregates, component associations, choices and
 * allocators, plus the collection of a type's discriminant records. Most actions wrap the nodes
 * they receive in unique_ptr owners, so any early return frees them. They check those nodes
 * through the resolver and, only on success, release them into a new node. That node is written to
 * *out, or freed when out is null. Status goes through exp_ErrSet, sometimes after exp_ErrFromRslv
 * maps a resolver error. Discriminant records reach the file-level list g_aggrDiscriminants
 * through exp_CBDiscrimAdd, which alDiscriminantsForEach calls only while aggrCollectDiscriminants
 * has that list set.
 */
#include "ada/exp/expr/exp_aggr.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "ada/decl/ac_construct.h"
#include "ada/decl/al.h"
#include "ada/exp/exp.h"
#include "ada/exp/rslv/rslv.h"
#include "ada/exp/rslv/rslv_compat.h"
#include "ada/exp/rslv/rslv_index.h"
#include "ada/exp/rslv/rslv_internal.h"
#include "ada/exp/rslv/rslv_match.h"
#include "ada/exp/rslv/rslv_ops.h"
#include "ada/exp/rslv/rslv_resolve.h"
#include "util/containers/ls.h"
#include "util/memory/mem.h"

namespace ada {
namespace {

// Codes of this file's actions that exp.h does not name.
constexpr int kAggrExpNotTypeMark = 117;
constexpr int kAggrExpNotDiscrete = 131;
constexpr int kAggrExpBoundsMismatch = 132;
constexpr int kAggrExpTypeUnknown = 143;
constexpr int kAggrExpNotException = 176;
constexpr int kAggrRelationUse = 161;
// These are compared with alTypeKind results. The array value picks the index constraint, the
// access value is walked through, and the unknown value is what the class lookup falls back to.
constexpr std::int16_t kAggrClassArray = 6;
constexpr std::int16_t kAggrClassAccess = 8;
constexpr std::int16_t kAggrClassUnknown = 22;
// Access types designating access types are followed at most this far.
constexpr int kAggrAccessChainLimit = 64;

// Every action returns through these, so the module's recorded error matches the returned code. A
// null text is recorded as "".
int aggrOk() { return exp_ErrSet(EXP_OK, ""); }
int aggrFail(int code, const char* text) { return exp_ErrSet(code, text ? text : ""); }

// Owners of the nodes an action holds until it hands them on.
struct AggrExprFree {
  // These deleters let unique_ptr hold resolver nodes, so an early return frees what an action was
  // given; release() hands a node on.
  void operator()(RslvExpr* e) const { rslvFreeExpr(e); }
};
struct AggrNameFree {
  void operator()(RslvName* n) const { rslvFreeName(n); }
};
struct AggrRngFree {
  void operator()(RslvRng* r) const { rslvFreeRng(r); }
};
struct AggrAggrFree {
  void operator()(ExpAggregate* a) const { rslvFreeAggr(a); }
};
struct AggrListFree {
  void operator()(Ls* l) const { lsDestroy(l); }
};
using AggrExprPtr = std::unique_ptr<RslvExpr, AggrExprFree>;
using AggrNamePtr = std::unique_ptr<RslvName, AggrNameFree>;
using AggrRngPtr = std::unique_ptr<RslvRng, AggrRngFree>;
using AggrAggrPtr = std::unique_ptr<ExpAggregate, AggrAggrFree>;
using AggrListPtr = std::unique_ptr<Ls, AggrListFree>;

// Replaces the expression's text by "(text)".
void aggrParenthesize(RslvExpr* expr) {
  const char* tag = "expAggrCreate";
  // The old text is freed after the join, under the same tag. The expression and its text must be
  // non-null.
  char* text = rslv_TextJoin(tag, {"(", expr->text, ")"});
  rslv_TextFree(expr->text, tag);
  expr->text = text;
}

// The inner aggregate of ((X)): the association is positional and its
// expression an aggregate expression of one positional association without
// ancestor; else null.
ExpAggregate* aggrDoubleParenInner(const RslvCmponAsc* association) {
  // "((X))" arrives as an outer association whose expression is an aggregate expression wrapping
  // "(X)". The inner aggregate is returned only when its single association is positional too;
  // list indexes start at 1.
  RslvExpr* expr = rslv_PositionalExpr(association);
  if (!expr || expr->kind != RSLV_EXPR_AGGREGATE) return nullptr;
  auto* inner = static_cast<ExpAggregate*>(expr->operand);
  if (!inner || inner->ancestor || lsSize(inner->associations) != 1) return nullptr;
  return rslv_PositionalExpr(static_cast<RslvCmponAsc*>(lsGet(inner->associations, 1))) ? inner : nullptr;
}

// The type a type-mark name denotes, checked for the range forms: 105 for
// an unresolved name, 117 for one that is no type mark, 143 when its type is
// unknown. The type mark of that type (or the type itself) into *mark.
int aggrTypeMarkOfName(const RslvName* name, DeclEntity** mark) {
  *mark = nullptr;
  // The checks run in order: unresolved gives EXP_NOT_VISIBLE, not a type mark gives 117, and no
  // type gives 143. When alTypeMarkOf fails, the type itself serves as the mark.
  if (!name->resolved) return aggrFail(EXP_NOT_VISIBLE, name->text);
  if (!rslvNameIsTypeMark(name->resolved)) return aggrFail(kAggrExpNotTypeMark, name->text);
  ALStore* store = rslvStore();
  DeclEntity* type = nullptr;
  if (alTypeOf(store, name->resolved->entity.decl, &type) != 0 || !type) {
    return aggrFail(kAggrExpTypeUnknown, name->text);
  }
  DeclEntity* typeMark = nullptr;
  if (alTypeMarkOf(store, type, &typeMark) != 0 || !typeMark) typeMark = type;
  *mark = typeMark;
  return EXP_OK;
}

// The steps shared by the association and the choice of a subtype mark with
// a range constraint. 0 with both nodes still the caller's, else the code
// (the caller frees them).
int aggrNameRangeCheck(RslvName* name, RslvRng* range, bool mapResolverError) {
  DeclEntity* mark = nullptr;
  if (int code = aggrTypeMarkOfName(name, &mark)) return code;
  // When the range does not fit the mark, mapResolverError picks between mapping the resolver
  // error and clearing it. Either way 131 is returned with the range's text.
  if (rslvRangeToType(range, mark) != RSLV_OK) {
    if (mapResolverError) {
      exp_ErrFromRslv();
    } else {
      rslvErrClear();
    }
    return aggrFail(kAggrExpNotDiscrete, range->text);
  }
  return EXP_OK;
}

// Gives an unresolved bound its default-resolution fold (expressions of
// universal operands become resolved values); the fold's error is dropped.
void aggrDefaultFold(RslvExpr* bound) {
  // Already resolved bounds are left alone. Only range choices call this; range associations do
  // not.
  if (bound->resolved) return;
  rslv_UniversalFold(bound);
  rslvErrClear();
}

// The steps shared by the range association and the range choice: the
// unresolved-name check, the common types of the bounds, 132 when there are
// none and the bounds are not of one universal type, the resolution of both
// bounds to the one common type. 0 with the bounds still the caller's.
int aggrBoundsCheck(RslvExpr* low, RslvExpr* high) {
  // Names are bound before the common types are asked for. The common-type list is freed on every
  // return by its owner.
  rslvNameUnresolvedBind(low);
  rslvNameUnresolvedBind(high);
  Ls* found = nullptr;
  rslvCommonTypes2(low->scope, low->possibleTypes, high->possibleTypes, &found);
  AggrListPtr common(found);
  const int count = lsSize(common.get());
  // With no common type, the check passes only when the bounds share one universal kind, and then
  // they stay unresolved. Otherwise the result is 132 with the text "low .. high".
  if (count == 0 && !exp_SameUniversalKind(low->possibleTypes, high->possibleTypes)) {
    const char* tag = "expCmponAscSimExprSimExpr";
    char* text = rslv_TextJoin(tag, {low->text, " .. ", high->text});
    int code = aggrFail(kAggrExpBoundsMismatch, text);
    rslv_TextFree(text, tag);
    return code;
  }
  // With exactly one common type, both bounds are resolved to it. With two or more, the bounds are
  // left as they are and 0 is returned.
  if (count == 1) {
    auto* type = static_cast<DeclEntity*>(rslvCellGet(common.get(), 1));
    if (rslvResolveExprToType(low, type) != RSLV_OK || rslvResolveExprToType(high, type) != RSLV_OK) {
      return exp_ErrFromRslv();
    }
  }
  return EXP_OK;
}

// The discriminant records being collected for one constraint check.
Ls* g_aggrDiscriminants = nullptr;

// The discriminant has a default expression: its declaration text is
// "mark := default".
bool aggrDiscriminantHasDefault(ALStore* store, const DeclEntity* discriminant) {
  char* text = nullptr;
  // A failed lookup counts as no default. The text is freed under the tag "alDeclText".
  if (alDeclText(store, discriminant, &text) != 0 || !text) return false;
  const bool found = std::strstr(text, ":=") != nullptr;
  memFree(text, "alDeclText");
  return found;
}

// The records of the type's discriminants (none for null), as a list that
// frees them.
Ls* aggrCollectDiscriminants(DeclEntity* type) {
  // The global is set only during the walk, so exp_CBDiscrimAdd does nothing outside it. A null
  // type yields an empty list, which the caller still destroys.
  Ls* list = lsCBNew(exp_CBDiscrimFree);
  if (!type) return list;
  g_aggrDiscriminants = list;
  alDiscriminantsForEach(rslvStore(), type, exp_CBDiscrimAdd);
  g_aggrDiscriminants = nullptr;
  return list;
}

// The type whose constraint the allocator's aggregate gives: the allocated
// type mark, or through access types the designated type. *typeClass gets
// its class (22 when the walk ends without a known type).
DeclEntity* aggrConstrainedType(DeclEntity* mark, std::int16_t* typeClass) {
  ALStore* store = rslvStore();
  // classOf gives the kind of the base type, or 22 when any lookup fails.
  auto classOf = [store](DeclEntity* t) {
    DeclEntity* base = nullptr;
    std::int16_t c = kAggrClassUnknown;
    if (alBaseType(store, t, &base) != 0 || !base || alTypeKind(store, base, &c) != 0) return kAggrClassUnknown;
    return c;
  };
  DeclEntity* current = mark;
  std::int16_t c = classOf(current);
  // While the class is access, the walk moves from the base type's designated type to that type's
  // full type mark. At 64 steps or on a failed lookup it returns null with 22. An access to an
  // access to an array takes two steps and returns the array type with class 6.
  for (int step = 0; c == kAggrClassAccess; ++step) {
    DeclEntity* designated = nullptr;
    DeclEntity* full = nullptr;
    DeclEntity* base = nullptr;
    alBaseType(store, current, &base);
    if (step >= kAggrAccessChainLimit || alDeclType(store, base ? base : current, &designated) != 0 || !designated ||
        alFullTypeMarkOf(store, designated, &full) != 0 || !full) {
      *typeClass = kAggrClassUnknown;
      return nullptr;
    }
    current = full;
    c = classOf(current);
  }
  *typeClass = c;
  return current;
}

}  // namespace

// ---- aggregates ----

int expAggrCreate(void* ancestorValue, void* listValue, void** out) {
  // out is cleared first so every early return leaves null there.
  if (out) *out = nullptr;
  AggrExprPtr ancestor(static_cast<RslvExpr*>(ancestorValue));
  auto* list = static_cast<Ls*>(listValue);
  // The associations are taken out of the caller's list, which ends empty.
  std::vector<RslvCmponAsc*> associations;
  bool missing = false;
  for (void* item = nullptr; lsPopFirst(list, &item);) {
    if (item) {
      associations.push_back(static_cast<RslvCmponAsc*>(item));
    } else {
      missing = true;
    }
  }
  if (missing) {
    for (RslvCmponAsc* a : associations) rslvFreeCmponAsc(a);
    return aggrOk();
  }
  if (!ancestor && associations.size() == 1) {
    // Nulling the outer expression's operand keeps rslvFreeCmponAsc from freeing the inner
    // aggregate. The inner expression's text then becomes "(X)" for "X".
    if (ExpAggregate* inner = aggrDoubleParenInner(associations.front())) {
      auto* outer = static_cast<RslvExpr*>(associations.front()->second);
      outer->operand = nullptr;
      rslvFreeCmponAsc(associations.front());
      aggrParenthesize(rslv_PositionalExpr(static_cast<RslvCmponAsc*>(lsGet(inner->associations, 1))));
      if (out) {
        *out = inner;
      } else {
        rslvFreeAggr(inner);
      }
      return aggrOk();
    }
  }
  ExpAggregate* aggregate = nullptr;
  // The ancestor passes to the aggregate, and the associations are appended in their original
  // order.
  exp_AggrCreate(ancestor.release(), &aggregate);
  for (RslvCmponAsc* a : associations) exp_AggrAdd(aggregate, a, LS_LAST);
  if (out) {
    *out = aggregate;
  } else {
    rslvFreeAggr(aggregate);
  }
  return aggrOk();
}

int expPriAggr(ASYMHandle context, void* value, void** out) {
  if (out) *out = nullptr;
  AggrAggrPtr aggregate(static_cast<ExpAggregate*>(value));
  if (!aggregate) return aggrOk();
  const int count = lsSize(aggregate->associations);
  // An aggregate without ancestor and with no associations yields a null out. The aggregate is
  // freed by its owner.
  if (!aggregate->ancestor && count == 0) return aggrOk();
  if (!aggregate->ancestor && count == 1) {
    auto* association = static_cast<RslvCmponAsc*>(lsGet(aggregate->associations, 1));
    // A single positional association without ancestor is a parenthesized expression. The
    // expression takes the aggregate's joined text, and nulling second detaches it, so freeing the
    // aggregate at return leaves it alone.
    if (RslvExpr* expr = rslv_PositionalExpr(association)) {
      char* text = rslvTextJoinAggr(aggregate.get());
      rslv_TextFree(expr->text, "expPriAggr");
      expr->text = text;
      association->second = nullptr;
      if (out) {
        *out = expr;
      } else {
        rslvFreeExpr(expr);
      }
      return aggrOk();
    }
  }
  // The aggregate expression owns the aggregate and is resolved later in context.
  RslvExpr* expr = rslvCreateExprAggr(aggregate.release(), context);
  if (out) {
    *out = expr;
  } else {
    rslvFreeExpr(expr);
  }
  return aggrOk();
}

// ---- component associations ----

int expCmponAscExpr(void* choicesValue, void* exprValue, void** out) {
  if (out) *out = nullptr;
  AggrListPtr choices(static_cast<Ls*>(choicesValue));
  AggrExprPtr expr(static_cast<RslvExpr*>(exprValue));
  // A null expression frees the choices and yields a null out. A failed bind is mapped, and both
  // nodes are freed by their owners.
  if (!expr) return aggrOk();
  if (rslvNameUnresolvedBind(expr.get()) != RSLV_OK) return exp_ErrFromRslv();
  RslvCmponAsc* association = rslvCreateCmponAscChoiceExpr(choices.release(), expr.release());
  if (out) {
    *out = association;
  } else {
    rslvFreeCmponAsc(association);
  }
  return aggrOk();
}

int expCmponAscSimExprSimExpr(void* lowValue, void* highValue, void** out) {
  if (out) *out = nullptr;
  AggrExprPtr low(static_cast<RslvExpr*>(lowValue));
  AggrExprPtr high(static_cast<RslvExpr*>(highValue));
  // Unlike the range choice, the bounds get no default fold before the check.
  if (!low || !high) return aggrOk();
  if (int code = aggrBoundsCheck(low.get(), high.get())) return code;
  RslvCmponAsc* association = rslvCreateCmponAscSimExprSimExpr(low.release(), high.release());
  if (out) {
    *out = association;
  } else {
    rslvFreeCmponAsc(association);
  }
  return aggrOk();
}

int expCmponAscNameRngC(void* nameValue, void* rangeValue, void** out) {
  if (out) *out = nullptr;
  AggrNamePtr name(static_cast<RslvName*>(nameValue));
  AggrRngPtr range(static_cast<RslvRng*>(rangeValue));
  if (!name || !range) return aggrOk();
  // false clears the resolver's error instead of mapping it.
  if (int code = aggrNameRangeCheck(name.get(), range.get(), false)) return code;
  RslvCmponAsc* association = rslvCreateCmponAscNameRngC(name.release(), range.release());
  if (out) {
    *out = association;
  } else {
    rslvFreeCmponAsc(association);
  }
  return aggrOk();
}

int exp_CmponAscListFree(void* association) {
  // Always returns 0.
  rslvFreeCmponAsc(static_cast<RslvCmponAsc*>(association));
  return 0;
}

// ---- choices ----

int expChoiceSimExpr(void* exprValue, void** out) {
  if (out) *out = nullptr;
  // The expression goes into the choice as it is, without binding or checks.
  auto* expr = static_cast<RslvExpr*>(exprValue);
  if (!expr) return aggrOk();
  RslvChoice* choice = rslvCreateChoiceSimExpr(expr);
  if (out) {
    *out = choice;
  } else {
    rslvFreeChoice(choice);
  }
  return aggrOk();
}

int expChoiceNameRngC(void* nameValue, void* rangeValue, void** out) {
  if (out) *out = nullptr;
  AggrNamePtr name(static_cast<RslvName*>(nameValue));
  AggrRngPtr range(static_cast<RslvRng*>(rangeValue));
  if (!name || !range) return aggrOk();
  // true maps the resolver's error before 131 is recorded.
  if (int code = aggrNameRangeCheck(name.get(), range.get(), true)) return code;
  RslvChoice* choice = rslvCreateChoiceNameRngC(name.release(), range.release());
  if (out) {
    *out = choice;
  } else {
    rslvFreeChoice(choice);
  }
  return aggrOk();
}

int expChoiceSimExprSimExpr(void* lowValue, void* highValue, void** out) {
  if (out) *out = nullptr;
  AggrExprPtr low(static_cast<RslvExpr*>(lowValue));
  AggrExprPtr high(static_cast<RslvExpr*>(highValue));
  if (!low || !high) return aggrOk();
  // Folding first lets bounds with universal operands become resolved values before their common
  // types are sought.
  aggrDefaultFold(low.get());
  aggrDefaultFold(high.get());
  if (int code = aggrBoundsCheck(low.get(), high.get())) return code;
  RslvChoice* choice = rslvCreateChoiceSimExprSimExpr(low.release(), high.release());
  if (out) {
    *out = choice;
  } else {
    rslvFreeChoice(choice);
  }
  return aggrOk();
}

int expChoiceOthers(void** out) {
  // With a non-null out a choice is always made.
  if (out) *out = rslvCreateChoiceOthers();
  return aggrOk();
}

int expExcptChoiceName(void* nameValue, void** out) {
  if (out) *out = nullptr;
  AggrNamePtr name(static_cast<RslvName*>(nameValue));
  if (!name) return aggrOk();
  if (!name->resolved) return aggrFail(EXP_NOT_VISIBLE, name->text);
  if (!rslvNameIsException(name->resolved)) return aggrFail(kAggrExpNotException, name->text);
  // An exception choice is stored as a name-range choice with a null range.
  RslvChoice* choice = rslvCreateChoiceNameRngC(name.release(), nullptr);
  if (out) {
    *out = choice;
  } else {
    rslvFreeChoice(choice);
  }
  return aggrOk();
}

int exp_ChoiceListCreate(void** out) {
  if (out) *out = lsCBNew(rslv_CBFreeChoice);
  return aggrOk();
}

bool exp_SameUniversalKind(Ls* first, Ls* second) {
  // The result is true only when each list holds exactly one type and both have the same nonzero
  // universal kind, for example two bounds whose only type is the same universal type.
  if (lsSize(first) != 1 || lsSize(second) != 1) return false;
  ALStore* store = rslvStore();
  const std::int16_t a = alUniversalKind(store, static_cast<DeclEntity*>(rslvCellGet(first, 1)));
  const std::int16_t b = alUniversalKind(store, static_cast<DeclEntity*>(rslvCellGet(second, 1)));
  return a != 0 && a == b;
}

// ---- allocators ----

namespace {

// The reference of an allocator to the type mark it names, at the mark.
void aggrAllocMarkRefAdd(DeclEntity* context, const RslvName* name) {
  // A use reference (relation 161) goes from context to the mark, placed at the name's line and
  // narrowed column. It is skipped when either entity is null or acRefAdd fails. name->resolved
  // must be non-null; callers check it first.
  ALStore* store = rslvStore();
  DeclEntity* markDecl = name->resolved->entity.decl;
  DeclRef* ref = nullptr;
  if (context && markDecl && acRefAdd(store, context, markDecl, kAggrRelationUse, &ref) == 0 && ref) {
    acRefPositionSet(store, ref, name->line, static_cast<std::uint16_t>(name->column));
  }
}

}  // namespace

int expAllocNEWSubtype(ASYMHandle context, void* nameValue, void* aggregateValue, void** out) {
  if (out) *out = nullptr;
  AggrNamePtr name(static_cast<RslvName*>(nameValue));
  AggrAggrPtr aggregate(static_cast<ExpAggregate*>(aggregateValue));
  if (!name) return aggrOk();
  if (!name->resolved || !rslvNameIsTypeMark(name->resolved)) return aggrFail(kAggrExpNotTypeMark, name->text);

  ALStore* store = rslvStore();
  DeclEntity* markDecl = name->resolved->entity.decl;
  // The reference is added before the type lookup, so it stays even when a later check fails.
  aggrAllocMarkRefAdd(context.decl, name.get());
  DeclEntity* type = nullptr;
  if (alTypeOf(store, markDecl, &type) != 0 || !type) return aggrFail(kAggrExpTypeUnknown, name->text);
  DeclEntity* allocated = nullptr;
  if (alTypeMarkOf(store, type, &allocated) != 0 || !allocated) allocated = type;

  const char* tag = "expAllocNEWSubtype";
  char* constraintText = nullptr;
  if (aggregate) {
    std::int16_t typeClass = kAggrClassUnknown;
    DeclEntity* constrained = aggrConstrainedType(allocated, &typeClass);
    int status = RSLV_OK;
    // Array classes take the index constraint. Every other class, the unknown one included, takes
    // the discriminant records, and a null constrained type gives an empty list.
    if (typeClass == kAggrClassArray) {
      status = rslvResolveIndexConstraintToType(aggregate.get(), constrained);
    } else {
      AggrListPtr discriminants(aggrCollectDiscriminants(constrained));
      status = rslvResolveDiscrimConstraintToType(aggregate.get(), discriminants.get());
    }
    if (status != RSLV_OK) return exp_ErrFromRslv();
    constraintText = rslvTextJoinAggr(aggregate.get());
  } else {
    constraintText = rslv_TextCopy("", tag);
  }
  // "Buf" with aggregate text "(1 .. 10)" gives "new Buf (1 .. 10)". Without an aggregate the text
  // is "new Buf " with a trailing space.
  char* text = rslv_TextJoin(tag, {"new ", name->text, " ", constraintText});
  rslv_TextFree(constraintText, tag);
  // The result carries the allocated mark and value class 4.
  RslvResolved* resolved = rslvCreateResolvedRecord(allocated, ASYMHandle{}, ASYMHandle{}, nullptr, 4, 0.0);
  RslvExpr* allocator = rslvCreateExprAllocator(text, resolved, context);
  if (out) {
    *out = allocator;
  } else {
    rslvFreeExpr(allocator);
  }
  return aggrOk();
}

int expAllocNewQualifiedExpr(void* nameValue, void* aggregateValue, void** out) {
  if (out) *out = nullptr;
  AggrNamePtr name(static_cast<RslvName*>(nameValue));
  AggrAggrPtr aggregate(static_cast<ExpAggregate*>(aggregateValue));
  // Both the name and the aggregate are needed; if either is null, the other is freed and out
  // stays null.
  if (!name || !aggregate) return aggrOk();
  if (!name->resolved || !rslvNameIsTypeMark(name->resolved)) return aggrFail(kAggrExpNotTypeMark, name->text);
  // The qualifying type mark is named like the subtype of new T: the
  // allocator's context is the scope its name was resolved in.
  aggrAllocMarkRefAdd(name->scope.decl, name.get());
  ALStore* store = rslvStore();
  DeclEntity* type = nullptr;
  if (alTypeOf(store, name->resolved->entity.decl, &type) != 0 || !type) {
    return aggrFail(kAggrExpTypeUnknown, name->text);
  }
  DeclEntity* mark = nullptr;
  if (alTypeMarkOf(store, type, &mark) != 0 || !mark) mark = type;

  // The aggregate becomes an expression in the name's scope and is resolved to the mark.
  AggrExprPtr expr(rslvCreateExprAggr(aggregate.release(), name->scope));
  if (rslv_AggregateToType(expr.get(), mark) != RSLV_OK) {
    // Both nodes are freed before the resolver's error is mapped.
    expr.reset();
    name.reset();
    return exp_ErrFromRslv();
  }
  const char* tag = "expAllocNewQualifiedExpr";
  // The text becomes "new T'" followed by the aggregate's text, for example "new T'(1, 2)".
  char* text = rslv_TextJoin(tag, {"new ", name->text, "'", expr->text});
  rslv_TextFree(expr->text, tag);
  expr->text = text;
  rslvExprCollapse(expr.get());
  // If collapsing leaves the expression unresolved, it gets a record for the mark. The kind and
  // value class are then forced to those of an allocator.
  if (!expr->resolved) {
    rslvMakeExprResolved(expr.get(), rslvCreateResolvedRecord(mark, ASYMHandle{}, ASYMHandle{}, nullptr, 4, 0.0));
  }
  expr->kind = RSLV_EXPR_ALLOCATOR;
  expr->resolved->valueClass = 4;
  if (out) *out = expr.release();
  return aggrOk();
}

// ---- discriminant collection ----

void exp_CBDiscrimAdd(DeclEntity* discriminant) {
  // Nothing happens unless a collection is running. The mark falls back to the type, the handle to
  // the discriminant itself, and the name to an empty copy.
  if (!g_aggrDiscriminants || !discriminant) return;
  ALStore* store = rslvStore();
  DeclEntity* type = nullptr;
  DeclEntity* mark = nullptr;
  DeclEntity* handle = nullptr;
  char* name = nullptr;
  alTypeOf(store, discriminant, &type);
  if (type && (alTypeMarkOf(store, type, &mark) != 0 || !mark)) mark = type;
  if (alHandleOf(store, discriminant, &handle) != 0 || !handle) handle = discriminant;
  if (alDeclName(store, discriminant, 0, &name) != 0 || !name) name = rslv_TextCopy("", "exp_CBDiscrimAdd");
  // The mark travels as an integer through intptr_t, and the default flag is 1 or 0.
  lsInsert(g_aggrDiscriminants, LS_LAST,
           rslvCreateDiscrim(name, handle, discriminant, reinterpret_cast<std::intptr_t>(mark),
                             aggrDiscriminantHasDefault(store, discriminant) ? 1 : 0));
}

void exp_CBDiscrimFree(void* record) { rslvFreeDiscrim(static_cast<RslvDiscrim*>(record)); }

// The returned list frees its records, and the caller destroys it.
Ls* exp_DiscrimRecords(DeclEntity* type) { return aggrCollectDiscriminants(type); }

}  // namespace ada
