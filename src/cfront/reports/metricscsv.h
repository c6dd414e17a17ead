// The metrics export: the metric values of the C/C++ functions, classes,
// code files and header files of the database as comma-separated text, one
// row per entity, for spreadsheets and other tools.
//
// Rows come in four groups (functions, classes with structs and unions, code
// files, header files), each ordered by display name ignoring case and then
// by entity id. The first column names the kind ("Function", "Class",
// "Struct", "Union", "CodeFile", "HeaderFile"), the second the entity
// (functions and classes by long name; files by short name, or by path with
// full file names on), an optional third the file that defines a function,
// then one column per exported metric (the project's selection). Fields that
// hold a comma, a double quote or a line end are quoted as RFC 4180 asks.
//
// Progress goes to the host callback with code 10 (rows written and the
// fraction done) at the start, every 100 rows and at the end, followed by the
// end signal (0 rows, fraction -1). Module state, one export at a time.
#pragma once

#include <string>

// Writes the export to the file, or to standard output when path is null.
// 0 done; 30 the file cannot be opened (nothing written, nothing reported);
// 32 a write or the close failed; 33 cancelled (the rows written so far stay,
// each ended by a line feed).
int metricsCsvExport(const char* path);

// Stops the running export before its next row and its next value; the
// export then answers 33. Called from inside the host callback, or as a
// time handler of the database.
void metricsCsvCancel();

// Options, kept for later exports: files named by their path instead of
// their short name; a File column with the file that defines each function;
// a header row with the column titles.
void metricsCsvSetFullFilenames(int flag);
void metricsCsvSetFuncFilenames(int flag);
void metricsCsvSetTitles(int flag);

// One value column of a row: for an integer metric (type 1) "," and the
// value truncated to a signed whole number, for a real one (type 2) "," and
// the value with two decimals; nothing for any other type.
std::string metricsCsv_valueText(int type, double value);
