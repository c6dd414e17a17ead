// The declaration module's reference services over a real store and real
// symbol tables: library packages a, a.b and P (with a procedure Q inside
// P), opened as the current library, and the resolution nodes the semantic
// actions hand over.
#include <string>
#include <vector>

#include "ada/decl/asym_fixture.h"
#include "ada/decl/dec.h"
#include "ada/decl/refs/dec_refs.h"
#include "ada/exp/rslv/rslv.h"
#include "ada/front/cnt.h"

namespace {

using namespace ada;

// b is made a child of a, giving a.b. Q is added as a symbol under P's unit after open(). decInit
// runs last, once the tables exist.
class DecRefs : public decltest::Asym {
 protected:
  void SetUp() override {
    Asym::SetUp();
    a = package("a");
    ab = package("b");
    acChildLibUnit(store, 0, ab, a, 1, 1);
    p = package("P");
    q = make([&](DeclEntity** o) { acProcedure(store, p, "Q", nullptr, 0, 0, o); });
    ASSERT_EQ(open(), 0);
    pUnit = unitHandle(p);
    asymAddSymbol(pUnit, "Q", q, q, ASYM_PROCEDURE, &qHandle);
    ASSERT_FALSE(asymHandleIsNull(qHandle));
    decInit(store);
  }
  void TearDown() override {
    dec_Finish();
    // The rslv error state is cleared as well, since the tests below leave errors in it.
    rslvErrClear();
    Asym::TearDown();
  }

  // A handle on the library context with no declaration, used for names at library level.
  ASYMHandle root() { return ASYMHandle{asymLibraryContext()->scope, nullptr, compilation}; }
  static char* text(const char* s) { return memString(s, "test"); }
  // The temporary references made from a declaration: (relation, target).
  static std::vector<std::pair<int, DeclEntity*>> refs(const DeclEntity* d) {
    std::vector<std::pair<int, DeclEntity*>> out;
    for (const DeclRef* r = d->temp && d->temp->refs ? d->temp->refs->first : nullptr; r; r = r->next)
      out.emplace_back(r->relation, r->target);
    return out;
  }
  // A reference list as a resolved name holds it.
  static Ls* refList(std::initializer_list<DeclRef*> items) {
    Ls* list = rslvCellListNew();
    for (DeclRef* r : items) rslvCellListAppend(list, r);
    return list;
  }
  DeclRef* ref(DeclEntity* from, DeclEntity* to, int relation) {
    DeclRef* r = nullptr;
    acRefAdd(store, from, to, relation, &r);
    return r;
  }

  DeclEntity* a = nullptr;
  DeclEntity* ab = nullptr;
  DeclEntity* p = nullptr;
  DeclEntity* q = nullptr;
  ASYMHandle pUnit;
  ASYMHandle qHandle;
};

TEST_F(DecRefs, RecordingSwitchOriginsAndPartialView) {
  DeclEntity* t = type(p, "T");
  DeclEntity* x = object(p, "X", t);
  DeclEntity* y = object(p, "Y", t);

  decRefRecordingOff();
  DeclRef* out = reinterpret_cast<DeclRef*>(1);
  // While recording is off, nothing is made and out is reset from its preset value to null.
  EXPECT_EQ(decRefAdd(qHandle, t, 5, 3, DR_REF, &out), nullptr);
  EXPECT_EQ(out, nullptr);
  decRefRecordingOn();
  EXPECT_TRUE(refs(q).empty()) << "nothing made while off is recorded later";

  // Two origins: one call, one reference from each, at the same position.
  Ls* origins = rslvCellListNew();
  rslvCellListAppend(origins, x);
  rslvCellListAppend(origins, nullptr);
  rslvCellListAppend(origins, y);
  decRefOriginsSet(origins);
  lsDestroy(origins);
  // The type-seen flag is cleared first, so the 1 read below comes from this call alone.
  decTypeRefSeenClear();
  DeclRef* last = decRefAdd(qHandle, t, 7, 9, DR_REF, &out);
  EXPECT_EQ(decTypeRefSeenGet(), 1) << "a reference to a type sets the flag";
  ASSERT_EQ(refs(x).size(), 1u);
  ASSERT_EQ(refs(y).size(), 1u);
  EXPECT_EQ(last, y->temp->refs->first);
  EXPECT_EQ(out, last);
  EXPECT_EQ(x->temp->refs->first->line, 7);
  EXPECT_EQ(y->temp->refs->first->column, 9);
  EXPECT_TRUE(refs(q).empty());
  // Clearing the origins puts references back on the handle passed in, as the partial-view case
  // below relies on.
  decRefOriginsClear();

  // A full type whose partial view exists: the reference goes to the view.
  DeclEntity* priv = type(p, "R");
  acPrivateType(store, priv, 0, 0, 0, 0, 0, nullptr);
  DeclEntity* full = nullptr;
  // Passing priv makes this R the full view of the private R.
  acType(store, p, "R", 0, priv, &full, nullptr);
  acRefOriginLink(store, full, 2, 1);
  acTySpecIntegerSigned(store, full, 0, "range 1 .. 2", nullptr);
  decRefAdd(qHandle, full, 8, 1, DR_REF, nullptr);
  ASSERT_EQ(refs(q).size(), 1u);
  EXPECT_EQ(refs(q)[0].second, priv);
}

TEST_F(DecRefs, CallsOfPredefinedOperatorsRecordNothing) {
  DeclEntity* integer = signedType(p, "Int");
  DeclEntity* plus = nullptr;
  acFunction(store, p, "\"+\"", nullptr, 1, 0, 0, 0, &plus);
  acRefOriginLink(store, plus, 1, 1);
  DeclEntity* f = make([&](DeclEntity** o) { acFunction(store, p, "F", nullptr, 0, 0, 0, 0, o); });
  acFunctionReturnType(store, f, integer, 1, 1, nullptr);
  ASYMHandle plusHandle;
  ASYMHandle fHandle;
  asymAddSymbol(pUnit, "\"+\"", plus, plus, ASYM_FUNCTION, &plusHandle);
  asymAddSymbol(pUnit, "F", f, f, ASYM_FUNCTION, &fHandle);

  DeclRef* out = nullptr;
  // The call to the predefined "+" returns 0 and records nothing, and out is left null.
  EXPECT_EQ(decCallRefAdd(qHandle, plusHandle, 0, 3, 4, 0, nullptr, &out), 0);
  EXPECT_EQ(out, nullptr);
  EXPECT_TRUE(refs(q).empty());
  EXPECT_EQ(decCallRefAdd(qHandle, fHandle, 0, 3, 4, 1, text("P"), &out), 0);
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(refs(q), (std::vector<std::pair<int, DeclEntity*>>{{DR_DISPATCH_CALL, f}}));
  EXPECT_EQ(out->line, 3);

  // Reraise_Occurrence called in a handler: the handler raises what it handles.
  DeclEntity* oops = make([&](DeclEntity** o) { acObjectDecl(store, p, "Oops", nullptr, o); });
  acExceptionKindSet(store, oops);
  Ls* handled = rslvCellListNew();
  rslvCellListAppend(handled, oops);
  DeclEntity* handler = make([&](DeclEntity** o) { acExceptionHandler(store, q, handled, 0, 6, 1, o); });
  lsDestroy(handled);
  ASYMHandle handlerHandle;
  asymAddSymbol(pUnit, "_handler", handler, handler, ASYM_EXCEPTION, &handlerHandle);
  DeclEntity* reraise = make([&](DeclEntity** o) { acProcedure(store, p, "Reraise_Occurrence", nullptr, 0, 0, o); });
  // The old long name is freed before being replaced, since the entity owns its long name.
  memFree(reraise->longName, "test");
  reraise->longName = text("Ada.Exceptions.Reraise_Occurrence");
  ASYMHandle reraiseHandle;
  asymAddSymbol(pUnit, "Reraise_Occurrence", reraise, reraise, ASYM_PROCEDURE, &reraiseHandle);
  EXPECT_EQ(decCallRefAdd(handlerHandle, reraiseHandle, 0, 7, 2, 0, nullptr, &out), 0);
  EXPECT_EQ(refs(handler), (std::vector<std::pair<int, DeclEntity*>>{{DR_IMPLICIT_RAISE, oops}}));
}

TEST_F(DecRefs, MarkingTheReferencesOfANameFollowsTheTable) {
  DeclEntity* t = type(p, "T");
  DeclEntity* acc = type(p, "Acc");
  acTySpecAccess(store, acc, 0, "access T", nullptr);
  DeclEntity* x = object(p, "X", t);
  DeclEntity* ptr = object(p, "Ptr", acc);

  struct Case {
    const char* what;
    void (*mark)(Ls*);
    int expected;
  };
  // Each mark function sets only the last reference of the list to its relation; the reference
  // before it ends up as DR_REF.
  for (const Case& c : {Case{"abort", decAbortRefMark, DR_ABORT}, Case{"import", decImportRefMark, DR_IMPORT},
                        Case{"convert", decConvertRefMark, DR_CONVERSION},
                        Case{"elaborate body", decElaborateBodyRefMark, DR_ELABORATE_BODY},
                        Case{"use access", decUseAccessMark, DR_USE_ACCESS}, Case{"plain", decPlainRefMark, DR_REF}}) {
    SCOPED_TRACE(c.what);
    DeclRef* first = ref(q, t, DR_USE);
    DeclRef* second = ref(q, x, DR_USE);
    Ls* list = refList({first, second});
    c.mark(list);
    EXPECT_EQ(first->relation, DR_REF);
    EXPECT_EQ(second->relation, c.expected);
    lsDestroy(list);
  }
  decAbortRefMark(nullptr);  // no list: nothing

  // Prefix: the one before the last, only when object-like.
  DeclRef* prefix = ref(q, x, DR_USE);
  DeclRef* selected = ref(q, t, DR_REF);
  Ls* list = refList({prefix, selected});
  // The reference before the last is x, which is object-like, so it becomes DR_USE_PARTIAL.
  decPrefixRefMark(list);
  EXPECT_EQ(prefix->relation, DR_USE_PARTIAL);
  // The last reference becomes DR_DOT, and the object-like prefix keeps its relation.
  decDotRefsAdd(list);
  EXPECT_EQ(prefix->relation, DR_USE_PARTIAL) << "object-like: no dot";
  EXPECT_EQ(selected->relation, DR_DOT);
  lsDestroy(list);

  // Set references: last to first, partial forms from 163, access prefixes kept.
  struct SetCase {
    int setAndUse;
    int keep;
    int prefixBefore;
    int prefixAfter;
    int lastAfter;
  };
  // Rows: a partial prefix gives SET_PARTIAL, or SET_USE_PARTIAL with setAndUse. A plain prefix
  // gives SET. keep at 1 leaves every relation as DR_USE. The last reference becomes SET or
  // SET_USE.
  for (const SetCase& c : {SetCase{0, 0, DR_USE_PARTIAL, DR_SET_PARTIAL, DR_SET},
                           SetCase{1, 0, DR_USE_PARTIAL, DR_SET_USE_PARTIAL, DR_SET_USE},
                           SetCase{0, 0, DR_USE, DR_SET, DR_SET}, SetCase{1, 1, DR_USE, DR_USE, DR_USE}}) {
    SCOPED_TRACE(testing::Message() << c.setAndUse << c.keep << c.prefixBefore);
    DeclRef* head = ref(q, x, DR_USE);
    head->relation = c.prefixBefore;
    DeclRef* through = ref(q, ptr, DR_USE);
    DeclRef* tail = ref(q, x, DR_USE);
    Ls* names = refList({head, through, tail});
    decSetRefsMark(names, c.setAndUse, c.keep);
    EXPECT_EQ(head->relation, c.prefixAfter);
    EXPECT_EQ(through->relation, DR_USE) << "a prefix of an access type is only read";
    EXPECT_EQ(tail->relation, c.lastAfter);
    lsDestroy(names);
  }
}

TEST_F(DecRefs, PragmaImportRecordsTheExternalName) {
  DeclEntity* proc = make([&](DeclEntity** o) { acProcedure(store, p, "Do_It", nullptr, 0, 0, o); });
  DeclEntity* prm = param(proc, "V", type(p, "T"));
  ASYMHandle procHandle;
  asymAddSymbol(pUnit, "Do_It", proc, proc, ASYM_PROCEDURE, &procHandle);
  DeclRef* named = ref(q, proc, DR_REF);

  // With a name, the argument gets a choice list holding that simple name; without one, it is
  // positional.
  auto argument = [&](const char* name, RslvExpr* expr) {
    Ls* choices = nullptr;
    if (name) {
      choices = lsCBNew(rslv_CBFreeChoice);
      lsInsert(choices, LS_LAST,
               rslvCreateChoiceNameRngC(rslvCreateNameSimN(text(name), pUnit, 1, 1), nullptr));
    }
    return rslvCreateCmponAscChoiceExpr(choices, expr);
  };
  auto arguments = [&](std::initializer_list<RslvCmponAsc*> items) {
    Ls* list = lsCBNew(rslv_CBFreeCmponAsc);
    for (RslvCmponAsc* item : items) lsInsert(list, LS_LAST, item);
    return list;
  };
  // Each call builds a new expression naming whatever procHandle holds at that time, with a
  // reference list holding named.
  auto entity = [&]() {
    Ls* references = refList({named});  // the record takes a copy
    RslvResolved* r = rslvCreateResolvedRecord(nullptr, procHandle, ASYMHandle{}, references, 4, 0);
    lsDestroy(references);
    return rslvCreateExprResolved(text("Do_It"), r, pUnit);
  };

  // pragma Import (C, Do_It): the external name is the entity's own, lower case.
  Ls* plain = arguments({argument(nullptr, rslvCreateExprName(rslvCreateNameSimN(text("C"), pUnit, 1, 1))),
                         argument(nullptr, entity())});
  decPragmaInterfacing(plain);
  ASSERT_NE(decExternalNameFind(proc), nullptr);
  EXPECT_STREQ(decExternalNameFind(proc), "do_it");
  EXPECT_EQ(named->relation, DR_IMPORT);
  EXPECT_TRUE(acFlag(proc, DF_UNRESOLVED_EXTERNAL));
  EXPECT_TRUE(acFlag(prm, DF_UNRESOLVED_EXTERNAL));
  lsDestroy(plain);

  // The first name recorded wins.
  Ls* again = arguments({argument("External_Name", rslvCreateExprNULL("\"other\"", pUnit)),
                         argument("Entity", entity())});
  decPragmaInterfacing(again);
  EXPECT_STREQ(decExternalNameFind(proc), "do_it");
  lsDestroy(again);
  // A second external name is refused with a nonzero result.
  EXPECT_NE(decExternalNameSet(proc, "x"), 0);

  // Named arguments in any order.
  DeclEntity* other = make([&](DeclEntity** o) { acProcedure(store, p, "Other", nullptr, 0, 0, o); });
  // procHandle is reused, so entity() now names Other; a trailing empty association is passed as
  // well.
  asymAddSymbol(pUnit, "Other", other, other, ASYM_PROCEDURE, &procHandle);
  Ls* byName = arguments({argument("External_Name", rslvCreateExprNULL("\"ext_other\"", pUnit)),
                          argument("entity", entity()), argument(nullptr, nullptr)});
  decPragmaInterfacing(byName);
  EXPECT_STREQ(decExternalNameFind(other), "ext_other");
  lsDestroy(byName);

  // A procedure with no name yet takes the given one and is flagged DF_EXTERNAL; a null entity has
  // no name.
  EXPECT_EQ(decExternalNameSet(q, "q_ext"), 0);
  EXPECT_TRUE(acFlag(q, DF_EXTERNAL));
  EXPECT_STREQ(decExternalNameFind(q), "q_ext");
  EXPECT_EQ(decExternalNameFind(nullptr), nullptr);
}

TEST_F(DecRefs, UnknownLibraryUnitsGoUnderTheirParent) {
  ASYMHandle unit;
  // The parent a.b exists, so c is declared under it with a DR_CHILD_OF link and is added once to
  // the declared-entity list.
  ASSERT_EQ(decUnknownLibUnit(root(), "a.b.c", 2, 6, &unit), 0);
  ASSERT_FALSE(asymHandleIsNull(unit));
  EXPECT_EQ(unit.decl->kind, DK_UNKNOWN_UNIT);
  EXPECT_STREQ(unit.decl->name, "c");
  EXPECT_EQ(target(unit.decl, DR_CHILD_OF), ab);
  EXPECT_EQ(decDeclaredEntities() ? lsSize(decDeclaredEntities()) : 0, 1);

  // No parent: a package symbol in the context under the simple name.
  ASYMHandle lone;
  ASSERT_EQ(decUnknownLibUnit(root(), "x.y", 3, 6, &lone), 0);
  ASSERT_FALSE(asymHandleIsNull(lone));
  EXPECT_STREQ(lone.decl->name, "y");
  EXPECT_EQ(target(lone.decl, DR_CHILD_OF), nullptr);

  // A null context gives a null handle while the call still returns 0.
  EXPECT_EQ(decUnknownLibUnit(ASYMHandle{}, "z", 1, 1, &lone), 0);
  EXPECT_TRUE(asymHandleIsNull(lone));
}

TEST_F(DecRefs, UnknownEntitiesAreDeclaredOncePerNameAndScope) {
  ASYMHandle x;
  // From inside Q, the unknown X is declared in P, the enclosing library unit.
  ASSERT_EQ(decUnknownEntity(qHandle, ASYMHandle{}, text("X"), &x), 0);
  ASSERT_FALSE(asymHandleIsNull(x));
  EXPECT_EQ(x.decl->kind, DK_UNKNOWN);
  EXPECT_EQ(x.decl->parent, p) << "declared in the enclosing library unit";

  ASYMHandle again;
  // Lower-case x finds the same declaration, so each name and scope gets one unknown entity.
  ASSERT_EQ(decUnknownEntity(qHandle, ASYMHandle{}, text("x"), &again), 0);
  EXPECT_EQ(again.decl, x.decl);

  // X.Y with X unknown: Y goes to the library unit too, not under X.
  ASYMHandle y;
  ASSERT_EQ(decUnknownEntity(qHandle, x, text("Y"), &y), 0);
  ASSERT_FALSE(asymHandleIsNull(y));
  EXPECT_EQ(y.decl->parent, p);

  // A known prefix: under the prefix, with its long name.
  ASYMHandle z;
  ASSERT_EQ(decUnknownEntity(qHandle, pUnit, text("Z"), &z), 0);
  EXPECT_EQ(z.decl->parent, p);
  EXPECT_STREQ(z.decl->longName, "P.Z");

  // At library level the name is an unknown library unit.
  ASYMHandle unit;
  ASSERT_EQ(decUnknownEntity(root(), ASYMHandle{}, text("Missing"), &unit), 0);
  ASSERT_FALSE(asymHandleIsNull(unit));
  EXPECT_EQ(unit.decl->kind, DK_UNKNOWN_UNIT);

  EXPECT_EQ(decUnknownEntity(ASYMHandle{}, ASYMHandle{}, text("Nowhere"), &unit), 0);
  EXPECT_TRUE(asymHandleIsNull(unit));
}

TEST_F(DecRefs, CompilationUnitsMetricsAndSizeClauses) {
  // q is put in the declared-entity list first; making the compilation unit's placeholder empties
  // that list and adds the unit to the list of compilation units.
  decAddDeclaredEntity(q);
  DeclEntity* unit = nullptr;
  ASSERT_EQ(decCompUnit(compilation, &unit), 0);
  ASSERT_NE(unit, nullptr);
  EXPECT_EQ(unit->kind, DK_PLACEHOLDER);
  EXPECT_EQ(unit->parent, compilation);
  acRefOriginLink(store, unit, 1, 1);
  EXPECT_EQ(lsSize(decCompUnits()), 1);
  EXPECT_EQ(lsSize(decDeclaredEntities()), 0);

  CntRecord record;
  record.owner = qHandle;
  record.counts.lines = 12;
  // The counts are stored on the owner's temporary data; a record with no owner is dropped.
  decMetricsStore(record);
  ASSERT_NE(q->temp->metrics, nullptr);
  record.owner = ASYMHandle{};
  decMetricsStore(record);  // no owner: dropped

  DeclEntity* t = signedType(p, "Small");
  ASYMHandle tHandle{pUnit.scope, nullptr, t};
  auto named = [&]() {
    RslvResolved* r = rslvCreateResolvedRecord(t, tHandle, ASYMHandle{}, nullptr, 4, 0);
    return rslvCreateNameResolved(text("Small"), pUnit, 1, 1, r);
  };
  RslvName* name = named();
  RslvExpr* value = rslvCreateExprNumericLiteral("16", t, 3, 16.7, pUnit);
  // The size clause records "16" for a literal whose value is 16.7.
  EXPECT_EQ(decSizeClause(name, value), 0);
  EXPECT_EQ(take(alDeclInfoText(t, "size")), "16");
  // A clause with no name fails with DEC_FAILED.
  EXPECT_EQ(decSizeClause(nullptr, value), DEC_FAILED);
  rslvFreeExpr(value);
  RslvExpr* dynamic = rslvCreateExprNumericLiteral("N", t, 4, 0, pUnit);
  EXPECT_EQ(decComponentSizeClause(name, dynamic), 0);
  EXPECT_EQ(take(alDeclInfoText(t, "cmpon_size")), "<null>") << "no static value, nothing recorded";
  rslvFreeExpr(dynamic);
  rslvFreeName(name);

  RslvName* unresolved = rslvCreateNameSimN(text("Nothing"), pUnit, 1, 1);
  // An address clause on a name that never resolved gives DEC_AMBIGUOUS_EXPR with the name as
  // error text.
  EXPECT_EQ(decAddressClause(unresolved, nullptr), DEC_AMBIGUOUS_EXPR);
  EXPECT_STREQ(decErrTextGet(), "Nothing");
  rslvFreeName(unresolved);
}

}  // namespace
