// Payload helpers of the per-database objects (snapshots, stored files,
// dependency records, architectures, blobs): whole-payload reads, 4-byte
// big-endian fields, length-prefixed texts and packed text fields.
//
// The reading cursor never reads past its end: a field that does not fit
// makes it fail, and a failed cursor stays failed, so a decoder can read
// all its fields and test once at the end.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "kdb/store/kdb_packed.h"
#include "kdb/store/kdb_status.h"
#include "kdb/store/kdb_store.h"

namespace kdbpayload {

// The whole payload of a block, copied out of the store's shared read buffer;
// false (and empty) when it cannot be read.
inline bool Read(KdbBlock* block, std::string& out) {
  out.clear();
  if (!block) return false;
  int size = kdb_sBlockSize(block);
  if (size <= 0) return size == 0;
  const unsigned char* bytes = kdb_sBlockRead(block, 0, size);
  if (!bytes) return false;
  out.assign(reinterpret_cast<const char*>(bytes), static_cast<size_t>(size));
  return true;
}

// The text of a 4-byte length at `at` and its bytes right after, read from
// the block without reading the rest of the payload; empty when it does not
// fit the block.
inline std::string TextAt(KdbBlock* block, int at) {
  int size = block ? kdb_sBlockSize(block) : 0;
  if (at < 0 || size - at < 4) return {};
  const unsigned char* head = kdb_sBlockRead(block, at, 4);
  if (!head) return {};
  uint32_t n = kdb_sDecodeInt(head, 4);
  if (n == 0 || n > static_cast<uint32_t>(size - at - 4)) return {};
  const unsigned char* bytes = kdb_sBlockRead(block, at + 4, static_cast<int>(n));
  return bytes ? std::string(reinterpret_cast<const char*>(bytes), n) : std::string();
}

inline void PutByte(std::string& out, int value) { out += static_cast<char>(value & 0xFF); }

inline void PutInt(std::string& out, uint32_t value) {
  unsigned char b[4];
  kdb_sEncodeInt(value, b, 4);
  out.append(reinterpret_cast<const char*>(b), 4);
}

// A 4-byte length followed by the bytes.
inline void PutText(std::string& out, std::string_view text) {
  PutInt(out, static_cast<uint32_t>(text.size()));
  out.append(text);
}

class Cursor {
 public:
  explicit Cursor(std::string_view data) : data_(data) {}

  bool Ok() const { return ok_; }
  size_t Pos() const { return pos_; }
  size_t Left() const { return ok_ ? data_.size() - pos_ : 0; }

  int Byte() {
    if (!Need(1)) return 0;
    return static_cast<unsigned char>(data_[pos_++]);
  }
  uint32_t Int() {
    if (!Need(4)) return 0;
    uint32_t v = kdb_sDecodeInt(reinterpret_cast<const unsigned char*>(data_.data() + pos_), 4);
    pos_ += 4;
    return v;
  }
  std::string Bytes(size_t n) {
    if (!Need(n)) return {};
    std::string s(data_.substr(pos_, n));
    pos_ += n;
    return s;
  }
  std::string Text() { return Bytes(Int()); }
  // A packed text field; a field that does not fit, or of an unknown
  // packing, fails the cursor. A stream that does not inflate reads as an
  // empty text.
  std::string Packed() {
    std::string text;
    int used = 0;
    if (!ok_ ||
        kdbPackedTextRead(reinterpret_cast<const unsigned char*>(data_.data() + pos_),
                          static_cast<int>(data_.size() - pos_), &text, &used) != Kdb_Okay) {
      ok_ = false;
      return {};
    }
    pos_ += static_cast<size_t>(used);
    return text;
  }

 private:
  bool Need(size_t n) {
    if (!ok_ || data_.size() - pos_ < n) ok_ = false;
    return ok_;
  }

  std::string_view data_;
  size_t pos_ = 0;
  bool ok_ = true;
};

}  // namespace kdbpayload
