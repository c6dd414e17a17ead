// The lexer of "MASM IA32" assembler text.
//
// Every lexeme gets one of twelve token kinds; identifiers are classified
// against the MASM keyword tables (registers, mnemonics, directives, the
// predefined '@' symbols and the operand words, asked in that order). A
// small statement state tells labels ("name:" at the start of a statement)
// and the file names of include lines.
#pragma once

#include "asm/asm_lexer.h"

namespace Asm {

// Numbers of the MASM directive table that the analysis relies on.
enum : int { kMasmDirectiveEndp = 112, kMasmDirectiveInclude = 142, kMasmDirectiveIncludelib = 143,
             kMasmDirectiveProc = 169 };

// Scan states of the MASM lexer.
namespace MasmScan {
enum : int {
  StatementStart = 0,  // at the start of a statement
  AfterComma = 1,      // after a comma: the statement goes on, also across a newline
  InStatement = 2,
  IncludeName = 3,     // after include or includelib: the next word is a file name
  AngleName = 4,       // after the '<' that opens a file name
};
}

class LexemeIA32 : public Lexeme {
 public:
  using Lexeme::Lexeme;

  int IsComment() const override { return Is(TokenKind::Comment); }
  int IsDirective(const char* text = nullptr) const override {
    return Is(TokenKind::Directive) && (!text || TextEquals(text));
  }
  int IsIdentifier() const override { return Is(TokenKind::Identifier); }
  int IsLabel() const override { return Is(TokenKind::Label); }
  int IsNewline() const override { return Is(TokenKind::Newline); }
  int IsPunctuation(const char* text = nullptr) const override {
    return Is(TokenKind::Punctuation) && (!text || TextEquals(text));
  }
  int IsRegister() const override { return Is(TokenKind::Register); }
  int IsString() const override { return Is(TokenKind::String); }
  int TextIs(const char* text) const override { return GetToken() && TextEquals(text); }
  int IsWhitespace() const override { return Is(TokenKind::Whitespace); }
};

class LexerIA32 : public Lexer {
 public:
  // The whole file (read with filLoad: '\n' line ends and a final newline),
  // from line 1, column 1, with the file's tab width; an unreadable file
  // gives no lexemes.
  LexerIA32(const File& file, bool expandTabs);
  // A text from the given scan state and position; line 0 keeps every
  // lexeme at the given position.
  LexerIA32(const char* text, int state, int word, int line, int column, int tabWidth, bool expandTabs);
  ~LexerIA32() override;

  // The directive table's number of the lexeme's text; 0 when it is none.
  int DirectiveId(const Lexeme* lexeme) const override;

  // Appends the lexemes of the text and stores the final scan state.
  void Scan(const char* text, int state, int word, int line, int column, int tabWidth, bool expandTabs);
};

// Builds the five MASM keyword tables on the first call.
void InitMasmIa32Tables();

// Rows of the MASM keyword tables, for checks: directives, mnemonics,
// registers, operands, symbols.
struct MasmIa32TableRows {
  int directives, mnemonics, registers, operands, symbols;
};
MasmIa32TableRows MasmIa32TableSizes();

}  // namespace Asm
