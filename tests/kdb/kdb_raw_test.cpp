// Per-file analysis records: encoding a writer context and decoding it back.
#include "kdb/model/kdb_macro.h"
#include "kdb/write/kdb_raw.h"
#include "kdb/kdb_wfile_builder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using kdbtest::FileBuilder;

std::string Text(const StringBlock& pool, uint32_t offset) {
    const char* text = pool.Lookup(offset);
    return text ? text : "<none>";
}

// The same marker for decoded optional strings, so both sides of each comparison use one spelling.
std::string Text(const std::optional<std::string>& text) {
    return text ? *text : "<none>";
}

// Compares every record of the decoded payload with the writer context.
void ExpectSameRecords(const KdbWFile& file, const KdbRawRecords& records) {
    EXPECT_EQ(records.file.path, file.path);
    EXPECT_EQ(records.file.library, file.library);
    EXPECT_EQ(records.file.language, file.language);
    // The writer's dataVersion is what the decoder reports as the file version.
    EXPECT_EQ(records.file.version, file.dataVersion);
    EXPECT_EQ(records.file.modTime, file.modTime);
    EXPECT_EQ(records.file.analysisTime, file.analysisTime);
    ASSERT_EQ(records.entities.size(), file.entities.size());
    for (size_t i = 0; i < file.entities.size(); ++i) {
        SCOPED_TRACE("entity " + std::to_string(i));
        const KdbWEntity& w = file.entities[i];
        const KdbRawRecords::Entity& r = records.entities[i];
        EXPECT_EQ(Text(r.name), Text(file.strings, w.name));
        EXPECT_EQ(Text(r.longname), Text(file.strings, w.longname));
        EXPECT_EQ(Text(r.uniquename), Text(file.strings, w.uniquename));
        EXPECT_EQ(Text(r.type), Text(file.strings, w.type));
        EXPECT_EQ(Text(r.freetext), Text(file.strings, w.freetext));
        EXPECT_EQ(Text(r.linkname), w.linkname ? *w.linkname : "<none>");
        EXPECT_EQ(r.kind, w.kind);
        EXPECT_EQ(r.relationBits, w.relationBits);
        // A decoded parent is the parent's entity index, with -1 when the entity has none.
        EXPECT_EQ(r.parent, w.parent ? w.parent->index : -1);
        EXPECT_EQ(r.metrics, w.metrics);
        ASSERT_EQ(r.references.size(), w.references.size());
        for (size_t k = 0; k < w.references.size(); ++k) {
            EXPECT_EQ(r.references[k].kind, w.references[k].kind);
            // A decoded reference names its target by the target entity's index plus one.
            EXPECT_EQ(r.references[k].other, static_cast<uint32_t>(w.references[k].other->index + 1));
            EXPECT_EQ(r.references[k].line, w.references[k].line);
            EXPECT_EQ(r.references[k].column, w.references[k].column);
        }
    }
    ASSERT_EQ(records.extensions.size(), file.extensions.size());
    for (size_t i = 0; i < file.extensions.size(); ++i) {
        EXPECT_EQ(records.extensions[i].first, file.extensions[i].first);
        EXPECT_EQ(records.extensions[i].second, file.extensions[i].second);
    }
    ASSERT_EQ(records.inactive.size(), file.inactive.size());
    for (size_t i = 0; i < file.inactive.size(); ++i) {
        EXPECT_EQ(records.inactive[i].first, file.inactive[i].first);
        EXPECT_EQ(records.inactive[i].second, file.inactive[i].second);
    }
}

// A C file with a function, a parameter and a global, with every section.
void FillC(FileBuilder& b) {
    KdbWEntity& file = b.Entity("a.c", "src/a.c", 0x100 + 20);
    KdbWEntity& fn = b.Entity("main", "main", 0x100 + 50, nullptr, nullptr, "int");
    KdbWEntity& arg = b.Entity("argc", "main::argc", 0x100 + 70, &fn, "argc_1", "int");
    KdbWEntity& global = b.Entity("counter", "counter", 0x100 + 80);
    b.Reference(file, fn, 0x200 + 34, 0x200 + 35, 3, 5, 32, 64);
    b.Reference(fn, arg, 0x200 + 28, 0x200 + 29, 3, 14, 8, 16);
    b.Reference(fn, global, 0x200 + 60, 0x200 + 61, 7, 3, 0x4000, 0x8000);
    // Metrics include a negative value, an empty set and a short set, so lists of differing
    // lengths round-trip.
    fn.metrics = {12, 0, 3, -1};
    global.metrics = {};
    file.metrics = {40, 2};
    fn.linkname = "_main";
    global.linkname = "_counter";
    // Free text goes into the string pool like the other strings; the file-level flag is set with
    // it.
    fn.freetext = b.file.strings.Add("@Rstatic");
    b.file.freeTextFlag = true;
    b.file.library = "Standard";
    b.file.extensions = {{1, 9}, {2, 11}};
    b.file.inactive = {{20, 24}, {30, 31}};
    b.file.comments = std::make_unique<KdbWCommentTable>();
    // The table has one more slot than there are entities; the comments test expects the decoded
    // slot count to match.
    b.file.comments->slots.resize(b.file.entities.size() + 1);
    b.file.comments->slots[0].push_back({0x200 + 35, 1, "// file header"});
    b.file.comments->slots[1].push_back({0x200 + 35, 2, "/* main */"});
    b.file.comments->slots[1].push_back({0x200 + 35, 1, "after main"});
    b.file.comments->slots[3].push_back({0x200 + 35, 2, "the counter"});
    // Two MAX expansions share one text and EMPTY has none, giving three expansions but a single
    // stored text.
    b.file.macros = macroExpAdd(nullptr, "MAX", "((a)>(b)?(a):(b))", 7, 10);
    b.file.macros = macroExpAdd(b.file.macros, "MAX", "((a)>(b)?(a):(b))", 8, 2);
    b.file.macros = macroExpAdd(b.file.macros, "EMPTY", nullptr, 9, 0);
}

struct RoundTripCase {
    const char* name;
    void (*fill)(FileBuilder&);
};

// Each case fills one writer context; the round-trip test encodes each and compares the decoded
// records.
const RoundTripCase kRoundTrips[] = {
    {"every section", FillC},
    {"own entity only",
     [](FileBuilder& b) { b.Entity("a.c", "src/a.c", 0x100 + 20); }},
    {"empty comment table",
     [](FileBuilder& b) {
         b.Entity("a.c", "src/a.c", 0x100 + 20);
         b.file.comments = std::make_unique<KdbWCommentTable>();
         // Slots exist but hold no comments, so an empty table must still round-trip.
         b.file.comments->slots.resize(2);
     }},
    {"widest widths",
     [](FileBuilder& b) {
         KdbWEntity& file = b.Entity("a.c", "src/a.c", 0x100 + 20);
         KdbWEntity& fn = b.Entity("f", nullptr, 0x100 + 50);
         // Extreme line, column and reference values force the widest field widths the encoder
         // chooses.
         b.Reference(file, fn, 0x200 + 34, 0x200 + 35, 0x7FFFFFFF, 0x12345678, 0xFFFFFFFF,
                     0x80000000u);
         b.file.inactive = {{0x1000000, 0x7FFFFFF0}};
         // Metrics at both 32-bit limits check that negative and maximal values survive.
         fn.metrics = {INT32_MIN, INT32_MAX};
         b.file.macros = macroExpAdd(nullptr, "M", "x", 0x7FFFFFFF, 0x7FFFFFFF);
     }},
    {"many entities and strings",
     [](FileBuilder& b) {
         KdbWEntity& file = b.Entity("a.c", "src/a.c", 0x100 + 20);
         // 300 long names and lines above 65535 push the entity count, string block size and line
         // values past one- and two-byte ranges.
         for (int i = 0; i < 300; ++i) {
             std::string name = "entity_with_a_longer_name_" + std::to_string(i);
             KdbWEntity& e = b.Entity(name.c_str(), name.c_str(), 0x100 + 1 + i % 170, &file);
             b.Reference(file, e, 0x200 + 30, 0x200 + 31, 70000 + i, i, 1, 2);
         }
     }},
    {"other language",
     [](FileBuilder& b) {
         b.file.language = 3;
         KdbWEntity& file = b.Entity("x", "x", 0x654321);
         KdbWEntity& other = b.Entity("y", "y", 0x12);
         b.Reference(file, other, 0xABCDEF, 0x1, 1, 1);
     }},
    {"pascal two-byte kinds",
     [](FileBuilder& b) {
         // Language 64 with kind values above 0xFFFF.
         b.file.language = 64;
         KdbWEntity& file = b.Entity("p.pas", "p.pas", 0x40000 + 0x109);
         KdbWEntity& proc = b.Entity("P", "P", 0x40001, &file);
         b.Reference(file, proc, 0x80000 + 0x42, 0x80001, 2, 1);
     }},
};

// The payloads of the round trips also seed the fuzz target's corpus.
void WriteSeed(const std::string& name, const std::vector<uint8_t>& payload) {
    // The corpus directory sits under the build directory; a failure to create it is swallowed
    // through ec, and a failed write leaves no seed without failing the test.
    const std::filesystem::path dir = std::filesystem::path(KW_BINARY_DIR) / "fuzz-corpus" / "kdb_raw";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    std::ofstream out(dir / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(payload.data()), static_cast<std::streamsize>(payload.size()));
}

TEST(KdbRawTest, EncodeDecodeRoundTrip) {
    // Numbers the seed files roundtrip0, roundtrip1 and so on in case order.
    int seed = 0;
    for (const RoundTripCase& c : kRoundTrips) {
        SCOPED_TRACE(c.name);
        FileBuilder b;
        c.fill(b);
        std::vector<uint8_t> payload = b.Encode();
        WriteSeed("roundtrip" + std::to_string(seed++), payload);
        // Encoding takes ownership of the macro store and clears the pointer, so the context must
        // not free it again.
        EXPECT_EQ(b.file.macros, nullptr) << "the macro store is consumed";
        KdbRawRecords records;
        // A return of 0 means the payload decoded; 4 is what every corrupt case below expects.
        ASSERT_EQ(kdb_rDecode(payload.data(), static_cast<uint32_t>(payload.size()), records), 0);
        ExpectSameRecords(b.file, records);
    }
}

TEST(KdbRawTest, CommentsAndMacrosRoundTrip) {
    FileBuilder b;
    FillC(b);
    std::vector<uint8_t> payload = b.Encode();
    KdbRawRecords records;
    ASSERT_EQ(kdb_rDecode(payload.data(), static_cast<uint32_t>(payload.size()), records), 0);

    // The decoded slot count and each comment's kind, position and text must match the writer's
    // table.
    ASSERT_EQ(records.comments.size(), b.file.comments->slots.size());
    for (size_t g = 0; g < records.comments.size(); ++g) {
        const auto& expected = b.file.comments->slots[g];
        ASSERT_EQ(records.comments[g].size(), expected.size());
        for (size_t k = 0; k < expected.size(); ++k) {
            EXPECT_EQ(records.comments[g][k].kind, expected[k].kind);
            EXPECT_EQ(records.comments[g][k].position, expected[k].position);
            EXPECT_EQ(records.comments[g][k].text, expected[k].text);
        }
    }
    ASSERT_TRUE(records.macros);
    EXPECT_EQ(records.macros->count, 3u);
    EXPECT_EQ(records.macros->texts.size(), 1u) << "the shared text is stored once";
    const MacroExpansion* found = macroExpFind(records.macros.get(), "MAX", 8, 3);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->column, 2u);
    EXPECT_EQ(found->text->text, "((a)>(b)?(a):(b))");
}

// A C file whose path has 10 characters and no library, with one entity and
// nothing else: every byte is known.
TEST(KdbRawTest, SmallFileByteLayout) {
    FileBuilder b(2, "src/main.c");
    b.Entity("main.c", "src/main.c", 0x100 + 20);
    std::vector<uint8_t> payload = b.Encode();

    // S = 29 counts 17 fixed header bytes, the 10-character path with its terminator (11) and the
    // empty library's terminator (1); B = 18 is "main.c" plus terminator (7) and "src/main.c" plus
    // terminator (11). String references are offsets plus one, so the long name at offset 7 is
    // written as 8 and 0 means none.
    const std::vector<uint8_t> expected = {
        // file header: S = 17 + 11 + 1 = 29, language, version, times
        0, 0, 0, 29, 2, 0x00, 0x13, 0x00, 0x49,
        0x65, 0x53, 0xF1, 0x00, 0x65, 0x53, 0xF1, 0x64,
        's', 'r', 'c', '/', 'm', 'a', 'i', 'n', '.', 'c', 0, 0,
        // analysis header at 29: E=1, R=X=I=M=0, V=0, sections 0, B=18
        0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 18, 1, 1, 1, 1,
        // entity record: name 1, long name 8, no unique part or type, kind 20,
        // flags 0, parent 0, 0 references from 0, metrics from 0
        1, 8, 0, 0, 20, 0, 0, 0, 0, 0,
        // string block
        'm', 'a', 'i', 'n', '.', 'c', 0, 's', 'r', 'c', '/', 'm', 'a', 'i', 'n', '.', 'c', 0,
    };
    // The payload ends with as many zero padding bytes as S, here 29.
    ASSERT_EQ(payload.size(), expected.size() + 29);
    EXPECT_EQ(std::vector<uint8_t>(payload.begin(), payload.begin() + expected.size()), expected);
    for (size_t i = expected.size(); i < payload.size(); ++i)
        EXPECT_EQ(payload[i], 0) << "padding byte " << i;
}

TEST(KdbRawTest, StringBlockOf255BytesUsesTwoByteReferences) {
    FileBuilder b;
    // 254 characters plus the terminator make a block of exactly 255 bytes, the size at which
    // references widen to two bytes.
    b.Entity(std::string(254, 'a').c_str(), nullptr, 0x100 + 20);
    ASSERT_EQ(b.file.strings.Used(), 255u);
    EXPECT_EQ(kdbtest::LayoutOf(b.Encode()).stringWidth, 2);
}

// Damaged payloads are reported as corrupt; every byte of a valid payload is
// flipped and every shorter length tried, under the sanitizers.
TEST(KdbRawTest, DamagedPayloadsAreCorruptNotOutOfBounds) {
    FileBuilder b;
    FillC(b);
    const std::vector<uint8_t> payload = b.Encode();
    KdbRawRecords records;
    // Byte 3 is the low byte of S, and the other three are zero for this payload; the final S
    // bytes are padding, so cuts inside them are skipped.
    const size_t padding = payload[3];   // S zero bytes that are never read
    for (size_t cut = 0; cut < payload.size() - padding; ++cut) {
        std::vector<uint8_t> shorter(payload.begin(), payload.begin() + cut);
        EXPECT_EQ(kdb_rDecode(shorter.data(), static_cast<uint32_t>(shorter.size()), records), 4)
            << "cut at " << cut;
    }
    for (size_t i = 0; i < payload.size(); ++i)
        for (uint8_t value : {uint8_t(0xFF), uint8_t(0x00), uint8_t(0x80)}) {
            std::vector<uint8_t> damaged = payload;
            damaged[i] = value;
            int status = kdb_rDecode(damaged.data(), static_cast<uint32_t>(damaged.size()), records);
            EXPECT_TRUE(status == 0 || status == 4);
        }
}

struct CorruptCase {
    const char* name;
    // Offset from the analysis header, which starts at byte S.
    size_t offset;     // from the analysis header
    uint8_t value;
};

TEST(KdbRawTest, HeaderChecks) {
    FileBuilder b;
    FillC(b);
    const std::vector<uint8_t> payload = b.Encode();
    const size_t s = payload[3];
    // In the analysis header the entity count is bytes 0 to 3 and the string block size bytes 33
    // to 36, both most significant byte first; the line width is byte 37 and the column width byte
    // 38, as in the byte layout test.
    const CorruptCase cases[] = {
        {"entity count past the payload", 0, 0x10},
        {"line width 0", 37, 0},
        {"column width 5", 38, 5},
        {"string block size past the payload", 33, 0x40},
    };
    for (const CorruptCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> damaged = payload;
        damaged[s + c.offset] = c.value;
        KdbRawRecords records;
        EXPECT_EQ(kdb_rDecode(damaged.data(), static_cast<uint32_t>(damaged.size()), records), 4);
    }
    std::vector<uint8_t> noLanguage = payload;
    // Byte 4 is the file's language; a language of 0 makes the payload corrupt.
    noLanguage[4] = 0;
    KdbRawRecords records;
    EXPECT_EQ(kdb_rDecode(noLanguage.data(), static_cast<uint32_t>(noLanguage.size()), records), 4);
}

}  // namespace
