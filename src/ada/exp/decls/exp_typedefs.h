// Semantic actions of type definitions: the definition of a type declaration
// (access, access to subprogram, unconstrained and constrained array,
// derived, enumeration, integer, modular, floating and fixed point, record,
// interface, private, generic formal) and the anonymous array and access
// definitions of object, component and parameter declarations.
//
// The type's head has declared the type already: `type` is its handle (the
// parser's current type) and line and column are the identifier's. Most
// actions hand the definition to the declaration module (ada/decl/dec.h),
// which builds that kind of type, and turn its failure into an EXP code; the
// anonymous definitions, the constrained array definition and the private
// type do more work of their own.
//
// Each action takes the parser's values in the parser's order
// (exp_actions.h), returns its EXP code (exp.h), which stays the module's
// current error with its subject text (0 with "" on success), and takes over
// every node and list it is given: it passes them on or frees them, on every
// path. A definition handle out value carries, in its third word, the type
// definition the declaration module made (its first two words null).
#pragma once

#include "ada/exp/exp_actions.h"

namespace ada {

// Installs what the declaration module asks of the resolver for type
// definitions: the resolution of a bound or modulus that the expression
// actions left unresolved (rslvMakeExprResolvedCheck), e.g. "-5" while
// several integer types offer a unary "-".
void exp_TypeServicesInstall();

// ---- access types (exp_typedefs_access.cpp) ----

// [NOT NULL] ACCESS [CONSTANT | ALL] SubtypeInd as a type definition;
// accessMod 2 all, 3 constant. Always 0.
int expAccessTyDef(ASYMHandle type, int notNull, int accessMod, void* subtype);
// Access to a procedure (kind 60) and to a function (kind 59), with the
// declaration text (null for a named type's definition); flag 12 when
// protected. *def := the access type. Always 0.
int expAccessProtSubprogTyDef(ASYMHandle type, int isProtected, int line, int column, const char* text,
                              ASYMHandle* def);
int expAccessSubprogTyDef(ASYMHandle type, int isProtected, int line, int column, const char* text,
                          ASYMHandle* def);
// Anonymous [NOT NULL] ACCESS [PROTECTED] PROCEDURE / FUNCTION: a new
// anonymous type in the scope at the ACCESS keyword, made an access to
// subprogram with the text "[not null ]access [protected ]procedure" (or
// "function"); *def := its handle.
int expAnonAccessProcDef(ASYMHandle scope, int notNull, int isProtected, int line, int column, ASYMHandle* def);
int expAnonAccessFuncDef(ASYMHandle scope, int notNull, int isProtected, int line, int column, ASYMHandle* def);
// The result of an anonymous access to function: a type mark, or another
// anonymous access definition. Recorded with the text "<text> return
// <result's text>" when def is an access to function; a mark that is not a
// type mark is dropped.
int expAnonAccessFuncReturnMark(ASYMHandle def, void* typeMark);
int expAnonAccessFuncReturnAccess(ASYMHandle def, ASYMHandle access);
// Anonymous [NOT NULL] ACCESS [CONSTANT | ALL] SubtypeInd: a new anonymous
// access type in the scope, at the subtype mark (at line and column without
// an indication); *out := its handle.
int expAnonAccessObjectDef(ASYMHandle scope, int notNull, int accessMod, void* subtype, int line, int column,
                           ASYMHandle* out);

// ---- array types (exp_typedefs_arrays.cpp) ----

// ARRAY (IdxSubtyDef {, IdxSubtyDef}) OF [ALIASED] SubtypeInd; indexes: the
// list of index subtype names.
int expArrayTyDefUncnstrnd(ASYMHandle type, void* indexes, int aliased, void* subtype, int line, int column);
// ARRAY IndexConstraint OF [ALIASED] SubtypeInd (also the anonymous array of
// an object or component): resolves the index ranges and makes the
// constrained array definition node: text "array (<ranges>) of [aliased
// ]<component>", the index constraint's text, the ranges and, when every
// range has two static bounds, the dimension lengths ("10,3"). 143 for a
// component type not known, 170 for an abstract one, 183 for a range whose
// bounds have no one common type.
int expCArrDef(void* index, int aliased, void* subtype, void** out);
// The same with an anonymous access definition as component.
int expCArrDefAlt(void* index, int aliased, ASYMHandle access, void** out);
// The constrained array definition applied to the declared type. Always 0.
int expSubtyIndApply(ASYMHandle type, void* array, int line, int column);

// ---- the other type definitions (exp_typedefs.cpp) ----

// [ABSTRACT] NEW SubtypeInd [AND interfaces]: *def := the derived type's
// definition; the interface list is released.
int expDerivedTyDef(ASYMHandle type, int isAbstract, void* subtype, void* interfaces, int line, int column,
                    ASYMHandle* def);
// ( literals ): *def := the enumeration type's definition.
int expEnumTyDef(ASYMHandle type, int line, int column, ASYMHandle* def);
int expIntegerTyDef(ASYMHandle type, void* range, int line, int column);
int expModularTyDef(ASYMHandle type, void* expr, int line, int column);
// 187 when the declaration module fails.
int expFloatPointTyDef(ASYMHandle type, void* constraint, int line, int column);
int expFixedPointTyDef(ASYMHandle type, void* constraint, int line, int column);
// [ABSTRACT] [TAGGED] [LIMITED] RECORD and the record extensions: *def :=
// the record type's definition; 169 for ABSTRACT without TAGGED.
int expRecTyDef(ASYMHandle type, int line, int column, int isAbstract, int tagged, int limited, ASYMHandle* def);
// [LIMITED | TASK | PROTECTED | SYNCHRONIZED] INTERFACE [AND interfaces];
// the interface list is released. Always 0.
int expInterfaceTyDef(ASYMHandle type, int limited, int task, int isProtected, int synchronized, void* interfaces,
                      int line, int column);
// A generic formal type's definition: kind 1 (<>), 2 range <> and mod <>, 3
// delta <>, 4 digits <>. 187 when the declaration module fails.
int expGenFormalTyDef(ASYMHandle type, int line, int column, int kind);
// TYPE T [discriminants] IS [ABSTRACT] [TAGGED] [LIMITED] PRIVATE: a private
// type (kind 75) with its flags, the class-wide type when tagged, and its
// "=". 169 for ABSTRACT without TAGGED; 187 when the store refuses.
int expPrivTyDef(ASYMHandle type, int discriminants, int isAbstract, int tagged, int limited, int line,
                 int column);

}  // namespace ada
