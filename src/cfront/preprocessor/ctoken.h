// C token kinds: the one numbering shared by the preprocessor's token scanner,
// the lexer, the token stream and the parser.
//
// The kinds follow the alphabetical order of their printable names, with the
// compiler extensions at the end. The preprocessor produces the punctuation
// kinds and CTOK_CHARACTER_LITERAL, CTOK_COMMENT, CTOK_FLOATING_LITERAL,
// CTOK_IDENTIFIER, CTOK_INTEGER_LITERAL, CTOK_STRING_LITERAL and
// CTOK_UNKNOWN_CHAR; the lexer turns identifier texts into the keyword kinds
// and the extension kinds 121 to 127. Kinds 60 and 128 are never produced.
#pragma once

enum CTokenKind : int {
  CTOK_EOF = 0,
  CTOK_AMP = 1,                  // &
  CTOK_AMPAMP = 2,               // &&
  CTOK_AMPASSIGN = 3,            // &=
  CTOK_ARROW = 4,                // ->
  CTOK_ARROWSTAR = 5,            // ->*
  CTOK_ASM = 6,
  CTOK_AUTO = 7,
  CTOK_BAR = 8,                  // |
  CTOK_BARBAR = 9,               // ||
  CTOK_BARASSIGN = 10,           // |=
  CTOK_BOOL = 11,
  CTOK_BREAK = 12,
  CTOK_CARET = 13,               // ^
  CTOK_CARETASSIGN = 14,         // ^=
  CTOK_CASE = 15,
  CTOK_CATCH = 16,
  CTOK_CHAR = 17,
  CTOK_CHARACTER_LITERAL = 18,
  CTOK_CLASS = 19,
  CTOK_COLON = 20,               // :
  CTOK_COLONCOLON = 21,          // ::
  CTOK_COMMA = 22,               // ,
  CTOK_COMMENT = 23,             // no printable name
  CTOK_CONST = 24,
  CTOK_CONST_CAST = 25,
  CTOK_CONTINUE = 26,
  CTOK_DEFAULT = 27,
  CTOK_DELETE = 28,
  CTOK_DO = 29,
  CTOK_DOT = 30,                 // .
  CTOK_ELLIPSIS = 31,            // ...
  CTOK_DOTSTAR = 32,             // .*
  CTOK_DOUBLE = 33,
  CTOK_DYNAMIC_CAST = 34,
  CTOK_ELSE = 35,
  CTOK_ENUM = 36,
  CTOK_ASSIGN = 37,              // =
  CTOK_EQ = 38,                  // ==
  CTOK_NOT = 39,                 // !
  CTOK_EXPLICIT = 40,
  CTOK_EXPORT = 41,
  CTOK_EXTERN = 42,
  CTOK_FALSE = 43,
  CTOK_FLOAT = 44,
  CTOK_FLOATING_LITERAL = 45,
  CTOK_FOR = 46,
  CTOK_FRIEND = 47,
  CTOK_GOTO = 48,
  CTOK_GT = 49,                  // >
  CTOK_GE = 50,                  // >=
  CTOK_SHR = 51,                 // >>
  CTOK_SHRASSIGN = 52,           // >>=
  CTOK_IDENTIFIER = 53,
  CTOK_IF = 54,
  CTOK_INLINE = 55,
  CTOK_INT = 56,
  CTOK_INTEGER_LITERAL = 57,
  CTOK_LBRACE = 58,              // {
  CTOK_LT = 59,                  // <
  CTOK_UNUSED_60 = 60,           // never produced
  CTOK_LE = 61,                  // <=
  CTOK_SHL = 62,                 // <<
  CTOK_SHLASSIGN = 63,           // <<=
  CTOK_LONG = 64,
  CTOK_LPAREN = 65,              // (
  CTOK_LBRACKET = 66,            // [
  CTOK_MINUS = 67,               // -
  CTOK_MINUSASSIGN = 68,         // -=
  CTOK_MINUSMINUS = 69,          // --
  CTOK_MUTABLE = 70,
  CTOK_NAMESPACE = 71,
  CTOK_NEW = 72,
  CTOK_NE = 73,                  // !=
  CTOK_OPERATOR = 74,
  CTOK_PERCENT = 75,             // %
  CTOK_PERCENTASSIGN = 76,       // %=
  CTOK_PLUS = 77,                // +
  CTOK_PLUSASSIGN = 78,          // +=
  CTOK_PLUSPLUS = 79,            // ++
  CTOK_PRIVATE = 80,
  CTOK_PROTECTED = 81,
  CTOK_PUBLIC = 82,
  CTOK_QUESTION = 83,            // ?
  CTOK_RBRACE = 84,              // }
  CTOK_REGISTER = 85,
  CTOK_REINTERPRET_CAST = 86,
  CTOK_RETURN = 87,
  CTOK_RPAREN = 88,              // )
  CTOK_RBRACKET = 89,            // ]
  CTOK_SEMICOLON = 90,           // ;
  CTOK_SHORT = 91,
  CTOK_SIGNED = 92,
  CTOK_SIZEOF = 93,
  CTOK_SLASH = 94,               // /
  CTOK_SLASHASSIGN = 95,         // /=
  CTOK_STAR = 96,                // *
  CTOK_STARASSIGN = 97,          // *=
  CTOK_STATIC = 98,
  CTOK_STATIC_CAST = 99,
  CTOK_STRING_LITERAL = 100,
  CTOK_STRUCT = 101,
  CTOK_SWITCH = 102,
  CTOK_TEMPLATE = 103,
  CTOK_THIS = 104,
  CTOK_THROW = 105,
  CTOK_TILDE = 106,              // ~
  CTOK_TRUE = 107,
  CTOK_TRY = 108,
  CTOK_TYPEDEF = 109,
  CTOK_TYPEID = 110,
  CTOK_TYPENAME = 111,
  CTOK_UNION = 112,
  CTOK_UNKNOWN_CHAR = 113,       // any other character; no printable name
  CTOK_UNSIGNED = 114,
  CTOK_USING = 115,
  CTOK_VIRTUAL = 116,
  CTOK_VOID = 117,
  CTOK_VOLATILE = 118,
  CTOK_WCHAR_T = 119,
  CTOK_WHILE = 120,
  CTOK_ASM_FUNCTION = 121,       // _ASM
  CTOK_PLACEMENT = 122,          // at, _at, _atbit; no printable name
  CTOK_CASM = 123,               // _CASM
  CTOK_IGNORED = 124,            // never delivered; no printable name
  CTOK_INTERRUPT = 125,          // interrupt keywords; no printable name
  CTOK_EXTENSION_TYPE = 126,     // extension-type
  CTOK_TYPEOF = 127,             // __typeof__; no printable name
  CTOK_UNUSED_128 = 128,         // never produced

  CTOK_COUNT = 129
};

static_assert(CTOK_IDENTIFIER == 53 && CTOK_STRING_LITERAL == 100 && CTOK_WHILE == 120,
              "token kinds are stored and exchanged by number");
