#include "ada/exp/exp_actions.h"

#include <type_traits>
#include <unordered_map>
#include <vector>

#include "ada/exp/exp.h"
#include "ada/exp/exp_rows.h"
#include "ada/exp/rslv/rslv.h"
#include "ada/exp/stmts/exp_pragmas.h"
#include "util/containers/ls.h"

namespace ada {
namespace {
ExpActions g_placeholder;
ExpActions* g_actions = nullptr;
}  // namespace

ExpActions* expActions() { return g_actions ? g_actions : &g_placeholder; }
void expActionsSet(ExpActions* actions) { g_actions = actions; }

// ---- the semantic actions of an analysis ----

namespace {

// The nodes the wired rows handed to the parser that no action has taken
// over yet, with the destructor of each.
struct PendingNode {
  exp_rows::NodeFree free = nullptr;
  bool held = false;
};
std::unordered_map<void*, PendingNode> g_pending;
ExpSemanticActions* g_semantic = nullptr;

template <class T>
void dropIfPending(const T& value) {
  if constexpr (std::is_same_v<T, void*>) exp_rows::pendingDrop(value);
}

template <class... A>
void dropPending(const A&... args) {
  (dropIfPending(args), ...);
}

}  // namespace

void exp_rows::pendingAdd(void* node, NodeFree free, bool held) { g_pending[node] = PendingNode{free, held}; }

void exp_rows::pendingTake(void* node) { g_pending.erase(node); }

void exp_rows::pendingDrop(void* node) {
  auto it = g_pending.find(node);
  if (it == g_pending.end() || it->second.held) return;
  NodeFree free = it->second.free;
  g_pending.erase(it);
  free(node);
}

void exp_rows::pendingTakeItems(void* list) { lsForEachItem(static_cast<Ls*>(list), pendingTake); }

void exp_rows::pendingListFree(void* list) {
  pendingTakeItems(list);
  lsDestroy(static_cast<Ls*>(list));
}

// A placeholder row drops what it is given: a pending node is freed.
#define KW_EXP_SEMANTIC_PLACEHOLDER(name, params, args) \
  int ExpSemanticActions::name params {                  \
    dropPending args;                                    \
    return ExpActions::name args;                        \
  }
KW_EXP_PLACEHOLDER_ACTIONS(KW_EXP_SEMANTIC_PLACEHOLDER)
#undef KW_EXP_SEMANTIC_PLACEHOLDER

// The parser's argument list of a pragma and the associations it frees
// itself hold pending nodes: they leave the pending nodes before the
// pragma's action takes them over.
int ExpSemanticActions::expPragma(ASYMHandle context, ExpToken name, void* args) {
  if (args) exp_rows::pendingTakeItems(args);
  return ada::expPragma(context, name, args);
}

int ExpSemanticActions::rslvFreeCmponAsc(void* association) {
  exp_rows::pendingTake(association);
  return ExpActions::rslvFreeCmponAsc(association);
}

// The list and the references in it leave the pending nodes before they go.
int ExpSemanticActions::exp_StringRefListFree(void* list) {
  if (!list) return 0;
  exp_rows::pendingTake(list);
  exp_rows::pendingListFree(list);
  return 0;
}

// Lists first: a list frees the items the parser put in it, which are
// pending nodes of their own.
void expSemanticNodesRelease() {
  std::vector<void*> lists;
  for (auto& [node, pending] : g_pending)
    if (pending.free == exp_rows::pendingListFree) lists.push_back(node);
  for (void* list : lists) {
    g_pending.erase(list);
    exp_rows::pendingListFree(list);
  }
  std::unordered_map<void*, PendingNode> rest;
  rest.swap(g_pending);
  for (auto& [node, pending] : rest) pending.free(node);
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

int ExpActions::exp_RslvFlagClear() {
  ada::exp_UnknownEntitiesOff();
  return 0;
}

int ExpActions::rslvFreeCmponAsc(void* association) {
  ada::rslvFreeCmponAsc(static_cast<RslvCmponAsc*>(association));
  return 0;
}

int ExpActions::exp_StringRefListFree(void* list) {
  lsDestroy(static_cast<Ls*>(list));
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
