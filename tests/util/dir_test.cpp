/*
 * Tests directory listing and case-insensitive path lookup against a real temporary directory.
 * dirOpen returns a cursor. dirRead gives one bare name or full path per call and nullptr at the
 * end, dirRewind restarts the cursor, and dirClose ends it. dirReadType also reports whether the
 * entry is a directory. dirLookupNoCase and dirRealcase map a path typed in any case to its
 * spelling on disk. dirRealcase can consult and fill a dirCaseCache of directory mappings. With
 * keep 1 it returns a text the caller frees, here through take.
 */
#include "util/system/dir.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "util/system/fil.h"
#include "util/fil_tempdir.h"
#include "util/memory/mem.h"

namespace {

// Drains the listing from wherever the cursor stands. fullPath 1 asks for paths joined to the
// directory instead of bare names.
std::vector<std::string> readAll(dirListing* l, int fullPath) {
  std::vector<std::string> out;
  while (const char* e = dirRead(l, fullPath)) out.emplace_back(e);
  return out;
}

TEST(Dir, ListingWithAndWithoutDots) {
  TempDir t;
  t.write("a.c", "");
  t.write("B.h", "");
  t.mkdir("sub");

  // The second argument 0 leaves out "." and "..", while 1 includes them, as the listing opened
  // below shows.
  dirListing* l = dirOpen(t.path.c_str(), 0);
  ASSERT_NE(l, nullptr);
  std::vector<std::string> names = readAll(l, 0);
  // Compared as sets because directory order is not fixed.
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()),
            (std::set<std::string>{"a.c", "B.h", "sub"}));
  EXPECT_EQ(dirRead(l, 0), nullptr);  // stays at the end
  EXPECT_EQ(dirRead(l, 0), nullptr);

  dirRewind(l);
  // After a rewind the entries come back in the same order as the first pass, so index i of names
  // and full refer to the same entry.
  std::vector<std::string> full = readAll(l, 1);
  ASSERT_EQ(full.size(), 3u);
  for (size_t i = 0; i < full.size(); ++i) EXPECT_EQ(full[i], t / names[i]);  // same order

  dirRewind(l);
  // -5 is a sentinel: finding 0 after the loop shows dirReadType overwrote it.
  int isDir = -5;
  std::set<std::string> dirs;
  while (const char* e = dirReadType(l, 0, &isDir)) {
    if (isDir) dirs.insert(e);
  }
  EXPECT_EQ(isDir, 0);
  EXPECT_EQ(dirs, std::set<std::string>{"sub"});
  dirClose(l);

  // The path given here ends with a separator. The full-path check below shows the separator is
  // not doubled when names are joined.
  l = dirOpen((t.path + "/").c_str(), 1);
  ASSERT_NE(l, nullptr);
  names = readAll(l, 0);
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()),
            (std::set<std::string>{".", "..", "a.c", "B.h", "sub"}));
  dirRewind(l);
  EXPECT_EQ(std::string(dirRead(l, 1)), t / names[0]);  // no doubled separator
  dirClose(l);

  // A missing path and a regular file both fail to open. dirRead and dirClose accept nullptr
  // without effect.
  EXPECT_EQ(dirOpen((t / "missing").c_str(), 0), nullptr);
  EXPECT_EQ(dirOpen((t / "a.c").c_str(), 0), nullptr);
  EXPECT_EQ(dirRead(nullptr, 0), nullptr);
  dirClose(nullptr);
}

// Every component is matched ignoring case, so a lower-case path resolves to the mixed-case names
// created on disk. No match, an empty path or nullptr gives nullptr.
TEST(Dir, LookupNoCaseFindsTheDiskSpelling) {
  TempDir t;
  t.mkdir("Inc");
  t.write("Inc/Stdio.H", "");
  EXPECT_STREQ(dirLookupNoCase((t / "inc/stdio.h").c_str()), (t / "Inc/Stdio.H").c_str());
  EXPECT_STREQ(dirLookupNoCase((t / "Inc/Stdio.H").c_str()), (t / "Inc/Stdio.H").c_str());
  EXPECT_EQ(dirLookupNoCase((t / "inc/other.h").c_str()), nullptr);
  EXPECT_EQ(dirLookupNoCase(""), nullptr);
  EXPECT_EQ(dirLookupNoCase(nullptr), nullptr);
}

TEST(Dir, RealcaseWithAndWithoutCache) {
  TempDir t;
  t.mkdir("src");
  t.write("src/Main.c", "");
  t.write("src/util.c", "");
  std::string want = t / "src/Main.c";

  // keep 1 returns a new text for take to free. A nullptr cache means no caching.
  EXPECT_EQ(take(dirRealcase((t / "SRC/main.C").c_str(), 1, nullptr)), want);

  dirCaseCache* cache = dirCaseCacheNew();
  EXPECT_EQ(take(dirRealcase((t / "SRC/main.C").c_str(), 1, cache)), want);
  // Resolving a path stores its directory's mapping in the cache, keyed by the spelling as given.
  EXPECT_STREQ(cache->Lookup((t / "SRC").c_str()), (t / "src").c_str());
  // The cached form is used as it stands.
  cache->Add((t / "Other").c_str(), (t / "src").c_str());
  // Only the last component, UTIL.c, is matched on disk. The directory part comes from the mapping
  // added by hand just before.
  EXPECT_EQ(take(dirRealcase((t / "Other/UTIL.c").c_str(), 1, cache)), t / "src/util.c");
  // A missing file keeps its given last component.
  EXPECT_EQ(take(dirRealcase((t / "SRC/New.c").c_str(), 1, cache)), t / "src/New.c");
  // A bare name with no directory part comes back unchanged.
  EXPECT_EQ(take(dirRealcase("plain.c", 1, cache)), "plain.c");
  EXPECT_EQ(cache->Lookup("never"), nullptr);
  dirCaseCacheFree(cache);
  dirCaseCacheFree(nullptr);

  // keep 0: the module's buffer, replaced (and freed) by the next call.
  const char* first = dirRealcase((t / "SRC/main.C").c_str(), 0, nullptr);
  // Copied into a std::string at once, because the next keep-0 call replaces the buffer that first
  // points to; first is not read again.
  EXPECT_EQ(std::string(first), want);
  const char* second = dirRealcase((t / "src/UTIL.C").c_str(), 0, nullptr);
  EXPECT_EQ(std::string(second), t / "src/util.c");
  EXPECT_EQ(dirRealcase(nullptr, 0, nullptr), nullptr);
}

}  // namespace
