/*
 * Keeps a registry of info sections and builds lazily computed trees of fields under per-entity
 * views. Each section is registered under "language title", and its flag word picks option groups
 * from a fixed table; each group becomes an option with names, choices and a default. A field
 * copies its section's defaults into its own option values. Option queries walk up the parent
 * chain to the nearest field whose section declares the group. A field's children come from a
 * fetch callback and its tokens from a build callback, each run on first request; changing an
 * option discards both so they are computed again. A view exists only for entity kinds bound to a
 * builder, and it caches reference lists that its fields borrow.
 */
#include "kdb/model/kdb_info.h"

#include <strings.h>

#include <cstring>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "kdb/model/kdb_kind.h"
#include "kdb/model/kdb_ref.h"
#include "util/containers/ls.h"
#include "util/memory/mem.h"
#include "util/text/nocase.h"

namespace {

// One option group of the flag word: its bits in order and its choices
// (none for an on/off option, whose first bit means on).
struct OptionGroup {
    // Option name as shown to callers; section option lookup compares it exactly, so the case
    // matters.
    const char* name;
    // For on/off groups bits[0] is the on bit and bits[1] the off bit; for choice groups bits[i]
    // is the flag bit of choice i, so a stored value indexes this vector.
    std::vector<int> bits;
    std::vector<const char*> choices;
};

// The table's order fixes the order of the options in every section, because registration walks it
// from first to last.
const std::vector<OptionGroup>& optionGroups() {
    static const std::vector<OptionGroup> groups = {
        {"Fullname", {INFO_FULLNAME_ON, INFO_FULLNAME_OFF}, {}},
        {"Parameter", {INFO_PARAMETER_ON, INFO_PARAMETER_OFF}, {}},
        {"Reference", {INFO_REFERENCE_FULL, INFO_REFERENCE_SIMPLE}, {"Full", "Simple"}},
        {"Return Type", {INFO_RETURNTYPE_ON, INFO_RETURNTYPE_OFF}, {}},
        {"Sort",
         {INFO_SORT_NONE, INFO_SORT_NAME, INFO_SORT_FILE, INFO_SORT_REFERENCE},
         {"None", "Name", "File", "Reference"}},
        {"Type", {INFO_TYPE_ON, INFO_TYPE_OFF}, {}},
        {"Defn File",
         {INFO_DEFNFILE_NONE, INFO_DEFNFILE_SHORT, INFO_DEFNFILE_LONG, INFO_DEFNFILE_RELATIVE},
         {"None", "Short", "Long", "Relative"}},
        {"Inactive", {INFO_INACTIVE_ON, INFO_INACTIVE_OFF}, {}},
        {"Dot Ref", {INFO_DOTREF_ON, INFO_DOTREF_OFF}, {}},
        {"Filename",
         {INFO_FILENAME_SHORT, INFO_FILENAME_LONG, INFO_FILENAME_RELATIVE},
         {"Short", "Long", "Relative"}},
        {"Value",
         {INFO_VALUE_DECIMAL, INFO_VALUE_HEX, INFO_VALUE_BINARY, INFO_VALUE_NONE},
         {"Decimal", "Hexadecimal", "Binary", "None"}},
    };
    return groups;
}

// OR of all the group's bits; a section declares the group when its flags share any bit with this
// mask.
int groupMask(const OptionGroup& group) {
    int mask = 0;
    for (int bit : group.bits) mask |= bit;
    return mask;
}

// The default value the flags give a group: the index of its first set bit;
// for on/off groups 1 (on) unless the off bit is set; a group whose earlier
// bits are all clear takes its last choice.
int groupDefault(const OptionGroup& group, int flags) {
    // On/off groups store 1 for on and 0 for off, so only an explicit off bit turns the default
    // off.
    if (group.choices.empty()) return (flags & group.bits[1]) ? 0 : 1;
    // The last bit is not tested: with flags holding only INFO_SORT_FILE this returns 2, and with
    // only INFO_SORT_REFERENCE the loop finds nothing and the last index, 3, is returned.
    for (size_t i = 0; i + 1 < group.bits.size(); ++i)
        if (flags & group.bits[i]) return static_cast<int>(i);
    return static_cast<int>(group.bits.size()) - 1;
}

// Copies each text with memString under the given tag into a new array of count + 1 slots whose
// last slot is NULL; freeStringArray releases it with the same tag.
char** stringArray(const std::vector<const char*>& texts, const char* tag) {
    auto** array = static_cast<char**>(
        memAlloc(static_cast<int>(sizeof(char*) * (texts.size() + 1)), tag));
    for (size_t i = 0; i < texts.size(); ++i) array[i] = memString(texts[i], tag);
    array[texts.size()] = nullptr;
    return array;
}

// Frees entries up to the first NULL, then the array; a NULL array is ignored, so sections with no
// choices need no check.
void freeStringArray(char** array, const char* tag) {
    if (!array) return;
    for (char** p = array; *p; ++p) memFree(*p, tag);
    memFree(array, tag);
}

}  // namespace

// A registered section: its identity, the flag word it was registered with, and one entry per
// declared option in the parallel vectors choices, defaults and groups.
struct InfoSection {
    std::string language;
    std::string title;
    std::string fullName;
    int flags = 0;
    // Returned as-is by infoSectionEnabled; this module never changes it after registration.
    int enabled = 0;
    // Nonzero gives new fields of this section level 2 instead of 1.
    int level = 0;
    // Answer of infoFieldExpandable with inherit for every field below this section.
    int recursive = 0;
    int optionCount = 0;
    char** optionNames = nullptr;           // NULL-terminated
    std::vector<char**> choices;            // per option; NULL for on/off
    std::vector<int> defaults;              // per option
    std::vector<const OptionGroup*> groups; // per option

    // Owns the option-name and choice arrays; the group pointers point into the static table and
    // are not freed.
    ~InfoSection() {
        freeStringArray(optionNames, "infoSectionRegister");
        for (char** c : choices) freeStringArray(c, "infoSectionRegister");
    }

    // Exact, case-sensitive match; NULL or an unknown name gives -1, which every caller treats as
    // an unknown option.
    int optionIndex(const char* name) const {
        if (!name) return -1;
        for (int i = 0; i < optionCount; ++i)
            if (std::strcmp(optionNames[i], name) == 0) return i;
        return -1;
    }
    // 0 for an on/off option, whose group has no choices.
    int choiceCount(int option) const {
        return static_cast<int>(groups[static_cast<size_t>(option)]->choices.size());
    }
    // Valid values of an option: the choice indexes, or 0 and 1.
    bool validValue(int option, int value) const {
        int n = choiceCount(option);
        // With n = 4 choices the valid range is 0..3; an on/off option (n = 0) accepts 0 and 1.
        return value >= 0 && value < (n ? n : 2);
    }
    // Unlike option names, choices match ignoring case, so "full" selects "Full"; on/off options
    // have no choices and always give -1.
    int choiceIndex(int option, const char* choice) const {
        if (!choice) return -1;
        const OptionGroup* g = groups[static_cast<size_t>(option)];
        for (size_t i = 0; i < g->choices.size(); ++i)
            if (strcasecmp(g->choices[i], choice) == 0) return static_cast<int>(i);
        return -1;
    }
};

// One element of a field's circular token list; an element of kind 0 separates groups and carries
// no text.
struct InfoToken {
    int kind;
    char* text;
    KdbEntity* entity;
    InfoToken* next;
};

// One node of an info tree, allocated zeroed by infoField, so every member not set there starts as
// 0 or NULL.
struct InfoField {
    InfoView* view;
    int style;
    InfoSection* section;
    KdbReference* reference;
    // Set once children were fetched or given, so fetch runs at most once until discardComputed
    // resets it.
    int childrenComputed;
    // Explicit claim of children, checked by infoFieldExpandable before it computes the children.
    int hasChildren;
    int expanded;
    int level;
    // Copy of the section's flags; 0 for a field without a section.
    int flags;
    KdbEntity* entity;
    KdbReference** entityRefs;  // borrowed from the view's caches
    KdbReference** fileRefs;
    InfoToken* tokens;  // cursor into the ring; NULL without tokens
    // Set before build runs, so the builder is not called again while the token list stays empty.
    int tokensBuilt;
    void* userData;
    // Bits ORed in by infoFieldAddFlags.
    int userValue;
    InfoFetch fetch;
    InfoUserFree userFree;
    InfoTokenBuild build;
    InfoField** children;
    InfoField* parent;
    // Location of the reference an entry stands for.
    KdbEntity* contextFile;
    KdbEntity* contextEntity;
    KdbEntity* contextScope;
    int contextKind;
    int contextLine;
    int contextColumn;
    KdbEntity* contextTarget;
    // Copied from the section's defaults at creation; NULL when the section has no options or the
    // field has none.
    int* options;  // one value per option of the section
};

// Owns the root field and the cached reference lists; fields only borrow the lists.
struct InfoView {
    InfoField* root = nullptr;
    // Per-entity reference lists keyed by entity, kept even when the fetch gave NULL, so it is not
    // fetched again.
    std::unordered_map<KdbEntity*, KdbReference**> entityRefs;
    std::unordered_map<KdbEntity*, KdbReference**> fileRefs;
};

namespace {

// Module-wide registries, made on first use so that registrations from
// static initialisers of other modules find them ready.
struct Registry {
    // Keyed by full name; a second registration under an equal key returns the first section.
    std::map<std::string, InfoSection*, NoCaseLess> sections;
    // Built by the first infoHeaderList call and never rebuilt, so sections registered later are
    // not listed.
    char** headers = nullptr;
    int headerCount = 0;
    // Kind-list texts bound before kinds were known, entered into builders by resolveBindings.
    std::vector<std::pair<std::string, InfoFetch>> pendingBindings;
    std::unordered_map<int, InfoFetch> builders;  // by entity kind id
};

Registry& registry() {
    static Registry* r = new Registry;  // lives for the process
    return *r;
}

// NULL name or unknown section gives NULL, which each public section function turns into its
// neutral answer.
InfoSection* lookup(const char* fullName) {
    if (!fullName) return nullptr;
    Registry& r = registry();
    auto found = r.sections.find(fullName);
    return found == r.sections.end() ? nullptr : found->second;
}

// Count of entries before the NULL terminator; a NULL array counts 0.
int arrayCount(InfoField** array) {
    int n = 0;
    if (array)
        while (array[n]) ++n;
    return n;
}

// Frees every element of the ring, separator included, starting at the cursor and stopping when it
// comes back to it.
void freeTokens(InfoField* field) {
    InfoToken* start = field->tokens;
    if (!start) return;
    InfoToken* t = start;
    do {
        InfoToken* next = t->next;
        memFree(t->text, "infoTokenAdd");
        memFree(t, "infoTokenAdd");
        t = next;
    } while (t != start);
    field->tokens = nullptr;
}

// Frees the fields in the array as well, and clears childrenComputed so the next infoFieldChildren
// fetches again.
void freeChildren(InfoField* field) {
    infoFieldFreeList(field->children);
    field->children = nullptr;
    field->childrenComputed = 0;
}

// Runs the token builder once while the field has no tokens.
void buildTokens(InfoField* field) {
    // Tokens added by hand block the builder, as does a build already run.
    if (field->tokens || field->tokensBuilt || !field->build) return;
    field->tokensBuilt = 1;
    field->build(field);
}

// After an option change: children and built tokens are computed again.
// Only what can be rebuilt is discarded, so children set by hand (without a
// fetch callback) and tokens added by hand stay.
void discardComputed(InfoField* field) {
    // Fields without fetch keep their children, which were set directly and cannot be made again.
    if (field->fetch) freeChildren(field);
    if (field->build) {
        freeTokens(field);
        field->tokensBuilt = 0;
    }
}

// The nearest field from field up whose section (or copied flags, for an
// anonymous field) declares the group, or NULL.
InfoField* declaring(InfoField* field, const OptionGroup& group, int* option) {
    // Only a field whose section declares the group holds a value for it; an anonymous field is
    // passed over even if its flags match.
    int mask = groupMask(group);
    for (InfoField* f = field; f; f = f->parent) {
        int flags = f->section ? f->section->flags : f->flags;
        if (!(flags & mask)) continue;
        if (f->section) {
            *option = f->section->optionIndex(group.name);
            // A section whose flags share a bit with the mask always got this option at
            // registration, so the index is found there.
            if (*option >= 0) return f;
        }
    }
    return nullptr;
}

// Linear search of the small static table by exact name.
const OptionGroup& group(const char* name) {
    for (const OptionGroup& g : optionGroups())
        if (std::strcmp(g.name, name) == 0) return g;
    return optionGroups()[0];  // not reached: callers pass the table's names
}

// On/off query: 1 or 0, 0 when nobody declares the option.
int onOff(InfoField* field, const char* name) {
    int option = -1;
    InfoField* f = declaring(field, group(name), &option);
    // The answer comes from the declaring field's own values, so a child inherits an option change
    // made on an ancestor.
    return f ? (f->options[option] ? 1 : 0) : 0;
}

// Choice query: the bit of the chosen value, or absent when undeclared.
int choiceBit(InfoField* field, const char* name, int absent) {
    // The stored value indexes the group's bits: a "Sort" value of 1 gives INFO_SORT_NAME.
    const OptionGroup& g = group(name);
    int option = -1;
    InfoField* f = declaring(field, g, &option);
    if (!f) return absent;
    int value = f->options[option];
    // Values set through the checked setters stay in range; anything else gives the caller's
    // absent answer.
    if (value < 0 || value >= static_cast<int>(g.bits.size())) return absent;
    return g.bits[static_cast<size_t>(value)];
}

// The views' cached list for the entity, fetched on first use.
KdbReference** cachedRefs(std::unordered_map<KdbEntity*, KdbReference**>& cache,
                          KdbEntity* entity, bool file) {
    // file chooses kdbListFileReference over kdbListReference; the list is stored in the view's
    // cache and freed only by infoViewDestroy.
    auto found = cache.find(entity);
    if (found != cache.end()) return found->second;
    KdbReference** list = nullptr;
    if (file)
        kdbListFileReference(entity, &list, nullptr);
    else
        kdbListReference(entity, &list, nullptr);
    // A NULL list is cached too, so an entity without references is not asked again.
    cache.emplace(entity, list);
    return list;
}

// Entities are inherited: the field itself or its closest ancestor with an entity set.
InfoField* nearestWithEntity(InfoField* field) {
    for (InfoField* f = field; f; f = f->parent)
        if (f->entity) return f;
    return nullptr;
}

// Enters the bindings made so far, in order, once the kind tables exist.
void resolveBindings() {
    // Runs on each lookup of a builder; does nothing once no bindings are waiting.
    Registry& r = registry();
    if (r.pendingBindings.empty()) return;
    int profiles = 0;
    kdb_kProfiles(&profiles);
    // With no kind profiles loaded the kind texts cannot be parsed, so the bindings stay queued
    // and are tried on the next lookup.
    if (!profiles) return;  // no kinds yet: keep the bindings for later
    std::vector<std::pair<std::string, InfoFetch>> pending;
    // The queue is emptied before parsing; a text that fails to parse is dropped, not queued
    // again.
    pending.swap(r.pendingBindings);
    for (const auto& [text, builder] : pending) {
        KdbKindList* list = kdbKindListParse(text.c_str());
        if (!list) continue;
        // emplace leaves an existing entry in place, so the first binding of a kind id wins over
        // later ones.
        for (int i = 0; i < list->count; ++i) r.builders.emplace(list->ids[i], builder);
        kdbKindListFree(list);
    }
}

// Looks up by the entity's kind id after entering any bindings waiting for the kind tables.
InfoFetch builderOf(KdbEntity* entity) {
    if (!entity) return nullptr;
    resolveBindings();
    Registry& r = registry();
    auto found = r.builders.find(kdbEntityKind(entity));
    return found == r.builders.end() ? nullptr : found->second;
}

}  // namespace

// --- Sections

InfoSection* infoSectionRegister(const char* language, const char* title, int flags, int enabled,
                                 int level, int recursive) {
    // Built before the duplicate check so that its full name, "language title", serves as the
    // registry key; NULL parts count as empty texts.
    auto* section = new InfoSection;
    section->language = language ? language : "";
    section->title = title ? title : "";
    section->fullName = section->language + " " + section->title;
    Registry& r = registry();
    auto [at, added] = r.sections.emplace(section->fullName, section);
    if (!added) {
        // The earlier section keeps its flags, level and defaults; the arguments of this call are
        // ignored.
        delete section;  // the section registered first stays
        return at->second;
    }
    section->flags = flags;
    section->enabled = enabled;
    section->level = level;
    section->recursive = recursive;
    std::vector<const char*> names;
    // Each table group that shares a bit with flags becomes one option, in table order, with its
    // choices copied and its default derived from the same flags.
    for (const OptionGroup& g : optionGroups()) {
        if (!(flags & groupMask(g))) continue;
        names.push_back(g.name);
        section->groups.push_back(&g);
        section->choices.push_back(g.choices.empty() ? nullptr
                                                     : stringArray(g.choices, "infoSectionRegister"));
        section->defaults.push_back(groupDefault(g, flags));
    }
    section->optionCount = static_cast<int>(names.size());
    section->optionNames = stringArray(names, "infoSectionRegister");
    return section;
}

// Returns the cached array in registry key order; callers get the registry's own array, which
// lives for the process.
void infoHeaderList(char*** names, int* count) {
    Registry& r = registry();
    if (!r.headers) {
        std::vector<const char*> all;
        for (const auto& entry : r.sections) all.push_back(entry.second->fullName.c_str());
        r.headers = stringArray(all, "infoHeaderList");
        r.headerCount = static_cast<int>(all.size());
    }
    if (names) *names = r.headers;
    if (count) *count = r.headerCount;
}

// The section pointer can be passed to infoField; registry sections are never freed.
InfoSection* infoSectionLookup(const char* fullName) { return lookup(fullName); }

int infoSectionEnabled(const char* fullName) {
    InfoSection* s = lookup(fullName);
    return s ? s->enabled : 0;
}

// True when text equals either the full name or the bare title, ignoring case.
int infoSectionIs(const char* fullName, const char* text) {
    InfoSection* s = lookup(fullName);
    if (!s || !text) return 0;
    return strcasecmp(s->fullName.c_str(), text) == 0 || strcasecmp(s->title.c_str(), text) == 0;
}

int infoSectionLevel(const char* fullName) {
    InfoSection* s = lookup(fullName);
    return s ? s->level : 0;
}

// Affects only fields made afterwards, since infoField reads the level at creation.
void infoSectionSetLevel(const char* fullName, int level) {
    if (InfoSection* s = lookup(fullName)) s->level = level;
}

// Writes -1 for an unknown section or option, otherwise the default value index.
void infoSectionOptionDefault(const char* fullName, const char* option, int* index) {
    InfoSection* s = lookup(fullName);
    int i = s ? s->optionIndex(option) : -1;
    if (index) *index = i < 0 ? -1 : s->defaults[static_cast<size_t>(i)];
}

// NULL for on/off options, which have no choice texts, and for unknown sections or options.
void infoSectionOptionDefaultText(const char* fullName, const char* option, const char** text) {
    InfoSection* s = lookup(fullName);
    int i = s ? s->optionIndex(option) : -1;
    const char* answer = nullptr;
    if (i >= 0 && s->choices[static_cast<size_t>(i)])
        answer = s->choices[static_cast<size_t>(i)][s->defaults[static_cast<size_t>(i)]];
    if (text) *text = answer;
}

void infoSectionSetOptionDefault(const char* fullName, const char* option, int index) {
    InfoSection* s = lookup(fullName);
    int i = s ? s->optionIndex(option) : -1;
    // Values outside the option's range are ignored; fields made earlier keep their copied values.
    if (i >= 0 && s->validValue(i, index)) s->defaults[static_cast<size_t>(i)] = index;
}

void infoSectionSetOptionDefaultText(const char* fullName, const char* option,
                                     const char* choice) {
    InfoSection* s = lookup(fullName);
    int i = s ? s->optionIndex(option) : -1;
    if (i < 0) return;
    // On/off options have no choice texts, so this setter never changes them.
    int value = s->choiceIndex(i, choice);
    if (value >= 0) s->defaults[static_cast<size_t>(i)] = value;
}

// -1 for an unknown section; the names array belongs to the section.
int infoSectionOptions(const char* fullName, char*** names) {
    InfoSection* s = lookup(fullName);
    if (!s) return -1;
    if (names) *names = s->optionNames;
    return s->optionCount;
}

// -1 when the option is unknown; for an on/off option the count is 0 and the choices array is
// NULL.
int infoSectionOptionChoices(const char* fullName, const char* option, char*** choices) {
    InfoSection* s = lookup(fullName);
    int i = s ? s->optionIndex(option) : -1;
    if (i < 0) return -1;
    if (choices) *choices = s->choices[static_cast<size_t>(i)];
    return s->choiceCount(i);
}

// --- Fields

InfoField* infoField(InfoField* parent, InfoFetch fetch, InfoSection* section) {
    // Zeroed, so children, tokens, entity and context start empty; the field is not added to the
    // parent's children here.
    auto* f = static_cast<InfoField*>(memCalloc(sizeof(InfoField), "infoField"));
    // A root field gets its view later from infoView, since it has no parent to inherit from.
    f->view = parent ? parent->view : nullptr;
    f->section = section;
    // Level 2 for a section registered with a nonzero level, else 1.
    f->level = section && section->level ? 2 : 1;
    f->flags = section ? section->flags : 0;
    f->fetch = fetch;
    f->parent = parent;
    if (section && section->optionCount) {
        f->options = static_cast<int*>(
            memAlloc(static_cast<int>(sizeof(int)) * section->optionCount, "infoField"));
        for (int i = 0; i < section->optionCount; ++i)
            f->options[i] = section->defaults[static_cast<size_t>(i)];
    }
    return f;
}

InfoField* infoFieldSection(const char* fullName, InfoField* parent, InfoFetch fetch) {
    // An unknown full name gives an anonymous field, which has no options.
    return infoField(parent, fetch, lookup(fullName));
}

InfoField* infoFieldLazy(const char* fullName, InfoField* parent, InfoTokenBuild build) {
    // No fetch: the field's content comes from the build callback through the token functions.
    InfoField* f = infoField(parent, nullptr, lookup(fullName));
    f->build = build;
    return f;
}

// Anonymous child appended to the parent's children array, so infoFieldChildren later joins
// fetched children after it.
InfoField* infoFieldChild(InfoField* parent) {
    if (!parent) return nullptr;
    InfoField* f = infoField(parent, nullptr, nullptr);
    parent->children = infoFieldsListAdd(f, parent->children);
    return f;
}

KdbEntity* infoFieldEntity(InfoField* field, int inherit) {
    // Without inherit only the field's own entity is returned, NULL if unset.
    if (!inherit) return field ? field->entity : nullptr;
    InfoField* f = nearestWithEntity(field);
    return f ? f->entity : nullptr;
}

// Checks the field and its ancestors, e.g. to find an entity already shown higher up in the tree.
int infoFieldHasEntity(InfoField* field, KdbEntity* entity) {
    for (InfoField* f = field; f; f = f->parent)
        if (f->entity && f->entity == entity) return 1;
    return 0;
}

InfoField* infoFieldParent(InfoField* field) { return field ? field->parent : nullptr; }
KdbReference* infoFieldReference(InfoField* field) { return field ? field->reference : nullptr; }
void* infoFieldUserData(InfoField* field) { return field ? field->userData : nullptr; }
int infoFieldUserValue(InfoField* field) { return field ? field->userValue : 0; }
int infoFieldStyle(InfoField* field) { return field ? field->style : 0; }
int infoFieldLevel(InfoField* field) { return field ? field->level : 0; }
int infoFieldExpanded(InfoField* field) { return field ? field->expanded : 0; }
KdbEntity* infoFieldContext(InfoField* field) { return field ? field->contextFile : nullptr; }
KdbEntity* infoFieldScope(InfoField* field) { return field ? field->contextScope : nullptr; }
int infoFieldContextInt(InfoField* field) { return field ? field->contextLine : 0; }

// Only fields of style 1 report their context; for others every output is zero or NULL.
void infoFieldGetContext(InfoField* field, int* kind, KdbEntity** entity, KdbEntity** file,
                         int* line, int* column, KdbEntity** target) {
    bool located = field && field->style == 1;
    if (kind) *kind = located ? field->contextKind : 0;
    if (entity) *entity = located ? field->contextEntity : nullptr;
    if (file) *file = located ? field->contextFile : nullptr;
    if (line) *line = located ? field->contextLine : 0;
    if (column) *column = located ? field->contextColumn : 0;
    if (target) *target = located ? field->contextTarget : nullptr;
}

const char* infoFieldSectionName(InfoField* field) {
    return field && field->section ? field->section->fullName.c_str() : nullptr;
}

// Full name of the nearest section at or above the field, so anonymous children report their
// section's name.
const char* infoFieldSectionTitle(InfoField* field) {
    for (InfoField* f = field; f; f = f->parent)
        if (f->section) return f->section->fullName.c_str();
    return nullptr;
}

const char* infoFieldSectionShortTitle(InfoField* field) {
    return field && field->section ? field->section->title.c_str() : nullptr;
}

void infoFieldSetEntity(InfoField* field, KdbEntity* entity) {
    if (field) field->entity = entity;
}

// The field owns its reference: the previous one is destroyed unless the same pointer is set
// again, and infoFieldFree destroys the last.
void infoFieldSetReference(InfoField* field, KdbReference* reference) {
    if (!field) return;
    if (field->reference != reference) kdbReferenceDestroy(field->reference);
    field->reference = reference;
}

void infoFieldSetStyle(InfoField* field, int style) {
    if (field) field->style = style;
}

void infoFieldSetFetch(InfoField* field, InfoFetch fetch) {
    if (field) field->fetch = fetch;
}

// free is called with data when the field is freed, if both are set.
void infoFieldSetUserData(InfoField* field, void* data, InfoUserFree free) {
    if (!field) return;
    field->userData = data;
    field->userFree = free;
}

void infoFieldAddFlags(InfoField* field, int flags) {
    if (field) field->userValue |= flags;
}

void infoFieldSetContext(InfoField* field, KdbEntity* file, KdbEntity* entity, KdbEntity* scope,
                         int kind, int line, int column, KdbEntity* target) {
    if (!field) return;
    field->contextFile = file;
    field->contextEntity = entity;
    field->contextScope = scope;
    field->contextKind = kind;
    field->contextLine = line;
    field->contextColumn = column;
    field->contextTarget = target;
}

void infoFieldSetContextFile(InfoField* field, KdbEntity* file) {
    if (field) field->contextFile = file;
}
void infoFieldSetContextEntity(InfoField* field, KdbEntity* entity) {
    if (field) field->contextEntity = entity;
}
void infoFieldSetContextScope(InfoField* field, KdbEntity* scope) {
    if (field) field->contextScope = scope;
}
void infoFieldSetContextKind(InfoField* field, int kind) {
    if (field) field->contextKind = kind;
}
void infoFieldSetContextLine(InfoField* field, int line) {
    if (field) field->contextLine = line;
}
void infoFieldSetContextColumn(InfoField* field, int column) {
    if (field) field->contextColumn = column;
}
void infoFieldSetContextRef(InfoField* field, KdbEntity* target) {
    if (field) field->contextTarget = target;
}

void infoFieldSetHasChildren(InfoField* field, int flag) {
    if (field) field->hasChildren = flag;
}
void infoFieldSetExpanded(InfoField* field, int flag) {
    if (field) field->expanded = flag;
}
// Overrides the level chosen at creation from the section.
void infoFieldSetCount(InfoField* field, int level) {
    if (field) field->level = level;
}

// Takes ownership of the array and its fields; with no field the array is freed at once so nothing
// is leaked.
void infoFieldSetChildren(InfoField* field, InfoField** children) {
    if (!field) {
        infoFieldFreeList(children);
        return;
    }
    if (field->children != children) infoFieldFreeList(field->children);
    field->children = children;
    // Marks children computed so fetch will not append to a list given directly.
    field->childrenComputed = 1;
}

int infoFieldChildren(InfoField* field, InfoField*** children) {
    if (children) *children = nullptr;
    if (!field) return 0;
    // Fetch runs once; its result is appended after any children added by hand with
    // infoFieldChild, and the fetched array is absorbed by infoFieldsJoin.
    if (!field->childrenComputed) {
        field->childrenComputed = 1;
        if (field->fetch)
            field->children = infoFieldsJoin(field->children, field->fetch(field));
    }
    int n = arrayCount(field->children);
    // With no children *children stays NULL even when an empty array exists.
    if (children && n) *children = field->children;
    return n;
}

int infoFieldExpandable(InfoField* field, int inherit) {
    if (!field) return 0;
    if (inherit) {
        // Inherited answer: the recursive setting of the nearest section at or above the field, 0
        // without one.
        for (InfoField* f = field; f; f = f->parent)
            if (f->section) return f->section->recursive;
        return 0;
    }
    if (field->hasChildren) return 1;
    // May run the fetch callback to learn whether any children exist.
    return infoFieldChildren(field, nullptr);
}

KdbReference** infoFieldEntityRefs(InfoField* field) {
    InfoField* f = nearestWithEntity(field);
    if (!f || !f->view) return nullptr;
    // The pointer is kept on the field that holds the entity, so later calls from any descendant
    // skip the view lookup.
    if (!f->entityRefs) f->entityRefs = cachedRefs(f->view->entityRefs, f->entity, false);
    return f->entityRefs;
}

KdbReference** infoFieldFileRefs(InfoField* field) {
    InfoField* f = nearestWithEntity(field);
    // File references exist only for file entities; others, and fields outside a view, give NULL.
    if (!f || !f->view || !kdbEntityIsFile(f->entity)) return nullptr;
    if (!f->fileRefs) f->fileRefs = cachedRefs(f->view->fileRefs, f->entity, true);
    return f->fileRefs;
}

// Reads only this field's own values, unlike the infoOption queries, which search ancestors; -1
// for an unknown option or a field without a section.
void infoFieldOption(InfoField* field, const char* option, int* value) {
    int i = field && field->section ? field->section->optionIndex(option) : -1;
    if (value) *value = i < 0 ? -1 : field->options[i];
}

void infoFieldOptionText(InfoField* field, const char* option, const char** text) {
    int i = field && field->section ? field->section->optionIndex(option) : -1;
    const char* answer = nullptr;
    if (i >= 0) {
        char** choices = field->section->choices[static_cast<size_t>(i)];
        // NULL for on/off options and for a value outside the choice range.
        if (choices && field->section->validValue(i, field->options[i]))
            answer = choices[field->options[i]];
    }
    if (text) *text = answer;
}

void infoFieldSetOption(InfoField* field, const char* option, int value) {
    int i = field && field->section ? field->section->optionIndex(option) : -1;
    // Out-of-range values are ignored; an accepted one discards fetched children and built tokens
    // so they are rebuilt with the new value.
    if (i < 0 || !field->section->validValue(i, value)) return;
    field->options[i] = value;
    discardComputed(field);
}

void infoFieldSetOptionText(InfoField* field, const char* option, const char* choice) {
    int i = field && field->section ? field->section->optionIndex(option) : -1;
    if (i < 0) return;
    // Choice texts match ignoring case; on/off options cannot be set this way, since they have no
    // choices.
    int value = field->section->choiceIndex(i, choice);
    if (value < 0) return;
    field->options[i] = value;
    discardComputed(field);
}

// -1 for a field without a section; the names array belongs to the section.
int infoFieldOptions(InfoField* field, char*** names) {
    if (!field || !field->section) {
        if (names) *names = nullptr;
        return -1;
    }
    if (names) *names = field->section->optionNames;
    return field->section->optionCount;
}

int infoFieldOptionChoices(InfoField* field, const char* option, char*** choices) {
    int i = field && field->section ? field->section->optionIndex(option) : -1;
    if (choices) *choices = nullptr;
    if (i < 0) return -1;
    if (choices) *choices = field->section->choices[static_cast<size_t>(i)];
    return field->section->choiceCount(i);
}

// These queries inherit: each asks the nearest ancestor whose section declares the option, and
// answers 0 when none does.
int infoOptionFullname(InfoField* field) { return onOff(field, "Fullname"); }
int infoOptionParameter(InfoField* field) { return onOff(field, "Parameter"); }
int infoOptionReturnType(InfoField* field) { return onOff(field, "Return Type"); }
int infoOptionType(InfoField* field) { return onOff(field, "Type"); }
int infoOptionInactive(InfoField* field) { return onOff(field, "Inactive"); }
int infoOptionDotRef(InfoField* field) { return onOff(field, "Dot Ref"); }
// An undeclared option counts as INFO_REFERENCE_SIMPLE, so the answer is then 0.
int infoOptionReferenceFull(InfoField* field) {
    return choiceBit(field, "Reference", INFO_REFERENCE_SIMPLE) == INFO_REFERENCE_FULL;
}
// Undeclared choice options fall back to the given bit: no sort, no definition file, short file
// names, no value.
int infoOptionSort(InfoField* field) { return choiceBit(field, "Sort", INFO_SORT_NONE); }
int infoOptionDefnFile(InfoField* field) {
    return choiceBit(field, "Defn File", INFO_DEFNFILE_NONE);
}
int infoOptionFilename(InfoField* field) {
    return choiceBit(field, "Filename", INFO_FILENAME_SHORT);
}
int infoOptionValue(InfoField* field) { return choiceBit(field, "Value", INFO_VALUE_NONE); }

// --- Field lists

void infoFieldsAdd(Ls** list, InfoField* field) {
    if (!list || !field) return;
    if (!*list) *list = lsNew();
    lsInsert(*list, LS_LAST, field);
}

// Consumes the list: its fields move into a new NULL-terminated array and the list is destroyed;
// lsGet is read with indexes starting at 1.
InfoField** infoFieldsList(Ls* list) {
    if (!list) return nullptr;
    int n = lsSize(list);
    auto** array = static_cast<InfoField**>(
        memAlloc(static_cast<int>(sizeof(InfoField*)) * (n + 1), "infoFieldsList"));
    for (int i = 0; i < n; ++i) array[i] = static_cast<InfoField*>(lsGet(list, i + 1));
    array[n] = nullptr;
    lsDestroyCB(list, nullptr);
    return array;
}

// Counts the array on each call, then grows it by one slot and keeps the NULL terminator; a NULL
// field returns the array unchanged.
InfoField** infoFieldsListAdd(InfoField* field, InfoField** array) {
    if (!field) return array;
    int n = arrayCount(array);
    array = static_cast<InfoField**>(
        memRealloc(array, static_cast<int>(sizeof(InfoField*)) * (n + 2), "infoFieldsListAdd"));
    array[n] = field;
    array[n + 1] = nullptr;
    return array;
}

// Copies m + 1 entries so the terminator of more ends the joined array; the fields move into array
// and only more's own array is freed.
InfoField** infoFieldsJoin(InfoField** array, InfoField** more) {
    if (!more) return array;
    if (!array) return more;
    int n = arrayCount(array), m = arrayCount(more);
    array = static_cast<InfoField**>(
        memRealloc(array, static_cast<int>(sizeof(InfoField*)) * (n + m + 1), "infoFieldsJoin"));
    for (int i = 0; i <= m; ++i) array[n + i] = more[i];
    memFree(more, "infoFieldsJoin");
    return array;
}

// --- Freeing

InfoField* infoFieldFree(InfoField* field) {
    // Returns NULL so a caller can clear its pointer in the same statement; the field is not
    // removed from its parent's array.
    if (!field) return nullptr;
    kdbReferenceDestroy(field->reference);
    if (field->userFree && field->userData) field->userFree(field->userData);
    freeTokens(field);
    // Frees the subtree depth first through infoFieldFreeList.
    infoFieldFreeList(field->children);
    memFree(field->options, "infoField");
    memFree(field, "infoField");
    return nullptr;
}

// Frees every field up to the terminator, then the array.
void infoFieldFreeList(InfoField** array) {
    if (!array) return;
    for (InfoField** p = array; *p; ++p) infoFieldFree(*p);
    memFree(array, "infoFieldFreeList");
}

// --- Tokens

void infoTokenAddN(InfoField* field, int kind, const char* text, int length, KdbEntity* entity) {
    if (!field) return;
    // The first token creates a kind-0 separator that points to itself, closing the ring.
    if (!field->tokens) {
        auto* separator = static_cast<InfoToken*>(memCalloc(sizeof(InfoToken), "infoTokenAdd"));
        separator->next = separator;
        field->tokens = separator;
    }
    // The new token goes at the end of the group the cursor stands in.
    InfoToken* at = field->tokens;
    while (at->next->kind != 0) at = at->next;
    // Text is copied only when non-NULL and length > 0; otherwise the token carries NULL text.
    auto* token = static_cast<InfoToken*>(memCalloc(sizeof(InfoToken), "infoTokenAdd"));
    token->kind = kind;
    token->text = text && length > 0 ? memStringN(text, length, "infoTokenAdd") : nullptr;
    token->entity = entity;
    token->next = at->next;
    at->next = token;
    // Past the group's end: with one group this is its first token again.
    field->tokens = token->next->next;
}

void infoTokenAdd(InfoField* field, int kind, const char* text, KdbEntity* entity) {
    // Length from strlen; NULL text gives length 0 and a token without text.
    infoTokenAddN(field, kind, text, text ? static_cast<int>(std::strlen(text)) : 0, entity);
}

int infoTokenNext(InfoField* field, const char** text, KdbEntity** entity) {
    if (text) *text = nullptr;
    if (entity) *entity = nullptr;
    if (!field) return 0;
    // The first read builds the tokens if a build callback is set.
    buildTokens(field);
    InfoToken* t = field->tokens;
    // Stops on the separator without moving past it, so every later call also returns 0 until
    // infoTokenSkip.
    if (!t || t->kind == 0) return 0;
    if (text) *text = t->text;
    if (entity) *entity = t->entity;
    // Advances the cursor; the kind returned is nonzero while tokens remain.
    field->tokens = t->next;
    return t->kind;
}

// Moves the cursor past the next separator; at the end of the group this goes back to its first
// token.
void infoTokenSkip(InfoField* field) {
    if (!field || !field->tokens) return;
    InfoToken* t = field->tokens;
    while (t->kind != 0) t = t->next;
    field->tokens = t->next;
}

int infoFieldHasTokens(InfoField* field) {
    if (!field) return 0;
    // May run the build callback; a field whose builder added nothing reports 0.
    buildTokens(field);
    return field->tokens ? 1 : 0;
}

// --- Views

void infoBindKinds(const char* kinds, InfoFetch builder) {
    // Only queued here; the kind text is parsed on a later view lookup once kind profiles exist.
    if (!kinds || !builder) return;
    registry().pendingBindings.emplace_back(kinds, builder);
}

// Also enters waiting bindings when kinds are now known.
int infoViewHasKind(KdbEntity* entity) { return builderOf(entity) ? 1 : 0; }

InfoView* infoView(KdbEntity* entity) {
    InfoFetch builder = builderOf(entity);
    // No view for entities whose kind has no bound builder.
    if (!builder) return nullptr;
    auto* view = new InfoView;
    // The root has no section and fetches its children, usually sections, through the kind's
    // builder.
    view->root = infoField(nullptr, builder, nullptr);
    // Set by hand because infoField takes the view only from a parent, and fields made later under
    // this root inherit it.
    view->root->view = view;
    view->root->entity = entity;
    return view;
}

int infoViewChildren(InfoView* view, InfoField*** children) {
    if (!view) {
        if (children) *children = nullptr;
        return 0;
    }
    return infoFieldChildren(view->root, children);
}

// Identical to infoViewChildren: the root's children are the view's sections.
int infoViewSections(InfoView* view, InfoField*** sections) {
    return infoViewChildren(view, sections);
}

int infoViewEntityRefs(InfoField* field, KdbEntity* entity, KdbReference*** list) {
    KdbReference** refs = nullptr;
    // Shares the view cache with infoFieldEntityRefs, so a list is fetched once per entity per
    // view; the count excludes the terminator.
    if (field && field->view && entity) refs = cachedRefs(field->view->entityRefs, entity, false);
    if (list) *list = refs;
    int n = 0;
    if (refs)
        while (refs[n]) ++n;
    return n;
}

void infoViewDestroy(InfoView* view) {
    if (!view) return;
    // Fields are freed before the cached lists they borrow; the lists are freed next.
    infoFieldFree(view->root);
    for (auto& entry : view->entityRefs) kdbListReferenceFree(entry.second);
    for (auto& entry : view->fileRefs) kdbListReferenceFree(entry.second);
    delete view;
}
