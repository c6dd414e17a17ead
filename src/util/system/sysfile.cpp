/*
 * Wraps POSIX file calls behind integer status codes that each call also stores in a module-wide
 * status word, read back through sysfileStatus. Most functions return the status they set, so a
 * caller can test either the return value or the word later. sysfileTell, sysfileLength and
 * sysfileRenameRaw leave the word untouched. Copying, making directory chains, replacing a file
 * and making temporary names are built from the same calls. Each of them reports the status of the
 * first step that fails.
 */
#include "util/system/sysfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "util/system/fil.h"
#include "util/memory/mem.h"

namespace {

int g_status = 0;

int setStatus(int status) {
  g_status = status;
  return status;
}

bool isSep(char c) { return c == '/' || c == '\\'; }

// Writes all n bytes, retrying after interruptions and partial writes.
bool writeAll(int fd, const char* data, size_t n) {
  while (n > 0) {
    ssize_t w = ::write(fd, data, n);
    if (w < 0 && errno == EINTR) continue;
    // A write of 0 bytes counts as failure, so the loop cannot spin without progress.
    if (w <= 0) return false;
    data += w;
    n -= static_cast<size_t>(w);
  }
  return true;
}

}  // namespace

int sysfileStatus() { return g_status; }
void sysfileStatusSet(int status) { g_status = status; }
void sysfileStatusClear() { g_status = 0; }

char sysfileSeparator() { return '/'; }

int sysfileOpen(const char* path, int mode, int* fd) {
  int flags = O_RDONLY;
  // Mode 1 is read-write, 2 is write-only, and any other value opens read-only; the file is never
  // created here.
  if (mode == 1) flags = O_RDWR;
  else if (mode == 2) flags = O_WRONLY;
  int d = path ? ::open(path, flags | O_CLOEXEC, 0666) : -1;
  if (fd) *fd = d;
  return setStatus(d < 0 ? SYSFILE_OPEN : SYSFILE_OK);
}

int sysfileRead(int fd, void* buffer, int n, int* count) {
  // Reads until n bytes came or the file ends, so that a short read from a
  // pipe or an interrupted call is not mistaken for the end.
  size_t want = n > 0 ? static_cast<size_t>(n) : 0;
  size_t got = 0;
  while (got < want) {
    ssize_t r = ::read(fd, static_cast<char*>(buffer) + got, want - got);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    got += static_cast<size_t>(r);
  }
  if (count) *count = static_cast<int>(got);
  return setStatus(got < want ? SYSFILE_READ : SYSFILE_OK);
}

int sysfileSeek(int fd, long offset) {
  off_t pos;
  // Offset 0 seeks to the start and -1 to the end; at the end, only an lseek failure is an error.
  // A positive value is an absolute position, and any other negative value fails without moving.
  if (offset == 0) {
    pos = ::lseek(fd, 0, SEEK_SET);
  } else if (offset == -1) {
    pos = ::lseek(fd, 0, SEEK_END);
    return setStatus(pos < 0 ? SYSFILE_SEEK : SYSFILE_OK);
  } else if (offset > 0) {
    pos = ::lseek(fd, offset, SEEK_SET);
  } else {
    return setStatus(SYSFILE_SEEK);
  }
  return setStatus(pos != offset ? SYSFILE_SEEK : SYSFILE_OK);
}

int sysfileSeekRel(int fd, long offset) {
  off_t old = ::lseek(fd, 0, SEEK_CUR);
  if (old < 0) return setStatus(SYSFILE_SEEK);
  off_t pos = ::lseek(fd, offset, SEEK_CUR);
  return setStatus(pos != old + offset ? SYSFILE_SEEK : SYSFILE_OK);
}

long sysfileTell(int fd) { return static_cast<long>(::lseek(fd, 0, SEEK_CUR)); }

long sysfileLength(int fd) {
  struct stat st;
  if (::fstat(fd, &st) != 0) return -1;
  return static_cast<long>(st.st_size);
}

int sysfileClose(int fd) { return setStatus(::close(fd) != 0 ? SYSFILE_CLOSE : SYSFILE_OK); }

std::FILE* sysfileOpenOutputStream(const char* path) {
  constexpr std::size_t kOutputBuffer = 64 * 1024;
  std::FILE* file = path ? std::fopen(path, "w") : nullptr;
  if (file) std::setvbuf(file, nullptr, _IOFBF, kOutputBuffer);
  return file;
}

int sysfileCloseStream(std::FILE* file) {
  if (!file) return setStatus(SYSFILE_OK);
  // The error flag must be read before fclose, after which the stream may not be used. An earlier
  // write error and a failure while flushing on close both give SYSFILE_CLOSE.
  const bool failed = std::ferror(file) != 0;
  const bool closeFailed = std::fclose(file) != 0;
  return setStatus(failed || closeFailed ? SYSFILE_CLOSE : SYSFILE_OK);
}

std::FILE* sysfileOpenOutputOrStdout(const char* path) {
  if (path) return sysfileOpenOutputStream(path);
  // Clearing the error flag means a later sysfileCloseOutputOrStdout reports only errors from this
  // use of stdout.
  std::clearerr(stdout);
  return stdout;
}

bool sysfileCloseOutputOrStdout(std::FILE* file) {
  // stdout is flushed and checked but never closed, and this branch does not set the status word.
  if (file != stdout) return sysfileCloseStream(file) == SYSFILE_OK;
  return std::fflush(file) == 0 && !std::ferror(file);
}

int sysfileCreate(const char* path) {
  // A new file gets mode 0600 (less the umask); an existing file keeps its mode and is truncated.
  int d = path ? ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600) : -1;
  if (d < 0) return setStatus(SYSFILE_CREATE);
  return setStatus(::close(d) != 0 ? SYSFILE_CREATE : SYSFILE_OK);
}

int sysfileCopy(const char* source, const char* target) {
  int in = -1;
  // When the source cannot be opened, the status left by sysfileOpen is returned.
  if (sysfileOpen(source, 0, &in) != 0) return g_status;
  if (sysfileCreate(target) != 0) {
    ::close(in);
    return setStatus(SYSFILE_CREATE);
  }
  int out = -1;
  if (sysfileOpen(target, 2, &out) != 0) {
    ::close(in);
    return g_status;
  }
  std::vector<char> chunk(10000);
  for (;;) {
    ssize_t r = ::read(in, chunk.data(), chunk.size());
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) {
      ::close(in);
      ::close(out);
      return setStatus(SYSFILE_READ);
    }
    if (r == 0) break;
    if (!writeAll(out, chunk.data(), static_cast<size_t>(r))) {
      ::close(in);
      ::close(out);
      return setStatus(SYSFILE_WRITE);
    }
  }
  int a = ::close(in);
  int b = ::close(out);
  return setStatus(a != 0 || b != 0 ? SYSFILE_CLOSE : SYSFILE_OK);
}

int sysfileMkdir(const char* path) {
  return setStatus(!path || ::mkdir(path, 0777) != 0 ? SYSFILE_MKDIR : SYSFILE_OK);
}

int sysfileMkdirs(const char* path) {
  if (!path || !*path) return setStatus(SYSFILE_OK);
  std::string s(path);
  if (s.size() > 1 && isSep(s.back())) s.pop_back();

  size_t i = 0;
  // The prefix before the first directory is skipped: "c:" gives i = 2. For "\\srv\share\d", i is
  // the index of the separator after "share", so neither server nor share is made.
  if (s.size() >= 2 && s[1] == ':' && std::isalpha(static_cast<unsigned char>(s[0]))) {
    i = 2;
  } else if (s.size() >= 2 && s[0] == '\\' && s[1] == '\\') {
    // A network path: the server and the share are not created.
    size_t server = s.find_first_of("/\\", 2);
    if (server == std::string::npos) return setStatus(SYSFILE_MKDIR);
    size_t share = s.find_first_of("/\\", server + 1);
    if (share == std::string::npos) return setStatus(SYSFILE_MKDIR);
    i = share;
  }
  // Skipping one separator keeps the loop from trying the empty prefix of "/x/y"; it then makes
  // "/x" and finally "/x/y".
  if (i < s.size() && isSep(s[i])) ++i;

  for (size_t j = i; j < s.size(); ++j) {
    if (!isSep(s[j])) continue;
    std::string dir = s.substr(0, j);
    // Prefixes that already exist are passed over, so "a/b/c/" with "a" present makes "a/b" and
    // then "a/b/c".
    if (!filPathExists(dir.c_str()) && ::mkdir(dir.c_str(), 0777) != 0)
      return setStatus(SYSFILE_MKDIR);
  }
  if (!filPathExists(s.c_str()) && ::mkdir(s.c_str(), 0777) != 0) return setStatus(SYSFILE_MKDIR);
  return setStatus(SYSFILE_OK);
}

int sysfileRemove(const char* path) {
  return setStatus(!path || ::unlink(path) != 0 ? SYSFILE_REMOVE : SYSFILE_OK);
}

int sysfileRmdir(const char* path) {
  return setStatus(!path || ::rmdir(path) != 0 ? SYSFILE_REMOVE : SYSFILE_OK);
}

int sysfileRename(const char* from, const char* to) {
  return setStatus(!from || !to || std::rename(from, to) != 0 ? SYSFILE_MODE : SYSFILE_OK);
}

// Returns rename's own result (-1 for a NULL argument) and leaves the status word alone.
int sysfileRenameRaw(const char* from, const char* to) {
  if (!from || !to) return -1;
  return std::rename(from, to);
}

int sysfileReplace(const char* path, const char* data, size_t size) {
  if (!path || !*path) return setStatus(SYSFILE_CREATE);
  // The temporary file is made beside the target, so the final rename stays within one directory
  // and replaces the target in one step.
  std::string temp = std::string(path) + ".XXXXXX";
  int fd = ::mkstemp(temp.data());
  if (fd < 0) return setStatus(SYSFILE_CREATE);
  mode_t mode;
  struct stat st;
  // An existing target's permission bits carry over; otherwise 0666 less the umask is used. The
  // umask can only be read by setting it, hence the second call that restores it.
  if (::stat(path, &st) == 0) {
    mode = st.st_mode & 07777;
  } else {
    mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  int status = SYSFILE_OK;
  if (!writeAll(fd, data ? data : "", data ? size : 0)) status = SYSFILE_WRITE;
  else if (::fchmod(fd, mode) != 0) status = SYSFILE_MODE;
  else if (::fsync(fd) != 0) status = SYSFILE_WRITE;
  // The errno of the failing step is kept, so that it survives the unlink below and reaches the
  // caller.
  int error = errno;
  if (::close(fd) != 0 && status == SYSFILE_OK) {
    status = SYSFILE_CLOSE;
    error = errno;
  }
  if (status == SYSFILE_OK && std::rename(temp.c_str(), path) != 0) {
    status = SYSFILE_MODE;
    error = errno;
  }
  if (status != SYSFILE_OK) {
    ::unlink(temp.c_str());
    errno = error;
  }
  return setStatus(status);
}

int sysfileChmod(const char* path, int mode) {
  return setStatus(!path || ::chmod(path, static_cast<mode_t>(mode)) != 0 ? SYSFILE_MODE
                                                                          : SYSFILE_OK);
}

int sysfileChmodNoFail(const char* path, int mode) {
  if (path) (void)::chmod(path, static_cast<mode_t>(mode));
  return setStatus(SYSFILE_OK);
}

char* sysfileTempName(char* buffer) {
  const char* dir = std::getenv("TMPDIR");
  std::string name = (dir && *dir) ? dir : "/tmp";
  if (name.size() > 1 && name.back() == '/') name.pop_back();
  // mkstemp replaces the six X's and creates the file, which is closed but left in place, so the
  // name stays reserved.
  name += "/vltXXXXXX";
  int d = ::mkstemp(name.data());
  if (d < 0) {
    setStatus(SYSFILE_CREATE);
    return nullptr;
  }
  ::close(d);
  if (buffer) {
    // When a name will not fit the caller's buffer, the file just created is unlinked, so no stray
    // temporary file remains.
    if (name.size() > static_cast<size_t>(FIL_PATH_MAX)) {
      ::unlink(name.c_str());
      buffer[0] = '\0';
      setStatus(SYSFILE_TOOLONG);
      return nullptr;
    }
    std::memcpy(buffer, name.c_str(), name.size() + 1);
    setStatus(SYSFILE_OK);
    return buffer;
  }
  setStatus(SYSFILE_OK);
  return memString(name.c_str(), "sysfileTempName");
}
