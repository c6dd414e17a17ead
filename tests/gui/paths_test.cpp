// Filter lists, listings, the on-disk case of paths and the patterns.
#include "gui/paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "gui/support/gui_test.h"

namespace fs = std::filesystem;

// The table expects splitPathList to cut text at semicolons, commas, blanks and bars, to drop the
// empty items that repeated separators leave, and to give an empty list for blank text, empty text
// or a null pointer.
TEST(SplitPathList, Table) {
  struct Case {
    const char* text;
    std::vector<std::string> items;
  } cases[] = {
      {"*.c; *.h,,*.cpp |", {"*.c", "*.h", "*.cpp"}},
      {"   ", {}},
      {"", {}},
      {nullptr, {}},
      {"a b|c", {"a", "b", "c"}},
  };
  // The streamed text names the failing case, and a null text prints as "none" because streaming a
  // null char pointer is undefined.
  for (const Case& c : cases) EXPECT_EQ(splitPathList(c.text), c.items) << (c.text ? c.text : "none");
  // A 3000-character item with no separator must come back whole, so no fixed-size buffer may cut
  // it short.
  EXPECT_EQ(splitPathList(std::string(3000, 'x').c_str()).at(0).size(), 3000u);
  // pathDepth counts the components after the separators: "/a/b" and "C:\\a\\b" both give 2, so a
  // drive prefix adds no level and backslashes separate as slashes do.
  EXPECT_EQ(pathDepth("/a/b"), 2);
  EXPECT_EQ(pathDepth("C:\\a\\b"), 2);
  EXPECT_EQ(pathDepth(nullptr), 0);
}

namespace {

// Returns a sorted copy so the comparison does not depend on the order in which the file system
// lists entries.
std::vector<std::string> sorted(std::vector<std::string> v) {
  std::sort(v.begin(), v.end());
  return v;
}

}  // namespace

TEST(DirectoryListings, FilesDirectoriesAndTheCallersText) {
  TempDir t;
  writeFile(t / "page.html", "");
  writeFile(t / "index.htm", "");
  writeFile(t / "Main.C", "");
  fs::create_directories(t / "sub.htm");
  fs::create_directories(t / ".hidden");

  // The trailing separator checks that names are joined without a doubled separator and that the
  // caller's string is left as given.
  const std::string given = t.path() + "/";
  std::vector<std::string> out;
  // Matching ignores case and must cover the whole name: "*.HTM" picks index.htm but not
  // page.html, and sub.htm is left out because only files are listed.
  listDirectoryFiles(given, out, {"*.HTM"});
  EXPECT_EQ(out, std::vector<std::string>{t / "index.htm"});  // not page.html, not the directory
  EXPECT_EQ(given, t.path() + "/");  // the caller's text keeps its separator
  out.clear();
  // Each pattern is tried in turn and a file is added once per pattern it matches, so "*.c" and
  // "main.?" put Main.C in twice, while the empty pattern adds nothing.
  listDirectoryFiles(t.path(), out, {"*.c", "main.?", ""});
  EXPECT_EQ(out, (std::vector<std::string>{t / "Main.C", t / "Main.C"}));

  // listDirectory gives 1 for a directory it can read and 0 for a missing path or empty text.
  EXPECT_EQ(listDirectory(given), 1);
  EXPECT_EQ(listDirectory(t / "none"), 0);
  EXPECT_EQ(listDirectory(""), 0);
  out.clear();
  // listDirectoryTree collects subdirectories only, and .hidden is left out because its name
  // starts with a dot.
  listDirectoryTree(given, out);
  EXPECT_EQ(sorted(out), std::vector<std::string>{t / "sub.htm"});
}

TEST(GuiPathRealCase, Table) {
  TempDir t;
  fs::create_directories(t / "Program Files/X");
  // Both/a and Both/A exist side by side only on a case-sensitive file system, which the
  // exact-name cases need.
  fs::create_directories(t / "Both/a");
  fs::create_directories(t / "Both/A");
  writeFile(t / "Program Files/X/File.txt", "");
  struct Case {
    std::string path;
    std::optional<std::string> result;
  } cases[] = {
      {t / "program files/x", t / "Program Files/X"},
      {t / "Program Files/X", std::nullopt},
      {t / "PROGRAM FILES/./x/", t / "Program Files/X"},
      {t.path() + "//program files\\x\\file.TXT", t / "Program Files/X/File.txt"},
      // ".." stays, so the result names the same file.
      {t / "program files/x/../x/file.txt", t / "Program Files/X/../X/File.txt"},
      {t / "Program Files/../program files", t / "Program Files/../Program Files"},
      // An entry of exactly the given name wins over one that differs in case.
      {t / "both/a", t / "Both/a"},
      {t / "Both/A", std::nullopt},
      {t / "none/deeper", std::nullopt},
  };
  for (const Case& c : cases) {
    std::string got;
    int changed = guiPathRealCase(c.path.c_str(), got);
    // The result is 1 only when the on-disk spelling differs from the given one; for a path
    // already exact or one that cannot be found it is 0 and the output is not checked.
    EXPECT_EQ(changed, c.result ? 1 : 0) << c.path;
    if (c.result) {
      EXPECT_EQ(got, *c.result) << c.path;
    }
  }
  std::string got;
  EXPECT_EQ(guiPathRealCase(nullptr, got), 0);
}

// The table shows a wildcard pattern, not a regular expression: only "*" and "?" are special, the
// whole text must match, and ".", "(", "+", "[", "$", "^", "|", "\\" and "{}" match themselves.
TEST(SearchPattern, Table) {
  struct Case {
    const char* pattern;
    int ignoreCase;
    const char* text;
    int matches;
  } cases[] = {
      {"ab", 1, "AB", 1},      {"ab", 1, "ABC", 0},     {"ab*", 1, "ABC", 1},
      {"a.b", 0, "a.b", 1},    {"a.b", 0, "axb", 0},    {"f(x)", 0, "f(x)", 1},
      {"f(x)", 1, "F(X)", 1},  {"a?c", 0, "abc", 1},    {"a+b", 0, "a+b", 1},
      {"a+b", 0, "aab", 0},    {"[x]", 1, "[X]", 1},    {"$1^", 0, "$1^", 1},
      {"a|b", 0, "a|b", 1},    {"a\\b", 1, "A\\B", 1},  {"x{2}", 0, "x{2}", 1},
  };
  for (const Case& c : cases) {
    // setSearchPattern keeps the pattern that the following matchesSearchPattern reads, so each
    // case sets it before matching.
    ASSERT_EQ(setSearchPattern(c.pattern, c.ignoreCase), 1) << c.pattern;
    EXPECT_EQ(matchesSearchPattern(c.text), c.matches) << c.pattern << " " << c.text;
  }
  // While a pattern is set, null text matches nothing; once a null pattern is set, which returns
  // 0, even null text matches.
  EXPECT_EQ(matchesSearchPattern(nullptr), 0);
  EXPECT_EQ(setSearchPattern(nullptr, 0), 0);
  EXPECT_EQ(matchesSearchPattern(nullptr), 1);
}

TEST(GroupPattern, FirstMatch) {
  regex_t re;
  // compileGroupPattern fills a POSIX regex_t that is released with regfree; firstMatch returns
  // the end offset of the first match and stores its start, so "b+" in "aabbbc" gives start 2 and
  // end 5.
  ASSERT_EQ(compileGroupPattern("b+", &re), 1);
  int start = -1;
  EXPECT_EQ(firstMatch("aabbbc", &re, &start), 5);
  EXPECT_EQ(start, 2);
  EXPECT_EQ(firstMatch("xyz", &re, nullptr), 0);
  regfree(&re);
  ASSERT_EQ(compileGroupPattern("q*", &re), 1);
  // "q*" matches empty at offset 0, and an end of 0 reads the same as no match.
  EXPECT_EQ(firstMatch("abc", &re, &start), 0);  // an empty match at the start
  regfree(&re);
  EXPECT_EQ(compileGroupPattern("(", &re), 0);
}
