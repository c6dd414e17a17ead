// Entity contexts over analysed C++ sources, and the tree layout of the
// filter command.
#include <gtest/gtest.h>

#include <string>
#include <unistd.h>
#include <vector>

#include "cfront/kenc_parse.h"
#include "kdb/kdb.h"
#include "kdb/model/kdb_ref.h"
#include "kenc/kenc_context.h"
#include "cfront/kenc_dbproject.h"
#include "kenc/kenc_objcmds.h"
#include "lang/proj/lang_c_proj.h"
#include "util/fil_tempdir.h"

namespace {

int Quiet(int, const char*, int, float, const char*) { return 0; }

// One context as "name [l,c]-[l,c]" with its children in braces.
std::string Describe(KdbContext* c) {
  std::string out = std::string(kdbEntityName(c->entity)) + " [" + std::to_string(c->beginLine) + "," +
                    std::to_string(c->beginColumn) + "]-[" + std::to_string(c->endLine) + "," +
                    std::to_string(c->endColumn) + "]";
  if (c->children) {
    out += " {";
    for (KdbContext** k = c->children; *k; ++k) out += (k == c->children ? "" : "; ") + Describe(*k);
    out += "}";
  }
  return out;
}

class ContextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(::getcwd(cwd, sizeof cwd), cwd);
    ASSERT_EQ(::chdir(dir.path.c_str()), 0);
    kencDbProjectInstall();
  }
  void TearDown() override {
    kdbDbClose();
    ASSERT_EQ(::chdir(cwd), 0);
  }

  // Analyses one C++ source into a new database, left open.
  void Analyse(const std::string& text) {
    std::string db = dir / "c.kdc";
    src = dir.write("c.cpp", text);
    ASSERT_EQ(kdbDbCreate(db.c_str(), 5), 0);
    ASSERT_EQ(kdbDbOpenAnalyze(db.c_str(), nullptr), 0);
    cProjAddFile(src.c_str());
    ASSERT_EQ(kencParse(Quiet, 0, nullptr), 0);
    kdbDbClose();
    ASSERT_EQ(kdbDbOpen(db.c_str()), 0);
  }

  std::vector<std::string> Contexts(bool tree) {
    KdbContext** list = nullptr;
    int count = kdb_contextList(kdbLookupFile(src.c_str()), &list, tree ? 1 : 0);
    std::vector<std::string> out;
    for (KdbContext** c = list; c && *c; ++c) out.push_back(Describe(*c));
    EXPECT_EQ(count, static_cast<int>(out.size()));
    kdb_contextListFree(list);
    return out;
  }

  TempDir dir;
  std::string src;
  char cwd[4096];
};

// A function nested in a class: the tree holds the class with the function
// as its child; the flat form cuts the class around the function, each cut
// a column away from the function's own begin and end (a class ends at
// its closing semicolon).
TEST_F(ContextTest, NestedEntityAsTreeAndAsStretches) {
  Analyse(
      "class A {\n"
      "public:\n"
      "int B() {\n"
      "  return 0;\n"
      "}\n"
      "};\n");
  EXPECT_EQ(Contexts(true), (std::vector<std::string>{"A [1,6]-[6,1] {B [3,4]-[5,0]}"}));
  EXPECT_EQ(Contexts(false), (std::vector<std::string>{"A [1,6]-[3,3]", "B [3,4]-[5,0]", "A [5,1]-[6,1]"}));
}

TEST_F(ContextTest, SiblingsAndAClassWithTwoMethods) {
  Analyse(
      "int f() { return 1; }\n"
      "struct S {\n"
      "  int g() { return 2; }\n"
      "  int h() { return 3; }\n"
      "};\n"
      "int k() { return 4; }\n");
  EXPECT_EQ(Contexts(true),
            (std::vector<std::string>{"f [1,4]-[1,20]", "S [2,7]-[5,1] {g [3,6]-[3,22]; h [4,6]-[4,22]}",
                                      "k [6,4]-[6,20]"}));
  EXPECT_EQ(Contexts(false),
            (std::vector<std::string>{"f [1,4]-[1,20]", "S [2,7]-[3,5]", "g [3,6]-[3,22]", "S [3,23]-[4,5]",
                                      "h [4,6]-[4,22]", "S [4,23]-[5,1]", "k [6,4]-[6,20]"}));
}

TEST_F(ContextTest, FileWithoutBodiesAndNullFile) {
  Analyse("int x;\nextern int y;\n");
  EXPECT_TRUE(Contexts(true).empty());
  EXPECT_TRUE(Contexts(false).empty());
  KdbContext** list = reinterpret_cast<KdbContext**>(this);
  EXPECT_EQ(kdb_contextList(nullptr, &list, 1), 0);
  EXPECT_EQ(list, nullptr);
  kdb_contextListFree(nullptr);
}

TEST(FilterTree, NamesSplitAtTheSeparator) {
  struct Case {
    std::vector<std::string> names;
    std::string separator;
    std::string printed;
  } cases[] = {
      {{"A::B::c", "A::B::d", "A::e"}, "::", "A::\n  B::\n    c\n    d\n  e\n"},
      // A common beginning that stops inside a part goes back to the last
      // whole separator.
      {{"ab::x", "ac::y"}, "::", "ab::\n  x\nac::\n  y\n"},
      {{"src/a.c", "src/sub/b.c", "src/sub/c.c", "t.c"}, "/", "src/\n  a.c\n  sub/\n    b.c\n    c.c\nt.c\n"},
      {{"x", "y"}, "", "x\ny\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(kencFilterTree(c.names, c.separator), c.printed) << c.printed;
}

}  // namespace
