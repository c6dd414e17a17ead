// The query layer: coarse kinds, nesting, names, types and views,
// components, profiles, overriding, and the dispatching with tables.
#include <cstring>
#include <string>

#include "ada/decl/asym_override.h"
#include "ada/decl/decl_fixture.h"

namespace decltest {
namespace {

class AlQuery : public DeclFixture {
 protected:
  // Allocates a bare entity with no parent and no name, asks alDeclKind for its coarse kind, then
  // frees it, so each call is independent of the store's contents. k starts at 0, so a kind that
  // alDeclKind leaves unset reads as 0.
  std::int16_t declKind(int kind) {
    DeclEntity* d = ac_DeclEntityAlloc(kind, nullptr, nullptr);
    std::int16_t k = 0;
    alDeclKind(store, d, &k);
    ac_DeclEntityFree(d, 0);
    return k;
  }
  // Works like declKind but sets the flags before the query, so flag-dependent cases can be
  // checked. With the default of no flags only the raw kind decides.
  std::int16_t typeKind(int kind, unsigned flags = 0) {
    DeclEntity* d = ac_DeclEntityAlloc(kind, nullptr, nullptr);
    d->flags = flags;
    std::int16_t k = 0;
    alTypeKind(store, d, &k);
    ac_DeclEntityFree(d, 0);
    return k;
  }
  // package Standard with Integer and Boolean, package Pkg with T.
  void environment() {
    // Order matters: Standard must exist before Integer and Boolean so that both nest under it.
    // Boolean gets an enumeration spec here, not a signed range.
    standard = package("Standard");
    integer = signedType(standard, "Integer");
    boolean = type(standard, "Boolean");
    acTySpecEnum(store, boolean, "(False, True)", nullptr);
    pkg = package("Pkg");
    pkgT = signedType(pkg, "T");
  }
  // Creates a function with zero flags and positions and no return type; callers that need one add
  // it with acFunctionReturnType.
  DeclEntity* function(DeclEntity* parent, const char* name) {
    return make([&](DeclEntity** o) { acFunction(store, parent, name, nullptr, 0, 0, 0, 0, o); });
  }

  // These fields are set only by environment(), so they stay null in tests that do not call it.
  DeclEntity* standard = nullptr;
  DeclEntity* integer = nullptr;
  DeclEntity* boolean = nullptr;
  DeclEntity* pkg = nullptr;
  DeclEntity* pkgT = nullptr;
};

// Each pair maps a raw kind to the coarse kind alDeclKind reports. Several raw kinds collapse to
// one value, e.g. both 34 and 37 give 16.
TEST_F(AlQuery, DeclKinds) {
  const std::pair<int, int> cases[] = {
      {3, 1},   {4, 3},   {5, 4},   {90, 6},  {91, 6},  {92, 7},  {7, 8},   {8, 9},   {9, 10},  {10, 11},
      {25, 12}, {26, 13}, {27, 14}, {29, 15}, {34, 16}, {37, 16}, {80, 18}, {58, 19}, {73, 19}, {75, 19},
      {79, 19}, {81, 19}, {83, 19}, {88, 20}, {89, 20}, {93, 20}, {30, 21}, {31, 22}, {33, 22}, {16, 23},
      {41, 23}, {13, 24}, {21, 24}, {24, 24}, {50, 25}, {54, 25}, {51, 26}, {57, 26}, {42, 27}, {46, 27},
      {43, 28}, {49, 28}, {2, 29},  {6, 29},  {11, 29}, {12, 29}, {28, 29}, {74, 29}, {84, 29}, {85, 29},
      {86, 29}, {87, 29},
  };
  // Streaming the raw kind labels the failing pair when an expectation does not hold.
  for (auto [kind, expected] : cases) EXPECT_EQ(declKind(kind), expected) << kind;
  std::int16_t k = 0;
  // A null entity yields 29, the same value as raw kinds 2, 6, 11 and the others mapped to 29
  // above.
  alDeclKind(store, nullptr, &k);
  EXPECT_EQ(k, 29);
}

// Each pair maps a raw kind to the value alTypeKind reports; no pair in this table yields 13.
TEST_F(AlQuery, TypeKinds) {
  const std::pair<int, int> cases[] = {
      {80, 1},  {64, 2},  {72, 3},  {73, 3},  {78, 3},  {82, 3},  {66, 4},  {79, 4},  {83, 4},  {65, 5},
      {81, 5},  {61, 6},  {77, 7},  {58, 8},  {63, 9},  {76, 9},  {54, 10}, {46, 11}, {75, 12}, {67, 14},
      {69, 15}, {70, 16}, {68, 17}, {62, 18}, {59, 19}, {60, 20}, {74, 21}, {71, 22}, {84, 22}, {93, 22},
  };
  for (auto [kind, expected] : cases) EXPECT_EQ(typeKind(kind), expected) << kind;
  // A private type reports 13 only when DF_LIMITED is set in its flags, so here the flag decides
  // the result.
  EXPECT_EQ(typeKind(DK_PRIVATE_TYPE, 1u << DF_LIMITED), 13);
  std::int16_t k = 0;
  // A null entity yields 22, the same value as raw kinds 71, 84 and 93.
  alTypeKind(store, nullptr, &k);
  EXPECT_EQ(k, 22);
}

TEST_F(AlQuery, Nesting) {
  DeclEntity* p = package("P");
  EXPECT_TRUE(flag(p, DF_LIBRARY_UNIT));
  // out is preset to a non-null value, so the check shows that alParent overwrites it with null
  // for a library unit instead of leaving it untouched.
  DeclEntity* out = library;
  alParent(store, p, &out);
  EXPECT_EQ(out, nullptr);
  EXPECT_TRUE(alIsTopLevel(store, p));
  alCompilationOf(store, p, &out);
  EXPECT_EQ(out, compilation);
  alLibraryUnitOf(store, p, &out);
  EXPECT_EQ(out, p);

  // The procedure holds a block, and the block holds V, so the enclosing-unit queries below differ
  // only in whether they stop at the block.
  DeclEntity* proc = make([&](DeclEntity** o) { acProcedure(store, p, "Run", nullptr, 0, 0, o); });
  DeclEntity* block = make([&](DeclEntity** o) { acBlockStmt(store, proc, "B", o, nullptr); });
  DeclEntity* v = object(block, "V", nullptr);
  // alEnclosingUnit passes over the block and stops at the procedure; alEnclosingUnitOrBlock on
  // the next lines stops at the block.
  alEnclosingUnit(store, v, &out);
  EXPECT_EQ(out, proc);
  alEnclosingUnitOrBlock(store, v, &out);
  EXPECT_EQ(out, block);
  alLibraryUnitOf(store, v, &out);
  EXPECT_EQ(out, p);
  alRootUnit(store, v, &out);
  EXPECT_EQ(out, p);
  // alIsWithin is directional: V is inside P, but P is not inside V.
  EXPECT_TRUE(alIsWithin(store, v, p));
  EXPECT_FALSE(alIsWithin(store, p, v));

  // A subunit of a package body: its path starts with the body it is
  // separate from; it is within the spec.
  DeclEntity* body = nullptr;
  // The body is made under a placeholder parent and named after spec P, which it is given as its
  // spec.
  acPackageBody(store, placeholder(), "P", p, &body);
  DeclEntity* sub = nullptr;
  // The procedure starts under a placeholder; acSubunit then attaches it to the body as a separate
  // unit, and gets sub back as its last argument.
  acProcedure(store, placeholder(), "S", nullptr, 0, 0, &sub);
  acSubunit(store, 0, sub, body, 1, 1, sub);
  DeclEntity* inner = object(sub, "I", nullptr);
  Ls* path = nullptr;
  // The path starts at the body that the subunit is separate from, not at spec P, and it ends at
  // the declaration itself.
  alFullPath(store, inner, &path);
  EXPECT_EQ(values(path), (std::vector<DeclEntity*>{body, sub, inner}));
  EXPECT_TRUE(alIsWithin(store, inner, p));
  // Both comparisons are expected to give 0: neither the spec and its subunit nor the subunit and
  // its own member count as a separate ancestor here.
  EXPECT_TRUE(alIsSeparateAncestor(store, p, sub) == 0);
  EXPECT_TRUE(alIsSeparateAncestor(store, sub, inner) == 0);
  DeclEntity* child = package("Kid");
  acChildLibUnit(store, 0, child, p, 1, 1);
  // Kid is a child library unit of P, and the body of P counts as its separate ancestor because
  // the body stands for the spec.
  EXPECT_TRUE(alIsSeparateAncestor(store, body, child));  // the body stands for its spec
  alRootUnit(store, inner, &out);
  // For a declaration in a subunit, alRootUnit follows the chain up to the body rather than to
  // spec P.
  EXPECT_EQ(out, body);  // the subunit's chain ends at the body
  char* name = nullptr;
  // The name comes back as a new string, which take frees.
  alParentUnitName(store, sub, &name);
  EXPECT_EQ(take(name), "P");

  // Null input gives a null compilation, yet alIsTopLevel still answers true.
  alCompilationOf(store, nullptr, &out);
  EXPECT_EQ(out, nullptr);
  EXPECT_TRUE(alIsTopLevel(store, nullptr));
}

TEST_F(AlQuery, ComponentsAndVariants) {
  DeclEntity* p = package("P");
  DeclEntity* t = signedType(p, "T");
  DeclEntity* rec = type(p, "R");
  DeclEntity* disc = make([&](DeclEntity** o) { acDiscrimDecl(store, rec, "Kind", nullptr, o); });
  acTySpecRecord(store, rec, 0, 0, 0, 0, nullptr);
  DeclEntity* x = make([&](DeclEntity** o) { acCmponDecl(store, rec, 0, "X", o); });
  // The variant part is linked to the discriminant through a DR_VARIANT_DISCRIM relation, which
  // the target check below reads.
  DeclEntity* vp = make([&](DeclEntity** o) { acVariantPart(store, rec, disc, o); });
  DeclEntity* v1 = make([&](DeclEntity** o) { acVariant(store, vp, 0, o); });
  DeclEntity* y = make([&](DeclEntity** o) { acCmponDecl(store, v1, 0, "Y", o); });
  // A second X inside the variant repeats the name of a direct component, so the lookup below can
  // show which of the two wins.
  DeclEntity* xAgain = make([&](DeclEntity** o) { acCmponDecl(store, v1, 0, "X", o); });
  EXPECT_EQ(y->kind, DK_VARIANT_COMPONENT);
  EXPECT_EQ(target(vp, DR_VARIANT_DISCRIM), disc);
  // The variant part takes the record's long name, P.R, rather than one of its own.
  EXPECT_STREQ(vp->longName, "P.R");

  DeclEntity* out = nullptr;
  // Name lookup ignores case ("y" finds Y) and searches into variants.
  alChildByName(store, rec, "y", &out);
  EXPECT_EQ(out, y);
  // When a name repeats, the earlier direct component is returned, not the one in the variant.
  alChildByName(store, rec, "X", &out);
  EXPECT_EQ(out, x);  // the earlier direct component
  (void)xAgain;
  alDiscriminantByName(store, rec, "KIND", &out);
  EXPECT_EQ(out, disc);

  Ls* path = nullptr;
  // The path leaves out the variant part and the variant and goes straight from the record to the
  // component.
  alFullPath(store, y, &path);
  EXPECT_EQ(values(path), (std::vector<DeclEntity*>{p, rec, y}));
  Ls* comps = nullptr;
  // alComponents returns only the discriminant and the direct component; alAllComponents below
  // adds the variant components in declaration order, the duplicate X included.
  alComponents(store, rec, &comps);
  EXPECT_EQ(items(comps), (std::vector<DeclEntity*>{disc, x}));
  Ls* all = nullptr;
  alAllComponents(store, rec, 0, nullptr, &all);
  EXPECT_EQ(values(all), (std::vector<DeclEntity*>{disc, x, y, xAgain}));

  // A derived type without discriminants has its parent's; its components
  // follow its own.
  DeclEntity* der = type(p, "D");
  acTySpecDerived(store, der, 0, 0, "new R", rec, 9, 1, nullptr);
  Ls* discs = nullptr;
  // D declares no discriminants, so it reports those of its parent R.
  alDiscriminants(store, der, &discs);
  EXPECT_EQ(items(discs), (std::vector<DeclEntity*>{disc}));
  alAllComponents(store, der, 0, nullptr, &all);
  EXPECT_EQ(values(all).size(), 4u);
  // With rec as the fourth argument the list comes back empty, while nullptr there gave all four
  // entries.
  alAllComponents(store, der, 0, rec, &all);
  EXPECT_EQ(values(all).size(), 0u);
  (void)t;
}

TEST_F(AlQuery, TypeMarksBaseTypesAndViews) {
  DeclEntity* p = package("P");
  DeclEntity* base = signedType(p, "Base");
  DeclEntity* der = type(p, "Der");
  acTySpecDerived(store, der, 0, 0, "new Base", base, 2, 1, nullptr);
  // Together these make the chain S2 → S1 → Der → Base, which the type-mark queries below walk.
  DeclEntity* s1 = make([&](DeclEntity** o) { acSubtype(store, p, "S1", o); });
  acSubtypeMark(store, s1, "Der", der, 3, 1);
  DeclEntity* s2 = make([&](DeclEntity** o) { acSubtype(store, p, "S2", o); });
  acSubtypeMark(store, s2, "S1", s1, 4, 1);
  DeclEntity* obj = object(p, "O", s2);
  DeclEntity* c = object(p, "C", der);
  acObjectDeclInfo(store, c, 1, 0, "constant Der := 1");

  DeclEntity* out = nullptr;
  // alTypeMarkOf follows subtype marks through S2 and S1 and stops at the first named type, Der.
  alTypeMarkOf(store, obj, &out);
  EXPECT_EQ(out, der);  // the first named type, not the subtype
  // The base type follows Der's derivation on to Base.
  alBaseType(store, c, &out);
  EXPECT_EQ(out, base);
  // alTypeOf returns the declared subtype unchanged, and a type is its own type.
  alTypeOf(store, obj, &out);
  EXPECT_EQ(out, s2);
  alTypeOf(store, der, &out);
  EXPECT_EQ(out, der);
  alObjectTypeMark(store, obj, &out);
  EXPECT_EQ(out, der);

  DeclEntity* uint = signedType(p, "universal_integer");
  acUniversalIntegerSet(store, uint);
  DeclEntity* num = object(p, "N", nullptr);
  // N becomes a named number of universal_integer and has no type of its own, so its type mark is
  // uint while its base type is N itself.
  acNamedNumberSet(store, uint, num);
  alTypeMarkOf(store, num, &out);
  EXPECT_EQ(out, uint);
  alBaseType(store, num, &out);
  EXPECT_EQ(out, num);  // a number is its own base
  EXPECT_EQ(alUniversalKind(store, uint), 1);

  // A private type before its full declaration, then with it.
  DeclEntity* priv = type(p, "Priv");
  acPrivateType(store, priv, 0, 0, 0, 1, 0, nullptr);
  DeclEntity* po = object(p, "PO", priv);
  // Before the full declaration exists, the full type mark falls back to the partial view, priv.
  alFullTypeMarkOf(store, po, &out);
  EXPECT_EQ(out, priv);
  DeclEntity* full = nullptr;
  // Passing priv as the earlier declaration makes the new entity priv's full view; the origin link
  // gives it a position.
  acType(store, p, "Priv", 0, priv, &full, nullptr);
  acRefOriginLink(store, full, 20, 1);
  acTySpecRecord(store, full, 0, 0, 0, 0, nullptr);
  alFullTypeMarkOf(store, po, &out);
  EXPECT_EQ(out, full);
  // The views are symmetric: the full view of either declaration is full, the partial view of full
  // is priv, and the other view of priv is full.
  alFullView(store, priv, &out);
  EXPECT_EQ(out, full);
  alFullView(store, full, &out);
  EXPECT_EQ(out, full);
  alPartialView(store, full, &out);
  EXPECT_EQ(out, priv);
  alOtherView(store, priv, &out);
  EXPECT_EQ(out, full);
  alFullBaseType(store, po, &out);
  EXPECT_EQ(out, full);

  // Access types: the designated base type, through implicit declarations.
  DeclEntity* acc = type(p, "Acc");
  acTySpecAccess(store, acc, 0, "access Der", nullptr);
  // The designated type comes from this typed relation, not from the text "access Der";
  // alDesignatedBaseType then goes on through Der to Base.
  acTypedRelAdd(store, acc, der, 6, 1);
  alDesignatedBaseType(store, acc, &out);
  EXPECT_EQ(out, base);
  // Once acc is marked implicit, alUnderlyingType yields the designated type Der.
  acImplicitSet(store, acc);
  alUnderlyingType(store, acc, &out);
  EXPECT_EQ(out, der);

  // Class-wide types.
  DeclEntity* root = type(p, "Root");
  acTySpecRecord(store, root, 0, 1, 0, 0, nullptr);
  DeclEntity* rootClass = type(p, "Root'Class");
  // Root'Class is made with a null second argument, while Child'Class gets root; acClassWideLink
  // then ties each class-wide type to its specific type.
  acClassWideType(store, nullptr, nullptr, rootClass);
  acClassWideLink(store, root, rootClass);
  DeclEntity* child = type(p, "Child");
  acTySpecDerived(store, child, 0, 1, "new Root with null record", root, 8, 1, nullptr);
  DeclEntity* childClass = type(p, "Child'Class");
  acClassWideType(store, nullptr, root, childClass);
  acClassWideLink(store, child, childClass);
  Ls* chain = nullptr;
  // The chain starts at the child's class-wide type and climbs to the root's.
  alClassWideChain(store, child, &chain);
  EXPECT_EQ(items(chain), (std::vector<DeclEntity*>{childClass, rootClass}));
  alSpecificTypeOf(store, childClass, &out);
  EXPECT_EQ(out, child);
  DeclEntity* op = function(p, "Op");
  param(op, "X", root);
  // An operation with a Root parameter counts as an operation of Root and of Root'Class, but not
  // of the derived Child.
  EXPECT_TRUE(alIsOperationOf(store, op, root));
  EXPECT_TRUE(alIsOperationOf(store, op, rootClass));
  EXPECT_FALSE(alIsOperationOf(store, op, child));
}

TEST_F(AlQuery, ArrayIndexTypesFirstFirst) {
  environment();
  DeclEntity* idx2 = signedType(pkg, "Idx2");
  DeclEntity* arr = type(pkg, "Grid");
  // The list owns copies of the two pointers and frees them through lsCBFree when it is destroyed.
  Ls* indexes = lsCBNew(lsCBFree);
  for (DeclEntity* i : {integer, idx2}) lsInsert(indexes, LS_LAST, memCopy(&i, sizeof i, "test"));
  acTySpecArray(store, arr, indexes, 0, 0, nullptr, "array (Integer, Idx2) of T", 0, nullptr);
  // The list is destroyed right after the call, yet the queries below still return both index
  // types.
  lsDestroy(indexes);
  Ls* list = nullptr;
  alIndexBaseType(store, arr, &list);
  EXPECT_EQ(values(list), (std::vector<DeclEntity*>{integer, idx2}));
  DeclEntity* first = nullptr;
  alFirstIndexType(store, arr, &first);
  EXPECT_EQ(first, integer);
  EXPECT_FALSE(alIsConstrainedArray(store, arr));
}

TEST_F(AlQuery, Profiles) {
  environment();
  DeclEntity* f = function(pkg, "F");
  param(f, "A", integer);
  param(f, "B", pkgT);
  acFunctionReturnType(store, f, boolean, 1, 40, "Boolean");
  // The profile is lowercase with comma-separated parameter types in parentheses and the return
  // type after them. Types in Standard appear without a prefix, while T keeps its package as
  // "pkg.t".
  EXPECT_EQ(take(alParamProfile(store, f)), "(integer,pkg.t)boolean");
  EXPECT_EQ(take(al_ParamProfileSave(store, f)), "(integer,pkg.t)boolean");
  // The second call is answered from the cache that the first call filled, and the text is the
  // same.
  EXPECT_EQ(take(al_ParamProfileSave(store, f)), "(integer,pkg.t)boolean");  // from the cache

  // Type marks in alParamProfile, types in al_ParamProfileSave.
  DeclEntity* sub = make([&](DeclEntity** o) { acSubtype(store, pkg, "Small", o); });
  acSubtypeMark(store, sub, "Integer range 1 .. 3", integer, 2, 1);
  DeclEntity* proc = make([&](DeclEntity** o) { acProcedure(store, pkg, "P", nullptr, 0, 0, o); });
  param(proc, "S", sub);
  // alParamProfile reports the subtype's type mark, integer, whereas al_ParamProfileSave on the
  // next line gives the subtype's own long name.
  EXPECT_EQ(take(alParamProfile(store, proc)), "(integer)");
  EXPECT_EQ(take(al_ParamProfileSave(store, proc)), "(Pkg.Small)");  // a procedure keeps its case

  DeclEntity* none = make([&](DeclEntity** o) { acProcedure(store, pkg, "N", nullptr, 0, 0, o); });
  // A subprogram without parameters gives "()", while a type and null both give an empty string.
  EXPECT_EQ(take(alParamProfile(store, none)), "()");
  EXPECT_EQ(take(alParamProfile(store, pkgT)), "");
  EXPECT_EQ(take(alParamProfile(store, nullptr)), "");

  // The undefined type shows the parameter's declaration text.
  DeclEntity* undefined = signedType(standard, "_undefined_type");
  DeclEntity* g = function(pkg, "G");
  DeclEntity* pa = nullptr;
  acParamDeclCreate(store, g, 0, "Q", &pa);
  acRefOriginLink(store, pa, 5, 1);
  // The parameter's type is the undefined type, so the profile shows its declaration text instead,
  // with the leading blanks and tab stripped and the rest in lowercase: "foo.bar".
  acParamDecl(store, g, pa, undefined, 5, 9, 2, 0, " \t Foo.Bar");
  acFunctionReturnType(store, g, integer, 5, 30, nullptr);
  EXPECT_EQ(take(alParamProfile(store, g)), "(foo.bar)integer");

  // The mode reads back as the value that acParamDecl was given.
  std::int16_t mode = alParamMode(store, pa);
  EXPECT_EQ(mode, 2);
  char* text = nullptr;
  alParamModeText(3, &text);
  EXPECT_EQ(take(text), "in out");
  // The buffer is filled beforehand so the check proves that an unknown mode, 9, writes an empty
  // string into the caller's buffer.
  char buffer[16] = "xxxxxxxx";
  char* into = buffer;
  alParamModeText(9, &into);
  EXPECT_STREQ(buffer, "");
}

TEST_F(AlQuery, Overriding) {
  environment();
  DeclEntity* parent = type(pkg, "Parent");
  acTySpecRecord(store, parent, 0, 1, 0, 0, nullptr);
  DeclEntity* derived = type(pkg, "Derived");
  acTySpecDerived(store, derived, 0, 1, "new Parent with null record", parent, 3, 1, nullptr);
  DeclEntity* inherited = function(pkg, "Area");
  param(inherited, "Self", parent);
  param(inherited, "N", integer);
  acFunctionReturnType(store, inherited, parent, 4, 1, nullptr);
  DeclEntity* mine = function(pkg, "AREA");
  param(mine, "Self", derived);
  param(mine, "N", integer);
  acFunctionReturnType(store, mine, derived, 5, 1, nullptr);
  // Names match regardless of case (AREA against Area); Self and the return type may change from
  // Parent to Derived, while N must keep the same type.
  EXPECT_TRUE(alIsOperationOverride(store, mine, derived, inherited, parent));

  DeclEntity* other = function(pkg, "Area");
  param(other, "Self", derived);
  param(other, "N", pkgT);
  acFunctionReturnType(store, other, derived, 6, 1, nullptr);
  // Changing N from Integer to T is enough to rule out the override.
  EXPECT_FALSE(alIsOperationOverride(store, other, derived, inherited, parent));
  DeclEntity* named = function(pkg, "Perimeter");
  EXPECT_FALSE(alIsOperationOverride(store, named, derived, inherited, parent));
  // An inherited operation with DO_COPY origin is not treated as overridden; the origin is then
  // restored for the checks that follow.
  inherited->origin = DO_COPY;
  EXPECT_FALSE(alIsOperationOverride(store, mine, derived, inherited, parent));
  inherited->origin = DO_SOURCE;
  EXPECT_FALSE(alIsOperationOverride(store, nullptr, derived, inherited, parent));

  // Long profiles are compared whole.
  std::string longName(1200, 'q');
  DeclEntity* bigParent = type(pkg, longName.c_str());
  DeclEntity* bigDerived = type(pkg, (longName + "d").c_str());
  DeclEntity* a = function(pkg, "Op");
  param(a, "X", bigParent);
  param(a, "Y", bigParent);
  param(a, "Z", integer);
  acFunctionReturnType(store, a, integer, 7, 1, nullptr);
  DeclEntity* b = function(pkg, "Op");
  param(b, "X", bigDerived);
  param(b, "Y", bigDerived);
  param(b, "Z", integer);
  acFunctionReturnType(store, b, integer, 8, 1, nullptr);
  EXPECT_TRUE(alIsOperationOverride(store, b, bigDerived, a, bigParent));
  DeclEntity* c = function(pkg, "Op");
  param(c, "X", bigDerived);
  param(c, "Y", bigDerived);
  param(c, "Z", boolean);  // differs only past 2000 characters
  acFunctionReturnType(store, c, integer, 9, 1, nullptr);
  EXPECT_FALSE(alIsOperationOverride(store, c, bigDerived, a, bigParent));
}

TEST_F(AlQuery, NamesTextsAndPositions) {
  DeclEntity* p = package("P");
  DeclEntity* v = object(p, "V", nullptr);
  acObjectDeclInfo(store, v, 0, 0, "Integer := 0");
  char* text = nullptr;
  // With 1 as the third argument the name is qualified by its parent, giving "P.V".
  alDeclName(store, v, 1, &text);
  EXPECT_EQ(take(text), "P.V");
  text = nullptr;
  DeclEntity* bare = ac_DeclEntityAlloc(DK_OBJECT, nullptr, memString("Bare", "test"));
  alDeclName(store, bare, 1, &text);
  EXPECT_EQ(take(text), "Bare");
  ac_DeclEntityFree(bare, 0);
  text = nullptr;
  // A null entity yields an allocated empty string, whereas alNameCopy on null leaves the output
  // null.
  alDeclName(store, nullptr, 1, &text);
  EXPECT_EQ(take(text), "");
  text = nullptr;
  alDeclText(store, v, &text);
  EXPECT_EQ(take(text), "Integer := 0");
  text = nullptr;
  alNameCopy(store, nullptr, &text);
  EXPECT_EQ(text, nullptr);

  // word is preset to 9 so the check shows alDeclPosition overwrites it with 0.
  int word = 9, line = 0;
  std::uint16_t column = 0;
  alDeclPosition(store, v, &word, &line, &column);
  EXPECT_EQ(word, 0);
  EXPECT_EQ(line, 3);
  EXPECT_EQ(column, 1);
  acStaticValueSet(store, v, 0, 0, 2.5);
  double value = 0;
  alStaticValue(store, v, &value);
  EXPECT_EQ(value, 2.5);
  EXPECT_TRUE(alHasStaticValue(store, v));
  // Both a source entity and null report origin 1; DO_COPY reports 4.
  EXPECT_EQ(alDeclOrigin(store, v), 1);
  EXPECT_EQ(alDeclOrigin(store, nullptr), 1);
  v->origin = DO_COPY;
  EXPECT_EQ(alDeclOrigin(store, v), 4);

  // The message takes the prefix and ends in a newline; with no current error and no prefix, the
  // text has no newline.
  al_ErrSet(101);
  char* message = nullptr;
  alErrPrint("AL: ", &message);
  EXPECT_EQ(take(message), "AL: No spec found for body or stub.\n");
  al_ErrClear();
  message = nullptr;
  alErrPrint(nullptr, &message);
  EXPECT_EQ(take(message), "No current error in the  AL module.");
}

TEST_F(AlQuery, GenericFormals) {
  DeclEntity* header = nullptr;
  acGenericUnit(store, placeholder(), &header);
  DeclEntity* obj = nullptr;
  // A parameter created in the generic header becomes an object formal.
  acParamDeclCreate(store, header, 0, "Count", &obj);
  acRefOriginLink(store, obj, 2, 1);
  DeclEntity* ft = type(header, "Elem");
  acTySpecFormal(store, ft, 2, "range <>", nullptr);
  DeclEntity* fp = type(header, "Item");
  acTySpecFormal(store, fp, 0, "private", nullptr);
  acPrivateType(store, fp, 0, 0, 0, 0, 0, nullptr);
  // Helper sits in the formal part but is not a formal, so only the alternate list below includes
  // it.
  DeclEntity* helper = object(header, "Helper", nullptr);  // in the formal part, not a formal
  DeclEntity* g = nullptr;
  acPackageSpec(store, header, "G", 1, 0, &g);
  acDeclFlag16Clear(store, g);
  DeclEntity* inside = object(g, "Inside", nullptr);
  (void)inside;

  Ls* formals = nullptr;
  // The formals come in declaration order, and members of the unit itself, such as Inside, are
  // left out.
  alGenericFormals(store, g, &formals);
  EXPECT_EQ(items(formals), (std::vector<DeclEntity*>{obj, ft, fp}));
  alGenericFormalsAlt(store, g, &formals);
  EXPECT_EQ(items(formals), (std::vector<DeclEntity*>{obj, ft, fp, helper}));
  EXPECT_EQ(alGenericFormalClass(store, obj), 2);
  EXPECT_EQ(alGenericFormalClass(store, ft), 5);
  EXPECT_EQ(alGenericFormalClass(store, fp), 3);
  EXPECT_EQ(alFormalTypeClass(store, ft), 2);
  // A null entity yields 12.
  EXPECT_EQ(alGenericFormalClass(store, nullptr), 12);
}

// A unit calling an operation that a withed unit overrides counts as using
// that unit; at the end of the unit its withs are classified.
TEST_F(AlQuery, DispatchingWithTables) {
  DeclEntity* base = package("Shapes");
  DeclEntity* shape = type(base, "Shape");
  acTySpecRecord(store, shape, 0, 1, 0, 0, nullptr);
  DeclEntity* draw = make([&](DeclEntity** o) { acProcedure(store, base, "Draw", nullptr, 0, 0, o); });
  DeclEntity* circles = package("Circles");
  DeclEntity* circleDraw = make([&](DeclEntity** o) { acProcedure(store, circles, "Draw", nullptr, 0, 0, o); });
  // After the override link, Circles holds a DR_OVERRIDING_OP relation to its Draw, which
  // alOverridingOps returns.
  acOverrideAdd(store, circleDraw, draw, 3, 1);
  EXPECT_EQ(target(circles, DR_OVERRIDING_OP), circleDraw);
  Ls* ops = nullptr;
  alOverridingOps(store, circles, &ops);
  EXPECT_EQ(items(ops), (std::vector<DeclEntity*>{circleDraw}));

  DeclEntity* user = package("User");
  acWithRelAdd(store, user, base, 1, 6);
  acWithRelAdd(store, user, circles, 2, 6);

  // The resolver must be a capture-free lambda, so it reaches Circles through this static; any
  // other name gets an empty handle.
  static DeclEntity* circlesUnit = nullptr;
  circlesUnit = circles;
  asymCompUnitHandleFnSet([](const char* name) {
    ASYMHandle h;
    if (std::strcmp(name, "Circles") == 0) h.decl = circlesUnit;
    return h;
  });
  ASYMHandle userHandle;
  userHandle.decl = user;
  // The table is built from User's withed units and keyed by the overridden operation, so a lookup
  // of Draw finds Circles' override, and a lookup of the overriding operation finds nothing.
  asymOverrideTableBuild(userHandle);
  Ls* records = asymOverrideLookup(draw);
  ASSERT_NE(records, nullptr);
  ASSERT_EQ(lsSize(records), 1);
  auto* rec = static_cast<AsymOverrideRecord*>(lsGet(records, 1));
  EXPECT_EQ(rec->operation, circleDraw);
  EXPECT_EQ(rec->unit.decl, circles);
  EXPECT_EQ(asymOverrideLookup(circleDraw), nullptr);

  AsymCompUnit* unitRecord = asym_CompUnitNew(userHandle);
  asym_CompUnitReference(unitRecord, rec->unit.decl);  // what the reference recorder does
  asym_CompUnitReference(unitRecord, base);
  AsymCompUnit* found = nullptr;
  int position = 0;
  // Positions in these lists count from 1, as with lsGet above.
  asym_CompUnitFind(asym_CompUnitList(), user, &found, &position);
  EXPECT_EQ(found, unitRecord);
  EXPECT_EQ(position, 1);
  // Freeing clears the override table and empties the unit list. Both withs are then classified as
  // needed: Shapes is referenced directly, and Circles through the dispatching reference.
  asymTempTablesFree(userHandle);
  EXPECT_EQ(asymOverrideLookup(draw), nullptr);
  EXPECT_EQ(lsSize(asym_CompUnitList()), 0);
  EXPECT_EQ(relations(user), (std::vector<int>{DR_WITH_NEEDED, DR_WITH_NEEDED}));
  // Resetting the resolver and finishing the override module keep the static resolver from
  // reaching later tests.
  asymCompUnitHandleFnSet(nullptr);
  asym_OverrideFinish();
}

TEST_F(AlQuery, ListsAndPredicates) {
  DeclEntity* p = package("P");
  DeclEntity* t = signedType(p, "T");
  Ls* a = nullptr;
  alListCreate(store, &a);
  alListAppend(store, a, p);
  alListAppend(store, a, t);
  // Appending an entity the list already holds is ignored, so the size stays 2.
  alListAppend(store, a, p);  // held once
  int size = 0;
  alListSize(store, a, &size);
  EXPECT_EQ(size, 2);
  Ls* b = nullptr;
  alListCreate(store, &b);
  alListAppend(store, b, p);
  Ls* diff = nullptr;
  alListDifference(store, a, b, &diff);
  EXPECT_EQ(items(diff), (std::vector<DeclEntity*>{t}));
  void* item = nullptr;
  // Fetch positions count from 1, so position 2 is T.
  alListFetch(store, a, 2, &item);
  EXPECT_EQ(item, t);
  alListFree(store, a);
  alListFree(store, b);
  // A null list reports size 0.
  alListSize(store, nullptr, &size);
  EXPECT_EQ(size, 0);

  Ls* comps = nullptr;
  alCompilations(store, 1, &comps);
  EXPECT_EQ(items(comps), (std::vector<DeclEntity*>{compilation}));
  Ls* units = nullptr;
  alCompilationUnits(store, alCompilationsList(store), &units);
  EXPECT_EQ(items(units), (std::vector<DeclEntity*>{p}));
  DeclEntity* out = nullptr;
  // The library is found even though the query is in uppercase.
  alLibraryByName(store, "LIB", &out);
  EXPECT_EQ(out, library);

  EXPECT_TRUE(alIsType(store, t));
  EXPECT_TRUE(alIsSpec(store, p));
  EXPECT_FALSE(alIsBody(store, p));
  EXPECT_TRUE(alIsPackage(store, p));
  EXPECT_FALSE(alIsType(store, nullptr));
  EXPECT_EQ(alHandleCompare(p, p), 0);
  // Comparing a handle with itself gives 0; comparing null with a handle gives 1.
  EXPECT_EQ(alHandleCompare(nullptr, p), 1);
  EXPECT_EQ(alRefKind(nullptr), 1);
}

}  // namespace
}  // namespace decltest
