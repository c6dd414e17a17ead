// The GUI's bridge to the engine: HTML paths, the Ada library directory and
// opening a database with the code and message the GUI acts on.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "graph/maini.h"
#include "kdb/kdb.h"
#include "kdb/model/kdb_fdb.h"
#include "kdb/model/kdb_kind.h"
#include "kdb/store/kdb_store.h"
#include "lang/lang_profiles.h"
#include "lang/proj/lang_ada_proj.h"
#include "lang/scan/lang_scan.h"
#include "util/fil_tempdir.h"

namespace {

// Tests the GUI's maini functions against real databases in a temporary directory. SetUp installs
// the languages and kinds before any database is made, and TearDown closes whatever project a test
// left open. cDatabase makes closed C databases, and restamp shifts their data version away from
// the expected one to produce old and future databases. maini_OpenDatabase is checked for its
// return value, code and message on each kind of path, and mainiGetLibrarySrcDir for which
// dialects get an Ada library directory; kCorrupt and kFailed are the exact messages expected for
// failed opens.
constexpr const char* kCorrupt = "Unable to open database.\nDatabase is corrupt";
constexpr const char* kFailed = "Unable to open database.\nDatabase does not exist or is unreadable.";

class Maini : public ::testing::Test {
 protected:
  void SetUp() override {
    langInstall();
    kdb_kInit();
  }
  // The next test then starts with no database open.
  void TearDown() override { mainiCloseProject(); }

  // A new C database, closed.
  std::string cDatabase(const std::string& name) {
    const std::string path = dir / name;
    EXPECT_EQ(kdbDbCreate(path.c_str(), LANG_DIALECT_C), 0);
    return path;
  }

  // Re-stamps the database's data version by delta against the one this
  // build expects.
  void restamp(const std::string& path, int delta) {
    // Opens through kdb directly, not maini, and closes again at the end so that maini can open
    // the file later.
    ASSERT_EQ(kdbDbOpen(path.c_str()), 0);
    KdbFdb* fdb = kdbDbFdb();
    ASSERT_EQ(kdb_fUpdateBegin(fdb), 0);
    // The version is written inside an update; delta -1 gives one below the expected version and
    // +1 one above it.
    ASSERT_EQ(kdb_sDbSetVersion(kdbDbStore(), static_cast<int>(kdb_fDbExpectedVersion(fdb)) + delta), 0);
    ASSERT_EQ(kdb_fUpdateEnd(fdb), 0);
    kdbDbClose();
  }

  TempDir dir;
};

TEST_F(Maini, HtmlPathsAreNormalisedWithOneSeparator) {
  EXPECT_STREQ(mainiAppendHtmlDir("/out/", "proj"), "/out/proj_html");
  EXPECT_STREQ(mainiAppendHtmlDir("/out", "proj"), "/out/proj_html");
  EXPECT_STREQ(mainiAppendHtmlDir("/out/x/../y/.", "p"), "/out/y/p_html");
  EXPECT_EQ(mainiAppendHtmlDir(nullptr, "p"), nullptr);
  EXPECT_EQ(mainiAppendHtmlDir("/out", nullptr), nullptr);

  EXPECT_STREQ(mainiGetHtmlIndex("/out/proj_html/"), "/out/proj_html/index.html");
  EXPECT_STREQ(mainiGetHtmlIndex("/out/proj_html"), "/out/proj_html/index.html");
  EXPECT_EQ(mainiGetHtmlIndex(nullptr), nullptr);
}

TEST_F(Maini, OpenReportsCodeAndMessage) {
  const std::string good = cDatabase("good.kdc");
  const std::string old = cDatabase("old.kdc");
  restamp(old, -1);
  const std::string future = cDatabase("future.kdc");
  restamp(future, 1);
  // Written as raw bytes rather than by kdbDbCreate.
  const std::string corrupt = dir.write("corrupt.kdc", "kdb3" + std::string(40, '\x7f'));

  struct Case {
    const char* name;
    std::string path;
    int result;
    int code;
    const char* message;
  };
  // Old and unknown versions still open and return 1; only the code tells them apart from a good
  // database.
  const Case cases[] = {
      {"okay", good, 1, MAINI_OPEN_OK, ""},
      {"old version", old, 1, MAINI_OPEN_OLD_VERSION, ""},
      {"unknown version", future, 1, MAINI_OPEN_UNKNOWN_VERSION, ""},
      {"corrupt", corrupt, 0, MAINI_OPEN_CORRUPT, kCorrupt},
      {"missing", dir / "missing.kdc", 0, MAINI_OPEN_FAILED, kFailed},
      {"directory", dir.path, 0, MAINI_OPEN_FAILED, kFailed},
  };
  for (const Case& c : cases) {
    // Both out values start stale, so every case proves the call overwrites them, even with an
    // empty message on success.
    std::string message = "stale";
    int code = -1;
    EXPECT_EQ(maini_OpenDatabase(c.path.c_str(), &message, &code), c.result) << c.name;
    EXPECT_EQ(code, c.code) << c.name;
    EXPECT_EQ(message, c.message) << c.name;
    EXPECT_EQ(kdbDbIsOpen(), c.result) << c.name << ": the result says whether a database is open";
    mainiCloseProject();
  }

  std::string message = "stale";
  int code = -1;
  // A null path fails with code 0 and clears the message.
  EXPECT_EQ(maini_OpenDatabase(nullptr, &message, &code), 0);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(message, "");
  EXPECT_EQ(maini_OpenDatabase(good.c_str(), nullptr, nullptr), 1) << "the out arguments may be null";
}

TEST_F(Maini, AnOpenDatabaseStaysOpenWhenAnotherIsAsked) {
  const std::string first = cDatabase("first.kdc");
  const std::string second = cDatabase("second.kdc");
  ASSERT_EQ(maini_OpenDatabase(first.c_str(), nullptr, nullptr), 1);
  std::string message;
  int code = -1;
  // The second call reports success, yet kdbDbName shows the first database is still the open one.
  EXPECT_EQ(maini_OpenDatabase(second.c_str(), &message, &code), 1);
  EXPECT_EQ(code, MAINI_OPEN_OK);
  EXPECT_EQ(message, "");
  EXPECT_NE(std::string(kdbDbName()).find("first.kdc"), std::string::npos);
}

TEST_F(Maini, LibrarySourcesOnlyForAnAdaDatabaseOfAKnownDialect) {
  EXPECT_EQ(mainiGetLibrarySrcDir(), nullptr) << "no database";

  struct Case {
    int dialect;
    const char* suffix;  // null: no directory
  };
  for (const Case& c : {Case{LANG_DIALECT_ADA83, "conf/kenwise/ada/ada83/"},
                        Case{LANG_DIALECT_ADA95, "conf/kenwise/ada/ada95/"}, Case{LANG_DIALECT_ADA2005, nullptr},
                        Case{LANG_DIALECT_C, nullptr}}) {
    const std::string path = dir / ("d" + std::to_string(c.dialect) + ".kda");
    ASSERT_EQ(kdbDbCreate(path.c_str(), c.dialect), 0);
    ASSERT_EQ(maini_OpenDatabase(path.c_str(), nullptr, nullptr), 1);
    const char* got = mainiGetLibrarySrcDir();
    if (!c.suffix) {
      EXPECT_EQ(got, nullptr) << c.dialect;
    } else {
      ASSERT_NE(got, nullptr) << c.dialect;
      const std::string text = got;
      ASSERT_GE(text.size(), std::strlen(c.suffix));
      // Only the ending is compared, so the test does not depend on the path before it.
      EXPECT_EQ(text.substr(text.size() - std::strlen(c.suffix)), c.suffix);
    }
    mainiCloseProject();
  }

  const std::string both = dir / "both.kdc";
  // The database is created open, so it is closed before maini opens it.
  ASSERT_EQ(kdbDbCreateMultiLanguage(both.c_str(), KDB_LANG_ADA | KDB_LANG_C, 1), 0);
  kdbDbClose();
  ASSERT_EQ(maini_OpenDatabase(both.c_str(), nullptr, nullptr), 1);
  EXPECT_EQ(adaProjGetLanguage(nullptr) != 0, true) << "the Ada part has a dialect, yet";
  // Even with an Ada dialect present, a database that also holds C gets no library directory.
  EXPECT_EQ(mainiGetLibrarySrcDir(), nullptr) << "C and Ada";
}

}  // namespace
