// The source-set block and the source-set module on a real database file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kdb/kdb.h"
#include "kdb/objects/kdb_sourceset.h"
#include "kdb/store/kdb_store.h"
#include "cfront/kenc_dbproject.h"
#include "util/fil_tempdir.h"

namespace {

using Kdb::SourceSet;

const unsigned char* bytes(const std::string& s) { return reinterpret_cast<const unsigned char*>(s.data()); }

// A definition that compresses well, and one that does not (no byte repeats
// in a way zlib can use at this length).
std::string repetitive(size_t n) { return std::string(n, 'a'); }
std::string scattered(size_t n) {
  std::string s;
  unsigned x = 12345;
  while (s.size() < n) {
    x = x * 1103515245u + 12345u;
    s.push_back(static_cast<char>(33 + (x >> 16) % 90));
  }
  return s;
}

// Checks the block through its visible bytes: byte 0 is always 1, byte 8 flags compression, and
// every case must come back unchanged through Decode.
TEST(SourceSetBlock, PlainUpTo100BytesZippedOnlyWhenItSaves5) {
  struct Case {
    std::string definition;
    bool zipped;
  } cases[] = {
      {"", false},
      {repetitive(100), false},  // 100 bytes: never compressed
      {repetitive(101), true},
      {scattered(101), false},   // compression saves nothing
      {repetitive(5000), true},
  };
  for (const Case& c : cases) {
    std::string block = SourceSet::Encode("set", c.definition);
    ASSERT_GE(block.size(), 10u);
    EXPECT_EQ(block[0], 1);
    EXPECT_EQ(block[8], c.zipped ? 1 : 0) << c.definition.size();
    // A plain block is 10 header bytes, the name and the definition: repetitive(100) under the
    // name "set" gives 10 + 3 + 100 = 113 bytes. A zipped block must come out under the definition
    // size + 16, e.g. under 5016 bytes for 5000 bytes.
    if (!c.zipped) EXPECT_EQ(block.size(), 10 + 3 + c.definition.size());
    else EXPECT_LT(block.size() + 5, 14 + 3 + c.definition.size() + 4);
    std::string name, definition;
    ASSERT_TRUE(SourceSet::Decode(bytes(block), block.size(), name, definition));
    EXPECT_EQ(name, "set");
    EXPECT_EQ(definition, c.definition);
  }
}

TEST(SourceSetBlock, LengthsThatDoNotFitTheBlockDoNotDecode) {
  const std::string plain = SourceSet::Encode("name", "definition");
  const std::string zipped = SourceSet::Encode("name", repetitive(400));
  // Takes the block by value, so each patch writes four bytes into its own copy and plain and
  // zipped stay intact for the next entries.
  auto patched = [](std::string b, size_t at, uint32_t value) {
    kdb_sEncodeInt(value, reinterpret_cast<unsigned char*>(b.data()) + at, 4);
    return b;
  };
  // The last two entries are a zipped block cut to 12 bytes and nine bytes of 0x01, fewer than the
  // 10 bytes every encoded block in the first test reaches.
  const std::vector<std::string> damaged = {
      plain.substr(0, plain.size() - 1),      // cut short
      plain + "x",                             // a byte too many
      patched(plain, 1, 0xFFFFFFF0u),          // name length past the end
      patched(plain, 10, 11),                  // definition length past the end
      patched(zipped, 14, 1),                  // compressed length too short
      patched(zipped, 10, 0x7FFFFFFFu),        // stated size zlib cannot reach
      patched(zipped, 10, 399),                // stated size smaller than the text
      zipped.substr(0, 12),
      std::string(9, '\1'),
  };
  for (size_t i = 0; i < damaged.size(); ++i) {
    std::string name, definition;
    EXPECT_FALSE(SourceSet::Decode(bytes(damaged[i]), damaged[i].size(), name, definition)) << i;
  }
}

// Gives each test a fresh database file in its own temporary directory; Reopen closes and opens
// that file again, so only what reached it is seen, and Names renders each listed set as
// name=definition in List's order.
class SourceSetDbTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kencDbProjectInstall();
    db = dir / "s.kdc";
    ASSERT_EQ(kdbDbCreate(db.c_str(), 5), 0);
    ASSERT_EQ(kdbDbOpenAnalyze(db.c_str(), nullptr), 0);
  }
  void TearDown() override { kdbDbClose(); }
  void Reopen() {
    kdbDbClose();
    ASSERT_EQ(kdbDbOpenAnalyze(db.c_str(), nullptr), 0);
  }
  std::vector<std::string> Names() {
    std::vector<SourceSet*> sets;
    SourceSet::List(sets);
    std::vector<std::string> names;
    for (SourceSet* s : sets) names.push_back(s->Name() + "=" + s->Definition());
    return names;
  }
  TempDir dir;
  std::string db;
};

// Logs each notification as text; both definition hooks print the current definition, so the
// before event shows the old text and the after event the new one.
struct Recorder : SourceSet::Observer {
  std::vector<std::string> events;
  void AfterNew(SourceSet* s) override { events.push_back("new " + s->Name()); }
  void BeforeNameChange(SourceSet* s) override { events.push_back("before " + s->Name()); }
  void AfterNameChange(SourceSet* s) override { events.push_back("after " + s->Name()); }
  void BeforeDefinitionChange(SourceSet* s) override { events.push_back("defn " + s->Definition()); }
  void AfterDefinitionChange(SourceSet* s) override { events.push_back("defn " + s->Definition()); }
  void BeforeDelete(SourceSet* s) override { events.push_back("delete " + s->Name()); }
};

TEST_F(SourceSetDbTest, ChangesReachTheFileAndComeBackInNameOrder) {
  Recorder recorder;
  ASSERT_NE(SourceSet::New("b", repetitive(3000)), nullptr);
  ASSERT_NE(SourceSet::New("a", ""), nullptr);
  SourceSet* c = SourceSet::New("c", "one");
  ASSERT_NE(c, nullptr);
  // Kept only for comparison: after the rename the set must report a different block.
  KdbBlock* old = c->Block();
  ASSERT_EQ(SourceSet::SetName(c, "d"), 0);
  EXPECT_NE(c->Block(), old);
  ASSERT_EQ(SourceSet::SetDefinition(c, "two"), 0);
  ASSERT_EQ(SourceSet::Delete(SourceSet::Lookup("a")), 0);
  EXPECT_EQ(recorder.events, (std::vector<std::string>{"new b", "new a", "new c", "before c", "after d",
                                                       "defn one", "defn two", "delete a"}));
  // After reopening, a is gone and the sets come back sorted by name, b before d, with the
  // 3000-byte definition intact.
  Reopen();
  EXPECT_EQ(Names(), (std::vector<std::string>{"b=" + repetitive(3000), "d=two"}));
}

TEST_F(SourceSetDbTest, ABlockThatDoesNotDecodeIsSkippedAndKept) {
  std::string bad = SourceSet::Encode("bad", "text");
  // Overwrites the four bytes at offset 9 with 99, then stores the block straight through the
  // store inside a write begin/end pair, bypassing SourceSet::New.
  kdb_sEncodeInt(99, reinterpret_cast<unsigned char*>(bad.data()) + 9, 4);
  KdbStore* store = kdbDbStore();
  ASSERT_EQ(kdb_sDbWriteBegin(store), 0);
  ASSERT_NE(kdb_sBlockCreate(store, bad.data(), static_cast<int>(bad.size()), Kdbs_SourceSet), nullptr);
  ASSERT_EQ(kdb_sDbWriteEnd(store), 0);
  ASSERT_NE(SourceSet::New("good", "x"), nullptr);
  // Capture starts before Reopen because the report about the damaged block is printed while the
  // file is opened.
  testing::internal::CaptureStdout();
  Reopen();
  std::string report = testing::internal::GetCapturedStdout();
  EXPECT_NE(report.find("does not decode"), std::string::npos) << report;
  EXPECT_EQ(Names(), (std::vector<std::string>{"good=x"}));
  // Still in the file, untouched.
  KdbBlock** blocks = nullptr;
  int count = 0;
  // Counts the source-set blocks over the whole store: two means the damaged block was kept beside
  // the good one.
  kdb_sBlockList(kdbDbStore(), &blocks, &count);
  int sets = 0;
  for (int i = 0; i < count; ++i) sets += kdb_sBlockKind(blocks[i]) == Kdbs_SourceSet;
  EXPECT_EQ(sets, 2);
}

}  // namespace
