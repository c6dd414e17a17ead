// The declaration pre-parser (prefix adapre): reads one Ada source file
// quickly for the compilation order and tells which library units it
// declares, which it depends on and which it renames.
//
// It is the parser of ada_grammar.y generated a second time (prefix adapre)
// with the grammar's recording actions in place of the full parser's, over
// the Ada scanner in its quiet mode (no counting, comments or notes, and the
// reserved words of the pre-parse: in Ada 83 also "until" is an identifier).
// The actions keep a stack of the program units the parse is inside in the
// unit-dependency module (adadecl) and hand it the context clause's with list
// and a subunit's parent.
//
// Messages go to the host through the compilation order: code 1 "Unable to
// open file %s." when the text cannot be loaded, code 5 for every syntax
// error ("syntax error - at token ..."), for a stack overflow ("yacc stack
// overflow - at token ...", which ends that file's pre-parse) and for a
// failure of the scanner, which abandons that file (what was recorded before
// stays).
#pragma once

#include <string>

#include "ada/front/adadecl.h"

namespace ada {

// Pre-parses the file into the three lists (replaced); returns 0.
int adaPreparseFile(const std::string& file, AdaNameList& declares, AdaNameList& depends, AdaNameList& renames);
// The same for a text already loaded; file names it in messages.
void adaPreparseText(std::string text, const std::string& file, AdaNameList& declares, AdaNameList& depends,
                     AdaNameList& renames);
// Clears the pre-parse state and the scanner's input (at the start of an
// order run).
void adapre_Reset();
// Dialect code 0 Ada 83, 1 Ada 95, 2 later: the reserved words.
void adapre_DialectSet(int dialect);
// Makes the text the scanner's input from line 1 and keeps the file's name.
void adalexSetFile(std::string text, const std::string& file, int restart);
// Frees the kept file name (end of the full order).
void adapre_Release();

// ---- the grammar's recording actions ----
// A dotted name "a.b", valid until the next file.
const char* adapre_Join(const char* prefix, const char* name);
void adapre_ContextBegin();  // a new, empty with list
void adapre_ContextEnd();    // every open unit ends
void adapre_NamesBegin();    // the start of a list of names
void adapre_NameAdd(const char* name);
void adapre_WithClause(const char* first);  // the first name and the list
void adapre_Separate(const char* parent);
void adapre_GenericFormal(int inside);
// Pushes an entry, unless inside a generic formal part (formal packages
// declare nothing); the first entry after a context clause takes the with
// list and the separate clause's parent.
void adapre_Push(int type, const char* name, int spec, const char* renamed = nullptr);
void adapre_Pop();
void adapre_PushPop(int type, const char* name, int spec, const char* renamed = nullptr);
void adapre_ExceptDepend();
// After an error recovery that may have left a generic formal part.
void adapre_Recovered();

}  // namespace ada
