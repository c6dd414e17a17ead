// The object, number and component declaration actions, and what the
// declaration actions of this folder share.
//
// A declaration is handled in two reductions. The identifier list with its
// ':' creates one declaration per name (expObjectD, expCmponD) and yields
// the declaration list, whose declarations the parser then makes the
// reference origin (exp_RefOriginsSet): every reference recorded while the
// subtype indication and the initial value are read comes from each of
// them. The completing action receives that list with the rest of the
// declaration, fills each declaration (kind, text, static value, typed
// relation), declares its symbol and hands the symbols' handles back in a
// new list written to *out; the parser then clears the origin
// (exp_RefOriginsClear).
//
// Every completing action takes over the declaration list and the nodes it
// is given (subtype indication, array definition, expression) and frees
// them on every path, failures included.
#pragma once

#include <string>

#include "ada/decl/handles.h"
#include "ada/exp/exp.h"

struct Ls;

namespace ada {

struct RslvExpr;
struct RslvName;
struct RslvSubtyInd;
struct RslvCArrDef;

// ---- what the declaration actions share ----

// The EXP codes of the declaration actions.
enum ExpDeclCode : int {
  EXP_DECL_UNRESOLVED_MARK = 105,
  EXP_DECL_NOT_TYPE_MARK = 117,
  EXP_DECL_REDECLARED = 123,
  EXP_DECL_PARAMS_OUTSIDE = 124,
  EXP_DECL_EMPTY_LIST = 135,
  EXP_DECL_NOT_DISCRIMINANT = 139,
  EXP_DECL_INCOMPLETE_TYPE = 143,
  EXP_DECL_ABSTRACT_TYPE = 170,
};

// A declaration list: one heap cell per declaration (a DeclEntity*, in
// identifier order) that the list frees; tag names the action.
Ls* exp_DeclListNew();
void exp_DeclListAppend(Ls* list, DeclEntity* decl, const char* tag);
DeclEntity* exp_DeclListGet(Ls* list, int position);
// Set Init relations (159) from the declaration to each declaration of the
// list, at that declaration's own position.
int exp_SetInitAdd(DeclEntity* from, Ls* decls);
// The declaration's own text, or "".
std::string exp_DeclTextOf(DeclEntity* decl);
// " := " and the expression's text when there is an expression.
std::string exp_InitText(const RslvExpr* init);
// The static value of a resolved expression, stored in each declaration
// (acStaticValueSet) when the expression has one.
void exp_StaticValueStore(DeclEntity* decl, const RslvExpr* init);

// The nodes a completing action was given; the destructor frees what is
// still held.
struct ExpDeclInputs {
  Ls* decls = nullptr;
  RslvSubtyInd* subtype = nullptr;
  RslvCArrDef* array = nullptr;
  RslvName* typeMark = nullptr;
  RslvExpr* init = nullptr;

  ExpDeclInputs() = default;
  // Takes over an action's identifier list and initial value.
  ExpDeclInputs(void* declList, void* initValue)
      : decls(static_cast<Ls*>(declList)), init(static_cast<RslvExpr*>(initValue)) {}
  ExpDeclInputs(const ExpDeclInputs&) = delete;
  ExpDeclInputs& operator=(const ExpDeclInputs&) = delete;
  ~ExpDeclInputs();
  // Null or without declarations.
  bool empty() const;
};

// ---- the actions ----

int expObjectD(ASYMHandle region, void* ids, void** out);
int expObjectDTypeInit(ASYMHandle region, void* decls, int constant, int aliased, void* subtype, void* init,
                       int hasInit, ExpHandleList** out);
// An object whose type is an anonymous access type.
int expObjectDAnonAccess(ASYMHandle region, void* decls, int constant, int aliased, ASYMHandle access, void* init,
                         int hasInit, ExpHandleList** out);
// An object whose type is an anonymous array type.
int expObjectDArray(ASYMHandle region, void* decls, int constant, int aliased, void* array, void* init,
                    int hasInit, ExpHandleList** out);
int expNumberD(ASYMHandle region, void* decls, int aliased, void* expr, ExpHandleList** out);

// Components: the type being declared (whose symbol table receives them)
// and the definition being read (their parent: the record definition or a
// variant) in place of the region.
int expCmponD(ASYMHandle type, ASYMHandle def, void* ids, void** out);
int expCmponDArray(ASYMHandle type, ASYMHandle def, void* decls, int aliased, void* subtype, void* init,
                   int hasInit, ExpHandleList** out);
int expCmponDTypeInit(ASYMHandle type, ASYMHandle def, void* decls, int aliased, ASYMHandle access, void* init,
                      int hasInit, ExpHandleList** out);

// The reference origin: the declarations of a list (which stays the
// caller's), and back to none.
int exp_RefOriginsSet(void* decls);
int exp_RefOriginsClear();

}  // namespace ada
