/*
 * Collects analysis results for source files in progress and passes each finished file to the
 * database store. One WriterState is kept per current KdbFdb, holding a stack of KdbWContext
 * records. The begin functions push a context. The entity, reference, free text, link name,
 * metric, inactive, extension and macro writes add to the top context's KdbWFile, or are ignored
 * when no file is in progress. kdbWriteFileEnd pops the context, folds in the free texts, runs
 * comment association when a lexer was started, stores the file and returns to the outer file.
 */
#include "kdb/write/kdb_writer.h"

#include "kdb/model/kdb_comment.h"
#include "kdb/model/kdb_db.h"
#include "kdb/model/kdb_entity.h"
#include "kdb/model/kdb_fdb.h"
#include "kdb/model/kdb_kind.h"
#include "kdb/model/kdb_lexer.h"
#include "kdb/model/kdb_macro.h"
#include "kdb/model/kdb_metric.h"
#include "util/system/debug.h"
#include "util/text/md5.h"

#include <sys/stat.h>

#include <cctype>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>

namespace {

// Per database state: the innermost file in progress (each context links to the one it
// interrupted) and whether contexts pushed from now on start a comment lexer.
struct WriterState {
    KdbWContext* top = nullptr;
    bool lexing = false;
};

// Keyed by the current KdbFdb, or by null when there is no current state; State() creates entries
// on demand and kdbWriteFileEnd erases them.
std::map<const KdbFdb*, WriterState> states;
// Null means every file counts as known (see ProjectKnows).
int (*knownFile)(const char*) = nullptr;

struct Flags {
    int write = 0, comment = 0, metric = 0;
};

// The flags are bound on the first call only; debugFlagLookup gets the addresses of the static
// fields.
const Flags& DebugFlags() {
    static Flags flags;
    static bool bound = false;
    if (!bound) {
        debugFlagLookup("kdb", "write", DEBUG_TYPE_BOOL, &flags.write);
        debugFlagLookup("kdb", "comment", DEBUG_TYPE_BOOL, &flags.comment);
        debugFlagLookup("kdb", "metric", DEBUG_TYPE_BOOL, &flags.metric);
        bound = true;
    }
    return flags;
}

KdbFdb* CurrentFdb() {
    kdbState* state = kdb_dbCurrentState();
    return state ? state->fdb : nullptr;
}

// operator[] creates a default entry, so even reading the lexing flag for a new database adds one.
WriterState& State() { return states[CurrentFdb()]; }

// Dialects with no case give 0. StartCommentLexer maps the language back to one lexer dialect; for
// example, dialect 5 gives KDB_LANG_C, which lexes with 4.
int LanguageOfDialect(int dialect) {
    switch (dialect) {
    case 1: case 2: case 3: return KDB_LANG_ADA;
    case 4: case 5: return KDB_LANG_C;
    case 6: return KDB_LANG_CS;
    case 7: case 8: case 9: return KDB_LANG_FORTRAN;
    case 10: return KDB_LANG_JAVA;
    case 11: return KDB_LANG_JOVIAL;
    case 12: return KDB_LANG_PASCAL;
    case 13: return KDB_LANG_PLM;
    default: return 0;
    }
}

bool ProjectKnows(const char* path) { return !knownFile || knownFile(path); }

// The path relative to the database's directory; with climbing not allowed
// a path outside that directory stays as it was.
std::string RelativeToDb(KdbFdb* fdb, const std::string& path, bool climb) {
    namespace fs = std::filesystem;
    const char* db = kdb_fDbPath(fdb);
    if (!db || path.empty())
        return path;
    // The directory that holds the database file; an absolute input "/p/src/a.c" with the
    // directory "/p" gives "src/a.c", and "/q/a.c" gives "../q/a.c", kept only when climbing.
    const fs::path dir = fs::absolute(fs::path(db)).parent_path().lexically_normal();
    const fs::path absolute = fs::absolute(fs::path(kdb_fAbsName(fdb, path))).lexically_normal();
    const fs::path relative = absolute.lexically_relative(dir);
    // lexically_relative returns empty when no relative path exists, for example between different
    // root names, and the path is then kept as given.
    if (relative.empty())
        return path;
    const std::string text = relative.generic_string();
    if (!climb && (text == ".." || text.rfind("../", 0) == 0))
        return path;
    return text;
}

// 0 when stat fails; the seconds are truncated to 32 bits.
uint32_t ModTime(KdbFdb* fdb, const std::string& path) {
    struct stat status;
    const std::string absolute = kdb_fAbsName(fdb, path);
    if (stat(absolute.c_str(), &status) != 0)
        return 0;
    return static_cast<uint32_t>(status.st_mtime);
}

// Only '/' separates: "src/a.c" gives "a.c", and a path without a slash is returned whole.
std::string BaseName(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Declared ahead because Push starts the lexer before its definition.
void StartCommentLexer(KdbWContext* context);

// The new context becomes the top of the current state's stack and stays owned by it until
// kdbWriteFileEnd takes it. The comment lexer starts only if lexing was on when the file began.
KdbWContext* Push(const std::string& path, int dialect, const char* library, bool system) {
    WriterState& state = State();
    auto* context = new KdbWContext();
    context->fdb = CurrentFdb();
    KdbWFile& file = context->file;
    file.path = path;
    file.library = library ? library : "";
    file.dialect = dialect;
    file.language = LanguageOfDialect(dialect);
    file.dataVersion = kdb_fDataVersionOfLanguage(file.language);
    file.modTime = ModTime(context->fdb, path);
    // Wall-clock seconds; kdbWriteFileEnd passes this to kdb_fDbSetLastTime.
    file.analysisTime = static_cast<uint32_t>(std::time(nullptr));
    file.system = system;
    context->previous = state.top;
    state.top = context;
    if (state.lexing)
        StartCommentLexer(context);
    return context;
}

const char* Text(const KdbWFile& file, uint32_t offset) { return file.strings.Lookup(offset); }

// The comment-association lexer drops what never carries a comment or a
// declaration: literals, strings and lexemes that begin with a comma.
int DropForComments(KdbLexeme* lexeme) {
    return lexeme->token == LEX_LITERAL || lexeme->token == LEX_STRING || lexeme->text[0] == ',';
}

// Only Ada, C, Fortran, Java and Pascal get a lexer. For other languages context->lexer stays
// null, so LinkDeclaration and comment association are skipped for that file.
void StartCommentLexer(KdbWContext* context) {
    int dialect = 0;
    switch (context->file.language) {
    case KDB_LANG_ADA: dialect = 1; break;
    case KDB_LANG_C: dialect = 4; break;
    case KDB_LANG_FORTRAN: dialect = 7; break;
    case KDB_LANG_JAVA: dialect = 10; break;
    case KDB_LANG_PASCAL: dialect = 12; break;
    default: return;
    }
    const std::string absolute = kdb_fAbsName(context->fdb, context->file.path);
    context->lexer = lexerNew(absolute.c_str(), dialect, 8, 0, 0, 1);
    lexerSetFilter(context->lexer, DropForComments);
    lexerSetLineLimit(context->lexer, 100000);
}

// Links the lexeme at a declaring reference to the entity record it declares.
void LinkDeclaration(KdbWContext* context, KdbWEntity* from, KdbWEntity* to, int kind, int line,
                     int column) {
    // The kind of the first entity, which kdbWriteFileBegin writes as the file itself; 0 before
    // any entity.
    const KdbWFile& file = context->file;
    const int fileKind = file.entities.empty() ? 0 : file.entities.front().kind;
    KdbWEntity* declared = nullptr;
    int declaringKind = 0;
    // The reference's own kind is tried against its source first, then the inverse kind against
    // its target; the first match decides which entity the lexeme records.
    if (kdb_cIsDeclaration(file.language, kind, from->kind, fileKind)) {
        declared = from;
        declaringKind = kind;
    } else if (const int inverse = kdbKindInverse(kind);
               kdb_cIsDeclaration(file.language, inverse, to->kind, fileKind)) {
        declared = to;
        declaringKind = inverse;
    }
    if (!declared)
        return;
    lexerRun(context->lexer);
    if (KdbLexeme* lexeme = lexerLexemeAt(context->lexer, line, column)) {
        lexeme->record = declared;
        lexeme->recordKind = declaringKind;
    }
}

}  // namespace

// Uses find rather than State(), so asking for the current file never creates a state entry.
KdbWContext* kdb_wCurrent() {
    auto found = states.find(CurrentFdb());
    return found == states.end() ? nullptr : found->second.top;
}

void kdb_wSetKnownFileTest(int (*knows)(const char*)) { knownFile = knows; }

// Takes effect for files begun afterwards; a file already in progress keeps whether it has a
// lexer.
void kdbWriteSetLexing(int flag) { State().lexing = flag != 0; }
int kdbWriteLexing() { return State().lexing ? 1 : 0; }

// Returns null for a null path, with nothing pushed. A path unknown to the project is stored
// relative to the database directory, climbing allowed. The file entity is named by its base name,
// with the stored path as its long name, and is the first entity of the new file.
KdbWEntity* kdbWriteFileBegin(const char* path, const char* uniquename, int kind, int dialect,
                              const char* library) {
    if (!path)
        return nullptr;
    std::string stored = path;
    if (!ProjectKnows(path))
        stored = RelativeToDb(CurrentFdb(), stored, true);
    Push(stored, dialect, library, false);
    const std::string name = BaseName(stored);
    return kdbWriteEntity(name.c_str(), stored.c_str(), uniquename, nullptr, kind, nullptr);
}

// The path is stored as given, with the caller's name and no unique name; the file is marked as
// system.
KdbWEntity* kdbWriteFileBeginSystem(const char* name, const char* path, int kind, int dialect,
                                    const char* library) {
    if (!path)
        return nullptr;
    Push(path, dialect, library, true);
    return kdbWriteEntity(name, path, nullptr, nullptr, kind, nullptr);
}

// Null when no file is in progress; the entity is appended to the top file, and parent is only
// recorded.
KdbWEntity* kdbWriteEntity(const char* name, const char* longname, const char* uniquename,
                           const char* type, int kind, KdbWEntity* parent) {
    KdbWContext* context = kdb_wCurrent();
    if (!context)
        return nullptr;
    KdbWFile& file = context->file;
    std::string longText = longname ? longname : "";
    // Long names of unknown file entities are made relative to the database directory; climbing
    // above it is allowed except in C.
    if (kdb_kIsFile(kind) && longname && !ProjectKnows(longname))
        longText = RelativeToDb(context->fdb, longText, file.language != KDB_LANG_C);
    const char* storedLong = longname ? longText.c_str() : nullptr;

    std::string unique = uniquename ? uniquename : "";
    // Outside C, unique names over 15 characters are replaced by md5Hex over the long name (or
    // name) followed by the unique name. For Ada and Fortran that text is lowercased first, so
    // "Foo"+u and "FOO"+u hash alike.
    if (uniquename && unique.size() > 15 && file.language != KDB_LANG_C) {
        std::string text = std::string(storedLong ? storedLong : (name ? name : "")) + unique;
        if (file.language == KDB_LANG_ADA || file.language == KDB_LANG_FORTRAN)
            for (char& c : text)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        unique = md5Hex(text, 8);
    }

    // The entity's index is its position in file.entities, and freeTexts/hasFreeText grow by one
    // slot with it, so the index addresses its free text too.
    KdbWEntity& entity = file.entities.emplace_back();
    entity.name = file.strings.Add(name);
    entity.longname = file.strings.Add(storedLong);
    // The possibly hashed unique name is stored; the debug line prints the name as passed.
    entity.uniquename = file.strings.Add(uniquename ? unique.c_str() : nullptr);
    entity.type = file.strings.Add(type);
    entity.index = static_cast<int>(file.entities.size()) - 1;
    entity.kind = kind;
    entity.parent = parent;
    KdbMetricClass* metricClass = nullptr;
    // Metric slots start at 0, one per member of the kind's metric class; kinds without a class
    // get none, and kdbWriteMetric then ignores them.
    if (kdb_kMetricClass(kind, &metricClass) && metricClass)
        entity.metrics.assign(static_cast<size_t>(kdb_mClassSize(metricClass)), 0);
    context->freeTexts.emplace_back();
    context->hasFreeText.push_back(false);

    if (DebugFlags().write) {
        const std::string head = std::string("Kdb: ") + (storedLong ? storedLong : name ? name : "") +
                                 "(" + std::to_string(entity.index) + ")";
        std::printf("%-40s [%s", head.c_str(), kdbKindLongname(kind) ? kdbKindLongname(kind) : "");
        if (uniquename)
            std::printf(" '%s'", uniquename);
        if (type)
            std::printf(" '%s'", type);
        std::printf("]\n");
    }
    return &entity;
}

// Ignored without a file in progress or when either entity is null. Each end gets an entry, the
// target with the inverse kind, and both OR in the relation bits of their kind. The parameter
// entity and index appear only in the debug output.
void kdbWriteReference(KdbWEntity* from, KdbWEntity* to, int kind, int line, int column,
                       KdbWEntity* parameterEntity, int parameterIndex) {
    KdbWContext* context = kdb_wCurrent();
    if (!context || !from || !to)
        return;
    const int inverse = kdbKindInverse(kind);
    from->references.push_back({kind, to, line, column});
    to->references.push_back({inverse, from, line, column});
    from->relationBits |= static_cast<uint32_t>(kdb_kRelation(kind));
    to->relationBits |= static_cast<uint32_t>(kdb_kRelation(inverse));
    if (context->lexer)
        LinkDeclaration(context, from, to, kind, line, column);
    if (DebugFlags().write) {
        const KdbWFile& file = context->file;
        const char* toName = Text(file, to->longname) ? Text(file, to->longname) : Text(file, to->name);
        const std::string head = std::string("Kdb: ") + (Text(file, from->name) ? Text(file, from->name) : "") +
                                 "(" + std::to_string(from->index) + ") -> " + (toName ? toName : "") +
                                 "(" + std::to_string(to->index) + ")";
        std::printf("%-40s [%s] <%d>", head.c_str(),
                    kdbKindLongname(kind) ? kdbKindLongname(kind) : "", line);
        if (parameterEntity) {
            const char* p = Text(file, parameterEntity->longname);
            std::printf("  param=%d (%s)", parameterIndex, p ? p : "");
        }
        std::printf("\n");
    }
}

// Each call appends '@', the option's marker and the text with every '@' doubled. With marker M,
// "a@b" adds "@Ma@@b", and later calls append after it. Options without a marker are ignored.
void kdbWriteFreetext(KdbWEntity* entity, int option, const char* text) {
    KdbWContext* context = kdb_wCurrent();
    const char* marker = kdb_eFreetextMarker(option);
    if (!context || !entity || !text || !marker)
        return;
    const size_t index = static_cast<size_t>(entity->index);
    if (index >= context->freeTexts.size())
        return;
    std::string& built = context->freeTexts[index];
    built += '@';
    built += marker;
    for (const char* p = text; *p; p++) {
        if (*p == '@')
            built += '@';
        built += *p;
    }
    context->hasFreeText[index] = true;
    // Lets kdbWriteFileEnd skip the per-entity scan when no free text was written.
    context->file.freeTextFlag = true;
}

void kdbWriteLinkname(KdbWEntity* entity, const char* linkname) {
    KdbWContext* context = kdb_wCurrent();
    if (!context || !entity)
        return;
    // A null link name clears any earlier one.
    if (linkname)
        entity->linkname = std::string(linkname);
    else
        entity->linkname.reset();
    if (DebugFlags().write) {
        const char* name = Text(context->file, entity->name);
        std::printf("Kdb: Linkname '%s' => '%s'\n", name ? name : "", linkname ? linkname : "");
    }
}

void kdbWriteMetric(KdbWEntity* entity, KdbMetric* metric, int value) {
    KdbWContext* context = kdb_wCurrent();
    KdbMetricClass* metricClass = nullptr;
    if (!context || !entity || !metric || !kdb_kMetricClass(entity->kind, &metricClass) ||
        !metricClass)
        return;
    // Positions are 1-based: position 3 writes metrics[2]; 0 or beyond the slots allocated by
    // kdbWriteEntity is ignored.
    const int position = kdb_mClassPosition(metricClass, metric);
    if (position < 1 || position > static_cast<int>(entity->metrics.size()))
        return;
    entity->metrics[static_cast<size_t>(position - 1)] = value;
    if (DebugFlags().metric) {
        const char* name = Text(context->file, entity->name);
        std::printf("Kdb: Metric '%s' %s = %d\n", name ? name : "", kdbMetricName(metric), value);
    }
}

void kdbWriteInactive(int first, int last) {
    KdbWContext* context = kdb_wCurrent();
    if (!context)
        return;
    context->file.inactive.push_back({first, last});
    lexerAddInactive(context->lexer, first, last);
    if (DebugFlags().write)
        std::printf("Kdb: Write Inactive %d - %d\n", first, last);
}

void kdbWriteExtension(int code, int line) {
    KdbWContext* context = kdb_wCurrent();
    if (!context)
        return;
    // Only the low 8 bits are kept (300 is stored as 44); the debug line prints the code as
    // passed.
    context->file.extensions.push_back({code & 0xFF, line});
    if (DebugFlags().write)
        std::printf("Kdb: Write Extension %d [%d]\n", code, line);
}

void kdbWriteMacroExpansion(const char* name, const char* text, int line, int column) {
    KdbWContext* context = kdb_wCurrent();
    if (!context || !name)
        return;
    std::string cut;
    // Texts over 1000 characters become their first 997 plus "...", exactly 1000. cut holds that
    // text until macroExpAdd has run.
    if (text && std::char_traits<char>::length(text) > 1000) {
        cut.assign(text, 997);
        cut += "...";
        text = cut.c_str();
    }
    context->file.macros = macroExpAdd(context->file.macros, name, text, line, column);
    if (DebugFlags().write)
        std::printf("Kdb: MacroExpansion '%s' => '%s'\n", name, text ? text : "");
}

// Returns 0 when no file is in progress. The unique_ptr takes ownership of the top context, and it
// is deleted when the function returns.
int kdbWriteFileEnd() {
    WriterState& state = State();
    std::unique_ptr<KdbWContext> context(state.top);
    if (!context)
        return 0;
    if (DebugFlags().write)
        std::printf("\n");
    KdbWFile& file = context->file;
    // Built free texts enter the string table before storing, and only for entities that got one.
    if (file.freeTextFlag) {
        for (KdbWEntity& entity : file.entities) {
            const size_t index = static_cast<size_t>(entity.index);
            if (index < context->hasFreeText.size() && context->hasFreeText[index])
                entity.freetext = file.strings.Add(context->freeTexts[index].c_str());
        }
    }
    // Association runs while the lexer still exists; the lexer is deleted here, before storing.
    if (context->lexer) {
        kdb_cAssociate(file, context->lexer);
        lexerDelete(context->lexer);
        context->lexer = nullptr;
    }
    // The database, the outer context and the analysis time are read before reset destroys the
    // context and its file.
    KdbFdb* fdb = context->fdb;
    const int status = kdb_fFileStore(fdb, file);
    state.top = context->previous;
    const uint32_t analysisTime = file.analysisTime;
    context.reset();
    // The state entry goes once no file is in progress and lexing is off, since it then holds
    // nothing.
    if (state.top == nullptr && !state.lexing)
        states.erase(fdb);
    // The last time is set from this file's analysis time whatever status storing returned.
    kdb_fDbSetLastTime(fdb, static_cast<int>(analysisTime));
    return status;
}

int kdbWriteFileEndSystem() { return kdbWriteFileEnd(); }
