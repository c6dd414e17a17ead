// The Ada parser's rule actions, through a recorder of the semantic actions
// they call: arguments in order, the saved contexts of units, the generic
// completion, named associations, and what an error rule leaves behind.
#include <string>
#include <vector>

#include "action_recorder.h"
#include "ada/front/file.h"
#include "ada_scan_fixture.h"
#include "util/fil_tempdir.h"

namespace {

using Lines = std::vector<std::string>;

class AdaActionTest : public AdaScanTest {
 protected:
  AdaActionRecorder rec_;
};

TEST_F(AdaActionTest, ObjectDeclarationCallsInOrder) {
  ASSERT_EQ(parse("package P is\n   X, Y : constant Integer := 1;\nend P;\n"), 0);
  const Lines expected = {
      "expObjectD(expPackageSpec, [X, Y], &)",
      "exp_RefOriginsSet(expObjectD)",
      "exp_StringRefListCreate(&)",
      "expStringRefCreate(Integer@2:20, &)",
      "exp_StringRefListAdd([], -3, Integer)",
      "exp_NameCompoundResolve(expPackageSpec, [Integer], &)",
      "expNameUnresolved(exp_NameCompoundResolve, &)",
      "expSubtyIndTyMkConstrt(0, expNameUnresolved, 0, &)",
      "expPriNumLit(expPackageSpec, 1, &)",
      "expFactorPri(expPriNumLit, &)",
      "expTermFactor(expFactorPri, &)",
      "expSimExprTerm(expTermFactor, &)",
      "expRelSimExpr(expSimExprTerm, &)",
      "expExprRel(expRelSimExpr, &)",
      "expObjectDTypeInit(expPackageSpec, expObjectD, 1, 0, expSubtyIndTyMkConstrt, expExprRel, 1, &)",
      "exp_RefOriginsClear()",
      "cmmtDeclNew()",
  };
  EXPECT_EQ(rec_.from("expObjectD(", expected.size()), expected);
  // The identifiers were collected before: the list, Y appended, X in front.
  EXPECT_EQ(rec_.from("cmmtDeclStart", 5), (Lines{"cmmtDeclStart()", "exp_StringRefListCreate(&)",
                                                    "expStringRefCreate(Y@2:7, &)", "exp_StringRefListAdd([], -3, Y)",
                                                    "expStringRefCreate(X@2:4, &)"}));
}

TEST_F(AdaActionTest, NamedAssociationSelectorsAreNotResolved) {
  struct Case {
    const char* call;
    Lines arrow;     // expNameSimNArrow texts
    Lines resolved;  // exp_NameSimNResolve texts
  };
  const Case cases[] = {
      {"F (X => 1);", {"X"}, {"F"}},
      {"F (X);", {}, {"F", "X"}},
      {"F (A, B => X);", {"B"}, {"F", "A", "X"}},
      {"V := (A | B => 0);", {"A", "B"}, {"V"}},
      {"V := (A with B => 0);", {"B"}, {"V", "A"}},
      {"X := Y => 1;", {}, {"X", "Y"}},  // not in a list: a syntax error, but Y is resolved
  };
  for (const Case& c : cases) {
    rec_.calls.clear();
    parse(std::string("procedure Q is\nbegin\n   ") + c.call + "\nend Q;\n");
    Lines arrow, resolved;
    for (const std::string& call : rec_.named("expNameSimNArrow"))
      arrow.push_back(call.substr(call.find(", ", call.find(", ", call.find(", ") + 2) + 2) + 2, 1));
    for (const std::string& call : rec_.named("exp_NameSimNResolve")) {
      size_t end = call.rfind(", &)");
      resolved.push_back(call.substr(call.rfind(", ", end - 1) + 2, end - call.rfind(", ", end - 1) - 2));
    }
    EXPECT_EQ(arrow, c.arrow) << c.call;
    EXPECT_EQ(resolved, c.resolved) << c.call;
  }
  // A name before an attribute is looked up with subprogram matching off.
  rec_.calls.clear();
  parse("procedure Q is\nbegin\n   N := X'First;\nend Q;\n");
  int off = rec_.at("exp_MatchModeOff");
  ASSERT_GE(off, 0);
  EXPECT_EQ(rec_.calls[off + 1], "exp_NameSimNResolve(expProcedureId, -, 3, 9, X, &)");
  EXPECT_EQ(rec_.calls[off + 2], "exp_MatchModeSet()");
  EXPECT_EQ(ada::parsState().aggrDepth, 0);
}

TEST_F(AdaActionTest, GenericUnitIsDeclaredOnceAtGeneric) {
  TempDir tmp;
  std::string name = tmp.write("g.ads",
                               "generic\n"
                               "   type T is private;\n"
                               "package G is\n"
                               "   X : T;\n"
                               "end G;\n");
  ada::file_Init();
  ASSERT_EQ(ada::fileOpen(ada::ASYMHandle{}, name), 0);
  ada::parsReset();
  EXPECT_EQ(ada::yyparse(), 0);
  ada::fileClose();
  ada::file_Finish();
  // At generic: the header, then G itself; the formal type is declared in G.
  Lines packages = rec_.named("expPackageSpec");
  ASSERT_EQ(packages.size(), 1u);
  EXPECT_EQ(packages[0], "expPackageSpec(expGenD, [G], 0, 0, 0, &)");
  EXPECT_LT(rec_.at("expGenD"), rec_.at("expPackageSpec"));
  EXPECT_EQ(rec_.named("expTypeId"), Lines{"expTypeId(expPackageSpec, 1, T@2:9, &)"});
  // At package G is: the completion, no second declaration; the object goes
  // into G.
  EXPECT_EQ(rec_.named("expGenPrmPartEnd"), Lines{"expGenPrmPartEnd(expPackageSpec)"});
  EXPECT_LT(rec_.at("expTypeId"), rec_.at("expGenPrmPartEnd"));
  EXPECT_EQ(rec_.named("expObjectD"), Lines{"expObjectD(expPackageSpec, [X], &)"});
  EXPECT_EQ(rec_.named("expEndName"), Lines{"expEndName(expPackageSpec, 5, 1, [G])"});
  ada::ParsState& s = ada::parsState();
  EXPECT_EQ(s.genericUnit, 0);
  EXPECT_EQ(rec_.nameOf(s.savedContext), "-");
}

TEST_F(AdaActionTest, UnitHeadsPassTheirStateOnce) {
  ASSERT_EQ(parse("separate (P)\nprocedure Q is\nbegin\n   null;\nend Q;\n"
                  "private package R is\nend R;\n"
                  "package S is\nend S;\n"),
            0);
  // The parent list and the private flag reach the next head only.
  EXPECT_EQ(rec_.named("expProcedureId"), Lines{"expProcedureId(expCompUnit, [Q], [], [P], 0, 0, &)"});
  EXPECT_EQ(rec_.named("expPackageSpec"), (Lines{"expPackageSpec(expCompUnit, [R], [], 1, 0, &)",
                                                 "expPackageSpec(expCompUnit, [S], [], 0, 0, &)"}));
  // Each library unit starts from its compilation unit's placeholder, and
  // ends back in the file's context (none here).
  EXPECT_EQ(rec_.nameOf(ada::parsContextGet()), "-");
  ada::ParsState& s = ada::parsState();
  EXPECT_EQ(s.subunitParent, nullptr);
  EXPECT_EQ(s.privateUnit, 0);
  EXPECT_EQ(s.contextItems, nullptr);
}

TEST_F(AdaActionTest, StatementLabelsConditionsAndScopes) {
  ASSERT_EQ(parse("procedure Q is\nbegin\n"
                  "   <<L1>> <<L2>> null;\n"
                  "   L : while A and then B loop\n"
                  "      exit L when C;\n"
                  "   end loop L;\n"
                  "end Q;\n"),
            0);
  EXPECT_EQ(rec_.named("expStmtPassive"), Lines{"expStmtPassive(expProcedureId, L1 L2, 3, 18, 3, 22)"});
  EXPECT_EQ(ada::parsState().labels, nullptr);
  EXPECT_EQ(rec_.named("expStmtLoop"), Lines{"expStmtLoop(expProcedureId, 0, L@4:4, 4, 4, &)"});
  EXPECT_EQ(rec_.named("expStmtExitWhen"), Lines{"expStmtExitWhen(expStmtLoop, 0, exp_NameSimNResolve, expCond, 5, 7, 5, 20)"});
  EXPECT_EQ(rec_.named("expEndLoopContext"), Lines{"expEndLoopContext(expStmtLoop, exp_NameSimNResolve)"});
  EXPECT_EQ(ada::parsState().inCondition, 0);
}

TEST_F(AdaActionTest, ErrorInDeclarationLeavesNothingBehind) {
  // The declaration on line 3, after a blank line or after a broken one.
  ASSERT_EQ(parse("package P is\n\n   X, Y : constant Integer := 1;\nend P;\n"), 0);
  Lines clean = rec_.from("expObjectD(", 17);
  ASSERT_EQ(clean.size(), 17u);
  struct Case {
    const char* broken;
  };
  const Case cases[] = {
      {"   A : Integer := (1 + ;\n"},          // inside a list
      {"   B : array (1 .. 2) of ;\n"},        // inside a type
      {"   type T is record C : ; end record;\n"},
      {"   procedure R (Z : ) ;\n"},           // formal part
      {"   E : Integer := F (G => ;\n"},
  };
  for (const Case& c : cases) {
    rec_.calls.clear();
    parse(std::string("package P is\n") + c.broken + "   X, Y : constant Integer := 1;\nend P;\n");
    EXPECT_EQ(rec_.from("expObjectD(expPackageSpec, [X, Y]", 17), clean) << c.broken;
    ada::ParsState& s = ada::parsState();
    EXPECT_EQ(s.aggrDepth, 0) << c.broken;
    EXPECT_EQ(rec_.nameOf(s.typeDecl), "-") << c.broken;
    EXPECT_EQ(rec_.nameOf(s.typeDef), "-") << c.broken;
  }
}

}  // namespace
