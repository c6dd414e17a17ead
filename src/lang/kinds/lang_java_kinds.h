// Java kind table and kind predicates.
#pragma once

// Declares the Java kind set-up, which opens entity and reference blocks and fills them from fixed
// rows, and the predicates that test kinds against filters.
struct KdbKindBlock;

void javaKindsInit();
void javaEntityKindsInit();
void javaRefKindsInit();

int javaKindIsSubprogram(int kind);
int javaKindIsFunction(int kind);
int javaKindIsObject(int kind);
int javaRefKindIsForward(int kind);
int javaKindIsMethod(int kind);
int javaKindIsParameter(int kind);
int javaRefKindIsInverse(int kind);
int javaRefKindLinksLexeme(int kind);
