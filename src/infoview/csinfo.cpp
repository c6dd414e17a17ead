// The C# information view (tag "c#"): title, full name, type, defining
// file, namespace, delegate base, class relations, alias target, namespace
// members, calls, enumerators, members by access, a method's parameters and
// variables, a property's accessors, references and metrics of every C#
// entity. The seven member-group sections are registered once per access,
// in the order Public, Private, Protected, Internal, Internal Protected.
#include "infoview/csinfo.h"

#include <string>
#include <vector>

#include "infoview/infoview.h"
#include "infoview/infoview_common.h"
#include "infoview/infoview_parts.h"
#include "kdb/kdb.h"
#include "kdb/model/kdb_entity.h"
#include "kdb/model/kdb_kind.h"
#include "kdb/model/kdb_name.h"
#include "kdb/model/kdb_ref.h"
#include "lang/kinds/lang_cs_kinds.h"
#include "util/containers/ls.h"
#include "util/text/str.h"

namespace {

// Rows that csinfoInit registers under the "c#" tag before the per-access rows. Their titles are
// the section keys csinfoRoot uses, minus the "c# " prefix; for example, "Called By" goes with "c#
// Called By". Together with kMoreSections the titles run alphabetically, split after "Members", so
// the 35 access rows are registered in between.
const InfoSectionRow kSections[] = {
    {"Alias For", 0, 0, 0, 0},
    {"Base", 0, 0, 0, 0},
    {"Base Classes", 545, 1, 0, 0},
    {"Called By", 4211370, 1, 0, 1},
    {"Calls", 4211370, 1, 0, 1},
    {"Defined In", 2, 0, 0, 0},
    {"Derived Classes", 545, 1, 0, 0},
    {"Enumerators", 37749280, 0, 0, 0},
    {"Fullname", 0, 0, 0, 0},
    {"Implements", 545, 1, 0, 0},
    {"Members", 0, 1, 0, 0},
};

// Templates that are never registered as they stand. csinfoInit prefixes each title with each
// entry of kAccesses, giving 5 × 7 = 35 rows such as "Public Members" or "Internal Protected
// Methods". Those titles match the keys that fetchMembers and fetchAccessGroup build, such as "c#
// Private Fields".
const InfoSectionRow kAccessSections[] = {
    {"Members", 0, 1, 0, 0},
    {"Events", 512, 1, 0, 0},
    {"Fields", 4608, 1, 0, 0},
    {"Indexers", 512, 1, 0, 0},
    {"Methods", 648, 1, 0, 0},
    {"Properties", 512, 1, 0, 0},
    {"Types", 512, 1, 0, 0},
};

// This order sets both the registration order and the order of the access groups under Members.
// "Internal Protected" contains a blank, so accessOfKey cuts the access out by prefix length and
// suffix rather than by splitting on blanks.
const char* const kAccesses[] = {"Public", "Private", "Protected", "Internal",
                                 "Internal Protected"};

const InfoSectionRow kMoreSections[] = {
    {"Method Parameters", 4096, 1, 0, 0},
    {"Method Variables", 4096, 1, 0, 0},
    {"Metrics", 0, 1, 0, 0},
    {"Namespace", 0, 0, 0, 0},
    {"Namespace Members", 4608, 1, 0, 0},
    {"Property Accessors", 0, 1, 0, 0},
    {"References", 4457498, 1, 0, 0},
    {"Title", 0, 0, 0, 0},
    {"Type", 0, 0, 0, 0},
};

// N is deduced from the array, so the registered count always matches the rows given.
template <size_t N>
void registerRows(const InfoSectionRow (&rows)[N]) {
    infoRegisterSections("c#", rows, static_cast<int>(N));
}

// csinfoRoot passes this array with its element count to infoMetricsSection, and fetchMetrics
// passes it to infoMetricsList, so both calls see the same metric names.
const InfoMetricRow kMetrics[] = {
    {"CountLine", nullptr},         {"CountLineCode", nullptr},
    {"CountLineComment", nullptr},  {"CountLineInactive", nullptr},
    {"PercentComment", nullptr},    {"CountDeclModule", nullptr},
    {"Cyclomatic", nullptr},        {"CountDeclInstanceMethod", nullptr},
    {"PercentLackOfCohesion", nullptr}, {"CountClassCoupled", nullptr},
    {"CountDeclMethodAll", nullptr},
};

// Kinds that carry a value type. csinfoRoot gives them a "Type:" line, and csinfoFieldsRefs puts
// their type before the name when the entry's Type option is on.
const char* const kValueKinds = "c# variable, c# parameter, c# field, c# event, c# property";

KdbEntity* viewed(InfoField* field) { return infoFieldEntity(field, 1); }
bool isKind(KdbEntity* e, const char* kinds) { return infoEntityIsKind(e, kinds) != 0; }
// Only "c# method" counts as a function here. Such entities get "Return Type:" rather than
// "Type:", and in lists they are typed by the Return Type option.
bool isFunction(KdbEntity* e) { return isKind(e, "c# method"); }

// The list is parsed once, on the first call, and kept for the rest of the process. Each kind
// pairs position by position with the one in inverseKinds (call with callby, base with derive).
// Both lists reach infoEntryPlace through isForward and isInverse.
KdbKindList* forwardKinds() {
    static KdbKindList* list = kdbKindListParse(
        "alias,alloc,base,call,call virtual,cast use,declare,define,dotref,end,catch exception,"
        "throw exception,implement,modify,overrides,set,set init,typed,use,use ptr,using");
    return list;
}
KdbKindList* inverseKinds() {
    static KdbKindList* list = kdbKindListParse(
        "aliasfor,allocby,callby,callby virtual,castby useby,declarein,definein,derive,dotrefby,"
        "endby,catchby exception,throwby exception,implementby,modifyby,overriddenby,setby,"
        "setby init,typedby,useby,useby ptr,usingby");
    return list;
}

// Classifiers that csinfoFieldsRefs hands to infoEntryPlace. A kind that is in neither list
// matches neither.
int isForward(int kind) { return kdbKindListContains(kind, forwardKinds()); }
int isInverse(int kind) { return kdbKindListContains(kind, inverseKinds()); }

// The common path of every list. It takes the field entity's references filtered by reference
// kinds and entity kinds and optionally sorts them by the Sort option. It then expands them into
// entries through csinfoFieldsRefs, which takes over the array. fetch becomes every entry's unfold
// callback.
InfoField** listOf(InfoField* field, const char* refKinds, const char* entityKinds, int unique,
                   bool sorted, InfoFetch fetch, int showKind, int showType) {
    KdbReference** refs = infoFieldRefs(field, refKinds, entityKinds, unique);
    // Sorting has to happen here because the array is handed over on the next line and not seen
    // again.
    if (sorted) csinfoSortRefs(field, refs);
    return csinfoFieldsRefs(field, fetch, refs, showKind, showType);
}

// --- One-line sections

void buildTitle(InfoField* field) {
    // The title line is the kind name as a label, a blank, then the name as an entity token linked
    // to the entity.
    KdbEntity* e = viewed(field);
    infoTokenAdd(field, InfoTokenLabel, kdbKindName(kdbEntityKind(e)), nullptr);
    infoTokenAdd(field, InfoTokenText, " ", nullptr);
    infoTokenAdd(field, InfoTokenEntity, kdbEntityName(e), e);
}

KdbEntity* definingFile(KdbEntity* e) {
    KdbEntity* file = nullptr;
    // The file is returned only when entityDefineinFile reports 0; any other result gives NULL.
    return entityDefineinFile(e, &file, nullptr, nullptr) == 0 ? file : nullptr;
}

void buildDefinedIn(InfoField* field) {
    KdbEntity* file = definingFile(viewed(field));
    infoTokenAdd(field, InfoTokenLabel, "Defined in: ", nullptr);
    // The Fullname option picks the long name over the short one. csinfoRoot adds this section
    // only after it has found a defining file.
    infoTokenAdd(field, InfoTokenEntity,
                 infoOptionFullname(field) ? kdbEntityLongname(file) : kdbEntityName(file), file);
}

void simpleNameLine(InfoField* field, KdbEntity* x, const char* label) {
    // A NULL entity adds no tokens at all, so the lazy section built on it stays without content.
    if (!x) return;
    infoTokenAdd(field, InfoTokenLabel, label, nullptr);
    infoTokenAdd(field, InfoTokenEntity, kdbEntitySimplename(x), x);
}
void buildNamespace(InfoField* field) {
    // Takes the first related entity of kind namespace. No reference kind is given, so any
    // reference kind qualifies.
    simpleNameLine(field, infoFirstRefEntity(field, viewed(field), nullptr, "namespace"),
                   "Namespace: ");
}
void buildBase(InfoField* field) {
    simpleNameLine(field, infoFirstRefEntity(field, viewed(field), "base"), "Base: ");
}
void buildAliasFor(InfoField* field) {
    simpleNameLine(field, infoFirstRefEntity(field, viewed(field), "aliasfor"), "Alias for: ");
}

// --- Lists

InfoField** fetchBaseClasses(InfoField* field) {
    // Each base unfolds through this same function, so expanding entries walks the class hierarchy
    // upward. The recursion check in csinfoFieldsRefs stops it where an entity repeats among the
    // ancestors.
    return listOf(field, "base", nullptr, 0, true, fetchBaseClasses, 1, 0);
}
InfoField** fetchDerivedClasses(InfoField* field) {
    return listOf(field, "derive", nullptr, 0, true, fetchDerivedClasses, 0, 0);
}
InfoField** fetchImplements(InfoField* field) {
    // There is no fetch callback, so implemented interfaces are leaves and do not unfold.
    return listOf(field, "implement", nullptr, 0, true, nullptr, 1, 0);
}
InfoField** fetchNamespaceMembers(InfoField* field) {
    // Lists only declared or defined type-like members and nested namespaces, each once.
    return listOf(field, "define,declare", "namespace,class,interface,struct,enum,alias,delegate", 1,
                  true, nullptr, 0, 1);
}
InfoField** fetchCalledBy(InfoField* field) {
    // Unfolds into the callers of each caller, a call tree cut short by the recursion check.
    // Whether repeated callers are merged follows the field's option.
    return listOf(field, "callby", nullptr, infoUniqueByOption(field), true, fetchCalledBy, 0, 0);
}
InfoField** fetchCalls(InfoField* field) {
    return listOf(field, "call", nullptr, infoUniqueByOption(field), true, fetchCalls, 0, 0);
}
InfoField** fetchEnumerators(InfoField* field) {
    // There is no reference kind filter, so every reference to an enumerator entity is kept.
    return listOf(field, nullptr, "enumerator", infoUniqueByOption(field), true, fetchEnumerators, 0,
                  0);
}
InfoField** fetchMethodParameters(InfoField* field) {
    // showType lets the Type option put each parameter's type before its name.
    return listOf(field, nullptr, "parameter", 0, true, nullptr, 0, 1);
}
InfoField** fetchMethodVariables(InfoField* field) {
    return listOf(field, "define,declare", "variable", 1, true, nullptr, 0, 1);
}
InfoField** fetchPropertyAccessors(InfoField* field) {
    // Every defined entity qualifies; there is no entity kind filter.
    return listOf(field, "define", nullptr, 0, true, nullptr, 0, 0);
}
InfoField** fetchReferences(InfoField* field) {
    // Each entry shows its reference kind and nothing is merged, so one entity can appear once per
    // reference.
    return listOf(field,
                  "alias,allocby,callby,callby virtual,castby useby,declarein,definein,derive,"
                  "dotrefby,modifyby,setby,useby,useby ptr,usingby",
                  nullptr, 0, true, nullptr, 1, 0);
}

// --- Members by access and member kind

struct MemberList {
    const char* title;  // also the header
    const char* kind;   // the member kind word
};
// These titles must equal the non-"Members" titles of kAccessSections. fetchAccessGroup builds
// section keys from them, and accessOfKey strips them off again.
const MemberList kMemberLists[] = {
    {"Events", "event"},         {"Fields", "field"}, {"Indexers", "indexer"},
    {"Methods", "method"},       {"Properties", "property"}, {"Types", "type"},
};

// The entity kinds of one access and member kind: protected internal
// members belong to their own group only.
std::string memberKinds(const std::string& access, const char* kind) {
    // ("Protected", "method") gives "protected method ~internal". ("Internal Protected", "field")
    // gives "protected internal field". Any access other than the three tested here and "Public",
    // including "Private", yields the "private " prefix.
    if (access == "Protected") return std::string("protected ") + kind + " ~internal";
    if (access == "Internal") return std::string("internal ") + kind + " ~protected";
    if (access == "Internal Protected") return std::string("protected internal ") + kind;
    return std::string(access == "Public" ? "public " : "private ") + kind;
}

// The access of a member section's key ("c# Internal Protected Methods").
std::string accessOfKey(InfoField* field, const char* suffix) {
    // A NULL section name counts as an empty key and yields an empty access.
    const std::string key = infoFieldSectionName(field) ? infoFieldSectionName(field) : "";
    const std::string tail = std::string(" ") + suffix;
    // A key that is too short, or that does not end in a blank plus the suffix, yields an empty
    // string. The length check keeps the substr below in range.
    if (key.size() < 3 + tail.size() || key.compare(key.size() - tail.size(), tail.size(), tail))
        return {};
    // The first three characters are dropped, unchecked, as the "c# " prefix. For "c# Internal
    // Protected Methods" (29 characters) with suffix "Methods", the tail " Methods" is 8
    // characters, so substr(3, 18) gives "Internal Protected".
    return key.substr(3, key.size() - 3 - tail.size());
}

InfoField** fetchMemberList(InfoField* field) {
    // Each key ends in exactly one member title; "c# Private Types" matches only "Types". The
    // first match builds the list, unsorted and with each member once. A key that matches no title
    // gives NULL.
    for (const MemberList& m : kMemberLists) {
        const std::string access = accessOfKey(field, m.title);
        if (access.empty()) continue;
        return listOf(field, "define,declare", memberKinds(access, m.kind).c_str(), 1, false,
                      nullptr, 0, 1);
    }
    return nullptr;
}

InfoField** fetchAccessGroup(InfoField* field) {
    // "c# Public Members" gives "Public". Each of the six sections then gets a key such as "c#
    // Public Events", from which fetchMemberList recovers the access.
    const std::string access = accessOfKey(field, "Members");
    Ls* list = nullptr;
    for (const MemberList& m : kMemberLists)
        infoListSection(field, &list, ("c# " + access + " " + m.title).c_str(), m.title,
                        fetchMemberList);
    return infoFieldsList(list);
}

InfoField** fetchMembers(InfoField* field) {
    Ls* list = nullptr;
    // Builds five access groups in kAccesses order. Each is keyed to a registered "<access>
    // Members" row and unfolds through fetchAccessGroup.
    for (const char* access : kAccesses)
        infoListSection(field, &list, (std::string("c# ") + access + " Members").c_str(), access,
                        fetchAccessGroup);
    return infoFieldsList(list);
}

InfoField** fetchMetrics(InfoField* field) {
    return infoMetricsList(field, kMetrics, static_cast<int>(sizeof kMetrics / sizeof kMetrics[0]));
}

// The note of an unnamed type ("enum {...}"), or NULL.
const char* unnamedNote(KdbEntity* t) {
    // Handed to infoTokensTypeWithEntity as the note source for csinfoTokensType. The first kind
    // in the table that the entity has decides the note.
    static const char* const kRows[][2] = {{"unnamed enum", "enum {...}"},
                                           {"unnamed class", "class {...}"},
                                           {"unnamed struct", "struct {...}"}};
    for (const auto& row : kRows)
        if (isKind(t, row[0])) return row[1];
    return nullptr;
}

}  // namespace

// Sections are appended in the order written here, with the title first. Some sections are added
// only for certain kinds. Derived Classes, Implements, Called By, Calls, Enumerators and
// References are added for every entity.
InfoField** csinfoRoot(InfoField* root) {
    KdbEntity* e = viewed(root);
    const int kind = kdbEntityKind(e);
    const bool classLike = isKind(e, "class,interface,struct");
    Ls* list = nullptr;

    infoLazySection(root, &list, "c# Title", buildTitle);
    // In publishing mode, a file that has a relative name shows that name instead of its long
    // name.
    const char* full = kdbPublishingMode() && kdbEntityIsFile(e) && kdbEntityRelname(e)
                           ? kdbEntityRelname(e)
                           : kdbEntityLongname(e);
    // A full name equal to the plain name would only repeat the title, so no Fullname line is
    // added in that case.
    if (strCmp(full, kdbEntityName(e)) != 0) {
        InfoField* field = infoLabelField(root, "c# Fullname", "Fullname: ");
        csinfoTokensFullname(field, e, full);
        infoFieldsAdd(&list, field);
    }
    // The type lines are built at once rather than lazily, and blank 0 adds no trailing blank. A
    // method's Return Type line has no section key.
    if (isFunction(e)) {
        InfoField* field = infoField(root, nullptr, nullptr);
        infoTokenAdd(field, InfoTokenLabel, "Return Type: ", nullptr);
        csinfoTokensType(field, e, 0);
        infoFieldsAdd(&list, field);
    } else if (infoIsKind(kind, kValueKinds) && strCmp(kdbEntityName(e), "...") != 0) {
        InfoField* field = infoLabelField(root, "c# Type", "Type: ");
        csinfoTokensType(field, e, 0);
        infoFieldsAdd(&list, field);
    }
    KdbEntity* file = definingFile(e);
    // Skipped when the entity is its own defining file, and for locals and parameters.
    if (file && file != e && !isKind(e, "local,parameter"))
        infoLazySection(root, &list, "c# Defined In", buildDefinedIn);
    if (classLike) infoLazySectionIfTokens(root, &list, "c# Namespace", buildNamespace);
    if (isKind(e, "delegate")) infoLazySectionIfTokens(root, &list, "c# Base", buildBase);
    if (classLike)
        infoListSection(root, &list, "c# Base Classes", "Base Classes", fetchBaseClasses);
    infoListSection(root, &list, "c# Derived Classes", "Derived Classes", fetchDerivedClasses);
    infoListSection(root, &list, "c# Implements", "Implements", fetchImplements);
    if (isKind(e, "alias")) infoLazySectionIfTokens(root, &list, "c# Alias For", buildAliasFor);
    if (isKind(e, "namespace"))
        infoListSection(root, &list, "c# Namespace Members", "Members", fetchNamespaceMembers);
    infoListSection(root, &list, "c# Called By", "Called By", fetchCalledBy);
    infoListSection(root, &list, "c# Calls", "Calls", fetchCalls);
    infoListSection(root, &list, "c# Enumerators", "Enumerators", fetchEnumerators);
    if (classLike) infoListSection(root, &list, "c# Members", "Members", fetchMembers);
    // Parameters and Variables depend on csKindIsSubprogram applied to the kind number, a separate
    // test from isFunction.
    if (csKindIsSubprogram(kind)) {
        infoListSection(root, &list, "c# Method Parameters", "Parameters", fetchMethodParameters);
        infoListSection(root, &list, "c# Method Variables", "Variables", fetchMethodVariables);
    }
    if (isKind(e, "property"))
        infoListSection(root, &list, "c# Property Accessors", "Accessors", fetchPropertyAccessors);
    infoListSection(root, &list, "c# References", "References", fetchReferences);
    // Metrics are added only for classes, interfaces, structs and methods.
    if (isKind(e, "class,interface,struct,method"))
        infoMetricsSection(root, &list, "c# Metrics", fetchMetrics, kMetrics,
                           static_cast<int>(sizeof kMetrics / sizeof kMetrics[0]));
    return infoFieldsList(list);
}

void csinfoInit() {
    // Binds the root callback to the "c#" kinds. It then registers kSections, the 35 access rows
    // and kMoreSections, in that order.
    infoBindKinds("c#", csinfoRoot);
    registerRows(kSections);
    for (const char* access : kAccesses) {
        for (const InfoSectionRow& row : kAccessSections) {
            // "Internal Protected" and "Fields" give "Internal Protected Fields". Only the title
            // differs from the template row.
            const std::string title = std::string(access) + " " + row.title;
            InfoSectionRow named = row;
            named.title = title.c_str();
            infoRegisterSections("c#", &named, 1);
        }
    }
    registerRows(kMoreSections);
}

void csinfoSortRefs(InfoField* field, KdbReference** refs) { infoSortRefs(field, refs); }

int csinfoIsRecursive(InfoField* entry) { return infoIsRecursive(entry, 0); }

void csinfoTokensFullname(InfoField* field, KdbEntity* entity, const char* fullname) {
    infoTokensFullname(field, entity, fullname);
}

void csinfoTokensType(InfoField* field, KdbEntity* entity, int blank) {
    const char* type = kdbEntityType(entity);
    // A NULL type becomes empty text. The typed entity found from the view is passed along so that
    // its name in the text can link to it.
    infoTokensTypeWithEntity(field, entity, type ? type : "", infoTypedByFromView(field, entity),
                             blank, unnamedNote);
}

InfoField** csinfoFieldsRefs(InfoField* parent, InfoFetch fetch, KdbReference** refs, int showKind,
                             int showType) {
    // The listed entity is the one each entry's place is described relative to.
    KdbEntity* listed = infoFieldEntity(parent, 1);
    return infoRefEntries(refs, [&](KdbReference* r) {
        KdbEntity* e = r->entity;
        InfoField* entry = infoRefEntry(parent, fetch, r, showKind);
        // The type appears only when the caller asked for it and one of two cases holds: the Type
        // option is on for a value kind, or the Return Type option is on for a method. blank 1
        // separates the type from the name, as in "int count".
        if (showType && ((infoOptionType(entry) && infoEntityIsKind(e, kValueKinds)) ||
                         (infoOptionReturnType(entry) && isFunction(e))))
            csinfoTokensType(entry, e, 1);
        // Files are named through infoFileName. Other entities use their long or short name,
        // chosen by the entry's Fullname option.
        const char* name = kdbEntityIsFile(e)          ? infoFileName(entry, e)
                           : infoOptionFullname(entry) ? kdbEntityLongname(e)
                                                       : kdbEntityName(e);
        // An entry named "..." gets no entity link.
        infoTokenAdd(entry, InfoTokenEntry, name, strCmp(name, "...") == 0 ? nullptr : e);
        infoEntryPlace(entry, r, listed, isForward, isInverse, true, true);
        // An entity that repeats among its ancestors is noted "  recursive" and loses its fetch
        // callback. Expanding a self-call or a cycle therefore stops at that entry instead of
        // going on forever.
        if (csinfoIsRecursive(entry)) {
            infoTokenAdd(entry, InfoTokenNote, "  recursive", nullptr);
            infoFieldSetFetch(entry, nullptr);
        }
        return entry;
    });
}
