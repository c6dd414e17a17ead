/*
 * Tests the Ls list, a sequence of void pointers with an optional cursor, addressed by 1-based
 * index or by the named LS_ positions. Lists of static one-letter items make results readable as
 * strings, and table tests check that insert, fetch and remove return the expected status while
 * keeping the cursor on its item or clearing it. Further tests cover free callbacks, compare lists
 * that refuse equal items and track members, concatenation and moves between lists, removal during
 * iteration, plain and compare set operations, and a large sequential workload.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "util/containers/ls.h"
#include "util/memory/mem.h"

namespace {

// Items are one-letter texts; a list reads as the string of its letters.
const char* const kLetters[] = {"a", "b", "c", "d", "e", "f", "x", "y"};

// Returns the pointer from kLetters, so a letter always maps to the same pointer; other letters
// give null.
void* item(char c) {
  for (const char* s : kLetters)
    if (s[0] == c) return const_cast<char*>(s);
  return nullptr;
}

std::string letters(Ls* l) {
  std::string out;
  // The callback receives the output string as its context.
  lsForEach(
      l, [](void* it, void* ctx) { static_cast<std::string*>(ctx)->push_back(*static_cast<char*>(it)); },
      &out);
  return out;
}

// A cursor of 0 leaves the list without a cursor.
Ls* listOf(const std::string& text, int cursor = 0) {
  Ls* l = lsNew();
  for (char c : text) EXPECT_EQ(lsInsert(l, LS_LAST, item(c)), LS_OK);
  if (cursor) {
    EXPECT_EQ(lsSetCursor(l, cursor), LS_OK);
  }
  return l;
}

char cursorLetter(Ls* l) {
  if (!lsHasCurrent(l)) return '-';
  return *static_cast<char*>(lsGet(l, LS_CURSOR));
}

struct InsertCase {
  int position;
  int status;
  const char* after;
  int cursorIndex;
};

// a, b, c, d, e with the cursor on d (index 4); x is inserted.
TEST(LsInsert, PositionTableWithCursorOnD) {
  // A numeric position n puts x at index n, so the cursor moves to 5 when n is at most 4 and stays
  // at 4 otherwise; 6 is one past the end and appends. LS_CURSOR inserts before the cursor item,
  // as LS_BEFORE_CURSOR does, and refused positions leave the list unchanged.
  const InsertCase cases[] = {
      {3, LS_OK, "abxcde", 5},
      {4, LS_OK, "abcxde", 5},
      {5, LS_OK, "abcdxe", 4},
      {1, LS_OK, "xabcde", 5},
      {2, LS_OK, "axbcde", 5},
      {6, LS_OK, "abcdex", 4},
      {LS_CURSOR, LS_OK, "abcxde", 5},
      {LS_FIRST, LS_OK, "xabcde", 5},
      {LS_LAST, LS_OK, "abcdex", 4},
      {LS_BEFORE_CURSOR, LS_OK, "abcxde", 5},
      {LS_AFTER_CURSOR, LS_OK, "abcdxe", 4},
      {-6, LS_BAD_POSITION, "abcde", 4},
      {-7, LS_BAD_POSITION, "abcde", 4},
      {0, LS_BAD_POSITION, "abcde", 4},
      {7, LS_BAD_POSITION, "abcde", 4},
  };
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.position);
    Ls* l = listOf("abcde", 4);
    EXPECT_EQ(lsInsert(l, tc.position, item('x')), tc.status);
    EXPECT_EQ(letters(l), tc.after);
    EXPECT_EQ(lsCursor(l), tc.cursorIndex);
    // Every insert, refused or not, leaves the cursor on d.
    EXPECT_EQ(cursorLetter(l), 'd');
    EXPECT_EQ(lsSize(l), static_cast<int>(std::strlen(tc.after)));
    lsDestroy(l);
  }
}

// Cursor positions need a cursor; an empty list takes position 1 or the named ends, and index 3 on
// a two-item list appends.
TEST(LsInsert, CursorPositionsNeedACursorAndEmptyListsTakeOnlyTheEnds) {
  Ls* l = listOf("abc");
  for (int pos : {LS_CURSOR, LS_BEFORE_CURSOR, LS_AFTER_CURSOR})
    EXPECT_EQ(lsInsert(l, pos, item('x')), LS_NO_CURSOR);
  EXPECT_EQ(letters(l), "abc");
  lsDestroy(l);

  Ls* e = lsNew();
  // 0 and 2 on an empty list report LS_EMPTY rather than LS_BAD_POSITION.
  EXPECT_EQ(lsInsert(e, 0, item('x')), LS_EMPTY);
  EXPECT_EQ(lsInsert(e, 2, item('x')), LS_EMPTY);
  EXPECT_EQ(lsInsert(e, LS_CURSOR, item('x')), LS_NO_CURSOR);
  EXPECT_EQ(lsInsert(e, 1, item('b')), LS_OK);
  EXPECT_EQ(lsInsert(e, LS_FIRST, item('a')), LS_OK);
  EXPECT_EQ(lsInsert(e, 3, item('c')), LS_OK);
  EXPECT_EQ(letters(e), "abc");
  lsDestroy(e);
}

struct FetchCase {
  int cursorBefore;  // 0: no cursor
  int position;
  int status;
  char item;  // '-' for NULL
  int cursorAfter;
};

TEST(LsFetch, PositionsMoveTheCursorOnlyOnSuccess) {
  // A successful fetch moves the cursor onto the fetched item: cursor 3 with LS_BEFORE_CURSOR
  // gives b and cursor 2. A failing fetch keeps the cursor and stores null, and stepping before
  // index 1 or after the last item is a bad position.
  const FetchCase cases[] = {
      {0, 2, LS_OK, 'b', 2},
      {4, 1, LS_OK, 'a', 1},
      {2, 5, LS_OK, 'e', 5},
      {3, LS_CURSOR, LS_OK, 'c', 3},
      {3, LS_FIRST, LS_OK, 'a', 1},
      {3, LS_LAST, LS_OK, 'e', 5},
      {3, LS_BEFORE_CURSOR, LS_OK, 'b', 2},
      {3, LS_AFTER_CURSOR, LS_OK, 'd', 4},
      {0, LS_CURSOR, LS_NO_CURSOR, '-', 0},
      {0, LS_AFTER_CURSOR, LS_NO_CURSOR, '-', 0},
      {0, LS_BEFORE_CURSOR, LS_NO_CURSOR, '-', 0},
      {1, LS_BEFORE_CURSOR, LS_BAD_POSITION, '-', 1},
      {5, LS_AFTER_CURSOR, LS_BAD_POSITION, '-', 5},
      {3, 0, LS_BAD_POSITION, '-', 3},
      {3, 6, LS_BAD_POSITION, '-', 3},
      {3, -6, LS_BAD_POSITION, '-', 3},
  };
  for (const auto& tc : cases) {
    SCOPED_TRACE(testing::Message() << tc.cursorBefore << " fetch " << tc.position);
    Ls* l = listOf("abcde", tc.cursorBefore);
    // got starts non-null, so the test sees a failing fetch overwrite it with null.
    void* got = item('x');
    EXPECT_EQ(lsFetch(l, tc.position, &got), tc.status);
    EXPECT_EQ(got ? *static_cast<char*>(got) : '-', tc.item);
    EXPECT_EQ(lsCursor(l), tc.cursorAfter);
    lsDestroy(l);
  }
}

TEST(LsFetch, EmptyListGives102AndNull) {
  Ls* l = lsNew();
  void* got = item('x');
  // An empty list also nulls the output.
  EXPECT_EQ(lsFetch(l, LS_FIRST, &got), LS_EMPTY);
  EXPECT_EQ(got, nullptr);
  EXPECT_EQ(lsGet(l, 1), nullptr);
  EXPECT_EQ(lsSize(nullptr), 0);
  EXPECT_TRUE(lsIsEmpty(nullptr));
  EXPECT_EQ(lsCursor(nullptr), 0);
  lsDestroy(l);
  lsDestroy(nullptr);
}

TEST(LsCursor, WalkIdiomAndClearingAtTheEnds) {
  Ls* l = listOf("abc");
  std::string seen;
  // Stepping past the last item clears the cursor, which ends the walk.
  for (lsSetCursor(l, LS_FIRST); lsHasCurrent(l); lsSetCursor(l, LS_AFTER_CURSOR))
    seen.push_back(*static_cast<char*>(lsGet(l, LS_CURSOR)));
  EXPECT_EQ(seen, "abc");
  EXPECT_FALSE(lsHasCurrent(l));

  ASSERT_EQ(lsSetCursor(l, LS_LAST), LS_OK);
  // The failing step from the last item clears the cursor instead of keeping it.
  EXPECT_NE(lsSetCursor(l, LS_AFTER_CURSOR), LS_OK);
  EXPECT_FALSE(lsHasCurrent(l));
  ASSERT_EQ(lsSetCursor(l, LS_FIRST), LS_OK);
  EXPECT_NE(lsSetCursor(l, LS_BEFORE_CURSOR), LS_OK);
  EXPECT_FALSE(lsHasCurrent(l));
  // A failing locate leaves the cursor where it was.
  ASSERT_EQ(lsSetCursor(l, 2), LS_OK);
  EXPECT_EQ(lsSetCursor(l, 9), LS_BAD_POSITION);
  EXPECT_EQ(lsCursor(l), 2);
  int index = 0;
  // lsCursorGet reports the index through its argument.
  lsCursorGet(l, &index);
  EXPECT_EQ(index, 2);
  lsDestroy(l);

  Ls* e = lsNew();
  EXPECT_NE(lsSetCursor(e, LS_FIRST), LS_OK);
  EXPECT_NE(lsSetCursor(e, LS_LAST), LS_OK);
  lsDestroy(e);
}

struct RemoveCase {
  int position;
  int status;
  const char* after;
  char cursor;  // '-' when cleared
  int cursorIndex;
};

// a, b, c, d, e with the cursor on c (index 3).
TEST(LsRemove, PositionTableWithCursorOnC) {
  // Removing before the cursor item lowers its index by one, removing after it leaves index 3, and
  // removing the cursor item clears the cursor to index 0.
  const RemoveCase cases[] = {
      {1, LS_OK, "bcde", 'c', 2},
      {2, LS_OK, "acde", 'c', 2},
      {3, LS_OK, "abde", '-', 0},
      {4, LS_OK, "abce", 'c', 3},
      {5, LS_OK, "abcd", 'c', 3},
      {LS_CURSOR, LS_OK, "abde", '-', 0},
      {LS_FIRST, LS_OK, "bcde", 'c', 2},
      {LS_LAST, LS_OK, "abcd", 'c', 3},
      {LS_BEFORE_CURSOR, LS_OK, "acde", 'c', 2},
      {LS_AFTER_CURSOR, LS_OK, "abce", 'c', 3},
      {0, LS_BAD_POSITION, "abcde", 'c', 3},
      {6, LS_BAD_POSITION, "abcde", 'c', 3},
      {-6, LS_BAD_POSITION, "abcde", 'c', 3},
  };
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.position);
    Ls* l = listOf("abcde", 3);
    EXPECT_EQ(lsRemove(l, tc.position, nullptr), tc.status);
    EXPECT_EQ(letters(l), tc.after);
    EXPECT_EQ(cursorLetter(l), tc.cursor);
    EXPECT_EQ(lsCursor(l), tc.cursorIndex);
    lsDestroy(l);
  }
}

TEST(LsRemove, EndsAndMissingCursor) {
  Ls* l = listOf("abc", 3);
  // With the cursor on the last item, nothing lies after it.
  EXPECT_EQ(lsRemove(l, LS_AFTER_CURSOR, nullptr), LS_BAD_POSITION);
  EXPECT_EQ(lsRemove(l, LS_LAST, nullptr), LS_OK);  // the cursor item
  EXPECT_FALSE(lsHasCurrent(l));
  EXPECT_EQ(lsRemove(l, LS_CURSOR, nullptr), LS_NO_CURSOR);
  EXPECT_EQ(lsSetCursor(l, 1), LS_OK);
  EXPECT_EQ(lsRemove(l, LS_BEFORE_CURSOR, nullptr), LS_BAD_POSITION);
  void* first = nullptr;
  // lsPopFirst returns 1 with the first item, or 0 with null once the list is empty; taking the
  // cursor item a clears the cursor.
  EXPECT_EQ(lsPopFirst(l, &first), 1);
  EXPECT_EQ(first, item('a'));
  EXPECT_FALSE(lsHasCurrent(l));
  EXPECT_EQ(lsPopFirst(l, &first), 1);
  EXPECT_EQ(lsPopFirst(l, &first), 0);
  EXPECT_EQ(first, nullptr);
  EXPECT_EQ(lsRemove(l, 1, nullptr), LS_EMPTY);
  lsDestroy(l);
}

// Owned items: each is a tagged copy of a text, freed through lsCBFree.
char* owned(const char* s) { return memString(s, "test"); }

TEST(LsCallbacks, DeleteAndDestroyFreeThroughTheCallback) {
  Ls* l = lsCBNew(lsCBFree);
  for (const char* s : {"one", "two", "three"}) lsInsert(l, LS_LAST, owned(s));
  // lsDelete frees "two" through lsCBFree.
  EXPECT_EQ(lsDelete(l, 2), LS_OK);
  char* kept = static_cast<char*>(lsGet(l, 1));
  EXPECT_EQ(lsRemove(l, 1, nullptr), LS_OK);  // handed back, not freed
  EXPECT_STREQ(kept, "one");
  memFree(kept, "test");
  lsDestroy(l);  // frees "three"

  // lsDestroyCB with another callback.
  std::vector<std::string> seen;
  Ls* m = lsNew();
  for (const char* s : {"p", "q"}) lsInsert(m, LS_LAST, const_cast<char*>(s));
  // A captureless lambda is needed to pass as a function pointer, so it reaches the vector through
  // a static.
  static std::vector<std::string>* sink;
  sink = &seen;
  lsDestroyCB(m, [](void* it) { sink->push_back(static_cast<char*>(it)); });
  EXPECT_EQ(seen, (std::vector<std::string>{"p", "q"}));
}

TEST(LsCompare, RefusesEqualItemWith101AndFreesIt) {
  // Equality comes from lsCMPString, and the list frees its items through lsCBFree.
  Ls* l = lsCMPNew(lsCMPString, lsCBFree, nullptr);
  EXPECT_EQ(lsInsert(l, LS_LAST, owned("alpha")), LS_OK);
  EXPECT_EQ(lsInsert(l, LS_LAST, owned("beta")), LS_OK);
  EXPECT_EQ(lsInsert(l, LS_FIRST, owned("alpha")), LS_DUPLICATE);  // freed by the list
  EXPECT_EQ(lsSize(l), 2);
  // lsMember uses the list's compare function, so an equal text at another address counts.
  EXPECT_TRUE(lsMember(l, "beta"));
  EXPECT_FALSE(lsMember(l, "gamma"));

  // A rejected position leaves nothing behind in the members table.
  char* gamma = owned("gamma");
  // A refused position does not free gamma, so the same pointer can be inserted afterwards.
  EXPECT_EQ(lsInsert(l, 0, gamma), LS_BAD_POSITION);
  EXPECT_EQ(lsInsert(l, 9, gamma), LS_BAD_POSITION);
  EXPECT_FALSE(lsMember(l, "gamma"));
  EXPECT_EQ(lsInsert(l, LS_LAST, gamma), LS_OK);

  // Removing an item removes it from the members too.
  EXPECT_EQ(lsDelete(l, 1), LS_OK);
  EXPECT_FALSE(lsMember(l, "alpha"));
  // With alpha gone from the members, an equal text is accepted again.
  EXPECT_EQ(lsInsert(l, LS_FIRST, owned("alpha")), LS_OK);
  EXPECT_EQ(lsSize(l), 3);
  lsDestroy(l);
}

TEST(LsCompare, PlainMembershipIsPointerIdentity) {
  char a1[] = "same";
  char a2[] = "same";
  Ls* l = lsNew();
  lsInsert(l, LS_LAST, a1);
  // Without a compare function membership is by pointer, so an equal text at another address is
  // not a member.
  EXPECT_TRUE(lsMember(l, a1));
  EXPECT_FALSE(lsMember(l, a2));
  EXPECT_EQ(lsInsert(l, LS_LAST, a1), LS_OK);  // plain lists take repeats
  EXPECT_EQ(lsSize(l), 2);
  lsDestroy(l);
}

TEST(LsChanging, ConcatAppendAndMove) {
  Ls* a = listOf("ab", 1);
  Ls* b = listOf("cd", 2);
  // Concatenation moves b's items to the end of a, emptying b and clearing its cursor while a
  // keeps its own cursor on 'a'.
  lsConcat(a, b);
  EXPECT_EQ(letters(a), "abcd");
  EXPECT_EQ(lsSize(b), 0);
  EXPECT_FALSE(lsHasCurrent(b));
  EXPECT_EQ(cursorLetter(a), 'a');

  lsAppendList(a, b);  // empty: nothing
  Ls* c = listOf("xy");
  // lsAppendList adds copies of c's item pointers and leaves c as it was; appending a list to
  // itself doubles it.
  lsAppendList(a, c);
  EXPECT_EQ(letters(a), "abcdxy");
  EXPECT_EQ(letters(c), "xy");
  lsAppendList(c, c);
  EXPECT_EQ(letters(c), "xyxy");
  lsAppendList(nullptr, c);

  // Moving b from a into the middle of c.
  EXPECT_EQ(lsMove(a, 2, c, 2), LS_OK);
  EXPECT_EQ(letters(a), "acdxy");
  EXPECT_EQ(letters(c), "xbyxy");
  // After a successful move a has no cursor; after the failed move below its cursor is on 'a', the
  // item that stayed.
  EXPECT_FALSE(lsHasCurrent(a));
  // A target position that does not exist keeps the item in the source.
  EXPECT_EQ(lsMove(a, 1, c, 99), LS_BAD_POSITION);
  EXPECT_EQ(letters(a), "acdxy");
  EXPECT_EQ(cursorLetter(a), 'a');

  // lsMoveAll empties c onto the end of b.
  lsMoveAll(c, b, LS_LAST);
  EXPECT_EQ(letters(b), "xbyxy");
  EXPECT_EQ(lsSize(c), 0);
  lsMoveAll(a, b, 1);  // each first item goes to the front: reversed
  // a was "acdxy", so pushing each item to the front puts "yxdca" ahead of b's "xbyxy".
  EXPECT_EQ(letters(b), "yxdcaxbyxy");
  for (Ls* l : {a, b, c}) lsDestroy(l);
}

TEST(LsChanging, MoveIntoCompareListKeepsRefusedItems) {
  // Neither list frees items, and a refused item stays in the source list.
  Ls* src = lsCMPNew(lsCMPString, nullptr, nullptr);
  Ls* dst = lsCMPNew(lsCMPString, nullptr, nullptr);
  for (const char* s : {"a", "b", "c"}) lsInsert(src, LS_LAST, const_cast<char*>(s));
  lsInsert(dst, LS_LAST, const_cast<char*>("b"));
  EXPECT_EQ(lsMove(src, 2, dst, LS_LAST), LS_DUPLICATE);
  EXPECT_EQ(lsSize(src), 3);
  // a moves first, then b is refused, so src begins with b and dst holds b and a.
  EXPECT_EQ(lsMoveAll(src, dst, LS_LAST), LS_DUPLICATE);  // stops at "b"
  EXPECT_EQ(lsSize(dst), 2);
  EXPECT_STREQ(static_cast<char*>(lsGet(src, 1)), "b");
  EXPECT_TRUE(lsMember(src, "b"));
  EXPECT_FALSE(lsMember(src, "a"));
  lsDestroy(src);
  lsDestroy(dst);
}

TEST(LsForEach, FunctionMayRemoveTheItemItIsGiven) {
  Ls* l = listOf("abcde");
  // A static reaches the list because the callback cannot capture; the removal at LS_CURSOR relies
  // on the matching lsGet leaving the cursor on that item.
  static Ls* target;
  target = l;
  lsForEachItem(l, [](void* it) {
    char c = *static_cast<char*>(it);
    if (c == 'b' || c == 'e') {
      for (int i = 1; i <= lsSize(target); ++i)
        if (lsGet(target, i) == it) lsRemove(target, LS_CURSOR, nullptr);
    }
  });
  EXPECT_EQ(letters(l), "acd");
  lsDestroy(l);
}

TEST(LsSets, PlainUnionIntersectionDifference) {
  Ls* a = listOf("abcab");
  Ls* b = listOf("dbd");
  // Plain union drops repeats in first-seen order, intersect keeps each common item once, and
  // difference keeps a's repeats: "abcab" minus "dbd" is "aca".
  Ls* u = lsUnion(a, b);
  Ls* i = lsIntersect(a, b);
  Ls* d = lsDifference(a, b);
  Ls* dup = lsDuplicate(a);
  EXPECT_EQ(letters(u), "abcd");
  EXPECT_EQ(letters(i), "b");
  EXPECT_EQ(letters(d), "aca");
  EXPECT_EQ(letters(dup), "abcab");
  // A null second list gives an empty intersection and a full copy as the difference; duplicating
  // null gives null.
  Ls* none = lsIntersect(a, nullptr);
  EXPECT_EQ(lsSize(none), 0);
  Ls* all = lsDifference(a, nullptr);
  EXPECT_EQ(letters(all), "abcab");
  EXPECT_EQ(lsDuplicate(nullptr), nullptr);
  for (Ls* l : {a, b, u, i, d, dup, none, all}) lsDestroy(l);
}

// Copy callback giving each result list its own tagged copy of every text.
void copyText(void* it, void** out) { *out = memString(static_cast<char*>(it), "test"); }

Ls* textSet(std::initializer_list<const char*> words) {
  // A compare list that owns and frees its texts.
  Ls* l = lsCMPNew(lsCMPString, lsCBFree, nullptr);
  for (const char* w : words) lsInsert(l, LS_LAST, owned(w));
  return l;
}

std::string joined(Ls* l) {
  std::string out;
  for (int i = 1; i <= lsSize(l); ++i) {
    if (i > 1) out += ",";
    out += static_cast<char*>(lsGet(l, i));
  }
  return out;
}

TEST(LsSets, CompareListOperationsUseTheCompareFunction) {
  Ls* a = textSet({"red", "green", "blue"});
  Ls* b = textSet({"blue", "black", "red"});
  Ls* u = nullptr;
  Ls* i = nullptr;
  Ls* d = nullptr;
  // A flag of 0 leaves both inputs in place; union keeps a's order, then adds b's new texts.
  lsCMPUnion(a, b, 0, copyText, &u);
  lsCMPIntersect(a, b, 0, copyText, &i);
  lsCMPDifference(a, b, 0, copyText, &d);
  EXPECT_EQ(joined(u), "red,green,blue,black");
  EXPECT_EQ(joined(i), "red,blue");
  EXPECT_EQ(joined(d), "green");

  Ls* c = nullptr;
  lsCopy(a, copyText, &c);
  EXPECT_EQ(joined(c), "red,green,blue");
  EXPECT_EQ(lsInsert(c, LS_LAST, owned("red")), LS_DUPLICATE);  // a compare list too

  // Plain inputs: nothing happens.
  Ls* plain = lsNew();
  Ls* untouched = nullptr;
  // Even with the flag at 1, a and plain are still used afterwards.
  lsCMPUnion(a, plain, 1, copyText, &untouched);
  EXPECT_EQ(untouched, nullptr);

  // lsCMPRetain keeps only a's texts equal to one in the second set, in a's order, and clears a's
  // cursor.
  lsCMPRetain(a, textSet({"blue", "red", "white"}));
  EXPECT_FALSE(lsHasCurrent(a));
  EXPECT_EQ(joined(a), "red,blue");

  Ls* d2 = nullptr;
  lsCMPDifference(a, b, 1, copyText, &d2);  // destroys a and b
  // a's remaining red and blue are both in b, so the difference is empty.
  EXPECT_EQ(lsSize(d2), 0);
  for (Ls* l : {u, i, d, c, plain, d2}) lsDestroy(l);
}

TEST(LsSets, IntersectWalksTheShorterList) {
  Ls* a = textSet({"x", "y", "z", "w"});
  Ls* b = textSet({"z", "x"});
  Ls* i = nullptr;
  // The result follows the order of b, the shorter list; flag 1 destroys a and b, so only i is
  // destroyed here.
  lsCMPIntersect(a, b, 1, copyText, &i);
  EXPECT_EQ(joined(i), "z,x");
  lsDestroy(i);
}

TEST(LsPerformance, SequentialPositionsAndEndInsertionsStayLinear) {
  Ls* l = lsNew();
  const int n = 200000;
  // Odd steps append and even steps insert at the front, all with null items.
  for (int i = 0; i < n; ++i) lsInsert(l, i % 2 ? LS_LAST : 1, nullptr);
  long long walked = 0;
  // Reading each index in order must not restart from the head every time; with n = 200000 that
  // would cost about 2·10¹⁰ steps.
  for (int i = 1; i <= n; ++i) walked += lsGet(l, i) == nullptr;
  EXPECT_EQ(walked, n);
  EXPECT_EQ(lsSize(l), n);
  lsDestroy(l);
}

}  // namespace
