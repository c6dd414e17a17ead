// The state of the declaration module's reference services, shared by the
// files of refs/.
#pragma once

#include <string>
#include <unordered_map>

struct Ls;

namespace ada {

struct DecRefsState {
  int recording = 1;        // while 0, decRefAdd records nothing
  int typeRefSeen = 1;      // set by decRefAdd on a reference to a type
  Ls* origins = nullptr;    // DeclEntity* cells, or null
  Ls* compUnits = nullptr;  // DeclEntity* items (the placeholders), not owned
  int linkParams = 0;       // the project option Ada_LinkParams
  std::unordered_map<int, std::string> externalNames;  // declaration id -> external name
};

extern DecRefsState g_decRefs;

// Module life, called from decInit, decFileReset and dec_Finish.
void dec_RefsInit();
void dec_RefsFileReset();
void dec_RefsFinish();

}  // namespace ada
