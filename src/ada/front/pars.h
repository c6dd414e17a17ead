// The Ada parser (prefix pars): the LALR(1) parser generated from
// ada_grammar.y, its state variables and its semantic error reporter.
//
// yyparse reads the tokens of the current file from the scanner and
// recognises its compilation units; on a syntax error it reports "syntax
// error - at token ..." (once until three tokens have been shifted) and
// resynchronises at the next semicolon of a declaration, statement, generic
// formal or compilation unit, or at the ')' of a formal part. Nesting deeper
// than the 500 entries of its stacks ends the parse with "yacc stack
// overflow". The rule actions call the expression module's semantic actions
// (exp_actions.h), the counting module and the comment module; the helpers
// below are the pieces of work that several rules share.
#pragma once

#include "ada/decl/handles.h"
#include "ada/exp/exp_actions.h"
#include "ada/front/ada_tokens.h"

struct Ls;

namespace ada {

// A list of heap copies of handles, as the actions build it for the
// declarations of the most recent declaration.
using ParsHandleList = ExpHandleList;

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

// ---- helpers of the rule actions ----

// Clears parsDeclHandles and sets it to the one handle.
void parsDeclHandlesSet(ASYMHandle handle);
// The end of a declaration that declared objects: the reference origins are
// cleared, the comment module learns of the declarations, one statement.
void parsDeclEnd();
// The end of a type declaration (formal: of a generic formal type).
void parsTypeDeclEnd(int formal);
// An enumeration literal of the type being defined.
void parsEnumLit(ExpToken literal);
// The labels in front of a statement: one more (joined by a blank), freeing.
void parsLabelAdd(const char* label);
void parsLabelsFree();
// The end of a simple statement: its labels are freed, one statement.
void parsStmtEnd();
// The statement identifier in front of a loop or block.
ExpToken parsStmtIdToken();
// The context a unit head keeps to be restored at the unit's end: the file's
// context when the current one is a compilation unit's placeholder.
ASYMHandle parsSavedContext();

enum ParsUnitKind {
  PARS_UNIT_PROCEDURE,
  PARS_UNIT_FUNCTION,
  PARS_UNIT_PACKAGE,
  PARS_UNIT_PACKAGE_RENAMING,
};
// The head of a procedure, function or package (or of the package a
// renaming declares): declares the unit and makes it the context, keeping
// the context to return to in *result; after a library unit's generic
// formal part it completes the generic unit declared at generic instead.
void parsUnitHead(ParsValue* result, ParsUnitKind kind, void* name);
// The word generic at that position: declares the generic unit that the
// generic pre-scan names.
void parsGenericStart(ParsValue* result, int line, int column);
// A body stub of a package, task or protected body.
void parsBodyStub(ParsValue* result, ASYMHandle head);
// A generic instantiation whose head is that.
void parsGenInstan(ParsValue* result, ASYMHandle head, void* name, void* actuals);
// A record extension (private: "with private").
void parsRecordExtension(int isPrivate);
// An expanded name: a new name list (list null) or one more part.
void* parsNameList(void* list, ExpToken part);

enum ParsLogicalOp { PARS_AND, PARS_OR, PARS_XOR, PARS_AND_THEN_COUNT_AFTER, PARS_AND_THEN, PARS_OR_ELSE };
// A logical operator (the operator's token value) between two relations.
void* parsLogical(ParsLogicalOp op, const ParsValue& token, void* left, void* right);
// An aggregate from its ancestor part (or null), first association and list.
void* parsAggr(void* ancestor, void* first, void* rest);
// One more component association or pragma argument.
void* parsAscListAdd(Ls* list, void* association);
void* parsArgListAdd(Ls* list, void* argument);

// Lists the parser makes itself are its own until they are destroyed or
// handed over, so that what an error recovery drops from the value stack is
// destroyed when the parse ends.
Ls* parsListNew(void (*freeItem)(void*));
void parsListDestroy(Ls* list);
// Hands the list over; returns it.
void* parsListRelease(void* list);

enum ParsResetLevel { PARS_RESET_DECL, PARS_RESET_STMT, PARS_RESET_FORMAL, PARS_RESET_FORMAL_DECL, PARS_RESET_UNIT };
// What an error rule resets before the next construct.
void parsErrorReset(ParsResetLevel level);

}  // namespace ada
