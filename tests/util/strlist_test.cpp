/*
 * Checks null-terminated lists of texts. New, copy and add build lists holding their own copies of
 * the texts, and minus keeps the items of one list that are absent from another under a compare
 * function. strListFree returns null. A null list has size 0, and free accepts it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "util/text/str.h"
#include "util/text/strlist.h"

namespace {

// Collects the items up to the null terminator so a whole list compares in one expectation; a null
// list yields an empty vector.
std::vector<std::string> items(char** list) {
  std::vector<std::string> out;
  for (char** p = list; p && *p; ++p) out.emplace_back(*p);
  return out;
}

using V = std::vector<std::string>;

TEST(StrList, NewCopiesTheTexts) {
  char word[] = "alpha";
  const char* texts[] = {word, "beta", "gamma"};
  char** list = strListNew(2, texts);
  word[0] = 'X';  // the list holds its own copies
  EXPECT_EQ(items(list), (V{"alpha", "beta"}));
  EXPECT_EQ(strListSize(list), 2);
  EXPECT_EQ(list[2], nullptr);
  EXPECT_EQ(strListFree(list), nullptr);

  const char* withNull[] = {"a", nullptr, "b"};
  // All count entries are read and null ones are skipped, so the entry after the null still
  // appears.
  char** skipped = strListNew(3, withNull);
  EXPECT_EQ(items(skipped), (V{"a", "b"}));  // nothing lost behind the NULL
  strListFree(skipped);
  char** none = strListNew(0, nullptr);
  EXPECT_EQ(strListSize(none), 0);
  strListFree(none);
}

TEST(StrList, EmptyCopyAndNull) {
  char** empty = strListEmpty();
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(strListSize(empty), 0);
  EXPECT_EQ(strListSize(nullptr), 0);
  EXPECT_EQ(strListCopy(nullptr), nullptr);
  EXPECT_EQ(strListFree(nullptr), nullptr);
  char** copy = strListCopy(empty);
  ASSERT_NE(copy, nullptr);
  // Copying an empty list yields a separate allocation, so each list is freed on its own.
  EXPECT_NE(copy, empty);
  EXPECT_EQ(strListSize(copy), 0);
  strListFree(copy);
  strListFree(empty);
}

TEST(StrList, AddJoinsEitherSideMayBeNull) {
  const char* a[] = {"a", "b", nullptr};
  const char* b[] = {"c", nullptr};
  char** ab = strListAdd(a, b);
  EXPECT_EQ(items(ab), (V{"a", "b", "c"}));
  EXPECT_NE(ab[0], a[0]);
  char** onlyB = strListAdd(nullptr, b);
  EXPECT_EQ(items(onlyB), (V{"c"}));
  char** none = strListAdd(nullptr, nullptr);
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(strListSize(none), 0);
  strListFree(ab);
  strListFree(onlyB);
  strListFree(none);
}

TEST(StrList, MinusUsesTheCompareFunction) {
  const char* a[] = {"One", "two", "three", nullptr};
  const char* b[] = {"one", "three", nullptr};
  const char* empty[] = {nullptr};
  // A null compare function compares exactly, so "One" survives; strICmp removes it too. A null or
  // empty second list keeps every item.
  char** exact = strListMinus(a, b, nullptr);
  EXPECT_EQ(items(exact), (V{"One", "two"}));
  char** noCase = strListMinus(a, b, strICmp);
  EXPECT_EQ(items(noCase), (V{"two"}));
  char** all = strListMinus(a, nullptr, nullptr);
  EXPECT_EQ(items(all), (V{"One", "two", "three"}));
  char** allToo = strListMinus(a, empty, strICmp);
  EXPECT_EQ(strListSize(allToo), 3);
  EXPECT_EQ(strListMinus(nullptr, b, nullptr), nullptr);
  for (char** l : {exact, noCase, all, allToo}) strListFree(l);
}

}  // namespace
