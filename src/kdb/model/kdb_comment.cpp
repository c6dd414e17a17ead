/*
 * Attaches source comments to the entities of a file being written, and reads them back as cleaned
 * text. kdb_cAssociate runs the lexer and walks its lexemes with an Associator: leading comments
 * go to the file's first entity, and each record-linked lexeme gets the comments before and after
 * it. Functions and Ada subprograms get a second pass for comments after the parameter list.
 * kdb_cRLookup decodes a file's stored section once and filters one entity's slot by kind;
 * kdbCommentRaw gathers across referencing files, and kdbComment joins and cleans the result. Each
 * read result lives in static state until the next call of the same operation.
 */
#include "kdb/model/kdb_comment.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "kdb/model/kdb_entity.h"
#include "kdb/model/kdb_fdb.h"
#include "kdb/model/kdb_kind.h"
#include "kdb/model/kdb_lexer.h"
#include "kdb/write/kdb_raw.h"
#include "util/system/debug.h"
#include "util/memory/mem.h"

namespace {

// The debug flag is bound on the first call only, and read on every call.
bool traceComments() {
    static int flag = 0;
    static bool bound = false;
    if (!bound) {
        debugFlagLookup("kdb", "comment", DEBUG_TYPE_BOOL, &flag);
        bound = true;
    }
    return flag != 0;
}

// Newlines and tabs are shown as escapes, so each traced comment prints on one line.
std::string escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += "\\n";
        else if (c == '\t')
            out += "\\t";
        else
            out += c;
    }
    return out;
}

// The id of a reference kind by its long name (case ignored); 0 when none.
int refKindByName(const char* longName) {
    // kdb_kListReference hands back an allocated id array, which is freed here. The loop stops at
    // the first case-ignoring match.
    int* ids = nullptr;
    const int count = kdb_kListReference(&ids);
    int found = 0;
    for (int i = 0; i < count && !found; ++i) {
        const char* name = kdbKindLongname(ids[i]);
        if (name && strcasecmp(name, longName) == 0)
            found = ids[i];
    }
    memFree(ids, "refKindByName");
    return found;
}

bool is(const KdbLexeme* lexeme, const char* text) {
    return lexeme && std::strcmp(lexeme->text, text) == 0;
}

bool isNoCase(const KdbLexeme* lexeme, const char* text) {
    return lexeme && strcasecmp(lexeme->text, text) == 0;
}

// Where lexeme a stands before lexeme b in the stream.
bool before(const KdbLexeme* a, const KdbLexeme* b) {
    // Compares begin line, then begin column; two lexemes starting at the same spot are not before
    // each other.
    return a->lineBegin < b->lineBegin ||
           (a->lineBegin == b->lineBegin && a->columnBegin < b->columnBegin);
}

// Walks one file's lexeme list after lexerRun has filled it, and files comments through kdb_cWAdd.
// java_ is set by RunC and switches the function and parameter kind tests.
class Associator {
public:
    Associator(KdbWFile& file, Lexer* lexer, KdbWCommentTable* table)
        : file_(file), lexer_(lexer), table_(table) {}

    // C/C++ and Java.
    void RunC(bool java) {
        java_ = java;
        // Comments ahead of the first real token (only newlines and whitespace may precede them)
        // go to the file's first entity as after comments. With no entities, own is null and
        // kdb_cWAdd drops them.
        KdbWEntity* own = file_.entities.empty() ? nullptr : &file_.entities.front();
        const int headerKind = refKindByName(java ? "Java Definein" : "C Definein");
        for (KdbLexeme* l = lexer_->first; l; l = l->next) {
            if (l->token == LEX_COMMENT)
                kdb_cWAdd(table_, own, headerKind, KDB_COMMENT_AFTER, l->text);
            else if (l->token != LEX_NEWLINE && l->token != LEX_WHITESPACE)
                break;
        }
        // Holds the begin line of the latest function lexeme, against which the parameters that
        // follow are compared.
        int functionLine = 0;
        for (KdbLexeme* l = lexer_->first; l; l = l->next) {
            if (!l->record)
                continue;
            const bool function = IsFunction(l->record->kind);
            if (function)
                functionLine = l->lineBegin;
            CollectBefore(l, false);
            const KdbLexeme* stop = CollectAfterC(l, functionLine);
            if (function)
                FunctionPassC(l, stop, functionLine);
        }
    }

    void RunAda() {
        KdbWEntity* own = file_.entities.empty() ? nullptr : &file_.entities.front();
        const int headerKind = refKindByName("Ada Declarein");
        ForwardAda(lexer_->first, own, headerKind);
        for (KdbLexeme* l = lexer_->first; l; l = l->next) {
            if (!l->record)
                continue;
            CollectBefore(l, true);
            const KdbLexeme* stop = ForwardAda(l->next, l->record, l->recordKind);
            if (kdbIsKind(l->record->kind, "ada function, ada procedure"))
                ParameterPassAda(l, stop);
        }
    }

private:
    bool IsFunction(int kind) const {
        return java_ ? kdbIsKind(kind, "java method") != 0 : kdbKindCategory(kind) == 3;
    }
    bool IsParameter(int kind) const {
        return kdbIsKind(kind, java_ ? "java parameter" : "c parameter") != 0;
    }

    // Comments before a linked lexeme, walking backwards.
    void CollectBefore(KdbLexeme* linked, bool ada) {
        // The backward walk keeps every comment it meets. It stops at the previous record, at a C
        // preprocessor line, at an Ada "end", or at a C brace or semicolon; at a line break it
        // stops only if the line above holds a record.
        KdbLexeme* p = linked->prev;
        while (p) {
            if (p->token == LEX_COMMENT) {
                kdb_cWAdd(table_, linked->record, linked->recordKind, KDB_COMMENT_BEFORE, p->text);
                p = p->prev;
                continue;
            }
            if (p->record)
                return;
            if (!ada && !java_ && p->token == LEX_PREPROCESSOR)
                return;
            if (ada && isNoCase(p, "end"))
                return;
            if (p->token == LEX_NEWLINE) {
                // A line that holds another declaration belongs to it.
                KdbLexeme* previous = p->prev;
                for (KdbLexeme* r = previous; r && r->token != LEX_NEWLINE; r = r->prev)
                    if (r->record)
                        return;
                p = previous;
                continue;
            }
            if (!ada && (is(p, "{") || is(p, "}") || is(p, ";")))
                return;
            p = p->prev;
        }
    }

    // Comments after a linked lexeme; returns the lexeme the walk stopped at
    // (null at the end of the stream).
    const KdbLexeme* CollectAfterC(KdbLexeme* linked, int functionLine) {
        // parameter turns true once a ')' follows a parameter's lexeme. From then on, the walk
        // also stops at any lexeme on the function's line, or at a blank line (a newline followed
        // only by whitespace and another newline). Comments are filed before these tests, so every
        // comment up to the stop is kept.
        bool parameter = false;
        for (KdbLexeme* p = linked->next; p; p = p->next) {
            if (is(p, ")") && IsParameter(linked->record->kind))
                parameter = true;
            if (p->token == LEX_COMMENT) {
                kdb_cWAdd(table_, linked->record, linked->recordKind, KDB_COMMENT_AFTER, p->text);
                continue;
            }
            if (is(p, "{") || is(p, "}") || p->record)
                return p;
            if (parameter && p->lineBegin == functionLine)
                return p;
            if (parameter && p->token == LEX_NEWLINE) {
                KdbLexeme* q = p->next;
                while (q && q->token == LEX_WHITESPACE)
                    q = q->next;
                if (q && q->token == LEX_NEWLINE)
                    return p;
            }
        }
        return nullptr;
    }

    // Comments after a function's parameter list, when the first walk
    // stopped inside it.
    void FunctionPassC(KdbLexeme* linked, const KdbLexeme* stop, int functionLine) {
        // Finds the ')' that closes the first '(' of the declaration, giving up at ';' or '{'. The
        // extra pass runs only when the after walk stopped before that ')', which happens when a
        // record inside the list ended it.
        int depth = 0, lastParameterLine = 0;
        bool opened = false;
        KdbLexeme* closing = nullptr;
        for (KdbLexeme* p = linked; p && !closing; p = p->next) {
            if (is(p, ";") || is(p, "{"))
                return;
            if (p != linked && p->record && IsParameter(p->record->kind))
                lastParameterLine = p->lineBegin;
            if (is(p, "(")) {
                ++depth;
                opened = true;
            } else if (is(p, ")") && opened && --depth == 0) {
                closing = p;
            }
        }
        if (!closing || !stop || !before(stop, closing))
            return;
        for (KdbLexeme* p = closing->next; p; p = p->next) {
            if (is(p, ";") || is(p, "{") || p->record)
                return;
            if (p->token != LEX_COMMENT)
                continue;
            // Comments on the last parameter's line are not added to the function, unless that
            // line is the function's own line.
            if (p->lineBegin == lastParameterLine && lastParameterLine > functionLine)
                continue;
            kdb_cWAdd(table_, linked->record, linked->recordKind, KDB_COMMENT_AFTER, p->text);
        }
    }

    // Files every comment from 'from' onwards under the given record, until the next record or an
    // Ada "begin" (case ignored). Returns that lexeme, or null at the end.
    const KdbLexeme* ForwardAda(KdbLexeme* from, KdbWEntity* record, int kind) {
        for (KdbLexeme* p = from; p; p = p->next) {
            if (p->record || isNoCase(p, "begin"))
                return p;
            if (p->token == LEX_COMMENT)
                kdb_cWAdd(table_, record, kind, KDB_COMMENT_AFTER, p->text);
        }
        return nullptr;
    }

    // A subprogram with no parameter list ends at a ';' before any '('. Otherwise, when the
    // forward walk stopped before the matching ')', it is repeated from after ')', so comments
    // after the list reach the subprogram.
    void ParameterPassAda(KdbLexeme* linked, const KdbLexeme* stop) {
        int depth = 0;
        bool opened = false;
        for (KdbLexeme* p = linked; p; p = p->next) {
            if (!opened && is(p, ";"))
                return;
            if (isNoCase(p, "begin"))
                return;
            if (is(p, "(")) {
                ++depth;
                opened = true;
            } else if (is(p, ")") && opened && --depth == 0) {
                if (stop && before(stop, p))
                    ForwardAda(p->next, linked->record, linked->recordKind);
                return;
            }
        }
    }

    KdbWFile& file_;
    Lexer* lexer_;
    KdbWCommentTable* table_;
    bool java_ = false;
};

// Read results, each replaced by the next call of its operation.
struct ReadState {
    std::vector<std::string> lookupTexts;
    std::vector<KdbComment> lookup;
    std::vector<std::string> rawTexts;
    std::vector<const char*> raw;
    std::string formatted;
};

ReadState& reads() {
    static ReadState state;
    return state;
}

// Styles 0, 1, 3 and 4 take after comments, style 2 takes before comments, and any other style
// takes none.
bool styleMatches(int style, int position) {
    switch (style) {
    case 0: case 1: case 3: case 4: return position == KDB_COMMENT_AFTER;
    case 2: return position == KDB_COMMENT_BEFORE;
    default: return false;
    }
}

bool blank(char c) { return c == ' ' || c == '\t'; }

// The steps every cleaner ends with: banner runs removed, leading blank
// lines and trailing whitespace dropped.
std::string finish(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size();) {
        size_t j = i;
        while (j < text.size() && text[j] == text[i])
            ++j;
        if (!(j - i >= 3 && std::strchr("*=+-", text[i])))
            out.append(text, i, j - i);
        i = j;
    }
    size_t lead = 0;
    while (lead < out.size() && (blank(out[lead]) || out[lead] == '\n'))
        ++lead;
    // For "\n\n  text", lead is 4 and the last newline within it is at 1. Erasing through it
    // leaves "  text", keeping the first line's indent.
    const size_t lastNewline = out.find_last_of('\n', lead == 0 ? 0 : lead - 1);
    if (lead > 0 && lastNewline != std::string::npos && lastNewline < lead)
        out.erase(0, lastNewline + 1);
    else if (lead == out.size())
        out.clear();
    while (!out.empty() && (blank(out.back()) || out.back() == '\n'))
        out.pop_back();
    return out;
}

}  // namespace

KdbWCommentTable* kdb_cWNew(int count) {
    // A zero or negative count gives a table with no slots, into which kdb_cWAdd files nothing.
    auto* table = new KdbWCommentTable;
    table->slots.resize(count > 0 ? static_cast<size_t>(count) : 0);
    return table;
}

void kdb_cWAdd(KdbWCommentTable* table, KdbWEntity* record, int refKind, int position,
               const char* text) {
    // Comments for a null record or an index outside the slots are dropped; null text is stored as
    // empty.
    if (!table || !record || record->index < 0 ||
        static_cast<size_t>(record->index) >= table->slots.size())
        return;
    KdbWComment comment{refKind, position, text ? text : ""};
    if (traceComments()) {
        const char* name = table->strings ? table->strings->Lookup(record->name) : nullptr;
        const char* kindName = kdbKindLongname(refKind);
        std::printf("Kdb: <%s> '%s' %s: '%s'\n", kindName ? kindName : "", name ? name : "",
                    position == KDB_COMMENT_BEFORE ? "Before" : "After",
                    escaped(comment.text).c_str());
    }
    auto& slot = table->slots[static_cast<size_t>(record->index)];
    // Before comments go to the front of the slot. For comments A then B above a declaration, the
    // backward walk finds B first, then puts A ahead of it, so the slot reads A, B in source
    // order, ahead of any after comments.
    if (position == KDB_COMMENT_BEFORE)
        slot.insert(slot.begin(), std::move(comment));
    else
        slot.push_back(std::move(comment));
}

void kdb_cWDelete(KdbWCommentTable* table) { delete table; }

// For C, a define-in reference always counts, while a declare-in reference counts only for members
// or inside a C header file. Languages other than Ada, C and Java give 0.
int kdb_cIsDeclaration(int language, int refKind, int entityKind, int fileKind) {
    switch (language) {
    case KDB_LANG_ADA:
        return kdbIsKind(refKind, "ada declarein");
    case KDB_LANG_C:
        if (kdb_kIsDefinein(entityKind, refKind))
            return 1;
        return kdb_kIsDeclarein(entityKind, refKind) &&
               (kdb_kIsMember(entityKind) || kdbIsKind(fileKind, "c header file"));
    case KDB_LANG_JAVA:
        return kdbIsKind(refKind, "java definein");
    default:
        return 0;
    }
}

void kdb_cAssociate(KdbWFile& file, Lexer* lexer) {
    if (!lexer)
        return;
    const int language = file.language;
    if (language != KDB_LANG_ADA && language != KDB_LANG_C && language != KDB_LANG_JAVA)
        return;
    // The lexer is run before the walk, which reads its lexeme list. The table has one slot per
    // entity, picked by record index. Its string table is set only during the walk, for trace
    // names, and cleared before the file takes the table.
    lexerRun(lexer);
    auto* table = kdb_cWNew(static_cast<int>(file.entities.size()));
    table->strings = &file.strings;
    Associator associator(file, lexer, table);
    if (language == KDB_LANG_ADA)
        associator.RunAda();
    else
        associator.RunC(language == KDB_LANG_JAVA);
    table->strings = nullptr;
    file.comments.reset(table);
}

void kdb_cRLookup(KdbEntity* fileEntity, KdbEntity* entity, KdbKindList* kinds, KdbComment** out,
                  int* count) {
    // Both outputs are reset first, so every early return yields null and 0. The entries point
    // into static state that lasts until the next lookup.
    ReadState& state = reads();
    state.lookup.clear();
    state.lookupTexts.clear();
    if (out)
        *out = nullptr;
    if (count)
        *count = 0;
    KdbFEntity* fileRecord = kdb_ePrimary(fileEntity);
    if (!fileRecord || !fileRecord->file || !entity)
        return;
    KdbFile* file = fileRecord->file;
    KdbFEntity* record = kdb_eRecordInFile(entity, file);
    uint32_t offset = 0, size = 0;
    if (!record || !file->block || !kdb_rCommentSection(file, &offset, &size))
        return;
    // Decoded once per file; a section that cannot be read now is tried again.
    if (!file->commentsDecoded) {
        const uint8_t* section = KdbRawSource::Block(file->block).Read(offset, size);
        if (!section)
            return;
        // commentsValid keeps the decode result, so a malformed section fails later lookups
        // without being decoded again.
        file->commentsValid = kdb_rCommentsDecode(section, size, file->commentSlots);
        file->commentsDecoded = true;
    }
    if (!file->commentsValid)
        return;
    const std::vector<std::vector<KdbRawComment>>& slots = file->commentSlots;
    const int index = kdb_fFEntityIndex(record);
    if (index < 0 || static_cast<size_t>(index) >= slots.size())
        return;
    for (const KdbRawComment& comment : slots[static_cast<size_t>(index)])
        if (!kinds || kdbKindListContains(comment.kind, kinds))
            state.lookupTexts.push_back(comment.text);
    // Pointers are taken in a second pass, after lookupTexts is full, because growing that vector
    // can move its strings and invalidate c_str pointers taken earlier.
    size_t next = 0;
    for (const KdbRawComment& comment : slots[static_cast<size_t>(index)])
        if (!kinds || kdbKindListContains(comment.kind, kinds))
            state.lookup.push_back({comment.kind, comment.position,
                                    state.lookupTexts[next++].c_str()});
    if (out)
        *out = state.lookup.empty() ? nullptr : state.lookup.data();
    if (count)
        *count = static_cast<int>(state.lookup.size());
}

void kdbCommentRaw(KdbEntity* entity, int style, KdbKindList* kinds, const char*** texts,
                   int* count) {
    // kinds belongs to this call and is freed on every path, including a null entity.
    ReadState& state = reads();
    state.raw.clear();
    state.rawTexts.clear();
    if (texts)
        *texts = nullptr;
    if (count)
        *count = 0;
    if (!entity) {
        kdbKindListFree(kinds);
        return;
    }
    std::vector<std::pair<int, std::string>> found;  // position, text
    auto collect = [&](KdbEntity* fileEntity, KdbKindList* list) {
        KdbComment* comments = nullptr;
        int n = 0;
        kdb_cRLookup(fileEntity, entity, list, &comments, &n);
        for (int i = 0; i < n; ++i)
            found.emplace_back(comments[i].position, comments[i].text);
    };
    // A file entity reads its own slot with no kind filter. Any other entity gets a default filter
    // by language when none is given: Ada declare-in, C declare-in for members and define-in
    // otherwise, Java define-in. Each distinct file holding a matching reference is then read
    // once, in reference order.
    const int kind = kdb_eKind(entity);
    if (kdb_kIsFile(kind)) {
        kdbKindListFree(kinds);
        collect(entity, nullptr);
    } else {
        if (!kinds) {
            switch (kdb_eLanguage(entity)) {
            case KDB_LANG_ADA: kinds = kdbKindListParse("ada declarein"); break;
            case KDB_LANG_C:
                kinds = kdbKindListParse(kdb_kIsMember(kind) ? "c declarein" : "c definein");
                break;
            case KDB_LANG_JAVA: kinds = kdbKindListParse("java definein"); break;
            default: break;
            }
        }
        KdbReference** references = nullptr;
        int n = 0;
        kdb_eRefs(entity, &references, &n);
        std::vector<KdbEntity*> files;
        for (int i = 0; i < n; ++i) {
            KdbEntity* file = references[i]->file;
            if (file && (!kinds || kdbKindListContains(references[i]->kind, kinds)) &&
                std::find(files.begin(), files.end(), file) == files.end())
                files.push_back(file);
        }
        kdb_eReferenceListFree(references);
        for (KdbEntity* file : files)
            collect(file, kinds);
        kdbKindListFree(kinds);
    }
    // Texts are moved into rawTexts before any pointer is taken. A null ends the array, and count
    // does not include it.
    for (auto& [position, text] : found)
        if (styleMatches(style, position))
            state.rawTexts.push_back(std::move(text));
    for (const std::string& text : state.rawTexts)
        state.raw.push_back(text.c_str());
    const int total = static_cast<int>(state.raw.size());
    state.raw.push_back(nullptr);
    if (texts)
        *texts = state.raw.data();
    if (count)
        *count = total;
}

std::string kdb_cCleanC(const std::string& s) {
    std::string out;
    const size_t n = s.size();
    auto at = [&](size_t i) { return i < n ? s[i] : '\0'; };
    size_t i = 0;
    while (i < n) {
        if (s[i] == '/' && at(i + 1) == '/') {
            while (at(i) == '/')
                ++i;
            if (blank(at(i)))
                ++i;
            while (i < n && s[i] != '\n')
                out += s[i++];
        } else if (s[i] == '/' && at(i + 1) == '*') {
            i += 2;
            while (at(i) == '*' && at(i + 1) != '/')
                ++i;
            if (blank(at(i)))
                ++i;
            while (i < n) {
                if (s[i] == '*' && at(i + 1) == '/') {
                    i += 2;
                    break;
                }
                if (blank(s[i]) && at(i + 1) == '*' && at(i + 2) == '\n') {
                    i += 2;
                    continue;
                }
                if (s[i] == '\n') {
                    out += s[i++];
                    while (blank(at(i)))
                        ++i;
                    bool stars = false;
                    while (at(i) == '*' && at(i + 1) != '/') {
                        ++i;
                        stars = true;
                    }
                    if (stars && blank(at(i)))
                        ++i;
                    continue;
                }
                out += s[i++];
            }
        } else {
            out += s[i++];
        }
    }
    return finish(out);
}

// Each run of two or more '-' is dropped together with one following blank, wherever it stands, so
// "-- x\n-- y" becomes "x\ny".
std::string kdb_cCleanAda(const std::string& s) {
    std::string out;
    size_t i = 0;
    while (i < s.size()) {
        if (s[i] == '-' && i + 1 < s.size() && s[i + 1] == '-') {
            while (i < s.size() && s[i] == '-')
                ++i;
            if (i < s.size() && blank(s[i]))
                ++i;
        } else {
            out += s[i++];
        }
    }
    return finish(out);
}

// The third argument is unused, and kdbCommentRaw frees kinds. The texts are joined with newlines
// and cleaned by language. The result is null when nothing matched or the language is not Ada, C
// or Java, and otherwise lives until the next call.
const char* kdbComment(KdbEntity* entity, int style, int, KdbKindList* kinds) {
    const int language = entity ? kdb_eLanguage(entity) : 0;
    const char** texts = nullptr;
    int count = 0;
    kdbCommentRaw(entity, style, kinds, &texts, &count);
    if (count == 0 ||
        (language != KDB_LANG_ADA && language != KDB_LANG_C && language != KDB_LANG_JAVA))
        return nullptr;
    std::string joined;
    for (int i = 0; i < count; ++i) {
        if (i)
            joined += '\n';
        joined += texts[i];
    }
    reads().formatted = language == KDB_LANG_ADA ? kdb_cCleanAda(joined) : kdb_cCleanC(joined);
    return reads().formatted.c_str();
}
