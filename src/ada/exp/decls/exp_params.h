// The discriminant and parameter specifications and the variant parts of
// record types.
//
// Discriminants and parameters follow the two-step shape of the object
// declarations (exp_objects.h): the identifier-list action creates the
// declarations and yields their list, the completing action fills them and
// declares their symbols: discriminants in the type being declared,
// parameters in their subprogram's profile and region. The variant actions
// run in the middle of a rule: each yields the declaration that becomes the
// parent of the components read after it.
#pragma once

#include "ada/decl/handles.h"
#include "ada/exp/exp.h"
#include "ada/exp/exp_actions.h"

namespace ada {

int expDiscrSpec(ASYMHandle type, void* ids, void** out);
// typeMark: the subtype mark's name node.
int expDiscrSpecTypeInit(ASYMHandle type, void* decls, void* init, void* typeMark, int hasInit, ExpHandleList** out);
int expDiscrSpecTypeInitAlt(ASYMHandle type, void* decls, ASYMHandle access, void* init, int hasInit,
                            ExpHandleList** out);

int expPrmSpec(ASYMHandle region, ASYMHandle type, ASYMHandle def, void* ids, void** out);
// mode: 1 none written, 2 in, 3 in out, 4 out.
int expPrmSpecTypeInit(ASYMHandle region, ASYMHandle type, ASYMHandle def, void* decls, void* init, void* typeMark,
                       int mode, int notNull, int hasInit, ExpHandleList** out);
int expPrmSpecTypeInitAlt(ASYMHandle region, ASYMHandle type, ASYMHandle def, void* decls, ASYMHandle access,
                          void* init, int hasInit, ExpHandleList** out);

// After "case Name is" in a record: the variant part, whose declaration
// *out receives (the null handle when nothing was declared).
int expVariantPart(ASYMHandle type, ASYMHandle def, ExpToken name, ASYMHandle* out);
// After "when Choices =>": the variant of the variant part def; the choice
// list is taken over.
int expVariant(ASYMHandle def, void* choices, ASYMHandle* out);

}  // namespace ada
