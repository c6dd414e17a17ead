// Calls: binding actual parameters to a subprogram's or entry's formals by
// position and by name, resolving each actual to its formal's type, checking
// out and in out actuals, and recording the call, association and parameter
// references. The resolver's completions and the call actions reach these
// through the hooks of rslv_resolve.h, which rslv_CallServicesInstall fills.
#pragma once

#include "ada/decl/handles.h"

namespace ada {

struct ExpAggregate;
struct RslvName;
struct RslvResolved;
struct RslvSubprogram;

// 1 when the candidate's profile can accept the actuals (null: none), else
// 0. Records nothing and reports no error.
int rslvCheckParams(const ASYMHandle &candidate, ExpAggregate *actuals);
// Resolves the actuals (null: none) as the parameters of the call of the
// resolved name and records the call. RSLV 0 with the call's record in *out,
// or 109, 110, 111, 112 or 113 with the offending text; actuals resolved
// before a failure keep their resolutions and the name keeps its state.
int rslvResolveParams(RslvName *call, ExpAggregate *actuals, int dispatching, RslvResolved **out);
// The resolved record of the call: the name's type, symbol and references;
// the static value of a predefined operator's call, or the associated value
// of a function that has one.
RslvResolved *rslvCreateResolvedFromCallWithParams(RslvName *call, ExpAggregate *actuals);
// A new resolved name for the candidate with the old name's text, scope and
// position: the candidate's result type and handle, class 4. Always 0.
int rslvResolveNameFromCall(const RslvName *name, const RslvSubprogram *candidate, RslvName **out);

// Fills the parameter hooks of the resolver's services.
void rslv_CallServicesInstall();

}  // namespace ada
