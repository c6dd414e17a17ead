// MD5 against the test suite of RFC 1321, whole and fed in pieces.
#include "util/text/md5.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Vector {
    const char* text;
    const char* digest;
};

const Vector kRfcSuite[] = {
    {"", "D41D8CD98F00B204E9800998ECF8427E"},
    {"a", "0CC175B9C0F1B6A831C399E269772661"},
    {"abc", "900150983CD24FB0D6963F7D28E17F72"},
    {"message digest", "F96B697D7CB7938D525A2F31AAF161D0"},
    {"abcdefghijklmnopqrstuvwxyz", "C3FCD3D76192E4007DFB496CCA67E13B"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
     "D174AB98D277D9F5A5611C2C9F419D9F"},
    {"1234567890123456789012345678901234567890"
     "1234567890123456789012345678901234567890",
     "57EDF4A22BE3C955AC49DA2E2107B67A"},
};

TEST(Md5Test, RfcSuite) {
    for (const Vector& v : kRfcSuite) {
        EXPECT_EQ(md5Hex(v.text), v.digest) << v.text;
        // Fed one byte at a time: the block buffering must not change the result.
        Md5 md5;
        for (const char* p = v.text; *p; ++p)
            md5.Update(p, 1);
        const Md5Digest digest = md5.Final();
        EXPECT_EQ(digest, md5Digest(v.text)) << v.text;
    }
}

TEST(Md5Test, PaddingBoundaries) {
    // 55, 56 and 64 bytes put the length word in this block, force a new one,
    // and fill a block exactly.
    for (size_t n : {55u, 56u, 63u, 64u, 65u, 1000u}) {
        const std::string text(n, 'x');
        Md5 split;
        split.Update(text.data(), n / 3);
        split.Update(text.data() + n / 3, n - n / 3);
        EXPECT_EQ(split.Final(), md5Digest(text)) << n;
    }
    EXPECT_EQ(md5Hex(std::string(56, 'a')), "3B0C8AC703F828B04C6C197006D17218");
}

TEST(Md5Test, ShortenedHex) {
    EXPECT_EQ(md5Hex("abc", 8), "900150983CD24FB0");
    EXPECT_EQ(md5Hex("abc", 0), "");
    EXPECT_EQ(md5Hex("abc", 99).size(), 32u);
}

}  // namespace
