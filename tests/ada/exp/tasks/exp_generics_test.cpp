// The generic actions on the fixture's library: generic units opened at
// GENERIC and named at their head (a generic child whose parent is missing
// keeps its full name), formal objects with their texts and static values,
// associations, and instantiations checked against the unit they name (not
// generic, another kind, inside itself, a generic named through an
// instance).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ada/decl/al.h"
#include "ada/decl/asym.h"
#include "ada/exp/exp.h"
#include "ada/exp/exp_units_fixture.h"
#include "ada/exp/rslv/rslv.h"
#include "ada/exp/tasks/exp_generics.h"
#include "ada/exp/units/exp_package.h"
#include "ada/exp/units/exp_subprog.h"
#include "util/containers/ls.h"

namespace {

using namespace ada;

// The helpers build generic units and formals through the exp actions. A generic package's formal
// part is left open, so a test declares its formals and then calls expGenPrmPartEnd itself.
class ExpGenerics : public adatest::ExpUnits {
 protected:
  // generic package Name is (the formal part still open) in the region.
  ASYMHandle genericPackage(const ASYMHandle& region, std::initializer_list<const char*> name, int* code = nullptr) {
    // expGenD opens the generic header in the region. The unit is named afterwards, inside that
    // header.
    ASYMHandle header;
    EXPECT_EQ(expGenD(region, nullptr, &header), 0);
    ASYMHandle unit = header;
    // unit starts as the header, so the caller gets the header back if the action leaves its out
    // value untouched.
    int st = expPackageSpec(header, dotted(name), nullptr, 0, 0, &unit);
    // The status goes to code only when a pointer is given, so a test can check a name that fails.
    if (code) *code = st;
    return unit;
  }
  ASYMHandle genericProcedure(const ASYMHandle& region, const char* name) {
    ASYMHandle header;
    EXPECT_EQ(expGenD(region, nullptr, &header), 0);
    ASYMHandle unit = header;
    // A generic procedure gets no formals: its formal part is closed at once, and then expSubprogD
    // ends the declaration.
    EXPECT_EQ(expProcedureId(header, dotted({name}), nullptr, nullptr, 0, 0, &unit), 0);
    EXPECT_EQ(expGenPrmPartEnd(unit), 0);
    EXPECT_EQ(expSubprogD(unit, 0, 0), 0);
    return unit;
  }
  ASYMHandle nestedPackage(const ASYMHandle& region, const char* name) {
    // out starts as the region for the same reason as in genericPackage.
    ASYMHandle out = region;
    EXPECT_EQ(expPackageSpec(region, dotted({name}), nullptr, 0, 0, &out), 0);
    return out;
  }
  // The declarations of identifier_list : of a formal object.
  void* formals(const ASYMHandle& generic, std::initializer_list<const char*> ids) {
    Ls* names = dotted(ids, 2);
    void* out = nullptr;
    EXPECT_EQ(expGenPrmD(generic, names, &out), 0);
    return out;
  }
  static Ls* associations(std::initializer_list<RslvGenAsc*> items) {
    // The list frees its items with rslvFreeGenAsc, so associations put into it need no other
    // release.
    Ls* list = lsCBNew([](void* a) { rslvFreeGenAsc(static_cast<RslvGenAsc*>(a)); });
    for (RslvGenAsc* a : items) lsInsert(list, LS_LAST, a);
    return list;
  }
  RslvGenAsc* association(const char* formal, RslvExpr* actual) {
    void* out = nullptr;
    // A null formal text makes the association positional.
    EXPECT_EQ(expGenAsc(ExpToken{formal, 6, 20}, actual, &out), 0);
    return static_cast<RslvGenAsc*>(out);
  }
  int instantiate(const ASYMHandle& instance, std::initializer_list<const char*> generic, Ls* actuals = nullptr) {
    // Without actuals an empty list is passed, never null.
    return expGenInstan(instance, 0, dotted(generic, 6), actuals ? actuals : associations({}));
  }
  static std::string textOf(const DeclEntity* d) { return d && d->declText ? d->declText : ""; }
  // "relation target line:column" for the references made from inside the
  // declaration with that code.
  static std::vector<std::string> refs(const DeclEntity* d, int relation) {
    std::vector<std::string> rows;
    // Only the temp references are read, in the order they were recorded and unsorted, each with
    // its line and column.
    for (const DeclRef* r = d && d->temp && d->temp->refs ? d->temp->refs->first : nullptr; r; r = r->next) {
      if (r->relation != relation) continue;
      rows.push_back(std::to_string(r->relation) + " " + nameOf(r->target) + " " + std::to_string(r->line) + ":" +
                     std::to_string(r->column));
    }
    return rows;
  }
};

TEST_F(ExpGenerics, FormalObjectGetsItsTextStaticValueSetInitAndSymbol) {
  ASYMHandle g = genericPackage(user, {"G"});
  ASSERT_EQ(asymHandleKind(g), ASYM_PACKAGE);
  ASSERT_TRUE(alIsGeneric(store, g.decl));
  void* xs = formals(g, {"X"});
  ExpHandleList* handles = nullptr;
  ASSERT_EQ(expGenPrmDObject(g, xs, integerLiteral("5"), resolvedName("Integer", integerType, integerType.decl), 2,
                             1, &handles),
            0)
      << expErrTextGet();
  // The action allocates the handle list, and the test deletes it.
  ASSERT_NE(handles, nullptr);
  ASSERT_EQ(handles->size(), 1u);
  DeclEntity* x = handles->front()->decl;
  delete handles;
  // The text is built from the mode word, the type mark and the default expression.
  EXPECT_EQ(textOf(x), "in Integer := 5");
  EXPECT_EQ(x->value, 5.0);
  // The literal default 5 is kept as the formal's static value.
  EXPECT_TRUE(alHasStaticValue(store, x));
  // The reference to X is recorded among G's own temp references, with relation 159.
  EXPECT_EQ(refs(g.decl, 159), std::vector<std::string>{"159 X 2:9"});
  std::vector<ASYMHandle> found = symbols(g, "X");
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found.front().decl, x);

  // Two formals without a mode word or default: the same text, a blank in
  // front of the type mark.
  void* yz = formals(g, {"Y", "Z"});
  handles = nullptr;
  ASSERT_EQ(expGenPrmDObject(g, yz, nullptr, resolvedName("Integer", integerType, integerType.decl), 1, 0, &handles),
            0);
  ASSERT_EQ(handles->size(), 2u);
  // Y and Z each get the same text, with no mode word or default.
  for (const auto& h : *handles) EXPECT_EQ(textOf(h->decl), " Integer");
  delete handles;
  EXPECT_EQ(expGenPrmPartEnd(g), 0);
  EXPECT_FALSE(alDeclFlag16(store, g.decl));
}

TEST_F(ExpGenerics, FormalObjectWithABadTypeMarkIsRefused) {
  ASYMHandle g = genericPackage(user, {"G"});
  ExpHandleList* handles = nullptr;
  ASYMHandle v = variable("V", integerType);
  // V names a variable, not a type, so the call gives 117 with "V" as the error text.
  EXPECT_EQ(expGenPrmDObject(g, formals(g, {"A"}), nullptr, resolvedName("V", v, integerType.decl), 2, 0, &handles),
            117);
  EXPECT_STREQ(expErrTextGet(), "V");
  delete handles;
  handles = nullptr;
  // A null identifier list gives 135.
  EXPECT_EQ(expGenPrmDObject(g, nullptr, nullptr, resolvedName("Integer", integerType, integerType.decl), 2, 0,
                             &handles),
            135);
  // The handles are deleted after a failing call too. Deleting null does nothing.
  delete handles;
}

TEST_F(ExpGenerics, AssociationDropsTheQuotesOfAnOperatorFormal) {
  // The operator formal is written with its quotes, and the stored name is "+".
  RslvGenAsc* named = association("\"+\"", integerLiteral("1"));
  ASSERT_NE(named, nullptr);
  EXPECT_STREQ(named->formal, "+");
  rslvFreeGenAsc(named);
  RslvGenAsc* positional = association(nullptr, integerLiteral("2"));
  ASSERT_NE(positional, nullptr);
  EXPECT_EQ(positional->formal, nullptr);
  rslvFreeGenAsc(positional);
  // none starts out non-null, so the null after the call shows that the action writes null when
  // the actual is missing.
  void* none = this;
  EXPECT_EQ(expGenAsc(ExpToken{"X", 1, 1}, nullptr, &none), 0);
  EXPECT_EQ(none, nullptr);
}

TEST_F(ExpGenerics, InstantiationChecksTheUnitItNames) {
  nestedPackage(user, "Plain");
  genericProcedure(user, "GP");
  ASYMHandle g = genericPackage(user, {"G"});
  EXPECT_EQ(expGenPrmPartEnd(g), 0);

  struct Case {
    const char* generic;
    int code;
  };
  // Plain is not generic (163), GP is a generic of another kind (164), and G succeeds. On failure
  // the error text is the name given.
  const Case cases[] = {{"Plain", 163}, {"GP", 164}, {"G", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.generic);
    ASYMHandle instance = nestedPackage(user, (std::string("I_") + c.generic).c_str());
    EXPECT_EQ(instantiate(instance, {c.generic}), c.code);
    if (c.code) {
      EXPECT_STREQ(expErrTextGet(), c.generic);
    }
  }
  ASYMHandle i = symbols(user, "I_G").front();
  DeclEntity* of = nullptr;
  // A successful instance records the generic it instantiates.
  alInstanceOf(store, i.decl, &of);
  EXPECT_EQ(of, g.decl);

  // An instance of G inside G itself ends with an error.
  ASYMHandle inner = nestedPackage(g, "Again");
  // An instance of G nested inside G itself is refused with 163, like a unit that is not generic.
  EXPECT_EQ(instantiate(inner, {"G"}), 163);
}

TEST_F(ExpGenerics, NamedAssociationBeforeAPositionalOneIsRefused) {
  ASYMHandle g = genericPackage(user, {"G"});
  ExpHandleList* handles = nullptr;
  ASSERT_EQ(expGenPrmDObject(g, formals(g, {"A", "B"}), nullptr,
                             resolvedName("Integer", integerType, integerType.decl), 2, 0, &handles),
            0);
  delete handles;
  EXPECT_EQ(expGenPrmPartEnd(g), 0);
  ASYMHandle instance = nestedPackage(user, "I");
  // A named association followed by a positional one is refused with 110.
  Ls* actuals = associations({association("A", integerLiteral("1")), association(nullptr, integerLiteral("2"))});
  EXPECT_EQ(instantiate(instance, {"G"}, actuals), 110);
}

TEST_F(ExpGenerics, GenericNamedThroughAnInstanceIsTheOneOfItsGeneric) {
  ASYMHandle outer = genericPackage(user, {"Outer"});
  EXPECT_EQ(expGenPrmPartEnd(outer), 0);
  ASYMHandle inner = genericPackage(outer, {"Inner"});
  EXPECT_EQ(expGenPrmPartEnd(inner), 0);
  ASYMHandle i1 = nestedPackage(user, "I1");
  ASSERT_EQ(instantiate(i1, {"Outer"}), 0) << expErrTextGet();
  ASYMHandle i2 = nestedPackage(user, "I2");
  // Inner is named through the instance I1, yet the recorded generic is the original Inner
  // declared inside Outer.
  ASSERT_EQ(instantiate(i2, {"I1", "Inner"}), 0) << expErrTextGet();
  DeclEntity* of = nullptr;
  alInstanceOf(store, i2.decl, &of);
  EXPECT_EQ(of, inner.decl);
}

TEST_F(ExpGenerics, GenericChildUnitWhoseParentIsMissingKeepsItsFullName) {
  int code = -1;
  // Gone is never declared: the result is 161 with "Gone" as the text, and a unit is still made
  // under its full dotted name.
  ASYMHandle q = genericPackage(compUnit(), {"Gone", "Q"}, &code);
  EXPECT_EQ(code, 161);
  EXPECT_STREQ(expErrTextGet(), "Gone");
  ASSERT_NE(q.decl, nullptr);
  EXPECT_EQ(longName(q.decl), "Gone.Q");

  ASYMHandle header;
  ASSERT_EQ(expGenD(compUnit(), nullptr, &header), 0);
  ASYMHandle r = header;
  // A generic procedure child follows the same rule: 161, and a unit named "Gone.R".
  EXPECT_EQ(expProcedureId(header, dotted({"Gone", "R"}), nullptr, nullptr, 0, 0, &r), 161);
  EXPECT_EQ(longName(r.decl), "Gone.R");
}

}  // namespace
