/*
 * Builds and serves the token stream of one stored source file. lexerNew configures a Lexer and
 * lexerAddInactive records inactive line ranges. lexerRun then reads the file once and calls the
 * dialect's scanner until it reports the end, placing lexeme records and texts in the lexer's
 * pool, linking the kept ones into a doubly linked list and filling a per-line index that
 * lexerLexemeAt walks from. kdbLexerNew wraps this for a file entity: it checks the entity, picks
 * a dialect, runs the lexer and can attach each stored reference to the lexeme naming its entity.
 * Handle owners, the lexer's use count (negated once deletion is asked while locked) and lexeme
 * holders decide whether a delete frees at once or defers to the last unlock or release.
 */
#include "kdb/model/kdb_lexer.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <strings.h>

#include "kdb/model/kdb_entity.h"
#include "kdb/model/kdb_fdb.h"
#include "kdb/model/kdb_kind.h"
#include "kdb/write/kdb_raw.h"
#include "kdb/store/kdb_status.h"
#include "kdb/model/readfile.h"
#include "util/memory/block.h"
#include "util/system/fil.h"
#include "util/memory/mem.h"

namespace {

// Nonzero statuses returned by kdbLexerCheck and kdbLexerNew; 0 means success.
constexpr int kStatusModified = 19;
constexpr int kStatusUnreadable = 20;
constexpr int kStatusUnsupported = 21;

// A scanner that returns lexemes without consuming anything would never
// reach the end; after this many in a row the scan stops.
constexpr int kMaxEmptyLexemes = 64;

// Process-wide hooks shared by every lexer; kdbLexerNew tries the callback first, then the
// language setup, then its own language switch.
KdbLexerCallback lexerCallback = nullptr;
KdbLexerLanguageSetup languageSetup = nullptr;

// The array handed out by kdbLexerLexemes, replaced by the next call.
std::vector<KdbLexeme*>& heldLexemes() {
    // A single static for the whole process, so the array returned for one handle is invalidated
    // by a kdbLexerLexemes call on any handle.
    static std::vector<KdbLexeme*> held;
    return held;
}

// Pool memory for records that hold pointers: the pool aligns to 4 bytes
// only, so one extra word is taken and the start moved to an 8-byte boundary.
// The memory is not cleared: the callers construct or fill what they take.
void* poolAlloc(Block* pool, size_t size) {
    // With 4-byte pool alignment the offset is 0 or 4, e.g. an address with address % 8 == 4 gives
    // (8 - 4) % 8 = 4; the 4 extra bytes requested cover that shift.
    auto* raw = static_cast<char*>(pool->alloc(static_cast<int>(size) + 4));
    const auto address = reinterpret_cast<uintptr_t>(raw);
    return raw + ((8 - address % 8) % 8);
}

// Any other dialect makes lexerNew return null, which kdbLexerNew passes on as a handle with no
// lexer.
bool dialectHasLexer(int dialect) {
    switch (dialect) {
    case 1: case 2: case 4: case 5: case 7: case 8: case 9: case 10: case 12: case 13: case 14:
        return true;
    default:
        return false;
    }
}

// Which lines lie in an inactive range, for the lines 1..lines and the line
// after the last, where the end of the text lies (entry 0 unused): each range
// counts +1 at its first line and -1 after its last, so one pass over the
// lines marks them all however many ranges there are.
std::vector<bool> inactiveLines(const Lexer* lexer, int lines) {
    const int last = lines + 1;
    std::vector<int> change(static_cast<size_t>(last) + 2, 0);
    for (size_t i = 0; i < lexer->inactiveFirst.size(); ++i) {
        // Clipping keeps every mark within 1..last; a range that ends up reversed or lies wholly
        // outside is skipped.
        const int from = std::max(lexer->inactiveFirst[i], 1);
        const int to = std::min(lexer->inactiveLast[i], last);
        if (from > to)
            continue;
        ++change[static_cast<size_t>(from)];
        --change[static_cast<size_t>(to) + 1];
    }
    std::vector<bool> inactive(static_cast<size_t>(last) + 1, false);
    int depth = 0;
    for (int line = 1; line <= last; ++line) {
        depth += change[static_cast<size_t>(line)];
        inactive[static_cast<size_t>(line)] = depth > 0;
    }
    return inactive;
}

// Moves a position over one character.
void advance(const Lexer* lexer, char c, int& line, int& column) {
    if (c == '\n') {
        ++line;
        column = 0;
    } else if (c == '\t') {
        // Moves to the next tab stop, e.g. with tabStop 8, column 5 becomes 8 and column 8 becomes
        // 16.
        column = (column / lexer->tabStop + 1) * lexer->tabStop;
    } else {
        ++column;
    }
}

// Takes a lexeme out of the stream; index entries that pointed at it move to
// the lexeme after it, which ends on the same line or later.
void unlink(Lexer* lexer, KdbLexeme* lexeme) {
    if (lexeme->prev)
        lexeme->prev->next = lexeme->next;
    else
        lexer->first = lexeme->next;
    if (lexeme->next)
        lexeme->next->prev = lexeme->prev;
    // The index entries naming this lexeme form a run ending at its last line, so the walk goes
    // back from there and stops at the first entry naming another lexeme; the replacement may be
    // null when the lexeme was last.
    for (int line = lexeme->lineEnd < lexer->lines ? lexeme->lineEnd : lexer->lines; line >= 1;
         --line) {
        if (lexer->lineIndex[line] != lexeme)
            break;
        lexer->lineIndex[line] = lexeme->next;
    }
}

KdbLexeme* skipWhitespace(KdbLexeme* lexeme) {
    while (lexeme && lexeme->token == LEX_WHITESPACE)
        lexeme = lexeme->next;
    return lexeme;
}

void join(Lexer* lexer, KdbLexeme* into, KdbLexeme* from) {
    // The joined text is a fresh pool copy; the old texts and the unlinked record stay in the pool
    // until the lexer is freed.
    std::string text = std::string(into->text) + from->text;
    into->text = lexer->pool->strdup(text.c_str());
    unlink(lexer, from);
}

// Identifiers split across continuation lines become one lexeme.
void joinFortranIdentifiers(Lexer* lexer) {
    // True from a preprocessor lexeme to the next newline; in fixed format, identifiers on such a
    // line are never joined.
    bool preprocessor = false;
    for (KdbLexeme* x = lexer->first; x; x = x->next) {
        if (x->token == LEX_PREPROCESSOR)
            preprocessor = true;
        else if (x->token == LEX_NEWLINE)
            preprocessor = false;
        if (x->token != LEX_IDENTIFIER)
            continue;
        // Only the second identifier is unlinked; the newline, continuation and whitespace lexemes
        // between stay in the stream, so each pass looks past them for a further piece of a name
        // split over several lines.
        for (;;) {
            KdbLexeme* y = nullptr;
            // Fixed format pattern: identifier, newline, continuation mark, identifier, with
            // whitespace allowed between each.
            if (lexer->fixedFormat) {
                if (preprocessor)
                    break;
                KdbLexeme* nl = skipWhitespace(x->next);
                if (!nl || nl->token != LEX_NEWLINE)
                    break;
                KdbLexeme* cont = skipWhitespace(nl->next);
                if (!cont || cont->token != LEX_CONTINUATION)
                    break;
                y = skipWhitespace(cont->next);
                if (!y || y->token != LEX_IDENTIFIER)
                    break;
            } else {
                // Free format pattern: identifier directly followed by a continuation mark, a
                // newline, another continuation mark and then an identifier or keyword.
                KdbLexeme* cont = x->next;
                if (!cont || cont->token != LEX_CONTINUATION)
                    break;
                KdbLexeme* nl = skipWhitespace(cont->next);
                if (!nl || nl->token != LEX_NEWLINE)
                    break;
                KdbLexeme* cont2 = skipWhitespace(nl->next);
                if (!cont2 || cont2->token != LEX_CONTINUATION)
                    break;
                y = cont2->next;
                if (!y || (y->token != LEX_IDENTIFIER && y->token != LEX_KEYWORD))
                    break;
            }
            join(lexer, x, y);
        }
    }
}

void freeLexer(Lexer* lexer) {
    delete lexer;
}

// The name a lexer reads for a file entity: the file's absolute name.
std::string fileNameOf(KdbEntity* entity) {
    // Prefers the file record's absolute name, then the entity's long name, and gives an empty
    // string when neither exists.
    KdbFEntity* record = kdb_ePrimary(entity);
    if (record && record->file && !record->file->absName.empty())
        return record->file->absName;
    const char* longname = kdb_eLongname(entity);
    return longname ? longname : "";
}

bool nameMatches(KdbLexeme* lexeme, const char* name, int refKind) {
    if (!name || !lexeme)
        return false;
    int language = kdbKindLanguage(refKind);
    // Plain identifiers compare by the language's name rules; names beginning with '~' skip this
    // case and are handled below.
    if (lexeme->token == LEX_IDENTIFIER && name[0] != '~')
        return kdbNameCompare(lexeme->text, name, language) == 0;
    // For include references in C and CS files the lexeme is a quoted or bracketed path: the two
    // delimiters are stripped and the name is searched as a substring without case, so a name x.h
    // matches the lexeme "dir/X.h".
    if (lexeme->token == LEX_STRING && (language == KDB_LANG_C || language == KDB_LANG_CS) &&
        (kdb_kRelation(refKind) & REF_INCLUDEBY) &&
        (lexeme->text[0] == '"' || lexeme->text[0] == '<')) {
        std::string inner(lexeme->text);
        inner = inner.size() >= 2 ? inner.substr(1, inner.size() - 2) : std::string();
        std::string lowerInner = inner, lowerName = name;
        for (char& c : lowerInner) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        for (char& c : lowerName) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return lowerInner.find(lowerName) != std::string::npos;
    }
    // A name beginning with '~' matches an identifier equal to the rest of the name only when the
    // nearest non-whitespace lexeme before it is exactly "~".
    if (name[0] == '~' && lexeme->token == LEX_IDENTIFIER &&
        kdbNameCompare(lexeme->text, name + 1, language) == 0) {
        KdbLexeme* before = lexeme->prev;
        while (before && before->token == LEX_WHITESPACE)
            before = before->prev;
        return before && std::string(before->text) == "~";
    }
    return false;
}

void linkLexeme(Lexer* lexer, KdbLexeme* lexeme, const KdbReference& reference) {
    lexeme->entity = reference.scope;
    // The reference is copied into pool memory, so the lexeme's pointer stays valid as long as the
    // lexer; a later reference at the same lexeme replaces both links.
    lexeme->reference = new (poolAlloc(lexer->pool.get(), sizeof(KdbReference))) KdbReference(reference);
}

void linkReference(Lexer* lexer, const KdbReference& reference) {
    const char* name = kdb_eSimpleName(reference.scope);
    KdbLexeme* start = lexerLexemeAt(lexer, reference.line, reference.column);
    if (!start || !name)
        return;
    // In fixed format every matching lexeme from the position up to the end of the statement is
    // linked, not only one.
    if (lexer->fixedFormat) {
        for (KdbLexeme* l = start; l && l->token != LEX_END_OF_STATEMENT; l = l->next)
            if (nameMatches(l, name, reference.kind))
                linkLexeme(lexer, l, reference);
        return;
    }
    if (nameMatches(start, name, reference.kind)) {
        linkLexeme(lexer, start, reference);
        return;
    }
    // Otherwise the nearest match on the reference's line is sought on both sides: before must end
    // on that line, after must begin on it.
    KdbLexeme* before = nullptr;
    for (KdbLexeme* l = start->prev; l && l->lineEnd >= reference.line; l = l->prev)
        if (l->lineEnd == reference.line && nameMatches(l, name, reference.kind)) {
            before = l;
            break;
        }
    KdbLexeme* after = nullptr;
    for (KdbLexeme* l = start->next; l && l->lineBegin <= reference.line; l = l->next)
        if (l->lineBegin == reference.line && nameMatches(l, name, reference.kind)) {
            after = l;
            break;
        }
    KdbLexeme* chosen = before;
    // The nearer end column wins and ties go to before. Example: reference column 10, before ends
    // at 7 (distance 3), after ends at 12 (distance 2): after is linked.
    if (after &&
        (!before || std::abs(after->columnEnd - reference.column) <
                        std::abs(reference.column - before->columnEnd)))
        chosen = after;
    if (chosen)
        linkLexeme(lexer, chosen, reference);
}

Lexer* run(KdbLexer* handle) {
    if (!handle || !handle->lexer)
        return nullptr;
    // lexerRun does its work only on the first call, so every reader may call this.
    lexerRun(handle->lexer);
    return handle->lexer;
}

}  // namespace

// A file's lexemes fill many chunks: large ones keep the allocations few.
Lexer::Lexer() : pool(new Block(64 * 1024, 63)) {}
Lexer::~Lexer() = default;

Lexer* lexerNew(const char* fileName, int dialect, int tabStop, int fixedFormat,
                int truncateColumn, int keepInactive) {
    if (!dialectHasLexer(dialect))
        return nullptr;
    auto* lexer = new Lexer;
    // The name is copied into the pool, so the caller's string need not outlive the lexer.
    lexer->fileName = lexer->pool->strdup(fileName);
    lexer->dialect = dialect;
    // A tab stop of zero or less falls back to 8, which also keeps the division in advance from
    // dividing by zero.
    lexer->tabStop = tabStop > 0 ? tabStop : 8;
    lexer->fixedFormat = fixedFormat;
    lexer->truncateColumn = truncateColumn;
    lexer->keepInactive = keepInactive;
    lexer->scan.dialect = dialect;
    lexer->scan.fixedForm = fixedFormat;
    lexer->scan.truncateColumn = truncateColumn;
    return lexer;
}

void lexerSetFilter(Lexer* lexer, LexerFilter filter) {
    if (lexer)
        lexer->filter = filter;
}

void lexerSetLineLimit(Lexer* lexer, int lines) {
    if (lexer)
        lexer->lineLimit = lines;
}

void lexerAddInactive(Lexer* lexer, int firstLine, int lastLine) {
    if (!lexer)
        return;
    lexer->inactiveFirst.push_back(firstLine);
    lexer->inactiveLast.push_back(lastLine);
}

void lexerRun(Lexer* lexer) {
    if (!lexer || lexer->run)
        return;
    lexer->run = true;
    std::string text;
    Readfile file;
    if (!filNameAbs(lexer->fileName) || !readfileLookup(lexer->fileName, file) ||
        file.Read(text, true) != 0)
        return;
    // Scanners expect every line to end with a line feed.
    if (text.empty() || text.back() != '\n')
        text += '\n';

    // Counts lines after the final newline was ensured, e.g. "a\nb" becomes "a\nb\n" and gives 2.
    int lines = 0;
    for (char c : text)
        if (c == '\n')
            ++lines;
    // A file longer than the limit is not scanned at all.
    if (lexer->lineLimit > 0 && lines > lexer->lineLimit)
        return;
    lexer->lines = lines;
    // The index holds pointers, hence poolAlloc; it is cleared because that memory is not, and
    // entries no kept lexeme reaches stay null.
    lexer->lineIndex =
        static_cast<KdbLexeme**>(poolAlloc(lexer->pool.get(), sizeof(KdbLexeme*) * (lines + 1)));
    std::fill_n(lexer->lineIndex, lines + 1, nullptr);

    const std::vector<bool> inactive = inactiveLines(lexer, lines);
    LexScanner scanner = lexScannerFor(lexer->dialect);
    const char* cursor = text.c_str();
    // nextUnfilled is the first line whose index entry is still unset; empties counts consecutive
    // zero-length lexemes.
    int line = 1, column = 0, nextUnfilled = 1, empties = 0;
    KdbLexeme* last = nullptr;
    // The lexemes' texts are laid one after the other, each with its
    // terminator, into larger pieces of the pool: one allocation per piece,
    // not per lexeme.
    constexpr size_t kTextPiece = 16 * 1024;
    char* texts = nullptr;
    size_t textsLeft = 0;
    // strnlen stops at an embedded NUL, cutting the kept text there while positions still count
    // every consumed character. When a piece runs short the rest of it is abandoned: with 100
    // bytes left, a 200-character lexeme starts a new 16384-byte piece, leaving 16183.
    auto keepText = [&](const char* start, int used) {
        const size_t length = strnlen(start, static_cast<size_t>(used));
        if (textsLeft < length + 1) {
            textsLeft = std::max(kTextPiece, length + 1);
            texts = static_cast<char*>(lexer->pool->alloc(static_cast<int>(textsLeft)));
        }
        char* kept = texts;
        std::memcpy(kept, start, length);
        kept[length] = '\0';
        texts += length + 1;
        textsLeft -= length + 1;
        return kept;
    };
    for (;;) {
        // Every lexeme, even one dropped below, takes pool memory; dropped ones are simply not
        // linked.
        auto* lexeme = new (poolAlloc(lexer->pool.get(), sizeof(KdbLexeme))) KdbLexeme;
        lexeme->lexer = lexer;
        lexeme->lineBegin = line;
        lexeme->columnBegin = column;
        // Only the begin line decides the flag, even for a lexeme that spans into or out of an
        // inactive range.
        lexeme->inactive = inactive[static_cast<size_t>(line)] ? 1 : 0;
        const char* start = cursor;
        // Without a scanner for the dialect the first lexeme is the end, so the stream holds only
        // that lexeme.
        int kind = scanner ? scanner(&lexer->scan, &cursor, lexeme->inactive, column) : LEX_EOF;
        const int used = static_cast<int>(cursor - start);
        // The 65th consecutive zero-length lexeme is turned into the end; any lexeme that consumes
        // text resets the count.
        if (kind != LEX_EOF && used == 0 && ++empties > kMaxEmptyLexemes)
            kind = LEX_EOF;
        else if (used > 0)
            empties = 0;
        lexeme->token = kind;
        if (used > 0)
            lexeme->text = keepText(start, used);
        int endLine = line, endColumn = column;
        for (int i = 0; i + 1 < used; ++i)
            advance(lexer, start[i], endLine, endColumn);
        lexeme->lineEnd = endLine;
        lexeme->columnEnd = endColumn;
        line = endLine;
        column = endColumn;
        if (used > 0)
            advance(lexer, start[used - 1], line, column);

        // A lexeme is dropped when the filter returns nonzero, or when it is inactive and inactive
        // lexemes are not kept; the end lexeme is still appended unless dropped this way.
        bool dropped = (lexer->filter && lexer->filter(lexeme)) ||
                       (lexeme->inactive && !lexer->keepInactive);
        if (!dropped) {
            lexeme->prev = last;
            if (last)
                last->next = lexeme;
            else
                lexer->first = lexeme;
            last = lexeme;
            for (; nextUnfilled <= lexeme->lineEnd && nextUnfilled <= lines; ++nextUnfilled)
                lexer->lineIndex[nextUnfilled] = lexeme;
        }
        if (kind == LEX_EOF)
            break;
    }
    // Dialects 7 through 9 get their split identifiers joined once the whole stream exists.
    if (lexer->dialect >= 7 && lexer->dialect <= 9)
        joinFortranIdentifiers(lexer);
}

void lexerDelete(Lexer* lexer) {
    if (!lexer)
        return;
    // A positive use count is negated to mark the deletion pending, e.g. 2 becomes -2; the unlocks
    // count it back to zero and free it there.
    if (lexer->useCount > 0) {
        lexer->useCount = -lexer->useCount;
        return;
    }
    if (lexer->useCount < 0)
        return;  // deletion already pending
    // While lexemes are held the lexer is only marked orphaned and the last kdbLexemeRelease frees
    // it.
    if (lexer->holders > 0) {
        lexer->orphaned = true;  // the last kdbLexemeRelease frees it
        return;
    }
    freeLexer(lexer);
}

Block* lexerAllocator(Lexer* lexer) { return lexer ? lexer->pool.get() : nullptr; }

time_t lexerFileTime(const char* fileName) {
    if (!fileName || !filNameAbs(fileName))
        return 0;
    Readfile file;
    if (!readfileLookup(fileName, file))
        return 0;
    return file.Time();
}

KdbLexeme* lexerLexemeAt(Lexer* lexer, int line, int column) {
    // Lookups on a lexer that never ran, or failed to read, return null through the missing index.
    if (!lexer || line < 1 || line > lexer->lines || !lexer->lineIndex)
        return nullptr;
    KdbLexeme* lexeme = lexer->lineIndex[line];
    // Lookups along a line mostly come in order (the declarations of a file
    // as written): the walk goes on from the last answer when it begins on
    // the line at or before the column, so a long line is walked once.
    KdbLexeme* last = lexer->lastFound;
    if (lexeme && last && last->lineBegin == line && column >= last->columnBegin)
        lexeme = last;
    while (lexeme && lexeme->next && line >= lexeme->next->lineBegin &&
           column >= lexeme->next->columnBegin)
        lexeme = lexeme->next;
    lexer->lastFound = lexeme;
    return lexeme;
}

// --- Handles

void kdbSetLexerCallback(KdbLexerCallback callback) { lexerCallback = callback; }
void kdb_lxSetLanguageSetup(KdbLexerLanguageSetup setup) { languageSetup = setup; }

// The checks run in order: file kind, file record, a findable file (nonzero time), then language;
// 0 means a lexer can be made.
int kdbLexerCheck(KdbEntity* entity) {
    if (!entity)
        return kStatusUnreadable;
    const int kind = kdb_eKind(entity);
    if (!kdb_kIsFile(kind) || !kdb_kLookup(kind) || kdb_kIsUnknown(kind) || kdb_kIsUnresolved(kind))
        return kStatusUnreadable;
    KdbFEntity* record = kdb_ePrimary(entity);
    if (!record || !record->file)
        return kStatusUnreadable;
    if (lexerFileTime(fileNameOf(entity).c_str()) == 0)
        return kStatusUnreadable;
    const int language = kdb_eLanguage(entity);
    if (language == KDB_LANG_CS || language == KDB_LANG_JOVIAL || language == KDB_LANG_PLM)
        return kStatusUnsupported;
    return 0;
}

int kdbLexerNew(KdbEntity* fileEntity, int linkEntities, KdbLexer** out, int tabStop,
                int keepInactive) {
    if (out)
        *out = nullptr;
    int status = kdbLexerCheck(fileEntity);
    if (status)
        return status;
    // Lexemes of a text other than the analysed one would not meet the
    // stored references.
    const KdbFile* analysed = kdb_ePrimary(fileEntity)->file;
    // A stored time of 0 skips the comparison; otherwise the current time, cut to 32 bits, must
    // equal the stored one.
    if (analysed->modTime != 0 &&
        static_cast<uint32_t>(lexerFileTime(fileNameOf(fileEntity).c_str())) != analysed->modTime)
        return kStatusModified;

    int dialect = 0, fixedFormat = 0, truncateColumn = 0;
    const int language = kdb_eLanguage(fileEntity);
    // The host callback wins over the language setup, whose nonzero status aborts; without either
    // the switch below supplies a default dialect.
    if (lexerCallback) {
        lexerCallback(fileEntity, &dialect, &fixedFormat, &truncateColumn);
    } else if (languageSetup) {
        status = languageSetup(fileEntity, language, &dialect, &fixedFormat, &truncateColumn);
        if (status)
            return status;
    } else {
        switch (language) {
        case KDB_LANG_ADA: dialect = 2; break;
        case KDB_LANG_C: dialect = 5; break;
        case KDB_LANG_JAVA: dialect = 10; break;
        case KDB_LANG_PASCAL: dialect = 12; break;
        default: return kStatusUnsupported;  // the Fortran form is unknown
        }
    }

    // The handle is returned with status 0 even when lexerNew gives null for the dialect; readers
    // of such a handle see no lexemes and 0 lines. kdbLexerDelete or kdbLexerUnlock destroy it and
    // free its memory.
    auto* handle = new (memAlloc(sizeof(KdbLexer), "kdbLexerNew")) KdbLexer;
    const std::string name = fileNameOf(fileEntity);
    handle->lexer = lexerNew(name.c_str(), dialect, tabStop, fixedFormat, truncateColumn,
                             keepInactive);
    if (out)
        *out = handle;
    Lexer* lexer = handle->lexer;
    if (!lexer)
        return 0;

    KdbFEntity* record = kdb_ePrimary(fileEntity);
    std::vector<KdbWRange> inactive;
    // kdb_rInactive answers the number of regions it read.
    if (record && record->file && kdb_rInactive(record->file, inactive) > 0)
        for (const KdbWRange& range : inactive)
            lexerAddInactive(lexer, range.first, range.second);
    lexerRun(lexer);
    if (!linkEntities)
        return 0;

    // Only references with a scope entity and a kind that kdb_kLinksLexeme accepts for this
    // keepInactive setting are linked.
    for (const KdbReference& reference : kdb_eFileReferences(fileEntity, -1, -1))
        if (reference.scope && kdb_kLinksLexeme(reference.kind, keepInactive))
            linkReference(lexer, reference);
    return 0;
}

int kdbLexerNewDefault(KdbEntity* fileEntity, int linkEntities, KdbLexer** out) {
    // Defaults: tab stop 8 and inactive lexemes kept.
    return kdbLexerNew(fileEntity, linkEntities, out, 8, 1);
}

KdbLexer* kdbLexerCopy(KdbLexer* handle) {
    // Copies share one handle; each copy needs its own kdbLexerDelete before the handle goes.
    if (handle)
        ++handle->owners;
    return handle;
}

void kdbLexerDelete(KdbLexer* handle) {
    if (!handle || handle->deletePending)
        return;
    // Extra owners are released first; only the creator's delete goes on to free anything.
    if (handle->owners > 0) {
        --handle->owners;
        return;
    }
    // A locked lexer gets a pending deletion and the handle is flagged, so further deletes do
    // nothing and the unlock reaching zero frees both.
    if (handle->lexer && handle->lexer->useCount > 0) {
        // Still locked: the last unlock frees the lexer and the handle.
        lexerDelete(handle->lexer);
        handle->deletePending = true;
        return;
    }
    lexerDelete(handle->lexer);
    handle->~KdbLexer();
    memFree(handle, "kdbLexerDelete");
}

void kdbLexerLock(KdbLexer** handle) {
    Lexer* lexer = handle && *handle ? (*handle)->lexer : nullptr;
    if (!lexer)
        return;
    // The magnitude grows while the sign is kept, e.g. 2 becomes 3 and -2 becomes -3, so a pending
    // deletion stays pending.
    if (lexer->useCount >= 0)
        ++lexer->useCount;
    else
        --lexer->useCount;
}

void kdbLexerUnlock(KdbLexer** handle) {
    Lexer* lexer = handle && *handle ? (*handle)->lexer : nullptr;
    if (!lexer)
        return;
    if (lexer->useCount > 0) {
        --lexer->useCount;
    } else if (lexer->useCount < 0 && ++lexer->useCount == 0) {
        if (lexer->holders > 0)
            lexer->orphaned = true;
        else
            freeLexer(lexer);
        KdbLexer* h = *handle;
        h->~KdbLexer();
        memFree(h, "kdbLexerUnlock");
        *handle = nullptr;
    }
}

KdbLexeme* kdbLexerFirst(KdbLexer* handle) {
    Lexer* lexer = run(handle);
    return lexer ? lexer->first : nullptr;
}

int kdbLexerLines(KdbLexer* handle) {
    Lexer* lexer = run(handle);
    return lexer ? lexer->lines : 0;
}

KdbLexeme* kdbLexerLexeme(KdbLexer* handle, int line, int column) {
    return lexerLexemeAt(run(handle), line, column);
}

int kdbLexerLexemes(KdbLexer* handle, int firstLine, int lastLine, KdbLexeme*** out) {
    std::vector<KdbLexeme*>& held = heldLexemes();
    // The previous array is cleared and released first, so any pointer handed out earlier is
    // invalid after this call.
    held.clear();
    held.shrink_to_fit();
    if (out)
        *out = nullptr;
    Lexer* lexer = run(handle);
    if (!lexer || firstLine < 1 || lastLine < firstLine || lastLine > lexer->lines)
        return 0;
    // Starting at the first line's entry may include a lexeme that began on an earlier line; the
    // walk ends at the first lexeme beginning after lastLine. The count excludes the null
    // terminator.
    for (KdbLexeme* l = lexer->lineIndex[firstLine]; l && l->lineBegin <= lastLine; l = l->next)
        held.push_back(l);
    const int count = static_cast<int>(held.size());
    held.push_back(nullptr);
    if (out)
        *out = held.data();
    return count;
}

// Each accessor gives 0 or null for a null lexeme.
int kdbLexemeColumnBegin(KdbLexeme* l) { return l ? l->columnBegin : 0; }
int kdbLexemeColumnEnd(KdbLexeme* l) { return l ? l->columnEnd : 0; }
int kdbLexemeLineBegin(KdbLexeme* l) { return l ? l->lineBegin : 0; }
int kdbLexemeLineEnd(KdbLexeme* l) { return l ? l->lineEnd : 0; }
int kdbLexemeInactive(KdbLexeme* l) { return l ? l->inactive : 0; }
KdbEntity* kdbLexemeEntity(KdbLexeme* l) { return l ? l->entity : nullptr; }
KdbReference* kdbLexemeReference(KdbLexeme* l) { return l ? l->reference : nullptr; }
const char* kdbLexemeText(KdbLexeme* l) { return l ? l->text : nullptr; }
int kdbLexemeToken(KdbLexeme* l) { return l ? l->token : 0; }
KdbLexeme* kdbLexemeNext(KdbLexeme* l) { return l ? l->next : nullptr; }
KdbLexeme* kdbLexemePrevious(KdbLexeme* l) { return l ? l->prev : nullptr; }

void kdbLexemeHold(KdbLexeme* l) {
    // Holders are counted on the lexer, not per lexeme, so holding any lexeme keeps the whole
    // stream.
    if (l && l->lexer)
        ++l->lexer->holders;
}

void kdbLexemeRelease(KdbLexeme* l) {
    Lexer* lexer = l ? l->lexer : nullptr;
    // Releases beyond the holds are ignored; the release reaching zero frees an orphaned lexer but
    // never its handle.
    if (!lexer || lexer->holders <= 0)
        return;
    if (--lexer->holders == 0 && lexer->orphaned)
        freeLexer(lexer);
}
