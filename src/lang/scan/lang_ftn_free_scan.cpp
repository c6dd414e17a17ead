// Scanner of stored Fortran files: the entry of both forms, the directive
// lines they share and the free form.
//
// Free-form Fortran produces, besides the usual lexemes, continuation marks
// ('&'), statement labels and an end-of-statement lexeme of no characters
// before the line feed that ends a statement. Compound keywords written as
// one word ("enddo", "elseif", "doubleprecision") are split so that both
// halves come out as keywords.
#include "lang/scan/lang_ftn_scan.h"
#include "lang/scan/lang_scan_chars.h"

using namespace lexscan;

namespace {

constexpr std::string_view kDirectiveWords[] = {"if",    "elif",  "else",   "line",
                                                "endif", "ifdef", "undef",  "error",
                                                "define", "ifndef", "pragma", "include"};

constexpr DirectiveRules kDirectives = {kDirectiveWords, std::size(kDirectiveWords), false, true};

// Free-form statement states.
enum {
  kContinuationLine = 0,  // a line that continues the statement
  kEndReturned = 1,       // end of statement returned, its line feed next
  kAmpersandEnded = 2,    // an '&' ended the line
  kInside = 3,
  kStart = 4,
};

// A keyword and, for a compound, the length of the first keyword in it (the
// only part consumed; the second is scanned by the next call).
struct Keyword {
  std::string_view word;
  int split = 0;
};

constexpr Keyword kStatementKeywords[] = {
    {"do"}, {"go"}, {"if"}, {"to"}, {"in"},
    {"end"}, {"use"}, {"out"}, {"for"}, {"map"}, {"bit"},
    {"call"}, {"case"}, {"data"}, {"else"}, {"exit"}, {"file"}, {"none"}, {"null"}, {"only"},
    {"open"}, {"pure"}, {"read"}, {"real"}, {"save"}, {"stop"}, {"then"}, {"type"}, {"byte"},
    {"find"}, {"loop"}, {"name"}, {"page"}, {"goto", 2},
    {"block"}, {"close"}, {"cycle"}, {"entry"}, {"pause"}, {"print"}, {"where"}, {"while"},
    {"write"}, {"until"}, {"union"}, {"enddo", 3}, {"endif", 3}, {"inout", 2},
    {"assign"}, {"common"}, {"double"}, {"forall"}, {"format"}, {"intent"}, {"module"},
    {"public"}, {"return"}, {"result"}, {"rewind"}, {"select"}, {"target"}, {"static"},
    {"accept"}, {"decode"}, {"define"}, {"delete"}, {"encode"}, {"record"}, {"unlock"},
    {"winapp"}, {"system"}, {"elseif", 4}, {"endfor", 3}, {"exitdo", 4}, {"exitif", 4},
    {"endmap", 3},
    {"complex"}, {"default"}, {"include"}, {"inquire"}, {"integer"}, {"logical"}, {"nullify"},
    {"pointer"}, {"program"}, {"private"}, {"options"}, {"rewrite"}, {"stdcall"},
    {"endfile", 3}, {"endtype", 3}, {"endloop", 3}, {"exitfor", 4},
    {"allocate"}, {"contains"}, {"continue"}, {"external"}, {"function"}, {"implicit"},
    {"namelist"}, {"operator"}, {"optional"}, {"sequence"}, {"volatile"}, {"internal"},
    {"endblock", 3}, {"endwhere", 3}, {"endwhile", 3}, {"endunion", 3}, {"datapool", 4},
    {"exitdoif", 4}, {"exitifif", 4}, {"exitloop", 4},
    {"backspace"}, {"character"}, {"dimension"}, {"elemental"}, {"elsewhere"}, {"interface"},
    {"intrinsic"}, {"parameter"}, {"precision"}, {"procedure"}, {"recursive"}, {"automatic"},
    {"cexternal"}, {"structure"}, {"blockdata", 5}, {"endmodule", 3}, {"endselect", 3},
    {"exitforif", 4}, {"exitwhile", 4},
    {"assignment"}, {"deallocate"}, {"subroutine"}, {"c_external"}, {"endprogram", 3},
    {"selectcase", 6}, {"exitloopif", 4}, {"definefile", 6},
    {"allocatable"}, {"equivalence"}, {"endfunction", 3}, {"endinternal", 3},
    {"exitwhileif", 4},
    {"endblockdata", 3}, {"endinterface", 3}, {"endstructure", 3},
    {"endsubroutine", 3},
    {"doubleprecision", 6},
};

// The second halves of split compounds; some split once more.
constexpr Keyword kSecondWords[] = {
    {"do"}, {"if"}, {"to"}, {"out"}, {"for"}, {"map"}, {"case"}, {"data"}, {"file"}, {"loop"},
    {"pool"}, {"type"}, {"where"}, {"union"}, {"while"}, {"block"}, {"module"}, {"select"},
    {"program"}, {"function"}, {"internal"}, {"interface"}, {"precision"}, {"structure"},
    {"subroutine"}, {"doif", 2}, {"ifif", 2}, {"forif", 3}, {"loopif", 4}, {"whileif", 5},
    {"blockdata", 5},
};

template <std::size_t N>
const Keyword* findKeyword(std::string_view word, const Keyword (&table)[N]) {
  for (const Keyword& k : table)
    if (wordIn(word, {k.word}, true)) return &k;
  return nullptr;
}

int scanWord(LexScanState* lexer, const char** cursor, bool secondWord) {
  const char* p = *cursor;
  const char* end = skipIdentChars(p);
  std::string_view word(p, static_cast<std::size_t>(end - p));
  const Keyword* k =
      secondWord ? findKeyword(word, kSecondWords) : findKeyword(word, kStatementKeywords);
  if (!k) {
    *cursor = end;
    return LEX_IDENTIFIER;
  }
  if (k->split) {
    *cursor = p + k->split;
    lexer->ftnSecondWord = 1;
  } else {
    *cursor = end;
  }
  return LEX_KEYWORD;
}

bool onlyBlanksToLineEnd(const char* p) {
  p = skipBlanks(p);
  return at(p) == '\n';
}

// The body of a string from p, closing with quote. An '&' followed only by
// blanks up to the line feed ends the lexeme before it and carries the string
// onto the next line; a line feed ends an unclosed string and is taken.
const char* skipStringBody(LexScanState* lexer, const char* p, int quote) {
  while (at(p) != 0) {
    int c = at(p);
    if (c == quote) {
      if (at(p + 1) == quote) {
        p += 2;
        continue;
      }
      ++p;
      break;
    }
    if (c == '\n') {
      ++p;
      break;
    }
    if (c == '&' && onlyBlanksToLineEnd(p + 1)) {
      lexer->ftnStringCont = 1;
      lexer->ftnContQuote = quote;
      return p;
    }
    ++p;
  }
  lexer->ftnStringCont = 0;
  lexer->ftnContQuote = 0;
  return p;
}

int scanContinuedString(LexScanState* lexer, const char** cursor) {
  const char* p = *cursor;
  const char* end = skipStringBody(lexer, p, lexer->ftnContQuote);
  *cursor = end > p ? end : p + 1;  // never an empty lexeme
  return LEX_STRING;
}

// '.', letters and '.' (".and.", ".eq."): the end of the dot word, or nullptr.
const char* dotWordEnd(const char* p) {
  if (at(p) != '.') return nullptr;
  const char* q = p + 1;
  while (isLetter(at(q))) ++q;
  return at(q) == '.' ? q + 1 : nullptr;
}

const char* skipNumber(const char* p) {
  p = skipDigits(p + 1);
  if (at(p) == '.' && !dotWordEnd(p)) p = skipDigits(p + 1);
  int c = at(p);
  if (c == 'e' || c == 'E' || c == 'd' || c == 'D') {
    if (isDigit(at(p + 1)))
      p = skipDigits(p + 1);
    else if ((at(p + 1) == '+' || at(p + 1) == '-') && isDigit(at(p + 2)))
      p = skipDigits(p + 2);
  }
  return p;
}

// The continuation mark '&'. When only spaces and tabs follow it before the
// line feed or a '!' comment, it ends the line and the statement goes on.
int scanAmpersand(LexScanState* lexer, const char** cursor) {
  const char* p = *cursor + 1;
  const char* q = p;
  while (at(q) == ' ' || at(q) == '\t') ++q;
  if (at(q) == '\n' || at(q) == '!') lexer->ftnFreeStatement = kAmpersandEnded;
  *cursor = p;
  return LEX_CONTINUATION;
}

int scanOperator(LexScanState* lexer, const char** cursor) {
  const char* p = *cursor;
  if (const char* end = dotWordEnd(p)) {
    *cursor = end;
    return LEX_OPERATOR;
  }
  if (at(p) == '&') return scanAmpersand(lexer, cursor);
  if (std::size_t n = matchOperator(p, {"=>", "::"})) {
    *cursor = p + n;
    return LEX_PUNCTUATION;
  }
  if (std::size_t n = matchOperator(p, {"**", "==", "//", "/=", "<=", ">="})) {
    *cursor = p + n;
    return LEX_OPERATOR;
  }
  int c = at(p);
  *cursor = p + 1;
  switch (c) {
    case '%': case '*': case '+': case '-': case '/': case '<': case '=': case '>':
      return LEX_OPERATOR;
    default:
      return LEX_PUNCTUATION;
  }
}

}  // namespace

int ftnScanDirective(LexScanState* lexer, const char** cursor) {
  return scanDirective(cursor, &lexer->ftnDirective, &lexer->ftnIncludePending, kDirectives);
}

int ftnFreeScan(LexScanState* lexer, const char** cursor) {
  // The second-word flag lives for exactly the call after the split.
  bool secondWord = lexer->ftnSecondWord != 0;
  lexer->ftnSecondWord = 0;
  const char* p = *cursor;
  int c = at(p);

  if (lexer->ftnDirective) {
    if (int kind = ftnScanDirective(lexer, cursor)) {
      if (c == '#') lexer->ftnFreeStatement = kInside;
      return kind;
    }
  }
  if (lexer->ftnStringCont == 1 && c == '&') {
    lexer->ftnStringCont = 2;
    lexer->ftnFreeStatement = kAmpersandEnded;
    return scanAmpersand(lexer, cursor);
  }
  if (c == '\n') {
    switch (lexer->ftnFreeStatement) {
      case kInside:
        lexer->ftnFreeStatement = kEndReturned;
        return LEX_END_OF_STATEMENT;  // no characters; the line feed comes next
      case kEndReturned:
        lexer->ftnFreeStatement = kStart;
        break;
      case kAmpersandEnded:
        lexer->ftnFreeStatement = kContinuationLine;
        break;
      default:
        break;
    }
    *cursor = p + 1;
    return LEX_NEWLINE;
  }
  if (lexer->ftnStringCont == 3) return scanContinuedString(lexer, cursor);
  if (isBlank(c)) {
    *cursor = skipBlanks(p);
    return LEX_WHITESPACE;
  }
  if (c == '!') {
    *cursor = skipLineComment(p, false);
    return LEX_COMMENT;
  }
  if (lexer->ftnStringCont == 2) {  // the continuation line of a string
    lexer->ftnFreeStatement = kInside;
    if (c == '&') return scanAmpersand(lexer, cursor);
    lexer->ftnStringCont = 3;
    return scanContinuedString(lexer, cursor);
  }
  if (isIdentStart(c)) {
    lexer->ftnFreeStatement = kInside;
    return scanWord(lexer, cursor, secondWord);
  }
  if (c == '\'' || c == '"') {
    lexer->ftnFreeStatement = kInside;
    *cursor = skipStringBody(lexer, p + 1, c);
    return LEX_STRING;
  }
  if (isDigit(c) || (c == '.' && isDigit(at(p + 1)))) {
    int kind = lexer->ftnFreeStatement == kStart ? LEX_LABEL : LEX_LITERAL;
    lexer->ftnFreeStatement = kInside;
    *cursor = skipNumber(p);
    return kind;
  }
  lexer->ftnFreeStatement = kInside;
  if (c == '#') {
    *cursor = p + 1;
    lexer->ftnDirective = 1;
    return LEX_PREPROCESSOR;
  }
  return scanOperator(lexer, cursor);
}

int ftnScan(LexScanState* lexer, const char** cursor, int column) {
  if (!lexer || !cursor || !*cursor || at(*cursor) == 0) return LEX_EOF;
  const char* start = *cursor;
  int kind = lexer->fixedForm ? ftnFixedScan(lexer, cursor, column) : ftnFreeScan(lexer, cursor);
  // Only the end of statement may be empty: whatever a rule's bounds, a
  // lexeme moves the cursor, so that the lexer's loop always ends.
  if (kind != LEX_END_OF_STATEMENT && kind != LEX_EOF && *cursor == start) *cursor = start + 1;
  return kind;
}
