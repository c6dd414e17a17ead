// Scanner of stored C and C++ files.
#include "lang/scan/lang_scan.h"
#include "lang/scan/lang_scan_chars.h"

#include <array>
#include <string_view>
#include <vector>

using namespace lexscan;

namespace {

// The words recognised after a '#'. They reach scanDirective through kDirectives, whose count
// comes from std::size, so a word added here needs no other change.
constexpr std::string_view kDirectiveWords[] = {
    "if",    "elif",  "else",  "line",   "endif",  "ifdef",   "undef",
    "error", "define", "ifndef", "pragma", "defined", "include"};

constexpr DirectiveRules kDirectives = {kDirectiveWords, std::size(kDirectiveWords), true, false};

constexpr std::string_view kCKeywords[] = {
    "do",     "if",      "asm",      "for",      "int",      "auto",     "case",
    "char",   "else",    "enum",     "goto",     "long",     "void",     "break",
    "const",  "float",   "short",    "union",    "while",    "double",   "export",
    "extern", "return",  "signed",   "sizeof",   "static",   "struct",   "switch",
    "default", "typedef", "continue", "register", "unsigned", "volatile", "_asm",
    "__asm",  "__asm__"};
constexpr std::string_view kCppKeywords[] = {
    "new",       "try",        "bool",        "this",         "true",
    "catch",     "class",      "false",       "throw",        "using",
    "delete",    "friend",     "inline",      "public",       "typeid",
    "mutable",   "private",    "wchar_t",     "virtual",      "explicit",
    "operator",  "template",   "typename",    "namespace",    "protected",
    "const_cast", "static_cast", "dynamic_cast", "reinterpret_cast"};

// Every identifier of a file is looked up: the keywords by their first
// character, made once, so that most identifiers are answered after a
// comparison or two.
struct KeywordTable {
  // One bucket per value of the first byte. c holds the C keywords and cpp only the C++ additions,
  // so a C++ lookup searches both tables.
  std::array<std::vector<std::string_view>, 256> c, cpp;
  KeywordTable() {
    for (std::string_view word : kCKeywords) c[static_cast<unsigned char>(word[0])].push_back(word);
    for (std::string_view word : kCppKeywords) cpp[static_cast<unsigned char>(word[0])].push_back(word);
  }
};

bool inBucket(const std::vector<std::string_view>& bucket, std::string_view word) {
  for (std::string_view keyword : bucket)
    if (keyword == word) return true;
  return false;
}

bool isKeyword(std::string_view word, bool cplusplus) {
  static const KeywordTable table;
  // The shortest keywords ("do", "if") have 2 characters and the longest, "reinterpret_cast", has
  // 16, so words outside that range skip the lookup.
  if (word.size() < 2 || word.size() > 16) return false;
  const auto first = static_cast<unsigned char>(word[0]);
  return inBucket(table.c[first], word) || (cplusplus && inBucket(table.cpp[first], word));
}

bool isIntSuffix(int c) { return c == 'l' || c == 'L' || c == 'u' || c == 'U'; }

const char* skipNumber(const char* p) {
  // Hex: "0x1Ful" ends after the l, and l, L, u and U may repeat in any order.
  if (at(p) == '0' && (at(p + 1) == 'x' || at(p + 1) == 'X')) {
    p = skipHexDigits(p + 2);
    while (isIntSuffix(at(p))) ++p;
    return p;
  }
  // Binary takes only 0 and 1 digits, so "0b12" ends after "0b1".
  if (at(p) == '0' && (at(p + 1) == 'b' || at(p + 1) == 'B')) {
    p += 2;
    while (at(p) == '0' || at(p) == '1') ++p;
    while (isIntSuffix(at(p))) ++p;
    return p;
  }
  p = skipDigits(p);
  int c = at(p);
  // With no '.', 'e' or 'E' after the digits, the number is an integer ended by its suffixes. ".5"
  // has no leading digits, so its '.' sends it to the fraction path.
  if (c != '.' && c != 'e' && c != 'E') {
    while (isIntSuffix(at(p)) || at(p) == 'b' || at(p) == 'B') ++p;
    return p;
  }
  p = skipFractionExponent(p);
  c = at(p);
  // At most one float suffix follows the fraction and exponent: "1.5e3f" ends after the f.
  if (c == 'f' || c == 'F' || c == 'l' || c == 'L') ++p;
  return p;
}

// Characters that begin an operator of more than one character.
bool beginsLongOperator(int c) {
  switch (c) {
    case '!': case '%': case '&': case '*': case '+': case '-': case '.': case '/':
    case ':': case '<': case '=': case '>': case '^': case '|':
      return true;
    default:
      return false;
  }
}

constexpr std::string_view kLongOperators[] = {
    "->*", "<<=", ">>=", ".*", "::", "!=", "%=", "&&", "&=", "*=", "++", "+=", "--",
    "-=",  "->",  "/=",  "<<", "<=", "==", ">>", ">=", "^=", "|=", "||"};

// The length of the longest operator of two or three characters at p, 0 for
// none; the operators are kept by their first character.
std::size_t longestOperator(const char* p) {
  // Built on the first call. Each bucket keeps the order of kLongOperators, with the
  // three-character operators first.
  static const auto byFirst = [] {
    std::array<std::vector<std::string_view>, 256> table;
    for (std::string_view op : kLongOperators) table[static_cast<unsigned char>(op[0])].push_back(op);
    return table;
  }();
  std::size_t best = 0;
  for (std::string_view op : byFirst[static_cast<unsigned char>(p[0])]) {
    // Candidates no longer than the best match so far are skipped. For "<<=", "<<=" sets best to
    // 3, so "<<" and "<=" are never compared.
    if (op.size() <= best) continue;
    std::size_t i = 0;
    while (i < op.size() && p[i] == op[i]) ++i;  // stops at the NUL: no operator holds one
    if (i == op.size()) best = op.size();
  }
  return best;
}

int scanOperator(const char** cursor) {
  const char* p = *cursor;
  // A character that starts no longer operator is one token: '?', '[', ']', '~' and ',' are
  // operators, and every other character is punctuation.
  if (!beginsLongOperator(at(p))) {
    *cursor = p + 1;
    return at(p) == '?' || at(p) == '[' || at(p) == ']' || at(p) == '~' || at(p) == ',' ? LEX_OPERATOR
                                                                                          : LEX_PUNCTUATION;
  }
  // Without this check, "..." would match no entry in the '.' bucket and come out as three
  // one-character '.' operators.
  if (std::size_t n = matchOperator(p, {"..."})) {
    *cursor = p + n;
    return LEX_PUNCTUATION;
  }
  if (std::size_t n = longestOperator(p)) {
    *cursor = p + n;
    return LEX_OPERATOR;
  }
  // No two- or three-character operator matched, so the character stands alone: in "-5" the '-' is
  // a one-character operator.
  int c = at(p);
  *cursor = p + 1;
  switch (c) {
    case '!': case '%': case '&': case '*': case '+': case ',': case '-': case '.': case '/':
    case ':': case '<': case '=': case '>': case '?': case '[': case ']': case '^': case '|':
    case '~':
      return LEX_OPERATOR;
    default:
      return LEX_PUNCTUATION;  // '(' ')' ';' '{' '}' and every other character
  }
}

}  // namespace

int cScan(LexScanState* lexer, const char** cursor, int inactive) {
  // A null state, a null cursor or a cursor at the terminating NUL gives LEX_EOF without moving
  // the cursor.
  if (!lexer || !cursor || !*cursor || at(*cursor) == 0) return LEX_EOF;
  // Set by a '#' token below. While it is set, scanDirective sees the text first, and a zero
  // result falls through to ordinary scanning.
  if (lexer->cDirective) {
    if (int kind = scanDirective(cursor, &lexer->cDirective, &lexer->cIncludePending, kDirectives))
      return kind;
  }
  const char* p = *cursor;
  int c = at(p);

  if (int kind = scanBlankOrNewline(cursor)) return kind;
  // A backslash directly before a line feed is one two-character newline token.
  if (c == '\\' && at(p + 1) == '\n') {
    *cursor = p + 2;
    return LEX_NEWLINE;
  }
  // Checked before identifiers, since 'L' starts an identifier and L"x" would otherwise split into
  // an identifier and a string.
  if (c == 'L' && (at(p + 1) == '\'' || at(p + 1) == '"')) {
    *cursor = skipQuoted(p + 1, inactive != 0);
    return LEX_STRING;
  }
  if (isIdentStart(c)) {
    const char* end = skipIdentChars(p);
    *cursor = end;
    std::string_view word(p, static_cast<std::size_t>(end - p));
    // The C++ table is consulted only for LANG_DIALECT_CPP, so "class" is an identifier in other
    // dialects.
    return isKeyword(word, lexer->dialect == LANG_DIALECT_CPP) ? LEX_KEYWORD : LEX_IDENTIFIER;
  }
  if (int kind = scanCComment(cursor)) return kind;
  if (c == '\'' || c == '"') {
    *cursor = skipQuoted(p, inactive != 0);
    return LEX_STRING;
  }
  // A '.' starts a number only when a digit follows, so ".5" is a literal while the '.' in "a.b"
  // goes to scanOperator.
  if (isDigit(c) || (c == '.' && isDigit(at(p + 1)))) {
    *cursor = skipNumber(p);
    return LEX_LITERAL;
  }
  if (c == '#') {
    *cursor = p + 1;
    lexer->cDirective = 1;
    return LEX_PREPROCESSOR;
  }
  return scanOperator(cursor);
}
