// Bookmarks kept with the project settings of real database files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kdb/objects/kdb_bookmark.h"
#include "kdb/objects/kdb_project.h"
#include "kdb/objects/kdb_project2.h"
#include "kdb/store/kdb_store.h"
#include "kdb_test_support.h"

namespace {

// Counts listener calls across the whole fixture; a test resets it to zero just before the step
// whose notifications it counts.
int gNotified = 0;
void countNotify() { ++gNotified; }

// Each test gets a temporary directory and an initialised bookmark table, with countNotify
// registered as a listener in SetUp.
struct Bookmarks : kdbtest::TempDirTest {
  KdbStore* store = nullptr;
  void SetUp() override {
    kdbtest::TempDirTest::SetUp();
    bookmarkInit();
    bookmarkAddListener(countNotify);
  }
  void TearDown() override {
    close();
    kdbtest::TempDirTest::TearDown();
  }
  // Closes any earlier store first, so only one database is bound at a time. Loading the project
  // settings after binding is the step that brings stored bookmarks back.
  void open(const std::string& db) {
    close();
    ASSERT_EQ(kdb_sDbOpen(db.c_str(), &store, 0, 0), Kdb_Okay);
    kdb_pDbBind(store, db.c_str());
    ASSERT_EQ(kdb_pDbLoad(), 0);
  }
  // Unbinds before closing the store, and nulls the pointer so the close in TearDown does nothing
  // to a store a test already closed.
  void close() {
    kdb_pDbUnbind();
    if (store) kdb_sDbClose(store);
    store = nullptr;
  }
  // Copies the n line numbers for one file and also checks that the returned array carries a -1
  // right after its n entries.
  std::vector<int> lines(const std::string& file) {
    const int* list = nullptr;
    int n = bookmarkLines(file.c_str(), &list);
    std::vector<int> out(list, list + n);
    if (list) {
      EXPECT_EQ(list[n], -1);
    }
    return out;
  }
  // Reads the raw "Bookmarks" string list from the project settings under id 501; the first test
  // shows its entries as "file@line".
  std::vector<std::string> stored() {
    const char* const* items = nullptr;
    int count = 0;
    kdb_pGetStringList(501, "Bookmarks", nullptr, &items, &count);
    return std::vector<std::string>(items, items + count);
  }
};

TEST_F(Bookmarks, RoundTripInBothFormats) {
  for (bool single : {true, false}) {
    std::string db = path(single ? "s.kdc" : "m.kdc");
    ASSERT_EQ(single ? kdb_sDbCreateSL(db.c_str(), 0x130049, 5) : kdb_sDbCreateML(db.c_str(), 0x130137, 2),
              Kdb_Okay);
    open(db);
    // Adding 7 twice still gives {3, 7}: duplicates collapse and the lines come back sorted.
    const int adds[] = {7, 3, 7};
    bookmarkAdd(3, "f", adds);
    const int one = 12;
    // A file name that itself contains '@' still round-trips; it is stored as "dir@x/g.c@12".
    bookmarkAdd(1, "dir@x/g.c", &one);
    EXPECT_EQ(lines(path("F")), (std::vector<int>{3, 7}));  // any letter case
    EXPECT_EQ(kdb_pDbSave(), 0);
    if (single) {
      EXPECT_EQ(stored(), (std::vector<std::string>{"dir@x/g.c@12", "f@3", "f@7"}));
    }
    // Closing drops them; reading the settings brings them back.
    close();
    open(db);
    EXPECT_EQ(lines(path("f")), (std::vector<int>{3, 7}));
    EXPECT_EQ(lines(path("dir@x/g.c")), (std::vector<int>{12}));
    close();
  }
}

// bookmarkSetList and bookmarkSet replace earlier lines, while closing or switching the database
// empties the table.
TEST_F(Bookmarks, BatchesNotifyOnceAndCloseEmptiesTheTable) {
  std::string db = path("s.kdc");
  ASSERT_EQ(kdb_sDbCreateSL(db.c_str(), 0x130049, 5), Kdb_Okay);
  open(db);
  const char* files[] = {"a.c", "b.c", "a.c"};
  const int at[] = {5, 6, 1};
  gNotified = 0;
  // Three file/line pairs, with a.c named twice, raise only one notification.
  bookmarkSetList(3, files, at);
  EXPECT_EQ(gNotified, 1);
  const char* const* listFiles = nullptr;
  const int* listLines = nullptr;
  // Entries come back sorted by file, then line: a.c 1, a.c 5, b.c 6.
  ASSERT_EQ(bookmarkList(&listFiles, &listLines), 3);
  EXPECT_EQ(std::string(listFiles[0]), path("a.c"));
  EXPECT_EQ(listLines[0], 1);
  EXPECT_EQ(listLines[1], 5);
  const int two[] = {9, 2};
  // Replaces a.c's {1, 5} with {9, 2}, which reads back sorted as {2, 9}.
  bookmarkSet(2, "a.c", two);
  EXPECT_EQ(lines(path("a.c")), (std::vector<int>{2, 9}));
  // A count of zero clears every line of b.c.
  bookmarkSet(0, "b.c", nullptr);
  EXPECT_TRUE(lines(path("b.c")).empty());
  bookmarkDelete(nullptr);
  EXPECT_EQ(bookmarkList(nullptr, nullptr), 0);

  // Bookmarks added before the switch do not follow into the other database.
  bookmarkSet(2, "a.c", two);
  std::string other = path("o.kdc");
  ASSERT_EQ(kdb_sDbCreateSL(other.c_str(), 0x130049, 5), Kdb_Okay);
  close();
  open(other);
  EXPECT_EQ(bookmarkList(nullptr, nullptr), 0);
  close();
  bookmarkAdd(2, "a.c", two);  // no database: nothing
  EXPECT_EQ(bookmarkList(nullptr, nullptr), 0);
}

}  // namespace
