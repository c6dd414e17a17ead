// Generic instantiation in the declaration semantics (module dec): matching
// the actual parameters of an instantiation to the generic's formals,
// declaring in the instance what stands for each formal, building the
// replacement list that maps the generic's declarations to the instance's,
// and copying the generic unit into the instance (ac_copy.h).
//
// Actuals arrive as the resolution nodes of the expression module
// (ada/exp/rslv.h): an Ls list of RslvGenAsc, which stays the caller's. What
// instantiation asks of name resolution goes through DecResolveServices,
// installed by the expression module (tests install their own).
//
// Every operation returns a DEC code (0 success) and keeps it, with its
// text, as the module's current error. One thread; module-global state.
#pragma once

#include <unordered_map>

#include "ada/decl/al.h"
#include "ada/decl/handles.h"
#include "ada/exp/rslv.h"

struct Ls;

namespace ada {

// DEC codes of an instantiation.
enum DecInstanceCode : int {
  DEC_INSTANCE_OK = 0,
  DEC_INVALID_PARAMETER_LIST = 101,  // a positional actual after a named one; a package actual that is not one
  DEC_PARAMETER_MISSING = 102,       // no actual for a type or package formal
  DEC_UNKNOWN_ENTITY = 103,          // an actual (or the generic) that names nothing
  DEC_NOT_TYPE_MARK = 104,           // the actual of a type formal is not a type mark
  DEC_INCOMPLETE_TYPE_ACTUAL = 105,  // the actual of a type formal is an incomplete type
  DEC_FAILED = 139,                  // a store, symbol-table or resolution call failed
};

// Name resolution as instantiation needs it.
struct DecResolveServices {
  // Resolves a simple name as seen from the context at the position; a new
  // name node (released through freeName) whose resolved record names what
  // was found, or null when nothing is visible under that name.
  RslvName* (*simpleName)(const ASYMHandle& context, const char* name, int line, int column) = nullptr;
  // Resolves an expression against the type; 0 or an RSLV code.
  int (*targetExprCheck)(RslvExpr* expr, DeclEntity* type) = nullptr;
  // Marks an overloaded name resolved to the entity.
  void (*nameResolve)(RslvName* name, const ASYMHandle& entity) = nullptr;
  void (*freeName)(RslvName* name) = nullptr;
  // Whether an actual expression is a type mark; null: one whose resolved
  // entity is a type symbol or a type declaration.
  int (*exprIsTypeMark)(const RslvExpr* expr) = nullptr;
};

// ---- module ----

// Keeps the store; clears the error, the lookup context and the list of
// declared entities.
void decInstanceInit(ALStore* store);
// Releases the module's state (the error text, the declared entities).
void decInstance_Finish();
// Installs the resolution services (copied; null: none).
void decResolveServicesSet(const DecResolveServices* services);
int decInstanceErrGet();
// The text kept with the current code ("" without one).
const char* decInstanceErrText();
// The declarations the instantiations have made and not yet handed on, in
// order (DeclEntity* items; the list stays the module's).
Ls* decInstanceDeclaredEntities();

// ---- instantiation ----

// Instantiates the generic that genericName resolves to into the instance
// unit's declaration: formalPackage marks the instance a generic formal;
// outerInstance (or null) is a declaration whose instance data start the
// replacement list; actuals is an Ls list of RslvGenAsc or null (no actual
// list).
int decInstantiation(const ASYMHandle& instance, int formalPackage, const RslvName* genericName,
                     DeclEntity* outerInstance, Ls* actuals);
// Resolves the actual of a subprogram formal among its overloads by the
// profile of the formal's copy in the instance.
int dec_ResolveActualSubprog(DeclEntity* formalCopy, RslvGenAsc* association);
// Pairs the types of a formal package with the types of its actual that
// were copied from the same generic declarations.
int dec_FormalPackageMap(DeclEntity* formalPackage, const ASYMHandle& actualPackage, Ls* list);
// Appends the type and subtype declarations of a package (nested packages
// included) to the list.
int dec_LookupNestedTypes(DeclEntity* package, Ls* list);
// Maps the id of the generic declaration each type was copied from to the
// type; types that are not copies are left out.
int dec_BuildFromGenTable(Ls* types, std::unordered_map<int, DeclEntity*>* table);
// Appends the declarations of a copy list to the declared entities.
int dec_CopiedEntitiesCollect(Ls* copies);
// Keeps the handle as the lookup context of name resolution; returns it.
ASYMHandle decLookupContextSet(const ASYMHandle& handle);
ASYMHandle decLookupContext();

}  // namespace ada
