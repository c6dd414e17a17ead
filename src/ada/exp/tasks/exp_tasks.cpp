/*
 * Declares task and protected units, entries, entry bodies and entry barriers in the symbol table
 * and the declaration store. A TskUnit table holds what differs between task and protected units
 * (symbol kinds, allowed region kinds, constructors and spec lookup), so tskSpec and tskBody serve
 * both. tskBody sends a compilation unit placeholder to the subunit path and any other region to
 * the nested path. A body without a spec is still declared, with 125 left in the error state; the
 * body actions return that pending code after completing.
 */
#include "ada/exp/tasks/exp_tasks.h"

#include <cstdint>
#include <initializer_list>
#include <string>

#include "ada/decl/ac_construct.h"
#include "ada/decl/al.h"
#include "ada/decl/asym.h"
#include "ada/decl/dec.h"
#include "ada/exp/rslv/rslv.h"
#include "ada/exp/rslv/rslv_match.h"
#include "ada/exp/units/exp_context.h"
#include "ada/exp/units/exp_package.h"
#include "ada/front/adadecl.h"
#include "util/containers/ls.h"
#include "util/memory/mem.h"

namespace ada {

namespace {

// Declaration kinds (alDeclKind) of the regions that hold these units.
constexpr std::int16_t kTskPackageSpec = 21;
constexpr std::int16_t kTskPackageBody = 22;
constexpr std::int16_t kTskProcedure = 23;
constexpr std::int16_t kTskFunction = 24;
constexpr std::int16_t kTskTaskBody = 26;
constexpr std::int16_t kTskProtectedBody = 28;
constexpr std::int16_t kTskEntry = 8;
constexpr std::int16_t kTskEntryBody = 9;

// Passed to adadecrParseCount when a subunit body is counted.
constexpr int kTskCountBody = 1;

// Resets the error state to EXP_OK and returns the result, as each success path needs.
int tskDone() { return exp_ErrSet(EXP_OK, ""); }

// What differs between the task and the protected actions.
struct TskUnit {
  int specKind;      // symbol kind of a single unit
  int typeKind;      // symbol kind of a unit type
  int bodyKind;      // symbol kind of the body
  // Region kinds that may hold the unit's spec, besides loops, blocks and subprogram bodies.
  std::initializer_list<std::int16_t> specRegions;
  std::initializer_list<std::int16_t> bodyRegions;
  // Called with a null last argument by every caller here.
  int (*specDecl)(ALStore*, DeclEntity*, const char*, int, DeclEntity*, DeclEntity**, DeclEntity**);
  int (*bodyDecl)(ALStore*, DeclEntity*, const char*, DeclEntity*, DeclEntity**, DeclEntity**);
  // Finds the spec a body completes; its status goes through exp_BodyLookupCode.
  int (*specLookup)(const ASYMHandle&, const char*, ASYMHandle*);
};

// A task spec may sit in a package spec or body or a task body; a task body only in a package body
// or a task body.
const TskUnit kTask{ASYM_TASK,
                    ASYM_TASK_TYPE,
                    ASYM_TASK_BODY,
                    {kTskPackageSpec, kTskPackageBody, kTskTaskBody},
                    {kTskPackageBody, kTskTaskBody},
                    acTaskSpec,
                    acTaskBody,
                    asymLookupTaskSpecForBody};
// A protected spec also may sit in a protected body, and a protected body only in a package body
// or a protected body.
const TskUnit kProtected{ASYM_PROTECTED,
                         ASYM_PROTECTED_TYPE,
                         ASYM_PROTECTED_BODY,
                         {kTskPackageSpec, kTskPackageBody, kTskProtectedBody, kTskTaskBody},
                         {kTskPackageBody, kTskProtectedBody},
                         acProtectedSpec,
                         acProtectedBody,
                         asymLookupProtectedSpecForBody};

// 0 when the region (a loop or block, one of the kinds, or a subprogram
// body) may hold the unit; else 124, or 187 when its kinds are unreadable.
int tskRegionCheck(const ASYMHandle& region, std::initializer_list<std::int16_t> kinds) {
  ALStore* store = expStore();
  std::int16_t stmt = 0;
  std::int16_t kind = 0;
  // Either read failing is a service failure, before any kind is compared.
  if (alScopeStmtKind(store, region.decl, &stmt) != 0 || alDeclKind(store, region.decl, &kind) != 0) {
    return exp_ServiceFailed();
  }
  if (stmt == 1) return 0;
  for (std::int16_t k : kinds) {
    if (k == kind) return 0;
  }
  // A procedure or function region counts only as a body: kind 23 that is a body gives 0, a
  // procedure spec gives 124.
  if ((kind == kTskProcedure || kind == kTskFunction) && alIsBody(store, region.decl)) return 0;
  return exp_ErrSet(124, "");
}

const char* tskName(const ExpToken& name) { return name.text ? name.text : ""; }

int tskSpec(const TskUnit& unit, const ASYMHandle& region, ExpToken name, int isType, ASYMHandle* out) {
  ALStore* store = expStore();
  const char* simple = tskName(name);
  if (int code = tskRegionCheck(region, unit.specRegions)) return code;
  ASYMHandle partial;
  if (!isType) {
    Ls* same = nullptr;
    // The found list is freed before the status is checked, so it is released on every path.
    int status = asymLookupInScope(region, simple, region, &same);
    int found = lsSize(same);
    asymHandleListFree(same);
    if (status != 0) return exp_ServiceFailed();
    // 123 when the scope already holds anything of that name.
    if (found > 0) return exp_ErrSet(123, simple);
  } else {
    // A task or protected type completes an earlier incomplete or private
    // type of that name that has no full view yet.
    int status = asymLookupPartialView(region, simple, &partial);
    asymErrClear();
    // A failed lookup gives 123; any other nonzero status is a service failure.
    if (status == ASYM_LOOKUP_FAILED) return exp_ErrSet(123, simple);
    if (status != 0) return exp_ServiceFailed();
  }
  DeclEntity* decl = nullptr;
  // partial stays a null handle for a single unit.
  if (unit.specDecl(store, region.decl, simple, isType, partial.decl, &decl, nullptr) != 0 || !decl) {
    return exp_ServiceFailed();
  }
  decAddDeclaredEntity(decl);
  ASYMHandle h;
  // The symbol kind is the type kind for a type and the single unit kind otherwise.
  if (asymAddScopeSymbol({region, simple, decl, decl, 1, isType ? unit.typeKind : unit.specKind, &h}) != 0 ||
      acRefOriginLink(store, decl, name.line, name.column) != 0) {
    return exp_ServiceFailed();
  }
  if (out) *out = h;
  return tskDone();
}

// A body in a declarative part.
int tskNestedBody(const TskUnit& unit, const ASYMHandle& region, ExpToken name, ASYMHandle* out) {
  ALStore* store = expStore();
  const char* simple = tskName(name);
  if (int code = tskRegionCheck(region, unit.bodyRegions)) return code;
  ASYMHandle spec;
  int status = unit.specLookup(region, simple, &spec);
  // A zero code lets the body be declared even when no spec was found.
  if (int code = exp_BodyLookupCode(status, simple, &spec)) return code;
  DeclEntity* decl = nullptr;
  if (unit.bodyDecl(store, region.decl, simple, spec.decl, &decl, nullptr) != 0 || !decl) return exp_ServiceFailed();
  decAddDeclaredEntity(decl);
  ASYMHandle h;
  if (asymAddScopeSymbol({region, simple, decl, decl, 0, unit.bodyKind, &h}) != 0) return exp_ServiceFailed();
  if (asymHandleIsNull(spec)) {
    // 125 is set only when no earlier error is pending, yet the body stays declared and 0 is
    // returned.
    if (exp_ErrGet() == 0) exp_ErrSet(125, simple);
  } else if (asymJoinSpecBody(spec, h) != 0) {
    return exp_ServiceFailed();
  }
  if (acRefOriginLink(store, decl, name.line, name.column) != 0) return exp_ServiceFailed();
  if (out) *out = h;
  return 0;
}

// A body subunit (separate (P) task body T is ...), or a body at library
// level without a separate parent, which cannot be.
int tskSubunitBody(const TskUnit& unit, const ASYMHandle& region, ExpToken name, const ExpUnitLists& lists,
                   ASYMHandle* out, ASYMHandle* made) {
  ALStore* store = expStore();
  ExpUnitNames names;
  names.simple = tskName(name);
  names.unit = exp_PositionMake(name.line, name.column);
  // Position of the separate parent's name, taken even when there is none.
  names.parentPos = exp_ParentNamePosition(nullptr, lists.separateParent);
  if (char* separate = lists.separateParent ? exp_ExpandedNameText(lists.separateParent) : nullptr) {
    names.hasSeparate = true;
    // The expanded text is copied into names before the buffer is freed.
    names.separate = separate;
    memFree(separate, "exp_ExpandedNameText");
  }
  if (!names.hasSeparate) {
    // Refused: no unit takes the placeholder over, so it is handed to its
    // compilation, which frees it with the rest.
    if (acRefOriginLink(store, region.decl, 0, 0) != 0) return exp_ServiceFailed();
    return exp_ErrSet(124, "");
  }
  const char* simple = names.simple.c_str();
  ASYMHandle earlier;
  // Finds a body left by an earlier analysis, which this one replaces.
  if (asymLookupGlobalBodyReplacePU(simple, unit.bodyKind, nullptr, names.separateText(), &earlier) != 0) {
    asymErrClear();
    return exp_ServiceFailed();
  }
  ASYMHandle parent;
  ASYMHandle stub;
  ASYMHandle spec;
  int outOfDate = 0;
  int status = asymUnitContextOpen(simple, names.separateText(), unit.bodyKind, &parent, &stub, &spec, &outOfDate);
  // A pending lookup accepted by exp_UnitLookupPending lets the body be made anyway.
  if (status != 0 && !exp_UnitLookupPending(status, outOfDate, names.separateText(), names.simple)) {
    asymErrClear();
    return exp_ServiceFailed();
  }
  DeclEntity* decl = nullptr;
  if (unit.bodyDecl(store, region.decl, simple, spec.decl, &decl, nullptr) != 0 || !decl) return exp_ServiceFailed();
  decAddDeclaredEntity(decl);
  ASYMHandle h;
  if (int code = exp_UnitBodyEnter(region, names, decl, unit.bodyKind, earlier, parent, stub, &h)) return code;
  // A body that replaces the one an earlier analysis left is joined to its
  // spec as a first body is, so that its scope sees the spec's entries and
  // discriminants.
  if (!asymHandleIsNull(spec)) {
    if (asymJoinSpecBody(spec, h) != 0) return exp_ServiceFailed();
  } else if (asymHandleIsNull(earlier) && exp_ErrGet() == 0) {
    exp_ErrSet(125, simple);
  }
  adadecrParseCount(names.simple, names.separateText(), kTskCountBody, h);
  if (acRefOriginLink(store, decl, name.line, name.column) != 0) return exp_ServiceFailed();
  if (out) *out = h;
  *made = h;
  // The context clauses are applied last, to the new body's handle.
  if (int code = exp_UnitContextApply(h, lists.clauses, region.decl)) return code;
  return 0;
}

int tskBody(const TskUnit& unit, const ASYMHandle& region, ExpToken name, void* clauses, void* separateParent,
            ASYMHandle* out) {
  ExpUnitLists lists(nullptr, clauses, separateParent);
  // Cleared so the final exp_ErrGet sees only codes set by this action.
  expErrClear();
  ASYMHandle h;
  int code = 0;
  if (alIsCompUnitPlaceholder(expStore(), region.decl)) {
    code = tskSubunitBody(unit, region, name, lists, out, &h);
  } else {
    code = tskNestedBody(unit, region, name, &h);
    // The nested path leaves out to its caller; the subunit path sets it itself.
    if (code == 0 && out) *out = h;
  }
  if (code != 0) return code;
  exp_UnitNameRefsAdd(h, nullptr, lists.separateParent);
  // A pending code such as 125 is returned after all steps have succeeded.
  if (exp_ErrGet() == 0) return tskDone();
  return exp_ErrGet();
}

}  // namespace

int expTaskSpec(ASYMHandle region, ExpToken name, int isType, ASYMHandle* out) {
  return tskSpec(kTask, region, name, isType, out);
}

int expProtectedSpec(ASYMHandle region, ExpToken name, int isType, ASYMHandle* out) {
  return tskSpec(kProtected, region, name, isType, out);
}

int expTaskBody(ASYMHandle region, ExpToken name, void* clauses, void* separateParent, ASYMHandle* out) {
  return tskBody(kTask, region, name, clauses, separateParent, out);
}

int expProtectedBody(ASYMHandle region, ExpToken name, void* clauses, void* separateParent, ASYMHandle* out) {
  return tskBody(kProtected, region, name, clauses, separateParent, out);
}

int expEntryD(ASYMHandle region, ExpToken name, ASYMHandle* out) {
  ALStore* store = expStore();
  const char* simple = tskName(name);
  // Entries are declared only in a task or protected unit or type; any other region gives 124.
  switch (asymHandleKind(region)) {
    case ASYM_TASK: case ASYM_TASK_TYPE: case ASYM_PROTECTED: case ASYM_PROTECTED_TYPE: break;
    default: return exp_ErrSet(124, "");
  }
  DeclEntity* decl = nullptr;
  if (acEntry(store, region.decl, simple, &decl, nullptr) != 0 || !decl) return exp_ServiceFailed();
  decAddDeclaredEntity(decl);
  ASYMHandle h;
  if (asymAddScopeSymbol({region, simple, decl, decl, 0, ASYM_ENTRY, &h}) != 0 ||
      acRefOriginLink(store, decl, name.line, name.column) != 0) {
    return exp_ServiceFailed();
  }
  if (out) *out = h;
  return tskDone();
}

int expEntryDEnd(ASYMHandle region) {
  std::int16_t kind = 0;
  if (alDeclKind(expStore(), region.decl, &kind) != 0) return exp_ServiceFailed();
  // 122 when the region is not an entry.
  if (kind != kTskEntry) return exp_ErrSet(122, "");
  int status = asymLookupHomograph(region);
  asymErrClear();
  // A homograph gives 123 with the entry's name, or empty text when it has none.
  if (status == ASYM_LOOKUP_FAILED) {
    const char* entry = nullptr;
    asymHandleName(region, &entry);
    return exp_ErrSet(123, entry ? entry : "");
  }
  if (status != 0) return exp_ServiceFailed();
  return tskDone();
}

int expEntryBody(ASYMHandle region, ExpToken name, ASYMHandle* out) {
  ALStore* store = expStore();
  const char* simple = tskName(name);
  expErrClear();
  // Entry bodies are allowed only in a protected body.
  if (asymHandleKind(region) != ASYM_PROTECTED_BODY) return exp_ErrSet(124, "");
  ASYMHandle entry;
  int status = asymLookupEntryDecl(region, simple, &entry);
  if (int code = exp_BodyLookupCode(status, simple, &entry)) return code;
  DeclEntity* decl = nullptr;
  if (acEntryBody(store, region.decl, simple, entry.decl, &decl, nullptr) != 0 || !decl) return exp_ServiceFailed();
  decAddDeclaredEntity(decl);
  ASYMHandle h;
  if (asymAddScopeSymbol({region, simple, decl, decl, 0, ASYM_ENTRY, &h}) != 0) return exp_ServiceFailed();
  if (asymHandleIsNull(entry)) {
    // 125 only when no error is pending; the body is still declared and joined to nothing.
    if (exp_ErrGet() == 0) exp_ErrSet(125, simple);
  } else if (asymJoinSpecBody(entry, h) != 0) {
    return exp_ServiceFailed();
  }
  if (acRefOriginLink(store, decl, name.line, name.column) != 0) return exp_ServiceFailed();
  if (out) *out = h;
  if (exp_ErrGet() == 0) return tskDone();
  return exp_ErrGet();
}

int expEntryBarrier(ASYMHandle region, void* barrier) {
  auto* cond = static_cast<RslvExpr*>(barrier);
  // Without a barrier there is nothing to do; every later path frees the condition.
  if (!cond) return tskDone();
  ALStore* store = expStore();
  std::int16_t kind = 0;
  if (alDeclKind(store, region.decl, &kind) != 0) {
    rslvFreeExpr(cond);
    return exp_ServiceFailed();
  }
  // Outside an entry body the barrier is dropped without an error.
  if (kind != kTskEntryBody) {
    rslvFreeExpr(cond);
    return tskDone();
  }
  if (!rslvIsResolved(cond)) rslvMakeExprResolvedCheck(cond);
  if (cond->resolved) {
    // The barrier's value is stored on the entry body's declaration.
    acValueSet(store, region.decl, 0, 0, cond->resolved->value);
    rslvFreeExpr(cond);
    return tskDone();
  }
  rslvErrClear();
  // An unresolved barrier gives EXP_AMBIGUOUS with its text, after the resolver's error is
  // cleared.
  exp_ErrSet(EXP_AMBIGUOUS, cond->text ? cond->text : "");
  rslvFreeExpr(cond);
  return EXP_AMBIGUOUS;
}

}  // namespace ada
