// The declaration module's state, shared by its files.
#pragma once

#include "ada/decl/dec.h"

struct Ls;

namespace ada {

struct DecState {
  ALStore* store = nullptr;
  int errCode = 0;
  char* errText = nullptr;
  Ls* declared = nullptr;       // DeclEntity* items, not owned
  Ls* pendingArrays = nullptr;  // ASYMHandle copies (asymHandleListNew), or null
  DecResolver resolver;
  DecMsgCallback msgCallback = nullptr;
};

extern DecState g_dec;

// Destroys the pending-arrays list.
void dec_PendingArraysDrop();
// Sets 139 with the text "" and returns it.
int dec_Failed();

}  // namespace ada
