// The option file: reading, lookups, changes and writing back.
#include "gui/inifile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "gui/support/gui_test.h"

namespace {

// Reads text as the option file t.ini, sets section A key k to v when
// change is set, writes it back and answers the file's text.
std::string roundTrip(const std::string& text, bool change = true) {
  TempDir dir;
  writeFile(dir / "t.ini", text);
  {
    IniFile ini("t", dir.path().c_str());
    if (change) ini.SetString("A", "k", "v");
  }
  return readFile(dir / "t.ini");
}

}  // namespace

TEST(IniFile, ReadsAndWritesBackTheSectionsAsTheyWere) {
  struct Case {
    const char* file;
    const char* written;
  } cases[] = {
      // A repeated header adds to the earlier section.
      {"[A]\nx=1\n[A]\ny=2\n", "[A]\nx = 1\ny = 2\nk = v\n"},
      // One blank beside '=' is the separator's; a second one belongs to the value.
      {"[A]\na =  b\n", "[A]\na =  b\nk = v\n"},
      {"[A]\na = b = c\n", "[A]\na = b = c\nk = v\n"},
      // Comment lines stay in place; lines before a header or without '=' vanish.
      {"junk\n[A]\n depth = 3\n; note\n\nplain text\n", "[A]\n depth = 3\n; note\n\nk = v\n"},
      // A header with a remark after ']' is a section of its own, kept as written.
      {"[B] remark\nz = 1\n", "[B] remark\nz = 1\n[A]\nk = v\n"},
      // Lines under a header without ']' are dropped.
      {"[C\nq = 1\n[A]\n", "[A]\nk = v\n"},
      // Lines ending in carriage return and line feed read alike.
      {"[A]\r\nx = 1\r\n", "[A]\nx = 1\nk = v\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(roundTrip(c.file), c.written) << c.file;
}

TEST(IniFile, LongLinesAreReadWhole) {
  std::string value(5000, 'v');
  TempDir dir;
  writeFile(dir / "t.ini", "[A]\nlong = " + value + "\nnext = 1\n");
  IniFile ini("t", dir.path().c_str());
  std::string got;
  ASSERT_EQ(ini.GetString("A", "long", got), 1);
  EXPECT_EQ(got, value);
  int next = 0;
  EXPECT_EQ(ini.GetInt("A", "next", next), 1);
  EXPECT_EQ(next, 1);
}

TEST(IniFile, Lookups) {
  TempDir dir;
  writeFile(dir / "t.ini", "[A]\nn = 12ab\nw = abc\ns = text\n depth = 3\n[B]\nn = -7\n");
  IniFile ini("t", dir.path().c_str());
  int v = 99;
  EXPECT_EQ(ini.GetInt("A", "n", v), 1);
  EXPECT_EQ(v, 12);
  v = 99;
  EXPECT_EQ(ini.GetInt("A", "w", v), 1);
  EXPECT_EQ(v, 0);
  v = 99;
  EXPECT_EQ(ini.GetInt("A", "missing", v), 0);
  EXPECT_EQ(v, 99);
  EXPECT_EQ(ini.GetInt("B", "n", v), 1);
  EXPECT_EQ(v, -7);
  std::string s = "kept";
  EXPECT_EQ(ini.GetString("A", "depth", s), 0);  // a comment line is no entry
  EXPECT_EQ(ini.GetString("a", "s", s), 0);      // names compare with case
  EXPECT_EQ(ini.GetString(nullptr, "s", s), 0);
  EXPECT_EQ(s, "kept");
  EXPECT_EQ(ini.GetString("A", "s", s), 1);
  EXPECT_EQ(s, "text");
  EXPECT_FALSE(ini.Dirty());
}

TEST(IniFile, ChangesAndTheirPlaceInTheFile) {
  TempDir dir;
  writeFile(dir / "t.ini", "[A]\n; remark\nx = 1\n[B]\ny = 2\n");
  {
    IniFile ini("t", dir.path().c_str());
    ini.ClearSection("A");
    ini.SetString("A", "x", "3");  // the section comes back last, without its remark
    ini.RemoveKey("B", "y");       // the header stays alone
    ini.SetInt("C", "n", -5);
    ini.RemoveKey("C", "missing");
  }
  EXPECT_EQ(readFile(dir / "t.ini"), "[B]\n[A]\nx = 3\n[C]\nn = -5\n");
}

TEST(IniFile, AFileReadAndNotChangedIsNotRewritten) {
  TempDir dir;
  writeFile(dir / "t.ini", "[A]\nx=1\n");
  {
    IniFile ini("t", dir.path().c_str());
    std::string v;
    ini.GetString("A", "x", v);
  }
  EXPECT_EQ(readFile(dir / "t.ini"), "[A]\nx=1\n");
}

TEST(IniFile, PathsAndMemoryOnlyFiles) {
  TempDir dir;
  EXPECT_EQ(IniFile("pressmark_c", "/d").Path(), "/d/pressmark_c.ini");
  EXPECT_EQ(IniFile("name.cfg", "/d").Path(), "/d/name.cfg");
  EXPECT_EQ(IniFile("n", "").Path(), "n.ini");
  {
    IniFile none(nullptr, dir.path().c_str());
    EXPECT_FALSE(none.HasPath());
    none.SetString("A", "x", "1");
    std::string v;
    EXPECT_EQ(none.GetString("A", "x", v), 1);
    EXPECT_EQ(none.Write(), 1);
  }
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST(IniFile, AFailedWriteKeepsWhatWasThereAndSaysSo) {
  RecordingServices services;
  TempDir dir;
  // The option file's name is taken by a directory: the new file cannot
  // replace it.
  mkdir((dir / "t.ini").c_str(), 0755);
  writeFile(dir / "t.ini/inside", "kept");
  {
    IniFile ini("t", dir.path().c_str());
    ini.SetString("A", "x", "new");
    EXPECT_EQ(ini.Write(), 0);
    EXPECT_TRUE(ini.Dirty());
  }
  EXPECT_EQ(readFile(dir / "t.ini/inside"), "kept");
  int entries = 0;
  for (auto& e : std::filesystem::directory_iterator(dir.path())) {
    (void)e;
    ++entries;
  }
  EXPECT_EQ(entries, 1) << "the temporary file was left behind";
  ASSERT_FALSE(services.boxes.empty());
  EXPECT_EQ(services.boxes[0].title, "Unable to Write a Option File");
  EXPECT_NE(services.boxes[0].text.find(dir / "t.ini"), std::string::npos);
  EXPECT_NE(services.boxes[0].text.find("Is a directory"), std::string::npos);
}

TEST(IniFile, AWriteReplacesTheFileKeepingItsPermissions) {
  TempDir dir;
  writeFile(dir / "t.ini", "[A]\nx = old\n");
  chmod((dir / "t.ini").c_str(), 0640);
  {
    IniFile ini("t", dir.path().c_str());
    ini.SetString("A", "x", "new");
  }
  EXPECT_EQ(readFile(dir / "t.ini"), "[A]\nx = new\n");
  struct stat st;
  ASSERT_EQ(stat((dir / "t.ini").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}
