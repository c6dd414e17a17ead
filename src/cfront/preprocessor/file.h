// Source text loading for the C/C++ analyzer (module `file`).
//
// Every text the analyzer reads comes through the current FileSource. Source
// text is prepared for the preprocessor without moving any character to
// another line or column: carriage returns before line feeds are dropped,
// NUL bytes become blanks, trigraphs become their character followed by two blanks, and text matched
// by the selected compiler's ignore patterns (POSIX extended, newline
// sensitive) is blanked, newlines kept. A file larger than FILE_SIZE_LIMIT
// is not read.
//
// envExpand replaces environment references $(NAME), ${NAME}, $NAME and
// %NAME% in paths.
#pragma once

// Where texts come from.
class FileSource {
 public:
  virtual ~FileSource() = default;
  // The text of an absolute name as a new tagged text (memFree) in *text;
  // with convert set each CR LF becomes LF. 0 on success, 1 on failure.
  virtual int ReadText(const char* name, int convert, char** text) = 0;
  virtual bool Exists(const char* name) = 0;
  // The size in bytes of the file behind an absolute name, -1 when unknown.
  virtual long long Size(const char* /*name*/) { return -1; }
};

// The default source: absolute names only, found through the database's file
// reader (readfileLookup): the file on disk during an analysis pass, else the
// current snapshot's stored copy when there is one, else the disk.
class ReadfileSource : public FileSource {
 public:
  int ReadText(const char* name, int convert, char** text) override;
  bool Exists(const char* name) override;
  // The size of the file on disk; -1 for a stored copy or a missing file.
  long long Size(const char* name) override;
};

// Files larger than this are no source code and are refused unread.
constexpr long long FILE_SIZE_LIMIT = 256LL * 1024 * 1024;
// The size of a file larger than FILE_SIZE_LIMIT, else 0.
long long fileOversize(const char* name);

// The current file source (a ReadfileSource unless another was set); the
// setter's argument stays the caller's, nullptr restores the default.
FileSource* fileSource();
void fileSourceSet(FileSource* source);

// The prepared text of a file (the caller frees it) or nullptr; *lines (when
// given) gets the number of newlines of the text as read, 0 on failure.
char* fileLoadText(const char* path, int* lines);
// Whether the file exists; a relative name is taken against the current
// directory.
bool fileExists(const char* name);
// 1 when the file's raw text contains "::", "class " or "inline ".
int fileLooksLikeCpp(const char* name);
// The number of '\n' characters; 0 for nullptr.
int fileCountLines(const char* text);

// The ignore patterns of the running analysis.
void fileRegexIgnoreAdd(const char* pattern);
void fileRegexIgnoresReset();

// The two in-place steps of fileLoadText, in its order.
void file_ReplaceTrigraphs(char* text);
void file_DoRegexIgnores(char* text);

// Takes the tagged text and returns it (or a new tagged text) with its
// environment references replaced; nullptr for nullptr.
char* envExpand(char* text);
