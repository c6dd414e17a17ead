/*
 * Exercises the packed text field: byte 0 is the packing flag (0 plain, 1 compressed) and bytes 1
 * to 4 hold the text's length, most significant byte first, followed by the stored bytes. The
 * writer appends to an existing string, the size function predicts the field's exact length, and
 * the reader returns the text plus how many bytes it used. Truncated fields and unknown flags give
 * Kdb_DBCorrupt, while a compressed stream that fails to inflate to the stated length gives
 * Kdb_Okay with an empty text.
 */
#include "kdb/store/kdb_packed.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "kdb/store/kdb_status.h"

namespace {

// Views the string's storage as the unsigned bytes the reader takes, without copying.
const unsigned char* bytes(const std::string& s) { return reinterpret_cast<const unsigned char*>(s.data()); }

std::string randomText(size_t n) {
  // A fixed seed gives the same bytes on every run; such bytes do not shrink, so they stay plain.
  std::mt19937 gen(42);
  std::string s(n, '\0');
  for (char& c : s) c = static_cast<char>(gen());
  return s;
}

TEST(PackedText, ChoosesPlainOrCompressedAndRoundTrips) {
  struct Case {
    std::string text;
    int packing;
  };
  const Case cases[] = {
      {"", 0},
      {std::string(100, 'a'), 0},      // 100 bytes or fewer stay plain
      {std::string(101, 'a'), 1},      // compresses well
      {randomText(5000), 0},           // does not shrink
      {std::string(70000, 'q') + randomText(300), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.size());
    // The prefix shows that the writer appends after existing content; erasing its 6 bytes leaves
    // only the field.
    std::string field = "prefix";
    kdbPackedTextWrite(field, c.text);
    field.erase(0, 6);
    EXPECT_EQ(field[0], c.packing);
    EXPECT_EQ(static_cast<int>(field.size()), kdbPackedTextSize(c.text));
    // The length is stored most significant byte first; for 70000 + 300 = 70300 = 0x1129C the
    // bytes are 0x00, 0x01, 0x12, 0x9C.
    EXPECT_EQ(field.substr(1, 4), (std::string{static_cast<char>(c.text.size() >> 24),
                                               static_cast<char>(c.text.size() >> 16),
                                               static_cast<char>(c.text.size() >> 8),
                                               static_cast<char>(c.text.size())}));
    // Bytes after the field must not be consumed, so the used count stays 8 short of the whole
    // buffer.
    field += "trailing";
    // Starts from "old" to show that a read replaces the output rather than appending to it.
    std::string text = "old";
    int used = -1;
    EXPECT_EQ(kdbPackedTextRead(bytes(field), static_cast<int>(field.size()), &text, &used), Kdb_Okay);
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(used, static_cast<int>(field.size()) - 8);
  }
}

TEST(PackedText, DamagedFieldsGiveAStatusOrAnEmptyText) {
  std::string good;
  kdbPackedTextWrite(good, std::string(1000, 'x'));
  ASSERT_EQ(good[0], 1);
  std::string text;
  int used = 0;
  // Every truncation of the field is corrupt.
  for (size_t len = 0; len < good.size(); ++len)
    EXPECT_EQ(kdbPackedTextRead(bytes(good), static_cast<int>(len), &text, &used), Kdb_DBCorrupt) << len;

  // A stream that inflates to another length, or not at all: empty text, the
  // field's extent still known.
  std::string wrongLength = good;
  // Byte 4 is the lowest length byte, so the field now claims 1001 bytes while the stream inflates
  // to 1000.
  wrongLength[4] = static_cast<char>(wrongLength[4] + 1);
  std::string broken = good;
  // Byte 12 lies inside the compressed stream after the 5-byte header, so the stream no longer
  // inflates.
  broken[12] = static_cast<char>(broken[12] ^ 0x55);
  std::string huge = good;
  // A length of 0x7FFFFFFF must not be honoured either; the read still succeeds with an empty
  // text.
  huge.replace(1, 4, "\x7f\xff\xff\xff");
  for (const std::string& f : {wrongLength, broken, huge}) {
    text = "old";
    EXPECT_EQ(kdbPackedTextRead(bytes(f), static_cast<int>(f.size()), &text, &used), Kdb_Okay);
    EXPECT_EQ(text, "");
    // Even with the text dropped, used covers the whole field so a caller can step past it.
    EXPECT_EQ(used, static_cast<int>(good.size()));
  }

  std::string unknown = good;
  // Only flags 0 and 1 are known; 2 is corrupt.
  unknown[0] = 2;
  EXPECT_EQ(kdbPackedTextRead(bytes(unknown), static_cast<int>(unknown.size()), &text, &used), Kdb_DBCorrupt);
  // A plain field whose length byte says 9 but which carries only 3 bytes; the test expects used
  // to be 0 after this failed read.
  std::string plainTooLong = std::string("\0\0\0\0\x09", 5) + "abc";
  EXPECT_EQ(kdbPackedTextRead(bytes(plainTooLong), 8, &text, &used), Kdb_DBCorrupt);
  EXPECT_EQ(used, 0);
}

}  // namespace
