// C/C++ kind table and kind predicates.
//
// The predicates test a kind id against kind lists parsed once, at the end of
// the kind start-up (cKindListsInit), because they are asked in inner loops.
#pragma once

void cKindsInit();
void cEntityKindsInit();
void cRefKindsInit();
void cKindListsInit();

int cKindIsEnumeratorOrObject(int kind);
int cKindIsSubprogram(int kind);
int cKindIsFunction(int kind);
int cKindIsValue(int kind);
int cKindIsAsmSection(int kind);
int cRefKindIsCall(int kind);
int cRefKindIsCallOrPointer(int kind);
int cKindIsClass(int kind);
int cKindIsGlobalFunction(int kind);
int cKindIsResolvedUnnamed(int kind);
int cKindIsEnum(int kind);
int cKindIsEnumerator(int kind);
int cKindIsFunctionalMacro(int kind);
int cKindIsNonAsmFunction(int kind);
int cKindIsHeaderFile(int kind);
int cKindIsImplicit(int kind);
int cRefKindIsInactive(int kind);
int cRefKindIsInclude(int kind);
int cRefKindIsIncludeby(int kind);
int cKindIsLocal(int kind);
int cKindIsMacro(int kind);
int cKindIsSourceMacro(int kind);
int cKindIsProjectMacro(int kind);
int cKindIsNonStaticFunction(int kind);
int cKindIsNonStaticGlobalObject(int kind);
int cKindIsParameter(int kind);
int cKindIsStaticFunction(int kind);
int cKindIsStaticObject(int kind);
int cKindIsTypedef(int kind);
int cKindIsNonMemberTypedef(int kind);
int cKindIsUnnamed(int kind);
int cKindIsUnresolved(int kind);
int cRefKindIsUse(int kind);
int cRefKindIsUseby(int kind);
int cRefKindIsVirtualCall(int kind);
int cRefKindIsVirtualCallby(int kind);
int cRefKindLinksLexeme(int kind, int includeInactive);
int cKindIsMember(int kind);
int cKindInFunctionCategory(int kind);
int cRefKindIsDeclarein(int kind);
int cRefKindIsDefinein(int kind);

// 2 private, 3 protected, 4 public, 1 a member of no stated access, 0 no member.
int cKindMemberAccess(int kind);
