// References and delayed checks of the declaration layer.
//
// Every use of a name the parser, the preprocessor or the inline-assembler
// scanner reports becomes a CDeclRef of the file record it stands in; only
// files that are written keep references. Names met before the parser has
// reached their position wait as delays and are resolved when it passes.
#pragma once

#include "cfront/declarations/decl.h"

// The one place where references are made: adjusts the kind (uses of
// functions, accesses through pointers, calls of non-functions), drops
// duplicates at one position unless SaveDuplRefs is on; null when nothing
// is made.
CDeclRef* decl_refAlloc(int kind, CDeclEntity* from, CDeclEntity* to, int line, int column, CDeclFile* file,
                        int throughPointer);

#include "cfront/parser/id.h"

namespace declmodel {

CDeclRef* decl_refToCurrent(int kind, CDeclEntity* to, int line, int column, CDeclFile* file);
CDeclEntity* decl_refName(CDeclEntity* from, int kind, const char* name, int entityKind, CDeclEntity* scope,
                          int line, int column, CDeclFile* file, CDeclEntity** target, int globalOnly, int create,
                          int throughPointer);
CDeclEntity* declRefId(int refKind, int entityKind, Id* id, CDeclEntity* scope, int throughPointer, int create);
CDeclEntity* decl_refMember(CDeclEntity* object, CDeclEntity* qualifier, int refKind, const char* name, int line,
                            int column, CDeclFile* file, int globalOnly, int throughPointer, int create);
CDeclEntity* decl_refMemberId(int refKind, Id* id, CDeclEntity* scope, int throughPointer);
CDeclEntity* decl_refMemberCall(Id* id, CDeclEntity* scope);
CDeclEntity* decl_refType(int refKind, CDeclEntity* from, Id* type);
CDeclEntity* declRefConstructor(Id* id, CDeclEntity* scope);
void declRefExceptionAllow(CDeclEntity* entity, Id* id);
void declRefExceptionThrow(const char* typeText, CDeclEntity* entity, int line, int column, CDeclFile* file);
void decRefMemberInit(Id* id);
void declRefUsingDeclaration(Id* id);
void decl_refUsingDirective(Id* id);
CDeclEntity* decl_refInclude(const char* name, int line, int column, CDeclFile* file, int notFound, int inactive);
CDeclEntity* decl_refByName(int refKind, int entityKind, const char* name, int line, int column, CDeclFile* file,
                            int create);
void decl_refMacroName(CDeclEntity* from, const char* name, int line, int column, CDeclFile* file, int inactive);
CDeclEntity* decl_macroDefine(const char* name, const char* parameterText, const char* body, int active,
                              int line, int column, CDeclFile* file);
void decl_refDestructorCall(CDeclEntity* entity, int line, int column, CDeclFile* file);
void decl_saveMacroExpansion(CDeclFile* file, const char* name, const char* text, int line, int column);

void decl_addExitCall(CDeclEntity* entity);
void decl_addBase(CDeclEntity* cls, CDeclEntity* base);
CDeclEntity* decl_getConstructor(CDeclEntity* cls);
CDeclEntity* decl_getDestructor(CDeclEntity* cls);
void decl_createImplicitDefaultConstructor(CDeclEntity* cls, int line, int column, CDeclFile* file);
void decl_createImplicitDestructor(CDeclEntity* cls, int line, int column, CDeclFile* file);
void decl_implicitConstructorCalls(CDeclFile* file, CDeclEntity* constructor, int line, int column);
void decl_implicitDestructorCalls(CDeclFile* file, CDeclEntity* destructor, int line, int column);

void decl_delay(int entityKind, int refKind, const char* name, const char* parameterText, const char* typeText,
                int line, int column, CDeclFile* file, int define, int path, int create, int inactive);
void decl_delayRef(int refKind, int entityKind, const char* name, int line, int column, CDeclFile* file, int create);
void decl_delayInactive(const char* name, int line, int column, CDeclFile* file);
void decl_delayMacro(int refKind, const char* name, int line, int column, CDeclFile* file, int create,
                     int projectMacro, const char* text, int inactive);
void decl_delayCheck(int line, int column, CDeclFile* file);

}  // namespace declmodel
