#include "ada/exp/exp_actions.h"

#include "ada/exp/exp.h"
#include "ada/exp/rslv.h"
#include "util/containers/ls.h"

namespace ada {
namespace {
ExpActions g_placeholder;
ExpActions* g_actions = nullptr;
}  // namespace

ExpActions* expActions() { return g_actions ? g_actions : &g_placeholder; }
void expActionsSet(ExpActions* actions) { g_actions = actions; }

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
