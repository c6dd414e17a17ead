// References and delayed checks of the declaration layer.
//
// Every use of a name the parser, the preprocessor or the inline-assembler
// scanner reports becomes a CDeclRef of the file record it stands in; only
// files that are written keep references. Names met before the parser has
// reached their position wait as delays and are resolved when it passes.
#pragma once

#include "cfront/decl.h"

// The one place where references are made: adjusts the kind (uses of
// functions, accesses through pointers, calls of non-functions), drops
// duplicates at one position unless SaveDuplRefs is on; null when nothing
// is made.
CDeclRef* decl_refAlloc(int kind, CDeclEntity* from, CDeclEntity* to, int line, int column, CDeclFile* file,
                        int throughPointer);
