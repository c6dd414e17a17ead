#include "cfront/preprocessor/file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "util/fil_tempdir.h"
#include "util/memory/mem.h"

namespace {

// Loads a file through fileLoadText with the given ignore patterns.
std::string load(const TempDir& dir, const std::string& content,
                 std::initializer_list<const char*> patterns = {}, int* lines = nullptr) {
  fileRegexIgnoresReset();
  for (const char* p : patterns) fileRegexIgnoreAdd(p);
  std::string path = dir.write("src.c", content);
  char* text = fileLoadText(path.c_str(), lines);
  fileRegexIgnoresReset();
  return take(text);
}

TEST(FileLoadText, LineEndsAndLineCount) {
  TempDir dir;
  int lines = -1;
  EXPECT_EQ(load(dir, "a\r\nb\r\nc", {}, &lines), "a\nb\nc");
  EXPECT_EQ(lines, 2);  // the last line has no newline
  // A lone carriage return stays.
  EXPECT_EQ(load(dir, "a\rb\n", {}, &lines), "a\rb\n");
  EXPECT_EQ(lines, 1);
}

TEST(FileLoadText, MissingOrRelativeFileGivesNone) {
  TempDir dir;
  int lines = 7;
  EXPECT_EQ(fileLoadText((dir / "nothere.c").c_str(), &lines), nullptr);
  EXPECT_EQ(lines, 0);
  dir.write("rel.c", "x");
  EXPECT_EQ(fileLoadText("rel.c", nullptr), nullptr);  // the source takes absolute names only
  EXPECT_EQ(fileLoadText(nullptr, nullptr), nullptr);
}

TEST(FileLoadText, Trigraphs) {
  // "?\?" keeps the compiler from reading the trigraphs itself.
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"?\?=define X\n", "#  define X\n"},
      {"?\?/ ?\?' ?\?( ?\?) ?\?! ?\?< ?\?> ?\?-", "\\   ^   [   ]   |   {   }   ~  "},
      {"??\?=", "?#  "},  // the last two question marks form the trigraph
      {"??a ??", "??a ??"},
      {"a??", "a??"},
  };
  TempDir dir;
  for (const Case& c : cases) EXPECT_EQ(load(dir, c.in), c.out) << c.in;
}

TEST(FileLoadText, IgnorePatternsBlankInPlace) {
  struct Case {
    const char* pattern;
    const char* in;
    std::string out;
  } cases[] = {
      {"__declspec\\([^)]*\\)", "__declspec(dllexport) int f;\n",
       std::string(21, ' ') + " int f;\n"},
      // Anchored at the start of every line, never in the middle of one.
      {"^#pragma.*", "#pragma a\nx #pragma b\n#pragma c", "         \nx #pragma b\n         "},
      // A match over several lines keeps its newlines, so lines stay put.
      {"/\\*X(\n|[^*])*\\*/", "a /*X\nb\n*/ c\n", "a    \n \n   c\n"},
      // Several matches on one line; columns of the rest unchanged.
      {"__near|__far", "int __near *p, __far *q;",
       "int " + std::string(6, ' ') + " *p, " + std::string(5, ' ') + " *q;"},
      // Empty matches end the scan without blanking anything.
      {"x*", "abc\ndef", "abc\ndef"},
      {"^", "abc\ndef", "abc\ndef"},
      // A pattern that does not compile is skipped.
      {"(", "int (a);", "int (a);"},
  };
  TempDir dir;
  for (const Case& c : cases) {
    EXPECT_EQ(load(dir, c.in, {c.pattern}), c.out) << c.pattern;
  }
}

TEST(FileLoadText, PatternsApplyInOrderAfterTrigraphs) {
  TempDir dir;
  // The trigraph becomes '#' first, so the pattern sees "#pragma".
  EXPECT_EQ(load(dir, "?\?=pragma x\nint a;\n", {"bad(", "^# *pragma.*", "int"}),
            std::string(11, ' ') + "\n    a;\n");
}

TEST(FileLooksLikeCpp, Markers) {
  TempDir dir;
  EXPECT_EQ(fileLooksLikeCpp(dir.write("a.h", "int a::b;").c_str()), 1);
  EXPECT_EQ(fileLooksLikeCpp(dir.write("b.h", "/* classy:code */\nint x;").c_str()), 0);
  EXPECT_EQ(fileLooksLikeCpp(dir.write("c.h", "/* a class here */").c_str()), 1);
  EXPECT_EQ(fileLooksLikeCpp(dir.write("d.h", "static inline int f();").c_str()), 1);
  EXPECT_EQ(fileLooksLikeCpp(dir.write("e.h", "int a;").c_str()), 0);
  EXPECT_EQ(fileLooksLikeCpp((dir / "none.h").c_str()), 0);
  EXPECT_EQ(fileLooksLikeCpp(nullptr), 0);
}

TEST(FileExists, RelativeNamesAgainstCurrentDirectory) {
  TempDir dir;
  dir.write("there.h", "");
  EXPECT_TRUE(fileExists((dir / "there.h").c_str()));
  EXPECT_FALSE(fileExists((dir / "gone.h").c_str()));
  EXPECT_FALSE(fileExists(dir.path.c_str()));  // a directory is no file
  auto cwd = std::filesystem::current_path();
  std::filesystem::current_path(dir.path);
  EXPECT_TRUE(fileExists("there.h"));
  EXPECT_TRUE(fileExists("./sub/../there.h"));
  std::filesystem::current_path(cwd);
}

std::string expand(const char* text) {
  return take(envExpand(memString(text, "test")));
}

TEST(EnvExpand, Forms) {
  setenv("KW_T_ROOT", "/r", 1);
  setenv("KW_T_SUB", "s", 1);
  unsetenv("KW_T_NONE");
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"$(KW_T_ROOT)/inc", "/r/inc"},
      {"${KW_T_ROOT}/inc", "/r/inc"},
      {"$KW_T_ROOT/inc", "/r/inc"},
      {"$KW_T_ROOT\\inc", "/r\\inc"},
      {"%KW_T_ROOT%\\inc", "/r\\inc"},
      {"a $(KW_T_ROOT) b $KW_T_ROOT", "a /r b /r"},
      {"$(KW_T_ROOT)/$(KW_T_SUB)", "/r/s"},
      {"$(KW_T_NONE)/x", "$(KW_T_NONE)/x"},
      {"100%", "100%"},
      {"$", "$"},
      {"$(KW_T_ROOT", "$(KW_T_ROOT"},  // no ')': the $NAME form, which names nothing set
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(expand(c.in), c.out) << c.in;
  EXPECT_EQ(envExpand(nullptr), nullptr);
}

TEST(EnvExpand, ValuesAreExpandedOncePerName) {
  setenv("KW_T_OUTER", "$(KW_T_INNER)/o", 1);
  setenv("KW_T_INNER", "/i", 1);
  EXPECT_EQ(expand("$(KW_T_OUTER)"), "/i/o");
  // A value naming its own variable is not expanded again.
  setenv("KW_T_SELF", "x$(KW_T_SELF)", 1);
  EXPECT_EQ(expand("$(KW_T_SELF)"), "x$(KW_T_SELF)");
  // Both forms of one name are expanded.
  setenv("KW_T_HOME", "/h", 1);
  EXPECT_EQ(expand("$(KW_T_HOME) $KW_T_HOME"), "/h /h");
  setenv("KW_T_HOME", "/h$(KW_T_HOME)", 1);
  EXPECT_EQ(expand("$(KW_T_HOME) $KW_T_HOME/x"), "/h$(KW_T_HOME) /h$(KW_T_HOME)/x");
}

}  // namespace
