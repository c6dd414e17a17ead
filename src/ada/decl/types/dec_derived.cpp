// Derived types: the derived type definition with its interfaces, the
// operators of the parent's class, the inherited subprograms (copies of the
// parent's derivable subprograms with the parent's types replaced by the new
// type), the inherited enumeration literals, and the search for the inherited
// operations that a new primitive subprogram overrides.
#include <string>

#include "ada/decl/ac.h"
#include "ada/decl/ac_construct.h"
#include "ada/decl/al.h"
#include "ada/decl/asym.h"
#include "ada/decl/dec.h"
#include "ada/decl/generics/ac_copy.h"
#include "ada/decl/types/dec_internal.h"
#include "ada/exp/rslv/rslv.h"
#include "util/containers/ls.h"
#include "util/memory/mem.h"

namespace ada {

namespace {

// Ancestor chains deeper than this are malformed (a cycle); the override
// search stops there.
constexpr int kDecAncestorLimit = 64;

// Holds a list until scope exit so the early returns in the loops below do not leak it; destroy
// defaults to lsDestroy and is set to the matching function when another module builds the list.
struct DecList {
  Ls* list = nullptr;
  void (*destroy)(Ls*) = lsDestroy;
  ~DecList() {
    if (list) destroy(list);
  }
};

bool decIsPrivateView(const DeclEntity* decl) {
  return decl && (decl->kind == DK_PRIVATE_TYPE || decl->kind == DK_PRIVATE_EXTENSION);
}

bool decIsRelational(const char* name) {
  if (!name) return false;
  std::string n = name;
  // Only the ordering operators and "=" match; "/=" does not.
  return n == "<" || n == "<=" || n == ">" || n == ">=" || n == "=";
}

// The predefined Boolean's type, or null.
DeclEntity* decBooleanType() {
  ASYMHandle boolean;
  // A failed lookup of Boolean is cleared and gives null, so callers simply treat the base type as
  // not Boolean.
  if (asymStdBoolean(&boolean) != 0) {
    asymErrClear();
    return nullptr;
  }
  DeclEntity* type = nullptr;
  alTypeOf(g_dec.store, boolean.decl, &type);
  return type;
}

// The operators the parent's class brings to the derived type.
int decParentClassOps(const ASYMHandle& type, DeclEntity* base, std::int16_t kind, int line, int column) {
  ALStore* store = g_dec.store;
  // The kind is the parent base type's kind, and each case picks the creators for it; the first
  // creator that fails gives the result.
  switch (kind) {
    case 2: {
      if (int st = decEnumOpsCreate(type, line, column)) return st;
      DeclEntity* boolean = decBooleanType();
      // The comparison is by identity, so a base type derived from Boolean does not get the
      // logical operators here.
      if (boolean && base == boolean) {
        if (int st = decLogicalOpsCreate(type)) return st;
      }
      DecList literals;
      alEnumLiterals(store, base, &literals.list);
      // Each literal of the base type gets its function under the literal's own name.
      for (int i = 1; i <= lsSize(literals.list); ++i) {
        auto* literal = static_cast<DeclEntity*>(lsGet(literals.list, i));
        if (int st = decEnumLitFunctionAdd(type, literal ? literal->name : nullptr, literal)) return st;
      }
      return 0;
    }
    // The modular flag read from the store decides whether decIntegerOpsCreate adds the logical
    // operators.
    case 3: return decIntegerOpsCreate(type, line, column, alIsModularType(store, base));
    case 4: return decFloatOpsCreate(type, line, column);
    case 5: return decFixedOpsCreate(type, line, column);
    case 6: {
      if (int st = decEqualityOpCreate(type, line, column)) return st;
      DeclEntity* component = nullptr;
      // The component's subtype mark comes from the parent base; its base type and kind choose the
      // array operators. Without a component only equality is declared.
      alObjectTypeMark(store, base, &component);
      if (!component) return 0;
      DeclEntity* componentType = nullptr;
      DeclEntity* componentBase = nullptr;
      alTypeOf(store, component, &componentType);
      alBaseType(store, componentType, &componentBase);
      return decArrayOpsCreate(type, component, componentBase, dec_TypeKind(componentBase), line, column);
    }
    case 7: return decRecordOpsCreate(type, line, column);
    case 8: return decEqualityOpCreate(type, line, column);
    case 12:
    case 13: return decPrivateOpsCreate(type, line, column);
    case 14:
    case 15:
    case 16:
    // The formal class read from the store picks the set in decNumericOpsCreate; a class outside 1
    // to 4 fails there with 139.
    case 17: return decNumericOpsCreate(type, line, column, alFormalTypeClass(store, base));
    // Every other kind brings no operators and succeeds.
    default: return 0;
  }
}

void decOverrideSearch(DeclEntity* subprogram, DeclEntity* type, DeclEntity* ancestor, int line, int column,
                       int depth);

// The first primitive operation of the type that the subprogram overrides
// gets an Override relation; whether one did.
bool decOverrideAmong(DeclEntity* subprogram, DeclEntity* type, DeclEntity* ancestor, int line, int column) {
  ALStore* store = g_dec.store;
  if (!ancestor) return false;
  DecList ops;
  alPrimitiveOps(store, ancestor, &ops.list);
  for (int i = 1; i <= lsSize(ops.list); ++i) {
    auto* op = static_cast<DeclEntity*>(lsGet(ops.list, i));
    // Only the first operation the store accepts gets an Override relation; the walk stops there.
    if (alIsOperationOverride(store, subprogram, type, op, ancestor)) {
      acOverrideAdd(store, subprogram, op, line, static_cast<std::uint16_t>(column));
      return true;
    }
  }
  return false;
}

void decOverrideSearch(DeclEntity* subprogram, DeclEntity* type, DeclEntity* ancestor, int line, int column,
                       int depth) {
  ALStore* store = g_dec.store;
  // The depth limit ends the recursion at 64 levels even when the parent links form a cycle.
  if (!ancestor || depth > kDecAncestorLimit) return;
  bool matched = decOverrideAmong(subprogram, type, ancestor, line, column);
  // When no operation of this view matches, the other view of the ancestor is tried; a null other
  // view gives false.
  if (!matched) {
    DeclEntity* other = nullptr;
    alOtherView(store, ancestor, &other);
    matched = decOverrideAmong(subprogram, type, other, line, column);
  }
  DecList ancestors;
  alParentTypes(store, ancestor, &ancestors.list);
  for (int i = 1; i <= lsSize(ancestors.list); ++i) {
    // Items of the parent list are pointers to the entity pointers, hence the dereference.
    DeclEntity* next = *static_cast<DeclEntity**>(lsGet(ancestors.list, i));
    // Before a match every parent is searched; after one, only parents of kind 21 are. So a match
    // at depth 0 still searches a kind-21 parent at depth 1, but no other parent.
    if (!matched || dec_TypeKind(next) == 21) decOverrideSearch(subprogram, type, next, line, column, depth + 1);
  }
}

// A new anonymous access type in the derived type's scope standing for an
// anonymous access type of the parent's profiles.
void decAnonymousAccessCopy(const ASYMHandle& scope, DeclEntity* old, DeclEntity* derived, Ls* replacements,
                            int line, int column) {
  ALStore* store = g_dec.store;
  ASYMHandle made;
  // If no anonymous type can be made, nothing is recorded and the old type stays unreplaced.
  decAnonymousTypeCreate(scope, line, column, &made);
  if (!made.decl) return;
  char* text = nullptr;
  alDeclText(store, old, &text);
  acTySpecAccess(store, made.decl, 0, text, nullptr);
  // The text is freed under the same tag alDeclText allocated it with.
  memFree(text, "alDeclText");
  DeclEntity* designated = nullptr;
  alDeclType(store, old, &designated);
  // Only a designated type of kind 18 is kept; otherwise the new access type designates the
  // derived type.
  DeclEntity* target = dec_TypeKind(designated) == 18 ? designated : derived;
  acTypedRelAdd(store, made.decl, target, line, static_cast<std::uint16_t>(column));
  // The replacement entry makes the copied profiles refer to the new anonymous type instead of the
  // parent's one.
  acReplaceAdd(store, replacements, old, made.decl);
}

}  // namespace

int decDerivedTyDef(const ASYMHandle& type, int abstract, RslvSubtyInd* parent, Ls* interfaces, int line,
                    int column, DeclEntity** spec) {
  if (spec) *spec = nullptr;
  // The indication is freed at every return, early ones included.
  DecNode<RslvSubtyInd, rslvFreeSubtyInd> indication(parent);
  if (!parent || !type.decl) return 0;
  ALStore* store = g_dec.store;
  DeclEntity* named = parent->typeMark.decl;
  DeclEntity* parentType = nullptr;
  alTypeOf(store, named, &parentType);
  // An unknown entity stands for a name that could not be resolved: it has
  // no type to derive from.
  if (!parentType || alIsIncompleteType(store, named) || named->kind == DK_UNKNOWN) {
    // The error text falls back to "" when the indication has no text.
    return dec_ErrSet(DEC_INCOMPLETE_TYPE, parent->text ? parent->text : "");
  }
  if (parent->constraint) {
    std::intptr_t value = 0;
    // The value output is not used; only the resolution of the constraint's expressions matters
    // here.
    decConstraintResolve(parent->constraint, parent->list, &value);
  }
  // dec_CreateDerivableEnumLits reads the first member, so the parent's mark must go in before the
  // interfaces.
  asymMemberAdd(type, parent->typeMark);
  std::string text = std::string("new ") + (parent->text ? parent->text : "");
  auto interfaceAt = [interfaces](int i) { return static_cast<RslvSubtyInd*>(lsGet(interfaces, i)); };
  int interfaceCount = interfaces ? lsSize(interfaces) : 0;
  for (int i = 1; i <= interfaceCount; ++i) {
    if (RslvSubtyInd* iface = interfaceAt(i)) {
      text += " and ";
      text += iface->text ? iface->text : "";
      asymMemberAdd(type, iface->typeMark);
    }
  }
  DeclEntity* base = nullptr;
  alBaseType(store, parentType, &base);
  // The parent base type's kind chooses the operators in decParentClassOps.
  std::int16_t kind = dec_TypeKind(base);
  int tagged = alIsTagged(store, base);
  acTySpecDerived(store, type.decl, abstract, tagged, text.c_str(), named, parent->line,
                  static_cast<std::uint16_t>(parent->column), spec);
  for (int i = 1; i <= interfaceCount; ++i) {
    if (RslvSubtyInd* iface = interfaceAt(i)) {
      acProgenitorAdd(store, type.decl, iface->typeMark.decl, iface->line, static_cast<std::uint16_t>(iface->column));
    }
  }
  if (tagged) {
    // The class-wide type is made before any operator is declared, and a failure there ends the
    // definition.
    if (int st = decCreateClassType(type, line, column, named, interfaces)) return st;
  }
  // Any failing creator is reported as 139, whatever code it set.
  if (decParentClassOps(type, base, kind, line, column) != 0) return dec_Failed();
  DeclEntity* other = nullptr;
  alOtherView(store, type.decl, &other);
  // When the other view is a private extension, no subprograms are inherited here; failures while
  // inheriting from interfaces are ignored.
  if (!other || other->kind != DK_PRIVATE_EXTENSION) {
    if (int st = dec_CreateDerivedSubprogs(parent->typeMark, type, line, column)) return st;
    for (int i = 1; i <= interfaceCount; ++i) {
      if (RslvSubtyInd* iface = interfaceAt(i)) dec_CreateDerivedSubprogs(iface->typeMark, type, line, column);
    }
  }
  if (int st = dec_CreateDerivableEnumLits(parent->typeMark, type, line, column)) return st;
  decPendingArraysComplete(type, line, column);
  // With two views, operations declared with the other view get their override search now.
  if (other) decOverridesRecheck(type.decl, other);
  return 0;
}

int dec_CreateDerivedSubprogs(const ASYMHandle& parent, const ASYMHandle& derived, int line, int column) {
  ALStore* store = g_dec.store;
  // The replacement list maps each parent type to the derived type, and every copied subprogram
  // goes through it.
  DecList replacements{acReplaceListCreate(), acReplaceListDestroy};
  ASYMHandle scope;
  if (asymTableHandle(derived, &scope) != 0) return dec_Failed();
  int fromBoolean = 0;
  if (asymIsBooleanType(asymFirstMemberHandle(parent).decl, &fromBoolean) != 0) {
    // A failed Boolean check is cleared and treated as a parent that is not Boolean.
    asymErrClear();
    fromBoolean = 0;
  }
  DeclEntity* parentType = nullptr;
  DeclEntity* mark = nullptr;
  alTypeOf(store, parent.decl, &parentType);
  alTypeMarkOf(store, parentType, &mark);
  // A parent type without a type mark inherits nothing and succeeds.
  if (!mark) return 0;
  DeclEntity* markDecl = nullptr;
  alDeclHandleOfId(store, mark, &markDecl);
  if (!markDecl) markDecl = mark;
  DeclEntity* markOther = nullptr;
  alOtherView(store, markDecl, &markOther);
  // The private view of the parent's mark is mapped as well, so profiles written with either view
  // are replaced.
  if (decIsPrivateView(markOther)) acReplaceAdd(store, replacements.list, markOther, derived.decl);
  acReplaceAdd(store, replacements.list, markDecl, derived.decl);
  DeclEntity* derivedOther = nullptr;
  alOtherView(store, derived.decl, &derivedOther);
  // When the derived type's other view is private, "=" is not inherited.
  bool skipEquality = decIsPrivateView(derivedOther);

  DecList subprograms{nullptr, asymHandleListFree};
  if (asymLookupDerivableSubs(parent, &subprograms.list, 1) != 0) return dec_Failed();
  DecList anonymous;
  // Anonymous access types are copied before any subprogram, so their replacements are in the list
  // when the profiles are copied.
  asymLookupDerivableAnonTypes(parent, subprograms.list, &anonymous.list);
  for (int i = 1; i <= lsSize(anonymous.list); ++i) {
    DeclEntity* old = *static_cast<DeclEntity**>(lsGet(anonymous.list, i));
    decAnonymousAccessCopy(scope, old, derived.decl, replacements.list, line, column);
  }
  for (int i = 1; i <= lsSize(subprograms.list); ++i) {
    ASYMHandle subprogram = asymHandleListGet(subprograms.list, i);
    const char* name = nullptr;
    if (asymHandleName(subprogram, &name) != 0) return dec_Failed();
    if (skipEquality && name && std::string(name) == "=") continue;
    // The predefined operators and enumeration-literal functions share one
    // pseudo-declaration of the store; the derived type has its own from its
    // class already.
    if (store && (subprogram.decl == store->predefOp || subprogram.decl == store->predefEnum)) continue;
    // A relational operator inherited from a Boolean parent is copied with flag 0; "<" from
    // Boolean gives 0, "+" gives 1.
    int written = fromBoolean && decIsRelational(name) ? 0 : 1;
    DeclEntity* copy = nullptr;
    acCopyForInstance(store, scope.decl, subprogram.decl, written, replacements.list, line,
                      static_cast<std::uint16_t>(column), &copy);
    // A subprogram that could not be copied is skipped without an error.
    if (!copy) continue;
    ASYMHandle added;
    if (asymAddIdToScope(scope, copy, &added) != 0) return dec_Failed();
  }
  return 0;
}

int dec_CreateDerivableEnumLits(const ASYMHandle& parent, const ASYMHandle& derived, int line, int column) {
  ALStore* store = g_dec.store;
  // The base type: a parent given by a subtype of an enumeration type
  // derives that type's literals too.
  DeclEntity* first = asymFirstMemberHandle(parent).decl;
  DeclEntity* firstType = nullptr;
  DeclEntity* base = nullptr;
  alTypeOf(store, first, &firstType);
  alBaseType(store, firstType, &base);
  // Only an enumeration base of kind 2 has literals to derive; any other kind succeeds at once.
  if (dec_TypeKind(base) != 2) return 0;
  ASYMHandle scope;
  if (asymTableHandle(derived, &scope) != 0) return dec_Failed();
  DeclEntity* derivedType = nullptr;
  alTypeOf(store, derived.decl, &derivedType);
  if (!derivedType) return dec_Failed();
  DecList literals;
  alEnumLiterals(store, base, &literals.list);
  for (int i = 1; i <= lsSize(literals.list); ++i) {
    auto* literal = static_cast<DeclEntity*>(lsGet(literals.list, i));
    const char* name = literal ? literal->name : nullptr;
    DeclEntity* made = nullptr;
    // Each literal is made anew for the derived type under the parent literal's name; the first
    // failure gives 139.
    acEnumLit(store, 0, derivedType, name, line, static_cast<std::uint16_t>(column), &made, nullptr);
    if (!made) return dec_Failed();
    acRefOriginLink(store, made, line, static_cast<std::uint16_t>(column));
    ASYMHandle symbol;
    if (asymAddSymbol(scope, name, made, made, ASYM_ENUM_LITERAL, &symbol) != 0) return dec_Failed();
  }
  return 0;
}

void decOverrideRefsAdd(DeclEntity* subprogram) {
  ALStore* store = g_dec.store;
  if (!subprogram) return;
  int word = 0;
  int line = 0;
  std::uint16_t column = 0;
  // Only the line and column are used, as the position of any Override relation.
  alDeclPosition(store, subprogram, &word, &line, &column);
  DecList types;
  alOperationTypes(store, subprogram, 0, &types.list);
  for (int i = 1; i <= lsSize(types.list); ++i) {
    auto* type = static_cast<DeclEntity*>(lsGet(types.list, i));
    // A type that is not of kind 9 is replaced by its other view when there is one; only a tagged
    // type of kind 9 is searched.
    if (dec_TypeKind(type) != 9) {
      DeclEntity* other = nullptr;
      alOtherView(store, type, &other);
      if (other) type = other;
    }
    if (dec_TypeKind(type) != 9 || !alIsTagged(store, type)) continue;
    DecList ancestors;
    alParentTypes(store, type, &ancestors.list);
    for (int a = 1; a <= lsSize(ancestors.list); ++a) {
      DeclEntity* ancestor = *static_cast<DeclEntity**>(lsGet(ancestors.list, a));
      // The first parent is always searched; later parents only when they are of kind 21.
      if (a == 1 || dec_TypeKind(ancestor) == 21) dec_OverrideSearch(subprogram, type, ancestor, line, column);
    }
  }
}

void dec_OverrideSearch(DeclEntity* subprogram, DeclEntity* type, DeclEntity* ancestor, int line, int column) {
  // The search starts at depth 0 for the limit in decOverrideSearch.
  decOverrideSearch(subprogram, type, ancestor, line, column, 0);
}

void decOverridesRecheck(DeclEntity* type, DeclEntity* otherView) {
  // The operations declared with the view that is not a derived or tagged
  // type could not be searched then; the other view now tells the
  // ancestors.
  bool typeDerived = dec_TypeKind(type) == 9;
  bool otherDerived = dec_TypeKind(otherView) == 9;
  // Nothing is rechecked unless exactly one view is of kind 9; then the operations of the other
  // view, the one not of kind 9, are searched.
  if (typeDerived == otherDerived) return;
  DecList ops;
  alPrimitiveOps(g_dec.store, typeDerived ? otherView : type, &ops.list);
  for (int i = 1; i <= lsSize(ops.list); ++i) decOverrideRefsAdd(static_cast<DeclEntity*>(lsGet(ops.list, i)));
}

}  // namespace ada
