// Object, number and component declarations: the two steps of each, the
// kinds, texts, static values and relations they give, the symbols they
// declare, and the failures that still leave the names declared.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ada/decl/ac.h"
#include "ada/decl/al.h"
#include "ada/decl/asym.h"
#include "ada/exp/decls/exp_decls_fixture.h"

namespace {

using namespace ada;

// ExpObjects only renames the ExpDecls fixture, so these tests group under their own name.
class ExpObjects : public adatest::ExpDecls {};

TEST_F(ExpObjects, ConstantsShareTheirTextValueAndTypeInOrder) {
  // The identifier-list step already creates A and B in P. The completing action fills in those
  // same declarations.
  void* list = objects({"A", "B"});
  std::vector<DeclEntity*> made = declsOf(list);
  ASSERT_EQ(made.size(), 2u);
  ExpHandleList* out = nullptr;
  // The arguments are constant 1 and aliased 1, with the initial value 7 and its flag 1. The
  // returned list holds the list step's declarations in the same order.
  EXPECT_EQ(expObjectDTypeInit(user, list, 1, 1, indication(integerType, "Integer"), literal("7"), 1, &out), 0);
  exp_RefOriginsClear();
  EXPECT_EQ(handed(out), made);
  for (DeclEntity* d : made) {
    SCOPED_TRACE(nameOf(d));
    EXPECT_EQ(d->kind, DK_CONSTANT);
    EXPECT_EQ(textOf(d), "aliased constant Integer := 7");
    EXPECT_TRUE(acFlag(d, DF_ALIASED));
    EXPECT_TRUE(acFlag(d, DF_STATIC));
    EXPECT_EQ(d->value, 7.0);
    EXPECT_EQ(targetsOf(d, DR_TYPED), std::vector<std::string>{"150 Integer"});
    // Each object gets exactly one Set Init relation from P and exactly one symbol under its name.
    EXPECT_EQ(setInits(d).size(), 1u);
    EXPECT_EQ(symbols(user, d->name).size(), 1u);
  }
  // Each Set Init relation sits at its object's own name.
  EXPECT_EQ(setInits(made[0]), std::vector<std::string>{"7:4"});
  EXPECT_EQ(setInits(made[1]), std::vector<std::string>{"7:7"});
}

TEST_F(ExpObjects, TextsOfTheDeclarationForms) {
  struct Case {
    int constant;
    int aliased;
    int notNull;
    bool init;
    const char* text;
  };
  // "aliased" comes before "constant", "not null" before the mark, and ":= 3" appears only when
  // there is an initial value.
  const Case cases[] = {
      {0, 0, 0, false, "Integer"},
      {1, 0, 0, true, "constant Integer := 3"},
      {0, 1, 0, false, "aliased Integer"},
      {1, 1, 1, true, "aliased constant not null Integer := 3"},
  };
  int n = 0;
  for (const Case& c : cases) {
    std::string name = "V" + std::to_string(++n);
    void* list = objects({name.c_str()});
    RslvSubtyInd* subtype = indication(integerType, "Integer");
    // word on the subtype indication carries the not-null choice.
    subtype->word = c.notNull;
    ExpHandleList* out = nullptr;
    EXPECT_EQ(expObjectDTypeInit(user, list, c.constant, c.aliased, subtype, c.init ? literal("3") : nullptr,
                                 c.init ? 1 : 0, &out),
              0);
    std::vector<DeclEntity*> made = handed(out);
    ASSERT_EQ(made.size(), 1u) << c.text;
    EXPECT_EQ(textOf(made[0]), c.text);
    EXPECT_EQ(made[0]->kind, c.constant ? DK_CONSTANT : DK_OBJECT) << c.text;
    // The static flag and the Set Init relation come only with the initial literal.
    EXPECT_EQ(acFlag(made[0], DF_STATIC), c.init) << c.text;
    EXPECT_EQ(setInits(made[0]).size(), c.init ? 1u : 0u) << c.text;
  }
}

TEST_F(ExpObjects, FullConstantCompletesTheDeferredOne) {
  void* first = objects({"C"});
  ExpHandleList* out = nullptr;
  // A constant without an initial value becomes a deferred constant.
  EXPECT_EQ(expObjectDTypeInit(user, first, 1, 0, indication(integerType, "Integer"), nullptr, 0, &out), 0);
  DeclEntity* partial = handed(out).at(0);
  void* second = objects({"C"});
  // The second C, given a value, completes the first. They are linked by partial-view and
  // full-view relations.
  EXPECT_EQ(expObjectDTypeInit(user, second, 1, 0, indication(integerType, "Integer"), literal("1"), 1, &out), 0);
  DeclEntity* full = handed(out).at(0);
  EXPECT_EQ(partial->kind, DK_DEFERRED_CONSTANT);
  EXPECT_EQ(full->kind, DK_CONSTANT);
  EXPECT_EQ(targetsOf(full, DR_PARTIAL_VIEW), std::vector<std::string>{"108 C"});
  EXPECT_EQ(targetsOf(partial, DR_FULL_VIEW), std::vector<std::string>{"109 C"});
  // A third declaration of the name finds it taken: 123, declared anyway.
  void* third = objects({"C"}, 123);
  EXPECT_STREQ(expErrTextGet(), "C");
  EXPECT_EQ(declsOf(third).size(), 1u);
  EXPECT_EQ(expObjectDTypeInit(user, third, 0, 0, indication(integerType, "Integer"), nullptr, 0, &out), 0);
  EXPECT_EQ(handed(out).size(), 1u);
}

TEST_F(ExpObjects, MarksThatCannotTypeAnObjectStopIt) {
  ASYMHandle abstractType = recordType("Abstract_T", 1);
  // The DF_ABSTRACT flag makes the record unusable as an object's type, giving 170.
  ac_DeclFlagSet(abstractType.decl, DF_ABSTRACT);
  // A mark whose declaration has no type.
  ASYMHandle untyped;
  // An object declaration with a null type and a linked reference origin acts as a mark that names
  // no type, giving 143.
  acObjectDecl(store, userDecl, "Untyped", nullptr, &untyped.decl);
  acRefOriginLink(store, untyped.decl, 3, 1);
  struct Case {
    ASYMHandle mark;
    const char* text;
    int code;
  };
  for (const Case& c : {Case{abstractType, "Abstract_T", 170}, Case{untyped, "Untyped", 143}}) {
    void* list = objects({"X"});
    ExpHandleList* out = nullptr;
    EXPECT_EQ(expObjectDTypeInit(user, list, 0, 0, indication(c.mark, c.text), nullptr, 0, &out), c.code);
    EXPECT_STREQ(expErrTextGet(), c.text);
    // On either refusal no declaration is handed back.
    EXPECT_TRUE(handed(out).empty()) << c.text;
  }
}

// A symbol-table failure (a region without a table) ends the action with
// 187; what it was given is freed (the sanitizer build checks it).
TEST_F(ExpObjects, ServiceFailuresFreeWhatTheActionWasGiven) {
  // The handle has no table parts, only P's declaration as its region.
  ASYMHandle noTable{nullptr, nullptr, userDecl};
  void* list = nullptr;
  EXPECT_EQ(expObjectD(noTable, ids({"X"}), &list), EXP_SERVICE_FAILED);
  // The failed list step still leaves a list behind, which the caller destroys.
  lsDestroy(static_cast<Ls*>(list));
  list = objects({"X"});
  ExpHandleList* out = nullptr;
  EXPECT_EQ(expObjectDTypeInit(noTable, list, 0, 0, indication(integerType, "Integer"), literal("1"), 1, &out),
            EXP_SERVICE_FAILED);
  EXPECT_TRUE(handed(out).empty());
  void* components = nullptr;
  ASYMHandle r = recordType("R");
  // The component list step succeeds on R. The completing step is then given a null first handle
  // and fails.
  EXPECT_EQ(expCmponD(r, r, ids({"C"}), &components), 0);
  EXPECT_EQ(expCmponDArray(ASYMHandle{}, r, components, 0, indication(integerType, "Integer"), literal("1"), 1, &out),
            EXP_SERVICE_FAILED);
  EXPECT_TRUE(handed(out).empty());
}

TEST_F(ExpObjects, NumbersTakeTheirUniversalType) {
  struct Case {
    const char* name;
    bool isReal;
    const char* value;
    // A pointer to a member of ALStore picks which universal type the number must be typed by.
    DeclEntity* ALStore::*universal;
    double expected;
  };
  const Case cases[] = {
      {"N", false, "256", &ALStore::universalInteger, 256.0},
      {"R", true, "1.5", &ALStore::universalFloat, 1.5},
  };
  for (const Case& c : cases) {
    void* list = objects({c.name});
    ExpHandleList* out = nullptr;
    // A number's value is kept as a double in decl->value, yet the number is not flagged static.
    EXPECT_EQ(expNumberD(user, list, 0, c.isReal ? real(c.value) : integerLiteral(c.value), &out), 0);
    std::vector<DeclEntity*> made = handed(out);
    ASSERT_EQ(made.size(), 1u) << c.name;
    DeclEntity* d = made[0];
    EXPECT_EQ(d->kind, DK_NUMBER);
    EXPECT_EQ(d->value, c.expected);
    EXPECT_FALSE(acFlag(d, DF_STATIC));
    EXPECT_EQ(textOf(d), std::string("constant := ") + c.value);
    EXPECT_EQ(targetsOf(d, DR_TYPED), std::vector<std::string>{"150 " + nameOf(store->*c.universal)});
    EXPECT_EQ(setInits(d).size(), 1u);
    std::vector<ASYMHandle> symbol = symbols(user, c.name);
    ASSERT_EQ(symbol.size(), 1u);
    EXPECT_EQ(asymHandleKind(symbol[0]), ASYM_OBJECT);
  }
  // A value that is not static declares nothing further.
  ASYMHandle x = variable("X", integerType);
  void* list = objects({"V"});
  ExpHandleList* out = nullptr;
  // A name of the variable X has no static value, so the number fails with the name as text and
  // nothing is handed back.
  EXPECT_EQ(expNumberD(user, list, 0, rslvCreateExprName(resolvedName("X", x, integerType.decl)), &out),
            EXP_NOT_STATIC);
  EXPECT_STREQ(expErrTextGet(), "X");
  EXPECT_TRUE(handed(out).empty());
}

TEST_F(ExpObjects, ComponentsOfRecordsAndVariants) {
  ASYMHandle r = recordType("R");
  void* list = nullptr;
  EXPECT_EQ(expCmponD(r, r, ids({"A", "B"}), &list), 0);
  exp_RefOriginsSet(list);
  ExpHandleList* out = nullptr;
  // An initial value that does not resolve still succeeds and leaves no EXP error, as checked
  // after the loop.
  EXPECT_EQ(expCmponDArray(r, r, list, 0, indication(integerType, "Integer"), unresolved("Bad_Name"), 1, &out), 0);
  exp_RefOriginsClear();
  std::vector<DeclEntity*> made = handed(out);
  ASSERT_EQ(made.size(), 2u);
  for (DeclEntity* d : made) {
    EXPECT_EQ(d->kind, DK_COMPONENT);
    EXPECT_EQ(d->parent, r.decl);
    // The default that does not resolve stays in the text only.
    EXPECT_EQ(textOf(d), "Integer := Bad_Name");
    EXPECT_FALSE(acFlag(d, DF_STATIC));
  }
  EXPECT_EQ(expErrGet(), 0);
  // Components declared in a variant are variant components whose parent is the variant, not the
  // record.
  ASYMHandle variant{nullptr, nullptr, nullptr};
  acVariant(store, r.decl, 0, &variant.decl);
  acRefOriginLink(store, variant.decl, 0, 0);
  EXPECT_EQ(expCmponD(r, variant, ids({"V"}), &list), 0);
  EXPECT_EQ(expCmponDArray(r, variant, list, 0, indication(integerType, "Integer"), nullptr, 0, &out), 0);
  made = handed(out);
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(made[0]->kind, DK_VARIANT_COMPONENT);
  EXPECT_EQ(made[0]->parent, variant.decl);
}

// C : aliased access T; the component given by an access definition shows
// "aliased" in its text and carries the aliased flag.
TEST_F(ExpObjects, AliasedAccessComponentIsMarkedAliased) {
  ASYMHandle r = recordType("R");
  ASYMHandle access = accessType("Ptr", integerType);
  for (int aliased : {1, 0}) {
    void* list = nullptr;
    EXPECT_EQ(expCmponD(r, r, ids({aliased ? "C" : "D"}), &list), 0);
    ExpHandleList* out = nullptr;
    // The type is given as a handle rather than an indication. The text is the access type's own
    // text from exp_DeclTextOf, prefixed with "aliased " when aliased is 1.
    EXPECT_EQ(expCmponDTypeInit(r, r, list, aliased, access, nullptr, 0, &out), 0);
    std::vector<DeclEntity*> made = handed(out);
    ASSERT_EQ(made.size(), 1u);
    std::string accessText = exp_DeclTextOf(access.decl);
    EXPECT_EQ(textOf(made[0]), (aliased ? "aliased " : "") + accessText);
    EXPECT_EQ(acFlag(made[0], DF_ALIASED), aliased == 1);
    EXPECT_EQ(targetsOf(made[0], DR_TYPED), std::vector<std::string>{"150 Ptr"});
  }
}

}  // namespace
