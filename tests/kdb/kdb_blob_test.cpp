// Blobs in a real database: one block per kind, plain storage up to 100
// bytes, round trips across reopen and snapshot switches.
#include <gtest/gtest.h>

#include "kdb/kdb_blob.h"
#include "kdb_objects_support.h"

namespace {

using Kdb::Blob;

class BlobTest : public kdbtest::ObjectsTest {};

TEST_F(BlobTest, SaveReadDeleteAcrossReopen) {
  std::string text;
  EXPECT_FALSE(Blob::Read(Blob::INISettings, text));
  Blob::Save(Blob::INISettings, "first");
  Blob::Save(Blob::INISettings, "second");
  Blob::Save(Blob::ChangeReportConfigurations, std::string(5000, 'c'));
  Blob::Save(7, "");
  auto blobs = Blocks(Kdbs_Blob);
  ASSERT_EQ(blobs.size(), 3u);
  for (KdbBlock* b : blobs) EXPECT_EQ(kdb_sBlockExtra(b), -1);

  Reopen();
  EXPECT_TRUE(Blob::Read(Blob::INISettings, text));
  EXPECT_EQ(text, "second");
  EXPECT_TRUE(Blob::Read(Blob::ChangeReportConfigurations, text));
  EXPECT_EQ(text, std::string(5000, 'c'));
  text = "stale";
  EXPECT_TRUE(Blob::Read(7, text));
  EXPECT_EQ(text, "");
  Blob::Delete(Blob::INISettings);
  Blob::Delete(Blob::INISettings);
  EXPECT_FALSE(Blob::Read(Blob::INISettings, text));
  EXPECT_EQ(Blocks(Kdbs_Blob).size(), 2u);
}

TEST_F(BlobTest, SizesFollowThePackingRule) {
  struct Case {
    std::string text;
    int size;  // -1: packed, smaller than plain
  } cases[] = {{"", 7}, {std::string(100, 'a'), 107}, {std::string(101, 'a'), -1}};
  for (const auto& c : cases) {
    Blob::Save(Blob::INISettings, c.text);
    auto blobs = Blocks(Kdbs_Blob);
    ASSERT_EQ(blobs.size(), 1u);
    int size = kdb_sBlockSize(blobs[0]);
    if (c.size >= 0)
      EXPECT_EQ(size, c.size);
    else
      EXPECT_LT(size, 7 + static_cast<int>(c.text.size()));
    EXPECT_EQ(Blob::BlockKind(blobs[0]), Blob::INISettings);
  }
}

TEST_F(BlobTest, KindNamesAndSnapshots) {
  EXPECT_STREQ(Blob::KindName(0), "ChangeReportConfigurations");
  EXPECT_STREQ(Blob::KindName(1), "INISettings");
  EXPECT_STREQ(Blob::KindName(2), "INVALID");
  Blob::Save(Blob::INISettings, "global");
  Kdb::Snapshot s;
  Kdb::Snapshot::Create(s, "one", "");
  EXPECT_EQ(Blocks(Kdbs_Blob).size(), 1u);  // not copied
  s.MakeCurrent();
  std::string text;
  EXPECT_TRUE(Blob::Read(Blob::INISettings, text));
  EXPECT_EQ(text, "global");
}

}  // namespace
