// The preprocessor's macros: the table of definitions in force while one
// translation unit is preprocessed, and the expander that rewrites text with
// them.
//
// Definitions come from project texts (the keys Defines, C_MSVCDefines and
// Undefines, macro list files named "@file", the compiler definition's Macro
// lines) and from #define, #undef, #assert and unassert lines. The table
// exists only while a translation unit is open: definitions made while no
// file is open wait in the pending list, and the first macroFileBegin of each
// translation unit enters them into a new table; the final macroFileEnd
// destroys it. With include caching on, every include's definitions and
// undefinitions are recorded so that a later translation unit that skips the
// cached include can replay them (macroFileReuse).
//
// Definitions are reference counted heap records of the tagged allocator;
// the table, the pending list and the cache records each hold a reference.
//
// Debug flags of the module: macro:check, define, expandline, expand,
// expand2, expand3 and file (expand3 implies expand2, which implies expand).
#pragma once

class MacroRefListener;

// One definition. Texts are tagged heap strings owned by the record.
struct MacroDefine {
  int refs;          // the record is freed when the last reference goes
  int project;       // 1: from the project settings or the compiler definition
  char* text;        // the normalised text it was made from
  char* name;
  char* body;        // NULL when the parameter list has no closing ')'
  int paramCount;    // 0 for an object-like macro
  char** params;     // paramCount names
  char* paramText;   // what stood between the parentheses, blanks removed;
                     // NULL for an object-like macro
  int variadic;      // 1: the last parameter (`...` as __VA_ARGS__, or
                     // `name...`) takes every argument beyond the others
};

// Set-up and the analysis lifecycle.
void macro_debugInit();              // registers the debug flags once per process
void macroInit();                    // empty pending list, translation-unit counter 0
void macroFinish();                  // ends the analysis and clears the module state
void macroSetCacheInclude(int on);   // project key C_CacheInclude

// Definitions. nameValue 1 accepts the project form NAME=VALUE; project 1
// marks definitions from the project settings or the compiler definition.
// A text beginning with '#' is an assertion; a project text (nameValue 1)
// beginning with '@' names a macro list file.
void macroDefine(const char* text, int nameValue, int project);
void macroUndefine(const char* text);
void macroAssert(const char* text, int project);
// Macro list files: one definition (or name) per line, each line optionally
// written as a #define (#undef) directive.
void macroDefineFile(const char* name, int project);
void macroUndefineFile(const char* name);

// Where the analysis driver hands over its settings: each entry of a
// NULL-terminated list (NULL: none) to macroDefine(entry, 1, project) or
// macroUndefine(entry) in order. Used for Defines and C_MSVCDefines
// (project 1), a file's own Defines (project 0), the compiler definition's
// Macro values (project 1) and Undefines.
void macroDefineList(const char* const* entries, int project);
void macroUndefineList(const char* const* entries);
// The directory against which relative list-file names are made absolute
// (the open database's directory); NULL: the current directory. Cleared by
// macroFinish.
void macroSetProjectDir(const char* directory);
// Called with the absolute name of a macro list file that cannot be read
// (the host message "macro list file unreadable"). Kept across analyses.
using MacroListFileErrorFn = void (*)(const char* name);
void macroSetListFileErrorHandler(MacroListFileErrorFn handler);
// The preprocessor's current position, for __FILE__ and __LINE__; each out
// parameter may be NULL. Without a source the name is that of the innermost
// open file and the line 0. Kept across analyses.
using MacroPositionFn = void (*)(const char** name, unsigned long* line, unsigned long* column);
void macroSetPositionSource(MacroPositionFn source);

// Queries.
int macroCheckDefined(const char* name);    // in the table, or a system name
int macroCheckUndefined(const char* name);  // !macroCheckDefined
// 1 when the name is in the table with the project flag; *value (may be
// NULL) then points at its body, owned by the definition, else is NULL.
int macroCheckDefinedProj(const char* name, const char** value);
MacroDefine* macro_lookup(const char* name);  // NULL also when no table exists
// 1 when the name is a system name (__KENC__, __LINE__, __FILE__, __DATE__,
// __TIME__, __STDC__ in C, __cplusplus in C++) while a file is open; with
// text non-NULL *text receives the replacement as a new tagged text.
int macro_lookupSystem(const char* name, char** text);

// Definition records.
MacroDefine* macro_defineAlloc(const char* text, int nameValue, int project);
MacroDefine* macro_defineCopy(MacroDefine* definition);  // one more reference
void macro_defineFree(MacroDefine* definition);          // one reference less

// Files of a translation unit.
void macroFileBegin(const char* name, int cplusplus);  // any file is opened
void macroFileEnd();                                  // an include or the source ends
void macroFileReuse(const char* name);                // a cached include is not read

// Expansion.
//
// macroExpand: *cursor points at an identifier in source text. When it names
// an expandable macro, returns the full expansion of the invocation as a new
// tagged text (empty when it expands to nothing) and moves *cursor past the
// name and, for a function-like macro, its argument list, which may
// continue on following lines. Otherwise returns NULL and leaves *cursor.
char* macroExpand(const char** cursor, MacroRefListener* listener);
// A new tagged text: the line with every macro expanded and every defined
// test, sizeof and macro with an empty body replaced (and with assertions on,
// every #name(value) assertion test); a copy of the line when nothing
// changed. Used for #if, #elif and #include lines.
char* macroExpandLine(const char* text, MacroRefListener* listener, int assertions);
// macroExpandLine for the listener's sake only.
void macroRefLine(const char* text, MacroRefListener* listener, int assertions);
