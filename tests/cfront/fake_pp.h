// A small stand-in for the preprocessor's token scanner: cuts a text into
// raw tokens (with the classes and kinds the lexer expects) and installs
// itself as the lexer's token source. Directive lines are single tokens; a
// "#asm" line hands the block after it to asmHashBlock and a "#pragma asm"
// line to asmPragmaBlock, as the preprocessor does.
#pragma once

#include <cctype>
#include <cstring>
#include <string>
#include <strings.h>

#include "cfront/preprocessor/ctoken.h"
#include "cfront/parser/inlineasm.h"
#include "cfront/preprocessor/lexsource.h"

namespace fakepp {

// The scanner's whole state. pos indexes text; line and column belong to the next unread
// character. lineStart is true only after a newline or blanks that follow one, and a '#' starts a
// directive only then. The p fields hold one pushed-back token. file is the record given to every
// scanned token.
struct State {
  std::string text;
  size_t pos = 0;
  int line = 1;
  int column = 0;
  bool lineStart = true;
  bool pushed = false;
  // Only one token can be held back: a second pushBack before token runs overwrites the first.
  int pCls = 0, pCode = 0, pLine = 0, pColumn = 0, pLength = 0;
  CDeclFile* pFile = nullptr;
  const char* pText = nullptr;
  CDeclFile* file = nullptr;
};

// There is one shared instance for token, pushBack, nextToken, feed and stop, so only one text can
// be scanned at a time.
inline State& state() {
  static State s;
  return s;
}

struct Op {
  const char* text;
  int kind;
};
// A linear scan takes the first entry that matches, so longer spellings must come before their
// prefixes. For example, "<<=" is listed before "<<", which is listed before "<", and "->*" before
// "->".
inline const Op kOps[] = {
    {"->*", CTOK_ARROWSTAR}, {"...", CTOK_ELLIPSIS}, {"<<=", CTOK_SHLASSIGN}, {">>=", CTOK_SHRASSIGN},
    {"!=", CTOK_NE},         {"%=", CTOK_PERCENTASSIGN}, {"&&", CTOK_AMPAMP}, {"&=", CTOK_AMPASSIGN},
    {"*=", CTOK_STARASSIGN}, {"++", CTOK_PLUSPLUS},  {"+=", CTOK_PLUSASSIGN}, {"--", CTOK_MINUSMINUS},
    {"-=", CTOK_MINUSASSIGN}, {"->", CTOK_ARROW},    {".*", CTOK_DOTSTAR},    {"/=", CTOK_SLASHASSIGN},
    {"::", CTOK_COLONCOLON}, {"<<", CTOK_SHL},       {"<=", CTOK_LE},         {"==", CTOK_EQ},
    {">>", CTOK_SHR},        {">=", CTOK_GE},        {"^=", CTOK_CARETASSIGN}, {"||", CTOK_BARBAR},
    {"|=", CTOK_BARASSIGN},  {"!", CTOK_NOT},        {"%", CTOK_PERCENT},     {"&", CTOK_AMP},
    {"(", CTOK_LPAREN},      {")", CTOK_RPAREN},     {"*", CTOK_STAR},        {"+", CTOK_PLUS},
    {",", CTOK_COMMA},       {"-", CTOK_MINUS},      {".", CTOK_DOT},         {"/", CTOK_SLASH},
    {":", CTOK_COLON},       {";", CTOK_SEMICOLON},  {"<", CTOK_LT},          {"=", CTOK_ASSIGN},
    {">", CTOK_GT},          {"?", CTOK_QUESTION},   {"[", CTOK_LBRACKET},    {"]", CTOK_RBRACKET},
    {"^", CTOK_CARET},       {"{", CTOK_LBRACE},     {"}", CTOK_RBRACE},      {"|", CTOK_BAR},
    {"~", CTOK_TILDE},
};

// Digits and '$' count as identifier characters. This function also decides where a number ends
// and whether "asm" after '#' is a whole word.
inline bool identChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$'; }

// A held-back token is returned first. Otherwise one token is scanned from pos. At the end of the
// text it returns PP_CLASS_END with zero position, null text and null file. The code stays 0 for
// newlines, blanks and directives.
inline int token(int* code, int* line, int* column, CDeclFile** file, const char** text, int* length) {
  State& s = state();
  if (s.pushed) {
    s.pushed = false;
    *code = s.pCode;
    *line = s.pLine;
    *column = s.pColumn;
    *file = s.pFile;
    *text = s.pText;
    *length = s.pLength;
    return s.pCls;
  }
  *code = 0;
  *line = s.line;
  *column = s.column;
  *file = s.file;
  const std::string& t = s.text;
  if (s.pos >= t.size()) {
    *line = *column = *length = 0;
    *text = nullptr;
    *file = nullptr;
    return PP_CLASS_END;
  }
  const size_t start = s.pos;
  *text = t.c_str() + start;
  const char c = t[start];
  int cls;
  // Any token except a newline or a blank run ends the line start, so "x #y" is not a directive.
  bool atLineStart = s.lineStart;
  s.lineStart = false;
  if (c == '\n') {
    ++s.pos;
    cls = PP_CLASS_NEWLINE;
    s.lineStart = true;
  } else if (c == ' ' || c == '\t') {
    while (s.pos < t.size() && (t[s.pos] == ' ' || t[s.pos] == '\t')) ++s.pos;
    cls = PP_CLASS_BLANK;
    // Blanks keep the flag they found, so "   #define" is still a directive.
    s.lineStart = atLineStart;
  } else if (c == '#' && atLineStart) {
    size_t word = start + 1;
    while (word < t.size() && t[word] == ' ') ++word;
    // Only spaces are skipped between '#' and the word, and the match ignores case. "#ASM" and "#
    // asm" start an asm block, but "#asmx" does not.
    if (strncasecmp(t.c_str() + word, "asm", 3) == 0 && !identChar(t[word + 3])) {
      // The token ends right after the word, and asmHashBlock runs while the rest of the line is
      // still unread. The early return skips the counting loop below, so the column is advanced
      // here.
      s.pos = word + 3;
      s.column += static_cast<int>(s.pos - start);
      *length = static_cast<int>(s.pos - start);
      asmHashBlock();
      return PP_CLASS_DIRECTIVE;
    }
    while (s.pos < t.size() && t[s.pos] != '\n') ++s.pos;
    const size_t end = s.pos;
    if (s.pos < t.size()) ++s.pos;  // through the newline
    *length = static_cast<int>(end - start);
    ++s.line;
    s.column = 0;
    s.lineStart = true;
    return PP_CLASS_DIRECTIVE;
  } else if (c == '/' && start + 1 < t.size() && (t[start + 1] == '/' || t[start + 1] == '*')) {
    // A line comment stops before its newline, so the newline remains its own token. An unclosed
    // block comment runs to the end of the text.
    if (t[start + 1] == '/') {
      while (s.pos < t.size() && t[s.pos] != '\n') ++s.pos;
    } else {
      size_t e = t.find("*/", start + 2);
      s.pos = e == std::string::npos ? t.size() : e + 2;
    }
    cls = PP_CLASS_COMMENT;
    *code = CTOK_COMMENT;
  } else if (c == '"' || c == '\'') {
    ++s.pos;
    while (s.pos < t.size() && t[s.pos] != c) s.pos += t[s.pos] == '\\' ? 2 : 1;
    if (s.pos < t.size()) ++s.pos;
    if (s.pos > t.size()) s.pos = t.size();
    cls = c == '"' ? PP_CLASS_STRING : PP_CLASS_CHARACTER;
    *code = c == '"' ? CTOK_STRING_LITERAL : CTOK_CHARACTER_LITERAL;
  } else if (std::isdigit(static_cast<unsigned char>(c))) {
    bool floating = false;
    while (s.pos < t.size() && (identChar(t[s.pos]) || t[s.pos] == '.')) floating |= t[s.pos++] == '.';
    cls = PP_CLASS_NUMBER;
    *code = floating ? CTOK_FLOATING_LITERAL : CTOK_INTEGER_LITERAL;
  } else if (identChar(c)) {
    while (s.pos < t.size() && identChar(t[s.pos])) ++s.pos;
    cls = PP_CLASS_IDENTIFIER;
    *code = CTOK_IDENTIFIER;
  } else {
    cls = PP_CLASS_OPERATOR;
    *code = CTOK_UNKNOWN_CHAR;
    // The default is a single unknown character. compare clamps at the end of the text, so a long
    // entry cannot match past it.
    s.pos = start + 1;
    for (const Op& op : kOps) {
      const size_t n = std::strlen(op.text);
      if (t.compare(start, n, op.text) == 0) {
        *code = op.kind;
        s.pos = start + n;
        break;
      }
    }
  }
  *length = static_cast<int>(s.pos - start);
  // Line and column are advanced over every character of the token, because comments and literals
  // can span newlines. A tab counts as one column.
  for (size_t i = start; i < s.pos; ++i) {
    if (t[i] == '\n') {
      ++s.line;
      s.column = 0;
    } else {
      ++s.column;
    }
  }
  return cls;
}

// The stored token is handed out by the next token call, and through it by nextToken.
inline void pushBack(int cls, int code, int line, int column, CDeclFile* file, const char* text, int length) {
  State& s = state();
  s.pushed = true;
  s.pCls = cls;
  s.pCode = code;
  s.pLine = line;
  s.pColumn = column;
  s.pFile = file;
  s.pText = text;
  s.pLength = length;
}

// The active tokens, as ppNextToken delivers them.
inline int nextToken(int* line, int* column, const char** text, int* length, CDeclFile** file) {
  // This loop reads tokens until one has a class ordered at or after PP_CLASS_COMMENT, and returns
  // that token's code. Tokens of earlier classes are consumed silently. The end of the text gives
  // 0.
  for (;;) {
    int code = 0;
    const int cls = token(&code, line, column, file, text, length);
    if (cls == PP_CLASS_END) return 0;
    if (cls == PP_CLASS_DIRECTIVE && *length >= 7) {
      std::string d(*text, static_cast<size_t>(*length));
      std::string squeezed;
      for (char ch : d)
        if (ch != ' ' && ch != '\t') squeezed += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
      if (squeezed.rfind("#pragmaasm", 0) == 0) asmPragmaBlock();
    }
    if (cls >= PP_CLASS_COMMENT) return code;
  }
}

// This returns the same name whatever file record was fed.
inline const char* currentFile() { return "fake.c"; }

// Feeds a text to the lexer; tokens carry the given file record.
inline void feed(const std::string& text, CDeclFile* file = nullptr) {
  State& s = state();
  // All state is reset before the new text is installed, including any held-back token. The source
  // is static, so the pointer given to the lexer outlives this call.
  s = State{};
  s.text = text;
  s.file = file;
  static const LexSource source{nextToken, token, pushBack, currentFile};
  lexSetSource(&source);
}

inline void stop() {
  // Texts handed out earlier point into the string that this reset releases.
  state() = State{};
  lexSetSource(nullptr);
}

}  // namespace fakepp
