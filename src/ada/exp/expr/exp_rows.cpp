// The rows of the name and expression actions (KW_EXP_NAME_ACTIONS,
// KW_EXP_EXPR_ACTIONS): the functions behind them and what each does with
// its nodes.
#include <string_view>

#include "ada/exp/exp_rows.h"
#include "ada/exp/expr/exp_aggr.h"
#include "ada/exp/expr/exp_attrs.h"
#include "ada/exp/expr/exp_calls.h"
#include "ada/exp/expr/exp_names.h"
#include "ada/exp/expr/exp_ops.h"
#include "ada/exp/expr/exp_prefix.h"
#include "ada/exp/expr/exp_primary.h"
#include "ada/exp/expr/exp_ranges.h"
#include "ada/exp/rslv/rslv.h"
#include "util/containers/ls.h"

namespace ada {

// The functions behind the rows: most carry the row's name; a few of the
// parser's rows name an action that the module calls otherwise.
namespace exp_rows {
using ::ada::exp_NameCompoundResolve;
using ::ada::exp_NameSimNResolve;
using ::ada::exp_TypeRefSeenClear;
using ::ada::exp_TypeRefSeenSet;
using ::ada::expContextItemUseCl;
using ::ada::expNameAttr;
using ::ada::expNameCharacterLiteral;
using ::ada::expNameOpSymbol;
using ::ada::expNameSelectedCmpon;
using ::ada::expNameSimNArrow;
using ::ada::expNameUnresolved;
using ::ada::expPrefix;
using ::ada::expSelectorALL;
using ::ada::expSelectorCharLit;
using ::ada::expSelectorOpSymbol;
using ::ada::expSelectorSimN;
using ::ada::expTypeId;
constexpr auto& expFuncReturnTyMk = ::ada::expFunctionReturnMark;
constexpr auto& expFuncReturnAccess = ::ada::expFunctionReturnAccess;
constexpr auto& expIdxConstrt = ::ada::exp_IdxCCreate;
constexpr auto& exp_DscrRngListAdd = ::ada::exp_IdxCAdd;
constexpr auto& expUArrDef = ::ada::exp_IdxSubtyListToIdxC;
constexpr auto& expNullCmponList = ::ada::expNullComponents;

// The expression rows.
using ::ada::exp_ChoiceListCreate;
using ::ada::exp_CmponAscListFree;
using ::ada::exp_ExprExprANDTHENRel;
using ::ada::exp_ExprExprORELSERel;
using ::ada::expAddressClause;
using ::ada::expAggrCreate;
using ::ada::expAllocNEWSubtype;
using ::ada::expAllocNewQualifiedExpr;
using ::ada::expAttrDsgACCESS;
using ::ada::expAttrDsgDELTA;
using ::ada::expAttrDsgDIGITS;
using ::ada::expAttrDsgRANGE;
using ::ada::expAttrDsgSimN;
using ::ada::expAttrPrefixAttrDsg;
using ::ada::expChoiceNameRngC;
using ::ada::expChoiceOthers;
using ::ada::expChoiceSimExpr;
using ::ada::expChoiceSimExprSimExpr;
using ::ada::expCmponAscExpr;
using ::ada::expCmponAscNameRngC;
using ::ada::expCmponAscSimExprSimExpr;
using ::ada::expConstrtAggr;
using ::ada::expConstrtFixedPointC;
using ::ada::expConstrtFltgPointC;
using ::ada::expConstrtRngC;
using ::ada::expExcptChoiceName;
using ::ada::expExprAndRel;
using ::ada::expExprOrRel;
using ::ada::expExprRel;
using ::ada::expExprXorRel;
using ::ada::expFactorABS;
using ::ada::expFactorEXP;
using ::ada::expFactorNOT;
using ::ada::expFactorPri;
using ::ada::expNameIdxedCmpon;
using ::ada::expPriAggr;
using ::ada::expPriName;
using ::ada::expQualifiedExprPrefixAggr;
using ::ada::expRelSimExpr;
using ::ada::expRelSimExprINRng;
using ::ada::expRelSimExprRelOpSimExpr;
using ::ada::expRngCRANGERng;
using ::ada::expRngName;
using ::ada::expRngSimExpr;
using ::ada::expRngSimExprSimExpr;
using ::ada::expSimExprAddOp;
using ::ada::expSimExprTerm;
using ::ada::expSimExprUnaryOp;
using ::ada::expTermFactor;
using ::ada::expTermTermMulOpFactor;
constexpr auto& expPriNumLit = ::ada::expPriNumericLit;
constexpr auto& expPriNull = ::ada::expPriNULL;
constexpr auto& expPriAlloc = ::ada::expPriAllocator;
// Primary : QualifiedExpr hands the expression on, as Factor : Primary.
constexpr auto& expPriQualifiedExpr = ::ada::expFactorPri;
constexpr auto& expDigitsConstrt = ::ada::expFltgPointC;
constexpr auto& expDeltaConstrt = ::ada::expFixedPointC;
constexpr auto& expIterWhile = ::ada::expIterSchemeWHILE;
constexpr auto& exp_RaiseContextSet = ::ada::exp_ExcptRefRaise;
constexpr auto& exp_HandlerContextSet = ::ada::exp_ExcptRefHandle;
constexpr auto& exp_DeclContextSet = ::ada::exp_ExcptRefUse;
constexpr auto& exp_ContextListCreate = ::ada::exp_ContextItemListCreate;
constexpr auto& exp_NameListCreate = ::ada::exp_ListOfListsCreate;
constexpr auto& exp_NameListAdd = ::ada::exp_ListInsert;
constexpr auto& exp_InterfaceListCreate = ::ada::exp_SubtyIndListCreate;
constexpr auto& exp_InterfaceListAdd = ::ada::exp_SubtyIndListAdd;

// The lists of names and index subtypes (RslvName items), of generic
// associations and of string references, in the parser's terms.
int exp_ExprListCreate(void** out) {
  Ls* list = nullptr;
  int status = ::ada::exp_NameListCreate(&list);
  if (out) *out = list;
  return status;
}
int exp_ExprListAdd(void* list, int position, void* name) {
  return ::ada::exp_ListAdd(static_cast<Ls*>(list), position, name);
}
void genAscItemFree(void* association) { rslvFreeGenAsc(static_cast<RslvGenAsc*>(association)); }
int exp_GenAscListCreate(void** out) {
  if (out) *out = lsCBNew(genAscItemFree);
  return 0;
}
int exp_StringRefListCreate(void** out) {
  Ls* list = nullptr;
  int status = ::ada::exp_StringRefListCreate(&list);
  if (out) *out = list;
  return status;
}
int exp_StringRefListAdd(void* list, int position, void* reference) {
  return ::ada::exp_StringRefListAdd(static_cast<Ls*>(list), position, static_cast<ExpStringRef*>(reference));
}
int expStringRefCreate(ExpToken name, void** out) {
  if (out) *out = ::ada::expStringRefCreate(name.text, name.line, name.column);
  return 0;
}
}  // namespace exp_rows

namespace {

void rowNameFree(void* n) { rslvFreeName(static_cast<RslvName*>(n)); }
void rowSelectorFree(void* n) { rslvFreeSelector(static_cast<RslvSelector*>(n)); }
void rowIdxCFree(void* n) { rslvFreeIdxC(static_cast<RslvIdxC*>(n)); }

// A name action makes a name, a selector or an index constraint, and takes
// over what it is given, except the index constraint that ranges are added
// to and the context clause list that a use clause joins.
exp_rows::RowTraits nameRowTraits(std::string_view row) {
  if (row.substr(0, 11) == "expSelector") return {rowSelectorFree};
  if (row == "expIdxConstrt" || row == "expUArrDef") return {rowIdxCFree};
  if (row == "exp_DscrRngListAdd" || row == "expContextItemUseCl") return {nullptr, 1};
  return {rowNameFree};
}

void rowExprFree(void* n) { rslvFreeExpr(static_cast<RslvExpr*>(n)); }
void rowAggrFree(void* n) { rslvFreeAggr(static_cast<ExpAggregate*>(n)); }
void rowCmponAscFree(void* n) { rslvFreeCmponAsc(static_cast<RslvCmponAsc*>(n)); }
void rowChoiceFree(void* n) { rslvFreeChoice(static_cast<RslvChoice*>(n)); }
void rowRngFree(void* n) { rslvFreeRng(static_cast<RslvRng*>(n)); }
void rowConstrtFree(void* n) { rslvFreeConstrt(static_cast<RslvConstrt*>(n)); }
void rowFltgPointCFree(void* n) { rslvFreeFltgPointC(static_cast<RslvFltgPointC*>(n)); }
void rowFixedPointCFree(void* n) { rslvFreeFixedPointC(static_cast<RslvFixedPointC*>(n)); }
void rowAttrDsgFree(void* n) { rslvFreeAttrDsg(static_cast<RslvAttrDsg*>(n)); }
void rowAttrFree(void* n) { rslvFreeAttr(static_cast<RslvAttr*>(n)); }
void rowIterSchemeFree(void* n) { rslvFreeIterScheme(static_cast<RslvIterScheme*>(n)); }

// What an expression row makes. The rows of one prefix make one kind of
// node; the rest are named.
struct ExprRowKind {
  std::string_view prefix;
  exp_rows::NodeFree out;
};
constexpr ExprRowKind kExprRowKinds[] = {
    {"expCmponAsc", rowCmponAscFree},
    {"expChoice", rowChoiceFree},
    {"expExcptChoice", rowChoiceFree},
    {"expRng", rowRngFree},
    {"expConstrt", rowConstrtFree},
    {"expAttrDsg", rowAttrDsgFree},
    {"expAttrPrefix", rowAttrFree},
    {"expDigitsConstrt", rowFltgPointCFree},
    {"expDeltaConstrt", rowFixedPointCFree},
    {"expIterWhile", rowIterSchemeFree},
    {"expNameIdxedCmpon", rowNameFree},
    {"expAggrCreate", rowAggrFree},
    {"expStringRefCreate", exp_CBStringRefFree},
};

// An expression row takes over the nodes it is given, except the list an
// item is added to; the association list of an aggregate and the choices
// of an association pass over with their items. A list creator makes a
// list of nodes; the context items are held by the parser until its unit.
exp_rows::RowTraits exprRowTraits(std::string_view row) {
  if (row.size() > 10 && row.substr(row.size() - 10) == "ListCreate")
    return {exp_rows::pendingListFree, 0, 0, row == "exp_ContextListCreate"};
  if (row.size() > 7 && row.substr(row.size() - 7) == "ListAdd") return {nullptr, 1};
  if (row == "expAggrCreate") return {rowAggrFree, 0, 2};
  if (row == "expCmponAscExpr") return {rowCmponAscFree, 0, 1};
  for (const ExprRowKind& kind : kExprRowKinds)
    if (row.substr(0, kind.prefix.size()) == kind.prefix) return {kind.out};
  return {rowExprFree};
}

}  // namespace

#define KW_EXP_NAME_ROW(name, params, args) KW_EXP_WIRED_ROW(nameRowTraits, name, params, args)
KW_EXP_NAME_ACTIONS(KW_EXP_NAME_ROW)
#undef KW_EXP_NAME_ROW

#define KW_EXP_EXPR_ROW(name, params, args) KW_EXP_WIRED_ROW(exprRowTraits, name, params, args)
KW_EXP_EXPR_ACTIONS(KW_EXP_EXPR_ROW)
#undef KW_EXP_EXPR_ROW

}  // namespace ada
