// The resolution module's nodes: the texts composite nodes build from their
// parts, what constructors take over and destructors release (the leak
// check of the sanitizer build sees every node built here), and the
// services over discriminant lists and forced types.
#include <gtest/gtest.h>

#include <string>

#include "ada/decl/decl_fixture.h"
#include "ada/exp/exp.h"
#include "ada/exp/rslv/rslv.h"
#include "util/containers/ls.h"
#include "util/memory/mem.h"

namespace {

using namespace ada;

// Copies s into memory tagged "test"; the copies are passed to node constructors, and the tests
// never free them directly.
char* text(const char* s) { return memString(s, "test"); }

// Turns a returned string into a std::string and frees it, writing "<null>" for null so that a
// null result can still be compared.
std::string given(char* s) {
  std::string out = s ? s : "<null>";
  memFree(s, "test");
  return out;
}

// A leaf expression whose text is s, built with the null-literal constructor and an empty handle;
// the tests use only its text.
RslvExpr* expr(const char* s) { return rslvCreateExprNULL(s, ASYMHandle{}); }
// Every simple name sits at position 2, 7, which composite names built on one are checked to
// inherit.
RslvName* name(const char* s) { return rslvCreateNameSimN(text(s), ASYMHandle{}, 2, 7); }

// A resolved record of the given type with empty handles, no references, value class 4 and value
// 0.
RslvResolved* resolvedTo(DeclEntity* type) {
  return rslvCreateResolvedRecord(type, ASYMHandle{}, ASYMHandle{}, nullptr, 4, 0.0);
}

// The list frees its choices through rslv_CBFreeChoice, so whichever node or test destroys the
// list also releases them.
Ls* choices(std::initializer_list<const char*> texts) {
  Ls* list = lsCBNew(rslv_CBFreeChoice);
  for (const char* t : texts) lsInsert(list, LS_LAST, rslvCreateChoiceSimExpr(expr(t)));
  return list;
}

TEST(RslvTexts, CompositeNodesSpellTheirParts) {
  RslvRng* range = rslvCreateRngSimExprSimExpr(expr("1"), expr("N"));
  EXPECT_STREQ(range->text, "1 .. N");
  rslvFreeRng(range);

  RslvCmponAsc* named = rslvCreateCmponAscChoiceExpr(choices({"A", "B"}), expr("0"));
  // A named association joins its choices with " | " and puts " =>  ", with two spaces after the
  // arrow, before the value; a positional one is just its expression.
  EXPECT_STREQ(named->text, "A | B =>  0");
  RslvCmponAsc* positional = rslvCreateCmponAscChoiceExpr(nullptr, expr("X"));
  EXPECT_STREQ(positional->text, "X");
  rslvFreeCmponAsc(named);
  rslvFreeCmponAsc(positional);

  // An aggregate with neither ancestor nor components reads "(null record)"; with ancestor P it
  // reads "(P with 1, 2)", or "(P with null record)" when it has no components.
  ExpAggregate* empty = nullptr;
  exp_AggrCreate(nullptr, &empty);
  EXPECT_EQ(given(rslvTextJoinAggr(empty)), "(null record)");
  ExpAggregate* extension = nullptr;
  exp_AggrCreate(expr("P"), &extension);
  exp_AggrAdd(extension, rslvCreateCmponAscChoiceExpr(nullptr, expr("1")), LS_LAST);
  exp_AggrAdd(extension, rslvCreateCmponAscChoiceExpr(nullptr, expr("2")), LS_LAST);
  RslvExpr* aggregate = rslvCreateExprAggr(extension, ASYMHandle{});
  EXPECT_STREQ(aggregate->text, "(P with 1, 2)");
  EXPECT_EQ(aggregate->kind, RSLV_EXPR_AGGREGATE);
  rslvFreeExpr(aggregate);
  ExpAggregate* nullRecord = nullptr;
  exp_AggrCreate(expr("P"), &nullRecord);
  RslvConstrt* constraint = rslvCreateConstrtAggr(nullRecord);
  EXPECT_STREQ(constraint->text, "(P with null record)");
  rslvFreeConstrt(constraint);
  // The empty aggregate was never given to a node, so the test frees it directly.
  rslvFreeAggr(empty);

  // A name list is parenthesised and comma-separated, and an empty list gives "()".
  Ls* names = lsCBNew(rslv_CBFreeNameExpr);
  EXPECT_EQ(given(rslvTextJoinNameList(names)), "()");
  lsInsert(names, LS_LAST, rslvCreateNameExpr(text("A"), 0));
  lsInsert(names, LS_LAST, rslvCreateNameExpr(text("B.C"), 1));
  EXPECT_EQ(given(rslvTextJoinNameList(names)), "(A, B.C)");
  lsDestroy(names);

  // With no choices the join still writes the arrow.
  Ls* noChoices = lsCBNew(rslv_CBFreeChoice);
  EXPECT_EQ(given(rslv_TextJoinChoices(noChoices)), " => ");
  lsDestroy(noChoices);

  struct Quote {
    const char* in;
    const char* out;
  };
  // "+" loses its quotes, and "a""b" gives ab; a"b comes back unchanged, and the empty string
  // stays empty.
  for (Quote q : {Quote{"\"+\"", "+"}, Quote{"\"a\"\"b\"", "ab"}, Quote{"a\"b", "a\"b"}, Quote{"", ""}})
    EXPECT_EQ(given(rslvRemoveQuotes(q.in)), q.out) << q.in;
}

// Designator constructors keep a lower-case copy of the word they are given, so "RANGE" becomes
// "range", here with kind 4.
TEST(RslvTexts, AttributesConstraintsAndChoices) {
  RslvAttrDsg* designator = rslvCreateAttrDsgRANGE("RANGE", 3, 9);
  EXPECT_STREQ(designator->text, "range");
  EXPECT_EQ(designator->kind, 4);
  RslvAttr* attribute = rslvCreateAttr(name("Arr"), designator);
  EXPECT_STREQ(attribute->text, "Arr'range");
  RslvName* attrName = rslvCreateNameAttr(attribute);
  EXPECT_STREQ(attrName->text, "Arr'range");
  EXPECT_EQ(attrName->kind, RSLV_NAME_ATTRIBUTE);
  EXPECT_EQ(attrName->line, 2);
  RslvRng* byName = rslvCreateRngName(attrName);
  EXPECT_STREQ(byName->text, "Arr'range");
  rslvFreeRng(byName);

  // Whatever word is passed, each of these constructors lower-cases it and sets its own kind:
  // ACCESS 1, DIGITS 2, DELTA 3 and a simple name 5.
  const std::pair<RslvAttrDsg* (*)(const char*, int, int), int> kinds[] = {
      {rslvCreateAttrDsgACCESS, 1}, {rslvCreateAttrDsgDIGITS, 2}, {rslvCreateAttrDsgDELTA, 3},
      {rslvCreateAttrDsgSimN, 5}};
  for (auto [create, kind] : kinds) {
    RslvAttrDsg* d = create("First_Bit", 1, 1);
    EXPECT_STREQ(d->text, "first_bit");
    EXPECT_EQ(d->kind, kind);
    rslvFreeAttrDsg(d);
  }

  // A floating point constraint reads "digits 6", followed by its range when one is given.
  RslvFltgPointC* digits = rslvCreateFltgPointC(expr("6"), nullptr);
  EXPECT_STREQ(digits->text, "digits 6");
  rslvFreeFltgPointC(digits);
  RslvConstrt* floating = rslvCreateConstrtFltgPointC(
      rslvCreateFltgPointC(expr("6"), rslvCreateRngSimExprSimExpr(expr("0.0"), expr("1.0"))));
  EXPECT_STREQ(floating->text, "digits 6 0.0 .. 1.0");
  rslvFreeConstrt(floating);

  struct Fixed {
    bool digits;
    bool range;
    const char* text;
  };
  // The four cases cover a fixed point constraint with and without digits and range; the parts
  // always come in the order delta, digits, range.
  for (Fixed f : {Fixed{false, false, "delta 0.1"}, Fixed{true, false, "delta 0.1 digits 5"},
                  Fixed{false, true, "delta 0.1 -1.0 .. 1.0"}, Fixed{true, true, "delta 0.1 digits 5 -1.0 .. 1.0"}}) {
    RslvFixedPointC* c = rslvCreateFixedPointC(expr("0.1"), f.digits ? expr("5") : nullptr,
                                               f.range ? rslvCreateRngSimExprSimExpr(expr("-1.0"), expr("1.0")) : nullptr);
    RslvConstrt* constraint = rslvCreateConstrtFixedPointC(c);
    EXPECT_STREQ(constraint->text, f.text);
    rslvFreeConstrt(constraint);
  }

  // An index constraint lists its discrete ranges in parentheses; a name with no range constraint
  // is just the name, and one with a range is followed by it.
  RslvIdxC* index = rslvCreateIdxC();
  lsInsert(index->ranges, LS_LAST, rslvCreateDscrRngRng(rslvCreateRngSimExprSimExpr(expr("1"), expr("10"))));
  lsInsert(index->ranges, LS_LAST, rslvDscrRngNameRngC(name("Color"), nullptr));
  lsInsert(index->ranges, LS_LAST,
           rslvDscrRngNameRngC(name("Integer"), rslvCreateRngSimExprSimExpr(expr("0"), expr("3"))));
  EXPECT_EQ(given(rslvTextJoinIdxC(index)), "(1 .. 10, Color, Integer 0 .. 3)");
  rslvFreeIdxC(index);

  RslvChoice* others = rslvCreateChoiceOthers();
  EXPECT_STREQ(others->text, "others");
  EXPECT_EQ(others->kind, 4);
  rslvFreeChoice(others);
  RslvChoice* span = rslvCreateChoiceSimExprSimExpr(expr("1"), expr("5"));
  EXPECT_STREQ(span->text, "1 .. 5");
  rslvFreeChoice(span);
  RslvChoice* subtype = rslvCreateChoiceNameRngC(name("Small"), rslvCreateRngSimExprSimExpr(expr("1"), expr("2")));
  EXPECT_STREQ(subtype->text, "Small 1 .. 2");
  rslvFreeChoice(subtype);
  RslvCmponAsc* bounds = rslvCreateCmponAscSimExprSimExpr(expr("1"), expr("3"));
  EXPECT_STREQ(bounds->text, "1 .. 3");
  rslvFreeCmponAsc(bounds);
  RslvCmponAsc* typed = rslvCreateCmponAscNameRngC(name("T"), rslvCreateRngSimExprSimExpr(expr("1"), expr("3")));
  EXPECT_STREQ(typed->text, "T 1 .. 3");
  rslvFreeCmponAsc(typed);

  // The operator code picks the spelling: 1 gives "and then", 2 gives "or else".
  RslvExpr* shortCircuit = rslvCreateExprShortCircuitOp(expr("A"), expr("B"), 1, nullptr);
  EXPECT_STREQ(shortCircuit->text, "A and then B");
  EXPECT_EQ(shortCircuit->operandCount, 1);
  rslvFreeExpr(shortCircuit);
  RslvExpr* orElse = rslvCreateExprShortCircuitOp(expr("A"), expr("B"), 2, nullptr);
  EXPECT_STREQ(orElse->text, "A or else B");
  rslvFreeExpr(orElse);

  RslvName* prefix = name("Rec");
  RslvSelector* selector = rslvCreateSelectorSimN("Field", 2, 11);
  EXPECT_EQ(given(rslvTextJoinSelectedCmpon(prefix, selector)), "Rec.Field");
  // The selected name takes its position from the prefix, 2, 7, not from the selector's 2, 11.
  RslvName* selected = rslvCreateNameSelected(text("Rec.Field"), nullptr, prefix, selector);
  EXPECT_EQ(selected->line, 2);
  EXPECT_EQ(selected->column, 7);
  rslvFreeName(selected);

  // An operator formal loses its quotes, while a positional association keeps a null formal.
  RslvGenAsc* formal = rslvCreateGenAsc("\"+\"", 1, 2, expr("Add"));
  EXPECT_STREQ(formal->formal, "+");
  rslvFreeGenAsc(formal);
  RslvGenAsc* positional = rslvCreateGenAsc(nullptr, 1, 2, expr("Add"));
  EXPECT_EQ(positional->formal, nullptr);
  rslvFreeGenAsc(positional);
}

// With an unresolved type mark the constructor returns null.
TEST(RslvNodes, SubtypeIndicationNeedsAResolvedTypeMark) {
  RslvName* unresolved = name("T");
  RslvConstrt* constraint = rslvConstrtRngC(rslvCreateRngSimExprSimExpr(expr("1"), expr("10")));
  Ls* list = lsNew();
  EXPECT_EQ(rslvCreateSubtyIndTyMkConstrt(unresolved, 0, constraint, list), nullptr);
  // Nothing was taken over: the caller still owns all three.
  EXPECT_STREQ(unresolved->text, "T");
  EXPECT_STREQ(constraint->text, "1 .. 10");

  // The type and declaration pointers are only compared by the test, never dereferenced.
  auto* type = reinterpret_cast<DeclEntity*>(256);
  auto* decl = reinterpret_cast<DeclEntity*>(512);
  RslvResolved* resolved = rslvCreateResolvedRecord(type, ASYMHandle{nullptr, nullptr, decl}, ASYMHandle{}, nullptr, 4, 0.0);
  RslvName* typeMark = rslvCreateNameResolved(text("T"), ASYMHandle{}, 5, 3, resolved);
  RslvSubtyInd* indication = rslvCreateSubtyIndTyMkConstrt(typeMark, 9, constraint, list);
  ASSERT_NE(indication, nullptr);
  EXPECT_STREQ(indication->text, "T 1 .. 10");
  EXPECT_STREQ(indication->typeMarkText, "T");
  EXPECT_EQ(indication->typeMark.decl, decl);
  EXPECT_EQ(indication->line, 5);
  // Only the indication and the unresolved name are freed here; the constraint and list go with
  // the indication.
  rslvFreeSubtyInd(indication);
  rslvFreeName(unresolved);
}

// The resolver over a declaration store with real types.
class RslvStore : public decltest::DeclFixture {
 protected:
  // rslvInit gets the store the base setup made, and TearDown calls rslv_Finish before the base
  // teardown, in the reverse order.
  void SetUp() override {
    DeclFixture::SetUp();
    rslvInit(store);
  }
  // The package the tests declare into, made on first use.
  DeclEntity* pkg() {
    if (!package_) package_ = package("P");
    return package_;
  }
  // Null until pkg() first runs; each test gets a new fixture, so P is declared at most once per
  // test.
  DeclEntity* package_ = nullptr;
  void TearDown() override {
    rslv_Finish();
    DeclFixture::TearDown();
  }
};

// A simple name becomes a name expression that holds it as operand; a resolved name becomes a
// resolved expression with no operand and its record's type as first possible type.
TEST_F(RslvStore, NamesBecomeExpressionsByTheirKind) {
  RslvName* simple = name("X");
  RslvExpr* byName = rslvCreateExprName(simple);
  EXPECT_EQ(byName->kind, RSLV_EXPR_NAME);
  EXPECT_EQ(byName->operand, simple);
  EXPECT_STREQ(byName->text, "X");
  rslvFreeExpr(byName);

  DeclEntity* type = signedType(pkg(), "T");
  RslvExpr* resolved = rslvCreateExprName(rslvCreateNameResolved(text("Y"), ASYMHandle{}, 1, 1, resolvedTo(type)));
  EXPECT_EQ(resolved->kind, RSLV_EXPR_RESOLVED);
  EXPECT_EQ(resolved->operand, nullptr);
  ASSERT_NE(resolved->resolved, nullptr);
  EXPECT_EQ(rslvCellGet(resolved->possibleTypes, 1), type);
  rslvFreeExpr(resolved);

  // A string name is resolved as it is built, with its quotes removed, and turns into a string
  // expression.
  RslvName* literal = rslvCreateNameString(nullptr, text("\"abc\""), ASYMHandle{}, 1, 1);
  EXPECT_STREQ(literal->resolved->stringValue, "abc");
  RslvExpr* string = rslvCreateExprName(literal);
  EXPECT_EQ(string->kind, RSLV_EXPR_STRING);
  EXPECT_STREQ(string->resolved->stringValue, "abc");
  rslvFreeExpr(string);

  RslvAttr* attribute = rslvCreateAttr(name("T"), rslvCreateAttrDsgSimN("Base", 1, 3));
  // Building the resolved attribute writes 77 into the designator's word and the expression "1"
  // into the attribute's first argument; the attribute expression keeps the attribute as operand
  // and the value 4.0.
  RslvName* worked = rslvCreateNameResolvedAttr(attribute, expr("1"), 3, 4.0, type, 77);
  EXPECT_EQ(worked->kind, RSLV_NAME_RESOLVED_ATTRIBUTE);
  EXPECT_STREQ(worked->text, "T'base");
  EXPECT_EQ(attribute->designator->word, 77);
  EXPECT_STREQ(attribute->first->text, "1");
  RslvExpr* attrExpr = rslvCreateExprName(worked);
  EXPECT_EQ(attrExpr->kind, RSLV_EXPR_ATTRIBUTE);
  EXPECT_EQ(attrExpr->operand, attribute);
  EXPECT_DOUBLE_EQ(attrExpr->resolved->value, 4.0);
  rslvFreeExpr(attrExpr);
}

// Each node is freed right after it is built, taking with it the names, expressions and lists
// passed to its constructor.
TEST(RslvNodes, EveryKindIsBuiltAndReleased) {
  // An overloaded name's second word belongs to the caller.
  auto* word = static_cast<int*>(memAlloc(sizeof(int), "test"));
  Ls* candidates = rslvCandidateListNew();
  lsInsert(candidates, LS_LAST, rslvCreateSubprogram(ASYMHandle{}, nullptr));
  RslvName* overloaded = rslvCreateNameOverload(text("F"), ASYMHandle{}, 1, 1, nullptr, candidates, word);
  rslvFreeName(overloaded);
  *word = 1;
  // The test writes through word after the name was freed and then frees it itself.
  memFree(word, "test");

  // With a null candidate list the name still holds an empty one.
  RslvName* withoutCandidates = rslvCreateNameOverload(text("G"), ASYMHandle{}, 1, 1, nullptr, nullptr, nullptr);
  EXPECT_EQ(lsSize(static_cast<Ls*>(withoutCandidates->first)), 0);
  rslvFreeName(withoutCandidates);

  // The call name takes the name P and an aggregate holding the single named association X => 1.
  ExpAggregate* actuals = nullptr;
  exp_AggrCreate(nullptr, &actuals);
  exp_AggrAdd(actuals, rslvCreateCmponAscChoiceExpr(choices({"X"}), expr("1")), LS_LAST);
  rslvFreeName(rslvCreateNameCall(text("P (X => 1)"), ASYMHandle{}, 1, 1, nullptr, name("P"), actuals));
  rslvFreeName(rslv_CreateName(ASYMHandle{}, 1, 1, text("Z"), nullptr));
  rslvFreeName(rslvCreateNameSelected(text("A.all"), nullptr, name("A"), rslvCreateSelectorALL("all", 1, 3)));
  rslvFreeName(rslvCreateNameFromHandle(ASYMHandle{}, 1, 1, ASYMHandle{}));
  rslvFreeExpr(rslvCreateExprNumericLiteral("42", nullptr, 3, 42.0, ASYMHandle{}));
  rslvFreeExpr(rslvCreateExprResolved(text("R"), resolvedTo(nullptr), ASYMHandle{}));
  rslvFreeExpr(rslvCreateExprAllocator(text("new T"), resolvedTo(nullptr), ASYMHandle{}));
  rslvFreeSelector(rslvCreateSelectorOpSymbol("\"+\"", 1, 1));
  rslvFreeSelector(rslvCreateSelectorCharacterLiteral("'a'", 1, 1));

  // The ranges and the component's subtype indication, which itself holds the type mark Digit and
  // the constraint, are all handed to the array definition and released with it.
  Ls* ranges = lsCBNew(rslv_CBFreeDscrRng);
  lsInsert(ranges, LS_LAST, rslvCreateDscrRngRng(rslvCreateRngSimExprSimExpr(expr("1"), expr("2"))));
  RslvConstrt* constraint = rslvConstrtRngC(rslvCreateRngSimExprSimExpr(expr("0"), expr("9")));
  RslvName* typeMark = rslvCreateNameResolved(text("Digit"), ASYMHandle{}, 1, 1, resolvedTo(nullptr));
  RslvSubtyInd* component = rslvCreateSubtyIndTyMkConstrt(typeMark, 0, constraint, nullptr);
  rslvFreeCArrDef(
      rslvCreateCArrDef(text("array (1 .. 2) of Digit"), text("(1 .. 2)"), ranges, text(""), 1, component, ASYMHandle{}));

  // The with clause takes the name list holding Text_IO, while a use clause made with no list has
  // kind 3.
  Ls* withed = nullptr;
  exp_NameListCreate(&withed);
  exp_ListAdd(withed, LS_LAST, name("Text_IO"));
  rslvFreeContextItem(rslvCreateContextItemWith(withed));
  RslvContextItem* use = rslvCreateContextItemUse(nullptr, 1);
  EXPECT_EQ(use->kind, 3);
  rslvFreeContextItem(use);
  rslvFreeIterScheme(rslvCreateIterSchemeWhile(1, 1, expr("Done")));
  RslvIterScheme* loop = rslvCreateIterSchemeFor(
      1, 1, "I", rslvCreateDscrRngRng(rslvCreateRngSimExprSimExpr(expr("1"), expr("3"))), ASYMHandle{});
  EXPECT_STREQ(loop->name, "I");
  rslvFreeIterScheme(loop);
  rslvFreeComponent(rslvCreateComponent(1, 2, 3, 4, 5));
  rslvFreeSubprogram(rslvCreateSubprogram(ASYMHandle{}, nullptr));
  rslvFreeResolved(rslvCreateResolved(nullptr, ASYMHandle{}, ASYMHandle{}, nullptr, nullptr, 4, 0.0));

  // Every destructor accepts null.
  rslvFreeExpr(nullptr);
  rslvFreeName(nullptr);
  rslvFreeResolved(nullptr);
  rslvFreeAggr(nullptr);
  rslvFreeAttr(nullptr);
  rslvFreeAttrDsg(nullptr);
  rslvFreeRng(nullptr);
  rslvFreeDscrRng(nullptr);
  rslvFreeConstrt(nullptr);
  rslvFreeFltgPointC(nullptr);
  rslvFreeFixedPointC(nullptr);
  rslvFreeIdxC(nullptr);
  rslvFreeChoice(nullptr);
  rslvFreeCmponAsc(nullptr);
  rslvFreeSelector(nullptr);
  rslvFreeGenAsc(nullptr);
  rslvFreeSubtyInd(nullptr);
  rslvFreeCArrDef(nullptr);
  rslvFreeContextItem(nullptr);
  rslvFreeIterScheme(nullptr);
  rslvFreeDiscrim(nullptr);
  rslvFreeComponent(nullptr);
  rslvFreeSubprogram(nullptr);
  rslvFreeNameExpr(nullptr);
  exp_CBStringRefFree(nullptr);
}

// A lookup by name ignores case, so "KIND" finds Kind and gives its type, its second entity and
// the fourth constructor argument, 3; null output pointers are allowed.
TEST(RslvServices, DiscriminantsByPositionAndName) {
  auto* small = reinterpret_cast<DeclEntity*>(256);
  auto* big = reinterpret_cast<DeclEntity*>(512);
  Ls* list = lsCBNew([](void* d) { rslvFreeDiscrim(static_cast<RslvDiscrim*>(d)); });
  lsInsert(list, LS_LAST, rslvCreateDiscrim(text("Size"), small, nullptr, 1, 2));
  lsInsert(list, LS_LAST, rslvCreateDiscrim(text("Kind"), big, small, 3, 4));

  DeclEntity* type = nullptr;
  DeclEntity* second = nullptr;
  std::intptr_t third = 0;
  EXPECT_EQ(rslvDiscrimByName(list, "KIND", &type, &second, &third, nullptr), 0);
  EXPECT_EQ(type, big);
  EXPECT_EQ(second, small);
  EXPECT_EQ(third, 3);
  // An unknown name fails with error 118, and the error text then reads Kind, not the name asked
  // for.
  EXPECT_EQ(rslvDiscrimByName(list, "Color", &type, nullptr, nullptr, nullptr), RSLV_NOT_DISCRIMINANT);
  EXPECT_EQ(rslvErrGet(), 118);
  EXPECT_STREQ(rslvErrTextGet(), "Kind");

  char* name = nullptr;
  std::intptr_t fourth = 0;
  // Positions count from 1: position 1 is Size, whose name comes back as a new string, with the
  // fifth constructor argument, 2; success also resets the error code to 0.
  EXPECT_EQ(rslvDiscrimAtPosition(list, 1, &name, &type, nullptr, nullptr, &fourth), 0);
  EXPECT_EQ(rslvErrGet(), 0);
  EXPECT_EQ(given(name), "Size");
  EXPECT_EQ(type, small);
  EXPECT_EQ(fourth, 2);
  // Position 3 lies past the two entries and fails, and the error is then cleared.
  EXPECT_EQ(rslvDiscrimAtPosition(list, 3, &name, nullptr, nullptr, nullptr, nullptr), RSLV_NOT_DISCRIMINANT);
  rslvErrClear();
  lsDestroy(list);
}

// rslvCreateResolved stores a type rather than the entity it is given: an object gives its type,
// and a private type gives itself until a full view exists, after which both it and objects of it
// give that full view.
TEST_F(RslvStore, ResolvedRecordsHoldTheTypeMarkOfTheFullView) {
  DeclEntity* integer = signedType(pkg(), "Count");
  DeclEntity* priv = type(pkg(), "Priv");
  acPrivateType(store, priv, 0, 0, 0, 1, 0, nullptr);
  DeclEntity* object1 = object(pkg(), "X", integer);
  DeclEntity* object2 = object(pkg(), "Y", priv);
  auto typeOf = [&](DeclEntity* given) {
    RslvResolved* r = rslvCreateResolved(given, ASYMHandle{}, ASYMHandle{}, nullptr, nullptr, 4, 0.0);
    DeclEntity* type = r->type;
    rslvFreeResolved(r);
    return type;
  };
  EXPECT_EQ(typeOf(object1), integer);
  EXPECT_EQ(typeOf(priv), priv);  // no full view yet
  DeclEntity* full = nullptr;
  acType(store, pkg(), "Priv", 0, priv, &full, nullptr);
  acRefOriginLink(store, full, 20, 1);
  acTySpecRecord(store, full, 0, 0, 0, 0, nullptr);
  EXPECT_EQ(typeOf(priv), full);
  EXPECT_EQ(typeOf(object2), full);
  // The record as given is not normalised; references are copied, and the
  // extra reference is added to the copy.
  Ls* refs = rslvCellListNew();
  rslvCellListAppend(refs, reinterpret_cast<DeclRef*>(16));
  // rslvCreateResolvedRecord keeps object1 itself as the type, unlike rslvCreateResolved above,
  // and holds its own list of one reference.
  RslvResolved* record = rslvCreateResolvedRecord(object1, ASYMHandle{}, ASYMHandle{}, refs, 3, 2.0);
  EXPECT_EQ(record->type, object1);
  EXPECT_NE(record->references, refs);
  EXPECT_EQ(lsSize(record->references), 1);
  rslvFreeResolved(record);
  // The extra reference becomes the second cell, after the one taken from refs, and refs keeps its
  // single entry for the test to destroy.
  RslvResolved* withExtra =
      rslvCreateResolved(nullptr, ASYMHandle{}, ASYMHandle{}, refs, reinterpret_cast<DeclRef*>(32), 4, 0.0);
  ASSERT_EQ(lsSize(withExtra->references), 2);
  EXPECT_EQ(rslvCellGet(withExtra->references, 2), reinterpret_cast<void*>(32));
  rslvFreeResolved(withExtra);
  EXPECT_EQ(lsSize(refs), 1);
  lsDestroy(refs);
}

// Forcing T onto a literal of type U replaces its type, sets value class 4 and leaves T as the
// only possible type; forcing T onto an unresolved simple name gives it a resolved record of T.
TEST_F(RslvStore, ForcedTypes) {
  DeclEntity* type = signedType(pkg(), "T");
  DeclEntity* other = signedType(pkg(), "U");
  RslvExpr* e = rslvCreateExprNumericLiteral("1", other, 3, 1.0, ASYMHandle{});
  rslvExprTypeForce(e, type);
  EXPECT_EQ(e->resolved->type, type);
  EXPECT_EQ(e->resolved->valueClass, 4);
  EXPECT_EQ(lsSize(e->possibleTypes), 1);
  EXPECT_EQ(rslvCellGet(e->possibleTypes, 1), type);
  rslvFreeExpr(e);
  RslvName* n = name("X");
  rslvNameTypeForce(n, type);
  EXPECT_EQ(n->resolved->type, type);
  rslvFreeName(n);
}

}  // namespace
