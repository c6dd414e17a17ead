// The declaration actions called as the parser calls them, over the Ada
// fixture's package P: identifier lists built as the parser builds them,
// the two steps of a declaration (identifier list with the reference
// origin, then the completing action), and the rows the tests compare.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "ada/exp/decls/exp_objects.h"
#include "ada/exp/decls/exp_params.h"
#include "ada/exp/exp_units_fixture.h"

namespace adatest {

class ExpDecls : public ExpUnits {
 protected:
  // Identifiers on line 7, the first at column 4, each three columns on.
  static Ls* ids(std::initializer_list<const char*> names) {
    Ls* list = nullptr;
    exp_StringRefListCreate(&list);
    int column = 4;
    for (const char* n : names) {
      exp_StringRefListAdd(list, LS_LAST, expStringRefCreate(n, 7, column));
      column += 3;
    }
    return list;
  }
  // The declarations of a declaration list, in order.
  static std::vector<DeclEntity*> declsOf(void* list) {
    std::vector<DeclEntity*> out;
    for (int i = 1; i <= lsSize(static_cast<Ls*>(list)); ++i) out.push_back(exp_DeclListGet(static_cast<Ls*>(list), i));
    return out;
  }
  // The identifier-list step of an object declaration in P, the reference
  // origin set as the parser sets it.
  void* objects(std::initializer_list<const char*> names, int expected = 0) {
    void* list = nullptr;
    EXPECT_EQ(expObjectD(user, ids(names), &list), expected);
    exp_RefOriginsSet(list);
    return list;
  }
  // The declared handles' declarations; the list is freed.
  static std::vector<DeclEntity*> handed(ExpHandleList* list) {
    std::unique_ptr<ExpHandleList> owned(list);
    std::vector<DeclEntity*> out;
    for (const auto& h : *list) out.push_back(h->decl);
    return out;
  }
  static std::string textOf(const DeclEntity* d) { return d && d->declText ? d->declText : "-"; }
  // "relation target" for the relations of the declaration with the code.
  static std::vector<std::string> targetsOf(const DeclEntity* d, int relation) {
    std::vector<std::string> rows;
    for (const DeclRef* r = d && d->relations ? d->relations->first : nullptr; r; r = r->next) {
      if (r->relation == relation) rows.push_back(std::to_string(relation) + " " + nameOf(r->target));
    }
    return rows;
  }
  // The relations of that code from P to the declaration, with positions.
  std::vector<std::string> setInits(const DeclEntity* target) {
    std::vector<std::string> rows;
    const DeclRefList* refs = userDecl->temp ? userDecl->temp->refs : nullptr;
    for (const DeclRef* r = refs ? refs->first : nullptr; r; r = r->next) {
      if (r->relation == DR_SET_INIT && r->target == target) {
        rows.push_back(std::to_string(r->line) + ":" + std::to_string(r->column));
      }
    }
    return rows;
  }
};

}  // namespace adatest
