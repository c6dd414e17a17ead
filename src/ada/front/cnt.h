// The counting module of the Ada analyzer (prefix cnt): lines, statements,
// complexity and nesting of every file and program unit.
//
// One record of counts per open file or program unit, on a stack whose top
// is the innermost unit. The scanner reports each line end (blank, code,
// comment, code with comment), and every record on the stack counts it; the
// parser reports statements, unit heads and ends, and decision points. A
// unit is complete when the parser has seen its declaration end
// (cntDeclUnit), but its record stays until the scanner reports the next
// line end that is not blank, so that the line holding the end is counted
// in the unit; the record then goes to the metrics callback. Hooks called
// while no file is open (empty stack) do nothing.
//
// Also kept here: the settings of the database writer, the record-component
// option of the expression module, and two helpers of the parser.
#pragma once

#include "ada/decl/ac.h"
#include "ada/decl/handles.h"

namespace ada {

// The counts of one file or program unit.
struct CntRecord {
  ASYMHandle owner;  // the declaration the counts belong to; null until known
  AcUnitCounts counts;
  bool executable = false;  // in the unit's sequence of statements
  bool unclaimed = false;   // a compilation unit's record not yet taken by its head
  bool noBody = false;      // a declaration without a body
};

// Receives each completed record (the record is freed afterwards).
using CntMetricsCallback = void (*)(const CntRecord& record);

// ---- set-up and files ----
void cntInit(CntMetricsCallback callback);
void cntFinish();
void cntRunStart();
void cntCountForLoopsSet(int flag);       // Ada_CplxCountForLoops, default 1
void cntCountConditionsSet(int flag);     // Ada_CplxCountConditions, default 0
void cntCountExcpHandlersSet(int flag);   // Ada_CplxCountExcpHandlers, default 1
// Drops what a previous file left and opens the file's record.
void cntFileStart();
// Closes the units still waiting with one more code line, then hands the
// file's record, owned by the handle, to the callback.
void cnt_EndFile(const ASYMHandle& file, int lastLine);
void cntCompUnitStart();

// ---- scanner hooks ----
void cntCommentLine(int line);
void cntCodeCommentLine(int line);
void cntCodeLine(int line);
void cntBlankLine(int line);

// ---- parser hooks: units and statements ----
// flag 1 for a subprogram, task body or entry body, 0 for the others.
void cntUnitStart(int flag);
void cntDeclUnit(const ASYMHandle& unit);
void cntSemicolon(int flag);
void cntBeginLine(int line);
void cntBodyEnd();
void cntBlockEnd();
void cntPackageBegin();
void cntDeclNoBody();

// ---- parser hooks: decision points ----
void cntIf();
void cntElsif();
void cntIfEnd();
void cntCase();
void cntCaseWhen();
void cntCaseEnd();
void cntLoopWhile();
void cntLoopFor();
void cntLoop();
void cntLoopEnd();
void cntBlockBegin();
void cntBlockNestEnd();
void cntExitWhen();
void cntLogicalOp();
void cntShortCircuit();
void cntSelect();
void cntSelectElse();
void cntSelectOr();
void cntThenAbort();
void cntSelectEnd();
void cntHandler();
void cntAcceptDo();
void cntAcceptDoEnd();

// ---- kept with the module ----
// Settings of the database writer.
void kdbiStoreSet(ALStore* store);
void kdbiLanguageSet(int language);
void kdbiLexingSet(int flag);
ALStore* kdbiStoreGet();
int kdbiLanguageGet();
int kdbiLexingGet();
// The record-component references option (project key RefRecordComps):
// kept for the expression module and handed to the resolver.
void expRefRecordCompsSet(int flag);
int expRefRecordCompsGet();
// 1 when the handle's declaration is the placeholder of a compilation unit
// (internal kind 6).
int exp_IsCompUnitPlaceholder(const ASYMHandle& handle);
// After a subprogram's formal part: records the inherited operations it
// overrides.
void exp_SubprogParamsDone(const ASYMHandle& subprogram);
// List free callback of component associations.
void exp_CBCmponAscFree(void* association);

}  // namespace ada
