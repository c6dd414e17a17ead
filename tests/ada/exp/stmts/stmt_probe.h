// The analysis's actions with the compilation unit opening package P, noting
// every statement or representation clause action that fails.
#pragma once

#include <string>
#include <vector>

#include "ada/exp/exp.h"
#include "ada/front/pars_semantic_fixture.h"

namespace adatest {

class StmtProbe : public UnitInP {
 public:
  // "row code text" of each action of the statement rows that failed.
  std::vector<std::string> failures;

#define KW_PROBE_ROW(name, params, args) \
  int name params override { return logged(#name, UnitInP::name args); }
  KW_EXP_STMT_ACTIONS(KW_PROBE_ROW)
#undef KW_PROBE_ROW

 private:
  int logged(const char* row, int status) {
    if (status != 0) failures.push_back(std::string(row) + " " + std::to_string(status) + " " + ada::expErrTextGet());
    return status;
  }
};

}  // namespace adatest
