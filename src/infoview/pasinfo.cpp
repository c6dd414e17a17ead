// The Pascal information view (tag "Pascal"). The project's "Language"
// setting chooses between two sets of sections: 1 lists what a class
// inherits and the fields of a type, unfolding into nested records; 2 lists
// unit clauses, helpers, overriding, the class and interface hierarchies and
// a Members tree by visibility that nests the members of every ancestor.
#include "infoview/pasinfo.h"

#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "infoview/infoview.h"
#include "infoview/infoview_common.h"
#include "infoview/infoview_parts.h"
#include "kdb/model/kdb_entity.h"
#include "kdb/model/kdb_kind.h"
#include "kdb/model/kdb_ref.h"
#include "lang/kinds/lang_pas_kinds.h"
#include "lang/proj/lang_pas_proj.h"
#include "util/containers/ls.h"
#include "util/text/str.h"

namespace {

// Each section name this file builds, with "Pascal " removed, has a row here. That includes the
// group names made from kGroupRows, such as "Global Routines" and "Local Types", and the member
// names made from kVisibilities, such as "Published Methods". pasinfoInit registers the table
// under the tag "Pascal" and takes its length from sizeof, so adding a row needs no count change
// elsewhere.
const InfoSectionRow kSections[] = {
    {"Ancestor", 0, 1, 0, 0},
    {"Called By", 554, 1, 0, 1},
    {"Calls", 554, 1, 0, 1},
    {"Columns", 512, 1, 0, 0},
    {"Compilation Units", 512, 1, 0, 0},
    {"Contains", 544, 1, 0, 0},
    {"Defined In", 2, 0, 0, 0},
    {"Enumerators", 4194848, 1, 0, 0},
    {"Extended By", 34, 0, 0, 1},
    {"Extends", 34, 0, 0, 1},
    {"Fields", 5152, 1, 0, 0},
    {"Globals", 0, 1, 0, 0},
    {"Global Constants", 544, 1, 0, 0},
    {"Global Routines", 680, 1, 0, 0},
    {"Global Types", 8736, 1, 0, 0},
    {"Global Variables", 8736, 1, 0, 0},
    {"Helper Classes", 546, 1, 0, 0},
    {"Helper For", 2, 1, 0, 0},
    {"Implemented By", 546, 0, 0, 0},
    {"Implements", 546, 0, 0, 0},
    {"Inherited By", 544, 1, 0, 0},
    {"Inherits", 544, 1, 0, 0},
    {"Locals", 0, 1, 0, 0},
    {"Local Constants", 544, 1, 0, 0},
    {"Local Routines", 680, 1, 0, 0},
    {"Local Types", 8736, 1, 0, 0},
    {"Local Variables", 8736, 1, 0, 0},
    {"Members", 0, 1, 0, 0},
    {"Metrics", 0, 1, 0, 0},
    {"Overrides", 513, 1, 0, 0},
    {"Overridden By", 513, 1, 0, 0},
    {"Parameters", 4096, 1, 1, 0},
    {"Private", 0, 1, 0, 0},
    {"Private Fields", 5152, 1, 0, 0},
    {"Private Methods", 680, 1, 0, 0},
    {"Private Properties", 5152, 1, 0, 0},
    {"Protected", 0, 1, 0, 0},
    {"Protected Fields", 5152, 1, 0, 0},
    {"Protected Methods", 680, 1, 0, 0},
    {"Protected Properties", 5152, 1, 0, 0},
    {"Public", 0, 1, 0, 0},
    {"Public Fields", 5152, 1, 0, 0},
    {"Public Methods", 680, 1, 0, 0},
    {"Public Properties", 5152, 1, 0, 0},
    {"Published", 0, 1, 0, 0},
    {"Published Fields", 5152, 1, 0, 0},
    {"Published Methods", 680, 1, 0, 0},
    {"Published Properties", 5152, 1, 0, 0},
    {"References", 4195354, 1, 0, 0},
    {"Return Type", 0, 0, 0, 0},
    {"Title", 0, 0, 0, 0},
    {"Type", 0, 0, 0, 0},
    {"Used By", 544, 1, 0, 0},
    {"Uses", 544, 1, 0, 0},
    {"Value", 0, 0, 0, 0},
};

// These metrics are shared by fetchMetrics and by the Metrics section in pasinfoRoot. Both take
// the count from sizeof, so a metric added here needs no other change.
const InfoMetricRow kMetrics[] = {
    {"CountLine", nullptr},        {"CountLineCode", nullptr}, {"CountLineComment", nullptr},
    {"PercentComment", nullptr},   {"Cyclomatic", nullptr},
};

// The user bit of an entry that stands for a virtual call.
constexpr int kVirtualEntry = 1;

KdbEntity* viewed(InfoField* field) { return infoFieldEntity(field, 1); }
bool isKind(KdbEntity* e, const char* kinds) { return infoEntityIsKind(e, kinds) != 0; }

// Sorting comes first because pasinfoFieldsRefs makes one entry per reference, in array order. The
// defaults leave out both the reference kind and the type tokens.
InfoField** sortAndExpand(InfoField* field, KdbReference** refs, InfoFetch fetch, int showKind = 0,
                          int typeFlag = 0) {
    pasinfoSortRefs(field, refs);
    return pasinfoFieldsRefs(field, fetch, refs, showKind, typeFlag);
}

// The "Language" setting of the view being built: read at every root
// callback, so that a view built after the setting changed follows it.
int gLanguage = 2;

// The last type of the entity's chain of "typed" references (the entity
// itself when it has none); a type met again ends the chain.
KdbEntity* lastType(KdbEntity* e) {
    // The set starts with the entity itself, so an entity typed by itself is returned at once.
    // Example: v is typed by T1, T1 by T2 and T2 by T1. e becomes T1, then T2; T1 is then already
    // met, so T2 is returned.
    std::set<KdbEntity*> met{e};
    while (KdbEntity* next = kdbEntityTypedBy(e)) {
        if (!met.insert(next).second) break;
        e = next;
    }
    return e;
}

// --- Lists of the field's own references

InfoField** rowList(InfoField* field, const InfoListRow& row, InfoFetch fetch) {
    // The rows below only name reference kinds, entity kinds and flags, and infoRowList does the
    // fetching with this file's sorter and expander. The fetch argument becomes the callback
    // through which each entry unfolds, so a null fetch gives entries that do not unfold.
    return infoRowList(field, row, fetch, pasinfoSortRefs, pasinfoFieldsRefs);
}

constexpr InfoListRow kParameters{"define,declare", "parameter", 1, false, 1};
constexpr InfoListRow kEnumerators{"define", "enumerator", 1, true, 0};
constexpr InfoListRow kInherits{"inherit", nullptr, -1, true, 0};
constexpr InfoListRow kInheritedBy{"inheritby", nullptr, -1, true, 0};
constexpr InfoListRow kOverrides{"override", nullptr, 1, true, 0};
constexpr InfoListRow kOverriddenBy{"overrideby", nullptr, 1, true, 0};
// Uses and Used By read the same reference kinds as Inherits and Inherited By, narrowed by the
// "~implicit" filter. pasinfoRoot shows Uses and Used By only under Language 2, and Inherits and
// Inherited By only under Language 1.
constexpr InfoListRow kUses{"inherit ~implicit", nullptr, -1, true, 0};
constexpr InfoListRow kUsedBy{"inheritby ~implicit", nullptr, -1, true, 0};
constexpr InfoListRow kExtends{"derivefrom", nullptr, -1, true, 0};
constexpr InfoListRow kExtendedBy{"derive", nullptr, -1, true, 0};
constexpr InfoListRow kImplements{"implement", nullptr, -1, true, 0};
constexpr InfoListRow kImplementedBy{"implementby", nullptr, -1, true, 0};
constexpr InfoListRow kContains{"contain", nullptr, -1, true, 0};
constexpr InfoListRow kColumns{"define", "sql column", 1, true, 0};
constexpr InfoListRow kCompilationUnits{"define,contain", "compunit", 0, true, 0};
constexpr InfoListRow kHelperClasses{"helperforby", nullptr, -1, true, 0};
// Only the refKinds of this row are read; fetchReferences builds its list itself, not through
// rowList.
constexpr InfoListRow kReferences{
    "callby,classofby,definein,declarein,inheritby,inheritenvby,setby,typedby,useby", nullptr, 0,
    true, 1};

InfoField** fetchEnumerators(InfoField* f) { return rowList(f, kEnumerators, nullptr); }
InfoField** fetchInherits(InfoField* f) { return rowList(f, kInherits, nullptr); }
InfoField** fetchInheritedBy(InfoField* f) { return rowList(f, kInheritedBy, nullptr); }
InfoField** fetchOverrides(InfoField* f) { return rowList(f, kOverrides, nullptr); }
InfoField** fetchOverriddenBy(InfoField* f) { return rowList(f, kOverriddenBy, nullptr); }
InfoField** fetchUses(InfoField* f) { return rowList(f, kUses, nullptr); }
InfoField** fetchUsedBy(InfoField* f) { return rowList(f, kUsedBy, nullptr); }
// Extends, Extended By and Implements pass themselves as fetch, so each entry opens into the next
// level of the same hierarchy. The rows above pass null and give flat entries.
InfoField** fetchExtends(InfoField* f) { return rowList(f, kExtends, fetchExtends); }
InfoField** fetchExtendedBy(InfoField* f) { return rowList(f, kExtendedBy, fetchExtendedBy); }
InfoField** fetchImplements(InfoField* f) { return rowList(f, kImplements, fetchImplements); }
// An implementing class unfolds into the classes derived from it.
InfoField** fetchImplementedBy(InfoField* f) { return rowList(f, kImplementedBy, fetchExtendedBy); }
InfoField** fetchContains(InfoField* f) { return rowList(f, kContains, nullptr); }
InfoField** fetchColumns(InfoField* f) { return rowList(f, kColumns, nullptr); }
InfoField** fetchCompilationUnits(InfoField* f) { return rowList(f, kCompilationUnits, nullptr); }
InfoField** fetchHelperClasses(InfoField* f) { return rowList(f, kHelperClasses, nullptr); }
InfoField** fetchReferences(InfoField* f) {
    // The last argument is 0 where the other lists pass infoUniqueByOption, so this list does not
    // follow that option. It shows the reference kind and type tokens, and with no fetch its
    // entries do not unfold.
    KdbReference** refs = infoFieldRefs(f, kReferences.refKinds, nullptr, 0);
    return sortAndExpand(f, refs, nullptr, 1, 1);
}

InfoField** fetchParameters(InfoField* field) {
    InfoField** entries = rowList(field, kParameters, nullptr);
    // An empty list gives a "none" line, except for modules, which get no entries at all.
    if (entries || isKind(viewed(field), "module")) return entries;
    return infoNoteLine(field, "none");
}

// --- One-line sections

// The first entity of the viewed entity's references of the kinds, by its
// long name with "Fullname" on, else by its simple name.
void labelledLink(InfoField* field, const char* refKinds, const char* label) {
    // Only the first reference counts. When there is none the field gets no tokens, and lazyIfAny
    // then drops the section instead of showing a bare label.
    KdbEntity* target = infoFirstEntity(infoFieldRefs(field, refKinds, nullptr, 1));
    if (!target) return;
    infoTokenAdd(field, InfoTokenLabel, label, nullptr);
    infoTokenAdd(field, InfoTokenEntity,
                 infoOptionFullname(field) ? kdbEntityLongname(target)
                                           : kdbEntitySimplename(target),
                 target);
}

void buildDefinedIn(InfoField* field) { labelledLink(field, "definein", "Defined in: "); }
void buildHelperFor(InfoField* field) { labelledLink(field, "helperfor", "Helper for: "); }

// A lazy section whose builder runs at once: dropped without tokens.
void lazyIfAny(InfoField* root, Ls** list, const char* key, InfoTokenBuild build) {
    InfoField* field = infoFieldLazy(key, root, build);
    // Freeing a field without tokens keeps Defined In and Helper For off the view for entities
    // that have no such reference.
    if (infoFieldHasTokens(field))
        infoFieldsAdd(list, field);
    else
        infoFieldFree(field);
}

// --- Calls and Called By

InfoField** fetchCalls(InfoField* field) {
    KdbReference* held = infoFieldReference(field);
    // Only entries that pasinfoFieldsRefs marked with kVirtualEntry take this branch, and those
    // entries keep the call reference.
    if (held && (infoFieldUserValue(field) & kVirtualEntry)) {
        // A virtual call unfolds into the direct overriders and the called
        // method, all at the place of the call.
        KdbReference** refs = infoEntityDbRefs(infoFieldEntity(field, 0), "overrideby", nullptr, 1);
        infoRefsAtPlaceOf(&refs, held);
        // Passing fetchCalls again lets each overrider unfold into its own calls. These entries
        // are not marked virtual again, because their parent is virtual; they get the "virtual"
        // note instead.
        return sortAndExpand(field, refs, fetchCalls);
    }
    // In the plain case the list holds the call references, unique by the option. The nesting
    // stops where pasinfoFieldsRefs finds a recursive entry and clears its fetch.
    return sortAndExpand(field, infoFieldRefs(field, "call", nullptr, infoUniqueByOption(field)),
                         fetchCalls);
}

// The callers, and the virtual calls of every method up the chain of
// overridden methods; a method met again ends the chain.
InfoField** fetchCalledBy(InfoField* field) {
    const int unique = infoUniqueByOption(field);
    KdbEntity* e = viewed(field);
    // The list starts with the non-virtual callers of the method itself, and the loop then adds
    // virtual callers.
    KdbReference** refs = infoEntityDbRefs(e, "callby ~virtual", nullptr, unique);
    std::set<KdbEntity*> met;
    // Example: C.M overrides B.M, which overrides A.M. The loop adds the virtual callers of C.M,
    // B.M and A.M, then stops because A.M has no override reference. If A.M overrode C.M again,
    // the check on met would end the loop instead.
    for (KdbEntity* x = e; x && met.insert(x).second;
         x = infoFirstEntity(infoEntityDbRefs(x, "override", nullptr, 1)))
        refs = infoRefsJoin(refs, infoEntityDbRefs(x, "callby virtual", nullptr, unique));
    return sortAndExpand(field, refs, fetchCalledBy);
}

InfoField** fetchMetrics(InfoField* field) {
    return infoMetricsList(field, kMetrics, static_cast<int>(sizeof kMetrics / sizeof kMetrics[0]));
}

// --- The group chosen by the kind

struct GroupRow {
    const char* title;  // after "Pascal Global " or "Pascal Local "
    const char* globalKinds;
    const char* localKinds;
    enum { ReturnTypeOption, TypeOption, NoType } type;
};

const GroupRow kGroupRows[] = {
    {"Routines", "function global,procedure global", "function local,procedure local",
     GroupRow::ReturnTypeOption},
    {"Types", "type global ~unnamed", "type local ~unnamed", GroupRow::TypeOption},
    {"Constants", "const global", "const local", GroupRow::NoType},
    {"Variables", "variable global", "variable local", GroupRow::TypeOption},
};

InfoField** fetchGroupList(InfoField* field) {
    // A null section name becomes "", matches no row and gives nullptr.
    const std::string key = infoFieldSectionName(field) ? infoFieldSectionName(field) : "";
    for (const GroupRow& row : kGroupRows)
        for (bool global : {true, false}) {
            // Example: for "Pascal Local Types", every global comparison fails and the Types row
            // matches with global false. The list then holds "define" references to "type local
            // ~unnamed" entities, and typeFlag follows the Type option.
            if (key != std::string(global ? "Pascal Global " : "Pascal Local ") + row.title)
                continue;
            // Global lists also take declare references; local lists take define references only.
            KdbReference** refs = infoFieldRefs(field, global ? "define,declare" : "define",
                                           global ? row.globalKinds : row.localKinds,
                                           infoUniqueByOption(field));
            const int typeFlag = row.type == GroupRow::ReturnTypeOption ? infoOptionReturnType(field)
                                 : row.type == GroupRow::TypeOption     ? infoOptionType(field)
                                                                        : 0;
            return sortAndExpand(field, refs, nullptr, 0, typeFlag);
        }
    return nullptr;
}

InfoField** group(InfoField* field, bool global) {
    std::vector<const char*> titles;
    // The titles go to infoGroupLists in row order, and fetchGroupList finds the row again by the
    // same title. A new group therefore needs a row here plus its Global and Local rows in
    // kSections.
    for (const GroupRow& row : kGroupRows) titles.push_back(row.title);
    return infoGroupLists(field, global ? "Pascal Global " : "Pascal Local ", titles,
                          fetchGroupList);
}

InfoField** fetchGlobals(InfoField* f) { return group(f, true); }
InfoField** fetchLocals(InfoField* f) { return group(f, false); }

// Fields of the last type of the entity's "typed" chain; a field of a record
// type unfolds into that record's fields.
InfoField** fetchFields(InfoField* field) {
    KdbReference** refs =
        infoEntityDbRefs(lastType(viewed(field)), "define", "field", infoUniqueByOption(field));
    // Passing fetchFields lets a field entry unfold. The field becomes the viewed entity, lastType
    // follows its type chain, and that type's fields are listed, which is how nested records open.
    return sortAndExpand(field, refs, fetchFields, 0, infoOptionType(field));
}

// --- Members by visibility

const char* const kVisibilities[] = {"Published", "Public", "Protected", "Private"};

// The entity kinds of the member lists, by visibility: methods, fields and
// properties.
const char* const kMemberKinds[][3] = {
    {"published method", "published field", "published property"},
    {"public method", "public field", "public property"},
    {"protected method", "protected field", "protected property"},
    {"private method", "private field", "private property"},
};

InfoField** fetchMemberList(InfoField* field) {
    const std::string key = infoFieldSectionName(field) ? infoFieldSectionName(field) : "";
    // kMemberKinds is indexed by the same v, so the two arrays must keep the same order.
    for (size_t v = 0; v < std::size(kVisibilities); ++v) {
        const std::string prefix = std::string("Pascal ") + kVisibilities[v] + " ";
        // The trailing space in the prefix keeps "Pascal Public " from matching "Pascal Published
        // Fields". Example: "Pascal Protected Fields" matches at v 2 and leaves what as "Fields",
        // so the kinds are "protected field".
        if (key.compare(0, prefix.size(), prefix) != 0) continue;
        const std::string what = key.substr(prefix.size());
        const int unique = infoUniqueByOption(field);
        // Methods come from the field's own define and declare references. Any remainder other
        // than "Methods" or "Fields" takes the property kinds.
        if (what == "Methods")
            return sortAndExpand(field,
                                 infoFieldRefs(field, "define,declare", kMemberKinds[v][0], unique),
                                 nullptr, 0, infoOptionReturnType(field));
        // Fields and properties belong to the last type of the "typed" chain.
        const char* kinds = kMemberKinds[v][what == "Fields" ? 1 : 2];
        KdbReference** refs = infoEntityDbRefs(lastType(viewed(field)), "define", kinds, unique);
        return sortAndExpand(field, refs, nullptr, 0, infoOptionType(field));
    }
    return nullptr;
}

InfoField** fetchVisibility(InfoField* field) {
    // This field's section name, such as "Pascal Public" given by fetchMembers, is the prefix of
    // the three inner names. That is how fetchMemberList finds the visibility.
    const std::string key = infoFieldSectionName(field) ? infoFieldSectionName(field) : "";
    Ls* list = nullptr;
    for (const char* what : {"Methods", "Fields", "Properties"}) {
        const std::string inner = key + " " + what;
        infoListSection(field, &list, inner.c_str(), what, fetchMemberList);
    }
    return infoFieldsList(list);
}

InfoField** fetchMembers(InfoField* field) {
    Ls* list = nullptr;
    for (const char* visibility : kVisibilities) {
        const std::string key = std::string("Pascal ") + visibility;
        infoListSection(field, &list, key.c_str(), visibility, fetchVisibility);
    }
    // The Ancestor entry comes after the four visibilities. Its fetch is fetchMembers, so the
    // members of each further ancestor nest one level deeper.
    pasinfoAncestor(field, &list);
    return infoFieldsList(list);
}

}  // namespace

// --- The view

InfoField** pasinfoRoot(InfoField* root) {
    // pasinfoKindSections reads gLanguage instead of taking a parameter, so the setting must be
    // stored before it is called near the end of this function. A caller that reaches
    // pasinfoKindSections without going through a root sees the last stored value, or 2 if none
    // was stored.
    gLanguage = pasProjGetLanguage();
    const int language = gLanguage;
    KdbEntity* e = viewed(root);
    const int kind = kdbEntityKind(e);
    Ls* list = nullptr;

    // The title holds the kind name, then a space and the entity name unless the entity is
    // unnamed.
    InfoField* title = infoFieldSection("Pascal Title", root, nullptr);
    infoTokenAdd(title, InfoTokenLabel, kdbKindName(kind), nullptr);
    if (!isKind(e, "unnamed")) {
        infoTokenAdd(title, InfoTokenText, " ", nullptr);
        infoTokenAdd(title, InfoTokenEntity, kdbEntityName(e), e);
    }
    infoFieldsAdd(&list, title);

    // Files get no Defined In line.
    if (!isKind(e, "file")) lazyIfAny(root, &list, "Pascal Defined In", buildDefinedIn);
    if (pasKindIsFunction(kind))
        pasinfoTokensType(infoLineSection(root, &list, "Pascal Return Type", "Return Type: "), e);
    if (pasKindIsObject(kind))
        if (const char* value = kdbEntityValue(e))
            infoTokenAdd(infoLineSection(root, &list, "Pascal Value", "Value: "), InfoTokenText,
                         value, nullptr);
    if (pasKindIsTyped(kind))
        pasinfoTokensType(infoLineSection(root, &list, "Pascal Type", "Type: "), e);
    if (pasKindIsSubprogram(kind))
        infoListSection(root, &list, "Pascal Parameters", "Parameters", fetchParameters,
                        !isKind(e, "module"));
    infoListSection(root, &list, "Pascal Enumerators", "Enumerators", fetchEnumerators);
    // A Language value other than 1 or 2 shows neither set of sections.
    if (language == 1) {
        infoListSection(root, &list, "Pascal Inherits", "Inherits", fetchInherits);
        infoListSection(root, &list, "Pascal Inherited By", "Inherited By", fetchInheritedBy);
    }
    if (language == 2) {
        lazyIfAny(root, &list, "Pascal Helper For", buildHelperFor);
        // Overrides and Overridden By are shown only for virtual methods and properties.
        if (isKind(e, "virtual method,property")) {
            infoListSection(root, &list, "Pascal Overrides", "Overrides", fetchOverrides);
            infoListSection(root, &list, "Pascal Overridden By", "Overridden By",
                            fetchOverriddenBy);
        }
        infoListSection(root, &list, "Pascal Uses", "Uses", fetchUses);
        infoListSection(root, &list, "Pascal Used By", "Used By", fetchUsedBy);
        infoListSection(root, &list, "Pascal Extends", "Extends", fetchExtends);
        infoListSection(root, &list, "Pascal Extended By", "Extended By", fetchExtendedBy);
        infoListSection(root, &list, "Pascal Implements", "Implements", fetchImplements);
        infoListSection(root, &list, "Pascal Implemented By", "Implemented By",
                        fetchImplementedBy);
        infoListSection(root, &list, "Pascal Contains", "Contains", fetchContains);
    }
    if (isKind(e, "sql table"))
        infoListSection(root, &list, "Pascal Columns", "Columns", fetchColumns);
    // Sections appear in call order, so the kind group sits between Columns and Helper Classes.
    pasinfoKindSections(root, &list);
    infoListSection(root, &list, "Pascal Helper Classes", "Helper Classes", fetchHelperClasses);
    infoListSection(root, &list, "Pascal Calls", "Calls", fetchCalls);
    infoListSection(root, &list, "Pascal Called By", "Called By", fetchCalledBy);
    infoListSection(root, &list, "Pascal References", "References", fetchReferences);
    infoMetricsSection(root, &list, "Pascal Metrics", fetchMetrics, kMetrics,
                       static_cast<int>(sizeof kMetrics / sizeof kMetrics[0]));
    return infoFieldsList(list);
}

void pasinfoInit() {
    // Entities of the "pascal" kinds get pasinfoRoot as their root callback.
    infoBindKinds("pascal", pasinfoRoot);
    infoRegisterSections("Pascal", kSections,
                         static_cast<int>(sizeof kSections / sizeof kSections[0]));
}

void pasinfoKindSections(InfoField* parent, Ls** list) {
    KdbEntity* e = viewed(parent);
    // Only the first matching branch adds a group. Under Language 2, a type that is not a record,
    // class or interface gets none, and under any other setting besides 1 a type gets none.
    if (isKind(e, "file,environment")) {
        infoListSection(parent, list, "Pascal Compilation Units", "Compilation Units",
                        fetchCompilationUnits);
    } else if (isKind(e, "module,unit")) {
        infoListSection(parent, list, "Pascal Globals", "Globals", fetchGlobals);
    } else if (isKind(e, "function,procedure")) {
        infoListSection(parent, list, "Pascal Locals", "Locals", fetchLocals);
    } else if (isKind(e, "type")) {
        if (gLanguage == 1)
            infoListSection(parent, list, "Pascal Fields", "Fields", fetchFields);
        else if (gLanguage == 2 && isKind(e, "record,class,interface"))
            infoListSection(parent, list, "Pascal Members", "Members", fetchMembers);
    }
}

void pasinfoAncestor(InfoField* parent, Ls** list) {
    // Only the first derivefrom reference is followed, and it is read with 0 for uniqueness.
    KdbEntity* ancestor = infoFirstEntity(infoFieldRefs(parent, "derivefrom", nullptr, 0));
    // An ancestor already on the path ends the chain: its members are
    // computed at once, so a derivation loop would never end.
    if (!ancestor || infoFieldHasEntity(parent, ancestor)) return;
    InfoField* field = infoFieldSection("Pascal Ancestor", parent, fetchMembers);
    // The entity is set before infoFieldChildren so that fetchMembers, which reads the viewed
    // entity, lists the ancestor's members rather than the parent's. The entry is kept only when
    // that produced children.
    infoFieldSetEntity(field, ancestor);
    infoTokenAdd(field, InfoTokenLabel, "", nullptr);
    infoTokenAdd(field, InfoTokenEntity, kdbEntityName(ancestor), ancestor);
    if (infoFieldChildren(field, nullptr))
        infoFieldsAdd(list, field);
    else
        infoFieldFree(field);
}

// --- The reference expander

InfoField** pasinfoFieldsRefs(InfoField* parent, InfoFetch fetch, KdbReference** refs,
                              int showKind, int typeFlag) {
    // listed is the parent's entity, used as the target of inverse references. parentVirtual is
    // true for the entries listed under a virtual call.
    KdbEntity* listed = infoFieldEntity(parent, 1);
    const bool parentVirtual = infoFieldUserValue(parent) & kVirtualEntry;
    // Each entry's tokens are added in a fixed order: virtual mark, reference kind, return type,
    // name, ": " and type, parameter types, place, then the recursive and virtual notes. Moving a
    // step changes the displayed line.
    return infoExpandRefs(parent, fetch, refs, [&](InfoField* entry, KdbReference* r) {
        KdbEntity* e = r->entity;
        const int kind = kdbEntityKind(e);

        // The check on parentVirtual keeps the overriders listed under a virtual call from being
        // marked and unfolded as virtual calls again.
        const bool isVirtual = !parentVirtual && pasinfoIsVirtualCall(r);
        if (isVirtual) infoMarkEntry(entry, r, kVirtualEntry, "virtual ");
        if (showKind) infoRefKindTokens(entry, r);
        if (typeFlag && infoOptionReturnType(entry) && pasKindIsFunction(kind)) {
            pasinfoTokensType(entry, e);
            infoTokenAdd(entry, InfoTokenText, " ", nullptr);
        }
        // Files, virtual entries and views with Fullname off show the short name.
        const bool shortName = !infoOptionFullname(entry) || kdbKindIsFile(kind) || isVirtual;
        infoTokenAdd(entry, InfoTokenEntry, shortName ? kdbEntityName(e) : kdbEntityLongname(e), e);
        if (typeFlag && infoOptionType(entry) && pasKindIsTyped(kind)) {
            infoTokenAdd(entry, InfoTokenText, ": ", nullptr);
            pasinfoTokensType(entry, e);
        }
        if (infoOptionParameter(entry) && pasKindIsSubprogram(kind)) {
            infoTokenAdd(entry, InfoTokenText, "(", nullptr);
            KdbReference** all = nullptr;
            infoViewEntityRefs(entry, e, &all);
            KdbReference** params = infoFilterRefs(all, "define", "parameter", 1);
            // Only the parameter types are shown, joined by commas without spaces. Example: a
            // procedure with an Integer and a string parameter gives "(Integer,string)".
            for (KdbReference** q = params; *q; ++q) {
                if (q != params) infoTokenAdd(entry, InfoTokenText, ",", nullptr);
                pasinfoTokensType(entry, (*q)->entity);
            }
            kdbListReferenceFree(params);
            infoTokenAdd(entry, InfoTokenText, ")", nullptr);
        }

        if (infoOptionReferenceFull(entry)) {
            infoFieldSetStyle(entry, 1);
            // Forward reference kinds target the listed entity e, inverse kinds target the
            // parent's entity, and other kinds get no target.
            KdbEntity* target = pasRefKindIsForward(r->kind)   ? e
                                : pasRefKindIsInverse(r->kind) ? listed
                                                               : nullptr;
            infoFieldSetContext(entry, r->file, e, r->scope, r->kind, r->line, r->column, target);
            // Virtual entries get no place tokens.
            if (!isVirtual)
                infoPlaceTokens(entry, r->file, infoFileName(entry, r->file), r->line, "(");
        }

        if (pasinfoIsRecursive(entry)) {
            infoTokenAdd(entry, InfoTokenText, "  ", nullptr);
            infoTokenAdd(entry, InfoTokenNote, "recursive", nullptr);
            // Clearing the fetch keeps a recursive entry from unfolding, which stops the
            // self-nesting of fetchCalls and fetchCalledBy at that entry.
            infoFieldSetFetch(entry, nullptr);
        }
        // The note marks both a virtual caller of an overridden method and every entry listed
        // under a virtual call.
        if (pasinfoIsVirtualCallby(r) || parentVirtual) {
            infoTokenAdd(entry, InfoTokenText, "  ", nullptr);
            infoTokenAdd(entry, InfoTokenNote, "virtual", nullptr);
        }
    });
}

void pasinfoSortRefs(InfoField* field, KdbReference** refs) { infoSortRefs(field, refs); }

int pasinfoIsRecursive(InfoField* entry) { return infoIsRecursive(entry, kVirtualEntry); }

int pasinfoIsVirtualCall(KdbReference* ref) {
    // A call counts as virtual only when its kind is "call virtual" and the called entity has
    // overrideby references. A null reference gives 0.
    return ref && infoIsKind(ref->kind, "call virtual") &&
                   infoEntityHasRef(ref->entity, "overrideby")
               ? 1
               : 0;
}

int pasinfoIsVirtualCallby(KdbReference* ref) {
    // The callby form makes the same test on the reference's scope instead of its entity.
    return ref && infoIsKind(ref->kind, "callby virtual") &&
                   infoEntityHasRef(ref->scope, "overrideby")
               ? 1
               : 0;
}

void pasinfoTokensType(InfoField* field, KdbEntity* entity) {
    const int kind = kdbEntityKind(entity);
    // Entities that are neither functions nor typed add no tokens.
    if (!pasKindIsFunction(kind) && !pasKindIsTyped(kind)) return;
    KdbEntity* type = kdbEntityTypedBy(entity);
    const char* text = kdbEntityType(entity);
    // Missing or empty type text shows "none", still linked to the typed-by entity, which may be
    // null.
    if (!text || !*text) {
        infoTokenAdd(field, InfoTokenNote, "none", type);
        return;
    }
    infoTokenAdd(field, InfoTokenType, infoTypeTextCut(text).c_str(), type);
}
