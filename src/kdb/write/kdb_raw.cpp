/*
 * Encodes one analysed source file into a single block payload and decodes such payloads back. The
 * payload holds the file's entities, references, metric values, extension codes, inactive line
 * ranges, comments, linknames, macros and string pool. Decoding works either whole from memory
 * (kdb_rDecode) or piecemeal from a store block through KdbRawSource. kdb_rLayout derives every
 * record size and section offset from the header counts and byte widths, so the writer and every
 * reader agree on where each part lies. Readers check each count, index and offset against that
 * layout and return Kdb_DBCorrupt rather than read past a section. For a decoded KdbFile,
 * kdb_rReadEntities builds the entity records, while DecodeRefs decodes references and metric
 * ranges once, lazily, and caches them on the file for the query functions that follow.
 */
#include "kdb/write/kdb_raw.h"

#include "kdb/model/kdb_fdb.h"
#include "kdb/model/kdb_kind.h"
#include "kdb/model/kdb_macro.h"
#include "kdb/model/kdb_metric.h"
#include "kdb/store/kdb_rawio.h"
#include "kdb/store/kdb_store.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

using kdbio::Width;

namespace {

// Byte layout of the file header: a 4-byte header size, a 1-byte language, then 4-byte data
// version, modification time and analysis time. The path and library follow as NUL-terminated
// strings.
constexpr uint32_t kFileHeaderFixed = 17;    // size, language, version, two times
constexpr uint32_t kCommentHeader = 11;
// Comment kinds are always written 3 bytes wide. That width is stored in the comment section
// header, and kdb_rCommentsDecode reads it from there instead of assuming 3.
constexpr uint32_t kCommentKindWidth = 3;

// One row per language bit. Kind numbers of a language are stored XOR its base and restored with
// OR, in a field of `width` bytes. A language whose value is not listed gets bases 0 and a 3-byte
// field.
struct LanguageKinds {
    int bit;
    uint32_t entityBase;
    uint32_t referenceBase;
    int width;
};

// The kind width is the larger of the minimal widths of the language's
// entity-kind and reference-kind counts.
constexpr LanguageKinds kLanguageKinds[] = {
    {1, 0x1000, 0x2000, 1},       {2, 0x100, 0x200, 1},         {4, 0x100000, 0x200000, 2},
    {8, 0x400, 0x800, 1},         {16, 0x4000, 0x8000, 1},      {32, 0x10000, 0x20000, 1},
    {64, 0x40000, 0x80000, 2},    {128, 0x400000, 0x800000, 1},
};

// All-ones mask for a field of `width` bytes: width 1 gives 0xFF, width 2 gives 0xFFFF, and 4 or
// more gives 0xFFFFFFFF. Shifting by 32 bits would be undefined, hence the separate case.
uint32_t Mask(int width) {
    return width >= 4 ? 0xFFFFFFFFu : (1u << (8 * width)) - 1;
}

// Accumulates section offsets in 64 bits so that absurd counts from a
// damaged header cannot wrap around.
struct Cursor {
    // Next unused offset in the payload; it starts just after the raw header.
    uint64_t at;
    bool ok = true;
    // Reserves size bytes and returns where they start. ok turns false, and stays false, once the
    // end passes 0x7FFFFFFF, the largest offset the store's signed 32-bit sizes allow. A returned
    // start is meaningful only while ok holds.
    uint32_t Take(uint64_t size) {
        uint64_t start = at;
        at += size;
        if (at > 0x7FFFFFFF)
            ok = false;
        return static_cast<uint32_t>(start);
    }
};

}  // namespace

// Takes the row whose bit equals language exactly. A combined or unlisted value such as 3 or -1
// matches no row and yields bases 0 with width 3, so kinds are stored unchanged in three bytes.
// Each out pointer may be null.
void kdb_rKindBases(int language, uint32_t* entityBase, uint32_t* referenceBase, int* width) {
    LanguageKinds found{0, 0, 0, 3};
    for (const LanguageKinds& kinds : kLanguageKinds)
        if (kinds.bit == language)
            found = kinds;
    if (entityBase) *entityBase = found.entityBase;
    if (referenceBase) *referenceBase = found.referenceBase;
    if (width) *width = found.width;
}

// Fills l from a header and says whether it is usable. It returns false with l left default for an
// invalid header or for a line, column, reference-count or flags width that kdbio rejects. It also
// returns false, with l filled anyway, when the sections together pass 0x7FFFFFFF.
bool kdb_rLayout(const KdbRawHeader& h, KdbRawLayout& l) {
    l = KdbRawLayout();
    if (!h.IsValid() || !kdbio::ValidWidth(h.lineWidth) || !kdbio::ValidWidth(h.columnWidth) ||
        !kdbio::ValidWidth(h.refCountWidth) || !kdbio::ValidWidth(h.flagsWidth))
        return false;
    // A string reference is 1 + offset, so its largest value is stringSize. The +1 is skipped at
    // 0xFFFFFFFF so that the value cannot wrap to 0.
    l.stringWidth = Width(h.stringSize >= 0xFFFFFFFFu ? h.stringSize : h.stringSize + 1);
    // Parent and target numbers are 1-based with 0 for none, so their largest value is the entity
    // count. First-reference and first-metric positions never exceed their totals, so the totals
    // size those fields too.
    l.entityWidth = Width(h.entities);
    l.firstRefWidth = Width(h.references);
    l.firstMetricWidth = Width(h.metrics);
    kdb_rKindBases(h.language, &l.entityKindBase, &l.referenceKindBase, &l.kindWidth);
    l.lineWidth = h.lineWidth;
    l.columnWidth = h.columnWidth;
    l.refCountWidth = h.refCountWidth;
    l.flagsWidth = h.flagsWidth;
    l.freeText = h.freeText;

    // An entity record holds four string references (five with free text), then kind, flags,
    // parent, reference count, first reference and first metric. Example: with 2-byte strings, no
    // free text, a 2-byte first reference and every other width 1, these fields sit at 8, 9, 10,
    // 11, 12 and 14, and a record is 15 bytes.
    uint32_t field = static_cast<uint32_t>((h.freeText ? 5 : 4) * l.stringWidth);
    l.fieldKind = field;
    l.fieldFlags = field += l.kindWidth;
    l.fieldParent = field += l.flagsWidth;
    l.fieldRefCount = field += l.entityWidth;
    l.fieldFirstRef = field += l.refCountWidth;
    l.fieldFirstMetric = field += l.firstRefWidth;
    l.entityRecordSize = field + l.firstMetricWidth;
    // A reference is kind, target entity, line and column. An extension is a one-byte code and a
    // line. An inactive region is its first and last line.
    l.referenceRecordSize = l.kindWidth + l.entityWidth + l.lineWidth + l.columnWidth;
    l.extensionRecordSize = 1 + l.lineWidth;
    l.inactiveRecordSize = 2 * l.lineWidth;

    // Sections follow the raw header in this fixed order; each Take both records a section's start
    // and moves past it.
    Cursor c{static_cast<uint64_t>(h.offset) + kKdbRawHeaderSize};
    l.entityOffset = c.Take(uint64_t{h.entities} * l.entityRecordSize);
    l.referenceOffset = c.Take(uint64_t{h.references} * l.referenceRecordSize);
    l.extensionOffset = c.Take(uint64_t{h.extensions} * l.extensionRecordSize);
    l.inactiveOffset = c.Take(uint64_t{h.inactive} * l.inactiveRecordSize);
    l.metricOffset = c.Take(uint64_t{h.metrics} * 4);
    l.commentOffset = c.Take(h.commentSize);
    l.linknameOffset = c.Take(h.linknameSize);
    l.macroOffset = c.Take(h.macroSize);
    l.stringOffset = c.Take(h.stringSize);
    // Readers require only the sections up to this end to lie inside the payload.
    l.stringEnd = static_cast<uint32_t>(c.at);
    // A zeroed tail as long as the file header (h.offset bytes) follows the strings and is counted
    // in payloadSize.
    c.Take(h.offset);
    l.payloadSize = static_cast<uint32_t>(c.at);

    // The counts are copied so that readers can check indexes against the layout alone.
    l.entities = h.entities;
    l.references = h.references;
    l.extensions = h.extensions;
    l.inactive = h.inactive;
    l.metrics = h.metrics;
    l.commentSize = h.commentSize;
    l.linknameSize = h.linknameSize;
    l.macroSize = h.macroSize;
    l.stringSize = h.stringSize;
    return c.ok;
}

// ---------------------------------------------------------------------------
// Encoding

namespace {

// Comment section format: slot count and record count (4 bytes each), then the widths of length,
// offset and kind (1 byte each). Then comes each slot's first record index in Width(records)
// bytes, then one record per comment (kind, position, length including NUL, offset in the text
// area), then the texts. A null table gives an empty section. Example: slots [x], [], [yz] give
// first indexes 0, 1, 1, lengths 2 and 3, and offsets 0 and 2.
void EncodeComments(const KdbWCommentTable* table, std::vector<uint8_t>& section) {
    section.clear();
    if (!table)
        return;
    uint32_t records = 0, longest = 0, total = 0;
    for (const auto& slot : table->slots)
        for (const KdbWComment& comment : slot) {
            // The length is measured on the same c_str that CString is given below, so each
            // recorded length and offset matches the bytes written.
            uint32_t length = static_cast<uint32_t>(std::strlen(comment.text.c_str())) + 1;
            records++;
            longest = std::max(longest, length);
            total += length;
        }
    // Each width comes from the largest value it must hold. The reader recomputes the index width
    // from the record count, so that derivation has to stay the same on both sides.
    const int indexWidth = Width(records);
    const int lengthWidth = Width(longest);
    const int offsetWidth = Width(total);

    kdbio::Writer out(section);
    out.Int(static_cast<uint32_t>(table->slots.size()), 4);
    out.Int(records, 4);
    out.Int(lengthWidth, 1);
    out.Int(offsetWidth, 1);
    out.Int(kCommentKindWidth, 1);
    // first counts the records in earlier slots. An empty slot gets the same index as the slot
    // after it, which the reader turns into an empty range.
    uint32_t first = 0;
    for (const auto& slot : table->slots) {
        out.Int(first, indexWidth);
        first += static_cast<uint32_t>(slot.size());
    }
    uint32_t offset = 0;
    for (const auto& slot : table->slots)
        for (const KdbWComment& comment : slot) {
            uint32_t length = static_cast<uint32_t>(std::strlen(comment.text.c_str())) + 1;
            out.Int(static_cast<uint32_t>(comment.kind), kCommentKindWidth);
            out.Int(static_cast<uint32_t>(comment.position), 1);
            out.Int(length, lengthWidth);
            out.Int(offset, offsetWidth);
            offset += length;
        }
    for (const auto& slot : table->slots)
        for (const KdbWComment& comment : slot)
            out.CString(comment.text.c_str());
}

// Linkname section format: for every entity with a linkname, its 1-based index in Width(entity
// count) bytes followed by the NUL-terminated name, in entity order and without a count. The
// reader consumes entries until the section ends, using the layout's entityWidth, which is derived
// from the same count.
void EncodeLinknames(const KdbWFile& file, std::vector<uint8_t>& section) {
    section.clear();
    const int width = Width(static_cast<uint32_t>(file.entities.size()));
    kdbio::Writer out(section);
    for (const KdbWEntity& entity : file.entities)
        if (entity.linkname) {
            out.Int(static_cast<uint32_t>(entity.index) + 1, width);
            out.CString(entity.linkname->c_str());
        }
}

}  // namespace

// Builds the whole payload for file, replacing payload's contents. The separately encoded sections
// come first because their sizes go into the header. The fixed-width fields are sized next from
// the largest line, column, per-entity reference count and relation bits present. Everything is
// then placed at the offsets kdb_rLayout gives. Parent, target and linkname numbers come from each
// entity's index, and readers resolve them by position in the entity list.
void kdb_rWriteFile(KdbWFile& file, std::vector<uint8_t>& payload) {
    std::vector<uint8_t> comments, linknames, macros;
    EncodeComments(file.comments.get(), comments);
    EncodeLinknames(file, linknames);
    macroExpEncode(file.macros, macros);
    // The macro table is released once encoded, so file.macros is null when this returns.
    file.macros = nullptr;

    // Widths come from the values actually present, so no field can be too
    // narrow for what is written into it.
    uint32_t references = 0, metrics = 0, maxLine = 0, maxColumn = 0, maxRefs = 0, maxBits = 0;
    // Free-text fields are written when the file asks for them or when any entity has a free-text
    // string.
    bool freeText = file.freeTextFlag;
    for (const KdbWEntity& entity : file.entities) {
        references += static_cast<uint32_t>(entity.references.size());
        metrics += static_cast<uint32_t>(entity.metrics.size());
        maxRefs = std::max(maxRefs, static_cast<uint32_t>(entity.references.size()));
        maxBits = std::max(maxBits, entity.relationBits);
        freeText = freeText || entity.freetext != 0;
        for (const KdbWReference& reference : entity.references) {
            maxLine = std::max(maxLine, static_cast<uint32_t>(reference.line));
            maxColumn = std::max(maxColumn, static_cast<uint32_t>(reference.column));
        }
    }
    // Extension and inactive lines share lineWidth with reference lines, so all of them count
    // towards its maximum.
    for (const KdbWRange& extension : file.extensions)
        maxLine = std::max(maxLine, static_cast<uint32_t>(extension.second));
    for (const KdbWRange& region : file.inactive)
        maxLine = std::max({maxLine, static_cast<uint32_t>(region.first),
                            static_cast<uint32_t>(region.second)});

    // Both strings are taken through c_str, so the header holds each only up to a first NUL, and
    // h.offset counts both terminators. Example: path "a.c" with an empty library gives 17 + 4 + 1
    // = 22.
    const std::string path(file.path.c_str());
    const std::string library(file.library.c_str());
    KdbRawHeader h;
    h.offset = kFileHeaderFixed + static_cast<uint32_t>(path.size() + 1 + library.size() + 1);
    h.language = file.language;
    h.entities = static_cast<uint32_t>(file.entities.size());
    h.references = references;
    h.extensions = static_cast<uint32_t>(file.extensions.size());
    h.inactive = static_cast<uint32_t>(file.inactive.size());
    h.metrics = metrics;
    h.freeText = freeText;
    h.commentSize = static_cast<uint32_t>(comments.size());
    h.linknameSize = static_cast<uint32_t>(linknames.size());
    h.macroSize = static_cast<uint32_t>(macros.size());
    // The string pool is copied as it is; the entity string fields are already references into it.
    h.stringSize = file.strings.Used();
    h.lineWidth = Width(maxLine);
    h.columnWidth = Width(maxColumn);
    h.refCountWidth = Width(maxRefs);
    h.flagsWidth = Width(maxBits);

    KdbRawLayout l;
    kdb_rLayout(h, l);
    // A language bit of 0 makes the layout invalid; the sections are laid
    // out all the same so that nothing is lost, and reading reports it.
    if (!h.IsValid()) {
        KdbRawHeader any = h;
        any.language = -1;
        kdb_rLayout(any, l);
    }
    // The payload is zero-filled, so unused bytes, the tail and empty sections need no separate
    // writing.
    payload.assign(l.payloadSize, 0);
    uint8_t* p = payload.data();

    kdbio::Put(p, h.offset, 4);
    kdbio::Put(p + 4, static_cast<uint32_t>(h.language), 1);
    kdbio::Put(p + 5, file.dataVersion, 4);
    kdbio::Put(p + 9, file.modTime, 4);
    kdbio::Put(p + 13, file.analysisTime, 4);
    std::memcpy(p + kFileHeaderFixed, path.c_str(), path.size() + 1);
    std::memcpy(p + kFileHeaderFixed + path.size() + 1, library.c_str(), library.size() + 1);

    // The raw header follows the file header. These byte positions must match the ones
    // kdb_rReadHeader reads.
    uint8_t* a = p + h.offset;
    kdbio::Put(a + 0, h.entities, 4);
    kdbio::Put(a + 4, h.references, 4);
    kdbio::Put(a + 8, h.extensions, 4);
    kdbio::Put(a + 12, h.inactive, 4);
    kdbio::Put(a + 16, h.metrics, 4);
    kdbio::Put(a + 20, h.freeText ? 1 : 0, 1);
    kdbio::Put(a + 21, h.commentSize, 4);
    kdbio::Put(a + 25, h.linknameSize, 4);
    kdbio::Put(a + 29, h.macroSize, 4);
    kdbio::Put(a + 33, h.stringSize, 4);
    kdbio::Put(a + 37, h.lineWidth, 1);
    kdbio::Put(a + 38, h.columnWidth, 1);
    kdbio::Put(a + 39, h.refCountWidth, 1);
    kdbio::Put(a + 40, h.flagsWidth, 1);

    // Kinds are stored XOR the language's entity or reference base and masked to the field width;
    // readers restore them with OR. For base 0x100 and width 1, kind 0x105 is written as 0x05 and
    // read back as 0x105.
    const uint32_t kindMask = Mask(l.kindWidth);
    // Running totals give each entity the position of its first reference and first metric.
    // Readers take an entity's metric count from the next entity's firstMetric, so values must be
    // laid out in entity order, as here.
    uint32_t firstRef = 0, firstMetric = 0;
    uint8_t* record = p + l.entityOffset;
    for (const KdbWEntity& entity : file.entities) {
        uint8_t* f = record;
        for (uint32_t text : {entity.name, entity.longname, entity.uniquename, entity.type}) {
            kdbio::Put(f, text, l.stringWidth);
            f += l.stringWidth;
        }
        if (l.freeText)
            kdbio::Put(f, entity.freetext, l.stringWidth);
        kdbio::Put(record + l.fieldKind, (static_cast<uint32_t>(entity.kind) ^ l.entityKindBase) & kindMask,
                   l.kindWidth);
        kdbio::Put(record + l.fieldFlags, entity.relationBits, l.flagsWidth);
        // The parent is stored as a 1-based index, 0 for none.
        kdbio::Put(record + l.fieldParent, entity.parent ? entity.parent->index + 1 : 0, l.entityWidth);
        kdbio::Put(record + l.fieldRefCount, static_cast<uint32_t>(entity.references.size()),
                   l.refCountWidth);
        kdbio::Put(record + l.fieldFirstRef, firstRef, l.firstRefWidth);
        kdbio::Put(record + l.fieldFirstMetric, firstMetric, l.firstMetricWidth);
        record += l.entityRecordSize;

        // This entity's references are written at firstRef, directly after those of earlier
        // entities.
        uint8_t* r = p + l.referenceOffset + uint64_t{firstRef} * l.referenceRecordSize;
        for (const KdbWReference& reference : entity.references) {
            kdbio::Put(r, (static_cast<uint32_t>(reference.kind) ^ l.referenceKindBase) & kindMask,
                       l.kindWidth);
            r += l.kindWidth;
            kdbio::Put(r, reference.other ? reference.other->index + 1 : 0, l.entityWidth);
            r += l.entityWidth;
            kdbio::Put(r, static_cast<uint32_t>(reference.line), l.lineWidth);
            r += l.lineWidth;
            kdbio::Put(r, static_cast<uint32_t>(reference.column), l.columnWidth);
            r += l.columnWidth;
        }
        firstRef += static_cast<uint32_t>(entity.references.size());

        uint8_t* m = p + l.metricOffset + uint64_t{firstMetric} * 4;
        for (int32_t value : entity.metrics) {
            kdbio::Put(m, static_cast<uint32_t>(value), 4);
            m += 4;
        }
        firstMetric += static_cast<uint32_t>(entity.metrics.size());
    }

    uint8_t* x = p + l.extensionOffset;
    for (const KdbWRange& extension : file.extensions) {
        kdbio::Put(x, static_cast<uint32_t>(extension.first), 1);
        kdbio::Put(x + 1, static_cast<uint32_t>(extension.second), l.lineWidth);
        x += l.extensionRecordSize;
    }
    uint8_t* i = p + l.inactiveOffset;
    for (const KdbWRange& region : file.inactive) {
        kdbio::Put(i, static_cast<uint32_t>(region.first), l.lineWidth);
        kdbio::Put(i + l.lineWidth, static_cast<uint32_t>(region.second), l.lineWidth);
        i += l.inactiveRecordSize;
    }
    // Sections are copied verbatim to their layout offsets; an empty one has nothing to copy.
    if (!comments.empty())
        std::memcpy(p + l.commentOffset, comments.data(), comments.size());
    if (!linknames.empty())
        std::memcpy(p + l.linknameOffset, linknames.data(), linknames.size());
    if (!macros.empty())
        std::memcpy(p + l.macroOffset, macros.data(), macros.size());
    if (h.stringSize)
        std::memcpy(p + l.stringOffset, file.strings.Data(), h.stringSize);
}

// ---------------------------------------------------------------------------
// Sources

KdbRawSource KdbRawSource::Memory(const uint8_t* data, uint32_t size) {
    // A null data pointer gives an empty source, whatever size says.
    KdbRawSource source;
    source.data_ = data;
    source.size_ = data ? size : 0;
    return source;
}

// A block source reads through the store. A null block or a non-positive block size gives an empty
// source.
KdbRawSource KdbRawSource::Block(KdbBlock* block) {
    KdbRawSource source;
    source.block_ = block;
    int size = block ? kdb_sBlockSize(block) : 0;
    source.size_ = size > 0 ? static_cast<uint32_t>(size) : 0;
    return source;
}

// Returns size bytes from offset, or null when the range leaves the source. The test is written as
// size > size_ - offset so that offset + size cannot wrap. An in-range read of 0 bytes returns a
// static one-byte buffer, so callers can tell an empty section from a failed read. Block reads
// return the store's cache or read buffer, which the store keeps valid only until its next read.
const uint8_t* KdbRawSource::Read(uint32_t offset, uint32_t size) const {
    static const uint8_t empty[1] = {0};
    if (offset > size_ || size > size_ - offset)
        return nullptr;
    if (size == 0)
        return empty;
    if (data_)
        return data_ + offset;
    if (block_)
        return kdb_sBlockRead(block_, static_cast<int>(offset), static_cast<int>(size));
    return nullptr;
}

// ---------------------------------------------------------------------------
// Reading through a source

int kdb_rReadFileHeader(const KdbRawSource& source, KdbRawFileHeader& header) {
    // Reads the 4-byte size first and then the whole header with it. The size must cover the 17
    // fixed bytes plus at least two NULs, and both strings must end inside it.
    header = KdbRawFileHeader();
    const uint8_t* p = source.Read(0, 4);
    if (!p)
        return Kdb_DBCorrupt;
    uint32_t size = kdbio::Get(p, 4);
    if (size < kFileHeaderFixed + 2 || !(p = source.Read(0, size)))
        return Kdb_DBCorrupt;
    kdbio::Reader in(p + kFileHeaderFixed, size - kFileHeaderFixed);
    std::string_view path, library;
    if (!in.CString(path) || !in.CString(library))
        return Kdb_DBCorrupt;
    header.size = size;
    header.language = p[4];
    header.version = kdbio::Get(p + 5, 4);
    header.modTime = kdbio::Get(p + 9, 4);
    header.analysisTime = kdbio::Get(p + 13, 4);
    header.path = path;
    header.library = library;
    return Kdb_Okay;
}

// Reads the raw header at fileHeader.size and builds layout from it, taking the language from the
// file header. Returns Kdb_DBCorrupt when the header cannot be read, when kdb_rLayout rejects it,
// or when the sections before the tail overrun the source.
int kdb_rReadHeader(const KdbRawSource& source, const KdbRawFileHeader& fileHeader,
                    KdbRawHeader& h, KdbRawLayout& layout) {
    h = KdbRawHeader();
    const uint8_t* a = source.Read(fileHeader.size, kKdbRawHeaderSize);
    if (!a)
        return Kdb_DBCorrupt;
    h.offset = fileHeader.size;
    h.language = fileHeader.language;
    h.entities = kdbio::Get(a + 0, 4);
    h.references = kdbio::Get(a + 4, 4);
    h.extensions = kdbio::Get(a + 8, 4);
    h.inactive = kdbio::Get(a + 12, 4);
    h.metrics = kdbio::Get(a + 16, 4);
    h.freeText = a[20] != 0;
    h.commentSize = kdbio::Get(a + 21, 4);
    h.linknameSize = kdbio::Get(a + 25, 4);
    h.macroSize = kdbio::Get(a + 29, 4);
    h.stringSize = kdbio::Get(a + 33, 4);
    h.lineWidth = a[37];
    h.columnWidth = a[38];
    h.refCountWidth = a[39];
    h.flagsWidth = a[40];
    // The padding after the string block is never read, so only the
    // sections up to the string block's end must lie inside the payload.
    if (!kdb_rLayout(h, layout) || layout.stringEnd > source.Size())
        return Kdb_DBCorrupt;
    return Kdb_Okay;
}

// Copies the string pool. An empty pool reads as the empty buffer and is accepted; a non-empty
// pool must end with a NUL.
int kdb_rReadStrings(const KdbRawSource& source, const KdbRawLayout& l, std::vector<char>& strings) {
    strings.clear();
    const uint8_t* p = source.Read(l.stringOffset, l.stringSize);
    if (!p)
        return Kdb_DBCorrupt;
    // Every string reference points inside the block; a block that ends with
    // a NUL guarantees each of them is terminated inside it.
    if (l.stringSize > 0 && p[l.stringSize - 1] != 0)
        return Kdb_DBCorrupt;
    strings.assign(p, p + l.stringSize);
    return Kdb_Okay;
}

namespace {

// Decodes one record at r using the layout's field offsets and widths, restoring the kind with OR.
// Nothing is range-checked here; see EntityInRange.
KdbRawEntity DecodeEntity(const uint8_t* r, const KdbRawLayout& l) {
    KdbRawEntity e;
    const int w = l.stringWidth;
    e.name = kdbio::Get(r, w);
    e.longname = kdbio::Get(r + w, w);
    e.uniquename = kdbio::Get(r + 2 * w, w);
    e.type = kdbio::Get(r + 3 * w, w);
    e.freetext = l.freeText ? kdbio::Get(r + 4 * w, w) : 0;
    e.kind = static_cast<int>(kdbio::Get(r + l.fieldKind, l.kindWidth) | l.entityKindBase);
    e.relationBits = kdbio::Get(r + l.fieldFlags, l.flagsWidth);
    e.parent = kdbio::Get(r + l.fieldParent, l.entityWidth);
    e.refCount = kdbio::Get(r + l.fieldRefCount, l.refCountWidth);
    e.firstRef = kdbio::Get(r + l.fieldFirstRef, l.firstRefWidth);
    e.firstMetric = kdbio::Get(r + l.fieldFirstMetric, l.firstMetricWidth);
    return e;
}

// String references may run from 0 to stringSize, where stringSize names the pool's last byte, its
// final NUL. The parent may run from 0 to the entity count. firstRef plus refCount must stay
// within the references, tested by subtraction so that the sum cannot wrap. firstMetric may equal
// the metric count for an entity with no values.
bool EntityInRange(const KdbRawEntity& e, const KdbRawLayout& l) {
    for (uint32_t text : {e.name, e.longname, e.uniquename, e.type, e.freetext})
        if (text > l.stringSize)
            return false;
    return e.parent <= l.entities && e.firstRef <= l.references &&
           e.refCount <= l.references - e.firstRef && e.firstMetric <= l.metrics;
}

}  // namespace

int kdb_rReadEntityRecords(const KdbRawSource& source, const KdbRawLayout& l,
                           std::vector<KdbRawEntity>& entities) {
    entities.clear();
    // For a layout that kdb_rLayout accepted, this product fits in 32 bits, since every section
    // ends below 0x7FFFFFFF.
    const uint8_t* p = source.Read(l.entityOffset, l.entities * l.entityRecordSize);
    if (!p)
        return Kdb_DBCorrupt;
    entities.reserve(l.entities);
    // Stops at the first out-of-range record; entities then holds the records decoded so far,
    // including that one.
    for (uint32_t i = 0; i < l.entities; ++i) {
        entities.push_back(DecodeEntity(p + uint64_t{i} * l.entityRecordSize, l));
        if (!EntityInRange(entities.back(), l))
            return Kdb_DBCorrupt;
    }
    return Kdb_Okay;
}

// Reads only the record at index. entity is filled even when the range check fails.
int kdb_rReadEntityRecord(const KdbRawSource& source, const KdbRawLayout& l, uint32_t index,
                          KdbRawEntity& entity) {
    if (index >= l.entities)
        return Kdb_DBCorrupt;
    const uint8_t* p = source.Read(l.entityOffset + index * l.entityRecordSize, l.entityRecordSize);
    if (!p)
        return Kdb_DBCorrupt;
    entity = DecodeEntity(p, l);
    return EntityInRange(entity, l) ? Kdb_Okay : Kdb_DBCorrupt;
}

// The range is checked again here because entity may come from any caller. Targets are 1-based
// with 0 for none. A target past the entity count stops decoding, keeping the references decoded
// so far.
int kdb_rReadReferences(const KdbRawSource& source, const KdbRawLayout& l, const KdbRawEntity& entity,
                        std::vector<KdbRawReference>& references) {
    references.clear();
    if (entity.firstRef > l.references || entity.refCount > l.references - entity.firstRef)
        return Kdb_DBCorrupt;
    const uint8_t* p = source.Read(l.referenceOffset + entity.firstRef * l.referenceRecordSize,
                                   entity.refCount * l.referenceRecordSize);
    if (!p)
        return Kdb_DBCorrupt;
    references.reserve(entity.refCount);
    for (uint32_t i = 0; i < entity.refCount; ++i) {
        const uint8_t* r = p + uint64_t{i} * l.referenceRecordSize;
        KdbRawReference reference;
        reference.kind = static_cast<int>(kdbio::Get(r, l.kindWidth) | l.referenceKindBase);
        r += l.kindWidth;
        reference.other = kdbio::Get(r, l.entityWidth);
        r += l.entityWidth;
        reference.line = static_cast<int>(kdbio::Get(r, l.lineWidth));
        r += l.lineWidth;
        reference.column = static_cast<int>(kdbio::Get(r, l.columnWidth));
        if (reference.other > l.entities)
            return Kdb_DBCorrupt;
        references.push_back(reference);
    }
    return Kdb_Okay;
}

// An entity's metrics run from its firstMetric to the next entity's firstMetric, or to the total
// for the last entity. Example: firstMetric 3 with the next entity at 7 gives 4 values, while a
// next value below 3 gives Kdb_DBCorrupt.
int kdb_rReadMetrics(const KdbRawSource& source, const KdbRawLayout& l, uint32_t index,
                     std::vector<int32_t>& values) {
    values.clear();
    KdbRawEntity entity, next;
    int status = kdb_rReadEntityRecord(source, l, index, entity);
    if (status)
        return status;
    uint32_t end = l.metrics;
    if (index + 1 < l.entities) {
        if ((status = kdb_rReadEntityRecord(source, l, index + 1, next)))
            return status;
        end = next.firstMetric;
    }
    if (end < entity.firstMetric)
        return Kdb_DBCorrupt;
    const uint32_t count = end - entity.firstMetric;
    const uint8_t* p = source.Read(l.metricOffset + entity.firstMetric * 4, count * 4);
    if (!p)
        return Kdb_DBCorrupt;
    for (uint32_t i = 0; i < count; ++i)
        values.push_back(static_cast<int32_t>(kdbio::Get(p + 4 * i, 4)));
    return Kdb_Okay;
}

int kdb_rReadExtensions(const KdbRawSource& source, const KdbRawLayout& l,
                        std::vector<KdbWRange>& extensions) {
    extensions.clear();
    const uint8_t* p = source.Read(l.extensionOffset, l.extensions * l.extensionRecordSize);
    if (!p)
        return Kdb_DBCorrupt;
    // Each record is a one-byte code followed by a line of lineWidth bytes.
    for (uint32_t i = 0; i < l.extensions; ++i, p += l.extensionRecordSize)
        extensions.push_back({p[0], static_cast<int>(kdbio::Get(p + 1, l.lineWidth))});
    return Kdb_Okay;
}

int kdb_rReadInactive(const KdbRawSource& source, const KdbRawLayout& l,
                      std::vector<KdbWRange>& regions) {
    regions.clear();
    const uint8_t* p = source.Read(l.inactiveOffset, l.inactive * l.inactiveRecordSize);
    if (!p)
        return Kdb_DBCorrupt;
    for (uint32_t i = 0; i < l.inactive; ++i, p += l.inactiveRecordSize)
        regions.push_back({static_cast<int>(kdbio::Get(p, l.lineWidth)),
                           static_cast<int>(kdbio::Get(p + l.lineWidth, l.lineWidth))});
    return Kdb_Okay;
}

// Reads entries until the section is used up. An entity number of 0 or above the count, or a
// truncated entry, gives Kdb_DBCorrupt. Indexes are returned 0-based.
int kdb_rReadLinknames(const KdbRawSource& source, const KdbRawLayout& l,
                       std::vector<std::pair<uint32_t, std::string>>& linknames) {
    linknames.clear();
    const uint8_t* p = source.Read(l.linknameOffset, l.linknameSize);
    if (!p)
        return Kdb_DBCorrupt;
    kdbio::Reader in(p, l.linknameSize);
    while (in.Left() > 0) {
        uint32_t entity = 0;
        std::string_view name;
        if (!in.Int(l.entityWidth, entity) || !in.CString(name) || entity < 1 || entity > l.entities)
            return Kdb_DBCorrupt;
        linknames.emplace_back(entity - 1, std::string(name));
    }
    return Kdb_Okay;
}

// Decodes the format written by EncodeComments into one list of comments per slot; a null or empty
// section is a valid empty table. It returns false for a truncated header, an invalid width, or
// tables larger than the section. It also returns false for slot ranges that decrease or pass the
// record count, and for a text that does not lie in the text area or end with a NUL there.
bool kdb_rCommentsDecode(const uint8_t* section, uint32_t size,
                         std::vector<std::vector<KdbRawComment>>& slots) {
    slots.clear();
    if (!section || size == 0)
        return true;
    kdbio::Reader in(section, size);
    uint32_t count = 0, records = 0, lengthWidth = 0, offsetWidth = 0, kindWidth = 0;
    if (!in.Int(4, count) || !in.Int(4, records) || !in.Int(1, lengthWidth) ||
        !in.Int(1, offsetWidth) || !in.Int(1, kindWidth))
        return false;
    if (!kdbio::ValidWidth(lengthWidth) || !kdbio::ValidWidth(offsetWidth) ||
        !kdbio::ValidWidth(kindWidth))
        return false;
    // The index width is not stored; it is derived from the record count exactly as the encoder
    // does.
    const int indexWidth = Width(records);
    const uint64_t recordSize = kindWidth + 1 + lengthWidth + offsetWidth;
    // Both tables are checked against what is left, in 64 bits, so the Int calls and the Skip
    // below cannot run past the section and need no test.
    if (uint64_t{count} * indexWidth + uint64_t{records} * recordSize > in.Left())
        return false;
    std::vector<uint32_t> first(count);
    for (uint32_t& index : first)
        in.Int(indexWidth, index);
    const uint8_t* entries = in.Here();
    in.Skip(records * recordSize);
    const uint8_t* texts = in.Here();
    const uint32_t textSize = static_cast<uint32_t>(in.Left());

    slots.resize(count);
    for (uint32_t g = 0; g < count; ++g) {
        // Slot g owns the records from first[g] up to the next slot's first record; the last slot
        // owns them up to the record count.
        const uint32_t end = g + 1 < count ? first[g + 1] : records;
        if (first[g] > end || end > records)
            return false;
        for (uint32_t k = first[g]; k < end; ++k) {
            kdbio::Reader entry(entries + k * recordSize, recordSize);
            uint32_t kind = 0, position = 0, length = 0, offset = 0;
            entry.Int(kindWidth, kind);
            entry.Int(1, position);
            entry.Int(lengthWidth, length);
            entry.Int(offsetWidth, offset);
            // length counts the NUL, so it is at least 1. The string is copied up to its first
            // NUL, which may come before length.
            if (length < 1 || offset > textSize || length > textSize - offset ||
                texts[offset + length - 1] != 0)
                return false;
            slots[g].push_back({static_cast<int>(kind), static_cast<int>(position),
                                std::string(reinterpret_cast<const char*>(texts + offset))});
        }
    }
    return true;
}

// ---------------------------------------------------------------------------
// Whole payload

int kdb_rDecode(const uint8_t* payload, uint32_t size, KdbRawRecords& records) {
    // Decodes a whole payload held in memory into records, in layout order, stopping at the first
    // failing status. Unlike kdb_rReadEntities, it copies every string and keeps parents as
    // 0-based indexes (-1 for none). It also includes references, metrics, comments and macros.
    records = KdbRawRecords();
    const KdbRawSource source = KdbRawSource::Memory(payload, size);
    KdbRawLayout l;
    int status;
    if ((status = kdb_rReadFileHeader(source, records.file)) ||
        (status = kdb_rReadHeader(source, records.file, records.header, l)) ||
        (status = kdb_rReadStrings(source, l, records.strings)))
        return status;
    // The lambda is used only after kdb_rReadEntityRecords has checked every reference against the
    // pool, which ends with a NUL. ref - 1 therefore lies inside the pool and the copy stops there
    // at the latest.
    auto text = [&](uint32_t ref) -> std::optional<std::string> {
        if (ref == 0)
            return std::nullopt;
        return std::string(records.strings.data() + ref - 1);
    };

    std::vector<KdbRawEntity> raw;
    if ((status = kdb_rReadEntityRecords(source, l, raw)))
        return status;
    for (uint32_t i = 0; i < raw.size(); ++i) {
        const KdbRawEntity& e = raw[i];
        KdbRawRecords::Entity entity;
        entity.name = text(e.name);
        entity.longname = text(e.longname);
        entity.uniquename = text(e.uniquename);
        entity.type = text(e.type);
        entity.freetext = text(e.freetext);
        entity.kind = e.kind;
        entity.relationBits = e.relationBits;
        entity.parent = static_cast<int>(e.parent) - 1;
        if ((status = kdb_rReadReferences(source, l, e, entity.references)) ||
            (status = kdb_rReadMetrics(source, l, i, entity.metrics)))
            return status;
        records.entities.push_back(std::move(entity));
    }
    std::vector<std::pair<uint32_t, std::string>> linknames;
    if ((status = kdb_rReadExtensions(source, l, records.extensions)) ||
        (status = kdb_rReadInactive(source, l, records.inactive)) ||
        (status = kdb_rReadLinknames(source, l, linknames)))
        return status;
    // Linkname indexes were checked against the entity count, and every entity has been appended
    // by now.
    for (auto& [index, name] : linknames)
        records.entities[index].linkname = std::move(name);

    // An empty comment or macro section reads as the static empty buffer; null here means the
    // section lies outside the payload.
    const uint8_t* comments = source.Read(l.commentOffset, l.commentSize);
    if (!comments || !kdb_rCommentsDecode(comments, l.commentSize, records.comments))
        return Kdb_DBCorrupt;
    const uint8_t* macros = source.Read(l.macroOffset, l.macroSize);
    bool corrupt = false;
    // The decoded macro table is owned by records.macros and released with macroExpStoreFree.
    records.macros = {macroExpDecode(macros, l.macroSize, &corrupt), macroExpStoreFree};
    return !macros || corrupt ? Kdb_DBCorrupt : Kdb_Okay;
}

// ---------------------------------------------------------------------------
// Records of a stored file

int kdb_rFileHeaderRead(KdbBlock* block, KdbRawFileHeader& header) {
    return kdb_rReadFileHeader(KdbRawSource::Block(block), header);
}

// Only version-3 stores require the exact data version of the file's language: an older version
// gives Kdb_DBOldVersion and a newer one Kdb_DBUnknownVersion. Other stores accept any version.
int kdb_rFileVersionCheck(const KdbRawFileHeader& header, KdbStore* store) {
    if (!kdb_sDbIsV3(store))
        return Kdb_Okay;
    const uint32_t expected = kdb_fDataVersionOfLanguage(header.language);
    if (header.version < expected)
        return Kdb_DBOldVersion;
    if (header.version > expected)
        return Kdb_DBUnknownVersion;
    return Kdb_Okay;
}

// Reads the raw header of a stored file. The layout is built only for the range checks and then
// dropped.
int kdb_rHeaderRead(const KdbRawFileHeader& fileHeader, KdbBlock* block, KdbRawHeader& header) {
    KdbRawLayout layout;
    return kdb_rReadHeader(KdbRawSource::Block(block), fileHeader, header, layout);
}

namespace {

KdbRawSource SourceOf(const KdbFile* file) {
    return KdbRawSource::Block(file ? file->block : nullptr);
}

// record must be an element of its own file's entities, since its index is its distance from the
// start of that vector.
uint32_t IndexOf(const KdbFEntity* record) {
    return static_cast<uint32_t>(record - record->file->entities.data());
}

// The reference and metric queries below answer only for records of a file marked decoded.
bool Decoded(const KdbFEntity* record) {
    return record && record->file && record->file->decoded;
}

// Decodes once, for every record of a decoded file, its references and the
// range of its metric values, with what kdb_rReadEntityRecord,
// kdb_rReadReferences and kdb_rReadMetrics would find wrong with each.
// False, with nothing kept, when the block cannot be read.
bool DecodeRefs(KdbFile* file) {
    // Runs once per file. A failed run stores nothing and leaves refsDecoded false, so the next
    // call tries again.
    if (file->refsDecoded)
        return true;
    const KdbRawSource source = SourceOf(file);
    const KdbRawLayout& l = file->layout;
    const uint32_t count = static_cast<uint32_t>(file->entities.size());
    std::vector<KdbRawEntity> records(count);
    std::vector<KdbRawEntityRefs> shares(count);
    // Decodes as many records as the file holds entities; a file holding more entities than the
    // layout counts is refused.
    const uint8_t* p = source.Read(l.entityOffset, count * l.entityRecordSize);
    if (!p || count > l.entities)
        return false;
    for (uint32_t i = 0; i < count; ++i) {
        records[i] = DecodeEntity(p + uint64_t{i} * l.entityRecordSize, l);
        shares[i].recordValid = EntityInRange(records[i], l);
    }
    std::vector<KdbRawReference> refs;
    std::vector<KdbRawReference> own;
    // References of valid records are concatenated into one list. Each record's first and count
    // locate its share in that list, not its position on disk.
    for (uint32_t i = 0; i < count; ++i) {
        if (!shares[i].recordValid)
            continue;
        shares[i].refsValid = kdb_rReadReferences(source, l, records[i], own) == Kdb_Okay;
        if (!shares[i].refsValid)
            continue;
        shares[i].first = static_cast<uint32_t>(refs.size());
        shares[i].count = static_cast<uint32_t>(own.size());
        refs.insert(refs.end(), own.begin(), own.end());
    }
    // Metric ranges follow kdb_rReadMetrics: a range ends at the next record's firstMetric, or at
    // the total for the layout's last entity, and needs the next record to be valid. When the file
    // holds fewer entities than the layout, its last record gets no range.
    for (uint32_t i = 0; i < count; ++i) {
        const bool nextValid = i + 1 >= l.entities || (i + 1 < count && shares[i + 1].recordValid);
        const uint32_t end = i + 1 < l.entities ? (i + 1 < count ? records[i + 1].firstMetric : 0) : l.metrics;
        if (!shares[i].recordValid || !nextValid || end < records[i].firstMetric)
            continue;
        shares[i].firstMetric = records[i].firstMetric;
        shares[i].metricCount = end - records[i].firstMetric;
        shares[i].metricsValid =
            source.Read(l.metricOffset + shares[i].firstMetric * 4, shares[i].metricCount * 4) != nullptr;
    }
    std::vector<int32_t> metrics;
    // All values are cached when there are any and the section can be read. Otherwise the list
    // stays empty and kdb_rEntityMetricSlot reads single values from the block.
    const bool metricsFit = l.metrics > 0 && l.metrics <= UINT32_MAX / 4;
    if (const uint8_t* m = metricsFit ? source.Read(l.metricOffset, l.metrics * 4) : nullptr) {
        metrics.resize(l.metrics);
        for (uint32_t i = 0; i < l.metrics; ++i)
            metrics[i] = static_cast<int32_t>(kdbio::Get(m + uint64_t{i} * 4, 4));
    }
    file->entityRefs = std::move(shares);
    file->refs = std::move(refs);
    file->metricValues = std::move(metrics);
    file->refsDecoded = true;
    return true;
}

// Appends the record's cached references whose line and column match, with -1 matching anything.
// Targets become pointers into the file's entities, null for 0, and the record itself is the
// referencing side.
void AppendReferences(KdbFEntity* record, std::vector<KdbFReference>& references, int line, int column) {
    KdbFile* file = record->file;
    const KdbRawEntityRefs& share = file->entityRefs[IndexOf(record)];
    for (uint32_t k = share.first; k < share.first + share.count; ++k) {
        const KdbRawReference& r = file->refs[k];
        if ((line == -1 || r.line == line) && (column == -1 || r.column == column))
            references.push_back({file, r.kind, r.other ? &file->entities[r.other - 1] : nullptr, record,
                                  r.line, r.column});
    }
}

}  // namespace

// Builds the file's entity records from its block: strings into file->strings, then one KdbFEntity
// per raw record, then the linkname map. Name fields point into file->strings and parents into
// file->entities, so neither vector may be reallocated while the records are in use. Returns
// Kdb_DBCorrupt for a null file or an invalid header, and otherwise the first failing read's
// status.
int kdb_rReadEntities(KdbFile* file) {
    if (!file || !file->header.IsValid())
        return Kdb_DBCorrupt;
    const KdbRawSource source = SourceOf(file);
    const KdbRawLayout& l = file->layout;
    std::vector<KdbRawEntity> raw;
    std::vector<std::pair<uint32_t, std::string>> linknames;
    int status;
    if ((status = kdb_rReadStrings(source, l, file->strings)) ||
        (status = kdb_rReadEntityRecords(source, l, raw)) ||
        (status = kdb_rReadLinknames(source, l, linknames)))
        return status;

    const char* strings = file->strings.data();
    auto text = [strings](uint32_t ref) { return ref ? strings + ref - 1 : nullptr; };
    const KdbFdbHooks& hooks = kdb_fHooks();
    // The entity vector is sized in full before the loop, so parent pointers to later entities are
    // already stable addresses.
    file->entities.assign(raw.size(), KdbFEntity());
    for (size_t i = 0; i < raw.size(); ++i) {
        const KdbRawEntity& e = raw[i];
        KdbFEntity& record = file->entities[i];
        record.file = file;
        record.name = text(e.name);
        record.longname = text(e.longname);
        record.uniquename = text(e.uniquename);
        record.type = text(e.type);
        record.freetext = text(e.freetext);
        record.kind = e.kind;
        record.relationBits = e.relationBits;
        record.parent = e.parent ? &file->entities[e.parent - 1] : nullptr;
        // Known files are named by their absolute path.
        if (kdb_kIsFile(record.kind) && !kdb_kIsUnknown(record.kind)) {
            // The stored long name, or the name when there is none, is resolved through the file's
            // database. An empty stored value leaves longname unchanged.
            const char* stored = record.longname ? record.longname : record.name;
            if (stored && *stored)
                record.longname = kdb_fFileAllocString(
                    file, kdb_fAbsName(file->fdb, stored).c_str(), 0);
        }
        // The optional display-case hook runs on each record after its names are set.
        if (hooks.displayCase)
            hooks.displayCase(&record);
    }
    // Linknames are keyed by the record's address in file->entities.
    for (auto& [index, name] : linknames)
        file->linknames[&file->entities[index]] = std::move(name);
    return Kdb_Okay;
}

// Returns every reference of record, unfiltered. For a record of a file that is not decoded, the
// list is empty and the status 0; for unreadable or damaged data, the status is Kdb_DBCorrupt.
int kdb_rEntityReferences(KdbFEntity* record, std::vector<KdbFReference>& references) {
    references.clear();
    int status = Kdb_Okay;
    uint32_t count = 0;
    if (kdb_rEntityRawReferences(record, &count, &status)) {
        references.reserve(count);
        AppendReferences(record, references, -1, -1);
    }
    return status;
}

// Returns the record's decoded references as a pointer into the file's cached list, valid until
// that list changes, with their count. It returns null with status 0 when the record's file is not
// decoded. It returns null with Kdb_DBCorrupt when the block cannot be read or when this record or
// its references failed the range checks.
const KdbRawReference* kdb_rEntityRawReferences(KdbFEntity* record, uint32_t* count, int* status) {
    *count = 0;
    *status = Kdb_Okay;
    if (!Decoded(record))
        return nullptr;
    if (!DecodeRefs(record->file)) {
        *status = Kdb_DBCorrupt;
        return nullptr;
    }
    const KdbRawEntityRefs& share = record->file->entityRefs[IndexOf(record)];
    if (!share.recordValid || !share.refsValid) {
        *status = Kdb_DBCorrupt;
        return nullptr;
    }
    *count = share.count;
    return record->file->refs.data() + share.first;
}

// Returns all references of a decoded file in entity order, filtered by line and column (-1 for
// any). Any out-of-range record fails the whole call before anything is appended. A record whose
// references failed stops the call with Kdb_DBCorrupt and keeps what was already appended.
int kdb_rFileReferences(KdbFile* file, std::vector<KdbFReference>& references, int line,
                        int column) {
    references.clear();
    if (!file || !file->decoded)
        return Kdb_Okay;
    if (!DecodeRefs(file))
        return Kdb_DBCorrupt;
    for (const KdbRawEntityRefs& share : file->entityRefs)
        if (!share.recordValid)
            return Kdb_DBCorrupt;
    // Space is reserved only for an unfiltered request, whose size is known in advance.
    if (line == -1 && column == -1)
        references.reserve(file->refs.size());
    for (size_t i = 0; i < file->entities.size(); ++i) {
        if (!file->entityRefs[i].refsValid)
            return Kdb_DBCorrupt;
        AppendReferences(&file->entities[i], references, line, column);
    }
    return Kdb_Okay;
}

// Rereads the record from the block instead of the cache. It returns 0 when the file is not
// decoded or the record cannot be read, so a failure looks like no bits.
uint32_t kdb_rEntityRelationBits(KdbFEntity* record) {
    if (!Decoded(record))
        return 0;
    KdbRawEntity entity;
    if (kdb_rReadEntityRecord(SourceOf(record->file), record->file->layout, IndexOf(record), entity))
        return 0;
    return entity.relationBits;
}

// Returns the value at 0-based slot in the record's metric range. The result is 0 for a file that
// is not decoded, a negative or too large slot, or an unreadable range, so 0 also stands for every
// failure.
int32_t kdb_rEntityMetricSlot(KdbFEntity* record, int slot) {
    if (!Decoded(record) || slot < 0 || !DecodeRefs(record->file))
        return 0;
    const KdbRawEntityRefs& share = record->file->entityRefs[IndexOf(record)];
    if (!share.metricsValid || static_cast<uint32_t>(slot) >= share.metricCount)
        return 0;
    const uint32_t at = share.firstMetric + static_cast<uint32_t>(slot);
    // The cached values are used when DecodeRefs could read the whole metric section; otherwise
    // the single value is read from the block.
    if (at < record->file->metricValues.size())
        return record->file->metricValues[at];
    const uint8_t* p = SourceOf(record->file).Read(record->file->layout.metricOffset + at * 4, 4);
    return p ? static_cast<int32_t>(kdbio::Get(p, 4)) : 0;
}

// Maps a metric to the record's slot through its kind's metric class, whose positions hold 1-based
// slots, 0 meaning the kind has no such metric. Example: positions[index] of 3 reads slot 2, the
// third value. Metric indexes outside 1 to KDB_METRIC_SLOTS - 1 and kinds without a class give 0.
int32_t kdb_rEntityMetric(KdbFEntity* record, KdbMetric* metric) {
    KdbMetricClass* metricClass = nullptr;
    if (!record || !metric || !kdb_kMetricClass(record->kind, &metricClass) || !metricClass ||
        metric->index < 1 || metric->index >= KDB_METRIC_SLOTS)
        return 0;
    const int slot = metricClass->positions[metric->index];
    return slot > 0 ? kdb_rEntityMetricSlot(record, slot - 1) : 0;
}

// Fills two parallel lists, extension codes and lines, and returns their length. A null file or an
// unreadable section gives 0 with both lists empty.
int kdb_rExtensions(KdbFile* file, std::vector<int>& codes, std::vector<int>& lines) {
    codes.clear();
    lines.clear();
    if (!file)
        return 0;
    std::vector<KdbWRange> extensions;
    if (kdb_rReadExtensions(SourceOf(file), file->layout, extensions))
        return 0;
    for (const KdbWRange& extension : extensions) {
        codes.push_back(extension.first);
        lines.push_back(extension.second);
    }
    return static_cast<int>(extensions.size());
}

// Returns the inactive ranges and their count; on failure the list is emptied and the count is 0.
int kdb_rInactive(KdbFile* file, std::vector<KdbWRange>& regions) {
    regions.clear();
    if (!file || kdb_rReadInactive(SourceOf(file), file->layout, regions))
        regions.clear();
    return static_cast<int>(regions.size());
}

// A line is inactive when it lies in a region, both ends included. A record without a file counts
// every line as active. The regions are reread on every call.
bool kdb_rLineIsActive(KdbFEntity* record, int line) {
    if (!record || !record->file)
        return true;
    std::vector<KdbWRange> regions;
    kdb_rInactive(record->file, regions);
    for (const KdbWRange& region : regions)
        if (region.first <= line && line <= region.second)
            return false;
    return true;
}

// Points section at the block's macro bytes and sets their size. It returns false with null and 0
// for a null file, an empty section or a failed read. The bytes come from the store's read path
// and so may last only until the next read on that store.
bool kdb_rMacroSection(KdbFile* file, const uint8_t** section, uint32_t* size) {
    *section = nullptr;
    *size = 0;
    if (!file || file->layout.macroSize == 0)
        return false;
    const uint8_t* p = SourceOf(file).Read(file->layout.macroOffset, file->layout.macroSize);
    if (!p)
        return false;
    *section = p;
    *size = file->layout.macroSize;
    return true;
}

// Gives the comment section's offset and size within the payload without reading or checking the
// bytes. It returns false with zeros for a null file or an empty section.
bool kdb_rCommentSection(KdbFile* file, uint32_t* offset, uint32_t* size) {
    *offset = 0;
    *size = 0;
    if (!file || file->layout.commentSize == 0)
        return false;
    *offset = file->layout.commentOffset;
    *size = file->layout.commentSize;
    return true;
}
