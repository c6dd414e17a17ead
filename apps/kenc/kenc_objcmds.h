// Maintenance commands on the stored objects of a database: statistics,
// source sets, stored files, blobs and the block listing. Each takes the
// words after its command word (null-terminated).
#pragma once

#include <ctime>
#include <string>

void kencStats(char** words);
void kencSourceset(char** words);
void kencStoredfile(char** words);
void kencBlobs(char** words);
void kencBlocks(char** words);

// A time as the month/day/year:hour:minute text of local time.
std::string kencTimeText(time_t seconds);
// True for status 0; else prints the status name as the command's error.
bool kencStatusOk(int status);
