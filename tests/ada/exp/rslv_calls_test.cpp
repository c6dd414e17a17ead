// Choosing among overloaded calls: the tie-breaks on candidate lists, the
// completion of an overloaded name and of a call form against an expected
// type, and the conformance of renamed subprograms.
#include "ada/exp/rslv/rslv_calls.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "ada/decl/ac.h"
#include "ada/decl/ac_construct.h"
#include "ada/decl/asym.h"
#include "ada/exp/exp.h"
#include "ada/exp/rslv/rslv.h"
#include "ada/exp/rslv/rslv_match.h"
#include "ada/support/ada_fixture.h"
#include "util/containers/ls.h"

namespace {

using namespace ada;

class RslvCalls : public adatest::AdaFixture {
 protected:
  // Runs the base fixture's setup first and then turns on subprogram matching and unknown-entity
  // handling, so every test in this fixture resolves with both switched on.
  void SetUp() override {
    AdaFixture::SetUp();
    rslvSubprogramMatchOn();
    rslvUnknownEntityOn();
  }
  // An overloaded name with the candidates in lookup order.
  RslvName* overloaded(const char* name, std::initializer_list<ASYMHandle> candidates) {
    // Candidates are appended in the order given, each as a subprogram record typed by its
    // handle's type. The order matters because several tie-breaks below keep the last candidate.
    Ls* list = rslvCandidateListNew();
    for (const ASYMHandle& h : candidates) lsInsert(list, LS_LAST, rslvCreateSubprogram(h, asymHandleType(h)));
    // The candidate list becomes the name's first field, which is where candidatesOf reads it
    // back. No possible types are passed.
    return rslvCreateNameOverload(text(name), user, 5, 1, nullptr, list, nullptr);
  }
  // The call form name (actuals) of an overloaded prefix.
  RslvName* callForm(RslvName* prefix, std::initializer_list<RslvExpr*> actuals) {
    // The call form's text is the prefix text plus "(...)". That text is what a failed call
    // reports, for example "F(...)" for a prefix named "F".
    return rslvCreateNameCall(text(std::string(prefix->text) + "(...)"), user, 5, 1, nullptr, prefix,
                              positional(actuals));
  }
  // The call form name (actuals) of any prefix, with the given possible types.
  RslvName* callWith(RslvName* prefix, ExpAggregate* list, Ls* possibleTypes = nullptr) {
    // Same as callForm, but it takes a ready-built actual list and optional possible types, so the
    // prefix may be any name, including a pending call form.
    return rslvCreateNameCall(text(std::string(prefix->text) + "(...)"), user, 5, 1, possibleTypes, prefix, list);
  }
  // The actual list "(low .. high)".
  ExpAggregate* rangeList(const char* low, const char* high) {
    // Holds one component carrying both bounds, rather than two positional actuals; the slicing
    // cases rely on this shape.
    ExpAggregate* list = positional({});
    exp_AggrAdd(list, rslvCreateCmponAscSimExprSimExpr(integerLiteral(low), integerLiteral(high)), LS_LAST);
    return list;
  }
  // How many references recorded in P name the declaration.
  std::size_t referencesTo(const ASYMHandle& h) {
    std::size_t n = 0;
    // Compares the last space-separated word of each reference row with the declaration's name. A
    // row with no space makes rfind return npos, and npos + 1 wraps to 0, so the whole row is
    // compared.
    for (const std::string& row : referenceRows(userDecl)) n += row.substr(row.rfind(' ') + 1) == h.decl->name;
    return n;
  }
  // What the callback declares goes into package standard instead of P.
  template <class Make>
  ASYMHandle inStandard(Make make) {
    // Swapping both the unit handle and its declaration makes helpers called inside make declare
    // into standard. The second pair of swaps puts the fixture back before returning.
    std::swap(user, std_);
    std::swap(userDecl, standard);
    ASYMHandle h = make();
    std::swap(user, std_);
    std::swap(userDecl, standard);
    return h;
  }
  // Sets the origin field directly, so a declaration made by the ordinary helpers counts as
  // predefined.
  static void makePredefined(const ASYMHandle& h) { h.decl->origin = DO_PREDEFINED; }
  static std::vector<ASYMHandle> candidatesOf(const RslvName* name) {
    std::vector<ASYMHandle> out;
    auto* list = static_cast<Ls*>(name->first);
    // Indices are 1-based, as lsGet uses them. A null candidate list gives an empty vector.
    for (int i = 1; list && i <= lsSize(list); ++i) out.push_back(static_cast<RslvSubprogram*>(lsGet(list, i))->handle);
    return out;
  }
};

// Two identical "+" declarations differ only in origin. Resolution must keep the one from source,
// and fold the literal operands 2 + 3 into the value 5.
TEST_F(RslvCalls, PredefinedOperatorLosesToSourceOne) {
  const std::initializer_list<Param> operands = {{"Left", integerType}, {"Right", integerType}};
  ASYMHandle predefined = function("\"+\"", integerType, operands);
  ASYMHandle source = function("\"+\"", integerType, operands);
  makePredefined(predefined);
  RslvName* call = callForm(overloaded("\"+\"", {predefined, source}), {integerLiteral("2"), integerLiteral("3")});
  ASSERT_EQ(rslv_CallNameToType(call, integerType.decl), 0) << rslvErrTextGet();
  ASSERT_NE(call->resolved, nullptr);
  EXPECT_EQ(call->resolved->entity, source);
  EXPECT_EQ(call->resolved->type, integerType.decl);
  // The operator's call carries the static sum of its literal operands.
  EXPECT_EQ(call->resolved->valueClass, 3);
  EXPECT_EQ(call->resolved->value, 5.0);
  rslvFreeName(call);
}

// F is declared once in P and once in standard with the same profile. As a call form both remain,
// so the call is not resolved. As a bare name completed against T, the list is pruned to the one
// in P.
TEST_F(RslvCalls, SourceHomographsStayAmbiguousAsCallsButPruneAsNames) {
  ASYMHandle t = integerTypeNamed("T");
  ASYMHandle first = function("F", t, {{"X", integerType}});
  ASYMHandle second = inStandard([&] { return function("F", t, {{"X", integerType}}); });
  // These assertions pin the premise: the two declarations differ in parent but not in origin, so
  // origin cannot break the tie.
  ASSERT_NE(first.decl->parent, second.decl->parent);
  ASSERT_EQ(first.decl->origin, second.decl->origin);
  RslvName* call = callForm(overloaded("F", {first, second}), {integerLiteral("1")});
  EXPECT_EQ(rslv_CallNameToType(call, t.decl), RSLV_NOT_RESOLVED);
  EXPECT_EQ(call->resolved, nullptr);
  rslvFreeName(call);

  ASYMHandle g1 = function("G", t);
  ASYMHandle g2 = inStandard([&] { return function("G", t); });
  RslvName* name = overloaded("G", {g1, g2});
  ASSERT_EQ(rslv_OverloadNameToType(name, t.decl), 0) << rslvErrTextGet();
  ASSERT_NE(name->resolved, nullptr);
  EXPECT_EQ(name->resolved->entity, g1);
  // The candidate list itself is cut to g1, not just the resolved record.
  EXPECT_EQ(candidatesOf(name), std::vector<ASYMHandle>{g1});
  rslvFreeName(name);
}

// Each case builds a fresh overloaded F from its candidates and wraps it in a call form with the
// case's actuals. The call is then resolved against the case's type. Indexing yields the component
// type T, while slicing yields the array type Arr.
TEST_F(RslvCalls, CallFormIndexesOrSlicesTheResult) {
  ASYMHandle t = integerTypeNamed("T");
  ASYMHandle arr = arrayType("Arr", t);
  ASYMHandle f = function("F", arr);
  ASYMHandle f2 = function("F2", arr);
  ASYMHandle g = function("G", t);
  ASYMHandle h = function("H", arr, {{"X", integerType}});
  ASYMHandle predefined = function("Pre", arr);
  makePredefined(predefined);
  // status 0 means success. errText is checked only on failure, and resultType and entity only on
  // success.
  struct Case {
    const char* label;
    std::vector<ASYMHandle> candidates;
    ExpAggregate* actuals;
    DeclEntity* type;
    int status;
    const char* errText;
    DeclEntity* resultType;
    ASYMHandle entity;
  };
  // Every success case chooses f, which is why only references to f are counted. Error texts vary
  // by case: the whole call form "F(...)", the actuals "(1)" or "(True)", or the parameter name
  // "X".
  const std::vector<Case> cases = {
      {"indexing a parameterless result", {f}, positional({integerLiteral("1")}), t.decl, 0, nullptr, t.decl, f},
      {"slicing a parameterless result", {f}, rangeList("1", "2"), arr.decl, 0, nullptr, arr.decl, f},
      {"a value does not slice", {f}, positional({integerLiteral("1")}), arr.decl, 114, "(1)", nullptr, {}},
      {"an index of the wrong type", {f}, positional({resolvedExpr("True", boolean.decl, 2, 1)}), t.decl, 108,
       "(True)", nullptr, {}},
      {"two results index alike", {f, f2}, positional({integerLiteral("1")}), t.decl, RSLV_NOT_RESOLVED, "F(...)",
       nullptr, {}},
      {"the predefined one loses", {predefined, f}, positional({integerLiteral("1")}), t.decl, 0, nullptr, t.decl, f},
      {"a scalar result has no slice", {g}, positional({integerLiteral("1")}), t.decl, RSLV_NOT_REQUIRED_TYPE,
       "F(...)", nullptr, {}},
      {"nothing gives the type", {f, g}, positional({integerLiteral("1")}), boolean.decl, RSLV_NOT_REQUIRED_TYPE,
       "F(...)", nullptr, {}},
      {"an indexed result needs a call without actuals", {h}, positional({integerLiteral("1")}), t.decl, 113, "X",
       nullptr, {}},
  };
  for (const Case& c : cases) {
    Ls* list = rslvCandidateListNew();
    for (const ASYMHandle& k : c.candidates) lsInsert(list, LS_LAST, rslvCreateSubprogram(k, asymHandleType(k)));
    RslvName* name = callWith(rslvCreateNameOverload(text("F"), user, 5, 1, nullptr, list, nullptr), c.actuals);
    // The count is taken before resolving, so a success can be checked to add exactly one
    // reference to f.
    const std::size_t calls = referencesTo(f);
    // Clearing first makes rslvErrGet reflect only this resolution. The next check then requires
    // the stored error to equal the returned status, including 0 on success.
    rslvErrClear();
    EXPECT_EQ(rslv_CallNameToType(name, c.type), c.status) << c.label;
    EXPECT_EQ(rslvErrGet(), c.status) << c.label;
    if (c.status == 0) {
      ASSERT_NE(name->resolved, nullptr) << c.label;
      EXPECT_EQ(name->resolved->type, c.resultType) << c.label;
      EXPECT_EQ(name->resolved->entity, c.entity) << c.label;
      // The value is the function's: the call is recorded.
      EXPECT_EQ(name->resolved->component, c.entity) << c.label;
      EXPECT_EQ(referencesTo(f), calls + 1) << c.label;
    } else {
      EXPECT_EQ(name->resolved, nullptr) << c.label;
      EXPECT_STREQ(rslvErrTextGet(), c.errText) << c.label;
    }
    rslvFreeName(name);
  }
}

// The prefix is itself an unresolved call form, G(1), whose possible types decide whether the
// outer actuals index or slice its result. On failure the prefix's possible types are either kept
// or emptied, as each case's typesLeft lists.
TEST_F(RslvCalls, CallFormOfAPendingPrefix) {
  ASYMHandle t = integerTypeNamed("T");
  ASYMHandle arr = arrayType("Arr", t);
  ASYMHandle other = arrayType("Other", t);
  ASYMHandle g = function("G", arr, {{"X", integerType}});
  struct Case {
    const char* label;
    std::vector<DeclEntity*> prefixTypes;
    ExpAggregate* actuals;
    DeclEntity* type;
    int status;
    DeclEntity* resultType;
    std::vector<DeclEntity*> typesLeft;  // the prefix's possible types after a failure
  };
  const std::vector<Case> cases = {
      {"indexing", {arr.decl}, positional({integerLiteral("2")}), t.decl, 0, t.decl, {}},
      {"slicing", {integerType.decl, arr.decl}, rangeList("1", "2"), arr.decl, 0, arr.decl, {}},
      {"a value does not slice", {arr.decl}, positional({integerLiteral("2")}), arr.decl, 114, nullptr, {arr.decl}},
      {"two array types", {arr.decl, other.decl}, positional({integerLiteral("2")}), t.decl, RSLV_NOT_RESOLVED,
       nullptr, {arr.decl, other.decl}},
      {"no array type", {integerType.decl, t.decl}, positional({integerLiteral("2")}), t.decl,
       RSLV_NOT_REQUIRED_TYPE, nullptr, {}},
      {"no expected type", {arr.decl}, positional({integerLiteral("2")}), nullptr, RSLV_NOT_REQUIRED_TYPE, nullptr,
       {arr.decl}},
  };
  for (const Case& c : cases) {
    // G (1) (...): the inner call form still pending with its possible types.
    RslvName* inner = rslvCreateNameCall(text("G(1)"), user, 5, 1, typeList({}), overloaded("G", {g}),
                                         positional({integerLiteral("1")}));
    // The inner list starts empty and is filled per case. In the slicing case, Integer sits beside
    // Arr and still resolves to the array type.
    for (DeclEntity* type : c.prefixTypes) rslvCellListAppend(inner->possibleTypes, type);
    RslvName* name = callWith(inner, c.actuals);
    rslvErrClear();
    EXPECT_EQ(rslv_CallNameToType(name, c.type), c.status) << c.label;
    if (c.status == 0) {
      ASSERT_NE(name->resolved, nullptr) << c.label;
      EXPECT_EQ(name->resolved->type, c.resultType) << c.label;
      EXPECT_EQ(name->resolved->entity, g) << c.label;
      // Resolving the outer call also completes the inner call form.
      ASSERT_NE(inner->resolved, nullptr) << c.label;
    } else {
      EXPECT_EQ(name->resolved, nullptr) << c.label;
      EXPECT_EQ(typesOf(inner->possibleTypes), c.typesLeft) << c.label;
    }
    rslvFreeName(name);
  }

  // A prefix that is a simple name or already resolved is no call.
  for (RslvName* prefix : {simpleName("S", user), resolvedName("R", variable("R", arr), arr.decl)}) {
    RslvName* name = callWith(prefix, positional({integerLiteral("1")}));
    // A simple name and an already resolved name both fail the same way, with the outer call's
    // text such as "S(...)" as the error text.
    EXPECT_EQ(rslv_CallNameToType(name, t.decl), RSLV_NOT_REQUIRED_TYPE) << prefix->text;
    EXPECT_STREQ(rslvErrTextGet(), name->text);
    rslvFreeName(name);
  }
}

// Two Op functions take Root'class, and the actual is of that class-wide type. Resolution succeeds
// without narrowing the candidates.
TEST_F(RslvCalls, ClassWideActualKeepsEveryCandidate) {
  ASYMHandle t = integerTypeNamed("T");
  ASYMHandle root = declare(user, "Root");
  ASSERT_EQ(decRecTyDef(root, 2, 1, 0, 1, 0, nullptr), 0);
  // The test needs exactly one Root'class symbol in P after the record type definition.
  std::vector<ASYMHandle> classWide = symbols(user, "Root'class");
  ASSERT_EQ(classWide.size(), 1u);
  ASYMHandle first = function("Op", t, {{"X", classWide[0]}});
  ASYMHandle second = function("Op", t, {{"X", classWide[0]}});
  RslvName* call = callForm(overloaded("Op", {first, second}), {resolvedExpr("Obj", classWide[0].decl)});
  ASSERT_EQ(rslv_CallNameToType(call, t.decl), 0) << rslvErrTextGet();
  // A dispatching call: both stay, the last one's record is the call's.
  EXPECT_EQ(candidatesOf(static_cast<RslvName*>(call->first)), (std::vector<ASYMHandle>{first, second}));
  ASSERT_NE(call->resolved, nullptr);
  EXPECT_EQ(call->resolved->entity, second);
  EXPECT_EQ(call->resolved->type, t.decl);
  rslvFreeName(call);
}

// A bare overloaded name is completed against a type, so any candidate that needs an actual is
// out. Among the rest, the result type decides.
TEST_F(RslvCalls, OverloadedNameAgainstType) {
  ASYMHandle t = integerTypeNamed("T");
  ASYMHandle needsActual = function("H", t, {{"X", integerType}});
  ASYMHandle defaulted = function("H", t, {{"X", integerType, 2, true}});
  ASYMHandle other = function("H", integerType);
  struct Case {
    const char* label;
    std::vector<ASYMHandle> candidates;
    DeclEntity* type;
    int status;
    ASYMHandle chosen;
  };
  // needsActual and defaulted both return T, so only the default on defaulted's parameter
  // separates them. When nothing fits, the error text is just the name "H", without "(...)".
  const std::vector<Case> cases = {
      {"only a parameterless call fits", {needsActual, defaulted, other}, t.decl, 0, defaulted},
      {"by result type", {needsActual, defaulted, other}, integerType.decl, 0, other},
      {"nothing fits", {needsActual, other}, t.decl, RSLV_NOT_REQUIRED_TYPE, {}},
  };
  for (const Case& c : cases) {
    Ls* list = rslvCandidateListNew();
    for (const ASYMHandle& h : c.candidates) lsInsert(list, LS_LAST, rslvCreateSubprogram(h, asymHandleType(h)));
    RslvName* name = rslvCreateNameOverload(text("H"), user, 5, 1, nullptr, list, nullptr);
    EXPECT_EQ(rslv_OverloadNameToType(name, c.type), c.status) << c.label;
    if (c.status == 0) {
      ASSERT_NE(name->resolved, nullptr) << c.label;
      EXPECT_EQ(name->resolved->entity, c.chosen) << c.label;
    } else {
      EXPECT_STREQ(rslvErrTextGet(), "H") << c.label;
    }
    rslvFreeName(name);
  }
}

// With two predefined candidates of the same result type, rslvCandidatesDropLosers keeps only the
// later one, b.
TEST_F(RslvCalls, TieBreaksKeepTheLastCandidate) {
  ASYMHandle a = function("A", integerType);
  ASYMHandle b = function("B", integerType);
  makePredefined(a);
  makePredefined(b);
  RslvName* name = overloaded("A", {a, b});
  rslvCandidatesDropLosers(static_cast<Ls*>(name->first));
  EXPECT_EQ(candidatesOf(name), std::vector<ASYMHandle>{b});
  rslvFreeName(name);

  // A predefined candidate gives way to a later one of the same result type.
  ASYMHandle c = function("C", integerType);
  name = overloaded("C", {a, c});
  rslvCandidatesPruneHomographs(static_cast<Ls*>(name->first), 1);
  EXPECT_EQ(candidatesOf(name), std::vector<ASYMHandle>{c});
  rslvFreeName(name);
}

// Conformance is checked against the renaming's profile. Only the candidate with the same
// parameter type and the mode given as 2 conforms; mode 4, another type, fewer parameters or a
// function all fail.
TEST_F(RslvCalls, RenamedSubprogramConformance) {
  ASYMHandle noMode = procedure("Renaming", {{"X", integerType, 1}});
  ASYMHandle in = procedure("Target", {{"X", integerType, 2}});
  ASYMHandle out = procedure("Target", {{"X", integerType, 4}});
  ASYMHandle otherType = procedure("Target", {{"X", boolean}});
  ASYMHandle fewer = procedure("Target");
  ASYMHandle func = function("Target", integerType, {{"X", integerType}});
  struct Case {
    const char* label;
    ASYMHandle candidate;
    int conforms;
  };
  for (const Case& c : {Case{"in for no mode", in, 1}, Case{"out", out, 0}, Case{"other type", otherType, 0},
                        Case{"fewer parameters", fewer, 0}, Case{"function for procedure", func, 0}}) {
    // The candidate comes first and the renaming declaration second.
    EXPECT_EQ(rslv_SubprogramConforms(c.candidate, noMode), c.conforms) << c.label;
  }

  // The renaming itself is in the candidate list but is never chosen, as the second list shows.
  // The procedure's record has no type.
  RslvName* name = overloaded("Target", {noMode, out, in});
  ASSERT_EQ(rslvRenamedSubprogramMatch(name, noMode), 0) << rslvErrTextGet();
  ASSERT_NE(name->resolved, nullptr);
  EXPECT_EQ(name->resolved->entity, in);
  EXPECT_EQ(name->resolved->type, nullptr);
  rslvFreeName(name);

  name = overloaded("Target", {noMode, out});
  // Neither noMode nor out conforms, so matching fails with 136 and the name's text.
  EXPECT_EQ(rslvRenamedSubprogramMatch(name, noMode), 136);
  EXPECT_STREQ(rslvErrTextGet(), "Target");
  rslvFreeName(name);
}

// An entry family with Integer as its index type is declared in P and entered as an ASYM_ENTRY
// symbol. A single Integer actual counts as a family index; a Boolean actual, two actuals, or a
// plain procedure do not.
TEST_F(RslvCalls, EntryFamilyIndex) {
  DeclEntity* family = nullptr;
  DeclEntity* spare = nullptr;
  ASSERT_EQ(acEntry(store, userDecl, "Serve", &family, &spare), 0);
  acRefOriginLink(store, family, 4, 1);
  acIndexTypeAdd(store, family, integerType.decl);
  ASYMHandle entry;
  asymAddSymbol(user, "Serve", family, family, ASYM_ENTRY, &entry);
  ASYMHandle plain = procedure("Plain");
  struct Case {
    const char* label;
    DeclEntity* decl;
    std::vector<RslvExpr*> actuals;
    int family;
  };
  const std::vector<Case> cases = {
      {"integer index", family, {integerLiteral("2")}, 1},
      {"boolean index", family, {resolvedExpr("True", boolean.decl)}, 0},
      {"two actuals", family, {integerLiteral("1"), integerLiteral("2")}, 0},
      {"no entry", plain.decl, {integerLiteral("2")}, 0},
  };
  for (const Case& c : cases) {
    ExpAggregate* list = nullptr;
    // Each case starts from an empty aggregate, adds its actuals as components without choices,
    // and frees the list afterwards.
    exp_AggrCreate(nullptr, &list);
    for (RslvExpr* e : c.actuals) exp_AggrAdd(list, rslvCreateCmponAscChoiceExpr(nullptr, e), LS_LAST);
    EXPECT_EQ(rslvIsEntryFamilyIndex(c.decl, list), c.family) << c.label;
    rslvFreeAggr(list);
  }

  // The index of a call of the family takes the index type.
  RslvExpr* index = integerLiteral("2");
  ExpAggregate* list = positional({index});
  RslvName* name = overloaded("Serve", {entry});
  RslvResolved* record = nullptr;
  // Resolving marks the family's only candidate, gives the index the family's index type, and
  // hands back no record.
  EXPECT_EQ(rslvEntryFamilyResolve(name, list, &record), 0);
  EXPECT_EQ(static_cast<RslvSubprogram*>(lsGet(static_cast<Ls*>(name->first), 1))->mark, 1);
  ASSERT_NE(index->resolved, nullptr);
  EXPECT_EQ(index->resolved->type, integerType.decl);
  EXPECT_EQ(record, nullptr);
  rslvFreeName(name);
  rslvFreeAggr(list);
}

// The "*" on root_integer and the one on Integer compete. Restricting to root operators must leave
// only the root candidate and narrow the name's possible types to match.
TEST_F(RslvCalls, RootOperatorsKeepTheirPossibleTypes) {
  ASYMHandle rootInteger{};
  ASSERT_EQ(asymStdRootInteger(&rootInteger), 0);
  ASYMHandle onRoot = function("\"*\"", rootInteger, {{"Left", rootInteger}, {"Right", rootInteger}});
  ASYMHandle onInteger = function("\"*\"", integerType, {{"Left", integerType}, {"Right", integerType}});
  RslvName* name = overloaded("\"*\"", {onInteger, onRoot});
  // The name's own type list is destroyed before the two-type replacement is assigned.
  lsDestroy(name->possibleTypes);
  name->possibleTypes = typeList({integerType.decl, rootInteger.decl});
  EXPECT_EQ(rslvCandidatesHaveRootParam(name), 1);
  rslvCandidatesRootOnly(name);
  EXPECT_EQ(candidatesOf(name), std::vector<ASYMHandle>{onRoot});
  EXPECT_EQ(typesOf(name->possibleTypes), std::vector<DeclEntity*>{rootInteger.decl});
  // Applying the restriction a second time leaves the single root candidate in place.
  rslvCandidatesRootOnly(name);
  EXPECT_EQ(candidatesOf(name).size(), 1u);
  rslvFreeName(name);

  name = overloaded("\"*\"", {onInteger});
  EXPECT_EQ(rslvCandidatesHaveRootParam(name), 0);
  rslvFreeName(name);
}

// Resolving a name by profile alone fails without recording an error when the profiles differ in
// parameter type. Profiles that differ only in parameter names resolve to the first candidate with
// one reference.
TEST_F(RslvCalls, OverloadedNameResolvedByItsProfile) {
  ASYMHandle first = procedure("Q", {{"X", integerType}});
  ASYMHandle same = procedure("Q", {{"Y", integerType}});
  ASYMHandle other = procedure("Q", {{"X", boolean}});
  rslvErrClear();
  RslvName* name = overloaded("Q", {first, other});
  EXPECT_EQ(rslvOverloadNameResolve(name), RSLV_NOT_RESOLVED);
  EXPECT_EQ(rslvErrGet(), 0);
  EXPECT_EQ(name->resolved, nullptr);
  rslvFreeName(name);

  name = overloaded("Q", {first, same});
  ASSERT_EQ(rslvOverloadNameResolve(name), 0);
  ASSERT_NE(name->resolved, nullptr);
  EXPECT_EQ(name->resolved->entity, first);
  EXPECT_EQ(lsSize(name->resolved->references), 1);
  rslvFreeName(name);
}

}  // namespace
