// The rules of the attribute families: accepted prefixes and type classes,
// value classes and types, parameter checks, and attribute definition
// clauses.
#include <gtest/gtest.h>

#include "attr_fixture.h"

namespace attrtest {
namespace {

// Each case evaluates prefix'designator with no parameters. The code must always match. The value
// class, value, result type and attribute declaration are compared only when the case expects code
// 0, because a refused case specifies nothing but its code. For example, Float'Digits must give
// class 3, value 1 and universal_integer, while Integer'Digits must give ADAATT_BAD_PREFIX.
TEST_F(Attr, PrefixKindsAndTypeClassesDecideWhetherAnAttributeApplies) {
  ASYMHandle x = variable("X", integerType);
  ASYMHandle f = variable("F", floatType);
  ASYMHandle fixed = fixedType("Money");
  // boolean comes from the declaration fixture, and its declaration is the result type expected
  // for Constrained and Valid.
  DeclEntity* boolean_ = boolean.decl;
  DeclEntity* ui = universalInteger;
  DeclEntity* uf = store->universalFloat;
  // One row of the table. what labels a failure, code is the expected return, and the remaining
  // three fields are the expected outputs for an accepted case.
  struct Case {
    const char* what;
    ASYMHandle prefix;
    const char* designator;
    int code;
    std::int16_t valueClass;
    double value;
    DeclEntity* type;
  };
  // Object and type prefixes differ in the class they give. X'Size and X'Alignment give class 4
  // while Integer'Size gives 3, and X'Base is refused where Integer'Base is accepted. The package
  // P as prefix is refused for Size, Alignment, Position and Access. X'Access is accepted with
  // class 4 and no result type.
  const Case cases[] = {
      {"Float'Digits", floatType, "digits", 0, 3, 1, ui},
      {"F'Digits", f, "digits", 0, 3, 1, ui},
      {"Integer'Digits", integerType, "digits", ADAATT_BAD_PREFIX, 0, 0, nullptr},
      {"X'Size", x, "size", 0, 4, 0, ui},
      {"Integer'Size", integerType, "size", 0, 3, 0, ui},
      {"P'Size", user, "size", ADAATT_BAD_PREFIX, 0, 0, nullptr},
      {"X'Alignment", x, "alignment", 0, 4, 0, ui},
      {"P'Alignment", user, "alignment", ADAATT_BAD_PREFIX, 0, 0, nullptr},
      {"Money'Delta", fixed, "delta", 0, 3, 0, uf},
      {"Money'Aft", fixed, "aft", 0, 3, 1, ui},
      {"Float'Aft", floatType, "aft", ADAATT_BAD_PREFIX, 0, 0, nullptr},
      {"Money'Small", fixed, "small", 0, 1, 0, uf},
      {"Float'Epsilon", floatType, "epsilon", 0, 3, 0, uf},
      {"Money'Epsilon", fixed, "epsilon", ADAATT_BAD_PREFIX, 0, 0, nullptr},
      {"Integer'Width", integerType, "width", 0, 3, 0, ui},
      {"Money'Width", fixed, "width", ADAATT_BAD_PREFIX, 0, 0, nullptr},
      {"X'Constrained", x, "constrained", 0, 4, 0, boolean_},
      {"Integer'Constrained", integerType, "constrained", 0, 3, 0, boolean_},
      {"X'Valid", x, "valid", 0, 4, 0, boolean_},
      {"Integer'Base", integerType, "base", 0, 4, 0, integerType.decl},
      {"X'Base", x, "base", ADAATT_BAD_PREFIX, 0, 0, nullptr},
      {"Integer'Modulus", integerType, "modulus", 0, 3, 0, ui},
      {"Float'Modulus", floatType, "modulus", ADAATT_BAD_PREFIX, 0, 0, nullptr},
      {"X'Position", x, "position", 0, 3, 0, ui},
      {"P'Position", user, "position", ADAATT_BAD_PREFIX, 0, 0, nullptr},
      {"X'Tag", x, "tag", ADAATT_BAD_PREFIX, 0, 0, nullptr},
      {"X'Identity", x, "identity", ADAATT_BAD_PREFIX, 0, 0, nullptr},
      {"X'Terminated", x, "terminated", ADAATT_BAD_PREFIX, 0, 0, nullptr},
      {"Integer'Storage_Size", integerType, "storage_size", ADAATT_BAD_PREFIX, 0, 0, nullptr},
      {"Integer'Storage_Pool", integerType, "storage_pool", ADAATT_BAD_PREFIX, 0, 0, nullptr},
      {"P'Access", user, "access", ADAATT_BAD_PREFIX, 0, 0, nullptr},
      {"X'Access", x, "access", 0, 4, 0, nullptr},
  };
  // Every case goes through the same evaluate helper, so the rows differ only in their data.
  for (const Case& c : cases) {
    Outcome o = evaluate(c.prefix, c.designator);
    EXPECT_EQ(o.code, c.code) << c.what;
    // A refused case skips the output checks, since its outputs are not part of what the module
    // promises.
    if (c.code != 0) continue;
    EXPECT_EQ(o.valueClass, c.valueClass) << c.what;
    EXPECT_EQ(o.value, c.value) << c.what;
    EXPECT_EQ(o.type, c.type) << c.what;
    // The attribute output must be the very declaration that the attribute table holds for the
    // designator.
    EXPECT_EQ(o.attribute, attributeDecl(c.designator)) << c.what;
  }
}

// Each attribute whose result depends on an absent predefined type returns its own code, not the
// generic ADAATT_BAD_PREFIX.
TEST_F(Attr, MissingPredefinedTypesGiveTheAttributesOwnCodes) {
  // The fixture has no package system, no ada.tags and no wide_string.
  ASYMHandle x = variable("X", integerType);
  // The second argument 1 makes Shape tagged. On the untagged X, Tag is refused as a bad prefix
  // instead.
  ASYMHandle tagged = recordType("Shape", 1);
  EXPECT_EQ(evaluate(x, "address").code, ADAATT_NO_ADDRESS);
  EXPECT_EQ(evaluate(x, "bit_order").code, ADAATT_NO_BIT_ORDER);
  EXPECT_EQ(evaluate(tagged, "tag").code, ADAATT_NO_TAG);
  // External_Tag is still accepted even though Tag on the same prefix reports ADAATT_NO_TAG.
  EXPECT_EQ(evaluate(tagged, "external_tag").code, 0);
  // Wide_Image is refused with ADAATT_NO_STRING even through the parameterised entry point.
  EXPECT_EQ(scalar(integerType, "wide_image").code, ADAATT_NO_STRING);
  // None of the refusals above may leave an error in the symbol module.
  EXPECT_EQ(asymErrGet(), 0);
  // ast_handler and type_class fall back to no type.
  Outcome o = evaluate(x, "type_class");
  EXPECT_EQ(o.code, 0);
  // Type_Class still yields class 3 even though it has no result type.
  EXPECT_EQ(o.valueClass, 3);
  // The package bit order still refuses a package prefix first.
  EXPECT_EQ(evaluate(user, "bit_order").code, ADAATT_BAD_PREFIX);
}

// First, Last, Range and Length on scalar types, array types, array objects, a package and an
// unknown entity.
TEST_F(Attr, BoundsOfScalarsAndArrayDimensions) {
  ASYMHandle vector = arrayType("Vector", 1);
  ASYMHandle matrix = arrayType("Matrix", 2);
  ASYMHandle x = variable("X", integerType);
  ASYMHandle v = variable("V", vector);

  // Integer'First with no parameter gives class 3, value 1, typed by Integer itself. Integer'Last
  // gives value 0.
  Outcome o = scalar(integerType, "first");
  EXPECT_EQ(o.code, 0);
  EXPECT_EQ(o.valueClass, 3);
  EXPECT_EQ(o.value, 1);
  EXPECT_EQ(o.type, integerType.decl);
  o = scalar(integerType, "last");
  EXPECT_EQ(o.value, 0);
  // A scalar bound needs a type prefix and no parameter.
  EXPECT_EQ(scalar(x, "first").code, ADAATT_BAD_PREFIX);
  // A scalar bound takes no parameter, so even a universal_integer 1 makes the call fail with
  // ADAATT_BAD_PARAM.
  EXPECT_EQ(scalar(integerType, "first", arg(universalInteger, 1)).code, ADAATT_BAD_PARAM);

  // For an array, the parameter picks the dimension, and the result is typed by that dimension's
  // index type, Integer here.
  o = scalar(vector, "first", arg(universalInteger, 1));
  EXPECT_EQ(o.code, 0);
  EXPECT_EQ(o.valueClass, 3);
  EXPECT_EQ(o.type, integerType.decl);
  // A dimension outside 1 .. the array's dimension count is refused as a bad prefix, so 2 fails on
  // the one-dimensional Vector and 0 fails on any array. A dimension typed Integer rather than
  // universal_integer is a bad parameter.
  EXPECT_EQ(scalar(vector, "first", arg(universalInteger, 2)).code, ADAATT_BAD_PREFIX);
  EXPECT_EQ(scalar(vector, "first", arg(universalInteger, 0)).code, ADAATT_BAD_PREFIX);
  EXPECT_EQ(scalar(vector, "first", arg(integerType.decl, 1)).code, ADAATT_BAD_PARAM);
  // Matrix has two dimensions, so Matrix'Last(2) is in range. An array object such as V needs no
  // dimension.
  EXPECT_EQ(scalar(matrix, "last", arg(universalInteger, 2)).code, 0);
  EXPECT_EQ(scalar(v, "last").code, 0);
  // Range gives class 4 rather than the class 3 of First and Last. It is accepted on the scalar
  // object X even though X'First is refused.
  o = scalar(matrix, "range", arg(universalInteger, 2));
  EXPECT_EQ(o.code, 0);
  EXPECT_EQ(o.valueClass, 4);
  EXPECT_EQ(o.type, integerType.decl);
  o = scalar(x, "range");
  EXPECT_EQ(o.valueClass, 4);
  EXPECT_EQ(o.type, integerType.decl);
  // The package P is no array or scalar type, so its bounds are refused.
  EXPECT_EQ(scalar(user, "first").code, ADAATT_BAD_PREFIX);

  // Length: 1 for a constrained array (whose parameter must be
  // universal_integer), 0 for an unconstrained one whatever its parameter.
  ASYMHandle row = constrainedArray("Row");
  // Row'Length with no parameter gives 1 typed universal_integer. Vector'Length gives 0 even with
  // an Integer-typed parameter, which Row refuses.
  o = scalar(row, "length");
  EXPECT_EQ(o.code, 0);
  EXPECT_EQ(o.value, 1);
  EXPECT_EQ(o.type, universalInteger);
  EXPECT_EQ(scalar(row, "length", arg(integerType.decl, 1)).code, ADAATT_BAD_PARAM);
  o = scalar(vector, "length", arg(integerType.decl, 1));
  EXPECT_EQ(o.code, 0);
  EXPECT_EQ(o.value, 0);
  // A scalar type has no Length.
  EXPECT_EQ(scalar(integerType, "length").code, ADAATT_BAD_PREFIX);

  // The unknown entity as prefix.
  DeclEntity* unknown =
      make([&](DeclEntity** o) { acUnknownEntityCreate(store, userDecl, memString("Mystery", "test"), 0, o); });
  // The unknown entity is entered into P as an object so that it can serve as an attribute prefix.
  ASYMHandle uh;
  ASSERT_EQ(asymAddSymbol(user, "Mystery", unknown, unknown, ASYM_OBJECT, &uh), 0);
  // An unknown entity prefix is accepted for First, giving class 3 typed universal_integer rather
  // than an index type.
  o = scalar(uh, "first");
  EXPECT_EQ(o.code, 0);
  EXPECT_EQ(o.valueClass, 3);
  EXPECT_EQ(o.type, universalInteger);
}

// With this resolver, Integer and universal_integer are compatible, but Float and Integer are not.
// Each case below shows which parameter is held against which type.
TEST_F(Attr, ParametersAreCheckedAgainstThePrefixType) {
  // The resolver's compatibility: a type with itself and with
  // universal_integer.
  decResolverSet(DecResolver{.typesCompatible = [](DeclEntity* a, DeclEntity* b) {
    // The lambda returns 1 when the types are the same or either one is the store's
    // universal_integer. For example, (Integer, universal_integer) gives 1 and (Float, Integer)
    // gives 0.
    return static_cast<int>(a == b || a == decStore()->universalInteger || b == decStore()->universalInteger);
  }});
  DeclEntity* ui = universalInteger;
  // Max(3, 5) is folded to 5 and typed by the prefix Integer, and Min(3, 5) to 3.
  Outcome o = scalar(integerType, "max", arg(ui, 3), arg(ui, 5));
  EXPECT_EQ(o.code, 0);
  EXPECT_EQ(o.valueClass, 3);
  EXPECT_EQ(o.value, 5);
  EXPECT_EQ(o.type, integerType.decl);
  EXPECT_EQ(o.attribute, attributeDecl("max"));
  EXPECT_EQ(scalar(integerType, "min", arg(ui, 3), arg(ui, 5)).value, 3);
  // A Float second argument cannot match Integer, so the call fails with ADAATT_BAD_PARAM.
  EXPECT_EQ(scalar(integerType, "max", arg(ui, 3), arg(floatType.decl, 5, 1)).code, ADAATT_BAD_PARAM);

  ASYMHandle f = variable("F", floatType);
  // Scaling takes a value of the prefix type and then a universal_integer. An Integer-typed second
  // argument is refused here, even though this resolver counts Integer compatible with
  // universal_integer.
  EXPECT_EQ(scalar(floatType, "scaling", arg(floatType.decl, 1, 1), arg(ui, 2)).code, 0);
  EXPECT_EQ(scalar(floatType, "scaling", arg(floatType.decl, 1, 1), arg(integerType.decl, 2)).code,
            ADAATT_BAD_PARAM);
  // With a Float object prefix it is the Integer parameter that is refused. With an Integer type
  // prefix, the prefix is refused before the parameter is looked at.
  EXPECT_EQ(scalar(f, "floor", arg(integerType.decl, 1)).code, ADAATT_BAD_PARAM);
  EXPECT_EQ(scalar(integerType, "floor", arg(integerType.decl, 1)).code, ADAATT_BAD_PREFIX);

  ASYMHandle fixed = fixedType("Money");
  // Fixed_Value is typed by its fixed point prefix. A Float prefix, or a missing parameter, gives
  // ADAATT_BAD_PARAM.
  EXPECT_EQ(scalar(fixed, "fixed_value", arg(integerType.decl, 1)).type, fixed.decl);
  EXPECT_EQ(scalar(floatType, "fixed_value", arg(integerType.decl, 1)).code, ADAATT_BAD_PARAM);
  EXPECT_EQ(scalar(fixed, "fixed_value").code, ADAATT_BAD_PARAM);
  // Integer_Value accepts a fixed point argument but refuses an Integer one.
  EXPECT_EQ(scalar(integerType, "integer_value", arg(fixed.decl, 1, 1)).code, 0);
  EXPECT_EQ(scalar(integerType, "integer_value", arg(integerType.decl, 1)).code, ADAATT_BAD_PARAM);

  // Image of an Integer is typed String. Value needs a String argument and is typed by the prefix.
  // Val refuses a Float argument.
  o = scalar(integerType, "image", arg(integerType.decl, 1));
  EXPECT_EQ(o.code, 0);
  EXPECT_EQ(o.type, stringType.decl);
  EXPECT_EQ(scalar(integerType, "value", arg(stringType.decl, 0)).type, integerType.decl);
  EXPECT_EQ(scalar(integerType, "value", arg(integerType.decl, 0)).code, ADAATT_BAD_PARAM);
  EXPECT_EQ(scalar(integerType, "val", arg(floatType.decl, 0, 1)).code, ADAATT_BAD_PARAM);
  // Succ keeps class 3 and the prefix type Integer.
  o = scalar(integerType, "succ", arg(ui, 1));
  EXPECT_EQ(o.valueClass, 3);
  EXPECT_EQ(o.type, integerType.decl);
  // Write gets its item as the second parameter with no first one. A Float item against an Integer
  // prefix is refused, and an object prefix is refused as well.
  EXPECT_EQ(scalar(integerType, "write", nullptr, arg(integerType.decl, 1)).code, 0);
  EXPECT_EQ(scalar(integerType, "write", nullptr, arg(floatType.decl, 1, 1)).code, ADAATT_BAD_PARAM);
  EXPECT_EQ(scalar(variable("X", integerType), "write").code, ADAATT_BAD_PREFIX);
}

// Definition clauses: the prefix, the attribute, its rule and what the
// declaration semantics record.
TEST_F(Attr, DefinitionClauses) {
  // Builds prefix'designator, applies it as a definition clause with the given value, then frees
  // the value, so each expression passed to clause is released here whatever the code returned.
  auto clause = [&](const ASYMHandle& prefix, const char* designator, RslvExpr* value) {
    AttrRef a = attr(prefix, designator);
    int code = adaatt_Representation(a.get(), value);
    rslvFreeExpr(value);
    return code;
  };
  // A type that is declared but not yet defined stays DK_INCOMPLETE_TYPE, and no Size clause is
  // taken for it.
  ASYMHandle incomplete = declare(user, "Later");
  ASSERT_EQ(incomplete.decl->kind, DK_INCOMPLETE_TYPE);
  EXPECT_EQ(clause(incomplete, "size", literal("32")), ADAATT_BAD_PREFIX);
  // An unknown designator gives ADAATT_UNKNOWN. A known attribute that has no clause form, such as
  // First, gives ADAATT_NOT_VALID_HERE. A package prefix is refused.
  EXPECT_EQ(clause(integerType, "foo", literal("32")), ADAATT_UNKNOWN);
  EXPECT_EQ(clause(integerType, "first", literal("32")), ADAATT_NOT_VALID_HERE);
  EXPECT_EQ(clause(user, "size", literal("32")), ADAATT_BAD_PREFIX);

  // A size clause records the value; a non-static one is refused.
  ASYMHandle small = declare(user, "Small");
  // Small is an integer type over 0 .. 7. Its Size clause of 3 is recorded as the text "3" under
  // the info key "size".
  ASSERT_EQ(decIntegerTyDef(small, range("0", "7"), 3, 4), 0);
  EXPECT_EQ(clause(small, "size", literal("3")), 0);
  EXPECT_EQ(take(alDeclInfoText(small.decl, "size")), "3");
  // This literal has value class 4, where the fixture's static arguments use 3, and the clause is
  // refused as not static.
  RslvExpr* variableValue = rslvCreateExprNumericLiteral("N", integerType.decl, 4, 0, user);
  EXPECT_EQ(clause(small, "size", variableValue), ADAATT_NOT_STATIC);
  // A name that was never resolved gives its own code, and the resolver error stays clear.
  EXPECT_EQ(clause(small, "size", unresolved("N")), ADAATT_CLAUSE_UNRESOLVED);
  EXPECT_EQ(rslvErrGet(), 0);
  // A type check that fails with resolver error 102 turns the clause into ADAATT_CLAUSE_TYPE. The
  // empty resolver is restored right after so that later clauses are checked normally.
  decResolverSet(DecResolver{.exprTypeCheck = [](RslvExpr* e) { return rslv_ErrSet(102, e->text); }});
  EXPECT_EQ(clause(small, "size", literal("3")), ADAATT_CLAUSE_TYPE);
  decResolverSet(DecResolver{});

  ASYMHandle vector = arrayType("Vector", 1);
  // Component_Size is recorded under the info key "cmpon_size" and is refused for the scalar type
  // Small.
  EXPECT_EQ(clause(vector, "component_size", literal("16")), 0);
  EXPECT_EQ(take(alDeclInfoText(vector.decl, "cmpon_size")), "16");
  EXPECT_EQ(clause(small, "component_size", literal("16")), ADAATT_BAD_PREFIX);

  // small: a fixed point type and a real static expression.
  ASYMHandle fixed = fixedType("Money");
  // Small needs a fixed point prefix. The 0.01 literal is typed universal_float. A failing real
  // check (error 130) gives ADAATT_CLAUSE_NOT_REAL, and the resolver is reset afterwards.
  EXPECT_EQ(clause(fixed, "small", rslvCreateExprNumericLiteral("0.01", store->universalFloat, 1, 0.01, user)), 0);
  EXPECT_EQ(clause(small, "small", literal("1")), ADAATT_BAD_PREFIX);
  decResolverSet(DecResolver{.exprRealCheck = [](RslvExpr* e) { return rslv_ErrSet(130, e->text); }});
  EXPECT_EQ(clause(fixed, "small", literal("1")), ADAATT_CLAUSE_NOT_REAL);
  decResolverSet(DecResolver{});

  // storage_pool only for access types, stream attributes only for types.
  ASYMHandle record = recordType("Rec", 0);
  // Storage_Pool and Storage_Size are refused on a record type. Read is refused on the object X
  // but taken on the record. Alignment is taken on an object and Machine_Radix on a record.
  EXPECT_EQ(clause(record, "storage_pool", literal("1")), ADAATT_BAD_PREFIX);
  ASYMHandle x = variable("X", integerType);
  EXPECT_EQ(clause(x, "read", literal("1")), ADAATT_BAD_PREFIX);
  EXPECT_EQ(clause(record, "read", literal("1")), 0);
  EXPECT_EQ(clause(x, "alignment", literal("4")), 0);
  EXPECT_EQ(clause(record, "machine_radix", literal("2")), 0);
  EXPECT_EQ(clause(record, "storage_size", literal("2")), ADAATT_BAD_PREFIX);

  // external_tag: a tagged type and a static string.
  decResolverSet(DecResolver{.exprToType = [](RslvExpr* e, DeclEntity* type) {
    // The conversion succeeds only when the expression's resolved type is exactly the target.
    // Otherwise it sets resolver error 101.
    return e->resolved->type == type ? 0 : rslv_ErrSet(101, e->text);
  }});
  ASYMHandle tagged = recordType("Shape", 1);
  // A resolved expression of type String, so it meets the exprToType hook above. The untyped
  // literal 1 does not, and fails with ADAATT_TAG_NOT_STRING.
  RslvExpr* tag = rslvCreateExprResolved(
      text("\"shape\""), rslvCreateResolvedRecord(stringType.decl, ASYMHandle{}, ASYMHandle{}, nullptr, 5, 0), user);
  EXPECT_EQ(clause(tagged, "external_tag", tag), 0);
  EXPECT_EQ(clause(tagged, "external_tag", literal("1")), ADAATT_TAG_NOT_STRING);
  EXPECT_EQ(clause(record, "external_tag", literal("1")), ADAATT_BAD_PREFIX);
  // After all the clauses, including the refused External_Tag, the resolver error must be clear.
  EXPECT_EQ(rslvErrGet(), 0);
}

}  // namespace
}  // namespace attrtest
