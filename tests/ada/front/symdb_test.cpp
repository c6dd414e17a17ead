// The symbol store: trees with homographs and hidden symbols, links and the
// visibility order of the lookup core, loading on demand, destroying scopes.
#include "ada/front/symdb.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace ada;

// g_offered collects the data of each symbol shown to collect, and g_answer is what collect
// returns. In these tests 1 keeps looking, 0 takes the symbol, and 2 stops the whole search with
// status 9.
std::vector<std::string> g_offered;
int g_answer = 1;

int collect(SymdbTable*, SymdbSymbol* s, int) {
  g_offered.push_back(static_cast<const char*>(s->data));
  return g_answer;
}

// A library root whose scopes are freed (children first) when the test ends.
class Symdb : public ::testing::Test {
 protected:
  // The load callback is reset here so a hook left by an earlier test cannot run when a scope is
  // first entered.
  void SetUp() override {
    g_offered.clear();
    g_answer = 1;
    symdb_callback_set(nullptr);
    root = symdb_create("lib", 1);
  }
  void TearDown() override {
    symdb_callback_set(nullptr);
    // Scopes are pushed after their parents, so walking owned in reverse frees children before the
    // scopes that enclose them. The root goes last.
    for (auto it = owned.rbegin(); it != owned.rend(); ++it) symdb_table_destroy(&*it, nullptr);
    symdb_table_destroy(&root, nullptr);
  }
  SymdbTable* scope(SymdbTable* parent, const char* name) {
    SymdbTable* t = symdb_table_new(parent, name, 1);
    owned.push_back(t);
    return t;
  }
  // A unit symbol in the root whose scope is made now.
  SymdbTable* unit(const char* name, const char* tag, SymdbSymbol** symbol = nullptr) {
    SymdbSymbol* s = symdb_insert_id(root, name, const_cast<char*>(tag), 10, 1);
    // Asking with 1 creates the unit's scope now. Asking with 0 only returns a scope that already
    // exists, and nullptr otherwise.
    SymdbTable* t = symdb_child_table(root, s, 1);
    owned.push_back(t);
    if (symbol) *symbol = s;
    return t;
  }
  static const char* tagOf(SymdbSymbol* s) {
    void* data = nullptr;
    symdb_symbol_info(s, nullptr, &data, nullptr);
    return s ? static_cast<const char*>(data) : "<none>";
  }
  static std::vector<std::pair<int, std::string>> links(const SymdbTable* t) {
    std::vector<std::pair<int, std::string>> out;
    // Each link gives its kind and the target scope's name, in list order.
    for (const SymdbLink* l = t->links; l; l = l->next) out.emplace_back(l->kind, l->target->name);
    return out;
  }

  SymdbTable* root = nullptr;
  std::vector<SymdbTable*> owned;
};

TEST_F(Symdb, HomographsAreAllOfferedAndTheRootMostAnswersWithoutCallback) {
  SymdbTable* t = scope(root, "P");
  // These names fill the tree around the homographs. "Item" and "ITEM" match "item" regardless of
  // case.
  for (const char* name : {"m", "c", "x", "a", "q"}) symdb_insert(t, name, const_cast<char*>(name), 12);
  SymdbSymbol* older = symdb_insert(t, "Item", const_cast<char*>("older"), 12);
  symdb_insert(t, "ITEM", const_cast<char*>("newer"), 12);
  symdb_insert(t, "zz", const_cast<char*>("zz"), 12);

  g_answer = 1;
  // Answering 1 rejects both homographs, so nothing is returned after two offers. The plain lookup
  // with no callback returns the first one inserted.
  EXPECT_EQ(symdb_lookup_all(t, "item", collect), nullptr);
  EXPECT_EQ(g_offered.size(), 2u);
  EXPECT_EQ(symdb_lookup(t, "iTeM", nullptr), older);

  // Accepting still shows every homograph to the callback.
  g_offered.clear();
  g_answer = 0;
  // Answering 0 takes a homograph, yet both are still shown to the callback.
  EXPECT_NE(symdb_lookup_all(t, "item", collect), nullptr);
  EXPECT_EQ(g_offered.size(), 2u);
}

TEST_F(Symdb, HiddenSymbolIsSkippedButItsSubtreesAreSearched) {
  SymdbTable* t = scope(root, "P");
  SymdbSymbol* b = symdb_insert(t, "b", const_cast<char*>("b1"), 12);
  SymdbSymbol* a = symdb_insert(t, "a", const_cast<char*>("a"), 12);
  SymdbSymbol* c = symdb_insert(t, "c", const_cast<char*>("c"), 12);
  SymdbSymbol* b2 = symdb_insert(t, "B", const_cast<char*>("b2"), 12);  // below b
  // Clearing flag4 hides b. The search skips it but goes on below it, so B is found for "b", while
  // a and c are unaffected.
  symdb_symbol_flag4_clear(b);
  EXPECT_EQ(symdb_symbol_flag4(b), 0);
  EXPECT_EQ(symdb_lookup(t, "b", nullptr), b2);
  EXPECT_EQ(symdb_lookup(t, "a", nullptr), a);
  EXPECT_EQ(symdb_lookup(t, "c", nullptr), c);
  symdb_symbol_flag4_clear(b2);
  // With both b and B hidden, "b" finds nothing.
  EXPECT_EQ(symdb_lookup(t, "b", nullptr), nullptr);
}

TEST_F(Symdb, WithOfAGrandchildUnitLinksItsParentsFirst) {
  SymdbSymbol* symA = nullptr;
  SymdbSymbol* symB = nullptr;
  SymdbSymbol* symC = nullptr;
  SymdbTable* a = unit("A", "A", &symA);
  SymdbTable* b = unit("B", "A.B", &symB);
  SymdbTable* c = unit("C", "A.B.C", &symC);
  // Each child unit is tied to its parent by name, which builds the family A, A.B, A.B.C.
  symdb_separate_from(root, symB, "A", a);
  symdb_separate_from(root, symC, "A.B", b);
  SymdbTable* client = scope(root, "Client");

  SymdbSymbol* withed = nullptr;
  SymdbTable* withedScope = nullptr;
  // Withing C links the client to every ancestor first. A comes in as kind 1, and B and C come in
  // as kind 2.
  EXPECT_EQ(symdb_with_table(root, client, "C", nullptr, &withed, &withedScope), 0);
  EXPECT_EQ(withed, symC);
  EXPECT_EQ(withedScope, c);
  EXPECT_EQ(links(client), (std::vector<std::pair<int, std::string>>{{1, "A"}, {2, "B"}, {2, "C"}}));

  // A unit that is in no library: status 9, no link.
  EXPECT_EQ(symdb_with_table(root, client, "Nowhere", nullptr, &withed, &withedScope), 9);
  EXPECT_EQ(withed, nullptr);
  EXPECT_EQ(links(client).size(), 3u);
}

TEST_F(Symdb, CallbackAnsweringTwoStopsTheWholeSearch) {
  SymdbTable* outer = scope(root, "P");
  SymdbTable* inner = scope(outer, "Q");
  symdb_insert(inner, "X", const_cast<char*>("inner"), 12);
  symdb_insert(outer, "X", const_cast<char*>("outer"), 12);
  g_answer = 1;
  // With answer 1, the inner X is offered before the outer X. Both are refused, so nullptr comes
  // back with status 0.
  EXPECT_EQ(symdb_2lookup(inner, "X", nullptr, collect), nullptr);
  EXPECT_EQ(g_offered, (std::vector<std::string>{"inner", "outer"}));
  EXPECT_EQ(symdb_status(), 0);
  g_offered.clear();
  g_answer = 2;
  // Answer 2 ends the search after the inner X. The outer one is never offered and the status is
  // 9.
  EXPECT_EQ(symdb_2lookup(inner, "X", nullptr, collect), nullptr);
  EXPECT_EQ(g_offered, (std::vector<std::string>{"inner"}));
  EXPECT_EQ(symdb_status(), 9);
}

TEST_F(Symdb, CharacterLiteralDotIsLookedUpWhole) {
  SymdbTable* t = scope(root, "P");
  SymdbSymbol* dot = symdb_insert(t, "'.'", const_cast<char*>("dot"), 4);
  SymdbTable* out = nullptr;
  // The double lookup treats "'.'" as one name. It returns the literal and reports t as the scope
  // it was found in.
  EXPECT_EQ(symdb_2lookup(t, "'.'", &out, nullptr), dot);
  EXPECT_EQ(out, t);
  // The plain lookup splits names at their first '.'.
  EXPECT_EQ(symdb_lookup(t, "'.'", nullptr), nullptr);
}

TEST_F(Symdb, VisibilityOrderOwnSpecUsedAndEnclosing) {
  SymdbTable* spec = scope(root, "P");
  SymdbTable* body = scope(root, "P");
  SymdbTable* used = scope(root, "U");
  SymdbTable* inner = scope(body, "Inner");
  // Joining makes the spec the parent table of the body. The use link then makes U's symbols
  // visible inside the body and its inner scopes.
  symdb_join_specbody(spec, body);
  symdb_use_link(body, used);
  symdb_insert(spec, "S", const_cast<char*>("spec"), 12);
  symdb_insert(used, "S", const_cast<char*>("used"), 12);
  symdb_insert(used, "V", const_cast<char*>("used"), 12);
  EXPECT_EQ(symdb_parent_table(body), spec);
  g_answer = 1;
  // From inside the body, the spec's S is offered before the used one. The spec is searched ahead
  // of used scopes.
  symdb_2lookup(inner, "S", nullptr, collect);
  EXPECT_EQ(g_offered, (std::vector<std::string>{"spec", "used"}));
  // Dotted through the scope's own name: P.S from inside the body.
  EXPECT_STREQ(tagOf(symdb_lookup(inner, "P.S", nullptr)), "spec");
  // V exists only in U, so the use link alone makes it visible.
  EXPECT_STREQ(tagOf(symdb_lookup(inner, "V", nullptr)), "used");
  symdb_parent_link_clear(body);
  EXPECT_EQ(symdb_parent_table(body), nullptr);
  // Without the parent link, P.S no longer resolves from inside the body.
  EXPECT_EQ(symdb_lookup(inner, "P.S", nullptr), nullptr);
}

TEST_F(Symdb, DestroyingTheCurrentScopeMakesItsEnclosingScopeCurrent) {
  SymdbTable* outer = scope(root, "P");
  // A scope made with 0 becomes the current scope at once.
  SymdbTable* inner = symdb_table_new(outer, "Q", 0);
  EXPECT_EQ(symdb_cursor(), inner);
  SymdbTable* ref = inner;
  // Destroy returns the enclosing scope, nulls the caller's pointer and makes the enclosing scope
  // current.
  EXPECT_EQ(symdb_table_destroy(&ref, nullptr), outer);
  EXPECT_EQ(ref, nullptr);
  EXPECT_EQ(symdb_cursor(), outer);
}

SymdbTable* g_loaded = nullptr;
// The load callback records the scope it is handed and fills it with one symbol, so a test can
// tell whether it ran and which scope it got.
void fillOnLoad(SymdbTable* t) {
  g_loaded = t;
  symdb_insert(t, "Inside", const_cast<char*>("inside"), 12);
}

TEST_F(Symdb, ScopeIsLoadedOnceOnFirstEntryAndTheCurrentScopeSurvives) {
  symdb_callback_set(fillOnLoad);
  SymdbSymbol* p = symdb_insert_id(root, "P", const_cast<char*>("P"), 10, 1);
  SymdbTable* client = scope(root, "Client");
  // P has no scope yet, and asking with 0 does not make one.
  EXPECT_EQ(symdb_child_table(root, p, 0), nullptr);
  SymdbTable* out = nullptr;
  // The dotted lookup loads P's scope through the callback on first entry and finds Inside there.
  EXPECT_STREQ(tagOf(symdb_2lookup(root, "P.Inside", &out, nullptr)), "inside");
  ASSERT_NE(g_loaded, nullptr);
  owned.push_back(g_loaded);
  // Loading does not change the current scope, which is still Client.
  EXPECT_EQ(symdb_cursor(), client);
  EXPECT_EQ(symdb_table_owner(g_loaded), p);
  SymdbTable* first = g_loaded;
  g_loaded = nullptr;
  // The second lookup finds Inside without calling the loader again. Asking with 1 then returns
  // the scope already made rather than a new one.
  EXPECT_NE(symdb_2lookup(root, "P.Inside", &out, nullptr), nullptr);
  EXPECT_EQ(g_loaded, nullptr);
  EXPECT_EQ(symdb_child_table(root, p, 1), first);
}

TEST_F(Symdb, ScopeLoadedThroughTheSpecIsMadeUnderTheSpec) {
  symdb_callback_set(fillOnLoad);
  SymdbTable* spec = scope(root, "P");
  SymdbTable* body = scope(root, "P");
  symdb_join_specbody(spec, body);
  SymdbSymbol* inner = symdb_insert_id(spec, "Inner", const_cast<char*>("Inner"), 10, 1);
  g_loaded = nullptr;
  // Inner is declared in the spec but is looked up from the body. The loaded scope is still made
  // under the spec.
  EXPECT_STREQ(tagOf(symdb_lookup(body, "Inner.Inside", nullptr)), "inside");
  ASSERT_NE(g_loaded, nullptr);
  owned.push_back(g_loaded);
  EXPECT_EQ(symdb_table_enclosing(g_loaded), spec);
  EXPECT_EQ(symdb_child_table(spec, inner, 0), g_loaded);
}

TEST_F(Symdb, BadInputGivesStatusesNotCrashes) {
  struct Case {
    const char* what;
    std::function<void()> call;
    int status;
  };
  SymdbTable* t = scope(root, "P");
  const std::vector<Case> cases = {
      {"lookup null scope", [] { symdb_lookup(nullptr, "x", nullptr); }, 2},
      {"lookup null name", [&] { symdb_lookup(t, nullptr, nullptr); }, 5},
      {"2lookup null scope", [] { symdb_2lookup(nullptr, "x", nullptr, nullptr); }, 2},
      {"2lookup null name", [&] { symdb_2lookup(t, nullptr, nullptr, nullptr); }, 5},
      {"lookup_all null scope", [] { symdb_lookup_all(nullptr, "x", nullptr); }, 2},
      {"dotted null name", [&] { symdb_dotted_lookup(t, nullptr, nullptr); }, 5},
      {"selected null scope", [&] { symdb_lookup_selected(nullptr, t, nullptr, "x"); }, 2},
      {"insert null name", [&] { symdb_insert(t, nullptr, nullptr, 1); }, 5},
      {"table_new without parent", [] { symdb_table_new(nullptr, "x", 0); }, 3},
      {"symbol_new on a root", [&] { symdb_symbol_new(root, nullptr, 1, 0); }, 3},
      {"walk without visitor", [&] { symdb_table_walk(t, nullptr, 0); }, 7},
      {"destroy null", [] { symdb_table_destroy(nullptr, nullptr); }, 2},
      {"use of a missing package", [&] { symdb_use_table(t, nullptr, "Gone", nullptr, nullptr); }, 9},
      {"separate_from without parent", [&] { symdb_separate_from(t, nullptr, "A", nullptr); }, 2},
  };
  // The status is left by the last call, so each case is read straight after its call.
  for (const Case& c : cases) {
    c.call();
    EXPECT_EQ(symdb_status(), c.status) << c.what;
  }
  SymdbSymbol* anon = symdb_insert(t, "anon", nullptr, 1);
  // The symbol has null data, so asking with 1 still creates no scope.
  EXPECT_EQ(symdb_child_table(t, anon, 1), nullptr);  // no body: no scope
  SymdbTable* nameless = scope(root, nullptr);
  // A scope without a name cannot take a nameless symbol. The call returns nullptr with status 4.
  EXPECT_EQ(symdb_symbol_new(nameless, nullptr, 1, 0), nullptr);
  EXPECT_EQ(symdb_status(), 4);
}

std::vector<std::string> g_walked;
// Returning 0 lets the walk go on to the next symbol.
int visit(SymdbTable*, SymdbSymbol* s) {
  g_walked.push_back(s->name);
  return 0;
}

TEST_F(Symdb, WalkVisitsInNameOrderAndDeepOnlyThroughOpenScopes) {
  SymdbTable* t = scope(root, "P");
  for (const char* name : {"m", "C", "x", "a", "Q"}) symdb_insert(t, name, nullptr, 12);
  SymdbSymbol* open = symdb_insert_id(t, "open", nullptr, 10, 1);
  SymdbSymbol* closed = symdb_insert_id(t, "shut", nullptr, 9, 0);
  symdb_insert(symdb_child_table(t, open, 1), "in_open", nullptr, 12);
  symdb_insert(symdb_child_table(t, closed, 1), "in_shut", nullptr, 12);
  owned.push_back(symdb_child_table(t, open, 0));
  owned.push_back(symdb_child_table(t, closed, 0));
  g_walked.clear();
  // The walk goes in name order regardless of case, so "C" comes between "a" and "m" and "Q"
  // between "open" and "shut".
  EXPECT_EQ(symdb_table_walk(t, visit, 0), 0);
  EXPECT_EQ(g_walked, (std::vector<std::string>{"a", "C", "m", "open", "Q", "shut", "x"}));
  g_walked.clear();
  // A deep walk enters "open", whose scope was made with flag 1, right after visiting it, but does
  // not enter "shut".
  symdb_table_walk(t, visit, 1);
  EXPECT_EQ(g_walked, (std::vector<std::string>{"a", "C", "m", "open", "in_open", "Q", "shut", "x"}));
}

// An empty tree has height 0 and a single node has height 1.
int height(const SymdbSymbol* n) { return n ? 1 + std::max(height(n->left), height(n->right)) : 0; }

TEST_F(Symdb, TreeStaysBalancedAndOrderedWhateverTheInsertionOrder) {
  // Ascending, descending and zig-zag orders exercise both single and
  // double rotations on both sides; homographs go in between.
  const int n = 1000;
  // In the zig-zag order, even i counts down from the top and odd i counts up. For example, i = 0
  // gives 999 and i = 1 gives 1.
  std::vector<std::vector<int>> orders(3);
  for (int i = 0; i < n; ++i) {
    orders[0].push_back(i);
    orders[1].push_back(n - 1 - i);
    orders[2].push_back(i % 2 ? i : n - 1 - i);
  }
  for (const std::vector<int>& order : orders) {
    SymdbTable* t = scope(root, "P");
    for (int i : order) {
      // i and i+1 share i/2, so each name goes in twice. For example, i = 500 and i = 501 both
      // give "n1250", which makes 500 pairs of homographs.
      std::string name = std::to_string(1000 + i / 2);
      name.insert(name.begin(), 'n');
      symdb_insert(t, name.c_str(), nullptr, 12);
    }
    EXPECT_LE(height(t->root), 15);  // 1.44 log2(1000) rounded up
    g_walked.clear();
    symdb_table_walk(t, visit, 0);
    ASSERT_EQ(g_walked.size(), static_cast<std::size_t>(n));
    EXPECT_TRUE(std::is_sorted(g_walked.begin(), g_walked.end()));
    g_offered.clear();
    g_answer = 1;
    // "N1250" differs from "n1250" only in case, so both homographs are offered.
    symdb_lookup_all(t, "N1250", [](SymdbTable*, SymdbSymbol*, int) {
      g_offered.push_back("x");
      return 1;
    });
    EXPECT_EQ(g_offered.size(), 2u);
  }
}

TEST_F(Symdb, InnerDeclarationsByDottedNameDependOnTheScopeFlag) {
  SymdbTable* used = scope(root, "U");
  SymdbSymbol* closedSym = symdb_insert_id(used, "Closed", nullptr, 3, 0);
  SymdbSymbol* openSym = symdb_insert_id(used, "Open", nullptr, 10, 1);
  // Closed was inserted with flag 0 and Open with flag 1. The flag decides whether a dotted name
  // from outside may reach inside.
  SymdbTable* closed = symdb_child_table(used, closedSym, 1);
  SymdbTable* open = symdb_child_table(used, openSym, 1);
  owned.push_back(closed);
  owned.push_back(open);
  SymdbSymbol* x1 = symdb_insert(closed, "X", nullptr, 12);
  SymdbSymbol* x2 = symdb_insert(open, "X", nullptr, 12);
  SymdbTable* client = scope(root, "Client");
  symdb_use_link(client, used);
  SymdbTable* inside = scope(closed, "Block");
  struct Case {
    SymdbTable* from;
    const char* name;
    SymdbSymbol* expected;
  };
  const Case cases[] = {
      {client, "Open.X", x2},   // through a use link: open scopes only
      {client, "Closed.X", nullptr},
      {inside, "Closed.X", x1},  // from inside the unit
      {used, "Closed.X", x1},    // at the outermost level of the search
  };
  // Each case looks up its dotted name from its own scope and compares the result by address.
  for (const Case& c : cases) EXPECT_EQ(symdb_lookup(c.from, c.name, nullptr), c.expected) << c.name;
}

TEST_F(Symdb, WithedChildUnitIsVisibleByItsSimpleNameInTheFamilyOrWhereItsParentIsUsed) {
  SymdbSymbol* symB = nullptr;
  SymdbSymbol* symC = nullptr;
  SymdbSymbol* symF = nullptr;
  SymdbTable* a = unit("A", "A");
  SymdbTable* b = unit("B", "A.B", &symB);
  SymdbTable* c = unit("C", "A.B.C", &symC);
  SymdbTable* family = unit("F", "A.F", &symF);
  symdb_separate_from(root, symB, "A", a);
  symdb_separate_from(root, symC, "A.B", b);
  symdb_separate_from(root, symF, "A", a);
  SymdbTable* stranger = unit("Z", "Z");
  // Both scopes with C, but the with makes C visible by its simple name only in the family of A.B
  // or where A.B is used.
  for (SymdbTable* t : {stranger, family}) symdb_with_table(root, t, "C", nullptr, nullptr, nullptr);
  // The with still makes C's ancestor A visible from the unrelated unit.
  EXPECT_EQ(symdb_2lookup(stranger, "A", nullptr, nullptr), symdb_table_owner(a));
  EXPECT_EQ(symdb_2lookup(stranger, "C", nullptr, nullptr), nullptr);
  // B is a sibling child of A, so F, another child of A, sees it by its simple name.
  EXPECT_EQ(symdb_2lookup(family, "B", nullptr, nullptr), symB);
  EXPECT_EQ(symdb_2lookup(family, "C", nullptr, nullptr), nullptr);  // C is in A.B's family, not A's
  symdb_use_link(stranger, b);
  EXPECT_EQ(symdb_2lookup(stranger, "C", nullptr, nullptr), symC);
  // Selecting C from A.B's scope yields C's scope. Selecting it from A's scope with no prefix
  // yields nothing.
  EXPECT_EQ(symdb_lookup_selected(stranger, b, "A.B", "C"), c);
  EXPECT_EQ(symdb_lookup_selected(stranger, a, nullptr, "C"), nullptr);
}

// A load that runs a lookup of its own from another unit must not take the
// outer lookup's origin and unit away.
SymdbTable* g_elsewhere = nullptr;
// This load hook runs lookups of its own from another unit, so it nests inside whatever lookup
// triggered the load.
void lookupWhileLoading(SymdbTable*) {
  symdb_2lookup(g_elsewhere, "Anything", nullptr, nullptr);
  symdb_dotted_lookup(g_elsewhere, "C.B", nullptr);
}

TEST_F(Symdb, NestedLookupInALoadKeepsTheOuterLookupsUnit) {
  SymdbSymbol* symP = nullptr;
  SymdbSymbol* symQ = nullptr;
  SymdbSymbol* symR = nullptr;
  SymdbTable* p = unit("P", "P", &symP);
  SymdbTable* q = unit("Q", "P.Q", &symQ);
  SymdbTable* r = unit("R", "P.R", &symR);
  g_elsewhere = unit("Z", "Z");
  symdb_separate_from(root, symQ, "P", p);
  symdb_separate_from(root, symR, "P", p);
  symdb_insert(r, "X", const_cast<char*>("P.R.X"), 12);
  // P.Q withs P.R: the child unit is visible by its simple name in P's family.
  symdb_with_table(root, q, "R", nullptr, nullptr, nullptr);
  // Q declares a package R of its own whose scope is loaded when R.X is
  // looked up; it has no X, so the search goes on to the with link.
  symdb_insert_id(q, "R", const_cast<char*>("Q.R"), 10, 1);
  // Looking up R.X loads Q's own R, and that load runs the nested lookups. The outer search must
  // still go on to the with link and end in P.R's scope.
  symdb_callback_set(lookupWhileLoading);
  SymdbTable* out = nullptr;
  EXPECT_STREQ(tagOf(symdb_2lookup(q, "R.X", &out, nullptr)), "P.R.X");
  EXPECT_EQ(out, r);
  symdb_callback_set(nullptr);
  // Q's own R got a scope from the load, so it is added to owned for TearDown to free.
  SymdbSymbol* rOwn = symdb_lookup_all(q, "R", nullptr);
  owned.push_back(symdb_child_table(q, rOwn, 0));
}

TEST_F(Symdb, NestedDottedLookupInALoadKeepsTheOuterPrefix) {
  SymdbSymbol* fromA = nullptr;
  SymdbSymbol* fromC = nullptr;
  unit("A", "A");
  unit("C", "C");
  g_elsewhere = root;
  // Two symbols named B sit in the root, one tied to A and one to C. The dotted A.B must pick the
  // one from A even while the load runs its own C.B lookup.
  fromC = symdb_insert_id(root, "B", const_cast<char*>("C.B"), 10, 1);
  fromA = symdb_insert_id(root, "B", const_cast<char*>("A.B"), 10, 1);
  symdb_separate_from(root, fromA, "A", root);
  symdb_separate_from(root, fromC, "C", root);
  symdb_callback_set(lookupWhileLoading);
  EXPECT_EQ(symdb_dotted_lookup(root, "A.B", nullptr), fromA);
  symdb_callback_set(nullptr);
  // Both B symbols got scopes during the lookup, and these are handed to TearDown.
  for (SymdbSymbol* s : {fromA, fromC}) owned.push_back(symdb_child_table(root, s, 0));
}

}  // namespace

namespace {

// Frees each child scope of a symbol unless the symbol shares another's.
void freeOwnScopes(SymdbTable* scope, SymdbSymbol* symbol) {
  // Flag3 marks a symbol that shares another's scope, so that scope is left for its owner. Passing
  // this function to destroy frees nested scopes the same way, depth first.
  if (symdb_symbol_flag3(symbol)) return;
  if (SymdbTable* child = symdb_child_table(scope, symbol, 0)) symdb_table_destroy(&child, freeOwnScopes);
}

}  // namespace

// A package renaming itself shares its own body: nothing changes, so the
// scope stays its own and goes with it (it was left to no owner, or freed
// while still pointed at).
TEST_F(Symdb, SharingItsOwnBodyLeavesASymbolsScopeItsOwn) {
  // This library is kept out of the fixture's root and owned list, so the test frees it itself at
  // the end.
  SymdbTable* lib = symdb_create("selfshare", 1);
  SymdbSymbol* pr = symdb_insert_id(lib, "PR", const_cast<char*>("PR"), 10, 1);
  SymdbTable* child = symdb_child_table(lib, pr, 1);
  ASSERT_NE(child, nullptr);
  // Sharing with itself returns the symbol, leaves flag3 clear and keeps the same child scope. The
  // final destroy therefore frees that scope exactly once.
  EXPECT_EQ(symdb_symbol_body_share(lib, pr, pr, freeOwnScopes), pr);
  EXPECT_EQ(symdb_symbol_flag3(pr), 0);
  EXPECT_EQ(symdb_child_table(lib, pr, 0), child);
  symdb_table_destroy(&lib, freeOwnScopes);
}
