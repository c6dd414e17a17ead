#include "ada/exp/exp_actions.h"

#include <string_view>
#include <tuple>
#include <unordered_map>

#include "ada/exp/exp.h"
#include "ada/exp/expr/exp_attrs.h"
#include "ada/exp/expr/exp_names.h"
#include "ada/exp/expr/exp_prefix.h"
#include "ada/exp/rslv/rslv.h"
#include "util/containers/ls.h"

namespace ada {
namespace {
ExpActions g_placeholder;
ExpActions* g_actions = nullptr;
}  // namespace

ExpActions* expActions() { return g_actions ? g_actions : &g_placeholder; }
void expActionsSet(ExpActions* actions) { g_actions = actions; }

// The functions behind the rows of the name actions: most carry the row's
// name; a few of the parser's rows name an action that the module calls
// otherwise.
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

// ---- the semantic actions of an analysis ----

namespace {

using NodeFree = void (*)(void*);

// The nodes the name actions handed to the parser that no action has taken
// over yet, with the destructor of each.
std::unordered_map<void*, NodeFree> g_pending;
ExpSemanticActions* g_semantic = nullptr;

void nameFree(void* n) { rslvFreeName(static_cast<RslvName*>(n)); }
void selectorFree(void* n) { rslvFreeSelector(static_cast<RslvSelector*>(n)); }
void idxCFree(void* n) { rslvFreeIdxC(static_cast<RslvIdxC*>(n)); }

// What a name action's out value holds.
NodeFree outFree(std::string_view row) {
  if (row.substr(0, 11) == "expSelector") return selectorFree;
  if (row == "expIdxConstrt" || row == "expUArrDef") return idxCFree;
  return nameFree;
}

// A pending node passed to a placeholder is dropped there: free it.
void dropIfPending(void* node) {
  auto it = g_pending.find(node);
  if (it == g_pending.end()) return;
  NodeFree free = it->second;
  g_pending.erase(it);
  free(node);
}
template <class T>
void dropIfPending(const T&) {}

template <class... A>
void dropPending(const A&... args) {
  (dropIfPending(args), ...);
}

// A name action takes over the nodes it is given, except the index
// constraint that ranges are added to and the context clause list that a
// use clause joins: the parser keeps those.
struct RowCall {
  std::string_view row;
  int position = 0;

  void adopt(void* node) {
    bool kept = position++ == 0 && (row == "exp_DscrRngListAdd" || row == "expContextItemUseCl");
    if (!kept) g_pending.erase(node);
  }
  template <class T>
  void adopt(const T&) {
    ++position;
  }
  void made(void** out) {
    if (out && *out) g_pending[*out] = outFree(row);
  }
  template <class T>
  void made(const T&) {}
};

// Runs a name action: its inputs leave the pending nodes, its out value
// joins them.
template <class Action, class Args>
int runRow(std::string_view row, Action action, Args args) {
  RowCall call{row};
  std::apply([&](auto&... a) { (call.adopt(a), ...); }, args);
  int status = action();
  std::apply([&](auto&... a) { (call.made(a), ...); }, args);
  return status;
}

}  // namespace

#define KW_EXP_SEMANTIC_PLACEHOLDER(name, params, args) \
  int ExpSemanticActions::name params {                  \
    dropPending args;                                    \
    return ExpActions::name args;                        \
  }
KW_EXP_PLACEHOLDER_ACTIONS(KW_EXP_SEMANTIC_PLACEHOLDER)
#undef KW_EXP_SEMANTIC_PLACEHOLDER

#define KW_EXP_SEMANTIC_ROW(name, params, args)                                            \
  int ExpSemanticActions::name params {                                                   \
    return runRow(#name, [&] { return exp_rows::name args; }, std::forward_as_tuple args); \
  }
KW_EXP_NAME_ACTIONS(KW_EXP_SEMANTIC_ROW)
#undef KW_EXP_SEMANTIC_ROW

int ExpSemanticActions::expPragma(ASYMHandle context, ExpToken name, void* args) {
  return ExpActions::expPragma(context, name, args);
}

void expSemanticNodesRelease() {
  std::unordered_map<void*, NodeFree> pending;
  pending.swap(g_pending);
  for (auto& [node, free] : pending) free(node);
}

void expSemanticActionsInstall() {
  if (g_actions) return;
  g_semantic = new ExpSemanticActions;
  g_actions = g_semantic;
}

void expSemanticActionsRemove() {
  expSemanticNodesRelease();
  if (!g_semantic) return;
  if (g_actions == g_semantic) g_actions = nullptr;
  delete g_semantic;
  g_semantic = nullptr;
}

int ExpActions::expRefOriginSetEntity(ASYMHandle entity) {
  ada::expRefOriginSetEntity(entity);
  return 0;
}

int ExpActions::exp_MatchModeOff() {
  ada::exp_MatchModeOff();
  return 0;
}

int ExpActions::exp_MatchModeReset() {
  ada::exp_MatchModeReset();
  return 0;
}

int ExpActions::exp_MatchModeSet() {
  ada::exp_MatchModeSet();
  return 0;
}

int ExpActions::exp_ResolveStateReset() {
  ada::exp_ResolveStateReset();
  return 0;
}

int ExpActions::rslvFreeCmponAsc(void* association) {
  ada::rslvFreeCmponAsc(static_cast<RslvCmponAsc*>(association));
  return 0;
}

int ExpActions::rslvOptionSet(int flag) {
  ada::rslvOptionSet(flag);
  return 0;
}

int ExpActions::expHandleCompare(ASYMHandle a, ASYMHandle b) { return ada::expHandleCompare(a, b); }

int ExpActions::expPragma(ASYMHandle, ExpToken, void* args) {
  lsDestroy(static_cast<Ls*>(args));
  return 0;
}

}  // namespace ada
