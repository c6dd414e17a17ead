// A run of the attribute module over the declaration module's fixture: a
// package standard with the universal types, Boolean, Integer, Float and
// String, a user package P with its own types and objects, and helpers that
// build attribute references the way the expression semantics hand them over.
#pragma once

#include <memory>

#include "ada/decl/attr/adaatt.h"
#include "ada/decl/types/dec_fixture.h"

namespace attrtest {

using namespace ada;

struct AttrFree {
  void operator()(RslvAttr* a) const { rslvFreeAttr(a); }
};
using AttrRef = std::unique_ptr<RslvAttr, AttrFree>;

// The four outputs of an evaluation and its code.
struct Outcome {
  int code = -1;
  std::int16_t valueClass = -1;
  double value = -1;
  DeclEntity* type = nullptr;
  DeclEntity* attribute = nullptr;
};

class Attr : public dectest::Dec {
 protected:
  void SetUp() override {
    Dec::SetUp();
    adaattInit(store);
    universalInteger = store->universalInteger;
    floatType = declare(std_, "Float");
    ASSERT_EQ(decFloatPointTyDef(floatType, rslvCreateFltgPointC(literal("6"), nullptr), 1, 1), 0);
    stringType = declare(std_, "String");
    Ls* indexes = lsCBNew([](void* n) { rslvFreeName(static_cast<RslvName*>(n)); });
    lsInsert(indexes, LS_LAST, nameOf(integerType, "Integer range <>"));
    ASSERT_EQ(decArrayTyDefUncnstrnd(stringType, indexes, 0, indication(integerType, "Integer"), 1, 1), 0);
  }
  void TearDown() override {
    adaatt_Finish();
    adaattErrClear();
    Dec::TearDown();
  }

  // A name node resolved to the handle and typed by its declaration.
  RslvName* nameOf(const ASYMHandle& h, const char* text) {
    DeclEntity* type = nullptr;
    alTypeOf(store, h.decl, &type);
    RslvResolved* r = rslvCreateResolvedRecord(type, h, ASYMHandle{}, nullptr, 4, 0);
    return rslvCreateNameResolved(Dec::text(text), user, 5, 1, r);
  }
  // prefix'designator with the prefix resolved to the handle.
  AttrRef attr(const ASYMHandle& prefix, const char* designator) {
    return AttrRef(rslvCreateAttr(nameOf(prefix, "X"), rslvCreateAttrDsgSimN(designator, 5, 3)));
  }
  // A parameter of the type with the static value.
  static RslvExpr* arg(DeclEntity* type, double value, std::int16_t valueClass = 3) {
    return rslvCreateExprNumericLiteral("1", type, valueClass, value, ASYMHandle{});
  }

  Outcome evaluate(const ASYMHandle& prefix, const char* designator) {
    AttrRef a = attr(prefix, designator);
    return evaluate(a.get());
  }
  Outcome evaluate(RslvAttr* a) {
    Outcome o;
    o.code = adaattEvaluate(a, &o.valueClass, &o.value, &o.type, &o.attribute);
    return o;
  }
  // Evaluates with parameters (each freed here); the outputs start as class
  // -1, value -1, no type.
  Outcome scalar(const ASYMHandle& prefix, const char* designator, RslvExpr* first = nullptr,
                 RslvExpr* second = nullptr) {
    AttrRef a = attr(prefix, designator);
    Outcome o;
    o.code = adaatt_ScalarAttr(a.get(), first, second, &o.valueClass, &o.value, &o.type, &o.attribute);
    rslvFreeExpr(first);
    rslvFreeExpr(second);
    return o;
  }
  static DeclEntity* attributeDecl(const char* name) {
    DeclEntity* d = nullptr;
    adaattLookup(name, &d, nullptr);
    return d;
  }

  // A variable of the type in P.
  ASYMHandle variable(const char* name, const ASYMHandle& type) {
    DeclEntity* o = object(userDecl, name, type.decl);
    ASYMHandle h;
    EXPECT_EQ(asymAddObject(user, name, o, type.decl, &h), 0);
    return h;
  }
  // An unconstrained array type of Integer components with one Integer index
  // per dimension.
  ASYMHandle arrayType(const char* name, int dimensions) {
    ASYMHandle a = declare(user, name);
    Ls* indexes = lsCBNew([](void* n) { rslvFreeName(static_cast<RslvName*>(n)); });
    for (int i = 0; i < dimensions; ++i) lsInsert(indexes, LS_LAST, nameOf(integerType, "Integer range <>"));
    EXPECT_EQ(decArrayTyDefUncnstrnd(a, indexes, 0, indication(integerType, "Integer"), 3, 4), 0);
    return a;
  }
  ASYMHandle fixedType(const char* name) {
    ASYMHandle f = declare(user, name);
    EXPECT_EQ(decFixedPointTyDef(f, rslvCreateFixedPointC(literal("0.01"), nullptr, range("0", "100")), 3, 4), 0);
    return f;
  }
  ASYMHandle recordType(const char* name, int tagged) {
    ASYMHandle r = declare(user, name);
    EXPECT_EQ(decRecTyDef(r, 3, 4, 0, tagged, 0, nullptr), 0);
    return r;
  }

  DeclEntity* universalInteger = nullptr;
  ASYMHandle floatType;
  ASYMHandle stringType;
};

}  // namespace attrtest
