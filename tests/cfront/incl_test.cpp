/*
 * Tests the include-file lookup against real directory trees made in a temporary directory. Each
 * test registers file, project or system paths or project files, then calls inclLookup through the
 * fixture's lookup helper and compares the returned absolute path. A HostRecorder installed as
 * callback in SetUp catches the messages the lookup sends, so tests can check their codes and
 * slots. SetUp and TearDown clear the lookup state and the ignored-include list. TearDown also
 * sets the lazy, no-case and system-as-user switches to 1, 0 and 1, so a test that changes them
 * does not affect the next.
 */
#include "cfront/preprocessor/incl.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "cfront/kenc_host.h"
#include "cfront/host_recorder.h"
#include "util/system/debug.h"
#include "util/fil_tempdir.h"
#include "util/memory/mem.h"

namespace {

// Writes an empty file below the directory, creating its parents.
std::string put(const TempDir& d, const std::string& name, const std::string& text = "") {
  // The parent directories are created before the write, so nested names such as src/local/z.h can
  // be written; the value returned is d.write's result, which tests use as the including file or
  // as an expected lookup result.
  std::string path = d / name;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  return d.write(name, text);
}

class InclTest : public ::testing::Test {
 protected:
  HostRecorder host;

  void SetUp() override {
    // Analyze mode with the recorder as callback, so every message a lookup sends lands in
    // host.msgs.
    kencSetCallback(HostRecorder::callback, KENC_RUN_ANALYZE);
    // Starts each test with empty path lists and an empty ignored list, so paths or ignores from
    // an earlier test cannot change a lookup.
    inclReset();
    kenc_ignoredNew();
  }
  void TearDown() override {
    // Releases the lookup state and the ignored list, then restores the three switches some tests
    // change.
    inclFinish();
    kenc_ignoredDestroy();
    inclSetLazy(1);
    inclSetNoCase(0);
    inclSetSystemAsUser(1);
  }

  // An empty includer becomes nullptr, meaning no including file. The found path comes back in a
  // buffer that the helper releases with memFree. A null result becomes "", so a miss compares
  // equal to the empty string. report and line are passed on for the missing-include message.
  static std::string lookup(const std::string& includer, const char* name, int system,
                            int report = 0, int line = 0) {
    char* out = nullptr;
    inclLookup(includer.empty() ? nullptr : includer.c_str(), name, system, &out, report, line);
    std::string s = out ? out : "";
    memFree(out, "test");
    return s;
  }
};

// Where x.h may lie: next to the including file, in a directory of the
// file's own paths, the project paths, the system paths, or only as a
// project file (lazy lookup).
TEST_F(InclTest, SearchOrder) {
  // Each case names the directories that get a copy of x.h; expected is the first of them in
  // search order, or "" when the lookup must fail.
  struct Case {
    std::vector<std::string> places;
    int system;
    int systemAsUser;
    int lazy;
    std::string expected;  // a place, or "" for not found
  } cases[] = {
      {{"src", "fp", "pp", "sp", "lz"}, 0, 1, 1, "src"},
      {{"fp", "pp", "sp", "lz"}, 0, 1, 1, "fp"},
      {{"pp", "sp", "lz"}, 0, 1, 1, "pp"},
      {{"sp", "lz"}, 0, 1, 1, "sp"},
      {{"lz"}, 0, 1, 1, "lz"},
      {{"lz"}, 0, 1, 0, ""},
      {{}, 0, 1, 1, ""},
      // Angle brackets searched like quotes.
      {{"src", "pp"}, 1, 1, 1, "src"},
      {{"lz"}, 1, 1, 1, "lz"},
      // Angle brackets on their own: no including directory, no lazy lookup.
      {{"src", "pp"}, 1, 0, 1, "pp"},
      {{"src"}, 1, 0, 1, ""},
      {{"lz"}, 1, 0, 1, ""},
  };
  for (const Case& c : cases) {
    TempDir d;
    // All five directories exist in every case and only those in places hold x.h, so a miss in one
    // place lets the search move on to the next.
    for (const char* sub : {"src", "fp", "pp", "sp", "lz"}) d.mkdir(sub);
    for (const std::string& place : c.places) put(d, place + "/x.h");
    std::string includer = put(d, "src/main.c");
    // Reset per case, since the paths added below would otherwise pile up from case to case.
    inclReset();
    inclSetSystemAsUser(c.systemAsUser);
    inclSetLazy(c.lazy);
    inclFilePathsNew();
    inclAddFilePath((d / "fp").c_str());
    inclAddProjectPath((d / "pp").c_str());
    inclAddSystemPath((d / "sp").c_str());
    // The includer is a project file; lz/x.h is registered only when the case places x.h there,
    // and lz is on no path, so it can be reached by lazy lookup alone.
    inclProjectAddFile(includer.c_str());
    bool lazyFile = false;
    for (const std::string& place : c.places) lazyFile |= place == "lz";
    if (lazyFile) inclProjectAddFile((d / "lz/x.h").c_str());
    host.msgs.clear();
    // For case 0 the expected name is d/src/x.h: the copy next to src/main.c wins over fp, pp and
    // sp although all three hold x.h too.
    std::string expected = c.expected.empty() ? "" : d / (c.expected + "/x.h");
    EXPECT_EQ(lookup(includer, "x.h", c.system), expected)
        << "case " << (&c - cases) << " system " << c.system;
    // Only a lazy find tells the host where it came from.
    if (c.expected == "lz") {
      // Code 9 is the one kencMsgIncludeInProject sends, with the found path in the text slot.
      ASSERT_EQ(host.codes(), std::vector<int>{9});
      EXPECT_EQ(host.msgs[0].text, expected);
    } else {
      EXPECT_TRUE(host.msgs.empty());
    }
  }
}

// A name with directory parts is joined to each search directory as written: sub/y.h under the
// project path inc, local/z.h under the includer's src, ../inc/sub/y.h through src's parent. An
// absolute name is taken as is, and one that does not exist gives no result.
TEST_F(InclTest, RelativeNamesWithDirectories) {
  TempDir d;
  put(d, "inc/sub/y.h");
  std::string includer = put(d, "src/main.c");
  put(d, "src/local/z.h");
  inclAddProjectPath((d / "inc").c_str());
  EXPECT_EQ(lookup(includer, "sub/y.h", 0), d / "inc/sub/y.h");
  EXPECT_EQ(lookup(includer, "local/z.h", 0), d / "src/local/z.h");
  EXPECT_EQ(lookup(includer, "../inc/sub/y.h", 0), d / "inc/sub/y.h");
  EXPECT_EQ(lookup(includer, (d / "inc/sub/y.h").c_str(), 1), d / "inc/sub/y.h");
  EXPECT_EQ(lookup(includer, (d / "inc/sub/none.h").c_str(), 1), "");
}

// .h is appended to a name without extension only for an angle-bracket include; the same name in
// quotes is not found.
TEST_F(InclTest, SystemNameWithoutExtensionTriesDotH) {
  TempDir d;
  put(d, "sys/iostream.h");
  inclAddSystemPath((d / "sys").c_str());
  EXPECT_EQ(lookup("", "iostream", 1), d / "sys/iostream.h");
  EXPECT_EQ(lookup("", "iostream", 0), "");
}

// Under no-case lookup the result has the spelling on disk in every component: SYS/types.H comes
// back as inc/sys/Types.h.
TEST_F(InclTest, NoCaseLookupGivesOnDiskSpelling) {
  TempDir d;
  put(d, "inc/stdio.h");
  put(d, "inc/sys/Types.h");
  inclAddProjectPath((d / "inc").c_str());
  EXPECT_EQ(lookup("", "STDIO.H", 0), "");
  inclSetNoCase(1);
  EXPECT_EQ(lookup("", "STDIO.H", 0), d / "inc/stdio.h");
  EXPECT_EQ(lookup("", "SYS/types.H", 0), d / "inc/sys/Types.h");
}

// Lazy lookup matches whole trailing components: util/x.h does not match lib/myutil/x.h, as myutil
// only ends in the letters util. The UTIL/X.H lookup shows this match also ignores case.
TEST_F(InclTest, LazyLookupMatchesWholeTrailingComponents) {
  TempDir d;
  std::string mine = put(d, "lib/myutil/x.h");
  std::string util = put(d, "lib/util/x.h");
  inclProjectAddFile(mine.c_str());
  EXPECT_EQ(lookup("", "util/x.h", 0), "");
  inclProjectAddFile(util.c_str());
  EXPECT_EQ(lookup("", "UTIL/X.H", 0), util);
  EXPECT_EQ(lookup("", "x.h", 0), mine);  // the first registered file that ends in it
}

TEST_F(InclTest, MissingIncludeIsReported) {
  TempDir d;
  std::string includer = d.write("main.c", "");
  // With report 0 a missing file sends nothing; with report 1 a single code 11 carries the
  // includer, the given line and the name as written.
  EXPECT_EQ(lookup(includer, "gone.h", 0, 0, 5), "");
  EXPECT_TRUE(host.msgs.empty());  // no report asked for
  EXPECT_EQ(lookup(includer, "gone.h", 0, 1, 5), "");
  ASSERT_EQ(host.msgs.size(), 1u);
  EXPECT_EQ(host.msgs[0].code, 11);
  EXPECT_EQ(host.msgs[0].file, includer);
  EXPECT_EQ(host.msgs[0].line, 5);
  EXPECT_EQ(host.msgs[0].text, "gone.h");
  // The entry differs in case from the include name and still matches, so the next report goes out
  // as code 12 instead.
  kenc_ignoredAdd("GONE.h");
  EXPECT_EQ(lookup(includer, "gone.h", 0, 1, 6), "");
  EXPECT_EQ(host.msgs.back().code, 12);
}

TEST_F(InclTest, HostAddsDirectoryAndTheLookupRunsAgain) {
  TempDir d;
  std::string found = put(d, "late/late.h");
  // The reaction runs inside the callback for code 11; the directory added there makes inclLookup
  // search again and return the file, and only the one message was sent.
  host.react = [&](const HostMsg& m) {
    if (m.code == 11) kencIncludePathAdd((d / "late").c_str());
  };
  EXPECT_EQ(lookup("", "late.h", 0, 1, 1), found);
  EXPECT_EQ(host.codes(), std::vector<int>{11});
  // A host that adds nothing gets one message and no result.
  host.react = nullptr;
  host.msgs.clear();
  // The host adds nothing here, so the lookup gives up after its single report instead of trying
  // again.
  EXPECT_EQ(lookup("", "never.h", 0, 1, 1), "");
  EXPECT_EQ(host.codes(), std::vector<int>{11});
}

TEST_F(InclTest, IncludePathTextsAndListFiles) {
  TempDir d;
  // $(KW_INCL_ROOT) in a path text is replaced by this environment value, here the temporary
  // directory.
  setenv("KW_INCL_ROOT", d.path.c_str(), 1);
  // The list file holds a comment line, one line with two ';'-separated paths and surrounding
  // blanks and a tab, an empty line, a reference to itself and a nested list. inner.txt refers
  // back to list.txt as well.
  d.write("list.txt",
          "# a comment line\n"
          "  " + (d / "b") + ";" + (d / "c") + "\t \n"
          "\n"
          "@" + (d / "list.txt") + "\n"       // names itself: not read again
          "@" + (d / "inner.txt") + "\n");
  d.write("inner.txt", "  $(KW_INCL_ROOT)/from_inner\n@" + (d / "list.txt") + "\n");
  // With the incl trace flag on, each added path is printed to stdout, which is captured to check
  // the order.
  debugFlagSet("incl", "trace", "1");
  testing::internal::CaptureStdout();
  inclAddProjectPath(
      ((d / "a") + ";@" + (d / "list.txt") + "; ;$(KW_INCL_ROOT)/inc;@" + (d / "missing.txt"))
          .c_str());
  std::string trace = testing::internal::GetCapturedStdout();
  debugFlagSet("incl", "trace", "0");
  // Each directory appears once in the order met: a, then b and c from the list, from_inner from
  // the nested list whose @list.txt is not read again, then inc with the variable expanded; the
  // blank entry between two ';' adds nothing.
  EXPECT_EQ(trace, "Incl: Add Project Path '" + (d / "a") + "'\n" +
                       "Incl: Add Project Path '" + (d / "b") + "'\n" +
                       "Incl: Add Project Path '" + (d / "c") + "'\n" +
                       "Incl: Add Project Path '" + (d / "from_inner") + "'\n" +
                       "Incl: Add Project Path '" + (d / "inc") + "'\n");
  // The unreadable list file is reported with its absolute name.
  ASSERT_EQ(host.codes(), std::vector<int>{0});
  // Code 0 is the code kencMsgBadIncludePath sends, here with the absolute name of the list that
  // could not be read.
  EXPECT_EQ(host.msgs[0].text, d / "missing.txt");
  // The directories take part in the lookup.
  std::string header = put(d, "inc/deep.h");
  // The header is created after the paths were added and is found under the expanded
  // $(KW_INCL_ROOT)/inc entry.
  EXPECT_EQ(lookup("", "deep.h", 0), header);
}

TEST_F(InclTest, TraceOfLookups) {
  TempDir d;
  put(d, "inc/t.h");
  inclAddProjectPath((d / "inc").c_str());
  debugFlagSet("incl", "trace", "1");
  testing::internal::CaptureStdout();
  lookup("", "t.h", 1);
  lookup("", "u.h", 0);
  std::string trace = testing::internal::GetCapturedStdout();
  debugFlagSet("incl", "trace", "0");
  // Angle-bracket names are traced inside <>, quoted ones inside double quotes, and a miss shows
  // [NOT FOUND].
  EXPECT_EQ(trace, "Incl: <t.h> -> '" + (d / "inc/t.h") + "'\nIncl: \"u.h\" -> '[NOT FOUND]'\n");
}

}  // namespace
