/*
 * Tests the string bucket hashes, the chained hash table and the pointer stack. The hash checks
 * fix one small key's bucket and keep every bucket in [0, n) for high bytes and long texts. The
 * table tests cover adds, refused duplicates, lookups, removals and the destroy callback with its
 * context, including hash functions that return out-of-range values. The stack tests cover push,
 * pop, top, the downward walk and a free callback that owns the items.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "util/containers/hsh.h"
#include "util/memory/mem.h"
#include "util/memory/stk.h"

namespace {

TEST(HshValue, DefaultHashAndHighBytes) {
  // The bucket is the hash modulo the bucket count: 12417 mod 10 gives 7.
  EXPECT_EQ(hshCBValue("ab", nullptr, 10), 7);  // 97 * 127 + 98 = 12417
  // Null and empty keys both land in bucket 0.
  EXPECT_EQ(hshCBValue(nullptr, nullptr, 10), 0);
  EXPECT_EQ(hshCBValue("", nullptr, 10), 0);
  // The no-case hash folds letter case, so "Ab" and "AB" share a bucket.
  EXPECT_EQ(hshCBValueNoCase("Ab", nullptr, 1000), hshCBValue("AB", nullptr, 1000));
  // Bytes of 128 and above are negative chars; the bucket stays in range.
  const char* highs[] = {"\xff", "\x80\x80\x80", "caf\xc3\xa9", "\xe4\xb8\xad\xe6\x96\x87x"};
  for (const char* k : highs) {
    for (int n : {1, 7, 10, 1024}) {
      int b = hshCBValue(k, nullptr, n);
      EXPECT_GE(b, 0) << n;
      EXPECT_LT(b, n) << n;
      b = hshCBValueNoCase(k, nullptr, n);
      EXPECT_GE(b, 0);
      EXPECT_LT(b, n);
    }
  }
  // A long text keeps h within 24 bits throughout (no overflow under UBSan).
  std::string longText(10000, '\x7f');
  EXPECT_LT(hshCBValue(longText.c_str(), nullptr, 97), 97);
}

TEST(Hsh, AddLookupRemove) {
  // Three buckets for fifty keys put at least seventeen keys in one chain, so lookups and removals
  // work through shared chains.
  Hsh* t = hshCreate(3, nullptr, nullptr, nullptr, hshCBDestroyFree);
  std::vector<std::string> words;
  for (int i = 0; i < 50; ++i) words.push_back(std::to_string(i).insert(0, 1, 'w'));
  // Key and data are separate tagged copies, and hshCBDestroyFree releases them when an entry is
  // removed or the table is destroyed.
  for (auto& w : words) ASSERT_EQ(hshAdd(t, memString(w.c_str(), "t"), memString(w.c_str(), "t")), HSH_OK);
  char* again = memString("w7", "t");
  EXPECT_EQ(hshAdd(t, again, nullptr), HSH_PRESENT);  // nothing added or freed
  memFree(again, "t");
  void* data = nullptr;
  EXPECT_EQ(hshLookup(t, "w42", &data), HSH_OK);
  EXPECT_STREQ(static_cast<char*>(data), "w42");
  // A null data pointer only checks presence.
  EXPECT_EQ(hshLookup(t, "w42", nullptr), HSH_OK);
  EXPECT_EQ(hshRemove(t, "w42"), HSH_OK);  // freed through the callback
  EXPECT_EQ(hshLookup(t, "w42", &data), HSH_NOT_FOUND);
  EXPECT_EQ(hshRemove(t, "w42"), HSH_NOT_FOUND);
  EXPECT_EQ(hshLookup(t, "w41", nullptr), HSH_OK);
  hshDestroy(t);
  hshDestroy(nullptr);
}

struct Calls {
  int destroyed = 0;
  std::vector<std::string> keys;
};

TEST(Hsh, NoCaseTableKeepsTheFirstEntryAndPassesTheContext) {
  Calls calls;
  // The context pointer is passed back as the callback's third argument, and the callback records
  // each key it is handed.
  Hsh* t = hshCreate(16, &calls, hshCBCompareNoCase, hshCBValueNoCase,
                     [](void* k, void*, void* ctx) {
                       auto* c = static_cast<Calls*>(ctx);
                       ++c->destroyed;
                       c->keys.emplace_back(static_cast<char*>(k));
                     });
  char upper[] = "WORD";
  char lower[] = "word";
  int one = 1;
  int two = 2;
  EXPECT_EQ(hshAdd(t, upper, &one), HSH_OK);
  // The no-case compare makes "word" equal to "WORD", so the later add is refused and the first
  // entry keeps its data.
  EXPECT_EQ(hshAdd(t, lower, &two), HSH_PRESENT);
  void* data = nullptr;
  EXPECT_EQ(hshLookup(t, "Word", &data), HSH_OK);
  EXPECT_EQ(data, &one);
  EXPECT_EQ(hshRemove(t, "absent"), HSH_NOT_FOUND);
  // Neither the refused add nor the failed removal reaches the destroy callback.
  EXPECT_EQ(calls.destroyed, 0);
  hshDestroy(t);
  // Only the stored key is destroyed at hshDestroy; the refused "word" never belonged to the
  // table.
  EXPECT_EQ(calls.keys, std::vector<std::string>{"WORD"});
}

TEST(Hsh, OutOfRangeHashAndZeroBuckets) {
  // A hash far below range with zero buckets must still give working adds and lookups.
  Hsh* t = hshCreate(0, nullptr, nullptr, [](const void*, void*, int) { return -12345; }, nullptr);
  EXPECT_EQ(hshAdd(t, "a", nullptr), HSH_OK);
  EXPECT_EQ(hshAdd(t, "b", nullptr), HSH_OK);
  EXPECT_EQ(hshLookup(t, "b", nullptr), HSH_OK);
  hshDestroy(t);
  // A hash of 99 with five buckets is also out of range.
  Hsh* u = hshCreate(5, nullptr, nullptr, [](const void*, void*, int) { return 99; }, nullptr);
  EXPECT_EQ(hshAdd(u, "a", nullptr), HSH_OK);
  EXPECT_EQ(hshLookup(u, "a", nullptr), HSH_OK);
  hshDestroy(u);
}

TEST(Stk, PushPopTopAndEmptyStack) {
  Stk* s = stkNew();
  void* item = reinterpret_cast<void*>(1);
  // Popping an empty stack reports STK_EMPTY and leaves the stack usable.
  EXPECT_EQ(stkPop(s), STK_EMPTY);
  EXPECT_EQ(stkTop(s, &item), STK_EMPTY);
  EXPECT_EQ(item, reinterpret_cast<void*>(1));  // untouched
  EXPECT_TRUE(stkIsEmpty(s));
  int a = 1, b = 2, c = 3;
  // Each push returns the stack, so pushes chain; c ends on top.
  EXPECT_EQ(stkPush(stkPush(stkPush(s, &a), &b), &c), s);
  EXPECT_EQ(stkCount(s), 3);
  EXPECT_EQ(stkSize(s), 3);
  EXPECT_EQ(stkTopItem(s), &c);
  EXPECT_EQ(stkTop(s, &item), STK_OK);
  EXPECT_EQ(item, &c);
  EXPECT_EQ(stkPop(s), STK_OK);
  // With a null output, stkPopFree pops b and leaves a on top.
  EXPECT_EQ(stkPopFree(s, nullptr), STK_OK);
  EXPECT_EQ(stkTopItem(s), &a);
  stkDestroy(s);
  stkDestroy(nullptr);
}

TEST(Stk, WalkBelowGoesDownFromUnderTheTop) {
  Stk* s = stk_New();
  StkElement* it = nullptr;
  void* item = nullptr;
  // A walk starts from a null iterator, so the iterator is reset before each new walk below.
  EXPECT_EQ(stkWalkBelow(s, &it, &item), STK_EMPTY);
  int a = 1, b = 2, c = 3;
  stkPush(s, &a);
  it = nullptr;
  EXPECT_EQ(stkWalkBelow(s, &it, &item), STK_EMPTY);  // one element: nothing below
  EXPECT_EQ(item, nullptr);
  stkPush(s, &b);
  stkPush(s, &c);
  it = nullptr;
  std::vector<void*> seen;
  while (stkWalkBelow(s, &it, &item) == STK_OK) seen.push_back(item);
  EXPECT_EQ(seen, (std::vector<void*>{&b, &a}));
  EXPECT_EQ(stkWalkBelow(s, &it, &item), STK_EMPTY);  // stays at the bottom
  stkDestroy(s);
}

TEST(Stk, CallbackStackFreesRemainingItems) {
  // The stack owns these items: stkCBFree releases each one it pops or destroys, except an item
  // handed back.
  Stk* s = stkCBNew(stkCBFree);
  for (int i = 0; i < 5; ++i) stkPush(s, memString("item", "t"));
  EXPECT_EQ(stkPop(s), STK_OK);  // freed
  char* mine = memString("mine", "t");
  stkPush(s, mine);
  EXPECT_EQ(stkPopFree(s, nullptr), STK_OK);  // handed back
  memFree(mine, "t");
  stkDestroy(s);  // frees the other four
}

}  // namespace
