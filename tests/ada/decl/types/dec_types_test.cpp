// Type declarations: the kinds and texts of type definitions, the operator
// classes each brings, class-wide types, arrays waiting for a private
// component type, the universal types and the error convention.
#include <gtest/gtest.h>

#include "dec_fixture.h"

namespace dectest {
namespace {

constexpr int kIntegerOps = DEC_OP_EQUALITY | DEC_OP_ORDERING | DEC_OP_ADDING | DEC_OP_INTEGER_MULTIPLYING |
                            DEC_OP_ABS | DEC_OP_EXPONENT;

// Each half checks one layer: first the fixed table that decRslvCodeMap consults, then
// decRslvErrTranslate, which turns the resolver's pending error into the DEC error state.
TEST(DecErrors, ResolutionCodesMapAndTheRestFail) {
  // Each pair is a resolver code and the DEC code decRslvCodeMap must return for it.
  const std::pair<int, int> map[] = {
      {101, 129}, {102, 113}, {103, 130}, {104, 128}, {105, 103}, {106, 127}, {107, 116},
      {108, 120}, {109, 132}, {110, 101}, {111, 125}, {112, 117}, {113, 102}, {114, 122},
      {115, 107}, {116, 112}, {118, 124}, {119, 119}, {120, 115}, {128, 118}, {129, 126},
      {130, 133}, {133, 134}, {134, 135}, {135, 136}, {137, 137}, {139, 138},
  };
  for (const auto& [rslv, dec] : map) EXPECT_EQ(decRslvCodeMap(rslv), dec) << rslv;
  // Zero means no mapping. The values just outside the table (0, 100, 140) and the gaps inside it
  // (117, 121, 127, 131, 132, 136, 138) all land there.
  for (int unmapped : {0, 100, 117, 121, 127, 131, 132, 136, 138, 140}) EXPECT_EQ(decRslvCodeMap(unmapped), 0);

  // This test uses plain TEST rather than the Dec fixture, so it starts the module with decInit
  // and ends it with dec_Finish itself.
  decInit(nullptr);
  // 116 is in the table, so translation moves the text over to DEC and clears the resolver's code,
  // as the next three checks show.
  rslv_ErrSet(116, "X + 1");
  EXPECT_EQ(decRslvErrTranslate(), DEC_NOT_STATIC);
  EXPECT_STREQ(decErrTextGet(), "X + 1");
  EXPECT_EQ(rslvErrGet(), 0);
  // 121 has no mapping. Translation falls back to DEC_FAILED with an empty text and leaves 121 in
  // the resolver, where rslvErrClear must drop it.
  rslv_ErrSet(121, "kept");
  EXPECT_EQ(decRslvErrTranslate(), DEC_FAILED);
  EXPECT_STREQ(decErrTextGet(), "");
  EXPECT_EQ(rslvErrGet(), 121);
  rslvErrClear();

  char* out = nullptr;
  // The current DEC error has an empty text, so the printed message is the prefix alone. The
  // caller owns out and frees it with memFree.
  EXPECT_EQ(decErrPrint("E: ", &out), DEC_FAILED);
  EXPECT_STREQ(out, "E: ");
  memFree(out, "test");
  decErrClear();
  out = nullptr;
  // With no current error, a null prefix yields the module's fixed message.
  decErrPrint(nullptr, &out);
  EXPECT_STREQ(out, "No current error in the  DEC module.");
  memFree(out, "test");
  dec_Finish();
}

TEST_F(Dec, SignedIntegerTypeTextKindAndOperators) {
  ASYMHandle t = declare(user, "T");
  // The error text at "range 1 .. N" below and the declText "1 .. N" show that the six-character
  // "range " prefix is cut off. Here that turns "range 1 .. 10" into "1 .. 10".
  ASSERT_EQ(decIntegerTyDef(t, range("1", "10"), 3, 4), 0);
  EXPECT_EQ(t.decl->kind, DK_SIGNED_TYPE);
  EXPECT_STREQ(t.decl->declText, "1 .. 10");
  EXPECT_EQ(mask(t), kIntegerOps);
  // operators counts the implicit declarations of that operator for t in the region. Each integer
  // operator needs at least one, and "and" has none because DEC_OP_LOGICAL is missing from the
  // mask.
  for (const char* op : {"=", "<", "+", "-", "*", "rem", "abs", "**"}) EXPECT_GT(operators(user, op, t), 0) << op;
  EXPECT_EQ(operators(user, "and", t), 0);

  // A range text of six characters or fewer leaves no text.
  ASYMHandle shortRange = declare(user, "S");
  RslvRng* r = range("1", "2");
  memFree(r->text, "test");
  // The text becomes exactly the six-character prefix, so nothing remains after it is cut off.
  r->text = text("range ");
  ASSERT_EQ(decIntegerTyDef(shortRange, r, 3, 4), 0);
  EXPECT_STREQ(shortRange.decl->declText, "");
}

TEST_F(Dec, IntegerBoundsMustResolveAndBeStatic) {
  // Without a resolver an unresolved bound stays so: RSLV 103, DEC 130.
  ASYMHandle a = declare(user, "A");
  // range takes either literal or unresolved bounds. With no resolver set, the unresolved N keeps
  // the type incomplete.
  EXPECT_EQ(decIntegerTyDef(a, range(literal("1"), unresolved("N")), 3, 4), DEC_AMBIGUOUS_EXPR);
  EXPECT_EQ(a.decl->kind, DK_INCOMPLETE_TYPE);

  // A resolver that resolves N to a variable: no static value, 112 with the
  // range text.
  decResolverSet(DecResolver{[](RslvExpr* e) {
    // A resolved record made with 4, 0 is taken as having no static value. The later resolver's 3,
    // 8 is accepted as static.
    e->resolved = rslvCreateResolvedRecord(nullptr, ASYMHandle{}, ASYMHandle{}, nullptr, 4, 0);
    return 0;
  }});
  ASYMHandle b = declare(user, "B");
  EXPECT_EQ(decIntegerTyDef(b, range(literal("1"), unresolved("N")), 3, 4), DEC_NOT_STATIC);
  // Unlike declText, the error text keeps the "range " prefix.
  EXPECT_STREQ(decErrTextGet(), "range 1 .. N");

  // One that finds a static value.
  decResolverSet(DecResolver{[](RslvExpr* e) {
    e->resolved = rslvCreateResolvedRecord(nullptr, ASYMHandle{}, ASYMHandle{}, nullptr, 3, 8);
    return 0;
  }});
  ASYMHandle c = declare(user, "C");
  EXPECT_EQ(decIntegerTyDef(c, range(literal("1"), unresolved("N")), 3, 4), 0);
  // declText keeps the bound as written (N), not the value the resolver found.
  EXPECT_STREQ(c.decl->declText, "1 .. N");

  // A failing resolver's code is translated.
  decResolverSet(DecResolver{[](RslvExpr*) { return rslv_ErrSet(102, "N"); }});
  ASYMHandle d = declare(user, "D");
  EXPECT_EQ(decIntegerTyDef(d, range(literal("1"), unresolved("N")), 3, 4), DEC_NOT_INTEGER);
}

TEST_F(Dec, ModularTypeKeepsItsStaticModulusAndLogicalOperators) {
  ASYMHandle m = declare(user, "M");
  // A static literal modulus is stored twice: as text and as the numeric value in decl->value.
  ASSERT_EQ(decModularTyDef(m, literal("256"), 3, 4), 0);
  EXPECT_EQ(m.decl->kind, DK_MODULAR_TYPE);
  EXPECT_STREQ(m.decl->declText, "256");
  EXPECT_EQ(m.decl->value, 256.0);
  EXPECT_EQ(mask(m), kIntegerOps | DEC_OP_LOGICAL);
  EXPECT_GT(operators(user, "xor", m), 0);

  // This is the same non-static resolver as in the integer test. For a modulus the error text is
  // the expression's own text, with no "range " prefix.
  decResolverSet(DecResolver{[](RslvExpr* e) {
    e->resolved = rslvCreateResolvedRecord(nullptr, ASYMHandle{}, ASYMHandle{}, nullptr, 4, 0);
    return 0;
  }});
  ASYMHandle n = declare(user, "N");
  EXPECT_EQ(decModularTyDef(n, unresolved("Size"), 3, 4), DEC_NOT_STATIC);
  EXPECT_STREQ(decErrTextGet(), "Size");
}

TEST_F(Dec, OnlyStandardsBooleanGetsLogicalOperators) {
  // boolean is the fixture's Standard Boolean. It is the only enumeration here whose mask includes
  // DEC_OP_LOGICAL.
  EXPECT_EQ(mask(boolean), DEC_OP_EQUALITY | DEC_OP_ORDERING | DEC_OP_LOGICAL);
  for (const char* op : {"=", "<", ">=", "and", "or", "xor", "not"}) {
    EXPECT_GT(operators(std_, op, boolean), 0) << op;
  }
  ASYMHandle mine = declare(user, "Boolean");
  // The null literal list still makes an enumeration type. Sharing Standard's name does not give
  // it Standard's logical operators.
  ASSERT_EQ(decEnumTyDef(mine, 3, 4, nullptr), 0);
  EXPECT_EQ(mine.decl->kind, DK_ENUM_TYPE);
  EXPECT_EQ(mask(mine), DEC_OP_EQUALITY | DEC_OP_ORDERING);
  EXPECT_EQ(operators(user, "and", mine), 0);
}

TEST_F(Dec, StandardsIntegerBringsTheRootTypesOperators) {
  // The fixture declared Standard's Integer after the universal types.
  ASYMHandle rootInteger;
  ASYMHandle rootReal;
  // Both root types are found through the Standard lookups. root_integer adds logical operators to
  // the integer set, and "and" is declared for it in Standard.
  ASSERT_EQ(asymStdRootInteger(&rootInteger), 0);
  ASSERT_EQ(asymStdRootReal(&rootReal), 0);
  EXPECT_EQ(mask(rootInteger), kIntegerOps | DEC_OP_LOGICAL);
  // root_real has plain and mixed multiplying but no integer multiplying, which sets it apart from
  // root_integer.
  EXPECT_EQ(mask(rootReal), DEC_OP_EQUALITY | DEC_OP_ORDERING | DEC_OP_ADDING | DEC_OP_MULTIPLYING |
                                DEC_OP_MIXED_MULTIPLYING | DEC_OP_ABS | DEC_OP_EXPONENT);
  EXPECT_GT(operators(std_, "and", rootInteger), 0);
}

// Records one call to the resolver's operator hook: the operator name, the left operand's
// declaration and the result type's declaration.
struct OperatorCall {
  std::string op;
  DeclEntity* left;
  DeclEntity* result;
};
// The hook lambda captures nothing and records here instead; the test clears it before each phase.
std::vector<OperatorCall> g_calls;

TEST_F(Dec, IntegerInStandardDeclaresUniversalFixedMultiplyingThroughTheResolver) {
  g_calls.clear();
  // The expression resolver is left null and only the operator hook is set. It records the call,
  // hands back a null handle through out, and reports success.
  decResolverSet(DecResolver{nullptr, [](const ASYMHandle&, const char* op, DeclEntity* left, DeclEntity*,
                                         const ASYMHandle& result, int, int, ASYMHandle* out) {
                               g_calls.push_back({op, left, result.decl});
                               *out = ASYMHandle{};
                               return 0;
                             }});
  // A second type named Integer in standard (110: the name is taken) still
  // counts as Standard's Integer; one elsewhere does not.
  int status = 0;
  // The name is taken in Standard, so the status is DEC_ALREADY_DECLARED, but a new declaration is
  // still returned for the definition step.
  ASYMHandle again = declare(std_, "integer", &status);
  EXPECT_EQ(status, DEC_ALREADY_DECLARED);
  // Defining an integer type in Standard as Integer makes exactly two hook calls, "*" then "/".
  // The first has universal_fixed as both left operand and result.
  ASSERT_EQ(decIntegerTyDef(again, range("0", "9"), 1, 1), 0);
  ASYMHandle fixed;
  asymStdUniversalFixed(&fixed);
  ASSERT_EQ(g_calls.size(), 2u);
  EXPECT_EQ(g_calls[0].op, "*");
  EXPECT_EQ(g_calls[1].op, "/");
  EXPECT_EQ(g_calls[0].left, fixed.decl);
  EXPECT_EQ(g_calls[0].result, fixed.decl);

  g_calls.clear();
  // The same definition in the user region makes no hook calls.
  ASSERT_EQ(decIntegerTyDef(declare(user, "Integer"), range("0", "9"), 1, 1), 0);
  EXPECT_TRUE(g_calls.empty());
}

TEST_F(Dec, UniversalTypesHaveTheirKindsAndTheStoreKnowsThem) {
  // _undefined_type is expected under DK_UNIVERSAL_INTEGER, the same kind as universal_integer.
  const std::pair<const char*, int> kinds[] = {
      {"universal_integer", DK_UNIVERSAL_INTEGER}, {"universal_fixed", DK_UNIVERSAL_FIXED},
      {"universal_float", DK_UNIVERSAL_FLOAT},     {"_undefined_type", DK_UNIVERSAL_INTEGER},
      {"root_integer", DK_ROOT_INTEGER},           {"root_real", DK_ROOT_REAL},
  };
  for (const auto& [name, kind] : kinds) {
    // Each name must appear exactly once among Standard's symbols and be marked predefined.
    std::vector<ASYMHandle> found = symbols(std_, name);
    ASSERT_EQ(found.size(), 1u) << name;
    EXPECT_EQ(found[0].decl->kind, kind) << name;
    EXPECT_EQ(found[0].decl->origin, DO_PREDEFINED) << name;
  }
  // The store also keeps direct pointers to the three universal declarations, reached by name
  // here.
  EXPECT_STREQ(store->universalInteger->name, "universal_integer");
  EXPECT_STREQ(store->universalFixed->name, "universal_fixed");
  EXPECT_STREQ(store->universalFloat->name, "universal_float");
}

TEST_F(Dec, AbstractUntaggedRecordIsRefusedAndCreatesNothing) {
  ASYMHandle r = declare(user, "R");
  DeclEntity* spec = nullptr;
  // The flags 1, 0 ask for an abstract record that is not tagged; the tagged test below passes 0,
  // 1. The refusal changes nothing: spec stays null, R stays incomplete, and no mask or class-wide
  // type appears.
  EXPECT_EQ(decRecTyDef(r, 3, 4, 1, 0, 0, &spec), DEC_ABSTRACT_UNTAGGED);
  EXPECT_EQ(spec, nullptr);
  EXPECT_EQ(r.decl->kind, DK_INCOMPLETE_TYPE);
  EXPECT_EQ(mask(r), 0);
  EXPECT_TRUE(symbols(user, "R'class").empty());
}

TEST_F(Dec, TaggedRecordGetsItsClassWideTypeOnceAcrossViews) {
  ASYMHandle t = declare(user, "T");
  DeclEntity* spec = nullptr;
  // For a tagged record, spec receives the specific type, which is T's own declaration.
  ASSERT_EQ(decRecTyDef(t, 3, 4, 0, 1, 0, &spec), 0);
  EXPECT_EQ(spec, t.decl);
  EXPECT_EQ(t.decl->kind, DK_RECORD_TYPE);
  // The class-wide type is named with the "'class" suffix and linked both ways: DR_CLASS_WIDE from
  // T and DR_SPECIFIC_TYPE back to T.
  std::vector<ASYMHandle> cw = symbols(user, "T'class");
  ASSERT_EQ(cw.size(), 1u);
  DeclEntity* classWide = cw[0].decl;
  EXPECT_EQ(classWide->kind, DK_CLASS_WIDE_TYPE);
  EXPECT_TRUE(acFlag(classWide, DF_IMPLICIT));
  EXPECT_TRUE(acFlag(classWide, DF_TAGGED));
  EXPECT_EQ(targets(t.decl, DR_CLASS_WIDE), std::vector<DeclEntity*>{classWide});
  EXPECT_EQ(targets(classWide, DR_SPECIFIC_TYPE), std::vector<DeclEntity*>{t.decl});
  // A tagged record gets only equality, with no ordering.
  EXPECT_EQ(mask(t), DEC_OP_EQUALITY);

  // A private tagged view made Q'class first; the full type reuses it and
  // gets no second "=".
  ASYMHandle partial = declare(user, "Q");
  // The tagged flag makes Q a private tagged view. decCreateClassType gives it Q'class, and
  // decPrivateOpsCreate gives it its "=", before any full declaration.
  acPrivateType(store, partial.decl, 0, 0, 1, 0, 0, nullptr);
  ASSERT_EQ(decCreateClassType(partial, 3, 4, nullptr, nullptr), 0);
  ASSERT_EQ(decPrivateOpsCreate(partial, 3, 4), 0);
  ASYMHandle full = declare(user, "Q");
  EXPECT_EQ(full.decl->kind, DK_INCOMPLETE_TYPE);
  ASSERT_NE(full.decl, partial.decl);
  // The full tagged record finds Q'class through the private view, so only one Q'class exists.
  // Because the partial view already has "=", the full view's mask stays 0.
  ASSERT_EQ(decRecTyDef(full, 5, 4, 0, 1, 0, nullptr), 0);
  cw = symbols(user, "Q'class");
  ASSERT_EQ(cw.size(), 1u);
  EXPECT_EQ(targets(full.decl, DR_CLASS_WIDE), std::vector<DeclEntity*>{cw[0].decl});
  EXPECT_EQ(mask(full), 0);
  EXPECT_EQ(operators(user, "=", full), 0);
}

TEST_F(Dec, ArrayOperatorsFollowTheComponentClass) {
  ASYMHandle rec = declare(user, "Rec");
  // An untagged, non-abstract record gets only equality, so arrays of it gain nothing beyond
  // equality and concatenation.
  ASSERT_EQ(decRecTyDef(rec, 3, 4, 0, 0, 0, nullptr), 0);
  struct Case {
    const char* name;
    ASYMHandle component;
    int extra;
  };
  // extra lists what each component class adds: Boolean adds ordering and logical, Integer adds
  // adding and ordering, and a record adds nothing.
  const Case cases[] = {
      {"Flags", boolean, DEC_OP_ORDERING | DEC_OP_LOGICAL},
      {"Counts", integerType, DEC_OP_ADDING | DEC_OP_ORDERING},
      {"Records", rec, 0},
  };
  for (const Case& c : cases) {
    ASYMHandle a = declare(user, c.name);
    // The index list owns its resolved names and frees them with rslvFreeName when destroyed.
    Ls* indexes = lsCBNew([](void* n) { rslvFreeName(static_cast<RslvName*>(n)); });
    RslvResolved* r = rslvCreateResolvedRecord(integerType.decl, integerType, ASYMHandle{}, nullptr, 4, 0);
    lsInsert(indexes, LS_LAST, rslvCreateNameResolved(text("Integer range <>"), user, 3, 20, r));
    // The 0 is the aliased flag. The private-component test passes 1 and sees "aliased" in the
    // text.
    ASSERT_EQ(decArrayTyDefUncnstrnd(a, indexes, 0, indication(c.component, "Elem"), 3, 4), 0) << c.name;
    EXPECT_EQ(a.decl->kind, DK_ARRAY_TYPE);
    EXPECT_STREQ(a.decl->declText, "array (Integer range <>) of Elem");
    EXPECT_EQ(targets(a.decl, DR_INDEX_TYPE), std::vector<DeclEntity*>{integerType.decl});
    EXPECT_EQ(targets(a.decl, DR_TYPED), std::vector<DeclEntity*>{c.component.decl});
    EXPECT_EQ(mask(a), DEC_OP_EQUALITY | DEC_OP_CONCAT | c.extra) << c.name;
    // Concatenation brings four "&" declarations for each array, whatever the component.
    EXPECT_EQ(operators(user, "&", a), 4) << c.name;
  }
}

TEST_F(Dec, ConstrainedArrayTakesItsIndexTypesFromItsRanges) {
  // The list owns its discrete ranges and frees them through rslv_CBFreeDscrRng.
  Ls* ranges = lsCBNew(rslv_CBFreeDscrRng);
  lsInsert(ranges, LS_LAST, rslvCreateDscrRngRng(range("1", "4")));
  ASYMHandle none;
  // No index subtype is named here. The index type comes from the range 1 .. 4 and turns out to be
  // Standard's Integer.
  RslvCArrDef* definition = rslvCreateCArrDef(text("array (1 .. 4) of Boolean"), text("(1 .. 4)"), ranges,
                                              nullptr, 0, indication(boolean, "Boolean"), none);
  ASYMHandle a = declare(user, "Row");
  // Applying the constrained definition makes an array flagged DF_CONSTRAINED, whose declText is
  // the whole definition text.
  decSubtyIndApply(a, definition, 3, 4);
  EXPECT_EQ(a.decl->kind, DK_ARRAY_TYPE);
  EXPECT_TRUE(acFlag(a.decl, DF_CONSTRAINED));
  EXPECT_STREQ(a.decl->declText, "array (1 .. 4) of Boolean");
  EXPECT_EQ(targets(a.decl, DR_INDEX_TYPE), std::vector<DeclEntity*>{integerType.decl});
  EXPECT_EQ(targets(a.decl, DR_TYPED), std::vector<DeclEntity*>{boolean.decl});
  EXPECT_EQ(mask(a), DEC_OP_EQUALITY | DEC_OP_CONCAT | DEC_OP_ORDERING | DEC_OP_LOGICAL);
}

TEST_F(Dec, ArrayOfAPrivateTypeWaitsForItsCompletion) {
  ASYMHandle partial = declare(user, "Item");
  // The tagged flag is 0, so Item is a private untagged view. decPrivateOpsCreate gives it "="
  // before completion.
  acPrivateType(store, partial.decl, 0, 0, 0, 0, 0, nullptr);
  ASSERT_EQ(decPrivateOpsCreate(partial, 3, 4), 0);

  ASYMHandle list = declare(user, "List");
  Ls* indexes = lsCBNew([](void* n) { rslvFreeName(static_cast<RslvName*>(n)); });
  RslvResolved* r = rslvCreateResolvedRecord(integerType.decl, integerType, ASYMHandle{}, nullptr, 4, 0);
  lsInsert(indexes, LS_LAST, rslvCreateNameResolved(text("Integer range <>"), user, 3, 20, r));
  // While the component is still private, the array gets only equality and no "&". The 1 puts
  // "aliased" before the component name.
  ASSERT_EQ(decArrayTyDefUncnstrnd(list, indexes, 1, indication(partial, "Item"), 3, 4), 0);
  EXPECT_STREQ(list.decl->declText, "array (Integer range <>) of aliased Item");
  EXPECT_EQ(mask(list), DEC_OP_EQUALITY);
  EXPECT_EQ(operators(user, "&", list), 0);

  // The full declaration completes the private view; the waiting array gets
  // its component-dependent operators, the full type no second "=".
  ASYMHandle full = declare(user, "Item");
  // Completing Item as an integer type also finishes the waiting array: it gains concatenation,
  // adding and ordering and its four "&". Item's full view gets no second equality.
  ASSERT_EQ(decIntegerTyDef(full, range("1", "5"), 7, 4), 0);
  EXPECT_EQ(mask(list), DEC_OP_EQUALITY | DEC_OP_CONCAT | DEC_OP_ADDING | DEC_OP_ORDERING);
  EXPECT_EQ(operators(user, "&", list), 4);
  EXPECT_EQ(mask(full) & DEC_OP_EQUALITY, 0);
}

TEST_F(Dec, AccessAndOtherDefinitionsKeepTheirTexts) {
  ASYMHandle a = declare(user, "Ptr");
  // The two numbers pick the text prefix: 1, 2 give "not null access all", and 0, 3 below give
  // "access constant".
  decAccessTyDef(a, 1, 2, indication(integerType, "Integer"));
  EXPECT_EQ(a.decl->kind, DK_ACCESS_TYPE);
  EXPECT_STREQ(a.decl->declText, "not null access all Integer");
  EXPECT_EQ(targets(a.decl, DR_TYPED), std::vector<DeclEntity*>{integerType.decl});
  EXPECT_EQ(mask(a), DEC_OP_EQUALITY);

  ASYMHandle c = declare(user, "CPtr");
  RslvConstrt* constraint = rslvConstrtRngC(range("1", "3"));
  // The constraint's range text follows the subtype mark in declText.
  decAccessTyDef(c, 0, 3, indication(integerType, "Integer", constraint));
  EXPECT_STREQ(c.decl->declText, "access constant Integer range 1 .. 3");

  ASYMHandle fixed = declare(user, "Money");
  // Fixed point has mixed multiplying but neither plain multiplying nor exponent.
  ASSERT_EQ(decFixedPointTyDef(fixed, rslvCreateFixedPointC(literal("0.01"), nullptr, range("0", "100")), 3, 4), 0);
  EXPECT_EQ(fixed.decl->kind, DK_FIXED_TYPE);
  EXPECT_STREQ(fixed.decl->declText, "delta 0.01 range 0 .. 100");
  EXPECT_EQ(mask(fixed),
            DEC_OP_EQUALITY | DEC_OP_ORDERING | DEC_OP_ADDING | DEC_OP_MIXED_MULTIPLYING | DEC_OP_ABS);
  ASYMHandle real = declare(user, "Real");
  // Float has plain multiplying and exponent but no mixed multiplying.
  ASSERT_EQ(decFloatPointTyDef(real, rslvCreateFltgPointC(literal("6"), nullptr), 3, 4), 0);
  EXPECT_EQ(real.decl->kind, DK_FLOAT_TYPE);
  EXPECT_STREQ(real.decl->declText, "digits 6");
  EXPECT_EQ(mask(real), DEC_OP_EQUALITY | DEC_OP_ORDERING | DEC_OP_ADDING | DEC_OP_MULTIPLYING | DEC_OP_ABS |
                            DEC_OP_EXPONENT);

  struct Formal {
    std::int16_t formalClass;
    const char* text;
    int kind;
    int ops;
  };
  // Each formal class number selects the kind, text and operator set the generic formal must get.
  // Class 2 matches the integer set exactly.
  const Formal formals[] = {
      {1, "(<>)", DK_FORMAL_TYPE, DEC_OP_EQUALITY | DEC_OP_ORDERING},
      {2, "range <>", DK_FORMAL_RANGE_TYPE, kIntegerOps},
      {3, "delta <>", DK_FORMAL_DELTA_TYPE,
       DEC_OP_EQUALITY | DEC_OP_ORDERING | DEC_OP_ADDING | DEC_OP_MIXED_MULTIPLYING | DEC_OP_ABS},
      {4, "digits <>", DK_FORMAL_DIGITS_TYPE,
       DEC_OP_EQUALITY | DEC_OP_ORDERING | DEC_OP_ADDING | DEC_OP_MULTIPLYING | DEC_OP_ABS | DEC_OP_EXPONENT},
  };
  for (const Formal& f : formals) {
    ASYMHandle g;
    // decTypeDecl declares F1 to F4 in P. decGenFormalTypeText then supplies the formal definition
    // and the DF_FORMAL flag.
    ASSERT_EQ(decTypeDecl(user, 1, ("F" + std::to_string(f.formalClass)).c_str(), 2, 1, &g), 0);
    ASSERT_EQ(decGenFormalTypeText(g, 3, 4, f.formalClass), 0);
    EXPECT_EQ(g.decl->kind, f.kind);
    EXPECT_STREQ(g.decl->declText, f.text);
    EXPECT_TRUE(acFlag(g.decl, DF_FORMAL));
    EXPECT_EQ(mask(g), f.ops) << f.text;
  }
}

TEST_F(Dec, TypeNameUsedByAnotherEntityGives110AndIsStillDeclared) {
  // Count is first entered in P's symbol table as an object, so the type declaration below finds
  // the name taken.
  DeclEntity* object = make([&](DeclEntity** o) { acObjectDecl(store, userDecl, "Count", nullptr, o); });
  ASYMHandle objectHandle;
  asymAddSymbol(user, "Count", object, object, ASYM_OBJECT, &objectHandle);
  int status = 0;
  // The clash is reported as DEC_ALREADY_DECLARED with the name as error text, yet a new
  // incomplete type is returned. The symbol layer's own error stays clear.
  ASYMHandle t = declare(user, "Count", &status);
  EXPECT_EQ(status, DEC_ALREADY_DECLARED);
  EXPECT_STREQ(decErrTextGet(), "Count");
  ASSERT_NE(t.decl, nullptr);
  EXPECT_EQ(t.decl->kind, DK_INCOMPLETE_TYPE);
  EXPECT_EQ(asymErrGet(), 0);
}

TEST_F(Dec, NullHandlesAndNodesAreHarmless) {
  ASYMHandle none;
  ASYMHandle made;
  // With a null region, decTypeDecl fails with DEC_FAILED and hands back a null handle.
  // asymErrClear drops whatever the symbol layer left behind.
  EXPECT_EQ(decTypeDecl(none, 0, "Lost", 1, 1, &made), DEC_FAILED);
  EXPECT_TRUE(asymHandleIsNull(made));
  asymErrClear();
  // Every definition action given a null handle returns 0 and changes nothing. The void ones only
  // have to return.
  EXPECT_EQ(decIntegerTyDef(none, range("1", "2"), 1, 1), 0);
  EXPECT_EQ(decModularTyDef(none, literal("8"), 1, 1), 0);
  EXPECT_EQ(decRecTyDef(none, 1, 1, 1, 0, 0, nullptr), 0);
  EXPECT_EQ(decEnumTyDef(none, 1, 1, nullptr), 0);
  decAccessTyDef(none, 0, 0, indication(integerType, "Integer"));
  // A real type with a null subtype indication must also be ignored.
  decAccessTyDef(integerType, 0, 0, nullptr);
  EXPECT_EQ(decArrayTyDefUncnstrnd(none, nullptr, 0, indication(integerType, "Integer"), 1, 1), 0);
  EXPECT_EQ(decFixedPointTyDef(none, nullptr, 1, 1), 0);
  EXPECT_EQ(decDerivedTyDef(none, 0, indication(integerType, "Integer"), nullptr, 1, 1, nullptr), 0);
  decSubtyIndApply(none, nullptr, 1, 1);
  ASYMHandle anonymous;
  // A null region gives a null handle. In P, the anonymous type is an implicit declaration with
  // the fixed name "_anonymous_type".
  decAnonymousTypeCreate(none, 1, 1, &anonymous);
  EXPECT_TRUE(asymHandleIsNull(anonymous));
  decAnonymousTypeCreate(user, 5, 6, &anonymous);
  ASSERT_NE(anonymous.decl, nullptr);
  EXPECT_STREQ(anonymous.decl->name, "_anonymous_type");
  EXPECT_TRUE(acFlag(anonymous.decl, DF_IMPLICIT));
}

}  // namespace
}  // namespace dectest
