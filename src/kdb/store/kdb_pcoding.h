// Bounds-checked reading and growing writing of the project payloads.
//
// The project payloads are decoded from bytes that come straight from the
// database file, so every read is checked against the end of the payload: a
// reader that runs out of bytes reports failure and the caller treats the
// block as corrupt instead of reading past it. Integers are big-endian with
// widths 1 to 4, the coding every block of the database uses.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Smallest width (1-4) that holds the value (the store's integer coding).
int kdbPayloadIntWidth(uint32_t value);

class KdbPayloadReader {
 public:
  KdbPayloadReader(const unsigned char* data, size_t size) : data_(data), size_(size) {}

  // Reads a big-endian unsigned integer of 1 to 4 bytes; false (and value 0)
  // when the width is not 1-4 or the payload ends first.
  bool readInt(int width, uint32_t& value);
  // Points at the next n bytes and steps over them; false when fewer remain.
  bool readBytes(size_t n, const unsigned char*& bytes);
  // Reads a text of n bytes (no terminator in the payload).
  bool readText(size_t n, std::string& text);
  // Reads a NUL-terminated text and steps over the NUL.
  bool readCString(std::string& text);

  size_t position() const { return pos_; }
  size_t remaining() const { return size_ - pos_; }
  bool atEnd() const { return pos_ == size_; }

 private:
  const unsigned char* data_;
  size_t size_;
  size_t pos_ = 0;
};

class KdbPayloadWriter {
 public:
  void putInt(uint32_t value, int width);
  void putBytes(const void* bytes, size_t n);
  void putCString(const std::string& text);  // the text and a NUL
  void putByte(unsigned char byte) { buf_.push_back(byte); }

  size_t size() const { return buf_.size(); }
  std::vector<unsigned char>& bytes() { return buf_; }
  std::vector<unsigned char> take() { return std::move(buf_); }

 private:
  std::vector<unsigned char> buf_;
};
