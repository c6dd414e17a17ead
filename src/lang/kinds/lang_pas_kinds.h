// Pascal kind table and kind predicates.
#pragma once

struct KdbKindBlock;

void pasKindsInit();
void pasEntityKindsInit();
void pasRefKindsInit();
void pasSqlEntityKindsInit(KdbKindBlock* block);
void pasSqlRefKindsInit(KdbKindBlock* block);

int pasKindIsObject(int kind);
int pasKindIsSubprogram(int kind);
int pasKindIsFunction(int kind);
int pasKindIsTyped(int kind);
int pasRefKindIsForward(int kind);
int pasRefKindIsInverse(int kind);
int pasRefKindLinksLexeme(int kind);
