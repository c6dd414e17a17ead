/*
 * Exercises the Tbl ordered table, a balanced tree whose elements are also chained in key order,
 * with a current element that moves along that chain. Each test builds a table with tblNew,
 * tableOf or tblCreateTable. It then drives insertion, lookup, deletion, rekeying, comparator
 * changes or set operations, and checks both the order, read by walking the current element
 * forward or back, and which element stays current afterwards. Tables created with tblCBFree own
 * memString copies and hand every pair they discard or replace to that callback. The other tables
 * hold literals or buffers owned by the test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "util/memory/mem.h"
#include "util/text/str.h"
#include "util/containers/tbl.h"

namespace {

// Keys of the table in chain order, walked with the current element.
std::vector<std::string> walk(Tbl* t) {
  std::vector<std::string> out;
  void* key = nullptr;
  // Starts at TBL_FIRST and stops at the first status other than TBL_OK, normally TBL_END past the
  // last element; a null key is recorded as "(null)" because a std::string cannot be built from a
  // null pointer.
  for (int st = tblMove(t, TBL_FIRST); st == TBL_OK; st = tblNext(t)) {
    EXPECT_EQ(tblGetCurrent(t, &key, nullptr), TBL_OK);
    out.emplace_back(key ? static_cast<char*>(key) : "(null)");
  }
  return out;
}

// Mirror of walk from TBL_LAST through tblPrev, reading keys with tblCurrentKey, so the backward
// links are checked against the forward order.
std::vector<std::string> walkBack(Tbl* t) {
  std::vector<std::string> out;
  for (int st = tblMove(t, TBL_LAST); st == TBL_OK; st = tblPrev(t))
    out.emplace_back(static_cast<char*>(tblCurrentKey(t)));
  return out;
}

// Builds a default table in which each key is also its own data, so looking up "a" returns the
// literal "a"; the const_cast only fits the data parameter's type.
Tbl* tableOf(std::initializer_list<const char*> keys) {
  Tbl* t = tblNew();
  for (const char* k : keys) EXPECT_EQ(tblInsert(t, k, const_cast<char*>(k)), TBL_OK);
  return t;
}

TEST(Tbl, MovesAndTheCurrentElement) {
  Tbl* t = tblNew();
  // An empty table answers TBL_END to absolute moves and to tblNext, but TBL_NO_CURRENT to a
  // relative tblMove, having no element to move from.
  EXPECT_EQ(tblMove(t, TBL_FIRST), TBL_END);
  EXPECT_EQ(tblMove(t, TBL_LAST), TBL_END);
  EXPECT_EQ(tblMove(t, TBL_NEXT), TBL_NO_CURRENT);
  EXPECT_EQ(tblNext(t), TBL_END);
  for (const char* k : {"m", "c", "x"}) tblInsert(t, k, nullptr);
  EXPECT_STREQ(static_cast<char*>(tblCurrentKey(t)), "x");  // the last insertion
  EXPECT_EQ(tblMove(t, TBL_LAST), TBL_OK);
  // Stepping past the last element ends the walk and leaves no current element; tblNext keeps
  // answering TBL_END after that.
  EXPECT_EQ(tblNext(t), TBL_END);
  EXPECT_EQ(tblGetCurrent(t, nullptr, nullptr), TBL_NO_CURRENT);
  EXPECT_EQ(tblNext(t), TBL_END);
  EXPECT_EQ(tblMove(t, TBL_PREV), TBL_NO_CURRENT);
  // With no current element, direction values outside the named ones get the same TBL_NO_CURRENT
  // answer.
  EXPECT_EQ(tblMove(t, 0), TBL_NO_CURRENT);
  EXPECT_EQ(tblMove(t, -5), TBL_NO_CURRENT);
  EXPECT_EQ(tblMove(t, TBL_FIRST), TBL_OK);
  // Moving back from the first element also clears the current element.
  EXPECT_EQ(tblMove(t, TBL_PREV), TBL_END);
  EXPECT_EQ(tblCurrentKey(t), nullptr);
  EXPECT_EQ(walk(t), (std::vector<std::string>{"c", "m", "x"}));
  EXPECT_EQ(walkBack(t), (std::vector<std::string>{"x", "m", "c"}));

  // With a null table most calls report TBL_NO_TABLE, but tblLookup reports TBL_NOT_FOUND,
  // tblCount 0 and tblCurrentKey null, and tblDestroy does nothing.
  EXPECT_EQ(tblMove(nullptr, TBL_FIRST), TBL_NO_TABLE);
  EXPECT_EQ(tblNext(nullptr), TBL_NO_TABLE);
  EXPECT_EQ(tblGetCurrent(nullptr, nullptr, nullptr), TBL_NO_TABLE);
  EXPECT_EQ(tblLookup(nullptr, "m", nullptr), TBL_NOT_FOUND);
  EXPECT_EQ(tblDelete(nullptr, "m"), TBL_NO_TABLE);
  EXPECT_EQ(tblCount(nullptr), 0);
  EXPECT_EQ(tblCurrentKey(nullptr), nullptr);
  tblDestroy(nullptr);
  tblDestroy(t);
}

TEST(Tbl, DuplicateInsertionsKeepTheCurrentElement) {
  // Keys and data are memString copies; the table passes the pairs it discards to tblCBFree, so
  // the test frees none of them itself.
  Tbl* t = tblCreateTable(1, nullptr, tblCBFree);
  tblInsert(t, memString("b", "t"), memString("1", "t"));
  tblInsert(t, memString("a", "t"), memString("2", "t"));
  // The keys sort as a then b, so TBL_LAST makes "b" current before the duplicate attempts.
  ASSERT_EQ(tblMove(t, TBL_LAST), TBL_OK);
  char* k = memString("a", "t");
  char* d = memString("3", "t");
  // Plain tblInsert refuses the duplicate and leaves k and d with the caller, which is why the
  // same pointers can go to tblInsertCB next; swapping the two calls would hand tblInsert freed
  // memory.
  EXPECT_EQ(tblInsert(t, k, d), TBL_DUPLICATE);
  EXPECT_STREQ(static_cast<char*>(tblCurrentKey(t)), "b");
  EXPECT_EQ(tblInsertCB(t, k, d), TBL_DUPLICATE);  // k and d freed by the table
  EXPECT_STREQ(static_cast<char*>(tblCurrentKey(t)), "b");
  tblInsertReplace(t, memString("a", "t"), memString("4", "t"));  // old pair freed
  EXPECT_STREQ(static_cast<char*>(tblLookupData(t, "a")), "4");
  EXPECT_STREQ(static_cast<char*>(tblCurrentKey(t)), "b");
  // tblReplace swaps only the data of an existing key; "b" is still current, so tblCurrentData
  // shows the new value.
  EXPECT_EQ(tblReplace(t, "b", memString("5", "t")), TBL_OK);  // old data freed
  EXPECT_STREQ(static_cast<char*>(tblCurrentData(t)), "5");
  EXPECT_EQ(tblReplace(t, "zz", nullptr), TBL_NOT_FOUND);
  // Neither the refused duplicates nor the replacements changed the count.
  EXPECT_EQ(tblCount(t), 2);
  tblDestroy(t);
}

TEST(Tbl, StableComparatorKeepsEqualTextsApart) {
  char one[] = "same";
  char two[] = "same";
  char three[] = "same";
  // The stable comparator treats equal texts in different buffers as different keys, so each
  // buffer holding "same" is its own key.
  Tbl* t = tblCreateTable(0, tblCMPStringStable, nullptr);
  EXPECT_EQ(tblInsert(t, one, nullptr), TBL_OK);
  EXPECT_EQ(tblInsert(t, two, nullptr), TBL_OK);
  EXPECT_EQ(tblCount(t), 2);
  // three was never inserted, so equal text alone finds nothing, while the pointer one does.
  EXPECT_EQ(tblLookup(t, three, nullptr), TBL_NOT_FOUND);
  EXPECT_EQ(tblLookup(t, one, nullptr), TBL_OK);
  ASSERT_EQ(tblMove(t, TBL_FIRST), TBL_OK);
  void* first = tblCurrentKey(t);
  // The buffer with the lower address comes first in the chain.
  EXPECT_EQ(first, static_cast<void*>(std::less<char*>()(one, two) ? one : two));
  tblDestroy(t);
}

TEST(Tbl, DeletionsKeepBalanceChainAndOrder) {
  const int n = 20000;
  std::vector<std::string> keys(n);
  char buf[16];
  for (int i = 0; i < n; ++i) {
    // Zero padding makes string order equal numeric order: "000009" sorts before "000010".
    std::snprintf(buf, sizeof buf, "%06d", i);
    keys[i] = buf;
  }
  Tbl* t = tblCreateTable(0, nullptr, nullptr);
  for (auto& k : keys) ASSERT_EQ(tblInsert(t, k.c_str(), nullptr), TBL_OK);
  int height = tblCheck(t);
  ASSERT_GT(height, 0);
  // Height bound for an AVL tree of n nodes: for n = 20000 it is about 1.4405 × 14.29 − 0.33 ≈
  // 20.25, so the height may be at most 20.
  EXPECT_LE(height, 1.4405 * std::log2(n + 2.0) - 0.3277);

  std::vector<int> idx(n);
  for (int i = 0; i < n; ++i) idx[i] = i;
  // The fixed seed gives the same deletion order on every run.
  std::mt19937 rng(3);
  std::shuffle(idx.begin(), idx.end(), rng);
  std::vector<bool> gone(n);
  for (int j = 0; j < n / 2; ++j) {
    ASSERT_EQ(tblDelete(t, keys[idx[j]].c_str()), TBL_OK);
    gone[idx[j]] = true;
    // Full checks run at j = 0, 101, ..., 9999, which is 100 of the 10000 deletions; any
    // non-negative result counts as consistent.
    if (j % 101 == 0) {
      ASSERT_GE(tblCheck(t), 0);
    }
  }
  // idx[0] was the first key deleted, so a second delete must not find it.
  EXPECT_EQ(tblDelete(t, keys[idx[0]].c_str()), TBL_NOT_FOUND);
  EXPECT_EQ(tblCount(t), n - n / 2);
  std::vector<std::string> expected;
  for (int i = 0; i < n; ++i)
    if (!gone[i]) expected.push_back(keys[i]);
  // The surviving keys in index order must match the chain, which shows deletions relinked the
  // chain as well as the tree.
  EXPECT_EQ(walk(t), expected);
  EXPECT_GE(tblCheck(t), 0);
  tblDestroy(t);
}

TEST(Tbl, DeletingANodeWithTwoChildren) {
  // Inserted in this order the seven keys fill a tree of height 3 with "d" at the root, so
  // deleting "d" takes the two-child case.
  Tbl* t = tableOf({"d", "b", "f", "a", "c", "e", "g"});
  // Makes "a" current, which shows that a deletion clears the current element even when another
  // element is deleted.
  ASSERT_EQ(tblMove(t, TBL_FIRST), TBL_OK);
  EXPECT_EQ(tblDelete(t, "d"), TBL_OK);  // the root
  EXPECT_EQ(tblCurrentKey(t), nullptr);  // cleared by the deletion
  EXPECT_EQ(walk(t), (std::vector<std::string>{"a", "b", "c", "e", "f", "g"}));
  EXPECT_EQ(walkBack(t), (std::vector<std::string>{"g", "f", "e", "c", "b", "a"}));
  EXPECT_EQ(tblCount(t), 6);
  EXPECT_GE(tblCheck(t), 0);
  tblDestroy(t);
}

// Negates the default string order, so "c" sorts before "b" and "b" before "a".
int reversed(const void* a, const void* b) { return -tblCMPString(a, b); }

TEST(Tbl, SetCompareResortsOnlyWhenItChanges) {
  Tbl* t = tableOf({"b", "a", "c"});
  ASSERT_EQ(tblMove(t, TBL_FIRST), TBL_OK);
  // Passing the comparator the table already uses keeps both the order and the current element.
  tblSetCompare(t, nullptr);  // already tblCMPString
  EXPECT_STREQ(static_cast<char*>(tblCurrentKey(t)), "a");
  // A different comparator re-sorts the table and clears the current element.
  tblSetCompare(t, reversed);
  EXPECT_EQ(tblCurrentKey(t), nullptr);
  EXPECT_EQ(walk(t), (std::vector<std::string>{"c", "b", "a"}));
  // Lookups use the new comparator and still find the data stored under "a".
  EXPECT_STREQ(static_cast<char*>(tblLookupData(t, "a")), "a");
  EXPECT_GE(tblCheck(t), 0);
  tblDestroy(t);

  // Keys that become equal are kept once; the others go to the callback.
  Tbl* u = tblCreateTable(1, nullptr, tblCBFree);
  // Under tblCMPNoCase "Key" and "kEY" collide, so 2 of the 3 pairs remain, and a lookup of "KEY"
  // matches the one kept.
  for (const char* k : {"Key", "kEY", "other"}) tblInsert(u, memString(k, "t"), memString(k, "t"));
  tblSetCompare(u, tblCMPNoCase);
  EXPECT_EQ(tblCount(u), 2);
  EXPECT_EQ(tblLookup(u, "KEY", nullptr), TBL_OK);
  tblDestroy(u);
}

TEST(Tbl, TablesWithoutDataAndRekey) {
  // This table, made with 0 as its first argument, gives back null data whatever is inserted,
  // replaced or set, as the checks below show; lookups ignore case.
  Tbl* s = tblCreateTable(0, tblCMPNoCase, nullptr);
  tblInsert(s, "Beta", reinterpret_cast<void*>(0x1234));
  // Pre-set to a non-null value, so the check shows tblLookup wrote null into it.
  void* data = reinterpret_cast<void*>(1);
  EXPECT_EQ(tblLookup(s, "BETA", &data), TBL_OK);
  EXPECT_EQ(data, nullptr);
  EXPECT_EQ(tblReplace(s, "beta", reinterpret_cast<void*>(7)), TBL_OK);
  EXPECT_EQ(tblSetData(s, "beta", reinterpret_cast<void*>(7)), TBL_OK);
  EXPECT_EQ(tblLookupData(s, "beta"), nullptr);
  tblDestroy(s);

  Tbl* t = tableOf({"a", "b", "c"});
  int payload = 5;
  tblSetData(t, "b", &payload);
  // Rekeying fails without change both for a missing old key and for a new key already present.
  EXPECT_EQ(tblRekey(t, "zz", "y"), TBL_NOT_FOUND);
  EXPECT_EQ(tblRekey(t, "b", "c"), TBL_DUPLICATE);
  EXPECT_EQ(walk(t), (std::vector<std::string>{"a", "b", "c"}));  // nothing lost
  // A successful rekey moves the data to the new key and the element to its new place in the
  // order.
  EXPECT_EQ(tblRekey(t, "b", "d"), TBL_OK);
  EXPECT_EQ(tblLookupData(t, "d"), &payload);
  EXPECT_EQ(tblLookup(t, "b", nullptr), TBL_NOT_FOUND);
  EXPECT_EQ(walk(t), (std::vector<std::string>{"a", "c", "d"}));
  tblDestroy(t);
}

// Compares only the first characters, so "b" matches "banana"; the search key comes first and the
// node key second.
int byFirstLetter(const void* key, const void* nodeKey) {
  char a = *static_cast<const char*>(key);
  char b = *static_cast<const char*>(nodeKey);
  return a < b ? -1 : (a > b ? 1 : 0);
}

TEST(Tbl, FindForEachAndCopy) {
  Tbl* t = tableOf({"apple", "banana", "cherry"});
  void* data = nullptr;
  // tblFind with a custom comparator returns the data of the match and makes it current.
  EXPECT_EQ(tblFind(t, "b", &data, byFirstLetter), TBL_OK);
  EXPECT_STREQ(static_cast<char*>(data), "banana");
  EXPECT_STREQ(static_cast<char*>(tblCurrentKey(t)), "banana");
  // A miss returns TBL_NOT_FOUND and clears the current element.
  EXPECT_EQ(tblFind(t, "zebra", nullptr, nullptr), TBL_NOT_FOUND);
  EXPECT_EQ(tblCurrentKey(t), nullptr);
  EXPECT_EQ(tblFind(nullptr, "a", nullptr, nullptr), TBL_NOT_FOUND);

  // tblForEach's callback has no context argument, so the captureless lambda collects into a
  // static string, cleared first.
  static std::string seen;
  seen.clear();
  tblForEach(t, [](void* k, void*) { seen += static_cast<char*>(k)[0]; });
  EXPECT_EQ(seen, "abc");
  // tblForEach leaves no current element.
  EXPECT_EQ(tblGetCurrent(t, nullptr, nullptr), TBL_NO_CURRENT);
  std::string ctx;
  // tblTraverse passes ctx to each call; the second letters of apple, banana and cherry give
  // "pah".
  tblTraverse(
      t, [](void* k, void*, void* c) { *static_cast<std::string*>(c) += static_cast<char*>(k)[1]; }, &ctx);
  EXPECT_EQ(ctx, "pah");

  // The copy keeps the order and the same data pointers, as the equal lookup results for "cherry"
  // show.
  Tbl* c = tblCopy(t);
  EXPECT_EQ(walk(c), walk(t));
  EXPECT_EQ(tblLookupData(c, "cherry"), tblLookupData(t, "cherry"));
  tblDestroy(c);
  tblDestroy(t);
}

TEST(Tbl, MergeAndIntersectInPlace) {
  Tbl* a = tblCreateTable(1, nullptr, tblCBFree);
  Tbl* b = tblCreateTable(1, nullptr, tblCBFree);
  // a holds {a, b} and b holds {b, c, d}; each table frees what it discards through tblCBFree.
  for (const char* k : {"a", "b"}) tblInsert(a, memString(k, "t"), memString(k, "t"));
  for (const char* k : {"b", "c", "d"}) tblInsert(b, memString(k, "t"), memString(k, "t"));
  Tbl* m = nullptr;
  tblMerge(a, b, &m);  // a is smaller: its "b" goes to its callback
  EXPECT_EQ(m, b);
  EXPECT_EQ(walk(m), (std::vector<std::string>{"a", "b", "c", "d"}));

  Tbl* small = tblCreateTable(1, nullptr, tblCBFree);
  // small holds {c, x, a}; intersecting with m = {a, b, c, d} keeps a and c in small, the smaller
  // table, and drops x.
  for (const char* k : {"c", "x", "a"}) tblInsert(small, memString(k, "t"), memString(k, "t"));
  Tbl* kept = nullptr;
  EXPECT_EQ(tblIntersectInPlace(m, small, &kept), small);  // m destroyed
  EXPECT_EQ(kept, small);
  EXPECT_EQ(walk(small), (std::vector<std::string>{"a", "c"}));
  EXPECT_GE(tblCheck(small), 0);
  tblDestroy(small);
}

TEST(Tbl, ComparatorOrders) {
  // A null key sorts before the empty string.
  EXPECT_EQ(tblCMPString(nullptr, ""), -1);
  EXPECT_EQ(tblCMPString("b", "a"), 1);
  EXPECT_EQ(tblCMPNoCase("ABC", "abc"), 0);
  EXPECT_EQ(tblCMPICmp("abd", "ABC"), 1);
  // tblCMPDict compares ignoring case first and only on a tie puts upper case first: "Abc" before
  // "abc", but "abc" before "Abd" because c is before d.
  EXPECT_EQ(tblCMPDict("Abc", "abc"), -1);
  EXPECT_EQ(tblCMPDict("abc", "Abd"), -1);
  char x[] = "ab";
  char y[] = "AB";
  // The stable case-insensitive comparators still tell apart different buffers with equal text,
  // with opposite signs when the arguments swap.
  EXPECT_NE(tblCMPICmpStable(x, y), 0);
  EXPECT_EQ(tblCMPICmpStable(x, x), 0);
  EXPECT_EQ(tblCMPNoCaseStable(x, y), -tblCMPNoCaseStable(y, x));
  EXPECT_EQ(tblCMPDictStable(x, x), 0);
  EXPECT_EQ(tblCMPPointer(x, x), 0);
  Tbl* t = tblCreateTable(0, tblCMPDict, nullptr);
  for (const char* k : {"abc", "Abd", "Abc"}) tblInsert(t, k, nullptr);
  // The three keys in dictionary order, as traced above.
  EXPECT_EQ(walk(t), (std::vector<std::string>{"Abc", "abc", "Abd"}));
  tblDestroy(t);
}

}  // namespace
