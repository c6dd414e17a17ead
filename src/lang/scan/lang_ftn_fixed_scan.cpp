// Scanner of stored Fortran files in fixed (card-image) form.
//
// Columns 1-5 hold labels, column 6 marks continuation lines, statements run
// from column 7 up to the truncate column T, and everything from T on is
// commentary. Fixed form ignores blanks inside words, so keywords are found
// in the word with its blanks removed, by prefix, and a context state tracks
// where in the statement the scanner stands, so that context keywords
// ("then", "result", "only", "to", "in", "out") count only where they can
// occur. Columns are 0-based: column 1 of the card is 0.
#include <string>

#include "lang/scan/lang_ftn_scan.h"
#include "lang/scan/lang_scan_chars.h"

using namespace lexscan;

namespace {

// Statement states.
enum { kEndReturned = 0, kOpen = 1, kNone = 2 };

// Context states.
enum {
  kAfterAssign = 0,      // "to"
  kAfterCase = 1,        // "default"; '(' leads to kInside
  kAfterDo = 2,          // "while"; '=' leads to kInside
  kFunctionArgs = 3,     // parentheses counted; the closing one leads to kAfterArgs
  kAfterArgs = 4,        // "result"
  kIfCondition = 5,      // parentheses counted; the closing one leads to kAfterCondition
  kAfterCondition = 6,   // "then", else a logical IF's statement
  kAttributeIntent = 7,  // "in", "out", "inout"; then kTypeAttributes
  kStatementIntent = 8,  // "in", "out", "inout"; then kInside
  kAfterImplicit = 9,
  kIoUnit = 10,          // a number, an apostrophe and a digit: unit and separator
  kIoSeparator = 11,
  kAfterPrefix = 12,
  kInside = 13,          // no keywords
  kConstructName = 14,
  kStatementStart = 15,
  kAfterType = 16,
  kTypeAttributes = 17,
  kAfterUse = 18,
  kUseList = 19,         // "only"
};

// Without truncation the bounded loops stop here.
constexpr int kNoTruncation = 100000;

// A keyword of the recognisers. consume: the characters consumed when it is
// not the whole word; split: the rest is the second word of a compound.
struct Keyword {
  std::string_view word;
  int consume = 0;
  bool split = false;
  bool type = false;
  bool prefix = false;
  int context = -1;  // direct context change
};

constexpr Keyword split(std::string_view word, int first, int context = -1) {
  return Keyword{word, first, true, false, false, context};
}
constexpr Keyword type(std::string_view word) { return Keyword{word, 0, false, true, false, -1}; }
constexpr Keyword prefix(std::string_view word) {
  return Keyword{word, 0, false, false, true, -1};
}
constexpr Keyword context(std::string_view word, int ctx) {
  return Keyword{word, 0, false, false, false, ctx};
}

// Statement keywords, grouped by length.
constexpr Keyword kStatementKeywords[] = {
    {"doubleprecision", 6, true, true, false, -1},  // split and a type keyword
    {"moduleprocedure", 6},
    split("endsubroutine", 3),
    split("endblockdata", 3), split("endinterface", 3), split("endstructure", 3),
    {"allocatable"}, {"equivalence"}, split("endfunction", 3), split("endinternal", 3),
    split("exitwhileif", 4),
    {"assignment"}, {"deallocate"}, context("subroutine", kInside), {"c_external"},
    split("endprogram", 3), split("selectcase", 6), split("exitloopif", 4),
    split("definefile", 6),
    {"backspace"}, type("character"), {"dimension"}, prefix("elemental"), {"elsewhere"},
    {"interface"}, {"intrinsic"}, {"parameter"}, {"precision"}, {"procedure"},
    prefix("recursive"), {"automatic"}, {"cexternal"}, {"structure"}, split("blockdata", 5),
    split("endmodule", 3), split("endselect", 3), split("exitforif", 4), split("exitwhile", 4),
    {"allocate"}, {"contains"}, {"continue"}, {"external"}, {"function"}, {"implicit"},
    {"namelist"}, {"operator"}, {"optional"}, {"sequence"}, {"volatile"}, {"internal"},
    split("endblock", 3), split("endwhere", 3), split("endwhile", 3), split("endunion", 3),
    split("datapool", 4), split("exitdoif", 4), split("exitifif", 4), split("exitloop", 4),
    type("complex"), {"default"}, {"include"}, {"inquire"}, type("integer"), type("logical"),
    {"nullify"}, {"pointer"}, {"program"}, {"private"}, {"options"}, {"rewrite"}, {"stdcall"},
    split("endfile", 3), split("endtype", 3), split("endloop", 3), split("exitfor", 4),
    context("assign", kAfterAssign), {"common"}, type("double"), {"forall"}, {"format"},
    {"intent"}, {"module"}, {"public"}, {"return"}, {"rewind"}, {"select"}, {"target"},
    {"static"}, {"accept"}, {"decode"}, {"define"}, context("delete", kIoUnit), {"encode"},
    {"record"}, {"unlock"}, {"winapp"}, {"system"}, split("endfor", 3), split("endmap", 3),
    split("exitdo", 4), split("exitif", 4), split("elseif", 4, kIfCondition),
    {"block"}, {"close"}, {"cycle"}, {"entry"}, {"pause"}, {"print"}, {"where"}, {"while"},
    context("write", kIoUnit), {"until"}, {"union"}, split("enddo", 3), split("endif", 3),
    {"call"}, context("case", kAfterCase), {"data"}, {"else"}, {"exit"}, {"none"}, {"open"},
    prefix("pure"), {"read"}, type("real"), {"save"}, {"stop"}, type("type"), {"byte"},
    {"loop"}, {"name"}, context("find", kIoUnit), {"page"}, split("goto", 2),
    {"end"}, {"use"}, {"for"}, {"map"}, {"bit"},
    context("do", kAfterDo), context("if", kIfCondition),
};

constexpr Keyword kAttributeKeywords[] = {
    {"allocatable"}, {"dimension"}, {"intrinsic"}, {"parameter"}, {"external"}, {"optional"},
    {"pointer"},     {"private"},   {"intent"},    {"public"},    {"target"},   {"save"},
};

// Second halves of split compounds; some split once more.
constexpr Keyword kSecondWords[] = {
    {"subroutine"},
    {"interface"}, {"precision"}, {"structure"}, split("blockdata", 5),
    {"function"}, {"internal"},
    {"program"}, split("whileif", 5),
    {"module"}, {"select"}, split("loopif", 4),
    {"where"}, {"while"}, {"union"}, {"block"}, split("forif", 3),
    {"case"}, {"data"}, {"file"}, {"loop"}, {"pool"}, {"type"}, split("doif", 2),
    split("ifif", 2),
    {"for"}, {"map"}, {"out"},
    {"do"}, {"if"}, {"to"},
};

bool isSpaceOrTab(int c) { return c == ' ' || c == '\t'; }
bool isUpper(int c) { return c >= 'A' && c <= 'Z'; }
bool isLower(int c) { return c >= 'a' && c <= 'z'; }
bool isOctal(int c) { return c >= '0' && c <= '7'; }

// The run a recogniser reads: letters, digits, '_', '$', blanks and tabs from
// p up to T, without its trailing blanks and tabs, and the word it forms:
// the run without blanks and tabs, in lower case.
struct Run {
  const char* end;
  std::string word;
};

Run measureRun(const char* p, int column, int T) {
  const char* q = p;
  for (int col = column; col < T && (isIdentChar(at(q)) || isSpaceOrTab(at(q))); ++col) ++q;
  while (q > p && isSpaceOrTab(at(q - 1))) --q;
  Run run{q, {}};
  for (const char* r = p; r < q; ++r)
    if (!isSpaceOrTab(at(r))) run.word.push_back(static_cast<char>(toLower(at(r))));
  return run;
}

bool begins(const std::string& word, std::string_view keyword) {
  return word.size() >= keyword.size() && word.compare(0, keyword.size(), keyword) == 0;
}

// The longest keyword the word begins with.
template <std::size_t N>
const Keyword* findPrefix(const std::string& word, const Keyword (&table)[N]) {
  const Keyword* best = nullptr;
  for (const Keyword& k : table)
    if (begins(word, k.word) && (!best || k.word.size() > best->word.size())) best = &k;
  return best;
}

// Past the first n characters of the run that are not blanks or tabs.
const char* consumeNonBlank(const char* p, const char* end, std::size_t n) {
  while (n > 0 && p < end) {
    if (!isSpaceOrTab(at(p))) --n;
    ++p;
  }
  return p;
}

// Whether the statement whose first word is word is an assignment: after the
// run, blanks, one balanced parenthesised group and blanks, an '=' follows.
// "do", digits and a letter ("DO10I", "DOG") and "for" and a letter are loops.
bool isAssignment(const std::string& word, const char* after) {
  const char* q = after;
  while (isSpaceOrTab(at(q))) ++q;
  if (at(q) == '(') {
    int depth = 0;
    do {
      if (at(q) == '(') ++depth;
      if (at(q) == ')') --depth;
      ++q;
    } while (depth > 0 && at(q) != 0);
  }
  while (isSpaceOrTab(at(q))) ++q;
  if (at(q) != '=') return false;
  if (word.size() >= 3 && begins(word, "do")) {
    std::size_t i = 2;
    while (i < word.size() && isDigit(static_cast<unsigned char>(word[i]))) ++i;
    if (i < word.size() && isIdentChar(static_cast<unsigned char>(word[i]))) return false;
  }
  if (word.size() >= 4 && begins(word, "for") && isIdentChar(static_cast<unsigned char>(word[3])))
    return false;
  return true;
}

// Characters consumed by a keyword that matched: its first part when split.
std::size_t consumedLength(const Keyword& k) {
  return k.consume ? static_cast<std::size_t>(k.consume) : k.word.size();
}

// The first-word recogniser.
int scanFirstWord(LexScanState* lexer, const char** cursor, int column, int T) {
  const char* p = *cursor;
  Run run = measureRun(p, column, T);
  int& ctx = lexer->ftnContext;

  const Keyword* match = nullptr;
  bool attributeIntent = false;
  bool statementIntent = false;

  // Context keywords.
  static constexpr Keyword kThen = {"then"};
  static constexpr Keyword kOnly = {"only"};
  static constexpr Keyword kResult = {"result"};
  static constexpr Keyword kDefault = {"default"};
  static constexpr Keyword kWhile = {"while"};
  static constexpr Keyword kIntentWords[] = {split("inout", 2), {"out"}, {"in"}};
  static constexpr Keyword kTo = {"to"};
  static constexpr Keyword kPrefixOrFunction[] = {prefix("elemental"), prefix("recursive"),
                                                  {"function"}, prefix("pure")};
  auto contextWord = [&](const Keyword& k) {
    if (begins(run.word, k.word)) match = &k;
  };
  switch (ctx) {
    case kAfterCondition:
      contextWord(kThen);
      if (!match) ctx = kStatementStart;  // a logical IF's statement
      break;
    case kUseList: contextWord(kOnly); break;
    case kAfterArgs: contextWord(kResult); break;
    case kAfterCase: contextWord(kDefault); break;
    case kAfterDo: contextWord(kWhile); break;
    case kStatementIntent:
    case kAttributeIntent:
      match = findPrefix(run.word, kIntentWords);
      ctx = ctx == kStatementIntent ? kInside : kAfterType;
      break;
    case kAfterAssign:
      contextWord(kTo);
      ctx = match ? kInside : kStatementStart;
      break;
    case kAfterType:
      match = findPrefix(run.word, kPrefixOrFunction);
      break;
    default:
      break;
  }

  bool assignment = isAssignment(run.word, run.end);
  if (!match && !assignment &&
      (ctx == kStatementStart || ctx == kAfterPrefix || ctx == kAfterImplicit)) {
    match = findPrefix(run.word, kStatementKeywords);
    statementIntent = match && match->word == "intent";
  } else if (!match && ctx == kTypeAttributes) {
    match = findPrefix(run.word, kAttributeKeywords);
    attributeIntent = match && match->word == "intent";
  }

  int lookupContext = ctx;
  if (match && match->context >= 0) ctx = match->context;
  if (match && match->type && lookupContext == kStatementStart)
    ctx = kAfterType;
  else if (match && match->prefix)
    ctx = kAfterPrefix;
  else if (match && (match->word == "function" || match->word == "entry"))
    ctx = kFunctionArgs;
  else if (match && match->word == "implicit")
    ctx = kAfterImplicit;
  else if (match && match->word == "use")
    ctx = kAfterUse;
  else if (statementIntent)
    ctx = kStatementIntent;
  else if (attributeIntent)
    ctx = kAttributeIntent;
  else if (match && (match->word == "interface" || match->word == "moduleprocedure"))
    ctx = kStatementStart;
  else if (ctx == kConstructName)
    ctx = kStatementStart;
  else if (ctx == kStatementStart || ctx == kAfterCondition || ctx == kUseList ||
           ctx == kAfterArgs)
    ctx = kInside;

  if (!match) {
    *cursor = run.end;
    return LEX_IDENTIFIER;
  }
  if (match->split) lexer->ftnSecondWord = 1;
  *cursor = consumeNonBlank(p, run.end, consumedLength(*match));
  return LEX_KEYWORD;
}

// The second-word recogniser, right after a split. It never changes the context.
int scanSecondWord(LexScanState* lexer, const char** cursor, int column, int T) {
  lexer->ftnSecondWord = 0;
  const char* p = *cursor;
  Run run = measureRun(p, column, T);
  const Keyword* match = findPrefix(run.word, kSecondWords);
  if (!match) {
    *cursor = run.end;
    return LEX_IDENTIFIER;
  }
  if (match->split) lexer->ftnSecondWord = 1;
  *cursor = consumeNonBlank(p, run.end, consumedLength(*match));
  return LEX_KEYWORD;
}

// Whether the line after the line feed at p continues the statement. Comment
// lines (C, c, D, d or * in column 1) and blank lines are looked past.
bool nextLineContinues(const char* p, int T) {
  const char* q = p + 1;
  for (;;) {
    int c = at(q);
    if (c == 0) return false;
    bool skip = false;
    if (c == 'C' || c == 'c' || c == 'D' || c == 'd' || c == '*') {
      skip = true;
    } else {
      int n = 0;
      while (n < 6 && isSpaceOrTab(at(q))) {
        ++q;
        ++n;
      }
      if (n == 5) return at(q) != 0;
      if (n == 6) {
        int col = 6;
        while (col < T && isBlank(at(q))) {
          ++q;
          ++col;
        }
        if (col < T && at(q) != '\n' && at(q) != 0) return false;  // an initial line
      } else if (at(q) != '\n') {
        return false;
      }
      skip = true;
    }
    if (skip) {
      while (at(q) != 0 && at(q) != '\n') ++q;
      if (at(q) == 0) return false;
      ++q;
    }
  }
}

// The characters of a string from p, closing with quote, below T. A string
// cut off by the line end or T carries on at column 7 of a later line.
const char* skipStringBody(LexScanState* lexer, const char* p, int column, int T, int quote) {
  int col = column;
  while (col < T && at(p) != '\n' && at(p) != 0) {
    if (at(p) == quote) {
      if (at(p + 1) == quote && col + 1 < T) {
        p += 2;
        col += 2;
        continue;
      }
      lexer->ftnStringCont = 0;
      lexer->ftnContQuote = 0;
      return p + 1;
    }
    ++p;
    ++col;
  }
  lexer->ftnStringCont = 3;
  lexer->ftnContQuote = quote;
  return p;
}

// Hollerith text: at most owed characters below T and before the line end.
// What T cuts off is owed to the next continuation line; a card that ends
// before T is blank up to T, so nothing is owed past its line end.
const char* skipHollerith(LexScanState* lexer, const char* p, int column, int T, int owed) {
  int col = column;
  while (owed > 0 && col < T && at(p) != '\n' && at(p) != 0) {
    ++p;
    ++col;
    --owed;
  }
  lexer->ftnHollerithCarry = (owed > 0 && col >= T) ? owed : 0;
  return p;
}

// '.', letters and '.' all below bound: the end of the dot word, or nullptr.
const char* dotWordEnd(const char* p, int column, int bound) {
  if (at(p) != '.' || column >= bound) return nullptr;
  const char* q = p + 1;
  int col = column + 1;
  while (col < bound && isLetter(at(q))) {
    ++q;
    ++col;
  }
  return col < bound && at(q) == '.' ? q + 1 : nullptr;
}

const char* skipNumber(LexScanState* lexer, const char* p, int column, int bound) {
  const char* q = p + 1;
  int col = column + 1;
  while (col < bound && isDigit(at(q))) {
    ++q;
    ++col;
  }
  if (lexer->ftnContext == kIoUnit && at(q) == '\'' && isDigit(at(q + 1))) {
    lexer->ftnContext = kIoSeparator;  // WRITE (6'10): unit, separator, record
    return q;
  }
  if (col < bound && at(q) == '.' && !dotWordEnd(q, col, bound)) {
    ++q;
    ++col;
    while (col < bound && isDigit(at(q))) {
      ++q;
      ++col;
    }
  }
  int c = at(q);
  if (col < bound && (c == 'e' || c == 'E' || c == 'd' || c == 'D')) {
    int skip = 0;
    if (col + 1 < bound && isDigit(at(q + 1)))
      skip = 1;
    else if (col + 2 < bound && (at(q + 1) == '+' || at(q + 1) == '-') && isDigit(at(q + 2)))
      skip = 2;
    if (skip) {
      q += skip;
      col += skip;
      while (col < bound && isDigit(at(q))) {
        ++q;
        ++col;
      }
    }
  }
  return q;
}

int scanOperator(LexScanState* lexer, const char** cursor, int column, int T) {
  const char* p = *cursor;
  int& ctx = lexer->ftnContext;
  if (const char* end = dotWordEnd(p, column, T)) {
    std::string_view word(p, static_cast<std::size_t>(end - p));
    *cursor = end;
    return word == ".TRUE." || word == ".FALSE." ? LEX_LITERAL : LEX_OPERATOR;
  }
  bool pairFits = column + 2 < T;
  if (pairFits && at(p) == '=' && at(p + 1) == '>') {
    *cursor = p + 2;
    return LEX_OPERATOR;
  }
  if (pairFits && at(p) == ':' && at(p + 1) == ':') {
    if (ctx == kAfterType || ctx == kTypeAttributes) ctx = kInside;
    *cursor = p + 2;
    return LEX_PUNCTUATION;
  }
  int c = at(p);
  *cursor = p + 1;
  switch (c) {
    case '(':
      if (ctx == kIfCondition || ctx == kFunctionArgs) ++lexer->ftnParenDepth;
      if (ctx == kAfterCase) ctx = kInside;
      return LEX_PUNCTUATION;
    case ')':
      if (ctx == kIfCondition || ctx == kFunctionArgs) {
        if (--lexer->ftnParenDepth == 0) ctx = ctx == kIfCondition ? kAfterCondition : kAfterArgs;
      }
      return LEX_PUNCTUATION;
    case ',':
      if (ctx == kAfterType) ctx = kTypeAttributes;
      if (ctx == kAfterUse) ctx = kUseList;
      return LEX_PUNCTUATION;
    case ';':
      ctx = kStatementStart;
      return LEX_PUNCTUATION;
    case '!': case '.': case ':': case '|':
      return LEX_PUNCTUATION;
    default:
      break;
  }
  if (pairFits) {
    if (std::size_t n = matchOperator(p, {"**", "==", "//", "/=", "<=", ">="})) {
      *cursor = p + n;
      return LEX_OPERATOR;
    }
  }
  switch (c) {
    case '=':
      if (ctx == kAfterDo) ctx = kInside;
      return LEX_OPERATOR;
    case '%': case '&': case '*': case '+': case '-': case '/': case '<': case '>':
      return LEX_OPERATOR;
    case '\'':
      if (ctx == kIoSeparator) ctx = kIoUnit;
      return LEX_PUNCTUATION;
    default:
      return LEX_PUNCTUATION;
  }
}

}  // namespace

int ftnFixedScan(LexScanState* lexer, const char** cursor, int column) {
  const bool truncates = lexer->truncateColumn > 0;
  const int T = truncates ? lexer->truncateColumn : kNoTruncation;
  const int c = column < 0 ? 0 : column;
  const char* p = *cursor;
  const int ch = at(p);

  if (lexer->ftnDirective) {
    if (int kind = ftnScanDirective(lexer, cursor)) return kind;
  }
  if (ch == '\n') {
    if (lexer->ftnFixedStatement == kOpen && !nextLineContinues(p, T)) {
      lexer->ftnFixedStatement = kEndReturned;
      return LEX_END_OF_STATEMENT;  // no characters; the line feed comes next
    }
    if (lexer->ftnFixedStatement == kEndReturned) lexer->ftnFixedStatement = kNone;
    lexer->ftnSavedContext = lexer->ftnContext;
    lexer->ftnContext = kStatementStart;
    lexer->ftnContinuationLine = 0;
    *cursor = p + 1;
    return LEX_NEWLINE;
  }
  if ((c == 0 && (ch == 'C' || ch == 'c' || ch == 'D' || ch == 'd' || ch == '*')) ||
      (truncates && c >= T) || ch == '!') {
    *cursor = skipLineComment(p, false);
    return LEX_COMMENT;
  }
  if (c >= 6 && lexer->ftnStringCont == 3) {
    *cursor = skipStringBody(lexer, p, c, T, lexer->ftnContQuote);
    return LEX_STRING;
  }
  if (isBlank(ch)) {
    *cursor = skipBlanks(p);
    return LEX_WHITESPACE;
  }
  lexer->ftnFixedStatement = kOpen;

  if (c <= 4 && isDigit(ch) && !lexer->ftnContinuationLine) {  // label in columns 1-5
    const char* q = p;
    for (int col = c; col < 5 && isDigit(at(q)); ++col) ++q;
    *cursor = q;
    return LEX_LABEL;
  }
  if (c == 5) {  // column 6
    if (ch == '0') {
      *cursor = skipNumber(lexer, p, c, 6);
      return LEX_LITERAL;
    }
    *cursor = p + 1;
    lexer->ftnContext = lexer->ftnSavedContext;
    lexer->ftnContinuationLine = 1;
    return LEX_CONTINUATION;
  }
  if (c >= 6 && lexer->ftnHollerithCarry > 0) {
    if (lexer->ftnContinuationLine) {
      *cursor = skipHollerith(lexer, p, c, T, lexer->ftnHollerithCarry);
      return LEX_STRING;
    }
    lexer->ftnHollerithCarry = 0;
  }
  if (c >= 6 && lexer->ftnContext == kStatementStart && isIdentStart(ch)) {
    // A construct name: "OUTER: DO I = 1, N".
    const char* q = p;
    int col = c;
    while (col < T && (isIdentChar(at(q)) || isSpaceOrTab(at(q)))) {
      ++q;
      ++col;
    }
    if (col < T && at(q) == ':' && at(q + 1) != ':') {
      lexer->ftnContext = kConstructName;
      return scanFirstWord(lexer, cursor, c, T);
    }
  }
  if (isUpper(ch) || ch == '_' || ch == '$' || (isLower(ch) && c >= 6)) {
    return lexer->ftnSecondWord ? scanSecondWord(lexer, cursor, c, T)
                                : scanFirstWord(lexer, cursor, c, T);
  }
  if ((ch == '\'' || ch == '"') && lexer->ftnContext != kIoSeparator) {
    // The octal extension is for double quotes: "777.
    if (ch == '"' && lexer->ftnOctalQuotes && isOctal(at(p + 1))) {
      const char* q = p + 1;
      for (int n = 0, col = c + 1; n < 7 && col < T && isOctal(at(q)); ++n, ++col) ++q;
      *cursor = q;
      return LEX_LITERAL;
    }
    *cursor = skipStringBody(lexer, p + 1, c + 1, T, ch);
    return LEX_STRING;
  }
  if (isDigit(ch)) {
    // Hollerith constant: one or two digits, then H before T.
    int digits = isDigit(at(p + 1)) ? 2 : 1;
    int h = at(p + digits);
    if ((h == 'H' || h == 'h') && c + digits < T) {
      int count = digits == 2 ? (ch - '0') * 10 + (at(p + 1) - '0') : ch - '0';
      *cursor = skipHollerith(lexer, p + digits + 1, c + digits + 1, T, count);
      return LEX_STRING;
    }
  }
  if (isDigit(ch) || (ch == '.' && isDigit(at(p + 1)))) {
    *cursor = skipNumber(lexer, p, c, T);
    return LEX_LITERAL;
  }
  if (ch == '#' && c == 0) {
    *cursor = p + 1;
    lexer->ftnDirective = 1;
    return LEX_PREPROCESSOR;
  }
  return scanOperator(lexer, cursor, c, T);
}
