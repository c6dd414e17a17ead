// Kind filters and label attributes of views.
//
// A kind filter of a view definition is a value of alternatives of words
// ("c function ~static, c macro"); it selects the kinds whose long names hold
// every word of an alternative and none of its "~" words, through a word
// index of the open database's kind names. Label texts of views ("[name]",
// "[kind]") name entity attributes that are expanded for an entity. Both are
// rebuilt at every database open.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct KdbEntity;

// The value of a view definition: alternatives separated by ",", each a run
// of atoms; an atom is a word (or a quoted string without its quotes) or a
// parenthesised group, itself a value.
struct ViewAtom;
using ViewAlternative = std::vector<ViewAtom>;
using ViewValue = std::vector<ViewAlternative>;
struct ViewAtom {
  std::string text;
  bool isGroup = false;
  ViewValue group;
};

// Rebuilds the word index from the kinds of the open database.
void kindSignalDbOpen();
// The kind ids a filter selects, ascending and without repeats. Words are
// matched without regard to case; a word the index does not know makes its
// alternative select nothing; a "~" word removes the kinds of its word.
std::vector<int> kindFilterEvaluate(const ViewValue& value);
// A value made of the words of a filter text: alternatives split at ",",
// words at blanks and tabs.
ViewValue kindFilterSplit(const char* text);

// Makes the system attribute table on its first call; rebuilds the user
// table (the entity attributes Fullname, Kind, Name, Relativename,
// Shortname, Simplename and Type) every time.
void attribSignalDbOpen();
// The attribute's value for the entity; nullopt for an unknown name or no value.
std::optional<std::string> attrib_lookup(const char* name, KdbEntity* entity);
std::string attrib_lookupLibrary(KdbEntity* entity);
// The text with every "[attribute rest]" replaced by the value followed by
// the rest (nothing when there is no value); "\[", "\]" and "\n" escape.
std::string attrib_expand(const char* text, KdbEntity* entity);
