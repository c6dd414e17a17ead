// Scanner of stored Java files.
#include "lang/scan/lang_scan.h"
#include "lang/scan/lang_scan_chars.h"

using namespace lexscan;

namespace {

// Matching is case-sensitive, so "If" or "NULL" comes out as an identifier. The list holds the
// reserved words and also the literals true, false and null, so those three are keywords here.
bool isKeyword(std::string_view word) {
  return wordIn(word,
                {"do",        "if",         "for",        "int",        "new",
                 "try",       "byte",       "case",       "char",       "else",
                 "goto",      "long",       "null",       "this",       "true",
                 "void",      "break",      "catch",      "class",      "const",
                 "false",     "final",      "float",      "short",      "super",
                 "throw",     "while",      "double",     "import",     "native",
                 "public",    "return",     "static",     "switch",     "throws",
                 "boolean",   "default",    "extends",    "finally",    "package",
                 "private",   "abstract",   "continue",   "strictfp",   "volatile",
                 "interface", "protected",  "transient",  "implements", "instanceof",
                 "synchronized"},
                false);
}

// A hex literal is "0x" or "0X", then hex digits, then any run of 'l' or 'L'. For example, "0x1FL"
// is five characters. No fraction or exponent is looked for after a hex number.
const char* skipNumber(const char* p) {
  if (at(p) == '0' && (at(p + 1) == 'x' || at(p + 1) == 'X')) {
    p = skipHexDigits(p + 2);
    while (at(p) == 'l' || at(p) == 'L') ++p;
    return p;
  }
  p = skipDigits(p);
  int c = at(p);
  // A number with no '.' or exponent after its digits can take only long suffixes, so "42L" ends
  // after the L.
  if (c != '.' && c != 'e' && c != 'E') {
    while (at(p) == 'l' || at(p) == 'L') ++p;
    return p;
  }
  // Otherwise the fraction and exponent are skipped, then at most one float or double suffix, so
  // "1.5e-3f" is one literal. ".5" also reaches this point, because the leading '.' is no digit.
  p = skipFractionExponent(p);
  c = at(p);
  if (c == 'f' || c == 'F' || c == 'd' || c == 'D') ++p;
  return p;
}

int scanOperator(const char** cursor) {
  const char* p = *cursor;
  // The longest listed operator at p wins, so ">>>=" beats ">>>" and ">>". Single characters fall
  // through to the switch.
  if (std::size_t n = matchOperator(
          p, {">>>=", "<<=", ">>=", ">>>", "<=", ">=", "!=", "==", "&&", "++", "--", "<<", ">>",
              "/=", "^=", "-=", "|=", "+=", "*=", "&=", "%=", "||"})) {
    *cursor = p + n;
    return LEX_OPERATOR;
  }
  int c = at(p);
  *cursor = p + 1;
  switch (c) {
    case '!': case '%': case '&': case '*': case '+': case '-': case '/': case ':': case '<':
    case '=': case '>': case '?': case '^': case '|': case '~':
      return LEX_OPERATOR;
    default:
      return LEX_PUNCTUATION;  // ( ) , . ; [ ] { } and every other character
  }
}

}  // namespace

int javaScan(LexScanState* lexer, const char** cursor) {
  if (!lexer || !cursor || !*cursor || at(*cursor) == 0) return LEX_EOF;
  const char* p = *cursor;
  int c = at(p);

  if (int kind = scanBlankOrNewline(cursor)) return kind;
  if (isIdentStart(c)) {
    const char* end = skipIdentChars(p);
    *cursor = end;
    return isKeyword(std::string_view(p, static_cast<std::size_t>(end - p))) ? LEX_KEYWORD
                                                                              : LEX_IDENTIFIER;
  }
  if (int kind = scanCComment(cursor)) return kind;
  // Character and string literals both become LEX_STRING. Because endAtLineFeed is false, an
  // unclosed literal runs on past line feeds until its quote or the NUL.
  if (c == '\'' || c == '"') {
    *cursor = skipQuoted(p, false);
    return LEX_STRING;
  }
  // A '.' is a number only when a digit follows it. A lone '.' becomes punctuation.
  if (isDigit(c) || (c == '.' && isDigit(at(p + 1)))) {
    *cursor = skipNumber(p);
    return LEX_LITERAL;
  }
  return scanOperator(cursor);
}
