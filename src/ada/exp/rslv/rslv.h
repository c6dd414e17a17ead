// The resolution module of the Ada analyzer (prefix rslv): its state and
// switches, its error state, and the nodes in which the semantic actions
// carry names, expressions, ranges, constraints, choices and associations
// from one reduction to the next until they are resolved against the
// declaration store.
//
// Ownership: every node is one heap block of the tagged allocator, made by
// its constructor and released by its destructor; every text a node holds is
// its own heap string, allocated to its length. A constructor takes over the
// nodes and lists passed to it (texts only where it says "taken"; other texts
// are copied). Every destructor accepts null.
//
// A cell list is an Ls list whose items are one-word heap cells (a pointer,
// usually a type declaration or a DeclRef) that the list frees.
#pragma once

#include <cstdint>

#include "ada/decl/handles.h"

struct Ls;

namespace ada {

struct DeclRef;
struct ExpAggregate;

// ---- error codes ----

enum RslvErrCode : int {
  RSLV_OK = 0,
  RSLV_NOT_REQUIRED_TYPE = 101,
  RSLV_NOT_INTEGER = 102,
  RSLV_NOT_RESOLVED = 103,
  RSLV_NOT_SCALAR = 104,
  RSLV_NOT_VISIBLE = 105,
  RSLV_NO_STANDARD = 115,
  RSLV_NOT_STATIC = 116,
  RSLV_NOT_DISCRIMINANT = 118,
  RSLV_NOT_BOOLEAN = 129,
  RSLV_NOT_REAL = 130,
  RSLV_NOT_DISCRETE = 131,
  RSLV_NOT_DURATION = 132,
  RSLV_AMBIGUOUS = 137,
  RSLV_NOT_UNIVERSAL = 138,
  RSLV_NOT_ADDRESS = 139,
  RSLV_NO_ADDRESS = 140,
};

// ---- nodes ----

// The outcome of resolving a name or expression.
struct RslvResolved {
  DeclEntity* type = nullptr;  // the type mark (of the full view where there is one)
  ASYMHandle entity;           // the entity denoted; null for a value without one
  ASYMHandle component;        // the selected component of the entity, or null
  Ls* references = nullptr;    // cell list of DeclRef*, or null
  std::int16_t valueClass = 4; // 1 real, 2 enumeration, 3 integer, 4 no static value
  double value = 0.0;
  char* stringValue = nullptr; // a string constant's or literal's value without quotes
};

enum RslvExprKind : std::int16_t {
  RSLV_EXPR_RESOLVED = 1,
  RSLV_EXPR_NUMERIC = 2,
  RSLV_EXPR_NULL = 3,
  RSLV_EXPR_AGGREGATE = 4,
  RSLV_EXPR_STRING = 5,
  RSLV_EXPR_SHORT_CIRCUIT = 6,
  RSLV_EXPR_NAME = 7,
  RSLV_EXPR_ATTRIBUTE = 8,
  RSLV_EXPR_ALLOCATOR = 9,
};

struct RslvExpr {
  std::int16_t kind = 0;
  char* text = nullptr;
  Ls* possibleTypes = nullptr;  // cell list of type declarations
  ASYMHandle scope;
  RslvResolved* resolved = nullptr;
  // Kind 4 the ExpAggregate, kind 6 the left operand, kind 7 the RslvName,
  // kind 8 the RslvAttr.
  void* operand = nullptr;
  std::int16_t operandCount = 0;
  RslvExpr* second = nullptr;  // kind 6: the right operand
};

enum RslvNameKind : std::int16_t {
  RSLV_NAME_RESOLVED = 1,
  RSLV_NAME_OVERLOADED = 2,
  RSLV_NAME_CALL = 3,
  RSLV_NAME_SELECTED = 4,
  RSLV_NAME_ATTRIBUTE = 5,
  RSLV_NAME_RESOLVED_ATTRIBUTE = 6,
  RSLV_NAME_SIMPLE = 7,
  RSLV_NAME_STRING = 9,
};

struct RslvName {
  char* text = nullptr;
  std::int16_t kind = 0;
  Ls* possibleTypes = nullptr;
  ASYMHandle scope;
  int line = 0;
  int column = 0;
  RslvResolved* resolved = nullptr;
  // Kind 2: list of candidate records (RslvSubprogram); kinds 3 and 4: the
  // prefix RslvName; kinds 5 and 6: the RslvAttr.
  void* first = nullptr;
  // Kind 2: a word of the caller's (never owned); kind 3: the ExpAggregate
  // of the actuals; kind 4: the RslvSelector.
  void* second = nullptr;
};

struct RslvAttrDsg {
  char* text = nullptr;       // lower case
  std::int16_t kind = 0;      // 1 access, 2 digits, 3 delta, 4 range, 5 other
  int line = 0;
  int column = 0;
  std::intptr_t word = 0;     // set when the attribute is worked out
};

struct RslvAttr {
  char* text = nullptr;  // prefix'designator
  RslvName* prefix = nullptr;
  RslvAttrDsg* designator = nullptr;
  RslvExpr* first = nullptr;
  RslvExpr* second = nullptr;
};

// Range: kind 1 a name (first); kind 2 low and high bounds (RslvExpr).
struct RslvRng {
  char* text = nullptr;
  std::int16_t kind = 0;
  void* first = nullptr;
  void* second = nullptr;
};

// Discrete range: kind 1 a range (first); kind 2 a type mark name (first)
// and an optional range (second).
struct RslvDscrRng {
  char* text = nullptr;
  std::int16_t kind = 0;
  void* first = nullptr;
  RslvRng* second = nullptr;
};

struct RslvFltgPointC {
  char* text = nullptr;
  RslvExpr* digits = nullptr;
  RslvRng* range = nullptr;
};

struct RslvFixedPointC {
  char* text = nullptr;
  RslvExpr* delta = nullptr;
  RslvExpr* digits = nullptr;
  RslvRng* range = nullptr;
};

// Constraint: 1 range (RslvRng), 2 floating point, 3 fixed point, 4 index
// or discriminant constraint given as an ExpAggregate.
struct RslvConstrt {
  char* text = nullptr;
  std::int16_t kind = 0;
  void* part = nullptr;
};

// Index constraint: a list of RslvDscrRng.
struct RslvIdxC {
  Ls* ranges = nullptr;
};

// Choice: 1 an expression; 2 a name (first) with an optional range
// (second); 3 low and high bounds; 4 others.
struct RslvChoice {
  char* text = nullptr;
  std::int16_t kind = 0;
  void* first = nullptr;
  void* second = nullptr;
};

// Component association: 1 an optional choice list (first, null when
// positional) and the expression (second); 2 low and high bounds; 3 a name
// with a range constraint.
struct RslvCmponAsc {
  char* text = nullptr;
  std::int16_t kind = 0;
  void* first = nullptr;
  void* second = nullptr;
};

struct RslvSelector {
  char* text = nullptr;
  std::int16_t kind = 0;  // 1 simple name, operator symbol or character literal; 2 all
  Ls* cells = nullptr;
  int line = 0;
  int column = 0;
};

struct RslvGenAsc {
  char* formal = nullptr;  // without double quotes; null when positional
  int line = 0;
  int column = 0;
  ASYMHandle formalHandle;  // filled by the instantiation
  RslvExpr* actual = nullptr;
};

struct RslvSubtyInd {
  char* text = nullptr;
  char* typeMarkText = nullptr;
  std::intptr_t word = 0;
  ASYMHandle typeMark;
  int line = 0;
  int column = 0;
  Ls* list = nullptr;
  RslvConstrt* constraint = nullptr;
};

struct RslvCArrDef {
  char* text = nullptr;
  char* indexText = nullptr;
  Ls* ranges = nullptr;  // RslvDscrRng
  char* furtherText = nullptr;
  std::intptr_t aliased = 0;
  RslvSubtyInd* component = nullptr;
  ASYMHandle handle;
};

struct RslvContextItem {
  std::int16_t kind = 0;  // 1 with, 2 use, 3 use type
  Ls* names = nullptr;
};

struct RslvIterScheme {
  std::int16_t kind = 0;  // 1 while, 2 for
  int line = 0;
  int column = 0;
  RslvExpr* condition = nullptr;
  RslvDscrRng* range = nullptr;
  char* name = nullptr;
  ASYMHandle scope;
};

struct RslvDiscrim {
  char* name = nullptr;
  DeclEntity* type = nullptr;
  DeclEntity* second = nullptr;
  std::intptr_t third = 0;
  std::intptr_t fourth = 0;
};

struct RslvComponent {
  std::intptr_t word[5] = {};
};

// A subprogram candidate: its handle, its result type (null for a procedure
// or entry), a mark word and a callable flag.
struct RslvSubprogram {
  ASYMHandle handle;
  DeclEntity* resultType = nullptr;
  std::intptr_t mark = 0;
  std::intptr_t callable = 1;
};

struct RslvNameExpr {
  char* text = nullptr;
  std::intptr_t word = 0;
};

// ---- module state and switches ----

void rslvInit(ALStore* store);
void rslv_Finish();
ALStore* rslvStore();
void rslvOptionSet(int value);
int rslvOptionGet();
void rslvMsgCallbackSet(void (*callback)());
void rslvUnknownEntityOn();
void rslvUnknownEntityOff();
int rslvUnknownEntityGet();
void rslvMatchFlagSet(int value);
int rslvMatchFlagGet();
void rslvEndRefSet(int value);
int rslvEndRefGet();
void rslvExcptRefRaise();
void rslvExcptRefHandle();
void rslvExcptRefUse();
int rslvExcptRefGet();

// ---- error state ----

// A non-null text replaces the kept text; sets and returns the code.
int rslv_ErrSet(int code, const char* text);
int rslv_ErrGet();
int rslvErrGet();
void rslvErrClear();
const char* rslvErrTextGet();
// *out := a new text (tag "rslvErrPrint"): the prefix (may be null) and the
// message of the current code; returns the code.
int rslvErrPrint(const char* prefix, char** out);

// ---- cell lists ----

Ls* rslvCellListNew();
void rslvCellListAppend(Ls* list, void* value);
void* rslvCellGet(Ls* list, int position);
// A new cell list with copies of the cells (an empty one for null).
Ls* rslvHandleListCopy(Ls* list);
// A new list for subprogram candidates, which it frees.
Ls* rslvCandidateListNew();

// ---- constructors ----

RslvResolved* rslvCreateResolved(DeclEntity* type, ASYMHandle entity, ASYMHandle second, Ls* references,
                                 DeclRef* extra, std::int16_t valueClass, double value);
RslvResolved* rslvCreateResolvedRecord(DeclEntity* type, ASYMHandle entity, ASYMHandle second, Ls* references,
                                       std::int16_t valueClass, double value);

RslvExpr* rslvCreateExprResolved(char* text, RslvResolved* resolved, ASYMHandle scope);
RslvExpr* rslvCreateExprNumericLiteral(const char* text, DeclEntity* type, std::int16_t valueClass, double value,
                                       ASYMHandle scope);
RslvExpr* rslvCreateExprNULL(const char* text, ASYMHandle scope);
RslvExpr* rslvCreateExprAggr(ExpAggregate* aggregate, ASYMHandle scope);
// op 1 "and then", any other "or else".
RslvExpr* rslvCreateExprShortCircuitOp(RslvExpr* left, RslvExpr* right, std::int16_t op, Ls* possibleTypes);
RslvExpr* rslvCreateExprName(RslvName* name);
RslvExpr* rslvCreateExprAllocator(char* text, RslvResolved* resolved, ASYMHandle scope);

RslvName* rslv_CreateName(ASYMHandle scope, int line, int column, char* text, Ls* possibleTypes);
RslvName* rslvCreateNameResolved(char* text, ASYMHandle scope, int line, int column, RslvResolved* resolved);
RslvName* rslvCreateNameOverload(char* text, ASYMHandle scope, int line, int column, Ls* possibleTypes,
                                 Ls* candidates, void* word);
RslvName* rslvCreateNameCall(char* text, ASYMHandle scope, int line, int column, Ls* possibleTypes,
                             RslvName* prefix, ExpAggregate* actuals);
RslvName* rslvCreateNameSelected(char* text, Ls* possibleTypes, RslvName* prefix, RslvSelector* selector);
RslvName* rslvCreateNameAttr(RslvAttr* attribute);
RslvName* rslvCreateNameResolvedAttr(RslvAttr* attribute, RslvExpr* first, std::int16_t valueClass, double value,
                                     DeclEntity* type, std::intptr_t designatorWord);
RslvName* rslvCreateNameSimN(char* text, ASYMHandle scope, int line, int column);
RslvName* rslvCreateNameString(DeclEntity* type, char* text, ASYMHandle scope, int line, int column);
RslvName* rslvCreateNameFromHandle(ASYMHandle scope, int line, int column, ASYMHandle entity);
RslvNameExpr* rslvCreateNameExpr(char* text, std::intptr_t word);

RslvAttr* rslvCreateAttr(RslvName* prefix, RslvAttrDsg* designator);
RslvAttrDsg* rslvCreateAttrDsgACCESS(const char* text, int line, int column);
RslvAttrDsg* rslvCreateAttrDsgDIGITS(const char* text, int line, int column);
RslvAttrDsg* rslvCreateAttrDsgDELTA(const char* text, int line, int column);
RslvAttrDsg* rslvCreateAttrDsgRANGE(const char* text, int line, int column);
RslvAttrDsg* rslvCreateAttrDsgSimN(const char* text, int line, int column);

RslvRng* rslvCreateRngName(RslvName* name);
RslvRng* rslvCreateRngSimExprSimExpr(RslvExpr* low, RslvExpr* high);
RslvDscrRng* rslvCreateDscrRngRng(RslvRng* range);
RslvDscrRng* rslvDscrRngNameRngC(RslvName* name, RslvRng* range);
RslvConstrt* rslvConstrtRngC(RslvRng* range);
RslvConstrt* rslvCreateConstrtFltgPointC(RslvFltgPointC* constraint);
RslvConstrt* rslvCreateConstrtFixedPointC(RslvFixedPointC* constraint);
RslvConstrt* rslvCreateConstrtAggr(ExpAggregate* aggregate);
RslvFltgPointC* rslvCreateFltgPointC(RslvExpr* digits, RslvRng* range);
RslvFixedPointC* rslvCreateFixedPointC(RslvExpr* delta, RslvExpr* digits, RslvRng* range);
RslvIdxC* rslvCreateIdxC();

RslvChoice* rslvCreateChoiceSimExpr(RslvExpr* expr);
RslvChoice* rslvCreateChoiceNameRngC(RslvName* name, RslvRng* range);
RslvChoice* rslvCreateChoiceSimExprSimExpr(RslvExpr* low, RslvExpr* high);
RslvChoice* rslvCreateChoiceOthers();

RslvCmponAsc* rslvCreateCmponAscChoiceExpr(Ls* choices, RslvExpr* expr);
RslvCmponAsc* rslvCreateCmponAscSimExprSimExpr(RslvExpr* low, RslvExpr* high);
RslvCmponAsc* rslvCreateCmponAscNameRngC(RslvName* name, RslvRng* range);

RslvSelector* rslvCreateSelectorSimN(const char* text, int line, int column);
RslvSelector* rslvCreateSelectorOpSymbol(const char* text, int line, int column);
RslvSelector* rslvCreateSelectorCharacterLiteral(const char* text, int line, int column);
RslvSelector* rslvCreateSelectorALL(const char* text, int line, int column);

RslvGenAsc* rslvCreateGenAsc(const char* formal, int line, int column, RslvExpr* actual);
// Null, taking nothing over, when the type mark has no resolved record.
RslvSubtyInd* rslvCreateSubtyIndTyMkConstrt(RslvName* typeMark, std::intptr_t word, RslvConstrt* constraint,
                                            Ls* list);
RslvCArrDef* rslvCreateCArrDef(char* text, char* indexText, Ls* ranges, char* furtherText, std::intptr_t aliased,
                               RslvSubtyInd* component, ASYMHandle handle);
RslvContextItem* rslvCreateContextItemWith(Ls* names);
RslvContextItem* rslvCreateContextItemUse(Ls* names, int useType);
RslvIterScheme* rslvCreateIterSchemeWhile(int line, int column, RslvExpr* condition);
RslvIterScheme* rslvCreateIterSchemeFor(int line, int column, const char* name, RslvDscrRng* range,
                                        ASYMHandle scope);
RslvDiscrim* rslvCreateDiscrim(char* name, DeclEntity* type, DeclEntity* second, std::intptr_t third,
                               std::intptr_t fourth);
RslvComponent* rslvCreateComponent(std::intptr_t a, std::intptr_t b, std::intptr_t c, std::intptr_t d,
                                   std::intptr_t e);
RslvSubprogram* rslvCreateSubprogram(ASYMHandle handle, DeclEntity* resultType);

// ---- destructors (each accepts null) ----

void rslvFreeExpr(RslvExpr* expr);
void rslvFreeName(RslvName* name);
void rslvFreeResolved(RslvResolved* resolved);
void rslvFreeAggr(ExpAggregate* aggregate);
void rslvFreeAttr(RslvAttr* attribute);
void rslvFreeAttrDsg(RslvAttrDsg* designator);
void rslvFreeRng(RslvRng* range);
void rslvFreeDscrRng(RslvDscrRng* range);
void rslvFreeConstrt(RslvConstrt* constraint);
void rslvFreeFltgPointC(RslvFltgPointC* constraint);
void rslvFreeFixedPointC(RslvFixedPointC* constraint);
void rslvFreeIdxC(RslvIdxC* constraint);
void rslvFreeChoice(RslvChoice* choice);
void rslvFreeCmponAsc(RslvCmponAsc* association);
void rslvFreeSelector(RslvSelector* selector);
void rslvFreeGenAsc(RslvGenAsc* association);
void rslvFreeSubtyInd(RslvSubtyInd* indication);
void rslvFreeCArrDef(RslvCArrDef* definition);
void rslvFreeContextItem(RslvContextItem* item);
void rslvFreeIterScheme(RslvIterScheme* scheme);
void rslvFreeDiscrim(RslvDiscrim* discriminant);
void rslvFreeComponent(RslvComponent* component);
void rslvFreeSubprogram(RslvSubprogram* subprogram);
void rslvFreeNameExpr(RslvNameExpr* name);

// Untyped forms for the free callbacks of lists.
void rslv_CBFreeChoice(void* choice);
void rslv_CBFreeCmponAsc(void* association);
void rslv_CBFreeDscrRng(void* range);
void rslv_CBFreeNameExpr(void* name);

// ---- texts (each a new text allocated to its length) ----

// "(" [ancestor " with "] associations joined by ", " ")"; "(null record)"
// without associations.
char* rslvTextJoinAggr(const ExpAggregate* aggregate);
// "(" discrete ranges joined by ", " ")".
char* rslvTextJoinIdxC(const RslvIdxC* constraint);
// "(" texts of a list of RslvNameExpr joined by ", " ")".
char* rslvTextJoinNameList(Ls* names);
// The choices' texts joined by " | ", then " => ".
char* rslv_TextJoinChoices(Ls* choices);
// prefix "." selector.
char* rslvTextJoinSelectedCmpon(const RslvName* prefix, const RslvSelector* selector);
// A copy of the text; when it begins with a double quote, without any.
char* rslvRemoveQuotes(const char* text);

// ---- other services ----

// A list of RslvDiscrim: the record at the position (1..n) or with the name
// (ignoring case). The outs that are not null receive its fields; *name
// receives a new copy. RSLV 0, or 118 with the last name examined.
int rslvDiscrimAtPosition(Ls* list, int position, char** name, DeclEntity** type, DeclEntity** second,
                          std::intptr_t* third, std::intptr_t* fourth);
int rslvDiscrimByName(Ls* list, const char* name, DeclEntity** type, DeclEntity** second, std::intptr_t* third,
                      std::intptr_t* fourth);
// Gives the expression (name) a new resolved record of that type, without
// entity and static value, unless it is already resolved to the type.
void rslvExprTypeForce(RslvExpr* expr, DeclEntity* type);
void rslvNameTypeForce(RslvName* name, DeclEntity* type);

}  // namespace ada
