// Macro tables of the Ada preprocessor: the names that preprocessor
// conditions may test, and the replacement of names in a condition text by
// their values before the condition is evaluated.
//
// Two modules with the same shape. The Ada module (prefix macro) serves the
// pragma forms and the '#' forms of Ada syntax; its conditions test a name
// with the attribute form Name'defined. The C module (prefix macroC) serves
// the '#' forms of C syntax; its conditions test a name with the operator
// defined. Each has a project table, filled from the project key Defines for
// the whole analysis, and a per-file table that lives for one preprocessor
// call. Names compare without case; a name added again replaces the entry.
//
// An entry without a value (a Defines entry "DEBUG", a per-file definition
// without ":=") expands to "1"; an entry with a value expands to the value.
#pragma once

#include <optional>
#include <string>

namespace ada {

// ---- Ada syntax ----
void macroInit();    // creates an empty project table
void macroFinish();  // destroys both tables
// Parses "NAME", "NAME VALUE" or (flag set) "NAME=VALUE" and adds it to the
// project table; an empty value counts as none.
void macroDefine(const std::string& text, int flag);
void macro_DefineParse(const std::string& text, int flag, std::string& name, std::string& value);
void macroDefineAdd(const std::string& name, const std::optional<std::string>& value);
void macroFileBegin();  // a new, empty per-file table
void macroFileEnd();    // drops the per-file table
void macroFileDefine(const std::string& name, const std::optional<std::string>& value);
// 1 when the first lexeme after blanks and tabs is a name of either table.
int macroIsDefined(const std::string& text);
// The condition with every name replaced: Name'defined by "1" or "0", a
// name with a value by the value, a name without one by "1"; unknown names
// stay.
std::string macroExpandLine(const std::string& text);

// ---- C syntax ----
void macroCInit();    // creates an empty project table
void macroCFinish();  // destroys both tables
// As macroDefine; nothing is added while the project table does not exist.
void macroCDefine(const std::string& text, int flag);
void macroC_DefineParse(const std::string& text, int flag, std::string& name, std::string& value);
void macroC_DefineAdd(const std::string& name, const std::optional<std::string>& value);
void macroCFileBegin();
void macroCFileEnd();
int macroCIsDefined(const std::string& text);
// As macroExpandLine for C conditions: comments are dropped and, with the
// flag set, "defined NAME" and "defined(NAME)" become "1" or "0".
std::string macroCExpandLine(const std::string& text, int definedFlag);

}  // namespace ada
