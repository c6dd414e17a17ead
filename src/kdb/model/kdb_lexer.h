// The lexer of stored files: the token stream of one source file.
//
// A lexer reads the text of a file of the database (the stored copy of the
// current snapshot, else the file on disk), cuts it into lexemes with the
// scanner of the file's language (lang/lang_scan.h) and keeps them as one
// doubly linked stream with a line index. Each lexeme knows its line and
// column span (tabs expanded), its token kind, its text and whether it lies
// in an inactive region. A lexer made for a file entity can also link the
// lexemes that name an entity to that entity and to the reference found at
// their position; the analysis writer links them to the entity records it
// writes, for comment association (kdb_comment.h).
//
// All lexeme memory comes from one string block pool per lexer and is
// released in one step when the lexer is deleted.
#pragma once

#include <ctime>
#include <memory>
#include <vector>

#include "lang/scan/lang_scan.h"

class Block;
struct KdbEntity;
struct KdbReference;
struct KdbWEntity;
struct Lexer;

struct KdbLexeme {
    Lexer* lexer = nullptr;
    int columnBegin = 0;   // 0-based, tabs expanded
    int columnEnd = 0;     // column of the last character
    int lineBegin = 0;     // 1-based
    int lineEnd = 0;
    int inactive = 0;      // the begin line lies in an inactive range
    KdbEntity* entity = nullptr;        // linked entity
    KdbReference* reference = nullptr;  // linked reference (a copy in the pool)
    // Analysis-time link: the entity record being written and the reference
    // kind it was declared under.
    KdbWEntity* record = nullptr;
    int recordKind = 0;
    const char* text = "";
    int token = LEX_EOF;
    KdbLexeme* prev = nullptr;
    KdbLexeme* next = nullptr;
};

using LexerFilter = int (*)(KdbLexeme* lexeme);

struct Lexer {
    Lexer();
    ~Lexer();
    Lexer(const Lexer&) = delete;
    Lexer& operator=(const Lexer&) = delete;

    std::unique_ptr<Block> pool;
    const char* fileName = "";
    bool run = false;
    int dialect = 0;
    int tabStop = 8;
    int lines = 0;
    KdbLexeme** lineIndex = nullptr;   // lines + 1 entries; entry 0 unused
    KdbLexeme* first = nullptr;
    KdbLexeme* lastFound = nullptr;    // the last answer of lexerLexemeAt
    int keepInactive = 1;
    std::vector<int> inactiveFirst, inactiveLast;
    LexerFilter filter = nullptr;
    int lineLimit = 0;     // 0: none
    int useCount = 0;      // negative: deletion asked while in use
    // Script objects holding lexemes of the stream (kdbLexemeHold). A stream
    // whose deletion was asked for while held is orphaned and freed by the
    // last release.
    int holders = 0;
    bool orphaned = false;
    int fixedFormat = 0;
    int truncateColumn = 0;
    LexScanState scan;
};

struct KdbLexer {
    Lexer* lexer = nullptr;  // null: an empty lexer
    int owners = 0;          // extra owners besides the creator
    bool deletePending = false;
};

// --- The stream
// Null for a dialect that has no lexer (only 1, 2, 4, 5, 7-10 and 12-14 have).
Lexer* lexerNew(const char* fileName, int dialect, int tabStop, int fixedFormat,
                int truncateColumn, int keepInactive);
void lexerSetFilter(Lexer* lexer, LexerFilter filter);
void lexerSetLineLimit(Lexer* lexer, int lines);
void lexerAddInactive(Lexer* lexer, int firstLine, int lastLine);
// Reads and scans the file once; later calls do nothing.
void lexerRun(Lexer* lexer);
// Frees the lexer; while it is locked only marks the deletion as pending.
void lexerDelete(Lexer* lexer);
Block* lexerAllocator(Lexer* lexer);
// The file's modification time as the current snapshot sees it; 0 when the
// file cannot be found.
time_t lexerFileTime(const char* fileName);
// The first kept lexeme at or before (line, column) of the run lexer; null
// for a line outside 1..lines or without an index entry.
KdbLexeme* lexerLexemeAt(Lexer* lexer, int line, int column);

// --- Creating and releasing
// 0 with a new handle; 19 (the file changed since it was analysed), 20
// (file unreadable) or 21 (unsupported language) with *out null.
int kdbLexerNew(KdbEntity* fileEntity, int linkEntities, KdbLexer** out, int tabStop,
                int keepInactive);
int kdbLexerNewDefault(KdbEntity* fileEntity, int linkEntities, KdbLexer** out);
int kdbLexerCheck(KdbEntity* entity);
KdbLexer* kdbLexerCopy(KdbLexer* handle);
void kdbLexerDelete(KdbLexer* handle);
// The use count of the handle's lexer. A handle whose deletion was asked for
// while it was locked is freed by the last unlock, which then sets *handle
// to null.
void kdbLexerLock(KdbLexer** handle);
void kdbLexerUnlock(KdbLexer** handle);

// --- Reading (each runs the lexer first)
KdbLexeme* kdbLexerFirst(KdbLexer* handle);
int kdbLexerLines(KdbLexer* handle);
KdbLexeme* kdbLexerLexeme(KdbLexer* handle, int line, int column);
// The lexemes from the first line's index entry up to the last lexeme that
// begins on or before the last line; a null-terminated array held here until
// the next call (of any lexer). Invalid ranges give null and 0.
int kdbLexerLexemes(KdbLexer* handle, int firstLine, int lastLine, KdbLexeme*** out);

int kdbLexemeColumnBegin(KdbLexeme* lexeme);
int kdbLexemeColumnEnd(KdbLexeme* lexeme);
int kdbLexemeLineBegin(KdbLexeme* lexeme);
int kdbLexemeLineEnd(KdbLexeme* lexeme);
int kdbLexemeInactive(KdbLexeme* lexeme);
KdbEntity* kdbLexemeEntity(KdbLexeme* lexeme);
KdbReference* kdbLexemeReference(KdbLexeme* lexeme);
const char* kdbLexemeText(KdbLexeme* lexeme);
int kdbLexemeToken(KdbLexeme* lexeme);
KdbLexeme* kdbLexemeNext(KdbLexeme* lexeme);
KdbLexeme* kdbLexemePrevious(KdbLexeme* lexeme);
// Adds and removes one holder of the lexeme's token stream: a stream keeps
// its lexemes while held, even after its lexer was deleted; the last release
// of such a stream frees it (and the lexeme with it). Null does nothing.
void kdbLexemeHold(KdbLexeme* lexeme);
void kdbLexemeRelease(KdbLexeme* lexeme);

// --- Choosing the dialect of a file entity
// The host's override: fills the dialect, the fixed-format flag and the
// truncate column for a file entity.
using KdbLexerCallback = void (*)(KdbEntity* fileEntity, int* dialect, int* fixedFormat,
                                  int* truncateColumn);
void kdbSetLexerCallback(KdbLexerCallback callback);
// The language library's per-language choice from the project settings;
// returns 0, or 21 when the file's form cannot be determined. Without it the
// default dialect of each language is used.
using KdbLexerLanguageSetup = int (*)(KdbEntity* fileEntity, int language, int* dialect,
                                      int* fixedFormat, int* truncateColumn);
void kdb_lxSetLanguageSetup(KdbLexerLanguageSetup setup);
