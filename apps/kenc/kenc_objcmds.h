// Maintenance commands on the stored objects of a database: statistics,
// source sets, stored files, blobs and the block listing. Each takes the
// words after its command word (null-terminated).
#pragma once

void kencStats(char** words);
void kencSourceset(char** words);
void kencStoredfile(char** words);
void kencBlobs(char** words);
void kencBlocks(char** words);
