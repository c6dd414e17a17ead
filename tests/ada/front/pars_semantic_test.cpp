// The parser with the semantic actions of an analysis (installed by
// expInit): the name actions run for real and record the references of the
// names they resolve in the declaration store, here the fixture's package P
// with its declarations; the package head declares the unit read inside P,
// and the names of an object's declaration record their references from
// that object. The actions of statements are still placeholders; the nodes the
// parser hands to them are freed (the sanitizer build checks it). The
// expression actions: pars_expr_test.cpp.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ada/front/pars_semantic_fixture.h"

namespace pars_semantic_test {

using namespace ada;

class ParsSemantic : public adatest::ParsSemanticFixture {
 protected:
  int parse(const std::string& text) { return ParsSemanticFixture::parse(text, unit_); }
  adatest::UnitInP unit_;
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
  // Each reference comes from the object whose initial value names it.
  std::vector<std::string> rows;
  for (const char* object : {"A", "B", "C"}) {
    std::vector<ASYMHandle> found = symbols(q.front(), object);
    ASSERT_EQ(found.size(), 1u) << object;
    for (const std::string& row : referenceRows(found.front().decl)) rows.push_back(row);
  }
  for (const char* expected : {"A 161 X", "B 111 P", "B 161 X", "C 163 Obj", "C 161 Field"}) {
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
