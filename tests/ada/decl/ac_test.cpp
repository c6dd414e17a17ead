// The declaration store: ids, long names, relations, the pending list of
// unknown entities, and what the end of a file keeps and drops.
#include <cstring>
#include <string>

#include "ada/decl/decl_fixture.h"
#include "util/containers/hsh.h"

namespace decltest {
namespace {

class AcStore : public DeclFixture {};

TEST_F(AcStore, IdsNeverRepeatThePseudoEntities) {
  DeclEntity* op = nullptr;
  DeclEntity* en = nullptr;
  acPredefEntities(&op, &en);
  EXPECT_EQ(op->id, 1);
  EXPECT_EQ(en->id, 2);
  EXPECT_STREQ(op->name, "_predef_op_");
  EXPECT_EQ(op->kind, DK_PREDEF_OPERATOR);
  EXPECT_EQ(en->kind, DK_PREDEF_ENUM);
  EXPECT_EQ(op->origin, DO_PREDEFINED);
  // The first declaration after acInit (the fixture's library) is 3.
  EXPECT_EQ(library->id, 3);
  EXPECT_EQ(compilation->id, 4);
  DeclEntity* p = package("P");
  EXPECT_GT(p->id, 4);

  // A profile cached for a real declaration is not taken for a
  // pseudo-entity: their ids differ.
  DeclEntity* f = make([&](DeclEntity** o) { acFunction(store, p, "F", nullptr, 0, 0, 0, 0, o); });
  acFunctionReturnType(store, f, signedType(p, "T"), 5, 1, nullptr);
  EXPECT_EQ(take(al_ParamProfileSave(store, f)), "()p.t");
  EXPECT_EQ(take(al_ParamProfileSave(store, op)), "()");
}

TEST_F(AcStore, IdsStartAgainAfterFinish) {
  alDBClose(store);
  al_HashFree();
  ac_Finish();
  acInit();
  al_HashInit();
  alDBOpen(0, 0, &store);
  DeclEntity* op = nullptr;
  acPredefEntities(&op, nullptr);
  EXPECT_EQ(op->id, 1);
  acLibarary(store, "lib", &library);
  EXPECT_EQ(library->id, 3);
  acCompilation(store, library, "/src/b.adb", &compilation);
}

TEST_F(AcStore, LongNames) {
  DeclEntity* p = package("P");
  DeclEntity* anonymous = ac_DeclEntityAlloc(DK_OBJECT, p, nullptr);  // parent with a null long name below
  struct Case {
    const DeclEntity* parent;
    const char* name;
    const char* expected;
  };
  const Case cases[] = {
      {nullptr, "X", nullptr},  // no parent
      {library, "X", "X"},      // root-level parent: the plain name
      {compilation, "X", "X"},  // a unit directly in a compilation: no path
      {p, "X", "P.X"},
      {p, nullptr, "P"},        // no name: the parent's long name
      {anonymous, "X", "X"},    // parent without a long name: the plain name
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name ? c.name : "(null)");
    char* text = ac_LongnameBuild(c.parent, c.name);
    if (c.expected) {
      EXPECT_EQ(take(text), c.expected);
    } else {
      EXPECT_EQ(text, nullptr);
    }
  }
  ac_DeclEntityFree(anonymous, 0);

  // Loop and block names of any length.
  std::string name(5000, 'l');
  DeclEntity* loop = nullptr;
  acLoopStmt(store, p, name.c_str(), &loop);
  acRefOriginLink(store, loop, 9, 1);
  EXPECT_EQ(std::string(loop->longName), "P." + name);
}

TEST_F(AcStore, RelationsAndChildrenKeepOrder) {
  DeclEntity* p = package("P");
  DeclEntity* a = signedType(p, "A");
  DeclEntity* b = signedType(p, "B");
  ac_DeclRelationAdd(p, ac_DeclRefAlloc(DR_DOT, a, 1, 2));
  ac_DeclRelationAdd(p, ac_DeclRefAlloc(DR_SET, b, 3, 4));
  ac_DeclRelationAdd(p, ac_DeclRefAlloc(DR_DOT, b, 5, 6));
  EXPECT_EQ(relations(p), (std::vector<int>{DR_DOT, DR_SET, DR_DOT}));
  DeclRef* first = ac_DeclRefFind(p->relations, DR_DOT, 1);
  EXPECT_EQ(first->target, a);
  EXPECT_EQ(ac_DeclRefFindNext(first, DR_DOT, 1)->target, b);
  EXPECT_EQ(ac_DeclRefFind(p->relations, DR_DOT, DK_DISCRIMINANT), nullptr);
  EXPECT_EQ(ac_DeclRefFindTarget(p->relations, DR_DOT, b)->line, 5);
  EXPECT_EQ(items(nullptr).size(), 0u);

  Ls* children = nullptr;
  alChildDecls(store, p, 1, &children);
  EXPECT_EQ(items(children), (std::vector<DeclEntity*>{a, b}));

  // Null ends free what they are given instead of linking it.
  ac_DeclRelationAdd(nullptr, ac_DeclRefAlloc(DR_DOT, a, 0, 0));
  ac_DeclRelChildAdd(nullptr, ac_DeclRefAlloc(DR_DECLARED_IN, a, 0, 0));
  ac_DeclRelRefsAdd(nullptr, ac_DeclRefAlloc(DR_USE, a, 0, 0));
}

TEST_F(AcStore, UnknownEntitiesArePendingOnce) {
  DeclEntity* p = package("P");
  DeclEntity* unknown = nullptr;
  acUnknownEntityCreate(store, p, memString("Missing", "test"), 1, &unknown);
  acRefOriginLinkNoPos(store, unknown);
  EXPECT_STREQ(unknown->longName, "P.Missing");
  acRefAdd(store, p, unknown, DR_USE, nullptr);
  ac_DeclRelationAdd(p, ac_DeclRefAlloc(DR_DOT, unknown, 0, 0));

  Ls* pending = acPendingListTake();
  EXPECT_EQ(items(pending), (std::vector<DeclEntity*>{unknown}));
  Ls* again = acPendingListTake();
  EXPECT_EQ(lsSize(again), 0);
  lsDestroy(again);

  // An unknown entity freed before the take does not stay pending.
  DeclEntity* gone = nullptr;
  acUnknownEntityCreate(store, nullptr, memString("Gone", "test"), 0, &gone);
  EXPECT_STREQ(gone->longName, "Gone");
  DeclRef* toGone = ac_DeclRefAlloc(DR_DOT, gone, 0, 0);
  ac_DeclRelationAdd(p, toGone);
  ac_DeclRefUnlink(p->relations, toGone);
  ac_DeclRefFree(toGone, 0);
  acDeclDelete(gone);
  Ls* none = acPendingListTake();
  EXPECT_EQ(lsSize(none), 0);
  lsDestroy(none);
}

TEST_F(AcStore, RefAddMapsCodes) {
  DeclEntity* p = package("P");
  DeclEntity* t = signedType(p, "T");
  DeclEntity* c = object(p, "C", t);
  acObjectDeclInfo(store, c, 1, 0, "constant T := 1");
  DeclEntity* task = nullptr;
  acTaskSpec(store, p, "Worker", 0, nullptr, &task, nullptr);
  acRefOriginLink(store, task, 2, 1);
  DeclEntity* handlerTarget = nullptr;
  acExcptnObjectDecl(store, p, "E", &handlerTarget);
  acRefOriginLink(store, handlerTarget, 2, 1);
  struct Case {
    DeclEntity* target;
    int given;
    int stored;
  };
  const Case cases[] = {
      {handlerTarget, DR_HANDLES, DR_NONE}, {t, DR_USE, DR_REF},    {c, DR_USE, DR_USE},
      {task, DR_USE, DR_USE},               {p, DR_USE, DR_REF},    {t, DR_SET, DR_SET},
      {nullptr, DR_USE, DR_REF},
  };
  DeclEntity* from = object(p, "From", t);
  for (const Case& k : cases) {
    DeclRef* ref = nullptr;
    acRefAdd(store, from, k.target, k.given, &ref);
    ASSERT_NE(ref, nullptr);
    EXPECT_EQ(ref->relation, k.stored) << k.given;
    EXPECT_EQ(from->temp->refs->last, ref);
  }
  // Without working data nothing is recorded.
  DeclRef* none = nullptr;
  acRefAdd(store, nullptr, t, DR_USE, &none);
  EXPECT_EQ(none, nullptr);
}

// Members of a generic package keep their working data and texts; those of
// an ordinary package lose both, except constants' texts.
TEST_F(AcStore, FileFinishKeepsGenericUnitsWhole) {
  DeclEntity* header = nullptr;
  acGenericUnit(store, placeholder(), &header);
  DeclEntity* g = nullptr;
  acPackageSpec(store, header, "G", 1, 0, &g);
  ASSERT_EQ(g, header);
  DeclEntity* gt = signedType(g, "GT");
  DeclEntity* gv = object(g, "GV", gt);
  acObjectDeclInfo(store, gv, 0, 0, "GT");

  DeclEntity* p = package("P");
  DeclEntity* t = signedType(p, "T");
  DeclEntity* v = object(p, "V", t);
  acObjectDeclInfo(store, v, 0, 0, "T");
  DeclEntity* c = object(p, "C", t);
  acObjectDeclInfo(store, c, 1, 0, "constant T := 3");
  DeclEntity* body = nullptr;
  acPackageBody(store, placeholder(), "G", g, &body);  // body of a generic: kept too
  DeclEntity* local = object(body, "L", gt);
  acObjectDeclInfo(store, local, 0, 0, "GT");

  acFileFinish(compilation);

  EXPECT_NE(gv->temp, nullptr);
  EXPECT_STREQ(gv->declText, "GT");
  EXPECT_STREQ(gt->declText, "range 1 .. 10");
  EXPECT_NE(local->temp, nullptr);
  EXPECT_EQ(v->temp, nullptr);
  EXPECT_EQ(v->declText, nullptr);
  EXPECT_EQ(t->declText, nullptr);
  EXPECT_EQ(p->temp, nullptr);
  EXPECT_EQ(c->temp, nullptr);
  EXPECT_STREQ(c->declText, "constant T := 3");
  EXPECT_EQ(compilation->temp, nullptr);
  // The declarations stay in the store.
  EXPECT_EQ(t->parent, p);
}

TEST_F(AcStore, FileFinishDropsTemporaryRelations) {
  DeclEntity* p = package("P");
  DeclEntity* t = signedType(p, "T");
  DeclEntity* actual = object(p, "A", t);
  DeclEntity* formal = object(p, "F", t);
  acTypedRelAdd(store, actual, t, 1, 1);
  acInstanceFormalAdd(store, actual, formal, 2, 2);
  DeclRef* ref = nullptr;
  acRefAdd(store, p, actual, DR_USE, &ref);
  acLinkParamAdd(store, formal, ref, 3, 3);
  acDeclPairRelAdd(store, actual, t, nullptr);
  EXPECT_EQ(relations(actual), (std::vector<int>{DR_TYPED, DR_TYPED, DR_INSTANCE_FORMAL, DR_LINK_PARAM,
                                                 DR_OPERAND_LEFT}));
  acFileFinish(compilation);
  EXPECT_EQ(relations(actual), (std::vector<int>{DR_TYPED, DR_TYPED, DR_OPERAND_LEFT}));
  // The list's end is right: a new relation follows the kept ones.
  acTypedRelAdd(store, actual, formal, 4, 4);
  EXPECT_EQ(relations(actual), (std::vector<int>{DR_TYPED, DR_TYPED, DR_OPERAND_LEFT, DR_TYPED}));

  // A list holding only temporary relations ends empty and still appends.
  acInstanceFormalAdd(store, formal, actual, 5, 5);
  acFileFinish(compilation);
  EXPECT_TRUE(relations(formal).size() == 1u && relations(formal)[0] == DR_TYPED);
  acInstanceFormalAdd(store, t, actual, 6, 6);
  acFileFinish(compilation);
  EXPECT_EQ(t->relations->first, nullptr);
  EXPECT_EQ(t->relations->last, nullptr);
  acTypedRelAdd(store, t, formal, 7, 7);
  EXPECT_EQ(relations(t), (std::vector<int>{DR_TYPED}));
}

TEST_F(AcStore, DeletionAtFileEndUnlinksAndRelinks) {
  DeclEntity* p = package("P");
  DeclEntity* a = signedType(p, "A");
  DeclEntity* b = signedType(p, "B");
  object(b, "Inner", a);  // freed with b
  acDeleteAtFileEnd(b);
  acDeleteAtFileEnd(b);  // once only
  acFileFinish(compilation);
  Ls* children = nullptr;
  alChildDecls(store, p, 1, &children);
  EXPECT_EQ(items(children), (std::vector<DeclEntity*>{a}));
  EXPECT_EQ(p->children->last->target, a);

  // Remove the last child, then add a new one.
  acDeleteAtFileEnd(a);
  acFileFinish(compilation);
  EXPECT_EQ(p->children->first, nullptr);
  EXPECT_EQ(p->children->last, nullptr);
  DeclEntity* c = nullptr;
  acSubtype(store, p, "C", &c);
  acRefOriginLink(store, c, 8, 1);
  alChildDecls(store, p, 1, &children);
  EXPECT_EQ(items(children), (std::vector<DeclEntity*>{c}));
}

TEST_F(AcStore, TrivialActionsAndAccessors) {
  DeclEntity* lib = nullptr;
  acLibraryEntity(&lib);
  EXPECT_EQ(lib, library);
  DeclEntity* second = nullptr;  // the first library stays until the end of the run
  acLibarary(store, "other", &second);
  acLibraryEntity(&lib);
  EXPECT_EQ(lib, second);
  EXPECT_EQ(compilation->parent, library);
  EXPECT_EQ(library->kind, DK_LIBRARY);
  int word = 7;
  EXPECT_EQ(ac_OutZero(&word), 0);
  EXPECT_EQ(word, 0);
  EXPECT_EQ(ac_OutSetValue(&word, 5), 0);
  EXPECT_EQ(word, 5);
  DeclEntity* out = library;
  EXPECT_EQ(ac_OutClear(&out), 0);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(ac_ErrSet(151), 151);
  EXPECT_EQ(ac_ErrGet(), 151);
  EXPECT_EQ(ac_Nop(), 0);
  EXPECT_EQ(ac_ErrGet(), 0);
  DeclEntity* attr = nullptr;
  acAttribute(store, "First", &attr);
  EXPECT_EQ(attr->kind, DK_ATTRIBUTE);
  EXPECT_EQ(attr->parent, nullptr);
  EXPECT_EQ(lsSize(ac_AttributeList()), 1);
}

}  // namespace
}  // namespace decltest
