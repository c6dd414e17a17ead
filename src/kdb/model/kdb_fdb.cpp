/*
 * Keeps the per-file layer of the database: one KdbFile per parse block of the store, kept in a
 * list with tables by recorded and by absolute name. Loading reads only the block headers; each
 * file's records are decoded lazily by kdb_fFileDecode and then passed, one by one, to the
 * installed hooks that build the merged entities. Updates must be bracketed by kdb_fUpdateBegin
 * and kdb_fUpdateEnd, because storing and deleting refuse to run outside that bracket and the end
 * links the new files. Name lookups within a file use either a sorted name table with cached
 * groups and reference places, or a linear scan of the file's records.
 */
#include "kdb/model/kdb_fdb.h"

#include "kdb/model/kdb_kind.h"
#include "kdb/store/kdb_rawio.h"
#include "kdb/store/kdb_store.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <span>
#include <strings.h>
#include <tuple>

namespace {

// Installed by kdb_fSetHooks; every hook may be null, and each call site checks it first.
KdbFdbHooks hooks;

// Single-language data versions by language bit.
uint32_t VersionOf(int languageBit) {
    // Only single bits have their own version; a value with several bits set falls to the default.
    switch (languageBit) {
    case 1: return 0x130051;
    case 2: return 0x130049;
    case 4: return 0x130001;
    case 8: return 0x13003A;
    case 16: return 0x130021;
    case 32: return 0x130013;
    case 64: return 0x130027;
    case 128: return 0x130008;
    default: return 0x130000;
    }
}

// Only '/' separates directories here, so "/a/b.c" gives "b.c" and a name without a slash comes
// back whole.
std::string BaseName(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A nonzero answer from the progress hook means stop; kdb_fDbLink turns it into Kdb_UserAbort.
int Progress(const char* text, float fraction) {
    return hooks.progress ? hooks.progress(text, fraction) : 0;
}

// Records leave their merged entities only when entities are loaded; records never linked (entity
// null) are skipped.
void Unlink(KdbFile& file) {
    if (!file.linked)
        return;
    if (file.fdb->entitiesLoaded && hooks.entityRemove)
        for (KdbFEntity& record : file.entities)
            if (record.entity)
                hooks.entityRemove(&record, record.entity);
    file.linked = false;
}

// Linear search by address, which is how kdb_fFileDelete checks that the file still belongs to the
// list.
std::list<KdbFile>::iterator Find(KdbFdb* fdb, const KdbFile* file) {
    return std::find_if(fdb->files.begin(), fdb->files.end(),
                        [file](const KdbFile& f) { return &f == file; });
}

}  // namespace

uint32_t kdb_fDataVersionOfLanguage(int languageBit) {
    return VersionOf(languageBit);
}

void kdb_fSetHooks(const KdbFdbHooks& newHooks) {
    hooks = newHooks;
}

const KdbFdbHooks& kdb_fHooks() {
    return hooks;
}

// ---------------------------------------------------------------------------
// Database level

KdbFdb* kdb_fDbAllocate(KdbStore* store) {
    KdbFdb* fdb = new KdbFdb();
    fdb->store = store;
    return fdb;
}

// Multi-language and V3 databases each have one fixed version; otherwise the version depends on
// the stored language flags.
uint32_t kdb_fDbExpectedVersion(KdbFdb* fdb) {
    if (!fdb)
        return 0;
    if (kdb_sDbIsMultiLanguage(fdb->store))
        return kKdbDataVersionMulti;
    if (kdb_sDbIsV3(fdb->store))
        return kKdbDataVersion3;
    return VersionOf(kdb_sDbLanguageFlags(fdb->store));
}

// An older stored version gives Kdb_DBOldVersion and a newer one Kdb_DBUnknownVersion; files are
// read only on an exact match.
int kdb_fDbLoad(KdbFdb* fdb) {
    if (!fdb)
        return Kdb_Okay;
    const uint32_t stored = static_cast<uint32_t>(kdb_sDbVersion(fdb->store));
    const uint32_t expected = kdb_fDbExpectedVersion(fdb);
    if (stored < expected)
        return Kdb_DBOldVersion;
    if (stored > expected)
        return Kdb_DBUnknownVersion;
    return kdb_fDbLoadFiles(fdb);
}

// Reads only the headers of every parse block, normal blocks first and system blocks after;
// records are decoded later, per file.
int kdb_fDbLoadFiles(KdbFdb* fdb) {
    if (!fdb)
        return Kdb_Okay;
    std::vector<KdbBlock*> blocks;
    kdb_sBlockCollect(fdb->store, blocks, Kdbs_Parse);
    kdb_sBlockCollect(fdb->store, blocks, Kdbs_ParseSystem);
    int status = Kdb_Okay;
    for (KdbBlock* block : blocks) {
        KdbRawFileHeader fileHeader;
        KdbRawHeader header;
        // A block whose headers do not hold together gets no record; the
        // rest of the database stays usable and the status tells.
        int result = kdb_rFileHeaderRead(block, fileHeader);
        // A header that reads but fails the version check still reaches the second header read
        // below.
        if (result == Kdb_Okay)
            result = kdb_rFileVersionCheck(fileHeader, fdb->store);
        // Only the first failure is kept in status; later ones are dropped.
        if (status == Kdb_Okay)
            status = result;
        // Only Kdb_DBCorrupt skips the block at this point; any other failure is reported but the
        // block may still get a record.
        if (result == Kdb_DBCorrupt)
            continue;
        result = kdb_rHeaderRead(fileHeader, block, header);
        if (result) {
            if (status == Kdb_Okay)
                status = result;
            continue;
        }
        kdb_fFileNew(fdb, block, fileHeader, header);
    }
    return status;
}

// The merged entities are freed first because they point into the file records that kdb_fDbFree
// destroys.
void kdb_fDbClose(KdbFdb* fdb) {
    if (!fdb)
        return;
    // Saved because kdb_fDbFree deletes fdb before the store is closed.
    KdbStore* store = fdb->store;
    if (hooks.entitiesFreeAll)
        hooks.entitiesFreeAll();
    kdb_fDbFree(fdb);
    kdb_sDbClose(store);
}

// Detaches each file from its project but does not free merged entities; kdb_fDbClose does that
// before calling here.
void kdb_fDbFree(KdbFdb* fdb) {
    if (!fdb)
        return;
    if (hooks.detachProject)
        for (KdbFile& file : fdb->files)
            hooks.detachProject(&file);
    delete fdb;
}

// When the store refuses to begin writing, updating stays false, so kdb_fFileStore and
// kdb_fFileDelete keep refusing.
int kdb_fUpdateBegin(KdbFdb* fdb) {
    if (!fdb)
        return Kdb_Okay;
    int status = kdb_sDbWriteBegin(fdb->store);
    if (status)
        return status;
    fdb->updating = true;
    fdb->notStored.clear();
    if (fdb->entitiesLoaded && hooks.entitiesLoadBegin)
        hooks.entitiesLoadBegin();
    return Kdb_Okay;
}

// The write status is returned only when linking succeeded; a link failure takes precedence.
int kdb_fUpdateEnd(KdbFdb* fdb) {
    if (!fdb)
        return Kdb_Okay;
    const int written = kdb_sDbWriteEnd(fdb->store);
    fdb->updating = false;
    if (!fdb->entitiesLoaded)
        return written;
    // Links only the files stored during the update, since the files already linked keep their
    // flag.
    int status = kdb_fDbLink(fdb);
    if (hooks.entitiesLoadEnd)
        hooks.entitiesLoadEnd();
    return status ? status : written;
}

// Sets entitiesLoaded before anything else so that Unlink and later updates treat records as
// linked from now on.
int kdb_fDbLoadEntities(KdbFdb* fdb) {
    if (!fdb)
        return Kdb_Okay;
    fdb->entitiesLoaded = true;
    if (hooks.entitiesFreeAll)
        hooks.entitiesFreeAll();
    // Freeing the merged entities unlinked every record, so every file is
    // linked again, decoded or not.
    for (KdbFile& file : fdb->files) {
        file.linked = false;
        for (KdbFEntity& record : file.entities)
            record.entity = nullptr;
    }
    if (hooks.entitiesLoadBegin)
        hooks.entitiesLoadBegin();
    int status = kdb_fDbLink(fdb);
    if (hooks.entitiesLoadEnd)
        hooks.entitiesLoadEnd();
    return status;
}

int kdb_fDbEnsureEntities(KdbFdb* fdb) {
    if (!fdb || fdb->entitiesLoaded)
        return Kdb_Okay;
    return kdb_fDbLoadEntities(fdb);
}

// Decodes and links every file that is neither linked nor corrupt; a file that fails to decode is
// marked corrupt by kdb_fFileDecode and skipped on later calls.
int kdb_fDbLink(KdbFdb* fdb) {
    if (!fdb)
        return Kdb_Okay;
    // The count of files to link makes the progress fraction; when it is zero the loop below never
    // calls Progress, so there is no division by zero.
    int count = 0;
    for (const KdbFile& file : fdb->files)
        if (!file.linked && !file.corrupt)
            count++;
    int status = Kdb_Okay;
    int done = 0;
    bool stopped = false;
    for (KdbFile& file : fdb->files) {
        if (file.linked || file.corrupt)
            continue;
        // Example: with four files to link, the third reports 2/4 = 0.5.
        if (Progress(file.absName.c_str(), static_cast<float>(done) / count)) {
            status = Kdb_UserAbort;
            stopped = true;
            break;
        }
        // A damaged file is left out and reported; the others still load.
        if (int decoded = kdb_fFileDecode(&file)) {
            // Each failing file overwrites status, so the last failure is the one returned.
            status = decoded;
            done++;
            continue;
        }
        if (hooks.entityLink)
            for (KdbFEntity& record : file.entities)
                hooks.entityLink(&record);
        file.linked = true;
        done++;
    }
    // afterLink runs only after a complete pass and only when language flag bit 16 is set.
    if (!stopped && (kdb_sDbLanguageFlags(fdb->store) & 16) && hooks.afterLink)
        hooks.afterLink(fdb);
    // Called even after an abort, so the progress hook always sees the closing calls.
    Progress(nullptr, 1.0f);
    Progress(nullptr, -1.0f);
    return status;
}

// A version change discards every parse block before the new version is written; when the delete
// fails, the old version stays.
int kdb_fDbUpdateVersion(KdbFdb* fdb) {
    if (!fdb)
        return Kdb_Okay;
    const uint32_t expected = kdb_fDbExpectedVersion(fdb);
    if (static_cast<uint32_t>(kdb_sDbVersion(fdb->store)) == expected)
        return Kdb_Okay;
    int status = kdb_fDbDeleteParseSnapshot(fdb);
    if (status)
        return status;
    return kdb_sDbSetVersion(fdb->store, static_cast<int>(expected));
}

// For V3 databases the time is the largest analysis time of the loaded files, 0 when there are
// none.
int kdb_fDbLastTime(KdbFdb* fdb) {
    if (!fdb)
        return 0;
    if (!kdb_sDbIsV3(fdb->store))
        return kdb_sDbLastTime(fdb->store);
    uint32_t last = 0;
    for (const KdbFile& file : fdb->files)
        last = std::max(last, file.analysisTime);
    return static_cast<int>(last);
}

int kdb_fDbSetLastTime(KdbFdb* fdb, int time) { return fdb ? kdb_sDbSetLastTime(fdb->store, time) : 0; }
int kdb_fDbSetVersion(KdbFdb* fdb, int version) { return fdb ? kdb_sDbSetVersion(fdb->store, version) : 0; }
int kdb_fDbVersion(KdbFdb* fdb) { return fdb ? kdb_sDbVersion(fdb->store) : 0; }
int kdb_fDbLanguage(KdbFdb* fdb) { return fdb ? kdb_sDbLanguage(fdb->store) : 0; }
int kdb_fDbLanguageFlags(KdbFdb* fdb) { return fdb ? kdb_sDbLanguageFlags(fdb->store) : 0; }
const char* kdb_fDbPath(KdbFdb* fdb) { return fdb ? kdb_sDbPath(fdb->store) : nullptr; }
KdbStore* kdb_fDbStore(KdbFdb* fdb) { return fdb ? fdb->store : nullptr; }
int kdb_fDbIsV3(KdbFdb* fdb) { return fdb ? kdb_sDbIsV3(fdb->store) : 0; }
int kdb_fDbIsMultiLanguage(KdbFdb* fdb) { return fdb ? kdb_sDbIsMultiLanguage(fdb->store) : 0; }
int kdb_fDbIsSingleLanguage(KdbFdb* fdb) { return fdb ? kdb_sDbIsSingleLanguage(fdb->store) : 0; }
int kdb_fDbIsReadonly(KdbFdb* fdb) { return fdb ? kdb_sDbCheckReadonly(fdb->store) : 0; }
int kdb_fDbIsUpdating(KdbFdb* fdb) { return fdb ? fdb->updating : 0; }
int kdb_fDbCount(KdbFdb* fdb) { return fdb ? static_cast<int>(fdb->files.size()) : 0; }

// Files are removed from the front until the list is empty; each one's records are unlinked and
// its table entries erased before the list element is destroyed.
int kdb_fDbDeleteParseSnapshot(KdbFdb* fdb) {
    if (!fdb)
        return Kdb_Okay;
    // The records of the deleted blocks go with them.
    while (!fdb->files.empty()) {
        KdbFile& file = fdb->files.front();
        Unlink(file);
        if (hooks.detachProject)
            hooks.detachProject(&file);
        fdb->byName.erase(file.name);
        fdb->byAbsName.erase(file.absName);
        fdb->files.pop_front();
    }
    return kdb_sDbDeleteParseSnapshot(fdb->store);
}

int kdb_fDbCreateSL(const char* path, int version, int dialect) {
    return kdb_sDbCreateSL(path, version, dialect);
}

int kdb_fDbCreateML(const char* path, int version, int languageFlags) {
    return kdb_sDbCreateML(path, version, languageFlags);
}

// The array is static: it is overwritten by the next call and ends with a null entry that the
// returned count leaves out.
int kdb_fDbFileEntities(KdbFdb* fdb, KdbEntity*** entities) {
    static std::vector<KdbEntity*> result;
    result.clear();
    if (fdb)
        for (KdbFile& file : fdb->files)
            if (file.own)
                result.push_back(file.own->entity);
    const int count = static_cast<int>(result.size());
    result.push_back(nullptr);
    if (entities)
        *entities = result.data();
    return count;
}

// A long-name match beats a short-name match in any file; both compare without regard to case.
KdbEntity* kdb_fDbLookupFileEntity(KdbFdb* fdb, const char* name) {
    if (!fdb || !name)
        return nullptr;
    KdbEntity* byLong = nullptr;
    KdbEntity* byShort = nullptr;
    // The list is walked from back to front and later matches overwrite earlier ones, so the file
    // nearest the front wins among equal matches.
    for (auto file = fdb->files.rbegin(); file != fdb->files.rend(); ++file) {
        KdbFEntity* own = file->own;
        if (!own)
            continue;
        if (strcasecmp(kdb_fFEntityLongname(own), name) == 0)
            byLong = own->entity;
        else if (own->name && strcasecmp(own->name, name) == 0)
            byShort = own->entity;
    }
    return byLong ? byLong : byShort;
}

// entities must hold count slots; each name is resolved as an absolute name, and slots of unknown
// files or files without an own record get null.
int kdb_fFileEntities(KdbFdb* fdb, int count, const char* const* names, KdbEntity** entities) {
    int found = 0;
    for (int i = 0; i < count; ++i) {
        KdbFile* file = kdb_fFileLookupAbs(fdb, names[i]);
        entities[i] = file && file->own ? file->own->entity : nullptr;
        if (entities[i])
            found++;
    }
    return found;
}

// Reads sample bytes of each file's data: every 4096th byte of its strings, the first byte of each
// owned string and the kind of every 102nd record.
void kdb_fDbTouch(KdbFdb* fdb) {
    if (!fdb)
        return;
    // volatile keeps the compiler from dropping the reads.
    volatile char sink = 0;
    for (const KdbFile& file : fdb->files) {
        for (size_t i = 0; i < file.strings.size(); i += 4096)
            sink = sink + file.strings[i];
        for (const std::string& text : file.ownStrings)
            if (!text.empty())
                sink = sink + text[0];
        for (size_t i = 0; i < file.entities.size(); i += 102)
            sink = sink + static_cast<char>(file.entities[i].kind);
    }
}

// Relative names resolve against the directory of the database path, or against the current
// directory when there is none.
std::string kdb_fAbsName(KdbFdb* fdb, const std::string& name) {
    namespace fs = std::filesystem;
    if (name.empty())
        return name;
    fs::path path(name);
    if (!path.is_absolute()) {
        const char* db = kdb_fDbPath(fdb);
        fs::path base = db ? fs::path(db).parent_path() : fs::current_path();
        path = base / path;
    }
    // Example: database "/p/x.kdb" and name "src/../a.c" give "/p/a.c"; "/p/dir/" becomes
    // "/p/dir", while "/" keeps its slash.
    std::string result = path.lexically_normal().string();
    if (result.size() > 1 && result.back() == '/')
        result.pop_back();
    return result;
}

// ---------------------------------------------------------------------------
// File level

KdbFile* kdb_fFileNew(KdbFdb* fdb, KdbBlock* block, const KdbRawFileHeader& fileHeader,
                      const KdbRawHeader& header) {
    if (!fdb)
        return nullptr;
    // The files live in a std::list, so the pointers kept in byName and byAbsName stay valid as
    // other files are added or erased.
    KdbFile& file = fdb->files.emplace_back();
    file.fdb = fdb;
    file.block = block;
    file.header = header;
    kdb_rLayout(header, file.layout);
    file.name = fileHeader.path;
    // The absolute name is derived here once; kdb_fFileLookupAbs normalises its argument the same
    // way so that the two match.
    file.absName = kdb_fAbsName(fdb, fileHeader.path);
    file.library = fileHeader.library;
    file.modTime = fileHeader.modTime;
    file.analysisTime = fileHeader.analysisTime;
    // A later record of the same name takes the table entry.
    fdb->byName[file.name] = &file;
    fdb->byAbsName[file.absName] = &file;
    return &file;
}

KdbBlock* kdb_fFileWriteBlock(KdbFdb* fdb, const std::vector<uint8_t>& payload, bool system) {
    if (!fdb)
        return nullptr;
    return kdb_sBlockCreate(fdb->store, payload.data(), static_cast<int>(payload.size()),
                            system ? Kdbs_ParseSystem : Kdbs_Parse);
}

// Fails with Kdb_DBUnableModify outside an update bracket.
int kdb_fFileStore(KdbFdb* fdb, KdbWFile& wfile) {
    if (!fdb || !fdb->updating)
        return Kdb_DBUnableModify;
    // The new block is written before the old record goes, so a write that
    // fails leaves the file's previous contents in place and readable.
    std::vector<uint8_t> payload;
    kdb_rWriteFile(wfile, payload);
    KdbBlock* block = kdb_fFileWriteBlock(fdb, payload, wfile.system);
    if (!block) {
        // The path is remembered in notStored, which kdb_fUpdateBegin clears.
        fdb->notStored.push_back(wfile.path);
        int status = kdb_sDbLastStatus(fdb->store);
        return status ? status : Kdb_DBUnableWrite;
    }
    KdbRawFileHeader fileHeader;
    KdbRawHeader header;
    // The new block is read back as a load would read it; if it does not read, it is freed and the
    // old file remains.
    int status = kdb_rFileHeaderRead(block, fileHeader);
    if (status == Kdb_Okay)
        status = kdb_rHeaderRead(fileHeader, block, header);
    if (status) {
        kdb_sBlockFree(block);
        return status;
    }
    // The old file is found by absolute path, so a record stored under a differently written name
    // of the same file still replaces it.
    if (KdbFile* old = kdb_fFileLookupAbs(fdb, wfile.path.c_str()))
        kdb_fFileDelete(old);
    kdb_fFileNew(fdb, block, fileHeader, header);
    return Kdb_Okay;
}

// Only during an update; a file no longer in the list is a no-op that returns Kdb_Okay.
int kdb_fFileDelete(KdbFile* file) {
    if (!file || !file->fdb->updating)
        return Kdb_DBUnableModify;
    KdbFdb* fdb = file->fdb;
    auto at = Find(fdb, file);
    if (at == fdb->files.end())
        return Kdb_Okay;
    Unlink(*file);
    // The status of freeing the block is the one returned, but the rest of the removal goes on
    // regardless.
    int status = kdb_sBlockFree(file->block);
    auto byName = fdb->byName.find(file->name);
    // An entry is erased only if it points at this file; a later file of the same name may own it.
    if (byName != fdb->byName.end() && byName->second == file)
        fdb->byName.erase(byName);
    auto byAbs = fdb->byAbsName.find(file->absName);
    if (byAbs != fdb->byAbsName.end() && byAbs->second == file)
        fdb->byAbsName.erase(byAbs);
    if (hooks.detachProject)
        hooks.detachProject(file);
    // Erasing destroys the KdbFile, so file must not be used after this line.
    fdb->files.erase(at);
    return status;
}

// Decoding happens once; a failure marks the file corrupt for good and every later call returns
// Kdb_DBCorrupt without reading again.
int kdb_fFileDecode(KdbFile* file) {
    if (!file || file->decoded)
        return Kdb_Okay;
    if (file->corrupt)
        return Kdb_DBCorrupt;
    // On failure the partial records and link names are cleared so no half-decoded record can be
    // linked.
    int status = kdb_rReadEntities(file);
    if (status) {
        file->corrupt = true;
        file->entities.clear();
        file->linknames.clear();
        return status;
    }
    file->decoded = true;
    // The file's own record is the first one decoded; a file with no records has none.
    file->own = file->entities.empty() ? nullptr : &file->entities.front();
    return Kdb_Okay;
}

// With a positive length exactly that many bytes are copied; with zero or a negative length the
// text is copied up to its terminator.
const char* kdb_fFileAllocString(KdbFile* file, const char* text, int length) {
    if (!file || !text)
        return nullptr;
    if (length > 0)
        file->ownStrings.emplace_back(text, static_cast<size_t>(length));
    else
        file->ownStrings.emplace_back(text);
    return file->ownStrings.back().c_str();
}

KdbFile* kdb_fFileLookup(KdbFdb* fdb, const char* name) {
    if (!fdb || !name)
        return nullptr;
    auto found = fdb->byName.find(name);
    return found == fdb->byName.end() ? nullptr : found->second;
}

// Normalises the name with kdb_fAbsName first, so relative names resolve against the database
// directory.
KdbFile* kdb_fFileLookupAbs(KdbFdb* fdb, const char* name) {
    if (!fdb || !name)
        return nullptr;
    auto found = fdb->byAbsName.find(kdb_fAbsName(fdb, name));
    return found == fdb->byAbsName.end() ? nullptr : found->second;
}

// Falls back to a base-name match, compared with case, from the most recently added file
// backwards.
KdbFile* kdb_fFileLookupName(KdbFdb* fdb, const char* name) {
    if (KdbFile* file = kdb_fFileLookupAbs(fdb, name))
        return file;
    if (!fdb || !name)
        return nullptr;
    for (auto file = fdb->files.rbegin(); file != fdb->files.rend(); ++file)
        if (BaseName(file->absName) == name)
            return &*file;
    return nullptr;
}

// Reattaching the same project does nothing; a different one first detaches the old project
// through the hook.
void kdb_fFileAttach(KdbFile* file, KdbPFile* project) {
    if (!file || file->project == project)
        return;
    if (file->project && hooks.detachProject)
        hooks.detachProject(file);
    file->project = project;
}

uint32_t kdb_fFileModTime(KdbFile* file) { return file ? file->modTime : 0; }

// Updates the in-memory time and writes it as 4 bytes at offset 9 of the file's block.
int kdb_fFileSetModTime(KdbFile* file, uint32_t time) {
    if (!file)
        return Kdb_Okay;
    file->modTime = time;
    uint8_t bytes[4];
    kdbio::Put(bytes, time, 4);
    return kdb_sBlockWrite(file->block, 9, 4, bytes);
}

uint32_t kdb_fFileAnalysisTime(KdbFile* file) { return file ? file->analysisTime : 0; }
KdbEntity* kdb_fFileOwnEntity(KdbFile* file) { return file && file->own ? file->own->entity : nullptr; }
const char* kdb_fFileLibrary(KdbFile* file) { return file ? file->library.c_str() : nullptr; }
const char* kdb_fFileAbsName(KdbFile* file) { return file ? file->absName.c_str() : nullptr; }
int kdb_fFileIsSystem(KdbFile* file) { return file && kdb_sBlockKind(file->block) == Kdbs_ParseSystem; }
int kdb_fFileIsStandard(KdbFile* file) { return file && strcasecmp(file->library.c_str(), "Standard") == 0; }

// A file without records counts every line as active.
int kdb_fFileLineIsActive(KdbFile* file, int line) {
    if (!file || file->entities.empty())
        return 1;
    return kdb_rLineIsActive(&file->entities.front(), line);
}

int kdb_fFileExtensions(KdbFile* file, std::vector<int>& codes, std::vector<int>& lines) {
    return kdb_rExtensions(file, codes, lines);
}

int32_t kdb_fFEntityMetric(KdbFEntity* record, KdbMetric* metric) {
    return kdb_rEntityMetric(record, metric);
}

// ---------------------------------------------------------------------------
// Entity names within a file

namespace {

// Language bits whose names compare without case; ExactCase lists those compared byte for byte,
// and any other bit is in neither.
bool IgnoresCase(int languageBit) {
    return languageBit == 1 || languageBit == 8 || languageBit == 32 || languageBit == 64 ||
           languageBit == 128;
}

bool ExactCase(int languageBit) {
    return languageBit == 2 || languageBit == 4 || languageBit == 16;
}

// Order of the name table: the language's case rule, byte order otherwise.
int NameOrder(const char* a, const char* b, int languageBit) {
    return IgnoresCase(languageBit) ? strcasecmp(a, b) : std::strcmp(a, b);
}

std::string Lower(const char* text) {
    std::string lower(text);
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

// Known file kinds: their names compare without regard to case.
bool IsFileKind(int kind) {
    return kdb_kIsFile(kind) && !kdb_kIsUnknown(kind);
}

}  // namespace

// Returns 0 for equal and 1 otherwise; a null name, or a language in neither case set, never
// compares equal.
int kdbNameCompare(const char* a, const char* b, int languageBit) {
    if (!a || !b)
        return 1;
    if (IgnoresCase(languageBit))
        return strcasecmp(a, b) == 0 ? 0 : 1;
    if (ExactCase(languageBit))
        return std::strcmp(a, b) == 0 ? 0 : 1;
    return 1;
}

// Built once per decoded file: one entry per named record, sorted by the language's name order and
// then by record address.
void kdb_fFileNameTable(KdbFile* file) {
    if (!file || !file->decoded || file->hasNameTable)
        return;
    const int language = file->header.language;
    auto& table = file->nameTable;
    for (KdbFEntity& record : file->entities) {
        if (!record.name)
            continue;
        table.emplace_back(record.name, &record);
        // File records without a '.' also get a lower-case entry when lowering changes the name,
        // so "Makefile" is found as "makefile" too.
        if (kdb_kIsFile(record.kind) && !std::strchr(record.name, '.')) {
            std::string lower = Lower(record.name);
            if (lower != record.name)
                table.emplace_back(kdb_fFileAllocString(file, lower.c_str(), 0), &record);
        }
    }
    std::sort(table.begin(), table.end(), [language](const auto& a, const auto& b) {
        int order = NameOrder(a.first, b.first, language);
        return order != 0 ? order < 0 : std::less<const KdbFEntity*>()(a.second, b.second);
    });
    file->hasNameTable = true;
}

namespace {

// The places of the candidates' references that name them in the text,
// ordered by line, then by rank.
std::vector<KdbNamePlace> NamePlaces(const std::vector<KdbFEntity*>& candidates) {
    std::vector<KdbNamePlace> places;
    // The few reference kinds of a file, each asked of its language once.
    std::vector<std::pair<int, bool>> linksLexeme;
    // Caches kdb_kLinksLexeme per reference kind, so each distinct kind is asked only once per
    // call.
    auto links = [&linksLexeme](int kind) {
        for (const auto& [known, answer] : linksLexeme)
            if (known == kind)
                return answer;
        linksLexeme.emplace_back(kind, kdb_kLinksLexeme(kind, 0) != 0);
        return linksLexeme.back().second;
    };
    for (KdbFEntity* candidate : candidates) {
        uint32_t count = 0;
        int status = 0;
        // The count comes back through count; a null result with a zero count gives an empty span.
        const KdbRawReference* references = kdb_rEntityRawReferences(candidate, &count, &status);
        for (const KdbRawReference& reference : std::span(references, count))
            if (links(reference.kind))
                places.push_back({reference.line, reference.column,
                                  static_cast<uint32_t>(places.size()), candidate});
    }
    // A stable sort by line keeps the places of one line in rank order, which NearestPlace depends
    // on.
    std::stable_sort(places.begin(), places.end(),
                     [](const KdbNamePlace& a, const KdbNamePlace& b) { return a.line < b.line; });
    return places;
}

// The place nearest to (line, column): the nearest line first; on the line
// itself the nearest column. Among equally near places the first in rank
// wins. Null when there are none.
const KdbNamePlace* NearestPlace(const std::vector<KdbNamePlace>& places, int line, int column) {
    const auto byLine = [](const KdbNamePlace& place, int at) { return place.line < at; };
    // at is the first place on or after the wanted line.
    const auto at = std::lower_bound(places.begin(), places.end(), line, byLine);
    if (at != places.end() && at->line == line) {
        const KdbNamePlace* best = nullptr;
        long bestColumn = 0;
        for (auto p = at; p != places.end() && p->line == line; ++p) {
            const long distance = std::labs(static_cast<long>(column) - p->column);
            // The strict comparison keeps the earliest place, the lowest rank, among equal column
            // distances.
            if (!best || distance < bestColumn) {
                best = &*p;
                bestColumn = distance;
            }
        }
        return best;
    }
    // The first place of the nearest line below and of the nearest above:
    // within a line the places are in rank order.
    const KdbNamePlace* below = nullptr;
    if (at != places.begin()) {
        const int belowLine = std::prev(at)->line;
        // lower_bound finds the first place of the line below, the one with the lowest rank on
        // that line.
        below = &*std::lower_bound(places.begin(), at, belowLine, byLine);
    }
    const KdbNamePlace* above = at != places.end() ? &*at : nullptr;
    if (!below || !above)
        return below ? below : above;
    const long down = static_cast<long>(line) - below->line;
    const long up = static_cast<long>(above->line) - line;
    if (down != up)
        return down < up ? below : above;
    return below->rank < above->rank ? below : above;
}

// The entity of the place nearest to (line, column), its line in *outLine;
// null when there are no places.
KdbEntity* NearestEntity(const std::vector<KdbNamePlace>& places, int line, int column, int* outLine) {
    const KdbNamePlace* best = NearestPlace(places, line, column);
    if (!best)
        return nullptr;
    if (outLine)
        *outLine = best->line;
    return best->record->entity;
}

}  // namespace

KdbEntity* kdb_fFileEntityLookup(const char* name, KdbFEntity* record, int line, int column,
                                 int* outLine) {
    if (!name || !record || !record->file)
        return nullptr;
    KdbFile* file = record->file;
    const int language = file->header.language;

    // The name table is used only when it has been built and the name holds no '.', ':', '/' or
    // '\\'; other names take the linear scan below.
    if (file->hasNameTable && !std::strpbrk(name, ".:/\\")) {
        // The candidates are a group of the name table: looked up in place,
        // their places kept per group (a file names the same entities many
        // times).
        const auto& table = file->nameTable;
        auto group = [&](const char* key) {
            // For a language in neither case set the group is empty, so the name is not found
            // through the table.
            if (!IgnoresCase(language) && !ExactCase(language))
                return std::pair(table.end(), table.end());
            auto at = std::lower_bound(table.begin(), table.end(), key,
                                       [language](const auto& entry, const char* k) {
                                           return NameOrder(entry.first, k, language) < 0;
                                       });
            auto end = at;
            while (end != table.end() && NameOrder(end->first, key, language) == 0)
                ++end;
            return std::pair(at, end);
        };
        auto known = file->nameGroups.find(std::string_view(name));
        if (known == file->nameGroups.end()) {
            auto [first, last] = group(name);
            // An empty group is tried once more with the name lowered, which reaches the
            // lower-case entries of file records.
            if (first == last)
                std::tie(first, last) = group(Lower(name).c_str());
            // The group is stored as table indices, an empty one too, so a repeated name skips the
            // search and a repeated miss answers null at once.
            known = file->nameGroups
                        .emplace(name, std::pair(static_cast<uint32_t>(first - table.begin()),
                                                 static_cast<uint32_t>(last - table.begin())))
                        .first;
        }
        const auto first = table.begin() + known->second.first;
        const auto last = table.begin() + known->second.second;
        if (first == last)
            return nullptr;
        if (last - first == 1 || line == 0)
            return first->second->entity;
        // Places are cached by the group's first index; only the first lookup of a group reads its
        // references.
        auto [at, added] = file->namePlaces.try_emplace(static_cast<size_t>(first - table.begin()));
        if (added) {
            std::vector<KdbFEntity*> candidates;
            candidates.reserve(static_cast<size_t>(last - first));
            for (auto entry = first; entry != last; ++entry)
                candidates.push_back(entry->second);
            at->second = NamePlaces(candidates);
        }
        return NearestEntity(at->second, line, column, outLine);
    }

    // Matches either the record's short name or its long name; no places are cached on this path.
    std::vector<KdbFEntity*> candidates;
    if (file->decoded) {
        for (KdbFEntity& r : file->entities) {
            auto equal = [&](const char* text) {
                if (!text)
                    return false;
                // Known file kinds compare without case in any language; other records follow
                // kdbNameCompare, which matches nothing for a language in neither case set.
                return IsFileKind(r.kind) ? strcasecmp(text, name) == 0
                                          : kdbNameCompare(text, name, language) == 0;
            };
            if (equal(r.name) || equal(r.longname))
                candidates.push_back(&r);
        }
    }
    if (candidates.empty())
        return nullptr;
    if (candidates.size() == 1 || line == 0)
        return candidates.front()->entity;
    // Returns null when no candidate has a reference that names it, since there is then no place.
    return NearestEntity(NamePlaces(candidates), line, column, outLine);
}

// ---------------------------------------------------------------------------
// File-entity records

const char* kdb_fFEntityName(KdbFEntity* r) { return r ? r->name : nullptr; }
// Falls back to the short name when the record has no long name.
const char* kdb_fFEntityLongname(KdbFEntity* r) { return r ? (r->longname ? r->longname : r->name) : nullptr; }
const char* kdb_fFEntityUniquename(KdbFEntity* r) { return r ? r->uniquename : nullptr; }
const char* kdb_fFEntityType(KdbFEntity* r) { return r ? r->type : nullptr; }
const char* kdb_fFEntityFreetext(KdbFEntity* r) { return r ? r->freetext : nullptr; }
int kdb_fFEntityKind(KdbFEntity* r) { return r ? r->kind : 0; }
void kdb_fFEntitySetKind(KdbFEntity* r, int kind) { if (r) r->kind = kind; }
uint32_t kdb_fFEntityRelationBits(KdbFEntity* r) { return r ? r->relationBits : 0; }
KdbFEntity* kdb_fFEntityParent(KdbFEntity* r) { return r ? r->parent : nullptr; }
KdbEntity* kdb_fFEntityEntity(KdbFEntity* r) { return r ? r->entity : nullptr; }
KdbEntity* kdb_fFEntityFileEntity(KdbFEntity* r) { return r ? kdb_fFileOwnEntity(r->file) : nullptr; }
int kdb_fFEntityLanguage(KdbFEntity* r) { return r && r->file ? r->file->header.language : 0; }

// The index is the record's position in its file's record array, found by pointer difference; 0
// for null or a record without a file.
int kdb_fFEntityIndex(KdbFEntity* r) {
    return r && r->file ? static_cast<int>(r - r->file->entities.data()) : 0;
}

// Null when the record has no entry in the file's link-name map.
const char* kdb_fFEntityLinkname(KdbFEntity* r) {
    if (!r || !r->file)
        return nullptr;
    auto found = r->file->linknames.find(r);
    return found == r->file->linknames.end() ? nullptr : found->second.c_str();
}

int kdb_fFileReferences(KdbFEntity* record, std::vector<KdbFReference>& references) {
    kdb_rEntityReferences(record, references);
    return static_cast<int>(references.size());
}

// Only the file's own record gives references, and then all references located in the file that
// match line and column; the vector is cleared first, so any other record gives 0 and an empty
// vector.
int kdb_fFileAllReferences(KdbFEntity* record, std::vector<KdbFReference>& references, int line,
                           int column) {
    references.clear();
    if (!record || !record->file || record->file->own != record)
        return 0;
    kdb_rFileReferences(record->file, references, line, column);
    return static_cast<int>(references.size());
}
