// The PL/M information view (tag "Plm"): its root callback and the pieces
// other consumers of PL/M entities reach directly.
#pragma once

#include "kdb/model/kdb_info.h"

struct KdbEntity;
struct KdbReference;

// The reference expander: one entry per reference (the array is taken over
// and freed), with the fetch callback for unfolding and the reference kind
// shown with showKind. NULL for an empty array.
InfoField** plminfoFieldsRefs(InfoField* parent, InfoFetch fetch, KdbReference** refs,
                              int showKind);
void plminfoSortRefs(InfoField* field, KdbReference** refs);
// An ancestor field has the entry's entity as its own entity.
int plminfoIsRecursive(InfoField* entry);
// The type text cut at its '=' with the entity it is typed by; "unknown"
// without a type text.
void plminfoTokensType(InfoField* field, KdbEntity* entity);
