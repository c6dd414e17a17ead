// A generic package built the way the parser's actions build one: a generic
// header whose formal part holds the formals, turned into the package spec,
// its visible declarations, then its private part.
#pragma once

#include <string>
#include <vector>

#include "ada/decl/asym_fixture.h"
#include "ada/decl/generics/ac_copy.h"
#include "util/containers/ls.h"

namespace decltest {

using namespace ada;

class GenericFixture : public Asym {
 protected:
  // Opens a generic package named name in a compilation unit of its own;
  // formals declared before formalPartEnd() go into its formal part.
  DeclEntity* genericPackage() {
    DeclEntity* header = nullptr;
    acGenericUnit(store, placeholder(), &header);
    return header;
  }
  void formalPartEnd(DeclEntity* generic, const char* name) {
    DeclEntity* spec = nullptr;
    acPackageSpec(store, generic, name, 1, 0, &spec);
    acDeclFlag16Clear(store, spec);
  }
  DeclEntity* formalPrivateType(DeclEntity* generic, const char* name, bool tagged = false) {
    DeclEntity* t = nullptr;
    acType(store, generic, name, 1, nullptr, &t, nullptr);
    acRefOriginLink(store, t, 2, 1);
    acPrivateType(store, t, 0, 0, tagged ? 1 : 0, 0, 0, nullptr);
    return t;
  }
  DeclEntity* formalObject(DeclEntity* generic, const char* name, DeclEntity* typ) {
    DeclEntity* p = nullptr;
    acParamDeclCreate(store, generic, 0, name, &p);
    acRefOriginLink(store, p, 3, 1);
    acParamDecl(store, generic, p, typ, 3, 10, 2, 0, "in");
    ac_DeclFlagSet(p, DF_FORMAL);
    return p;
  }
  // A formal function with a box default (kind 13) returning the type.
  DeclEntity* formalBoxFunction(DeclEntity* generic, const char* name, DeclEntity* result) {
    DeclEntity* f = make([&](DeclEntity** o) { acFunction(store, generic, name, nullptr, 0, 0, 0, 1, o); });
    acFunctionReturnType(store, f, result, 4, 1, nullptr);
    acGenericFormalSet(store, f, 3, nullptr);
    return f;
  }
  // An object whose declaration text is its type's name as written.
  DeclEntity* textObject(DeclEntity* parent, const char* name, DeclEntity* typ, const char* text) {
    DeclEntity* o = object(parent, name, typ);
    acObjectDeclInfo(store, o, 0, 0, text);
    return o;
  }
  void privatePart(DeclEntity* unit, bool open) { acDeclFlag11Set(store, unit, open ? 1 : 0); }

  static DeclEntity* child(const DeclEntity* parent, const char* name) {
    for (const DeclRef* r = parent->children ? parent->children->first : nullptr; r; r = r->next) {
      if (r->target && r->target->name && std::string(r->target->name) == name) return r->target;
    }
    return nullptr;
  }
  static std::vector<std::string> childNames(const DeclEntity* parent) {
    std::vector<std::string> out;
    for (const DeclRef* r = parent->children ? parent->children->first : nullptr; r; r = r->next) {
      out.push_back(r->target && r->target->name ? r->target->name : "");
    }
    return out;
  }
  static std::vector<std::pair<DeclEntity*, DeclEntity*>> pairs(Ls* list) {
    std::vector<std::pair<DeclEntity*, DeclEntity*>> out;
    for (int i = 1; i <= lsSize(list); ++i) {
      auto* item = static_cast<AcReplaceItem*>(lsGet(list, i));
      out.emplace_back(item->model, item->replacement);
    }
    return out;
  }
};

}  // namespace decltest
