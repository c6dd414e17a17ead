// The machinery behind the wired rows of ExpSemanticActions (exp_actions.h),
// shared by the files that define one list's rows each.
//
// The semantic actions hand nodes to the parser (their out values), which
// passes them on to later actions. A node stays "pending" from the moment an
// action made it until an action takes it over; a pending node that the
// parser passes to a placeholder (which would drop it) is freed there, and
// what the parser leaves behind after a syntax error is freed by
// expSemanticNodesRelease. For that every wired row says, in its list's own
// traits table, what its out node is and which of its arguments stay the
// parser's.
#pragma once

#include <cstdint>
#include <string_view>
#include <tuple>
#include <utility>

#include "ada/exp/exp_actions.h"

namespace ada::exp_rows {

using NodeFree = void (*)(void*);

// How a wired row treats its nodes.
struct RowTraits {
  // The destructor of the node the row writes to its out value (a void**
  // argument); null when the row writes no node. A list that holds nodes
  // is destroyed with pendingListFree.
  NodeFree out = nullptr;
  // Bit i set: argument i (counted from 0) stays the parser's (the list an
  // item is added to, say). Every other node argument is taken over.
  std::uint32_t kept = 0;
  // Bit i set: argument i is a list (Ls) whose items pass over to the row
  // with it (the parser put them in without an action).
  std::uint32_t lists = 0;
  // The parser holds the out node across several actions (the context
  // items of a unit): a placeholder leaves it alone; it is freed when the
  // file's parse is over unless a wired row takes it over.
  bool held = false;
};

// The pending nodes: one joins with its destructor, one leaves when an
// action takes it over, one passed to a placeholder is freed (a held one
// stays).
void pendingAdd(void* node, NodeFree free, bool held);
void pendingTake(void* node);
void pendingDrop(void* node);
// Takes the items of a list out of the pending nodes.
void pendingTakeItems(void* list);
// The destructor of a list of nodes: its items leave the pending nodes (the
// list frees them), then the list goes.
void pendingListFree(void* list);

namespace detail {
struct RowCall {
  const RowTraits& traits;
  int position = 0;

  void adopt(void* node) {
    std::uint32_t bit = std::uint32_t{1} << position++;
    if (!(traits.kept & bit)) pendingTake(node);
    if ((traits.lists & bit) && node) pendingTakeItems(node);
  }
  template <class T>
  void adopt(const T&) {
    ++position;
  }
  void made(void** out) const {
    if (out && *out && traits.out) pendingAdd(*out, traits.out, traits.held);
  }
  template <class T>
  void made(const T&) const {}
};
}  // namespace detail

// Runs a wired row: its inputs leave the pending nodes (those it keeps
// apart), its out value joins them.
template <class Action, class Args>
int runRow(const RowTraits& traits, Action action, Args args) {
  detail::RowCall call{traits};
  std::apply([&](auto&... a) { (call.adopt(a), ...); }, args);
  int status = action();
  std::apply([&](auto&... a) { (call.made(a), ...); }, args);
  return status;
}

}  // namespace ada::exp_rows

// Defines ExpSemanticActions::name for a row of a wired list: it calls
// exp_rows::name (the function of the same name, or an alias declared in
// namespace exp_rows where the module names it otherwise) under the traits
// that traitsOf(#name) gives, looked up once. Used as the X of the list:
//   #define KW_EXP_UNIT_ROW(name, params, args) KW_EXP_WIRED_ROW(unitRowTraits, name, params, args)
//   KW_EXP_UNIT_ACTIONS(KW_EXP_UNIT_ROW)
#define KW_EXP_WIRED_ROW(traitsOf, name, params, args)                                      \
  int ExpSemanticActions::name params {                                                     \
    static const exp_rows::RowTraits traits = traitsOf(#name);                              \
    return exp_rows::runRow(traits, [&] { return exp_rows::name args; }, std::forward_as_tuple args); \
  }
