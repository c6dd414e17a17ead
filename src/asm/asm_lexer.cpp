/*
 * Builds the two dialects' token-kind tables with their default colours, measures where a lexeme's
 * text ends, and keeps a lexer's lexemes in an owned array that is walked by index. Each lexeme
 * stores its place counted from 1, and Next uses that place both to step on and to check that the
 * lexeme belongs to this lexer. CopyText moves one shared Position over each copied text, so a
 * scanner has to call it once per lexeme and in text order for the positions to stay right.
 */
#include "asm/asm_lexer.h"

#include <cctype>

#include "util/text/str.h"

namespace Asm {

namespace {

// Gives the value of one hexadecimal digit in either case, or -1 for any other character, the
// terminating zero included.
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// One pair of hexadecimal digits from what is left of the text.
int hexPair(const char*& p) {
  // The pointer moves past only the digits that are read, so "#F" gives red 240 and leaves p on
  // the terminator; green and blue then read the terminator and give 0.
  const int high = hexDigit(*p);
  if (high < 0) return 0;
  ++p;
  const int low = hexDigit(*p);
  if (low < 0) return high * 16;
  ++p;
  return high * 16 + low;
}

struct NamedColour {
  const char* name;
  int red, green, blue;
};

// ParseColour looks these up ignoring case; a word that is not one of these sixteen leaves the
// colour black.
const NamedColour kHtmlColours[] = {
    {"black", 0, 0, 0},       {"silver", 192, 192, 192}, {"gray", 128, 128, 128}, {"white", 255, 255, 255},
    {"maroon", 128, 0, 0},    {"red", 255, 0, 0},        {"purple", 128, 0, 128}, {"fuchsia", 255, 0, 255},
    {"green", 0, 128, 0},     {"lime", 0, 255, 0},       {"olive", 128, 128, 0},  {"yellow", 255, 255, 0},
    {"navy", 0, 0, 128},      {"blue", 0, 0, 255},       {"teal", 0, 128, 128},   {"aqua", 0, 255, 255},
};

// One row per token kind: its display name and its default colour text, null for kinds drawn
// without a colour.
struct KindRow {
  const char* name;
  const char* colour;
};

// Token kinds in id order; MASM IA32 has all twelve, Intel IA64 the first
// eleven.
const KindRow kKinds[] = {
    {"Whitespace", nullptr}, {"Newline", nullptr},    {"Punctuation", nullptr}, {"String", "fuchsia"},
    {"Constant", "fuchsia"}, {"Comment", "red"},      {"Label", "olive"},       {"Directive", "teal"},
    {"Mnemonic", "purple"},  {"Identifier", "black"}, {"Register", "maroon"},   {"Reserved", "blue"},
};

std::vector<Token> makeKinds(int count) {
  std::vector<Token> kinds;
  // Row i gets id i + 1, which matches the TokenKind ids that start at Whitespace = 1; count must
  // not exceed the twelve rows of kKinds.
  for (int i = 0; i < count; ++i) kinds.emplace_back(i + 1, kKinds[i].name, kKinds[i].colour);
  return kinds;
}

// Built on first use and kept for the whole process.
const std::vector<Token>& kindsIA32() {
  // All twelve rows, so Reserved is the last IA32 id.
  static const std::vector<Token> kinds = makeKinds(12);
  return kinds;
}

const std::vector<Token>& kindsIA64() {
  // Eleven rows, stopping just before Reserved.
  static const std::vector<Token> kinds = makeKinds(11);
  return kinds;
}

}  // namespace

// ---- Token

Token::Token(int id, const char* name, const char* colour) : id_(id), name_(name ? name : "") {
  // Without a colour text the token keeps hasColour_ 0 and black.
  if (colour) {
    hasColour_ = 1;
    ParseColour(colour, &red_, &green_, &blue_);
  }
}

void Token::ParseColour(const char* text, int* red, int* green, int* blue) {
  *red = *green = *blue = 0;
  if (!text) return;
  if (*text == '#') {
    const char* p = text + 1;
    *red = hexPair(p);
    *green = hexPair(p);
    *blue = hexPair(p);
    return;
  }
  for (const NamedColour& c : kHtmlColours) {
    if (strICmp(text, c.name) == 0) {
      *red = c.red;
      *green = c.green;
      *blue = c.blue;
      return;
    }
  }
}

const Token* TokenKindsIA32(int* count) {
  if (count) *count = static_cast<int>(kindsIA32().size());
  return kindsIA32().data();
}

const Token* TokenKindsIA64(int* count) {
  if (count) *count = static_cast<int>(kindsIA64().size());
  return kindsIA64().data();
}

// ---- Lexeme

Position Lexeme::EndPosition(int tabWidth) const {
  Position end = position_;
  // A width below 1 would divide by zero in the tab step. With width 8, a tab at column 5 moves to
  // (5 / 8 + 1) * 8 = 8, and one at column 8 moves to 16.
  if (tabWidth < 1) tabWidth = 1;
  for (char c : text_) {
    if (c == '\t') {
      end.column = (end.column / tabWidth + 1) * tabWidth;
    } else if (c == '\n') {
      ++end.line;
      end.column = 1;
    } else {
      ++end.column;
    }
  }
  return end;
}

// A null text never matches.
bool Lexeme::TextEquals(const char* text) const { return text && strICmp(text, text_.c_str()) == 0; }

// ---- Lexer

Lexer::Lexer(const File* file) : file_(file ? std::make_unique<File>(*file) : nullptr) {}

Lexer::~Lexer() = default;

int Lexer::DirectiveId(const Lexeme* /*lexeme*/) const { return 0; }

void Lexer::AddLexeme(std::unique_ptr<Lexeme> lexeme) {
  if (!lexeme) return;
  // Worked steps: capacity 0 reserves 10, 100 reserves 200, and 10000 reserves 12000.
  if (static_cast<int>(lexemes_.size()) >= capacity_) {
    int grown;
    if (capacity_ < 10) grown = 10;
    else if (capacity_ < 100) grown = capacity_ + 10;
    else if (capacity_ < 1000) grown = capacity_ + 100;
    else if (capacity_ < 10000) grown = capacity_ + 1000;
    else grown = capacity_ + capacity_ / 5;
    lexemes_.reserve(static_cast<size_t>(grown));
    capacity_ = grown;
  }
  lexemes_.push_back(std::move(lexeme));
  // The index is the new size, so the first lexeme gets 1; Next and At depend on this numbering.
  lexemes_.back()->index_ = static_cast<int>(lexemes_.size());
}

Lexeme* Lexer::First() {
  if (lexemes_.empty()) return nullptr;
  current_ = lexemes_.front().get();
  return current_;
}

Lexeme* Lexer::Next(const Lexeme* lexeme) {
  if (!lexeme) lexeme = current_;
  if (!lexeme) return nullptr;
  const int i = lexeme->index_;
  // A lexeme has a place here only when this lexer holds it at its index.
  if (i <= 0 || i >= Count() || lexemes_[static_cast<size_t>(i - 1)].get() != lexeme) return nullptr;
  // Index i counts from 1, so slot i of the vector holds the following lexeme; the last lexeme
  // failed the i >= Count() check above and gives null.
  current_ = lexemes_[static_cast<size_t>(i)].get();
  return current_;
}

Lexeme* Lexer::At(int index) const {
  return index >= 1 && index <= Count() ? lexemes_[static_cast<size_t>(index - 1)].get() : nullptr;
}

std::string Lexer::CopyText(const char* text, size_t n, Position& position, int tabWidth, bool expandTabs,
                            bool raw) {
  // Both cases copy the characters unchanged and leave the position where it is.
  if (raw || position.line == 0) return std::string(text, n);
  std::string copy;
  copy.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    const char c = text[i];
    if (c == '\n') {
      ++position.line;
      position.column = 1;
      copy += c;
    } else if (c == '\t') {
      // tabWidth must be at least 1 here; the IA32 scanner raises it before calling. With width 4
      // at column 2 the stop is 4, which is more than one column ahead, so two blanks replace the
      // tab when expanding; at column 3 the stop 4 is only one column ahead and the tab is kept.
      const int stop = (position.column / tabWidth + 1) * tabWidth;
      if (!expandTabs || stop <= position.column + 1) copy += c;
      else copy.append(static_cast<size_t>(stop - position.column), ' ');
      position.column = stop;
    } else {
      ++position.column;
      copy += c;
    }
  }
  return copy;
}

}  // namespace Asm
