// Calls: binding actual parameters to a subprogram's or entry's formals by
// position and by name, resolving each actual to its formal's type, checking
// out and in out actuals, and recording the call, association and parameter
// references. The resolver's completions and the call actions reach these
// through the hooks of rslv_resolve.h, which rslv_CallServicesInstall fills.
#pragma once

#include "ada/decl/handles.h"

struct Ls;

namespace ada {

struct ExpAggregate;
struct RslvName;
struct RslvResolved;
struct RslvSubprogram;

// 1 when the candidate's profile can accept the actuals (null: none), else
// 0. Records nothing and reports no error.
int rslvCheckParams(const ASYMHandle& candidate, ExpAggregate* actuals);
// Resolves the actuals (null: none) as the parameters of the call of the
// resolved name and records the call. RSLV 0 with the call's record in *out,
// or 109, 110, 111, 112 or 113 with the offending text; actuals resolved
// before a failure keep their resolutions and the name keeps its state.
int rslvResolveParams(RslvName* call, ExpAggregate* actuals, int dispatching, RslvResolved** out);
// The resolved record of the call: the name's type, symbol and references;
// the static value of a predefined operator's call, or the associated value
// of a function that has one.
RslvResolved* rslvCreateResolvedFromCallWithParams(RslvName* call, ExpAggregate* actuals);
// A new resolved name for the candidate with the old name's text, scope and
// position: the candidate's result type and handle, class 4. Always 0.
int rslvResolveNameFromCall(const RslvName* name, const RslvSubprogram* candidate, RslvName** out);

// ---- tie-breaks (candidate lists of RslvSubprogram, pruned in place) ----

// While more than one remains, drops abstract, predefined and implicit
// candidates in one walk; the last one is never dropped.
void rslvCandidatesDropLosers(Ls* candidates);
// Drops predefined and implicit candidates that a later one covers by its
// result type, then, after each candidate from the source, the later ones of
// the same result type (byResultType set) or the same profile.
void rslvCandidatesPruneHomographs(Ls* candidates, int byResultType);
// Keeps, of an overloaded name's candidates and in parallel of its possible
// types, those with a root_integer or root_real parameter; nothing when the
// root types cannot be found.
void rslvCandidatesRootOnly(RslvName* name);
// 1 when some candidate of the overloaded name has such a parameter.
int rslvCandidatesHaveRootParam(const RslvName* name);
// 1 when every candidate has the first one's result type.
int rslvCandidatesSameType(Ls* candidates);
// Drops, while two or more remain, candidates of internal kind 21.
void rslvCandidatesDropKind21(Ls* candidates);
// 1 when the type (may be null) or a resolved actual is class-wide or an
// access to a class-wide type; *out (may be null) receives that type.
int rslvHasTaggedOperand(ExpAggregate* actuals, DeclEntity* type, DeclEntity** out);

// Resolves the name of a procedure call statement: of an overloaded name's
// candidates (or its call form's prefix's), only the procedures and entries
// whose profiles accept the actuals can be meant, and one left after the
// tie-breaks is called. Without such a candidate, or with several, the
// name is completed without a type (rslvMakeNameResolvedAny) as before.
int rslvProcedureNameResolve(RslvName* name);
// Resolves an overloaded name whose homographs reduce to one candidate and
// records its call (or Use) reference: 0, or 103 without setting the error.
int rslvOverloadNameResolve(RslvName* name);

// ---- renamed and defaulted subprograms ----

// 1 when the candidate's profile conforms to the declared subprogram's: the
// same kind (an entry may stand for a procedure), parameter types and modes
// (no mode counts as in) and result type; an unknown or generic candidate
// conforms.
int rslv_SubprogramConforms(const ASYMHandle& candidate, const ASYMHandle& declared);
// Resolves the renamed (or default) name to the one candidate other than the
// declared subprogram that conforms to it: 0, 136 when none does, 103 when
// several remain.
int rslvRenamedSubprogramMatch(RslvName* name, const ASYMHandle& declared);

// ---- entry families ----

// 1 for an entry family whose one positional actual can be its index.
int rslvIsEntryFamilyIndex(DeclEntity* decl, ExpAggregate* actuals);
// Takes the entry of the name (or of its first candidate, which it marks),
// resolves a family's one positional index to the index type (a failure is
// ignored) and, when asked and the name is resolved, gives a copy of its
// record in *out. Always 0.
int rslvEntryFamilyResolve(RslvName* name, ExpAggregate* actuals, RslvResolved** out);

// Accepts every generic association list and clears the error: 0.
int rslvGenericActualsCheck(const ASYMHandle& generic, Ls* associations);

// Fills the parameter hooks of the resolver's services.
void rslv_CallServicesInstall();

}  // namespace ada
