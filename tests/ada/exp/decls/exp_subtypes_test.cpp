// The subtype indication and declaration actions, index subtype
// definitions, private parts and generic formal subprogram defaults over the
// fixture's package P. A constraint that does not fit the mark's type is
// dropped and the indication keeps its mark.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ada/decl/ac.h"
#include "ada/decl/ac_construct.h"
#include "ada/decl/asym.h"
#include "ada/exp/decls/exp_subtypes.h"
#include "ada/exp/exp_units_fixture.h"
#include "ada/exp/expr/exp_names.h"
#include "ada/exp/rslv/rslv.h"
#include "util/containers/ls.h"

namespace adatest {
namespace {

class ExpSubtypes : public ExpUnits {
 protected:
  // A name already resolved to the given type, with that type's declaration as its resolved type,
  // so the actions see it as a type mark without going through the name actions.
  RslvName* mark(const char* name, const ASYMHandle& type) { return resolvedName(name, type, type.decl); }
  // The range constraint "low .. high" over two integer literals; the fit tests apply it to
  // integer, floating point and record marks.
  RslvConstrt* rangeConstraint(const char* low, const char* high) {
    return rslvConstrtRngC(range(integerLiteral(low), integerLiteral(high)));
  }
  // A positional aggregate of one literal, the shape of a discriminant constraint; on an Integer
  // mark it is expected to be dropped.
  RslvConstrt* aggregateConstraint() { return rslvCreateConstrtAggr(positional({integerLiteral("1")})); }
  RslvName* nameAt(const char* text) {
    void* node = nullptr;
    EXPECT_EQ(exp_NameSimNResolve(user, ASYMHandle{}, 7, 20, text, &node), 0) << text;
    return static_cast<RslvName*>(node);
  }
  // The indication the action gives (null when none), and its code.
  RslvSubtyInd* indicate(RslvName* typeMark, RslvConstrt* constraint, int* code) {
    // The out stays null when the action builds no indication, so the cast yields null for a
    // missing mark or one that failed to resolve.
    void* out = nullptr;
    *code = expSubtyIndTyMkConstrt(0, typeMark, constraint, &out);
    return static_cast<RslvSubtyInd*>(out);
  }
};

// Every case returns 0: a constraint that does not fit is not an error, it is dropped and the
// indication's text falls back to the mark's text alone (for example "Integer" for the aggregate
// case).
TEST_F(ExpSubtypes, ConstraintsThatDoNotFitAreDropped) {
  ASYMHandle record = recordType("Rec");
  struct Case {
    const char* what;
    RslvName* typeMark;
    RslvConstrt* constraint;
    bool kept;
  };
  const Case cases[] = {
      {"range on an integer type", mark("Integer", integerType), rangeConstraint("1", "10"), true},
      {"discriminant constraint on an integer type", mark("Integer", integerType), aggregateConstraint(), false},
      {"real range on a floating point type", mark("Float", floatType),
       rslvConstrtRngC(range(real("0.0"), real("1.0"))), true},
      {"integer range on a floating point type", mark("Float", floatType), rangeConstraint("0", "1"), false},
      {"range on a record type", mark("Rec", record), rangeConstraint("1", "2"), false},
      {"no constraint", mark("Integer", integerType), nullptr, false},
  };
  for (const Case& c : cases) {
    int code = -1;
    RslvSubtyInd* s = indicate(c.typeMark, c.constraint, &code);
    EXPECT_EQ(code, 0) << c.what << ": " << expErrTextGet();
    ASSERT_NE(s, nullptr) << c.what;
    // The constraint's presence is checked, not its text, since a kept constraint's form differs
    // per mark type.
    EXPECT_EQ(s->constraint != nullptr, c.kept) << c.what;
    if (!c.kept) {
      EXPECT_STREQ(s->text, s->typeMarkText) << c.what;
    }
    rslvFreeSubtyInd(s);
  }
}

// A missing mark gives no indication and code 0, an unresolved mark gives 117 with its text, and a
// mark naming an object gives an indication all the same.
TEST_F(ExpSubtypes, MarksThatAreNoType) {
  int code = -1;
  // No mark: nothing, the constraint is freed.
  EXPECT_EQ(indicate(nullptr, rangeConstraint("1", "2"), &code), nullptr);
  EXPECT_EQ(code, 0);
  // A mark the name actions could not resolve.
  EXPECT_EQ(indicate(rslvCreateNameSimN(text("Nowhere"), user, 7, 20), rangeConstraint("1", "2"), &code), nullptr);
  // Unlike the missing mark, an unresolved one is an error, and the error text is the name as
  // written.
  EXPECT_EQ(code, 117);
  EXPECT_STREQ(expErrTextGet(), "Nowhere");
  // A mark naming an object stands for the unknown entity of that name,
  // with a Use reference from P.
  variable("V", integerType);
  RslvSubtyInd* s = indicate(nameAt("V"), nullptr, &code);
  EXPECT_EQ(code, 0);
  ASSERT_NE(s, nullptr);
  ASSERT_NE(s->typeMark.decl, nullptr);
  EXPECT_EQ(s->typeMark.decl->kind, DK_UNKNOWN);
  // Relation 161 is the Use reference the mark leaves from P, recorded even though the mark is not
  // a type.
  EXPECT_FALSE(referenceRows(userDecl, 161).empty());
  rslvFreeSubtyInd(s);
}

TEST_F(ExpSubtypes, SubtypeDeclarationTypedByItsMark) {
  ASYMHandle subtype;
  ASSERT_EQ(expSubtyD(user, ExpToken{"S", 3, 12}, &subtype), 0);
  ASSERT_NE(subtype.decl, nullptr);
  EXPECT_EQ(subtype.decl->kind, DK_SUBTYPE);
  EXPECT_EQ(asymHandleKind(subtype), ASYM_TYPE);
  int code = -1;
  RslvSubtyInd* s = indicate(mark("Integer", integerType), rangeConstraint("1", "10"), &code);
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(expSubtyIndTyMk(user, subtype, s), 0) << expErrTextGet();
  EXPECT_EQ(relationRows(subtype.decl, false, DR_TYPED), std::vector<std::string>{"S 150 Integer"});
  // The subtype symbol is built from its mark.
  AsymRecord* record = asymSymbolRecord(subtype.symbol);
  ASSERT_NE(record, nullptr);
  ASSERT_FALSE(record->members.empty());
  EXPECT_EQ(record->members.back().decl, integerType.decl);
  std::vector<ASYMHandle> found = symbols(user, "S");
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found.front().decl, subtype.decl);
  // A null subtype or indication does nothing (the indication is freed).
  EXPECT_EQ(expSubtyIndTyMk(user, ASYMHandle{}, indicate(mark("Integer", integerType), nullptr, &code)), 0);
}

// With a tagged mark (recordType with 1), the subtype gets its own class-wide symbol "Sub'class".
TEST_F(ExpSubtypes, SubtypeOfATaggedTypeHasItsClassWideType) {
  ASYMHandle tagged = recordType("Root", 1);
  ASYMHandle subtype;
  ASSERT_EQ(expSubtyD(user, ExpToken{"Sub", 3, 12}, &subtype), 0);
  int code = -1;
  ASSERT_EQ(expSubtyIndTyMk(user, subtype, indicate(mark("Root", tagged), nullptr, &code)), 0);
  EXPECT_EQ(symbols(user, "Sub'class").size(), 1u);
}

// Only the integer mark is accepted and becomes "Integer range <>"; a float type or an object
// gives 117, and an unresolved name gives 105, with the name's text as error text.
TEST_F(ExpSubtypes, IndexSubtypeDefinitions) {
  variable("V", integerType);
  struct Case {
    const char* what;
    RslvName* name;
    int code;
    const char* text;
  };
  const Case cases[] = {
      {"integer type", mark("Integer", integerType), 0, "Integer range <>"},
      {"floating point type", mark("Float", floatType), 117, "Float"},
      {"an object", nameAt("V"), 117, "V"},
      {"not resolved", rslvCreateNameSimN(text("Nowhere"), user, 7, 20), 105, "Nowhere"},
  };
  for (const Case& c : cases) {
    void* out = nullptr;
    EXPECT_EQ(expIdxSubtyDef(c.name, &out), c.code) << c.what;
    auto* name = static_cast<RslvName*>(out);
    if (c.code == 0) {
      ASSERT_NE(name, nullptr) << c.what;
      EXPECT_STREQ(name->text, c.text) << c.what;
    } else {
      EXPECT_EQ(name, nullptr) << c.what;
      EXPECT_STREQ(expErrTextGet(), c.text) << c.what;
    }
    rslvFreeName(name);
  }
}

// The action sets DF_PRIVATE_OPEN on P's declaration, which starts cleared.
TEST_F(ExpSubtypes, PrivatePartMarksTheRegion) {
  EXPECT_FALSE(acFlag(userDecl, DF_PRIVATE_OPEN));
  EXPECT_EQ(expPrivatePartBegin(user), 0);
  EXPECT_TRUE(acFlag(userDecl, DF_PRIVATE_OPEN));
  EXPECT_EQ(expTypeDeclEnd(), 0);
}

// The three default actions share one signature; the none and box actions take no name, so their
// lambdas free it first. The box form changes the formal's kind; a named default keeps the kind
// and records relation 120 to Target.
TEST_F(ExpSubtypes, FormalSubprogramDefaults) {
  ASYMHandle target = procedure("Target");
  struct Case {
    const char* what;
    int (*action)(ASYMHandle, RslvName*);
    int kind;
  };
  const Case cases[] = {
      {"no default",
       [](ASYMHandle f, RslvName* n) {
         rslvFreeName(n);
         return expGenFormalSubprogDefaultNone(f);
       },
       DK_FORMAL_PROCEDURE},
      {"is <>",
       [](ASYMHandle f, RslvName* n) {
         rslvFreeName(n);
         return expGenFormalSubprogDefaultBox(f);
       },
       DK_FORMAL_PROCEDURE_BOX},
      {"is Target", [](ASYMHandle f, RslvName* n) { return expGenFormalSubprogDefaultName(f, n); },
       DK_FORMAL_PROCEDURE},
  };
  int i = 0;
  for (const Case& c : cases) {
    // The counter names the formals F1 to F3, so F3 is the one given "is Target".
    ASYMHandle formal = procedure(("F" + std::to_string(++i)).c_str());
    EXPECT_EQ(c.action(formal, nameAt("Target")), 0) << c.what << ": " << expErrTextGet();
    EXPECT_EQ(formal.decl->kind, c.kind) << c.what;
  }
  // The last one defaults to Target.
  ASYMHandle formal = symbols(user, "F3").front();
  EXPECT_EQ(relationRows(formal.decl, false, DR_FORMAL_DEFAULT), std::vector<std::string>{"F3 120 Target"});
  // Only a formal procedure or function takes a default.
  EXPECT_EQ(expGenFormalSubprogDefaultBox(user), 124);
  EXPECT_EQ(expGenFormalSubprogDefaultName(user, nameAt("Target")), 124);
  (void)target;
}

}  // namespace
}  // namespace adatest
