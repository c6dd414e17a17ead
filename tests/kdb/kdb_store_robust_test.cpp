// Damaged files, sharing between processes, size limits and failing writes.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <filesystem>
#include <string>

#include "kdb/store/kdb_packed.h"
#include "kdb/store/kdb_store.h"
#include "kdb_test_support.h"

using namespace kdbtest;

namespace {

class RobustTest : public TempDirTest {
 protected:
  // Opens bytes as a database: the status, and for a file that opens, whether
  // every block reads back.
  int openBytes(const std::string& bytes, bool* walked = nullptr) {
    writeFile(path("x.kdc"), bytes);
    KdbStore* s = nullptr;
    int st = kdb_sDbOpen(path("x.kdc").c_str(), &s, 0, 0);
    if (st == Kdb_Okay) {
      if (walked) *walked = walkAllBlocks(s);
      kdb_sDbClose(s);
    } else {
      EXPECT_EQ(s, nullptr);
    }
    return st;
  }
};

// Every prefix of a valid file: a prefix that ends exactly on a block boundary
// is a smaller valid database, every other one is corrupt.
TEST_F(RobustTest, EveryTruncationPointGivesAStatus) {
  for (int version : {2, 3}) {
    SCOPED_TRACE(version);
    ASSERT_EQ(makeSampleDb(path("s.kdc"), version), Kdb_Okay);
    const std::string full = readFile(path("s.kdc"));
    const int hs = version == 3 ? 10 : 6;
    const size_t boundaries[] = {32, 32 + hs + 40u, 32 + 2 * hs + 47u, 32 + 3 * hs + 347u};
    for (size_t len = 0; len < full.size(); ++len) {
      bool walked = false;
      int st = openBytes(full.substr(0, len), &walked);
      bool boundary = std::find(std::begin(boundaries), std::end(boundaries), len) != std::end(boundaries);
      ASSERT_EQ(st, boundary ? Kdb_Okay : Kdb_DBCorrupt) << "length " << len;
      if (st == Kdb_Okay) {
        EXPECT_TRUE(walked) << "length " << len;
      }
    }
    EXPECT_EQ(openBytes(full), Kdb_Okay);
  }
}

// Every single-byte change of a valid file opens or fails with a status, and
// a file that opens reads back whole.
TEST_F(RobustTest, FlippedBytesNeverBreakTheReader) {
  for (int version : {2, 3}) {
    ASSERT_EQ(makeSampleDb(path("s.kdc"), version), Kdb_Okay);
    const std::string full = readFile(path("s.kdc"));
    for (size_t i = 0; i < full.size(); ++i) {
      for (int mask : {0x01, 0x80, 0xFF}) {
        std::string bad = full;
        bad[i] = static_cast<char>(bad[i] ^ mask);
        bool walked = false;
        int st = openBytes(bad, &walked);
        ASSERT_TRUE(st == Kdb_Okay || st == Kdb_DBCorrupt) << "byte " << i << " status " << st;
        if (st == Kdb_Okay) {
          ASSERT_TRUE(walked) << "byte " << i;
        }
      }
    }
  }
}

TEST_F(RobustTest, ForgedHeadersAreCorrupt) {
  std::string v3(32, '\0');
  v3.replace(0, 5, "kdb3\x4b");
  v3[9] = 0x01;  // creator build 410
  v3[10] = static_cast<char>(0x9A);
  auto block = [](uint32_t size, int kind) {
    std::string h(10, '\0');
    h[0] = static_cast<char>(size >> 24);
    h[1] = static_cast<char>(size >> 16);
    h[2] = static_cast<char>(size >> 8);
    h[3] = static_cast<char>(size);
    h[4] = static_cast<char>(kind);
    return h;
  };
  EXPECT_EQ(openBytes(""), Kdb_DBCorrupt);
  EXPECT_EQ(openBytes("kdb3"), Kdb_DBCorrupt);
  EXPECT_EQ(openBytes(std::string(32, 'k')), Kdb_DBCorrupt);
  EXPECT_EQ(openBytes("kdb4" + v3.substr(4)), Kdb_DBCorrupt);
  EXPECT_EQ(openBytes(v3 + block(0, 13)), Kdb_DBCorrupt);              // unknown kind
  EXPECT_EQ(openBytes(v3 + block(0xFFFFFFFF, 1) + "abc"), Kdb_DBCorrupt);  // size past the end
  EXPECT_EQ(openBytes(v3 + block(0x7FFFFFF0, 1)), Kdb_DBCorrupt);
  EXPECT_EQ(openBytes(v3 + block(3, 1) + "abc" + "\x01"), Kdb_DBCorrupt);  // half a header
  EXPECT_EQ(openBytes(v3 + block(0, 12) + block(0, 0)), Kdb_Okay);         // empty payloads are fine
}

TEST_F(RobustTest, AWriterExcludesOtherProcessesAndReadersShare) {
  const std::string file = path("shared.kdc");
  ASSERT_EQ(makeSampleDb(file, 3), Kdb_Okay);
  KdbStore* mine = nullptr;
  ASSERT_EQ(kdb_sDbOpen(file.c_str(), &mine, 0, 0), Kdb_Okay);

  auto otherProcess = [&](bool takeWriteLock) {
    return inChild([&] {
      KdbStore* s = nullptr;
      int st = kdb_sDbOpen(file.c_str(), &s, 0, 0);
      if (st == Kdb_Okay && takeWriteLock) st = kdb_sDbWriteBegin(s);
      kdb_sDbClose(s);
      return st;
    });
  };
  // Idle: another process opens it, but cannot write while we have it open.
  EXPECT_EQ(otherProcess(false), Kdb_Okay);
  EXPECT_EQ(otherProcess(true), Kdb_DBBusy);

  // Under our write lock nobody else can even open it.
  ASSERT_EQ(kdb_sDbWriteBegin(mine), Kdb_Okay);
  EXPECT_EQ(otherProcess(false), Kdb_DBBusy);
  kdb_sDbWriteEnd(mine);
  EXPECT_EQ(otherProcess(false), Kdb_Okay);

  // A process holding the lock makes our write begin fail, and we stay usable.
  int toChild[2], toParent[2];
  ASSERT_EQ(pipe(toChild), 0);
  ASSERT_EQ(pipe(toParent), 0);
  kdb_sDbClose(mine);
  pid_t pid = fork();
  if (pid == 0) {
    KdbStore* s = nullptr;
    char c = kdb_sDbOpen(file.c_str(), &s, 0, 0) == Kdb_Okay && kdb_sDbWriteBegin(s) == Kdb_Okay ? 'y' : 'n';
    (void)!write(toParent[1], &c, 1);
    (void)!read(toChild[0], &c, 1);
    kdb_sDbWriteEnd(s);
    kdb_sDbClose(s);
    _exit(0);
  }
  char c = 0;
  ASSERT_EQ(read(toParent[0], &c, 1), 1);
  ASSERT_EQ(c, 'y');
  EXPECT_EQ(kdb_sDbOpen(file.c_str(), &mine, 0, 0), Kdb_DBBusy);
  EXPECT_EQ(kdb_sDbCreateV3(file.c_str(), 19), Kdb_DBUnableDelete);
  (void)!write(toChild[1], &c, 1);
  waitpid(pid, nullptr, 0);
  ASSERT_EQ(kdb_sDbOpen(file.c_str(), &mine, 0, 0), Kdb_Okay);
  EXPECT_TRUE(walkAllBlocks(mine));

  // A second reader of our own keeps us from writing too, until it closes.
  KdbStore* reader = nullptr;
  ASSERT_EQ(kdb_sDbOpen(file.c_str(), &reader, 1, 0), Kdb_Okay);
  EXPECT_EQ(kdb_sDbWriteBegin(mine), Kdb_DBBusy);
  EXPECT_TRUE(walkAllBlocks(mine));
  kdb_sDbClose(reader);
  EXPECT_EQ(kdb_sDbWriteBegin(mine), Kdb_Okay);
  kdb_sDbWriteEnd(mine);
  kdb_sDbClose(mine);
  for (int fd : {toChild[0], toChild[1], toParent[0], toParent[1]}) close(fd);
}

// The file may not grow past 2 GiB: a sparse file just below the limit.
TEST_F(RobustTest, GrowingPast2GiBIsRefused) {
  const std::string file = path("big.kdc");
  ASSERT_EQ(kdb_sDbCreateV3(file.c_str(), 19), Kdb_Okay);
  const uint32_t size = INT32_MAX - 32 - 10 - 30;  // leaves 30 bytes
  std::string h = readFile(file);
  h += std::string{static_cast<char>(size >> 24), static_cast<char>(size >> 16), static_cast<char>(size >> 8),
                   static_cast<char>(size), Kdbs_Blob, -1, -1, -1, -1};
  writeFile(file, h);
  ASSERT_EQ(truncate(file.c_str(), INT32_MAX - 30), 0);

  KdbStore* s = nullptr;
  ASSERT_EQ(kdb_sDbOpen(file.c_str(), &s, 0, 0), Kdb_Okay);
  ASSERT_EQ(kdb_sDbWriteBegin(s), Kdb_Okay);
  std::string p = payload('p', 25);
  EXPECT_EQ(kdb_sBlockCreate(s, p.data(), 25, Kdbs_Blob), nullptr);
  EXPECT_EQ(kdb_sDbLastStatus(s), Kdb_DBUnableWrite);
  EXPECT_NE(kdb_sBlockCreate(s, p.data(), 20, Kdbs_Blob), nullptr);
  kdb_sDbWriteEnd(s);
  int fileSize = 0;
  kdb_sDbStats(s, &fileSize, nullptr, nullptr);
  EXPECT_EQ(fileSize, INT32_MAX);
  kdb_sDbClose(s);
  ASSERT_EQ(kdb_sDbOpen(file.c_str(), &s, 0, 0), Kdb_Okay);
  kdb_sDbClose(s);

  // A file of 2 GiB or more cannot be one of ours.
  ASSERT_EQ(truncate(file.c_str(), static_cast<off_t>(INT32_MAX) + 1), 0);
  EXPECT_EQ(kdb_sDbOpen(file.c_str(), &s, 0, 0), Kdb_DBCorrupt);
}

// A write the file may not take (it would pass the process's file size
// limit) is refused at once, reported once with no retry, and the file stays
// a valid database.
TEST_F(RobustTest, WritesPastTheFileSizeLimitAreRefusedOnce) {
  const std::string file = path("full.kdc");
  ASSERT_EQ(makeSampleDb(file, 2), Kdb_Okay);
  const std::string before = readFile(file);
  KdbStore* s = nullptr;
  ASSERT_EQ(kdb_sDbOpen(file.c_str(), &s, 0, 0), Kdb_Okay);
  ASSERT_EQ(kdb_sDbWriteBegin(s), Kdb_Okay);

  // The process may not write beyond the current end of the file.
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  rlimit limit = old;
  limit.rlim_cur = before.size();
  auto oldHandler = signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
  reports().clear();
  std::string p = payload('z', 100);
  KdbBlock* b = kdb_sBlockCreate(s, p.data(), 100, Kdbs_Parse);
  int status = kdb_sDbLastStatus(s);
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, oldHandler);

  EXPECT_EQ(b, nullptr);
  EXPECT_EQ(status, Kdb_DBUnableWrite);
  EXPECT_EQ(kdb_sDbLastError(s), EFBIG);
  ASSERT_EQ(reports().size(), 1u);
  EXPECT_EQ(reports()[0].kind, KdbError_Write);
  EXPECT_EQ(reports()[0].retryable, 0);
  EXPECT_EQ(reports()[0].offset, static_cast<int>(before.size()));
  kdb_sDbWriteEnd(s);
  kdb_sDbClose(s);
  EXPECT_EQ(readFile(file), before);
}

// Seeds for the fuzz target: the sample files of both formats, a file with a
// packed text payload, and the smallest databases.
TEST_F(RobustTest, WritesTheFuzzSeedCorpus) {
  const std::string corpus = std::string(KW_BINARY_DIR) + "/fuzz-corpus/kdb_store";
  std::filesystem::create_directories(corpus);
  for (int version : {2, 3}) {
    ASSERT_EQ(makeSampleDb(path("s.kdc"), version), Kdb_Okay);
    std::filesystem::copy_file(path("s.kdc"), corpus + "/sample-v" + std::to_string(version),
                               std::filesystem::copy_options::overwrite_existing);
  }
  ASSERT_EQ(kdb_sDbCreateV3(path("p.kdc").c_str(), 19), Kdb_Okay);
  KdbStore* s = nullptr;
  ASSERT_EQ(kdb_sDbOpen(path("p.kdc").c_str(), &s, 0, 0), Kdb_Okay);
  kdb_sDbWriteBegin(s);
  std::string packed;
  kdbPackedTextWrite(packed, std::string(300, 'm'));
  kdbPackedTextWrite(packed, "short");
  kdb_sBlockCreateExtra(s, packed.data(), static_cast<int>(packed.size()), Kdbs_Snapshot, -1);
  kdb_sDbWriteEnd(s);
  kdb_sDbClose(s);
  std::filesystem::copy_file(path("p.kdc"), corpus + "/packed-v3", std::filesystem::copy_options::overwrite_existing);
  ASSERT_EQ(kdb_sDbCreateML(path("e.kdc").c_str(), 0x130137, 3), Kdb_Okay);
  std::filesystem::copy_file(path("e.kdc"), corpus + "/empty-v2", std::filesystem::copy_options::overwrite_existing);
}

}  // namespace

// ---- Crashes and full disks during updates.

class CrashTest : public RobustTest {
 protected:
  // Hundreds of runs with a sync at every move: on a memory file system where
  // there is one.
  void SetUp() override {
    RobustTest::SetUp();
    char tmpl[] = "/dev/shm/kdbcrash.XXXXXX";
    if (std::filesystem::is_directory("/dev/shm") && mkdtemp(tmpl)) {
      std::filesystem::remove_all(dir_);
      dir_ = tmpl;
    }
  }
  void TearDown() override {
    kdb_sSetWriteFault(Kdbs_FaultNone, 0);
    RobustTest::TearDown();
  }

  // The in-use blocks of a file as (kind, payload), in file order; false when
  // the file does not open or a block does not read.
  static bool contents(const std::string& file, std::vector<std::pair<int, std::string>>& out) {
    out.clear();
    KdbStore* s = nullptr;
    if (kdb_sDbOpen(file.c_str(), &s, 1, 0) != Kdb_Okay) return false;
    std::vector<KdbBlock*> blocks;
    kdb_sBlockCollectAll(s, blocks, -1);
    bool ok = true;
    for (KdbBlock* b : blocks) {
      const int n = kdb_sBlockSize(b);
      const unsigned char* p = n > 0 ? kdb_sBlockRead(b, 0, n) : nullptr;
      if (n > 0 && !p) ok = false;
      out.emplace_back(kdb_sBlockKind(b), n > 0 && p ? std::string(reinterpret_cast<const char*>(p), n) : "");
    }
    kdb_sDbClose(s);
    return ok;
  }

  // A file whose blocks alternate between kept records of many sizes (small
  // and large ones, so that blocks move both into roomy and into tight gaps)
  // and analysis records, most of them freed; kept gets the blocks in use.
  void makeFragmented(const std::string& file, int version, std::vector<std::pair<int, std::string>>& kept) {
    ASSERT_EQ(version == 3 ? kdb_sDbCreateV3(file.c_str(), 19) : kdb_sDbCreateSL(file.c_str(), 19, 5), Kdb_Okay);
    KdbStore* s = nullptr;
    ASSERT_EQ(kdb_sDbOpen(file.c_str(), &s, 0, 0), Kdb_Okay);
    ASSERT_EQ(kdb_sDbWriteBegin(s), Kdb_Okay);
    ASSERT_EQ(kdb_sDbSetCompactPercent(s, 0), Kdb_Okay);
    std::vector<KdbBlock*> doomed;
    kept.clear();
    const int sizes[] = {3, 700, 12, 40, 2000, 1, 90, 6, 300, 25};
    for (int i = 0; i < 30; ++i) {
      const int keepSize = sizes[i % 10];
      const int dropSize = sizes[(i * 7 + 3) % 10];
      std::string k = payload(static_cast<char>('a' + i % 26), keepSize);
      k[0] = static_cast<char>(i);
      std::string d = payload('#', dropSize);
      KdbBlock* drop = kdb_sBlockCreate(s, d.data(), dropSize, i % 3 ? Kdbs_Parse : Kdbs_ParseSystem);
      ASSERT_NE(drop, nullptr);
      if (i % 4 != 1) doomed.push_back(drop);  // some neighbours stay adjacent
      ASSERT_NE(kdb_sBlockCreate(s, k.data(), keepSize, Kdbs_Blob), nullptr);
      kept.emplace_back(Kdbs_Blob, k);
    }
    for (KdbBlock* b : doomed) ASSERT_EQ(kdb_sBlockFree(b), Kdb_Okay);
    ASSERT_EQ(kdb_sDbWriteEnd(s), Kdb_Okay);
    // What stays is every kept block and the parse blocks not freed.
    std::vector<std::pair<int, std::string>> all;
    kdb_sDbClose(s);
    ASSERT_TRUE(contents(file, all));
    kept = all;
  }

  // Writes bytes to file, opens it under a write lock and runs update there
  // with write operation `at` and every later one failing; gives the status
  // of the lock's end and whether the update ran out before the fault.
  template <typename F>
  static int stopAt(const std::string& bytes, const std::string& file, long at, F update, bool& ranThrough) {
    writeFile(file, bytes);
    KdbStore* s = nullptr;
    EXPECT_EQ(kdb_sDbOpen(file.c_str(), &s, 0, 0), Kdb_Okay);
    EXPECT_EQ(kdb_sDbWriteBegin(s), Kdb_Okay);
    kdb_sSetWriteFault(Kdbs_FaultStop, at);
    update(s);
    const int status = kdb_sDbWriteEnd(s);
    ranThrough = kdb_sWriteCount() < at;
    kdb_sSetWriteFault(Kdbs_FaultNone, 0);
    kdb_sDbClose(s);
    return status;
  }
};

// Compaction stopped at each of its writes, truncations and syncs in turn, as
// a kill would stop it: every time the file opens and holds exactly the blocks
// it held before, once each; an uninterrupted run leaves them packed.
TEST_F(CrashTest, CompactionStoppedAtAnyWriteLeavesEveryBlock) {
  int points = 0;
  for (int version : {2, 3}) {
    SCOPED_TRACE(version);
    const std::string base = path("base.kdc");
    std::vector<std::pair<int, std::string>> before;
    makeFragmented(base, version, before);
    const std::string file = path("t.kdc");
    // The percent is set before the fault counts: compaction's writes only.
    KdbStore* s = nullptr;
    ASSERT_EQ(kdb_sDbOpen(base.c_str(), &s, 0, 0), Kdb_Okay);
    ASSERT_EQ(kdb_sDbWriteBegin(s), Kdb_Okay);
    ASSERT_EQ(kdb_sDbSetCompactPercent(s, 100), Kdb_Okay);
    kdb_sDbClose(s);  // without ending the lock: nothing compacts
    const std::string bytes = readFile(base);
    for (long at = 1;; ++at) {
      bool ranThrough = false;
      const int status = stopAt(bytes, file, at, [](KdbStore*) {}, ranThrough);
      std::vector<std::pair<int, std::string>> after;
      ASSERT_TRUE(contents(file, after)) << "stopped at write " << at;
      ASSERT_EQ(after, before) << "stopped at write " << at;
      if (ranThrough) {
        EXPECT_EQ(status, Kdb_Okay);
        int freeCount = -1;
        ASSERT_EQ(kdb_sDbOpen(file.c_str(), &s, 1, 0), Kdb_Okay);
        kdb_sDbStats(s, nullptr, &freeCount, nullptr);
        kdb_sDbClose(s);
        EXPECT_EQ(freeCount, 0);
        break;
      }
      EXPECT_EQ(status, Kdb_DBUnableWrite);
      ++points;
    }
  }
  RecordProperty("points", points);
  EXPECT_GT(points, 200);
}

// Deleting every analysis record, stopped at each write: the other blocks are
// all there each time, and each record is either whole or gone.
TEST_F(CrashTest, DeletingRecordsStoppedAtAnyWriteKeepsTheRest) {
  const std::string base = path("base.kdc");
  std::vector<std::pair<int, std::string>> before;
  makeFragmented(base, 3, before);
  std::vector<std::pair<int, std::string>> blobs;
  for (const auto& b : before)
    if (b.first == Kdbs_Blob) blobs.push_back(b);
  const std::string bytes = readFile(base);
  const std::string file = path("t.kdc");
  for (long at = 1;; ++at) {
    bool ranThrough = false;
    stopAt(bytes, file, at, [](KdbStore* s) { kdb_sDbDeleteParse(s); }, ranThrough);
    std::vector<std::pair<int, std::string>> after, left;
    ASSERT_TRUE(contents(file, after)) << "stopped at write " << at;
    for (const auto& b : after) {
      if (b.first == Kdbs_Blob) left.push_back(b);
      else EXPECT_NE(std::find(before.begin(), before.end(), b), before.end()) << "stopped at write " << at;
    }
    ASSERT_EQ(left, blobs) << "stopped at write " << at;
    if (ranThrough) {
      EXPECT_EQ(after, blobs);
      break;
    }
  }
}

// A full disk: a write that would grow the file fails once, with the cause,
// and is not retried; writes inside the file still work; the file stays whole.
TEST_F(CrashTest, AFullDiskIsReportedOnceWithItsCause) {
  const std::string file = path("full.kdc");
  ASSERT_EQ(makeSampleDb(file, 3), Kdb_Okay);
  KdbStore* s = nullptr;
  ASSERT_EQ(kdb_sDbOpen(file.c_str(), &s, 0, 0), Kdb_Okay);
  ASSERT_EQ(kdb_sDbWriteBegin(s), Kdb_Okay);
  kdb_sSetWriteFault(Kdbs_FaultNoSpace, 1);
  reports().clear();
  std::string p = payload('z', 100);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(kdb_sBlockCreate(s, p.data(), 100, Kdbs_Parse), nullptr);
  EXPECT_EQ(kdb_sDbLastStatus(s), Kdb_DBUnableWrite);
  EXPECT_EQ(kdb_sDbLastError(s), ENOSPC);
  ASSERT_EQ(reports().size(), 1u);
  EXPECT_EQ(reports()[0].kind, KdbError_Write);
  EXPECT_EQ(reports()[0].retryable, 0);
  std::vector<KdbBlock*> blocks;
  kdb_sBlockCollectAll(s, blocks, -1);
  ASSERT_FALSE(blocks.empty());
  EXPECT_EQ(kdb_sBlockWrite(blocks[0], 0, 1, "Q"), Kdb_Okay);
  kdb_sSetWriteFault(Kdbs_FaultNone, 0);
  kdb_sDbWriteEnd(s);
  EXPECT_TRUE(walkAllBlocks(s));
  kdb_sDbClose(s);
  ASSERT_EQ(kdb_sDbOpen(file.c_str(), &s, 0, 0), Kdb_Okay);
  kdb_sDbClose(s);
}
