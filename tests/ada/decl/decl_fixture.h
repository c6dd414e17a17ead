// A run of the declaration store: the store, its query handle and the
// profile cache, a library and one compilation, torn down in the driver's
// order so that the sanitizer's leak check sees everything released.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ada/decl/ac.h"
#include "ada/decl/ac_construct.h"
#include "ada/decl/al.h"
#include "util/containers/ls.h"
#include "util/memory/mem.h"

namespace decltest {

using namespace ada;

// Each test gets a fresh store, library and compilation, so no declaration carries over between
// tests.
class DeclFixture : public ::testing::Test {
 protected:
  // The construct layer and the hash tables are started before the store opens. The library is
  // made in the store and the compilation inside that library, so their handles are valid for
  // every helper.
  void SetUp() override {
    acInit();
    al_HashInit();
    alDBOpen(0, 0, &store);
    acLibarary(store, "lib", &library);
    acCompilation(store, library, "/src/unit.adb", &compilation);
  }
  // The store is closed before the hash tables it used are freed, and the construct layer finishes
  // last.
  void TearDown() override {
    alDBClose(store);
    al_HashFree();
    ac_Finish();
  }

  // A compilation-unit placeholder in the compilation, linked.
  DeclEntity* placeholder() {
    DeclEntity* p = nullptr;
    acCompUnitPlaceholder(store, compilation, &p);
    // Each helper links its new declaration's origin before returning it.
    acRefOriginLink(store, p, 1, 1);
    return p;
  }
  // A library package spec made from a placeholder.
  DeclEntity* package(const char* name) {
    DeclEntity* p = nullptr;
    acPackageSpec(store, placeholder(), name, 1, 0, &p);
    return p;
  }
  // A linked declaration made by a constructor of the simple form.
  template <typename F>
  DeclEntity* make(F ctor) {
    DeclEntity* d = nullptr;
    ctor(&d);
    acRefOriginLink(store, d, 1, 1);
    return d;
  }
  DeclEntity* type(DeclEntity* parent, const char* name) {
    DeclEntity* t = nullptr;
    // The type is created with no optional arguments and only then given a definition by callers
    // such as signedType.
    acType(store, parent, name, 0, nullptr, &t, nullptr);
    acRefOriginLink(store, t, 2, 1);
    return t;
  }
  DeclEntity* signedType(DeclEntity* parent, const char* name) {
    DeclEntity* t = type(parent, name);
    acTySpecIntegerSigned(store, t, 0, "range 1 .. 10", nullptr);
    return t;
  }
  DeclEntity* object(DeclEntity* parent, const char* name, DeclEntity* typ) {
    DeclEntity* o = nullptr;
    acObjectDecl(store, parent, name, nullptr, &o);
    acRefOriginLink(store, o, 3, 1);
    acTypedRelAdd(store, o, typ, 3, 5);
    return o;
  }
  DeclEntity* param(DeclEntity* sub, const char* name, DeclEntity* typ, int mode = 2) {
    DeclEntity* p = nullptr;
    acParamDeclCreate(store, sub, 0, name, &p);
    acRefOriginLink(store, p, 4, 1);
    acParamDecl(store, sub, p, typ, 4, 10, mode, 0, nullptr);
    return p;
  }

  // Lists are indexed from 1 to lsSize. The list is destroyed here, so the caller must not use it
  // again.
  static std::vector<DeclEntity*> items(Ls* list) {
    std::vector<DeclEntity*> out;
    for (int i = 1; i <= lsSize(list); ++i) out.push_back(static_cast<DeclEntity*>(lsGet(list, i)));
    lsDestroy(list);
    return out;
  }
  static std::vector<DeclEntity*> values(Ls* list) {
    std::vector<DeclEntity*> out;
    // Here each element holds a pointer to a DeclEntity*, which is dereferenced.
    for (int i = 1; i <= lsSize(list); ++i) out.push_back(*static_cast<DeclEntity**>(lsGet(list, i)));
    lsDestroy(list);
    return out;
  }
  // A null result becomes "<null>", so a comparison shows it rather than crashing. The text is
  // freed either way.
  static std::string take(char* text) {
    std::string s = text ? text : "<null>";
    memFree(text, "test");
    return s;
  }
  // With refs set, the test reads the temporary reference list, which is empty when the
  // declaration has no temp. Otherwise it reads the relation list.
  static std::vector<int> relations(const DeclEntity* d, bool refs = false) {
    std::vector<int> out;
    const DeclRefList* list = refs ? (d->temp ? d->temp->refs : nullptr) : d->relations;
    for (const DeclRef* r = list ? list->first : nullptr; r; r = r->next) out.push_back(r->relation);
    return out;
  }
  static DeclEntity* target(const DeclEntity* d, int relation) { return al_RelTarget(d, relation); }
  static bool flag(const DeclEntity* d, int bit) { return acFlag(d, bit); }

  ALStore* store = nullptr;
  DeclEntity* library = nullptr;
  DeclEntity* compilation = nullptr;
};

}  // namespace decltest
