/*
 * Merges the per-file entity records (KdbFEntity) of a database into database-wide entities
 * (KdbEntity). Each file database has its own store, kept by its KdbFdb, holding an id index, a
 * table from resolve name to the head of a ring of same-named entities, and an overload table.
 * kdb_eInstall hooks linking, removal and load bracketing into the file-record layer and gives the
 * metric layer its accessors. Between kdb_eLoadBegin and kdb_eLoadEnd, kdb_eLink places each
 * record into a matching entity or a new one, and kdb_eFEntityRemove undoes that. Queries read an
 * entity's primary record, its first. Several return pointers into static buffers that the next
 * call of the same function overwrites.
 */
#include "kdb/model/kdb_entity.h"
#include "kdb/objects/kdb_collection.h"
#include "kdb/model/kdb_ref.h"

#include "kdb/model/kdb_db.h"
#include "kdb/model/kdb_fdb.h"
#include "kdb/model/kdb_kind.h"
#include "kdb/model/kdb_metric.h"
#include "kdb/write/kdb_raw.h"
#include "util/memory/mem.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <list>
#include <map>
#include <new>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

namespace {

// The merged entities of one database state.
// Hash of the name tables, looked up by std::string_view or C string without
// making a string.
struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};

struct EntityStore {
    // Linking and removal act only while this is set, and kdb_eNextId hands out no ids during that
    // time.
    bool loading = false;
    int lastId = 0;
    KdbEntity** index = nullptr;   // entry id-1; the entry after the last is null
    int count = 0;
    int capacity = 0;
    // Maps a resolve name to the head of a ring of entities that share the name but did not match
    // each other.
    std::unordered_map<std::string, KdbEntity*, NameHash, std::equal_to<>> unique;
    // Maps an overload key to the unique names added under it; each add appends, and each remove
    // erases one equal entry.
    std::unordered_map<std::string, std::list<std::string>, NameHash, std::equal_to<>> overloads;

    EntityStore() = default;
    EntityStore(const EntityStore&) = delete;
    EntityStore& operator=(const EntityStore&) = delete;
    ~EntityStore();
};

// operator[] creates a store on first use, including one under a null key when no state is
// current.
std::map<const KdbFdb*, EntityStore> stores;
// kdb_eNaming returns pointers into this vector, so kdb_eNamingSet makes those pointers invalid.
std::vector<KdbNamingProfile> naming;

KdbFdb* CurrentFdb() {
    kdbState* state = kdb_dbCurrentState();
    return state ? state->fdb : nullptr;
}

EntityStore& Store() { return stores[CurrentFdb()]; }

// A record is linked into the store of its own file database, which can be a state other than the
// current one; records without one fall back to the current store.
EntityStore& StoreOf(const KdbFEntity* record) {
    if (record && record->file && record->file->fdb)
        return stores[record->file->fdb];
    return Store();
}

std::string Lower(const char* text) {
    std::string lower(text ? text : "");
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

bool IgnoresCase(int language) {
    return language == KDB_LANG_ADA || language == KDB_LANG_FORTRAN ||
           language == KDB_LANG_JOVIAL || language == KDB_LANG_PASCAL || language == KDB_LANG_PLM;
}

int RecordLanguage(const KdbFEntity* record) { return record ? kdbKindLanguage(record->kind) : 0; }

// The memory comes from memAlloc with placement new, so only EntityFree may release it; the given
// record becomes the primary.
KdbEntity* EntityAlloc(KdbFEntity* record) {
    void* memory = memAlloc(sizeof(KdbEntity), "kdb_eEntityAlloc");
    KdbEntity* entity = new (memory) KdbEntity();
    entity->records.push_back(record);
    record->entity = entity;
    return entity;
}

void EntityFree(KdbEntity* entity) {
    entity->~KdbEntity();
    memFree(entity, "kdb_eEntityFree");
}

// Key of the overload table, or empty when the entity is not registered.
std::string OverloadKey(KdbEntity* entity) {
    KdbFEntity* primary = kdb_ePrimary(entity);
    if (!primary || !kdb_kIsNameIndexed(primary->kind))
        return {};
    const char* longname = kdb_fFEntityLongname(primary);
    if (!longname)
        return {};
    // For case-ignoring languages the key is lowercased, so "Pkg.Foo" and "PKG.FOO" share one
    // list.
    std::string key = IgnoresCase(RecordLanguage(primary)) ? Lower(longname) : longname;
    return key == "main" ? std::string() : key;
}

void OverloadAdd(EntityStore& store, KdbEntity* entity) {
    const std::string key = OverloadKey(entity);
    const char* unique = key.empty() ? nullptr : kdb_eUniquename(entity);
    if (unique)
        store.overloads[key].push_back(unique);
}

// The key and unique name are recomputed from the current primary, so the entity must still have
// the records it had when it was added.
void OverloadRemove(EntityStore& store, KdbEntity* entity) {
    const std::string key = OverloadKey(entity);
    if (key.empty())
        return;
    auto found = store.overloads.find(key);
    const char* unique = kdb_eUniquename(entity);
    if (found == store.overloads.end() || !unique)
        return;
    auto& list = found->second;
    auto at = std::find(list.begin(), list.end(), unique);
    if (at != list.end())
        list.erase(at);
    if (list.empty())
        store.overloads.erase(found);
}

void IndexAdd(EntityStore& store, KdbEntity* entity) {
    // The count+1 test keeps a spare slot for the trailing null. Capacity starts at 1000 and grows
    // by a quarter: with count 999, 999+1 >= 1000, so it grows to 1250.
    if (store.count + 1 >= store.capacity) {
        const int capacity = store.capacity ? store.capacity + store.capacity / 4 : 1000;
        store.index = static_cast<KdbEntity**>(memRealloc(
            store.index, static_cast<int>(sizeof(KdbEntity*)) * capacity, "kdb_elListAdd"));
        for (int i = store.capacity; i < capacity; i++)
            store.index[i] = nullptr;
        store.capacity = capacity;
    }
    store.index[store.count++] = entity;
    // An id is the entity's 1-based slot, so kdb_elListLookup can index the array directly.
    entity->id = store.count;
    store.index[store.count] = nullptr;
}

// Removal moves the last entity into the freed slot, so that entity's id changes. With 5 entities,
// removing id 2 gives the old id 5 the id 2, and slot 4 becomes null.
void IndexRemove(EntityStore& store, KdbEntity* entity) {
    const int slot = entity->id - 1;
    if (slot < 0 || slot >= store.count || store.index[slot] != entity)
        return;
    KdbEntity* last = store.index[store.count - 1];
    store.index[slot] = last;
    last->id = slot + 1;
    store.index[--store.count] = nullptr;
    entity->id = 0;
}

void IndexDestroy(EntityStore& store) {
    memFree(store.index, "kdb_elListDestroy");
    store.index = nullptr;
    store.count = store.capacity = 0;
}

EntityStore::~EntityStore() {
    for (int i = 0; i < count; i++)
        EntityFree(index[i]);
    IndexDestroy(*this);
}

// The rule that decides whether record belongs to the candidate entity.
int Match(KdbFEntity* record, KdbEntity* candidate) {
    KdbFEntity* primary = kdb_ePrimary(candidate);
    if (!primary)
        return 0;
    const int language = RecordLanguage(record);
    KdbFdb* fdb = record->file ? record->file->fdb : nullptr;
    // Across languages in a multi-language or V3 database, the generic rule decides even when a
    // profile has its own matcher.
    if ((kdb_fDbIsMultiLanguage(fdb) || kdb_fDbIsV3(fdb)) && language != RecordLanguage(primary))
        return kdb_eGenericMatch(record, primary);
    const KdbNamingProfile* profile = kdb_eNaming(language);
    if (profile && profile->entitiesMatch)
        return profile->entitiesMatch(record, primary);
    return kdb_eGenericMatch(record, primary);
}

// With no ringAfter the entity becomes a ring head and replaces any head stored under the name;
// otherwise it is spliced in right after ringAfter and left out of the name table.
void NewEntity(EntityStore& store, KdbFEntity* record, KdbEntity* ringAfter, const char* name) {
    KdbEntity* entity = EntityAlloc(record);
    if (ringAfter) {
        entity->ring = ringAfter->ring;
        ringAfter->ring = entity;
    } else {
        store.unique.insert_or_assign(std::string(name), entity);
    }
    IndexAdd(store, entity);
    OverloadAdd(store, entity);
}

// The returned pointer stays valid only until the same buffer is kept again.
const char* Keep(std::string& buffer, std::string text) {
    buffer = std::move(text);
    return buffer.c_str();
}

KdbEntity* EntityOf(KdbFEntity* record) { return record ? record->entity : nullptr; }

KdbReference Convert(const KdbFReference& reference) {
    KdbReference out;
    out.file = reference.file ? kdb_fFileOwnEntity(reference.file) : nullptr;
    out.entity = EntityOf(reference.entity);
    out.scope = EntityOf(reference.scope);
    out.kind = reference.kind;
    out.line = reference.line;
    out.column = reference.column;
    return out;
}

// Released reference copies, reused by the next copies.
struct FreeList {
    std::vector<KdbReference*> items;
    ~FreeList() {
        for (KdbReference* item : items)
            memFree(item, "kdb_eReferenceFree");
    }
};
FreeList freeReferences;

// Builds a null-terminated array of separate copies; kdb_eReferenceListFree releases both the
// copies and the array.
KdbReference** ListOf(const std::vector<KdbReference>& references, const char* tag) {
    auto** list = static_cast<KdbReference**>(
        memAlloc(static_cast<int>(sizeof(KdbReference*) * (references.size() + 1)), tag));
    for (size_t i = 0; i < references.size(); i++)
        list[i] = kdb_eReferenceCopy(&references[i]);
    list[references.size()] = nullptr;
    return list;
}

// --- Hooks into the file records and the metric values

void HookRemove(KdbFEntity* record, KdbEntity* entity) { kdb_eFEntityRemove(record, entity); }

void HookDisplayCase(KdbFEntity* record) {
    const KdbNamingProfile* profile = kdb_eNaming(RecordLanguage(record));
    if (profile && profile->applyDisplayCase)
        profile->applyDisplayCase(record);
}

int AccessKind(KdbEntity* entity) { return kdb_eKind(entity); }
int AccessLanguage(KdbEntity* entity) { return kdb_eLanguage(entity); }
int AccessRecordCount(KdbEntity* entity) {
    return entity ? static_cast<int>(entity->records.size()) : 0;
}
KdbFEntity* RecordAt(KdbEntity* entity, int record) {
    if (!entity || record < 0 || record >= static_cast<int>(entity->records.size()))
        return nullptr;
    return entity->records[static_cast<size_t>(record)];
}
int AccessRecordKind(KdbEntity* entity, int record) { return kdb_fFEntityKind(RecordAt(entity, record)); }
// The slots of the record's metric class are read into a static vector; the pointer lasts until
// the next call and is null when the record has no class or no slots.
const int* AccessRecordValues(KdbEntity* entity, int record, int* count) {
    static std::vector<int> values;
    values.clear();
    KdbFEntity* r = RecordAt(entity, record);
    KdbMetricClass* metricClass = nullptr;
    if (r && kdb_kMetricClass(r->kind, &metricClass) && metricClass)
        for (int slot = 0; slot < kdb_mClassSize(metricClass); slot++)
            values.push_back(kdb_rEntityMetricSlot(r, slot));
    if (count)
        *count = static_cast<int>(values.size());
    return values.empty() ? nullptr : values.data();
}
int AccessDbLanguage() { return kdb_fDbLanguageFlags(CurrentFdb()); }
std::vector<KdbEntity*> AccessFiles(const char* fileSet) {
    std::vector<KdbEntity*> files;
    if (fileSet) {
        // A code set's members as the project names them absolutely; names
        // that name no file of the database are dropped, and a file listed
        // twice counts once.
        const char* const* names = nullptr;
        const int count = Collection::ListFiles(fileSet, &names, 1);
        const std::vector<std::string> members(names, names + count);
        std::set<KdbEntity*> seen;
        for (const std::string& name : members) {
            KdbEntity* file = kdbLookupFile(name.c_str());
            if (file && seen.insert(file).second)
                files.push_back(file);
        }
        return files;
    }
    // Without a code set, every file entity of the current database is returned.
    KdbEntity** entities = nullptr;
    const int count = kdb_fDbFileEntities(CurrentFdb(), &entities);
    files.assign(entities, entities + count);
    return files;
}
int AccessIsStandard(KdbEntity* entity) {
    KdbFEntity* primary = kdb_ePrimary(entity);
    return primary ? kdb_fFileIsStandard(primary->file) : 0;
}

}  // namespace

void kdb_eNamingSet(const KdbNamingProfile* profiles, int count) {
    naming.assign(profiles, profiles + count);
}

// The first profile with the given language wins if several share it.
const KdbNamingProfile* kdb_eNaming(int languageBit) {
    for (const KdbNamingProfile& profile : naming)
        if (profile.language == languageBit)
            return &profile;
    return nullptr;
}

void kdb_eInstall() {
    // Reads the existing hooks and overwrites six of them, so the hooks this file does not set
    // keep their values.
    KdbFdbHooks hooks = kdb_fHooks();
    hooks.entitiesFreeAll = kdb_eFreeAll;
    hooks.entitiesLoadBegin = kdb_eLoadBegin;
    hooks.entitiesLoadEnd = kdb_eLoadEnd;
    hooks.entityLink = kdb_eLink;
    hooks.entityRemove = HookRemove;
    hooks.displayCase = HookDisplayCase;
    kdb_fSetHooks(hooks);
    // Static, because the metric layer keeps the pointer.
    static const KdbMetricAccess access = {AccessKind,         AccessLanguage,   AccessRecordCount,
                                           AccessRecordKind,   AccessRecordValues, AccessDbLanguage,
                                           AccessFiles,        AccessIsStandard};
    kdb_mAccessSet(&access);
}

// ---------------------------------------------------------------------------
// Linking

void kdb_eLink(KdbFEntity* record) {
    if (!record)
        return;
    EntityStore& store = StoreOf(record);
    if (!store.loading)
        return;
    const char* resolved = kdb_eFEntityResolvename(record);
    const char* name = resolved ? resolved : "";
    // The name table is searched with a string_view, so no string is built for the lookup.
    auto found = store.unique.find(std::string_view(name));
    if (found == store.unique.end()) {
        NewEntity(store, record, nullptr, name);
        return;
    }
    KdbEntity* first = found->second;
    KdbEntity* candidate = first;
    // Walks the ring once from its head; the first candidate that answers 1 or 2 takes the record.
    do {
        const int answer = Match(record, candidate);
        if (answer == 1) {
            // Putting the record at the front makes it the primary, so kind, names and file of
            // every later query come from it.
            candidate->records.insert(candidate->records.begin(), record);
            record->entity = candidate;
            return;
        }
        if (answer == 2) {
            candidate->records.push_back(record);
            record->entity = candidate;
            return;
        }
        candidate = candidate->ring;
    } while (candidate != first);
    // No entity in the ring matched, so a new one joins the ring after the head; it is still
    // indexed and registered for overloads.
    NewEntity(store, record, first, nullptr);
}

void kdb_eFEntityRemove(KdbFEntity* record, KdbEntity* entity) {
    if (!record || !entity)
        return;
    EntityStore& store = StoreOf(record);
    if (!store.loading)
        return;
    record->entity = nullptr;
    // An entity with several records only loses this one; the entity itself stays.
    if (entity->records.size() >= 2) {
        auto at = std::find(entity->records.begin(), entity->records.end(), record);
        if (at != entity->records.end())
            entity->records.erase(at);
        return;
    }
    // The entity goes: its name, overloads, index slot and ring place.
    const char* resolved = kdb_eFEntityResolvename(record);
    auto found = store.unique.find(std::string_view(resolved ? resolved : ""));
    // If the name table points at this entity as head, the next ring member takes over, or the
    // name goes when the ring has only this entity.
    if (found != store.unique.end() && found->second == entity) {
        if (entity->ring != entity)
            found->second = entity->ring;
        else
            store.unique.erase(found);
    }
    // The overload removal runs before EntityFree because it reads the entity's primary record.
    OverloadRemove(store, entity);
    IndexRemove(store, entity);
    KdbEntity* before = entity;
    // The ring is circular, so the predecessor is found by walking it; for a lone entity the loop
    // stops at once.
    while (before->ring != entity)
        before = before->ring;
    before->ring = entity->ring;
    EntityFree(entity);
}

void kdb_eFreeAll() {
    auto found = stores.find(CurrentFdb());
    if (found == stores.end())
        return;
    EntityStore& store = found->second;
    // Back-pointers are cleared first so that records do not point at freed entities; only the
    // current database's store is dropped.
    for (int i = 0; i < store.count; i++)
        for (KdbFEntity* record : store.index[i]->records)
            record->entity = nullptr;
    stores.erase(found);   // frees the entities and the index
}

void kdb_eLoadBegin() {
    EntityStore& store = Store();
    store.loading = true;
    store.lastId = 0;
}

void kdb_eLoadEnd() {
    EntityStore& store = Store();
    store.loading = false;
    // New ids continue after the loaded ones: after 120 entities, the first kdb_eNextId returns
    // 121.
    store.lastId = store.count;
}

int kdb_eNextId() {
    EntityStore& store = Store();
    return store.loading ? 0 : ++store.lastId;
}

int kdb_eLastId() { return Store().lastId; }

// ---------------------------------------------------------------------------
// Index and unique-name table

void kdb_elListAdd(KdbEntity* entity) {
    if (entity)
        IndexAdd(Store(), entity);
}

void kdb_elListRemove(KdbEntity* entity) {
    if (entity)
        IndexRemove(Store(), entity);
}

KdbEntity* kdb_elListLookup(int id) {
    EntityStore& store = Store();
    // Only ids from 1 to count name an entity; any other id gives null.
    return id >= 1 && id <= store.count ? store.index[id - 1] : nullptr;
}

void kdb_elList(KdbEntity*** entities, int* count) {
    EntityStore& store = Store();
    // This is the live index, null after the last entry; the next growth can move it.
    if (entities)
        *entities = store.index;
    if (count)
        *count = store.count;
}

int kdb_elListCapacity() { return Store().capacity; }

void kdb_elListDestroy() { IndexDestroy(Store()); }

void kdb_elListTouch() {
    EntityStore& store = Store();
    // Reads one entry in every 1024 slots through a volatile pointer, so the reads are not
    // optimised away.
    volatile KdbEntity* sink = nullptr;
    for (int i = 0; i < store.capacity; i += 1024)
        sink = store.index[i];
    (void)sink;
}

void kdb_etTableAdd(KdbEntity* entity, const char* name) {
    // emplace leaves an existing entry as it is, unlike kdb_etTableReplace, which only changes
    // existing entries.
    if (name)
        Store().unique.emplace(name, entity);
}

KdbEntity* kdb_etTableLookup(const char* name) {
    if (!name)
        return nullptr;
    auto& unique = Store().unique;
    auto found = unique.find(std::string_view(name));
    return found == unique.end() ? nullptr : found->second;
}

void kdb_etTableReplace(KdbEntity* entity, const char* name) {
    if (!name)
        return;
    auto& unique = Store().unique;
    auto found = unique.find(std::string_view(name));
    if (found != unique.end())
        found->second = entity;
}

void kdb_etTableRemove(const char* name) {
    if (name)
        Store().unique.erase(name);
}

void kdb_etTableFree() { Store().unique.clear(); }

int kdb_etTableCount() { return static_cast<int>(Store().unique.size()); }

// ---------------------------------------------------------------------------
// Queries

KdbFEntity* kdb_ePrimary(KdbEntity* entity) {
    return entity && !entity->records.empty() ? entity->records.front() : nullptr;
}

int kdb_eEntityId(KdbEntity* entity) { return entity ? entity->id : 0; }
int kdb_eKind(KdbEntity* entity) { return kdb_fFEntityKind(kdb_ePrimary(entity)); }
int kdb_eLanguage(KdbEntity* entity) { return kdbKindLanguage(kdb_eKind(entity)); }

const char* kdb_eLibrary(KdbEntity* entity) {
    KdbFEntity* primary = kdb_ePrimary(entity);
    return primary ? kdb_fFileLibrary(primary->file) : nullptr;
}

KdbEntity* kdb_eDeclFile(KdbEntity* entity) {
    KdbFEntity* primary = kdb_ePrimary(entity);
    return primary ? kdb_fFileOwnEntity(primary->file) : nullptr;
}

KdbEntity* kdb_eParent(KdbEntity* entity) { return EntityOf(kdb_fFEntityParent(kdb_ePrimary(entity))); }
const char* kdb_eName(KdbEntity* entity) { return kdb_fFEntityName(kdb_ePrimary(entity)); }

const char* kdb_eSimpleName(KdbEntity* entity) {
    const KdbNamingProfile* profile = kdb_eNaming(kdb_eLanguage(entity));
    // Only a Java profile with a simpleName function rewrites the name, from the longname; every
    // other entity gives its plain name.
    if (profile && profile->simpleName && profile->language == KDB_LANG_JAVA)
        return profile->simpleName(entity, kdb_eLongname(entity));
    return kdb_eName(entity);
}

const char* kdb_eLongname(KdbEntity* entity) { return kdb_fFEntityLongname(kdb_ePrimary(entity)); }
const char* kdb_eUniquepart(KdbEntity* entity) { return kdb_fFEntityUniquename(kdb_ePrimary(entity)); }
const char* kdb_eType(KdbEntity* entity) { return kdb_fFEntityType(kdb_ePrimary(entity)); }
void kdb_eSetKind(KdbEntity* entity, int kind) { kdb_fFEntitySetKind(kdb_ePrimary(entity), kind); }

KdbFEntity* kdb_eRecordInFile(KdbEntity* entity, KdbFile* file) {
    if (!entity)
        return nullptr;
    for (KdbFEntity* record : entity->records)
        if (record->file == file)
            return record;
    return nullptr;
}

// The unique name is the profile's letter followed by the profile's text: letter 'x' and text
// "foo" give "xfoo".
const char* kdb_eUniquename(KdbEntity* entity) {
    static std::string buffer;
    const KdbNamingProfile* profile = kdb_eNaming(kdb_eLanguage(entity));
    if (!profile || !profile->uniqueName)
        return nullptr;
    const char* text = profile->uniqueName(kdb_ePrimary(entity));
    if (!text)
        return nullptr;
    return Keep(buffer, std::string(1, profile->letter) + text);
}

// The first character picks the profile by letter, and the rest goes to that profile's lookup,
// inverting kdb_eUniquename.
KdbEntity* kdb_eLookupUniquename(const char* text) {
    if (!text || !*text)
        return nullptr;
    for (const KdbNamingProfile& profile : naming)
        if (profile.letter == text[0])
            return profile.lookupByUnique ? profile.lookupByUnique(text + 1) : nullptr;
    return nullptr;
}

int kdb_eIsFunction(KdbEntity* entity) {
    const KdbNamingProfile* profile = kdb_eNaming(kdb_eLanguage(entity));
    return profile && profile->isFunction ? profile->isFunction(entity) : 0;
}

// Returns 1 only for a subprogram whose language profile builds parameters; the built text is
// copied and its memory freed.
int kdb_eParameters(KdbEntity* entity, const char** text, const void* withNames) {
    static std::string buffer;
    if (text)
        *text = nullptr;
    const int kind = kdb_eKind(entity);
    const KdbNamingProfile* profile = kdb_eNaming(kdbKindLanguage(kind));
    if (!entity || !kdb_kIsSubprogram(kind) || !profile || !profile->parameters)
        return 0;
    char* built = profile->parameters(entity, withNames);
    buffer = built ? built : "";
    memFree(built, "kdb_eParameters");
    if (text)
        *text = buffer.c_str();
    return 1;
}

const char* kdb_eFreetextMarker(int option) {
    static const char* const kMarkers[] = {"A",  "i",  "I",  "P",  "R",  "T",  "a1",
                                           "a2", "a3", "a4", "a5", "a6", "a7", "a8"};
    // Options 1 to 14 pick a marker, and any other option gives null.
    return option >= 1 && option <= 14 ? kMarkers[option - 1] : nullptr;
}

const char* kdb_eEntityFreetext(KdbEntity* entity, int option) {
    static std::string buffer;
    const char* marker = kdb_eFreetextMarker(option);
    if (!entity || !marker)
        return nullptr;
    const char* text = nullptr;
    for (KdbFEntity* record : entity->records)
        if ((text = kdb_fFEntityFreetext(record)))
            break;
    if (!text)
        return nullptr;
    const size_t markerLength = std::strlen(marker);
    // Example with marker "P" on "x@Pfoo@@bar@R1": the first '@' is followed by "P", and the value
    // runs through "foo", reads "@@" as '@', then "bar", and stops at "@R", giving "foo@bar".
    for (const char* p = text; *p; p++) {
        if (*p != '@')
            continue;
        if (p[1] == '@') {   // an escaped '@' is text, never a marker
            p++;
            continue;
        }
        if (std::strncmp(p + 1, marker, markerLength) != 0)
            continue;
        // The value runs to the next single '@'; "@@" inside it stands for '@'.
        std::string value;
        for (const char* q = p + 1 + markerLength; *q; q++) {
            if (*q == '@') {
                if (q[1] != '@')
                    break;
                q++;
            }
            value += *q;
        }
        return Keep(buffer, std::move(value));
    }
    return nullptr;
}

int kdb_eRelationBits(KdbEntity* entity) {
    if (!entity)
        return 0;
    uint32_t bits = 0;
    int language = -1;
    // Returns the OR of all records' bits, or -1 as soon as two records come from files whose
    // header languages differ; a record without a file counts as language 0.
    for (KdbFEntity* record : entity->records) {
        const int recordLanguage = record->file ? record->file->header.language : 0;
        if (language != -1 && recordLanguage != language)
            return -1;
        language = recordLanguage;
        bits |= record->relationBits;
    }
    return static_cast<int>(bits);
}

int32_t kdb_eMetricSum(KdbEntity* entity, KdbMetric* metric) {
    int32_t sum = 0;
    if (entity)
        for (KdbFEntity* record : entity->records)
            sum += kdb_fFEntityMetric(record, metric);
    return sum;
}

int kdb_eLineIsActive(KdbEntity* entity, int line) {
    KdbFEntity* primary = kdb_ePrimary(entity);
    // Without a primary record, every line is taken as active.
    return primary ? kdb_fFileLineIsActive(primary->file, line) : 1;
}

KdbEntity* kdb_eLookupInFile(KdbEntity* entity, const char* name, int line, int column,
                             int* outLine) {
    return kdb_fFileEntityLookup(name, kdb_ePrimary(entity), line, column, outLine);
}

// Gathers every entity in the ring of each unique name listed under this entity's key, except the
// entity itself; the set drops repeats. The array is static until the next call.
int kdb_eOverloads(KdbEntity* entity, KdbEntity*** entities) {
    static std::vector<KdbEntity*> result;
    result.clear();
    if (entities)
        *entities = nullptr;
    const std::string key = OverloadKey(entity);
    if (key.empty())
        return 0;
    EntityStore& store = Store();
    auto found = store.overloads.find(key);
    if (found == store.overloads.end())
        return 0;
    std::set<KdbEntity*> seen;
    for (const std::string& unique : found->second) {
        KdbEntity* first = kdb_eLookupUniquename(unique.c_str());
        if (!first)
            continue;
        KdbEntity* member = first;
        do {
            if (member != entity)
                seen.insert(member);
            member = member->ring;
        } while (member != first);
    }
    result.assign(seen.begin(), seen.end());   // std::set orders by address
    if (result.empty())
        return 0;
    if (entities)
        *entities = result.data();
    return static_cast<int>(result.size());
}

const char* kdb_eFEntityResolvename(KdbFEntity* record) {
    static std::string buffer;
    if (!record)
        return nullptr;
    const int language = RecordLanguage(record);
    const KdbNamingProfile* profile = kdb_eNaming(language);
    // A language profile's resolvename takes precedence over the file, external and per-language
    // rules below.
    if (profile && profile->resolvename)
        return profile->resolvename(record);
    if (kdb_kIsFile(record->kind))
        return kdb_fFEntityLongname(record);
    if (kdb_kIsExternal(record->kind))
        if (const char* link = kdb_fFEntityLinkname(record))
            return link;
    const char* name = record->name ? record->name : "";
    switch (language) {
    // Fortran names are lowercased, with "_" appended in a multi-language database: "FOO" becomes
    // "foo_".
    case KDB_LANG_FORTRAN: {
        std::string key = Lower(name);
        if (record->file && kdb_fDbIsMultiLanguage(record->file->fdb))
            key += "_";
        return Keep(buffer, key);
    }
    case KDB_LANG_PASCAL:
    case KDB_LANG_PLM:
        return Keep(buffer, Lower(name));
    default:
        return name;
    }
}

int kdb_eGenericMatch(KdbFEntity* record, KdbFEntity* primary) {
    // Only Ada and Fortran externals and the C kinds named in the filter string take part; any
    // other pair never matches.
    auto eligible = [](int kind) {
        switch (kdbKindLanguage(kind)) {
        case KDB_LANG_ADA:
        case KDB_LANG_FORTRAN:
            return kdb_kIsExternal(kind) != 0;
        case KDB_LANG_C:
            return kdbIsKind(kind, "c ~static function,c ~static global object") != 0;
        default:
            return false;
        }
    };
    if (!record || !primary || !eligible(record->kind) || !eligible(primary->kind))
        return 0;
    // An unknown primary gives way to the record, and an unknown record joins as a secondary;
    // unresolved kinds are tested only after that, so two unknowns answer 1.
    if (kdb_kIsUnknown(primary->kind))
        return 1;
    if (kdb_kIsUnknown(record->kind))
        return 2;
    if (kdb_kIsUnresolved(primary->kind))
        return 1;
    if (kdb_kIsUnresolved(record->kind))
        return 2;
    return 0;
}

// ---------------------------------------------------------------------------
// References

std::vector<KdbReference> kdb_eReferences(KdbEntity* entity, const char* refKinds,
                                          const char* entityKinds, bool unique) {
    std::vector<KdbReference> out;
    if (!entity)
        return out;
    std::set<KdbEntity*> seen;
    // The records' decoded references are read in place: no intermediate
    // copy per record.
    for (KdbFEntity* record : entity->records) {
        uint32_t count = 0;
        int status = 0;
        const KdbRawReference* raw = kdb_rEntityRawReferences(record, &count, &status);
        if (!raw)
            continue;
        KdbFile* file = record->file;
        KdbEntity* fileEntity = kdb_fFileOwnEntity(file);
        // Without a reference-kind filter, most references are likely kept, so room is reserved
        // for the whole record.
        if (!refKinds)
            out.reserve(out.size() + count);
        for (const KdbRawReference& reference : std::span(raw, count)) {
            if (refKinds && !kdbIsKind(reference.kind, refKinds))
                continue;
            KdbReference converted;
            converted.file = fileEntity;
            // other is a 1-based index into the file's entity records, and 0 means no entity.
            converted.entity = reference.other ? file->entities[reference.other - 1].entity : nullptr;
            converted.scope = record->entity;
            converted.kind = reference.kind;
            converted.line = reference.line;
            converted.column = reference.column;
            if (entityKinds && !kdbIsKind(kdb_eKind(converted.entity), entityKinds))
                continue;
            // Deduplication is by referenced entity, so a null entity is also kept only once.
            if (unique && !seen.insert(converted.entity).second)
                continue;
            out.push_back(converted);
        }
    }
    return out;
}

void kdb_eRefs(KdbEntity* entity, KdbReference*** references, int* count) {
    // Each copy in the returned list has to be released with kdb_eReferenceListFree.
    const std::vector<KdbReference> all = kdb_eReferences(entity, nullptr, nullptr, false);
    if (references)
        *references = ListOf(all, "kdb_eRefs");
    if (count)
        *count = static_cast<int>(all.size());
}

std::vector<KdbReference> kdb_eFileReferences(KdbEntity* fileEntity, int line, int column) {
    std::vector<KdbFReference> found;
    kdb_fFileAllReferences(kdb_ePrimary(fileEntity), found, line, column);
    std::vector<KdbReference> all;
    all.reserve(found.size());
    for (const KdbFReference& reference : found)
        all.push_back(Convert(reference));
    return all;
}

int kdb_eEntityRefsFile(KdbEntity* fileEntity, KdbReference*** references, int line, int column) {
    const std::vector<KdbReference> all = kdb_eFileReferences(fileEntity, line, column);
    if (references)
        *references = ListOf(all, "kdb_eEntityRefsFile");
    return static_cast<int>(all.size());
}

KdbReference* kdb_eReferenceCopy(const KdbReference* reference) {
    if (!reference)
        return nullptr;
    KdbReference* copy;
    // A parked copy is reused before new memory is allocated.
    if (!freeReferences.items.empty()) {
        copy = freeReferences.items.back();
        freeReferences.items.pop_back();
    } else {
        copy = static_cast<KdbReference*>(memAlloc(sizeof(KdbReference), "kdb_eReferenceCopy"));
    }
    *copy = *reference;
    return copy;
}

void kdb_eReferenceDestroy(KdbReference* reference) {
    if (reference)
        freeReferences.items.push_back(reference);
}

void kdb_eReferenceListFree(KdbReference** references) {
    if (!references)
        return;
    // Every element goes to the free list before the array itself is freed.
    for (KdbReference** p = references; *p; p++)
        kdb_eReferenceDestroy(*p);
    memFree(references, "kdb_eReferenceListFree");
}
