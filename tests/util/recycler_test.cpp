#include "util/memory/recycler.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <list>
#include <set>
#include <string>
#include <vector>

namespace {

struct Record {
  long value;
  Record* next;
  char tag[12];
};

// Records of several blocks are distinct and keep their values while others
// are taken; a record taken again after Give starts zeroed; records given
// back are what later takes hand out.
TEST(Recycler, RecordsAreDistinctZeroedAndReused) {
  Recycler<Record, 64> store;
  std::vector<Record*> live;
  for (long i = 0; i < 300; ++i) {
    Record* r = store.Take();
    EXPECT_EQ(r->value, 0);
    EXPECT_EQ(r->next, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(r) % alignof(Record), 0u);
    r->value = i;
    r->next = r;
    live.push_back(r);
  }
  for (long i = 0; i < 300; ++i) {
    EXPECT_EQ(live[static_cast<size_t>(i)]->value, i);
    EXPECT_EQ(live[static_cast<size_t>(i)]->next, live[static_cast<size_t>(i)]);
  }
  const std::set<Record*> first(live.begin(), live.end());
  EXPECT_EQ(first.size(), live.size());
  for (Record* r : live) store.Give(r);
  store.Give(nullptr);
  for (size_t i = 0; i < live.size(); ++i) {
    Record* r = store.Take();
    EXPECT_TRUE(first.count(r));
    EXPECT_EQ(r->value, 0);
    EXPECT_EQ(r->next, nullptr);
  }
}

// Lists over the allocator splice into each other and destroy their
// elements (strings on the heap included).
TEST(Recycler, AllocatorServesSplicingLists) {
  using List = std::list<std::string, RecyclingAllocator<std::string>>;
  const std::string longText(100, 'x');
  for (int round = 0; round < 3; ++round) {
    List a{"a", longText, "c"};
    List b{"1", "2"};
    a.splice(std::next(a.begin()), b);
    EXPECT_TRUE(b.empty());
    EXPECT_EQ(a, (List{"a", "1", "2", longText, "c"}));
    a.erase(a.begin(), std::next(a.begin(), 3));
    EXPECT_EQ(a, (List{longText, "c"}));
  }
}

}  // namespace
