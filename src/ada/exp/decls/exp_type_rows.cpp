// The rows of the type definition actions (KW_EXP_TYPE_ACTIONS): the
// functions behind them and what each does with its nodes.
#include <string_view>

#include "ada/exp/decls/exp_typedefs.h"
#include "ada/exp/exp_rows.h"
#include "ada/exp/rslv/rslv.h"

namespace ada {

namespace exp_rows {
using ::ada::expAccessTyDef;
using ::ada::expAnonAccessFuncReturnAccess;
using ::ada::expAnonAccessProcDef;
using ::ada::expArrayTyDefUncnstrnd;
using ::ada::expCArrDef;
using ::ada::expCArrDefAlt;
using ::ada::expDerivedTyDef;
using ::ada::expEnumTyDef;
using ::ada::expFixedPointTyDef;
using ::ada::expFloatPointTyDef;
using ::ada::expGenFormalTyDef;
using ::ada::expIntegerTyDef;
using ::ada::expInterfaceTyDef;
using ::ada::expModularTyDef;
using ::ada::expPrivTyDef;
using ::ada::expRecTyDef;
using ::ada::expSubtyIndApply;
constexpr auto& expAnonAccessFuncHead = ::ada::expAnonAccessFuncDef;
constexpr auto& expAnonAccessFuncReturnTyMk = ::ada::expAnonAccessFuncReturnMark;
constexpr auto& expAnonAccessObjDef = ::ada::expAnonAccessObjectDef;

// A named type's access-to-subprogram definition has no text of its own
// (the parser passes 0).
int expAccessProtSubprogTyDef(ASYMHandle type, int isProtected, int line, int column, int, ASYMHandle* def) {
  return ::ada::expAccessProtSubprogTyDef(type, isProtected, line, column, nullptr, def);
}
int expAccessSubprogTyDef(ASYMHandle type, int isProtected, int line, int column, int, ASYMHandle* def) {
  return ::ada::expAccessSubprogTyDef(type, isProtected, line, column, nullptr, def);
}
}  // namespace exp_rows

namespace {

void typeRowCArrDefFree(void* n) { rslvFreeCArrDef(static_cast<RslvCArrDef*>(n)); }

// The constrained array definitions make a definition node; every row takes
// over the nodes and lists it is given.
exp_rows::RowTraits typeRowTraits(std::string_view row) {
  if (row == "expCArrDef" || row == "expCArrDefAlt") return {typeRowCArrDefFree};
  return {};
}

}  // namespace

#define KW_EXP_TYPE_ROW(name, params, args) KW_EXP_WIRED_ROW(typeRowTraits, name, params, args)
KW_EXP_TYPE_ACTIONS(KW_EXP_TYPE_ROW)
#undef KW_EXP_TYPE_ROW

}  // namespace ada
