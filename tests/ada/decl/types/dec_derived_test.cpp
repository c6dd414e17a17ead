// Derived types: the definition's text and relations, the operators of the
// parent's class, inherited enumeration literals and subprograms, interfaces,
// the override search and bad parents.
#include <gtest/gtest.h>

#include "dec_fixture.h"

namespace dectest {
namespace {

// Adds helpers that read back the declarations the module builds under the user package, so the
// tests can check copies, parameter types and override targets.
class DecDerived : public Dec {
 protected:
  // A subprogram of the scope's package with one parameter of each type,
  // loaded into the scope.
  ASYMHandle operation(const ASYMHandle& scope, const char* name, std::initializer_list<DeclEntity*> types,
                       DeclEntity* result = nullptr) {
    // A result type makes a function, otherwise a procedure; e.g. operation(std_, "<", {Boolean,
    // Boolean}, Boolean) makes function "<" (X1, X2 : Boolean) return Boolean.
    DeclEntity* s = result ? function(scope.decl, name, result) : procedure(scope.decl, name);
    int n = 0;
    // The counter is incremented before use, so parameters are named X1, X2, ... in the order of
    // the list.
    for (DeclEntity* t : types) param(s, ("X" + std::to_string(++n)).c_str(), t);
    ASYMHandle h;
    // The returned handle's decl is what the tests compare with DR_OVERRIDES targets later.
    asymAddIdToScope(scope, s, &h);
    return h;
  }
  // The declarations named so under the package, in order.
  std::vector<DeclEntity*> children(const DeclEntity* parent, const char* name) {
    std::vector<DeclEntity*> out;
    // A declaration with no children list yields an empty vector; entries without a target or a
    // name are skipped.
    for (DeclRef* r = parent->children ? parent->children->first : nullptr; r; r = r->next) {
      // The match is exact and case-sensitive, unlike the module's own lookups.
      if (r->target && r->target->name && std::string(r->target->name) == name) out.push_back(r->target);
    }
    return out;
  }
  // The only copy (origin other than source) named so under the package.
  DeclEntity* copyOf(const DeclEntity* parent, const char* name) {
    DeclEntity* found = nullptr;
    int count = 0;
    for (DeclEntity* d : children(parent, name)) {
      // Written declarations (DO_SOURCE) are left out, so both DO_COPY and DO_UNWRITTEN entries
      // count as copies.
      if (d->origin != DO_SOURCE) {
        found = d;
        ++count;
      }
    }
    // A count other than one only records a failure; with none found the result is nullptr, which
    // callers catch with ASSERT_NE.
    EXPECT_EQ(count, 1) << name;
    return found;
  }
  DeclEntity* firstParamType(DeclEntity* subprogram) {
    Ls* params = nullptr;
    // The list is indexed from 1, so lsGet(params, 1) is the first parameter; a subprogram without
    // parameters gives nullptr.
    alParams(store, subprogram, 0, &params);
    DeclEntity* type = nullptr;
    if (lsSize(params) > 0) alTypeOf(store, static_cast<DeclEntity*>(lsGet(params, 1)), &type);
    // The list is always destroyed, whether or not a type was read from it.
    lsDestroy(params);
    return type;
  }
};

TEST_F(DecDerived, EnumerationGetsItsOwnLiteralsAndFunctionsForTheParents) {
  ASYMHandle color = declare(user, "Color");
  ASSERT_EQ(decEnumTyDef(color, 2, 4, nullptr), 0);
  std::vector<DeclEntity*> parentLiterals;
  for (const char* name : {"Red", "Green"}) {
    parentLiterals.push_back(enumLiteral(color, name));
    // Each parent literal also gets its function, so the derivation has functions to derive from.
    decEnumLitFunctionAdd(color, name, parentLiterals.back());
  }
  ASYMHandle shade = declare(user, "Shade");
  DeclEntity* spec = nullptr;
  // spec receives the type's own declaration, which the next line checks.
  ASSERT_EQ(decDerivedTyDef(shade, 0, indication(color, "Color"), nullptr, 5, 4, &spec), 0);
  EXPECT_EQ(spec, shade.decl);
  EXPECT_EQ(shade.decl->kind, DK_DERIVED_TYPE);
  // The definition's text is "new " followed by the parent's name as written in the indication.
  EXPECT_STREQ(shade.decl->declText, "new Color");
  EXPECT_EQ(targets(shade.decl, DR_DERIVE), std::vector<DeclEntity*>{color.decl});
  EXPECT_EQ(targets(shade.decl, DR_BASE_TYPE), std::vector<DeclEntity*>{color.decl});
  // An enumeration parent gives equality and ordering but no logical operators.
  EXPECT_EQ(mask(shade), DEC_OP_EQUALITY | DEC_OP_ORDERING);

  // Its own literals, typed to it, one per parent literal in order.
  std::vector<DeclEntity*> own;
  for (DeclRef* r = shade.decl->children ? shade.decl->children->first : nullptr; r; r = r->next) {
    // Only literals are collected, since the children list can hold other kinds too.
    if (r->target->kind == DK_ENUM_LITERAL) own.push_back(r->target);
  }
  ASSERT_EQ(own.size(), 2u);
  EXPECT_STREQ(own[0]->name, "Red");
  EXPECT_STREQ(own[1]->name, "Green");
  EXPECT_EQ(targets(own[0], DR_TYPED), std::vector<DeclEntity*>{shade.decl});
  // And parameterless functions named after the parent's literals, with
  // the new type as result.
  int functions = 0;
  // Color's own Green function has Color as its type, so only the derived function for Shade is
  // counted; exactly one is expected.
  for (const ASYMHandle& h : symbols(user, "Green")) functions += asymHandleType(h) == shade.decl ? 1 : 0;
  EXPECT_EQ(functions, 1);
}

TEST_F(DecDerived, BooleanDerivationHasLogicalOperatorsAndUnwrittenRelationalCopies) {
  // Operators that the predefined sources declare for Boolean.
  operation(std_, "<", {boolean.decl, boolean.decl}, boolean.decl);
  operation(std_, "and", {boolean.decl, boolean.decl}, boolean.decl);
  ASYMHandle flag = declare(user, "Flag");
  ASSERT_EQ(decDerivedTyDef(flag, 0, indication(boolean, "Boolean"), nullptr, 5, 4, nullptr), 0);
  // The logical bit is set only because the parent is Boolean, as the enumeration test above
  // shows.
  EXPECT_EQ(mask(flag), DEC_OP_EQUALITY | DEC_OP_ORDERING | DEC_OP_LOGICAL);
  // Only "and" is declared here, yet "or", "xor" and "not" must also be visible with Flag among
  // their operands or as result.
  for (const char* op : {"and", "or", "xor", "not"}) EXPECT_GT(operators(user, op, flag), 0) << op;

  DeclEntity* less = copyOf(userDecl, "<");
  ASSERT_NE(less, nullptr);
  // The relational copy is DO_UNWRITTEN while the logical one below is DO_COPY.
  EXPECT_EQ(less->origin, DO_UNWRITTEN);
  EXPECT_EQ(firstParamType(less), flag.decl);
  DeclEntity* conjunction = copyOf(userDecl, "and");
  ASSERT_NE(conjunction, nullptr);
  EXPECT_EQ(conjunction->origin, DO_COPY);
  // The shared predefined-operator entity is never copied.
  EXPECT_TRUE(children(userDecl, store->predefOp->name).empty());
  // Literals come with the parent's.
  EXPECT_EQ(children(flag.decl, "True").size(), 1u);
}

TEST_F(DecDerived, ParentAndInterfacesAreAllDerivedFrom) {
  ASYMHandle p = declare(user, "P");
  ASSERT_EQ(decRecTyDef(p, 2, 4, 0, 1, 0, nullptr), 0);
  ASYMHandle opP = operation(user, "Op", {p.decl});
  ASYMHandle i1 = declare(user, "I1");
  // Its status is not checked; the following EXPECTs show the effect.
  decInterfaceTyDef(i1, 0, 0, 0, 0, nullptr, 3, 4);
  ASYMHandle op1 = operation(user, "Op1", {i1.decl});
  ASYMHandle i2 = declare(user, "I2");
  decInterfaceTyDef(i2, 0, 0, 0, 0, nullptr, 4, 4);
  ASYMHandle op2 = operation(user, "Op2", {i2.decl});
  EXPECT_EQ(i1.decl->kind, DK_INTERFACE_TYPE);
  // Declaring the interface also makes its class-wide symbol.
  EXPECT_EQ(symbols(user, "I1'class").size(), 1u);

  ASYMHandle d = declare(user, "D");
  Ls* interfaces = subtypeList({indication(i1, "I1"), indication(i2, "I2")});
  // The parent comes first, then the interfaces in list order; the relations below keep that
  // order.
  ASSERT_EQ(decDerivedTyDef(d, 0, indication(p, "P"), interfaces, 9, 4, nullptr), 0);
  lsDestroy(interfaces);
  // Parent and interfaces are joined with " and ".
  EXPECT_STREQ(d.decl->declText, "new P and I1 and I2");
  EXPECT_EQ(targets(d.decl, DR_DERIVE), (std::vector<DeclEntity*>{p.decl, i1.decl, i2.decl}));
  // Only the parent is the base type; interfaces appear just under DR_DERIVE.
  EXPECT_EQ(targets(d.decl, DR_BASE_TYPE), std::vector<DeclEntity*>{p.decl});
  EXPECT_TRUE(acFlag(d.decl, DF_TAGGED));
  std::vector<ASYMHandle> classWide = symbols(user, "D'class");
  ASSERT_EQ(classWide.size(), 1u);
  // One parent class-wide relation each for P, I1 and I2.
  EXPECT_EQ(targets(classWide[0].decl, DR_PARENT_CLASS_WIDE).size(), 3u);
  for (const char* name : {"Op", "Op1", "Op2"}) {
    DeclEntity* copy = copyOf(userDecl, name);
    ASSERT_NE(copy, nullptr) << name;
    EXPECT_EQ(copy->origin, DO_COPY) << name;
    // Each copy's controlling parameter is retyped to D.
    EXPECT_EQ(firstParamType(copy), d.decl) << name;
  }

  // A new Op for D overrides P's; Op1 is found through the interface
  // ancestor even though P's search matched first.
  ASYMHandle mine = operation(user, "Op", {d.decl});
  // The override search runs only when called, after the declaration is already in the scope.
  decOverrideRefsAdd(mine.decl);
  EXPECT_EQ(targets(mine.decl, DR_OVERRIDES), std::vector<DeclEntity*>{opP.decl});
  ASYMHandle mine1 = operation(user, "Op1", {d.decl});
  decOverrideRefsAdd(mine1.decl);
  EXPECT_EQ(targets(mine1.decl, DR_OVERRIDES), std::vector<DeclEntity*>{op1.decl});
  (void)op2;
}

TEST_F(DecDerived, FullDerivedTypeOfAPrivateViewRechecksOverridesAndInheritsNoEquality) {
  ASYMHandle base = declare(user, "Base");
  ASSERT_EQ(decRecTyDef(base, 2, 4, 0, 1, 0, nullptr), 0);
  ASYMHandle baseOp = operation(user, "Op", {base.decl});
  ASYMHandle base_eq = operation(user, "=", {base.decl, base.decl}, boolean.decl);
  // type T is private; procedure Op (X : T); -- no ancestors known yet
  ASYMHandle partial = declare(user, "T");
  // The partial view has no ancestors yet, so the override search on the next lines finds nothing.
  acPrivateType(store, partial.decl, 0, 0, 0, 0, 0, nullptr);
  ASYMHandle op = operation(user, "Op", {partial.decl});
  decOverrideRefsAdd(op.decl);
  EXPECT_TRUE(targets(op.decl, DR_OVERRIDES).empty());
  // type T is new Base with null record; -- in the private part
  ASYMHandle full = declare(user, "T");
  // Completing T as derived from Base fills in Op's override relation after the fact.
  ASSERT_EQ(decDerivedTyDef(full, 0, indication(base, "Base"), nullptr, 9, 4, nullptr), 0);
  EXPECT_EQ(targets(op.decl, DR_OVERRIDES), std::vector<DeclEntity*>{baseOp.decl});
  // Base's "=" is not inherited a second time, Op is.
  EXPECT_EQ(children(userDecl, "=").size(), 1u);
  EXPECT_EQ(copyOf(userDecl, "Op")->origin, DO_COPY);
  (void)base_eq;
}

TEST_F(DecDerived, InterfaceProgenitorsAreDerivedAndInherited) {
  ASYMHandle i1 = declare(user, "I1");
  // The second argument set to 1 makes I1 limited; the fifth set to 1 makes I3 synchronized, as
  // checked below.
  decInterfaceTyDef(i1, 1, 0, 0, 0, nullptr, 3, 4);
  ASYMHandle op1 = operation(user, "Op1", {i1.decl});
  ASYMHandle i3 = declare(user, "I3");
  Ls* progenitors = subtypeList({indication(i1, "I1")});
  decInterfaceTyDef(i3, 0, 0, 0, 1, progenitors, 5, 4);
  lsDestroy(progenitors);
  EXPECT_TRUE(acFlag(i1.decl, DF_LIMITED));
  EXPECT_TRUE(acFlag(i3.decl, DF_SYNCHRONIZED));
  EXPECT_EQ(targets(i3.decl, DR_DERIVE), std::vector<DeclEntity*>{i1.decl});
  // The progenitor's Op1 is copied with I3 as its first parameter's type.
  EXPECT_EQ(firstParamType(copyOf(userDecl, "Op1")), i3.decl);
  std::vector<ASYMHandle> classWide = symbols(user, "I3'class");
  ASSERT_EQ(classWide.size(), 1u);
  EXPECT_EQ(targets(classWide[0].decl, DR_PARENT_CLASS_WIDE).size(), 1u);
  (void)op1;
}

TEST_F(DecDerived, BadParentsGive105AndMakeNothing) {
  // Later is declared but never defined, so it stays incomplete.
  ASYMHandle incomplete = declare(user, "Later");
  ASYMHandle unknown;
  unknown.decl =
      make([&](DeclEntity** o) { acUnknownEntityCreate(store, userDecl, memString("Nowhere", "test"), 0, o); });
  struct Case {
    ASYMHandle parent;
    const char* text;
  };
  // The three bad parents: an incomplete type, an unknown entity and an empty handle.
  const Case cases[] = {{incomplete, "Later"}, {unknown, "Nowhere"}, {ASYMHandle{}, "Nothing"}};
  for (const Case& c : cases) {
    ASYMHandle d = declare(user, (std::string("D_") + c.text).c_str());
    RslvSubtyInd* parent = indication(c.parent, c.text);
    ASSERT_NE(parent, nullptr);
    // Each fails with DEC_INCOMPLETE_TYPE and sets the error text to the name in the indication.
    EXPECT_EQ(decDerivedTyDef(d, 0, parent, nullptr, 5, 4, nullptr), DEC_INCOMPLETE_TYPE) << c.text;
    EXPECT_STREQ(decErrTextGet(), c.text);
    // D stays incomplete and gets no derive relation.
    EXPECT_EQ(d.decl->kind, DK_INCOMPLETE_TYPE);
    EXPECT_TRUE(targets(d.decl, DR_DERIVE).empty());
  }
}

TEST_F(DecDerived, ConstraintsResolveTheirExpressionsOnly) {
  // A range constraint with resolved bounds is left as it is.
  RslvRng* resolved = range("1", "3");
  // The low bound's resolved node is kept to check that resolving does not replace it.
  RslvResolved* low = static_cast<RslvExpr*>(resolved->first)->resolved;
  RslvConstrt* constraint = rslvConstrtRngC(resolved);
  // Seeded with 7 so that the call's write of 0 is visible.
  std::intptr_t value = 7;
  decConstraintResolve(constraint, nullptr, &value);
  EXPECT_EQ(value, 0);
  EXPECT_EQ(static_cast<RslvExpr*>(resolved->first)->resolved, low);
  EXPECT_EQ(decErrGet(), 0);
  rslvFreeConstrt(constraint);

  // An unresolvable bound leaves its translated code; the other is tried.
  int calls = 0;
  // The resolver is a lambda without captures, so it reaches the counter through a static pointer.
  static int* s_calls = nullptr;
  s_calls = &calls;
  decResolverSet(DecResolver{[](RslvExpr*) {
    ++*s_calls;
    // Every call fails with RSLV code 101.
    return rslv_ErrSet(101, "B");
  }});
  RslvRng* bad = range(unresolved("A"), unresolved("B"));
  decRangeResolve(bad);
  // Both bounds are tried even though the first one fails.
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(decErrGet(), DEC_TYPE_INCOMPATIBLE);
  rslvFreeRng(bad);

  // Index types: two resolved bounds give the low bound's type; a subtype
  // mark gives its declaration; anything unresolved gives none.
  DeclEntity* type = nullptr;
  RslvDscrRng* bounds = rslvCreateDscrRngRng(range("1", "4"));
  decIndexRangeType(bounds, &type);
  // The type comes from the low bound, an Integer literal.
  EXPECT_EQ(type, integerType.decl);
  rslvFreeDscrRng(bounds);
  RslvDscrRng* open = rslvCreateDscrRngRng(range(literal("1"), unresolved("N")));
  decIndexRangeType(open, &type);
  // One unresolved bound gives nullptr, overwriting the Integer from the previous call.
  EXPECT_EQ(type, nullptr);
  rslvFreeDscrRng(open);
  // A name already resolved to Boolean acts as a subtype mark.
  RslvResolved* r = rslvCreateResolvedRecord(boolean.decl, boolean, ASYMHandle{}, nullptr, 4, 0);
  RslvDscrRng* mark = rslvDscrRngNameRngC(rslvCreateNameResolved(text("Boolean"), user, 1, 1, r), nullptr);
  decIndexRangeType(mark, &type);
  EXPECT_EQ(type, boolean.decl);
  rslvFreeDscrRng(mark);
}

TEST_F(DecDerived, DiscriminantConstraintIsCheckedByNameAndPosition) {
  // The list frees its discriminants when destroyed.
  Ls* discriminants = lsCBNew([](void* d) { rslvFreeDiscrim(static_cast<RslvDiscrim*>(d)); });
  lsInsert(discriminants, LS_LAST, rslvCreateDiscrim(text("Size"), integerType.decl, nullptr, 0, 0));
  // Builds the named association "choice => value".
  auto named = [&](const char* choice, const char* value) {
    Ls* choices = lsCBNew(rslv_CBFreeChoice);
    lsInsert(choices, LS_LAST, rslvCreateChoiceSimExpr(unresolved(choice)));
    return rslvCreateCmponAscChoiceExpr(choices, literal(value));
  };
  auto constraintOf = [&](std::initializer_list<RslvCmponAsc*> associations) {
    // The aggregate lives in memory from memCalloc and is handed to the constraint.
    auto* aggregate = new (memCalloc(sizeof(ExpAggregate), "test")) ExpAggregate{};
    aggregate->associations = lsCBNew(rslv_CBFreeCmponAsc);
    for (RslvCmponAsc* a : associations) lsInsert(aggregate->associations, LS_LAST, a);
    return rslvCreateConstrtAggr(aggregate);
  };
  std::intptr_t value = 0;
  // A name that is no discriminant leaves RSLV 118.
  RslvConstrt* wrong = constraintOf({named("Length", "3")});
  decConstraintResolve(wrong, discriminants, &value);
  EXPECT_EQ(rslvErrGet(), RSLV_NOT_DISCRIMINANT);
  // Cleared so the later checks start from no error.
  rslvErrClear();
  rslvFreeConstrt(wrong);
  // More associations than discriminants: not checked at all.
  RslvConstrt* tooMany = constraintOf({named("Length", "3"), named("Depth", "4")});
  decConstraintResolve(tooMany, discriminants, &value);
  EXPECT_EQ(rslvErrGet(), 0);
  rslvFreeConstrt(tooMany);
  // The right name, and a positional association, are fine.
  RslvConstrt* right = constraintOf({named("size", "3")});
  decConstraintResolve(right, discriminants, &value);
  EXPECT_EQ(rslvErrGet(), 0);
  rslvFreeConstrt(right);
  // A null choice list makes the association positional.
  RslvConstrt* positional = constraintOf({rslvCreateCmponAscChoiceExpr(nullptr, literal("5"))});
  decConstraintResolve(positional, discriminants, &value);
  EXPECT_EQ(rslvErrGet(), 0);
  rslvFreeConstrt(positional);
  // The discriminants are destroyed only after every constraint that was checked against them is
  // freed.
  lsDestroy(discriminants);
}

}  // namespace
}  // namespace dectest
