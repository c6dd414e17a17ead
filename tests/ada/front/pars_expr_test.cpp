// Expressions parsed for real: the parser calls the expression actions of
// an analysis on the fixture's store, in its own order. The declarations
// and statements that take the expressions over are still placeholders, so
// a probe (a subclass of the analysis's actions) records the initial value
// that each object declaration receives and every expression action that
// fails, with its code and subject text, before the placeholder frees it.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "ada/exp/rslv/rslv.h"
#include "ada/front/pars_semantic_fixture.h"

namespace pars_expr_test {

using namespace ada;

class ExprProbe : public adatest::UnitInP {
 public:
  // "text | type | class value" of each object's initial value.
  std::vector<std::string> inits;
  // "row code text" of each expression action that failed.
  std::vector<std::string> failures;
  // The while schemes built: whether each has a condition.
  std::vector<bool> schemes;

  int expObjectDTypeInit(ASYMHandle context, void* decl, int constant, int aliased, void* subtype, void* init,
                         int hasInit, ExpHandleList** out) override {
    inits.push_back(describe(static_cast<RslvExpr*>(init)));
    return UnitInP::expObjectDTypeInit(context, decl, constant, aliased, subtype, init, hasInit, out);
  }
  int expLoopStart(ASYMHandle context, const char* labels, ExpToken id, void* scheme, int line, int column) override {
    if (scheme) schemes.push_back(static_cast<RslvIterScheme*>(scheme)->condition != nullptr);
    return UnitInP::expLoopStart(context, labels, id, scheme, line, column);
  }

#define KW_PROBE_ROW(name, params, args) \
  int name params override { return logged(#name, UnitInP::name args); }
  KW_EXP_EXPR_ACTIONS(KW_PROBE_ROW)
#undef KW_PROBE_ROW

 private:
  int logged(const char* row, int status) {
    if (status != 0) failures.push_back(std::string(row) + " " + std::to_string(status) + " " + expErrTextGet());
    return status;
  }
  static std::string describe(const RslvExpr* e) {
    if (!e) return "null";
    const RslvResolved* r = e->resolved;
    if (!r && e->kind == RSLV_EXPR_NAME) r = static_cast<const RslvName*>(e->operand)->resolved;
    std::string row = std::string(e->text ? e->text : "") + " | ";
    if (!r) return row + "unresolved";
    char value[32];
    std::snprintf(value, sizeof value, "%g", r->value);
    return row + (r->type && r->type->name ? r->type->name : "-") + " | " + std::to_string(r->valueClass) + " " + value;
  }
};

class ParsExpr : public adatest::ParsSemanticFixture {
 protected:
  // Parses the declarations as the body of a package Q in P.
  int declarations(const std::string& text) { return parse("package Q is\n" + text + "end Q;\n", probe_); }
  ExprProbe probe_;
};

TEST_F(ParsExpr, InitialValuesAreBuiltInTheParsersOrder) {
  ASYMHandle vec = arrayType("Vec", integerType);
  accessType("Ptr", integerType);
  variable("A", vec);
  variable("X", integerType);
  variable("Y", integerType);
  variable("B", boolean);
  constant("C0", integerType, 0);
  constant("C1", integerType, 2);
  constant("C2", integerType, 40);
  function("F", vec);
  struct Case {
    const char* declaration;
    const char* value;
  };
  const Case cases[] = {
      {"V : Boolean := X /= Y;", "X = Y | Boolean | 4 0"},
      {"V : Integer := -5;", "-5 | unresolved"},
      {"V : Integer := +5;", "5 | unresolved"},
      {"V : Boolean := not B;", "not B | Boolean | 4 0"},
      // Integer's own "+" and the universal one: pending until the context
      // resolves it.
      {"V : Integer := 2 + 3;", "2 + 3 | unresolved"},
      {"V : Boolean := X not in 1 .. 10;", "X not in range 1 .. 10 | Boolean | 4 0"},
      {"V : Integer := Integer'(X);", "Integer'(X) | Integer | 4 0"},
      {"V : Integer := Integer (X);", "Integer(X) | Integer | 4 0"},
      {"V : Vec := A (1 .. 3);", "A(1 .. 3) | Vec | 4 0"},
      {"V : Vec := A (Integer);", "A(Integer) | Vec | 4 0"},
      {"V : Integer := A (2);", "A(2) | Integer | 4 0"},
      {"V : Integer := F (2);", "F(2) | Integer | 4 0"},
      {"V : Integer := \"+\" (C1, C2);", "\"+\"(C1, C2) | Integer | 3 42"},
      // The evaluator's error leaves the call without a static value.
      {"V : Integer := \"/\" (C1, C0);", "\"/\"(C1, C0) | Integer | 4 0"},
      {"V : Integer := \"mod\" (C1, C0);", "\"mod\"(C1, C0) | Integer | 4 0"},
      {"V : Integer := ((X));", "((X)) | Integer | 4 0"},
      {"V : Ptr := new Integer;", "new Integer  | Integer | 4 0"},
  };
  for (const Case& c : cases) {
    probe_.inits.clear();
    declarations(std::string(c.declaration) + "\n");
    ASSERT_EQ(probe_.inits.size(), 1u) << c.declaration;
    EXPECT_EQ(probe_.inits[0], c.value) << c.declaration;
  }
  EXPECT_EQ(probe_.failures, std::vector<std::string>{});
}

TEST_F(ParsExpr, ReferencesOfCallsConversionsAndAccess) {
  ASYMHandle vec = arrayType("Vec", integerType);
  accessType("Ptr", integerType);
  variable("X", integerType);
  function("F", vec);
  ASSERT_EQ(declarations("V1 : Integer := Integer (X);\n"
                         "V2 : Ptr := X'Unchecked_Access;\n"
                         "V3 : Integer := F (2);\n"),
            0);
  // The references, calls included, are recorded from the declared objects.
  std::vector<ASYMHandle> q = symbols(user, "Q");
  ASSERT_EQ(q.size(), 1u);
  std::vector<std::string> rows;
  for (const char* object : {"V1", "V2", "V3"}) {
    std::vector<ASYMHandle> found = symbols(q.front(), object);
    ASSERT_EQ(found.size(), 1u) << object;
    for (const std::string& row : referenceRows(found.front().decl)) rows.push_back(row);
  }
  // The conversion's type mark, the object under 'Access, the call of the
  // parameterless function whose result is indexed.
  for (const char* expected : {"V1 151 Integer", "V2 162 X", "V3 127 F"}) {
    EXPECT_NE(std::find(rows.begin(), rows.end(), expected), rows.end()) << expected;
  }
  EXPECT_EQ(probe_.failures, std::vector<std::string>{});
}

TEST_F(ParsExpr, FailuresGiveTheirCodesAndTexts) {
  arrayType("Vec", integerType);
  variable("X", integerType);
  variable("Y", integerType);
  variable("B", boolean);
  variable("FV", floatType);
  struct Case {
    const char* declaration;
    const char* failure;
  };
  const Case cases[] = {
      {"V : Vec := (X .. B => 0);", "expChoiceSimExprSimExpr 132 X .. B"},
      {"V : Integer range Float;", "expRngCRANGERng 156 Float"},
      {"type F1 is digits 0;", "expDigitsConstrt 134 0"},
      {"type D1 is delta FV range 0.0 .. 1.0;", "expDeltaConstrt 133 FV"},
      // The unknown name is bound to the unknown entity first, whose type
      // no "*" takes.
      {"V : Integer := Nowhere * Y;", "expTermTermMulOpFactor 105 *"},
      // A mark nothing declares is the unknown entity too, of another type.
      {"V : Boolean := X in Unknown_Mark;", "expRelSimExprINRng 132 X"},
  };
  for (const Case& c : cases) {
    probe_.failures.clear();
    declarations(std::string(c.declaration) + "\n");
    EXPECT_EQ(probe_.failures, std::vector<std::string>{c.failure}) << c.declaration;
  }
  // The unknown name's reference comes from the object V that names it.
  std::vector<std::string> rows;
  std::vector<const DeclEntity*> pending{userDecl};
  while (!pending.empty()) {
    const DeclEntity* d = pending.back();
    pending.pop_back();
    for (const std::string& row : referenceRows(d)) rows.push_back(row);
    for (const DeclRef* c = d->children ? d->children->first : nullptr; c; c = c->next) pending.push_back(c->target);
  }
  EXPECT_NE(std::find(rows.begin(), rows.end(), "V 171 Nowhere"), rows.end());
}

TEST_F(ParsExpr, StatementsCallAndLoop) {
  procedure("Proc1", {{"A", integerType}});
  ASSERT_EQ(parse("procedure Q is\n"
                  "begin\n"
                  "   Proc1 (1, 2);\n"
                  "   while Nowhere loop\n"
                  "      null;\n"
                  "   end loop;\n"
                  "end Q;\n",
                  probe_),
            0);
  // A lone candidate that does not fit its list drops the list: a call
  // without error, recorded from the procedure.
  std::vector<ASYMHandle> q = symbols(user, "Q");
  ASSERT_EQ(q.size(), 1u);
  std::vector<std::string> rows = referenceRows(q.front().decl);
  EXPECT_NE(std::find(rows.begin(), rows.end(), "Q 127 Proc1"), rows.end());
  EXPECT_EQ(probe_.failures, std::vector<std::string>{});
  // The condition is the statements' (still a placeholder): the scheme is
  // built all the same.
  EXPECT_EQ(probe_.schemes, std::vector<bool>{false});
}

TEST_F(ParsExpr, PragmaArgumentsMakeNoUnknownEntity) {
  variable("Y", integerType);
  declarations("pragma Foo (Nowhere * Y);\nV : Integer := Elsewhere;\n");
  // Inside the pragma an unknown name is typed as Integer without an entity;
  // the operator sees no type of its operand and gives 105.
  EXPECT_TRUE(symbols(user, "Nowhere").empty());
  EXPECT_EQ(symbols(user, "Elsewhere").size(), 1u);
  EXPECT_EQ(probe_.failures, std::vector<std::string>{"expTermTermMulOpFactor 105 *"});
}

TEST_F(ParsExpr, LongAndDeepExpressionsEndInBoundedTime) {
  variable("X", integerType);
  std::string chain = "V : Integer := X";
  for (int i = 0; i < 100000; ++i) chain += " + X";
  std::string nested = "W : Integer := " + std::string(2000, '(') + "X" + std::string(2000, ')');
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(declarations(chain + ";\n"), 0);
  // The operator nesting stops at its limit; the rest of the chain is dropped.
  EXPECT_EQ(probe_.failures, std::vector<std::string>{"expSimExprAddOp 103 +"});
  EXPECT_EQ(probe_.inits, std::vector<std::string>{"null"});
  // Parentheses deeper than the parser's stack end the parse with an error.
  EXPECT_NE(declarations(nested + ";\n"), 0);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(60));
  probe_.inits.clear();
  EXPECT_EQ(declarations("V : Integer := X + X;\n"), 0);
  EXPECT_EQ(probe_.inits, std::vector<std::string>{"X + X | Integer | 4 0"});
}

TEST_F(ParsExpr, BrokenSourcesLeaveNoNodeBehind) {
  arrayType("Vec", integerType);
  variable("X", integerType);
  // Syntax errors with expressions, choices, associations and lists on the
  // parser's stack: what no action took over is freed once the parse is
  // over (the sanitizer build checks it).
  for (const char* text : {"V : Vec := (1 | 2 => X + , others => 0);\n",
                           "V : Vec := (X, X .. 3 => ;\n",
                           "pragma Foo (X + 1, A => (X, X) ;\n",
                           "V, W, : Integer := X;\n",
                           "type T is new Integer and X and ;\n",
                           "V : Integer := new X'(1, ;\n",
                           "use A.B, C. ;\n"}) {
    declarations(text);
  }
  probe_.inits.clear();
  EXPECT_EQ(declarations("V : Integer := X + X;\n"), 0);
  EXPECT_EQ(probe_.inits, std::vector<std::string>{"X + X | Integer | 4 0"});
}

}  // namespace pars_expr_test
