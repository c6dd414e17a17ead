// The unit symbol tables of the Ada analyzer (module asym).
//
// For every Ada library of the declaration store, and for the compilation
// being analysed, a tree of scopes on the symbol store (ada/front/symdb.h):
// one root scope per library holding a symbol for each library unit, the
// scopes of those units holding their declarations, and so on down to blocks
// and loops. Symbols point into the declaration store; asym answers which
// declaration a name denotes at a place. Scopes of units from earlier
// compilations are filled from the declaration store the first time a lookup
// enters them.
//
// Operations returning a status return the module error code they leave (0
// success); asymErrGet reads it and asymErrPrint prints it. One thread; all
// state is module-global.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ada/decl/al.h"
#include "ada/decl/handles.h"

struct Ls;

namespace ada {

// Symbol kinds.
enum AsymKind : int {
  ASYM_TYPE = 1,
  ASYM_ENUM_LITERAL = 2,
  ASYM_PROCEDURE = 3,
  ASYM_FUNCTION = 4,
  ASYM_TASK_BODY = 5,
  ASYM_TASK = 6,
  ASYM_TASK_OBJECT = 7,
  ASYM_TASK_TYPE = 8,
  ASYM_PACKAGE_BODY = 9,
  ASYM_PACKAGE = 10,
  ASYM_ENTRY = 11,
  ASYM_OBJECT = 12,
  ASYM_BLOCK = 13,
  ASYM_EXCEPTION = 14,
  ASYM_LABEL = 15,
  ASYM_COMPOSITE_OBJECT = 16,
  ASYM_ACCESS_SUBPROG_OBJECT = 17,
  ASYM_ACCESS_PROT_SUBPROG_OBJECT = 18,
  ASYM_PROTECTED_BODY = 19,
  ASYM_PROTECTED = 20,
  ASYM_PROTECTED_OBJECT = 21,
  ASYM_PROTECTED_TYPE = 22,
  ASYM_NO_SYMBOL = 23,
};

// Error codes.
enum AsymStatus : int {
  ASYM_OK = 0,
  ASYM_BAD_STRUCTURE = 105,
  ASYM_NESTED_BODY_GIVEN = 110,
  ASYM_LIB_NOT_IN_DB = 114,
  ASYM_LOOKUP_FAILED = 116,
  ASYM_BAD_CONTEXT = 118,
  ASYM_EMPTY_LIB_LIST = 119,
  ASYM_BAD_HANDLE = 120,
  ASYM_LIB_NOT_ON_LIST = 146,
  ASYM_NO_PARAM_NAMED = 148,
  ASYM_NO_STANDARD = 149,
  ASYM_NO_BOOLEAN = 150,
  ASYM_NO_INTEGER = 151,
  ASYM_NO_ADDRESS = 152,
  ASYM_NO_STRING = 153,
  ASYM_NO_DURATION = 154,
  ASYM_NO_PARENT_UNIT = 155,
  ASYM_NO_STUB = 156,
  ASYM_PARENT_NOT_PACKAGE = 158,
  ASYM_NO_BIT_ORDER = 159,
  ASYM_NO_TASK_ID = 160,
  ASYM_NO_EXCEPTION_ID = 161,
  ASYM_NO_EXCEPTION_OCCURRENCE = 162,
  ASYM_NO_TAG = 163,
  ASYM_NO_WIDE_STRING = 164,
  ASYM_NO_CHARACTER = 166,
  ASYM_NO_SYSTEM = 167,
  ASYM_OPERATOR = 168,
};

// One parameter or discriminant of a profile.
struct AsymProfileEntry {
  std::string name;
  DeclEntity* decl = nullptr;
  int mode = 1;  // 2 in, 3 in out, 4 out, 1 no mode, 5 not a parameter
  DeclEntity* type = nullptr;
  bool hasDefault = false;
  bool base = false;  // the type is written T'Base
};

// The data record of a symbol. Types keep their discriminants and the types
// they are built from; subprograms, entries and access-to-subprogram objects
// their parameters and result type. A list left empty (nullopt) by the
// loader is filled from the declaration store on first use.
struct AsymRecord {
  int kind = 0;
  DeclEntity* decl = nullptr;
  std::optional<std::vector<AsymProfileEntry>> profile;  // parameters, or a type's discriminants
  std::vector<ASYMHandle> members;                        // type: the types it is built from
  DeclEntity* fullType = nullptr;                         // type: the full type mark when it has none
  DeclEntity* resultType = nullptr;                       // function-like kinds
  void* extra = nullptr;
  void* fifth = nullptr;
  ASYMHandle implicitObject;
};

// A library on the library list.
struct AsymLibrary {
  std::string name;
  SymdbTable* scope = nullptr;
  DeclEntity* decl = nullptr;
};

using AsymHostCallback = void (*)(int code, const char* file, int line, float fraction, const char* text);

// ---- module ----
int asymInit();
int asymFinish();
// The number of asymInit calls not yet matched by asymFinish.
int asymInitCount();
void asymCallbackSet(AsymHostCallback callback);
int asym_ErrSet(const ASYMHandle& handle, int code);
int asym_ErrGet();
int asymErrGet();
int asymErrClear();
// The prefix (when given) followed by the current code's text; into *text,
// allocated (tag "asymErrPrint") when *text is null.
int asymErrPrint(const char* prefix, char** text);

// ---- libraries ----
int asymOpenAllLibs(ALStore* store, const char* current);
int asymOpen(ALStore* store, const std::vector<std::string>& names);
int asym_AddLib(std::vector<AsymLibrary>& list, int position, const char* name, SymdbTable* scope,
                DeclEntity* decl);
// The current library (the first of the list), or null.
const AsymLibrary* asymLibraryContext();
const std::vector<AsymLibrary>& asymLibraries();
// The library name asymOpen could not find.
const std::string& asymMissingLibrary();
int asymFileReset();
int asymFileCompilationLookup(DeclEntity* library, const char* file, DeclEntity** out);
int asymFileAdd(DeclEntity* library, const char* file, DeclEntity* compilation);
int asymLibraryFiles(DeclEntity* library, const std::vector<DeclEntity*>** out);
// With the switch on, asymCompilationEnd releases the units the unit
// dependencies no longer need, else the scopes queued by asymScopeEnd.
void asymFreeUnneededSet(int flag);
int asymCompilationEnd();

// ---- handles ----
int asym_SymbolToASYMHandle(SymdbTable* scope, SymdbSymbol* symbol, ASYMHandle* handle);
int asym_TableToASYMHandle(SymdbTable* scope, DeclEntity* decl, ASYMHandle* out);
int asymTableOwnerHandle(SymdbTable* scope, ASYMHandle* out);
// The scope of a handle: its scope word without a symbol, the symbol's child
// scope (made and loaded when create is set) with one.
int asymHandleScope(const ASYMHandle& handle, int create, SymdbTable** out);
DeclEntity* asymSymbolDecl(SymdbSymbol* symbol);
AsymRecord* asymSymbolRecord(SymdbSymbol* symbol);
// The symbol kind of a handle; 23 without scope or symbol.
int asymHandleKind(const ASYMHandle& handle);

// ---- predefined environment ----
int asymStdStandard(ASYMHandle* out);
int asymStdSystem(ASYMHandle* out);
int asymStdBoolean(ASYMHandle* out);
int asymStdCharacter(ASYMHandle* out);
int asymStdDuration(ASYMHandle* out);
int asymStdFloat(ASYMHandle* out);
int asymStdInteger(ASYMHandle* out);
int asymStdRootInteger(ASYMHandle* out);
int asymStdRootReal(ASYMHandle* out);
int asymStdString(ASYMHandle* out);
int asymStdWideString(ASYMHandle* out);
void asymStdUniversalFixed(ASYMHandle* out);
void asymStdUndefinedType(ASYMHandle* out);
int asymStdAddress(ASYMHandle* out);
int asymStdAstHandler(ASYMHandle* out);
int asymStdBitOrder(ASYMHandle* out);
int asymStdTypeClass(ASYMHandle* out);
int asymStdExceptionId(ASYMHandle* out);
int asymStdExceptionOccurrence(ASYMHandle* out);
int asymStdTag(ASYMHandle* out);
int asymStdTaskId(ASYMHandle* out);
// How many lookups the predefined environment has run (cached answers run
// none).
int asymStdLookupCount();

// ---- adding symbols and scopes ----
int asym_SymBodyCreate(int kind, DeclEntity* decl, int defer, AsymRecord** out);
int asymAddSymbol(const ASYMHandle& scope, const char* name, DeclEntity* decl, DeclEntity* handleDecl, int kind,
                  ASYMHandle* out);
struct AsymScopeRequest {
  ASYMHandle scope;
  const char* name = nullptr;
  DeclEntity* decl = nullptr;
  DeclEntity* handleDecl = nullptr;
  int scopeFlag = 0;
  int kind = 0;
  ASYMHandle* out = nullptr;
};
int asymAddScopeSymbol(const AsymScopeRequest& request);
int asymAddUnitSpec(const ASYMHandle& scope, const char* sepText, const char* name, DeclEntity* decl,
                    DeclEntity* handleDecl, int kind, const ASYMHandle& parent, ASYMHandle* out);
int asymAddUnitBody(const ASYMHandle& scope, const char* sepText, const char* name, DeclEntity* decl,
                    DeclEntity* handleDecl, int kind, const ASYMHandle& parent, ASYMHandle* out);
int asymUnitScopeNameSet(const ASYMHandle& scope, const ASYMHandle& parent, const char* sepText,
                         const ASYMHandle& previous, const char* name, int kind, DeclEntity* decl, int scopeFlag,
                         ASYMHandle* out);
int asymAddDiscrim(const ASYMHandle& type, const char* name, DeclEntity* decl, DeclEntity* typeDecl,
                   ASYMHandle* out);
int asymPendingDiscrimsClear();
int asymAddParam(const ASYMHandle& handle, DeclEntity* param, const char* name, int mode, DeclEntity* type,
                 int hasDefault, int base);
int asymAddOperatorParams(const ASYMHandle& op, DeclEntity* left, DeclEntity* right);
int asymProfileListReset(const ASYMHandle& handle);
// The subprogram's parameter profile, and a function's result type, read
// again from its declaration (a subprogram instance gets its parameters
// and result only once they are copied).
int asymProfileFromParams(const ASYMHandle& handle);
int asymScopeEnsure(const ASYMHandle& handle, const char* name, DeclEntity* decl, DeclEntity* type,
                    ASYMHandle* out);
int asymScopeSelect(const ASYMHandle& handle, DeclEntity* decl, ASYMHandle* out);
int asymScopeNewAnonymous(const ASYMHandle& handle, DeclEntity* decl, ASYMHandle* out);
// The implicit scope of a generic unit header: a new unnamed table in the
// region's table, not owned yet (the unit's head names it and gives it its
// owner symbol); *out is that table with the declaration.
int asymImplicitScopeOpen(const ASYMHandle& region, DeclEntity* decl, ASYMHandle* out);
int asymSymbolHide(const ASYMHandle& handle);
int asymSpecLinkClear(const ASYMHandle& handle);
// Clears the parent link of the handle's table: undoes a join of a body to
// its spec.
int asymParentLinkClear(const ASYMHandle& handle);
int asymScopeEnd(const ASYMHandle& handle);
int asymIncompleteArray(const ASYMHandle& array, const ASYMHandle& component);
int asymAddIdToScope(const ASYMHandle& handle, DeclEntity* decl, ASYMHandle* out);
int asymHandleContentsLoad(const ASYMHandle& handle);
int asymHandleContentsLoadDeep(const ASYMHandle& handle);
int asymCopyParentLib(const ASYMHandle& a, const ASYMHandle& b);
int asym_AddObject(const ASYMHandle& scope, const char* name, DeclEntity* decl, DeclEntity* type, ASYMHandle* out);
int asym_SymLoadParams(const ASYMHandle& subprogram, DeclEntity* decl);
int asym_SymAddIdToTable(SymdbTable* scope, DeclEntity* decl, ASYMHandle* out);
// Whether a parameter's type text ends in 'Base (any case) followed by white
// space or the end.
bool asymTextIsBase(const char* text);
// The profile of a handle (parameters, or a type's discriminants), loaded
// when still deferred; null for kinds without one.
const std::vector<AsymProfileEntry>* asymParamList(const ASYMHandle& handle);

// ---- lookup and profiles ----
// Candidate lists are Ls lists of separately allocated ASYMHandle copies,
// owned by the caller (free them with asymHandleListFree).
int asym_Lookup(const ASYMHandle& scope, int searchStandard, const char* name, Ls** candidates, Ls** useVisible);
void asym_PruneDuplicates(Ls* list);
int asym_CompUnitsWithName(const char* name, Ls** list);
int asym_LookupEntity(SymdbTable* library, const char* fullName, Ls* path, ASYMHandle* out);
char* asymLongNameBuild(const ASYMHandle& handle);
int asymProfilesMatch(const ASYMHandle& a, const ASYMHandle& b, int modes);
int asymTypeCovers(const ASYMHandle& a, const ASYMHandle& b);
int asymHasParams(const ASYMHandle& handle);
int asymParamsAllDefault(const ASYMHandle& handle);
int asymSubprogramExtra(const ASYMHandle& handle, void** out);
void asymSubprogramMatchOn();
void asymSubprogramMatchOff();
void asymLookupContextSet(DeclEntity* decl);
void asymLookupContextClear();
// A new list for handles, and its release.
Ls* asymHandleListNew();
void asymHandleListFree(Ls* list);
ASYMHandle asymHandleListGet(Ls* list, int position);

// ---- handles, with and use visibility ----
DeclEntity* asymHandleDecl(const ASYMHandle& handle);
DeclEntity* asymHandleToDecl(const ASYMHandle& handle);
// The symbol's name as the store keeps it (not a copy).
int asymHandleName(const ASYMHandle& handle, const char** out);
int asymHandleKind(const ASYMHandle& handle, std::uint16_t* out);
// The unit around the handle's scope word; null at a library root; 120
// without scope word.
int asymTableHandle(const ASYMHandle& handle, ASYMHandle* out);
int asymIsStandard(const ASYMHandle& handle);
// The owner of the spec scope the handle's scope is joined to.
int asymParentUnit(const ASYMHandle& handle, int create, ASYMHandle* out);
int asymLibraryUnitOf(const ASYMHandle& handle, ASYMHandle* out);
int asymLibraryUnitOrSelf(const ASYMHandle& handle, ASYMHandle* out);
int asymEnclosingCallable(const ASYMHandle& handle, ASYMHandle* out);
ASYMHandle asymEnclosingScopeSkipping(const ASYMHandle& handle, int skipHandlers, int skipEntries);
int asymLibraryHandle(SymdbTable* scope, void* ignored, DeclEntity* decl, ASYMHandle* out);
// A copy of the symbol's separate-from text (the caller frees it), or null.
int asymSeparateFromText(const ASYMHandle& handle, char** out);
int asymScopeWithin(const ASYMHandle& a, const ASYMHandle& b);
// 1 when the second handle's table is the first handle's table or one of the
// tables enclosing it (a body counts as inside its spec).
int asymScopeEncloses(const ASYMHandle& first, const ASYMHandle& second);
// Package standard of the library that holds the handle's unit; the
// predefined environment's standard when that library has none of its own,
// the null handle when there is none at all.
ASYMHandle asymStandardHandle(const ASYMHandle& handle);
int asymScopeMarkComplete(const ASYMHandle& handle);
int asymIsBooleanType(DeclEntity* decl, int* out);
void asymHandleListDump(Ls* list);
int asymWithUnit(const ASYMHandle& context, const char* unit, ASYMHandle* out, DeclEntity** outDecl,
                 int* outOfDate, int* privateChild);
SymdbTable* asym_With(SymdbTable* scope, const char* unit, SymdbSymbol** outSymbol, SymdbTable** outScope);
int asymUsePackage(const ASYMHandle& scope, const ASYMHandle& package);
int asymUseType(const ASYMHandle& scope, const ASYMHandle& type);
void asym_CBRestoreWithUse(SymdbTable* scope);
int asymJoinSpecBody(const ASYMHandle& spec, const ASYMHandle& body);
int asymLookupBodyScope(const char* unit, int genericAllowed, ASYMHandle* out, int* outOfDate);
int asymUnitContextOpen(const char* stub, const char* parent, int kind, ASYMHandle* outParent, ASYMHandle* outStub,
                        ASYMHandle* outStubSpec, int* outOfDate);
int asymIsOperatorName(const char* text);

// ---- library units ----
int asym_CompUnitsWithNameUpdate(const char* name, Ls** list);
int asym_CompUnitSpecsWithName(const char* name, Ls** list);
int asymLookupVisibleCandidates(const char* name, Ls** out);
int asymLookupGlobalSpecForBody(const char* unit, const char* parentText, int bodyKind, ASYMHandle* out,
                                int* outOfDate);
int asymLookupGlobalSpecReplacePU(const char* unit, const char* parentText, const ASYMHandle& handle,
                                  ASYMHandle* out);
int asymLookupGlobalBodyReplacePU(const char* unit, int bodyKind, const char* parentText, const char* parentUnit,
                                  ASYMHandle* out);
int asymLookupBodyforSpec(const ASYMHandle& spec, ASYMHandle* out);
int asymReplacePU(const ASYMHandle& old, const ASYMHandle& parent, const char* scopeName, DeclEntity* decl,
                  int scopeFlag, int kind, ASYMHandle* out);
int asymShareUnitBody(const ASYMHandle& a, const ASYMHandle& b);
// A package renaming: the new package's symbol shares the renamed package's
// scope, so that selections through the renaming find its declarations.
int asymPackageRenameShare(const ASYMHandle& renaming, const ASYMHandle& renamed);
int asymSubprogramSpecHandle(const ASYMHandle& body, Ls* candidates, ASYMHandle* out);
ASYMHandle* asymLookupCompHandle(ASYMHandle* out, DeclEntity* decl);
int asymLookupLibraryEntity(const char* name, Ls* path, ASYMHandle* out);
// The first declaration named name inside the unit (looked up from region)
// that is a spec or is joined to one; the null handle when none. unitText
// names the unit for messages only.
int asymLookupSpecInUnit(const ASYMHandle& region, const ASYMHandle& unit, const char* unitText, const char* name,
                         ASYMHandle* out);
ASYMHandle* asymCompUnitHandleByName(ASYMHandle* out, const char* name);
int asymLibraryOpen(const char* library, ASYMHandle* out);

// ---- name candidates ----
int asymLookupInScope(const ASYMHandle& scope, const char* name, const ASYMHandle& context, Ls** list);
int asym_LookupInTable(SymdbTable* scope, const char* name, const ASYMHandle& context, Ls** list);
int asymLookupSubprogram(const ASYMHandle& scope, const char* name, const ASYMHandle& context, Ls** list);
int asymLookupSelectedComp(const ASYMHandle& context, const ASYMHandle& prefix, const char* selector, Ls** list);
int asymLookupSelectedUnitSpec(const ASYMHandle& a, const ASYMHandle& b, const char* parentText, const char* name,
                               ASYMHandle* out);
int asymLookupInType(DeclEntity* type, const char* name, Ls** list);
// The operations named text of a tagged type and of the types it derives
// from (each once, callable ones only), appended to *list (created when
// null); ASYM_OPERATOR (168) when the type has no symbol table.
int asymLookupPrimitiveOps(DeclEntity* type, const char* text, Ls** list);
int asymDeclToHandle(DeclEntity* decl, ASYMHandle* out);
int asymLookupCached(const ASYMHandle& scope, const char* name, Ls** list, Ls** useVisible);
int asym_CacheUpdate(const ASYMHandle& scope, const char* name, Ls* list, Ls* useVisible);
void asym_CopyASYMHandleList(Ls* from, Ls* to);
int asymLookupCacheReset();
int asymLookupCacheFree();
// The number of entries of the operator lookup cache; -1 without a cache.
int asymLookupCacheSize();
int asymFilterCandidates(Ls* list);
int asymPruneUsedHomos(Ls* list, Ls* useVisible);
int asymLookupDerivableSubs(const ASYMHandle& type, Ls** list, int includePredefined);
int asymLookupDerivableAnonTypes(const ASYMHandle& handle, Ls* candidates, Ls** list);
ASYMHandle asymFirstMemberHandle(const ASYMHandle& handle);
int asymMemberAdd(const ASYMHandle& target, const ASYMHandle& member);
// Appends the type mark's handle to the handles the subtype symbol is built
// from; 120 for a handle without symbol record.
int asymSubtypeLink(const ASYMHandle& subtype, const ASYMHandle& typeMark);
// Enters a tagged type (or its class-wide type) in the table from declarations
// to handles of tagged types.
int asymTaggedTypeAdd(const ASYMHandle& type);
int asymScopeTypes(const ASYMHandle& handle, Ls** out);
int asymLookupIncompleteArrays(const ASYMHandle& ignored, DeclEntity* component, Ls** out);

// ---- parameters, references and implicit declarations ----
int asymParamList(const ASYMHandle& handle, const std::vector<AsymProfileEntry>** out);
int asymParamAtPosition(const std::vector<AsymProfileEntry>* list, int position, char** name, DeclEntity** decl,
                        std::uint16_t* mode, DeclEntity** type, int* hasDefault, int* base);
int asymParamByName(const std::vector<AsymProfileEntry>* list, const char* name, DeclEntity** decl,
                    std::uint16_t* mode, DeclEntity** type, int* hasDefault, int* base);
// A new text (tag "asymParamProfile"): "(t1,t2)" with the result type after
// it for function-like kinds; empty for handles without a profile.
char* asymParamProfile(const ASYMHandle& handle);
DeclEntity* asymHandleType(const ASYMHandle& handle);
int asymObjectTypeSet(const ASYMHandle& handle, DeclEntity* type);
int asymAddObject(const ASYMHandle& scope, const char* name, DeclEntity* decl, DeclEntity* type, ASYMHandle* out);
int asymSubprogramHasTypedChild(const ASYMHandle& handle);
struct AsymReferenceRequest {
  ASYMHandle from;
  ASYMHandle to;
  char* prefix = nullptr;  // taken over and freed (tag "asymReference")
};
void asymReference(AsymReferenceRequest request);
void asymReferenceOn();
void asymReferenceOff();
int asymAddRenamedObject(const ASYMHandle& scope, const char* name, DeclEntity* decl, DeclEntity* handleDecl,
                         const ASYMHandle& renamed, ASYMHandle* out);
int asymAddRenamedSubprogram(const ASYMHandle& scope, const char* name, DeclEntity* decl, DeclEntity* handleDecl,
                             const ASYMHandle& renamed, ASYMHandle* out);
int asymAddAbsOperator(const ASYMHandle& type);
int asymAddAddingOperators(const ASYMHandle& type);
int asymAddConcatOperators(const ASYMHandle& type, DeclEntity* component);
int asymAddEqualityOperator(const ASYMHandle& type);
int asymAddExponentOperator(const ASYMHandle& type);
int asymAddFixedIntegerOperators(const ASYMHandle& type);
int asymAddFixedRootIntegerOperators(const ASYMHandle& type);
int asymAddMultiplyingOperators(const ASYMHandle& type);
int asymAddIntegerOperators(const ASYMHandle& type);
int asymAddRelationalOperators(const ASYMHandle& type);
int asymAddLogicalOperators(const ASYMHandle& type);
int asymAddEnumLiteralFunction(const ASYMHandle& scope, const char* name, void* ignored1, void* ignored2,
                               DeclEntity* type, DeclEntity* literal);

// ---- completions and homograph checks ----
int asymLookupNestedSpec(const ASYMHandle& body, ASYMHandle* out);
int asymLookupPackageSpec(const ASYMHandle& scope, const char* name, ASYMHandle* out);
int asymLookupTaskSpec(const ASYMHandle& scope, const char* name, ASYMHandle* out);
int asymLookupProtectedSpec(const ASYMHandle& scope, const char* name, ASYMHandle* out);
int asymLookupEntryDecl(const ASYMHandle& scope, const char* name, ASYMHandle* out);
int asymLookupAcceptEntry(const ASYMHandle& accept, ASYMHandle* out);
int asymLookupDeferredConstant(const ASYMHandle& scope, const char* name, ASYMHandle* out);
// The check of a new object's name in its region: a constant still waiting
// for its full declaration is the partial view to complete (out); a constant
// with a static value and a predefined function are passed over; any other
// declaration of the name, or a constant that has its other view, gives 116.
int asymObjectRedeclCheck(const ASYMHandle& region, const char* name, ASYMHandle* out);
int asymLookupPartialView(const ASYMHandle& scope, const char* name, ASYMHandle* out);
int asymLookupHomograph(const ASYMHandle& entry);
// The package spec of that name that a nested package body completes, in the
// region and, for a package body region, in its spec: 110 (out null) when
// that spec already has its body, 116 when the name is used otherwise.
int asymLookupPackageSpecForBody(const ASYMHandle& region, const char* name, ASYMHandle* out);
// The task (or task type) and protected (or protected type) spec that a
// nested body of that name completes, in the region and, for a package or
// protected body region, in its spec: 110 (out null) when a body of that name
// is already joined to its spec, 116 when the name is used by something
// other than the unit, its type view or an object.
int asymLookupTaskSpecForBody(const ASYMHandle& region, const char* name, ASYMHandle* out);
int asymLookupProtectedSpecForBody(const ASYMHandle& region, const char* name, ASYMHandle* out);
// The spec of a nested subprogram body in its enclosing region, profiles
// compared: 110 when that spec already has a body, 116 for another use of
// the name.
int asymLookupGlobalUnitScope(const ASYMHandle& body, ASYMHandle* out);
// The handle's symbol answers selections from anywhere again, as a spec does.
int asymBodyMarkClear(const ASYMHandle& handle);
// 1 when a parameter of the subprogram has no type, or an unknown one, that
// the spec could take over.
int asymParamTypeInvisible(const ASYMHandle& handle);
int asymCheckEnumLiteral(const ASYMHandle& literal, void* ignored1, void* ignored2, DeclEntity* type,
                         const char* text);
// 116 when the table holding the type already has an enumeration literal of
// that name (exact for a character literal) whose parent is the definition.
int asymEnumLitRedeclCheck(const ASYMHandle& type, const ASYMHandle& definition, const char* text);
int asymIsCharLiteral(const char* text);

}  // namespace ada
