// The generic pre-scan (prefix pass1).
//
// In Ada the name of a generic unit follows its generic formal part, but the
// parser declares the unit when it meets the word generic. So before a file
// is parsed, pass1Process scans its preprocessed text with a small scanner
// of its own and records, for each generic keyword, the kind of unit after
// the formal part ("package", "procedure" or "function") and the unit's
// dotted name, keyed by the keyword's line. Inside the formal part a with, a
// type or an access skips to the next semicolon, so that formal subprograms
// and access-to-subprogram types do not count. A second generic on a line
// that already has one is not recorded.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace ada {

// One part of a dotted name and where it stands.
struct Pass1NamePart {
  std::string text;
  int line = 0;
  int column = 0;
};

struct Pass1Generic {
  int column = 0;  // of the generic keyword
  std::string kind;
  std::vector<Pass1NamePart> name;
};

// The generic units of one file, by the line of their generic keyword.
struct Pass1Table {
  std::map<int, Pass1Generic> generics;
};

// A new table, filled from the raw text of a file.
Pass1Table* pass1Process(const std::string& text);
void pass1Free(Pass1Table* table);

// The unit recorded for the generic keyword at that line: its kind and its
// name (moved out of the table, so a second lookup gets no name). For a line
// without a record the kind is empty and the name is the single part
// "unknown_generic" at the given line and column.
void pass1LookupGen(Pass1Table* table, int line, int column, std::string* kind,
                    std::vector<Pass1NamePart>* name);

}  // namespace ada
