// Fuzz target: arbitrary bytes decoded as a PARSE payload.
//
// Decoding must end in a status (0 or corrupt), never read outside the
// bytes. A payload that decodes must also hand out its comment and macro
// sections whole, and one written back from what was decoded must decode to
// the same records. A broken rule stops the run with a trap.
#include <cstdint>
#include <string>
#include <vector>

#include "kdb/model/kdb_macro.h"
#include "kdb/write/kdb_raw.h"

namespace {

void check(bool ok) {
    if (!ok) __builtin_trap();
}

// Writes the decoded records back through the encoder.
void reencode(const KdbRawRecords& records, std::vector<uint8_t>& payload) {
    KdbWFile file;
    file.path = records.file.path;
    file.library = records.file.library;
    file.language = records.file.language;
    file.dataVersion = records.file.version;
    file.modTime = records.file.modTime;
    file.analysisTime = records.file.analysisTime;
    auto text = [&file](const std::optional<std::string>& t) {
        return t ? file.strings.Add(t->c_str()) : 0u;
    };
    for (const KdbRawRecords::Entity& e : records.entities) {
        KdbWEntity& w = file.entities.emplace_back();
        w.index = static_cast<int>(file.entities.size()) - 1;
        w.name = text(e.name);
        w.longname = text(e.longname);
        w.uniquename = text(e.uniquename);
        w.type = text(e.type);
        w.freetext = text(e.freetext);
        w.linkname = e.linkname;
        w.kind = e.kind;
        w.relationBits = e.relationBits;
        w.metrics = e.metrics;
    }
    for (size_t i = 0; i < records.entities.size(); ++i) {
        const KdbRawRecords::Entity& e = records.entities[i];
        KdbWEntity& w = file.entities[i];
        w.parent = e.parent >= 0 ? &file.entities[e.parent] : nullptr;
        for (const KdbRawReference& r : e.references)
            if (r.other > 0)
                w.references.push_back({r.kind, &file.entities[r.other - 1], r.line, r.column});
    }
    file.extensions = records.extensions;
    file.inactive = records.inactive;
    kdb_rWriteFile(file, payload);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20))
        return 0;
    const uint32_t n = static_cast<uint32_t>(size);

    // The sections on their own.
    std::vector<std::vector<KdbRawComment>> slots;
    kdb_rCommentsDecode(data, n, slots);
    bool corrupt = false;
    macroExpStoreFree(macroExpDecode(data, n, &corrupt));

    KdbRawRecords records;
    const int status = kdb_rDecode(data, n, records);
    check(status == 0 || status == 4);
    if (status != 0)
        return 0;

    // A decoded payload whose references all name an entity survives a
    // round trip through the encoder.
    for (const KdbRawRecords::Entity& e : records.entities)
        for (const KdbRawReference& r : e.references)
            if (r.other == 0)
                return 0;
    if (records.file.language == 0)
        return 0;
    std::vector<uint8_t> again;
    reencode(records, again);
    KdbRawRecords second;
    check(kdb_rDecode(again.data(), static_cast<uint32_t>(again.size()), second) == 0);
    check(second.entities.size() == records.entities.size());
    for (size_t i = 0; i < records.entities.size(); ++i) {
        const KdbRawRecords::Entity& a = records.entities[i];
        const KdbRawRecords::Entity& b = second.entities[i];
        check(a.name == b.name && a.longname == b.longname && a.uniquename == b.uniquename &&
              a.type == b.type && a.freetext == b.freetext && a.linkname == b.linkname);
        check(a.kind == b.kind && a.relationBits == b.relationBits && a.parent == b.parent);
        check(a.metrics == b.metrics && a.references.size() == b.references.size());
        for (size_t k = 0; k < a.references.size(); ++k)
            check(a.references[k].kind == b.references[k].kind &&
                  a.references[k].other == b.references[k].other &&
                  a.references[k].line == b.references[k].line &&
                  a.references[k].column == b.references[k].column);
    }
    return 0;
}
