/*
 * Neither callback reads the key; deleting a null item is a no-op.
 */
#include "lang/lang_macro_free.h"

void* macroExpStoreNameFree(const void* /*key*/, MacroExpName* item) {
  delete item;
  return item;
}

void* macroExpStoreEntityFree(const void* /*key*/, MacroExpText* item) {
  delete item;
  return item;
}
