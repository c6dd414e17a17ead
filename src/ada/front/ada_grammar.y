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

   One grammar, two parsers: byacc generates the full parser (prefix
   adapars) and the declaration pre-parser (prefix adapre, compiled with
   ADA_PREPARSE defined) from this file. FULL(...) holds the full parser's
   part of an action, PRE(...) the pre-parser's recording (adapre.h); the
   pre-parser's values carry a unit name (a text) in word 0 and, for a
   subprogram specification, its unit kind in word 1. */

%{
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "ada/exp/exp.h"
#include "ada/front/ada_tokens.h"
#include "ada/front/adapre.h"
#include "ada/front/pars.h"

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

%expect 1
%start Compilation

%%

Pragma
  : PRAGMA_ {} identifier PragmaArgsOpt semicolon
  | PRAGMA_ {} INTERFACE_ PragmaArgsOpt semicolon
  ;
PragmaArg
  : Expr
  | identifier ARROW_ Expr
  ;
BasicDecl
  : ObjectDecl
  | TypeDecl
  | SubtyD
  | SubprogD
  | PackageD
  | TaskD
  | GenD
  | ExptnD
  | GenInstan
  | RenamingDecl
  | NumberD
  | ProtectedD
  | error semicolon
    {
      FULL(
      ada::ParsState& s = parsState();
      s.aggrDepth = 0;
      s.genericFormal = 0;
      ada::exp_MatchModeSet();
      ada::exp_ResolveStateReset();
      s.reportErrors = 1;
      )
      PRE(ada::adapre_Recovered();)
    }
  ;
ObjectD
  : DefIdList ':'
  ;
ObjectDecl
  : ObjectD AliasedOpt ConstantOpt SubtyInd InitOpt semicolon
  | ObjectD AliasedOpt ConstantOpt AnonAccessDef InitOpt semicolon
  | ObjectD AliasedOpt ConstantOpt NotNullOpt ArrDef InitOpt semicolon
  ;
ConstantOpt
  : /* empty */
  | CONSTANT_
  ;
NumberD
  : ObjectD AliasedOpt CONSTANT_ ASSIGN_ Expr semicolon
  ;
DefIdList
  : identifier {} IdList
  ;
TypeDecl
  : FullTypeD
  | IncompleteTypeD
  | PrivTypeD
  ;
TypeHead
  : TYPE_ identifier
  ;
FullTypeD
  : TypeHead IS_ TyDef semicolon
  | TypeHead DiscrPart IS_ TyDef semicolon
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
  : SUBTYPE_ identifier IS_ {} SubtyInd semicolon
  ;
SubtyInd
  : NotNullOpt TyMk ConstrtOpt
  ;
TyMk
  : ExpandedName TickAttrOpt
  ;
Constrt
  : RngC
  | DigitsConstrt
  | DeltaConstrt
  | Aggr
  ;
DerivedTyDef
  : AbstractOpt NEW_ SubtyInd InterfaceList {} RecordExtOpt
  ;
InterfaceList
  : /* empty */
  | InterfaceList AND_ SubtyInd
  ;
RngC
  : RANGE_ Rng
  ;
Rng
  : Name
  | SimExpr DBLDOT SimExpr
  ;
MemberRng
  : SimExpr DBLDOT SimExpr
  | SimExpr
  ;
EnumTyDef
  : '(' {} EnumLitSpec EnumLitList ')'
  ;
EnumLitSpec
  : EnumLit
  ;
EnumLit
  : identifier
  | character_literal
  ;
IntegerTyDef
  : RngC
  ;
ModularTyDef
  : MOD_ Expr
  ;
RealTyDef
  : DigitsConstrt
  | DeltaConstrt
  ;
DigitsConstrt
  : DIGITS_ SimExpr RngCOpt
  ;
DeltaConstrt
  : DELTA_ SimExpr RngCOpt
  | DELTA_ SimExpr DIGITS_ SimExpr RngCOpt
  ;
ArrayTyDef
  : UArrTyDef
  | CArrDef
  ;
ArrDef
  : UArrDef
  | CArrDef
  ;
UArrTyDef
  : ARRAY_ '(' IdxSubtyDef IdxSubtyDefList ')' OF_ AliasedOpt SubtyInd
  ;
AnonAccessDef
  : NotNullOpt ACCESS_ AccessModOpt SubtyInd
  | NotNullOpt ACCESS_ ProtectedOpt PROCEDURE_ {} FormalPartOpt
  | AccessFuncHead FormalPartOpt RETURN_ NotNullOpt TyMk
  | AccessFuncHead FormalPartOpt RETURN_ AnonAccessDef
  ;
AccessFuncHead
  : NotNullOpt ACCESS_ ProtectedOpt FUNCTION_
  ;
UArrDef
  : ARRAY_ '(' IdxSubtyDef IdxSubtyDefList ')' OF_ AliasedOpt SubtyInd
  | ARRAY_ '(' IdxSubtyDef IdxSubtyDefList ')' OF_ AliasedOpt AnonAccessDef
  ;
CArrDef
  : ARRAY_ IdxConstrt OF_ AliasedOpt SubtyInd
  | ARRAY_ IdxConstrt OF_ AliasedOpt AnonAccessDef
  ;
IdxSubtyDef
  : Name RANGE_ BOX_
  ;
IdxConstrt
  : '(' DiscreteRng DiscreteRngList ')'
  ;
DiscreteRng
  : Rng
  | Name RngC
  ;
LoopRng
  : MemberRng
  | Name RngC
  ;
RecTyDef
  : AbstractOpt TaggedOpt LimitedOpt RECORD_ {} CmponList END_ RECORD_
  | AbstractOpt TaggedOpt LimitedOpt NULL_ RECORD_
  ;
CmponList
  : PragmaList CmponDeclList CmponDecl PragmaList
  | PragmaList CmponDeclList VariantPart PragmaList
  | PragmaList NULL_ {} semicolon PragmaList
  ;
CmponD
  : DefIdList ':'
  ;
CmponDecl
  : CmponD AliasedOpt CmponDef InitOpt semicolon
  | CmponD AliasedOpt AnonAccessDef InitOpt semicolon
  ;
CmponDef
  : SubtyInd
  ;
DiscrPartOpen
  : '('
  ;
DiscrPart
  : DiscrPartOpen DiscrDecl DiscrDeclList ')'
  | DiscrPartOpen BOX_ ')'
  ;
DiscrSpec
  : DefIdList ':'
  ;
DiscrDecl
  : DiscrSpec TyMk InitOpt
  | DiscrSpec AnonAccessDef InitOpt
  ;
VariantDiscrName
  : SimN
  | '(' SimN ')'
  ;
VariantPart
  : CASE_ {} VariantDiscrName IS_ {} PragmaList Variant VariantList END_ CASE_ {} semicolon
  ;
Variant
  : WHEN_ {} Choice ChoiceList ARROW_ {} CmponList
  ;
Choice
  : SimExpr
  | Name RngC
  | SimExpr DBLDOT SimExpr
  | OTHERS_
  ;
AccessTyDef
  : NotNullOpt ACCESS_ AccessModOpt SubtyInd
  | NotNullOpt ACCESS_ ProtectedOpt PROCEDURE_ {} FormalPartOpt
  | NotNullOpt ACCESS_ ProtectedOpt FUNCTION_ {} FormalPartOpt RETURN_ TyMk
  ;
NotNullOpt
  : /* empty */
  | NOT__ NULL_
  ;
IncompleteTypeD
  : TypeHead semicolon
  | TypeHead DiscrPart semicolon
  ;
InterfaceTyDef
  : AbstractOpt TaggedOpt LimitedOpt TaskOpt ProtectedOpt SynchronizedOpt INTERFACE_ InterfaceList
  ;
TaskOpt
  : /* empty */
  | TASK_
  ;
SynchronizedOpt
  : /* empty */
  | SYNCHRONIZED_
  ;
DeclPart
  : DeclItemList
  ;
DeclItem
  : BasicDeclItem
  | Body
  ;
BasicDeclItem
  : BasicDecl
  | RepClause
  | Pragma
  | UseCl
  ;
Body
  : ProperBody
  | BodyStub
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
    }
  | character_literal
  | OpSymbol
  | Prefix Aggr
  | Prefix '.' Selector
  | Attr
  ;
SimN
  : identifier
  ;
Prefix
  : Name
  ;
Selector
  : SimN
  | character_literal
  | OpSymbol
  | ALL_
  ;
Attr
  : Prefix tick_ident AttrDesignator
  ;
AttrDesignator
  : SimN
  | ACCESS_
  | DIGITS_
  | DELTA_
  | RANGE_
  ;
AggrOpen
  : '('
  ;
Aggr
  : AggrOpen CmponAsc CmponAscList ')'
  | AggrOpen Expr WITH_ CmponAsc CmponAscList ')'
  | AggrOpen Expr WITH_ NULL_ RECORD_ ')'
  | AggrOpen NULL_ RECORD_ ')'
  ;
CmponAsc
  : Expr
  | Choice ChoiceList ARROW_ Expr
  | SimExpr DBLDOT SimExpr
  | Name RngC
  ;
Expr
  : AndExpr
  | AndThenExpr
  | OrExpr
  | OrElseExpr
  | XorRel
  ;
Rel
  : SimExpr
  | SimExpr RelOp SimExpr
  | RelIn
  ;
SimExpr
  : AddExpr
  ;
Term
  : MulExpr
  ;
Factor
  : Pri
  | Pri EXP_ Pri
  | ABS_ Pri
  | NOT__ Pri
  ;
Pri
  : numeric_literal
  | NULL_
  | Alloc
  | QualifiedExpr
  | Name
  | Aggr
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
  ;
Alloc
  : NEW_ NotNullOpt TyMk
  | NEW_ NotNullOpt TyMk Aggr
  | NEW_ NotNullOpt TyMk '\'' Aggr
  ;
StmtSeq
  : StmtList
  ;
Stmt
  : LabelList SimpleStmt
  | LabelList CompoundStmt
  | error semicolon
    {
      FULL(
      ada::ParsState& s = parsState();
      s.aggrDepth = 0;
      s.genericFormal = 0;
      ada::exp_MatchModeSet();
      ada::exp_ResolveStateReset();
      s.reportErrors = 1;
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
  ;
NullStmt
  : NULL_ {} semicolon
  ;
AssignStmt
  : Name ASSIGN_ Expr semicolon
  ;
IfStmt
  : IF_ {} Cond THEN_ {} StmtSeq ElsifList ElseOpt END_ IF_ {} semicolon
  ;
Cond
  : Expr
  ;
CaseStmt
  : CASE_ {} Expr IS_ {} CaseAlts END_ CASE_ {} semicolon
  ;
CaseAlt
  : WHEN_ {} Choice ChoiceList ARROW_ {} StmtSeq
  ;
LoopStmt
  : StmtIdOpt {} IterationSchemeOpt LOOP_ {} StmtSeq END_ LOOP_ {} DottedSimNOpt semicolon
  ;
IterationScheme
  : WHILE_ {} Cond
  | FOR_ {} identifier IN_ ReverseOpt LoopRng
  ;
BlockStmt
  : StmtIdOpt BlockDeclPartOpt BEGIN_ {} StmtSeq HandlersOpt END_ {} ExpandedNameOpt semicolon
  ;
ExitStmt
  : EXIT_ DottedSimNOpt semicolon
  | EXIT_ DottedSimNOpt ExitWhen semicolon
  ;
ReturnStmt
  : RETURN_ {} ExprOpt semicolon
  ;
GotoStmt
  : GOTO_ {} DottedSimN semicolon
  ;
SubprogD
  : SubprogSpec semicolon
    { PRE(ada::adapre_PushPop(UNIT($1), NAME($1), 1);) }
  | SubprogSpec IS_ ABSTRACT_ semicolon
    { PRE(ada::adapre_PushPop(UNIT($1), NAME($1), 1);) }
  | SubprogSpec IS_ NULL_ semicolon
    { PRE(ada::adapre_PushPop(UNIT($1), NAME($1), 1);) }
  ;
FunctionDesignator
  : NotOpt OverridingOpt FUNCTION_ ExpandedName
    { PRE($$.word[0] = $4.word[0]; $$.word[1] = ada::ADA_UNIT_FUNCTION;) }
  ;
ProcSpec
  : NotOpt OverridingOpt PROCEDURE_ ExpandedName {} FormalPartOpt
    { PRE($$.word[0] = $4.word[0]; $$.word[1] = ada::ADA_UNIT_PROCEDURE;) }
  ;
FuncSpecHead
  : FunctionDesignator
  ;
FuncSpec
  : FuncSpecHead FormalPartOpt RETURN_ NotNullOpt TyMk
  | FuncSpecHead FormalPartOpt RETURN_ AnonAccessDef
  ;
OverridingOpt
  : /* empty */
  | OVERRIDING_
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
  | '(' error ')'
    {
      FULL(
      ada::ParsState& s = parsState();
      s.aggrDepth = 0;
      s.genericFormal = 0;
      ada::exp_MatchModeSet();
      ada::exp_ResolveStateReset();
      s.reportErrors = 1;
      )
    }
  ;
PrmSpec
  : DefIdList ':'
  ;
PrmDecl
  : PrmSpec Mode NotNullOpt TyMk InitOpt
  | PrmSpec Mode AnonAccessDef InitOpt
  ;
Mode
  : InOpt
  | IN_ OUT_
  | OUT_
  ;
SubprogBody
  : SubprogSpec IS_ { PRE(ada::adapre_Push(UNIT($1), NAME($1), 0);) } BodyDeclPart BEGIN_ {} StmtSeq HandlersOpt END_ {} ExpandedNameOpt semicolon
    { PRE(ada::adapre_Pop();) }
  ;
PackageD
  : PackageSpec semicolon
  ;
PackageHead
  : PACKAGE_ ExpandedName
    { PRE($$ = $2;) }
  ;
PackageSpecHead
  : PackageHead IS_
    { PRE(ada::adapre_Push(ada::ADA_UNIT_PACKAGE, NAME($1), 1);) }
  ;
PackageSpec
  : PackageSpecHead SpecDeclList PrivatePartOpt END_ {} ExpandedNameOpt
    { PRE(ada::adapre_Pop();) }
  ;
PackageBodyHead
  : PACKAGE_ BODY_ ExpandedName
    { PRE($$ = $3; ada::adapre_Push(ada::ADA_UNIT_PACKAGE, NAME($3), 0);) }
  ;
PackageBody
  : PackageBodyHead IS_ BodyDeclPart PackageBodyStmtsOpt END_ {} ExpandedNameOpt semicolon
    { PRE(ada::adapre_Pop();) }
  ;
PrivTypeD
  : TypeHead IS_ AbstractOpt TaggedOpt LimitedOpt PRIVATE_ semicolon
  | TypeHead DiscrPart IS_ AbstractOpt TaggedOpt LimitedOpt PRIVATE_ semicolon
  ;
UseCl
  : USE_ {} ExpandedName ExpandedNameList semicolon
  | USE_ TYPE_ {} UseTypeName UseTypeNameList semicolon
  ;
RenamingDecl
  : ObjectD AliasedOpt ConstantOpt NotNullOpt TyMk RENAMES_ Name semicolon
  | ObjectD AliasedOpt ConstantOpt AnonAccessDef RENAMES_ {} Name semicolon
  | ObjectD EXCEPTION_ RENAMES_ DottedSimN semicolon
  | UnitRenamingD
  ;
TaskD
  : TaskSpec semicolon
  ;
TaskSpec
  : TASK_ TypeOpt identifier { PRE(ada::adapre_Push(ada::ADA_UNIT_TASK, NAME($3), 1);) } DiscrPartOpt {} TaskDefOpt
    { PRE(ada::adapre_Pop();) }
  ;
TaskBodyHead
  : TASK_ BODY_ SimN
    { PRE(ada::adapre_Push(ada::ADA_UNIT_TASK, NAME($3), 0);) }
  ;
TaskBody
  : TaskBodyHead IS_ BodyDeclPart BEGIN_ {} StmtSeq HandlersOpt END_ {} ExpandedNameOpt semicolon
    { PRE(ada::adapre_Pop();) }
  ;
ProtectedD
  : ProtectedSpec semicolon
  ;
ProtectedSpec
  : PROTECTED_ TypeOpt identifier { PRE(ada::adapre_Push(ada::ADA_UNIT_PROTECTED, NAME($3), 1);) } DiscrPartOpt {} IS_ ProtectedOpDeclList ProtectedPrivatePartOpt END_ {} ExpandedNameOpt
    { PRE(ada::adapre_Pop();) }
  ;
ProtectedBodyHead
  : PROTECTED_ BODY_ SimN
    { PRE(ada::adapre_Push(ada::ADA_UNIT_PROTECTED, NAME($3), 0);) }
  ;
ProtectedBody
  : ProtectedBodyHead IS_ ProtectedOpItemList END_ {} ExpandedNameOpt semicolon
    { PRE(ada::adapre_Pop();) }
  ;
ProtectedOpDecl
  : SubprogD
  | EntryD
  | Pragma
  ;
ProtectedElementDecl
  : ProtectedOpDecl
  | ObjectDecl
  ;
ProtectedOpItem
  : SubprogD
  | SubprogBody
  | EntryBody
  | Pragma
  ;
EntryBody
  : ENTRY_ SimN {} EntryBodyFormalPart EntryBarrier IS_ BodyDeclPart BEGIN_ {} StmtSeq HandlersOpt END_ {} ExpandedNameOpt semicolon
  ;
EntryBarrier
  : WHEN_ Cond
  ;
EntryHead
  : ENTRY_ identifier
  ;
EntryD
  : EntryHead FormalPartOpt semicolon
  | EntryHead '(' DiscreteRng ')' FormalPartOpt semicolon
  ;
EntryCallStmt
  : PragmaList Name semicolon
  ;
AcceptStmt
  : ACCEPT_ {} SimN {} AcceptFormalPart AcceptDoOpt semicolon
  ;
EntryIdx
  : Expr
  ;
RequeueStmt
  : REQUEUE_ {} Name WithAbortOpt semicolon
  ;
DelayStmt
  : DELAY_ {} UntilOpt SimExpr semicolon
  ;
SelectStmt
  : SelectiveAccept
  | ConditionalEntryCall
  | TimedEntryCall
  | AsyncSelect
  ;
SelectiveAccept
  : SelectHead SelectAlt SelectOrList ThenAbortOpt SelectElseOpt END_ SELECT_ {} semicolon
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
  ;
ConditionalEntryCall
  : SelectHead EntryCallStmt AltStmts ELSE_ {} StmtSeq END_ SELECT_ {} semicolon
  ;
TimedEntryCall
  : SelectHead EntryCallStmt AltStmts OR_ {} DelayAlt END_ SELECT_ {} semicolon
  ;
AsyncSelect
  : SelectHead EntryCallStmt AltStmts THEN_ ABORT {} StmtSeq END_ SELECT_ {} semicolon
  ;
ThenAbortOpt
  : /* empty */
  | THEN_ ABORT {} StmtSeq
  ;
AbortStmt
  : ABORT {} Name NameList semicolon
  ;
Compilation
  : CompUnitList
  | error semicolon
    {
      FULL(
      ada::ParsState& s = parsState();
      s.aggrDepth = 0;
      s.genericFormal = 0;
      s.typeDef = s.typeDecl = ada::ASYMHandle{};
      s.hasInit = 0;
      ada::exp_MatchModeSet();
      ada::exp_ResolveStateReset();
      s.reportErrors = 1;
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
      ada::ParsState& s = parsState();
      s.aggrDepth = 0;
      s.genericFormal = 0;
      s.typeDef = s.typeDecl = ada::ASYMHandle{};
      s.hasInit = 0;
      ada::exp_MatchModeSet();
      ada::exp_ResolveStateReset();
      s.reportErrors = 1;
      )
      PRE(ada::adapre_Recovered();)
    }
  ;
LibraryUnit
  : SubprogD
  | PackageD
  | GenD
  | GenInstan
  | SubprogBody
  | UnitRenamingD
  ;
RenamePackage
  : PackageHead RENAMES_ {} ExpandedName
    { PRE(ada::adapre_PushPop(ada::ADA_UNIT_PACKAGE, NAME($1), 1, NAME($4));) }
  ;
RenameSubprog
  : SubprogSpec RENAMES_ {} Name
    { PRE(ada::adapre_PushPop(UNIT($1), NAME($1), 1);) }
  ;
UnitRenamingD
  : RenamePackage semicolon
  | RenameSubprog semicolon
  ;
SecondaryUnit
  : LibraryUnitBody
  | Subunit
  ;
LibraryUnitBody
  : LibraryPackageBody
  ;
ContextClause
  : ContextItemList
    { PRE(ada::adapre_ContextEnd();) }
  ;
WithCl
  : WITH_ {} ExpandedName ExpandedNameList semicolon
    { PRE(ada::adapre_WithClause(NAME($3));) }
  ;
BodyStub
  : SubprogSpec IS_ SEPARATE_ semicolon
    { PRE(ada::adapre_PushPop(UNIT($1), NAME($1), 1);) }
  | PackageBodyHead IS_ SEPARATE_ semicolon
    { PRE(ada::adapre_Pop();) }
  | TaskBodyHead IS_ SEPARATE_ semicolon
    { PRE(ada::adapre_Pop();) }
  | ProtectedBodyHead IS_ SEPARATE_ semicolon
    { PRE(ada::adapre_Pop();) }
  ;
Subunit
  : SEPARATE_ '(' ExpandedName ')' { PRE(ada::adapre_Separate(NAME($3));) } ProperBody
  ;
ExptnD
  : ObjectD EXCEPTION_ semicolon
  ;
HandlerWhen
  : WHEN_
  ;
Handler
  : HandlerWhen identifier ':' ExcptChoice ExcptChoiceList ARROW_ {} StmtSeq
    { PRE(ada::adapre_ExceptDepend();) }
  | HandlerWhen ExcptChoice ExcptChoiceList ARROW_ {} StmtSeq
  ;
ExcptChoice
  : Name
  | OTHERS_
  ;
RaiseStmt
  : RAISE_ {} NameOpt semicolon
  ;
NameOpt
  : /* empty */
  | Name
  ;
GenD
  : GenSpec semicolon
  ;
GenSpec
  : GenFormalPart SubprogSpec
    { PRE(ada::adapre_PushPop(UNIT($2), NAME($2), 1);) }
  | GenFormalPart PackageSpec
  | GenFormalPart RenamePackage
  | GenFormalPart ProcSpec RENAMES_ {} Name
    { PRE(ada::adapre_PushPop(ada::ADA_UNIT_PROCEDURE, NAME($2), 1);) }
  | GenFormalPart FunctionDesignator RENAMES_ {} Name
    { PRE(ada::adapre_PushPop(ada::ADA_UNIT_FUNCTION, NAME($2), 1);) }
  ;
GenFormalPart
  : GENERIC_ { PRE(ada::adapre_GenericFormal(1);) } GenFormalList
    { PRE(ada::adapre_GenericFormal(0);) }
  ;
GenPrmD
  : DefIdList ':'
  ;
GenFormalD
  : GenPrmD GenMode TyMk InitOpt semicolon
  | GenPrmD GenMode AnonAccessDef InitOpt semicolon
  | TypeHead IS_ GenFormalTyDef semicolon
  | TypeHead DiscrPart IS_ GenFormalTyDef semicolon
  | PrivTypeD
  | TypeHead IS_ InterfaceTyDef semicolon
  | TypeHead IS_ DerivedTyDef semicolon
  | TypeHead DiscrPart IS_ DerivedTyDef semicolon
  | WITH_ {} SubprogSpec SubprogDefaultOpt semicolon
  | WITH_ {} PackageSpecHead NEW_ ExpandedName FormalPackageActualPart semicolon
  | UseCl
  | error semicolon
    {
      FULL(
      ada::ParsState& s = parsState();
      s.aggrDepth = 0;
      s.genericFormal = 0;
      s.typeDef = ada::ASYMHandle{};
      ada::exp_MatchModeSet();
      ada::exp_ResolveStateReset();
      s.reportErrors = 1;
      )
    }
  ;
GenFormalTyDef
  : '(' BOX_ ')'
  | RANGE_ BOX_
  | MOD_ BOX_
  | DIGITS_ BOX_
  | DELTA_ BOX_
  | DELTA_ BOX_ DIGITS_ BOX_
  | ArrayTyDef
  | AccessTyDef
  ;
GenInstan
  : PackageSpecHead NEW_ ExpandedName GenActualPartOpt semicolon
    { PRE(ada::adapre_Pop();) }
  | SubprogInstanHead NEW_ ExpandedName GenActualPartOpt semicolon
    { PRE(ada::adapre_PushPop(UNIT($1), NAME($1), 0);) }
  | FunctionDesignator IS_ NEW_ ExpandedName GenActualPartOpt semicolon
    { PRE(ada::adapre_PushPop(ada::ADA_UNIT_FUNCTION, NAME($1), 0);) }
  ;
GenActualPart
  : '(' GenAscElem GenAscList ')'
  ;
GenAscElem
  : GenAsc
  ;
GenFormalName
  : SimN
  | OpSymbol
  ;
GenActual
  : GenActualExpr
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
  ;
EnumRepClause
  : RepClauseHead Aggr semicolon
  ;
RecordRepClause
  : RepClauseHead RECORD_ {} AlignmentClauseOpt {} CmponClauseList END_ RECORD_ semicolon
  ;
AlignmentClause
  : AT_ MOD_ SimExpr semicolon
  ;
CmponClause
  : Name {} AT_ SimExpr RANGE_ Rng semicolon
  ;
AddressClause
  : For SimN USE_ AT_ SimExpr semicolon
  ;
CodeStmt
  : QualifiedExprStmt
  ;
TickAttrOpt
  : /* empty */
  | tick_ident AttrDesignator
  ;
PragmaList
  : /* empty */
  | PragmaList Pragma
  ;
PragmaArgsOpt
  : /* empty */
  | '(' PragmaArgList ')'
  ;
PragmaArgList
  : PragmaArg
  | PragmaArgList ',' PragmaArg
  ;
InitOpt
  : /* empty */
  | ASSIGN_ Expr
  ;
IdList
  : /* empty */
  | IdList ',' identifier
  ;
ConstrtOpt
  : /* empty */
  | Constrt
  ;
ExpandedName
  : Designator
  | ExpandedName '.' Designator
    { PRE($$.word[0] = reinterpret_cast<uintptr_t>(ada::adapre_Join(NAME($1), NAME($3)));) }
  ;
UseTypeName
  : Designator
  | UseTypeName '.' Designator
  | UseTypeName tick_ident AttrDesignator
  ;
DottedSimN
  : identifier
  | DottedSimN '.' identifier
  ;
EnumLitList
  : /* empty */
  | EnumLitList ',' EnumLitSpec
  ;
RngCOpt
  : /* empty */
  | RngC
  ;
IdxSubtyDefList
  : /* empty */
  | IdxSubtyDefList ',' IdxSubtyDef
  ;
DiscreteRngList
  : /* empty */
  | DiscreteRngList ',' DiscreteRng
  ;
CmponDeclList
  : /* empty */
  | CmponDeclList CmponDecl PragmaList
  ;
DiscrDeclList
  : /* empty */
  | DiscrDeclList semicolon DiscrDecl
  ;
VariantList
  : /* empty */
  | VariantList Variant
  ;
ChoiceList
  : /* empty */
  | ChoiceList '|' Choice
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
  | WITH_ RECORD_ {} CmponList END_ RECORD_
  | WITH_ NULL_ RECORD_
  | WITH_ LimitedOpt PRIVATE_
  ;
AliasedOpt
  : /* empty */
  | ALIASED_
  ;
AbstractOpt
  : /* empty */
  | ABSTRACT_
  ;
TaggedOpt
  : /* empty */
  | TAGGED_
  ;
AccessModOpt
  : /* empty */
  | ALL_
  | CONSTANT_
  ;
ProtectedOpt
  : /* empty */
  | PROTECTED_
  ;
CmponAscList
  : /* empty */
  | CmponAscList ',' CmponAsc
  ;
AndExpr
  : Rel AND_ Rel
  | AndExpr AND_ Rel
  ;
OrExpr
  : Rel OR_ Rel
  | OrExpr OR_ Rel
  ;
XorRel
  : Rel
  | XorExpr
  ;
XorExpr
  : Rel XOR_ Rel
  | XorExpr XOR_ Rel
  ;
AndThenExpr
  : Rel AND_ THEN_ Rel
  | AndThenExpr AND_ THEN_ Rel
  ;
OrElseExpr
  : Rel OR_ ELSE_ Rel
  | OrElseExpr OR_ ELSE_ Rel
  ;
RelIn
  : SimExpr NotOpt IN_ MemberRng
  ;
NotOpt
  : /* empty */
  | NOT__
  ;
AddExpr
  : Term
  | UnaryOp Term
  | AddExpr AddOp Term
  ;
MulExpr
  : Factor
  | MulExpr MulOp Factor
  ;
StmtList
  : PragmaList
  | StmtList Stmt PragmaList
  ;
LabelList
  : /* empty */
  | LabelList Label
  ;
ElsifList
  : /* empty */
  | ElsifList ELSIF_ {} Cond THEN_ {} StmtSeq
  ;
ElseOpt
  : /* empty */
  | ELSE_ {} StmtSeq
  ;
SelectElseOpt
  : /* empty */
  | ELSE_ {} StmtSeq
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
  | SimN ':'
  ;
IterationSchemeOpt
  : /* empty */
  | IterationScheme
  ;
ReverseOpt
  : /* empty */
  | REVERSE_
  ;
BlockDeclPartOpt
  : /* empty */
  | DECLARE_ {} DeclPart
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
  | DottedSimN
  ;
ExitWhen
  : WHEN_ {} Cond
  ;
ExprOpt
  : /* empty */
  | Expr
  ;
WithAbortOpt
  : WITH_ ABORT
  | /* empty */
  ;
FormalPartOpt
  : /* empty */
  | FormalPart
  ;
PrmDeclList
  : /* empty */
  | PrmDeclList semicolon PrmDecl
  ;
InOpt
  : /* empty */
  | IN_
  ;
BodyDeclPart
  : DeclPart
  ;
PrivatePartOpt
  : /* empty */
  | PRIVATE_ {} SpecDeclList
  ;
PackageBodyStmtsOpt
  : /* empty */
  | BEGIN_ {} StmtSeq HandlersOpt
  ;
LimitedOpt
  : /* empty */
  | LIMITED_
  ;
ExpandedNameOpt
  : /* empty */
  | ExpandedName
  ;
ExpandedNameList
  : /* empty */
    { PRE(ada::adapre_NamesBegin();) }
  | ExpandedNameList ',' ExpandedName
    { PRE(ada::adapre_NameAdd(NAME($3));) }
  ;
UseTypeNameList
  : /* empty */
  | UseTypeNameList ',' UseTypeName
  ;
TypeOpt
  : /* empty */
  | TYPE_
  ;
TaskDefOpt
  : /* empty */
  | IS_ TaskEntryList TaskRepList END_ {} ExpandedNameOpt
  ;
TaskEntryList
  : PragmaList
  | TaskEntryList EntryD {} PragmaList
  ;
TaskRepList
  : /* empty */
  | TaskRepList RepClause PragmaList
  ;
AcceptFormalPart
  : FormalPartOpt
  | '(' EntryIdx ')' {} FormalPartOpt
  ;
EntryBodyFormalPart
  : FormalPartOpt
  | '(' IterationScheme ')' {} FormalPartOpt
  ;
AcceptDoOpt
  : /* empty */
  | DO_ {} StmtSeq HandlersOpt END_ {} ExpandedNameOpt
  ;
SelectOrList
  : /* empty */
  | SelectOrList OR_ {} SelectAlt
  ;
GuardedAlt
  : SelectAltBody
  | WHEN_ {} Cond ARROW_ {} SelectAltBody
  ;
AcceptAltBody
  : PragmaList AcceptStmt AltStmts
  ;
DelayAltBody
  : PragmaList DelayStmt AltStmts
  ;
TerminateAltBody
  : PragmaList TERMINATE_ {} semicolon PragmaList
  ;
AltStmts
  : StmtSeq
  ;
NameList
  : /* empty */
  | NameList ',' Name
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
  | PRIVATE_ {} ProtectedPrivateItemList
  ;
DiscrPartOpt
  : /* empty */
  | DiscrPart
  ;
UntilOpt
  : /* empty */
  | UNTIL_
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
    { PRE(ada::adapre_ContextBegin();) }
  | ContextItemList WithCl ContextUseList
  ;
ContextUseList
  : PragmaList
  | ContextUseList UseCl PragmaList
  ;
PrivateOpt
  : /* empty */
  | PRIVATE_
  ;
ExcptChoiceList
  : /* empty */
  | ExcptChoiceList '|' ExcptChoice
  ;
GenFormalList
  : /* empty */
  | GenFormalList GenFormalD
  ;
GenMode
  : InOpt
  | IN_ OUT_
  ;
SubprogDefaultOpt
  : /* empty */
  | IS_ Name
  | IS_ BOX_
  ;
SubprogInstanHead
  : SubprogSpec IS_
  ;
GenActualPartOpt
  : /* empty */
  | GenActualPart
  ;
GenAscList
  : /* empty */
  | GenAscList ',' GenAscElem
  ;
GenAsc
  : GenActual
  | GenFormalName ARROW_ GenActual
  ;
GenActualExpr
  : Expr
  ;
FormalPackageActualPart
  : GenActualPart
  | '(' BOX_ ')'
  | /* empty */
  ;
RepClauseHead
  : For SimN USE_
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
  ;

%%
