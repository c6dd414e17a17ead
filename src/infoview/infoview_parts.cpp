/*
 * Builds the pieces that language views put into their entries and sections: reference entries,
 * their names, places and "recursive" marks, a "none" note for empty lists, groups of inner
 * sections and type tokens. Reference lookups read the view's cache through infoViewEntityRefs and
 * are then filtered with infoFilterRefs or infoIsKind. A typical expander makes an entry with
 * infoRefEntry or infoField, names it with infoEntryName, locates it with infoEntryPlace and calls
 * infoMarkRecursive when infoIsRecursive answers nonzero. Section helpers either append the new
 * field to the caller's list or free it.
 */
#include "infoview/infoview_parts.h"

#include <cstring>
#include <string>

#include "infoview/infoview_common.h"
#include "kdb/model/kdb_entity.h"
#include "kdb/model/kdb_kind.h"
#include "kdb/model/kdb_ref.h"
#include "util/text/str.h"

// 0 when "Reference" is "Full", so every reference gets its own entry; 1 otherwise, one entry per
// referenced entity.
int infoUniqueByOption(InfoField* field) { return infoOptionReferenceFull(field) ? 0 : 1; }

KdbEntity* infoFirstRefEntity(InfoField* field, KdbEntity* entity, const char* refKinds,
                              const char* entityKinds) {
    KdbReference** all = nullptr;
    // The cache's order decides which reference counts as first; a NULL kind text is not tested at
    // all, so it matches any kind.
    infoViewEntityRefs(field, entity, &all);
    for (KdbReference** p = all; p && *p; ++p)
        if ((!refKinds || infoIsKind((*p)->kind, refKinds)) &&
            (!entityKinds || infoEntityIsKind((*p)->entity, entityKinds)))
            return (*p)->entity;
    return nullptr;
}

KdbEntity* infoTypedByFromView(InfoField* field, KdbEntity* entity) {
    return infoFirstRefEntity(field, entity, "typed");
}

void infoEntryLocation(InfoField* entry, KdbReference* ref, KdbEntity* target, bool withScope,
                       bool place) {
    // The scope is passed only with withScope; target is stored as given, NULL included.
    infoFieldSetStyle(entry, 1);
    infoFieldSetContext(entry, ref->file, ref->entity, withScope ? ref->scope : nullptr, ref->kind,
                        ref->line, ref->column, target);
    // Without place the entry still carries its location context; only the visible tokens are left
    // out.
    if (!place) return;
    infoTokenAdd(entry, InfoTokenText, "  ", nullptr);
    infoTokenAdd(entry, InfoTokenFile, infoFileName(entry, ref->file), ref->file);
    infoTokenAdd(entry, InfoTokenText, "(", nullptr);
    infoTokenAdd(entry, InfoTokenLine, std::to_string(ref->line).c_str(), nullptr);
    infoTokenAdd(entry, InfoTokenText, ")", nullptr);
}

InfoField* infoRefEntry(InfoField* parent, InfoFetch fetch, KdbReference* ref, int showKind) {
    InfoField* entry = infoField(parent, fetch, nullptr);
    infoFieldSetEntity(entry, ref->entity);
    if (showKind) {
        infoTokenAdd(entry, InfoTokenRefKind, kdbKindName(ref->kind), nullptr);
        infoTokenAdd(entry, InfoTokenText, " ", nullptr);
    }
    return entry;
}

void infoEntryName(InfoField* entry, KdbEntity* entity) {
    // A file entity keeps its short name even with "Fullname" on.
    const bool full = infoOptionFullname(entry) && !kdbEntityIsFile(entity);
    infoTokenAdd(entry, InfoTokenEntry, full ? kdbEntityLongname(entity) : kdbEntityName(entity),
                 entity);
}

void infoEntryPlace(InfoField* entry, KdbReference* ref, KdbEntity* listed, int (*forward)(int),
                    int (*inverse)(int), bool withScope, bool place) {
    // Unless "Reference" is "Full" the entry gets neither context nor place tokens. Forward is
    // tested before inverse: a kind both accept targets the referenced entity, and a kind neither
    // accepts gives target NULL.
    if (!infoOptionReferenceFull(entry)) return;
    KdbEntity* target = forward(ref->kind) ? ref->entity : inverse(ref->kind) ? listed : nullptr;
    infoEntryLocation(entry, ref, target, withScope, place);
}

void infoMarkRecursive(InfoField* entry) {
    infoTokenAdd(entry, InfoTokenText, "  ", nullptr);
    infoTokenAdd(entry, InfoTokenNote, "recursive", nullptr);
    // Without a fetch callback the entry has no children, so a cycle of references ends at the
    // marked entry instead of growing the tree without end.
    infoFieldSetFetch(entry, nullptr);
}

InfoField* infoNoteEntry(InfoField* parent, const char* note) {
    InfoField* entry = infoField(parent, nullptr, nullptr);
    infoTokenAdd(entry, InfoTokenNote, note, nullptr);
    return entry;
}

InfoField** infoFieldsOrNone(InfoField* field, InfoField** fields) {
    // A NULL array and an array whose first slot is NULL both count as empty; the array is freed
    // and replaced by a list holding one "none" entry.
    if (fields && *fields) return fields;
    infoFieldFreeList(fields);
    Ls* list = nullptr;
    infoFieldsAdd(&list, infoNoteEntry(field, "none"));
    return infoFieldsList(list);
}

void infoLazySectionIfTokens(InfoField* parent, Ls** list, const char* key, InfoTokenBuild build) {
    InfoField* field = infoFieldLazy(key, parent, build);
    // Asking for the tokens runs the builder now, so a builder that adds nothing leaves the
    // section out.
    if (infoFieldHasTokens(field))
        infoFieldsAdd(list, field);
    else
        infoFieldFree(field);
}

InfoField** infoInnerSections(InfoField* field, std::initializer_list<InfoInner> rows,
                              bool keepEmpty) {
    Ls* list = nullptr;
    // Rows keep their given order; a row with NULL fetch makes no section, and infoListSection
    // drops an empty one unless keepEmpty.
    for (const InfoInner& row : rows)
        if (row.fetch) infoListSection(field, &list, row.key, row.label, row.fetch, keepEmpty);
    return infoFieldsList(list);
}

void infoTokensTypeCut(InfoField* field, KdbEntity* entity, KdbEntity* typeEntity) {
    const char* type = kdbEntityType(entity);
    // A missing or empty type text gives the note "unknown", still linked to typeEntity.
    if (!type || !*type)
        infoTokenAdd(field, InfoTokenNote, "unknown", typeEntity);
    else
        infoTokenAdd(field, InfoTokenType, infoTypeTextCut(type).c_str(), typeEntity);
}

void infoTokensParameterList(InfoField* field, KdbEntity* entity, const char* refKinds,
                             const char* entityKinds, void (*types)(InfoField*, KdbEntity*)) {
    KdbReference** all = nullptr;
    infoViewEntityRefs(field, entity, &all);
    // With unique 1 a parameter entity referenced twice is listed once. The "," goes before every
    // parameter but the first, giving "(", a's tokens, ",", b's tokens, ")".
    KdbReference** params = infoFilterRefs(all, refKinds, entityKinds, 1);
    infoTokenAdd(field, InfoTokenText, "(", nullptr);
    for (KdbReference** p = params; p && *p; ++p) {
        if (p != params) infoTokenAdd(field, InfoTokenText, ",", nullptr);
        types(field, (*p)->entity);
    }
    infoTokenAdd(field, InfoTokenText, ")", nullptr);
    kdbListReferenceFree(params);
}

void infoTokensTypeWithEntity(InfoField* field, KdbEntity* entity, const std::string& type,
                              KdbEntity* t, int blank, const char* (*unnamedNote)(KdbEntity*)) {
    // An empty type gives a note chosen by the type entity and the entity's kind; trailing turns
    // false only when an unnamed type entity has no note.
    if (type.empty()) {
        bool trailing = true;
        if (t) {
            const char* note = unnamedNote(t);
            if (note)
                infoTokenAdd(field, InfoTokenNote, note, t);
            else
                trailing = false;
        } else if (infoEntityIsKind(entity, "typedef,object,unknown")) {
            infoTokenAdd(field, InfoTokenNote, "unknown", nullptr);
        } else if (!(infoEntityIsKind(entity, "parameter") &&
                     strCmp(kdbEntityName(entity), "...") == 0)) {
            infoTokenAdd(field, InfoTokenNote, "int", nullptr);
        }
        if (blank && trailing) infoTokenAdd(field, InfoTokenText, " ", nullptr);
        return;
    }
    // An unnamed type entity is not searched for in the text: the whole text becomes one unlinked
    // type token, and the note, with a leading blank, carries the link.
    if (t && infoEntityIsKind(t, "unnamed")) {
        const char* note = unnamedNote(t);
        infoTokenAdd(field, InfoTokenType, type.c_str(), nullptr);
        if (note) {
            infoTokenAdd(field, InfoTokenNote, (std::string(" ") + note).c_str(), t);
            if (blank) infoTokenAdd(field, InfoTokenText, " ", nullptr);
        }
        return;
    }
    // The long name is tried before the short one and its first occurrence is used. Example: type
    // "const Foo *" with t named "Foo" (long name not in the text) gives at 6 and the tokens
    // "const ", "Foo" linked to t, and " *".
    size_t at = std::string::npos;
    std::string found;
    if (t) {
        for (const char* name : {kdbEntityLongname(t), kdbEntityName(t)}) {
            if (!name || !*name) continue;
            at = type.find(name);
            if (at != std::string::npos) {
                found = name;
                break;
            }
        }
    }
    // With no name found, or no type entity, the text stays one unlinked token.
    if (at == std::string::npos) {
        infoTokenAdd(field, InfoTokenType, type.c_str(), nullptr);
    } else {
        if (at) infoTokenAdd(field, InfoTokenType, type.substr(0, at).c_str(), nullptr);
        infoTokenAdd(field, InfoTokenType, found.c_str(), t);
        if (at + found.size() < type.size())
            infoTokenAdd(field, InfoTokenType, type.substr(at + found.size()).c_str(), nullptr);
    }
    // type is not empty here, so back() is valid; "Foo *" or "int[]" get no blank, "int" gets one.
    if (blank && !std::strchr("*&]", type.back())) infoTokenAdd(field, InfoTokenText, " ", nullptr);
}
