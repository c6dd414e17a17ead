// Array type definitions: unconstrained array types, and the constrained
// array definition, whose index ranges are resolved here (two integer
// literals index by the predefined Integer) and whose dimension lengths are
// worked out when every range has two static bounds.
#include <memory>
#include <string>

#include "ada/decl/al.h"
#include "ada/decl/asym.h"
#include "ada/decl/dec.h"
#include "ada/exp/decls/exp_typedefs.h"
#include "ada/exp/decls/exp_typedefs_internal.h"
#include "ada/exp/rslv/rslv.h"
#include "ada/exp/rslv/rslv_checks.h"
#include "ada/exp/rslv/rslv_compat.h"
#include "ada/exp/rslv/rslv_match.h"
#include "ada/exp/rslv/rslv_ops.h"
#include "util/containers/ls.h"
#include "util/memory/mem.h"

namespace ada {

namespace {

using namespace typedefs;

constexpr int kArrIncompleteType = 143;
constexpr int kArrAbstractType = 170;
constexpr int kArrBoundsTypes = 183;

struct ArrIdxCFree {
  void operator()(RslvIdxC* c) const { rslvFreeIdxC(c); }
};
struct ArrSubtyIndFree {
  void operator()(RslvSubtyInd* s) const { rslvFreeSubtyInd(s); }
};
struct ArrListFree {
  void operator()(Ls* l) const { lsDestroy(l); }
};
using ArrIdxCPtr = std::unique_ptr<RslvIdxC, ArrIdxCFree>;
using ArrSubtyIndPtr = std::unique_ptr<RslvSubtyInd, ArrSubtyIndFree>;
using ArrListPtr = std::unique_ptr<Ls, ArrListFree>;

bool arrIsUniversalInteger(const RslvExpr* bound) {
  return bound->resolved && rslv_UniversalKind(bound->resolved->type) == 1;
}

bool arrIsStatic(const RslvExpr* bound) { return bound->resolved && bound->resolved->valueClass != 4; }

// An unresolved bound gets the default-resolution fold; its error is
// dropped.
void arrDefaultFold(RslvExpr* bound) {
  if (bound->resolved) return;
  rslv_UniversalFold(bound);
  rslvErrClear();
}

// The predefined Integer's type, or the EXP code of its absence.
int arrStdInteger(DeclEntity** type) {
  *type = nullptr;
  ASYMHandle integer;
  if (int st = asymStdInteger(&integer)) {
    asymErrClear();
    return exp_ErrSet(st == ASYM_NO_STANDARD  ? EXP_NO_STANDARD
                      : st == ASYM_NO_INTEGER ? EXP_NO_INTEGER_TYPE
                                              : EXP_SERVICE_FAILED,
                      "");
  }
  alTypeOf(expStore(), integer.decl, type);
  return *type ? EXP_OK : exp_ServiceFailed();
}

// The one type that both bounds can have, or 183 with the range's text.
int arrCommonType(const RslvDscrRng* range, RslvExpr* low, RslvExpr* high, DeclEntity** type) {
  *type = nullptr;
  rslvExprDiscreteCheck(low);
  rslvExprDiscreteCheck(high);
  rslvErrClear();
  Ls* found = nullptr;
  rslvCommonTypes2(low->scope, low->possibleTypes, high->possibleTypes, &found);
  ArrListPtr common(found);
  if (!common || lsSize(common.get()) != 1) return exp_ErrSet(kArrBoundsTypes, range->text ? range->text : "");
  *type = static_cast<DeclEntity*>(rslvCellGet(common.get(), 1));
  return EXP_OK;
}

// Resolves the bounds of one index range and gives its length (upper minus
// lower plus 1 of the truncated values, 0 when upper is below lower), or -1
// when the range has no two static bounds.
int arrRangeResolve(const RslvDscrRng* range, long long* length) {
  *length = -1;
  auto* bounds = range->kind == 1 ? static_cast<RslvRng*>(range->first) : nullptr;
  if (!bounds || bounds->kind != 2 || !bounds->first || !bounds->second) return EXP_OK;
  auto* low = static_cast<RslvExpr*>(bounds->first);
  auto* high = static_cast<RslvExpr*>(bounds->second);
  arrDefaultFold(low);
  arrDefaultFold(high);
  if (!low->resolved != !high->resolved) {
    RslvExpr* resolved = low->resolved ? low : high;
    if (arrIsUniversalInteger(resolved)) {
      rslvMakeExprResolvedCheck(resolved == low ? high : low);
      rslvErrClear();
    }
  }
  DeclEntity* index = nullptr;
  int code = arrIsUniversalInteger(low) && arrIsUniversalInteger(high) ? arrStdInteger(&index)
                                                                       : arrCommonType(range, low, high, &index);
  if (code != EXP_OK) return code;
  for (RslvExpr* bound : {low, high}) {
    if (rslvResolveExprToType(bound, index) != RSLV_OK) return exp_ErrFromRslv();
  }
  if (arrIsStatic(low) && arrIsStatic(high)) {
    long long first = static_cast<long long>(low->resolved->value);
    long long last = static_cast<long long>(high->resolved->value);
    *length = last < first ? 0 : last - first + 1;
  }
  return EXP_OK;
}

// The constrained array definition node over the index constraint, given
// the component's text and either its subtype indication or the handle of
// an anonymous access type. Takes over the constraint and the indication.
int arrDefinitionMake(ArrIdxCPtr index, int aliased, const std::string& componentText, ArrSubtyIndPtr component,
                      ASYMHandle access, void** out) {
  std::string lengths;
  bool allStatic = true;
  for (int i = 1, n = index->ranges ? lsSize(index->ranges) : 0; i <= n; ++i) {
    auto* range = static_cast<const RslvDscrRng*>(lsGet(index->ranges, i));
    long long length = -1;
    if (range) {
      if (int code = arrRangeResolve(range, &length)) return code;
    }
    if (length <= 0) allStatic = false;
    if (!allStatic) continue;
    if (!lengths.empty()) lengths += ',';
    lengths += std::to_string(length);
  }
  const char* tag = "expCArrDef";
  char* indexText = rslvTextJoinIdxC(index.get());
  std::string text = "array ";
  text.append(indexText).append(" of ").append(aliased ? "aliased " : "").append(componentText);
  Ls* ranges = index->ranges;
  index->ranges = nullptr;
  *out = rslvCreateCArrDef(memString(text.c_str(), tag), indexText, ranges,
                           allStatic && !lengths.empty() ? memString(lengths.c_str(), tag) : nullptr, aliased,
                           component.release(), access);
  return ok();
}

}  // namespace

int expArrayTyDefUncnstrnd(ASYMHandle type, void* indexes, int aliased, void* subtype, int line, int column) {
  return fromDec(decArrayTyDefUncnstrnd(type, static_cast<Ls*>(indexes), aliased,
                                        static_cast<RslvSubtyInd*>(subtype), line, column));
}

int expCArrDef(void* indexValue, int aliased, void* subtypeValue, void** out) {
  if (out) *out = nullptr;
  ArrIdxCPtr index(static_cast<RslvIdxC*>(indexValue));
  ArrSubtyIndPtr component(static_cast<RslvSubtyInd*>(subtypeValue));
  if (!index || !component) return ok();
  const char* componentText = component->text ? component->text : "";
  ALStore* store = expStore();
  DeclEntity* componentType = nullptr;
  alTypeOf(store, component->typeMark.decl, &componentType);
  if (!componentType) return exp_ErrSet(kArrIncompleteType, componentText);
  if (alIsAbstract(store, componentType)) return exp_ErrSet(kArrAbstractType, componentText);
  std::string text = componentText;
  void* made = nullptr;
  int code = arrDefinitionMake(std::move(index), aliased, text, std::move(component), ASYMHandle{}, &made);
  if (out) {
    *out = made;
  } else {
    rslvFreeCArrDef(static_cast<RslvCArrDef*>(made));
  }
  return code;
}

int expCArrDefAlt(void* indexValue, int aliased, ASYMHandle access, void** out) {
  if (out) *out = nullptr;
  ArrIdxCPtr index(static_cast<RslvIdxC*>(indexValue));
  if (!index || !access.decl) return ok();
  char* declText = nullptr;
  alDeclText(expStore(), access.decl, &declText);
  std::string componentText = declText ? declText : "";
  memFree(declText, "alDeclText");
  void* made = nullptr;
  int code = arrDefinitionMake(std::move(index), aliased, componentText, nullptr, access, &made);
  if (out) {
    *out = made;
  } else {
    rslvFreeCArrDef(static_cast<RslvCArrDef*>(made));
  }
  return code;
}

int expSubtyIndApply(ASYMHandle type, void* array, int line, int column) {
  decSubtyIndApply(type, static_cast<RslvCArrDef*>(array), line, column);
  decErrClear();
  return ok();
}

}  // namespace ada
