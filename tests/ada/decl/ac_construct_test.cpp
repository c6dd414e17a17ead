// The constructors: program units and their reuse of placeholders and
// generic headers, stubs and subunits, types, partial views, operations of
// types, renamings, with and use clauses, metrics and control-flow graphs.
#include <cstring>
#include <string>

#include "ada/decl/decl_fixture.h"
#include "lang/metrics/cgraph.h"

namespace decltest {
namespace {

// Adds no members; store, library, compilation and the helpers such as package, type, make, flag,
// target and relations come from DeclFixture.
class AcConstruct : public DeclFixture {};

TEST_F(AcConstruct, PlaceholderBecomesLibraryProcedure) {
  DeclEntity* ph = placeholder();
  DeclEntity* p = nullptr;
  // A placeholder given as parent is itself turned into the procedure, so no new entity is made;
  // as a library unit its long name is only "P".
  acProcedure(store, ph, "P", nullptr, 1, 0, &p);
  EXPECT_EQ(p, ph);
  EXPECT_EQ(p->kind, DK_PROCEDURE_BODY);
  EXPECT_STREQ(p->name, "P");
  EXPECT_STREQ(p->longName, "P");
  EXPECT_TRUE(flag(p, DF_LIBRARY_UNIT));
  EXPECT_FALSE(flag(p, DF_FORMAL));
  // Linked again at its new position: still one child of the compilation.
  acRefOriginLink(store, p, 5, 2);
  Ls* units = nullptr;
  // The compilations' units are expected to hold p exactly once after the relinking, and the first
  // child's line is the 5 given to acRefOriginLink.
  alCompilationUnits(store, alCompilationsList(store), &units);
  EXPECT_EQ(items(units), (std::vector<DeclEntity*>{p}));
  EXPECT_EQ(compilation->children->first->line, 5);
  // Nested: a new declaration under the unit.
  DeclEntity* q = nullptr;
  // With a real unit as parent, acProcedure makes a new entity, and the long name joins the
  // parent's name and the child's name with a dot.
  acProcedure(store, p, "Q", nullptr, 0, 0, &q);
  acRefOriginLink(store, q, 3, 4);
  EXPECT_NE(q, p);
  EXPECT_STREQ(q->longName, "P.Q");
  EXPECT_EQ(q->parent, p);
}

TEST_F(AcConstruct, GenericProcedureReusesItsHeader) {
  DeclEntity* header = nullptr;
  // acGenericUnit turns the placeholder into an unnamed generic header, with its formal part
  // marked open.
  acGenericUnit(store, placeholder(), &header);
  EXPECT_EQ(header->kind, DK_GENERIC_HEADER);
  EXPECT_TRUE(flag(header, DF_GENERIC));
  EXPECT_TRUE(flag(header, DF_FORMAL_OPEN));
  EXPECT_EQ(header->name, nullptr);

  DeclEntity* formalObject = nullptr;
  // Created while the formal part is open, the parameter is flagged both as a formal and as part
  // of the formal part.
  acParamDeclCreate(store, header, 0, "Size", &formalObject);
  acRefOriginLink(store, formalObject, 2, 1);
  EXPECT_TRUE(flag(formalObject, DF_FORMAL));
  EXPECT_TRUE(flag(formalObject, DF_IN_FORMAL_PART));

  DeclEntity* q = nullptr;  // a formal subprogram: new, under the header
  // With the 0, 1 arguments the procedure is new and formal, whereas with 1, 0 below the header
  // itself becomes the generic body and keeps DF_GENERIC.
  acProcedure(store, header, "Q", nullptr, 0, 1, &q);
  acRefOriginLink(store, q, 3, 1);
  EXPECT_NE(q, header);
  EXPECT_EQ(q->parent, header);
  EXPECT_TRUE(flag(q, DF_FORMAL));

  DeclEntity* p = nullptr;
  acProcedure(store, header, "P", nullptr, 1, 0, &p);
  EXPECT_EQ(p, header);
  EXPECT_EQ(p->kind, DK_PROCEDURE_BODY);
  EXPECT_STREQ(p->name, "P");
  EXPECT_STREQ(p->longName, "P");  // neither the header nor the file's path shows
  EXPECT_TRUE(flag(p, DF_GENERIC));

  // Clearing the flag closes the formal part, so the parameter X created next is not a formal.
  acDeclFlag16Clear(store, p);
  EXPECT_FALSE(flag(p, DF_FORMAL_OPEN));
  DeclEntity* local = nullptr;  // after the formal part: not a formal
  acParamDeclCreate(store, p, 0, "X", &local);
  acRefOriginLink(store, local, 4, 1);
  EXPECT_FALSE(flag(local, DF_FORMAL));

  // A nested generic: the header's parent gives the long name.
  DeclEntity* pkg = package("Outer");
  DeclEntity* inner = nullptr;
  acGenericUnit(store, pkg, &inner);
  acRefOriginLink(store, inner, 5, 1);
  DeclEntity* g = nullptr;
  // The function reuses the inner header, and its long name comes from the header's parent
  // package.
  acFunction(store, inner, "G", nullptr, 0, 0, 0, 0, &g);
  EXPECT_EQ(g, inner);
  EXPECT_EQ(g->kind, DK_FUNCTION_BODY);
  EXPECT_STREQ(g->longName, "Outer.G");
}

TEST_F(AcConstruct, UnitKinds) {
  DeclEntity* pkg = package("Pkg");
  DeclEntity *taskType = nullptr, *task = nullptr, *protType = nullptr, *prot = nullptr, *entry = nullptr;
  // The fourth argument chooses between the type form and the single form, as the expected kinds
  // show.
  acTaskSpec(store, pkg, "TT", 1, nullptr, &taskType, nullptr);
  acTaskSpec(store, pkg, "T", 0, nullptr, &task, nullptr);
  acProtectedSpec(store, pkg, "PT", 1, nullptr, &protType, nullptr);
  acProtectedSpec(store, pkg, "PO", 0, nullptr, &prot, nullptr);
  acEntry(store, prot, "E", &entry, nullptr);
  for (DeclEntity* d : {taskType, task, protType, prot, entry}) acRefOriginLink(store, d, 1, 1);
  EXPECT_EQ(taskType->kind, DK_TASK_TYPE_SPEC);
  EXPECT_EQ(task->kind, DK_TASK_SPEC);
  EXPECT_EQ(protType->kind, DK_PROTECTED_TYPE_SPEC);
  EXPECT_EQ(prot->kind, DK_PROTECTED_SPEC);

  DeclEntity* body = nullptr;
  // The package body completes pkg and is the parent of every body made in the table loop.
  acPackageBody(store, placeholder(), "Pkg", pkg, &body);
  struct Case {
    int (*make)(ALStore*, DeclEntity*, const char*, DeclEntity*, DeclEntity**, DeclEntity**);
    DeclEntity* spec;
    int kind;
  };
  // Each row pairs a body constructor with the spec it completes and the body kind expected.
  const Case cases[] = {
      {acTaskBody, taskType, DK_TASK_TYPE_BODY},         {acTaskBody, task, DK_TASK_BODY},
      {acProtectedBody, protType, DK_PROTECTED_TYPE_BODY}, {acProtectedBody, prot, DK_PROTECTED_BODY},
      {acEntryBody, entry, DK_ENTRY_BODY},
  };
  for (const Case& c : cases) {
    DeclEntity *out = nullptr, *out2 = nullptr;
    // The body is given its spec's name; both outputs are expected to be the same entity, linked
    // by DR_COMPLETES to the spec.
    c.make(store, body, c.spec->name, c.spec, &out, &out2);
    acRefOriginLink(store, out, 2, 1);
    EXPECT_EQ(out->kind, c.kind);
    EXPECT_EQ(out2, out);
    EXPECT_EQ(target(out, DR_COMPLETES), c.spec);
    EXPECT_NE(out->temp->cfg, nullptr);  // bodies get a control-flow graph
  }
  EXPECT_EQ(body->kind, DK_PACKAGE_BODY);
  EXPECT_EQ(target(body, DR_COMPLETES), pkg);
  EXPECT_NE(body->temp->cfg, nullptr);

  DeclEntity *op = nullptr, *en = nullptr;
  // A quoted operator name with 1 in the fifth argument becomes a predefined operator of
  // predefined origin; with 1 in the sixth, "Red" becomes a predefined enumeration.
  acFunction(store, pkg, "\"+\"", nullptr, 1, 0, 0, 0, &op);
  acFunction(store, pkg, "Red", nullptr, 0, 1, 0, 0, &en);
  for (DeclEntity* d : {op, en}) acRefOriginLink(store, d, 1, 1);
  EXPECT_EQ(op->kind, DK_PREDEF_OPERATOR);
  EXPECT_EQ(en->kind, DK_PREDEF_ENUM);
  EXPECT_EQ(op->origin, DO_PREDEFINED);
}

TEST_F(AcConstruct, SpecStubAndSubunit) {
  DeclEntity* p = package("P");
  struct Case {
    int before;
    int spec;  // after acSubprogramSpecSet
    int stub;
    int subunit;
  };
  // acSubprogramSpecSet turns only function and procedure bodies into specs; the other body kinds
  // stay as they are, and each kind has its own stub and subunit kind.
  const Case cases[] = {
      {DK_FUNCTION_BODY, DK_FUNCTION_SPEC, DK_FUNCTION_STUB, DK_FUNCTION_SUBUNIT},
      {DK_PROCEDURE_BODY, DK_PROCEDURE_SPEC, DK_PROCEDURE_STUB, DK_PROCEDURE_SUBUNIT},
      {DK_PACKAGE_BODY, DK_PACKAGE_BODY, DK_PACKAGE_STUB, DK_PACKAGE_SUBUNIT},
      {DK_TASK_BODY, DK_TASK_BODY, DK_TASK_STUB, DK_TASK_SUBUNIT},
      {DK_TASK_TYPE_BODY, DK_TASK_TYPE_BODY, DK_TASK_TYPE_STUB, DK_TASK_TYPE_SUBUNIT},
      {DK_PROTECTED_BODY, DK_PROTECTED_BODY, DK_PROTECTED_STUB, DK_PROTECTED_SUBUNIT},
      {DK_PROTECTED_TYPE_BODY, DK_PROTECTED_TYPE_BODY, DK_PROTECTED_TYPE_STUB, DK_PROTECTED_TYPE_SUBUNIT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    // The entity is made with acSubtype, and its kind is overwritten so each constructor sees
    // every starting kind; the kind is reset before each call because each call rewrites it.
    DeclEntity* d = make([&](DeclEntity** o) { acSubtype(store, p, "U", o); });
    d->kind = c.before;
    // The 1 sets DF_ABSTRACT along with the kind change.
    acSubprogramSpecSet(store, d, 1, 0);
    EXPECT_EQ(d->kind, c.spec);
    EXPECT_TRUE(flag(d, DF_ABSTRACT));
    d->kind = c.before;
    acBodyStub(store, d);
    EXPECT_EQ(d->kind, c.stub);
    d->kind = c.before;
    DeclEntity* parentBody = package("Parent");
    // As a subunit of the body "Parent", the declaration's long name becomes "Parent.U".
    acSubunit(store, 0, d, parentBody, 7, 3, d);
    EXPECT_EQ(d->kind, c.subunit);
    EXPECT_STREQ(d->longName, "Parent.U");
  }
  // After the stubs made in the loop, the enclosing package p carries DF_HAS_STUB.
  EXPECT_TRUE(flag(p, DF_HAS_STUB));

  // The telling cases: a package body stub and a procedure subunit.
  DeclEntity* outer = nullptr;
  acPackageBody(store, placeholder(), "Outer", nullptr, &outer);
  DeclEntity* stub = nullptr;
  acProcedure(store, outer, "S", nullptr, 0, 0, &stub);
  acRefOriginLink(store, stub, 2, 1);
  acBodyStub(store, stub);
  EXPECT_EQ(stub->kind, DK_PROCEDURE_STUB);
  EXPECT_TRUE(flag(outer, DF_HAS_STUB));
  DeclEntity* sub = nullptr;
  acProcedure(store, placeholder(), "S", nullptr, 0, 0, &sub);
  // The subunit's first relation carries the position 1, 11 given here, and DR_SUBUNIT_STUB points
  // back at the stub.
  acSubunit(store, 0, sub, outer, 1, 11, stub);
  EXPECT_EQ(sub->kind, DK_PROCEDURE_SUBUNIT);
  EXPECT_EQ(target(sub, DR_SEPARATE_FROM), outer);
  EXPECT_EQ(sub->relations->first->line, 1);
  EXPECT_EQ(sub->relations->first->column, 11);
  EXPECT_EQ(target(sub, DR_SUBUNIT_STUB), stub);
  EXPECT_STREQ(sub->longName, "Outer.S");
  // Missing pieces: nothing happens.
  DeclEntity* lone = make([&](DeclEntity** o) { acProcedure(store, p, "L", nullptr, 0, 0, o); });
  // With no stub given, the subunit call leaves the kind and the relations untouched.
  acSubunit(store, 0, lone, outer, 1, 1, nullptr);
  EXPECT_EQ(lone->kind, DK_PROCEDURE_BODY);
  EXPECT_EQ(lone->relations, nullptr);

  DeclEntity* child = package("Child");
  // A child library unit takes its parent's name as a prefix and gets DR_CHILD_OF.
  acChildLibUnit(store, 0, child, outer, 1, 7);
  EXPECT_STREQ(child->longName, "Outer.Child");
  EXPECT_EQ(target(child, DR_CHILD_OF), outer);
}

TEST_F(AcConstruct, EnumerationLiterals) {
  DeclEntity* p = package("P");
  struct Case {
    std::vector<const char*> literals;
    bool character;
  };
  // DF_CHARACTER is expected for lists holding a one-character literal such as 'A' or ''', and not
  // for lists of 'AB' and '' or of names only.
  const Case cases[] = {
      {{"'A'", "B"}, true},
      {{"Red", "Green"}, false},
      {{"'''"}, true},
      {{"'AB'", "''"}, false},
  };
  for (const Case& c : cases) {
    // A fresh type per case keeps the literal counts of different cases apart.
    DeclEntity* t = type(p, "E");
    acTySpecEnum(store, t, "(...)", nullptr);
    for (const char* lit : c.literals) {
      DeclEntity* l = nullptr;
      // Each literal is parented under the type and typed by it, and alEnumLiterals later lists
      // one entry per literal.
      acEnumLit(store, 0, t, lit, 5, 2, &l, nullptr);
      acRefOriginLink(store, l, 5, 2);
      EXPECT_EQ(l->parent, t);
      EXPECT_EQ(target(l, DR_TYPED), t);
    }
    EXPECT_EQ(t->kind, DK_ENUM_TYPE);
    EXPECT_EQ(flag(t, DF_CHARACTER), c.character) << c.literals[0];
    Ls* lits = nullptr;
    alEnumLiterals(store, t, &lits);
    EXPECT_EQ(items(lits).size(), c.literals.size());
  }
}

TEST_F(AcConstruct, PartialViews) {
  DeclEntity* p = package("P");
  DeclEntity* t = signedType(p, "T");
  DeclEntity* c = object(p, "C", t);
  // The 1, 0 arguments with "constant T" make C a constant.
  acObjectDeclInfo(store, c, 1, 0, "constant T");
  EXPECT_EQ(c->kind, DK_CONSTANT);
  DeclEntity* full = nullptr;
  // Passing c as the earlier view turns c into a deferred constant, and the two views are linked
  // both ways.
  acObjectDecl(store, p, "C", c, &full);
  acRefOriginLink(store, full, 9, 1);
  EXPECT_EQ(c->kind, DK_DEFERRED_CONSTANT);
  EXPECT_EQ(target(full, DR_PARTIAL_VIEW), c);
  EXPECT_EQ(target(c, DR_FULL_VIEW), full);

  // A private type completed in the package body: recorded in the table,
  // found through the context of the current unit.
  DeclEntity* priv = type(p, "Hidden");
  DeclEntity* body = nullptr;
  acPackageBody(store, placeholder(), "P", p, &body);
  DeclEntity* incomplete = type(p, "Inc");
  DeclEntity* completion = nullptr;
  // A completion in the body links only to its partial view; the incomplete type gets no
  // DR_FULL_VIEW and is reached through alOtherView instead.
  acType(store, body, "Inc", 0, incomplete, &completion, nullptr);
  acRefOriginLink(store, completion, 12, 1);
  acTySpecRecord(store, completion, 0, 0, 0, 0, nullptr);
  EXPECT_EQ(target(completion, DR_PARTIAL_VIEW), incomplete);
  EXPECT_EQ(target(incomplete, DR_FULL_VIEW), nullptr);
  // Static, so the lambda can read it without a capture; each assignment below changes what the
  // context function returns.
  static DeclEntity* context = nullptr;
  acContextDeclFnSet([] { return context; });
  DeclEntity* view = nullptr;
  context = nullptr;
  // With no context nothing is found; with the body as context the completion is found.
  alOtherView(store, incomplete, &view);
  EXPECT_EQ(view, nullptr);
  context = body;
  alOtherView(store, incomplete, &view);
  EXPECT_EQ(view, completion);
  context = p;
  alOtherView(store, incomplete, &view);
  EXPECT_EQ(view, nullptr);  // another unit's table
  // Cleared so that later code no longer gets this test's body as context.
  acContextDeclFnSet(nullptr);
  // priv still has no full view here; the task type W below gives it one.
  EXPECT_EQ(target(priv, DR_FULL_VIEW), nullptr);

  // Discriminants compare the records' scopes.
  DeclEntity* rec = type(p, "R");
  DeclEntity* d1 = make([&](DeclEntity** o) { acDiscrimDecl(store, rec, "D", nullptr, o); });
  DeclEntity* rec2 = type(p, "R");
  // Although rec and rec2 are different types, passing d1 as the earlier discriminant makes d2 its
  // full view.
  DeclEntity* d2 = make([&](DeclEntity** o) { acDiscrimDecl(store, rec2, "D", d1, o); });
  EXPECT_EQ(target(d1, DR_FULL_VIEW), d2);

  DeclEntity* task = make([&](DeclEntity** o) { acTaskSpec(store, p, "W", 1, priv, o, nullptr); });
  EXPECT_EQ(target(task, DR_PARTIAL_VIEW), priv);
  EXPECT_EQ(target(priv, DR_FULL_VIEW), task);
}

TEST_F(AcConstruct, StatementsAndHandlers) {
  DeclEntity* proc = make([&](DeclEntity** o) { acProcedure(store, package("P"), "Run", nullptr, 0, 0, o); });
  // A null loop name gives "(unnamed_loop)", and an empty block name gives "(unnamed_block)".
  DeclEntity* loop = make([&](DeclEntity** o) { acLoopStmt(store, proc, nullptr, o); });
  DeclEntity* named = make([&](DeclEntity** o) { acLoopStmt(store, proc, "Outer", o); });
  DeclEntity* block = make([&](DeclEntity** o) { acBlockStmt(store, proc, "", o, nullptr); });
  EXPECT_STREQ(loop->name, "(unnamed_loop)");
  EXPECT_STREQ(loop->longName, "P.Run.(unnamed_loop)");
  EXPECT_STREQ(named->longName, "P.Run.Outer");
  EXPECT_STREQ(block->longName, "P.Run.(unnamed_block)");

  DeclEntity* err = make([&](DeclEntity** o) { acExcptnObjectDecl(store, proc, "Oops", o); });
  acExceptionKindSet(store, err);
  DeclEntity* err2 = make([&](DeclEntity** o) { acExcptnObjectDecl(store, proc, "Other", o); });
  acExceptionKindSet(store, err2);
  // The list holds copies of the two pointers and is destroyed right after the handler is built;
  // the checks that follow run without it.
  Ls* list = lsCBNew(lsCBFree);
  for (DeclEntity* e : {err, err2}) lsInsert(list, LS_LAST, memCopy(&e, sizeof e, "test"));
  DeclEntity* handler = make([&](DeclEntity** o) { acExceptionHandler(store, block, list, 0, 20, 3, o); });
  lsDestroy(list);
  // The handler has no name and takes the long name of its block, with one DR_HANDLES for each
  // listed exception.
  EXPECT_EQ(handler->name, nullptr);
  EXPECT_STREQ(handler->longName, "P.Run.(unnamed_block)");
  EXPECT_EQ(relations(handler), (std::vector<int>{DR_HANDLES, DR_HANDLES}));
  // The implicit raise gives one DR_IMPLICIT_RAISE per handled exception, and the last one targets
  // err2, the last exception in the list.
  acImplicitRaiseAdd(store, handler, 21, 4);
  EXPECT_EQ(relations(handler, true), (std::vector<int>{DR_IMPLICIT_RAISE, DR_IMPLICIT_RAISE}));
  EXPECT_EQ(handler->temp->refs->last->target, err2);

  // The loop parameter's relation carries the column 7 passed here.
  DeclEntity* it = make([&](DeclEntity** o) { acIteration(store, loop, "I", signedType(proc, "Idx"), 6, 7, o); });
  EXPECT_EQ(it->kind, DK_LOOP_PARAM);
  EXPECT_EQ(it->relations->first->column, 7);

  // Control-flow graphs: bodies found from inside through the parents.
  acCfgCreate(store, proc);
  CGraph* graph = proc->temp->cfg;
  ASSERT_NE(graph, nullptr);
  // A second create keeps the same graph.
  acCfgCreate(store, proc);
  EXPECT_EQ(proc->temp->cfg, graph);
  EXPECT_EQ(alCfgOf(it), graph);
  // With an IF node and its END_IF, the complexity is expected to be at least 1.
  graph->AddNode(CGRAPH_IF, nullptr, nullptr, nullptr);
  graph->AddNode(CGRAPH_END_IF, nullptr, nullptr, nullptr);
  EXPECT_GE(graph->GetComplexity(), 1);
}

TEST_F(AcConstruct, TypesAndTheirRelations) {
  DeclEntity* p = package("P");
  DeclEntity* base = signedType(p, "Base");
  DeclEntity* derived = type(p, "Derived");
  // Deriving from Base records it both as the derivation and as the base type.
  acTySpecDerived(store, derived, 0, 0, "new Base", base, 4, 2, nullptr);
  EXPECT_EQ(derived->kind, DK_DERIVED_TYPE);
  EXPECT_EQ(target(derived, DR_DERIVE), base);
  EXPECT_EQ(target(derived, DR_BASE_TYPE), base);

  DeclEntity* sub1 = make([&](DeclEntity** o) { acSubtype(store, p, "S1", o); });
  acSubtypeMark(store, sub1, "Derived range 1 .. 2", derived, 5, 1);
  DeclEntity* sub2 = make([&](DeclEntity** o) { acSubtype(store, p, "S2", o); });
  // The subtype of a subtype derives from the mark it names, sub1, while DR_SUBTYPE_MARK and
  // DR_BASE_TYPE resolve to sub1's mark and to Base.
  acSubtypeMark(store, sub2, "S1", sub1, 6, 1);
  EXPECT_EQ(target(sub2, DR_DERIVE), sub1);
  EXPECT_EQ(target(sub2, DR_SUBTYPE_MARK), derived);
  EXPECT_EQ(target(sub2, DR_BASE_TYPE), base);
  EXPECT_STREQ(sub2->declText, "S1");

  DeclEntity* rec = type(p, "Rec");
  // 1, 1, 1, 0 set the abstract, tagged and limited flags; a record gets no declText.
  acTySpecRecord(store, rec, 1, 1, 1, 0, nullptr);
  EXPECT_EQ(rec->kind, DK_RECORD_TYPE);
  EXPECT_EQ(rec->declText, nullptr);
  EXPECT_TRUE(flag(rec, DF_ABSTRACT) && flag(rec, DF_TAGGED) && flag(rec, DF_LIMITED));
  DeclEntity* cw = type(p, "Rec'Class");
  acClassWideType(store, nullptr, nullptr, cw);
  acClassWideLink(store, rec, cw);
  EXPECT_EQ(cw->kind, DK_CLASS_WIDE_TYPE);
  EXPECT_TRUE(flag(cw, DF_IMPLICIT) && flag(cw, DF_TAGGED));
  DeclEntity* ext = type(p, "Ext");
  acTySpecDerived(store, ext, 0, 1, "new Rec with null record", rec, 8, 1, nullptr);
  // The second add of the same parent is expected to add no second DR_PARENT_CLASS_WIDE.
  acClassWideParentAdd(store, ext, rec);
  acClassWideParentAdd(store, ext, rec);
  EXPECT_EQ(relations(ext), (std::vector<int>{DR_DERIVE, DR_BASE_TYPE, DR_PARENT_CLASS_WIDE}));
  DeclEntity* sub3 = make([&](DeclEntity** o) { acSubtype(store, p, "S3", o); });
  acSubtypeMark(store, sub3, "Rec", rec, 9, 1);
  EXPECT_TRUE(flag(sub3, DF_TAGGED));

  DeclEntity* iface = type(p, "I");
  // With all four arguments set, the interface gets the five flags checked; with all zero, only
  // DF_TAGGED is set.
  acTySpecInterface(store, iface, 1, 1, 1, 1);
  EXPECT_EQ(iface->kind, DK_INTERFACE_TYPE);
  for (int bit : {DF_LIMITED, DF_TAGGED, DF_TASK, DF_PROTECTED, DF_SYNCHRONIZED}) EXPECT_TRUE(flag(iface, bit));
  DeclEntity* plain = type(p, "J");
  acTySpecInterface(store, plain, 0, 0, 0, 0);
  EXPECT_EQ(plain->flags, 1u << DF_TAGGED);
  // The progenitor is recorded as one more DR_DERIVE at the end of ext's relations; the
  // non-interface Base adds nothing.
  acProgenitorAdd(store, ext, iface, 10, 1);
  acProgenitorAdd(store, ext, base, 10, 1);  // not an interface: ignored
  EXPECT_EQ(relations(ext).back(), DR_DERIVE);
  DeclEntity* fromIface = type(p, "K");
  // Deriving from an interface records only DR_DERIVE, with no base type.
  acTySpecDerived(store, fromIface, 0, 1, "new I", iface, 11, 1, nullptr);
  EXPECT_EQ(relations(fromIface), (std::vector<int>{DR_DERIVE}));

  DeclEntity* access = type(p, "Callback");
  acTySpecAccessSubprog(store, access, 1, "access procedure", nullptr);
  EXPECT_TRUE(flag(access, DF_PROTECTED));
  DeclEntity* formalT = type(p, "F");
  acTySpecFormal(store, formalT, 3, "delta <>", nullptr);
  EXPECT_EQ(formalT->kind, DK_FORMAL_DELTA_TYPE);
  EXPECT_TRUE(flag(formalT, DF_FORMAL));
  DeclEntity* priv = type(p, "Priv");
  acPrivateType(store, priv, 0, 0, 1, 1, 0, nullptr);
  EXPECT_EQ(priv->kind, DK_PRIVATE_TYPE);
  DeclEntity* extension = type(p, "Ext");
  // A tagged record kind on a type gives a private extension; a null type gives 0.
  acTaggedRecordKind(store, extension);
  EXPECT_EQ(extension->kind, DK_PRIVATE_EXTENSION);
  EXPECT_EQ(acTaggedRecordKind(store, nullptr), 0);

  DeclEntity* arr = type(p, "Matrix");
  Ls* indexes = lsCBNew(lsCBFree);
  for (DeclEntity* i : {sub1, base}) lsInsert(indexes, LS_LAST, memCopy(&i, sizeof i, "test"));
  // The index list holds sub1 and Base; alIndexBaseType maps sub1 to Derived, the type it marks,
  // and Base to itself.
  acTySpecArray(store, arr, indexes, 0, 0, "1 .. 2, 1 .. 10", "array (S1, Base) of Base", 1, nullptr);
  lsDestroy(indexes);
  EXPECT_TRUE(flag(arr, DF_CONSTRAINED));
  EXPECT_EQ(take(alDeclInfoText(arr, "INDEX_RANGES")), "1 .. 2, 1 .. 10");
  Ls* idx = nullptr;
  alIndexBaseType(store, arr, &idx);
  EXPECT_EQ(values(idx), (std::vector<DeclEntity*>{derived, base}));  // type marks

  DeclEntity* num = object(p, "N", nullptr);
  DeclEntity* uint = signedType(p, "universal_integer");
  acUniversalIntegerSet(store, uint);
  // After the named number is set against universal_integer, num becomes a number and uint a
  // predefined universal integer.
  acNamedNumberSet(store, uint, num);
  acStaticValueSet(store, num, 0, 0, 42.5);
  EXPECT_EQ(num->kind, DK_NUMBER);
  EXPECT_EQ(uint->kind, DK_UNIVERSAL_INTEGER);
  EXPECT_EQ(uint->origin, DO_PREDEFINED);
  EXPECT_TRUE(flag(num, DF_STATIC));
  EXPECT_EQ(num->value, 42.5);
  // 64.9 is stored as "64", and 1e300 as "2147483647", the largest int.
  acSizeInfoAdd(store, arr, 0, 64.9);
  acComponentSizeInfoAdd(store, arr, 0, 1e300);
  EXPECT_EQ(take(alDeclInfoText(arr, "size")), "64");
  EXPECT_EQ(take(alDeclInfoText(arr, "cmpon_size")), "2147483647");
}

// A primitive function of a type of the same package spec gets 135 twice
// (parameter and result); the type gets 134 twice.
TEST_F(AcConstruct, PrimitiveOperations) {
  DeclEntity* p = package("P");
  DeclEntity* t = signedType(p, "T");
  DeclEntity* f = make([&](DeclEntity** o) { acFunction(store, p, "F", nullptr, 0, 0, 0, 0, o); });
  acSubprogramSpecSet(store, f, 0, 0);
  param(f, "X", t);
  // The return type gives 0 here, after the spec is set and the parameter X of type T is added.
  EXPECT_EQ(acFunctionReturnType(store, f, t, 4, 20, "T"), 0);
  EXPECT_EQ(relations(f), (std::vector<int>{DR_PRIMITIVE_OF, DR_TYPED, DR_PRIMITIVE_OF}));
  EXPECT_EQ(relations(t), (std::vector<int>{DR_PRIMITIVE_OP, DR_PRIMITIVE_OP}));

  // In a body the relations are the scope operations, and a result adds none.
  DeclEntity* body = nullptr;
  acPackageBody(store, placeholder(), "Q", nullptr, &body);
  DeclEntity* bt = signedType(body, "BT");
  DeclEntity* g = make([&](DeclEntity** o) { acFunction(store, body, "G", nullptr, 0, 0, 0, 0, o); });
  // The 3 passed to param gives an in out parameter, as the check on g's first child shows.
  param(g, "Y", bt, 3);
  acFunctionReturnType(store, g, bt, 5, 1, nullptr);
  EXPECT_EQ(relations(bt), (std::vector<int>{DR_SCOPE_OP}));
  EXPECT_EQ(relations(g), (std::vector<int>{DR_SCOPE_OP_OF, DR_TYPED}));
  EXPECT_EQ(g->children->first->target->kind, DK_PARAM_IN_OUT);

  // A type of another scope: no operation relations.
  DeclEntity* h = make([&](DeclEntity** o) { acFunction(store, body, "H", nullptr, 0, 0, 0, 0, o); });
  // h is in body Q while T belongs to spec P, so the parameter adds no operation relation.
  param(h, "Z", t, 4);
  EXPECT_EQ(relations(h), std::vector<int>{});

  // The dropped parameters leave the profile, but a relation that targets
  // one (a default's Set Init from the subprogram) still reads it: they
  // are freed only when the store finishes.
  DeclEntity* z2 = param(h, "Z2", t, 4);
  DeclRef* setInit = nullptr;
  ASSERT_EQ(acRefAdd(store, h, z2, 159, &setInit), 0);
  acParamChildrenDrop(h);
  Ls* params = nullptr;
  // With 1, alParams lists the profile, which is empty after the drop.
  alParams(store, h, 1, &params);
  EXPECT_EQ(items(params).size(), 0u);
  ASSERT_NE(setInit, nullptr);
  EXPECT_STREQ(setInit->target->name, "Z2");
}

TEST_F(AcConstruct, CallReferences) {
  DeclEntity* p = package("P");
  DeclEntity* callee = make([&](DeclEntity** o) { acProcedure(store, p, "Callee", nullptr, 0, 0, o); });
  DeclEntity* caller = make([&](DeclEntity** o) { acProcedure(store, p, "Caller", nullptr, 0, 0, o); });
  struct Case {
    int dispatching;
    int indirect;
    int code;
  };
  // The two flags choose among the four call relations.
  const Case cases[] = {{0, 0, DR_CALL}, {1, 0, DR_DISPATCH_CALL}, {0, 1, DR_INDIRECT_CALL},
                        {1, 1, DR_DISPATCH_INDIRECT_CALL}};
  for (const Case& c : cases) {
    DeclRef* ref = nullptr;
    acCallRefAdd(store, caller, callee, c.dispatching, c.indirect, &ref);
    ASSERT_NE(ref, nullptr);
    EXPECT_EQ(ref->relation, c.code);
    EXPECT_EQ(ref->target, callee);
  }
  DeclRef* viaAccess = nullptr;
  acCallRefAdd(store, caller, callee, 0, 0, &viaAccess);
  acRefPositionSet(store, viaAccess, 12, 8);
  // The call reference becomes DR_NONE, and a DR_CALL_ACCESS to the same callee at position 12, 8
  // is appended to the caller's references.
  acCallAccessRefAdd(store, caller, viaAccess);
  EXPECT_EQ(viaAccess->relation, DR_NONE);
  const DeclRef* last = caller->temp->refs->last;
  EXPECT_EQ(last->relation, DR_CALL_ACCESS);
  EXPECT_EQ(last->target, callee);
  EXPECT_EQ(last->line, 12);
  EXPECT_EQ(last->column, 8);

  acLinkParamRefAdd(store, caller, viaAccess, 13, 2);
  EXPECT_EQ(target(caller, DR_LINK_PARAM_REF), callee);
  acAccessAttrAdd(store, caller, callee, 14, 1);
  acAccessAttrTypedAdd(store, callee, p, 14, 1);
  EXPECT_EQ(target(caller, DR_ACCESS_ATTR), callee);
  EXPECT_EQ(target(callee, DR_ACCESS_ATTR_TYPED), p);
  acInstanceActualAdd(store, caller, callee, 15, 1);
  acInstanceCopyAdd(store, caller, callee);
  EXPECT_EQ(alInstanceCopyOf(store, caller), callee);
  // acRefKindSet overwrites the relation, which alRefKind reads back.
  acRefKindSet(store, viaAccess, DR_RAISE);
  EXPECT_EQ(alRefKind(viaAccess), DR_RAISE);
}

TEST_F(AcConstruct, RenamingsAvoidCycles) {
  DeclEntity* p = package("P");
  DeclEntity* a = make([&](DeclEntity** o) { acProcedure(store, p, "A", nullptr, 0, 0, o); });
  DeclEntity* b = make([&](DeclEntity** o) { acProcedure(store, p, "B", nullptr, 0, 0, o); });
  DeclRef* ref = nullptr;
  acRefAdd(store, b, a, DR_USE, &ref);  // a procedure: stored as 171
  acRefPositionSet(store, ref, 3, 14);
  // The earlier use at the renamed name's position 3, 14 is blanked, and B becomes a procedure
  // spec.
  acRenaming(store, b, a, 0, "A", 3, 14);
  EXPECT_EQ(ref->relation, DR_NONE);  // the renamed name is recorded by the renaming only
  EXPECT_EQ(target(b, DR_RENAMES), a);
  EXPECT_EQ(b->kind, DK_PROCEDURE_SPEC);
  acRenaming(store, a, b, 1, "B", 4, 1);  // would close a cycle
  EXPECT_EQ(target(a, DR_RENAMES), nullptr);
  // A renaming of A to itself is refused as well.
  acRenameRelAdd(store, a, a, 1, 1);
  EXPECT_EQ(target(a, DR_RENAMES), nullptr);

  DeclEntity* op = nullptr;
  acPredefEntities(&op, nullptr);
  DeclEntity* plus = make([&](DeclEntity** o) { acFunction(store, p, "\"+\"", nullptr, 0, 0, 0, 0, o); });
  // The renamed name's text is kept as the "renaming" info of the function.
  acRenaming(store, plus, op, 0, "standard.\"+\"", 5, 1);
  EXPECT_EQ(take(alDeclInfoText(plus, "renaming")), "standard.\"+\"");

  DeclEntity* t = signedType(p, "T");
  DeclEntity* obj = object(p, "O", t);
  DeclEntity* alias = object(p, "Alias", t);
  DeclRef* use = nullptr;
  acRefAdd(store, alias, obj, DR_USE, &use);
  acRefPositionSet(store, use, 7, 20);
  // The use at 7, 20, the position of the renamed object, is blanked the same way.
  acObjectRename(store, alias, t, 7, 10, obj, 7, 20, "T renames O");
  EXPECT_EQ(use->relation, DR_NONE);
  EXPECT_EQ(target(alias, DR_RENAMES), obj);
}

TEST_F(AcConstruct, WithClauses) {
  DeclEntity* lib = package("Lib");
  DeclEntity* other = package("Other");
  DeclEntity* parentUnit = package("Top");
  DeclEntity* child = package("Child");
  acChildLibUnit(store, 0, child, parentUnit, 1, 1);
  DeclEntity* unknown = nullptr;
  // An unknown library unit takes the last segment of the dotted name as its name and the full
  // text as its long name.
  acUnknownLibUnit(store, nullptr, "Missing.Unit", &unknown);
  EXPECT_STREQ(unknown->name, "Unit");
  EXPECT_STREQ(unknown->longName, "Missing.Unit");

  DeclEntity* spec = package("U");
  DeclEntity* body = nullptr;
  acPackageBody(store, placeholder(), "U", spec, &body);
  acWithRelAdd(store, spec, lib, 1, 6);
  acWithRelAdd(store, body, lib, 2, 6);
  acWithRelAdd(store, body, other, 3, 6);
  acWithRelAdd(store, child, parentUnit, 4, 6);
  // A with of an unknown unit is recorded directly as DR_WITH_NEEDED.
  acWithRelAdd(store, body, unknown, 5, 6);
  EXPECT_EQ(body->relations->last->relation, DR_WITH_NEEDED);

  acWithNeeded(store, spec, lib);
  EXPECT_EQ(spec->relations->first->relation, DR_WITH_NEEDED);
  acWithNeeded(store, body, lib);  // the spec already needs it
  EXPECT_EQ(ac_DeclRefFindTarget(body->relations, DR_WITH_REDUNDANT, lib) != nullptr, true);
  acWithNeeded(store, body, other);
  EXPECT_NE(ac_DeclRefFindTarget(body->relations, DR_WITH_NEEDED, other), nullptr);
  // The parent unit named in the child's with clause keeps plain DR_WITH.
  acWithNeeded(store, child, parentUnit);  // an ancestor by name: stays
  EXPECT_NE(ac_DeclRefFindTarget(child->relations, DR_WITH, parentUnit), nullptr);
  DeclEntity* unwithed = package("Unwithed");
  // Two marks for a unit with no with clause leave one DR_WITH_ACCESS.
  acWithNeeded(store, body, unwithed);
  acWithNeeded(store, body, unwithed);
  int access = 0;
  for (const DeclRef* r = body->relations->first; r; r = r->next) access += r->relation == DR_WITH_ACCESS;
  EXPECT_EQ(access, 1);
  // The unknown unit is freed by the test itself.
  ac_DeclEntityFree(unknown, 0);
}

TEST_F(AcConstruct, UseClauses) {
  DeclEntity* pkg = package("Pkg");
  DeclEntity* t = signedType(pkg, "T");
  DeclEntity* other = package("Other");
  DeclEntity* ot = signedType(other, "OT");
  DeclEntity* unit = package("U");
  acUsePackage(store, unit, pkg, 1, 5);
  acUseType(store, unit, ot, 2, 5);
  DeclEntity* unknown = nullptr;
  acUnknownLibUnit(store, nullptr, "Nowhere", &unknown);
  acUsePackage(store, unit, unknown, 3, 5);
  // A use of an unknown unit is recorded directly as DR_USE_PACKAGE_NEEDED.
  EXPECT_EQ(relations(unit), (std::vector<int>{DR_USE_PACKAGE, DR_USE_TYPE, DR_USE_PACKAGE_NEEDED}));

  DeclEntity* obj = object(unit, "V", t);
  acUseNeededMark(store, obj, t, nullptr, "Pkg");  // written with a prefix: nothing
  EXPECT_EQ(unit->relations->first->relation, DR_USE_PACKAGE);
  // Without a prefix the use package becomes needed, and no access relation is added within the
  // same unit.
  acUseNeededMark(store, obj, t, nullptr, nullptr);
  EXPECT_EQ(unit->relations->first->relation, DR_USE_PACKAGE_NEEDED);
  EXPECT_EQ(ac_DeclRefFindTarget(unit->relations, DR_USE_PACKAGE_ACCESS, nullptr), nullptr);
  DeclEntity* ov = object(unit, "W", ot);
  // The type argument marks the DR_USE_TYPE clause, the second relation, as needed.
  acUseNeededMark(store, ov, ov, ot, nullptr);
  EXPECT_EQ(unit->relations->first->next->relation, DR_USE_TYPE_NEEDED);
  ac_DeclEntityFree(unknown, 0);

  // A clause of the spec seen from the body: the body records the access.
  DeclEntity* spec = package("S");
  acUsePackage(store, spec, pkg, 1, 5);
  DeclEntity* body = nullptr;
  acPackageBody(store, placeholder(), "S", spec, &body);
  DeclEntity* local = object(body, "L", t);
  acUseNeededMark(store, local, t, nullptr, nullptr);
  EXPECT_EQ(spec->relations->first->relation, DR_USE_PACKAGE_NEEDED);
  EXPECT_NE(ac_DeclRefFindTarget(body->relations, DR_USE_PACKAGE_ACCESS, pkg), nullptr);
  // A second mark from the body adds no second DR_USE_PACKAGE_ACCESS.
  acUseNeededMark(store, local, t, nullptr, nullptr);
  int accesses = 0;
  for (const DeclRef* r = body->relations->first; r; r = r->next) accesses += r->relation == DR_USE_PACKAGE_ACCESS;
  EXPECT_EQ(accesses, 1);
}

TEST_F(AcConstruct, GenericFormalsAndInstances) {
  DeclEntity* p = package("P");
  struct Case {
    int start;
    int form;
    int kind;
  };
  // Forms 2 and 3 give the _2 and _BOX kinds from a body or a spec, forms 0 and 1 the plain formal
  // kinds; a package spec keeps its kind.
  const Case cases[] = {
      {DK_FUNCTION_BODY, 2, DK_FORMAL_FUNCTION_2},   {DK_FUNCTION_SPEC, 3, DK_FORMAL_FUNCTION_BOX},
      {DK_FUNCTION_BODY, 1, DK_FORMAL_FUNCTION},     {DK_PROCEDURE_BODY, 2, DK_FORMAL_PROCEDURE_2},
      {DK_PROCEDURE_SPEC, 3, DK_FORMAL_PROCEDURE_BOX}, {DK_PROCEDURE_BODY, 0, DK_FORMAL_PROCEDURE},
      {DK_PACKAGE_SPEC, 2, DK_PACKAGE_SPEC},
  };
  DeclEntity* def = make([&](DeclEntity** o) { acProcedure(store, p, "Default", nullptr, 0, 0, o); });
  for (const Case& c : cases) {
    DeclEntity* f = make([&](DeclEntity** o) { acSubtype(store, p, "F", o); });
    f->kind = c.start;
    acGenericFormalSet(store, f, c.form, c.form == 1 ? def : nullptr);
    EXPECT_EQ(f->kind, c.kind);
    EXPECT_TRUE(flag(f, DF_FORMAL));
    EXPECT_EQ(target(f, DR_FORMAL_DEFAULT), c.form == 1 ? def : nullptr);
    if (c.kind != DK_PACKAGE_SPEC) {
      // alFormalSubprogramForm gives back 2 and 3 as set, and 1 for forms 0 and 1.
      EXPECT_EQ(alFormalSubprogramForm(store, f), c.form == 2 || c.form == 3 ? c.form : 1);
    }
  }

  DeclEntity* gbody = nullptr;
  acPackageBody(store, placeholder(), "G", nullptr, &gbody);
  DeclEntity* inst = package("Inst");
  DeclEntity* instBody = nullptr;
  // The instantiation body is a package body named after the instance and parented to the
  // compilation, with DR_INSTANCE_OF and DR_COMPLETES.
  acInstantiationBody(store, gbody, inst, 9, 1, &instBody);
  EXPECT_EQ(instBody->kind, DK_PACKAGE_BODY);
  EXPECT_STREQ(instBody->name, "Inst");
  EXPECT_EQ(target(instBody, DR_INSTANCE_OF), gbody);
  EXPECT_EQ(target(instBody, DR_COMPLETES), inst);
  EXPECT_EQ(instBody->parent, compilation);
  DeclEntity* out = nullptr;
  // The output is the instance itself, now flagged as a formal and reported as an instance.
  acInstanceOfAdd(store, inst, gbody, 1, 2, 3, &out);
  EXPECT_EQ(out, inst);
  EXPECT_TRUE(flag(inst, DF_FORMAL));
  EXPECT_TRUE(alIsInstance(store, inst));
}

TEST_F(AcConstruct, MetricsAndTexts) {
  DeclEntity* p = package("P");
  AcUnitCounts counts;
  counts.cyclomatic = 3;
  counts.modifiedCyclomatic = 4;
  counts.strictCyclomatic = 5;
  counts.maxNesting = 2;
  counts.lines = 40;
  counts.commentLines = 6;
  counts.blankLines = 7;
  counts.codeLines = 27;
  counts.exeCodeLines = 12;
  counts.declCodeLines = 15;
  counts.exeStmts = 10;
  counts.declStmts = 9;
  acMetrics(store, p, &counts);
  acMetrics(store, p, &counts);  // replaces
  const int* w = p->temp->metrics->words;
  // The words hold the counts at fixed places: the cyclomatic values and nesting at 0 to 3, the
  // line counts at 13 to 18, the statement counts at 20 and 21; after the second call they are
  // equal, not doubled.
  EXPECT_EQ((std::vector<int>{w[0], w[1], w[2], w[3]}), (std::vector<int>{3, 4, 5, 2}));
  EXPECT_EQ((std::vector<int>{w[13], w[14], w[15], w[16], w[17], w[18], w[20], w[21]}),
            (std::vector<int>{40, 6, 7, 27, 12, 15, 10, 9}));

  acDeclInfoAdd(p, "priority", "5");
  acDeclInfoAdd(p, "size", "8");
  // Info entries keep their order of addition, and a missing name gives null.
  EXPECT_STREQ(p->temp->info->name, "priority");
  EXPECT_STREQ(p->temp->info->next->text, "8");
  EXPECT_EQ(alDeclInfoText(p, "missing"), nullptr);

  DeclEntity* v = object(p, "V", signedType(p, "T"));
  acObjectDeclInfo(store, v, 0, 0, "T := 1");
  acObjectDeclInfo(store, v, 0, 0, "later");  // an earlier text stays
  EXPECT_STREQ(v->declText, "T := 1");
  // The representation word is read back unchanged.
  acReprWordSet(store, v, 0x3ff);
  int word = 0;
  alReprWord(store, v, &word);
  EXPECT_EQ(word, 0x3ff);
  acInstanceDataSet(store, v, lsNew());
  acInstanceDataSet(store, v, lsNew());  // the first list is freed (the leak check sees it)
  EXPECT_NE(v->instanceData, nullptr);
}

// Every constructor accepts null declarations and leaves its outputs null.
TEST_F(AcConstruct, NullDeclarationsAreAccepted) {
  // out starts non-null, so the check after the call shows that acProcedure writes null.
  DeclEntity* out = library;
  DeclRef* ref = nullptr;
  EXPECT_EQ(acProcedure(store, nullptr, "P", nullptr, 0, 0, &out), 0);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(acPackageSpec(store, nullptr, "P", 0, 0, &out), 0);
  EXPECT_EQ(acGenericUnit(store, nullptr, &out), 0);
  EXPECT_EQ(acTaskBody(store, nullptr, "T", nullptr, &out, nullptr), 0);
  EXPECT_EQ(acType(store, nullptr, "T", 0, nullptr, &out, nullptr), 0);
  EXPECT_EQ(acObjectDecl(store, nullptr, "O", nullptr, &out), 0);
  EXPECT_EQ(acCmponDecl(store, nullptr, 0, "C", &out), 0);
  EXPECT_EQ(acAccept(store, nullptr, "A", memString("X.A", "test"), &out, nullptr), 0);
  EXPECT_EQ(acExceptionHandler(store, nullptr, nullptr, 0, 0, 0, &out), 0);
  EXPECT_EQ(acEnumLit(store, 0, nullptr, "'A'", 0, 0, &out, nullptr), 0);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(acSubprogramSpecSet(store, nullptr, 1, 0), 0);
  EXPECT_EQ(acBodyStub(store, nullptr), 0);
  EXPECT_EQ(acSubunit(store, 0, nullptr, nullptr, 0, 0, nullptr), 0);
  EXPECT_EQ(acTySpecArray(store, nullptr, nullptr, 0, 0, "r", "t", 1, &out), 0);
  EXPECT_EQ(acTySpecRecord(store, nullptr, 1, 1, 1, 0, &out), 0);
  EXPECT_EQ(acTySpecInterface(store, nullptr, 1, 1, 1, 1), 0);
  EXPECT_EQ(acTySpecDerived(store, nullptr, 0, 0, "t", nullptr, 0, 0, &out), 0);
  EXPECT_EQ(acSubtypeMark(store, nullptr, "t", nullptr, 0, 0), 0);
  EXPECT_EQ(acClassWideType(store, &out, nullptr, nullptr), 0);
  EXPECT_EQ(acClassWideLink(store, nullptr, nullptr), 0);
  EXPECT_EQ(acRefAdd(store, nullptr, nullptr, DR_USE, &ref), 0);
  EXPECT_EQ(acCallRefAdd(store, nullptr, nullptr, 1, 1, &ref), 0);
  EXPECT_EQ(ref, nullptr);
  EXPECT_EQ(acCallAccessRefAdd(store, nullptr, nullptr), 0);
  EXPECT_EQ(acLinkParamAdd(store, nullptr, nullptr, 0, 0), 0);
  EXPECT_EQ(acRefOriginLink(store, nullptr, 1, 1), 0);
  EXPECT_EQ(acRenaming(store, nullptr, nullptr, 0, "x", 0, 0), 0);
  EXPECT_EQ(acParamDecl(store, nullptr, nullptr, nullptr, 0, 0, 2, 0, "x"), 0);
  EXPECT_EQ(acFunctionReturnType(store, nullptr, nullptr, 0, 0, "x"), 0);
  EXPECT_EQ(acOverrideAdd(store, nullptr, nullptr, 0, 0), 0);
  EXPECT_EQ(acUsePackage(store, nullptr, nullptr, 0, 0), 0);
  EXPECT_EQ(acWithNeeded(store, nullptr, nullptr), 0);
  EXPECT_EQ(acUseNeededMark(store, nullptr, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(acMetrics(store, nullptr, nullptr), 0);
  EXPECT_EQ(acDeclInfoAdd(nullptr, "a", "b"), 0);
  EXPECT_EQ(acParamChildrenDrop(nullptr), 0);
  EXPECT_EQ(acDeclDelete(nullptr), 0);
  // These calls return nothing; they must only accept null.
  acDeleteAtFileEnd(nullptr);
  acFileFinish(nullptr);
  ac_DeclEntityFree(nullptr, 1);
  ac_DeclEntityTempDataFree(nullptr);
  ac_DeclRefListFree(nullptr, 1);
  EXPECT_EQ(acCompilation(store, library, "x", nullptr), 0);  // needs its out
}

}  // namespace
}  // namespace decltest
