// The compilation order of an Ada project (module ord).
//
// Ada units must be analysed after the units they depend on, and nothing of
// the symbol tables survives a run: to analyse a unit again, everything it
// depends on is analysed again in the same run. The order pre-parses each new
// or changed project file (adaPreparseFile) for the library units it
// declares, depends on and renames, keeps these lists in the per-file project
// keys Parse_DeclaresEntities, Parse_DependsEntities and Parse_RenamedEntities
// (so unchanged files are not read again), links the files into a dependency
// graph, sorts it into levels and returns the files level by level: every
// file (ord_ParseAllInOrder), or the changed and new files, the files that
// depend on them, and everything those need (ord_ParseInOrder).
//
// Messages go to the host through the driver: 7 or 8 a file pre-parsed (of
// library "standard"), 14 after it, 1 a file that cannot be read, 5 order
// errors ("Multiple declarations of compilation unit %s." twice, syntax
// errors of the pre-parse, "no compilation units recognized - may be due to
// syntax errors"), 17 "Library unit %s needed", 6 no package Standard, 4
// "Circular dependency - %s" for each file on a cycle, 10 the order is done.
// After a cycle or without package Standard the order is empty and the
// driver's status is 33.
//
// File names compare exactly, unit names without case.
#pragma once

#include <string>
#include <vector>

namespace ada {

struct OrdResult {
  std::vector<std::string> names;
  // Per name: 1 unchanged, 2 changed, 3 unchanged but affected by a change,
  // 4 new (or without stored lists); other states of the database pass
  // through. Empty for the full order.
  std::vector<int> states;
};

// The files to parse, in compilation order.
OrdResult ord_ParseInOrder();
OrdResult ord_ParseAllInOrder();

void ord_AbortFlagSet();
// Dialect code 0 Ada 83, 1 Ada 95, 2 later.
void ord_LanguageSet(int dialect);
void ord_FreeUnneededSet(int flag);

// The progress fraction of the order phase (0 to 0.5) and the file being
// pre-parsed (empty outside the pre-parse loop).
float ord_Fraction();
const std::string& ord_CurrentFile();

// Code 5 with the current order file and the line.
int ord_MsgError(const char* text, int line);
// Code 1 with the current order file.
void ord_MsgOpenFailed(const char* text);

}  // namespace ada
