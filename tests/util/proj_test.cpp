/*
 * Tests the proj store of key:value lines. projOpen reads a file into a store, the get functions
 * read from the store opened last, projCreate with the put functions writes a file, and projClose
 * ends the innermost open or create. Stores nest like a stack, so closing an inner one brings back
 * the one beneath it.
 */
#include "util/system/proj.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "util/fil_tempdir.h"
#include "util/containers/ls.h"
#include "util/memory/mem.h"

namespace {

// "(absent)" keeps a missing key apart from an empty value such as "empty:".
std::string getString(const char* key) {
  const char* text = nullptr;
  if (!projGetString(key, &text)) return "(absent)";
  return text;
}

TEST(Proj, ReadsKeysValuesAndComments) {
  TempDir t;
  // The file mixes comment lines starting with ! or #, blank lines ending in LF and CRLF, a
  // repeated key, an empty value, a line with no separator and a last line with no newline.
  std::string p = t.write("c.cfg",
                          "! comment\n"
                          "# comment:too\n"
                          "\n"
                          "\r\n"
                          "a:c:\\dir;d:\\dir2\n"
                          "b;x:y\n"
                          "Include:/usr/include\r\n"
                          "Include:/usr/local/include\n"
                          "empty:\n"
                          "no separator here\n"
                          " spaced : kept \n"
                          "flag:tRuE\n"
                          "flag2:yes\n"
                          "n:42x\n"
                          "last:no newline");
  ASSERT_EQ(projOpen(p.c_str()), 0);
  // The nine keys are a, b, Include, empty, " spaced ", flag, flag2, n and last; the repeated
  // Include counts once.
  EXPECT_EQ(projKeyCount(), 9);
  // A key ends at its first ':' or ';': "a" splits at its first colon, so "c:\dir;d:\dir2" stays
  // whole, while "b;x:y" splits at the semicolon.
  EXPECT_EQ(getString("a"), "c:\\dir;d:\\dir2");
  EXPECT_EQ(getString("b"), "x:y");
  // A repeated key joins its values with newlines, and the CR of the CRLF line is dropped.
  EXPECT_EQ(getString("Include"), "/usr/include\n/usr/local/include");
  EXPECT_EQ(getString("empty"), "");
  // Spaces around key and value are kept as they are.
  EXPECT_EQ(getString(" spaced "), " kept ");
  EXPECT_EQ(getString("last"), "no newline");
  EXPECT_EQ(getString("missing"), "(absent)");
  EXPECT_EQ(getString("# comment"), "(absent)");

  int v = -1;
  // "tRuE" reads as 1 whatever its case, while "yes" reads as 0 yet still counts as found.
  EXPECT_EQ(projGetBool("flag", &v), 1);
  EXPECT_EQ(v, 1);
  EXPECT_EQ(projGetBool("flag2", &v), 1);
  EXPECT_EQ(v, 0);
  v = 7;
  // A missing key returns 0 and leaves the output untouched.
  EXPECT_EQ(projGetBool("missing", &v), 0);
  EXPECT_EQ(v, 7);
  // Reading stops at the first non-digit, so "42x" gives 42.
  EXPECT_EQ(projGetInt("n", &v), 1);
  EXPECT_EQ(v, 42);
  EXPECT_EQ(projGetInt("missing", &v), 0);

  char** array = nullptr;
  int count = -1;
  EXPECT_EQ(projGetStringList("Include", &array, &count), 1);
  ASSERT_EQ(count, 2);
  EXPECT_STREQ(array[0], "/usr/include");
  EXPECT_STREQ(array[1], "/usr/local/include");
  // A missing key clears both outputs to null and 0.
  EXPECT_EQ(projGetStringList("missing", &array, &count), 0);
  EXPECT_EQ(array, nullptr);
  EXPECT_EQ(count, 0);

  char* text = nullptr;
  // The joined text is a fresh copy, released with memFree.
  EXPECT_EQ(projValueStringRead("Include", &text), 1);
  EXPECT_STREQ(text, "/usr/include\n/usr/local/include");
  memFree(text, "test");
  Ls* list = nullptr;
  EXPECT_EQ(projValueListStringRead("Include", &list), 1);
  ASSERT_EQ(lsSize(list), 2);
  // lsGet counts from 1, so index 2 is the second value.
  EXPECT_STREQ(static_cast<char*>(lsGet(list, 2)), "/usr/local/include");
  lsDestroy(list);
  EXPECT_EQ(projValueListStringRead("missing", &list), 0);
  EXPECT_EQ(list, nullptr);

  const projKey* k = proj_dbLookup("Include");
  ASSERT_NE(k, nullptr);
  // The key record keeps one entry per value line.
  EXPECT_EQ(k->values.size(), 2u);
  projClose();
  EXPECT_EQ(projKeyCount(), 0);
}

TEST(Proj, LongLinesAreReadInPieces) {
  TempDir t;
  std::string value(1500, 'v');
  std::string p = t.write("long.cfg", "k:" + value + "\n");
  ASSERT_EQ(projOpen(p.c_str()), 0);
  // The first 1023 characters make one line; the rest has no separator.
  EXPECT_EQ(getString("k"), value.substr(0, 1021));
  // The remaining 479 characters have no separator, so no second key appears.
  EXPECT_EQ(projKeyCount(), 1);
  projClose();
}

TEST(Proj, WrittenValuesReadBack) {
  TempDir t;
  std::string p = t / "out.cfg";
  ASSERT_EQ(projCreate(p.c_str()), 0);
  projPutBool("yes", 1);
  projPutBool("no", 0);
  projPutInt("n", -12);
  // Each line of the value becomes its own "multi:" line, CRLF is treated like LF and the empty
  // piece after the final newline is dropped.
  projPutString("multi", "line one\r\nline: two\nline;three\n");
  projPutString("single", "x");
  char* items[] = {const_cast<char*>("a"), const_cast<char*>("b;c")};
  projPutStringList("list", items, 2);
  projClose();

  // Booleans are written as True and False, and each list item takes its own line under the same
  // key.
  EXPECT_EQ(slurp(p),
            "yes:True\nno:False\nn:-12\nmulti:line one\nmulti:line: two\nmulti:line;three\n"
            "single:x\nlist:a\nlist:b;c\n");

  ASSERT_EQ(projOpen(p.c_str()), 0);
  int v = -1;
  EXPECT_EQ(projGetBool("yes", &v), 1);
  EXPECT_EQ(v, 1);
  EXPECT_EQ(projGetBool("no", &v), 1);
  EXPECT_EQ(v, 0);
  EXPECT_EQ(projGetInt("n", &v), 1);
  EXPECT_EQ(v, -12);
  EXPECT_EQ(getString("multi"), "line one\nline: two\nline;three");  // only the final empty line is lost
  EXPECT_EQ(getString("single"), "x");
  EXPECT_EQ(getString("list"), "a\nb;c");
  projClose();

  // A directory that does not exist makes projCreate return 1; projClose still follows, as it does
  // after a failed open.
  EXPECT_EQ(projCreate((t / "no/such/dir/x.cfg").c_str()), 1);
  projClose();
}

TEST(Proj, StoresNest) {
  TempDir t;
  std::string a = t.write("a.cfg", "who:a\n");
  std::string b = t.write("b.cfg", "who:b\nonly:b\n");
  ASSERT_EQ(projOpen(a.c_str()), 0);
  ASSERT_EQ(projOpen(b.c_str()), 0);
  // The store opened last wins for a shared key.
  EXPECT_EQ(getString("who"), "b");
  projClose();
  EXPECT_EQ(getString("who"), "a");
  // Keys of a closed store are gone, since stores are not merged.
  EXPECT_EQ(getString("only"), "(absent)");

  // A failed open suspends the store until the next close.
  EXPECT_EQ(projOpen((t / "missing.cfg").c_str()), 1);
  // The failed open hides even the outer store's keys.
  EXPECT_EQ(getString("who"), "(absent)");
  projClose();
  EXPECT_EQ(getString("who"), "a");

  // Writing a file while a store is open does not lose that store.
  ASSERT_EQ(projCreate((t / "w.cfg").c_str()), 0);
  projPutInt("x", 1);
  projClose();
  // The written file stacks over the open store; its close brings a back.
  EXPECT_EQ(getString("who"), "a");
  EXPECT_EQ(slurp(t / "w.cfg"), "x:1\n");

  projClose();
  EXPECT_EQ(getString("who"), "(absent)");
  EXPECT_EQ(projKeyCount(), 0);
  projClose();  // nothing open: nothing happens
}

}  // namespace
