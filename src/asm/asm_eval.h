// The evaluator of C-style preprocessor conditions in assembler source
// (#if, #ifdef, #ifndef, #elif) after macro expansion.
//
// A hand-written scanner and an operator-precedence evaluator over 32-bit
// signed integers. It never fails: ill-formed input gives some integer,
// mostly 0, and no message. Arithmetic wraps in 32 bits (overflowing + - *
// and <<, the most negative value divided by -1), a zero divisor leaves the
// left operand, and shift counts are taken modulo 32, so no input leads to
// a trap or to undefined behaviour.
//
// Debug flag: kenasm:eval prints "Eval: 'text' -> value" per evaluation.
// The functions live in namespace Asm: the C preprocessor has its own of
// the same names. Module-level state: one evaluation at a time.
#pragma once

#include <string>

namespace Asm {

// Token codes of the scanner and the evaluation stack.
namespace EvalToken {
enum : int {
  End = 1,
  Operand = 2,
  Negate = 4,      // unary -
  Plus = 5,        // unary +
  BitAnd = 6,
  LogicalAnd = 7,
  BitOr = 8,
  LogicalOr = 9,
  BitXor = 10,
  Equal = 11,
  Not = 12,        // !
  Greater = 13,
  GreaterEqual = 14,
  ShiftRight = 15,
  Open = 16,       // (
  Less = 17,
  LessEqual = 18,
  ShiftLeft = 19,
  Minus = 20,
  NotEqual = 21,
  Remainder = 22,
  Add = 23,
  Close = 24,      // )
  Divide = 25,
  Multiply = 26,
  Complement = 27,  // ~
};
}

// The value of the condition text; takes the text over.
int Eval(std::string text);

// One node of the evaluation stack: operator nodes carry the operator's
// precedence; operand nodes 0 when nothing stands to their left, else the
// negated precedence of the operator node they follow.
struct EvalNode {
  int token;
  int precedence;
  int value;
};

// Builds the precedence table (once) and binds the trace flag.
void eval_init();
// The precedence of a token code; 0 for codes without an entry.
int eval_precedence(int token);
// Makes the text the one the scanner reads, from its start.
void eval_textSet(std::string text);
void eval_textFree();
// The next token's code; for an operand, eval_value() gives its value.
int eval_token();
int eval_value();
void eval_stackPush(int token, int precedence, int value);
// Removes the top node; gives the new top, or null when the stack is empty.
EvalNode* eval_stackPop();
EvalNode* eval_stackTop();
void eval_stackClear();

}  // namespace Asm
