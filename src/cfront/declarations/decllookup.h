// Entity lookup and creation of the declaration layer.
//
// Names are resolved through the name tables of the scopes, the local
// contexts, the namespaces named by using-directives, the base classes and
// the files that are visible at the current point, or created: declared,
// defined, or unknown (a name that was never declared). Lookups that recurse
// through bases and using-directives carry a visited set so that cycles end.
#pragma once

#include "cfront/declarations/decl.h"

// Entities.
CDeclEntity* decl_entityAlloc(int kind, unsigned flags, CDeclEntity* parent, CDeclEntity* explicitScope,
                              char* name, char* typeText, CDeclFile* file, const char* valueText);
CDeclEntity* decl_entityCreate(int kind, unsigned flags, CDeclEntity* scope, char* name, char* typeText,
                               char* parameterText, int refKind, int line, int column, CDeclFile* file,
                               const char* valueText);
CDeclEntity* decl_entityUnknownMember(int kind, const char* name, const char* typeText, CDeclEntity* start,
                                      CDeclEntity* cls, CDeclFile* file);
// Sets a link unless that would close a cycle; the target is kept.
void decl_entitySetLink(CDeclEntity* entity, CDeclEntity* target);

// Lookups.
CDeclEntity* decl_tableLookup(const DeclNameTable* table, const char* name, const char* unique, int kind,
                              int includeConstructors, int anyUnit);
CDeclEntity* decl_entityLookup(CDeclEntity* start, CDeclEntity* scope, const char* name, const char* unique,
                               int kind, int globalOnly);
CDeclEntity* decl_memberLookup(const char* name, int kind, const char* unique, CDeclEntity* cls,
                               int includeConstructors, DeclVisited* visited);
CDeclEntity* decl_scopeLookup(CDeclEntity* scope, const DeclEntities& usings, const char* name,
                              const char* unique, int kind, DeclVisited* visited);
CDeclEntity* decl_classLookup(const char* name, CDeclEntity* start, CDeclEntity* qualifier, int globalOnly,
                              int followTypedefs);
CDeclEntity* decl_namespaceLookup(const char* name, CDeclEntity* start, CDeclEntity* qualifier,
                                  int globalOnly);
CDeclEntity* decl_entityLookup_FullnameType(const char* typeText, CDeclEntity* start, int create, int line,
                                            int column, CDeclFile* file);
CDeclEntity* decl_entityLookupCreate(CDeclEntity* start, CDeclEntity* qualifier, int kind, int refKind,
                                     const char* name, const char* typeText, CDeclFile* file, int globalOnly,
                                     int create, int declared);


// Scopes.
DeclEntities decl_usingsVisible(CDeclEntity* entity);
CDeclEntity* decl_enclosingScope(CDeclEntity* entity, int kind);
// The member table of an entity, created on first use.
DeclNameTable* decl_memberTable(CDeclEntity* entity);

// The entity of the innermost context that has one, else the file entity of
// the innermost file.
CDeclEntity* decl_currentScope();
// For the parser: the entity a qualified type text names, when it is
// class-like following typedefs / class-like, an enum or a Typedef /
// typedef-like; null otherwise.
CDeclEntity* decl_classLookupFull(const char* typeText);
CDeclEntity* decl_typeLookupFull(const char* typeText);
CDeclEntity* decl_typedefLookupFull(const char* typeText);
// The value text of the entity a qualified name names, or null.
const char* decl_entityValueLookup(const char* qualifiedName);

// The same under the model's namespace, where its event functions live.
namespace declmodel {
using ::decl_classLookupFull;
using ::decl_currentScope;
using ::decl_entityValueLookup;
using ::decl_typedefLookupFull;
using ::decl_typeLookupFull;
}  // namespace declmodel
