// Architectures in a real database: trees across reopen, long names, moves,
// deletion and batches.
#include <gtest/gtest.h>

#include "kdb_objects_support.h"

namespace {

using Kdb::Architecture;

// store, Blocks, Reopen, RecordFailures and Failed come from kdbtest::ObjectsTest.
class ArchitectureTest : public kdbtest::ObjectsTest {
 protected:
  // Reads the name out of the block when exactly one block of the kind exists. Any other count
  // returns "<n blocks>", so a count mismatch shows in the failure text.
  std::string StoredName(int kind) {
    auto blocks = Blocks(kind);
    if (blocks.size() != 1) return "<" + std::to_string(blocks.size()) + " blocks>";
    std::string name;
    Architecture::BlockName(name, blocks[0]);
    return name;
  }
  static std::vector<std::string> Names(const std::vector<Architecture*>& nodes) {
    std::vector<std::string> out;
    for (auto* n : nodes) out.push_back(n->name);
    return out;
  }
  static std::vector<std::string> ChildNames(Architecture* n) {
    std::vector<Architecture*> c;
    n->Children(c);
    return Names(c);
  }
};

TEST_F(ArchitectureTest, TreesRoundTripAcrossReopen) {
  std::vector<Architecture*> roots;
  Architecture::ListRoots(roots);
  EXPECT_TRUE(roots.empty());
  EXPECT_EQ(Architecture::LookupLongName("a::b"), nullptr);

  Architecture* sys = Architecture::NewRoot("sys", "top");
  // The 3000-character definition checks that long values survive a reopen.
  Architecture* io = sys->NewChild("io", std::string(3000, 'd'));
  io->NewChild("disk", "d");
  sys->NewChild("net", "");
  Architecture* t = Architecture::NewTemplateRoot("tpl");
  t->NewTemplateChild("layer");
  // Each tree is stored as a single block that carries its root's name.
  EXPECT_EQ(StoredName(Kdbs_Architecture), "sys");
  EXPECT_EQ(StoredName(Kdbs_ArchitectureTemplate), "tpl");

  Reopen();
  Architecture* disk = Architecture::LookupLongName("sys::io::disk");
  ASSERT_NE(disk, nullptr);
  EXPECT_EQ(disk->Definition(), "d");
  std::string longName;
  disk->LongName(longName);
  EXPECT_EQ(longName, "sys::io::disk");
  EXPECT_EQ(Architecture::LookupLongName("sys::io")->Definition(), std::string(3000, 'd'));
  EXPECT_EQ(ChildNames(Architecture::LookupRoot("sys")), (std::vector<std::string>{"io", "net"}));
  ASSERT_NE(Architecture::LookupTemplateLongName("tpl::layer"), nullptr);
  EXPECT_TRUE(Architecture::LookupTemplateRoot("tpl")->IsTemplate());
  // Empty segments, a leading or trailing "::", a missing child and the empty string all give
  // NULL.
  for (const char* bad : {"::sys", "sys::", "sys::::io", "sys::nope", ""})
    EXPECT_EQ(Architecture::LookupLongName(bad), nullptr) << bad;
}

TEST_F(ArchitectureTest, MovesAndTheirChecks) {
  Architecture* r = Architecture::NewRoot("r", "");
  Architecture* a = r->NewChild("a", "");
  Architecture* b = r->NewChild("b", "");
  Architecture* c = r->NewChild("c", "");
  Architecture* a1 = a->NewChild("a1", "");
  // MoveBefore and MoveAfter reorder siblings under the same parent.
  c->MoveBefore(a);
  EXPECT_EQ(ChildNames(r), (std::vector<std::string>{"c", "a", "b"}));
  c->MoveAfter(b);
  EXPECT_EQ(ChildNames(r), (std::vector<std::string>{"a", "b", "c"}));
  // Move reparents b under a1, and its long name follows the new path.
  b->Move(a1);
  std::string longName;
  b->LongName(longName);
  EXPECT_EQ(longName, "r::a::a1::b");
  // Failures are recorded until the callback is cleared; the rejected calls leave the tree as it
  // was, as the check after the reopen shows.
  RecordFailures();
  a->MoveAfter(a);
  EXPECT_TRUE(Failed("sibling is architecture"));
  a->Move(a1);
  EXPECT_TRUE(Failed("new parent is in architecture tree"));
  a->MoveBefore(b);
  EXPECT_TRUE(Failed("sibling is in architecture tree"));
  r->NewChild("a", "");
  EXPECT_TRUE(Failed("name not unique"));
  r->NewChild("x::y", "");
  EXPECT_TRUE(Failed("name contains '::'"));
  dbcSetFailureCallback(nullptr);
  Reopen();
  ASSERT_NE(Architecture::LookupLongName("r::a::a1::b"), nullptr);
  EXPECT_EQ(ChildNames(Architecture::LookupRoot("r")), (std::vector<std::string>{"a", "c"}));
}

TEST_F(ArchitectureTest, BatchWritesOnceAtTheEnd) {
  Architecture* r = Architecture::NewRoot("r", "");
  // Batches nest, and nothing is written until the outermost EndBatch.
  r->BeginBatch();
  r->BeginBatch();
  r->Rename("r2");
  r->NewChild("x", "");
  r->SetDefinition("def");
  r->EndBatch();
  EXPECT_EQ(StoredName(Kdbs_Architecture), "r");  // nothing written yet
  EXPECT_TRUE(r->InBatch());
  r->EndBatch();
  EXPECT_EQ(StoredName(Kdbs_Architecture), "r2");

  Architecture* gone = Architecture::NewRoot("gone", "");
  gone->BeginBatch();
  // Inside a batch, the deleted root drops out of ListRoots at once, but its block stays until
  // EndBatch.
  gone->Delete();
  std::vector<Architecture*> roots;
  Architecture::ListRoots(roots);
  EXPECT_EQ(Names(roots), std::vector<std::string>{"r2"});
  EXPECT_EQ(Blocks(Kdbs_Architecture).size(), 2u);
  gone->EndBatch();
  EXPECT_EQ(Blocks(Kdbs_Architecture).size(), 1u);
  Reopen();
  EXPECT_EQ(Architecture::LookupLongName("r2")->Definition(), "def");
}

// Each notification appends a word, so the test can compare the order of the calls.
class Log : public Kdb::ArchitectureObserver {
 public:
  void BeforeDelete(Architecture* n) override { log.push_back("before " + n->name); }
  void AfterDelete() override { log.push_back("after"); }
  void BeginBatch(Architecture*) override { log.push_back("begin"); }
  void EndBatch(Architecture*) override { log.push_back("end"); }
  std::vector<std::string> log;
};

TEST_F(ArchitectureTest, DeleteWalksTheSubtreeBreadthFirst) {
  Architecture* r = Architecture::NewRoot("r", "");
  Architecture* a = r->NewChild("a", "");
  a->NewChild("a1", "")->NewChild("a11", "");
  a->NewChild("a2", "");
  Log log;
  r->BeginBatch();
  r->BeginBatch();
  a->Delete();
  r->EndBatch();
  r->EndBatch();
  // The nested batch shows one begin and one end. The deletion visits a, then a1 and a2, then a11,
  // followed by one after.
  EXPECT_EQ(log.log, (std::vector<std::string>{"begin", "before a", "before a1", "before a2", "before a11", "after",
                                               "end"}));
  EXPECT_TRUE(ChildNames(r).empty());
  // Deleting the last root leaves no architecture blocks.
  r->Delete();
  EXPECT_TRUE(Blocks(Kdbs_Architecture).empty());
}

TEST_F(ArchitectureTest, DamagedBlocksAreIgnored) {
  // Malformed payloads, including one made of 100000 repeats of a 14-byte pattern, are written
  // straight into blocks; none of them yields a root.
  std::string deep = std::string("\x01", 1);
  for (int i = 0; i < 100000; ++i) deep += std::string("\0\0\0\x01n\0\0\0\0\0\0\0\0\x01", 14);
  const std::string payloads[] = {std::string("\x01\0\0\0\x09r", 6), std::string("\x02\0\0\0\x01r\0\0\0\0\0\0\0\0\0",
                                                                                  15),
                                  deep};
  ASSERT_EQ(kdb_sDbWriteBegin(store()), 0);
  for (const auto& p : payloads)
    ASSERT_NE(kdb_sBlockCreate(store(), p.data(), static_cast<int>(p.size()), Kdbs_Architecture), nullptr);
  ASSERT_EQ(kdb_sDbWriteEnd(store()), 0);
  std::vector<Architecture*> roots;
  Architecture::ListRoots(roots);
  EXPECT_TRUE(roots.empty());
}

}  // namespace
