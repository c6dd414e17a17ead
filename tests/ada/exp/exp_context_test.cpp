// Context clauses, use clauses of declarative parts, the texts of dotted
// unit names, unit ends, discrete ranges and the context table, on the
// fixture's package P with library units A, A.B and A.B.C beside it.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "ada/decl/ac.h"
#include "ada/decl/ac_construct.h"
#include "ada/decl/al.h"
#include "ada/decl/asym.h"
#include "ada/decl/refs/dec_refs.h"
#include "ada/exp/exp.h"
#include "ada/exp/expr/exp_names.h"
#include "ada/exp/expr/exp_ranges.h"
#include "ada/exp/rslv/rslv.h"
#include "ada/exp/units/exp_context.h"
#include "ada/exp/units/exp_unitends.h"
#include "ada/support/ada_fixture.h"
#include "util/containers/ls.h"
#include "util/memory/mem.h"

namespace {

using namespace ada;

// One segment of a dotted name and the column it starts at; the line comes from dotted() or from
// the end-name loop.
struct Part {
  const char* text;
  int column;
};

// Fixture for context-clause and unit-name tests. SetUp builds library package A and its children
// A.B and A.B.C, so with, use and end names have a three-level hierarchy to resolve against.
// TearDown clears the context table that with clauses fill.
class ExpContext : public adatest::AdaFixture {
 protected:
  void SetUp() override {
    AdaFixture::SetUp();
    // Stops before building the library units if the base fixture already failed fatally, since
    // they would be added to an incomplete store.
    if (HasFatalFailure()) return;
    exp_MatchModeSet();
    rslvUnknownEntityOn();
    exp_EndRefOff();
    // Each child is registered with its parent's handle and dotted text, so A must exist before
    // A.B, and A.B before A.B.C.
    a = libraryPackage("A", nullptr, ASYMHandle{}, nullptr);
    ab = libraryPackage("B", a.decl, a, "A");
    abc = libraryPackage("C", ab.decl, ab, "A.B");
  }
  void TearDown() override {
    // exp_Context sets the table's unit and contents (see the with test), so it is cleared before
    // the base teardown and a later test starts with an empty table.
    alContextTableClear();
    AdaFixture::TearDown();
  }

  // Declares the package, links it as a child library unit when parentDecl is given, and adds it
  // to the library scope under parentText. For the root A, parentText, parentDecl and the parent
  // handle are all null.
  ASYMHandle libraryPackage(const char* name, DeclEntity* parentDecl, const ASYMHandle& parent,
                            const char* parentText) {
    DeclEntity* d = package(name);
    if (parentDecl) acChildLibUnit(store, 0, d, parentDecl, 1, 1);
    ASYMHandle root{asymLibraryContext()->scope, nullptr, library};
    ASYMHandle h;
    EXPECT_EQ(asymAddUnitSpec(root, parentText, name, d, d, ASYM_PACKAGE, parent, &h), 0) << name;
    return h;
  }
  // A dotted name on line 1, its parts at the given columns.
  static Ls* dotted(std::initializer_list<Part> parts, int line = 1) {
    // The parts are inserted in the given order, so {A, B, C} reads as A.B.C, all on the same
    // line.
    Ls* name = nullptr;
    exp_StringRefListCreate(&name);
    for (const Part& p : parts) exp_StringRefListAdd(name, LS_LAST, expStringRefCreate(p.text, line, p.column));
    return name;
  }
  static Ls* names(std::initializer_list<Ls*> items) {
    // Wraps dotted names into the list-of-lists form that with and use clauses take, one inner
    // list per name.
    void* list = nullptr;
    exp_ListOfListsCreate(&list);
    for (Ls* n : items) lsInsert(static_cast<Ls*>(list), LS_LAST, n);
    return static_cast<Ls*>(list);
  }
  // A context clause list of one with, use or use type clause (kind 1, 2, 3).
  static Ls* context(int kind, Ls* clauseNames) {
    void* items = nullptr;
    exp_ContextItemListCreate(&items);
    auto* list = static_cast<Ls*>(items);
    // Kind 1 builds a with item; any other kind builds a use item whose flag is true only for kind
    // 3, use type.
    lsInsert(list, LS_LAST,
             kind == 1 ? rslvCreateContextItemWith(clauseNames) : rslvCreateContextItemUse(clauseNames, kind == 3));
    return list;
  }
  int runContext(Ls* items) {
    // The item list is destroyed after the call so tests need not free it; the status is
    // exp_Context's own.
    int code = exp_Context(user, items, userDecl);
    lsDestroy(items);
    return code;
  }
  // "Target relation line:column" of the declaration's relations (or of the
  // references recorded from it) with that relation code.
  static std::vector<std::string> at(const DeclEntity* d, int relation, bool references = false) {
    std::vector<std::string> rows;
    // With references set, rows come from the temp references recorded from the declaration;
    // otherwise from its relations. A null declaration or temp yields no rows. A row reads like "C
    // 1:10".
    const DeclRefList* list = references ? (d && d->temp ? d->temp->refs : nullptr) : (d ? d->relations : nullptr);
    for (const DeclRef* r = list ? list->first : nullptr; r; r = r->next) {
      if (r->relation != relation) continue;
      rows.push_back(nameOf(r->target) + " " + std::to_string(r->line) + ":" + std::to_string(r->column));
    }
    return rows;
  }
  static std::string take(char* text) {
    // A null text becomes "<null>" so tests can compare a missing name as a string.
    std::string s = text ? text : "<null>";
    memFree(text, "test");
    return s;
  }

  ASYMHandle a;
  ASYMHandle ab;
  ASYMHandle abc;
};

// ---- compilations and compilation units ----

TEST_F(ExpContext, OneCompilationPerFileAndAPlaceholderPerUnit) {
  ASYMHandle application{asymLibraryContext()->scope, nullptr, library};
  ASYMHandle first;
  ASYMHandle again;
  // Both calls use the same path and must return the same declaration, so a second compilation of
  // a file is not created.
  EXPECT_EQ(expCompilation(application, "/src/q.adb", &first), 0);
  EXPECT_EQ(expCompilation(application, "/src/q.adb", &again), 0);
  ASSERT_NE(first.decl, nullptr);
  EXPECT_EQ(first.decl, again.decl);
  EXPECT_EQ(first.scope, application.scope);
  EXPECT_STREQ(first.decl->name, "/src/q.adb");
  ASYMHandle unit;
  // The unit is a placeholder declared under the compilation, as the parent check below shows.
  EXPECT_EQ(expCompUnit(first, &unit), 0);
  ASSERT_NE(unit.decl, nullptr);
  EXPECT_EQ(unit.decl->kind, DK_PLACEHOLDER);
  EXPECT_EQ(unit.decl->parent, first.decl);
  EXPECT_EQ(declRows(first.decl), (std::vector<std::string>{"/src/q.adb 5", "<anonymous 6> 6"}));
}

// ---- with clauses ----

TEST_F(ExpContext, WithOfAChildUnitRecordsTheWithAtTheLastPartAndDotsToItsParents) {
  EXPECT_EQ(runContext(context(1, names({dotted({{"A", 6}, {"B", 8}, {"C", 10}})}))), 0);
  // Code 167 has one row, for the last part C at 1:10, and none for A or B.
  EXPECT_EQ(at(userDecl, 167), (std::vector<std::string>{"C 1:10"}));
  // Code 111 rows list B before A: the prefixes are walked from the nearest parent outward.
  EXPECT_EQ(at(userDecl, 111, true), (std::vector<std::string>{"B 1:8", "A 1:6"}));
  // The unit's context now makes C visible.
  EXPECT_EQ(alContextTableUnit(), userDecl);
  // Only the named unit enters the table; its parent A.B does not, as the next line checks.
  EXPECT_EQ(alContextTableHas(abc.decl), 1);
  EXPECT_EQ(alContextTableHas(ab.decl), 0);
}

TEST_F(ExpContext, MissingUnitsAreCollectedIntoOneMessage) {
  // Both missing units are reported under one status 138, with messages joined in order and each
  // ending "; ".
  EXPECT_EQ(runContext(context(1, names({dotted({{"X", 6}}), dotted({{"Y", 9}})}))), 138);
  EXPECT_STREQ(expErrTextGet(), "Library Unit not found - X; Library Unit not found - Y; ");
  // Without a current source file there is no placeholder to with.
  EXPECT_TRUE(at(userDecl, 169).empty());
}

// ---- use clauses ----

TEST_F(ExpContext, UseClausesOfAContextAndOfADeclarativePart) {
  ASYMHandle v = variable("V", integerType);
  ASSERT_FALSE(asymHandleIsNull(v));
  struct Case {
    const char* what;
    bool inContext;
    const char* name;
    int code;
    const char* text;
    int useRelations;
  };
  // A plain use fails for a variable in both forms, but with different codes and texts. A package
  // adds one DR_USE_PACKAGE relation in either form.
  const Case cases[] = {
      {"context, variable", true, "P.V", 138, "Not valid for use - P.V; ", 0},
      {"context, package", true, "A", 0, "", 1},
      {"declarative part, variable", false, "V", 160, " use V;", 0},
      {"declarative part, package", false, "A", 0, "", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Relations from earlier cases stay on userDecl, so only the increase is compared.
    const size_t before = at(userDecl, DR_USE_PACKAGE).size();
    // Only the context variable case needs the two-part name P.V; the others are single names at
    // column 5.
    Ls* name = std::string(c.name) == "P.V" ? dotted({{"P", 5}, {"V", 7}}) : dotted({{c.name, 5}});
    // The final 0 asks expDeclUseCl for a plain use; the use-type test passes 1.
    int code = c.inContext ? runContext(context(2, names({name}))) : expDeclUseCl(user, 0, names({name}), 0);
    EXPECT_EQ(code, c.code);
    if (c.code != 0) {
      EXPECT_STREQ(expErrTextGet(), c.text);
    }
    EXPECT_EQ(at(userDecl, DR_USE_PACKAGE).size() - before, static_cast<size_t>(c.useRelations));
  }
}

TEST_F(ExpContext, UseTypeMakesTheTypeUseVisibleAndRelatesTheRegion) {
  ASYMHandle v = variable("V", integerType);
  ASYMHandle t = integerTypeNamed("Count");
  // use type Count at column 10 records exactly one DR_USE_TYPE row, "Count 1:10".
  EXPECT_EQ(expDeclUseCl(user, 0, names({dotted({{"Count", 10}})}), 1), 0);
  EXPECT_EQ(at(userDecl, DR_USE_TYPE), (std::vector<std::string>{"Count 1:10"}));
  // V, the first name, is not a type, so the call fails with 160 and the text names V alone.
  EXPECT_EQ(expDeclUseCl(user, 0, names({dotted({{"V", 10}}), dotted({{"Count", 13}})}), 1), 160);
  EXPECT_STREQ(expErrTextGet(), " use V;");
  // In a context, use type on a variable fails with 138, and the message says "use type" rather
  // than "use".
  EXPECT_EQ(runContext(context(3, names({dotted({{"P", 10}, {"V", 12}})}))), 138);
  EXPECT_STREQ(expErrTextGet(), "Not valid for use type - P.V; ");
  (void)v;
  (void)t;
}

// ---- dotted unit names ----

TEST_F(ExpContext, TextsAndPositionsOfDottedNames) {
  Ls* one = dotted({{"P", 9}}, 3);
  Ls* three = dotted({{"A", 9}, {"B", 11}, {"C", 13}}, 3);
  Ls* parent = dotted({{"X", 11}, {"Y", 13}}, 2);
  // Expanded text joins all parts with dots; the parent text drops the last part, and a one-part
  // name has none.
  EXPECT_EQ(take(exp_ExpandedNameText(three)), "A.B.C");
  EXPECT_EQ(take(exp_ExpandedNameText(one)), "P");
  EXPECT_EQ(take(exp_ExpandedNameText(nullptr)), "<null>");
  EXPECT_EQ(take(exp_ParentNameText(three)), "A.B");
  EXPECT_EQ(take(exp_ParentNameText(one)), "<null>");
  struct Case {
    Ls* unit;
    Ls* separate;
    int line;
    int column;
  };
  for (const Case& c : {Case{three, nullptr, 3, 11}, Case{one, nullptr, 0, 0}, Case{one, parent, 2, 13},
                        Case{three, one, 3, 9}}) {
    // With no separate name, the position is the parent's last part: B at 3:11 for A.B.C, and 0:0
    // for P, which has no parent. With a separate name, it is that name's last part: Y at 2:13 and
    // P at 3:9.
    ExpPosition p = exp_ParentNamePosition(c.unit, c.separate);
    EXPECT_EQ(p.line, c.line);
    EXPECT_EQ(p.column, c.column);
  }
  // The lists were only read above, so the test destroys them itself.
  for (Ls* l : {one, three, parent}) lsDestroy(l);
}

TEST_F(ExpContext, UnitNameReferencesSkipTheParentAndTheUnitItself) {
  // A.B.C.D: A and B are resolved (A.B records its Dot to A); C, the
  // parent's own name, and D, the unit's, are not.
  Ls* unit = dotted({{"A", 9}, {"B", 11}, {"C", 13}, {"D", 15}});
  // Only the unit name is given; the separate list is null.
  exp_UnitNameRefsAdd(user, unit, nullptr);
  std::vector<std::string> refs;
  for (const DeclRef* r = userDecl->temp && userDecl->temp->refs ? userDecl->temp->refs->first : nullptr; r;
       r = r->next)
    refs.push_back(nameOf(r->target));
  EXPECT_EQ(refs, (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(at(userDecl, 111, true), (std::vector<std::string>{"A 1:9"}));
  // separate (A.B.C): Dot references to A and A.B, none to C.
  Ls* separate = dotted({{"A", 11}, {"B", 13}, {"C", 15}}, 2);
  // The separate name's parts lead to the rows at 2:11 and 2:13, added after the earlier A at 1:9.
  exp_UnitNameRefsAdd(user, nullptr, separate);
  EXPECT_EQ(at(userDecl, 111, true), (std::vector<std::string>{"A 1:9", "A 2:11", "B 2:13"}));
  // The null handle records nothing.
  exp_UnitNameRefsAdd(ASYMHandle{}, unit, separate);
  // The count stays at the three rows from before.
  EXPECT_EQ(at(userDecl, 111, true).size(), 3u);
  lsDestroy(unit);
  lsDestroy(separate);
}

// ---- unit ends ----

TEST_F(ExpContext, EndNamesRecordEndOrMismatchAndAlwaysCloseTheUnit) {
  struct Case {
    const char* what;
    std::vector<Part> parts;
    int code;
    std::vector<std::string> end;
    std::vector<std::string> unnamed;
  };
  // The lowercase "q" still matches Q, so the end name is compared without regard to case. A wrong
  // name gives 151; a wrong or missing name both record a code 115 row at the end's own position
  // 9:1.
  const Case cases[] = {
      {"matching name", {{"q", 5}}, 0, {"Q 9:5"}, {}},
      {"other name", {{"R", 5}}, 151, {}, {"Q 9:1"}},
      {"no name", {}, 0, {}, {"Q 9:1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh Q is declared for every case, so the rows read below belong to this case alone.
    ASYMHandle q = [&] {
      DeclEntity* d = nullptr;
      acPackageSpec(store, userDecl, "Q", 0, 0, &d);
      acRefOriginLink(store, d, 2, 1);
      ASYMHandle h;
      AsymScopeRequest request;
      request.scope = user;
      request.name = "Q";
      request.decl = d;
      request.handleDecl = d;
      request.kind = ASYM_PACKAGE;
      request.out = &h;
      EXPECT_EQ(asymAddScopeSymbol(request), 0);
      return h;
    }();
    Ls* name = nullptr;
    // The "no name" case passes a null list, not an empty one.
    if (!c.parts.empty()) {
      exp_StringRefListCreate(&name);
      for (const Part& p : c.parts) exp_StringRefListAdd(name, LS_LAST, expStringRefCreate(p.text, 9, p.column));
    }
    // 9 and 1 are the end's line and column; the code 115 rows take this position, while the
    // matching case's code 114 row takes the name's column 5.
    EXPECT_EQ(expEnd(q, 9, 1, name), c.code);
    if (c.code == 151) {
      EXPECT_STREQ(expErrTextGet(), "R");
    }
    EXPECT_EQ(at(q.decl, 114, true), c.end);
    EXPECT_EQ(at(q.decl, 115, true), c.unnamed);
  }
}

TEST_F(ExpContext, DottedEndNameRecordsDotsForItsPrefix) {
  Ls* name = dotted({{"A", 5}, {"B", 7}, {"C", 9}}, 12);
  EXPECT_EQ(expEnd(abc, 12, 1, name), 0);
  EXPECT_EQ(at(abc.decl, 114, true), (std::vector<std::string>{"C 12:9"}));
  std::vector<std::string> dots = at(abc.decl, 111, true);
  EXPECT_EQ(dots, (std::vector<std::string>{"A 12:5", "B 12:7"}));
}

// ---- discrete ranges and operator functions ----

TEST_F(ExpContext, DiscreteRangeOfATypeMarkAndARange) {
  ASYMHandle color = enumType("Color", {"Red", "Green", "Blue"});
  ASYMHandle v = variable("V", integerType);
  struct Case {
    const char* what;
    RslvName* mark;
    int code;
    const char* text;
  };
  // An Integer mark succeeds with the text "Integer range 1 .. 2". The enumeration Color with
  // integer bounds fails with 131 and the range text. An object as mark fails with 117 and its
  // name.
  for (const Case& c : {Case{"Integer", resolvedName("Integer", integerType, integerType.decl), 0,
                             "Integer range 1 .. 2"},
                        Case{"Color", resolvedName("Color", color, color.decl), 131, "range 1 .. 2"},
                        Case{"an object", resolvedName("V", v, integerType.decl), 117, "V"}}) {
    SCOPED_TRACE(c.what);
    // The fixture's range reads as the range constraint "range 1 .. 2".
    void* out = nullptr;
    EXPECT_EQ(expDscrRngNameRngC(c.mark, range("1", "2"), &out), c.code);
    auto* d = static_cast<RslvDscrRng*>(out);
    if (c.code == 0) {
      ASSERT_NE(d, nullptr);
      EXPECT_EQ(d->kind, 2);
      EXPECT_STREQ(d->text, c.text);
    } else {
      EXPECT_EQ(d, nullptr);
      EXPECT_STREQ(expErrTextGet(), c.text);
    }
    // This also runs when d is null, in the failing cases.
    rslvFreeDscrRng(d);
  }
  // A range alone is a discrete range of kind 1; nothing gives nothing.
  void* out = nullptr;
  // A bare range makes a kind 1 discrete range, where a mark with a range made kind 2.
  EXPECT_EQ(expDscrRngRng(range("1", "2"), &out), 0);
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(static_cast<RslvDscrRng*>(out)->kind, 1);
  rslvFreeDscrRng(static_cast<RslvDscrRng*>(out));
  EXPECT_EQ(expDscrRngRng(nullptr, &out), 0);
  EXPECT_EQ(out, nullptr);
}

TEST_F(ExpContext, OperatorFunctionsRelateTheirOperandTypes) {
  ASYMHandle f = function("\"*\"", integerType);
  // The two operand types are passed in order and appear under codes 124 and 125 respectively.
  EXPECT_EQ(acOperatorParamTypes(store, f.decl, integerType.decl, floatType.decl), 0);
  EXPECT_EQ(relationRows(f.decl, false, 124), std::vector<std::string>{"\"*\" 124 Integer"});
  EXPECT_EQ(relationRows(f.decl, false, 125), std::vector<std::string>{"\"*\" 125 Float"});
}

TEST_F(ExpContext, EntryFamilyIndexTypes) {
  ASYMHandle shortType = integerTypeNamed("Short");
  ASYMHandle last = constant("Last", shortType, 10);
  DeclEntity* entry = nullptr;
  acEntry(store, userDecl, "E", &entry, nullptr);
  acRefOriginLink(store, entry, 6, 1);
  ASYMHandle e{user.scope, nullptr, entry};
  auto bounds = [&](RslvExpr* low, RslvExpr* high) { return rslvCreateDscrRngRng(range(low, high)); };
  // Resolves Last at 6:14 as the parser would, building a new name expression on each call.
  auto lastName = [&] {
    void* name = nullptr;
    exp_NameSimNResolve(user, ASYMHandle{}, 6, 14, "Last", &name);
    return rslvCreateExprName(static_cast<RslvName*>(name));
  };
  struct Case {
    const char* what;
    RslvDscrRng* range;
    int code;
    DeclEntity* index;
  };
  // 1 .. 10 takes Integer without resolving its bounds; 1 .. Last resolves
  // both to Short; an object is no entry.
  for (const Case& c : {Case{"universal bounds", bounds(integerLiteral("1"), integerLiteral("10")), 0, integerType.decl},
                        Case{"bound of Short", bounds(integerLiteral("1"), lastName()), 0, shortType.decl}}) {
    SCOPED_TRACE(c.what);
    // The count is taken per case because the rows of the first case remain on the entry.
    const size_t before = targets(entry, DR_INDEX_TYPE).size();
    EXPECT_EQ(expEntryFamily(e, c.range), c.code);
    std::vector<DeclEntity*> index = targets(entry, DR_INDEX_TYPE);
    ASSERT_EQ(index.size(), before + 1);
    EXPECT_EQ(index.back(), c.index);
  }
  // user is a package, not an entry, so the call fails with 122.
  EXPECT_EQ(expEntryFamily(user, bounds(integerLiteral("1"), integerLiteral("2"))), 122);
  EXPECT_EQ(expEntryFamily(e, nullptr), 0);
  (void)last;
}

// ---- private extensions and allocator primaries ----

TEST_F(ExpContext, PrivateExtensionMakesTheDefinitionATaggedRecord) {
  ASYMHandle ext = recordType("Ext");
  // The call changes the declaration's kind and makes the definition a tagged record; a null
  // handle returns 0.
  EXPECT_EQ(expPrivExtension(ext), 0);
  EXPECT_EQ(ext.decl->kind, DK_PRIVATE_EXTENSION);
  EXPECT_TRUE(alIsTaggedRecord(store, ext.decl));
  EXPECT_EQ(expPrivExtension(ASYMHandle{}), 0);
}

TEST_F(ExpContext, AllocatorPrimaryBindsAnUnresolvedNameAndPassesAnAllocator) {
  // An allocator passes unchanged, with or without its resolved record.
  for (RslvResolved* r : {rslvCreateResolvedRecord(integerType.decl, ASYMHandle{}, ASYMHandle{}, nullptr, 4, 0),
                          static_cast<RslvResolved*>(nullptr)}) {
    RslvExpr* allocator = rslvCreateExprAllocator(text("new Integer"), r, user);
    void* out = nullptr;
    EXPECT_EQ(expPriNewAllocator(allocator, &out), 0);
    EXPECT_EQ(out, allocator);
    rslvFreeExpr(static_cast<RslvExpr*>(out));
  }
  // An unknown simple name is bound to the unknown entity of that name.
  RslvExpr* unknown = rslvCreateExprName(simpleName("Mystery", user));
  void* out = nullptr;
  EXPECT_EQ(expPriNewAllocator(unknown, &out), 0);
  ASSERT_EQ(out, unknown);
  // The expression is returned as it was, but its name now resolves to an entity named Mystery.
  auto* bound = static_cast<RslvName*>(unknown->operand);
  ASSERT_NE(bound, nullptr);
  ASSERT_NE(bound->resolved, nullptr);
  EXPECT_EQ(nameOf(bound->resolved->entity.decl), "Mystery");
  rslvFreeExpr(unknown);
  // Nothing gives nothing.
  out = &out;
  EXPECT_EQ(expPriNewAllocator(nullptr, &out), 0);
  EXPECT_EQ(out, nullptr);
}

}  // namespace
