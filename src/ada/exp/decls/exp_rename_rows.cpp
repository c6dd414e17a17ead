// The rows of the renaming, exception, enumeration literal and subtype
// actions (KW_EXP_RENAME_ACTIONS): the functions behind them and what each
// does with its nodes.
#include <string_view>

#include "ada/exp/decls/exp_renames.h"
#include "ada/exp/decls/exp_subtypes.h"
#include "ada/exp/exp_rows.h"
#include "ada/exp/rslv/rslv.h"

namespace ada {

namespace exp_rows {
using ::ada::exp_RenameLookupSet;
using ::ada::expEnumLit;
using ::ada::expException;
using ::ada::expExptnD;
using ::ada::expIdxSubtyDef;
using ::ada::expRenameObject;
using ::ada::expRenameObjectAlt;
using ::ada::expRenamePackage;
using ::ada::expRenameSubprog;
using ::ada::expSubtyD;
using ::ada::expSubtyIndTyMk;
using ::ada::expSubtyIndTyMkConstrt;
constexpr auto& expRenamePackageRef = ::ada::expEndDecl;
constexpr auto& exp_PendingDiscrimsClear = ::ada::expTypeDeclEnd;
constexpr auto& exp_PrivatePartStart = ::ada::expPrivatePartBegin;
constexpr auto& expSubprogDefaultNone = ::ada::expGenFormalSubprogDefaultNone;
constexpr auto& expSubprogDefaultName = ::ada::expGenFormalSubprogDefaultName;
constexpr auto& expSubprogDefaultBox = ::ada::expGenFormalSubprogDefaultBox;
}  // namespace exp_rows

namespace {

void renameRowSubtyIndFree(void* n) { rslvFreeSubtyInd(static_cast<RslvSubtyInd*>(n)); }
void renameRowNameFree(void* n) { rslvFreeName(static_cast<RslvName*>(n)); }

// A subtype indication and an index subtype definition hand a node on;
// every node argument is taken over.
exp_rows::RowTraits renameRowTraits(std::string_view row) {
  if (row == "expSubtyIndTyMkConstrt") return {renameRowSubtyIndFree};
  if (row == "expIdxSubtyDef") return {renameRowNameFree};
  return {};
}

}  // namespace

#define KW_EXP_RENAME_ROW(name, params, args) KW_EXP_WIRED_ROW(renameRowTraits, name, params, args)
KW_EXP_RENAME_ACTIONS(KW_EXP_RENAME_ROW)
#undef KW_EXP_RENAME_ROW

}  // namespace ada
