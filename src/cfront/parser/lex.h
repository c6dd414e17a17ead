// C/C++ lexer (module `lex`): turns the preprocessor's active tokens into
// the tokens the parser sees.
//
// Identifiers become keywords by the language of the current file (C or
// C++); compiler-specific words are recognised or dropped as the selected
// compiler definition says; comments and stray characters vanish; every
// delivered token gets a serial number; the tokens the metrics count are
// reported to them; an `asm` keyword hands the assembler text after it to
// the inline assembler scanner (cfront/inlineasm.h), so the parser never
// sees it. Tokens come through the source of cfront/lexsource.h.
//
// Debug flag: lex:trace.
#pragma once

struct CDeclFile;
struct ScanToken;

void lexInitOnce();
void lexInit();    // first stage of an analysis: lexInitOnce, lexReset
void lexFinish();  // end of an analysis: lexReset
// Frees the ignore and type lists, switches every compiler keyword off and
// restarts the serial count.
void lexReset();
// C++ mode for flag 1, C mode otherwise.
void lexSetCplusplus(int flag);

// Values of the selected compiler definition's keys, one call per value.
void lexCompilerExtension(const char* name);  // Extension
void lexCompilerIgnore(const char* value);    // Ignore
void lexCompilerType(const char* value);      // Type
void lexCompilerInterrupt(int code);          // Interrupt

// 1 when the word is no name: a keyword of the current language, a type
// word or a dropped word of the compiler definition. The preprocessor and
// the reader of inactive code see such words as identifiers and ask here
// before they make a reference by name.
int lexIsKeyword(const char* text, int length);

// The next token for the parser: its kind, position, text and file. The
// record (may be null) is stamped with the token's serial number. The text
// points into the preprocessor's text and stays valid until the next call.
int lexToken(int* line, int* column, ScanToken* record, const char** text, int* length, CDeclFile** file);
