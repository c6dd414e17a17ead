/*
 * Converts the three syntax colour tables between their project keys and the option file's
 * sections, where each row is a text "name,flag,r,g,b". parseColorRow and formatColorRow convert
 * one row between its text and its fields. The ...ForEditing functions build the rows that the
 * option panels show. saveColorTable writes the edited rows to the project key and, if it is given
 * an option file, to that file's section too. seedColorTable works in the other direction: it
 * copies the option file's section into a project that has no table of its own, and it passes no
 * option file so that the section it read from is not written again.
 */
#include "gui/project/colortables.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string_view>

#include "asm/asm_project.h"
#include "gui/inifile.h"
#include "gui/project/guiproject.h"
#include "kdb/model/kdb_category.h"
#include "lang/proj/lang_c_proj.h"

namespace {

// A decimal field; no digits give 0, a number beyond int is clamped.
int fieldNumber(std::string_view field) {
  const std::string text(field);
  // strtol reads leading digits and stops at the first character that is not part of the number,
  // so "255" gives 255 and "" or "abc" gives 0. Clamping keeps a value beyond int, such as
  // "99999999999", from wrapping when it is cast.
  const long n = std::strtol(text.c_str(), nullptr, 10);
  return static_cast<int>(std::clamp<long>(n, INT_MIN, INT_MAX));
}

// The rows of the report table that every new table starts with.
const char* const kReportRows[] = {
    "Source file text,0,0,0,0",     "Keywords,0,0,111,221",    "String and char,0,255,0,255",
    "Comments,0,255,0,0",           "Line Number:,0,0,0,0",    "Preprocessor,0,35,142,35",
    "Source file background,1,255,255,255",
};
const char* const kInactiveRow = "Inactive Line Number:,1,255,240,240";

std::string rowName(const std::string& row) { return row.substr(0, row.find(',')); }

// The rows the database's categories and the assembler dialect's coloured
// token kinds add; a row is left out when its name is in the stored rows.
void appendExtras(std::vector<std::string>& rows, const Asm::Project* assembler) {
  // Extras are checked against this copy taken on entry, so an extra is dropped only when a row
  // that was already present has its name; rows appended here are not consulted.
  const std::vector<std::string> stored = rows;
  auto storedHas = [&stored](const std::string& name) {
    return std::any_of(stored.begin(), stored.end(), [&](const std::string& row) { return rowName(row) == name; });
  };
  char** names = nullptr;
  const int count = Categories(&names);
  // The loop stops at the first null name as well as at the count. Each category becomes a black
  // text row, for example "Macro,0,0,0,0".
  for (int i = 0; i < count && names && names[i]; ++i)
    if (!storedHas(names[i])) rows.push_back(formatColorRow(ColorRow{names[i], 0, 0, 0, 0}));
  if (!assembler) return;
  const Asm::Token* kinds = nullptr;
  const int kindCount = assembler->TokenKinds(&kinds);
  for (int i = 0; i < kindCount && kinds; ++i) {
    const Asm::Token& kind = kinds[i];
    if (!kind.HasColour()) continue;
    // A token kind named "Register" becomes the row name "Assembly Register", which gets the
    // kind's own colour and flag 0.
    std::string name = std::string("Assembly ") + kind.GetName();
    if (!storedHas(name))
      rows.push_back(formatColorRow(ColorRow{std::move(name), 0, kind.GetRed(), kind.GetGreen(), kind.GetBlue()}));
  }
}

// The stored rows of the table's project key (all of them, whatever their
// number), and whether the key is present.
std::vector<std::string> storedRows(ColorTable table, bool* present) {
  const char* const* items = nullptr;
  int count = 0;
  bool has = false;
  switch (table) {
    case ColorTable::Report:
      count = cProjGetRepColors(&items, &count);
      has = count > 0;
      break;
    case ColorTable::CodeReview:
      // A third argument of 0 is what codeReviewColorsForEditing passes when defaults is false.
      // Here only a return of 1 counts as a stored table.
      has = cProjGetCrColors(&items, &count, 0) == 1;
      break;
    case ColorTable::Navigational:
      has = cProjGetZpColors(&items, &count, 0) == 1;
      break;
  }
  if (present) *present = has;
  // guiStrings copies the texts, so the returned rows do not depend on the getter's arrays.
  return has ? guiStrings(items, count) : std::vector<std::string>{};
}

}  // namespace

ColorRow parseColorRow(const char* text) {
  ColorRow row;
  if (!text) return row;
  std::string_view rest(text);
  std::string_view fields[5];
  // At most five fields are split off, and anything after the fifth comma is ignored. Fields that
  // are never reached stay empty and so read as 0. For example, "Keywords,0,0,111,221" gives the
  // name Keywords, flag 0 and the colour 0/111/221.
  for (int i = 0; i < 5; ++i) {
    const size_t comma = rest.find(',');
    fields[i] = rest.substr(0, comma);
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  row.name = std::string(fields[0]);
  row.flag = fieldNumber(fields[1]);
  row.red = fieldNumber(fields[2]);
  row.green = fieldNumber(fields[3]);
  row.blue = fieldNumber(fields[4]);
  return row;
}

std::string formatColorRow(const ColorRow& row) {
  return row.name + "," + std::to_string(row.flag) + "," + std::to_string(row.red) + "," +
         std::to_string(row.green) + "," + std::to_string(row.blue);
}

const char* colorTableSection(ColorTable table) {
  switch (table) {
    case ColorTable::Report:
      return "REPORTSYNTAX_COLORS";
    case ColorTable::CodeReview:
      return "CRSYNTAX_COLORS";
    case ColorTable::Navigational:
      break;
  }
  // Navigational, and any value the switch does not name, uses the ZPSYNTAX_COLORS section.
  return "ZPSYNTAX_COLORS";
}

std::vector<std::string> readColorSection(IniFile& optionFile, const char* section) {
  std::vector<std::string> rows;
  std::string row;
  while (optionFile.GetString(section, std::to_string(rows.size()).c_str(), row)) rows.push_back(row);
  return rows;
}

std::vector<std::string> reportColorsForEditing(int language, const Asm::Project* assembler) {
  bool present = false;
  std::vector<std::string> rows = storedRows(ColorTable::Report, &present);
  if (!present) {
    // Without a stored table there are seven fixed rows; language code 1 (GUI_LANG_CPP) adds the
    // inactive line number row as the eighth.
    rows.assign(std::begin(kReportRows), std::end(kReportRows));
    if (language == 1) rows.emplace_back(kInactiveRow);
  }
  appendExtras(rows, assembler);
  return rows;
}

std::vector<std::string> codeReviewColorsForEditing(bool defaults) {
  const char* const* items = nullptr;
  int count = 0;
  cProjGetCrColors(&items, &count, defaults ? 1 : 0);
  return guiStrings(items, count);
}

std::vector<std::string> navigationalColorsForEditing(bool defaults) {
  const char* const* items = nullptr;
  int count = 0;
  cProjGetZpColors(&items, &count, defaults ? 1 : 0);
  return guiStrings(items, count);
}

void saveColorTable(ColorTable table, const std::vector<std::string>& rows, IniFile* optionFile) {
  // The pointers point into rows, which is why rows must stay alive and unchanged until the setter
  // below returns.
  const std::vector<const char*> items = guiPointers(rows);
  const int count = static_cast<int>(items.size());
  switch (table) {
    case ColorTable::Report:
      cProjSetRepColors(items.data(), count);
      break;
    case ColorTable::CodeReview:
      cProjSetCrColors(items.data(), count);
      break;
    case ColorTable::Navigational:
      cProjSetZpColors(items.data(), count);
      break;
  }
  if (!optionFile) return;
  const char* section = colorTableSection(table);
  optionFile->ClearSection(section);
  for (size_t i = 0; i < rows.size(); ++i) optionFile->SetString(section, std::to_string(i).c_str(), rows[i]);
}

int seedColorTable(ColorTable table, IniFile* optionFile) {
  bool present = false;
  // Only the presence flag is wanted here; the returned rows are discarded.
  storedRows(table, &present);
  if (present || !optionFile) return 0;
  const std::vector<std::string> rows = readColorSection(*optionFile, colorTableSection(table));
  if (rows.empty()) return 0;
  saveColorTable(table, rows, nullptr);
  return 1;
}
