// The Fortran information view (tag "Ftn"): title, full name, container,
// type, arguments, namelist, block and type members, the public and private
// contents of a module, the entities a unit defines, module use, calls,
// includes, equivalences, references and metrics of every Fortran entity.
#include "infoview/ftninfo.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "infoview/infoview.h"
#include "infoview/infoview_common.h"
#include "infoview/infoview_parts.h"
#include "kdb/model/kdb_entity.h"
#include "kdb/model/kdb_kind.h"
#include "kdb/model/kdb_ref.h"
#include "lang/kinds/lang_ftn_kinds.h"
#include "util/containers/ls.h"
#include "util/text/str.h"

namespace {

// ftninfoInit registers all these rows under the "Ftn" tag in one call, in alphabetical order. The
// titles are the section keys of ftninfoRoot, fetchPublic and fetchPrivate minus the "Ftn "
// prefix; for example, "Public Types" goes with "Ftn Public Types".
const InfoSectionRow kSections[] = {
    {"Arguments", 0, 1, 1, 0},
    {"Blocks", 512, 1, 0, 0},
    {"Block Variables", 512, 1, 0, 0},
    {"Called By", 680, 1, 0, 1},
    {"Calls", 680, 1, 0, 1},
    {"Components", 512, 1, 0, 0},
    {"Equivalences", 544, 1, 0, 0},
    {"Fullname", 0, 0, 0, 0},
    {"Includes", 544, 1, 0, 1},
    {"Interfaces", 544, 1, 0, 0},
    {"Metrics", 0, 1, 0, 0},
    {"Modules", 544, 1, 0, 0},
    {"Namelist Elements", 544, 1, 0, 0},
    {"Private", 0, 1, 0, 0},
    {"Private Subprograms", 648, 1, 0, 0},
    {"Private Types", 512, 1, 0, 0},
    {"Private Variables", 512, 1, 0, 0},
    {"Public", 0, 1, 0, 0},
    {"Public Subprograms", 648, 1, 0, 0},
    {"Public Types", 512, 1, 0, 0},
    {"Public Variables", 512, 1, 0, 0},
    {"References", 4195480, 1, 0, 0},
    {"Subprograms", 680, 1, 0, 0},
    {"Title", 0, 0, 0, 0},
    {"Type", 0, 0, 0, 0},
    {"Types", 544, 1, 0, 0},
    {"Usedby", 544, 1, 0, 0},
    {"Uses", 544, 1, 0, 0},
    {"Variables", 544, 1, 0, 0},
};

// fetchMetrics passes this array with its count to infoMetricsList.
const InfoMetricRow kMetrics[] = {
    {"CountLine", nullptr},          {"CountLineCode", nullptr},
    {"CountLineComment", nullptr},   {"PercentComment", nullptr},
    {"CountDeclModule", nullptr},    {"Cyclomatic", nullptr},
    {"CountDeclInstanceMethod", nullptr}, {"PercentLackOfCohesion", nullptr},
    {"CountClassCoupled", nullptr},  {"CountDeclMethodAll", nullptr},
};

KdbEntity* viewed(InfoField* field) { return infoFieldEntity(field, 1); }
bool isKind(KdbEntity* e, const char* kinds) { return infoEntityIsKind(e, kinds) != 0; }
// True only for a string that is non-NULL and non-empty.
bool hasText(const char* t) { return t && *t; }

// The reference kinds whose entry targets the referenced entity, and those
// whose entry targets the listed one.
int isForward(int kind) {
    // Checked by name on every call rather than through a parsed list. Each kind pairs with its
    // "by" or "in" form in isInverse (contain with containin), and ftninfoFieldsRefs passes both
    // to infoEntryPlace.
    return infoIsKind(kind,
                      "call,contain,declare,define,equivalence,include,interfaceref,moduleuse,ref,"
                      "set,typed,use");
}
int isInverse(int kind) {
    return infoIsKind(kind,
                      "callby,containin,declarein,definein,equivalenceby,includeby,interfacerefby,"
                      "moduleuseby,refby,setby,typedby,useby");
}

InfoField** listOf(InfoField* field, const char* refKinds, const char* entityKinds, int unique,
                   bool sorted, InfoFetch fetch, int showKind, int showType) {
    // The common path of every list. It takes the field entity's references filtered by reference
    // and entity kinds, optionally sorts them, then turns them into entries through
    // ftninfoFieldsRefs, which takes over the array.
    KdbReference** refs = infoFieldRefs(field, refKinds, entityKinds, unique);
    if (sorted) ftninfoSortRefs(field, refs);
    return ftninfoFieldsRefs(field, fetch, refs, showKind, showType);
}

void buildTitle(InfoField* field) {
    KdbEntity* e = viewed(field);
    // The title line is the kind name as a label, a blank, then the name linked to the entity.
    infoTokenAdd(field, InfoTokenLabel, kdbKindName(kdbEntityKind(e)), nullptr);
    infoTokenAdd(field, InfoTokenText, " ", nullptr);
    infoTokenAdd(field, InfoTokenEntity, kdbEntityName(e), e);
}

// --- Lists

InfoField** fetchArguments(InfoField* field) {
    // Left unsorted so that the Sort option cannot reorder the arguments. Each argument is listed
    // once, with its type when asked.
    return listOf(field, "define", "dummy argument", 1, false, nullptr, 0, 1);
}
InfoField** fetchArgumentsOrNone(InfoField* field) {
    // Functions, subroutines and entries use this wrapped form; programs use plain fetchArguments
    // (see ftninfoRoot).
    return infoFieldsOrNone(field, fetchArguments(field));
}
InfoField** fetchContained(InfoField* field) {
    // Shared by namelists and by common or datapool blocks: it lists the variables they contain.
    return listOf(field, "contain", "variable", 1, true, nullptr, 0, 1);
}
InfoField** fetchComponents(InfoField* field) {
    // Lists every entity a type defines, whatever its kind.
    return listOf(field, "define", nullptr, 1, false, nullptr, 0, 1);
}
InfoField** fetchModules(InfoField* field) {
    return listOf(field, "define", "module", 1, false, nullptr, 0, 1);
}
InfoField** fetchInterfaces(InfoField* field) {
    return listOf(field, "define", "interface", 1, false, nullptr, 0, 1);
}
InfoField** fetchTypes(InfoField* field) {
    return listOf(field, "define", "type", 1, false, nullptr, 0, 1);
}
InfoField** fetchBlocks(InfoField* field) {
    // Blocks are sorted and shown without a type.
    return listOf(field, "define", "common,datapool", 1, true, nullptr, 0, 0);
}
InfoField** fetchSubprograms(InfoField* field) {
    // An interface declares its procedures rather than defining them, so it needs a different
    // reference kind. Everywhere else, implicit definitions are left out.
    const char* refKinds = isKind(viewed(field), "interface") ? "declare" : "define ~implicit";
    return listOf(field, refKinds, "function,subroutine,main program", 1, false, nullptr, 0, 1);
}
InfoField** fetchVariables(InfoField* field) {
    return listOf(field, "define", "variable", 1, true, nullptr, 0, 1);
}
InfoField** fetchUsedby(InfoField* field) {
    // Unfolds through itself into the users of each user; fetchUses walks used modules the same
    // way.
    return listOf(field, "moduleuseby", nullptr, infoUniqueByOption(field), true, fetchUsedby, 0, 0);
}
InfoField** fetchUses(InfoField* field) {
    return listOf(field, "moduleuse", nullptr, infoUniqueByOption(field), true, fetchUses, 0, 0);
}
InfoField** fetchCalls(InfoField* field) {
    // Dummy arguments count as callees, so calls through a procedure argument are listed. Callers
    // are filtered by a different set of kinds.
    return listOf(field, "call", "entry,function,subroutine,interface,dummy argument",
                  infoUniqueByOption(field), true, fetchCalls, 0, 0);
}
InfoField** fetchCalledBy(InfoField* field) {
    return listOf(field, "callby", "block data,program,function,subroutine,interface",
                  infoUniqueByOption(field), true, fetchCalledBy, 0, 0);
}
InfoField** fetchIncludes(InfoField* field) {
    // Unfolds through itself, which gives the include tree of the file.
    return listOf(field, "include", "file", infoUniqueByOption(field), true, fetchIncludes, 0, 0);
}
// An equivalenced variable unfolds into its uses and sets.
InfoField** fetchEquivalenceUses(InfoField* field) {
    return listOf(field, "useby,setby", nullptr, 1, true, nullptr, 1, 0);
}
InfoField** fetchEquivalences(InfoField* field) {
    // Each equivalenced variable unfolds into its uses and sets. Those show their reference kind
    // and unfold no further.
    return listOf(field, "equivalence", "variable", 1, true, fetchEquivalenceUses, 0, 0);
}
InfoField** fetchReferences(InfoField* field) {
    // Uses inverse kinds only, so each entry names a place that refers to the viewed entity.
    // Implicit definitions are left out.
    return listOf(field,
                  "callby,containin,declarein,definein ~implicit,equivalenceby,includeby,"
                  "interfacerefby,moduleuseby,refby,setby,typedby,useby",
                  nullptr, infoUniqueByOption(field), true, nullptr, 1, 0);
}

// The lists of a module's public or private part.
InfoField** modulePart(InfoField* field, const char* refKinds, const char* entityKinds) {
    // Gives NULL for any entity that is not a module. Private lists take "define private"; public
    // lists take every definition without private.
    if (!isKind(viewed(field), "module")) return nullptr;
    return listOf(field, refKinds, entityKinds, 1, false, nullptr, 0, 1);
}
InfoField** fetchPrivateSubprograms(InfoField* field) {
    return modulePart(field, "define private", "function,subroutine");
}
InfoField** fetchPrivateInterfaces(InfoField* field) {
    return modulePart(field, "define private", "interface");
}
InfoField** fetchPrivateTypes(InfoField* field) { return modulePart(field, "define private", "type"); }
InfoField** fetchPrivateVariables(InfoField* field) {
    return modulePart(field, "define private", "variable");
}
InfoField** fetchPublicSubprograms(InfoField* field) {
    return modulePart(field, "define ~private", "function,subroutine");
}
InfoField** fetchPublicInterfaces(InfoField* field) {
    return modulePart(field, "define ~private", "interface");
}
InfoField** fetchPublicTypes(InfoField* field) { return modulePart(field, "define ~private", "type"); }
InfoField** fetchPublicVariables(InfoField* field) {
    return modulePart(field, "define ~private", "variable");
}
// The interface lists have no registered section: their entries take the
// options of the group above them.
InfoField** fetchPrivate(InfoField* field) {
    // Each triple is a section key, a label and a fetch. The Subprograms, Types and Variables keys
    // match registered rows.
    return infoInnerSections(field,
                             {{"Ftn Private Subprograms", "Subprograms", fetchPrivateSubprograms},
                              {"Ftn Private Interfaces", "Interfaces", fetchPrivateInterfaces},
                              {"Ftn Private Types", "Types", fetchPrivateTypes},
                              {"Ftn Private Variables", "Variables", fetchPrivateVariables}});
}
InfoField** fetchPublic(InfoField* field) {
    return infoInnerSections(field,
                             {{"Ftn Public Subprograms", "Subprograms", fetchPublicSubprograms},
                              {"Ftn Public Interfaces", "Interfaces", fetchPublicInterfaces},
                              {"Ftn Public Types", "Types", fetchPublicTypes},
                              {"Ftn Public Variables", "Variables", fetchPublicVariables}});
}

InfoField** fetchMetrics(InfoField* field) {
    // Lists the metrics named in kMetrics for the viewed entity.
    return infoMetricsList(field, kMetrics, static_cast<int>(sizeof kMetrics / sizeof kMetrics[0]));
}

// The position of the name in the text, compared without regard to case.
size_t findNoCase(const std::string& text, const char* name) {
    // A NULL or empty name gives npos. Without this check, std::search would report an empty name
    // as found at 0.
    if (!hasText(name)) return std::string::npos;
    const std::string n(name);
    // Names are matched without regard to case, so letters are compared through tolower on
    // unsigned char values, which keeps tolower's argument in range for bytes above 127. Searching
    // "TYPE(point)" for "Point" gives 5.
    auto at = std::search(text.begin(), text.end(), n.begin(), n.end(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) ==
               std::tolower(static_cast<unsigned char>(b));
    });
    return at == text.end() ? std::string::npos : static_cast<size_t>(at - text.begin());
}

}  // namespace

// Sections are appended in the order written. Unlike in the C# view, Fullname appears only for
// files, and Metrics appears for every entity. A module's Private and Public groups take the place
// of the Modules, Interfaces, Types, Subprograms and Variables lists.
InfoField** ftninfoRoot(InfoField* root) {
    KdbEntity* e = viewed(root);
    const int kind = kdbEntityKind(e);
    const bool module = isKind(e, "module");
    Ls* list = nullptr;

    infoLazySection(root, &list, "Ftn Title", buildTitle);
    if (isKind(e, "file")) {
        InfoField* field = infoLabelField(root, "Ftn Fullname", "Fullname: ");
        infoTokenAdd(field, InfoTokenEntity, kdbEntityLongname(e), e);
        infoFieldsAdd(&list, field);
    }
    // The containing entity is preferred, and the defining one is the fallback. The name is always
    // the short one.
    KdbEntity* container = infoFirstRefEntity(root, e, "containin");
    if (!container) container = infoFirstRefEntity(root, e, "definein");
    if (container) {
        InfoField* field = infoField(root, nullptr, nullptr);
        infoTokenAdd(field, InfoTokenLabel, "Defined in: ", nullptr);
        infoTokenAdd(field, InfoTokenEntity, kdbEntityName(container), container);
        infoFieldsAdd(&list, field);
    }
    if (ftnKindIsFunction(kind) || ftnKindIsObject(kind)) {
        // Functions get a Return Type line and objects a Type line. An entity that tests as both
        // gets Return Type.
        InfoField* field = ftnKindIsFunction(kind)
                               ? infoLabelField(root, "Ftn Return Type", "Return Type: ")
                               : infoLabelField(root, "Ftn Type", "Type: ");
        // ftninfoTokensType adds nothing for an empty type, so this check is what makes the
        // "unknown" note appear.
        if (hasText(kdbEntityType(e)))
            ftninfoTokensType(field, e);
        else
            infoTokenAdd(field, InfoTokenNote, "unknown", nullptr);
        infoFieldsAdd(&list, field);
    }
    if (isKind(e, "function,subroutine,entry,program"))
        infoListSection(root, &list, "Ftn Arguments", "Arguments",
                        isKind(e, "program") ? fetchArguments : fetchArgumentsOrNone);
    if (isKind(e, "namelist"))
        infoListSection(root, &list, "Ftn Namelist Elements", "Elements", fetchContained);
    if (isKind(e, "common,datapool"))
        infoListSection(root, &list, "Ftn Block Variables", "Variables", fetchContained);
    if (isKind(e, "type")) infoListSection(root, &list, "Ftn Components", "Components", fetchComponents);
    if (module) {
        infoListSection(root, &list, "Ftn Private", "Private", fetchPrivate);
        infoListSection(root, &list, "Ftn Public", "Public", fetchPublic);
    } else {
        infoListSection(root, &list, "Ftn Modules", "Modules", fetchModules);
        infoListSection(root, &list, "Ftn Interfaces", "Interfaces", fetchInterfaces);
        infoListSection(root, &list, "Ftn Types", "Types", fetchTypes);
    }
    infoListSection(root, &list, "Ftn Blocks", "Blocks", fetchBlocks);
    if (!module) infoListSection(root, &list, "Ftn Subprograms", "Subprograms", fetchSubprograms);
    // A type shows its components rather than a Variables list.
    if (!module && !isKind(e, "type"))
        infoListSection(root, &list, "Ftn Variables", "Variables", fetchVariables);
    infoListSection(root, &list, "Ftn Usedby", "Usedby", fetchUsedby);
    infoListSection(root, &list, "Ftn Uses", "Uses", fetchUses);
    infoListSection(root, &list, "Ftn Calls", "Calls", fetchCalls);
    infoListSection(root, &list, "Ftn Called By", "Called By", fetchCalledBy);
    infoListSection(root, &list, "Ftn Includes", "Includes", fetchIncludes);
    infoListSection(root, &list, "Ftn Equivalences", "Equivalences", fetchEquivalences);
    infoListSection(root, &list, "Ftn References", "References", fetchReferences);
    infoListSection(root, &list, "Ftn Metrics", "Metrics", fetchMetrics);
    return infoFieldsList(list);
}

void ftninfoInit() {
    // The root is bound to the "fortran" kinds, while the sections are registered under "Ftn". The
    // row count comes from the array size.
    infoBindKinds("fortran", ftninfoRoot);
    infoRegisterSections("Ftn", kSections, static_cast<int>(sizeof kSections / sizeof kSections[0]));
}

void ftninfoSortRefs(InfoField* field, KdbReference** refs) {
    // Sorts the array in place by the field's Sort option.
    infoSortRefsBy(refs, infoOptionSort(field), false);
}

int ftninfoIsRecursive(InfoField* entry) { return infoIsRecursive(entry, 0); }

void ftninfoTokensTypetext(InfoField* field, const char* text, int removeImplicit) {
    // A NULL text counts as empty. If nothing is left after the optional removal, no token is
    // added.
    std::string part = text ? text : "";
    if (removeImplicit)
        for (size_t at; (at = part.find(" (implicit)")) != std::string::npos;)
            part.erase(at, 11);
    if (!part.empty()) infoTokenAdd(field, InfoTokenText, part.c_str(), nullptr);
}

void ftninfoTokensType(InfoField* field, KdbEntity* entity) {
    const char* type = kdbEntityType(entity);
    // Splits the type text around the name of the entity the type refers to, linking that part. An
    // empty type adds nothing.
    if (!hasText(type)) return;
    const std::string text(type);
    KdbEntity* t = infoTypedByFromView(field, entity);
    const char* name = nullptr;
    size_t at = std::string::npos;
    if (t) {
        // The long name is tried before the short one, and the first one found wins.
        for (const char* candidate : {kdbEntityLongname(t), kdbEntityName(t)}) {
            at = findNoCase(text, candidate);
            if (at != std::string::npos) {
                name = candidate;
                break;
            }
        }
    }
    // If there is no typed entity, or its name is not in the text, the whole text goes out as
    // plain text.
    if (!name) {
        ftninfoTokensTypetext(field, text.c_str(), 1);
        return;
    }
    // With text "TYPE(POINT)" and an entity named "point", at is 5 and end is 10. The tokens are
    // text "TYPE(", a type token "point" linked to the entity, then text ")". The token uses the
    // entity's spelling, not the text's.
    const size_t end = at + std::string(name).size();
    // A name at position 0 adds no empty prefix.
    if (at) ftninfoTokensTypetext(field, text.substr(0, at).c_str(), 1);
    infoTokenAdd(field, InfoTokenType, name, t);
    if (end < text.size()) ftninfoTokensTypetext(field, text.substr(end).c_str(), 1);
}

InfoField** ftninfoFieldsRefs(InfoField* parent, InfoFetch fetch, KdbReference** refs,
                              int showKind, int showType) {
    KdbEntity* listed = infoFieldEntity(parent, 1);
    // Each entry's tokens go out in this order: name, argument types, object type after ": ",
    // function type after a blank, the place, then a recursion or pointer note.
    return infoRefEntries(refs, [&](KdbReference* r) {
        KdbEntity* e = r->entity;
        const int kind = kdbEntityKind(e);
        InfoField* entry = infoRefEntry(parent, fetch, r, showKind);
        infoEntryName(entry, e);
        // With the Parameter option, a function with two integer arguments gets
        // "(integer,integer)". A function with no arguments gets nothing, not "()".
        if (infoOptionParameter(entry)) {
            // "(" and the argument types only when there are arguments.
            KdbReference** all = nullptr;
            infoViewEntityRefs(entry, e, &all);
            KdbReference** args = infoFilterRefs(all, "define", "dummy argument", 1);
            for (KdbReference** a = args; *a; ++a) {
                infoTokenAdd(entry, InfoTokenText, a == args ? "(" : ",", nullptr);
                ftninfoTokensType(entry, (*a)->entity);
            }
            if (*args) infoTokenAdd(entry, InfoTokenText, ")", nullptr);
            kdbListReferenceFree(args);
        }
        const bool typed = hasText(kdbEntityType(e));
        // Objects show ": " and their type only when the caller asked for it and a type exists.
        // Functions show their type by the entry's Return Type option alone, so a function "f" of
        // type real with those two arguments reads "f(integer,integer) real".
        if (showType && ftnKindIsObject(kind) && typed) {
            infoTokenAdd(entry, InfoTokenText, ": ", nullptr);
            ftninfoTokensType(entry, e);
        }
        if (infoOptionReturnType(entry) && ftnKindIsFunction(kind) && typed) {
            infoTokenAdd(entry, InfoTokenText, " ", nullptr);
            ftninfoTokensType(entry, e);
        }
        infoEntryPlace(entry, r, listed, isForward, isInverse, false, true);
        // Recursion is checked only for call and callby references, and a recursive one is marked.
        // Otherwise, a reference of kind ptr gets a "  pointer" note.
        if (infoIsKind(r->kind, "call,callby") && ftninfoIsRecursive(entry)) {
            infoMarkRecursive(entry);
        } else if (infoIsKind(r->kind, "ptr")) {
            infoTokenAdd(entry, InfoTokenText, "  ", nullptr);
            infoTokenAdd(entry, InfoTokenNote, "pointer", nullptr);
        }
        return entry;
    });
}
