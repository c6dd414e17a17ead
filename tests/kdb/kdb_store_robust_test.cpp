// Damaged files, sharing between processes, size limits and failing writes.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <string>

#include "kdb/kdb_packed.h"
#include "kdb/kdb_store.h"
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

// Runs body in a child process; the child's exit status is returned.
template <typename F>
int inChild(F body) {
  pid_t pid = fork();
  if (pid == 0) _exit(body());
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 100;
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
  EXPECT_EQ(otherProcess(true), Kdb_DBUnableModify);

  // Under our write lock nobody else can even open it.
  ASSERT_EQ(kdb_sDbWriteBegin(mine), Kdb_Okay);
  EXPECT_EQ(otherProcess(false), Kdb_DBUnableOpen);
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
  EXPECT_EQ(kdb_sDbOpen(file.c_str(), &mine, 0, 0), Kdb_DBUnableOpen);
  EXPECT_EQ(kdb_sDbCreateV3(file.c_str(), 19), Kdb_DBUnableDelete);
  (void)!write(toChild[1], &c, 1);
  waitpid(pid, nullptr, 0);
  ASSERT_EQ(kdb_sDbOpen(file.c_str(), &mine, 0, 0), Kdb_Okay);
  EXPECT_TRUE(walkAllBlocks(mine));

  // A second reader of our own keeps us from writing too, until it closes.
  KdbStore* reader = nullptr;
  ASSERT_EQ(kdb_sDbOpen(file.c_str(), &reader, 1, 0), Kdb_Okay);
  EXPECT_EQ(kdb_sDbWriteBegin(mine), Kdb_DBUnableModify);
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

// Writes that keep failing are retried a few times, then refused with a
// status; the file stays a valid database.
TEST_F(RobustTest, FailingWritesAreRetriedThenReported) {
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
  ASSERT_EQ(reports().size(), 3u);
  EXPECT_EQ(reports()[2].kind, KdbError_Write);
  EXPECT_EQ(reports()[2].attempt, 3);
  EXPECT_EQ(reports()[2].offset, static_cast<int>(before.size()));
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
