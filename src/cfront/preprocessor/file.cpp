#include "cfront/preprocessor/file.h"

#include <regex.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

#include "kdb/kdb.h"
#include "kdb/objects/kdb_snapshot.h"
#include "kdb/model/readfile.h"
#include "util/system/fil.h"
#include "util/system/incpath.h"
#include "util/containers/ls.h"
#include "util/memory/mem.h"
#include "util/text/nocase.h"
#include "util/text/str.h"

namespace {

ReadfileSource g_readfile;
FileSource* g_source = nullptr;

// Ignore patterns of the running analysis (owned texts), or none.
Ls* g_regexIgnores = nullptr;

char trigraphReplacement(char c) {
  switch (c) {
    case '=': return '#';
    case '/': return '\\';
    case '\'': return '^';
    case '(': return '[';
    case ')': return ']';
    case '!': return '|';
    case '<': return '{';
    case '>': return '}';
    case '-': return '~';
    default: return 0;
  }
}

// Blanks every match of one pattern. A pattern that does not compile is
// skipped; after an empty match the search moves on by one character, so
// every pattern ends.
void blankMatches(char* text, const char* pattern) {
  std::string wrapped = std::string("(") + pattern + ")";
  regex_t re;
  if (regcomp(&re, wrapped.c_str(), REG_EXTENDED | REG_NEWLINE) != 0) return;
  const size_t length = std::strlen(text);
  size_t pos = 0;
  while (pos <= length) {
    // Only the very start of the text or a position just after a newline
    // counts as the beginning of a line.
    int flags = (pos == 0 || text[pos - 1] == '\n') ? 0 : REG_NOTBOL;
    regmatch_t m;
    if (regexec(&re, text + pos, 1, &m, flags) != 0 || m.rm_so < 0) break;
    size_t start = pos + static_cast<size_t>(m.rm_so);
    size_t end = pos + static_cast<size_t>(m.rm_eo);
    for (size_t i = start; i < end; ++i)
      if (text[i] != '\n') text[i] = ' ';
    pos = end > start ? end : end + 1;
  }
  regfree(&re);
}


// The file an absolute name stands for. While an analysis pass runs the
// analyzer reads the file on disk as it is now: the current snapshot is then
// the one being rebuilt, and a copy stored in it earlier holds the text from
// before the change the pass is there to pick up. Outside a pass the current
// snapshot's stored copy is preferred to the disk.
bool lookupSource(const char* name, Readfile& file) {
  if (!name || !filIsAbs(name)) return false;
  if (kdbDbIsAnalyzing()) return readfileLookup(Kdb::Snapshot(), name, file);
  return readfileLookup(name, file);
}

}  // namespace

int ReadfileSource::ReadText(const char* name, int convert, char** text) {
  *text = nullptr;
  Readfile file;
  if (!lookupSource(name, file)) return 1;
  char* buffer = nullptr;
  size_t length = 0;
  if (file.IsOnDisk()) {
    // Straight from the disk into the block handed out: one allocation of
    // the file's size per file opened (a header is opened by every unit
    // that includes it).
    const int status = file.ReadDisk(FILE_SIZE_LIMIT, [&](std::size_t size) {
      length = size;
      buffer = static_cast<char*>(memAlloc(static_cast<int>(size) + 1, "ReadfileSource::ReadText"));
      return buffer;
    });
    if (status != 0) {
      memFree(buffer, "ReadfileSource::ReadText");
      return 1;
    }
  } else {
    std::string data;
    if (file.Read(data, false, true) != 0) return 1;
    length = data.size();
    buffer = static_cast<char*>(memAlloc(static_cast<int>(length) + 1, "ReadfileSource::ReadText"));
    std::memcpy(buffer, data.data(), length);
  }
  // Only CR LF pairs become LF: the reader's own conversion also turns lone
  // CRs into line ends and adds a final LF, which would change the line count
  // and the line of every later character.
  // The text moves down over the dropped CRs, from the first CR on.
  const char* cr = convert ? static_cast<const char*>(std::memchr(buffer, '\r', length)) : nullptr;
  if (cr) {
    size_t to = static_cast<size_t>(cr - buffer);
    for (size_t i = to; i < length; ++i)
      if (!(buffer[i] == '\r' && i + 1 < length && buffer[i + 1] == '\n')) buffer[to++] = buffer[i];
    length = to;
  }
  // A NUL byte is a blank, as compilers take it: it must not end the text.
  std::replace(buffer, buffer + length, '\0', ' ');
  buffer[length] = '\0';
  *text = buffer;
  return 0;
}

bool ReadfileSource::Exists(const char* name) {
  Readfile file;
  return lookupSource(name, file);
}

long long ReadfileSource::Size(const char* name) {
  Readfile file;
  long size = 0;
  if (!lookupSource(name, file) || !file.IsOnDisk() || filSize(name, &size) != 0) return -1;
  return size;
}

long long fileOversize(const char* name) {
  const long long size = name ? fileSource()->Size(name) : -1;
  return size > FILE_SIZE_LIMIT ? size : 0;
}

FileSource* fileSource() { return g_source ? g_source : &g_readfile; }

void fileSourceSet(FileSource* source) { g_source = source; }

char* fileLoadText(const char* path, int* lines) {
  if (lines) *lines = 0;
  char* text = nullptr;
  if (!path || fileSource()->ReadText(path, 1, &text) != 0) return nullptr;
  if (lines) *lines = fileCountLines(text);
  file_ReplaceTrigraphs(text);
  file_DoRegexIgnores(text);
  return text;
}

bool fileExists(const char* name) {
  if (!name || !*name) return false;
  char* abs = filMakeAbs(name);
  bool exists = abs && fileSource()->Exists(abs);
  memFree(abs, "fileExists");
  return exists;
}

int fileLooksLikeCpp(const char* name) {
  char* text = nullptr;
  if (!name || fileSource()->ReadText(name, 0, &text) != 0) return 0;
  int cpp = strStr(text, "::") || strStr(text, "class ") || strStr(text, "inline ") ? 1 : 0;
  memFree(text, "fileLooksLikeCpp");
  return cpp;
}

int fileCountLines(const char* text) { return text ? strCountChar(text, '\n') : 0; }

void fileRegexIgnoreAdd(const char* pattern) {
  if (!pattern) return;
  if (!g_regexIgnores) g_regexIgnores = lsCBNew(lsCBFree);
  lsInsert(g_regexIgnores, LS_LAST, memString(pattern, "fileRegexIgnoreAdd"));
}

void fileRegexIgnoresReset() {
  lsDestroy(g_regexIgnores);
  g_regexIgnores = nullptr;
}

void file_ReplaceTrigraphs(char* text) {
  if (!text) return;
  // From one '?' to the next: most texts have none.
  for (char* p = std::strchr(text, '?'); p;) {
    const char r = p[1] == '?' ? trigraphReplacement(p[2]) : 0;
    if (!r) {
      p = std::strchr(p + 1, '?');
      continue;
    }
    p[0] = r;
    p[1] = ' ';
    p[2] = ' ';
    p = std::strchr(p + 3, '?');
  }
}

void file_DoRegexIgnores(char* text) {
  if (!text || !g_regexIgnores) return;
  int n = lsSize(g_regexIgnores);
  for (int i = 1; i <= n; ++i) blankMatches(text, static_cast<const char*>(lsGet(g_regexIgnores, i)));
}

char* envExpand(char* text) {
  if (!text) return nullptr;
  // References already expanded, by their whole text ignoring case: each
  // form of a name ($(N), ${N}, $N, %N%) is expanded once, so a value that
  // refers to its own variable stays as it is and the walk ends.
  std::set<std::string, NoCaseLess> expanded;
  size_t i = 0;
  while (text[i]) {
    std::string ref, name;
    const char* value = nullptr;
    if (incpathEnvReference(text, i, ref, name) && !expanded.count(ref)) value = std::getenv(name.c_str());
    if (!value || !*value) {
      ++i;
      continue;
    }
    // Every occurrence is replaced; the walk stays here, so references
    // inside the value are expanded too.
    text = strReplaceFree(text, ref.c_str(), value);
    expanded.insert(ref);
  }
  return text;
}
