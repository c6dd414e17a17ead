// The actions of the concurrency units: task and protected specifications
// (single units and types), task and protected bodies (nested, or subunits
// of a library unit), entry declarations, entry bodies and their barriers.
//
// They follow the frame of the package heads (units/exp_package.h): a head
// checks that the region may hold the unit, declares it in the declaration
// store and the symbol tables, joins a body to its spec, and writes the
// unit's handle into out, the parser's current declarative region. The
// context clauses and the separate parent of a body are Ls lists the action
// takes over and destroys on every path; a barrier is taken over too.
//
// Each returns the EXP code: a hard failure (187 service, 124 region, 123
// name in use, 122 not an entry, 100 unresolved barrier) ends the action at
// once with the enclosing region still current; a pending code (161, 162,
// 168, 123, 125, 126) is returned once the unit is declared and current.
#pragma once

#include "ada/decl/handles.h"
#include "ada/exp/exp_actions.h"

namespace ada {

int expTaskSpec(ASYMHandle region, ExpToken name, int isType, ASYMHandle* out);
int expProtectedSpec(ASYMHandle region, ExpToken name, int isType, ASYMHandle* out);
int expTaskBody(ASYMHandle region, ExpToken name, void* clauses, void* separateParent, ASYMHandle* out);
int expProtectedBody(ASYMHandle region, ExpToken name, void* clauses, void* separateParent, ASYMHandle* out);
int expEntryD(ASYMHandle region, ExpToken name, ASYMHandle* out);
// The end of an entry declaration (the region is the entry): 122 when it is
// no entry, 123 when an earlier declaration of the enclosing unit has its
// name and profile (or its name, and is no entry).
int expEntryDEnd(ASYMHandle region);
int expEntryBody(ASYMHandle region, ExpToken name, ASYMHandle* out);
// The condition after WHEN of an entry body (the region): its value becomes
// the entry body's value, not marked static; 100 with the condition's text
// when it cannot be resolved.
int expEntryBarrier(ASYMHandle region, void* barrier);

}  // namespace ada
