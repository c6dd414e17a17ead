#include "kdb/store/kdb_pblock.h"

#include <zlib.h>

#include <cstring>

#include "kdb/store/kdb_store.h"

namespace {

// A settings payload written by this build starts with a check: the magic
// "KWck", then the length of the settings that follow and their CRC-32, both
// 4 bytes big-endian. Older files have no check; their settings begin with a
// file count or a packing flag, never with the magic, and read as before.
constexpr unsigned char kCheckMagic[4] = {'K', 'W', 'c', 'k'};
constexpr size_t kCheckSize = 12;

uint32_t checksum(const unsigned char* data, size_t size) {
  return static_cast<uint32_t>(crc32(crc32(0L, Z_NULL, 0), data, static_cast<uInt>(size)));
}

KdbBlock* firstBlock(KdbStore* store, int kind) {
  std::vector<KdbBlock*> blocks;
  kdb_sBlockCollectAll(store, blocks, kind);
  return blocks.empty() ? nullptr : blocks.front();
}

}  // namespace

KdbProjectFormat kdbProjectStoreFormat(KdbStore* store) {
  if (!store) return KdbFormat_None;
  if (kdb_sDbIsV3(store)) return KdbFormat_V3;
  if (kdb_sDbIsMultiLanguage(store)) return KdbFormat_Multi;
  if (kdb_sDbIsSingleLanguage(store)) return KdbFormat_Single;
  return KdbFormat_None;
}

namespace {

// The settings of one block: 0 with the payload, or Kdb_DBCorrupt when the
// block does not read or fails its check. checked tells whether it had one.
int readSettings(KdbBlock* block, std::vector<unsigned char>& payload, bool& checked) {
  payload.clear();
  checked = false;
  const int size = kdb_sBlockSize(block);
  if (size <= 0) return 0;
  const unsigned char* bytes = kdb_sBlockRead(block, 0, size);
  if (!bytes) return Kdb_DBCorrupt;
  const size_t n = static_cast<size_t>(size);
  if (n < sizeof kCheckMagic || std::memcmp(bytes, kCheckMagic, sizeof kCheckMagic) != 0) {
    payload.assign(bytes, bytes + n);
    return 0;
  }
  checked = true;
  if (n < kCheckSize || kdb_sDecodeInt(bytes + 4, 4) != n - kCheckSize ||
      kdb_sDecodeInt(bytes + 8, 4) != checksum(bytes + kCheckSize, n - kCheckSize))
    return Kdb_DBCorrupt;
  payload.assign(bytes + kCheckSize, bytes + n);
  return 0;
}

}  // namespace

int kdbProjectBlockLoad(KdbStore* store, int kind, std::vector<unsigned char>& payload) {
  payload.clear();
  std::vector<KdbBlock*> blocks;
  if (store) kdb_sBlockCollectAll(store, blocks, kind);
  if (blocks.empty()) return 1;
  // Normally one block; two only after a replacement cut short. Once any
  // carries a check, every one must pass it: a block that turned into a
  // settings block by damage (say, a changed kind byte) has none.
  std::vector<unsigned char> first, other;
  bool anyChecked = false, allChecked = true;
  for (size_t i = 0; i < blocks.size(); ++i) {
    bool checked = false;
    if (readSettings(blocks[i], i == 0 ? first : other, checked) != 0) return Kdb_DBCorrupt;
    anyChecked = anyChecked || checked;
    allChecked = allChecked && checked;
  }
  if (anyChecked && !allChecked) return Kdb_DBCorrupt;
  payload = std::move(first);
  return 0;
}

int kdbProjectBlockExists(KdbStore* store, int kind) { return store && firstBlock(store, kind) ? 1 : 0; }

int kdbProjectBlockReplace(KdbStore* store, int kind, const std::vector<unsigned char>& payload) {
  std::vector<KdbBlock*> old;
  kdb_sBlockCollectAll(store, old, kind);
  std::vector<unsigned char> checked(kCheckSize + payload.size());
  std::memcpy(checked.data(), kCheckMagic, sizeof kCheckMagic);
  kdb_sEncodeInt(static_cast<uint32_t>(payload.size()), checked.data() + 4, 4);
  kdb_sEncodeInt(checksum(payload.data(), payload.size()), checked.data() + 8, 4);
  if (!payload.empty()) std::memcpy(checked.data() + kCheckSize, payload.data(), payload.size());
  // The new block goes in first: until it is safely written the old one stays.
  if (!kdb_sBlockCreate(store, checked.data(), static_cast<int>(checked.size()), kind)) return Kdb_DBUnableWrite;
  kdb_sDbSetSettingsMark(store);
  // Every earlier block goes, also one left behind by a replacement cut short.
  for (KdbBlock* block : old) kdb_sBlockFree(block);
  return 0;
}

int kdbProjectWriteBegin(KdbStore* store) { return kdb_sDbWriteBegin(store); }

void kdbProjectWriteEnd(KdbStore* store) { kdb_sDbWriteEnd(store); }
