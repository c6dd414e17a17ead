// Scanner of stored Ada files.
#include "lang/scan/lang_scan.h"
#include "lang/scan/lang_scan_chars.h"

using namespace lexscan;

namespace {

constexpr std::string_view kDirectiveWords[] = {"if",    "elif",  "else",   "line",
                                                "endif", "ifdef", "undef",  "error",
                                                "define", "ifndef", "pragma", "include"};

constexpr DirectiveRules kDirectives = {kDirectiveWords, std::size(kDirectiveWords), true, false};

bool isKeyword(std::string_view word, bool ada95) {
  if (wordIn(word,
             {"at",      "do",       "if",       "in",        "is",        "of",
              "or",      "abs",      "all",      "and",       "end",       "for",
              "mod",     "new",      "not",      "out",       "rem",       "use",
              "xor",     "body",     "case",     "else",      "exit",      "goto",
              "loop",    "null",     "task",     "then",      "type",      "when",
              "with",    "abort",    "array",    "begin",     "delay",     "delta",
              "elsif",   "entry",    "raise",    "range",     "while",     "accept",
              "access",  "digits",   "others",   "pragma",    "record",    "return",
              "select",  "declare",  "generic",  "limited",   "package",   "private",
              "renames", "reverse",  "subtype",  "constant",  "function",  "separate",
              "exception", "procedure", "terminate"},
             true))
    return true;
  // The six extra words are reserved only when the dialect is Ada 95, so under Ada 83 they scan as
  // identifiers.
  return ada95 &&
         wordIn(word, {"until", "tagged", "aliased", "requeue", "abstract", "protected"}, true);
}

const char* skipDigitsUnderscores(const char* p) {
  while (isDigit(at(p)) || at(p) == '_') ++p;
  return p;
}

const char* skipHexDigitsUnderscores(const char* p) {
  while (isHexDigit(at(p)) || at(p) == '_') ++p;
  return p;
}

// Decimal and based literals: 1_000, 3.14, 16#FF#, 2#1.1#E4, 1.0E-3.
const char* skipNumber(const char* p) {
  // Example "16#FF#": the digits "16" are skipped, then '#', the hex digits "FF" and the closing
  // '#'.
  p = skipDigitsUnderscores(p);
  if (at(p) == '#') {
    p = skipHexDigitsUnderscores(p + 1);
    if (at(p) == '.' && at(p + 1) != '.') p = skipHexDigitsUnderscores(p + 1);
    if (at(p) == '#') ++p;
  } else if (at(p) == '.' && at(p + 1) != '.') {
    p = skipDigitsUnderscores(p + 1);
  }
  // The exponent comes after the closing '#' of a based literal, as in "2#1.1#E4", or after a
  // decimal, as in "1.0E-3".
  if (at(p) == 'e' || at(p) == 'E') {
    ++p;
    if (at(p) == '+' || at(p) == '-') ++p;
    p = skipDigitsUnderscores(p);
  }
  return p;
}

// A string literal; a doubled quote stands for one quote. Only the end of the
// text ends an unclosed one.
const char* skipString(const char* p) {
  // This steps past the opening quote. For "a""b", the doubled quote is skipped as a pair, and the
  // pointer returned is just past the final quote.
  ++p;
  while (at(p) != 0) {
    if (at(p) == '"') {
      if (at(p + 1) != '"') return p + 1;
      p += 2;
      continue;
    }
    ++p;
  }
  return p;
}

int scanOperator(const char** cursor) {
  const char* p = *cursor;
  // Two-character forms are tried first so that "=>" or "/=" is not split into single characters.
  if (std::size_t n = matchOperator(p, {"=>", "..", ":=", "<<", ">>", "<>"})) {
    *cursor = p + n;
    return LEX_PUNCTUATION;
  }
  if (std::size_t n = matchOperator(p, {"**", "/=", "<=", ">="})) {
    *cursor = p + n;
    return LEX_OPERATOR;
  }
  int c = at(p);
  *cursor = p + 1;
  // Any single character other than the listed operator characters, such as '(', ';' or ',', is
  // punctuation.
  switch (c) {
    case '&': case '*': case '+': case '-': case '/': case '<': case '=': case '>':
      return LEX_OPERATOR;
    default:
      return LEX_PUNCTUATION;
  }
}

}  // namespace

int adaScan(LexScanState* lexer, const char** cursor) {
  // A null lexer or cursor, or a cursor at the terminating zero, ends the scan.
  if (!lexer || !cursor || !*cursor || at(*cursor) == 0) return LEX_EOF;
  // The tick flag lasts exactly one call, whatever that call finds.
  int tick = lexer->adaTick;
  // Because the flag is cleared on every call, a blank between name and quote loses it: in "A
  // 'x'", the 'x' is read as a character literal.
  lexer->adaTick = 0;
  // After a '#', scanDirective consumes the directive line. A result of 0 falls through to
  // ordinary scanning.
  if (lexer->adaDirective) {
    if (int kind =
            scanDirective(cursor, &lexer->adaDirective, &lexer->adaIncludePending, kDirectives))
      return kind;
  }
  const char* p = *cursor;
  int c = at(p);

  // Without this, in "Character'('x')" the text "'('" would be taken as a character literal.
  if (tick && c == '\'') {  // attribute tick: A'First
    *cursor = p + 1;
    return LEX_PUNCTUATION;
  }
  if (int kind = scanBlankOrNewline(cursor)) return kind;
  if (isIdentStart(c)) {
    const char* end = skipIdentChars(p);
    *cursor = end;
    std::string_view word(p, static_cast<std::size_t>(end - p));
    if (isKeyword(word, lexer->dialect == LANG_DIALECT_ADA95)) {
      // Only "all" among keywords allows a following attribute tick. Every other keyword leaves
      // the flag cleared.
      if (wordIn(word, {"all"}, true)) lexer->adaTick = 1;  // X.all'Access
      return LEX_KEYWORD;
    }
    lexer->adaTick = 1;
    return LEX_IDENTIFIER;
  }
  if (c == '-' && at(p + 1) == '-') {
    *cursor = skipLineComment(p, false);
    return LEX_COMMENT;
  }
  if (c == '\'') {
    // 'a' is a character literal; a lone apostrophe stands by itself.
    *cursor = (at(p + 1) != 0 && at(p + 2) == '\'') ? p + 3 : p + 1;
    return LEX_STRING;
  }
  if (c == '"') {
    *cursor = skipString(p);
    return LEX_STRING;
  }
  if (isDigit(c)) {
    *cursor = skipNumber(p);
    return LEX_LITERAL;
  }
  // This turns on directive mode, so the calls that follow go through scanDirective.
  if (c == '#') {
    *cursor = p + 1;
    lexer->adaDirective = 1;
    return LEX_PREPROCESSOR;
  }
  int kind = scanOperator(cursor);
  // A closing parenthesis can be followed by an attribute, as in "F (X)'Length", so it sets the
  // tick flag.
  if (c == ')') lexer->adaTick = 1;  // F (X)'Length
  return kind;
}
