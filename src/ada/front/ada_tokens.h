// The token codes of the Ada scanner and parser, and the value record that
// every grammar symbol carries.
#pragma once

#include <cstdint>
#include <cstring>

#include "ada/decl/handles.h"
#include "ada/exp/exp.h"

namespace ada {

enum AdaToken : int {
  TOK_END = 0,
  TOK_APOSTROPHE = 39,  // the apostrophe as a qualification mark
  TOK_LPAREN = 40,
  TOK_RPAREN = 41,
  TOK_COMMA = 44,
  TOK_DOT = 46,
  TOK_COLON = 58,
  TOK_BAR = 124,
  ARRAY_ = 257, AT_, BODY_, CONSTANT_, ENTRY_, EXCEPTION_, FUNCTION_, IN_, LIMITED_, NEW_, OF_, OUT_,
  OVERRIDING_, PACKAGE_, PRAGMA_, PRIVATE_, PROCEDURE_, PROTECTED_, RECORD_, RENAMES_, REVERSE_, SEPARATE_,
  SUBTYPE_, SYNCHRONIZED_, TASK_, TYPE_, USE_, WITH_,  // 284
  NUMERIC_LITERAL = 285, IDENTIFIER, STRING_LITERAL, CHARACTER_LITERAL,
  ABS_ = 289, ABSTRACT_, ACCESS_, ALL_, ALIASED_, AND_, CAT_, DEVIDE_, DELTA_, DIGITS_, EQL_, EXP_, MOD_,
  MINUS_, MULT_, NOT__, NOTEQL_, NULL_, OR_, PLUS_, GT_, GTEQL_, LT_, LTEQ_, RANGE_, REM_, TAGGED_, XOR_,  // 316
  ABORT = 317, ACCEPT_, ARROW_, BEGIN_, BOX_, CASE_, DECLARE_, DELAY_, DO_, END_, ELSIF_, ELSE_, EXIT_, FOR_,
  GOTO_, GENERIC_, IF_, INTERFACE_, IS_, LOOP_, OTHERS_, RAISE_, REQUEUE_, RETURN_, SELECT_, TERMINATE_,
  THEN_, UNTIL_, WHEN_, WHILE_, SEMICOLON,  // 347
  TICK_IDENT = 348, DBLDOT, ASSIGN_, L_LBL_, R_LBL_,  // 352
  // Made by the Ada 2012 syntax layer (lex2012.h), never scanned: an
  // expression it passes over (a conditional, case or quantified one).
  UNKNOWN_EXPR_ = 353,
  // Square brackets, which the scanner hands to the syntax layer only: it
  // makes them the parentheses of an aggregate.
  LBRACKET_ = 354,
  RBRACKET_ = 355,
};

// The value record of a grammar symbol: three pointer-wide words whose
// meaning depends on the symbol. A text token holds its text, line and
// column; a position token its line and column; a handle fills all three
// words; flags and pointers use the first.
using ParsValue = ExpValue;

}  // namespace ada
