// The prefix check, the function result actions, index constraints (also
// those made from the index subtypes of an unconstrained array), the null
// component list and the range given by a name, called as the parser calls
// them on the fixture's package P. Nodes the actions drop must be freed: the
// sanitizer build reports any that leak.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ada/decl/ac_construct.h"
#include "ada/decl/al.h"
#include "ada/decl/asym.h"
#include "ada/decl/attr/adaatt.h"
#include "ada/decl/dec.h"
#include "ada/exp/exp.h"
#include "ada/exp/expr/exp_prefix.h"
#include "ada/exp/rslv/rslv.h"
#include "ada/exp/rslv/rslv_match.h"
#include "ada/support/ada_fixture.h"
#include "util/containers/ls.h"
#include "util/memory/mem.h"

namespace {

using namespace ada;

class ExpPrefix : public adatest::AdaFixture {
 protected:
  void SetUp() override {
    AdaFixture::SetUp();
    if (HasFatalFailure()) return;
    expInit(store, nullptr, nullptr);
  }
  void TearDown() override {
    exp_Finish();
    AdaFixture::TearDown();
  }

  // function Name (without its result yet), as the function head declares it.
  ASYMHandle functionHead(const char* name) {
    DeclEntity* d = nullptr;
    acFunction(store, userDecl, name, nullptr, 0, 0, 0, 0, &d);
    acRefOriginLink(store, d, 4, 1);
    ASYMHandle h;
    EXPECT_EQ(asymAddSymbol(user, name, d, d, ASYM_FUNCTION, &h), 0);
    return h;
  }
  // An operator symbol as a name: a string of type String (kind 9).
  RslvName* operatorSymbol(const char* quoted) {
    return rslvCreateNameString(string.decl, text(quoted), user, 6, 4);
  }
  // A list of index subtype names, as the parser hands it over.
  static Ls* nameList(std::initializer_list<RslvName*> names) {
    Ls* list = lsCBNew(exp_CBNameFree);
    for (RslvName* n : names) lsInsert(list, LS_LAST, n);
    return list;
  }
  static RslvDscrRng* rangeAt(RslvIdxC* c, int i) { return static_cast<RslvDscrRng*>(lsGet(c->ranges, i)); }
  RslvDscrRng* discreteRange(const char* low, const char* high) {
    return rslvCreateDscrRngRng(rslvCreateRngSimExprSimExpr(literal(low), literal(high)));
  }
  static std::vector<DeclEntity*> candidateTargets(const RslvName* n) {
    std::vector<DeclEntity*> out;
    Ls* list = n ? static_cast<Ls*>(n->first) : nullptr;
    for (int i = 1; list && i <= lsSize(list); ++i) {
      out.push_back(static_cast<RslvSubprogram*>(lsGet(list, i))->handle.decl);
    }
    return out;
  }
  // The references from P (a use of what is no object is stored as a Ref, 171).
  std::vector<std::string> references() { return referenceRows(userDecl); }
};

// ---- expPrefix ----

TEST_F(ExpPrefix, ResolvedNamePassesAndNullGivesNothing) {
  void* out = reinterpret_cast<void*>(1);
  EXPECT_EQ(expPrefix(nullptr, &out), 0);
  EXPECT_EQ(out, nullptr);

  ASYMHandle v = variable("V", integerType);
  RslvName* name = resolvedName("V", v, integerType.decl);
  EXPECT_EQ(expPrefix(name, &out), 0);
  EXPECT_EQ(out, name);
  EXPECT_STREQ(expErrTextGet(), "");
  rslvFreeName(name);
}

TEST_F(ExpPrefix, NameThatStaysSimpleNamesNothingVisible) {
  void* out = nullptr;
  EXPECT_EQ(expPrefix(simpleName("Nowhere", user), &out), EXP_NOT_VISIBLE);
  EXPECT_EQ(out, nullptr);
  EXPECT_STREQ(expErrTextGet(), "Nowhere");
  // A success afterwards leaves no error text behind.
  EXPECT_EQ(expPrefix(nullptr, &out), 0);
  EXPECT_STREQ(expErrTextGet(), "");
}

TEST_F(ExpPrefix, OperatorSymbolIsLookedUpAsTheOperator) {
  // The predefined operators of Integer, declared in Standard.
  std::vector<DeclEntity*> plus;
  for (const ASYMHandle& h : symbols(std_, "+")) plus.push_back(h.decl);
  std::vector<DeclEntity*> equal;
  for (const ASYMHandle& h : symbols(std_, "=")) equal.push_back(h.decl);
  ASSERT_FALSE(plus.empty());
  ASSERT_FALSE(equal.empty());

  struct Case {
    const char* symbol;
    std::vector<DeclEntity*> expected;
  } cases[] = {{"\"+\"", plus}, {"\"/=\"", equal}, {"\"=\"", equal}};
  for (const Case& c : cases) {
    void* out = nullptr;
    ASSERT_EQ(expPrefix(operatorSymbol(c.symbol), &out), 0) << c.symbol;
    auto* name = static_cast<RslvName*>(out);
    ASSERT_NE(name, nullptr) << c.symbol;
    EXPECT_EQ(name->kind, RSLV_NAME_OVERLOADED) << c.symbol;
    std::vector<DeclEntity*> found = candidateTargets(name);
    for (DeclEntity* d : found) {
      EXPECT_NE(std::find(c.expected.begin(), c.expected.end(), d), c.expected.end()) << c.symbol;
    }
    EXPECT_FALSE(found.empty()) << c.symbol;
    EXPECT_EQ(name->line, 6);
    EXPECT_EQ(name->column, 4);
    rslvFreeName(name);
  }
}

TEST_F(ExpPrefix, OperatorSymbolNamingNothing) {
  // Without unknown entities the symbol stays a simple name: 105.
  rslvUnknownEntityOff();
  void* out = nullptr;
  EXPECT_EQ(expPrefix(operatorSymbol("\"@\""), &out), EXP_NOT_VISIBLE);
  EXPECT_EQ(out, nullptr);
  EXPECT_STREQ(expErrTextGet(), "\"@\"");
  rslvUnknownEntityOn();
}

// ---- function results ----

TEST_F(ExpPrefix, FunctionResultMarkOfTheRegionItself) {
  struct Case {
    int notNull;
    const char* text;
  } cases[] = {{0, "Integer"}, {1, "not null Integer"}};
  for (const Case& c : cases) {
    ASYMHandle f = functionHead(c.notNull ? "G" : "F");
    EXPECT_EQ(expFunctionReturnMark(f, ASYMHandle{}, c.notNull, resolvedName("Integer", integerType, integerType.decl)),
              0);
    EXPECT_EQ(relationRows(f.decl, false, 150), (std::vector<std::string>{nameOf(f.decl) + " 150 Integer"}));
    EXPECT_EQ(asymHandleType(f), integerType.decl);
    char* t = nullptr;
    alDeclText(store, f.decl, &t);
    EXPECT_STREQ(t, c.text);
    memFree(t, "test");
  }
}

TEST_F(ExpPrefix, FunctionResultMarkOfAnAccessToFunctionType) {
  ASYMHandle a = declare(user, "Fn");
  DeclEntity* spec = nullptr;
  decAccessSubprogTyDef(a, 0, 2, 1, "access function", &spec);
  ASSERT_NE(spec, nullptr);
  ASYMHandle specHandle{nullptr, nullptr, spec};
  EXPECT_EQ(expFunctionReturnMark(user, specHandle, 0, resolvedName("Boolean", boolean, boolean.decl)), 0);
  EXPECT_EQ(relationRows(spec, false, 150), (std::vector<std::string>{nameOf(spec) + " 150 Boolean"}));
  // The region (package P) is not the function: nothing is typed there.
  EXPECT_TRUE(relationRows(userDecl, false, 150).empty());
}

TEST_F(ExpPrefix, FunctionResultMarkThatIsNoType) {
  ASYMHandle f = functionHead("F");
  ASYMHandle v = variable("V", integerType);
  EXPECT_EQ(expFunctionReturnMark(f, ASYMHandle{}, 0, resolvedName("V", v, integerType.decl)), 117);
  EXPECT_STREQ(expErrTextGet(), "V");
  EXPECT_TRUE(relationRows(f.decl, false, 150).empty());
  // An unresolved name is no type mark either.
  EXPECT_EQ(expFunctionReturnMark(f, ASYMHandle{}, 0, simpleName("Foo", user)), 117);
  EXPECT_STREQ(expErrTextGet(), "Foo");
  EXPECT_EQ(expFunctionReturnMark(f, ASYMHandle{}, 0, nullptr), 0);
}

TEST_F(ExpPrefix, FunctionResultGivenAsAnonymousAccess) {
  ASYMHandle f = functionHead("F");
  ASYMHandle anonymous;
  decAnonymousTypeCreate(user, 9, 12, &anonymous);
  ASSERT_NE(anonymous.decl, nullptr);
  EXPECT_EQ(expFunctionReturnAccess(f, ASYMHandle{}, anonymous), 0);
  EXPECT_EQ(relationRows(f.decl, false, 150),
            (std::vector<std::string>{nameOf(f.decl) + " 150 " + nameOf(anonymous.decl)}));
  EXPECT_EQ(asymHandleType(f), anonymous.decl);
  EXPECT_EQ(expFunctionReturnAccess(f, ASYMHandle{}, ASYMHandle{}), 0);
}

// ---- index constraints ----

TEST_F(ExpPrefix, IndexConstraintCollectsItsRanges) {
  void* out = nullptr;
  ASSERT_EQ(exp_IdxCCreate(&out), 0);
  auto* c = static_cast<RslvIdxC*>(out);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(lsSize(c->ranges), 0);
  EXPECT_EQ(exp_IdxCAdd(c, discreteRange("1", "10")), 0);
  EXPECT_EQ(exp_IdxCAdd(c, nullptr), 0);
  EXPECT_EQ(exp_IdxCAdd(c, discreteRange("0", "3")), 0);
  EXPECT_EQ(exp_IdxCAdd(nullptr, discreteRange("5", "6")), 0);  // freed
  EXPECT_EQ(exp_IdxCAdd(nullptr, nullptr), 0);
  char* joined = rslvTextJoinIdxC(c);
  EXPECT_STREQ(joined, "(1 .. 10, 0 .. 3)");
  memFree(joined, "test");
  rslvFreeIdxC(c);
}

TEST_F(ExpPrefix, IndexSubtypesBecomeRangesOverTheirOwnRange) {
  ASYMHandle i = integerTypeNamed("I");
  ASYMHandle j = enumType("J", {"Red", "Green"});
  RslvName* ni = resolvedName("I", i, i.decl);
  RslvName* nj = resolvedName("J", j, j.decl);
  void* out = nullptr;
  ASSERT_EQ(exp_IdxSubtyListToIdxC(nameList({ni, nj}), &out), 0);
  auto* c = static_cast<RslvIdxC*>(out);
  ASSERT_NE(c, nullptr);
  ASSERT_EQ(lsSize(c->ranges), 2);
  const ASYMHandle* types[] = {&i, &j};
  RslvName* names[] = {ni, nj};
  for (int k = 1; k <= 2; ++k) {
    RslvDscrRng* d = rangeAt(c, k);
    EXPECT_STREQ(d->text, k == 1 ? "I " : "J ");
    EXPECT_EQ(d->kind, 2);
    EXPECT_EQ(d->first, names[k - 1]);  // the index subtype's own name
    ASSERT_NE(d->second, nullptr);
    EXPECT_EQ(d->second->kind, 1);
    EXPECT_STREQ(d->second->text, "");
    auto* range = static_cast<RslvName*>(d->second->first);
    ASSERT_NE(range, nullptr);
    EXPECT_EQ(range->kind, RSLV_NAME_RESOLVED_ATTRIBUTE);
    auto* attribute = static_cast<RslvAttr*>(range->first);
    ASSERT_NE(attribute, nullptr);
    EXPECT_STREQ(attribute->designator->text, "range");
    ASSERT_NE(attribute->prefix, nullptr);
    EXPECT_NE(attribute->prefix, names[k - 1]);  // a copy of the name, not the name
    EXPECT_EQ(attribute->prefix->resolved->entity, *types[k - 1]);
    ASSERT_NE(range->resolved, nullptr);
    EXPECT_EQ(range->resolved->entity, *types[k - 1]);
  }
  // Each 'Range is a use of the attribute.
  EXPECT_EQ(references(), (std::vector<std::string>{"P 171 range", "P 171 range"}));
  rslvFreeIdxC(c);
}

TEST_F(ExpPrefix, IndexSubtypeListEdgesFreeWhatTheyDoNotConvert) {
  void* out = reinterpret_cast<void*>(1);
  EXPECT_EQ(exp_IdxSubtyListToIdxC(nullptr, &out), 0);
  EXPECT_EQ(out, nullptr);
  out = reinterpret_cast<void*>(1);
  EXPECT_EQ(exp_IdxSubtyListToIdxC(nameList({}), &out), 0);
  EXPECT_EQ(out, nullptr);

  // An object among the index subtypes is not converted, and not leaked.
  ASYMHandle i = integerTypeNamed("I");
  ASYMHandle v = variable("V", integerType);
  ASSERT_EQ(exp_IdxSubtyListToIdxC(
                nameList({resolvedName("V", v, integerType.decl), resolvedName("I", i, i.decl), simpleName("X", user)}),
                &out),
            0);
  auto* c = static_cast<RslvIdxC*>(out);
  ASSERT_NE(c, nullptr);
  ASSERT_EQ(lsSize(c->ranges), 1);
  EXPECT_STREQ(rangeAt(c, 1)->text, "I ");
  rslvFreeIdxC(c);
}

TEST_F(ExpPrefix, IndexSubtypeWithoutRangeFailsAndFreesEverything) {
  // A record type has no 'Range: 187, and nothing made on the way survives.
  ASYMHandle i = integerTypeNamed("I");
  ASYMHandle r = recordType("R");
  void* out = reinterpret_cast<void*>(1);
  EXPECT_EQ(exp_IdxSubtyListToIdxC(nameList({resolvedName("I", i, i.decl), resolvedName("R", r, r.decl),
                                             resolvedName("I", i, i.decl)}),
                                   &out),
            EXP_SERVICE_FAILED);
  EXPECT_EQ(out, nullptr);
  EXPECT_STREQ(expErrTextGet(), "");
  EXPECT_EQ(adaattErrGet(), 0);
}

// ---- null component list ----

TEST_F(ExpPrefix, NullComponentsDoNothing) {
  ASYMHandle r = recordType("R");
  std::vector<std::string> before = declRows(r.decl);
  EXPECT_EQ(expNullComponents(r), 0);
  EXPECT_EQ(expNullComponents(ASYMHandle{}), 0);
  EXPECT_EQ(declRows(r.decl), before);
}

// ---- range by name ----

TEST_F(ExpPrefix, RangeByName) {
  // An unknown simple name is bound to the unknown entity with a use.
  void* out = nullptr;
  ASSERT_EQ(expRngName(simpleName("Missing", user), &out), 0);
  auto* range = static_cast<RslvRng*>(out);
  ASSERT_NE(range, nullptr);
  EXPECT_EQ(range->kind, 1);
  EXPECT_STREQ(range->text, "Missing");
  auto* name = static_cast<RslvName*>(range->first);
  ASSERT_NE(name->resolved, nullptr);
  EXPECT_TRUE(alIsUnknown(store, name->resolved->entity.decl));
  EXPECT_EQ(references(), (std::vector<std::string>{"P 171 Missing"}));
  rslvFreeRng(range);

  // A type mark is a range by name; an object is not.
  ASYMHandle i = integerTypeNamed("I");
  ASSERT_EQ(expRngName(resolvedName("I", i, i.decl), &out), 0);
  rslvFreeRng(static_cast<RslvRng*>(out));
  ASYMHandle v = variable("V", integerType);
  EXPECT_EQ(expRngName(resolvedName("V", v, integerType.decl), &out), 156);
  EXPECT_EQ(out, nullptr);
  EXPECT_STREQ(expErrTextGet(), "V");
}

}  // namespace
