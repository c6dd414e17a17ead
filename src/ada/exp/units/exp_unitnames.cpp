/*
 * Builds texts and positions from a unit's dotted name, held as a list of ExpStringRef components
 * counted from 1. It gives the full expanded text, the parent's text, and the position of the
 * parent's name. It also wraps the library-symbol replacement so that a failure becomes an EXP
 * code. Each text is a new heap string tagged with the name of the function that made it.
 */
#include "ada/exp/units/exp_unitnames.h"

#include <string>

#include "ada/decl/asym.h"
#include "util/containers/ls.h"
#include "util/memory/mem.h"

namespace ada {

namespace {

const ExpStringRef* unitNamePart(Ls* name, int position) {
  return static_cast<const ExpStringRef*>(lsGet(name, position));
}

// Components first..last (1-based, inclusive) joined by ".".
char* unitNameJoin(Ls* name, int last, const char* tag) {
  // A null component or text adds only its dot, so the parts A, null, C join to A..C.
  std::string text;
  for (int i = 1; i <= last; ++i) {
    const ExpStringRef* part = unitNamePart(name, i);
    if (i > 1) text += '.';
    if (part && part->text) text += part->text;
  }
  return memString(text.c_str(), tag);
}

}  // namespace

char* exp_ExpandedNameText(Ls* name) {
  if (!name) return nullptr;
  return unitNameJoin(name, lsSize(name), "exp_ExpandedNameText");
}

// For A.B.C the parent text is A.B.
char* exp_ParentNameText(Ls* name) {
  if (!name || lsSize(name) < 2) return nullptr;
  return unitNameJoin(name, lsSize(name) - 1, "exp_ParentNameText");
}

ExpPosition exp_ParentNamePosition(Ls* unitName, Ls* separateParent) {
  const ExpStringRef* part = nullptr;
  // A non-empty separate parent takes precedence over the unit name. For separate (P.Q) the
  // position is that of Q.
  if (separateParent && lsSize(separateParent) > 0) {
    part = unitNamePart(separateParent, lsSize(separateParent));
  } else if (unitName && lsSize(unitName) >= 2) {
    part = unitNamePart(unitName, lsSize(unitName) - 1);
  }
  return part ? exp_PositionMake(part->line, part->column) : ExpPosition{};
}

int exp_UnitSymbolReplace(const ASYMHandle& earlier, const ASYMHandle& parent, const char* name, DeclEntity* decl,
                          int specFlag, int kind, ASYMHandle* out) {
  // Any nonzero result becomes EXP_SERVICE_FAILED. On success, 0 is returned and the error state
  // is not touched.
  if (asymReplacePU(earlier, parent, name, decl, specFlag, kind, out) != 0) return exp_ErrSet(EXP_SERVICE_FAILED, "");
  return 0;
}

}  // namespace ada
