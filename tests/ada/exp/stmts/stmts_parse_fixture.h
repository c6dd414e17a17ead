// The parser with the semantic actions of an analysis over the Ada
// fixture's store: a test parses Ada text as a compilation unit whose
// region is the fixture's package P, with its own subclass of the
// analysis's actions installed. The parser's messages go nowhere; the
// actions' results are what the tests look at.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "ada/exp/exp.h"
#include "ada/exp/exp_actions.h"
#include "ada/front/eval.h"
#include "ada/front/kenada.h"
#include "ada/front/lex.h"
#include "ada/front/macro.h"
#include "ada/front/pars.h"
#include "ada/front/pp.h"
#include "ada/support/ada_fixture.h"

namespace stmtstest {

// The analysis's actions, with the compilation unit opening package P as
// its region.
class UnitInP : public ada::ExpSemanticActions {
 public:
  ada::ASYMHandle region;
  int expCompUnit(ada::ASYMHandle, ada::ASYMHandle* out) override {
    *out = region;
    return 0;
  }
};

class ParseInP : public adatest::AdaFixture {
 protected:
  void SetUp() override {
    AdaFixture::SetUp();
    if (HasFatalFailure()) return;
    ada::expInit(store, nullptr, nullptr);
    ada::macroInit();
    ada::evalInit();
    ada::ppModeSet(0);
    ada::kenada_StateSet(&ignoreMessage, ada::KENADA_PHASE_PARSE);
    ada::lexInit(2);
    ada::parsInit();
  }
  void TearDown() override {
    ada::expActionsSet(nullptr);
    ada::parsFinish();
    ada::lexFinish();
    ada::kenada_StateSet(nullptr, ada::KENADA_PHASE_IDLE);
    ada::macroFinish();
    ada::evalFinish();
    ada::exp_Finish();
    AdaFixture::TearDown();
  }
  // Parses the text as a unit in package P with the given actions, then
  // ends the file as the driver does.
  int parse(const std::string& text, UnitInP& actions) {
    actions.region = user;
    ada::expActionsSet(&actions);
    ada::lexInputSet(text, 1);
    ada::parsReset();
    int status = ada::yyparse();
    ada::exp_FileStart(user);
    return status;
  }

 private:
  static int ignoreMessage(int, const char*, int, float, const char*) { return 0; }
};

}  // namespace stmtstest
