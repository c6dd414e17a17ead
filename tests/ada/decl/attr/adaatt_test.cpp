// The attribute table, the evaluation steps every attribute shares, the
// attributes of package Standard, T'Class and attributes used as functions.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "attr_fixture.h"

namespace attrtest {
namespace {

// Looks up every name of the three groups. Each must exist with its parameter count, be a
// DK_ATTRIBUTE with no parent and carry its own name.
TEST_F(Attr, TableHoldsEveryAttributeOnceWithItsParameterCount) {
  const char* const oneParam[] = {"ceiling", "exponent", "first", "fixed_value", "floor", "fraction", "image",
                                  "input", "integer_value", "last", "length", "machine", "model", "pos", "pred",
                                  "range", "round", "rounding", "succ", "truncation", "unbiased_rounding", "val",
                                  "value", "wide_image", "wide_value"};
  const char* const twoParams[] = {"adjacent", "compose", "copy_sign", "leading_part", "max", "min",
                                   "output", "read", "remainder", "scaling", "write"};
  const char* const noParams[] = {"access", "address", "size", "digits", "class", "model_mantissa", "width",
                                  "unchecked_access", "max_size_in_storage_elements", "storage_pool"};
  // Collecting the declarations in a set shows that no two names share one.
  std::set<DeclEntity*> decls;
  auto check = [&](const char* name, int expected) {
    DeclEntity* d = nullptr;
    // count starts at -1, so a lookup that never writes it fails the count check.
    int count = -1;
    ASSERT_EQ(adaattLookup(name, &d, &count), 1) << name;
    EXPECT_EQ(count, expected) << name;
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->kind, DK_ATTRIBUTE) << name;
    EXPECT_EQ(d->parent, nullptr);
    EXPECT_STREQ(d->name, name);
    decls.insert(d);
  };
  for (const char* n : oneParam) check(n, 1);
  for (const char* n : twoParams) check(n, 2);
  for (const char* n : noParams) check(n, 0);
  // The set's size equals the 46 names only if every lookup gave a distinct declaration.
  EXPECT_EQ(decls.size(), std::size(oneParam) + std::size(twoParams) + std::size(noParams));

  // Exact, lower-case names only; a name is entered once.
  EXPECT_EQ(adaattLookup("First", nullptr, nullptr), 0);
  // Standard's own attributes, such as Word_Size, are answered by evaluation and are not entries
  // in this table.
  EXPECT_EQ(adaattLookup("word_size", nullptr, nullptr), 0);
  // Adding an existing name fails. A new name is found right after it is added. Null output
  // pointers are accepted by the lookup.
  EXPECT_NE(adaatt_Add("size", 0), 0);
  EXPECT_EQ(adaatt_Add("extra", 1), 0);
  EXPECT_EQ(adaattLookup("extra", nullptr, nullptr), 1);
}

// Each is evaluated on package Standard and gives a fixed number, for example Word_Size 32 typed
// universal_integer. Abort_Signal gives class 4 and no type. None has a table declaration, so the
// attribute output stays null.
TEST_F(Attr, AttributesOfPackageStandard) {
  struct Case {
    const char* name;
    std::int16_t valueClass;
    double value;
    bool typed;
  };
  const Case cases[] = {
      {"word_size", 3, 32, true},         {"storage_unit", 3, 8, true},  {"address_size", 3, 64, true},
      {"default_bit_order", 3, 1, true},  {"max_priority", 3, 10, true}, {"max_interrupt_priority", 3, 10, true},
      {"maximum_alignment", 3, 10, true}, {"tick", 3, 1, true},          {"abort_signal", 4, 0, false},
  };
  for (const Case& c : cases) {
    Outcome o = evaluate(std_, c.name);
    EXPECT_EQ(o.code, 0) << c.name;
    EXPECT_EQ(o.valueClass, c.valueClass) << c.name;
    EXPECT_EQ(o.value, c.value) << c.name;
    EXPECT_EQ(o.type, c.typed ? universalInteger : nullptr) << c.name;
    EXPECT_EQ(o.attribute, nullptr) << c.name;
  }
  // Unknown names, on Standard and elsewhere; Standard's own names on another
  // prefix.
  EXPECT_EQ(evaluate(std_, "foo").code, ADAATT_UNKNOWN);
  // The code of the last failed evaluation stays readable through adaattErrGet until
  // adaattErrClear.
  EXPECT_EQ(adaattErrGet(), ADAATT_UNKNOWN);
  ASYMHandle x = variable("X", integerType);
  EXPECT_EQ(evaluate(x, "foo").code, ADAATT_UNKNOWN);
  // Standard's names mean nothing on another prefix.
  EXPECT_EQ(evaluate(user, "word_size").code, ADAATT_UNKNOWN);
  adaattErrClear();
  EXPECT_EQ(adaattErrGet(), 0);
}

TEST_F(Attr, EvaluationStepsSharedByEveryAttribute) {
  ASYMHandle x = variable("X", integerType);

  // An attribute that takes parameters: 105, the designator knows its
  // declaration, the outputs keep their initial values.
  AttrRef first = attr(x, "first");
  // Outcome starts every output at -1, so class 4 and value 0 show that adaattEvaluate writes its
  // initial outputs even when it returns ADAATT_NEEDS_PARAMS. It also stores the attribute
  // declaration in the designator's word.
  Outcome o = evaluate(first.get());
  EXPECT_EQ(o.code, ADAATT_NEEDS_PARAMS);
  EXPECT_EQ(first->designator->word, reinterpret_cast<std::intptr_t>(attributeDecl("first")));
  EXPECT_EQ(o.valueClass, 4);
  EXPECT_EQ(o.value, 0);
  EXPECT_EQ(o.attribute, nullptr);

  // model_mantissa has no rule: the initial outputs with its declaration.
  o = evaluate(floatType, "model_mantissa");
  EXPECT_EQ(o.code, 0);
  EXPECT_EQ(o.valueClass, 4);
  EXPECT_EQ(o.type, nullptr);
  EXPECT_EQ(o.attribute, attributeDecl("model_mantissa"));

  // A prefix without resolution, or resolved to nothing.
  AttrRef bare(rslvCreateAttr(rslvCreateNameSimN(text("Y"), user, 1, 1), rslvCreateAttrDsgSimN("size", 1, 3)));
  // A prefix that carries no resolution, or a null handle, is a bad prefix for both entry points.
  EXPECT_EQ(evaluate(bare.get()).code, ADAATT_BAD_PREFIX);
  EXPECT_EQ(evaluate(ASYMHandle{}, "size").code, ADAATT_BAD_PREFIX);
  Outcome s;
  EXPECT_EQ(adaatt_ScalarAttr(bare.get(), nullptr, nullptr, &s.valueClass, &s.value, &s.type, &s.attribute),
            ADAATT_BAD_PREFIX);

  // A parameter without resolution.
  RslvExpr* unresolvedParam = unresolved("N");
  // An unresolved parameter is refused as a bad prefix, not as a bad parameter. The scalar helper
  // still frees it.
  EXPECT_EQ(scalar(integerType, "image", unresolvedParam).code, ADAATT_BAD_PREFIX);

  // With parameters, an attribute without such a rule leaves the outputs.
  o = scalar(integerType, "size");
  EXPECT_EQ(o.code, 0);
  EXPECT_EQ(o.valueClass, -1);
  EXPECT_EQ(o.attribute, attributeDecl("size"));
  EXPECT_EQ(scalar(integerType, "foo").code, ADAATT_UNKNOWN);
}

// A function name alone and a call of that function are different prefixes, even though both
// resolve to the same symbol.
TEST_F(Attr, PrefixOfAFunctionCallIsItsResultType) {
  DeclEntity* f = function(userDecl, "Make", floatType.decl);
  ASYMHandle fh;
  ASSERT_EQ(asymAddSymbol(user, "Make", f, f, ASYM_FUNCTION, &fh), 0);
  asymObjectTypeSet(fh, floatType.decl);
  ASSERT_EQ(asymHandleType(fh), floatType.decl);
  // Make'Digits names the function itself: a function is no object or type.
  EXPECT_EQ(evaluate(fh, "digits").code, ADAATT_BAD_PREFIX);
  // Make(...)'Digits: the call's result is the prefix.
  RslvResolved* r = rslvCreateResolvedRecord(floatType.decl, fh, fh, nullptr, 4, 0);
  // The name's resolved record carries the result type Float, and that type is what Digits is
  // asked of.
  AttrRef call(rslvCreateAttr(rslvCreateNameResolved(text("Make (1)"), user, 1, 1, r),
                              rslvCreateAttrDsgSimN("digits", 1, 10)));
  Outcome o = evaluate(call.get());
  EXPECT_EQ(o.code, 0);
  EXPECT_EQ(o.valueClass, 3);
  EXPECT_EQ(o.type, universalInteger);
}

TEST_F(Attr, ClassNamesTheClassWideTypeOfATaggedType) {
  ASYMHandle tagged = recordType("Shape", 1);
  AttrRef ref = attr(tagged, "class");
  ASYMHandle classWide;
  DeclEntity* decl = nullptr;
  // For a tagged type, adaattClass yields the class-wide type's handle and the Class declaration.
  ASSERT_EQ(adaattClass(ref.get(), &classWide, &decl), 0);
  EXPECT_EQ(classWide.decl->kind, DK_CLASS_WIDE_TYPE);
  EXPECT_EQ(decl, attributeDecl("class"));
  // Evaluated as an attribute: no value, the class-wide type.
  Outcome o = evaluate(tagged, "class");
  EXPECT_EQ(o.code, 0);
  EXPECT_EQ(o.type, classWide.decl);

  ASYMHandle plain = recordType("Plain", 0);
  AttrRef untagged = attr(plain, "class");
  // The outputs still hold the earlier class-wide type, so this also checks that a refusal resets
  // them to a null handle and a null declaration.
  EXPECT_EQ(adaattClass(untagged.get(), &classWide, &decl), ADAATT_BAD_PREFIX);
  EXPECT_TRUE(asymHandleIsNull(classWide));
  EXPECT_EQ(decl, nullptr);
  EXPECT_EQ(evaluate(plain, "class").code, ADAATT_BAD_PREFIX);
  // An object is no type mark.
  AttrRef object = attr(variable("S", tagged), "class");
  // A tagged object is refused, because Class needs a type mark.
  EXPECT_EQ(adaattClass(object.get(), &classWide, &decl), ADAATT_BAD_PREFIX);
}

// Each case checks a subprogram's profile against the attribute applied to Integer. The matched
// function's result type is returned, and type stays null on refusal.
TEST_F(Attr, AttributesUsedAsFunctionsMatchAProfile) {
  // function F (X : P) return R, as the symbol tables hold it.
  auto fn = [&](const char* name, std::initializer_list<DeclEntity*> params, DeclEntity* result, int mode = 2) {
    // The function's result type is set both on its declaration and as the symbol's object type.
    DeclEntity* f = function(userDecl, name, result);
    ASYMHandle h;
    EXPECT_EQ(asymAddSymbol(user, name, f, f, ASYM_FUNCTION, &h), 0);
    asymObjectTypeSet(h, result);
    int i = 0;
    // Parameters are named X1, X2, ... in order, all with the given mode, which is 2 unless
    // stated.
    for (DeclEntity* p : params) {
      std::string x = "X" + std::to_string(++i);
      asymAddParam(h, param(f, x.c_str(), p, mode), x.c_str(), mode, p, 0, 0);
    }
    return h;
  };
  DeclEntity* integer = integerType.decl;
  DeclEntity* string = stringType.decl;
  struct Case {
    const char* designator;
    ASYMHandle subprogram;
    int code;
    DeclEntity* type;
  };
  const Case cases[] = {
      {"image", fn("Img", {integer}, string), 0, string},
      {"image", fn("Img2", {integer, integer}, string), ADAATT_NOT_VALID_HERE, nullptr},
      {"image", fn("Img3", {integer}, integer), ADAATT_NOT_VALID_HERE, nullptr},
      {"value", fn("Val", {string}, integer), 0, integer},
      {"succ", fn("Next", {integer}, integer), 0, integer},
      {"pred", fn("Prev", {integer}, string), ADAATT_NOT_VALID_HERE, nullptr},
      {"succ", fn("Next2", {integer}, integer, 3), ADAATT_NOT_VALID_HERE, nullptr},
      {"pos", fn("Pos", {integer}, integer), ADAATT_NOT_VALID_HERE, nullptr},
  };
  for (const Case& c : cases) {
    AttrRef a = attr(integerType, c.designator);
    DeclEntity* type = nullptr;
    // The cases refuse a second parameter, a wrong result type and mode 3. Pos is refused even
    // with an Integer to Integer profile.
    EXPECT_EQ(adaatt_ScalarFunctionAttr(a.get(), c.subprogram, &type), c.code) << c.designator;
    EXPECT_EQ(type, c.type) << c.designator;
  }
  // A procedure is no function.
  DeclEntity* p = procedure(userDecl, "Proc");
  ASYMHandle ph;
  asymAddSymbol(user, "Proc", p, p, ASYM_PROCEDURE, &ph);
  AttrRef a = attr(integerType, "succ");
  // A procedure symbol is refused, and a null type output is accepted on that path.
  EXPECT_EQ(adaatt_ScalarFunctionAttr(a.get(), ph, nullptr), ADAATT_NOT_VALID_HERE);
}

}  // namespace
}  // namespace attrtest
