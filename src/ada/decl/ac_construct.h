// The constructors of the Ada declaration store: one operation per kind of
// declaration or relation, called by the semantic actions and the type
// semantics.
//
// Every operation except acDeclInfoAdd and acParamChildrenDrop takes the
// store handle first (used only for queries), accepts null declarations by
// doing nothing, and returns the store status (0 unless said). Out
// arguments are cleared first and receive the declaration made or completed.
// A position is a line and a column (column + 1; 0 none). Texts passed in
// are copied, tagged with the constructor's name; a declaration text does
// not replace an earlier one unless the operation clears it.
//
// Program units start as bodies (acProcedure gives 39, acFunction 22);
// acSubprogramSpecSet, acBodyStub and acSubunit move them forward. A
// compilation-unit placeholder (6), and a generic unit header (25, flag 16)
// for a declaration that is not a formal, is reused: it becomes the unit.
#pragma once

#include <cstdint>

#include "ada/decl/ac.h"

struct Ls;

namespace ada {

// ---- program units ----

int acPackageSpec(ALStore* store, DeclEntity* parent, const char* name, int library, int formal, DeclEntity** out);
int acProcedure(ALStore* store, DeclEntity* parent, const char* name, DeclEntity* spec, int library, int formal,
                DeclEntity** out);
int acFunction(ALStore* store, DeclEntity* parent, const char* name, DeclEntity* spec, int predefOp, int predefEnum,
               int library, int formal, DeclEntity** out);
int acTaskSpec(ALStore* store, DeclEntity* parent, const char* name, int isType, DeclEntity* partial,
               DeclEntity** out, DeclEntity** out2);
int acProtectedSpec(ALStore* store, DeclEntity* parent, const char* name, int isType, DeclEntity* partial,
                    DeclEntity** out, DeclEntity** out2);
int acTaskBody(ALStore* store, DeclEntity* parent, const char* name, DeclEntity* spec, DeclEntity** out,
               DeclEntity** out2);
int acProtectedBody(ALStore* store, DeclEntity* parent, const char* name, DeclEntity* spec, DeclEntity** out,
                    DeclEntity** out2);
int acPackageBody(ALStore* store, DeclEntity* parent, const char* name, DeclEntity* spec, DeclEntity** out);
int acEntryBody(ALStore* store, DeclEntity* parent, const char* name, DeclEntity* entry, DeclEntity** out,
                DeclEntity** out2);
int acGenericUnit(ALStore* store, DeclEntity* parent, DeclEntity** out);
// Creates the control-flow graph of a body that has working data.
int acCfgCreate(ALStore* store, DeclEntity* decl);

// ---- completing and converting units ----

// A subprogram body becomes a spec; bit 0 when abstract, bit 25 when null.
int acSubprogramSpecSet(ALStore* store, DeclEntity* decl, int abstract, int isNull);
int acBodyStub(ALStore* store, DeclEntity* body);
int acSubunit(ALStore* store, int unused, DeclEntity* body, DeclEntity* parentBody, int line, std::uint16_t column,
              DeclEntity* stub);
int acChildLibUnit(ALStore* store, int unused, DeclEntity* unit, DeclEntity* parentUnit, int line,
                   std::uint16_t column);
// Gives the declaration the long name as written (a child unit whose parent
// is missing keeps its full name).
int acLongNameSet(ALStore* store, DeclEntity* decl, const char* longName);
int acSpecLink(ALStore* store, DeclEntity* spec, DeclEntity* body);
int acDeclFlag11Set(ALStore* store, DeclEntity* decl, int set);
int acDeclFlag16Clear(ALStore* store, DeclEntity* decl);
int acDeclFlag20Set(ALStore* store, DeclEntity* decl);
int acExternalSet(ALStore* store, DeclEntity* decl);
int acUnresolvedExternalSet(ALStore* store, DeclEntity* decl);
int acTaggedSet(ALStore* store, DeclEntity* decl);
int acImplicitSet(ALStore* store, DeclEntity* decl);
int acGenericFormalSet(ALStore* store, DeclEntity* formal, int form, DeclEntity* defaultSubprogram);
int acInstanceOfAdd(ALStore* store, DeclEntity* instance, DeclEntity* generic, int formal, int line,
                    std::uint16_t column, DeclEntity** out);
int acInstantiationBody(ALStore* store, DeclEntity* genericBody, DeclEntity* instanceSpec, int line,
                        std::uint16_t column, DeclEntity** out);

// ---- simple declarations ----

int acLibarary(ALStore* store, const char* name, DeclEntity** out);
int acCompilation(ALStore* store, DeclEntity* parent, const char* path, DeclEntity** out);
int acCompUnitPlaceholder(ALStore* store, DeclEntity* parent, DeclEntity** out);
int acUnknownLibUnit(ALStore* store, DeclEntity* parent, const char* dottedName, DeclEntity** out);
// Takes ownership of name.
int acUnknownEntityCreate(ALStore* store, DeclEntity* parent, char* name, int qualify, DeclEntity** out);
int acAttribute(ALStore* store, const char* name, DeclEntity** out);
int acParamDeclCreate(ALStore* store, DeclEntity* subprogram, int unused, const char* name, DeclEntity** out);
int acEntry(ALStore* store, DeclEntity* parent, const char* name, DeclEntity** out, DeclEntity** out2);
// Takes ownership of longName (built from the parent when null).
int acAccept(ALStore* store, DeclEntity* parent, const char* name, char* longName, DeclEntity** out,
             DeclEntity** out2);
int acLabel(ALStore* store, DeclEntity* parent, const char* name, DeclEntity** out);
int acLoopStmt(ALStore* store, DeclEntity* parent, const char* name, DeclEntity** out);
int acBlockStmt(ALStore* store, DeclEntity* parent, const char* name, DeclEntity** out, DeclEntity** out2);
int acIteration(ALStore* store, DeclEntity* parent, const char* name, DeclEntity* type, int line,
                std::uint16_t column, DeclEntity** out);
int acEnumLit(ALStore* store, int unused, DeclEntity* type, const char* literal, int line, std::uint16_t column,
              DeclEntity** out, DeclEntity** out2);
int acExcptnObjectDecl(ALStore* store, DeclEntity* parent, const char* name, DeclEntity** out);
// exceptions: items whose first word is the exception's declaration.
int acExceptionHandler(ALStore* store, DeclEntity* parent, Ls* exceptions, int unused, int line,
                       std::uint16_t column, DeclEntity** out);
int acObjectDecl(ALStore* store, DeclEntity* parent, const char* name, DeclEntity* partial, DeclEntity** out);
int acCmponDecl(ALStore* store, DeclEntity* parent, int unused, const char* name, DeclEntity** out);
int acDiscrimDecl(ALStore* store, DeclEntity* parent, const char* name, DeclEntity* partial, DeclEntity** out);
int acVariantPart(ALStore* store, DeclEntity* parent, DeclEntity* discriminant, DeclEntity** out);
int acVariant(ALStore* store, DeclEntity* parent, int unused, DeclEntity** out);
// The variant part (87, no name) of a record definition with its relation
// 166 to the discriminant; the variant (86, no name) of a variant part, the
// choice list unused. The names the semantic actions call them by.
int acVariantPartDecl(ALStore* store, DeclEntity* parent, DeclEntity* discriminant, DeclEntity** out);
int acVariantDecl(ALStore* store, DeclEntity* variantPart, Ls* choices, DeclEntity** out);
int acSubtype(ALStore* store, DeclEntity* parent, const char* name, DeclEntity** out);
int acType(ALStore* store, DeclEntity* parent, const char* name, int formal, DeclEntity* partial, DeclEntity** out,
           DeclEntity** out2);

// ---- completing declarations and types ----

// The aliased marker sets flag bit 1 (DF_ALIASED).
int acObjectDeclInfo(ALStore* store, DeclEntity* object, int constant, int aliased, const char* text);
int acCmponDeclInfo(ALStore* store, DeclEntity* component, int aliased, const char* text);
int acDiscrimDeclInfo(ALStore* store, DeclEntity* discriminant, DeclEntity* type, int line, std::uint16_t column,
                      const char* text);
int acNamedNumberSet(ALStore* store, DeclEntity* type, DeclEntity* decl);
// A number declaration: kind 29 and the typed relation (150, no position) to
// the universal type.
int acNumberDecl(ALStore* store, DeclEntity* decl, DeclEntity* universalType);
int acExceptionKindSet(ALStore* store, DeclEntity* decl);
int acObjectRename(ALStore* store, DeclEntity* object, DeclEntity* type, int line, std::uint16_t column,
                   DeclEntity* renamed, int renamedLine, std::uint16_t renamedColumn, const char* text);
int acRenaming(ALStore* store, DeclEntity* decl, DeclEntity* renamed, int body, const char* text, int line,
               std::uint16_t column);
int acExceptionRename(ALStore* store, DeclEntity* decl, DeclEntity* renamed, int line, std::uint16_t column);
int acRenameRelAdd(ALStore* store, DeclEntity* decl, DeclEntity* renamed, int line, std::uint16_t column);
// mode: 2 in, 3 in out, 4 out, else none.
int acParamDecl(ALStore* store, DeclEntity* subprogram, DeclEntity* param, DeclEntity* type, int line,
                std::uint16_t column, int mode, int access, const char* text);
int acFunctionReturnType(ALStore* store, DeclEntity* function, DeclEntity* type, int line, std::uint16_t column,
                         const char* text);
int acTySpecEnum(ALStore* store, DeclEntity* type, const char* text, DeclEntity** out);
int acTySpecIntegerSigned(ALStore* store, DeclEntity* type, int unused, const char* text, DeclEntity** out);
int acTySpecFixed(ALStore* store, DeclEntity* type, int unused, const char* text, DeclEntity** out);
int acTySpecFloat(ALStore* store, DeclEntity* type, int unused, const char* text, DeclEntity** out);
int acTySpecIntegerModular(ALStore* store, DeclEntity* type, const char* text, DeclEntity** out);
// form: 2 range <>, 3 delta <>, 4 digits <>, else (<>) and private.
int acTySpecFormal(ALStore* store, DeclEntity* type, int form, const char* text, DeclEntity** out);
int acTySpecAccess(ALStore* store, DeclEntity* type, int unused, const char* text, DeclEntity** out);
// protectedMarker sets flag 12.
int acTySpecAccessSubprog(ALStore* store, DeclEntity* type, int protectedMarker, const char* text, DeclEntity** out);
int acTySpecAccessProtSubprog(ALStore* store, DeclEntity* type, int protectedMarker, const char* text,
                              DeclEntity** out);
// indexes: items whose first word is a declaration.
int acTySpecArray(ALStore* store, DeclEntity* type, Ls* indexes, int aliased, int unused, const char* rangesText,
                  const char* text, int constrained, DeclEntity** out);
int acTySpecRecord(ALStore* store, DeclEntity* type, int abstract, int tagged, int limited, int unused,
                   DeclEntity** out);
int acTySpecInterface(ALStore* store, DeclEntity* type, int limited, int task, int isProtected, int synchronized);
int acProgenitorAdd(ALStore* store, DeclEntity* type, DeclEntity* interface, int line, std::uint16_t column);
int acTySpecDerived(ALStore* store, DeclEntity* type, int abstract, int tagged, const char* text,
                    DeclEntity* parentType, int line, std::uint16_t column, DeclEntity** out);
int acSubtypeMark(ALStore* store, DeclEntity* subtype, const char* text, DeclEntity* mark, int line,
                  std::uint16_t column);
int acPrivateType(ALStore* store, DeclEntity* type, int unused, int abstract, int tagged, int limited, int unused2,
                  DeclEntity** out);
// Makes the declaration a tagged record (the definition of a private
// extension).
int acTaggedRecordKind(ALStore* store, DeclEntity* decl);
int acClassWideType(ALStore* store, DeclEntity** out, DeclEntity* parentType, DeclEntity* classWide);
int acClassWideLink(ALStore* store, DeclEntity* type, DeclEntity* classWide);
int acClassWideParentAdd(ALStore* store, DeclEntity* type, DeclEntity* parentType);
int acIndexTypeAdd(ALStore* store, DeclEntity* array, DeclEntity* index);
int acTypedRelAdd(ALStore* store, DeclEntity* decl, DeclEntity* type, int line, std::uint16_t column);
int acDeclPairRelAdd(ALStore* store, DeclEntity* decl, DeclEntity* first, DeclEntity* second);
// The operand types of an operator function: 124 to the left, 125 to the
// right type.
int acOperatorParamTypes(ALStore* store, DeclEntity* function, DeclEntity* left, DeclEntity* right);
int acRootIntegerSet(ALStore* store, DeclEntity* type);
int acRootRealSet(ALStore* store, DeclEntity* type);
int acUniversalFixedSet(ALStore* store, DeclEntity* type);
int acUniversalIntegerSet(ALStore* store, DeclEntity* type);
int acUniversalFloatSet(ALStore* store, DeclEntity* type);
int acValueSet(ALStore* store, DeclEntity* decl, int unused, int unused2, double value);
int acStaticValueSet(ALStore* store, DeclEntity* decl, int unused, int unused2, double value);
int acReprWordSet(ALStore* store, DeclEntity* decl, int value);
// The declaration takes ownership of the list.
int acInstanceDataSet(ALStore* store, DeclEntity* decl, Ls* list);
int acMetrics(ALStore* store, DeclEntity* unit, const AcUnitCounts* counts);
int acDeclInfoAdd(DeclEntity* decl, const char* name, const char* text);
int acSizeInfoAdd(ALStore* store, DeclEntity* decl, int unused, double value);
int acComponentSizeInfoAdd(ALStore* store, DeclEntity* decl, int unused, double value);

// ---- relations and references ----

int acRefOriginLink(ALStore* store, DeclEntity* decl, int line, std::uint16_t column);
int acRefOriginLinkNoPos(ALStore* store, DeclEntity* decl);
int acRefAdd(ALStore* store, DeclEntity* from, DeclEntity* target, int relation, DeclRef** out);
int acRefPositionSet(ALStore* store, DeclRef* ref, int line, std::uint16_t column);
int acRefKindSet(ALStore* store, DeclRef* ref, int relation);
int acCallRefAdd(ALStore* store, DeclEntity* from, DeclEntity* callee, int dispatching, int indirect,
                 DeclRef** out);
int acCallAccessRefAdd(ALStore* store, DeclEntity* from, DeclRef* ref);
int acLinkParamRefAdd(ALStore* store, DeclEntity* from, DeclRef* ref, int line, std::uint16_t column);
int acLinkParamAdd(ALStore* store, DeclEntity* second, DeclRef* ref, int line, std::uint16_t column);
int acInstanceActualAdd(ALStore* store, DeclEntity* instance, DeclEntity* actual, int line, std::uint16_t column);
int acInstanceFormalAdd(ALStore* store, DeclEntity* actual, DeclEntity* formal, int line, std::uint16_t column);
int acInstanceCopyAdd(ALStore* store, DeclEntity* copy, DeclEntity* generic);
int acAccessAttrAdd(ALStore* store, DeclEntity* from, DeclEntity* target, int line, std::uint16_t column);
int acAccessAttrTypedAdd(ALStore* store, DeclEntity* from, DeclEntity* target, int line, std::uint16_t column);
int acImplicitRaiseAdd(ALStore* store, DeclEntity* handler, int line, std::uint16_t column);
int acOverrideAdd(ALStore* store, DeclEntity* subprogram, DeclEntity* overridden, int line, std::uint16_t column);
int acUsePackage(ALStore* store, DeclEntity* unit, DeclEntity* package, int line, std::uint16_t column);
int acUseType(ALStore* store, DeclEntity* unit, DeclEntity* type, int line, std::uint16_t column);
int acWithRelAdd(ALStore* store, DeclEntity* unit, DeclEntity* libraryUnit, int line, std::uint16_t column);
int acWithNeeded(ALStore* store, DeclEntity* unit, DeclEntity* libraryUnit);
int acUseNeededMark(ALStore* store, DeclEntity* context, DeclEntity* referenced, DeclEntity* type,
                    const char* prefix);
int acParamChildrenDrop(DeclEntity* decl);

}  // namespace ada
