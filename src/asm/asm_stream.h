// Macro expansion of one line of C-style text.
//
// The text is cut into tokens; `defined` and `sizeof` are folded to "1" or
// "0", a defined macro with an empty value met in the text as written
// becomes "1", and every macro is replaced by its value with its arguments
// substituted (pre-expanded, unexpanded for '##', stringized for '#'). Each
// identifier carries the set of macros whose expansion produced it, and a
// macro in that set is not expanded again there.
//
// Macros are looked up through the symbol handler; only macros whose
// defined flag is set count. Lives in namespace Asm: the C preprocessor has
// functions of the same names.
#pragma once

#include <string>

namespace Asm {

class Symbol;

// The expanded text: a copy of the text when nothing was replaced, empty
// for an empty text.
std::string macroExpandLine(const char* text, Symbol* symbolHandler);

// The expansion of a macro call met in the source text: as macroExpandLine,
// except that a macro with an empty value expands to nothing (the "1" of a
// condition would put text into the source that is not there).
std::string macroExpandCall(const char* text, Symbol* symbolHandler);

}  // namespace Asm
