// Ada kind table and kind predicates.
#pragma once

struct KdbKindBlock;

void adaKindsInit();
void adaEntityKindsInit();
void adaRefKindsInit();

int adaKindIsSubprogram(int kind);
int adaKindIsFunction(int kind);
int adaKindIsTyped(int kind);
int adaRefKindLinksLexeme(int kind);

// The reference kind alone decides; the entity kind is not consulted.
int adaRefKindIsDeclarein(int entityKind, int refKind);
int adaRefKindIsDefinein(int entityKind, int refKind);

// The qualifier words shown before an Ada type or component name ("limited
// abstract", "private tagged" ...), or null. The text is a constant.
const char* adaKindQualifierText(int kind);
