// The Java, Pascal, Jovial, Fortran and C# profiles: what they compute
// beyond the plain keys (the key tables themselves are read and written in
// proj_keys_test.cpp). Installations found through "PATH" are temporary
// directories; the home directory is a small fixture.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "kdb/kdb.h"
#include "kdb/objects/kdb_project.h"
#include "kdb/objects/kdb_project2.h"
#include "kdb/objects/kdb_resource.h"
#include "lang/proj/lang_cs_proj.h"
#include "lang/proj/lang_ftn_proj.h"
#include "lang/proj/lang_java_proj.h"
#include "lang/proj/lang_jov_proj.h"
#include "lang/lang_macro_free.h"
#include "lang/proj/lang_pas_proj.h"
#include "proj_test_support.h"
#include "util/system/vlthome.h"

namespace {

using projtest::texts;

class FurtherProjTest : public projtest::ProjTest {
 protected:
  // ProjTest::SetUp runs first because path() names locations below the test directory. Only then
  // is "home" created there and passed to vlthomeSet, so configuration paths the profiles derive
  // can be compared against home_.
  void SetUp() override {
    ProjTest::SetUp();
    const char* path = getenv("PATH");
    // An unset "PATH" is saved as the empty string, so TearDown then sets it to "" instead of
    // leaving it unset.
    savedPath_ = path ? path : "";
    home_ = path_("home");
    std::filesystem::create_directories(home_);
    vlthomeSet(home_.c_str());
  }
  void TearDown() override {
    // "PATH" is put back before the base TearDown. This also covers tests that end with "PATH"
    // unset, as the Java classpath test does.
    setenv("PATH", savedPath_.c_str(), 1);
    ProjTest::TearDown();
  }
  // A const forwarder to the base path(), used by SetUp to build home_.
  std::string path_(const std::string& name) const { return path(name); }
  // Sets "PATH" to the elements, each below the test directory.
  void setPath(const std::vector<std::string>& elements) {
    std::string value;
    // Elements are joined with ":" and no leading separator. For example, {"a/bin", "b/bin"} gives
    // "<testdir>/a/bin:<testdir>/b/bin".
    for (const std::string& element : elements) value += (value.empty() ? "" : ":") + path(element);
    setenv("PATH", value.c_str(), 1);
  }
  // Reads the open database's classpath and copies its count entries into strings, so comparisons
  // work on plain values.
  std::vector<std::string> classpath() {
    const char* const* items = nullptr;
    int count = 0;
    javaProjGetClasspath(&items, &count);
    return texts(items, count);
  }
  // The home directory given to vlthomeSet. Expected predeclareds, intrinsics and standard library
  // paths are built by appending to it.
  std::string home_;
  std::string savedPath_;
};

// Each case rebuilds an installation tree under "inst", points "PATH" at it and creates a fresh
// Java database, whose classpath is then compared against the expected files.
TEST_F(FurtherProjTest, JavaClasspathComesFromTheFirstInstallationOnPath) {
  struct Case {
    const char* name;
    std::vector<std::string> files;     // created below the test directory
    std::vector<std::string> elements;  // "PATH"
    std::vector<std::string> expected;  // the classpath afterwards
  };
  const Case cases[] = {
      // "sdk" finds an empty j2sdk and no later "jdk"; the "jdk" search then
      // takes src.zip (there is no src.jar) and rt.jar.
      {"sdk then jdk",
       {"jdk1.4/src.zip", "jdk1.4/jre/lib/rt.jar"},
       {"tools", "jdk1.4/bin", "j2sdk/bin"},
       {"jdk1.4/src.zip", "jdk1.4/jre/lib/rt.jar"}},
      // The "sdk" search itself goes on to the later "jdk" element.
      {"sdk goes on to jdk", {"j2sdk/x.txt", "jdk2/src.jar"}, {"j2sdk/bin", "jdk2/bin"}, {"jdk2/src.jar"}},
      // src.jar wins over src.zip; an element ending in "/BIN" loses it.
      {"jar before zip", {"sdk1/src.jar", "sdk1/src.zip", "sdk1/jre/lib/rt.jar"}, {"sdk1/BIN"},
       {"sdk1/src.jar", "sdk1/jre/lib/rt.jar"}},
      {"nothing found", {"jdk9/readme"}, {"jdk9/bin"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Removing "inst" first keeps files of one case from being found by the next.
    std::filesystem::remove_all(path("inst"));
    for (const std::string& file : c.files) touch(path("inst/" + file));
    std::vector<std::string> elements;
    // Case elements and expected files are relative to "inst". Both are prefixed here so "PATH"
    // and the comparison use the same absolute locations.
    for (const std::string& element : c.elements) elements.push_back("inst/" + element);
    setPath(elements);
    // The database name carries the case index (&c - cases), so the four cases use java-0.kdb to
    // java-3.kdb and never reuse a database.
    createSingle(std::string("java-") + std::to_string(&c - cases) + ".kdb", LANG_DIALECT_JAVA);
    // javaProjInitClasspath is expected to return 1 when it found files and 0 for the "nothing
    // found" case.
    EXPECT_EQ(javaProjInitClasspath(), c.expected.empty() ? 0 : 1);
    std::vector<std::string> expected;
    for (const std::string& file : c.expected) expected.push_back(path("inst/" + file));
    EXPECT_EQ(classpath(), expected);
    // Closed on every iteration so the next createSingle starts with no open database.
    langProjDbClose();
  }
  // With "PATH" unset, asking for the default "jdk" classpath finds nothing and returns 0;
  // TearDown restores "PATH" afterwards.
  unsetenv("PATH");
  createSingle("nopath.kdb", LANG_DIALECT_JAVA);
  EXPECT_EQ(javaProjAddDefaultClasspath("jdk"), 0);
}

TEST_F(FurtherProjTest, JavaCreateSourcesAndMetricSelection) {
  touch(path("jdk5/src.jar"));
  setPath({"jdk5/bin"});
  db_ = path("j.kdb");
  ASSERT_EQ(javaProjCreate(db_.c_str()), 0);
  ASSERT_EQ(langProjDbOpen(db_.c_str()), 0);
  // javaProjCreate already filled the classpath from the "jdk5/bin" element. Only src.jar exists
  // there, so it is the single entry.
  EXPECT_EQ(classpath(), std::vector<std::string>{path("jdk5/src.jar")});

  for (const char* file : {"a.java", "b.java", "c.java"}) touch(path(file));
  // a.java and c.java have a null library and b.java has "Standard". With first argument 0,
  // javaProjGetSources leaves b.java out and returns 2; with 1 it returns all 3.
  javaProjAddFile(path("a.java").c_str(), nullptr);
  javaProjAddFile(path("b.java").c_str(), "Standard");
  javaProjAddFile(path("c.java").c_str(), nullptr);
  const char* const* names = nullptr;
  int count = 0;
  EXPECT_EQ(javaProjGetSources(0, &names, &count, 1), 2);
  EXPECT_EQ(texts(names, count), (std::vector<std::string>{path("a.java"), path("c.java")}));
  // The returned name array carries a null pointer after its count entries.
  EXPECT_EQ(names[2], nullptr);
  EXPECT_EQ(javaProjGetSources(1, &names, &count, 1), 3);
  const int* states = nullptr;
  // States run parallel to the names. A file just added reads as KDB_SOURCE_NEW.
  EXPECT_EQ(javaProjSourceStates(0, &names, &states, &count, 1), 2);
  EXPECT_EQ(states[0], KDB_SOURCE_NEW);

  // Every Java metric when nothing is stored; a stored selection keeps only
  // the names of Java metrics.
  const char* const* metrics = nullptr;
  int all = 0;
  // With no stored selection, this fills metrics with every Java metric; more than one is needed
  // so a one-entry selection can be told apart.
  javaProjGetMetrics(&metrics, &all);
  ASSERT_GT(all, 1);
  std::string first = metrics[0];
  const char* selection[] = {first.c_str(), "NoSuchMetric"};
  javaProjSetExportMetrics(selection, 2);
  EXPECT_EQ(javaProjGetMetrics(&metrics, &count), 1);
  EXPECT_STREQ(metrics[0], first.c_str());

  int version = 0;
  // A freshly created Java project reports a nonzero return, language version 1 and tab size 8.
  EXPECT_NE(javaProjGetLanguageVersion(&version), 0);
  EXPECT_EQ(version, 1);
  EXPECT_EQ(javaProjGetTabsize(), 8);
}

// Each profile's report table: its length, its ends, and one title read
// through its own key.
TEST_F(FurtherProjTest, ReportTables) {
  // Each row holds a dialect, the profile's three report accessors, the expected table length and
  // last title, and one title with the attribute id and key its enabled flag is stored under.
  struct Case {
    const char* name;
    int dialect;
    int (*get)(const char* const**, const int**, int*);
    void (*getEnabled)(const char*, int*);
    void (*setEnabled)(const char*, int);
    int rows;
    const char* last;
    const char* title;  // read back through its key after being switched off
    int id;
    const char* key;
  };
  const Case cases[] = {
      {"java", LANG_DIALECT_JAVA, javaProjGetReports, javaProjGetReportEnabled, javaProjSetReportEnabled, 18,
       "Unused Methods", "Import", 32, "Rep_Import"},
      {"pascal", LANG_DIALECT_PASCAL, pasProjGetReports, pasProjGetReportEnabled, pasProjSetReportEnabled, 22,
       "Unused Program Units", "Uses/Inherits Tree", 75, "UsesTree"},
      {"jovial", LANG_DIALECT_JOVIAL, jovProjGetReports, jovProjGetReportEnabled, jovProjSetReportEnabled, 16,
       "Unused Program Units", "Copy Directive", 61, "Rep_Copy"},
      {"fortran", LANG_DIALECT_FORTRAN90, ftnProjGetReports, ftnProjGetReportEnabled, ftnProjSetReportEnabled, 17,
       "Unused Program Units", "Include", 49, "Rep_Inc"},
      {"csharp", LANG_DIALECT_CS, csProjGetReports, csProjGetReportEnabled, csProjSetReportEnabled, 18,
       "Unused Methods", "Class Extend Tree", 59, "Rep_ExtendTree"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    createSingle(std::string(c.name) + ".kdb", c.dialect);
    const char* const* titles = nullptr;
    const int* flags = nullptr;
    int count = 0;
    // The return value and the count must both equal the row count, for example 18 for Java and 22
    // for Pascal.
    EXPECT_EQ(c.get(&titles, &flags, &count), c.rows);
    ASSERT_EQ(count, c.rows);
    EXPECT_STREQ(titles[0], "Data Dictionary");
    EXPECT_STREQ(titles[c.rows - 1], c.last);
    // Every report starts enabled.
    for (int i = 0; i < count; ++i) EXPECT_EQ(flags[i], 1);
    // 7 is a sentinel. A title matching no row leaves the output untouched, so the lower-case
    // "data dictionary" still reads 7.
    int flag = 7;
    c.getEnabled("data dictionary", &flag);  // titles compare exactly
    EXPECT_EQ(flag, 7);
    c.setEnabled(c.title, 0);
    c.getEnabled(c.title, &flag);
    EXPECT_EQ(flag, 0);
    int stored = -1;
    // Switching a title off writes 0 into its byte attribute. This is read here straight from the
    // database under the row's id and key, for example 32 and "Rep_Import" for Java.
    EXPECT_EQ(kdb_pGetByte(c.id, c.key, nullptr, &stored), 0);
    EXPECT_EQ(stored, 0);
    langProjDbClose();
  }
}

TEST_F(FurtherProjTest, PascalStandardDirectoriesDefinesAndPredeclareds) {
  db_ = path("p.kdb");
  ASSERT_EQ(pasProjCreate(db_.c_str()), 0);
  ASSERT_EQ(langProjDbOpen(db_.c_str()), 0);
  const char* const* items = nullptr;
  int count = 0;
  // A newly created Pascal project carries the defines LINUX and CPU386, in that order.
  pasProjGetDefines(&items, &count);
  EXPECT_EQ(texts(items, count), (std::vector<std::string>{"LINUX", "CPU386"}));

  // Found in its on-disk case through an element that names it in another;
  // an element without "/bin" does not qualify.
  std::filesystem::create_directories(path("Borland/BDS/4.0/source/win32"));
  std::filesystem::create_directories(path("Borland/Delphi7/lib/source"));
  setPath({"Borland/Delphi7/lib", "borland/bds/4.0/Bin"});
  pasProjDefaultStandardDirs(&items, &count);
  EXPECT_EQ(texts(items, count), std::vector<std::string>{path("Borland/BDS/4.0/source/win32")});
  // With only the element lacking "/bin" left, no standard directory is found and count is 0.
  setPath({"Borland/Delphi7/lib"});
  pasProjDefaultStandardDirs(&items, &count);
  EXPECT_EQ(count, 0);

  // Adding an include path drops an exact duplicate: the second "/inc" is ignored, while "/INC"
  // differs in case and is kept.
  pasProjIncludepathAdd("/inc");
  pasProjIncludepathAdd("/inc");
  pasProjIncludepathAdd("/INC");
  pasProjGetIncludePaths(&items, &count);
  EXPECT_EQ(texts(items, count), (std::vector<std::string>{"/inc", "/INC"}));

  const char* file = nullptr;
  // By default the Delphi predeclareds file is named. Language 1 switches to predeclared.txt in
  // the same home_/conf/kenwise/pascal directory.
  EXPECT_NE(pasProjGetPredeclaredsFile(&file), 0);
  EXPECT_EQ(std::string(file), home_ + "/conf/kenwise/pascal/predeclareddelphi.txt");
  pasProjSetLanguage(1);
  pasProjGetPredeclaredsFile(&file);
  EXPECT_EQ(std::string(file), home_ + "/conf/kenwise/pascal/predeclared.txt");
  EXPECT_EQ(pasProjGetLanguage(), 1);

  // 5 and 0 are sentinels. With nothing stored, the getter writes 0 and reports absence with 1.
  int value = 5, absent = 0;
  pasProjGetNestedComments(&value, &absent);
  EXPECT_EQ(value, 0);
  EXPECT_EQ(absent, 1);
  langProjDbClose();

  // In the database from createMulti, setting language 3 reads back as 2, not as the value given.
  createMulti("pm.kdb", 64);
  pasProjSetLanguage(3);
  EXPECT_EQ(pasProjGetLanguage(), 2);
}

TEST_F(FurtherProjTest, JovialDefaultsAndTheSeparatedSepKey) {
  db_ = path("v.kdb");
  ASSERT_EQ(jovProjCreate(db_.c_str()), 0);
  ASSERT_EQ(langProjDbOpen(db_.c_str()), 0);
  // A new Jovial project reads language 2, float precision 23 and truncate column 0.
  EXPECT_EQ(jovProjGetLanguage(), 2);
  int value = 0;
  jovProjGetFloatPrecision(&value);
  EXPECT_EQ(value, 23);
  jovProjGetTruncateColumn(&value);
  EXPECT_EQ(value, 0);

  // "Sep" and "FileParseError" no longer share a stored byte.
  jovProjSetSep(0);
  reopen();
  EXPECT_NE(jovProjGetFileParseError(&value), 0);
  EXPECT_EQ(value, 1);
  EXPECT_EQ(jovProjGetSep(&value), 0);
  EXPECT_EQ(value, 0);

  // Unlike the Pascal include path, the copy path keeps a repeated entry: two adds give count 2.
  jovProjCopypathAdd("/copy");
  jovProjCopypathAdd("/copy");
  const char* const* items = nullptr;
  int count = 0;
  jovProjGetCopyPaths(&items, &count);
  EXPECT_EQ(count, 2);
}

TEST_F(FurtherProjTest, FortranDialectFormatsAndIntrinsics) {
  db_ = path("f.kdb");
  // The 2 passed to ftnProjCreate is what ftnProjGetLanguage reports before any language is set.
  ASSERT_EQ(ftnProjCreate(db_.c_str(), 2), 0);
  ASSERT_EQ(langProjDbOpen(db_.c_str()), 0);
  EXPECT_EQ(ftnProjGetLanguage(nullptr), 2);  // from the database's dialect
  const char* file = nullptr;
  // The intrinsics file follows the language: 2 gives intrinsics90.txt, 1 gives intrinsics77.txt
  // and 0 gives intrinsics95.txt, all under home_/conf/kenwise/fortran.
  EXPECT_NE(ftnProjGetIntrinsicsfilename(&file), 0);
  EXPECT_EQ(std::string(file), home_ + "/conf/kenwise/fortran/intrinsics90.txt");
  ftnProjSetLanguage(1);
  ftnProjGetIntrinsicsfilename(&file);
  EXPECT_EQ(std::string(file), home_ + "/conf/kenwise/fortran/intrinsics77.txt");
  ftnProjSetLanguage(0);
  ftnProjGetIntrinsicsfilename(&file);
  EXPECT_EQ(std::string(file), home_ + "/conf/kenwise/fortran/intrinsics95.txt");

  touch(path("a.f"));
  std::string source = path("a.f");
  ftnProjAddFile(source.c_str());
  // -1 are sentinels. Before any per-file setting, the format reads 2 with present 0.
  int format = -1, present = -1;
  ftnProjGetFileFormat(source.c_str(), &format, &present);
  EXPECT_EQ(format, 2);
  EXPECT_EQ(present, 0);
  // Per-file format and truncate column are written, and reopen shows they were stored: format 0
  // with present 1, and column 80.
  ftnProjSetFileFormat(source.c_str(), 0);
  ftnProjSetFileTruncateColumn(source.c_str(), 80);
  reopen();
  ftnProjGetFileFormat(source.c_str(), &format, &present);
  EXPECT_EQ(format, 0);
  EXPECT_EQ(present, 1);
  int column = 0;
  ftnProjGetFileTruncateColumn(source.c_str(), &column);
  EXPECT_EQ(column, 80);
  ftnProjGetTruncateColumn(&column);
  EXPECT_EQ(column, 72);  // the project's own column is another key
  langProjDbClose();

  // In the database from createMulti, setting format 7 stores the text "Auto" under
  // Fortran_Format, which ftnProjGetFormat reads as 2.
  createMulti("fm.kdb", 8);
  ftnProjSetFormat(7);
  EXPECT_STREQ(kdbProjectLookup("Fortran_Format", KDB_ACCESS_PRIVILEGED), "Auto");
  ftnProjGetFormat(&format);
  EXPECT_EQ(format, 2);
  // The text is compared case-sensitively: "Fixed" gives 0, while "fixed" gives 2, the same as
  // "Auto".
  kdbProjectSet("Fortran_Format", "Fixed", nullptr, KDB_ACCESS_PRIVILEGED);
  ftnProjGetFormat(&format);
  EXPECT_EQ(format, 0);
  kdbProjectSet("Fortran_Format", "fixed", nullptr, KDB_ACCESS_PRIVILEGED);
  ftnProjGetFormat(&format);
  EXPECT_EQ(format, 2);
  int code = 0;
  // DisplayCase matches exactly too: "Mixed" gives 5, while "mixed" gives 1 and "Upper" gives 2.
  for (auto [text, expected] : {std::pair{"Mixed", 5}, {"mixed", 1}, {"Upper", 2}}) {
    kdbProjectSet("DisplayCase", text, nullptr, KDB_ACCESS_ORDINARY);
    ftnProjGetDisplayCase(&code);
    EXPECT_EQ(code, expected) << text;
  }
}

TEST_F(FurtherProjTest, FortranIncludeSearchReplacePairs) {
  createSingle("f.kdb", LANG_DIALECT_FORTRAN95);
  const char* searches[] = {"inc", "lib"};
  const char* replaces[] = {"a", "b"};
  // Two pairs are stored. Adding search "INC" then changes the replacement of the existing "inc"
  // pair to "x" rather than appending, and "inc" keeps its stored spelling.
  ftnProjSetIncludeReplaces(searches, replaces, 2);
  ftnProjIncludeReplaceAdd("INC", "x");
  const char* const* s = nullptr;
  const char* const* r = nullptr;
  int count = 0;
  ftnProjGetIncludeReplaces(&s, &r, &count);
  EXPECT_EQ(texts(s, count), (std::vector<std::string>{"inc", "lib"}));
  EXPECT_EQ(texts(r, count), (std::vector<std::string>{"x", "b"}));
  // A search matching no stored one appends a third pair.
  ftnProjIncludeReplaceAdd("new", "y");
  ftnProjGetIncludeReplaces(&s, &r, &count);
  EXPECT_EQ(texts(s, count), (std::vector<std::string>{"inc", "lib", "new"}));
  EXPECT_EQ(texts(r, count), (std::vector<std::string>{"x", "b", "y"}));

  // Lists of different lengths (written elsewhere) give only whole pairs.
  const char* more[] = {"p", "q", "r", "s"};
  // Only the search list is rewritten, now with four entries, while three replacements remain. The
  // getter returns the three whole pairs, so "s" is dropped.
  ftnProjSetIncludeSearches(more, 4);
  ftnProjGetIncludeReplaces(&s, &r, &count);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(texts(s, count), (std::vector<std::string>{"p", "q", "r"}));
}

TEST_F(FurtherProjTest, CsharpStandardLibraryAndTheSeparatedDefinesKey) {
  std::string standard = home_ + "/conf/kenwise/csharp/standard";
  // Three .cs files and a subdirectory sit in the home standard directory. Creation with a null
  // second argument adds the three files with library "Standard"; the subdirectory adds nothing.
  for (const char* file : {"mscorlib.cs", "system.cs", "linq.cs"}) touch(standard + "/" + file);
  std::filesystem::create_directories(standard + "/sub");
  db_ = path("s.kdb");
  ASSERT_EQ(csProjCreate(db_.c_str(), nullptr), 0);
  ASSERT_EQ(langProjDbOpen(db_.c_str()), 0);
  const char* const* names = nullptr;
  int count = 0;
  EXPECT_EQ(csProjGetSources(1, &names, &count, 1), 3);
  for (int i = 0; i < count; ++i) EXPECT_STREQ(csProjGetLibrary(names[i], nullptr), "Standard");
  // With first argument 0 the Standard files are left out, leaving no sources at all.
  EXPECT_EQ(csProjGetSources(0, &names, &count, 1), 0);
  const char* dir = nullptr;
  // On a fresh project, kdb_pGetString returns nonzero for id 76 and Cs_StandardDir. The getter
  // still gives the home default, with a trailing "/".
  EXPECT_NE(kdb_pGetString(76, "Cs_StandardDir", nullptr, &dir), 0);
  csProjGetStandardDir(&dir);
  EXPECT_EQ(std::string(dir), standard + "/");

  std::string own = path("mystd");
  touch(own + "/extra.cs");
  // Adding an own library makes it the standard directory, given back as passed without a trailing
  // "/". Its extra.cs joins the earlier three, giving 4 sources.
  csProjAddStandardLibrary(own.c_str());
  csProjGetStandardDir(&dir);
  EXPECT_EQ(std::string(dir), own);
  EXPECT_EQ(csProjGetSources(1, &names, &count, 1), 4);

  // The byte and the list have ids of their own now; an id-75 attribute
  // written as a list by an older program is no value of the byte.
  csProjSetAssociatedCommentsCountMetric(1);
  // The metric byte and a define are both written. Each reads back unchanged, so neither write
  // disturbs the other.
  csProjDefineAdd("X");
  EXPECT_EQ(csProjGetAssociatedCommentsCountMetric(), 1);
  const char* const* defines = nullptr;
  csProjGetDefines(&defines, &count);
  EXPECT_EQ(texts(defines, count), std::vector<std::string>{"X"});
  const char* old[] = {"A", "B"};
  kdb_pSetStringList(75, "Cs_AssociatedCommentsCountMetric", nullptr, old, 2);
  EXPECT_EQ(csProjGetAssociatedCommentsCountMetric(), 0);
}

TEST_F(FurtherProjTest, StandardLibrariesOfJavaAndCsharpThroughTheDatabaseInterface) {
  touch(home_ + "/conf/kenwise/csharp/standard/core.cs");
  touch(path("jdk7/src.jar"));
  setPath({"jdk7/bin"});
  createSingle("s.kdb", LANG_DIALECT_CS);
  // On the C# database, kdbDbAddStandardLibraries(4) adds core.cs from the home standard
  // directory; after reopening, one source is listed.
  EXPECT_EQ(kdbDbAddStandardLibraries(4), 0);
  reopen();
  const char* const* names = nullptr;
  int count = 0;
  EXPECT_EQ(csProjGetSources(1, &names, &count, 1), 1);
  langProjDbClose();

  createSingle("j.kdb", LANG_DIALECT_JAVA);
  // On the Java database, kdbDbAddStandardLibraries(16) fills the classpath from the "jdk7/bin"
  // element of "PATH", and the classpath survives the reopen.
  EXPECT_EQ(kdbDbAddStandardLibraries(16), 0);
  reopen();
  EXPECT_EQ(classpath(), std::vector<std::string>{path("jdk7/src.jar")});
}

// Multi-language projects keep the comment style in "CommentCollect" and
// "CommentStyle"; Java and C# read a project that collects none apart.
TEST_F(FurtherProjTest, CommentStylesOfMultiLanguageProjects) {
  // Initially Java reads 1 and C# reads 0. Setting Java to 2 is seen by both getters, and setting
  // C# to 0 brings the pair back to 1 and 0.
  createMulti("m.kdb", 16 | 4);
  int java = -1, cs = -1;
  javaProjGetCommentStyle(&java);
  csProjGetCommentStyle(&cs);
  EXPECT_EQ(java, 1);
  EXPECT_EQ(cs, 0);
  javaProjSetCommentStyle(2);
  javaProjGetCommentStyle(&java);
  csProjGetCommentStyle(&cs);
  EXPECT_EQ(java, 2);
  EXPECT_EQ(cs, 2);
  csProjSetCommentStyle(0);
  javaProjGetCommentStyle(&java);
  csProjGetCommentStyle(&cs);
  EXPECT_EQ(java, 1);
  EXPECT_EQ(cs, 0);
  langProjDbClose();

  // In a single-language Java project, style 0 reads back as 0, unlike the multi-language reading
  // of 1 for the same C# setting.
  createSingle("s.kdb", LANG_DIALECT_JAVA);
  javaProjGetCommentStyle(&java);
  EXPECT_EQ(java, 1);
  javaProjSetCommentStyle(0);
  javaProjGetCommentStyle(&java);
  EXPECT_EQ(java, 0);
}

// Both functions return null when given null. Given an entry, they return the pointer passed in,
// whether or not a name accompanies it.
TEST(MacroExpStoreFree, FreesOneEntryAndAcceptsNone) {
  EXPECT_EQ(macroExpStoreNameFree(nullptr, nullptr), nullptr);
  EXPECT_EQ(macroExpStoreEntityFree(nullptr, nullptr), nullptr);
  auto* name = new MacroExpName{"M", {MacroExpansion{1, 2, nullptr}}};
  EXPECT_EQ(macroExpStoreNameFree("M", name), name);
  auto* text = new MacroExpText{"1 + 2", -1};
  EXPECT_EQ(macroExpStoreEntityFree(nullptr, text), text);
}

}  // namespace
