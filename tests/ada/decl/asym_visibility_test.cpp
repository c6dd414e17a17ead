// Visibility in the unit symbol tables over a real declaration store: with
// and use clauses and their replay, library unit lookups and replacement,
// the candidate filters and the operator cache, parameter profiles and
// references, and the completion and homograph checks.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "ada/decl/asym.h"
#include "ada/decl/asym_internal.h"
#include "ada/decl/asym_override.h"
#include "ada/front/symdb.h"
#include "asym_fixture.h"
#include "util/containers/ls.h"
#include "util/containers/tbl.h"
#include "util/memory/mem.h"

namespace {

using namespace ada;

// Fixture over decltest::Asym: its helpers build specs, bodies and child units in the store before
// open(), and turn candidate lists back into declarations after it, so each test can compare plain
// vectors.
class AsymVisible : public decltest::Asym {
 protected:
  // A handle on the library scope itself, with no symbol and the library declaration; tests pass
  // it as the parent under which a new unit symbol is added.
  ASYMHandle root() { return ASYMHandle{asymLibraryContext()->scope, nullptr, library}; }
  // Every symbol of the name in the handle's own scope, as candidates.
  Ls* all(const ASYMHandle& from, const char* name) {
    SymdbTable* scope = nullptr;
    asymHandleScope(from, 1, &scope);
    // The callback captures nothing, so it reaches the new list through the static member
    // collected; each call replaces that list, so the caller must take or free it before calling
    // all again.
    collected = asymHandleListNew();
    symdb_lookup_all(scope, name, [](SymdbTable* holder, SymdbSymbol* s, int) {
      // Each hit becomes a handle of the table that holds it, the symbol and the symbol's
      // declaration, the same shape the lookups themselves return.
      ASYMHandle h{holder, s, asymSymbolDecl(s)};
      asym_ListAppend(collected, h);
      return 1;
    });
    return collected;
  }
  // Lists are read from position 1 up to lsSize, and by default the list is freed here, so the
  // caller must not touch it afterwards; pass free as false to keep using it.
  static std::vector<DeclEntity*> decls(Ls* list, bool free = true) {
    std::vector<DeclEntity*> out;
    for (int i = 1; i <= lsSize(list); ++i) out.push_back(asymHandleListGet(list, i).decl);
    if (free) asymHandleListFree(list);
    return out;
  }
  // A procedure marked as a separate spec, so that a later body can name it as the declaration it
  // completes.
  DeclEntity* procedureSpec(DeclEntity* parent, const char* name) {
    DeclEntity* p = procedure(parent, name);
    acSubprogramSpecSet(store, p, 0, 0);
    return p;
  }
  // spec may be null, which gives a body with no separate spec, the form the library-unit tests
  // use for a stand-alone subprogram.
  DeclEntity* procedureBody(DeclEntity* parent, const char* name, DeclEntity* spec) {
    return make([&](DeclEntity** o) { acProcedure(store, parent, name, spec, 0, 0, o); });
  }
  // A library package linked as the child of parent, so that its unit symbol carries the parent's
  // name as separate text.
  DeclEntity* child(const char* name, DeclEntity* parent) {
    DeclEntity* c = package(name);
    acChildLibUnit(store, 0, c, parent, 1, 1);
    return c;
  }
  // A null text becomes "<null>" so a failed expectation prints something readable; the text is
  // released through memFree, so it must come from the mem allocator.
  static std::string take(char* text) {
    std::string s = text ? text : "<null>";
    memFree(text, "test");
    return s;
  }
  // Counts the links chained on a scope, 0 for a null scope; tests compare counts before and after
  // a second replay to show nothing was added.
  static int links(SymdbTable* scope) {
    int n = 0;
    for (SymdbLink* l = scope ? scope->links : nullptr; l; l = l->next) ++n;
    return n;
  }

  // Shared with the captureless callback in all; it only holds the list of the latest call.
  static inline Ls* collected = nullptr;
};

// ---- with and use clauses ----

TEST_F(AsymVisible, WithThroughARenamedParentFindsTheChildOfTheRenamedUnit) {
  // X has a child B, and a root unit also named B exists, so the test can tell the child reached
  // through a renaming from the root unit of the same simple name.
  DeclEntity* x = package("X");
  DeclEntity* b = child("B", x);
  DeclEntity* other = package("B");  // a root unit B, not the child
  DeclEntity* a = package("A");
  // A is a renaming of X, so "A.B" must resolve through X to X's child.
  acRenameRelAdd(store, a, x, 1, 1);
  DeclEntity* user = package("User");
  ASSERT_EQ(open(), 0);
  // The renaming's symbol shares X's scope, as the renaming action leaves it.
  ASSERT_EQ(asymShareUnitBody(unitHandle(a), unitHandle(x)), 0);

  ASYMHandle found;
  DeclEntity* decl = nullptr;
  // Both flags start at -1 so the checks below show the call writes 0, not that it left them
  // alone.
  int stale = -1;
  int privateChild = -1;
  EXPECT_EQ(asymWithUnit(unitHandle(user), "A.B", &found, &decl, &stale, &privateChild), 0);
  EXPECT_EQ(found.decl, b);
  EXPECT_EQ(decl, b);
  EXPECT_EQ(stale, 0);
  EXPECT_EQ(privateChild, 0);
  // A simple name finds the root unit; a missing child finds nothing.
  EXPECT_EQ(asymWithUnit(unitHandle(user), "B", &found, &decl, &stale, &privateChild), 0);
  EXPECT_EQ(found.decl, other);
  // A missing child is not an error: the call still returns 0 and only the outputs are empty.
  EXPECT_EQ(asymWithUnit(unitHandle(user), "A.Missing", &found, &decl, &stale, &privateChild), 0);
  EXPECT_TRUE(asymHandleIsNull(found));
  EXPECT_EQ(decl, nullptr);
  // A renaming of a unit found nowhere, and a with of it: nothing.
  EXPECT_EQ(asymWithUnit(unitHandle(user), "Nowhere.B", &found, &decl, &stale, &privateChild), 0);
  EXPECT_TRUE(asymHandleIsNull(found));
}

TEST_F(AsymVisible, WithOfASubprogramFindsTheSpecNotTheBodyThatCompletesIt) {
  // Run has a separate spec and a body that completes it; Alone is only a body, so the two cases
  // show which declaration a with names.
  DeclEntity* spec = procedureSpec(placeholder(), "Run");
  DeclEntity* body = procedureBody(placeholder(), "Run", spec);
  DeclEntity* alone = procedureBody(placeholder(), "Alone", nullptr);
  DeclEntity* user = package("User");
  ASSERT_EQ(open(), 0);
  ASYMHandle found;
  DeclEntity* decl = nullptr;
  // The stale and private-child outputs may be null, and the lowercase "run" still finds Run.
  asymWithUnit(unitHandle(user), "run", &found, &decl, nullptr, nullptr);
  EXPECT_EQ(decl, spec);
  EXPECT_NE(decl, body);
  // A body without a separate spec is the unit itself.
  asymWithUnit(unitHandle(user), "Alone", &found, &decl, nullptr, nullptr);
  EXPECT_EQ(decl, alone);
}

TEST_F(AsymVisible, PrivateChildIsWithedFromItsFamilyOrABodyOnly) {
  DeclEntity* parent = package("Parent");
  DeclEntity* sibling = child("Sibling", parent);
  DeclEntity* outsider = package("Outsider");
  DeclEntity* outsiderBody = nullptr;
  acPackageBody(store, placeholder(), "Outsider", outsider, &outsiderBody);
  ASSERT_EQ(open(), 0);
  // The private child as the analysis declares it: a marked placeholder.
  DeclEntity* hidden = placeholder();
  // Setting the library-unit flag by hand makes this placeholder look like a unit the analysis
  // declared, before it is added under Parent as Hidden.
  hidden->flags |= 1u << DF_LIBRARY_UNIT;
  ASYMHandle hiddenUnit;
  ASSERT_EQ(asymAddUnitSpec(root(), "Parent", "Hidden", hidden, hidden, ASYM_PACKAGE, unitHandle(parent),
                            &hiddenUnit),
            0);

  struct Case {
    const char* what;
    ASYMHandle from;
    bool found;
  };
  // The outsider's spec may not see the private child, its body may, and a sibling in Parent's
  // family may; privateChild is 1 only when the with is refused.
  for (const Case& c : {Case{"outside spec", unitHandle(outsider), false},
                        Case{"outside body", unitHandle(outsiderBody), true},
                        Case{"sibling spec", unitHandle(sibling), true}}) {
    SCOPED_TRACE(c.what);
    ASYMHandle found;
    DeclEntity* decl = nullptr;
    int privateChild = -1;
    asymWithUnit(c.from, "Parent.Hidden", &found, &decl, nullptr, &privateChild);
    EXPECT_EQ(found.decl == hidden, c.found);
    EXPECT_EQ(privateChild, c.found ? 0 : 1);
  }
}

TEST_F(AsymVisible, UnitMarkedNotWrittenIsReportedOutOfDate) {
  DeclEntity* old = package("Old");
  // A unit carrying DF_FLAG19 is not found by a with, and the stale output reports it.
  old->flags |= 1u << DF_FLAG19;
  DeclEntity* user = package("User");
  ASSERT_EQ(open(), 0);
  ASYMHandle found;
  // stale starts at 0, so the expected 1 proves the call set it.
  int stale = 0;
  asymWithUnit(unitHandle(user), "Old", &found, nullptr, &stale, nullptr);
  EXPECT_TRUE(asymHandleIsNull(found));
  EXPECT_EQ(stale, 1);
}

TEST_F(AsymVisible, ReplayedUseClauseByNameAndUseTypeByLongName) {
  DeclEntity* q = package("Q");
  DeclEntity* x = object(q, "X", integer);
  DeclEntity* t = signedType(q, "T");
  DeclEntity* plus = function(q, "\"+\"", t);
  param(plus, "L", t);
  DeclEntity* r = package("R");
  object(r, "Y", integer);
  DeclEntity* rt = signedType(r, "RT");
  DeclEntity* rplus = function(r, "\"+\"", rt);
  param(rplus, "L", rt);
  DeclEntity* twice = function(r, "Twice", rt);
  param(twice, "L", rt);
  DeclEntity* u = package("U");
  // U withs Q and R, uses Q as a package and RT only as a type; nothing is visible through these
  // clauses until the context is replayed.
  acWithRelAdd(store, u, q, 1, 1);
  acWithRelAdd(store, u, r, 1, 1);
  acUsePackage(store, u, q, 2, 1);
  acUseType(store, u, rt, 3, 1);
  ASSERT_EQ(open(), 0);
  ASYMHandle hu = unitHandle(u);
  // Before the body scope is looked up, Q's X is not visible from U.
  EXPECT_TRUE(lookup(hu, "X", 0).empty());

  ASYMHandle out;
  int stale = -1;
  // Looking up U's body scope replays its with and use clauses, after which X becomes visible.
  ASSERT_EQ(asymLookupBodyScope("U", 0, &out, &stale), 0);
  EXPECT_EQ(out.decl, u);
  EXPECT_EQ(stale, 0);
  EXPECT_EQ(lookup(hu, "X", 0), std::vector<DeclEntity*>{x});
  // use type makes the type's operators visible, not its other operations
  // nor its package's objects.
  asymSubprogramMatchOn();
  std::vector<DeclEntity*> pluses = lookup(hu, "\"+\"", 0);
  asymSubprogramMatchOff();
  EXPECT_EQ(std::count(pluses.begin(), pluses.end(), rplus), 1);
  EXPECT_EQ(std::count(pluses.begin(), pluses.end(), plus), 1);
  EXPECT_TRUE(lookup(hu, "Y", 0).empty());
  EXPECT_TRUE(lookup(hu, "Twice", 0).empty());

  // The scope is replayed once: a second request adds no link.
  SymdbTable* scope = nullptr;
  asymHandleScope(hu, 0, &scope);
  int before = links(scope);
  asymLookupBodyScope("U", 0, &out, &stale);
  EXPECT_EQ(links(scope), before);
  // An unknown unit name gives ASYM_NO_PARENT_UNIT.
  EXPECT_EQ(asymLookupBodyScope("Nothing", 0, &out, &stale), ASYM_NO_PARENT_UNIT);
}

TEST_F(AsymVisible, SubunitOfASubunitReplaysTheChainOnceOutermostFirst) {
  DeclEntity* q = package("Q");
  object(q, "X", integer);
  DeclEntity* p = package("P");
  acWithRelAdd(store, p, q, 1, 1);
  // P withs and uses Q; S is a subunit of P's body through a stub, and S itself holds a stub T, so
  // opening T replays the chain P, then S.
  acUsePackage(store, p, q, 1, 1);
  DeclEntity* pBody = nullptr;
  acPackageBody(store, placeholder(), "P", p, &pBody);
  DeclEntity* sStub = procedure(pBody, "S");
  acBodyStub(store, sStub);
  DeclEntity* s = procedureBody(placeholder(), "S", nullptr);
  acSubunit(store, 0, s, pBody, 1, 1, sStub);
  DeclEntity* tStub = procedure(s, "T");
  acBodyStub(store, tStub);
  ASSERT_EQ(open(), 0);

  ASYMHandle parent;
  ASYMHandle stub;
  ASYMHandle stubSpec;
  // Opening T with parent "P.S" finds S as the parent and T's stub inside it.
  ASSERT_EQ(asymUnitContextOpen("T", "P.S", ASYM_PROCEDURE, &parent, &stub, &stubSpec, nullptr), 0);
  EXPECT_EQ(parent.decl, s);
  EXPECT_EQ(stub.decl, tStub);
  // The outermost parent's spec (P, with its use of Q) was replayed: X is
  // visible from inside the subunit S.
  ASYMHandle hs = unitHandle(s);
  EXPECT_EQ(lookup(hs, "X", 0).size(), 1u);
  SymdbTable* pScope = nullptr;
  asymHandleScope(unitHandle(p), 0, &pScope);
  int before = links(pScope);
  // A second open of the same context must not link P's scope again, so the link count stays as it
  // was.
  ASSERT_EQ(asymUnitContextOpen("T", "P.S", ASYM_PROCEDURE, &parent, &stub, &stubSpec, nullptr), 0);
  EXPECT_EQ(links(pScope), before);
  // An unknown stub name and an unknown parent give different codes, ASYM_NO_STUB and
  // ASYM_NO_PARENT_UNIT.
  EXPECT_EQ(asymUnitContextOpen("Nope", "P.S", ASYM_PROCEDURE, &parent, &stub, &stubSpec, nullptr), ASYM_NO_STUB);
  EXPECT_EQ(asymUnitContextOpen("T", "Gone", ASYM_PROCEDURE, &parent, &stub, &stubSpec, nullptr),
            ASYM_NO_PARENT_UNIT);
}

TEST_F(AsymVisible, HandleAccessorsAndOperatorNames) {
  DeclEntity* p = package("P");
  DeclEntity* x = object(p, "X", integer);
  DeclEntity* inner = make([&](DeclEntity** o) { acPackageSpec(store, p, "Inner", 0, 0, o); });
  ASSERT_EQ(open(), 0);
  ASYMHandle hp = unitHandle(p);
  ASYMHandle hx = first(hp, "X");
  ASYMHandle hi = first(hp, "Inner");
  ASSERT_EQ(hi.decl, inner);
  ASSERT_EQ(hx.decl, x);
  ASYMHandle up;
  // The table handle of a member is the unit that holds it; a library unit has none, and an empty
  // handle is rejected with ASYM_BAD_HANDLE.
  EXPECT_EQ(asymTableHandle(hx, &up), 0);
  EXPECT_EQ(up, hp);
  EXPECT_EQ(asymTableHandle(hp, &up), 0);
  EXPECT_TRUE(asymHandleIsNull(up));
  EXPECT_EQ(asymTableHandle(ASYMHandle{}, &up), ASYM_BAD_HANDLE);
  EXPECT_EQ(asymLibraryUnitOf(hx, &up), 0);
  EXPECT_EQ(up, hp);
  std::uint16_t kind = 0;
  // A handle with a declaration but no symbol reports ASYM_NO_SYMBOL as its kind.
  asymHandleKind(ASYMHandle{nullptr, nullptr, x}, &kind);
  EXPECT_EQ(kind, ASYM_NO_SYMBOL);
  EXPECT_EQ(asymIsStandard(unitHandle(standard)), 1);
  EXPECT_EQ(asymIsStandard(hp), 0);
  // A nested package lies within its unit, not the other way round, and an object has no scope to
  // lie within.
  EXPECT_EQ(asymScopeWithin(hi, hp), 1);
  EXPECT_EQ(asymScopeWithin(hp, hi), 0);
  EXPECT_EQ(asymScopeWithin(hx, hp), 0);  // an object has no scope

  // Operator names match without regard to case and with or without quotes; inner or outer spaces,
  // the empty string and a symbol that is not an operator are refused.
  for (const char* yes : {"MOD", "\"XoR\"", "**", "\"/=\"", "abs"}) EXPECT_EQ(asymIsOperatorName(yes), 1) << yes;
  for (const char* no : {"\"abs \"", " +", "mod ", "", "=="}) EXPECT_EQ(asymIsOperatorName(no), 0) << no;
}

// ---- library units ----

TEST_F(AsymVisible, SimpleNameCollectsOnlyTheUnitWithoutParentText) {
  DeclEntity* p = package("P");
  DeclEntity* pq = child("Q", p);
  DeclEntity* q = package("Q");
  DeclEntity* lone = procedureBody(placeholder(), "Lone", nullptr);
  ASSERT_EQ(open(), 0);
  Ls* list = nullptr;
  // A simple name matches only a unit whose symbol has no parent text, so "q" finds the root Q and
  // not P's child Q.
  asym_CompUnitSpecsWithName("q", &list);
  EXPECT_EQ(decls(list), std::vector<DeclEntity*>{q});
  list = nullptr;
  asym_CompUnitSpecsWithName("P.Q", &list);
  EXPECT_EQ(decls(list), std::vector<DeclEntity*>{pq});
  // A library procedure body without a spec is a visible candidate.
  asymLookupVisibleCandidates("Lone", &list);
  EXPECT_EQ(decls(list), std::vector<DeclEntity*>{lone});
}

TEST_F(AsymVisible, ThreeUnitsOfOneNameAreABadStructure) {
  // Three library units share the name Triple, more than a spec and a body, so each lookup of it
  // fails.
  for (int i = 0; i < 3; ++i) package("Triple");
  DeclEntity* spec = package("Pair");
  DeclEntity* body = nullptr;
  acPackageBody(store, placeholder(), "Pair", spec, &body);
  ASSERT_EQ(open(), 0);
  // out starts as a non-null handle, so the null checks below show that a failing lookup clears
  // it.
  ASYMHandle out{asymLibraryContext()->scope, nullptr, nullptr};
  EXPECT_EQ(asymLookupGlobalSpecReplacePU("Triple", nullptr, ASYMHandle{}, &out), ASYM_BAD_STRUCTURE);
  EXPECT_TRUE(asymHandleIsNull(out));
  EXPECT_EQ(asymLookupGlobalBodyReplacePU("Triple", ASYM_PACKAGE_BODY, nullptr, nullptr, &out), ASYM_BAD_STRUCTURE);
  EXPECT_TRUE(asymHandleIsNull(out));
  int stale = -1;
  EXPECT_EQ(asymLookupGlobalSpecForBody("Triple", nullptr, ASYM_PACKAGE_BODY, &out, &stale), ASYM_BAD_STRUCTURE);

  // Two units: the spec and the body each found by its own lookup.
  EXPECT_EQ(asymLookupGlobalSpecReplacePU("Pair", nullptr, ASYMHandle{}, &out), 0);
  EXPECT_EQ(out.decl, spec);
  EXPECT_EQ(asymLookupGlobalBodyReplacePU("Pair", ASYM_PACKAGE_BODY, nullptr, nullptr, &out), 0);
  EXPECT_EQ(out.decl, body);
  EXPECT_EQ(asymLookupGlobalSpecForBody("Pair", nullptr, ASYM_PACKAGE_BODY, &out, &stale), 0);
  EXPECT_EQ(out.decl, spec);
  EXPECT_EQ(stale, 0);
  EXPECT_EQ(asymLookupBodyforSpec(unitHandle(spec), &out), 0);
  EXPECT_EQ(out.decl, body);
}

TEST_F(AsymVisible, ReplacedUnitGetsAnEmptyScopeAndKeepsItsParentText) {
  DeclEntity* p = package("P");
  DeclEntity* c = child("C", p);
  object(c, "Old", integer);
  ASSERT_EQ(open(), 0);
  ASYMHandle hc = unitHandle(c);
  ASSERT_EQ(lookup(hc, "Old", 0).size(), 1u);
  DeclEntity* fresh = package("C2");
  ASYMHandle replaced;
  // Replacing C keeps its symbol and its parent text "P" but gives it the fresh declaration and an
  // empty scope, so the old member Old is gone.
  ASSERT_EQ(asymReplacePU(hc, unitHandle(p), "C", fresh, 1, ASYM_PACKAGE, &replaced), 0);
  EXPECT_EQ(replaced.symbol, hc.symbol);
  EXPECT_EQ(replaced.decl, fresh);
  EXPECT_TRUE(lookup(replaced, "Old", 0).empty());
  EXPECT_STREQ(symdb_symbol_sep_text(replaced.symbol), "P");
  // Empty handles are rejected before anything is replaced.
  EXPECT_EQ(asymReplacePU(ASYMHandle{}, ASYMHandle{}, "X", fresh, 1, ASYM_PACKAGE, &replaced), ASYM_BAD_HANDLE);
}

// ---- candidates ----

TEST_F(AsymVisible, FilterKeepsTheFullViewAndADiscriminantAlone) {
  DeclEntity* p = package("P");
  // A private type gives two symbols of one name, the partial view and the full view; filtering
  // keeps only the full one.
  auto [priv, full] = privateType(p, "T");
  DeclEntity* incomplete = type(p, "Lone");
  ASSERT_EQ(open(), 0);
  Ls* list = all(unitHandle(p), "T");
  ASSERT_EQ(lsSize(list), 2);
  asymFilterCandidates(list);
  EXPECT_EQ(decls(list), std::vector<DeclEntity*>{full});
  // A type with a single symbol is kept as it is.
  list = all(unitHandle(p), "Lone");
  asymFilterCandidates(list);
  EXPECT_EQ(decls(list), std::vector<DeclEntity*>{incomplete});
}

TEST_F(AsymVisible, UseVisibleHomographOfADirectlyVisibleSubprogramIsPruned) {
  DeclEntity* a = package("A");
  DeclEntity* b = package("B");
  DeclEntity* c = package("C");
  DeclEntity* pa = procedure(a, "Run");
  param(pa, "X", integer);
  DeclEntity* pb = procedure(b, "Run");
  param(pb, "Y", integer);
  DeclEntity* pc = procedure(c, "Run");
  param(pc, "Z", integer);
  ASSERT_EQ(open(), 0);
  ASYMHandle ha = first(unitHandle(a), "Run");
  ASYMHandle hb = first(unitHandle(b), "Run");
  ASYMHandle hc = first(unitHandle(c), "Run");
  Ls* list = asymHandleListNew();
  Ls* uses = asymHandleListNew();
  // Run is declared in A, B and C; B's and C's come through use clauses, so A's directly visible
  // Run prunes both of them.
  for (const ASYMHandle& h : {ha, hb, hc}) asym_ListAppend(list, h);
  for (const ASYMHandle& h : {hb, hc}) asym_ListAppend(uses, h);
  asymPruneUsedHomos(list, uses);
  EXPECT_EQ(decls(list), std::vector<DeclEntity*>{pa});

  // Two use-visible homographs both stay; equal sizes change nothing.
  list = asymHandleListNew();
  for (const ASYMHandle& h : {hb, hc}) asym_ListAppend(list, h);
  // uses still holds B and C and now also A; with only B and C as candidates, both are kept.
  asym_ListAppend(uses, ha);
  asymPruneUsedHomos(list, uses);
  EXPECT_EQ(decls(list), (std::vector<DeclEntity*>{pb, pc}));
  asymHandleListFree(uses);
}

TEST_F(AsymVisible, SixthCachedLookupEvictsTheOldest) {
  DeclEntity* p = package("P");
  const char* names[] = {"N1", "N2", "N3", "N4", "N5", "N6"};
  for (const char* n : names) object(p, n, integer);
  ASSERT_EQ(open(), 0);
  ASYMHandle hp = unitHandle(p);
  // Before the reset there is no cache, and the size reads as -1.
  EXPECT_EQ(asymLookupCacheSize(), -1);
  asymLookupCacheReset();
  auto cached = [&](const char* name) {
    Ls* list = nullptr;
    EXPECT_EQ(asymLookupCached(hp, name, &list, nullptr), 0);
    return decls(list).size();
  };
  // Six distinct names pass through the cache, which holds five, so N1, the oldest, is evicted.
  for (const char* n : names) EXPECT_EQ(cached(n), 1u);
  EXPECT_EQ(asymLookupCacheSize(), 5);
  // A second declaration of N1 and of N6: N1 was evicted and is looked up
  // again, N6 still answers from the cache.
  object(p, "N1", integer);
  object(p, "N6", integer);
  SymdbTable* scope = nullptr;
  asymHandleScope(hp, 0, &scope);
  // A second symbol named N1 and one named N6 are added straight to P's scope; the cache does not
  // see them.
  asymAddSymbol(ASYMHandle{scope, nullptr, p}, "N1", p, p, ASYM_PROCEDURE, nullptr);
  asymAddSymbol(ASYMHandle{scope, nullptr, p}, "N6", p, p, ASYM_PROCEDURE, nullptr);
  asymSubprogramMatchOn();
  // N6 is still cached and answers with its old single candidate, while "n1" misses the cache and
  // its lookup finds both symbols; case does not matter.
  EXPECT_EQ(cached("N6"), 1u);
  EXPECT_EQ(cached("n1"), 2u);
  asymSubprogramMatchOff();
  asymLookupCacheFree();
  EXPECT_EQ(asymLookupCacheSize(), -1);
  // Without a symbol and not a generic unit: nothing is looked up.
  Ls* list = nullptr;
  // A handle with no symbol on a unit that is not generic yields an empty list and still returns
  // 0.
  EXPECT_EQ(asymLookupCached(ASYMHandle{scope, nullptr, p}, "N2", &list, nullptr), 0);
  EXPECT_TRUE(decls(list).empty());
}

// ---- implicit declarations and selected names ----

TEST_F(AsymVisible, TypesBringTheirPredefinedOperatorsAndLiteralFunctions) {
  // Standard declares boolean, the result type of the predefined relational operators.
  DeclEntity* boolean = type(standard, "boolean");
  acTySpecEnum(store, boolean, "(false, true)", nullptr);
  DeclEntity* p = package("P");
  DeclEntity* t = signedType(p, "T");
  acReprWordSet(store, t, 0x8 | 0x100);  // equality and relational
  DeclEntity* color = type(p, "Color");
  acTySpecEnum(store, color, "(red)", nullptr);
  DeclEntity* red = make([&](DeclEntity** o) { acEnumLit(store, 0, color, "RED", 1, 1, o, nullptr); });
  ASSERT_EQ(open(), 0);
  ASYMHandle hp = unitHandle(p);
  asymSubprogramMatchOn();
  // Only the equality and relational operators are given to T, so "=" and "<=" resolve to the
  // shared predefined operator and "+" finds nothing.
  std::vector<DeclEntity*> eq = lookup(hp, "\"=\"", 0);
  std::vector<DeclEntity*> le = lookup(hp, "<=", 0);
  std::vector<DeclEntity*> plus = lookup(hp, "+", 0);
  asymSubprogramMatchOff();
  EXPECT_EQ(eq, std::vector<DeclEntity*>{store->predefOp});
  EXPECT_EQ(le, std::vector<DeclEntity*>{store->predefOp});
  EXPECT_TRUE(plus.empty());
  ASYMHandle op = first(hp, "=");
  // The profile lists both operand types by their full names, and the result type follows the
  // parentheses.
  EXPECT_EQ(take(asymParamProfile(op)), "(P.T,P.T)boolean");
  EXPECT_EQ(asymHandleType(op), boolean);

  // The literal is found through its function, which names it.
  ASYMHandle lit = first(hp, "red");
  EXPECT_EQ(lit.decl, store->predefEnum);
  EXPECT_EQ(asymHandleKind(lit), ASYM_FUNCTION);
  void* extra = nullptr;
  // The literal's declaration comes back as the function's extra data, and its type is Color.
  asymSubprogramExtra(lit, &extra);
  EXPECT_EQ(extra, red);
  EXPECT_EQ(asymHandleType(lit), color);
}

TEST_F(AsymVisible, SelectedNamesThroughPackagesSubprogramsAndTaskResults) {
  DeclEntity* p = package("P");
  DeclEntity* x = object(p, "X", integer);
  DeclEntity* plus = function(p, "\"+\"", integer);
  DeclEntity* tt = nullptr;
  acTaskSpec(store, p, "TT", 1, nullptr, &tt, nullptr);
  // TT is a task type with an entry Start; Make returns TT, so Start can be selected through a
  // call of Make.
  acRefOriginLink(store, tt, 5, 1);
  DeclEntity* entry = nullptr;
  acEntry(store, tt, "Start", &entry, nullptr);
  acRefOriginLink(store, entry, 6, 1);
  DeclEntity* make = function(p, "Make", tt);
  DeclEntity* proc = procedureBody(placeholder(), "Proc", nullptr);
  DeclEntity* inner = object(proc, "Inner", integer);
  DeclEntity* rec = recordType(p, "Rec", "Field");
  DeclEntity* user = package("User");
  ASSERT_EQ(open(), 0);
  ASYMHandle hp = unitHandle(p);
  ASYMHandle hu = unitHandle(user);
  auto selected = [&](const ASYMHandle& from, const ASYMHandle& prefix, const char* name) {
    Ls* list = nullptr;
    EXPECT_EQ(asymLookupSelectedComp(from, prefix, name, &list), 0);
    return decls(list);
  };
  // Through a package prefix, both an object and a quoted operator can be selected.
  EXPECT_EQ(selected(hu, hp, "X"), std::vector<DeclEntity*>{x});
  EXPECT_EQ(selected(hu, hp, "\"+\""), std::vector<DeclEntity*>{plus});
  // A procedure's declarations only from inside it.
  ASYMHandle hproc = unitHandle(proc);
  // A procedure's own declarations can be selected only from within the procedure.
  EXPECT_TRUE(selected(hu, hproc, "Inner").empty());
  EXPECT_EQ(selected(hproc, hproc, "Inner"), std::vector<DeclEntity*>{inner});
  // The entries of the task a function returns.
  ASYMHandle hmake = first(hp, "Make");
  ASSERT_EQ(hmake.decl, make);
  EXPECT_EQ(asymHandleType(hmake), tt);
  // Through a function, the selection uses the function's result type: Make returns TT, so Start
  // is found.
  EXPECT_EQ(selected(hu, hmake, "Start"), std::vector<DeclEntity*>{entry});
  // A record component is not selected through its type.
  ASYMHandle hrec = first(hp, "Rec");
  ASSERT_EQ(hrec.decl, rec);
  // A record component is not found through the record type used as a prefix.
  EXPECT_TRUE(selected(hu, hrec, "Field").empty());
  Ls* list = nullptr;
  // An empty from-handle is rejected; the list is still freed after the failed call.
  EXPECT_EQ(asymLookupSelectedComp(ASYMHandle{}, hp, "X", &list), ASYM_BAD_HANDLE);
  asymHandleListFree(list);
}

// ---- parameters and references ----

TEST_F(AsymVisible, ProfileTextsAndParametersByName) {
  DeclEntity* boolean = type(standard, "boolean");
  acTySpecEnum(store, boolean, "(false, true)", nullptr);
  DeclEntity* p = package("P");
  DeclEntity* t = signedType(p, "T");
  DeclEntity* none = procedure(p, "None");
  DeclEntity* f = function(p, "F", boolean);
  DeclEntity* fa = param(f, "Count", integer);
  param(f, "Item", t);
  DeclEntity* entry = nullptr;
  acEntry(store, p, "E", &entry, nullptr);
  acRefOriginLink(store, entry, 7, 1);
  DeclEntity* flag = param(entry, "Flag", boolean);
  ASSERT_EQ(open(), 0);
  ASYMHandle hp = unitHandle(p);
  // A procedure without parameters gives "()", a function adds its result type after the
  // parentheses, and a package gives the empty text.
  EXPECT_EQ(take(asymParamProfile(first(hp, "None"))), "()");
  EXPECT_EQ(take(asymParamProfile(first(hp, "F"))), "(integer,P.T)boolean");
  ASYMHandle he = first(hp, "E");
  ASSERT_EQ(he.decl, entry);
  EXPECT_EQ(take(asymParamProfile(he)), "(boolean)");
  EXPECT_EQ(take(asymParamProfile(hp)), "");
  ASSERT_NE(none, nullptr);

  const std::vector<AsymProfileEntry>* params = nullptr;
  asymParamList(first(hp, "F"), &params);
  DeclEntity* decl = nullptr;
  std::uint16_t mode = 0;
  DeclEntity* type = nullptr;
  // Parameter names match without regard to case; the expected mode 2 is what this function's
  // parameter reports.
  EXPECT_EQ(asymParamByName(params, "COUNT", &decl, &mode, &type, nullptr, nullptr), 0);
  EXPECT_EQ(decl, fa);
  EXPECT_EQ(mode, 2);
  EXPECT_EQ(type, integer);
  // decl is preset to flag so the check after the failed search shows that a missing name leaves
  // the output as it was.
  decl = flag;
  EXPECT_EQ(asymParamByName(params, "Missing", &decl, &mode, &type, nullptr, nullptr), ASYM_NO_PARAM_NAMED);
  EXPECT_EQ(decl, flag);
  char* name = nullptr;
  // Positions count from 1, so position 2 is Item, the second parameter of F.
  EXPECT_EQ(asymParamAtPosition(params, 2, &name, nullptr, nullptr, &type, nullptr, nullptr), 0);
  EXPECT_EQ(take(name), "Item");
  EXPECT_EQ(type, t);
  EXPECT_EQ(asymHandleType(first(hp, "F")), boolean);
}

TEST_F(AsymVisible, ReferencesAreRecordedOnlyWhileSwitchedOn) {
  DeclEntity* a = package("A");
  DeclEntity* x = object(a, "X", integer);
  DeclEntity* b = package("B");
  DeclEntity* y = object(b, "Y", integer);
  ASSERT_EQ(open(), 0);
  ASYMHandle hx = first(unitHandle(a), "X");
  ASYMHandle hy = first(unitHandle(b), "Y");
  ASSERT_EQ(hx.decl, x);
  ASSERT_EQ(hy.decl, y);
  // Off: nothing recorded, the text still freed (the leak check sees it).
  asymReference(AsymReferenceRequest{hy, hx, memString("A", "asymReference")});
  AsymCompUnit* record = nullptr;
  asym_CompUnitFind(asym_CompUnitList(), b, &record, nullptr);
  EXPECT_EQ(record, nullptr);
  asymReferenceOn();
  // Three identical references and one through a freshly looked-up handle of Y record a single
  // referenced entry.
  for (int i = 0; i < 3; ++i) asymReference(AsymReferenceRequest{hy, hx, nullptr});
  asymReference(AsymReferenceRequest{hy, first(unitHandle(b), "Y"), nullptr});
  asymReferenceOff();
  asym_CompUnitFind(asym_CompUnitList(), b, &record, nullptr);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->unit.decl, b);
  EXPECT_EQ(tblCount(record->referenced), 1);
  // Ending B drops its record, and the temporary tables with it.
  asymTempTablesFree(unitHandle(b));
}

TEST_F(AsymVisible, EndOfUnitDropsItsFirstRecordAndTheNextOneTakesItsPlace) {
  DeclEntity* a = package("A");
  DeclEntity* b = package("B");
  ASSERT_EQ(open(), 0);
  // Records are appended in order: A's at position 1, then two of B's, so B's first one sits at
  // position 2.
  AsymCompUnit* ofA = asym_CompUnitNew(unitHandle(a));
  AsymCompUnit* firstOfB = asym_CompUnitNew(unitHandle(b));
  AsymCompUnit* secondOfB = asym_CompUnitNew(unitHandle(b));
  // The index and a walk of the list agree, before and after each end.
  auto found = [&](DeclEntity* unit) {
    AsymCompUnit* indexed = nullptr;
    AsymCompUnit* walked = nullptr;
    int position = 0;
    asym_CompUnitFind(asym_CompUnitList(), unit, &indexed, nullptr);
    asym_CompUnitFind(asym_CompUnitList(), unit, &walked, &position);
    EXPECT_EQ(indexed, walked);
    return std::make_pair(indexed, position);
  };
  EXPECT_EQ(found(b), std::make_pair(firstOfB, 2));
  // Each end of B removes only B's first record, so its second record moves up to position 2.
  asymTempTablesFree(unitHandle(b));
  EXPECT_EQ(found(b), std::make_pair(secondOfB, 2));
  asymTempTablesFree(unitHandle(b));
  EXPECT_EQ(found(b).first, nullptr);
  EXPECT_EQ(found(a), std::make_pair(ofA, 1));
  // With no record of B left, ending B changes nothing, and the list still holds A's record.
  asymTempTablesFree(unitHandle(b));  // none left: nothing happens
  EXPECT_EQ(lsSize(asym_CompUnitList()), 1);
  asymTempTablesFree(unitHandle(a));
  EXPECT_EQ(lsSize(asym_CompUnitList()), 0);
}

// ---- completions ----

TEST_F(AsymVisible, NestedBodyFindsItsSpecThroughThePackageBodysSpec) {
  DeclEntity* p = package("P");
  DeclEntity* spec = procedureSpec(p, "S");
  param(spec, "A", integer);
  // A second spec S without parameters, so the body has to be matched by its profile and not by
  // its name alone.
  DeclEntity* other = procedureSpec(p, "S");  // an overload without parameters
  DeclEntity* pBody = nullptr;
  acPackageBody(store, placeholder(), "P", p, &pBody);
  DeclEntity* body = procedureBody(pBody, "S", spec);
  param(body, "A", integer);
  // A second body S with the same profile as spec, written without naming any spec.
  DeclEntity* again = procedureBody(pBody, "S", nullptr);
  param(again, "A", integer);
  ASSERT_EQ(open(), 0);
  Ls* bodies = all(unitHandle(pBody), "S");
  ASSERT_EQ(lsSize(bodies), 2);
  ASYMHandle hb;
  ASYMHandle ha;
  // The two bodies come back in no fixed order, so each one is placed by its declaration.
  for (int i = 1; i <= 2; ++i) {
    ASYMHandle h = asymHandleListGet(bodies, i);
    (h.decl == body ? hb : ha) = h;
  }
  asymHandleListFree(bodies);
  asymSubprogramMatchOn();
  ASYMHandle out;
  // The second body for one spec: 110, the spec still given.
  EXPECT_EQ(asymLookupNestedSpec(ha, &out), ASYM_NESTED_BODY_GIVEN);
  EXPECT_EQ(out.decl, spec);
  asymSubprogramMatchOff();
  // A package handle is not a subprogram body, so the nested-spec lookup rejects it.
  EXPECT_EQ(asymLookupNestedSpec(unitHandle(p), &out), ASYM_BAD_HANDLE);
  ASSERT_NE(other, nullptr);
  ASSERT_NE(hb.symbol, nullptr);
}

TEST_F(AsymVisible, BodyOfANestedSpecIsFoundInTheUnitsBody) {
  DeclEntity* p = package("P");
  DeclEntity* inner = make([&](DeclEntity** o) { acPackageSpec(store, p, "Inner", 0, 0, o); });
  DeclEntity* spec = procedureSpec(p, "S");
  DeclEntity* pBody = nullptr;
  acPackageBody(store, placeholder(), "P", p, &pBody);
  DeclEntity* innerBody = nullptr;
  acPackageBody(store, pBody, "Inner", inner, &innerBody);
  acRefOriginLink(store, innerBody, 3, 1);
  DeclEntity* body = procedureBody(pBody, "S", spec);
  ASSERT_EQ(open(), 0);
  ASYMHandle hp = unitHandle(p);
  ASYMHandle out;
  // The nested package Inner and the procedure S are both completed in P's body, and each spec
  // finds its own body there.
  asymLookupBodyforSpec(first(hp, "Inner"), &out);
  EXPECT_EQ(out.decl, innerBody);
  asymLookupBodyforSpec(first(hp, "S"), &out);
  EXPECT_EQ(out.decl, body);
  // An empty handle gives an empty result.
  asymLookupBodyforSpec(ASYMHandle{}, &out);
  EXPECT_TRUE(asymHandleIsNull(out));
}

TEST_F(AsymVisible, CompletionFindersClassifyTheCandidatesOfTheName) {
  DeclEntity* p = package("P");
  DeclEntity* pBody = nullptr;
  acPackageBody(store, placeholder(), "P", p, &pBody);
  // A task type and a task body of its name; a subtype of the name is fine.
  DeclEntity* tt = nullptr;
  acTaskSpec(store, p, "Worker", 1, nullptr, &tt, nullptr);
  acRefOriginLink(store, tt, 2, 1);
  // A deferred constant already completed, and one still open.
  DeclEntity* done = make([&](DeclEntity** o) { acObjectDecl(store, p, "Done", nullptr, o); });
  acObjectDeclInfo(store, done, 1, 0, "Done : constant Integer;");
  acTypedRelAdd(store, done, integer, 1, 1);
  DeclEntity* doneFull = make([&](DeclEntity** o) { acObjectDecl(store, p, "Done", done, o); });
  acObjectDeclInfo(store, doneFull, 1, 0, "Done : constant Integer := 1;");
  DeclEntity* open_ = make([&](DeclEntity** o) { acObjectDecl(store, p, "Open", nullptr, o); });
  acObjectDeclInfo(store, open_, 1, 0, "Open : constant Integer;");
  acTypedRelAdd(store, open_, integer, 1, 1);
  // An incomplete type in the body, an object of its name in the spec.
  DeclEntity* partial = type(pBody, "Node");
  object(p, "Node", integer);
  ASSERT_EQ(open(), 0);
  ASYMHandle hp = unitHandle(p);
  ASYMHandle hb = unitHandle(pBody);
  ASYMHandle out;
  // From P's body, Worker is found as a task spec but not as a protected spec; the failed lookup
  // also clears out.
  EXPECT_EQ(asymLookupTaskSpec(hb, "Worker", &out), 0);
  EXPECT_EQ(out.decl, tt);
  EXPECT_EQ(asymLookupProtectedSpec(hb, "Worker", &out), ASYM_LOOKUP_FAILED);
  EXPECT_TRUE(asymHandleIsNull(out));
  // Open is a deferred constant that nothing completes yet, so it is found; Done already has its
  // full declaration, so its lookup fails.
  EXPECT_EQ(asymLookupDeferredConstant(hp, "Open", &out), 0);
  EXPECT_EQ(out.decl, open_);
  asymSubprogramMatchOn();
  EXPECT_EQ(asymLookupDeferredConstant(hp, "Done", &out), ASYM_LOOKUP_FAILED);
  asymSubprogramMatchOff();
  EXPECT_NE(out.decl, done);
  // A missing package spec is not an error: the call returns 0 and the handle is null.
  EXPECT_EQ(asymLookupPackageSpec(hb, "Missing", &out), 0);
  EXPECT_TRUE(asymHandleIsNull(out));
  // Node in the body is an incomplete type, and P's spec already has an object named Node; the
  // lookup fails and still gives the incomplete type.
  EXPECT_EQ(asymLookupPartialView(hb, "Node", &out), ASYM_LOOKUP_FAILED);
  EXPECT_EQ(out.decl, partial);
}

TEST_F(AsymVisible, EntryHomographsAndEnumerationLiteralClashes) {
  DeclEntity* p = package("P");
  // Entries E1 and E2 both lack parameters and so are homographs; E3 has a parameter B, which sets
  // it apart.
  DeclEntity* e1 = nullptr;
  acEntry(store, p, "E", &e1, nullptr);
  acRefOriginLink(store, e1, 1, 1);
  DeclEntity* e2 = nullptr;
  acEntry(store, p, "E", &e2, nullptr);
  acRefOriginLink(store, e2, 2, 1);
  DeclEntity* e3 = nullptr;
  acEntry(store, p, "E", &e3, nullptr);
  acRefOriginLink(store, e3, 3, 1);
  param(e3, "B", integer);
  DeclEntity* color = type(p, "Color");
  acTySpecEnum(store, color, "(red, green)", nullptr);
  make([&](DeclEntity** o) { acEnumLit(store, 0, color, "red", 1, 1, o, nullptr); });
  DeclEntity* light = type(p, "Light");
  acTySpecEnum(store, light, "(amber)", nullptr);
  make([&](DeclEntity** o) { acEnumLit(store, 0, light, "amber", 1, 1, o, nullptr); });
  DeclEntity* letters = type(p, "Letters");
  acTySpecEnum(store, letters, "('a')", nullptr);
  make([&](DeclEntity** o) { acEnumLit(store, 0, letters, "'a'", 1, 1, o, nullptr); });
  ASSERT_EQ(open(), 0);
  Ls* entries = all(unitHandle(p), "E");
  ASSERT_EQ(lsSize(entries), 3);
  for (int i = 1; i <= 3; ++i) {
    ASYMHandle h = asymHandleListGet(entries, i);
    SCOPED_TRACE(i);
    // Only E3, with a profile no other entry shares, passes the homograph check.
    EXPECT_EQ(asymLookupHomograph(h), h.decl == e3 ? 0 : ASYM_LOOKUP_FAILED);
  }
  asymHandleListFree(entries);

  SymdbTable* scope = nullptr;
  asymHandleScope(unitHandle(p), 1, &scope);
  ASYMHandle literal{scope, nullptr, p};
  // RED is refused for Color, which already has red, since the names compare without regard to
  // case; for Light the same name is allowed.
  EXPECT_EQ(asymCheckEnumLiteral(literal, nullptr, nullptr, color, "RED"), ASYM_LOOKUP_FAILED);
  EXPECT_EQ(asymCheckEnumLiteral(literal, nullptr, nullptr, light, "RED"), 0);
  // Character literals compare by exact text: 'A' is a new literal for Letters, while 'a' is
  // already there.
  EXPECT_EQ(asymCheckEnumLiteral(literal, nullptr, nullptr, letters, "'A'"), 0);
  EXPECT_EQ(asymCheckEnumLiteral(literal, nullptr, nullptr, letters, "'a'"), ASYM_LOOKUP_FAILED);
  // Only text in single quotes is a character literal.
  EXPECT_EQ(asymIsCharLiteral("'x'"), 1);
  EXPECT_EQ(asymIsCharLiteral("x"), 0);
}

}  // namespace
