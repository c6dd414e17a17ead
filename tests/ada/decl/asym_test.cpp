// The unit symbol tables over a real declaration store: libraries, loading
// on demand, the predefined environment, the hiding and overloading rule of
// the basic lookup, component scopes and the module's statuses.
#include "ada/decl/asym.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ada/front/adadecl.h"
#include "ada/front/symdb.h"
#include "asym_fixture.h"
#include "util/containers/ls.h"
#include "util/memory/mem.h"

namespace {

using namespace ada;
using decltest::Asym;

// The library is stored as "Application" but opened as "application", so the open matches names
// without regard to case. The first entry of asymLibraries keeps the stored spelling, not the
// spelling passed in.
TEST_F(Asym, CurrentLibraryIsFirstAndCurrentWhateverItsCase) {
  renameLibrary("Application");
  EXPECT_EQ(asymOpenAllLibs(store, "application"), 0);
  ASSERT_NE(asymLibraryContext(), nullptr);
  EXPECT_EQ(asymLibraryContext()->decl, library);
  EXPECT_EQ(asymLibraries().front().name, "Application");

  // No library of the name: nothing current, status 114, lookups find
  // nothing instead of crashing.
  EXPECT_EQ(asymOpenAllLibs(store, "elsewhere"), ASYM_LIB_NOT_IN_DB);
  // A failed open leaves no current library, even though the open just before it succeeded.
  EXPECT_EQ(asymLibraryContext(), nullptr);
  EXPECT_EQ(asymMissingLibrary(), "elsewhere");
  // With no current library there is no Standard to find, so even the Standard getter reports its
  // own status.
  ASYMHandle h;
  EXPECT_EQ(asymStdStandard(&h), ASYM_NO_STANDARD);
  // An empty list of names gives a status of its own, distinct from a list that names a missing
  // library.
  EXPECT_EQ(asymOpen(store, {}), ASYM_EMPTY_LIB_LIST);
  EXPECT_EQ(asymOpen(store, {"gone"}), ASYM_LIB_NOT_IN_DB);
  // asymMissingLibrary reports the name from the latest failed open, here "gone" rather than
  // "elsewhere".
  EXPECT_EQ(asymMissingLibrary(), "gone");
}

TEST_F(Asym, UnitScopeFillsOnItsFirstLookupOnly) {
  DeclEntity* p = package("P");
  DeclEntity* x = object(p, "X", integer);
  ASSERT_EQ(open(), 0);
  // Opening the library entered the unit, not its declarations.
  SymdbTable* root = asymLibraryContext()->scope;
  // The handle is built by hand from the root table, P's symbol in it, and the declaration that
  // asymSymbolDecl ties to that symbol.
  SymdbSymbol* sp = symdb_lookup_all(root, "P", nullptr);
  ASSERT_NE(sp, nullptr);
  ASYMHandle hp{root, sp, asymSymbolDecl(sp)};
  EXPECT_EQ(hp.decl, p);
  SymdbTable* scope = nullptr;
  // With 0 the scope is only reported, not built, so it is still null while nothing has been
  // looked up inside P.
  asymHandleScope(hp, 0, &scope);
  EXPECT_EQ(scope, nullptr);
  // Looking a name up from P loads P's declarations, after which the scope exists.
  EXPECT_EQ(lookup(hp, "X"), std::vector<DeclEntity*>{x});
  asymHandleScope(hp, 0, &scope);
  ASSERT_NE(scope, nullptr);
  // A second load would declare X twice: both would be candidates.
  EXPECT_EQ(lookup(hp, "x"), std::vector<DeclEntity*>{x});
  SymdbTable* again = nullptr;
  // Asking with 1 once the scope exists returns that same table rather than a fresh one.
  asymHandleScope(hp, 1, &again);
  EXPECT_EQ(again, scope);
}

TEST_F(Asym, BodyFromAnEarlierCompilationSeesItsSpec) {
  DeclEntity* spec = package("P");
  DeclEntity* x = object(spec, "X", integer);
  DeclEntity* body = nullptr;
  // The body is entered as a unit of its own and is linked to its spec, which is how the lookups
  // below reach X.
  acPackageBody(store, placeholder(), "P", spec, &body);
  DeclEntity* y = object(body, "Y", integer);
  ASSERT_EQ(open(), 0);
  // unitHandle finds the body among the units named P by matching its declaration, and checks that
  // the handle sits in the library root.
  ASYMHandle hb = unitHandle(body);
  EXPECT_EQ(asymHandleKind(hb), ASYM_PACKAGE_BODY);
  EXPECT_EQ(lookup(hb, "X"), std::vector<DeclEntity*>{x});
  EXPECT_EQ(lookup(hb, "Y"), std::vector<DeclEntity*>{y});
  // The spec does not see its body.
  EXPECT_TRUE(lookup(unitHandle(spec), "Y").empty());
}

TEST_F(Asym, TwoUnitsNamedStandardGive149ForEveryStandardEntity) {
  package("Standard");
  ASSERT_EQ(open(), 0);
  using Getter = int (*)(ASYMHandle*);
  for (Getter get : {asymStdStandard, asymStdBoolean, asymStdInteger, asymStdString, asymStdCharacter,
                     asymStdDuration, asymStdRootInteger}) {
    // The handle starts with a non-null scope that is never dereferenced, so the null check below
    // shows that each getter clears its output on failure.
    ASYMHandle h{reinterpret_cast<SymdbTable*>(1), nullptr, nullptr};
    EXPECT_EQ(get(&h), ASYM_NO_STANDARD);
    EXPECT_TRUE(asymHandleIsNull(h));
  }
  char* text = nullptr;
  // asymErrPrint puts the prefix in front of the current error's message. With a null text pointer
  // it allocates the text, which the caller frees.
  asymErrPrint("ERROR: ", &text);
  EXPECT_STREQ(text, "ERROR: Package standard not found in database.");
  memFree(text, "test");
}

TEST_F(Asym, PredefinedEntitiesAreCachedAndAstHandlerFallsBackToInteger) {
  DeclEntity* boolean = type(standard, "Boolean");
  acTySpecEnum(store, boolean, "(False, True)", nullptr);
  DeclEntity* system = package("System");
  DeclEntity* address = type(system, "Address");
  ASSERT_EQ(open(), 0);

  ASYMHandle h;
  // The first call resolves Integer in the fixture's Standard. The lookup counter is read next to
  // show that a repeated call is served from the cache.
  EXPECT_EQ(asymStdInteger(&h), 0);
  EXPECT_EQ(h.decl, integer);
  int lookups = asymStdLookupCount();
  ASYMHandle again;
  EXPECT_EQ(asymStdInteger(&again), 0);
  EXPECT_EQ(again, h);
  EXPECT_EQ(asymStdLookupCount(), lookups);

  EXPECT_EQ(asymStdBoolean(&h), 0);
  EXPECT_EQ(h.decl, boolean);
  EXPECT_EQ(asymStdAddress(&h), 0);
  EXPECT_EQ(h.decl, address);
  ASYMHandle ast;
  // No AST handler is declared, so the getter falls back to Integer's handle, equal to the cached
  // one.
  EXPECT_EQ(asymStdAstHandler(&ast), 0);
  EXPECT_EQ(ast, again);
  // The type class getter also resolves to Integer in this setup.
  EXPECT_EQ(asymStdTypeClass(&ast), 0);
  EXPECT_EQ(ast.decl, integer);
  // Missing entities: their statuses; the two without one stay null.
  EXPECT_EQ(asymStdString(&h), ASYM_NO_STRING);
  EXPECT_EQ(asymStdBitOrder(&h), ASYM_NO_BIT_ORDER);
  EXPECT_EQ(asymStdTag(&h), ASYM_NO_TAG);
  EXPECT_EQ(asymStdExceptionId(&h), ASYM_NO_EXCEPTION_ID);
  // The error is cleared first, so a zero after the call shows that the missing universal fixed
  // type sets no error and only leaves the handle null.
  asymErrClear();
  asymStdUniversalFixed(&h);
  EXPECT_TRUE(asymHandleIsNull(h));
  EXPECT_EQ(asymErrGet(), 0);
}

TEST_F(Asym, PackageSystemWithABodyUsesTheSpec) {
  DeclEntity* system = package("System");
  DeclEntity* order = type(system, "Bit_Order");
  DeclEntity* body = nullptr;
  // System gets a body, so two units share the name. The getters still pick the spec, where
  // Bit_Order is declared.
  acPackageBody(store, placeholder(), "System", system, &body);
  ASSERT_EQ(open(), 0);
  ASYMHandle h;
  EXPECT_EQ(asymStdSystem(&h), 0);
  EXPECT_EQ(h.decl, system);
  EXPECT_EQ(asymStdBitOrder(&h), 0);
  EXPECT_EQ(h.decl, order);
}

TEST_F(Asym, InnerObjectHidesOuterFunctionAndStandardIsNotSearched) {
  DeclEntity* p = package("P");
  DeclEntity* f = function(p, "X", integer);
  DeclEntity* q = procedure(p, "Q");
  DeclEntity* inner = object(q, "X", integer);
  DeclEntity* stdX = function(standard, "X", integer);
  ASSERT_EQ(open(), 0);
  ASYMHandle hq;
  // Passing null for both lists asks only for the status. The call is repeated with a list to
  // obtain Q's handle.
  ASSERT_EQ(asym_Lookup(unitHandle(p), 0, "Q", nullptr, nullptr), 0);
  {
    Ls* c = nullptr;
    asym_Lookup(unitHandle(p), 0, "Q", &c, nullptr);
    hq = asymHandleListGet(c, 1);
    asymHandleListFree(c);
  }
  ASSERT_EQ(hq.decl, q);
  // The default lookup searches Standard, yet the object X in Q hides both P's function X and
  // Standard's X.
  EXPECT_EQ(lookup(hq, "X"), std::vector<DeclEntity*>{inner});
  // From P itself the function is the nearest X; overloadable only while the
  // subprogram-match switch is on, when standard's X joins.
  EXPECT_EQ(lookup(unitHandle(p), "X"), std::vector<DeclEntity*>{f});
  asymSubprogramMatchOn();
  // With the switch on, the overloadable Xs are gathered nearest first: P's function, then
  // Standard's.
  EXPECT_EQ(lookup(unitHandle(p), "X"), (std::vector<DeclEntity*>{f, stdX}));
  asymSubprogramMatchOff();
}

TEST_F(Asym, MatchSwitchFindsBothProceduresOfTheName) {
  DeclEntity* p = package("P");
  DeclEntity* outer = procedure(p, "Run");
  DeclEntity* q = procedure(p, "Q");
  DeclEntity* inner = procedure(q, "Run");
  ASSERT_EQ(open(), 0);
  Ls* c = nullptr;
  asym_Lookup(unitHandle(p), 0, "Q", &c, nullptr);
  ASYMHandle hq = asymHandleListGet(c, 1);
  asymHandleListFree(c);
  EXPECT_EQ(lookup(hq, "Run"), std::vector<DeclEntity*>{inner});
  asymSubprogramMatchOn();
  // The lower-case name also matches, and the result is ordered inner then outer.
  EXPECT_EQ(lookup(hq, "run"), (std::vector<DeclEntity*>{inner, outer}));
  asymSubprogramMatchOff();
  // The lookup context makes them overloadable too, and keeps its own
  // declaration out.
  asymLookupContextSet(inner);
  EXPECT_EQ(lookup(hq, "Run"), std::vector<DeclEntity*>{outer});
  asymLookupContextClear();
}

TEST_F(Asym, CharacterLiteralsMatchCaseExactlyIdentifiersDoNot) {
  DeclEntity* p = package("P");
  DeclEntity* upper = procedure(p, "'A'");
  DeclEntity* lower = procedure(p, "'a'");
  object(p, "Abc", integer);
  object(p, "ABC", integer);
  ASSERT_EQ(open(), 0);
  ASYMHandle hp = unitHandle(p);
  asymSubprogramMatchOn();
  // Character literals are compared exactly, so 'a' and 'A' each find only their own procedure.
  EXPECT_EQ(lookup(hp, "'a'", 0), std::vector<DeclEntity*>{lower});
  EXPECT_EQ(lookup(hp, "'A'", 0), std::vector<DeclEntity*>{upper});
  asymSubprogramMatchOff();
  // Identifiers are compared without case, so "abc" finds both Abc and ABC.
  EXPECT_EQ(lookup(hp, "abc", 0).size(), 2u);
}

TEST_F(Asym, PrivatePartIsNoCandidateFromOutside) {
  DeclEntity* p = package("P");
  DeclEntity* hidden = object(p, "Secret", integer);
  // Setting DF_IN_PRIVATE marks Secret as declared in P's private part.
  ac_DeclFlagSet(hidden, DF_IN_PRIVATE);
  DeclEntity* open_ = object(p, "Open", integer);
  DeclEntity* body = nullptr;
  acPackageBody(store, placeholder(), "P", p, &body);
  DeclEntity* client = package("Client");
  ASSERT_EQ(open(), 0);
  ASYMHandle hc = unitHandle(client);
  SymdbTable* clientScope = nullptr;
  SymdbTable* pScope = nullptr;
  // Both scopes are requested with 1 so that they exist before they are linked.
  asymHandleScope(hc, 1, &clientScope);
  asymHandleScope(unitHandle(p), 1, &pScope);
  // The use link gives the client's lookups a second path into P's scope. Candidates reached this
  // way are also reported in the uses list.
  symdb_use_link(clientScope, pScope);
  std::vector<DeclEntity*> uses;
  EXPECT_EQ(lookup(hc, "Open", 0, nullptr, &uses), std::vector<DeclEntity*>{open_});
  EXPECT_EQ(uses, std::vector<DeclEntity*>{open_});
  // Through the use link only the visible part is offered, while P itself and its body still see
  // Secret.
  EXPECT_TRUE(lookup(hc, "Secret", 0).empty());
  EXPECT_EQ(lookup(unitHandle(p), "Secret", 0), std::vector<DeclEntity*>{hidden});
  EXPECT_EQ(lookup(unitHandle(body), "Secret", 0), std::vector<DeclEntity*>{hidden});
}

TEST_F(Asym, RecordObjectsOfOneTypeShareOneComponentScope) {
  DeclEntity* p = package("P");
  DeclEntity* rec = recordType(p, "Point", "Row");
  DeclEntity* a = object(p, "A", rec);
  DeclEntity* b = object(p, "B", rec);
  ASSERT_EQ(open(), 0);
  ASYMHandle hp = unitHandle(p);
  Ls* c = nullptr;
  // Both lookups append to the same list c, so A is at index 1 and B at index 2.
  asym_Lookup(hp, 0, "A", &c, nullptr);
  asym_Lookup(hp, 0, "B", &c, nullptr);
  ASSERT_EQ(lsSize(c), 2);
  ASYMHandle ha = asymHandleListGet(c, 1);
  ASYMHandle hb = asymHandleListGet(c, 2);
  asymHandleListFree(c);
  EXPECT_EQ(ha.decl, a);
  EXPECT_EQ(hb.decl, b);
  EXPECT_EQ(asymHandleKind(ha), ASYM_COMPOSITE_OBJECT);
  SymdbTable* sa = nullptr;
  SymdbTable* sb = nullptr;
  // Both objects report the same table, the component scope of their record type, and it already
  // exists without a load request.
  asymHandleScope(ha, 0, &sa);
  asymHandleScope(hb, 0, &sb);
  ASSERT_NE(sa, nullptr);
  EXPECT_EQ(sa, sb);
  EXPECT_EQ(symdb_symbol_flag3(ha.symbol), 1);
  // The component is found through the object.
  std::vector<DeclEntity*> found = lookup(hp, "A.Row", 0);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_STREQ(found[0]->name, "Row");
}

TEST_F(Asym, AddingUnitsScopesAndParameters) {
  DeclEntity* p = package("P");
  ASSERT_EQ(open(), 0);
  // The root handle has no symbol; its declaration is the library itself.
  ASYMHandle root{asymLibraryContext()->scope, nullptr, library};
  ASYMHandle unit;
  // A null context handle adds New_Unit at library level, where the status is 0.
  EXPECT_EQ(asymAddUnitSpec(root, nullptr, "New_Unit", p, p, ASYM_PACKAGE, ASYMHandle{}, &unit), 0);
  ASSERT_NE(unit.symbol, nullptr);
  // A unit added inside a unit: added, but 118 and no separate-from text.
  ASYMHandle nested;
  EXPECT_EQ(asymAddUnitSpec(unit, "P", "Inner", p, p, ASYM_PACKAGE, unit, &nested), ASYM_BAD_CONTEXT);
  ASSERT_NE(nested.symbol, nullptr);
  EXPECT_EQ(symdb_symbol_sep_text(nested.symbol), nullptr);

  ASYMHandle proc;
  asymAddSymbol(unit, "Run", p, p, ASYM_PROCEDURE, &proc);
  EXPECT_EQ(asymHasParams(proc), 0);
  struct Case {
    const char* text;
    bool base;
  };
  // 'Base is matched without case and may be followed by trailing space or a newline. A longer
  // word, a cut-short word or another attribute does not count.
  const Case cases[] = {{"T'Base", true},   {"t'base", true},   {"T'BASE ", true},  {"T'Base\n", true},
                        {"T'Base_X", false}, {"T'Bas", false},   {"T", false},       {"T'Class", false}};
  for (const Case& c : cases) EXPECT_EQ(asymTextIsBase(c.text), c.base) << c.text;
  // The sixth argument is 1 for both parameters, and asymParamsAllDefault then reports 1.
  asymAddParam(proc, nullptr, "A", 2, integer, 1, asymTextIsBase("Integer'Base"));
  asymAddParam(proc, nullptr, "B", 3, integer, 1, 0);
  EXPECT_EQ(asymHasParams(proc), 1);
  EXPECT_EQ(asymParamsAllDefault(proc), 1);
  ASSERT_EQ(asymParamList(proc)->size(), 2u);
  EXPECT_TRUE(asymParamList(proc)->front().base);

  // Profiles: same types match, modes only when asked.
  ASYMHandle proc2;
  asymAddSymbol(unit, "Run2", p, p, ASYM_PROCEDURE, &proc2);
  asymAddParam(proc2, nullptr, "A", 2, integer, 0, 0);
  asymAddParam(proc2, nullptr, "B", 2, integer, 0, 0);
  EXPECT_EQ(asymProfilesMatch(proc, proc2, 0), 1);
  // B's mode is 3 in Run but 2 in Run2. Types alone match, but the check that includes modes
  // fails.
  EXPECT_EQ(asymProfilesMatch(proc, proc2, 1), 0);
  // Resetting empties Run2's profile, so its two-parameter match with Run is lost.
  asymProfileListReset(proc2);
  EXPECT_EQ(asymProfilesMatch(proc, proc2, 0), 0);

  // Discriminants are hidden once the type's declaration ends.
  ASYMHandle typeHandle;
  asymAddSymbol(unit, "Shape", p, p, ASYM_TYPE, &typeHandle);
  ASYMHandle discrim;
  asymAddDiscrim(typeHandle, "Sides", p, integer, &discrim);
  ASSERT_EQ(lookup(unit, "Sides", 0).size(), 1u);
  // Clearing the pending discriminants removes Sides from the unit's scope, so the lookup after it
  // finds nothing.
  asymPendingDiscrimsClear();
  EXPECT_TRUE(lookup(unit, "Sides", 0).empty());
  // The long name joins the unit and symbol names with a dot. The caller frees the result.
  char* longName = asymLongNameBuild(proc);
  EXPECT_STREQ(longName, "New_Unit.Run");
  memFree(longName, "test");
}

TEST_F(Asym, BadInputGivesStatuses) {
  ASSERT_EQ(open(), 0);
  int status = -1;
  // A null starting handle yields no candidates and the bad-handle status, written through the
  // status pointer.
  EXPECT_TRUE(lookup(ASYMHandle{}, "X", 1, &status).empty());
  EXPECT_EQ(status, ASYM_BAD_HANDLE);
  ASYMHandle out;
  EXPECT_EQ(asym_AddObject(ASYMHandle{}, "X", nullptr, nullptr, &out), ASYM_BAD_HANDLE);
  EXPECT_TRUE(asymHandleIsNull(out));
  EXPECT_EQ(asymScopeEnd(ASYMHandle{}), ASYM_BAD_HANDLE);
  char buffer[64] = "";
  char* text = buffer;
  // When the text pointer already points at a buffer, the print writes into it. An error set
  // against a null handle prints as the prefix alone.
  asym_ErrSet(ASYMHandle{}, 116);
  asymErrPrint("ERROR: ", &text);
  EXPECT_STREQ(buffer, "ERROR: ");
  asymErrClear();
  // After the error is cleared, a null prefix prints the no-error message; the doubled space is
  // part of the expected text.
  asymErrPrint(nullptr, &text);
  EXPECT_STREQ(buffer, "No current error in the  ASYM module.");
  // A second asymInit is counted and changes nothing.
  EXPECT_EQ(asymInit(), 0);
  EXPECT_EQ(asymInitCount(), 2);
  EXPECT_EQ(asymFinish(), 0);
  EXPECT_EQ(asymInitCount(), 1);
  ASSERT_NE(asymLibraryContext(), nullptr);
}

}  // namespace

namespace {

// AsymUnits adds nothing to Asym; it only groups the unit tests under a name of their own.
class AsymUnits : public Asym {};

TEST_F(AsymUnits, ChildUnitSeesItsParentAndIsFoundByItsFullName) {
  DeclEntity* a = package("A");
  DeclEntity* inA = object(a, "In_A", integer);
  DeclEntity* b = package("B");
  // B becomes a child of A, so its full name is A.B and its separate-from text is A.
  acChildLibUnit(store, 0, b, a, 1, 1);
  DeclEntity* inB = object(b, "In_B", integer);
  ASSERT_EQ(open(), 0);
  Ls* units = nullptr;
  asym_CompUnitsWithName("a.b", &units);
  ASSERT_EQ(lsSize(units), 1);
  ASYMHandle hb = asymHandleListGet(units, 1);
  asymHandleListFree(units);
  EXPECT_EQ(hb.decl, b);
  EXPECT_STREQ(symdb_symbol_sep_text(hb.symbol), "A");
  EXPECT_EQ(lookup(hb, "In_A", 0), std::vector<DeclEntity*>{inA});
  EXPECT_EQ(lookup(hb, "In_B", 0), std::vector<DeclEntity*>{inB});
  // B alone is not the child unit A.B.
  units = nullptr;
  // Searching by the bare child name finds no unit, because only the full name A.B is entered.
  asym_CompUnitsWithName("b", &units);
  EXPECT_EQ(lsSize(units), 0);
  asymHandleListFree(units);

  // The entity by its full name and path.
  Ls* path = nullptr;
  // The full path of In_B is built by alFullPath and passed with the dotted name. The test
  // destroys that list itself with lsDestroy.
  alFullPath(store, inB, &path);
  ASYMHandle found;
  asym_LookupEntity(asymLibraryContext()->scope, "A.B.In_B", path, &found);
  lsDestroy(path);
  EXPECT_EQ(found.decl, inB);
  // An unknown last name with no path gives a null handle rather than a partial match.
  asym_LookupEntity(asymLibraryContext()->scope, "A.B.Missing", nullptr, &found);
  EXPECT_TRUE(asymHandleIsNull(found));
}

TEST_F(AsymUnits, SubunitSeesItsParentBody) {
  DeclEntity* outer = nullptr;
  acPackageBody(store, placeholder(), "Outer", nullptr, &outer);
  DeclEntity* shared = object(outer, "Shared", integer);
  DeclEntity* stub = procedure(outer, "S");
  acBodyStub(store, stub);
  DeclEntity* sub = nullptr;
  acProcedure(store, placeholder(), "S", nullptr, 0, 0, &sub);
  // S is made a subunit of Outer and tied to the stub declared inside Outer's body.
  acSubunit(store, 0, sub, outer, 1, 11, stub);
  DeclEntity* local = object(sub, "Local", integer);
  ASSERT_EQ(open(), 0);
  SymdbTable* root = asymLibraryContext()->scope;
  // The subunit S, not the stub inside Outer.
  SymdbSymbol* s = symdb_lookup_all(root, "S", nullptr);
  ASSERT_NE(s, nullptr);
  ASYMHandle hs{root, s, asymSymbolDecl(s)};
  EXPECT_EQ(hs.decl, sub);
  EXPECT_EQ(lookup(hs, "Local", 0), std::vector<DeclEntity*>{local});
  EXPECT_EQ(lookup(hs, "Shared", 0), std::vector<DeclEntity*>{shared});
  EXPECT_STREQ(symdb_symbol_sep_text(s), "Outer");
}

TEST_F(AsymUnits, PackageRenamingSharesTheRenamedScopeOrIsLeftOut) {
  DeclEntity* q = package("Q");
  DeclEntity* x = object(q, "X", integer);
  DeclEntity* p = package("P");
  DeclEntity* r = make([&](DeclEntity** o) { acPackageSpec(store, p, "R", 0, 0, o); });
  // R renames Q. Like a record object, R's symbol gets flag3, and R.X resolves into Q's scope.
  acRenameRelAdd(store, r, q, 1, 1);
  DeclEntity* gone = nullptr;
  acUnknownLibUnit(store, nullptr, "Gone", &gone);
  DeclEntity* lost = make([&](DeclEntity** o) { acPackageSpec(store, p, "Lost", 0, 0, o); });
  // Lost renames a unit that does not exist in the library, so Lost is left out of P's scope
  // entirely.
  acRenameRelAdd(store, lost, gone, 1, 1);
  ASSERT_EQ(open(), 0);
  ASYMHandle hp = first(ASYMHandle{asymLibraryContext()->scope, nullptr, library}, "P");
  ASSERT_EQ(hp.decl, p);
  ASYMHandle hr = first(hp, "R");
  ASSERT_EQ(hr.decl, r);
  EXPECT_EQ(symdb_symbol_flag3(hr.symbol), 1);
  EXPECT_EQ(lookup(hp, "R.X", 0), std::vector<DeclEntity*>{x});
  EXPECT_TRUE(lookup(hp, "Lost", 0).empty());
  // Gone was made outside the library's units and is freed by the test itself.
  ac_DeclEntityFree(gone, 1);
}

TEST_F(AsymUnits, OperatorsByQuotedNameAndCandidatesThroughTwoPathsOnce) {
  DeclEntity* p = package("P");
  DeclEntity* plus = function(p, "\"+\"", integer);
  DeclEntity* run = procedure(p, "Run");
  ASSERT_EQ(open(), 0);
  ASYMHandle hp = first(ASYMHandle{asymLibraryContext()->scope, nullptr, library}, "P");
  // An operator is looked up by its quoted name, quotes included.
  EXPECT_EQ(lookup(hp, "\"+\"", 0), std::vector<DeclEntity*>{plus});
  // A scope that sees P as its spec and uses it as well.
  ASYMHandle anon;
  ASSERT_EQ(asymScopeNewAnonymous(ASYMHandle{asymLibraryContext()->scope, nullptr, library}, nullptr, &anon), 0);
  SymdbTable* pScope = nullptr;
  asymHandleScope(hp, 1, &pScope);
  // The anonymous scope is joined to P's scope as its body and also uses P, so Run is reachable
  // along two paths. It is still listed once among the candidates and once among the uses.
  symdb_join_specbody(pScope, anon.scope);
  symdb_use_link(anon.scope, pScope);
  asymSubprogramMatchOn();
  std::vector<DeclEntity*> uses;
  EXPECT_EQ(lookup(anon, "Run", 0, nullptr, &uses), std::vector<DeclEntity*>{run});
  EXPECT_EQ(uses, std::vector<DeclEntity*>{run});
  asymSubprogramMatchOff();
}

TEST_F(AsymUnits, ProfilesAndResultTypesWithPrivateViews) {
  DeclEntity* p = package("P");
  auto [priv, full] = privateType(p, "T");
  DeclEntity* f1 = function(p, "F1", priv);
  DeclEntity* f2 = function(p, "F2", full);
  DeclEntity* f3 = function(p, "F3", integer);
  param(f1, "A", integer);
  param(f2, "A", integer);
  param(f3, "A", integer);
  ASSERT_EQ(open(), 0);
  ASYMHandle hp = first(ASYMHandle{asymLibraryContext()->scope, nullptr, library}, "P");
  ASYMHandle h1 = first(hp, "F1");
  ASYMHandle h2 = first(hp, "F2");
  ASYMHandle h3 = first(hp, "F3");
  ASSERT_EQ(h3.decl, f3);
  EXPECT_EQ(asymHasParams(h1), 1);
  // F1 returns the private view of T and F2 its full view. The profiles match in both directions.
  EXPECT_EQ(asymProfilesMatch(h1, h2, 1), 1);
  EXPECT_EQ(asymProfilesMatch(h2, h1, 1), 1);
  // F3 has the same parameter as F1 and differs only in its result type, so the mismatch shows
  // that result types are compared.
  EXPECT_EQ(asymProfilesMatch(h1, h3, 1), 0);
  // asymTypeCovers accepts F1 against F2 because of the two views of T, but not against F3, which
  // returns Integer.
  EXPECT_EQ(asymTypeCovers(h1, h2), 1);
  EXPECT_EQ(asymTypeCovers(h1, h3), 0);
  // The function's parameter is an object of its scope.
  EXPECT_EQ(lookup(h1, "A", 0).size(), 1u);
}

TEST_F(AsymUnits, LibraryLevelBodyScopeIsFreedAtTheEndOfTheCompilation) {
  DeclEntity* p = package("P");
  ASSERT_EQ(open(), 0);
  ASYMHandle root{asymLibraryContext()->scope, nullptr, library};
  ASYMHandle body;
  ASSERT_EQ(asymAddUnitBody(root, nullptr, "Work", p, p, ASYM_PACKAGE_BODY, ASYMHandle{}, &body), 0);
  ASYMHandle inner;
  asymAddSymbol(body, "Item", p, p, ASYM_OBJECT, &inner);
  SymdbTable* scope = nullptr;
  asymHandleScope(body, 0, &scope);
  ASSERT_NE(scope, nullptr);
  // Ending the scope alone keeps the body. The end of the compilation then releases the scope,
  // clears flag4 and removes Work from the root.
  EXPECT_EQ(asymScopeEnd(body), 0);
  EXPECT_EQ(asymCompilationEnd(), 0);
  EXPECT_EQ(symdb_symbol_flag4(body.symbol), 0);
  asymHandleScope(body, 0, &scope);
  EXPECT_EQ(scope, nullptr);
  EXPECT_TRUE(lookup(root, "Work", 0).empty());
}

TEST_F(AsymUnits, FileRecordsFindCompilationsByNameWithoutCase) {
  ASSERT_EQ(open(), 0);
  DeclEntity* found = nullptr;
  // The fixture's compilation is found under an upper-case spelling of its path, so file names are
  // compared without case.
  asymFileCompilationLookup(library, "/SRC/UNIT.ADB", &found);
  EXPECT_EQ(found, compilation);
  asymFileCompilationLookup(library, "/src/other.adb", &found);
  EXPECT_EQ(found, nullptr);
  // Registering a second path adds a file record. It is then found under a mixed-case spelling,
  // and the library lists two files.
  asymFileAdd(library, "/src/other.adb", compilation);
  asymFileCompilationLookup(library, "/src/Other.adb", &found);
  EXPECT_EQ(found, compilation);
  const std::vector<DeclEntity*>* files = nullptr;
  asymLibraryFiles(library, &files);
  ASSERT_NE(files, nullptr);
  EXPECT_EQ(files->size(), 2u);
}

}  // namespace

namespace {

TEST_F(Asym, UnitsNoLongerNeededAreReleasedAtTheEndOfTheCompilation) {
  DeclEntity* p = package("P");
  ASSERT_EQ(open(), 0);
  // The declaration front end is started, told to free unneeded units, given work.adb with its
  // unit and dependencies, and then pointed at that file as the one being parsed.
  adadecl_Init();
  adadeclFreeUnneededSet(1);
  adadeclFile("work.adb", {"work-body"}, {});
  adadecl_BuildUnitDeps();
  adadecl_FileToParse("work.adb");
  ASYMHandle root{asymLibraryContext()->scope, nullptr, library};
  ASYMHandle work;
  ASSERT_EQ(asymAddUnitBody(root, nullptr, "Work", p, p, ASYM_PACKAGE_BODY, ASYMHandle{}, &work), 0);
  adadecrParseCount("Work", nullptr, ADA_NAME_BODY, work);
  // Freeing unneeded units is switched on only around asymCompilationEnd. Afterwards the released
  // body has no scope and its flag4 is clear.
  asymFreeUnneededSet(1);
  EXPECT_EQ(asymCompilationEnd(), 0);
  asymFreeUnneededSet(0);
  adadecl_Finish();
  EXPECT_EQ(symdb_symbol_flag4(work.symbol), 0);
  SymdbTable* scope = nullptr;
  asymHandleScope(work, 0, &scope);
  EXPECT_EQ(scope, nullptr);
}

}  // namespace
