/*
 * Connects macro-expansion queries to entities by using the file of an entity's primary record.
 * The store, list and lookup functions pass that file to the file-based functions.
 * macroExpEntities instead looks at the file's references at a macro use and returns the distinct
 * entities they reach, in a stable order.
 */
#include "kdb/model/kdb_macro_entity.h"

#include "kdb/model/kdb_entity.h"
#include "kdb/model/kdb_fdb.h"
#include "kdb/model/kdb_kind.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <vector>

namespace {

// Null when the entity has no primary record; the file-based functions then return nothing.
KdbFile* FileOf(KdbEntity* entity) {
    KdbFEntity* primary = kdb_ePrimary(entity);
    return primary ? primary->file : nullptr;
}

}  // namespace

MacroExpStore* macroExpStoreOfEntity(KdbEntity* entity) {
    KdbFile* file = FileOf(entity);
    return file ? macroExpStoreOfFile(file) : nullptr;
}

int macroExpList(KdbEntity* entity, MacroExpItem** items) {
    return macroExpListFile(FileOf(entity), items);
}

int macroExpLookup(KdbEntity* entity, const char* name, int line, int column, const char** text) {
    return macroExpLookupFile(FileOf(entity), name, line, column, text);
}

int macroExpEntities(KdbEntity* fileEntity, KdbEntity* macroEntity, int line, int column,
                     KdbEntity*** entities) {
    // The returned array points into this static vector, so it is replaced by the next call.
    static std::vector<KdbEntity*> result;
    result.clear();
    if (entities)
        *entities = nullptr;
    // Only an entity of kind "macro" is accepted as the macro; otherwise the result is 0 and
    // *entities stays null.
    if (!fileEntity || !macroEntity || !kdbIsKind(kdb_eKind(macroEntity), "macro"))
        return 0;
    KdbReference** references = nullptr;
    const int count = kdb_eEntityRefsFile(fileEntity, &references, line, column);
    std::set<KdbEntity*> seen;
    // Only "use" and "call" references count; the set drops repeated targets, and the macro itself
    // is skipped.
    for (int i = 0; i < count; i++) {
        KdbEntity* target = references[i]->entity;
        if (target && target != macroEntity && kdbIsKind(references[i]->kind, "use,call") &&
            seen.insert(target).second)
            result.push_back(target);
    }
    kdb_eReferenceListFree(references);
    // A missing long name sorts as "", and equal names fall back to address order, so the order is
    // total.
    std::sort(result.begin(), result.end(), [](KdbEntity* a, KdbEntity* b) {
        const char* la = kdb_eLongname(a);
        const char* lb = kdb_eLongname(b);
        const int order = std::strcmp(la ? la : "", lb ? lb : "");
        return order != 0 ? order < 0 : std::less<KdbEntity*>()(a, b);
    });
    // The count is taken before the null terminator is appended, so it excludes it.
    const int found = static_cast<int>(result.size());
    result.push_back(nullptr);
    if (entities)
        *entities = result.data();
    return found;
}
