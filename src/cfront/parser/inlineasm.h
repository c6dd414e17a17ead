// Inline assembler scanner (module `asm`): consumes the assembler text of
// `asm` statements, `#asm` ... `#endasm` and `#pragma asm` ... `#pragma
// endasm` blocks and of functions written in assembler, and turns the names
// in it into Asm references.
//
// Debug flag: asm:trace.
#pragma once

struct CDeclFile;

void asmInitOnce();
// First stage of an analysis: `_endasm` mode off, pragma blocks on. The
// underscore mode keeps its setting until an Asm value sets it again.
void asmReset();
// Values of the compiler definition: Asm ("asm()", "asm(_)", "_",
// "no_pragma_block") and Extension ("_endasm").
void asmOption(const char* value);
void asmEndasmExtension(const char* value);

// After an `asm` keyword (called by the lexer): reads raw tokens through a
// statement, a parenthesised group (with a brace group after it) or a brace
// group; a `)` or `}` that belongs to the surrounding code is given back.
void asmStatement();
// After `#asm` (read position just after the word asm): up to `#endasm`.
void asmHashBlock();
// After a `#pragma asm` directive line (its newline consumed): up to
// `#pragma endasm`. With pragma blocks off nothing is read.
void asmPragmaBlock();
// A function body written in assembler, read from the token stream: from
// `{` to the first `}`; its end position goes to the outputs.
void asm_functionBody(int* endLine, int* endColumn);

void asm_refId(const char* text, int length, int line, int column, CDeclFile* file);
void asm_refString(const char* text, int length, int line, int column, CDeclFile* file);

// Where the Asm references go: the declaration layer's reference by name.
// Without a sink the references are dropped.
using AsmRefSink = void (*)(const char* name, int line, int column, CDeclFile* file);
void asmSetRefSink(AsmRefSink sink);
