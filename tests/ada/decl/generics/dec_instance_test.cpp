// Instantiation of generic packages: matching actuals to formals by
// position and by name, what the instance declares for each formal, the
// replacement list it keeps, box defaults of formal subprograms, and the DEC
// codes of missing or misplaced actuals (the sanitizer build checks that a
// failed instantiation leaks nothing). Name resolution is a fake over the
// real symbol tables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ada/decl/generics/dec_instance.h"
#include "ada/exp/rslv/rslv.h"
#include "generic_fixture.h"
#include "util/memory/mem.h"

namespace decltest {
namespace {

// The fake resolver: a simple name is looked up from the context, standard
// included; one candidate gives a resolved name, several an overloaded one.
RslvName* fakeSimpleName(const ASYMHandle& context, const char* name, int line, int column) {
  // The candidate list is freed at the end in every branch; zero candidates leaves out null, so an
  // unknown name reaches the instance code as no name at all.
  Ls* candidates = nullptr;
  asym_Lookup(context, 1, name, &candidates, nullptr);
  RslvName* out = nullptr;
  if (lsSize(candidates) == 1) {
    ASYMHandle h = asymHandleListGet(candidates, 1);
    // The name text is duplicated with memString because the name node owns and later frees its
    // text.
    out = rslvCreateNameResolved(memString(name, "test"), context, line, column,
                                 rslvCreateResolved(nullptr, h, ASYMHandle{}, nullptr, nullptr, 4, 0.0));
  } else if (lsSize(candidates) > 1) {
    // Several candidates are kept as subprogram entries, so the box-default code can narrow them
    // by profile as the BoxDefault tests expect.
    Ls* subprograms = rslvCandidateListNew();
    for (int i = 1; i <= lsSize(candidates); ++i) {
      lsInsert(subprograms, LS_LAST, rslvCreateSubprogram(asymHandleListGet(candidates, i), nullptr));
    }
    out = rslvCreateNameOverload(memString(name, "test"), context, line, column, nullptr, subprograms, nullptr);
  }
  asymHandleListFree(candidates);
  return out;
}

// Turns an overloaded name into a resolved one in place. The candidate list held in name->first is
// destroyed first and the pointer is cleared, so nothing points at freed memory. Then the old
// resolution is replaced, and finally the kind is changed.
void fakeNameResolve(RslvName* name, const ASYMHandle& entity) {
  lsDestroy(static_cast<Ls*>(name->first));  // the candidates
  name->first = nullptr;
  rslvFreeResolved(name->resolved);
  name->resolved = rslvCreateResolved(nullptr, entity, ASYMHandle{}, nullptr, nullptr, 4, 0.0);
  name->kind = RSLV_NAME_RESOLVED;
}

// Adapter that lets an Ls own its generic associations and free each one when it is destroyed.
void freeAssociation(void* a) { rslvFreeGenAsc(static_cast<RslvGenAsc*>(a)); }

class Instance : public GenericFixture {
 protected:
  // rslv and dec are initialized over the fixture's store before the fake resolver is installed;
  // TearDown removes the resolver first and finishes the modules in reverse order.
  void SetUp() override {
    GenericFixture::SetUp();
    rslvInit(store);
    decInit(store);
    DecInstanceResolver resolver;
    resolver.simpleName = fakeSimpleName;
    resolver.nameResolve = fakeNameResolve;
    resolver.freeName = rslvFreeName;
    decInstanceResolverSet(&resolver);
    // natural is declared in standard before open(), so it is in the symbol tables and can serve
    // as the second actual.
    natural = signedType(standard, "natural");
  }
  void TearDown() override {
    decInstanceResolverSet(nullptr);
    dec_Finish();
    rslv_Finish();
    GenericFixture::TearDown();
  }

  // generic type Elem is private; type Key is private; package G is X : Elem; private Hidden : Key; end G;
  void declareG() {
    g = genericPackage();
    elem = formalPrivateType(g, "Elem");
    key = formalPrivateType(g, "Key");
    formalPartEnd(g, "G");
    x = textObject(g, "X", elem, "Elem");
    privatePart(g, true);
    textObject(g, "Hidden", key, "Key");
    privatePart(g, false);
  }
  // Opens the library and takes the handles of the generic and the instances.
  void openAll() {
    // open() must come after every declaration; gHandle is only taken once the library is open.
    ASSERT_EQ(open(), 0);
    gHandle = unitHandle(g);
  }
  // An actual written as a name that resolved at once to what is visible.
  RslvExpr* nameActual(const ASYMHandle& from, const char* name) {
    // The actual is looked up from the instance's own handle, so only what is visible there can be
    // named; a missing name is reported with the name.
    ASYMHandle h = first(from, name, 1);
    EXPECT_NE(h.decl, nullptr) << name;
    RslvResolved* r = rslvCreateResolved(nullptr, h, ASYMHandle{}, nullptr, nullptr, 4, 0.0);
    return rslvCreateExprName(rslvCreateNameResolved(memString(name, "test"), from, 6, 20, r));
  }
  Ls* actuals(std::vector<std::pair<const char*, RslvExpr*>> items) {
    Ls* list = lsCBNew(freeAssociation);
    int column = 10;
    for (auto& [formal, actual] : items) lsInsert(list, LS_LAST, rslvCreateGenAsc(formal, 6, column += 10, actual));
    return list;
  }
  // The generic's name is built as already resolved to gHandle. It is freed right after the call,
  // while the association list stays with the caller.
  int instantiate(const ASYMHandle& instance, Ls* list, DeclEntity* outer = nullptr) {
    RslvName* name = rslvCreateNameResolved(memString("G", "test"), instance, 5, 12,
                                            rslvCreateResolved(nullptr, gHandle, ASYMHandle{}, nullptr, nullptr, 4, 0.0));
    int status = decInstantiation(instance, 0, name, outer, list);
    rslvFreeName(name);
    return status;
  }
  // Collects, in list order, the targets of the temporary references of one relation kind made
  // from d.
  static std::vector<DeclEntity*> refTargets(const DeclEntity* d, int relation) {
    std::vector<DeclEntity*> out;
    for (const DeclRef* r = d->temp && d->temp->refs ? d->temp->refs->first : nullptr; r; r = r->next) {
      if (r->relation == relation) out.push_back(r->target);
    }
    return out;
  }

  DeclEntity* natural = nullptr;
  DeclEntity* g = nullptr;
  DeclEntity* elem = nullptr;
  DeclEntity* key = nullptr;
  DeclEntity* x = nullptr;
  ASYMHandle gHandle;
};

// KEY and elem are written in the other order and in other case, yet each matches its formal: Elem
// gets integer and Key gets natural. Each formal becomes an implicit DK_SUBTYPE whose subtype mark
// is the actual and whose DR_COPY_OF points to the formal.
TEST_F(Instance, NamedActualsInAnotherOrderMatchWithoutCaseOneAssociationEach) {
  declareG();
  DeclEntity* inst = package("I");
  openAll();
  ASYMHandle ih = unitHandle(inst);
  Ls* list = actuals({{"KEY", nameActual(ih, "natural")}, {"elem", nameActual(ih, "integer")}});
  ASSERT_EQ(instantiate(ih, list), 0);

  DeclEntity* subElem = child(inst, "Elem");
  DeclEntity* subKey = child(inst, "Key");
  ASSERT_TRUE(subElem && subKey);
  EXPECT_EQ(subElem->kind, DK_SUBTYPE);
  EXPECT_EQ(target(subElem, DR_SUBTYPE_MARK), integer);
  EXPECT_EQ(target(subKey, DR_SUBTYPE_MARK), natural);
  EXPECT_EQ(target(subElem, DR_COPY_OF), elem);
  EXPECT_TRUE(flag(subElem, DF_IMPLICIT));
  EXPECT_EQ(target(inst, DR_INSTANCE_OF), g);
  EXPECT_EQ(target(integer, DR_INSTANCE_FORMAL), elem);
  EXPECT_EQ(target(natural, DR_INSTANCE_FORMAL), key);
  // One DR_ASSOCIATION reference is made per formal, in formal order (elem, key), whatever order
  // the actuals were written in.
  EXPECT_EQ(refTargets(inst, DR_ASSOCIATION), (std::vector<DeclEntity*>{elem, key}));
  auto* first = static_cast<RslvGenAsc*>(lsGet(list, 1));
  // The association written first (KEY) is pointed at the subtype the instance declared for Key.
  EXPECT_EQ(first->formalHandle.decl, subKey);

  // The visible part is copied, typed by what stands for the formal; the
  // private part is not.
  DeclEntity* xc = child(inst, "X");
  ASSERT_NE(xc, nullptr);
  EXPECT_EQ(target(xc, DR_TYPED), subElem);
  EXPECT_EQ(target(xc, DR_COPY_OF), x);
  EXPECT_STREQ(xc->declText, "integer");
  EXPECT_EQ(child(inst, "Hidden"), nullptr);
  // The instance keeps its own replacement list; the first pair maps the formal Elem to the
  // subtype standing for it.
  EXPECT_EQ(pairs(inst->instanceData)[0], std::make_pair(elem, subElem));
  EXPECT_EQ(lookup(ih, "elem"), std::vector<DeclEntity*>{subElem});
  // A successful instantiation leaves one entry in the declared-entity list.
  EXPECT_EQ(lsSize(decDeclaredEntities()), 1);
  lsDestroy(list);
}

TEST_F(Instance, PositionalActualsMatchInOrder) {
  declareG();
  DeclEntity* inst = package("I");
  openAll();
  ASYMHandle ih = unitHandle(inst);
  // integer goes to Elem by position and natural to Key by name. Only the named actual makes a
  // DR_ASSOCIATION reference, so the list holds key alone.
  Ls* list = actuals({{nullptr, nameActual(ih, "integer")}, {"Key", nameActual(ih, "natural")}});
  ASSERT_EQ(instantiate(ih, list), 0);
  EXPECT_EQ(target(child(inst, "Elem"), DR_SUBTYPE_MARK), integer);
  EXPECT_EQ(target(child(inst, "Key"), DR_SUBTYPE_MARK), natural);
  EXPECT_EQ(refTargets(inst, DR_ASSOCIATION), std::vector<DeclEntity*>{key});
  lsDestroy(list);
}

TEST_F(Instance, MissingAndMisplacedActualsGiveTheirCodesAndDeclareNoCopy) {
  declareG();
  object(standard, "obj", integer);
  type(standard, "pending");  // incomplete, never completed
  std::vector<DeclEntity*> instances;
  // Each case gets an instance package of its own, so nothing one failure leaves behind can affect
  // the next.
  for (const char* name : {"I0", "I1", "I2", "I3", "I4", "I5"}) instances.push_back(package(name));
  openAll();
  struct Case {
    const char* what;
    std::vector<std::pair<const char*, const char*>> actuals;  // formal (or null), actual name ("42" a literal)
    int code;
    const char* text;
  };
  // Ordering errors give an empty error text; the other cases name the formal left without an
  // actual (Key) or the actual that was refused.
  const std::vector<Case> cases = {
      {"positional after named", {{"Elem", "integer"}, {nullptr, "natural"}}, DEC_INVALID_PARAMS, ""},
      {"positional after named, no formal asking", {{"Key", "integer"}, {"Elem", "integer"}, {nullptr, "natural"}},
       DEC_INVALID_PARAMS, ""},
      {"missing actual", {{nullptr, "integer"}}, DEC_PARAM_MISSING, "Key"},
      {"not a name", {{nullptr, "42"}, {nullptr, "natural"}}, DEC_UNKNOWN_ENTITY, "42"},
      {"not a type mark", {{nullptr, "obj"}, {nullptr, "natural"}}, DEC_NOT_TYPE_MARK, "obj"},
      {"incomplete type", {{nullptr, "integer"}, {nullptr, "pending"}}, DEC_INCOMPLETE_TYPE, "pending"},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.what);
    ASYMHandle ih = unitHandle(instances[i]);
    std::vector<std::pair<const char*, RslvExpr*>> items;
    for (auto& [formal, actual] : c.actuals) {
      // "42" becomes a numeric literal instead of a name, which the instance code refuses as
      // DEC_UNKNOWN_ENTITY with the literal's text.
      RslvExpr* e = std::string(actual) == "42" ? rslvCreateExprNumericLiteral("42", integer, 3, 42.0, ih)
                                                : nameActual(ih, actual);
      items.emplace_back(formal, e);
    }
    Ls* list = actuals(items);
    EXPECT_EQ(instantiate(ih, list), c.code);
    // The stored error code matches the returned one.
    EXPECT_EQ(decErrGet(), c.code);
    EXPECT_STREQ(decErrTextGet(), c.text);
    // A failed instantiation copies nothing and keeps no replacement list.
    EXPECT_EQ(child(instances[i], "X"), nullptr);
    EXPECT_EQ(instances[i]->instanceData, nullptr);
    lsDestroy(list);
  }
}

TEST_F(Instance, WithoutActualListNothingStandsForTheFormalsAndTheyAreCopied) {
  declareG();
  DeclEntity* inst = package("I");
  openAll();
  // A null list differs from an empty one here: nothing stands for the formals, so Elem and Key
  // are copied with the formal kind, ahead of X, and X is typed by the copied Elem.
  ASSERT_EQ(instantiate(unitHandle(inst), nullptr), 0);
  EXPECT_EQ(childNames(inst), (std::vector<std::string>{"Elem", "Key", "X"}));
  EXPECT_EQ(child(inst, "Elem")->kind, elem->kind);
  EXPECT_EQ(target(child(inst, "X"), DR_TYPED), child(inst, "Elem"));
}

TEST_F(Instance, OuterInstancePairsComeFirst) {
  declareG();
  DeclEntity* inst = package("I");
  DeclEntity* outer = package("Outer");
  DeclEntity* outerX = object(outer, "OX", integer);
  openAll();
  Ls* outerPairs = acReplaceListCreate();
  ac_ReplaceListAdd(store, outerPairs, outerX, integer);
  acInstanceDataSet(store, outer, outerPairs);
  ASYMHandle ih = unitHandle(inst);
  Ls* list = actuals({{nullptr, nameActual(ih, "integer")}, {nullptr, nameActual(ih, "natural")}});
  // The outer instance's pairs are placed before the instance's own. That makes at least three
  // pairs: OX→integer first, then Elem's pair.
  ASSERT_EQ(instantiate(ih, list, outer), 0);
  auto kept = pairs(inst->instanceData);
  ASSERT_GE(kept.size(), 3u);
  EXPECT_EQ(kept[0], std::make_pair(outerX, integer));
  EXPECT_EQ(kept[1].first, elem);
  lsDestroy(list);
}

TEST_F(Instance, GenericNameThatResolvedToNothingGives103) {
  declareG();
  DeclEntity* inst = package("I");
  openAll();
  // A simple name with no handle has not resolved to anything; the call fails with the name as
  // error text and declares nothing under inst.
  RslvName* name = rslvCreateNameSimN(memString("Nowhere", "test"), ASYMHandle{}, 5, 12);
  EXPECT_EQ(decInstantiation(unitHandle(inst), 0, name, nullptr, nullptr), DEC_UNKNOWN_ENTITY);
  EXPECT_STREQ(decErrTextGet(), "Nowhere");
  rslvFreeName(name);
  EXPECT_EQ(inst->children, nullptr);
}

class BoxDefault : public Instance {
 protected:
  // generic with function Less (A : Integer) return Integer is <>; package G is end G;
  void declareGWithBox() {
    g = genericPackage();
    less = formalBoxFunction(g, "Less", integer);
    param(less, "A", integer);
    formalPartEnd(g, "G");
  }
  // Instantiates with an empty actual part: "new G" in the instance.
  int instantiateEmpty(DeclEntity* inst) {
    Ls* list = lsCBNew(freeAssociation);
    int status = instantiate(unitHandle(inst), list);
    lsDestroy(list);
    return status;
  }
  DeclEntity* less = nullptr;
};

TEST_F(BoxDefault, FindsTheSubprogramOfItsNameVisibleAtTheInstance) {
  declareGWithBox();
  // The visible function is spelled "less" and still matches the formal Less, since names are
  // compared without case.
  DeclEntity* visibleLess = function(standard, "less", integer);
  param(visibleLess, "A", integer);
  DeclEntity* inst = package("I");
  openAll();
  ASSERT_EQ(instantiateEmpty(inst), 0);
  DeclEntity* copy = child(inst, "Less");
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(target(copy, DR_COPY_OF), less);
  EXPECT_TRUE(flag(copy, DF_IMPLICIT));
  // The copy of the formal is implicit, the pair maps the formal to the visible function, and a
  // lookup of "less" in the instance yields only the copy.
  EXPECT_EQ(pairs(inst->instanceData), (std::vector<std::pair<DeclEntity*, DeclEntity*>>{{less, visibleLess}}));
  EXPECT_EQ(lookup(unitHandle(inst), "less", 0), std::vector<DeclEntity*>{copy});
}

// Both overloads are named less and differ only in the type of A. The formal takes an Integer A,
// so only byInteger matches, and that one overload is recorded as a DR_REF and paired.
TEST_F(BoxDefault, OverloadsAreNarrowedByTheFormalsProfile) {
  declareGWithBox();
  DeclEntity* byNatural = function(standard, "less", integer);
  param(byNatural, "A", natural);
  DeclEntity* byInteger = function(standard, "less", integer);
  param(byInteger, "A", integer);
  DeclEntity* inst = package("I");
  openAll();
  ASSERT_EQ(instantiateEmpty(inst), 0);
  EXPECT_EQ(refTargets(inst, DR_REF), std::vector<DeclEntity*>{byInteger});
  EXPECT_EQ(pairs(inst->instanceData), (std::vector<std::pair<DeclEntity*, DeclEntity*>>{{less, byInteger}}));
}

// With nothing visible the instantiation still succeeds; the formal is copied but has no pair.
TEST_F(BoxDefault, NothingVisibleLeavesTheFormalWithoutActual) {
  declareGWithBox();
  DeclEntity* inst = package("I");
  openAll();
  EXPECT_EQ(instantiateEmpty(inst), 0);
  EXPECT_NE(child(inst, "Less"), nullptr);
  EXPECT_TRUE(pairs(inst->instanceData).empty());
}

}  // namespace
}  // namespace decltest

namespace decltest {
namespace {

// Counts the calls to the failing check; any nonzero result counts as a failure, and the
// instantiation then reports DEC_FAILED whatever the value is.
int g_targetChecks = 0;
int failingTargetCheck(RslvExpr*, DeclEntity*) {
  ++g_targetChecks;
  return 103;
}

// A formal object turns into an implicit DK_CONSTANT of the instance, typed like the formal. The
// association is pointed at it, the pair maps the formal to the actual object, and the instance
// records a DR_INSTANCE_ACTUAL link to ten.
TEST_F(Instance, ObjectFormalBecomesAConstantOfTheInstance) {
  g = genericPackage();
  DeclEntity* size = formalObject(g, "Size", integer);
  formalPartEnd(g, "G");
  DeclEntity* ten = object(standard, "ten", integer);
  std::vector<DeclEntity*> instances{package("I"), package("J")};
  openAll();

  ASYMHandle ih = unitHandle(instances[0]);
  Ls* list = actuals({{"size", nameActual(ih, "ten")}});
  ASSERT_EQ(instantiate(ih, list), 0);
  DeclEntity* obj = child(instances[0], "Size");
  ASSERT_NE(obj, nullptr);
  EXPECT_EQ(obj->kind, DK_CONSTANT);
  EXPECT_TRUE(flag(obj, DF_IMPLICIT));
  EXPECT_EQ(target(obj, DR_TYPED), integer);
  EXPECT_EQ(static_cast<RslvGenAsc*>(lsGet(list, 1))->formalHandle.decl, obj);
  EXPECT_EQ(pairs(instances[0]->instanceData), (std::vector<std::pair<DeclEntity*, DeclEntity*>>{{size, ten}}));
  EXPECT_EQ(target(instances[0], DR_INSTANCE_ACTUAL), ten);
  lsDestroy(list);

  // An actual expression not resolved yet is resolved against the type; a
  // failure there ends the instantiation.
  DecInstanceResolver resolver;
  resolver.targetExprCheck = failingTargetCheck;
  decInstanceResolverSet(&resolver);
  ASYMHandle jh = unitHandle(instances[1]);
  // "later" is a simple name with no resolution yet, so it goes through targetExprCheck exactly
  // once before the instantiation gives up.
  list = actuals({{nullptr, rslvCreateExprName(rslvCreateNameSimN(memString("later", "test"), jh, 6, 8))}});
  EXPECT_EQ(instantiate(jh, list), DEC_FAILED);
  EXPECT_EQ(g_targetChecks, 1);
  lsDestroy(list);
}

// Trace: T is tagged and T'Class is linked to it. Giving shape for T makes X's type and text
// follow shape's class-wide type, shape'class. R and R'Class are copied with each link pointing at
// the other's copy.
TEST_F(Instance, ClassWideTypesFollowTheirSpecificTypes) {
  // generic type T is tagged private; package G is type R is tagged record; X : T'Class; end G;
  g = genericPackage();
  DeclEntity* t = formalPrivateType(g, "T", true);
  DeclEntity* tc = type(g, "T'Class");
  acClassWideType(store, nullptr, nullptr, tc);
  acClassWideLink(store, t, tc);
  // T'Class is flagged formal, so it is treated as belonging to the formal part with T.
  ac_DeclFlagSet(tc, DF_FORMAL);
  formalPartEnd(g, "G");
  DeclEntity* r = type(g, "R");
  acTySpecRecord(store, r, 0, 1, 0, 0, nullptr);
  DeclEntity* rc = type(g, "R'Class");
  acClassWideType(store, nullptr, nullptr, rc);
  acClassWideLink(store, r, rc);
  textObject(g, "X", tc, "T'Class");
  // The actual: a tagged record of standard with its class-wide type.
  DeclEntity* shape = type(standard, "shape");
  acTySpecRecord(store, shape, 0, 1, 0, 0, nullptr);
  DeclEntity* shapeClass = type(standard, "shape'class");
  acClassWideType(store, nullptr, nullptr, shapeClass);
  acClassWideLink(store, shape, shapeClass);
  DeclEntity* inst = package("I");
  openAll();

  ASYMHandle ih = unitHandle(inst);
  Ls* list = actuals({{nullptr, nameActual(ih, "shape")}});
  ASSERT_EQ(instantiate(ih, list), 0);
  EXPECT_EQ(target(child(inst, "X"), DR_TYPED), shapeClass);
  EXPECT_STREQ(child(inst, "X")->declText, "shape'class");
  DeclEntity* rCopy = child(inst, "R");
  DeclEntity* rcCopy = child(inst, "R'Class");
  ASSERT_TRUE(rCopy && rcCopy);
  EXPECT_EQ(target(rCopy, DR_CLASS_WIDE), rcCopy);
  EXPECT_EQ(target(rcCopy, DR_SPECIFIC_TYPE), rCopy);
  // The copies get their own DR_CLASS_WIDE and DR_SPECIFIC_TYPE links, and the model R'Class gains
  // nothing.
  EXPECT_EQ(relations(rc), std::vector<int>{DR_SPECIFIC_TYPE});  // the model's own stays alone
  lsDestroy(list);
}

TEST_F(Instance, FormalPackageTypesPairWithTheActualPackagesCopies) {
  // generic package G2 is type E is range 1 .. 10; end G2;
  DeclEntity* g2 = genericPackage();
  formalPartEnd(g2, "G2");
  DeclEntity* e = signedType(g2, "E");
  // The actual, an instance of G2 inside standard.
  DeclEntity* ap = make([&](DeclEntity** o) { acPackageSpec(store, standard, "ap", 0, 0, o); });
  DeclEntity* apE = signedType(ap, "E");
  // ap.E is recorded as an instance copy of G2's E; FP.E is recorded the same way below, and this
  // shared model is what pairs the two.
  acInstanceCopyAdd(store, apE, e);
  // generic with package FP is new G2 (<>); package G is Y : FP.E; end G;
  g = genericPackage();
  DeclEntity* fp = make([&](DeclEntity** o) { acPackageSpec(store, g, "FP", 0, 1, o); });
  ac_DeclFlagSet(fp, DF_FORMAL);
  DeclEntity* fpE = signedType(fp, "E");
  acInstanceCopyAdd(store, fpE, e);
  formalPartEnd(g, "G");
  textObject(g, "Y", fpE, "FP.E");
  DeclEntity* inst = package("I");
  DeclEntity* wrong = package("J");
  openAll();

  ASYMHandle ih = unitHandle(inst);
  Ls* list = actuals({{"fp", nameActual(ih, "ap")}});
  // Matching FP's types with ap's through their shared model gives the pair fpE→apE, so Y, written
  // as FP.E, is typed by ap.E.
  ASSERT_EQ(instantiate(ih, list), 0);
  EXPECT_EQ(pairs(inst->instanceData), (std::vector<std::pair<DeclEntity*, DeclEntity*>>{{fpE, apE}}));
  EXPECT_EQ(target(child(inst, "Y"), DR_TYPED), apE);
  lsDestroy(list);

  ASYMHandle jh = unitHandle(wrong);
  list = actuals({{"fp", nameActual(jh, "integer")}});
  // An actual that is not a package is refused for a formal package, with the actual's name as
  // error text.
  EXPECT_EQ(instantiate(jh, list), DEC_INVALID_PARAMS);
  EXPECT_STREQ(decErrTextGet(), "integer");
  lsDestroy(list);
}

}  // namespace
}  // namespace decltest
