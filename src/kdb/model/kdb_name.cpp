/*
 * Builds the match names of C entities from their per-file records and resolves such names back to
 * entities. A name is the long name plus unique, category, parent and type parts, optionally
 * shortened to a digest. The file also classifies C functions as constructors, destructors or
 * operators and formats their parameter lists. It carries the per-language location rules, each of
 * which returns 0 with the file, line and column outs set, or 1 with them cleared. Every const
 * char* result lives in a function-local static buffer until the next call of the same function.
 */
#include "kdb/model/kdb_name.h"

#include "kdb/model/kdb_entity.h"
#include "kdb/model/kdb_fdb.h"
#include "kdb/model/kdb_kind.h"
#include "util/text/md5.h"
#include "util/memory/mem.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <strings.h>

namespace {

// Read by cEntityResolvename only. While false, every built name is returned in full, however
// long.
bool nameHashing = true;

// Moves the text into the caller's static buffer and returns its c_str, which stays valid until
// that buffer is next assigned.
const char* Keep(std::string& buffer, std::string text) {
    buffer = std::move(text);
    return buffer.c_str();
}

// The category marker of a C kind, appended to a long name.
const char* CategoryMarker(int kind) {
    // Categories 1 and 10 share "@T". Any category not listed adds no marker.
    switch (kdbKindCategory(kind)) {
    case 1: return "@T";
    case 2: return "@F";
    case 3: return "@X";
    case 5: return "@M";
    case 6: return "@N";
    case 7: return "@O";
    case 10: return "@T";
    default: return "";
    }
}

// The built match name of a C record; plain is set for non-static
// functions and global objects without a unique-name part.
std::string BuildName(KdbFEntity* record, bool& plain, int depth) {
    // Cleared first so that the early returns for files and linked externals leave the flag false.
    plain = false;
    const int kind = record->kind;
    // A file is named by its long name alone, with no markers, parent or type part.
    if (kdb_kIsFile(kind))
        return kdb_fFEntityLongname(record) ? kdb_fFEntityLongname(record) : "";
    if (kdb_kIsExternal(kind))
        if (const char* link = kdb_fFEntityLinkname(record))
            return link;
    const char* longname = kdb_fFEntityLongname(record);
    std::string text = longname ? longname : "";
    const char* unique = kdb_fFEntityUniquename(record);
    // The unique-name part follows "@E". When it is present the record is never plain, so a long
    // result can still be hashed.
    if (unique) {
        text += "@E";
        text += unique;
    }
    if (!unique && kdbIsKind(kind, "c ~static function,c ~static global object"))
        plain = true;
    else
        text += CategoryMarker(kind);
    const char* name = kdb_fFEntityName(record);
    // A member whose short name equals its long name carries no qualification. It gets its
    // parent's name appended, the same way locals and parameters do.
    const bool memberNamedAsLong =
        kdb_kIsMember(kind) && name && longname && std::strcmp(name, longname) == 0;
    KdbFEntity* parent = kdb_fFEntityParent(record);
    // The depth bound keeps a damaged parent chain from looping.
    if (parent && depth < 64 &&
        (kdbIsKind(kind, "c local,c parameter,c static ~function ~global,c unnamed") ||
         memberNamedAsLong)) {
        // The parent's own plain flag is discarded; only the top record's flag decides hashing.
        bool parentPlain = false;
        text += "@P";
        text += BuildName(parent, parentPlain, depth + 1);
    }
    // Typedefs and non-project macros always get "@Y", even when the record has no type text.
    if (kdbIsKind(kind, "c typedef,c macro ~project")) {
        text += "@Y";
        if (const char* type = kdb_fFEntityType(record))
            text += type;
    }
    return text;
}

// The first reference of a kind filter: 0 with the outs set, else 1.
int FirstReference(KdbEntity* entity, const char* filter, KdbEntity** file, int* line,
                   int* column) {
    // Only the first matching reference counts, because the loop returns on its first pass. On no
    // match the outs are left untouched for the caller to clear.
    for (const KdbReference& reference : kdb_eReferences(entity, filter, nullptr, false)) {
        if (file) *file = reference.file;
        if (line) *line = reference.line;
        if (column) *column = reference.column;
        return 0;
    }
    return 1;
}

int NotFound(KdbEntity** file, int* line, int* column) {
    if (file) *file = nullptr;
    if (line) *line = 0;
    if (column) *column = 0;
    return 1;
}

int Itself(KdbEntity* entity, KdbEntity** file, int* line, int* column) {
    if (file) *file = entity;
    if (line) *line = 1;
    if (column) *column = 0;
    return 0;
}

// A null entity is checked here before any reference is read. The chained Ada rules rely on this,
// since they pass FirstTarget results that may be null.
int Locate(KdbEntity* entity, const char* filter, KdbEntity** file, int* line, int* column) {
    if (!entity)
        return NotFound(file, line, column);
    if (FirstReference(entity, filter, file, line, column) == 0)
        return 0;
    return NotFound(file, line, column);
}

// The definein rules of the languages whose files answer for themselves
// unless unknown.
int DefineinUnlessUnknown(KdbEntity* entity, const char* filter, KdbEntity** file, int* line,
                          int* column) {
    // A file answers for itself unless its kind is unknown. Every other entity uses its first
    // reference matching the language's definein filter.
    const int kind = kdb_eKind(entity);
    if (entity && kdb_kIsFile(kind)) {
        if (kdb_kIsUnknown(kind))
            return NotFound(file, line, column);
        return Itself(entity, file, line, column);
    }
    return Locate(entity, filter, file, line, column);
}

// The entity named by the first matching reference, or null when there is none.
KdbEntity* FirstTarget(KdbEntity* entity, const char* filter) {
    for (const KdbReference& reference : kdb_eReferences(entity, filter, nullptr, false))
        return reference.entity;
    return nullptr;
}

// Bound of the walks up the declaration chain, so that a cycle cannot hang.
int EntityCount() {
    // Only the count out of kdb_elList is used. The loops below re-read it on every step.
    int count = 0;
    kdb_elList(nullptr, &count);
    return count;
}

}  // namespace

// Any nonzero value turns hashing on.
void cEntitySetNameHashing(int value) { nameHashing = value != 0; }

const char* cEntityResolvename(KdbFEntity* record) {
    static std::string buffer;
    if (!record)
        return nullptr;
    bool plain = false;
    std::string text = BuildName(record, plain, 0);
    // Hashing applies only to names of 18 or more characters that are not plain, not files and not
    // linked externals. For example, "count@Ppkg::module" (18 characters) becomes '#' followed by
    // md5Hex of it, while a 17-character name stays as built.
    if (nameHashing && text.size() >= 18 && !plain && !kdb_kIsFile(record->kind) &&
        !(kdb_kIsExternal(record->kind) && kdb_fFEntityLinkname(record)))
        text = md5Hex(text, 8).insert(0, 1, '#');
    return Keep(buffer, std::move(text));
}

const char* cEntityNameUnique(KdbFEntity* record) {
    static std::string buffer;
    // The resolved name sits in cEntityResolvename's buffer, so it is copied into text before
    // being kept in this function's own buffer.
    const char* name = cEntityResolvename(record);
    if (!name)
        return nullptr;
    std::string text = name;
    // Only non-static, non-member, resolved functions whose file path starts with '/' get "@file="
    // and that path. cEntityLookupByUnique splits this suffix off again.
    if (kdbIsKind(record->kind, "c function ~static ~member ~unresolved ~unknown") &&
        record->file && !record->file->absName.empty() && record->file->absName[0] == '/') {
        text += "@file=";
        text += record->file->absName;
    }
    return Keep(buffer, std::move(text));
}

KdbEntity* cEntityLookupByUnique(const char* text) {
    if (!text)
        return nullptr;
    const char* filePart = std::strstr(text, "@file=");
    // Only the part before the first "@file=" is looked up in the entity table.
    const std::string name = filePart ? std::string(text, filePart) : std::string(text);
    KdbEntity* first = kdb_etTableLookup(name.c_str());
    if (!filePart || !first)
        return first;
    // Skips the six characters of "@file=".
    const char* file = filePart + 6;
    KdbEntity* member = first;
    // Walks the ring of entities that share the looked-up name until it returns to the first. The
    // first one whose primary record's file matches the path, ignoring case, is returned. When
    // none matches the result is null.
    do {
        KdbFEntity* primary = kdb_ePrimary(member);
        if (primary && primary->file && strcasecmp(primary->file->absName.c_str(), file) == 0)
            return member;
        member = member->ring;
    } while (member != first);
    return nullptr;
}

int cEntityOverloads(KdbEntity* entity, KdbEntity*** entities) {
    static std::vector<KdbEntity*> result;
    result.clear();
    KdbEntity** others = nullptr;
    const int count = kdb_eOverloads(entity, &others);
    // Static non-member functions keep only the overloads that share this entity's parent. For
    // example, with 3 overloads of which one has another parent, the result holds 2 entries plus
    // the null and 2 is returned.
    const bool sameParent = kdbIsKind(kdb_eKind(entity), "c static function ~member") != 0;
    for (int i = 0; i < count; i++)
        if (!sameParent || kdb_eParent(others[i]) == kdb_eParent(entity))
            result.push_back(others[i]);
    // The array is null-terminated and returned without that terminator in the count. It stays
    // valid until the next call.
    result.push_back(nullptr);
    if (entities)
        *entities = result.data();
    return static_cast<int>(result.size()) - 1;
}

char* cEntityParameters(KdbEntity* entity, const void* withNames) {
    std::string text;
    const int kind = kdb_eKind(entity);
    if (kdbIsKind(kind, "c macro functional")) {
        const char* free = kdb_eEntityFreetext(entity, 4);
        text = free ? free : "";
    } else if (kdbIsKind(kind, "c unresolved")) {
        const char* free = kdb_eEntityFreetext(entity, 4);
        // The free text lists types separated by ','. A ';' starts a name that runs to the next
        // ',' or '=' and is kept only when withNames is set; '=' itself is dropped. For example,
        // "int;a,char*;b" yields "int a,char*b" with names, after the final pass removes the space
        // after '*', and "int,char*" without.
        for (const char* p = free ? free : ""; *p;) {
            if (*p == ',') {
                text += *p++;
            } else if (*p == ';') {
                const char* end = p + 1 + std::strcspn(p + 1, ",=");
                if (withNames) {
                    text += ' ';
                    text.append(p + 1, end);
                }
                p = end;
            } else if (*p == '=') {
                p++;
            } else {
                const size_t run = std::strcspn(p, ",;=");
                text.append(p, run);
                p += run;
            }
        }
    } else {
        bool first = true;
        // Other functions list the parameters they define in reference order. "..." is written as
        // is, and a name is added after the type only when names are requested and the parameter
        // is not unnamed.
        for (const KdbReference& reference :
             kdb_eReferences(entity, "c define", "c parameter", true)) {
            if (!first)
                text += ',';
            first = false;
            const char* name = kdb_eName(reference.entity);
            if (name && std::strcmp(name, "...") == 0) {
                text += "...";
                continue;
            }
            if (const char* type = kdb_eType(reference.entity))
                text += type;
            if (withNames && name && !kdbIsKind(kdb_eKind(reference.entity), "c unnamed")) {
                text += ' ';
                text += name;
            }
        }
    }
    // Removes every space that follows a '*', so "char * p" becomes "char *p".
    for (size_t at; (at = text.find("* ")) != std::string::npos;)
        text.erase(at + 1, 1);
    // The result is a memString copy, not a static buffer.
    return memString(text.c_str(), "cEntityParameters");
}

int cEntityIsFunction(KdbEntity* entity) {
    return kdbIsKind(kdb_eKind(entity), "c function") ? 1 : 0;
}

int cEntityIsPlainFunction(KdbEntity* entity) {
    // Assembler functions, constructors, destructors and operators are all excluded.
    return entity && kdbIsKind(kdb_eKind(entity), "c function ~asm") &&
                   !cEntityIsConstructor(entity) && !cEntityIsDestructor(entity) &&
                   !cEntityIsOperator(entity)
               ? 1
               : 0;
}

int cEntityIsConstructor(KdbEntity* entity) {
    const int kind = kdb_eKind(entity);
    // A constructor is a category-3 member whose name equals its parent's name.
    if (!entity || !kdb_kIsMember(kind) || kdbKindCategory(kind) != 3)
        return 0;
    const char* name = kdb_eName(entity);
    const char* parent = kdb_eName(kdb_eParent(entity));
    return name && parent && std::strcmp(name, parent) == 0 ? 1 : 0;
}

int cEntityIsDestructor(KdbEntity* entity) {
    const int kind = kdb_eKind(entity);
    const char* name = kdb_eName(entity);
    return entity && kdb_kIsMember(kind) && kdbKindCategory(kind) == 3 && name && name[0] == '~'
               ? 1
               : 0;
}

int cEntityIsImplicit(KdbEntity* entity) {
    return entity && kdbIsKind(kdb_eKind(entity), "implicit") ? 1 : 0;
}

int cEntityIsOperatorName(const char* name) {
    if (!name || std::strncmp(name, "operator", 8) != 0)
        return 0;
    const unsigned char ninth = static_cast<unsigned char>(name[8]);
    // "operator" must be followed by something that cannot continue an identifier. "operator+" and
    // a bare "operator" (ninth character '\0') count, but "operator_x" does not.
    return std::isalpha(ninth) || ninth == '_' || ninth == '$' ? 0 : 1;
}

int cEntityIsOperator(KdbEntity* entity) {
    const char* name = kdb_eName(entity);
    // Unlike cEntityIsOperatorName, this needs a space after "operator", so "operator+" written
    // without the space gives 0 here. The new and delete forms, array versions included, are
    // excluded.
    if (!name || std::strncmp(name, "operator ", 9) != 0)
        return 0;
    if (std::strcmp(name, "operator new") == 0 || std::strcmp(name, "operator delete") == 0)
        return 0;
    for (const char* prefix : {"operator new[", "operator new [", "operator delete[",
                               "operator delete ["})
        if (std::strncmp(name, prefix, std::strlen(prefix)) == 0)
            return 0;
    return 1;
}

// ---------------------------------------------------------------------------
// Location rules

int entityDeclarein(KdbEntity* entity, KdbEntity** file, int* line, int* column) {
    const int kind = kdb_eKind(entity);
    if (entity && kdb_kIsFile(kind)) {
        // Unknown and unresolved files have no declaration; any other file answers for itself.
        if (kdb_kIsUnknown(kind) || kdb_kIsUnresolved(kind))
            return NotFound(file, line, column);
        return Itself(entity, file, line, column);
    }
    return Locate(entity, "declarein", file, line, column);
}

int cEntityDeclarein(KdbEntity* entity, KdbEntity** file, int* line, int* column) {
    // Only C members are located; anything else gives NotFound.
    if (!entity || !kdb_kIsMember(kdb_eKind(entity)) || kdb_eLanguage(entity) != KDB_LANG_C)
        return NotFound(file, line, column);
    return Locate(entity, "declarein", file, line, column);
}

int entityDefinein(KdbEntity* entity, KdbEntity** file, int* line, int* column) {
    const int kind = kdb_eKind(entity);
    if (entity && kdb_kIsFile(kind)) {
        const char* longname = kdb_eLongname(entity);
        // An unknown file still answers for itself when its long name is an absolute path starting
        // with '/'.
        if (kdb_kIsUnknown(kind) && !(longname && longname[0] == '/'))
            return NotFound(file, line, column);
        return Itself(entity, file, line, column);
    }
    return Locate(entity, "definein", file, line, column);
}

int javaEntityDefinein(KdbEntity* e, KdbEntity** f, int* l, int* c) {
    return DefineinUnlessUnknown(e, "java definein", f, l, c);
}
int pasEntityDefinein(KdbEntity* e, KdbEntity** f, int* l, int* c) {
    return DefineinUnlessUnknown(e, "pascal definein", f, l, c);
}
int jovEntityDefinein(KdbEntity* e, KdbEntity** f, int* l, int* c) {
    return DefineinUnlessUnknown(e, "jovial definein", f, l, c);
}
int ftnEntityDefinein(KdbEntity* e, KdbEntity** f, int* l, int* c) {
    // Fortran leaves out "inc" definein references.
    return DefineinUnlessUnknown(e, "fortran definein ~inc", f, l, c);
}

int entityDefineinFile(KdbEntity* entity, KdbEntity** file, int* line, int* column) {
    // Any file answers for itself here, even an unknown one.
    if (entity && kdb_kIsFile(kdb_eKind(entity)))
        return Itself(entity, file, line, column);
    return Locate(entity, "definein", file, line, column);
}

int adaEntityDeclarein(KdbEntity* e, KdbEntity** f, int* l, int* c) {
    // The plain rule excludes each qualified variant, and each of the functions below selects
    // exactly one of them.
    return Locate(e, "declarein ~body ~instance ~private ~spec ~stub ~incomplete", f, l, c);
}
int adaEntityDeclareinBody(KdbEntity* e, KdbEntity** f, int* l, int* c) {
    return Locate(e, "declarein body", f, l, c);
}
int adaEntityDeclareinSpec(KdbEntity* e, KdbEntity** f, int* l, int* c) {
    return Locate(e, "declarein spec", f, l, c);
}
int adaEntityDeclareinPrivate(KdbEntity* e, KdbEntity** f, int* l, int* c) {
    return Locate(e, "declarein private", f, l, c);
}
int adaEntityDeclareinStub(KdbEntity* e, KdbEntity** f, int* l, int* c) {
    return Locate(e, "declarein stub", f, l, c);
}
int adaEntityDeclareinIncomplete(KdbEntity* e, KdbEntity** f, int* l, int* c) {
    return Locate(e, "declarein incomplete", f, l, c);
}
int adaEntityDeclareinInstance(KdbEntity* e, KdbEntity** f, int* l, int* c) {
    return Locate(e, "declarein instance", f, l, c);
}

int adaEntityInstanceofCopy(KdbEntity* e, KdbEntity** f, int* l, int* c) {
    // Locates the generic named by the first "instanceof copy" reference. When there is no such
    // generic, Locate receives null and reports NotFound.
    KdbEntity* generic = FirstTarget(e, "instanceof copy");
    return Locate(generic, "declarein ~body ~private ~spec ~stub ~incomplete", f, l, c);
}
int adaEntityInstanceofBody(KdbEntity* e, KdbEntity** f, int* l, int* c) {
    return adaEntityDeclareinBody(FirstTarget(e, "instanceof"), f, l, c);
}
int adaEntityInstanceofSpec(KdbEntity* e, KdbEntity** f, int* l, int* c) {
    return adaEntityDeclareinSpec(FirstTarget(e, "instanceof"), f, l, c);
}

int entityTopDeclarein(KdbEntity* entity, KdbEntity** top) {
    KdbEntity* at = entity;
    // Bounded by the entity count, so a cycle of declarations cannot hang.
    for (int steps = 0; at && steps <= EntityCount() + 1; steps++) {
        KdbEntity* up = FirstTarget(at, "declarein ~file");
        if (!up)
            break;
        at = up;
    }
    if (top)
        *top = at;
    return at ? 0 : 1;
}

int adaEntityEnclosingUnit(KdbEntity* entity, KdbEntity** unit) {
    KdbEntity* at = entity;
    for (int steps = 0; at && steps <= EntityCount() + 1; steps++) {
        // The entity itself is tested first, so an Ada unit is its own enclosing unit.
        if (kdbIsKind(kdb_eKind(at),
                      "ada entry,ada function,ada package,ada procedure,ada protected,ada task")) {
            if (unit)
                *unit = at;
            return 0;
        }
        at = FirstTarget(at, "declarein ~file");
    }
    if (unit)
        *unit = nullptr;
    return 1;
}

int entityDeclareinLine(KdbEntity* entity, KdbEntity* fileEntity, int line, KdbEntity** scope) {
    KdbEntity* best = nullptr;
    int bestLine = 0;
    KdbEntity* at = entity;
    for (int steps = 0; at && steps <= EntityCount() + 1; steps++) {
        for (const KdbReference& reference :
             kdb_eReferences(at, "declarein file", nullptr, false)) {
            if (reference.file != fileEntity)
                continue;
            if (reference.line <= line && reference.line > bestLine) {
                best = at;
                bestLine = reference.line;
            }
        }
        at = FirstTarget(at, "declarein ~file");
    }
    if (scope)
        *scope = best;
    return best ? 0 : 1;
}
