// Resolving expressions against the types their contexts expect: accepting
// an existing resolution through the implicit conversions (universal
// values, class-wide types, access types, 'Access), building the resolution
// a literal, null, string, short-circuit form, name or allocator lacks, and
// the services around it: installing and copying resolutions, the fallback
// for names nothing declares, type conversions and renamed access objects.
#include "ada/decl/al.h"
#include "ada/decl/asym.h"
#include "ada/decl/dec.h"
#include "ada/decl/refs/dec_refs.h"
#include "ada/exp/exp.h"
#include "ada/exp/rslv/rslv.h"
#include "ada/exp/rslv/rslv_checks.h"
#include "ada/exp/rslv/rslv_compat.h"
#include "ada/exp/rslv/rslv_ops.h"
#include "ada/exp/rslv/rslv_internal.h"
#include "ada/exp/rslv/rslv_match.h"
#include "util/containers/ls.h"

namespace ada {
namespace {

// Type classes of the integer and real classes besides the plain ones, and
// the universal_integer kind.
constexpr short kIntegerClass17 = 17;
constexpr short kRealClass15 = 15;
constexpr short kRealClass16 = 16;
constexpr short kUniversalInteger = 1;

std::int16_t baseKindOf(DeclEntity* type) {
  DeclEntity* base = nullptr;
  alBaseType(rslvStore(), type, &base);
  return rslv_TypeKind(base);
}

bool isIntegerClass(std::int16_t k) { return k == kRslvTypeInteger || k == kIntegerClass17; }
bool isRealClass(std::int16_t k) { return k == kRslvTypeFloat || k == kRslvTypeFixed || k == kRealClass15 || k == kRealClass16; }

RslvName* exprName(const RslvExpr* e) {
  return e && e->kind == RSLV_EXPR_NAME ? static_cast<RslvName*>(e->operand) : nullptr;
}

// Every rejection reports the not-required-type code with the expression's own text and returns
// that status unchanged, so callers can return it directly.
int fail(const RslvExpr* e) { return rslv_ErrSet(RSLV_NOT_REQUIRED_TYPE, e->text); }

// A resolved record of the type without entity or static value.
RslvResolved* typeOnly(DeclEntity* type) {
  return rslvCreateResolved(type, ASYMHandle{}, ASYMHandle{}, nullptr, nullptr, 4, 0.0);
}

// E's resolved type becomes T.
void retype(RslvExpr* e, DeclEntity* type) {
  // The type is also added to E's possible types, so later matches against that list see it;
  // rslv_PossibleTypeAdd skips a type that is already listed.
  e->resolved->type = type;
  rslv_PossibleTypeAdd(&e->possibleTypes, type);
}

// What an expression is resolved against.
struct Target {
  DeclEntity* type = nullptr;      // T
  DeclEntity* fullView = nullptr;  // the type mark of T's full view, or null
  std::int16_t typeClass = 22;     // alTypeKind of T
  bool privateView = false;        // T is private, limited private or a tagged record
  bool component = false;          // the variant for aggregate components

  // Resolution against a private or tagged target uses the full view's type mark when targetOf
  // found one, otherwise T itself.
  DeclEntity* viewed() const { return fullView ? fullView : type; }
};

// Only private, limited private and tagged record types look for a full view, and fullView is set
// only when alFullView yields one. The component flag stays false here; only
// rslv_ResolveComponentExprToType sets it.
Target targetOf(DeclEntity* type) {
  ALStore* store = rslvStore();
  Target t;
  t.type = type;
  t.typeClass = rslv_TypeKind(type);
  t.privateView = type && (t.typeClass == kRslvTypePrivate || t.typeClass == kRslvTypeLimitedPrivate || alIsTaggedRecord(store, type));
  if (t.privateView) {
    DeclEntity* full = nullptr;
    alFullView(store, type, &full);
    if (full) alTypeMarkOf(store, full, &t.fullView);
  }
  return t;
}

// A universal value converted to a type of its numeric class.
int universalToType(RslvExpr* e, DeclEntity* type) {
  // An existing resolution is required because its type supplies the universal kind that is
  // checked below.
  if (!e->resolved) return fail(e);
  ALStore* store = rslvStore();
  DeclEntity* base = nullptr;
  // The full base type is classified, so a subtype or a private view is judged by the numeric
  // class of its full base.
  alFullBaseType(store, type, &base);
  std::int16_t k = rslv_TypeKind(base);
  std::int16_t u = alUniversalKind(store, e->resolved->type);
  // Integer-class targets accept only universal kind 1, and real-class targets accept any kind
  // above 1. For example, a value of universal kind 1 against a Float target fails here.
  bool allowed = (isIntegerClass(k) && u == kUniversalInteger) || (isRealClass(k) && u > kUniversalInteger);
  if (!type || !allowed) return fail(e);
  const RslvResolved* old = e->resolved;
  // The new resolution keeps the old references, value class and value, takes the target type, and
  // drops the old entity and component.
  rslvMakeExprResolved(e, rslvCreateResolved(type, ASYMHandle{}, ASYMHandle{}, old->references, nullptr,
                                             old->valueClass, old->value));
  return RSLV_OK;
}

// A string literal against an array of a character type; its string value
// is its text without quotes.
int stringToType(RslvExpr* e, DeclEntity* type) {
  if (!type || !rslv_IsStringType(type)) return fail(e);
  RslvResolved* resolved = typeOnly(type);
  resolved->stringValue = rslvRemoveQuotes(e->text);
  rslvMakeExprResolved(e, resolved);
  return RSLV_OK;
}

int allocatorToType(RslvExpr* e, DeclEntity* type) {
  // The allocator must already carry a resolution and must match the access type according to
  // rslv_AllocatorMatches.
  if (!type || !e->resolved || !rslv_AllocatorMatches(type, e)) return fail(e);
  // The kind changes to resolved, so any later resolution of E goes through acceptResolved rather
  // than this function.
  e->kind = RSLV_EXPR_RESOLVED;
  retype(e, type);
  return RSLV_OK;
}

int shortCircuitToType(RslvExpr* e, DeclEntity* type) {
  auto* left = static_cast<RslvExpr*>(e->operand);
  RslvExpr* right = e->second;
  if (!left || !right) return fail(e);
  // Both operands are checked against their possible types before either is resolved, so a
  // mismatch in the right operand leaves the left one untouched.
  for (RslvExpr* operand : {left, right}) {
    DeclEntity* chosen = nullptr;
    if (!rslv_TypesMatchList(operand->scope, operand->possibleTypes, type, &chosen))
      return rslv_ErrSet(RSLV_NOT_REQUIRED_TYPE, operand->text);
  }
  for (RslvExpr* operand : {left, right}) {
    if (int status = rslvResolveExprToType(operand, type)) return status;
  }
  RslvResolved* resolved = typeOnly(type);
  // The value is 1.0 only when neither operand has value class 4 and both values are nonzero. For
  // example, operand values 1.0 and 0.0 give 0.0.
  bool bothStatic = left->resolved->valueClass != 4 && right->resolved->valueClass != 4;
  resolved->value = bothStatic && left->resolved->value != 0.0 && right->resolved->value != 0.0 ? 1.0 : 0.0;
  rslvMakeExprResolved(e, resolved);
  return RSLV_OK;
}

// Step 4: the resolution an expression lacks, built from its kind.
int resolveFromKind(RslvExpr* e, const Target& t) {
  // Component targets use T as given; other targets use the full view when one exists. Strings and
  // short-circuit forms below always use T itself.
  DeclEntity* target = t.component ? t.type : t.viewed();
  switch (e->kind) {
    case RSLV_EXPR_NUMERIC: return universalToType(e, target);
    case RSLV_EXPR_NULL: return rslv_NullToType(e, target);
    case RSLV_EXPR_AGGREGATE: return rslv_AggregateToType(e, target);
    case RSLV_EXPR_STRING: return stringToType(e, t.type);
    case RSLV_EXPR_SHORT_CIRCUIT: return shortCircuitToType(e, t.type);
    case RSLV_EXPR_NAME: {
      RslvName* name = exprName(e);
      if (!name) return fail(e);
      // The name is resolved against the target first, and then the expression copies the name's
      // resolution.
      if (int status = rslvMakeNameResolvedAny(name, target)) return status;
      return rslv_ExprResolvedFromName(e);
    }
    case RSLV_EXPR_ALLOCATOR: return allocatorToType(e, target);
    default: return fail(e);
  }
}

// Step 3.10: E's resolution is dropped and built again from its kind.
bool rebuild(RslvExpr* e, const Target& t) {
  // Expressions of these three kinds are never rebuilt; returning false leaves their resolution in
  // place.
  if (e->kind == RSLV_EXPR_RESOLVED || e->kind == RSLV_EXPR_NUMERIC || e->kind == RSLV_EXPR_ATTRIBUTE) return false;
  // The old resolution is freed first, so the retry below reaches resolveFromKind instead of
  // acceptResolved again.
  rslvFreeResolved(e->resolved);
  e->resolved = nullptr;
  if (t.component) {
    if (rslvResolveExprToType(e, t.type) == RSLV_OK) return true;
  } else if (resolveFromKind(e, t) == RSLV_OK) {
    return true;
  }
  // The error left by a failed rebuild is cleared, so the caller's next step, or fail, sets its
  // own error.
  rslvErrClear();
  return false;
}

// Step 3.9: two access types whose designated types are compatible.
bool accessTypesCompatible(RslvExpr* e, DeclEntity* type, DeclEntity* resolvedType) {
  // Both types must be plain access types; access-to-subprogram kinds never pass this step.
  if (rslv_TypeKind(type) != kRslvTypeAccess || rslv_TypeKind(resolvedType) != kRslvTypeAccess) return false;
  ALStore* store = rslvStore();
  DeclEntity* designated[2] = {};
  DeclEntity* marks[2] = {};
  alDeclType(store, type, &designated[0]);
  alDeclType(store, resolvedType, &designated[1]);
  // Designated types are compared through their full type marks, so a private designated type is
  // compared by its full view. A missing mark on either side fails the step.
  alFullTypeMarkOf(store, designated[0], &marks[0]);
  alFullTypeMarkOf(store, designated[1], &marks[1]);
  if (!marks[0] || !marks[1] || !rslvTypesCompatible(marks[0], marks[1])) return false;
  retype(e, type);
  return true;
}

// Step 3.7: 'Access that matches the type; a subprogram prefix records the
// access attribute references.
bool accessAttribute(RslvExpr* e, const Target& t) {
  auto* attribute = static_cast<RslvAttr*>(e->operand);
  if (e->kind != RSLV_EXPR_ATTRIBUTE || !attribute || !attribute->designator ||
      attribute->designator->kind != kRslvDesignatorAccess || !rslv_AccessAttrMatches(attribute, t.type))
    return false;
  retype(e, t.type);
  const RslvName* prefix = attribute->prefix;
  // Access attribute references are recorded only for non-component targets, and only when the
  // prefix resolves to a procedure or function. Each record carries the prefix's position.
  if (!t.component && prefix && prefix->resolved) {
    DeclEntity* subprogram = asymHandleDecl(prefix->resolved->entity);
    std::int16_t kind = 0;
    alDeclKind(rslvStore(), subprogram, &kind);
    if (kind == kRslvDeclProcedure || kind == kRslvDeclFunction)
      decAccessAttrRefAdd(asymHandleDecl(e->scope), subprogram, t.type, prefix->line, prefix->column);
  }
  return true;
}

// Step 3.6: a class-wide value where T or T's class is among its ancestors.
bool classWideValue(DeclEntity* type, std::int16_t typeClass, DeclEntity* resolvedType) {
  // The relation is tried both ways. Either T is among the ancestor classes of the resolved
  // class-wide type, or, when T is not class-wide itself, the resolved type is among the ancestors
  // of T's class-wide type.
  if (rslv_TypeKind(resolvedType) != kRslvTypeClassWide) return false;
  if (rslv_InAncestorClasses(resolvedType, type)) return true;
  if (typeClass == kRslvTypeClassWide) return false;
  DeclEntity* classWide = nullptr;
  alClassWideType(rslvStore(), type, &classWide);
  return classWide && rslv_InAncestorClasses(classWide, resolvedType);
}

// Step 3: E already has a resolution; the first step that accepts it wins.
int acceptResolved(RslvExpr* e, const Target& t) {
  DeclEntity* type = t.type;
  DeclEntity* r = e->resolved->type;
  ALStore* store = rslvStore();
  // A resolution that already has exactly T is accepted at once.
  if (r == type) return RSLV_OK;
  // A universal resolved type always goes through universalToType, and its result is final; no
  // later step is tried.
  if (alUniversalKind(store, r) != 0) return universalToType(e, type);
  if (std::int16_t u = alUniversalKind(store, type)) {
    // A universal target accepts E when E passes the integer check (kind 1) or the real check (any
    // other kind). A failure is cleared so the later steps can still try.
    if ((u == kUniversalInteger ? rslvExprTypeCheck(e) : rslvExprRealCheck(e)) == RSLV_OK) return RSLV_OK;
    rslvErrClear();
  }
  if (t.typeClass == kRslvTypeClassWide && rslv_InAncestorClasses(type, r)) return RSLV_OK;
  if ((t.typeClass == kRslvTypeAccessFunction || t.typeClass == kRslvTypeAccessProcedure) && rslv_DesignatesSubprogram(e, type))
    return RSLV_OK;
  if (classWideValue(type, t.typeClass, r)) return RSLV_OK;
  if (accessAttribute(e, t)) return RSLV_OK;
  // A component target retries against T itself when the private flag is set; any other target
  // retries against the full view's type mark when one exists.
  if (t.component ? t.privateView : t.fullView != nullptr) {
    if (rslvResolveExprToType(e, t.component ? type : t.fullView) == RSLV_OK) return RSLV_OK;
    rslvErrClear();
  }
  // Components try rebuilding first and re-read e->resolved, which rebuild may have freed and
  // replaced. Other targets compare access types first, using the type captured before any
  // rebuild.
  if (t.component) {
    if (rebuild(e, t)) return RSLV_OK;
    if (e->resolved && accessTypesCompatible(e, type, e->resolved->type)) return RSLV_OK;
  } else {
    if (accessTypesCompatible(e, type, r)) return RSLV_OK;
    if (rebuild(e, t)) return RSLV_OK;
  }
  return fail(e);
}

int resolve(RslvExpr* e, const Target& t) {
  // Allocators are resolved from their kind even when they already carry a resolution, so each
  // target is checked by rslv_AllocatorMatches.
  if (e->resolved && e->kind != RSLV_EXPR_ALLOCATOR) return acceptResolved(e, t);
  return resolveFromKind(e, t);
}

}  // namespace

// ---- type classes ----

short rslv_TypeKind(DeclEntity* type) {
  // The kind starts at 22 and stays 22 when alTypeKind writes nothing.
  std::int16_t kind = 22;
  alTypeKind(rslvStore(), type, &kind);
  return kind;
}

bool rslv_IsAccessToSubprogram(DeclEntity* type) {
  short kind = rslv_TypeKind(type);
  return kind == kRslvTypeAccessFunction || kind == kRslvTypeAccessProcedure;
}

bool rslv_IsStringType(DeclEntity* type) {
  ALStore* store = rslvStore();
  DeclEntity* base = nullptr;
  alBaseType(store, type, &base);
  // Only array base types qualify. When alObjectTypeMark yields no component mark, the array base
  // itself is classified in its place.
  if (rslv_TypeKind(base) != kRslvTypeArray) return false;
  DeclEntity* component = nullptr;
  alObjectTypeMark(store, base, &component);
  DeclEntity* componentBase = nullptr;
  alBaseType(store, component ? component : base, &componentBase);
  return alIsCharacterType(store, componentBase) != 0;
}

// ---- resolving to a type ----

int rslvResolveExprToType(RslvExpr* expr, DeclEntity* type) {
  // A null expression reports the not-required-type code with empty text.
  if (!expr) return rslv_ErrSet(RSLV_NOT_REQUIRED_TYPE, "");
  // For an unknown type, E is given a type-only resolution of that type unless it already has one,
  // so acceptResolved then accepts it at the first check.
  if (type && alIsUnknown(rslvStore(), type) && !(expr->resolved && expr->resolved->type == type))
    rslvMakeExprResolved(expr, typeOnly(type));
  int status = resolve(expr, targetOf(type));
  // On success the error state is reset to OK.
  return status == RSLV_OK ? rslv_ErrSet(RSLV_OK, nullptr) : status;
}

// The type class and private flag come from the caller rather than from the type, and no full view
// is looked up.
int rslv_ResolveComponentExprToType(RslvExpr* expr, DeclEntity* type, std::int16_t typeClass, int privateFlag) {
  if (!expr) return rslv_ErrSet(RSLV_NOT_REQUIRED_TYPE, "");
  Target t;
  t.type = type;
  t.typeClass = typeClass;
  t.privateView = privateFlag != 0;
  t.component = true;
  int status = resolve(expr, t);
  return status == RSLV_OK ? rslv_ErrSet(RSLV_OK, nullptr) : status;
}

int rslv_NullToType(RslvExpr* expr, DeclEntity* type) {
  // The test uses the base type's kind, so a subtype of an access type also accepts null.
  std::int16_t k = baseKindOf(type);
  if (!type || (k != kRslvTypeAccess && k != kRslvTypeAccessFunction && k != kRslvTypeAccessProcedure)) return fail(expr);
  rslvMakeExprResolved(expr, typeOnly(type));
  return RSLV_OK;
}

// ---- installing and copying resolutions ----

void rslv_PossibleTypeAdd(Ls** list, DeclEntity* type) {
  // A null type is ignored and the list is created on first use. The 1-based scan rejects
  // duplicates, so each type appears at most once.
  if (!type) return;
  if (!*list) *list = rslvCellListNew();
  for (int i = 1; i <= lsSize(*list); ++i) {
    if (rslvCellGet(*list, i) == type) return;
  }
  rslvCellListAppend(*list, type);
}

void rslvMakeExprResolved(RslvExpr* expr, RslvResolved* resolved) {
  rslv_ResolvedInstall(expr, resolved, resolved ? resolved->type : nullptr);
}

void rslvExprUnparenLiteral(RslvExpr* expr) {
  // Only an aggregate with a single positional, resolved numeric literal, such as (5), is turned
  // into a numeric expression with the literal's type and value. The aggregate is then freed and
  // the operand cleared.
  if (!expr || expr->kind != RSLV_EXPR_AGGREGATE) return;
  int count = 0;
  const RslvExpr* literal = rslv_AggrSinglePositional(expr, &count);
  if (!literal || literal->kind != RSLV_EXPR_NUMERIC || !literal->resolved) return;
  const RslvResolved* r = literal->resolved;
  rslvMakeExprResolved(expr, rslvCreateResolvedRecord(r->type, ASYMHandle{}, ASYMHandle{}, nullptr, r->valueClass,
                                                      r->value));
  rslvFreeAggr(static_cast<ExpAggregate*>(expr->operand));
  expr->operand = nullptr;
  expr->kind = RSLV_EXPR_NUMERIC;
}

void rslvExprCollapse(RslvExpr* expr) {
  // An expression without a resolution is left as it is. Otherwise its operands are freed, so only
  // the resolution remains.
  if (!expr || !expr->resolved) return;
  rslv_ExprOperandsFree(expr);
  expr->operandCount = 0;
  expr->kind = RSLV_EXPR_RESOLVED;
}

// ---- names resolved from their own information ----

int rslvMakeExprResolvedCheck(RslvExpr* expr) {
  if (!expr) return rslv_ErrSet(RSLV_NOT_RESOLVED, "");
  if (RslvName* name = exprName(expr)) {
    RslvName* result = nullptr;
    // A failing status from the re-resolution is returned unchanged.
    if (int status = rslvMakeExpResolvedWithUniversals(name, &result)) return status;
    // A new name replaces the old one, which the re-resolution released.
    if (result) expr->operand = result;
    if (RslvName* current = exprName(expr); current && current->resolved) {
      rslv_ExprResolvedFromName(expr);
      // The possible types are replaced by a single entry, the newly resolved type.
      lsDestroy(expr->possibleTypes);
      expr->possibleTypes = rslvCellListNew();
      rslvCellListAppend(expr->possibleTypes, expr->resolved->type);
    }
  }
  // Expressions that are not names are only checked for an existing resolution.
  if (!expr->resolved) return rslv_ErrSet(RSLV_NOT_RESOLVED, expr->text);
  return rslv_ErrSet(RSLV_OK, nullptr);
}

int rslvNameUnresolvedBind(RslvExpr* expr) {
  RslvName* name = exprName(expr);
  // Only simple names are bound; any other expression reports OK and changes nothing.
  if (!name || name->kind != RSLV_NAME_SIMPLE) return rslv_ErrSet(RSLV_OK, nullptr);
  // When an unknown entity is available, the name is bound to an entity declared by
  // decUnknownEntity, along with a new reference. Otherwise it is bound to the predefined
  // Integer's type with value class 3. All errors are cleared, so the result is always OK.
  if (rslvUnknownEntityGet()) {
    ASYMHandle unknown;
    if (decUnknownEntity(name->scope, ASYMHandle{}, rslv_TextCopy(name->text, "rslvNameUnresolvedBind"), &unknown) ==
            0 &&
        !asymHandleIsNull(unknown)) {
      DeclRef* ref = decRefAdd(name->scope, unknown.decl, name->line, name->column, 161, nullptr);
      DeclEntity* type = nullptr;
      // A failed type lookup leaves the resolution's type null.
      if (alTypeOf(rslvStore(), unknown.decl, &type) != 0) type = nullptr;
      rslvMakeNameResolved(name, rslvCreateResolved(type, unknown, ASYMHandle{}, nullptr, ref, 4, 0.0));
    }
    decErrClear();
  } else {
    ASYMHandle integer;
    if (asymStdInteger(&integer) == 0) {
      DeclEntity* type = nullptr;
      alTypeOf(rslvStore(), integer.decl, &type);
      rslvMakeNameResolved(name, rslvCreateResolved(type, ASYMHandle{}, ASYMHandle{}, nullptr, nullptr, 3, 0.0));
    }
    asymErrClear();
  }
  rslvErrClear();
  return RSLV_OK;
}

// ---- type conversions ----

namespace {

// The default resolution of a conversion's operand: its one possible type,
// else Integer, Float or Character when it fits one, else the universal
// fold. 103 (or the failed resolution's code) when it stays unresolved.
int operandDefaultResolve(RslvExpr* operand) {
  Ls* types = operand->possibleTypes;
  // Null entries are removed from the back, so a deletion never shifts an index that has not been
  // visited yet.
  for (int i = lsSize(types); i >= 1; --i) {
    if (!rslvCellGet(types, i)) lsDelete(types, i);
  }
  // A single remaining possible type is tried first; its failure is cleared so the predefined
  // types can still be tried.
  if (lsSize(types) == 1 && rslvResolveExprToType(operand, static_cast<DeclEntity*>(rslvCellGet(types, 1))))
    rslvErrClear();
  // Predefined types are tried in the order Integer, Float, Character, and the loop stops as soon
  // as the operand is resolved.
  int (*const predefined[])(ASYMHandle*) = {asymStdInteger, asymStdFloat, asymStdCharacter};
  for (auto lookup : predefined) {
    if (operand->resolved) break;
    ASYMHandle handle;
    // A failed lookup of a predefined type ends the attempt with the not-resolved code.
    if (lookup(&handle) != 0) {
      asymErrClear();
      return rslv_ErrSet(RSLV_NOT_RESOLVED, operand->text);
    }
    DeclEntity* type = nullptr;
    alTypeOf(rslvStore(), handle.decl, &type);
    if (rslv_ExprMatchesType(operand, type)) {
      // When the operand matches a predefined type but resolving it fails, that status is returned
      // without trying the later types.
      if (int status = rslvResolveExprToType(operand, type)) return status;
    }
  }
  // The universal fold is the last resort and runs only when every earlier attempt left the
  // operand unresolved.
  if (!operand->resolved) rslv_UniversalFold(operand);
  if (!operand->resolved) return rslv_ErrSet(RSLV_NOT_RESOLVED, operand->text);
  return RSLV_OK;
}

}  // namespace

int rslvConvertType(RslvName* typeMark, ExpAggregate* actuals, RslvResolved** out) {
  if (out) *out = nullptr;
  int count = 0;
  RslvExpr* operand = rslv_AggrSinglePositional(actuals, &count);
  // Without a single positional operand, the status is 135, reported with the joined text of the
  // actuals.
  int status = operand ? RSLV_OK : 135;
  if (operand && !operand->resolved) status = operandDefaultResolve(operand);
  if (status != RSLV_OK) {
    char* text = rslvTextJoinAggr(actuals);
    rslv_ErrSet(status, text);
    rslv_TextFree(text, "rslvTextJoinAggr");
    return status;
  }
  const RslvResolved* o = operand->resolved;
  // The result takes the type mark's type (null when the mark is unresolved) and carries over the
  // operand's entity, component, references, value class and value.
  RslvResolved* resolved = rslvCreateResolved(typeMark && typeMark->resolved ? typeMark->resolved->type : nullptr,
                                              o->entity, o->component, o->references, nullptr, o->valueClass, o->value);
  // With an out pointer the caller receives the result; otherwise it is freed at once.
  if (out) {
    *out = resolved;
  } else {
    rslvFreeResolved(resolved);
  }
  return rslv_ErrSet(RSLV_OK, nullptr);
}

int rslvRenamedAccessCheck(RslvName* name, DeclEntity* type) {
  if (!name || !type || !name->resolved) return rslv_ErrSet(RSLV_NOT_REQUIRED_TYPE, "");
  DeclEntity* r = name->resolved->type;
  std::int16_t kr = rslv_TypeKind(r);
  std::int16_t kt = rslv_TypeKind(type);
  bool fits = false;
  // Two object access types fit only when alDeclType yields the identical designated entity; no
  // full view is consulted. Access-to-subprogram types fit when both have the same kind.
  if (kr == kRslvTypeAccess && kt == kRslvTypeAccess) {
    ALStore* store = rslvStore();
    DeclEntity* designated[2] = {};
    alDeclType(store, r, &designated[0]);
    alDeclType(store, type, &designated[1]);
    fits = designated[0] == designated[1];
  } else {
    fits = kr == kt && (kr == kRslvTypeAccessFunction || kr == kRslvTypeAccessProcedure);
  }
  return fits ? rslv_ErrSet(RSLV_OK, nullptr) : rslv_ErrSet(RSLV_NOT_REQUIRED_TYPE, "");
}

}  // namespace ada
