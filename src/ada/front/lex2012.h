// The Ada 2012 syntax layer between the scanner and the parsers.
//
// The grammar knows Ada 83, 95 and 2005. Code written for Ada 2012 carries
// constructs that grammar rejects, and the parsers' error recovery then loses
// the declarations around them. This layer rewrites the token stream so that
// those constructs reach the parsers in a form the grammar takes; text that
// Ada 2005 accepts passes through unchanged (the layer only acts where
// Ada 2005 would have a syntax error):
//   - aspect specifications ("with Inline", "with Pre => ...") are dropped up
//     to the "is", "do" or ";" that ends them, and so is the message of a
//     raise statement ("raise E with "text";");
//   - an expression function ("function F ... return T is (expr)") becomes a
//     plain function declaration;
//   - a conditional, case or quantified expression ("(if ...)", "(case
//     ...)", "(for all ...)"), a raise expression, an empty bracket aggregate
//     and a box ("<>") for an aggregate's component or a formal package's
//     actual become one unknown expression (UNKNOWN_EXPR_);
//   - an aggregate in square brackets gets parentheses;
//   - a membership test keeps the first of its choices ("X in A | B");
//   - "aliased" in front of a parameter's mode is dropped, and so is
//     "private" in front of a context clause's "with";
//   - an extended return statement ("return R : T [do ... end return];")
//     becomes the block that declares R around its statements;
//   - a loop over elements ("for X of C loop") becomes a loop whose
//     parameter has no known type;
//   - the attribute 'Mod is an attribute name like any other.
// The parsers see each token with the position, text and history the
// scanner gave it (lexTokenBack1/2 count the tokens handed out).
#pragma once

#include <string>
#include <string_view>

#include "ada/front/ada_tokens.h"

namespace ada {

// One token as the scanner made it: its code and value, the scanner's line
// and column after it, where it begins, and its text.
struct LexToken {
  int code = 0;
  ParsValue value{};
  int line = 1;
  int column = 1;
  int startLine = 1;
  int startColumn = 1;
  unsigned long number = 0;  // its place among the tokens scanned (a made
                             // token has the place of the one it replaces)
  std::string text;
};

// The next token of the text as written (lex.cpp).
LexToken lexScanToken();
// A token the layer puts in, at the position of another; text tokens carry a
// copy of the text.
LexToken lexMadeToken(int code, std::string_view text, const LexToken& at);
// Makes the token the current one for the parsers; returns its code.
int lexHandOut(const LexToken& t);

// The next token for the parsers (what yylex returns).
int lex2012Next();
// Forgets what the layer holds: at a new input, a new file or a new run.
void lex2012Reset();

}  // namespace ada
