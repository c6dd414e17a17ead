// The kind engine: tables, lookups, kind lists and filter texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "kdb/model/kdb_kind.h"
#include "kdb/test_tables.h"
#include "util/memory/mem.h"

namespace {

class KindEngine : public ::testing::Test {
 protected:
  void SetUp() override { testtables::install(); }
};

std::set<int> idsOf(const char* text) {
  std::set<int> ids;
  KdbKindList* list = kdbKindListParse(text);
  for (int i = 0; list && i < list->count; ++i) ids.insert(list->ids[i]);
  kdbKindListFree(list);
  return ids;
}

TEST_F(KindEngine, FilterTexts) {
  const std::set<int> all = {257, 258, 259, 260, 261, 262, 513, 514, 515};
  const struct {
    const char* text;
    std::set<int> ids;
  } cases[] = {
      {"c function", {257, 258}},            // whole words: not "Functional"
      {"FUNCTION C", {257, 258}},            // any case, any order
      {"c function ~static", {257}},
      {"c ~nosuch function", {257, 258}},    // unknown excluded words are ignored
      {"nosuch,c call", {513}},              // a bad alternative empties only itself
      {"c call ~call", {}},
      {"~static", {257, 259, 260, 261, 262, 513, 514, 515}},  // all kinds, both classes
      {"", all},
      {"   ", all},
      {"c callby,", all},                    // the empty last alternative
      {", c callby", {514}},                 // the empty first one adds nothing
      {"c call, ,c callby", {513, 514}},     // neither does one blank
      {"c\tfile  code", {260}},
      {"old", {262}},                        // words of a replaced long name stay
      {"private member object", {262}},
  };
  for (const auto& c : cases) EXPECT_EQ(idsOf(c.text), c.ids) << '"' << c.text << '"';
}

TEST_F(KindEngine, TextsMatchingNothingGiveNoList) {
  EXPECT_EQ(kdbKindListParse("c class"), nullptr);
  EXPECT_EQ(kdbKindListParse("c call ~call"), nullptr);
  EXPECT_EQ(kdbKindListParse(nullptr), nullptr);
  EXPECT_FALSE(kdbIsKind(257, "c class"));
  EXPECT_FALSE(kdbIsKind(257, nullptr));
  EXPECT_TRUE(kdbIsKind(257, "c function"));
  // ... while a null list admits every kind where a list is passed.
  EXPECT_TRUE(kdbKindListContains(257, nullptr));
  EXPECT_TRUE(kdbKindListsIntersect(nullptr, nullptr));
}

TEST_F(KindEngine, ListsAreCachedAndCopiedOnWrite) {
  KdbKindList* a = kdbKindListParse("c function");
  KdbKindList* b = kdbKindListParse("c function");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, kdbKindListParse("C Function"));  // the cache compares exactly
  kdbKindListFree(kdbKindListParse("C Function"));
  kdbKindListFree(kdbKindListParse("C Function"));
  int refs = a->refs;

  KdbKindList* mine = b;
  kdbKindList(259, &mine);  // b was shared: the caller gets a private copy
  EXPECT_NE(mine, a);
  EXPECT_EQ(a->refs, refs - 1);
  EXPECT_EQ(idsOf("c function"), (std::set<int>{257, 258}));
  EXPECT_TRUE(kdbKindListContains(259, mine));
  EXPECT_FALSE(kdbKindListContains(259, a));
  EXPECT_TRUE(kdbKindListsIntersect(a, mine));

  KdbKindList* other = nullptr;
  kdbKindList(513, &other);
  EXPECT_EQ(other->refs, 1);
  EXPECT_FALSE(kdbKindListsIntersect(a, other));
  EXPECT_EQ(kdbKindListCopy(other), other);
  EXPECT_EQ(other->refs, 2);
  kdbKindListFree(other);
  kdbKindListFree(other);
  kdbKindListFree(mine);
  kdbKindListFree(a);
  kdbKindListFree(nullptr);
}

TEST_F(KindEngine, Lookups) {
  EXPECT_STREQ(kdbKindLongname(257), "C Function");
  EXPECT_STREQ(kdbKindName(258), "Static Function");
  EXPECT_EQ(kdbKindCategory(259), 5);
  EXPECT_TRUE(kdb_kIsFile(260) && kdb_kIsGlobal(260));
  EXPECT_TRUE(kdb_kIsNameIndexed(258));
  EXPECT_FALSE(kdb_kIsGlobal(258));
  // A redefinition replaces the fields.
  EXPECT_STREQ(kdbKindLongname(262), "C Private Member Object");
  EXPECT_TRUE(kdb_kIsMember(262));

  ASSERT_NE(kdb_kLookup(256), nullptr);  // a slot, never defined
  EXPECT_EQ(kdb_kLookup(256)->id, 0);
  EXPECT_EQ(kdbKindLongname(256), nullptr);
  EXPECT_EQ(kdb_kLookup(300), nullptr);  // in no block: dropped
  EXPECT_EQ(kdbKindLongname(300), nullptr);

  EXPECT_EQ(kdbKindInverse(513), 514);
  EXPECT_EQ(kdbKindInverse(514), 513);
  EXPECT_EQ(kdb_kRelation(514), REF_CALLBY);
  EXPECT_EQ(kdbKindInverse(515), 600);  // the inverse lies in no block
  EXPECT_FALSE(kdb_kIsReference(600));
  EXPECT_TRUE(kdb_kIsReference(513));
  EXPECT_FALSE(kdb_kIsEntity(513));

  EXPECT_EQ(kdb_kEntityCount(), 7);
  EXPECT_EQ(kdb_kReferenceCount(), 3);
  int* ids = nullptr;
  int n = kdb_kListEntity(&ids);
  EXPECT_EQ(std::vector<int>(ids, ids + n), (std::vector<int>{257, 258, 259, 260, 261, 262}));
  memFree(ids, "test");
  n = kdb_kListReference(&ids);
  EXPECT_EQ(std::vector<int>(ids, ids + n), (std::vector<int>{513, 514, 515}));
  memFree(ids, "test");
}

TEST_F(KindEngine, LanguageFromRangesAndDispatch) {
  EXPECT_EQ(kdbKindLanguage(257), KDB_LANG_C);
  EXPECT_EQ(kdbKindLanguage(433), KDB_LANG_C);
  EXPECT_EQ(kdbKindLanguage(256), 0);
  EXPECT_EQ(kdbKindLanguage(434), 0);
  EXPECT_EQ(kdbKindLanguage(0x400001), KDB_LANG_PLM);
  EXPECT_EQ(kdbKindLanguage(0x80001F), 0);
  EXPECT_TRUE(kdb_kIsSubprogram(259));
  EXPECT_FALSE(kdb_kIsSubprogram(260));
  EXPECT_FALSE(kdb_kIsSubprogram(0x1001));  // no profile installed for Ada
  EXPECT_FALSE(kdb_kLinksLexeme(514, 1));   // the profile has no predicate
  EXPECT_FALSE(kdb_kIsDeclarein(257, 514));
}

// Membership of a longer list (answered from its bit table) agrees with the
// ids it holds, at the edges of every language range and outside them, and
// follows the list when ids are added.
TEST_F(KindEngine, LongListMembership) {
  KdbKindList* list = nullptr;
  const std::vector<int> held = {0x100, 0x101, 0x1b0, 0x200, 0x25a, 0x1000, 0x2081,
                                 0x40000, 0x40108, 0x800000, 0x80001d, 7, 0x1000000};
  for (int id : held) kdbKindList(id, &list);
  std::vector<int> probes;
  for (int base = 0x100; base <= 0x800000; base <<= 1)
    for (int id : {base - 1, base, base + 1, base + 511, base + 512}) probes.push_back(id);
  for (int id : {0, 7, 8, -1, 0xffffff, 0x1000000}) probes.push_back(id);
  auto check = [&](const char* when) {
    for (int id : probes) {
      const bool expected = std::find(held.begin(), held.end(), id) != held.end();
      EXPECT_EQ(kdbKindListContains(id, list) != 0, expected) << when << " id " << id;
    }
  };
  check("first");
  check("again");  // the table made by the first pass
  kdbKindList(0x101 + 511, &list);
  EXPECT_TRUE(kdbKindListContains(0x101 + 511, list));
  kdbKindListFree(list);
}

// A table that defines other than its declared number of kinds stops the
// program at start-up.
TEST(KindEngineDeathTest, WrongRowCountStops) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        kdb_kProfilesSet(testtables::kWrongCount, 1);
        kdb_kInit();
      },
      "kind table of Test defines 10 kinds, declared 11");
}

TEST(KindEngineDeathTest, NoProfilesStops) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(kdbIsKind(257, "c function"), "no language profiles installed");
}

}  // namespace
