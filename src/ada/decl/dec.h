// The declaration module of the Ada analyzer (prefix dec): it turns type
// definitions, derivations and instantiations into declarations of the
// declaration store and symbols of the symbol tables. The semantic actions
// call it while the parser reduces declarations.
//
// This header holds the module's state (start, end, per-file and
// per-declaration resets), its error convention (codes 101-139; the module
// owns no message texts, the semantic actions translate the codes) with the
// translation of resolution-module codes, the predefined-operator mask kept in
// a type's representation word, the resolution services it calls, and the
// operations on types, constraints and derived types (types/).
//
// Every operation that fails inside the store, the constructors or the symbol
// tables gives 139 with the text "" and leaves what it made before in place.
// Nodes of the resolution module handed to an operation (subtype indications,
// ranges, expressions, constrained array definitions, accuracy constraints)
// are freed by it before it returns, unless the operation says otherwise.
// All state is module-global; one thread.
#pragma once

#include <cstdint>

#include "ada/decl/handles.h"

struct Ls;

namespace ada {

struct RslvExpr;
struct RslvName;
struct RslvRng;
struct RslvConstrt;
struct RslvSubtyInd;
struct RslvCArrDef;
struct RslvDscrRng;
struct RslvFixedPointC;
struct RslvFltgPointC;

// ---- error codes ----

enum DecErrCode : int {
  DEC_OK = 0,
  DEC_INVALID_PARAMS = 101,         // a positional actual after a named one; a package formal's actual not a package
  DEC_PARAM_MISSING = 102,          // no actual for a type or package formal
  DEC_UNKNOWN_ENTITY = 103,         // an actual without a name
  DEC_NOT_TYPE_MARK = 104,          // the actual of a type formal
  DEC_INCOMPLETE_TYPE = 105,        // name is an incomplete type or has no type
  DEC_NO_STANDARD = 107,            // package standard not found
  DEC_NO_PREDEFINED_TYPE = 108,     // predefined type not found
  DEC_ALREADY_DECLARED = 110,       // name already declared in this context
  DEC_NOT_STATIC = 112,             // expression not static
  DEC_NOT_INTEGER = 113,            // expression not of an integer type
  DEC_ABSTRACT_UNTAGGED = 114,      // only tagged types may be abstract
  DEC_ARRAY_CONSTRAINED = 115,      // array already constrained
  DEC_UNCONSTRAINED_ARRAY = 116,    // unconstrained array where constrained needed
  DEC_INVALID_OUT_PARAM = 117,
  DEC_DISCRIM_BASE_TYPES = 118,     // discriminants of one choice differ in base type
  DEC_CONSTRAINT_INCOMPATIBLE = 119,
  DEC_INVALID_INDICES = 120,
  DEC_INVALID_SLICE = 122,
  DEC_NO_DISCRIMINANT = 124,
  DEC_NO_PARAMETER = 125,
  DEC_NOT_BOOLEAN = 126,
  DEC_NOT_ARRAY = 127,
  DEC_BOUNDS_NOT_DISCRETE = 128,
  DEC_TYPE_INCOMPATIBLE = 129,
  DEC_AMBIGUOUS_EXPR = 130,         // also the address clause
  DEC_TOO_MANY_PARAMS = 132,
  DEC_NOT_REAL = 133,
  DEC_INVALID_AGGREGATE = 134,
  DEC_OTHERS_NO_COMPONENTS = 135,
  DEC_ILLEGAL_CONVERSION = 136,
  DEC_AMBIGUOUS = 137,
  DEC_NOT_ADDRESS = 138,
  DEC_FAILED = 139,                 // any other failure, text ""
};

// The DEC code of a resolution-module code; 0 for a code that has none (the
// caller then reports 139).
int decRslvCodeMap(int rslvCode);

// ---- predefined-operator mask (representation word of a type) ----

enum DecOperatorClass : int {
  DEC_OP_ABS = 1 << 0,
  DEC_OP_ADDING = 1 << 1,
  DEC_OP_CONCAT = 1 << 2,
  DEC_OP_EQUALITY = 1 << 3,
  DEC_OP_EXPONENT = 1 << 4,
  DEC_OP_MIXED_MULTIPLYING = 1 << 5,
  DEC_OP_MULTIPLYING = 1 << 6,
  DEC_OP_INTEGER_MULTIPLYING = 1 << 7,
  DEC_OP_ORDERING = 1 << 8,
  DEC_OP_LOGICAL = 1 << 9,
};

// ---- resolution services ----

// What the module asks of the resolver. The resolver installs them when it
// starts; tests install fakes. Without an expression resolver an expression
// that is not resolved yet stays so and fails with RSLV 103; without an
// operator declarer the universal_fixed operators of Integer are not made.
struct DecResolver {
  // Resolves an expression from its own information: 0, or nonzero with the
  // resolution module's error set.
  int (*exprResolve)(RslvExpr* expr) = nullptr;
  // Declares a predefined operator (designator "*" or "/") in the scope of a
  // type, with the operand and result types: 0 and the operator's handle, or
  // nonzero.
  int (*predefOperatorDeclare)(const ASYMHandle& scope, const char* designator, DeclEntity* left,
                               DeclEntity* right, const ASYMHandle& result, int line, int column,
                               ASYMHandle* out) = nullptr;

  // The checks of statements and attribute definition clauses. Each gives 0,
  // or nonzero with the resolution module's error set; a missing service
  // accepts what is resolved already and fails with RSLV 103 otherwise.
  // Resolves a name (a called procedure, a raised exception).
  int (*nameResolve)(RslvName* name) = nullptr;
  // Resolves an expression against a required type (101 when it cannot).
  int (*exprToType)(RslvExpr* expr, DeclEntity* type) = nullptr;
  // Resolves a name against a required type (101 when it cannot).
  int (*nameToType)(RslvName* name, DeclEntity* type) = nullptr;
  // Checks an expression against the type class its context expects (a
  // delay's duration; 102 for a type mismatch).
  int (*exprTypeCheck)(RslvExpr* expr) = nullptr;
  // Resolves a case expression, which must be of a discrete type.
  int (*exprDiscreteResolve)(RslvExpr* expr) = nullptr;
  // Checks an assignment target: *valid 1 when the name denotes a valid
  // target (a dereference, a component of one, an out parameter).
  int (*targetCheck)(RslvName* target, int* valid) = nullptr;
  // Whether two types are compatible for resolution (same declaration when
  // missing).
  int (*typesCompatible)(DeclEntity* a, DeclEntity* b) = nullptr;
  // Checks that an expression is of a real type (130 when it is not).
  int (*exprRealCheck)(RslvExpr* expr) = nullptr;
  // Whether a resolved name denotes a type mark. Missing: a name whose entity
  // is a type symbol (kinds 1, 8, 22) or the unknown entity.
  int (*nameIsTypeMark)(const RslvName* name) = nullptr;
};
void decResolverSet(const DecResolver& resolver);
const DecResolver& decResolver();

// ---- module life ----

// Keeps the store, sets the error text to "", creates the per-run lists.
void decInit(ALStore* store);
// Releases the error text and the lists; forgets the store.
void dec_Finish();
ALStore* decStore();
// Start of a file: empties the declared entities, drops the pending arrays.
void decFileReset();
// Before a declaration whose entities are collected: empties the declared
// entities and drops the pending arrays.
void decDeclaredEntitiesReset();
// End of a file: drops the pending arrays.
void dec_Reset();
// Appends the declaration to the declared entities of the declaration being
// analysed.
void decAddDeclaredEntity(DeclEntity* decl);
// The declared entities (DeclEntity* cells, owned by the module), or null.
Ls* decDeclaredEntities();
// The analysis' stop callback, kept; the module never calls it.
using DecMsgCallback = void (*)();
void decMsgCallbackSet(DecMsgCallback callback);

// ---- errors ----

// A non-null text replaces the kept text; sets and returns the code.
int dec_ErrSet(int code, const char* text);
int decErrGet();
// Code 0; the text stays.
void decErrClear();
// The module's own copy of the text, valid until the next error.
const char* decErrTextGet();
// When *out is null, allocates it (tag "decErrPrint"): the prefix (may be
// null) followed by "No current error in the  DEC module." for code 0 and
// nothing for any other code; returns the code.
int decErrPrint(const char* prefix, char** out);
// Reads the resolution module's current error: a code of the map becomes the
// DEC code with the resolution module's text and the resolution error is
// cleared; any other code gives 139 with "" and stays set. Returns the DEC
// code.
int decRslvErrTranslate();

// ---- type declarations (types/) ----

// Declares a type name in a scope, completing an earlier incomplete or
// private view of the name there; 110 (the type is still declared) when the
// scope already uses the name otherwise.
int decTypeDecl(const ASYMHandle& scope, int formal, const char* name, int line, int column, ASYMHandle* type);
// The type declaration head's entry: declares the name in the region (formal
// set for a generic formal type), as decTypeDecl; 110 (still declared) or 139
// (nothing declared).
int decTypeDeclare(const ASYMHandle& region, int formal, const char* name, int line, int column,
                   ASYMHandle* type);
// accessKind 2 "all", 3 "constant", other plain.
void decAccessTyDef(const ASYMHandle& type, int notNull, int accessKind, RslvSubtyInd* designated);
void decAccessSubprogTyDef(const ASYMHandle& type, int flag, int line, int column, const char* profileText,
                           DeclEntity** spec);
void decAccessProtSubprogTyDef(const ASYMHandle& type, int flag, int line, int column, const char* profileText,
                               DeclEntity** spec);
// indexList: RslvName items (the index subtype marks, resolved); destroyed.
int decArrayTyDefUncnstrnd(const ASYMHandle& type, Ls* indexList, int aliased, RslvSubtyInd* component, int line,
                           int column);
void decSubtyIndApply(const ASYMHandle& type, RslvCArrDef* definition, int line, int column);
// Does not free the definition.
void decCArrDefCreate(DeclEntity* typeDecl, RslvCArrDef* definition, DeclEntity** spec);
int decEnumTyDef(const ASYMHandle& type, int line, int column, DeclEntity** spec);
int decEnumLitFunctionAdd(const ASYMHandle& type, const char* literalName, DeclEntity* literalDecl);
// The literal declared again as a parameterless function of its type (for
// overload resolution), in the table that holds the type; 139 on failure.
int decEnumLitFunctionDeclare(const ASYMHandle& type, const char* text, DeclEntity* literal, int line, int column);
int decIntegerTyDef(const ASYMHandle& type, RslvRng* range, int line, int column);
int decModularTyDef(const ASYMHandle& type, RslvExpr* modulus, int line, int column);
int decFixedPointTyDef(const ASYMHandle& type, RslvFixedPointC* constraint, int line, int column);
int decFloatPointTyDef(const ASYMHandle& type, RslvFltgPointC* constraint, int line, int column);
int decRecTyDef(const ASYMHandle& type, int line, int column, int abstract, int tagged, int limited,
                DeclEntity** spec);
// progenitors: RslvSubtyInd items, or null; not freed.
void decInterfaceTyDef(const ASYMHandle& type, int limited, int task, int isProtected, int synchronized,
                       Ls* progenitors, int line, int column);
// formalClass 1 "(<>)", 2 "range <>", 3 "delta <>", 4 "digits <>".
int decGenFormalTypeText(const ASYMHandle& type, int line, int column, std::int16_t formalClass);
// parentDecl and progenitors (RslvSubtyInd items) may be null.
int decCreateClassType(const ASYMHandle& type, int line, int column, DeclEntity* parentDecl, Ls* progenitors);
void decAnonymousTypeCreate(const ASYMHandle& scope, int line, int column, ASYMHandle* type);
void decAnonymousArrayTypeCreate(const ASYMHandle& scope, int line, int column, ASYMHandle* type);
void decUniversalTypesCreate(const ASYMHandle& scope, int line, int column);
int decPendingArraysComplete(const ASYMHandle& type, int line, int column);

// ---- predefined operator classes (types/) ----

int decEqualityOpCreate(const ASYMHandle& type, int line, int column);
int decPrivateOpsCreate(const ASYMHandle& type, int line, int column);
// The implicit "=" of a new private type, in its scope; 139 on failure.
int decPrivTypeEqualityAdd(const ASYMHandle& type, int line, int column);
int decRecordOpsCreate(const ASYMHandle& type, int line, int column);
int decEnumOpsCreate(const ASYMHandle& type, int line, int column);
int decIntegerOpsCreate(const ASYMHandle& type, int line, int column, int modular);
int decFloatOpsCreate(const ASYMHandle& type, int line, int column);
int decFixedOpsCreate(const ASYMHandle& type, int line, int column);
int decNumericOpsCreate(const ASYMHandle& type, int line, int column, int formalClass);
int decArrayOpsCreate(const ASYMHandle& type, DeclEntity* componentDecl, DeclEntity* componentBase,
                      std::int16_t componentKind, int line, int column);
// The operators of an anonymous array type made for an object or component
// declaration: the predefined "=" (unless the type's other view is private),
// and those its component class brings (concatenation; ordering for discrete
// components; "and", "or", "xor", "not" for Boolean ones). 0, or the DEC code.
int decArrayTypeEqualityDeclare(const ASYMHandle& type, int line, int column);
int decArrayTypeOperatorsDeclare(const ASYMHandle& type, DeclEntity* componentDecl, DeclEntity* componentBase,
                                 std::int16_t componentKind, int line, int column);
int decRootRealOpsCreate(const ASYMHandle& type, int line, int column);
int decLogicalOpsCreate(const ASYMHandle& type);
int decInterfaceOpsCreate(const ASYMHandle& type, Ls* progenitors, int line, int column);

// ---- constraints and index types (types/) ----

// Resolves the expressions of a constraint; subtypeType: RslvDiscrim items
// of the constrained subtype (may be null). *value := 0. Frees nothing.
void decConstraintResolve(RslvConstrt* constraint, Ls* subtypeType, std::intptr_t* value);
void decRangeResolve(RslvRng* range);
void decFixedConstraintResolve(RslvFixedPointC* constraint, std::intptr_t* value);
void decFloatConstraintResolve(RslvFltgPointC* constraint, std::intptr_t* value);
void decConstrtDiscriminant(RslvConstrt* constraint, Ls* subtypeType);
void decIndexRangeType(const RslvDscrRng* range, DeclEntity** type);

// ---- derived types and inherited subprograms (types/) ----

// interfaces: RslvSubtyInd items, or null; not freed.
int decDerivedTyDef(const ASYMHandle& type, int abstract, RslvSubtyInd* parent, Ls* interfaces, int line,
                    int column, DeclEntity** spec);
int dec_CreateDerivedSubprogs(const ASYMHandle& parent, const ASYMHandle& derived, int line, int column);
int dec_CreateDerivableEnumLits(const ASYMHandle& parent, const ASYMHandle& derived, int line, int column);
void decOverrideRefsAdd(DeclEntity* subprogram);
void dec_OverrideSearch(DeclEntity* subprogram, DeclEntity* type, DeclEntity* ancestor, int line, int column);
void decOverridesRecheck(DeclEntity* type, DeclEntity* otherView);

}  // namespace ada
