/*
 * Declares package specs and bodies in three settings: library units, generic units and units
 * nested in declarative parts. It also provides the name, region-check, lookup-code and body-entry
 * steps that other unit heads share. expPackageSpec and expPackageBody wrap the parser's lists in
 * ExpUnitLists, which destroys them on every return, and derive the names. They then pick a path
 * by whether the region is a compilation-unit placeholder. Each path looks up earlier symbols, the
 * spec and the parent, then creates the declaration in the store and enters its symbol. It links
 * child or subunit relations and the reference origin, writes the unit handle to out, and applies
 * the context clauses. Lookups set pending codes that survive to the final exp_ErrGet(), while
 * hard failures return at once.
 */
#include "ada/exp/units/exp_package.h"

#include <cstdint>

#include "ada/decl/ac_construct.h"
#include "ada/decl/al.h"
#include "ada/decl/asym.h"
#include "ada/decl/dec.h"
#include "ada/exp/units/exp_context.h"
#include "ada/front/adadecl.h"
#include "util/containers/ls.h"
#include "util/memory/mem.h"
#include "util/text/str.h"

namespace ada {

namespace {

// Declaration kinds (alDeclKind) of the regions that hold units.
constexpr int kPkgKindGenericHeader = 12;
constexpr int kPkgKindPackageSpec = 21;
constexpr int kPkgKindPackageBody = 22;
constexpr int kPkgKindProcedure = 23;
constexpr int kPkgKindFunction = 24;
constexpr int kPkgKindTaskBody = 26;
constexpr int kPkgKindProtectedSpec = 27;
constexpr int kPkgKindProtectedBody = 28;

// Count kinds passed to adadecrParseCount: 1 for a body, 3 for a spec.
constexpr int kPkgCountBody = 1;
constexpr int kPkgCountSpec = 3;

// Takes over a heap text of the name routines.
std::string pkgText(char* text, const char* tag) {
  std::string s = text ? text : "";
  if (text) memFree(text, tag);
  return s;
}

// The region's statement kind and declaration kind; false when unreadable.
bool pkgRegionKinds(const ASYMHandle& region, std::int16_t* stmt, std::int16_t* kind) {
  // Both kinds must be read without error for the region to count as readable.
  ALStore* store = expStore();
  return alScopeStmtKind(store, region.decl, stmt) == 0 && alDeclKind(store, region.decl, kind) == 0;
}

// The ASYM error left by a lookup is consumed by the action.
void pkgAsymClear() { asymErrClear(); }

}  // namespace

ExpUnitLists::ExpUnitLists(void* n, void* c, void* s)
    : name(static_cast<Ls*>(n)), clauses(static_cast<Ls*>(c)), separateParent(static_cast<Ls*>(s)) {}

// Destroys each list that is not null, so every return path of an action frees the lists it took
// over.
ExpUnitLists::~ExpUnitLists() {
  for (Ls* list : {name, clauses, separateParent}) {
    if (list) lsDestroy(list);
  }
}

// For name A.B.C with separate parent P.Q: simple "C", parent "A.B", separate "P.Q" and parentPos
// at Q; without the separate parent, parentPos is at B. False for a missing or empty name or a
// null last component.
bool exp_UnitNamesDerive(const ExpUnitLists& lists, ExpUnitNames* out) {
  if (!lists.name || lsSize(lists.name) == 0) return false;
  const auto* last = static_cast<const ExpStringRef*>(lsGet(lists.name, lsSize(lists.name)));
  if (!last) return false;
  out->simple = last->text ? last->text : "";
  out->unit = exp_PositionMake(last->line, last->column);
  char* parent = exp_ParentNameText(lists.name);
  out->hasParent = parent != nullptr;
  out->parent = pkgText(parent, "exp_ParentNameText");
  char* separate = lists.separateParent ? exp_ExpandedNameText(lists.separateParent) : nullptr;
  out->hasSeparate = separate != nullptr;
  out->separate = pkgText(separate, "exp_ExpandedNameText");
  out->parentPos = exp_ParentNamePosition(lists.name, lists.separateParent);
  return true;
}

int exp_UnitRegionCheck(const ASYMHandle& region, ExpUnitRule rule, int genericFormal) {
  std::int16_t stmt = 0;
  std::int16_t kind = 0;
  if (!pkgRegionKinds(region, &stmt, &kind)) return exp_ServiceFailed();
  // A region whose statement kind is 1 passes every rule without its declaration kind being looked
  // at.
  if (stmt == 1) return 0;
  bool subprogram = kind == kPkgKindProcedure || kind == kPkgKindFunction;
  // A procedure or function region passes any rule when it is a body; when it is a spec, only a
  // generic formal passes, and never for a package body.
  bool subprogramOk = subprogram && (alIsBody(expStore(), region.decl) || (rule != ExpUnitRule::PackageBody &&
                                                                          genericFormal != 0));
  bool ok = false;
  switch (rule) {
    case ExpUnitRule::PackageSpec:
      ok = kind == kPkgKindPackageSpec || kind == kPkgKindPackageBody || kind == kPkgKindTaskBody ||
           kind == kPkgKindGenericHeader;
      break;
    case ExpUnitRule::PackageBody: ok = kind == kPkgKindPackageBody || kind == kPkgKindTaskBody; break;
    case ExpUnitRule::Subprogram:
      ok = kind == kPkgKindPackageSpec || kind == kPkgKindPackageBody || kind == kPkgKindTaskBody ||
           kind == kPkgKindProtectedSpec || kind == kPkgKindProtectedBody || kind == kPkgKindGenericHeader;
      break;
  }
  if (ok || subprogramOk) return 0;
  return exp_ErrSet(124, "");
}

// True means a pending code was set and the ASYM error cleared: no parent unit gives 168 when out
// of date, else 161, with the parent text; no stub gives 162 with the simple name; a parent that
// is no package gives 171. False leaves both the code and the error to the caller.
bool exp_UnitLookupPending(int asymCode, int outOfDate, const char* parentText, const std::string& simpleName) {
  switch (asymCode) {
    case ASYM_NO_PARENT_UNIT: exp_ErrSet(outOfDate ? 168 : 161, parentText ? parentText : ""); break;
    case ASYM_NO_STUB: exp_ErrSet(162, simpleName.c_str()); break;
    case ASYM_PARENT_NOT_PACKAGE: exp_ErrSet(171, parentText ? parentText : ""); break;
    default: return false;
  }
  pkgAsymClear();
  return true;
}

// The ASYM error is cleared first in every case. A nested body already given nulls *spec and
// leaves 126 pending, and a failed lookup leaves 123 pending. Both still return 0 so that the body
// is declared, and any other status is 187.
int exp_BodyLookupCode(int asymStatus, const char* simpleName, ASYMHandle* spec) {
  pkgAsymClear();
  switch (asymStatus) {
    case 0: return 0;
    case ASYM_NESTED_BODY_GIVEN:
      *spec = ASYMHandle{};
      exp_ErrSet(126, simpleName);
      return 0;
    case ASYM_LOOKUP_FAILED: exp_ErrSet(123, simpleName); return 0;
    default: return exp_ServiceFailed();
  }
}

namespace {

// A library package spec (the region is the compilation unit's placeholder).
int pkgLibrarySpec(const ASYMHandle& region, ExpUnitNames& names, const ExpUnitLists& lists, int privateUnit,
                   ASYMHandle* out, ASYMHandle* unit) {
  ALStore* store = expStore();
  // A library unit named standard without a parent, compared without case: unless asymStdStandard
  // reports ASYM_NO_STANDARD, 186 is left pending and the unit is declared as Standard2 instead.
  if (strICmp(names.simple.c_str(), "standard") == 0 && names.parent.empty()) {
    ASYMHandle standard;
    int status = asymStdStandard(&standard);
    pkgAsymClear();
    if (status != ASYM_NO_STANDARD) {
      exp_ErrSet(186, names.simple.c_str());
      names.simple = "Standard2";
    }
  }
  ASYMHandle earlier;
  // The symbol an earlier analysis left for the unit, replaced further down when found.
  if (asymLookupGlobalSpecReplacePU(names.simple.c_str(), names.parentText(), ASYMHandle{}, &earlier) != 0) {
    return exp_ServiceFailed();
  }
  if (earlier.decl && alIsGeneric(store, earlier.decl) && alDeclOrigin(store, earlier.decl) == 4) {
    return exp_ErrSet(123, names.simple.c_str());
  }
  ASYMHandle parent;
  if (names.hasParent) {
    int outOfDate = 0;
    // The second argument is 0 here; the generic path passes 1, and so does pkgLibraryBody when
    // the spec is generic.
    int status = asymLookupBodyScope(names.parentText(), 0, &parent, &outOfDate);
    if (status != 0 && !exp_UnitLookupPending(status, outOfDate, names.parentText(), names.simple)) {
      return exp_ServiceFailed();
    }
  }
  DeclEntity* decl = nullptr;
  if (acPackageSpec(store, region.decl, names.simple.c_str(), privateUnit, 0, &decl) != 0 || !decl) {
    return exp_ServiceFailed();
  }
  decAddDeclaredEntity(decl);
  ASYMHandle h;
  // The symbol is entered in one of three ways: by replacing the earlier one, by adding it under a
  // found parent, or as a plain scope symbol. A found parent also gets a child relation in the
  // first two.
  if (!asymHandleIsNull(earlier)) {
    if (exp_UnitSymbolReplace(earlier, parent, names.simple.c_str(), decl, 1, ASYM_PACKAGE, &h) != 0) {
      // exp_UnitSymbolReplace has already set 187, so the constant is returned without setting it
      // again.
      return EXP_SERVICE_FAILED;
    }
    if (!asymHandleIsNull(parent) &&
        acChildLibUnit(store, 0, decl, parent.decl, names.parentPos.line, names.parentPos.column) != 0) {
      return exp_ServiceFailed();
    }
  } else if (!asymHandleIsNull(parent)) {
    if (asymAddUnitSpec(region, names.parentText(), names.simple.c_str(), decl, decl, ASYM_PACKAGE, parent, &h) !=
            0 ||
        acChildLibUnit(store, 0, decl, parent.decl, names.parentPos.line, names.parentPos.column) != 0) {
      return exp_ServiceFailed();
    }
  } else if (asymAddScopeSymbol({region, names.simple.c_str(), decl, decl, 1, ASYM_PACKAGE, &h}) != 0) {
    return exp_ServiceFailed();
  }
  // A child whose parent was not found keeps its full dotted name on the declaration.
  if (exp_UnitOrphanNameKeep(names, parent, decl) != 0) return exp_ServiceFailed();
  adadecrParseCount(names.simple, names.parentText(), kPkgCountSpec, h);
  if (acRefOriginLink(store, decl, names.unit.line, names.unit.column) != 0) return exp_ServiceFailed();
  // The handles are written before the context clauses, so the unit is current even when the
  // clauses return a failure code.
  if (out) *out = h;
  *unit = h;
  if (int code = exp_UnitContextApply(h, lists.clauses, region.decl)) return code;
  // Only the Standard package gets the universal types, placed at the unit name's position.
  if (asymIsStandard(h)) decUniversalTypesCreate(h, names.unit.line, names.unit.column);
  return 0;
}

}  // namespace

int exp_GenericUnitOpen(const ASYMHandle& region, const ExpUnitNames& names, int kind, int privateUnit,
                        ASYMHandle* out, ASYMHandle* unit) {
  // The region is the generic header; a header without a parent in the store is taken as a
  // library-level generic.
  ALStore* store = expStore();
  const bool package = kind == ASYM_PACKAGE;
  const char* simple = names.simple.c_str();
  // The unit's declaration under the header, private when privateFlag is set.
  auto declare = [&](int privateFlag, DeclEntity** made) {
    if (package) return acPackageSpec(store, region.decl, simple, privateFlag, 0, made);
    if (kind == ASYM_FUNCTION) return acFunction(store, region.decl, simple, nullptr, 0, 0, privateFlag, 0, made);
    return acProcedure(store, region.decl, simple, nullptr, privateFlag, 0, made);
  };
  // Only a generic package is entered as a spec; generic subprograms pass 0.
  const int spec = package ? 1 : 0;
  DeclEntity* headerParent = nullptr;
  if (alParent(store, region.decl, &headerParent) != 0) return exp_ServiceFailed();
  DeclEntity* decl = nullptr;
  ASYMHandle h;
  // Library level: an earlier symbol and a parent are looked up as for a library package spec, the
  // parent with the generic flag 1, and asymUnitScopeNameSet enters the symbol with them.
  if (!headerParent) {
    ASYMHandle earlier;
    if (asymLookupGlobalSpecReplacePU(simple, names.parentText(), ASYMHandle{}, &earlier) != 0) {
      return exp_ServiceFailed();
    }
    ASYMHandle parent;
    if (names.hasParent) {
      int outOfDate = 0;
      int status = asymLookupBodyScope(names.parentText(), 1, &parent, &outOfDate);
      if (status != 0 && !exp_UnitLookupPending(status, outOfDate, names.parentText(), names.simple)) {
        return exp_ServiceFailed();
      }
    }
    if (declare(privateUnit, &decl) != 0 || !decl) return exp_ServiceFailed();
    decAddDeclaredEntity(decl);
    if (asymUnitScopeNameSet(region, parent, names.parentText(), earlier, simple, kind, decl, spec, &h) != 0) {
      return exp_ServiceFailed();
    }
    // Only packages count as parsed specs here.
    if (package) adadecrParseCount(names.simple, names.parentText(), kPkgCountSpec, h);
    if (!asymHandleIsNull(parent) &&
        acChildLibUnit(store, 0, decl, parent.decl, names.parentPos.line, names.parentPos.column) != 0) {
      return exp_ServiceFailed();
    }
    if (exp_UnitOrphanNameKeep(names, parent, decl) != 0) return exp_ServiceFailed();
  } else {
    // A nested generic is never private and has no parent or earlier symbol.
    if (declare(0, &decl) != 0 || !decl) return exp_ServiceFailed();
    decAddDeclaredEntity(decl);
    if (asymUnitScopeNameSet(region, ASYMHandle{}, nullptr, ASYMHandle{}, simple, kind, decl, spec, &h) != 0) {
      return exp_ServiceFailed();
    }
  }
  if (acRefOriginLink(store, decl, names.unit.line, names.unit.column) != 0) return exp_ServiceFailed();
  if (out) *out = h;
  *unit = h;
  return 0;
}

namespace {

// A package declared in a declarative part.
int pkgNestedSpec(const ASYMHandle& region, const ExpUnitNames& names, int genericFormal, ASYMHandle* out,
                  ASYMHandle* unit) {
  ALStore* store = expStore();
  if (int code = exp_UnitRegionCheck(region, ExpUnitRule::PackageSpec, genericFormal)) return code;
  Ls* same = nullptr;
  // The found list is freed before the status is checked, so neither outcome leaves it behind.
  int status = asymLookupInScope(region, names.simple.c_str(), region, &same);
  int found = lsSize(same);
  asymHandleListFree(same);
  if (status != 0) return exp_ServiceFailed();
  // Any declaration of the same name already in this scope ends the action with 123 before
  // anything is declared.
  if (found > 0) return exp_ErrSet(123, names.simple.c_str());
  DeclEntity* decl = nullptr;
  ASYMHandle h;
  // The generic-formal flag goes to the store with the declaration.
  if (acPackageSpec(store, region.decl, names.simple.c_str(), 0, genericFormal, &decl) != 0 || !decl) {
    return exp_ServiceFailed();
  }
  decAddDeclaredEntity(decl);
  if (asymAddScopeSymbol({region, names.simple.c_str(), decl, decl, 1, ASYM_PACKAGE, &h}) != 0 ||
      acRefOriginLink(store, decl, names.unit.line, names.unit.column) != 0) {
    return exp_ServiceFailed();
  }
  if (out) *out = h;
  *unit = h;
  return 0;
}

}  // namespace

int expPackageSpec(ASYMHandle region, void* name, void* clauses, int privateUnit, int genericFormal,
                   ASYMHandle* out) {
  // The lists are taken over here and destroyed on every return below.
  ExpUnitLists lists(name, clauses, nullptr);
  expErrClear();
  ExpUnitNames names;
  if (!lists.name) {
    // Without a name nothing is declared and the enclosing region stays current.
    if (out) *out = region;
    return 0;
  }
  std::int16_t stmt = 0;
  std::int16_t kind = 0;
  if (!pkgRegionKinds(region, &stmt, &kind)) return exp_ServiceFailed();
  if (!exp_UnitNamesDerive(lists, &names)) {
    if (out) *out = region;
    return 0;
  }
  ASYMHandle unit;
  int code = 0;
  // The path is chosen as follows: a placeholder region not in a formal part is a library spec,
  // and a generic header not in a formal part is a generic unit. Everything else, including every
  // formal package, is declared as nested.
  if (alIsCompUnitPlaceholder(expStore(), region.decl) && genericFormal == 0) {
    code = pkgLibrarySpec(region, names, lists, privateUnit, out, &unit);
  } else if (kind == kPkgKindGenericHeader && genericFormal == 0) {
    code = exp_GenericUnitOpen(region, names, ASYM_PACKAGE, privateUnit, out, &unit);
  } else {
    code = pkgNestedSpec(region, names, genericFormal, out, &unit);
  }
  if (code != 0) return code;
  // The pending code is returned last, after the name references are recorded.
  exp_UnitNameRefsAdd(unit, lists.name, nullptr);
  return exp_ErrGet();
}

namespace {

// A package body in a declarative part.
int pkgNestedBody(const ASYMHandle& region, const ExpUnitNames& names, ASYMHandle* out, ASYMHandle* unit) {
  ALStore* store = expStore();
  if (int code = exp_UnitRegionCheck(region, ExpUnitRule::PackageBody, 0)) return code;
  ASYMHandle spec;
  // A failed lookup goes through exp_BodyLookupCode, which turns the nested-body and not-found
  // cases into pending codes with spec possibly null.
  int status = asymLookupPackageSpecForBody(region, names.simple.c_str(), &spec);
  if (int code = exp_BodyLookupCode(status, names.simple.c_str(), &spec)) return code;
  DeclEntity* decl = nullptr;
  ASYMHandle h;
  if (acPackageBody(store, region.decl, names.simple.c_str(), spec.decl, &decl) != 0 || !decl) return exp_ServiceFailed();
  decAddDeclaredEntity(decl);
  if (asymAddScopeSymbol({region, names.simple.c_str(), decl, decl, 0, ASYM_PACKAGE_BODY, &h}) != 0) {
    return exp_ServiceFailed();
  }
  // A missing spec sets 125 only when no code is pending, so an earlier 126 or 123 wins.
  if (asymHandleIsNull(spec)) {
    if (exp_ErrGet() == 0) exp_ErrSet(125, names.simple.c_str());
  } else if (asymJoinSpecBody(spec, h) != 0) {
    return exp_ServiceFailed();
  }
  if (acRefOriginLink(store, decl, names.unit.line, names.unit.column) != 0) return exp_ServiceFailed();
  if (out) *out = h;
  *unit = h;
  return 0;
}

// A library package body or a package body subunit.
int pkgLibraryBody(const ASYMHandle& region, const ExpUnitNames& names, const ExpUnitLists& lists, ASYMHandle* out,
                   ASYMHandle* unit) {
  ALStore* store = expStore();
  const char* simple = names.simple.c_str();
  ASYMHandle earlier;
  // A failed lookup of an earlier symbol counts as none.
  if (asymLookupGlobalBodyReplacePU(simple, ASYM_PACKAGE_BODY, names.parentText(), names.separateText(), &earlier) !=
      0) {
    earlier = ASYMHandle{};
  }
  ASYMHandle spec;
  ASYMHandle parent;
  ASYMHandle stub;
  int outOfDate = 0;
  // There are three cases: a plain library body, a subunit with only a separate parent, and a
  // child body with a dotted name.
  if (!names.hasParent && !names.hasSeparate) {
    if (asymLookupGlobalSpecForBody(simple, nullptr, ASYM_PACKAGE_BODY, &spec, &outOfDate) != 0) spec = ASYMHandle{};
  } else if (!names.hasParent) {
    int status = asymUnitContextOpen(simple, names.separateText(), ASYM_PACKAGE_BODY, &parent, &stub, &spec,
                                     &outOfDate);
    // Statuses that exp_UnitLookupPending does not map leave the ASYM error set, to be cleared
    // below.
    if (status != 0) exp_UnitLookupPending(status, outOfDate, names.separateText(), names.simple);
  } else {
    // The spec lookup takes the child's full name: its prefix is the
    // parent text the candidates must have been declared under.
    if (asymLookupGlobalSpecForBody(names.dotted().c_str(), names.parentText(), ASYM_PACKAGE_BODY, &spec,
                                    &outOfDate) != 0) {
      spec = ASYMHandle{};
    }
    int parentOutOfDate = 0;
    int status = asymLookupBodyScope(names.parentText(), spec.decl && alIsGeneric(store, spec.decl) ? 1 : 0, &parent,
                                     &parentOutOfDate);
    if (status != 0) {
      exp_UnitLookupPending(status, parentOutOfDate, names.parentText(), names.simple);
      parent = ASYMHandle{};
    }
  }
  // Any ASYM error the lookups left is dropped here, so no unmatched status ends the action.
  pkgAsymClear();
  DeclEntity* decl = nullptr;
  if (acPackageBody(store, region.decl, simple, spec.decl, &decl) != 0 || !decl) return exp_ServiceFailed();
  decAddDeclaredEntity(decl);
  ASYMHandle h;
  if (int status = exp_UnitBodyEnter(region, names, decl, ASYM_PACKAGE_BODY, earlier, parent, stub, &h)) {
    return status;
  }
  // The parse count is keyed by the parent text for a child and by the separate text otherwise.
  adadecrParseCount(names.simple, names.hasParent ? names.parentText() : names.separateText(), kPkgCountBody, h);
  if (asymHandleIsNull(spec)) {
    // A missing spec leaves 167 when the spec was out of date, else 125, and only when no code is
    // pending.
    if (exp_ErrGet() == 0) exp_ErrSet(outOfDate ? 167 : 125, simple);
  } else if (asymJoinSpecBody(spec, h) != 0) {
    return exp_ServiceFailed();
  }
  if (acRefOriginLink(store, decl, names.unit.line, names.unit.column) != 0) return exp_ServiceFailed();
  if (out) *out = h;
  *unit = h;
  if (int code = exp_UnitContextApply(h, lists.clauses, region.decl)) return code;
  return 0;
}

}  // namespace

int expPackageBody(ASYMHandle region, void* name, void* clauses, void* separateParent, ASYMHandle* out) {
  ExpUnitLists lists(name, clauses, separateParent);
  expErrClear();
  ExpUnitNames names;
  if (!exp_UnitNamesDerive(lists, &names)) {
    if (out) *out = region;
    return 0;
  }
  std::int16_t stmt = 0;
  std::int16_t kind = 0;
  // A failing read of the region's kinds ends with 187 before anything is declared.
  if (!pkgRegionKinds(region, &stmt, &kind)) return exp_ServiceFailed();
  ASYMHandle unit;
  int code = alIsCompUnitPlaceholder(expStore(), region.decl) ? pkgLibraryBody(region, names, lists, out, &unit)
                                                                : pkgNestedBody(region, names, out, &unit);
  if (code != 0) return code;
  exp_UnitNameRefsAdd(unit, lists.name, lists.separateParent);
  return exp_ErrGet();
}

int expBodyStub(ASYMHandle region) {
  // Either failure, the stub's declaration or the marking of the scope as complete, gives 187.
  if (acBodyStub(expStore(), region.decl) != 0 || asymScopeMarkComplete(region) != 0) return exp_ServiceFailed();
  return 0;
}

int exp_UnitBodyEnter(const ASYMHandle& region, const ExpUnitNames& names, DeclEntity* decl, int kind,
                      const ASYMHandle& earlier, const ASYMHandle& parent, const ASYMHandle& stub, ASYMHandle* out) {
  ALStore* store = expStore();
  const char* simple = names.simple.c_str();
  // h aliases *out, so each branch writes the caller's handle directly.
  ASYMHandle& h = *out;
  // A subunit relation needs both the stub and the parent; otherwise a child relation is recorded
  // when the name is dotted.
  const bool subunitTie = !asymHandleIsNull(stub) && !asymHandleIsNull(parent);
  if (!asymHandleIsNull(earlier)) {
    if (exp_UnitSymbolReplace(earlier, parent, simple, decl, 0, kind, &h) != 0) return EXP_SERVICE_FAILED;
    if (subunitTie) {
      if (acSubunit(store, 0, decl, parent.decl, names.parentPos.line, names.parentPos.column, stub.decl) != 0) {
        return exp_ServiceFailed();
      }
    } else if (names.hasParent && !asymHandleIsNull(parent) &&
               acChildLibUnit(store, 0, decl, parent.decl, names.parentPos.line, names.parentPos.column) != 0) {
      return exp_ServiceFailed();
    }
  } else if (!asymHandleIsNull(parent) && !names.hasParent) {
    int status = asymAddUnitBody(region, names.separateText(), simple, decl, decl, kind, parent, &h);
    if (status == ASYM_BAD_CONTEXT) return exp_ErrSet(124, "");
    if (status != 0) return exp_ServiceFailed();
    if (!asymHandleIsNull(stub) &&
        acSubunit(store, 0, decl, parent.decl, names.parentPos.line, names.parentPos.column, stub.decl) != 0) {
      return exp_ServiceFailed();
    }
  } else if (!asymHandleIsNull(parent)) {
    if (asymAddUnitSpec(region, names.parentText(), simple, decl, decl, kind, parent, &h) != 0 ||
        acChildLibUnit(store, 0, decl, parent.decl, names.parentPos.line, names.parentPos.column) != 0) {
      return exp_ServiceFailed();
    }
  } else if (asymAddScopeSymbol({region, simple, decl, decl, 0, kind, &h}) != 0) {
    return exp_ServiceFailed();
  }
  if (exp_UnitOrphanNameKeep(names, parent, decl) != 0) return exp_ServiceFailed();
  return 0;
}

int exp_UnitOrphanNameKeep(const ExpUnitNames& names, const ASYMHandle& parent, DeclEntity* decl) {
  // For a child A.B.C whose parent was not found, the declaration keeps "A.B.C"; otherwise nothing
  // is done and 0 returned.
  if (!names.hasParent || !asymHandleIsNull(parent)) return 0;
  const std::string full = names.parent + "." + names.simple;
  return acLongNameSet(expStore(), decl, full.c_str());
}

}  // namespace ada
