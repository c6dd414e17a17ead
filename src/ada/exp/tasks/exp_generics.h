// The actions of generic units: the start of a generic declaration (its
// header and implicit scope), the end of its formal part, generic formal
// objects, the actual associations of an instantiation, and the
// instantiation itself, which checks the named generic unit and hands the
// making of the instance to the declaration module (decInstantiation).
//
// Lists and nodes the parser hands over belong to the action from then on
// and are freed on every path. Each returns the EXP code and leaves code and
// subject text in the module's error state.
#pragma once

#include "ada/decl/handles.h"
#include "ada/exp/exp.h"
#include "ada/exp/exp_actions.h"

struct Ls;

namespace ada {

struct RslvName;

// At GENERIC: a generic unit header in the region (the compilation unit's
// placeholder turned into it at library level) with its implicit scope,
// which becomes *out; the context clauses of a library unit are analysed.
int expGenD(ASYMHandle region, void* clauses, ASYMHandle* out);
// At the unit's own head after the formal part: the formal part ends.
int expGenPrmPartEnd(ASYMHandle region);
// The identifiers of a formal object: *out := an Ls list of heap cells, each
// holding one new parameter declaration of the generic unit (empty when the
// region is no generic unit).
int expGenPrmD(ASYMHandle region, void* ids, void** out);
// identifier_list : mode subtype_mark [:= default]: the formal objects get
// their mode, type, text ("in Integer := 5") and static value, and object
// symbols in the generic's scope (*out: their handles). 135 without
// declarations; 117, 143, 170 for a type mark that is no type, incomplete or
// abstract; the resolution error of a default that does not fit.
int expGenPrmDObject(ASYMHandle region, void* decls, void* init, void* typeMark, int mode, int hasInit,
                     ExpHandleList** out);
// The same with an access definition as type (access, its anonymous type).
int expGenPrmDObjectAlt(ASYMHandle region, void* decls, int mode, ASYMHandle access, void* init, int hasInit,
                        ExpHandleList** out);
// One actual of an instantiation: *out := its association (null without an
// actual); a null formal text is a positional association.
int expGenAsc(ExpToken formal, void* actual, void** out);
// Resolves the generic name of an instantiation (an Ls list of string
// references): *node := its name node; *instance := the instance through
// which a generic declared inside an instantiated generic was named (I1 in
// I1.Inner), else null. 0 when every component resolved, else 1.
int exp_LookupGenEntity(const ASYMHandle& region, Ls* name, RslvName** node, DeclEntity** instance);
// The end of an instantiation (formal 1: of a formal package); the region
// is the instance the head action declared. 163 for a unit that is not
// generic or an instance inside its own generic, 105 for a name that denotes
// nothing, 164 for a generic of another kind, 182 for a generic child of a
// generic instantiated out of its parent, the translated codes of the
// declaration module.
int expGenInstan(ASYMHandle region, int formal, void* name, void* actuals);
// Installs what the declaration module's instantiation resolves through:
// an actual subprogram of a formal subprogram is resolved to the candidate
// of the formal's profile.
void exp_GenericServicesInstall();

}  // namespace ada
