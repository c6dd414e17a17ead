// Code sets: names without case, files as the project knows them, the
// stored form.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kdb/objects/kdb_collection.h"
#include "kdb/objects/kdb_project.h"
#include "lang/proj/lang_c_proj.h"
#include "publish_support.h"

namespace {

using namespace publishtest;

std::vector<std::string> strings(const char* const* items, int count) {
  std::vector<std::string> out;
  for (int i = 0; i < count; ++i) out.emplace_back(items[i] ? items[i] : "<none>");
  return out;
}

// Lists the files of the code set name through Collection::ListFiles, passing flag through: with 0
// a file comes back in the project's written form (see 587), and a null name lists the project's
// sources (see 588). When count is positive it also checks that the list holds a null at index
// count.
std::vector<std::string> files(const char* name, int flag = 1) {
  const char* const* list = nullptr;
  const int count = Collection::ListFiles(name, &list, flag);
  if (count > 0) {
    EXPECT_EQ(list[count], nullptr);
  }
  return strings(list, count);
}

// Returns the names of every code set, checking that the list holds a null right after the last
// name even when count is zero.
std::vector<std::string> collections() {
  const char* const* names = nullptr;
  const int count = Collection::ListCollections(&names);
  EXPECT_EQ(names[count], nullptr);
  return strings(names, count);
}

// Reads the code sets as the project stores them: one "name;file" string per file of each set, as
// 547 shows.
std::vector<std::string> stored() {
  const char* const* values = nullptr;
  int count = 0;
  cProjGetCollections(&values, &count);
  return strings(values, count);
}

// Three one-line C sources; a, b and c hold the paths of a.c, b.c and c.c as dir.file gives them.
class CodeSets : public PublishTest {
 protected:
  // Saves the project, then closes and reopens the database, so what follows reads the stored sets
  // and not the ones held in memory.
  void reopen() {
    ASSERT_EQ(cProjSave(), 0);
    kdbDbClose();
    ASSERT_EQ(kdbDbOpen(db_.c_str()), 0);
  }
  void SetUp() override {
    PublishTest::SetUp();
    db_ = createC({{"a.c", "int a;\n"}, {"b.c", "int b;\n"}, {"c.c", "int c;\n"}});
    a = dir.file("a.c");
    b = dir.file("b.c");
    c = dir.file("c.c");
  }
  std::string db_, a, b, c;
};

// "Core" and "core" are one set, listed under the first spelling, and a file added twice is kept
// twice. The names sort without case: app, Core, UI.
TEST_F(CodeSets, NamesWithoutCaseFilesInOrderAndTwice) {
  Collection::AddFile("Core", a.c_str());
  Collection::AddFile("core", a.c_str());
  Collection::AddFile("UI", b.c_str());
  Collection::AddFile("app", c.c_str());
  EXPECT_EQ(collections(), (std::vector<std::string>{"app", "Core", "UI"}));
  EXPECT_EQ(files("CORE"), (std::vector<std::string>{a, a}));
  reopen();
  EXPECT_EQ(stored(), (std::vector<std::string>{"app;" + c, "Core;" + a, "Core;" + a, "UI;" + b}));
  EXPECT_EQ(files("core"), (std::vector<std::string>{a, a}));
  EXPECT_EQ(files("nothing"), std::vector<std::string>{});
  // A non-null sentinel shows that ListFiles writes null to the out pointer when it finds nothing.
  const char* const* none = reinterpret_cast<const char* const*>(1);
  EXPECT_EQ(Collection::ListFiles("nothing", &none, 1), 0);
  EXPECT_EQ(none, nullptr);
}

// The semicolon separates name from file in the stored form. It stays in the live name but is gone
// after the reopen, so the set is then found as "xy".
TEST_F(CodeSets, SemicolonsLeaveTheStoredName) {
  Collection::AddFile("x;y", a.c_str());
  EXPECT_EQ(collections(), (std::vector<std::string>{"x;y"}));
  reopen();
  EXPECT_EQ(stored(), (std::vector<std::string>{"xy;" + a}));
  EXPECT_EQ(collections(), (std::vector<std::string>{"xy"}));
  EXPECT_EQ(files("xy"), (std::vector<std::string>{a}));
}

// SetFiles finds "s" without case and replaces its files in the given order (c, b). After the
// reopen the set is listed as "S". A set given no files and a set deleted under another case are
// both absent.
TEST_F(CodeSets, SetFilesReplacesAndAnEmptySetIsNotKept) {
  Collection::AddFile("s", a.c_str());
  const char* two[] = {c.c_str(), b.c_str()};
  Collection::SetFiles("S", 2, two);
  EXPECT_EQ(files("s"), (std::vector<std::string>{c, b}));
  Collection::SetFiles("gone", 0, nullptr);
  Collection::AddFile("removed", a.c_str());
  Collection::Delete("REMOVED");
  reopen();
  EXPECT_EQ(collections(), (std::vector<std::string>{"S"}));
}

// After the reopen, b (deleted from the project) and never.c (never part of it) are dropped from
// the set.
TEST_F(CodeSets, FilesTheProjectLostAreLeftOutAndNoNameListsTheProject) {
  Collection::AddFile("s", a.c_str());
  Collection::AddFile("s", b.c_str());
  Collection::AddFile("s", dir.file("never.c").c_str());
  cProjDeleteFile(b.c_str());
  reopen();
  EXPECT_EQ(files("s"), (std::vector<std::string>{a}));
  // The written form of the project's names, and every source without a
  // name.
  const char* written = kdb_pFileLookupName(a.c_str(), 0);
  ASSERT_NE(written, nullptr);
  EXPECT_EQ(files("s", 0), (std::vector<std::string>{written}));
  // With no name the list holds the project's sources, a and c, since b was deleted.
  EXPECT_EQ(files(nullptr), (std::vector<std::string>{a, c}));
}

}  // namespace
