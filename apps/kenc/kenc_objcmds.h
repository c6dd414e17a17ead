// Maintenance commands on the stored objects of a database: statistics,
// source sets, stored files, blobs, the block listing, snapshots,
// architectures, dependency records, entity contexts and filters. Each takes
// the words after its command word (null-terminated).
#pragma once

#include <ctime>
#include <string>
#include <vector>

void kencStats(char** words);
void kencSourceset(char** words);
void kencStoredfile(char** words);
void kencBlobs(char** words);
void kencBlocks(char** words);
void kencSnapshot(char** words);
void kencArchitecture(char** words);
void kencDepends(char** words);
void kencContext(char** words);
void kencFilter(char** words);

// The names of an expanded filter as an indented tree: each name split at
// the separator, the parts it shares with the name before it left out.
std::string kencFilterTree(const std::vector<std::string>& names, const std::string& separator);

// A time as the month/day/year:hour:minute text of local time.
std::string kencTimeText(time_t seconds);
// True for status 0; else prints the status name as the command's error.
bool kencStatusOk(int status);
