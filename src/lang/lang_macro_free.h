// Item-free callbacks of the macro-expansion store's two tables (the
// expansions by macro name, and the distinct expanded texts), for tables
// that hold their entries by pointer. Each destroys one entry made with new;
// the key is not used. The result is the pointer given (no longer valid), or
// null when none was given.
#pragma once

#include "kdb/model/kdb_macro.h"

void* macroExpStoreNameFree(const void* key, MacroExpName* item);
void* macroExpStoreEntityFree(const void* key, MacroExpText* item);
