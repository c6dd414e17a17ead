// The implicit declarations of type definitions (the function of an
// enumeration literal, the equality of a private type) and the symbol-table
// services of literals and subtypes: a repeated literal of one type, the
// type marks a subtype symbol is built from.
#include <gtest/gtest.h>

#include "ada/decl/ac_construct.h"
#include "ada/decl/asym.h"
#include "dec_fixture.h"

namespace dectest {
namespace {

TEST_F(Dec, EnumerationLiteralStandsAsAFunctionOfItsType) {
  ASYMHandle color = declare(user, "Color");
  ASSERT_EQ(decEnumTyDef(color, 2, 1, nullptr), 0);
  DeclEntity* red = enumLiteral(color, "Red");
  ASSERT_EQ(decEnumLitFunctionDeclare(color, "Red", red, 2, 10), 0);
  bool function = false;
  for (const ASYMHandle& h : symbols(user, "Red")) {
    if (asymHandleKind(h) != ASYM_FUNCTION) continue;
    function = true;
    void* extra = nullptr;
    asymSubprogramExtra(h, &extra);
    EXPECT_EQ(extra, red);
    EXPECT_EQ(asymHandleType(h), color.decl);
  }
  EXPECT_TRUE(function);
}

TEST_F(Dec, RepeatedLiteralOfOneTypeDefinition) {
  ASYMHandle color = declare(user, "Color");
  ASSERT_EQ(decEnumTyDef(color, 2, 1, nullptr), 0);
  ASYMHandle letters = declare(user, "Letters");
  ASSERT_EQ(decEnumTyDef(letters, 2, 1, nullptr), 0);
  enumLiteral(color, "Red");
  enumLiteral(letters, "'a'");
  struct Case {
    const ASYMHandle& type;
    const char* text;
    int status;
  };
  const Case cases[] = {
      {color, "Red", ASYM_LOOKUP_FAILED}, {color, "RED", ASYM_LOOKUP_FAILED}, {letters, "Red", 0},
      {letters, "'a'", ASYM_LOOKUP_FAILED}, {letters, "'A'", 0},         {color, "'a'", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(asymEnumLitRedeclCheck(c.type, c.type, c.text), c.status) << c.text;
    asymErrClear();
  }
}

TEST_F(Dec, PrivateTypeGetsItsEquality) {
  ASYMHandle secret = declare(user, "Secret");
  acPrivateType(store, secret.decl, 0, 0, 0, 0, 0, nullptr);
  ASSERT_EQ(decPrivTypeEqualityAdd(secret, 2, 1), 0);
  EXPECT_EQ(mask(secret) & DEC_OP_EQUALITY, DEC_OP_EQUALITY);
  EXPECT_EQ(operators(user, "=", secret), 1);
}

TEST_F(Dec, SubtypeSymbolKeepsItsTypeMarks) {
  DeclEntity* decl = nullptr;
  ASSERT_EQ(acSubtype(store, userDecl, "Small", &decl), 0);
  acRefOriginLink(store, decl, 3, 4);
  ASYMHandle small;
  ASSERT_EQ(asymAddSymbol(user, "Small", decl, decl, ASYM_TYPE, &small), 0);
  ASSERT_EQ(asymSubtypeLink(small, integerType), 0);
  AsymRecord* record = asymSymbolRecord(small.symbol);
  ASSERT_NE(record, nullptr);
  ASSERT_EQ(record->members.size(), 1u);
  EXPECT_EQ(record->members.front(), integerType);
  // A handle without a symbol has no list to keep it in.
  EXPECT_EQ(asymSubtypeLink(ASYMHandle{}, integerType), ASYM_BAD_HANDLE);
  asymErrClear();
}

}  // namespace
}  // namespace dectest
