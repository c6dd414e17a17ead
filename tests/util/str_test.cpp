/*
 * Exercises the null-tolerant wrappers around C library string comparison, search, copy and case
 * routines. Across the compare family, a null text sorts before every text, and a null search or
 * copy argument gives null or 0. Functions that allocate return texts that Owned releases with
 * memFree. The Temp variants return results that stay valid until the next call of their kind.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "util/memory/mem.h"
#include "util/text/str.h"

namespace {

// Reduces a comparison to -1, 0 or 1, so a case only states the sign; for example sign(-7) is 0 -
// 1 = -1.
int sign(int v) { return (v > 0) - (v < 0); }

// Owns a tagged text handed back by the module.
struct Owned {
  // Holds a result of strReplace, strReplaceFree or strRemove, or null, and passes it to memFree
  // when the holder leaves scope, once per loop pass below.
  char* p;
  explicit Owned(char* text) : p(text) {}
  ~Owned() { memFree(p, "test"); }
  // A null result prints as "<null>", so std::string is never built from a null pointer.
  std::string str() const { return p ? p : "<null>"; }
};

TEST(Str, CompareFamilyPutsNullFirst) {
  using Cmp = int (*)(const char*, const char*);
  // All four comparers must place null before the empty text and treat two nulls as equal.
  for (Cmp cmp : {strCmp, strICmp, strCmpNoCase, strCmpDict}) {
    EXPECT_LT(cmp(nullptr, ""), 0);
    EXPECT_GT(cmp("", nullptr), 0);
    EXPECT_EQ(cmp(nullptr, nullptr), 0);
  }
  EXPECT_LT(strNCmp(nullptr, "a", 3), 0);
  EXPECT_GT(strNICmp("a", nullptr, 3), 0);
  EXPECT_EQ(strNCmpNoCase(nullptr, nullptr, 3), 0);
  EXPECT_LT(strCmpIgnore(nullptr, "", nullptr), 0);
  EXPECT_LT(strCmpIgnore(nullptr, "", ""), 0);
}

TEST(Str, ComparesMatchTheCLibrary) {
  // Byte 0xE9 read as unsigned is 233, which is above 'a' (97); read as a signed char it would be
  // negative and sort first.
  EXPECT_GT(strCmp("\xe9", "a"), 0);  // bytes compare unsigned, as strcmp
  EXPECT_EQ(strICmp("HeLLo", "hello"), 0);
  EXPECT_LT(strICmp("apple", "BANANA"), 0);
  EXPECT_EQ(strNCmp("abcX", "abcY", 3), 0);
  EXPECT_EQ(strNICmp("ABCx", "abcy", 3), 0);
  EXPECT_NE(strNICmp("ABCx", "abcy", 4), 0);
  // A zero length compares nothing, so any two texts compare equal.
  EXPECT_EQ(strNCmp("a", "b", 0), 0);
}

TEST(Str, DictionaryOrderIsTotal) {
  // Dictionary order compares letters without case first and uses case only to break a tie, with
  // uppercase first and exactly -1 or 1 returned. So "Abc" is below "abd" because 'c' < 'd'.
  EXPECT_EQ(strCmpDict("Abc", "abc"), -1);
  EXPECT_EQ(strCmpDict("abc", "Abc"), 1);
  EXPECT_LT(strCmpDict("abc", "abd"), 0);
  EXPECT_LT(strCmpDict("Abc", "abd"), 0);
  EXPECT_EQ(strCmpDict("aBc", "aBc"), 0);
  EXPECT_EQ(strCmpDict("abC", "abc"), -1);
}

// strCmpIgnore skips characters from the set only where the texts disagree. With a null or empty
// set, "a_b" sorts below "ab" because '_' (95) is below 'b' (98). With a nonempty set, a trailing
// ignored character or a null text against an empty one compares equal.
TEST(Str, IgnoreSetSkipsAtMismatch) {
  struct Case {
    const char *a, *b, *ignore;
    int sign;
  } cases[] = {
      {"a_b", "ab", "_", 0},   {"ab", "a_b", "_", 0},    {"a_b", "ab", nullptr, -1},
      {"a_b", "ab", "", -1},    {"a_c", "ab", "_", 1},    {"a-b_c", "abc", "_-", 0},
      {nullptr, "", "_", 0},   {"_", nullptr, "_", 0},   {"ab_", "ab", "_", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(sign(strCmpIgnore(c.a, c.b, c.ignore)), c.sign)
        << (c.a ? c.a : "NULL") << " vs " << (c.b ? c.b : "NULL");
  }
}

// A result of 0 means the first text is a prefix of the second, and a null or empty first text is
// a prefix of anything. Otherwise the result is the byte difference at the mismatch, such as 'c' -
// 0 for "abc" against "ab". A nonempty text against an empty or null one gives 1.
TEST(Str, PrefixCompares) {
  EXPECT_EQ(strPrefixCmp("", "x"), 0);
  EXPECT_EQ(strPrefixCmp(nullptr, "x"), 0);
  EXPECT_EQ(strPrefixCmp("x", ""), 1);
  EXPECT_EQ(strPrefixCmp("x", nullptr), 1);
  EXPECT_EQ(strPrefixCmp("ab", "abc"), 0);
  EXPECT_EQ(strPrefixCmp("abc", "ab"), 'c');
  EXPECT_EQ(strPrefixCmp("abd", "abc"), 1);
  EXPECT_EQ(strPrefixCmp("Ab", "abc"), 'A' - 'a');
  EXPECT_EQ(strIPrefixCmp("Ab", "abc"), 0);
  EXPECT_EQ(strPrefixCmpIgnore("a_b", "abc", "_"), 0);
  EXPECT_NE(strPrefixCmpIgnore("a_b", "abc", ""), 0);
  EXPECT_EQ(strIPrefixCmpIgnore("A_B", "abc", "_"), 0);
  EXPECT_NE(strIPrefixCmpIgnore("A_D", "abc", "_"), 0);
}

TEST(Str, NullSafeWrappers) {
  char buf[16] = "ab";
  EXPECT_EQ(strCat(nullptr, "x"), nullptr);
  EXPECT_EQ(strCat(buf, nullptr), nullptr);
  EXPECT_STREQ(strCat(buf, "cd"), "abcd");
  // A zero count returns null and leaves buf as "abcd", which the next append extends to "abcdxy".
  EXPECT_EQ(strNCat(buf, "xyz", 0), nullptr);
  EXPECT_STREQ(strNCat(buf, "xyz", 2), "abcdxy");
  EXPECT_EQ(strNCpy(buf, "q", -1), nullptr);
  EXPECT_STREQ(strCpy(buf, "q"), "q");
  EXPECT_EQ(strCpy(nullptr, "q"), nullptr);
  EXPECT_EQ(strLen(nullptr), 0);
  EXPECT_EQ(strLen("abc"), 3);
  EXPECT_EQ(strChr(nullptr, 'a'), nullptr);
  EXPECT_EQ(strStr("abc", nullptr), nullptr);
  EXPECT_EQ(strAtol(nullptr), 0);
  EXPECT_EQ(strAtol("-42x"), -42);
  EXPECT_DOUBLE_EQ(strAtof("2.5"), 2.5);
  EXPECT_EQ(strEnd(nullptr), nullptr);
  // The End searches return the address of the terminating NUL instead of null when nothing is
  // found, which here is t + 5. The last '.' is at t + 3.
  const char* t = "a.b.c";
  EXPECT_EQ(strEnd(t), t + 5);
  EXPECT_EQ(strChrEnd(t, 'x'), t + 5);
  EXPECT_EQ(strRChrEnd(t, '.'), t + 3);
  EXPECT_EQ(strPbrkEnd(t, "xy"), t + 5);
  EXPECT_EQ(strPbrkEnd(nullptr, "xy"), nullptr);
  EXPECT_EQ(strFind(t, "b."), t + 2);
}

TEST(Str, SearchesAndCounts) {
  const char* t = "one,two;three";
  EXPECT_EQ(strCharIn(',', ",;"), 1);
  EXPECT_EQ(strCharIn('x', nullptr), 0);
  EXPECT_EQ(strCountChar(t, 'e'), 3);
  EXPECT_EQ(strCountChar(nullptr, 'e'), 0);
  EXPECT_EQ(strChrRange(t, t + 2, 'e'), t + 2);  // end inclusive
  EXPECT_EQ(strChrRange(t, t + 1, 'e'), nullptr);
  // The backward scan starts at the end address: "one,two" has 'o' at indexes 0 and 6, so an end
  // of t + 5 finds index 0.
  EXPECT_EQ(strRChrRange(t, t + 6, 'o'), t + 6);
  EXPECT_EQ(strRChrRange(t, t + 5, 'o'), t);
  EXPECT_EQ(strRChrRange(t, t + 5, 'z'), nullptr);
  EXPECT_EQ(strRPbrk(t, ",;"), t + 7);
  EXPECT_EQ(strRPbrk(t, "xz"), nullptr);
  // Only the first n bytes are searched, so the 't' at index 4 lies outside n = 4 and inside n =
  // 5.
  EXPECT_EQ(strNChr(t, 't', 4), nullptr);
  EXPECT_EQ(strNChr(t, 't', 5), t + 4);
  EXPECT_EQ(strNChr("ab", 'z', 100), nullptr);  // stops at the NUL
  EXPECT_EQ(strNStr(t, t + 7, "two"), t + 4);   // ends exactly at the end address
  // "two" fills indexes 4 to 6, so here the end address is exclusive, unlike the inclusive end of
  // strChrRange.
  EXPECT_EQ(strNStr(t, t + 6, "two"), nullptr);
  const char* ab = "ab";
  EXPECT_EQ(strNStr(ab, ab + 2, "abc"), nullptr);
  EXPECT_EQ(strIStr(t, "TWO"), t + 4);
  EXPECT_EQ(strIStr(t, "twox"), nullptr);
  EXPECT_EQ(strIStr(t, ""), t);
  const char* s = "  x";
  EXPECT_EQ(strSkip(s, " "), s + 2);
  // When only skipped characters remain, the result is null rather than the NUL address.
  EXPECT_EQ(strSkip("   ", " "), nullptr);
  EXPECT_EQ(strSkip(nullptr, " "), nullptr);
  EXPECT_EQ(strMatchLen("abcd", "abxd"), 2);
  EXPECT_EQ(strMatchLen(nullptr, "a"), 0);
  EXPECT_EQ(strNMatchLen("abcd", "abcd", 3), 3);
  EXPECT_EQ(strIMatchLen("ABcd", "abCx"), 3);
  EXPECT_EQ(strMatchLenNoCase("ab", "AB"), 2);
  EXPECT_EQ(strNIMatchLen("ABcd", "abCd", 2), 2);
}

// The list is split at commas and each whole item is compared without case, so the prefix "-outp"
// fails. An empty text matches only an empty item, as in "a,,b".
TEST(Str, InListMatchesWholeItemsWithoutCase) {
  EXPECT_EQ(strInList("-OUT", "-output,-out,-o"), 1);
  EXPECT_EQ(strInList("-outp", "-output,-out,-o"), 0);
  EXPECT_EQ(strInList("-o", "-output,-out,-o"), 1);
  EXPECT_EQ(strInList("", "a,,b"), 1);
  EXPECT_EQ(strInList("", "a,b"), 0);
  EXPECT_EQ(strInList(nullptr, "a"), 0);
  EXPECT_EQ(strInList("a", nullptr), 0);
}

TEST(Str, InPlaceChanges) {
  // Byte 0xC9 is not ASCII, and the case changes leave it as it is.
  char text[] = "Hello \xc9 World";
  EXPECT_STREQ(strLower(text), "hello \xc9 world");
  EXPECT_STREQ(strUpper(text), "HELLO \xc9 WORLD");
  char runs[] = "a//b///c/";
  EXPECT_STREQ(strSqueeze(runs, '/'), "a/b/c/");
  EXPECT_EQ(strLower(nullptr), nullptr);
  EXPECT_EQ(strUpper(nullptr), nullptr);
  EXPECT_EQ(strSqueeze(nullptr, 'a'), nullptr);
}

// Matches are found left to right and scanning resumes after each inserted replacement, so "aaa"
// becomes "ba" and "xx" becomes "xyxxyx" without any rescanning. An empty or null pattern gives a
// copy, and a null replacement deletes each match.
TEST(Str, ReplaceAndRemove) {
  struct Case {
    const char *text, *pattern, *replacement, *expected;
  } cases[] = {
      {"aaaa", "aa", "b", "bb"},        {"aaa", "aa", "b", "ba"},
      {"abc", "", "x", "abc"},          {"abc", nullptr, "x", "abc"},
      {"a.b.c", ".", "::", "a::b::c"},  {"a.b.c", ".", nullptr, "abc"},
      {"xx", "x", "xyx", "xyxxyx"},     {"", "a", "b", ""},
  };
  for (const Case& c : cases) {
    Owned r(strReplace(c.text, c.pattern, c.replacement));
    EXPECT_EQ(r.str(), c.expected) << c.text;
  }
  EXPECT_EQ(strReplace(nullptr, "a", "b"), nullptr);
  Owned freed(strReplaceFree(memString("a-b", "test"), "-", "+"));
  EXPECT_EQ(freed.str(), "a+b");
  // Every character in the set is dropped, and a null set yields an unchanged copy.
  Owned removed(strRemove("a_b-c", "-_"));
  EXPECT_EQ(removed.str(), "abc");
  Owned copy(strRemove("a_b", nullptr));
  EXPECT_EQ(copy.str(), "a_b");
  EXPECT_EQ(strRemove(nullptr, "a"), nullptr);
}

TEST(Str, TempResultsLiveUntilTheNextCall) {
  const char* r = strReplaceTemp("a-b", "-", "+");
  EXPECT_STREQ(r, "a+b");
  // Feeding the previous result back in must read it before it is replaced.
  EXPECT_STREQ(strReplaceTemp(r, "+", "=="), "a==b");
  EXPECT_STREQ(strLowerTemp("MiXed \xc9"), "mixed \xc9");
  EXPECT_EQ(strLowerTemp(nullptr), nullptr);
  // At most n bytes are converted, stopping at the NUL, and n = 0 gives the empty text.
  EXPECT_STREQ(strNUpperTemp("abcdef", 3), "ABC");
  EXPECT_STREQ(strNUpperTemp("ab", 10), "AB");
  EXPECT_STREQ(strNUpperTemp("ab", 0), "");
  EXPECT_EQ(strNUpperTemp(nullptr, 3), nullptr);
}

}  // namespace
