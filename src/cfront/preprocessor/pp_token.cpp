// The preprocessor's token scanner: cuts the current file's text into raw
// tokens in place, counts lines and columns, runs directives, expands macros
// in active code and reports line kinds to the metrics.
#include <array>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "cfront/preprocessor/ctoken.h"
#include "cfront/parser/inlineasm.h"
#include "cfront/kenc_host.h"
#include "cfront/preprocessor/lexsource.h"
#include "cfront/preprocessor/macro.h"
#include "cfront/parser/met.h"
#include "cfront/preprocessor/pp_internal.h"
#include "util/memory/mem.h"

namespace {

struct Op {
  const char* text;
  int length;
  int kind;
};

// Longest spelling first within each leading character.
const Op kOps[] = {
    {"->*", 3, CTOK_ARROWSTAR}, {"...", 3, CTOK_ELLIPSIS}, {"<<=", 3, CTOK_SHLASSIGN},
    {">>=", 3, CTOK_SHRASSIGN}, {"!=", 2, CTOK_NE},        {"%=", 2, CTOK_PERCENTASSIGN},
    {"&&", 2, CTOK_AMPAMP},     {"&=", 2, CTOK_AMPASSIGN}, {"*=", 2, CTOK_STARASSIGN},
    {"++", 2, CTOK_PLUSPLUS},   {"+=", 2, CTOK_PLUSASSIGN}, {"--", 2, CTOK_MINUSMINUS},
    {"-=", 2, CTOK_MINUSASSIGN}, {"->", 2, CTOK_ARROW},    {".*", 2, CTOK_DOTSTAR},
    {"/=", 2, CTOK_SLASHASSIGN}, {"::", 2, CTOK_COLONCOLON}, {"<<", 2, CTOK_SHL},
    {"<=", 2, CTOK_LE},         {"==", 2, CTOK_EQ},        {">>", 2, CTOK_SHR},
    {">=", 2, CTOK_GE},         {"^=", 2, CTOK_CARETASSIGN}, {"||", 2, CTOK_BARBAR},
    {"|=", 2, CTOK_BARASSIGN},  {"!", 1, CTOK_NOT},        {"%", 1, CTOK_PERCENT},
    {"&", 1, CTOK_AMP},         {"(", 1, CTOK_LPAREN},     {")", 1, CTOK_RPAREN},
    {"*", 1, CTOK_STAR},        {"+", 1, CTOK_PLUS},       {",", 1, CTOK_COMMA},
    {"-", 1, CTOK_MINUS},       {".", 1, CTOK_DOT},        {"/", 1, CTOK_SLASH},
    {":", 1, CTOK_COLON},       {";", 1, CTOK_SEMICOLON},  {"<", 1, CTOK_LT},
    {"=", 1, CTOK_ASSIGN},      {">", 1, CTOK_GT},         {"?", 1, CTOK_QUESTION},
    {"[", 1, CTOK_LBRACKET},    {"]", 1, CTOK_RBRACKET},   {"^", 1, CTOK_CARET},
    {"{", 1, CTOK_LBRACE},      {"}", 1, CTOK_RBRACE},     {"|", 1, CTOK_BAR},
    {"~", 1, CTOK_TILDE},
};

// The operators of each leading character, in the order of kOps (longest
// first), so a token is matched against the few that can match it.
struct OpsByFirst {
  std::array<std::vector<const Op*>, 256> lists;
  OpsByFirst() {
    for (const Op& op : kOps) lists[static_cast<unsigned char>(op.text[0])].push_back(&op);
  }
};

const std::vector<const Op*>& opsStartingWith(char c) {
  static const OpsByFirst table;
  return table.lists[static_cast<unsigned char>(c)];
}

bool isInactive(int state) { return state == PP_FALSE || state == PP_INACTIVE; }

void zeroOutputs(int* code, int* line, int* column, CDeclFile** file, const char** text, int* length) {
  if (code) *code = 0;
  *line = *column = *length = 0;
  *file = nullptr;
  *text = nullptr;
}

void reportMarks(int line) {
  if (g_pp.markCode) MetLine(line, MET_LINE_CODE);
  if (g_pp.markPreprocessor) MetLine(line, MET_LINE_PREPROCESSOR);
  if (g_pp.markComment) MetLine(line, MET_LINE_COMMENT);
  g_pp.markCode = g_pp.markComment = g_pp.markPreprocessor = false;
}

// Which lines of a consumed range hold code, comments and preprocessor
// lines; each line's marks go to the metrics at its newline and at the end
// of the range.
void pp_lineMarksScan(const char* p, const char* end, int line) {
  char literal = 0;  // the open quote
  bool block = false;
  while (p < end) {
    const char c = *p;
    if (c == '\\' && p + 1 < end && p[1] == '\n') {
      const bool preprocessor = g_pp.markPreprocessor;
      reportMarks(line++);
      g_pp.markPreprocessor = preprocessor;
      if (block) g_pp.markComment = true;
      p += 2;
      continue;
    }
    if (c == '\n') {
      reportMarks(line++);
      if (block) g_pp.markComment = true;
      else if (literal && !g_pp.markPreprocessor) g_pp.markCode = true;
      ++p;
      continue;
    }
    if (block) {
      if (c == '*' && p + 1 < end && p[1] == '/') {
        block = false;
        p += 2;
      } else {
        ++p;
      }
      continue;
    }
    if (literal) {
      if (c == '\\' && p + 1 < end) p += 2;
      else {
        if (c == literal) literal = 0;
        ++p;
      }
      continue;
    }
    if (c == '#') {
      g_pp.markPreprocessor = true;
      ++p;
    } else if (c == '"' || c == '\'') {
      if (!g_pp.markPreprocessor) g_pp.markCode = true;
      literal = c;
      ++p;
    } else if (c == '/' && p + 1 < end && p[1] == '*') {
      g_pp.markComment = true;
      block = true;
      p += 2;
    } else if (c == '/' && p + 1 < end && p[1] == '/') {
      g_pp.markComment = true;
      while (p < end && *p != '\n') ++p;
    } else {
      if (c != ' ' && c != '\t' && c != '\f' && c != '\v' && c != '\r' && !g_pp.markPreprocessor)
        g_pp.markCode = true;
      ++p;
    }
  }
  reportMarks(line);
}

const char* pp_skipComment(const char* p, const char* end) {
  if (p[1] == '/') {
    p += 2;
    while (p < end && *p != '\n') p += (*p == '\\' && p + 1 < end && p[1] == '\n') ? 2 : 1;
    return p;
  }
  p += 2;
  int depth = 1;
  while (p < end) {
    if (*p == '*' && p + 1 < end && p[1] == '/') {
      p += 2;
      if (--depth == 0) break;
    } else if (g_pp.nestedComment && *p == '/' && p + 1 < end && p[1] == '*') {
      p += 2;
      ++depth;
    } else {
      ++p;
    }
  }
  return p;
}

// p is past the opening quote. A literal ends at its closing quote, or
// unterminated (*closed false) at the end of its line, as compilers end it;
// a backslash-newline continues it.
const char* pp_skipLiteral(const char* p, const char* end, char quote, bool* closed) {
  *closed = false;
  while (p < end) {
    if (*p == quote) {
      *closed = true;
      return p + 1;
    }
    if (*p == '\n') return p;
    if (*p == '\\' && p + 1 < end) {
      p += 2;
      continue;
    }
    ++p;
  }
  return p;
}

// A C++ raw string literal, p past its opening quote: R"delim( ... )delim",
// in the text ending at end of the open file fileId (0: an expansion, whose
// buffer is not kept). The end past its closing quote, or null when the
// text is no raw string (a bad delimiter) or never closed.
const char* pp_skipRawString(const char* p, const char* end, unsigned long fileId) {
  const char* open = p;
  while (open < end && open - p <= 16 && *open != '(' && *open != ')' && *open != '\\' && *open != ' ' &&
         *open != '"' && *open != '\n')
    ++open;
  if (open >= end || *open != '(') return nullptr;
  std::string closing(1, ')');
  closing.append(p, static_cast<size_t>(open - p));
  closing.push_back('"');
  // Where a search of this text found no closing, by closing: a later
  // search from further on finds none either, so unclosed raw strings
  // cost one walk of the text each, not one per opening.
  static unsigned long missesFile = 0;
  static const char* missesEnd = nullptr;
  static std::map<std::string, const char*> missesFrom;
  if (missesFile != fileId || missesEnd != end) {
    missesFile = fileId;
    missesEnd = end;
    missesFrom.clear();
  }
  const auto missed = missesFrom.find(closing);
  if (fileId && missed != missesFrom.end() && open >= missed->second) return nullptr;
  const std::string_view rest(open + 1, static_cast<size_t>(end - open - 1));
  const size_t at = rest.find(closing);
  if (at != std::string_view::npos) return open + 1 + at + closing.size();
  if (fileId) missesFrom[closing] = open;
  return nullptr;
}

// Whether an identifier is the prefix of a raw string literal.
bool isRawPrefix(const char* p, const char* q) {
  const std::string_view word(p, static_cast<size_t>(q - p));
  return word == "R" || word == "LR" || word == "uR" || word == "UR" || word == "u8R";
}

bool isHex(char c) { return ppIsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

const char* skipSuffixes(const char* p, const char* end, const char* letters) {
  while (p < end && *p && std::strchr(letters, *p)) ++p;
  return p;
}

const char* pp_tokenNumber(const char* p, const char* end, int* code) {
  *code = CTOK_INTEGER_LITERAL;
  if (*p == '0' && p + 1 < end && (p[1] == 'x' || p[1] == 'X')) {
    p += 2;
    while (p < end && isHex(*p)) ++p;
    // A hexadecimal floating constant: 0x1.8p-3, its exponent required.
    const char* q = p;
    if (q < end && *q == '.')
      for (++q; q < end && isHex(*q);) ++q;
    if (q < end && (*q == 'p' || *q == 'P')) {
      *code = CTOK_FLOATING_LITERAL;
      p = q + 1;
      if (p < end && (*p == '+' || *p == '-')) ++p;
      while (p < end && ppIsDigit(*p)) ++p;
      return skipSuffixes(p, end, "fFlL");
    }
    return skipSuffixes(p, end, "lLuU");
  }
  if (*p == '0' && p + 1 < end && (p[1] == 'b' || p[1] == 'B')) {
    p += 2;
    while (p < end && (*p == '0' || *p == '1')) ++p;
    return skipSuffixes(p, end, "lLuU");
  }
  while (p < end && ppIsDigit(*p)) ++p;
  if (p < end && (*p == '.' || *p == 'e' || *p == 'E')) {
    *code = CTOK_FLOATING_LITERAL;
    if (*p == '.') {
      ++p;
      while (p < end && ppIsDigit(*p)) ++p;
    }
    if (p < end && (*p == 'e' || *p == 'E')) {
      ++p;
      if (p < end && (*p == '+' || *p == '-')) ++p;
      while (p < end && ppIsDigit(*p)) ++p;
    }
    if (p < end && (*p == 'f' || *p == 'F' || *p == 'l' || *p == 'L')) ++p;
    return p;
  }
  return skipSuffixes(p, end, "lLuUbB");
}

// In active code outside a buffer: when the identifier at p names a macro,
// its expansion becomes the buffer read next, with every token at the
// macro name's position.
bool pp_expandIdentifier(PpOpenFile* f, const char* p) {
  const char* cursor = p;
  char* expansion;
  {
    PP_RefListener listener(1, 0);
    expansion = macroExpand(&cursor, &listener);
  }
  if (!expansion) return false;
  if (cursor < p || cursor > f->textEnd) cursor = f->textEnd;
  pp_saveMacroExpansion(p, cursor, 0);
  const int nameLine = f->line;
  const int nameColumn = f->column;
  pp_countText(p, cursor);
  f->savedPos = cursor;
  f->savedLine = f->line;
  f->savedColumn = f->column;
  f->line = nameLine;
  f->column = nameColumn;
  f->expansion.assign(expansion);
  memFree(expansion, "macroExpand");
  f->inExpansion = true;
  f->atLineStart = false;
  f->pos = f->expansion.c_str();
  f->end = f->pos + f->expansion.size();
  return true;
}

void endExpansion(PpOpenFile* f) {
  f->inExpansion = false;
  std::string().swap(f->expansion);
  f->pos = f->savedPos;
  f->end = f->textEnd;
  f->line = f->savedLine;
  f->column = f->savedColumn;
}

// "#pragma asm..." with any blanks between the words, any case.
bool isPragmaAsm(const char* text, int length) {
  if (!text || length <= 0 || *text != '#') return false;
  const char* p = text + 1;
  const char* end = text + length;
  auto blanks = [&] {
    while (p < end && (*p == ' ' || *p == '\t')) ++p;
  };
  auto word = [&](const char* w, int n) {
    if (end - p < n || strncasecmp(p, w, n) != 0) return false;
    p += n;
    return true;
  };
  blanks();
  if (!word("pragma", 6)) return false;
  blanks();
  return word("asm", 3);
}

}  // namespace

void pp_lineMarksClear() { g_pp.markCode = g_pp.markComment = g_pp.markPreprocessor = false; }

void pp_countText(const char* start, const char* end) {
  PpOpenFile* f = g_pp.current;
  if (!f || f->inExpansion || !start || end <= start) return;
  if (f->analysed) pp_lineMarksScan(start, end, f->line);
  // Whole lines are only counted; the column is that of the text after the
  // last newline (tabs to the next multiple of 8). One pass: most ranges are
  // a single short token.
  for (const char* p = start; p < end; ++p) {
    if (*p == '\n') {
      ++f->line;
      f->column = 0;
    } else if (*p == '\t') {
      f->column = (f->column / 8 + 1) * 8;
    } else {
      ++f->column;
    }
  }
}

int pp_Token(int* code, int* line, int* column, CDeclFile** file, const char** text, int* length) {
  for (;;) {
    *code = 0;
    PpOpenFile* f = g_pp.current;
    if (!f || g_pp.cancelled) {
      zeroOutputs(code, line, column, file, text, length);
      return PP_CLASS_END;
    }
    if (!f->pendingAutoIncludes.empty()) {
      const std::string name = f->pendingAutoIncludes.front();
      f->pendingAutoIncludes.pop_front();
      pp_handleAutoInclude(name.c_str());
      zeroOutputs(code, line, column, file, text, length);
      return PP_CLASS_AUTOINCLUDE;
    }
    if (g_pp.pushed.present) {
      const PpPushedToken t = g_pp.pushed;
      g_pp.pushed = PpPushedToken{};
      *code = t.code;
      *line = t.line;
      *column = t.column;
      *file = t.file;
      *text = t.text;
      *length = t.length;
      return t.cls;
    }

    const char* p = f->pos;
    const char* skipped = p;
    while (p < f->end) {
      if (*p == '\f' || *p == '\v') ++p;
      else if (*p == '\\' && p + 1 < f->end && p[1] == '\n') p += 2;
      else break;
    }
    if (p != skipped) {
      pp_countText(skipped, p);
      f->pos = p;
    }

    *line = f->line;
    *column = f->column;
    *file = f->decl;
    *text = p;
    *length = 0;
    if (p >= f->end) {
      if (f->inExpansion) endExpansion(f);
      else pp_fileDestroy();
      continue;
    }

    const char* end = f->end;
    const char c = *p;
    const char* q = p + 1;
    int cls = PP_CLASS_OPERATOR;
    bool lineStart = false;
    bool unterminated = false;
    if (c == ' ' || c == '\t') {
      while (q < end && (*q == ' ' || *q == '\t')) ++q;
      cls = PP_CLASS_BLANK;
      lineStart = f->atLineStart;
    } else if (c == '\n') {
      cls = PP_CLASS_NEWLINE;
      lineStart = true;
      // A line break inside an expansion comes from an argument that spans
      // lines: what follows it stood on the next line of the invocation.
      if (f->inExpansion && f->line < f->savedLine) ++f->line;
      if (!f->inExpansion && f->line >= g_pp.progressMark + 100) {
        g_pp.progressMark += 100;
        pp_progress(0, 0);
      }
    } else if (c == '#' && !f->inExpansion && f->atLineStart) {
      const unsigned long id = f->id;
      const char* start = p;
      pp_handleDirective(&start);
      // The directive may have opened an include or read an assembler block
      // through to the end of the file.
      PpOpenFile* still = pp_openFileById(id);
      if (start && still) {
        pp_countText(start, still->pos);
        *length = static_cast<int>(still->pos - start);
      } else if (still) {
        *length = static_cast<int>(g_pp.dirEnd - p);
      } else {
        *text = nullptr;
        *length = 0;
      }
      if (still) still->atLineStart = true;
      return PP_CLASS_DIRECTIVE;
    } else if (c == '/' && q < end && (*q == '/' || *q == '*')) {
      q = pp_skipComment(p, end);
      cls = PP_CLASS_COMMENT;
      *code = CTOK_COMMENT;
      lineStart = p[1] == '*' && f->atLineStart;
    } else if (c == '\'' || c == '"' || (c == 'L' && q < end && (*q == '\'' || *q == '"'))) {
      const char quote = c == 'L' ? *q : c;
      bool closed = true;
      q = pp_skipLiteral(c == 'L' ? q + 1 : q, end, quote, &closed);
      cls = quote == '"' ? PP_CLASS_STRING : PP_CLASS_CHARACTER;
      *code = quote == '"' ? CTOK_STRING_LITERAL : CTOK_CHARACTER_LITERAL;
      if (!closed && f->state == PP_ACTIVE && !f->inExpansion) {
        kencMsgSourceWarning(f->name.c_str(), f->line,
                             quote == '"' ? "missing terminating \" character" : "missing terminating ' character");
        unterminated = true;
      }
    } else if (ppIsDigit(c) || (c == '.' && q < end && ppIsDigit(*q))) {
      q = pp_tokenNumber(p, end, code);
      cls = PP_CLASS_NUMBER;
    } else if (ppIsIdentStart(c)) {
      while (q < end && ppIsIdentChar(*q)) ++q;
      const char* raw = f->language == 2 && q < end && *q == '"' && isRawPrefix(p, q)
                            ? pp_skipRawString(q + 1, end, f->inExpansion ? 0 : f->id)
                            : nullptr;
      if (raw) {
        q = raw;
        cls = PP_CLASS_STRING;
        *code = CTOK_STRING_LITERAL;
      } else {
        if (f->state == PP_ACTIVE && !f->inExpansion && pp_expandIdentifier(f, p)) continue;
        cls = PP_CLASS_IDENTIFIER;
        *code = CTOK_IDENTIFIER;
      }
    } else {
      *code = CTOK_UNKNOWN_CHAR;
      for (const Op* op : opsStartingWith(c)) {
        if (end - p >= op->length && std::memcmp(p, op->text, static_cast<size_t>(op->length)) == 0) {
          *code = op->kind;
          q = p + op->length;
          break;
        }
      }
    }
    f->pos = q;
    f->atLineStart = lineStart;
    *length = static_cast<int>(q - p);
    pp_countText(p, q);
    // An unterminated literal ends its statement with its line: a `;` at
    // the line's end follows it, so the next line is read afresh.
    if (unterminated) g_pp.pushed = PpPushedToken{true, PP_CLASS_OPERATOR, CTOK_SEMICOLON, f->line, f->column,
                                                  1, f->decl, ";"};
    return cls;
  }
}

void ppPushBackToken(int cls, int code, int line, int column, CDeclFile* file, const char* text, int length) {
  g_pp.pushed = PpPushedToken{true, cls, code, line, column, length, file, text};
}

int ppNextToken(int* line, int* column, const char** text, int* length, CDeclFile** file) {
  for (;;) {
    while (g_pp.current && !g_pp.cancelled && isInactive(g_pp.current->state)) {
      ppPartners()->Inactive(g_pp.storeInactiveRefs);
      // A reader that stopped before the region's end must not stall here.
      while (ppNextInactiveToken(line, column, text, length, file) != 0) {
      }
    }
    int code = 0;
    const int cls = pp_Token(&code, line, column, file, text, length);
    if (g_pp.cancelled || cls == PP_CLASS_END) {
      zeroOutputs(nullptr, line, column, file, text, length);
      return 0;
    }
    if (cls == PP_CLASS_DIRECTIVE && isPragmaAsm(*text, *length)) {
      asmPragmaBlock();
      if (!g_pp.current) {
        zeroOutputs(nullptr, line, column, file, text, length);
        return 0;
      }
      continue;
    }
    if (!g_pp.current) return code;
    if (cls >= PP_CLASS_COMMENT && cls <= PP_CLASS_OPERATOR && g_pp.current->state == PP_ACTIVE) return code;
  }
}

int ppNextInactiveToken(int* line, int* column, const char** text, int* length, CDeclFile** file) {
  for (;;) {
    PpOpenFile* f = g_pp.current;
    if (!f || g_pp.cancelled || !isInactive(f->state)) {
      zeroOutputs(nullptr, line, column, file, text, length);
      return 0;
    }
    const unsigned long id = f->id;
    int code = 0;
    const int cls = pp_Token(&code, line, column, file, text, length);
    if (cls == PP_CLASS_END) return 0;
    if (cls >= PP_CLASS_NEWLINE && cls <= PP_CLASS_DIRECTIVE) continue;
    if (!g_pp.current || g_pp.current->id != id) {
      // The file ended inside the region and this token is the includer's
      // active code: it is kept for the next read.
      ppPushBackToken(cls, code, *line, *column, *file, *text, *length);
      zeroOutputs(nullptr, line, column, file, text, length);
      return 0;
    }
    return code;
  }
}
