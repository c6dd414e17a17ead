// The project settings' one path to the block store: which kind of database
// a store holds, and reading and replacing the one settings block of a kind.
#pragma once

#include <vector>

struct KdbStore;

// Formats of a database for the project settings.
enum KdbProjectFormat { KdbFormat_None = 0, KdbFormat_Single = 1, KdbFormat_Multi = 2, KdbFormat_V3 = 3 };

// Version 3 first, then multi-language (a version-2 file that has language
// flags or no language), then single-language.
KdbProjectFormat kdbProjectStoreFormat(KdbStore* store);

// Reads the payload of the first block of the kind. 0 when found, 1 when the
// store has no such block, 4 when the block cannot be read or fails its check
// (a length and CRC-32 that this build writes ahead of the settings; a block
// of an older file without them reads as it is).
int kdbProjectBlockLoad(KdbStore* store, int kind, std::vector<unsigned char>& payload);
// 1 when the store has a block of the kind.
int kdbProjectBlockExists(KdbStore* store, int kind);
// Replaces the first block of the kind by a new one with the payload, under
// a write lock the caller holds: the new block is written before the old one
// is freed, so a failure in between loses nothing. 0, or 11 when the new
// block could not be created.
int kdbProjectBlockReplace(KdbStore* store, int kind, const std::vector<unsigned char>& payload);
// The store's write lock: the status of taking it, and its release.
int kdbProjectWriteBegin(KdbStore* store);
void kdbProjectWriteEnd(KdbStore* store);

enum { KDB_BLOCK_PROJECT = 2, KDB_BLOCK_PROJECT2 = 3 };
