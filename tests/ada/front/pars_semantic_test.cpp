// The parser with the semantic actions of an analysis (installed by
// expInit): the name actions run for real and record the references of the
// names they resolve in the declaration store, here the fixture's package P
// with its declarations; the package head declares the unit read inside P,
// whose names then record their references from it. The actions not written
// yet are placeholders; the nodes the parser hands to them are freed (the
// sanitizer build checks it).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ada/exp/exp.h"
#include "ada/exp/exp_actions.h"
#include "ada/front/eval.h"
#include "ada/front/kenada.h"
#include "ada/front/lex.h"
#include "ada/front/macro.h"
#include "ada/front/pars.h"
#include "ada/front/pp.h"
#include "ada/support/ada_fixture.h"
#include "cfront/host_recorder.h"

namespace pars_semantic_test {

using namespace ada;

// The analysis's actions, except that the compilation unit (whose action is
// still a placeholder) opens the fixture's package P as its region.
class UnitInP : public ExpSemanticActions {
 public:
  ASYMHandle region;
  int expCompUnit(ASYMHandle, ASYMHandle* out) override {
    *out = region;
    return 0;
  }
};

class ParsSemantic : public adatest::AdaFixture {
 protected:
  void SetUp() override {
    AdaFixture::SetUp();
    if (HasFatalFailure()) return;
    expInit(store, nullptr, nullptr);
    macroInit();
    evalInit();
    ppModeSet(0);
    kenada_StateSet(HostRecorder::callback, KENADA_PHASE_PARSE);
    lexInit(2);
    parsInit();
  }
  void TearDown() override {
    expActionsSet(nullptr);
    parsFinish();
    lexFinish();
    kenada_StateSet(nullptr, KENADA_PHASE_IDLE);
    macroFinish();
    evalFinish();
    exp_Finish();
    AdaFixture::TearDown();
  }
  // Parses the text as a unit in package P, then ends the file as the
  // driver does.
  int parse(const std::string& text) {
    unit_.region = user;
    expActionsSet(&unit_);
    lexInputSet(text, 1);
    parsReset();
    int status = yyparse();
    exp_FileStart(user);
    return status;
  }
  HostRecorder host_;
  UnitInP unit_;
};

TEST_F(ParsSemantic, InstalledByTheStartOfTheModule) {
  EXPECT_NE(dynamic_cast<ExpSemanticActions*>(expActions()), nullptr);
  exp_Finish();
  EXPECT_EQ(dynamic_cast<ExpSemanticActions*>(expActions()), nullptr);
  expInit(store, nullptr, nullptr);
  EXPECT_NE(dynamic_cast<ExpSemanticActions*>(expActions()), nullptr);
}

TEST_F(ParsSemantic, NamesOfTheSourceGetTheirReferences) {
  ASYMHandle r = recordType("Rec");
  variable("X", integerType);
  variable("Obj", r);
  ASSERT_EQ(parse("package Q is\n"
                  "   A : Integer := X;\n"
                  "   B : Integer := P.X;\n"
                  "   C : Integer := Obj.Field;\n"
                  "end Q;\n"),
            0);
  std::vector<ASYMHandle> q = symbols(user, "Q");
  ASSERT_EQ(q.size(), 1u);
  std::vector<std::string> rows = referenceRows(q.front().decl);
  for (const char* expected : {"Q 161 X", "Q 111 P", "Q 163 Obj", "Q 161 Field"}) {
    EXPECT_NE(std::find(rows.begin(), rows.end(), expected), rows.end()) << expected;
  }
}

TEST_F(ParsSemantic, BrokenSourceLeavesNoNodeBehind) {
  variable("X", integerType);
  // A syntax error with names on the parser's stack: they are freed once the
  // file's parse is over.
  parse("package Q is\n   A : Integer := X + P.X ( ;\nend Q;\n");
  SUCCEED();
}

}  // namespace pars_semantic_test
