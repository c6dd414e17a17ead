// Pieces of include-path handling that the C and the assembler include
// lookups share: the environment references of a path text, the entries of
// a ';'-separated path text and of a list file, the lazy match of an include
// name against a project file, and the existence test of a candidate.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

// The environment reference that starts at text[i]: "$(NAME)" or "${NAME}"
// when the closing bracket follows somewhere, else "$NAME" up to the first
// '\', '/' or blank; "%NAME%" when a second '%' follows. Gives the whole
// reference and the name inside it; false when none starts there.
bool incpathEnvReference(const char* text, size_t i, std::string& ref, std::string& name);

// Each entry of a ';'-separated path text, leading blanks and tabs skipped
// (blanks before a ';' stay in the entry); empty entries are left out.
void incpathForEachEntry(const char* text, const std::function<void(const std::string&)>& visit);

// Each line of a list file's text ('\n' line ends) with leading and trailing
// blanks and tabs removed; empty lines and lines beginning with '#' are left
// out.
void incpathForEachListLine(const char* text, const std::function<void(const std::string&)>& visit);

// Whether a project file's path answers an include name: equal to it, or
// ending in it right after a separator; letter case is ignored, and '/' and
// '\' count as the same separator.
bool incpathLazyMatch(const char* path, const char* name);

// The candidate when a regular file of that name exists; with noCase, else
// its on-disk spelling when a file matches it ignoring case; else "".
std::string incpathExistingFile(const std::string& candidate, bool noCase);
