// The declaration module's services that record how the analysed source uses
// declarations (prefix dec, like dec.h): compilation-unit placeholders, the
// references from the entity being analysed to what it names, the marking of
// reference kinds after a name is resolved, the placeholders of names that
// cannot be resolved (unknown entities and unknown library units), the
// external names of interfacing pragmas, the representation clauses the
// attribute module hands over, and the copying of record components into
// objects.
//
// A reference list is the cell list of a resolved name (RslvResolved::
// references): Ls items are one-word heap cells holding a DeclRef*, the last
// reference last. The marking operations change the relation code of entries
// of such a list; an empty or missing list changes nothing.
//
// State is module-global (one thread) and lives from decInit to dec_Finish
// (dec.h): the recording switch and the type-referenced flag start at 1, the
// reference origins empty, the tables empty.
#pragma once

#include <cstdint>

#include "ada/decl/handles.h"

struct Ls;

namespace ada {

struct DeclRef;
struct CntRecord;
struct RslvName;
struct RslvExpr;

// ---- compilation units ----

// Creates a compilation-unit placeholder (kind 6, no name) under the
// compilation declaration, appends it to the module's list of compilation
// units and empties the declared entities. 0, or 139.
int decCompUnit(DeclEntity* compilation, DeclEntity** unit);
// The compilation units made so far (DeclEntity* cells, owned by the module),
// or null.
Ls* decCompUnits();
// The counting module's metrics callback (installed by the driver): keeps
// the record's counts with the declaration that owns them; a record without
// an owner is dropped.
void decMetricsStore(const CntRecord& record);

// ---- references ----

// Records a reference of the relation from the origin handle's declaration
// (or from each of the reference origins when some are set) to the target,
// at (line, column). A target type with a partial view is recorded to the
// partial view. Nothing while recording is off. *ref (may be null) and the
// result: the last reference made, or null.
DeclRef* decRefAdd(const ASYMHandle& origin, DeclEntity* target, int line, int column, int relation,
                   DeclRef** ref);
void decRefRecordingOff();
void decRefRecordingOn();
int decRefRecordingGet();
// Cleared by the parser before a declaration whose type mark is to be
// watched; decRefAdd sets it when it records a reference to a type.
void decTypeRefSeenClear();
void decTypeRefSeenSet();
int decTypeRefSeenGet();
// Replaces the reference origins by the declarations in the first words of
// the list's cells (null cells skipped); null only clears. The caller keeps
// its list.
void decRefOriginsSet(Ls* list);
void decRefOriginsClear();
// The current origins (DeclEntity* cells), or null.
Ls* decRefOrigins();

// callFlags: bit 0 dispatching, bit 1 indirect. prefixText (may be null) is
// handed to the symbol tables' reference, which takes it over. A predefined
// callee records nothing. 0, or 139 (a symbol kind that cannot be read, a
// failed constructor).
int decCallRefAdd(const ASYMHandle& caller, const ASYMHandle& callee, std::intptr_t unused, int line, int column,
                  int callFlags, char* prefixText, DeclRef** ref);
// The last reference of the list becomes a call through access (131) from
// the entity's declaration.
void decCallAccessRefAdd(const ASYMHandle& entity, Ls* refs);
// Relation 146 from first to second and 147 from second to third.
void decAccessAttrRefAdd(DeclEntity* first, DeclEntity* second, DeclEntity* third, int line, int column);
// Copies the components of a record type (and of each parent type of a
// tagged one) under the object's declaration and loads the object's scope.
int decObjectComponentsCopy(const ASYMHandle& object, DeclEntity* type, int line, int column);

// The project option Ada_LinkParams, set by the driver.
void decLinkParamsSet(int value);
int decLinkParamsGet();
// With the option set: for each reference of the list, 103 from first to its
// target and 104 from the target to second.
void decLinkParamRefsAdd(DeclEntity* first, DeclEntity* second, Ls* refs, int line, int column);

// ---- marking the references of a resolved name ----

void decAbortRefMark(Ls* refs);          // last: 100 Abort
void decElaborateBodyRefMark(Ls* refs);  // last: 112 ElaborateBody
void decImportRefMark(Ls* refs);         // last: 132 Import Ref
void decConvertRefMark(Ls* refs);        // last: 151 Ref Convert
void decUseAccessMark(Ls* refs);         // last: 162 Use Access
void decPlainRefMark(Ls* refs);          // last: 171 Ref
// The one before the last: 163 when its target is object-like.
void decPrefixRefMark(Ls* refs);
// The same marking, under the name the selected-component actions use: the
// prefix of R.C is used partially.
void decUsePartialMark(Ls* refs);
// Every entry whose target is not object-like: 111 Dot.
void decDotRefsAdd(Ls* refs);
// Set references of an assignment target or an out / in out actual: from
// the last entry to the first, 158 (160 from 163), with setAndUse 164 (165
// from 163); keep leaves every entry; an entry before the last whose target
// is of an access type keeps its relation.
void decSetRefsMark(Ls* refs, int setAndUse, int keep);

// ---- unknown entities ----

// Declares a placeholder for a name that could not be resolved, under the
// prefix's declaration, or, when the prefix is null or unknown itself, in the
// context's library unit (an unknown library unit at library level). The
// name is taken over. 0 and *handle, or 139 (*handle null).
int decUnknownEntity(const ASYMHandle& context, const ASYMHandle& prefix, char* name, ASYMHandle* handle);
// Declares an unknown library unit for a dotted name; a child of the parent
// unit when the parent is found. 0 and *handle, or 139.
int decUnknownLibUnit(const ASYMHandle& context, const char* dottedName, int line, int column, ASYMHandle* handle);

// ---- interfacing pragmas and external names ----

// arguments: the pragma's argument associations (RslvCmponAsc items).
// Import: entity the second, external name the third association.
void decPragmaInterfacing(Ls* arguments);
// Import_Object: entity the first, external name the second association.
void dec_PragmaArgsParse(Ls* arguments);
// The first name recorded for a declaration wins. Unresolved external: the
// declaration and its parameters get DeclFlags bit 22; external name: the
// declaration gets bit 21. 0, or nonzero when the declaration already had a
// name.
int decUnresolvedExternalSet(DeclEntity* decl, const char* externalName);
int decExternalNameSet(DeclEntity* decl, const char* externalName);
// pragma Interface_Name: the name becomes the declaration's link name and
// the declaration (with its parameters) an unresolved external, as for an
// import; a declaration that has a name already keeps it. 0, or nonzero
// when it had one.
int decInterfaceNameSet(DeclEntity* decl, const char* externalName);
// The recorded external name (owned by the module), or null.
const char* decExternalNameFind(const DeclEntity* decl);

// ---- representation clauses (from the attribute module) ----

// name: the clause's name node, the attribute reference (X'Size) or its
// prefix X; value: the clause's expression. 0, or 139 for a missing name,
// name resolution or expression (decAddressClause: 130 for a name without a
// resolved handle, with the name's text).
int decSizeClause(RslvName* name, RslvExpr* value);
int decComponentSizeClause(RslvName* name, RslvExpr* value);
int decStorageSizeClause(RslvName* name, RslvExpr* value);
int decSmallClause(RslvName* name, RslvExpr* value);
int decAddressClause(RslvName* name, RslvExpr* value);

// ---- hooks without effect, called by the semantic actions at fixed points ----

void dec_OutSet(std::intptr_t unused, std::intptr_t value, std::intptr_t* out);
// Returns first (the word after the handle).
std::intptr_t decStaticValueHook(const ASYMHandle& handle, std::intptr_t first, std::intptr_t second);
void dec_NopDecl(DeclEntity* decl, std::intptr_t first, std::intptr_t second);
void dec_Nop(std::intptr_t value);
int dec_ReturnZero();

}  // namespace ada
