// What the type definition actions share: their status conventions.
#pragma once

#include "ada/decl/dec.h"
#include "ada/exp/exp.h"

namespace ada::typedefs {

// Success: code 0 with an empty text.
inline int ok() { return exp_ErrSet(EXP_OK, ""); }

// The status of a declaration-module operation: 0 for 0, else the EXP code
// of its DEC code with the DEC text; the DEC error is cleared.
inline int fromDec(int decStatus) {
  if (decStatus == 0) return ok();
  int code = exp_ErrFromDec(decStatus, decErrTextGet());
  decErrClear();
  return code;
}

// 187 for a failed declaration-module operation (the DEC error cleared).
inline int failedIfDec(int decStatus) {
  if (decStatus == 0) return ok();
  decErrClear();
  return exp_ServiceFailed();
}

// A definition handle: the type definition in its third word.
inline ASYMHandle definitionHandle(DeclEntity* definition) { return ASYMHandle{nullptr, nullptr, definition}; }

}  // namespace ada::typedefs
