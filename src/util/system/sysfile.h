// Thin wrappers of the low-level file calls (descriptors, binary mode).
//
// Each operation records its outcome in one process-wide status word (read
// with sysfileStatus) instead of errno, and most also return it: 0 done, or
// one of the SYSFILE_* codes below.
#pragma once

#include <cstdio>

enum {
  SYSFILE_OK = 0,
  SYSFILE_MODE = 99,       // change of mode or rename failed
  SYSFILE_NULLPATH = 100,  // NULL path given to filNamePath
  SYSFILE_SEEK = 103,      // seek did not reach the position
  SYSFILE_READ = 104,      // read returned fewer bytes than asked
  SYSFILE_CLOSE = 105,     // close failed
  SYSFILE_CREATE = 106,    // create failed
  SYSFILE_MKDIR = 107,     // directory creation failed
  SYSFILE_REMOVE = 108,    // remove failed
  SYSFILE_OPEN = 109,      // open failed
  SYSFILE_STAT = 110,      // status query failed
  SYSFILE_WRITE = 111,     // write wrote fewer bytes than asked
  SYSFILE_TOOLONG = 112,   // a path result does not fit a caller's buffer
};

// Longest path (in characters, without the NUL) that the path operations
// write into a caller's buffer; such buffers hold FIL_PATH_MAX + 1 bytes.
constexpr int FIL_PATH_MAX = 1024;

// mode 0 read-only, 1 read-write, 2 write-only (never creates), any other
// value read-only. 109 on failure.
int sysfileOpen(const char* path, int mode, int* fd);
// Reads up to n bytes; 104 when fewer came. count may be NULL.
int sysfileRead(int fd, void* buffer, int n, int* count);
// 0: to the start; -1: to the end; n > 0: to n. 103 when the position differs
// or for any other negative value (without moving).
int sysfileSeek(int fd, long offset);
// Relative move; 103 when the new position is not old + offset.
int sysfileSeekRel(int fd, long offset);
long sysfileTell(int fd);
long sysfileLength(int fd);
int sysfileClose(int fd);
// Opens a stream to write the file (created or truncated) with a buffer
// large enough that a long output takes few write calls; null when the file
// cannot be opened.
std::FILE* sysfileOpenOutputStream(const char* path);
// Closes a stream; 105 when any write to it failed or the close (with its
// final flush) failed, so a file that did not reach the disk whole is known.
int sysfileCloseStream(std::FILE* file);
// An output that is a file or, for no path, standard output (its error flag
// cleared); null when the file cannot be opened.
std::FILE* sysfileOpenOutputOrStdout(const char* path);
// Closes such an output (standard output is flushed and stays open): true
// when everything written reached it.
bool sysfileCloseOutputOrStdout(std::FILE* file);
// Creates or truncates the file with permission 0600 and closes it; 106.
int sysfileCreate(const char* path);
// Copies in chunks of 10000 bytes; 0 on success, else the failed step's code.
int sysfileCopy(const char* source, const char* target);
int sysfileMkdir(const char* path);
// Creates every missing directory of the path, outermost first; 107 at the
// first failure, else 0 (also for NULL or empty).
int sysfileMkdirs(const char* path);
int sysfileRemove(const char* path);
int sysfileRmdir(const char* path);
int sysfileRename(const char* from, const char* to);
// The C library's result; the status word is left alone.
int sysfileRenameRaw(const char* from, const char* to);
// Writes the bytes to a new file beside path and renames it over path, so
// that path holds either its old contents or all the new ones. The new file
// takes the old one's permission bits (0666 less the umask for a new file).
// 0, or the failed step's code (106, 111, 105, 99) with errno telling why;
// the old file is then untouched.
int sysfileReplace(const char* path, const char* data, size_t size);
int sysfileChmod(const char* path, int mode);
int sysfileChmodNoFail(const char* path, int mode);
char sysfileSeparator();

// A new temporary file, created empty (mkstemp) in $TMPDIR or /tmp with the
// prefix "vlt", so that no other process can take the name. Its name is
// copied into buffer (FIL_PATH_MAX + 1 bytes) when that is non-NULL, else
// returned as a new tagged text. NULL when no file could be made (106) or the
// name does not fit the buffer (112).
char* sysfileTempName(char* buffer);

int sysfileStatus();
void sysfileStatusSet(int status);
void sysfileStatusClear();
