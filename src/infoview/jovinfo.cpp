// The Jovial information view (tag "Jovial"): title, container, type, a
// macro's definition, a subroutine's input and output parameters, the
// external and local declarations of files, compool modules and
// subroutines, the contents of tables, blocks and parameters with their Like
// chains, compool accesses, copies, calls, overlays and references of every
// Jovial entity. "Metrics" is registered although the view shows no
// metrics: its key and option values exist like every other section's.
#include "infoview/jovinfo.h"

#include <string>

#include "infoview/infoview.h"
#include "infoview/infoview_common.h"
#include "infoview/infoview_parts.h"
#include "kdb/model/kdb_entity.h"
#include "kdb/model/kdb_kind.h"
#include "kdb/model/kdb_ref.h"
#include "lang/kinds/lang_jov_kinds.h"
#include "util/containers/ls.h"
#include "util/text/str.h"

namespace {

// One row per section name, kept in alphabetical order and registered under the "Jovial" tag by
// jovinfoInit; the numeric columns go to infoRegisterSections as they stand.
const InfoSectionRow kSections[] = {
    {"Accesses", 544, 1, 0, 0},
    {"Called By", 554, 1, 0, 1},
    {"Calls", 554, 1, 0, 1},
    {"Contents", 5152, 1, 0, 0},
    {"Copy", 546, 1, 0, 0},
    {"Copy By", 546, 1, 0, 0},
    {"Defined As", 0, 0, 0, 0},
    {"Defined In", 2, 0, 0, 0},
    {"External", 0, 1, 0, 0},
    {"External Constants", 5152, 1, 0, 0},
    {"External Macros", 1056, 1, 0, 0},
    {"External Subroutines", 9256, 1, 0, 0},
    {"External Types", 5152, 1, 0, 0},
    {"External Variables", 5152, 1, 0, 0},
    {"Like", 546, 1, 0, 0},
    {"Local", 0, 1, 0, 0},
    {"Local Constants", 5152, 1, 0, 0},
    {"Local Subroutines", 9256, 1, 0, 0},
    {"Local Types", 5152, 1, 0, 0},
    {"Local Variables", 5152, 1, 0, 0},
    {"Metrics", 0, 1, 0, 0},
    {"Overlays", 544, 1, 0, 0},
    {"Parameters", 0, 1, 1, 0},
    {"Parameters Input", 4096, 1, 1, 0},
    {"Parameters Output", 4096, 1, 1, 0},
    {"References", 4195354, 1, 0, 0},
    {"Return Type", 0, 0, 0, 0},
    {"Title", 2, 0, 0, 0},
    {"Type", 0, 0, 0, 0},
};

// Every build and fetch callback starts here to get the entity its field is about; for an unfolded
// entry that is the entity of the reference the entry was made from.
KdbEntity* viewed(InfoField* field) { return infoFieldEntity(field, 1); }
bool isKind(KdbEntity* e, const char* kinds) { return infoEntityIsKind(e, kinds) != 0; }

// Sorting must come first because jovinfoFieldsRefs takes over the array and frees it, so refs
// must not be used or freed by the caller after this call.
InfoField** expand(InfoField* field, KdbReference** refs, InfoFetch fetch, int showKind,
                   int showType) {
    jovinfoSortRefs(field, refs);
    return jovinfoFieldsRefs(field, fetch, refs, showKind, showType);
}
// Callers pass a fetch so that each entry unfolds through it; the relation fetches pass
// themselves, which turns one relation into a tree, for example Calls of A, then Calls of each
// callee.
InfoField** listOf(InfoField* field, const char* refKinds, const char* entityKinds, int unique,
                   InfoFetch fetch, int showKind, int showType) {
    return expand(field, infoFieldRefs(field, refKinds, entityKinds, unique), fetch, showKind,
                  showType);
}

// --- One-line sections

void buildTitle(InfoField* field) {
    // The kind name comes first as a label, then the name; a file always shows its short name,
    // even with the Fullname option set.
    KdbEntity* e = viewed(field);
    infoTokenAdd(field, InfoTokenLabel, kdbKindName(kdbEntityKind(e)), nullptr);
    infoTokenAdd(field, InfoTokenText, " ", nullptr);
    const bool full = infoOptionFullname(field) && !kdbEntityIsFile(e);
    infoTokenAdd(field, InfoTokenEntity, full ? kdbEntityLongname(e) : kdbEntityName(e), e);
}

void buildDefinedIn(InfoField* field) {
    // Without a definein reference the field gets no tokens at all, which is the case
    // infoLazySectionIfTokens is used for at the root.
    KdbEntity* x = infoFirstRefEntity(field, viewed(field), "definein");
    if (!x) return;
    infoTokenAdd(field, InfoTokenLabel, "Defined in: ", nullptr);
    infoTokenAdd(field, InfoTokenEntity,
                 infoOptionFullname(field) ? kdbEntityLongname(x) : kdbEntitySimplename(x), x);
}

// --- Parameters

InfoField** fetchInput(InfoField* field) {
    // Entries get no fetch, so parameters do not unfold; an empty result from jovinfoFieldsRefs
    // (NULL) is handed to infoFieldsOrNone.
    return infoFieldsOrNone(field,
                            jovinfoFieldsRefs(field, nullptr,
                                              infoFieldRefs(field, "define", "parameter in", 1), 0,
                                              1));
}
InfoField** fetchOutput(InfoField* field) {
    return infoFieldsOrNone(field,
                            jovinfoFieldsRefs(field, nullptr,
                                              infoFieldRefs(field, "define", "parameter out", 1),
                                              0, 1));
}
InfoField** fetchParameters(InfoField* field) {
    // Parameters are read here only to decide whether to split; the list is freed at once because
    // fetchInput and fetchOutput read their own.
    KdbReference** params = infoFieldRefs(field, "define", "parameter", 1);
    const bool any = infoRefCount(params) > 0;
    kdbListReferenceFree(params);
    // A subprogram with no parameter at all gets no Input or Output subsections.
    if (!any) return infoFieldsOrNone(field, nullptr);
    return infoInnerSections(field,
                             {{"Jovial Parameters Input", "Input", fetchInput},
                              {"Jovial Parameters Output", "Output", fetchOutput}},
                             true);
}

// --- Declarations

// External lists read the references of their scope from the database:
// for a file, the compool it defines when there is one.
InfoField** externals(InfoField* field, const char* entityKinds, const char* compoolRefKinds,
                      int showType = 1) {
    KdbEntity* scope = viewed(field);
    // For a file, the scope becomes the first compool it defines; a file without a compool keeps
    // itself as the scope.
    if (isKind(scope, "file")) {
        KdbReference** compools = nullptr;
        kdbEntityReferences(scope, "define", "compool", 1, &compools);
        if (compools && compools[0]) scope = compools[0]->entity;
        kdbListReferenceFree(compools);
    }
    KdbReference** all = nullptr;
    int count = 0;
    // References are read straight from the scope rather than through infoFieldRefs, because the
    // scope may differ from the field's own entity.
    kdbListReference(scope, &all, &count);
    KdbReference** refs =
        infoFilterRefs(all, isKind(scope, "compool") ? compoolRefKinds : "define", entityKinds, 1);
    kdbListReferenceFree(all);
    // No fetch is passed, so external declarations never unfold.
    return expand(field, refs, nullptr, 0, showType);
}
InfoField** fetchExternalSubroutines(InfoField* field) {
    // Unlike the other external lists, subroutines and programs of a compool are taken from
    // "declare" only.
    return externals(field, "external subroutine,program", "declare");
}
InfoField** fetchExternalTypes(InfoField* field) {
    return externals(field, "external type", "declare,define");
}
InfoField** fetchExternalConstants(InfoField* field) {
    return externals(field, "external constant", "declare,define");
}
InfoField** fetchExternalVariables(InfoField* field) {
    return externals(field, "external variable", "declare,define");
}
InfoField** fetchExternalMacros(InfoField* field) {
    // Macros are listed without their type text.
    return externals(field, "external macro", "declare,define", 0);
}

// Local lists read the references of the field's entity from the view.
InfoField** locals(InfoField* field, const char* entityKinds) {
    // Local lists of a compool take both declarations and definitions; any other scope takes
    // definitions only.
    const char* refKinds = isKind(viewed(field), "compool") ? "declare,define" : "define";
    return listOf(field, refKinds, entityKinds, 1, nullptr, 0, 1);
}
InfoField** fetchLocalSubroutines(InfoField* field) {
    // Local subroutines of a compool come from "declare" alone, unlike the other local lists.
    const char* refKinds = isKind(viewed(field), "compool") ? "declare" : "define";
    return listOf(field, refKinds, "local subroutine", 1, nullptr, 0, 1);
}
InfoField** fetchLocalTypes(InfoField* field) { return locals(field, "local type"); }
InfoField** fetchLocalConstants(InfoField* field) { return locals(field, "local constant"); }
InfoField** fetchLocalVariables(InfoField* field) { return locals(field, "local variable"); }

// Shared by fetchExternal for files and by the module branch of jovinfoRoot, which shows these
// lists directly at the top level.
const InfoInner kExternalLists[] = {
    {"Jovial External Subroutines", "Subroutines", fetchExternalSubroutines},
    {"Jovial External Types", "Types", fetchExternalTypes},
    {"Jovial External Constants", "Constants", fetchExternalConstants},
    {"Jovial External Variables", "Variables", fetchExternalVariables},
    {"Jovial External Macros", "Macros", fetchExternalMacros},
};

InfoField** fetchExternal(InfoField* field) {
    // The five rows are named one by one, so a row added to kExternalLists must be added here as
    // well.
    return infoInnerSections(field, {kExternalLists[0], kExternalLists[1], kExternalLists[2],
                                     kExternalLists[3], kExternalLists[4]});
}
InfoField** fetchLocal(InfoField* field) {
    return infoInnerSections(field,
                             {{"Jovial Local Subroutines", "Subroutines", fetchLocalSubroutines},
                              {"Jovial Local Types", "Types", fetchLocalTypes},
                              {"Jovial Local Constants", "Constants", fetchLocalConstants},
                              {"Jovial Local Variables", "Variables", fetchLocalVariables}});
}

// The contents of a table, block or parameter, then a Like entry for the
// entity it is declared like, which unfolds the same way. A Like chain that
// returns to an entity already on the path ends there: its entry is shown
// but does not unfold.
InfoField** fetchContents(InfoField* field) {
    KdbEntity* e = viewed(field);
    // A compool declares its contents; any other entity defines them.
    const char* refKinds = isKind(e, "compool") ? "declare" : "define";
    InfoField** entries =
        expand(field, infoFieldRefs(field, refKinds, "content external", 1), nullptr, 0, 1);
    // Only the first "like" reference counts; the Like entry carries that entity, so when it
    // unfolds fetchContents shows that entity's contents.
    KdbEntity* like = jovinfoLikeEntity(e);
    if (!like) return entries;
    // Example: table A like B, and B like A. Unfolding A shows a Like B entry that unfolds; inside
    // it the Like A entry has no fetch because A is already on the path.
    const bool met = infoFieldHasEntity(field, like) != 0;
    InfoField* entry = infoFieldSection("Jovial Like", field, met ? nullptr : fetchContents);
    infoFieldSetEntity(entry, like);
    infoTokenAdd(entry, InfoTokenLabel, "Like", nullptr);
    infoTokenAdd(entry, InfoTokenText, " ", nullptr);
    infoTokenAdd(entry, InfoTokenEntity, kdbEntityName(like), like);
    return infoFieldsListAdd(entry, entries);
}

// --- Relations

InfoField** fetchAccesses(InfoField* field) {
    // Uniqueness follows the field's option, and each entry unfolds into the same relation of its
    // own entity.
    return listOf(field, "compoolaccess", nullptr, infoUniqueByOption(field), fetchAccesses, 0, 0);
}
InfoField** fetchCopy(InfoField* field) {
    return listOf(field, "copy", nullptr, infoUniqueByOption(field), fetchCopy, 0, 0);
}
InfoField** fetchCopyBy(InfoField* field) {
    return listOf(field, "copyby", nullptr, infoUniqueByOption(field), fetchCopyBy, 0, 0);
}
InfoField** fetchCalls(InfoField* field) {
    // Assembly uses count as calls, and only subroutine entities are listed.
    return listOf(field, "call,asm use", "subroutine", infoUniqueByOption(field), fetchCalls, 0, 0);
}
InfoField** fetchCalledBy(InfoField* field) {
    return listOf(field, "callby,asm useby", "subroutine", infoUniqueByOption(field), fetchCalledBy,
                  0, 0);
}
// An overlaid entity unfolds into its sets and uses.
InfoField** fetchOverlayUses(InfoField* field) {
    // Every reference is kept (unique 0), with its kind shown, and these entries do not unfold
    // further.
    return listOf(field, "setby,useby", nullptr, 0, nullptr, 1, 1);
}
InfoField** fetchOverlays(InfoField* field) {
    // Overlays are unique; each entry unfolds into fetchOverlayUses.
    return listOf(field, "overlay", nullptr, 1, fetchOverlayUses, 0, 1);
}
InfoField** fetchReferences(InfoField* field) {
    // The reference kind is shown on each entry, so the many kinds gathered here stay apart, and
    // no entry unfolds.
    return listOf(field,
                  "compoolaccessby,callby,declarein,definein,itemaccessby ~implicit,likeby,setby,"
                  "typedby,useby",
                  nullptr, 0, nullptr, 1, 1);
}

// One line of a definition: newlines and tabs made blanks, runs of blanks
// squeezed to one; past 40 characters the first 36 and " ...".
std::string oneLine(const char* text) {
    std::string line;
    for (const char* c = text; *c; ++c) {
        const char ch = (*c == '\n' || *c == '\r' || *c == '\t') ? ' ' : *c;
        // A blank is dropped only when the last kept character is a blank, so one leading blank
        // can remain. Example: "A\n\t  B" becomes "A B".
        if (ch == ' ' && !line.empty() && line.back() == ' ') continue;
        line.push_back(ch);
    }
    // Example: a 45-character line becomes its first 36 characters plus " ...", 40 in all; a line
    // of exactly 40 stays whole.
    if (line.size() > 40) line.replace(36, std::string::npos, " ...");
    return line;
}

}  // namespace

// The order of the calls below is the order the sections appear in.
InfoField** jovinfoRoot(InfoField* root) {
    KdbEntity* e = viewed(root);
    const int kind = kdbEntityKind(e);
    Ls* list = nullptr;

    infoLazySectionIfTokens(root, &list, "Jovial Title", buildTitle);
    if (!isKind(e, "file")) infoLazySectionIfTokens(root, &list, "Jovial Defined In", buildDefinedIn);
    // A kind that is both a function and an object gets Return Type, not Type.
    if (jovKindIsFunction(kind) || jovKindIsObject(kind)) {
        InfoField* field = jovKindIsFunction(kind)
                               ? infoLabelField(root, "Jovial Return Type", "Return Type: ")
                               : infoLabelField(root, "Jovial Type", "Type: ");
        jovinfoTokensType(field, e);
        infoFieldsAdd(&list, field);
    }
    // The helper adds nothing when the macro has no type text.
    if (isKind(e, "macro")) jovinfo_definedasField(root, &list);
    if (jovKindIsSubprogram(kind))
        infoListSection(root, &list, "Jovial Parameters", "Parameters", fetchParameters, true);
    // The branches are exclusive in this order: an entity matching "file" never reaches the
    // module, subroutine or contents branches.
    if (isKind(e, "file")) {
        infoListSection(root, &list, "Jovial External", "External", fetchExternal);
        infoListSection(root, &list, "Jovial Local", "Local", fetchLocal);
    } else if (isKind(e, "module")) {
        // A module gets its five external lists at the top level, not grouped under an External
        // section.
        for (const InfoInner& row : kExternalLists)
            infoListSection(root, &list, row.key, row.label, row.fetch);
    } else if (isKind(e, "subroutine")) {
        // A subroutine shows no Local Subroutines section.
        infoListSection(root, &list, "Jovial Local Types", "Types", fetchLocalTypes);
        infoListSection(root, &list, "Jovial Local Constants", "Constants", fetchLocalConstants);
        infoListSection(root, &list, "Jovial Local Variables", "Variables", fetchLocalVariables);
    } else if (isKind(e, "table,block,parameter")) {
        infoListSection(root, &list, "Jovial Contents", "Contents", fetchContents);
    }
    // Accesses, Copy, Copy By, Overlays and References are offered for every kind; Calls only for
    // subroutines and files, Called By only for subroutines.
    infoListSection(root, &list, "Jovial Accesses", "Accesses", fetchAccesses);
    infoListSection(root, &list, "Jovial Copy", "Copy", fetchCopy);
    infoListSection(root, &list, "Jovial Copy By", "Copy By", fetchCopyBy);
    if (isKind(e, "subroutine,file")) infoListSection(root, &list, "Jovial Calls", "Calls", fetchCalls);
    if (isKind(e, "subroutine"))
        infoListSection(root, &list, "Jovial Called By", "Called By", fetchCalledBy);
    infoListSection(root, &list, "Jovial Overlays", "Overlays", fetchOverlays);
    infoListSection(root, &list, "Jovial References", "References", fetchReferences);
    return infoFieldsList(list);
}

void jovinfoInit() {
    infoBindKinds("jovial", jovinfoRoot);
    // The row count is computed from the array, so adding or removing rows needs no other change
    // here.
    infoRegisterSections("Jovial", kSections,
                         static_cast<int>(sizeof kSections / sizeof kSections[0]));
}

void jovinfoSortRefs(InfoField* field, KdbReference** refs) { infoSortRefs(field, refs); }

int jovinfoIsRecursive(InfoField* entry) { return infoIsRecursive(entry, 0); }

KdbEntity* jovinfoLikeEntity(KdbEntity* entity) {
    KdbReference** likes = nullptr;
    kdbEntityReferences(entity, "like", nullptr, 1, &likes);
    // A NULL list and an empty list both give NULL.
    KdbEntity* like = likes && likes[0] ? likes[0]->entity : nullptr;
    kdbListReferenceFree(likes);
    return like;
}

void jovinfo_definedasField(InfoField* field, Ls** list) {
    KdbEntity* e = viewed(field);
    const char* text = kdbEntityType(e);
    // A NULL or empty type text adds no section and leaves the list unchanged.
    if (!text || !*text) return;
    InfoField* section = infoLabelField(field, "Jovial Defined As", "Defined As: ");
    infoTokenAdd(section, InfoTokenText, oneLine(text).c_str(), nullptr);
    infoFieldsAdd(list, section);
}

void jovinfoTokensType(InfoField* field, KdbEntity* entity) {
    infoTokensTypeCut(field, entity, kdbEntityTypedBy(entity));
}

InfoField** jovinfoFieldsRefs(InfoField* parent, InfoFetch fetch, KdbReference** refs,
                              int showKind, int showType) {
    // The parent's entity is passed to infoEntryPlace so that each reference is placed relative to
    // the entity being listed.
    KdbEntity* listed = infoFieldEntity(parent, 1);
    return infoRefEntries(refs, [&](KdbReference* r) {
        KdbEntity* e = r->entity;
        const int kind = kdbEntityKind(e);
        InfoField* entry = infoRefEntry(parent, fetch, r, showKind);
        infoEntryName(entry, e);
        // The type needs showType and also the matching entry option: Type for objects, Return
        // Type for functions. Example: an object entry with the Type option off shows no type even
        // when showType is 1.
        if (showType && ((infoOptionType(entry) && jovKindIsObject(kind)) ||
                         (infoOptionReturnType(entry) && jovKindIsFunction(kind)))) {
            infoTokenAdd(entry, InfoTokenText, " ", nullptr);
            jovinfoTokensType(entry, e);
        }
        // The parameter list of a subprogram uses jovinfoTokensType for each parameter's type.
        if (infoOptionParameter(entry) && jovKindIsSubprogram(kind))
            infoTokensParameterList(entry, e, "define", "parameter", jovinfoTokensType);
        infoEntryPlace(entry, r, listed, jovRefKindIsForward, jovRefKindIsInverse, false, true);
        // Setby references are never marked recursive. Any other entry is marked when an ancestor
        // shows the same entity; for example, in A calls B calls A, the inner A is marked.
        if (!infoIsKind(r->kind, "setby") && jovinfoIsRecursive(entry)) infoMarkRecursive(entry);
        return entry;
    });
}
