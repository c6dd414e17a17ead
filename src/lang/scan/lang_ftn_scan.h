// The two forms of the Fortran scanner of stored files, behind ftnScan.
#pragma once

#include "lang/scan/lang_scan.h"

// Free-form source.
int ftnFreeScan(LexScanState* lexer, const char** cursor);
// Card-image source: labels in columns 1-5, continuation marks in column 6,
// statements from column 7 up to the truncate column.
int ftnFixedScan(LexScanState* lexer, const char** cursor, int column);

// The rules of a '#' directive line, the same in both forms: the kind of the
// lexeme they make, or 0 when the ordinary rules take the character.
int ftnScanDirective(LexScanState* lexer, const char** cursor);
