// The Jovial information view (tag "Jovial"): its root callback and the
// pieces other consumers of Jovial entities reach directly.
#pragma once

#include "kdb/model/kdb_info.h"

struct KdbEntity;
struct KdbReference;
struct Ls;

// The reference expander: one entry per reference (the array is taken over
// and freed) with the fetch callback for unfolding; showKind shows the
// reference kind, showType the type after the name by the "Type" and
// "Return Type" options. NULL for an empty array.
InfoField** jovinfoFieldsRefs(InfoField* parent, InfoFetch fetch, KdbReference** refs,
                              int showKind, int showType);
void jovinfoSortRefs(InfoField* field, KdbReference** refs);
// An ancestor field has the entry's entity as its own entity.
int jovinfoIsRecursive(InfoField* entry);
// The entity of the entity's first "like" reference, or NULL.
KdbEntity* jovinfoLikeEntity(KdbEntity* entity);
// The Defined As section of a macro: its text on one line, blanks squeezed,
// cut to 36 characters and " ..." past 40.
void jovinfo_definedasField(InfoField* field, Ls** list);
// The type text cut at its '=' with the entity it is typed by; "unknown"
// without a type text.
void jovinfoTokensType(InfoField* field, KdbEntity* entity);
