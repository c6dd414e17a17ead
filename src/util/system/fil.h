// Paths and whole files.
//
// Path arithmetic is built on one decomposition of a path into its parts
// (absolute flag, server, drive, directory components, base name) and one
// composition back. Decomposition accepts both separators, drive letters
// ("c:"), network prefixes ("\\server\share") and bracketed directories
// ("[a.b]name"); composition writes the current style:
//   FIL_STYLE_DOS  (2): "\\server" "c:" and backslashes; a directory ends in '\'
//   FIL_STYLE_UNIX (1): no server, a drive becomes a first component "/c",
//                       slashes; a directory ends in '/'
// The style is process-wide; the host's style (Unix) is the default.
//
// Result texts: operations with a "holder" take the address of a text
// pointer. A non-NULL *holder is a caller's buffer of FIL_PATH_MAX + 1 bytes
// that receives the result; a NULL *holder receives a new tagged text
// (memFree). A result longer than FIL_PATH_MAX characters is never written
// into a buffer: the buffer is emptied, the status word is set to 112 and
// NULL is returned. The same holds for the "buffer or NULL" arguments.
#pragma once

#include <ctime>

#include "util/system/sysfile.h"

struct Ls;

enum { FIL_STYLE_UNIX = 1, FIL_STYLE_DOS = 2 };

void filNameStyleSet(int style);

// The parts of a path. The path is a tagged text and is freed. Every out
// argument may be NULL (that part is then dropped). *server, *drive and *base
// are tagged texts or NULL (base only with withBase); *directories is a new
// list (freeing its items with lsCBFree) of tagged texts, where a NULL item
// stands for a ".." with nothing left to remove.
void fil_NameDecompose(char* path, int withBase, int* absolute, char** server, char** drive,
                       Ls** directories, char** base);
// The path of the parts in the current style, into the holder. server, drive,
// directories and base are consumed (freed).
char* fil_NameCompose(char** holder, int absolute, char* server, char* drive, Ls* directories,
                      char* base);

// Normalised path: "." dropped, ".." resolved where a component is left to
// remove (kept otherwise). withBase 1 treats the last component as a file
// name; 0 composes a directory (ending with a separator). NULL for NULL.
char* filNameStd(const char* path, int withBase, char* buffer);
// Base name as a new text in *base (freed when base is NULL) and, when a
// holder is given, the directory part (composed as a directory) into it.
void filNameSplit(const char* path, char** holder, char** base);
// The path as a directory without its last directory component.
char* filNameParent(const char* path, char** holder);
// Turns every separator into the style's separator; when a component is "."
// or "..", normalises the path in place (when the normal form is no longer).
void filNameFixSeparators(char* path);
// Text before the last separator; else up to and including the first colon;
// else empty. NULL path: status 100 and NULL; otherwise status 0.
char* filNamePath(const char* path, char** holder);
// directory + separator (unless it ends with one) + name; a NULL or empty
// directory gives the name alone.
char* filNameDir(const char* directory, const char* name, char** holder);
// A file name from the path's base: with a directory, the directory and the
// base without extension; without one, the whole path without extension.
// Then a NULL extension keeps the path's own, a non-empty one is added after
// a dot, an empty one adds nothing. Status 0.
char* filName(const char* directory, const char* path, const char* extension, char** holder);
// Base name with extension of the normalised path, in a static slot that the
// next call replaces. NULL for NULL.
char* filNameBase(const char* path);
// filNameBase of a private copy of the path (the path may point into the
// static slot of filNameBase).
char* filNameBaseCopy(const char* path);
// Text after the last dot of the base name, inside filNameBase's slot; NULL
// when there is no dot or the path is NULL.
char* filNameExt(const char* path);
// Cuts the text at its last separator past the first character.
void filNameStripLast(char* path);

// 1 when the path starts with a separator or contains a colon (NULL: 0).
int filNameAbs(const char* path);
int filIsAbs(const char* path);  // the same test under the name most callers use
// 1 for "\\..." or a letter, a colon and a separator.
int filIsAbsDrive(const char* path);
// 1 when both paths have the same drive part ignoring case: the first two
// characters and everything up to the next separator.
int filDriveNameIsSame(const char* a, const char* b);

// New absolute, normalised path against the current directory (NULL for NULL
// or empty). filMakeAbs treats the path as a file, filMakeAbsDir as a
// directory.
char* fil_makeAbs(const char* path, int withBase);
char* filMakeAbs(const char* path);
char* filMakeAbsDir(const char* path);

// The normalised path with each component spelled as it is on disk: an entry
// of the same name, else the first entry equal to it ignoring case, else the
// component unchanged.
char* filMakeRealCase(const char* path, char* buffer);
// 1 when the path is absolute (if asked), exists (if asked) and equals its
// filMakeRealCase form ignoring case.
int filIsRealPath(const char* path, int mustBeAbsolute, int mustExist);
// The target of a symbolic link, resolved; otherwise a copy of the path.
char* fiMakeRealFile(const char* path, char* buffer);

// Current directory, in a static slot that the next call replaces.
char* filCwd();
char* filGetcwd(char* buffer, int size);
// sysfileTempName with status 0 on success.
char* filTempName(char* buffer);
// A new, empty temporary directory (mkdtemp), normalised as a directory.
char* filTempDirname(char** holder);

int filExists(const char* path);
// As filExists after removing one trailing separator; "X:" is tested as
// the drive's root.
int filPathExists(const char* path);
// 1 when the path, or the path with ".exe", is readable.
int filExecExists(const char* path);
int filIsDir(const char* path);
int filIsFile(const char* path);
int filIsLink(const char* path);
int filMode(const char* path, int* mode);
int filSize(const char* path, long* size);
long filSizeOf(const char* path);  // the size, 0 when it cannot be read
time_t filModTime(const char* path);

// The whole file as one tagged text with '\n' line ends and a final '\n'
// (see fil.cpp), or NULL when it cannot be opened or fully read.
char* filLoad(const char* path);
// Writes n bytes (NULL data: n zero bytes); 111 on a short write.
int filWrite(int fd, const void* data, int n);
