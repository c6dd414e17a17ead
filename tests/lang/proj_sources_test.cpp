// Source files of a project against the database's file records: analysis
// states, adding and removing files, and purging records of files that left
// the project or the disk, in single- and multi-language databases.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "kdb/model/kdb_db.h"
#include "kdb/model/kdb_fdb.h"
#include "kdb/objects/kdb_project.h"
#include "kdb/kdb_wfile_builder.h"
#include "lang/proj/lang_ada_proj.h"
#include "lang/proj/lang_c_proj.h"
#include "proj_test_support.h"
#include "util/system/fil.h"

namespace {

// The entity kind stored for each analysed file in analyse().
constexpr int kCodeFile = 260;  // "C Code File"

class SourceStates : public projtest::ProjTest {
 protected:
  void createC() {
    // The single-language database uses the data version of language 2 and the C dialect, and is
    // opened through the project layer so the C profile calls apply.
    db_ = path("c.kdc");
    ASSERT_EQ(kdb_sDbCreateSL(db_.c_str(), static_cast<int>(kdb_fDataVersionOfLanguage(2)), LANG_DIALECT_C), 0);
    ASSERT_EQ(langProjDbOpen(db_.c_str()), 0);
  }
  void createMultiC() {
    db_ = path("m.kdb");
    // The multi-language database uses the multi data version with language flags 2.
    ASSERT_EQ(kdb_sDbCreateML(db_.c_str(), static_cast<int>(kKdbDataVersionMulti), 2), 0);
    ASSERT_EQ(langProjDbOpen(db_.c_str()), 0);
  }
  static KdbFdb* fdb() { return kdb_dbCurrentState()->fdb; }
  // The disk time is cut to 32 bits so it compares with the stored modTime field.
  uint32_t diskTime(const std::string& name) const {
    return static_cast<uint32_t>(filModTime(path(name).c_str()));
  }

  // Stores one analysed file per name, stamped with the given time (0: the
  // file's time on disk), inside one analysis pass.
  void analyse(const std::map<std::string, uint32_t>& files, bool system = false) {
    // Storing a record is only valid between kdb_fUpdateBegin and kdb_fUpdateEnd, so one pass
    // wraps every file.
    ASSERT_EQ(kdb_fUpdateBegin(fdb()), 0);
    for (const auto& [name, time] : files) {
      kdbtest::FileBuilder b(2, name);
      b.Entity(name.c_str(), name.c_str(), kCodeFile);
      // A time of 0 takes the disk time and makes the record current. Any other value, such as
      // 12345, differs from the disk and marks the file changed.
      b.file.modTime = time ? time : diskTime(name);
      b.file.system = system;
      ASSERT_EQ(kdb_fFileStore(fdb(), b.file), 0);
    }
    ASSERT_EQ(kdb_fUpdateEnd(fdb()), 0);
  }

  int state(const char* name) {
    // The state stays -1 if cProjFileState does not write it.
    int s = -1;
    cProjFileState(name, &s);
    return s;
  }
  std::map<std::string, int> states() {
    const char* const* names = nullptr;
    const int* codes = nullptr;
    int count = 0;
    // The call returns the number of files it listed, so it must equal count.
    EXPECT_EQ(cProjSourceStates(&names, &codes, &count, 0), count);
    std::map<std::string, int> out;
    for (int i = 0; i < count; ++i) out[names[i]] = codes[i];
    return out;
  }
};

TEST_F(SourceStates, SingleLanguageStatesFollowRecordsAndDisk) {
  createC();
  for (const char* name : {"a.c", "b.c", "c.c", "dep.c", "e.c"}) touch(path(name));
  // e.c is analysed but never added, which makes it an orphan. gone.c is added without a file on
  // disk, so it is missing, and c.c is on disk without a record, so it is new.
  analyse({{"a.c", 0}, {"b.c", 12345}, {"dep.c", 0}, {"e.c", 0}});
  for (const char* name : {"a.c", "b.c", "c.c", "dep.c", "gone.c"}) ASSERT_EQ(cProjAddFile(name), 0) << name;
  const char* onB[] = {"b.c"};
  cProjSetParseDepends("dep.c", onB, 1);
  // Adding marked the analysed files for analysis again; store them anew.
  analyse({{"a.c", 0}, {"b.c", 12345}, {"dep.c", 0}});

  EXPECT_EQ(state("a.c"), KDB_SOURCE_CURRENT);
  EXPECT_EQ(state("b.c"), KDB_SOURCE_CHANGED);
  EXPECT_EQ(state("c.c"), KDB_SOURCE_NEW);
  EXPECT_EQ(state("gone.c"), KDB_SOURCE_MISSING);
  EXPECT_EQ(state("e.c"), KDB_SOURCE_ORPHAN);
  EXPECT_EQ(state("nowhere.c"), KDB_SOURCE_NONE);
  EXPECT_EQ(kdb_fFileLookupAbs(fdb(), path("b.c").c_str())->sourceState, KDB_SOURCE_CHANGED);

  // The list marks what depends on a changed file as stale.
  std::map<std::string, int> expected = {
      {"a.c", 1}, {"b.c", 2}, {"c.c", 4}, {"dep.c", 3}, {"gone.c", 5}};
  EXPECT_EQ(states(), expected);

  // The same after the settings and records are read back from the file.
  reopen();
  EXPECT_EQ(states(), expected);
}

TEST_F(SourceStates, AddingMarksTheRecordForAnalysisOnDisk) {
  createC();
  touch(path("a.c"));
  analyse({{"a.c", 0}});
  ASSERT_EQ(cProjAddFile("a.c"), 0);
  // Adding an analysed file resets its record time. After the reopen the stored time is 0, so the
  // file still reads as changed. An empty name is refused with Kdb_DBUnableModify.
  EXPECT_EQ(state("a.c"), KDB_SOURCE_CHANGED);
  reopen();
  EXPECT_EQ(kdb_fFileModTime(kdb_fFileLookupAbs(fdb(), path("a.c").c_str())), 0u);
  EXPECT_EQ(state("a.c"), KDB_SOURCE_CHANGED);
  EXPECT_EQ(cProjAddFile(""), Kdb_DBUnableModify);
}

TEST_F(SourceStates, DeletingDropsTheRecordOnlyInsideAnAnalysisPass) {
  createC();
  for (const char* name : {"a.c", "b.c"}) touch(path(name));
  cProjAddFile("a.c");
  cProjAddFile("b.c");
  analyse({{"a.c", 0}, {"b.c", 0}});
  EXPECT_EQ(state("a.c"), KDB_SOURCE_CURRENT);

  // Outside a pass, deleting removes the file from the project but keeps its record, so the file
  // becomes an orphan, and a second delete fails.
  EXPECT_EQ(cProjDeleteFile("a.c"), 0);
  EXPECT_EQ(state("a.c"), KDB_SOURCE_ORPHAN);
  EXPECT_EQ(cProjDeleteFile("a.c"), Kdb_DBUnableModify);

  // Inside a pass, the record goes too and the state falls to none. After the reopen only b's
  // removal shows, with one record left.
  ASSERT_EQ(kdb_fUpdateBegin(fdb()), 0);
  EXPECT_EQ(cProjDeleteFile("b.c"), 0);
  ASSERT_EQ(kdb_fUpdateEnd(fdb()), 0);
  EXPECT_EQ(kdb_fFileLookupAbs(fdb(), path("b.c").c_str()), nullptr);
  EXPECT_EQ(state("b.c"), KDB_SOURCE_NONE);
  reopen();
  EXPECT_EQ(kdb_fDbCount(fdb()), 1);
}

TEST_F(SourceStates, PurgeKeepsProjectFilesOnDiskAndSystemFiles) {
  createC();
  for (const char* name : {"a.c", "gone.c", "lib.h", "orphan.c"}) touch(path(name));
  for (const char* name : {"a.c", "gone.c", "lib.h"}) cProjAddFile(name);
  analyse({{"a.c", 0}, {"gone.c", 0}, {"orphan.c", 0}});
  // lib.h is stored as a system file in a separate pass. Then gone.c and lib.h are removed from
  // disk.
  analyse({{"lib.h", 0}}, true);
  std::filesystem::remove(path("gone.c"));
  std::filesystem::remove(path("lib.h"));

  // Outside an analysis pass nothing is purged.
  EXPECT_EQ(cProjCheckStates(), 0);
  EXPECT_EQ(kdb_fDbCount(fdb()), 4);

  // Inside a pass, a.c (in the project and on disk) and lib.h (a system file, though gone from
  // disk) are kept. gone.c (off disk) and orphan.c (not in the project) are purged, leaving 2
  // after the reopen.
  ASSERT_EQ(kdb_fUpdateBegin(fdb()), 0);
  EXPECT_EQ(cProjCheckStates(), 0);
  ASSERT_EQ(kdb_fUpdateEnd(fdb()), 0);
  EXPECT_NE(kdb_fFileLookupAbs(fdb(), path("a.c").c_str()), nullptr);
  EXPECT_NE(kdb_fFileLookupAbs(fdb(), path("lib.h").c_str()), nullptr);
  EXPECT_EQ(kdb_fFileLookupAbs(fdb(), path("gone.c").c_str()), nullptr);
  EXPECT_EQ(kdb_fFileLookupAbs(fdb(), path("orphan.c").c_str()), nullptr);
  // The project file whose record went is simply never analysed now.
  EXPECT_EQ(state("gone.c"), KDB_SOURCE_MISSING);
  reopen();
  EXPECT_EQ(kdb_fDbCount(fdb()), 2);
}

TEST_F(SourceStates, AdaProfileHasTheSameStatesWithoutPropagation) {
  db_ = path("a.kda");
  ASSERT_EQ(kdb_sDbCreateSL(db_.c_str(), static_cast<int>(kdb_fDataVersionOfLanguage(1)), LANG_DIALECT_ADA95), 0);
  ASSERT_EQ(langProjDbOpen(db_.c_str()), 0);
  touch(path("main.adb"));
  // The Ada profile stores the library given when a file is added. With 1 as the last argument,
  // the state list gives absolute names, where the C tests' 0 gives relative ones.
  EXPECT_EQ(adaProjAddFile("main.adb", "Mine"), 0);
  const char* library = nullptr;
  EXPECT_STREQ(adaProjGetLibrary("main.adb", &library), "Mine");
  int s = -1;
  adaProjFileState("main.adb", &s);
  EXPECT_EQ(s, KDB_SOURCE_NEW);
  const char* const* names = nullptr;
  const int* codes = nullptr;
  int count = 0;
  ASSERT_EQ(adaProjSourceStates(&names, &codes, &count, 1), 1);
  EXPECT_EQ(std::string(names[0]), path("main.adb"));
  EXPECT_EQ(codes[0], KDB_SOURCE_NEW);
  EXPECT_EQ(adaProjCheckStates(), 0);
}

TEST_F(SourceStates, MultiLanguageStatesAndPurge) {
  createMultiC();
  for (const char* name : {"a.c", "b.c", "dep.c", "orphan.c"}) touch(path(name));
  for (const char* name : {"a.c", "b.c", "dep.c", "new.c", "gone.c"}) cProjAddFile(name);
  const char* onB[] = {"b.c"};
  cProjSetParseDepends("dep.c", onB, 1);
  // Here the files are analysed once, after being added. b.c's time 99 differs from disk, and
  // dep.c depends on b.c.
  analyse({{"a.c", 0}, {"b.c", 99}, {"dep.c", 0}, {"orphan.c", 0}});

  // Without a record a file counts as never analysed, on disk or not.
  std::map<std::string, int> expected = {{"a.c", 1}, {"b.c", 2}, {"dep.c", 3}, {"gone.c", 4}, {"new.c", 4}};
  EXPECT_EQ(states(), expected);
  EXPECT_EQ(state("a.c"), KDB_SOURCE_CURRENT);
  // A per-file query does not follow dependencies, so dep.c reads as current. In a multi-language
  // database a record outside the project reads as none, not orphan.
  EXPECT_EQ(state("dep.c"), KDB_SOURCE_CURRENT);  // one file alone is not propagated
  EXPECT_EQ(state("orphan.c"), KDB_SOURCE_NONE);

  // Purging outside a pass keeps all 4 records. Inside a pass only orphan.c, which is not in the
  // project, is dropped.
  EXPECT_EQ(mlProjPurgeFiles(), 0);  // outside a pass
  EXPECT_EQ(kdb_fDbCount(fdb()), 4);
  ASSERT_EQ(kdb_fUpdateBegin(fdb()), 0);
  EXPECT_EQ(mlProjPurgeFiles(), 0);
  ASSERT_EQ(kdb_fUpdateEnd(fdb()), 0);
  EXPECT_EQ(kdb_fDbCount(fdb()), 3);
  EXPECT_EQ(kdb_fFileLookup(fdb(), "orphan.c"), nullptr);

  // Once b.c leaves the project, dep.c's dependency no longer counts, and dep.c returns to 1.
  EXPECT_EQ(cProjDeleteFile("b.c"), 0);
  expected.erase("b.c");
  expected["dep.c"] = 1;
  EXPECT_EQ(states(), expected);
}

}  // namespace
