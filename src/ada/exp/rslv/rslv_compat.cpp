// Type compatibility, list matches, expected-type matches of expressions and
// the common types of operand lists.
#include "ada/exp/rslv/rslv_compat.h"

#include <cstdint>
#include <initializer_list>
#include <utility>

#include "ada/decl/al.h"
#include "ada/decl/asym.h"
#include "ada/exp/exp.h"
#include "ada/exp/rslv/rslv.h"
#include "ada/exp/rslv/rslv_resolve.h"
#include "util/containers/ls.h"

namespace ada {
namespace {

// The class code at which both matching directions switch from comparing type marks to searching
// ancestor class-wide chains.
constexpr int kClassWide = 18;

bool classIn(int typeClass, std::initializer_list<int> set) {
  for (int c : set) {
    if (c == typeClass) return true;
  }
  return false;
}
// Class groups used for universal values: kind 1 needs class 3 or 17, the other universal kinds
// need 4, 5, 15 or 16, and classes 19 and 20 decide 'Access by the designated declaration's kind.
bool integerClass(int typeClass) { return classIn(typeClass, {3, 17}); }
bool realClass(int typeClass) { return classIn(typeClass, {4, 5, 15, 16}); }
bool accessToSubprogram(int typeClass) { return classIn(typeClass, {19, 20}); }

// Null when alFullTypeMarkOf leaves the out parameter unset.
DeclEntity* fullTypeMark(DeclEntity* type) {
  DeclEntity* mark = nullptr;
  alFullTypeMarkOf(rslvStore(), type, &mark);
  return mark;
}
// The full type mark of the type an access type designates.
DeclEntity* designatedMark(DeclEntity* access) {
  DeclEntity* designated = nullptr;
  // The designated type is looked up on the access type's base first, then on the access type
  // itself, and is reduced to its full type mark, which is what callers compare.
  alTyped(rslvStore(), rslv_BaseType(access), &designated);
  if (!designated) alTyped(rslvStore(), access, &designated);
  return fullTypeMark(designated);
}
int declKind(const DeclEntity* decl) {
  // 29 is what remains when the store sets nothing; callers test only for kinds 10, 23 and 24, so
  // that default matches none of them.
  std::int16_t kind = 29;
  alDeclKind(rslvStore(), decl, &kind);
  return kind;
}

// Whether a universal value of the kind fits a type of the class, from the
// scope.
bool universalFits(int universal, DeclEntity* type, int typeClass, const ASYMHandle& scope) {
  // For example, a universal kind 3 value against a class 15 type passes the class test, but still
  // fails if the scope cannot see the type's full view.
  bool fits = universal == 1 ? integerClass(typeClass) : realClass(typeClass);
  return fits && rslv_FullViewVisible(scope, type);
}

// A class-wide type on either side: the match through ancestor classes.
bool classWideMatch(DeclEntity* element, int elementClass, DeclEntity* target, int targetClass) {
  // A class-wide target accepts any element whose ancestor class chain holds it; only a class-wide
  // element goes on past this line.
  if (targetClass == kClassWide && rslv_InAncestorClasses(target, element)) return true;
  if (elementClass != kClassWide) return false;
  if (rslv_InAncestorClasses(element, target)) return true;
  // If both sides are class-wide and neither chain holds the other, they do not match. Otherwise
  // the target's own class-wide type is looked up, so a class-wide element still fits a specific
  // ancestor through that ancestor's class-wide type.
  if (targetClass == kClassWide) return false;
  DeclEntity* classWide = nullptr;
  alClassWideType(rslvStore(), target, &classWide);
  DeclEntity* type = nullptr;
  alTypeOf(rslvStore(), classWide, &type);
  return type && rslv_InAncestorClasses(type, element);
}

// A non-universal element against the target.
bool specificMatch(DeclEntity* element, int elementClass, DeclEntity* target, int targetClass, int targetUniversal,
                   bool base) {
  // A universal target decides by the element's class alone: kind 1 takes 3 and 17, kind 3 takes
  // 4, 5, 15 and 16, and kind 2 takes all four only in the base walk, otherwise just 5 and 15.
  switch (targetUniversal) {
    case 1: return integerClass(elementClass);
    case 2: return base ? realClass(elementClass) : classIn(elementClass, {5, 15});
    case 3: return realClass(elementClass);
    default: break;
  }
  if (targetClass == kClassWide || elementClass == kClassWide) {
    return classWideMatch(element, elementClass, target, targetClass);
  }
  // Distinct entities that share one full type mark match here.
  if (fullTypeMark(element) == fullTypeMark(target)) return true;
  ALStore* store = rslvStore();
  // Beyond equal marks, only two class 8 types can still match, and only if at least one is
  // implicit; their designated marks must then be compatible.
  if (elementClass != 8 || targetClass != 8) return false;
  if (!alIsImplicit(store, element) && !alIsImplicit(store, target)) return false;
  return rslvTypesCompatible(designatedMark(element), designatedMark(target)) != 0;
}

int matchList(const ASYMHandle& scope, Ls* list, DeclEntity* target, DeclEntity** chosen, bool base) {
  // *chosen is cleared first, so every failure path, including a null target, leaves it null.
  if (chosen) *chosen = nullptr;
  if (!target) return 0;
  int targetUniversal = rslv_UniversalKind(target);
  int targetClass = rslv_BaseClass(target);
  // Positions are 1-based, a null list is walked as empty, and null cells are skipped. The first
  // match returns, so the list order decides *chosen.
  for (int i = 1, n = list ? lsSize(list) : 0; i <= n; ++i) {
    auto* element = static_cast<DeclEntity*>(rslvCellGet(list, i));
    if (!element) continue;
    DeclEntity* match = nullptr;
    // In the base walk, two subtypes of one base type match outright; in the plain walk, only the
    // same entity does.
    if (base ? rslv_BaseType(element) == rslv_BaseType(target) : element == target) {
      match = element;
    } else if (int u = rslv_UniversalKind(element); u == 0) {
      if (specificMatch(element, rslv_BaseClass(element), target, targetClass, targetUniversal, base)) match = element;
    } else if (universalFits(u, target, targetClass, scope)) {
      match = target;
    }
    if (match) {
      if (chosen) *chosen = match;
      return 1;
    }
  }
  return 0;
}

// The designator kind of an attribute (1 'Access), 0 without one.
int designatorKind(const RslvAttr* attribute) {
  return attribute && attribute->designator ? attribute->designator->kind : 0;
}

RslvName* nameOf(const RslvExpr* expr) {
  // Only a name expression carries a name; any other kind gives null, so the name tests below fall
  // through.
  return static_cast<RslvName*>(expr && expr->kind == RSLV_EXPR_NAME ? expr->operand : nullptr);
}
bool attributeName(const RslvName* name) {
  return name && (name->kind == RSLV_NAME_ATTRIBUTE || name->kind == RSLV_NAME_RESOLVED_ATTRIBUTE);
}

// Shape-specific rules handle attribute, aggregate, null, string and allocator expressions;
// everything else is matched through its possible-types list.
int exprMatches(RslvExpr* expr, DeclEntity* type, bool base) {
  if (!expr || !type) return 0;
  ALStore* store = rslvStore();
  // An expression resolved to a declaration of kind 10 is matched against the type's base, so any
  // subtype of that base is accepted.
  if (expr->resolved && declKind(expr->resolved->entity.decl) == 10) type = rslv_BaseType(type);
  RslvName* name = nameOf(expr);
  switch (expr->kind) {
    case RSLV_EXPR_ATTRIBUTE: {
      auto* attribute = static_cast<RslvAttr*>(expr->operand);
      // Only designator kind 1 has its own rule here; any other attribute falls through to the
      // list match below.
      if (designatorKind(attribute) == 1) return rslv_AccessAttrMatches(attribute, type);
      break;
    }
    case RSLV_EXPR_AGGREGATE: {
      DeclEntity* full = nullptr;
      // The aggregate is judged by the class of the full base type; if the store reports no class,
      // 22 stays and the aggregate does not match.
      alFullBaseType(store, type, &full);
      std::int16_t fullClass = 22;
      alTypeKind(store, full, &fullClass);
      auto* aggregate = static_cast<ExpAggregate*>(expr->operand);
      const RslvServices& services = rslvServices();
      // Class 6 defers to the array service and counts as a match when none is registered; class 7
      // runs the record service only for its effect and always matches.
      if (fullClass == 6) return services.arrayAggrMatches ? services.arrayAggrMatches(type, aggregate) : 1;
      if (fullClass == 7) {
        if (services.recordAggrMatches) services.recordAggrMatches(type, aggregate);
        return 1;
      }
      return 0;
    }
    // A null literal fits classes 8, 19 and 20.
    case RSLV_EXPR_NULL: return classIn(rslv_BaseClass(type), {8, 19, 20}) ? 1 : 0;
    case RSLV_EXPR_STRING: {
      DeclEntity* typeBase = rslv_BaseType(type);
      DeclEntity* component = nullptr;
      // The component type comes from the object type mark of the base type. A type without one is
      // tested itself, so the literal matches when that type is a character type.
      alObjectTypeMark(store, typeBase, &component);
      if (!component) component = typeBase;
      return alIsCharacterType(store, rslv_BaseType(component));
    }
    case RSLV_EXPR_ALLOCATOR: return rslv_AllocatorMatches(type, expr);
    default: break;
  }
  // A name expression that names an attribute is matched through the attribute record held in the
  // name's first field.
  if (attributeName(name)) return rslv_AccessAttrMatches(static_cast<RslvAttr*>(name->first), type);
  // For classes 19 and 20 the designation test can accept before the list walk is reached; if it
  // fails, those classes use the exact walk even when base is set.
  if (accessToSubprogram(rslv_BaseClass(type)) && rslv_DesignatesSubprogram(expr, type)) return 1;
  if (base && !accessToSubprogram(rslv_BaseClass(type))) {
    return rslv_TypesMatchListBase(expr->scope, expr->possibleTypes, type, nullptr);
  }
  return rslv_TypesMatchList(expr->scope, expr->possibleTypes, type, nullptr);
}

}  // namespace

DeclEntity* rslv_BaseType(DeclEntity* type) {
  DeclEntity* base = nullptr;
  alBaseType(rslvStore(), type, &base);
  return base;
}

int rslv_UniversalKind(const DeclEntity* type) { return type ? alUniversalKind(rslvStore(), type) : 0; }

int rslv_BaseClass(DeclEntity* type) {
  // 22 is reported for a null type and for a base the store leaves unclassified.
  std::int16_t typeClass = 22;
  if (DeclEntity* base = rslv_BaseType(type)) alTypeKind(rslvStore(), base, &typeClass);
  return typeClass;
}

// Two types are compatible if they are identical, share a nonzero universal kind, pair a universal
// side with the other's class group, or pair a class-wide side with a type whose chain holds it.
int rslvTypesCompatible(DeclEntity* a, DeclEntity* b) {
  if (!a || !b) return 0;
  if (a == b) return 1;
  int ua = rslv_UniversalKind(a);
  int ub = rslv_UniversalKind(b);
  if (ua != 0 && ua == ub) return 1;
  int ka = rslv_BaseClass(a);
  int kb = rslv_BaseClass(b);
  bool compatible = false;
  // When only A is universal, B's class decides; otherwise B's kind and A's class decide. For
  // example, A of universal kind 1 and B of class 17 are compatible.
  if (ub == 0) {
    compatible = ua == 1 ? integerClass(kb) : ua != 0 && realClass(kb);
  } else {
    compatible = ub == 1 ? integerClass(ka) : realClass(ka);
  }
  if (compatible) return 1;
  if (ka == kClassWide && rslv_InAncestorClasses(a, b)) return 1;
  if (kb == kClassWide && rslv_InAncestorClasses(b, a)) return 1;
  return 0;
}

int rslv_TypesMatchList(const ASYMHandle& scope, Ls* list, DeclEntity* target, DeclEntity** chosen) {
  return matchList(scope, list, target, chosen, false);
}

int rslv_TypesMatchListBase(const ASYMHandle& scope, Ls* list, DeclEntity* target, DeclEntity** chosen) {
  return matchList(scope, list, target, chosen, true);
}

int rslv_FullViewVisible(const ASYMHandle& scope, DeclEntity* type) {
  // A null scope or type, a type with no partial-view relation, or a type with no parent all count
  // as visible; otherwise the scope must lie within the parent.
  if (asymHandleIsNull(scope) || !type) return 1;
  if (!al_RelTarget(type, DR_PARTIAL_VIEW)) return 1;
  ALStore* store = rslvStore();
  DeclEntity* parent = nullptr;
  alParent(store, type, &parent);
  if (!parent) return 1;
  return alIsWithin(store, scope.decl, parent) ? 1 : 0;
}

int rslv_InAncestorClasses(DeclEntity* a, DeclEntity* x) {
  if (!a || !x) return 0;
  ALStore* store = rslvStore();
  Ls* classes = nullptr;
  // The chain is built for this call and freed before returning, so nothing is held afterwards.
  alClassWideChain(store, x, &classes);
  int found = lsMember(classes, a) ? 1 : 0;
  alListFree(store, classes);
  return found;
}

int rslv_ExprMatchesType(RslvExpr* expr, DeclEntity* type) { return exprMatches(expr, type, false); }
int rslv_ExprMatchesBaseType(RslvExpr* expr, DeclEntity* type) { return exprMatches(expr, type, true); }

int rslv_AccessAttrMatches(RslvAttr* attribute, DeclEntity* type) {
  RslvName* prefix = attribute ? attribute->prefix : nullptr;
  if (!prefix || !type) return 0;
  int typeClass = rslv_BaseClass(type);
  const RslvResolved* resolved = prefix->resolved;
  if (typeClass == 8) {
    // For class 8 the prefix must be resolved to a declaration. A class-wide designated type
    // accepts any prefix type whose chain holds it; otherwise the prefix type must be exactly the
    // designated mark.
    if (!resolved || !resolved->entity.decl) return 0;
    DeclEntity* designated = designatedMark(type);
    if (!designated) return 0;
    if (rslv_BaseClass(designated) == kClassWide) return rslv_InAncestorClasses(designated, resolved->type);
    return resolved->type == designated ? 1 : 0;
  }
  if (!accessToSubprogram(typeClass)) return 0;
  // An overloaded prefix is accepted without checking, and completion later picks the subprogram.
  if (prefix->kind == RSLV_NAME_OVERLOADED) return 1;
  if (!resolved) return 0;
  int kind = declKind(resolved->entity.decl);
  // Declaration kind 24 pairs with class 19, and kind 23 with class 20. With designator kind 1, a
  // function symbol of kind 24 or a procedure symbol of kind 23 is accepted for either class.
  if ((kind == 24 && typeClass == 19) || (kind == 23 && typeClass == 20)) return 1;
  int symbol = asymHandleKind(resolved->entity);
  if (designatorKind(attribute) == 1 &&
      ((symbol == ASYM_FUNCTION && kind == 24) || (symbol == ASYM_PROCEDURE && kind == 23))) {
    return 1;
  }
  return 0;
}

int rslv_DesignatesSubprogram(RslvExpr* expr, DeclEntity* type) {
  if (!expr) return 0;
  // A null literal designates any such type.
  if (expr->kind == RSLV_EXPR_NULL) return 1;
  if (RslvName* name = nameOf(expr)) {
    if (name->kind == RSLV_NAME_OVERLOADED) {
      auto* candidates = static_cast<Ls*>(name->first);
      // Only a single remaining candidate is decided. It must be an access-to-subprogram object or
      // a type, and the type mark of its declaration's type must be the very target.
      if (!candidates || lsSize(candidates) != 1) return 0;
      auto* candidate = static_cast<RslvSubprogram*>(lsGet(candidates, 1));
      int symbol = asymHandleKind(candidate->handle);
      if (symbol != ASYM_ACCESS_SUBPROG_OBJECT && symbol != ASYM_ACCESS_PROT_SUBPROG_OBJECT && symbol != ASYM_TYPE) {
        return 0;
      }
      DeclEntity* typeOf = nullptr;
      DeclEntity* mark = nullptr;
      alTypeOf(rslvStore(), candidate->handle.decl, &typeOf);
      alTypeMarkOf(rslvStore(), typeOf, &mark);
      return mark && mark == type ? 1 : 0;
    }
    if (attributeName(name)) return rslv_AccessAttrMatches(static_cast<RslvAttr*>(name->first), type);
    return 0;
  }
  // A resolved expression passes by being either kind of access-to-subprogram object, whatever its
  // type.
  if (!expr->resolved) return 0;
  int symbol = asymHandleKind(expr->resolved->entity);
  return symbol == ASYM_ACCESS_SUBPROG_OBJECT || symbol == ASYM_ACCESS_PROT_SUBPROG_OBJECT ? 1 : 0;
}

int rslv_AllocatorMatches(DeclEntity* type, RslvExpr* allocator) {
  // Only class 8 targets take allocators, and the allocator must already be resolved. Its type is
  // tested for compatibility, not identity, with the designated mark, so universal and class-wide
  // rules apply.
  if (!type || !allocator || !allocator->resolved || rslv_BaseClass(type) != 8) return 0;
  DeclEntity* designated = designatedMark(type);
  return designated ? rslvTypesCompatible(designated, allocator->resolved->type) : 0;
}

void rslvCommonTypes2(const ASYMHandle& scope, Ls* first, Ls* second, Ls** out) {
  // *out is created before the null-list check, so a null input list still leaves an empty list.
  if (!*out) *out = rslvCellListNew();
  if (!first || !second) return;
  // A single universal entry in the first list is swapped to the second, so the walk runs over the
  // specific types. For example, first {universal integer} and second {T, U} tests T and then U
  // against universal integer, and appends both.
  if (lsSize(first) == 1 && rslv_UniversalKind(static_cast<DeclEntity*>(rslvCellGet(first, 1))) != 0) {
    std::swap(first, second);
  }
  for (int i = 1, n = lsSize(first); i <= n; ++i) {
    auto* candidate = static_cast<DeclEntity*>(rslvCellGet(first, i));
    DeclEntity* chosen = nullptr;
    if (!rslv_TypesMatchList(scope, second, candidate, &chosen)) continue;
    // A specific candidate is kept as itself; a universal candidate is replaced by the specific
    // type it matched, and a universal match adds nothing.
    if (rslv_UniversalKind(candidate) == 0) {
      rslvCellListAppend(*out, candidate);
    } else if (chosen && rslv_UniversalKind(chosen) == 0) {
      rslvCellListAppend(*out, chosen);
    }
  }
}

void rslvCommonTypes3(const ASYMHandle& scope, Ls* first, Ls* second, Ls* third, Ls** out) {
  if (!*out) *out = rslvCellListNew();
  if (!first || !second || !third) return;
  for (int i = 1, n = lsSize(first); i <= n; ++i) {
    auto* candidate = static_cast<DeclEntity*>(rslvCellGet(first, i));
    DeclEntity* chosen2 = nullptr;
    DeclEntity* chosen3 = nullptr;
    if (!rslv_TypesMatchList(scope, second, candidate, &chosen2)) continue;
    if (!rslv_TypesMatchList(scope, third, candidate, &chosen3)) continue;
    DeclEntity* common = candidate;
    // The first specific type among the candidate and its two matches is recorded. A universal
    // candidate therefore takes the type it met in the second or third list; if all three are
    // universal, the candidate itself is kept.
    for (DeclEntity* t : {candidate, chosen2, chosen3}) {
      if (t && rslv_UniversalKind(t) == 0) {
        common = t;
        break;
      }
    }
    rslvCellListAppend(*out, common);
  }
}

}  // namespace ada
