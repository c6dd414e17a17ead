/*
 * Bounds-checked payload reading and appending writing over the store's big-endian integer coding.
 * Each reader method checks the remaining bytes before moving its position, so a failed read
 * leaves the position unchanged. The writer grows its vector without limit.
 */
#include "kdb/store/kdb_pcoding.h"

#include <cstring>

#include "kdb/store/kdb_store.h"

int kdbPayloadIntWidth(uint32_t value) { return kdb_sIntWidth(value); }

bool KdbPayloadReader::readInt(int width, uint32_t& value) {
  value = 0;
  // Bytes 0x01 0x02 at width 2 read as 258. On failure value stays 0.
  if (width < 1 || width > 4 || remaining() < static_cast<size_t>(width)) return false;
  value = kdb_sDecodeInt(data_ + pos_, width);
  pos_ += width;
  return true;
}

bool KdbPayloadReader::readBytes(size_t n, const unsigned char*& bytes) {
  if (remaining() < n) return false;
  bytes = data_ + pos_;
  pos_ += n;
  return true;
}

bool KdbPayloadReader::readText(size_t n, std::string& text) {
  const unsigned char* bytes = nullptr;
  if (!readBytes(n, bytes)) return false;
  text.assign(reinterpret_cast<const char*>(bytes), n);
  return true;
}

bool KdbPayloadReader::readCString(std::string& text) {
  // The NUL must lie within the remaining bytes. The text excludes it, but the position steps past
  // it: "ab\0" advances 3.
  const void* nul = std::memchr(data_ + pos_, 0, remaining());
  if (!nul) return false;
  size_t n = static_cast<const unsigned char*>(nul) - (data_ + pos_);
  text.assign(reinterpret_cast<const char*>(data_ + pos_), n);
  pos_ += n + 1;
  return true;
}

void KdbPayloadWriter::putInt(uint32_t value, int width) {
  // A width outside 1-4 appends nothing and reports nothing.
  if (width < 1 || width > 4) return;
  unsigned char bytes[4];
  kdb_sEncodeInt(value, bytes, width);
  buf_.insert(buf_.end(), bytes, bytes + width);
}

void KdbPayloadWriter::putBytes(const void* bytes, size_t n) {
  const auto* p = static_cast<const unsigned char*>(bytes);
  buf_.insert(buf_.end(), p, p + n);
}

void KdbPayloadWriter::putCString(const std::string& text) {
  putBytes(text.data(), text.size());
  buf_.push_back(0);
}
