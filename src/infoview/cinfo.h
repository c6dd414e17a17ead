// The C/C++ information view: its root callback and the builders that the
// other consumers of C entities (and the tests) reach directly.
#pragma once

#include "kdb/model/kdb_info.h"

struct KdbEntity;
struct KdbReference;
struct Ls;

// Root callback bound to every C/C++ kind: the sections of the entity.
InfoField** cinfoRoot(InfoField* root);

// The reference expander: one entry per reference (the array is taken over
// and freed), with the fetch callback for unfolding, the reference kind
// shown when showKind is set and the place given by the scope instead of
// the file with byScope. NULL for an empty array.
InfoField** cinfoFieldsRefs(InfoField* parent, InfoFetch fetch, KdbReference** refs, int showKind,
                            int byScope);
// Sorts by the field's "Sort" option.
void cinfoSortRefs(InfoField* field, KdbReference** refs);
// An ancestor that is no virtual entry lists the entry's entity.
int cinfoIsRecursive(InfoField* entry);

void cinfoMetricsSection(InfoField* parent, Ls** list);
InfoField** cinfoMetricsList(InfoField* field);

// Token builders.
void cinfoTokensDefinedAs(InfoField* field, KdbEntity* entity, int width, Ls** list);
void cinfoTokensFullname(InfoField* field, KdbEntity* entity, const char* fullname);
// The entity's type: the type text, the part naming the typed entity as a
// token with that entity; notes for unnamed and missing types; a trailing
// blank with blank set unless the type ends in '*', '&' or ']'.
void cinfoTokensType(InfoField* field, KdbEntity* entity, int blank);
// "(" the parameter types ")".
void cinfoTokensParameters(InfoField* field, KdbEntity* entity);
// The option-controlled pieces of an entry: its type ("Type", "Return
// Type"), its parameters ("Parameter") and its defining file ("Defn File").
void cinfoTokensTypePrefix(InfoField* field, KdbEntity* entity);
void cinfoTokensParameterSuffix(InfoField* field, KdbEntity* entity);
void cinfoTokensDefnFileSuffix(InfoField* field, KdbEntity* entity);

// A typedef followed to the type it names (the entity itself when no
// typedef); NULL when the chain ends without a type or returns on itself.
KdbEntity* cinfoResolveTypedef(KdbEntity* entity);
// Filters of the file lists; each keeps the references in order and frees
// the others. External: the entity is defined nowhere or in another file
// than the reference (decided at its first reference).
KdbReference** cinfoRefsExternal(KdbReference** refs);
KdbReference** cinfoKeepConst(KdbReference** refs, int keepConstOnes);
int cinfoTypeIsConst(const char* type);
// Copies of the macro declarations and definitions located in the viewed
// file.
void cinfoMacroDefs(InfoField* field, KdbReference*** out);
