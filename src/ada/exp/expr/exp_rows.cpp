// The rows of the name and expression actions (KW_EXP_NAME_ACTIONS,
// KW_EXP_EXPR_ACTIONS): the functions behind them and what each does with
// its nodes.
#include <string_view>

#include "ada/exp/exp_rows.h"
#include "ada/exp/expr/exp_attrs.h"
#include "ada/exp/expr/exp_names.h"
#include "ada/exp/expr/exp_prefix.h"
#include "ada/exp/rslv/rslv.h"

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

}  // namespace

#define KW_EXP_NAME_ROW(name, params, args) KW_EXP_WIRED_ROW(nameRowTraits, name, params, args)
KW_EXP_NAME_ACTIONS(KW_EXP_NAME_ROW)
#undef KW_EXP_NAME_ROW

}  // namespace ada
