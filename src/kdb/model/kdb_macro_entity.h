// The macro expansions of a stored file, asked through its entities: the
// expansions of the file that holds an entity's primary record, and the
// entities used or called at a macro use.
#pragma once

#include "kdb/model/kdb_macro.h"

struct KdbEntity;

// The decoded store of the entity's file; the caller frees it
// (macroExpStoreFree). Null when the file has no expansions.
MacroExpStore* macroExpStoreOfEntity(KdbEntity* entity);
// Every expansion of the entity's file; held until the next call.
int macroExpList(KdbEntity* entity, MacroExpItem** items);
// The nearest expansion of a macro at exactly line (see macroExpFind): 1
// when found, *text held until the next lookup.
int macroExpLookup(KdbEntity* entity, const char* name, int line, int column, const char** text);
// The entities a "use" or "call" reference at (line, column) of the file
// reaches from the use of a macro, the macro itself left out; ordered by long
// name, then address; null-terminated, held until the next call.
int macroExpEntities(KdbEntity* fileEntity, KdbEntity* macroEntity, int line, int column,
                     KdbEntity*** entities);
