// Scanner dispatch by language code, the Jovial scanner and the helpers the
// scanners share.
#include "lang/scan/lang_scan.h"

#include "lang/scan/lang_scan_chars.h"

namespace lexscan {

namespace {

bool sameWord(std::string_view word, std::string_view keyword, bool ignoreCase) {
  if (word.size() != keyword.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    // Only the word is lowered, so a keyword list matched with ignoreCase must be written in lower
    // case. Sizes are compared first, so "do" never matches "done".
    int a = static_cast<unsigned char>(word[i]);
    int b = static_cast<unsigned char>(keyword[i]);
    if (ignoreCase) a = toLower(a);
    if (a != b) return false;
  }
  return true;
}

}  // namespace

bool wordIn(std::string_view word, const std::string_view* keywords, std::size_t count,
            bool ignoreCase) {
  // A linear scan that stops at the first equal word. A count of 0 matches nothing.
  for (std::size_t i = 0; i < count; ++i)
    if (sameWord(word, keywords[i], ignoreCase)) return true;
  return false;
}

bool wordIn(std::string_view word, std::initializer_list<std::string_view> keywords,
            bool ignoreCase) {
  return wordIn(word, keywords.begin(), keywords.size(), ignoreCase);
}

// With backslashJoins, a backslash just before a line feed takes both characters, so the comment
// continues on the next line. The final line feed itself is never taken.
const char* skipLineComment(const char* p, bool backslashJoins) {
  while (at(p) != 0 && at(p) != '\n') {
    if (backslashJoins && at(p) == '\\' && at(p + 1) == '\n')
      p += 2;
    else
      ++p;
  }
  return p;
}

// An unclosed block comment runs to the NUL.
const char* skipBlockComment(const char* p) {
  p += 2;  // "/*"
  while (at(p) != 0) {
    if (at(p) == '*' && at(p + 1) == '/') return p + 2;
    ++p;
  }
  return p;
}

int scanCComment(const char** cursor) {
  const char* p = *cursor;
  if (at(p) != '/') return 0;
  if (at(p + 1) == '/') {
    *cursor = skipLineComment(p, true);
    return LEX_COMMENT;
  }
  if (at(p + 1) == '*') {
    *cursor = skipBlockComment(p);
    return LEX_COMMENT;
  }
  return 0;
}

// Returns 0 when the cursor is on neither, so callers can chain their rules with if statements.
int scanBlankOrNewline(const char** cursor) {
  const char* p = *cursor;
  if (isBlank(at(p))) {
    *cursor = skipBlanks(p);
    return LEX_WHITESPACE;
  }
  if (at(p) == '\n') {
    *cursor = p + 1;
    return LEX_NEWLINE;
  }
  return 0;
}

const char* skipQuoted(const char* p, bool endAtLineFeed) {
  int quote = at(p++);
  while (at(p) != 0) {
    int c = at(p);
    // A backslash takes the next character whatever it is, a quote or line feed included, but
    // never steps past the NUL.
    if (c == '\\') {
      ++p;
      if (at(p) != 0) ++p;
      continue;
    }
    if (c == quote) return p + 1;
    // Only with endAtLineFeed does an unclosed literal stop before its line feed. Otherwise it
    // runs on to its quote or the NUL.
    if (c == '\n' && endAtLineFeed) return p;
    ++p;
  }
  return p;
}

const char* skipFractionExponent(const char* p) {
  if (at(p) == '.') p = skipDigits(p + 1);
  if (at(p) == 'e' || at(p) == 'E') {
    ++p;
    if (at(p) == '+' || at(p) == '-') ++p;
    p = skipDigits(p);
  }
  return p;
}

int scanDirective(const char** cursor, int* onDirective, int* includePending,
                  const DirectiveRules& rules) {
  const char* p = *cursor;
  int c = at(p);
  // '#' opens a directive and sets *onDirective. The line feed clears the flag but returns 0, so
  // the caller still scans it as a newline.
  if (c == '#') {
    *cursor = p + 1;
    *onDirective = 1;
    return LEX_PREPROCESSOR;
  }
  if (c == '\n') {
    *onDirective = 0;
    return 0;
  }
  if (rules.backslashNewline && c == '\\' && at(p + 1) == '\n') {
    *cursor = p + 2;
    return LEX_PREPROCESSOR;
  }
  if (rules.comments && c == '/' && at(p + 1) == '/') {
    *cursor = skipLineComment(p, false);
    return LEX_COMMENT;
  }
  if (rules.comments && c == '/' && at(p + 1) == '*') {
    *cursor = skipBlockComment(p);
    return LEX_COMMENT;
  }
  // After "include", a '<' operand up to '>' is one string. A backslash takes the next character,
  // so an escaped '>' does not close it.
  if (c == '<' && *includePending) {
    ++p;
    while (at(p) != 0 && at(p) != '>') {
      if (at(p) == '\\' && at(p + 1) != 0) ++p;
      ++p;
    }
    if (at(p) == '>') ++p;
    *cursor = p;
    *includePending = 0;
    return LEX_STRING;
  }
  if (isIdentStart(c)) {
    const char* end = skipIdentChars(p);
    std::string_view word(p, static_cast<std::size_t>(end - p));
    *includePending = 0;
    if (!wordIn(word, rules.words, rules.wordCount, false)) return 0;  // given back
    if (word == "include") *includePending = 1;
    *cursor = end;
    return LEX_PREPROCESSOR;
  }
  return 0;
}

// Returns the length of the longest listed operator at p, or 0 for none. For example, at ">>=x"
// among ">>" and ">>=" the result is 3.
std::size_t matchOperator(const char* p, std::initializer_list<std::string_view> operators) {
  std::size_t best = 0;
  for (std::string_view op : operators) {
    if (op.size() <= best) continue;
    std::size_t i = 0;
    while (i < op.size() && p[i] == op[i]) ++i;  // stops at the NUL: no operator holds one
    if (i == op.size()) best = op.size();
  }
  return best;
}

}  // namespace lexscan

// Jovial yields no lexemes: every call ends the scan at once.
int jovScan(LexScanState*, const char**) { return LEX_EOF; }

namespace {

// Each entry adapts one scanner to the LexScanner shape. Only C uses the inactive flag, and only
// Fortran uses the column.
int cEntry(LexScanState* lexer, const char** cursor, int inactive, int) {
  return cScan(lexer, cursor, inactive);
}
int adaEntry(LexScanState* lexer, const char** cursor, int, int) {
  return adaScan(lexer, cursor);
}
int javaEntry(LexScanState* lexer, const char** cursor, int, int) {
  return javaScan(lexer, cursor);
}
int pasEntry(LexScanState* lexer, const char** cursor, int, int) {
  return pasScan(lexer, cursor);
}
int ftnEntry(LexScanState* lexer, const char** cursor, int, int column) {
  return ftnScan(lexer, cursor, column);
}
int jovEntry(LexScanState* lexer, const char** cursor, int, int) {
  return jovScan(lexer, cursor);
}

}  // namespace

// Codes without a case, among them 3 and 6, return nullptr. Jovial gets an entry, but that entry
// yields only LEX_EOF.
LexScanner langScanner(int dialect) {
  switch (dialect) {
    case LANG_DIALECT_ADA83:
    case LANG_DIALECT_ADA95:
      return adaEntry;
    case LANG_DIALECT_C:
    case LANG_DIALECT_CPP:
      return cEntry;
    case LANG_DIALECT_FORTRAN77:
    case LANG_DIALECT_FORTRAN90:
    case LANG_DIALECT_FORTRAN95:
      return ftnEntry;
    case LANG_DIALECT_JAVA:
      return javaEntry;
    case LANG_DIALECT_JOVIAL:
      return jovEntry;
    case LANG_DIALECT_PASCAL:
    case LANG_DIALECT_PASCAL_V1:
    case LANG_DIALECT_PASCAL_V3:
      return pasEntry;
    default:
      return nullptr;
  }
}
