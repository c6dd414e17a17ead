// Copies of declarations for generic instances: the whole-word substitution
// in declaration texts, the replacement list, what an instance receives of a
// generic package or function, and copies of record components.
#include <gtest/gtest.h>

#include <string>

#include "ada/decl/generics/ac_copy.h"
#include "generic_fixture.h"
#include "util/memory/mem.h"

namespace decltest {
namespace {

// The cases pin the word rule for ac_ReplaceWord. A match must be the whole identifier, so T_List
// and T2 stay. Case is ignored, so t matches. A word joined to a dot on either side is never
// replaced, so P.T and T.X stay. In "A.T and T" only the free T becomes Integer.
TEST(ReplaceWord, OnlyWholeWordsOutsideDottedNamesWithoutCase) {
  struct Case {
    const char* text;
    const char* expected;
  };
  const Case cases[] = {
      {"T", "Integer"},
      {"t", "Integer"},
      {"T_List", "T_List"},
      {"T2", "T2"},
      {"P.T", "P.T"},
      {"T.X", "T.X"},
      {"A.T and T", "A.T and Integer"},
      {"array (T range <>) of t", "array (Integer range <>) of Integer"},
      {"access constant T;", "access constant Integer;"},
      {"", ""},
  };
  for (const Case& c : cases) {
    // Each result is a new string that the caller owns; it is freed with memFree under the same
    // "test" tag it is checked under.
    char* out = ac_ReplaceWord(c.text, "T", "Integer");
    EXPECT_STREQ(out, c.expected) << c.text;
    memFree(out, "test");
  }
  // Null text gives null rather than an empty result, so there is nothing to free.
  EXPECT_EQ(ac_ReplaceWord(nullptr, "T", "Integer"), nullptr);
}

using Copy = GenericFixture;

TEST_F(Copy, CopyOfAnObjectIsTypedAndWrittenWithTheReplacement) {
  DeclEntity* g = genericPackage();
  DeclEntity* t = formalPrivateType(g, "T");
  formalPartEnd(g, "G");
  DeclEntity* x = textObject(g, "X", t, "T");
  DeclEntity* u = type(g, "U");
  DeclEntity* y = textObject(g, "Y", u, "G.U and U_Next");
  DeclEntity* inst = package("I");
  // The list maps a model entity to its replacement. A null model is not recorded, which leaves
  // two pairs. Looking up an entity with no pair returns the entity itself, as x does here.
  Ls* list = acReplaceListCreate();
  ac_ReplaceListAdd(store, list, t, integer);
  ac_ReplaceListAdd(store, list, u, integer);
  ac_ReplaceListAdd(store, list, nullptr, integer);  // not recorded
  EXPECT_EQ(ac_ReplaceLookup(store, list, t), integer);
  EXPECT_EQ(ac_ReplaceLookup(store, list, x), x);
  EXPECT_EQ(lsSize(list), 2);

  DeclEntity* copy = nullptr;
  // The copy is made under inst with origin DO_COPY and is returned through copy. It is also
  // linked into inst's children, as child(inst, "X") shows below.
  ASSERT_EQ(ac_CopyPackSpec(store, inst, x, DO_COPY, list, 7, 3, 0, &copy), AC_OK);
  ASSERT_NE(copy, nullptr);
  EXPECT_STREQ(copy->name, "X");
  EXPECT_STREQ(copy->longName, "I.X");
  EXPECT_EQ(copy->origin, DO_COPY);
  EXPECT_EQ(copy->kind, x->kind);
  // The copy is typed by the replacement of its model's type (T gives integer) and keeps a
  // DR_COPY_OF link back to the model.
  EXPECT_EQ(target(copy, DR_TYPED), integer);
  EXPECT_EQ(target(copy, DR_COPY_OF), x);
  EXPECT_STREQ(copy->declText, "integer");
  EXPECT_EQ(child(inst, "X"), copy);
  EXPECT_STREQ(x->declText, "T");  // the model keeps its text

  // The formal's long name goes first, replaced by the actual's.
  ASSERT_EQ(ac_CopyPackSpec(store, inst, y, DO_COPY, list, 8, 3, 0, &copy), AC_OK);
  // Trace for "G.U and U_Next": the long name G.U is matched first and becomes standard.integer.
  // The word pass then finds no free U, and U_Next is a different word, so it stays.
  EXPECT_STREQ(copy->declText, "standard.integer and U_Next");
  acReplaceListDestroy(list);
}

// With the formals argument at 0, only the visible part is copied: X goes in, while Hidden
// (private) and the formal T stay out. With 1, the formal T is copied too, ahead of X in
// declaration order.
TEST_F(Copy, PackageInstanceLeavesOutThePrivatePartAndFormalsUnlessAsked) {
  DeclEntity* g = genericPackage();
  DeclEntity* t = formalPrivateType(g, "T");
  formalPartEnd(g, "G");
  textObject(g, "X", t, "T");
  privatePart(g, true);
  textObject(g, "Hidden", t, "T");
  privatePart(g, false);

  DeclEntity* inst = package("I");
  Ls* list = acReplaceListCreate();
  ac_ReplaceListAdd(store, list, t, integer);
  Ls* copies = nullptr;
  // copies lists each new entity once; destroying the list leaves those entities in place as
  // children of inst.
  ASSERT_EQ(acInstantiate(store, inst, g, 0, list, 9, 1, &copies), AC_OK);
  EXPECT_EQ(childNames(inst), std::vector<std::string>{"X"});
  ASSERT_EQ(lsSize(copies), 1);
  EXPECT_EQ(static_cast<DeclEntity*>(lsGet(copies, 1)), child(inst, "X"));
  EXPECT_EQ(target(inst, DR_COPY_OF), g);
  lsDestroy(copies);

  DeclEntity* withFormals = package("J");
  ASSERT_EQ(acInstantiate(store, withFormals, g, 1, list, 9, 1, &copies), AC_OK);
  EXPECT_EQ(childNames(withFormals), (std::vector<std::string>{"T", "X"}));
  lsDestroy(copies);
  acReplaceListDestroy(list);
}

// Rec is copied before Make and X, and r→rc is added to the replacement list, so both copies are
// typed by rc and not by the model r. The primitive-op links are redirected on the copies in both
// directions, while the model keeps its own. The component C of the copy is typed through T's
// pair, giving integer.
TEST_F(Copy, TypesOfTheGenericAreCopiedFirstAndTheirOperationsFollowThem) {
  DeclEntity* g = genericPackage();
  DeclEntity* t = formalPrivateType(g, "T");
  formalPartEnd(g, "G");
  DeclEntity* f = function(g, "Make", nullptr);
  DeclEntity* r = recordType(g, "Rec", "C");
  // Make is typed by Rec, which is how a function's result type is recorded here.
  acTypedRelAdd(store, f, r, 1, 1);
  ac_DeclRelationAdd(r, ac_DeclRefAlloc(DR_PRIMITIVE_OP, f, 0, 0));
  ac_DeclRelationAdd(f, ac_DeclRefAlloc(DR_PRIMITIVE_OF, r, 0, 0));
  DeclEntity* x = textObject(g, "X", r, "Rec");

  DeclEntity* inst = package("I");
  Ls* list = acReplaceListCreate();
  ac_ReplaceListAdd(store, list, t, integer);
  Ls* copies = nullptr;
  ASSERT_EQ(acInstantiate(store, inst, g, 0, list, 9, 1, &copies), AC_OK);
  lsDestroy(copies);
  DeclEntity* rc = child(inst, "Rec");
  DeclEntity* fc = child(inst, "Make");
  DeclEntity* xc = child(inst, "X");
  ASSERT_TRUE(rc && fc && xc);
  // acInstantiate extends the caller's list with the pair for each type it copies.
  EXPECT_EQ(ac_ReplaceLookup(store, list, r), rc);
  EXPECT_EQ(target(fc, DR_TYPED), rc);
  EXPECT_EQ(target(xc, DR_TYPED), rc);
  EXPECT_EQ(target(rc, DR_PRIMITIVE_OP), fc);
  EXPECT_EQ(target(fc, DR_PRIMITIVE_OF), rc);
  EXPECT_EQ(target(r, DR_PRIMITIVE_OP), f);  // the model keeps its own
  EXPECT_EQ(childNames(rc), std::vector<std::string>{"C"});
  EXPECT_EQ(target(child(rc, "C"), DR_TYPED), integer);
  EXPECT_EQ(target(xc, DR_COPY_OF), x);
  acReplaceListDestroy(list);
}

TEST_F(Copy, GenericFunctionGivesItsParametersAndResultType) {
  DeclEntity* header = genericPackage();
  DeclEntity* t = formalPrivateType(header, "T");
  DeclEntity* f = nullptr;
  acFunction(store, header, "Id", nullptr, 1, 0, 0, 0, &f);
  // For a generic function, acFunction turns the generic header itself into the function, so the
  // parameters and result are attached to header.
  ASSERT_EQ(f, header);
  acDeclFlag16Clear(store, f);
  acFunctionReturnType(store, f, t, 1, 1, "return T");
  param(f, "V", t);

  DeclEntity* inst = nullptr;
  acFunction(store, placeholder(), "Int_Id", nullptr, 1, 0, 0, 0, &inst);
  Ls* list = acReplaceListCreate();
  ac_ReplaceListAdd(store, list, t, integer);
  Ls* copies = nullptr;
  // The instance is a function of its own; it receives copies of the parameters, and its result
  // type and "return T" text are rewritten through the list.
  ASSERT_EQ(acInstantiate(store, inst, f, 0, list, 9, 1, &copies), AC_OK);
  EXPECT_EQ(childNames(inst), std::vector<std::string>{"V"});
  EXPECT_EQ(target(child(inst, "V"), DR_TYPED), integer);
  EXPECT_EQ(target(inst, DR_TYPED), integer);
  EXPECT_STREQ(inst->declText, "return integer");
  lsDestroy(copies);
  acReplaceListDestroy(list);
}

TEST_F(Copy, OnlyProgramUnitsAreCopiedForAnInstance) {
  DeclEntity* p = package("P");
  DeclEntity* x = object(p, "X", integer);
  DeclEntity* f = function(p, "F", integer);
  DeclEntity* out = reinterpret_cast<DeclEntity*>(1);
  // out is preset to a non-null value so the test can see the failing call reset it to null. An
  // object is not a program unit, so it gives AC_NOT_INSTANTIABLE.
  EXPECT_EQ(acCopyForInstance(store, p, x, 1, nullptr, 1, 1, &out), AC_NOT_INSTANTIABLE);
  EXPECT_EQ(out, nullptr);
  // The fourth argument picks the origin of the copy: 0 gives DO_UNWRITTEN and 1 gives DO_COPY.
  ASSERT_EQ(acCopyForInstance(store, p, f, 0, nullptr, 1, 1, &out), AC_OK);
  EXPECT_EQ(out->origin, DO_UNWRITTEN);
  ASSERT_EQ(acCopyForInstance(store, p, f, 1, nullptr, 1, 1, &out), AC_OK);
  EXPECT_EQ(out->origin, DO_COPY);
}

TEST_F(Copy, RecordComponentsNestAndARecordContainingItselfEnds) {
  DeclEntity* p = package("P");
  DeclEntity* inner = recordType(p, "Inner", "A");
  DeclEntity* outer = type(p, "Outer");
  // Outer is made a record before acCmponDecl so that B can be declared as one of its components.
  acTySpecRecord(store, outer, 0, 0, 0, 0, nullptr);
  DeclEntity* b = make([&](DeclEntity** o) { acCmponDecl(store, outer, 0, "B", o); });
  acTypedRelAdd(store, b, inner, 1, 1);
  // Bad input: a record with a component of its own type.
  DeclEntity* self = type(p, "Self");
  acTySpecRecord(store, self, 0, 0, 0, 0, nullptr);
  DeclEntity* s = make([&](DeclEntity** o) { acCmponDecl(store, self, 0, "S", o); });
  acTypedRelAdd(store, s, self, 1, 1);

  DeclEntity* obj = object(p, "O", outer);
  Ls* copies = nullptr;
  // Components are copied recursively under the object. B comes from Outer and A comes from B's
  // type Inner, which makes two copies. These keep the DO_SOURCE origin.
  ASSERT_EQ(acRecordComponentsCopy(store, obj, outer, 5, 2, &copies), AC_OK);
  EXPECT_EQ(lsSize(copies), 2);
  lsDestroy(copies);
  ASSERT_NE(child(obj, "B"), nullptr);
  EXPECT_NE(child(child(obj, "B"), "A"), nullptr);
  EXPECT_EQ(child(obj, "B")->origin, DO_SOURCE);

  DeclEntity* selfObj = object(p, "Z", self);
  // S is typed by its own record. Its copy is made once and the recursion stops there, so one copy
  // is listed.
  ASSERT_EQ(acRecordComponentsCopy(store, selfObj, self, 5, 2, &copies), AC_OK);
  EXPECT_EQ(lsSize(copies), 1);
  lsDestroy(copies);
}

}  // namespace
}  // namespace decltest
