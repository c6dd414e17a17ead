// MD5 message digest (RFC 1321).
//
// The database shortens long unique-name texts to a fixed-width digest; the
// digest is written as upper-case hexadecimal.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

using Md5Digest = std::array<uint8_t, 16>;

// Incremental digest: Update any number of times, then Final once.
class Md5 {
public:
    Md5();
    void Update(const void* data, size_t size);
    Md5Digest Final();

private:
    void Transform(const uint8_t block[64]);

    uint32_t state_[4];
    uint64_t bits_ = 0;          // message length so far, in bits
    uint8_t buffer_[64];
    size_t buffered_ = 0;
};

Md5Digest md5Digest(std::string_view text);
// The first `bytes` bytes of the digest (at most 16) as upper-case hex digits.
std::string md5Hex(std::string_view text, size_t bytes = 16);
