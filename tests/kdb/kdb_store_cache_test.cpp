// The store's read cache: every read answers what the file holds, whatever
// this handle, another handle or another process wrote since.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ctime>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "kdb/store/kdb_store.h"
#include "kdb_test_support.h"

using namespace kdbtest;

namespace {

std::string readBlock(KdbBlock* b) {
  const int size = kdb_sBlockSize(b);
  const unsigned char* p = kdb_sBlockRead(b, 0, size);
  return p ? std::string(reinterpret_cast<const char*>(p), static_cast<size_t>(size)) : "<failed>";
}

// The payloads of the in-use blocks of a handle, in file order.
std::vector<std::string> contents(KdbStore* s) {
  std::vector<KdbBlock*> blocks;
  kdb_sBlockCollectAll(s, blocks, -1);
  std::vector<std::string> out;
  for (KdbBlock* b : blocks) out.push_back(readBlock(b));
  return out;
}

class StoreCacheTest : public TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    file_ = path("c.kdc");  // the test's own directory exists only now
  }
  void TearDown() override {
    kdb_sSetCacheBudget(size_t{64} << 20);
    TempDirTest::TearDown();
  }
  KdbStore* open(int readOnly = 0) {
    KdbStore* s = nullptr;
    EXPECT_EQ(kdb_sDbOpen(file_.c_str(), &s, readOnly, 0), Kdb_Okay);
    return s;
  }
  // A version-3 file of three blocks, read whole through a fresh handle so
  // that its cache holds them.
  KdbStore* openFilled() {
    EXPECT_EQ(kdb_sDbCreateV3(file_.c_str(), 19), Kdb_Okay);
    KdbStore* s = open();
    EXPECT_EQ(kdb_sDbWriteBegin(s), Kdb_Okay);
    for (char c : {'a', 'b', 'c'}) {
      const std::string p = payload(c, 100);
      kdb_sBlockCreate(s, p.data(), 100, Kdbs_Parse);
    }
    EXPECT_EQ(kdb_sDbWriteEnd(s), Kdb_Okay);
    kdb_sDbClose(s);
    s = open();
    EXPECT_EQ(contents(s), (std::vector<std::string>{payload('a', 100), payload('b', 100), payload('c', 100)}));
    return s;
  }
  // Overwrites payload bytes of the first block as a program that ignores
  // the lock would, after the clock has moved on for the file's times.
  void foreignWrite(const std::string& bytes) {
    timespec pause{0, 20'000'000L};
    nanosleep(&pause, nullptr);
    int fd = ::open(file_.c_str(), O_RDWR);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(pwrite(fd, bytes.data(), bytes.size(), 32 + 10), static_cast<ssize_t>(bytes.size()));
    close(fd);
  }

  std::string file_;
};

// Random creates, frees, in-place writes, write-lock ends (compaction and
// truncation) and reads, checked against a model of the payloads, with the
// cache off, one that must evict all the time, and the default.
TEST_F(StoreCacheTest, ReadsFollowEveryWriteFreeAndCompaction) {
  for (size_t budget : {size_t{0}, size_t{2048}, size_t{64} << 20}) {
    SCOPED_TRACE(budget);
    kdb_sSetCacheBudget(budget);
    ASSERT_EQ(kdb_sDbCreateV3(file_.c_str(), 19), Kdb_Okay);
    KdbStore* s = open();
    ASSERT_NE(s, nullptr);
    std::mt19937 random(7);
    std::map<KdbBlock*, std::string> model;
    ASSERT_EQ(kdb_sDbWriteBegin(s), Kdb_Okay);
    for (int step = 0; step < 600; ++step) {
      const int action = static_cast<int>(random() % 10);
      auto any = [&] {
        auto at = model.begin();
        std::advance(at, random() % model.size());
        return at;
      };
      if (action < 4 || model.empty()) {
        std::string p(1 + random() % 300, '\0');
        for (char& c : p) c = static_cast<char>('a' + random() % 26);
        KdbBlock* b = kdb_sBlockCreate(s, p.data(), static_cast<int>(p.size()), Kdbs_Blob);
        ASSERT_NE(b, nullptr);
        model[b] = p;
      } else if (action < 6) {
        auto at = any();
        ASSERT_EQ(kdb_sBlockFree(at->first), Kdb_Okay);
        model.erase(at);
      } else if (action < 7) {
        auto at = any();
        const int offset = static_cast<int>(random() % at->second.size());
        const std::string bytes(at->second.size() - offset, static_cast<char>('A' + step % 26));
        ASSERT_EQ(kdb_sBlockWrite(at->first, offset, static_cast<int>(bytes.size()), bytes.data()), Kdb_Okay);
        at->second.replace(offset, bytes.size(), bytes);
      } else if (action < 8) {
        // Compaction moves blocks but keeps their descriptors.
        kdb_sDbSetCompactPercent(s, static_cast<int>(random() % 101));
        ASSERT_EQ(kdb_sDbWriteEnd(s), Kdb_Okay);
        ASSERT_EQ(kdb_sDbWriteBegin(s), Kdb_Okay);
      } else {
        auto at = any();
        ASSERT_EQ(readBlock(at->first), at->second) << "step " << step;
        const int half = static_cast<int>(at->second.size() / 2);
        if (half > 0) {
          const unsigned char* p = kdb_sBlockRead(at->first, half, half);
          ASSERT_NE(p, nullptr);
          EXPECT_EQ(std::string(reinterpret_cast<const char*>(p), half), at->second.substr(half, half));
        }
      }
    }
    ASSERT_EQ(kdb_sDbWriteEnd(s), Kdb_Okay);
    for (auto& [block, bytes] : model) EXPECT_EQ(readBlock(block), bytes);
    std::vector<std::string> expected;
    std::vector<KdbBlock*> order;
    kdb_sBlockCollectAll(s, order, -1);
    for (KdbBlock* b : order) expected.push_back(model[b]);
    kdb_sDbClose(s);
    // What a fresh handle reads from the file agrees.
    s = open();
    EXPECT_EQ(contents(s), expected);
    kdb_sDbClose(s);
  }
}

// Writes through one handle are what another handle of this process, and a
// second process, read next; and a handle never serves what a program
// ignoring the lock overwrote, once it takes the lock again.
TEST_F(StoreCacheTest, AnotherHandleOrProcessNeverReadsAStaleBlock) {
  KdbStore* writer = openFilled();
  ASSERT_EQ(kdb_sDbWriteBegin(writer), Kdb_Okay);
  std::vector<KdbBlock*> blocks;
  kdb_sBlockCollectAll(writer, blocks, -1);
  ASSERT_EQ(kdb_sBlockWrite(blocks[0], 10, 5, "12345"), Kdb_Okay);
  ASSERT_EQ(kdb_sBlockFree(blocks[1]), Kdb_Okay);
  const std::string d = payload('d', 60);
  ASSERT_NE(kdb_sBlockCreate(writer, d.data(), 60, Kdbs_Parse), nullptr);
  ASSERT_EQ(kdb_sDbWriteEnd(writer), Kdb_Okay);  // compacts: 'c' moves down
  std::string a = payload('a', 100);
  a.replace(10, 5, "12345");
  const std::vector<std::string> expected{a, d, payload('c', 100)};
  EXPECT_EQ(contents(writer), expected);

  KdbStore* reader = open(1);
  EXPECT_EQ(contents(reader), expected);
  kdb_sDbClose(reader);

  // A second process reads the same, then writes; we read what it wrote.
  EXPECT_EQ(inChild([&] {
              KdbStore* s = nullptr;
              if (kdb_sDbOpen(file_.c_str(), &s, 1, 0) != Kdb_Okay) return 1;
              const bool same = contents(s) == expected;
              kdb_sDbClose(s);
              return same ? 0 : 2;
            }),
            0);
  kdb_sDbClose(writer);
  EXPECT_EQ(inChild([&] {
              KdbStore* s = nullptr;
              if (kdb_sDbOpen(file_.c_str(), &s, 0, 0) != Kdb_Okay || kdb_sDbWriteBegin(s) != Kdb_Okay) return 1;
              std::vector<KdbBlock*> all;
              kdb_sBlockCollectAll(s, all, -1);
              kdb_sBlockWrite(all[2], 0, 3, "xyz");
              kdb_sDbWriteEnd(s);
              kdb_sDbClose(s);
              return 0;
            }),
            0);
  writer = open();
  std::vector<std::string> changed = expected;
  changed[2].replace(0, 3, "xyz");
  EXPECT_EQ(contents(writer), changed);

  // Overwritten behind the lock: the next lock change notices the file
  // changed and drops everything read before.
  foreignWrite("FOREIGN");
  ASSERT_EQ(kdb_sDbWriteBegin(writer), Kdb_Okay);
  changed[0].replace(0, 7, "FOREIGN");
  EXPECT_EQ(contents(writer), changed);
  kdb_sDbWriteEnd(writer);
  kdb_sDbClose(writer);
}

// A handle reads each block from the file once and then serves it from
// memory (until a lock change finds the file changed), within its budget.
TEST_F(StoreCacheTest, BlocksAreReadOnceAndKeptWithinTheBudget) {
  kdb_sSetCacheBudget(800);  // an entry holds at most 100 bytes
  KdbStore* s = openFilled();
  const std::vector<std::string> first = contents(s);
  foreignWrite("FOREIGN");
  EXPECT_EQ(contents(s), first) << "read again from the file";
  kdb_sDbClose(s);

  const std::string big = payload('z', 101);
  s = open();
  ASSERT_EQ(kdb_sDbWriteBegin(s), Kdb_Okay);
  KdbBlock* b = kdb_sBlockCreate(s, big.data(), 101, Kdbs_Blob);
  ASSERT_EQ(kdb_sDbWriteEnd(s), Kdb_Okay);
  // Too large to cache: still read right, whole and in parts.
  EXPECT_EQ(readBlock(b), big);
  const unsigned char* p = kdb_sBlockRead(b, 100, 1);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(*p, 'z');
  kdb_sDbClose(s);
}

}  // namespace
