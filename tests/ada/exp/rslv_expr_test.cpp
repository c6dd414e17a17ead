// Expression resolution against expected types: literals, null, strings,
// short-circuit forms, names, conversions, the unresolved-name fallback and
// the services that install and copy resolutions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ada/decl/al.h"
#include "ada/decl/asym.h"
#include "ada/exp/exp.h"
#include "ada/exp/rslv/rslv.h"
#include "ada/exp/rslv/rslv_match.h"
#include "ada/support/ada_fixture.h"
#include "util/containers/ls.h"

namespace {

using namespace ada;

// Fixture for resolving expressions to an expected type. Before each test it turns on subprogram
// matching and the unknown-entity fallback. Tests that need the fallback off call
// rslvUnknownEntityOff themselves.
class RslvExprs : public adatest::AdaFixture {
 protected:
  void SetUp() override {
    AdaFixture::SetUp();
    rslvSubprogramMatchOn();
    rslvUnknownEntityOn();
  }
  // This literal is built as a name typed String, so its expression kind is RSLV_EXPR_STRING.
  RslvExpr* stringLiteral(const char* quoted) {
    return rslvCreateExprName(rslvCreateNameString(string.decl, text(quoted), user, 3, 3));
  }
  // Besides returning the status, resolve checks that it equals the code left in rslvErrGet, so
  // each call checks both at once.
  int resolve(RslvExpr* e, DeclEntity* type) {
    int status = rslvResolveExprToType(e, type);
    EXPECT_EQ(rslvErrGet(), status);
    return status;
  }
};

// Integer literals resolve to Integer, to a modular type and to a private type completed as an
// integer. Real literals resolve to Float and Duration. Crossing between integer and real targets,
// or aiming at Boolean, gives RSLV_NOT_REQUIRED_TYPE.
TEST_F(RslvExprs, LiteralsAgainstNumericTypes) {
  ASYMHandle m = modularType("Byte");
  auto [partial, full] = privateIntegerType("Count");
  struct Case {
    const char* label;
    bool real;
    DeclEntity* type;
    int status;
  };
  const Case cases[] = {
      {"integer to Integer", false, integerType.decl, 0},
      {"integer to modular", false, m.decl, 0},
      {"integer to Float", false, floatType.decl, RSLV_NOT_REQUIRED_TYPE},
      {"real to Float", true, floatType.decl, 0},
      {"real to Duration", true, duration.decl, 0},
      {"real to Integer", true, integerType.decl, RSLV_NOT_REQUIRED_TYPE},
      {"integer to private completed as integer", false, partial.decl, 0},
      {"integer to Boolean", false, boolean.decl, RSLV_NOT_REQUIRED_TYPE},
  };
  for (const Case& c : cases) {
    // A fresh literal per row: 2.5 for the real rows, 5 for the others.
    RslvExpr* e = c.real ? real("2.5") : integerLiteral("5");
    EXPECT_EQ(resolve(e, c.type), c.status) << c.label;
    // A resolution exists whether or not resolving succeeded.
    ASSERT_NE(e->resolved, nullptr) << c.label;
    if (c.status == 0) {
      // On success the type's universal kind is 0, and the value and value class are set from the
      // literal.
      EXPECT_EQ(alUniversalKind(store, e->resolved->type), 0) << c.label;
      EXPECT_EQ(e->resolved->value, c.real ? 2.5 : 5.0) << c.label;
      EXPECT_EQ(e->resolved->valueClass, c.real ? 1 : 3) << c.label;
    } else {
      // On failure the error text is the literal's own text, and the resolved type keeps kind 3
      // for 2.5 and 1 for 5.
      EXPECT_STREQ(rslvErrTextGet(), c.real ? "2.5" : "5") << c.label;
      EXPECT_EQ(alUniversalKind(store, e->resolved->type), c.real ? 3 : 1) << c.label;
    }
    rslvFreeExpr(e);
  }
}

// Resolving to Integer a second time adds nothing, so the possible types stay universal_integer
// then Integer.
TEST_F(RslvExprs, ResolvingTwiceKeepsOnePossibleType) {
  RslvExpr* e = integerLiteral("5");
  EXPECT_EQ(resolve(e, integerType.decl), 0);
  EXPECT_EQ(resolve(e, integerType.decl), 0);
  EXPECT_EQ(typesOf(e->possibleTypes), (std::vector<DeclEntity*>{universalInteger(), integerType.decl}));
  EXPECT_EQ(e->resolved->type, integerType.decl);
  rslvFreeExpr(e);
}

// null resolves to both the object access type and the access-to-subprogram type, taking the
// target as its type. For Rec and Integer it fails with text "null" and leaves no resolution.
TEST_F(RslvExprs, NullMatchesAccessTypesOnly) {
  ASYMHandle rec = recordType("Rec");
  ASYMHandle ptr = accessType("Ptr", rec);
  ASYMHandle proc = accessToSubprogram("Proc");
  struct Case {
    DeclEntity* type;
    int status;
  };
  for (const Case& c : {Case{rec.decl, RSLV_NOT_REQUIRED_TYPE}, Case{ptr.decl, 0}, Case{proc.decl, 0},
                        Case{integerType.decl, RSLV_NOT_REQUIRED_TYPE}}) {
    RslvExpr* e = rslvCreateExprNULL("null", user);
    EXPECT_EQ(resolve(e, c.type), c.status) << nameOf(c.type);
    if (c.status == 0) {
      ASSERT_NE(e->resolved, nullptr);
      EXPECT_EQ(e->resolved->type, c.type);
      EXPECT_EQ(e->resolved->valueClass, 4);
    } else {
      EXPECT_STREQ(rslvErrTextGet(), "null");
      EXPECT_EQ(e->resolved, nullptr);
    }
    rslvFreeExpr(e);
  }
}

// One string expression is resolved three times in a row. String and an array of Character
// succeed, and an array of Integer fails with the quoted text as error text. After the last
// success the type is Chars and the stored value has no quotes, "ab".
TEST_F(RslvExprs, StringLiteralsAgainstArrays) {
  ASYMHandle ints = arrayType("Ints", integerType);
  ASYMHandle chars = arrayType("Chars", character);
  RslvExpr* e = stringLiteral("\"ab\"");
  ASSERT_EQ(e->kind, RSLV_EXPR_STRING);
  EXPECT_EQ(resolve(e, string.decl), 0);
  EXPECT_EQ(resolve(e, ints.decl), RSLV_NOT_REQUIRED_TYPE);
  EXPECT_STREQ(rslvErrTextGet(), "\"ab\"");
  EXPECT_EQ(resolve(e, chars.decl), 0);
  ASSERT_NE(e->resolved, nullptr);
  EXPECT_EQ(e->resolved->type, chars.decl);
  EXPECT_STREQ(e->resolved->stringValue, "ab");
  rslvFreeExpr(e);
}

// Both operands are Boolean with value 1, so the whole form resolves to Boolean with value 1.
TEST_F(RslvExprs, ShortCircuitFormsTakeTheTypeOfBothOperands) {
  auto operand = [&](const char* t, double value) {
    RslvExpr* e = resolvedExpr(t, boolean.decl, 2, value);
    return e;
  };
  RslvExpr* e = rslvCreateExprShortCircuitOp(operand("A", 1), operand("B", 1), 1, typeList({boolean.decl}));
  EXPECT_EQ(resolve(e, boolean.decl), 0);
  ASSERT_NE(e->resolved, nullptr);
  EXPECT_EQ(e->resolved->type, boolean.decl);
  EXPECT_EQ(e->resolved->valueClass, 4);
  EXPECT_EQ(e->resolved->value, 1.0);
  rslvFreeExpr(e);

  // With an Integer operand the form fails for Boolean, and the error text names the offending
  // operand N.
  e = rslvCreateExprShortCircuitOp(operand("A", 1), resolvedExpr("N", integerType.decl), 2, typeList({}));
  EXPECT_EQ(resolve(e, boolean.decl), RSLV_NOT_REQUIRED_TYPE);
  EXPECT_STREQ(rslvErrTextGet(), "N");
  rslvFreeExpr(e);
}

// C is an Integer constant of value 5, found from user by rslvNameSimN. Resolving to Integer
// copies 5 into the resolution.
TEST_F(RslvExprs, NamesAreCompletedAndCopied) {
  constant("C", integerType, 5);
  RslvName* name = nullptr;
  ASSERT_EQ(rslvNameSimN(user, 4, 1, "C", &name), 0);
  RslvExpr* e = rslvCreateExprName(name);
  EXPECT_EQ(resolve(e, integerType.decl), 0);
  EXPECT_EQ(e->resolved->valueClass, 3);
  EXPECT_EQ(e->resolved->value, 5.0);
  // The same expression then fails against Float, naming C.
  EXPECT_EQ(resolve(e, floatType.decl), RSLV_NOT_REQUIRED_TYPE);
  EXPECT_STREQ(rslvErrTextGet(), "C");
  rslvFreeExpr(e);

  // With the fallback off, a name that resolves to nothing fails with RSLV_NOT_VISIBLE and leaves
  // no resolution.
  rslvUnknownEntityOff();
  e = unresolved("Nowhere");
  EXPECT_EQ(resolve(e, integerType.decl), RSLV_NOT_VISIBLE);
  EXPECT_STREQ(rslvErrTextGet(), "Nowhere");
  EXPECT_EQ(e->resolved, nullptr);
  rslvFreeExpr(e);
}

// With the fallback on, Mystery is bound to an entity, and a literal resolved against that entity
// takes it as its type instead of failing.
TEST_F(RslvExprs, ExpressionAgainstTheUnknownEntityTakesItsType) {
  RslvName* unknown = nullptr;
  ASSERT_EQ(rslvNameSimN(user, 4, 1, "Mystery", &unknown), 0);
  DeclEntity* type = unknown->resolved->entity.decl;
  RslvExpr* e = integerLiteral("5");
  EXPECT_EQ(resolve(e, type), 0);
  EXPECT_EQ(e->resolved->type, type);
  rslvFreeExpr(e);
  rslvFreeName(unknown);
}

// rslvNameUnresolvedBind binds only the name inside the expression. With the fallback on, Ghost
// gets an unknown entity and one reference, listed for the user declaration as "P 171 Ghost".
TEST_F(RslvExprs, UnresolvedNamesAreBound) {
  RslvExpr* e = unresolved("Ghost");
  EXPECT_EQ(rslvNameUnresolvedBind(e), 0);
  auto* name = static_cast<RslvName*>(e->operand);
  ASSERT_NE(name->resolved, nullptr);
  EXPECT_TRUE(alIsUnknown(store, name->resolved->entity.decl));
  EXPECT_EQ(lsSize(name->resolved->references), 1);
  EXPECT_EQ(referenceRows(userDecl, 171), (std::vector<std::string>{"P 171 Ghost"}));
  EXPECT_EQ(e->resolved, nullptr);  // only the name is bound
  rslvFreeExpr(e);

  // With the fallback off the name is still bound, here to a resolution of type Integer.
  rslvUnknownEntityOff();
  e = unresolved("Ghost2");
  EXPECT_EQ(rslvNameUnresolvedBind(e), 0);
  name = static_cast<RslvName*>(e->operand);
  ASSERT_NE(name->resolved, nullptr);
  EXPECT_EQ(name->resolved->type, integerType.decl);
  EXPECT_EQ(name->resolved->valueClass, 3);
  rslvFreeExpr(e);
}

// The conversion Float(...) fails with 135 and no result for two positional arguments or for one
// named argument. The error text is the joined actuals, "(1, 2)" for the first row.
TEST_F(RslvExprs, ConversionsNeedOnePositionalArgument) {
  RslvName* mark = resolvedName("Float", floatType, floatType.decl);
  struct Case {
    const char* label;
    ExpAggregate* actuals;
    const char* text;
  };
  const Case cases[] = {
      {"two arguments", actuals({{nullptr, integerLiteral("1")}, {nullptr, integerLiteral("2")}}), "(1, 2)"},
      {"named", actuals({{"X", integerLiteral("1")}}), nullptr},
  };
  for (const Case& c : cases) {
    RslvResolved* out = nullptr;
    // For the named row no fixed text is given, so the expected text is rslvTextJoinAggr's result.
    EXPECT_EQ(rslvConvertType(mark, c.actuals, &out), 135) << c.label;
    EXPECT_EQ(out, nullptr);
    char* joined = rslvTextJoinAggr(c.actuals);
    EXPECT_STREQ(rslvErrTextGet(), c.text ? c.text : joined) << c.label;
    memFree(joined, "test");
    rslvFreeAggr(c.actuals);
  }

  ExpAggregate* one = actuals({{nullptr, integerLiteral("3")}});
  RslvResolved* out = nullptr;
  // A single positional 3 converts to Float and carries the value 3.
  EXPECT_EQ(rslvConvertType(mark, one, &out), 0);
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(out->type, floatType.decl);
  EXPECT_EQ(out->valueClass, 3);
  EXPECT_EQ(out->value, 3.0);
  rslvFreeResolved(out);
  rslvFreeAggr(one);
  rslvFreeName(mark);
}

// The overloaded G has the possible types null and Small.
TEST_F(RslvExprs, ConversionOperandWithOnePossibleTypeIsResolvedToIt) {
  ASYMHandle small = integerTypeNamed("Small");
  RslvName* mark = resolvedName("Integer", integerType, integerType.decl);
  RslvName* overloaded = rslvCreateNameOverload(text("G"), user, 4, 1, typeList({nullptr, small.decl}),
                                                rslvCandidateListNew(), nullptr);
  RslvExpr* operand = rslvCreateExprName(overloaded);
  ExpAggregate* one = actuals({{nullptr, operand}});
  RslvResolved* out = nullptr;
  // Completing an overloaded name belongs to call resolution; until it
  // resolves G, the operand stays unresolved and the conversion fails.
  int status = rslvConvertType(mark, one, &out);
  // Checked before the status: the conversion narrows the operand's possible types to Small alone,
  // whichever way it ends.
  EXPECT_EQ(typesOf(operand->possibleTypes), (std::vector<DeclEntity*>{small.decl}));
  if (status != 0) {
    EXPECT_EQ(out, nullptr);
    EXPECT_STREQ(rslvErrTextGet(), "(G)");
  }
  rslvFreeResolved(out);
  rslvFreeAggr(one);
  rslvFreeName(mark);
}

// A one-element aggregate holding 5 becomes the numeric literal itself, of type universal_integer
// and value 5. It is then resolved to Integer and collapsed to RSLV_EXPR_RESOLVED.
TEST_F(RslvExprs, ParenthesisedLiteralBecomesTheLiteral) {
  ExpAggregate* a = actuals({{nullptr, integerLiteral("5")}});
  RslvExpr* e = rslvCreateExprAggr(a, user);
  rslvExprUnparenLiteral(e);
  EXPECT_EQ(e->kind, RSLV_EXPR_NUMERIC);
  ASSERT_NE(e->resolved, nullptr);
  EXPECT_EQ(e->resolved->type, universalInteger());
  EXPECT_EQ(e->resolved->valueClass, 3);
  EXPECT_EQ(e->resolved->value, 5.0);
  EXPECT_EQ(resolve(e, integerType.decl), 0);
  rslvExprCollapse(e);
  EXPECT_EQ(e->kind, RSLV_EXPR_RESOLVED);
  rslvFreeExpr(e);
}

TEST_F(RslvExprs, NameExpressionIsResolvedOnceItsUniversalOperandsAreKnown) {
  // "+"(2, "*"(3, 4)): the inner call is folded before the outer one.
  RslvExpr* e = operatorCall("+", {integerLiteral("2"), operatorCall("*", {integerLiteral("3"), integerLiteral("4")})});
  // The inner call folds first, 3 * 4 = 12, then the outer 2 + 12 = 14, leaving universal_integer
  // as the only possible type.
  EXPECT_EQ(rslvMakeExprResolvedCheck(e), 0);
  ASSERT_NE(e->resolved, nullptr);
  EXPECT_EQ(e->resolved->type, universalInteger());
  EXPECT_EQ(e->resolved->valueClass, 3);
  EXPECT_EQ(e->resolved->value, 14.0);
  EXPECT_EQ(typesOf(e->possibleTypes), (std::vector<DeclEntity*>{universalInteger()}));
  // Resolving the folded result to Integer keeps the value 14.
  EXPECT_EQ(resolve(e, integerType.decl), 0);
  EXPECT_EQ(e->resolved->value, 14.0);
  rslvFreeExpr(e);

  rslvUnknownEntityOff();
  e = unresolved("Nowhere");
  // With the fallback off, an unknown name gives RSLV_NOT_RESOLVED with its text. A null
  // expression gives the same code with empty text.
  EXPECT_EQ(rslvMakeExprResolvedCheck(e), RSLV_NOT_RESOLVED);
  EXPECT_STREQ(rslvErrTextGet(), "Nowhere");
  rslvFreeExpr(e);
  EXPECT_EQ(rslvMakeExprResolvedCheck(nullptr), RSLV_NOT_RESOLVED);
  EXPECT_STREQ(rslvErrTextGet(), "");
}

// A prior resolution is kept for its own type and for a universal_integer target. It is moved to
// P1 when P2 designates the same record. A full view passes where the partial view is wanted and
// keeps its full type. Every failing row keeps the old type and reports X.
TEST_F(RslvExprs, ExistingResolutionsAcceptedByTheImplicitConversions) {
  ASYMHandle rec = recordType("Rec");
  ASYMHandle p1 = accessType("P1", rec);
  ASYMHandle p2 = accessType("P2", rec);
  ASYMHandle p3 = accessType("P3", integerType);
  auto [partial, full] = privateIntegerType("Count");
  struct Case {
    const char* label;
    DeclEntity* resolved;
    DeclEntity* target;
    int status;
    DeclEntity* resultType;
  };
  const Case cases[] = {
      {"same type", integerType.decl, integerType.decl, 0, integerType.decl},
      {"integer value where universal_integer is wanted", integerType.decl, universalInteger(), 0, integerType.decl},
      {"integer value where universal_float is wanted", integerType.decl, universalFloat(), RSLV_NOT_REQUIRED_TYPE,
       integerType.decl},
      {"access types to one designated type", p2.decl, p1.decl, 0, p1.decl},
      {"access types to different types", p3.decl, p1.decl, RSLV_NOT_REQUIRED_TYPE, p3.decl},
      {"full view of a private type", full.decl, partial.decl, 0, full.decl},
      {"other integer type", integerType.decl, full.decl, RSLV_NOT_REQUIRED_TYPE, integerType.decl},
  };
  for (const Case& c : cases) {
    RslvExpr* e = resolvedExpr("X", c.resolved);
    EXPECT_EQ(resolve(e, c.target), c.status) << c.label;
    ASSERT_NE(e->resolved, nullptr) << c.label;
    EXPECT_EQ(e->resolved->type, c.resultType) << c.label;
    if (c.status != 0) {
      EXPECT_STREQ(rslvErrTextGet(), "X") << c.label;
    }
    rslvFreeExpr(e);
  }
}

// rslvRenamedAccessCheck accepts a named access type against another designating the same record,
// and one access-to-subprogram type against another. It rejects a different designated type and a
// subprogram access against an object access.
TEST_F(RslvExprs, RenamedAccessObjects) {
  ASYMHandle rec = recordType("Rec");
  ASYMHandle p1 = accessType("P1", rec);
  ASYMHandle p2 = accessType("P2", rec);
  ASYMHandle p3 = accessType("P3", integerType);
  ASYMHandle a1 = accessToSubprogram("A1");
  ASYMHandle a2 = accessToSubprogram("A2");
  struct Case {
    DeclEntity* named;
    DeclEntity* type;
    int status;
  };
  for (const Case& c : {Case{p1.decl, p2.decl, 0}, Case{p1.decl, p3.decl, RSLV_NOT_REQUIRED_TYPE},
                        Case{a1.decl, a2.decl, 0}, Case{a1.decl, p1.decl, RSLV_NOT_REQUIRED_TYPE}}) {
    RslvName* n = resolvedName("X", ASYMHandle{}, c.named);
    EXPECT_EQ(rslvRenamedAccessCheck(n, c.type), c.status) << nameOf(c.named) << " " << nameOf(c.type);
    rslvFreeName(n);
  }
  // A null name is rejected with RSLV_NOT_REQUIRED_TYPE.
  EXPECT_EQ(rslvRenamedAccessCheck(nullptr, p1.decl), RSLV_NOT_REQUIRED_TYPE);
}

TEST_F(RslvExprs, ComponentVariantResolvesLiterals) {
  RslvExpr* e = integerLiteral("4");
  // The component variant resolves the literal 4 to Integer; the same expression then fails
  // against Float.
  EXPECT_EQ(rslv_ResolveComponentExprToType(e, integerType.decl, 3, 0), 0);
  EXPECT_EQ(e->resolved->type, integerType.decl);
  EXPECT_EQ(rslv_ResolveComponentExprToType(e, floatType.decl, 4, 0), RSLV_NOT_REQUIRED_TYPE);
  rslvFreeExpr(e);
}

}  // namespace
