// Pieces shared by the HTML report sites of the analyzers: escaping texts for
// HTML and for script strings, the letter pages and the page-start lists of
// split reports, the mirrored directory of a source file's frame page, and
// the colour lines of the project settings.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// --- Escaping
// Appends the character or the text with '"', '&', '<' and '>' written as
// entities (nothing for a null text).
void htmlAppendEscaped(std::string& out, char c);
void htmlAppendEscapedText(std::string& out, const char* text);
std::string htmlEscape(const char* text);
// A text for a double-quoted JavaScript string inside a SCRIPT block:
// backslashes and quotes escaped, line ends as \n and \r, and the markup
// characters as \x escapes so that no "</script>" can end the block early.
std::string scriptStringText(const char* text);

// --- Split pages
// The letter pages: 0 "Non-Alpha", 1..26 "A".."Z".
constexpr int kLetterPageCount = 27;
const char* letterPageName(int page);
// The letter page of a name: the last of "A".."Z" it does not sort before
// (ignoring case); names before "A" go to "Non-Alpha", names from "Z" on to
// "Z".
int letterPageOf(const char* name);
// The page of a name in a list of page-start names (ascending without regard
// to case): the last page whose start the name does not sort before; 0 with
// fewer than two starts.
int pageOfStartName(const std::vector<std::string>& starts, const char* name);

// --- Frame pages
// The directory of a source file's frame page below the site directory and
// its depth, from the file's relative (or long) name: ':' becomes '_', and
// "", "." and ".." components and a root are dropped, so the page always lies
// inside the site directory. The last component is the file's own name.
std::string frameDirOf(const char* rel, int* depth);

// --- Colours
// One colour line "name,flag,red,green,blue": the name (up to the first
// comma) and the colour as six upper-case hexadecimal digits (each value cut
// to its low byte).
struct ReportColour {
  std::string name;
  std::string colour;
};
ReportColour reportColourOfLine(const char* line);
// The colour of the first entry of that name, or null; its 1-based position
// (the class of its style rules), or 0.
const char* reportColourOf(const std::vector<ReportColour>& colours, const char* name);
int reportColourClass(const std::vector<ReportColour>& colours, const char* name);
// The colours of annotated source pages, from the entries of these names
// (each its default where the entry is absent): "Source file text",
// "Keywords", "String and char", "Comments", "Line Number:", "Preprocessor",
// "Source file background", and "Inactive background" (else "Inactive Line
// Number:").
struct SourcePageColours {
  std::string text = "000000";
  std::string keyword = "006FDD";
  std::string string = "FF00FF";
  std::string comment = "FF0000";
  std::string lineNumber = "000000";
  std::string preprocessor = "238E23";
  std::string background = "FFFFFF";
  std::string inactive = "FF8080";
};
SourcePageColours sourcePageColours(const std::vector<ReportColour>& colours);
// The style rules of the entries: "font.<n>" and "a.<n>" in the entry's
// colour, each with the entry's name as a comment.
std::string reportColourClasses(const std::vector<ReportColour>& colours);

// --- Frameset
// The script of a frameset whose split pages carry a drop-down page index:
// showThisIndex(form) shows the page chosen in the form's "findA" list in
// the frame "vlt".
extern const char* const kSplitIndexScript;
