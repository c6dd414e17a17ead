// A run of the declaration module over the symbol tables fixture: a package
// standard whose universal types, Boolean and Integer are declared through
// the module as the analysis of the predefined sources declares them, a user
// package P, and helpers that build the resolution nodes the parser hands
// over.
#pragma once

#include <string>
#include <vector>

#include "ada/decl/asym_fixture.h"
#include "ada/decl/dec.h"
#include "ada/exp/exp.h"
#include "ada/exp/rslv/rslv.h"

namespace dectest {

using namespace ada;

class Dec : public decltest::Asym {
 protected:
  Dec() { withInteger = false; }

  void SetUp() override {
    Asym::SetUp();
    userDecl = package("P");
    ASSERT_EQ(open(), 0);
    std_ = unitHandle(standard);
    user = unitHandle(userDecl);
    decInit(store);
    decResolverSet(DecResolver{});
    decUniversalTypesCreate(std_, 1, 1);
    boolean = declare(std_, "Boolean");
    ASSERT_EQ(decEnumTyDef(boolean, 1, 1, nullptr), 0);
    for (const char* literal : {"False", "True"}) enumLiteral(boolean, literal);
    integerType = declare(std_, "Integer");
    ASSERT_EQ(decIntegerTyDef(integerType, range("-2147483648", "2147483647"), 1, 1), 0);
  }
  void TearDown() override {
    dec_Finish();
    decResolverSet(DecResolver{});
    rslvErrClear();
    Asym::TearDown();
  }

  ASYMHandle declare(const ASYMHandle& scope, const char* name, int* status = nullptr) {
    ASYMHandle h;
    int st = decTypeDecl(scope, 0, name, 2, 1, &h);
    if (status) *status = st;
    return h;
  }
  // An enumeration literal of the type, as the literal's semantic action
  // declares it.
  DeclEntity* enumLiteral(const ASYMHandle& type, const char* name) {
    DeclEntity* literal = nullptr;
    acEnumLit(store, 0, type.decl, name, 2, 1, &literal, nullptr);
    acRefOriginLink(store, literal, 2, 1);
    ASYMHandle scope;
    asymTableHandle(type, &scope);
    ASYMHandle symbol;
    asymAddSymbol(scope, name, literal, literal, ASYM_ENUM_LITERAL, &symbol);
    return literal;
  }
  static char* text(const std::string& s) { return memString(s.c_str(), "test"); }
  // A static integer literal.
  RslvExpr* literal(const char* value) {
    return rslvCreateExprNumericLiteral(value, integerType.decl, 3, std::stod(value), user);
  }
  // An expression the parser could not resolve yet.
  RslvExpr* unresolved(const char* name) {
    return rslvCreateExprName(rslvCreateNameSimN(text(name), user, 4, 9));
  }
  // The range of a range constraint: "range low .. high".
  RslvRng* range(RslvExpr* low, RslvExpr* high) {
    RslvRng* r = rslvCreateRngSimExprSimExpr(low, high);
    std::string full = std::string("range ") + r->text;
    memFree(r->text, "test");
    r->text = text(full);
    return r;
  }
  RslvRng* range(const char* low, const char* high) { return range(literal(low), literal(high)); }
  // A subtype indication naming the type (or subtype) of the handle.
  RslvSubtyInd* indication(const ASYMHandle& h, const char* name, RslvConstrt* constraint = nullptr) {
    RslvResolved* r = rslvCreateResolvedRecord(h.decl, h, ASYMHandle{}, nullptr, 4, 0);
    return rslvCreateSubtyIndTyMkConstrt(rslvCreateNameResolved(text(name), user, 3, 7, r), 0, constraint,
                                         nullptr);
  }
  // A type of P: array (1 .. 4) of Integer.
  ASYMHandle constrainedArray(const char* name) {
    Ls* ranges = lsCBNew(rslv_CBFreeDscrRng);
    lsInsert(ranges, LS_LAST, rslvCreateDscrRngRng(range("1", "4")));
    RslvCArrDef* definition = rslvCreateCArrDef(text("array (1 .. 4) of Integer"), text("(1 .. 4)"), ranges,
                                                nullptr, 0, indication(integerType, "Integer"), ASYMHandle{});
    ASYMHandle a = declare(user, name);
    decSubtyIndApply(a, definition, 3, 4);
    return a;
  }
  // A list the module takes over, of the parser's subtype indications.
  static Ls* subtypeList(std::initializer_list<RslvSubtyInd*> items) {
    Ls* list = lsCBNew([](void* s) { rslvFreeSubtyInd(static_cast<RslvSubtyInd*>(s)); });
    for (RslvSubtyInd* s : items) lsInsert(list, LS_LAST, s);
    return list;
  }
  int mask(const ASYMHandle& type) {
    int word = 0;
    alReprWord(store, type.decl, &word);
    return word;
  }
  // The predefined operators of that name declared for the type in the
  // scope (the type among its operands or its result).
  int operators(const ASYMHandle& scope, const char* op, const ASYMHandle& type) {
    Ls* candidates = nullptr;
    asym_Lookup(scope, 0, op, &candidates, nullptr);
    int count = 0;
    for (int i = 1; i <= lsSize(candidates); ++i) {
      ASYMHandle c = asymHandleListGet(candidates, i);
      bool uses = asymHandleType(c) == type.decl;
      for (const AsymProfileEntry& e : asymParamList(c) ? *asymParamList(c) : std::vector<AsymProfileEntry>{}) {
        uses = uses || e.type == type.decl;
      }
      count += uses ? 1 : 0;
    }
    asymHandleListFree(candidates);
    return count;
  }
  // The symbols of that name in the scope.
  std::vector<ASYMHandle> symbols(const ASYMHandle& scope, const char* name) {
    Ls* candidates = nullptr;
    asym_Lookup(scope, 0, name, &candidates, nullptr);
    std::vector<ASYMHandle> out;
    for (int i = 1; i <= lsSize(candidates); ++i) out.push_back(asymHandleListGet(candidates, i));
    asymHandleListFree(candidates);
    return out;
  }
  static std::vector<DeclEntity*> targets(const DeclEntity* decl, int relation) {
    std::vector<DeclEntity*> out;
    for (DeclRef* r = decl && decl->relations ? decl->relations->first : nullptr; r; r = r->next) {
      if (r->relation == relation) out.push_back(r->target);
    }
    return out;
  }

  DeclEntity* userDecl = nullptr;
  ASYMHandle std_;
  ASYMHandle user;
  ASYMHandle boolean;
  ASYMHandle integerType;
};

}  // namespace dectest
