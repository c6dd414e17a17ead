// Pieces of the section builders, fetch callbacks and reference expanders
// that the language views share beyond infoview_common.h: lists of the
// field entity's references, the place of an entry, its "recursive" mark,
// notes in place of an empty list, groups of inner sections and the type
// tokens of a type text cut at its '='.
#pragma once

#include <initializer_list>
#include <string>

#include "kdb/model/kdb_info.h"
#include "kdb/model/kdb_ref.h"

struct KdbEntity;
struct KdbReference;
struct Ls;

// The unique flag of a list that follows the "Reference" option: 1 (one
// entry per entity) unless the option is "Full".
int infoUniqueByOption(InfoField* field);
// The entity of the entity's first reference of refKinds whose entity is of
// entityKinds (each NULL: any kind), from the view's cache; NULL when there
// is none.
KdbEntity* infoFirstRefEntity(InfoField* field, KdbEntity* entity, const char* refKinds,
                              const char* entityKinds = nullptr);
// The entity of the entity's first "typed" reference, from the view's cache.
KdbEntity* infoTypedByFromView(InfoField* field, KdbEntity* entity);

// An entry that stands for the reference: style 1 and its location (the
// scope only with withScope); with place, the tokens "  ", the file's name
// by "Filename", "(", the line and ")".
void infoEntryLocation(InfoField* entry, KdbReference* ref, KdbEntity* target, bool withScope,
                       bool place);
// A new entry under the parent for the reference: its entity is the
// referenced one; with showKind the tokens of the reference kind's short
// name and " " come first.
InfoField* infoRefEntry(InfoField* parent, InfoFetch fetch, KdbReference* ref, int showKind);
// The entry token of the entity: its long name when "Fullname" is on and it
// is no file, else its short name.
void infoEntryName(InfoField* entry, KdbEntity* entity);
// Makes one entry per reference in order (make may answer NULL to skip one),
// frees the array and returns the entries; NULL when none is made.
template <typename Make>
InfoField** infoRefEntries(KdbReference** refs, Make make) {
    Ls* list = nullptr;
    for (KdbReference** p = refs; p && *p; ++p) infoFieldsAdd(&list, make(*p));
    kdbListReferenceFree(refs);
    return infoFieldsList(list);
}
// When the entry's "Reference" option is "Full": infoEntryLocation with the
// target the reference kind gives: the referenced entity for a forward kind,
// the listed entity for an inverse one, none otherwise.
void infoEntryPlace(InfoField* entry, KdbReference* ref, KdbEntity* listed, int (*forward)(int),
                    int (*inverse)(int), bool withScope, bool place);
// The "recursive" mark of an entry: text "  ", note "recursive"; the entry
// loses its fetch callback.
void infoMarkRecursive(InfoField* entry);
// A field without section under the parent whose only token is the note.
InfoField* infoNoteEntry(InfoField* parent, const char* note);
// The fields, or a single "none" entry under the field when there are none.
InfoField** infoFieldsOrNone(InfoField* field, InfoField** fields);

// A lazy one-line section whose builder runs at once: left out when it adds
// no tokens.
void infoLazySectionIfTokens(InfoField* parent, Ls** list, const char* key, InfoTokenBuild build);

// An inner section of a group: its key, header and fetch callback (rows
// without a fetch callback are skipped).
struct InfoInner {
    const char* key;
    const char* label;
    InfoFetch fetch;
};
// The inner sections in order, each left out when empty unless keepEmpty.
InfoField** infoInnerSections(InfoField* field, std::initializer_list<InfoInner> rows,
                              bool keepEmpty = false);

// Type tokens of a type text cut at its first '=' (infoTypeTextCut): one
// type token with the type entity, or the note "unknown" with it when the
// entity has no type text.
void infoTokensTypeCut(InfoField* field, KdbEntity* entity, KdbEntity* typeEntity);
// "(", the tokens of each referenced parameter separated by ",", ")": the
// parameters are the entity's references of refKinds to entities of
// entityKinds, one per entity, from the view's cache.
void infoTokensParameterList(InfoField* field, KdbEntity* entity, const char* refKinds,
                             const char* entityKinds, void (*types)(InfoField*, KdbEntity*));
// Type tokens in the C form: an empty type gives the note of an unnamed
// type entity (unnamedNote, NULL for none), "unknown" for a typedef, object
// or unknown entity without type entity, nothing for a "..." parameter and
// "int" otherwise; a type of an unnamed type entity is the text and the
// note; any other text has the type entity's long or short name in it (exact
// comparison) as a token linked to the type entity. With blank a text " "
// follows, except after a type ending in '*', '&' or ']'.
void infoTokensTypeWithEntity(InfoField* field, KdbEntity* entity, const std::string& type,
                              KdbEntity* t, int blank, const char* (*unnamedNote)(KdbEntity*));
