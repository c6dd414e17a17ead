// Condition evaluator: the integer value of a preprocessor condition after
// macro expansion (the text of an #if or #elif line with every defined,
// sizeof and macro name already replaced), and of the parser's constant
// expressions through an identifier callback.
//
// An operator-precedence evaluator over one explicit stack. All arithmetic
// is signed 32-bit and wraps on overflow. Operators: ?: || && | ^ & != ==
// >= > <= < >> << - + % / * and the prefix ~ ! + -; operands are decimal,
// octal (leading 0), hexadecimal (0x) and binary (0b) numbers with any run
// of the suffixes l L u U, character literals ('A', L'A', escapes) and
// identifiers. Both sides of || and && are always evaluated; ?: groups to
// the right. A division or remainder by zero, and the smallest integer
// divided by -1, make the expression invalid instead of trapping.
#pragma once

// Identifier callback: *cursor points at the first character of an
// identifier. The callback advances *cursor past what it consumed, stores
// the value and returns nonzero; 0 makes the expression invalid (so does a
// callback that leaves the cursor where it was). Without a callback an
// identifier (letters, digits, '_', '$' and embedded "::" pairs) is skipped
// and has the value 0.
using EvalIdentifierFn = int (*)(const char** cursor, int* value);

// 1 when the text is a valid expression, 0 when it is not. *value receives
// the result; for an invalid expression it keeps what the last token or
// step stored (0 after an operator or an unknown character, the operand
// after a number, literal or closed group), and 0 after an arithmetic
// fault. On its first call it registers the debug flag eval:trace; with the
// flag on, a non-empty text is traced as "Eval: '<text>' = <value>" or
// "Eval: '<text>' [INVALID]".
int evalIfExpression(const char* text, int* value, EvalIdentifierFn identifier);

// The evaluation proper, without the trace.
int eval_expression(const char* text, int* value, EvalIdentifierFn identifier);
