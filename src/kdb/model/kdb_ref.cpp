/*
 * Gives a C-style interface over the current database's entities, references, kinds and files,
 * mostly by forwarding to the kdb_e*, kdb_f* and kdb_k* layers. Most entry points first check
 * Fdb(), so with no current state they return null, 0 or an empty list. Lists come back as
 * null-terminated arrays from memAlloc, which the caller frees with the matching free function.
 * kdbListEntity, kdbListFile, kdbLookupInactiveLines and kdbLookupFileLinePairs are the
 * exceptions: they hand out storage that stays owned here. Functions taking a KdbKindList free it
 * themselves, and the relative-name prefix is cached in the current state.
 */
#include "kdb/model/kdb_ref.h"

#include "kdb/model/kdb_db.h"
#include "kdb/model/kdb_fdb.h"
#include "kdb/model/kdb_kind.h"
#include "kdb/model/kdb_name.h"
#include "kdb/write/kdb_raw.h"
#include "util/memory/mem.h"

#include <strings.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

// The current database state; it may be null, which Fdb() checks.
kdbState* State() { return kdb_dbCurrentState(); }

// The file database of the current state, or null with no state; most public functions below treat
// null as "no database open".
KdbFdb* Fdb() {
    kdbState* state = State();
    return state ? state->fdb : nullptr;
}

// The file that holds the entity's primary record, or null when the entity has no primary record.
KdbFile* FileOf(KdbEntity* entity) {
    KdbFEntity* primary = kdb_ePrimary(entity);
    return primary ? primary->file : nullptr;
}

// A file entity's own file: the file whose first record is the entity's.
KdbFile* OwnFile(KdbEntity* entity) {
    KdbFile* file = FileOf(entity);
    // A non-file entity whose primary record lies in some file still gives null, because that
    // file's own record belongs to the file entity.
    return file && file->own && file->own->entity == entity ? file : nullptr;
}

template <typename T>
T* NewArray(size_t count, const char* tag) {
    // Room for count + 1 elements, so the caller can store the terminator at index count; the byte
    // size is cast to int for memAlloc.
    return static_cast<T*>(memAlloc(static_cast<int>(sizeof(T) * (count + 1)), tag));
}

// Copies only the pointers into a new null-terminated array; the entities are shared, not
// duplicated.
KdbEntity** EntityList(const std::vector<KdbEntity*>& entities, const char* tag) {
    KdbEntity** list = NewArray<KdbEntity*>(entities.size(), tag);
    for (size_t i = 0; i < entities.size(); i++)
        list[i] = entities[i];
    list[entities.size()] = nullptr;
    return list;
}

// Takes the references over into a new null-terminated list.
KdbReference** ReferenceList(const std::vector<KdbReference*>& references, const char* tag) {
    KdbReference** list = NewArray<KdbReference*>(references.size(), tag);
    for (size_t i = 0; i < references.size(); i++)
        list[i] = references[i];
    list[references.size()] = nullptr;
    return list;
}

// Whether a reference filter keeps the reference: its kind among refKinds,
// its entity's kind among entityKinds (null lists: any) and, with unique, its
// entity not seen before.
bool FilterKeeps(const KdbReference& reference, const KdbKindList* refKinds,
                 const KdbKindList* entityKinds, bool unique, std::set<KdbEntity*>& seen) {
    // The uniqueness set is touched only after both kind tests pass, so an entity rejected by kind
    // does not block a later reference to it.
    return kdbKindListContains(reference.kind, refKinds) &&
           kdbKindListContains(kdb_eKind(reference.entity), entityKinds) &&
           (!unique || seen.insert(reference.entity).second);
}

// Entries before the null terminator; a null list counts as 0.
int Count(KdbReference** list) {
    int n = 0;
    while (list && list[n])
        n++;
    return n;
}

bool IsFileEntity(KdbEntity* entity) { return kdb_kIsFile(kdb_eKind(entity)) != 0; }

}  // namespace

// ---------------------------------------------------------------------------
// Entity accessors

int kdbEntityId(KdbEntity* entity) { return kdb_eEntityId(entity); }
int kdbNewEntityId() { return kdb_eNextId(); }

// Id lookup happens only while a database is open.
KdbEntity* kdbLookupEntityById(int id) { return Fdb() ? kdb_elListLookup(id) : nullptr; }

int kdbEntityKind(KdbEntity* entity) { return kdb_eKind(entity); }
int kdbEntityLanguage(KdbEntity* entity) { return kdb_eLanguage(entity); }
// A null entity gives 0 without asking for its kind.
int kdbEntityIsFile(KdbEntity* entity) { return entity && IsFileEntity(entity) ? 1 : 0; }
const char* kdbEntityName(KdbEntity* entity) { return kdb_eSimpleName(entity); }
const char* kdbEntitySimplename(KdbEntity* entity) { return kdb_eName(entity); }
const char* kdbEntityLongname(KdbEntity* entity) { return kdb_eLongname(entity); }
const char* kdbEntityExtname(KdbEntity* entity) { return kdb_fFEntityLinkname(kdb_ePrimary(entity)); }
const char* kdbEntityType(KdbEntity* entity) { return kdb_eType(entity); }

const char* kdbEntityUniquename(KdbEntity* entity) {
    return Fdb() && entity ? kdb_eUniquename(entity) : nullptr;
}

// Macro kinds report their type text as the value; all other kinds ask kdb_eEntityFreetext with
// option 2.
const char* kdbEntityValue(KdbEntity* entity) {
    if (!entity)
        return nullptr;
    if (kdbIsKind(kdb_eKind(entity), "macro"))
        return kdb_eType(entity);
    return kdb_eEntityFreetext(entity, 2);
}

const char* kdbEntityFreetext(KdbEntity* entity, int option) {
    return kdb_eEntityFreetext(entity, option);
}

// A nonzero showNames is passed on as the "names" option, and zero as null.
int kdbEntityParameters(KdbEntity* entity, const char** text, int showNames) {
    return kdb_eParameters(entity, text, showNames ? "names" : nullptr);
}

KdbEntity* kdbEntityParent(KdbEntity* entity) { return kdb_eParent(entity); }

// Only Ada, C#, Java and Pascal entities can be standard: their library name must equal
// "Standard", ignoring case. Every other language gives 0.
int kdbEntityIsStandard(KdbEntity* entity) {
    switch (kdb_eLanguage(entity)) {
    case KDB_LANG_ADA:
    case KDB_LANG_CS:
    case KDB_LANG_JAVA:
    case KDB_LANG_PASCAL: {
        const char* library = kdb_eLibrary(entity);
        return library && strcasecmp(library, "Standard") == 0;
    }
    default:
        return 0;
    }
}

KdbEntity* kdbEntityDeclFile(KdbEntity* entity) {
    if (!entity)
        return nullptr;
    const int kind = kdb_eKind(entity);
    // Ada entities try nine location rules in this fixed order, and the first one that reports
    // found with a non-null file wins. For example, if adaEntityDeclarein fails but
    // adaEntityDeclareinSpec succeeds, the spec's file is returned.
    if (kdb_eLanguage(entity) == KDB_LANG_ADA) {
        using Locate = int (*)(KdbEntity*, KdbEntity**, int*, int*);
        static const Locate kOrder[] = {
            adaEntityDeclarein,        adaEntityDeclareinSpec,  adaEntityDeclareinBody,
            adaEntityDeclareinStub,    adaEntityDeclareinInstance, adaEntityInstanceofSpec,
            adaEntityInstanceofBody,   adaEntityDeclareinPrivate, adaEntityDeclareinIncomplete};
        for (Locate locate : kOrder) {
            KdbEntity* file = nullptr;
            int line = 0, column = 0;
            if (locate(entity, &file, &line, &column) == 0 && file)
                return file;
        }
    }
    // Unknown and unresolved kinds have no declaring file; this also applies to Ada entities whose
    // rules all failed.
    if (kdb_kIsUnknown(kind) || kdb_kIsUnresolved(kind))
        return nullptr;
    return kdb_eDeclFile(entity);
}

// Both outputs are cleared first, so every early return leaves null and 0.
void kdbEntityDeclLocation(KdbEntity* entity, KdbEntity** file, int* line) {
    if (file)
        *file = nullptr;
    if (line)
        *line = 0;
    if (!entity)
        return;
    if (kdbEntityDeclFile(entity) == entity) {
        if (file)
            *file = entity;
        if (line)
            *line = 1;
        return;
    }
    const int kind = kdb_eKind(entity);
    const std::vector<KdbReference> references = kdb_eReferences(entity, nullptr, nullptr, false);
    const KdbReference* definition = nullptr;
    const KdbReference* declaration = nullptr;
    for (const KdbReference& reference : references) {
        if (kdb_kIsDefinein(kind, reference.kind))
            definition = &reference;
        else if (kdb_kIsDeclarein(kind, reference.kind))
            declaration = &reference;
    }
    const KdbReference* chosen = definition ? definition : declaration;
    if (!chosen)
        return;
    if (file)
        *file = chosen->file;
    if (line)
        *line = chosen->line;
}

// The entity of the first "typed" reference, or null when there is none.
KdbEntity* kdbEntityTypedBy(KdbEntity* entity) {
    const std::vector<KdbReference> typed = kdb_eReferences(entity, "typed", nullptr, false);
    return typed.empty() ? nullptr : typed.front().entity;
}

int kdbEntityIsFunction(KdbEntity* entity) { return kdb_eIsFunction(entity); }

int kdbEntityIsSystem(KdbEntity* entity) { return kdb_fFileIsSystem(FileOf(entity)); }

// Only a file entity's own file is passed on; any other entity passes null.
int kdbFileIsSystem(KdbEntity* file) { return kdb_fFileIsSystem(OwnFile(file)); }

// Returns the count of kept references even when list is null. When list is given it receives
// fresh copies, and an empty result is a terminator-only array rather than null.
int kdbEntityReferences(KdbEntity* entity, const char* refKinds, const char* entityKinds,
                        int unique, KdbReference*** list) {
    if (list)
        *list = nullptr;
    bool noRefKinds = false, noEntityKinds = false;
    KdbKindList* refList = kdbKindListSelection(refKinds, &noRefKinds);
    KdbKindList* entityList = kdbKindListSelection(entityKinds, &noEntityKinds);
    // The entity's references are filtered as they are read: only the kept
    // ones are copied, and only when the caller wants the list.
    std::vector<KdbReference*> kept;
    std::set<KdbEntity*> seen;
    int count = 0;
    // If either selection reports its none flag, no references are read and the count stays 0.
    if (entity && !noRefKinds && !noEntityKinds && Fdb())
        for (const KdbReference& reference : kdb_eReferences(entity, nullptr, nullptr, false))
            if (FilterKeeps(reference, refList, entityList, unique != 0, seen)) {
                ++count;
                if (list)
                    kept.push_back(kdb_eReferenceCopy(&reference));
            }
    // Both selections are freed here, whether or not they were used.
    kdbKindListFree(refList);
    kdbKindListFree(entityList);
    if (list)
        *list = ReferenceList(kept, "kdbListReferenceFilter");
    return count;
}

// Counts only: with a null list no references are copied.
int kdbEntityReferenceCount(KdbEntity* entity, const char* refKinds) {
    return kdbEntityReferences(entity, refKinds, nullptr, 0, nullptr);
}

int kdbEntityIsKind(KdbEntity* entity, const char* kinds) {
    return entity ? kdbIsKind(kdb_eKind(entity), kinds) : 0;
}

int kdbReferenceIsKind(KdbReference* reference, const char* kinds) {
    return reference ? kdbIsKind(reference->kind, kinds) : 0;
}

// The kind list is consumed: it is freed on every path except a null list, which means no filter
// and answers 1.
int kdbEntityHasReference(KdbEntity* entity, KdbKindList* kinds) {
    if (!kinds)
        return 1;
    if (!entity) {
        kdbKindListFree(kinds);
        return 0;
    }
    // The records' summary words tell at once for kinds that have a relation
    // bit; records without a summary and kinds without a bit need the
    // references themselves.
    const int language = kdb_eLanguage(entity);
    uint32_t bits = 0;
    for (KdbFEntity* record : entity->records)
        bits |= kdb_fFEntityRelationBits(record);
    bool answer = false;
    std::vector<int> scan;
    for (int i = 0; i < kinds->count && !answer; i++) {
        const int kind = kinds->ids[i];
        // Kinds of another language are dropped entirely: they are neither answered nor scanned.
        if (kdbKindLanguage(kind) != language)
            continue;
        const int relation = kdb_kRelation(kind);
        // A kind with a relation bit is decided by the summary alone when any bits exist. For
        // example, relation 0x4 against bits 0x1 gives false, and that kind is not scanned. When
        // no record has bits, every kind goes to the scan.
        if (relation && bits)
            answer = (static_cast<uint32_t>(relation) & bits) != 0;
        else
            scan.push_back(kind);
    }
    // The references are read only if no summary answered yes, and the scan stops at the first
    // reference whose kind is among those queued.
    if (!answer && !scan.empty()) {
        for (const KdbReference& reference : kdb_eReferences(entity, nullptr, nullptr, false)) {
            for (int kind : scan)
                if (reference.kind == kind)
                    answer = true;
            if (answer)
                break;
        }
    }
    kdbKindListFree(kinds);
    return answer ? 1 : 0;
}

// ---------------------------------------------------------------------------
// Relative file names

namespace {

// The length of the directory part that every project file outside the
// standard library shares, kept until the next analysis pass or open.
int RelnamePrefix() {
    kdbState* state = State();
    if (!state)
        return 0;
    // A negative cached value means the prefix must be recomputed; zero or more is reused as it
    // stands.
    if (state->relnamePrefix >= 0)
        return state->relnamePrefix;
    KdbEntity** files = nullptr;
    int count = 0;
    kdbListFile(&files, &count);
    std::vector<std::string> names;
    // Standard-library files are left out. A file without a long name adds an empty string, which
    // drives the prefix to 0.
    for (int i = 0; i < count; i++)
        if (!kdb_fFileIsStandard(FileOf(files[i])))
            names.emplace_back(kdb_eLongname(files[i]) ? kdb_eLongname(files[i]) : "");
    size_t length = 0;
    if (!names.empty()) {
        const std::string& first = names.front();
        const size_t slash = first.find_last_of('/');
        // Starts from the first name's directory part including its slash; for example,
        // "/src/a/x.c" gives 7.
        length = slash == std::string::npos ? 0 : slash + 1;
        auto backToSeparator = [](const std::string& name, size_t& at) {
            while (at > 0 && name[at - 1] != '/')
                at--;
        };
        for (const std::string& name : names) {
            if (length == 0)
                break;
            // Trims to the case-insensitive common prefix with this name, then backs up to just
            // after a slash. For example, "/src/a/x.c" against "/src/b/y.c" gives 5, which is
            // "/src/".
            size_t common = 0;
            while (common < length && common < name.size() && common < first.size() &&
                   std::tolower(static_cast<unsigned char>(name[common])) ==
                       std::tolower(static_cast<unsigned char>(first[common])))
                common++;
            length = common;
            backToSeparator(name, length);
            // Keep at least one directory of every name that has one.
            if (length > 0 && name.find('/', length) == std::string::npos) {
                length--;
                backToSeparator(name, length);
            }
        }
    }
    state->relnamePrefix = static_cast<int>(length);
    return state->relnamePrefix;
}

}  // namespace

// Returns null without a database or for non-file entities. Unknown, unresolved and standard files
// keep their full long name.
const char* kdbEntityRelname(KdbEntity* entity) {
    if (!Fdb() || !entity || !IsFileEntity(entity))
        return nullptr;
    const char* longname = kdb_eLongname(entity);
    const int kind = kdb_eKind(entity);
    if (!longname || kdb_kIsUnknown(kind) || kdb_kIsUnresolved(kind) || kdbEntityIsStandard(entity))
        return longname;
    const size_t length = static_cast<size_t>(RelnamePrefix());
    // A long name shorter than the prefix is returned whole rather than cut past its end.
    if (std::strlen(longname) < length)
        return longname;
    return longname + length;
}

// ---------------------------------------------------------------------------
// Reference accessors

KdbEntity* kdbReferenceFile(KdbReference* r) { return r ? r->file : nullptr; }
// A null reference gives null or 0 from each of these accessors.
KdbEntity* kdbReferenceEntity(KdbReference* r) { return r ? r->entity : nullptr; }
KdbEntity* kdbReferenceScope(KdbReference* r) { return r ? r->scope : nullptr; }
int kdbReferenceKind(KdbReference* r) { return r ? r->kind : 0; }
int kdbReferenceLine(KdbReference* r) { return r ? r->line : 0; }
int kdbReferenceColumn(KdbReference* r) { return r ? r->column : 0; }
KdbReference* kdbReferenceCopy(KdbReference* r) { return kdb_eReferenceCopy(r); }
void kdbReferenceDestroy(KdbReference* r) { kdb_eReferenceDestroy(r); }

// Frees just the array with memFree; the references it points to are not touched here.
void kdbReferenceFree(KdbReference** list) {
    if (list)
        memFree(list, "kdbReferenceFree");
}

// ---------------------------------------------------------------------------
// Lists

void kdbListEntity(KdbEntity*** list, int* count) {
    // The entity list is the shared entity index itself, which kdbListEntityFree recognizes and
    // leaves in place.
    if (list)
        *list = nullptr;
    if (count)
        *count = 0;
    if (Fdb())
        kdb_elList(list, count);
}

// Makes a new array the caller frees; the entities are shared with the source.
KdbEntity** kdbListEntityDuplicate(KdbEntity** list) {
    if (!list)
        return nullptr;
    std::vector<KdbEntity*> copy;
    for (KdbEntity** p = list; *p; p++)
        copy.push_back(*p);
    return EntityList(copy, "kdbListEntityDuplicate");
}

// The input list is consumed: it is freed through kdbListEntityFree after filtering, while the
// kind list is left to the caller.
void kdbListEntityFilter(KdbEntity** list, KdbKindList* kinds, KdbEntity*** out, int* count) {
    if (out)
        *out = nullptr;
    if (count)
        *count = 0;
    if (!list)
        return;
    std::vector<KdbEntity*> kept;
    for (KdbEntity** p = list; *p; p++)
        if (kdbKindListContains(kdb_eKind(*p), kinds))
            kept.push_back(*p);
    kdbListEntityFree(list);
    if (count)
        *count = static_cast<int>(kept.size());
    if (out)
        *out = EntityList(kept, "kdbListEntityFilter");
}

void kdbListEntityFree(KdbEntity** list) {
    if (!list)
        return;
    // The entity index itself is handed out by kdbListEntity; it stays.
    if (Fdb()) {
        KdbEntity** index = nullptr;
        // Fetches the index pointer only to compare it with the list.
        kdb_elList(&index, nullptr);
        if (list == index)
            return;
    }
    memFree(list, "kdbListEntityFree");
}

void kdbListFile(KdbEntity*** list, int* count) {
    // This static buffer is rebuilt on each call, so a list from an earlier call, as used by
    // RelnamePrefix and kdbLookupFile, is overwritten.
    static std::vector<KdbEntity*> files;
    files.clear();
    if (KdbFdb* fdb = Fdb())
        for (KdbFile& file : fdb->files)
            if (file.linked && file.own && file.own->entity)
                files.push_back(file.own->entity);
    if (count)
        *count = static_cast<int>(files.size());
    // The terminator is added after count is taken, so count excludes it.
    files.push_back(nullptr);
    if (list)
        *list = files.data();
}

namespace {

// Copies the lister's ids into a zero-terminated memAlloc array and frees the lister's array. The
// copy is freed at once when list is null; otherwise the caller frees it with kdbListKindFree.
void KindIds(int (*lister)(int**), int** list, int* count) {
    int* ids = nullptr;
    const int n = lister(&ids);
    int* copy = NewArray<int>(static_cast<size_t>(n), "kdbListKinds");
    for (int i = 0; i < n; i++)
        copy[i] = ids[i];
    copy[n] = 0;
    memFree(ids, "kdbListKinds");
    if (count)
        *count = n;
    if (list)
        *list = copy;
    else
        memFree(copy, "kdbListKinds");
}

}  // namespace

void kdbListEntityKinds(int** list, int* count) { KindIds(kdb_kListEntity, list, count); }
void kdbListReferenceKinds(int** list, int* count) { KindIds(kdb_kListReference, list, count); }

void kdbListKindFree(int* list) {
    if (list)
        memFree(list, "kdbListKindFree");
}

void kdbListReference(KdbEntity* entity, KdbReference*** list, int* count) {
    if (list)
        *list = nullptr;
    if (count)
        *count = 0;
    if (!entity || !Fdb())
        return;
    KdbReference** all = nullptr;
    // kdb_eRefs fills count; the list is handed over, or freed when the caller does not want it.
    kdb_eRefs(entity, &all, count);
    if (list)
        *list = all;
    else
        kdb_eReferenceListFree(all);
}

void kdbListFileReference(KdbEntity* file, KdbReference*** list, int* count) {
    // Passes -1 for both line and column and forwards the returned count.
    const int n = kdbListFileReferenceAt(file, list, -1, -1);
    if (count)
        *count = n;
}

int kdbListFileReferenceAt(KdbEntity* file, KdbReference*** list, int line, int column) {
    KdbReference** found = nullptr;
    // Only a file entity's own file is searched; any other entity gets 0.
    const int n = Fdb() && OwnFile(file) ? kdb_eEntityRefsFile(file, &found, line, column) : 0;
    // A non-null list, empty if need be, is always produced, so callers can free it the same way.
    if (!found)
        found = ReferenceList({}, "kdbListFileReferenceAt");
    if (list)
        *list = found;
    else
        kdbListReferenceFree(found);
    return n;
}

// The input references are copied, not consumed, but both kind lists are freed here.
void kdbListReferenceFilter(KdbReference** list, KdbKindList* refKinds, KdbKindList* entityKinds,
                            int unique, KdbReference*** out, int* count) {
    std::vector<KdbReference*> kept;
    std::set<KdbEntity*> seen;
    for (KdbReference** p = list; p && *p; p++)
        if (FilterKeeps(**p, refKinds, entityKinds, unique != 0, seen))
            kept.push_back(kdb_eReferenceCopy(*p));
    kdbKindListFree(refKinds);
    kdbKindListFree(entityKinds);
    if (count)
        *count = static_cast<int>(kept.size());
    KdbReference** result = ReferenceList(kept, "kdbListReferenceFilter");
    if (out)
        *out = result;
    else
        kdbListReferenceFree(result);
}

// With a null holder, source is freed when take is set and 0 is returned. Otherwise the holder's
// array is rebuilt, and source entries are moved when take is set or copied when it is not.
// Returns the new total.
int kdbListReferenceAppend(KdbReference*** holder, KdbReference** source, int take) {
    if (!holder) {
        if (take)
            kdbListReferenceFree(source);
        return 0;
    }
    std::vector<KdbReference*> joined;
    for (KdbReference** p = *holder; p && *p; p++)
        joined.push_back(*p);
    for (KdbReference** p = source; p && *p; p++)
        joined.push_back(take ? *p : kdb_eReferenceCopy(*p));
    if (take)
        kdbReferenceFree(source);
    // Only the old array is freed; its references move into the new list.
    kdbReferenceFree(*holder);
    *holder = ReferenceList(joined, "kdbListReferenceAppend");
    return static_cast<int>(joined.size());
}

int kdbListReferenceAppendOne(KdbReference*** holder, KdbReference* reference, int take) {
    // A null reference leaves the holder unchanged and reports its current count.
    if (!reference)
        return holder ? Count(*holder) : 0;
    KdbReference* one = take ? reference : kdb_eReferenceCopy(reference);
    // The one-element list goes in with take set, so both the wrapper and the reference move into
    // the holder.
    return kdbListReferenceAppend(holder, ReferenceList({one}, "kdbListReferenceAppendOne"), 1);
}

void kdbListReferenceFree(KdbReference** list) { kdb_eReferenceListFree(list); }

// ---------------------------------------------------------------------------
// Lookups

void kdbLookupEntity(const char* name, const char* entityKinds, int shortNames, KdbEntity*** list,
                     int* count) {
    // File kinds match the long name, then with shortNames the simple name, ignoring case. Other
    // kinds compare through kdbNameCompare for their kind's language.
    if (list)
        *list = nullptr;
    if (count)
        *count = 0;
    if (!name || !Fdb())
        return;
    bool none = false;
    KdbKindList* kinds = kdbKindListSelection(entityKinds, &none);
    std::vector<KdbEntity*> found;
    if (!none) {
        KdbEntity** index = nullptr;
        int total = 0;
        kdb_elList(&index, &total);
        for (int i = 0; i < total; i++) {
            KdbEntity* entity = index[i];
            const int kind = kdb_eKind(entity);
            // A null selection lets every kind through.
            if (kinds && !kdbKindListContains(kind, kinds))
                continue;
            const char* longname = kdb_eLongname(entity);
            bool match;
            if (kdb_kIsFile(kind)) {
                match = (longname && strcasecmp(longname, name) == 0);
                if (!match && shortNames) {
                    const char* shortName = kdb_eSimpleName(entity);
                    match = shortName && strcasecmp(shortName, name) == 0;
                }
            } else {
                const int language = kdbKindLanguage(kind);
                match = kdbNameCompare(longname, name, language) == 0 ||
                        (shortNames && kdbNameCompare(kdb_eSimpleName(entity), name, language) == 0);
            }
            if (match)
                found.push_back(entity);
        }
    }
    kdbKindListFree(kinds);
    if (count)
        *count = static_cast<int>(found.size());
    if (list)
        *list = EntityList(found, "kdbLookupEntity");
}

KdbEntity* kdbLookupEntityFile(KdbEntity* file, const char* name, int line, int column) {
    if (!Fdb() || !file || !name)
        return nullptr;
    KdbEntity* found = kdb_eLookupInFile(file, name, line, column, nullptr);
    // A jovial compoolfile is replaced by the entity of its first compoolfileaccess reference to a
    // compool, or null when it has none.
    if (found && kdbIsKind(kdb_eKind(found), "jovial compoolfile")) {
        const std::vector<KdbReference> access =
            kdb_eReferences(found, "jovial compoolfileaccess", "jovial compool", true);
        return access.empty() ? nullptr : access.front().entity;
    }
    return found;
}

KdbEntity* kdbLookupUniquename(const char* uniquename) {
    return Fdb() ? kdb_eLookupUniquename(uniquename) : nullptr;
}

KdbEntity* kdbLookupFile(const char* name) {
    if (!Fdb() || !name)
        return nullptr;
    KdbEntity** files = nullptr;
    int count = 0;
    kdbListFile(&files, &count);
    KdbEntity* byLong = nullptr;
    KdbEntity* byShort = nullptr;
    for (int i = 0; i < count; i++) {
        const char* longname = kdb_eLongname(files[i]);
        const char* shortName = kdb_eSimpleName(files[i]);
        // A long-name match beats any short-name match. Later files overwrite earlier ones, so the
        // last match of each sort wins.
        if (longname && strcasecmp(longname, name) == 0)
            byLong = files[i];
        else if (shortName && strcasecmp(shortName, name) == 0)
            byShort = files[i];
    }
    return byLong ? byLong : byShort;
}

int kdbLookupInactiveLines(KdbEntity* entity, int** starts, int** ends) {
    // These static buffers stay valid until the next call; each output is null when there are no
    // regions.
    static std::vector<int> first, last;
    first.clear();
    last.clear();
    std::vector<KdbWRange> regions;
    if (KdbFile* file = Fdb() ? FileOf(entity) : nullptr)
        kdb_rInactive(file, regions);
    for (const KdbWRange& range : regions) {
        first.push_back(range.first);
        last.push_back(range.second);
    }
    if (starts)
        *starts = first.empty() ? nullptr : first.data();
    if (ends)
        *ends = last.empty() ? nullptr : last.data();
    return static_cast<int>(first.size());
}

void kdbLookupFileLinePairs(KdbEntity* entity, int** first, int** second, int* count) {
    static std::vector<int> codes, lines;
    codes.clear();
    lines.clear();
    if (KdbFile* file = Fdb() ? FileOf(entity) : nullptr)
        kdb_fFileExtensions(file, codes, lines);
    // The pairs are cut to the shorter of the two lists, and each buffer then gets a trailing 0
    // that the count excludes.
    const int n = static_cast<int>(std::min(codes.size(), lines.size()));
    codes.resize(static_cast<size_t>(n));
    lines.resize(static_cast<size_t>(n));
    codes.push_back(0);
    lines.push_back(0);
    if (first)
        *first = codes.data();
    if (second)
        *second = lines.data();
    if (count)
        *count = n;
}

int kdbFileLineIsActive(KdbEntity* entity, int line) {
    KdbFile* file = OwnFile(entity);
    // Non-file entities count as active and give 1.
    return file ? kdb_fFileLineIsActive(file, line) : 1;
}
