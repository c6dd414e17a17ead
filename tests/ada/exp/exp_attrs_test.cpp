// The attribute, operator-symbol, character-literal, type-mark, type-head and
// use-clause actions, called as the parser calls them on names of package P.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ada/decl/ac_construct.h"
#include "ada/decl/al.h"
#include "ada/decl/asym.h"
#include "ada/decl/attr/adaatt.h"
#include "ada/decl/dec.h"
#include "ada/decl/refs/dec_refs.h"
#include "ada/exp/exp_actions.h"
#include "ada/exp/expr/exp_attrs.h"
#include "ada/exp/rslv/rslv_match.h"
#include "ada/support/ada_fixture.h"
#include "util/containers/ls.h"

namespace {

using namespace ada;

// The deleter for AttrNameRef, so every name a test holds is freed when it goes out of scope, even
// when an ASSERT ends the test early.
struct AttrNameFree {
  void operator()(RslvName* n) const { rslvFreeName(n); }
};
using AttrNameRef = std::unique_ptr<RslvName, AttrNameFree>;

class ExpAttrs : public adatest::AdaFixture {
 protected:
  void SetUp() override {
    AdaFixture::SetUp();
    if (HasFatalFailure()) return;
    adaattInit(store);
    // Subprogram matching and unknown-entity binding are on in every test; AccessOfASubprogram
    // turns matching off itself.
    rslvSubprogramMatchOn();
    rslvUnknownEntityOn();
  }
  void TearDown() override {
    // The attribute error is cleared at teardown so that a refusal in one test cannot carry over
    // into the next.
    adaatt_Finish();
    adaattErrClear();
    AdaFixture::TearDown();
  }

  // The simple name looked up in P as the parser's name action does.
  RslvName* lookup(const char* name) {
    RslvName* out = nullptr;
    EXPECT_EQ(rslvNameSimN(user, 6, 3, name, &out), 0) << name;
    return out;
  }
  // prefix'designator, the designator at line 6, column 12.
  static RslvAttr* attr(RslvName* prefix, const char* designator) {
    return rslvCreateAttr(prefix, rslvCreateAttrDsgSimN(designator, 6, 12));
  }
  // expNameAttr on the attribute; the code into *code.
  static AttrNameRef nameAttr(RslvAttr* attribute, int* code) {
    void* out = reinterpret_cast<void*>(1);
    *code = expNameAttr(attribute, &out);
    return AttrNameRef(static_cast<RslvName*>(out));
  }
  static AttrNameRef withArgs(AttrNameRef name, ExpAggregate* args, int* code) {
    RslvName* out = reinterpret_cast<RslvName*>(1);
    *code = exp_NameIdxedCmponAttr(name.release(), args, &out);
    return AttrNameRef(out);
  }
  static DeclEntity* attributeDecl(const char* name) {
    DeclEntity* d = nullptr;
    adaattLookup(name, &d, nullptr);
    return d;
  }
  // The references from P, of every relation.
  std::vector<std::string> refs() { return referenceRows(userDecl); }
  bool hasRef(const std::string& row) {
    // A linear search over every reference row from P.
    for (const std::string& r : refs()) {
      if (r == row) return true;
    }
    return false;
  }
};

TEST_F(ExpAttrs, AttributesAreEvaluatedStaticallyWhereTheyCanBe) {
  // X is an object of the constrained array Row, so its 'Length and 'Size can be computed
  // statically.
  ASYMHandle row = constrainedArray("Row");
  variable("X", row);
  int code = -1;

  // A null attribute gives no name.
  EXPECT_EQ(nameAttr(nullptr, &code), nullptr);
  EXPECT_EQ(code, 0);

  // 'Length may take a dimension: it waits for its argument list, which
  // evaluates it statically.
  AttrNameRef length = nameAttr(attr(lookup("X"), "Length"), &code);
  ASSERT_NE(length, nullptr);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(length->kind, RSLV_NAME_ATTRIBUTE);
  EXPECT_STREQ(length->text, "X'length");
  // (1) is the dimension argument; the result gains "(1)" in its text and becomes static
  // (valueClass 3) of type universal_integer.
  AttrNameRef evaluated = withArgs(std::move(length), positional({integerLiteral("1")}), &code);
  ASSERT_NE(evaluated, nullptr);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(evaluated->kind, RSLV_NAME_RESOLVED_ATTRIBUTE);
  EXPECT_STREQ(evaluated->text, "X'length(1)");
  ASSERT_NE(evaluated->resolved, nullptr);
  EXPECT_EQ(evaluated->resolved->valueClass, 3);
  EXPECT_EQ(evaluated->resolved->type, universalInteger());
  // Without an argument list the primary evaluates it the same way.
  AttrNameRef bare = nameAttr(attr(lookup("X"), "Length"), &code);
  std::int16_t valueClass = 0;
  double value = -1;
  DeclEntity* type = nullptr;
  DeclEntity* entity = nullptr;
  // bare->first holds the attribute node; evaluated with no argument list, it still reports
  // valueClass 3.
  ASSERT_EQ(adaatt_ScalarAttr(static_cast<RslvAttr*>(bare->first), nullptr, nullptr, &valueClass, &value, &type,
                              &entity),
            0);
  EXPECT_EQ(valueClass, 3);

  // An attribute without arguments is evaluated at once and referenced.
  AttrNameRef size = nameAttr(attr(lookup("X"), "Size"), &code);
  ASSERT_NE(size, nullptr);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(size->kind, RSLV_NAME_RESOLVED_ATTRIBUTE);
  EXPECT_STREQ(size->text, "X'size");

  // Standard's own attributes denote no declaration: a resolved name with
  // the static value.
  RslvResolved* r = rslvCreateResolvedRecord(nullptr, std_, ASYMHandle{}, nullptr, 4, 0);
  AttrNameRef wordSize = nameAttr(attr(rslvCreateNameResolved(text("Standard"), user, 6, 1, r), "Word_Size"), &code);
  ASSERT_NE(wordSize, nullptr);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(wordSize->kind, RSLV_NAME_RESOLVED);
  EXPECT_STREQ(wordSize->text, "Standard'word_size");
  ASSERT_NE(wordSize->resolved, nullptr);
  EXPECT_EQ(wordSize->resolved->valueClass, 3);
  EXPECT_EQ(wordSize->resolved->value, 32);
  EXPECT_EQ(wordSize->resolved->type, universalInteger());

  // Each evaluated attribute leaves a reference row from P.
  for (const char* row : {"P 171 length", "P 171 size"}) EXPECT_TRUE(hasRef(row)) << row;

  // The evaluator's refusals become the action's codes; the name is gone.
  struct Refusal {
    const char* designator;
    int code;
    const char* text;
  };
  // The error text is the attribute as written, with the designator in lower case.
  const Refusal refusals[] = {{"Foo", 144, "X'foo"}, {"Digits", 147, "X'digits"}};
  for (const Refusal& c : refusals) {
    EXPECT_EQ(nameAttr(attr(lookup("X"), c.designator), &code), nullptr) << c.designator;
    EXPECT_EQ(code, c.code) << c.designator;
    EXPECT_STREQ(expErrTextGet(), c.text);
    // The evaluator's own error stays clear: the refusal is reported only through the action's
    // code.
    EXPECT_EQ(adaattErrGet(), 0);
  }
}

TEST_F(ExpAttrs, ClassOfAPrivateTypeMakesItTaggedAndCreatesTheClassWideType) {
  ASYMHandle t = declare(user, "T");
  // A private type declared untagged, which the ASSERT checks before 'Class is taken.
  acPrivateType(store, t.decl, 0, 0, 0, 0, 0, nullptr);
  ASSERT_FALSE(alIsTagged(store, t.decl));
  int code = -1;
  AttrNameRef cls = nameAttr(attr(lookup("T"), "Class"), &code);
  ASSERT_NE(cls, nullptr);
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(alIsTagged(store, t.decl));
  // Taking 'Class tagged T and added exactly one T'Class symbol to P.
  std::vector<ASYMHandle> classWide = symbols(user, "T'Class");
  ASSERT_EQ(classWide.size(), 1u);
  EXPECT_EQ(cls->kind, RSLV_NAME_RESOLVED);
  EXPECT_STREQ(cls->text, "T'class");
  ASSERT_NE(cls->resolved, nullptr);
  EXPECT_EQ(cls->resolved->entity, classWide.front());
  EXPECT_EQ(cls->resolved->valueClass, 4);
  EXPECT_TRUE(hasRef("P 171 class"));
  // References are recorded to the attribute and to the class-wide type it created.
  EXPECT_TRUE(hasRef("P 171 " + nameOf(classWide.front().decl)));

  // Once more: the same class-wide type, no second one.
  AttrNameRef again = nameAttr(attr(lookup("T"), "Class"), &code);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(symbols(user, "T'Class").size(), 1u);

  // An incomplete type without its full view yet gets its class-wide type
  // on the spot.
  ASYMHandle later = declare(user, "Later");
  AttrNameRef laterClass = nameAttr(attr(lookup("Later"), "Class"), &code);
  EXPECT_EQ(code, 0);
  ASSERT_EQ(symbols(user, "Later'Class").size(), 1u);
  ASSERT_NE(laterClass, nullptr);
  EXPECT_EQ(laterClass->resolved->entity, symbols(user, "Later'Class").front());
  EXPECT_EQ(later.decl->kind, DK_INCOMPLETE_TYPE);

  // 'Class of an object is refused with the attribute's text.
  variable("V", integerType);
  // 'Class of an object gives no name and code 147.
  EXPECT_EQ(nameAttr(attr(lookup("V"), "Class"), &code), nullptr);
  EXPECT_EQ(code, 147);
  EXPECT_STREQ(expErrTextGet(), "V'class");
  EXPECT_EQ(adaattErrGet(), 0);
}

TEST_F(ExpAttrs, AccessOfASubprogram) {
  // F takes no parameters; Q is overloaded on Integer and Float.
  function("F", integerType);
  procedure("Q", {{"A", integerType}});
  procedure("Q", {{"A", floatType}});
  // The parser switches matching off before a name followed by a tick.
  rslvSubprogramMatchOff();
  int code = -1;
  AttrNameRef access = nameAttr(attr(lookup("F"), "Access"), &code);
  EXPECT_EQ(code, 0);
  EXPECT_NE(access, nullptr);
  std::vector<std::string> expected = {"P 131 F"};
  // Of the rows with relation 131, only the one for F exists.
  EXPECT_EQ(referenceRows(userDecl, 131), expected);

  // An overloaded prefix waits for the access type its context expects.
  AttrNameRef overloaded = nameAttr(attr(lookup("Q"), "Access"), &code);
  ASSERT_NE(overloaded, nullptr);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(overloaded->kind, RSLV_NAME_ATTRIBUTE);
  EXPECT_STREQ(overloaded->text, "Q'access");
  // Still one row: the overloaded Q leaves no reference until its access type is known.
  EXPECT_EQ(referenceRows(userDecl, 131).size(), 1u);
}

TEST_F(ExpAttrs, AttributesWithArguments) {
  variable("N", integerType);
  int code = -1;
  // The lambda builds a fresh Integer'Image name on each call, because withArgs consumes the name
  // it is given.
  auto image = [&] {
    AttrNameRef n = nameAttr(attr(lookup("Integer"), "Image"), &code);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(n ? n->kind : 0, RSLV_NAME_ATTRIBUTE);
    return n;
  };
  // N is wrapped as an expression and passed as the single argument of 'Image.
  AttrNameRef done = withArgs(image(), positional({rslvCreateExprName(lookup("N"))}), &code);
  ASSERT_NE(done, nullptr);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(done->kind, RSLV_NAME_RESOLVED_ATTRIBUTE);
  EXPECT_STREQ(done->text, "Integer'image(N)");
  ASSERT_NE(done->resolved, nullptr);
  // 'Image yields a String.
  EXPECT_EQ(done->resolved->type, string.decl);
  EXPECT_TRUE(hasRef("P 171 image"));

  // Wrong number or form of arguments: 145 with the list's text; a prefix
  // that is no attribute name: 187.
  struct Case {
    ExpAggregate* args;
    int code;
    const char* text;
  };
  const Case cases[] = {
      {positional({integerLiteral("1"), integerLiteral("2"), integerLiteral("3")}), 145, "(1, 2, 3)"},
      {actuals({{"X", integerLiteral("1")}}), 145, "(X =>  1)"},
      {positional({}), 145, "(null record)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(withArgs(image(), c.args, &code), nullptr) << c.text;
    EXPECT_EQ(code, c.code);
    EXPECT_STREQ(expErrTextGet(), c.text);
  }
  // A plain object name followed by arguments is refused with 187, and the name is freed.
  EXPECT_EQ(withArgs(AttrNameRef(lookup("N")), positional({integerLiteral("1")}), &code), nullptr);
  EXPECT_EQ(code, 187);

  // 'Value resolves its argument against String.
  AttrNameRef value = nameAttr(attr(lookup("Integer"), "Value"), &code);
  AttrNameRef parsed = withArgs(std::move(value), positional({stringLiteral("\"12\"")}), &code);
  ASSERT_NE(parsed, nullptr);
  EXPECT_EQ(code, 0);
  EXPECT_STREQ(parsed->text, "Integer'value(\"12\")");
  // 'Value of Integer yields an Integer.
  EXPECT_EQ(parsed->resolved->type, integerType.decl);
}

TEST_F(ExpAttrs, ValueWithoutPackageStandardGives115) {
  int code = -1;
  AttrNameRef value = nameAttr(attr(lookup("Integer"), "Value"), &code);
  ASSERT_NE(value, nullptr);
  // A second unit named Standard hides package standard.
  package("Standard");
  // The test reopens P after adding the second Standard.
  ASSERT_EQ(open(), 0);
  EXPECT_EQ(withArgs(std::move(value), positional({stringLiteral("\"12\"")}), &code), nullptr);
  EXPECT_EQ(code, 115);
  // 115 comes with an empty error text.
  EXPECT_STREQ(expErrTextGet(), "");
  void* op = nullptr;
  // An operator symbol is also refused with 115 once package Standard is hidden.
  EXPECT_EQ(expNameOpSymbol(user, 3, 4, "\"+\"", &op), 115);
  EXPECT_EQ(op, nullptr);
}

TEST_F(ExpAttrs, OperatorSymbolAndCharacterLiteralAsNames) {
  void* out = nullptr;
  ASSERT_EQ(expNameOpSymbol(user, 3, 4, "\"+\"", &out), 0);
  AttrNameRef plus(static_cast<RslvName*>(out));
  ASSERT_NE(plus, nullptr);
  EXPECT_EQ(plus->kind, RSLV_NAME_STRING);
  EXPECT_STREQ(plus->text, "\"+\"");
  EXPECT_EQ(plus->line, 3);
  EXPECT_EQ(plus->column, 4);
  ASSERT_NE(plus->resolved, nullptr);
  // The resolved string value is the symbol without its quotes.
  EXPECT_STREQ(plus->resolved->stringValue, "+");
  EXPECT_EQ(plus->resolved->type, string.decl);
  EXPECT_TRUE(asymHandleIsNull(plus->resolved->entity));
  // String is the only possible type.
  EXPECT_EQ(typesOf(plus->possibleTypes), std::vector<DeclEntity*>{string.decl});

  out = nullptr;
  // A character literal binds to an entity named with its quotes, 'B'.
  ASSERT_EQ(expNameCharacterLiteral(user, 5, 9, "'B'", &out), 0);
  AttrNameRef b(static_cast<RslvName*>(out));
  ASSERT_NE(b, nullptr);
  ASSERT_NE(b->resolved, nullptr);
  EXPECT_STREQ(b->resolved->entity.decl->name, "'B'");
}

TEST_F(ExpAttrs, TypeMarksThatNameNoTypeAreBoundToAnUnknownEntity) {
  variable("Obj", integerType);
  struct Case {
    RslvName* mark;
    int code;
    const char* text;
  };
  const Case cases[] = {
      {rslvCreateNameSimN(text("Foo"), user, 4, 7), 105, "Foo"},
      {lookup("Obj"), 117, "Obj"},
      {lookup("Integer"), 0, ""},
  };
  for (const Case& c : cases) {
    void* out = nullptr;
    EXPECT_EQ(expNameUnresolved(c.mark, &out), c.code) << c.text;
    // The action always hands back the same name node, refused ones too, so the caller keeps a
    // mark it can still use.
    EXPECT_EQ(out, c.mark);
    EXPECT_STREQ(expErrTextGet(), c.text);
    AttrNameRef mark(static_cast<RslvName*>(out));
    ASSERT_NE(mark->resolved, nullptr);
    DeclEntity* bound = mark->resolved->entity.decl;
    if (c.code == 0) {
      EXPECT_EQ(bound, integerType.decl);
    } else {
      EXPECT_TRUE(alIsUnknown(store, bound)) << c.text;
      // The unknown entity is named as written, and the mark gets valueClass 4.
      EXPECT_STREQ(bound->name, c.text);
      EXPECT_EQ(mark->resolved->valueClass, 4);
    }
  }
  // The same unknown name in the same scope is one entity.
  void* first = nullptr;
  void* second = nullptr;
  expNameUnresolved(rslvCreateNameSimN(text("Gone"), user, 4, 7), &first);
  expNameUnresolved(rslvCreateNameSimN(text("Gone"), user, 9, 7), &second);
  AttrNameRef a(static_cast<RslvName*>(first));
  AttrNameRef b(static_cast<RslvName*>(second));
  // Gone used at two places in P binds to one unknown entity, not two.
  EXPECT_EQ(a->resolved->entity.decl, b->resolved->entity.decl);

  // A dotted name that resolved to nothing stands for _undefined_type.
  void* out = reinterpret_cast<void*>(1);
  // A null mark gives a name whose text is empty.
  EXPECT_EQ(expNameUnresolved(nullptr, &out), 0);
  AttrNameRef undefined(static_cast<RslvName*>(out));
  ASSERT_NE(undefined, nullptr);
  EXPECT_STREQ(undefined->text, "");
  EXPECT_EQ(undefined->resolved->entity.decl, standardDecl("_undefined_type"));
}

TEST_F(ExpAttrs, TypeHeadDeclaresOrCompletesTheTypeName) {
  ASYMHandle incomplete;
  // The first T is declared as an incomplete type.
  ASSERT_EQ(expTypeId(user, 0, ExpToken{"T", 3, 6}, &incomplete), 0);
  ASSERT_NE(incomplete.decl, nullptr);
  ASYMHandle full;
  ASSERT_EQ(expTypeId(user, 0, ExpToken{"T", 5, 6}, &full), 0);
  ASSERT_NE(full.decl, nullptr);
  EXPECT_STREQ(expErrTextGet(), "");
  DeclEntity* other = nullptr;
  alOtherView(store, full.decl, &other);
  EXPECT_EQ(other, incomplete.decl);
  EXPECT_FALSE(alIsGenericFormal(store, full.decl));

  // A generic formal type.
  ASYMHandle formal;
  // A nonzero second argument declares a generic formal type.
  ASSERT_EQ(expTypeId(user, 1, ExpToken{"Item", 2, 9}, &formal), 0);
  EXPECT_TRUE(alIsGenericFormal(store, formal.decl));

  // A name used by an object: 123 with the name, no handle for the
  // definition, the type declared all the same.
  variable("Obj", integerType);
  // The handle is preset to non-null so the test can see that the action clears it.
  ASYMHandle clash{reinterpret_cast<SymdbTable*>(1), nullptr, nullptr};
  EXPECT_EQ(expTypeId(user, 0, ExpToken{"Obj", 7, 6}, &clash), 123);
  EXPECT_STREQ(expErrTextGet(), "Obj");
  EXPECT_TRUE(asymHandleIsNull(clash));
  EXPECT_EQ(decErrGet(), 0);
  // Two symbols named Obj now exist in P: the object and the new type.
  EXPECT_EQ(symbols(user, "Obj").size(), 2u);
}

TEST_F(ExpAttrs, UseClauseAmongContextItems) {
  // The items list frees each context item when it is destroyed.
  Ls* items = lsCBNew([](void* c) { rslvFreeContextItem(static_cast<RslvContextItem*>(c)); });
  auto names = [this] {
    Ls* list = nullptr;
    exp_NameListCreate(&list);
    lsInsert(list, LS_LAST, rslvCreateNameSimN(text("Text_IO"), user, 1, 5));
    return list;
  };
  // Flag 0 adds an item of kind 2 and flag 1 one of kind 3.
  EXPECT_EQ(expContextItemUseCl(items, names(), 0), 0);
  EXPECT_EQ(expContextItemUseCl(items, names(), 1), 0);
  // Null names: nothing is added.
  EXPECT_EQ(expContextItemUseCl(items, nullptr, 0), 0);
  EXPECT_EQ(expContextItemUseCl(nullptr, names(), 0), 0);  // the names are freed
  ASSERT_EQ(lsSize(items), 2);
  EXPECT_EQ(static_cast<RslvContextItem*>(lsGet(items, 1))->kind, 2);
  EXPECT_EQ(static_cast<RslvContextItem*>(lsGet(items, 2))->kind, 3);
  EXPECT_EQ(lsSize(static_cast<RslvContextItem*>(lsGet(items, 2))->names), 1);
  lsDestroy(items);

  // exp_TypeRefSeenSet and exp_TypeRefSeenClear set and clear the flag that decTypeRefSeenGet
  // reads.
  decTypeRefSeenClear();
  exp_TypeRefSeenSet();
  EXPECT_EQ(decTypeRefSeenGet(), 1);
  exp_TypeRefSeenClear();
  EXPECT_EQ(decTypeRefSeenGet(), 0);
}

}  // namespace
