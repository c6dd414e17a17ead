/*
 * Tests the store's C interface in both file formats: creation and the exact header bytes,
 * language codes, header fields under the write lock, build checks at open, read-only refusal,
 * block allocation, freeing, merging, compaction, snapshots and collection, null handles, contract
 * failures, integer and string coding, and the debug flags. Every fixture derives from
 * TempDirTest, whose path() names files in the test's own directory. BlockTest creates a file of
 * the chosen version, opens it and holds the write lock with compaction off for the whole test
 * body. Its reopen() ends that lock and reads the file back through a fresh handle, so later
 * checks see only what reached the file.
 */
#include "kdb/store/kdb_store.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "kdb_test_support.h"
#include "util/system/dbc.h"
#include "util/system/debug.h"

using namespace kdbtest;

namespace {

// Each int is cut to a char, so a test can spell out exact file bytes, zeros included, which a
// string literal would end early.
std::string bytesOf(std::initializer_list<int> v) {
  std::string s;
  for (int c : v) s.push_back(static_cast<char>(c));
  return s;
}

// A valid header of either version, to patch single fields into.
std::string headerV2(int code) {
  // Thirty-two zero bytes with the version-2 tag, the language code at byte 8 and 75 at byte 13,
  // the value a freshly created file has there and opens as its compact percent.
  std::string h(32, '\0');
  h.replace(0, 4, "kdb2");
  h[8] = static_cast<char>(code);
  h[13] = 75;
  return h;
}

// Each build goes in as 16 bits, high byte first, at bytes 9, 11 and 13; 410, for example, gives
// 0x01 then 0x9A, the bytes a created version-3 file holds.
std::string headerV3(int creator, int second, int writer) {
  std::string h(32, '\0');
  h.replace(0, 4, "kdb3");
  h[4] = 75;
  h[9] = static_cast<char>(creator >> 8);
  h[10] = static_cast<char>(creator);
  h[11] = static_cast<char>(second >> 8);
  h[12] = static_cast<char>(second);
  h[13] = static_cast<char>(writer >> 8);
  h[14] = static_cast<char>(writer);
  return h;
}

// A failed open is recorded but still returns nullptr, so callers that go on to use the handle
// assert it is non-null first.
class StoreTest : public TempDirTest {
 protected:
  KdbStore* open(const std::string& file, int readOnly = 0) {
    KdbStore* s = nullptr;
    EXPECT_EQ(kdb_sDbOpen(file.c_str(), &s, readOnly, 0), Kdb_Okay);
    return s;
  }
};

TEST_F(StoreTest, NewFilesAreExactly32BytesWithTheSpecifiedHeader) {
  ASSERT_EQ(kdb_sDbCreateSL(path("c.kdc").c_str(), 0x130049, 4), Kdb_Okay);
  // The version 0x130049 is split high byte first across bytes 4 to 7; dialect 4 is stored as code
  // 19, which is why the dialect loop below reads it back as 5.
  std::string expected = bytesOf({'k', 'd', 'b', '2', 0x00, 0x13, 0x00, 0x49, 19, 0, 0, 0, 0, 75});
  expected.resize(32, '\0');
  EXPECT_EQ(readFile(path("c.kdc")), expected);

  // Multi-language: C# (4) and Fortran (8) go to the file bits 0x40 and 4.
  ASSERT_EQ(kdb_sDbCreateML(path("m.kdc").c_str(), 0x130137, 4 | 8), Kdb_Okay);
  expected = bytesOf({'k', 'd', 'b', '2', 0x00, 0x13, 0x01, 0x37, 0, 0, 0, 0, 0, 75, 0, 0, 0, 0x44});
  expected.resize(32, '\0');
  EXPECT_EQ(readFile(path("m.kdc")), expected);

  ASSERT_EQ(kdb_sDbCreateV3(path("v3.kdc").c_str(), 19), Kdb_Okay);
  // A version-3 file keeps 75 at byte 4, the version 19 at byte 8, and build 410 as both creator
  // (bytes 9 and 10) and writer (bytes 13 and 14).
  expected = bytesOf({'k', 'd', 'b', '3', 75, 0, 0, 0, 19, 0x01, 0x9A, 0, 0, 0x01, 0x9A});
  expected.resize(32, '\0');
  EXPECT_EQ(readFile(path("v3.kdc")), expected);

  KdbStore* s = open(path("v3.kdc"));
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(kdb_sDbIsV3(s));
  EXPECT_EQ(kdb_sDbVersion(s), 19);
  EXPECT_EQ(kdb_sDbCreatorBuild(s), 410);
  EXPECT_EQ(kdb_sDbSecondBuild(s), 0);
  EXPECT_EQ(kdb_sDbWriterBuild(s), 410);
  EXPECT_EQ(kdb_sDbCompactPercent(s), 75);
  ASSERT_EQ(kdb_sDbWriteBegin(s), Kdb_Okay);
  std::string p = "payload";
  KdbBlock* b = kdb_sBlockCreate(s, p.data(), 7, Kdbs_Project);
  // In an empty file the first block starts right after the 32-byte header.
  EXPECT_EQ(kdb_sBlockOffset(b), 32);
  kdb_sDbWriteEnd(s);
  kdb_sDbClose(s);
}

// Any existing file that no one holds is replaced by a bare header, whatever it held; a missing
// directory gives Kdb_DBUnableCreate, not a crash.
TEST_F(StoreTest, CreationReplacesAnIdleFileAndReportsWhatFails) {
  writeFile(path("old.kdc"), "not a database at all");
  EXPECT_EQ(kdb_sDbCreateV3(path("old.kdc").c_str(), 19), Kdb_Okay);
  EXPECT_EQ(readFile(path("old.kdc")).size(), 32u);
  EXPECT_EQ(kdb_sDbCreateV3(path("no/such/dir.kdc").c_str(), 19), Kdb_DBUnableCreate);
}

TEST_F(StoreTest, LanguageCodesReadAsTheirDialect) {
  struct Case {
    int code, dialect, flags;
  };
  // Each row is a header code, the dialect it must read as, and its flags bit; codes with no
  // dialect, such as 0, 99 and 255, read as dialect 0, which counts as multi-language.
  const Case cases[] = {{48, 1, 1},   {49, 1, 1},   {64, 1, 1},    {65, 1, 1},    {50, 2, 1},   {66, 2, 1},
                        {67, 3, 1},   {16, 5, 2},   {17, 5, 2},    {18, 5, 2},    {19, 5, 2},   {131, 6, 4},
                        {32, 7, 8},   {33, 7, 8},   {34, 8, 8},    {35, 9, 8},    {128, 10, 16}, {129, 11, 32},
                        {130, 12, 64}, {132, 13, 128}, {0, 0, 0},   {99, 0, 0},    {255, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    writeFile(path("l.kdc"), headerV2(c.code));
    KdbStore* s = open(path("l.kdc"));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(kdb_sDbLanguage(s), c.dialect);
    EXPECT_EQ(kdb_sDbLanguageFlags(s), c.flags);
    EXPECT_EQ(kdb_sDbIsSingleLanguage(s), c.dialect != 0);
    EXPECT_EQ(kdb_sDbIsMultiLanguage(s), c.dialect == 0);
    kdb_sDbClose(s);
  }
  // Every dialect written reads back as itself, except C, which reads as C++.
  for (int dialect = 1; dialect <= 13; ++dialect) {
    ASSERT_EQ(kdb_sDbCreateSL(path("d.kdc").c_str(), 1, dialect), Kdb_Okay);
    KdbStore* s = open(path("d.kdc"));
    EXPECT_EQ(kdb_sDbLanguage(s), dialect == 4 ? 5 : dialect);
    kdb_sDbClose(s);
  }
}

// Outside the lock the setters return Kdb_DBUnableModify and change nothing; inside it the compact
// percent is clamped, 250 to 100 and -3 to 0, and the clamped value is the one reopened later.
TEST_F(StoreTest, HeaderFieldsChangeOnlyUnderTheWriteLockAndSurviveReopen) {
  ASSERT_EQ(kdb_sDbCreateML(path("h.kdc").c_str(), 7, 0), Kdb_Okay);
  KdbStore* s = open(path("h.kdc"));
  EXPECT_EQ(kdb_sDbSetVersion(s, 8), Kdb_DBUnableModify);
  EXPECT_EQ(kdb_sDbSetCompactPercent(s, 10), Kdb_DBUnableModify);
  EXPECT_EQ(kdb_sDbVersion(s), 7);
  EXPECT_EQ(kdb_sDbCompactPercent(s), 75);

  ASSERT_EQ(kdb_sDbWriteBegin(s), Kdb_Okay);
  EXPECT_EQ(kdb_sDbSetVersion(s, 0x130137), Kdb_Okay);
  EXPECT_EQ(kdb_sDbSetLastTime(s, 1234567890), Kdb_Okay);
  EXPECT_EQ(kdb_sDbSetLanguageFlags(s, 0xFF), Kdb_Okay);
  EXPECT_EQ(kdb_sDbSetCompactPercent(s, 250), Kdb_Okay);
  EXPECT_EQ(kdb_sDbCompactPercent(s), 100);
  EXPECT_EQ(kdb_sDbSetCompactPercent(s, -3), Kdb_Okay);
  EXPECT_EQ(kdb_sDbCompactPercent(s), 0);
  kdb_sDbWriteEnd(s);
  kdb_sDbClose(s);

  // The raw header is checked as well as the getters, so a value kept only in memory would fail
  // here.
  std::string h = readFile(path("h.kdc"));
  EXPECT_EQ(static_cast<unsigned char>(h[17]), 0xFF);  // all eight file bits
  s = open(path("h.kdc"));
  EXPECT_EQ(kdb_sDbVersion(s), 0x130137);
  EXPECT_EQ(kdb_sDbLastTime(s), 1234567890);
  EXPECT_EQ(kdb_sDbLanguageFlags(s), 0xFF);
  EXPECT_EQ(kdb_sDbCompactPercent(s), 0);
  kdb_sDbClose(s);
}

TEST_F(StoreTest, OpenChecksVersionAndBuilds) {
  ASSERT_EQ(kdb_sDbCreateSL(path("v2.kdc").c_str(), 1, 5), Kdb_Okay);
  // Seeded non-null so the check below shows that a failed open clears the handle.
  KdbStore* s = reinterpret_cast<KdbStore*>(1);
  EXPECT_EQ(kdb_sDbOpen(path("v2.kdc").c_str(), &s, 0, 1), Kdb_WrongProduct);
  EXPECT_EQ(s, nullptr);
  EXPECT_EQ(kdb_sDbOpen(path("missing.kdc").c_str(), &s, 0, 0), Kdb_DBUnableOpen);

  // Both builds below 385: corrupt for writing, readable read-only.
  writeFile(path("old3.kdc"), headerV3(384, 384, 384));
  EXPECT_EQ(kdb_sDbOpen(path("old3.kdc").c_str(), &s, 0, 0), Kdb_DBCorrupt);
  // The same file opens when read-only is asked for, but the handle still refuses the write lock.
  ASSERT_EQ(kdb_sDbOpen(path("old3.kdc").c_str(), &s, 1, 1), Kdb_Okay);
  EXPECT_EQ(kdb_sDbWriteBegin(s), Kdb_DBUnableModify);
  kdb_sDbClose(s);

  // One build at 385 is enough; taking the write lock raises the writer build.
  writeFile(path("mid3.kdc"), headerV3(300, 385, 400));
  // Only the second build reaches 385 here, yet write access is granted.
  ASSERT_EQ(kdb_sDbOpen(path("mid3.kdc").c_str(), &s, 0, 1), Kdb_Okay);
  ASSERT_EQ(kdb_sDbWriteBegin(s), Kdb_Okay);
  EXPECT_EQ(kdb_sDbWriterBuild(s), 410);
  kdb_sDbWriteEnd(s);
  kdb_sDbClose(s);
  // Only the writer build bytes change; the creator and second builds are written back as they
  // were.
  EXPECT_EQ(readFile(path("mid3.kdc")), headerV3(300, 385, 410));
}

// A handle opened read-only and a file without write permission both report read-only, and both
// refuse the write lock; creating a block then yields nullptr.
TEST_F(StoreTest, ReadOnlyFilesAndStoresRefuseTheWriteLock) {
  ASSERT_EQ(kdb_sDbCreateV3(path("ro.kdc").c_str(), 19), Kdb_Okay);
  KdbStore* s = open(path("ro.kdc"), 1);
  EXPECT_TRUE(kdb_sDbCheckReadonly(s));
  EXPECT_EQ(kdb_sDbWriteBegin(s), Kdb_DBUnableModify);
  EXPECT_EQ(kdb_sBlockCreate(s, "x", 1, Kdbs_Blob), nullptr);
  kdb_sDbClose(s);

  // The read-write open still succeeds on the 0444 file; only the write lock is refused.
  chmod(path("ro.kdc").c_str(), 0444);
  s = open(path("ro.kdc"));
  EXPECT_TRUE(kdb_sDbCheckReadonly(s));
  EXPECT_EQ(kdb_sDbWriteBegin(s), Kdb_DBUnableModify);
  EXPECT_EQ(std::string(kdb_sDbPath(s)), path("ro.kdc"));
  kdb_sDbClose(s);
}

// Both formats: the block operations are the same apart from the header size.
class BlockTest : public StoreTest, public ::testing::WithParamInterface<int> {
 protected:
  // hs_ is the block header size, 10 bytes in version 3 and 6 in version 2, and every expected
  // offset below is built from it.
  void SetUp() override {
    StoreTest::SetUp();
    file_ = path("b.kdc");
    ASSERT_EQ(GetParam() == 3 ? kdb_sDbCreateV3(file_.c_str(), 19) : kdb_sDbCreateSL(file_.c_str(), 1, 5),
              Kdb_Okay);
    store_ = open(file_);
    ASSERT_NE(store_, nullptr);
    hs_ = GetParam() == 3 ? 10 : 6;
    ASSERT_EQ(kdb_sDbWriteBegin(store_), Kdb_Okay);
    ASSERT_EQ(kdb_sDbSetCompactPercent(store_, 0), Kdb_Okay);  // compaction only where a test asks
  }
  void TearDown() override {
    kdb_sDbClose(store_);
    StoreTest::TearDown();
  }
  // EXPECT rather than ASSERT, because ASSERT cannot be used in a function returning a value; a
  // failed create records an error and returns nullptr.
  KdbBlock* add(char fill, int size, int kind = Kdbs_Parse) {
    std::string p = payload(fill, size);
    KdbBlock* b = kdb_sBlockCreate(store_, p.data(), size, kind);
    EXPECT_NE(b, nullptr);
    return b;
  }
  // (kind, offset, size) of every block, in file order.
  std::vector<std::vector<int>> layout() {
    KdbBlock** blocks;
    int count;
    // The list includes free blocks, with kind 0, so layouts show holes and merges as well as
    // blocks in use.
    kdb_sBlockList(store_, &blocks, &count);
    std::vector<std::vector<int>> out;
    for (int i = 0; i < count; ++i)
      out.push_back({kdb_sBlockKind(blocks[i]), kdb_sBlockOffset(blocks[i]), kdb_sBlockSize(blocks[i])});
    return out;
  }
  // Ending the lock first makes the fresh handle see every write so far; the compact percent of 0
  // is kept in the header, so reopening does not compact either.
  void reopen() {
    ASSERT_EQ(kdb_sDbWriteEnd(store_), Kdb_Okay);
    kdb_sDbClose(store_);
    store_ = open(file_);
    ASSERT_NE(store_, nullptr);
    ASSERT_EQ(kdb_sDbWriteBegin(store_), Kdb_Okay);
  }
  // A failed read returns "", the same as an empty payload, so tests read only non-empty blocks
  // through this.
  std::string read(KdbBlock* b) {
    const unsigned char* p = kdb_sBlockRead(b, 0, kdb_sBlockSize(b));
    return p ? std::string(reinterpret_cast<const char*>(p), static_cast<size_t>(kdb_sBlockSize(b))) : "";
  }
  // Reads the file from disk, so it measures what truncation did to the file, not what the handle
  // believes.
  long fileSize() { return static_cast<long>(readFile(file_).size()); }

  std::string file_;
  KdbStore* store_ = nullptr;
  int hs_ = 0;
};

TEST_P(BlockTest, FreeingMergesNeighboursAndTruncatesTheTail) {
  add('a', 10);
  KdbBlock* b = add('b', 20);
  KdbBlock* c = add('c', 30);
  KdbBlock* d = add('d', 40);
  add('e', 50);
  // b's offset is the header plus a's block: in version 3, 32 + 10 + 10 = 52.
  const int ob = 32 + hs_ + 10;

  ASSERT_EQ(kdb_sBlockFree(b), Kdb_Okay);
  ASSERT_EQ(kdb_sBlockFree(d), Kdb_Okay);
  // c lies between two free blocks: one free block covers all three.
  ASSERT_EQ(kdb_sBlockFree(c), Kdb_Okay);
  auto l = layout();
  ASSERT_EQ(l.size(), 3u);
  // The merged block absorbs the headers of c and d: in version 3, 90 + 2 * 10 = 110 bytes of
  // payload.
  EXPECT_EQ(l[1], (std::vector<int>{0, ob, 20 + 30 + 40 + 2 * hs_}));

  reopen();
  EXPECT_EQ(layout(), l);
  KdbBlock** blocks;
  int count;
  kdb_sBlockList(store_, &blocks, &count);
  EXPECT_EQ(read(blocks[0]), payload('a', 10));
  EXPECT_EQ(read(blocks[2]), payload('e', 50));

  // Freeing the last block merges it into the free block before it and cuts
  // the file at that block's offset.
  KdbBlock* first = blocks[0];
  ASSERT_EQ(kdb_sBlockFree(blocks[2]), Kdb_Okay);
  // e merges into the free block at ob, which is then last, so the file is cut at ob rather than
  // at e's own offset.
  EXPECT_EQ(fileSize(), ob);
  EXPECT_EQ(layout().size(), 1u);
  ASSERT_EQ(kdb_sBlockFree(first), Kdb_Okay);
  // Freeing the only block left leaves just the header.
  EXPECT_EQ(fileSize(), 32);
  EXPECT_TRUE(layout().empty());
}

// A 100-byte hole is opened at ob between a and c; each later create shows whether that hole is
// chosen, split or skipped.
TEST_P(BlockTest, AllocationIsFirstFitWithSplitting) {
  add('a', 10);
  KdbBlock* b = add('b', 100);
  add('c', 10);
  kdb_sBlockFree(b);
  const int ob = 32 + hs_ + 10;

  // Smaller than the hole by less than one header: the hole is not used.
  KdbBlock* tooTight = add('t', 100 - hs_ + 1);
  EXPECT_GT(kdb_sBlockOffset(tooTight), ob);
  kdb_sBlockFree(tooTight);

  // Room for the block and a free remainder: split.
  KdbBlock* split = add('s', 40);
  EXPECT_EQ(kdb_sBlockOffset(split), ob);
  auto l = layout();
  ASSERT_EQ(l.size(), 4u);
  // The remainder is what the hole loses to the new block and its header: in version 3, 100 - 40 -
  // 10 = 50 bytes at ob + 50.
  EXPECT_EQ(l[2], (std::vector<int>{0, ob + hs_ + 40, 100 - 40 - hs_}));

  // Exactly the remainder's size: reused whole.
  KdbBlock* exact = add('x', 100 - 40 - hs_, Kdbs_StoredFile);
  EXPECT_EQ(kdb_sBlockOffset(exact), ob + hs_ + 40);
  // Filling the remainder exactly leaves no free block behind, so the count stays at four.
  EXPECT_EQ(layout().size(), 4u);

  reopen();
  KdbBlock** blocks;
  int count;
  kdb_sBlockList(store_, &blocks, &count);
  ASSERT_EQ(count, 4);
  EXPECT_EQ(read(blocks[1]), payload('s', 40));
  EXPECT_EQ(read(blocks[2]), payload('x', 100 - 40 - hs_));
  EXPECT_EQ(kdb_sBlockKind(blocks[2]), Kdbs_StoredFile);
  EXPECT_EQ(read(blocks[3]), payload('c', 10));
}

TEST_P(BlockTest, CompactionClosesTheGapsAndKeepsTheContents) {
  std::vector<KdbBlock*> all;
  // Sizes run 10, 40, ... 220 over three kinds; freeing 0, 2, 3 and 6 leaves b, e, f and h in use.
  for (int i = 0; i < 8; ++i) all.push_back(add(static_cast<char>('a' + i), 10 + 30 * i, Kdbs_Parse + i % 3));
  for (int i : {0, 2, 3, 6}) kdb_sBlockFree(all[static_cast<size_t>(i)]);

  // At 50 percent the in-use share (about 59%) is high enough: no compaction.
  kdb_sDbSetCompactPercent(store_, 50);
  ASSERT_EQ(kdb_sDbWriteEnd(store_), Kdb_Okay);
  // Eight blocks become seven because the freed blocks 2 and 3 are adjacent and merge.
  EXPECT_EQ(layout().size(), 7u);

  ASSERT_EQ(kdb_sDbWriteBegin(store_), Kdb_Okay);
  kdb_sDbSetCompactPercent(store_, 100);
  ASSERT_EQ(kdb_sDbWriteBegin(store_), Kdb_Okay);  // nested: only the outer end compacts
  kdb_sDbWriteEnd(store_);
  EXPECT_EQ(layout().size(), 7u);
  ASSERT_EQ(kdb_sDbWriteEnd(store_), Kdb_Okay);

  auto l = layout();
  ASSERT_EQ(l.size(), 4u);
  // Blocks are packed from the header on: in version 3 they start at 32, 82, 222 and 392, and the
  // file ends at 622.
  int at = 32;
  const int sizes[] = {40, 130, 160, 220};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(l[i][1], at);
    EXPECT_EQ(l[i][2], sizes[i]);
    at += hs_ + sizes[i];
  }
  EXPECT_EQ(fileSize(), at);

  reopen();
  EXPECT_EQ(layout(), l);
  KdbBlock** blocks;
  int count;
  kdb_sBlockList(store_, &blocks, &count);
  const char fills[] = {'b', 'e', 'f', 'h'};
  for (int i = 0; i < count; ++i) EXPECT_EQ(read(blocks[i]), payload(fills[i], sizes[i]));
}

TEST_P(BlockTest, PartialReadsAndWritesStayInsideThePayload) {
  KdbBlock* b = add('a', 16);
  ASSERT_EQ(kdb_sBlockWrite(b, 4, 3, "xyz"), Kdb_Okay);
  // Offset 14 plus 3 bytes passes the 16-byte payload, so the write is refused as a whole; a
  // negative offset is refused the same way.
  EXPECT_EQ(kdb_sBlockWrite(b, 14, 3, "xyz"), Kdb_DBUnableWrite);
  EXPECT_EQ(kdb_sBlockWrite(b, -1, 1, "x"), Kdb_DBUnableWrite);
  reopen();
  KdbBlock** blocks;
  int count;
  kdb_sBlockList(store_, &blocks, &count);
  const unsigned char* p = kdb_sBlockRead(blocks[0], 3, 5);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(p), 5), "axyza");

  reports().clear();
  // Bytes 10 to 16 run one past the end; this is reported once, as corruption, and not retried.
  EXPECT_EQ(kdb_sBlockRead(blocks[0], 10, 7), nullptr);
  EXPECT_EQ(kdb_sDbLastStatus(store_), Kdb_DBCorrupt);
  ASSERT_EQ(reports().size(), 1u);
  EXPECT_EQ(reports()[0].kind, KdbError_Corrupt);
  EXPECT_EQ(reports()[0].retryable, 0);
  EXPECT_EQ(kdb_sBlockRead(blocks[0], 0, 0), nullptr);
  EXPECT_EQ(kdb_sBlockRead(blocks[0], 1, -1), nullptr);
  // Neither an empty nor a negative length yields a pointer, and an offset near INT_MAX must not
  // wrap round into the payload.
  EXPECT_EQ(kdb_sBlockRead(blocks[0], 0x7FFFFFFF, 1), nullptr);
}

TEST_P(BlockTest, ExtraWordsSnapshotsAndCollection) {
  KdbBlock* live = add('l', 5, Kdbs_Parse);
  // Blocks created from here on carry the snapshot word 3; setting it back to 0 returns the old
  // value, 3.
  kdb_sDbSetSnapshot(store_, 3);
  KdbBlock* snap = add('s', 5, Kdbs_Parse);
  KdbBlock* arch = add('r', 5, Kdbs_Architecture);
  EXPECT_EQ(kdb_sDbSetSnapshot(store_, 0), 3);
  std::string g = "g";
  // The blob is given the word -1, which is how it differs from the others when collected below.
  KdbBlock* blob = kdb_sBlockCreateExtra(store_, g.data(), 1, Kdbs_Blob, -1);

  std::vector<KdbBlock*> v;
  kdb_sBlockCollect(store_, v, -1);
  EXPECT_EQ(v, (std::vector<KdbBlock*>{live}));
  v.clear();
  kdb_sBlockCollectExtra(store_, v, -1, 3);
  EXPECT_EQ(v, (std::vector<KdbBlock*>{snap, arch}));
  v.clear();
  kdb_sBlockCollectExtra(store_, v, Kdbs_Architecture, 3);
  EXPECT_EQ(v, (std::vector<KdbBlock*>{arch}));
  v.clear();
  kdb_sBlockCollectGlobal(store_, v, -1);
  // A version-2 header holds no snapshot word: there every block belongs to
  // no snapshot, whatever word it carries in memory.
  const std::vector<KdbBlock*> global =
      GetParam() == 3 ? std::vector<KdbBlock*>{blob} : std::vector<KdbBlock*>{live, snap, arch, blob};
  EXPECT_EQ(v, global);
  v.clear();
  kdb_sBlockCollectAll(store_, v, Kdbs_Parse);
  EXPECT_EQ(v, (std::vector<KdbBlock*>{live, snap}));
  v.clear();
  kdb_sBlockCollectLatest(store_, v, Kdbs_Blob);
  EXPECT_TRUE(v.empty());

  // Version 2 has no extra word: everything reads back as 0.
  reopen();
  v.clear();
  // After reopening, version 2 reports the word as 0 for all four blocks, so only asking for 0
  // finds them.
  kdb_sBlockCollectExtra(store_, v, -1, GetParam() == 3 ? 3 : 0);
  EXPECT_EQ(v.size(), GetParam() == 3 ? 2u : 4u);

  // Deleting the analysis records of snapshot 3 leaves the live one.
  kdb_sDbSetSnapshot(store_, 3);
  // In version 2 no block reads back as snapshot 3, so both parse blocks survive this; in version
  // 3 only the live one does.
  ASSERT_EQ(kdb_sDbDeleteParseSnapshot(store_), Kdb_Okay);
  v.clear();
  kdb_sBlockCollectAll(store_, v, Kdbs_Parse);
  EXPECT_EQ(v.size(), GetParam() == 3 ? 1u : 2u);
  // Deleting every parse block leaves the architecture block and the blob.
  ASSERT_EQ(kdb_sDbDeleteParse(store_), Kdb_Okay);
  v.clear();
  kdb_sBlockCollectAll(store_, v, -1);
  EXPECT_EQ(v.size(), 2u);
  EXPECT_EQ(kdb_sDbCompactPercent(store_), 0);  // the forced compaction leaves it
  int size, frees, used;
  kdb_sDbStats(store_, &size, &frees, &used);
  EXPECT_EQ(size, fileSize());
  EXPECT_EQ(frees, 0);
  EXPECT_EQ(used, 100);
}

// Kinds 0 and 13 and a negative size are refused even under the lock; after the lock ends, every
// change returns or records Kdb_DBUnableModify, while reads still work.
TEST_P(BlockTest, RefusesBadKindsAndWorkOutsideTheLock) {
  EXPECT_EQ(kdb_sBlockCreate(store_, "x", 1, 0), nullptr);
  EXPECT_EQ(kdb_sBlockCreate(store_, "x", 1, 13), nullptr);
  EXPECT_EQ(kdb_sBlockCreate(store_, "x", -1, 1), nullptr);
  KdbBlock* b = add('a', 4);
  ASSERT_EQ(kdb_sDbWriteEnd(store_), Kdb_Okay);
  EXPECT_EQ(kdb_sBlockCreate(store_, "x", 1, Kdbs_Parse), nullptr);
  EXPECT_EQ(kdb_sDbLastStatus(store_), Kdb_DBUnableModify);
  EXPECT_EQ(kdb_sBlockFree(b), Kdb_DBUnableModify);
  EXPECT_EQ(kdb_sBlockWrite(b, 0, 1, "x"), Kdb_DBUnableModify);
  EXPECT_EQ(read(b), payload('a', 4));
  ASSERT_EQ(kdb_sDbWriteBegin(store_), Kdb_Okay);
}

// The name suffix makes each case show as v2 or v3 in the test output.
INSTANTIATE_TEST_SUITE_P(BothFormats, BlockTest, ::testing::Values(2, 3),
                         [](const auto& info) { return "v" + std::to_string(info.param); });

TEST_F(StoreTest, Version2FreeBlocksIgnoreTheirKindByte) {
  std::string f = headerV2(19);
  // A version-2 header here is a use byte, a four-byte size and a kind byte, six in all; the first
  // block's kind byte is ignored because the block is free.
  f += bytesOf({0, 0, 0, 0, 3, 9}) + "abc";  // free, kind byte 9
  f += bytesOf({1, 0, 0, 0, 2, 4}) + "de";   // in use, PARSE SYSTEM
  writeFile(path("f.kdc"), f);
  KdbStore* s = open(path("f.kdc"));
  KdbBlock** blocks;
  int count;
  kdb_sBlockList(s, &blocks, &count);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(kdb_sBlockKind(blocks[0]), 0);
  EXPECT_EQ(kdb_sBlockKind(blocks[1]), Kdbs_ParseSystem);
  // The in-use block starts after the free one: 32 + 6 + 3 = 41, and the file is 41 + 6 + 2 = 49
  // bytes.
  EXPECT_EQ(kdb_sBlockOffset(blocks[1]), 41);
  int size, frees, used;
  kdb_sDbStats(s, &size, &frees, &used);
  EXPECT_EQ(size, 49);
  EXPECT_EQ(frees, 1);
  // 40 agrees with the share of payload bytes in use, 2 of 5.
  EXPECT_EQ(used, 40);
  kdb_sDbClose(s);
}

// Null handles give neutral values instead of faults: 0, -1 or nullptr from getters, Kdb_Okay from
// freeing, Kdb_DBUnableModify from the lock, and a size of 0 from the stats.
TEST_F(StoreTest, NullStoresAndBlocksAreHarmless) {
  EXPECT_EQ(kdb_sDbVersion(nullptr), 0);
  EXPECT_EQ(kdb_sDbCompactPercent(nullptr), -1);
  EXPECT_EQ(kdb_sDbPath(nullptr), nullptr);
  EXPECT_EQ(kdb_sDbWriteBegin(nullptr), Kdb_DBUnableModify);
  EXPECT_EQ(kdb_sBlockCreate(nullptr, "x", 1, 1), nullptr);
  EXPECT_EQ(kdb_sBlockRead(nullptr, 0, 1), nullptr);
  EXPECT_EQ(kdb_sBlockFree(nullptr), Kdb_Okay);
  EXPECT_EQ(kdb_sBlockSize(nullptr), 0);
  int size = -1;
  kdb_sDbStats(nullptr, &size, nullptr, nullptr);
  EXPECT_EQ(size, 0);
  kdb_sDbClose(nullptr);
}

// Global because the callback is a lambda without captures, converted to a plain function pointer.
std::vector<std::string> contractFailures;

TEST_F(StoreTest, BuildGettersRequireAStore) {
  // Each null build getter fails its contract once, so exactly three texts are collected; the
  // callback is unset before the checks so that later tests are not affected.
  dbcSetFailureCallback([](int, const char* text, int, const char*, const char*) {
    contractFailures.push_back(text);
  });
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(kdb_sDbCreatorBuild(nullptr), 0);
  EXPECT_EQ(kdb_sDbSecondBuild(nullptr), 0);
  EXPECT_EQ(kdb_sDbWriterBuild(nullptr), 0);
  std::string out = ::testing::internal::GetCapturedStdout();
  dbcSetFailureCallback(nullptr);
  ASSERT_EQ(contractFailures.size(), 3u);
  // Besides calling the callback, the failure also prints the condition and a message to stdout.
  EXPECT_NE(out.find("db!=0"), std::string::npos);
  EXPECT_NE(out.find("db is 0"), std::string::npos);
}

TEST(StoreCoding, IntegersAreBigEndianOfOneToFourBytes) {
  struct Case {
    uint32_t value;
    int width;
  };
  for (Case c : {Case{0, 1}, Case{255, 1}, Case{256, 2}, Case{0xFFFF, 2}, Case{0x10000, 3}, Case{0xFFFFFF, 3},
                 Case{0x1000000, 4}, Case{0xFFFFFFFF, 4}}) {
    // The width is the fewest bytes that hold the value: 255 fits in one byte, 256 needs two.
    EXPECT_EQ(kdb_sIntWidth(c.value), c.width) << c.value;
    unsigned char buf[4] = {0xEE, 0xEE, 0xEE, 0xEE};
    // Encoding returns the position just past the bytes it wrote, so calls can be chained.
    EXPECT_EQ(kdb_sEncodeInt(c.value, buf, c.width), buf + c.width);
    EXPECT_EQ(kdb_sDecodeInt(buf, c.width), c.value);
  }
  unsigned char buf[4] = {0x12, 0x34, 0x56, 0x78};
  EXPECT_EQ(kdb_sDecodeInt(buf, 4), 0x12345678u);
  // Widths outside 1 to 4 decode as 0, and encoding with width 5 writes nothing and returns buf
  // unchanged, as the unchanged first byte shows.
  EXPECT_EQ(kdb_sDecodeInt(buf, 0), 0u);
  EXPECT_EQ(kdb_sDecodeInt(buf, 5), 0u);
  EXPECT_EQ(kdb_sEncodeInt(7, buf, 5), buf);
  EXPECT_EQ(buf[0], 0x12);
}

TEST(StoreCoding, StringReferencesAreOneBasedAndChecked) {
  char area[32];
  int end = 0;
  unsigned char refs[6];
  // Each reference is a 2-byte, 1-based offset into area, and 0 stands for null: "ab" sits at
  // offset 0 and is stored as 1, taking 3 bytes with its NUL.
  unsigned char* p = kdb_sEncodeString("ab", refs, 2, area, &end);
  p = kdb_sEncodeString(nullptr, p, 2, area, &end);
  // The null string takes no area, so "" lands at offset 3, is stored as 4, and brings end to 4.
  p = kdb_sEncodeString("", p, 2, area, &end);
  EXPECT_EQ(p, refs + 6);
  EXPECT_EQ(end, 4);
  EXPECT_EQ(kdb_sDecodeInt(refs, 2), 1u);
  EXPECT_EQ(kdb_sDecodeInt(refs + 4, 2), 4u);

  int status = Kdb_Okay;
  EXPECT_STREQ(kdb_sDecodeString(refs, 2, area, end, &status), "ab");
  EXPECT_EQ(kdb_sDecodeString(refs + 2, 2, area, end, &status), nullptr);
  EXPECT_STREQ(kdb_sDecodeString(refs + 4, 2, area, end, &status), "");
  EXPECT_EQ(status, Kdb_Okay);

  // Past the area, or a string whose NUL lies outside it.
  unsigned char bad[1] = {5};
  // Reference 5 points at offset 4, which equals end, and so lies past the area.
  EXPECT_EQ(kdb_sDecodeString(bad, 1, area, end, &status), nullptr);
  EXPECT_EQ(status, Kdb_DBCorrupt);
  status = Kdb_Okay;
  // With the area cut to 2 bytes, "ab" has no NUL inside it and is refused as corrupt.
  EXPECT_EQ(kdb_sDecodeString(refs, 2, area, 2, &status), nullptr);
  EXPECT_EQ(status, Kdb_DBCorrupt);
}

// The open flag dumps each block as it is read at open, A for in use and F for free, with kind,
// offset and size; the fail_write flag makes one write fail three times before it succeeds.
TEST_F(StoreTest, DebugFlagsDumpTheOpenAndInjectFaults) {
  debugFlagSet("kdbs", "open", "on");
  debugFlagSet("kdbs", "fail_write", "on");
  kdb_sDebugInit();
  ASSERT_EQ(makeSampleDb(path("s.kdc"), 3), Kdb_Okay);

  ::testing::internal::CaptureStdout();
  KdbStore* s = open(path("s.kdc"));
  std::string out = ::testing::internal::GetCapturedStdout();
  // Offsets follow from 10-byte headers: 82 = 32 + 10 + 40, 99 = 82 + 10 + 7 and 409 = 99 + 10 +
  // 300.
  EXPECT_EQ(out,
            "KdbS Open:\n"
            "  A k=1  o=32  s=40\n"
            "  F k=0  o=82  s=7\n"
            "  A k=12  o=99  s=300\n"
            "  A k=4  o=409  s=1\n");

  // The 50th write reports three failed attempts and then succeeds.
  reports().clear();
  ASSERT_EQ(kdb_sDbWriteBegin(s), Kdb_Okay);
  std::string one = "1";
  // Sixty creates give enough writes to reach the faulted one, which must still succeed, so every
  // create returns a block.
  for (int i = 0; i < 60; ++i) ASSERT_NE(kdb_sBlockCreate(s, one.data(), 1, Kdbs_Blob), nullptr);
  kdb_sDbWriteEnd(s);
  ASSERT_EQ(reports().size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(reports()[static_cast<size_t>(i)].kind, KdbError_Write);
    EXPECT_EQ(reports()[static_cast<size_t>(i)].attempt, i + 1);
  }
  kdb_sDbClose(s);
  // Both flags are switched off and the debug state reset, so that later tests do not inherit the
  // dump or the fault.
  debugFlagSet("kdbs", "open", "off");
  debugFlagSet("kdbs", "fail_write", "off");
  kdb_sDebugInit();
  debugReset();
}

}  // namespace
