// The kenc program's modules in-process: option parsing, the console host
// callback, list files, the two entity dumps over a real database, and a
// re-analysis of a changed source.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "cfront/kenc_parse.h"
#include "kdb/kdb.h"
#include "kdb/objects/kdb_collection.h"
#include "kdb/model/kdb_db.h"
#include "kdb/model/kdb_entity.h"
#include "kdb/model/kdb_fdb.h"
#include "kdb/model/kdb_kind.h"
#include "kdb/model/kdb_ref.h"
#include "kdb/objects/kdb_storedfile.h"
#include "kdb/write/kdb_writer.h"
#include "kdb/model/readfile.h"
#include "kenc/kenc.h"
#include "kenc/kenc_console.h"
#include "cfront/kenc_dbproject.h"
#include "kenc/kenc_list.h"
#include "kenc/kenc_maint.h"
#include "kenc/kenc_options.h"
#include "lang/proj/lang_c_proj.h"
#include "util/system/fil.h"
#include "util/fil_tempdir.h"

namespace {

// Parses a command line (program name first) into fresh options.
const KencOptions& Parse(std::vector<std::string> words) {
  kencOpts() = KencOptions{};
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  kencOptions(static_cast<int>(words.size()), argv.data());
  return kencOpts();
}

class KencTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(dir.path.empty());
    ASSERT_EQ(::getcwd(cwd, sizeof cwd), cwd);
    ASSERT_EQ(::chdir(dir.path.c_str()), 0);
    kencDbProjectInstall();
    kencOpts() = KencOptions{};
    kencProgressReset();
  }
  void TearDown() override {
    kdbDbClose();
    kencOpts() = KencOptions{};
    ASSERT_EQ(::chdir(cwd), 0);
  }
  TempDir dir;
  char cwd[4096];
};

TEST_F(KencTest, NamesAndWords) {
  struct {
    const char* given;
    const char* db;
  } names[] = {{"t", "t.kdc"}, {"t.db", "t.kdc"}, {"a.b/t", "a.b/t.kdc"}, {"x.y.z", "x.y.kdc"}};
  for (const auto& n : names) EXPECT_EQ(kencDbFileName(n.given), n.db) << n.given;

  EXPECT_EQ(kencWordIs("-d", "-delete,-d"), 1);
  EXPECT_EQ(kencWordIs("-delete", "-delete,-d"), 1);
  EXPECT_EQ(kencWordIs("-D", "-delete,-d"), 0) << "maintenance words keep their case";
  EXPECT_EQ(kencWordIs("-de", "-delete,-d"), 0);
  EXPECT_EQ(kencWordIs(nullptr, "-d"), 0);
}

TEST_F(KencTest, OptionValuesAndForms) {
  dir.write("db.kdc", "");
  dir.write("a.c", "");
  dir.write("b.c", "");
  dir.write("c.c", "");

  // A list value ends at the next option; a later bare word is a file.
  const KencOptions& o = Parse({"kenc", "db", "-add", "a.c", "b.c", "-VERBOSE", "c.c"});
  ASSERT_TRUE(o.add_files);
  EXPECT_EQ(*o.add_files, (std::vector<std::string>{dir / "a.c", dir / "b.c"}));
  ASSERT_TRUE(o.files);
  EXPECT_EQ(*o.files, std::vector<std::string>{dir / "c.c"});
  EXPECT_TRUE(o.verbose);
  EXPECT_EQ(*o.db, "db.kdc");

  // -comment takes only its own words; -d is -define.
  Parse({"kenc", "db", "-comment", "NONE", "-d", "X=1", "Y"});
  EXPECT_EQ(kencOpts().comment_style, 0);
  EXPECT_EQ(*kencOpts().defines, (std::vector<std::string>{"X=1", "Y"}));
  Parse({"kenc", "db", "-comment", "c.c"});
  EXPECT_EQ(kencOpts().comment_style, 2);
  EXPECT_EQ(*kencOpts().files, std::vector<std::string>{dir / "c.c"});

  // Joined extensions, an option with no values still counts, -rebuild
  // before -norefresh, "@@" include lists kept as names.
  Parse({"kenc", "db", "-ext_c", "c", "-ext_c", "i", "-add", "-rebuild", "-norefresh", "-i",
         "@@inc.lst", "$(INC)"});
  EXPECT_EQ(*kencOpts().ext_c, "c,i");
  ASSERT_TRUE(kencOpts().add_files);
  EXPECT_TRUE(kencOpts().add_files->empty());
  EXPECT_TRUE(kencOpts().rebuild);
  EXPECT_EQ(kencOpts().refresh, 0);
  EXPECT_EQ(*kencOpts().includes, (std::vector<std::string>{"@" + dir / "inc.lst", "$(INC)"}));

  // --demo ends the reading: the unknown option after it is never seen.
  Parse({"kenc", "--demo", "-no_such_option"});
  EXPECT_TRUE(kencOpts().demo);
}

TEST_F(KencTest, ListFiles) {
  dir.write("db.kdc", "");
  dir.write("inner.lst", "# nested\n-DNESTED\n");
  // CR LF, indentation, blank and comment lines, a nested list, trailing
  // blanks kept, and a line naming its own file.
  dir.write("defs.lst", "\r\n  # comment\r\n\tA=1  \r\nB\rC\n@inner.lst\n@defs.lst\n");
  Parse({"kenc", "db", "-include_ignore", "@defs.lst"});
  EXPECT_EQ(*kencOpts().ignore_includes,
            (std::vector<std::string>{"A=1  ", "B\rC", "-DNESTED"}))
      << "a lone CR stays inside its line";
}

// The names of the entities of the database file, read by a fresh open.
std::vector<std::string> EntityNames(const std::string& db) {
  std::vector<std::string> names;
  if (kdbDbOpen(db.c_str()) != 0) return names;
  KdbEntity** all = nullptr;
  int count = 0;
  kdb_elList(&all, &count);
  for (int i = 0; i < count; ++i) names.emplace_back(kdb_eName(all[i]));
  kdbDbClose();
  return names;
}

int Quiet(int, const char*, int, float, const char*) { return 0; }

TEST_F(KencTest, AnalysisReadsTheChangedFileNotItsStoredCopy) {
  std::string db = dir / "s.kdc";
  std::string src = dir.write("s.c", "int oldName;\n");
  ASSERT_EQ(kdbDbCreate(db.c_str(), 5), 0);
  ASSERT_EQ(kdbDbOpenAnalyze(db.c_str(), nullptr), 0);
  cProjAddFile(src.c_str());
  ASSERT_EQ(kencParse(Quiet, 0, nullptr), 0);
  // The copy of the analysed text kept in the database's current state.
  Kdb::StoredFile::Store(src, "int oldName;\n", static_cast<int>(filModTime(src.c_str())));
  kdbDbClose();
  EXPECT_EQ(EntityNames(db), (std::vector<std::string>{"s.c", "oldName"}));

  dir.write("s.c", "int newName;\n");
  namespace fs = std::filesystem;
  fs::last_write_time(src, fs::last_write_time(src) + std::chrono::seconds(10));
  ASSERT_EQ(kdbDbOpenAnalyze(db.c_str(), nullptr), 0);
  Readfile stored;
  ASSERT_TRUE(readfileLookup(src, stored));
  EXPECT_FALSE(stored.IsOnDisk()) << "readers outside an analysis get the stored copy";
  ASSERT_EQ(kencParse(Quiet, 0, nullptr), 0);
  kdbDbClose();
  EXPECT_EQ(EntityNames(db), (std::vector<std::string>{"s.c", "newName"}));
}

// Output of the console callback for a run of calls.
std::string Progress(const std::vector<std::tuple<int, const char*, int, float>>& calls) {
  kencProgressReset();
  testing::internal::CaptureStdout();
  for (const auto& [code, file, line, fraction] : calls) kencProgressCB(code, file, line, fraction, "t");
  return testing::internal::GetCapturedStdout();
}

TEST_F(KencTest, ProgressLines) {
  // Each file is announced once while it lasts; an include in between
  // makes the source announced again.
  kencOpts().show_includes = true;
  EXPECT_EQ(Progress({{15, "a.c", 1, 0.1f}, {15, "A.C", 2, 0.2f}, {14, "h.h", 1, 0.2f},
                      {15, "a.c", 3, 0.3f}, {13, "a.c", 4, 0.3f}, {19, "x.c", 0, 0.3f},
                      {12, "a.c", 1, 0.3f}, {13, nullptr, 0, 0.f}}),
            "Analyze a.c\n Include h.h\nAnalyze a.c\n  Error: unable to open file 'x.c'\n");

  // Percentages: never 0%, each value once; under -quiet on one line.
  kencOpts() = KencOptions{};
  kencOpts().percent = true;
  kencOpts().quiet = true;
  EXPECT_EQ(Progress({{13, "a.c", 1, 0.f}, {13, "a.c", 1, 0.005f}, {13, "a.c", 1, 0.25f},
                      {13, "a.c", 1, 0.251f}, {15, "b.c", 1, 0.5f}}),
            "25%\r50%\r");

  kencOpts() = KencOptions{};
  kencOpts().verbose = true;
  EXPECT_EQ(Progress({{11, "a.c", 7, 0.f}, {0, nullptr, 0, 0.f}}),
            "  Warning: missing include file 't'  (a.c, line 7)\n  Error: bad include path 't'\n");
}

// A database with two files written through the analysis writer: f.h
// declares f; a.c defines f and main, main calls f.
class KencDumpTest : public KencTest {
 protected:
  static constexpr int kCodeFile = 260, kHeaderFile = 267, kFunction = 263,
                       kUnresolvedFunction = 358, kCall = 519, kDeclare = 527, kDefine = 533;

  void SetUp() override {
    KencTest::SetUp();
    db = dir / "p.kdc";
    ASSERT_EQ(kdbDbCreate(db.c_str(), 5), 0);
    ASSERT_EQ(kdbDbOpenAnalyze(db.c_str(), nullptr), 0);
    ASSERT_EQ(kdbAnalyzeBegin(), 0);
    KdbWEntity* h = kdbWriteFileBegin((dir / "f.h").c_str(), nullptr, kHeaderFile, 5, nullptr);
    KdbWEntity* decl = kdbWriteEntity("f", "f", nullptr, "int", kUnresolvedFunction, nullptr);
    kdbWriteReference(h, decl, kDeclare, 1, 4, nullptr, 0);
    ASSERT_EQ(kdbWriteFileEnd(), 0);
    KdbWEntity* a = kdbWriteFileBegin((dir / "a.c").c_str(), nullptr, kCodeFile, 5, nullptr);
    KdbWEntity* main = kdbWriteEntity("main", "main", nullptr, "int", kFunction, nullptr);
    KdbWEntity* f = kdbWriteEntity("f", "f", nullptr, "int", kFunction, nullptr);
    kdbWriteReference(a, f, kDefine, 2, 4, nullptr, 0);
    kdbWriteReference(a, main, kDefine, 4, 4, nullptr, 0);
    kdbWriteReference(main, f, kCall, 5, 3, nullptr, 0);
    ASSERT_EQ(kdbWriteFileEnd(), 0);
    ASSERT_EQ(kdbAnalyzeEnd(), 0);
    kdbDbClose();
  }

  // The output of a maintenance command run with the words.
  std::string Command(void (*command)(char** words), std::vector<std::string> words) {
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    testing::internal::CaptureStdout();
    command(argv.data());
    std::string out = testing::internal::GetCapturedStdout();
    kdbDbClose();
    return out;
  }
  std::string DumpCommand(std::vector<std::string> words) {
    return Command(kencDumpCommand, std::move(words));
  }
  static std::string K(int kind) { return kdbKindLongname(kind); }
  std::string db;
};

TEST_F(KencDumpTest, FileRecords) {
  std::string a = dir / "a.c", h = dir / "f.h";
  std::string out = DumpCommand({db, "-show_type", "-show_parent"});
  // Files by name, records by display name (a file's is its full name),
  // each record's references in stored order.
  std::string expected = "\nFILE: " + a + "\n  " + a + "  [" + K(kCodeFile) + "]\n" +
                         "    PARENT:   <none>\n    TYPE: <none>\n    2  " + K(kDefine) + "  f\n" +
                         "    4  " + K(kDefine) + "  main\n  f  [" + K(kFunction) + "]\n" +
                         "    PARENT:   <none>\n    TYPE: int\n";
  EXPECT_EQ(out.substr(0, expected.size()), expected);
  EXPECT_NE(out.find("  main  [" + K(kFunction) + "]\n    PARENT:   <none>\n    TYPE: int\n    4  "),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("    5  " + K(kCall) + "  f\n"), std::string::npos);
  EXPECT_NE(out.find("\nFILE: " + h + "\n"), std::string::npos);

  // A name not in the database prints nothing; the raw reference lines.
  EXPECT_EQ(DumpCommand({db, "-file", "nosuch.c"}), "");
  out = DumpCommand({db, "-filerefs", "a.c"});
  EXPECT_NE(out.find(" 'main' " + K(kCall) + " 'f' [5,3]\n"), std::string::npos) << out;

  // The merged model: the declaration and the definition are one f.
  out = DumpCommand({"-resolve", db});
  EXPECT_NE(out.find("main [" + K(kFunction) + "]\n    "), std::string::npos) << out;
  EXPECT_NE(out.find("\n    " + K(kCall) + "  f  [5]\n"), std::string::npos)
      << out;
}

TEST_F(KencDumpTest, ProjectRunDump) {
  ASSERT_EQ(kdbDbOpenAnalyze(db.c_str(), nullptr), 0);
  kencOpts().dump_files.emplace(std::vector<std::string>{dir / "a.c"});
  testing::internal::CaptureStdout();
  kencDump();
  std::string out = testing::internal::GetCapturedStdout();
  // Numbers are positions in the file's own record array.
  EXPECT_NE(out.find("  main  [" + K(kFunction) + "] (2)\n    uniq: '"), std::string::npos) << out;
  EXPECT_NE(out.find("    type: 'int'\n    ref: [4,4]  "), std::string::npos) << out;
  EXPECT_NE(out.find("    ref: [5,3]  " + K(kCall) + "  f (3)\n"), std::string::npos) << out;
  EXPECT_EQ(out.find("f.h"), std::string::npos);
}

TEST_F(KencDumpTest, MetricsOfTheProjectAndOfEveryCodeSet) {
  ASSERT_EQ(kdbDbOpenAnalyze(db.c_str(), nullptr), 0);
  // Code sets list only files the project holds.
  ASSERT_EQ(cProjAddFile((dir / "a.c").c_str()), 0);
  ASSERT_EQ(cProjAddFile((dir / "f.h").c_str()), 0);
  Collection::AddFile("Core", (dir / "a.c").c_str());
  Collection::AddFile("Alpha", "f.h");  // relative to the database
  Collection::AddFile("Alpha", "gone.c");
  ASSERT_EQ(cProjSave(), 0);
  kdbDbClose();

  const std::string out = Command(kencMetricCommand, {db});
  EXPECT_EQ(out.rfind("Project Metrics:\n", 0), 0u) << out;
  // Code sets from the last to the first, each measured over its own files.
  const size_t core = out.find("\nCollection Core:\n");
  const size_t alpha = out.find("\nCollection Alpha:\n");
  ASSERT_NE(core, std::string::npos) << out;
  ASSERT_NE(alpha, std::string::npos) << out;
  EXPECT_LT(core, alpha);
  const std::string project = out.substr(0, core), coreSet = out.substr(core, alpha - core),
                    alphaSet = out.substr(alpha);
  EXPECT_NE(project.find(" CountDeclFile = 2\n"), std::string::npos) << out;
  EXPECT_NE(coreSet.find(" CountDeclFileCode = 1\n"), std::string::npos) << out;
  EXPECT_NE(coreSet.find(" CountDeclFileHeader = 0\n"), std::string::npos) << out;
  EXPECT_NE(alphaSet.find(" CountDeclFile = 1\n"), std::string::npos) << out;
  EXPECT_NE(alphaSet.find(" CountDeclFileHeader = 1\n"), std::string::npos) << out;

  EXPECT_EQ(Command(kencMetricCommand, {"-db"}), "Error: no db specified\n\n");
}

TEST_F(KencDumpTest, InformationBrowserWords) {
  // Names after the database, more after -entity; quiet prints nothing.
  EXPECT_EQ(Command(kencInfoBrowserCommand, {db, "main", "-entity", "f"}), " main\n f\n");
  EXPECT_EQ(Command(kencInfoBrowserCommand, {db, "-q"}), "");
  const std::string out = Command(kencInfoBrowserCommand, {"-v", db, "main"});
  EXPECT_NE(out.find("Function [main]\nDefined in: [a.c]\nReturn Type: int\nParameters\n  none\nCalls\n  [f]\n"),
            std::string::npos)
      << out;
  EXPECT_EQ(Command(kencInfoBrowserCommand, {"-q", "-v"}), "db required\n");
  EXPECT_EQ(Command(kencInfoBrowserCommand, {db, "-nosuch"})
                .rfind("Error: unknown option '-nosuch'\n\nib [db]", 0),
            0u);
}

// A database of another language, written through the analysis writer as
// no analyzer of this system writes it: the Ada view of a generic lists its
// called instantiation.
TEST_F(KencDumpTest, InformationBrowserPrintsTheViewsOfAnAdaDatabase) {
  constexpr int kAda95 = 2, kAdaFile = 0x101B, kGeneric = 0x1025, kProcedure = 0x102F,
                kAdaCall = 0x2007, kAdaDeclare = 0x2014, kInstance = 0x2038;
  const std::string ada = dir / "ada.kdc";
  ASSERT_EQ(kdbDbCreate(ada.c_str(), kAda95), 0);
  ASSERT_EQ(kdbDbOpenAnalyze(ada.c_str(), nullptr), 0);
  ASSERT_EQ(kdbAnalyzeBegin(), 0);
  KdbWEntity* file = kdbWriteFileBegin((dir / "a.adb").c_str(), nullptr, kAdaFile, kAda95, nullptr);
  KdbWEntity* gen = kdbWriteEntity("Gen", "Pkg.Gen", nullptr, nullptr, kGeneric, nullptr);
  KdbWEntity* inst = kdbWriteEntity("Inst", "Pkg.Inst", nullptr, nullptr, kProcedure, nullptr);
  KdbWEntity* main = kdbWriteEntity("Main", "Pkg.Main", nullptr, nullptr, kProcedure, nullptr);
  kdbWriteReference(file, gen, kAdaDeclare, 1, 1, nullptr, 0);
  kdbWriteReference(gen, inst, kInstance, 2, 1, nullptr, 0);
  kdbWriteReference(main, inst, kAdaCall, 3, 1, nullptr, 0);
  ASSERT_EQ(kdbWriteFileEnd(), 0);
  ASSERT_EQ(kdbAnalyzeEnd(), 0);
  kdbDbClose();

  const std::string out = Command(kencInfoBrowserCommand, {"-v", ada, "Pkg.Gen"});
  EXPECT_EQ(out.rfind("Generic Procedure [Gen]\nFullname: Pkg.[Gen]\n", 0), 0u) << out;
  EXPECT_NE(out.find("Called By\n  instantiation [Inst]\n"), std::string::npos) << out;
}

TEST_F(KencDumpTest, ReadfileFindsTheStoredCopyOfTheLookupSnapshot) {
  const std::string a = dir / "a.c";
  const std::string h = dir.write("f.h", "int f(void);\n");
  ASSERT_EQ(kdbDbOpenAnalyze(db.c_str(), nullptr), 0);
  Kdb::StoredFile::Store(a, "int stored;\r\n", 1234);
  kdbDbClose();

  // Without a snapshot only the disk counts; the latest state holds a copy
  // of a.c, not of f.h.
  EXPECT_EQ(Command(kencReadfileCommand, {db, "-lookup", a}), "file '" + a + "' not found\n");
  EXPECT_EQ(Command(kencReadfileCommand, {db, "-s", "0", "-lookup", a, "-read", a, "-lookup", "f.h"}),
            "Snapshot: 0\nFile: " + a + "\n  In DB\n  Longname:  " + a +
                "\n  Shortname: a.c\n  Timestamp: 1234\nFile '" + a +
                "' contents (In DB)\nint stored;\n\nFile: f.h\n  On Disk\n  Longname:  " + h +
                "\n  Shortname: f.h\n  Timestamp: " +
                std::to_string(static_cast<long long>(filModTime(h.c_str()))) + "\n");
}

// A Jovial database file (no analyzer writes one) whose tables are declared
// like one another in a loop: the information browser prints their views,
// unfolded, as finite trees.
TEST_F(KencTest, InformationBrowserPrintsViewsOfAJovialDatabase) {
  auto kind = [](const char* longname) {
    for (auto* list : {kdb_kListEntity, kdb_kListReference}) {
      int* ids = nullptr;
      const int n = list(&ids);
      for (int i = 0; i < n; ++i)
        if (std::string(longname) == kdbKindLongname(ids[i])) {
          const int id = ids[i];
          kdbListKindFree(ids);
          return id;
        }
      kdbListKindFree(ids);
    }
    ADD_FAILURE() << longname;
    return 0;
  };
  const std::string db = dir / "j.kdc";
  ASSERT_EQ(kdbDbCreate(db.c_str(), 11), 0);
  ASSERT_EQ(kdbDbOpenAnalyze(db.c_str(), nullptr), 0);
  ASSERT_EQ(kdbAnalyzeBegin(), 0);
  KdbWEntity* file =
      kdbWriteFileBegin((dir / "j.jov").c_str(), nullptr, kind("Jovial File"), 11, nullptr);
  KdbWEntity* a = kdbWriteEntity("TA", "TA", "TA", nullptr, kind("Jovial Local Variable Table"), nullptr);
  KdbWEntity* b = kdbWriteEntity("TB", "TB", "TB", nullptr, kind("Jovial Local Variable Table"), nullptr);
  kdbWriteReference(file, a, kind("Jovial Define"), 1, 1, nullptr, 0);
  kdbWriteReference(file, b, kind("Jovial Define"), 2, 1, nullptr, 0);
  kdbWriteReference(a, b, kind("Jovial Like"), 1, 5, nullptr, 0);
  kdbWriteReference(b, a, kind("Jovial Like"), 2, 5, nullptr, 0);
  ASSERT_EQ(kdbWriteFileEnd(), 0);
  ASSERT_EQ(kdbAnalyzeEnd(), 0);
  kdbDbClose();

  std::vector<std::string> words = {"-v", db, "TA", "-full"};
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  testing::internal::CaptureStdout();
  kencInfoBrowserCommand(argv.data());
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("Defined in: [j.jov]\nType: unknown\nContents\n  Like [TB]\n    Like [TA]\n"),
            std::string::npos)
      << out;
}

}  // namespace
