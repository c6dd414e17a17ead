// Opening, creating and closing databases, analysis passes, statuses and
// the host callbacks, on real database files.
#include <signal.h>
#include <sys/resource.h>

#include <cstring>
#include <ctime>

#include "kdb/model/kdb_observer.h"
#include "kdb/objects/kdb_project.h"
#include "kdb/objects/kdb_project2.h"
#include "kdb/store/kdb_store.h"
#include "kdb_api_support.h"
#include "util/child_process.h"
#include "util/system/vlthome.h"

namespace kdbapi {
namespace {

// Status names come from a fixed table, and codes outside it (22, 99 and -1 here) get "Unknown
// error #" followed by the code, so a gap inside the range reads the same as a value beyond it.
TEST(KdbStatusTest, NamesLanguagesAndVersions) {
  const std::pair<int, const char*> names[] = {
      {0, "Okay"},          {1, "DBAlreadyOpen"},       {4, "DBCorrupt"},
      {11, "DBUnableWrite"}, {21, "LexerUnsupportedLanguage"}, {30, "ReportUnableCreate"},
      {33, "UserAbort"},    {34, "WrongProduct"},       {22, "Unknown error #22"},
      {99, "Unknown error #99"}, {-1, "Unknown error #-1"}};
  for (const auto& [code, name] : names) EXPECT_STREQ(kdbStatusName(code), name) << code;

  // Expected language bit for each dialect from 0 through 14. For example, kCpp (5) maps to
  // bits[5] = 2, which is what OpenStateAndClose later reads back from a database created with
  // that dialect.
  const int bits[] = {0, 1, 1, 1, 2, 2, 4, 8, 8, 8, 16, 32, 64, 128, 0};
  for (int dialect = 0; dialect <= 14; dialect++)
    EXPECT_EQ(kdbLanguageFromDialect(dialect), bits[dialect]) << dialect;
  EXPECT_EQ(kdbDataVersionSingle(2), 0x130049);
  EXPECT_EQ(kdbDataVersionSingle(1), 0x130051);
  EXPECT_EQ(kdbDataVersion3(), 19);
  EXPECT_EQ(kdbDataVersionMulti(), 0x130137);
  EXPECT_STREQ(kdbBuildNumber(), "410");
}

// Records the events of the observers.
struct Recorder : Kdb::Observer {
  // Each entry is the event name, plus, for database events, whether a database counted as open
  // when the event fired. This records whether observers run before or after the state changes.
  std::vector<std::string> log;
  void DbOpened() override { log.push_back(std::string("opened:") + (kdbDbIsOpen() ? "1" : "0")); }
  void DbClosing() override { log.push_back(std::string("closing:") + (kdbDbIsOpen() ? "1" : "0")); }
  void DbClosed() override { log.push_back(std::string("closed:") + (kdbDbIsOpen() ? "1" : "0")); }
  void AnalyzeBegin() override { log.push_back("begin"); }
  void AnalyzeEnd() override { log.push_back("end"); }
};

// The expected log has no event for kdbDbCreate, for the refused second open or for the final
// close with nothing open. So only a successful open, a pass and a real close notify observers.
TEST_F(ApiTest, OpenStateAndClose) {
  EXPECT_EQ(kdbDbIsOpen(), 0);
  EXPECT_EQ(kdbDbName(), nullptr);
  EXPECT_EQ(kdbDbLanguage(), 0);
  // With no database open, beginning a pass returns success rather than an error status.
  EXPECT_EQ(kdbAnalyzeBegin(), 0) << "no database: nothing to do";
  Recorder recorder;
  ASSERT_EQ(kdbDbCreate(db_.c_str(), kCpp), 0);
  ASSERT_EQ(kdbDbOpen(db_.c_str()), 0);
  EXPECT_EQ(kdbDbIsOpen(), 1);
  EXPECT_EQ(std::string(kdbDbName()), db_);
  EXPECT_EQ(kdbDbIsSingleLanguage(), 1);
  EXPECT_EQ(kdbDbIsMultiLanguage(), 0);
  EXPECT_EQ(kdbDbIsVersion3(), 0);
  // Dialect 5 becomes language bit 2, and a single-language database reports that same bit from
  // both calls.
  EXPECT_EQ(kdbDbLanguage(), 2);
  EXPECT_EQ(kdbDbLanguageSingle(), 2);
  EXPECT_EQ(kdbDbDialect(), kCpp);
  EXPECT_EQ(kdbDbCaseSensitive(), 1);
  EXPECT_EQ(kdbDbDataVersion(), 0x130049);
  EXPECT_EQ(kdbDbCheckReadonly(), 0);

  // A second open without the alongside option changes nothing.
  const std::string other = Path("q.kdc");
  ASSERT_EQ(kdbDbCreateVersion3(other.c_str()), 0);
  // The refused open leaves the first database current. Its handle is saved here so it can be made
  // current again and closed after the alongside database is gone.
  EXPECT_EQ(kdbDbOpen(other.c_str()), Kdb_DBAlreadyOpen);
  EXPECT_EQ(std::string(kdbDbName()), db_);
  KdbDb* first = kdb_dbCurrent();

  // An analysis pass is heard and marked.
  ASSERT_EQ(kdbAnalyzeBegin(), 0);
  EXPECT_EQ(kdbDbIsAnalyzing(), 1);
  EXPECT_EQ(kdbAnalyzeEnd(), 0);
  EXPECT_EQ(kdbDbIsAnalyzing(), 0);

  // Opening alongside makes the other file current; closing it leaves none.
  KdbDb* second = nullptr;
  // The alongside open returns the new handle through second and makes it current, so the
  // following calls answer for q.kdc rather than p.kdc.
  ASSERT_EQ(kdbDbOpenAnalyze(other.c_str(), &second), 0);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(kdb_dbCurrent(), second);
  EXPECT_EQ(kdbDbIsVersion3(), 1);
  // Closing the current database leaves no current one rather than falling back to the first. The
  // first must be selected with kdb_dbSetCurrent before it can be closed.
  kdbDbClose();
  EXPECT_EQ(kdb_dbCurrent(), nullptr);
  EXPECT_EQ(kdbDbIsOpen(), 0);
  kdb_dbSetCurrent(first);
  kdbDbClose();
  kdbDbClose();  // nothing open: nothing happens
  // There are two opens, one pass, and a closing/closed pair for each real close. Closing still
  // sees the database open, and closed sees it gone.
  const std::vector<std::string> expected = {"opened:1", "begin", "end",     "opened:1",
                                             "closing:1", "closed:0", "closing:1", "closed:0"};
  EXPECT_EQ(recorder.log, expected);
}

TEST_F(ApiTest, LanguageBitsAndCaseRules) {
  // Languages form a bit set: 2 | 4 gives 6, and kdbDbLanguageSingle answers 0 because more than
  // one bit is set. After setting 16 alone it answers 16.
  ASSERT_EQ(kdbDbCreateMultiLanguage(db_.c_str(), 2 | 4, 1), 0);
  EXPECT_EQ(kdbDbIsOpen(), 1) << "the new multi-language database stays open";
  EXPECT_EQ(kdbDbIsMultiLanguage(), 1);
  EXPECT_EQ(kdbDbLanguage(), 6);
  EXPECT_EQ(kdbDbLanguageSingle(), 0);
  EXPECT_STREQ(kdbProjectLookup("CommentStyle", KDB_ACCESS_INTERNAL), "after") << "defaults applied";
  ASSERT_EQ(kdbDbSetLanguages(16), 0);
  EXPECT_EQ(kdbDbLanguageSingle(), 16);
  EXPECT_EQ(kdbDbCaseSensitive(), 1);
  ASSERT_EQ(kdbDbSetLanguages(64), 0);
  // Language set 64 turns case sensitivity off where 16 kept it on, so the case rule follows the
  // languages in the set.
  EXPECT_EQ(kdbDbCaseSensitive(), 0);
  // While a language callback is installed, its result (1) replaces the stored set. It is removed
  // before the close so the stored value applies again.
  kdbSetLanguageCallback([] { return 1; });
  EXPECT_EQ(kdbDbLanguage(), 1);
  kdbSetLanguageCallback(nullptr);
  kdbDbClose();
  // The defaults were written with the project.
  ASSERT_EQ(kdbDbOpen(db_.c_str()), 0);
  // This reads the value after a reopen from disk, showing the default was stored in the file and
  // not only held in memory.
  EXPECT_STREQ(kdbProjectLookup("CommentStyle", KDB_ACCESS_INTERNAL), "after");
}

TEST_F(ApiTest, OtherDataVersionsOpenWithoutLoading) {
  CreateProgram();
  // Stamp the file with an older and a newer data version.
  for (const auto& [version, status] : {std::pair{0x130048, 5}, std::pair{0x13004A, 6}}) {
    KdbStore* store = nullptr;
    // The version is changed through the store itself, inside a write transaction (begin, set,
    // end), and the store is closed before the public open reads the file.
    ASSERT_EQ(kdb_sDbOpen(db_.c_str(), &store, 0, 0), 0);
    ASSERT_EQ(kdb_sDbWriteBegin(store), 0);
    ASSERT_EQ(kdb_sDbSetVersion(store, version), 0);
    kdb_sDbWriteEnd(store);
    kdb_sDbClose(store);
    // Each stamped file opens with a nonzero status (5 for the first stamp, 6 for the second), yet
    // the database counts as open with an empty entity list. Callers must therefore check the
    // status and not only kdbDbIsOpen.
    ASSERT_EQ(kdbDbOpen(db_.c_str()), status);
    EXPECT_EQ(kdbDbIsOpen(), 1);
    KdbEntity** all = nullptr;
    int count = -1;
    kdbListEntity(&all, &count);
    EXPECT_EQ(count, 0) << "nothing loaded";
    kdbDbClose();
  }
  // Re-stamping drops the old analysis records.
  ASSERT_EQ(kdbDbOpen(db_.c_str()), 6);
  EXPECT_EQ(kdbDbDataVersionUpdate(), 0);
  kdbDbClose();
  ASSERT_EQ(kdbDbOpen(db_.c_str()), 0);
  EXPECT_EQ(Find("f", "c function"), nullptr);
}

TEST_F(ApiTest, StopDuringOpenLeavesNothingOpen) {
  CreateProgram();
  // The progress callback captures nothing, so it reaches the log through a static, which is
  // cleared for each run.
  static std::vector<std::string> seen;
  seen.clear();
  kdbSetProgressCallback([](const char* text, float fraction) {
    seen.push_back((text ? std::string(text) : "-") + "@" + std::to_string(fraction));
    // Returning 1 asks the open to stop. The first report arrives with fraction 0, which
    // std::to_string formats as 0.000000, hence the "@0.0" match below.
    return 1;
  });
  EXPECT_EQ(kdbDbOpen(db_.c_str()), Kdb_UserAbort);
  EXPECT_EQ(kdbDbIsOpen(), 0);
  EXPECT_EQ(kdb_dbCurrent(), nullptr);
  ASSERT_FALSE(seen.empty());
  EXPECT_NE(seen.front().find("@0.0"), std::string::npos);
  kdbSetProgressCallback(nullptr);
  EXPECT_EQ(kdbDbOpen(db_.c_str()), 0) << "the file itself is untouched";
}

TEST_F(ApiTest, ReadOnlyDatabaseRefusesWrites) {
  CreateProgram();
  KdbDb* db = nullptr;
  // The read-only open hands back its handle; Keep records it so CloseAll in TearDown closes it.
  ASSERT_EQ(kdbDbOpenReadonly(db_.c_str(), &db), 0);
  Keep(db);
  EXPECT_EQ(kdbDbCheckReadonly(), 1);
  // Both the pass and the language change are refused with Kdb_DBUnableModify, and the refused
  // begin leaves no pass marked as running.
  EXPECT_EQ(kdbAnalyzeBegin(), Kdb_DBUnableModify);
  EXPECT_EQ(kdbDbIsAnalyzing(), 0);
  EXPECT_EQ(kdbDbSetLanguages(4), Kdb_DBUnableModify);
  EXPECT_NE(Find("f", "c function"), nullptr) << "still readable";
}

TEST_F(ApiTest, CancelledAnalysisIsReported) {
  ASSERT_EQ(kdbDbCreate(db_.c_str(), kCpp), 0);
  ASSERT_EQ(kdbDbOpen(db_.c_str()), 0);
  ASSERT_EQ(kdbAnalyzeBegin(), 0);
  WriteProgram();
  // The host asks to stop in the middle of the pass.
  kdbSetProgressCallback([](const char*, float) { return 1; });
  // kdbProgress returns what the host callback returned. The stop request is remembered by the
  // pass: kdbAnalyzeEnd reports Kdb_UserAbort even though the callback has already been removed.
  EXPECT_EQ(kdbProgress("a.c", 0.5f), 1);
  kdbSetProgressCallback(nullptr);
  EXPECT_EQ(kdbAnalyzeEnd(), Kdb_UserAbort);
  // The next pass starts afresh.
  ASSERT_EQ(kdbAnalyzeBegin(), 0);
  EXPECT_EQ(kdbAnalyzeEnd(), 0);
}

TEST_F(ApiTest, FailedWriteKeepsThePreviousContents) {
  CreateProgram();
  // A child whose file may not grow: storing a bigger a.c fails.
  ChildResult child = runChild([this] {
    signal(SIGXFSZ, SIG_IGN);
    if (kdbDbOpen(db_.c_str()) != 0) _exit(2);
    // The limit is the file's current size, so storing a.c with 200 extra functions cannot grow
    // the file.
    const rlim_t size = std::filesystem::file_size(db_);
    rlimit limit{size, size};
    setrlimit(RLIMIT_FSIZE, &limit);
    if (kdbAnalyzeBegin() != 0) _exit(3);
    kdbWriteFileBegin(Path("a.c").c_str(), nullptr, kCodeFile, kCpp, "Mine");
    for (int i = 0; i < 200; i++) {
      const std::string name = "h" + std::to_string(i);
      kdbWriteEntity(name.c_str(), name.c_str(), nullptr, "int", kFunction, nullptr);
    }
    const int stored = kdbWriteFileEnd();
    const int ended = kdbAnalyzeEnd();
    // The child reports through stdout. The parent expects f still found and h7 absent, meaning
    // the failed store kept the old a.c.
    std::printf("stored=%d ended=%d f=%d h7=%d\n", stored, ended, Find("f", "c function") != nullptr,
                Find("h7", "c function") != nullptr);
    kdbDbClose();
  });
  ASSERT_TRUE(child.exited(0)) << child.output;
  EXPECT_TRUE(child.has("f=1 h7=0")) << child.output;
  // The failed store must not report 0. The trailing space limits the match to the value 0 itself.
  EXPECT_FALSE(child.has("stored=0 ")) << child.output;
  // The parent reopens the file and finds f with its free text, so the previous contents survived
  // the failed write.
  ASSERT_EQ(kdbDbOpen(db_.c_str()), 0);
  KdbEntity* f = Find("f", "c function");
  ASSERT_NE(f, nullptr) << "a.c as written before";
  EXPECT_STREQ(kdbEntityFreetext(f, 1), "mail@host");
}

// The writer is killed at a fixed point of a pass: the file opens again with
// a status and whatever it answers can be read without faults.
TEST_F(ApiTest, KilledWriterLeavesAReadableFile) {
  // There are three kill points: right after kdbAnalyzeBegin, after a.c is stored with k, and
  // inside the progress callback during the end of the pass. killAt is static because that
  // captureless callback must read it.
  enum Point { AfterBegin, AfterOneFile, DuringLoad };
  for (Point point : {AfterBegin, AfterOneFile, DuringLoad}) {
    SCOPED_TRACE(point);
    // The previous round's database is closed before CreateProgram recreates the file for this
    // round.
    CloseAll();
    CreateProgram();
    static Point killAt;
    killAt = point;
    ChildResult child = runChild([this] {
      if (kdbDbOpen(db_.c_str()) != 0) _exit(2);
      kdbSetProgressCallback([](const char*, float) {
        if (killAt == DuringLoad) raise(SIGKILL);
        return 0;
      });
      if (kdbAnalyzeBegin() != 0) _exit(3);
      if (killAt == AfterBegin) raise(SIGKILL);
      kdbWriteFileBegin(Path("a.c").c_str(), nullptr, kCodeFile, kCpp, "Mine");
      kdbWriteEntity("k", "k", nullptr, "int", kFunction, nullptr);
      kdbWriteFileEnd();
      if (killAt == AfterOneFile) raise(SIGKILL);
      kdbWriteFileBegin(Path("b.c").c_str(), nullptr, kCodeFile, kCpp, nullptr);
      kdbWriteFileEnd();
      kdbAnalyzeEnd();
      // Reaching this exit means the child was never killed, which the WIFSIGNALED check below
      // rejects.
      _exit(4);
    });
    ASSERT_TRUE(WIFSIGNALED(child.status)) << child.output;
    const int status = kdbDbOpen(db_.c_str());
    // Both outcomes are allowed. A corrupt status skips the read checks for that round, and the
    // next round's CloseAll handles cleanup.
    ASSERT_TRUE(status == 0 || status == Kdb_DBCorrupt) << status;
    if (status != 0) continue;
    // Whatever is there reads cleanly.
    KdbEntity** all = nullptr;
    int count = 0;
    kdbListEntity(&all, &count);
    for (int i = 0; i < count; i++) {
      KdbReference** refs = nullptr;
      // The count pointer is null here. The lists and long names are walked only to see that
      // reading them raises no fault.
      kdbListReference(all[i], &refs, nullptr);
      kdbListReferenceFree(refs);
      (void)kdbEntityLongname(all[i]);
    }
    // f.h was not touched by the pass; a.c is either version.
    EXPECT_NE(Find("MAX", "c macro"), nullptr);
    // a.c holds f if the pass was lost, and k if the second store was kept.
    EXPECT_TRUE(Find("f", "c function") || Find("k", "c function"));
    kdbDbClose();
  }
}

TEST_F(ApiTest, StandardLibrariesAreAddedToTheProject) {
  // kdbSetHome points the standard-library search at a private tree holding one Ada spec. Adding
  // the C libraries registers nothing for it, while the Ada call records standard.ads under
  // "Standard".
  const std::string std83 = Path("home/conf/kenwise/ada/ada83");
  std::filesystem::create_directories(std83);
  std::ofstream(std83 + "/standard.ads") << "package Standard is end;\n";
  kdbSetHome(Path("home").c_str());
  ASSERT_EQ(kdbDbCreate(db_.c_str(), 1), 0);
  ASSERT_EQ(kdbDbOpen(db_.c_str()), 0);
  EXPECT_EQ(kdbDbAddStandardLibraries(KDB_LANG_C), 0);
  EXPECT_EQ(kdb_pGetLibrary((std83 + "/standard.ads").c_str()), nullptr);
  EXPECT_EQ(kdbDbAddStandardLibraries(KDB_LANG_ADA), 0);
  kdbDbClose();
  ASSERT_EQ(kdbDbOpen(db_.c_str()), 0);
  // The library survives a close and reopen, so kdbDbAddStandardLibraries wrote it into the
  // project. vlthomeReset then undoes the home for later tests.
  EXPECT_STREQ(kdb_pGetLibrary((std83 + "/standard.ads").c_str()), "Standard") << "written";
  vlthomeReset();
}

TEST_F(ApiTest, TimeChecksRunAtMostOncePerSecond) {
  // The counters are static so the captureless callbacks can reach them, and they are reset on
  // every run.
  static int polls = 0, ran = 0;
  polls = ran = 0;
  kdbSetTimeCallback([](long) {
    polls++;
    return 1;
  });
  auto handler = [] { ran++; };
  kdbTimeHandler(handler, 1);
  kdbTimeHandler(handler, 1);  // once only
  // A null handler adds nothing, so exactly one handler is registered going into the checks.
  kdbTimeHandler(nullptr, 1);
  // Wait for a fresh second so both checks fall into it.
  const std::time_t start = std::time(nullptr);
  // Busy-wait until the clock ticks, so both checks start at the beginning of a fresh second.
  while (std::time(nullptr) == start) {
  }
  const int first = kdbTimeCheck();
  const int second = kdbTimeCheck();
  // The expectations apply only if both checks finished inside that second. The first check polls
  // the callback once, runs the handler and returns 1; the second returns 0 without polling.
  if (std::time(nullptr) == start + 1) {
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(polls, 1);
    EXPECT_EQ(ran, 1);
  }
  // A second argument of 0 removes a handler. Removing one that was never added leaves the list
  // unchanged, and the real handler is then removed.
  kdbTimeHandler([] {}, 0);  // never registered: nothing changes
  kdbTimeHandler(handler, 0);
  kdbSetTimeCallback(nullptr);
}

TEST_F(ApiTest, StoreErrorsAreReportedNotFatal) {
  // With no error callback in the child, kdbError writes a line to stdout and returns, so the
  // child reaches "still here" and exits 0.
  ChildResult child = runChild([] {
    kdbSetErrorCallback(nullptr);
    kdbError(KdbError_Read, 1, 2, 100, 8);
    kdbError(KdbError_Corrupt, 0, 1, 0, 0);
    kdbError(KdbError_Changed, 0, 1, 0, 0);
    kdbError(7, 0, 3, 5, 6);
    std::printf("still here\n");
  });
  EXPECT_TRUE(child.exited(0));
  // The output shows the layout. A read error (Read,1,2,100,8) prints "Read [100,8] #2", and an
  // unknown kind (7,0,3,5,6) prints "5 [6,3] #7"; corrupt and changed print fixed texts.
  EXPECT_EQ(child.output,
            "ERROR: Read [100,8] #2\nERROR: Db is corrupt\n"
            "ERROR: Db has been changed by another process\nERROR: 5 [6,3] #7\nstill here\n");
  // In the parent, the callback installed by SetUp receives the error, and it records only the
  // kind.
  kdbError(KdbError_Write, 1, 1, 0, 4);
  EXPECT_EQ(errors(), std::vector<int>{KdbError_Write});
}

TEST_F(ApiTest, DamagedFileOpensWithAStatus) {
  CreateProgram();
  // Garbage over the blocks after the header.
  std::string bytes = readFile(db_);
  ASSERT_GT(bytes.size(), 64u);
  // Every seventh byte from offset 40 onward is overwritten, leaving the first 40 bytes as
  // written.
  for (size_t i = 40; i < bytes.size(); i += 7) bytes[i] = static_cast<char>(0xA5);
  {
    std::ofstream out(db_, std::ios::binary | std::ios::trunc);
    out << bytes;
  }
  const int status = kdbDbOpen(db_.c_str());
  EXPECT_TRUE(status == 0 || status == Kdb_DBCorrupt) << status;
  // Either status is accepted, but the open state must agree with it: open only when the status is
  // 0.
  EXPECT_EQ(kdbDbIsOpen(), status == 0 ? 1 : 0);
}

}  // namespace
}  // namespace kdbapi
