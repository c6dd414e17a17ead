// The subprogram actions: the head of a procedure or function (right after
// its designator), the end of a subprogram declaration, and the start of a
// subprogram body or its "is separate".
//
// The head cannot tell a declaration from a body, so it declares every
// subprogram as a body and joins it to a spec it finds; expSubprogD turns it
// into a spec and undoes the join, expSubprogBody completes the pairing,
// compares a library body's profile with its spec's and gives the body its
// control-flow graph. The head follows the frame of the package heads
// (exp_package.h): lists taken over, accepted regions, pending codes.
#pragma once

#include "ada/decl/handles.h"

namespace ada {

int expProcedureId(ASYMHandle region, void* name, void* clauses, void* separateParent, int privateUnit,
                   int genericFormal, ASYMHandle* out);
// The function head: expProcedureId with function kinds.
int expFunctionDesignator(ASYMHandle region, void* name, int zero1, int zero2, void* clauses, void* separateParent,
                          int privateUnit, int genericFormal, ASYMHandle* out);
int expSubprogD(ASYMHandle region, int isAbstract, int isNull);
int expSubprogBody(ASYMHandle region, int stub);

// The designator flag: raised by the head of a subprogram subunit, which
// counts the unit itself, lowered by the next library-level body start.
int exp_DesignatorFlag();
void exp_DesignatorFlagSet(int flag);

}  // namespace ada
