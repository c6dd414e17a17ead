// PL/M kind table and kind predicates.
#pragma once

struct KdbKindBlock;

// Runs plmEntityKindsInit and then plmRefKindsInit, in that order.
void plmKindsInit();
void plmEntityKindsInit();
void plmRefKindsInit();

int plmKindIsSubprogram(int kind);
int plmKindIsFunction(int kind);
int plmKindIsObject(int kind);
int plmRefKindIsForward(int kind);
int plmRefKindIsInverse(int kind);
int plmRefKindLinksLexeme(int kind);
