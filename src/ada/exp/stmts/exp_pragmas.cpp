// Pragmas: Elaborate_Body references, the interfacing pragmas' external
// names, priorities.
#include "ada/exp/stmts/exp_pragmas.h"

#include <strings.h>

#include <cstdint>

#include "ada/decl/ac_construct.h"
#include "ada/decl/asym.h"
#include "ada/decl/refs/dec_refs.h"
#include "ada/exp/rslv/rslv.h"
#include "util/containers/ls.h"
#include "util/memory/mem.h"

namespace ada {
namespace {

// The expression of an argument association (kind 1), or null.
RslvExpr* pragmaArgExpr(Ls* arguments, int position) {
  // Only associations of kind 1 carry an argument expression, in their second field; any other
  // kind yields null, so the callers skip that argument.
  auto* association = static_cast<RslvCmponAsc*>(lsGet(arguments, position));
  if (!association || association->kind != 1) return nullptr;
  return static_cast<RslvExpr*>(association->second);
}

// The declaration an argument names, or null.
DeclEntity* pragmaArgEntity(Ls* arguments, int position) {
  RslvExpr* expr = pragmaArgExpr(arguments, position);
  if (!expr || !expr->resolved || asymHandleIsNull(expr->resolved->entity)) return nullptr;
  return asymHandleDecl(expr->resolved->entity);
}

// The string value of an argument (without its quotes), or null.
const char* pragmaArgString(Ls* arguments, int position) {
  RslvExpr* expr = pragmaArgExpr(arguments, position);
  return expr && expr->resolved ? expr->resolved->stringValue : nullptr;
}

// Elaborate_Body: the package elaborates its own body; with arguments, the
// units named get ElaborateBody references.
void pragmaElaborateBody(const ASYMHandle& region, int line, int column, Ls* arguments) {
  if (!arguments || lsSize(arguments) == 0) {
    ALStore* store = rslvStore();
    DeclEntity* self = asymHandleDecl(region);
    DeclRef* ref = nullptr;
    if (self) acRefAdd(store, self, self, DR_IMPLICIT_ELABORATE_BODY, &ref);
    // ref stays null when the region has no declaration or acRefAdd creates none, so a position is
    // only set on a reference that exists.
    if (ref) acRefPositionSet(store, ref, line, static_cast<std::uint16_t>(column));
    return;
  }
  // With arguments, each argument that is resolved and has references gets them marked; the other
  // arguments are skipped without an error.
  for (int i = 1, n = lsSize(arguments); i <= n; ++i) {
    RslvExpr* expr = pragmaArgExpr(arguments, i);
    if (expr && expr->resolved && expr->resolved->references) decElaborateBodyRefMark(expr->resolved->references);
  }
}

}  // namespace

int expPragma(ASYMHandle region, ExpToken name, void* argumentList) {
  auto* arguments = static_cast<Ls*>(argumentList);
  const int count = arguments ? lsSize(arguments) : 0;
  DeclEntity* self = asymHandleDecl(region);
  // The match ignores case, so "ELABORATE_BODY" and "Elaborate_Body" both match.
  auto is = [&](const char* pragma) { return strcasecmp(name.text, pragma) == 0; };
  if (name.text && !asymHandleIsNull(region)) {
    if (is("elaborate_body")) {
      pragmaElaborateBody(region, name.line, name.column, arguments);
    } else if (is("import")) {
      decPragmaInterfacing(arguments);
    } else if (is("import_object")) {
      dec_PragmaArgsParse(arguments);
    } else if (is("interface_name") && count == 2) {
      DeclEntity* entity = pragmaArgEntity(arguments, 1);
      const char* external = pragmaArgString(arguments, 2);
      if (entity && external) decInterfaceNameSet(entity, external);
    } else if (is("export") && count == 3) {
      DeclEntity* entity = pragmaArgEntity(arguments, 2);
      const char* external = pragmaArgString(arguments, 3);
      if (entity && external) decExternalNameSet(entity, external);
    } else if (is("priority") && count >= 1) {
      RslvExpr* expr = pragmaArgExpr(arguments, 1);
      if (self && expr && expr->text) acDeclInfoAdd(self, "priority", expr->text);
    } else if (is("passive")) {
      if (self) acDeclInfoAdd(self, "priority", "passive");
    }
  }
  if (arguments) lsDestroy(arguments);
  return 0;
}

}  // namespace ada
