// The syntax colour tables of published source text: the report table
// (project key RepColors), the code review table (Cr_Colors) and the
// navigational view table (Zp_Colors).
//
// A row is one text "name,flag,r,g,b": the colour's name (the lookup key of
// publishing; it cannot hold ','), 0 for a text colour or 1 for a background
// colour, and red, green and blue as decimal numbers. A table is an ordered
// list of rows, kept in the order shown. The project's copy is the one in
// force; the option file keeps the table saved last, one section per table
// with the rows under the keys "0", "1", ..., and seeds projects that have
// no table of their own.
#pragma once

#include <string>
#include <vector>

class IniFile;
namespace Asm {
class Project;
}

struct ColorRow {
  std::string name;
  int flag = 0;  // 0 text colour, 1 background colour
  int red = 0;
  int green = 0;
  int blue = 0;
};

// Each field runs to the next ',' or the end; a missing or non-numeric
// number reads as 0 (no range check).
ColorRow parseColorRow(const char* text);
std::string formatColorRow(const ColorRow& row);

enum class ColorTable { Report, CodeReview, Navigational };

// "REPORTSYNTAX_COLORS", "CRSYNTAX_COLORS", "ZPSYNTAX_COLORS".
const char* colorTableSection(ColorTable table);

// The rows of the section under "0", "1", ... up to the first missing key.
std::vector<std::string> readColorSection(IniFile& optionFile, const char* section);

// The report table as the report options panel shows it: the stored rows
// completed by a black row for each entity category of the database's
// language and a row for each coloured token kind of the assembler dialect
// (only names no stored row has); without a stored table the fixed rows
// (the inactive line number row only for C/C++, language code 1), then the
// categories and the token kinds.
std::vector<std::string> reportColorsForEditing(int language, const Asm::Project* assembler);
// The code review and navigational tables for editing: the stored one
// (when its getter accepts it), or the default table; defaults set always
// gives the default table.
std::vector<std::string> codeReviewColorsForEditing(bool defaults);
std::vector<std::string> navigationalColorsForEditing(bool defaults);

// Stores the rows as the table's project key and, with an option file, as
// its section (cleared first, so that no higher-numbered row survives).
void saveColorTable(ColorTable table, const std::vector<std::string>& rows, IniFile* optionFile);

// Gives the project the option file's table when it lacks one of its own:
// no report rows, no code review key, or a navigational table missing or of
// another length than the default one. Needs key "0" in the section.
// 1 when the project was seeded.
int seedColorTable(ColorTable table, IniFile* optionFile);
