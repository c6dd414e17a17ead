#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cfront/preprocessor/macro.h"
#include "util/fil_tempdir.h"
#include "util/memory/mem.h"

namespace {

struct MacroTable : ::testing::Test {
  void SetUp() override { macroInit(); }
  void TearDown() override {
    macroFinish();
    macroSetListFileErrorHandler(nullptr);
    macroSetPositionSource(nullptr);
  }

  // The body of a defined macro, or "<none>" when it is not in the table.
  static std::string body(const char* name) {
    MacroDefine* d = macro_lookup(name);
    if (!d) return "<none>";
    return d->body ? d->body : "<absent>";
  }
};

struct DefineCase {
  const char* text;
  int nameValue;
  const char* name;
  const char* paramText;  // nullptr: object-like
  const char* body;       // nullptr: absent
  int paramCount;
};

const DefineCase kDefines[] = {
    {"A=1", 1, "A", nullptr, "1", 0},
    {"A = 1", 1, "A", nullptr, "1", 0},
    {"A=1", 0, "A", nullptr, "=1", 0},  // a #define line: the body is =1
    {"A", 1, "A", nullptr, "", 0},
    {"F(a, b) a+b", 0, "F", "a,b", "a+b", 2},
    {"G(x)=x*2", 1, "G", "x", "x*2", 1},
    {"F (a) a", 0, "F", nullptr, "(a) a", 0},
    {"F(a", 0, "F", "a", nullptr, 1},
    {"E() x", 0, "E", "", "x", 1},
    {"V(...) __VA_ARGS__", 0, "V", "...", "__VA_ARGS__", 1},
    {"  X\t\t  Y   Z", 0, "X", nullptr, "Y Z", 0},
    {"X Y \\\n   Z", 0, "X", nullptr, "Y \nZ", 0},
    {"S \"a   b\"  'c  d'", 0, "S", nullptr, "\"a   b\" 'c  d'", 0},
    {"$x_1 2", 0, "$x_1", nullptr, "2", 0},
    {"", 0, "", nullptr, "", 0},
};

TEST_F(MacroTable, DefinitionTextsAreParsed) {
  for (const DefineCase& c : kDefines) {
    MacroDefine* d = macro_defineAlloc(c.text, c.nameValue, 1);
    ASSERT_NE(d, nullptr);
    EXPECT_STREQ(d->name, c.name) << c.text;
    if (c.paramText) {
      EXPECT_STREQ(d->paramText, c.paramText) << c.text;
    } else {
      EXPECT_EQ(d->paramText, nullptr) << c.text;
    }
    if (c.body) {
      EXPECT_STREQ(d->body, c.body) << c.text;
    } else {
      EXPECT_EQ(d->body, nullptr) << c.text;
    }
    EXPECT_EQ(d->paramCount, c.paramCount) << c.text;
    // Defining the stored text again gives the same macro.
    MacroDefine* again = macro_defineAlloc(d->text, 0, 1);
    EXPECT_STREQ(again->name, d->name) << c.text;
    EXPECT_STREQ(again->body ? again->body : "<absent>", d->body ? d->body : "<absent>") << c.text;
    macro_defineFree(again);
    macro_defineFree(d);
  }
  MacroDefine* f = macro_defineAlloc("F(a, b) a", 0, 0);
  ASSERT_EQ(f->paramCount, 2);
  EXPECT_STREQ(f->params[0], "a");
  EXPECT_STREQ(f->params[1], "b");
  macro_defineFree(f);
}

TEST_F(MacroTable, ProjectDefinitionsStartEveryTranslationUnit) {
  macroDefine("A=1", 1, 1);
  macroDefine("B=2", 1, 1);
  EXPECT_EQ(macroCheckDefined("A"), 0);  // no table yet
  macroFileBegin("one.c", 0);
  EXPECT_EQ(body("A"), "1");
  const char* value = nullptr;
  EXPECT_EQ(macroCheckDefinedProj("A", &value), 1);
  EXPECT_STREQ(value, "1");
  macroDefine("S 5", 0, 0);  // a #define in the source
  EXPECT_EQ(macroCheckDefinedProj("S", &value), 0);
  EXPECT_EQ(value, nullptr);
  macroUndefine("B");
  macroFileEnd();
  EXPECT_EQ(macroCheckDefined("A"), 0);

  macroFileBegin("two.c", 0);
  EXPECT_EQ(body("A"), "1");
  EXPECT_EQ(body("B"), "2");  // the undefinition died with the first unit
  EXPECT_EQ(body("S"), "<none>");
  EXPECT_EQ(macroCheckUndefined("S"), 1);
  macroFileEnd();
}

TEST_F(MacroTable, LaterDefinitionsAndUndefinitionsWin) {
  macroDefine("M=1", 1, 1);         // compiler definition
  macroDefine("M=2", 1, 1);         // project define
  macroDefine("U=1", 1, 1);
  macroUndefine("  U  trailing");   // only the first word counts
  macroDefine("W=1", 1, 1);
  macroUndefine("W");
  macroDefine("W=3", 1, 1);
  macroFileBegin("a.c", 0);
  EXPECT_EQ(body("M"), "2");
  EXPECT_EQ(body("U"), "<none>");
  EXPECT_EQ(body("W"), "3");
  macroDefine("M 4", 0, 0);
  EXPECT_EQ(body("M"), "4");
  macroUndefine("nothing_here");  // undefining an unknown name does nothing
  macroFileEnd();
}

TEST_F(MacroTable, AssertionsAreNamedByTheirWholeText) {
  macroDefine("#machine(x86)=", 1, 1);
  macroFileBegin("a.c", 0);
  macroAssert("cpu(arm)", 0);  // an #assert line in the source
  EXPECT_EQ(macroCheckDefined("#machine(x86)"), 1);
  EXPECT_EQ(body("#machine(x86)"), "1");
  EXPECT_EQ(macroCheckDefined("cpu(arm)"), 1);
  macroUndefine("cpu(arm)");
  EXPECT_EQ(macroCheckDefined("cpu(arm)"), 0);
  macroFileEnd();
}

unsigned long g_line = 0;
void testPosition(const char** name, unsigned long* line, unsigned long* column) {
  if (name) *name = "dir/cur.c";
  if (line) *line = g_line;
  if (column) *column = 0;
}

std::string systemText(const char* name) {
  char* text = nullptr;
  if (!macro_lookupSystem(name, &text)) return "<none>";
  std::string s = text;
  memFree(text, "test");
  return s;
}

// Shape of a text: 'A' an upper-case letter, 'a' a lower-case one, '9' a
// digit, '#' a blank or a digit; anything else stands for itself.
bool matchesShape(const std::string& text, const std::string& shape) {
  if (text.size() != shape.size()) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    switch (shape[i]) {
      case 'A': if (c < 'A' || c > 'Z') return false; break;
      case 'a': if (c < 'a' || c > 'z') return false; break;
      case '9': if (c < '0' || c > '9') return false; break;
      case '#': if (c != ' ' && (c < '0' || c > '9')) return false; break;
      default: if (c != shape[i]) return false;
    }
  }
  return true;
}

TEST_F(MacroTable, SystemNamesFollowTheOpenFile) {
  EXPECT_EQ(macroCheckDefined("__KENC__"), 0);  // no file open
  macroFileBegin("file.c", 0);
  EXPECT_EQ(systemText("__KENC__"), "1");
  EXPECT_EQ(systemText("__STDC__"), "1");
  EXPECT_EQ(systemText("__cplusplus"), "<none>");
  EXPECT_EQ(systemText("__LINE__"), "0");
  EXPECT_EQ(systemText("__FILE__"), "\"file.c\"");  // without a position source
  macroSetPositionSource(testPosition);
  g_line = 12;
  EXPECT_EQ(systemText("__LINE__"), "12");
  EXPECT_EQ(systemText("__FILE__"), "\"dir/cur.c\"");
  EXPECT_TRUE(matchesShape(systemText("__DATE__"), "\"Aaa #9 9999\"")) << systemText("__DATE__");
  EXPECT_TRUE(matchesShape(systemText("__TIME__"), "\"99:99:99\"")) << systemText("__TIME__");
  EXPECT_EQ(systemText("__OTHER__"), "<none>");
  EXPECT_EQ(macroCheckDefined("__STDC__"), 1);

  macroFileBegin("inc.hpp", 1);  // an include parsed as C++
  EXPECT_EQ(systemText("__cplusplus"), "1");
  EXPECT_EQ(systemText("__STDC__"), "<none>");
  EXPECT_EQ(macroCheckDefined("__KENC__"), 1);
  macroUndefine("__KENC__");  // system names cannot be undefined
  EXPECT_EQ(macroCheckDefined("__KENC__"), 1);
  macroDefine("__LINE__ 99", 0, 0);  // a definition is found first
  EXPECT_EQ(body("__LINE__"), "99");
  macroFileEnd();
  macroFileEnd();
}

std::vector<std::string> g_unreadable;
void recordUnreadable(const char* name) { g_unreadable.push_back(name ? name : "<null>"); }

TEST_F(MacroTable, ListFilesDefineAndUndefineLineByLine) {
  TempDir dir;
  ASSERT_FALSE(dir.path.empty());
  dir.write("defs.txt",
            "#define A 1\r\n"
            "B=2\r\n"
            "\r\n"
            "   C\n"
            "#define\tF(x) x \\\n+1\n"
            "#m(v)\n"
            "LAST=9");  // no final newline
  dir.write("undefs.txt", "#undef A\n  B\n");
  dir.write("self.txt", "S=1\n@self.txt\n");
  macroSetProjectDir(dir.path.c_str());
  g_unreadable.clear();
  macroSetListFileErrorHandler(recordUnreadable);

  macroDefine("@defs.txt=", 1, 1);
  macroDefine("@self.txt", 1, 1);  // names itself: read once, no endless loop
  macroDefine("@missing.txt", 1, 1);
  macroFileBegin("a.c", 0);
  EXPECT_EQ(body("A"), "1");
  EXPECT_EQ(body("B"), "2");
  EXPECT_EQ(body("C"), "");
  EXPECT_EQ(body("F"), "x +1");
  EXPECT_EQ(body("#m(v)"), "1");
  EXPECT_EQ(body("LAST"), "9");
  EXPECT_EQ(body("S"), "1");
  const char* value = nullptr;
  EXPECT_EQ(macroCheckDefinedProj("A", &value), 1);

  macroUndefine("@undefs.txt");
  EXPECT_EQ(body("A"), "<none>");
  EXPECT_EQ(body("B"), "<none>");
  EXPECT_EQ(body("C"), "");
  macroFileEnd();

  ASSERT_EQ(g_unreadable.size(), 1u);
  EXPECT_EQ(g_unreadable[0], dir / "missing.txt");
  macroUndefineFile(dir.path.c_str());  // a directory is not a list file
  EXPECT_EQ(g_unreadable.size(), 2u);
}

TEST_F(MacroTable, SourceDefinitionsNeverNameListFiles) {
  TempDir dir;
  dir.write("x.txt", "FROMFILE=1\n");
  macroSetProjectDir(dir.path.c_str());
  macroFileBegin("a.c", 0);
  macroDefine("@x.txt", 0, 0);  // a #define line in a source
  EXPECT_EQ(body("FROMFILE"), "<none>");
  EXPECT_EQ(body("@x"), ".txt");
  macroDefine("@x.txt", 1, 0);  // the file's own Defines key
  EXPECT_EQ(body("FROMFILE"), "1");
  macroFileEnd();
}

TEST_F(MacroTable, DriverListsGoThroughTheSameEntries) {
  const char* defines[] = {"A=1", "B", "C=3", nullptr};
  const char* undefines[] = {"C", nullptr};
  macroDefineList(defines, 1);
  macroDefineList(nullptr, 1);
  macroUndefineList(undefines);
  macroFileBegin("a.c", 0);
  const char* fileDefines[] = {"D=4", nullptr};
  macroDefineList(fileDefines, 0);
  EXPECT_EQ(body("A"), "1");
  EXPECT_EQ(body("B"), "");
  EXPECT_EQ(body("C"), "<none>");
  EXPECT_EQ(body("D"), "4");
  const char* value = nullptr;
  EXPECT_EQ(macroCheckDefinedProj("D", &value), 0);
  macroFileEnd();
}

TEST_F(MacroTable, CachedIncludesReplayTheirEffects) {
  macroSetCacheInclude(1);
  macroDefine("P=1", 1, 1);
  // First unit: a.c includes h.h, which includes g.h.
  macroFileBegin("a.c", 0);
  macroDefine("LOCAL 1", 0, 0);  // the source itself is never replayed
  macroFileBegin("h.h", 0);
  macroDefine("X 1", 0, 0);
  macroUndefine("P");
  macroFileBegin("g.h", 0);
  macroDefine("G 7", 0, 0);
  macroFileEnd();
  macroFileEnd();
  macroFileEnd();

  // Second unit skips h.h because its analysis is cached.
  macroFileBegin("b.c", 0);
  EXPECT_EQ(body("P"), "1");
  EXPECT_EQ(body("X"), "<none>");
  macroFileReuse("h.h");
  EXPECT_EQ(body("X"), "1");
  EXPECT_EQ(body("G"), "7");
  EXPECT_EQ(body("P"), "<none>");
  EXPECT_EQ(body("LOCAL"), "<none>");
  macroDefine("X 2", 0, 0);
  macroFileReuse("h.h");  // already applied in this unit: nothing happens
  EXPECT_EQ(body("X"), "2");
  macroFileReuse("never_seen.h");
  macroFileEnd();

  // Third unit: c.c includes k.h, which reuses h.h; reusing k.h later
  // replays h.h too.
  macroFileBegin("c.c", 0);
  macroFileBegin("k.h", 0);
  macroFileReuse("h.h");
  macroFileEnd();
  macroFileEnd();
  macroFileBegin("d.c", 0);
  macroFileReuse("k.h");
  EXPECT_EQ(body("X"), "1");
  EXPECT_EQ(body("G"), "7");
  macroFileEnd();
}

TEST_F(MacroTable, CycleOfCachedRecordsEndsAndIsFreed) {
  macroSetCacheInclude(1);
  macroFileBegin("a.c", 0);
  macroFileBegin("h.h", 0);
  macroDefine("X 1", 0, 0);
  macroFileReuse("h.h");  // h.h reuses itself while it is open
  macroFileEnd();
  macroFileEnd();
  macroFileBegin("b.c", 0);
  macroFileReuse("h.h");
  EXPECT_EQ(body("X"), "1");
  macroFileEnd();
  // macroFinish in TearDown must free the cycle (the leak checker watches).
}

TEST_F(MacroTable, WithoutCachingNothingIsReplayed) {
  macroFileBegin("a.c", 0);
  macroFileBegin("h.h", 0);
  macroDefine("X 1", 0, 0);
  macroFileEnd();
  macroFileEnd();
  macroFileBegin("b.c", 0);
  macroFileReuse("h.h");
  EXPECT_EQ(body("X"), "<none>");
  macroFileEnd();
}

TEST_F(MacroTable, FinishDuringAnOpenUnitReleasesEverything) {
  macroSetCacheInclude(1);
  macroDefine("P=1", 1, 1);
  macroFileBegin("a.c", 0);
  macroFileBegin("h.h", 0);
  macroDefine("X 1", 0, 0);
  macroFinish();
  EXPECT_EQ(macroCheckDefined("P"), 0);
  macroInit();
  macroFileBegin("b.c", 0);
  EXPECT_EQ(macroCheckDefined("P"), 0);  // the pending list went with the analysis
  macroFileEnd();
}

}  // namespace
