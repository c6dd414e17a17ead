// Identifier lists: texts of names, ring operations and positions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cfront/preprocessor/ctoken.h"
#include "cfront/parser/id.h"
#include "cfront/parser/lex.h"
#include "cfront/parser/scan.h"
#include "fake_pp.h"
#include "util/memory/mem.h"

namespace {

struct Part {
  const char* text;
  int kind;
};

// An Id of parts; a part with neither text nor kind is a position marker.
Id* make(const std::vector<Part>& parts) {
  Id* id = nullptr;
  for (const Part& p : parts) id_Alloc(p.text, p.kind, p.kind || p.text ? 3 : 9, 1, nullptr, &id);
  return id;
}

std::string textOf(const Id* id) {
  char* t = idText(id);
  std::string s = t ? t : "<none>";
  memFree(t, "test");
  return s;
}

struct TextCase {
  std::vector<Part> parts;
  const char* text;
};

// The cases are built once and shared by both text tests.
const std::vector<TextCase>& textCases() {
  const int I = CTOK_IDENTIFIER;
  static const std::vector<TextCase> cases = {
      {{{"A", I}, {nullptr, CTOK_COLONCOLON}, {"B", I}}, "A::B"},
      {{{nullptr, CTOK_CHAR}, {nullptr, CTOK_LBRACKET}, {"10", CTOK_INTEGER_LITERAL}, {nullptr, CTOK_RBRACKET}},
       "char [10]"},
      {{{nullptr, CTOK_INT}, {nullptr, CTOK_STAR}}, "int *"},
      {{{nullptr, CTOK_INT}, {nullptr, CTOK_STAR}, {nullptr, CTOK_STAR}, {"p", I}}, "int **p"},
      {{{nullptr, CTOK_TILDE}, {"X", I}}, "~X"},
      {{{nullptr, CTOK_OPERATOR}, {nullptr, CTOK_PLUS}}, "operator+"},
      {{{nullptr, CTOK_OPERATOR}, {nullptr, CTOK_NEW}}, "operator new"},
      {{{nullptr, CTOK_OPERATOR}, {nullptr, CTOK_NEW}, {nullptr, CTOK_LBRACKET}, {nullptr, CTOK_RBRACKET}},
       "operator new []"},
      {{{nullptr, CTOK_OPERATOR}, {nullptr, CTOK_LPAREN}, {nullptr, CTOK_RPAREN}}, "operator()"},
      {{{nullptr, CTOK_OPERATOR}, {nullptr, CTOK_LBRACKET}, {nullptr, CTOK_RBRACKET}}, "operator[]"},
      {{{nullptr, CTOK_OPERATOR}, {nullptr, CTOK_INT}}, "operator int"},
      {{{nullptr, CTOK_OPERATOR}, {"size_t", I}}, "operator size_t"},
      {{{nullptr, CTOK_OPERATOR}, {nullptr, CTOK_COLONCOLON}, {"T", I}}, "operator ::T"},
      {{{"A", I}, {nullptr, CTOK_COLONCOLON}, {nullptr, CTOK_OPERATOR}, {nullptr, CTOK_EQ}}, "A::operator=="},
      {{{nullptr, 0}, {"f", I}, {nullptr, 0}, {nullptr, CTOK_LPAREN}, {nullptr, 0}, {nullptr, CTOK_RPAREN}}, "f ()"},
      {{{"a  b", I}, {"c", I}}, "a b c"},  // blank runs collapse
      {{{nullptr, 0}, {nullptr, 0}}, "<none>"},
  };
  return cases;
}

TEST(IdText, Table) {
  for (const TextCase& c : textCases()) {
    Id* id = make(c.parts);
    EXPECT_EQ(textOf(id), c.text);
    // idFree also sets the caller's pointer to null.
    idFree(&id);
    EXPECT_EQ(id, nullptr);
  }
  EXPECT_EQ(textOf(nullptr), "<none>");
}

// The text from any part on is the text of an Id of those parts alone.
TEST(IdText, TailFromEveryPart) {
  for (const TextCase& c : textCases()) {
    Id* id = make(c.parts);
    // The holder keeps the last part, so id->next is the first part of the ring.
    const IdPart* from = id->next;
    for (size_t i = 0; i < c.parts.size(); ++i, from = from->next) {
      // Each suffix is built as a separate Id for comparison. For "A::B", the tail from part 1
      // must read "::B".
      Id* alone = make(std::vector<Part>(c.parts.begin() + static_cast<long>(i), c.parts.end()));
      const std::string expected = textOf(alone);
      EXPECT_EQ(idTailText(id, from), expected == "<none>" ? "" : expected) << c.text << " from part " << i;
      idFree(&alone);
    }
    idFree(&id);
  }
}

TEST(IdRing, JoinPrependCopyRemove) {
  Id* b = make({{"B", CTOK_IDENTIFIER}});
  Id* none = nullptr;
  // Joining with a null Id returns the other one unchanged.
  EXPECT_EQ(idJoin(none, b), b);
  EXPECT_EQ(idJoin(b, none), b);

  // Prepending builds from the back, so the kind goes in before the text: "A" ends up first, then
  // "::", then "B".
  idPrependKind(CTOK_COLONCOLON, &b);
  idPrependText("A", &b);
  EXPECT_EQ(textOf(b), "A::B");
  EXPECT_STREQ(b->text, "B");  // the holder keeps the last part

  Id* c = make({{nullptr, CTOK_COLONCOLON}, {"C", CTOK_IDENTIFIER}});
  // Only the joined result is freed later; b and c are not freed separately.
  Id* joined = idJoin(b, c);
  EXPECT_EQ(textOf(joined), "A::B::C");

  Id* copy = idCopy(joined);
  EXPECT_EQ(idCompare(copy, joined), 0);
  // Changing the copy leaves joined intact, so the copy has parts of its own.
  idRemove(copy->next);  // the first part
  EXPECT_EQ(textOf(copy), "::B::C");
  EXPECT_EQ(textOf(joined), "A::B::C");
  // A null Id orders before any other Id, and two nulls are equal.
  EXPECT_LT(idCompare(nullptr, copy), 0);
  EXPECT_EQ(idCompare(nullptr, nullptr), 0);
  idFree(&copy);
  idFree(&joined);

  Id* decl = make({{nullptr, CTOK_VIRTUAL}, {nullptr, CTOK_VOID}, {nullptr, CTOK_STAR}});
  // The function returns 1 when it removed the token and 0 when the token was absent.
  EXPECT_EQ(idRemoveToken(decl, CTOK_VIRTUAL), 1);
  EXPECT_EQ(idRemoveToken(decl, CTOK_EXPLICIT), 0);
  EXPECT_EQ(textOf(decl), "void *");
  idFree(&decl);
}

TEST(IdRing, PositionsAndEmptiness) {
  int fileA = 0;
  auto* file = reinterpret_cast<CDeclFile*>(&fileA);
  Id* id = nullptr;
  EXPECT_TRUE(idIsEmpty(id));
  EXPECT_EQ(idLine(id), 0);
  EXPECT_EQ(idFile(id), nullptr);
  id_Alloc(nullptr, 0, 0, 0, nullptr, &id);
  EXPECT_TRUE(idIsEmpty(id));
  EXPECT_EQ(idLine(id), 0);
  id_Alloc("x", CTOK_IDENTIFIER, 7, 4, nullptr, &id);
  id_Alloc("y", CTOK_IDENTIFIER, 8, 2, file, &id);
  EXPECT_FALSE(idIsEmpty(id));
  // Line and column come from "x", the first real part. The file comes from "y", the only part
  // that has one.
  EXPECT_EQ(idLine(id), 7);
  EXPECT_EQ(idColumn(id), 4);
  EXPECT_EQ(idFile(id), file);

  // Same text, other positions: equal.
  Id* other = nullptr;
  idAppendText("x", &other);
  idAppendText("y", &other);
  // idCompare looks only at the texts: "other" has no positions at all.
  EXPECT_EQ(idCompare(id, other), 0);
  idFree(&other);
  idFree(&id);
}

TEST(IdStream, AppendTokenAndPosition) {
  int fileRecord = 0;
  auto* file = reinterpret_cast<CDeclFile*>(&fileRecord);
  // C++ mode is switched on so that "operator" is read as that keyword and not as a name.
  lexInit();
  lexSetCplusplus(1);
  scanInit();
  fakepp::feed("N::operator+ (", file);
  Id* id = nullptr;
  idAppendPosition(&id);
  while (Token() != CTOK_LPAREN) {
    idAppendToken(&id);
    Next();
  }
  EXPECT_EQ(textOf(id), "N::operator+");
  EXPECT_EQ(idLine(id), 1);
  EXPECT_EQ(idColumn(id), 0);
  EXPECT_EQ(idFile(id), file);
  EXPECT_EQ(id->kind, CTOK_PLUS);
  // The last part is "+". "N::operator" is 11 characters long, so "+" starts at column 11.
  EXPECT_EQ(id->column, 11);
  idFree(&id);
  // Teardown runs in reverse order of setup. stop comes last, after the scanner and lexer are
  // reset, and uninstalls the fake source.
  scanReset();
  lexReset();
  fakepp::stop();
}

}  // namespace
