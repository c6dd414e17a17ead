#include "kdb/store/kdb_store.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>

#include "kdb/store/kdb_cache.h"
#include "util/system/dbc.h"
#include "util/system/debug.h"
#include "util/memory/mem.h"
#include "util/system/sys.h"

namespace {

// Read cache of a newly opened store (kdb_sSetCacheBudget).
size_t cacheBudget = size_t{64} << 20;

// What identifies the contents of the file from outside: another process
// that writes it changes its size or its modification or change time (or
// replaces it: device and inode).
struct FileStamp {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = -1;
  timespec modified{};
  timespec changed{};

  bool operator==(const FileStamp& o) const {
    return device == o.device && inode == o.inode && size == o.size && modified.tv_sec == o.modified.tv_sec &&
           modified.tv_nsec == o.modified.tv_nsec && changed.tv_sec == o.changed.tv_sec &&
           changed.tv_nsec == o.changed.tv_nsec;
  }
};

}  // namespace

struct KdbBlock {
  KdbStore* store;
  int64_t offset;  // of the block header
  int64_t size;    // of the payload
  int extra;
  int kind;
  KdbBlock* next;  // ring in ascending offset order
};

struct KdbStore {
  int version = 2;
  int fd = -1;
  std::string path;
  int dataVersion = 0;
  bool readOnly = false;
  uint32_t reserved = 0;
  uint32_t lastTime = 0;
  int dialect = 0;
  int languageFlags = 0;
  int compactPercent = 75;
  int lockDepth = 0;
  KdbBlock* last = nullptr;  // highest offset; last->next is the first block
  std::vector<KdbBlock*> blockArray;
  bool blockArrayValid = false;
  int blockCount = 0;
  std::vector<unsigned char> readBuffer;
  int headerSize = 6;
  int snapshot = 0;
  int creatorBuild = 0;
  int secondBuild = 0;
  int writerBuild = 0;
  int64_t fileSize = 0;  // kept in step with every write and truncation
  int lastStatus = 0;
  int settingsMark = 0;        // header byte 31: a settings block has been written
  int lastError = 0;           // errno of the most recent failed write, truncation or sync
  bool causeReported = false;  // a lasting cause (a full disk) is reported once per store
  KdbCache cache{cacheBudget};  // kept in step with every write and truncation too
  FileStamp stamp;              // of the file as this store last left it
};

namespace {

constexpr int kFileHeaderSize = 32;
// The last header byte, zero in older files and ignored by their readers, is
// set once a checked settings block has been written: from then on a file
// without one has lost it.
constexpr int kSettingsMarkByte = 31;
constexpr int kHeaderSizeV2 = 6;
constexpr int kHeaderSizeV3 = 10;
constexpr int64_t kMaxFileSize = INT32_MAX;  // offsets are 32-bit signed on disk
constexpr int kMaxAttempts = 3;              // tries of one I/O operation
constexpr int kFaultCountdown = 50;

// Debug flags of the group "kdbs".
int dbgOpen = 0;
int dbgWrite = 0;
int failRead = 0;
int failWrite = 0;
int failDbChanged = 0;  // registered; nothing in the store triggers on it
int failDbCorrupt = 0;

// Test fault on the write path (writes, truncations and syncs, counted from
// one): from operation number faultAt on, KdbStoreFault says what happens.
int faultMode = 0;
long faultAt = 0;
long writeOps = 0;

int lastWriteError = 0;  // of any store

}  // namespace

void kdb_sPrintReport(int kind, int retryable, int attempt, int offset, int size) {
  switch (kind) {
    case KdbError_Read:
      std::printf("ERROR: Read [%d,%d] #%d\n", offset, size, attempt);
      break;
    case KdbError_Write:
      if (retryable || lastWriteError == 0)
        std::printf("ERROR: Write [%d,%d] #%d\n", offset, size, attempt);
      else
        std::printf("ERROR: Write [%d,%d]: %s\n", offset, size, std::strerror(lastWriteError));
      break;
    case KdbError_Changed:
      std::printf("ERROR: Db has been changed by another process\n");
      break;
    case KdbError_Corrupt:
      std::printf("ERROR: Db is corrupt\n");
      break;
    default:
      std::printf("ERROR: %d [%d,%d] #%d\n", offset, size, attempt, kind);
      break;
  }
  std::fflush(stdout);
}

namespace {

KdbStoreReport reportHook = kdb_sPrintReport;

void report(int kind, int retryable, int attempt, int64_t offset, int64_t size) {
  reportHook(kind, retryable, attempt, static_cast<int>(offset), static_cast<int>(size));
}

// A fault injector counts operations down and, on the one that reaches 0,
// reports three failures before the real operation goes ahead.
void injectFault(int& countdown, int kind, int retryable, int64_t offset, int64_t size) {
  if (countdown <= 0) return;
  if (--countdown != 0) return;
  for (int attempt = 1; attempt <= 3; ++attempt) report(kind, retryable, attempt, offset, size);
}

void pauseBeforeRetry(int attempt) {
  timespec ts{0, 10'000'000L * attempt};
  nanosleep(&ts, nullptr);
}

// ---- I/O primitives: positioned, complete, retried a bounded number of times.

bool readOnce(int fd, int64_t offset, unsigned char* buf, int64_t count) {
  while (count > 0) {
    ssize_t n = pread(fd, buf, static_cast<size_t>(count), offset);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;  // error, or the file ends early
    buf += n;
    offset += n;
    count -= n;
  }
  return true;
}

bool ioReadFile(KdbStore* s, int64_t offset, void* buf, int64_t count) {
  injectFault(failRead, KdbError_Read, 1, offset, count);
  injectFault(failDbCorrupt, KdbError_Corrupt, 0, offset, count);
  for (int attempt = 1; attempt <= kMaxAttempts; ++attempt) {
    if (readOnce(s->fd, offset, static_cast<unsigned char*>(buf), count)) return true;
    report(KdbError_Read, 1, attempt, offset, count);
    if (attempt < kMaxAttempts) pauseBeforeRetry(attempt);
  }
  return false;
}

// A cause that does not go away by trying again at once: the file system is
// full or read-only, or the file may not grow. Such a write is tried once and
// reported once per store, with the cause.
bool lastingCause(int error) {
  return error == ENOSPC || error == EDQUOT || error == EFBIG || error == EROFS;
}

// The test fault for the write operation about to run: 0 to go ahead, or the
// errno it fails with. A kill ends the process here, before the operation.
int injectedWriteFault(const KdbStore* s, int64_t end) {
  ++writeOps;
  if (faultMode == Kdbs_FaultNone || writeOps < faultAt) return 0;
  switch (faultMode) {
    case Kdbs_FaultKill:
      std::fflush(nullptr);
      _exit(137);
    case Kdbs_FaultStop:
      return EIO;
    case Kdbs_FaultNoSpace:
      return end > s->fileSize ? ENOSPC : 0;
    default:
      return 0;
  }
}

// Runs one write-path operation with its retries: op returns 0 or an errno.
// Every failed attempt goes to the error report; a lasting cause is tried
// once and reported only the first time on this store.
template <typename Op>
bool ioRetry(KdbStore* s, int64_t offset, int64_t count, int64_t end, Op op) {
  const int injected = injectedWriteFault(s, end);
  for (int attempt = 1; attempt <= kMaxAttempts; ++attempt) {
    int error = injected ? injected : op();
    if (error == 0) return true;
    s->lastError = error;
    lastWriteError = error;
    if (faultMode == Kdbs_FaultStop && injected) return false;  // as if the process had died
    if (lastingCause(error)) {
      if (!s->causeReported) report(KdbError_Write, 0, attempt, offset, count);
      s->causeReported = true;
      return false;
    }
    report(KdbError_Write, 1, attempt, offset, count);
    if (attempt < kMaxAttempts) pauseBeforeRetry(attempt);
  }
  return false;
}

bool ioRead(KdbStore* s, int64_t offset, void* buf, int64_t count) {
  if (const unsigned char* cached = s->cache.Find(offset, count)) {
    std::memcpy(buf, cached, static_cast<size_t>(count));
    return true;
  }
  return ioReadFile(s, offset, buf, count);
}

// Writes two pieces (either may be empty) back to back with one call where
// the system allows, so a block header and its payload land together.
int writeOnce(int fd, int64_t offset, const unsigned char* a, int64_t na, const unsigned char* b, int64_t nb) {
  while (na + nb > 0) {
    iovec iov[2];
    int cnt = 0;
    if (na > 0) iov[cnt++] = {const_cast<unsigned char*>(a), static_cast<size_t>(na)};
    if (nb > 0) iov[cnt++] = {const_cast<unsigned char*>(b), static_cast<size_t>(nb)};
    ssize_t n = pwritev(fd, iov, cnt, offset);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return EIO;
    offset += n;
    int64_t fromA = n < na ? n : na;
    a += fromA;
    na -= fromA;
    n -= fromA;
    b += n;
    nb -= n;
  }
  return 0;
}

bool ioWrite2(KdbStore* s, int64_t offset, const void* a, int64_t na, const void* b, int64_t nb) {
  injectFault(failWrite, KdbError_Write, 1, offset, na + nb);
  const int64_t end = offset + na + nb;
  bool ok = ioRetry(s, offset, na + nb, end, [&] {
    return writeOnce(s->fd, offset, static_cast<const unsigned char*>(a), na, static_cast<const unsigned char*>(b),
                     nb);
  });
  if (!ok) {
    // Part of it may have reached the file.
    s->cache.Forget(offset, na + nb);
    return false;
  }
  if (end > s->fileSize) s->fileSize = end;
  if (na > 0) s->cache.Write(offset, a, na);
  if (nb > 0) s->cache.Write(offset + na, b, nb);
  return true;
}

bool ioWrite(KdbStore* s, int64_t offset, const void* data, int64_t count) {
  return ioWrite2(s, offset, data, count, nullptr, 0);
}

bool ioTruncate(KdbStore* s, int64_t size) {
  if (dbgWrite) std::printf("KdbS Truncate: size=%d\n", static_cast<int>(size));
  bool ok = ioRetry(s, size, 0, size, [&] {
    int rc;
    do {
      rc = ftruncate(s->fd, size);
    } while (rc != 0 && errno == EINTR);
    return rc == 0 ? 0 : errno;
  });
  if (ok) {
    s->fileSize = size;
    s->cache.Truncate(size);
  }
  return ok;
}

// Makes the writes so far durable before the ones that depend on them.
bool ioSync(KdbStore* s) {
  return ioRetry(s, 0, 0, 0, [&] {
    int rc;
    do {
      rc = fdatasync(s->fd);
    } while (rc != 0 && errno == EINTR);
    // A file system that cannot sync this file (EINVAL) orders nothing either way.
    return rc == 0 || errno == EINVAL ? 0 : errno;
  });
}

bool ioSize(int fd, int64_t* size) {
  for (int attempt = 1; attempt <= kMaxAttempts; ++attempt) {
    struct stat st;
    if (fstat(fd, &st) == 0) {
      *size = st.st_size;
      return true;
    }
    report(KdbError_Read, 1, attempt, 0, 0);
    if (attempt < kMaxAttempts) pauseBeforeRetry(attempt);
  }
  return false;
}

// Reads through the cache: the bytes [offset, offset + count) of the range
// [start, start + size) that holds them (a block's payload). A range not yet
// cached is read whole, with one system call, and kept; one too large for the
// cache is read in the part asked for into the store's read buffer.
const unsigned char* cachedRead(KdbStore* s, int64_t start, int64_t size, int64_t offset, int64_t count) {
  if (const unsigned char* cached = s->cache.Find(offset, count)) return cached;
  if (unsigned char* whole = s->cache.Insert(start, size)) {
    if (ioReadFile(s, start, whole, size)) return whole + (offset - start);
    s->cache.Erase(start);
    return nullptr;
  }
  if (s->readBuffer.size() < static_cast<size_t>(count)) s->readBuffer.resize(static_cast<size_t>(count));
  return ioRead(s, offset, s->readBuffer.data(), count) ? s->readBuffer.data() : nullptr;
}

FileStamp stampOf(int fd) {
  FileStamp stamp;
  struct stat st;
  if (fstat(fd, &st) == 0) {
    stamp.device = st.st_dev;
    stamp.inode = st.st_ino;
    stamp.size = st.st_size;
    stamp.modified = st.st_mtim;
    stamp.changed = st.st_ctim;
  }
  return stamp;
}

// After the lock on the file changed hands: when the file is not as this
// store left it, another process wrote it in between, and nothing read
// before may be served again.
void checkStamp(KdbStore* s) {
  FileStamp now = stampOf(s->fd);
  if (!(now == s->stamp)) s->cache.Clear();
  s->stamp = now;
}

// ---- Locking between processes: flock on the store's own descriptor.

bool lockShared(int fd) { return flock(fd, LOCK_SH | LOCK_NB) == 0; }
bool lockExclusive(int fd) { return flock(fd, LOCK_EX | LOCK_NB) == 0; }

// Opens the file and takes the shared lock. -1 when either fails.
int openShared(const std::string& path, bool writable) {
  int fd = open(path.c_str(), (writable ? O_RDWR : O_RDONLY) | O_CLOEXEC);
  if (fd < 0) return -1;
  if (!lockShared(fd)) {
    close(fd);
    errno = EWOULDBLOCK;  // another process holds the write lock
    return -1;
  }
  return fd;
}

// ---- Header.

struct LanguageCode {
  int dialect;
  int written;
};
constexpr LanguageCode kLanguageCodes[] = {{1, 65},  {2, 66},  {3, 67},  {4, 19},  {5, 19},  {6, 131}, {7, 33},
                                           {8, 34},  {9, 35},  {10, 128}, {11, 129}, {12, 130}, {13, 132}};

int codeOfDialect(int dialect) {
  for (const LanguageCode& c : kLanguageCodes)
    if (c.dialect == dialect) return c.written;
  return 0;
}

int dialectOfCode(int code) {
  switch (code) {
    case 48: case 49: case 64: case 65: return 1;
    case 50: case 66: return 2;
    case 67: return 3;
    case 16: case 17: case 18: case 19: return 5;
    case 131: return 6;
    case 32: case 33: return 7;
    case 34: return 8;
    case 35: return 9;
    case 128: return 10;
    case 129: return 11;
    case 130: return 12;
    case 132: return 13;
    default: return 0;
  }
}

// Language bits in memory order, and the bit each uses in the file.
constexpr int kFlagBits[][2] = {{1, 1}, {2, 2}, {4, 0x40}, {8, 4}, {16, 8}, {32, 0x10}, {64, 0x20}, {128, 0x80}};

uint32_t flagsToFile(int flags) {
  uint32_t out = 0;
  for (const auto& b : kFlagBits)
    if (flags & b[0]) out |= static_cast<uint32_t>(b[1]);
  return out;
}

int flagsFromFile(uint32_t bits) {
  int out = 0;
  for (const auto& b : kFlagBits)
    if (bits & static_cast<uint32_t>(b[1])) out |= b[0];
  return out;
}

void encodeHeader(const KdbStore* s, unsigned char* h) {
  std::memset(h, 0, kFileHeaderSize);
  h[0] = 'k';
  h[1] = 'd';
  h[2] = 'b';
  if (s->version == 3) {
    h[3] = '3';
    h[4] = static_cast<unsigned char>(s->compactPercent);
    kdb_sEncodeInt(static_cast<uint32_t>(s->dataVersion), h + 5, 4);
    kdb_sEncodeInt(static_cast<uint32_t>(s->creatorBuild), h + 9, 2);
    kdb_sEncodeInt(static_cast<uint32_t>(s->secondBuild), h + 11, 2);
    kdb_sEncodeInt(static_cast<uint32_t>(s->writerBuild), h + 13, 2);
  } else {
    h[3] = '2';
    kdb_sEncodeInt(static_cast<uint32_t>(s->dataVersion), h + 4, 4);
    h[8] = static_cast<unsigned char>(codeOfDialect(s->dialect));
    kdb_sEncodeInt(s->lastTime, h + 9, 4);
    h[13] = static_cast<unsigned char>(s->compactPercent);
    kdb_sEncodeInt(flagsToFile(s->languageFlags), h + 14, 4);
    kdb_sEncodeInt(s->reserved, h + 18, 4);
  }
  h[kSettingsMarkByte] = static_cast<unsigned char>(s->settingsMark);
}

// Fills the header fields of s; false when the bytes are not a database header.
bool decodeHeader(KdbStore* s, const unsigned char* h) {
  if (h[0] != 'k' || h[1] != 'd' || h[2] != 'b') return false;
  s->settingsMark = h[kSettingsMarkByte] == 1 ? 1 : 0;
  auto percent = [](int p) { return p > 100 ? 100 : p; };
  if (h[3] == '3') {
    s->version = 3;
    s->headerSize = kHeaderSizeV3;
    s->compactPercent = percent(h[4]);
    s->dataVersion = static_cast<int>(kdb_sDecodeInt(h + 5, 4));
    s->creatorBuild = static_cast<int>(kdb_sDecodeInt(h + 9, 2));
    s->secondBuild = static_cast<int>(kdb_sDecodeInt(h + 11, 2));
    s->writerBuild = static_cast<int>(kdb_sDecodeInt(h + 13, 2));
    return true;
  }
  if (h[3] == '2') {
    s->version = 2;
    s->headerSize = kHeaderSizeV2;
    s->dataVersion = static_cast<int>(kdb_sDecodeInt(h + 4, 4));
    s->dialect = dialectOfCode(h[8]);
    s->lastTime = kdb_sDecodeInt(h + 9, 4);
    s->compactPercent = percent(h[13]);
    s->languageFlags = flagsFromFile(kdb_sDecodeInt(h + 14, 4));
    s->reserved = kdb_sDecodeInt(h + 18, 4);
    return true;
  }
  return false;
}

bool writeHeader(KdbStore* s) {
  if (dbgWrite) std::printf("KdbS HeaderWrite\n");
  unsigned char h[kFileHeaderSize];
  encodeHeader(s, h);
  return ioWrite(s, 0, h, kFileHeaderSize);
}

// Runs a header setter: only under a write lock and only when the value
// changes; the field is restored when the header cannot be written.
template <typename T>
int setHeaderField(KdbStore* s, T& field, T value) {
  if (!s) return Kdb_DBUnableModify;
  if (s->lockDepth == 0) return Kdb_DBUnableModify;
  if (field == value) return Kdb_Okay;
  T old = field;
  field = value;
  if (!writeHeader(s)) {
    field = old;
    return Kdb_DBUnableWrite;
  }
  return Kdb_Okay;
}

// ---- Block headers and descriptors.

int encodeBlockHeader(const KdbStore* s, int64_t size, int kind, int extra, unsigned char* out) {
  if (s->version == 3) {
    kdb_sEncodeInt(static_cast<uint32_t>(size), out, 4);
    out[4] = static_cast<unsigned char>(kind);
    kdb_sEncodeInt(static_cast<uint32_t>(extra), out + 5, 4);
    return kHeaderSizeV3;
  }
  out[0] = kind != 0 ? 1 : 0;
  kdb_sEncodeInt(static_cast<uint32_t>(size), out + 1, 4);
  out[5] = static_cast<unsigned char>(kind);
  return kHeaderSizeV2;
}

void traceBlockHeader(int64_t offset, int64_t size, int kind) {
  if (!dbgWrite) return;
  std::printf(kind != 0 ? "KdbS WriteBlock: offset=%d size=%d\n" : "KdbS FreeBlock: offset=%d size=%d\n",
              static_cast<int>(offset), static_cast<int>(size));
}

bool writeBlockHeader(KdbStore* s, int64_t offset, int64_t size, int kind, int extra) {
  traceBlockHeader(offset, size, kind);
  unsigned char h[kHeaderSizeV3];
  int n = encodeBlockHeader(s, size, kind, extra, h);
  return ioWrite(s, offset, h, n);
}

bool writeBlockWhole(KdbStore* s, int64_t offset, int64_t size, int kind, int extra, const void* data) {
  traceBlockHeader(offset, size, kind);
  unsigned char h[kHeaderSizeV3];
  int n = encodeBlockHeader(s, size, kind, extra, h);
  return ioWrite2(s, offset, h, n, data, size);
}

KdbBlock* blockAllocate(KdbStore* s) {
  auto* b = static_cast<KdbBlock*>(memAlloc(sizeof(KdbBlock), "kdb_sBlockAllocate"));
  *b = KdbBlock{s, 0, 0, 0, 0, nullptr};
  b->next = b;
  return b;
}

void blockRelease(KdbBlock* b) { memFree(b, "kdb_sBlockFree"); }

KdbBlock* firstBlock(KdbStore* s) { return s->last ? s->last->next : nullptr; }

// Links b right after pos (pos null: b becomes the only block).
void linkAfter(KdbStore* s, KdbBlock* pos, KdbBlock* b) {
  if (!pos) {
    b->next = b;
    s->last = b;
  } else {
    b->next = pos->next;
    pos->next = b;
    if (pos == s->last) s->last = b;
  }
  ++s->blockCount;
  s->blockArrayValid = false;
}

KdbBlock* predecessor(KdbBlock* b) {
  KdbBlock* p = b;
  while (p->next != b) p = p->next;
  return p;
}

// Unlinks b (whose ring predecessor is prev) and frees its descriptor.
void unlinkAfter(KdbStore* s, KdbBlock* prev, KdbBlock* b) {
  if (b->next == b) {
    s->last = nullptr;
  } else {
    prev->next = b->next;
    if (s->last == b) s->last = prev;
  }
  blockRelease(b);
  --s->blockCount;
  s->blockArrayValid = false;
}

void freeAllBlocks(KdbStore* s) {
  if (!s->last) return;
  KdbBlock* b = s->last->next;
  s->last->next = nullptr;
  while (b) {
    KdbBlock* n = b->next;
    blockRelease(b);
    b = n;
  }
  s->last = nullptr;
  s->blockCount = 0;
  s->blockArrayValid = false;
}

// Reads the chain of block headers. Every header must lie inside the file,
// every payload must end inside it and every kind must be known.
//
// While the read cache has room, the file is read in large windows and the
// in-use payloads that lie whole inside a window go into the cache, so that
// opening and then reading a database costs a few system calls rather than
// one or two per block; after that, each header is read alone.
int loadBlocks(KdbStore* s) {
  constexpr int64_t kWindow = int64_t{1} << 20;
  int64_t offset = kFileHeaderSize;
  const int hs = s->headerSize;
  unsigned char single[kHeaderSizeV3];
  std::vector<unsigned char> window;
  int64_t windowStart = 0;
  bool prefetch = s->cache.Budget() > 0;
  while (offset < s->fileSize) {
    if (s->fileSize - offset < hs) return Kdb_DBCorrupt;
    const int64_t windowEnd = windowStart + static_cast<int64_t>(window.size());
    if (prefetch && (offset < windowStart || offset + hs > windowEnd)) {
      window.resize(static_cast<size_t>(std::min(kWindow, s->fileSize - offset)));
      windowStart = offset;
      if (!ioRead(s, offset, window.data(), static_cast<int64_t>(window.size()))) return Kdb_DBUnableOpen;
    } else if (!prefetch && !ioRead(s, offset, single, hs)) {
      return Kdb_DBUnableOpen;
    }
    const unsigned char* h = prefetch ? window.data() + (offset - windowStart) : single;
    int64_t size;
    int kind;
    int extra = 0;
    if (s->version == 3) {
      size = kdb_sDecodeInt(h, 4);
      kind = h[4];
      extra = static_cast<int>(kdb_sDecodeInt(h + 5, 4));
    } else {
      size = kdb_sDecodeInt(h + 1, 4);
      kind = h[0] != 0 ? h[5] : 0;
    }
    if (kind >= Kdbs_KindCount) return Kdb_DBCorrupt;
    if (size > s->fileSize - offset - hs) return Kdb_DBCorrupt;
    if (prefetch && kind != 0 && size > 0 && offset + hs + size <= windowStart + static_cast<int64_t>(window.size())) {
      // A block too large for the cache is read when asked for; once the
      // cache is full, the rest of the file is too.
      if (s->cache.HasRoom(size))
        std::memcpy(s->cache.Insert(offset + hs, size), h + hs, static_cast<size_t>(size));
      else if (s->cache.Cacheable(size))
        prefetch = false;
    }
    KdbBlock* b = blockAllocate(s);
    b->offset = offset;
    b->size = size;
    b->kind = kind;
    b->extra = extra;
    linkAfter(s, s->last, b);
    offset += hs + size;
  }
  return Kdb_Okay;
}

void dumpBlocks(KdbStore* s) {
  std::printf("KdbS Open:\n");
  KdbBlock* first = firstBlock(s);
  for (KdbBlock* b = first; b; b = b->next == first ? nullptr : b->next)
    std::printf("  %c k=%d  o=%d  s=%d\n", b->kind ? 'A' : 'F', b->kind, static_cast<int>(b->offset),
                static_cast<int>(b->size));
  std::fflush(stdout);
}

bool fileIsReadOnly(const std::string& path, int fd) {
  struct stat st;
  if (fstat(fd, &st) == 0 && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return true;
  return access(path.c_str(), W_OK) != 0;
}

std::string absolutePath(const char* path) {
  std::error_code ec;
  std::filesystem::path p = std::filesystem::absolute(path, ec);
  if (ec) return path;
  return p.lexically_normal().string();
}

// Compaction: every free block disappears and the in-use blocks move down to
// close the gaps, then the file is cut after the last one.
//
// A crash at any point must leave a file that opens with every block whole,
// so each write takes the chain on disk from one complete layout to the next.
// Below the write position the blocks are packed; from it up to the next
// in-use block lies free space, one or more free blocks on disk. A block
// moves down into that space in one of two ways:
//  - when the space holds the block plus one block header, its payload and a
//    free header spanning from its new end to its old end are written inside
//    the free payload, where nothing points yet; after a sync one header
//    write at the write position makes the copy live and the old copy part of
//    the free block behind it;
//  - otherwise one write covers the free space and the old copy: the block's
//    header and payload followed by that free header.
// A sync follows each move, so no later write can reach the disk before it;
// the file is cut last. If a step fails, compaction stops and the descriptors
// describe what is on disk.
int compact(KdbStore* s, int percent) {
  if (s->lockDepth == 0 || !s->last || percent <= 0) return Kdb_Okay;
  if (percent > 100) percent = 100;
  int64_t used = 0;
  int64_t freeBytes = 0;
  bool anyFree = false;
  KdbBlock* first = firstBlock(s);
  KdbBlock* b = first;
  do {
    if (b->kind != 0) {
      used += b->size;
    } else {
      freeBytes += b->size;
      anyFree = true;
    }
    b = b->next;
  } while (b != first);
  if (!anyFree) return Kdb_Okay;
  if (percent < 100 && used + freeBytes > 0 &&
      percent <= static_cast<double>(used) * 100.0 / static_cast<double>(used + freeBytes))
    return Kdb_Okay;

  // Take the ring apart into file order and rebuild it from what stays.
  std::vector<KdbBlock*> order;
  order.reserve(static_cast<size_t>(s->blockCount));
  b = first;
  do {
    order.push_back(b);
    b = b->next;
  } while (b != first);
  const int64_t oldEnd = s->last->offset + s->headerSize + s->last->size;
  s->last = nullptr;
  s->blockCount = 0;
  s->blockArrayValid = false;

  const int hs = s->headerSize;
  int64_t pos = first->offset;
  // The free blocks on disk between pos and the block being visited, as
  // (offset, payload size): what the ring gets back if compaction stops.
  std::vector<std::pair<int64_t, int64_t>> freeOnDisk;
  std::vector<unsigned char> scratch;
  // Writes before compaction reach the disk before any move depends on them.
  bool ok = ioSync(s);
  size_t i = 0;
  for (; ok && i < order.size(); ++i) {
    KdbBlock* cur = order[i];
    if (cur->kind == 0) {
      freeOnDisk.emplace_back(cur->offset, cur->size);
      blockRelease(cur);
      continue;
    }
    if (cur->offset > pos) {
      const int64_t gap = cur->offset - pos;  // whole free blocks, so at least one header
      const int64_t n = cur->size;
      if (scratch.size() < static_cast<size_t>(n + 2 * hs)) scratch.resize(static_cast<size_t>(n + 2 * hs));
      unsigned char* head = scratch.data();
      unsigned char* payload = head + hs;
      unsigned char* tail = payload + n;
      if (!ioRead(s, cur->offset + hs, payload, n)) {
        ok = false;
        break;
      }
      encodeBlockHeader(s, n, cur->kind, cur->extra, head);
      encodeBlockHeader(s, gap - hs, 0, -1, tail);
      traceBlockHeader(pos, n, cur->kind);
      traceBlockHeader(pos + hs + n, gap - hs, 0);
      if (gap >= n + 2 * hs) {
        // One free block must span the space so that its payload is unused.
        if (freeOnDisk.size() > 1) {
          if (!writeBlockHeader(s, pos, gap - hs, 0, -1)) {
            ok = false;
            break;
          }
          freeOnDisk.assign(1, {pos, gap - hs});
        }
        if (!ioWrite(s, pos + hs, payload, n + hs) || !ioSync(s) || !ioWrite(s, pos, head, hs)) {
          ok = false;
          break;
        }
      } else if (!ioWrite(s, pos, head, n + 2 * hs)) {
        ok = false;
        break;
      }
      cur->offset = pos;
      freeOnDisk.assign(1, {pos + hs + n, gap - hs});
      ok = ioSync(s);
    }
    linkAfter(s, s->last, cur);
    pos += hs + cur->size;
  }
  // Cut the file last: the free space above pos goes.
  if (ok && pos < oldEnd) ok = ioTruncate(s, pos);
  if (ok) return Kdb_Okay;

  // Stopped: the free space on disk, then the blocks not yet visited, stay.
  for (const auto& [offset, size] : freeOnDisk) {
    KdbBlock* gapBlock = blockAllocate(s);
    gapBlock->offset = offset;
    gapBlock->size = size;
    gapBlock->extra = -1;
    linkAfter(s, s->last, gapBlock);
  }
  for (; i < order.size(); ++i) linkAfter(s, s->last, order[i]);
  return Kdb_DBUnableWrite;
}

int createFile(const char* path, KdbStore* proto) {
  if (!path || !*path) return Kdb_DBUnableCreate;
  // Replacing a file that another process has open would pull it from under
  // that process; refuse as if it could not be removed.
  int old = open(path, O_RDONLY | O_CLOEXEC);
  if (old >= 0) {
    bool inUse = !lockExclusive(old);
    close(old);
    if (inUse || unlink(path) != 0) return Kdb_DBUnableDelete;
  } else if (errno != ENOENT) {
    if (unlink(path) != 0 && errno != ENOENT) return Kdb_DBUnableDelete;
  }
  int fd = open(path, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return Kdb_DBUnableCreate;
  if (!lockExclusive(fd)) {
    close(fd);
    unlink(path);
    return Kdb_DBUnableWrite;
  }
  proto->fd = fd;
  proto->path = path;
  bool ok = writeHeader(proto);
  close(fd);
  proto->fd = -1;
  if (!ok) {
    unlink(path);
    return Kdb_DBUnableWrite;
  }
  return Kdb_Okay;
}

KdbStore newStore(int version, int dataVersion) {
  KdbStore s;
  s.version = version;
  s.headerSize = version == 3 ? kHeaderSizeV3 : kHeaderSizeV2;
  s.dataVersion = dataVersion;
  return s;
}

template <typename Pred>
void collect(KdbStore* s, std::vector<KdbBlock*>& out, int kind, Pred extraMatches) {
  KdbBlock* first = s ? firstBlock(s) : nullptr;
  if (!first) return;
  KdbBlock* b = first;
  do {
    if (b->kind != 0 && (kind == -1 || b->kind == kind) && extraMatches(b->extra)) out.push_back(b);
    b = b->next;
  } while (b != first);
}

int deleteParse(KdbStore* s, bool currentSnapshotOnly) {
  if (!s || s->lockDepth == 0) return Kdb_DBUnableModify;
  // Each block is freed on disk before compaction moves anything over it, so
  // a crash on the way leaves some records deleted and the rest whole.
  std::vector<KdbBlock*> doomed;
  collect(s, doomed, -1, [](int) { return true; });
  for (KdbBlock* b : doomed) {
    if (b->kind != Kdbs_Parse && b->kind != Kdbs_ParseSystem) continue;
    if (currentSnapshotOnly && b->extra != s->snapshot) continue;
    int status = kdb_sBlockFree(b);
    if (status != Kdb_Okay) return status;
  }
  int status = compact(s, 100);
  s->lastStatus = status;
  return status;
}

}  // namespace

// ---- Error report and debug flags.

void kdb_sSetReport(KdbStoreReport hook) { reportHook = hook ? hook : kdb_sPrintReport; }

void kdb_sSetCacheBudget(size_t bytes) { cacheBudget = bytes; }

void kdb_sDebugInit() {
  debugFlagLookup("kdbs", "open", DEBUG_TYPE_BOOL, &dbgOpen);
  debugFlagLookup("kdbs", "write", DEBUG_TYPE_BOOL, &dbgWrite);
  struct Injector {
    const char* name;
    int* variable;
  };
  const Injector injectors[] = {{"fail_read", &failRead},
                                {"fail_write", &failWrite},
                                {"fail_dbchanged", &failDbChanged},
                                {"fail_dbcorrupt", &failDbCorrupt}};
  for (const Injector& inj : injectors) {
    debugFlagLookup("kdbs", inj.name, DEBUG_TYPE_BOOL, inj.variable);
    if (*inj.variable) *inj.variable = kFaultCountdown;
  }
  if (const char* fault = std::getenv("KW_KDB_WRITE_FAULT")) {
    const struct {
      const char* name;
      int mode;
    } modes[] = {{"kill:", Kdbs_FaultKill}, {"stop:", Kdbs_FaultStop}, {"nospace:", Kdbs_FaultNoSpace}};
    for (const auto& m : modes)
      if (std::strncmp(fault, m.name, std::strlen(m.name)) == 0)
        kdb_sSetWriteFault(m.mode, std::atol(fault + std::strlen(m.name)));
  }
}

// ---- Creation, opening, closing.

int kdb_sDbCreateSL(const char* path, int dataVersion, int dialect) {
  KdbStore s = newStore(2, dataVersion);
  s.dialect = dialect;
  return createFile(path, &s);
}

int kdb_sDbCreateML(const char* path, int dataVersion, int languageFlags) {
  KdbStore s = newStore(2, dataVersion);
  s.languageFlags = languageFlags;
  return createFile(path, &s);
}

int kdb_sDbCreateV3(const char* path, int dataVersion) {
  KdbStore s = newStore(3, dataVersion);
  s.creatorBuild = kdbBuild;
  s.writerBuild = kdbBuild;
  return createFile(path, &s);
}

KdbStore* kdb_sDbAllocate(int version, int handle, const char* path) {
  auto* s = new KdbStore;
  s->version = version;
  s->headerSize = version == 3 ? kHeaderSizeV3 : kHeaderSizeV2;
  s->fd = handle;
  s->path = path ? path : "";
  return s;
}

int kdb_sDbOpen(const char* path, KdbStore** store, int readOnly, int requireV3) {
  if (store) *store = nullptr;
  if (!path || !store) return Kdb_DBUnableOpen;
  std::string name = path;
  bool writable = !readOnly;
  int fd = -1;
  bool locked = false;  // another process holds the write lock
  if (writable) {
    fd = openShared(name, true);
    if (fd < 0) locked = errno == EWOULDBLOCK;
    // A file we may not write, or one on a read-only file system, is opened
    // read-only, as a file with the read-only attribute would be.
    if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) writable = false;
  }
  if (fd < 0 && !writable) {
    fd = openShared(name, false);
    if (fd < 0) locked = errno == EWOULDBLOCK;
  }
  if (fd < 0) return locked ? Kdb_DBBusy : Kdb_DBUnableOpen;
  if (writable && fileIsReadOnly(name, fd)) writable = false;

  KdbStore* s = kdb_sDbAllocate(2, fd, absolutePath(path).c_str());
  s->readOnly = !writable;

  int64_t size = 0;
  if (!ioSize(fd, &size)) {
    kdb_sDbClose(s);
    return Kdb_DBUnableOpen;
  }
  s->fileSize = size;
  s->stamp = stampOf(fd);
  unsigned char h[kFileHeaderSize];
  if (size < kFileHeaderSize || size > kMaxFileSize) {
    kdb_sDbClose(s);
    return Kdb_DBCorrupt;
  }
  if (!ioRead(s, 0, h, kFileHeaderSize)) {
    kdb_sDbClose(s);
    return Kdb_DBUnableOpen;
  }
  if (!decodeHeader(s, h)) {
    kdb_sDbClose(s);
    return Kdb_DBCorrupt;
  }
  if (requireV3 && s->version != 3) {
    kdb_sDbClose(s);
    return Kdb_WrongProduct;
  }
  if (!s->readOnly && s->version == 3 && s->creatorBuild < kdbBuildMinimum && s->secondBuild < kdbBuildMinimum) {
    kdb_sDbClose(s);
    return Kdb_DBCorrupt;
  }
  int status = loadBlocks(s);
  if (status != Kdb_Okay) {
    kdb_sDbClose(s);
    return status;
  }
  if (dbgOpen) dumpBlocks(s);
  *store = s;
  return Kdb_Okay;
}

void kdb_sDbClose(KdbStore* store) {
  if (!store) return;
  if (store->fd >= 0) close(store->fd);
  const bool held = store->lockDepth > 0;
  freeAllBlocks(store);
  delete store;
  if (held) sysInterruptRelease();
}

// ---- Header accessors.

int kdb_sDbVersion(KdbStore* s) { return s ? s->dataVersion : 0; }
int kdb_sDbSetVersion(KdbStore* s, int v) { return s ? setHeaderField(s, s->dataVersion, v) : Kdb_DBUnableModify; }
int kdb_sDbLastTime(KdbStore* s) { return s ? static_cast<int>(s->lastTime) : 0; }

int kdb_sDbSetLastTime(KdbStore* s, int time) {
  if (!s || s->version != 2) return Kdb_DBUnableModify;
  return setHeaderField(s, s->lastTime, static_cast<uint32_t>(time));
}

int kdb_sDbLanguage(KdbStore* s) { return s ? s->dialect : 0; }

int kdb_sDbLanguageFlags(KdbStore* s) {
  if (!s) return 0;
  if (kdb_sDbIsMultiLanguage(s)) return s->languageFlags;
  switch (s->dialect) {
    case 1: case 2: case 3: return 1;
    case 4: case 5: return 2;
    case 6: return 4;
    case 7: case 8: case 9: return 8;
    case 10: return 16;
    case 11: return 32;
    case 12: return 64;
    case 13: return 128;
    default: return 0;
  }
}

int kdb_sDbSetLanguageFlags(KdbStore* s, int flags) {
  return s ? setHeaderField(s, s->languageFlags, flags) : Kdb_DBUnableModify;
}

int kdb_sDbCompactPercent(KdbStore* s) { return s ? s->compactPercent : -1; }
int kdb_sDbSettingsMark(KdbStore* s) { return s ? s->settingsMark : 0; }
int kdb_sDbSetSettingsMark(KdbStore* s) { return s ? setHeaderField(s, s->settingsMark, 1) : Kdb_DBUnableModify; }

int kdb_sDbSetCompactPercent(KdbStore* s, int percent) {
  if (!s) return Kdb_DBUnableModify;
  if (percent < 0) percent = 0;
  if (percent > 100) percent = 100;
  return setHeaderField(s, s->compactPercent, percent);
}

int kdb_sDbCreatorBuild(KdbStore* db) {
  DBC_REQUIRE(db!=0, "db is 0");
  return db ? db->creatorBuild : 0;
}

int kdb_sDbSecondBuild(KdbStore* db) {
  DBC_REQUIRE(db!=0, "db is 0");
  return db ? db->secondBuild : 0;
}

int kdb_sDbWriterBuild(KdbStore* db) {
  DBC_REQUIRE(db!=0, "db is 0");
  return db ? db->writerBuild : 0;
}
const char* kdb_sDbPath(KdbStore* s) { return s ? s->path.c_str() : nullptr; }
int kdb_sDbCheckReadonly(KdbStore* s) { return s && s->readOnly ? 1 : 0; }
int kdb_sDbIsV3(KdbStore* s) { return s && s->version == 3 ? 1 : 0; }

int kdb_sDbIsMultiLanguage(KdbStore* s) {
  return s && s->version == 2 && (s->dialect == 0 || s->languageFlags != 0) ? 1 : 0;
}

int kdb_sDbIsSingleLanguage(KdbStore* s) { return s && s->version == 2 && s->dialect != 0 ? 1 : 0; }
int kdb_sDbSnapshot(KdbStore* s) { return s ? s->snapshot : 0; }

int kdb_sDbSetSnapshot(KdbStore* s, int id) {
  if (!s) return 0;
  int previous = s->snapshot;
  s->snapshot = id;
  return previous;
}

int kdb_sDbLastStatus(KdbStore* s) { return s ? s->lastStatus : 0; }
int kdb_sDbLastError(KdbStore* s) { return s ? s->lastError : 0; }
int kdb_sLastError() { return lastWriteError; }

void kdb_sSetWriteFault(int mode, long at) {
  faultMode = mode;
  faultAt = at;
  writeOps = 0;
}

long kdb_sWriteCount() { return writeOps; }

// ---- Write locking.

int kdb_sDbWriteBegin(KdbStore* s) {
  if (!s || s->readOnly) return Kdb_DBUnableModify;
  if (s->lockDepth == 0) {
    // Converting the shared lock may drop it when another process holds the
    // file; take the shared lock back then, and report the file as locked.
    if (!lockExclusive(s->fd)) {
      lockShared(s->fd);
      checkStamp(s);
      return Kdb_DBBusy;
    }
    checkStamp(s);
    if (s->version == 3 && s->writerBuild < kdbBuild) {
      int old = s->writerBuild;
      s->writerBuild = kdbBuild;
      if (!writeHeader(s)) {
        s->writerBuild = old;
        s->stamp = stampOf(s->fd);
        lockShared(s->fd);
        checkStamp(s);
        return Kdb_DBUnableModify;
      }
    }
    // An interrupt waits until the file is whole again at the outermost end.
    sysInterruptHold();
  }
  ++s->lockDepth;
  return Kdb_Okay;
}

int kdb_sDbWriteEnd(KdbStore* s) {
  if (!s || s->lockDepth == 0) return Kdb_Okay;
  if (s->lockDepth > 1) {
    --s->lockDepth;
    return Kdb_Okay;
  }
  int status = compact(s, s->compactPercent);
  if (status != Kdb_Okay) s->lastStatus = status;
  s->lockDepth = 0;
  s->stamp = stampOf(s->fd);
  lockShared(s->fd);
  checkStamp(s);
  sysInterruptRelease();
  return status;
}

// ---- Blocks.

KdbBlock* kdb_sBlockCreate(KdbStore* s, const void* data, int size, int kind) {
  return s ? kdb_sBlockCreateExtra(s, data, size, kind, s->snapshot) : nullptr;
}

KdbBlock* kdb_sBlockCreateExtra(KdbStore* s, const void* data, int size, int kind, int extra) {
  if (!s) return nullptr;
  if (s->lockDepth == 0) {
    s->lastStatus = Kdb_DBUnableModify;
    return nullptr;
  }
  if (size < 0 || kind <= 0 || kind >= Kdbs_KindCount || (size > 0 && !data)) {
    s->lastStatus = Kdb_DBUnableWrite;
    return nullptr;
  }
  s->lastStatus = Kdb_Okay;
  const int hs = s->headerSize;

  // First fit: an exact size, or room for the block and a free remainder.
  KdbBlock* first = firstBlock(s);
  KdbBlock* chosen = nullptr;
  if (first) {
    KdbBlock* b = first;
    do {
      if (b->kind == 0 && (b->size == size || b->size >= static_cast<int64_t>(size) + hs)) {
        chosen = b;
        break;
      }
      b = b->next;
    } while (b != first);
  }

  if (chosen) {
    // The remainder's header goes first: until the block's own header is
    // written, the old free header still spans the whole region.
    int64_t rest = chosen->size - size;
    if (rest > 0 && !writeBlockHeader(s, chosen->offset + hs + size, rest - hs, 0, -1)) {
      s->lastStatus = Kdb_DBUnableWrite;
      return nullptr;
    }
    if (!writeBlockWhole(s, chosen->offset, size, kind, extra, data)) {
      s->lastStatus = Kdb_DBUnableWrite;
      return nullptr;
    }
    if (rest > 0) {
      KdbBlock* r = blockAllocate(s);
      r->offset = chosen->offset + hs + size;
      r->size = rest - hs;
      r->extra = -1;
      linkAfter(s, chosen, r);
    }
    chosen->size = size;
    chosen->kind = kind;
    chosen->extra = extra;
    s->blockArrayValid = false;
    return chosen;
  }

  const int64_t offset = s->fileSize;
  if (offset + hs + size > kMaxFileSize) {
    s->lastStatus = Kdb_DBUnableWrite;
    return nullptr;
  }
  if (!writeBlockWhole(s, offset, size, kind, extra, data)) {
    ioTruncate(s, offset);  // do not leave half a block at the end
    s->lastStatus = Kdb_DBUnableWrite;
    return nullptr;
  }
  KdbBlock* b = blockAllocate(s);
  b->offset = offset;
  b->size = size;
  b->kind = kind;
  b->extra = extra;
  linkAfter(s, s->last, b);
  return b;
}

int kdb_sBlockFree(KdbBlock* block) {
  if (!block) return Kdb_Okay;
  KdbStore* s = block->store;
  if (s->lockDepth == 0) return s->lastStatus = Kdb_DBUnableModify;
  if (block->kind == 0) return s->lastStatus = Kdb_Okay;
  s->lastStatus = Kdb_Okay;
  s->blockArrayValid = false;
  const int hs = s->headerSize;

  KdbBlock* b = block;
  KdbBlock* prev = predecessor(b);
  KdbBlock* next = b->next;
  // Sizes are merged in memory first; the one header (or truncation) written
  // below then makes the disk agree.
  int64_t size = b->size;
  bool mergeNext = next->kind == 0 && next->offset > b->offset;
  bool mergePrev = prev->kind == 0 && prev->offset < b->offset;
  if (mergeNext) size += hs + next->size;
  KdbBlock* target = b;
  if (mergePrev) {
    size += hs + prev->size;
    target = prev;
  }
  const bool isLast = (mergeNext ? next : b) == s->last;

  if (isLast && ioTruncate(s, target->offset)) {
    // The file now ends where the freed region began: drop its descriptors.
    if (mergeNext) unlinkAfter(s, b, next);
    if (mergePrev) unlinkAfter(s, prev, b);
    unlinkAfter(s, predecessor(target), target);
    return Kdb_Okay;
  }
  // Not last, or the truncation failed: the region stays as one free block.
  if (!writeBlockHeader(s, target->offset, size, 0, -1)) return s->lastStatus = Kdb_DBUnableWrite;
  if (mergeNext) unlinkAfter(s, b, next);
  if (mergePrev) unlinkAfter(s, prev, b);
  target->size = size;
  target->kind = 0;
  target->extra = -1;
  return Kdb_Okay;
}

const unsigned char* kdb_sBlockRead(KdbBlock* block, int offset, int size) {
  if (!block || size == 0) return nullptr;
  KdbStore* s = block->store;
  if (offset < 0 || size < 0 || static_cast<int64_t>(offset) + size > block->size) {
    report(KdbError_Corrupt, 0, 1, block->offset + s->headerSize + offset, size);
    s->lastStatus = Kdb_DBCorrupt;
    return nullptr;
  }
  const int64_t start = block->offset + s->headerSize;
  const unsigned char* bytes = cachedRead(s, start, block->size, start + offset, size);
  s->lastStatus = bytes ? Kdb_Okay : Kdb_DBUnableOpen;
  return bytes;
}

int kdb_sBlockWrite(KdbBlock* block, int offset, int size, const void* data) {
  if (!block) return Kdb_Okay;
  KdbStore* s = block->store;
  if (s->lockDepth == 0) return s->lastStatus = Kdb_DBUnableModify;
  if (offset < 0 || size < 0 || static_cast<int64_t>(offset) + size > block->size || (size > 0 && !data))
    return s->lastStatus = Kdb_DBUnableWrite;
  if (size > 0 && !ioWrite(s, block->offset + s->headerSize + offset, data, size))
    return s->lastStatus = Kdb_DBUnableWrite;
  return s->lastStatus = Kdb_Okay;
}

int kdb_sBlockKind(KdbBlock* b) { return b ? b->kind : 0; }
int kdb_sBlockSize(KdbBlock* b) { return b ? static_cast<int>(b->size) : 0; }
int kdb_sBlockExtra(KdbBlock* b) { return b ? b->extra : 0; }
int kdb_sBlockOffset(KdbBlock* b) { return b ? static_cast<int>(b->offset) : 0; }
KdbStore* kdb_sBlockDb(KdbBlock* b) { return b ? b->store : nullptr; }

void kdb_sBlockList(KdbStore* s, KdbBlock*** array, int* count) {
  if (array) *array = nullptr;
  if (count) *count = 0;
  if (!s) return;
  if (!s->blockArrayValid) {
    s->blockArray.clear();
    KdbBlock* first = firstBlock(s);
    if (first) {
      KdbBlock* b = first;
      do {
        s->blockArray.push_back(b);
        b = b->next;
      } while (b != first);
    }
    s->blockArrayValid = true;
  }
  if (array) *array = s->blockArray.empty() ? nullptr : s->blockArray.data();
  if (count) *count = static_cast<int>(s->blockArray.size());
}

void kdb_sBlockCollect(KdbStore* s, std::vector<KdbBlock*>& out, int kind) {
  if (!s) return;
  int id = s->snapshot;
  collect(s, out, kind, [id](int extra) { return extra == id; });
}

void kdb_sBlockCollectLatest(KdbStore* s, std::vector<KdbBlock*>& out, int kind) {
  collect(s, out, kind, [](int extra) { return extra == 0; });
}

void kdb_sBlockCollectGlobal(KdbStore* s, std::vector<KdbBlock*>& out, int kind) {
  // A version-2 block header holds no snapshot word (it reads back as 0):
  // there every block belongs to no snapshot, whatever word it carries.
  bool anyWord = s && s->version != 3;
  collect(s, out, kind, [anyWord](int extra) { return anyWord || extra == -1; });
}

void kdb_sBlockCollectExtra(KdbStore* s, std::vector<KdbBlock*>& out, int kind, int value) {
  collect(s, out, kind, [value](int extra) { return extra == value; });
}

void kdb_sBlockCollectAll(KdbStore* s, std::vector<KdbBlock*>& out, int kind) {
  collect(s, out, kind, [](int) { return true; });
}

int kdb_sDbDeleteParse(KdbStore* s) { return deleteParse(s, false); }
int kdb_sDbDeleteParseSnapshot(KdbStore* s) { return deleteParse(s, true); }

void kdb_sDbStats(KdbStore* s, int* fileSize, int* freeCount, int* usedPercent) {
  int64_t used = 0;
  int64_t all = 0;
  int frees = 0;
  KdbBlock* first = s ? firstBlock(s) : nullptr;
  if (first) {
    KdbBlock* b = first;
    do {
      all += b->size;
      if (b->kind != 0) used += b->size;
      else ++frees;
      b = b->next;
    } while (b != first);
  }
  if (fileSize) *fileSize = s ? static_cast<int>(s->fileSize) : 0;
  if (freeCount) *freeCount = frees;
  if (usedPercent) *usedPercent = all > 0 ? static_cast<int>(used * 100 / all) : 100;
}

// ---- Integer and string coding.

uint32_t kdb_sDecodeInt(const unsigned char* bytes, int width) {
  if (!bytes || width < 1 || width > 4) return 0;
  uint32_t v = 0;
  for (int i = 0; i < width; ++i) v = (v << 8) | bytes[i];
  return v;
}

unsigned char* kdb_sEncodeInt(uint32_t value, unsigned char* out, int width) {
  if (!out || width < 1 || width > 4) return out;
  for (int i = width - 1; i >= 0; --i) {
    out[i] = static_cast<unsigned char>(value & 0xFF);
    value >>= 8;
  }
  return out + width;
}

int kdb_sIntWidth(uint32_t value) {
  if (value < 0x100) return 1;
  if (value <= 0xFFFF) return 2;
  if (value < 0x1000000) return 3;
  return 4;
}

const char* kdb_sDecodeString(const unsigned char* bytes, int width, const char* area, int areaSize,
                              int* status) {
  uint32_t ref = kdb_sDecodeInt(bytes, width);
  if (ref == 0) return nullptr;
  if (!area || areaSize <= 0 || ref > static_cast<uint32_t>(areaSize) ||
      !std::memchr(area + ref - 1, '\0', static_cast<size_t>(areaSize) - (ref - 1))) {
    if (status) *status = Kdb_DBCorrupt;
    return nullptr;
  }
  return area + ref - 1;
}

unsigned char* kdb_sEncodeString(const char* text, unsigned char* out, int width, char* area, int* end) {
  if (!text || !area || !end) return kdb_sEncodeInt(0, out, width);
  unsigned char* after = kdb_sEncodeInt(static_cast<uint32_t>(*end) + 1, out, width);
  size_t n = std::strlen(text) + 1;
  std::memcpy(area + *end, text, n);
  *end += static_cast<int>(n);
  return after;
}
