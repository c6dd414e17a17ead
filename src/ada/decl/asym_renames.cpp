// Symbol-table services of renamings, enumeration literals and subtypes:
// a package renaming that shares the renamed package's declarations, the
// check for a repeated enumeration literal of one type definition, and the
// type marks a subtype symbol is built from.
#include "ada/decl/asym.h"
#include "ada/decl/asym_internal.h"

namespace ada {

int asymEnumLitRedeclCheck(const ASYMHandle& type, const ASYMHandle& definition, const char* text) {
  // The literals of a type live in the table that holds the type; a literal
  // of the same name belongs to this type when its parent is the definition.
  return asymCheckEnumLiteral(type, nullptr, nullptr, definition.decl, text);
}

int asymPackageRenameShare(const ASYMHandle& renaming, const ASYMHandle& renamed) {
  return asymShareUnitBody(renaming, renamed);
}

int asymSubtypeLink(const ASYMHandle& subtype, const ASYMHandle& typeMark) {
  AsymRecord* record = subtype.symbol ? asymSymbolRecord(subtype.symbol) : nullptr;
  if (!record) return asym_Err(ASYM_BAD_HANDLE);
  record->members.push_back(typeMark);
  return asym_Err(0);
}

}  // namespace ada
