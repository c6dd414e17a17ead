// The predefined operators that a type's class brings with it. Each class
// sets its bit in the operator mask of the type's representation word (read
// back when the type is loaded into a scope later) and has the symbol tables
// declare its operators in the scope of the type.
#include <cstring>
#include <initializer_list>

#include "ada/decl/ac_construct.h"
#include "ada/decl/al.h"
#include "ada/decl/asym.h"
#include "ada/decl/dec.h"
#include "ada/decl/types/dec_internal.h"
#include "ada/exp/rslv/rslv.h"
#include "util/containers/ls.h"

namespace ada {

namespace {

using DecAdder = int (*)(const ASYMHandle&);

// One operator class: the mask bit it sets and the symbol-table adder that declares its operators.
struct DecOpClass {
  int bit;
  DecAdder add;
};

constexpr DecOpClass kEquality{DEC_OP_EQUALITY, asymAddEqualityOperator};
constexpr DecOpClass kOrdering{DEC_OP_ORDERING, asymAddRelationalOperators};
constexpr DecOpClass kAdding{DEC_OP_ADDING, asymAddAddingOperators};
constexpr DecOpClass kIntegerMultiplying{DEC_OP_INTEGER_MULTIPLYING, asymAddIntegerOperators};
constexpr DecOpClass kMultiplying{DEC_OP_MULTIPLYING, asymAddMultiplyingOperators};
constexpr DecOpClass kFixedInteger{DEC_OP_MIXED_MULTIPLYING, asymAddFixedIntegerOperators};
// Both mixed multiplying classes set the same bit but declare their operators with different
// adders.
constexpr DecOpClass kRootInteger{DEC_OP_MIXED_MULTIPLYING, asymAddFixedRootIntegerOperators};
constexpr DecOpClass kAbs{DEC_OP_ABS, asymAddAbsOperator};
constexpr DecOpClass kExponent{DEC_OP_EXPONENT, asymAddExponentOperator};
constexpr DecOpClass kLogical{DEC_OP_LOGICAL, asymAddLogicalOperators};

void decMaskAdd(DeclEntity* type, int bit) {
  int mask = 0;
  // The bit is or-ed into the current word, so bits set by earlier classes stay.
  alReprWord(g_dec.store, type, &mask);
  acReprWordSet(g_dec.store, type, mask | bit);
}

// Declares one class: the bit first (it stays set when the adder fails).
int decClass(const ASYMHandle& type, const DecOpClass& opClass) {
  decMaskAdd(type.decl, opClass.bit);
  // An adder failure is reported as 139, whatever its own code.
  return opClass.add(type) == 0 ? 0 : dec_Failed();
}

int decClasses(const ASYMHandle& type, std::initializer_list<DecOpClass> classes) {
  // Classes are declared in list order; after the first failure the earlier ones stay declared.
  for (const DecOpClass& c : classes) {
    if (int st = decClass(type, c)) return st;
  }
  return 0;
}

// "=" unless the type completes a private type, whose "=" already exists.
int decEqualityUnlessPrivate(const ASYMHandle& type) {
  DeclEntity* other = nullptr;
  alOtherView(g_dec.store, type.decl, &other);
  // When the other view is a private type, "=" is not declared again.
  if (other && alIsPrivateType(g_dec.store, other)) return 0;
  return decClass(type, kEquality);
}

}  // namespace

int decEqualityOpCreate(const ASYMHandle& type, int, int) { return decEqualityUnlessPrivate(type); }

// Unlike the other creators, this one declares "=" with no check of the other view.
int decPrivateOpsCreate(const ASYMHandle& type, int, int) { return decClass(type, kEquality); }

int decRecordOpsCreate(const ASYMHandle& type, int, int) { return decEqualityUnlessPrivate(type); }

int decEnumOpsCreate(const ASYMHandle& type, int, int) {
  if (int st = decEqualityUnlessPrivate(type)) return st;
  return decClass(type, kOrdering);
}

int decIntegerOpsCreate(const ASYMHandle& type, int, int, int modular) {
  if (int st = decEqualityUnlessPrivate(type)) return st;
  if (int st = decClasses(type, {kOrdering, kAdding, kIntegerMultiplying, kAbs, kExponent})) return st;
  // Only a modular type gets the logical operators.
  return modular ? decClass(type, kLogical) : 0;
}

int decFloatOpsCreate(const ASYMHandle& type, int, int) {
  if (int st = decEqualityUnlessPrivate(type)) return st;
  return decClasses(type, {kOrdering, kAdding, kMultiplying, kAbs, kExponent});
}

int decFixedOpsCreate(const ASYMHandle& type, int, int) {
  if (int st = decEqualityUnlessPrivate(type)) return st;
  return decClasses(type, {kOrdering, kAdding, kFixedInteger, kAbs});
}

int decNumericOpsCreate(const ASYMHandle& type, int, int, int formalClass) {
  switch (formalClass) {
    // Formal classes add "=" directly, with no check of the other view; any class outside 1 to 4
    // fails with 139.
    case 1: return decClasses(type, {kEquality, kOrdering});
    case 2: return decClasses(type, {kEquality, kOrdering, kAdding, kIntegerMultiplying, kAbs, kExponent});
    case 3: return decClasses(type, {kEquality, kOrdering, kAdding, kFixedInteger, kAbs});
    case 4: return decClasses(type, {kEquality, kOrdering, kAdding, kMultiplying, kAbs, kExponent});
    default: return dec_Failed();
  }
}

int decRootRealOpsCreate(const ASYMHandle& type, int, int) {
  // Root real carries both the real multiplying operators and the mixed root-integer ones.
  return decClasses(type, {kEquality, kOrdering, kAdding, kMultiplying, kRootInteger, kAbs, kExponent});
}

int decLogicalOpsCreate(const ASYMHandle& type) { return decClass(type, kLogical); }

int decArrayOpsCreate(const ASYMHandle& type, DeclEntity* componentDecl, DeclEntity* componentBase,
                      std::int16_t componentKind, int, int) {
  // Every array gets the concatenation bit and operators before its component kind is examined.
  decMaskAdd(type.decl, DEC_OP_CONCAT);
  if (asymAddConcatOperators(type, componentDecl) != 0) return dec_Failed();
  switch (componentKind) {
    case 2: {
      if (int st = decClass(type, kOrdering)) return st;
      ASYMHandle boolean;
      int st = asymStdBoolean(&boolean);
      // A missing Standard or Boolean is turned into its own DEC code; any other failure gives
      // 139.
      if (st == ASYM_NO_STANDARD || st == ASYM_NO_BOOLEAN) {
        asymErrClear();
        return dec_ErrSet(st == ASYM_NO_STANDARD ? DEC_NO_STANDARD : DEC_NO_PREDEFINED_TYPE, nullptr);
      }
      if (st != 0) return dec_Failed();
      DeclEntity* booleanType = nullptr;
      alTypeOf(g_dec.store, boolean.decl, &booleanType);
      // Ordering is kept for any kind-2 component, but the logical operators only for a Boolean
      // component.
      if (booleanType && componentBase == booleanType) return decClass(type, kLogical);
      return 0;
    }
    case 3:
    // Kinds 3 and 17 add the adding and ordering classes; kinds 4, 5, 15 and 16 add only the
    // adding class.
    case 17: return decClasses(type, {kAdding, kOrdering});
    case 4:
    case 5:
    case 15:
    case 16: return decClass(type, kAdding);
    default: return 0;
  }
}

int decInterfaceOpsCreate(const ASYMHandle& type, Ls* progenitors, int line, int column) {
  if (int st = decEqualityUnlessPrivate(type)) return st;
  for (int i = 1; progenitors && i <= lsSize(progenitors); ++i) {
    auto* progenitor = static_cast<RslvSubtyInd*>(lsGet(progenitors, i));
    // Failures while inheriting from a progenitor are ignored; the result is 0 once "=" is
    // declared.
    if (progenitor) dec_CreateDerivedSubprogs(progenitor->typeMark, type, line, column);
  }
  return 0;
}

}  // namespace ada
