// Resolution of the constructs checked position by position against a
// type's structure: the indices of an indexed component, the range of a
// slice, index and discriminant constraints, and aggregates (rslv_aggr.cpp).
// Also the read-only tests by which the name actions tell an indexing from a
// slice. Statuses are RSLV codes left, with the offending text, in the
// module's error state; resolutions already made on the parts stay after a
// later failure.
#pragma once

#include <cstdint>
#include <vector>

#include "ada/exp/rslv/rslv.h"

struct Ls;

namespace ada {

struct ExpAggregate;

// ---- shared by the positional walks ----

// The associations of an aggregate (an actual or constraint list), in order.
std::vector<RslvCmponAsc*> rslv_Associations(const ExpAggregate* aggregate);
// The expression of a positional association, else null.
RslvExpr* rslv_PositionalExpr(const RslvCmponAsc* association);
// The index types of an array type, one per dimension, in order.
std::vector<DeclEntity*> rslv_IndexTypes(DeclEntity* array);
// Whether the expression's possible types hold the type (list match).
bool rslv_PossibleTypesHold(RslvExpr* expr, DeclEntity* type);
// Sets the error to the code with the aggregate's text; returns the code.
int rslv_ErrSetAggrText(int code, const ExpAggregate* aggregate);

// ---- indices and slices ----

// N (resolved) indexed by the actuals: 0, 106 (no array or access to array,
// N's text) or 108 (wrong count, named or ill-typed index, the actuals'
// text in parentheses). Through an access value N takes the designated
// array type first. On success N becomes the indexed component.
int rslvResolveIndices(RslvName* name, ExpAggregate* actuals);
// Turns the resolved array name into its indexed component: the component
// type, or a call through an access-to-subprogram component.
void rslvMakeResolvedFromIndexedCmpon(RslvName* name, ExpAggregate* actuals);
// N sliced by the one discrete range of the actuals: 0 with *out a new copy
// of N's record, or 114 with the actuals' text.
int rslvResolveSlice(RslvName* name, ExpAggregate* actuals, RslvResolved** out);
// Read-only: 1 when the actuals can be the indices (a discrete range of the
// single index) of an array type or an access to one.
int rslvIndicesApplicable(DeclEntity* type, ExpAggregate* actuals);
int rslvSliceApplicable(DeclEntity* type, ExpAggregate* actuals);

// ---- constraints ----

// An index constraint (aggregate of discrete ranges) on an array type: 0,
// 119 with the constraint's text, or 120 when the type is constrained.
int rslvResolveIndexConstraintToType(ExpAggregate* constraint, DeclEntity* type);
// A range (name or two bounds) to a type: 0, or 101 for any other node.
int rslvRangeToType(RslvRng* range, DeclEntity* type);
// A discriminant constraint against the type's discriminant records
// (RslvDiscrim): 0, 118, 119, 128 or a resolution code, with the
// constraint's text.
int rslvResolveDiscrimConstraintToType(ExpAggregate* constraint, Ls* discriminants);

// ---- aggregates ----

// The discriminant values of an aggregate against the discriminant
// declarations (in order): 0 with *values a new list of doubles (heap cells,
// freed by the list), or 133 with the text, or a resolution code.
int rslv_ResolveDiscrims(ExpAggregate* aggregate, Ls* discriminants, const char* text, Ls** values);
int rslv_MakeRecordAggrResolvedToType(RslvExpr* expr, DeclEntity* type);
int rslv_RecordAggrMatches(DeclEntity* type, ExpAggregate* aggregate);
int rslv_ArrayAggrMatches(DeclEntity* type, ExpAggregate* aggregate);
// Looks the simple names used as choices up again in their scopes.
int rslvAggrChoicesResolve(ExpAggregate* aggregate);

// A named value of a walk over discriminants or record components: the
// declaration, a copy of its name (owned), the value class (4 when made) and
// the value (0 when made).
struct RslvNamedValue {
  DeclEntity* decl = nullptr;
  char* name = nullptr;
  std::int16_t valueClass = 4;
  double value = 0.0;
};
// A new named value for the declaration, with a copy of the name.
RslvNamedValue* rslv_NamedValueNew(DeclEntity* decl, const char* name);
// Free callback of lists of records that hold an owned text in their second
// word (named values): frees the text, then the record. Null is allowed.
void rslv_CBFreeHandleString(void* record);

}  // namespace ada
