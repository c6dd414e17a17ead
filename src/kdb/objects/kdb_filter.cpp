#include "kdb/objects/kdb_filter.h"

#include <strings.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <unordered_set>
#include <vector>

#include "kdb/kdb.h"
#include "kdb/model/kdb_db.h"
#include "kdb/model/kdb_kind.h"
#include "kdb/model/kdb_library.h"
#include "kdb/model/kdb_observer.h"
#include "kdb/model/kdb_ref.h"
#include "util/memory/mem.h"
#include "util/text/nocase.h"
#include "util/text/str.h"

namespace {
// Tag given to every allocation and free of filter data here; lists made by keepIf and emptyList
// use their own tag instead.
const char* const kTag = "filterFilterAlloc";
}

// One named option of a filter. value serves the bool and int types and text serves the choice and
// text types; freeFilter frees name, text and each entry of choices.
struct FilterOption {
    int type;        // FilterOptionType
    char* name;      // own copy
    int value;       // boolean or integer
    char* text;      // text value (own copy)
    char** choices;  // choice options: NULL-terminated own copies
};

// One filter. title is the table key, which has the language prefixed in multi-language databases.
// items and names hold the expansion: each is an array of itemCount entries plus a NULL
// terminator, and they stay NULL until filterExpand fills them.
struct KdbFilter {
    char* title;
    // 0 or 1, as filterNew normalises it. File filters always sort case-insensitively and report
    // ignore-case.
    int file;
    // 1 from filterNew and 0 after filterUnmark; read only by filterMarked.
    int mark;
    // Expansion; NULL while not expanded.
    int itemCount;
    KdbEntity** items;
    const char** names;
    char* kinds;
    char* library;
    // Takes the current list and returns its replacement. It runs in filterExpand after the kind
    // and library steps.
    FilterTopCallback top;
    // When set, it alone decides filterItemPath, and it makes filterHasPath true whatever the
    // mode.
    FilterParentCallback parentText;
    // Kind texts for filterRefs: entities must have a required reference and must not have a
    // forbidden one. A target text restricts which referenced kinds count.
    char* required;
    char* requiredTargets;
    char* forbidden;
    char* forbiddenTargets;
    // Kinds handed to filterTop during expansion; an empty or null text skips that step.
    char* topKinds;
    // Used for ordering only when treeMode is FILTER_TREE_SEPARATOR and the text is non-empty.
    char* separator;
    int mode;
    // Set by filterSetTree, but applyOptions may overwrite it at each expansion from the tree
    // option. display behaves the same way through filterSetFileOption.
    int treeMode;
    int display;
    int optionCount;
    // Entries point at the same strings as options[i].name, so freeFilter frees this array but not
    // its entries.
    char** optionNames;  // NULL-terminated
    FilterOption* options;
};

namespace {

using FilterTable = std::map<std::string, KdbFilter*, NoCaseLess>;

// The filters of one database state.
struct FilterState {
    // Keys compare without case. Only this table is searched by filterLookup; both tables feed
    // filterList.
    FilterTable language;  // filters with a language word
    FilterTable other;     // filters without language
    // filterList hands out this vector's data. That pointer is good only until filterNew clears
    // the vector or the state is dropped.
    std::vector<KdbFilter*> array;  // cached, NULL-terminated; empty when dropped
    // The case flag last passed to filterList. A different value drops and rebuilds the state; it
    // also picks the name comparison in ItemOrder and the result of filterIgnoreCase.
    int caseFlag = 0;
    // Set at the start of build, so builtState builds each state at most once until it is dropped.
    bool built = false;
};

// Created on first use and never deleted, so the map exists whatever the order of static
// initialisation and destruction.
std::map<const kdbState*, FilterState>& states() {
    static auto* s = new std::map<const kdbState*, FilterState>;
    return *s;
}

// Null when there is no current database state. Otherwise operator[] creates an empty, unbuilt
// entry on first access.
FilterState* current() {
    const kdbState* state = kdb_dbCurrentState();
    return state ? &states()[state] : nullptr;
}

// Installed by filterSetProjectQueries and read only while building. When null, buildC assumes no
// assembler and buildPascal uses setting 2.
int (*gHasAssembler)() = nullptr;
int (*gPascalLanguage)() = nullptr;

// Null stays null; any other text gets its own copy under kTag.
char* copy(const char* text) { return text ? memString(text, kTag) : nullptr; }

// The copy is made before the old text is freed, so text may be the field's own current value.
void replace(char*& field, const char* text) {
    char* old = field;
    field = copy(text);
    memFree(old, kTag);
}

// True only for a non-null, non-empty string.
bool given(const char* text) { return text && *text; }

// Frees only the two arrays; the name strings belong to the entities that displayName took them
// from.
void freeExpansion(KdbFilter* f) {
    memFree(f->items, kTag);
    memFree(f->names, kTag);
    f->items = nullptr;
    f->names = nullptr;
    f->itemCount = 0;
}

// Null is ignored. The expansion, every owned text, each option with its choices, and both option
// arrays are freed before the filter itself.
void freeFilter(KdbFilter* f) {
    if (!f) return;
    freeExpansion(f);
    for (char* text : {f->title, f->kinds, f->library, f->required, f->requiredTargets,
                       f->forbidden, f->forbiddenTargets, f->topKinds, f->separator})
        memFree(text, kTag);
    for (int i = 0; i < f->optionCount; ++i) {
        memFree(f->options[i].name, kTag);
        memFree(f->options[i].text, kTag);
        if (char** c = f->options[i].choices) {
            for (char** p = c; *p; ++p) memFree(*p, kTag);
            memFree(c, kTag);
        }
    }
    memFree(f->options, kTag);
    memFree(f->optionNames, kTag);
    memFree(f, kTag);
}

// Frees every filter and leaves the table empty; the cached array in the same FilterState is not
// touched here.
void freeTable(FilterTable& table) {
    for (auto& entry : table) freeFilter(entry.second);
    table.clear();
}

// Case-sensitive exact match on the name; returns the first option that matches, or null for a
// null filter or name.
FilterOption* findOption(KdbFilter* f, const char* name) {
    if (!f || !name) return nullptr;
    for (int i = 0; i < f->optionCount; ++i)
        if (std::strcmp(f->options[i].name, name) == 0) return &f->options[i];
    return nullptr;
}

// An option that exists under another type counts as missing, so the typed getters and setters
// return 1 for it.
FilterOption* findOption(KdbFilter* f, const char* name, int type) {
    FilterOption* o = findOption(f, name);
    return o && o->type == type ? o : nullptr;
}

// Adds a boolean option or, when it exists, sets its value.
void addBool(KdbFilter* f, const char* name, int value) {
    // An existing option keeps its type and only takes the new value, even if it is not a bool.
    if (FilterOption* o = findOption(f, name)) {
        o->value = value;
        return;
    }
    // Both arrays grow by one. optionNames is rewritten from options each time; for example, with
    // n = 1 it becomes {name0, name1, NULL} in three slots.
    int n = f->optionCount;
    f->options = static_cast<FilterOption*>(
        memRealloc(f->options, static_cast<int>(sizeof(FilterOption)) * (n + 1), kTag));
    f->options[n] = FilterOption{FILTER_OPTION_BOOL, copy(name), value, nullptr, nullptr};
    f->optionNames = static_cast<char**>(
        memRealloc(f->optionNames, static_cast<int>(sizeof(char*)) * (n + 2), kTag));
    for (int i = 0; i <= n; ++i) f->optionNames[i] = f->options[i].name;
    f->optionNames[n + 1] = nullptr;
    f->optionCount = n + 1;
}

// Option names matched exactly by findOption; applyOptions reads these two at expansion time.
const char* const kShowFullname = "show fullname";
const char* const kShowAsTree = "show as tree";

// --- Top callbacks of the filter sets

KdbEntity** emptyList() {
    auto** out = static_cast<KdbEntity**>(memAlloc(sizeof(KdbEntity*), "kdbListEntityFilter"));
    out[0] = nullptr;
    return out;
}

// Consumes the input: it is freed with kdbListEntityFree and a new NULL-terminated list holds, in
// order, the entries that pass test. A null input returns null and frees nothing.
KdbEntity** keepIf(KdbEntity** list, bool (*test)(KdbEntity*)) {
    if (!list) return nullptr;
    std::vector<KdbEntity*> kept;
    for (KdbEntity** p = list; *p; ++p)
        if (test(*p)) kept.push_back(*p);
    kdbListEntityFree(list);
    auto** out = static_cast<KdbEntity**>(
        memAlloc(static_cast<int>(sizeof(KdbEntity*) * (kept.size() + 1)), "kdbListEntityFilter"));
    std::copy(kept.begin(), kept.end(), out);
    out[kept.size()] = nullptr;
    return out;
}

// Exact, case-sensitive match of the long name against main or WinMain; a null name never matches.
bool isMain(KdbEntity* e) {
    const char* name = kdbEntityLongname(e);
    return name && (std::strcmp(name, "main") == 0 || std::strcmp(name, "WinMain") == 0);
}

KdbEntity** topMainOnly(KdbEntity** list) { return keepIf(list, isMain); }
KdbEntity** topNotMain(KdbEntity** list) {
    return keepIf(list, [](KdbEntity* e) { return !isMain(e); });
}
// Keeps every resolved entity, and an unresolved one only when it has at least one reference.
KdbEntity** topResolved(KdbEntity** list) {
    return keepIf(list, [](KdbEntity* e) {
        return !kdbKindIsUnresolved(kdbEntityKind(e)) || kdbEntityReferenceCount(e, nullptr) > 0;
    });
}

// --- Item order

struct ItemOrder {
    // Sort order for an expansion, taken from the filter's tree and display settings and the
    // state's case flag.
    const KdbFilter* filter;
    int caseFlag;

    // Compares the same name kind that will be displayed; any display value other than relative or
    // short compares long names.
    const char* text(KdbEntity* e) const {
        switch (filter->display) {
        case FILTER_DISPLAY_RELATIVE: return kdbEntityRelname(e);
        case FILTER_DISPLAY_SHORT: return kdbEntityName(e);
        default: return kdbEntityLongname(e);
        }
    }

    // Items whose text continues below the common prefix with a further
    // separator (deeper in the tree) come before their siblings: -1 when a
    // comes first, 1 when b does, 0 undecided.
    static int deeper(const char* a, const char* b, bool noCase,
                      bool (*hasSeparator)(const char* rest, const char* sep), const char* sep) {
        // A null text leaves the order undecided. Example with separator "::": a = "A::B::f" and b
        // = "A::g" share "A::" (length 3); the rest "B::f" has a separator and "g" has none, so a
        // comes first (-1).
        if (!a || !b) return 0;
        int common = noCase ? strIMatchLen(a, b) : strMatchLen(a, b);
        bool inA = hasSeparator(a + common, sep), inB = hasSeparator(b + common, sep);
        if (inA && !inB) return -1;
        if (!inA && inB) return 1;
        return 0;
    }

    // Gives a total order for std::sort: tree depth first, then names, then unique names, and
    // finally entity addresses, so two distinct entities never compare equal.
    int compare(KdbEntity* a, KdbEntity* b) const {
        const char* ta = text(a);
        const char* tb = text(b);
        int order = 0;
        // Separator ordering honours the case flag. Path ordering is always case-insensitive and
        // treats either slash as a separator.
        if (filter->treeMode == FILTER_TREE_SEPARATOR && given(filter->separator)) {
            order = deeper(ta, tb, !caseFlag,
                           [](const char* rest, const char* sep) {
                               return std::strstr(rest, sep) != nullptr;
                           },
                           filter->separator);
        } else if (filter->treeMode == FILTER_TREE_PATH) {
            order = deeper(ta, tb, true,
                           [](const char* rest, const char*) {
                               return std::strpbrk(rest, "/\\") != nullptr;
                           },
                           nullptr);
        }
        if (order) return order;
        // File filters always ignore case. Other filters compare exactly when caseFlag is set and
        // with strCmpDict otherwise.
        if (filter->file)
            order = strICmp(ta, tb);
        else if (caseFlag)
            order = strCmp(ta, tb);
        else
            order = strCmpDict(ta, tb);
        // Results are normalised to -1 or 1 so that only the sign matters.
        if (order) return order < 0 ? -1 : 1;
        // The unique-name text is replaced by the next call: copy the first.
        const char* ua = kdbEntityUniquename(a);
        std::string uniqueA = ua ? ua : "";
        const char* ub = kdbEntityUniquename(b);
        order = std::strcmp(uniqueA.c_str(), ub ? ub : "");
        if (order) return order < 0 ? -1 : 1;
        return a < b ? -1 : (a > b ? 1 : 0);
    }
};

// Applies the display options to the modes before an expansion.
void applyOptions(KdbFilter* f) {
    FilterOption* full = findOption(f, kShowFullname, FILTER_OPTION_BOOL);
    FilterOption* tree = findOption(f, kShowAsTree, FILTER_OPTION_BOOL);
    bool fullname = full && full->value;
    if (tree) {
        if (!tree->value) {
            f->display = fullname ? FILTER_DISPLAY_LONG : FILTER_DISPLAY_SHORT;
            f->treeMode = FILTER_TREE_FLAT;
        } else if (f->file) {
            f->treeMode = FILTER_TREE_PATH;
            f->display = fullname ? FILTER_DISPLAY_LONG : FILTER_DISPLAY_RELATIVE;
        } else {
            f->treeMode = FILTER_TREE_SEPARATOR;
            f->display = FILTER_DISPLAY_LONG;
        }
    } else if (full) {
        f->display = fullname ? FILTER_DISPLAY_LONG : FILTER_DISPLAY_SHORT;
    }
}

// Gives the text stored in names[i]. A display value other than long, relative or short gives a
// null name.
const char* displayName(const KdbFilter* f, KdbEntity* e) {
    switch (f->display) {
    case FILTER_DISPLAY_LONG: return kdbEntityLongname(e);
    case FILTER_DISPLAY_RELATIVE: return kdbEntityRelname(e);
    case FILTER_DISPLAY_SHORT: return kdbEntityName(e);
    default: return nullptr;
    }
}

// Whether the entity has a reference of the kinds (to an entity of the
// target kinds, when given). A kind text that names no kind matches no
// reference.
bool hasReference(KdbEntity* e, KdbKindList* kinds, KdbKindList* targets, bool withTargets) {
    // Without kinds nothing matches. When targets are asked for but their text named no kind,
    // nothing matches either.
    if (!kinds) return false;
    if (!withTargets) return kdbEntityHasReference(e, kdbKindListCopy(kinds)) != 0;
    if (!targets) return false;
    KdbReference** all = nullptr;
    KdbReference** found = nullptr;
    int count = 0;
    // Lists all references of e and keeps those of the kinds whose target is of the target kinds;
    // the entity passes when at least one remains.
    kdbListReference(e, &all, nullptr);
    kdbListReferenceFilter(all, kdbKindListCopy(kinds), kdbKindListCopy(targets), 0, &found,
                           &count);
    kdbListReferenceFree(all);
    kdbListReferenceFree(found);
    return count > 0;
}

// A null progress callback is allowed and ignored.
void progressAt(FilterProgress progress, float fraction) {
    if (progress) progress(fraction);
}

// --- Building the filter sets

constexpr int kAbsent = -1;

// One row of a filter set: title, file flag, kinds, library filter, mode,
// and the defaults of "show fullname" and "show as tree" (kAbsent: the
// option does not exist) with the tree separator.
KdbFilter* row(const char* language, const char* title, int file, const char* kinds,
               const char* library, int mode, int fullname, int tree, const char* separator) {
    KdbFilter* f = filterNew(language, title, file);
    if (!f) return nullptr;
    filterSetKinds(f, kinds);
    filterSetLibrary(f, library);
    filterSetMode(f, mode);
    if (fullname != kAbsent) filterAddShowFullname(f, fullname);
    if (tree != kAbsent) filterAddShowAsTree(f, tree, separator);
    return f;
}

// Files Tree rows: tree by paths, relative names.
KdbFilter* pathTree(KdbFilter* f) {
    filterSetTree(f, FILTER_TREE_PATH, nullptr);
    filterSetFileOption(f, FILTER_DISPLAY_RELATIVE);
    return f;
}

// Rows with a null language go into the other table under their bare titles. build adds them only
// when the database is not single-language.
void buildMulti() {
    const char* std = "~Standard";
    pathTree(row(nullptr, "Files Tree", 1, "file ~unknown ~unresolved", std, 0, kAbsent, kAbsent,
                 nullptr));
    filterSetFileOption(
        row(nullptr, "Files", 1, "file ~unknown ~unresolved", std, 1, kAbsent, kAbsent, nullptr),
        FILTER_DISPLAY_SHORT);
    row(nullptr, "Functions", 0, "function,procedure,subroutine", std, 0, kAbsent, kAbsent,
        nullptr);
    row(nullptr, "Types", 0, "type ~unnamed ~unknown ~unresolved", std, 0, kAbsent, kAbsent,
        nullptr);
}

// For filterSetRefs the arguments are required, requiredTargets, forbidden and forbiddenTargets.
// Example: "Root Calls" keeps subprograms and tasks that have an ada call reference and no ada
// callby reference.
void buildAda() {
    const char* L = "Ada";
    const char* std = "~Standard";
    const char* units = "ada package,ada function,ada procedure,ada task";
    const char* calls = "ada function,ada procedure,ada task";
    row(L, "Files", 1, "ada file", std, 1, 0, 1, nullptr);
    filterUnmark(pathTree(row(L, "Files Tree", 1, "ada file", std, 1, kAbsent, kAbsent, nullptr)));
    filterSetRefs(row(L, "Global Objects", 0, "ada object ~local", std, 1, 1, kAbsent, nullptr),
                  "ada declarein", "ada package spec", nullptr, nullptr);
    row(L, "Packages", 0, "ada package", std, 1, 1, 0, ".");
    filterSetRefs(row(L, "Package Calls", 0, "ada package", std, 1, 1, kAbsent, nullptr),
                  "ada call", nullptr, nullptr, nullptr);
    filterSetRefs(row(L, "Root Calls", 0, calls, std, 1, 1, 0, "."), "ada call", nullptr,
                  "ada callby", nullptr);
    filterSetRefs(row(L, "Root Callbys", 0, calls, std, 1, 1, 0, "."), "ada callby", nullptr,
                  "ada call", nullptr);
    filterSetRefs(row(L, "Root Decls", 0, units, std, 0, kAbsent, kAbsent, nullptr), "ada rootin",
                  nullptr, nullptr, nullptr);
    filterSetRefs(row(L, "Root Withs", 0, units, std, 1, 1, kAbsent, nullptr), "ada with",
                  nullptr, "ada withby", nullptr);
    row(L, "Subprograms", 0, "ada function,ada procedure", std, 1, 1, 0, ".");
    row(L, "Tasks", 0, "ada task", std, 1, 1, kAbsent, nullptr);
    row(L, "Types", 0, "ada type", std, 1, 1, 0, ".");
}

// The assembler query decides whether extra assembly rows exist and how "Functions" is configured.
void buildC() {
    const char* L = "C++";
    const bool assembler = gHasAssembler && gHasAssembler();
    // Unresolved classes with no references are dropped by topResolved.
    filterSetTopCallback(row(L, "Classes", 0, "c class ~unnamed", nullptr, 1, 1, 0, "::"),
                         topResolved);
    filterUnmark(row(L, "Code Files", 1, "c code file", nullptr, 1, 0, 0, nullptr));
    filterUnmark(row(L, "Enumerators", 0, "c enumerator", nullptr, 2, 1, 0, "::"));
    row(L, "Files", 1, "c file ~unknown ~unresolved", nullptr, 1, 0, 1, nullptr);
    filterUnmark(pathTree(
        row(L, "Files Tree", 1, "c file ~unknown ~unresolved", nullptr, 1, kAbsent, kAbsent, nullptr)));
    if (assembler) {
        // With assembler the C/C++ functions have their own filter and
        // "Functions" lists every function plainly.
        row(L, "Functions", 0, "c function", nullptr, 0, kAbsent, kAbsent, nullptr);
        row(L, "Functions (assembly)", 0, "asm function", nullptr, 0, kAbsent, kAbsent, nullptr);
        row(L, "Functions (c/c++)", 0, "c ~asm function", nullptr, 1, 1, 0, "::");
    } else {
        row(L, "Functions", 0, "c function", nullptr, 1, 1, 0, "::");
    }
    row(L, "Global Functions", 0,
        "c function global,c function member static,c function ~member ~static", nullptr, 1, 1, 0,
        "::");
    row(L, "Global Objects", 0, "c object global ~static,c unresolved object ~member", nullptr, 1,
        1, 0, "::");
    filterUnmark(
        row(L, "Header Files", 1, "c header file ~unknown ~unresolved", nullptr, 1, 0, 0, nullptr));
    filterUnmark(
        row(L, "Interrupt Functions", 0, "c function interrupt", nullptr, 0, kAbsent, kAbsent, nullptr));
    row(L, "Macros", 0, "c macro", nullptr, 0, kAbsent, kAbsent, nullptr);
    // The kind text selects every C function; the topMainOnly callback then narrows the list to
    // main and WinMain.
    filterUnmark(filterSetTopCallback(
        row(L, "Main Functions", 0, "c function", nullptr, 0, kAbsent, kAbsent, nullptr), topMainOnly));
    row(L, "Namespaces", 0, "c namespace ~unnamed", nullptr, 1, 1, 0, "::");
    if (assembler) row(L, "Sections", 0, "asm section", nullptr, 0, kAbsent, kAbsent, nullptr);
    filterSetRefs(row(L, "Root Callbys", 0, "c function", nullptr, 1, 1, 0, "::"), "callby,useby",
                  nullptr, "call", nullptr);
    filterSetRefs(row(L, "Root Calls", 0, "c function", nullptr, 1, 1, 0, "::"), "call", nullptr,
                  "callby,useby", nullptr);
    // No required kinds, only a forbidden c base reference, so this keeps classes without a base
    // reference.
    filterSetRefs(row(L, "Root Classes", 0, "c class ~unnamed", nullptr, 1, 1, kAbsent, nullptr),
                  nullptr, nullptr, "c base", nullptr);
    filterSetRefs(row(L, "Root Includebys", 1, "c file", nullptr, 1, 0, 0, nullptr), "includeby",
                  nullptr, "include", nullptr);
    filterSetTopCallback(
        row(L, "Types", 0,
            "c type ~class ~unnamed ~unknown,c type unknown ~class ~struct ~enum ~union ~unnamed",
            nullptr, 1, 1, 0, "::"),
        topResolved);
    // Keeps functions without callby or useby references, then topNotMain removes main and
    // WinMain, which are naturally uncalled.
    filterUnmark(filterSetTopCallback(
        filterSetRefs(row(L, "Unused Functions", 0, "c function", nullptr, 1, 1, 0, "::"), nullptr,
                      nullptr, "callby,useby", nullptr),
        topNotMain));
}

void buildCs() {
    const char* L = "C#";
    row(L, "Classes", 0, "c# class ~unnamed", nullptr, 1, 1, 0, ".");
    filterUnmark(row(L, "Enumerators", 0, "c# enumerator", nullptr, 2, 1, 0, "."));
    row(L, "Files", 1, "c# file ~unknown ~unresolved", nullptr, 1, 0, 1, nullptr);
    filterUnmark(pathTree(
        row(L, "Files Tree", 1, "c# file ~unknown ~unresolved", nullptr, 1, kAbsent, kAbsent, nullptr)));
    row(L, "Functions", 0, "c# method", nullptr, 1, 1, 0, ".");
    row(L, "Namespaces", 0, "c# namespace ~unnamed", nullptr, 1, 1, 0, ".");
    filterSetRefs(row(L, "Root Callbys", 0, "c# function", nullptr, 1, 1, 0, "."), "callby,useby",
                  nullptr, "call", nullptr);
    filterSetRefs(row(L, "Root Calls", 0, "c# function", nullptr, 1, 1, 0, "."), "call", nullptr,
                  "callby,useby", nullptr);
    filterSetRefs(row(L, "Root Classes", 0, "c# class ~unnamed", nullptr, 1, 1, kAbsent, nullptr),
                  nullptr, nullptr, "c# base", nullptr);
    row(L, "Types", 0,
        "c# type ~class ~unnamed ~unknown,c# type unknown ~class ~struct ~enum ~union ~unnamed",
        nullptr, 1, 1, 0, ".");
    filterUnmark(filterSetRefs(row(L, "Unused Functions", 0, "c# function", nullptr, 1, 1, 0, "."),
                               nullptr, nullptr, "callby,useby", nullptr));
}

// Root rows pair opposite kinds: Root Calls needs fortran call and forbids fortran callby, and
// Root Callbys does the reverse.
void buildFortran() {
    const char* L = "Fortran";
    row(L, "Blocks", 0, "fortran pointer,fortran common,fortran datapool", nullptr, 0, 1, kAbsent,
        nullptr);
    row(L, "Files", 1, "fortran file", nullptr, 1, 0, 1, nullptr);
    filterUnmark(pathTree(row(L, "Files Tree", 1, "fortran file ~unknown ~unresolved", nullptr, 1,
                              kAbsent, kAbsent, nullptr)));
    row(L, "Modules", 0, "fortran module", nullptr, 1, 1, 0, ".");
    row(L, "Subprograms", 0,
        "fortran block data,fortran entry,fortran function ~unresolved,fortran main "
        "program,fortran subroutine ~unresolved",
        nullptr, 1, 1, 0, ".");
    row(L, "Types", 0, "fortran type", nullptr, 1, 1, 0, ".");
    filterSetRefs(row(L, "Root Calls", 0,
                      "fortran block data,fortran program,fortran function,fortran "
                      "subroutine,fortran interface",
                      nullptr, 1, 1, 0, "."),
                  "fortran call", nullptr, "fortran callby", nullptr);
    filterSetRefs(row(L, "Root Callbys", 0,
                      "fortran function,fortran subroutine,fortran interface,fortran dummy "
                      "argument",
                      nullptr, 1, 1, 0, "."),
                  "fortran callby", nullptr, "fortran call", nullptr);
}

// Most Java rows exclude the Standard library; Main and Object pass a null library, so that step
// is skipped for them.
void buildJava() {
    const char* L = "Java";
    const char* std = "~Standard";
    row(L, "Classes", 0, "java class ~anonymous", std, 1, 1, 0, ".");
    row(L, "Files", 1, "java file", std, 1, 0, 1, nullptr);
    filterUnmark(pathTree(row(L, "Files Tree", 1, "file", std, 1, kAbsent, kAbsent, nullptr)));
    row(L, "Interfaces", 0, "java interface", std, 1, 1, 0, ".");
    filterSetFileOption(row(L, "Main", 0, "java main", nullptr, 1, kAbsent, kAbsent, nullptr),
                        FILTER_DISPLAY_SHORT);
    row(L, "Methods", 0, "java method", std, 1, 1, 0, ".");
    filterSetRefs(row(L, "Object", 0, "java class", nullptr, 1, 1, 0, "."), nullptr, nullptr,
                  "java extend", nullptr);
    row(L, "Packages", 0, "java package", std, 1, 1, 0, ".");
    filterSetRefs(row(L, "Unused Methods", 0, "java method ~abstract ~main", std, 1, 1, 0, "."),
                  nullptr, nullptr, "java callby,java override", nullptr);
}

// Root Calls here requires call or asm use references whose targets are of kind subroutine.
void buildJovial() {
    const char* L = "Jovial";
    row(L, "Compools", 0, "jovial compool", nullptr, 1, 0, kAbsent, nullptr);
    row(L, "External Subroutines", 0, "jovial external subroutine,jovial program subroutine",
        nullptr, 1, 0, 0, ".");
    row(L, "External Types", 0, "jovial external type", nullptr, 1, 0, 0, ".");
    row(L, "External Variables", 0, "jovial external variable", nullptr, 1, 0, 0, ".");
    row(L, "Files", 1, "jovial file", nullptr, 1, 0, 1, nullptr);
    filterUnmark(pathTree(row(L, "Files Tree", 1, "jovial file", nullptr, 1, kAbsent, kAbsent, nullptr)));
    filterSetRefs(row(L, "Root Calls", 0, "jovial subroutine,jovial file", nullptr, 1, 0, 0, "."),
                  "call,asm use", "subroutine", "callby,asm useby", nullptr);
    filterSetRefs(row(L, "Root Callbys", 0, "jovial subroutine", nullptr, 1, 0, 0, "."),
                  "callby,asm use", nullptr, "jovial call", nullptr);
}

// The setting selects rows: 2 (also the default without a hook) adds Global Classes and Units, and
// 1 adds Modules.
void buildPascal() {
    const char* L = "Pascal";
    const char* std = "~Standard";
    const int setting = gPascalLanguage ? gPascalLanguage() : 2;
    filterUnmark(row(L, "Environments", 0, "pascal environment", std, 0, kAbsent, kAbsent, nullptr));
    row(L, "Files", 1, "pascal file", std, 1, 0, 1, nullptr);
    filterUnmark(pathTree(row(L, "Files Tree", 1, "pascal file", std, 1, kAbsent, kAbsent, nullptr)));
    if (setting == 2)
        row(L, "Global Classes", 0,
            "pascal global class,pascal global type object,pascal global interface", std, 1, 0, 0,
            ".");
    row(L, "Global Constants", 0, "pascal const global", std, 1, 0, 0, ".");
    row(L, "Global Routines", 0, "pascal function global, pascal procedure global", std, 1, 0, 0,
        ".");
    row(L, "Global Types", 0, "pascal type global ~unnamed ~class ~interface ~object", std, 1, 0,
        0, ".");
    row(L, "Global Variables", 0, "pascal variable global", std, 1, 0, 0, ".");
    if (setting == 1) row(L, "Modules", 0, "pascal module", std, 0, kAbsent, kAbsent, nullptr);
    row(L, "Namespaces", 0, "pascal namespace", std, 1, 1, 0, ".");
    row(L, "Programs", 0, "pascal program", std, 0, kAbsent, kAbsent, nullptr);
    row(L, "Routines", 0, "pascal function, pascal procedure", std, 1, 1, 0, ".");
    row(L, "SQL Tables", 0, "pascal sql table", std, 0, kAbsent, kAbsent, nullptr);
    filterSetRefs(row(L, "Root Callbys", 0, "pascal function,pascal procedure", std, 1, 1, 0, "."),
                  "pascal callby,pascal useby", nullptr, "pascal call", nullptr);
    filterSetRefs(row(L, "Root Calls", 0, "pascal function,pascal procedure,pascal compunit", std,
                      1, 1, 0, "."),
                  "pascal call", nullptr, "pascal callby,pascal useby", nullptr);
    if (setting == 2) row(L, "Units", 0, "pascal unit", std, 1, 1, kAbsent, nullptr);
}

// Every Plm row has "show fullname" = 0 and, apart from Files, "show as tree" = 0 with "." as
// separator.
void buildPlm() {
    const char* L = "Plm";
    row(L, "Files", 1, "plm file", nullptr, 1, 0, 1, nullptr);
    row(L, "Modules", 0, "plm module", nullptr, 1, 0, 0, ".");
    row(L, "Main Modules", 0, "plm main module", nullptr, 1, 0, 0, ".");
    row(L, "Procedures", 0, "plm procedure", nullptr, 1, 0, 0, ".");
    row(L, "Public Procedures", 0, "plm public procedure", nullptr, 1, 0, 0, ".");
    row(L, "Public Variables", 0, "plm public variable", nullptr, 1, 0, 0, ".");
    row(L, "Public Labels", 0, "plm public label", nullptr, 1, 0, 0, ".");
    row(L, "Macros", 0, "plm macro", nullptr, 1, 0, 0, ".");
}

// Multi-language rows come first, then one builder for each language bit set in kdbDbLanguage().
void build(FilterState& s) {
    // Set before any builder runs. The builders reach the state through filterNew and current(),
    // not builtState.
    s.built = true;
    if (!kdbDbLanguageSingle()) buildMulti();
    const int languages = kdbDbLanguage();
    struct Set {
        int bit;
        void (*build)();
    };
    const Set sets[] = {{KDB_LANG_ADA, buildAda},       {KDB_LANG_C, buildC},
                        {KDB_LANG_CS, buildCs},         {KDB_LANG_FORTRAN, buildFortran},
                        {KDB_LANG_JAVA, buildJava},     {KDB_LANG_JOVIAL, buildJovial},
                        {KDB_LANG_PASCAL, buildPascal}, {KDB_LANG_PLM, buildPlm}};
    for (const Set& set : sets)
        if (languages & set.bit) set.build();
}

// Like current(), but builds the set first when needed; null when there is no current state.
FilterState* builtState() {
    FilterState* s = current();
    if (s && !s->built) build(*s);
    return s;
}

// Frees every filter of the state and erases its entry, which also discards the cached array. The
// next current() creates a fresh, unbuilt entry.
void dropState(const kdbState* state) {
    auto found = states().find(state);
    if (found == states().end()) return;
    freeTable(found->second.language);
    freeTable(found->second.other);
    states().erase(found);
}

}  // namespace

namespace Kdb {

// Drops the filters when the database closes (those of every state of it,
// which is still current while it closes) or an analysis begins: both change
// what the filters would list.
class FilterObserver : public Observer {
public:
    // Drops the current state first, then each state the closing database lists.
    void DbClosed() override {
        filterDbRead();
        if (KdbDb* db = kdb_dbCurrent())
            for (const kdbState* state : db->states) dropState(state);
    }
    // A new analysis drops only the current state; it is rebuilt on the next lookup.
    void AnalyzeBegin() override { filterDbRead(); }
};

namespace {
FilterObserver filterObserver;
}  // namespace

}  // namespace Kdb

// The hooks are read only during build, so new values matter only after the state is next dropped
// and rebuilt.
void filterSetProjectQueries(int (*hasAssembler)(), int (*pascalLanguage)()) {
    gHasAssembler = hasAssembler;
    gPascalLanguage = pascalLanguage;
}

// Every filter, expansion and array handed out for the current state is freed.
void filterDbRead() { dropState(kdb_dbCurrentState()); }

// The outputs are cleared first, so callers see NULL and 0 when there is no state.
void filterList(KdbFilter*** filters, int* count, int caseFlag) {
    if (filters) *filters = nullptr;
    if (count) *count = 0;
    FilterState* s = current();
    if (!s) return;
    // A changed case flag drops and recreates the state. A fresh state starts at 0, so a first
    // call with 0 keeps it.
    if (s->caseFlag != caseFlag) {
        filterDbRead();
        s = current();
        s->caseFlag = caseFlag;
    }
    if (!s->built) build(*s);
    // The array lists filters without a language first, then those with one, each in
    // case-insensitive title order, with a NULL terminator. The count excludes the terminator.
    if (s->array.empty()) {
        for (auto& entry : s->other) s->array.push_back(entry.second);
        for (auto& entry : s->language) s->array.push_back(entry.second);
        s->array.push_back(nullptr);
    }
    if (filters) *filters = s->array.data();
    if (count) *count = static_cast<int>(s->array.size()) - 1;
}

// Searches only filters created with a language. The title must be the full key, such as "C++
// Classes" in a multi-language database, and is matched without case.
KdbFilter* filterLookup(const char* title) {
    FilterState* s = builtState();
    if (!s || !title) return nullptr;
    auto found = s->language.find(title);
    return found == s->language.end() ? nullptr : found->second;
}

// Returns null when there is no state, no title, or a filter with this key already exists in the
// chosen table.
KdbFilter* filterNew(const char* language, const char* title, int fileFlag) {
    FilterState* s = current();
    if (!s || !title) return nullptr;
    std::string name = title;
    // The language is prefixed only in multi-language databases; "C++" with "Classes" gives "C++
    // Classes", and in a single-language database the key stays "Classes".
    if (language && !kdbDbLanguageSingle()) name = std::string(language) + " " + title;
    FilterTable& table = language ? s->language : s->other;
    if (table.count(name)) return nullptr;
    // memCalloc zeroes every field, so a new filter has no kinds, callbacks, options or expansion
    // until the setters run.
    auto* f = static_cast<KdbFilter*>(memCalloc(sizeof(KdbFilter), kTag));
    f->title = copy(name.c_str());
    f->file = fileFlag ? 1 : 0;
    f->mark = 1;
    table.emplace(name, f);
    // Adding a filter invalidates the cached array; filterList rebuilds it on the next call.
    s->array.clear();
    return f;
}

// Drops the cached expansion so the next filterExpand recomputes it. Every setter calls this first
// and returns a null filter unchanged.
KdbFilter* filterReset(KdbFilter* filter) {
    if (filter) freeExpansion(filter);
    return filter;
}

KdbFilter* filterSetKinds(KdbFilter* filter, const char* kinds) {
    if (filterReset(filter)) replace(filter->kinds, kinds);
    return filter;
}

KdbFilter* filterSetLibrary(KdbFilter* filter, const char* library) {
    if (filterReset(filter)) replace(filter->library, library);
    return filter;
}

KdbFilter* filterSetRefs(KdbFilter* filter, const char* required, const char* requiredTargets,
                         const char* forbidden, const char* forbiddenTargets) {
    if (!filterReset(filter)) return filter;
    replace(filter->required, required);
    replace(filter->requiredTargets, requiredTargets);
    replace(filter->forbidden, forbidden);
    replace(filter->forbiddenTargets, forbiddenTargets);
    return filter;
}

KdbFilter* filterSetTop(KdbFilter* filter, const char* kinds) {
    if (filterReset(filter)) replace(filter->topKinds, kinds);
    return filter;
}

KdbFilter* filterSetTopCallback(KdbFilter* filter, FilterTopCallback callback) {
    if (filterReset(filter)) filter->top = callback;
    return filter;
}

KdbFilter* filterSetParentCallback(KdbFilter* filter, FilterParentCallback callback) {
    if (filterReset(filter)) filter->parentText = callback;
    return filter;
}

KdbFilter* filterSetMode(KdbFilter* filter, int mode) {
    if (filterReset(filter)) filter->mode = mode;
    return filter;
}

KdbFilter* filterSetTree(KdbFilter* filter, int treeMode, const char* separator) {
    if (!filterReset(filter)) return filter;
    filter->treeMode = treeMode;
    replace(filter->separator, separator);
    return filter;
}

KdbFilter* filterSetFileOption(KdbFilter* filter, int display) {
    if (filterReset(filter)) filter->display = display;
    return filter;
}

KdbFilter* filterAddShowFullname(KdbFilter* filter, int value) {
    if (filterReset(filter)) addBool(filter, kShowFullname, value ? 1 : 0);
    return filter;
}

KdbFilter* filterAddShowAsTree(KdbFilter* filter, int value, const char* separator) {
    if (!filterReset(filter)) return filter;
    addBool(filter, kShowAsTree, value ? 1 : 0);
    replace(filter->separator, separator);
    return filter;
}

// Unlike the setters, this does not drop the expansion.
KdbFilter* filterUnmark(KdbFilter* filter) {
    if (filter) filter->mark = 0;
    return filter;
}

const char* filterName(KdbFilter* filter) { return filter ? filter->title : nullptr; }
int filterMarked(KdbFilter* filter) { return filter ? filter->mark : 0; }

// The names array is NULL-terminated and is null when the filter has no options.
char** filterOptions(KdbFilter* filter, int* count) {
    if (count) *count = filter ? filter->optionCount : 0;
    return filter ? filter->optionNames : nullptr;
}

int filterTree(KdbFilter* filter, const char** separator) {
    if (separator) *separator = filter ? filter->separator : nullptr;
    return filter ? filter->treeMode : 0;
}

// True for file filters, when there is no current state, or when the state's case flag is 0.
int filterIgnoreCase(KdbFilter* filter) {
    if (!filter) return 0;
    FilterState* s = current();
    return filter->file || !s || s->caseFlag == 0;
}

// LONGNAME mode gives the long name only when display or treeMode is non-zero. PARENT mode gives
// the parent's long name; every other case gives null.
const char* filterItemPath(KdbFilter* filter, KdbEntity* entity) {
    if (!filter) return nullptr;
    if (filter->parentText) return filter->parentText(entity);
    if (filter->mode == FILTER_MODE_LONGNAME && (filter->display || filter->treeMode))
        return kdbEntityLongname(entity);
    if (filter->mode == FILTER_MODE_PARENT) return kdbEntityLongname(kdbEntityParent(entity));
    return nullptr;
}

int filterHasPath(KdbFilter* filter) {
    return filter && (filter->mode != FILTER_MODE_NONE || filter->parentText) ? 1 : 0;
}

// This getter and the following ones return 0 on success and 1 when the option is missing or of
// another type; out-pointers may be null.
int filterOptionType(KdbFilter* filter, const char* name, int* type) {
    FilterOption* o = findOption(filter, name);
    if (!o) return 1;
    if (type) *type = o->type;
    return 0;
}

int filterOptionGetBool(KdbFilter* filter, const char* name, int* value) {
    FilterOption* o = findOption(filter, name, FILTER_OPTION_BOOL);
    if (!o) return 1;
    if (value) *value = o->value;
    return 0;
}

// count is the number of choices before the NULL terminator, or 0 when the option has no choices.
int filterOptionGetChoice(KdbFilter* filter, const char* name, const char** value,
                          char*** choices, int* count) {
    FilterOption* o = findOption(filter, name, FILTER_OPTION_CHOICE);
    if (!o) return 1;
    if (value) *value = o->text;
    if (choices) *choices = o->choices;
    if (count) {
        *count = 0;
        if (o->choices)
            while (o->choices[*count]) ++*count;
    }
    return 0;
}

int filterOptionGetInt(KdbFilter* filter, const char* name, int* value) {
    FilterOption* o = findOption(filter, name, FILTER_OPTION_INT);
    if (!o) return 1;
    if (value) *value = o->value;
    return 0;
}

int filterOptionGetText(KdbFilter* filter, const char* name, const char** value) {
    FilterOption* o = findOption(filter, name, FILTER_OPTION_TEXT);
    if (!o) return 1;
    if (value) *value = o->text;
    return 0;
}

// This setter and the following ones drop the expansion only when the option exists; a missing
// option leaves the cache as it is.
int filterOptionSetBool(KdbFilter* filter, const char* name, int value) {
    FilterOption* o = findOption(filter, name, FILTER_OPTION_BOOL);
    if (!o) return 1;
    filterReset(filter);
    o->value = value ? 1 : 0;
    return 0;
}

// The value must equal one of the choices exactly; otherwise, or when there are no choices,
// nothing changes and 1 is returned.
int filterOptionSetChoice(KdbFilter* filter, const char* name, const char* value) {
    FilterOption* o = findOption(filter, name, FILTER_OPTION_CHOICE);
    if (!o || !value || !o->choices) return 1;
    for (char** c = o->choices; *c; ++c) {
        if (std::strcmp(*c, value) != 0) continue;
        filterReset(filter);
        replace(o->text, value);
        return 0;
    }
    return 1;
}

int filterOptionSetInt(KdbFilter* filter, const char* name, int value) {
    FilterOption* o = findOption(filter, name, FILTER_OPTION_INT);
    if (!o) return 1;
    filterReset(filter);
    o->value = value;
    return 0;
}

int filterOptionSetText(KdbFilter* filter, const char* name, const char* value) {
    FilterOption* o = findOption(filter, name, FILTER_OPTION_TEXT);
    if (!o) return 1;
    filterReset(filter);
    replace(o->text, value);
    return 0;
}

// Returns list itself when neither required nor forbidden is given. Otherwise list is consumed and
// a new list is returned. A required text without targets accepts a reference to any entity.
KdbEntity** filterRefs(const char* required, const char* requiredTargets, const char* forbidden,
                       const char* forbiddenTargets, KdbEntity** list) {
    if (!list || (!given(required) && !given(forbidden))) return list;
    KdbKindList* need = kdbKindListSelection(required, nullptr);
    KdbKindList* needTo = kdbKindListSelection(requiredTargets, nullptr);
    KdbKindList* avoid = kdbKindListSelection(forbidden, nullptr);
    KdbKindList* avoidTo = kdbKindListSelection(forbiddenTargets, nullptr);
    // An always-true keepIf copies the entries into a list allocated here and frees the input.
    KdbEntity** kept = keepIf(list, [](KdbEntity*) { return true; });  // a list of our own
    std::vector<KdbEntity*> out;
    for (KdbEntity** p = kept; *p; ++p) {
        KdbEntity* e = *p;
        if (given(required) && !hasReference(e, need, needTo, given(requiredTargets))) continue;
        if (given(forbidden) && hasReference(e, avoid, avoidTo, given(forbiddenTargets))) continue;
        out.push_back(e);
    }
    // Survivors are compacted into the front of that copy; out is never longer than the copy, so
    // the terminator fits.
    std::copy(out.begin(), out.end(), kept);
    kept[out.size()] = nullptr;
    for (KdbKindList* k : {need, needTo, avoid, avoidTo}) kdbKindListFree(k);
    return kept;
}

// Removes each entity that has a reference of the given kinds whose entity field is itself a
// member of the list, leaving the roots. The list is copied even when the kind text names no kind,
// and then nothing is removed.
KdbEntity** filterTop(const char* kinds, KdbEntity** list) {
    if (!list || !given(kinds)) return list;
    KdbKindList* refKinds = kdbKindListSelection(kinds, nullptr);
    std::unordered_set<KdbEntity*> members;
    // The set of all input members is built before any removal, so membership checks use the full
    // input list.
    for (KdbEntity** p = list; *p; ++p) members.insert(*p);
    KdbEntity** kept = keepIf(list, [](KdbEntity*) { return true; });
    size_t n = 0;
    for (KdbEntity** p = kept; *p; ++p) {
        bool pointsInside = false;
        if (refKinds) {
            KdbReference** all = nullptr;
            KdbReference** found = nullptr;
            int count = 0;
            kdbListReference(*p, &all, nullptr);
            kdbListReferenceFilter(all, kdbKindListCopy(refKinds), nullptr, 0, &found, &count);
            for (int i = 0; i < count && !pointsInside; ++i)
                pointsInside = members.count(found[i]->entity) > 0;
            kdbListReferenceFree(all);
            kdbListReferenceFree(found);
        }
        if (!pointsInside) kept[n++] = *p;
    }
    kept[n] = nullptr;
    kdbKindListFree(refKinds);
    return kept;
}

// Works only while there is a current state. The expansion is computed once and then returned from
// the cache until filterReset; the return value is the item count.
int filterExpand(KdbFilter* filter, KdbEntity*** items, const char*** names, int* count,
                 FilterProgress progress) {
    if (items) *items = nullptr;
    if (names) *names = nullptr;
    if (count) *count = 0;
    FilterState* s = current();
    if (!filter || !s) return 0;
    if (!filter->items) {
        applyOptions(filter);
        // Progress rises in tenths through the filtering steps. It then climbs from 0.6 to 0.8
        // while items are collected and from 0.8 to 1.0 while names are stored, reporting once
        // every 100 items.
        progressAt(progress, 0.0f);
        KdbEntity** list = nullptr;
        kdbListEntity(&list, nullptr);
        progressAt(progress, 0.1f);
        // The kind step runs only for a non-empty kind text.
        if (given(filter->kinds)) {
            // A kind text that names no kind selects nothing (not everything).
            KdbKindList* kinds = kdbKindListParse(filter->kinds);
            KdbEntity** kept = nullptr;
            if (kinds) {
                kdbListEntityFilter(list, kinds, &kept, nullptr);
                kdbKindListFree(kinds);
            } else {
                kdbListEntityFree(list);
                kept = emptyList();
            }
            list = kept;
        }
        progressAt(progress, 0.2f);
        // The library step, too, runs only for a non-empty text, and its result replaces the list.
        if (given(filter->library)) {
            KdbEntity** kept = nullptr;
            kdbListEntityFilterLibrary(list, filter->library, &kept, nullptr);
            list = kept;
        }
        progressAt(progress, 0.3f);
        if (filter->top) list = filter->top(list);
        progressAt(progress, 0.4f);
        list = filterRefs(filter->required, filter->requiredTargets, filter->forbidden,
                          filter->forbiddenTargets, list);
        progressAt(progress, 0.5f);
        if (given(filter->topKinds)) list = filterTop(filter->topKinds, list);
        progressAt(progress, 0.6f);

        // n counts entries up to the terminator; a null list gives n = 0 and empty arrays holding
        // only terminators.
        std::vector<KdbEntity*> sorted;
        int n = 0;
        if (list)
            while (list[n]) ++n;
        for (int i = 0; i < n; ++i) {
            sorted.push_back(list[i]);
            if (progress && i % 100 == 0) progress(0.6f + 0.2f * static_cast<float>(i) / n);
        }
        kdbListEntityFree(list);
        // The sort reads the current state's case flag and the tree and display modes that
        // applyOptions has just set.
        const ItemOrder order{filter, s->caseFlag};
        std::sort(sorted.begin(), sorted.end(),
                  [&order](KdbEntity* a, KdbEntity* b) { return order.compare(a, b) < 0; });
        progressAt(progress, 0.8f);

        // Both arrays have n + 1 slots, the last one NULL. names[i] belongs to items[i] and points
        // at the entity's own text.
        filter->itemCount = n;
        filter->items = static_cast<KdbEntity**>(
            memAlloc(static_cast<int>(sizeof(KdbEntity*)) * (n + 1), kTag));
        filter->names = static_cast<const char**>(
            memAlloc(static_cast<int>(sizeof(char*)) * (n + 1), kTag));
        for (int i = 0; i < n; ++i) {
            filter->items[i] = sorted[static_cast<size_t>(i)];
            filter->names[i] = displayName(filter, sorted[static_cast<size_t>(i)]);
            if (progress && i % 100 == 0) progress(0.8f + 0.2f * static_cast<float>(i) / n);
        }
        filter->items[n] = nullptr;
        filter->names[n] = nullptr;
        progressAt(progress, 1.0f);
    }
    if (items) *items = filter->items;
    if (names) *names = filter->names;
    if (count) *count = filter->itemCount;
    return filter->itemCount;
}
