// Generic instantiation in the declaration semantics (module dec): matching
// the actual parameters of an instantiation to the generic's formals,
// declaring in the instance what stands for each formal, building the
// replacement list that maps the generic's declarations to the instance's,
// and copying the generic unit into the instance (ac_copy.h).
//
// Actuals arrive as the resolution nodes of the expression module
// (ada/exp/rslv/rslv.h): an Ls list of RslvGenAsc, which stays the caller's. What
// instantiation asks of name resolution goes through DecInstanceResolver,
// installed by the expression module (tests install their own).
//
// Every operation returns a DEC code (dec.h; 0 success) and keeps it, with
// its text, as the module's current error; the copies an instantiation makes
// join the module's declared entities. One thread; module-global state.
#pragma once

#include <unordered_map>

#include "ada/decl/al.h"
#include "ada/decl/dec.h"
#include "ada/decl/handles.h"
#include "ada/exp/rslv/rslv.h"

struct Ls;

namespace ada {

// Name resolution as instantiation needs it (installed by the resolver;
// tests install fakes).
struct DecInstanceResolver {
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

// Installs the resolution services (copied; null: none).
void decInstanceResolverSet(const DecInstanceResolver* resolver);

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
