// What the lexers of both assembler dialects share: the token kinds with
// their display names and default colours, the lexeme with its kind
// predicates, and the lexer that holds the lexemes of one text in order and
// walks them with a current lexeme.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "asm/asm_record.h"

namespace Asm {

// Token kind ids; the same in both dialects (Reserved only in MASM IA32).
namespace TokenKind {
enum : int {
  Whitespace = 1,
  Newline,
  Punctuation,
  String,
  Constant,
  Comment,
  Label,
  Directive,
  Mnemonic,
  Identifier,
  Register,
  Reserved,
};
}

// One token kind: id, display name (also the key of the user's colour
// settings, "Assembly <name>") and default colour.
class Token {
 public:
  // colour: "#RRGGBB" or an HTML 4 colour keyword; null for no colour.
  Token(int id, const char* name, const char* colour);

  int GetId() const { return id_; }
  const char* GetName() const { return name_.c_str(); }
  int HasColour() const { return hasColour_; }
  int GetRed() const { return red_; }
  int GetGreen() const { return green_; }
  int GetBlue() const { return blue_; }

  // A colour text: '#' and three pairs of hexadecimal digits (a pair whose
  // first character is no digit gives 0 and takes nothing, one whose second
  // is none gives the first digit times 16 and takes one character), or one
  // of the sixteen HTML 4 colour keywords ignoring case; anything else is
  // black.
  static void ParseColour(const char* text, int* red, int* green, int* blue);

 private:
  int id_;
  std::string name_;
  int hasColour_ = 0;
  int red_ = 0, green_ = 0, blue_ = 0;
};

// The token kinds of a dialect in id order (row k - 1 holds id k), with the
// row count: 12 for MASM IA32, 11 for Intel IA64 (no Reserved). The tables
// live for the whole process.
const Token* TokenKindsIA32(int* count);
const Token* TokenKindsIA64(int* count);

// One lexeme: its token kind, its text and where it starts. The predicates
// give 0 in the base and whenever the lexeme has no token; the dialect
// lexemes answer them.
class Lexeme {
 public:
  Lexeme(const Token* token, const char* text, const Position& position)
      : token_(token), text_(text ? text : ""), position_(position) {}
  virtual ~Lexeme() = default;
  Lexeme(const Lexeme&) = delete;
  Lexeme& operator=(const Lexeme&) = delete;

  virtual int IsComment() const { return 0; }
  // text null: any directive; else one whose text equals it ignoring case.
  virtual int IsDirective(const char* /*text*/ = nullptr) const { return 0; }
  virtual int IsIdentifier() const { return 0; }
  virtual int IsLabel() const { return 0; }
  virtual int IsNewline() const { return 0; }
  virtual int IsPunctuation(const char* /*text*/ = nullptr) const { return 0; }
  virtual int IsRegister() const { return 0; }
  virtual int IsString() const { return 0; }
  virtual int TextIs(const char* /*text*/) const { return 0; }
  virtual int IsWhitespace() const { return 0; }

  const Token* GetToken() const { return token_; }
  // The token's id, 0 without a token.
  int GetKind() const { return token_ ? token_->GetId() : 0; }
  const char* GetText() const { return text_.c_str(); }
  int GetLength() const { return static_cast<int>(text_.size()); }
  Position GetPosition() const { return position_; }
  // The position just after the text: a tab moves the column to
  // (column / tabWidth + 1) * tabWidth, a newline to column 1 of the next
  // line, any other character one column on.
  Position EndPosition(int tabWidth) const;
  // The lexeme's place in its lexer, from 1; 0 before a lexer takes it.
  int GetIndex() const { return index_; }

 protected:
  // Whether the lexeme has a token of this kind.
  bool Is(int kind) const { return token_ && token_->GetId() == kind; }
  // Whether the text equals the lexeme's ignoring case.
  bool TextEquals(const char* text) const;

 private:
  friend class Lexer;
  const Token* token_;
  std::string text_;
  Position position_;
  int index_ = 0;
};

// The lexemes of one text, in text order, filled once by a dialect lexer's
// constructor and then walked through First and Next.
class Lexer {
 public:
  // file: the file the lexer reads (copied), or null for a text.
  explicit Lexer(const File* file);
  virtual ~Lexer();
  Lexer(const Lexer&) = delete;
  Lexer& operator=(const Lexer&) = delete;

  // The number the MASM directive table gives the lexeme's text; 0 here.
  virtual int DirectiveId(const Lexeme* lexeme) const;

  // Takes the lexeme and appends it. The array grows to 10, then by 10
  // below 100, by 100 below 1000, by 1000 below 10000, and then by one fifth.
  void AddLexeme(std::unique_ptr<Lexeme> lexeme);
  // The first lexeme, which becomes current; null when there is none.
  Lexeme* First();
  // The lexeme after the given one (the current one when null), which
  // becomes current; null at the end or for a lexeme of another lexer, the
  // current lexeme then unchanged.
  Lexeme* Next(const Lexeme* lexeme = nullptr);
  Lexeme* Current() const { return current_; }

  // The link of the preprocessor's lexer stack.
  Lexer* GetNext() const { return next_; }
  void SetNext(Lexer* next) { next_ = next; }

  // The scan state left by the scanner: a state and a carried word.
  void SetState(int state, int word) {
    state_ = state;
    word_ = word;
  }
  int GetState() const { return state_; }
  int GetWord() const { return word_; }

  // The lexer's own copy of its file, or null.
  const File* GetFile() const { return file_.get(); }
  int Count() const { return static_cast<int>(lexemes_.size()); }
  int Capacity() const { return capacity_; }
  // The lexeme at a place counted from 1, or null.
  Lexeme* At(int index) const;

 protected:
  // Copies the n characters at text into a lexeme's text while the
  // position advances over them (unless raw is set or the line is 0, which
  // keep the position where it is): '\n' goes to column 1 of the next line,
  // a tab to its tab stop, where it is replaced by blanks up to the stop
  // when expandTabs is set and the stop lies more than one column ahead.
  static std::string CopyText(const char* text, size_t n, Position& position, int tabWidth, bool expandTabs,
                              bool raw);

 private:
  std::unique_ptr<File> file_;
  Lexer* next_ = nullptr;
  int state_ = 0;
  int word_ = 0;
  Lexeme* current_ = nullptr;
  std::vector<std::unique_ptr<Lexeme>> lexemes_;
  int capacity_ = 0;
};

}  // namespace Asm
