// Declarations and contexts of the declaration layer.
//
// What the parser declares (classes, enums, enumerators, namespaces,
// functions, parameters, typedefs, objects) and which scopes it opens and
// closes. Names and types arrive as identifier lists, which these functions
// free (an exception specification only counts by its presence and stays
// the caller's). The parser reaches them through the event interface of declev.h;
// they live in namespace declmodel, the model behind that interface.
#pragma once

#include "cfront/declarations/decl.h"
#include "cfront/parser/id.h"

namespace declmodel {

CDeclEntity* decl_entity(int kind, Id* name, Id* type, CDeclEntity* typeEntity, char* parameterText,
                         unsigned flags, int refKind, int defined, const char* valueText);
CDeclEntity* decl_classDeclare(int classKey, Id* name, int isFriend);
CDeclEntity* decl_classBegin(int classKey, Id* name, int isFriend);
void decl_classEnd(int line, int column);
CDeclEntity* decl_enumDeclare(Id* name);
CDeclEntity* decl_enumBegin(Id* name);
void decl_enumEnd(int line, int column);
CDeclEntity* decl_enumerator(Id* name, const char* valueText);
CDeclEntity* decl_namespaceBegin(Id* name);
void decl_namespaceEnd(int line, int column);
void decl_namespaceAlias(Id* name, Id* target);
CDeclEntity* decl_functionDeclare(Id* name, Id* type, char* parameterText, int isConst, int pure,
                                  int noSignature, const Id* exceptionSpec);
CDeclEntity* declEntityFunctionBegin(Id* name, Id* type, char* parameterText, int isConst, int pure,
                                     int noSignature, const Id* exceptionSpec, int isFriend);
void decl_functionEnd(int line, int column);
CDeclEntity* declEntityParameter(Id* name, Id* type, const char* defaultValue);
CDeclEntity* decl_typedef(Id* name, Id* type, CDeclEntity* tagEntity);
CDeclEntity* decl_variable(Id* name, Id* type, CDeclEntity* tagEntity, int refKind, const char* valueText);

void decl_contextEnter(int type, CDeclEntity* entity, CDeclFile* file, int line);
void decl_contextEnterLocal();
void decl_contextExit(int line, int column);
void decl_contextExitLocal();
void decl_contextSetAccess(int access);
CDeclScope* decl_scopeSuspend(int line, int column);
void decl_scopeResume(CDeclScope* scope);
CDeclEntity* decl_currentFunction();

CDeclEntity* decl_cgraphNode(int kind, const char* text);
void decl_metLineCodeDecl(CDeclFile* file, int first, int last);
void decl_metLineCodeExe(CDeclFile* file, int first, int last);
void decl_metStmtDecl(CDeclFile* file, int value);
void decl_metStmtEmpty(CDeclFile* file);
void decl_metStmtExe(CDeclFile* file);

void decl_setInterrupt(CDeclEntity* entity, int on);
void decl_interruptName(char* name);
int decl_overrides(CDeclEntity* function, CDeclFile* file, int line, int column);

}  // namespace declmodel
