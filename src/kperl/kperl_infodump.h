// The information view of an entity as lines of text, for scripts.
//
// The option text is a list of items separated by ';'. An item is an
// optional section selector ("{Calls}": the section's title or its full key,
// without regard to case), an optional key, and optionally '=' and a value
// running to the next ';':
//   indent=N          blanks per level (the width stays for later dumps)
//   levels=N          levels written below a section line (default 4)
//   {Section}         the section is written ("{Section}=off": left out)
//   {Section}levels=N levels below that section's line (0: left out)
//   {Section}Opt=Val  a display option of the section: on/off, or a choice
// Display options set here are the sections' own settings: they stay in
// force for every later view of the section in the process.
#pragma once

#include <string>
#include <vector>

struct KdbEntity;

// The lines of the entity's view, each ending in "\n"; none without a view.
// The first top-level field is written at depth 0, the others at depth 1.
std::vector<std::string> infoDump(KdbEntity* entity, const char* options);

// The value of the first item matching the section (null: only items
// without a selector) and key (null: an item with no key after its
// selector): the text after '=', the empty text for an item without '=',
// or the default when nothing matches (found, when given, tells which).
std::string infoDumpOption(const char* options, const char* section, const char* key, const char* fallback,
                           bool* found = nullptr);
