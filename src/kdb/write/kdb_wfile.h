// What the analysis writer collects about one source file before it is
// encoded into a PARSE payload (kdb_raw).
//
// The writer fills a KdbWFile while an analyzer reports a file's entities,
// references and per-file facts; at the file's end kdb_rWriteFile turns it
// into the payload in one step. Everything here lives and dies with one file.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct MacroExpStore;

// The per-file string pool: each distinct string once, NUL-terminated, at a
// 1-based offset. Its buffer becomes the payload's string block byte for byte.
class StringBlock {
public:
    // Offset of the string (added when new); 0 for a null string.
    uint32_t Add(const char* text);
    // The string at a 1-based offset, or null when the offset is out of range.
    const char* Lookup(uint32_t offset) const;

    uint32_t Used() const { return static_cast<uint32_t>(buffer_.size()); }
    const char* Data() const { return buffer_.data(); }
    // The buffer's capacity: 1000 at first, doubled until a new string fits.
    size_t Capacity() const { return capacity_; }

private:
    std::vector<char> buffer_;
    size_t capacity_ = 0;
    std::map<std::string, uint32_t, std::less<>> offsets_;
};

struct KdbWEntity;

// One side of a written reference, held by the entity on that side.
struct KdbWReference {
    int kind = 0;                  // reference kind id (the inverse on the other side)
    KdbWEntity* other = nullptr;   // entity at the other end
    int line = 0;
    int column = 0;
};

struct KdbWEntity {
    uint32_t name = 0;        // string-pool offsets, 0 for none
    uint32_t longname = 0;
    uint32_t uniquename = 0;
    uint32_t type = 0;
    uint32_t freetext = 0;    // set at the file's end
    std::optional<std::string> linkname;
    int index = 0;            // creation position in the file, from 0
    int kind = 0;
    uint32_t relationBits = 0;
    KdbWEntity* parent = nullptr;
    std::vector<KdbWReference> references;   // in the order written
    std::vector<int32_t> metrics;            // one slot per metric of the kind's class
};

// One comment attached to an entity record (comment association).
struct KdbWComment {
    int kind = 0;        // reference kind id the comment was found under
    int position = 0;    // 1 after, 2 before
    std::string text;
};

// The comments of a file: one slot per entity record number, each slot in
// the order its comments are stored.
struct KdbWCommentTable {
    std::vector<std::vector<KdbWComment>> slots;
    const StringBlock* strings = nullptr;   // names of the records, for traces
};

struct KdbWRange {
    int first = 0;
    int second = 0;
};

struct KdbWFile {
    KdbWFile();
    ~KdbWFile();
    KdbWFile(const KdbWFile&) = delete;
    KdbWFile& operator=(const KdbWFile&) = delete;

    std::string path;
    std::string library;
    int dialect = 0;
    int language = 0;           // language bit of the file
    uint32_t dataVersion = 0;   // expected for the language
    uint32_t modTime = 0;
    uint32_t analysisTime = 0;
    bool system = false;        // stored as PARSE SYSTEM

    std::deque<KdbWEntity> entities;          // creation order; addresses stay put
    std::vector<KdbWRange> extensions;        // (code, line)
    std::vector<KdbWRange> inactive;          // (first line, last line)
    std::unique_ptr<KdbWCommentTable> comments;  // null: no comment section
    MacroExpStore* macros = nullptr;          // made on the first expansion; consumed by encoding
    bool freeTextFlag = false;
    StringBlock strings;
};
