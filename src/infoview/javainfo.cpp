// The Java information view (tag "Java"): title, container, package, types,
// parameters, throws, override chains, class relations, members by access,
// calls with dynamic dispatch, callers, imports, couples, references and
// metrics of every Java entity.
#include "infoview/javainfo.h"

#include <set>
#include <string>

#include "infoview/infoview.h"
#include "infoview/infoview_common.h"
#include "infoview/infoview_parts.h"
#include "kdb/model/kdb_entity.h"
#include "kdb/model/kdb_kind.h"
#include "kdb/model/kdb_ref.h"
#include "lang/kinds/lang_java_kinds.h"
#include "util/containers/ls.h"
#include "util/text/str.h"

namespace {

// The rows of the "Java" tag, handed to infoRegisterSections by javainfoInit; every section key
// that javainfoRoot and its fetch callbacks build is "Java " followed by one of these names. The
// numeric columns are passed on unchanged.
const InfoSectionRow kSections[] = {
    {"Called By", 16938, 1, 0, 1},
    {"Calls", 16938, 1, 0, 1},
    {"Classes", 512, 1, 0, 0},
    {"Contains", 512, 1, 0, 0},
    {"Couples", 0, 1, 0, 0},
    {"Default", 0, 1, 0, 0},
    {"Default Classes", 512, 1, 0, 0},
    {"Default Interfaces", 512, 1, 0, 0},
    {"Default Methods", 648, 1, 0, 0},
    {"Default Variables", 4608, 1, 0, 0},
    {"Defined In", 2, 0, 0, 0},
    {"Extended By", 34, 0, 0, 1},
    {"Extends", 34, 0, 0, 1},
    {"Implemented By", 546, 0, 0, 0},
    {"Implements", 546, 0, 0, 0},
    {"Imported By", 546, 1, 0, 0},
    {"Imports", 546, 1, 0, 0},
    {"Interfaces", 512, 1, 0, 0},
    {"Members", 0, 1, 0, 0},
    {"Metrics", 0, 1, 0, 0},
    {"Overrides", 545, 1, 0, 0},
    {"Overridden By", 545, 1, 0, 0},
    {"Package", 2, 1, 0, 0},
    {"Parameters", 4096, 1, 1, 0},
    {"Private", 0, 1, 0, 0},
    {"Private Classes", 512, 1, 0, 0},
    {"Private Interfaces", 512, 1, 0, 0},
    {"Private Methods", 648, 1, 0, 0},
    {"Private Variables", 4608, 1, 0, 0},
    {"Protected", 0, 1, 0, 0},
    {"Protected Classes", 512, 1, 0, 0},
    {"Protected Interfaces", 512, 1, 0, 0},
    {"Protected Methods", 648, 1, 0, 0},
    {"Protected Variables", 4608, 1, 0, 0},
    {"Public", 0, 1, 0, 0},
    {"Public Classes", 512, 1, 0, 0},
    {"Public Interfaces", 512, 1, 0, 0},
    {"Public Methods", 648, 1, 0, 0},
    {"Public Variables", 4608, 1, 0, 0},
    {"References", 4195354, 1, 0, 0},
    {"Return Type", 0, 0, 0, 0},
    {"Throws", 514, 1, 0, 0},
    {"Title", 1, 0, 0, 0},
    {"Type", 0, 0, 0, 0},
    {"Variables", 4608, 1, 0, 0},
};

// Shared by the Metrics section and its fetch; NULL display names show the metric's own name.
const InfoMetricRow kMetrics[] = {
    {"CountLine", nullptr},      {"CountLineCode", nullptr}, {"CountLineComment", nullptr},
    {"PercentComment", nullptr}, {"Cyclomatic", nullptr},
};

// The user bit of an entry that stands for a dynamically dispatched call.
constexpr int kDynamicEntry = 1;

// Every builder and fetch below reads its entity through this.
KdbEntity* viewed(InfoField* field) { return infoFieldEntity(field, 1); }
bool isKind(KdbEntity* e, const char* kinds) { return infoEntityIsKind(e, kinds) != 0; }
// Asked of the database through kdbEntityHasReference, not of the view's cache that infoFieldRefs
// reads.
bool hasRefs(KdbEntity* e, const char* kinds) {
    return kdbEntityHasReference(e, kdbKindListParse(kinds)) != 0;
}

// The fetch recipe: the field entity's references filtered, sorted by the
// options and expanded with the flags show kind, show type and simple name
// (references in system files stay, except in References).
InfoField** listOf(InfoField* field, const char* refKinds, const char* entityKinds, int unique,
                   InfoFetch fetch, int showType = 0, int simpleName = 0) {
    // Show kind 0 and include-system 1 for every list made here; force 0, so a "None" sort keeps
    // the cache order.
    KdbReference** refs = infoFieldRefs(field, refKinds, entityKinds, unique);
    javainfoSortRefs(field, refs, 0);
    return javainfoFieldsRefs(field, fetch, refs, 0, showType, 1, simpleName);
}

// --- One-line sections

void buildTitle(InfoField* field) {
    KdbEntity* e = viewed(field);
    // The label is the name of the entity's kind, then the long name with "Fullname" or else the
    // simple name.
    infoTokenAdd(field, InfoTokenLabel, kdbKindName(kdbEntityKind(e)), nullptr);
    infoTokenAdd(field, InfoTokenText, " ", nullptr);
    infoTokenAdd(field, InfoTokenEntity,
                 infoOptionFullname(field) ? kdbEntityLongname(e) : kdbEntitySimplename(e), e);
}

void containerLine(InfoField* field, KdbEntity* x, const char* label, bool simpleOnly) {
    // A NULL container adds no token, so a section built through infoLazySectionIfTokens is then
    // left out.
    if (!x) return;
    infoTokenAdd(field, InfoTokenLabel, label, nullptr);
    const bool full = !simpleOnly && infoOptionFullname(field);
    infoTokenAdd(field, InfoTokenEntity, full ? kdbEntityLongname(x) : kdbEntitySimplename(x), x);
}

void buildDefinedIn(InfoField* field) {
    // The first "definein" reference in cache order; javainfoRoot never asks this of files or
    // packages.
    containerLine(field, infoFirstRefEntity(field, viewed(field), "definein"), "Defined in: ", false);
}

void buildPackage(InfoField* field) {
    KdbEntity* e = viewed(field);
    // A file shows the package it defines, by simple name only; a class or interface shows the
    // entity it is contained in, by long name with "Fullname". Any other kind adds nothing and the
    // section is dropped.
    if (isKind(e, "file"))
        containerLine(field, infoFirstRefEntity(field, e, "define", "package"), "Package: ", true);
    else if (isKind(e, "class,interface"))
        containerLine(field, infoFirstRefEntity(field, e, "containin"), "Package: ", false);
}

// --- Relations

InfoField** fetchParameters(InfoField* field) {
    // Parameters of catch clauses are left out; one entry per parameter entity, with its type and
    // no children (fetch NULL), and a "none" entry when there are none, which the root's keepEmpty
    // section then shows.
    return infoFieldsOrNone(field,
                            javainfoFieldsRefs(field, nullptr,
                                               infoFieldRefs(field, "define", "parameter ~catch", 1),
                                               0, 1, 1, 0));
}
InfoField** fetchThrows(InfoField* field) {
    return listOf(field, "throw", nullptr, infoUniqueByOption(field), nullptr);
}
InfoField** fetchExtends(InfoField* field) {
    // Passing itself as fetch makes each supertype expand into its own supertypes; implicit
    // extends and anonymous classes are not listed, and a cycle ends at an entry marked recursive.
    return listOf(field, "extend ~implicit", "class ~anonymous,interface", infoUniqueByOption(field),
                  fetchExtends);
}
InfoField** fetchExtendedBy(InfoField* field) {
    // The same tree downward, through the subtypes.
    return listOf(field, "extendby ~implicit", "class ~anonymous,interface",
                  infoUniqueByOption(field), fetchExtendedBy);
}
InfoField** fetchImplements(InfoField* field) {
    return listOf(field, "implement", nullptr, infoUniqueByOption(field), nullptr);
}
InfoField** fetchImplementedBy(InfoField* field) {
    return listOf(field, "implementby", nullptr, infoUniqueByOption(field), nullptr);
}
InfoField** fetchContains(InfoField* field) {
    return listOf(field, "contain", nullptr, infoUniqueByOption(field), nullptr);
}
InfoField** fetchImports(InfoField* field) {
    return listOf(field, "import", nullptr, infoUniqueByOption(field), nullptr);
}
InfoField** fetchImportedBy(InfoField* field) {
    return listOf(field, "importby", nullptr, infoUniqueByOption(field), nullptr);
}
InfoField** fetchCouples(InfoField* field) {
    // Unique 0: every couple reference gets an entry. Force 1 sorts by name even when "Sort" is
    // "None".
    KdbReference** refs = infoFieldRefs(field, "couple ~extend ~implement", nullptr, 0);
    javainfoSortRefs(field, refs, 1);
    return javainfoFieldsRefs(field, nullptr, refs, 0, 0, 1, 0);
}
InfoField** fetchReferences(InfoField* field) {
    // Inverse reference kinds only, one entry per reference; entries show the kind and type, use
    // simple names and omit references in system files.
    KdbReference** refs = infoFieldRefs(field,
                                        "callby,createby,definein,dotrefby,extendby ~implicit,"
                                        "implementby,importby,modifyby,setby,throwby,typedby,useby",
                                        nullptr, 0);
    javainfoSortRefs(field, refs, 0);
    return javainfoFieldsRefs(field, nullptr, refs, 1, 1, 0, 1);
}

// The methods along an override chain from the entity, each once: the walk
// follows the entity of the first reference of the kind and stops at a
// method without one or at a method already met (a looping database).
template <typename Visit>
void overrideChain(InfoField* field, KdbEntity* start, const char* kind, Visit visit) {
    // met stops the walk at a method seen before. Only the first reference of each step is
    // followed, so of several overridden methods just one chain is walked; visit gets each method,
    // the start included, with its filtered references.
    std::set<KdbEntity*> met;
    for (KdbEntity* m = start; m && met.insert(m).second;) {
        KdbReference** all = nullptr;
        infoViewEntityRefs(field, m, &all);
        KdbReference** next = infoFilterRefs(all, kind, nullptr, 1);
        visit(m, next);
        m = next[0] ? next[0]->entity : nullptr;
        // The step array is freed after visit returns, so visit must not keep the array itself.
        kdbListReferenceFree(next);
    }
}

// Overrides and Overridden By: the references of every step of the chain.
InfoField** chainList(InfoField* field, const char* kind) {
    KdbReference** refs = nullptr;
    // Example: C.m overrides B.m, which overrides A.m; for Overrides the steps give the references
    // to B.m and A.m, listed as those two entries.
    overrideChain(field, viewed(field), kind, [&](KdbEntity*, KdbReference** step) {
        for (KdbReference** p = step; *p; ++p) kdbListReferenceAppendOne(&refs, *p, 0);
    });
    javainfoSortRefs(field, refs, 0);
    return javainfoFieldsRefs(field, nullptr, refs, 0, 0, 1, 0);
}
InfoField** fetchOverrides(InfoField* field) { return chainList(field, "override"); }
InfoField** fetchOverriddenBy(InfoField* field) { return chainList(field, "overrideby"); }

InfoField** fetchCalls(InfoField* field) {
    // Only an entry made dynamic by javainfoFieldsRefs carries both the bit and a held reference;
    // any other field, the root included, lists its calls with fetchCalls again, growing the call
    // tree.
    KdbReference* held = infoFieldReference(field);
    if (!held || !(infoFieldUserValue(field) & kDynamicEntry))
        return listOf(field, "call", nullptr, infoUniqueByOption(field), fetchCalls);
    // A dynamic call unfolds into the overriding methods, each at the place
    // of the call, and the call itself.
    KdbReference** refs = infoFieldRefs(field, "overrideby", nullptr, 1);
    for (KdbReference** p = refs; p && *p; ++p) {
        (*p)->file = held->file;
        (*p)->scope = held->scope;
        (*p)->kind = held->kind;
        (*p)->line = held->line;
        (*p)->column = held->column;
    }
    kdbListReferenceAppendOne(&refs, held, 0);
    javainfoSortRefs(field, refs, 0);
    return javainfoFieldsRefs(field, fetchCalls, refs, 0, 0, 1, 0);
}

InfoField** fetchCalledBy(InfoField* field) {
    const int unique = infoUniqueByOption(field);
    // The method's own callers: non-dynamic ones here, dynamic ones in the first visit, since
    // overrideChain visits the start too. Each further step adds the dynamic callers of a method
    // up the chain; infoRefsJoin takes over each filtered array.
    KdbReference** refs = infoFieldRefs(field, "callby nondynamic", nullptr, unique);
    // Dynamic callers reach the method through every method it overrides.
    overrideChain(field, viewed(field), "override", [&](KdbEntity* m, KdbReference**) {
        KdbReference** all = nullptr;
        infoViewEntityRefs(field, m, &all);
        refs = infoRefsJoin(refs, infoFilterRefs(all, "callby ~nondynamic", nullptr, unique));
    });
    javainfoSortRefs(field, refs, 0);
    return javainfoFieldsRefs(field, fetchCalledBy, refs, 0, 0, 1, 0);
}

// --- Members

const char* const kAccessWords[] = {"Public", "Protected", "Default", "Private"};

// One member category of a group; showType puts type tokens before method and variable names.
struct Category {
    const char* title;  // also the header
    const char* kind;   // the entity kind word
    int showType;
};
const Category kCategories[] = {
    {"Classes", "class", 0},
    {"Interfaces", "interface", 0},
    {"Methods", "method", 1},
    {"Variables", "variable", 1},
};

// A list of one access and category, told by its section's key
// ("Java Public Methods").
InfoField** fetchAccessList(InfoField* field) {
    // The section key picks the list: "Java Public Methods" matches access "Public" and category
    // "Methods" and lists "define" references to entities of kinds "method Public". A field
    // without section name, or a key that matches none, gets NULL.
    const std::string key = infoFieldSectionName(field) ? infoFieldSectionName(field) : "";
    for (const char* access : kAccessWords)
        for (const Category& c : kCategories)
            if (key == std::string("Java ") + access + " " + c.title) {
                std::string kinds = std::string(c.kind) + " " + access;
                return listOf(field, "define", kinds.c_str(), infoUniqueByOption(field), nullptr,
                              c.showType, 1);
            }
    return nullptr;
}

// The group of one access ("Java Public"): its four lists.
InfoField** fetchAccessGroup(InfoField* field) {
    // Builds the four list keys from this group's key, e.g. "Java Protected" gives "Java Protected
    // Classes" through "Java Protected Variables"; fetchAccessList reads them back.
    const std::string key = infoFieldSectionName(field) ? infoFieldSectionName(field) : "";
    Ls* list = nullptr;
    for (const Category& c : kCategories)
        infoListSection(field, &list, (key + " " + c.title).c_str(), c.title, fetchAccessList);
    return infoFieldsList(list);
}

void accessGroup(InfoField* parent, Ls** list, const char* access) {
    // The group's key is its label after "Java ", which fetchAccessGroup extends into the list
    // keys.
    infoListSection(parent, list, (std::string("Java ") + access).c_str(), access,
                    fetchAccessGroup);
}

InfoField** fetchMembers(InfoField* field) {
    Ls* list = nullptr;
    // Group order follows kAccessWords: Public, Protected, Default, Private.
    for (const char* access : kAccessWords) accessGroup(field, &list, access);
    return infoFieldsList(list);
}

InfoField** fetchVariables(InfoField* field) {
    // Variables show their types and simple names; the classes and interfaces below use neither
    // flag.
    return listOf(field, "define", "variable", infoUniqueByOption(field), nullptr, 1, 1);
}
InfoField** fetchClasses(InfoField* field) {
    return listOf(field, "define", "class", infoUniqueByOption(field), nullptr);
}
InfoField** fetchInterfaces(InfoField* field) {
    return listOf(field, "define", "interface", infoUniqueByOption(field), nullptr);
}

InfoField** fetchMetrics(InfoField* field) {
    // The same rows javainfoRoot passes to infoMetricsSection.
    return infoMetricsList(field, kMetrics, static_cast<int>(sizeof kMetrics / sizeof kMetrics[0]));
}

}  // namespace

InfoField** javainfoRoot(InfoField* root) {
    // The order of the calls below is the order the sections appear in. Lazy and list sections
    // decide for themselves whether they are kept; only Parameters is kept when empty.
    KdbEntity* e = viewed(root);
    const int kind = kdbEntityKind(e);
    Ls* list = nullptr;

    infoLazySection(root, &list, "Java Title", buildTitle);
    // Files and packages get no Defined In line.
    if (!isKind(e, "file,package"))
        infoLazySectionIfTokens(root, &list, "Java Defined In", buildDefinedIn);
    // Functions get a Return Type line and objects a Type line; the field is appended even when
    // javainfoTokensType adds no tokens.
    if (javaKindIsFunction(kind) || javaKindIsObject(kind)) {
        InfoField* field = javaKindIsFunction(kind)
                               ? infoLabelField(root, "Java Return Type", "Return Type: ")
                               : infoLabelField(root, "Java Type", "Type: ");
        javainfoTokensType(field, e);
        infoFieldsAdd(&list, field);
    }
    if (javaKindIsSubprogram(kind))
        infoListSection(root, &list, "Java Parameters", "Parameters", fetchParameters, true);
    infoListSection(root, &list, "Java Throws", "Throws", fetchThrows);
    infoListSection(root, &list, "Java Overrides", "Overrides", fetchOverrides);
    infoListSection(root, &list, "Java Overridden By", "Overridden By", fetchOverriddenBy);
    infoLazySectionIfTokens(root, &list, "Java Package", buildPackage);
    infoListSection(root, &list, "Java Extends", "Extends", fetchExtends);
    infoListSection(root, &list, "Java Extended By", "Extended By", fetchExtendedBy);
    infoListSection(root, &list, "Java Implements", "Implements", fetchImplements);
    infoListSection(root, &list, "Java Implemented By", "Implemented By", fetchImplementedBy);
    infoListSection(root, &list, "Java Contains", "Contains", fetchContains);
    // A file shows only its Public and Default groups directly, a class or interface all four
    // under Members, a method its local variables, classes and interfaces.
    if (isKind(e, "file")) {
        accessGroup(root, &list, "Public");
        accessGroup(root, &list, "Default");
    } else if (isKind(e, "class,interface")) {
        infoListSection(root, &list, "Java Members", "Members", fetchMembers);
    } else if (isKind(e, "method")) {
        infoListSection(root, &list, "Java Variables", "Variables", fetchVariables);
        infoListSection(root, &list, "Java Classes", "Classes", fetchClasses);
        infoListSection(root, &list, "Java Interfaces", "Interfaces", fetchInterfaces);
    }
    infoListSection(root, &list, "Java Calls", "Calls", fetchCalls);
    infoListSection(root, &list, "Java Called By", "Called By", fetchCalledBy);
    infoListSection(root, &list, "Java Imports", "Imports", fetchImports);
    infoListSection(root, &list, "Java Imported By", "Imported By", fetchImportedBy);
    infoListSection(root, &list, "Java Couples", "Couples", fetchCouples);
    infoListSection(root, &list, "Java References", "References", fetchReferences);
    // Appended only when one of the rows applies to the entity.
    infoMetricsSection(root, &list, "Java Metrics", fetchMetrics, kMetrics,
                       static_cast<int>(sizeof kMetrics / sizeof kMetrics[0]));
    return infoFieldsList(list);
}

void javainfoInit() {
    infoBindKinds("java", javainfoRoot);
    infoRegisterSections("Java", kSections, static_cast<int>(sizeof kSections / sizeof kSections[0]));
}

void javainfoSortRefs(InfoField* field, KdbReference** refs, int force) {
    // force only matters when "Sort" is "None": the name order is then used, long names with
    // "Fullname". Any other sort value goes through the field's options unchanged.
    const int sort = infoOptionSort(field);
    if (force && sort == INFO_SORT_NONE)
        infoSortRefsBy(refs, INFO_SORT_NAME, infoOptionFullname(field) != 0);
    else
        infoSortRefs(field, refs);
}

// Ancestors carrying kDynamicEntry are skipped: the held call under a dynamic entry for m has m as
// its entity too, and without the exception it would be marked recursive and lose its fetch.
int javainfoIsRecursive(InfoField* entry) { return infoIsRecursive(entry, kDynamicEntry); }

void javainfoTokensType(InfoField* field, KdbEntity* entity) {
    // Constructors get no type tokens; any other entity gets its type text cut at '=', linked to
    // the entity of its first "typed" reference.
    if (isKind(entity, "constructor")) return;
    infoTokensTypeCut(field, entity, infoTypedByFromView(field, entity));
}

InfoField** javainfoFieldsRefs(InfoField* parent, InfoFetch fetch, KdbReference** refs,
                               int showKind, int showType, int includeSystem, int simpleName) {
    // Read once from the parent: the listed entity is the target of inverse reference kinds, and a
    // dynamic parent turns off the unfolding of its entries.
    KdbEntity* listed = infoFieldEntity(parent, 1);
    const bool parentDynamic = infoFieldUserValue(parent) & kDynamicEntry;
    return infoRefEntries(refs, [&](KdbReference* r) -> InfoField* {
        // Returning NULL makes infoRefEntries skip the reference.
        if (!includeSystem && kdbFileIsSystem(r->file)) return nullptr;
        KdbEntity* e = r->entity;
        const int kind = kdbEntityKind(e);
        InfoField* entry = infoField(parent, fetch, nullptr);
        infoFieldSetEntity(entry, e);

        // A call is dynamic when it is not marked nondynamic and its callee has overriding
        // methods; it then keeps a copy of the reference for fetchCalls.
        const bool dynamic = !parentDynamic && infoIsKind(r->kind, "call ~nondynamic") &&
                             hasRefs(e, "overrideby");
        if (dynamic) {
            infoFieldAddFlags(entry, kDynamicEntry);
            infoFieldSetReference(entry, kdbReferenceCopy(r));
            infoTokenAdd(entry, InfoTokenLabel, "dynamic ", nullptr);
        }
        if (showKind) {
            infoTokenAdd(entry, InfoTokenRefKind, kdbKindName(r->kind), nullptr);
            infoTokenAdd(entry, InfoTokenText, " ", nullptr);
        }
        // Type tokens appear only with showType, and then with the type option for objects or the
        // return-type option for functions.
        if (showType && ((infoOptionType(entry) && javaKindIsObject(kind)) ||
                         (infoOptionReturnType(entry) && javaKindIsFunction(kind)))) {
            javainfoTokensType(entry, e);
            infoTokenAdd(entry, InfoTokenText, " ", nullptr);
        }
        // Dynamic entries use the simple name; otherwise "Fullname" gives the long name for
        // non-files, then simpleName the simple name, else the plain name.
        const char* name = infoOptionFullname(entry) && !kdbEntityIsFile(e) && !dynamic
                               ? kdbEntityLongname(e)
                           : simpleName || dynamic ? kdbEntitySimplename(e)
                                                   : kdbEntityName(e);
        infoTokenAdd(entry, InfoTokenEntry, name, e);
        if (infoOptionParameter(entry) && javaKindIsSubprogram(kind))
            infoTokensParameterList(entry, e, "define", "parameter ~catch", javainfoTokensType);
        // Dynamic entries keep their location but show no place tokens.
        infoEntryPlace(entry, r, listed, javaRefKindIsForward, javaRefKindIsInverse, true, !dynamic);
        // Checked after every token except the dynamic note, so that note follows "recursive".
        if (javainfoIsRecursive(entry)) infoMarkRecursive(entry);
        // Entries under a dynamic call, and dynamic callers whose scope has overriding methods,
        // get the trailing "dynamic" note.
        if (parentDynamic ||
            (infoIsKind(r->kind, "callby ~nondynamic") && hasRefs(r->scope, "overrideby"))) {
            infoTokenAdd(entry, InfoTokenText, "  ", nullptr);
            infoTokenAdd(entry, InfoTokenNote, "dynamic", nullptr);
        }
        return entry;
    });
}
