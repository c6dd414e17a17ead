// A run of the unit symbol tables over the declaration store fixture: the
// module started, a package standard with its integer type, and helpers to
// open the library and look names up.
#pragma once

#include <utility>
#include <vector>

#include "ada/decl/asym.h"
#include "decl_fixture.h"
#include "util/containers/ls.h"
#include "util/memory/mem.h"

namespace decltest {

using namespace ada;

class Asym : public decltest::DeclFixture {
 protected:
  void SetUp() override {
    DeclFixture::SetUp();
    asymInit();
    standard = package("standard");
    if (withInteger) integer = signedType(standard, "integer");
  }
  void TearDown() override {
    asymFileReset();
    asymFinish();
    EXPECT_EQ(asymInitCount(), 0);
    DeclFixture::TearDown();
  }

  int open() { return asymOpenAllLibs(store, library->name); }
  // The library unit's handle in the current library's root.
  ASYMHandle unitHandle(DeclEntity* unit) {
    SymdbTable* root = asymLibraryContext()->scope;
    Ls* list = nullptr;
    asym_CompUnitsWithName(unit->longName ? unit->longName : unit->name, &list);
    ASYMHandle h;
    for (int i = 1; i <= lsSize(list); ++i) {
      if (asymHandleListGet(list, i).decl == unit) h = asymHandleListGet(list, i);
    }
    asymHandleListFree(list);
    EXPECT_EQ(h.scope, root);
    return h;
  }
  // The declarations the basic lookup answers, in order.
  std::vector<DeclEntity*> lookup(const ASYMHandle& from, const char* name, int searchStandard = 1,
                                  int* status = nullptr, std::vector<DeclEntity*>* useVisible = nullptr) {
    Ls* candidates = nullptr;
    Ls* uses = nullptr;
    int st = asym_Lookup(from, searchStandard, name, &candidates, useVisible ? &uses : nullptr);
    if (status) *status = st;
    std::vector<DeclEntity*> out;
    for (int i = 1; i <= lsSize(candidates); ++i) out.push_back(asymHandleListGet(candidates, i).decl);
    if (useVisible) {
      for (int i = 1; i <= lsSize(uses); ++i) useVisible->push_back(asymHandleListGet(uses, i).decl);
    }
    asymHandleListFree(candidates);
    asymHandleListFree(uses);
    return out;
  }
  // The first candidate of a lookup.
  ASYMHandle first(const ASYMHandle& from, const char* name, int searchStandard = 0) {
    Ls* c = nullptr;
    asym_Lookup(from, searchStandard, name, &c, nullptr);
    ASYMHandle h = asymHandleListGet(c, 1);
    asymHandleListFree(c);
    return h;
  }
  DeclEntity* procedure(DeclEntity* parent, const char* name) {
    return make([&](DeclEntity** o) { acProcedure(store, parent, name, nullptr, 0, 0, o); });
  }
  DeclEntity* function(DeclEntity* parent, const char* name, DeclEntity* result) {
    DeclEntity* f = make([&](DeclEntity** o) { acFunction(store, parent, name, nullptr, 0, 0, 0, 0, o); });
    acFunctionReturnType(store, f, result, 1, 1, nullptr);
    return f;
  }
  DeclEntity* recordType(DeclEntity* parent, const char* name, const char* component) {
    DeclEntity* r = type(parent, name);
    acTySpecRecord(store, r, 0, 0, 0, 0, nullptr);
    DeclEntity* c = make([&](DeclEntity** o) { acCmponDecl(store, r, 0, component, o); });
    acTypedRelAdd(store, c, integer, 1, 1);
    return r;
  }
  // A private type and its full declaration, an integer type.
  std::pair<DeclEntity*, DeclEntity*> privateType(DeclEntity* parent, const char* name) {
    DeclEntity* priv = type(parent, name);
    acPrivateType(store, priv, 0, 0, 0, 0, 0, nullptr);
    DeclEntity* full = nullptr;
    acType(store, parent, name, 0, priv, &full, nullptr);
    acRefOriginLink(store, full, 9, 1);
    acTySpecIntegerSigned(store, full, 0, "range 1 .. 2", nullptr);
    return {priv, full};
  }
  void renameLibrary(const char* name) {
    memFree(library->name, "acLibarary");
    library->name = memString(name, "acLibarary");
  }

  // Cleared by a fixture that declares Standard's Integer itself.
  bool withInteger = true;
  DeclEntity* standard = nullptr;
  DeclEntity* integer = nullptr;
};

}  // namespace decltest
