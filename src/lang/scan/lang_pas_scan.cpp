// Scanner of stored Pascal files: the three dialects 12 (Delphi), 13 and 14.
#include "lang/scan/lang_scan.h"
#include "lang/scan/lang_scan_chars.h"

using namespace lexscan;

namespace {

// Case is ignored. The first list applies to every dialect, the second to 12 and 14, the third
// only to 12, and the last only to 13. pasScan maps every other code to 12 before calling.
bool isKeyword(std::string_view word, int dialect) {
  if (wordIn(word,
             {"do",      "if",     "in",      "of",       "or",       "to",        "and",
              "div",     "end",    "for",     "mod",      "nil",      "not",       "rem",
              "set",     "var",    "case",    "else",     "file",     "goto",      "then",
              "type",    "with",   "array",   "begin",    "const",    "label",     "until",
              "while",   "downto", "packed",  "record",   "repeat",   "return",    "program",
              "or_else", "varying", "continue", "function", "and_then", "otherwise",
              "procedure"},
             true))
    return true;
  if (dialect != LANG_DIALECT_PASCAL_V1 &&
      wordIn(word,
             {"asm", "shl", "shr", "xor", "unit", "uses", "object", "exports", "library",
              "resident", "inherited", "interface", "destructor", "constructor",
              "implementation"},
             true))
    return true;
  if (dialect == LANG_DIALECT_PASCAL &&
      wordIn(word,
             {"as", "is", "out", "try", "class", "raise", "except", "sealed", "unsafe", "finally",
              "property", "threadvar", "finalization", "dispinterface", "initialization",
              "resourcestring"},
             true))
    return true;
  return dialect == LANG_DIALECT_PASCAL_V1 && wordIn(word, {"break", "value", "module"}, true);
}

bool isQuote(int c) { return c == '\'' || c == '"'; }

// Delphi character code: '#' and decimal digits, or '#', '$' and hexadecimal
// digits. The end of the code, or nullptr when p holds none.
const char* charCodeEnd(const char* p) {
  if (at(p) != '#') return nullptr;
  // "#$" must be followed by a hex digit. For example, "#$G" yields nullptr, while "#13" ends
  // after the 3.
  if (at(p + 1) == '$' && isHexDigit(at(p + 2))) return skipHexDigits(p + 2);
  if (isDigit(at(p + 1))) return skipDigits(p + 1);
  return nullptr;
}

// A string literal: a chain of quoted parts, hexadecimal groups "(1F)" after
// closed parts and, in Delphi, character codes ('abc'#13#10'def').
const char* skipStringChain(const char* p, bool delphi) {
  // Each pass takes one piece: a quoted part, a hex group or a character code. The loop goes on
  // only while the next character starts another piece, so 'abc'#13#10'def' is a single lexeme.
  for (;;) {
    if (isQuote(at(p))) {
      int quote = at(p++);
      bool closed = false;
      while (at(p) != 0 && at(p) != '\n') {
        if (at(p) == quote) {
          // A doubled quote stands for one quote inside the part, as in 'it''s', and does not
          // close it.
          if (at(p + 1) == quote) {
            p += 2;
            continue;
          }
          ++p;
          closed = true;
          break;
        }
        ++p;
      }
      // An unclosed part stops before its line feed, which is then scanned as a newline lexeme.
      if (!closed) return p;  // unterminated: ends before the line feed
      // A hex group must follow a closed part and needs at least one hex digit after '('. For
      // example, 'a'(1F)'b' is one string. Without the ')', the literal ends at the first
      // character that is not a hex digit.
      if (at(p) == '(' && isHexDigit(at(p + 1))) {
        p = skipHexDigits(p + 1);
        if (at(p) != ')') return p;
        ++p;
        if (isQuote(at(p))) continue;
        return p;
      }
      if (delphi && charCodeEnd(p)) continue;
      return p;
    }
    // Outside a quoted part, only a Delphi character code can carry the chain on. In the other
    // dialects the chain ends here.
    const char* end = delphi ? charCodeEnd(p) : nullptr;
    if (!end) return p;
    p = end;
    if (isQuote(at(p)) || charCodeEnd(p)) continue;
    return p;
  }
}

const char* skipNumber(const char* p, int dialect) {
  int c = at(p);
  // p += 2 steps over '%' and the base letter that startsNumber checked. The digits of all three
  // bases are taken with the hex-digit rule, optionally inside single quotes.
  if (dialect != LANG_DIALECT_PASCAL_V1 && c == '%') {  // %b, %o, %x with optional quotes
    p += 2;
    bool quoted = at(p) == '\'';
    if (quoted) ++p;
    p = skipHexDigits(p);
    if (quoted && at(p) == '\'') ++p;
    return p;
  }
  if (dialect != LANG_DIALECT_PASCAL_V1 && c == '$') return skipHexDigits(p + 1);
  p = skipDigits(p);
  // A based number, such as "16#FF". Its quoted form also lets blanks and tabs stand between the
  // digits.
  if (at(p) == '#') {  // based: 16#FF or 16#'FF FF'
    ++p;
    if (at(p) == '\'') {
      ++p;
      while (isHexDigit(at(p)) || at(p) == ' ' || at(p) == '\t') ++p;
      if (at(p) == '\'') ++p;
    } else {
      p = skipHexDigits(p);
    }
    return p;
  }
  // A '.' followed by another '.' is a range. So "1..5" yields the literal 1, two punctuation
  // lexemes and the literal 5.
  if (at(p) == '.' && at(p + 1) != '.') p = skipDigits(p + 1);
  c = at(p);
  // The exponent letter may be e, d or q in either case, with an optional sign.
  if (c == 'e' || c == 'E' || c == 'd' || c == 'D' || c == 'q' || c == 'Q') {
    ++p;
    if (at(p) == '+' || at(p) == '-') ++p;
    p = skipDigits(p);
  }
  return p;
}

bool startsNumber(const char* p, int dialect) {
  int c = at(p);
  if (isDigit(c)) return true;
  // Dialect 13 starts numbers only with digits. The others also accept '$', and '%' when b, o or x
  // in either case follows; "%y" is not a number.
  if (dialect == LANG_DIALECT_PASCAL_V1) return false;
  if (c == '$') return true;
  if (c != '%') return false;
  int n = at(p + 1);
  return n == 'b' || n == 'B' || n == 'o' || n == 'O' || n == 'x' || n == 'X';
}

// "(*" and '{' comments. Dialect 13 closes each only with its own closer; the
// others close either with either.
const char* skipBraceComment(const char* p, int dialect) {
  bool brace = at(p) == '{';
  p += brace ? 1 : 2;
  // Only in dialect 13 must a comment close with its own closer. Elsewhere "{ ... *)" is a
  // complete comment.
  bool strict = dialect == LANG_DIALECT_PASCAL_V1;
  while (at(p) != 0) {
    if (at(p) == '}' && (brace || !strict)) return p + 1;
    if (at(p) == '*' && at(p + 1) == ')' && (!brace || !strict)) return p + 2;
    ++p;
  }
  // An unclosed comment runs to the NUL.
  return p;
}

// To the end of the line, the line feed included.
const char* skipThroughLine(const char* p) {
  while (at(p) != 0 && at(p) != '\n') ++p;
  // The line feed is taken along. So no newline lexeme follows a '!' or "//" comment, or a
  // dialect-13 '%' line.
  if (at(p) == '\n') ++p;
  return p;
}

int scanOperator(const char** cursor) {
  const char* p = *cursor;
  if (std::size_t n = matchOperator(p, {"<=", ">=", ":=", "::", "**", "<>"})) {
    *cursor = p + n;
    return LEX_OPERATOR;
  }
  int c = at(p);
  *cursor = p + 1;
  switch (c) {
    case '*': case '+': case '-': case '/': case '<': case '=': case '>': case '@': case '^':
      return LEX_OPERATOR;
    default:
      return LEX_PUNCTUATION;  // so ".." is two punctuation lexemes
  }
}

}  // namespace

int pasScan(LexScanState* lexer, const char** cursor) {
  if (!lexer || !cursor || !*cursor || at(*cursor) == 0) return LEX_EOF;
  int dialect = lexer->dialect;
  // Codes other than 13 and 14 are scanned by the rules of 12.
  if (dialect != LANG_DIALECT_PASCAL_V1 && dialect != LANG_DIALECT_PASCAL_V3)
    dialect = LANG_DIALECT_PASCAL;
  bool delphi = dialect == LANG_DIALECT_PASCAL;
  const char* p = *cursor;
  int c = at(p);

  if (int kind = scanBlankOrNewline(cursor)) return kind;
  if (isLetter(c) || c == '_' || (c == '$' && dialect == LANG_DIALECT_PASCAL_V1)) {
    const char* end = skipIdentChars(p);
    *cursor = end;
    return isKeyword(std::string_view(p, static_cast<std::size_t>(end - p)), dialect)
               ? LEX_KEYWORD
               : LEX_IDENTIFIER;
  }
  // The "{$" directive of dialects 12 and 14 runs to its '}' across lines. It is tested before the
  // '{' comment rule, which would otherwise take it.
  if (dialect != LANG_DIALECT_PASCAL_V1 && c == '{' && at(p + 1) == '$') {
    p += 2;
    while (at(p) != 0 && at(p) != '}') ++p;
    if (at(p) == '}') ++p;
    *cursor = p;
    return LEX_PREPROCESSOR;
  }
  if (dialect == LANG_DIALECT_PASCAL_V1 && c == '%') {
    *cursor = skipThroughLine(p);
    return LEX_PREPROCESSOR;
  }
  if (c == '{' || (c == '(' && at(p + 1) == '*')) {
    *cursor = skipBraceComment(p, dialect);
    return LEX_COMMENT;
  }
  // '!' starts a line comment in every dialect. "//" starts one only in dialect 12.
  if (c == '!' || (delphi && c == '/' && at(p + 1) == '/')) {
    *cursor = skipThroughLine(p);
    return LEX_COMMENT;
  }
  if (isQuote(c) || (delphi && charCodeEnd(p))) {
    *cursor = skipStringChain(p, delphi);
    return LEX_STRING;
  }
  if (startsNumber(p, dialect)) {
    *cursor = skipNumber(p, dialect);
    return LEX_LITERAL;
  }
  return scanOperator(cursor);
}
