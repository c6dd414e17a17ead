// Jovial kind table and kind predicates.
#pragma once

// Declares the Jovial kind set-up calls and the predicates that test a kind or reference kind
// against fixed filters.
struct KdbKindBlock;

void jovKindsInit();
void jovEntityKindsInit();
void jovRefKindsInit();

int jovKindIsSubprogram(int kind);
int jovKindIsFunction(int kind);
int jovKindIsObject(int kind);
int jovRefKindIsForward(int kind);
int jovRefKindIsInverse(int kind);
int jovRefKindLinksLexeme(int kind);
