// Pragmas and representation clauses: what they say about declarations
// becomes references (Elaborate_Body), external names (the interfacing
// pragmas) and named texts of the declarations' information (a priority,
// a record's alignment, an enumeration literal's representation, the
// position and bits of a record component). Nothing here resolves what the
// analysis needs later.
//
// Each action takes over the nodes it is given, frees them on every path
// and returns its EXP code (0 unless said).
#pragma once

#include "ada/decl/handles.h"
#include "ada/exp/exp.h"
#include "ada/exp/exp_actions.h"

namespace ada {

// pragma Name [(arguments)] in the region; the argument list (component
// associations) is destroyed. Unknown pragmas are ignored.
int expPragma(ASYMHandle region, ExpToken name, void* arguments);

// for T use record: *out := the record type's handle; 117 when the name is
// no type mark (105 when it is not resolved at all).
int expRecordRepTypeMark(void* name, ASYMHandle* out);
// at mod E of a record representation clause: "record_align".
int expRecordRepClause(ASYMHandle type, void* expr);
// C at X range G: a Ref reference to the component, "position",
// "first_bit" and "last_bit" of its static values.
int expCmponClause(ASYMHandle type, void* name, void* position, void* range);
// for T use (A => 1, ...): "enum_rep" of each literal named.
int expEnumRepClause(void* name, void* aggregate);
// for X'Attribute use E: the attribute definition clause; the attribute
// evaluator's failures become EXP codes.
int expRepresentationClause(void* attribute, void* expr);

}  // namespace ada
