// The semantic actions of the expression module as the Ada parser calls them.
//
// The parser's rule actions reach the expression module only through the
// object that expActions() returns, one virtual operation per semantic
// action, named after the action and taking its arguments in the parser's
// order. The base class is the placeholder (of parser-only runs, and of the
// analysis for the actions not written yet): every operation succeeds
// (status 0) and gives nothing back, so that out values keep what the parser
// put in them (null, or the handle they held); only the frame's own actions
// (the lookup switches, the reference origin, handle comparison, the release
// of an association) do their work. The analysis runs ExpSemanticActions
// (below); tests install an object that records the calls.
//
// Argument conventions: a handle is passed by value; a node of the module (a
// name, an expression, a range, a list ...) is an untyped pointer that the
// parser carries on its value stack and hands back; an out node or handle
// is written by the action; a token passes its text (null for a position
// without a text), line and column. A list that the parser builds and then
// hands over (the arguments of a pragma) belongs to the action from then on.
#pragma once

#include "ada/decl/handles.h"
#include "ada/exp/exp.h"

namespace ada {

// A token or a name with its position.
struct ExpToken {
  const char* text = nullptr;
  int line = 0;
  int column = 0;
};

// X(name, (parameters), (arguments)): every semantic action of the parser.
// clang-format off
// The rows not wired yet, by the group of actions they belong to.
// Objects, numbers, components, discriminants, parameters and variant parts.
#define KW_EXP_PENDING_OBJECT_ACTIONS(X)

// Renamings, exceptions, enumeration literals, subtype declarations and indications, type ends, private parts, formal subprogram defaults.
#define KW_EXP_PENDING_RENAME_ACTIONS(X)

// Type definitions.
#define KW_EXP_PENDING_TYPE_ACTIONS(X)

// Statements, body ends, end-name mode, representation clauses.
#define KW_EXP_PENDING_STMT_ACTIONS(X)

// Tasks, protected units, entries, generic units and instantiations.
#define KW_EXP_PENDING_TASK_ACTIONS(X)

#define KW_EXP_PLACEHOLDER_ACTIONS(X) \
  KW_EXP_PENDING_OBJECT_ACTIONS(X) \
  KW_EXP_PENDING_RENAME_ACTIONS(X) \
  KW_EXP_PENDING_TYPE_ACTIONS(X) \
  KW_EXP_PENDING_STMT_ACTIONS(X) \
  KW_EXP_PENDING_TASK_ACTIONS(X)

// ---- the wired lists ----
// Rows whose actions ExpSemanticActions carries out with the expression
// module's functions; in the base class they are placeholders like the rest
// (parser-only runs have no store to resolve against).
//
// Wiring a row: move it from its KW_EXP_PENDING_<GROUP>_ACTIONS list above
// into the wired list of its group (KW_EXP_<GROUP>_ACTIONS below).
// Then, in a source file of the list's own folder, define the rows with
// KW_EXP_WIRED_ROW (exp_rows.h) and a traits function of the list, which
// says for each row what its out node is and which arguments stay the
// parser's; functions named otherwise than their row get an alias in
// namespace ada::exp_rows there. Nothing else needs editing.

// The name, prefix, function result and index constraint actions
// (expr/exp_names.h, exp_attrs.h, exp_prefix.h; rows in expr/exp_rows.cpp).
#define KW_EXP_NAME_ACTIONS(X) \
  X(exp_DscrRngListAdd, (void* constraint, void* range), (constraint, range)) \
  X(exp_NameCompoundResolve, (ASYMHandle context, void* names, void** out), (context, names, out)) \
  X(exp_NameSimNResolve, (ASYMHandle context, ASYMHandle type, int line, int column, const char* text, void** out), (context, type, line, column, text, out)) \
  X(exp_TypeRefSeenClear, (), ()) \
  X(exp_TypeRefSeenSet, (), ()) \
  X(expContextItemUseCl, (void* items, void* names, int useType), (items, names, useType)) \
  X(expFuncReturnAccess, (ASYMHandle context, ASYMHandle def, ASYMHandle access), (context, def, access)) \
  X(expFuncReturnTyMk, (ASYMHandle context, ASYMHandle def, int notNull, void* typeMark), (context, def, notNull, typeMark)) \
  X(expIdxConstrt, (void** out), (out)) \
  X(expNameAttr, (void* attr, void** out), (attr, out)) \
  X(expNameCharacterLiteral, (ASYMHandle context, int line, int column, const char* text, void** out), (context, line, column, text, out)) \
  X(expNameOpSymbol, (ASYMHandle context, int line, int column, const char* text, void** out), (context, line, column, text, out)) \
  X(expNameSelectedCmpon, (void* prefix, void* selector, void** out), (prefix, selector, out)) \
  X(expNameSimNArrow, (ASYMHandle context, int line, int column, const char* text, void** out), (context, line, column, text, out)) \
  X(expNameUnresolved, (void* name, void** out), (name, out)) \
  X(expNullCmponList, (ASYMHandle def), (def)) \
  X(expPrefix, (void* name, void** out), (name, out)) \
  X(expSelectorALL, (ExpToken token, void** out), (token, out)) \
  X(expSelectorCharLit, (ExpToken token, void** out), (token, out)) \
  X(expSelectorOpSymbol, (ExpToken token, void** out), (token, out)) \
  X(expSelectorSimN, (ExpToken token, void** out), (token, out)) \
  X(expTypeId, (ASYMHandle context, int genericUnit, ExpToken name, ASYMHandle* out), (context, genericUnit, name, out)) \
  X(expUArrDef, (void* indexes, void** out), (indexes, out))

// The actions the frame of the module carries out itself, whatever is
// installed: the lookup switches (exp_RslvFlagClear: unresolved simple
// names create no unknown entity until exp_ResolveStateReset), the
// reference origin of a type, the release of a component association and of
// a dotted name the parser drops (a generic unit's name at its own head).
#define KW_EXP_FRAME_ACTIONS(X) \
  X(expRefOriginSetEntity, (ASYMHandle entity), (entity)) \
  X(exp_StringRefListFree, (void* list), (list)) \
  X(exp_MatchModeOff, (), ()) \
  X(exp_MatchModeReset, (), ()) \
  X(exp_MatchModeSet, (), ()) \
  X(exp_ResolveStateReset, (), ()) \
  X(exp_RslvFlagClear, (), ()) \
  X(rslvFreeCmponAsc, (void* association), (association)) \
  X(rslvOptionSet, (int flag), (flag))

// The expression actions: calls, operators, primaries, aggregates, choices,
// allocators, ranges and constraints, and the lists the parser builds of
// them (expr/exp_calls.h, exp_ops.h, exp_primary.h, exp_aggr.h,
// exp_ranges.h; rows in expr/exp_rows.cpp).
#define KW_EXP_EXPR_ACTIONS(X) \
  X(expAddressClause, (void* name, void* expr), (name, expr)) \
  X(expAggrCreate, (void* ancestor, void* list, void** out), (ancestor, list, out)) \
  X(expAllocNEWSubtype, (ASYMHandle context, void* typeMark, void* aggr, void** out), (context, typeMark, aggr, out)) \
  X(expAllocNewQualifiedExpr, (void* typeMark, void* aggr, void** out), (typeMark, aggr, out)) \
  X(expAttrDsgACCESS, (ExpToken token, void** out), (token, out)) \
  X(expAttrDsgDELTA, (ExpToken token, void** out), (token, out)) \
  X(expAttrDsgDIGITS, (ExpToken token, void** out), (token, out)) \
  X(expAttrDsgRANGE, (ExpToken token, void** out), (token, out)) \
  X(expAttrDsgSimN, (ExpToken token, void** out), (token, out)) \
  X(expAttrPrefixAttrDsg, (void* prefix, void* designator, void** out), (prefix, designator, out)) \
  X(expChoiceNameRngC, (void* name, void* range, void** out), (name, range, out)) \
  X(expChoiceOthers, (void** out), (out)) \
  X(expChoiceSimExpr, (void* expr, void** out), (expr, out)) \
  X(expChoiceSimExprSimExpr, (void* low, void* high, void** out), (low, high, out)) \
  X(expCmponAscExpr, (void* choices, void* expr, void** out), (choices, expr, out)) \
  X(expCmponAscNameRngC, (void* name, void* range, void** out), (name, range, out)) \
  X(expCmponAscSimExprSimExpr, (void* low, void* high, void** out), (low, high, out)) \
  X(expConstrtAggr, (void* aggr, void** out), (aggr, out)) \
  X(expConstrtFixedPointC, (void* constraint, void** out), (constraint, out)) \
  X(expConstrtFltgPointC, (void* constraint, void** out), (constraint, out)) \
  X(expConstrtRngC, (void* range, void** out), (range, out)) \
  X(expDeltaConstrt, (void* delta, void* digits, void* range, void** out), (delta, digits, range, out)) \
  X(expDigitsConstrt, (void* digits, void* range, void** out), (digits, range, out)) \
  X(expExcptChoiceName, (void* name, void** out), (name, out)) \
  X(expExprAndRel, (ASYMHandle context, int line, int column, void* left, void* right, void** out), (context, line, column, left, right, out)) \
  X(expExprOrRel, (ASYMHandle context, int line, int column, void* left, void* right, void** out), (context, line, column, left, right, out)) \
  X(expExprRel, (void* rel, void** out), (rel, out)) \
  X(expExprXorRel, (ASYMHandle context, int line, int column, void* left, void* right, void** out), (context, line, column, left, right, out)) \
  X(expFactorABS, (ASYMHandle context, int line, int column, void* primary, void** out), (context, line, column, primary, out)) \
  X(expFactorEXP, (ASYMHandle context, int line, int column, void* left, void* right, void** out), (context, line, column, left, right, out)) \
  X(expFactorNOT, (ASYMHandle context, int line, int column, void* primary, void** out), (context, line, column, primary, out)) \
  X(expFactorPri, (void* primary, void** out), (primary, out)) \
  X(expIterWhile, (int line, int column, void* cond, void** out), (line, column, cond, out)) \
  X(expNameIdxedCmpon, (void* prefix, void* aggr, void** out), (prefix, aggr, out)) \
  X(expPriAggr, (ASYMHandle context, void* aggr, void** out), (context, aggr, out)) \
  X(expPriAlloc, (void* alloc, void** out), (alloc, out)) \
  X(expPriName, (void* name, void** out), (name, out)) \
  X(expPriNull, (ASYMHandle context, const char* text, void** out), (context, text, out)) \
  X(expPriNumLit, (ASYMHandle context, const char* text, void** out), (context, text, out)) \
  X(expPriQualifiedExpr, (void* expr, void** out), (expr, out)) \
  X(expQualifiedExprPrefixAggr, (void* prefix, void* aggr, void** out), (prefix, aggr, out)) \
  X(expRelSimExpr, (void* expr, void** out), (expr, out)) \
  X(expRelSimExprINRng, (void* expr, int negated, void* range, void** out), (expr, negated, range, out)) \
  X(expRelSimExprRelOpSimExpr, (ASYMHandle context, int line, int column, void* left, const char* op, void* right, void** out), (context, line, column, left, op, right, out)) \
  X(expRngCRANGERng, (void* range, void** out), (range, out)) \
  X(expRngName, (void* name, void** out), (name, out)) \
  X(expRngSimExpr, (void* expr, void** out), (expr, out)) \
  X(expRngSimExprSimExpr, (void* low, void* high, void** out), (low, high, out)) \
  X(expSimExprAddOp, (ASYMHandle context, int line, int column, void* left, const char* op, void* right, void** out), (context, line, column, left, op, right, out)) \
  X(expSimExprTerm, (void* term, void** out), (term, out)) \
  X(expSimExprUnaryOp, (ASYMHandle context, int line, int column, const char* op, void* term, void** out), (context, line, column, op, term, out)) \
  X(expStringRefCreate, (ExpToken name, void** out), (name, out)) \
  X(expTermFactor, (void* factor, void** out), (factor, out)) \
  X(expTermTermMulOpFactor, (ASYMHandle context, int line, int column, void* left, const char* op, void* right, void** out), (context, line, column, left, op, right, out)) \
  X(exp_ChoiceListCreate, (void** out), (out)) \
  X(exp_CmponAscListFree, (void* association), (association)) \
  X(exp_ContextListCreate, (void** out), (out)) \
  X(exp_DeclContextSet, (), ()) \
  X(exp_ExprExprANDTHENRel, (ASYMHandle context, int line, int column, void* left, void* right, void** out), (context, line, column, left, right, out)) \
  X(exp_ExprExprORELSERel, (ASYMHandle context, int line, int column, void* left, void* right, void** out), (context, line, column, left, right, out)) \
  X(exp_ExprListAdd, (void* list, int position, void* expr), (list, position, expr)) \
  X(exp_ExprListCreate, (void** out), (out)) \
  X(exp_GenAscListCreate, (void** out), (out)) \
  X(exp_HandlerContextSet, (), ()) \
  X(exp_InterfaceListAdd, (void* list, int position, void* subtype), (list, position, subtype)) \
  X(exp_InterfaceListCreate, (void** out), (out)) \
  X(exp_NameListAdd, (void* list, int position, void* name), (list, position, name)) \
  X(exp_NameListCreate, (void** out), (out)) \
  X(exp_RaiseContextSet, (), ()) \
  X(exp_StringRefListAdd, (void* list, int position, void* ref), (list, position, ref)) \
  X(exp_StringRefListCreate, (void** out), (out))

// The actions of compilation units, context clauses, packages and
// subprograms (units/).
#define KW_EXP_UNIT_ACTIONS(X) \
  X(expBodyStub, (ASYMHandle context), (context)) \
  X(expCompUnit, (ASYMHandle file, ASYMHandle* out), (file, out)) \
  X(expDeclUseCl, (ASYMHandle context, int formal, void* names, int useType), (context, formal, names, useType)) \
  X(expDscrRngNameRngC, (void* name, void* range, void** out), (name, range, out)) \
  X(expDscrRngRng, (void* range, void** out), (range, out)) \
  X(expEndName, (ASYMHandle context, int line, int column, void* name), (context, line, column, name)) \
  X(expEntryFamilyD, (ASYMHandle context, void* range), (context, range)) \
  X(expFunctionDesignator, (ASYMHandle context, void* name, int zero1, int zero2, void* items, void* parent, int privateUnit, int genericFormal, ASYMHandle* out), (context, name, zero1, zero2, items, parent, privateUnit, genericFormal, out)) \
  X(expPackageBody, (ASYMHandle context, void* name, void* items, void* parent, ASYMHandle* out), (context, name, items, parent, out)) \
  X(expPackageSpec, (ASYMHandle context, void* name, void* items, int privateUnit, int genericFormal, ASYMHandle* out), (context, name, items, privateUnit, genericFormal, out)) \
  X(expProcedureId, (ASYMHandle context, void* name, void* items, void* parent, int privateUnit, int genericFormal, ASYMHandle* out), (context, name, items, parent, privateUnit, genericFormal, out)) \
  X(expRecordExtPrivate, (ASYMHandle def), (def)) \
  X(expSubprogBody, (ASYMHandle context, int stub), (context, stub)) \
  X(expSubprogD, (ASYMHandle context, int isAbstract, int isNull), (context, isAbstract, isNull)) \
  X(expWithCl, (void* items, void* names), (items, names)) \
  X(exp_RefRecordingOff, (), ()) \
  X(exp_RefRecordingOn, (), ())

// The declaration actions (decls/): objects and parameters; renamings,
// exceptions, literals and subtypes; type definitions.
#define KW_EXP_OBJECT_ACTIONS(X) \
  X(expCmponD, (ASYMHandle type, ASYMHandle def, void* ids, void** out), (type, def, ids, out)) \
  X(expCmponDArray, (ASYMHandle type, ASYMHandle def, void* decl, int aliased, void* subtype, void* init, int hasInit, ExpHandleList** out), (type, def, decl, aliased, subtype, init, hasInit, out)) \
  X(expCmponDTypeInit, (ASYMHandle type, ASYMHandle def, void* decl, int aliased, ASYMHandle access, void* init, int hasInit, ExpHandleList** out), (type, def, decl, aliased, access, init, hasInit, out)) \
  X(expDiscrSpec, (ASYMHandle type, void* ids, void** out), (type, ids, out)) \
  X(expDiscrSpecTypeInit, (ASYMHandle type, void* decl, void* init, void* typeMark, int hasInit, ExpHandleList** out), (type, decl, init, typeMark, hasInit, out)) \
  X(expDiscrSpecTypeInitAlt, (ASYMHandle type, void* decl, ASYMHandle access, void* init, int hasInit, ExpHandleList** out), (type, decl, access, init, hasInit, out)) \
  X(expNumberD, (ASYMHandle context, void* decl, int aliased, void* expr, ExpHandleList** out), (context, decl, aliased, expr, out)) \
  X(expObjectD, (ASYMHandle context, void* ids, void** out), (context, ids, out)) \
  X(expObjectDAnonAccess, (ASYMHandle context, void* decl, int constant, int aliased, ASYMHandle access, void* init, int hasInit, ExpHandleList** out), (context, decl, constant, aliased, access, init, hasInit, out)) \
  X(expObjectDArray, (ASYMHandle context, void* decl, int constant, int aliased, void* array, void* init, int hasInit, ExpHandleList** out), (context, decl, constant, aliased, array, init, hasInit, out)) \
  X(expObjectDTypeInit, (ASYMHandle context, void* decl, int constant, int aliased, void* subtype, void* init, int hasInit, ExpHandleList** out), (context, decl, constant, aliased, subtype, init, hasInit, out)) \
  X(expPrmSpec, (ASYMHandle context, ASYMHandle type, ASYMHandle def, void* ids, void** out), (context, type, def, ids, out)) \
  X(expPrmSpecTypeInit, (ASYMHandle context, ASYMHandle type, ASYMHandle def, void* decl, void* init, void* typeMark, int mode, int notNull, int hasInit, ExpHandleList** out), (context, type, def, decl, init, typeMark, mode, notNull, hasInit, out)) \
  X(expPrmSpecTypeInitAlt, (ASYMHandle context, ASYMHandle type, ASYMHandle def, void* decl, ASYMHandle access, void* init, int hasInit, ExpHandleList** out), (context, type, def, decl, access, init, hasInit, out)) \
  X(expVariant, (ASYMHandle def, void* choices, ASYMHandle* out), (def, choices, out)) \
  X(expVariantPart, (ASYMHandle type, ASYMHandle def, ExpToken name, ASYMHandle* out), (type, def, name, out)) \
  X(exp_RefOriginsClear, (), ()) \
  X(exp_RefOriginsSet, (void* decls), (decls)) \
  X(decOverrideRefsAdd, (DeclEntity* subprogram), (subprogram))
#define KW_EXP_RENAME_ACTIONS(X) \
  X(expEnumLit, (ASYMHandle type, ASYMHandle def, ExpToken literal, ASYMHandle* out), (type, def, literal, out)) \
  X(expException, (ASYMHandle context, void* decl, void* renamed, ExpHandleList** out), (context, decl, renamed, out)) \
  X(expExptnD, (ASYMHandle context, void* decl, ExpHandleList** out), (context, decl, out)) \
  X(expIdxSubtyDef, (void* name, void** out), (name, out)) \
  X(expRenameObject, (ASYMHandle context, void* decl, void* typeMark, void* name, ExpHandleList** out), (context, decl, typeMark, name, out)) \
  X(expRenameObjectAlt, (ASYMHandle context, void* decl, ASYMHandle access, void* name, ExpHandleList** out), (context, decl, access, name, out)) \
  X(expRenamePackage, (ASYMHandle context, void* name), (context, name)) \
  X(expRenamePackageRef, (ASYMHandle unit, int line, int column), (unit, line, column)) \
  X(expRenameSubprog, (ASYMHandle context, void* name), (context, name)) \
  X(expSubprogDefaultBox, (ASYMHandle context), (context)) \
  X(expSubprogDefaultName, (ASYMHandle context, void* name), (context, name)) \
  X(expSubprogDefaultNone, (ASYMHandle context), (context)) \
  X(expSubtyD, (ASYMHandle context, ExpToken name, ASYMHandle* out), (context, name, out)) \
  X(expSubtyIndTyMk, (ASYMHandle context, ASYMHandle subtype, void* indication), (context, subtype, indication)) \
  X(expSubtyIndTyMkConstrt, (int notNull, void* typeMark, void* constraint, void** out), (notNull, typeMark, constraint, out)) \
  X(exp_PendingDiscrimsClear, (), ()) \
  X(exp_PrivatePartStart, (ASYMHandle context), (context)) \
  X(exp_RenameLookupSet, (ASYMHandle context), (context))
#define KW_EXP_TYPE_ACTIONS(X) \
  X(expAccessProtSubprogTyDef, (ASYMHandle type, int isProtected, int line, int column, int zero, ASYMHandle* def), (type, isProtected, line, column, zero, def)) \
  X(expAccessSubprogTyDef, (ASYMHandle type, int isProtected, int line, int column, int zero, ASYMHandle* def), (type, isProtected, line, column, zero, def)) \
  X(expAccessTyDef, (ASYMHandle type, int notNull, int accessMod, void* subtype), (type, notNull, accessMod, subtype)) \
  X(expAnonAccessFuncHead, (ASYMHandle context, int notNull, int isProtected, int line, int column, ASYMHandle* def), (context, notNull, isProtected, line, column, def)) \
  X(expAnonAccessFuncReturnAccess, (ASYMHandle def, ASYMHandle access), (def, access)) \
  X(expAnonAccessFuncReturnTyMk, (ASYMHandle def, void* typeMark), (def, typeMark)) \
  X(expAnonAccessObjDef, (ASYMHandle context, int notNull, int accessMod, void* subtype, int line, int column, ASYMHandle* out), (context, notNull, accessMod, subtype, line, column, out)) \
  X(expAnonAccessProcDef, (ASYMHandle context, int notNull, int isProtected, int line, int column, ASYMHandle* def), (context, notNull, isProtected, line, column, def)) \
  X(expArrayTyDefUncnstrnd, (ASYMHandle type, void* indexes, int aliased, void* subtype, int line, int column), (type, indexes, aliased, subtype, line, column)) \
  X(expCArrDef, (void* index, int aliased, void* subtype, void** out), (index, aliased, subtype, out)) \
  X(expCArrDefAlt, (void* index, int aliased, ASYMHandle access, void** out), (index, aliased, access, out)) \
  X(expDerivedTyDef, (ASYMHandle type, int isAbstract, void* subtype, void* interfaces, int line, int column, ASYMHandle* def), (type, isAbstract, subtype, interfaces, line, column, def)) \
  X(expEnumTyDef, (ASYMHandle type, int line, int column, ASYMHandle* def), (type, line, column, def)) \
  X(expFixedPointTyDef, (ASYMHandle type, void* constraint, int line, int column), (type, constraint, line, column)) \
  X(expFloatPointTyDef, (ASYMHandle type, void* constraint, int line, int column), (type, constraint, line, column)) \
  X(expGenFormalTyDef, (ASYMHandle type, int line, int column, int kind), (type, line, column, kind)) \
  X(expIntegerTyDef, (ASYMHandle type, void* range, int line, int column), (type, range, line, column)) \
  X(expInterfaceTyDef, (ASYMHandle type, int limited, int task, int isProtected, int synchronized, void* interfaces, int line, int column), (type, limited, task, isProtected, synchronized, interfaces, line, column)) \
  X(expModularTyDef, (ASYMHandle type, void* expr, int line, int column), (type, expr, line, column)) \
  X(expPrivTyDef, (ASYMHandle type, int discriminants, int isAbstract, int tagged, int limited, int line, int column), (type, discriminants, isAbstract, tagged, limited, line, column)) \
  X(expRecTyDef, (ASYMHandle type, int line, int column, int isAbstract, int tagged, int limited, ASYMHandle* def), (type, line, column, isAbstract, tagged, limited, def)) \
  X(expSubtyIndApply, (ASYMHandle type, void* array, int line, int column), (type, array, line, column))

// The statement actions and representation clauses (stmts/).
#define KW_EXP_STMT_ACTIONS(X) \
  X(expAcceptEntryIdx, (ASYMHandle context, const char* labels, void* index), (context, labels, index)) \
  X(expCmponClause, (ASYMHandle clause, void* name, void* position, void* range), (clause, name, position, range)) \
  X(expCond, (void* expr, void** out), (expr, out)) \
  X(expEndLoopContext, (ASYMHandle context, void* name), (context, name)) \
  X(expEnumRepClause, (void* name, void* aggr), (name, aggr)) \
  X(expGuardCond, (ASYMHandle context, void* cond, int line, int column, int endLine, int endColumn), (context, cond, line, column, endLine, endColumn)) \
  X(expIteration, (ASYMHandle context, int line, int column, ExpToken name, int reverse, void* range, void** out), (context, line, column, name, reverse, range, out)) \
  X(expLoopStart, (ASYMHandle context, const char* labels, ExpToken id, void* scheme, int line, int column), (context, labels, id, scheme, line, column)) \
  X(expRecordRepClause, (ASYMHandle clause, void* expr), (clause, expr)) \
  X(expRecordRepClauseStart, (void* name, ASYMHandle* out), (name, out)) \
  X(expRepresentationClause, (void* attr, void* expr), (attr, expr)) \
  X(expStmtAbort, (ASYMHandle context, const char* labels, void* names, int line, int column, int endLine, int endColumn), (context, labels, names, line, column, endLine, endColumn)) \
  X(expStmtAccept, (ASYMHandle context, const char* labels, ExpToken name, int line, int column, ASYMHandle* out), (context, labels, name, line, column, out)) \
  X(expStmtAcceptDo, (ASYMHandle context, const char* labels, int hasDo), (context, labels, hasDo)) \
  X(expStmtAcceptEnd, (ASYMHandle context, const char* labels, int hasDo, int endLine, int endColumn), (context, labels, hasDo, endLine, endColumn)) \
  X(expStmtAssignment, (ASYMHandle context, const char* labels, void* target, void* value, int endLine, int endColumn), (context, labels, target, value, endLine, endColumn)) \
  X(expStmtBlock, (ASYMHandle context, const char* labels, ExpToken id, int line, int column, ASYMHandle* out), (context, labels, id, line, column, out)) \
  X(expStmtBlockBegin, (ASYMHandle context, const char* labels, int line, int column), (context, labels, line, column)) \
  X(expStmtCase, (ASYMHandle context, const char* labels, void* expr, int line, int column, int isLine, int isColumn, void** out), (context, labels, expr, line, column, isLine, isColumn, out)) \
  X(expStmtCaseWhen, (ASYMHandle context, void* caseNode, void* choices, int line, int column, int arrowLine, int arrowColumn), (context, caseNode, choices, line, column, arrowLine, arrowColumn)) \
  X(expStmtCode, (ASYMHandle context, const char* labels, void* expr, int endLine, int endColumn), (context, labels, expr, endLine, endColumn)) \
  X(expStmtDelay, (ASYMHandle context, const char* labels, void* expr, int line, int column, int endLine, int endColumn), (context, labels, expr, line, column, endLine, endColumn)) \
  X(expStmtElse, (ASYMHandle context, int line, int column), (context, line, column)) \
  X(expStmtElsif, (ASYMHandle context, void* cond, int line, int column, int thenLine, int thenColumn), (context, cond, line, column, thenLine, thenColumn)) \
  X(expStmtEndBlock, (ASYMHandle context), (context)) \
  X(expStmtEndCase, (ASYMHandle context, void* caseNode, int line, int column, int endLine, int endColumn), (context, caseNode, line, column, endLine, endColumn)) \
  X(expStmtEndIf, (ASYMHandle context, int line, int column, int endLine, int endColumn), (context, line, column, endLine, endColumn)) \
  X(expStmtEndLoop, (ASYMHandle context, int line, int column, int endLine, int endColumn), (context, line, column, endLine, endColumn)) \
  X(expStmtEndSelect, (ASYMHandle context, int line, int column, int endLine, int endColumn), (context, line, column, endLine, endColumn)) \
  X(expStmtExcptHandler, (ASYMHandle context, int line, int column, void* choiceName, void* choices, ASYMHandle* out), (context, line, column, choiceName, choices, out)) \
  X(expStmtExit, (ASYMHandle context, const char* labels, void* loop, int line, int column, int endLine, int endColumn), (context, labels, loop, line, column, endLine, endColumn)) \
  X(expStmtExitWhen, (ASYMHandle context, const char* labels, void* loop, void* cond, int line, int column, int endLine, int endColumn), (context, labels, loop, cond, line, column, endLine, endColumn)) \
  X(expStmtGoto, (ASYMHandle context, const char* labels, void* target, int line, int column, int endLine, int endColumn), (context, labels, target, line, column, endLine, endColumn)) \
  X(expStmtIf, (ASYMHandle context, const char* labels, void* cond, int line, int column, int thenLine, int thenColumn), (context, labels, cond, line, column, thenLine, thenColumn)) \
  X(expStmtLabel, (ASYMHandle context, ExpToken label), (context, label)) \
  X(expStmtLoop, (ASYMHandle context, const char* labels, ExpToken id, int line, int column, ASYMHandle* out), (context, labels, id, line, column, out)) \
  X(expStmtPassive, (ASYMHandle context, const char* labels, int line, int column, int endLine, int endColumn), (context, labels, line, column, endLine, endColumn)) \
  X(expStmtProcedureCall, (ASYMHandle context, const char* labels, void* name, int endLine, int endColumn), (context, labels, name, endLine, endColumn)) \
  X(expStmtRaise, (ASYMHandle context, const char* labels, void* name, int line, int column, int endLine, int endColumn), (context, labels, name, line, column, endLine, endColumn)) \
  X(expStmtRequeue, (ASYMHandle context, const char* labels, void* name, int line, int column, int endLine, int endColumn), (context, labels, name, line, column, endLine, endColumn)) \
  X(expStmtReturn, (ASYMHandle context, const char* labels, void* expr, int line, int column, int endLine, int endColumn), (context, labels, expr, line, column, endLine, endColumn)) \
  X(expStmtSelect, (ASYMHandle context, const char* labels, int line, int column), (context, labels, line, column)) \
  X(expStmtSelectElse, (ASYMHandle context, int line, int column), (context, line, column)) \
  X(expStmtSelectOr, (ASYMHandle context, int line, int column), (context, line, column)) \
  X(expStmtSelectThenAbort, (ASYMHandle context, int line, int column, int abortLine, int abortColumn), (context, line, column, abortLine, abortColumn)) \
  X(expStmtTerminate, (ASYMHandle context, const char* labels, int line, int column, int endLine, int endColumn), (context, labels, line, column, endLine, endColumn)) \
  X(exp_BodyEnd, (ASYMHandle context), (context)) \
  X(exp_EndNameModeOff, (), ()) \
  X(exp_EndNameModeOn, (), ())

// Tasks, protected units, entries and generics (tasks/).
#define KW_EXP_TASK_ACTIONS(X) \
  X(expEntryBarrier, (ASYMHandle context, void* cond), (context, cond)) \
  X(expEntryBody, (ASYMHandle context, ExpToken name, ASYMHandle* out), (context, name, out)) \
  X(expEntryD, (ASYMHandle context, ExpToken name, ASYMHandle* out), (context, name, out)) \
  X(expEntryHomographCheck, (ASYMHandle context), (context)) \
  X(expGenAsc, (ExpToken formal, void* actual, void** out), (formal, actual, out)) \
  X(expGenD, (ASYMHandle context, void* items, ASYMHandle* out), (context, items, out)) \
  X(expGenInstan, (ASYMHandle context, int formal, void* name, void* actuals), (context, formal, name, actuals)) \
  X(expGenPrmD, (ASYMHandle context, void* ids, void** out), (context, ids, out)) \
  X(expGenPrmDObject, (ASYMHandle context, void* decl, void* init, void* typeMark, int mode, int hasInit, ExpHandleList** out), (context, decl, init, typeMark, mode, hasInit, out)) \
  X(expGenPrmDObjectAlt, (ASYMHandle context, void* decl, int mode, ASYMHandle access, void* init, int hasInit, ExpHandleList** out), (context, decl, mode, access, init, hasInit, out)) \
  X(expGenPrmPartEnd, (ASYMHandle context), (context)) \
  X(expProtectedBody, (ASYMHandle context, ExpToken name, void* items, void* parent, ASYMHandle* out), (context, name, items, parent, out)) \
  X(expProtectedSpec, (ASYMHandle context, ExpToken name, int isType, ASYMHandle* out), (context, name, isType, out)) \
  X(expTaskBody, (ASYMHandle context, ExpToken name, void* items, void* parent, ASYMHandle* out), (context, name, items, parent, out)) \
  X(expTaskSpec, (ASYMHandle context, ExpToken name, int isType, ASYMHandle* out), (context, name, isType, out))

#define KW_EXP_WIRED_ACTIONS(X)                                            \
  KW_EXP_NAME_ACTIONS(X) KW_EXP_EXPR_ACTIONS(X) KW_EXP_UNIT_ACTIONS(X)     \
  KW_EXP_OBJECT_ACTIONS(X) KW_EXP_RENAME_ACTIONS(X) KW_EXP_TYPE_ACTIONS(X) \
  KW_EXP_STMT_ACTIONS(X) KW_EXP_TASK_ACTIONS(X)

#define KW_EXP_ACTIONS(X) KW_EXP_PLACEHOLDER_ACTIONS(X) KW_EXP_WIRED_ACTIONS(X) KW_EXP_FRAME_ACTIONS(X)
// clang-format on

class ExpActions {
 public:
  virtual ~ExpActions() = default;
#define KW_EXP_PLACEHOLDER(name, params, args) \
  virtual int name params { return placeholder args; }
  KW_EXP_PLACEHOLDER_ACTIONS(KW_EXP_PLACEHOLDER)
  KW_EXP_WIRED_ACTIONS(KW_EXP_PLACEHOLDER)
#undef KW_EXP_PLACEHOLDER
#define KW_EXP_FRAME(name, params, args) virtual int name params;
  KW_EXP_FRAME_ACTIONS(KW_EXP_FRAME)
#undef KW_EXP_FRAME

  // Compares two handles by their declaration: 0 equal, 1 lower, 2 higher.
  virtual int expHandleCompare(ASYMHandle a, ASYMHandle b);
  // A pragma with its argument list, which the action takes over (the
  // placeholder destroys it).
  virtual int expPragma(ASYMHandle context, ExpToken name, void* args);

 protected:
  // Every placeholder succeeds and leaves its outs alone.
  template <class... A>
  static int placeholder(const A&...) {
    return 0;
  }
};

// The semantic actions of an analysis, installed by expInit when nothing
// else is: the rows of the wired lists (KW_EXP_WIRED_ACTIONS) run the
// expression module's functions; every other row is still the placeholder.
// A node that a wired row hands to the parser and that the parser then
// passes to a placeholder, which would drop it, is freed there; what the
// parser leaves behind (after a syntax error) is freed by
// expSemanticNodesRelease once a file's parse is over.
class ExpSemanticActions : public ExpActions {
 public:
#define KW_EXP_SEMANTIC(name, params, args) int name params override;
  KW_EXP_PLACEHOLDER_ACTIONS(KW_EXP_SEMANTIC)
  KW_EXP_WIRED_ACTIONS(KW_EXP_SEMANTIC)
#undef KW_EXP_SEMANTIC
  int expPragma(ASYMHandle context, ExpToken name, void* args) override;
  int rslvFreeCmponAsc(void* association) override;
  int exp_StringRefListFree(void* list) override;
};

// Frees the nodes the wired rows made that no action took over.
void expSemanticNodesRelease();
// Installs the semantic actions unless other actions are installed; removes
// them again (with their leftover nodes).
void expSemanticActionsInstall();
void expSemanticActionsRemove();

// The installed actions, or the placeholder. expActionsSet(nullptr) goes
// back to the placeholder; the caller keeps ownership of what it installs.
ExpActions* expActions();
void expActionsSet(ExpActions* actions);

}  // namespace ada
