// TrueType fonts of the drawings: finding a font file by name and measuring
// texts through gd and FreeType.
//
// A font name is looked up, in this order, as an absolute path (that file or
// nothing); relative to the current directory; with its extension replaced
// by ".ttf"; in the home directory; as that ".ttf" name in
// <home>/conf/kenwise/fonts; and finally by its file name (as given, then as
// ".ttf") in the system's TrueType directories, matched without regard to
// case, where the Windows font files the view definitions name (times, arial,
// cour and their bold and italic files, default, cetus) stand for the
// DejaVu fonts.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace graph_font {

// The path of an existing font file for the name, or nullopt.
std::optional<std::string> locate(const char* name);

// One font file name: the file itself (relative to the current directory),
// else that name in the system font directories (and the DejaVu file that
// stands for a Windows font file), else in <home>/conf/kenwise/fonts.
std::optional<std::string> findFile(const std::string& file);

// The system font directories searched last (searched recursively);
// replaceable for tests. Setting them drops the index of their files.
const std::vector<std::string>& systemDirs();
void setSystemDirs(std::vector<std::string> dirs);

// The font's FreeType size metrics at gd's resolution (96 dpi), rounded to
// whole pixels: line height and ascender. False when the file cannot be
// opened as a font.
bool sizeMetrics(const std::string& file, double points, int* lineHeight, int* ascender);

// The font's family name as a font description names it ("DejaVu Serif
// Bold": the family, then the style unless it is the regular one); nullopt
// when the file cannot be opened as a font.
std::optional<std::string> familyName(const std::string& file);

// gd's bounding box of the text at angle 0 at (0, 0) with line spacing 1.05
// (brect as gd gives it: lower left, lower right, upper right, upper left).
// False when gd cannot render with the font.
bool boundingBox(const std::string& file, double points, const char* text, int brect[8]);

}  // namespace graph_font
