/*
 * Keeps one table of library records per database state, looked up by name without regard to case,
 * and builds library lists and library-filtered entity lists from it. A table is made on the first
 * kdbLibraryLookupAdd for the current state and dropped by the observer when the database closes;
 * kdbLibraryLookup never makes one. kdbListLibrary first registers the library of every file of
 * the current state, then selects records by a filter text and returns fresh copies the caller
 * frees with kdbListLibraryFree, while the table keeps owning its records.
 * kdbListEntityFilterLibrary consumes the entity list it is given and returns a new one.
 */
#include "kdb/model/kdb_library.h"

#include "kdb/model/kdb_db.h"
#include "kdb/model/kdb_entity.h"
#include "kdb/model/kdb_fdb.h"
#include "kdb/model/kdb_observer.h"
#include "kdb/model/kdb_ref.h"
#include "util/memory/mem.h"
#include "util/text/nocase.h"

#include <strings.h>

#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// The library records of one database state: the unnamed record, then the
// named ones in name order without regard to case.
struct LibraryTable {
    // Stands for null and empty names and is made together with the table.
    KdbLibrary* unnamed = nullptr;
    // With NoCaseLess, "Lib" and "lib" share one record, which keeps the spelling of the first
    // lookup that added it.
    std::map<std::string, KdbLibrary*, NoCaseLess> named;

    LibraryTable() : unnamed(kdbLibraryNew(nullptr)) {}
    LibraryTable(const LibraryTable&) = delete;
    LibraryTable& operator=(const LibraryTable&) = delete;
    // The table owns its records, so every pointer from a lookup dies with it.
    ~LibraryTable() {
        kdbLibraryFree(unnamed);
        for (auto& entry : named)
            kdbLibraryFree(entry.second);
    }

    // Visits the unnamed record first and then the named ones in name order, which fixes the order
    // of kdbListLibrary's result.
    template <typename F>
    void ForEach(F f) const {
        f(unnamed);
        for (const auto& entry : named)
            f(entry.second);
    }
};

std::map<const kdbState*, std::unique_ptr<LibraryTable>>& Tables() {
    // Created on first use and never deleted, so it stays usable even from code running while
    // static objects are destroyed.
    static auto* tables = new std::map<const kdbState*, std::unique_ptr<LibraryTable>>();
    return *tables;
}

LibraryTable* Table(bool create) {
    kdbState* state = kdb_dbCurrentState();
    // No table exists for a missing state or a state without an fdb; create decides whether a
    // missing table is made.
    if (!state || !state->fdb)
        return nullptr;
    auto& tables = Tables();
    auto found = tables.find(state);
    if (found != tables.end())
        return found->second.get();
    if (!create)
        return nullptr;
    return (tables[state] = std::make_unique<LibraryTable>()).get();
}

bool Unnamed(const char* name) { return !name || !*name; }

// Every analysed file's library has its record, so that lists and filters
// see the libraries of files written since the table was made.
void AddFileLibraries() {
    kdbState* state = kdb_dbCurrentState();
    if (!state || !state->fdb || state->fdb->files.empty())
        return;
    // kdbLibraryLookupAdd makes the table if needed, so after this a state with files always has
    // one.
    for (KdbFile& file : state->fdb->files)
        kdbLibraryLookupAdd(file.library.c_str());
}

}  // namespace

namespace Kdb {

// Drops the library tables of the database being closed.
class LibraryObserver : public Observer {
public:
    void DbClosed() override {
        KdbDb* db = kdb_dbCurrent();
        if (!db)
            return;
        // Erasing a table frees all its records; copies made by kdbListLibrary stay valid.
        for (kdbState* state : db->states)
            Tables().erase(state);
    }
};

LibraryObserver libraryObserver;

}  // namespace Kdb

KdbLibrary* kdbLibraryNew(const char* name) {
    // Null and empty names give a record with a null name; the name is copied, so the caller's
    // string may go.
    auto* library = static_cast<KdbLibrary*>(memAlloc(sizeof(KdbLibrary), "kdbLibraryNew"));
    library->name = nullptr;
    if (!Unnamed(name)) {
        const size_t length = std::strlen(name);
        library->name = static_cast<char*>(memAlloc(static_cast<int>(length + 1), "kdbLibraryNew"));
        std::memcpy(library->name, name, length + 1);
    }
    return library;
}

void kdbLibraryFree(KdbLibrary* library) {
    if (!library)
        return;
    if (library->name)
        memFree(library->name, "kdbLibraryFree");
    memFree(library, "kdbLibraryFree");
}

KdbLibrary* kdbLibraryLookupAdd(const char* name) {
    LibraryTable* table = Table(true);
    if (!table)
        return nullptr;
    if (Unnamed(name))
        return table->unnamed;
    // operator[] inserts a null entry for a new name, which is filled right away.
    KdbLibrary*& record = table->named[name];
    if (!record)
        record = kdbLibraryNew(name);
    return record;
}

KdbLibrary* kdbLibraryLookup(const char* name) {
    LibraryTable* table = Table(false);
    if (!table)
        return nullptr;
    if (Unnamed(name))
        return table->unnamed;
    auto found = table->named.find(name);
    return found == table->named.end() ? nullptr : found->second;
}

const char* kdbLibraryName(KdbLibrary* library) { return library ? library->name : nullptr; }

int kdbLibraryCompare(KdbLibrary* a, KdbLibrary* b) {
    if (a == b)
        return 0;
    const char* x = kdbLibraryName(a);
    const char* y = kdbLibraryName(b);
    if (!x || !y)
        return x == y ? 0 : (x ? 1 : -1);
    return strcasecmp(x, y);
}

int kdbLibraryIsStandard(KdbLibrary* library) {
    const char* name = kdbLibraryName(library);
    return name && strcasecmp(name, "Standard") == 0;
}

void kdbListLibrary(const char* filter, KdbLibrary*** list, int* count) {
    if (list)
        *list = nullptr;
    if (count)
        *count = 0;
    AddFileLibraries();
    LibraryTable* table = Table(false);
    if (!table)
        return;
    // Leading blanks are skipped; a text that then starts with anything but '~' lists the
    // libraries to keep, otherwise every library is kept except those named after a '~'. Examples:
    // "A, B" keeps A and B, "~A ~B" keeps all others, null or empty keeps all. Unknown names are
    // ignored.
    const char* text = filter;
    while (text && (*text == ' ' || *text == '\t'))
        text++;
    std::set<const KdbLibrary*> chosen;
    auto isSeparator = [](char c) { return c == ' ' || c == '\t' || c == ','; };
    if (text && *text && *text != '~') {
        // Only the libraries named.
        while (*text) {
            while (*text && isSeparator(*text))
                text++;
            const char* start = text;
            while (*text && !isSeparator(*text))
                text++;
            if (text > start)
                if (KdbLibrary* record = kdbLibraryLookup(std::string(start, text).c_str()))
                    chosen.insert(record);
        }
    } else {
        // Every library but those named after a '~'.
        table->ForEach([&](KdbLibrary* record) { chosen.insert(record); });
        for (const char* p = text; p && *p; p++) {
            if (*p != '~')
                continue;
            const char* start = p + 1;
            const char* end = start;
            while (*end && *end != '~' && !isSeparator(*end))
                end++;
            if (end > start)
                if (KdbLibrary* record = kdbLibraryLookup(std::string(start, end).c_str()))
                    chosen.erase(record);
            // Moves p back one so the loop's increment lands on end, which may itself be the next
            // '~'.
            p = end - 1;
        }
    }
    // Copies come in table order and the array is null-terminated; with no list pointer it is
    // freed at once and only the count is returned.
    std::vector<KdbLibrary*> copies;
    table->ForEach([&](KdbLibrary* record) {
        if (chosen.count(record))
            copies.push_back(kdbLibraryNew(record->name));
    });
    auto** result = static_cast<KdbLibrary**>(
        memAlloc(static_cast<int>(sizeof(KdbLibrary*) * (copies.size() + 1)), "kdbListLibrary"));
    for (size_t i = 0; i < copies.size(); i++)
        result[i] = copies[i];
    result[copies.size()] = nullptr;
    if (count)
        *count = static_cast<int>(copies.size());
    if (list)
        *list = result;
    else
        kdbListLibraryFree(result);
}

void kdbListLibraryFree(KdbLibrary** list) {
    if (!list)
        return;
    for (KdbLibrary** p = list; *p; p++)
        kdbLibraryFree(*p);
    memFree(list, "kdbListLibraryFree");
}

KdbLibrary* kdbEntityLibrary(KdbEntity* entity) {
    KdbFEntity* primary = kdb_ePrimary(entity);
    if (!primary || !primary->file)
        return nullptr;
    // Adds the library's record when it is missing; an entity without a file record gives null.
    return kdbLibraryLookupAdd(primary->file->library.c_str());
}

int kdbEntityInLibraries(KdbEntity* entity, KdbLibrary** list) {
    if (!list || !entity)
        return 0;
    KdbLibrary* library = kdbEntityLibrary(entity);
    // Matches by name without case; a null library never matches, while an empty one matches an
    // unnamed copy.
    for (KdbLibrary** p = list; *p; p++)
        if (kdbLibraryCompare(library, *p) == 0)
            return 1;
    return 0;
}

void kdbListEntityFilterLibrary(KdbEntity** list, const char* filter, KdbEntity*** out, int* count) {
    if (out)
        *out = nullptr;
    if (count)
        *count = 0;
    if (!list)
        return;
    KdbLibrary** libraries = nullptr;
    kdbListLibrary(filter, &libraries, nullptr);
    std::vector<KdbEntity*> kept;
    for (KdbEntity** p = list; *p; p++)
        if (kdbEntityInLibraries(*p, libraries))
            kept.push_back(*p);
    // The given list is freed even when out is null; kept entities stay in their input order.
    kdbListEntityFree(list);
    kdbListLibraryFree(libraries);
    auto** result = static_cast<KdbEntity**>(
        memAlloc(static_cast<int>(sizeof(KdbEntity*) * (kept.size() + 1)), "kdbListEntityFilterLibrary"));
    for (size_t i = 0; i < kept.size(); i++)
        result[i] = kept[i];
    result[kept.size()] = nullptr;
    if (count)
        *count = static_cast<int>(kept.size());
    if (out)
        *out = result;
    else
        kdbListEntityFree(result);
}
