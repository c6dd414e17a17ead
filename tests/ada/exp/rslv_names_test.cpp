// Name resolution: simple names looked up in package P and built into
// resolved, overloaded, unknown or unresolved names with their static values
// and references; completion of names against an expected type; the target
// check; the switches.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ada/decl/al.h"
#include "ada/decl/asym.h"
#include "ada/decl/dec.h"
#include "ada/exp/rslv/rslv.h"
#include "ada/exp/rslv/rslv_match.h"
#include "ada/support/ada_fixture.h"
#include "util/containers/ls.h"

namespace {

using namespace ada;

// Each test starts from the same switch settings: subprogram matching on, end references off,
// unknown entities on and exception references in use mode. A test that changes a switch partway
// through relies on the next SetUp to put it back.
class RslvNames : public adatest::AdaFixture {
 protected:
  void SetUp() override {
    AdaFixture::SetUp();
    rslvSubprogramMatchOn();
    rslvEndRefOff();
    rslvUnknownEntityOn();
    rslvExcptRefUse();
  }
  // Looks the name up in P; the status into *status.
  RslvName* lookup(const char* name, int* status = nullptr) {
    // The status is reported apart from the name because a lookup can give a status together with
    // a null name, as the ambiguous case below does.
    RslvName* out = nullptr;
    // Every lookup is placed at position 7, 3 in P, which the first test reads back from the
    // name's line and column.
    int st = rslvNameSimN(user, 7, 3, name, &out);
    if (status) *status = st;
    return out;
  }
  // The references recorded from P with that relation.
  std::vector<std::string> refs(int relation) { return referenceRows(userDecl, relation); }
  // Gives -1 for a null or unresolved name, so a missing record cannot pass for zero references;
  // otherwise it gives the size of the resolved record's reference list.
  static int references(const RslvName* n) { return n && n->resolved ? lsSize(n->resolved->references) : -1; }
};

// A constant, a variable and a procedure with one Integer parameter are declared in P and then
// looked up one at a time, each name being freed before the next lookup.
TEST_F(RslvNames, ConstantVariableAndProcedureOfTheFixture) {
  ASYMHandle c = constant("C", integerType, 5);
  ASYMHandle v = variable("V", integerType);
  ASYMHandle q = procedure("Q", {{"X", integerType}});

  RslvName* name = lookup("C");
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->kind, RSLV_NAME_RESOLVED);
  ASSERT_NE(name->resolved, nullptr);
  EXPECT_EQ(name->resolved->entity, c);
  EXPECT_EQ(name->resolved->type, integerType.decl);
  // The constant carries its static value 5 as a double beside its value class, while the variable
  // below gets class 4 and value 0.
  EXPECT_EQ(name->resolved->valueClass, 3);
  EXPECT_EQ(name->resolved->value, 5.0);
  EXPECT_EQ(references(name), 1);
  // Rows read as the referring unit, the relation and the referenced name; so far the use of C is
  // the only row under relation 161.
  EXPECT_EQ(refs(161), (std::vector<std::string>{"P 161 C"}));
  EXPECT_EQ(name->line, 7);
  EXPECT_EQ(name->column, 3);
  rslvFreeName(name);

  name = lookup("V");
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->resolved->entity, v);
  EXPECT_EQ(name->resolved->valueClass, 4);
  EXPECT_EQ(name->resolved->value, 0.0);
  rslvFreeName(name);

  // With matching on, a procedure with parameters waits for its call.
  name = lookup("Q");
  ASSERT_NE(name, nullptr);
  // The name stays overloaded with no resolved record; its first word holds the candidate list,
  // here the one RslvSubprogram for Q.
  EXPECT_EQ(name->kind, RSLV_NAME_OVERLOADED);
  EXPECT_EQ(name->resolved, nullptr);
  ASSERT_EQ(lsSize(static_cast<Ls*>(name->first)), 1);
  EXPECT_EQ(static_cast<RslvSubprogram*>(lsGet(static_cast<Ls*>(name->first), 1))->handle, q);
  // For Q the possible types hold a single null entry, whereas two functions, as further down,
  // give their result types.
  EXPECT_EQ(typesOf(name->possibleTypes), (std::vector<DeclEntity*>{nullptr}));
  // Relation 0 still shows two rows, so the overloaded lookup of Q recorded no reference.
  EXPECT_EQ(referenceRows(userDecl, 0).size(), 2u);  // still only C and V
  rslvFreeName(name);

  // With matching off it is resolved and its reference recorded.
  rslvSubprogramMatchOff();
  name = lookup("Q");
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->kind, RSLV_NAME_RESOLVED);
  EXPECT_EQ(name->resolved->entity, q);
  EXPECT_EQ(references(name), 1);
  // A Use of something that is not an object is stored as a Ref (171).
  EXPECT_EQ(refs(171), (std::vector<std::string>{"P 171 Q"}));
  rslvFreeName(name);
}

// Unlike Q, which takes a parameter, R resolves at once while matching is on; its one reference is
// recorded, but not under relation 161, where the uses of C and V went.
TEST_F(RslvNames, ParameterlessProcedureGetsACallReferenceWhileMatchingIsOn) {
  ASYMHandle r = procedure("R");
  RslvName* name = lookup("R");
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->kind, RSLV_NAME_RESOLVED);
  EXPECT_EQ(name->resolved->entity, r);
  EXPECT_EQ(references(name), 1);
  EXPECT_TRUE(refs(161).empty());
  rslvFreeName(name);
}

TEST_F(RslvNames, ExpandedNamesHandTheirPrefixToTheReferences) {
  ASYMHandle r = procedure("R");
  ASYMHandle v = variable("V", integerType);
  for (const ASYMHandle& h : {r, v}) {
    RslvName* name = nullptr;
    // rslvMatchSymbol is called directly with the expanded text at position 8, 3; the resolved
    // name keeps that expanded text and still records exactly one reference.
    rslvMatchSymbol(h, ASYMHandle{}, 0, text(h == r ? "P.R" : "P.V"), user, 8, 3, &name);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->kind, RSLV_NAME_RESOLVED);
    EXPECT_EQ(references(name), 1);
    EXPECT_STREQ(name->text, h == r ? "P.R" : "P.V");
    rslvFreeName(name);
  }
  // Only V appears under relation 161; R's reference lands elsewhere, as in the previous test.
  EXPECT_EQ(refs(161), (std::vector<std::string>{"P 161 V"}));
}

// A variable and a function share the name D, so the lookup fails as ambiguous, returns no name,
// sets error 137 with D as error text and records no reference under any relation.
TEST_F(RslvNames, ObjectAndFunctionOfOneNameAreAmbiguous) {
  variable("D", integerType);
  function("D", boolean);
  int status = 0;
  RslvName* name = lookup("D", &status);
  EXPECT_EQ(status, RSLV_AMBIGUOUS);
  EXPECT_EQ(name, nullptr);
  EXPECT_EQ(rslvErrGet(), 137);
  EXPECT_STREQ(rslvErrTextGet(), "D");
  EXPECT_TRUE(referenceRows(userDecl).empty());
}

// Candidates and possible types both follow declaration order: F with an Integer parameter and a
// Boolean result comes first, the parameterless F with an Integer result second.
TEST_F(RslvNames, TwoFunctionsGiveAnOverloadedNameWithTheirResultTypes) {
  ASYMHandle f1 = function("F", boolean, {{"X", integerType}});
  ASYMHandle f2 = function("F", integerType);
  RslvName* name = lookup("F");
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->kind, RSLV_NAME_OVERLOADED);
  Ls* candidates = static_cast<Ls*>(name->first);
  ASSERT_EQ(lsSize(candidates), 2);
  EXPECT_EQ(static_cast<RslvSubprogram*>(lsGet(candidates, 1))->handle, f1);
  EXPECT_EQ(static_cast<RslvSubprogram*>(lsGet(candidates, 2))->handle, f2);
  EXPECT_EQ(typesOf(name->possibleTypes), (std::vector<DeclEntity*>{boolean.decl, integerType.decl}));
  rslvFreeName(name);
}

// Two lookups of an undeclared name share one unknown entity in the store, while each lookup adds
// its own row under relation 171; the unknown entity also passes as a type mark.
TEST_F(RslvNames, UnknownNameBecomesOneUnknownEntity) {
  RslvName* first = lookup("Nowhere");
  RslvName* second = lookup("Nowhere");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(first->kind, RSLV_NAME_RESOLVED);
  EXPECT_TRUE(alIsUnknown(store, first->resolved->entity.decl));
  EXPECT_EQ(first->resolved->entity.decl, second->resolved->entity.decl);
  EXPECT_EQ(refs(171), (std::vector<std::string>{"P 171 Nowhere", "P 171 Nowhere"}));
  EXPECT_TRUE(rslvNameIsTypeMark(first->resolved));
  rslvFreeName(first);
  rslvFreeName(second);
}

// With the switch off the lookup is no error: status 0 and a simple name with no record. Only
// completing it against a type fails, as not visible, and the name stays unresolved with nothing
// recorded.
TEST_F(RslvNames, UnknownNameWithUnknownEntitiesOffStaysUnresolved) {
  rslvUnknownEntityOff();
  int status = -1;
  RslvName* name = lookup("Nowhere", &status);
  EXPECT_EQ(status, 0);
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->kind, RSLV_NAME_SIMPLE);
  EXPECT_EQ(name->resolved, nullptr);
  EXPECT_EQ(rslvMakeNameResolvedAny(name, integerType.decl), RSLV_NOT_VISIBLE);
  EXPECT_STREQ(rslvErrTextGet(), "Nowhere");
  EXPECT_EQ(name->resolved, nullptr);
  EXPECT_TRUE(referenceRows(userDecl).empty());
  rslvFreeName(name);
}

TEST_F(RslvNames, EnumerationLiteralsCarryTheirPositions) {
  // Literals are visible as the function-like symbols their type declares.
  ASYMHandle color = declare(user, "Color");
  // Color gets three literals in the order Red, Green, Blue.
  ASSERT_EQ(decEnumTyDef(color, 2, 1, nullptr), 0);
  for (const char* l : {"Red", "Green", "Blue"}) ASSERT_EQ(decEnumLitFunctionAdd(color, l, enumLiteral(color, l)), 0);
  Ls* booleans = nullptr;
  // Boolean's literals are read from the store and registered on the Boolean handle in the same
  // way, so False and True are found by lookup just like Color's.
  alEnumLiterals(store, boolean.decl, &booleans);
  for (int i = 1; i <= lsSize(booleans); ++i) {
    auto* literal = static_cast<DeclEntity*>(lsGet(booleans, i));
    ASSERT_EQ(decEnumLitFunctionAdd(boolean, literal->name, literal), 0);
  }
  // The list filled by alEnumLiterals is the test's and goes back through alListFree once every
  // literal is registered.
  alListFree(store, booleans);
  struct Case {
    const char* name;
    DeclEntity* type;
    double position;
  };
  // Positions count from zero within each type: False 0, True 1, Red 0 and Blue 2, with Green not
  // looked up; every literal carries value class 2.
  for (const Case& c : {Case{"False", boolean.decl, 0}, Case{"True", boolean.decl, 1}, Case{"Red", color.decl, 0},
                        Case{"Blue", color.decl, 2}}) {
    RslvName* name = lookup(c.name);
    ASSERT_NE(name, nullptr) << c.name;
    ASSERT_NE(name->resolved, nullptr) << c.name;
    EXPECT_EQ(name->resolved->type, c.type) << c.name;
    EXPECT_EQ(name->resolved->valueClass, 2) << c.name;
    EXPECT_EQ(name->resolved->value, c.position) << c.name;
    rslvFreeName(name);
  }
  // Each literal lookup adds one row under relation 171, in lookup order.
  EXPECT_EQ(refs(171), (std::vector<std::string>{"P 171 False", "P 171 True", "P 171 Red", "P 171 Blue"}));
}

// A constant of the integer type Small gets value class 3 and value 7, the same class as C of
// Integer in the first test; a constant of the floating type Real gets class 1 with value 0.5.
TEST_F(RslvNames, ConstantOfAnIntegerSubtypeKeepsTheIntegerClass) {
  ASYMHandle small = integerTypeNamed("Small");
  constant("K", small, 7);
  RslvName* name = lookup("K");
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->resolved->valueClass, 3);
  EXPECT_EQ(name->resolved->value, 7.0);
  rslvFreeName(name);
  ASYMHandle f = floatTypeNamed("Real");
  constant("Half", f, 0.5);
  name = lookup("Half");
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->resolved->valueClass, 1);
  EXPECT_EQ(name->resolved->value, 0.5);
  rslvFreeName(name);
}

// Oops becomes an exception by marking its object declaration with the exception kind and adding
// it with ASYM_EXCEPTION. The relation a lookup records depends on the switches in force when it
// runs.
TEST_F(RslvNames, EndReferencesAndExceptionRelation) {
  variable("V", integerType);
  DeclEntity* e = make([&](DeclEntity** o) { acObjectDecl(store, userDecl, "Oops", nullptr, o); });
  acExceptionKindSet(store, e);
  ASYMHandle eh;
  ASSERT_EQ(asymAddSymbol(user, "Oops", e, e, ASYM_EXCEPTION, &eh), 0);

  rslvEndRefOn();
  rslvExcptRefRaise();
  // With end references on and exception references in raise mode, V goes under 114 and Oops under
  // 142; the names themselves are not needed and are freed at once.
  for (const char* n : {"V", "Oops"}) rslvFreeName(lookup(n));
  // Restoring both switches makes the last lookup of V record under 161, so each of the three
  // relations ends with exactly one row.
  rslvEndRefOff();
  rslvExcptRefUse();
  rslvFreeName(lookup("V"));
  EXPECT_EQ(refs(114), (std::vector<std::string>{"P 114 V"}));
  EXPECT_EQ(refs(142), (std::vector<std::string>{"P 142 Oops"}));
  EXPECT_EQ(refs(161), (std::vector<std::string>{"P 161 V"}));
}

// The first lookup creates the unknown entity S; a variable S declared afterwards wins the next
// lookup with status 0 instead of clashing with it as ambiguous.
TEST_F(RslvNames, ObjectFromSourceIsPreferredToTheUnknownEntity) {
  RslvName* unknown = lookup("S");  // makes the unknown entity S in P
  ASSERT_NE(unknown, nullptr);
  rslvFreeName(unknown);
  ASYMHandle s = variable("S", integerType);
  int status = -1;
  RslvName* name = lookup("S", &status);
  EXPECT_EQ(status, 0);
  ASSERT_NE(name, nullptr);
  ASSERT_NE(name->resolved, nullptr);
  EXPECT_EQ(name->resolved->entity, s);
  rslvFreeName(name);
}

// Completion returns 0 when the expected type equals the name's type; Small, although an integer
// type, is a different type and is refused, with the name as error text.
TEST_F(RslvNames, CompletingAResolvedNameNeedsTheSameType) {
  ASYMHandle small = integerTypeNamed("Small");
  variable("V", integerType);
  RslvName* name = lookup("V");
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(rslvMakeNameResolvedAny(name, integerType.decl), 0);
  EXPECT_EQ(rslvMakeNameResolvedAny(name, small.decl), RSLV_NOT_REQUIRED_TYPE);
  EXPECT_STREQ(rslvErrTextGet(), "V");
  // Installing a record of the same type twice keeps one possible type.
  rslvMakeNameResolved(name, rslvCreateResolvedRecord(integerType.decl, ASYMHandle{}, ASYMHandle{}, nullptr, 4, 0));
  rslvMakeNameResolved(name, rslvCreateResolvedRecord(integerType.decl, ASYMHandle{}, ASYMHandle{}, nullptr, 4, 0));
  EXPECT_EQ(typesOf(name->possibleTypes), (std::vector<DeclEntity*>{integerType.decl}));
  rslvFreeName(name);
}

// Both record types have a component named Field, and Obj is declared of R2. build returns a fresh
// selected name on each call, so every case starts from two cells.
TEST_F(RslvNames, SelectedComponentAgainstATypeChoosesItsCandidate) {
  ASYMHandle r1 = recordType("R1");
  ASYMHandle r2 = recordType("R2");
  ASYMHandle small = integerTypeNamed("Small");
  DeclEntity* field1 = nullptr;
  DeclEntity* field2 = nullptr;
  alChildByName(store, r1.decl, "Field", &field1);
  alChildByName(store, r2.decl, "Field", &field2);
  ASYMHandle obj = variable("Obj", r2);
  // The prefix is overloaded between R1 and R2 with an empty candidate list; the selector gets one
  // cell per prefix type, R1's Field of Integer and R2's Field of type2.
  auto build = [&](DeclEntity* type2) {
    // Obj.Field where the prefix may be of R1 or R2.
    RslvName* prefix = rslvCreateNameOverload(text("Obj"), user, 9, 1, typeList({r1.decl, r2.decl}),
                                              rslvCandidateListNew(), nullptr);
    RslvSelector* selector = rslvCreateSelectorSimN("Field", 9, 5);
    auto component = [&](DeclEntity* prefixType, DeclEntity* field, DeclEntity* type) {
      // The component constructor takes integer words, so the entity pointers pass through
      // std::intptr_t.
      return rslvCreateComponent(reinterpret_cast<std::intptr_t>(prefixType), reinterpret_cast<std::intptr_t>(field),
                                 reinterpret_cast<std::intptr_t>(type), 9, 5);
    };
    lsInsert(selector->cells, LS_LAST, component(r1.decl, field1, integerType.decl));
    lsInsert(selector->cells, LS_LAST, component(r2.decl, field2, type2));
    return rslvCreateNameSelected(text("Obj.Field"), typeList({integerType.decl, type2}), prefix, selector);
  };

  // With type2 Integer both cells fit an expected Integer, so no single candidate can be chosen
  // and completion fails as not resolved.
  RslvName* ambiguous = build(integerType.decl);
  EXPECT_EQ(rslvMakeNameResolvedAny(ambiguous, integerType.decl), RSLV_NOT_RESOLVED);
  EXPECT_STREQ(rslvErrTextGet(), "Obj.Field");
  EXPECT_EQ(ambiguous->resolved, nullptr);
  rslvFreeName(ambiguous);

  // With type2 Small, an expected floating type fits neither cell and is refused as not of the
  // required type.
  RslvName* none = build(small.decl);
  EXPECT_EQ(rslvMakeNameResolvedAny(none, floatType.decl), RSLV_NOT_REQUIRED_TYPE);
  rslvFreeName(none);

  // The prefix is an overloaded name the calls' completion decides; here it
  // cannot be completed, which the selected name reports.
  RslvName* one = build(small.decl);
  // Expecting Small fits only R2's cell; the call still fails, yet the selector is left holding
  // just one of its two cells.
  EXPECT_EQ(rslvMakeNameResolvedAny(one, small.decl), RSLV_NOT_REQUIRED_TYPE);
  EXPECT_EQ(lsSize(static_cast<RslvSelector*>(one->second)->cells), 1);
  rslvFreeName(one);

  // A resolved prefix is finished directly.
  RslvName* prefix = lookup("Obj");
  // Obj resolves by ordinary lookup, so the selected name can be finished directly with the
  // component for R2's Field typed Integer, with no possible types given.
  RslvName* direct = rslvCreateNameSelected(text("Obj.Field"), typeList({}), prefix, rslvCreateSelectorSimN("Field", 9, 5));
  RslvComponent* c = rslvCreateComponent(reinterpret_cast<std::intptr_t>(r2.decl), reinterpret_cast<std::intptr_t>(field2),
                                         reinterpret_cast<std::intptr_t>(integerType.decl), 9, 5);
  // Finishing takes the entity from the prefix, the type and field from the component, and adds
  // the field's reference after the prefix's: two references, recorded under 161 as Obj, then
  // Field.
  EXPECT_EQ(rslv_SelectedNameFinish(direct, c), 0);
  ASSERT_NE(direct->resolved, nullptr);
  EXPECT_EQ(direct->resolved->entity, obj);
  EXPECT_EQ(direct->resolved->type, integerType.decl);
  EXPECT_EQ(direct->resolved->component.decl, field2);
  EXPECT_EQ(references(direct), 2);
  EXPECT_EQ(refs(161), (std::vector<std::string>{"P 161 Obj", "P 161 Field"}));
  EXPECT_TRUE(rslvNameDenotesObject(direct->resolved));
  // The test frees the component itself, separately from the name.
  rslvFreeComponent(c);
  rslvFreeName(direct);
}

// Handler is an object of the access-to-subprogram type Action, added with
// ASYM_ACCESS_PROT_SUBPROG_OBJECT; looked up with matching on, it comes back overloaded yet counts
// as an access or type.
TEST_F(RslvNames, TargetCheckRematchesALoneAccessObjectAndKeepsMatchingAsFound) {
  ASYMHandle ap = accessToSubprogram("Action");
  DeclEntity* o = nullptr;
  acObjectDecl(store, userDecl, "Handler", nullptr, &o);
  acRefOriginLink(store, o, 3, 1);
  acTypedRelAdd(store, o, ap.decl, 3, 5);
  ASYMHandle handler;
  ASSERT_EQ(asymAddSymbol(user, "Handler", o, o, ASYM_ACCESS_PROT_SUBPROG_OBJECT, &handler), 0);

  for (int matching : {1, 0}) {
    // The lookup always runs with the match flag at 1, so both passes start from the same
    // overloaded name and only the target check runs under each setting.
    rslvMatchFlagSet(1);
    RslvName* name = lookup("Handler");
    ASSERT_NE(name, nullptr);
    ASSERT_EQ(name->kind, RSLV_NAME_OVERLOADED);
    EXPECT_TRUE(rslvNameIsAccessOrType(name));
    RslvExpr* expr = rslvCreateExprName(name);
    rslvMatchFlagSet(matching);
    // With no target type the check returns 1, puts a resolved name for Handler of type Action in
    // place of the operand and gives the expression a record denoting an object.
    EXPECT_EQ(rslv_TargetExprCheck(expr, nullptr), 1);
    EXPECT_EQ(rslvMatchFlagGet(), matching);
    auto* now = static_cast<RslvName*>(expr->operand);
    ASSERT_EQ(now->kind, RSLV_NAME_RESOLVED);
    EXPECT_EQ(now->resolved->entity, handler);
    EXPECT_EQ(now->resolved->type, ap.decl);
    ASSERT_NE(expr->resolved, nullptr);
    EXPECT_EQ(expr->resolved->type, ap.decl);
    EXPECT_TRUE(rslvNameDenotesObject(expr->resolved));
    rslvFreeExpr(expr);
  }

  // A null literal takes the target type Action; against Integer the check returns 0 and sets the
  // not-required-type error. The check gives 1 for success, unlike the completion calls, which
  // give 0.
  RslvExpr* null = rslvCreateExprNULL("null", user);
  EXPECT_EQ(rslv_TargetExprCheck(null, ap.decl), 1);
  EXPECT_EQ(null->resolved->type, ap.decl);
  rslvFreeExpr(null);
  null = rslvCreateExprNULL("null", user);
  EXPECT_EQ(rslv_TargetExprCheck(null, integerType.decl), 0);
  EXPECT_EQ(rslvErrGet(), RSLV_NOT_REQUIRED_TYPE);
  rslvFreeExpr(null);
}

// Q'Access is built on the overloaded prefix Q and completed against Action under both match flag
// settings, with the flag left as it was before the call.
TEST_F(RslvNames, AccessOfAProcedureCompletesAgainstAnAccessToProcedureType) {
  ASYMHandle ap = accessToSubprogram("Action");
  ASYMHandle q = procedure("Q", {{"X", integerType}});
  for (int matching : {1, 0}) {
    rslvMatchFlagSet(1);
    RslvName* prefix = lookup("Q");
    ASSERT_EQ(prefix->kind, RSLV_NAME_OVERLOADED);
    RslvName* attr = rslvCreateNameAttr(rslvCreateAttr(prefix, rslvCreateAttrDsgACCESS("Access", 7, 5)));
    rslvMatchFlagSet(matching);
    EXPECT_EQ(rslvMakeNameResolvedAny(attr, ap.decl), 0);
    EXPECT_EQ(rslvMatchFlagGet(), matching);
    ASSERT_NE(attr->resolved, nullptr);
    EXPECT_EQ(attr->resolved->entity, q);
    EXPECT_EQ(attr->resolved->type, ap.decl);
    rslvFreeName(attr);
  }
  // Each pass records one relation 146 row from P to Q and one 147 row from Q to Action, hence two
  // of each.
  EXPECT_EQ(relationRows(userDecl, false, 146), (std::vector<std::string>{"P 146 Q", "P 146 Q"}));
  EXPECT_EQ(relationRows(q.decl, false, 147), (std::vector<std::string>{"Q 147 Action", "Q 147 Action"}));

  RslvName* prefix = lookup("Q");
  // Q'Address does not complete against Action, and the error text spells the attribute in lower
  // case.
  RslvName* attr = rslvCreateNameAttr(rslvCreateAttr(prefix, rslvCreateAttrDsgSimN("Address", 7, 5)));
  EXPECT_EQ(rslvMakeNameResolvedAny(attr, ap.decl), RSLV_NOT_REQUIRED_TYPE);
  EXPECT_STREQ(rslvErrTextGet(), "Q'address");
  rslvFreeName(attr);
}

// The literal "ab" does not fit an array of Integer; the same name then completes against an array
// of Character, with its stored string value stripped of quotes.
TEST_F(RslvNames, StringLiteralNameAgainstAType) {
  ASYMHandle ints = arrayType("Ints", integerType);
  RslvName* name = rslvCreateNameString(string.decl, text("\"ab\""), user, 3, 3);
  EXPECT_EQ(rslvMakeNameResolvedAny(name, ints.decl), RSLV_NOT_REQUIRED_TYPE);
  ASYMHandle chars = arrayType("Chars", character);
  EXPECT_EQ(rslvMakeNameResolvedAny(name, chars.decl), 0);
  EXPECT_EQ(name->resolved->type, chars.decl);
  EXPECT_STREQ(name->resolved->stringValue, "ab");
  rslvFreeName(name);
}

// The destination takes the source's text, kind and resolved record but keeps its own position 1,
// 2 instead of the lookup's 7, 3; afterwards only the destination is freed.
TEST_F(RslvNames, MoveNameKeepsTheDestinationsPosition) {
  variable("V", integerType);
  RslvName* destination = rslvCreateNameSimN(text("old"), user, 1, 2);
  RslvName* source = lookup("V");
  rslv_MoveName(destination, source);
  EXPECT_STREQ(destination->text, "V");
  EXPECT_EQ(destination->kind, RSLV_NAME_RESOLVED);
  EXPECT_EQ(destination->line, 1);
  EXPECT_EQ(destination->column, 2);
  ASSERT_NE(destination->resolved, nullptr);
  rslvFreeName(destination);
}

// rslv_TextPrefix drops the last dotted part into a new string the caller frees, and gives null
// when there is no dot. "P.ALL" is a dereference, while "P.alloc" and a bare "all" are not. A
// procedure handle is callable, a type handle is not.
TEST_F(RslvNames, PredicatesAndTexts) {
  char* prefix = rslv_TextPrefix("A.B.C");
  EXPECT_STREQ(prefix, "A.B");
  memFree(prefix, "test");
  EXPECT_EQ(rslv_TextPrefix("C"), nullptr);
  EXPECT_EQ(rslv_TextIsDereference("P.ALL"), 1);
  EXPECT_EQ(rslv_TextIsDereference("P.alloc"), 0);
  EXPECT_EQ(rslv_TextIsDereference("all"), 0);
  ASYMHandle q = procedure("Q");
  EXPECT_EQ(rslvIsCallableHandle(q), 1);
  EXPECT_EQ(rslvIsCallableHandle(integerType), 0);
}

}  // namespace
