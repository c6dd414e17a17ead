// Fuzz target: arbitrary bytes opened as a database.
//
// A file that opens must read back whole; a file that opens for writing must
// survive freeing half its blocks, adding one and a full compaction, and then
// reopen with exactly the expected payloads. Anything else must end in a
// status. A broken rule stops the run with a trap.
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "kdb/store/kdb_packed.h"
#include "kdb/store/kdb_store.h"

namespace {

// Handed to kdb_sSetReport on every run, so whatever the store reports is dropped and the fuzzer's
// output stays quiet.
void silentReport(int, int, int, int, int) {}

// Held as a function-local static, so one directory serves every run: under /dev/shm when that
// exists, else the system temporary directory, and each run overwrites the same db.kdc inside it.
struct Scratch {
  std::string dir;
  std::string file;
  Scratch() {
    std::string base = std::filesystem::exists("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path().string();
    std::string tmpl = base + "/kdbfuzz.XXXXXX";
    if (!mkdtemp(tmpl.data())) __builtin_trap();
    dir = tmpl;
    file = dir + "/db.kdc";
  }
  ~Scratch() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

void check(bool ok) {
  if (!ok) __builtin_trap();
}

using Payload = std::pair<int, std::string>;  // kind, bytes

std::string readBlock(KdbBlock* b) {
  int size = kdb_sBlockSize(b);
  // An empty block yields an empty string without a read; any other block must read back whole or
  // the run traps.
  if (size == 0) return {};
  const unsigned char* p = kdb_sBlockRead(b, 0, size);
  check(p != nullptr);
  return std::string(reinterpret_cast<const char*>(p), static_cast<size_t>(size));
}

// Blocks of kind 0 are left out here, just as the writing pass below leaves them out of its
// expected list.
std::vector<Payload> inUse(KdbStore* s) {
  KdbBlock** blocks = nullptr;
  int count = 0;
  kdb_sBlockList(s, &blocks, &count);
  std::vector<Payload> out;
  for (int i = 0; i < count; ++i)
    if (kdb_sBlockKind(blocks[i]) != 0) out.emplace_back(kdb_sBlockKind(blocks[i]), readBlock(blocks[i]));
  return out;
}

void walk(KdbStore* s) {
  KdbBlock** blocks = nullptr;
  int count = 0;
  kdb_sBlockList(s, &blocks, &count);
  for (int i = 0; i < count; ++i) {
    std::string p = readBlock(blocks[i]);
    std::string text;
    int used = 0;
    // Packed-text decoding is tried at each of the first 16 offsets of the payload; it only has to
    // return.
    for (size_t at = 0; at < p.size() && at < 16; ++at)
      kdbPackedTextRead(reinterpret_cast<const unsigned char*>(p.data()) + at, static_cast<int>(p.size() - at),
                        &text, &used);
    // A one-byte read that starts at the block's end must be refused with null.
    check(kdb_sBlockRead(blocks[i], kdb_sBlockSize(blocks[i]), 1) == nullptr);
  }
  int size, frees, used;
  kdb_sDbStats(s, &size, &frees, &used);
  check(used >= 0 && used <= 100);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Scratch scratch;
  kdb_sSetReport(silentReport);
  {
    std::ofstream out(scratch.file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }

  KdbStore* s = nullptr;
  // The first open only reads and walks; a status other than okay or corrupt traps.
  int st = kdb_sDbOpen(scratch.file.c_str(), &s, 1, 0);
  check(st == Kdb_Okay || st == Kdb_DBCorrupt);
  if (st != Kdb_Okay) return 0;
  walk(s);
  kdb_sDbClose(s);

  // A file that opened for reading may still refuse to open here, and that simply ends the run.
  if (kdb_sDbOpen(scratch.file.c_str(), &s, 0, 0) != Kdb_Okay) return 0;
  check(kdb_sDbWriteBegin(s) == Kdb_Okay);
  std::vector<Payload> expected;
  KdbBlock** blocks = nullptr;
  int count = 0;
  kdb_sBlockList(s, &blocks, &count);
  std::vector<KdbBlock*> victims;
  int n = 0;
  // Kind-0 blocks are neither counted nor kept; of the rest, n alternates, so with five such
  // blocks n runs 0 to 4 and the second and fourth are freed while three stay expected.
  for (int i = 0; i < count; ++i) {
    if (kdb_sBlockKind(blocks[i]) == 0) continue;
    if (n++ % 2) victims.push_back(blocks[i]);
    else expected.emplace_back(kdb_sBlockKind(blocks[i]), readBlock(blocks[i]));
  }
  for (KdbBlock* b : victims) check(kdb_sBlockFree(b) == Kdb_Okay);
  // The new blob's length is the input size modulo 97, so a 200-byte input adds 6 bytes and a
  // 97-byte input adds an empty block.
  std::string added(size % 97, 'n');
  check(kdb_sBlockCreate(s, added.data(), static_cast<int>(added.size()), Kdbs_Blob) != nullptr);
  expected.emplace_back(Kdbs_Blob, added);
  // Compacting at 100 percent is what the reopened store's check of zero free blocks depends on.
  check(kdb_sDbSetCompactPercent(s, 100) == Kdb_Okay);
  check(kdb_sDbWriteEnd(s) == Kdb_Okay);
  kdb_sDbClose(s);

  check(kdb_sDbOpen(scratch.file.c_str(), &s, 0, 0) == Kdb_Okay);
  std::vector<Payload> got = inUse(s);
  int frees = -1;
  kdb_sDbStats(s, nullptr, &frees, nullptr);
  check(frees == 0);
  kdb_sDbClose(s);
  // Both lists are sorted because block order after compaction is not assumed.
  std::sort(expected.begin(), expected.end());
  std::sort(got.begin(), got.end());
  check(got == expected);
  return 0;
}
