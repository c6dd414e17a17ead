// Discriminant constraints and aggregates: discriminant values and
// components of record aggregates, and array aggregates dimension by
// dimension (strings as rows of character arrays).
#include <cctype>
#include <string>
#include <vector>

#include "ada/decl/al.h"
#include "ada/decl/refs/dec_refs.h"
#include "ada/exp/exp.h"
#include "ada/exp/rslv/rslv.h"
#include "ada/exp/rslv/rslv_compat.h"
#include "ada/exp/rslv/rslv_index.h"
#include "ada/exp/rslv/rslv_internal.h"
#include "ada/exp/rslv/rslv_match.h"
#include "util/containers/ls.h"
#include "util/text/str.h"

namespace ada {
namespace {

// Checks and resolves aggregates against an expected type in two passes: the Matches functions
// only test whether an aggregate fits a record or array type, and the Resolve functions then fix
// the type of every expression in it, reporting results as status codes through the rslv error
// state. rslv_AggregateToType is the entry point and picks array, record or
// single-inner-expression handling from the kind of the type's full base type. Record aggregates
// first bind discriminants by position, by name or by others, then walk the components the same
// way. Array aggregates recurse once per index dimension, one nested ExpAggregate per level.
constexpr int kRelAssociation = 139;
constexpr int kAggrMalformed = 133;
constexpr int kAggrOthersEmpty = 134;
constexpr int kDiscrimTypesDiffer = 128;
constexpr int kConstraintMismatch = 119;
// Compared with rslv_TypeKind of the full base type in rslv_AggregateToType to pick record
// handling.
constexpr short kRecordTypeClass = 7;
// Values of RslvChoice::kind: 1 is an expression in first, 2 is an RslvName in first, 3 is a range
// whose bounds are first and second, 4 is others.
constexpr std::int16_t kChoiceExpr = 1;
constexpr std::int16_t kChoiceNameRange = 2;
constexpr std::int16_t kChoiceRange = 3;
constexpr std::int16_t kChoiceOthers = 4;

ALStore* aggrStore() { return rslvStore(); }


// A named association keeps an Ls of choices in first, read from its 1-based positions; a
// positional association has a null first, which every caller tests before calling this.
std::vector<RslvChoice*> choicesOf(const RslvCmponAsc* association) {
  std::vector<RslvChoice*> out;
  auto* list = static_cast<Ls*>(association->first);
  for (int i = 1; i <= lsSize(list); ++i) out.push_back(static_cast<RslvChoice*>(lsGet(list, i)));
  return out;
}

RslvName* nameOfExpr(const RslvExpr* expr) {
  // Yields the name only for name expressions, so a literal or call choice gives null.
  return expr && expr->kind == RSLV_EXPR_NAME ? static_cast<RslvName*>(expr->operand) : nullptr;
}

// The name of a choice that is a simple name (an identifier, looked up or
// not), else null.
RslvName* simpleChoiceName(const RslvChoice* choice) {
  if (!choice || choice->kind != kChoiceExpr) return nullptr;
  RslvName* name = nameOfExpr(static_cast<const RslvExpr*>(choice->first));
  if (!name || !name->text || !*name->text) return nullptr;
  if (name->kind != RSLV_NAME_SIMPLE && name->kind != RSLV_NAME_RESOLVED && name->kind != RSLV_NAME_OVERLOADED)
    return nullptr;
  // Only letters, digits, underscores and bytes of 0x80 and above are accepted, so a name whose
  // text holds a quote or an operator sign is not taken as a simple name.
  for (const char* p = name->text; *p; ++p) {
    unsigned char c = static_cast<unsigned char>(*p);
    if (!(std::isalnum(c) || c == '_' || c >= 0x80)) return nullptr;
  }
  return name;
}

bool isStringLiteral(const RslvExpr* expr) {
  // A string counts both as its own expression kind and as a name of string kind.
  if (expr && expr->kind == RSLV_EXPR_STRING) return true;
  const RslvName* name = nameOfExpr(expr);
  return name && name->kind == RSLV_NAME_STRING;
}

const char* exprText(const RslvExpr* expr) { return expr && expr->text ? expr->text : ""; }

// Goes from a declaration to its type and then to that type's mark, keeping the type itself when
// it has no mark.
DeclEntity* typeMarkOfDecl(DeclEntity* decl) {
  DeclEntity* type = nullptr;
  alTypeOf(aggrStore(), decl, &type);
  DeclEntity* mark = nullptr;
  alTypeMarkOf(aggrStore(), type, &mark);
  return mark ? mark : type;
}

DeclEntity* componentTypeMark(DeclEntity* component) {
  DeclEntity* mark = nullptr;
  alObjectTypeMark(aggrStore(), component, &mark);
  return mark;
}

// Falls back to the given type when no full type mark is found.
DeclEntity* fullMarkOf(DeclEntity* type) {
  DeclEntity* full = nullptr;
  alFullTypeMarkOf(aggrStore(), type, &full);
  return full ? full : type;
}

const char* declName(const DeclEntity* decl) { return decl && decl->name ? decl->name : ""; }

// A list of the declarations of a value list (alAllComponents).
std::vector<DeclEntity*> valuesOf(Ls* list) {
  std::vector<DeclEntity*> out;
  // Each element is a cell holding a DeclEntity pointer, so it is dereferenced; the list is freed
  // afterwards and must not be used again by the caller.
  for (int i = 1; i <= lsSize(list); ++i) out.push_back(*static_cast<DeclEntity**>(lsGet(list, i)));
  alListFree(aggrStore(), list);
  return out;
}

// Names compare without case, so "Count" finds a component declared as COUNT; returns the
// zero-based index of the first match, or -1.
int indexOfName(const std::vector<DeclEntity*>& decls, const char* name) {
  for (std::size_t i = 0; i < decls.size(); ++i)
    if (strCmpNoCase(declName(decls[i]), name) == 0) return static_cast<int>(i);
  return -1;
}

void associationRef(const RslvName* name, DeclEntity* target) {
  // Records a reference from the choice name's scope and source position to the component or
  // discriminant it names.
  decRefAdd(name->scope, target, name->line, name->column, kRelAssociation, nullptr);
}

// A null text is passed on as an empty string.
int aggrFail(int code, const char* text) { return rslv_ErrSet(code, text ? text : ""); }

// ---- record aggregates ----

// The ancestor type of an extension aggregate. False when the ancestor part
// or its type is missing.
bool ancestorType(const ExpAggregate* aggregate, DeclEntity** out) {
  *out = nullptr;
  // No ancestor part gives success with a null ancestor; only an ancestor without a resolved type
  // gives false.
  if (!aggregate->ancestor) return true;
  auto* ancestor = static_cast<RslvExpr*>(aggregate->ancestor);
  if (!ancestor->resolved || !ancestor->resolved->type) return false;
  *out = ancestor->resolved->type;
  return true;
}

std::vector<DeclEntity*> recordAggrComponents(DeclEntity* type, DeclEntity* ancestor) {
  Ls* list = nullptr;
  // The ancestor is passed on so alAllComponents builds the list for that ancestor; valuesOf frees
  // the list it returns.
  alAllComponents(aggrStore(), type, 0, ancestor, &list);
  return valuesOf(list);
}

// Free callback of the value list built by rslv_ResolveDiscrims; each cell is one calloc'd double.
void valuesFree(void* cell) { memFree(cell, "rslv_ResolveDiscrims"); }

// The walk of the record check: every association pairs with components
// whose full type marks its expression matches.
bool recordWalkMatches(const ExpAggregate* aggregate, const std::vector<DeclEntity*>& components) {
  // Positional associations pair with components by index and must precede named ones; others must
  // be the last association and cover at least one component. Example: components X, Y, Z with (1,
  // Z => 2, others => 3) give X from position 0, Z by name, and Y from others.
  std::vector<RslvCmponAsc*> associations = rslv_Associations(aggregate);
  if (components.size() < associations.size()) return false;
  std::vector<bool> named(components.size(), false);
  bool seenNamed = false;
  auto matches = [&](RslvExpr* expr, std::size_t component) {
    named[component] = true;
    // Matching goes by the full type mark of each component, so a private component is checked
    // against its full view.
    return rslv_ExprMatchesType(expr, fullMarkOf(componentTypeMark(components[component]))) != 0;
  };
  for (std::size_t a = 0; a < associations.size(); ++a) {
    RslvCmponAsc* association = associations[a];
    // Only association kind 1 is accepted; any other kind fails the match.
    if (association->kind != 1) return false;
    auto* expr = static_cast<RslvExpr*>(association->second);
    if (!association->first) {
      if (seenNamed || a >= components.size() || !matches(expr, a)) return false;
      continue;
    }
    seenNamed = true;
    for (RslvChoice* choice : choicesOf(association)) {
      if (choice->kind == kChoiceOthers) {
        if (a + 1 != associations.size()) return false;
        bool any = false;
        for (std::size_t c = 0; c < components.size(); ++c) {
          if (named[c]) continue;
          any = true;
          if (!matches(expr, c)) return false;
        }
        if (!any) return false;
        continue;
      }
      RslvName* name = simpleChoiceName(choice);
      if (!name) return false;
      int c = indexOfName(components, name->text);
      // An unknown or already matched name is skipped here, whereas resolution rejects a repeated
      // name.
      if (c < 0 || named[c]) continue;
      if (!matches(expr, static_cast<std::size_t>(c))) return false;
    }
  }
  return true;
}

// The walk of the record resolution; returns the status.
int recordWalkResolve(RslvExpr* expr, const ExpAggregate* aggregate, const std::vector<DeclEntity*>& components) {
  // Same rules as recordWalkMatches, but it resolves each expression to its component's type and
  // reports failures with codes and text.
  std::vector<RslvCmponAsc*> associations = rslv_Associations(aggregate);
  if (components.size() < associations.size()) return aggrFail(kAggrMalformed, expr->text);
  std::vector<bool> named(components.size(), false);
  RslvUsedNames used;
  bool seenNamed = false;
  // The first failure of a positional component stays the aggregate's
  // status: later components that resolve do not clear it.
  int positionalFailure = RSLV_OK;
  std::string positionalText;
  // Cleared first so the rslv_ErrGet at the end holds only what the walk itself set.
  rslvErrClear();
  for (std::size_t a = 0; a < associations.size(); ++a) {
    RslvCmponAsc* association = associations[a];
    if (association->kind != 1) return aggrFail(kAggrMalformed, expr->text);
    auto* value = static_cast<RslvExpr*>(association->second);
    if (!association->first) {
      if (seenNamed) return aggrFail(kAggrMalformed, expr->text);
      DeclEntity* type = componentTypeMark(components[a]);
      named[a] = true;
      used.add(declName(components[a]));
      int status = rslvResolveExprToType(value, type);
      if (status != RSLV_OK) {
        // A failed positional value is still forced to the component type and the walk goes on, so
        // later components are resolved too.
        rslvExprTypeForce(value, type);
        if (positionalFailure == RSLV_OK) {
          positionalFailure = status;
          positionalText = rslvErrTextGet() ? rslvErrTextGet() : "";
        }
      }
      continue;
    }
    seenNamed = true;
    std::vector<RslvChoice*> choices = choicesOf(association);
    bool others = false;
    // All choices are checked before any is resolved: only simple names and others are allowed in
    // a record aggregate.
    for (RslvChoice* choice : choices) {
      if (choice->kind == kChoiceOthers) {
        others = true;
      } else if (choice->kind != kChoiceExpr) {
        return aggrFail(kAggrMalformed, expr->text);
      }
    }
    if (others) {
      if (a + 1 != associations.size()) return aggrFail(kAggrMalformed, expr->text);
    }
    for (RslvChoice* choice : choices) {
      if (choice->kind == kChoiceOthers) continue;
      RslvName* name = simpleChoiceName(choice);
      // A name used twice, or a choice that is not a simple name, is malformed and reported with
      // the choice's own text.
      if (!name || used.contains(name->text)) return aggrFail(kAggrMalformed, exprText(static_cast<RslvExpr*>(choice->first)));
      used.add(name->text);
      int c = indexOfName(components, name->text);
      // A name that matches no component is only recorded in used.
      if (c < 0) continue;
      named[c] = true;
      associationRef(name, components[c]);
      int status = rslvResolveExprToType(value, componentTypeMark(components[c]));
      // Unlike positional values, a failed named value ends the walk at once.
      if (status != RSLV_OK) return status;
    }
    if (others) {
      bool any = false;
      for (std::size_t c = 0; c < components.size(); ++c) {
        if (named[c]) continue;
        any = true;
        named[c] = true;
        int status = rslvResolveExprToType(value, componentTypeMark(components[c]));
        if (status != RSLV_OK) return status;
      }
      // Others that covers no component is its own error.
      if (!any) return aggrFail(kAggrOthersEmpty, expr->text);
    }
  }
  // The first positional failure is re-set with its saved text so it wins over the current error
  // state.
  if (positionalFailure != RSLV_OK) return rslv_ErrSet(positionalFailure, positionalText.c_str());
  return rslv_ErrGet();
}

// ---- array aggregates ----

struct ArrayLevel {
  // The array type and its index types; indexes is a reference, so the vector must outlive the
  // level, and callers build it from a local in the same scope.
  DeclEntity* array;
  const std::vector<DeclEntity*>& indexes;
};

bool choiceFits(RslvChoice* choice, DeclEntity* index) {
  // Others reaches the default and gives false; callers test for others before calling this.
  switch (choice->kind) {
    case kChoiceExpr:
      return rslv_PossibleTypesHold(static_cast<RslvExpr*>(choice->first), index);
    case kChoiceNameRange: {
      auto* name = static_cast<RslvName*>(choice->first);
      return name && rslv_TypesMatchList(name->scope, name->possibleTypes, index, nullptr) != 0;
    }
    case kChoiceRange:
      return rslv_PossibleTypesHold(static_cast<RslvExpr*>(choice->first), index) &&
             rslv_PossibleTypesHold(static_cast<RslvExpr*>(choice->second), index);
    default:
      return false;
  }
}

bool arrayLevelMatches(const ArrayLevel& level, ExpAggregate* aggregate, std::size_t dimension,
                       DeclEntity* component) {
  // Dimension is 1-based; an aggregate nested deeper than the array has indexes does not match.
  if (dimension > level.indexes.size()) return false;
  // Simple-name choices are looked up first so choiceFits sees resolved names; a failed lookup is
  // cleared and left to choiceFits to reject.
  if (rslvAggrChoicesResolve(aggregate) != RSLV_OK) rslvErrClear();
  DeclEntity* index = level.indexes[dimension - 1];
  bool others = false;
  for (RslvCmponAsc* association : rslv_Associations(aggregate)) {
    // Any association after the one holding others fails, so others must be last.
    if (others || association->kind != 1) return false;
    if (association->first) {
      for (RslvChoice* choice : choicesOf(association)) {
        if (choice->kind == kChoiceOthers) {
          others = true;
        } else if (!choiceFits(choice, index)) {
          return false;
        }
      }
    }
    auto* value = static_cast<RslvExpr*>(association->second);
    // The last dimension matches values against the component type; earlier ones take a nested
    // aggregate for the next dimension or a string literal matched against the whole array type,
    // so ("ab", "cd") fits the first index of a two-index character array.
    if (dimension == level.indexes.size()) {
      if (!rslv_ExprMatchesType(value, component)) return false;
    } else if (value && value->kind == RSLV_EXPR_AGGREGATE) {
      if (!arrayLevelMatches(level, static_cast<ExpAggregate*>(value->operand), dimension + 1, component))
        return false;
    } else if (!isStringLiteral(value) || !rslv_ExprMatchesType(value, level.array)) {
      return false;
    }
  }
  return true;
}

// Resolves one choice to the index type; for a range the low bound is resolved first and the high
// bound only when it succeeds.
int choiceResolve(RslvChoice* choice, DeclEntity* index, const RslvExpr* expr) {
  switch (choice->kind) {
    case kChoiceNameRange:
      if (rslvMakeNameResolvedAny(static_cast<RslvName*>(choice->first), index) != RSLV_OK)
        return aggrFail(RSLV_NOT_REQUIRED_TYPE, expr->text);
      return RSLV_OK;
    case kChoiceExpr:
      return rslvResolveExprToType(static_cast<RslvExpr*>(choice->first), index);
    case kChoiceRange: {
      int status = rslvResolveExprToType(static_cast<RslvExpr*>(choice->first), index);
      return status != RSLV_OK ? status : rslvResolveExprToType(static_cast<RslvExpr*>(choice->second), index);
    }
    case kChoiceOthers:
      return RSLV_OK;
    default:
      return aggrFail(RSLV_NOT_REQUIRED_TYPE, expr->text);
  }
}

int arrayLevelResolve(RslvExpr* expr, const ArrayLevel& level, std::size_t dimension, DeclEntity* component) {
  // Works like arrayLevelMatches but resolves each choice and value, and on success marks this
  // level's expression resolved to the array type.
  auto* aggregate = static_cast<ExpAggregate*>(expr->kind == RSLV_EXPR_AGGREGATE ? expr->operand : nullptr);
  if (!aggregate || dimension > level.indexes.size()) return aggrFail(RSLV_NOT_REQUIRED_TYPE, expr->text);
  ALStore* s = aggrStore();
  std::int16_t componentClass = rslv_TypeKind(component);
  // Private, limited private and tagged record component types raise the flag passed to
  // rslv_ResolveComponentExprToType.
  int privateFlag = componentClass == kRslvTypePrivate || componentClass == kRslvTypeLimitedPrivate ||
                    alIsTaggedRecord(s, component);
  DeclEntity* full = nullptr;
  alFullView(s, component, &full);
  DeclEntity* fullMark = nullptr;
  // The full view's type mark is used when there is one, else the component as given.
  if (full) alTypeMarkOf(s, full, &fullMark);
  if (!fullMark) fullMark = component;
  DeclEntity* componentBase = nullptr;
  alBaseType(s, fullMark, &componentBase);
  // Whether the component is a character type is decided on the base type of that full mark.
  bool characters = alIsCharacterType(s, componentBase) != 0;
  DeclEntity* index = level.indexes[dimension - 1];
  bool last = dimension == level.indexes.size();
  // Type the last-dimension values are resolved to; it starts as the full mark and a string row
  // sets it to the array type for the associations that follow.
  DeclEntity* rowType = fullMark;
  bool others = false;
  for (RslvCmponAsc* association : rslv_Associations(aggregate)) {
    if (others || association->kind != 1) return aggrFail(RSLV_NOT_REQUIRED_TYPE, expr->text);
    if (association->first) {
      for (RslvChoice* choice : choicesOf(association)) {
        if (choice->kind == kChoiceOthers) others = true;
        int status = choiceResolve(choice, index, expr);
        if (status != RSLV_OK) return status;
      }
    }
    auto* value = static_cast<RslvExpr*>(association->second);
    if (!value) return aggrFail(RSLV_NOT_REQUIRED_TYPE, expr->text);
    int status = RSLV_OK;
    if (!last) {
      if (value->kind == RSLV_EXPR_AGGREGATE) {
        // Nested levels receive the full mark as their component, not the type this call was
        // given.
        status = arrayLevelResolve(value, level, dimension + 1, fullMark);
      } else if (isStringLiteral(value)) {
        status = rslvResolveExprToType(value, level.array);
      } else {
        status = aggrFail(RSLV_NOT_REQUIRED_TYPE, expr->text);
      }
    } else if (characters && isStringLiteral(value)) {
      // A string written where characters are expected: the row itself.
      status = rslvResolveExprToType(value, level.array);
      rowType = level.array;
    } else {
      // Component values go through the component-specific resolver with the component's class and
      // private flag.
      status = rslv_ResolveComponentExprToType(value, rowType, componentClass, privateFlag);
    }
    if (status != RSLV_OK) return status;
  }
  // Each level, nested ones too, marks its own aggregate expression resolved to level.array with
  // value class 4 and value 0.0.
  rslvMakeExprResolved(expr, rslvCreateResolved(level.array, ASYMHandle{}, ASYMHandle{}, nullptr, nullptr, 4, 0.0));
  return rslv_ErrSet(RSLV_OK, nullptr);
}

DeclEntity* arrayComponentType(DeclEntity* array) {
  DeclEntity* base = nullptr;
  // The component comes from the full base type's object type mark; when there is none, the base
  // itself is returned.
  alFullBaseType(aggrStore(), array, &base);
  DeclEntity* component = nullptr;
  alObjectTypeMark(aggrStore(), base ? base : array, &component);
  return component ? component : base;
}

}  // namespace

// ---- discriminant constraints ----

int rslvResolveDiscrimConstraintToType(ExpAggregate* constraint, Ls* discriminants) {
  // Resolves a discriminant constraint: each value is resolved to the type of the discriminant it
  // binds, by position or by name. Every failure becomes one status, mostly kConstraintMismatch,
  // reported with the constraint's text.
  std::vector<RslvCmponAsc*> associations = rslv_Associations(constraint);
  int count = lsSize(discriminants);
  RslvUsedNames used;
  int status = RSLV_OK;
  // More associations than discriminants fails before any value is resolved.
  if (static_cast<int>(associations.size()) > count) status = kConstraintMismatch;
  bool seenNamed = false;
  for (std::size_t a = 0; status == RSLV_OK && a < associations.size(); ++a) {
    RslvCmponAsc* association = associations[a];
    auto* value = static_cast<RslvExpr*>(association->second);
    if (association->kind != 1) {
      status = kConstraintMismatch;
      break;
    }
    DeclEntity* type = nullptr;
    if (association->first) {
      seenNamed = true;
      for (RslvChoice* choice : choicesOf(association)) {
        RslvName* name = simpleChoiceName(choice);
        if (!name || used.contains(name->text)) {
          status = kConstraintMismatch;
          break;
        }
        used.add(name->text);
        DeclEntity* handle = nullptr;
        std::intptr_t mark = 0;
        // The discriminant's type comes back as an integer in mark and is turned back into a
        // pointer below.
        status = rslvDiscrimByName(discriminants, name->text, &handle, nullptr, &mark, nullptr);
        if (status != RSLV_OK) break;
        associationRef(name, handle);
        auto* discriminantType = reinterpret_cast<DeclEntity*>(mark);
        // Names grouped in one association must share one discriminant type, since they share a
        // single value.
        if (type && discriminantType != type) {
          status = kDiscrimTypesDiffer;
          break;
        }
        type = discriminantType;
      }
    } else if (seenNamed) {
      status = kConstraintMismatch;
    } else {
      char* name = nullptr;
      std::intptr_t mark = 0;
      // Positional association a binds discriminant a + 1, as the list is 1-based; its name is
      // recorded so a later named choice cannot bind it again.
      rslvDiscrimAtPosition(discriminants, static_cast<int>(a) + 1, &name, nullptr, nullptr, &mark, nullptr);
      used.add(name);
      rslv_TextFree(name, "rslvDiscrimAtPosition");
      type = reinterpret_cast<DeclEntity*>(mark);
    }
    if (status != RSLV_OK) break;
    status = rslvResolveExprToType(value, type);
    // Type errors are folded into a constraint mismatch; other statuses are kept.
    if (status == RSLV_NOT_REQUIRED_TYPE || status == RSLV_NOT_RESOLVED) status = kConstraintMismatch;
  }
  // With fewer associations than discriminants, each discriminant whose fourth field is unset and
  // that was not named is missing.
  if (status == RSLV_OK && static_cast<int>(associations.size()) < count) {
    for (int d = 1; d <= count; ++d) {
      auto* record = static_cast<RslvDiscrim*>(lsGet(discriminants, d));
      if (!record->fourth && !used.contains(record->name)) status = kConstraintMismatch;
    }
  }
  if (status != RSLV_OK) return rslv_ErrSetAggrText(status, constraint);
  return rslv_ErrSet(RSLV_OK, nullptr);
}

// ---- aggregates ----

int rslv_ResolveDiscrims(ExpAggregate* aggregate, Ls* discriminants, const char* text, Ls** values) {
  // Binds each discriminant of a record aggregate to a value, by position, by name or by others,
  // and resolves the value to the discriminant's type. With values given, it builds a list of the
  // bound values as doubles in discriminant order.
  if (values) *values = nullptr;
  rslvErrClear();
  struct NamedValue {
    DeclEntity* decl;
    // Value class 4 and value 0.0 stay when a resolved expression carries no value of its own.
    std::int16_t valueClass = 4;
    double value = 0.0;
    bool given = false;
  };
  std::vector<NamedValue> named;
  std::vector<DeclEntity*> decls;
  for (int i = 1; i <= lsSize(discriminants); ++i) {
    auto* decl = static_cast<DeclEntity*>(lsGet(discriminants, i));
    named.push_back(NamedValue{decl});
    decls.push_back(decl);
  }
  RslvUsedNames used;
  std::size_t given = 0;
  // The name is marked used before resolving, so a discriminant whose value fails cannot be bound
  // again by others.
  auto give = [&](std::size_t d, RslvExpr* expr) {
    used.add(declName(named[d].decl));
    if (rslvResolveExprToType(expr, typeMarkOfDecl(named[d].decl)) != RSLV_OK) return false;
    named[d].given = true;
    ++given;
    if (expr->resolved) {
      named[d].valueClass = expr->resolved->valueClass;
      named[d].value = expr->resolved->value;
    }
    return true;
  };
  std::vector<RslvCmponAsc*> associations = rslv_Associations(aggregate);
  bool seenNamed = false;
  bool ended = false;
  // The walk stops as soon as every discriminant is bound, leaving the rest to the component walk;
  // for a type with one discriminant, (1, 2) binds it to 1 and never looks at 2.
  for (std::size_t a = 0; !ended && a < associations.size() && given < named.size(); ++a) {
    RslvCmponAsc* association = associations[a];
    if (association->kind != 1) return aggrFail(kAggrMalformed, text);
    auto* expr = static_cast<RslvExpr*>(association->second);
    if (!association->first) {
      if (seenNamed) return aggrFail(kAggrMalformed, text);
      // A positional association past the last discriminant is ignored here.
      if (a < named.size() && !named[a].given && !give(a, expr)) ended = true;
      continue;
    }
    seenNamed = true;
    for (RslvChoice* choice : choicesOf(association)) {
      if (choice->kind == kChoiceOthers) {
        for (std::size_t d = 0; !ended && d < named.size(); ++d) {
          // Others binds every discriminant not yet bound or named, all to the same expression.
          if (!named[d].given && !used.contains(declName(named[d].decl)) && !give(d, expr)) ended = true;
        }
      } else if (choice->kind != kChoiceExpr) {
        return aggrFail(kAggrMalformed, text);
      } else {
        RslvName* name = simpleChoiceName(choice);
        if (!name || used.contains(name->text)) return aggrFail(kAggrMalformed, exprText(static_cast<RslvExpr*>(choice->first)));
        int d = indexOfName(decls, name->text);
        // A name that is not a discriminant is recorded and skipped, so component names may appear
        // among the associations.
        if (d < 0) {
          used.add(name->text);
          continue;
        }
        if (!give(static_cast<std::size_t>(d), expr)) ended = true;
      }
      if (ended) break;
    }
  }
  // A failed resolution returns the error it left in the rslv state.
  if (ended) return rslv_ErrGet();
  // Any discriminant left without a value makes the aggregate malformed.
  if (given < named.size()) return aggrFail(kAggrMalformed, text);
  if (values) {
    *values = lsCBNew(valuesFree);
    for (const NamedValue& v : named) {
      auto* cell = static_cast<double*>(memCalloc(sizeof(double), "rslv_ResolveDiscrims"));
      *cell = v.value;
      lsInsert(*values, LS_LAST, cell);
    }
  }
  return rslv_ErrSet(RSLV_OK, nullptr);
}

int rslv_RecordAggrMatches(DeclEntity* type, ExpAggregate* aggregate) {
  // Returns 1 or 0; a null type or aggregate never matches.
  if (!type || !aggregate) return 0;
  DeclEntity* ancestor = nullptr;
  // An ancestor part without a resolved type counts as a match.
  if (!ancestorType(aggregate, &ancestor)) return 1;
  Ls* discriminants = nullptr;
  alDiscriminants(aggrStore(), type, &discriminants);
  bool discriminantsFit = true;
  if (lsSize(discriminants) > 0) {
    Ls* values = nullptr;
    // Discriminants are resolved only to test them; the value list is destroyed at once.
    discriminantsFit = rslv_ResolveDiscrims(aggregate, discriminants, "", &values) == RSLV_OK;
    lsDestroy(values);
  }
  alListFree(aggrStore(), discriminants);
  if (!discriminantsFit) return 0;
  return recordWalkMatches(aggregate, recordAggrComponents(type, ancestor)) ? 1 : 0;
}

int rslv_MakeRecordAggrResolvedToType(RslvExpr* expr, DeclEntity* type) {
  auto* aggregate = static_cast<ExpAggregate*>(expr && expr->kind == RSLV_EXPR_AGGREGATE ? expr->operand : nullptr);
  // A null type or a non-aggregate expression fails with the expression's text, or an empty text
  // when the expression is null.
  if (!aggregate || !type) return aggrFail(RSLV_NOT_REQUIRED_TYPE, expr ? expr->text : "");
  DeclEntity* ancestor = nullptr;
  // An ancestor without a resolved type returns success without resolving anything.
  if (!ancestorType(aggregate, &ancestor)) return rslv_ErrSet(RSLV_OK, nullptr);
  Ls* discriminants = nullptr;
  alDiscriminants(aggrStore(), type, &discriminants);
  int status = RSLV_OK;
  if (lsSize(discriminants) > 0) {
    Ls* values = nullptr;
    status = rslv_ResolveDiscrims(aggregate, discriminants, expr->text, &values);
    lsDestroy(values);
  }
  alListFree(aggrStore(), discriminants);
  // The component walk runs only after every discriminant is bound.
  if (status == RSLV_OK) status = recordWalkResolve(expr, aggregate, recordAggrComponents(type, ancestor));
  // Whatever the outcome, the aggregate stands for a value of the record type.
  std::string text = rslvErrTextGet() ? rslvErrTextGet() : "";
  rslvMakeExprResolved(expr, rslvCreateResolved(type, ASYMHandle{}, ASYMHandle{}, nullptr, nullptr, 4, 0.0));
  return rslv_ErrSet(status, text.c_str());
}

int rslv_ArrayAggrMatches(DeclEntity* type, ExpAggregate* aggregate) {
  if (!type || !aggregate) return 0;
  // Index types are taken from the type; matching starts at dimension 1 against the full mark of
  // the component type.
  std::vector<DeclEntity*> indexes = rslv_IndexTypes(type);
  return arrayLevelMatches(ArrayLevel{type, indexes}, aggregate, 1, fullMarkOf(arrayComponentType(type))) ? 1 : 0;
}

int rslvAggrChoicesResolve(ExpAggregate* aggregate) {
  // Replaces each simple-name choice with a name expression for the declaration it denotes;
  // positional associations and other kinds are skipped.
  for (RslvCmponAsc* association : rslv_Associations(aggregate)) {
    if (association->kind != 1 || !association->first) continue;
    for (RslvChoice* choice : choicesOf(association)) {
      auto* expr = static_cast<RslvExpr*>(choice->kind == kChoiceExpr ? choice->first : nullptr);
      RslvName* name = nameOfExpr(expr);
      if (!name || name->kind != RSLV_NAME_SIMPLE) continue;
      RslvName* found = nullptr;
      int status = rslvNameSimN(name->scope, name->line, name->column, name->text, &found);
      // The first failed lookup stops the walk; a lookup that succeeds without a result returns
      // the current error state.
      if (status != RSLV_OK || !found) return status != RSLV_OK ? status : rslv_ErrGet();
      // The new name expression is built before the old choice expression is freed.
      choice->first = rslvCreateExprName(found);
      rslvFreeExpr(expr);
    }
  }
  return rslv_ErrSet(RSLV_OK, nullptr);
}

RslvNamedValue* rslv_NamedValueNew(DeclEntity* decl, const char* name) {
  // The name is copied, so the record owns its text; rslv_CBFreeHandleString frees it.
  auto* record = rslv_NodeNew<RslvNamedValue>("rslv_NamedValueNew");
  record->decl = decl;
  record->name = rslv_TextCopy(name, "rslv_NamedValueNew");
  return record;
}

void rslv_CBFreeHandleString(void* record) {
  auto* named = static_cast<RslvNamedValue*>(record);
  // Frees the copied name text and the node itself, never the declaration; a null record is
  // ignored.
  if (!named) return;
  rslv_TextFree(named->name, "rslv_CBFreeHandleString");
  rslv_NodeFree(named, "rslv_CBFreeHandleString");
}

int rslv_AggregateToType(RslvExpr* expr, DeclEntity* type) {
  auto* aggregate = static_cast<ExpAggregate*>(expr && expr->kind == RSLV_EXPR_AGGREGATE ? expr->operand : nullptr);
  if (!type || !aggregate) return aggrFail(RSLV_NOT_REQUIRED_TYPE, expr ? expr->text : "");
  DeclEntity* base = nullptr;
  alFullBaseType(aggrStore(), type, &base);
  short baseClass = rslv_TypeKind(base);
  // Array handling is tried first, only when the full base type is an array and the aggregate
  // matches it.
  if (baseClass == kRslvTypeArray && rslv_ArrayAggrMatches(type, aggregate)) {
    std::vector<DeclEntity*> indexes = rslv_IndexTypes(type);
    return arrayLevelResolve(expr, ArrayLevel{type, indexes}, 1, arrayComponentType(type));
  }
  // Record handling applies to record or tagged base types that the aggregate matches.
  if ((baseClass == kRecordTypeClass || alIsTagged(aggrStore(), base)) && rslv_RecordAggrMatches(type, aggregate)) {
    return rslv_MakeRecordAggrResolvedToType(expr, type);
  }
  int count = 0;
  // Otherwise an inner expression from rslv_AggrSinglePositional is resolved to the type, and the
  // aggregate takes its resolution from it.
  if (RslvExpr* inner = rslv_AggrSinglePositional(aggregate, &count)) {
    int status = rslvResolveExprToType(inner, type);
    if (status != RSLV_OK) return status;
    rslv_ExprResolvedFromInner(expr);
    // An aggregate that still has no resolution after taking it from the inner expression fails.
    if (!expr->resolved) return aggrFail(RSLV_NOT_REQUIRED_TYPE, expr->text);
    return rslv_ErrSet(RSLV_OK, nullptr);
  }
  return aggrFail(RSLV_NOT_REQUIRED_TYPE, expr->text);
}

}  // namespace ada
