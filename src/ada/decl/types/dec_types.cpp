// Type declarations: the name of a type, every kind of type definition, the
// class-wide type of a tagged type, anonymous types, the universal and root
// types of package standard, and the array types that wait for a private
// component type to be completed.
#include <iterator>
#include <string>

#include "ada/decl/ac.h"
#include "ada/decl/ac_construct.h"
#include "ada/decl/al.h"
#include "ada/decl/asym.h"
#include "ada/decl/dec.h"
#include "ada/decl/types/dec_internal.h"
#include "ada/exp/rslv/rslv.h"
#include "util/containers/ls.h"
#include "util/memory/mem.h"
#include "util/text/str.h"

namespace ada {

namespace {

using SubtyInd = DecNode<RslvSubtyInd, rslvFreeSubtyInd>;

// The declaration's name as a string ("" for none).
std::string decNameOf(const DeclEntity* decl) {
  char* text = nullptr;
  // The name is freed under the tag alDeclName allocated it with, and read before that.
  alDeclName(g_dec.store, decl, 0, &text);
  std::string name = text ? text : "";
  memFree(text, "alDeclName");
  return name;
}

// Registers an array type with a private component type that is not
// complete yet, or declares the operators that depend on its component type.
void decComponentRule(const ASYMHandle& array, const ASYMHandle& component, int line, int column) {
  ALStore* store = g_dec.store;
  DeclEntity* type = nullptr;
  DeclEntity* base = nullptr;
  alTypeOf(store, component.decl, &type);
  alFullBaseType(store, type, &base);
  std::int16_t kind = dec_TypeKind(base);
  // A component whose base is of kind 12 or 13 and is not a generic formal makes the array wait:
  // it is registered as incomplete and gets only "=" until the component is completed.
  if ((kind == 12 || kind == 13) && !alIsGenericFormal(store, component.decl)) {
    asymIncompleteArray(array, component);
    decEqualityOpCreate(array, line, column);
    return;
  }
  // The component operators are declared only if "=" succeeds.
  if (decEqualityOpCreate(array, line, column) == 0) {
    decArrayOpsCreate(array, component.decl, base, kind, line, column);
  }
}

// A new type declaration with a type symbol in the scope, positioned;
// false when the store or the symbol tables refuse.
bool decTypeCreate(const ASYMHandle& scope, const char* name, int line, int column, ASYMHandle* out) {
  *out = ASYMHandle{};
  DeclEntity* decl = nullptr;
  acType(g_dec.store, scope.decl, name, 0, nullptr, &decl, nullptr);
  // The output was cleared first, so it stays empty when the store makes nothing.
  if (!decl) return false;
  acRefOriginLink(g_dec.store, decl, line, static_cast<std::uint16_t>(column));
  // False also when the symbol is added but its handle carries no declaration.
  return asymAddSymbol(scope, name, decl, decl, ASYM_TYPE, out) == 0 && out->decl;
}

void decAnonymousCreate(const ASYMHandle& scope, int line, int column, ASYMHandle* type) {
  ASYMHandle h;
  *type = ASYMHandle{};
  if (!scope.decl) return;
  DeclEntity* decl = nullptr;
  // Every anonymous type shares this one name and is marked implicit.
  acType(g_dec.store, scope.decl, "_anonymous_type", 0, nullptr, &decl, nullptr);
  if (!decl) return;
  acImplicitSet(g_dec.store, decl);
  acRefOriginLink(g_dec.store, decl, line, static_cast<std::uint16_t>(column));
  if (asymAddSymbol(scope, "_anonymous_type", decl, decl, ASYM_TYPE, &h) == 0) *type = h;
}

// A constructor that fills a type specification with a kind and a text.
using SpecFn = int (*)(ALStore*, DeclEntity*, int, const char*, DeclEntity**);

// Access to subprogram and access to protected subprogram.

void decAccessSubprog(SpecFn fill, const ASYMHandle& type, int flag, int line, int column,
                      const char* profileText, DeclEntity** spec) {
  // The spec output is cleared first, so it stays null when no type is given.
  if (spec) *spec = nullptr;
  if (!type.decl) return;
  // The fill function's status is not checked; "=" and the waiting arrays follow regardless.
  fill(g_dec.store, type.decl, flag, profileText, spec);
  decEqualityOpCreate(type, line, column);
  decPendingArraysComplete(type, line, column);
}

// A bound's value is static unless its resolution says "no static value".
bool decIsStatic(const RslvExpr* expr) { return expr && expr->resolved && expr->resolved->valueClass != 4; }

// Fixed and floating point: the constraint's range resolved, the kind and
// the constraint's text, the class operators; always 0 (a bound that does not
// resolve leaves its DEC code).
template <typename C, void (*Free)(C*), void (*Resolve)(C*, std::intptr_t*)>
int decRealTyDef(const ASYMHandle& type, C* constraint, SpecFn fill, int (*ops)(const ASYMHandle&, int, int),
                 int line, int column) {
  // The constraint is freed at every return, including the one without a type.
  DecNode<C, Free> owner(constraint);
  if (!type.decl) return 0;
  Resolve(constraint, nullptr);
  fill(g_dec.store, type.decl, 0, constraint ? constraint->text : nullptr, nullptr);
  // The operator creator's status is not passed on, so a definition always returns 0.
  ops(type, line, column);
  decPendingArraysComplete(type, line, column);
  return 0;
}

// The universal_fixed operators, root_integer's and root_real's, declared
// with Standard's Integer.
void decStandardIntegerExtras(int line, int column) {
  ASYMHandle fixed;
  asymStdUniversalFixed(&fixed);
  // The operators go to the scope that declares universal_fixed.
  ASYMHandle scope;
  // "*" and "/" are declared only when the resolver hook exists and universal_fixed's scope is
  // found.
  if (fixed.decl && g_dec.resolver.predefOperatorDeclare && asymTableHandle(fixed, &scope) == 0) {
    for (const char* op : {"*", "/"}) {
      ASYMHandle made;
      g_dec.resolver.predefOperatorDeclare(scope, op, fixed.decl, fixed.decl, fixed, line, column, &made);
    }
  }
  ASYMHandle root;
  // Modular flag 1 gives root_integer the logical operators as well.
  if (asymStdRootInteger(&root) == 0 && root.decl) decIntegerOpsCreate(root, line, column, 1);
  ASYMHandle real;
  if (asymStdRootReal(&real) == 0 && real.decl) decRootRealOpsCreate(real, line, column);
  // Lookup errors of the standard types are cleared at the end, so none of them reaches the
  // caller.
  asymErrClear();
}

// Whether the type is declared in package standard under the name (case
// ignored); 139 when its scope or name cannot be read.
int decInStandardNamed(const ASYMHandle& type, const char* name, bool* out) {
  *out = false;
  ASYMHandle scope;
  const char* typeName = nullptr;
  if (asymTableHandle(type, &scope) != 0 || asymHandleName(type, &typeName) != 0) return dec_Failed();
  *out = asymIsStandard(scope) && typeName && strICmp(typeName, name) == 0;
  return 0;
}

}  // namespace

std::int16_t dec_TypeKind(DeclEntity* type) {
  // A store that writes no kind leaves 22, the unknown value.
  std::int16_t kind = 22;
  alTypeKind(g_dec.store, type, &kind);
  return kind;
}

int decTypeDecl(const ASYMHandle& scope, int formal, const char* name, int line, int column, ASYMHandle* type) {
  ALStore* store = g_dec.store;
  if (type) *type = ASYMHandle{};
  ASYMHandle earlier;
  int result = 0;
  int st = asymLookupPartialView(scope, name, &earlier);
  // A partial view that is already declared records DEC_ALREADY_DECLARED, but the declaration goes
  // on without the earlier view and the code is returned at the end.
  if (st == ASYM_LOOKUP_FAILED) {
    result = dec_ErrSet(DEC_ALREADY_DECLARED, name ? name : "");
    asymErrClear();
    earlier = ASYMHandle{};
  } else if (st != 0) {
    return dec_Failed();
  }
  // The pending list is dropped first so it only ever holds arrays waiting for this type.
  dec_PendingArraysDrop();
  // Arrays built on the earlier partial view become pending, so the type definition that follows
  // completes them through decPendingArraysComplete.
  if (earlier.decl) asymLookupIncompleteArrays(earlier, earlier.decl, &g_dec.pendingArrays);
  DeclEntity* decl = nullptr;
  // The earlier view is passed so the store links the new declaration to it.
  acType(store, scope.decl, name, formal, earlier.decl, &decl, nullptr);
  if (!decl) return dec_Failed();
  ASYMHandle h;
  if (asymAddSymbol(scope, name, decl, decl, ASYM_TYPE, &h) != 0) return dec_Failed();
  if (type) *type = h;
  acRefOriginLink(store, decl, line, static_cast<std::uint16_t>(column));
  decAddDeclaredEntity(decl);
  return result;
}

int decTypeDeclare(const ASYMHandle& region, int formal, const char* name, int line, int column,
                   ASYMHandle* type) {
  return decTypeDecl(region, formal, name, line, column, type);
}

int decPendingArraysComplete(const ASYMHandle& type, int line, int column) {
  Ls* waiting = g_dec.pendingArrays;
  if (!waiting) return 0;
  // The list is detached before the loop, so a nested call finds no pending arrays.
  g_dec.pendingArrays = nullptr;
  ALStore* store = g_dec.store;
  DeclEntity* t = nullptr;
  DeclEntity* base = nullptr;
  alTypeOf(store, type.decl, &t);
  alBaseType(store, t, &base);
  std::int16_t kind = dec_TypeKind(base);
  for (int i = 1; i <= lsSize(waiting); ++i) {
    // Each waiting array gets the operators its component now supports, with this type as the
    // component.
    decArrayOpsCreate(asymHandleListGet(waiting, i), type.decl, base, kind, line, column);
  }
  // The list is freed here and the result is always 0.
  asymHandleListFree(waiting);
  return 0;
}

void decAccessTyDef(const ASYMHandle& type, int notNull, int accessKind, RslvSubtyInd* designated) {
  SubtyInd indication(designated);
  // The indication is freed at every return.
  if (!indication || !type.decl) return;
  std::string constraint;
  if (indication->constraint) {
    std::intptr_t value = 0;
    decConstraintResolve(indication->constraint, indication->list, &value);
    // The constraint text is appended after a space.
    if (indication->constraint->text) constraint = std::string(" ") + indication->constraint->text;
  }
  // With notNull set, accessKind 2, mark text T and constraint (1 .. 10), the text is "not null
  // access all T (1 .. 10)"; other accessKind values add no word.
  std::string text = notNull ? "not null access " : "access ";
  if (accessKind == 2) text += "all ";
  if (accessKind == 3) text += "constant ";
  text += indication->typeMarkText ? indication->typeMarkText : "";
  text += constraint;
  acTySpecAccess(g_dec.store, type.decl, 0, text.c_str(), nullptr);
  acTypedRelAdd(g_dec.store, type.decl, indication->typeMark.decl, indication->line,
                static_cast<std::uint16_t>(indication->column));
  decEqualityOpCreate(type, indication->line, indication->column);
  decPendingArraysComplete(type, indication->line, indication->column);
}

void decAccessSubprogTyDef(const ASYMHandle& type, int flag, int line, int column, const char* profileText,
                           DeclEntity** spec) {
  decAccessSubprog(acTySpecAccessSubprog, type, flag, line, column, profileText, spec);
}

void decAccessProtSubprogTyDef(const ASYMHandle& type, int flag, int line, int column, const char* profileText,
                               DeclEntity** spec) {
  decAccessSubprog(acTySpecAccessProtSubprog, type, flag, line, column, profileText, spec);
}

int decArrayTyDefUncnstrnd(const ASYMHandle& type, Ls* indexList, int aliased, RslvSubtyInd* component, int line,
                           int column) {
  SubtyInd indication(component);
  struct ListOwner {
    Ls* list;
    ~ListOwner() {
      if (list) lsDestroy(list);
    }
  } indexes{indexList}, indexTypes{rslvCellListNew()};
  if (!indexList || !indication || !type.decl) return 0;
  ALStore* store = g_dec.store;
  std::string indexText = "(";
  for (int i = 1; i <= lsSize(indexList); ++i) {
    auto* name = static_cast<RslvName*>(lsGet(indexList, i));
    if (i > 1) indexText += ", ";
    if (name && name->text) indexText += name->text;
  }
  indexText += ")";
  std::string text = "array " + indexText + " of " + (aliased ? "aliased " : "") +
                     (indication->text ? indication->text : "");
  for (int i = 1; i <= lsSize(indexList); ++i) {
    auto* name = static_cast<RslvName*>(lsGet(indexList, i));
    // An unresolved index fails with 139 before any spec is filled.
    if (!name || !name->resolved) return dec_Failed();
    DeclEntity* decl = name->resolved->entity.decl;
    DeclEntity* mark = nullptr;
    alTypeMarkOf(store, decl, &mark);
    // The index's type mark is recorded when it has one, otherwise the declaration itself.
    if (mark || decl) rslvCellListAppend(indexTypes.list, mark ? mark : decl);
  }
  if (indication->constraint) {
    std::intptr_t value = 0;
    decConstraintResolve(indication->constraint, indication->list, &value);
  }
  acTySpecArray(store, type.decl, indexTypes.list, aliased, 0, indexText.c_str(), text.c_str(), 0, nullptr);
  // The typed relation sits where the component's type mark is written, as
  // for constrained arrays and access types; the type's own position only
  // stands in when the indication has none.
  const bool marked = indication->line > 0;
  // The position falls back to the type's own only when the indication's line is not positive.
  acTypedRelAdd(store, type.decl, indication->typeMark.decl, marked ? indication->line : line,
                static_cast<std::uint16_t>(marked ? indication->column : column));
  // The component rule runs after the spec so the array operators match the filled spec.
  decComponentRule(type, indication->typeMark, line, column);
  decPendingArraysComplete(type, line, column);
  return 0;
}

void decCArrDefCreate(DeclEntity* typeDecl, RslvCArrDef* definition, DeclEntity** spec) {
  if (spec) *spec = nullptr;
  if (!typeDecl || !definition) return;
  ALStore* store = g_dec.store;
  DeclEntity* component = nullptr;
  int line = 0;
  std::uint16_t column = 0;
  // The component and its position come from the indication when there is one, otherwise from the
  // definition's handle and its declared position.
  if (RslvSubtyInd* indication = definition->component) {
    component = indication->typeMark.decl;
    line = indication->line;
    column = static_cast<std::uint16_t>(indication->column);
    if (indication->constraint) {
      std::intptr_t value = 0;
      decConstraintResolve(indication->constraint, indication->list, &value);
    }
  } else {
    component = definition->handle.decl;
    int word = 0;
    alDeclPosition(store, component, &word, &line, &column);
  }
  Ls* indexTypes = rslvCellListNew();
  for (int i = 1; definition->ranges && i <= lsSize(definition->ranges); ++i) {
    DeclEntity* index = nullptr;
    decIndexRangeType(static_cast<const RslvDscrRng*>(lsGet(definition->ranges, i)), &index);
    // Ranges whose index type cannot be told are left out of the list.
    if (index) rslvCellListAppend(indexTypes, index);
  }
  acTySpecArray(store, typeDecl, indexTypes, static_cast<int>(definition->aliased), 0, definition->indexText,
                definition->text, 1, spec);
  // The temporary index type list is destroyed once the spec is filled.
  lsDestroy(indexTypes);
  acTypedRelAdd(store, typeDecl, component, line, column);
}

void decSubtyIndApply(const ASYMHandle& type, RslvCArrDef* definition, int line, int column) {
  // The definition is freed at every return.
  DecNode<RslvCArrDef, rslvFreeCArrDef> owner(definition);
  if (!definition || !type.decl) return;
  ASYMHandle component = definition->component ? definition->component->typeMark : definition->handle;
  // A definition with neither a component indication nor a handle adds nothing.
  if (!definition->component && !definition->handle.decl) return;
  decCArrDefCreate(type.decl, definition, nullptr);
  decComponentRule(type, component, line, column);
  decPendingArraysComplete(type, line, column);
}

int decEnumTyDef(const ASYMHandle& type, int line, int column, DeclEntity** spec) {
  if (spec) *spec = nullptr;
  if (!type.decl) return 0;
  bool standardBoolean = false;
  // A failed scope or name read returns 139 before any spec is filled.
  if (int st = decInStandardNamed(type, "boolean", &standardBoolean)) return st;
  acTySpecEnum(g_dec.store, type.decl, nullptr, spec);
  int st = decEnumOpsCreate(type, line, column);
  // Standard's Boolean also gets the logical operators once the enumeration operators succeed.
  if (st == 0 && standardBoolean) st = decLogicalOpsCreate(type);
  decPendingArraysComplete(type, line, column);
  return st;
}

int decEnumLitFunctionAdd(const ASYMHandle& type, const char* literalName, DeclEntity* literalDecl) {
  ASYMHandle scope;
  if (asymTableHandle(type, &scope) != 0) return dec_Failed();
  // The literal function is declared in the type's scope; any failure gives 139.
  if (asymAddEnumLiteralFunction(scope, literalName, nullptr, nullptr, type.decl, literalDecl) != 0) {
    return dec_Failed();
  }
  return 0;
}

int decIntegerTyDef(const ASYMHandle& type, RslvRng* range, int line, int column) {
  DecNode<RslvRng, rslvFreeRng> owner(range);
  if (!type.decl || !range) return 0;
  bool standardInteger = false;
  if (int st = decInStandardNamed(type, "integer", &standardInteger)) return st;
  if (range->kind == 2) {
    // Both bounds are resolved before either is tested for a static value, so a failure to resolve
    // is reported first.
    for (void* bound : {range->first, range->second}) {
      if (int st = dec_ExprResolve(static_cast<RslvExpr*>(bound))) return st;
    }
    for (void* bound : {range->first, range->second}) {
      if (!decIsStatic(static_cast<RslvExpr*>(bound))) return dec_ErrSet(DEC_NOT_STATIC, range->text);
    }
  }
  std::string text = range->text ? range->text : "";
  // The first six characters are dropped: "range 1 .. 10" becomes "1 .. 10", and any text shorter
  // than seven characters becomes empty.
  text = text.size() < 7 ? std::string() : text.substr(6);
  acTySpecIntegerSigned(g_dec.store, type.decl, 0, text.c_str(), nullptr);
  int st = decIntegerOpsCreate(type, line, column, 0);
  // Only Standard's Integer brings the universal and root type operators.
  if (st == 0 && standardInteger) decStandardIntegerExtras(line, column);
  decPendingArraysComplete(type, line, column);
  return st;
}

int decModularTyDef(const ASYMHandle& type, RslvExpr* modulus, int line, int column) {
  DecNode<RslvExpr, rslvFreeExpr> owner(modulus);
  if (!type.decl || !modulus) return 0;
  ASYMHandle scope;
  if (asymTableHandle(type, &scope) != 0) return dec_Failed();
  if (int st = dec_ExprResolve(modulus)) return st;
  if (!decIsStatic(modulus)) return dec_ErrSet(DEC_NOT_STATIC, modulus->text);
  acTySpecIntegerModular(g_dec.store, type.decl, modulus->text, nullptr);
  // The modulus is resolved and static by now, so its value can be stored on the type.
  acValueSet(g_dec.store, type.decl, 0, 0, modulus->resolved->value);
  int st = decIntegerOpsCreate(type, line, column, 1);
  decPendingArraysComplete(type, line, column);
  return st;
}

int decFixedPointTyDef(const ASYMHandle& type, RslvFixedPointC* constraint, int line, int column) {
  return decRealTyDef<RslvFixedPointC, rslvFreeFixedPointC, decFixedConstraintResolve>(
      type, constraint, acTySpecFixed, decFixedOpsCreate, line, column);
}

int decFloatPointTyDef(const ASYMHandle& type, RslvFltgPointC* constraint, int line, int column) {
  return decRealTyDef<RslvFltgPointC, rslvFreeFltgPointC, decFloatConstraintResolve>(
      type, constraint, acTySpecFloat, decFloatOpsCreate, line, column);
}

int decRecTyDef(const ASYMHandle& type, int line, int column, int abstract, int tagged, int limited,
                DeclEntity** spec) {
  if (spec) *spec = nullptr;
  if (!type.decl) return 0;
  // An abstract untagged record is rejected before any spec is filled.
  if (abstract && !tagged) return dec_ErrSet(DEC_ABSTRACT_UNTAGGED, "");
  acTySpecRecord(g_dec.store, type.decl, abstract, tagged, limited, 0, spec);
  if (tagged) {
    if (int st = decCreateClassType(type, line, column, nullptr, nullptr)) return st;
  }
  int st = decRecordOpsCreate(type, line, column);
  decPendingArraysComplete(type, line, column);
  return st;
}

void decInterfaceTyDef(const ASYMHandle& type, int limited, int task, int isProtected, int synchronized,
                       Ls* progenitors, int line, int column) {
  if (!type.decl) return;
  acTySpecInterface(g_dec.store, type.decl, limited, task, isProtected, synchronized);
  for (int i = 1; progenitors && i <= lsSize(progenitors); ++i) {
    auto* progenitor = static_cast<RslvSubtyInd*>(lsGet(progenitors, i));
    if (progenitor) {
      acProgenitorAdd(g_dec.store, type.decl, progenitor->typeMark.decl, progenitor->line,
                      static_cast<std::uint16_t>(progenitor->column));
    }
  }
  // The status of the class-wide type and the operators is not checked here.
  decCreateClassType(type, line, column, nullptr, progenitors);
  decInterfaceOpsCreate(type, progenitors, line, column);
  decPendingArraysComplete(type, line, column);
}

int decGenFormalTypeText(const ASYMHandle& type, int line, int column, std::int16_t formalClass) {
  static constexpr const char* kTexts[] = {"(<>)", "range <>", "delta <>", "digits <>"};
  if (!type.decl) return 0;
  // Formal class 3 gives "delta <>"; a class outside 1 to 4 takes "(<>)", and decNumericOpsCreate
  // then fails with 139.
  const char* text = formalClass >= 1 && formalClass <= 4 ? kTexts[formalClass - 1] : kTexts[0];
  acTySpecFormal(g_dec.store, type.decl, formalClass, text, nullptr);
  int st = decNumericOpsCreate(type, line, column, formalClass);
  decPendingArraysComplete(type, line, column);
  return st;
}

int decCreateClassType(const ASYMHandle& type, int line, int column, DeclEntity* parentDecl, Ls* progenitors) {
  ALStore* store = g_dec.store;
  if (!type.decl) return 0;
  asymTaggedTypeAdd(type);
  ASYMHandle scope;
  if (asymTableHandle(type, &scope) != 0) return dec_Failed();
  // A type T gets the class-wide name "T'class".
  std::string name = decNameOf(type.decl) + "'class";
  auto parentsAdd = [&](DeclEntity* classWide) {
    if (parentDecl) acClassWideParentAdd(store, classWide, parentDecl);
    for (int i = 1; progenitors && i <= lsSize(progenitors); ++i) {
      auto* progenitor = static_cast<RslvSubtyInd*>(lsGet(progenitors, i));
      if (progenitor) acClassWideParentAdd(store, classWide, progenitor->typeMark.decl);
    }
  };
  ASYMHandle found;
  int st = asymLookupPartialView(scope, name.c_str(), &found);
  // A failed lookup is treated as no class-wide type yet; any other failure gives 139.
  if (st != 0 && st != ASYM_LOOKUP_FAILED) return dec_Failed();
  asymErrClear();
  DeclEntity* classWide = st == 0 ? found.decl : nullptr;
  if (classWide) {
    DeclEntity* classType = nullptr;
    alTypeOf(store, classWide, &classType);
    // An existing class-wide type gets the parents only when it has a type.
    if (classType) parentsAdd(classWide);
  } else {
    ASYMHandle made;
    if (!decTypeCreate(scope, name.c_str(), line, column, &made)) return dec_Failed();
    asymTaggedTypeAdd(made);
    classWide = made.decl;
    // A new class-wide type is made in the same scope, tagged, and given the parent and
    // progenitors.
    acClassWideType(store, nullptr, parentDecl, classWide);
    parentsAdd(classWide);
  }
  // Both paths end by linking the tagged type to its class-wide type.
  acClassWideLink(store, type.decl, classWide);
  return 0;
}

void decAnonymousTypeCreate(const ASYMHandle& scope, int line, int column, ASYMHandle* type) {
  decAnonymousCreate(scope, line, column, type);
}

void decAnonymousArrayTypeCreate(const ASYMHandle& scope, int line, int column, ASYMHandle* type) {
  decAnonymousCreate(scope, line, column, type);
}

void decUniversalTypesCreate(const ASYMHandle& scope, int line, int column) {
  using Setter = int (*)(ALStore*, DeclEntity*);
  struct Universal {
    const char* name;
    Setter set;
  };
  // "_undefined_type" is set with the universal_integer setter.
  static constexpr Universal kUniversal[] = {
      {"universal_integer", acUniversalIntegerSet}, {"universal_fixed", acUniversalFixedSet},
      {"universal_float", acUniversalFloatSet},     {"_undefined_type", acUniversalIntegerSet},
      {"root_integer", acRootIntegerSet},           {"root_real", acRootRealSet},
  };
  ALStore* store = g_dec.store;
  DeclEntity* made[std::size(kUniversal)] = {};
  for (std::size_t i = 0; i < std::size(kUniversal); ++i) {
    ASYMHandle h;
    // Creation stops at the first failure, before any setter runs, so no type is half set.
    if (!decTypeCreate(scope, kUniversal[i].name, line, column, &h)) return;
    made[i] = h.decl;
  }
  for (std::size_t i = 0; i < std::size(kUniversal); ++i) kUniversal[i].set(store, made[i]);
  if (store) {
    // The store keeps the first three, in the table's order.
    store->universalInteger = made[0];
    store->universalFixed = made[1];
    store->universalFloat = made[2];
  }
}

}  // namespace ada
