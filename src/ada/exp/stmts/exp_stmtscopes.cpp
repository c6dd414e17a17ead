// The statements that open a scope or declare something: labels, loops
// with their parameters, blocks, body ends, exception handlers with the
// raise statements inside them, and accept statements.
#include <cstdint>
#include <string>

#include "ada/decl/ac_construct.h"
#include "ada/decl/al.h"
#include "ada/decl/asym.h"
#include "ada/decl/dec.h"
#include "ada/decl/refs/dec_refs.h"
#include "ada/exp/rslv/rslv.h"
#include "ada/exp/rslv/rslv_checks.h"
#include "ada/exp/rslv/rslv_compat.h"
#include "ada/exp/rslv/rslv_match.h"
#include "ada/exp/rslv/rslv_ops.h"
#include "ada/exp/stmts/exp_stmts.h"
#include "ada/front/stmt.h"
#include "util/containers/ls.h"
#include "util/memory/mem.h"

namespace ada {
namespace {

// Returned when a loop, block or handler scope is asked for in a region where statements cannot
// stand, or when a loop's context has no symbol.
constexpr int kScopesNoRegion = 124;
// Set with the range's text when loop bounds share no single type; the loop parameter is still
// declared.
constexpr int kScopesBoundsTypes = 184;
// Reported when the accept's entry lookup fails with ASYM_LOOKUP_FAILED.
constexpr int kScopesAsymLookupFailed = 123;
// Reported when package standard lacks Exception_Id or Exception_Occurrence for a choice
// parameter.
constexpr int kScopesNoExceptions = 180;

int scopesOk() { return exp_ErrSet(EXP_OK, ""); }

int scopesFailed() {
  // Both the symbol and statement module errors are cleared so neither leaks into a later action.
  asymErrClear();
  stmtErrClear();
  return exp_ErrSet(EXP_SERVICE_FAILED, "");
}

// Narrows to 16 bits for reference positions; a column above 65535 wraps.
std::uint16_t scopesColumn(int column) { return static_cast<std::uint16_t>(column); }

// Declares a loop, block, handler or accept scope symbol in the region.
int scopesAddScope(const ASYMHandle& region, const char* name, DeclEntity* decl, int kind, ASYMHandle* out) {
  AsymScopeRequest request;
  request.scope = region;
  request.name = name;
  request.decl = decl;
  // The scope symbol's declaration and its handle's declaration are the same entity.
  request.handleDecl = decl;
  request.kind = kind;
  request.out = out;
  return asymAddScopeSymbol(request);
}

// A loop or block statement: its declaration and scope in the region.
int scopesStatement(bool loop, ASYMHandle region, ExpToken name, int line, int column, ASYMHandle* out) {
  if (out) *out = ASYMHandle{};
  // Checked before anything is created, so a bad region leaves no declaration behind.
  if (!exp_RegionHoldsStatements(region)) return exp_ErrSet(kScopesNoRegion, "");
  ALStore* store = rslvStore();
  // An unnamed loop or block is declared with empty text.
  const char* text = name.text ? name.text : "";
  DeclEntity* decl = nullptr;
  DeclEntity* scopeDecl = nullptr;
  // Only the block variant yields a scope declaration, which is not used further here.
  const int st = loop ? acLoopStmt(store, region.decl, text, &decl)
                      : acBlockStmt(store, region.decl, text, &decl, &scopeDecl);
  if (st != 0 || !decl) return scopesFailed();
  ASYMHandle made;
  // Loops and blocks alike are entered as ASYM_BLOCK scopes.
  if (scopesAddScope(region, text, decl, ASYM_BLOCK, &made) != 0 || asymHandleIsNull(made)) return scopesFailed();
  acRefOriginLink(store, decl, line, scopesColumn(column));
  decAddDeclaredEntity(decl);
  // *out is only set once every step has succeeded.
  if (out) *out = made;
  return scopesOk();
}

// The type of Integer of package standard, or the EXP code of its absence.
int scopesIntegerType(DeclEntity** out) {
  *out = nullptr;
  ASYMHandle integer;
  // A nonzero status from asymStdInteger selects the EXP code: no standard, no Integer type, or a
  // service failure; the symbol error is cleared first.
  if (int st = asymStdInteger(&integer)) {
    asymErrClear();
    return exp_ErrSet(st == ASYM_NO_STANDARD ? EXP_NO_STANDARD
                      : st == ASYM_NO_INTEGER ? EXP_NO_INTEGER_TYPE
                                              : EXP_SERVICE_FAILED,
                      "");
  }
  // When Integer yields no type of its own, its declaration itself is used as the type.
  if (alTypeOf(rslvStore(), integer.decl, out) != 0 || !*out) *out = integer.decl;
  return 0;
}

bool scopesUniversalInteger(const RslvExpr* bound) {
  // A bound counts only when it is resolved and rslv_UniversalKind gives 1 for its type.
  return bound && bound->resolved && rslv_UniversalKind(bound->resolved->type) == 1;
}

// The type both bounds share by the simple rules: Integer for two universal
// integers, the one type of two resolved bounds; null when neither applies.
int scopesBoundsSimpleType(const RslvExpr* low, const RslvExpr* high, DeclEntity** type) {
  *type = nullptr;
  if (scopesUniversalInteger(low) && scopesUniversalInteger(high)) return scopesIntegerType(type);
  // low and high must be non-null here; this rule applies only when both are resolved to the very
  // same type entity.
  if (low->resolved && high->resolved && low->resolved->type == high->resolved->type) *type = low->resolved->type;
  // Returning 0 with *type null means neither rule applied, not an error.
  return 0;
}

// The one common type of the bounds' possible types, or null.
DeclEntity* scopesCommonType(RslvExpr* low, RslvExpr* high) {
  Ls* common = nullptr;
  // The common types are computed in the scope of the low bound for both bounds.
  rslvCommonTypes2(low->scope, low->possibleTypes, high->possibleTypes, &common);
  const int n = common ? lsSize(common) : 0;
  // Only exactly one common type counts: with two candidates the result is null; list cells are
  // numbered from 1.
  DeclEntity* type = n == 1 ? static_cast<DeclEntity*>(rslvCellGet(common, 1)) : nullptr;
  if (common) lsDestroy(common);
  return type;
}

// The type of a loop parameter over two bounds; *dropped when the bounds
// have no single type they can both take (the range is then left out).
int scopesBoundsType(RslvExpr* low, RslvExpr* high, DeclEntity** type, bool* dropped) {
  *dropped = false;
  // A nonzero code here can only come from scopesIntegerType.
  if (int code = scopesBoundsSimpleType(low, high, type)) return code;
  if (*type) return 0;
  // Second try: the discrete checks narrow each bound's possible types; their errors are ignored.
  rslvExprDiscreteCheck(low);
  rslvExprDiscreteCheck(high);
  rslvErrClear();
  DeclEntity* common = scopesCommonType(low, high);
  if (!common) {
    // Third try: folding the universal bounds may let the simple rules apply, otherwise common
    // types are recomputed on the folded bounds.
    rslvUniversalFold(low);
    rslvUniversalFold(high);
    rslvErrClear();
    if (int code = scopesBoundsSimpleType(low, high, type)) return code;
    if (*type) return 0;
    common = scopesCommonType(low, high);
  }
  // Both bounds must resolve to the common type; any failure drops the range instead of failing
  // the loop, and still returns 0.
  if (!common || rslvResolveExprToType(low, common) != 0 || rslvResolveExprToType(high, common) != 0) {
    rslvErrClear();
    *dropped = true;
    return 0;
  }
  *type = common;
  return 0;
}

// The type a named range gives its parameter: the subtype it names, or the
// resolved type (of A'Range, say).
DeclEntity* scopesNamedRangeType(const RslvName* name) {
  if (!name || !name->resolved) return nullptr;
  // A quote in the text marks an attribute such as A'Range; then the resolved type is used even
  // when an entity is set, while a plain name such as T gives T's declaration.
  const bool attribute = name->text && std::string(name->text).find('\'') != std::string::npos;
  if (!asymHandleIsNull(name->resolved->entity) && !attribute) return asymHandleDecl(name->resolved->entity);
  return name->resolved->type;
}

// The nearest exception handler around the declaration, or null.
DeclEntity* scopesEnclosingHandler(DeclEntity* decl) {
  ALStore* store = rslvStore();
  // Walks parents for at most 10000 steps, so a cyclic parent chain cannot loop forever; a failing
  // alParent ends the walk with null.
  for (int i = 0; decl && i < 10000; ++i) {
    if (alIsExceptionHandler(store, decl)) return decl;
    DeclEntity* parent = nullptr;
    if (alParent(store, decl, &parent) != 0) return nullptr;
    decl = parent;
  }
  return nullptr;
}

// Declares the choice parameter of a handler as an Exception_Occurrence.
int scopesChoiceParameter(const ASYMHandle& handler, ExpStringRef* parameter, int line, int column) {
  ALStore* store = rslvStore();
  ASYMHandle occurrence;
  if (int st = asymStdExceptionOccurrence(&occurrence)) {
    asymErrClear();
    return exp_ErrSet(st == ASYM_NO_STANDARD                                        ? EXP_NO_STANDARD
                      : st == ASYM_NO_EXCEPTION_ID || st == ASYM_NO_EXCEPTION_OCCURRENCE ? kScopesNoExceptions
                                                                                      : EXP_SERVICE_FAILED,
                      "");
  }
  DeclEntity* type = nullptr;
  // As for Integer, the occurrence declaration itself is used when it yields no type.
  if (alTypeOf(store, occurrence.decl, &type) != 0 || !type) type = occurrence.decl;
  DeclEntity* object = nullptr;
  if (acExcptnObjectDecl(store, handler.decl, parameter->text, &object) != 0 || !object) return scopesFailed();
  // The object's origin is the parameter's position, while its typed relation takes the handler's
  // line and column.
  acRefOriginLink(store, object, parameter->line, scopesColumn(parameter->column));
  if (acObjectDeclInfo(store, object, 0, 0, "") != 0 || acTypedRelAdd(store, object, type, line, scopesColumn(column)))
    return scopesFailed();
  ASYMHandle made;
  // The symbol goes into the handler's scope so names in the handler body find it; the returned
  // handle is not used.
  if (asymAddObject(handler, parameter->text, object, type, &made) != 0) return scopesFailed();
  decAddDeclaredEntity(object);
  return 0;
}

// The exceptions a handler handles, as a cell list of declarations; "others"
// declares its exception object in the region. 0, or 187.
int scopesHandled(const ASYMHandle& region, Ls* choices, int line, int column, Ls* handled, int* others) {
  ALStore* store = rslvStore();
  // Choices are numbered from 1; null entries are skipped.
  for (int i = 1, n = lsSize(choices); i <= n; ++i) {
    auto* choice = static_cast<RslvChoice*>(lsGet(choices, i));
    if (!choice) continue;
    // A choice of kind 2 carries a name, which must already resolve to an entity; otherwise the
    // whole handler fails.
    if (choice->kind == 2) {
      auto* name = static_cast<RslvName*>(choice->first);
      if (!name || !name->resolved || asymHandleIsNull(name->resolved->entity)) return EXP_SERVICE_FAILED;
      rslvCellListAppend(handled, asymHandleDecl(name->resolved->entity));
    } else if (choice->kind == 4) {
      DeclEntity* decl = nullptr;
      // Each others choice declares a fresh object named "others", marked as an exception, with a
      // Handles reference from the region at the handler's position.
      if (acObjectDecl(store, region.decl, "others", nullptr, &decl) != 0 || !decl) return EXP_SERVICE_FAILED;
      acRefOriginLink(store, decl, line, scopesColumn(column));
      acExceptionKindSet(store, decl);
      DeclRef* ref = nullptr;
      acRefAdd(store, region.decl, decl, DR_HANDLES, &ref);
      if (ref) acRefPositionSet(store, ref, line, scopesColumn(column));
      rslvCellListAppend(handled, decl);
      *others = 1;
    } else {
      // Any other choice kind fails the handler; entries already appended stay in handled for the
      // caller to destroy.
      return EXP_SERVICE_FAILED;
    }
  }
  return 0;
}

}  // namespace

// ---- labels ----

int expStmtLabel(ASYMHandle region, ExpToken label) {
  // A statement without label text declares nothing.
  if (!label.text) return scopesOk();
  ALStore* store = rslvStore();
  DeclEntity* decl = nullptr;
  if (acLabel(store, region.decl, label.text, &decl) != 0 || !decl) return scopesFailed();
  acRefOriginLink(store, decl, label.line, scopesColumn(label.column));
  ASYMHandle made;
  if (asymAddSymbol(region, label.text, decl, decl, ASYM_LABEL, &made) != 0) return scopesFailed();
  decAddDeclaredEntity(decl);
  // stmtLabel runs last; its failure still leaves the declaration and symbol in place.
  return stmtLabel() == 0 ? scopesOk() : scopesFailed();
}

// ---- loops ----

int expStmtLoop(ASYMHandle region, const char*, ExpToken name, int line, int column, ASYMHandle* out) {
  // The labels are not used here.
  return scopesStatement(true, region, name, line, column, out);
}

int expStmtLoopHead(ASYMHandle region, const char* labels, ExpToken name, void* schemeNode, int line, int column) {
  auto* scheme = static_cast<RslvIterScheme*>(schemeNode);
  const int status = stmtLoopHead(asymHandleDecl(region), labels, name.text, scheme, line, column);
  // The scheme is freed after stmtLoopHead whatever its status.
  rslvFreeIterScheme(scheme);
  return status == 0 ? scopesOk() : scopesFailed();
}

int expIteration(ASYMHandle region, int line, int column, ExpToken name, int, void* rangeNode, void** out) {
  if (out) *out = nullptr;
  auto* range = static_cast<RslvDscrRng*>(rangeNode);
  ALStore* store = rslvStore();
  // The declaration position starts at the parameter's name and moves to the range's name when the
  // range is named.
  int declLine = name.line;
  int declColumn = name.column;
  DeclEntity* type = nullptr;
  if (range) {
    // A range of kind 1 holds bounds, and bounds of kind 1 hold a name, as does a range of kind 2;
    // only these cases yield a named range.
    auto* bounds = range->kind == 1 ? static_cast<RslvRng*>(range->first) : nullptr;
    const RslvName* named = range->kind == 2                  ? static_cast<const RslvName*>(range->first)
                            : bounds && bounds->kind == 1 ? static_cast<const RslvName*>(bounds->first)
                                                              : nullptr;
    if (named) {
      declLine = named->line;
      declColumn = named->column;
      type = scopesNamedRangeType(named);
    } else if (bounds && bounds->kind == 2 && bounds->first && bounds->second) {
      declColumn = 0;
      bool dropped = false;
      auto* low = static_cast<RslvExpr*>(bounds->first);
      auto* high = static_cast<RslvExpr*>(bounds->second);
      if (int code = scopesBoundsType(low, high, &type, &dropped)) {
        // A failure finding Integer frees the range and returns that code with no parameter
        // declared.
        rslvFreeDscrRng(range);
        return code;
      }
      if (dropped) {
        // Bounds without one type they share: the parameter is still
        // declared, without the range.
        exp_ErrSet(kScopesBoundsTypes, range->text ? range->text : "");
        rslvFreeDscrRng(range);
        // range is nulled so the scheme below is built without it.
        range = nullptr;
      }
    }
  }
  if (!type) {
    ASYMHandle undefined;
    // With no type from either route, the standard's undefined type is used.
    asymStdUndefinedType(&undefined);
    type = undefined.decl;
  }
  DeclEntity* decl = nullptr;
  ASYMHandle made;
  // The declaration takes the range's position where one was chosen, while the origin link below
  // keeps the name's position.
  if (acIteration(store, region.decl, name.text ? name.text : "", type, declLine, scopesColumn(declColumn), &decl) !=
          0 ||
      !decl) {
    rslvFreeDscrRng(range);
    return scopesFailed();
  }
  acRefOriginLink(store, decl, name.line, scopesColumn(name.column));
  if (asymAddSymbol(region, name.text ? name.text : "", decl, decl, ASYM_OBJECT, &made) != 0) {
    rslvFreeDscrRng(range);
    return scopesFailed();
  }
  decAddDeclaredEntity(decl);
  // The range, possibly null, is not freed after this point; the scheme is built from it and the
  // parameter's handle.
  RslvIterScheme* scheme = rslvCreateIterSchemeFor(line, column, name.text, range, made);
  if (out) {
    *out = scheme;
  } else {
    rslvFreeIterScheme(scheme);
  }
  return scopesOk();
}

int expStmtEndLoop(ASYMHandle region, int, int, int, int) {
  return stmtEndLoop(asymHandleDecl(region)) == 0 ? scopesOk() : scopesFailed();
}

int expEndLoopContext(ASYMHandle region, void* name) {
  // The end name is freed first so every path frees it.
  rslvFreeName(static_cast<RslvName*>(name));
  // A region with no symbol reports 124 instead of ending a scope.
  if (asymHandleKind(region) == ASYM_NO_SYMBOL) return exp_ErrSet(kScopesNoRegion, "");
  return asymScopeEnd(region) == 0 ? scopesOk() : scopesFailed();
}

// ---- blocks and bodies ----

int expStmtBlock(ASYMHandle region, const char*, ExpToken name, int line, int column, ASYMHandle* out) {
  if (out) *out = ASYMHandle{};
  // Checked here before stmtBlock, so stmtBlock only runs for regions that hold statements;
  // scopesStatement repeats the check.
  if (!exp_RegionHoldsStatements(region)) return exp_ErrSet(kScopesNoRegion, "");
  // The status of stmtBlock is ignored.
  stmtBlock();
  return scopesStatement(false, region, name, line, column, out);
}

int expStmtBlockBegin(ASYMHandle region, const char* labels, int, int) {
  if (stmt_BlockBeginNodeAdd(asymHandleDecl(region), labels) == 0) return scopesOk();
  // Only a return outside its body is translated with its text; every other failure is a service
  // failure.
  if (stmtErrGet() == STMT_RETURN_OUTSIDE) return exp_ErrFromStmt();
  return scopesFailed();
}

int expStmtEndBlock(ASYMHandle region) {
  return stmt_EndBlockNodeAdd(asymHandleDecl(region)) == 0 ? scopesOk() : scopesFailed();
}

int expStmtEndBody(ASYMHandle region) {
  return stmt_BodyEndNodeAdd(asymHandleDecl(region)) == 0 ? scopesOk() : scopesFailed();
}

int exp_EndNameModeOn() {
  // Always returns 0 and leaves the module's error state as it is.
  exp_EndRefOn();
  return 0;
}

int exp_EndNameModeOff() {
  exp_EndRefOff();
  return 0;
}

// ---- exceptions ----

int expStmtExcptHandler(ASYMHandle region, int line, int column, void* choiceName, void* choices, ASYMHandle* out) {
  if (out) *out = ASYMHandle{};
  auto* parameter = static_cast<ExpStringRef*>(choiceName);
  auto* list = static_cast<Ls*>(choices);
  Ls* handled = nullptr;
  // done frees the choice parameter, the choice list and the handled list on every path.
  auto done = [&](int code) {
    exp_CBStringRefFree(parameter);
    if (list) lsDestroy(list);
    if (handled) lsDestroy(handled);
    return code;
  };
  ALStore* store = rslvStore();
  // The graph node for the handler is added first, even when there are no choices.
  if (stmtExceptionWhen(asymHandleDecl(region)) != 0) return done(scopesFailed());
  // With no choices no handler is declared and *out stays null.
  if (!list) return done(scopesOk());
  if (!exp_RegionHoldsStatements(region)) return done(exp_ErrSet(kScopesNoRegion, ""));
  handled = rslvCellListNew();
  int others = 0;
  if (scopesHandled(region, list, line, column, handled, &others) != 0) return done(scopesFailed());
  DeclEntity* decl = nullptr;
  if (acExceptionHandler(store, region.decl, handled, others, line, scopesColumn(column), &decl) != 0 || !decl)
    return done(scopesFailed());
  acRefOriginLink(store, decl, line, scopesColumn(column));
  ASYMHandle made;
  // The handler's scope is unnamed.
  if (scopesAddScope(region, "", decl, ASYM_EXCEPTION, &made) != 0 || asymHandleIsNull(made))
    return done(scopesFailed());
  if (parameter && parameter->text) {
    // A failing choice parameter leaves the handler declared but *out unset.
    if (int code = scopesChoiceParameter(made, parameter, line, column)) return done(code);
  }
  if (out) *out = made;
  return done(scopesOk());
}

int expStmtRaise(ASYMHandle region, const char* labels, void* nameNode, int line, int column, int, int) {
  auto* name = static_cast<RslvName*>(nameNode);
  DeclEntity* ctx = asymHandleDecl(region);
  int status = 0;
  if (name) {
    // A named raise goes to stmtRaise and the name is freed after the call.
    status = stmtRaise(ctx, labels, name);
    rslvFreeName(name);
  } else {
    // A bare re-raise adds an implicit Raise reference to the nearest enclosing handler, if any,
    // before stmtReraise.
    if (DeclEntity* handler = scopesEnclosingHandler(ctx))
      acImplicitRaiseAdd(rslvStore(), handler, line, scopesColumn(column));
    status = stmtReraise(ctx, labels);
  }
  // Any failure is translated through exp_ErrFromStmt, unlike the other actions in this file.
  return status == 0 ? scopesOk() : exp_ErrFromStmt();
}

// ---- accept statements ----

int expStmtAccept(ASYMHandle region, const char* labels, ExpToken name, int line, int column, ASYMHandle* out) {
  if (out) *out = ASYMHandle{};
  ALStore* store = rslvStore();
  // The graph node comes first; without a name nothing is declared.
  if (stmtAccept(asymHandleDecl(region), labels) != 0) return exp_ErrFromStmt();
  if (!name.text) return scopesOk();
  // The accept is named after the entry of the task it is in.
  char* longName = nullptr;
  ASYMHandle unit = asymEnclosingScopeSkipping(region, 1, 1);
  ASYMHandle entry;
  // The entry's long name is copied when found; otherwise the accept is declared with a null long
  // name.
  if (asymLookupEntryDecl(unit, name.text, &entry) == 0 && entry.decl && entry.decl->longName) {
    longName = memString(entry.decl->longName, "acAccept");
  }
  // Lookup errors are cleared, so a missing entry does not fail the accept.
  asymErrClear();
  DeclEntity* decl = nullptr;
  DeclEntity* scopeDecl = nullptr;
  if (acAccept(store, region.decl, name.text, longName, &decl, &scopeDecl) != 0 || !decl) return scopesFailed();
  acRefOriginLink(store, decl, line, scopesColumn(column));
  ASYMHandle made;
  if (scopesAddScope(region, name.text, decl, ASYM_ENTRY, &made) != 0 || asymHandleIsNull(made))
    return scopesFailed();
  if (out) *out = made;
  return scopesOk();
}

int expAcceptEntryIndex(ASYMHandle, const char*, void* index) {
  // The entry index is only freed; it is not checked.
  rslvFreeExpr(static_cast<RslvExpr*>(index));
  return scopesOk();
}

int expStmtAcceptDo(ASYMHandle region, const char* labels, int hasDo) {
  ALStore* store = rslvStore();
  std::int16_t scopeKind = 6;
  alScopeStmtKind(store, asymHandleDecl(region), &scopeKind);
  // Any scope kind other than 2, including the default 6 when nothing is set, returns OK with
  // nothing done.
  if (scopeKind != 2) return scopesOk();
  if (hasDo && stmt_BlockBeginNodeAdd(region.decl, labels) != 0) return scopesFailed();
  ASYMHandle entry;
  if (int st = asymLookupAcceptEntry(region, &entry)) {
    asymErrClear();
    return exp_ErrSet(st == ASYM_LOOKUP_FAILED ? kScopesAsymLookupFailed : EXP_SERVICE_FAILED, "");
  }
  // With no entry found the accept is left unlinked and OK is returned.
  if (asymHandleIsNull(entry)) return scopesOk();
  // The entry and the accept are joined as spec and body both in the declaration store and among
  // the symbols.
  if (acSpecLink(store, entry.decl, region.decl) != 0 || asymJoinSpecBody(entry, region) != 0) return scopesFailed();
  return scopesOk();
}

// stmtAcceptEnd receives no arguments; the region, labels, do flag and end position are all
// unused.
int expStmtAcceptEnd(ASYMHandle, const char*, int, int, int) {
  // The parser hands over the region around the accept statement, which
  // stays open; the accept's own scope ends with its end name (do part) or
  // is simply left.
  return stmtAcceptEnd() == 0 ? scopesOk() : scopesFailed();
}

}  // namespace ada
