// Stored copies of source files, Readfile and the dependency records of the
// current database.
#include <gtest/gtest.h>

#include "kdb/model/readfile.h"
#include "kdb_objects_support.h"

namespace {

using Kdb::Snapshot;
using Kdb::StoredFile;

class StoredFileTest : public kdbtest::ObjectsTest {};

TEST_F(StoredFileTest, StoreTwiceKeepsOneBlockAndRoundTrips) {
  std::string big(4000, 'x');
  // Storing a.c a second time replaces its block instead of adding one, so two names leave two
  // StoredFile blocks; the second content holds an embedded NUL to show that its full length of 9
  // bytes is kept.
  StoredFile::Store("/src/a.c", "one", 10);
  StoredFile::Store("/src/a.c", std::string("two\0three", 9), 20);
  StoredFile::Store("/src/b.c", big, 30);
  EXPECT_EQ(Blocks(Kdbs_StoredFile).size(), 2u);
  // Reopen makes the checks below run against what was written to the database, not against
  // in-memory state.
  Reopen();
  std::string text;
  EXPECT_EQ(StoredFile::Read("/src/a.c", text), 0);
  EXPECT_EQ(text, std::string("two\0three", 9));
  EXPECT_EQ(StoredFile::Read("/src/b.c", text), 0);
  EXPECT_EQ(text, big);
  int stamp = 0;
  EXPECT_EQ(StoredFile::Timestamp("/src/a.c", stamp), 0);
  EXPECT_EQ(stamp, 20);
  // A name with no copy returns 1 and sets stamp back to 0 (it held 20 from the read above).
  EXPECT_EQ(StoredFile::Timestamp("/src/none.c", stamp), 1);
  EXPECT_EQ(stamp, 0);
  std::vector<std::string> names;
  // a.c appears once even though it was stored twice.
  StoredFile::List(names);
  EXPECT_EQ(names, (std::vector<std::string>{"/src/a.c", "/src/b.c"}));
  std::string name, type;
  // Every block reports the type "Full", including b.c with its 4000 bytes.
  for (KdbBlock* b : Blocks(Kdbs_StoredFile)) {
    StoredFile::BlockInfo(b, name, type, stamp);
    EXPECT_EQ(type, "Full");
  }
  StoredFile::Delete("/src/a.c");
  EXPECT_FALSE(StoredFile::Exists("/src/a.c"));
  // A failed Read returns 1 and leaves the caller's string as it was.
  text = "untouched";
  EXPECT_EQ(StoredFile::Read("/src/a.c", text), 1);
  EXPECT_EQ(text, "untouched");
  Reopen();
  StoredFile::List(names);
  EXPECT_EQ(names, std::vector<std::string>{"/src/b.c"});
}

TEST_F(StoredFileTest, SmallContentIsStoredPlain) {
  StoredFile::Store("/a", std::string(100, 'a'), 1);
  // A 100-byte copy of "/a" takes 117 bytes: 17 bytes of other fields plus the 100 content bytes
  // unchanged.
  EXPECT_EQ(kdb_sBlockSize(Blocks(Kdbs_StoredFile)[0]), 1 + 4 + 1 + 4 + 2 + 5 + 100);
}

TEST_F(StoredFileTest, CopiesPerSnapshot) {
  Snapshot s;
  Snapshot::Create(s, "s", "");
  s.MakeCurrent();
  // The copy belongs only to s, the snapshot current while it is stored, so once latest is current
  // again, Read fails with 1 and Exists is false.
  StoredFile::Store("/src/a.c", "in s", 1);
  Snapshot latest;
  Snapshot::Latest(latest);
  latest.MakeCurrent();
  std::string text;
  EXPECT_EQ(StoredFile::Read("/src/a.c", text), 1);
  EXPECT_FALSE(StoredFile::Exists("/src/a.c"));
  EXPECT_TRUE(StoredFile::Exists("/src/a.c", s));
  Reopen();
  // After Reopen, s is looked up again by name before it is passed to Read.
  Snapshot::Lookup(s, "s");
  EXPECT_EQ(StoredFile::Read("/src/a.c", text, s), 0);
  EXPECT_EQ(text, "in s");
}

TEST_F(StoredFileTest, RelativeNamesAreContractFailures) {
  // With failures recorded, a relative name fails with this message and no block is written.
  RecordFailures();
  StoredFile::Store("rel.c", "x", 1);
  EXPECT_TRUE(Failed("filename is not absolute"));
  EXPECT_TRUE(Blocks(Kdbs_StoredFile).empty());
}

TEST(Readfile, LineEndConversion) {
  struct Case {
    std::string in, out;
  } cases[] = {{"a\r\nb\rc", "a\nb\nc\n"}, {"", "\n"}, {"x\n", "x\n"}, {"\r\r\n", "\n\n"}};
  for (const auto& c : cases) EXPECT_EQ(Readfile::ConvertLineEnds(c.in), c.out);
}

TEST_F(StoredFileTest, ReadfilePrefersTheStoredCopy) {
  std::string disk = path("a.c");
  // The disk content has a NUL after "disk"; both reads below stop there, and the converted read
  // also turns CR LF into LF and adds the final LF.
  kdbtest::writeFile(disk, std::string("on\r\ndisk\0hidden", 15));
  Readfile rf;
  ASSERT_TRUE(readfileLookup(disk, rf));
  EXPECT_TRUE(rf.IsOnDisk());
  std::string text;
  EXPECT_EQ(rf.Read(text, false), 0);
  EXPECT_EQ(text, "on\r\ndisk");
  EXPECT_EQ(rf.Read(text, true), 0);
  EXPECT_EQ(text, "on\ndisk\n");
  EXPECT_GT(rf.Time(), 0);
  std::string shortName;
  rf.ShortName(shortName);
  EXPECT_EQ(shortName, "a.c");

  // Once a copy exists for the same path, lookup prefers it: the raw read returns all 11 bytes,
  // NUL included, while the converted read stops at the NUL.
  StoredFile::Store(disk, std::string("stored\0copy", 11), 77);
  ASSERT_TRUE(readfileLookup(disk, rf));
  EXPECT_FALSE(rf.IsOnDisk());
  EXPECT_EQ(rf.Read(text, false), 0);
  EXPECT_EQ(text, std::string("stored\0copy", 11));
  EXPECT_EQ(rf.Read(text, true), 0);
  EXPECT_EQ(text, "stored\n");

  // With neither a disk file nor a copy, lookup returns false and rf is left invalid.
  EXPECT_FALSE(readfileLookup(path("missing.c"), rf));
  EXPECT_FALSE(rf.IsValid());
}

TEST_F(StoredFileTest, ReadfileTimeMakesTheCopysSnapshotCurrent) {
  Snapshot s;
  Snapshot::Create(s, "s", "");
  s.MakeCurrent();
  // The stamp 4242 is what Time returns below, after which s is the current snapshot.
  StoredFile::Store("/src/a.c", "x", 4242);
  Snapshot latest;
  Snapshot::Latest(latest);
  latest.MakeCurrent();
  Readfile rf;
  ASSERT_TRUE(readfileLookup(s, "/src/a.c", rf));
  EXPECT_EQ(rf.Time(), 4242);
  EXPECT_TRUE(s.IsCurrent());
}

TEST_F(StoredFileTest, ReadfileWithoutDatabaseUsesDisk) {
  std::string disk = path("b.c");
  kdbtest::writeFile(disk, "disk");
  StoredFile::Store(disk, "stored", 1);
  // With the database closed, lookup reads the disk file even though a copy was stored.
  Close();
  Readfile rf;
  ASSERT_TRUE(readfileLookup(disk, rf));
  EXPECT_TRUE(rf.IsOnDisk());
}

// A disk file read whole into the caller's block, every byte kept; a file
// over the limit is refused before any block is asked for.
TEST_F(StoredFileTest, ReadDiskFillsTheCallersBlock) {
  const std::string disk = path("c.c");
  const std::string content("int a;\r\n\0b\n", 12);
  kdbtest::writeFile(disk, content);
  Close();
  Readfile rf;
  ASSERT_TRUE(readfileLookup(disk, rf));
  std::string block;
  int asked = 0;
  auto into = [&](std::size_t size) {
    ++asked;
    block.assign(size + 1, '#');
    return block.data();
  };
  // A limit one below the 12-byte size returns 1 before the callback is called; at exactly 12 it
  // is called once, and the trailing '#' of its 13-byte block shows that exactly 12 bytes, CR and
  // NUL included, were written.
  EXPECT_EQ(rf.ReadDisk(static_cast<long long>(content.size()) - 1, into), 1);
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(rf.ReadDisk(static_cast<long long>(content.size()), into), 0);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(block, content + "#");
  std::string text;
  // With the third argument true, Read returns all 12 bytes, where the two-argument reads stop at
  // a NUL.
  ASSERT_EQ(rf.Read(text, false, true), 0);
  EXPECT_EQ(text, content);
}

TEST_F(StoredFileTest, DependsOnlyForTheLatestSnapshot) {
  Kdb::Depends d, back;
  d.Add("includes", {"/src/a.h"}, false);
  d.Write("/src/a.c");
  Reopen();
  EXPECT_EQ(back.Read("/src/a.c"), 0);
  EXPECT_EQ(back, d);
  std::set<std::string> files;
  Kdb::Depends::Files(files);
  EXPECT_EQ(files, std::set<std::string>{"/src/a.c"});
  EXPECT_EQ(Kdb::Depends::FileStatus("/src/a.c"), 2);  // never analysed

  Snapshot s;
  Snapshot::Create(s, "s", "");
  // A new snapshot starts with no Depends blocks; while it is current, Read fails, and the Write
  // of b.c and the Delete of a.c, which still returns 0, leave the latest snapshot's records
  // unchanged.
  EXPECT_TRUE(Blocks(Kdbs_Depends, s.Id()).empty());
  s.MakeCurrent();
  EXPECT_EQ(back.Read("/src/a.c"), 1);
  d.Write("/src/b.c");
  EXPECT_EQ(Kdb::Depends::Delete("/src/a.c"), 0);
  Snapshot latest;
  Snapshot::Latest(latest);
  latest.MakeCurrent();
  EXPECT_EQ(back.Read("/src/a.c"), 0);
  EXPECT_EQ(back.Read("/src/b.c"), 1);
  // In the latest snapshot, the first Delete removes a.c and returns 0; a second Delete finds
  // nothing and returns 1.
  EXPECT_EQ(Kdb::Depends::Delete("/src/a.c"), 0);
  EXPECT_EQ(Kdb::Depends::Delete("/src/a.c"), 1);
}

}  // namespace
