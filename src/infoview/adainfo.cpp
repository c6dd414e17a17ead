// The Ada information view (tag "Ada"): library structure and clauses,
// generics and their instances, renamings, tasks and their entries,
// derivation and dispatching, the Global and Local declaration groups, and
// dotted full names and type texts linked to the entities they name.
#include "infoview/adainfo.h"

#include <cstring>
#include <deque>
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
#include "kdb/model/kdb_ref.h"
#include "lang/kinds/lang_ada_kinds.h"
#include "util/containers/ls.h"
#include "util/text/str.h"

namespace {

// One row per section name of the view, registered under tag "Ada" by adainfoInit. Most titles
// match the "Ada ..." section keys without the prefix, including the group subsections such as
// "Global Types". The numeric columns are handed to infoRegisterSections as they stand.
const InfoSectionRow kSections[] = {
    {"Called By", 682, 1, 0, 1},
    {"Calls", 682, 1, 0, 1},
    {"Children", 552, 1, 0, 0},
    {"Components", 544, 1, 0, 0},
    {"Derived Types", 34, 1, 0, 0},
    {"Entries", 544, 1, 0, 0},
    {"Enumeration Literals", 544, 1, 0, 0},
    {"Formal Parameters", 0, 1, 0, 0},
    {"Fullname", 0, 0, 0, 0},
    {"Global Constants", 4640, 1, 0, 0},
    {"Global Exceptions", 544, 1, 0, 0},
    {"Global Objects", 4640, 1, 0, 0},
    {"Global Objects Used", 546, 1, 0, 0},
    {"Global Packages", 544, 1, 0, 0},
    {"Global Protected", 544, 1, 0, 0},
    {"Global Protected Types", 544, 1, 0, 0},
    {"Global Subprograms", 680, 1, 0, 0},
    {"Global Tasks", 544, 1, 0, 0},
    {"Global Task Types", 544, 1, 0, 0},
    {"Global Types", 544, 1, 0, 0},
    {"Global", 0, 1, 0, 0},
    {"Handles", 546, 1, 0, 0},
    {"Instantiated From", 0, 0, 0, 0},
    {"Instantiation Actuals", 546, 1, 0, 0},
    {"Instantiation Formals", 546, 1, 0, 0},
    {"Instantiations", 546, 1, 0, 0},
    {"Local Constants", 4640, 1, 0, 0},
    {"Local Exceptions", 544, 1, 0, 0},
    {"Local Objects", 4640, 1, 0, 0},
    {"Local Packages", 544, 1, 0, 0},
    {"Local Protected", 544, 1, 0, 0},
    {"Local Protected Types", 544, 1, 0, 0},
    {"Local Subprograms", 680, 1, 0, 0},
    {"Local Tasks", 544, 1, 0, 0},
    {"Local Task Types", 544, 1, 0, 0},
    {"Local Types", 544, 1, 0, 0},
    {"Local", 0, 1, 0, 0},
    {"Metrics", 0, 1, 0, 0},
    {"Operations", 682, 1, 0, 0},
    {"Overrides", 682, 1, 0, 0},
    {"Overridden By", 682, 1, 0, 0},
    {"Parameters", 0, 1, 1, 0},
    {"Parent Types", 34, 1, 0, 0},
    {"Priority", 0, 1, 1, 0},
    {"Raises", 546, 1, 0, 0},
    {"References", 6292634, 1, 0, 0},
    {"References (All Renames)", 6291610, 1, 0, 0},
    {"Renamed By", 546, 1, 0, 0},
    {"Renames", 0, 0, 0, 0},
    {"Return Type", 0, 0, 0, 0},
    {"Title", 0, 0, 0, 0},
    {"Type", 0, 0, 0, 0},
    {"Uses", 546, 1, 0, 1},
    {"Withbys", 546, 1, 0, 1},
    {"Withs", 546, 1, 0, 1},
};

// Metrics shown under Metrics in this order; fetchMetrics derives the count from the array size,
// so rows can be added or removed here alone.
const InfoMetricRow kMetrics[] = {
    {"CountLine", nullptr},         {"CountLineCode", nullptr},
    {"CountLineComment", nullptr},  {"PercentComment", nullptr},
    {"CountDeclModule", nullptr},   {"Cyclomatic", nullptr},
    {"CountDeclInstanceMethod", nullptr}, {"PercentLackOfCohesion", nullptr},
    {"CountClassCoupled", nullptr}, {"CountDeclMethodAll", nullptr},
};

// The user bit of an entry that stands for a dispatching call.
constexpr int kDispatchEntry = 1;

// Type texts longer than this are cut, ending in "...".
constexpr size_t kTypeWidth = 100;

// The entity a field stands for; the reference expander reads the listed entity with the same
// second argument 1.
KdbEntity* viewed(InfoField* field) { return infoFieldEntity(field, 1); }
bool isKind(KdbEntity* e, const char* kinds) { return infoEntityIsKind(e, kinds) != 0; }
bool refIs(const KdbReference* r, const char* kinds) { return infoIsKind(r->kind, kinds) != 0; }
bool isFile(KdbEntity* e) { return kdbKindIsFile(kdbEntityKind(e)) != 0; }

// Gathers the entity's references as the view sees them, then keeps those of the given reference
// and entity kinds; unique is passed on to the filter.
KdbReference** viewRefs(InfoField* field, KdbEntity* e, const char* refKinds,
                        const char* entityKinds, int unique) {
    KdbReference** all = nullptr;
    infoViewEntityRefs(field, e, &all);
    return infoFilterRefs(all, refKinds, entityKinds, unique);
}

InfoField** sortAndExpand(InfoField* field, KdbReference** refs, InfoFetch fetch, int showKind = 0,
                          int typeSuffix = 0) {
    // Sorting first makes the expander build entries in adainfoCompareKind order.
    adainfoSortRefs(field, refs);
    return adainfoFieldsRefs(field, fetch, refs, showKind, typeSuffix);
}

// Short name unless "Fullname" is on and the entity is no file.
const char* entryName(InfoField* field, KdbEntity* e) {
    return infoOptionFullname(field) && !isFile(e) ? kdbEntityLongname(e) : kdbEntityName(e);
}

// --- Lists from the field's own references

InfoField** rowList(InfoField* field, const InfoListRow& row, InfoFetch fetch) {
    return infoRowList(field, row, fetch, adainfoSortRefs, adainfoFieldsRefs);
}

// Each row gives reference kinds, entity kinds and three values for infoRowList. In kind strings a
// comma separates alternatives and "~" excludes a word, as the Global and Local rows show with
// local and ~local.
constexpr InfoListRow kActuals{"InstanceParamFormalFor", nullptr, -1, true, 0};
constexpr InfoListRow kFormals{"InstanceParamFormal", nullptr, -1, true, 0};
constexpr InfoListRow kRenamedBy{"renameby", nullptr, 1, true, 0};
constexpr InfoListRow kLiterals{"declare", "enumeration literal", 1, true, 0};
constexpr InfoListRow kEntries{"declare", "entry", 1, true, 1};
constexpr InfoListRow kParameters{"declare ~formal", "parameter", 1, false, 1};
constexpr InfoListRow kFormalParameters{"declare formal", nullptr, 1, false, 1};
constexpr InfoListRow kChildren{"child libunit", nullptr, -1, true, 0};
constexpr InfoListRow kParentTypes{"derivefrom", nullptr, 1, false, 0};
constexpr InfoListRow kDerivedTypes{"derive", nullptr, 1, false, 0};
constexpr InfoListRow kInstantiations{"instance ~declare ~declarein", nullptr, -1, true, 0};
constexpr InfoListRow kWiths{"with", nullptr, -1, true, 0};
constexpr InfoListRow kUses{"usepackage,usetype", nullptr, -1, true, 0};
constexpr InfoListRow kWithbys{"withby", nullptr, -1, true, 0};
constexpr InfoListRow kHandles{"handle", nullptr, -1, true, 0};
constexpr InfoListRow kRaises{"raise", nullptr, -1, true, 0};

// Rows whose fetch is null give flat lists. fetchChildren, fetchParentTypes, fetchDerivedTypes,
// fetchWiths, fetchUses and fetchWithbys pass themselves, so each entry unfolds into the same list
// for its own entity, giving a tree.
InfoField** fetchActuals(InfoField* f) { return rowList(f, kActuals, nullptr); }
InfoField** fetchFormals(InfoField* f) { return rowList(f, kFormals, nullptr); }
InfoField** fetchRenamedBy(InfoField* f) { return rowList(f, kRenamedBy, nullptr); }
InfoField** fetchLiterals(InfoField* f) { return rowList(f, kLiterals, nullptr); }
InfoField** fetchEntries(InfoField* f) { return rowList(f, kEntries, nullptr); }
InfoField** fetchFormalParameters(InfoField* f) { return rowList(f, kFormalParameters, nullptr); }
InfoField** fetchChildren(InfoField* f) { return rowList(f, kChildren, fetchChildren); }
InfoField** fetchParentTypes(InfoField* f) { return rowList(f, kParentTypes, fetchParentTypes); }
InfoField** fetchDerivedTypes(InfoField* f) { return rowList(f, kDerivedTypes, fetchDerivedTypes); }
InfoField** fetchInstantiations(InfoField* f) { return rowList(f, kInstantiations, nullptr); }
InfoField** fetchWiths(InfoField* f) { return rowList(f, kWiths, fetchWiths); }
InfoField** fetchUses(InfoField* f) { return rowList(f, kUses, fetchUses); }
InfoField** fetchWithbys(InfoField* f) { return rowList(f, kWithbys, fetchWithbys); }
InfoField** fetchHandles(InfoField* f) { return rowList(f, kHandles, nullptr); }
InfoField** fetchRaises(InfoField* f) { return rowList(f, kRaises, nullptr); }

InfoField** fetchParameters(InfoField* field) {
    InfoField** entries = rowList(field, kParameters, nullptr);
    // An entity without parameters still gets a child, the note "none", rather than an empty
    // section.
    if (entries) return entries;
    return infoNoteLine(field, "none");
}

InfoField** fetchOverrides(InfoField* field) {
    KdbReference** refs = nullptr;
    // adainfoOverridden walks override references transitively, so Overrides lists the whole chain
    // upward, not only the nearest subprogram.
    adainfoOverridden(viewed(field), &refs);
    return sortAndExpand(field, refs, nullptr);
}

InfoField** fetchOverriddenBy(InfoField* field) {
    KdbReference** refs = nullptr;
    adainfoOverriders(viewed(field), &refs);
    return sortAndExpand(field, refs, nullptr);
}

// --- Components and Operations with the "Parents" sub-field

enum class Members { Components, Operations };

// Components are the record components the entity declares, and Operations are the entities of its
// "operation" references, both asked with unique 1.
KdbReference** memberRefs(InfoField* field, Members which) {
    return which == Members::Components ? infoFieldRefs(field, "declare", "component", 1)
                                        : infoFieldRefs(field, "operation", nullptr, 1);
}

// Fetch of each ancestor entry under Parents. The entry's entity is the ancestor, so memberRefs
// reads that ancestor's members, with type suffixes.
InfoField** ancestorComponents(InfoField* f) {
    return sortAndExpand(f, memberRefs(f, Members::Components), nullptr, 0, 1);
}
InfoField** ancestorOperations(InfoField* f) {
    return sortAndExpand(f, memberRefs(f, Members::Operations), nullptr, 0, 1);
}

// The types the field's entity derives from, nearest first, along the
// first "derivefrom" reference of each; a type met again ends the walk.
InfoField** parents(InfoField* field, Members which) {
    // The viewed entity starts in met so that a derivation leading back to it ends the walk.
    std::set<KdbEntity*> met{viewed(field)};
    Ls* list = nullptr;
    for (KdbEntity* t = viewed(field);;) {
        KdbEntity* a = infoFirstEntity(infoEntityDbRefs(t, "derivefrom", nullptr, 1));
        if (!a || !met.insert(a).second) break;
        InfoField* entry = infoField(
            field, which == Members::Components ? ancestorComponents : ancestorOperations, nullptr);
        infoFieldSetEntity(entry, a);
        infoTokenAdd(entry, InfoTokenType, kdbEntityName(a), a);
        // An ancestor without members is left out, but the walk goes past it, so a grandparent's
        // members still show.
        if (infoFieldChildren(entry, nullptr))
            infoFieldsAdd(&list, entry);
        else
            infoFieldFree(entry);
        t = a;
    }
    return infoFieldsList(list);
}

InfoField** componentParents(InfoField* f) { return parents(f, Members::Components); }
InfoField** operationParents(InfoField* f) { return parents(f, Members::Operations); }

InfoField** membersWithParents(InfoField* field, Members which) {
    // The entity's own members, sorted, with type suffixes.
    InfoField** entries = sortAndExpand(field, memberRefs(field, which), nullptr, 0, 1);
    InfoField* sub = infoFieldSection(
        "Ada Parents", field, which == Members::Components ? componentParents : operationParents);
    infoTokenAdd(sub, InfoTokenLabel, "Parents", nullptr);
    // When no ancestor contributes members, the Parents sub-field is freed and only the own
    // members are returned.
    if (!infoFieldChildren(sub, nullptr)) {
        infoFieldFree(sub);
        return entries;
    }
    return infoFieldsListAdd(sub, entries);
}

InfoField** fetchComponents(InfoField* f) { return membersWithParents(f, Members::Components); }
InfoField** fetchOperations(InfoField* f) { return membersWithParents(f, Members::Operations); }

// --- The Global and Local groups

InfoField** typeChildren(InfoField* entry) {
    // Fetch for entries of the Types group. Enumerations unfold into their literals, records into
    // their components with Parents, and other types have nothing to unfold.
    KdbEntity* type = viewed(entry);
    if (isKind(type, "type enumeration")) return fetchLiterals(entry);
    if (isKind(type, "type record")) return fetchComponents(entry);
    return nullptr;
}

struct GroupRow {
    const char* title;  // after "Ada Global " or "Ada Local "
    const char* refKinds;
    const char* globalKinds;
    const char* localKinds;
    bool byOption;  // unique by option, else 1
    // None: no type suffix. TypeOption: a suffix only when the Type option is on. Types: always a
    // suffix, and entries unfold through typeChildren.
    enum { None, TypeOption, Types } entries;
};

// Order here is the order of the subsections in both groups, as group passes the titles in array
// order. The global and local kinds differ only by ~local against local.
const GroupRow kGroupRows[] = {
    {"Constants", "declare", "constant object ~local", "constant object local", true,
     GroupRow::TypeOption},
    {"Types", "declare ~formal", "type ~local ~task ~protected", "type local ~task ~protected",
     false, GroupRow::Types},
    {"Exceptions", "declare", "exception ~local", "exception local", true, GroupRow::TypeOption},
    {"Objects", "declare", "object ~local ~constant ~task ~protected",
     "object local ~constant ~task ~protected", true, GroupRow::TypeOption},
    {"Subprograms", "declare ~formal", "function ~local,procedure ~local",
     "function local,procedure local", true, GroupRow::None},
    {"Packages", "declare ~formal", "package ~local", "package local", true, GroupRow::None},
    {"Tasks", "declare", "task ~type ~local", "task ~type local", true, GroupRow::None},
    {"Task Types", "declare", "task type ~local", "task type local", true, GroupRow::None},
    {"Protected", "declare", "protected ~type ~local", "protected ~type local", true,
     GroupRow::None},
    {"Protected Types", "declare", "protected type ~local", "protected type local", true,
     GroupRow::None},
};

const GroupRow* groupRow(InfoField* field, bool* global) {
    // A field without a section name gives an empty key and so no row.
    const std::string key = infoFieldSectionName(field) ? infoFieldSectionName(field) : "";
    // Titles are compared whole, so "Ada Local Task Types" selects the Task Types row with global
    // false and never the Tasks row.
    for (const GroupRow& row : kGroupRows)
        for (bool g : {true, false})
            if (key == std::string(g ? "Ada Global " : "Ada Local ") + row.title) {
                *global = g;
                return &row;
            }
    return nullptr;
}

InfoField** fetchGroupList(InfoField* field) {
    bool global = false;
    const GroupRow* row = groupRow(field, &global);
    if (!row) return nullptr;
    // Types has byOption false, so its list is always unique; the other rows follow the unique
    // option.
    KdbReference** refs = infoFieldRefs(field, row->refKinds,
                                        global ? row->globalKinds : row->localKinds,
                                   row->byOption ? infoUniqueByOption(field) : 1);
    // Types entries always get a suffix, TypeOption rows one only when infoOptionType is set, and
    // the rest none.
    const int suffix = row->entries == GroupRow::Types        ? 1
                       : row->entries == GroupRow::TypeOption ? infoOptionType(field)
                                                              : 0;
    return sortAndExpand(field, refs, row->entries == GroupRow::Types ? typeChildren : nullptr, 0,
                         suffix);
}

InfoField** group(InfoField* field, bool global) {
    std::vector<const char*> titles;
    for (const GroupRow& row : kGroupRows) titles.push_back(row.title);
    // Each subsection's key is the prefix plus a title, which fetchGroupList later maps back
    // through groupRow.
    return infoGroupLists(field, global ? "Ada Global " : "Ada Local ", titles, fetchGroupList);
}

InfoField** fetchLocal(InfoField* f) { return group(f, false); }
InfoField** fetchGlobal(InfoField* f) { return group(f, true); }

// --- Calls and Called By

// A task, not a task object.
bool isTask(KdbEntity* e) { return isKind(e, "task ~object"); }

InfoField** fetchCalls(InfoField* field) {
    KdbReference* held = infoFieldReference(field);
    // held is the reference the entry was built from. The kDispatchEntry user bit is set by the
    // expander on entries that stand for a dispatching call.
    if (held && (infoFieldUserValue(field) & kDispatchEntry)) {
        // A dispatching call unfolds into every overriding subprogram and
        // the called one, all at the place of the call.
        KdbReference** refs = nullptr;
        adainfoOverriders(infoFieldEntity(field, 0), &refs);
        infoRefsAtPlaceOf(&refs, held);
        return sortAndExpand(field, refs, fetchCalls);
    }
    const int unique = infoUniqueByOption(field);
    KdbEntity* e = viewed(field);
    // Renamed is the end of the entity's renaming chain, or null when it renames nothing.
    KdbEntity* renamed = adainfoRenamedEntity(e);
    // An instance shows the calls of its generic, a renaming those of the
    // entity it renames.
    KdbEntity* generic =
        infoFirstEntity(viewRefs(field, renamed ? renamed : e, "instanceof", nullptr, unique));
    // The generic found is itself followed to the end of its renaming chain.
    if (generic)
        if (KdbEntity* end = adainfoRenamedEntity(generic)) generic = end;
    KdbEntity* source = generic ? generic : renamed ? renamed : e;
    KdbReference** refs = viewRefs(field, source, "call ~indirect,renamecall", nullptr, unique);
    // A task adds the calls made by every entry it declares, one per callee when unique is set.
    if (isTask(e)) adainfoTaskEntryCalls(e, unique, &refs);
    // Passing fetchCalls lets each callee unfold into its own calls; adainfoIsRecursive stops a
    // cycle at the repeated entity.
    return sortAndExpand(field, refs, fetchCalls);
}

// An entry without section standing for a related entity, kept when it has
// children.
InfoField* relatedEntry(InfoField* field, InfoFetch fetch, KdbEntity* e, const char* label) {
    // The entry takes the given fetch, so it unfolds like the section it stands in.
    InfoField* entry = infoField(field, fetch, nullptr);
    infoFieldSetEntity(entry, e);
    infoTokenAdd(entry, InfoTokenLabel, label, nullptr);
    infoTokenAdd(entry, InfoTokenEntry, entryName(field, e), e);
    // An entry that would unfold into nothing is freed, and null is returned in its place.
    if (infoFieldChildren(entry, nullptr)) return entry;
    infoFieldFree(entry);
    return nullptr;
}

InfoField** fetchCalledBy(InfoField* field) {
    KdbEntity* e = viewed(field);
    // A generic shows its instantiations, each unfolding into its callers.
    // An instance already on the path is left out, so that a database whose
    // instances loop still gives a finite tree.
    KdbReference** instances = infoFieldRefs(field, "instance ~declare ~declarein", nullptr, 1);
    // When the entity has instantiations, Called By shows only those, not direct callers or
    // renamings.
    if (infoRefCount(instances)) {
        Ls* list = nullptr;
        for (KdbReference** p = instances; *p; ++p)
            if (!infoFieldHasEntity(field, (*p)->entity))
                infoFieldsAdd(&list, relatedEntry(field, fetchCalledBy, (*p)->entity,
                                                  "instantiation "));
        kdbListReferenceFree(instances);
        return infoFieldsList(list);
    }
    // Freed on both paths, since the list was built before the count was tested.
    kdbListReferenceFree(instances);

    Ls* renames = nullptr;
    // Each renaming not already on the path becomes a "rename " entry that unfolds into its own
    // callers.
    KdbReference** renamings = infoFieldRefs(field, "renameby", nullptr, 1);
    for (KdbReference** p = renamings; *p; ++p)
        if (!infoFieldHasEntity(field, (*p)->entity))
            infoFieldsAdd(&renames, relatedEntry(field, fetchCalledBy, (*p)->entity, "rename "));
    kdbListReferenceFree(renamings);

    const int unique = infoUniqueByOption(field);
    KdbReference** refs = infoFieldRefs(field, "callby ~indirect,renamecallby", nullptr, unique);
    // A task adds the callers of each entry it declares.
    if (isTask(e)) adainfoTaskEntryCallers(e, unique, &refs);
    // A dispatching call of an overridden subprogram may reach this one.
    KdbReference** overridden = nullptr;
    adainfoOverridden(e, &overridden);
    // p && *p covers an overridden list that stays null when nothing is overridden.
    for (KdbReference** p = overridden; p && *p; ++p)
        refs = infoRefsJoin(refs,
                            infoEntityDbRefs((*p)->entity, "callby dispatch", nullptr, unique));
    kdbListReferenceFree(overridden);
    // Renaming entries come first, then the sorted callers.
    return infoFieldsJoin(infoFieldsList(renames), sortAndExpand(field, refs, fetchCalledBy));
}

InfoField** fetchGlobalObjectsUsed(InfoField* field) {
    KdbEntity* e = viewed(field);
    const int full = infoOptionReferenceFull(field);
    // With ReferenceFull off, the list keeps one reference per object. With it on, every reference
    // is kept and shown with its kind, since full is also passed as showKind.
    KdbReference** refs = infoFieldRefs(field, "use,set,ref", "exception,object", !full);
    // Objects whose parent is the entity itself, its own locals, are dropped.
    adainfo_globalobjectsFilter(e, refs);
    if (isTask(e)) adainfoTaskEntryObjectsUsed(e, !full, &refs);
    return sortAndExpand(field, refs, nullptr, full);
}

// --- References

InfoField** fetchReferences(InfoField* field) {
    // Whether the entity is declared inside another entity, not only in
    // files.
    KdbReference** in = infoFieldRefs(field, "declarein ~file", nullptr, 1);
    // An entity declared inside another entity uses "declarein ~file" below, so its declaring file
    // does not appear among its references; one declared only in files keeps it.
    const bool inside = infoRefCount(in) > 0;
    kdbListReferenceFree(in);
    const bool dot = infoOptionDotRef(field) != 0;
    // Rows by inside, columns by the DotRef option; the dot column adds dotby.
    static const char* const kKinds[2][2] = {
        {"associationby,callby ~indirect,declarein,handleby,instance ~declare ~declarein ~copy,"
         "raiseby,refby,renameby,renamecallby,separate,setby,typedby ~implicit,useby,"
         "usepackageby,usetypeby,withby",
         "associationby,callby ~indirect,declarein,dotby,handleby,"
         "instance ~declare ~declarein ~copy,raiseby,refby,renameby,renamecallby,separate,setby,"
         "typedby ~implicit,useby,usepackageby,usetypeby,withby"},
        {"associationby,callby ~indirect,declarein ~file,handleby,"
         "instance ~declare ~declarein ~copy,raiseby,refby,renameby,renamecallby,separate,setby,"
         "typedby ~implicit,useby,usepackageby,usetypeby,withby",
         "associationby,callby ~indirect,declarein ~file,dotby,handleby,"
         "instance ~declare ~declarein ~copy,raiseby,refby,renameby,renamecallby,separate,setby,"
         "typedby ~implicit,useby,usepackageby,usetypeby,withby"},
    };
    KdbReference** refs = infoFieldRefs(field, kKinds[inside][dot], nullptr, infoUniqueByOption(field));
    // showKind 1: every reference entry shows its kind.
    return sortAndExpand(field, refs, nullptr, 1);
}

// Case-insensitive order for the multimap below; names that differ only in case are equivalent
// keys and stay in insertion order.
struct NoCaseLess {
    bool operator()(const std::string& a, const std::string& b) const {
        return strICmp(a.c_str(), b.c_str()) < 0;
    }
};

// The entity at the start of its renaming chain, and every renaming of it,
// by name; each unfolds into its own references.
InfoField** fetchAllRenames(InfoField* field) {
    KdbEntity* start = viewed(field);
    std::set<KdbEntity*> chain{start};
    // Climbs rename references to the original entity; a cycle in the chain returns null, and no
    // section is shown.
    while (KdbEntity* next = infoFirstEntity(infoEntityDbRefs(start, "rename", nullptr, 0))) {
        if (!chain.insert(next).second) return nullptr;
        start = next;
    }
    const bool longNames = infoOptionFullname(field) != 0;
    std::multimap<std::string, KdbEntity*, NoCaseLess> byName;
    std::deque<KdbEntity*> queue{start};
    std::set<KdbEntity*> met{start};
    // Breadth-first over renameby from the original, each entity taken once, filed under its short
    // or long name.
    while (!queue.empty()) {
        KdbEntity* e = queue.front();
        queue.pop_front();
        const char* name = longNames ? kdbEntityLongname(e) : kdbEntityName(e);
        byName.emplace(name ? name : "", e);
        KdbReference** renamings = infoEntityDbRefs(e, "renameby", nullptr, 0);
        for (KdbReference** p = renamings; *p; ++p)
            if (met.insert((*p)->entity).second) queue.push_back((*p)->entity);
        kdbListReferenceFree(renamings);
    }
    // Fewer than two entities means nothing renames the original, so the section is left out.
    if (byName.size() < 2) return nullptr;
    Ls* list = nullptr;
    for (const auto& [name, e] : byName) {
        // Each entry unfolds through fetchReferences into that entity's own references.
        InfoField* entry = infoField(field, fetchReferences, nullptr);
        infoFieldSetEntity(entry, e);
        infoTokenAdd(entry, InfoTokenEntity, name.c_str(), e);
        infoFieldsAdd(&list, entry);
    }
    return infoFieldsList(list);
}

InfoField** fetchMetrics(InfoField* field) {
    return infoMetricsList(field, kMetrics, static_cast<int>(sizeof kMetrics / sizeof kMetrics[0]));
}

// --- Tasks

void taskEntryRefs(KdbEntity* task, int unique, KdbReference*** refs, const char* refKinds,
                   const char* entityKinds) {
    std::set<KdbEntity*> listed;
    // With unique set, the existing refs are first cut to one per entity, and listed remembers
    // them so that entry references add only new entities; without unique, everything is appended.
    if (unique && *refs)
        *refs = infoRefsKeep(
            *refs,
            [](KdbReference* r, void* data) {
                return static_cast<std::set<KdbEntity*>*>(data)->insert(r->entity).second;
            },
            &listed);
    KdbReference** entries = infoEntityDbRefs(task, "declare", "entry", 1);
    for (KdbReference** p = entries; *p; ++p) {
        KdbReference** more = infoEntityDbRefs((*p)->entity, refKinds, entityKinds, 0);
        for (KdbReference** m = more; *m; ++m)
            if (!unique || listed.insert((*m)->entity).second)
                kdbListReferenceAppendOne(refs, *m, 0);
        kdbListReferenceFree(more);
    }
    kdbListReferenceFree(entries);
}

// The references of the entity's kinds, and those of every entity they
// reach, breadth first; each entity is visited once.
void overridingWalk(KdbEntity* entity, const char* kinds, KdbReference*** refs) {
    // The start is in met from the outset, so a reference back to it, or to any entity already
    // reached, is neither added nor walked, and cycles end.
    std::set<KdbEntity*> met{entity};
    std::deque<KdbEntity*> queue{entity};
    while (!queue.empty()) {
        KdbEntity* x = queue.front();
        queue.pop_front();
        KdbReference** found = infoEntityDbRefs(x, kinds, nullptr, 1);
        for (KdbReference** p = found; *p; ++p) {
            if (!met.insert((*p)->entity).second) continue;
            kdbListReferenceAppendOne(refs, *p, 0);
            queue.push_back((*p)->entity);
        }
        kdbListReferenceFree(found);
    }
}

// --- Type texts

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
// Besides letters and digits, dots, underscores, dollars and parentheses continue a name, so
// "Pkg.Item" is read as one run.
bool isNameChar(char c) {
    return isLetter(c) || (c >= '0' && c <= '9') || std::strchr("._$()", c) != nullptr;
}

bool sameNoCase(const std::string& a, const std::string& b) {
    return strICmp(a.c_str(), b.c_str()) == 0;
}

// --- Order of the view

const char* const kKindOrder[] = {"Declare", "Spec",       "Body",    "Instance",
                                  "Formal",  "Incomplete", "Private", "Stub"};

// Compared with the whole kind name; a name matching none ranks after all of them, at the list's
// length.
int kindRank(const char* name) {
    int rank = 0;
    for (const char* first : kKindOrder) {
        if (strCmp(name, first) == 0) return rank;
        ++rank;
    }
    return rank;
}

}  // namespace

// --- The view

InfoField** adainfoRoot(InfoField* root) {
    // Sections are added to the view in the order of the calls below.
    KdbEntity* e = viewed(root);
    Ls* list = nullptr;

    InfoField* title = infoFieldSection("Ada Title", root, nullptr);
    infoTokenAdd(title, InfoTokenLabel, kdbKindName(kdbEntityKind(e)), nullptr);
    infoTokenAdd(title, InfoTokenText, " ", nullptr);
    infoTokenAdd(title, InfoTokenEntity, kdbEntityName(e), e);
    infoFieldsAdd(&list, title);

    // In publishing mode a file with a relative name shows it instead of its long name.
    const char* full = kdbPublishingMode() && isKind(e, "file") && kdbEntityRelname(e)
                           ? kdbEntityRelname(e)
                           : kdbEntityLongname(e);
    adainfoTokensFullname(infoLineSection(root, &list, "Ada Fullname", "Fullname: "), e, full);

    // A Priority line only when the entity has that free text.
    if (const char* priority = kdbEntityFreetext(e, 5))
        infoTokenAdd(infoLineSection(root, &list, "Ada Priority", "Priority: "), InfoTokenText,
                     priority, nullptr);

    if (KdbEntity* generic = infoFirstEntity(infoFieldRefs(root, "instanceof", nullptr, 1)))
        adainfoTokensFullname(
            infoLineSection(root, &list, "Ada Instantiated From", "Instantiated From: "), generic,
            kdbEntityLongname(generic));

    infoListSection(root, &list, "Ada Instantiation Actuals", "Instantiation Actuals",
                    fetchActuals);
    infoListSection(root, &list, "Ada Instantiation Formals", "Instantiation Formals",
                    fetchFormals);

    if (kdbEntityType(e)) {
        // Functions label their type as the return type; every other typed entity shows "Type: ",
        // with names in the type linked.
        InfoField* type = isKind(e, "function")
                              ? infoLineSection(root, &list, "Ada Return Type", "Return Type: ")
                              : infoLineSection(root, &list, "Ada Type", "Type: ");
        adainfoTokensType(type, e, 1);
    }

    if (KdbEntity* renamed = infoFirstEntity(infoFieldRefs(root, "rename", nullptr, 1)))
        infoTokenAdd(infoLineSection(root, &list, "Ada Renames", "Renames: "), InfoTokenEntity,
                     kdbEntityLongname(renamed), renamed);

    infoListSection(root, &list, "Ada Renamed By", "Renamed By", fetchRenamedBy);
    infoListSection(root, &list, "Ada Components", "Components", fetchComponents);
    infoListSection(root, &list, "Ada Operations", "Operations", fetchOperations);
    infoListSection(root, &list, "Ada Enumeration Literals", "Enumeration Literals",
                    fetchLiterals);
    infoListSection(root, &list, "Ada Entries", "Entries", fetchEntries);
    // Parameters are offered only for subprograms, entries and access-to-subprogram types.
    if (isKind(e, "function,procedure,entry,type access subprogram"))
        infoListSection(root, &list, "Ada Parameters", "Parameters", fetchParameters, true);
    {
        InfoField* formals = infoLabelField(root, "Ada Formal Parameters", "Formal Parameters",
                                            fetchFormalParameters);
        // Built directly rather than through infoListSection, then kept only when it has children.
        infoFieldSetCount(formals, 2);
        if (infoFieldChildren(formals, nullptr))
            infoFieldsAdd(&list, formals);
        else
            infoFieldFree(formals);
    }
    infoListSection(root, &list, "Ada Children", "Children", fetchChildren);
    infoListSection(root, &list, "Ada Local", "Local", fetchLocal);
    infoListSection(root, &list, "Ada Global", "Global", fetchGlobal);
    infoListSection(root, &list, "Ada Parent Types", "Parent Types", fetchParentTypes);
    infoListSection(root, &list, "Ada Derived Types", "Derived Types", fetchDerivedTypes);
    infoListSection(root, &list, "Ada Overrides", "Overrides", fetchOverrides);
    infoListSection(root, &list, "Ada Overridden By", "Overridden By", fetchOverriddenBy);
    infoListSection(root, &list, "Ada Instantiations", "Instantiations", fetchInstantiations);
    infoListSection(root, &list, "Ada Withs", "Withs", fetchWiths);
    infoListSection(root, &list, "Ada Uses", "Uses", fetchUses);
    infoListSection(root, &list, "Ada Withbys", "Withbys", fetchWithbys);
    infoListSection(root, &list, "Ada Calls", "Calls", fetchCalls);
    infoListSection(root, &list, "Ada Called By", "Called By", fetchCalledBy);
    infoListSection(root, &list, "Ada Global Objects Used", "Global Objects Used",
                    fetchGlobalObjectsUsed);
    infoListSection(root, &list, "Ada Handles", "Handles", fetchHandles);
    infoListSection(root, &list, "Ada Raises", "Raises", fetchRaises);
    infoListSection(root, &list, "Ada References", "References", fetchReferences);
    infoListSection(root, &list, "Ada References (All Renames)", "References (All Renames)",
                    fetchAllRenames);
    infoListSection(root, &list, "Ada Metrics", "Metrics", fetchMetrics);
    return infoFieldsList(list);
}

void adainfoInit() {
    // Binds the root builder to entity kinds "ada" before registering the section names.
    infoBindKinds("ada", adainfoRoot);
    infoRegisterSections("Ada", kSections,
                         static_cast<int>(sizeof kSections / sizeof kSections[0]));
}

// --- The reference expander

InfoField** adainfoFieldsRefs(InfoField* parent, InfoFetch fetch, KdbReference** refs,
                              int showKind, int typeSuffix) {
    KdbEntity* listed = infoFieldEntity(parent, 1);
    // Entries under a dispatch entry are not marked as dispatching again, so an overrider found
    // through the unfolding does not unfold into overriders itself.
    const bool parentDispatch = infoFieldUserValue(parent) & kDispatchEntry;
    return infoExpandRefs(parent, fetch, refs, [&](InfoField* entry, KdbReference* r) {
        KdbEntity* e = r->entity;
        const int kind = kdbEntityKind(e);

        // Argument 1 requires the callee to have overriders; only then is the entry marked and
        // later unfolded by fetchCalls into them.
        const bool dispatching = !parentDispatch && adainfoIsDispatchCall(r, 1);
        if (dispatching) infoMarkEntry(entry, r, kDispatchEntry, "dispatch ");
        if (showKind) infoRefKindTokens(entry, r);
        infoTokenAdd(entry, InfoTokenEntry, entryName(entry, e), e);

        if (infoOptionParameter(entry) && !dispatching) {
            // For example, a function F with two parameters gives F(T1,T2), each Tn being that
            // parameter's stored type text, not linked.
            KdbReference** params = viewRefs(entry, e, "declare", "parameter", 1);
            for (KdbReference** q = params; *q; ++q) {
                infoTokenAdd(entry, InfoTokenText, q == params ? "(" : ",", nullptr);
                adainfoTokensType(entry, (*q)->entity, 0);
            }
            if (*params) infoTokenAdd(entry, InfoTokenText, ")", nullptr);
            kdbListReferenceFree(params);
        }
        const char* type = kdbEntityType(e);
        const bool hasType = type && *type && !dispatching;
        // A type suffix, ": " and the type text, only for typed kinds, only when asked, and never
        // on dispatch entries.
        if (typeSuffix && adaKindIsTyped(kind) && hasType) {
            infoTokenAdd(entry, InfoTokenText, ": ", nullptr);
            adainfoTokensType(entry, e, 0);
        }
        if (adaKindIsFunction(kind) && infoOptionReturnType(entry) && hasType) {
            infoTokenAdd(entry, InfoTokenText, " ", nullptr);
            adainfoTokensType(entry, e, 0);
        }

        // In full mode the entry gets a context whose target is chosen by the reference's
        // direction.
        if (infoOptionReferenceFull(entry)) {
            infoFieldSetStyle(entry, 1);
            KdbEntity* target = nullptr;
            // Forward references target the referenced entity, and backward ones the entity being
            // listed.
            if (refIs(r, "call,dot,declare ~instance,handle,raise,ref,usepackage,usetype,with")) {
                target = e;
            } else if (refIs(r,
                             "callby,declarein,dotby,handleby,instance ~declare ~declarein ~copy,"
                             "raiseby,refby,renameby,separate,setby,typedby ~implicit,useby,"
                             "usepackageby,usetypeby,withby")) {
                target = listed;
            } else if (refIs(r, "declare instance")) {
                // A copied instance is located at the nearest parent that is
                // no copy.
                target = e;
                while (target && infoEntityHasRef(target, "instanceof copy"))
                    target = kdbEntityParent(target);
            }
            infoFieldSetContext(entry, r->file, e, r->scope, r->kind, r->line, r->column, target);
            // Dispatch entries get no place tokens, since the call is shown through the overriders
            // beneath them.
            if (!dispatching)
                infoPlaceTokens(entry, r->file, infoFileName(entry, r->file), r->line, " (");
        }

        if (refIs(r, "declare")) {
            // A declaration whose kind has qualifier text gets it as a note and no longer unfolds.
            if (const char* qualifier = adaKindQualifierText(kind)) {
                infoTokenAdd(entry, InfoTokenText, "  (", nullptr);
                infoTokenAdd(entry, InfoTokenNote, qualifier, nullptr);
                infoTokenAdd(entry, InfoTokenText, ")", nullptr);
                infoFieldSetFetch(entry, nullptr);
            }
        }
        if (refIs(r, "call") && infoEntityHasRef(e, "instanceof"))
            infoTokenAdd(entry, InfoTokenNote, "  instantiation", nullptr);
        if (!dispatching && (adainfoIsDispatchCall(r, 0) || adainfoIsDispatchCallby(r)))
            infoTokenAdd(entry, InfoTokenNote, "  dispatch", nullptr);
        if (refIs(r, "access")) infoTokenAdd(entry, InfoTokenNote, "  access", nullptr);
        // A recursive entry is marked and stops unfolding, which keeps the tree finite.
        if (adainfoIsRecursive(entry)) {
            infoTokenAdd(entry, InfoTokenNote, "  recursive", nullptr);
            infoFieldSetFetch(entry, nullptr);
        }
        // Every renaming entity also names the end of its chain, in the style chosen by Fullname.
        if (KdbEntity* renamed = adainfoRenamedEntity(e)) {
            infoTokenAdd(entry, InfoTokenNote, " renames ", nullptr);
            infoTokenAdd(entry, InfoTokenEntry,
                         infoOptionFullname(entry) ? kdbEntityLongname(renamed)
                                                   : kdbEntityName(renamed),
                         renamed);
        }
    });
}

int adainfoCompareKind(int a, int b) {
    // Equal kind ids are equal. Otherwise kinds sort by kKindOrder rank, and names of equal rank
    // sort case-insensitively.
    if (a == b) return 0;
    const char* na = kdbKindName(a);
    const char* nb = kdbKindName(b);
    const int ra = kindRank(na), rb = kindRank(nb);
    if (ra != rb) return ra < rb ? -1 : 1;
    return strICmp(na, nb);
}

void adainfoSortRefs(InfoField* field, KdbReference** refs) {
    infoSortRefs(field, refs, adainfoCompareKind);
}

// Only the nearest ancestor with a section name is looked at. Under either References section
// nothing counts as recursive, so every listed reference can unfold; any other section leaves the
// decision to infoIsRecursive.
int adainfoIsRecursive(InfoField* entry) {
    for (InfoField* f = infoFieldParent(entry); f; f = infoFieldParent(f)) {
        const char* key = infoFieldSectionName(f);
        if (!key) continue;
        if (strCmp(key, "Ada References") == 0 || strCmp(key, "Ada References (All Renames)") == 0)
            return 0;
        break;
    }
    return infoIsRecursive(entry, kDispatchEntry);
}

int adainfoIsDispatchCall(KdbReference* ref, int overridersRequired) {
    if (!ref || !refIs(ref, "dispatch call")) return 0;
    // With overridersRequired 0, any dispatch call counts.
    return !overridersRequired || infoEntityHasRef(ref->entity, "overrideby") ? 1 : 0;
}

int adainfoIsDispatchCallby(KdbReference* ref) {
    return ref && refIs(ref, "dispatch callby") ? 1 : 0;
}

// Returns the last entity of the rename chain, or null when the entity renames nothing; for A
// renames B renames C, A gives C. The visited set, shared or local, ends the walk before an entity
// seen already.
KdbEntity* adainfoRenamedEntity(KdbEntity* entity, std::set<KdbEntity*>* visited) {
    std::set<KdbEntity*> own;
    if (!visited) {
        own.insert(entity);
        visited = &own;
    }
    KdbEntity* end = nullptr;
    for (KdbEntity* e = entity;;) {
        if (!infoEntityHasRef(e, "rename")) break;
        KdbEntity* next = infoFirstEntity(infoEntityDbRefs(e, "rename", nullptr, 0));
        if (!next || !visited->insert(next).second) break;
        end = e = next;
    }
    return end;
}

void adainfoOverriders(KdbEntity* entity, KdbReference*** refs) {
    overridingWalk(entity, "overrideby", refs);
}

void adainfoOverridden(KdbEntity* entity, KdbReference*** refs) {
    overridingWalk(entity, "override", refs);
}

// The three task helpers differ only in the kinds read from each declared entry.
void adainfoTaskEntryCallers(KdbEntity* task, int unique, KdbReference*** refs) {
    taskEntryRefs(task, unique, refs, "callby", nullptr);
}

void adainfoTaskEntryCalls(KdbEntity* task, int unique, KdbReference*** refs) {
    taskEntryRefs(task, unique, refs, "call", nullptr);
}

void adainfoTaskEntryObjectsUsed(KdbEntity* task, int unique, KdbReference*** refs) {
    taskEntryRefs(task, unique, refs, "use,set,ref", "exception,object");
}

void adainfo_globalobjectsFilter(KdbEntity* entity, KdbReference** refs) {
    // Keeps the references whose entity's parent is not the given entity.
    infoRefsKeep(
        refs,
        [](KdbReference* r, void* data) { return kdbEntityParent(r->entity) != data; },
        entity);
}

// --- Full names

std::vector<std::string> adainfoParseFullname(const char* text) {
    // Splits on every dot and keeps empty parts: "A..B" gives A, "" and B, while null or "" gives
    // one empty part, so the result is never empty.
    std::vector<std::string> parts;
    const std::string whole(text ? text : "");
    for (size_t at = 0;;) {
        const size_t dot = whole.find('.', at);
        parts.push_back(whole.substr(at, dot == std::string::npos ? dot : dot - at));
        if (dot == std::string::npos) break;
        at = dot + 1;
    }
    return parts;
}

KdbEntity* adainfoFullnameParent(InfoField* field, KdbEntity* entity) {
    // A child unit's owner is its parent library unit; other entities use their database parent.
    if (KdbEntity* unit = infoFirstEntity(viewRefs(field, entity, "parent libunit", nullptr, 1)))
        return unit;
    return kdbEntityParent(entity);
}

void adainfoTokensFullnameN(InfoField* field, KdbEntity* entity, const char* text, int length) {
    if (!text || length < 0) return;
    const std::string name(text, static_cast<size_t>(length));
    // A file's name is one token, with no splitting at dots.
    if (isFile(entity)) {
        infoTokenAdd(field, InfoTokenEntity, name.c_str(), entity);
        return;
    }
    const std::vector<std::string> parts = adainfoParseFullname(name.c_str());
    std::vector<KdbEntity*> owners(parts.size(), nullptr);
    owners.back() = entity;
    // Parts are matched right to left against the owner chain, case-insensitively. A part that
    // differs stays plain text, and the same candidate is tried on the part to its left.
    KdbEntity* candidate = adainfoFullnameParent(field, entity);
    // Example: "P.Q.X" for X inside Q inside P links all three. If X's parent is R, P and Q stay
    // plain text.
    for (size_t i = parts.size() - 1; i-- > 0;) {
        if (candidate && sameNoCase(kdbEntityName(candidate) ? kdbEntityName(candidate) : "",
                                    parts[i])) {
            owners[i] = candidate;
            candidate = adainfoFullnameParent(field, candidate);
        }
    }
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i) infoTokenAdd(field, InfoTokenText, ".", nullptr);
        infoTokenAdd(field, owners[i] ? InfoTokenEntity : InfoTokenText, parts[i].c_str(),
                     owners[i]);
    }
}

void adainfoTokensFullname(InfoField* field, KdbEntity* entity, const char* fullname) {
    // A null full name adds no tokens.
    if (fullname)
        adainfoTokensFullnameN(field, entity, fullname, static_cast<int>(std::strlen(fullname)));
}

int adainfoCheckFullnameN(KdbEntity* entity, const char* text, int length) {
    if (!entity || !text || length <= 0) return 0;
    const std::vector<std::string> names =
        adainfoParseFullname(std::string(text, static_cast<size_t>(length)).c_str());
    const std::vector<std::string> longParts = adainfoParseFullname(kdbEntityLongname(entity));
    // The last part of the text must equal the entity's own name.
    if (!sameNoCase(names.back(), longParts.back())) return 0;
    // Each earlier part of the name is found going back through the long
    // name from the part that matched the part after it.
    int at = static_cast<int>(longParts.size()) - 1;
    for (int i = static_cast<int>(names.size()) - 2; i >= 0; --i) {
        // The search starts at the index where the later part matched, not before it. For example,
        // "Pkg.T" fits long name "Lib.Pkg.Inner.T": T matches at index 3 and Pkg at 1.
        int k = at;
        const std::string& part = names[static_cast<size_t>(i)];
        while (k >= 0 && !sameNoCase(longParts[static_cast<size_t>(k)], part)) --k;
        if (k < 0) return 0;
        at = k;
    }
    return 1;
}

int adainfoCheckFullname(KdbEntity* entity, const char* text) {
    // Null text never fits.
    return text ? adainfoCheckFullnameN(entity, text, static_cast<int>(std::strlen(text))) : 0;
}

void adainfoTokensType(InfoField* field, KdbEntity* entity, int link) {
    const char* stored = kdbEntityType(entity);
    if (!stored || !*stored) return;
    std::string text(stored);
    // Over 100 characters, the text becomes its first 97 characters followed by "...", 100 in all.
    if (text.size() > kTypeWidth) text = text.substr(0, kTypeWidth - 3) + "...";
    // The declared type, else the type derived from, to which an unlinked type token points.
    KdbEntity* type =
        infoFirstEntity(viewRefs(field, entity, "typed ~implicit,derivefrom", nullptr, 1));
    if (!link) {
        infoTokenAdd(field, InfoTokenType, text.c_str(), type);
        return;
    }
    // Candidates are the type first, then every entity the declaration references, in order.
    std::vector<KdbEntity*> candidates;
    if (type) candidates.push_back(type);
    KdbReference** refs = viewRefs(field, entity, "ref", nullptr, 0);
    for (KdbReference** p = refs; *p; ++p) candidates.push_back((*p)->entity);
    kdbListReferenceFree(refs);

    const size_t n = text.size();
    // The text is split into runs. Stretches without letters are added as plain type text, and a
    // name starts at a letter and runs over name characters. Each name links through the first
    // candidate whose long name fits it, and is otherwise added as text. For example, "Pkg.Item"
    // fitting a candidate with long name "Lib.Pkg.Item" links both Pkg and Item.
    for (size_t i = 0; i < n;) {
        size_t j = i;
        while (j < n && !isLetter(text[j])) ++j;
        if (j > i)
            infoTokenAddN(field, InfoTokenType, text.data() + i, static_cast<int>(j - i), nullptr);
        if (j == n) break;
        size_t k = j + 1;
        while (k < n && isNameChar(text[k])) ++k;
        const char* name = text.data() + j;
        const int length = static_cast<int>(k - j);
        KdbEntity* match = nullptr;
        for (KdbEntity* c : candidates)
            if (adainfoCheckFullnameN(c, name, length)) {
                match = c;
                break;
            }
        if (match)
            adainfoTokensFullnameN(field, match, name, length);
        else
            infoTokenAddN(field, InfoTokenType, name, length, nullptr);
        i = k;
    }
}
