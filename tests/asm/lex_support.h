// Lexemes of a lexer as plain rows, for comparing with expected tables.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "asm/asm_lexer.h"

struct Lex {
  int kind;
  std::string text;
  int line = -1;    // -1: not compared
  int column = -1;

  bool operator==(const Lex& o) const {
    return kind == o.kind && text == o.text && (line < 0 || o.line < 0 || line == o.line) &&
           (column < 0 || o.column < 0 || column == o.column);
  }
};

inline std::ostream& operator<<(std::ostream& out, const Lex& l) {
  out << "{" << l.kind << ", \"";
  for (char c : l.text) {
    if (c == '\n') out << "\\n";
    else if (c == '\t') out << "\\t";
    else out << c;
  }
  out << "\"";
  if (l.line >= 0) out << ", " << l.line << ":" << l.column;
  return out << "}";
}

// Every lexeme in order, walked with First and Next.
inline std::vector<Lex> lexemes(Asm::Lexer& lexer) {
  std::vector<Lex> out;
  for (Asm::Lexeme* l = lexer.First(); l; l = lexer.Next()) {
    const Asm::Position p = l->GetPosition();
    out.push_back({l->GetKind(), l->GetText(), p.line, p.column});
  }
  return out;
}

// Short names of the token kinds for expected tables.
namespace K {
enum : int { W = 1, N, P, S, C, Cm, L, D, M, I, R, Rs };
}
