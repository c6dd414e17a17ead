// The Pascal information view: its root callback and the builders that
// other consumers of Pascal entities (and the tests) reach directly.
#pragma once

#include "kdb/model/kdb_info.h"

struct KdbEntity;
struct KdbReference;
struct Ls;

// The reference expander: one entry per reference (the array is taken over
// and freed), with the fetch callback for unfolding, the reference kind
// shown with showKind, and with typeFlag the return type before and the
// type after the name as the "Return Type" and "Type" options say. NULL for
// an empty array.
InfoField** pasinfoFieldsRefs(InfoField* parent, InfoFetch fetch, KdbReference** refs,
                              int showKind, int typeFlag);
void pasinfoSortRefs(InfoField* field, KdbReference** refs);
int pasinfoIsRecursive(InfoField* entry);
// A virtual call of an overridden method; a virtual callby of one.
int pasinfoIsVirtualCall(KdbReference* ref);
int pasinfoIsVirtualCallby(KdbReference* ref);

// The one group chosen by the entity's kind: Compilation Units, Globals,
// Locals, Fields or Members.
void pasinfoKindSections(InfoField* parent, Ls** list);
// The members of the class the field's entity derives from, under an entry
// with its name; appended when it has any.
void pasinfoAncestor(InfoField* parent, Ls** list);
// A routine's return type or a typed entity's type, up to its first '=';
// "none" when it has no type text.
void pasinfoTokensType(InfoField* field, KdbEntity* entity);
