/*
 * Tests the ls_list linked list with its current element and the txt text helpers that work within
 * a buffer size. The list tests build lists of static one-letter keys, then check how insert,
 * find, delete, copy and append move or keep the current element, whose index ls_position reports,
 * 0 meaning none. The text tests cover padding, centering, justifying, substrings, searches and
 * in-place cuts and trims.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "util/containers/ls_list.h"
#include "util/memory/mem.h"
#include "util/text/txt.h"

namespace {

// Walking moves the list's current element, so the position is saved first and restored with
// ls_goto.
std::string keys(ls_list* l) {
  std::string out;
  int keep = ls_position(l);
  for (void* k = ls_key(l, LS_HEAD); k; k = ls_key(l, LS_NEXT)) out += static_cast<char*>(k);
  ls_goto(l, keep);
  return out;
}

// Only the letters a to e are valid input; key and data are the same static string and the list
// has no delete callback, so nothing is freed.
ls_list* listOf(const char* text) {
  static const char* const letters[] = {"a", "b", "c", "d", "e"};
  ls_list* l = ls_new_list(nullptr);
  for (const char* p = text; *p; ++p) {
    const char* k = letters[*p - 'a'];
    ls_insert(l, LS_TAIL, const_cast<char*>(k), const_cast<char*>(k));
  }
  return l;
}

TEST(LsList, InsertFetchAndSteps) {
  ls_list* l = ls_new_list(nullptr);
  // The first insert into an empty list makes the element both head and tail; 0 means success.
  EXPECT_EQ(ls_insert(l, LS_HEAD, const_cast<char*>("b"), nullptr), 0);  // head and tail
  EXPECT_STREQ(static_cast<char*>(ls_key(l, LS_TAIL)), "b");
  EXPECT_EQ(ls_insert(l, LS_HEAD, const_cast<char*>("a"), nullptr), 0);
  EXPECT_EQ(ls_position(l), 2);  // the current element followed its move
  EXPECT_EQ(ls_insert(l, LS_TAIL, const_cast<char*>("c"), nullptr), 0);
  // Position 2 is refused with 1 and the list stays "abc".
  EXPECT_EQ(ls_insert(l, 2, const_cast<char*>("x"), nullptr), 1);
  EXPECT_EQ(ls_insert(nullptr, LS_HEAD, nullptr, nullptr), 1);
  EXPECT_EQ(keys(l), "abc");
  EXPECT_EQ(ls_count(l), 3);
  // The current element is b, so one step back gives a.
  EXPECT_STREQ(static_cast<char*>(ls_key(l, LS_PREVIOUS)), "a");
  EXPECT_EQ(ls_key(l, LS_PREVIOUS), nullptr);  // off the head: no current element
  EXPECT_EQ(ls_position(l), 0);
  // With no current element, a forward step also gives null.
  EXPECT_EQ(ls_key(l, LS_NEXT), nullptr);
  ls_goto(l, 3);
  EXPECT_STREQ(static_cast<char*>(ls_key(l, LS_CURRENT)), "c");
  EXPECT_EQ(ls_move(l, LS_HEAD), 0);
  EXPECT_EQ(ls_position(l), 1);
  EXPECT_EQ(ls_move(nullptr, LS_HEAD), 1);
  EXPECT_EQ(ls_count(nullptr), 0);
  EXPECT_EQ(ls_position(nullptr), 0);
  // ls_free_list takes the list's address so it can set the caller's pointer to null.
  ls_free_list(&l);
  EXPECT_EQ(l, nullptr);
}

TEST(LsList, FindByTextAndByIntValue) {
  // ls_keydata_del makes the list free each key and data copy.
  ls_list* l = ls_new_list(ls_keydata_del);
  for (const char* k : {"x", "y", "x"}) ls_insert(l, LS_TAIL, memString(k, "t"), memString(k, "t"));
  // ls_find_keep reports a match without making it current, so the position stays 0.
  EXPECT_NE(ls_find_keep(l, 1, "x"), nullptr);
  EXPECT_EQ(ls_position(l), 0);
  // A second argument of 1 searches from the tail and 0 from the head, so the two "x" keys are
  // found at positions 3 and 1.
  EXPECT_NE(ls_find(l, 1, "x"), nullptr);
  EXPECT_EQ(ls_position(l), 3);  // from the tail
  EXPECT_NE(ls_find(l, 0, "x"), nullptr);
  EXPECT_EQ(ls_position(l), 1);
  // A failed find leaves the current element where it was.
  EXPECT_EQ(ls_find(l, 0, "z"), nullptr);
  EXPECT_EQ(ls_position(l), 1);
  ls_free_list(&l);

  // The int list compares the pointed-to values, so another pointer to 9 finds b and returns its
  // data.
  ls_list* n = ls_new_list_int(nullptr);
  int a = 7, b = 9, data = 42;
  ls_insert(n, LS_TAIL, &a, nullptr);
  ls_insert(n, LS_TAIL, &b, &data);
  int probe = 9;  // another pointer to an equal value
  EXPECT_EQ(ls_find(n, 0, &probe), &data);
  EXPECT_EQ(ls_position(n), 2);
  ls_free_list(&n);
}

struct DeleteCase {
  int current;  // 0: none
  int position;
  int result;
  const char* after;
  int index;  // current index afterwards
};

// Each row starts from "abcd" at the given current index. Deleting before the current lowers its
// index: current 3 (c) with the head deleted gives "bcd" and index 2, still c. Deleting the
// current element makes its successor current at the same index; failures return 1 with list and
// index unchanged.
TEST(LsList, DeleteKeepsTheCurrentIndexTrue) {
  const DeleteCase cases[] = {
      {0, LS_HEAD, 0, "bcd", 0},     {1, LS_HEAD, 0, "bcd", 1},
      {3, LS_HEAD, 0, "bcd", 2},     {4, LS_TAIL, 0, "abc", 3},
      {2, LS_TAIL, 0, "abc", 2},     {2, LS_CURRENT, 0, "acd", 2},
      {2, LS_PREVIOUS, 0, "bcd", 1}, {2, LS_NEXT, 0, "abd", 2},
      {1, LS_PREVIOUS, 1, "abcd", 1}, {0, LS_CURRENT, 1, "abcd", 0},
      {2, 7, 1, "abcd", 2},
  };
  for (const auto& tc : cases) {
    SCOPED_TRACE(testing::Message() << tc.current << " delete " << tc.position);
    ls_list* l = listOf("abcd");
    ls_goto(l, tc.current);
    EXPECT_EQ(ls_delete(l, tc.position), tc.result);
    EXPECT_EQ(ls_position(l), tc.index);
    // Index 0 means no current element, so there is no key to compare.
    if (tc.index) {
      ls_list* check = listOf(tc.after);
      ls_goto(check, tc.index);
      EXPECT_STREQ(static_cast<char*>(ls_key(l, LS_CURRENT)), static_cast<char*>(ls_key(check, LS_CURRENT)));
      ls_free_list(&check);
    }
    EXPECT_EQ(keys(l), tc.after);
    ls_free_list(&l);
  }
  ls_list* e = ls_new_list(nullptr);
  EXPECT_EQ(ls_delete(e, LS_HEAD), 1);
  EXPECT_EQ(ls_delete(nullptr, LS_HEAD), 1);
  // ls_clear gives 1 for an empty list but 0 for a null one.
  EXPECT_EQ(ls_clear(e), 1);
  EXPECT_EQ(ls_clear(nullptr), 0);
  ls_free_list(&e);
}

// Copy callback that gives fresh tagged copies of key and data, so the copy shares no strings with
// its source.
void dupPair(void* key, void* data, void** outKey, void** outData) {
  *outKey = memString(static_cast<char*>(key), "t");
  *outData = memString(static_cast<char*>(data), "t");
}

TEST(LsList, CopyAndAppend) {
  ls_list* l = ls_new_list(ls_keydata_del);
  for (const char* k : {"a", "b"}) ls_insert(l, LS_TAIL, memString(k, "t"), memString(k, "t"));
  ls_goto(l, 2);
  // Copying leaves the source's current element in place.
  ls_list* c = ls_copy(l, dupPair);
  EXPECT_EQ(ls_position(l), 2);
  EXPECT_EQ(keys(c), "ab");
  ls_insert(c, LS_TAIL, memString("c", "t"), memString("c", "t"));
  ls_list* joined = ls_append_list(l, c);  // c's header is gone
  EXPECT_EQ(joined, l);
  EXPECT_EQ(keys(l), "ababc");
  EXPECT_EQ(ls_count(l), 5);
  // A null on either side returns the other list as it is.
  EXPECT_EQ(ls_append_list(nullptr, l), l);
  EXPECT_EQ(ls_append_list(l, nullptr), l);
  ls_free_list(&l);
}

TEST(Txt, PaddingAndJustifying) {
  char buf[16] = "ab";
  // Centering "ab" to width 6 adds two blanks on each side; width 5 adds three, the odd one on the
  // right.
  EXPECT_EQ(txtCenter(buf, sizeof buf, 6), 0);
  EXPECT_STREQ(buf, "  ab  ");
  std::strcpy(buf, "ab");
  EXPECT_EQ(txtCenter(buf, sizeof buf, 5), 0);
  EXPECT_STREQ(buf, " ab  ");
  EXPECT_EQ(txtCenter(buf, sizeof buf, 3), 0);  // already as wide
  EXPECT_STREQ(buf, " ab  ");
  std::strcpy(buf, "7");
  // Right justify pads on the left to width 3; left justify then pads on the right up to width 5.
  txtJustifyRight(buf, sizeof buf, 3);
  EXPECT_STREQ(buf, "  7");
  txtJustifyLeft(buf, sizeof buf, 5);
  EXPECT_STREQ(buf, "  7  ");
  // Negative and zero pad counts change nothing.
  txtPadLeft(buf, sizeof buf, -2);
  txtPadRight(buf, sizeof buf, 0);
  EXPECT_STREQ(buf, "  7  ");
  txtInsertFront(buf, sizeof buf, "x=");
  EXPECT_STREQ(buf, "x=  7  ");
  txtAppendChar(buf, sizeof buf, ';');
  EXPECT_STREQ(buf, "x=  7  ;");
  // What does not fit changes nothing.
  EXPECT_EQ(txtPadLeft(buf, sizeof buf, 8), -1);
  EXPECT_STREQ(buf, "x=  7  ;");
  EXPECT_EQ(txtPadLeft(buf, sizeof buf, 7), 0);
  EXPECT_EQ(std::strlen(buf), 15u);
  EXPECT_EQ(txtAppendChar(buf, sizeof buf, 'z'), -1);
  EXPECT_EQ(txtAppendChar(nullptr, 4, 'z'), -1);
}

TEST(Txt, SubstringsSearchesAndCuts) {
  char buf[16];
  // The last two arguments act as inclusive first and last indices clamped to the text: (-4, 1)
  // becomes 0..1 giving "he", a last index before the first gives "", and (3, 99) gives "lo".
  txtSubstr(buf, sizeof buf, "hello", 1, 3);
  EXPECT_STREQ(buf, "ell");
  txtSubstr(buf, sizeof buf, "hello", -4, 1);
  EXPECT_STREQ(buf, "he");
  txtSubstr(buf, sizeof buf, "hello", 2, -1);
  EXPECT_STREQ(buf, "");
  txtSubstr(buf, sizeof buf, "hello", 3, 99);
  EXPECT_STREQ(buf, "lo");
  char text[] = "key;value\nrest";
  EXPECT_EQ(txtIndexText(text, "val"), 4);
  // A missing text gives the length, 14, and the find form points at the terminator.
  EXPECT_EQ(txtIndexText(text, "zzz"), 14);
  EXPECT_EQ(*txtFindText(text, "zzz"), '\0');
  EXPECT_EQ(txtIndexChar(text, '\n'), 9);
  EXPECT_EQ(txtFindChar(text, '#'), text + 14);
  EXPECT_EQ(txtChr(text, '#'), nullptr);
  // txtChr returns null for a missing character, for '\0' and for a null text.
  EXPECT_EQ(txtChr(text, '\0'), nullptr);
  EXPECT_EQ(txtChr(nullptr, 'k'), nullptr);
  EXPECT_EQ(txtChr(text, 'v'), text + 4);
  EXPECT_EQ(txtSpanSet("  x", " "), 2);
  // txtSpanSet counts leading characters from the set, but a text made only of them gives 0.
  EXPECT_EQ(txtSpanSet("   ", " "), 0);
  EXPECT_EQ(txtSpanSet(nullptr, " "), 0);
  EXPECT_EQ(txtSpanSet("x", ""), 0);
  txtCutNewline(text);
  EXPECT_STREQ(text, "key;value");
  // The cut returns the character it cut at, or '\0' when there is none.
  EXPECT_EQ(txtCutSemicolon(text), ';');
  EXPECT_STREQ(text, "key");
  EXPECT_EQ(txtCutSemicolon(text), '\0');

  char t1[] = " \t padded \r\n";
  // A null set trims blanks, tabs, carriage returns and newlines from both ends.
  txtTrim(t1, nullptr);
  EXPECT_STREQ(t1, "padded");
  char t2[] = "--==--";
  // A text made only of set characters is trimmed to empty.
  txtTrim(t2, "-=");
  EXPECT_STREQ(t2, "");
  char t3[] = "xxabxx";
  txtTrim(t3, "x");
  EXPECT_STREQ(t3, "ab");
}

}  // namespace
