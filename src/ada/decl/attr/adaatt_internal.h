// Shared between the attribute module's entries (adaatt.cpp) and its rules
// (adaatt_rules.cpp): the module state, the evaluation under way and the
// helpers the rules use on it.
#pragma once

#include <cstdint>

#include "ada/decl/attr/adaatt.h"

namespace ada {

struct AdaattState {
  ALStore* store = nullptr;
  // The result type of the prefix handle of the evaluation under way (the
  // function's result type for a function call used as prefix).
  DeclEntity* prefixResultType = nullptr;
  int errCode = 0;
};
extern AdaattState g_adaatt;

// One parameter of a reference: given or not, its type and static value.
struct AdaattParam {
  bool given = false;
  DeclEntity* type = nullptr;
  double value = 0.0;
};

// The reference being evaluated and where its results go.
struct AdaattEval {
  const char* name = nullptr;  // the designator, lower case
  DeclEntity* prefix = nullptr;
  std::int16_t prefixKind = 29;  // ALDeclKind of the prefix declaration
  AdaattParam first;
  AdaattParam second;
  std::int16_t* valueClass = nullptr;
  double* value = nullptr;
  DeclEntity** type = nullptr;
};

// Runs the rule of an attribute without parameters; 0 or the module code.
int adaatt_RuleNoParams(AdaattEval& eval);
// Runs the rule of an attribute with parameters; an attribute without such a
// rule leaves the outputs alone and gives 0.
int adaatt_RuleWithParams(AdaattEval& eval);
// Runs the clause rule of an attribute definition clause; 104 for an
// attribute without one.
int adaatt_RuleClause(AdaattEval& eval, RslvAttr* attribute, RslvExpr* value);

}  // namespace ada
