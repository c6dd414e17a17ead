#include "ada/exp/exp.h"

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

int expErrGet() { return 0; }
void expErrClear() {}
const char* expErrText() { return ""; }

std::string expErrPrint(const char* prefix) {
  return std::string(prefix ? prefix : "") + "No current error in the  EXP module.";
}

}  // namespace ada
