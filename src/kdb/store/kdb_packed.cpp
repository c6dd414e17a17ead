/*
 * Writes and reads the packed text field: a flag byte, the text length in 4 bytes, then either the
 * plain bytes or a 4-byte compressed length and a zlib stream. Write and Size choose the form the
 * same way, and Read bounds every length by the bytes available before copying or inflating.
 */
#include "kdb/store/kdb_packed.h"

#include <zlib.h>

#include <vector>

#include "kdb/store/kdb_status.h"
#include "kdb/store/kdb_store.h"

namespace {

// A 100-byte text stays plain; from 101 bytes compression is tried.
constexpr size_t kCompressAbove = 100;

// The compressed form of text, or empty when plain storage is chosen.
std::vector<unsigned char> compressed(std::string_view text) {
  // Texts over 0x7FFFFFFF bytes stay plain, keeping sizes within the 4-byte fields.
  if (text.size() <= kCompressAbove || text.size() > 0x7FFFFFFF) return {};
  uLongf z = compressBound(static_cast<uLong>(text.size()));
  std::vector<unsigned char> out(z);
  if (compress(out.data(), &z, reinterpret_cast<const Bytef*>(text.data()), static_cast<uLong>(text.size())) !=
      Z_OK)
    return {};
  // Compressed costs 9 + z bytes against 5 + size plain; a 200-byte text stays plain at z = 196
  // (205 either way) and is compressed at z = 195.
  if (z + 4 >= text.size()) return {};
  out.resize(z);
  return out;
}

// Inflates exactly want bytes from the stream; false on any mismatch. The
// output grows with what the stream really yields, so a forged length cannot
// make a large allocation on its own.
bool inflateExact(const unsigned char* in, size_t n, size_t want, std::string* out) {
  z_stream zs{};
  if (inflateInit(&zs) != Z_OK) return false;
  zs.next_in = const_cast<Bytef*>(in);
  zs.avail_in = static_cast<uInt>(n);
  std::string result;
  int rc = Z_OK;
  while (rc == Z_OK) {
    // Output grows by at most 64 KiB per round, and never past want.
    size_t chunk = want - result.size() < 65536 ? want - result.size() : 65536;
    size_t at = result.size();
    result.resize(at + chunk + 1);  // one spare byte shows a stream longer than want
    zs.next_out = reinterpret_cast<Bytef*>(&result[at]);
    zs.avail_out = static_cast<uInt>(chunk + 1);
    rc = inflate(&zs, Z_NO_FLUSH);
    result.resize(at + (chunk + 1 - zs.avail_out));
    // A stream yielding more than want fails at once.
    if (result.size() > want) rc = Z_DATA_ERROR;
    // Z_BUF_ERROR means the input ran out before the stream ended.
    if (rc == Z_BUF_ERROR) break;  // no progress possible: truncated stream
  }
  inflateEnd(&zs);
  if (rc != Z_STREAM_END || result.size() != want) return false;
  *out = std::move(result);
  return true;
}

}  // namespace

void kdbPackedTextWrite(std::string& out, std::string_view text) {
  std::vector<unsigned char> z = compressed(text);
  unsigned char head[9];
  head[0] = z.empty() ? 0 : 1;
  kdb_sEncodeInt(static_cast<uint32_t>(text.size()), head + 1, 4);
  if (z.empty()) {
    out.append(reinterpret_cast<const char*>(head), 5);
    out.append(text);
    return;
  }
  kdb_sEncodeInt(static_cast<uint32_t>(z.size()), head + 5, 4);
  out.append(reinterpret_cast<const char*>(head), 9);
  out.append(reinterpret_cast<const char*>(z.data()), z.size());
}

// Compresses again to find the size, so it agrees with what kdbPackedTextWrite appends.
int kdbPackedTextSize(std::string_view text) {
  std::vector<unsigned char> z = compressed(text);
  return static_cast<int>(z.empty() ? 5 + text.size() : 9 + z.size());
}

int kdbPackedTextRead(const unsigned char* data, int available, std::string* text, int* used) {
  std::string scratch;
  // With a null text the field is still checked and used still reported.
  if (!text) text = &scratch;
  text->clear();
  if (used) *used = 0;
  if (!data || available < 5) return Kdb_DBCorrupt;
  const uint32_t length = kdb_sDecodeInt(data + 1, 4);
  const size_t rest = static_cast<size_t>(available);
  if (data[0] == 0) {
    // available is at least 5 here, so rest - 5 cannot wrap.
    if (length > rest - 5) return Kdb_DBCorrupt;
    text->assign(reinterpret_cast<const char*>(data + 5), length);
    if (used) *used = static_cast<int>(5 + length);
    return Kdb_Okay;
  }
  if (data[0] != 1 || rest < 9) return Kdb_DBCorrupt;
  const uint32_t z = kdb_sDecodeInt(data + 5, 4);
  if (z > rest - 9) return Kdb_DBCorrupt;
  // A stream that fails to inflate still gives Kdb_Okay, with an empty text and the whole field
  // counted in used.
  if (!inflateExact(data + 9, z, length, text)) text->clear();
  if (used) *used = static_cast<int>(9 + z);
  return Kdb_Okay;
}
