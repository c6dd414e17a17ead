/*
 * Checks the growable string buffer: how its capacity grows, appending and prepending texts,
 * characters and numbers, how a second buffer appended into the first is disposed of, and how null
 * buffers and null texts are handled. It also covers the in-place growth of plain heap texts and
 * the number formatters that share one static buffer. Buffers are released with allocstrDelete;
 * texts from allocstrDecode or the allocstrText calls are released with memFree.
 */
#include <gtest/gtest.h>

#include <string>

#include "util/memory/allocstr.h"
#include "util/memory/mem.h"

namespace {

TEST(Allocstr, GrowthRule) {
  // A requested minimum of 0 still yields capacity 10, while a minimum of 50 is kept exactly, as
  // the second buffer below shows.
  Allocstr* s = allocstrNewMin(0);
  EXPECT_EQ(s->capacity, 10);
  EXPECT_EQ(allocstrLength(s), 0);
  allocstrAppend(s, "123456789");  // needed 10: fits
  EXPECT_EQ(s->capacity, 10);
  allocstrAppendChar(s, '0');  // needed 11: 11 + 10
  EXPECT_EQ(s->capacity, 21);
  EXPECT_STREQ(allocstrPeek(s), "1234567890");
  // The length goes from 10 to 10 + 189 = 199, and the need counts the terminating byte: 199 + 1 =
  // 200.
  allocstrAppend(s, std::string(189, 'x').c_str());  // needed 200: 200 + 20
  EXPECT_EQ(s->capacity, 220);
  EXPECT_EQ(allocstrLength(s), 199);
  allocstrDelete(s);

  Allocstr* big = allocstrNewMin(50);
  EXPECT_EQ(big->capacity, 50);
  allocstrDelete(big);
}

TEST(Allocstr, AppendsAndPrepends) {
  Allocstr* s = allocstrNew();
  allocstrAppend(s, "mid");
  // Null texts are ignored here and in the prepend calls below, so the content stays as it was.
  allocstrAppend(s, nullptr);
  // Only the first 3 bytes, dle, are added, which completes middle.
  allocstrAppendN(s, "dle-ignored", 3);
  allocstrAppendInt(s, -42);
  allocstrPrepend(s, "<");  // fits: moves the text up
  allocstrPrependChar(s, '[');
  EXPECT_STREQ(allocstrPeek(s), "[<middle-42");
  allocstrPrepend(s, "a longer prefix that forces growth ");
  allocstrPrepend(s, nullptr);
  EXPECT_STREQ(allocstrPeek(s), "a longer prefix that forces growth [<middle-42");
  EXPECT_GE(s->capacity, allocstrLength(s) + 1);

  Allocstr* other = allocstrNew();
  allocstrAppend(other, "!tail");
  allocstrAppendBuf(s, other);  // disposes of other (ASan checks the free)
  EXPECT_STREQ(allocstrPeek(s), "a longer prefix that forces growth [<middle-42!tail");

  EXPECT_EQ(allocstrReset(s), s);
  EXPECT_EQ(allocstrLength(s), 0);
  EXPECT_STREQ(allocstrPeek(s), "");
  char* text = allocstrDecode(s);  // header gone, text is ours
  EXPECT_STREQ(text, "");
  memFree(text, "test");
}

TEST(Allocstr, NullBuffers) {
  EXPECT_EQ(allocstrPeek(nullptr), nullptr);
  EXPECT_EQ(allocstrLength(nullptr), 0);
  EXPECT_EQ(allocstrDelete(nullptr), nullptr);
  EXPECT_EQ(allocstrDecode(nullptr), nullptr);
  allocstrAppend(nullptr, "x");
  Allocstr* fresh = allocstrReset(nullptr);
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->capacity, 10);
  Allocstr* other = allocstrNew();
  allocstrAppendBuf(nullptr, other);  // still disposes of other
  allocstrDelete(fresh);
}

TEST(Allocstr, PlainTextsGrowInPlace) {
  char* text = nullptr;
  allocstrTextAppend(&text, "ab");
  allocstrTextAppend(&text, nullptr);
  allocstrTextAppendChar(&text, 'c');
  allocstrTextAppendN(&text, "defgh", 2);
  allocstrTextPrepend(&text, ">>");
  allocstrTextPrepend(&text, nullptr);
  EXPECT_STREQ(text, ">>abcde");
  memFree(text, "test");
  char* fromNull = nullptr;
  allocstrTextPrepend(&fromNull, "p");
  EXPECT_STREQ(fromNull, "p");
  memFree(fromNull, "test");
}

TEST(Allocstr, NumberTextsShareOneBuffer) {
  EXPECT_STREQ(allocstrStrBinary(5), "0b101");
  EXPECT_STREQ(allocstrStrBinary(0), "0b0");
  // The top bit alone gives all 32 binary digits, while 0 gives the single digit 0.
  EXPECT_STREQ(allocstrStrBinary(0x80000000u), ("0b1" + std::string(31, '0')).c_str());
  EXPECT_STREQ(allocstrStrInt(-7), "-7");
  EXPECT_STREQ(allocstrStrHex(255), "0xff");
  EXPECT_STREQ(allocstrStrReal(0.5), "0.5");
  // Each call overwrites the previous result, so a caller must copy a text before making the next
  // call.
  const char* a = allocstrStrInt(1);
  const char* b = allocstrStrInt(2);
  EXPECT_EQ(a, b);  // one shared buffer
}

}  // namespace
