// The type definition actions over the fixture's package P: constrained
// array definitions with their index ranges and dimension lengths, private
// types, anonymous access definitions and the thin definitions' outs and
// codes. Inputs handed to an action on a failure path are freed by it (the
// sanitizer build checks for leaks).
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "ada/decl/ac.h"
#include "ada/decl/al.h"
#include "ada/exp/decls/exp_typedefs.h"
#include "ada/exp/exp_units_fixture.h"
#include "ada/exp/rslv/rslv.h"
#include "util/containers/ls.h"

namespace adatest {
namespace {

// Helpers that build the nodes the range and type definition actions would hand to expCArrDef, so
// the array tests control each bound's type and staticness.
class ExpTypedefs : public ExpUnits {
 protected:
  // A range of two bounds as the range actions make it ("low .. high").
  RslvDscrRng* bounds(RslvExpr* low, RslvExpr* high) {
    // Wraps a simple expression range in a discrete range, the form each index constraint entry
    // takes.
    return rslvCreateDscrRngRng(rslvCreateRngSimExprSimExpr(low, high));
  }
  RslvDscrRng* literals(const char* low, const char* high) {
    return bounds(integerLiteral(low), integerLiteral(high));
  }
  // An index constraint of the ranges, in order.
  static RslvIdxC* indexOf(std::initializer_list<RslvDscrRng*> ranges) {
    // The ranges are appended in order, so the first given is the first dimension in texts and
    // lengths.
    RslvIdxC* index = rslvCreateIdxC();
    for (RslvDscrRng* r : ranges) lsInsert(index->ranges, LS_LAST, r);
    return index;
  }
  // An expression of the type with no static value (a variable's name).
  RslvExpr* variableOf(const ASYMHandle& type, const char* name) {
    // The expression is resolved to the type with no value, so a bound built from it is not static
    // and no length can be computed over it.
    RslvResolved* r = rslvCreateResolvedRecord(type.decl, ASYMHandle{}, ASYMHandle{}, nullptr, 4, 0);
    return rslvCreateExprResolved(text(name), r, user);
  }
  RslvExpr* characterLiteral(const char* spelling) {
    // A literal resolved to Character, used with an integer literal to make bounds of no common
    // type.
    RslvResolved* r = rslvCreateResolvedRecord(character.decl, ASYMHandle{}, ASYMHandle{}, nullptr, 2, 65);
    return rslvCreateExprResolved(text(spelling), r, user);
  }
  // The node of expCArrDef over the index constraint, of Integer.
  RslvCArrDef* arrayOf(RslvIdxC* index, int aliased = 0) {
    void* out = nullptr;
    EXPECT_EQ(expCArrDef(index, aliased, indication(integerType, "Integer"), &out), 0) << expErrTextGet();
    return static_cast<RslvCArrDef*>(out);
  }
  // Null texts compare as "(none)", so a missing text is checked as a string instead of as a null
  // pointer.
  static std::string textOf(const char* text) { return text ? text : "(none)"; }
};

// The further text lists each dimension's length as high - low + 1, comma separated: 1 .. 10 and 1
// .. 3 give "10,3", 5 .. 5 gives "1" and -2 .. 2 gives 2 - (-2) + 1 = 5. A null range like 3 .. 1
// drops all lengths, even the first dimension's.
TEST_F(ExpTypedefs, ConstrainedArrayTextsAndDimensionLengths) {
  struct Case {
    const char* name;
    std::vector<std::pair<const char*, const char*>> ranges;
    const char* indexText;
    const char* lengths;
  };
  const Case cases[] = {
      {"two dimensions", {{"1", "10"}, {"1", "3"}}, "(1 .. 10, 1 .. 3)", "10,3"},
      {"one element", {{"5", "5"}}, "(5 .. 5)", "1"},
      {"negative lower bound", {{"-2", "2"}}, "(-2 .. 2)", "5"},
      {"null range", {{"1", "10"}, {"3", "1"}}, "(1 .. 10, 3 .. 1)", nullptr},
  };
  for (const Case& c : cases) {
    RslvIdxC* index = rslvCreateIdxC();
    for (const auto& [low, high] : c.ranges) lsInsert(index->ranges, LS_LAST, literals(low, high));
    RslvCArrDef* node = arrayOf(index);
    ASSERT_NE(node, nullptr) << c.name;
    EXPECT_EQ(textOf(node->text), std::string("array ") + c.indexText + " of Integer") << c.name;
    EXPECT_EQ(textOf(node->indexText), c.indexText) << c.name;
    EXPECT_EQ(textOf(node->furtherText), textOf(c.lengths)) << c.name;
    EXPECT_EQ(lsSize(node->ranges), static_cast<int>(c.ranges.size())) << c.name;
    rslvFreeCArrDef(node);
  }
}

// A bound with no static value leaves no lengths, while the text still names it, here "N".
TEST_F(ExpTypedefs, RangesWithoutTwoStaticBoundsGiveNoLengths) {
  // A bound with no static value.
  RslvCArrDef* node = arrayOf(indexOf({bounds(literal("1"), variableOf(integerType, "N"))}));
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->furtherText, nullptr);
  EXPECT_EQ(textOf(node->text), "array (1 .. N) of Integer");
  rslvFreeCArrDef(node);

  // An index given by a subtype mark with its range, after a static range:
  // the lengths are dropped for good.
  RslvResolved* r = rslvCreateResolvedRecord(integerType.decl, integerType, ASYMHandle{}, nullptr, 4, 0);
  RslvDscrRng* marked =
      rslvDscrRngNameRngC(rslvCreateNameResolved(text("Integer"), user, 3, 20, r), range("1", "4"));
  node = arrayOf(indexOf({literals("1", "10"), marked, literals("1", "2")}));
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->furtherText, nullptr);
  rslvFreeCArrDef(node);
}

TEST_F(ExpTypedefs, IntegerLiteralBoundsIndexByPredefinedInteger) {
  // The literal bounds carry no type of their own, yet both come back resolved to the predefined
  // Integer.
  RslvCArrDef* node = arrayOf(indexOf({literals("1", "10")}), 1);
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(textOf(node->text), "array (1 .. 10) of aliased Integer");
  auto* bounds = static_cast<RslvRng*>(static_cast<RslvDscrRng*>(lsGet(node->ranges, 1))->first);
  for (void* bound : {bounds->first, bounds->second}) {
    auto* expr = static_cast<RslvExpr*>(bound);
    ASSERT_NE(expr->resolved, nullptr);
    EXPECT_EQ(expr->resolved->type, integerType.decl);
  }
  // Applied to a type declaration: a constrained array indexed by Integer.
  ASYMHandle a = declare(user, "Table");
  EXPECT_EQ(expSubtyIndApply(a, node, 3, 4), 0);
  EXPECT_EQ(a.decl->kind, DK_ARRAY_TYPE);
  EXPECT_EQ(targets(a.decl, DR_INDEX_TYPE), std::vector<DeclEntity*>{integerType.decl});
  EXPECT_EQ(targets(a.decl, DR_TYPED), std::vector<DeclEntity*>{integerType.decl});
  EXPECT_GT(operators(user, "=", a), 0);
}

// Each failure returns its code, leaves the same code and the offending text as the current error,
// and clears the out; the index and component inputs are consumed even then.
TEST_F(ExpTypedefs, ConstrainedArrayFailuresReleaseTheirInputs) {
  ASYMHandle shape = declare(user, "Shape");
  // Shape is defined as a record here; the case below expects it to be refused as a component with
  // 170.
  ASSERT_EQ(decRecTyDef(shape, 2, 1, 1, 1, 0, nullptr), 0);
  struct Case {
    const char* name;
    RslvIdxC* index;
    RslvSubtyInd* component;
    int code;
    const char* text;
  };
  const Case cases[] = {
      {"component without a type", indexOf({literals("1", "2")}), indication(user, "P"), 143, "P"},
      {"abstract component", indexOf({literals("1", "2")}), indication(shape, "Shape"), 170, "Shape"},
      {"bounds of no common type", indexOf({bounds(literal("1"), characterLiteral("'A'"))}),
       indication(integerType, "Integer"), 183, "1 .. 'A'"},
  };
  for (const Case& c : cases) {
    // The out is preset to a non-null value, so the check below shows the action clears it on
    // failure.
    void* out = reinterpret_cast<void*>(1);
    EXPECT_EQ(expCArrDef(c.index, 0, c.component, &out), c.code) << c.name;
    EXPECT_EQ(expErrGet(), c.code) << c.name;
    EXPECT_STREQ(expErrTextGet(), c.text) << c.name;
    EXPECT_EQ(out, nullptr) << c.name;
  }
  // A missing part: the other one is released, no node, no error.
  void* out = nullptr;
  // With either part missing the other is released and the result is 0 with no node; the alternate
  // form with an empty handle behaves the same.
  EXPECT_EQ(expCArrDef(indexOf({literals("1", "2")}), 0, nullptr, &out), 0);
  EXPECT_EQ(expCArrDef(nullptr, 0, indication(integerType, "Integer"), &out), 0);
  EXPECT_EQ(expCArrDefAlt(indexOf({literals("1", "2")}), 0, ASYMHandle{}, &out), 0);
  EXPECT_EQ(out, nullptr);
}

// The alternate array definition takes an anonymous access handle instead of an indication: the
// component stays null, the handle is kept on the node, and the access text, "access all Integer",
// stands as the component in the text, with length 4 for 1 .. 4.
TEST_F(ExpTypedefs, ArrayOfAnonymousAccessComponents) {
  ASYMHandle access;
  ASSERT_EQ(expAnonAccessObjectDef(user, 0, 2, indication(integerType, "Integer"), 5, 20, &access), 0);
  ASSERT_NE(access.decl, nullptr);
  void* out = nullptr;
  ASSERT_EQ(expCArrDefAlt(indexOf({literals("1", "4")}), 0, access, &out), 0);
  auto* node = static_cast<RslvCArrDef*>(out);
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(textOf(node->text), "array (1 .. 4) of access all Integer");
  EXPECT_EQ(textOf(node->furtherText), "4");
  EXPECT_EQ(node->component, nullptr);
  EXPECT_EQ(node->handle, access);
  rslvFreeCArrDef(node);
}

TEST_F(ExpTypedefs, PrivateTypes) {
  ASYMHandle a = declare(user, "A");
  // These arguments give 169 with an empty error text, and A's kind is left unchanged.
  EXPECT_EQ(expPrivTyDef(a, 1, 1, 0, 0, 2, 9), 169);
  EXPECT_EQ(expErrGet(), 169);
  EXPECT_STREQ(expErrTextGet(), "");
  EXPECT_NE(a.decl->kind, DK_PRIVATE_TYPE);

  ASYMHandle t = declare(user, "T");
  // With these arguments T is made abstract, tagged and limited, and gets its class-wide type
  // T'class and an equality operator.
  ASSERT_EQ(expPrivTyDef(t, 1, 1, 1, 1, 3, 9), 0);
  EXPECT_EQ(t.decl->kind, DK_PRIVATE_TYPE);
  for (int flag : {DF_ABSTRACT, DF_TAGGED, DF_LIMITED}) EXPECT_TRUE(acFlag(t.decl, flag)) << flag;
  std::vector<ASYMHandle> classWide = symbols(user, "T'class");
  ASSERT_EQ(classWide.size(), 1u);
  EXPECT_EQ(classWide[0].decl->kind, DK_CLASS_WIDE_TYPE);
  EXPECT_GT(operators(user, "=", t), 0);

  // Untagged: no class-wide type, still its equality.
  ASYMHandle u = declare(user, "U");
  ASSERT_EQ(expPrivTyDef(u, 1, 0, 0, 0, 4, 9), 0);
  EXPECT_EQ(u.decl->kind, DK_PRIVATE_TYPE);
  EXPECT_FALSE(acFlag(u.decl, DF_TAGGED));
  EXPECT_TRUE(symbols(user, "U'class").empty());
  EXPECT_GT(operators(user, "=", u), 0);

  // With no type being declared the action does nothing and returns 0.
  EXPECT_EQ(expPrivTyDef(ASYMHandle{}, 1, 1, 0, 0, 5, 9), 0);
}

// The text prefixes "not null" and "protected" as asked, but the kind is chosen by procedure or
// function alone: both procedure cases get DK_ACCESS_PROT_SUBPROG_TYPE, both function cases
// DK_ACCESS_SUBPROG_TYPE, while DF_PROTECTED follows the argument.
TEST_F(ExpTypedefs, AnonymousAccessToSubprogramTexts) {
  struct Case {
    bool function;
    int notNull;
    int isProtected;
    const char* text;
    int kind;
  };
  const Case cases[] = {
      {false, 0, 0, "access procedure", DK_ACCESS_PROT_SUBPROG_TYPE},
      {false, 1, 1, "not null access protected procedure", DK_ACCESS_PROT_SUBPROG_TYPE},
      {true, 0, 0, "access function", DK_ACCESS_SUBPROG_TYPE},
      {true, 1, 1, "not null access protected function", DK_ACCESS_SUBPROG_TYPE},
  };
  for (const Case& c : cases) {
    ASYMHandle def;
    int st = c.function ? expAnonAccessFuncDef(user, c.notNull, c.isProtected, 6, 12, &def)
                        : expAnonAccessProcDef(user, c.notNull, c.isProtected, 6, 12, &def);
    ASSERT_EQ(st, 0) << c.text;
    ASSERT_NE(def.decl, nullptr) << c.text;
    EXPECT_EQ(def.decl->kind, c.kind) << c.text;
    EXPECT_EQ(textOf(def.decl->declText), c.text);
    EXPECT_EQ(acFlag(def.decl, DF_PROTECTED), c.isProtected != 0) << c.text;
    EXPECT_STREQ(def.decl->name, "_anonymous_type");
  }
}

// A function's result mark records a typed relation to Boolean; a procedure or a mark that does
// not resolve records none, and an anonymous access result can still be set on the function
// afterwards.
TEST_F(ExpTypedefs, AnonymousAccessToFunctionResults) {
  ASYMHandle function;
  ASSERT_EQ(expAnonAccessFuncDef(user, 0, 0, 7, 12, &function), 0);
  RslvResolved* r = rslvCreateResolvedRecord(boolean.decl, boolean, ASYMHandle{}, nullptr, 4, 0);
  EXPECT_EQ(expAnonAccessFuncReturnMark(function, rslvCreateNameResolved(text("Boolean"), user, 7, 40, r)), 0);
  EXPECT_EQ(targets(function.decl, DR_TYPED), std::vector<DeclEntity*>{boolean.decl});

  // A procedure takes no result; a mark that is not a type mark is dropped.
  ASYMHandle procedure;
  ASSERT_EQ(expAnonAccessProcDef(user, 0, 0, 8, 12, &procedure), 0);
  r = rslvCreateResolvedRecord(boolean.decl, boolean, ASYMHandle{}, nullptr, 4, 0);
  EXPECT_EQ(expAnonAccessFuncReturnMark(procedure, rslvCreateNameResolved(text("Boolean"), user, 8, 40, r)), 0);
  EXPECT_TRUE(targets(procedure.decl, DR_TYPED).empty());
  ASYMHandle other;
  ASSERT_EQ(expAnonAccessFuncDef(user, 0, 0, 9, 12, &other), 0);
  EXPECT_EQ(expAnonAccessFuncReturnMark(other, rslvCreateNameSimN(text("Nothing"), user, 9, 40)), 0);
  EXPECT_TRUE(targets(other.decl, DR_TYPED).empty());

  // An anonymous access type as the result.
  ASYMHandle result;
  ASSERT_EQ(expAnonAccessObjectDef(user, 0, 0, indication(integerType, "Integer"), 10, 30, &result), 0);
  EXPECT_EQ(expAnonAccessFuncReturnAccess(other, result), 0);
  EXPECT_EQ(targets(other.decl, DR_TYPED), std::vector<DeclEntity*>{result.decl});
}

// Each definition action hands back its out in its own way; the failure cases show which codes
// stay in the action and leave the declaration layer's error at 0.
TEST_F(ExpTypedefs, DefinitionOutsAndCodes) {
  // A record's definition is handed back in the third word.
  ASYMHandle r = declare(user, "R");
  ASYMHandle def{user.scope, nullptr, nullptr};
  ASSERT_EQ(expRecTyDef(r, 2, 1, 0, 1, 0, &def), 0);
  // The record's definition comes back with only the third word set, and scope and symbol cleared,
  // though def was preset with P's scope.
  EXPECT_EQ(def, (ASYMHandle{nullptr, nullptr, r.decl}));
  EXPECT_EQ(r.decl->kind, DK_RECORD_TYPE);
  // ABSTRACT without TAGGED.
  ASYMHandle s = declare(user, "S");
  // 169 is returned and def is emptied, while decErrGet stays 0, so the error is the action's own.
  EXPECT_EQ(expRecTyDef(s, 2, 1, 1, 0, 0, &def), 169);
  EXPECT_EQ(def, ASYMHandle{});
  EXPECT_EQ(decErrGet(), 0);

  ASYMHandle e = declare(user, "E");
  ASSERT_EQ(expEnumTyDef(e, 2, 1, &def), 0);
  EXPECT_EQ(def.decl, e.decl);
  EXPECT_EQ(e.decl->kind, DK_ENUM_TYPE);

  // A modulus that is not static.
  ASYMHandle m = declare(user, "M");
  EXPECT_EQ(expModularTyDef(m, variableOf(integerType, "N"), 2, 1), 133);
  EXPECT_STREQ(expErrTextGet(), "N");

  // Generic formal types as the parser gives them: MOD <> is a range.
  const std::pair<int, const char*> formals[] = {{1, "(<>)"}, {2, "range <>"}, {3, "delta <>"}, {4, "digits <>"}};
  for (const auto& [kind, formalText] : formals) {
    ASYMHandle f = declare(user, ("F" + std::to_string(kind)).c_str());
    ASSERT_EQ(expGenFormalTyDef(f, 2, 1, kind), 0) << formalText;
    EXPECT_EQ(textOf(f.decl->declText), formalText);
  }
}

TEST_F(ExpTypedefs, InterfacesTakeOverTheirList) {
  ASYMHandle base = declare(user, "Base");
  // The return code is not checked here; the interface with no list is only needed as the
  // progenitor of the later types.
  expInterfaceTyDef(base, 0, 0, 0, 0, nullptr, 2, 1);
  EXPECT_EQ(base.decl->kind, DK_INTERFACE_TYPE);
  ASYMHandle both = declare(user, "Both");
  // The list built by subtypeList is handed over and not freed by the test; the 1 here makes Both
  // limited.
  EXPECT_EQ(expInterfaceTyDef(both, 1, 0, 0, 0, subtypeList({indication(base, "Base")}), 3, 1), 0);
  EXPECT_EQ(both.decl->kind, DK_INTERFACE_TYPE);
  EXPECT_TRUE(acFlag(both.decl, DF_LIMITED));
  // A derived type with the interface: the list goes with the action too.
  ASYMHandle root = recordType("Root", 1);
  ASYMHandle d = declare(user, "D");
  ASYMHandle def;
  // The derived type takes the interface list too, and its definition comes back as the derived
  // type's own declaration.
  ASSERT_EQ(expDerivedTyDef(d, 0, indication(root, "Root"), subtypeList({indication(base, "Base")}), 4, 1, &def),
            0);
  EXPECT_EQ(d.decl->kind, DK_DERIVED_TYPE);
  EXPECT_EQ(def.decl, d.decl);
}

}  // namespace
}  // namespace adatest
