/*
 * Finds each generic keyword in a file's preprocessed text, walks past its formal part, and
 * records the kind and dotted name of the unit that follows in a heap table keyed by the keyword's
 * line. Lex1 reduces the text to the few tokens that matter. pass1Process drives it from one
 * generic to the next, and pass1LookupGen later hands each record's name out once. Because
 * pass1Process first runs ppAnalyze, its result depends on the preprocessor's current mode and
 * macro tables.
 */
#include "ada/front/pass1.h"

#include <utility>

#include "ada/front/chars.h"
#include "ada/front/pp.h"

namespace ada {
namespace {

enum class Tok { End, Generic, Access, Package, Procedure, Function, Type, With, Identifier, Semicolon, Point };

// The pre-scan's scanner: only the words and marks the pre-scan looks at;
// everything else (comments, character and string literals, other
// characters) is skipped.
class Lex1 {
 public:
  explicit Lex1(std::string text) : text_(std::move(text)) {}

  // Skips line feeds, -- comments, character literals, string literals and any other character
  // until it meets a word, ';' or '.', and returns End when the text runs out. Each line feed
  // bumps the line and resets the column to 1.
  Tok next() {
    while (pos_ < text_.size()) {
      unsigned char c = static_cast<unsigned char>(text_[pos_]);
      if (c == '\n') {
        ++pos_;
        ++line_;
        column_ = 1;
        continue;
      }
      if (isStart(c)) {
        size_t end = pos_ + 1;
        while (end < text_.size() && isPart(static_cast<unsigned char>(text_[end]))) ++end;
        std::string word = text_.substr(pos_, end - pos_);
        int column = column_;
        advance(end - pos_);
        Tok t = keyword(word);
        // hasIdent_ is never reset, so after the first identifier lastIdent keeps reporting the
        // most recent identifier even when later tokens are keywords or marks.
        if (t == Tok::Identifier) {
          identText_ = std::move(word);
          identLine_ = line_;
          identColumn_ = column;
          hasIdent_ = true;
        }
        tokLine_ = line_;
        tokColumn_ = column;
        return t;
      }
      if (c == ';' || c == '.') {
        tokLine_ = line_;
        tokColumn_ = column_;
        advance(1);
        return c == ';' ? Tok::Semicolon : Tok::Point;
      }
      // The comment's line feed is left for the next turn, which counts the line.
      if (c == '-' && at(pos_ + 1) == '-') {
        size_t end = pos_;
        while (end < text_.size() && text_[end] != '\n') ++end;
        advance(end - pos_);
        continue;
      }
      // A quote with another quote two places on, as in 'x', is skipped as a character literal;
      // any other quote falls through to the one-character skip below.
      if (c == '\'' && pos_ + 2 < text_.size() && text_[pos_ + 2] == '\'') {
        advance(3);
        continue;
      }
      // A doubled quote inside a string is one quote character; a line feed or the end of text
      // also ends the string, and the line feed is left for the line count.
      if (c == '"') {
        size_t end = pos_ + 1;
        while (end < text_.size()) {
          if (text_[end] == '"') {
            if (at(end + 1) == '"') {
              end += 2;
              continue;
            }
            ++end;
            break;
          }
          if (text_[end] == '\n') break;
          ++end;
        }
        advance(end - pos_);
        continue;
      }
      advance(1);
    }
    return Tok::End;
  }

  int tokLine() const { return tokLine_; }
  int tokColumn() const { return tokColumn_; }
  bool hasIdent() const { return hasIdent_; }
  Pass1NamePart lastIdent() const { return Pass1NamePart{identText_, identLine_, identColumn_}; }

 private:
  static bool isStart(unsigned char c) { return charIsLetter(static_cast<char>(c)) || c == '_'; }
  static bool isPart(unsigned char c) { return isStart(c) || charIsDigit(static_cast<char>(c)); }
  char at(size_t i) const { return i < text_.size() ? text_[i] : '\0'; }
  void advance(size_t n) {
    pos_ += n;
    column_ += static_cast<int>(n);
  }
  static Tok keyword(const std::string& word) {
    // No keyword is longer than the nine letters of procedure, so longer words skip the
    // lowercasing.
    if (word.size() > 9) return Tok::Identifier;
    std::string lower = word;
    for (char& c : lower) c = charLower(c);
    if (lower == "generic") return Tok::Generic;
    if (lower == "access") return Tok::Access;
    if (lower == "package") return Tok::Package;
    if (lower == "procedure") return Tok::Procedure;
    if (lower == "function") return Tok::Function;
    if (lower == "type") return Tok::Type;
    if (lower == "with") return Tok::With;
    return Tok::Identifier;
  }

  std::string text_;
  size_t pos_ = 0;
  int line_ = 1;
  int column_ = 1;
  int tokLine_ = 1;
  int tokColumn_ = 1;
  std::string identText_;
  int identLine_ = 0;
  int identColumn_ = 0;
  bool hasIdent_ = false;
};

const char* unitKind(Tok t) {
  switch (t) {
    case Tok::Package: return "package";
    case Tok::Procedure: return "procedure";
    case Tok::Function: return "function";
    default: return nullptr;
  }
}

}  // namespace

Pass1Table* pass1Process(const std::string& text) {
  auto* table = new Pass1Table;
  if (text.empty()) return table;
  Lex1 lex(ppAnalyze(text));
  Tok t = lex.next();
  while (t != Tok::End) {
    if (t != Tok::Generic) {
      t = lex.next();
      continue;
    }
    int line = lex.tokLine();
    int column = lex.tokColumn();
    t = lex.next();
    // A with, type or access consumes through its semicolon, so in generic with procedure P;
    // package Q the formal procedure word is passed over and the loop stops at package.
    while (t != Tok::End && !unitKind(t)) {
      if (t == Tok::With || t == Tok::Type || t == Tok::Access) {
        while (t != Tok::End && t != Tok::Semicolon) t = lex.next();
        if (t == Tok::End) break;
      }
      t = lex.next();
    }
    const char* kind = unitKind(t);
    // A generic with no unit word after it ends the whole scan; the table keeps what was recorded
    // before.
    if (!kind) break;
    Pass1Generic g;
    g.column = column;
    g.kind = kind;
    // Reads one name part, then goes on only while the next token is a dot: for package A.B.C is
    // the parts are A, B and C, and the word is ends the loop and is then skipped by the outer
    // loop as an ordinary token.
    do {
      lex.next();
      if (lex.hasIdent()) g.name.push_back(lex.lastIdent());
      t = lex.next();
    } while (t == Tok::Point);
    if (!g.name.empty()) table->generics.emplace(line, std::move(g));
  }
  return table;
}

void pass1Free(Pass1Table* table) { delete table; }

void pass1LookupGen(Pass1Table* table, int line, int column, std::string* kind,
                    std::vector<Pass1NamePart>* name) {
  kind->clear();
  name->clear();
  if (table) {
    auto found = table->generics.find(line);
    if (found != table->generics.end()) {
      *kind = found->second.kind;
      *name = std::move(found->second.name);
      // The moved-from vector is cleared so it is empty for a later lookup, while kind stays in
      // the record.
      found->second.name.clear();
      return;
    }
  }
  name->push_back(Pass1NamePart{"unknown_generic", line, column});
}

}  // namespace ada
