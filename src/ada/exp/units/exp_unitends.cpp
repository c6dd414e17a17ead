// Discrete ranges, entry families, unit ends, context with items, the
// reference recording switches and implicit operator functions.
#include "ada/exp/units/exp_unitends.h"

#include <strings.h>

#include <string>

#include "ada/decl/ac_construct.h"
#include "ada/decl/al.h"
#include "ada/decl/asym.h"
#include "ada/decl/dec.h"
#include "ada/decl/refs/dec_refs.h"
#include "ada/exp/exp_actions.h"
#include "ada/exp/expr/exp_names.h"
#include "ada/exp/expr/exp_prefix.h"
#include "ada/exp/rslv/rslv.h"
#include "ada/exp/rslv/rslv_checks.h"
#include "ada/exp/rslv/rslv_compat.h"
#include "ada/exp/rslv/rslv_index.h"
#include "ada/exp/rslv/rslv_match.h"
#include "util/containers/ls.h"

namespace ada {
namespace {

// These are the module's codes, as the header gives them: 117 no type mark, 122 no entry, 124 no
// region, 131 a range that does not fit, 143 a type without declaration, 151 a wrong end name and
// 184 bounds without one common type. 114 and 115 are the End and End Unnamed relations.
constexpr int kEndsNotTypeMark = 117;
constexpr int kEndsNotEntry = 122;
constexpr int kEndsNoRegion = 124;
constexpr int kEndsRangeMismatch = 131;
constexpr int kEndsIncompleteType = 143;
constexpr int kEndsNameMismatch = 151;
constexpr int kEndsBoundsTypes = 184;
constexpr int kEndsRelDot = 111;
constexpr int kEndsRelEnd = 114;
constexpr int kEndsRelEndUnnamed = 115;

// Records a reference from the declaration to itself. The position is set only when the store
// hands back the new reference, and the column is narrowed to 16 bits. A null declaration records
// nothing.
void endsSelfRef(DeclEntity* decl, int relation, int line, int column) {
  if (!decl) return;
  DeclRef* ref = nullptr;
  acRefAdd(rslvStore(), decl, decl, relation, &ref);
  if (ref) acRefPositionSet(rslvStore(), ref, line, static_cast<std::uint16_t>(column));
}

// The two bounds of a range (or of a kind-2 node's range), or null.
RslvRng* endsBoundsRange(RslvDscrRng* range) {
  // A kind-1 discrete range keeps its range in first, and any other kind keeps it in second. Only
  // a node of kind 2 there counts as bounds.
  auto* r = static_cast<RslvRng*>(range->kind == 1 ? range->first : range->second);
  return r && r->kind == 2 ? r : nullptr;
}

bool endsUniversalInteger(const RslvExpr* bound) {
  // Gives false for a null or unresolved bound. Otherwise it gives true only when
  // rslv_UniversalKind rates the bound's type 1.
  return bound && bound->resolved && rslv_UniversalKind(bound->resolved->type) == 1;
}

// Resolves two bounds not both universal to their one common type.
int endsBoundsResolve(RslvDscrRng* range, RslvRng* bounds) {
  auto* low = static_cast<RslvExpr*>(bounds->first);
  auto* high = static_cast<RslvExpr*>(bounds->second);
  rslvExprDiscreteCheck(low);
  rslvExprDiscreteCheck(high);
  // Errors the discrete checks leave are cleared, so only the common-type search decides the
  // outcome.
  rslvErrClear();
  Ls* common = nullptr;
  rslvCommonTypes2(low->scope, low->possibleTypes, high->possibleTypes, &common);
  // Exactly one common type is required, and none or several give 184 with the range's text. The
  // list is destroyed before either outcome.
  const int n = common ? lsSize(common) : 0;
  DeclEntity* type = n == 1 ? static_cast<DeclEntity*>(rslvCellGet(common, 1)) : nullptr;
  if (common) lsDestroy(common);
  if (n != 1) return exp_ErrSet(kEndsBoundsTypes, range->text);
  // Each bound is resolved to that type in turn. The first failure returns the resolver's error as
  // an EXP code.
  for (RslvExpr* bound : {low, high}) {
    if (rslvResolveExprToType(bound, type) != 0) return exp_ErrFromRslv();
  }
  return EXP_OK;
}

}  // namespace

int expDscrRngRng(void* range, void** out) {
  *out = range ? rslvCreateDscrRngRng(static_cast<RslvRng*>(range)) : nullptr;
  return exp_ErrSet(EXP_OK, "");
}

int expDscrRngNameRngC(void* namePtr, void* rangePtr, void** out) {
  *out = nullptr;
  auto* name = static_cast<RslvName*>(namePtr);
  auto* range = static_cast<RslvRng*>(rangePtr);
  // When either part is missing, both are freed and success is returned with *out null, so the
  // parser sees no error.
  if (!name || !range) {
    rslvFreeName(name);
    rslvFreeRng(range);
    return exp_ErrSet(EXP_OK, "");
  }
  ALStore* store = rslvStore();
  // Every failure after this point frees both nodes, so the caller holds nothing once the action
  // returns.
  auto fail = [&](int code, const char* text) {
    exp_ErrSet(code, text);
    rslvFreeName(name);
    rslvFreeRng(range);
    return code;
  };
  if (!name->resolved || !rslvNameIsTypeMark(name->resolved)) return fail(kEndsNotTypeMark, name->text);
  DeclEntity* type = nullptr;
  // A store failure is EXP_SERVICE_FAILED. A null type with success means the name has no type
  // declaration, which gives 143.
  if (alTypeOf(store, name->resolved->entity.decl, &type) != 0) return fail(EXP_SERVICE_FAILED, "");
  if (!type) return fail(kEndsIncompleteType, name->text);
  DeclEntity* mark = nullptr;
  if (alTypeMarkOf(store, type, &mark) != 0) return fail(EXP_SERVICE_FAILED, "");
  if (!mark) mark = type;  // a first named subtype is its own type mark
  // The resolver's own error is cleared, so only 131 with the range's text remains.
  if (rslvRangeToType(range, mark) != 0) {
    rslvErrClear();
    return fail(kEndsRangeMismatch, range->text);
  }
  *out = rslvDscrRngNameRngC(name, range);
  return exp_ErrSet(EXP_OK, "");
}

int expEntryFamily(ASYMHandle region, void* rangePtr) {
  auto* range = static_cast<RslvDscrRng*>(rangePtr);
  if (!range) return exp_ErrSet(EXP_OK, "");
  ALStore* store = rslvStore();
  auto done = [&](int code) {
    rslvFreeDscrRng(range);
    return code;
  };
  std::int16_t kind = 29;
  if (alDeclKind(store, region.decl, &kind) != 0) return done(exp_ServiceFailed());
  // Only declarations of kind 8 or 9 may carry a family, and anything else gives 122.
  if (kind != 8 && kind != 9) return done(exp_ErrSet(kEndsNotEntry, range->text));
  ASYMHandle integer;
  // Integer from Standard is the fallback index type. A missing Standard or a missing Integer maps
  // to its own EXP code, and any other failure to EXP_SERVICE_FAILED.
  if (int st = asymStdInteger(&integer)) {
    asymErrClear();
    return done(exp_ErrSet(st == ASYM_NO_STANDARD ? EXP_NO_STANDARD
                           : st == ASYM_NO_INTEGER ? EXP_NO_INTEGER_TYPE
                                                   : EXP_SERVICE_FAILED,
                           ""));
  }
  DeclEntity* integerType = nullptr;
  if (alTypeOf(store, integer.decl, &integerType) != 0) return done(exp_ServiceFailed());
  if (RslvRng* bounds = endsBoundsRange(range)) {
    auto* low = static_cast<RslvExpr*>(bounds->first);
    auto* high = static_cast<RslvExpr*>(bounds->second);
    // Bounds are resolved only when both are present and not both universal. For 1 .. 10 nothing
    // is resolved and Integer is used below. For 1 .. N, with N of some integer type, both bounds
    // resolve to that type.
    if (low && high && !(endsUniversalInteger(low) && endsUniversalInteger(high))) {
      if (int code = endsBoundsResolve(range, bounds)) return done(code);
    }
  }
  DeclEntity* index = nullptr;
  decIndexRangeType(range, &index);
  // When no index type is derived, or the derived one is universal, Integer is used.
  if (!index || rslv_UniversalKind(index) != 0) index = integerType;
  // The index type is recorded on the entry's declaration. done frees the range on every path.
  if (acIndexTypeAdd(store, region.decl, index) != 0) return done(exp_ServiceFailed());
  return done(exp_ErrSet(EXP_OK, ""));
}

int expEnd(ASYMHandle region, int line, int column, void* namePtr) {
  ALStore* store = rslvStore();
  auto* name = static_cast<Ls*>(namePtr);
  bool endRecorded = false;
  bool mismatch = false;
  std::string mismatchText;
  if (name && lsSize(name) > 0) {
    const int n = lsSize(name);
    RslvName* prefix = nullptr;
    // Every component except the last is resolved from left to right. The first is a simple name
    // in the region, and each later one is a selected component of the one before. For A.B.C that
    // gives A, then A.B, and a null result stops the walk.
    for (int i = 1; i < n; ++i) {
      auto* part = static_cast<ExpStringRef*>(lsGet(name, i));
      void* out = nullptr;
      if (i == 1) {
        exp_NameSimNResolve(region, ASYMHandle{}, part->line, part->column, part->text, &out);
      } else {
        void* selector = nullptr;
        expSelectorSimN(ExpToken{part->text, part->line, part->column}, &selector);
        expNameSelectedCmpon(prefix, selector, &out);
      }
      prefix = static_cast<RslvName*>(out);
      if (!prefix) break;
    }
    // Dot references are added only for a resolved prefix, so a name of one component adds none.
    if (prefix && prefix->resolved) decDotRefsAdd(prefix->resolved->references);
    rslvFreeName(prefix);
    auto* last = static_cast<ExpStringRef*>(lsGet(name, n));
    const char* own = nullptr;
    if (asymHandleName(region, &own) != 0) {
      asymErrClear();
      lsDestroy(name);
      return exp_ServiceFailed();
    }
    // An operator's symbol is its designator without the quotes that the
    // end name ("+") is written with.
    std::string endName = last->text ? last->text : "";
    // Only a text longer than two characters with quotes at both ends is stripped, so "+" compares
    // as + against an operator's designator.
    if (endName.size() > 2 && endName.front() == '"' && endName.back() == '"') {
      endName = endName.substr(1, endName.size() - 2);
    }
    // The end name matches, in any case, either as written or without quotes. A null own name
    // counts as a mismatch.
    if (own && last->text && (strcasecmp(own, last->text) == 0 || strcasecmp(own, endName.c_str()) == 0)) {
      endsSelfRef(region.decl, kEndsRelEnd, last->line, last->column);
      endRecorded = true;
    } else {
      mismatch = true;
      mismatchText = last->text ? last->text : "";
    }
  }
  if (!endRecorded && line != 0) endsSelfRef(region.decl, kEndsRelEndUnnamed, line, column);
  if (name) lsDestroy(name);
  const int kind = asymHandleKind(region);
  // This check comes after the name list has been consumed, so the list is destroyed even without
  // a region.
  if (kind == ASYM_NO_SYMBOL) return exp_ErrSet(kEndsNoRegion, "");
  if (kind == ASYM_PACKAGE) acDeclFlag11Set(store, region.decl, 0);
  ASYMHandle enclosing;
  if (asymTableHandle(region, &enclosing) != 0) {
    asymErrClear();
    return exp_ServiceFailed();
  }
  // A region without an enclosing table is at library level. When the store also finds its library
  // unit, the record of declared entities is reset.
  if (asymHandleIsNull(enclosing)) {
    DeclEntity* unit = nullptr;
    alLibraryUnitOf(store, region.decl, &unit);
    if (unit) decDeclaredEntitiesReset();
  }
  // The scope is closed before the mismatch is reported, so a wrong end name does not leave the
  // unit open.
  if (asymScopeEnd(region) != 0) {
    asymErrClear();
    return exp_ServiceFailed();
  }
  if (mismatch) return exp_ErrSet(kEndsNameMismatch, mismatchText.c_str());
  return exp_ErrSet(EXP_OK, "");
}

int expPrivExtension(ASYMHandle definition) {
  if (!definition.decl) return exp_ErrSet(EXP_OK, "");
  if (acTaggedRecordKind(rslvStore(), definition.decl) != 0) return exp_ServiceFailed();
  return exp_ErrSet(EXP_OK, "");
}

int expPriNewAllocator(void* exprPtr, void** out) {
  if (out) *out = nullptr;
  auto* expr = static_cast<RslvExpr*>(exprPtr);
  if (!expr) return exp_ErrSet(EXP_OK, "");
  // On a failure the expression is freed, and *out stays null.
  if (rslvNameUnresolvedBind(expr) != RSLV_OK) {
    rslvFreeExpr(expr);
    return exp_ErrFromRslv();
  }
  // Without an out slot the expression is freed.
  if (out) {
    *out = expr;
  } else {
    rslvFreeExpr(expr);
  }
  return exp_ErrSet(EXP_OK, "");
}

int exp_ContextItemWithAdd(void* items, void* names) {
  // The names list moves into the new with item. Without an item list it is destroyed. A null
  // names list adds nothing.
  if (items && names) lsInsert(static_cast<Ls*>(items), LS_LAST, rslvCreateContextItemWith(static_cast<Ls*>(names)));
  else if (names) lsDestroy(static_cast<Ls*>(names));
  return exp_ErrSet(EXP_OK, "");
}

// Both switches return 0 and leave the error state as it is.
int exp_RefRecordingOff() {
  decRefRecordingOff();
  return 0;
}

int exp_RefRecordingOn() {
  decRefRecordingOn();
  return 0;
}

int exp_PredefOperatorDeclare(const ASYMHandle& region, const char* designator, DeclEntity* left, DeclEntity* right,
                              const ASYMHandle& result, int line, int column, ASYMHandle* out) {
  if (out) *out = ASYMHandle{};
  ALStore* store = rslvStore();
  Ls* name = nullptr;
  // The designator becomes a name list of one component, the form the function head takes from the
  // parser.
  exp_StringRefListCreate(&name);
  exp_StringRefListAdd(name, LS_LAST, expStringRefCreate(designator, line, column));
  ASYMHandle function;
  ExpActions* actions = expActions();
  // The steps run in the parser's order: a function head, two operator parameters, a return mark
  // naming result, then the end of the declaration.
  if (int code = actions->expFunctionDesignator(region, name, 1, 0, nullptr, nullptr, 0, 0, &function)) return code;
  // A head that returns success with a null handle is still treated as a failure.
  if (asymHandleIsNull(function)) return exp_ServiceFailed();
  if (acOperatorParamTypes(store, function.decl, left, right) != 0) return exp_ServiceFailed();
  if (asymAddOperatorParams(function, left, right) != 0) {
    asymErrClear();
    return exp_ServiceFailed();
  }
  RslvName* mark = rslvCreateNameFromHandle(region, line, column, result);
  if (int code = expFunctionReturnMark(region, function, 0, mark)) return code;
  // This call comes last because the head declares the operator as a body, and only expSubprogD
  // makes it a spec.
  if (int code = actions->expSubprogD(function, 0, 0)) return code;
  if (out) *out = function;
  return exp_ErrSet(EXP_OK, "");
}

void exp_UnitServicesInstall() {
  // Only the operator hook is replaced, and the resolver is written back whole, so every other
  // hook keeps its value.
  DecResolver resolver = decResolver();
  resolver.predefOperatorDeclare = exp_PredefOperatorDeclare;
  decResolverSet(resolver);
}

}  // namespace ada
