// The query layer of the Ada declaration store (prefix al): the store
// handle, and questions about one declaration at a time: its coarse kind,
// nesting, spec, body, stub, subunit and other views, names and texts, types,
// components, discriminants, profiles and overriding.
//
// Queries never change a declaration. They take (store, declaration,
// inputs, outputs), clear their outputs first, return status 0 and treat a
// null declaration as "nothing": null outputs, kind 29 (ALDeclKind) or 22
// (ALTypeKind), empty lists, empty texts. Predicates (alIs...) return 1 or
// 0 directly. Lists returned belong to the caller (alListFree). Result lists
// hold each declaration once; value lists (alFullPath, alIndexBaseType,
// alParentTypes, alAllComponents) hold separately allocated DeclEntity*
// copies. Text outputs follow al_StringStore.
#pragma once

#include <cstdint>
#include <vector>

#include "ada/decl/ac.h"

struct Ls;

namespace ada {

struct ALStore {
  Ls* compilations;  // compilation declarations, freed with their trees
  DeclEntity* predefOp;
  DeclEntity* predefEnum;
  DeclEntity* universalInteger;
  DeclEntity* universalFloat;
  DeclEntity* universalFixed;
};

using AlCallback = void (*)(DeclEntity* decl);

// ---- store and module ----

int alDBOpen(int, int, ALStore** out);
int alDBClose(ALStore* store);
// The profile-text cache keyed by declaration id (5000 buckets).
int al_HashInit();
int al_HashFree();
// Drops a declaration's cached profile (called when it is freed).
void al_ProfileCacheRemove(const DeclEntity* decl);
int al_ErrSet(int code);
int alErrGet();
int al_ErrClear();
// The prefix followed by the text of the stored code, into *text (allocated
// when *text is null).
int alErrPrint(const char* prefix, char** text);
// Copies source into *text when it points at a buffer, else into a new copy.
int al_StringStore(char** text, const char* source);

int alListCreate(ALStore* store, Ls** out);
int alListAppend(ALStore* store, Ls* list, void* item);
int alListSize(ALStore* store, Ls* list, int* out);
int alListFetch(ALStore* store, Ls* list, int position, void** out);
int alListFree(ALStore* store, Ls* list);
int alListDifference(ALStore* store, Ls* a, Ls* b, Ls** out);
// 0 equal, 1 a lower, 2 a higher.
std::int16_t alHandleCompare(const DeclEntity* a, const DeclEntity* b);

Ls* alCompilationsList(ALStore* store);
int alCompilations(ALStore* store, int copy, Ls** out);
int alCompilationUnits(ALStore* store, Ls* compilations, Ls** out);
int alLibraryDecl(ALStore* store, int, DeclEntity** out);
int alLibraryList(ALStore* store, Ls** out);
int alLibraryByName(ALStore* store, const char* name, DeclEntity** out);
int alIsLibrary(ALStore* store, const DeclEntity* decl);
int alIsCompilation(ALStore* store, const DeclEntity* decl);
// Appends a compilation to the store's list (acCompilation).
void al_CompilationAppend(ALStore* store, DeclEntity* compilation);

// ---- kinds ----

int alDeclKind(ALStore* store, const DeclEntity* decl, std::int16_t* out);
int alDeclKindOrigin(const DeclEntity* decl, int* out);
std::int16_t alDeclOrigin(ALStore* store, const DeclEntity* decl);
int alScopeStmtKind(ALStore* store, const DeclEntity* decl, std::int16_t* out);
std::int16_t alUniversalKind(ALStore* store, const DeclEntity* decl);

int alIsType(ALStore* store, const DeclEntity* decl);
int alIsSubtype(ALStore* store, const DeclEntity* decl);
int alIsObjectLike(ALStore* store, const DeclEntity* decl);
int alIsVariable(ALStore* store, const DeclEntity* decl);
int alIsComponent(ALStore* store, const DeclEntity* decl);
int alIsConstant(ALStore* store, const DeclEntity* decl);
int alIsSpec(ALStore* store, const DeclEntity* decl);
int alIsBody(ALStore* store, const DeclEntity* decl);
int alIsStub(ALStore* store, const DeclEntity* decl);
int alIsSubunit(ALStore* store, const DeclEntity* decl);
int alIsPackage(ALStore* store, const DeclEntity* decl);
int alIsFunctionForm(ALStore* store, const DeclEntity* decl);
int alIsProcedureForm(ALStore* store, const DeclEntity* decl);
int alIsTaskType(ALStore* store, const DeclEntity* decl);
int alIsProtectedType(ALStore* store, const DeclEntity* decl);
int alIsKind20(ALStore* store, const DeclEntity* decl);
int alIsKind21(ALStore* store, const DeclEntity* decl);
int alIsExceptionHandler(ALStore* store, const DeclEntity* decl);
int alIsPrivateType(ALStore* store, const DeclEntity* decl);
int alIsIncompleteType(ALStore* store, const DeclEntity* decl);
int alIsTaggedRecord(ALStore* store, const DeclEntity* decl);
int alIsModularType(ALStore* store, const DeclEntity* decl);
int alIsConstrainedArray(ALStore* store, const DeclEntity* decl);
int alIsCompUnitPlaceholder(ALStore* store, const DeclEntity* decl);
int alIsMarkedCompUnitPlaceholder(ALStore* store, const DeclEntity* decl);
int alIsUnknown(ALStore* store, const DeclEntity* decl);
int alIsUnknownUnit(ALStore* store, const DeclEntity* decl);

// ---- flags ----

int alDeclFlag(const DeclEntity* decl, int bit);
int alIsAbstract(ALStore* store, const DeclEntity* decl);
int alIsImplicit(ALStore* store, const DeclEntity* decl);
int alIsCharacterType(ALStore* store, const DeclEntity* decl);
int alIsGenericFormal(ALStore* store, const DeclEntity* decl);
int alIsGeneric(ALStore* store, const DeclEntity* decl);
int alIsLimited(ALStore* store, const DeclEntity* decl);
int alIsTagged(ALStore* store, const DeclEntity* decl);
int alDeclFlag11(ALStore* store, const DeclEntity* decl);
int alDeclFlag14(ALStore* store, const DeclEntity* decl);
int alIsInPrivatePart(ALStore* store, const DeclEntity* decl);
int alDeclFlag16(ALStore* store, const DeclEntity* decl);
int alHasStaticValue(ALStore* store, const DeclEntity* decl);
int alDeclFlag19(ALStore* store, const DeclEntity* decl);
int alDeclFlag20(ALStore* store, const DeclEntity* decl);
int alIsExternal(ALStore* store, const DeclEntity* decl);
int alIsUnresolvedExternal(ALStore* store, const DeclEntity* decl);

// ---- nesting and units ----

// The target of the first relation with the code, or null.
DeclEntity* al_RelTarget(const DeclEntity* decl, int relation);

int alParent(ALStore* store, const DeclEntity* decl, DeclEntity** out);
int alParentAlias(ALStore* store, const DeclEntity* decl, DeclEntity** out);
int alIsTopLevel(ALStore* store, const DeclEntity* decl);
// 1 when the declaration has no parent declaration (a library unit).
int alIsLibraryLevel(ALStore* store, const DeclEntity* decl);
int alCompilationOf(ALStore* store, DeclEntity* decl, DeclEntity** out);
int alLibraryUnitOf(ALStore* store, DeclEntity* decl, DeclEntity** out);
int alEnclosingUnit(ALStore* store, const DeclEntity* decl, DeclEntity** out, int required = 0);
int alEnclosingUnitOrBlock(ALStore* store, const DeclEntity* decl, DeclEntity** out, int required = 0);
int alRootUnit(ALStore* store, DeclEntity* decl, DeclEntity** out);
int alSeparateParent(ALStore* store, const DeclEntity* decl, DeclEntity** out);
int alSeparateParentAlt(ALStore* store, const DeclEntity* decl, DeclEntity** out);
int alParentUnitName(ALStore* store, const DeclEntity* decl, char** text);
int alIsSeparate(ALStore* store, const DeclEntity* decl);
int alIsSeparateAncestor(ALStore* store, const DeclEntity* unit, const DeclEntity* decl);
// 1 when the ancestor (a package body stands for its spec) is the
// declaration or is reached from it by alSeparateParent links.
int alIsParentAncestor(ALStore* store, const DeclEntity* ancestor, const DeclEntity* decl);
int alIsWithin(ALStore* store, const DeclEntity* decl, const DeclEntity* container);
int alSpecOf(ALStore* store, const DeclEntity* body, DeclEntity** out);
int alSubunitStub(ALStore* store, const DeclEntity* subunit, DeclEntity** out, int required = 0);
int alRenamedEntity(ALStore* store, const DeclEntity* decl, DeclEntity** out);
int alIsRenaming(ALStore* store, const DeclEntity* decl);
int alInstanceOf(ALStore* store, const DeclEntity* decl, DeclEntity** out);
int alIsInstance(ALStore* store, const DeclEntity* decl);
DeclEntity* alInstanceCopyOf(ALStore* store, const DeclEntity* decl);
int alAsGeneric(ALStore* store, DeclEntity* decl, DeclEntity** out);
int alInstanceData(ALStore* store, const DeclEntity* decl, Ls** out);
int alVariantRecord(ALStore* store, const DeclEntity* decl, DeclEntity** out);
int alFullPath(ALStore* store, DeclEntity* decl, Ls** out);
int alChildDecls(ALStore* store, const DeclEntity* decl, int withParams, Ls** out);
int alChildrenForEach(ALStore* store, const DeclEntity* decl, int withParams, AlCallback callback);
int alChildByName(ALStore* store, const DeclEntity* decl, const char* name, DeclEntity** out);
int alDiscriminantByName(ALStore* store, const DeclEntity* type, const char* name, DeclEntity** out);
int alWithedUnits(ALStore* store, const DeclEntity* unit, Ls** out);
int alUsedPackages(ALStore* store, const DeclEntity* unit, int, Ls** out);
int alUsedTypes(ALStore* store, const DeclEntity* unit, int, Ls** out);
// The table of what a unit's context makes visible (withed units, used
// packages and types) of the declaration, its spec and its separate parents;
// a null declaration leaves the table as it is.
int alContextTableRebuild(ALStore* store, DeclEntity* decl);
const DeclEntity* alContextTableUnit();
const std::vector<DeclEntity*>& alContextTable();
int alContextTableHas(const DeclEntity* decl);
void alContextTableClear();

// ---- names, texts, positions, values ----

int alDeclName(ALStore* store, const DeclEntity* decl, int longName, char** text);
int alNameCopy(ALStore* store, const DeclEntity* decl, char** text);
int alNameOrEmpty(ALStore* store, const DeclEntity* decl, char** text);
int alDeclText(ALStore* store, const DeclEntity* decl, char** text);
int alDeclTextCopy(ALStore* store, const DeclEntity* decl, char** text);
char* alDeclInfoText(const DeclEntity* decl, const char* name);
int alDeclPosition(ALStore* store, const DeclEntity* decl, int* word, int* line, std::uint16_t* column);
int alStaticValue(ALStore* store, const DeclEntity* decl, double* out);
int alReprWord(ALStore* store, const DeclEntity* decl, int* out);
int alRefKind(const DeclRef* ref);
CGraph* alCfgOf(const DeclEntity* decl);
int alHandleOf(ALStore* store, DeclEntity* decl, DeclEntity** out);
int alIdOfDecl(ALStore* store, DeclEntity* decl, DeclEntity** out);
int alDeclHandleOfId(ALStore* store, DeclEntity* decl, DeclEntity** out);
int alDeclOfHandle(ALStore* store, DeclEntity* decl, DeclEntity** out);
int alHandleCopy(ALStore* store, DeclEntity* decl, DeclEntity** out);
int al_OutOne(int* out);

// ---- types ----

int alTypeKind(ALStore* store, const DeclEntity* type, std::int16_t* out);
int alTypeOf(ALStore* store, DeclEntity* decl, DeclEntity** out);
int alTyped(ALStore* store, const DeclEntity* decl, DeclEntity** out);
int alParamType(ALStore* store, const DeclEntity* decl, DeclEntity** out);
int alTypedAlt(ALStore* store, const DeclEntity* decl, DeclEntity** out);
int alDeclType(ALStore* store, const DeclEntity* decl, DeclEntity** out);
int alDeclTypeAlias(ALStore* store, const DeclEntity* decl, DeclEntity** out);
int alTypeMarkOf(ALStore* store, DeclEntity* decl, DeclEntity** out);
int alFullTypeMarkOf(ALStore* store, DeclEntity* decl, DeclEntity** out);
int alObjectTypeMark(ALStore* store, const DeclEntity* decl, DeclEntity** out);
int alBaseType(ALStore* store, DeclEntity* decl, DeclEntity** out);
int alFullBaseType(ALStore* store, DeclEntity* decl, DeclEntity** out);
int alDesignatedBaseType(ALStore* store, DeclEntity* decl, DeclEntity** out);
int alUnderlyingType(ALStore* store, DeclEntity* type, DeclEntity** out);
int alFullView(ALStore* store, DeclEntity* decl, DeclEntity** out);
int alOtherView(ALStore* store, DeclEntity* decl, DeclEntity** out);
int alOtherViewRel(ALStore* store, const DeclEntity* decl, DeclEntity** out);
int alOtherViewAlt(ALStore* store, const DeclEntity* decl, DeclEntity** out);
int alPartialView(ALStore* store, DeclEntity* decl, DeclEntity** out);
int alClassWideType(ALStore* store, const DeclEntity* decl, DeclEntity** out);
int alSpecificTypeOf(ALStore* store, const DeclEntity* decl, DeclEntity** out);
int alClassWideChain(ALStore* store, DeclEntity* type, Ls** out);
int alParentType(ALStore* store, const DeclEntity* decl, DeclEntity** out);
int alParentTypeAlt(ALStore* store, const DeclEntity* decl, DeclEntity** out);
int alParentTypes(ALStore* store, const DeclEntity* type, Ls** out);
int alFirstIndexType(ALStore* store, const DeclEntity* decl, DeclEntity** out);
int alIndexBaseType(ALStore* store, const DeclEntity* type, Ls** out);
int alComponents(ALStore* store, const DeclEntity* record, Ls** out);
void al_RecordCompIdents(const DeclEntity* record, Ls* list);
int alAllComponents(ALStore* store, DeclEntity* type, int, const DeclEntity* stop, Ls** out);
int alDiscriminants(ALStore* store, const DeclEntity* type, Ls** out);
int alEnumLiterals(ALStore* store, const DeclEntity* type, Ls** out);
int alComponentsForEach(ALStore* store, const DeclEntity* decl, AlCallback callback);
int alDiscriminantsForEach(ALStore* store, const DeclEntity* decl, AlCallback callback);
int alEnumLiteralsForEach(ALStore* store, const DeclEntity* decl, AlCallback callback);
int alIsOperationOf(ALStore* store, const DeclEntity* operation, const DeclEntity* type);

// ---- subprograms and profiles ----

std::int16_t alParamMode(ALStore* store, const DeclEntity* decl);
// "in", "in out", "out" or "" into *text.
int alParamModeText(std::int16_t mode, char** text);
int alParams(ALStore* store, const DeclEntity* subprogram, int withFormals, Ls** out);
int alResultType(ALStore* store, const DeclEntity* decl, DeclEntity** out);
int alOperatorOperands(ALStore* store, const DeclEntity* op, DeclEntity** left, DeclEntity** right);
// "(t1,t2)result" with type marks, lower-cased; a new text.
char* alParamProfile(ALStore* store, DeclEntity* decl);
// The profile with types; a function's is lower-cased and cached. New text.
char* al_ParamProfileSave(ALStore* store, DeclEntity* decl);
int alIsOperationOverride(ALStore* store, DeclEntity* newOp, const DeclEntity* derived, DeclEntity* inherited,
                          const DeclEntity* parent);
int alPrimitiveOps(ALStore* store, const DeclEntity* type, Ls** out);
int alOperationTypes(ALStore* store, const DeclEntity* op, int withAccess, Ls** out);
int alOverridingOps(ALStore* store, const DeclEntity* unit, Ls** out);
DeclEntity* alOverriddenOp(ALStore* store, const DeclEntity* op);
std::int16_t alFormalSubprogramForm(ALStore* store, const DeclEntity* decl);
std::int16_t alFormalTypeClass(ALStore* store, const DeclEntity* decl);
std::int16_t alGenericFormalClass(ALStore* store, DeclEntity* decl);
int alGenericFormals(ALStore* store, const DeclEntity* unit, Ls** out);
int alGenericFormalsAlt(ALStore* store, const DeclEntity* unit, Ls** out);
int alGenericFormalsForEach(ALStore* store, const DeclEntity* unit, AlCallback callback);

}  // namespace ada
