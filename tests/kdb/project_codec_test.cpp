// The PROJECT and PROJECT2 payloads and the value encodings, on plain bytes.
#include <gtest/gtest.h>

#include <zlib.h>

#include <optional>
#include <string>
#include <vector>

#include "kdb/objects/kdb_project.h"
#include "kdb/objects/kdb_project2.h"

namespace {

using Bytes = std::vector<unsigned char>;

// pos starts at the first byte and moves forward as each decoder reads; end is one past the last
// byte.
KdbPCursor cursorOf(const Bytes& b) { return {b.data(), b.data() + b.size()}; }

TEST(ProjectValues, StringsKeepNullAndEmptyApart) {
  Bytes b;
  // Null and empty encode to different bytes, so they decode apart, and the three reads use up the
  // whole buffer.
  kdb_pEncodeString(b, nullptr);
  kdb_pEncodeString(b, "");
  kdb_pEncodeString(b, "abc");
  EXPECT_EQ(b, (Bytes{0, 0, 0, 1, 'a', 'b', 'c', 0}));
  KdbPCursor c = cursorOf(b);
  EXPECT_EQ(kdb_pDecodeString(&c), std::nullopt);
  EXPECT_EQ(kdb_pDecodeString(&c), std::optional<std::string>(""));
  EXPECT_EQ(kdb_pDecodeString(&c), std::optional<std::string>("abc"));
  EXPECT_EQ(c.pos, c.end);
}

TEST(ProjectValues, ListsAndTruncatedData) {
  const char* items[] = {"x", nullptr, ""};
  const int ints[] = {-1, 7, 0x01020304};
  Bytes b;
  // String and int lists each carry their item count, and a null item survives a round trip as
  // nullopt.
  kdb_pEncodeStringList(b, items, 3);
  kdb_pEncodeIntList(b, ints, 3);
  KdbPCursor c = cursorOf(b);
  auto strings = kdb_pDecodeStringList(&c);
  ASSERT_EQ(strings.size(), 3u);
  EXPECT_EQ(strings[0], std::optional<std::string>("x"));
  EXPECT_EQ(strings[1], std::nullopt);
  EXPECT_EQ(strings[2], std::optional<std::string>(""));
  EXPECT_EQ(kdb_pDecodeIntList(&c), (std::vector<int>{-1, 7, 0x01020304}));

  // A count far beyond the data stops at the end of the data.
  Bytes huge = {0xFF, 0xFF, 0xFF, 0xFF, 'a', 0};
  KdbPCursor h = cursorOf(huge);
  // Only two bytes follow the huge count: one terminated string fits, and no int is read.
  EXPECT_EQ(kdb_pDecodeStringList(&h).size(), 1u);
  KdbPCursor h2 = cursorOf(huge);
  EXPECT_EQ(kdb_pDecodeIntList(&h2).size(), 0u);
  // A text without its terminator is no text; missing cursors read nothing.
  Bytes open = {'a', 'b'};
  KdbPCursor o = cursorOf(open);
  // A text with no terminator decodes as nullopt.
  EXPECT_EQ(kdb_pDecodeString(&o), std::nullopt);
  // A null cursor gives 0 for an int and an empty list.
  EXPECT_EQ(kdb_pDecodeInt(nullptr), 0);
  EXPECT_TRUE(kdb_pDecodeStringList(nullptr).empty());
}

// A settings record with files and project attributes, built without a database.
KdbPSettings makeSettings(const std::vector<int>& projectIds, size_t dataLength) {
  KdbPSettings s;
  KdbPFile* f = s.FileAdd("/src/a.c");
  // The per-file attribute is 4 bytes with its terminator, so its id 255 and length 4 never force
  // a wider field.
  kdb_pAttributeAllocate(&f->attributes, 255, "lib", 4);
  Bytes data(dataLength, 'x');
  // Every project attribute holds dataLength copies of 'x', so dataLength alone decides the length
  // width.
  for (int id : projectIds) kdb_pAttributeAllocate(&s.project, id, data.data(), static_cast<int>(data.size()));
  return s;
}

TEST(ProjectBlock, WidthsFollowIdsCountsAndLengths) {
  struct Case {
    std::vector<int> ids;
    size_t length;
    int W, L;
  } cases[] = {
      {{0, 1, 2}, 3, 1, 1},
      {{502, 503, 507}, 10, 2, 1},  // ids up to 507, short data
      {{7}, 300, 1, 2},
      {{}, 0, 1, 1},
  };
  for (const Case& c : cases) {
    Bytes b = makeSettings(c.ids, c.length).EncodeBlock();
    ASSERT_GE(b.size(), 6u);
    // Byte 4 is the width of ids and counts, and byte 5 is the width of lengths: ids up to 507
    // need W = 2, a 300-byte value needs L = 2, and small ids, short data or no attributes keep
    // both at 1.
    EXPECT_EQ(b[4], c.W) << c.ids.size();
    EXPECT_EQ(b[5], c.L) << c.length;
  }
  // 300 attributes with small ids: the count needs two bytes, and gets them.
  KdbPSettings many;
  // Ids repeat (i % 200), yet decoding keeps all 300 attributes rather than merging duplicates.
  for (int i = 0; i < 300; ++i) kdb_pAttributeAllocate(&many.project, i % 200, "v", 1);
  Bytes b = many.EncodeBlock();
  EXPECT_EQ(b[4], 2);
  KdbPSettings back;
  ASSERT_TRUE(back.DecodeBlock(b.data(), b.size()));
  EXPECT_EQ(back.project.items.size(), 300u);
}

TEST(ProjectBlock, LayoutAndRoundTrip) {
  KdbPSettings s;
  KdbPFile* f = s.FileAdd("/src/b.c");
  kdb_pAttributeAllocate(&f->attributes, 255, "L", 1);
  kdb_pAttributeAllocate(&s.project, 1, "\x05", 1);
  kdb_pAttributeAllocate(&s.project, 2, "ab", 2);
  // Expected size 6 + 9 ("/src/b.c" plus terminator) + 4 data bytes + 2 * 3 + 1 + 1 = 27.
  Bytes b = s.EncodeBlock();
  // 6 + (name + 1) + data + (W + L) * attributes + W * files + W.
  EXPECT_EQ(b.size(), 6u + 9 + 4 + 2 * 3 + 1 + 1);
  Bytes expected = {0, 0, 0, 1, 1, 1};
  for (char ch : std::string("/src/b.c")) expected.push_back(ch);
  expected.insert(expected.end(), {0, 1, 255, 1, 'L'});
  // Newest attribute first, then the others from the oldest on.
  expected.insert(expected.end(), {2, 2, 2, 'a', 'b', 1, 1, 5});
  EXPECT_EQ(b, expected);

  KdbPSettings back;
  ASSERT_TRUE(back.DecodeBlock(b.data(), b.size()));
  ASSERT_EQ(back.byName.size(), 1u);
  EXPECT_EQ(back.byName.begin()->second->attributes.items[0].data, Bytes{'L'});
  ASSERT_NE(back.project.find(1), nullptr);
  EXPECT_EQ(back.project.find(2)->data, (Bytes{'a', 'b'}));
  // Each save moves an owner's attributes round by one place.
  Bytes again = back.EncodeBlock();
  // Re-encoding keeps the size but changes the bytes, because each save rotates the attribute
  // order.
  EXPECT_EQ(again.size(), b.size());
  EXPECT_NE(again, b);
}

TEST(ProjectBlock, DamagedPayloadsAreRejected) {
  Bytes good = makeSettings({1, 2}, 5).EncodeBlock();
  // Every strict prefix of a valid block must fail to decode.
  for (size_t cut = 0; cut < good.size(); ++cut) {
    KdbPSettings s;
    EXPECT_FALSE(s.DecodeBlock(good.data(), cut)) << cut;
  }
  Bytes badWidth = good;
  // A width byte other than 1 or 2, here 9, is rejected.
  badWidth[4] = 9;
  KdbPSettings s;
  EXPECT_FALSE(s.DecodeBlock(badWidth.data(), badWidth.size()));
  Bytes trailing = good;
  // One extra byte also fails, so decoding must consume the input exactly.
  trailing.push_back(0);
  KdbPSettings t;
  EXPECT_FALSE(t.DecodeBlock(trailing.data(), trailing.size()));
}

Kdb::Project sampleProject() {
  Kdb::Project p;
  // The nullopt key is the project entry; named keys are per-file entries.
  auto& project = p.files[std::nullopt].resources;
  project["Empty"].name = "Empty";
  project["List"].name = "List";
  // A null value, an empty value and a 300-byte value, which forces a 2-byte length field.
  project["List"].values = {std::string("a"), std::nullopt, std::string(""), std::string(300, 'v')};
  auto& entry = p.files[std::string("src/m.c")];
  entry.name = std::string("src/m.c");
  entry.resources["Library"].name = "Library";
  entry.resources["Library"].values = {std::string("Standard")};
  return p;
}

TEST(Project2Data, RoundTripKeepsEmptyResourcesAndMissingValues) {
  Kdb::Project p = sampleProject();
  Bytes data = p.EncodeData();
  // Entry count 2; widths: name+1 (8) 1, resources 1, key 1, values 1, value+1 (301) 2.
  EXPECT_EQ(Bytes(data.begin(), data.begin() + 9), (Bytes{0, 0, 0, 2, 1, 1, 1, 1, 2}));
  Kdb::Project back;
  // Cleared so that the lookups below can only find entries the decoder created.
  back.files.clear();
  ASSERT_TRUE(back.DecodeData(data.data(), data.size()));
  auto& project = back.files.at(std::nullopt).resources;
  EXPECT_TRUE(project.at("Empty").values.empty());
  EXPECT_EQ(project.at("List").values, p.files.at(std::nullopt).resources.at("List").values);
  EXPECT_EQ(back.files.at(std::string("src/m.c")).resources.at("Library").values[0], std::string("Standard"));
  // Five values in all: four in List and one in Library; Empty adds none.
  EXPECT_EQ(back.valuesRead, 5);
  // Encoding is deterministic, so decoded data re-encodes to the same bytes.
  EXPECT_EQ(back.EncodeData(), data);
}

TEST(Project2Data, PayloadCompressesAndRejectsDamage) {
  Bytes data = sampleProject().EncodeData();
  // Byte 0 is the compression flag, 1 here, and bytes 1 to 4 hold the uncompressed length
  // big-endian.
  Bytes payload = Kdb::Project::PackPayload(data);
  ASSERT_GT(payload.size(), 5u);
  EXPECT_EQ(payload[0], 1);
  EXPECT_EQ((payload[1] << 24 | payload[2] << 16 | payload[3] << 8 | payload[4]), static_cast<int>(data.size()));
  Bytes out;
  ASSERT_TRUE(Kdb::Project::UnpackPayload(payload.data(), payload.size(), out));
  EXPECT_EQ(out, data);

  // Stored without compression.
  Bytes plain = {0, 0, 0, 0, 3, 'a', 'b', 'c'};
  // Flag 0 stores the data as it is, with the length still in bytes 1 to 4.
  ASSERT_TRUE(Kdb::Project::UnpackPayload(plain.data(), plain.size(), out));
  EXPECT_EQ(out, (Bytes{'a', 'b', 'c'}));

  // A corrupted zlib byte, a length off by one, an oversized length, plain data shorter than its
  // length and an unknown flag must all fail.
  Bytes flipped = payload;
  flipped[8] ^= 0xFF;
  Bytes wrongLength = payload;
  wrongLength[4] += 1;
  Bytes hugeLength = payload;
  hugeLength[1] = 0x7F;
  Bytes shortPlain = {0, 0, 0, 0, 9, 'a'};
  Bytes badFlag = payload;
  badFlag[0] = 2;
  for (const Bytes* bad : {&flipped, &wrongLength, &hugeLength, &shortPlain, &badFlag}) {
    EXPECT_FALSE(Kdb::Project::UnpackPayload(bad->data(), bad->size(), out));
  }
  // A payload shorter than its 5-byte header fails too.
  EXPECT_FALSE(Kdb::Project::UnpackPayload(payload.data(), 3, out));
}

TEST(Project2Data, TruncatedDataFails) {
  Bytes data = sampleProject().EncodeData();
  // Every strict prefix of valid data must fail to decode.
  for (size_t cut = 0; cut < data.size(); ++cut) {
    Kdb::Project p;
    EXPECT_FALSE(p.DecodeData(data.data(), cut)) << cut;
  }
}

}  // namespace
