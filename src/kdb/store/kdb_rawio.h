// Bounds-checked cursors over payload bytes, shared by the per-file record
// codec and the macro-expansion store.
//
// The writer appends big-endian integers of a chosen width (1-4) and
// NUL-terminated strings; the reader takes them back and answers false
// instead of reading past its end, so a damaged payload is reported as
// corrupt rather than read out of bounds.
#pragma once

#include "kdb/store/kdb_store.h"

#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace kdbio {

// The store's integer coding: minimal width of a value (1-4), big-endian
// decoding and encoding of 1 to 4 bytes.
inline int Width(uint32_t value) { return kdb_sIntWidth(value); }
inline bool ValidWidth(int width) { return width >= 1 && width <= 4; }
inline uint32_t Get(const uint8_t* p, int width) { return kdb_sDecodeInt(p, width); }
inline void Put(uint8_t* p, uint32_t value, int width) { kdb_sEncodeInt(value, p, width); }

class Writer {
public:
    explicit Writer(std::vector<uint8_t>& out) : out_(out) {}
    void Int(uint32_t value, int width) {
        size_t at = out_.size();
        out_.resize(at + width);
        Put(out_.data() + at, value, width);
    }
    void Bytes(const void* data, size_t size) {
        const uint8_t* p = static_cast<const uint8_t*>(data);
        out_.insert(out_.end(), p, p + size);
    }
    void CString(std::string_view text) {
        Bytes(text.data(), text.size());
        out_.push_back(0);
    }
    size_t Size() const { return out_.size(); }

private:
    std::vector<uint8_t>& out_;
};

class Reader {
public:
    Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool Int(int width, uint32_t& value) {
        if (!ValidWidth(width) || size_ - pos_ < static_cast<size_t>(width))
            return false;
        value = Get(data_ + pos_, width);
        pos_ += width;
        return true;
    }
    // A NUL-terminated string that ends inside the data.
    bool CString(std::string_view& text) {
        const void* end = pos_ < size_ ? std::memchr(data_ + pos_, 0, size_ - pos_) : nullptr;
        if (!end)
            return false;
        size_t length = static_cast<const uint8_t*>(end) - (data_ + pos_);
        text = std::string_view(reinterpret_cast<const char*>(data_ + pos_), length);
        pos_ += length + 1;
        return true;
    }
    bool Skip(size_t count) {
        if (size_ - pos_ < count)
            return false;
        pos_ += count;
        return true;
    }
    size_t Pos() const { return pos_; }
    size_t Left() const { return size_ - pos_; }
    const uint8_t* Here() const { return data_ + pos_; }

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

// A NUL-terminated string at offset inside [data, data + size), or false.
inline bool StringAt(const uint8_t* data, size_t size, size_t offset, std::string_view& text) {
    if (offset >= size)
        return false;
    const void* end = std::memchr(data + offset, 0, size - offset);
    if (!end)
        return false;
    text = std::string_view(reinterpret_cast<const char*>(data + offset),
                            static_cast<const uint8_t*>(end) - (data + offset));
    return true;
}

}  // namespace kdbio
