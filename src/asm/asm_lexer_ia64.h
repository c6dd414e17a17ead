// The lexer of "Intel IA64" assembler text.
//
// It knows identifiers with dots, '@' constants, C comments and strings and
// the C preprocessor lines, which it marks as Directive lexemes for the
// preprocessor. Identifiers are classified against the register table, the
// mnemonic table with its grammar of instruction completers, and the
// directive table; an identifier directly followed by '#' is no register
// and no mnemonic.
#pragma once

#include "asm/asm_lexer.h"

namespace Asm {

class LexemeIA64 : public Lexeme {
 public:
  using Lexeme::Lexeme;

  int IsComment() const override { return Is(TokenKind::Comment); }
  int IsIdentifier() const override { return Is(TokenKind::Identifier); }
  int IsNewline() const override { return Is(TokenKind::Newline); }
  int IsString() const override { return Is(TokenKind::String); }
  int IsWhitespace() const override { return Is(TokenKind::Whitespace); }
};

class LexerIA64 : public Lexer {
 public:
  // The whole file (read with filLoad) from line 1, column 1, with the
  // file's tab width; an unreadable file gives no lexemes.
  LexerIA64(const File& file, bool expandTabs);
  // A text without a file, copied raw: every lexeme carries the given
  // position (the lexer of a macro expansion).
  LexerIA64(const char* text, int line, int column, int tabWidth, bool expandTabs);
  // A text from the given position (line 0 keeps every lexeme there); the
  // scan state pair is not used by this dialect.
  LexerIA64(const char* text, int state, int word, int line, int column, int tabWidth, bool expandTabs);
  ~LexerIA64() override;

  // Appends the lexemes of the text; raw keeps the position unchanged.
  void Scan(const char* text, int line, int column, int tabWidth, bool expandTabs, bool raw);
};

// Whether the text is an IA64 mnemonic: a row of the mnemonic table, or a
// base form with its completers ("br.call.sptk.many"), ignoring case.
bool IsIa64Mnemonic(const char* text);

// Builds the three IA64 keyword tables on the first call.
void InitIntelIa64Tables();

// Rows of the IA64 keyword tables, for checks.
struct IntelIa64TableRows {
  int directives, mnemonics, registers;
};
IntelIa64TableRows IntelIa64TableSizes();

}  // namespace Asm
