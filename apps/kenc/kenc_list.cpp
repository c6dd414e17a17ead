/*
 * Prints the project listings the options select, reads list files and a build script into the
 * project, rewrites the stored source names as absolute or relative, dumps the decoded entity
 * records of the open database and prints the version line. The listings pull raw string arrays
 * from the C project layer and copy them through kencStrings before printing. kencPrintListing is
 * the one dispatcher that picks a listing. read_listfile keeps the list files in progress on the
 * g_listFiles stack, so a handler that nests into another list file can detect one that reaches
 * itself. do_buildscript and the conversions edit the project through cProj calls, and only the
 * conversions save it here.
 */
#include "kenc/kenc_list.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "asm/asm_names.h"
#include "cfront/preprocessor/comp.h"
#include "cfront/kenc_parse.h"
#include "kdb/model/kdb_db.h"
#include "kdb/model/kdb_entity.h"
#include "kdb/model/kdb_fdb.h"
#include "kdb/model/kdb_kind.h"
#include "kdb/objects/kdb_project.h"
#include "kenc/kenc.h"
#include "kenc/kenc_console.h"
#include "cfront/kenc_dbproject.h"
#include "kenc/kenc_options.h"
#include "lang/proj/lang_c_proj.h"
#include "util/system/fil.h"
#include "util/memory/mem.h"
#include "util/text/str.h"

namespace {

// The project's files: absolute or as stored, the raw list.
std::vector<std::string> projectFiles(int absolute) {
  const char* const* names = nullptr;
  int count = 0;
  // The last two arguments are the absolute flag and a fixed 1, so projectFiles(0) gives names as
  // stored and projectFiles(1) absolute names.
  cProjGetSources(&names, &count, absolute, 1);
  return kencStrings(names, count);
}

// A name as printed: under -unix every backslash becomes '/'.
std::string printed(const std::string& name) {
  // Without -unix the name is returned untouched; with it "a\b\c.c" prints as "a/b/c.c".
  if (!kencOpts().unix_format) return name;
  std::string out = name;
  std::replace(out.begin(), out.end(), '\\', '/');
  return out;
}

using ListGetter = int (*)(const char* const**, int*, const char*, int);

// Project-wide entries, then those of each file that has its own.
void listPerFile(ListGetter get) {
  // The getter is called first with a null file for the project-wide entries, then once per
  // absolute project file. items and count are reset before each call, so a file the getter leaves
  // untouched reads as empty and gets no "File:" heading.
  const char* const* items = nullptr;
  int count = 0;
  get(&items, &count, nullptr, 1);
  for (const std::string& item : kencStrings(items, count)) std::printf("  %s\n", item.c_str());
  for (const std::string& file : projectFiles(1)) {
    items = nullptr;
    count = 0;
    get(&items, &count, file.c_str(), 1);
    std::vector<std::string> own = kencStrings(items, count);
    if (own.empty()) continue;
    std::printf("  File: %s\n", file.c_str());
    for (const std::string& item : own) std::printf("    %s\n", item.c_str());
  }
}

// Null and empty text both print as "None".
std::string orNone(const char* text) { return text && *text ? text : "None"; }

// The list files being read, innermost last: a list file that is already
// among them names itself and is not read again.
std::vector<std::string> g_listFiles;

// Relative to the database's directory, ".." steps allowed.
std::string relativeToDb(const std::string& name, const std::string& dbAbs) {
  const char* rel = kdb_pFileNameRel(name.c_str(), dbAbs.c_str(), 1);
  // A null result falls back to the name as given, so a name that cannot be made relative is
  // stored unchanged.
  return rel ? rel : name;
}

// The display name of an entity record: its long name, else its name.
const char* displayName(KdbFEntity* record) {
  const char* longname = kdb_fFEntityLongname(record);
  // An empty long name counts as missing, and a null name becomes "", so sorting and printing
  // never see a null.
  const char* name = longname && *longname ? longname : kdb_fFEntityName(record);
  return name ? name : "";
}

const char* kindName(int kind) {
  const char* name = kdbKindLongname(kind);
  return name ? name : "";
}

// The full unique name of a record: the language's letter and unique text.
std::string fullUniqueName(KdbFEntity* record) {
  // Empty when the record's language has no naming profile or unique-name function, or that
  // function yields nothing; a letter 'L' with text "x" gives "Lx".
  const KdbNamingProfile* naming = kdb_eNaming(kdb_fFEntityLanguage(record));
  if (!naming || !naming->uniqueName) return {};
  const char* text = naming->uniqueName(record);
  if (!text || !*text) return {};
  return std::string(1, naming->letter) + text;
}

// Rewrites every stored source name: absolute when toAbsolute is set, else through
// kdb_pFileNameRel with no base directory. A name whose conversion yields null is kept as stored.
void convertNames(bool toAbsolute) {
  std::vector<std::string> names;
  for (const std::string& name : projectFiles(0)) {
    const char* converted =
        toAbsolute ? kdb_pFileNameAbs(name.c_str()) : kdb_pFileNameRel(name.c_str(), nullptr, 0);
    names.emplace_back(converted ? converted : name);
    if (kencOpts().verbose) std::printf("  %s\n", names.back().c_str());
  }
  // The view points into names, which must outlive cProjSetFileList. It ends with a null entry
  // that the count excludes, so three names give a four-slot view and a count of 3.
  std::vector<const char*> view;
  for (const std::string& name : names) view.push_back(name.c_str());
  view.push_back(nullptr);
  cProjSetFileList(view.data(), static_cast<int>(names.size()));
  // The new list is saved at once, and a save failure goes through kencDbError.
  kencDbError(cProjSave());
}

}  // namespace

void kencListAssemblers() {
  // The current assembler and its extensions show only when a database was named; the available
  // list always prints.
  if (kencOpts().db) {
    std::printf("Current assembler: %s\n", orNone(cProjGetAssembler()).c_str());
    std::printf("Assembler extensions: %s\n", orNone(cProjGetExtAsm()).c_str());
    std::printf("\n");
  }
  std::printf("Available assemblers:\n");
  const char* const* names = nullptr;
  // Here the count is the return value rather than an out parameter.
  int count = asmAvailableAssemblers(&names);
  for (int i = 0; i < count; ++i) std::printf("  %s\n", names[i]);
}

void kencListCompilers() {
  if (kencOpts().db) {
    const char* compiler = nullptr;
    cProjGetCompiler(&compiler);
    std::printf("Current compiler: %s\n", orNone(compiler).c_str());
    std::printf("\n");
  }
  std::printf("Available compilers:\n");
  char** names = nullptr;
  int count = 0;
  compList(&names, &count);
  for (int i = 0; i < count; ++i) std::printf("  %s\n", names[i]);
}

// A nonzero asStored lists names as stored and zero lists them absolute, so the Files listing
// prints absolute names and RelFiles stored ones. Both pass through printed, so -unix applies.
void kencListFiles(int asStored) {
  for (const std::string& file : projectFiles(asStored ? 0 : 1))
    std::printf("%s\n", printed(file).c_str());
}

void kencListDefines() { listPerFile(cProjGetDefines); }

void kencListIncludes() { listPerFile(cProjGetIncludes); }

void kencListDepends() {
  // Each absolute project file is printed, followed one level deeper by what cProjGetParseDepends
  // returns for it.
  for (const std::string& file : projectFiles(1)) {
    std::printf("  %s\n", file.c_str());
    const char* const* names = nullptr;
    int count = cProjGetParseDepends(file.c_str(), &names);
    for (const std::string& name : kencStrings(names, count)) std::printf("    %s\n", name.c_str());
  }
}

void kencListLanguages() {
  for (const std::string& file : projectFiles(1)) {
    int byContent = 0;
    // This first lookup only reads the byContent flag. Files without it are skipped unless
    // -verbose is given, and the printed line uses the language looked up by the printed name.
    kencFileLanguage(file.c_str(), &byContent);
    if (!byContent && !kencOpts().verbose) continue;
    std::string name = printed(file);
    int language = kencFileLanguage(name.c_str(), nullptr);
    std::printf("%s  %s\n", name.c_str(),
                language == 0 ? "(Assembly)" : language == 1 ? "(C)" : "(C++)");
  }
}

void kencListStates(int asStored) {
  static const char* const kStates[] = {"[Changed]", "[Dependent]", "[New]", "[Not Found]",
                                        "[Deleted]"};
  const char* const* names = nullptr;
  const int* states = nullptr;
  int count = 0;
  // The last argument is the absolute flag, so asStored 0 lists absolute names.
  cProjSourceStates(&names, &states, &count, asStored ? 0 : 1);
  for (int i = 0; i < count; ++i) {
    // Codes 2 to 6 index the table from 2: code 4 gives kStates[2], "[New]", and any other code
    // prints an empty tag.
    const char* text = states[i] >= 2 && states[i] <= 6 ? kStates[states[i] - 2] : "";
    std::printf("  %s  %s\n", names[i] ? names[i] : "", text);
  }
}

void kencListUndefines() {
  const char* const* items = nullptr;
  int count = 0;
  // cProjGetUndefines takes no file, so only the project-wide list prints, with no per-file pass
  // as for defines and includes.
  cProjGetUndefines(&items, &count);
  for (const std::string& item : kencStrings(items, count)) std::printf("  %s\n", item.c_str());
}

void kencPrintListing() {
  // One listing runs per call. None returns before the flush; the others flush stdout so the
  // listing is written out before the run goes on.
  switch (kencOpts().list) {
    case KencListing::None: return;
    case KencListing::Assemblers: kencListAssemblers(); break;
    case KencListing::Compilers: kencListCompilers(); break;
    case KencListing::Files: kencListFiles(0); break;
    case KencListing::Defines: kencListDefines(); break;
    case KencListing::Depends: kencListDepends(); break;
    case KencListing::Includes: kencListIncludes(); break;
    case KencListing::Languages: kencListLanguages(); break;
    case KencListing::RelFiles: kencListFiles(1); break;
    case KencListing::RelStates: kencListStates(1); break;
    case KencListing::States: kencListStates(0); break;
    case KencListing::Undefines: kencListUndefines(); break;
  }
  std::fflush(stdout);
}

void read_listfile(const char* name, KencValueHandler handler) {
  long size = 0;
  // The absolute name is both the file opened and the key in g_listFiles, so two spellings of one
  // file match.
  std::string abs = kencAbsName(name, false);
  // Read as stored: only CR LF pairs are line ends besides LF.
  std::ifstream in(abs, std::ios::binary);
  // A failed size lookup or a stream that did not open both report through kencError with the name
  // as given.
  if (filSize(abs.c_str(), &size) != 0 || !in) kencError("unable to open listfile '%s'", name);
  std::string buffer{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // The check is against the files still being read. A file named twice in a row is read twice;
  // only one reached again while it is open is skipped.
  if (std::find(g_listFiles.begin(), g_listFiles.end(), abs) != g_listFiles.end()) {
    kencWarning("list file '%s' names itself; not read again", name);
    return;
  }
  // CR LF becomes LF; a lone CR stays.
  std::string lines;
  // "a\r\nb\rc" becomes "a\nb\rc": only a CR directly before an LF is dropped.
  for (size_t i = 0; i < buffer.size(); ++i)
    if (!(buffer[i] == '\r' && i + 1 < buffer.size() && buffer[i + 1] == '\n')) lines += buffer[i];
  // Pushed before any handler runs, so a handler that calls read_listfile again sees this file as
  // open; popped after the last entry.
  g_listFiles.push_back(abs);
  size_t pos = 0;
  while (pos < lines.size()) {
    size_t end = lines.find('\n', pos);
    if (end == std::string::npos) end = lines.size();
    // Leading blanks and tabs are skipped but trailing ones stay, so "  a.c \n" passes "a.c ". A
    // line of only blanks has start at or past end and is dropped.
    size_t start = lines.find_first_not_of(" \t", pos);
    if (start != std::string::npos && start < end && lines[start] != '#')
      handler(lines.substr(start, end - start).c_str());
    // On a last line without LF, end is the size and pos goes one past it, which ends the loop.
    pos = end + 1;
  }
  g_listFiles.pop_back();
}

void do_buildscript() {
  // build_script must be set; projectRun calls this only then.
  const std::string& script = *kencOpts().build_script;
  char* text = filLoad(script.c_str());
  std::string content = text ? text : "";  // an unreadable script counts as empty
  memFree(text, "do_buildscript");
  // Relative source names are stored relative to the database's directory, so that base is
  // computed once for all lines.
  std::string dbAbs = kencAbsName(kencOpts().db ? kencOpts().db->c_str() : "", false);
  int line = 1;
  size_t pos = 0;
  auto skipBlanks = [&]() {
    while (pos < content.size() && (content[pos] == ' ' || content[pos] == '\t')) ++pos;
  };
  // A word runs to the next blank, tab or line end, so names and values cannot contain spaces.
  auto word = [&]() {
    size_t start = pos;
    while (pos < content.size() && content[pos] != ' ' && content[pos] != '\t' &&
           content[pos] != '\n' && content[pos] != '\r')
      ++pos;
    return content.substr(start, pos - start);
  };
  auto atLineEnd = [&]() {
    return pos >= content.size() || content[pos] == '\n' || content[pos] == '\r';
  };
  // Each line is a source file followed by options, for example "src/a.c -I inc -DNDEBUG", which
  // adds src/a.c and then include "inc" and define "NDEBUG" for it. A line whose first non-blank
  // is '#' is skipped whole.
  while (pos < content.size()) {
    skipBlanks();
    if (!atLineEnd() && content[pos] == '#') {
      while (!atLineEnd()) ++pos;
    } else if (!atLineEnd()) {
      std::string file = word();
      // Absolute names are stored as written; others are rewritten relative to the database
      // directory.
      std::string added = filIsAbs(file.c_str()) ? file : relativeToDb(file, dbAbs);
      cProjAddFile(added.c_str());
      // The per-file settings go to the file as the project holds it: its
      // absolute name finds it whether it is stored relative or absolute.
      std::string owner = kencAbsName(file.c_str(), false);
      for (skipBlanks(); !atLineEnd(); skipBlanks()) {
        // "-Ifoo" and "-I foo" both yield foo with the two-letter prefix. The long forms need a
        // following space and take nine and eight characters.
        bool include = content.compare(pos, 2, "-I") == 0;
        bool define = content.compare(pos, 2, "-D") == 0;
        size_t prefix = 2;
        if (content.compare(pos, 9, "-include ") == 0) include = true, prefix = 9;
        else if (content.compare(pos, 8, "-define ") == 0) define = true, prefix = 8;
        // Anything else ends this line with a warning naming it; options already read from the
        // line stay applied.
        if (!include && !define) {
          kencWarning("syntax error in build script '%s' at line %s", script.c_str(),
                      std::to_string(line).c_str());
          while (!atLineEnd()) ++pos;
          break;
        }
        pos += prefix;
        skipBlanks();
        std::string value = word();
        // A prefix with nothing after it, such as "-I" at line end, adds nothing.
        if (value.empty()) continue;
        if (include) cProjIncludeAdd(value.c_str(), owner.c_str());
        else cProjDefineAdd(value.c_str(), owner.c_str());
      }
    }
    // The line ends: each newline counts one line.
    while (pos < content.size() && (content[pos] == '\n' || content[pos] == '\r')) {
      // A CR LF pair counts once and a lone CR not at all, so the numbers in warnings follow LF.
      if (content[pos] == '\n') ++line;
      ++pos;
    }
  }
}

void do_absconvert() { convertNames(true); }

void do_relconvert() { convertNames(false); }

void kencDump() {
  kdbState* state = kdb_dbCurrentState();
  KdbFdb* fdb = state ? state->fdb : nullptr;
  KencOptions& o = kencOpts();
  // Nothing prints without a current state, a file database or any files in it.
  if (!fdb || fdb->files.empty()) return;
  std::vector<KdbFile*> files;
  // With named dump files, only those found are dumped and unknown names are skipped silently. The
  // list is reset so it serves one dump.
  if (o.dump_files) {
    for (const std::string& name : *o.dump_files)
      if (KdbFile* file = kdb_fFileLookupName(fdb, name.c_str())) files.push_back(file);
    o.dump_files.reset();
  } else {
    for (KdbFile& file : fdb->files) files.push_back(&file);
  }
  // Files print sorted by name, and records by display name ignoring case; the stable sort keeps
  // stored order among equal names.
  std::stable_sort(files.begin(), files.end(),
                   [](KdbFile* a, KdbFile* b) { return a->name < b->name; });
  for (KdbFile* file : files) {
    // The file's records are decoded before file->entities is walked below.
    kdb_fFileDecode(file);
    std::vector<KdbFEntity*> records;
    for (KdbFEntity& record : file->entities) records.push_back(&record);
    std::stable_sort(records.begin(), records.end(), [](KdbFEntity* a, KdbFEntity* b) {
      return strICmp(displayName(a), displayName(b)) < 0;
    });
    std::printf("\nFILE: %s\n", file->name.c_str());
    for (KdbFEntity* record : records) {
      // Indexes print one-based, and the parent and reference lines use the same numbering, so
      // they can be matched to the record lines.
      std::printf("  %s  [%s] (%d)\n", displayName(record), kindName(record->kind),
                  kdb_fFEntityIndex(record) + 1);
      std::string uniq = fullUniqueName(record);
      if (!uniq.empty()) std::printf("    uniq: '%s'\n", uniq.c_str());
      if (const char* type = kdb_fFEntityType(record); type && *type)
        std::printf("    type: '%s'\n", type);
      if (const char* ext = kdb_fFEntityUniquename(record); ext && *ext)
        std::printf("    ext: '%s'\n", ext);
      if (const char* text = kdb_fFEntityFreetext(record); text && *text)
        std::printf("    freetext: '%s'\n", text);
      if (KdbFEntity* parent = kdb_fFEntityParent(record))
        std::printf("    parent: '%s' (%d)\n", displayName(parent), kdb_fFEntityIndex(parent) + 1);
      std::vector<KdbFReference> refs;
      kdb_fFileReferences(record, refs);
      // Each reference prints its line and column, its kind and the entity it points at with that
      // entity's index.
      for (const KdbFReference& ref : refs)
        std::printf("    ref: [%d,%d]  %s  %s (%d)\n", ref.line, ref.column,
                    kindName(ref.kind), displayName(ref.entity),
                    kdb_fFEntityIndex(ref.entity) + 1);
    }
  }
  std::fflush(stdout);
}

void kencPrintVersion() {
  const char* version = nullptr;
  cProjGetVersion(&version);
  std::printf("Version: %s\n", version ? version : "1.2.4");
}
