// The two tables that decide which with clauses a compilation unit needs
// when its calls may dispatch into overriding operations of withed units.
//
// The override table maps an overridden operation to the overriding
// operations that the withed units declare, each with the withed unit's
// handle: a reference to the overridden operation counts as a use of those
// units. The compilation-unit records hold, per unit being analysed, the
// units it referenced; at the end of the unit each one is handed to
// acWithNeeded, which classifies the with clauses. At most one override
// table exists at a time.
#pragma once

#include "ada/decl/ac.h"

struct Ls;
struct Tbl;

namespace ada {

// One overriding operation and the handle of the withed unit declaring it.
struct AsymOverrideRecord {
  DeclEntity* operation;
  ASYMHandle unit;
};

// A unit being analysed and the declarations of the units it referenced.
struct AsymCompUnit {
  ASYMHandle unit;
  Tbl* referenced;  // ordered by address, no data
};

// Finds a withed unit's compilation-unit handle by its long name; installed
// by the symbol tables (null: every lookup gives the null handle).
using AsymCompUnitHandleFn = ASYMHandle (*)(const char* longName);
void asymCompUnitHandleFnSet(AsymCompUnitHandleFn fn);

// Rebuilds the override table for a unit (only its declaration is used).
int asymOverrideTableBuild(ASYMHandle unit);
// The records of an overridden operation (AsymOverrideRecord items), or
// null; the table owns the list.
Ls* asymOverrideLookup(const DeclEntity* overridden);
// Classifies the with clauses of the unit through acWithNeeded for every
// unit its record referenced, drops the record and the override table.
int asymTempTablesFree(ASYMHandle unit);

// The records of the units being analysed, in order.
Ls* asym_CompUnitList();
// A new record for the unit, appended to the list.
AsymCompUnit* asym_CompUnitNew(ASYMHandle unit);
// Notes that a record's unit referenced another unit.
void asym_CompUnitReference(AsymCompUnit* record, DeclEntity* referenced);
// The first record of the list whose declaration is the unit, and its
// position; null and 0 when none.
int asym_CompUnitFind(Ls* list, const DeclEntity* unit, AsymCompUnit** out, int* position);
// Frees the records and the override table (end of the run).
void asym_OverrideFinish();

}  // namespace ada
