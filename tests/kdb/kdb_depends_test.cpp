// Dependency records: the object, its XML, and records in a real database
// file read back after reopening.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kdb/objects/kdb_depends.h"
#include "kdb/store/kdb_packed.h"
#include "kdb/store/kdb_payload.h"
#include "kdb/store/kdb_store.h"
#include "kdb_test_support.h"
#include "util/system/dbc.h"

namespace {

using Kdb::Depends;
using Kdb::DependsIndex;
using Values = Depends::Values;

// With false, Add appends to the kind's values: includes gathers a.h, b.h and c.h. With true it
// replaces them: renames keeps only y.
TEST(Depends, AddLookupAndKinds) {
  Depends d;
  d.Add("includes", {"a.h", "b.h"}, false);
  d.Add("includes", {"c.h"}, false);
  d.Add("renames", {"x"}, false);
  d.Add("renames", {"y"}, true);
  Values v;
  EXPECT_TRUE(d.Lookup("includes", v));
  EXPECT_EQ(v, (Values{"a.h", "b.h", "c.h"}));
  EXPECT_TRUE(d.Lookup("renames", v));
  EXPECT_EQ(v, Values{"y"});
  // A failed Lookup leaves the output empty.
  EXPECT_FALSE(d.Lookup("declares", v));
  EXPECT_TRUE(v.empty());
  std::set<std::string> kinds;
  d.Kinds(kinds);
  EXPECT_EQ(kinds, (std::set<std::string>{"includes", "renames"}));
}

TEST(Depends, KindNames) {
  // Letters, digits, '_', '.', '-' and ':' are accepted. Empty text, a space, '/', '<' and
  // non-ASCII bytes are refused.
  for (const char* ok : {"a", "Z9", "depends_on", "a.b-c:d"}) EXPECT_TRUE(Depends::IsValidKind(ok)) << ok;
  for (const char* bad : {"", "a b", "a/b", "a<b", "\xC3\xA9"}) EXPECT_FALSE(Depends::IsValidKind(bad)) << bad;
  // Static so the lambda, which has no capture, can count into it.
  static int failures;
  failures = 0;
  dbcSetFailureCallback([](int, const char*, int, const char*, const char*) { ++failures; });
  Depends d;
  // An invalid kind raises one contract failure and is not added.
  d.Add("a b", {"x"}, false);
  // The callback is reset before the checks, so a failing check cannot leave it installed for
  // later tests.
  dbcSetFailureCallback(nullptr);
  EXPECT_EQ(failures, 1);
  std::set<std::string> kinds;
  d.Kinds(kinds);
  EXPECT_TRUE(kinds.empty());
}

TEST(Depends, XmlText) {
  Depends d;
  EXPECT_EQ(d.Xml(), "<depends/>");
  d.Add("includes", {"a.h"}, false);
  EXPECT_EQ(d.Xml(), "<depends><kind name=\"includes\"><data value=\"a.h\"/></kind></depends>");
  d.Add("empty", {}, false);
  // An empty kind, values with markup characters and a value that is already escaped text must all
  // survive the XML round trip.
  d.Add("odd", {"&lt;", "a<b&c\"'"}, false);
  Depends back;
  back.ParseXml(d.Xml());
  EXPECT_EQ(back, d);
  Values v;
  EXPECT_TRUE(back.Lookup("empty", v));
  EXPECT_TRUE(v.empty());
}

TEST(Depends, ReadsWhatItCanOfOtherTexts) {
  struct Case {
    const char* xml;
    std::set<std::string> kinds;
    Values values;  // of "a"
  } cases[] = {
      {"<depends><kind name='a'><data value='1'/></kind><kind name='a'><data value='2'/></kind></depends>",
       {"a"},
       {"1", "2"}},
      // Other elements, data and attributes are skipped at every level.
      {"<depends x='1'>t<other><kind name='b'/></other><kind q='r' name='a'>u<data value='1' w='2'>v<data "
       "value='inner'/></data><x value='no'/></kind></depends>",
       {"a"},
       {"1"}},
      {"<depends><kind name='a b'><data value='1'/></kind></depends>", {}, {}},
      {"<other><kind name='a'/></other>", {}, {}},
      // Damage: what was read before it stays; a cut-off attribute is not used.
      {"<depends><kind name='a'><data value='1'/><data value='2", {"a"}, {"1"}},
      {"<depends><kind name='a'><data value='1'/></kind><kind name='b' <", {"a", "b"}, {"1"}},
      {"<depends><kind name='a", {}, {}},
      {"", {}, {}},
      {"garbage", {}, {}},
  };
  for (const auto& c : cases) {
    Depends d;
    // Each case starts with a stale kind. Since no case expects it, ParseXml must drop what the
    // object held before.
    d.Add("stale", {"x"}, false);
    d.ParseXml(c.xml);
    std::set<std::string> kinds;
    d.Kinds(kinds);
    EXPECT_EQ(kinds, c.kinds) << c.xml;
    Values v;
    // The return value is ignored. A missing "a" leaves v empty, which is what those cases expect.
    d.Lookup("a", v);
    EXPECT_EQ(v, c.values) << c.xml;
  }
}

class DependsStore : public kdbtest::TempDirTest {
 protected:
  // Each test gets a fresh version-3 file "db.kdc", made with kdb_sDbCreateV3(file, 19), and an
  // open store.
  void SetUp() override {
    TempDirTest::SetUp();
    file_ = path("db.kdc");
    ASSERT_EQ(kdb_sDbCreateV3(file_.c_str(), 19), Kdb_Okay);
    Open();
  }
  void TearDown() override {
    // store_ may be null if the open failed.
    if (store_) kdb_sDbClose(store_);
    TempDirTest::TearDown();
  }
  // An ASSERT in a void helper ends only the helper. A failed open therefore leaves store_ null
  // for TearDown to skip.
  void Open() { ASSERT_EQ(kdb_sDbOpen(file_.c_str(), &store_, 0, 0), Kdb_Okay); }
  void Reopen() {
    kdb_sDbClose(store_);
    // Nulled before the open so that a failed open leaves no closed store behind.
    store_ = nullptr;
    Open();
  }
  int Blocks(int kind) {
    std::vector<KdbBlock*> found;
    kdb_sBlockCollectAll(store_, found, kind);
    return static_cast<int>(found.size());
  }

  std::string file_;
  KdbStore* store_ = nullptr;
};

TEST_F(DependsStore, RecordsRoundTripAcrossReopen) {
  DependsIndex index;
  Depends a, b;
  a.Add("includes", {"/src/a.h", "/src/b&c.h"}, false);
  b.Add("declares", {std::string(500, 'x')}, false);  // packed with zlib
  EXPECT_EQ(index.Write(store_, "/src/a.c", a), 0);
  EXPECT_EQ(index.Write(store_, "/src/b.adb", b), 0);
  a.Add("includes", {"/src/d.h"}, false);
  EXPECT_EQ(index.Write(store_, "/src/a.c", a), 0);  // replaces the first record
  // One block per file name, because the second write of /src/a.c took the place of the first.
  EXPECT_EQ(Blocks(Kdbs_Depends), 2);

  Reopen();
  DependsIndex loaded;
  loaded.Load(store_);
  std::set<std::string> names;
  loaded.Names(names);
  EXPECT_EQ(names, (std::set<std::string>{"/src/a.c", "/src/b.adb"}));
  Depends back;
  EXPECT_EQ(loaded.Read("/src/a.c", back), 0);
  EXPECT_EQ(back, a);
  EXPECT_EQ(loaded.Read("/src/b.adb", back), 0);
  EXPECT_EQ(back, b);
  // Read gives 0 for a known name and 1 for an unknown one.
  EXPECT_EQ(loaded.Read("/src/none.c", back), 1);
  std::string name;
  // BlockName reads the file name back out of the block.
  Depends::BlockName(loaded.Lookup("/src/b.adb"), name);
  EXPECT_EQ(name, "/src/b.adb");
  for (KdbBlock* block : {loaded.Lookup("/src/a.c"), loaded.Lookup("/src/b.adb")})
    EXPECT_EQ(kdb_sBlockExtra(block), -1);

  EXPECT_EQ(loaded.Delete(store_, "/src/a.c"), 0);
  // A second delete of the same name returns 1.
  EXPECT_EQ(loaded.Delete(store_, "/src/a.c"), 1);
  Reopen();
  loaded.Load(store_);
  EXPECT_EQ(loaded.Read("/src/a.c", back), 1);
  EXPECT_EQ(Blocks(Kdbs_Depends), 1);
}

TEST_F(DependsStore, DamagedRecordsReadAsEmptyOrPartial) {
  std::vector<std::string> payloads;
  // Builds the front of a record: one byte, the int 0, then the name as text. The XML follows it.
  auto head = [](const std::string& name) {
    std::string p;
    kdbpayload::PutByte(p, 7);  // the version is not examined
    kdbpayload::PutInt(p, 0);
    kdbpayload::PutText(p, name);
    return p;
  };
  // Valid packed XML that stops inside an attribute. The data read before the cut, k = v, must
  // survive.
  std::string broken = head("/f1");
  kdbPackedTextWrite(broken, "<depends><kind name='k'><data value='v'/><data value=");
  // A proper head followed by five raw bytes that do not unpack. The name is listed, but it reads
  // with no kinds.
  std::string badPacking = head("/f2") + std::string("\x07\0\0\0\0", 5);
  // Written wholly by hand, 12 bytes long, without head().
  std::string shortName = std::string("\x01\0\0\0\0\0\0\0\x40/f3", 12);
  // A proper head followed by XML that stops after "<dep".
  std::string truncatedXml = head("/f4") + std::string("\x00\0\0\0\x50<dep", 9);
  // The blocks are written straight into the store, past DependsIndex::Write, so the damaged
  // payloads reach the file unchanged.
  ASSERT_EQ(kdb_sDbWriteBegin(store_), 0);
  for (const std::string* p : {&broken, &badPacking, &shortName, &truncatedXml})
    ASSERT_NE(kdb_sBlockCreateExtra(store_, p->data(), static_cast<int>(p->size()), Kdbs_Depends, -1), nullptr);
  ASSERT_EQ(kdb_sDbWriteEnd(store_), 0);

  DependsIndex index;
  index.Load(store_);
  std::set<std::string> names;
  index.Names(names);
  EXPECT_EQ(names, (std::set<std::string>{"/f1", "/f2", "/f4"}));  // /f3's name runs past the block
  Depends d;
  Values v;
  EXPECT_EQ(index.Read("/f1", d), 0);
  EXPECT_TRUE(d.Lookup("k", v));
  EXPECT_EQ(v, Values{"v"});
  // Both reads still return 0, but with no kinds.
  for (const char* n : {"/f2", "/f4"}) {
    EXPECT_EQ(index.Read(n, d), 0);
    std::set<std::string> kinds;
    d.Kinds(kinds);
    EXPECT_TRUE(kinds.empty()) << n;
  }
}

}  // namespace
