#include "ada/exp/exp_actions.h"

#include <type_traits>
#include <unordered_map>

#include "ada/exp/exp.h"
#include "ada/exp/exp_rows.h"
#include "ada/exp/rslv/rslv.h"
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
std::unordered_map<void*, exp_rows::NodeFree> g_pending;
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

void exp_rows::pendingAdd(void* node, NodeFree free) { g_pending[node] = free; }

void exp_rows::pendingTake(void* node) { g_pending.erase(node); }

void exp_rows::pendingDrop(void* node) {
  auto it = g_pending.find(node);
  if (it == g_pending.end()) return;
  NodeFree free = it->second;
  g_pending.erase(it);
  free(node);
}

// A placeholder row drops what it is given: a pending node is freed.
#define KW_EXP_SEMANTIC_PLACEHOLDER(name, params, args) \
  int ExpSemanticActions::name params {                  \
    dropPending args;                                    \
    return ExpActions::name args;                        \
  }
KW_EXP_PLACEHOLDER_ACTIONS(KW_EXP_SEMANTIC_PLACEHOLDER)
#undef KW_EXP_SEMANTIC_PLACEHOLDER

int ExpSemanticActions::expPragma(ASYMHandle context, ExpToken name, void* args) {
  return ExpActions::expPragma(context, name, args);
}

void expSemanticNodesRelease() {
  std::unordered_map<void*, exp_rows::NodeFree> pending;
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
