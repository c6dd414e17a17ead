#include "ada/exp/exp.h"

#include <functional>

#include "ada/exp/exp_actions.h"
#include "util/containers/ls.h"

namespace ada {

void expInit(ALStore*, ExpErrorCallback, ExpFileErrorCallback) {}
void exp_Finish() {}
int exp_LibraryCreate(ALStore*, const char*) { return 0; }

int exp_FileContextSet(ASYMHandle* out) {
  if (out) *out = ASYMHandle{};
  return 0;
}

void exp_FileStart(const ASYMHandle&) {}

int expCompilation(const ASYMHandle&, const char*, ASYMHandle* out) {
  if (out) *out = ASYMHandle{};
  return 0;
}

namespace {
struct ExpError {
  int code = 0;
  std::string text;
};
ExpError g_error;
}  // namespace

int expErrGet() { return g_error.code; }

void expErrSet(int code, const char* text) {
  g_error.code = code;
  g_error.text = text ? text : "";
  if (g_error.text.size() > 256) g_error.text.resize(254);
}

void expErrClear() { g_error.code = 0; }
const char* expErrText() { return g_error.text.c_str(); }

std::string expErrPrint(const char* prefix) {
  return std::string(prefix ? prefix : "") + "No current error in the  EXP module.";
}

namespace {
ExpActions g_placeholder;
ExpActions* g_actions = nullptr;
}  // namespace

ExpActions* expActions() { return g_actions ? g_actions : &g_placeholder; }
void expActionsSet(ExpActions* actions) { g_actions = actions; }

int ExpActions::expHandleCompare(ASYMHandle a, ASYMHandle b) {
  if (a.decl == b.decl) return 0;
  return std::less<DeclEntity*>()(a.decl, b.decl) ? 1 : 2;
}

int ExpActions::expPragma(ASYMHandle, ExpToken, void* args) {
  lsDestroy(static_cast<Ls*>(args));
  return 0;
}

}  // namespace ada
