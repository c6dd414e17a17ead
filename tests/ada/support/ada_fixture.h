// A run of the resolution module over a small predefined environment: the
// declaration module's fixture (package standard with its universal and root
// types, _undefined_type, Boolean and Integer, a user package P) completed
// with Float, Character, String and Duration, the resolution module started
// on the store, and helpers that declare the test's own entities in P through
// the store's constructors and the symbol tables, as the semantic actions
// do. The dump turns declarations and their relations or references into
// rows for tables of expectations.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "ada/decl/types/dec_fixture.h"
#include "ada/exp/exp.h"
#include "ada/exp/rslv/rslv.h"
#include "ada/exp/rslv/rslv_resolve.h"
#include "util/containers/ls.h"
#include "util/memory/mem.h"

namespace adatest {

using namespace ada;

class AdaFixture : public dectest::Dec {
 protected:
  void SetUp() override {
    Dec::SetUp();
    if (HasFatalFailure()) return;
    floatType = declare(std_, "Float");
    ASSERT_EQ(decFloatPointTyDef(floatType, rslvCreateFltgPointC(literal("6"), nullptr), 1, 1), 0);
    character = declare(std_, "Character");
    ASSERT_EQ(decEnumTyDef(character, 1, 1, nullptr), 0);
    for (const char* literal : {"'A'", "'B'", "'C'"}) enumLiteral(character, literal);
    string = arrayType(std_, "String", character);
    duration = declare(std_, "Duration");
    ASSERT_EQ(decFixedPointTyDef(duration,
                                 rslvCreateFixedPointC(real("0.001"), nullptr, range(real("-86400.0"), real("86400.0"))),
                                 1, 1),
              0);
    rslvInit(store);
  }
  void TearDown() override {
    rslvServicesSet(RslvServices{});
    rslv_Finish();
    Dec::TearDown();
  }

  // ---- predefined types ----

  DeclEntity* universalInteger() const { return store->universalInteger; }
  DeclEntity* universalFloat() const { return store->universalFloat; }
  DeclEntity* universalFixed() const { return store->universalFixed; }
  // A declaration of package standard by name (root_integer, _undefined_type, ...).
  DeclEntity* standardDecl(const char* name) {
    std::vector<ASYMHandle> found = symbols(std_, name);
    return found.empty() ? nullptr : found.front().decl;
  }

  // ---- literals ----

  RslvExpr* integerLiteral(const char* value) {
    return rslvCreateExprNumericLiteral(value, universalInteger(), 3, std::stod(value), user);
  }
  RslvExpr* real(const char* value) {
    return rslvCreateExprNumericLiteral(value, universalFloat(), 1, std::stod(value), user);
  }

  // ---- types declared in a scope (P unless given) ----

  ASYMHandle integerTypeIn(const ASYMHandle& scope, const char* name, const char* low = "1",
                           const char* high = "100") {
    ASYMHandle t = declare(scope, name);
    EXPECT_EQ(decIntegerTyDef(t, range(low, high), 2, 1), 0) << name;
    return t;
  }
  ASYMHandle integerTypeNamed(const char* name) { return integerTypeIn(user, name); }
  ASYMHandle modularType(const char* name, const char* modulus = "256") {
    ASYMHandle t = declare(user, name);
    EXPECT_EQ(decModularTyDef(t, literal(modulus), 2, 1), 0) << name;
    return t;
  }
  ASYMHandle floatTypeNamed(const char* name, const char* digits = "6") {
    ASYMHandle t = declare(user, name);
    EXPECT_EQ(decFloatPointTyDef(t, rslvCreateFltgPointC(literal(digits), nullptr), 2, 1), 0) << name;
    return t;
  }
  ASYMHandle fixedType(const char* name) {
    ASYMHandle t = declare(user, name);
    EXPECT_EQ(decFixedPointTyDef(t, rslvCreateFixedPointC(real("0.01"), nullptr, range(real("0.0"), real("1.0"))), 2,
                                 1),
              0)
        << name;
    return t;
  }
  ASYMHandle enumType(const char* name, std::initializer_list<const char*> literals) {
    ASYMHandle t = declare(user, name);
    EXPECT_EQ(decEnumTyDef(t, 2, 1, nullptr), 0) << name;
    for (const char* l : literals) enumLiteral(t, l);
    return t;
  }
  // array (Integer range <>) of the component.
  ASYMHandle arrayType(const ASYMHandle& scope, const char* name, const ASYMHandle& component) {
    ASYMHandle a = declare(scope, name);
    Ls* indexes = lsCBNew([](void* n) { rslvFreeName(static_cast<RslvName*>(n)); });
    RslvResolved* r = rslvCreateResolvedRecord(integerType.decl, integerType, ASYMHandle{}, nullptr, 4, 0);
    lsInsert(indexes, LS_LAST, rslvCreateNameResolved(text("Integer range <>"), scope, 2, 20, r));
    EXPECT_EQ(decArrayTyDefUncnstrnd(a, indexes, 0, indication(component, "Component"), 2, 1), 0) << name;
    return a;
  }
  ASYMHandle arrayType(const char* name, const ASYMHandle& component) { return arrayType(user, name, component); }
  // access [all] Designated.
  ASYMHandle accessType(const char* name, const ASYMHandle& designated) {
    ASYMHandle a = declare(user, name);
    decAccessTyDef(a, 0, 2, indication(designated, "Designated"));
    return a;
  }
  // access procedure, or access function when a result is given.
  ASYMHandle accessToSubprogram(const char* name, DeclEntity* result = nullptr) {
    ASYMHandle a = declare(user, name);
    DeclEntity* spec = nullptr;
    decAccessSubprogTyDef(a, 0, 2, 1, result ? "access function return R" : "access procedure", &spec);
    if (result && spec) acFunctionReturnType(store, spec, result, 2, 1, nullptr);
    return a;
  }
  // A record type with one Integer component.
  ASYMHandle recordType(const char* name, int tagged = 0) {
    ASYMHandle r = declare(user, name);
    EXPECT_EQ(decRecTyDef(r, 2, 1, 0, tagged, 0, nullptr), 0) << name;
    DeclEntity* c = make([&](DeclEntity** o) { acCmponDecl(store, r.decl, 0, "Field", o); });
    acTypedRelAdd(store, c, integerType.decl, 2, 1);
    return r;
  }
  // A private type of P and its full declaration as an integer type.
  std::pair<ASYMHandle, ASYMHandle> privateIntegerType(const char* name) {
    ASYMHandle partial = declare(user, name);
    acPrivateType(store, partial.decl, 0, 0, 0, 0, 0, nullptr);
    EXPECT_EQ(decPrivateOpsCreate(partial, 2, 1), 0);
    ASYMHandle full = declare(user, name);
    EXPECT_EQ(decIntegerTyDef(full, range("1", "10"), 3, 1), 0);
    return {partial, full};
  }

  // ---- objects and subprograms of P ----

  // Name : [constant] Type [:= value]; a constant with a value is static.
  ASYMHandle object(const char* name, const ASYMHandle& type, bool constant = false, const double* value = nullptr) {
    DeclEntity* o = nullptr;
    acObjectDecl(store, userDecl, name, nullptr, &o);
    acRefOriginLink(store, o, 3, 1);
    acObjectDeclInfo(store, o, constant ? 1 : 0, 0, constant ? "constant" : "");
    acTypedRelAdd(store, o, type.decl, 3, 5);
    if (value) acStaticValueSet(store, o, 0, 0, *value);
    ASYMHandle h;
    EXPECT_EQ(asymAddObject(user, name, o, type.decl, &h), 0) << name;
    return h;
  }
  ASYMHandle constant(const char* name, const ASYMHandle& type, double value) {
    return object(name, type, true, &value);
  }
  ASYMHandle variable(const char* name, const ASYMHandle& type) { return object(name, type); }

  struct Param {
    const char* name;
    ASYMHandle type;
    int mode = 2;  // 2 in, 3 in out, 4 out
    bool hasDefault = false;
  };
  // procedure Name (params), or a function when a result type is given.
  ASYMHandle subprogram(const char* name, std::initializer_list<Param> params, const ASYMHandle* result = nullptr) {
    DeclEntity* d = nullptr;
    if (result) {
      acFunction(store, userDecl, name, nullptr, 0, 0, 0, 0, &d);
    } else {
      acProcedure(store, userDecl, name, nullptr, 0, 0, &d);
    }
    acRefOriginLink(store, d, 4, 1);
    acSubprogramSpecSet(store, d, 0, 0);
    ASYMHandle h;
    asymAddSymbol(user, name, d, d, result ? ASYM_FUNCTION : ASYM_PROCEDURE, &h);
    for (const Param& p : params) {
      DeclEntity* decl = nullptr;
      acParamDeclCreate(store, d, 0, p.name, &decl);
      acRefOriginLink(store, decl, 4, 10);
      acParamDecl(store, d, decl, p.type.decl, 4, 10, p.mode, 0, nullptr);
      asymAddParam(h, decl, p.name, p.mode, p.type.decl, p.hasDefault ? 1 : 0, 0);
    }
    if (result) {
      acFunctionReturnType(store, d, result->decl, 4, 30, nullptr);
      asymObjectTypeSet(h, result->decl);
    }
    return h;
  }
  ASYMHandle procedure(const char* name, std::initializer_list<Param> params = {}) {
    return subprogram(name, params);
  }
  ASYMHandle function(const char* name, const ASYMHandle& result, std::initializer_list<Param> params = {}) {
    return subprogram(name, params, &result);
  }

  // ---- resolution nodes ----

  // A simple name as the parser hands it over, not resolved yet.
  RslvName* simpleName(const char* name, const ASYMHandle& scope) {
    return rslvCreateNameSimN(text(name), scope, 5, 1);
  }
  // A name resolved to the entity of the handle, of the given type.
  RslvName* resolvedName(const char* name, const ASYMHandle& entity, DeclEntity* type, std::int16_t valueClass = 4,
                         double value = 0) {
    RslvResolved* r = rslvCreateResolvedRecord(type, entity, ASYMHandle{}, nullptr, valueClass, value);
    return rslvCreateNameResolved(text(name), user, 5, 1, r);
  }
  // An expression resolved to a type (and a static value when the class is 1 to 3).
  RslvExpr* resolvedExpr(const char* txt, DeclEntity* type, std::int16_t valueClass = 4, double value = 0) {
    RslvResolved* r = rslvCreateResolvedRecord(type, ASYMHandle{}, ASYMHandle{}, nullptr, valueClass, value);
    return rslvCreateExprResolved(text(txt), r, user);
  }
  // An aggregate (or actual list) of positional associations.
  static ExpAggregate* positional(std::initializer_list<RslvExpr*> expressions) {
    ExpAggregate* a = nullptr;
    exp_AggrCreate(nullptr, &a);
    for (RslvExpr* e : expressions) exp_AggrAdd(a, rslvCreateCmponAscChoiceExpr(nullptr, e), LS_LAST);
    return a;
  }
  // A list of actuals: positional expressions, or named ones when a formal's
  // name is given (the name at line 4, column 9).
  ExpAggregate* actuals(std::vector<std::pair<const char*, RslvExpr*>> items) {
    ExpAggregate* a = nullptr;
    exp_AggrCreate(nullptr, &a);
    for (auto& [formal, expr] : items) {
      Ls* choices = nullptr;
      if (formal) {
        choices = lsCBNew(rslv_CBFreeChoice);
        lsInsert(choices, LS_LAST, rslvCreateChoiceSimExpr(unresolved(formal)));
      }
      exp_AggrAdd(a, rslvCreateCmponAscChoiceExpr(choices, expr), LS_LAST);
    }
    return a;
  }
  // A parenthesised expression: an aggregate of one positional association.
  RslvExpr* paren(RslvExpr* inner) { return rslvCreateExprAggr(positional({inner}), user); }
  // The call of an operator as the operator actions build it: a call form
  // whose prefix is the overloaded operator symbol "op", with the operands as
  // positional actuals.
  RslvExpr* operatorCall(const char* op, std::initializer_list<RslvExpr*> operands) {
    std::string symbol = std::string("\"") + op + "\"";
    std::string callText = symbol + "(";
    for (RslvExpr* e : operands) callText += std::string(callText.back() == '(' ? "" : ", ") + e->text;
    callText += ")";
    RslvName* prefix = rslvCreateNameOverload(text(symbol), user, 5, 1, nullptr, nullptr, nullptr);
    return rslvCreateExprName(rslvCreateNameCall(text(callText), user, 5, 1, nullptr, prefix, positional(operands)));
  }
  // A string literal.
  RslvExpr* stringLiteral(const char* quoted) {
    return rslvCreateExprName(rslvCreateNameString(string.decl, text(quoted), user, 5, 1));
  }
  // A new cell list of the types, in order.
  static Ls* typeList(std::initializer_list<DeclEntity*> types) {
    Ls* list = rslvCellListNew();
    for (DeclEntity* t : types) rslvCellListAppend(list, t);
    return list;
  }
  static std::vector<DeclEntity*> typesOf(Ls* list) {
    std::vector<DeclEntity*> out;
    for (int i = 1; list && i <= lsSize(list); ++i) out.push_back(static_cast<DeclEntity*>(rslvCellGet(list, i)));
    return out;
  }

  // ---- dump ----

  static std::string nameOf(const DeclEntity* d) {
    if (!d) return "<null>";
    return d->name ? d->name : "<anonymous " + std::to_string(d->kind) + ">";
  }
  // "Name kind" for the declaration and everything declared in it, in order.
  static std::vector<std::string> declRows(const DeclEntity* root) {
    std::vector<std::string> rows;
    declRowsInto(root, rows);
    return rows;
  }
  // "From relation Target" for the relations of the declaration, or for the
  // references recorded from inside it; only that relation when only is
  // not 0.
  static std::vector<std::string> relationRows(const DeclEntity* d, bool references = false, int only = 0) {
    std::vector<std::string> rows;
    const DeclRefList* list = references ? (d && d->temp ? d->temp->refs : nullptr) : (d ? d->relations : nullptr);
    for (const DeclRef* r = list ? list->first : nullptr; r; r = r->next) {
      if (only != 0 && r->relation != only) continue;
      rows.push_back(nameOf(d) + " " + std::to_string(r->relation) + " " + nameOf(r->target));
    }
    return rows;
  }
  static std::vector<std::string> referenceRows(const DeclEntity* d, int only = 0) {
    return relationRows(d, true, only);
  }

  ASYMHandle floatType;
  ASYMHandle character;
  ASYMHandle string;
  ASYMHandle duration;

 private:
  static void declRowsInto(const DeclEntity* d, std::vector<std::string>& rows) {
    if (!d) return;
    rows.push_back(nameOf(d) + " " + std::to_string(d->kind));
    for (const DeclRef* c = d->children ? d->children->first : nullptr; c; c = c->next) declRowsInto(c->target, rows);
  }
};

}  // namespace adatest
