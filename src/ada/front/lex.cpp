#include "ada/front/lex.h"

#include <cstdio>
#include <deque>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "ada/front/chars.h"
#include "ada/front/file.h"
#include "ada/front/kenada.h"
#include "ada/front/kenada_modules.h"
#include "ada/front/lex2012.h"
#include "ada/front/pp.h"
#include "util/system/debug.h"

namespace ada {
namespace {

enum class Cond { Initial, AfterName, AfterString, AfterOther };

// Copies of token texts, kept in large blocks for the length of one file.
class TextPool {
 public:
  const char* copy(std::string_view text) {
    size_t need = text.size() + 1;
    if (blocks_.empty() || used_ + need > size_) {
      size_ = need > kBlock ? need : kBlock;
      blocks_.push_back(std::make_unique<char[]>(size_));
      used_ = 0;
    }
    char* out = blocks_.back().get() + used_;
    std::memcpy(out, text.data(), text.size());
    out[text.size()] = '\0';
    used_ += need;
    return out;
  }
  void clear() {
    blocks_.clear();
    used_ = size_ = 0;
  }

 private:
  static constexpr size_t kBlock = 64 * 1024;
  std::vector<std::unique_ptr<char[]>> blocks_;
  size_t used_ = 0;
  size_t size_ = 0;
};

// One input: the source text as given, its preprocessed text once read, and
// the read position.
struct Input {
  std::string source;
  std::string text;
  size_t pos = 0;
  bool loaded = false;  // the text has been preprocessed
  bool ended = false;   // the end was reported; stays there until new input
  Cond cond = Cond::Initial;
  bool atLineStart = true;
  int brackets = 0;  // square brackets of aggregates open
};

struct Suspended {
  Input input;
  TextPool pool;
  uintptr_t words[6];
  int line;
};

// What scanning reports to the counting and comment modules and the host
// (line ends, comments, progress notes, the end of a file's text). The
// reports made while a token is scanned are held with it and made when the
// parsers are handed that token (or one after it), so that scanning ahead
// changes nothing of when they see them.
enum class Report { CodeLine, BlankLine, CommentLine, CodeCommentLine, Comment, Note, DeclClear };
struct HeldReport {
  unsigned long token;  // the number of the token scanned with it
  Report kind;
  int line;
  int column;
  std::string text;
};

struct LexState {
  int dialect = 0;
  int line = 1;
  int column = 1;
  Input in;
  TextPool pool;
  std::vector<Suspended> stack;
  // What the parsers see of the token they were handed last (the syntax
  // layer of lex2012.cpp may have scanned further): its position after it,
  // its text for yyerror, its value, and the codes handed out before it.
  int shownLine = 1;
  int shownColumn = 1;
  int last[3] = {0, 0, 0};  // the last token handed out, then the two before it
  std::string tokenText;    // the text of the token handed out last, for yyerror
  ParsValue shownValue{};
  std::string scannedText;  // the text of the token scanned last
  int scannedLine = 1;      // and where it begins
  int scannedColumn = 1;
  ParsValue value{};
  unsigned long scanned = 0;  // tokens scanned from the current input
  std::deque<HeldReport> reports;
  int trace = 0;
  bool quiet = false;  // the pre-parser's mode: no line, comment or note reports
};
LexState g_lex;

struct Reserved {
  int code;
  int dialect;           // the first dialect that reserves it
  const char* demoted;   // trace name when an earlier dialect makes it an identifier
};

const std::unordered_map<std::string, Reserved>& reservedWords() {
  static const std::unordered_map<std::string, Reserved> words = {
      {"array", {ARRAY_, 0, nullptr}}, {"at", {AT_, 0, nullptr}}, {"body", {BODY_, 0, nullptr}},
      {"constant", {CONSTANT_, 0, nullptr}}, {"entry", {ENTRY_, 0, nullptr}},
      {"exception", {EXCEPTION_, 0, nullptr}}, {"function", {FUNCTION_, 0, nullptr}}, {"in", {IN_, 0, nullptr}},
      {"limited", {LIMITED_, 0, nullptr}}, {"new", {NEW_, 0, nullptr}}, {"of", {OF_, 0, nullptr}},
      {"out", {OUT_, 0, nullptr}}, {"overriding", {OVERRIDING_, 2, "identifier_"}},
      {"package", {PACKAGE_, 0, nullptr}}, {"pragma", {PRAGMA_, 0, nullptr}}, {"private", {PRIVATE_, 0, nullptr}},
      {"procedure", {PROCEDURE_, 0, nullptr}}, {"protected", {PROTECTED_, 1, "identifier_"}},
      {"record", {RECORD_, 0, nullptr}}, {"renames", {RENAMES_, 0, nullptr}}, {"reverse", {REVERSE_, 0, nullptr}},
      {"separate", {SEPARATE_, 0, nullptr}}, {"subtype", {SUBTYPE_, 0, nullptr}},
      {"synchronized", {SYNCHRONIZED_, 2, "identifier_"}}, {"task", {TASK_, 0, nullptr}},
      {"type", {TYPE_, 0, nullptr}}, {"use", {USE_, 0, nullptr}}, {"with", {WITH_, 0, nullptr}},
      {"abs", {ABS_, 0, nullptr}}, {"abstract", {ABSTRACT_, 1, "identifier"}}, {"access", {ACCESS_, 0, nullptr}},
      {"all", {ALL_, 0, nullptr}}, {"aliased", {ALIASED_, 1, "identifier"}}, {"and", {AND_, 0, nullptr}},
      {"delta", {DELTA_, 0, nullptr}}, {"digits", {DIGITS_, 0, nullptr}}, {"mod", {MOD_, 0, nullptr}},
      {"not", {NOT__, 0, nullptr}}, {"null", {NULL_, 0, nullptr}}, {"or", {OR_, 0, nullptr}},
      {"range", {RANGE_, 0, nullptr}}, {"rem", {REM_, 0, nullptr}}, {"tagged", {TAGGED_, 1, "identifier_"}},
      {"xor", {XOR_, 0, nullptr}}, {"abort", {ABORT, 0, nullptr}}, {"accept", {ACCEPT_, 0, nullptr}},
      {"begin", {BEGIN_, 0, nullptr}}, {"case", {CASE_, 0, nullptr}}, {"declare", {DECLARE_, 0, nullptr}},
      {"delay", {DELAY_, 0, nullptr}}, {"do", {DO_, 0, nullptr}}, {"end", {END_, 0, nullptr}},
      {"elsif", {ELSIF_, 0, nullptr}}, {"else", {ELSE_, 0, nullptr}}, {"exit", {EXIT_, 0, nullptr}},
      {"for", {FOR_, 0, nullptr}}, {"goto", {GOTO_, 0, nullptr}}, {"generic", {GENERIC_, 0, nullptr}},
      {"if", {IF_, 0, nullptr}}, {"interface", {INTERFACE_, 2, "identifier_"}}, {"is", {IS_, 0, nullptr}},
      {"loop", {LOOP_, 0, nullptr}}, {"others", {OTHERS_, 0, nullptr}}, {"raise", {RAISE_, 0, nullptr}},
      {"requeue", {REQUEUE_, 1, "identifier"}}, {"return", {RETURN_, 0, nullptr}},
      {"select", {SELECT_, 0, nullptr}}, {"terminate", {TERMINATE_, 0, nullptr}}, {"then", {THEN_, 0, nullptr}},
      {"until", {UNTIL_, 0, nullptr}}, {"when", {WHEN_, 0, nullptr}}, {"while", {WHILE_, 0, nullptr}},
  };
  return words;
}

constexpr size_t kLongestReserved = 12;  // "synchronized"

bool isLetter(unsigned char c) { return charIsLetter(static_cast<char>(c)); }
bool isDigit(unsigned char c) { return charIsDigit(static_cast<char>(c)); }
bool isIdentStart(unsigned char c) { return isLetter(c) || c == '_' || c >= 0xC0; }
bool isIdentChar(unsigned char c) { return isIdentStart(c) || isDigit(c); }
bool isDigitOrUnderscore(unsigned char c) { return isDigit(c) || c == '_'; }
bool isExtendedDigit(unsigned char c) {
  return isDigitOrUnderscore(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

unsigned char at(size_t i) {
  const std::string& t = g_lex.in.text;
  return i < t.size() ? static_cast<unsigned char>(t[i]) : 0;
}
bool has(size_t i) { return i < g_lex.in.text.size(); }

void report(Report kind, int line, int column = 0, std::string text = {}) {
  if (g_lex.quiet) return;
  g_lex.reports.push_back(HeldReport{g_lex.scanned + 1, kind, line, column, std::move(text)});
}

void advanceColumn(std::string_view text) {
  for (char c : text) g_lex.column = c == '\t' ? ((g_lex.column - 1) / 8) * 8 + 9 : g_lex.column + 1;
}

void advanceLine() {
  ++g_lex.line;
  g_lex.column = 1;
  if (g_lex.line % 100 == 0) report(Report::Note, g_lex.line);
}

// A run of digits and underscores from i; its end.
size_t digitRun(size_t i) {
  while (has(i) && isDigitOrUnderscore(at(i))) ++i;
  return i;
}
size_t extendedRun(size_t i) {
  while (has(i) && isExtendedDigit(at(i))) ++i;
  return i;
}
// An optional exponent at i; its end (i when there is none).
size_t exponent(size_t i) {
  if (at(i) != 'E' && at(i) != 'e') return i;
  size_t j = i + 1;
  if (at(j) == '+' || at(j) == '-') ++j;
  size_t end = digitRun(j);
  return end > j ? end : i;
}

// The end of a numeric literal starting with a digit at i.
size_t numberEnd(size_t i) {
  size_t base = digitRun(i);
  // Based: base, '#' or ':', extended digits, optional fraction, the same mark.
  unsigned char mark = at(base);
  if (has(base) && (mark == '#' || mark == ':')) {
    size_t j = extendedRun(base + 1);
    if (j > base + 1) {
      if (at(j) == '.') {
        size_t f = extendedRun(j + 1);
        if (f > j + 1) j = f;
      }
      if (has(j) && at(j) == mark) return exponent(j + 1);
    }
  }
  size_t end = base;
  if (at(end) == '.') {
    size_t f = digitRun(end + 1);
    if (f > end + 1) end = f;
  }
  return exponent(end);
}

// The end of a string literal in quotation marks at i, or i when it is not
// closed on its line.
size_t quotedEnd(size_t i) {
  size_t j = i + 1;
  while (has(j)) {
    unsigned char c = at(j);
    if (c == '\n') return i;
    if (c == '"') {
      if (at(j + 1) == '"' && has(j + 1)) {
        j += 2;
        continue;
      }
      return j + 1;
    }
    ++j;
  }
  return i;
}

// The end of a string literal in percent signs at i: the last percent sign
// before the next quotation mark; i when there is none.
size_t percentEnd(size_t i) {
  size_t last = i;
  for (size_t j = i + 1; has(j) && at(j) != '"'; ++j)
    if (at(j) == '%') last = j;
  return last > i ? last + 1 : i;
}

struct Delimiter {
  const char* text;
  int code;
};
constexpr Delimiter kCompound[] = {{"=>", ARROW_}, {"..", DBLDOT}, {"**", EXP_}, {":=", ASSIGN_},
                                   {"/=", NOTEQL_}, {">=", GTEQL_}, {"<=", LTEQ_}, {"<<", L_LBL_},
                                   {">>", R_LBL_}, {"<>", BOX_}};

int singleDelimiter(unsigned char c) {
  switch (c) {
    case '&': return CAT_;
    case '(': return TOK_LPAREN;
    case ')': return TOK_RPAREN;
    case '*': return MULT_;
    case '+': return PLUS_;
    case ',': return TOK_COMMA;
    case '-': return MINUS_;
    case '.': return TOK_DOT;
    case '/': return DEVIDE_;
    case ':': return TOK_COLON;
    case ';': return SEMICOLON;
    case '<': return LT_;
    case '=': return EQL_;
    case '>': return GT_;
    case '|':
    case '!': return TOK_BAR;
    default: return 0;
  }
}

bool isTextToken(int code) { return code >= NUMERIC_LITERAL && code <= XOR_; }
bool isPositionToken(int code) { return code >= ABORT && code <= SEMICOLON; }

// Finishes a token of length n at the read position: value, condition,
// column, history and trace.
int emit(int code, size_t n, Cond next, const char* traceName = nullptr) {
  Input& in = g_lex.in;
  std::string_view text(in.text.data() + in.pos, n);
  g_lex.scannedText.assign(text);
  g_lex.scannedLine = g_lex.line;
  g_lex.scannedColumn = g_lex.column;
  if (isTextToken(code)) {
    g_lex.value.word[0] = reinterpret_cast<uintptr_t>(g_lex.pool.copy(text));
    g_lex.value.word[1] = static_cast<uintptr_t>(g_lex.line);
    g_lex.value.word[2] = static_cast<uintptr_t>(g_lex.column & 0xFFFF);
  } else if (isPositionToken(code)) {
    g_lex.value.word[0] = static_cast<uintptr_t>(g_lex.line);
    g_lex.value.word[1] = static_cast<uintptr_t>(g_lex.column & 0xFFFF);
  }
  in.cond = next;
  in.atLineStart = false;
  advanceColumn(text);
  in.pos += n;
  if (g_lex.trace) {
    std::string shown(text);
    std::printf("%s: %s\n", traceName ? traceName : lexTokenName(code), shown.c_str());
  }
  return code;
}

// Skips n characters that make no token.
void skip(size_t n) {
  Input& in = g_lex.in;
  advanceColumn(std::string_view(in.text.data() + in.pos, n));
  in.pos += n;
  in.atLineStart = false;
}

// A comment of length n at the read position (leading blanks and its line
// feed included).
void comment(size_t n, bool wholeLine) {
  Input& in = g_lex.in;
  std::string text = in.text.substr(in.pos, n);
  int line = g_lex.line;
  int column = g_lex.column;
  report(wholeLine ? Report::CommentLine : Report::CodeCommentLine, line);
  in.pos += n;
  in.atLineStart = false;
  if (!text.empty() && text.back() == '\n') {
    in.atLineStart = true;
    advanceLine();
  } else if (g_lex.trace) {
    std::printf("%s", text.c_str());
  }
  report(Report::Comment, line, column, std::move(text));
}

int identifierOrWord(size_t n) {
  Input& in = g_lex.in;
  if (n <= kLongestReserved) {
    char lower[kLongestReserved + 1];
    for (size_t k = 0; k < n; ++k) lower[k] = charLower(in.text[in.pos + k]);
    auto found = reservedWords().find(std::string(lower, n));
    if (found != reservedWords().end()) {
      const Reserved& r = found->second;
      // The pre-parser keeps "until" an identifier in Ada 83, as that
      // dialect has no such word.
      int first = g_lex.quiet && r.code == UNTIL_ ? 1 : r.dialect;
      if (g_lex.dialect >= first) {
        Cond next = r.code == ALL_ ? Cond::AfterName : Cond::AfterOther;
        return emit(r.code, n, next);
      }
      return emit(IDENTIFIER, n, Cond::AfterName, r.demoted);
    }
  }
  return emit(IDENTIFIER, n, Cond::AfterName);
}

void load() {
  Input& in = g_lex.in;
  if (in.loaded) return;
  in.text = ppAnalyze(in.source);
  in.pos = 0;
  in.loaded = true;
}

// One token, or 0 at the end of the input.
int scan() {
  for (;;) {
    Input& in = g_lex.in;
    if (in.ended) return 0;
    load();
    if (in.pos >= in.text.size()) {
      if (yywrap() == 0) continue;
      g_lex.in.ended = true;
      g_lex.scannedText.clear();
      return 0;
    }
    size_t i = in.pos;
    unsigned char c = at(i);

    if (in.atLineStart && (c == '#' || c == 1)) {
      size_t j = i;
      while (has(j) && at(j) != '\n') ++j;
      skip(j - i);
      continue;
    }
    size_t ws = i;
    while (has(ws) && charIsBlank(static_cast<char>(at(ws)))) ++ws;
    if (at(ws) == '-' && at(ws + 1) == '-' && has(ws + 1)) {
      size_t j = ws + 2;
      while (has(j) && at(j) != '\n') ++j;
      if (has(j)) ++j;
      comment(j - i, in.atLineStart);
      continue;
    }
    if (in.atLineStart) {
      size_t j = ws;
      if (at(j) == '\r' && has(j)) ++j;
      if (has(j) && at(j) == '\n') {
        in.pos = j + 1;
        report(Report::BlankLine, g_lex.line);
        advanceLine();
        continue;
      }
    }
    if (ws > i) {
      skip(ws - i);
      continue;
    }
    if (c == '\n') {
      report(Report::CodeLine, g_lex.line);
      ++in.pos;
      in.atLineStart = true;
      advanceLine();
      continue;
    }
    if (c == '[') {
      static constexpr std::string_view kSkipped[] = {"[statement]", "[declaration]"};
      bool skipped = false;
      for (std::string_view word : kSkipped)
        if (std::string_view(in.text).substr(i, word.size()) == word) {
          skip(word.size());
          skipped = true;
          break;
        }
      if (skipped) continue;
      // Where an expression begins (after an operator, a delimiter or a
      // reserved word) a square bracket opens an aggregate; any other one
      // is skipped.
      if (in.cond == Cond::AfterOther) {
        ++in.brackets;
        return emit(LBRACKET_, 1, Cond::AfterOther);
      }
    }
    if (c == ']' && in.brackets > 0) {
      --in.brackets;
      return emit(RBRACKET_, 1, Cond::AfterName);
    }
    if (isIdentStart(c)) {
      size_t j = i + 1;
      while (has(j) && isIdentChar(at(j))) ++j;
      return identifierOrWord(j - i);
    }
    if (isDigit(c)) return emit(NUMERIC_LITERAL, numberEnd(i) - i, Cond::AfterOther);
    if (c == '"') {
      size_t end = quotedEnd(i);
      if (end > i) return emit(STRING_LITERAL, end - i, Cond::AfterString);
      skip(1);
      continue;
    }
    if (c == '%') {
      size_t end = percentEnd(i);
      if (end > i) return emit(STRING_LITERAL, end - i, Cond::AfterOther);
      skip(1);
      continue;
    }
    if (c == '\'') {
      if (at(i + 1) == ';' && at(i + 2) == '\'' && has(i + 2))
        return emit(CHARACTER_LITERAL, 3, Cond::AfterOther);
      if (in.cond == Cond::AfterName || in.cond == Cond::AfterString) {
        if (has(i + 1) && isLetter(at(i + 1))) return emit(TICK_IDENT, 1, Cond::AfterOther);
        return emit(TOK_APOSTROPHE, 1, Cond::AfterOther);
      }
      if (in.cond == Cond::AfterOther && has(i + 2) && at(i + 2) == '\'')
        return emit(CHARACTER_LITERAL, 3, Cond::AfterOther);
      skip(1);
      continue;
    }
    for (const Delimiter& d : kCompound)
      if (c == static_cast<unsigned char>(d.text[0]) && has(i + 1) && at(i + 1) == static_cast<unsigned char>(d.text[1]))
        return emit(d.code, 2, Cond::AfterOther);
    if (int code = singleDelimiter(c))
      return emit(code, 1, code == TOK_RPAREN ? Cond::AfterName : Cond::AfterOther);
    skip(1);
  }
}

// The parsers start over: no token handed out yet, the position at the
// scanner's, nothing held back by the syntax layer.
void forgetHandedOut() {
  g_lex.shownLine = g_lex.line;
  g_lex.shownColumn = g_lex.column;
  g_lex.last[0] = g_lex.last[1] = g_lex.last[2] = 0;
  g_lex.tokenText.clear();
  g_lex.reports.clear();
  g_lex.scanned = 0;
  lex2012Reset();
}

}  // namespace

LexToken lexScanToken() {
  LexToken t;
  t.code = scan();
  t.number = ++g_lex.scanned;
  t.value = g_lex.value;
  t.line = g_lex.line;
  t.column = g_lex.column;
  t.startLine = g_lex.scannedLine;
  t.startColumn = g_lex.scannedColumn;
  t.text = std::move(g_lex.scannedText);
  g_lex.scannedText.clear();
  return t;
}

LexToken lexMadeToken(int code, std::string_view text, const LexToken& at) {
  LexToken t;
  t.code = code;
  t.line = at.line;
  t.column = at.column;
  t.startLine = at.startLine;
  t.startColumn = at.startColumn;
  t.number = at.number;
  t.text.assign(text);
  if (isTextToken(code)) {
    t.value.word[0] = reinterpret_cast<uintptr_t>(g_lex.pool.copy(text));
    t.value.word[1] = static_cast<uintptr_t>(at.startLine);
    t.value.word[2] = static_cast<uintptr_t>(at.startColumn & 0xFFFF);
  } else if (isPositionToken(code)) {
    t.value.word[0] = static_cast<uintptr_t>(at.startLine);
    t.value.word[1] = static_cast<uintptr_t>(at.startColumn & 0xFFFF);
  } else {
    t.value = g_lex.shownValue;  // a plain token leaves the value as it was
  }
  return t;
}

int lexHandOut(const LexToken& t) {
  KenadaModules* m = g_lex.reports.empty() ? nullptr : kenadaModules();
  while (!g_lex.reports.empty() && g_lex.reports.front().token <= t.number) {
    HeldReport r = std::move(g_lex.reports.front());
    g_lex.reports.pop_front();
    switch (r.kind) {
      case Report::CodeLine: m->CntCodeLine(r.line); break;
      case Report::BlankLine: m->CntBlankLine(r.line); break;
      case Report::CommentLine: m->CntCommentLine(r.line); break;
      case Report::CodeCommentLine: m->CntCodeCommentLine(r.line); break;
      case Report::Comment: m->CmmtParse(r.text, r.line, r.column); break;
      case Report::Note: kenada_MsgNote("Processing", r.line, 0); break;
      case Report::DeclClear: m->CmmtDeclClear(); break;
    }
  }
  g_lex.shownLine = t.line;
  g_lex.shownColumn = t.column;
  g_lex.tokenText = t.text;
  g_lex.shownValue = t.value;
  g_lex.last[2] = g_lex.last[1];
  g_lex.last[1] = g_lex.last[0];
  g_lex.last[0] = t.code;
  return t.code;
}

void lexInit(int dialect) {
  g_lex.quiet = false;
  g_lex.dialect = dialect;
  g_lex.in = Input{};
  g_lex.in.ended = true;
  g_lex.pool.clear();
  g_lex.stack.clear();
  g_lex.line = g_lex.column = 1;
  forgetHandedOut();
  debugFlagLookup("lex", "trace", DEBUG_TYPE_BOOL, &g_lex.trace);
}

void lexPreparseInit(int dialect) {
  lexInit(dialect);
  g_lex.quiet = true;
}

void lexFinish() {
  g_lex.stack.clear();
  g_lex.in = Input{};
  g_lex.in.ended = true;
  g_lex.pool.clear();
}

void lexInputSet(std::string text, int /*restart*/) {
  g_lex.in = Input{};
  g_lex.in.source = std::move(text);
  g_lex.pool.clear();
  g_lex.line = g_lex.column = 1;
  forgetHandedOut();
}

void lexPosReset() {
  g_lex.line = g_lex.column = 1;
  g_lex.shownLine = g_lex.shownColumn = 1;
}

int yylex() { return lex2012Next(); }
const ParsValue& lexValue() { return g_lex.shownValue; }

int lexLineGet() { return g_lex.shownLine; }
int lexColumnGet() { return g_lex.shownColumn & 0xFFFF; }
LexPos lexPosGet() { return LexPos{g_lex.shownLine, g_lex.shownColumn & 0xFFFF}; }
int lexTokenBack2() { return g_lex.last[2]; }
int lexTokenBack1() { return g_lex.last[1]; }

std::string lexErrorText(const char* message) {
  constexpr size_t kLongest = 1997;
  std::string text = std::string(message ? message : "") + " - at token ";
  if (text.size() < kLongest) text += g_lex.tokenText.substr(0, kLongest - text.size());
  return text;
}

int yyerror(const char* message) { return kenada_MsgError(lexErrorText(message).c_str(), g_lex.shownLine); }

void lexFilePush(const uintptr_t words[6], std::string text) {
  Suspended s;
  s.input = std::move(g_lex.in);
  s.pool = std::move(g_lex.pool);
  for (int k = 0; k < 6; ++k) s.words[k] = words[k];
  s.line = g_lex.line;
  g_lex.stack.push_back(std::move(s));
  g_lex.in = Input{};
  g_lex.in.source = std::move(text);
  g_lex.pool = TextPool{};
  lex2012Reset();
}

void lexFilePop(uintptr_t words[6]) {
  if (g_lex.stack.empty()) return;
  Suspended& s = g_lex.stack.back();
  g_lex.in = std::move(s.input);
  g_lex.pool = std::move(s.pool);
  for (int k = 0; k < 6; ++k) words[k] = s.words[k];
  g_lex.line = s.line;
  g_lex.shownLine = g_lex.line;
  lex2012Reset();
  g_lex.stack.pop_back();
}

int lexFileStackEmpty() { return g_lex.stack.empty() ? 1 : 0; }

void lexInputFree() {
  g_lex.in.source.clear();
  g_lex.in.source.shrink_to_fit();
  g_lex.in.text.clear();
  g_lex.in.text.shrink_to_fit();
  g_lex.in.ended = true;
  g_lex.pool.clear();
  lex2012Reset();
}

int yywrap() {
  report(Report::DeclClear, g_lex.line);
  Input& in = g_lex.in;
  in.text.clear();
  in.text.shrink_to_fit();
  in.pos = 0;
  // The pre-parser reads one file at a time, never a stacked one.
  return g_lex.quiet ? 1 : file_InputEnd();
}

const char* lexTokenName(int code) {
  static const char* const kWords[] = {
      "ARRAY_", "AT_", "BODY_", "CONSTANT_", "ENTRY_", "EXCEPTION_", "FUNCTION_", "IN_", "LIMITED_", "NEW_",
      "OF_", "OUT_", "OVERRIDING_", "PACKAGE_", "PRAGMA_", "PRIVATE_", "PROCEDURE_", "PROTECTED_", "RECORD_",
      "RENAMES_", "REVERSE_", "SEPARATE_", "SUBTYPE_", "SYNCHRONIZED_", "TASK_", "TYPE_", "USE_", "WITH_",
      "numeric_literal", "identifier", "string_literal", "character_literal", "ABS_", "ABSTRACT_", "ACCESS_",
      "ALL_", "ALIASED_", "AND_", "CAT_", "DEVIDE_", "DELTA_", "DIGITS_", "EQL_", "EXP_", "MOD_", "MINUS_",
      "MULT_", "NOT__", "NOTEQL_", "NULL_", "OR_", "PLUS_", "GT_", "GTEQL_", "LT_", "LTEQ_", "RANGE_", "REM_",
      "TAGGED_", "XOR_", "ABORT", "ACCEPT_", "ARROW_", "BEGIN_", "BOX_", "CASE_", "DECLARE_", "DELAY_", "DO_",
      "END_", "ELSIF_", "ELSE_", "EXIT_", "FOR_", "GOTO_", "GENERIC_", "IF_", "INTERFACE_", "IS_", "LOOP_",
      "OTHERS_", "RAISE_", "REQUEUE_", "RETURN_", "SELECT_", "TERMINATE_", "THEN_", "UNTIL_", "WHEN_",
      "WHILE_", "semicolon", "tick_ident", "DBLDOT", "ASSIGN_", "L_LBL_", "R_LBL_"};
  static_assert(sizeof kWords / sizeof kWords[0] == R_LBL_ - ARRAY_ + 1, "one name per code");
  switch (code) {
    case TOK_APOSTROPHE: return "\\";
    case TOK_LPAREN: return "(";
    case TOK_RPAREN: return ")";
    case TOK_COMMA: return ",";
    case TOK_DOT: return ".";
    case TOK_COLON: return ":";
    case TOK_BAR: return "|";
    default: break;
  }
  if (code >= ARRAY_ && code <= R_LBL_) return kWords[code - ARRAY_];
  if (code == UNKNOWN_EXPR_) return "unknown_expression";
  if (code == LBRACKET_) return "[";
  if (code == RBRACKET_) return "]";
  return "";
}

}  // namespace ada
