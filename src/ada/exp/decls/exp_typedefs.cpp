// The type definitions that the declaration module builds from what the
// parser hands over (derived, enumeration, numeric, record, interface and
// generic formal types), and private types.
#include "ada/exp/decls/exp_typedefs.h"

#include "ada/decl/ac_construct.h"
#include "ada/decl/dec.h"
#include "ada/exp/decls/exp_typedefs_internal.h"
#include "ada/exp/rslv/rslv.h"
#include "ada/exp/rslv/rslv_checks.h"
#include "ada/exp/rslv/rslv_match.h"
#include "util/containers/ls.h"

namespace ada {

namespace {

using namespace typedefs;

// "Only tagged types may be abstract."
constexpr int kTdAbstractUntagged = 169;

void tdListFree(void* list) {
  if (list) lsDestroy(static_cast<Ls*>(list));
}

// The bounds of a fixed point constraint's range pass the real check; its
// verdict is left to the declaration module.
void tdFixedBoundsCheck(const RslvFixedPointC* constraint) {
  const RslvRng* range = constraint ? constraint->range : nullptr;
  if (!range || range->kind != 2) return;
  for (void* bound : {range->first, range->second}) {
    if (bound) rslvExprRealCheck(static_cast<RslvExpr*>(bound));
  }
  rslvErrClear();
}

}  // namespace

void exp_TypeServicesInstall() {
  DecResolver resolver = decResolver();
  resolver.exprResolve = rslvMakeExprResolvedCheck;
  decResolverSet(resolver);
}

int expDerivedTyDef(ASYMHandle type, int isAbstract, void* subtype, void* interfaces, int line, int column,
                    ASYMHandle* def) {
  DeclEntity* definition = nullptr;
  int st = decDerivedTyDef(type, isAbstract, static_cast<RslvSubtyInd*>(subtype), static_cast<Ls*>(interfaces),
                           line, column, &definition);
  tdListFree(interfaces);
  if (def) *def = definitionHandle(definition);
  return fromDec(st);
}

int expEnumTyDef(ASYMHandle type, int line, int column, ASYMHandle* def) {
  DeclEntity* definition = nullptr;
  int st = decEnumTyDef(type, line, column, &definition);
  if (def) *def = definitionHandle(definition);
  return fromDec(st);
}

int expIntegerTyDef(ASYMHandle type, void* range, int line, int column) {
  return fromDec(decIntegerTyDef(type, static_cast<RslvRng*>(range), line, column));
}

int expModularTyDef(ASYMHandle type, void* expr, int line, int column) {
  return fromDec(decModularTyDef(type, static_cast<RslvExpr*>(expr), line, column));
}

int expFloatPointTyDef(ASYMHandle type, void* constraint, int line, int column) {
  return failedIfDec(decFloatPointTyDef(type, static_cast<RslvFltgPointC*>(constraint), line, column));
}

int expFixedPointTyDef(ASYMHandle type, void* constraint, int line, int column) {
  auto* fixed = static_cast<RslvFixedPointC*>(constraint);
  tdFixedBoundsCheck(fixed);
  return failedIfDec(decFixedPointTyDef(type, fixed, line, column));
}

int expRecTyDef(ASYMHandle type, int line, int column, int isAbstract, int tagged, int limited, ASYMHandle* def) {
  DeclEntity* definition = nullptr;
  int st = decRecTyDef(type, line, column, isAbstract, tagged, limited, &definition);
  if (def) *def = definitionHandle(definition);
  return fromDec(st);
}

int expInterfaceTyDef(ASYMHandle type, int limited, int task, int isProtected, int synchronized, void* interfaces,
                      int line, int column) {
  decInterfaceTyDef(type, limited, task, isProtected, synchronized, static_cast<Ls*>(interfaces), line, column);
  decErrClear();
  // The declaration module reads the interfaces without keeping them.
  tdListFree(interfaces);
  return ok();
}

int expGenFormalTyDef(ASYMHandle type, int line, int column, int kind) {
  return failedIfDec(decGenFormalTypeText(type, line, column, static_cast<std::int16_t>(kind)));
}

int expPrivTyDef(ASYMHandle type, int, int isAbstract, int tagged, int limited, int line, int column) {
  if (!type.decl) return ok();
  if (isAbstract && !tagged) return exp_ErrSet(kTdAbstractUntagged, "");
  // The store keeps no text of a private type's partial view (it clears the
  // type's text): the words are kept as its flags.
  if (acPrivateType(expStore(), type.decl, 0, isAbstract, tagged, limited, 0, nullptr) != 0) return exp_ServiceFailed();
  if (tagged) {
    decCreateClassType(type, line, column, nullptr, nullptr);
    decErrClear();
  }
  return failedIfDec(decPrivTypeEqualityAdd(type, line, column));
}

}  // namespace ada
