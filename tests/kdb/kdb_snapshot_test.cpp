// Snapshots in a real database: ids, copies of the live blocks, records
// across reopen, deletion, switching views, and what hangs off them.
#include <gtest/gtest.h>

#include <set>

#include "kdb/store/kdb_packed.h"
#include "kdb_objects_support.h"

namespace {

using Kdb::Architecture;
using Kdb::Snapshot;

class SnapshotTest : public kdbtest::ObjectsTest {
 protected:
  // Writes one block of the given kind directly, inside its own write transaction.
  void Raw(int kind, const std::string& payload) {
    ASSERT_EQ(kdb_sDbWriteBegin(store()), 0);
    ASSERT_NE(kdb_sBlockCreate(store(), payload.data(), static_cast<int>(payload.size()), kind), nullptr);
    ASSERT_EQ(kdb_sDbWriteEnd(store()), 0);
  }
  // Kinds of the in-use blocks whose extra word equals the given value; a snapshot's copies carry
  // its id there, and repeated kinds are kept.
  std::multiset<int> KindsOf(int extra) {
    std::multiset<int> kinds;
    for (KdbBlock* b : Blocks(-1, extra)) kinds.insert(kdb_sBlockKind(b));
    return kinds;
  }
  // Every snapshot made here gets the comment "comment of " plus its name, which the
  // unchanged-texts test relies on.
  Snapshot Make(const std::string& name) {
    Snapshot s;
    Snapshot::Create(s, name, "comment of " + name);
    return s;
  }
};

TEST_F(SnapshotTest, EmptyDatabase) {
  // Seeded with one element to show that List clears its output first.
  std::vector<Snapshot> list{Snapshot()};
  Snapshot::List(list);
  EXPECT_TRUE(list.empty());
  // With no snapshots the latest view is also the current one.
  Snapshot latest, current, none;
  Snapshot::Latest(latest);
  Snapshot::Current(current);
  EXPECT_TRUE(latest.IsLatest());
  EXPECT_TRUE(current == latest);
  EXPECT_TRUE(latest.IsCurrent());
  Snapshot::Lookup(none, "x");
  EXPECT_FALSE(none.IsValid());
  EXPECT_EQ(Snapshot().Id(), -1);
}

TEST_F(SnapshotTest, CreateCopiesLiveBlocksExceptStoredFiles) {
  // The stored file and the dependency record are written too, yet neither kind appears among the
  // snapshot's copies.
  Raw(Kdbs_SourceSet, "sources");
  Raw(Kdbs_MaintainProject, "maintain");
  Kdb::StoredFile::Store("/src/a.c", "int a;", 5);
  Architecture::NewRoot("arch", "def");
  Kdb::Depends d;
  d.Add("includes", {"a.h"}, false);
  d.Write("/src/a.c");

  Snapshot s = Make("one");
  EXPECT_EQ(s.Id(), 1);
  EXPECT_EQ(KindsOf(1), (std::multiset<int>{Kdbs_SourceSet, Kdbs_MaintainProject, Kdbs_Architecture}));
  // The snapshot's own record is a block whose extra word is -1.
  EXPECT_EQ(Blocks(Kdbs_Snapshot, -1).size(), 1u);

  Snapshot h;
  // A historic snapshot copies from an existing snapshot, takes the next id and keeps the time it
  // was given.
  Snapshot::CreateHistoric(h, 12345, s, "old", "");
  EXPECT_EQ(h.Id(), 2);
  EXPECT_EQ(h.Time(), 12345);
  EXPECT_EQ(KindsOf(2), KindsOf(1));
}

TEST_F(SnapshotTest, RecordsRoundTripAcrossReopen) {
  // 3000 characters are long enough for the mapping to be packed.
  std::string mapping(3000, 'm');
  Snapshot a = Make("alpha");
  Snapshot b = Make("beta");
  a.SetMapping(mapping);
  b.Rename("gamma");
  b.SetComment("new comment");
  EXPECT_EQ(Blocks(Kdbs_Snapshot).size(), 2u);
  // Reopening makes the list come from the records in the file rather than from memory.
  Reopen();
  std::vector<Snapshot> list;
  Snapshot::List(list);
  ASSERT_EQ(list.size(), 2u);
  std::string text;
  list[0].Name(text);
  EXPECT_EQ(text, "alpha");
  list[0].Mapping(text);
  EXPECT_EQ(text, mapping);
  list[1].Name(text);
  EXPECT_EQ(text, "gamma");
  list[1].Comment(text);
  EXPECT_EQ(text, "new comment");
  EXPECT_GT(list[1].Time(), 0);
  Snapshot byName, byId;
  Snapshot::Lookup(byName, "gamma");
  Snapshot::LookupId(byId, 2);
  EXPECT_TRUE(byName == byId);
  Snapshot::Lookup(byName, "beta");
  EXPECT_FALSE(byName.IsValid());

  int time = 0, id = 0;
  // BlockInfo decodes a snapshot record block straight to its name, time and id.
  Snapshot::BlockInfo(Blocks(Kdbs_Snapshot)[0], text, time, id);
  EXPECT_TRUE(id == 1 || id == 2);
}

TEST_F(SnapshotTest, MappingPacking) {
  struct Case {
    std::string mapping;
    bool packed;
  } cases[] = {{std::string(100, 'a'), false}, {std::string(2000, 'a'), true}};
  Snapshot s = Make("s");
  for (const auto& c : cases) {
    s.SetMapping(c.mapping);
    auto blocks = Blocks(Kdbs_Snapshot);
    ASSERT_EQ(blocks.size(), 1u);
    // The block size the record would have with the mapping stored unpacked; 100 characters stay
    // plain while 2000 repeated ones compress below it.
    int plain = 1 + 4 + 4 + 4 + 1 + 4 + 12 + 5 + static_cast<int>(c.mapping.size());
    EXPECT_EQ(kdb_sBlockSize(blocks[0]) < plain, c.packed);
  }
}

TEST_F(SnapshotTest, UnchangedTextsWriteNothing) {
  Snapshot s = Make("s");
  // An unchanged block offset shows that the record was not rewritten.
  int offset = kdb_sBlockOffset(Blocks(Kdbs_Snapshot)[0]);
  RecordFailures();
  s.Rename("s");
  s.SetComment("comment of s");
  // An empty mapping equals the one the snapshot already has, so this write is skipped too.
  s.SetMapping("");
  EXPECT_TRUE(Failures().empty());
  EXPECT_EQ(kdb_sBlockOffset(Blocks(Kdbs_Snapshot)[0]), offset);
}

TEST_F(SnapshotTest, DeleteFreesBlocksInvalidatesHandlesAndReusesTopId) {
  Raw(Kdbs_SourceSet, "sources");
  Snapshot a = Make("a"), b = Make("b"), c = Make("c");
  Snapshot copy = c;
  // Copies of a handle share its identity, so deleting through one invalidates the other.
  c.Delete();
  EXPECT_FALSE(copy.IsValid());
  EXPECT_TRUE(KindsOf(3).empty());
  // Deleting the highest id lets the next snapshot reuse it, while deleting id 1 leaves a gap, so
  // "e" gets 4.
  EXPECT_EQ(Make("d").Id(), 3);
  a.Delete();
  EXPECT_EQ(Make("e").Id(), 4);
  std::vector<Snapshot> list;
  Snapshot::List(list);
  std::vector<int> ids;
  for (auto& s : list) ids.push_back(s.Id());
  EXPECT_EQ(ids, (std::vector<int>{2, 3, 4}));
  Reopen();
  Snapshot::List(list);
  EXPECT_EQ(list.size(), 3u);
}

TEST_F(SnapshotTest, ContractChecks) {
  Snapshot s = Make("s");
  RecordFailures();
  Snapshot dup;
  // With failures recorded, the violated call returns and the test checks each message in turn.
  Snapshot::Create(dup, "s", "");
  EXPECT_TRUE(Failed("name is already used"));
  Snapshot::Create(dup, "", "");
  EXPECT_TRUE(Failed("name is empty"));
  Snapshot latest;
  Snapshot::Latest(latest);
  latest.Delete();
  EXPECT_TRUE(Failed("snapshot is latest"));
  s.MakeCurrent();
  s.Delete();
  EXPECT_TRUE(Failed("snapshot is current"));
  // A refused delete leaves the snapshot in place.
  EXPECT_TRUE(s.IsValid());
}

// The test expects these callbacks without any explicit registration, only from constructing the
// recorder; the log keeps their order.
class Recorder : public Kdb::SnapshotObserver {
 public:
  void BeginDelete(const Snapshot& s) override { log.push_back("delete " + std::to_string(s.Id())); }
  void AfterNew(const Snapshot& s) override { log.push_back("new " + std::to_string(s.Id())); }
  void BeginSwitch(const Snapshot& s) override { log.push_back("from " + std::to_string(s.Id())); }
  void AfterSwitch() override { log.push_back("switched"); }
  std::vector<std::string> log;
};

TEST_F(SnapshotTest, SwitchingViewsAndObservers) {
  Recorder r;
  Kdb::StoredFile::Store("/src/a.c", "live", 1);
  Snapshot s = Make("s");
  // The log below shows a single switch for these two calls.
  EXPECT_FALSE(s.MakeCurrent());
  EXPECT_FALSE(s.MakeCurrent());  // already current: nothing
  EXPECT_TRUE(s.IsCurrent());
  EXPECT_EQ(kdb_sDbSnapshot(store()), 1);
  std::string text;
  // A status of 1 means the file is absent from the new snapshot's view.
  EXPECT_EQ(Kdb::StoredFile::Read("/src/a.c", text), 1);  // new snapshots start without stored files
  // Stores into the current view, which is now the snapshot, so the live text stays "live".
  Kdb::StoredFile::Store("/src/a.c", "frozen", 2);
  Snapshot latest;
  Snapshot::Latest(latest);
  latest.MakeCurrent();
  EXPECT_EQ(kdb_dbCurrentState(), latest.State());
  EXPECT_EQ(Kdb::StoredFile::Read("/src/a.c", text), 0);
  EXPECT_EQ(text, "live");
  // Passing a snapshot reads from its view without switching to it.
  EXPECT_EQ(Kdb::StoredFile::Read("/src/a.c", text, s), 0);
  EXPECT_EQ(text, "frozen");
  // One creation, then two switches, each logged as the view left followed by "switched".
  EXPECT_EQ(r.log, (std::vector<std::string>{"new 1", "from 0", "switched", "from 1", "switched"}));
  s.Delete();
  EXPECT_EQ(r.log.back(), "delete 1");
  EXPECT_EQ(db_->states.size(), 1u);  // the view went with its snapshot
}

// Deleting a snapshot drops its view's cached trees, so a later snapshot
// (whose view may reuse the memory) never sees them.
TEST_F(SnapshotTest, DeleteDropsCachedArchitectures) {
  // A is copied into s1, B1 is added only to s1's view, and C is added to the live view after s1
  // is gone, so s2 must list A and C but never B1.
  Architecture::NewRoot("A", "");
  Snapshot s1 = Make("s1");
  s1.MakeCurrent();
  Architecture::NewRoot("B1", "");
  Snapshot latest;
  Snapshot::Latest(latest);
  latest.MakeCurrent();
  s1.Delete();
  Architecture::NewRoot("C", "");
  Snapshot s2 = Make("s2");
  s2.MakeCurrent();
  std::vector<Architecture*> roots;
  Architecture::ListRoots(roots);
  std::vector<std::string> names;
  for (auto* r : roots) names.push_back(r->name);
  EXPECT_EQ(names, (std::vector<std::string>{"A", "C"}));
}

TEST_F(SnapshotTest, HandlesOfAClosedDatabaseAreInvalid) {
  Snapshot s = Make("s");
  Snapshot latest;
  Snapshot::Latest(latest);
  // Closing ends every handle, and Current on a closed database gives an invalid one.
  Close();
  EXPECT_FALSE(s.IsValid());
  EXPECT_FALSE(latest.IsValid());
  Snapshot current;
  Snapshot::Current(current);
  EXPECT_FALSE(current.IsValid());
}

}  // namespace
