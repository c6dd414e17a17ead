// Discriminant and parameter specifications and variant parts: kinds and
// texts by mode, profiles with their 'Base flag, discriminants declared in
// their type, and the variant part and variants that become the parents of
// the components read after them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ada/decl/ac.h"
#include "ada/decl/al.h"
#include "ada/decl/asym.h"
#include "ada/exp/decls/exp_decls_fixture.h"

namespace {

using namespace ada;

class ExpParams : public adatest::ExpDecls {
 protected:
  // The region of procedure Name declared in P, as the subprogram head
  // gives it.
  ASYMHandle procedureRegion(const char* name) {
    DeclEntity* d = nullptr;
    acProcedure(store, userDecl, name, nullptr, 0, 0, &d);
    acRefOriginLink(store, d, 4, 1);
    acSubprogramSpecSet(store, d, 0, 0);
    ASYMHandle h;
    EXPECT_EQ(asymAddScopeSymbol({user, name, d, d, 0, ASYM_PROCEDURE, &h}), 0);
    return h;
  }
  // One formal of the procedure: its identifier list and its completion.
  int formal(const ASYMHandle& owner, const char* name, RslvName* mark, int mode, RslvExpr* init,
             std::vector<DeclEntity*>* made = nullptr) {
    void* list = nullptr;
    int code = expPrmSpec(owner, ASYMHandle{}, ASYMHandle{}, ids({name}), &list);
    if (code != 0) {
      lsDestroy(static_cast<Ls*>(list));
      rslvFreeName(mark);
      rslvFreeExpr(init);
      return code;
    }
    exp_RefOriginsSet(list);
    ExpHandleList* out = nullptr;
    code = expPrmSpecTypeInit(owner, ASYMHandle{}, ASYMHandle{}, list, init, mark, mode, 0, init ? 1 : 0, &out);
    exp_RefOriginsClear();
    std::vector<DeclEntity*> decls = handed(out);
    if (made) *made = decls;
    return code;
  }
  RslvName* integerMark(const char* written = "Integer") {
    return resolvedName(written, integerType, integerType.decl);
  }
  // The discriminants of the record type R: identifier list and completion.
  int discriminant(const ASYMHandle& type, const char* name, RslvName* mark, RslvExpr* init,
                   std::vector<DeclEntity*>* made = nullptr) {
    void* list = nullptr;
    int code = expDiscrSpec(type, ids({name}), &list);
    ExpHandleList* out = nullptr;
    if (code != 0) {
      // The parser completes the declaration with the empty list.
      failedText = expErrTextGet();
      EXPECT_EQ(expDiscrSpecTypeInit(type, list, init, mark, 0, &out), 135);
      handed(out);
      return code;
    }
    code = expDiscrSpecTypeInit(type, list, init, mark, init ? 1 : 0, &out);
    std::vector<DeclEntity*> decls = handed(out);
    if (made) *made = decls;
    return code;
  }
  std::string failedText;
};

// procedure Q (X : Integer; Y : in out Integer := 5; Z : out Integer);
TEST_F(ExpParams, KindsAndTextsFollowTheMode) {
  ASYMHandle q = procedureRegion("Q");
  struct Case {
    const char* name;
    int mode;
    bool init;
    int kind;
    const char* text;
  };
  const Case cases[] = {
      {"X", 1, false, DK_PARAM, " Integer"},
      {"Y", 3, true, DK_PARAM_IN_OUT, "in out Integer := 5"},
      {"Z", 4, false, DK_PARAM_OUT, "out Integer"},
      {"W", 2, false, DK_PARAM_IN, "in Integer"},
  };
  for (const Case& c : cases) {
    std::vector<DeclEntity*> made;
    EXPECT_EQ(formal(q, c.name, integerMark(), c.mode, c.init ? literal("5") : nullptr, &made), 0) << c.name;
    ASSERT_EQ(made.size(), 1u) << c.name;
    EXPECT_EQ(made[0]->kind, c.kind) << c.name;
    EXPECT_EQ(made[0]->parent, q.decl) << c.name;
    EXPECT_EQ(textOf(made[0]), c.text);
    EXPECT_EQ(targetsOf(made[0], DR_TYPED), std::vector<std::string>{"150 Integer"}) << c.name;
    EXPECT_EQ(acFlag(made[0], DF_STATIC), c.init) << c.name;
  }
  const std::vector<AsymProfileEntry>* profile = asymParamList(q);
  ASSERT_NE(profile, nullptr);
  ASSERT_EQ(profile->size(), 4u);
  EXPECT_EQ((*profile)[0].mode, 1);
  EXPECT_EQ((*profile)[1].mode, 3);
  EXPECT_TRUE((*profile)[1].hasDefault);
  EXPECT_FALSE((*profile)[0].hasDefault);
  // The formals are objects of the procedure's region too.
  EXPECT_EQ(symbols(q, "Y").size(), 1u);
}

TEST_F(ExpParams, BaseFlagOnlyForTickBase) {
  ASYMHandle q = procedureRegion("Q");
  const std::vector<std::pair<const char*, bool>> cases = {
      {"Integer'Base", true}, {"Integer'BASE", true}, {"Integer'Basement", false}, {"Integer", false}};
  int n = 0;
  for (const auto& [written, base] : cases) {
    std::string name = "F" + std::to_string(++n);
    EXPECT_EQ(formal(q, name.c_str(), integerMark(written), 1, nullptr), 0) << written;
  }
  const std::vector<AsymProfileEntry>* profile = asymParamList(q);
  ASSERT_NE(profile, nullptr);
  ASSERT_EQ(profile->size(), cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) EXPECT_EQ((*profile)[i].base, cases[i].second) << cases[i].first;
}

TEST_F(ExpParams, FormalsThatCannotBeDeclared) {
  ASYMHandle q = procedureRegion("Q");
  ASYMHandle x = variable("X", integerType);
  // Outside a subprogram, entry or accept statement.
  EXPECT_EQ(formal(user, "A", integerMark(), 1, nullptr), 124);
  // A mark that names an object, or nothing resolved.
  EXPECT_EQ(formal(q, "B", resolvedName("X", x, integerType.decl), 1, nullptr), 117);
  EXPECT_STREQ(expErrTextGet(), "X");
  EXPECT_EQ(formal(q, "C", simpleName("Nowhere", user), 1, nullptr), 117);
  EXPECT_STREQ(expErrTextGet(), "Nowhere");
}

// type R (D : Integer := 0) is record ...
TEST_F(ExpParams, DiscriminantsOfTheType) {
  ASYMHandle r = recordType("R");
  std::vector<DeclEntity*> made;
  EXPECT_EQ(discriminant(r, "D", integerMark(), literal("0"), &made), 0);
  ASSERT_EQ(made.size(), 1u);
  DeclEntity* d = made[0];
  EXPECT_EQ(d->kind, DK_DISCRIMINANT);
  EXPECT_EQ(d->parent, r.decl);
  EXPECT_EQ(textOf(d), "Integer := 0");
  EXPECT_TRUE(acFlag(d, DF_STATIC));
  EXPECT_EQ(d->value, 0.0);
  EXPECT_EQ(targetsOf(d, DR_TYPED), std::vector<std::string>{"150 Integer"});
  // Its symbol is declared with the type's.
  std::vector<ASYMHandle> symbol = symbols(user, "D");
  ASSERT_EQ(symbol.size(), 1u);
  EXPECT_EQ(symbol[0].decl, d);
  // A name the type already has (any case): 123, nothing declared.
  EXPECT_EQ(discriminant(r, "d", integerMark(), nullptr), 123);
  EXPECT_EQ(failedText, "d");
  // Marks that are no type marks.
  ASYMHandle x = variable("X", integerType);
  EXPECT_EQ(discriminant(r, "E", simpleName("Nowhere", user), nullptr), 105);
  EXPECT_EQ(discriminant(r, "F", resolvedName("X", x, integerType.decl), nullptr), 117);
}

TEST_F(ExpParams, VariantsBecomeTheParentsOfTheirComponents) {
  ASYMHandle color = enumType("Color", {"Red", "Green", "Blue"});
  ASYMHandle r = recordType("R");
  std::vector<DeclEntity*> made;
  ASSERT_EQ(discriminant(r, "Kind", resolvedName("Color", color, color.decl), nullptr, &made), 0);
  DeclEntity* kind = made.at(0);
  ASYMHandle part;
  EXPECT_EQ(expVariantPart(r, r, ExpToken{"Kind", 9, 9}, &part), 0);
  ASSERT_NE(part.decl, nullptr);
  EXPECT_EQ(part.decl->kind, DK_VARIANT_PART);
  EXPECT_EQ(part.decl->parent, r.decl);
  EXPECT_EQ(targetsOf(part.decl, DR_VARIANT_DISCRIM), std::vector<std::string>{"166 Kind"});
  std::vector<std::string> uses;
  const DeclRefList* refs = r.decl->temp ? r.decl->temp->refs : nullptr;
  for (const DeclRef* ref = refs ? refs->first : nullptr; ref; ref = ref->next) {
    if (ref->target == kind) uses.push_back(std::to_string(ref->relation) + " " + std::to_string(ref->line));
  }
  EXPECT_EQ(uses, std::vector<std::string>{"161 9"});
  // when Red | Green =>
  Ls* choices = lsCBNew(rslv_CBFreeChoice);
  lsInsert(choices, LS_LAST, rslvCreateChoiceSimExpr(unresolved("Red")));
  lsInsert(choices, LS_LAST, rslvCreateChoiceSimExpr(unresolved("Green")));
  ASYMHandle variant;
  EXPECT_EQ(expVariant(part, choices, &variant), 0);
  ASSERT_NE(variant.decl, nullptr);
  EXPECT_EQ(variant.decl->kind, DK_VARIANT);
  EXPECT_EQ(variant.decl->parent, part.decl);
  void* list = nullptr;
  EXPECT_EQ(expCmponD(r, variant, ids({"C"}), &list), 0);
  ExpHandleList* out = nullptr;
  EXPECT_EQ(expCmponDArray(r, variant, list, 0, indication(integerType, "Integer"), nullptr, 0, &out), 0);
  made = handed(out);
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(made[0]->kind, DK_VARIANT_COMPONENT);
  EXPECT_EQ(made[0]->parent, variant.decl);
  // case Other is, with no discriminant Other: 139, no variant part.
  EXPECT_EQ(expVariantPart(r, r, ExpToken{"Other", 12, 9}, &part), 139);
  EXPECT_STREQ(expErrTextGet(), "Other");
  EXPECT_EQ(part.decl, nullptr);
  // Nothing to hang a variant on: the choice list is freed all the same.
  choices = lsCBNew(rslv_CBFreeChoice);
  lsInsert(choices, LS_LAST, rslvCreateChoiceOthers());
  EXPECT_EQ(expVariant(part, choices, &variant), 0);
  EXPECT_EQ(variant.decl, nullptr);
}

}  // namespace
