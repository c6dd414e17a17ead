// Lexical scanners of stored source files.
//
// The database lexer cuts the stored text of a file into lexemes. It knows no
// language: for each lexeme it calls the scanner of the file's language code,
// which looks at the text from the cursor, advances the cursor over exactly
// one lexeme and returns the lexeme's kind. The lexer itself records the
// lexeme's text and computes its line and column span; scanners never count
// lines.
//
// The text a scanner sees is the whole file as one NUL-terminated string in
// which every line end is a single '\n' and which always ends with a '\n'
// before the NUL. No scanner reports errors: every input yields lexemes.
//
// This header is the contract shared with the database lexer, which includes
// it for the kinds, the scanner state it embeds in its lexer record and the
// scanner table. The database library cannot call the language library (the
// language library builds on it), so the language library installs its
// scanner lookup here (langInstall) and the database lexer asks
// lexScannerFor.
#pragma once

// The kind a scanner returns; lexemeKindName gives the names under which the
// scripting interface shows a lexeme's token.
enum LexemeKind : int {
  LEX_EOF = 0,               // end of text: nothing consumed, the lexer stops
  LEX_COMMENT = 1,
  LEX_CONTINUATION = 2,      // Fortran continuation marks
  LEX_END_OF_STATEMENT = 3,  // Fortran end of statement, no characters
  LEX_IDENTIFIER = 4,        // identifiers and every word that is no keyword
  LEX_KEYWORD = 5,
  LEX_LABEL = 6,             // Fortran statement labels
  LEX_LITERAL = 7,           // numbers and the Fortran literals
  LEX_NEWLINE = 8,
  LEX_OPERATOR = 9,
  LEX_PREPROCESSOR = 10,     // the parts of a directive line that are the directive's
  LEX_PUNCTUATION = 11,      // punctuation and any character no other rule takes
  LEX_STRING = 12,           // string and character literals, Hollerith constants
  LEX_WHITESPACE = 13,       // runs of blank, tab, form feed and vertical tab
};

inline constexpr int LEX_KIND_COUNT = 14;

// The name of a lexeme kind ("EOF", "Comment", ... "Whitespace"); "" for a
// number outside 0..13.
inline const char* lexemeKindName(int kind) {
  static const char* const names[LEX_KIND_COUNT] = {
      "EOF",     "Comment",  "Continuation", "EndOfStatement", "Identifier",
      "Keyword", "Label",    "Literal",      "Newline",        "Operator",
      "Preprocessor", "Punctuation", "String", "Whitespace"};
  return kind >= 0 && kind < LEX_KIND_COUNT ? names[kind] : "";
}

// Language code of a lexer; it selects the scanner. Codes 3, 6 and 11 have no
// scanner that yields lexemes; PL/M has no code.
enum LanguageDialect : int {
  LANG_DIALECT_NONE = 0,
  LANG_DIALECT_ADA83 = 1,
  LANG_DIALECT_ADA95 = 2,
  LANG_DIALECT_ADA2005 = 3,
  LANG_DIALECT_C = 4,
  LANG_DIALECT_CPP = 5,
  LANG_DIALECT_CS = 6,
  LANG_DIALECT_FORTRAN77 = 7,
  LANG_DIALECT_FORTRAN90 = 8,
  LANG_DIALECT_FORTRAN95 = 9,
  LANG_DIALECT_JAVA = 10,
  LANG_DIALECT_JOVIAL = 11,
  LANG_DIALECT_PASCAL = 12,     // Pascal "Language" 2 (the default); also "delphi"
  LANG_DIALECT_PASCAL_V1 = 13,  // Pascal "Language" 1
  LANG_DIALECT_PASCAL_V3 = 14,  // Pascal "Language" 3
};

// The part of the lexer record that scanners read and own. The lexer sets
// dialect, fixed form, truncate column and the octal extension when it is
// created; every other field starts at its initial value below and is written
// only by its own scanner. The include-operand flags live here too, one per
// lexer, so that the lexemes of a file never depend on the file scanned before
// it; "Fortran_ExtDblQuoteOctals" is read per lexer for the same reason.
struct LexScanState {
  // Set by the lexer.
  int dialect = LANG_DIALECT_NONE;
  int fixedForm = 0;       // Fortran: card-image source
  int truncateColumn = 0;  // Fortran fixed form: 0-based column where commentary begins; 0 none
  int ftnOctalQuotes = 0;  // Fortran fixed form: project key "Fortran_ExtDblQuoteOctals"

  // C and C++.
  int cDirective = 0;      // on a directive line (from '#' to the line feed)
  int cIncludePending = 0; // "include" seen; a '<' operand follows

  // Ada.
  int adaDirective = 0;
  int adaIncludePending = 0;
  int adaTick = 0;         // an apostrophe right now is an attribute tick

  // Fortran, both forms.
  int ftnDirective = 0;
  int ftnIncludePending = 0;
  int ftnSecondWord = 0;   // a compound keyword was split; its second part is next
  int ftnStringCont = 0;   // state of a string continued on the next line
  int ftnContQuote = 0;    // the quote of that string

  // Fortran free form.
  // 4 statement start, 3 inside, 1 end returned, 2 an '&' ended the line,
  // 0 on a continuation line.
  int ftnFreeStatement = 4;

  // Fortran fixed form.
  // 2 none open, 1 open, 0 end returned and its line feed still to come.
  int ftnFixedStatement = 2;
  int ftnContext = 15;       // where in the statement the scanner stands
  int ftnSavedContext = 15;  // context at the last line feed, restored by a continuation mark
  int ftnContinuationLine = 0;
  int ftnHollerithCarry = 0; // Hollerith characters owed to the next continuation line
  int ftnParenDepth = 0;     // parentheses after IF, FUNCTION or ENTRY
};

// The scanners. Each returns LEX_EOF without moving the cursor when the cursor
// is missing, points nowhere or stands on the terminating NUL; every other
// kind consumes at least one character, except the Fortran end of statement.

// C and C++ (codes 4, 5). inactive is 1 when the lexeme's line lies in an
// inactive region; an unterminated literal then ends at its line end.
int cScan(LexScanState* lexer, const char** cursor, int inactive);
// Ada 83 and Ada 95 (codes 1, 2).
int adaScan(LexScanState* lexer, const char** cursor);
// Java (code 10).
int javaScan(LexScanState* lexer, const char** cursor);
// The Pascal family (codes 12, 13, 14, read from the lexer).
int pasScan(LexScanState* lexer, const char** cursor);
// Fortran (codes 7, 8, 9): fixed form when the lexer's fixed-form flag is set,
// else free form. column is the lexer's 0-based column of the cursor (tabs
// expanded); only the fixed form uses it.
int ftnScan(LexScanState* lexer, const char** cursor, int column);
// Jovial (code 11): yields no lexemes; always LEX_EOF.
int jovScan(LexScanState* lexer, const char** cursor);

// The scanner contract in one shape, as the database lexer calls it: the
// lexer's scan state, the text cursor, the inactive flag of the lexeme's line
// and the cursor's column. Each language's entry ignores what it does not use.
using LexScanner = int (*)(LexScanState* lexer, const char** cursor, int inactive, int column);

// The scanner of a language code; nullptr for a code without one.
LexScanner langScanner(int dialect);

// The scanner table that the database lexer reaches. The slot lives in every
// library that includes this header (one definition per program); the
// language library fills it from langInstall.
using LexScannerLookup = LexScanner (*)(int dialect);

inline LexScannerLookup& lexScannerLookupSlot() {
  static LexScannerLookup lookup = nullptr;
  return lookup;
}

inline void lexScannersInstall(LexScannerLookup lookup) { lexScannerLookupSlot() = lookup; }

// The installed scanner of a language code; nullptr when none is installed or
// the code has no scanner.
inline LexScanner lexScannerFor(int dialect) {
  LexScannerLookup lookup = lexScannerLookupSlot();
  return lookup ? lookup(dialect) : nullptr;
}
