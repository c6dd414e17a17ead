// Project settings stored in real database files: set, save, reopen in a new
// process and read back, for single- and multi-language databases.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "kdb/store/kdb_pblock.h"
#include "kdb/objects/kdb_platform.h"
#include "kdb/objects/kdb_project.h"
#include "kdb/objects/kdb_project2.h"
#include "kdb/store/kdb_store.h"
#include "kdb_test_support.h"
#include "util/system/vlthome.h"

namespace {

// Environment variable through which a parent test hands the database path to its child process.
const char* const kChildDb = "KW_PROJECT_CHILD_DB";

// Opens a database file and binds its settings, as the open path does.
struct OpenDb {
  KdbStore* store = nullptr;
  int status = -1;
  int load = -1;
  // Bind and load run only after a successful open, so load stays -1 when the open fails.
  explicit OpenDb(const std::string& path) {
    status = kdb_sDbOpen(path.c_str(), &store, 0, 0);
    if (status != Kdb_Okay) return;
    kdb_pDbBind(store, path.c_str());
    load = kdb_pDbLoad();
  }
  // Unbind always runs, and the store is closed only when the open produced one.
  ~OpenDb() {
    kdb_pDbUnbind();
    if (store) kdb_sDbClose(store);
  }
};

// Every file is in the multi-language project under its own name.
const char* sameName(const char* name, int) { return name; }

// Runs one test of this program in a new process with the database path in
// the environment; its exit status.
int runChild(const std::string& test, const std::string& db) {
  // Reading back in a forked, re-executed process proves the values come from the file, not from
  // memory left in this process.
  pid_t pid = fork();
  if (pid == 0) {
    setenv(kChildDb, db.c_str(), 1);
    std::string filter = "--gtest_filter=" + test;
    // Re-runs this same test binary through /proc/self/exe, filtered down to one child test.
    execl("/proc/self/exe", "kdb_tests", filter.c_str(), static_cast<char*>(nullptr));
    // Reached only if exec fails; _exit skips the atexit handlers and static destructors of the
    // copied process.
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // The child's exit code, or -1 when it ended by a signal.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

const char* const kFile = "src/main.c";

// One value of every type, through the typed setters.
void setEveryType(bool single) {
  if (single) {
    ASSERT_NE(kdb_pFileAdd(kFile), nullptr);
  }
  EXPECT_EQ(kdb_pSetGraphicFiltersEnable(1), 0);                  // byte
  EXPECT_EQ(kdb_pSetTab(-42), 0);                                  // int
  EXPECT_EQ(kdb_pSetInt(30, "Tabsize", nullptr, 70000), 0);        // int beyond two bytes
  EXPECT_EQ(kdb_pSetKenHtmlReportLogo("logo.png"), 0);             // string
  EXPECT_EQ(kdb_pSetString(40, "C_Compiler", nullptr, nullptr), 0);  // no string
  EXPECT_EQ(kdb_pSetString(41, "C_CompilerInclude", nullptr, ""), 0);  // empty string
  const char* tools[] = {"make", nullptr, "", "gdb"};
  EXPECT_EQ(kdb_pSetUserTools(tools, 4), 0);                       // string list
  const char* none[] = {nullptr};
  EXPECT_EQ(kdb_pSetStringList(42, "C_MSVCSources", nullptr, none, 0), 0);  // empty list
  EXPECT_EQ(kdb_pSetLibrary(kFile, "Standard"), 0);                // per-file string
  EXPECT_EQ(kdb_pSetByte(43, "C_NestedComment", kFile, 1), 0);     // per-file byte
  if (single) {
    const char* names[] = {"a.c", "b.c"};
    // Six int lists, one pair per list for the two names.
    const int l0[] = {1, 2}, l1[] = {3, 4}, l2[] = {5, 6}, l3[] = {7, 8}, l4[] = {9, 10}, l5[] = {-1, 12};
    const int* const lists[6] = {l0, l1, l2, l3, l4, l5};
    EXPECT_EQ(kdb_pSetOpenfiles(13, "OpenFiles", names, lists, 2), 0);
    // Raw bytes with an embedded zero, so the length is given explicitly.
    kdb_pSetRaw(44, nullptr, "\x01\x00\x02", 3);
  }
}

void expectEveryType(bool single) {
  // Sentinels that no getter would leave behind, so a getter that writes nothing is caught.
  int byte = -1, integer = 0;
  const char* text = "unset";
  const char* const* list = nullptr;
  int count = -1;
  EXPECT_EQ(kdb_pGetGraphicFiltersEnable(&byte), 0);
  EXPECT_EQ(byte, 1);
  EXPECT_EQ(kdb_pGetTab(&integer), 0);
  EXPECT_EQ(integer, -42);
  EXPECT_EQ(kdb_pGetInt(30, "Tabsize", nullptr, &integer), 0);
  EXPECT_EQ(integer, 70000);
  EXPECT_EQ(kdb_pGetKenHtmlReportLogo(&text), 0);
  EXPECT_STREQ(text, "logo.png");
  EXPECT_EQ(kdb_pGetString(40, "C_Compiler", nullptr, &text), 0);
  // A stored null string comes back as null, not as an empty string.
  EXPECT_EQ(text, nullptr);
  EXPECT_EQ(kdb_pGetString(41, "C_CompilerInclude", nullptr, &text), 0);
  ASSERT_NE(text, nullptr);
  EXPECT_STREQ(text, "");
  // Returns the item count, and the null and empty items keep their places.
  EXPECT_EQ(kdb_pGetUserTools(&list, &count), 4);
  ASSERT_EQ(count, 4);
  EXPECT_STREQ(list[0], "make");
  EXPECT_EQ(list[1], nullptr);
  ASSERT_NE(list[2], nullptr);
  EXPECT_STREQ(list[2], "");
  EXPECT_STREQ(list[3], "gdb");
  EXPECT_EQ(kdb_pGetStringList(42, "C_MSVCSources", nullptr, &list, &count), 0);
  EXPECT_EQ(count, 0);
  EXPECT_STREQ(kdb_pGetLibrary(kFile), "Standard");
  EXPECT_EQ(kdb_pGetByte(43, "C_NestedComment", kFile, &byte), 0);
  EXPECT_EQ(byte, 1);
  // The per-file value is the file's own, not the project's.
  EXPECT_NE(kdb_pGetByte(43, "C_NestedComment", nullptr, &byte), 0);
  // Absent keys: nonzero status and the defaults.
  EXPECT_NE(kdb_pGetString(45, "Assembler", nullptr, &text), 0);
  EXPECT_EQ(kdb_pGetLibrary("src/other.c"), nullptr);
  if (single) {
    const char* const* names = nullptr;
    const int* lists[6] = {};
    // Returns the number of names, and each of the six list pointers gets one int per name.
    ASSERT_EQ(kdb_pGetOpenfiles(13, "OpenFiles", &names, lists), 2);
    EXPECT_STREQ(names[1], "b.c");
    EXPECT_EQ(lists[0][1], 2);
    EXPECT_EQ(lists[5][0], -1);
    const unsigned char* raw = nullptr;
    int length = 0;
    ASSERT_EQ(kdb_pGetRaw(44, nullptr, &raw, &length), 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(raw), length), std::string("\x01\x00\x02", 3));
    // An int reader takes a byte value too.
    EXPECT_EQ(kdb_pGetInt(505, "GraphicFiltersEnable", nullptr, &integer), 0);
    EXPECT_EQ(integer, 1);
  }
}

class ProjectDb : public kdbtest::TempDirTest {
 protected:
  void SetUp() override {
    kdbtest::TempDirTest::SetUp();
    // The resolver maps each file to itself in multi-language projects; home is set before any
    // database opens, and TearDown undoes both in reverse order.
    kdbProjectSetFileNameResolver(sameName);
    vlthomeSet(KW_SOURCE_DIR "/home");
  }
  void TearDown() override {
    vlthomeReset();
    kdbProjectSetFileNameResolver(nullptr);
    kdbtest::TempDirTest::TearDown();
  }
};

TEST_F(ProjectDb, SingleLanguageRoundTripsInANewProcess) {
  std::string db = path("p.kdc");
  ASSERT_EQ(kdb_sDbCreateSL(db.c_str(), 0x130049, 5), Kdb_Okay);
  {
    OpenDb open(db);
    ASSERT_EQ(open.load, 0);
    EXPECT_EQ(kdb_pDbFormat(), KdbFormat_Single);
    // A fresh single-language database has no project block until the first save.
    EXPECT_EQ(kdb_pHasProjectBlock(), 0);
    setEveryType(true);
    EXPECT_EQ(kdb_pDbSave(), 0);
    EXPECT_EQ(kdb_pHasProjectBlock(), 1);
    expectEveryType(true);
  }
  // Exit status 0 means every check in the child passed.
  EXPECT_EQ(runChild("ProjectDbChild.SingleLanguage", db), 0);
}

TEST_F(ProjectDb, MultiLanguageRoundTripsInANewProcess) {
  std::string db = path("p.kdc");
  ASSERT_EQ(kdb_sDbCreateML(db.c_str(), 0x130137, 2 | 1), Kdb_Okay);
  {
    OpenDb open(db);
    ASSERT_EQ(open.load, 0);
    EXPECT_EQ(kdb_pDbFormat(), KdbFormat_Multi);
    setEveryType(false);
    // A multi-language save reports WriteOk when it writes a changed project.
    EXPECT_EQ(kdb_pDbSave(), Kdb::Project::WriteOk);
    expectEveryType(false);
    // The same values again leave the project clean: the save writes nothing.
    EXPECT_EQ(kdb_pSetKenHtmlReportLogo("logo.png"), 0);
    // Setting an equal value leaves the project unchanged, so Save writes nothing and reports
    // WriteClean.
    EXPECT_EQ(Kdb::Project::Save(), Kdb::Project::WriteClean);
  }
  EXPECT_EQ(runChild("ProjectDbChild.MultiLanguage", db), 0);
}

// Run only by the two tests above, in a process of their own.
struct ProjectDbChild : ::testing::Test {
  // Derives from plain Test rather than ProjectDb, so it sets the resolver itself, and skips when
  // run directly without a parent.
  void check(bool single) {
    const char* db = std::getenv(kChildDb);
    if (!db) GTEST_SKIP() << "runs as a child of ProjectDb";
    kdbProjectSetFileNameResolver(sameName);
    OpenDb open(db);
    ASSERT_EQ(open.load, 0);
    expectEveryType(single);
    kdbProjectSetFileNameResolver(nullptr);
  }
};
TEST_F(ProjectDbChild, SingleLanguage) { check(true); }
TEST_F(ProjectDbChild, MultiLanguage) { check(false); }

TEST_F(ProjectDb, SingleLanguageNamesAndMovedDatabase) {
  std::string db = path("db/x.kdc");
  std::filesystem::create_directories(path("db"));
  ASSERT_EQ(kdb_sDbCreateSL(db.c_str(), 0x130049, 5), Kdb_Okay);
  {
    OpenDb open(db);
    // Relative names resolve against the database directory: with the database in db/,
    // "../src/a.c" is the src/a.c under the temporary directory.
    EXPECT_STREQ(kdb_pFileNameAbs("../src/a.c"), path("src/a.c").c_str());
    // With the last argument 1 a file outside the database directory is named relatively; with 0
    // it stays absolute, while a file under the directory still comes back as "sub/b.c".
    EXPECT_STREQ(kdb_pFileNameRel(path("src/a.c").c_str(), nullptr, 1), "../src/a.c");
    EXPECT_STREQ(kdb_pFileNameRel(path("src/a.c").c_str(), nullptr, 0), path("src/a.c").c_str());
    EXPECT_STREQ(kdb_pFileNameRel(path("db/sub/b.c").c_str(), nullptr, 0), "sub/b.c");
    ASSERT_NE(kdb_pFileAdd("../src/a.c"), nullptr);
    // The absolute spelling names a file already added, so the add returns null.
    EXPECT_EQ(kdb_pFileAdd(path("src/a.c").c_str()), nullptr);  // same file, absolute
    EXPECT_NE(kdb_pFileFind(path("src/a.c").c_str()), nullptr);
    // The lookup returns the name as it was stored, the relative form.
    EXPECT_STREQ(kdb_pFileLookupName(path("src/a.c").c_str(), 0), "../src/a.c");
    // A file not in the project: setters store nothing, getters fall back to the project.
    EXPECT_NE(kdb_pSetString(50, "x", path("src/z.c").c_str(), "v"), 0);
    const char* names[] = {"../src/a.c"};
    const int l[] = {1};
    const int* const lists[6] = {l, l, l, l, l, l};
    kdb_pSetOpenfiles(13, "OpenFiles", names, lists, 1);
    EXPECT_EQ(kdb_pDbSave(), 0);
  }
  // Copied into another directory, the open files are not restored there.
  std::filesystem::create_directories(path("moved"));
  std::filesystem::copy_file(db, path("moved/x.kdc"));
  const char* const* names = nullptr;
  const int* lists[6] = {};
  {
    OpenDb open(path("moved/x.kdc"));
    // The copy lives in another directory, so the stored relative name no longer matches and no
    // open files come back.
    EXPECT_EQ(kdb_pGetOpenfiles(13, "OpenFiles", &names, lists), 0);
  }
  {
    OpenDb open(db);
    EXPECT_EQ(kdb_pGetOpenfiles(13, "OpenFiles", &names, lists), 1);
    const char* const* files = nullptr;
    int count = 0;
    // Called with a last argument of 1 the list comes back as absolute paths, and with 0 as
    // stored; setting the file list replaces the whole list.
    kdb_pGetFileList(&files, &count, 2, 1);
    ASSERT_EQ(count, 1);
    EXPECT_STREQ(files[0], path("src/a.c").c_str());
    const char* keep[] = {"b.c"};
    kdb_pSetFileList(keep, 1);
    kdb_pGetFileList(&files, &count, 2, 0);
    ASSERT_EQ(count, 1);
    EXPECT_STREQ(files[0], "b.c");
  }
}

TEST_F(ProjectDb, NewSingleLanguageDatabaseRecordsItsName) {
  std::string db = path("n.kdc");
  ASSERT_EQ(kdb_sDbCreateSL(db.c_str(), 0x130049, 5), Kdb_Okay);
  OpenDb open(db);
  const char* prev = nullptr;
  // Opening a new single-language database records its own path under PrevDbName.
  EXPECT_EQ(kdb_pGetString(0, "PrevDbName", nullptr, &prev), 0);
  EXPECT_STREQ(prev, db.c_str());
  // An explicit write creates the project block even with no settings changed.
  EXPECT_EQ(kdb_pDbWrite(), 0);
  EXPECT_EQ(kdb_pHasProjectBlock(), 1);
}

TEST_F(ProjectDb, Version3KeepsNoSettings) {
  std::string db = path("v3.kdc");
  ASSERT_EQ(kdb_sDbCreateV3(db.c_str(), 19), Kdb_Okay);
  OpenDb open(db);
  EXPECT_EQ(open.load, 0);
  // A version 3 database keeps no settings: setters and getters fail, and the getter writes -1
  // into its output.
  EXPECT_NE(kdb_pSetTab(3), 0);
  int value = 0;
  EXPECT_NE(kdb_pGetTab(&value), 0);
  EXPECT_EQ(value, -1);
  // Saving still succeeds, and still no block is written.
  EXPECT_EQ(kdb_pDbSave(), 0);
  EXPECT_EQ(kdb_pHasProjectBlock(), 0);
}

// Writes a block of the kind with the payload straight through the store.
void putBlock(const std::string& db, int kind, const std::string& payload) {
  // Opens the store directly, without binding project settings, so the payload lands as given.
  KdbStore* store = nullptr;
  ASSERT_EQ(kdb_sDbOpen(db.c_str(), &store, 0, 0), Kdb_Okay);
  ASSERT_EQ(kdb_sDbWriteBegin(store), Kdb_Okay);
  ASSERT_NE(kdb_sBlockCreate(store, payload.data(), static_cast<int>(payload.size()), kind), nullptr);
  // The block is written between WriteBegin and WriteEnd, and the store is closed before the test
  // reopens the file.
  kdb_sDbWriteEnd(store);
  kdb_sDbClose(store);
}

TEST_F(ProjectDb, DamagedSettingsBlocksAreReportedAndKept) {
  struct Case {
    const char* name;
    bool single;
    std::string payload;
  } cases[] = {
      {"zlib", false, std::string("\x01\x00\x00\x00\x40", 5) + "not a zlib stream"},
      {"short", false, std::string("\x00\x00\x00\x00\x40", 5) + "abc"},
      {"undecodable", false, std::string("\x00\x00\x00\x00\x06\x00\x00\x00\x09\x01\x01", 11)},
      {"project", true, std::string("\x00\x00\x00\x05\x01\x01", 6) + "a.c"},
  };
  // Cases: a compressed flag on data that is not zlib, plain data shorter than its stated length,
  // data that does not decode, and a single-language block that does not decode.
  for (const Case& c : cases) {
    std::string db = path(std::string(c.name) + ".kdc");
    ASSERT_EQ(c.single ? kdb_sDbCreateSL(db.c_str(), 0x130049, 5) : kdb_sDbCreateML(db.c_str(), 0x130137, 2),
              Kdb_Okay);
    putBlock(db, c.single ? KDB_BLOCK_PROJECT : KDB_BLOCK_PROJECT2, c.payload);
    // A snapshot of the file, to show afterwards that neither the failed load nor the refused save
    // changed any byte.
    const std::string before = kdbtest::readFile(db);
    {
      OpenDb open(db);
      // Load reports Kdb_DBCorrupt, and the save after a change reports the same code and writes
      // nothing.
      EXPECT_EQ(open.load, Kdb_DBCorrupt) << c.name;
      kdb_pSetTab(4);
      EXPECT_EQ(kdb_pDbSave(), Kdb_DBCorrupt) << c.name;
    }
    EXPECT_EQ(kdbtest::readFile(db), before) << c.name;
  }
}

TEST_F(ProjectDb, MultiLanguageDefaults) {
  std::string db = path("ml.kdc");
  ASSERT_EQ(kdb_sDbCreateML(db.c_str(), 0x130137, 2 | 1), Kdb_Okay);
  {
    OpenDb open(db);
    // Defaults are set and written; a second write after a change still leaves only one PROJECT2
    // block.
    Kdb::Project::SetDefaults(2 | 1);
    EXPECT_EQ(Kdb::Project::Write(), Kdb::Project::WriteOk);
    kdbProjectSet("Assembler", "x", nullptr, 0);
    EXPECT_EQ(Kdb::Project::Write(), Kdb::Project::WriteOk);
    // Each write replaces the one PROJECT2 block.
    std::vector<KdbBlock*> blocks;
    kdb_sBlockCollectAll(open.store, blocks, KDB_BLOCK_PROJECT2);
    EXPECT_EQ(blocks.size(), 1u);
  }
  OpenDb open(db);
  const char* const* values = nullptr;
  // After reopening, the defaults are read back, Extensions with 25 entries in stored order.
  ASSERT_EQ(kdbProjectLookupList("Extensions", &values, nullptr, 0), 25);
  EXPECT_STREQ(values[0], ".ada=Ada");
  EXPECT_STREQ(values[8], ".C=C++");
  EXPECT_STREQ(values[24], ".sp=Pascal");
  ASSERT_EQ(kdbProjectLookupList("Reports", &values, nullptr, 1), 1);
  EXPECT_STREQ(values[0], "-InvocationTrees");
  EXPECT_STREQ(kdbProjectLookup("CommentStyle", 0), "after");
  EXPECT_STREQ(kdbProjectLookup("C_CacheInclude", 0), "1");
  EXPECT_STREQ(kdbProjectLookup("C_StoreParameterRefs", 0), "1");
  EXPECT_STREQ(kdbProjectLookup("C_Compiler", 0), "Linux");
  EXPECT_EQ(kdbProjectLookup("C_CompilerInclude", 0), nullptr);  // Linux names no fixed path
  EXPECT_STREQ(kdbProjectLookup("DisplayCase", 0), "Original");
  int length = 0, size = 0, count = 0;
  // length above size shows compression, and count is at least 40 resources.
  kdbProjectStats(&length, &size, &count);
  EXPECT_GT(length, size);  // stored compressed
  EXPECT_GE(count, 40);
}

TEST_F(ProjectDb, MultiLanguageResourceCalls) {
  std::string db = path("ml.kdc");
  ASSERT_EQ(kdb_sDbCreateML(db.c_str(), 0x130137, 2), Kdb_Okay);
  OpenDb open(db);
  // With no resolver, "unknown.c" is not in the project.
  kdbProjectSetFileNameResolver(nullptr);
  // Without the file in the project, ordinary calls reach the project entry
  // and internal ones keep the name.
  kdbProjectSet("Assembler", "x86", "unknown.c", 0);
  // The ordinary call (last argument 0) sends the value to the project entry.
  EXPECT_STREQ(kdbProjectLookup("Assembler", 0), "x86");
  // The internal call (-1) keeps the value under the file name and leaves the project value as it
  // was.
  kdbProjectSet("Assembler", "arm", "unknown.c", -1);
  EXPECT_STREQ(kdbProjectLookupFile("Assembler", "unknown.c", -1), "arm");
  EXPECT_STREQ(kdbProjectLookup("Assembler", 0), "x86");
  // An empty resource exists; a deleted one does not.
  kdbProjectSetList("Defines", 0, nullptr, nullptr, 1);
  // An empty list resource exists and reads a count of 0; once deleted it reads -1.
  EXPECT_TRUE(kdbProjectExists("Defines"));
  EXPECT_EQ(kdbProjectLookupList("Defines", nullptr, nullptr, 1), 0);
  kdbProjectDelete("Defines", nullptr, 1);
  EXPECT_FALSE(kdbProjectExists("Defines"));
  EXPECT_EQ(kdbProjectLookupList("Defines", nullptr, nullptr, 1), -1);
  // Deleting all of a file's resources never takes the project entry.
  kdbProjectDelete(nullptr, "unknown.c", 0);
  // Deleting all resources of a file through the ordinary call leaves the project entry; through
  // the internal call the file's own value goes.
  EXPECT_STREQ(kdbProjectLookup("Assembler", 0), "x86");
  kdbProjectDelete(nullptr, "unknown.c", -1);
  EXPECT_EQ(kdbProjectLookupFile("Assembler", "unknown.c", -1), nullptr);
  std::vector<std::string> seen;
  // The callback captures nothing, so it reaches seen through this static pointer.
  static std::vector<std::string>* out;
  out = &seen;
  kdbProjectForEach([](const char* key, const char* value, const char* file) {
    out->push_back(std::string(key) + "=" + (value ? value : "-") + "@" + (file ? file : ""));
  });
  // Only the project's Assembler value remains, and a null file prints as empty.
  EXPECT_EQ(seen, std::vector<std::string>{"Assembler=x86@"});
}

}  // namespace
