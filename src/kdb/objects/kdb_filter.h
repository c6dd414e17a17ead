// Entity filters: named, per-language selections of entities ("Classes",
// "Root Calls", "Files Tree" ...) that the publisher, the GUI and the
// command-line tool list. A filter is a kind-filter text, a library filter,
// reference conditions and display options; expanding it yields its
// entities sorted and named for display, as a flat list or as a tree.
//
// The filters of the current database state are built on first use (the
// multi-language set first when the database has several languages, then
// the set of each of its languages) and dropped when the database closes,
// when an analysis pass begins, and when they are listed with another case
// flag. Every operation is safe on a NULL filter.
#pragma once

struct KdbEntity;
struct KdbFilter;

// Top callback: takes over an entity list (NULL-terminated, released with
// kdbListEntityFree) and returns the list that remains.
using FilterTopCallback = KdbEntity** (*)(KdbEntity** list);
// Parent-text callback: the path under which an entity is placed in a tree.
using FilterParentCallback = const char* (*)(KdbEntity* entity);
// Progress of an expansion, 0.0 to 1.0.
using FilterProgress = void (*)(float fraction);

// Option types.
enum FilterOptionType {
    FILTER_OPTION_BOOL = 1,
    FILTER_OPTION_CHOICE = 2,
    FILTER_OPTION_INT = 3,
    FILTER_OPTION_TEXT = 4,
};

// Modes: how items are placed (0 none, 1 by their own long name, 2 under
// their parent's long name); tree modes (0 flat, 1 by the separator, 2 by
// path separators); display names (0 long, 1 relative, 2 short).
enum FilterMode { FILTER_MODE_NONE = 0, FILTER_MODE_LONGNAME = 1, FILTER_MODE_PARENT = 2 };
enum FilterTreeMode { FILTER_TREE_FLAT = 0, FILTER_TREE_SEPARATOR = 1, FILTER_TREE_PATH = 2 };
enum FilterDisplay { FILTER_DISPLAY_LONG = 0, FILTER_DISPLAY_RELATIVE = 1, FILTER_DISPLAY_SHORT = 2 };

// The filters of the current database: those without language first, then
// the language filters, each group in title order. The array belongs to
// the database state. NULL and 0 without an open database. A case flag other
// than the one the filters were built with drops them first.
void filterList(KdbFilter*** filters, int* count, int caseFlag);
// The language filter with that title (without regard to case), or NULL.
KdbFilter* filterLookup(const char* title);
// A new filter in the language table (language word given; its title is
// prefixed with the word and a blank in a database of several languages) or
// in the table without language. NULL when a filter with that title exists.
KdbFilter* filterNew(const char* language, const char* title, int fileFlag);
// Frees every filter of the current state and the cached array; clears the
// case flag.
void filterDbRead();

// Setters; each discards the expansion first and returns the filter.
KdbFilter* filterSetKinds(KdbFilter* filter, const char* kinds);
KdbFilter* filterSetLibrary(KdbFilter* filter, const char* library);
KdbFilter* filterSetRefs(KdbFilter* filter, const char* required, const char* requiredTargets,
                         const char* forbidden, const char* forbiddenTargets);
KdbFilter* filterSetTop(KdbFilter* filter, const char* kinds);
KdbFilter* filterSetTopCallback(KdbFilter* filter, FilterTopCallback callback);
KdbFilter* filterSetParentCallback(KdbFilter* filter, FilterParentCallback callback);
KdbFilter* filterSetMode(KdbFilter* filter, int mode);
KdbFilter* filterSetTree(KdbFilter* filter, int treeMode, const char* separator);
KdbFilter* filterSetFileOption(KdbFilter* filter, int display);
KdbFilter* filterAddShowFullname(KdbFilter* filter, int value);
KdbFilter* filterAddShowAsTree(KdbFilter* filter, int value, const char* separator);
// Clears the mark; keeps the expansion.
KdbFilter* filterUnmark(KdbFilter* filter);
// Discards the expansion.
KdbFilter* filterReset(KdbFilter* filter);

// Readers.
const char* filterName(KdbFilter* filter);
int filterMarked(KdbFilter* filter);
// Option names (NULL-terminated, owned by the filter).
char** filterOptions(KdbFilter* filter, int* count);
// The tree mode, with the separator (NULL for none).
int filterTree(KdbFilter* filter, const char** separator);
int filterIgnoreCase(KdbFilter* filter);
// The path under which the entity is placed, or NULL.
const char* filterItemPath(KdbFilter* filter, KdbEntity* entity);
int filterHasPath(KdbFilter* filter);

// Options by name: 0 on success, 1 when the option is absent or of another
// type. Setters discard the expansion.
int filterOptionType(KdbFilter* filter, const char* name, int* type);
int filterOptionGetBool(KdbFilter* filter, const char* name, int* value);
int filterOptionGetChoice(KdbFilter* filter, const char* name, const char** value,
                          char*** choices, int* count);
int filterOptionGetInt(KdbFilter* filter, const char* name, int* value);
int filterOptionGetText(KdbFilter* filter, const char* name, const char** value);
int filterOptionSetBool(KdbFilter* filter, const char* name, int value);
// The value must equal one of the choices.
int filterOptionSetChoice(KdbFilter* filter, const char* name, const char* value);
int filterOptionSetInt(KdbFilter* filter, const char* name, int value);
int filterOptionSetText(KdbFilter* filter, const char* name, const char* value);

// Expands the filter (once until its next reset): its entities in item
// order with their display names. Items and names belong to the filter.
// Returns the count.
int filterExpand(KdbFilter* filter, KdbEntity*** items, const char*** names, int* count,
                 FilterProgress progress);

// Reference conditions: keeps the entities that have a reference of a
// required kind (to an entity of the required target kinds, when given) and
// none of a forbidden kind (to the forbidden targets, when given). Takes over
// the list; without required and forbidden kinds it passes unchanged.
KdbEntity** filterRefs(const char* required, const char* requiredTargets, const char* forbidden,
                       const char* forbiddenTargets, KdbEntity** list);
// Keeps the entities none of whose references of the kinds points at an
// entity of the same list. Takes over the list.
KdbEntity** filterTop(const char* kinds, KdbEntity** list);

// How the language profiles answer the project questions that select rows:
// whether the C/C++ project names an assembler, and the Pascal "Language"
// setting. Installed by the language library; without an answer there is no
// assembler and the Pascal setting is 2.
void filterSetProjectQueries(int (*hasAssembler)(), int (*pascalLanguage)());
