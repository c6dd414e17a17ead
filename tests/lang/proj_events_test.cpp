// What rides on reading and writing the project settings: the source-file
// collections, the ProjectWriting/ProjectWritten broadcasts, the bookmarks
// dropped at close, and the display case taken from the settings at open.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kdb/objects/kdb_bookmark.h"
#include "kdb/objects/kdb_collection.h"
#include "kdb/model/kdb_observer.h"
#include "kdb/store/kdb_pblock.h"
#include "kdb/objects/kdb_project.h"
#include "kdb/objects/kdb_project2.h"
#include "lang/proj/lang_ada_proj.h"
#include "lang/proj/lang_c_proj.h"
#include "lang/lang_names.h"
#include "proj_test_support.h"

namespace {

using projtest::texts;

std::vector<std::string> members(const char* collection) {
  const char* const* files = nullptr;
  // The final argument 1 is passed on every call; when a list comes back it must be closed by a
  // null at index n.
  int n = Collection::ListFiles(collection, &files, 1);
  if (files) {
    EXPECT_EQ(files[n], nullptr);
  }
  return texts(files, n);
}

// Records the save events and whether the settings block existed at each.
struct SaveWatcher : Kdb::Observer {
  // One entry per event, each the event name followed by the block state seen at that moment.
  std::vector<std::string> events;
  void ProjectWriting() override { events.push_back(std::string("writing:") + blockState()); }
  void ProjectWritten() override { events.push_back(std::string("written:") + blockState()); }
  static const char* blockState() {
    // The block kind to check follows the format of the open database.
    int kind = kdb_pDbFormat() == KdbFormat_Multi ? KDB_BLOCK_PROJECT2 : KDB_BLOCK_PROJECT;
    return kdbProjectBlockExists(kdb_pDbStore(), kind) ? "block" : "none";
  }
};

using ProjEvents = projtest::ProjTest;

TEST_F(ProjEvents, CollectionsRoundTripInBothFormats) {
  // The same steps run once for a single-language and once for a multi-language database.
  for (bool multi : {false, true}) {
    SCOPED_TRACE(multi ? "multi-language" : "single-language");
    if (multi)
      createMulti("m.kdb", 2);
    else
      createSingle("s.kdc", LANG_DIALECT_C);
    const std::string a = path("a.c"), b = path("b.c"), w = path("w;1.c");
    for (const std::string& file : {a, b, w}) {
      touch(file);
      kdb_pSourceAdd(file.c_str());
    }
    Collection::AddFile("core", a.c_str());
    Collection::AddFile("core", b.c_str());
    // The duplicate is kept, and order is preserved across the reopen.
    Collection::AddFile("core", a.c_str());  // a file may appear twice
    // The file's own ';' survives, because the stored value is "ui;" followed by the whole path.
    Collection::AddFile("ui", w.c_str());    // the file keeps its own ';'
    reopen();
    EXPECT_EQ(members("core"), (std::vector<std::string>{a, b, a}));
    EXPECT_EQ(members("ui"), (std::vector<std::string>{w}));
    EXPECT_TRUE(members("none").empty());
    const char* const* values = nullptr;
    // Multi-language databases read the raw values through the generic list key; single-language
    // ones through the C collections call.
    int count = multi ? kdbProjectLookupList("Collections", &values, nullptr, 1) : 0;
    if (!multi) cProjGetCollections(&values, &count);
    EXPECT_EQ(texts(values, count),
              (std::vector<std::string>{"core;" + a, "core;" + b, "core;" + a, "ui;" + w}));

    // Unchanged collections leave the settings clean; values without ';'
    // are no files.
    if (multi) {
      // With nothing changed since the reopen, the save reports WriteClean.
      EXPECT_EQ(Kdb::Project::Save(), Kdb::Project::WriteClean);
    }
    const std::string member = "x;" + a;
    // "loose" has no ';', so it names no file and yields no collection; writing the list replaces
    // every earlier collection, core included.
    const char* stored[] = {"loose", member.c_str()};
    if (multi)
      kdbProjectSetList("Collections", 2, stored, nullptr, 1);
    else
      cProjSetCollections(stored, 2);
    reopen();
    EXPECT_EQ(members("x"), (std::vector<std::string>{a}));
    EXPECT_TRUE(members("core").empty());
    EXPECT_TRUE(members("loose").empty());
    // Each pass closes its database, so the next pass creates a fresh one.
    langProjDbClose();
  }
}

TEST_F(ProjEvents, CollectionsOfAnotherDatabaseAreNeverWritten) {
  createSingle("one.kdc", LANG_DIALECT_C);
  Collection::AddFile("core", "a.c");
  // Collections added but never saved must not reach the next database.
  langProjDbClose();  // closed without saving
  createSingle("two.kdc", LANG_DIALECT_C);
  EXPECT_TRUE(members("core").empty());
  reopen();
  const char* const* values = nullptr;
  int count = 0;
  // The second database holds no stored collections, so the read reports a nonzero status.
  EXPECT_NE(cProjGetCollections(&values, &count), 0);
}

TEST_F(ProjEvents, SavesAreAnnouncedAroundTheWrite) {
  SaveWatcher watcher;
  createSingle("s.kdc", LANG_DIALECT_C);
  EXPECT_EQ(cProjSave(), 0);
  // In the single-language database the block is absent while writing is announced and present
  // once written.
  EXPECT_EQ(watcher.events, (std::vector<std::string>{"writing:none", "written:block"}));
  langProjDbClose();

  watcher.events.clear();
  createMulti("m.kdb", 2);
  kdbProjectSet("Tabsize", "4", nullptr, 1);
  EXPECT_EQ(kdb_pDbSave(), 0);
  // The second save finds nothing changed yet still sends both events, and the block already
  // exists for both.
  EXPECT_EQ(kdb_pDbSave(), 0);  // clean: nothing written, still announced
  EXPECT_EQ(watcher.events,
            (std::vector<std::string>{"writing:none", "written:block", "writing:block", "written:block"}));
}

TEST_F(ProjEvents, ClosingDropsBookmarksWithoutLosingTheStoredOnes) {
  bookmarkInit();
  createSingle("s.kdc", LANG_DIALECT_C);
  int line = 7;
  bookmarkAdd(1, "f", &line);
  reopen();
  const char* const* files = nullptr;
  const int* lines = nullptr;
  // The bookmark was stored by the save that the reopen makes.
  ASSERT_EQ(bookmarkList(&files, &lines), 1);

  // A closed broadcast empties the bookmarks held in memory.
  Kdb::Observer::BroadcastDbClosed();
  EXPECT_EQ(bookmarkList(&files, &lines), 0);
  reopen();  // the save after the close writes nothing over the stored list
  ASSERT_EQ(bookmarkList(&files, &lines), 1);
  EXPECT_EQ(std::string(files[0]), path("f"));
  EXPECT_EQ(lines[0], 7);
}

TEST_F(ProjEvents, OpeningSetsTheDisplayCaseFromTheSettings) {
  createSingle("a.kda", LANG_DIALECT_ADA95);
  // A fresh database shows the original case; each later setting takes effect only when the
  // database is opened again.
  EXPECT_EQ(langDisplayCase(1), kDisplayOriginal);
  adaProjSetDisplayCase(1);  // "Upper"
  reopen();
  EXPECT_EQ(langDisplayCase(1), kDisplayUpper);
  adaProjSetDisplayCase(2);
  reopen();
  EXPECT_EQ(langDisplayCase(1), kDisplayLower);
  adaProjSetDisplayCase(0);
  reopen();
  EXPECT_EQ(langDisplayCase(1), kDisplayOriginal);
}

}  // namespace
