// Blobs in a real database: one block per kind, plain storage up to 100
// bytes, round trips across reopen and snapshot switches.
#include <gtest/gtest.h>

#include "kdb/store/kdb_blob.h"
#include "kdb_objects_support.h"

namespace {

using Kdb::Blob;

// BlobTest adds nothing to kdbtest::ObjectsTest; the tests lean on its Blocks(), which lists the
// store's blocks of one kind, and on Reopen(), which reads the database back from its file.
class BlobTest : public kdbtest::ObjectsTest {};

TEST_F(BlobTest, SaveReadDeleteAcrossReopen) {
  std::string text;
  // Read returns false for a kind that was never saved.
  EXPECT_FALSE(Blob::Read(Blob::INISettings, text));
  Blob::Save(Blob::INISettings, "first");
  // A second save of a kind replaces the first. Three kinds saved here (INISettings twice,
  // ChangeReportConfigurations, 7) must leave three blocks, not four.
  Blob::Save(Blob::INISettings, "second");
  Blob::Save(Blob::ChangeReportConfigurations, std::string(5000, 'c'));
  // Empty text still makes a block, so kind 7 is found after the reopen.
  Blob::Save(7, "");
  auto blobs = Blocks(Kdbs_Blob);
  ASSERT_EQ(blobs.size(), 3u);
  // Every blob block carries -1 as its extra value.
  for (KdbBlock* b : blobs) EXPECT_EQ(kdb_sBlockExtra(b), -1);

  Reopen();
  EXPECT_TRUE(Blob::Read(Blob::INISettings, text));
  EXPECT_EQ(text, "second");
  EXPECT_TRUE(Blob::Read(Blob::ChangeReportConfigurations, text));
  EXPECT_EQ(text, std::string(5000, 'c'));
  // The output is filled in advance so the check proves Read writes the empty text rather than
  // leaving the string alone.
  text = "stale";
  EXPECT_TRUE(Blob::Read(7, text));
  EXPECT_EQ(text, "");
  Blob::Delete(Blob::INISettings);
  // Deleting an absent kind changes nothing, so the count falls from 3 to 2 only once.
  Blob::Delete(Blob::INISettings);
  EXPECT_FALSE(Blob::Read(Blob::INISettings, text));
  EXPECT_EQ(Blocks(Kdbs_Blob).size(), 2u);
}

// The plain size is 7 plus the text length up to 100 bytes: "" gives 7 and 100 bytes give 107. At
// 101 bytes the block is packed and must come out below 7 + 101 = 108.
TEST_F(BlobTest, SizesFollowThePackingRule) {
  struct Case {
    std::string text;
    int size;  // -1: packed, smaller than plain
  } cases[] = {{"", 7}, {std::string(100, 'a'), 107}, {std::string(101, 'a'), -1}};
  for (const auto& c : cases) {
    Blob::Save(Blob::INISettings, c.text);
    auto blobs = Blocks(Kdbs_Blob);
    // Each case saves INISettings again, which replaces the earlier block, so there is one block
    // in every round.
    ASSERT_EQ(blobs.size(), 1u);
    int size = kdb_sBlockSize(blobs[0]);
    if (c.size >= 0)
      EXPECT_EQ(size, c.size);
    else
      EXPECT_LT(size, 7 + static_cast<int>(c.text.size()));
    // The kind is read back from the block whether or not its text was packed.
    EXPECT_EQ(Blob::BlockKind(blobs[0]), Blob::INISettings);
  }
}

TEST_F(BlobTest, KindNamesAndSnapshots) {
  EXPECT_STREQ(Blob::KindName(0), "ChangeReportConfigurations");
  EXPECT_STREQ(Blob::KindName(1), "INISettings");
  // Index 2 is past the two known kinds and gives "INVALID".
  EXPECT_STREQ(Blob::KindName(2), "INVALID");
  Blob::Save(Blob::INISettings, "global");
  Kdb::Snapshot s;
  Kdb::Snapshot::Create(s, "one", "");
  EXPECT_EQ(Blocks(Kdbs_Blob).size(), 1u);  // not copied
  // The blob saved before the snapshot is still read after the switch, so blobs are not bound to
  // one snapshot.
  s.MakeCurrent();
  std::string text;
  EXPECT_TRUE(Blob::Read(Blob::INISettings, text));
  EXPECT_EQ(text, "global");
}

}  // namespace

namespace {

// A version-2 block header holds no snapshot word: a blob saved by one run
// must be found by the next, and each save replace the one before.
class BlobVersion2Test : public kdbtest::TempDirTest {};

TEST_F(BlobVersion2Test, FoundAfterReopenAndReplacedBySave) {
  const std::string file = path("v2.kdc");
  ASSERT_EQ(kdb_sDbCreateSL(file.c_str(), 19, 5), Kdb_Okay);
  // Any open store is closed first, so each Save is checked by a fresh open of the file.
  auto reopen = [&](KdbStore*& store) {
    if (store) kdb_sDbClose(store);
    store = nullptr;
    ASSERT_EQ(kdb_sDbOpen(file.c_str(), &store, 0, 0), Kdb_Okay);
  };
  // Counts the blob blocks through the raw store, independent of Blob.
  auto count = [](KdbStore* store) {
    std::vector<KdbBlock*> blocks;
    kdb_sBlockCollectAll(store, blocks, Kdbs_Blob);
    return blocks.size();
  };
  KdbStore* store = nullptr;
  std::string text;
  for (const char* value : {"one", "two", "three"}) {
    reopen(store);
    ASSERT_EQ(Blob::Save(store, Blob::INISettings, value), Kdb_Okay);
    reopen(store);
    EXPECT_TRUE(Blob::Read(store, Blob::INISettings, text));
    EXPECT_EQ(text, value);
    // Three saves, each followed by a reopen, still leave one block.
    EXPECT_EQ(count(store), 1u);
  }
  ASSERT_EQ(Blob::Delete(store, Blob::INISettings), Kdb_Okay);
  reopen(store);
  // After the delete and a reopen the kind is gone.
  EXPECT_FALSE(Blob::Read(store, Blob::INISettings, text));
  kdb_sDbClose(store);
}

}  // namespace
