// C# kind table and kind predicates.
#pragma once

struct KdbKindBlock;

void csKindsInit();
void csEntityKindsInit();
void csRefKindsInit();

int csKindIsSubprogram(int kind);
int csRefKindIsIncludeby(int kind);
int csRefKindLinksLexeme(int kind);
