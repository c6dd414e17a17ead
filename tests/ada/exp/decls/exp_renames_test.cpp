// The exception, renaming and enumeration literal actions over the
// fixture's package P. The declaration lists are built as the identifier-list
// action builds them (heap cells of one declaration each); the reference
// origin is set around the completing action as the parser sets it. Inputs
// handed to an action on a failure path are freed by it (the sanitizer build
// checks for leaks and use after free).
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "ada/decl/ac.h"
#include "ada/decl/ac_construct.h"
#include "ada/decl/asym.h"
#include "ada/decl/refs/dec_refs.h"
#include "ada/exp/decls/exp_renames.h"
#include "ada/exp/exp_units_fixture.h"
#include "ada/exp/expr/exp_names.h"
#include "ada/exp/rslv/rslv.h"
#include "util/containers/ls.h"
#include "util/memory/mem.h"

namespace adatest {
namespace {

class ExpRenames : public ExpUnits {
 protected:
  void TearDown() override {
    decRefOriginsClear();
    ExpUnits::TearDown();
  }
  // The declaration list of "names :" in P, each declared at line 6.
  Ls* declList(std::initializer_list<const char*> names) {
    Ls* list = lsCBNew([](void* cell) { memFree(cell, "expObjectD"); });
    for (const char* n : names) {
      DeclEntity* d = nullptr;
      acObjectDecl(store, userDecl, n, nullptr, &d);
      acRefOriginLink(store, d, 6, 4);
      auto** cell = static_cast<DeclEntity**>(memAlloc(sizeof(DeclEntity*), "expObjectD"));
      *cell = d;
      lsInsert(list, LS_LAST, cell);
    }
    return list;
  }
  static std::vector<DeclEntity*> declsOf(Ls* list) {
    std::vector<DeclEntity*> out;
    for (int i = 1; i <= lsSize(list); ++i) out.push_back(*static_cast<DeclEntity**>(lsGet(list, i)));
    return out;
  }
  // The reference origin is the declared entities while the rest of the
  // declaration is read, as the parser makes it.
  void originsOf(Ls* list) { decRefOriginsSet(list); }
  // A simple name read at line 7 as the name actions resolve it.
  RslvName* nameAt(const char* text, int column = 20) {
    void* node = nullptr;
    EXPECT_EQ(exp_NameSimNResolve(user, ASYMHandle{}, 7, column, text, &node), 0) << text;
    return static_cast<RslvName*>(node);
  }
  // "relation target" of the relations and the references of a declaration.
  static std::vector<std::string> everything(const DeclEntity* d) {
    std::vector<std::string> rows = relationRows(d);
    for (const std::string& r : referenceRows(d)) rows.push_back(r);
    return rows;
  }
  RslvName* mark(const char* name, const ASYMHandle& type) { return resolvedName(name, type, type.decl); }
  static bool has(const std::vector<std::string>& rows, const std::string& row) {
    return std::find(rows.begin(), rows.end(), row) != rows.end();
  }
  // The exception "name : exception;" in P.
  DeclEntity* exception(const char* name) {
    Ls* list = declList({name});
    DeclEntity* d = declsOf(list).front();
    ExpHandleList* out = nullptr;
    EXPECT_EQ(expExptnD(user, list, &out), 0);
    delete out;
    return d;
  }
};

TEST_F(ExpRenames, ExceptionsAreDeclaredOneByOne) {
  Ls* list = declList({"E", "F"});
  std::vector<DeclEntity*> decls = declsOf(list);
  ExpHandleList* out = nullptr;
  ASSERT_EQ(expExptnD(user, list, &out), 0);
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(out->size(), 2u);
  for (DeclEntity* d : decls) {
    EXPECT_EQ(d->kind, DK_EXCEPTION) << d->name;
    EXPECT_EQ(d->declText, nullptr) << d->name;
    std::vector<ASYMHandle> found = symbols(user, d->name);
    ASSERT_EQ(found.size(), 1u) << d->name;
    EXPECT_EQ(asymHandleKind(found.front()), ASYM_EXCEPTION) << d->name;
  }
  delete out;
  out = nullptr;
  EXPECT_EQ(expExptnD(user, nullptr, &out), 135);
  delete out;
  out = nullptr;
  EXPECT_EQ(expExptnD(user, declList({}), &out), 135);
  delete out;
}

TEST_F(ExpRenames, ExceptionRenamingRecordsOnlyTheRename) {
  DeclEntity* failure = exception("Failure");
  Ls* list = declList({"E2"});
  DeclEntity* e2 = declsOf(list).front();
  originsOf(list);
  RslvName* name = nameAt("Failure");
  ExpHandleList* out = nullptr;
  ASSERT_EQ(expException(user, list, name, &out), 0) << expErrTextGet();
  decRefOriginsClear();
  delete out;
  EXPECT_EQ(e2->kind, DK_EXCEPTION);
  std::vector<std::string> rows = everything(e2);
  EXPECT_TRUE(has(rows, "E2 144 Failure"));
  // The reference the name recorded at that place gave way to the Rename
  // (it is kept as a relation that is not written, 1).
  EXPECT_EQ(std::count_if(rows.begin(), rows.end(),
                          [](const std::string& r) {
                            return r.find(" Failure") != std::string::npos && r.find(" 1 ") == std::string::npos;
                          }),
            1)
      << ::testing::PrintToString(rows);
  (void)failure;
}

TEST_F(ExpRenames, ExceptionRenamingOfSomethingElse) {
  variable("V", integerType);
  Ls* list = declList({"E3"});
  ExpHandleList* out = nullptr;
  EXPECT_EQ(expException(user, list, nameAt("V"), &out), 165);
  EXPECT_STREQ(expErrTextGet(), "V");
  delete out;
  out = nullptr;
  // What the action was given is freed on the early paths too.
  EXPECT_EQ(expException(user, declList({"E4"}), nullptr, &out), 0);
  delete out;
  out = nullptr;
  EXPECT_EQ(expException(user, nullptr, nameAt("V"), &out), 0);
  delete out;
}

TEST_F(ExpRenames, ObjectRenamingTypedByItsMarkAndRenamingTheObject) {
  ASYMHandle v = variable("V", integerType);
  Ls* list = declList({"R"});
  DeclEntity* r = declsOf(list).front();
  originsOf(list);
  RslvName* mark = resolvedName("Integer", integerType, integerType.decl);
  ExpHandleList* out = nullptr;
  ASSERT_EQ(expRenameObject(user, list, mark, nameAt("V"), &out), 0) << expErrTextGet();
  decRefOriginsClear();
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(out->size(), 1u);
  delete out;
  EXPECT_EQ(r->kind, DK_OBJECT);
  EXPECT_STREQ(r->declText, "Integer");
  std::vector<std::string> rows = everything(r);
  EXPECT_TRUE(has(rows, "R 150 Integer")) << ::testing::PrintToString(rows);
  EXPECT_TRUE(has(rows, "R 144 V")) << ::testing::PrintToString(rows);
  EXPECT_FALSE(has(rows, "R 161 V")) << ::testing::PrintToString(rows);
  std::vector<ASYMHandle> found = symbols(user, "R");
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(asymHandleKind(found.front()), ASYM_OBJECT);
  (void)v;
}

// A renamed name that does not resolve is freed once, after its position
// was taken; the renaming is still declared, without a Rename relation.
TEST_F(ExpRenames, ObjectRenamingOfANameThatDoesNotResolve) {
  struct Case {
    const char* what;
    RslvName* renamed;
  };
  const Case cases[] = {
      {"unresolved simple name", rslvCreateNameSimN(text("Nowhere"), user, 7, 20)},
      {"unknown entity", nameAt("No_Such_Object")},
      {"a type, not an object", resolvedName("Integer", integerType, integerType.decl)},
  };
  for (const Case& c : cases) {
    Ls* list = declList({"X"});
    DeclEntity* x = declsOf(list).front();
    ExpHandleList* out = nullptr;
    EXPECT_EQ(expRenameObject(user, list, resolvedName("Integer", integerType, integerType.decl), c.renamed, &out),
              0)
        << c.what;
    delete out;
    EXPECT_EQ(x->kind, DK_OBJECT) << c.what;
    EXPECT_TRUE(relationRows(x, false, DR_RENAMES).empty()) << c.what;
  }
  // An object of another type than the mark: the name does not resolve
  // against the mark and is freed, but the renamed object and the place of
  // its name were taken first.
  variable("W", integerType);
  Ls* other = declList({"Z"});
  DeclEntity* z = declsOf(other).front();
  ExpHandleList* zOut = nullptr;
  EXPECT_EQ(expRenameObject(user, other, mark("Float", floatType), nameAt("W", 33), &zOut), 0);
  delete zOut;
  EXPECT_EQ(tie(z, DR_RENAMES), std::vector<std::string>{"144 W 7:33"});
  // Without a mark the object is of the undefined type; an empty list is
  // 135 and frees both names.
  Ls* list = declList({"Y"});
  DeclEntity* y = declsOf(list).front();
  ExpHandleList* out = nullptr;
  EXPECT_EQ(expRenameObject(user, list, nullptr, nameAt("No_Such_Object"), &out), 0);
  delete out;
  EXPECT_EQ(relationRows(y, false, DR_TYPED), std::vector<std::string>{"Y 150 _undefined_type"});
  out = nullptr;
  EXPECT_EQ(expRenameObject(user, declList({}), resolvedName("Integer", integerType, integerType.decl),
                            nameAt("Nowhere_Else"), &out),
            135);
  delete out;
}

TEST_F(ExpRenames, EnumerationLiteralsOfOneType) {
  ASYMHandle color = declare(user, "Color");
  DeclEntity* def = nullptr;
  ASSERT_EQ(decEnumTyDef(color, 2, 1, &def), 0);
  ASYMHandle definition{color.scope, color.symbol, def ? def : color.decl};
  struct Case {
    const char* literal;
    int code;
  };
  const Case cases[] = {{"Red", 0}, {"Green", 0}, {"Red", 123}, {"'a'", 0}, {"'A'", 0}, {"'a'", 123}};
  int column = 10;
  for (const Case& c : cases) {
    ASYMHandle out;
    EXPECT_EQ(expEnumLit(color, definition, ExpToken{c.literal, 2, column}, &out), c.code) << c.literal;
    column += 6;
    if (c.code == 123) {
      EXPECT_STREQ(expErrTextGet(), c.literal);
    }
    // Declared all the same, as a literal of the type.
    ASSERT_NE(out.decl, nullptr) << c.literal;
    EXPECT_EQ(out.decl->kind, DK_ENUM_LITERAL) << c.literal;
    EXPECT_EQ(asymHandleKind(out), ASYM_ENUM_LITERAL) << c.literal;
    EXPECT_EQ(relationRows(out.decl, false, DR_TYPED), std::vector<std::string>{std::string(c.literal) + " 150 Color"});
  }
  EXPECT_TRUE(acFlag(color.decl, DF_CHARACTER));
  // The literal also stands as a function of the type for overload
  // resolution: the name Green resolves to the literal.
  RslvName* green = nameAt("Green");
  ASSERT_NE(green, nullptr);
  ASSERT_NE(green->resolved, nullptr);
  EXPECT_EQ(green->resolved->type, color.decl);
  rslvFreeName(green);
  // No type being declared: nothing happens.
  ASYMHandle none;
  EXPECT_EQ(expEnumLit(ASYMHandle{}, definition, ExpToken{"Blue", 2, 40}, &none), 0);
  EXPECT_EQ(none, ASYMHandle{});
}

}  // namespace
}  // namespace adatest
