/*
 * The subprogram actions: the procedure and function heads, the end of a subprogram spec, and the
 * start of a subprogram body. subHead derives the names from the parser's lists and picks one of
 * three paths: a generic unit opened by its header, a nested or formal subprogram, or a library,
 * child or subunit subprogram. Each path declares the unit and enters its symbol, and the handle
 * is then passed to expSubprogD or expSubprogBody. g_designatorFlag links a subunit head to its
 * body, so that the parse is counted only once. Pending codes collect in the EXP error state,
 * which each head resets when it starts.
 */
#include "ada/exp/units/exp_subprog.h"

#include <cstdint>
#include <string>

#include "ada/decl/ac_construct.h"
#include "ada/decl/al.h"
#include "ada/decl/asym.h"
#include "ada/decl/asym_override.h"
#include "ada/decl/dec.h"
#include "ada/decl/refs/dec_refs.h"
#include "ada/exp/exp.h"
#include "ada/exp/units/exp_package.h"
#include "ada/exp/units/exp_context.h"
#include "ada/front/adadecl.h"
#include "util/containers/ls.h"
#include "util/memory/mem.h"

namespace ada {

namespace {

constexpr int kSubKindGenericHeader = 12;
constexpr int kSubKindPackageSpec = 21;
constexpr int kSubKindProcedure = 23;
constexpr int kSubKindFunction = 24;
constexpr int kSubKindProtectedSpec = 27;
// Counts given to adadecrParseCount: kSubCountSpec when a library spec ends, kSubCountSpecBody
// when a body is counted.
constexpr int kSubCountSpec = 3;
constexpr int kSubCountSpecBody = 4;

// Set to 1 by subLibraryHead for a subunit, which then counts its parse itself. expSubprogBody
// sees the flag, clears it and skips its own count.
int g_designatorFlag = 0;

// A procedure or function declaration, as the head's kind says.
int subDeclare(bool function, DeclEntity* parent, const char* name, DeclEntity* spec, int privateUnit, int formal,
               DeclEntity** out) {
  ALStore* store = expStore();
  if (function) return acFunction(store, parent, name, spec, 0, 0, privateUnit, formal, out);
  return acProcedure(store, parent, name, spec, privateUnit, formal, out);
}

// A subprogram declared in a declarative part, or a formal subprogram.
int subNestedHead(const ASYMHandle& region, const ExpUnitNames& names, bool function, int formal, ASYMHandle* out,
                  ASYMHandle* unit) {
  ALStore* store = expStore();
  int kind = function ? ASYM_FUNCTION : ASYM_PROCEDURE;
  // The region is checked before anything is declared, so a refused region (124) or an unreadable
  // one (187) leaves no declaration behind.
  if (int code = exp_UnitRegionCheck(region, ExpUnitRule::Subprogram, formal)) return code;
  DeclEntity* parent = region.decl;
  DeclEntity* generic = nullptr;
  // A formal subprogram hangs under the generic the region resolves to. When alAsGeneric finds
  // none, it stays under the region's own declaration.
  if (formal && alAsGeneric(store, region.decl, &generic) == 0 && generic) parent = generic;
  // A name shared with a subprogram of the analysed source marks both.
  Ls* same = nullptr;
  int status = asymLookupInScope(region, names.simple.c_str(), region, &same);
  DeclEntity* sharing = nullptr;
  // The 1-based list is scanned only until the first entry of origin 1. The list is freed before
  // the status is tested, so it is released on the failure path too.
  for (int i = 1; status == 0 && i <= lsSize(same) && !sharing; ++i) {
    DeclEntity* d = asymHandleListGet(same, i).decl;
    if (d && alDeclOrigin(store, d) == 1) sharing = d;
  }
  asymHandleListFree(same);
  if (status != 0) return exp_ServiceFailed();
  if (sharing && acDeclFlag20Set(store, sharing) != 0) return exp_ServiceFailed();
  DeclEntity* decl = nullptr;
  if (subDeclare(function, parent, names.simple.c_str(), nullptr, 0, formal, &decl) != 0 || !decl) {
    return exp_ServiceFailed();
  }
  // The new declaration gets the same flag as the shared one, so both are marked.
  if (sharing && acDeclFlag20Set(store, decl) != 0) return exp_ServiceFailed();
  decAddDeclaredEntity(decl);
  ASYMHandle h;
  if (asymAddScopeSymbol({region, names.simple.c_str(), decl, decl, 0, kind, &h}) != 0) return exp_ServiceFailed();
  std::int16_t regionKind = 0;
  alDeclKind(store, region.decl, &regionKind);
  // Inside a package or protected spec, a subprogram is never a completion. Elsewhere it may
  // complete an earlier spec of the same name. In that case a control-flow graph is created for
  // it, and the spec is linked and joined to it.
  if (regionKind != kSubKindPackageSpec && regionKind != kSubKindProtectedSpec) {
    Ls* candidates = nullptr;
    ASYMHandle spec;
    int found = asymLookupSubprogram(region, names.simple.c_str(), region, &candidates);
    if (found == 0) found = asymSubprogramSpecHandle(h, candidates, &spec);
    asymHandleListFree(candidates);
    if (found != 0) return exp_ServiceFailed();
    if (!asymHandleIsNull(spec) && (acCfgCreate(store, decl) != 0 || acSpecLink(store, spec.decl, decl) != 0 ||
                                    asymJoinSpecBody(spec, h) != 0)) {
      return exp_ServiceFailed();
    }
  }
  // The origin reference points at the last name component: for A.B.C, at C.
  if (acRefOriginLink(store, decl, names.unit.line, names.unit.column) != 0) return exp_ServiceFailed();
  // out is optional, but unit is always written, because subHead adds the name references to it.
  if (out) *out = h;
  *unit = h;
  return 0;
}

// A library subprogram, a child subprogram or a subprogram subunit.
int subLibraryHead(const ASYMHandle& region, const ExpUnitNames& names, const ExpUnitLists& lists, bool function,
                   int privateUnit, ASYMHandle* out, ASYMHandle* unit) {
  ALStore* store = expStore();
  int kind = function ? ASYM_FUNCTION : ASYM_PROCEDURE;
  const char* simple = names.simple.c_str();
  ASYMHandle earlier;
  // A symbol left by an earlier analysis of the same unit is found here. exp_UnitBodyEnter
  // replaces it.
  if (asymLookupGlobalBodyReplacePU(simple, kind, names.parentText(), names.separateText(), &earlier) != 0) {
    return exp_ServiceFailed();
  }
  ASYMHandle spec;
  ASYMHandle parent;
  ASYMHandle stub;
  int outOfDate = 0;
  // There are three cases. A plain library unit looks up its spec by simple name. A subunit
  // (separate, no parent) opens its context, which yields its parent, stub and spec. A child unit
  // looks up its spec by the dotted name and its parent's body scope. A failed lookup with a known
  // code becomes pending and the head goes on. For example, P.Q whose parent lookup gives 155 with
  // outOfDate 0 leaves 161 pending with "P".
  if (!names.hasParent && !names.hasSeparate) {
    if (asymLookupGlobalSpecForBody(simple, nullptr, kind, &spec, &outOfDate) != 0) return exp_ServiceFailed();
  } else if (!names.hasParent) {
    g_designatorFlag = 1;
    int status = asymUnitContextOpen(simple, names.separateText(), kind, &parent, &stub, &spec, &outOfDate);
    if (status != 0 && !exp_UnitLookupPending(status, outOfDate, names.separateText(), names.simple)) {
      return exp_ServiceFailed();
    }
  } else {
    if (asymLookupGlobalSpecForBody(names.dotted().c_str(), names.parentText(), kind, &spec, &outOfDate) != 0) {
      return exp_ServiceFailed();
    }
    int parentOutOfDate = 0;
    int status = asymLookupBodyScope(names.parentText(), spec.decl && alIsGeneric(store, spec.decl) ? 1 : 0, &parent,
                                     &parentOutOfDate);
    if (status != 0 && !exp_UnitLookupPending(status, parentOutOfDate, names.parentText(), names.simple)) {
      return exp_ServiceFailed();
    }
  }
  DeclEntity* decl = nullptr;
  // spec.decl is null when no spec was found, and the body is then declared on its own.
  if (subDeclare(function, region.decl, simple, spec.decl, privateUnit, 0, &decl) != 0 || !decl) return exp_ServiceFailed();
  decAddDeclaredEntity(decl);
  ASYMHandle h;
  // Returns 124 when the region refuses a subunit and 187 when a service failed, before any join.
  if (int status = exp_UnitBodyEnter(region, names, decl, kind, earlier, parent, stub, &h)) return status;
  if (!asymHandleIsNull(spec) && asymJoinSpecBody(spec, h) != 0) return exp_ServiceFailed();
  if (g_designatorFlag) adadecrParseCount(names.simple, names.separateText(), kSubCountSpecBody, h);
  if (acRefOriginLink(store, decl, names.unit.line, names.unit.column) != 0) return exp_ServiceFailed();
  if (out) *out = h;
  *unit = h;
  // Context clauses are applied only after the symbol exists and out has been written. Their code
  // is returned as is.
  if (int code = exp_UnitContextApply(h, lists.clauses, region.decl)) return code;
  return 0;
}

int subHead(ASYMHandle region, void* name, void* clauses, void* separateParent, int privateUnit, int formal,
            bool function, ASYMHandle* out) {
  // The lists are destroyed on every return, by the holder's destructor.
  ExpUnitLists lists(name, clauses, separateParent);
  // Cleared first, so that the closing exp_ErrGet reports only this head's pending code.
  exp_ErrSet(EXP_OK, nullptr);
  ExpUnitNames names;
  // With no usable name, the region stays current and nothing is declared.
  if (!exp_UnitNamesDerive(lists, &names)) {
    if (out) *out = region;
    return 0;
  }
  std::int16_t stmt = 0;
  std::int16_t kind = 0;
  ALStore* store = expStore();
  if (alScopeStmtKind(store, region.decl, &stmt) != 0 || alDeclKind(store, region.decl, &kind) != 0) {
    return exp_ServiceFailed();
  }
  ASYMHandle unit;
  int code = 0;
  bool placeholder = alIsCompUnitPlaceholder(store, region.decl) != 0;
  // A formal in a generic header (kind 12, formal 1) falls to the nested path. So does any
  // subprogram whose region is not a compilation-unit placeholder.
  if (kind == kSubKindGenericHeader && formal == 0) {
    code = exp_GenericUnitOpen(region, names, function ? ASYM_FUNCTION : ASYM_PROCEDURE, privateUnit, out, &unit);
  } else if (!placeholder || formal != 0) {
    code = subNestedHead(region, names, function, formal, out, &unit);
  } else {
    code = subLibraryHead(region, names, lists, function, privateUnit, out, &unit);
  }
  // The ASYM error is cleared whichever path ran. A failing path returns before any name
  // references are added.
  asymErrClear();
  if (code != 0) return code;
  exp_UnitNameRefsAdd(unit, lists.name, lists.separateParent);
  return exp_ErrGet();
}

// The separate-parent text of a unit's symbol, freed with the holder.
struct SubSeparateText {
  // Freed with the same tag that asymSeparateFromText is paired with.
  char* text = nullptr;
  ~SubSeparateText() {
    if (text) memFree(text, "asymSeparateFromText");
  }
};

}  // namespace

int exp_DesignatorFlag() { return g_designatorFlag; }
void exp_DesignatorFlagSet(int flag) { g_designatorFlag = flag; }

int expProcedureId(ASYMHandle region, void* name, void* clauses, void* separateParent, int privateUnit,
                   int genericFormal, ASYMHandle* out) {
  return subHead(region, name, clauses, separateParent, privateUnit, genericFormal, false, out);
}

// The two unnamed int arguments are not used.
int expFunctionDesignator(ASYMHandle region, void* name, int, int, void* clauses, void* separateParent,
                          int privateUnit, int genericFormal, ASYMHandle* out) {
  return subHead(region, name, clauses, separateParent, privateUnit, genericFormal, true, out);
}

int expSubprogD(ASYMHandle region, int isAbstract, int isNull) {
  ALStore* store = expStore();
  DeclEntity* decl = region.decl;
  acSubprogramSpecSet(store, decl, isAbstract, isNull);
  // Only library-level specs are counted and tied to a parent. A nested spec only gets its
  // abstract and null settings.
  if (alIsLibraryLevel(store, decl)) {
    DeclEntity* libraryUnit = nullptr;
    alLibraryUnitOf(store, decl, &libraryUnit);
    if (libraryUnit) {
      // With a library unit present, the temporary tables and the declared-entity list are dropped
      // now that the spec is done.
      asymTempTablesFree(region);
      decDeclaredEntitiesReset();
    }
    const char* name = nullptr;
    SubSeparateText separate;
    if (asymHandleName(region, &name) != 0 || asymSeparateFromText(region, &separate.text) != 0) {
      return exp_ServiceFailed();
    }
    std::string unitName = name ? name : "";
    adadecrParseCount(unitName, separate.text, kSubCountSpec, region);
    ASYMHandle joined;
    if (asymParentUnit(region, 0, &joined) != 0) return exp_ServiceFailed();
    // A spec joined to a parent unit takes the parent's library data. The join is then undone on
    // both sides. A parameter type that cannot be seen resets the profile and ends the action with
    // 173 and the unit name.
    if (!asymHandleIsNull(joined)) {
      if (asymCopyParentLib(region, joined) != 0 || asymBodyMarkClear(joined) != 0 ||
          asymParentLinkClear(region) != 0) {
        return exp_ServiceFailed();
      }
      if (asymParamTypeInvisible(region)) {
        asymProfileListReset(region);
        acParamChildrenDrop(decl);
        return exp_ErrSet(173, unitName.c_str());
      }
    } else {
      ASYMHandle earlier;
      // Without a joined parent, the spec from an earlier analysis loses its body mark instead.
      if (asymLookupGlobalSpecReplacePU(unitName.c_str(), separate.text, region, &earlier) != 0) return exp_ServiceFailed();
      if (!asymHandleIsNull(earlier) && asymBodyMarkClear(earlier) != 0) return exp_ServiceFailed();
    }
  }
  return exp_ErrSet(EXP_OK, nullptr);
}

namespace {

// An external spec's name goes to its body.
void subExternalNameCopy(const ASYMHandle& spec, DeclEntity* body) {
  if (!alIsExternal(expStore(), spec.decl)) return;
  if (const char* external = decExternalNameFind(spec.decl)) decExternalNameSet(body, external);
}

}  // namespace

int expSubprogBody(ASYMHandle region, int stub) {
  ALStore* store = expStore();
  DeclEntity* decl = region.decl;
  std::int16_t kind = 0;
  if (alDeclKind(store, decl, &kind) != 0) return exp_ServiceFailed();
  // A region that is not a procedure or function gives 122 at once, before the error state is
  // reset.
  if (kind != kSubKindProcedure && kind != kSubKindFunction) return exp_ErrSet(122, "");
  exp_ErrSet(EXP_OK, nullptr);
  if (acCfgCreate(store, decl) != 0) return exp_ServiceFailed();
  DeclEntity* parent = nullptr;
  alParent(store, decl, &parent);
  if (!parent) {
    const char* name = nullptr;
    SubSeparateText separate;
    if (asymHandleName(region, &name) != 0 || asymSeparateFromText(region, &separate.text) != 0) {
      return exp_ServiceFailed();
    }
    // The flag is consumed here, so one subunit suppresses exactly one count.
    if (g_designatorFlag) {
      g_designatorFlag = 0;
    } else {
      adadecrParseCount(name ? name : "", separate.text, kSubCountSpecBody, region);
    }
    ASYMHandle spec;
    if (asymParentUnit(region, 0, &spec) != 0) return exp_ServiceFailed();
    if (!asymHandleIsNull(spec) && alIsLibraryLevel(store, spec.decl)) {
      // A profile mismatch leaves 172 pending, but the body is still completed.
      if (!asymProfilesMatch(region, spec, 1)) exp_ErrSet(172, name ? name : "");
      subExternalNameCopy(spec, decl);
    }
  } else {
    ASYMHandle spec;
    if (asymParentUnit(region, 0, &spec) != 0) return exp_ServiceFailed();
    // When the head did not join a spec, it is looked up now. Codes 110 and 116 become pending and
    // the body goes on; any other failure returns 187.
    if (asymHandleIsNull(spec)) {
      const char* name = nullptr;
      asymHandleName(region, &name);
      int status = asymLookupGlobalUnitScope(region, &spec);
      if (int code = exp_BodyLookupCode(status, name ? name : "", &spec)) return code;
      if (!asymHandleIsNull(spec)) {
        if (acSpecLink(store, spec.decl, decl) != 0 || asymJoinSpecBody(spec, region) != 0) return exp_ServiceFailed();
        subExternalNameCopy(spec, decl);
      }
    }
  }
  // A stub is marked as a body stub, and its scope is closed at once.
  if (stub && (acBodyStub(store, decl) != 0 || asymScopeMarkComplete(region) != 0)) return exp_ServiceFailed();
  return exp_ErrGet();
}

}  // namespace ada
