// Builds analysis writer contexts for the database tests.
#pragma once

#include "kdb/write/kdb_raw.h"
#include "kdb/write/kdb_wfile.h"

#include <string>

namespace kdbtest {

// Builds a writer context in the shape the analysis writer leaves it.
struct FileBuilder {
    // The context that Entity and Reference fill and that Encode passes to kdb_rWriteFile.
    KdbWFile file;

    // The data version and both times are fixed, so the same calls produce the same payload on
    // every run.
    explicit FileBuilder(int language = 2, const std::string& path = "src/a.c") {
        file.path = path;
        file.language = language;
        file.dataVersion = 0x130049;
        file.modTime = 1700000000;
        file.analysisTime = 1700000100;
    }

    KdbWEntity& Entity(const char* name, const char* longname, int kind,
                       KdbWEntity* parent = nullptr, const char* unique = nullptr,
                       const char* type = nullptr) {
        KdbWEntity& entity = file.entities.emplace_back();
        // The index is the entity's position in file.entities, taken just after the append, so the
        // first entity gets 0.
        entity.index = static_cast<int>(file.entities.size()) - 1;
        entity.name = file.strings.Add(name);
        entity.longname = file.strings.Add(longname);
        entity.uniquename = file.strings.Add(unique);
        entity.type = file.strings.Add(type);
        entity.kind = kind;
        entity.parent = parent;
        return entity;
    }

    // The reference is recorded on both ends: from gets kind pointing at to, and to gets inverse
    // pointing back, at the same line and column; bits are OR-ed in, so repeated calls accumulate.
    void Reference(KdbWEntity& from, KdbWEntity& to, int kind, int inverse, int line, int column,
                   uint32_t bits = 0, uint32_t inverseBits = 0) {
        from.references.push_back({kind, &to, line, column});
        to.references.push_back({inverse, &from, line, column});
        from.relationBits |= bits;
        to.relationBits |= inverseBits;
    }

    // Encode serializes the state at the time of the call, so further Entity or Reference calls
    // need a new Encode.
    std::vector<uint8_t> Encode() {
        std::vector<uint8_t> payload;
        kdb_rWriteFile(file, payload);
        return payload;
    }
};

// The layout of an encoded payload (empty when its headers do not read).
inline KdbRawLayout LayoutOf(const std::vector<uint8_t>& payload) {
    KdbRawFileHeader fileHeader;
    KdbRawHeader header;
    KdbRawLayout layout;
    const KdbRawSource source =
        KdbRawSource::Memory(payload.data(), static_cast<uint32_t>(payload.size()));
    // A nonzero result from either header read gives a default layout.
    if (kdb_rReadFileHeader(source, fileHeader) || kdb_rReadHeader(source, fileHeader, header, layout))
        return KdbRawLayout();
    return layout;
}

}  // namespace kdbtest
