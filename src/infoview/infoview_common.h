// What the language views share: the token kinds, the section forms, the
// filtering and sorting of reference lists, the "recursive" test, the
// Metrics section, the tokens of a definition text and of a full name, type
// texts cut at '=' and the walk that prints a view as an indented tree.
//
// Every function reads the database through the field engine
// (kdb/kdb_info.h) and the read interface; none of them changes the
// database.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "kdb/model/kdb_info.h"

// Kinds of the tokens of a field line; consumers decide how each looks.
enum InfoTokenKind {
    InfoTokenEntity = 1,   // a name that refers to an entity
    InfoTokenEntry = 2,    // the name of the entity an entry lists
    InfoTokenFile = 3,     // the file (or scope) of an entry's location
    InfoTokenRefKind = 4,  // the kind name of an entry's reference
    InfoTokenLine = 5,     // the line of an entry's location
    InfoTokenText = 6,     // plain text
    InfoTokenLabel = 7,    // headers and labels
    InfoTokenNote = 8,     // annotations
    InfoTokenType = 9,     // type text
};

// --- Section forms

// A list section: the field with its header label; its children are
// computed at once. Appended when it has children (or always with
// keepEmpty), else freed. Returns the field when appended, else NULL.
InfoField* infoListSection(InfoField* parent, Ls** list, const char* key, const char* label,
                           InfoFetch fetch, bool keepEmpty = false);
// A lazy one-line section: appended at once, its builder runs when its
// tokens are first asked for.
void infoLazySection(InfoField* parent, Ls** list, const char* key, InfoTokenBuild build);
// A field of the section with the label token and nothing else yet.
InfoField* infoLabelField(InfoField* parent, const char* key, const char* label,
                          InfoFetch fetch = nullptr);

// A one-line section built at once: the field with its label, appended.
InfoField* infoLineSection(InfoField* parent, Ls** list, const char* key, const char* label);
// The children of a list without entries: one line with the note.
InfoField** infoNoteLine(InfoField* field, const char* note);

// The inner list sections of a group, one per title under the key prefix
// and the title, each left out when empty.
InfoField** infoGroupLists(InfoField* field, const std::string& prefix,
                           const std::vector<const char*>& titles, InfoFetch fetch);

// --- Reference lists

// Number of references of a NULL-terminated array (0 for NULL).
int infoRefCount(KdbReference** refs);
// New array of copies of the references whose kind the first text and
// whose entity's kind the second text names (NULL: any kind), one per
// referenced entity with unique. A text that names no kind selects nothing.
KdbReference** infoFilterRefs(KdbReference** refs, const char* refKinds, const char* entityKinds,
                              int unique);
// Whether the kind (of the entity) is one the kind-filter text names; a text
// that names no kind answers 0. The texts are parsed once for the process.
int infoIsKind(int kind, const char* kinds);
int infoEntityIsKind(KdbEntity* entity, const char* kinds);
// Appends copies of the second array to the first (taking over the second
// array itself); returns the first.
KdbReference** infoRefsJoin(KdbReference** refs, KdbReference** more);
// Keeps the references the test accepts, in order; the others are freed.
KdbReference** infoRefsKeep(KdbReference** refs, bool (*keep)(KdbReference* ref, void* data),
                            void* data);

// The references of the field's entity from the view's cache, and those of
// any entity from the database itself, filtered as infoFilterRefs does;
// never NULL.
KdbReference** infoFieldRefs(InfoField* field, const char* refKinds, const char* entityKinds,
                             int unique);
KdbReference** infoEntityDbRefs(KdbEntity* entity, const char* refKinds, const char* entityKinds,
                                int unique);
// Whether the entity has a reference of the kinds, asked of the database; a
// text that names no kind answers 0.
int infoEntityHasRef(KdbEntity* entity, const char* kinds);
// The entity of the first reference, or NULL; frees the array.
KdbEntity* infoFirstEntity(KdbReference** refs);
// Gives every reference the file, scope, kind, line and column of held,
// then appends a copy of held: the entries of a virtual or dispatching call
// are all shown at the place of the call.
void infoRefsAtPlaceOf(KdbReference*** refs, const KdbReference* held);

// Kind order of two reference kinds: "Define" first, then "Declare", then
// the others by short name.
int infoCompareRefKinds(int a, int b);
// Sorts the array in place by the field's "Sort" option: "None" keeps it,
// "Name" compares the listed entity's name (the long name with "Fullname"
// on), the file's short name, line, column and kind order; "File" the
// file, line, column, name and kind order; "Reference" the kind order,
// file, line, column and name. References that compare equal keep their
// order; none is dropped. A language with its own order of reference kinds
// passes its comparator in place of infoCompareRefKinds.
using InfoKindOrder = int (*)(int a, int b);
void infoSortRefs(InfoField* field, KdbReference** refs,
                  InfoKindOrder kindOrder = infoCompareRefKinds);
// The same with the order given (an INFO_SORT_ value) and, for "Name", the
// long names compared when fullname is set.
void infoSortRefsBy(KdbReference** refs, int sort, bool fullname,
                    InfoKindOrder kindOrder = infoCompareRefKinds);

// A list of the field's own references: filtered (unique 1, 0, or -1 for
// 1 unless the "Reference" option is "Full"), sorted when asked, and
// expanded by the language's expander with the fetch callback, show-kind 0
// and the flag.
struct InfoListRow {
    const char* refKinds;
    const char* entityKinds;
    int unique;
    bool sorted;
    int flag;
};
using InfoSorter = void (*)(InfoField* field, KdbReference** refs);
using InfoExpander = InfoField** (*)(InfoField* parent, InfoFetch fetch, KdbReference** refs,
                                     int showKind, int flag);
InfoField** infoRowList(InfoField* field, const InfoListRow& row, InfoFetch fetch,
                        InfoSorter sort, InfoExpander expand);

// The loop of a reference expander: one entry per reference, in order,
// with the fetch callback and the reference's entity; build adds its tokens.
// The array is freed; NULL when it is empty.
InfoField** infoExpandRefs(InfoField* parent, InfoFetch fetch, KdbReference** refs,
                           const std::function<void(InfoField* entry, KdbReference* ref)>& build);
// Marks an entry that stands for a virtual (or dispatching) call: the
// user bit, a copy of the reference and the label.
void infoMarkEntry(InfoField* entry, KdbReference* ref, int bit, const char* label);
// The short name of the reference's kind and a blank.
void infoRefKindTokens(InfoField* entry, KdbReference* ref);
// The place of an entry: "  ", the place's name (token 3 with it), open,
// the line and ")".
void infoPlaceTokens(InfoField* entry, KdbEntity* place, const char* name, int line,
                     const char* open);

// The "recursive" test of an entry: an ancestor (from the parent up) has the
// entry's entity as its own entity and does not carry the bit virtualBit in
// its user value (0: no exception).
int infoIsRecursive(InfoField* entry, int virtualBit);

// The name of a file entity as the field's "Filename" option chooses:
// short, long, or relative (the long name when there is no relative one).
const char* infoFileName(InfoField* field, KdbEntity* file);

// --- Metrics

struct InfoMetricRow {
    const char* name;
    const char* display;  // NULL: the metric's name
};
// The section key (the language tag and " Metrics") with the fetch that
// lists the rows: appended, with its has-children and display flags set,
// when at least one row's metric is defined and applies to the entity.
void infoMetricsSection(InfoField* parent, Ls** list, const char* key, InfoFetch fetch,
                        const InfoMetricRow* rows, int count);
// One field per applicable row, in row order: "%-4d (%s)" of the value
// truncated toward zero and the row's display name.
InfoField** infoMetricsList(InfoField* field, const InfoMetricRow* rows, int count);

// --- Token builders

// The tokens of the entity's definition text (see the views' Defined As):
// leading blanks skipped, tabs made blanks, cut to width (0: no limit) with
// " ..." at the end, identifiers named by the entity's references of
// refKinds made entity tokens. One line goes on the field; every further
// line gets a new field beside it. Each line's field is appended to list.
void infoTokensDefinedAs(InfoField* field, KdbEntity* entity, int width, Ls** list,
                         const char* refKinds);
// The Defined As section of a definition text under key: a one-line
// definition on the section field, cut to 60 characters; one child field per
// line otherwise. Nothing for a missing or blank text.
void infoDefinedAsSection(InfoField* root, Ls** list, const char* key, KdbEntity* entity,
                          const char* refKinds);
// The tokens of a full name: a file's name is one entity token; otherwise
// the "::"-separated parts are matched, from the last, against the entity
// and its named parents (an enum parent skipped).
void infoTokensFullname(InfoField* field, KdbEntity* entity, const char* text);
// A type text up to its first '=', without the blanks and tabs at its end
// (the first character always stays).
std::string infoTypeTextCut(const char* text);

// --- Printing

// Walks the fields at the depth: each field's tokens on one line (indented
// two blanks per depth; a token with an entity in brackets), then the
// children of section fields, or of every field with full. With out NULL
// the fields are computed and nothing is printed.
void infoWalkFields(InfoField** fields, int count, int depth, bool full, std::string* out);
// The walk of a whole view from its sections.
std::string infoViewText(InfoView* view, bool full);
