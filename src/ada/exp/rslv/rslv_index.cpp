// Indexed components, slices, index constraints and ranges: the actuals and
// constraint elements are checked position by position against the index
// types of an array type.
#include <vector>

#include "ada/decl/al.h"
#include "ada/decl/asym.h"
#include "ada/exp/exp.h"
#include "ada/exp/rslv/rslv.h"
#include "ada/exp/rslv/rslv_compat.h"
#include "ada/exp/rslv/rslv_index.h"
#include "ada/exp/rslv/rslv_internal.h"
#include "ada/exp/rslv/rslv_match.h"
#include "util/containers/ls.h"

namespace ada {
namespace {

// The designator kind that isRangeAttribute treats as 'Range.
constexpr short kRecordClass = 7;
constexpr std::int16_t kDesignatorRange = 4;

ALStore* indexStore() { return rslvStore(); }

// The array type a prefix of the type indexes: the type itself when its base
// is an array; for an access type, the full type mark of the designated type
// when that is an array (an implicit dereference); null otherwise.
DeclEntity* indexedArray(DeclEntity* type) {
  if (!type) return nullptr;
  DeclEntity* base = rslv_BaseType(type);
  short kind = rslv_TypeKind(base);
  // An array is returned as given rather than as its base, so a constrained subtype keeps its own
  // index types.
  if (kind == kRslvTypeArray) return type;
  if (kind != kRslvTypeAccess) return nullptr;
  DeclEntity* designated = nullptr;
  alDeclType(indexStore(), base, &designated);
  DeclEntity* full = nullptr;
  alFullTypeMarkOf(indexStore(), designated, &full);
  // When the designated type has no full type mark, the designated type itself is tested.
  if (!full) full = designated;
  return rslv_BaseClass(full) == kRslvTypeArray ? full : nullptr;
}

// The attribute an expression stands for ('Range, T'Base ...), else null.
const RslvAttr* exprAttribute(const RslvExpr* expr) {
  if (!expr) return nullptr;
  if (expr->kind == RSLV_EXPR_ATTRIBUTE) return static_cast<const RslvAttr*>(expr->operand);
  if (expr->kind != RSLV_EXPR_NAME) return nullptr;
  auto* name = static_cast<const RslvName*>(expr->operand);
  if (!name || (name->kind != RSLV_NAME_ATTRIBUTE && name->kind != RSLV_NAME_RESOLVED_ATTRIBUTE)) return nullptr;
  // A name of attribute kind keeps its attribute in the first field.
  return static_cast<const RslvAttr*>(name->first);
}

bool isRangeAttribute(const RslvExpr* expr) {
  const RslvAttr* attribute = exprAttribute(expr);
  return attribute && attribute->designator && attribute->designator->kind == kDesignatorRange;
}

bool denotesTypeMark(const RslvResolved* resolved) {
  return resolved && !asymHandleIsNull(resolved->entity) && asymHandleKind(resolved->entity) == ASYM_TYPE;
}

bool sameBase(DeclEntity* a, DeclEntity* b) { return a && b && rslv_BaseType(a) == rslv_BaseType(b); }

bool resolvesTo(RslvExpr* expr, DeclEntity* type) { return expr && rslvResolveExprToType(expr, type) == RSLV_OK; }

// A resolved expression that denotes a discrete range: a type or subtype
// name, an attribute expression such as T'Base, or a 'Range attribute.
bool denotesRange(const RslvExpr* expr) {
  if (!expr->resolved) return false;
  // A result with an entity qualifies when that entity is a type or the expression is an
  // attribute; a result without an entity qualifies only when it is a 'Range attribute.
  if (!asymHandleIsNull(expr->resolved->entity)) return denotesTypeMark(expr->resolved) || exprAttribute(expr);
  return isRangeAttribute(expr);
}

// A name with a range constraint that is resolved, of the index type, and a
// type or subtype.
bool rangeNameFits(const RslvCmponAsc* association, DeclEntity* index) {
  auto* name = static_cast<RslvName*>(association->first);
  return name && name->resolved && sameBase(name->resolved->type, index) && denotesTypeMark(name->resolved);
}

// The one association of a slice against the single index type; resolving
// when asked, else only testing what is already known.
bool sliceFits(RslvCmponAsc* association, DeclEntity* index, bool resolve) {
  switch (association->kind) {
    case 1: {
      RslvExpr* x = rslv_PositionalExpr(association);
      if (!x) return false;
      // In resolve mode the positional expression is resolved to the index type; in test mode it
      // must already be resolved with the same base type. Either way it must also denote a range,
      // so a single value such as A(3) is never a slice.
      if (resolve ? !resolvesTo(x, index) : !(x->resolved && sameBase(x->resolved->type, index))) return false;
      return denotesRange(x);
    }
    case 2: {
      auto* low = static_cast<RslvExpr*>(association->first);
      auto* high = static_cast<RslvExpr*>(association->second);
      if (resolve) return resolvesTo(low, index) && resolvesTo(high, index);
      // In test mode each bound only needs the index type among its possible types; nothing is
      // resolved.
      return rslv_PossibleTypesHold(low, index) && rslv_PossibleTypesHold(high, index);
    }
    case 3:
      // A named range is only tested, never resolved, even in resolve mode.
      return rangeNameFits(association, index);
    default:
      return false;
  }
}

RslvResolved* sliceRecordCopy(const RslvResolved* r, const ASYMHandle& second) {
  // The copy keeps the type, entity and references, takes the given handle as its component, and
  // uses value class 4 with value 0.0.
  return rslvCreateResolved(r->type, r->entity, second, r->references, nullptr, 4, 0.0);
}

bool isFunction(const ASYMHandle& handle) {
  std::int16_t kind = 0;
  alDeclKind(indexStore(), handle.decl, &kind);
  return kind == kRslvDeclFunction;
}

// The array type of a resolved name; through an access value the name takes
// the designated array type.
DeclEntity* dereferencedArray(RslvName* name) {
  if (!name || !name->resolved) return nullptr;
  DeclEntity* array = indexedArray(name->resolved->type);
  // The name's resolved type is overwritten with the array type, so an implicit dereference
  // through an access value stays recorded on the name.
  if (array) name->resolved->type = array;
  return array;
}

}  // namespace

// The index types of an array type, one per dimension, in order.
std::vector<DeclEntity*> rslv_IndexTypes(DeclEntity* array) {
  std::vector<DeclEntity*> types;
  Ls* list = nullptr;
  // alIndexBaseType yields a list whose elements point at the index types; the pointers are copied
  // out before the list is freed.
  alIndexBaseType(indexStore(), rslv_BaseType(array), &list);
  for (int i = 1; i <= lsSize(list); ++i) types.push_back(*static_cast<DeclEntity**>(lsGet(list, i)));
  alListFree(indexStore(), list);
  return types;
}

std::vector<RslvCmponAsc*> rslv_Associations(const ExpAggregate* aggregate) {
  std::vector<RslvCmponAsc*> out;
  Ls* list = aggregate ? aggregate->associations : nullptr;
  for (int i = 1; i <= lsSize(list); ++i) out.push_back(static_cast<RslvCmponAsc*>(lsGet(list, i)));
  return out;
}

// The expression of a positional association, else null.
RslvExpr* rslv_PositionalExpr(const RslvCmponAsc* association) {
  // An association is positional only when its kind is 1 and it has no first field; its expression
  // sits in the second field.
  if (!association || association->kind != 1 || association->first) return nullptr;
  return static_cast<RslvExpr*>(association->second);
}

bool rslv_PossibleTypesHold(RslvExpr* expr, DeclEntity* type) {
  return expr && rslv_TypesMatchList(expr->scope, expr->possibleTypes, type, nullptr) != 0;
}

int rslv_ErrSetAggrText(int code, const ExpAggregate* actuals) {
  char* text = rslvTextJoinAggr(actuals);
  rslv_ErrSet(code, text);
  rslv_TextFree(text, "rslvTextJoinAggr");
  return code;
}

int rslvResolveIndices(RslvName* name, ExpAggregate* actuals) {
  // The prefix must index an array, possibly through an access value; otherwise code 106 is
  // reported with the name's text.
  DeclEntity* array = dereferencedArray(name);
  if (!array) return rslv_ErrSet(106, name ? name->text : "");
  std::vector<DeclEntity*> indexes = rslv_IndexTypes(array);
  // When the array yields no index types, the checks are skipped and the name is resolved
  // directly.
  if (!indexes.empty()) {
    std::vector<RslvCmponAsc*> associations = rslv_Associations(actuals);
    if (associations.size() != indexes.size()) return rslv_ErrSetAggrText(108, actuals);
    for (std::size_t i = 0; i < indexes.size(); ++i) {
      RslvExpr* actual = rslv_PositionalExpr(associations[i]);
      // Each dimension needs a positional actual that resolves to its index type, in order. A
      // count mismatch or any failure reports code 108 with the actuals' text.
      if (!actual || !resolvesTo(actual, indexes[i])) return rslv_ErrSetAggrText(108, actuals);
    }
  }
  rslvMakeResolvedFromIndexedCmpon(name, actuals);
  return rslv_ErrSet(RSLV_OK, nullptr);
}

void rslvMakeResolvedFromIndexedCmpon(RslvName* name, ExpAggregate*) {
  if (!name || !name->resolved) return;
  ALStore* s = indexStore();
  DeclEntity* base = rslv_BaseType(name->resolved->type);
  DeclEntity* component = nullptr;
  alObjectTypeMark(s, base, &component);
  if (!component) component = base;
  // The lookup starts from the component handle when the resolution has one, otherwise from its
  // entity.
  ASYMHandle handle = asymHandleIsNull(name->resolved->component) ? name->resolved->entity : name->resolved->component;
  // The component lookup is skipped for function handles, and for record components when
  // rslvOptionGet is nonzero.
  if (!asymHandleIsNull(handle) && !isFunction(handle) &&
      !(rslv_BaseClass(component) == kRecordClass && rslvOptionGet() != 0)) {
    asymLookupCompHandle(&handle, component);
  }
  int symbolKind = asymHandleIsNull(handle) ? 0 : asymHandleKind(handle);
  bool accessObject = symbolKind == ASYM_ACCESS_SUBPROG_OBJECT || symbolKind == ASYM_ACCESS_PROT_SUBPROG_OBJECT;
  bool accessType = symbolKind == ASYM_TYPE && rslv_IsAccessToSubprogram(component);
  if (accessObject || accessType) {
    // The component is a subprogram value: the indexed component is a call
    // through it.
    RslvName* call = nullptr;
    rslvMatchSymbol(handle, handle, accessType ? 1 : 0, rslv_TextCopy(name->text, "rslvMakeResolvedFromIndexedCmpon"),
                    name->scope, name->line, name->column, &call);
    if (call) rslv_MoveName(name, call);
    return;
  }
  RslvResolved* r = name->resolved;
  // Otherwise the name takes the component type, keeps the entity and references, and uses the
  // handle as its component; its possible types are then rebuilt from the new resolution.
  rslvMakeNameResolved(name, rslvCreateResolved(component, r->entity, handle, r->references, nullptr, 4, 0.0));
  rslv_PossibleTypesNameFromResolved(name);
}

int rslvResolveSlice(RslvName* name, ExpAggregate* actuals, RslvResolved** out) {
  if (out) *out = nullptr;
  DeclEntity* array = dereferencedArray(name);
  std::vector<RslvCmponAsc*> associations = rslv_Associations(actuals);
  std::vector<DeclEntity*> indexes = array ? rslv_IndexTypes(array) : std::vector<DeclEntity*>{};
  // A slice needs exactly one association and one index type, and the association is resolved to
  // that index; any mismatch reports code 114.
  if (!array || associations.size() != 1 || indexes.size() != 1 || !sliceFits(associations[0], indexes[0], true)) {
    return rslv_ErrSetAggrText(114, actuals);
  }
  const RslvResolved* r = name->resolved;
  ASYMHandle second = r->component;
  // When there is no component and the entity is a function, the function becomes the second
  // handle of the result.
  if (asymHandleIsNull(second) && !asymHandleIsNull(r->entity) && isFunction(r->entity)) second = r->entity;
  // Without an out pointer nothing is allocated.
  if (out) *out = sliceRecordCopy(r, second);
  return rslv_ErrSet(RSLV_OK, nullptr);
}

int rslvIndicesApplicable(DeclEntity* type, ExpAggregate* actuals) {
  DeclEntity* array = indexedArray(type);
  if (!array) return 0;
  std::vector<DeclEntity*> indexes = rslv_IndexTypes(array);
  // An array with no index types accepts any actuals.
  if (indexes.empty()) return 1;
  std::vector<RslvCmponAsc*> associations = rslv_Associations(actuals);
  if (associations.size() != indexes.size()) return 0;
  for (std::size_t i = 0; i < indexes.size(); ++i) {
    RslvExpr* actual = rslv_PositionalExpr(associations[i]);
    // Range attributes and type marks are rejected because they are the forms sliceFits accepts
    // for a slice. The check uses only possible types and resolves nothing.
    if (!actual || isRangeAttribute(actual) || denotesTypeMark(actual->resolved)) return 0;
    if (!rslv_PossibleTypesHold(actual, indexes[i])) return 0;
  }
  return 1;
}

int rslvSliceApplicable(DeclEntity* type, ExpAggregate* actuals) {
  DeclEntity* array = indexedArray(type);
  if (!array) return 0;
  std::vector<DeclEntity*> indexes = rslv_IndexTypes(array);
  std::vector<RslvCmponAsc*> associations = rslv_Associations(actuals);
  if (indexes.size() != 1 || associations.size() != 1) return 0;
  // Only test mode is used, so asking whether a slice applies never changes the actuals.
  return sliceFits(associations[0], indexes[0], false) ? 1 : 0;
}

int rslvRangeToType(RslvRng* range, DeclEntity* type) {
  if (range && range->kind == 1 && range->first) {
    auto* name = static_cast<RslvName*>(range->first);
    // For a 'Range attribute name, the attribute's prefix is resolved instead of the attribute
    // itself.
    if (name->kind == RSLV_NAME_ATTRIBUTE || name->kind == RSLV_NAME_RESOLVED_ATTRIBUTE) {
      auto* attribute = static_cast<RslvAttr*>(name->first);
      if (attribute && attribute->prefix) name = attribute->prefix;
    }
    return rslvMakeNameResolvedAny(name, type);
  }
  if (range && range->kind == 2) {
    // The low bound is resolved first, and the first failure is returned without touching the high
    // bound.
    int status = rslvResolveExprToType(static_cast<RslvExpr*>(range->first), type);
    if (status != RSLV_OK) return status;
    return rslvResolveExprToType(static_cast<RslvExpr*>(range->second), type);
  }
  return rslv_ErrSet(RSLV_NOT_REQUIRED_TYPE, "");
}

int rslvResolveIndexConstraintToType(ExpAggregate* constraint, DeclEntity* type) {
  // An already constrained array type is rejected with code 120 before any element is examined.
  if (alIsConstrainedArray(indexStore(), type)) return rslv_ErrSet(120, "");
  std::vector<DeclEntity*> indexes = rslv_IndexTypes(type);
  std::vector<RslvCmponAsc*> elements = rslv_Associations(constraint);
  // A count mismatch fails without examining any element. Otherwise the loop stops at the first
  // element that does not fit.
  bool fits = indexes.size() == elements.size();
  for (std::size_t i = 0; fits && i < indexes.size(); ++i) {
    RslvCmponAsc* element = elements[i];
    switch (element->kind) {
      case 1: {
        // A subtype name or an attribute such as 'Range; a bare value is no
        // discrete range.
        RslvExpr* x = rslv_PositionalExpr(element);
        fits = x && resolvesTo(x, indexes[i]) &&
               (exprAttribute(x) || (x->resolved && !asymHandleIsNull(x->resolved->entity)));
        break;
      }
      case 2:
        // Both bounds of an explicit range must resolve to the index type.
        fits = resolvesTo(static_cast<RslvExpr*>(element->first), indexes[i]) &&
               resolvesTo(static_cast<RslvExpr*>(element->second), indexes[i]);
        break;
      case 3:
        // A named range needs the name and then its range constraint to resolve against the same
        // index type.
        fits = rslvMakeNameResolvedAny(static_cast<RslvName*>(element->first), indexes[i]) == RSLV_OK &&
               rslvRangeToType(static_cast<RslvRng*>(element->second), indexes[i]) == RSLV_OK;
        break;
      default:
        fits = false;
    }
  }
  // Any misfit reports code 119 with the text of the whole constraint.
  if (!fits) return rslv_ErrSetAggrText(119, constraint);
  return rslv_ErrSet(RSLV_OK, nullptr);
}

}  // namespace ada
