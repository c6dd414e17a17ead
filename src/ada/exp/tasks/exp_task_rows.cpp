// The rows of the task, protected, entry and generic actions
// (KW_EXP_TASK_ACTIONS): the functions behind them and what each does with
// its nodes.
#include <string_view>

#include "ada/exp/exp_rows.h"
#include "ada/exp/tasks/exp_tasks.h"

namespace ada {

namespace exp_rows {
using ::ada::expEntryBarrier;
using ::ada::expEntryBody;
using ::ada::expEntryD;
using ::ada::expProtectedBody;
using ::ada::expProtectedSpec;
using ::ada::expTaskBody;
using ::ada::expTaskSpec;
constexpr auto& expEntryHomographCheck = ::ada::expEntryDEnd;
}  // namespace exp_rows

namespace {

// The heads write handles, not nodes; every node argument (context clauses,
// separate parent, barrier) is taken over.
exp_rows::RowTraits taskRowTraits(std::string_view) { return {}; }

}  // namespace

#define KW_EXP_TASK_ROW(name, params, args) KW_EXP_WIRED_ROW(taskRowTraits, name, params, args)
KW_EXP_TASK_ACTIONS(KW_EXP_TASK_ROW)
#undef KW_EXP_TASK_ROW

}  // namespace ada
