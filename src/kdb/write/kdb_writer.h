// The analysis writer: the only way analysis results enter the database.
//
// An analyzer begins a file, writes its entities (a parent before its
// children), the references between them, free texts, link names, metric
// values, inactive line ranges, extensions and macro expansions, and ends the
// file; at the end everything collected is encoded into one PARSE block that
// replaces the file's previous block. A file may begin while another is in
// progress (an include analysed on the way); its end returns to the outer
// file. Writer entities are valid only until their file ends. Files are
// stored only inside an analysis pass of the current database state.
#pragma once

#include "kdb/write/kdb_wfile.h"

#include <string>
#include <vector>

struct KdbMetric;
struct KdbFdb;
struct Lexer;

// The writer's context of one file in progress.
struct KdbWContext {
    KdbWFile file;
    KdbWContext* previous = nullptr;
    KdbFdb* fdb = nullptr;
    std::vector<std::string> freeTexts;   // per entity index: the free text being built
    std::vector<bool> hasFreeText;
    // With comment association: the lexer over the file, whose declaration
    // lexemes are linked to the records written.
    Lexer* lexer = nullptr;
};

void kdbWriteSetLexing(int flag);
int kdbWriteLexing();

KdbWEntity* kdbWriteFileBegin(const char* path, const char* uniquename, int kind, int dialect,
                              const char* library);
KdbWEntity* kdbWriteFileBeginSystem(const char* name, const char* path, int kind, int dialect,
                                    const char* library);
KdbWEntity* kdbWriteEntity(const char* name, const char* longname, const char* uniquename,
                           const char* type, int kind, KdbWEntity* parent);
void kdbWriteReference(KdbWEntity* from, KdbWEntity* to, int kind, int line, int column,
                       KdbWEntity* parameterEntity, int parameterIndex);
void kdbWriteFreetext(KdbWEntity* entity, int option, const char* text);
void kdbWriteLinkname(KdbWEntity* entity, const char* linkname);
void kdbWriteMetric(KdbWEntity* entity, KdbMetric* metric, int value);
void kdbWriteInactive(int first, int last);
void kdbWriteExtension(int code, int line);
void kdbWriteMacroExpansion(const char* name, const char* text, int line, int column);
// Stores the file (inside an analysis pass) and returns to the outer file:
// 0, or the status of storing it (9 outside a pass, when nothing is stored).
int kdbWriteFileEnd();
int kdbWriteFileEndSystem();

// The context of the file in progress of the current state, or null.
KdbWContext* kdb_wCurrent();

// Whether the project knows a file; files it does not know are written
// relative to the database's directory. Without a test every file is known.
void kdb_wSetKnownFileTest(int (*knows)(const char* path));
