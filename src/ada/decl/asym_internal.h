// State and helpers shared by the files of the unit symbol tables.
#pragma once

#include <array>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "ada/decl/asym.h"
#include "ada/front/symdb.h"

namespace ada {

// The cached handles of the predefined environment.
enum AsymStdEntity : int {
  ASYM_STD_STANDARD,
  ASYM_STD_SYSTEM,
  ASYM_STD_BOOLEAN,
  ASYM_STD_CHARACTER,
  ASYM_STD_DURATION,
  ASYM_STD_FLOAT,
  ASYM_STD_INTEGER,
  ASYM_STD_ROOT_INTEGER,
  ASYM_STD_ROOT_REAL,
  ASYM_STD_STRING,
  ASYM_STD_WIDE_STRING,
  ASYM_STD_UNIVERSAL_FIXED,
  ASYM_STD_UNDEFINED_TYPE,
  ASYM_STD_ADDRESS,
  ASYM_STD_AST_HANDLER,
  ASYM_STD_BIT_ORDER,
  ASYM_STD_TYPE_CLASS,
  ASYM_STD_EXCEPTION_ID,
  ASYM_STD_EXCEPTION_OCCURRENCE,
  ASYM_STD_TAG,
  ASYM_STD_TASK_ID,
  ASYM_STD_COUNT,
};

// The files of one library: file name (folded to lower case) to its
// compilation declaration, and the files in the order added.
struct AsymFileRecord {
  std::unordered_map<std::string, DeclEntity*> byName;
  std::vector<DeclEntity*> files;
};

// The state of one asym_Lookup, saved and restored around each call.
struct AsymLookupState {
  Ls* candidates = nullptr;
  Ls* useVisible = nullptr;
  bool found = false;
  bool goOn = true;
  const char* charLiteral = nullptr;
  ASYMHandle handle;
};

struct AsymState {
  int err = 0;
  int initCount = 0;
  ALStore* store = nullptr;
  std::vector<AsymLibrary> libraries;
  std::string missingLibrary;
  SymdbTable* compRoot = nullptr;
  std::unordered_map<const DeclEntity*, SymdbTable*> componentScopes;
  std::unordered_map<const DeclEntity*, ASYMHandle> taggedTypes;
  std::unordered_map<const DeclEntity*, AsymFileRecord> fileRecords;
  std::vector<SymdbTable*> freeQueue;  // unit scopes freed at the end of the compilation
  std::vector<std::pair<ASYMHandle, ASYMHandle>> incompleteArrays;
  std::vector<ASYMHandle> pendingDiscrims;
  std::vector<SymdbTable*> anonymous;  // scopes without owner, freed with the libraries
  std::array<ASYMHandle, ASYM_STD_COUNT> std{};
  int stdLookups = 0;
  SymdbTable* loadScope = nullptr;
  ASYMHandle pendingEnumType;
  bool subprogramMatch = false;
  DeclEntity* lookupContext = nullptr;
  AsymLookupState lookup;
  AsymHostCallback host = nullptr;
  bool freeUnneeded = false;
};

extern AsymState g_asym;

int asym_Err(int code);
// The ALDeclKind of a declaration.
int asym_AlKind(DeclEntity* decl);
// The symbol kind of a declaration (0: none, ALDeclKind 29).
int asym_SymKindOf(DeclEntity* decl);
bool asym_HasProfile(int kind);
void asym_CBSymFree(SymdbTable* scope, SymdbSymbol* symbol);
void asym_CBLoad(SymdbTable* scope);
void asym_RecordFree(AsymRecord* record);
// Destroys an owned scope with the symbol free callback.
void asym_ScopeDestroy(SymdbTable* scope);
// The scope of the handle's declaration region (created and loaded when
// needed); null when there is none.
SymdbTable* asym_HandleRegion(const ASYMHandle& handle);
// The symbol of the declaration in the scope's own tree (by name), or null.
SymdbSymbol* asym_FindDeclIn(SymdbTable* scope, DeclEntity* decl);
// The unit symbol of the declaration in the libraries' roots, with its root.
SymdbSymbol* asym_FindUnitDecl(DeclEntity* decl, SymdbTable** root);
// Loads the children of a declaration into a scope (the scope is the load
// scope meanwhile).
int asym_LoadChildren(SymdbTable* scope, DeclEntity* decl, bool deep);
// A handle copied onto the heap for a candidate list.
void asym_ListAppend(Ls* list, const ASYMHandle& handle);

}  // namespace ada
