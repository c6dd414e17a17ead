/* The Ada grammar: Ada 83, Ada 95 and Ada 2005 compilation units (the
   scanner decides which reserved words a dialect has). byacc turns it into
   the parser yyparse (prefix adapars, see pars.cpp).

   The grammar is LALR(1) but for one shift/reduce conflict in the start
   state, on the error token, between shifting it (Compilation: error
   semicolon) and reducing the empty PragmaList; the shift is taken. %expect
   makes the build fail when the number of conflicts changes.

   Every empty action in the middle of a rule is a place for the semantic
   actions of the expression module; they keep their own empty symbol so
   that the rule numbers stay fixed.

   Ada 2012 code reaches the grammar through the syntax layer between
   scanner and parsers (lex2012.h), which rewrites or passes over the
   constructs this grammar lacks; the one rule it needs, an unknown
   expression as a primary, comes last so that no rule number moves.

   One grammar, two parsers: byacc generates the full parser (prefix
   adapars) and the declaration pre-parser (prefix adapre, compiled with
   ADA_PREPARSE defined) from this file. FULL(...) holds the full parser's
   part of an action, PRE(...) the pre-parser's recording (adapre.h); the
   pre-parser's values carry a unit name (a text) in word 0 and, for a
   subprogram specification, its unit kind in word 1.

   The full parser's actions hand what each rule recognised to the
   expression module's semantic actions (EXP, exp_actions.h), to the
   counting module (cnt.h) and to the comment module (through the analyzer's
   modules), and keep the parser's state variables (PS, pars.h). Token texts
   belong to the scanner's pool of the current file, so the actions never
   free them; the pieces of work that several rules share are in pars.cpp. */

%{
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "ada/exp/exp.h"
#include "ada/exp/exp_actions.h"
#include "ada/front/ada_tokens.h"
#include "ada/front/adapre.h"
#include "ada/front/cnt.h"
#include "ada/front/file.h"
#include "ada/front/kenada_modules.h"
#include "ada/front/lex.h"
#include "ada/front/pars.h"
#include "util/containers/ls.h"

#ifdef ADA_PREPARSE
#define FULL(...)
#define PRE(...) __VA_ARGS__
#else
#define FULL(...) __VA_ARGS__
#define PRE(...)
#endif
/* The name in a value's word 0, and a subprogram's unit kind in word 1. */
#define NAME(v) ((v).text())
#define UNIT(v) (static_cast<int>((v).word[1]))

/* The full parser's access to the words of a value, to the modules and to
   its state. */
#define W0(v) (static_cast<int>((v).word[0]))
#define W1(v) (static_cast<int>((v).word[1]))
#define W2(v) (static_cast<int>((v).word[2]))
#define PTR(v) (reinterpret_cast<void*>((v).word[0]))
#define TXT(v) (reinterpret_cast<const char*>((v).word[0]))
#define HND(v) ((v).handle())
#define TOK(v) (ada::ExpToken{TXT(v), W1(v), W2(v)})
#define SETP(v, p) ((v).word[0] = reinterpret_cast<uintptr_t>(p))
#define SETN(v, n) ((v).word[0] = static_cast<uintptr_t>(n))
#define EXP (ada::expActions())
#define MOD (ada::kenadaModules())
#define PS (parsState())
/* [E]: a failing semantic action is reported; [Z]: its out value is dropped. */
#define ERR(call)                                \
  do {                                           \
    if ((call) != 0) ada::parsSemErrReport();    \
  } while (0)
#define ZERO(call, out)              \
  do {                               \
    if ((call) != 0) (out) = nullptr; \
  } while (0)

#define YYSTYPE ada::ParsValue
#define YYSTYPE_IS_DECLARED 1
/* Both stacks hold at most 500 entries; deeper nesting is "yacc stack overflow". */
#define YYSTACKSIZE 500
#define YYMAXDEPTH 500

/* yylex and yyerror carry the parser's prefix (adaparslex, adapreerror ...). */
int yylex(void);
void yyerror(const char* message);
using ada::parsState;
%}

%token ARRAY_ 257
%token AT_ 258
%token BODY_ 259
%token CONSTANT_ 260
%token ENTRY_ 261
%token EXCEPTION_ 262
%token FUNCTION_ 263
%token IN_ 264
%token LIMITED_ 265
%token NEW_ 266
%token OF_ 267
%token OUT_ 268
%token OVERRIDING_ 269
%token PACKAGE_ 270
%token PRAGMA_ 271
%token PRIVATE_ 272
%token PROCEDURE_ 273
%token PROTECTED_ 274
%token RECORD_ 275
%token RENAMES_ 276
%token REVERSE_ 277
%token SEPARATE_ 278
%token SUBTYPE_ 279
%token SYNCHRONIZED_ 280
%token TASK_ 281
%token TYPE_ 282
%token USE_ 283
%token WITH_ 284
%token numeric_literal 285
%token identifier 286
%token string_literal 287
%token character_literal 288
%token ABS_ 289
%token ABSTRACT_ 290
%token ACCESS_ 291
%token ALL_ 292
%token ALIASED_ 293
%token AND_ 294
%token CAT_ 295
%token DEVIDE_ 296
%token DELTA_ 297
%token DIGITS_ 298
%token EQL_ 299
%token EXP_ 300
%token MOD_ 301
%token MINUS_ 302
%token MULT_ 303
%token NOT__ 304
%token NOTEQL_ 305
%token NULL_ 306
%token OR_ 307
%token PLUS_ 308
%token GT_ 309
%token GTEQL_ 310
%token LT_ 311
%token LTEQ_ 312
%token RANGE_ 313
%token REM_ 314
%token TAGGED_ 315
%token XOR_ 316
%token ABORT 317
%token ACCEPT_ 318
%token ARROW_ 319
%token BEGIN_ 320
%token BOX_ 321
%token CASE_ 322
%token DECLARE_ 323
%token DELAY_ 324
%token DO_ 325
%token END_ 326
%token ELSIF_ 327
%token ELSE_ 328
%token EXIT_ 329
%token FOR_ 330
%token GOTO_ 331
%token GENERIC_ 332
%token IF_ 333
%token INTERFACE_ 334
%token IS_ 335
%token LOOP_ 336
%token OTHERS_ 337
%token RAISE_ 338
%token REQUEUE_ 339
%token RETURN_ 340
%token SELECT_ 341
%token TERMINATE_ 342
%token THEN_ 343
%token UNTIL_ 344
%token WHEN_ 345
%token WHILE_ 346
%token semicolon 347
%token tick_ident 348
%token DBLDOT 349
%token ASSIGN_ 350
%token L_LBL_ 351
%token R_LBL_ 352
/* Put in by the Ada 2012 syntax layer (lex2012.h) for an expression it
   passes over; never scanned. */
%token UNKNOWN_EXPR_ 353

%expect 1
%start Compilation

%%

Pragma
  : PRAGMA_ { FULL(EXP->exp_MatchModeOff(); EXP->exp_RslvFlagClear(); PS.reportErrors = 0;) } identifier PragmaArgsOpt semicolon
    {
      FULL(
      EXP->expPragma(PS.context, TOK($3), ada::parsListRelease(PTR($4)));
      EXP->exp_MatchModeSet();
      EXP->exp_ResolveStateReset();
      PS.reportErrors = 1;
      ada::cntSemicolon(0);
      )
    }
  | PRAGMA_ { FULL(EXP->exp_MatchModeOff(); EXP->exp_RslvFlagClear(); PS.reportErrors = 0;) } INTERFACE_ PragmaArgsOpt semicolon
    {
      FULL(
      EXP->expPragma(PS.context, ada::ExpToken{"interface", W0($3), W1($3)}, ada::parsListRelease(PTR($4)));
      EXP->exp_MatchModeSet();
      EXP->exp_ResolveStateReset();
      PS.reportErrors = 1;
      ada::cntSemicolon(0);
      )
    }
  ;
PragmaArg
  : Expr
    { FULL(void* x = nullptr; ERR(EXP->expCmponAscExpr(nullptr, PTR($1), &x)); SETP($$, x);) }
  | identifier ARROW_ Expr
    { FULL(void* x = nullptr; ERR(EXP->expCmponAscExpr(nullptr, PTR($3), &x)); SETP($$, x);) }
  ;
BasicDecl
  : ObjectDecl
  | TypeDecl
    { FULL(EXP->exp_PendingDiscrimsClear(); PS.typeDecl = PS.typeDef = ada::ASYMHandle{};) }
  | SubtyD
  | SubprogD
    { FULL(ada::cntDeclUnit(HND($1));) }
  | PackageD
    { FULL(ada::cntDeclUnit(HND($1));) }
  | TaskD
    { FULL(ada::cntDeclUnit(HND($1));) }
  | GenD
    { FULL(ada::cntDeclUnit(HND($1));) }
  | ExptnD
  | GenInstan
    { FULL(ada::cntDeclNoBody(); ada::cntDeclUnit(HND($1));) }
  | RenamingDecl
  | NumberD
  | ProtectedD
    { FULL(ada::cntDeclUnit(HND($1));) }
  | error semicolon
    {
      FULL(
      ada::parsErrorReset(ada::PARS_RESET_DECL);
      ada::cntSemicolon(0);
      )
      PRE(ada::adapre_Recovered();)
    }
  ;
ObjectD
  : DefIdList ':'
    { FULL(void* x = nullptr; ERR(EXP->expObjectD(PS.context, PTR($1), &x)); EXP->exp_RefOriginsSet(x); SETP($$, x);) }
  ;
ObjectDecl
  : ObjectD AliasedOpt ConstantOpt SubtyInd InitOpt semicolon
    {
      FULL(
      ada::parsDeclHandlesClear();
      ERR(EXP->expObjectDTypeInit(PS.context, PTR($1), W0($3), W0($2), PTR($4), PTR($5), PS.hasInit, &PS.declHandles));
      ada::parsDeclEnd();
      )
    }
  | ObjectD AliasedOpt ConstantOpt AnonAccessDef InitOpt semicolon
    {
      FULL(
      ada::parsDeclHandlesClear();
      ERR(EXP->expObjectDAnonAccess(PS.context, PTR($1), W0($3), W0($2), HND($4), PTR($5), PS.hasInit, &PS.declHandles));
      ada::parsDeclEnd();
      )
    }
  | ObjectD AliasedOpt ConstantOpt NotNullOpt ArrDef InitOpt semicolon
    {
      FULL(
      ada::parsDeclHandlesClear();
      ERR(EXP->expObjectDArray(PS.context, PTR($1), W0($3), W0($2), PTR($5), PTR($6), PS.hasInit, &PS.declHandles));
      ada::parsDeclEnd();
      )
    }
  ;
ConstantOpt
  : /* empty */
    { FULL(SETN($$, 0);) }
  | CONSTANT_
    { FULL(SETN($$, 1);) }
  ;
NumberD
  : ObjectD AliasedOpt CONSTANT_ ASSIGN_ Expr semicolon
    {
      FULL(
      ada::parsDeclHandlesClear();
      ERR(EXP->expNumberD(PS.context, PTR($1), W0($2), PTR($5), &PS.declHandles));
      ada::parsDeclEnd();
      )
    }
  ;
DefIdList
  : identifier { FULL(MOD->CmmtDeclStart();) } IdList
    {
      FULL(
      void* x = PTR($3);
      void* y = nullptr;
      EXP->expStringRefCreate(TOK($1), &y);
      lsInsert(static_cast<Ls*>(x), LS_FIRST, y);
      SETP($$, x);
      )
    }
  ;
TypeDecl
  : FullTypeD
  | IncompleteTypeD
  | PrivTypeD
  ;
TypeHead
  : TYPE_ identifier
    {
      FULL(
      ada::ParsState& s = PS;
      if (EXP->expTypeId(s.context, s.genericUnit, TOK($2), &s.typeDecl) != 0) {
        s.typeDecl = ada::ASYMHandle{};
        ada::parsSemErrReport();
      }
      EXP->expRefOriginSetEntity(s.typeDecl);
      ada::parsDeclHandlesSet(s.typeDecl);
      s.typeLine = W1($2);
      s.typeColumn = W2($2);
      MOD->CmmtDeclNew();
      )
    }
  ;
FullTypeD
  : TypeHead IS_ TyDef semicolon
    { FULL(ada::parsTypeDeclEnd(0);) }
  | TypeHead DiscrPart IS_ TyDef semicolon
    { FULL(ada::parsTypeDeclEnd(0);) }
  ;
TyDef
  : EnumTyDef
  | IntegerTyDef
  | ModularTyDef
  | RealTyDef
  | ArrayTyDef
  | RecTyDef
  | AccessTyDef
  | DerivedTyDef
  | InterfaceTyDef
  ;
SubtyD
  : SUBTYPE_ identifier IS_
    {
      FULL(
      ada::ASYMHandle x;
      ERR(EXP->expSubtyD(PS.context, TOK($2), &x));
      $$.setHandle(x);
      EXP->expRefOriginSetEntity(x);
      ada::parsDeclHandlesSet(x);
      )
    }
    SubtyInd semicolon
    {
      FULL(
      ERR(EXP->expSubtyIndTyMk(PS.context, HND($4), PTR($5)));
      EXP->exp_RefOriginsClear();
      MOD->CmmtDeclNew();
      ada::cntSemicolon(0);
      )
    }
  ;
SubtyInd
  : NotNullOpt TyMk ConstrtOpt
    { FULL(void* x = nullptr; ERR(EXP->expSubtyIndTyMkConstrt(W0($1), PTR($2), PTR($3), &x)); SETP($$, x);) }
  ;
TyMk
  : ExpandedName TickAttrOpt
    {
      FULL(
      void* x = nullptr;
      ERR(EXP->exp_NameCompoundResolve(PS.context, PTR($1), &x));
      if (PTR($2)) {
        void* y = nullptr;
        void* z = nullptr;
        if (EXP->expAttrPrefixAttrDsg(x, PTR($2), &y) != 0) {
          x = nullptr;
          ada::parsSemErrReport();
        } else if (EXP->expNameAttr(y, &z) != 0) {
          x = nullptr;
          ada::parsSemErrReport();
        } else {
          x = z;
        }
      }
      void* u = nullptr;
      ERR(EXP->expNameUnresolved(x, &u));
      SETP($$, u);
      )
    }
  ;
Constrt
  : RngC
    { FULL(void* x = nullptr; ZERO(EXP->expConstrtRngC(PTR($1), &x), x); SETP($$, x);) }
  | DigitsConstrt
    { FULL(void* x = nullptr; ZERO(EXP->expConstrtFltgPointC(PTR($1), &x), x); SETP($$, x);) }
  | DeltaConstrt
    { FULL(void* x = nullptr; ZERO(EXP->expConstrtFixedPointC(PTR($1), &x), x); SETP($$, x);) }
  | Aggr
    { FULL(void* x = nullptr; ZERO(EXP->expConstrtAggr(PTR($1), &x), x); SETP($$, x);) }
  ;
DerivedTyDef
  : AbstractOpt NEW_ SubtyInd InterfaceList
    {
      FULL(
      ada::ParsState& s = PS;
      ERR(EXP->expDerivedTyDef(s.typeDecl, W0($1), PTR($3), PTR($4), s.typeLine, s.typeColumn, &s.typeDef));
      )
    }
    RecordExtOpt
  ;
InterfaceList
  : /* empty */
    { FULL(void* x = nullptr; EXP->exp_InterfaceListCreate(&x); SETP($$, x);) }
  | InterfaceList AND_ SubtyInd
    { FULL(EXP->exp_InterfaceListAdd(PTR($1), LS_LAST, PTR($3)); SETP($$, PTR($1));) }
  ;
RngC
  : RANGE_ Rng
    { FULL(void* x = nullptr; ERR(EXP->expRngCRANGERng(PTR($2), &x)); SETP($$, x);) }
  ;
Rng
  : Name
    { FULL(void* x = nullptr; ERR(EXP->expRngName(PTR($1), &x)); SETP($$, x);) }
  | SimExpr DBLDOT SimExpr
    { FULL(void* x = nullptr; ERR(EXP->expRngSimExprSimExpr(PTR($1), PTR($3), &x)); SETP($$, x);) }
  ;
MemberRng
  : SimExpr DBLDOT SimExpr
    { FULL(void* x = nullptr; ERR(EXP->expRngSimExprSimExpr(PTR($1), PTR($3), &x)); SETP($$, x);) }
  | SimExpr
    { FULL(void* x = nullptr; ERR(EXP->expRngSimExpr(PTR($1), &x)); SETP($$, x);) }
  ;
EnumTyDef
  : '('
    {
      FULL(
      ada::ParsState& s = PS;
      if (EXP->expEnumTyDef(s.typeDecl, s.typeLine, s.typeColumn, &s.typeDef) != 0) s.typeDef = ada::ASYMHandle{};
      )
    }
    EnumLitSpec EnumLitList ')'
  ;
EnumLitSpec
  : EnumLit
  ;
EnumLit
  : identifier
    { FULL(ada::parsEnumLit(TOK($1));) }
  | character_literal
    { FULL(ada::parsEnumLit(TOK($1));) }
  ;
IntegerTyDef
  : RngC
    { FULL(ada::ParsState& s = PS; ERR(EXP->expIntegerTyDef(s.typeDecl, PTR($1), s.typeLine, s.typeColumn));) }
  ;
ModularTyDef
  : MOD_ Expr
    { FULL(ada::ParsState& s = PS; ERR(EXP->expModularTyDef(s.typeDecl, PTR($2), s.typeLine, s.typeColumn));) }
  ;
RealTyDef
  : DigitsConstrt
    { FULL(ada::ParsState& s = PS; EXP->expFloatPointTyDef(s.typeDecl, PTR($1), s.typeLine, s.typeColumn);) }
  | DeltaConstrt
    { FULL(ada::ParsState& s = PS; EXP->expFixedPointTyDef(s.typeDecl, PTR($1), s.typeLine, s.typeColumn);) }
  ;
DigitsConstrt
  : DIGITS_ SimExpr RngCOpt
    { FULL(void* x = nullptr; ERR(EXP->expDigitsConstrt(PTR($2), PTR($3), &x)); SETP($$, x);) }
  ;
DeltaConstrt
  : DELTA_ SimExpr RngCOpt
    { FULL(void* x = nullptr; ERR(EXP->expDeltaConstrt(PTR($2), nullptr, PTR($3), &x)); SETP($$, x);) }
  | DELTA_ SimExpr DIGITS_ SimExpr RngCOpt
    { FULL(void* x = nullptr; ERR(EXP->expDeltaConstrt(PTR($2), PTR($4), PTR($5), &x)); SETP($$, x);) }
  ;
ArrayTyDef
  : UArrTyDef
  | CArrDef
    { FULL(ada::ParsState& s = PS; EXP->expSubtyIndApply(s.typeDecl, PTR($1), s.typeLine, s.typeColumn);) }
  ;
ArrDef
  : UArrDef
    { FULL(SETP($$, PTR($1));) }
  | CArrDef
    { FULL(SETP($$, PTR($1));) }
  ;
UArrTyDef
  : ARRAY_ '(' IdxSubtyDef IdxSubtyDefList ')' OF_ AliasedOpt SubtyInd
    {
      FULL(
      ada::ParsState& s = PS;
      EXP->exp_ExprListAdd(PTR($4), LS_FIRST, PTR($3));
      ERR(EXP->expArrayTyDefUncnstrnd(s.typeDecl, PTR($4), W0($7), PTR($8), s.typeLine, s.typeColumn));
      )
    }
  ;
AnonAccessDef
  : NotNullOpt ACCESS_ AccessModOpt SubtyInd
    {
      FULL(
      ada::ASYMHandle x;
      ERR(EXP->expAnonAccessObjDef(PS.context, W0($1), W0($3), PTR($4), W1($2), W2($2), &x));
      $$.setHandle(x);
      )
    }
  | NotNullOpt ACCESS_ ProtectedOpt PROCEDURE_
    {
      FULL(
      ada::ParsState& s = PS;
      $$.setHandle(s.typeDef);
      ERR(EXP->expAnonAccessProcDef(s.context, W0($1), W0($3), W1($2), W2($2), &s.typeDef));
      )
    }
    FormalPartOpt
    { FULL(ada::ParsState& s = PS; $$.setHandle(s.typeDef); s.typeDef = HND($5);) }
  | AccessFuncHead FormalPartOpt RETURN_ NotNullOpt TyMk
    {
      FULL(
      ada::ParsState& s = PS;
      EXP->expAnonAccessFuncReturnTyMk(s.typeDef, PTR($5));
      $$.setHandle(s.typeDef);
      s.typeDef = HND($1);
      )
    }
  | AccessFuncHead FormalPartOpt RETURN_ AnonAccessDef
    {
      FULL(
      ada::ParsState& s = PS;
      EXP->expAnonAccessFuncReturnAccess(s.typeDef, HND($4));
      $$.setHandle(s.typeDef);
      s.typeDef = HND($1);
      )
    }
  ;
AccessFuncHead
  : NotNullOpt ACCESS_ ProtectedOpt FUNCTION_
    {
      FULL(
      ada::ParsState& s = PS;
      $$.setHandle(s.typeDef);
      ERR(EXP->expAnonAccessFuncHead(s.context, W0($1), W0($3), W1($2), W2($2), &s.typeDef));
      )
    }
  ;
UArrDef
  : ARRAY_ '(' IdxSubtyDef IdxSubtyDefList ')' OF_ AliasedOpt SubtyInd
    {
      FULL(
      void* x = nullptr;
      void* y = nullptr;
      EXP->exp_ExprListAdd(PTR($4), LS_FIRST, PTR($3));
      EXP->expUArrDef(PTR($4), &x);
      EXP->expCArrDef(x, W0($7), PTR($8), &y);
      SETP($$, y);
      )
    }
  | ARRAY_ '(' IdxSubtyDef IdxSubtyDefList ')' OF_ AliasedOpt AnonAccessDef
    {
      FULL(
      void* x = nullptr;
      void* y = nullptr;
      EXP->exp_ExprListAdd(PTR($4), LS_FIRST, PTR($3));
      EXP->expUArrDef(PTR($4), &x);
      EXP->expCArrDefAlt(x, W0($7), HND($8), &y);
      SETP($$, y);
      )
    }
  ;
CArrDef
  : ARRAY_ IdxConstrt OF_ AliasedOpt SubtyInd
    { FULL(void* x = nullptr; ERR(EXP->expCArrDef(PTR($2), W0($4), PTR($5), &x)); SETP($$, x);) }
  | ARRAY_ IdxConstrt OF_ AliasedOpt AnonAccessDef
    { FULL(void* x = nullptr; ERR(EXP->expCArrDefAlt(PTR($2), W0($4), HND($5), &x)); SETP($$, x);) }
  ;
IdxSubtyDef
  : Name RANGE_ BOX_
    { FULL(void* x = nullptr; ERR(EXP->expIdxSubtyDef(PTR($1), &x)); SETP($$, x);) }
  ;
IdxConstrt
  : '(' DiscreteRng DiscreteRngList ')'
    {
      FULL(
      void* x = nullptr;
      EXP->expIdxConstrt(&x);
      EXP->exp_DscrRngListAdd(x, PTR($2));
      Ls* list = static_cast<Ls*>(PTR($3));
      for (int i = 1, n = lsSize(list); i <= n; ++i) EXP->exp_DscrRngListAdd(x, lsGet(list, i));
      ada::parsListDestroy(list);
      SETP($$, x);
      )
    }
  ;
DiscreteRng
  : Rng
    { FULL(void* x = nullptr; ZERO(EXP->expDscrRngRng(PTR($1), &x), x); SETP($$, x);) }
  | Name RngC
    { FULL(void* x = nullptr; ERR(EXP->expDscrRngNameRngC(PTR($1), PTR($2), &x)); SETP($$, x);) }
  ;
LoopRng
  : MemberRng
    { FULL(void* x = nullptr; ZERO(EXP->expDscrRngRng(PTR($1), &x), x); SETP($$, x);) }
  | Name RngC
    { FULL(void* x = nullptr; ERR(EXP->expDscrRngNameRngC(PTR($1), PTR($2), &x)); SETP($$, x);) }
  ;
RecTyDef
  : AbstractOpt TaggedOpt LimitedOpt RECORD_
    {
      FULL(
      ada::ParsState& s = PS;
      ERR(EXP->expRecTyDef(s.typeDecl, s.typeLine, s.typeColumn, W0($1), W0($2), W0($3), &s.typeDef));
      )
    }
    CmponList END_ RECORD_
  | AbstractOpt TaggedOpt LimitedOpt NULL_ RECORD_
    {
      FULL(
      ada::ParsState& s = PS;
      ERR(EXP->expRecTyDef(s.typeDecl, s.typeLine, s.typeColumn, W0($1), W0($2), W0($3), &s.typeDef));
      )
    }
  ;
CmponList
  : PragmaList CmponDeclList CmponDecl PragmaList
  | PragmaList CmponDeclList VariantPart PragmaList
  | PragmaList NULL_ { FULL(EXP->expNullCmponList(PS.typeDef);) } semicolon PragmaList
    { FULL(ada::cntSemicolon(0);) }
  ;
CmponD
  : DefIdList ':'
    {
      FULL(
      ada::ParsState& s = PS;
      void* x = nullptr;
      ERR(EXP->expCmponD(s.typeDecl, s.typeDef, PTR($1), &x));
      EXP->exp_RefOriginsSet(x);
      SETP($$, x);
      )
    }
  ;
CmponDecl
  : CmponD AliasedOpt CmponDef InitOpt semicolon
    {
      FULL(
      ada::ParsState& s = PS;
      ada::parsDeclHandlesClear();
      ERR(EXP->expCmponDArray(s.typeDecl, s.typeDef, PTR($1), W0($2), PTR($3), PTR($4), s.hasInit, &s.declHandles));
      ada::parsDeclEnd();
      )
    }
  | CmponD AliasedOpt AnonAccessDef InitOpt semicolon
    {
      FULL(
      ada::ParsState& s = PS;
      ada::parsDeclHandlesClear();
      ERR(EXP->expCmponDTypeInit(s.typeDecl, s.typeDef, PTR($1), W0($2), HND($3), PTR($4), s.hasInit, &s.declHandles));
      ada::parsDeclEnd();
      )
    }
  ;
CmponDef
  : SubtyInd
    { FULL(SETP($$, PTR($1));) }
  ;
DiscrPartOpen
  : '('
    { FULL(MOD->CmmtParamsStart();) }
  ;
DiscrPart
  : DiscrPartOpen DiscrDecl DiscrDeclList ')'
    { FULL(MOD->CmmtParamsEnd(); SETN($$, 1);) }
  | DiscrPartOpen BOX_ ')'
    { FULL(MOD->CmmtParamsEnd(); SETN($$, 0);) }
  ;
DiscrSpec
  : DefIdList ':'
    { FULL(void* x = nullptr; ERR(EXP->expDiscrSpec(PS.typeDecl, PTR($1), &x)); EXP->exp_RefOriginsSet(x); SETP($$, x);) }
  ;
DiscrDecl
  : DiscrSpec TyMk InitOpt
    {
      FULL(
      ada::ParsState& s = PS;
      ada::parsDeclHandlesClear();
      ERR(EXP->expDiscrSpecTypeInit(s.typeDecl, PTR($1), PTR($3), PTR($2), s.hasInit, &s.declHandles));
      EXP->exp_RefOriginsClear();
      MOD->CmmtDeclNew();
      )
    }
  | DiscrSpec AnonAccessDef InitOpt
    {
      FULL(
      ada::ParsState& s = PS;
      ada::parsDeclHandlesClear();
      ERR(EXP->expDiscrSpecTypeInitAlt(s.typeDecl, PTR($1), HND($2), PTR($3), s.hasInit, &s.declHandles));
      EXP->exp_RefOriginsClear();
      MOD->CmmtDeclNew();
      )
    }
  ;
VariantDiscrName
  : SimN
  | '(' SimN ')'
    { FULL($$ = $2;) }
  ;
VariantPart
  : CASE_ {} VariantDiscrName IS_
    {
      FULL(
      ada::ParsState& s = PS;
      $$.setHandle(s.typeDef);
      ERR(EXP->expVariantPart(s.typeDecl, s.typeDef, TOK($3), &s.typeDef));
      )
    }
    PragmaList Variant VariantList END_ CASE_ {} semicolon
    { FULL(PS.typeDef = HND($5); ada::cntSemicolon(0);) }
  ;
Variant
  : WHEN_ {} Choice ChoiceList ARROW_
    {
      FULL(
      ada::ParsState& s = PS;
      $$.setHandle(s.typeDef);
      if (PTR($3)) lsInsert(static_cast<Ls*>(PTR($4)), LS_FIRST, PTR($3));
      if (EXP->expVariant(s.typeDef, PTR($4), &s.typeDef) != 0) {
        s.typeDef = ada::ASYMHandle{};
        ada::parsSemErrReport();
      }
      )
    }
    CmponList
    { FULL(PS.typeDef = HND($6);) }
  ;
Choice
  : SimExpr
    { FULL(void* x = nullptr; ZERO(EXP->expChoiceSimExpr(PTR($1), &x), x); SETP($$, x);) }
  | Name RngC
    { FULL(void* x = nullptr; ERR(EXP->expChoiceNameRngC(PTR($1), PTR($2), &x)); SETP($$, x);) }
  | SimExpr DBLDOT SimExpr
    { FULL(void* x = nullptr; ERR(EXP->expChoiceSimExprSimExpr(PTR($1), PTR($3), &x)); SETP($$, x);) }
  | OTHERS_
    { FULL(void* x = nullptr; ZERO(EXP->expChoiceOthers(&x), x); SETP($$, x);) }
  ;
AccessTyDef
  : NotNullOpt ACCESS_ AccessModOpt SubtyInd
    { FULL(EXP->expAccessTyDef(PS.typeDecl, W0($1), W0($3), PTR($4));) }
  | NotNullOpt ACCESS_ ProtectedOpt PROCEDURE_
    {
      FULL(
      ada::ParsState& s = PS;
      if (EXP->expAccessProtSubprogTyDef(s.typeDecl, W0($3), s.typeLine, s.typeColumn, 0, &s.typeDef) != 0)
        s.typeDef = ada::ASYMHandle{};
      MOD->CmmtParamsStart();
      )
    }
    FormalPartOpt
    { FULL(PS.typeDef = ada::ASYMHandle{};) }
  | NotNullOpt ACCESS_ ProtectedOpt FUNCTION_
    {
      FULL(
      ada::ParsState& s = PS;
      if (EXP->expAccessSubprogTyDef(s.typeDecl, W0($3), s.typeLine, s.typeColumn, 0, &s.typeDef) != 0)
        s.typeDef = ada::ASYMHandle{};
      MOD->CmmtParamsStart();
      )
    }
    FormalPartOpt RETURN_ TyMk
    { FULL(ERR(EXP->expFuncReturnTyMk(PS.context, PS.typeDef, 0, PTR($8))); PS.typeDef = ada::ASYMHandle{};) }
  ;
NotNullOpt
  : /* empty */
    { FULL(SETN($$, 0);) }
  | NOT__ NULL_
    { FULL(SETN($$, 1);) }
  ;
IncompleteTypeD
  : TypeHead semicolon
    { FULL(EXP->exp_RefOriginsClear(); ada::cntSemicolon(0);) }
  | TypeHead DiscrPart semicolon
    { FULL(EXP->exp_RefOriginsClear(); ada::cntSemicolon(0);) }
  ;
InterfaceTyDef
  : AbstractOpt TaggedOpt LimitedOpt TaskOpt ProtectedOpt SynchronizedOpt INTERFACE_ InterfaceList
    {
      FULL(
      ada::ParsState& s = PS;
      EXP->expInterfaceTyDef(s.typeDecl, W0($3), W0($4), W0($5), W0($6), PTR($8), s.typeLine, s.typeColumn);
      )
    }
  ;
TaskOpt
  : /* empty */
    { FULL(SETN($$, 0);) }
  | TASK_
    { FULL(SETN($$, 1);) }
  ;
SynchronizedOpt
  : /* empty */
    { FULL(SETN($$, 0);) }
  | SYNCHRONIZED_
    { FULL(SETN($$, 1);) }
  ;
DeclPart
  : DeclItemList
    { FULL(MOD->CmmtDeclClear();) }
  ;
DeclItem
  : BasicDeclItem
    { FULL(EXP->exp_DeclContextSet();) }
  | Body
    { FULL(ada::cntDeclUnit(HND($1));) }
  ;
BasicDeclItem
  : BasicDecl
  | RepClause
  | Pragma
  | UseCl
    { FULL(ERR(EXP->expDeclUseCl(PS.context, 0, PTR($1), PS.useType));) }
  ;
Body
  : ProperBody
  | BodyStub
    { FULL(ada::cntDeclNoBody();) }
  ;
ProperBody
  : SubprogBody
  | PackageBody
  | TaskBody
  | ProtectedBody
  ;
Name
  : SimN
    {
      /* The reduction depends on the token after the name: read it now. */
      if (yychar < 0) {
        yychar = yylex();
        if (yychar < 0) yychar = 0;
      }
      FULL(
      ada::ParsState& s = PS;
      void* x = nullptr;
      int back = ada::lexTokenBack2();
      if ((yychar == ARROW_ || yychar == ada::TOK_BAR) && s.aggrDepth > 0 &&
          (back == ada::TOK_COMMA || back == ada::TOK_BAR || back == ada::TOK_LPAREN || back == WITH_)) {
        ZERO(EXP->expNameSimNArrow(s.context, W1($1), W2($1), TXT($1), &x), x);
      } else {
        bool tick = yychar == ada::TOK_APOSTROPHE || yychar == ada::TICK_IDENT;
        if (tick) EXP->exp_MatchModeOff();
        ERR(EXP->exp_NameSimNResolve(s.context, s.typeDecl, W1($1), W2($1), TXT($1), &x));
        if (tick) EXP->exp_MatchModeSet();
      }
      SETP($$, x);
      )
    }
  | character_literal
    { FULL(void* x = nullptr; ERR(EXP->expNameCharacterLiteral(PS.context, W1($1), W2($1), TXT($1), &x)); SETP($$, x);) }
  | OpSymbol
    { FULL(void* x = nullptr; ERR(EXP->expNameOpSymbol(PS.context, W1($1), W2($1), TXT($1), &x)); SETP($$, x);) }
  | Prefix Aggr
    { FULL(void* x = nullptr; ERR(EXP->expNameIdxedCmpon(PTR($1), PTR($2), &x)); SETP($$, x);) }
  | Prefix '.' Selector
    { FULL(void* x = nullptr; ERR(EXP->expNameSelectedCmpon(PTR($1), PTR($3), &x)); SETP($$, x);) }
  | Attr
    { FULL(void* x = nullptr; ERR(EXP->expNameAttr(PTR($1), &x)); SETP($$, x);) }
  ;
SimN
  : identifier
  ;
Prefix
  : Name
    { FULL(void* x = nullptr; ERR(EXP->expPrefix(PTR($1), &x)); SETP($$, x);) }
  ;
Selector
  : SimN
    { FULL(void* x = nullptr; ZERO(EXP->expSelectorSimN(TOK($1), &x), x); SETP($$, x);) }
  | character_literal
    { FULL(void* x = nullptr; ZERO(EXP->expSelectorCharLit(TOK($1), &x), x); SETP($$, x);) }
  | OpSymbol
    { FULL(void* x = nullptr; ZERO(EXP->expSelectorOpSymbol(TOK($1), &x), x); SETP($$, x);) }
  | ALL_
    { FULL(void* x = nullptr; ZERO(EXP->expSelectorALL(TOK($1), &x), x); SETP($$, x);) }
  ;
Attr
  : Prefix tick_ident AttrDesignator
    { FULL(void* x = nullptr; ERR(EXP->expAttrPrefixAttrDsg(PTR($1), PTR($3), &x)); SETP($$, x);) }
  ;
AttrDesignator
  : SimN
    { FULL(void* x = nullptr; ZERO(EXP->expAttrDsgSimN(TOK($1), &x), x); SETP($$, x);) }
  | ACCESS_
    { FULL(void* x = nullptr; ZERO(EXP->expAttrDsgACCESS(TOK($1), &x), x); SETP($$, x);) }
  | DIGITS_
    { FULL(void* x = nullptr; ZERO(EXP->expAttrDsgDIGITS(TOK($1), &x), x); SETP($$, x);) }
  | DELTA_
    { FULL(void* x = nullptr; ZERO(EXP->expAttrDsgDELTA(TOK($1), &x), x); SETP($$, x);) }
  | RANGE_
    { FULL(void* x = nullptr; ZERO(EXP->expAttrDsgRANGE(TOK($1), &x), x); SETP($$, x);) }
  ;
AggrOpen
  : '('
    { FULL(++PS.aggrDepth;) }
  ;
Aggr
  : AggrOpen CmponAsc CmponAscList ')'
    { FULL(SETP($$, ada::parsAggr(nullptr, PTR($2), PTR($3)));) }
  | AggrOpen Expr WITH_ CmponAsc CmponAscList ')'
    { FULL(SETP($$, ada::parsAggr(PTR($2), PTR($4), PTR($5)));) }
  | AggrOpen Expr WITH_ NULL_ RECORD_ ')'
    { FULL(SETP($$, ada::parsAggr(PTR($2), nullptr, nullptr));) }
  | AggrOpen NULL_ RECORD_ ')'
    { FULL(SETP($$, ada::parsAggr(nullptr, nullptr, nullptr));) }
  ;
CmponAsc
  : Expr
    { FULL(void* x = nullptr; ERR(EXP->expCmponAscExpr(nullptr, PTR($1), &x)); SETP($$, x);) }
  | Choice ChoiceList ARROW_ Expr
    {
      FULL(
      void* x = nullptr;
      if (PTR($1)) lsInsert(static_cast<Ls*>(PTR($2)), LS_FIRST, PTR($1));
      ERR(EXP->expCmponAscExpr(PTR($2), PTR($4), &x));
      SETP($$, x);
      )
    }
  | SimExpr DBLDOT SimExpr
    { FULL(void* x = nullptr; ERR(EXP->expCmponAscSimExprSimExpr(PTR($1), PTR($3), &x)); SETP($$, x);) }
  | Name RngC
    { FULL(void* x = nullptr; ERR(EXP->expCmponAscNameRngC(PTR($1), PTR($2), &x)); SETP($$, x);) }
  ;
Expr
  : AndExpr
    { FULL(SETP($$, PTR($1));) }
  | AndThenExpr
    { FULL(SETP($$, PTR($1));) }
  | OrExpr
    { FULL(SETP($$, PTR($1));) }
  | OrElseExpr
    { FULL(SETP($$, PTR($1));) }
  | XorRel
    { FULL(SETP($$, PTR($1));) }
  ;
Rel
  : SimExpr
    { FULL(void* x = nullptr; ZERO(EXP->expRelSimExpr(PTR($1), &x), x); SETP($$, x);) }
  | SimExpr RelOp SimExpr
    {
      FULL(
      void* x = nullptr;
      ERR(EXP->expRelSimExprRelOpSimExpr(PS.context, W1($2), W2($2), PTR($1), TXT($2), PTR($3), &x));
      SETP($$, x);
      )
    }
  | RelIn
    { FULL(SETP($$, PTR($1));) }
  ;
SimExpr
  : AddExpr
    { FULL(SETP($$, PTR($1));) }
  ;
Term
  : MulExpr
    { FULL(SETP($$, PTR($1));) }
  ;
Factor
  : Pri
    { FULL(void* x = nullptr; ZERO(EXP->expFactorPri(PTR($1), &x), x); SETP($$, x);) }
  | Pri EXP_ Pri
    { FULL(void* x = nullptr; ERR(EXP->expFactorEXP(PS.context, W1($2), W2($2), PTR($1), PTR($3), &x)); SETP($$, x);) }
  | ABS_ Pri
    { FULL(void* x = nullptr; ERR(EXP->expFactorABS(PS.context, W1($1), W2($1), PTR($2), &x)); SETP($$, x);) }
  | NOT__ Pri
    { FULL(void* x = nullptr; ERR(EXP->expFactorNOT(PS.context, W1($1), W2($1), PTR($2), &x)); SETP($$, x);) }
  ;
Pri
  : numeric_literal
    { FULL(void* x = nullptr; ZERO(EXP->expPriNumLit(PS.context, TXT($1), &x), x); SETP($$, x);) }
  | NULL_
    { FULL(void* x = nullptr; ZERO(EXP->expPriNull(PS.context, TXT($1), &x), x); SETP($$, x);) }
  | Alloc
    { FULL(void* x = nullptr; ERR(EXP->expPriAlloc(PTR($1), &x)); SETP($$, x);) }
  | QualifiedExpr
    { FULL(void* x = nullptr; ZERO(EXP->expPriQualifiedExpr(PTR($1), &x), x); SETP($$, x);) }
  | Name
    { FULL(void* x = nullptr; ERR(EXP->expPriName(PTR($1), &x)); SETP($$, x);) }
  | Aggr
    { FULL(void* x = nullptr; ZERO(EXP->expPriAggr(PS.context, PTR($1), &x), x); SETP($$, x);) }
  ;
RelOp
  : EQL_
  | NOTEQL_
  | LT_
  | LTEQ_
  | GT_
  | GTEQL_
  ;
AddOp
  : PLUS_
  | MINUS_
  | CAT_
  ;
UnaryOp
  : PLUS_
  | MINUS_
  ;
MulOp
  : MULT_
  | DEVIDE_
  | MOD_
  | REM_
  ;
QualifiedExpr
  : Prefix '\'' Aggr
    { FULL(void* x = nullptr; ERR(EXP->expQualifiedExprPrefixAggr(PTR($1), PTR($3), &x)); SETP($$, x);) }
  ;
Alloc
  : NEW_ NotNullOpt TyMk
    { FULL(void* x = nullptr; ERR(EXP->expAllocNEWSubtype(PS.context, PTR($3), nullptr, &x)); SETP($$, x);) }
  | NEW_ NotNullOpt TyMk Aggr
    { FULL(void* x = nullptr; ERR(EXP->expAllocNEWSubtype(PS.context, PTR($3), PTR($4), &x)); SETP($$, x);) }
  | NEW_ NotNullOpt TyMk '\'' Aggr
    { FULL(void* x = nullptr; ERR(EXP->expAllocNewQualifiedExpr(PTR($3), PTR($5), &x)); SETP($$, x);) }
  ;
StmtSeq
  : StmtList
  ;
Stmt
  : LabelList SimpleStmt
    { FULL(EXP->exp_DeclContextSet();) }
  | LabelList CompoundStmt
    { FULL(EXP->exp_DeclContextSet();) }
  | error semicolon
    {
      FULL(
      ada::parsErrorReset(ada::PARS_RESET_STMT);
      EXP->exp_DeclContextSet();
      ada::cntSemicolon(0);
      )
      PRE(ada::adapre_Recovered();)
    }
  ;
SimpleStmt
  : NullStmt
  | AssignStmt
  | ExitStmt
  | ReturnStmt
  | GotoStmt
  | DelayStmt
  | AbortStmt
  | RaiseStmt
  | CodeStmt
  | RequeueStmt
  | Name semicolon
    {
      FULL(
      ERR(EXP->expStmtProcedureCall(PS.context, PS.labels, PTR($1), W0($2), W1($2)));
      ada::parsStmtEnd();
      )
    }
  ;
CompoundStmt
  : IfStmt
  | CaseStmt
  | LoopStmt
  | BlockStmt
  | AcceptStmt
  | SelectStmt
  ;
Label
  : L_LBL_ SimN R_LBL_
    { FULL(EXP->expStmtLabel(PS.context, TOK($2)); $$ = $2;) }
  ;
NullStmt
  : NULL_ {} semicolon
    {
      FULL(
      EXP->expStmtPassive(PS.context, PS.labels, W1($1), W2($1), W0($3), W1($3));
      ada::parsStmtEnd();
      )
    }
  ;
AssignStmt
  : Name ASSIGN_ Expr semicolon
    {
      FULL(
      ERR(EXP->expStmtAssignment(PS.context, PS.labels, PTR($1), PTR($3), W0($4), W1($4)));
      ada::parsStmtEnd();
      )
    }
  ;
IfStmt
  : IF_ { FULL(ada::cntIf(); PS.inCondition = 1;) } Cond THEN_
    {
      FULL(
      PS.inCondition = 0;
      ERR(EXP->expStmtIf(PS.context, PS.labels, PTR($3), W0($1), W1($1), W0($4), W1($4)));
      ada::parsLabelsFree();
      )
    }
    StmtSeq ElsifList ElseOpt END_ IF_ {} semicolon
    {
      FULL(
      EXP->expStmtEndIf(PS.context, W0($9), W1($9), W0($12), W1($12));
      ada::cntIfEnd();
      ada::cntSemicolon(0);
      )
    }
  ;
Cond
  : Expr
    { FULL(void* x = nullptr; ERR(EXP->expCond(PTR($1), &x)); SETP($$, x);) }
  ;
CaseStmt
  : CASE_ { FULL(ada::cntCase();) } Expr IS_
    {
      FULL(
      ada::ParsState& s = PS;
      SETP($$, s.caseNode);
      ERR(EXP->expStmtCase(s.context, s.labels, PTR($3), W0($1), W1($1), W0($4), W1($4), &s.caseNode));
      ada::parsLabelsFree();
      )
    }
    CaseAlts END_ CASE_ {} semicolon
    {
      FULL(
      ada::ParsState& s = PS;
      ada::cntCaseEnd();
      EXP->expStmtEndCase(s.context, s.caseNode, W0($7), W1($7), W0($10), W1($10));
      s.caseNode = PTR($5);
      ada::parsStmtEnd();
      )
    }
  ;
CaseAlt
  : WHEN_ { FULL(ada::cntCaseWhen();) } Choice ChoiceList ARROW_
    {
      FULL(
      if (PTR($3)) lsInsert(static_cast<Ls*>(PTR($4)), LS_FIRST, PTR($3));
      ERR(EXP->expStmtCaseWhen(PS.context, PS.caseNode, PTR($4), W0($1), W1($1), W0($5), W1($5)));
      )
    }
    StmtSeq
  ;
LoopStmt
  : StmtIdOpt
    {
      FULL(
      ada::ParsState& s = PS;
      $$.setHandle(s.context);
      ERR(EXP->expStmtLoop(s.context, s.labels, TOK($1), W1($1), W2($1), &s.context));
      ada::parsLabelsFree();
      ada::parsDeclHandlesSet(s.context);
      MOD->CmmtDeclNew();
      )
    }
    IterationSchemeOpt LOOP_
    {
      FULL(
      ada::ParsState& s = PS;
      if (s.loopKind == WHILE_) ada::cntLoopWhile();
      else if (s.loopKind == FOR_) ada::cntLoopFor();
      else ada::cntLoop();
      s.loopKind = 0;
      EXP->expLoopStart(s.context, s.labels, TOK($1), PTR($3), W0($4), W1($4));
      ada::parsLabelsFree();
      )
    }
    StmtSeq END_ LOOP_ {} DottedSimNOpt semicolon
    {
      FULL(
      ada::ParsState& s = PS;
      EXP->expStmtEndLoop(s.context, W0($7), W1($7), W0($11), W1($11));
      ERR(EXP->expEndLoopContext(s.context, PTR($10)));
      s.context = HND($2);
      ada::cntLoopEnd();
      ada::cntSemicolon(0);
      )
    }
  ;
IterationScheme
  : WHILE_ { FULL(PS.inCondition = 1;) } Cond
    {
      FULL(
      void* x = nullptr;
      PS.inCondition = 0;
      ERR(EXP->expIterWhile(W0($1), W1($1), PTR($3), &x));
      PS.loopKind = WHILE_;
      SETP($$, x);
      )
    }
  | FOR_ { FULL(EXP->exp_TypeRefSeenClear();) } identifier IN_ ReverseOpt LoopRng
    {
      FULL(
      void* x = nullptr;
      EXP->exp_TypeRefSeenSet();
      ERR(EXP->expIteration(PS.context, W0($1), W1($1), TOK($3), W0($5), PTR($6), &x));
      SETP($$, x);
      PS.loopKind = FOR_;
      )
    }
  ;
BlockStmt
  : StmtIdOpt BlockDeclPartOpt BEGIN_
    {
      FULL(
      ada::cntBlockBegin();
      ERR(EXP->expStmtBlockBegin(PS.context, PS.labels, W0($3), W1($3)));
      ada::parsLabelsFree();
      ada::cntBeginLine(ada::lexLineGet());
      )
    }
    StmtSeq HandlersOpt END_ { FULL(EXP->exp_EndNameModeOn();) } ExpandedNameOpt semicolon
    {
      FULL(
      ada::ParsState& s = PS;
      ada::cntBlockEnd();
      ada::cntBlockNestEnd();
      EXP->exp_EndNameModeOff();
      ERR(EXP->expEndName(s.context, W0($7), W1($7), PTR($9)));
      s.context = HND($2);
      ERR(EXP->expStmtEndBlock(s.context));
      MOD->CmmtDeclClear();
      ada::cntSemicolon(0);
      )
    }
  ;
ExitStmt
  : EXIT_ DottedSimNOpt semicolon
    {
      FULL(
      ERR(EXP->expStmtExit(PS.context, PS.labels, PTR($2), W0($1), W1($1), W0($3), W1($3)));
      ada::parsStmtEnd();
      )
    }
  | EXIT_ DottedSimNOpt ExitWhen semicolon
    {
      FULL(
      ERR(EXP->expStmtExitWhen(PS.context, PS.labels, PTR($2), PTR($3), W0($1), W1($1), W0($4), W1($4)));
      ada::parsStmtEnd();
      )
    }
  ;
ReturnStmt
  : RETURN_ {} ExprOpt semicolon
    {
      FULL(
      ERR(EXP->expStmtReturn(PS.context, PS.labels, PTR($3), W0($1), W1($1), W0($4), W1($4)));
      ada::parsStmtEnd();
      )
    }
  ;
GotoStmt
  : GOTO_ { FULL(EXP->exp_RslvFlagClear();) } DottedSimN semicolon
    {
      FULL(
      EXP->exp_ResolveStateReset();
      ERR(EXP->expStmtGoto(PS.context, PS.labels, PTR($3), W0($1), W1($1), W0($4), W1($4)));
      ada::parsStmtEnd();
      )
    }
  ;
SubprogD
  : SubprogSpec semicolon
    {
      FULL(
      ada::ParsState& s = PS;
      $$.setHandle(s.context);
      ERR(EXP->expSubprogD(s.context, 0, 0));
      s.context = HND($1);
      ada::cntSemicolon(0);
      ada::cntDeclNoBody();
      )
      PRE(ada::adapre_PushPop(UNIT($1), NAME($1), 1);)
    }
  | SubprogSpec IS_ ABSTRACT_ semicolon
    {
      FULL(
      ada::ParsState& s = PS;
      ERR(EXP->expSubprogD(s.context, 1, 0));
      s.context = HND($1);
      ada::cntSemicolon(0);
      ada::cntDeclNoBody();
      )
      PRE(ada::adapre_PushPop(UNIT($1), NAME($1), 1);)
    }
  | SubprogSpec IS_ NULL_ semicolon
    {
      FULL(
      ada::ParsState& s = PS;
      ERR(EXP->expSubprogD(s.context, 0, 1));
      s.context = HND($1);
      ada::cntSemicolon(0);
      ada::cntDeclNoBody();
      )
      PRE(ada::adapre_PushPop(UNIT($1), NAME($1), 1);)
    }
  ;
FunctionDesignator
  : NotOpt OverridingOpt FUNCTION_ ExpandedName
    {
      FULL(ada::parsUnitHead(&$$, ada::PARS_UNIT_FUNCTION, PTR($4));)
      PRE($$.word[0] = $4.word[0]; $$.word[1] = ada::ADA_UNIT_FUNCTION;)
    }
  ;
ProcSpec
  : NotOpt OverridingOpt PROCEDURE_ ExpandedName
    {
      FULL(ada::parsUnitHead(&$$, ada::PARS_UNIT_PROCEDURE, PTR($4));)
    }
    FormalPartOpt
    {
      FULL($$ = $5; ada::exp_SubprogParamsDone(PS.context);)
      PRE($$.word[0] = $4.word[0]; $$.word[1] = ada::ADA_UNIT_PROCEDURE;)
    }
  ;
FuncSpecHead
  : FunctionDesignator
    { FULL(MOD->CmmtParamsStart();) }
  ;
FuncSpec
  : FuncSpecHead FormalPartOpt RETURN_ NotNullOpt TyMk
    {
      FULL(
      ERR(EXP->expFuncReturnTyMk(PS.context, ada::ASYMHandle{}, W0($4), PTR($5)));
      $$ = $1;
      ada::exp_SubprogParamsDone(PS.context);
      )
    }
  | FuncSpecHead FormalPartOpt RETURN_ AnonAccessDef
    {
      FULL(
      ERR(EXP->expFuncReturnAccess(PS.context, ada::ASYMHandle{}, HND($4)));
      $$ = $1;
      ada::exp_SubprogParamsDone(PS.context);
      )
    }
  ;
OverridingOpt
  : /* empty */
    { FULL(SETN($$, 0);) }
  | OVERRIDING_
    { FULL(SETN($$, 1);) }
  ;
SubprogSpec
  : ProcSpec
  | FuncSpec
  ;
Designator
  : identifier
  | OpSymbol
  ;
OpSymbol
  : string_literal
  ;
FormalPart
  : '(' PrmDecl PrmDeclList ')'
    { FULL(ada::parsDeclHandlesSet(PS.context); MOD->CmmtParamsEnd();) }
  | '(' error ')'
    {
      FULL(
      ada::parsErrorReset(ada::PARS_RESET_FORMAL);
      ada::parsDeclHandlesSet(PS.context);
      MOD->CmmtParamsEnd();
      )
    }
  ;
PrmSpec
  : DefIdList ':'
    {
      FULL(
      ada::ParsState& s = PS;
      void* x = nullptr;
      ERR(EXP->expPrmSpec(s.context, s.typeDecl, s.typeDef, PTR($1), &x));
      EXP->exp_RefOriginsSet(x);
      SETP($$, x);
      )
    }
  ;
PrmDecl
  : PrmSpec Mode NotNullOpt TyMk InitOpt
    {
      FULL(
      ada::ParsState& s = PS;
      ada::parsDeclHandlesClear();
      ERR(EXP->expPrmSpecTypeInit(s.context, s.typeDecl, s.typeDef, PTR($1), PTR($5), PTR($4), W0($2), W0($3),
                                  s.hasInit, &s.declHandles));
      EXP->exp_RefOriginsClear();
      MOD->CmmtDeclNew();
      )
    }
  | PrmSpec Mode AnonAccessDef InitOpt
    {
      FULL(
      ada::ParsState& s = PS;
      ada::parsDeclHandlesClear();
      ERR(EXP->expPrmSpecTypeInitAlt(s.context, s.typeDecl, s.typeDef, PTR($1), HND($3), PTR($4), s.hasInit,
                                     &s.declHandles));
      EXP->exp_RefOriginsClear();
      MOD->CmmtDeclNew();
      )
    }
  ;
Mode
  : InOpt
    { FULL(SETN($$, W0($1));) }
  | IN_ OUT_
    { FULL(SETN($$, 3);) }
  | OUT_
    { FULL(SETN($$, 4);) }
  ;
SubprogBody
  : SubprogSpec IS_
    {
      FULL(ERR(EXP->expSubprogBody(PS.context, 0));)
      PRE(ada::adapre_Push(UNIT($1), NAME($1), 0);)
    }
    BodyDeclPart BEGIN_
    {
      FULL(
      ERR(EXP->expStmtBlockBegin(PS.context, PS.labels, W0($5), W1($5)));
      ada::cntBeginLine(ada::lexLineGet());
      ada::parsLabelsFree();
      )
    }
    StmtSeq HandlersOpt END_ { FULL(EXP->exp_MatchModeOff(); EXP->exp_EndNameModeOn();) } ExpandedNameOpt semicolon
    {
      FULL(
      ada::ParsState& s = PS;
      ada::cntBodyEnd();
      ada::cntSemicolon(0);
      $$.setHandle(s.context);
      EXP->exp_MatchModeSet();
      EXP->exp_EndNameModeOff();
      ERR(EXP->exp_BodyEnd(s.context));
      ERR(EXP->expEndName(s.context, W0($9), W1($9), PTR($11)));
      s.context = HND($1);
      MOD->CmmtDeclClear();
      )
      PRE(ada::adapre_Pop();)
    }
  ;
PackageD
  : PackageSpec semicolon
    { FULL($$ = $1; MOD->CmmtDeclClear(); ada::cntSemicolon(0);) }
  ;
PackageHead
  : PACKAGE_ ExpandedName
    {
      FULL(SETP($$, PTR($2)); if (!PS.genericUnit) ada::cntUnitStart(0);)
      PRE($$ = $2;)
    }
  ;
PackageSpecHead
  : PackageHead IS_
    {
      FULL(ada::parsUnitHead(&$$, ada::PARS_UNIT_PACKAGE, PTR($1));)
      PRE(ada::adapre_Push(ada::ADA_UNIT_PACKAGE, NAME($1), 1);)
    }
  ;
PackageSpec
  : PackageSpecHead SpecDeclList PrivatePartOpt END_ { FULL(EXP->exp_EndNameModeOn();) } ExpandedNameOpt
    {
      FULL(
      ada::ParsState& s = PS;
      $$.setHandle(s.context);
      EXP->exp_EndNameModeOff();
      ERR(EXP->expEndName(s.context, W0($4), W1($4), PTR($6)));
      s.context = HND($1);
      MOD->CmmtDeclClear();
      )
      PRE(ada::adapre_Pop();)
    }
  ;
PackageBodyHead
  : PACKAGE_ BODY_ ExpandedName
    {
      FULL(
      ada::ParsState& s = PS;
      ada::cntUnitStart(0);
      $$.setHandle(ada::parsSavedContext());
      ERR(EXP->expPackageBody(s.context, PTR($3), s.contextItems, s.subunitParent, &s.context));
      s.contextItems = nullptr;
      s.subunitParent = nullptr;
      ada::parsDeclHandlesSet(s.context);
      MOD->CmmtDeclNew();
      )
      PRE($$ = $3; ada::adapre_Push(ada::ADA_UNIT_PACKAGE, NAME($3), 0);)
    }
  ;
PackageBody
  : PackageBodyHead IS_ BodyDeclPart PackageBodyStmtsOpt END_ { FULL(EXP->exp_EndNameModeOn();) } ExpandedNameOpt semicolon
    {
      FULL(
      ada::ParsState& s = PS;
      ada::cntBodyEnd();
      ada::cntSemicolon(0);
      $$.setHandle(s.context);
      EXP->exp_EndNameModeOff();
      ERR(EXP->exp_BodyEnd(s.context));
      ERR(EXP->expEndName(s.context, W0($5), W1($5), PTR($7)));
      s.context = HND($1);
      MOD->CmmtDeclClear();
      )
      PRE(ada::adapre_Pop();)
    }
  ;
PrivTypeD
  : TypeHead IS_ AbstractOpt TaggedOpt LimitedOpt PRIVATE_ semicolon
    {
      FULL(
      ada::ParsState& s = PS;
      ERR(EXP->expPrivTyDef(s.typeDecl, 1, W0($3), W0($4), W0($5), s.typeLine, s.typeColumn));
      EXP->exp_RefOriginsClear();
      ada::cntSemicolon(0);
      )
    }
  | TypeHead DiscrPart IS_ AbstractOpt TaggedOpt LimitedOpt PRIVATE_ semicolon
    {
      FULL(
      ada::ParsState& s = PS;
      ERR(EXP->expPrivTyDef(s.typeDecl, W0($2), W0($4), W0($5), W0($6), s.typeLine, s.typeColumn));
      EXP->exp_RefOriginsClear();
      ada::cntSemicolon(0);
      )
    }
  ;
UseCl
  : USE_ {} ExpandedName ExpandedNameList semicolon
    {
      FULL(
      EXP->exp_NameListAdd(PTR($4), LS_FIRST, PTR($3));
      SETP($$, PTR($4));
      PS.useType = 0;
      ada::cntSemicolon(0);
      )
    }
  | USE_ TYPE_ {} UseTypeName UseTypeNameList semicolon
    {
      FULL(
      EXP->exp_NameListAdd(PTR($5), LS_FIRST, PTR($4));
      SETP($$, PTR($5));
      PS.useType = 1;
      ada::cntSemicolon(0);
      )
    }
  ;
RenamingDecl
  : ObjectD AliasedOpt ConstantOpt NotNullOpt TyMk RENAMES_ Name semicolon
    {
      FULL(
      ada::parsDeclHandlesClear();
      ERR(EXP->expRenameObject(PS.context, PTR($1), PTR($5), PTR($7), &PS.declHandles));
      ada::parsDeclEnd();
      )
    }
  | ObjectD AliasedOpt ConstantOpt AnonAccessDef RENAMES_ { FULL(EXP->exp_MatchModeOff();) } Name semicolon
    {
      FULL(
      ada::parsDeclHandlesClear();
      ERR(EXP->expRenameObjectAlt(PS.context, PTR($1), HND($4), PTR($7), &PS.declHandles));
      ada::parsDeclEnd();
      EXP->exp_MatchModeSet();
      )
    }
  | ObjectD EXCEPTION_ RENAMES_ DottedSimN semicolon
    {
      FULL(
      ada::parsDeclHandlesClear();
      ERR(EXP->expException(PS.context, PTR($1), PTR($4), &PS.declHandles));
      ada::parsDeclEnd();
      )
    }
  | UnitRenamingD
    { FULL(ada::cntDeclNoBody(); ada::cntDeclUnit(HND($1));) }
  ;
TaskD
  : TaskSpec semicolon
    { FULL(ada::cntSemicolon(0);) }
  ;
TaskSpec
  : TASK_ TypeOpt identifier
    {
      FULL(
      ada::ParsState& s = PS;
      ada::cntUnitStart(0);
      $$.setHandle(s.context);
      ERR(EXP->expTaskSpec(s.context, TOK($3), s.isType, &s.context));
      ada::parsDeclHandlesClear();
      if (s.isType) s.typeDecl = s.context;
      s.declHandles = ada::yacc_HandleToList(s.context);
      MOD->CmmtDeclNew();
      )
      PRE(ada::adapre_Push(ada::ADA_UNIT_TASK, NAME($3), 1);)
    }
    DiscrPartOpt { FULL(PS.typeDecl = ada::ASYMHandle{};) } TaskDefOpt
    {
      FULL(
      ada::ParsState& s = PS;
      $$.setHandle(s.context);
      ERR(EXP->expEndName(s.context, s.taskEndLine, s.taskEndColumn, PTR($7)));
      s.context = HND($4);
      )
      PRE(ada::adapre_Pop();)
    }
  ;
TaskBodyHead
  : TASK_ BODY_ SimN
    {
      FULL(
      ada::ParsState& s = PS;
      ada::cntUnitStart(1);
      $$.setHandle(ada::parsSavedContext());
      ERR(EXP->expTaskBody(s.context, TOK($3), s.contextItems, s.subunitParent, &s.context));
      s.subunitParent = nullptr;
      ada::parsDeclHandlesSet(s.context);
      s.contextItems = nullptr;
      MOD->CmmtDeclNew();
      )
      PRE(ada::adapre_Push(ada::ADA_UNIT_TASK, NAME($3), 0);)
    }
  ;
TaskBody
  : TaskBodyHead IS_ BodyDeclPart BEGIN_
    {
      FULL(
      ERR(EXP->expStmtBlockBegin(PS.context, PS.labels, W0($4), W1($4)));
      ada::parsLabelsFree();
      ada::cntBeginLine(ada::lexLineGet());
      )
    }
    StmtSeq HandlersOpt END_ { FULL(EXP->exp_EndNameModeOn();) } ExpandedNameOpt semicolon
    {
      FULL(
      ada::ParsState& s = PS;
      ada::cntBodyEnd();
      ada::cntSemicolon(0);
      $$.setHandle(s.context);
      EXP->exp_EndNameModeOff();
      ERR(EXP->exp_BodyEnd(s.context));
      ERR(EXP->expEndName(s.context, W0($8), W1($8), PTR($10)));
      s.context = HND($1);
      MOD->CmmtDeclClear();
      )
      PRE(ada::adapre_Pop();)
    }
  ;
ProtectedD
  : ProtectedSpec semicolon
    { FULL(MOD->CmmtDeclClear(); ada::cntSemicolon(0);) }
  ;
ProtectedSpec
  : PROTECTED_ TypeOpt identifier
    {
      FULL(
      ada::ParsState& s = PS;
      ada::cntUnitStart(0);
      $$.setHandle(s.context);
      ERR(EXP->expProtectedSpec(s.context, TOK($3), s.isType, &s.context));
      ada::parsDeclHandlesSet(s.context);
      if (s.isType) s.typeDecl = s.context;
      MOD->CmmtDeclNew();
      )
      PRE(ada::adapre_Push(ada::ADA_UNIT_PROTECTED, NAME($3), 1);)
    }
    DiscrPartOpt { FULL(PS.typeDecl = ada::ASYMHandle{};) } IS_ ProtectedOpDeclList ProtectedPrivatePartOpt END_ { FULL(EXP->exp_EndNameModeOn();) } ExpandedNameOpt
    {
      FULL(
      ada::ParsState& s = PS;
      $$.setHandle(s.context);
      EXP->exp_EndNameModeOff();
      ERR(EXP->expEndName(s.context, W0($10), W1($10), PTR($12)));
      s.context = HND($4);
      MOD->CmmtDeclClear();
      )
      PRE(ada::adapre_Pop();)
    }
  ;
ProtectedBodyHead
  : PROTECTED_ BODY_ SimN
    {
      FULL(
      ada::ParsState& s = PS;
      ada::cntUnitStart(0);
      $$.setHandle(s.context);
      ERR(EXP->expProtectedBody(s.context, TOK($3), s.contextItems, s.subunitParent, &s.context));
      s.subunitParent = nullptr;
      ada::parsDeclHandlesSet(s.context);
      s.contextItems = nullptr;
      MOD->CmmtDeclNew();
      )
      PRE(ada::adapre_Push(ada::ADA_UNIT_PROTECTED, NAME($3), 0);)
    }
  ;
ProtectedBody
  : ProtectedBodyHead IS_ ProtectedOpItemList END_ { FULL(EXP->exp_EndNameModeOn();) } ExpandedNameOpt semicolon
    {
      FULL(
      ada::ParsState& s = PS;
      $$.setHandle(s.context);
      EXP->exp_EndNameModeOff();
      ERR(EXP->expEndName(s.context, W0($4), W1($4), PTR($6)));
      s.context = HND($1);
      MOD->CmmtDeclClear();
      ada::cntSemicolon(0);
      )
      PRE(ada::adapre_Pop();)
    }
  ;
ProtectedOpDecl
  : SubprogD
    { FULL(ada::cntDeclUnit(HND($1));) }
  | EntryD
    { FULL(PS.context = HND($1);) }
  | Pragma
  ;
ProtectedElementDecl
  : ProtectedOpDecl
  | ObjectDecl
  ;
ProtectedOpItem
  : SubprogD
    { FULL(ada::cntDeclUnit(HND($1));) }
  | SubprogBody
    { FULL(ada::cntDeclUnit(HND($1));) }
  | EntryBody
    { FULL(ada::cntDeclUnit(HND($1));) }
  | Pragma
  ;
EntryBody
  : ENTRY_ SimN
    {
      FULL(
      ada::ParsState& s = PS;
      ada::cntUnitStart(1);
      $$.setHandle(s.context);
      ERR(EXP->expEntryBody(s.context, TOK($2), &s.context));
      MOD->CmmtParamsStart();
      )
    }
    EntryBodyFormalPart EntryBarrier IS_ BodyDeclPart BEGIN_
    {
      FULL(
      ERR(EXP->expStmtBlockBegin(PS.context, PS.labels, W0($8), W1($8)));
      ada::parsLabelsFree();
      ada::cntBeginLine(ada::lexLineGet());
      )
    }
    StmtSeq HandlersOpt END_ { FULL(EXP->exp_MatchModeOff(); EXP->exp_EndNameModeOn();) } ExpandedNameOpt semicolon
    {
      FULL(
      ada::ParsState& s = PS;
      ada::cntBodyEnd();
      ada::cntSemicolon(0);
      $$.setHandle(s.context);
      EXP->exp_MatchModeSet();
      EXP->exp_EndNameModeOff();
      ERR(EXP->exp_BodyEnd(s.context));
      ERR(EXP->expEndName(s.context, W0($12), W1($12), PTR($14)));
      s.context = HND($3);
      MOD->CmmtDeclClear();
      )
    }
  ;
EntryBarrier
  : WHEN_ Cond
    { FULL(ERR(EXP->expEntryBarrier(PS.context, PTR($2)));) }
  ;
EntryHead
  : ENTRY_ identifier
    {
      FULL(
      ada::ParsState& s = PS;
      $$.setHandle(s.context);
      ERR(EXP->expEntryD(s.context, TOK($2), &s.context));
      ada::parsDeclHandlesSet(s.context);
      MOD->CmmtDeclNew();
      MOD->CmmtParamsStart();
      )
    }
  ;
EntryD
  : EntryHead FormalPartOpt semicolon
    { FULL($$ = $1; ada::cntSemicolon(0);) }
  | EntryHead '(' DiscreteRng ')' FormalPartOpt semicolon
    { FULL(ERR(EXP->expEntryFamilyD(PS.context, PTR($3))); $$ = $1; ada::cntSemicolon(0);) }
  ;
EntryCallStmt
  : PragmaList Name semicolon
    {
      FULL(
      ERR(EXP->expStmtProcedureCall(PS.context, PS.labels, PTR($2), W0($3), W1($3)));
      ada::parsStmtEnd();
      )
    }
  ;
AcceptStmt
  : ACCEPT_ { FULL(EXP->exp_MatchModeOff();) } SimN
    {
      FULL(
      ada::ParsState& s = PS;
      EXP->exp_MatchModeSet();
      $$.setHandle(s.context);
      ERR(EXP->expStmtAccept(s.context, s.labels, TOK($3), W0($1), W1($1), &s.context));
      ada::parsLabelsFree();
      MOD->CmmtParamsStart();
      )
    }
    AcceptFormalPart AcceptDoOpt semicolon
    {
      FULL(
      ada::ParsState& s = PS;
      s.context = HND($4);
      ERR(EXP->expStmtAcceptEnd(s.context, s.labels, W0($6), W0($7), W1($7)));
      ada::parsStmtEnd();
      )
    }
  ;
EntryIdx
  : Expr
  ;
RequeueStmt
  : REQUEUE_ { FULL(EXP->exp_MatchModeOff();) } Name WithAbortOpt semicolon
    {
      FULL(
      EXP->exp_MatchModeOff();
      ERR(EXP->expStmtRequeue(PS.context, PS.labels, PTR($3), W0($1), W1($1), W0($5), W1($5)));
      EXP->exp_MatchModeSet();
      ada::parsStmtEnd();
      )
    }
  ;
DelayStmt
  : DELAY_ {} UntilOpt SimExpr semicolon
    {
      FULL(
      ERR(EXP->expStmtDelay(PS.context, PS.labels, PTR($4), W0($1), W1($1), W0($5), W1($5)));
      ada::parsStmtEnd();
      )
    }
  ;
SelectStmt
  : SelectiveAccept
  | ConditionalEntryCall
  | TimedEntryCall
  | AsyncSelect
  ;
SelectiveAccept
  : SelectHead SelectAlt SelectOrList ThenAbortOpt SelectElseOpt END_ SELECT_ {} semicolon
    {
      FULL(
      EXP->expStmtEndSelect(PS.context, W0($6), W1($6), W0($9), W1($9));
      ada::parsLabelsFree();
      MOD->CmmtDeclClear();
      ada::cntSelectEnd();
      ada::cntSemicolon(0);
      )
    }
  ;
SelectAlt
  : GuardedAlt
  ;
SelectAltBody
  : AcceptAlt
  | DelayAlt
  | TerminateAlt
  ;
AcceptAlt
  : AcceptAltBody
  ;
DelayAlt
  : DelayAltBody
  ;
TerminateAlt
  : TerminateAltBody
  ;
SelectHead
  : SELECT_
    {
      FULL(
      EXP->expStmtSelect(PS.context, PS.labels, W0($1), W1($1));
      ada::parsLabelsFree();
      ada::cntSelect();
      )
    }
  ;
ConditionalEntryCall
  : SelectHead EntryCallStmt AltStmts ELSE_ { FULL(ada::cntSelectElse(); EXP->expStmtSelectElse(PS.context, W0($4), W1($4));) } StmtSeq END_ SELECT_ {} semicolon
    {
      FULL(
      EXP->expStmtEndSelect(PS.context, W0($7), W1($7), W0($10), W1($10));
      MOD->CmmtDeclClear();
      ada::cntSelectEnd();
      ada::cntSemicolon(0);
      )
    }
  ;
TimedEntryCall
  : SelectHead EntryCallStmt AltStmts OR_ { FULL(ada::cntSelectOr(); EXP->expStmtSelectOr(PS.context, W1($4), W2($4));) } DelayAlt END_ SELECT_ {} semicolon
    {
      FULL(
      EXP->expStmtEndSelect(PS.context, W0($7), W1($7), W0($10), W1($10));
      ada::cntSelectEnd();
      ada::cntSemicolon(0);
      )
    }
  ;
AsyncSelect
  : SelectHead EntryCallStmt AltStmts THEN_ ABORT { FULL(ada::cntThenAbort(); EXP->expStmtSelectThenAbort(PS.context, W0($4), W1($4), W0($5), W1($5));) } StmtSeq END_ SELECT_ {} semicolon
    {
      FULL(
      EXP->expStmtEndSelect(PS.context, W0($8), W1($8), W0($11), W1($11));
      ada::cntSelectEnd();
      ada::cntSemicolon(0);
      )
    }
  ;
ThenAbortOpt
  : /* empty */
  | THEN_ ABORT { FULL(ada::cntThenAbort(); EXP->expStmtSelectThenAbort(PS.context, W0($1), W1($1), W0($2), W1($2));) } StmtSeq
  ;
AbortStmt
  : ABORT {} Name NameList semicolon
    {
      FULL(
      EXP->exp_ExprListAdd(PTR($4), LS_FIRST, PTR($3));
      ERR(EXP->expStmtAbort(PS.context, PS.labels, PTR($4), W0($1), W1($1), W0($5), W1($5)));
      ada::parsStmtEnd();
      )
    }
  ;
Compilation
  : CompUnitList
  | error semicolon
    {
      FULL(
      ada::parsErrorReset(ada::PARS_RESET_UNIT);
      EXP->exp_DeclContextSet();
      ada::cntSemicolon(0);
      )
      PRE(ada::adapre_Recovered();)
    }
  ;
CompUnit
  : ContextClause PrivateOpt LibraryUnit
  | ContextClause PrivateOpt SecondaryUnit
  | error semicolon
    {
      FULL(
      ada::parsErrorReset(ada::PARS_RESET_UNIT);
      EXP->exp_DeclContextSet();
      ada::cntSemicolon(0);
      )
      PRE(ada::adapre_Recovered();)
    }
  ;
LibraryUnit
  : SubprogD
    { FULL(ada::cntDeclUnit(HND($1));) }
  | PackageD
    { FULL(ada::cntDeclUnit(HND($1));) }
  | GenD
    { FULL(ada::cntDeclUnit(HND($1));) }
  | GenInstan
    { FULL(ada::cntDeclUnit(HND($1));) }
  | SubprogBody
    { FULL(ada::cntDeclUnit(HND($1));) }
  | UnitRenamingD
    { FULL(ada::cntDeclUnit(HND($1));) }
  ;
RenamePackage
  : PackageHead RENAMES_
    { FULL(ada::parsUnitHead(&$$, ada::PARS_UNIT_PACKAGE_RENAMING, PTR($1));) }
    ExpandedName
    {
      FULL(
      ada::ParsState& s = PS;
      $$.setHandle(s.context);
      ERR(EXP->expRenamePackage(s.context, PTR($4)));
      s.privateUnit = 0;
      s.contextItems = nullptr;
      s.context = HND($3);
      )
      PRE(ada::adapre_PushPop(ada::ADA_UNIT_PACKAGE, NAME($1), 1, NAME($4));)
    }
  ;
RenameSubprog
  : SubprogSpec RENAMES_ { FULL(EXP->exp_RenameLookupSet(PS.context);) } Name
    {
      FULL(
      ada::ParsState& s = PS;
      $$.setHandle(s.context);
      ERR(EXP->expRenameSubprog(s.context, PTR($4)));
      s.context = HND($1);
      EXP->exp_MatchModeReset();
      )
      PRE(ada::adapre_PushPop(UNIT($1), NAME($1), 1);)
    }
  ;
UnitRenamingD
  : RenamePackage semicolon
    { FULL($$ = $1; ada::cntSemicolon(0); EXP->expRenamePackageRef(HND($1), W0($2), W1($2));) }
  | RenameSubprog semicolon
    { FULL($$ = $1; ada::cntSemicolon(0);) }
  ;
SecondaryUnit
  : LibraryUnitBody
    { FULL(ada::cntDeclUnit(HND($1));) }
  | Subunit
    { FULL(ada::cntDeclUnit(HND($1));) }
  ;
LibraryUnitBody
  : LibraryPackageBody
  ;
ContextClause
  : ContextItemList
    {
      FULL(
      ada::ASYMHandle x;
      ada::ASYMHandle y;
      if (ada::fileHandleCurrent(&x) != 0) x = ada::ASYMHandle{};
      if (EXP->expCompUnit(x, &y) != 0) y = ada::ASYMHandle{};
      PS.context = y;
      )
      PRE(ada::adapre_ContextEnd();)
    }
  ;
WithCl
  : WITH_ {} ExpandedName ExpandedNameList semicolon
    {
      FULL(
      EXP->exp_NameListAdd(PTR($4), LS_FIRST, PTR($3));
      EXP->expWithCl(PS.contextItems, PTR($4));
      ada::cntSemicolon(0);
      )
      PRE(ada::adapre_WithClause(NAME($3));)
    }
  ;
BodyStub
  : SubprogSpec IS_ SEPARATE_ semicolon
    {
      FULL(
      ada::ParsState& s = PS;
      $$.setHandle(s.context);
      ERR(EXP->expSubprogBody(s.context, 1));
      s.context = HND($1);
      ada::cntSemicolon(0);
      )
      PRE(ada::adapre_PushPop(UNIT($1), NAME($1), 1);)
    }
  | PackageBodyHead IS_ SEPARATE_ semicolon
    { FULL(ada::parsBodyStub(&$$, HND($1));) PRE(ada::adapre_Pop();) }
  | TaskBodyHead IS_ SEPARATE_ semicolon
    { FULL(ada::parsBodyStub(&$$, HND($1));) PRE(ada::adapre_Pop();) }
  | ProtectedBodyHead IS_ SEPARATE_ semicolon
    { FULL(ada::parsBodyStub(&$$, HND($1));) PRE(ada::adapre_Pop();) }
  ;
Subunit
  : SEPARATE_ '(' ExpandedName ')'
    {
      FULL(PS.subunitParent = PTR($3);)
      PRE(ada::adapre_Separate(NAME($3));)
    }
    ProperBody
    { FULL($$ = $6;) }
  ;
ExptnD
  : ObjectD EXCEPTION_ semicolon
    {
      FULL(
      ada::ParsState& s = PS;
      ada::parsDeclHandlesClear();
      if (EXP->expExptnD(s.context, PTR($1), &s.declHandles) != 0) ada::parsDeclHandlesClear();
      ada::parsDeclEnd();
      )
    }
  ;
HandlerWhen
  : WHEN_
    { FULL(ada::cntHandler(); EXP->exp_HandlerContextSet();) }
  ;
Handler
  : HandlerWhen identifier ':' ExcptChoice ExcptChoiceList ARROW_
    {
      FULL(
      ada::ParsState& s = PS;
      void* x = nullptr;
      EXP->expStringRefCreate(TOK($2), &x);
      if (PTR($4)) lsInsert(static_cast<Ls*>(PTR($5)), LS_FIRST, PTR($4));
      $$.setHandle(s.context);
      ERR(EXP->expStmtExcptHandler(s.context, W0($1), W1($1), x, PTR($5), &s.context));
      EXP->exp_DeclContextSet();
      )
    }
    StmtSeq
    {
      FULL(PS.context = HND($7);)
      PRE(ada::adapre_ExceptDepend();)
    }
  | HandlerWhen ExcptChoice ExcptChoiceList ARROW_
    {
      FULL(
      ada::ParsState& s = PS;
      if (PTR($2)) lsInsert(static_cast<Ls*>(PTR($3)), LS_FIRST, PTR($2));
      $$.setHandle(s.context);
      ERR(EXP->expStmtExcptHandler(s.context, W0($1), W1($1), nullptr, PTR($3), &s.context));
      EXP->exp_DeclContextSet();
      )
    }
    StmtSeq
    { FULL(PS.context = HND($5);) }
  ;
ExcptChoice
  : Name
    { FULL(void* x = nullptr; ERR(EXP->expExcptChoiceName(PTR($1), &x)); SETP($$, x);) }
  | OTHERS_
    { FULL(void* x = nullptr; ZERO(EXP->expChoiceOthers(&x), x); SETP($$, x);) }
  ;
RaiseStmt
  : RAISE_ { FULL(EXP->exp_RaiseContextSet();) } NameOpt semicolon
    {
      FULL(
      ERR(EXP->expStmtRaise(PS.context, PS.labels, PTR($3), W0($1), W1($1), W0($4), W1($4)));
      ada::parsLabelsFree();
      EXP->exp_DeclContextSet();
      ada::cntSemicolon(0);
      )
    }
  ;
NameOpt
  : /* empty */
    { FULL(SETP($$, nullptr);) }
  | Name
    { FULL(SETP($$, PTR($1));) }
  ;
GenD
  : GenSpec semicolon
    { FULL($$ = $1; ada::cntSemicolon(0);) }
  ;
GenSpec
  : GenFormalPart SubprogSpec
    {
      FULL(
      ERR(EXP->expSubprogD(PS.context, 0, 0));
      PS.context = HND($1);
      $$ = $2;
      ada::cntDeclNoBody();
      )
      PRE(ada::adapre_PushPop(UNIT($2), NAME($2), 1);)
    }
  | GenFormalPart PackageSpec
    { FULL(PS.context = HND($1); $$ = $2;) }
  | GenFormalPart RenamePackage
    { FULL(PS.context = HND($1); $$ = $2; ada::cntDeclNoBody();) }
  | GenFormalPart ProcSpec RENAMES_ { FULL(EXP->exp_MatchModeOff();) } Name
    {
      FULL(
      ERR(EXP->expRenameSubprog(PS.context, PTR($5)));
      PS.context = HND($1);
      $$ = $2;
      EXP->exp_MatchModeSet();
      ada::cntDeclNoBody();
      )
      PRE(ada::adapre_PushPop(ada::ADA_UNIT_PROCEDURE, NAME($2), 1);)
    }
  | GenFormalPart FunctionDesignator RENAMES_ { FULL(EXP->exp_MatchModeOff();) } Name
    {
      FULL(
      ERR(EXP->expRenameSubprog(PS.context, PTR($5)));
      PS.context = HND($1);
      $$ = $2;
      EXP->exp_MatchModeSet();
      ada::cntDeclNoBody();
      )
      PRE(ada::adapre_PushPop(ada::ADA_UNIT_FUNCTION, NAME($2), 1);)
    }
  ;
GenFormalPart
  : GENERIC_
    {
      FULL(ada::parsGenericStart(&$$, W0($1), W1($1));)
      PRE(ada::adapre_GenericFormal(1);)
    }
    GenFormalList
    {
      FULL($$ = $2;)
      PRE(ada::adapre_GenericFormal(0);)
    }
  ;
GenPrmD
  : DefIdList ':'
    { FULL(void* x = nullptr; ERR(EXP->expGenPrmD(PS.context, PTR($1), &x)); EXP->exp_RefOriginsSet(x); SETP($$, x);) }
  ;
GenFormalD
  : GenPrmD GenMode TyMk InitOpt semicolon
    {
      FULL(
      ada::parsDeclHandlesClear();
      ERR(EXP->expGenPrmDObject(PS.context, PTR($1), PTR($4), PTR($3), W0($2), PS.hasInit, &PS.declHandles));
      ada::parsDeclEnd();
      )
    }
  | GenPrmD GenMode AnonAccessDef InitOpt semicolon
    {
      FULL(
      ada::parsDeclHandlesClear();
      ERR(EXP->expGenPrmDObjectAlt(PS.context, PTR($1), W0($2), HND($3), PTR($4), PS.hasInit, &PS.declHandles));
      ada::parsDeclEnd();
      )
    }
  | TypeHead IS_ GenFormalTyDef semicolon
    { FULL(ada::parsTypeDeclEnd(1);) }
  | TypeHead DiscrPart IS_ GenFormalTyDef semicolon
    { FULL(ada::parsTypeDeclEnd(1);) }
  | PrivTypeD
    { FULL(PS.typeDef = PS.typeDecl = ada::ASYMHandle{};) }
  | TypeHead IS_ InterfaceTyDef semicolon
    { FULL(ada::parsTypeDeclEnd(1);) }
  | TypeHead IS_ DerivedTyDef semicolon
    { FULL(ada::parsTypeDeclEnd(1);) }
  | TypeHead DiscrPart IS_ DerivedTyDef semicolon
    { FULL(ada::parsTypeDeclEnd(1);) }
  | WITH_ { FULL(PS.genericFormal = 1;) } SubprogSpec SubprogDefaultOpt semicolon
    {
      FULL(
      ada::ParsState& s = PS;
      ada::cntDeclNoBody();
      ada::cntDeclUnit(s.context);
      ERR(EXP->expSubprogD(s.context, 0, 0));
      s.genericFormal = 0;
      s.context = HND($3);
      ada::cntSemicolon(0);
      )
    }
  | WITH_ { FULL(PS.genericFormal = 1; $$.setHandle(PS.context);) } PackageSpecHead NEW_ ExpandedName FormalPackageActualPart semicolon
    {
      FULL(
      ada::ParsState& s = PS;
      ERR(EXP->expGenInstan(s.context, 1, PTR($5), PTR($6)));
      s.genericFormal = 0;
      s.context = HND($2);
      ada::cntSemicolon(0);
      )
    }
  | UseCl
    { FULL(ERR(EXP->expDeclUseCl(PS.context, 1, PTR($1), PS.useType));) }
  | error semicolon
    {
      FULL(
      ada::parsErrorReset(ada::PARS_RESET_FORMAL_DECL);
      ada::cntSemicolon(0);
      )
    }
  ;
GenFormalTyDef
  : '(' BOX_ ')'
    { FULL(EXP->expGenFormalTyDef(PS.typeDecl, W0($2), W1($2), 1);) }
  | RANGE_ BOX_
    { FULL(EXP->expGenFormalTyDef(PS.typeDecl, W1($1), W2($1), 2);) }
  | MOD_ BOX_
    { FULL(EXP->expGenFormalTyDef(PS.typeDecl, W1($1), W2($1), 2);) }
  | DIGITS_ BOX_
    { FULL(EXP->expGenFormalTyDef(PS.typeDecl, W1($1), W2($1), 4);) }
  | DELTA_ BOX_
    { FULL(EXP->expGenFormalTyDef(PS.typeDecl, W1($1), W2($1), 3);) }
  | DELTA_ BOX_ DIGITS_ BOX_
    { FULL(EXP->expGenFormalTyDef(PS.typeDecl, W1($1), W2($1), 3);) }
  | ArrayTyDef
  | AccessTyDef
  ;
GenInstan
  : PackageSpecHead NEW_ ExpandedName GenActualPartOpt semicolon
    {
      FULL(ada::parsGenInstan(&$$, HND($1), PTR($3), PTR($4));)
      PRE(ada::adapre_Pop();)
    }
  | SubprogInstanHead NEW_ ExpandedName GenActualPartOpt semicolon
    {
      FULL(ada::parsGenInstan(&$$, HND($1), PTR($3), PTR($4));)
      PRE(ada::adapre_PushPop(UNIT($1), NAME($1), 0);)
    }
  | FunctionDesignator IS_ NEW_ ExpandedName GenActualPartOpt semicolon
    {
      FULL(ada::parsGenInstan(&$$, HND($1), PTR($4), PTR($5));)
      PRE(ada::adapre_PushPop(ada::ADA_UNIT_FUNCTION, NAME($1), 0);)
    }
  ;
GenActualPart
  : '(' GenAscElem GenAscList ')'
    { FULL(if (PTR($2)) lsInsert(static_cast<Ls*>(PTR($3)), LS_FIRST, PTR($2)); SETP($$, PTR($3));) }
  ;
GenAscElem
  : GenAsc
    { FULL(SETP($$, PTR($1));) }
  ;
GenFormalName
  : SimN
  | OpSymbol
  ;
GenActual
  : GenActualExpr
    { FULL(SETP($$, PTR($1));) }
  ;
RepClause
  : TypeRepClause
  | AddressClause
  ;
TypeRepClause
  : AttrDefClause
  | EnumRepClause
  | RecordRepClause
  ;
For
  : FOR_
  ;
AttrDefClause
  : For Attr USE_ SimExpr semicolon
    { FULL(ERR(EXP->expRepresentationClause(PTR($2), PTR($4))); ada::cntSemicolon(0);) }
  ;
EnumRepClause
  : RepClauseHead Aggr semicolon
    { FULL(EXP->expEnumRepClause(PTR($1), PTR($2)); ada::cntSemicolon(0);) }
  ;
RecordRepClause
  : RepClauseHead RECORD_ { FULL(ERR(EXP->expRecordRepClauseStart(PTR($1), &PS.repClause));) }
    AlignmentClauseOpt { FULL(EXP->exp_RslvFlagClear(); EXP->exp_RefRecordingOff(); EXP->exp_MatchModeOff();) }
    CmponClauseList END_ RECORD_ semicolon
    {
      FULL(
      PS.repClause = ada::ASYMHandle{};
      ada::cntSemicolon(0);
      EXP->exp_ResolveStateReset();
      EXP->exp_RefRecordingOn();
      EXP->exp_MatchModeSet();
      )
    }
  ;
AlignmentClause
  : AT_ MOD_ SimExpr semicolon
    { FULL(EXP->expRecordRepClause(PS.repClause, PTR($3)); ada::cntSemicolon(0);) }
  ;
CmponClause
  : Name { FULL(EXP->exp_ResolveStateReset(); EXP->exp_RefRecordingOn(); EXP->exp_MatchModeSet();) } AT_ SimExpr RANGE_ Rng semicolon
    {
      FULL(
      EXP->expCmponClause(PS.repClause, PTR($1), PTR($4), PTR($6));
      ada::cntSemicolon(0);
      EXP->exp_RslvFlagClear();
      EXP->exp_RefRecordingOff();
      EXP->exp_MatchModeOff();
      )
    }
  ;
AddressClause
  : For SimN USE_ AT_ SimExpr semicolon
    {
      FULL(
      void* x = nullptr;
      EXP->exp_MatchModeOff();
      ERR(EXP->exp_NameSimNResolve(PS.context, ada::ASYMHandle{}, W1($2), W2($2), TXT($2), &x));
      ERR(EXP->expAddressClause(x, PTR($5)));
      EXP->exp_MatchModeSet();
      ada::cntSemicolon(0);
      )
    }
  ;
CodeStmt
  : QualifiedExprStmt
  ;
TickAttrOpt
  : /* empty */
    { FULL(SETP($$, nullptr);) }
  | tick_ident AttrDesignator
    { FULL(SETP($$, PTR($2));) }
  ;
PragmaList
  : /* empty */
  | PragmaList Pragma
  ;
PragmaArgsOpt
  : /* empty */
    { FULL(SETP($$, nullptr);) }
  | '(' PragmaArgList ')'
    { FULL(SETP($$, PTR($2));) }
  ;
PragmaArgList
  : PragmaArg
    {
      FULL(
      Ls* x = ada::parsListNew(ada::exp_CBCmponAscFree);
      lsInsert(x, LS_LAST, PTR($1));
      SETP($$, x);
      )
    }
  | PragmaArgList ',' PragmaArg
    { FULL(SETP($$, ada::parsArgListAdd(static_cast<Ls*>(PTR($1)), PTR($3)));) }
  ;
InitOpt
  : /* empty */
    { FULL(SETP($$, nullptr); PS.hasInit = 0;) }
  | ASSIGN_ Expr
    { FULL(SETP($$, PTR($2)); PS.hasInit = 1;) }
  ;
IdList
  : /* empty */
    { FULL(void* x = nullptr; EXP->exp_StringRefListCreate(&x); SETP($$, x);) }
  | IdList ',' identifier
    {
      FULL(
      void* x = PTR($1);
      void* y = nullptr;
      EXP->expStringRefCreate(TOK($3), &y);
      EXP->exp_StringRefListAdd(x, LS_LAST, y);
      SETP($$, x);
      )
    }
  ;
ConstrtOpt
  : /* empty */
    { FULL(SETP($$, nullptr);) }
  | Constrt
    { FULL(SETP($$, PTR($1));) }
  ;
ExpandedName
  : Designator
    { FULL(SETP($$, ada::parsNameList(nullptr, TOK($1)));) }
  | ExpandedName '.' Designator
    {
      FULL(SETP($$, ada::parsNameList(PTR($1), TOK($3)));)
      PRE($$.word[0] = reinterpret_cast<uintptr_t>(ada::adapre_Join(NAME($1), NAME($3)));)
    }
  ;
UseTypeName
  : Designator
    { FULL(SETP($$, ada::parsNameList(nullptr, TOK($1)));) }
  | UseTypeName '.' Designator
    { FULL(SETP($$, ada::parsNameList(PTR($1), TOK($3)));) }
  | UseTypeName tick_ident AttrDesignator
    { FULL(SETP($$, PTR($1));) }
  ;
DottedSimN
  : identifier
    {
      FULL(
      void* x = nullptr;
      ERR(EXP->exp_NameSimNResolve(PS.context, PS.typeDecl, W1($1), W2($1), TXT($1), &x));
      SETP($$, x);
      )
    }
  | DottedSimN '.' identifier
    {
      FULL(
      void* x = nullptr;
      void* y = nullptr;
      void* z = nullptr;
      ERR(EXP->expPrefix(PTR($1), &x));
      ZERO(EXP->expSelectorSimN(TOK($3), &y), y);
      ERR(EXP->expNameSelectedCmpon(x, y, &z));
      SETP($$, z);
      )
    }
  ;
EnumLitList
  : /* empty */
  | EnumLitList ',' EnumLitSpec
  ;
RngCOpt
  : /* empty */
    { FULL(SETP($$, nullptr);) }
  | RngC
    { FULL(SETP($$, PTR($1));) }
  ;
IdxSubtyDefList
  : /* empty */
    { FULL(void* x = nullptr; EXP->exp_ExprListCreate(&x); SETP($$, x);) }
  | IdxSubtyDefList ',' IdxSubtyDef
    { FULL(EXP->exp_ExprListAdd(PTR($1), LS_LAST, PTR($3)); SETP($$, PTR($1));) }
  ;
DiscreteRngList
  : /* empty */
    { FULL(SETP($$, ada::parsListNew(nullptr));) }
  | DiscreteRngList ',' DiscreteRng
    { FULL(if (PTR($3)) lsInsert(static_cast<Ls*>(PTR($1)), LS_LAST, PTR($3)); SETP($$, PTR($1));) }
  ;
CmponDeclList
  : /* empty */
  | CmponDeclList CmponDecl PragmaList
  ;
DiscrDeclList
  : /* empty */
  | DiscrDeclList semicolon DiscrDecl
    { FULL(ada::cntSemicolon(0);) }
  ;
VariantList
  : /* empty */
  | VariantList Variant
  ;
ChoiceList
  : /* empty */
    { FULL(void* x = nullptr; ZERO(EXP->exp_ChoiceListCreate(&x), x); SETP($$, x);) }
  | ChoiceList '|' Choice
    { FULL(if (PTR($3)) lsInsert(static_cast<Ls*>(PTR($1)), LS_LAST, PTR($3)); SETP($$, PTR($1));) }
  ;
DeclItemList
  : /* empty */
  | DeclItemList DeclItem
  ;
SpecDeclList
  : /* empty */
  | SpecDeclList BasicDeclItem
  ;
RecordExtOpt
  : /* empty */
  | WITH_ RECORD_ { FULL(ada::parsRecordExtension(0);) } CmponList END_ RECORD_
  | WITH_ NULL_ RECORD_
    { FULL(ada::parsRecordExtension(0);) }
  | WITH_ LimitedOpt PRIVATE_
    { FULL(ada::parsRecordExtension(1);) }
  ;
AliasedOpt
  : /* empty */
    { FULL(SETN($$, 0);) }
  | ALIASED_
    { FULL(SETN($$, 1);) }
  ;
AbstractOpt
  : /* empty */
    { FULL(SETN($$, 0);) }
  | ABSTRACT_
    { FULL(SETN($$, 1);) }
  ;
TaggedOpt
  : /* empty */
    { FULL(SETN($$, 0);) }
  | TAGGED_
    { FULL(SETN($$, 1);) }
  ;
AccessModOpt
  : /* empty */
    { FULL(SETN($$, 1);) }
  | ALL_
    { FULL(SETN($$, 2);) }
  | CONSTANT_
    { FULL(SETN($$, 3);) }
  ;
ProtectedOpt
  : /* empty */
    { FULL(SETN($$, 0);) }
  | PROTECTED_
    { FULL(SETN($$, 1);) }
  ;
CmponAscList
  : /* empty */
    { FULL(SETP($$, ada::parsListNew(nullptr));) }
  | CmponAscList ',' CmponAsc
    { FULL(SETP($$, ada::parsAscListAdd(static_cast<Ls*>(PTR($1)), PTR($3)));) }
  ;
AndExpr
  : Rel AND_ Rel
    { FULL(SETP($$, ada::parsLogical(ada::PARS_AND, $2, PTR($1), PTR($3)));) }
  | AndExpr AND_ Rel
    { FULL(SETP($$, ada::parsLogical(ada::PARS_AND, $2, PTR($1), PTR($3)));) }
  ;
OrExpr
  : Rel OR_ Rel
    { FULL(SETP($$, ada::parsLogical(ada::PARS_OR, $2, PTR($1), PTR($3)));) }
  | OrExpr OR_ Rel
    { FULL(SETP($$, ada::parsLogical(ada::PARS_OR, $2, PTR($1), PTR($3)));) }
  ;
XorRel
  : Rel
    { FULL(void* x = nullptr; ZERO(EXP->expExprRel(PTR($1), &x), x); SETP($$, x);) }
  | XorExpr
    { FULL(SETP($$, PTR($1));) }
  ;
XorExpr
  : Rel XOR_ Rel
    { FULL(SETP($$, ada::parsLogical(ada::PARS_XOR, $2, PTR($1), PTR($3)));) }
  | XorExpr XOR_ Rel
    { FULL(SETP($$, ada::parsLogical(ada::PARS_XOR, $2, PTR($1), PTR($3)));) }
  ;
AndThenExpr
  : Rel AND_ THEN_ Rel
    { FULL(SETP($$, ada::parsLogical(ada::PARS_AND_THEN_COUNT_AFTER, $2, PTR($1), PTR($4)));) }
  | AndThenExpr AND_ THEN_ Rel
    { FULL(SETP($$, ada::parsLogical(ada::PARS_AND_THEN, $2, PTR($1), PTR($4)));) }
  ;
OrElseExpr
  : Rel OR_ ELSE_ Rel
    { FULL(SETP($$, ada::parsLogical(ada::PARS_OR_ELSE, $2, PTR($1), PTR($4)));) }
  | OrElseExpr OR_ ELSE_ Rel
    { FULL(SETP($$, ada::parsLogical(ada::PARS_OR_ELSE, $2, PTR($1), PTR($4)));) }
  ;
RelIn
  : SimExpr NotOpt IN_ MemberRng
    { FULL(void* x = nullptr; ERR(EXP->expRelSimExprINRng(PTR($1), W0($2), PTR($4), &x)); SETP($$, x);) }
  ;
NotOpt
  : /* empty */
    { FULL(SETN($$, 0);) }
  | NOT__
    { FULL(SETN($$, 1);) }
  ;
AddExpr
  : Term
    { FULL(void* x = nullptr; ZERO(EXP->expSimExprTerm(PTR($1), &x), x); SETP($$, x);) }
  | UnaryOp Term
    { FULL(void* x = nullptr; ERR(EXP->expSimExprUnaryOp(PS.context, W1($1), W2($1), TXT($1), PTR($2), &x)); SETP($$, x);) }
  | AddExpr AddOp Term
    {
      FULL(
      void* x = nullptr;
      ERR(EXP->expSimExprAddOp(PS.context, W1($2), W2($2), PTR($1), TXT($2), PTR($3), &x));
      SETP($$, x);
      )
    }
  ;
MulExpr
  : Factor
    { FULL(void* x = nullptr; ERR(EXP->expTermFactor(PTR($1), &x)); SETP($$, x);) }
  | MulExpr MulOp Factor
    {
      FULL(
      void* x = nullptr;
      ERR(EXP->expTermTermMulOpFactor(PS.context, W1($2), W2($2), PTR($1), TXT($2), PTR($3), &x));
      SETP($$, x);
      )
    }
  ;
StmtList
  : PragmaList
  | StmtList Stmt PragmaList
  ;
LabelList
  : /* empty */
    { FULL(ada::parsLabelsFree();) }
  | LabelList Label
    { FULL(ada::parsLabelAdd(TXT($2));) }
  ;
ElsifList
  : /* empty */
  | ElsifList ELSIF_ { FULL(PS.inCondition = 1; ada::cntElsif();) } Cond THEN_
    { FULL(PS.inCondition = 0; ERR(EXP->expStmtElsif(PS.context, PTR($4), W0($2), W1($2), W0($5), W1($5)));) }
    StmtSeq
  ;
ElseOpt
  : /* empty */
  | ELSE_ { FULL(EXP->expStmtElse(PS.context, W0($1), W1($1));) } StmtSeq
  ;
SelectElseOpt
  : /* empty */
  | ELSE_ { FULL(ada::cntSelectElse(); EXP->expStmtSelectElse(PS.context, W0($1), W1($1));) } StmtSeq
  ;
CaseAlts
  : PragmaList CaseAlt CaseAltList
  ;
CaseAltList
  : /* empty */
  | CaseAltList CaseAlt
  ;
StmtIdOpt
  : /* empty */
    {
      FULL(
      ada::ParsState& s = PS;
      s.stmtId.word[0] = 0;
      s.stmtId.word[1] = static_cast<uintptr_t>(ada::lexLineGet());
      s.stmtId.word[2] = static_cast<uintptr_t>(ada::lexColumnGet());
      $$ = s.stmtId;
      )
    }
  | SimN ':'
    { FULL($$ = $1; PS.stmtId = $1;) }
  ;
IterationSchemeOpt
  : /* empty */
    { FULL(SETP($$, nullptr); PS.loopKind = 0;) }
  | IterationScheme
    { FULL(SETP($$, PTR($1));) }
  ;
ReverseOpt
  : /* empty */
    { FULL(SETN($$, 0);) }
  | REVERSE_
    { FULL(SETN($$, 1);) }
  ;
BlockDeclPartOpt
  : /* empty */
    {
      FULL(
      ada::ParsState& s = PS;
      $$.setHandle(s.context);
      ada::LexPos pos = ada::lexPosGet();
      ERR(EXP->expStmtBlock(s.context, s.labels, ada::parsStmtIdToken(), pos.line, pos.column, &s.context));
      ada::parsDeclHandlesSet(s.context);
      MOD->CmmtDeclClear();
      )
    }
  | DECLARE_
    {
      FULL(
      ada::ParsState& s = PS;
      ada::cntBodyEnd();
      $$.setHandle(s.context);
      ERR(EXP->expStmtBlock(s.context, s.labels, ada::parsStmtIdToken(), W0($1), W1($1), &s.context));
      ada::parsLabelsFree();
      ada::parsDeclHandlesSet(s.context);
      MOD->CmmtDeclNew();
      )
    }
    DeclPart
    { FULL($$ = $2;) }
  ;
HandlersOpt
  : /* empty */
  | EXCEPTION_ PragmaList HandlerList
  ;
HandlerList
  : Handler
  | HandlerList Handler
  ;
DottedSimNOpt
  : /* empty */
    { FULL(SETP($$, nullptr);) }
  | DottedSimN
    { FULL(SETP($$, PTR($1));) }
  ;
ExitWhen
  : WHEN_ { FULL(PS.inCondition = 1;) } Cond
    { FULL(PS.inCondition = 0; ada::cntExitWhen(); SETP($$, PTR($3));) }
  ;
ExprOpt
  : /* empty */
    { FULL(SETP($$, nullptr);) }
  | Expr
    { FULL(SETP($$, PTR($1));) }
  ;
WithAbortOpt
  : WITH_ ABORT
  | /* empty */
  ;
FormalPartOpt
  : /* empty */
    { FULL(MOD->CmmtParamsEnd();) }
  | FormalPart
  ;
PrmDeclList
  : /* empty */
  | PrmDeclList semicolon PrmDecl
    { FULL(ada::cntSemicolon(1);) }
  ;
InOpt
  : /* empty */
    { FULL(SETN($$, 1);) }
  | IN_
    { FULL(SETN($$, 2);) }
  ;
BodyDeclPart
  : DeclPart
  ;
PrivatePartOpt
  : /* empty */
  | PRIVATE_ { FULL(ERR(EXP->exp_PrivatePartStart(PS.context)); MOD->CmmtDeclClear();) } SpecDeclList
  ;
PackageBodyStmtsOpt
  : /* empty */
    { FULL(ada::cntBeginLine(ada::lexLineGet());) }
  | BEGIN_
    {
      FULL(
      ada::cntPackageBegin();
      ERR(EXP->expStmtBlockBegin(PS.context, PS.labels, W0($1), W1($1)));
      ada::parsLabelsFree();
      ada::cntBeginLine(ada::lexLineGet());
      )
    }
    StmtSeq HandlersOpt
  ;
LimitedOpt
  : /* empty */
    { FULL(SETN($$, 0);) }
  | LIMITED_
    { FULL(SETN($$, 1);) }
  ;
ExpandedNameOpt
  : /* empty */
    { FULL(SETP($$, nullptr);) }
  | ExpandedName
    { FULL(SETP($$, PTR($1));) }
  ;
ExpandedNameList
  : /* empty */
    {
      FULL(void* x = nullptr; EXP->exp_NameListCreate(&x); SETP($$, x);)
      PRE(ada::adapre_NamesBegin();)
    }
  | ExpandedNameList ',' ExpandedName
    {
      FULL(EXP->exp_NameListAdd(PTR($1), LS_LAST, PTR($3)); SETP($$, PTR($1));)
      PRE(ada::adapre_NameAdd(NAME($3));)
    }
  ;
UseTypeNameList
  : /* empty */
    { FULL(void* x = nullptr; EXP->exp_NameListCreate(&x); SETP($$, x);) }
  | UseTypeNameList ',' UseTypeName
    { FULL(EXP->exp_NameListAdd(PTR($1), LS_LAST, PTR($3)); SETP($$, PTR($1));) }
  ;
TypeOpt
  : /* empty */
    { FULL(PS.isType = 0;) }
  | TYPE_
    { FULL(PS.isType = 1;) }
  ;
TaskDefOpt
  : /* empty */
    { FULL(SETP($$, nullptr);) }
  | IS_ TaskEntryList TaskRepList END_ { FULL(EXP->exp_EndNameModeOn();) } ExpandedNameOpt
    {
      FULL(
      EXP->exp_EndNameModeOff();
      SETP($$, PTR($6));
      PS.taskEndLine = W0($4);
      PS.taskEndColumn = W1($4);
      MOD->CmmtDeclClear();
      )
    }
  ;
TaskEntryList
  : PragmaList
  | TaskEntryList EntryD { FULL(ERR(EXP->expEntryHomographCheck(PS.context)); PS.context = HND($2);) } PragmaList
  ;
TaskRepList
  : /* empty */
  | TaskRepList RepClause PragmaList
  ;
AcceptFormalPart
  : FormalPartOpt
  | '(' EntryIdx ')' { FULL(EXP->expAcceptEntryIdx(PS.context, PS.labels, PTR($2));) } FormalPartOpt
  ;
EntryBodyFormalPart
  : FormalPartOpt
  | '(' IterationScheme ')' {} FormalPartOpt
  ;
AcceptDoOpt
  : /* empty */
    { FULL(ERR(EXP->expStmtAcceptDo(PS.context, PS.labels, 0)); ada::parsLabelsFree(); SETN($$, 0);) }
  | DO_ { FULL(ada::cntAcceptDo(); ERR(EXP->expStmtAcceptDo(PS.context, PS.labels, 1)); ada::parsLabelsFree();) }
    StmtSeq HandlersOpt END_ { FULL(ada::cntAcceptDoEnd(); EXP->exp_MatchModeOff(); EXP->exp_EndNameModeOn();) } ExpandedNameOpt
    {
      FULL(
      ada::ParsState& s = PS;
      ERR(EXP->expEndName(s.context, W0($5), W1($5), PTR($7)));
      EXP->exp_MatchModeSet();
      EXP->exp_EndNameModeOff();
      ERR(EXP->expStmtEndBlock(s.context));
      MOD->CmmtDeclClear();
      SETN($$, 1);
      )
    }
  ;
SelectOrList
  : /* empty */
  | SelectOrList OR_ { FULL(ada::cntSelectOr(); EXP->expStmtSelectOr(PS.context, W1($2), W2($2));) } SelectAlt
  ;
GuardedAlt
  : SelectAltBody
  | WHEN_ { FULL(PS.inCondition = 1;) } Cond ARROW_
    { FULL(PS.inCondition = 0; ERR(EXP->expGuardCond(PS.context, PTR($3), W0($1), W1($1), W0($4), W1($4)));) }
    SelectAltBody
  ;
AcceptAltBody
  : PragmaList AcceptStmt AltStmts
  ;
DelayAltBody
  : PragmaList DelayStmt AltStmts
  ;
TerminateAltBody
  : PragmaList TERMINATE_ {} semicolon PragmaList
    {
      FULL(
      EXP->expStmtTerminate(PS.context, PS.labels, W0($2), W1($2), W0($4), W1($4));
      ada::parsStmtEnd();
      )
    }
  ;
AltStmts
  : StmtSeq
  ;
NameList
  : /* empty */
    { FULL(void* x = nullptr; EXP->exp_ExprListCreate(&x); SETP($$, x);) }
  | NameList ',' Name
    { FULL(EXP->exp_ExprListAdd(PTR($1), LS_LAST, PTR($3)); SETP($$, PTR($1));) }
  ;
ProtectedOpDeclList
  : ProtectedOpDecl
  | ProtectedOpDeclList ProtectedOpDecl
  ;
ProtectedPrivateItemList
  : /* empty */
  | ProtectedPrivateItemList ProtectedElementDecl
  ;
ProtectedOpItemList
  : ProtectedOpItem
  | ProtectedOpItemList ProtectedOpItem
  ;
ProtectedPrivatePartOpt
  : /* empty */
  | PRIVATE_ { FULL(ERR(EXP->exp_PrivatePartStart(PS.context)); MOD->CmmtDeclClear();) } ProtectedPrivateItemList
  ;
DiscrPartOpt
  : /* empty */
  | DiscrPart
  ;
UntilOpt
  : /* empty */
    { FULL(SETN($$, 0);) }
  | UNTIL_
    { FULL(SETN($$, 1);) }
  ;
CompUnitList
  : PragmaList
  | CompUnitList CompUnit PragmaList
  ;
LibraryPackageBody
  : PackageBody
  ;
ContextItemList
  : /* empty */
    {
      FULL(
      void* x = nullptr;
      ada::cntCompUnitStart();
      EXP->exp_ContextListCreate(&x);
      PS.contextItems = x;
      )
      PRE(ada::adapre_ContextBegin();)
    }
  | ContextItemList WithCl ContextUseList
  ;
ContextUseList
  : PragmaList
  | ContextUseList UseCl PragmaList
    { FULL(EXP->expContextItemUseCl(PS.contextItems, PTR($2), PS.useType);) }
  ;
PrivateOpt
  : /* empty */
    { FULL(PS.privateUnit = 0;) }
  | PRIVATE_
    { FULL(PS.privateUnit = 1;) }
  ;
ExcptChoiceList
  : /* empty */
    { FULL(void* x = nullptr; ZERO(EXP->exp_ChoiceListCreate(&x), x); SETP($$, x);) }
  | ExcptChoiceList '|' ExcptChoice
    { FULL(if (PTR($3)) lsInsert(static_cast<Ls*>(PTR($1)), LS_LAST, PTR($3)); SETP($$, PTR($1));) }
  ;
GenFormalList
  : /* empty */
  | GenFormalList GenFormalD
  ;
GenMode
  : InOpt
    { FULL(SETN($$, W0($1));) }
  | IN_ OUT_
    { FULL(SETN($$, 3);) }
  ;
SubprogDefaultOpt
  : /* empty */
    { FULL(ERR(EXP->expSubprogDefaultNone(PS.context));) }
  | IS_ Name
    { FULL(ERR(EXP->expSubprogDefaultName(PS.context, PTR($2)));) }
  | IS_ BOX_
    { FULL(ERR(EXP->expSubprogDefaultBox(PS.context));) }
  /* A null procedure as the default: the formal has no subprogram to name. */
  | IS_ NULL_
    { FULL(ERR(EXP->expSubprogDefaultNone(PS.context));) }
  ;
SubprogInstanHead
  : SubprogSpec IS_
  ;
GenActualPartOpt
  : /* empty */
    { FULL(void* x = nullptr; EXP->exp_GenAscListCreate(&x); SETP($$, x);) }
  | GenActualPart
    { FULL(SETP($$, PTR($1));) }
  ;
GenAscList
  : /* empty */
    { FULL(void* x = nullptr; EXP->exp_GenAscListCreate(&x); SETP($$, x);) }
  | GenAscList ',' GenAscElem
    { FULL(if (PTR($3)) lsInsert(static_cast<Ls*>(PTR($1)), LS_LAST, PTR($3)); SETP($$, PTR($1));) }
  ;
GenAsc
  : GenActual
    {
      FULL(
      void* x = nullptr;
      ada::LexPos pos = ada::lexPosGet();
      ZERO(EXP->expGenAsc(ada::ExpToken{nullptr, pos.line, pos.column}, PTR($1), &x), x);
      SETP($$, x);
      )
    }
  | GenFormalName ARROW_ GenActual
    { FULL(void* x = nullptr; ZERO(EXP->expGenAsc(TOK($1), PTR($3), &x), x); SETP($$, x);) }
  ;
GenActualExpr
  : Expr
    { FULL(SETP($$, PTR($1));) }
  ;
FormalPackageActualPart
  : GenActualPart
    { FULL(SETP($$, PTR($1));) }
  | '(' BOX_ ')'
    { FULL(SETP($$, nullptr);) }
  | /* empty */
    { FULL(SETP($$, nullptr);) }
  ;
RepClauseHead
  : For SimN USE_
    {
      FULL(
      void* x = nullptr;
      EXP->exp_MatchModeOff();
      ERR(EXP->exp_NameSimNResolve(PS.context, ada::ASYMHandle{}, W1($2), W2($2), TXT($2), &x));
      EXP->exp_MatchModeSet();
      SETP($$, x);
      )
    }
  ;
AlignmentClauseOpt
  : PragmaList
  | PragmaList AlignmentClause PragmaList
  ;
CmponClauseList
  : /* empty */
  | CmponClauseList CmponClause PragmaList
  ;
QualifiedExprStmt
  : QualifiedExpr semicolon
    {
      FULL(
      EXP->expStmtCode(PS.context, PS.labels, PTR($1), W0($2), W1($2));
      ada::parsStmtEnd();
      )
    }
  ;

/* Ada 2012: the rules below come after all others so that the numbers of
   the rules above stay as they are. */

/* A conditional, case or quantified expression that the syntax layer
   passed over: an expression of no known type, as a failed semantic action
   leaves one. */
Pri
  : UNKNOWN_EXPR_
    { FULL(SETP($$, nullptr);) }
  ;

%%
