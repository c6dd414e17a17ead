// The lexer dialect of a file entity, chosen from its language's project
// settings (C/C++ and Ada "Language"; Java; Pascal at its default).
#pragma once

struct KdbEntity;

// 0 with the dialect, fixed-format flag and truncate column filled in; 21
// when the file's form cannot be determined.
int langLexerSetup(KdbEntity* fileEntity, int language, int* dialect, int* fixedFormat,
                   int* truncateColumn);
// Installs langLexerSetup into the database lexer (part of langInstall).
void langLexerInstall();
