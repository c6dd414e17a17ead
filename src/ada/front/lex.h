// The Ada scanner (prefix lex): turns the preprocessed text of one source file
// into the tokens of the Ada parser.
//
// The text comes from the source-file module (lexInputSet, or lexFilePush
// for a file opened while another is being scanned); on its first read the
// scanner runs it through the preprocessor (ppAnalyze) and serves the result.
// Reserved words depend on the dialect: abstract, aliased, protected,
// requeue and tagged are reserved from Ada 95 on, interface, overriding and
// synchronized from Ada 2005 on; in an earlier dialect they are identifiers.
//
// What an apostrophe means depends on the token before it: after a name (an
// identifier, all, a right parenthesis) or a string literal it marks an
// attribute (tick_ident, when a letter follows) or a qualification (39);
// after any other token it opens a character literal; before the first token
// of a file it is skipped. The character literal ';' is recognised
// everywhere.
//
// A square bracket where an expression begins (after an operator, a
// delimiter or a reserved word) opens an aggregate, and its closing bracket
// ends it: the scanner hands both to the Ada 2012 syntax layer (lex2012.h),
// which makes them parentheses. Other square brackets are skipped.
//
// yylex hands out the tokens through that layer; the position, history and
// error text below are those of the token handed out last.
//
// Besides tokens the scanner reports every line end and comment to the
// counting and comment modules (through the analyzer's modules), sends the
// note "Processing" each time the line number reaches a multiple of 100, and
// keeps the line and column (tab stops every 8 columns) at which the parser
// and the semantic actions report.
//
// Token texts (identifiers, literals, operators and the reserved words abs to
// xor) live in a pool of the current file: they stay valid until the next
// file is set, the file's input is freed or the scanner finishes, so values
// that an error recovery drops are released with their file. Whoever keeps a
// text longer copies it.
#pragma once

#include <cstdint>
#include <string>

#include "ada/front/ada_tokens.h"

namespace ada {

// dialect: 0 Ada 83, 1 Ada 95, 2 Ada 2005.
void lexInit(int dialect);
// The same for the declaration pre-parser: the scanner reports no line ends
// or comments and sends no notes, and in Ada 83 "until" is an identifier.
// lexInit ends this mode.
void lexPreparseInit(int dialect);
void lexFinish();
// The text becomes the input from its first line; restart is kept for the
// callers' sake (the input always restarts at the new text).
void lexInputSet(std::string text, int restart);
void lexPosReset();

// The next token (0 at the end of the input); its value in lexValue().
int yylex();
const ParsValue& lexValue();

int lexLineGet();
int lexColumnGet();
struct LexPos {
  int line;
  int column;
};
LexPos lexPosGet();
// The code of the token returned two tokens (one token) before the most
// recent one; 0 before there were that many.
int lexTokenBack2();
int lexTokenBack1();

// Reports "<message> - at token <current token>" as an error of the current
// file at the current line; returns what the host answered.
int yyerror(const char* message);
// That message's text: at most 1997 characters.
std::string lexErrorText(const char* message);

// The file stack: lexFilePush suspends the current input with six words of
// the source-file module's state and makes the new text the input;
// lexFilePop frees the current input and resumes the suspended one, handing
// its six words back.
void lexFilePush(const uintptr_t words[6], std::string text);
void lexFilePop(uintptr_t words[6]);
int lexFileStackEmpty();
// Frees the current source text (and the token texts of its file).
void lexInputFree();
// At the end of the input: 1 to end, 0 to go on in a resumed file.
int yywrap();

// The trace name of a token code ("identifier", "ABORT", "(" ...); empty for
// an unknown code.
const char* lexTokenName(int code);

}  // namespace ada
