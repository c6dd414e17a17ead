// Fortran kind table and kind predicates.
#pragma once

struct KdbKindBlock;

void ftnKindsInit();
void ftnEntityKindsInit();
void ftnRefKindsInit();

int ftnKindIsFunction(int kind);
int ftnKindIsObject(int kind);
int ftnKindIsSubprogram(int kind);
int ftnRefKindLinksLexeme(int kind);
