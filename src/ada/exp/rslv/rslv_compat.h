// Type compatibility and expected-type matching: whether a type or an
// expression can stand where another type is expected. They fix the implicit
// conversions of the analyzer: a universal value fits any type of its numeric
// class, a record extension the class-wide type of an ancestor, an anonymous
// access type an access type with a compatible designated type, and
// access-to-subprogram values and 'Access attributes fit by the kind of the
// designated subprogram.
//
// The predicates return 1 or 0 and change nothing (an aggregate matched
// against a record type runs the record aggregate check, which may resolve
// discriminant values). A null type matches nothing. A possible-types list is
// a cell list of type declarations; its order is the order of the walk.
#pragma once

#include "ada/decl/handles.h"

struct Ls;

namespace ada {

struct RslvAttr;
struct RslvExpr;

// The base type (alBaseType) of a type; null for null.
DeclEntity* rslv_BaseType(DeclEntity* type);
// The type class (alTypeKind) of a type's base type; 22 for null.
int rslv_BaseClass(DeclEntity* type);
// The universal kind (alUniversalKind: 1 integer, 2 fixed, 3 float); 0 for
// any other type and for null.
int rslv_UniversalKind(const DeclEntity* type);

int rslvTypesCompatible(DeclEntity* a, DeclEntity* b);
// The first element of the list that matches the target; *chosen receives the
// matched type (the target itself for a universal element), or null.
int rslv_TypesMatchList(const ASYMHandle& scope, Ls* list, DeclEntity* target, DeclEntity** chosen);
// The same for formals declared T'Base: base types are compared, and
// universal_fixed also accepts floating point types.
int rslv_TypesMatchListBase(const ASYMHandle& scope, Ls* list, DeclEntity* target, DeclEntity** chosen);
// Whether a universal value may take the full numeric view of the type from
// the scope: always, unless the type completes a private view and the scope
// lies outside the unit that declares it.
int rslv_FullViewVisible(const ASYMHandle& scope, DeclEntity* type);
// Whether A is one of the class-wide types of X and of X's ancestors.
int rslv_InAncestorClasses(DeclEntity* a, DeclEntity* x);
int rslv_ExprMatchesType(RslvExpr* expr, DeclEntity* type);
int rslv_ExprMatchesBaseType(RslvExpr* expr, DeclEntity* type);
int rslv_AccessAttrMatches(RslvAttr* attribute, DeclEntity* type);
int rslv_DesignatesSubprogram(RslvExpr* expr, DeclEntity* type);
int rslv_AllocatorMatches(DeclEntity* type, RslvExpr* allocator);

// The types the operands of two (three) lists can share, appended in the
// order of the first list to *out (a new cell list when null). A null list
// adds nothing.
void rslvCommonTypes2(const ASYMHandle& scope, Ls* first, Ls* second, Ls** out);
void rslvCommonTypes3(const ASYMHandle& scope, Ls* first, Ls* second, Ls* third, Ls** out);

}  // namespace ada
