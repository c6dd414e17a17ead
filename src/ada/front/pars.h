// The Ada parser (prefix pars): the LALR(1) parser generated from
// ada_grammar.y, its state variables and its semantic error reporter.
//
// yyparse reads the tokens of the current file from the scanner and
// recognises its compilation units; on a syntax error it reports "syntax
// error - at token ..." (once until three tokens have been shifted) and
// resynchronises at the next semicolon of a declaration, statement, generic
// formal or compilation unit, or at the ')' of a formal part. Nesting deeper
// than the 500 entries of its stacks ends the parse with "yacc stack
// overflow". The rule actions that declare and resolve through the
// expression module come with that module; here the grammar carries the
// actions the parse itself needs.
#pragma once

#include <list>
#include <memory>

#include "ada/decl/handles.h"
#include "ada/front/ada_tokens.h"

namespace ada {

// A list of heap copies of handles, as the actions build it for the
// declarations of the most recent declaration.
using ParsHandleList = std::list<std::unique_ptr<ASYMHandle>>;

// The parser's state variables, read and written by the rule actions.
struct ParsState {
  ASYMHandle context;       // the scope the semantic actions declare into
  ASYMHandle savedContext;  // to return to after a library unit's generic formal part
  ASYMHandle typeDecl;      // the type being declared
  ASYMHandle typeDef;       // the type definition under construction
  int typeLine = 0;
  int typeColumn = 0;
  ParsHandleList* declHandles = nullptr;  // owned
  char* labels = nullptr;                 // owned (tagged allocator)
  void* contextItems = nullptr;
  void* subunitParent = nullptr;
  int privateUnit = 0;
  int genericUnit = 0;
  int genericFormal = 0;
  int hasInit = 0;
  int inCondition = 0;
  int aggrDepth = 0;
  int loopKind = 0;
  int isType = 0;
  int useType = 0;
  void* caseNode = nullptr;
  ParsValue stmtId{};
  int taskEndLine = 0;
  int taskEndColumn = 0;
  ASYMHandle repClause;
  int reportErrors = 1;
  int trace = 0;
};
ParsState& parsState();

void parsInit();
void parsReset();
void parsFinish();
// 0 when the input was accepted, 1 when the parse was abandoned.
int yyparse();
// The syntax errors reported by the last parse.
int parsErrorCount();

ASYMHandle parsContextGet();
ParsHandleList* parsDeclHandlesGet();
// A new list holding one copy of the handle.
ParsHandleList* yacc_HandleToList(ASYMHandle handle);
// Destroys parsDeclHandles.
void parsDeclHandlesClear();

// Turns the expression module's current error into a message for the host
// (code 15) when it is one of the unit-level errors.
void parsSemErrReport();

}  // namespace ada
