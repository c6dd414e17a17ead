/*
 * Splits path texts into parts and joins them back, and answers questions about files on disk.
 * Most name functions pass a path through filparts::decompose, which yields a Parts (an absolute
 * flag, server, drive, directory components and base), and then through filparts::compose, which
 * writes those parts in the style held by g_style. A directory component with no value stands for
 * a ".." that had nothing left to remove. Results reach the caller through deliver or
 * deliverBuffer, so the same function can fill a caller's buffer, fill a holder or return a new
 * tagged text. filNameBase and filCwd return static slots that their next call overwrites.
 */
#include "util/system/fil.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "util/system/fil_parts.h"
#include "util/containers/ls.h"
#include "util/memory/mem.h"

namespace {

// The current naming style, read by styleSep, compose and filMakeRealCase. filNameStyleSet turns
// any value other than FIL_STYLE_DOS into FIL_STYLE_UNIX.
int g_style = FIL_STYLE_UNIX;

// Both separators are accepted whatever the style; only output follows the style.
bool isSep(char c) { return c == '/' || c == '\\'; }

char styleSep() { return g_style == FIL_STYLE_DOS ? '\\' : '/'; }

// Hands a result to a caller's buffer (checked against FIL_PATH_MAX) or as a
// new tagged text.
char* deliverBuffer(const std::string& s, char* buffer, const char* tag) {
  // With no buffer the caller gets a new text. With a buffer, a text of exactly FIL_PATH_MAX
  // characters still fits together with its terminator, so the buffer must hold FIL_PATH_MAX + 1
  // bytes. A longer text leaves the buffer empty, sets SYSFILE_TOOLONG and returns null.
  if (!buffer) return memString(s.c_str(), tag);
  if (s.size() > static_cast<size_t>(FIL_PATH_MAX)) {
    buffer[0] = '\0';
    sysfileStatusSet(SYSFILE_TOOLONG);
    return nullptr;
  }
  std::memcpy(buffer, s.c_str(), s.size() + 1);
  return buffer;
}

// Three cases. With no holder the caller gets a new text. A holder that points at a buffer is
// filled as deliverBuffer fills it. A holder that points at null receives the new text, which is
// also returned.
char* deliver(const std::string& s, char** holder, const char* tag) {
  if (!holder) return memString(s.c_str(), tag);
  if (*holder) return deliverBuffer(s, *holder, tag);
  *holder = memString(s.c_str(), tag);
  return *holder;
}

void upper(std::string& s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

bool statOk(const std::string& path, struct stat* st) { return ::stat(path.c_str(), st) == 0; }

// Position of the last separator of the text, or npos.
size_t lastSep(std::string_view s) { return s.find_last_of("/\\"); }

}  // namespace

// ---------------------------------------------------------------------------
// Decomposition and composition

namespace filparts {

char separator() { return styleSep(); }

// For example, "a/.." leaves no components, while "../.." gives two valueless components.
void goUp(std::vector<Component>& dirs) {
  // ".." removes the last component when it is a name; with nothing left to
  // remove it is kept, as a NULL item.
  if (!dirs.empty() && dirs.back()) dirs.pop_back();
  else dirs.push_back(std::nullopt);
}

// Example "\\\\srv\\share\\a\\f.txt" with withBase set. The separator found after position 2 is at
// index 5, so the server is "srv". The base cut at the last separator gives "f.txt". The remaining
// "\\share\\a" splits into the directories share and a, and the path is absolute.
Parts decompose(std::string_view path, bool withBase) {
  Parts p;
  size_t pos = 0;

  // A network path: two backslashes, the server, then the rest. A server with
  // nothing after it yields neither server nor parts.
  if (path.size() >= 2 && path[0] == '\\' && path[1] == '\\') {
    p.absolute = 1;
    size_t end = path.find_first_of("/\\", 2);
    if (end == std::string_view::npos) return p;
    p.server = std::string(path.substr(2, end - 2));
    pos = end;
  }

  // A drive: the text before a colon that comes before the first separator.
  size_t firstSep = path.find_first_of("/\\", pos);
  // A drive is taken only when its colon comes before the first separator. "c:\\x" has drive "c",
  // but in "a/b:c" the colon belongs to a name.
  size_t colon = path.find(':', pos);
  if (colon != std::string_view::npos && (firstSep == std::string_view::npos || colon < firstSep)) {
    p.drive = std::string(path.substr(pos, colon - pos));
    pos = colon + 1;
  }

  std::string_view rest = path.substr(pos);
  // The bracketed form ("[a.b]name", "dev:[a]") is recognised only where a
  // directory part opens with the bracket, so that a bracket inside an
  // ordinary name ("x[1]") stays part of that name.
  bool bracketed = !rest.empty() && rest[0] == '[';

  // A path is absolute when it starts with a separator, when it opens with a bracket not followed
  // by '.', or when any colon in it is followed directly by a separator. So "c:/x" is absolute and
  // "c:x" is relative.
  if (!p.absolute) {
    if (!path.empty() && isSep(path[0])) p.absolute = 1;
    else if (bracketed && (rest.size() < 2 || rest[1] != '.')) p.absolute = 1;
    else {
      for (size_t i = path.find(':'); i != std::string_view::npos; i = path.find(':', i + 1)) {
        if (i + 1 < path.size() && isSep(path[i + 1])) {
          p.absolute = 1;
          break;
        }
      }
    }
  }

  if (withBase) {
    // In the bracketed form ']' also ends the directory part and stays in it. "[a.b]name" gives
    // the base "name" and the rest "[a.b]". Since '.' is then a delimiter, that rest yields the
    // directories a and b.
    size_t cut = rest.find_last_of(bracketed ? "/\\]" : "/\\");
    if (cut == std::string_view::npos) {
      p.base = std::string(rest);
      rest = {};
    } else {
      p.base = std::string(rest.substr(cut + 1));
      rest = rest.substr(0, rest[cut] == ']' ? cut + 1 : cut);
    }
  }

  const char* delims = bracketed ? "[]./\\" : "/\\";
  size_t i = 0;
  // The bound runs one past the end so that the last token is read. Empty tokens from doubled or
  // trailing separators are skipped.
  while (i <= rest.size()) {
    size_t j = rest.find_first_of(delims, i);
    if (j == std::string_view::npos) j = rest.size();
    std::string_view tok = rest.substr(i, j - i);
    i = j + 1;
    if (tok.empty() || (!bracketed && tok == ".")) continue;
    if (tok == ".." || (bracketed && tok == "-")) goUp(p.dirs);
    else p.dirs.emplace_back(std::string(tok));
  }

  // A "." base is dropped, so "x/." becomes the directory x with no base.
  if (p.base && *p.base == ".") {
    p.base.reset();
  } else if (p.base && *p.base == ".." && !p.dirs.empty() && p.dirs.back()) {
    // "a/.." as a file path: the base goes up one level. With no name left
    // to remove, the ".." base stays, so "../.." keeps both levels.
    p.dirs.pop_back();
    p.base.reset();
  }
  return p;
}

// In the DOS style the server is written as "\\\\server" and the drive as "drive:". In the Unix
// style the drive becomes a leading "/drive" directory. A separator goes before each component,
// and before the base, once the path is absolute or something has been written. Examples: relative
// a,b with base f gives "a/b/f", and absolute with only base f gives "/f".
std::string compose(const Parts& p) {
  const char sep = styleSep();
  std::string out;
  bool before = false;
  if (g_style == FIL_STYLE_DOS) {
    if (p.server) out += "\\\\" + *p.server;
    if (p.drive) out += *p.drive + ":";
  } else if (p.drive) {
    out += "/" + *p.drive;
    before = true;
  }
  for (const Component& d : p.dirs) {
    if (p.absolute || before) out += sep;
    out += d ? *d : "..";
    before = true;
  }
  if (p.absolute || before) out += sep;
  if (p.base) out += *p.base;
  return out;
}

}  // namespace filparts

using filparts::Parts;

// The input path is freed here. Each returned text is new, and the directory list is created with
// lsCBFree as its callback; a ".." that could not be removed appears in it as a NULL item.
void fil_NameDecompose(char* path, int withBase, int* absolute, char** server, char** drive,
                       Ls** directories, char** base) {
  Parts p = filparts::decompose(path ? path : "", withBase != 0);
  memFree(path, "fil_NameDecompose");
  auto text = [](const std::optional<std::string>& s) {
    return s ? memString(s->c_str(), "fil_NameDecompose") : nullptr;
  };
  if (absolute) *absolute = p.absolute;
  if (server) *server = text(p.server);
  if (drive) *drive = text(p.drive);
  if (base) *base = text(p.base);
  if (directories) {
    *directories = lsCBNew(lsCBFree);
    for (const filparts::Component& d : p.dirs) lsInsert(*directories, LS_LAST, text(d));
  }
}

// The server, drive and base texts are freed and the directory list is destroyed once they have
// been copied. List items are read from index 1, and a NULL item is written as "..".
char* fil_NameCompose(char** holder, int absolute, char* server, char* drive, Ls* directories,
                      char* base) {
  Parts p;
  p.absolute = absolute;
  if (server) p.server = server;
  if (drive) p.drive = drive;
  if (base) p.base = base;
  for (int i = 1, n = lsSize(directories); i <= n; ++i) {
    const char* d = static_cast<const char*>(lsGet(directories, i));
    p.dirs.push_back(d ? filparts::Component(d) : std::nullopt);
  }
  memFree(server, "fil_NameCompose");
  memFree(drive, "fil_NameCompose");
  memFree(base, "fil_NameCompose");
  lsDestroy(directories);
  return deliver(filparts::compose(p), holder, "fil_NameCompose");
}

void filNameStyleSet(int style) { g_style = style == FIL_STYLE_DOS ? FIL_STYLE_DOS : FIL_STYLE_UNIX; }

// Normalises the path by decomposing and recomposing it. For "a/./b/../c", the base is "c", "." is
// skipped and ".." removes b, which gives "a/c" ("a\\c" in the DOS style).
char* filNameStd(const char* path, int withBase, char* buffer) {
  if (!path) return nullptr;
  return deliverBuffer(filparts::compose(filparts::decompose(path, withBase != 0)), buffer,
                       "filNameStd");
}

// The directory part is composed without the base, so it keeps a trailing separator: "a/b/f" gives
// "a/b/" and "f". With no base, *base is an empty new text.
void filNameSplit(const char* path, char** holder, char** base) {
  Parts p = filparts::decompose(path ? path : "", true);
  std::string b = p.base.value_or("");
  p.base.reset();
  if (holder) deliver(filparts::compose(p), holder, "filNameSplit");
  if (base) *base = memString(b.c_str(), "filNameSplit");
}

// Every component counts as a directory here. So "a/b/c" gives "a/b/", "/a" gives "/", "a" gives
// an empty text and "../.." gives "../".
char* filNameParent(const char* path, char** holder) {
  Parts p = filparts::decompose(path ? path : "", false);
  if (!p.dirs.empty()) p.dirs.pop_back();
  return deliver(filparts::compose(p), holder, "filNameParent");
}

// Works in place. Separators are turned into the style's separator first.
void filNameFixSeparators(char* path) {
  if (!path) return;
  const char sep = styleSep();
  bool dots = false;
  size_t n = std::strlen(path);
  for (size_t i = 0; i < n; ++i) {
    if (isSep(path[i])) path[i] = sep;
  }
  // Look for a "." or ".." component.
  for (size_t i = 0; i < n;) {
    size_t j = i;
    while (j < n && !isSep(path[j])) ++j;
    std::string_view tok(path + i, j - i);
    if (tok == "." || tok == "..") dots = true;
    // Steps past the separator that ended the token.
    i = j + 1;
  }
  // Only a path with a "." or ".." component is normalised. The result is copied back only when it
  // is no longer than the original, since the buffer is known to hold only n + 1 bytes.
  if (!dots) return;
  std::string norm = filparts::compose(filparts::decompose(path, true));
  if (norm.size() <= n) std::memcpy(path, norm.c_str(), norm.size() + 1);
}

// Returns the text before the last separator, or the text up to and including a colon when there
// is no separator. Examples: "c:f" gives "c:", "/f" gives an empty text and "f" gives an empty
// text. A null path sets SYSFILE_NULLPATH and empties the holder's text.
char* filNamePath(const char* path, char** holder) {
  if (!path) {
    sysfileStatusSet(SYSFILE_NULLPATH);
    if (holder && *holder) (*holder)[0] = '\0';
    return nullptr;
  }
  std::string_view s(path);
  std::string out;
  size_t sep = lastSep(s);
  if (sep != std::string_view::npos) out = s.substr(0, sep);
  else if (size_t colon = s.find(':'); colon != std::string_view::npos) out = s.substr(0, colon + 1);
  sysfileStatusSet(SYSFILE_OK);
  return deliver(out, holder, "filNamePath");
}

char* filNameDir(const char* directory, const char* name, char** holder) {
  std::string out = directory ? directory : "";
  // A separator is added only between a non-empty directory and a name, and only when the
  // directory does not already end in one.
  if (!out.empty() && !isSep(out.back())) out += styleSep();
  out += name ? name : "";
  return deliver(out, holder, "filNameDir");
}

// Example: directory "out", path "src/x.c" and extension "o". The base starts at 4 and the dot is
// at 5, which gives "out/x.o". A null extension keeps the old one, and an empty extension removes
// it. A dot before the base, as in "a.b/c", is not taken as an extension.
char* filName(const char* directory, const char* path, const char* extension, char** holder) {
  std::string_view p(path ? path : "");
  size_t b = p.find_last_of(":/\\");
  size_t baseStart = b == std::string_view::npos ? 0 : b + 1;
  size_t dot = p.rfind('.');
  size_t extStart = (dot != std::string_view::npos && dot >= baseStart) ? dot : p.size();

  std::string out;
  if (directory) {
    out = directory;
    if (!out.empty() && out.back() != ':' && !isSep(out.back())) out += styleSep();
    out += p.substr(baseStart, extStart - baseStart);
  } else {
    out = p.substr(0, extStart);
  }
  if (!extension) out += p.substr(extStart);
  else if (*extension) out += std::string(".") + extension;
  sysfileStatusSet(SYSFILE_OK);
  return deliver(out, holder, "filName");
}

// The returned text lives in a static slot that the next call overwrites, including the calls made
// by filNameExt and filNameBaseCopy. For "a/.." or "x/." the slot is empty.
char* filNameBase(const char* path) {
  static std::string slot;
  if (!path) return nullptr;
  slot = filparts::decompose(path, true).base.value_or("");
  return slot.data();
}

char* filNameBaseCopy(const char* path) {
  static std::string copy;
  if (!path) return nullptr;
  // The path is copied into a static of its own before it is decomposed; the next call overwrites
  // that copy as well.
  copy = path;
  return filNameBase(copy.c_str());
}

// Points into filNameBase's slot. ".profile" gives "profile", "x." gives an empty text, and a base
// with no dot gives null.
char* filNameExt(const char* path) {
  char* base = filNameBase(path);
  if (!base) return nullptr;
  char* dot = std::strrchr(base, '.');
  return dot ? dot + 1 : nullptr;
}

void filNameStripLast(char* path) {
  if (!path || !*path) return;
  char* cut = nullptr;
  // The search starts after the first character, so a leading root separator is never cut. "/a"
  // stays as it is, and "/a/b" becomes "/a".
  for (char* c = path + 1; *c; ++c) {
    if (isSep(*c)) cut = c;
  }
  if (cut) *cut = '\0';
}

int filNameAbs(const char* path) {
  if (!path) return 0;
  // A colon anywhere in the path counts, so "x:y" is absolute.
  return isSep(path[0]) || std::strchr(path, ':') ? 1 : 0;
}

int filIsAbs(const char* path) { return filNameAbs(path); }

int filIsAbsDrive(const char* path) {
  if (!path) return 0;
  // Only a leading "\\\\" or a letter, a colon and a separator qualifies. "c:" alone fails on its
  // terminator.
  if (path[0] == '\\' && path[1] == '\\') return 1;
  return std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':' && isSep(path[2]) ? 1
                                                                                                : 0;
}

int filDriveNameIsSame(const char* a, const char* b) {
  // The compared part runs up to the first separator found from index 2, so "C:\\a" and "c:/b"
  // compare "C:" with "c:" and are the same. A text of at most two characters is compared whole.
  auto drivePart = [](const char* p) {
    std::string_view s(p ? p : "");
    if (s.size() <= 2) return std::string(s);
    size_t end = s.find_first_of("/\\", 2);
    return std::string(s.substr(0, end));
  };
  return ::strcasecmp(drivePart(a).c_str(), drivePart(b).c_str()) == 0 ? 1 : 0;
}

// ---------------------------------------------------------------------------
// Absolute paths and the real case

char* fil_makeAbs(const char* path, int withBase) {
  if (!path || !*path) return nullptr;
  if (filIsAbsDrive(path)) return filNameStd(path, withBase, nullptr);

  // filCwd's slot is copied here, so later calls cannot change it.
  std::string cwd = filCwd();
  std::string joined;
  std::string_view p(path);
  size_t firstSep = p.find_first_of("/\\");
  size_t colon = p.find(':');
  bool hasDrive = colon != std::string_view::npos && (firstSep == std::string_view::npos || colon < firstSep);

  // A rooted path takes the current directory's drive, if the directory has one.
  if (isSep(p[0])) {
    // Rooted: it takes the current drive, which a Linux directory has none of.
    if (cwd.size() >= 2 && cwd[1] == ':') joined = cwd.substr(0, 2);
    joined += p;
  } else if (!hasDrive) {
    // A relative path without a drive is joined to the current directory: with cwd "/h", "x"
    // becomes "/h/x".
    joined = cwd + "/" + std::string(p);
  } else if (colon == 1 && std::isalpha(static_cast<unsigned char>(p[0]))) {
    // Drive-relative ("c:x"): there are no per-drive current directories
    // here, so the drive's root stands for it.
    joined = std::string(p.substr(0, 2)) + "\\" + std::string(p.substr(2));
  } else {
    // Other drive forms, such as "dev:x", are kept as written.
    joined = p;
  }
  return filNameStd(joined.c_str(), withBase, nullptr);
}

char* filMakeAbs(const char* path) { return fil_makeAbs(path, 1); }
// Every component is taken as a directory, so with cwd "/h", filMakeAbsDir("x") gives "/h/x/".
char* filMakeAbsDir(const char* path) { return fil_makeAbs(path, 0); }

namespace filparts {

// The name is kept when dir/name exists; lstat counts a dangling link too. Otherwise the first
// entry of dir that matches ignoring case is used. The name stays unchanged when nothing matches
// or the directory cannot be opened, and an empty dir stands for ".".
std::string onDiskName(const std::string& dir, const std::string& name) {
  std::string d = dir.empty() ? "." : dir;
  std::string full = d.back() == '/' ? d + name : d + "/" + name;
  struct stat st;
  if (::lstat(full.c_str(), &st) == 0) return name;
  std::string found = name;
  if (DIR* h = ::opendir(d.c_str())) {
    while (struct dirent* e = ::readdir(h)) {
      if (::strcasecmp(e->d_name, name.c_str()) == 0) {
        found = e->d_name;
        break;
      }
    }
    ::closedir(h);
  }
  return found;
}

}  // namespace filparts

// In the DOS style the server and first share, or the drive, are upper-cased. host is built with
// '/' because it is the text given to lstat and opendir.
char* filMakeRealCase(const char* path, char* buffer) {
  if (!path) return nullptr;
  Parts p = filparts::decompose(path, false);
  const char sep = styleSep();
  std::string out;   // the result, in the current style
  std::string host;  // the same path as the file system sees it
  bool before = false;
  size_t first = 0;

  if (g_style == FIL_STYLE_DOS) {
    if (p.server) {
      std::string server = *p.server;
      upper(server);
      out = "\\\\" + server;
      // The share counts as already written, so spelling starts from the second component.
      if (!p.dirs.empty() && p.dirs[0]) {
        std::string share = *p.dirs[0];
        upper(share);
        out += "\\" + share;
        first = 1;
        before = true;
      }
    } else if (p.drive) {
      std::string drive = *p.drive;
      upper(drive);
      out = drive + ":";
    }
    host = out;
  } else if (p.drive) {
    // In the Unix style a drive is the first directory ("/c").
    p.dirs.insert(p.dirs.begin(), *p.drive);
    p.absolute = 1;
  }

  // Each name as the file system spells it: with asGiven the names are
  // taken as written (a path that exists as written needs no directory
  // looked at: one status call answers for the whole path).
  auto spell = [&](bool asGiven, std::string& outText, std::string& hostText) {
    bool any = before;
    for (size_t i = first; i < p.dirs.size(); ++i) {
      // The first component of an absolute path with nothing before it is looked up in "/".
      std::string dir = hostText.empty() && p.absolute ? "/" : hostText;
      if (p.absolute || any) {
        outText += sep;
        hostText += '/';
      }
      // A ".." component is written as it is and never looked up.
      std::string name = !p.dirs[i] ? ".." : asGiven ? *p.dirs[i] : filparts::onDiskName(dir, *p.dirs[i]);
      outText += name;
      hostText += name;
      any = true;
    }
    if (p.absolute && !any) outText += sep;
  };
  std::string givenOut = out;
  std::string givenHost = host;
  spell(true, givenOut, givenHost);
  struct stat st;
  // When the path exists as given, no directory is read at all.
  if (!givenHost.empty() && ::lstat(givenHost.c_str(), &st) == 0)
    return deliverBuffer(givenOut, buffer, "filMakeRealCase");
  spell(false, out, host);
  return deliverBuffer(out, buffer, "filMakeRealCase");
}

int filIsRealPath(const char* path, int mustBeAbsolute, int mustExist) {
  if (!path) return 0;
  if (mustBeAbsolute && !filNameAbs(path)) return 0;
  if (mustExist && !filExists(path)) return 0;
  char* real = filMakeRealCase(path, nullptr);
  // The comparison ignores case, so only form differences count; "a/./b" against its real form
  // "a/b" gives 0.
  int same = ::strcasecmp(real, path) == 0 ? 1 : 0;
  memFree(real, "filIsRealPath");
  return same;
}

char* fiMakeRealFile(const char* path, char* buffer) {
  if (!path) return nullptr;
  std::string out = path;
  // Only a path that is itself a link is resolved. If realpath fails, the path is kept as written.
  if (filIsLink(path)) {
    if (char* r = ::realpath(path, nullptr)) {
      out = r;
      std::free(r);
    }
  }
  return deliverBuffer(out, buffer, "fiMakeRealFile");
}

// ---------------------------------------------------------------------------
// Current directory and temporary names

char* filCwd() {
  // The text is overwritten by the next call, and it is empty when getcwd fails.
  static std::string slot;
  char* c = ::getcwd(nullptr, 0);
  slot = c ? c : "";
  std::free(c);
  return slot.data();
}

char* filGetcwd(char* buffer, int size) {
  if (!buffer || size <= 0) return nullptr;
  return ::getcwd(buffer, static_cast<size_t>(size));
}

char* filTempName(char* buffer) {
  char* name = sysfileTempName(buffer);
  // The status is cleared only on success.
  if (name) sysfileStatusClear();
  return name;
}

// The directory is made under TMPDIR, or under /tmp when TMPDIR is unset or empty. The result is
// composed as a directory, so it ends in a separator.
char* filTempDirname(char** holder) {
  const char* dir = std::getenv("TMPDIR");
  std::string name = (dir && *dir) ? dir : "/tmp";
  name += "/vltXXXXXX";
  if (!::mkdtemp(name.data())) {
    sysfileStatusSet(SYSFILE_MKDIR);
    if (holder && *holder) (*holder)[0] = '\0';
    return nullptr;
  }
  return deliver(filparts::compose(filparts::decompose(name, false)), holder, "filTempDirname");
}

// ---------------------------------------------------------------------------
// Tests of the file system

int filExists(const char* path) {
  struct stat st;
  return path && ::stat(path, &st) == 0 ? 1 : 0;
}

int filPathExists(const char* path) {
  if (!path) return 0;
  std::string s(path);
  // The trailing separator is removed, except from a bare "/". A trailing colon then gets "/"
  // appended, so "c:" is tested as "c:/".
  if (s.size() > 1 && isSep(s.back())) s.pop_back();  // keeps a bare root
  if (!s.empty() && s.back() == ':') s += '/';
  struct stat st;
  return statOk(s, &st) ? 1 : 0;
}

int filExecExists(const char* path) {
  if (!path) return 0;
  // This tests read access, then the same name with ".exe" appended.
  if (::access(path, R_OK) == 0) return 1;
  std::string exe = std::string(path) + ".exe";
  return ::access(exe.c_str(), R_OK) == 0 ? 1 : 0;
}

int filIsDir(const char* path) {
  if (!path) return 0;
  std::string s(path);
  if (s.size() > 1 && isSep(s.back())) s.pop_back();
  struct stat st;
  return statOk(s, &st) && S_ISDIR(st.st_mode) ? 1 : 0;
}

int filIsFile(const char* path) {
  struct stat st;
  return path && ::stat(path, &st) == 0 && S_ISREG(st.st_mode) ? 1 : 0;
}

int filIsLink(const char* path) {
  struct stat st;
  // lstat looks at the link itself, not at its target.
  return path && ::lstat(path, &st) == 0 && S_ISLNK(st.st_mode) ? 1 : 0;
}

int filMode(const char* path, int* mode) {
  struct stat st;
  if (!path || ::stat(path, &st) != 0) {
    sysfileStatusSet(SYSFILE_STAT);
    return SYSFILE_STAT;
  }
  if (mode) *mode = static_cast<int>(st.st_mode);
  sysfileStatusSet(SYSFILE_OK);
  return SYSFILE_OK;
}

int filSize(const char* path, long* size) {
  struct stat st;
  if (!path || ::stat(path, &st) != 0) {
    sysfileStatusSet(SYSFILE_STAT);
    return SYSFILE_STAT;
  }
  if (size) *size = static_cast<long>(st.st_size);
  sysfileStatusSet(SYSFILE_OK);
  return SYSFILE_OK;
}

// Gives 0 both for an empty file and for a file that cannot be read.
long filSizeOf(const char* path) {
  long size = 0;
  return filSize(path, &size) == SYSFILE_OK ? size : 0;
}

time_t filModTime(const char* path) {
  struct stat st;
  return path && ::stat(path, &st) == 0 ? st.st_mtime : 0;
}

// ---------------------------------------------------------------------------
// Whole files

char* filLoad(const char* path) {
  // Returns the file's text with its line ends turned into '\n' and a final '\n' added, or null on
  // any failure. The two spare bytes hold that added '\n' and the terminator.
  struct stat st;
  if (!path || ::stat(path, &st) != 0) return nullptr;
  // The text and its two extra bytes must fit the allocator's int sizes.
  if (st.st_size < 0 || st.st_size > INT_MAX - 2) return nullptr;
  int size = static_cast<int>(st.st_size);
  int fd = -1;
  if (sysfileOpen(path, 0, &fd) != 0) return nullptr;
  char* text = static_cast<char*>(memAlloc(size + 2, "filLoad"));
  int count = 0;
  sysfileRead(fd, text, size, &count);
  ::close(fd);
  // A short read fails the whole load.
  if (count != size) {
    memFree(text, "filLoad");
    return nullptr;
  }

  // A file whose first line ends in a carriage return that no line feed
  // follows (after any further carriage returns) uses bare carriage returns
  // as line ends.
  bool bareCr = false;
  for (int i = 0; i < size; ++i) {
    if (text[i] == '\n') break;
    if (text[i] == '\r') {
      int j = i;
      while (j < size && text[j] == '\r') ++j;
      // For example, "a\r\r\nb" finds a '\n' after its carriage returns, so bareCr stays false and
      // the result is "a\nb\n". "a\r\rb" becomes "a\n\nb\n".
      bareCr = j >= size || text[j] != '\n';
      break;
    }
  }
  int n = size;
  // Uses one spare byte; an empty file stays an empty text.
  if (n > 0 && text[n - 1] != '\n') text[n++] = '\n';

  // A CR before a LF is dropped; any other CR becomes a LF in a bare-CR file
  // and is dropped otherwise.
  int out = 0;
  // out never passes i, so compacting in place never overwrites a byte that has not been read yet.
  for (int i = 0; i < n; ++i) {
    char c = text[i];
    if (c == '\r') {
      if (i + 1 < n && text[i + 1] == '\n') continue;
      if (!bareCr) continue;
      c = '\n';
    }
    text[out++] = c;
  }
  text[out] = '\0';
  return text;
}

// A count of zero or less writes nothing and reports SYSFILE_OK. Null data writes n zero bytes, in
// chunks of at most 4096.
int filWrite(int fd, const void* data, int n) {
  if (n <= 0) {
    sysfileStatusSet(SYSFILE_OK);
    return SYSFILE_OK;
  }
  static const char zeros[4096] = {};
  const char* p = static_cast<const char*>(data);
  size_t left = static_cast<size_t>(n);
  while (left > 0) {
    size_t want = p ? left : std::min(left, sizeof zeros);
    ssize_t w = ::write(fd, p ? p : zeros, want);
    // An interrupted write is retried, and a partial write continues from where it stopped. A zero
    // or failed write sets SYSFILE_WRITE.
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) {
      sysfileStatusSet(SYSFILE_WRITE);
      return SYSFILE_WRITE;
    }
    left -= static_cast<size_t>(w);
    if (p) p += w;
  }
  sysfileStatusSet(SYSFILE_OK);
  return SYSFILE_OK;
}
