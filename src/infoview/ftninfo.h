// The Fortran information view (tag "Ftn"): its root callback and the
// pieces other consumers of Fortran entities reach directly.
#pragma once

#include "kdb/model/kdb_info.h"

struct KdbEntity;
struct KdbReference;

// The reference expander: one entry per reference (the array is taken over
// and freed) with the fetch callback for unfolding; showKind shows the
// reference kind, showType an object's type after its name. NULL for an
// empty array.
InfoField** ftninfoFieldsRefs(InfoField* parent, InfoFetch fetch, KdbReference** refs,
                              int showKind, int showType);
// Sorts by the field's "Sort" option; "Name" always compares short names.
void ftninfoSortRefs(InfoField* field, KdbReference** refs);
// An ancestor field has the entry's entity as its own entity.
int ftninfoIsRecursive(InfoField* entry);
// The entity's type text with the name of the type entity in it (found
// without regard to case) as a token linked to that entity.
void ftninfoTokensType(InfoField* field, KdbEntity* entity);
// One text token of a part of a type text, without " (implicit)" when
// removeImplicit is set.
void ftninfoTokensTypetext(InfoField* field, const char* text, int removeImplicit);
