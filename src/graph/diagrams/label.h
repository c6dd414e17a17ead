// Node labels and diagram titles: limiting long names, breaking them into
// lines, cleaning titles, and the room a node's shape adds around its label.
// A line break is one '\n'.
#pragma once

#include <string>

enum LabelPolicy : int { LABEL_WRAP = 1, LABEL_TRUNCATE = 2 };

// Cuts a text longer than maxLength (when above 2) to maxLength characters
// ending in "...", then wraps or truncates its lines at length.
std::string fmt_label(std::string text, int policy, int length, int maxLength, int tolerance,
                      const std::string& wrapChars);
// Every line cut to at most length characters.
std::string fmt_truncate(const std::string& text, int length);
// Lines longer than length broken after the last ',' of the line, else after
// the nearest wrap character within tolerance of the end, else at length.
std::string fmt_wrap(const std::string& text, int length, int tolerance, const std::string& wrapChars);
// Line breaks become blanks and runs of blanks one blank.
std::string titleClean(std::string text);
// The label's room inside the outline of a shape (enumeration of Shape).
void shapeExtent(int shape, int fontSize, int width, int height, int* outWidth, int* outHeight);
