// The actions that open program units: package heads, package bodies and
// body stubs, and the frame they share with the subprogram, task and
// protected heads: the names derived from the parser's unit name, the
// regions that accept a nested unit, and the translation of a failed parent
// or stub lookup into a pending code.
//
// A head action declares the unit in the declaration store and in the symbol
// tables, ties it to its parent, stub or spec, and writes the unit's handle
// into out, the parser's current declarative region. The unit name, the
// context clauses and the separate parent are Ls lists the action takes over
// and destroys on every path. Each returns the EXP code: a hard failure
// (187 service, 124 region, 123 name in use) ends it at once; a pending code
// (161, 162, 168, 171, 186, 123, 125, 126, 167) is returned once the unit
// has been declared and made current.
#pragma once

#include <string>

#include "ada/decl/handles.h"
#include "ada/exp/exp.h"

struct Ls;

namespace ada {

// The kind of unit whose region is checked.
enum class ExpUnitRule { PackageSpec, PackageBody, Subprogram };

// 0 when the region may hold the unit; else 124 is set and returned (187
// when the region's kinds cannot be read).
int exp_UnitRegionCheck(const ASYMHandle& region, ExpUnitRule rule, int genericFormal);

// A failed parent or stub lookup: 155 gives 168 (out of date) or 161 with
// the parent text, 156 gives 162 with the simple name, 158 gives 171 with
// the parent text; such a code is set pending and true returned. Any other
// code leaves the EXP state alone and gives false.
bool exp_UnitLookupPending(int asymCode, int outOfDate, const char* parentText, const std::string& simpleName);

// The spec (or entry) lookup of a nested body: 0 when found; ASYM 110 (a
// body is already joined to it) forgets the spec and sets 126 pending, ASYM
// 116 (the name stands for something else) sets 123 pending, both with the
// simple name, and the body goes on: 0. Any other status sets and returns
// 187. The ASYM error is cleared in every case.
int exp_BodyLookupCode(int asymStatus, const char* simpleName, ASYMHandle* spec);

int expPackageSpec(ASYMHandle region, void* name, void* clauses, int privateUnit, int genericFormal,
                   ASYMHandle* out);
int expPackageBody(ASYMHandle region, void* name, void* clauses, void* separateParent, ASYMHandle* out);
int expBodyStub(ASYMHandle region);

// ---- internal ----

// The parser's lists of one head action, destroyed with it.
struct ExpUnitLists {
  Ls* name = nullptr;
  Ls* clauses = nullptr;
  Ls* separateParent = nullptr;
  ExpUnitLists(void* n, void* c, void* s);
  ~ExpUnitLists();
  ExpUnitLists(const ExpUnitLists&) = delete;
  ExpUnitLists& operator=(const ExpUnitLists&) = delete;
};

// What a head action derives from the unit name and the separate parent.
struct ExpUnitNames {
  std::string simple;     // the last component
  std::string parent;     // the components before the last, joined by "."
  std::string separate;   // the separate parent, joined by "."
  bool hasParent = false;
  bool hasSeparate = false;
  ExpPosition unit;        // the last component's position
  ExpPosition parentPos;   // exp_ParentNamePosition
  const char* parentText() const { return hasParent ? parent.c_str() : nullptr; }
  const char* separateText() const { return hasSeparate ? separate.c_str() : nullptr; }
  // The unit's full name: the parent's components, then the simple name.
  std::string dotted() const { return hasParent ? parent + "." + simple : simple; }
};
// False for a null or empty unit name.
bool exp_UnitNamesDerive(const ExpUnitLists& lists, ExpUnitNames* out);

// Enters the symbol *out of a library body, child body or subunit of kind
// `kind` declared as decl: it replaces an earlier analysis's symbol, or is
// added under its separate parent or its parent unit, or in its region; the
// subunit or child unit relation is recorded. 0, or the action's result
// (124 when the region refuses the subunit, 187 when a service failed).
int exp_UnitBodyEnter(const ASYMHandle& region, const ExpUnitNames& names, DeclEntity* decl, int kind,
                      const ASYMHandle& earlier, const ASYMHandle& parent, const ASYMHandle& stub, ASYMHandle* out);

// The unit whose generic declaration has opened its header (the region): a
// generic package (kind ASYM_PACKAGE), procedure or function declared under
// the header and named in the header's scope. At library level it replaces
// an earlier analysis's symbol, is tied to its parent unit (a parent not
// found leaves its code pending) and is private when privateUnit is set; a
// package is counted as parsed. The unit's handle goes to *unit and *out
// (when given). 0, or 187 when a service failed.
int exp_GenericUnitOpen(const ASYMHandle& region, const ExpUnitNames& names, int kind, int privateUnit,
                        ASYMHandle* out, ASYMHandle* unit);

// A child unit (P.Q) whose parent was not found is still known by its full
// name: its declaration's long name becomes "P.Q" (it is only rebuilt under
// the parent when the parent is there). 0, or 187 when the store failed.
int exp_UnitOrphanNameKeep(const ExpUnitNames& names, const ASYMHandle& parent, DeclEntity* decl);

}  // namespace ada
