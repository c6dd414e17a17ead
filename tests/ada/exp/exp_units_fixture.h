// The unit actions over the fixture's library: compilation units opened in
// the current library as the parser opens them, unit names built as the
// parser hands them over, and the rows the tests compare.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "ada/decl/asym.h"
#include "ada/decl/dec.h"
#include "ada/decl/refs/dec_refs.h"
#include "ada/exp/exp.h"
#include "ada/support/ada_fixture.h"
#include "util/containers/ls.h"

namespace adatest {

class ExpUnits : public AdaFixture {
 protected:
  void SetUp() override {
    AdaFixture::SetUp();
    if (HasFatalFailure()) return;
    expInit(store, nullptr, nullptr);
  }
  void TearDown() override {
    exp_Finish();
    AdaFixture::TearDown();
  }

  // The region of a new compilation unit of the file: its placeholder in
  // the current library's root.
  ASYMHandle compUnit() {
    DeclEntity* placeholder = nullptr;
    EXPECT_EQ(decCompUnit(compilation, &placeholder), 0);
    return ASYMHandle{asymLibraryContext()->scope, nullptr, placeholder};
  }
  // A dotted name as the parser hands it over: components on the line, the
  // first at column 9, each after the previous one and its dot.
  static Ls* dotted(std::initializer_list<const char*> parts, int line = 1) {
    Ls* list = nullptr;
    exp_StringRefListCreate(&list);
    int column = 9;
    for (const char* p : parts) {
      exp_StringRefListAdd(list, LS_LAST, expStringRefCreate(p, line, column));
      column += static_cast<int>(std::string(p).size()) + 1;
    }
    return list;
  }
  // "relation target line:column" for the relations of the declaration with
  // that code.
  static std::vector<std::string> tie(const DeclEntity* d, int relation) {
    std::vector<std::string> rows;
    for (const DeclRef* r = d ? d->relations ? d->relations->first : nullptr : nullptr; r; r = r->next) {
      if (r->relation != relation) continue;
      rows.push_back(std::to_string(r->relation) + " " + nameOf(r->target) + " " + std::to_string(r->line) + ":" +
                     std::to_string(r->column));
    }
    return rows;
  }
  static std::string longName(const DeclEntity* d) { return d && d->longName ? d->longName : nameOf(d); }
};

}  // namespace adatest
