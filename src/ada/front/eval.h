// Condition evaluation of the Ada preprocessor: the integer value of a
// condition after macro expansion. Eval reads Ada syntax, EvalC C syntax;
// both share one operator-precedence engine over a single stack. Any value
// other than 0 counts as true.
//
// No input is an error: characters that are no token are skipped, a division
// or remainder by 0 leaves the left value, and a malformed condition gives
// what the engine leaves (0 for an empty one). Arithmetic is on 32-bit
// integers and wraps, the smallest integer divided by -1 included.
//
// Ada syntax: NOT ! (prefix), * / % MOD, prefix - +, + -, comparisons
// = == /= != < <= > >=, AND && OR || XOR, parentheses; THEN is ignored;
// TRUE 1, FALSE 0, character literals, decimal and based numbers (2#, 8#,
// 16#). Any other name is numbered: the first name met in the analysis is 1,
// the next new one 2, and the same name (in any case) keeps its number until
// evalFinish, so names compare equal only to themselves.
//
// C syntax: prefix - + ! ~, * / %, + -, << >> (by the right value modulo
// 32), comparisons, & ^ |, && ||, parentheses; decimal, octal, hexadecimal
// and binary numbers, character literals; a name left after expansion is 0.
//
// Traces: eval:trace and evalC:trace.
#pragma once

#include <string>

namespace ada {

int Eval(const std::string& condition);
int EvalC(const std::string& condition);

// Start and end of one analysis run: evalInit starts the numbering of names
// afresh, evalFinish forgets it.
void evalInit();
void evalFinish();
void evalCInit();
void evalCFinish();

}  // namespace ada
