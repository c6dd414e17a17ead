// The expression class checks: one pattern over a table of the classes.
#include "ada/exp/rslv/rslv_checks.h"

#include <initializer_list>

#include "ada/decl/al.h"
#include "ada/decl/asym.h"
#include "ada/exp/exp.h"
#include "ada/exp/rslv/rslv.h"
#include "ada/exp/rslv/rslv_compat.h"
#include "ada/exp/rslv/rslv_ops.h"
#include "ada/exp/rslv/rslv_resolve.h"
#include "util/containers/ls.h"

namespace ada {
namespace {

// Builds a mask with bit c set for each listed class, so bits({3, 17}) is (1 << 3) | (1 << 17);
// every class must lie in 0..31 to fit the unsigned mask.
constexpr unsigned bits(std::initializer_list<int> classes) {
  unsigned mask = 0;
  for (int c : classes) mask |= 1u << c;
  return mask;
}

enum class Predefined { None, Boolean, Duration };

// One member of the family: the classes it counts and keeps among possible
// types (or the predefined type it wants), and its codes.
struct Member {
  // Reported when the expression's type is outside the counted classes or no possible type is
  // counted.
  int failure;
  // A possible type counts toward the single choice when its base class is in this mask.
  unsigned counting;
  // Possible types outside this mask are deleted from the name's list, even when they were
  // counted.
  unsigned keeping;
  Predefined predefined;
  int completion;  // 0: the completion's status is ignored
  // With several counted types, fold universal operands and check the expression again, instead of
  // failing at once.
  bool foldSeveral;
  int shortCircuit;
  int attribute;
  int unresolved;  // an unresolved expression of kind 1 or 2
  // After an already resolved expression passes, its possible types shrink to its resolved type.
  bool narrowOnAccept;
};

// A kept set may be narrower than the counted set: the discrete member counts four classes but
// keeps only two in the possible types.
constexpr unsigned kDiscrete = bits({3, 2, 17, 14});
constexpr unsigned kInteger = bits({3, 17});
constexpr unsigned kReal = bits({4, 5, 16, 15});
constexpr unsigned kScalar = bits({3, 4, 5, 2, 17, 16, 15, 14});

// The Boolean and Duration members count no classes; inSet compares with the predefined type
// instead. Duration's completion of 0 makes its completion status ignored.
constexpr Member kAccess{101, bits({8}), bits({8}), Predefined::None, 101, false, 101, 101, 101, false};
constexpr Member kBoolean{129, 0, 0, Predefined::Boolean, 103, false, 103, 103, 103, false};
constexpr Member kDiscreteMember{131, kDiscrete, bits({3, 2}), Predefined::None, 103, false, 103, 103, 103, true};
constexpr Member kDuration{132, 0, 0, Predefined::Duration, 0, false, 103, 103, 103, false};
constexpr Member kIntegerMember{102, kInteger, bits({3}), Predefined::None, 102, true, 102, 102, 102, false};
constexpr Member kRealMember{130, kReal, kReal, Predefined::None, 130, true, 130, 130, 130, false};
constexpr Member kScalarMember{104, kScalar, bits({3, 4, 5, 2}), Predefined::None, 104, false, 103, 104, 104, false};


// The type of a predefined entity; false (ASYM error cleared) when package
// standard or the entity is missing.
bool predefinedType(Predefined which, DeclEntity** type) {
  *type = nullptr;
  // Boolean or Duration is chosen by the member; the ASYM error is cleared on failure so it does
  // not linger.
  ASYMHandle h;
  int status = which == Predefined::Boolean ? asymStdBoolean(&h) : asymStdDuration(&h);
  if (status != 0 || !h.decl) {
    asymErrClear();
    return false;
  }
  alTypeOf(rslvStore(), h.decl, type);
  return *type != nullptr;
}

bool inSet(DeclEntity* type, unsigned set, DeclEntity* wanted) {
  if (!type) return false;
  // A predefined wanted type overrides the mask: only a base type equal to it matches.
  if (wanted) return rslv_BaseType(type) == wanted;
  int typeClass = rslv_BaseClass(type);
  // Classes outside 0..31 never match, which keeps the shift within the mask's width.
  return typeClass >= 0 && typeClass < 32 && (set & (1u << typeClass)) != 0;
}

// A null text is reported as the empty string.
int fail(int code, const char* text) { return rslv_ErrSet(code, text ? text : ""); }

// Declared ahead because checkName checks the folded expression again.
int check(RslvExpr* expr, const Member& member);

// The name path: count the possible types of the class, prune those outside
// the kept classes, and resolve to a lone one.
int checkName(RslvExpr* expr, RslvName* name, const Member& member, DeclEntity* wanted) {
  Ls* types = name->possibleTypes;
  int counted = 0;
  DeclEntity* chosen = nullptr;
  // One walk counts and prunes together. Example for the discrete member with types of classes 3
  // and 17: both are counted, so counted is 2, and the class 17 type is deleted. The list left
  // holds one type, yet the several-type path runs.
  for (int i = 1; types && i <= lsSize(types);) {
    auto* type = static_cast<DeclEntity*>(rslvCellGet(types, i));
    if (inSet(type, member.counting, wanted)) {
      ++counted;
      chosen = type;
    }
    if (inSet(type, member.keeping, wanted)) {
      ++i;
    } else {
      lsDelete(types, i);
    }
  }
  if (counted == 1) {
    const RslvServices& services = rslvServices();
    // A missing completion hook counts as not resolved.
    int status = services.nameResolvedAny ? services.nameResolvedAny(name, chosen) : RSLV_NOT_RESOLVED;
    if (status != 0 && member.completion != 0) return fail(member.completion, name->text);
    if (member.completion == 0) rslvErrClear();
    if (rslv_ExprResolvedFromName(expr) != 0) return fail(RSLV_NOT_RESOLVED, expr->text);
    return rslv_ErrSet(RSLV_OK, nullptr);
  }
  // Zero counted leaves an empty list. Several counted leaves a copy of the kept types.
  if (expr->possibleTypes) lsDestroy(expr->possibleTypes);
  if (counted == 0) {
    expr->possibleTypes = rslvCellListNew();
    return fail(member.failure, expr->text);
  }
  expr->possibleTypes = rslvHandleListCopy(types);
  if (!member.foldSeveral) return fail(RSLV_NOT_RESOLVED, expr->text);
  // A successful fold is checked again in full, and a failure of that check is reported as the
  // member's failure code.
  if (rslv_UniversalFold(expr) != 0) return fail(RSLV_NOT_RESOLVED, expr->text);
  if (check(expr, member) != 0) return fail(member.failure, expr->text);
  return rslv_ErrSet(RSLV_OK, nullptr);
}

int check(RslvExpr* expr, const Member& member) {
  if (!expr) return fail(member.failure, "");
  // Any overloaded name is first reduced to the candidates callable without actuals, which may
  // resolve the expression.
  rslv_ParameterlessCallComplete(expr);
  DeclEntity* wanted = nullptr;
  if (member.predefined != Predefined::None && !predefinedType(member.predefined, &wanted)) {
    return fail(RSLV_NO_STANDARD, "");
  }
  // An allocator is never accepted here: it falls through the switch to the member's failure.
  if (expr->resolved && expr->kind != RSLV_EXPR_ALLOCATOR) {
    if (!inSet(expr->resolved->type, member.counting, wanted)) return fail(member.failure, expr->text);
    if (member.narrowOnAccept) {
      if (expr->possibleTypes) lsDestroy(expr->possibleTypes);
      expr->possibleTypes = rslvCellListNew();
      rslvCellListAppend(expr->possibleTypes, expr->resolved->type);
    }
    return rslv_ErrSet(RSLV_OK, nullptr);
  }
  switch (expr->kind) {
    case RSLV_EXPR_AGGREGATE: {
      int count = 0;
      RslvExpr* inner = rslv_AggrSinglePositional(expr, &count);
      // Anything but exactly one positional component is passed without a check.
      if (count != 1) return rslv_ErrSet(RSLV_OK, nullptr);
      if (!inner) return fail(member.failure, expr->text);
      if (int status = check(inner, member)) return status;
      // The aggregate takes the resolution its single component just received.
      rslv_ExprResolvedFromInner(expr);
      return rslv_ErrSet(RSLV_OK, nullptr);
    }
    case RSLV_EXPR_NAME: return checkName(expr, static_cast<RslvName*>(expr->operand), member, wanted);
    case RSLV_EXPR_SHORT_CIRCUIT: return fail(member.shortCircuit, expr->text);
    case RSLV_EXPR_ATTRIBUTE: return fail(member.attribute, expr->text);
    case RSLV_EXPR_RESOLVED:
    case RSLV_EXPR_NUMERIC: return fail(member.unresolved, expr->text);
    default: return fail(member.failure, expr->text);
  }
}

bool acceptsNoActuals(const ASYMHandle& candidate) {
  const RslvServices& services = rslvServices();
  // The installed parameter hook is preferred. Without it, a candidate with no parameters, or with
  // all of them defaulted, can be called bare.
  if (services.checkParams) return services.checkParams(candidate, nullptr) != 0;
  return !asymHasParams(candidate) || asymParamsAllDefault(candidate);
}

}  // namespace

void rslv_ParameterlessCallComplete(RslvExpr* expr) {
  auto* name = static_cast<RslvName*>(expr && expr->kind == RSLV_EXPR_NAME ? expr->operand : nullptr);
  if (!name || name->kind != RSLV_NAME_OVERLOADED) return;
  auto* candidates = static_cast<Ls*>(name->first);
  // The candidate list is pruned in place, even when no candidate or several remain.
  for (int i = 1; candidates && i <= lsSize(candidates);) {
    auto* candidate = static_cast<RslvSubprogram*>(lsGet(candidates, i));
    if (candidate && acceptsNoActuals(candidate->handle)) {
      ++i;
    } else {
      lsDelete(candidates, i);
    }
  }
  // Only a single remaining candidate is called.
  if (!candidates || lsSize(candidates) != 1) return;
  rslv_OverloadFirstResolve(name);
  const RslvServices& services = rslvServices();
  RslvResolved* call = nullptr;
  if (services.resolveParams) {
    // The call's record replaces the name's resolution only when the hook succeeds and gives one.
    // A failed record is freed.
    if (services.resolveParams(name, nullptr, 0, &call) == 0 && call) {
      rslvMakeNameResolved(name, call);
    } else {
      rslvFreeResolved(call);
    }
  }
  // The expression takes the name's resolution whether or not the call record was made.
  rslv_ExprResolvedFromName(expr);
}

int rslvExprAccessCheck(RslvExpr* expr) { return check(expr, kAccess); }
int rslvExprBooleanCheck(RslvExpr* expr) { return check(expr, kBoolean); }
int rslvExprDiscreteCheck(RslvExpr* expr) { return check(expr, kDiscreteMember); }
int rslvExprDurationCheck(RslvExpr* expr) { return check(expr, kDuration); }
int rslvExprTypeCheck(RslvExpr* expr) { return check(expr, kIntegerMember); }
int rslvExprRealCheck(RslvExpr* expr) { return check(expr, kRealMember); }
int rslvExprScalarCheck(RslvExpr* expr) { return check(expr, kScalarMember); }

int rslvExprAddressCheck(RslvExpr* expr) {
  ASYMHandle address;
  if (asymStdAddress(&address) != 0 || !address.decl) {
    int asym = asymErrGet();
    asymErrClear();
    // A missing package standard and a missing Address entity are told apart by the ASYM error
    // read before clearing it.
    return fail(asym == ASYM_NO_STANDARD ? RSLV_NO_STANDARD : RSLV_NO_ADDRESS, "");
  }
  DeclEntity* type = nullptr;
  alTypeOf(rslvStore(), address.decl, &type);
  const RslvServices& services = rslvServices();
  int status = services.exprToType ? services.exprToType(expr, type) : RSLV_NOT_RESOLVED;
  if (status == 0) return rslv_ErrSet(RSLV_OK, nullptr);
  const char* text = expr ? expr->text : "";
  // A type mismatch becomes the address-specific error; any other failure becomes not resolved.
  return fail(status == RSLV_NOT_REQUIRED_TYPE ? RSLV_NOT_ADDRESS : RSLV_NOT_RESOLVED, text);
}

int rslvIsBooleanType(DeclEntity* type) {
  DeclEntity* boolean = nullptr;
  // A missing Boolean clears the error and answers 0 rather than failing.
  if (!predefinedType(Predefined::Boolean, &boolean)) {
    rslvErrClear();
    return 0;
  }
  return type && type == boolean ? 1 : 0;
}

}  // namespace ada
