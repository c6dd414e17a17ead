// Information fields: the engine under the per-language information views.
//
// The information view of an entity is a tree of fields built lazily: a root
// field for the entity, section fields under it ("Calls", "Metrics" ...),
// entries under the sections, and so on, each with a ring of display tokens.
// This module keeps the registry of section definitions with their display
// options, the fields with their children, tokens and option values, the
// per-view reference caches, and the binding of entity kinds to the builders
// of the language views. Which sections exist and how they are filled belongs
// to the views (infoview/); this module stores what they give unchanged.
//
// Every operation accepts NULL fields and unknown names: lookups then answer
// -1, NULL or 0 and change nothing.
#pragma once

struct KdbEntity;
struct KdbReference;
struct Ls;
struct InfoSection;
struct InfoField;
struct InfoView;

// Children of a field: a NULL-terminated array of new fields, or NULL.
using InfoFetch = InfoField** (*)(InfoField* field);
// Adds the tokens of a one-line field when they are first asked for.
using InfoTokenBuild = void (*)(InfoField* field);
using InfoUserFree = void (*)(void* data);

// Option flags of a section. Each option owns a group of bits: the option
// exists when any bit of its group is set, and the first set bit of the group
// (in the order below) gives its default. The option queries answer with the
// same bits, so builders test them with these constants.
enum InfoOptionFlags : int {
    INFO_FULLNAME_ON = 0x1,
    INFO_FULLNAME_OFF = 0x2,
    INFO_PARAMETER_ON = 0x4,
    INFO_PARAMETER_OFF = 0x8,
    INFO_REFERENCE_FULL = 0x10,
    INFO_REFERENCE_SIMPLE = 0x20,
    INFO_RETURNTYPE_ON = 0x40,
    INFO_RETURNTYPE_OFF = 0x80,
    INFO_SORT_NONE = 0x100,
    INFO_SORT_NAME = 0x200,
    INFO_SORT_FILE = 0x400,
    INFO_SORT_REFERENCE = 0x800,
    INFO_TYPE_ON = 0x1000,
    INFO_TYPE_OFF = 0x2000,
    INFO_DEFNFILE_NONE = 0x4000,
    INFO_DEFNFILE_SHORT = 0x8000,
    INFO_DEFNFILE_LONG = 0x10000,
    INFO_DEFNFILE_RELATIVE = 0x20000,
    INFO_INACTIVE_ON = 0x40000,
    INFO_INACTIVE_OFF = 0x80000,
    INFO_DOTREF_ON = 0x100000,
    INFO_DOTREF_OFF = 0x200000,
    INFO_FILENAME_SHORT = 0x400000,
    INFO_FILENAME_LONG = 0x800000,
    INFO_FILENAME_RELATIVE = 0x1000000,
    INFO_VALUE_DECIMAL = 0x2000000,
    INFO_VALUE_HEX = 0x4000000,
    INFO_VALUE_BINARY = 0x8000000,
    INFO_VALUE_NONE = 0x10000000,
};

// --- Sections

// Creates and registers the section "<language> <title>" with the options
// its flags select. Full names are unique without regard to case: a second
// registration is dropped and the section registered first is returned.
InfoSection* infoSectionRegister(const char* language, const char* title, int flags, int enabled,
                                 int level, int recursive);
// All full names, ascending without regard to case. Built on the first call
// and kept (later registrations are not added); owned by the module.
void infoHeaderList(char*** names, int* count);

InfoSection* infoSectionLookup(const char* fullName);
int infoSectionEnabled(const char* fullName);
// True when the section exists and its full name or its title equals text
// without regard to case.
int infoSectionIs(const char* fullName, const char* text);
int infoSectionLevel(const char* fullName);
void infoSectionSetLevel(const char* fullName, int level);
// Default of an option: the index into its choices, or 0/1 for an on/off
// option; -1 when the section or option is absent.
void infoSectionOptionDefault(const char* fullName, const char* option, int* index);
// The default's choice text; NULL for on/off options and absent options.
void infoSectionOptionDefaultText(const char* fullName, const char* option, const char** text);
// An index out of range changes nothing.
void infoSectionSetOptionDefault(const char* fullName, const char* option, int index);
// The choice is matched without regard to case; an unknown choice changes
// nothing.
void infoSectionSetOptionDefaultText(const char* fullName, const char* option,
                                     const char* choice);
// Option names (owned by the section); the count, or -1 without the section.
int infoSectionOptions(const char* fullName, char*** names);
// Choices of an option (owned by the section; NULL for on/off options); their
// count, or -1 when the section or option is absent.
int infoSectionOptionChoices(const char* fullName, const char* option, char*** choices);

// --- Fields

// A new field (tag "infoField"). Its view comes from the parent; its level
// word is 2 when the section's level is set, else 1; its option values are
// the section's defaults. The parent does not list it as a child until the
// field is handed back by the parent's fetch callback or set as a child.
InfoField* infoField(InfoField* parent, InfoFetch fetch, InfoSection* section);
// infoField with the section registered under the full name (none when not
// registered).
InfoField* infoFieldSection(const char* fullName, InfoField* parent, InfoFetch fetch);
// A field of the section without fetch callback, whose tokens the builder
// adds when they are first asked for.
InfoField* infoFieldLazy(const char* fullName, InfoField* parent, InfoTokenBuild build);
// An anonymous field appended to the parent's children.
InfoField* infoFieldChild(InfoField* parent);

// Accessors.
KdbEntity* infoFieldEntity(InfoField* field, int inherit);
int infoFieldHasEntity(InfoField* field, KdbEntity* entity);
InfoField* infoFieldParent(InfoField* field);
KdbReference* infoFieldReference(InfoField* field);
void* infoFieldUserData(InfoField* field);
int infoFieldUserValue(InfoField* field);
int infoFieldStyle(InfoField* field);
int infoFieldLevel(InfoField* field);
int infoFieldExpanded(InfoField* field);
// The location words of an entry: the file, the listed entity, the scope,
// the reference kind, the line, the column and the target entity.
KdbEntity* infoFieldContext(InfoField* field);  // the file
KdbEntity* infoFieldScope(InfoField* field);
int infoFieldContextInt(InfoField* field);      // the line
// All NULL or 0 unless the field's style is 1.
void infoFieldGetContext(InfoField* field, int* kind, KdbEntity** entity, KdbEntity** file,
                         int* line, int* column, KdbEntity** target);
const char* infoFieldSectionName(InfoField* field);        // own section's full name
const char* infoFieldSectionTitle(InfoField* field);       // nearest section's full name
const char* infoFieldSectionShortTitle(InfoField* field);  // own section's title

// Setters.
void infoFieldSetEntity(InfoField* field, KdbEntity* entity);
// The field takes over the reference copy (and destroys the one it held).
void infoFieldSetReference(InfoField* field, KdbReference* reference);
void infoFieldSetStyle(InfoField* field, int style);
void infoFieldSetFetch(InfoField* field, InfoFetch fetch);
void infoFieldSetUserData(InfoField* field, void* data, InfoUserFree free);
void infoFieldAddFlags(InfoField* field, int flags);
void infoFieldSetContext(InfoField* field, KdbEntity* file, KdbEntity* entity, KdbEntity* scope,
                         int kind, int line, int column, KdbEntity* target);
void infoFieldSetContextFile(InfoField* field, KdbEntity* file);
void infoFieldSetContextEntity(InfoField* field, KdbEntity* entity);
void infoFieldSetContextScope(InfoField* field, KdbEntity* scope);
void infoFieldSetContextKind(InfoField* field, int kind);
void infoFieldSetContextLine(InfoField* field, int line);
void infoFieldSetContextColumn(InfoField* field, int column);
void infoFieldSetContextRef(InfoField* field, KdbEntity* target);
void infoFieldSetHasChildren(InfoField* field, int flag);
void infoFieldSetExpanded(InfoField* field, int flag);
void infoFieldSetCount(InfoField* field, int level);
// Replaces the children with the array (freeing the old ones); with a NULL
// field the array and its fields are freed.
void infoFieldSetChildren(InfoField* field, InfoField** children);

// The children, computed by the fetch callback once (until an option change
// discards them); returns their count, 0 and NULL without children.
int infoFieldChildren(InfoField* field, InfoField*** children);
// Without inherit: 1 when the has-children mark is set, else the number of
// children (computing them). With inherit: the recursive value of the
// nearest section up the tree.
int infoFieldExpandable(InfoField* field, int inherit);

// The references of the nearest entity up the tree (itself first), from the
// view's cache; owned by the view. NULL outside a view.
KdbReference** infoFieldEntityRefs(InfoField* field);
// The references located in that entity when it is a file, else NULL.
KdbReference** infoFieldFileRefs(InfoField* field);

// Field options: the value of an option of the field's own section (-1 when
// the section lacks it), its choice text, and setting it by value or by
// choice text. Setting discards the children and the built tokens so that
// they are computed again.
void infoFieldOption(InfoField* field, const char* option, int* value);
void infoFieldOptionText(InfoField* field, const char* option, const char** text);
void infoFieldSetOption(InfoField* field, const char* option, int value);
void infoFieldSetOptionText(InfoField* field, const char* option, const char* choice);
int infoFieldOptions(InfoField* field, char*** names);
int infoFieldOptionChoices(InfoField* field, const char* option, char*** choices);

// Option queries: the value from the nearest field up the tree whose section
// (or, for an anonymous field, whose copied flags) declares the option. On/off
// options answer 1 or 0 (0 when nobody declares them); the others answer the
// registration bits of the chosen value.
int infoOptionFullname(InfoField* field);
int infoOptionParameter(InfoField* field);
int infoOptionReturnType(InfoField* field);
int infoOptionType(InfoField* field);
int infoOptionInactive(InfoField* field);
int infoOptionDotRef(InfoField* field);
int infoOptionReferenceFull(InfoField* field);  // 1 for "Full"
int infoOptionSort(InfoField* field);           // INFO_SORT_* (none when undeclared)
int infoOptionDefnFile(InfoField* field);       // INFO_DEFNFILE_*
int infoOptionFilename(InfoField* field);       // INFO_FILENAME_* (short when undeclared)
int infoOptionValue(InfoField* field);          // INFO_VALUE_* (none when undeclared)

// Field lists. infoFieldsAdd appends to a cursor list (created on first use;
// a NULL field is ignored); infoFieldsList turns the list into a
// NULL-terminated array and destroys it; infoFieldsListAdd appends to an
// array (creating it); infoFieldsJoin appends the second array to the first
// and frees the second array (not its fields).
void infoFieldsAdd(Ls** list, InfoField* field);
InfoField** infoFieldsList(Ls* list);
InfoField** infoFieldsListAdd(InfoField* field, InfoField** array);
InfoField** infoFieldsJoin(InfoField** array, InfoField** more);

// Frees the field: its reference copy, its user data (through its free
// callback), its tokens, its children and its option values. Returns NULL.
InfoField* infoFieldFree(InfoField* field);
void infoFieldFreeList(InfoField** array);

// --- Tokens: a ring of groups separated by kind-0 tokens, read through a
// cursor. The kinds other than 0 belong to the views.
void infoTokenAdd(InfoField* field, int kind, const char* text, KdbEntity* entity);
// The first length characters of text; NULL text or length 0: no text.
void infoTokenAddN(InfoField* field, int kind, const char* text, int length, KdbEntity* entity);
// The kind of the token at the cursor with its text and entity, advancing
// past it; 0 at the end of a group (the cursor stays).
int infoTokenNext(InfoField* field, const char** text, KdbEntity** entity);
// Moves the cursor past the next group end.
void infoTokenSkip(InfoField* field);
// Runs the token builder first when there are no tokens; 1 with tokens.
int infoFieldHasTokens(InfoField* field);

// --- Views

// Binds every kind of the kind-filter text to the builder; a kind already
// bound keeps its first builder. Bindings may be made before the kind
// tables exist (at start-up): they are resolved, in binding order, when a
// view is first asked for.
void infoBindKinds(const char* kinds, InfoFetch builder);
int infoViewHasKind(KdbEntity* entity);
// NULL when no builder is bound to the entity's kind; else a new view whose
// root field has that builder as fetch callback and the entity as entity.
InfoView* infoView(KdbEntity* entity);
int infoViewChildren(InfoView* view, InfoField*** children);
// The view's sections: the root field's children, computed on first request.
int infoViewSections(InfoView* view, InfoField*** sections);
// All references of the entity, from and into the view's cache of the
// field; the list belongs to the view. Returns the count.
int infoViewEntityRefs(InfoField* field, KdbEntity* entity, KdbReference*** list);
void infoViewDestroy(InfoView* view);
