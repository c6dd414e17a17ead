/*
 * Checks the balanced symbol table: insertion, lookup, removal, replacement, copying and in-order
 * traversal, with a comparator and callbacks set per table. symCheck returns the tree height,
 * which is compared with the AVL height bound, and symStatus repeats the latest result. Large
 * ascending and shuffled runs test balance, and small tables trace duplicates, callbacks and
 * comparators.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "util/memory/mem.h"
#include "util/containers/sym.h"

namespace {

// Keys that sort in numeric order as texts.
std::vector<std::string> numberedKeys(int n) {
  // The zero-padded seven digits make "k0000009" sort before "k0000010", just as the numbers do.
  std::vector<std::string> keys(n);
  char buf[16];
  for (int i = 0; i < n; ++i) {
    std::snprintf(buf, sizeof buf, "k%07d", i);
    keys[i] = buf;
  }
  return keys;
}

// Upper bound on AVL height for n nodes. For n = 100000, 1.4405 * 16.61 - 0.3277 is about 23.6, so
// the height may be at most 23.
double avlBound(int n) { return 1.4405 * std::log2(n + 2.0) - 0.3277; }

std::vector<std::string> keysInOrder(Sym* t) {
  std::vector<std::string> out;
  symTraverse(
      t, [](void* k, void*, void* ctx) { static_cast<std::vector<std::string>*>(ctx)->push_back(static_cast<char*>(k)); },
      &out);
  return out;
}

TEST(Sym, EmptyAndNullTables) {
  Sym* t = symNew();
  EXPECT_EQ(symLookup(t, "x", nullptr), SYM_NOT_FOUND);
  // Each call sets the status, even symDestroy on null, which sets it back to SYM_OK.
  EXPECT_EQ(symStatus(), SYM_NOT_FOUND);
  EXPECT_EQ(symRemove(t, "x"), SYM_NOT_FOUND);
  EXPECT_EQ(symCount(nullptr), 0);
  EXPECT_EQ(symCheck(t), 0);
  symDestroy(nullptr);
  EXPECT_EQ(symStatus(), SYM_OK);
  symDestroy(t);
}

TEST(Sym, AscendingInsertionsStayBalancedAndFast) {
  const int n = 100000;
  auto keys = numberedKeys(n);
  auto start = std::chrono::steady_clock::now();
  Sym* t = symNew();
  // Ascending keys are the worst order for an unbalanced tree; the time limit applies only when
  // KW_SANITIZE is undefined.
  for (int i = 0; i < n; ++i) ASSERT_EQ(symInsert(t, keys[i].c_str(), &keys[i]), SYM_OK);
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_EQ(symCount(t), n);
  int height = symCheck(t);
  ASSERT_GT(height, 0);
  EXPECT_LE(height, avlBound(n));
#ifndef KW_SANITIZE
  EXPECT_LT(seconds, 0.5);
#else
  (void)seconds;
#endif
  EXPECT_EQ(keysInOrder(t), keys);
  void* data = nullptr;
  // The data pointer stored with a key is returned through the out parameter.
  EXPECT_EQ(symLookup(t, "k0054321", &data), SYM_OK);
  EXPECT_EQ(data, &keys[54321]);
  symDestroy(t);
}

TEST(Sym, RandomDeletionsKeepBalanceAndOrder) {
  const int n = 5000;
  auto keys = numberedKeys(n);
  std::vector<int> order(n);
  for (int i = 0; i < n; ++i) order[i] = i;
  // The fixed seed keeps both shuffles, and so any failure, repeatable.
  std::mt19937 rng(7);
  std::shuffle(order.begin(), order.end(), rng);
  Sym* t = symNew();
  for (int i : order) ASSERT_EQ(symInsert(t, keys[i].c_str(), nullptr), SYM_OK);
  std::shuffle(order.begin(), order.end(), rng);
  for (int j = 0; j < n; ++j) {
    ASSERT_EQ(symRemove(t, keys[order[j]].c_str()), SYM_OK);
    // Every 97th removal is checked against the bound for the n - j - 1 keys left, with 1e-9
    // absorbing rounding.
    if (j % 97 == 0) {
      int height = symCheck(t);
      ASSERT_GE(height, 0);
      ASSERT_LE(height, avlBound(n - j - 1) + 1e-9);
    }
  }
  EXPECT_EQ(symCount(t), 0);
  EXPECT_EQ(symRemove(t, keys[0].c_str()), SYM_NOT_FOUND);
  symDestroy(t);
}

TEST(Sym, DuplicatesAndCallbacks) {
  Sym* t = symCBNew(symCBFree);
  EXPECT_EQ(symInsert(t, memString("a", "t"), memString("1", "t")), SYM_OK);
  char* key = memString("a", "t");
  char* data = memString("2", "t");
  EXPECT_EQ(symInsert(t, key, data), SYM_DUPLICATE);  // nothing freed: still ours
  EXPECT_EQ(symStatus(), SYM_DUPLICATE);
  EXPECT_EQ(symInsertCB(t, key, data), SYM_DUPLICATE);  // handed to symCBFree
  EXPECT_EQ(symCount(t), 1);

  // A deletion after an expected absence still works.
  EXPECT_EQ(symLookup(t, "zz", nullptr), SYM_NOT_FOUND);
  // The NOT_FOUND left by the lookup does not stop this removal.
  EXPECT_EQ(symRemove(t, "a"), SYM_OK);
  EXPECT_EQ(symStatus(), SYM_OK);
  EXPECT_EQ(symCount(t), 0);
  symDestroy(t);
}

TEST(Sym, ReplaceFreesOldDataAndKeepsKey) {
  // symCBFreeData frees only data, so the key array on the stack stays valid.
  Sym* t = symCBNew(symCBFreeData);
  char key[] = "name";
  symInsert(t, key, memString("old", "t"));
  EXPECT_EQ(symReplace(t, "name", memString("new", "t")), SYM_OK);
  void* got = nullptr;
  EXPECT_EQ(symLookup(t, "name", &got), SYM_OK);
  EXPECT_STREQ(static_cast<char*>(got), "new");
  // Replace does not insert a missing key.
  EXPECT_EQ(symReplace(t, "other", nullptr), SYM_NOT_FOUND);
  symDestroy(t);  // frees "new", leaves the key
  EXPECT_STREQ(key, "name");
}

TEST(Sym, TwoChildDeletionTakesThePredecessor) {
  // b is the root with children a and c; deleting it leaves a in its place.
  Sym* t = symNew();
  for (const char* k : {"b", "a", "c"}) symInsert(t, k, nullptr);
  static std::vector<std::string> freed;
  freed.clear();
  // The callback receives the deleted key "b", not "a", which moved into its place.
  EXPECT_EQ(symDelete(t, "b", [](void* k, void*) { freed.push_back(static_cast<char*>(k)); }), SYM_OK);
  EXPECT_EQ(freed, std::vector<std::string>{"b"});
  EXPECT_EQ(keysInOrder(t), (std::vector<std::string>{"a", "c"}));
  EXPECT_GE(symCheck(t), 0);
  EXPECT_EQ(symCount(t), 2);
  symDestroy(t);
}

TEST(Sym, ComparatorsAndCopy) {
  // "Alpha" and "ALPHA" count as one key, and the first spelling inserted is the one kept.
  Sym* t = symCMPNew(symCMPNoCase, nullptr);
  symInsert(t, "Alpha", nullptr);
  EXPECT_EQ(symInsert(t, "ALPHA", nullptr), SYM_DUPLICATE);
  EXPECT_EQ(symLookup(t, "alpha", nullptr), SYM_OK);
  symInsert(t, nullptr, nullptr);  // NULL sorts first
  symInsert(t, "beta", nullptr);
  Sym* c = symCopy(t);
  EXPECT_EQ(symCount(c), 3);
  EXPECT_EQ(symInsert(c, "BETA", nullptr), SYM_DUPLICATE);  // same comparator
  static std::vector<const char*> seen;
  seen.clear();
  symTraverseKD(c, [](void* k, void*) { seen.push_back(static_cast<const char*>(k)); });
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0], nullptr);
  EXPECT_STREQ(seen[1], "Alpha");
  symDestroy(c);
  symDestroy(t);

  int x[2];
  Sym* p = symCMPNew(symCMPPointer, nullptr);
  symInsert(p, &x[1], nullptr);
  symInsert(p, &x[0], nullptr);
  EXPECT_EQ(symInsert(p, &x[0], nullptr), SYM_DUPLICATE);
  // The compare functions return 1 when the first argument is lower and 2 when it is higher, not a
  // signed difference.
  EXPECT_EQ(symCMPPointer(&x[0], &x[1]), 1);
  EXPECT_EQ(symCMPString("a", "b"), 1);
  EXPECT_EQ(symCMPString("b", "a"), 2);
  EXPECT_EQ(symCMPString(nullptr, ""), 1);
  symDestroy(p);
}

}  // namespace
