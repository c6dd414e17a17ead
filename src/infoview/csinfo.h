// The C# information view (tag "c#"): its root callback and the pieces
// other consumers of C# entities reach directly.
#pragma once

#include "kdb/model/kdb_info.h"

struct KdbEntity;
struct KdbReference;

// The reference expander: one entry per reference (the array is taken over
// and freed) with the fetch callback for unfolding; showKind shows the
// reference kind, showType the type before the name by the "Type" and
// "Return Type" options. NULL for an empty array.
InfoField** csinfoFieldsRefs(InfoField* parent, InfoFetch fetch, KdbReference** refs, int showKind,
                             int showType);
void csinfoSortRefs(InfoField* field, KdbReference** refs);
// An ancestor field has the entry's entity as its own entity.
int csinfoIsRecursive(InfoField* entry);
// The entity's type in the C form, with the notes of unnamed enums, classes
// and structs; a trailing blank with blank set.
void csinfoTokensType(InfoField* field, KdbEntity* entity, int blank);
void csinfoTokensFullname(InfoField* field, KdbEntity* entity, const char* fullname);
