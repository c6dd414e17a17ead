// Key:value files.
//
// Small configuration files of lines "key:value" (the first ':' or ';'
// splits; lines starting with '!' or '#' are comments) are read into a table
// of keys, each with its values in file order; typed queries read the table,
// and the put operations write lines back in the same form.
//
// One store is current at a time. projOpen and projCreate suspend the
// current store (when a file is open) and projClose ends the innermost one,
// restoring the store it suspended.
#pragma once

#include <string>
#include <vector>

struct Ls;

struct projKey {
  std::string key;
  std::vector<std::string> values;  // in the order read
};

// Reads the file (NULL: standard input) into a new current table; 0, or 1
// when it cannot be opened.
int projOpen(const char* path);
void projClose();
// Creates or empties the file (NULL: standard output) and makes it the
// current file for writing; 0, or 1 when it cannot be opened.
int projCreate(const char* path);

void proj_dbAdd(const char* key, const char* value);
const projKey* proj_dbLookup(const char* key);
int projKeyCount();

// Queries: 1 when the key is present (out values set), 0 when absent.
int projGetBool(const char* key, int* value);  // last value equals "True" ignoring case
int projGetInt(const char* key, int* value);   // atoi of the last value
// All values joined with "\n", in the module's buffer (replaced by the next call).
int projGetString(const char* key, const char** text);
// Copies of the values in an array owned by the module (replaced by the next call).
int projGetStringList(const char* key, char*** array, int* count);
// The joined values as a new tagged text.
int projValueStringRead(const char* key, char** text);
// A new list (items freed by lsCBFree) of tagged copies of the values.
int projValueListStringRead(const char* key, Ls** list);

void projPutBool(const char* key, int value);
void projPutInt(const char* key, int value);
// One line per line of the text ('\r' removed); the part after the last '\n'
// only when it is not empty.
void projPutString(const char* key, const char* text);
void projValueStringWrite(const char* key, const char* text);
void projPutStringList(const char* key, char** array, int count);
void projValueListStringWrite(const char* key, Ls* list);
