// The Java information view (tag "Java"): its root callback and the pieces
// other consumers of Java entities reach directly.
#pragma once

#include "kdb/model/kdb_info.h"

struct KdbEntity;
struct KdbReference;

// The reference expander: one entry per reference (the array is taken over
// and freed) with the fetch callback for unfolding; showKind shows the
// reference kind, showType the type before the name, simpleName the simple
// name in place of the short one. Without includeSystem, references located
// in system files are left out. NULL when no entry is made.
InfoField** javainfoFieldsRefs(InfoField* parent, InfoFetch fetch, KdbReference** refs,
                               int showKind, int showType, int includeSystem, int simpleName);
// Sorts by the field's "Sort" option; with force an absent or "None" order
// sorts by name.
void javainfoSortRefs(InfoField* field, KdbReference** refs, int force);
// An ancestor that is no dynamic entry has the entry's entity as its own.
int javainfoIsRecursive(InfoField* entry);
// The type text cut at its '=' with the entity it is typed by; "unknown"
// without a type text; nothing for a constructor.
void javainfoTokensType(InfoField* field, KdbEntity* entity);
