// Comment association: the comments written next to each declaration.
//
// While a file is written, the analysis writer keeps a lexer over the file
// and links the lexeme of each declaration to the entity record it writes.
// At the file's end the comments around those lexemes are attached to the
// records (Ada, C/C++ and Java; other languages store none) and stored with
// the file's analysis record. kdbCommentRaw and kdbComment give them back,
// raw or as clean text.
#pragma once

#include "kdb/write/kdb_wfile.h"

struct KdbEntity;
struct KdbKindList;
struct Lexer;

enum { KDB_COMMENT_AFTER = 1, KDB_COMMENT_BEFORE = 2 };

// --- Write side
KdbWCommentTable* kdb_cWNew(int count);
// Adds a copy of the text to the record's slot: position 1 at the end,
// position 2 at the front (comments found walking backwards keep source
// order). Ignored for a null table or record or a record beyond the count.
void kdb_cWAdd(KdbWCommentTable* table, KdbWEntity* record, int refKind, int position,
               const char* text);
void kdb_cWDelete(KdbWCommentTable* table);

// Whether a written reference declares its entity for comment association:
// Ada "ada declarein"; C/C++ a define-in kind, or a declare-in kind for a
// member or in a header file; Java "java definein".
int kdb_cIsDeclaration(int language, int refKind, int entityKind, int fileKind);

// Attaches the comments around the linked lexemes of the lexer to the
// file's records and stores the table in file.comments. Languages other
// than Ada, C/C++ and Java get no table.
void kdb_cAssociate(KdbWFile& file, Lexer* lexer);

// --- Read side
struct KdbComment {
    int kind;
    int position;
    const char* text;
};

// The comments of the entity's record in the file whose reference kind the
// kind list admits (null admits all), in stored order; the array is held
// here until the next call. A null file or entity, or a file without
// comments, gives null and 0.
void kdb_cRLookup(KdbEntity* fileEntity, KdbEntity* entity, KdbKindList* kinds,
                  KdbComment** out, int* count);

// The texts of the entity's comments in the style (0, 1, 3, 4 after; 2
// before; others nothing) as a null-terminated array held here until the
// next call. The kind list passed in is released; null means the language's
// default list.
void kdbCommentRaw(KdbEntity* entity, int style, KdbKindList* kinds, const char*** texts,
                   int* count);
// The matching comments joined by newlines and cleaned; null when there are
// none or the language has no cleaner. Held here until the next call. The
// format argument is not used.
const char* kdbComment(KdbEntity* entity, int style, int format, KdbKindList* kinds);

// The cleaners, applied to joined raw texts.
std::string kdb_cCleanC(const std::string& text);
std::string kdb_cCleanAda(const std::string& text);
