// The Ada analysis driver's state, shared by its sources.
#pragma once

#include <string>

#include "cfront/kenc_host.h"

namespace ada {

struct KenadaState {
  KencHostCallback callback = nullptr;
  int phase = 0;
  int stopped = 0;       // the host stopped the run
  int status = 0;        // 33 after a circular dependency or a missing package Standard
  int preprocKind = 2;   // PreprocKind as read
  int dialect = 0;       // 0 Ada 83, 1 Ada 95, 2 later
  std::string currentFile;  // the file last announced with code 11 or 13 (empty: none)
  int parseStop = 0;     // checked by adadbParse before each file
};

KenadaState& kenada_state();

}  // namespace ada
