/*
 * Interns a file's strings, each distinct one once with its NUL, at a 1-based offset that Lookup
 * maps back to the text; the file's destructor frees its macro store.
 */
#include "kdb/write/kdb_wfile.h"

#include "kdb/model/kdb_macro.h"

#include <cstring>

uint32_t StringBlock::Add(const char* text) {
    if (!text)
        return 0;
    auto found = offsets_.find(std::string_view(text));
    if (found != offsets_.end())
        return found->second;
    size_t length = std::strlen(text) + 1;
    if (capacity_ == 0)
        capacity_ = 1000;
    while (buffer_.size() + length > capacity_)
        capacity_ *= 2;
    buffer_.reserve(capacity_);
    // Offsets are 1-based so 0 can mean no string: the first string "ab" takes 3 bytes at offset
    // 1, and the next starts at 4.
    uint32_t offset = static_cast<uint32_t>(buffer_.size()) + 1;
    buffer_.insert(buffer_.end(), text, text + length);
    offsets_.emplace(text, offset);
    return offset;
}

const char* StringBlock::Lookup(uint32_t offset) const {
    if (offset < 1 || offset > buffer_.size())
        return nullptr;
    return buffer_.data() + offset - 1;
}

KdbWFile::KdbWFile() = default;

KdbWFile::~KdbWFile() {
    macroExpStoreFree(macros);
}
