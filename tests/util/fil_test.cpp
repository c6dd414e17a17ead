/*
 * Tests the path and file module. It covers name normalisation in DOS and Unix style, building and
 * splitting names, case correction against the disk, loading files with line ends normalised, and
 * file system queries. The name style is a global set by filNameStyleSet, so tests that switch to
 * DOS style rely on the fixture switching back. Given a buffer or holder, a function writes into
 * caller memory; given nullptr, it returns a new text, freed here through take. Failures return
 * nullptr or a status code, and sysfileStatus reads back the recorded reason, which SetUp clears.
 */
#include "util/system/fil.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "util/fil_tempdir.h"
#include "util/memory/mem.h"
#include "util/system/sysfile.h"

namespace {

// Runs each test in the host style and restores it afterwards.
struct Fil : ::testing::Test {
  void SetUp() override {
    filNameStyleSet(FIL_STYLE_UNIX);
    // Clearing the status lets a test that checks sysfileStatus see only the error it caused
    // itself.
    sysfileStatusClear();
  }
  void TearDown() override { filNameStyleSet(FIL_STYLE_UNIX); }
};

// withBase 0 treats the whole input as a directory, so the result gains a trailing separator: "a"
// becomes "a/".
struct NormCase {
  int style;
  int withBase;
  const char* in;
  const char* out;
};

TEST_F(Fil, NameStdNormalisesInBothStyles) {
  const NormCase cases[] = {
      // DOS style
      {FIL_STYLE_DOS, 1, "c:/a/./b/../c.txt", "c:\\a\\c.txt"},
      {FIL_STYLE_DOS, 0, "c:/a/./b/../c.txt", "c:\\a\\c.txt\\"},
      {FIL_STYLE_DOS, 1, "../x", "..\\x"},
      {FIL_STYLE_DOS, 1, "a/../../x", "..\\x"},
      {FIL_STYLE_DOS, 1, "../..", "..\\.."},
      {FIL_STYLE_DOS, 0, "/a/../..", "\\..\\"},
      {FIL_STYLE_DOS, 1, "a/b/..", "a\\"},
      {FIL_STYLE_DOS, 1, "a/b/.", "a\\b\\"},
      {FIL_STYLE_DOS, 1, "\\\\srv\\share\\dir\\..\\f.c", "\\\\srv\\share\\f.c"},
      {FIL_STYLE_DOS, 1, "\\\\srv\\share\\..\\..\\f.c", "\\\\srv\\..\\f.c"},
      {FIL_STYLE_DOS, 1, "c:x.c", "c:x.c"},
      {FIL_STYLE_DOS, 0, "c:/", "c:\\"},
      {FIL_STYLE_DOS, 1, "x.c", "x.c"},
      {FIL_STYLE_DOS, 0, "", ""},
      {FIL_STYLE_DOS, 1, "//a//b", "\\a\\b"},
      {FIL_STYLE_DOS, 1, "[a.b]c.txt", "\\a\\b\\c.txt"},
      {FIL_STYLE_DOS, 1, "[.a.b.-]c.txt", "a\\c.txt"},
      {FIL_STYLE_DOS, 1, "dir/x[1].c", "dir\\x[1].c"},
      // Unix style
      {FIL_STYLE_UNIX, 1, "/a/./b/../c.txt", "/a/c.txt"},
      {FIL_STYLE_UNIX, 0, "/a/./b/../c.txt", "/a/c.txt/"},
      {FIL_STYLE_UNIX, 1, "c:/a/./b/../c.txt", "/c/a/c.txt"},
      {FIL_STYLE_UNIX, 1, "c:x.c", "/c/x.c"},
      {FIL_STYLE_UNIX, 1, "../x", "../x"},
      {FIL_STYLE_UNIX, 1, "../../a/./x", "../../a/x"},
      {FIL_STYLE_UNIX, 1, "\\\\srv\\share\\f.c", "/share/f.c"},
      {FIL_STYLE_UNIX, 1, "a\\b\\c", "a/b/c"},
      {FIL_STYLE_UNIX, 1, "/", "/"},
      {FIL_STYLE_UNIX, 0, "a", "a/"},
      {FIL_STYLE_UNIX, 1, "/tmp/x[1]/y.c", "/tmp/x[1]/y.c"},
  };
  // Each case is checked twice, once as a new text and once written into a caller buffer, and both
  // must match. Notable cases: a ".." beyond a relative start is kept, while one above a root
  // stays as "\..\". "[a.b]" is rewritten as directories, but "x[1]" is left alone. In Unix style
  // a drive letter becomes a leading "/c" directory, and a server name is dropped.
  for (const NormCase& c : cases) {
    filNameStyleSet(c.style);
    EXPECT_EQ(take(filNameStd(c.in, c.withBase, nullptr)), c.out)
        << "style " << c.style << " base " << c.withBase << " in " << c.in;
    char buffer[FIL_PATH_MAX + 1];
    EXPECT_STREQ(filNameStd(c.in, c.withBase, buffer), c.out);
  }
  EXPECT_EQ(filNameStd(nullptr, 1, nullptr), nullptr);
}

TEST_F(Fil, OverlongResultIsRefusedNotWrittenIntoABuffer) {
  // The result is 1101 characters. With a buffer it must be refused as too long, and the buffer is
  // left empty instead of partly written.
  std::string longPath = "/" + std::string(1100, 'a');
  char buffer[FIL_PATH_MAX + 1] = "untouched";
  EXPECT_EQ(filNameStd(longPath.c_str(), 1, buffer), nullptr);
  EXPECT_EQ(sysfileStatus(), SYSFILE_TOOLONG);
  EXPECT_STREQ(buffer, "");
  // As a new text it is fine.
  EXPECT_EQ(take(filNameStd(longPath.c_str(), 1, nullptr)), longPath);

  char* holder = buffer;
  EXPECT_EQ(filNameDir(longPath.c_str(), "x", &holder), nullptr);
  EXPECT_EQ(filMakeRealCase(longPath.c_str(), buffer), nullptr);
  // "/" plus FIL_PATH_MAX - 1 characters is FIL_PATH_MAX long. With its terminator it just fills a
  // buffer of FIL_PATH_MAX + 1, so this is the longest result a buffer accepts.
  std::string exact = "/" + std::string(FIL_PATH_MAX - 1, 'b');
  sysfileStatusClear();
  EXPECT_STREQ(filNameStd(exact.c_str(), 1, buffer), exact.c_str());
  EXPECT_EQ(sysfileStatus(), 0);
}

TEST_F(Fil, FileNameComposition) {
  struct Case {
    int style;
    const char* dir;
    const char* path;
    const char* ext;
    const char* out;
  } cases[] = {
      {FIL_STYLE_DOS, "out", "src\\main.c", "obj", "out\\main.obj"},
      {FIL_STYLE_DOS, "out", "src\\main.c", "", "out\\main"},
      {FIL_STYLE_DOS, nullptr, "src\\main.c", "obj", "src\\main.obj"},
      {FIL_STYLE_DOS, "c:", "main.c", nullptr, "c:main.c"},
      {FIL_STYLE_DOS, "out\\", "a.b\\main", "o", "out\\main.o"},
      {FIL_STYLE_UNIX, "out", "src/main.c", "obj", "out/main.obj"},
      {FIL_STYLE_UNIX, "", "src/main.c", nullptr, "main.c"},
      {FIL_STYLE_UNIX, nullptr, "src/.profile", "", "src/"},
  };
  // A nullptr dir keeps the source's directory, while "" drops it. An empty extension drops the
  // dot as well. Only a dot in the last component counts, so "a.b\main" has none. For ".profile"
  // the part before the dot is empty, which leaves just "src/".
  for (const auto& c : cases) {
    filNameStyleSet(c.style);
    char* holder = nullptr;
    EXPECT_EQ(take(filName(c.dir, c.path, c.ext, &holder)), c.out) << c.path;
  }
}

TEST_F(Fil, NamePartsAndTests) {
  char* h = nullptr;
  EXPECT_EQ(take(filNamePath("/a/b/c.txt", &h)), "/a/b");
  h = nullptr;
  EXPECT_EQ(take(filNamePath("c:x.c", &h)), "c:");
  h = nullptr;
  EXPECT_EQ(take(filNamePath("x.c", &h)), "");
  h = nullptr;
  // With nullptr input the call returns nullptr, records SYSFILE_NULLPATH, and leaves the holder
  // untouched.
  EXPECT_EQ(filNamePath(nullptr, &h), nullptr);
  EXPECT_EQ(sysfileStatus(), SYSFILE_NULLPATH);
  EXPECT_EQ(h, nullptr);

  h = nullptr;
  EXPECT_EQ(take(filNameDir("/a", "b", &h)), "/a/b");
  h = nullptr;
  EXPECT_EQ(take(filNameDir("/a/", "b", &h)), "/a/b");
  h = nullptr;
  EXPECT_EQ(take(filNameDir("", "b", &h)), "b");
  filNameStyleSet(FIL_STYLE_DOS);
  h = nullptr;
  EXPECT_EQ(take(filNameDir("c:\\a", "b", &h)), "c:\\a\\b");
  filNameStyleSet(FIL_STYLE_UNIX);

  EXPECT_STREQ(filNameBase("/a/b/../c.tar.gz"), "c.tar.gz");
  EXPECT_STREQ(filNameExt("/a/b/c.tar.gz"), "gz");
  EXPECT_EQ(filNameExt("/a/b/README"), nullptr);
  EXPECT_EQ(filNameExt(nullptr), nullptr);
  // The copy variant may be given filNameBase's own slot.
  char* base = filNameBase("/x/y.c");
  EXPECT_STREQ(filNameBaseCopy(base), "y.c");

  char* dir = nullptr;
  char* name = nullptr;
  // Split normalises the path first, so "./" disappears, and the directory part keeps its trailing
  // separator.
  filNameSplit("/a/./b/c.txt", &dir, &name);
  EXPECT_EQ(take(dir), "/a/b/");
  EXPECT_EQ(take(name), "c.txt");
  dir = nullptr;
  name = nullptr;
  filNameSplit("c.txt", &dir, &name);
  EXPECT_EQ(take(dir), "");
  EXPECT_EQ(take(name), "c.txt");

  h = nullptr;
  EXPECT_EQ(take(filNameParent("/a/b/c", &h)), "/a/b/");
  h = nullptr;
  EXPECT_EQ(take(filNameParent("/", &h)), "/");

  // Stripping works in place and drops the last component, but a single top-level component such
  // as "/a" is kept.
  char strip[] = "/a/b/c";
  filNameStripLast(strip);
  EXPECT_STREQ(strip, "/a/b");
  char root[] = "/a";
  filNameStripLast(root);
  EXPECT_STREQ(root, "/a");

  // Fixing separators also resolves "..", and it converts to whichever style is current.
  char fix[] = "a\\b\\..\\c";
  filNameFixSeparators(fix);
  EXPECT_STREQ(fix, "a/c");
  filNameStyleSet(FIL_STYLE_DOS);
  char fixDos[] = "a/b/c";
  filNameFixSeparators(fixDos);
  EXPECT_STREQ(fixDos, "a\\b\\c");

  // filNameAbs counts "c:x" as absolute. filIsAbsDrive needs a drive followed by a separator, or a
  // leading server. Drive letters and server names compare without regard to case.
  EXPECT_EQ(filNameAbs("/x"), 1);
  EXPECT_EQ(filNameAbs("c:x"), 1);
  EXPECT_EQ(filIsAbs("x/y"), 0);
  EXPECT_EQ(filNameAbs(nullptr), 0);
  EXPECT_EQ(filIsAbsDrive("\\\\srv\\x"), 1);
  EXPECT_EQ(filIsAbsDrive("c:\\x"), 1);
  EXPECT_EQ(filIsAbsDrive("c:x"), 0);
  EXPECT_EQ(filIsAbsDrive("/x"), 0);
  EXPECT_EQ(filDriveNameIsSame("C:\\a", "c:\\b"), 1);
  EXPECT_EQ(filDriveNameIsSame("c:\\a", "d:\\a"), 0);
  EXPECT_EQ(filDriveNameIsSame("\\\\SRV\\a", "\\\\srv\\b"), 1);
  EXPECT_EQ(filDriveNameIsSame("\\\\srv1\\a", "\\\\srv2\\a"), 0);
}

TEST_F(Fil, MakeAbsAgainstTheCurrentDirectory) {
  std::string cwd = filCwd();
  // Relative names are joined to filCwd and normalised. An empty name or nullptr gives nullptr.
  EXPECT_EQ(take(filMakeAbs("x/../y.c")), cwd + "/y.c");
  EXPECT_EQ(take(filMakeAbsDir("x")), cwd + "/x/");
  EXPECT_EQ(take(filMakeAbs("/a/./b.c")), "/a/b.c");
  EXPECT_EQ(filMakeAbs(""), nullptr);
  EXPECT_EQ(filMakeAbs(nullptr), nullptr);
  filNameStyleSet(FIL_STYLE_DOS);
  EXPECT_EQ(take(filMakeAbs("c:/a/../b.c")), "c:\\b.c");
  // In DOS style a drive with a relative name is placed at that drive's root.
  EXPECT_EQ(take(filMakeAbs("c:rel.c")), "c:\\rel.c");
}

TEST_F(Fil, RealCaseFollowsTheDisk) {
  TempDir t;
  t.mkdir("Src/Deep");
  t.write("Src/Main.c", "");
  // Existing directories take their spelling from disk. A missing last component keeps the case it
  // was given, after "." and ".." are resolved.
  EXPECT_EQ(take(filMakeRealCase((t / "src/MAIN.C").c_str(), nullptr)), t / "Src/Main.c");
  EXPECT_EQ(take(filMakeRealCase((t / "SRC/./deep/../missing.C").c_str(), nullptr)),
            t / "Src/missing.C");
  EXPECT_EQ(filIsRealPath((t / "Src/Main.c").c_str(), 1, 1), 1);
  EXPECT_EQ(filIsRealPath((t / "src/main.c").c_str(), 1, 0), 1);  // equal ignoring case
  EXPECT_EQ(filIsRealPath((t / "src/main.c").c_str(), 1, 1), 0);  // does not exist as given
  // A relative name is not found from the test's working directory, so the check fails.
  EXPECT_EQ(filIsRealPath("Src/Main.c", 1, 0), 0);

  filNameStyleSet(FIL_STYLE_DOS);
  // The server, share and drive are upper-cased, while the rest keeps the case it was given.
  EXPECT_EQ(take(filMakeRealCase("\\\\srv\\share\\dir", nullptr)), "\\\\SRV\\SHARE\\dir");
  EXPECT_EQ(take(filMakeRealCase("c:\\x\\y", nullptr)), "C:\\x\\y");
}

TEST_F(Fil, LoadNormalisesLineEnds) {
  TempDir t;
  struct Case {
    std::string bytes;
    std::string text;
  } cases[] = {
      {"a\rb", "a\nb\n"},
      {"a\r\nb", "a\nb\n"},
      {"a\rb\r\nc", "a\nb\nc\n"},     // bare CR file: the CR LF pair still gives one LF
      {"a\r\nb\rc", "a\nbc\n"},       // CR LF file: a lone CR is dropped
      {"a\r\r\nb", "a\nb\n"},
      {"a\n", "a\n"},
      {"", ""},
      {std::string("x\0y", 3), std::string("x\0y\n", 4)},
  };
  // A lone CR and a CR LF pair each become LF, and non-empty text gains a final LF. NUL bytes
  // survive, which is why the length comes from the expected text and not from strlen.
  for (const Case& c : cases) {
    std::string p = t.write("f.txt", c.bytes);
    char* text = filLoad(p.c_str());
    ASSERT_NE(text, nullptr);
    size_t len = c.text.size();
    EXPECT_EQ(std::string(text, len), c.text);
    EXPECT_EQ(text[len], '\0');
    memFree(text, "test");
  }
  EXPECT_EQ(filLoad((t / "missing").c_str()), nullptr);
  EXPECT_EQ(filLoad(t.path.c_str()), nullptr);  // a directory cannot be read whole
  EXPECT_EQ(filLoad(nullptr), nullptr);
}

TEST_F(Fil, FileSystemTests) {
  TempDir t;
  std::string f = t.write("f.txt", "12345");
  std::string d = t.mkdir("d");
  EXPECT_EQ(filExists(f.c_str()), 1);
  EXPECT_EQ(filExists((t / "nope").c_str()), 0);
  EXPECT_EQ(filExists(nullptr), 0);
  EXPECT_EQ(filPathExists((d + "/").c_str()), 1);
  EXPECT_EQ(filPathExists("/"), 1);
  EXPECT_EQ(filIsDir((d + "/").c_str()), 1);
  EXPECT_EQ(filIsDir(f.c_str()), 0);
  EXPECT_EQ(filIsFile(f.c_str()), 1);
  EXPECT_EQ(filIsFile(d.c_str()), 0);
  // Executable lookup also accepts a name that exists with ".exe" added, so "tool" is found
  // through tool.exe.
  EXPECT_EQ(filExecExists((t / "f.txt").c_str()), 1);
  t.write("tool.exe", "");
  EXPECT_EQ(filExecExists((t / "tool").c_str()), 1);
  EXPECT_EQ(filExecExists((t / "other").c_str()), 0);

  long size = -1;
  EXPECT_EQ(filSize(f.c_str(), &size), 0);
  EXPECT_EQ(size, 5);
  // filSize returns SYSFILE_STAT and also records it for sysfileStatus.
  EXPECT_EQ(filSize((t / "nope").c_str(), &size), SYSFILE_STAT);
  EXPECT_EQ(sysfileStatus(), SYSFILE_STAT);
  EXPECT_EQ(filSizeOf((t / "nope").c_str()), 0);
  int mode = 0;
  ASSERT_EQ(sysfileChmod(f.c_str(), 0444), 0);
  EXPECT_EQ(filMode(f.c_str(), &mode), 0);
  EXPECT_EQ(mode & 0777, 0444);
  EXPECT_EQ(filMode((t / "nope").c_str(), &mode), SYSFILE_STAT);
  EXPECT_GT(filModTime(f.c_str()), 0);
  EXPECT_EQ(filModTime((t / "nope").c_str()), 0);

  ASSERT_EQ(::symlink(f.c_str(), (t / "link").c_str()), 0);
  EXPECT_EQ(filIsLink((t / "link").c_str()), 1);
  EXPECT_EQ(filIsLink(f.c_str()), 0);
  // A symlink resolves to the same path realpath gives for its target. A missing path comes back
  // unchanged.
  EXPECT_EQ(take(fiMakeRealFile((t / "link").c_str(), nullptr)), take(realpath(f.c_str(), nullptr)));
  EXPECT_EQ(take(fiMakeRealFile("no/such", nullptr)), "no/such");
}

// TMPDIR is pointed at the test directory, so the created files land there and are removed with
// it. The old value, or its absence, is restored at the end.
TEST_F(Fil, TemporaryNamesAreFreshAndReal) {
  TempDir t;
  std::string saved = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "";
  bool hadTmp = std::getenv("TMPDIR") != nullptr;
  setenv("TMPDIR", t.path.c_str(), 1);

  char* a = filTempName(nullptr);
  char buffer[FIL_PATH_MAX + 1];
  char* b = filTempName(buffer);
  ASSERT_NE(a, nullptr);
  ASSERT_EQ(b, buffer);
  EXPECT_NE(std::string(a), std::string(b));
  // filTempName creates the file as well as naming it, and two calls give different names.
  EXPECT_EQ(filIsFile(a), 1);
  EXPECT_EQ(std::string(filNameBase(a)).rfind("vlt", 0), 0u);
  EXPECT_EQ(std::string(a).rfind(t.path, 0), 0u);
  memFree(a, "test");

  char* holder = nullptr;
  std::string dir = take(filTempDirname(&holder));
  EXPECT_EQ(dir.back(), '/');
  EXPECT_EQ(filIsDir(dir.c_str()), 1);

  if (hadTmp) setenv("TMPDIR", saved.c_str(), 1);
  else unsetenv("TMPDIR");
}

// A nullptr data pointer with a length writes that many zero bytes, so 5000 zeros follow "ab". An
// invalid descriptor gives SYSFILE_WRITE.
TEST_F(Fil, WriteZeroFillsWithoutData) {
  TempDir t;
  std::string p = t / "w.bin";
  ASSERT_EQ(sysfileCreate(p.c_str()), 0);
  int fd = -1;
  ASSERT_EQ(sysfileOpen(p.c_str(), 2, &fd), 0);
  EXPECT_EQ(filWrite(fd, "ab", 2), 0);
  EXPECT_EQ(filWrite(fd, nullptr, 5000), 0);
  sysfileClose(fd);
  std::string bytes = slurp(p);
  ASSERT_EQ(bytes.size(), 5002u);
  EXPECT_EQ(bytes.substr(0, 2), "ab");
  EXPECT_EQ(bytes.find_first_not_of('\0', 2), std::string::npos);
  EXPECT_EQ(filWrite(-1, "x", 1), SYSFILE_WRITE);
}

}  // namespace

#include "util/containers/ls.h"

namespace {

// Decomposing takes ownership of the text made by memString. A ".." that climbs over the share
// leaves a nullptr entry in dirs, which is 1-based. Composing consumes every part and writes such
// an entry as "..".
TEST_F(Fil, DecomposeAndComposeExchangeParts) {
  filNameStyleSet(FIL_STYLE_DOS);
  int absolute = -1;
  char* server = nullptr;
  char* drive = nullptr;
  char* base = nullptr;
  Ls* dirs = nullptr;
  fil_NameDecompose(memString("\\\\srv\\share\\..\\..\\x\\f.c", "test"), 1, &absolute, &server,
                    &drive, &dirs, &base);
  EXPECT_EQ(absolute, 1);
  EXPECT_STREQ(server, "srv");
  EXPECT_EQ(drive, nullptr);
  EXPECT_STREQ(base, "f.c");
  ASSERT_EQ(lsSize(dirs), 2);
  EXPECT_EQ(lsGet(dirs, 1), nullptr);  // the ".." with nothing left to remove
  EXPECT_STREQ(static_cast<char*>(lsGet(dirs, 2)), "x");

  // Composition consumes the parts.
  char* holder = nullptr;
  EXPECT_EQ(take(fil_NameCompose(&holder, absolute, server, drive, dirs, base)),
            "\\\\srv\\..\\x\\f.c");

  // withBase 0 makes "b" a directory, so base stays nullptr and dirs holds two entries. Composing
  // in Unix style turns the drive into a leading "/c". Because the holder points at a buffer, the
  // result is written there and the holder still points at it.
  fil_NameDecompose(memString("c:a/b", "test"), 0, &absolute, nullptr, &drive, &dirs, &base);
  EXPECT_EQ(absolute, 0);
  EXPECT_STREQ(drive, "c");
  EXPECT_EQ(base, nullptr);
  EXPECT_EQ(lsSize(dirs), 2);
  filNameStyleSet(FIL_STYLE_UNIX);
  char buffer[FIL_PATH_MAX + 1];
  holder = buffer;
  EXPECT_STREQ(fil_NameCompose(&holder, absolute, nullptr, drive, dirs, memString("z", "test")),
               "/c/a/b/z");
  EXPECT_EQ(holder, buffer);
}

}  // namespace
