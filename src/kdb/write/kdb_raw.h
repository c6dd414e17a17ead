// Per-file analysis records: the PARSE / PARSE SYSTEM payload.
//
// Everything the analyzers learn about one source file is one block payload:
// a file header, a 41-byte analysis header, then entity, reference,
// extension, inactive-region and metric records, the comment, link-name and
// macro sections, the file's string block and as many zero bytes as the file
// header is long. Every integer is big-endian and as narrow as the largest
// value of its column in that file; the widths are in the headers or derived
// from the counts.
//
// The encoder builds the payload from the writer's file context in one step.
// The decoder reads it lazily, section by section, through a KdbRawSource (a
// block of the store, or memory). Every count, width, index and string
// reference is checked against the payload's size before it is used: a
// violation makes the result 4 (corrupt), never a read out of bounds.
#pragma once

#include "kdb/store/kdb_status.h"
#include "kdb/write/kdb_wfile.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct KdbBlock;
struct KdbStore;
struct KdbFile;
struct KdbFEntity;
struct KdbFReference;
struct MacroExpStore;
struct KdbMetric;

// Size of the analysis header.
constexpr uint32_t kKdbRawHeaderSize = 41;

// The file-header section.
struct KdbRawFileHeader {
    uint32_t size = 0;          // S: size of this section
    int language = 0;           // language bit of the file
    uint32_t version = 0;       // data version the writing program expected
    uint32_t modTime = 0;       // source file's modification time when analysed
    uint32_t analysisTime = 0;
    std::string path;
    std::string library;
};

// The analysis header with the offset S and the file's language bit.
struct KdbRawHeader {
    uint32_t offset = 0;        // S
    int language = 0;
    uint32_t entities = 0;      // E
    uint32_t references = 0;    // R
    uint32_t extensions = 0;    // X
    uint32_t inactive = 0;      // I
    uint32_t metrics = 0;       // M
    bool freeText = false;      // V
    uint32_t commentSize = 0;
    uint32_t linknameSize = 0;
    uint32_t macroSize = 0;
    uint32_t stringSize = 0;    // B
    int lineWidth = 0;
    int columnWidth = 0;
    int refCountWidth = 0;
    int flagsWidth = 0;

    bool IsValid() const { return language != 0; }
};

// Offsets, record sizes and field widths computed from a header.
struct KdbRawLayout {
    int stringWidth = 0, entityWidth = 0, firstRefWidth = 0, firstMetricWidth = 0;
    int kindWidth = 0, lineWidth = 0, columnWidth = 0, refCountWidth = 0, flagsWidth = 0;
    uint32_t entityKindBase = 0, referenceKindBase = 0;

    // Field offsets inside an entity record.
    uint32_t fieldKind = 0, fieldFlags = 0, fieldParent = 0, fieldRefCount = 0;
    uint32_t fieldFirstRef = 0, fieldFirstMetric = 0;
    bool freeText = false;

    uint32_t entityRecordSize = 0, referenceRecordSize = 0;
    uint32_t extensionRecordSize = 0, inactiveRecordSize = 0;

    uint32_t entityOffset = 0, referenceOffset = 0, extensionOffset = 0, inactiveOffset = 0;
    uint32_t metricOffset = 0, commentOffset = 0, linknameOffset = 0, macroOffset = 0;
    uint32_t stringOffset = 0, stringEnd = 0;
    uint32_t payloadSize = 0;   // stringEnd + S

    uint32_t entities = 0, references = 0, extensions = 0, inactive = 0, metrics = 0;
    uint32_t commentSize = 0, linknameSize = 0, macroSize = 0, stringSize = 0;
};

// Kind bases and kind width of a language bit ("other" languages: bases 0,
// width 3).
void kdb_rKindBases(int language, uint32_t* entityBase, uint32_t* referenceBase, int* width);

// Computes the layout; false when a stored width is not 1-4, the header is
// not valid, or the sections would not fit a 2 GiB payload.
bool kdb_rLayout(const KdbRawHeader& header, KdbRawLayout& layout);

// ---------------------------------------------------------------------------
// Encoding

// Builds the complete payload (zero-filled before it is written). The
// writer's macro store is consumed and dropped.
void kdb_rWriteFile(KdbWFile& file, std::vector<uint8_t>& payload);

// ---------------------------------------------------------------------------
// Reading through a source

// Where payload bytes come from. Read answers null for a range outside the
// payload; for a block it goes through the store's shared read buffer, so a
// result is valid until the next read.
class KdbRawSource {
public:
    static KdbRawSource Memory(const uint8_t* data, uint32_t size);
    static KdbRawSource Block(KdbBlock* block);

    uint32_t Size() const { return size_; }
    const uint8_t* Read(uint32_t offset, uint32_t size) const;

private:
    const uint8_t* data_ = nullptr;
    KdbBlock* block_ = nullptr;
    uint32_t size_ = 0;
};

// An entity record as stored (string references resolved later).
struct KdbRawEntity {
    uint32_t name = 0, longname = 0, uniquename = 0, type = 0, freetext = 0;
    int kind = 0;
    uint32_t relationBits = 0;
    uint32_t parent = 0;        // index + 1, 0 for none
    uint32_t refCount = 0;
    uint32_t firstRef = 0;
    uint32_t firstMetric = 0;
};

struct KdbRawReference {
    int kind = 0;
    uint32_t other = 0;         // index + 1, 0 for none
    int line = 0;
    int column = 0;
};

// One record's share of a file's decoded references (KdbFile::refs from
// first, count of them) and of its metric values; the flags say whether the
// record, its references and its metric range were valid.
struct KdbRawEntityRefs {
    uint32_t first = 0;
    uint32_t count = 0;
    uint32_t firstMetric = 0;
    uint32_t metricCount = 0;
    bool recordValid = false;
    bool refsValid = false;
    bool metricsValid = false;
};

struct KdbRawComment {
    int kind = 0;
    int position = 0;
    std::string text;
};

// The file header; 0 or 4.
int kdb_rReadFileHeader(const KdbRawSource& source, KdbRawFileHeader& header);
// The analysis header after it, with its layout checked against the source's
// size; 0 or 4.
int kdb_rReadHeader(const KdbRawSource& source, const KdbRawFileHeader& fileHeader,
                    KdbRawHeader& header, KdbRawLayout& layout);
// The string block (its last byte must be the NUL of the last string); 0 or 4.
int kdb_rReadStrings(const KdbRawSource& source, const KdbRawLayout& layout,
                     std::vector<char>& strings);
// All entity records, every index checked; 0 or 4.
int kdb_rReadEntityRecords(const KdbRawSource& source, const KdbRawLayout& layout,
                           std::vector<KdbRawEntity>& entities);
// Entity record `index`, checked; 0 or 4.
int kdb_rReadEntityRecord(const KdbRawSource& source, const KdbRawLayout& layout, uint32_t index,
                          KdbRawEntity& entity);
// The reference records of one entity record; 0 or 4.
int kdb_rReadReferences(const KdbRawSource& source, const KdbRawLayout& layout,
                        const KdbRawEntity& entity, std::vector<KdbRawReference>& references);
// The metric values owned by entity record `index` (up to the next record's
// first metric); 0 or 4.
int kdb_rReadMetrics(const KdbRawSource& source, const KdbRawLayout& layout, uint32_t index,
                     std::vector<int32_t>& values);
int kdb_rReadExtensions(const KdbRawSource& source, const KdbRawLayout& layout,
                        std::vector<KdbWRange>& extensions);
int kdb_rReadInactive(const KdbRawSource& source, const KdbRawLayout& layout,
                      std::vector<KdbWRange>& regions);
// Link names by entity index; 0 or 4.
int kdb_rReadLinknames(const KdbRawSource& source, const KdbRawLayout& layout,
                       std::vector<std::pair<uint32_t, std::string>>& linknames);

// Decodes a comment section (one vector per slot); false when it does not
// hold together. An empty section gives no slots.
bool kdb_rCommentsDecode(const uint8_t* section, uint32_t size,
                         std::vector<std::vector<KdbRawComment>>& slots);

// ---------------------------------------------------------------------------
// A whole payload decoded at once (maintenance tools, tests).

struct KdbRawRecords {
    struct Entity {
        std::optional<std::string> name, longname, uniquename, type, freetext, linkname;
        int kind = 0;
        uint32_t relationBits = 0;
        int parent = -1;                          // index, -1 for none
        std::vector<KdbRawReference> references;  // other: index + 1
        std::vector<int32_t> metrics;
    };
    KdbRawFileHeader file;
    KdbRawHeader header;
    std::vector<Entity> entities;
    std::vector<KdbWRange> extensions;
    std::vector<KdbWRange> inactive;
    std::vector<std::vector<KdbRawComment>> comments;
    std::unique_ptr<MacroExpStore, void (*)(MacroExpStore*)> macros{nullptr, nullptr};
    std::vector<char> strings;
};

// Decodes every section of a payload with all checks; 0 or 4.
int kdb_rDecode(const uint8_t* payload, uint32_t size, KdbRawRecords& records);

// ---------------------------------------------------------------------------
// Reading the records of a stored file (file records of kdb_fdb)

// The file-header section of a block; 0 or 4.
int kdb_rFileHeaderRead(KdbBlock* block, KdbRawFileHeader& header);
// For a version-3 database, the stored data version against the one this
// program expects for the file's language: 0 equal (or not version 3),
// 5 older, 6 newer.
int kdb_rFileVersionCheck(const KdbRawFileHeader& header, KdbStore* store);
// The analysis header of a block, its layout checked against the block; 0 or 4.
int kdb_rHeaderRead(const KdbRawFileHeader& fileHeader, KdbBlock* block, KdbRawHeader& header);

// Decodes the entity records into the file record (strings, parents, link
// names); 0, or 4 when the payload does not hold together.
int kdb_rReadEntities(KdbFile* file);
// The references held by one entity record (scope = the record); 0 or 4.
int kdb_rEntityReferences(KdbFEntity* record, std::vector<KdbFReference>& references);
// The same references undecoded into scope and target: a view of the
// file's decoded table (valid while the file record lives), or null with
// count 0 and status 4 when they cannot be read.
const KdbRawReference* kdb_rEntityRawReferences(KdbFEntity* record, uint32_t* count, int* status);
// Every reference of the file at line and column (-1: any); 0 or 4.
int kdb_rFileReferences(KdbFile* file, std::vector<KdbFReference>& references, int line,
                        int column);
// The relation bits of an entity record, read from the block.
uint32_t kdb_rEntityRelationBits(KdbFEntity* record);
// Value `slot` of the record's metric class (0 when out of range).
int32_t kdb_rEntityMetricSlot(KdbFEntity* record, int slot);
// The stored value of a metric of the record's kind's metric class; 0 when
// the kind has no class or the metric is not in it.
int32_t kdb_rEntityMetric(KdbFEntity* record, KdbMetric* metric);
int kdb_rExtensions(KdbFile* file, std::vector<int>& codes, std::vector<int>& lines);
int kdb_rInactive(KdbFile* file, std::vector<KdbWRange>& regions);
bool kdb_rLineIsActive(KdbFEntity* record, int line);
// The macro section (in the store's read buffer); false when empty or absent.
bool kdb_rMacroSection(KdbFile* file, const uint8_t** section, uint32_t* size);
// Where the comment section lies in the payload.
bool kdb_rCommentSection(KdbFile* file, uint32_t* offset, uint32_t* size);
