// State and helpers shared by the files of the unit symbol tables.
#pragma once

#include <array>
#include <deque>
#include <optional>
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

// One cached lookup: its scope handle, name and both candidate lists.
struct AsymCacheEntry {
  ASYMHandle scope;
  std::string name;
  std::vector<ASYMHandle> candidates;
  std::vector<ASYMHandle> useVisible;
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
  std::vector<SymdbTable*> anonymous;
  std::vector<SymdbTable*> replaced;  // unit scopes given up by asymReplacePU  // scopes without owner, freed with the libraries
  std::array<ASYMHandle, ASYM_STD_COUNT> std{};
  int stdLookups = 0;
  SymdbTable* loadScope = nullptr;
  ASYMHandle pendingEnumType;
  bool subprogramMatch = false;
  DeclEntity* lookupContext = nullptr;
  AsymLookupState lookup;
  AsymHostCallback host = nullptr;
  bool freeUnneeded = false;
  // One with clause: the unit receiving the links, the parent text the
  // withed unit must have, and the two findings reported to asymWithUnit.
  ASYMHandle withContext;
  std::optional<std::string> withParent;
  bool outOfDate = false;
  bool privateChild = false;
  // Operator lookups cached between the begin and the end of a block.
  std::optional<std::deque<AsymCacheEntry>> cache;
  // References: the recording switch and the last referencing handle with
  // its library-level unit.
  bool recordReferences = false;
  ASYMHandle refFrom;
  ASYMHandle refFromUnit;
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

// The match filter of the basic lookup (hiding and overloading).
int asym_CBAddMatch(SymdbTable* holder, SymdbSymbol* candidate, int useFlag);
// Opens one library of the list: its root scope and its library units.
int asym_OpenLibrary(AsymLibrary& lib);
// The parent unit (a package, generic only when allowed) named by a dotted
// name, through all libraries: 155 not found, 158 not a package.
int asym_ParentUnitLookup(const char* text, bool genericAllowed, ASYMHandle* out);
// The parent body named by a dotted name and its stub of the name and kind:
// 155 no parent body, 156 no stub.
int asym_ParentBodyLookup(const char* text, const char* name, int kind, ASYMHandle* body, ASYMHandle* stub);
// The unit of a dotted name: the one unit, or the package of two (spec and
// body), else the null handle; gives the number of units found.
int asym_UnitByName(const char* name, ASYMHandle* out);
// Whether the list holds the handle (same three words).
bool asym_ListHas(Ls* list, const ASYMHandle& handle);
// Whether two separate-from texts are equal (without case; both absent
// counts as equal).
bool asym_SameText(const char* a, const char* b);
// Whether the separate-from chain from one scope reaches another (or a scope
// whose spec it is).
bool asym_SeparateWalk(SymdbTable* from, SymdbTable* target);
// The symbol's copied separate-from text (its scope loaded first).
std::optional<std::string> asym_SepText(const ASYMHandle& handle);
// The declaration's long name (its name without one), or empty.
std::string asym_LongName(DeclEntity* decl);

}  // namespace ada
