// The C/C++ information view (tag "C++"): the sections of every C and C++
// entity, from its title and full name through its members, parameters,
// calls and callers to its references and metrics.
#include "infoview/cinfo.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "infoview/infoview.h"
#include "infoview/infoview_common.h"
#include "infoview/infoview_parts.h"
#include "kdb/kdb.h"
#include "kdb/model/kdb_entity.h"
#include "kdb/model/kdb_kind.h"
#include "kdb/model/kdb_library.h"
#include "kdb/model/kdb_name.h"
#include "kdb/model/kdb_ref.h"
#include "lang/kinds/lang_c_kinds.h"
#include "util/system/fil.h"
#include "util/containers/ls.h"
#include "util/text/str.h"

namespace {

// Section table registered by cinfoInit under the tag "C++", with its row count taken from sizeof.
// Each key the builders below pass to infoListSection or infoLabelField is "C++ " followed by one
// of these names, such as "C++ Calls" or "C++ Public Functions". A new section therefore needs
// both a row here and a matching key in a builder.
const InfoSectionRow kSections[] = {
    {"Bases", 513, 1, 0, 0},
    {"Base Classes", 545, 1, 0, 0},
    {"Called By", 4211370, 1, 0, 1},
    {"Calls", 4211370, 1, 0, 1},
    {"Defined As", 0, 0, 0, 0},
    {"Defined In", 2, 0, 0, 0},
    {"Derived Classes", 4194849, 1, 0, 0},
    {"Enumerators", 37749280, 1, 0, 0},
    {"Exceptions Allowed", 0, 1, 0, 0},
    {"Exceptions Thrown", 0, 1, 0, 0},
    {"External Files Used", 4194816, 1, 0, 0},
    {"External Functions Used", 4194849, 1, 0, 0},
    {"External Macros Used", 4194848, 1, 0, 0},
    {"External Types Used", 4194849, 1, 0, 0},
    {"External Variables Used", 4194849, 1, 0, 0},
    {"Externals Used", 0, 1, 0, 0},
    {"Friends", 4194986, 1, 0, 0},
    {"Fullname", 0, 0, 0, 0},
    {"Global", 0, 1, 0, 0},
    {"Global Constants", 4198944, 1, 0, 0},
    {"Global Functions", 4194986, 1, 0, 0},
    {"Global Macros", 4194848, 1, 0, 0},
    {"Global Types", 4198944, 1, 0, 0},
    {"Global Variables", 4198945, 1, 0, 0},
    {"Globals Used", 4194849, 1, 0, 0},
    {"Includebys", 4194848, 1, 0, 1},
    {"Includes", 4194848, 1, 0, 1},
    {"Library", 2, 0, 0, 0},
    {"Local", 0, 1, 0, 0},
    {"Local Constants", 4198944, 1, 0, 0},
    {"Local Defined In", 16386, 0, 0, 0},
    {"Local Functions", 4194986, 1, 0, 0},
    {"Local Function-Static Variables", 4198930, 1, 0, 0},
    {"Local Labels", 4194848, 1, 0, 0},
    {"Local Macros", 4194848, 1, 0, 0},
    {"Local Types", 4198944, 1, 0, 0},
    {"Local Variables", 4198944, 1, 0, 0},
    {"Member Functions", 648, 1, 0, 0},
    {"Member Namespaces", 512, 1, 0, 0},
    {"Member Types", 4608, 1, 0, 0},
    {"Member Variables", 4608, 1, 0, 0},
    {"Members", 0, 1, 0, 0},
    {"Metrics", 0, 1, 0, 0},
    {"Overrides", 513, 1, 0, 0},
    {"Overridden By", 513, 1, 0, 0},
    {"Overloads", 16516, 1, 0, 0},
    {"Parameters", 4096, 1, 1, 0},
    {"Private Functions", 648, 1, 0, 0},
    {"Protected Functions", 648, 1, 0, 0},
    {"Public Functions", 648, 1, 0, 0},
    {"Private Members", 0, 1, 0, 0},
    {"Protected Members", 0, 1, 0, 0},
    {"Public Members", 0, 1, 0, 0},
    {"Private Objects", 4608, 1, 0, 0},
    {"Protected Objects", 4608, 1, 0, 0},
    {"Public Objects", 4608, 1, 0, 0},
    {"Private Types", 4608, 1, 0, 0},
    {"Protected Types", 4608, 1, 0, 0},
    {"Public Types", 4608, 1, 0, 0},
    {"References", 4457498, 1, 0, 0},
    {"Return Type", 0, 0, 0, 0},
    {"Same Name", 16516, 1, 0, 0},
    {"Title", 0, 0, 0, 0},
    {"Type", 0, 0, 0, 0},
    {"Value", 0, 0, 0, 0},
};

// Metric names shared by cinfoMetricsSection and cinfoMetricsList. Both pass this array with a
// count derived from sizeof, so a row added here shows in both places without any other change.
const InfoMetricRow kMetrics[] = {
    {"CountLine", nullptr},         {"CountLineCode", nullptr},
    {"CountLineComment", nullptr},  {"CountLineInactive", nullptr},
    {"PercentComment", nullptr},    {"CountDeclModule", nullptr},
    {"Cyclomatic", nullptr},        {"CountDeclInstanceMethod", nullptr},
    {"PercentLackOfCohesion", nullptr}, {"CountClassCoupled", nullptr},
    {"CountDeclMethodAll", nullptr},
};

// The user bit of an entry that stands for a virtual call.
constexpr int kVirtualEntry = 1;

// Turns a null C string into "" so that std::string constructors and strstr below never receive
// null.
const char* text(const char* t) { return t ? t : ""; }

int kindOf(KdbEntity* e) { return kdbEntityKind(e); }
// kinds is a comma-separated kind filter in the same syntax as the literals used throughout, such
// as "static function ~member"; a nonzero result from infoEntityIsKind counts as a match.
bool isKind(KdbEntity* e, const char* kinds) { return infoEntityIsKind(e, kinds) != 0; }

// Every builder and fetch in this file starts from this entity, and each one repeats the lookup
// instead of caching it.
KdbEntity* viewed(InfoField* field) { return infoFieldEntity(field, 1); }



// The defining file of an entity, or NULL.
KdbEntity* definingFile(KdbEntity* entity) {
    // entityDefinein reports success with 0. On any other result, or when it leaves file
    // untouched, callers get null.
    KdbEntity* file = nullptr;
    return entityDefinein(entity, &file, nullptr, nullptr) == 0 ? file : nullptr;
}

// Filters of the reference expander, parsed once for the process.
KdbKindList* forwardKinds() {
    // Parsed on the first call and then kept in a function-local static for the life of the
    // process. cinfoFieldsRefs uses this list to decide that a reference of one of these kinds
    // points at its own entity.
    static KdbKindList* list = kdbKindListParse(
        "base,call,declare,define,exception allow,exception catch,exception throw,friend,"
        "include,modify,use,set");
    return list;
}
KdbKindList* inverseKinds() {
    // The "by" forms of the kinds above. With one of these, cinfoFieldsRefs makes the viewed
    // entity the target of a full-reference entry instead of the listed one.
    static KdbKindList* list = kdbKindListParse(
        "callby,declarein,definein,derive,exception allowby,exception catchby,"
        "exception throwby,friendby,includeby,modifyby,setby,typedby,useby");
    return list;
}

// The references of the field's entity (or of the viewed file) filtered,
// sorted and expanded into entries.
enum Source { EntityRefs, FileRefs };
// Returns null when the source gives no reference list at all. Otherwise infoFilterRefs keeps the
// given reference and entity kinds, with unique passed through unchanged. The array is handed on
// to sortAndExpand, and cinfoFieldsRefs frees it.
KdbReference** listRefs(InfoField* field, Source source, const char* refKinds,
                        const char* entityKinds, int unique) {
    KdbReference** all =
        source == FileRefs ? infoFieldFileRefs(field) : infoFieldEntityRefs(field);
    if (!all) return nullptr;
    return infoFilterRefs(all, refKinds, entityKinds, unique);
}

// Sorts the array in place by the field's "Sort" option, then gives it to cinfoFieldsRefs, which
// takes it over. A null or empty array yields null, which leaves the section empty. showKind
// prefixes each entry with its reference kind, and byScope names the reference's scope instead of
// its file in full-reference entries.
InfoField** sortAndExpand(InfoField* field, KdbReference** refs, InfoFetch fetch, int showKind = 0,
                          int byScope = 0) {
    cinfoSortRefs(field, refs);
    return cinfoFieldsRefs(field, fetch, refs, showKind, byScope);
}

// --- Title, full name and the one-line sections

const char* titleLabel(KdbEntity* e) {
    const int kind = kindOf(e);
    struct Row {
        const char* kinds;
        const char* label;
    };
    // The first matching row wins. Each explicit row therefore sits before the plain row of the
    // same access, so an explicit public constructor gets "Explicit Public Constructor" and not
    // the plain label.
    static const Row kConstructors[] = {
        {"public explicit", "Explicit Public Constructor"},
        {"public", "Public Constructor"},
        {"private explicit", "Explicit Private Constructor"},
        {"private", "Private Constructor"},
        {"protected explicit", "Explicit Protected Constructor"},
        {"protected", "Protected Constructor"},
    };
    static const Row kDestructors[] = {
        {"public", "Public Destructor"},
        {"private", "Private Destructor"},
        {"protected", "Protected Destructor"},
    };
    if (cEntityIsConstructor(e)) {
        // Implicitness is tested before access, so an implicit constructor gets this label
        // whatever its access.
        if (cEntityIsImplicit(e)) return "Implicit Constructor";
        for (const Row& row : kConstructors)
            if (infoIsKind(kind, row.kinds)) return row.label;
    } else if (cEntityIsDestructor(e)) {
        if (cEntityIsImplicit(e)) return "Implicit Destructor";
        for (const Row& row : kDestructors)
            if (infoIsKind(kind, row.kinds)) return row.label;
    }
    // Every other entity, including a constructor or destructor whose kind matches no row, falls
    // back to the name of its kind.
    return kdbKindName(kind);
}

// Builds the title as the label, a blank and the entity's name linked to the entity, for example
// "Public Constructor X".
void buildTitle(InfoField* field) {
    KdbEntity* e = viewed(field);
    infoTokenAdd(field, InfoTokenLabel, titleLabel(e), nullptr);
    infoTokenAdd(field, InfoTokenText, " ", nullptr);
    infoTokenAdd(field, InfoTokenEntity, kdbEntityName(e), e);
    // Only null stored text is tested here, so a macro whose free text 4 is present but empty
    // still gets "()". That is the same text fetchParameters splits into the macro's parameters.
    if (cKindIsMacro(kindOf(e)) && kdbEntityFreetext(e, 4))
        infoTokenAdd(field, InfoTokenText, "()", nullptr);
}

const char* fullnameText(KdbEntity* e) {
    // In publishing mode a file shows its relative name when it has one; every other entity shows
    // its long name. cinfoRoot compares the result with the short name to decide whether a
    // Fullname row appears at all.
    if (kdbPublishingMode() && isKind(e, "file") && kdbEntityRelname(e))
        return kdbEntityRelname(e);
    return kdbEntityLongname(e);
}

// Shows the defining file by long or short name, depending on the Fullname option. cinfoRoot adds
// this section only when a defining file exists, is not the entity itself, and the entity is
// neither a local nor a parameter.
void buildDefinedIn(InfoField* field) {
    KdbEntity* file = definingFile(viewed(field));
    infoTokenAdd(field, InfoTokenLabel, "Defined in: ", nullptr);
    infoTokenAdd(field, InfoTokenEntity,
                 infoOptionFullname(field) ? kdbEntityLongname(file) : kdbEntityName(file), file);
}

const char* libraryName(KdbEntity* file) {
    return kdbLibraryName(kdbEntityLibrary(file));
}

// With the Fullname option the library name is shown whole; otherwise filNameBase trims it to its
// base name. The token links to the defining file and not to the library.
void buildLibrary(InfoField* field) {
    KdbEntity* file = definingFile(viewed(field));
    const char* name = libraryName(file);
    infoTokenAdd(field, InfoTokenLabel, "Library: ", nullptr);
    infoTokenAdd(field, InfoTokenEntity, infoOptionFullname(field) ? name : filNameBase(name),
                 file);
}

// Used only for locals and parameters. They name their parent entity instead of a file, either as
// a dotted full name with linked parts or as the plain name, followed by the parent's defining
// file when the DefnFile option asks for it.
void buildLocalDefinedIn(InfoField* field) {
    KdbEntity* parent = kdbEntityParent(viewed(field));
    infoTokenAdd(field, InfoTokenLabel, "Defined in: ", nullptr);
    if (infoOptionFullname(field))
        cinfoTokensFullname(field, parent, kdbEntityLongname(parent));
    else
        infoTokenAdd(field, InfoTokenEntity, kdbEntityName(parent), parent);
    cinfoTokensDefnFileSuffix(field, parent);
}

// Null and "" both count as having no text.
bool hasText(const char* t) { return t && *t; }

// --- Parameter texts

struct Piece {
    // The text before the delimiter that ends the piece: a parameter's type in a stored parameter
    // list.
    std::string text;
    // The text after a ';' up to the next ',' or '='. named is set whenever a ';' was seen, even
    // if the name turns out empty.
    std::string name;
    bool named = false;
};

// Pieces of a stored parameter text: a piece ends at ',', ';' or '='; a ';'
// is followed by the name up to the next ',' or '='; the scan goes on after
// that delimiter (one '=' and then one ',' skipped).
std::vector<Piece> parameterPieces(const char* stored) {
    // Null stored text yields no pieces, while "" yields one piece with empty text. As a trace,
    // "int;a,char*" gives ("int", named "a"), then the ',' is skipped, then ("char*", unnamed). A
    // trailing delimiter, as in "int,", leaves an empty last piece.
    std::vector<Piece> pieces;
    if (!stored) return pieces;
    const std::string t(stored);
    size_t at = 0;
    while (true) {
        Piece piece;
        size_t end = t.find_first_of(",;=", at);
        // A length of npos takes the rest of the string; otherwise the piece stops just before the
        // delimiter.
        piece.text = t.substr(at, end == std::string::npos ? end : end - at);
        if (end != std::string::npos && t[end] == ';') {
            const size_t nameEnd = t.find_first_of(",=", end + 1);
            piece.name = t.substr(end + 1, nameEnd == std::string::npos ? nameEnd : nameEnd - end - 1);
            piece.named = true;
            end = nameEnd;
        }
        pieces.push_back(piece);
        if (end == std::string::npos) break;
        at = end;
        // Skips at most one '=' and then at most one ',' before the next piece begins.
        if (t[at] == '=') ++at;
        if (at < t.size() && t[at] == ',') ++at;
    }
    return pieces;
}

// Null input gives a single empty part, and so does "". Both callers test for text first, so they
// never list that empty part. For example, "a,b" gives "a" and "b".
std::vector<std::string> splitAt(const char* stored, char separator) {
    std::vector<std::string> parts;
    const std::string t(text(stored));
    for (size_t at = 0;;) {
        const size_t end = t.find(separator, at);
        parts.push_back(t.substr(at, end == std::string::npos ? end : end - at));
        if (end == std::string::npos) break;
        at = end + 1;
    }
    return parts;
}

// "(" the parameter types ")"; a parameter named "..." shows as "..." with
// dots, else adds nothing.
void parameterTokens(InfoField* field, KdbEntity* entity, bool dots);

// A leaf entry under parent: it has no fetch callback, so it can never be unfolded.
InfoField* textEntry(InfoField* parent, int kind, const char* t) {
    InfoField* entry = infoField(parent, nullptr, nullptr);
    infoTokenAdd(entry, kind, t, nullptr);
    return entry;
}

// The parameter entities of a subprogram, in reference order.
KdbReference** parameterRefs(InfoField* field, KdbEntity* e) {
    KdbReference** all = nullptr;
    infoViewEntityRefs(field, e, &all);
    // Keeps one reference per parameter entity (unique 1). The caller owns the result:
    // fetchParameters and parameterTokens both free it.
    return infoFilterRefs(all, "declare,define", "parameter", 1);
}

bool endsWithPointer(const std::string& t) {
    // True when the type text ends in '*', '&' or ']'. The parameter name then follows without a
    // blank, so "char*" and "p" read "char*p" while "int" and "n" read "int n".
    return !t.empty() && std::strchr("*&]", t.back());
}

// Cases are tried in order. Macros list their stored text split at commas, or "none". Resolved
// subprograms list their parameter entities through the reference expander. Asm functions get
// nothing, an unknown member gets "unknown", and anything resolved, empty or "void" gets "none".
// Only an unresolved function with stored text is parsed into pieces.
InfoField** fetchParameters(InfoField* field) {
    KdbEntity* e = viewed(field);
    Ls* list = nullptr;
    if (isKind(e, "macro")) {
        const char* stored = kdbEntityFreetext(e, 4);
        if (!hasText(stored)) {
            infoFieldsAdd(&list, textEntry(field, InfoTokenNote, "none"));
        } else {
            for (const std::string& part : splitAt(stored, ','))
                infoFieldsAdd(&list, textEntry(field, InfoTokenText, part.c_str()));
        }
        return infoFieldsList(list);
    }
    KdbReference** params = parameterRefs(field, e);
    if (infoRefCount(params)) return cinfoFieldsRefs(field, nullptr, params, 0, 0);
    // The empty array never reaches cinfoFieldsRefs, so it is freed here.
    kdbListReferenceFree(params);
    const char* stored = kdbEntityFreetext(e, 4);
    if (isKind(e, "asm function")) return nullptr;
    if (isKind(e, "unknown member")) {
        infoFieldsAdd(&list, textEntry(field, InfoTokenNote, "unknown"));
    } else if (!isKind(e, "unresolved") || !hasText(stored) || strCmp(stored, "void") == 0) {
        infoFieldsAdd(&list, textEntry(field, InfoTokenNote, "none"));
    } else {
        // With the Type option each entry shows its type and then its name. Without it, a named
        // piece shows only its name and an unnamed one shows "unnamed " followed by its type. For
        // the pieces of "int;a,char*" that gives "int a" and "char*" with the option, and "a" and
        // "unnamed char*" without.
        const bool type = infoOptionType(field);
        for (const Piece& piece : parameterPieces(stored)) {
            InfoField* entry = infoField(field, nullptr, nullptr);
            if (type) {
                infoTokenAdd(entry, InfoTokenType, piece.text.c_str(), nullptr);
                if (!endsWithPointer(piece.text)) infoTokenAdd(entry, InfoTokenText, " ", nullptr);
            }
            if (piece.named) {
                infoTokenAdd(entry, InfoTokenText, piece.name.c_str(), nullptr);
            } else if (!type) {
                infoTokenAdd(entry, InfoTokenNote, "unnamed ", nullptr);
                infoTokenAdd(entry, InfoTokenNote, piece.text.c_str(), nullptr);
            }
            infoFieldsAdd(&list, entry);
        }
    }
    return infoFieldsList(list);
}

// --- Typedefs, enumerators, exceptions, definitions

InfoField** fetchEnumerators(InfoField* field) {
    // Follows a typedef chain, so that a typedef of an enum lists the enum's enumerators. A
    // looping chain gives null. For types that are not enums, the filter leaves nothing and no
    // entries come back.
    KdbEntity* type = cinfoResolveTypedef(viewed(field));
    if (!type) return nullptr;
    KdbReference** all = nullptr;
    infoViewEntityRefs(field, type, &all);
    return sortAndExpand(field, infoFilterRefs(all, "declare,define", "enumerator", 1), nullptr);
}

// Null stored text adds no section. Empty text with noneLine adds one row saying "none". Otherwise
// the section gets one child per comma-separated part; empty text without noneLine gives a section
// with no children. cinfoRoot sets noneLine for the Allowed list only.
void exceptionsSection(InfoField* root, Ls** list, const char* key, const char* stored,
                       const char* label, bool noneLine) {
    if (!stored) return;
    if (!*stored && noneLine) {
        InfoField* field = infoLabelField(root, key, "Exceptions Allowed: ");
        infoTokenAdd(field, InfoTokenNote, "none", nullptr);
        infoFieldsAdd(list, field);
        return;
    }
    InfoField* field = infoLabelField(root, key, label);
    Ls* entries = nullptr;
    if (*stored)
        for (const std::string& part : splitAt(stored, ','))
            infoFieldsAdd(&entries, textEntry(field, InfoTokenText, part.c_str()));
    infoFieldSetChildren(field, infoFieldsList(entries));
    infoFieldsAdd(list, field);
}


// --- Members of classes and namespaces

enum Access { Private, Protected, Public, AccessCount };
// These enums index the ClassTable cells.
enum Category { Functions, Objects, Types, CategoryCount };
// kAccessWords and kCategoryWords are spelled into section keys by fetchClassMembers and
// fetchAccess, then matched back out of those keys by substring in accessOf and
// fetchAccessCategory. They must also agree with kSections names such as "Private Objects".
// Renaming a word here breaks that round trip.
const char* const kAccessWords[AccessCount] = {"Private", "Protected", "Public"};
const char* const kCategoryWords[CategoryCount] = {"Functions", "Objects", "Types"};

// The members of one base class that land in one access-and-category cell. longname is copied once
// for sorting and display.
struct BaseRecord {
    KdbEntity* base = nullptr;
    std::string longname;
    std::vector<KdbReference*> refs;
};

// Built in full by membersSection when the root view is built, and owned by the Members field
// through its user data and deleter. The fetch functions read it later through tableOf. Every
// reference held in it is a copy, and all of them are destroyed here along with the records.
struct ClassTable {
    InfoField* field = nullptr;  // where the member section is built
    std::vector<KdbReference*> own[AccessCount][CategoryCount];
    std::vector<BaseRecord*> inherited[AccessCount][CategoryCount];
    ~ClassTable() {
        for (auto& row : own)
            for (auto& refs : row)
                for (KdbReference* r : refs) kdbReferenceDestroy(r);
        for (auto& row : inherited)
            for (auto& records : row)
                for (BaseRecord* b : records) {
                    for (KdbReference* r : b->refs) kdbReferenceDestroy(r);
                    delete b;
                }
    }
};

// Maps kind categories onto the three member groups: 1 and 10 to Types, 3 to Functions, 7 to
// Objects. The -1 result makes classMembers skip the member.
int categoryOf(int kind) {
    switch (kdbKindCategory(kind)) {
        case 1:
        case 10:
            return Types;
        case 3:
            return Functions;
        case 7:
            return Objects;
        default:
            return -1;
    }
}

// The access a base passes a member on with: -1 when it is not inherited.
int inheritedAccess(int memberAccess, KdbReference* base) {
    // Only member access 3 and 4 are passed on; classMembers files these as Protected and Public.
    // A private or protected base makes both of them Private or Protected. A public base keeps
    // them as they are, so a public member through "C Protected Base" lands in Protected. Any
    // other base kind gives -1.
    if (memberAccess != 3 && memberAccess != 4) return -1;
    const char* kind = kdbKindLongname(base->kind);
    if (strCmp(kind, "C Private Base") == 0 || strCmp(kind, "C Virtual Private Base") == 0)
        return Private;
    if (strCmp(kind, "C Protected Base") == 0 || strCmp(kind, "C Virtual Protected Base") == 0)
        return Protected;
    if (strCmp(kind, "C Public Base") == 0 || strCmp(kind, "C Virtual Public Base") == 0)
        return memberAccess == 3 ? Protected : Public;
    return -1;
}

// The top call, with base null, files the class's own members. Each base reference then recurses
// with that reference, so an inherited member's access comes from the nearest base reference
// alone. visited makes each class walk once, so a class reached through two paths, or through a
// cycle, is listed under the first path only.
void classMembers(ClassTable* table, KdbEntity* cls, KdbReference* base,
                  std::set<KdbEntity*>& visited) {
    KdbReference** all = nullptr;
    infoViewEntityRefs(table->field, cls, &all);
    KdbReference** members = infoFilterRefs(all, "declare,define", nullptr, 1);
    for (KdbReference** p = members; p && *p; ++p) {
        const int kind = kindOf((*p)->entity);
        const int category = categoryOf(kind);
        const int access = cKindMemberAccess(kind);
        // Skips members outside the three categories and those whose access is 0.
        if (category < 0 || access == 0) continue;
        if (!base) {
            // Own members are filed by their access: 2 gives Private, 3 gives Protected, anything
            // else Public.
            const int a = access == 2 ? Private : access == 3 ? Protected : Public;
            // Copies are stored because the filtered array is freed once the loop ends.
            table->own[a][category].push_back(kdbReferenceCopy(*p));
            continue;
        }
        const int a = inheritedAccess(access, base);
        if (a < 0) continue;
        std::vector<BaseRecord*>& records = table->inherited[a][category];
        // Members of the same base in the same cell share one record, so each base shows once per
        // cell.
        auto found = std::find_if(records.begin(), records.end(),
                                  [cls](BaseRecord* b) { return b->base == cls; });
        BaseRecord* record = found != records.end() ? *found : nullptr;
        if (!record) {
            record = new BaseRecord;
            record->base = cls;
            record->longname = text(kdbEntityLongname(cls));
            records.push_back(record);
        }
        record->refs.push_back(kdbReferenceCopy(*p));
    }
    kdbListReferenceFree(members);
    // The class is marked before its bases are walked, so a base that leads back to this class
    // stops there.
    visited.insert(cls);
    KdbReference** bases = infoFilterRefs(all, "base", nullptr, 1);
    for (KdbReference** p = bases; p && *p; ++p)
        if (!visited.count((*p)->entity)) classMembers(table, (*p)->entity, *p, visited);
    kdbListReferenceFree(bases);
}

// Walks up from a nested access or category section to the enclosing "C++ Members" field, which
// holds the table. Returns null when no such ancestor exists.
ClassTable* tableOf(InfoField* field) {
    for (InfoField* f = field; f; f = infoFieldParent(f))
        if (strCmp(infoFieldSectionName(f), "C++ Members") == 0)
            return static_cast<ClassTable*>(infoFieldUserData(f));
    return nullptr;
}

// Member entries after constructors, destructors and the rest by the
// field's "Sort" option.
void sortMembers(InfoField* field, std::vector<KdbReference*>& refs) {
    // Any sort other than by name or by file keeps the cell's order, which is the order the
    // declare and define references came in.
    const int sort = infoOptionSort(field);
    if (sort != INFO_SORT_NAME && sort != INFO_SORT_FILE) return;
    auto group = [](KdbReference* r) {
        return cEntityIsConstructor(r->entity) ? 0 : cEntityIsDestructor(r->entity) ? 1 : 2;
    };
    // Constructors sort first, then destructors, then everything else. Two entries in group 0 or 1
    // compare equal, so stable_sort keeps their order. With name sort, the members "b", "~X", "X"
    // and "a" come out as "X", "~X", "a", "b".
    std::stable_sort(refs.begin(), refs.end(), [&](KdbReference* a, KdbReference* b) {
        const int ga = group(a), gb = group(b);
        if (ga != gb || ga < 2) return ga < gb;
        int c = 0;
        auto files = [](KdbReference* x, KdbReference* y) {
            int d = strICmp(kdbEntityName(x->file), kdbEntityName(y->file));
            // A three-way comparison of the lines written without subtraction, so the result is
            // -1, 0 or 1.
            if (!d) d = x->line < y->line ? -1 : x->line > y->line;
            if (!d) d = x->column < y->column ? -1 : x->column > y->column;
            return d;
        };
        if (sort == INFO_SORT_NAME) {
            c = strICmp(kdbEntityName(a->entity), kdbEntityName(b->entity));
            if (!c) c = files(a, b);
        } else {
            c = files(a, b);
            if (!c) c = strICmp(kdbEntityName(a->entity), kdbEntityName(b->entity));
        }
        // When names and places are equal, infoCompareRefKinds breaks the tie.
        if (!c) c = infoCompareRefKinds(a->kind, b->kind);
        return c < 0;
    });
}

// refs is taken by value, so sorting never reorders the table's cells. The entries point at member
// entities whose reference copies still belong to the table.
void membersEntries(InfoField* field, std::vector<KdbReference*> refs, Ls** list) {
    sortMembers(field, refs);
    for (KdbReference* r : refs) {
        KdbEntity* m = r->entity;
        const int kind = kindOf(m);
        InfoField* entry = infoField(field, nullptr, nullptr);
        infoFieldSetEntity(entry, m);
        cinfoTokensTypePrefix(entry, m);
        infoTokenAdd(entry, InfoTokenEntry, kdbEntityName(m), m);
        // The parameter suffix is built without dots, so a "..." parameter adds nothing here, only
        // its comma.
        if (infoOptionParameter(entry) && cKindIsSubprogram(kind)) parameterTokens(entry, m, false);
        if (cKindIsImplicit(kind) || infoIsKind(kind, "unknown"))
            infoTokenAdd(entry, InfoTokenNote, "  implicit", nullptr);
        if (infoIsKind(kind, "static member")) infoTokenAdd(entry, InfoTokenNote, "  static", nullptr);
        if (infoIsKind(kind, "virtual member")) {
            infoTokenAdd(entry, InfoTokenNote, "  virtual", nullptr);
            if (infoIsKind(kind, "virtual pure member"))
                infoTokenAdd(entry, InfoTokenNote, " = 0", nullptr);
        }
        if (infoIsKind(r->kind, "using declare")) {
            infoTokenAdd(entry, InfoTokenNote, "  using ", nullptr);
            infoTokenAdd(entry, InfoTokenNote, kdbEntityLongname(m), m);
        }
        infoFieldsAdd(list, entry);
    }
}

// Null when the cell has neither own nor inherited members. Otherwise own members come first, then
// one "C++ Bases" child headed "base classes". It holds one field per base, sorted
// case-insensitively by long name, each listing that base's members. inherited is a copy, so this
// sort leaves the table untouched.
InfoField** accessEntries(InfoField* field, const std::vector<KdbReference*>& own,
                          std::vector<BaseRecord*> inherited) {
    if (own.empty() && inherited.empty()) return nullptr;
    Ls* list = nullptr;
    membersEntries(field, own, &list);
    if (!inherited.empty()) {
        InfoField* bases = infoFieldSection("C++ Bases", field, nullptr);
        infoTokenAdd(bases, InfoTokenText, "base classes", nullptr);
        std::stable_sort(inherited.begin(), inherited.end(), [](BaseRecord* a, BaseRecord* b) {
            return strICmp(a->longname.c_str(), b->longname.c_str()) < 0;
        });
        Ls* records = nullptr;
        for (BaseRecord* record : inherited) {
            InfoField* baseField = infoField(bases, nullptr, nullptr);
            infoTokenAdd(baseField, InfoTokenEntity, record->longname.c_str(), record->base);
            Ls* entries = nullptr;
            membersEntries(baseField, record->refs, &entries);
            infoFieldSetChildren(baseField, infoFieldsList(entries));
            infoFieldsAdd(&records, baseField);
        }
        infoFieldSetChildren(bases, infoFieldsList(records));
        infoFieldsAdd(&list, bases);
    }
    return infoFieldsList(list);
}

// The place of a field in the member sections: its access and category.
int accessOf(InfoField* field) {
    // Takes the first access word found in the section name, so "C++ Protected Functions" gives
    // Protected and "C++ Private Members" gives Private. A name with no access word counts as
    // Public.
    const char* key = text(infoFieldSectionName(field));
    for (int a = 0; a < AccessCount; ++a)
        if (std::strstr(key, kAccessWords[a])) return a;
    return Public;
}

// Reads the cell named by the section key. For example, "C++ Private Objects" selects
// own[Private][Objects] and inherited[Private][Objects]. Returns null when no table is found above
// the field or the key holds no category word.
InfoField** fetchAccessCategory(InfoField* field) {
    ClassTable* table = tableOf(field);
    if (!table) return nullptr;
    const int a = accessOf(field);
    const char* key = text(infoFieldSectionName(field));
    for (int c = 0; c < CategoryCount; ++c)
        if (std::strstr(key, kCategoryWords[c]))
            return accessEntries(field, table->own[a][c], table->inherited[a][c]);
    return nullptr;
}

InfoField** fetchAccess(InfoField* field) {
    const int a = accessOf(field);
    Ls* list = nullptr;
    for (const char* category : kCategoryWords) {
        // Builds keys such as "C++ Public Types", labelled with the bare category word, which
        // fetchAccessCategory later reads back.
        const std::string key = std::string("C++ ") + kAccessWords[a] + " " + category;
        infoListSection(field, &list, key.c_str(), category, fetchAccessCategory);
    }
    return infoFieldsList(list);
}

InfoField** fetchClassMembers(InfoField* field) {
    Ls* list = nullptr;
    // Counts down from Public, so the Public section comes first, then Protected, then Private.
    for (int a = Public; a >= Private; --a) {
        const std::string key = std::string("C++ ") + kAccessWords[a] + " Members";
        infoListSection(field, &list, key.c_str(), kAccessWords[a], fetchAccess);
    }
    return infoFieldsList(list);
}

InfoField** fetchMemberFunctions(InfoField* field) {
    // The four namespace lists share one pattern: declare and define references filtered by entity
    // kind, one per entity. Nested namespaces take declare references only.
    return sortAndExpand(field, listRefs(field, EntityRefs, "define,declare", "function", 1), nullptr);
}
InfoField** fetchMemberVariables(InfoField* field) {
    return sortAndExpand(field, listRefs(field, EntityRefs, "define,declare", "object", 1), nullptr);
}
InfoField** fetchMemberTypes(InfoField* field) {
    return sortAndExpand(field, listRefs(field, EntityRefs, "define,declare", "type", 1), nullptr);
}
InfoField** fetchMemberNamespaces(InfoField* field) {
    return sortAndExpand(field, listRefs(field, EntityRefs, "declare", "namespace", 1), nullptr);
}

// The inner sections of a group, in order, each left out when empty.
struct Inner {
    const char* key;
    const char* label;
    InfoFetch fetch;
};

// Rows whose fetch is null are skipped. This is how fetchLocal and fetchGlobal move the Macros and
// Types rows between the two groups.
InfoField** innerSections(InfoField* field, std::initializer_list<Inner> rows) {
    Ls* list = nullptr;
    for (const Inner& row : rows)
        if (row.fetch) infoListSection(field, &list, row.key, row.label, row.fetch);
    return infoFieldsList(list);
}

InfoField** fetchNamespaceMembers(InfoField* field) {
    return innerSections(field,
                         {{"C++ Member Functions", "Functions", fetchMemberFunctions},
                          {"C++ Member Variables", "Variables", fetchMemberVariables},
                          {"C++ Member Types", "Types", fetchMemberTypes},
                          {"C++ Member Namespaces", "Namespaces", fetchMemberNamespaces}});
}

// Namespaces get a plain lazy Members section made of kind-filtered lists. Any other entity goes
// through typedefs to its class, and its member table is filled at once. If infoFieldChildren then
// reports nothing, the field is freed and no Members section is added. That is what happens for a
// function, whose typedef resolution returns the entity itself.
void membersSection(InfoField* root, Ls** list, KdbEntity* e) {
    if (isKind(e, "namespace")) {
        infoListSection(root, list, "C++ Members", "Members", fetchNamespaceMembers);
        return;
    }
    KdbEntity* cls = cinfoResolveTypedef(e);
    // A looping typedef chain resolves to null, and then no Members section is built.
    if (!cls) return;
    InfoField* field = infoLabelField(root, "C++ Members", "Members", fetchClassMembers);
    auto* table = new ClassTable;
    table->field = field;
    // The deleter is attached before classMembers fills the table, so the field alone owns the
    // table from here on.
    infoFieldSetUserData(field, table, [](void* data) { delete static_cast<ClassTable*>(data); });
    std::set<KdbEntity*> visited;
    classMembers(table, cls, nullptr, visited);
    if (!infoFieldChildren(field, nullptr)) {
        infoFieldFree(field);
        return;
    }
    infoFieldsAdd(list, field);
}

// --- Lists of files

bool keepConst(KdbReference* r, void* data) {
    // Compares whether the entity's type text holds a whole-word "const" with the wanted flag,
    // which arrives through data.
    return cinfoTypeIsConst(kdbEntityType(r->entity)) == *static_cast<bool*>(data);
}

// The same filtered list feeds the Constants and the Variables sections. One keeps the references
// whose type reads const and the other keeps the rest, so each object shows in exactly one of
// them.
KdbReference** keepConstRefs(KdbReference** refs, bool constOnes) {
    return infoRefsKeep(refs, keepConst, &constOnes);
}

// The file's macro definitions come from cinfoMacroDefs without uniqueness, so a macro defined
// twice in the file is listed twice.
InfoField** fetchLocalMacros(InfoField* field) {
    KdbReference** refs = nullptr;
    cinfoMacroDefs(field, &refs);
    return sortAndExpand(field, refs, nullptr);
}

InfoField** fetchLocalTypes(InfoField* field) {
    return sortAndExpand(field, listRefs(field, EntityRefs, "declare,define", "type", 1), nullptr);
}

InfoField** fetchLocalConstants(InfoField* field) {
    KdbReference** refs =
        listRefs(field, EntityRefs, "declare,define", "static object,local object", 1);
    return sortAndExpand(field, keepConstRefs(refs, true), nullptr);
}

InfoField** fetchLocalVariables(InfoField* field) {
    KdbReference** refs =
        listRefs(field, EntityRefs, "declare,define", "static object,local object", 1);
    return sortAndExpand(field, keepConstRefs(refs, false), nullptr);
}

InfoField** fetchLocalLabels(InfoField* field) {
    return sortAndExpand(field, listRefs(field, EntityRefs, "declare,define", "asm label local", 1),
                         nullptr);
}

InfoField** fetchFunctionStatics(InfoField* field) {
    // byScope is 1 here. With the full-reference option, each static variable is therefore placed
    // in its enclosing function rather than in its file.
    return sortAndExpand(field, listRefs(field, FileRefs, "define", "object local static", 1),
                         nullptr, 0, 1);
}

const char* fileDefineKinds(KdbEntity* file) {
    // Code and asm files list definitions only; headers and other files list declarations too.
    return isKind(file, "code file,asm file") ? "define" : "define,declare";
}

InfoField** fetchLocalFunctions(InfoField* field) {
    const char* kinds = fileDefineKinds(viewed(field));
    // Static functions that are not members.
    return sortAndExpand(field, listRefs(field, FileRefs, kinds, "static function ~member", 1),
                         nullptr);
}

InfoField** fetchGlobalConstants(InfoField* field) {
    // Non-static global objects, of which only those with a const type are kept.
    KdbReference** refs = listRefs(field, FileRefs, "define,declare", "global object ~static", 1);
    return sortAndExpand(field, keepConstRefs(refs, true), nullptr);
}

InfoField** fetchGlobalVariables(InfoField* field) {
    // A code file lists only the non-static globals it defines. Other files also list declarations
    // and unresolved objects.
    const bool code = isKind(viewed(field), "code file");
    KdbReference** refs =
        listRefs(field, FileRefs, code ? "define" : "define,declare",
                 code ? "global object ~static" : "global object ~static,unresolved object", 1);
    return sortAndExpand(field, keepConstRefs(refs, false), nullptr);
}

InfoField** fetchGlobalFunctions(InfoField* field) {
    const char* kinds = fileDefineKinds(viewed(field));
    // Non-static functions, plus static member functions.
    return sortAndExpand(
        field, listRefs(field, FileRefs, kinds, "function ~static,function member static", 1),
        nullptr);
}

// Macros and types of a file are local to a code file and global in a
// header.
InfoField** fetchLocal(InfoField* field) {
    const bool header = isKind(viewed(field), "header file");
    return innerSections(
        field, {{"C++ Local Macros", "Macros", header ? nullptr : fetchLocalMacros},
                {"C++ Local Types", "Types", header ? nullptr : fetchLocalTypes},
                {"C++ Local Constants", "Constants", fetchLocalConstants},
                {"C++ Local Variables", "Variables", fetchLocalVariables},
                {"C++ Local Function-Static Variables", "Function-Static Variables",
                 fetchFunctionStatics},
                {"C++ Local Functions", "Functions", fetchLocalFunctions}});
}

// Headers put Macros and Types in this group and code files put them under Local, so each file
// shows that pair in exactly one of the two groups.
InfoField** fetchGlobal(InfoField* field) {
    const bool header = isKind(viewed(field), "header file");
    return innerSections(
        field, {{"C++ Global Macros", "Macros", header ? fetchLocalMacros : nullptr},
                {"C++ Global Types", "Types", header ? fetchLocalTypes : nullptr},
                {"C++ Global Constants", "Constants", fetchGlobalConstants},
                {"C++ Global Variables", "Variables", fetchGlobalVariables},
                {"C++ Global Functions", "Functions", fetchGlobalFunctions}});
}

InfoField** externals(InfoField* field, const char* refKinds, const char* entityKinds) {
    // Uniqueness follows the field's option. cinfoRefsExternal then keeps only references to
    // entities that are not defined in the file making the reference.
    KdbReference** refs = listRefs(field, FileRefs, refKinds, entityKinds, infoUniqueByOption(field));
    return sortAndExpand(field, cinfoRefsExternal(refs), nullptr);
}

InfoField** fetchExternalFunctions(InfoField* field) {
    return externals(field, "use ptr, call", "function ~member ~static, function member static");
}
InfoField** fetchExternalVariables(InfoField* field) {
    return externals(field, "use,set,modify",
                     "object ~member ~unresolved ~unknown,"
                     "object member static ~unresolved ~unknown");
}
InfoField** fetchExternalTypes(InfoField* field) {
    return externals(field, "use,typed", "type ~unresolved ~unknown");
}
InfoField** fetchExternalMacros(InfoField* field) { return externals(field, "use", "macro"); }

InfoField** fetchExternals(InfoField* field) {
    return innerSections(field,
                         {{"C++ External Functions Used", "Functions", fetchExternalFunctions},
                          {"C++ External Variables Used", "Variables", fetchExternalVariables},
                          {"C++ External Types Used", "Types", fetchExternalTypes},
                          {"C++ External Macros Used", "Macros", fetchExternalMacros}});
}

// --- Relations

InfoField** fetchOverloads(InfoField* field) {
    // Used both for a function's Overloads and for the Same Name section of macros and types.
    // Entries keep the order cEntityOverloads returns them in, with no sorting. Each entry shows a
    // type prefix, the name, parameters, the defining file, and a static note for static
    // non-member functions.
    KdbEntity** others = nullptr;
    const int n = cEntityOverloads(viewed(field), &others);
    std::vector<KdbEntity*> entities(others, others + n);  // the array is reused by the next call
    Ls* list = nullptr;
    for (KdbEntity* other : entities) {
        InfoField* entry = infoField(field, nullptr, nullptr);
        infoFieldSetEntity(entry, other);
        cinfoTokensTypePrefix(entry, other);
        infoTokenAdd(entry, InfoTokenEntity, kdbEntityName(other), other);
        cinfoTokensParameterSuffix(entry, other);
        cinfoTokensDefnFileSuffix(entry, other);
        if (isKind(other, "static ~member function"))
            infoTokenAdd(entry, InfoTokenNote, "  static", nullptr);
        infoFieldsAdd(&list, entry);
    }
    return infoFieldsList(list);
}

InfoField** fetchOverrides(InfoField* field) {
    return sortAndExpand(field, listRefs(field, EntityRefs, "overrides", nullptr, 1), nullptr);
}
InfoField** fetchOverriddenBy(InfoField* field) {
    return sortAndExpand(field, listRefs(field, EntityRefs, "overriddenby", nullptr, 1), nullptr);
}
InfoField** fetchBaseClasses(InfoField* field) {
    // Passes itself as the unfold callback, so each base class unfolds into its own bases.
    // Typedefs are filtered out. The expander clears the callback on an entry it finds recursive.
    return sortAndExpand(
        field, listRefs(field, EntityRefs, "base", "type ~typedef", infoUniqueByOption(field)),
        fetchBaseClasses);
}
InfoField** fetchDerivedClasses(InfoField* field) {
    // Derived classes unfold the same way, each into its own derived classes.
    return sortAndExpand(field, listRefs(field, EntityRefs, "derive", "type", infoUniqueByOption(field)),
                         fetchDerivedClasses);
}
InfoField** fetchFriends(InfoField* field) {
    return sortAndExpand(field, listRefs(field, EntityRefs, "friend", nullptr, infoUniqueByOption(field)),
                         nullptr);
}
InfoField** fetchIncludes(InfoField* field) {
    // Includes unfold into the included file's includes, and Includebys below into their
    // includers. The unique option decides whether one entry per file is kept.
    return sortAndExpand(field, listRefs(field, EntityRefs, "include", "file", infoUniqueByOption(field)),
                         fetchIncludes);
}
InfoField** fetchIncludebys(InfoField* field) {
    return sortAndExpand(
        field, listRefs(field, EntityRefs, "includeby", nullptr, infoUniqueByOption(field)),
        fetchIncludebys);
}

InfoField** fetchCalls(InfoField* field) {
    // The reference held by the entry and its user bit are both set by infoMarkEntry in
    // cinfoFieldsRefs. Only entries marked as virtual calls take the first path.
    KdbReference* held = infoFieldReference(field);
    if (held && (infoFieldUserValue(field) & kVirtualEntry)) {
        // A virtual call unfolds into the overriding functions, each at the
        // place of the call, and the called function itself.
        KdbReference** all = nullptr;
        // The overriders are read from the called function's references. infoRefsAtPlaceOf then
        // places each of them at the call, and fetchCalls stays their unfold callback.
        infoViewEntityRefs(field, held->entity, &all);
        KdbReference** refs = infoFilterRefs(all, "overriddenby", nullptr, 1);
        infoRefsAtPlaceOf(&refs, held);
        return sortAndExpand(field, refs, fetchCalls);
    }
    // Ordinary calls exclude inactive ones and include uses of a function pointer.
    return sortAndExpand(
        field, listRefs(field, EntityRefs, "call ~inactive,use ptr", nullptr, infoUniqueByOption(field)),
        fetchCalls);
}

InfoField** fetchCalledBy(InfoField* field) {
    // Direct callers are joined with the virtual callers of each function this one overrides.
    // Uniqueness applies within each list only, so the same caller can appear once per list.
    const int unique = infoUniqueByOption(field);
    KdbReference** refs = listRefs(field, EntityRefs, "callby ~inactive,useby ptr", nullptr, unique);
    // Callers through the functions this one overrides.
    KdbReference** overridden = listRefs(field, EntityRefs, "overrides", nullptr, 1);
    for (KdbReference** p = overridden; p && *p; ++p) {
        KdbReference** all = nullptr;
        infoViewEntityRefs(field, (*p)->entity, &all);
        refs = infoRefsJoin(refs, infoFilterRefs(all, "virtual callby ~inactive", nullptr, unique));
    }
    // Only the entities of the overridden references were needed, so the array is freed here.
    kdbListReferenceFree(overridden);
    return sortAndExpand(field, refs, fetchCalledBy);
}

InfoField** fetchGlobalsUsed(InfoField* field) {
    KdbReference** refs = listRefs(field, EntityRefs, "set,use,modify",
                                   "object global,member object static", infoUniqueByOption(field));
    // The reference kind is shown only when the full-reference option is on.
    return sortAndExpand(field, refs, nullptr, infoOptionReferenceFull(field), 0);
}

InfoField** fetchReferences(InfoField* field) {
    // With the Inactive option, inactive references stay in the list. Both lists drop implicit
    // typedby references, and the first also drops implicit declarein ones. showKind 1 makes every
    // entry show its reference kind.
    const char* kinds =
        infoOptionInactive(field)
            ? "callby,declarein ~implicit,definein,derive,exception allowby,exception catchby,"
              "exception throwby,friendby,includeby,modifyby,setby,useby,usingby,typedby ~implicit"
            : "callby ~inactive,declarein,definein,derive,exception allowby,exception catchby,"
              "exception throwby,friendby,includeby ~inactive,modifyby,setby,useby ~inactive,"
              "usingby,typedby ~implicit";
    return sortAndExpand(field, listRefs(field, EntityRefs, kinds, nullptr, infoUniqueByOption(field)),
                         nullptr, 1, 0);
}

InfoField** fetchMetrics(InfoField* field) { return cinfoMetricsList(field); }

}  // namespace

// --- The view

InfoField** cinfoRoot(InfoField* root) {
    // Builds the root in a fixed order. Title, Defined In, Library and Local Defined In are lazy
    // one-line sections. Fullname, Value and Type are filled now. Members are gathered now. The
    // remaining list sections unfold on demand and, per innerSections' rule, are left out when
    // empty.
    KdbEntity* e = viewed(root);
    const int kind = kindOf(e);
    // Locals and parameters name their parent through Local Defined In, and get neither Defined In
    // nor Library.
    const bool localOrParameter = isKind(e, "local,parameter");
    Ls* list = nullptr;

    infoLazySection(root, &list, "C++ Title", buildTitle);

    const char* full = fullnameText(e);
    // The Fullname row appears only when the full name differs from the short name. An entity
    // whose long name equals its name gets no such row.
    if (strCmp(full, kdbEntityName(e)) != 0) {
        InfoField* field = infoLabelField(root, "C++ Fullname", "Fullname: ");
        cinfoTokensFullname(field, e, full);
        infoFieldsAdd(&list, field);
    }

    KdbEntity* file = definingFile(e);
    // file != e keeps a file entity, whose defining file is itself, from showing Defined In.
    if (file && file != e && !localOrParameter)
        infoLazySection(root, &list, "C++ Defined In", buildDefinedIn);
    if (!localOrParameter && hasText(libraryName(file)))
        infoLazySection(root, &list, "C++ Library", buildLibrary);
    if (kdbEntityParent(e) && localOrParameter)
        infoLazySection(root, &list, "C++ Local Defined In", buildLocalDefinedIn);

    const char* value = kdbEntityValue(e);
    // Only enumerators and objects whose value has text show a Value row.
    if (cKindIsEnumeratorOrObject(kind) && hasText(value)) {
        InfoField* field = infoLabelField(root, "C++ Value", "Value: ");
        infoTokenAdd(field, InfoTokenText, value, nullptr);
        infoFieldsAdd(&list, field);
    }

    // Plain functions show Return Type, while value kinds show Type. A parameter named "..." shows
    // neither.
    const bool plain = cEntityIsPlainFunction(e);
    if (plain || (cKindIsValue(kind) && strCmp(kdbEntityName(e), "...") != 0)) {
        InfoField* field = plain ? infoLabelField(root, "C++ Return Type", "Return Type: ")
                                 : infoLabelField(root, "C++ Type", "Type: ");
        cinfoTokensType(field, e, 0);
        infoFieldsAdd(&list, field);
    }

    membersSection(root, &list, e);
    infoListSection(root, &list, "C++ Enumerators", "Enumerators", fetchEnumerators);

    const bool function = isKind(e, "function");
    // Functions get Parameters, and so do macros with stored parameter text (the text buildTitle
    // marks with "()"). Destructors are excluded.
    if ((function || (isKind(e, "macro") && kdbEntityFreetext(e, 4))) && !cEntityIsDestructor(e))
        infoListSection(root, &list, "C++ Parameters", "Parameters", fetchParameters,
                        !isKind(e, "asm function"));

    if (cKindIsMacro(kind)) infoDefinedAsSection(root, &list, "C++ Defined As", e, "use macrodefine");

    // Function bodies list exceptions and then their local constants, labels and variables. Files
    // list the Local group here and the Global group just below.
    if (function) {
        exceptionsSection(root, &list, "C++ Exceptions Allowed", kdbEntityFreetext(e, 1),
                          "Exceptions Allowed:", true);
        exceptionsSection(root, &list, "C++ Exceptions Thrown", kdbEntityFreetext(e, 6),
                          "Exceptions Thrown:", false);
        infoListSection(root, &list, "C++ Local Constants", "Constants", fetchLocalConstants);
        infoListSection(root, &list, "C++ Local Labels", "Labels", fetchLocalLabels);
        infoListSection(root, &list, "C++ Local Variables", "Variables", fetchLocalVariables);
    } else if (kdbEntityIsFile(e)) {
        infoListSection(root, &list, "C++ Local", "Local", fetchLocal);
    }
    if (kdbEntityIsFile(e)) infoListSection(root, &list, "C++ Global", "Global", fetchGlobal);

    // Functions get Overloads, while macros and types get the same list titled Same Name.
    if (function)
        infoListSection(root, &list, "C++ Overloads", "Overloads", fetchOverloads);
    else if (isKind(e, "macro,type"))
        infoListSection(root, &list, "C++ Same Name", "Same Name", fetchOverloads);

    if (isKind(e, "virtual member function")) {
        infoListSection(root, &list, "C++ Overrides", "Overrides", fetchOverrides);
        infoListSection(root, &list, "C++ Overridden By", "Overridden By", fetchOverriddenBy);
    }
    infoListSection(root, &list, "C++ Base Classes", "Base Classes", fetchBaseClasses);
    infoListSection(root, &list, "C++ Derived Classes", "Derived Classes", fetchDerivedClasses);
    infoListSection(root, &list, "C++ Friends", "Friends", fetchFriends);
    infoListSection(root, &list, "C++ Includes", "Includes", fetchIncludes);
    // Includes are offered for every entity; Includebys only for files.
    if (isKind(e, "file"))
        infoListSection(root, &list, "C++ Includebys", "Includebys", fetchIncludebys);
    infoListSection(root, &list, "C++ Calls", "Calls", fetchCalls);
    infoListSection(root, &list, "C++ Called By", "Called By", fetchCalledBy);
    // Files list the externals they use; every other entity lists the globals it uses.
    if (kdbEntityIsFile(e))
        infoListSection(root, &list, "C++ Externals Used", "Externals Used", fetchExternals);
    if (!isKind(e, "file"))
        infoListSection(root, &list, "C++ Globals Used", "Globals Used", fetchGlobalsUsed);
    infoListSection(root, &list, "C++ References", "References", fetchReferences);
    cinfoMetricsSection(root, &list);
    return infoFieldsList(list);
}

void cinfoInit() {
    // Every entity of the "c" kinds is rooted here, and the section table is registered under
    // "C++".
    infoBindKinds("c", cinfoRoot);
    infoRegisterSections("C++", kSections, static_cast<int>(sizeof kSections / sizeof kSections[0]));
}

// --- The reference expander

int cinfoIsRecursive(InfoField* entry) { return infoIsRecursive(entry, kVirtualEntry); }

// Uses the generic sort by the field's "Sort" option; no C-specific ordering is added.
void cinfoSortRefs(InfoField* field, KdbReference** refs) { infoSortRefs(field, refs); }

// Takes over refs and always frees the array, empty or not; an empty or null array gives null.
// Each reference becomes one entry that unfolds through fetch. The entry is built from the
// reference-kind prefix, type prefix, name, parameters, defining file, an optional place, a value,
// and notes.
InfoField** cinfoFieldsRefs(InfoField* parent, InfoFetch fetch, KdbReference** refs, int showKind,
                            int byScope) {
    if (!infoRefCount(refs)) {
        kdbListReferenceFree(refs);
        return nullptr;
    }
    Ls* list = nullptr;
    // The viewed entity, which becomes the target of a full-reference entry reached through an
    // inverse kind.
    KdbEntity* listed = infoFieldEntity(parent, 1);
    // Entries listed under a virtual entry are never marked virtual again. Unfolding a virtual
    // call therefore lists its overriders once instead of nesting further virtual entries.
    const bool parentVirtual = infoFieldUserValue(parent) & kVirtualEntry;
    for (KdbReference** p = refs; *p; ++p) {
        KdbReference* r = *p;
        KdbEntity* e = r->entity;
        const int kind = kindOf(e);
        InfoField* entry = infoField(parent, fetch, nullptr);
        infoFieldSetEntity(entry, e);

        bool isVirtual = false;
        // A call is marked virtual only when its kind is a virtual call and the called entity has
        // at least one overriddenby reference; otherwise it stays an ordinary entry.
        if (cRefKindIsVirtualCall(r->kind) && !parentVirtual &&
            kdbEntityHasReference(e, kdbKindListParse("overriddenby"))) {
            isVirtual = true;
            infoMarkEntry(entry, r, kVirtualEntry, "virtual ");
        }
        if (showKind) infoRefKindTokens(entry, r);
        cinfoTokensTypePrefix(entry, e);

        // Files use infoFileName. Other entities use the long name under the Fullname option,
        // except virtual entries, which keep the short name.
        const char* name = kdbEntityIsFile(e)                              ? infoFileName(entry, e)
                           : infoOptionFullname(entry) && !isVirtual ? kdbEntityLongname(e)
                                                                     : kdbEntityName(e);
        // A "..." parameter is shown without a link.
        infoTokenAdd(entry, InfoTokenEntry, name, strCmp(name, "...") == 0 ? nullptr : e);
        cinfoTokensParameterSuffix(entry, e);
        cinfoTokensDefnFileSuffix(entry, e);

        if (infoOptionReferenceFull(entry)) {
            infoFieldSetStyle(entry, 1);
            // A call from the viewed f to g, a forward kind, targets g. A callby listed under f,
            // an inverse kind, targets f. Any other kind gets no target.
            KdbEntity* target = kdbKindListContains(r->kind, forwardKinds())   ? e
                                : kdbKindListContains(r->kind, inverseKinds()) ? listed
                                                                               : nullptr;
            infoFieldSetContext(entry, r->file, e, r->scope, r->kind, r->line, r->column, target);
            if (!isVirtual) {
                // The place appears as, for example, "  main.c(42)". byScope names the enclosing
                // scope instead of the file, and virtual entries show no place.
                KdbEntity* place = byScope ? r->scope : r->file;
                const char* placeName = kdbEntityIsFile(place)      ? infoFileName(entry, place)
                                        : infoOptionFullname(entry) ? kdbEntityLongname(place)
                                                                    : kdbEntityName(place);
                infoTokenAdd(entry, InfoTokenText, "  ", nullptr);
                infoTokenAdd(entry, InfoTokenFile, placeName, place);
                infoTokenAdd(entry, InfoTokenText, "(", nullptr);
                infoTokenAdd(entry, InfoTokenLine, std::to_string(r->line).c_str(), nullptr);
                infoTokenAdd(entry, InfoTokenText, ")", nullptr);
            }
        }

        const char* value = kdbEntityValue(e);
        if (cKindIsEnumeratorOrObject(kind) && hasText(value)) {
            const int option = infoOptionValue(entry);
            // With the decimal option the stored text is shown as it is. With the hex option,
            // strtoull with base 0 reads "31", "0x1F" and "037" alike as 31 and shows "0x1f". Text
            // that does not start with a number reads as 0.
            if (option != INFO_VALUE_NONE) {
                std::string shown = value;
                if (option != INFO_VALUE_DECIMAL) {
                    const unsigned long long v = std::strtoull(value, nullptr, 0);
                    if (option == INFO_VALUE_HEX) {
                        char hex[32];
                        std::snprintf(hex, sizeof hex, "0x%llx", v);
                        shown = hex;
                    } else {
                        std::string digits;
                        // Bits are collected low first and reversed, so 10 gives "0101" and then
                        // "0b1010". A zero value collects no digits and shows "0b0".
                        for (unsigned long long rest = v; rest; rest >>= 1)
                            digits.push_back(static_cast<char>('0' + (rest & 1)));
                        shown = "0b";
                        if (digits.empty()) shown.push_back('0');
                        else shown.append(digits.rbegin(), digits.rend());
                    }
                }
                infoTokenAdd(entry, InfoTokenText, "  = ", nullptr);
                infoTokenAdd(entry, InfoTokenText, shown.c_str(), nullptr);
            }
        }

        const bool inactive = cRefKindIsInactive(r->kind);
        const int scopeKind = kindOf(r->scope);
        if (cKindIsImplicit(r->kind)) infoTokenAdd(entry, InfoTokenNote, "  implicit", nullptr);
        // The virtual note is shown only on active references that were not already marked as
        // virtual entries.
        if ((cRefKindIsVirtualCall(r->kind) || cRefKindIsVirtualCallby(r->kind)) && !isVirtual &&
            !inactive)
            infoTokenAdd(entry, InfoTokenNote, "  virtual", nullptr);
        // "pointer" marks an active use of a non-asm function, or a useby reference from inside
        // one. "pointer-deref" below marks a call between a function and an object, in either
        // direction.
        if (!inactive && ((cRefKindIsUse(r->kind) && cKindIsNonAsmFunction(kind)) ||
                          (cRefKindIsUseby(r->kind) && cKindIsNonAsmFunction(scopeKind))))
            infoTokenAdd(entry, InfoTokenNote, "  pointer", nullptr);
        if (cRefKindIsCall(r->kind) &&
            ((cKindIsFunction(kind) && infoIsKind(scopeKind, "object")) ||
             (infoIsKind(kind, "object") && cKindIsFunction(scopeKind))))
            infoTokenAdd(entry, InfoTokenNote, "  pointer-deref", nullptr);
        // Clearing the fetch makes a recursive entry a leaf. That ends the self-unfolding chains
        // of Calls, Called By, Includes and the class lists.
        if (cinfoIsRecursive(entry)) {
            infoTokenAdd(entry, InfoTokenNote, "  recursive", nullptr);
            infoFieldSetFetch(entry, nullptr);
        }
        if (inactive) infoTokenAdd(entry, InfoTokenNote, "  inactive", nullptr);
        if (infoIsKind(r->kind, "using declare")) {
            infoTokenAdd(entry, InfoTokenNote, "  using ", nullptr);
            infoTokenAdd(entry, InfoTokenNote, kdbEntityLongname(e), e);
        }
        infoFieldsAdd(&list, entry);
    }
    // Freed only after every entry has been built from it.
    kdbListReferenceFree(refs);
    return infoFieldsList(list);
}

// --- Option-controlled pieces of an entry

void cinfoTokensTypePrefix(InfoField* field, KdbEntity* entity) {
    const int kind = kindOf(entity);
    // The Type option prefixes values with their type and the Return Type option prefixes
    // functions, with blank set to 1.
    if ((infoOptionType(field) && cKindIsValue(kind)) ||
        (infoOptionReturnType(field) && cKindIsFunction(kind)))
        cinfoTokensType(field, entity, 1);
}

void cinfoTokensParameterSuffix(InfoField* field, KdbEntity* entity) {
    // Adds "(types)" after subprograms only when the Parameter option is on.
    if (infoOptionParameter(field) && cKindIsSubprogram(kindOf(entity)))
        cinfoTokensParameters(field, entity);
}

void cinfoTokensDefnFileSuffix(InfoField* field, KdbEntity* entity) {
    // Adds nothing when the option is off or the entity has no defining file. Otherwise the
    // defining file appears as " [name]" by long, relative or short name, with only the name
    // linked.
    const int option = infoOptionDefnFile(field);
    if (option == INFO_DEFNFILE_NONE) return;
    KdbEntity* file = definingFile(entity);
    if (!file) return;
    const char* name = option == INFO_DEFNFILE_LONG       ? kdbEntityLongname(file)
                       : option == INFO_DEFNFILE_RELATIVE ? kdbEntityRelname(file)
                                                          : kdbEntityName(file);
    infoTokenAdd(field, InfoTokenEntity, " [", nullptr);
    infoTokenAdd(field, InfoTokenEntity, name, file);
    infoTokenAdd(field, InfoTokenEntity, "]", nullptr);
}

// --- Types and parameters

namespace {


// The note of an unnamed type ("enum {...}"), or NULL.
const char* unnamedNote(KdbEntity* t) {
    // Passed to infoTokensTypeWithEntity as the text for unnamed enum, class, struct and union
    // types.
    static const char* const kRows[][2] = {{"unnamed enum", "enum {...}"},
                                           {"unnamed class", "class {...}"},
                                           {"unnamed struct", "struct {...}"},
                                           {"unnamed union", "union {...}"}};
    for (const auto& row : kRows)
        if (isKind(t, row[0])) return row[1];
    return nullptr;
}

}  // namespace

void cinfoTokensType(InfoField* field, KdbEntity* entity, int blank) {
    // Constructors, destructors and operators get no type text.
    if (cEntityIsConstructor(entity) || cEntityIsDestructor(entity) || cEntityIsOperator(entity))
        return;
    std::string type;
    bool hasType = false;
    if (const char* t = kdbEntityType(entity)) {
        type = t;
        hasType = true;
    }
    KdbEntity* t = infoTypedByFromView(field, entity);
    // An enumerator with no type text of its own takes the long name of its named enum.
    if (!hasType && t && isKind(entity, "enumerator") && isKind(t, "enum ~unnamed")) {
        type = text(kdbEntityLongname(t));
        hasType = true;
    }
    infoTokensTypeWithEntity(field, entity, type, t, blank, unnamedNote);
}

void cinfoTokensParameters(InfoField* field, KdbEntity* entity) {
    parameterTokens(field, entity, true);
}

namespace {

// Resolved subprograms, and those that have parameter entities, list each parameter's type,
// separated by ",". A "..." parameter prints only with dots, so a variadic function reads
// "(int,...)" with dots and "(int,)" without. An unresolved function with no parameter entities
// lists its stored piece types, so "int;a,char*" gives "(int,char*)".
void parameterTokens(InfoField* field, KdbEntity* entity, bool dots) {
    infoTokenAdd(field, InfoTokenText, "(", nullptr);
    KdbReference** params = parameterRefs(field, entity);
    if (infoRefCount(params) || !isKind(entity, "unresolved")) {
        for (KdbReference** p = params; *p; ++p) {
            if (p != params) infoTokenAdd(field, InfoTokenText, ",", nullptr);
            if (strCmp(kdbEntityName((*p)->entity), "...") != 0)
                cinfoTokensType(field, (*p)->entity, 0);
            else if (dots)
                infoTokenAdd(field, InfoTokenText, "...", nullptr);
        }
    } else {
        bool first = true;
        for (const Piece& piece : parameterPieces(kdbEntityFreetext(entity, 4))) {
            if (!first) infoTokenAdd(field, InfoTokenText, ",", nullptr);
            infoTokenAdd(field, InfoTokenText, piece.text.c_str(), nullptr);
            first = false;
        }
    }
    // The parameter array belongs to this function and is freed whichever path was taken.
    kdbListReferenceFree(params);
    infoTokenAdd(field, InfoTokenText, ")", nullptr);
}

}  // namespace

// --- Shared builders with the C filters

void cinfoMetricsSection(InfoField* parent, Ls** list) {
    // The section and the list share one metric table, so both always show the same metrics.
    infoMetricsSection(parent, list, "C++ Metrics", fetchMetrics, kMetrics,
                       static_cast<int>(sizeof kMetrics / sizeof kMetrics[0]));
}

InfoField** cinfoMetricsList(InfoField* field) {
    return infoMetricsList(field, kMetrics, static_cast<int>(sizeof kMetrics / sizeof kMetrics[0]));
}

void cinfoTokensDefinedAs(InfoField* field, KdbEntity* entity, int width, Ls** list) {
    // Macro definitions are found through "use macrodefine" references, the same kind cinfoRoot
    // uses for Defined As.
    infoTokensDefinedAs(field, entity, width, list, "use macrodefine");
}

void cinfoTokensFullname(InfoField* field, KdbEntity* entity, const char* fullname) {
    infoTokensFullname(field, entity, fullname);
}

// Follows typed-by links through typedefs until a non-typedef entity is reached. typedef A to
// typedef B to struct S gives S, while a loop A to B to A gives null. A non-typedef entity is
// returned unchanged, and null stays null.
KdbEntity* cinfoResolveTypedef(KdbEntity* entity) {
    std::set<KdbEntity*> seen;
    while (entity && cKindIsTypedef(kindOf(entity))) {
        if (!seen.insert(entity).second) return nullptr;
        entity = kdbEntityTypedBy(entity);
    }
    return entity;
}

KdbReference** cinfoRefsExternal(KdbReference** refs) {
    // Each entity is decided once, at its first reference, and later references reuse that
    // decision.
    std::map<KdbEntity*, bool> external;  // decided at an entity's first reference
    return infoRefsKeep(
        refs,
        [](KdbReference* r, void* data) {
            auto& decided = *static_cast<std::map<KdbEntity*, bool>*>(data);
            auto found = decided.find(r->entity);
            if (found == decided.end()) {
                KdbEntity* file = definingFile(r->entity);
                // An entity counts as external when it has no defining file or is defined in a
                // file other than the one making the reference.
                found = decided.emplace(r->entity, !file || file != r->file).first;
            }
            return found->second;
        },
        &external);
}

// "const" must be a whole word at the start, in the middle between blanks, or at the end. "const
// int", "int const *" and "char * const" match. "constexpr int", "const_iterator" and "int*const"
// do not.
int cinfoTypeIsConst(const char* type) {
    if (!hasText(type)) return 0;
    const std::string t(type);
    if (t.compare(0, 5, "const") == 0 && (t.size() == 5 || t[5] == ' ')) return 1;
    if (t.find(" const ") != std::string::npos) return 1;
    return t.size() >= 6 && t.compare(t.size() - 6, 6, " const") == 0;
}

// An int-flag form of keepConstRefs for callers that pass ints.
KdbReference** cinfoKeepConst(KdbReference** refs, int keepConstOnes) {
    return keepConstRefs(refs, keepConstOnes != 0);
}

// Always writes *out: null when the file has no references, otherwise every declare or define of a
// macro, without uniqueness.
void cinfoMacroDefs(InfoField* field, KdbReference*** out) {
    KdbReference** all = infoFieldFileRefs(field);
    *out = all ? infoFilterRefs(all, "declare,define", "macro", 0) : nullptr;
}
