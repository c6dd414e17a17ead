// The information-field engine on its own: sections and their options,
// fields with lazily computed children and tokens, option propagation, and
// the list helpers. Each test registers sections under its own language tag,
// since the registry lives for the whole process.
#include "kdb/model/kdb_info.h"

#include <gtest/gtest.h>

#include <strings.h>

#include <string>
#include <vector>

#include "util/containers/ls.h"
#include "util/memory/mem.h"

namespace {

// Copies the first count strings of list; count comes from the caller and no terminator is read.
std::vector<std::string> names(char** list, int count) {
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) out.emplace_back(list[i]);
    return out;
}

// Options of a section with their default texts ("on"/"off" for switches).
std::vector<std::string> optionsWithDefaults(const std::string& fullName) {
    // Each entry reads "Option=Default". Choice options give their default text; a switch has no
    // text, so a nonzero default index prints "on" and zero prints "off".
    char** options = nullptr;
    int n = infoSectionOptions(fullName.c_str(), &options);
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i) {
        const char* text = nullptr;
        int index = -1;
        infoSectionOptionDefaultText(fullName.c_str(), options[i], &text);
        infoSectionOptionDefault(fullName.c_str(), options[i], &index);
        out.push_back(std::string(options[i]) + "=" + (text ? text : index ? "on" : "off"));
    }
    return out;
}

// Each case uses a fresh title under "T1", so the process-wide registry never sees a duplicate.
// The flag word alone decides which options appear and in what order.
TEST(InfoSection, FlagWordsGiveOptionsInOrderWithDefaults) {
    struct Case {
        int flags;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {0x8820, {"Reference=Simple", "Sort=Reference", "Defn File=Short"}},
        {0x4042AA,
         {"Fullname=off", "Parameter=off", "Reference=Simple", "Return Type=off", "Sort=Name",
          "Defn File=None", "Filename=Short"}},
        {0x44041A,
         {"Fullname=off", "Parameter=off", "Reference=Full", "Sort=File", "Inactive=on",
          "Filename=Short"}},
        {0x1 | 0x1000 | 0x100000 | 0x40, {"Fullname=on", "Return Type=on", "Type=on", "Dot Ref=on"}},
        // Several bits of one group: the first listed bit decides.
        {0x600 | 0x18000 | 0x1800000 | 0xC000000,
         {"Sort=Name", "Defn File=Short", "Filename=Long", "Value=Hexadecimal"}},
        {0x1000000 | 0x10000000, {"Filename=Relative", "Value=None"}},
        {0x2000000 | 0x20000 | 0x80000, {"Defn File=Relative", "Inactive=off", "Value=Decimal"}},
        {0, {}},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string title = "Flags " + std::to_string(n++);
        // Sections are found by their full name, the language tag and the title joined by a space,
        // as in "T1 Flags 0".
        InfoSection* s = infoSectionRegister("T1", title.c_str(), c.flags, 1, 0, 0);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(infoSectionLookup(("T1 " + title).c_str()), s);
        EXPECT_EQ(optionsWithDefaults("T1 " + title), c.expected) << std::hex << c.flags;
    }
}

TEST(InfoSection, LookupsSettersAndDuplicates) {
    InfoSection* first = infoSectionRegister("T2", "Calls", 0x8820, 1, 1, 1);
    // Re-registering with a different letter case returns the first section, and the new flag word
    // is not applied, so three options remain.
    EXPECT_EQ(infoSectionRegister("t2", "CALLS", 0x1, 0, 0, 0), first) << "first stays";
    // The full-name lookup ignores letter case.
    EXPECT_EQ(infoSectionLookup("t2 calls"), first);
    EXPECT_EQ(infoSectionEnabled("T2 Calls"), 1);
    EXPECT_EQ(infoSectionOptions("T2 Calls", nullptr), 3);

    // infoSectionIs accepts the short title or the full name, in any case; an unregistered section
    // always answers false.
    EXPECT_TRUE(infoSectionIs("T2 Calls", "calls"));
    EXPECT_TRUE(infoSectionIs("T2 Calls", "T2 CALLS"));
    EXPECT_FALSE(infoSectionIs("T2 Calls", "Called By"));
    EXPECT_FALSE(infoSectionIs("T2 Nothing", "Nothing"));

    EXPECT_EQ(infoSectionLevel("T2 Calls"), 1);
    infoSectionSetLevel("T2 Calls", 0);
    EXPECT_EQ(infoSectionLevel("T2 Calls"), 0);

    char** choices = nullptr;
    // Sort offers four choices in this order. A switch such as Fullname, or an unknown section,
    // answers -1 instead of a count.
    ASSERT_EQ(infoSectionOptionChoices("T2 Calls", "Sort", &choices), 4);
    EXPECT_EQ(names(choices, 4), (std::vector<std::string>{"None", "Name", "File", "Reference"}));
    EXPECT_EQ(infoSectionOptionChoices("T2 Calls", "Fullname", &choices), -1);
    EXPECT_EQ(infoSectionOptionChoices("T2 Nothing", "Sort", &choices), -1);
    EXPECT_EQ(infoSectionOptions("T2 Nothing", nullptr), -1);

    const char* text = nullptr;
    // The text is matched without regard to case and reads back in the choice's own spelling,
    // "File".
    infoSectionSetOptionDefaultText("T2 Calls", "Sort", "file");
    infoSectionOptionDefaultText("T2 Calls", "Sort", &text);
    EXPECT_STREQ(text, "File");
    infoSectionSetOptionDefaultText("T2 Calls", "Sort", "Sideways");  // unknown: no change
    infoSectionSetOptionDefault("T2 Calls", "Sort", 9);               // out of range: no change
    infoSectionOptionDefaultText("T2 Calls", "Sort", &text);
    EXPECT_STREQ(text, "File");
    // Index 1 is "Name" in the choice order checked above.
    infoSectionSetOptionDefault("T2 Calls", "Sort", 1);
    int index = 0;
    infoSectionOptionDefault("T2 Calls", "Sort", &index);
    EXPECT_EQ(index, 1);
    // Value is not among this section's options, so the index is set to -1.
    infoSectionOptionDefault("T2 Calls", "Value", &index);
    EXPECT_EQ(index, -1);

    // A field made after a default changed starts with the new default.
    InfoField* f = infoFieldSection("T2 Calls", nullptr, nullptr);
    // The new field starts from the section's current Sort default, index 1, which is
    // INFO_SORT_NAME.
    EXPECT_EQ(infoOptionSort(f), INFO_SORT_NAME);
    EXPECT_EQ(infoFieldLevel(f), 1);
    infoFieldFree(f);
}

// The header list covers every section registered by any test in the process. So only the "T3 "
// entries are compared, while the whole list is checked to be sorted by strcasecmp and
// NULL-terminated at count.
TEST(InfoSection, HeaderListIsSortedWithoutRegardToCase) {
    infoSectionRegister("T3", "beta", 0, 1, 0, 0);
    infoSectionRegister("T3", "Alpha", 0, 1, 0, 0);
    char** headers = nullptr;
    int count = 0;
    infoHeaderList(&headers, &count);
    std::vector<std::string> mine;
    for (int i = 0; i < count; ++i)
        if (std::string(headers[i]).rfind("T3 ", 0) == 0) mine.emplace_back(headers[i]);
    EXPECT_EQ(mine, (std::vector<std::string>{"T3 Alpha", "T3 beta"}));
    for (int i = 1; i < count; ++i) EXPECT_LE(strcasecmp(headers[i - 1], headers[i]), 0);
    EXPECT_EQ(headers[count], nullptr);
}

// Fetch callback: two anonymous entries; counts its runs.
int fetchRuns = 0;
// Builds the children through an Ls list; the NULL add is skipped, so the converted array holds
// two fields.
InfoField** twoEntries(InfoField* field) {
    ++fetchRuns;
    Ls* list = nullptr;
    infoFieldsAdd(&list, infoField(field, nullptr, nullptr));
    infoFieldsAdd(&list, nullptr);  // ignored
    infoFieldsAdd(&list, infoField(field, nullptr, nullptr));
    return infoFieldsList(list);
}

TEST(InfoField, OptionsReachAnonymousDescendantsAndRefetch) {
    infoSectionRegister("T4", "Calls", 0x4042AA, 1, 0, 1);
    InfoField* section = infoFieldSection("T4 Calls", nullptr, twoEntries);
    fetchRuns = 0;
    InfoField** children = nullptr;
    // fetchRuns is reset after infoFieldSection, so it counts only fetches made by
    // infoFieldChildren; the second call reuses the cached array.
    ASSERT_EQ(infoFieldChildren(section, &children), 2);
    ASSERT_EQ(infoFieldChildren(section, &children), 2);
    EXPECT_EQ(fetchRuns, 1) << "children are computed once";
    // The anonymous children answer with the section's options, whose defaults for this flag word
    // match the second case of the first test.
    EXPECT_EQ(infoOptionSort(children[0]), INFO_SORT_NAME);
    EXPECT_EQ(infoOptionFullname(children[0]), 0);
    EXPECT_EQ(infoOptionReferenceFull(children[0]), 0);
    EXPECT_EQ(infoOptionDefnFile(children[0]), INFO_DEFNFILE_NONE);
    EXPECT_EQ(infoOptionFilename(children[0]), INFO_FILENAME_SHORT);
    EXPECT_EQ(infoFieldExpandable(children[0], 1), 1) << "recursive value of the section";

    // An accepted option change throws the children away, so the next infoFieldChildren call
    // fetches again.
    infoFieldSetOptionText(section, "Sort", "File");
    ASSERT_EQ(infoFieldChildren(section, &children), 2);
    EXPECT_EQ(fetchRuns, 2) << "an option change discards the children";
    EXPECT_EQ(infoOptionSort(children[1]), INFO_SORT_FILE);
    const char* text = nullptr;
    infoFieldOptionText(section, "Sort", &text);
    EXPECT_STREQ(text, "File");

    infoFieldSetOption(section, "Fullname", 1);
    infoFieldChildren(section, &children);
    EXPECT_EQ(infoOptionFullname(children[0]), 1);
    EXPECT_EQ(fetchRuns, 3);
    infoFieldSetOption(section, "Fullname", 5);        // not a value of the option
    infoFieldSetOptionText(section, "Sort", "Upward");  // not a choice
    infoFieldChildren(section, &children);
    EXPECT_EQ(fetchRuns, 3) << "rejected changes keep the children";

    int value = 0;
    // The option getters by name give -1 on an anonymous child, although the typed getters such as
    // infoOptionSort still answer through the section.
    infoFieldOption(children[0], "Sort", &value);
    EXPECT_EQ(value, -1) << "an anonymous field has no options of its own";
    EXPECT_EQ(infoFieldOptions(children[0], nullptr), -1);
    // The section reports the seven options that its flag word gives.
    EXPECT_EQ(infoFieldOptions(section, nullptr), 7);

    // Nobody declares these: the absent answers.
    EXPECT_EQ(infoOptionValue(children[0]), INFO_VALUE_NONE);
    // Options the section never declares, and a NULL field, give fixed answers: none, 0, none,
    // short.
    EXPECT_EQ(infoOptionInactive(children[0]), 0);
    EXPECT_EQ(infoOptionSort(nullptr), INFO_SORT_NONE);
    EXPECT_EQ(infoOptionFilename(nullptr), INFO_FILENAME_SHORT);

    EXPECT_STREQ(infoFieldSectionTitle(children[0]), "T4 Calls");
    EXPECT_EQ(infoFieldSectionName(children[0]), nullptr);
    EXPECT_STREQ(infoFieldSectionShortTitle(section), "Calls");
    infoFieldFree(section);
}

// Token builder: one group of two tokens; counts its runs.
int buildRuns = 0;
// The second token keeps only its first 6 characters, "main.c".
void buildTwo(InfoField* field) {
    ++buildRuns;
    infoTokenAdd(field, 7, "Defined in: ", nullptr);
    infoTokenAddN(field, 1, "main.c trailing", 6, nullptr);
}

TEST(InfoField, TokensComeInInsertionOrderAndRewind) {
    InfoField* f = infoField(nullptr, nullptr, nullptr);
    const char* text = nullptr;
    // The pointer is only stored and compared, never dereferenced.
    KdbEntity* entity = reinterpret_cast<KdbEntity*>(&text);  // any address will do
    EXPECT_EQ(infoTokenNext(f, &text, nullptr), 0) << "no tokens";
    infoTokenAdd(f, 6, "a", nullptr);
    infoTokenAdd(f, 1, "b", entity);
    infoTokenAddN(f, 8, nullptr, 3, nullptr);
    std::vector<std::pair<int, std::string>> seen;
    KdbEntity* got = nullptr;
    // Iteration ends when the kind is 0; only the entity of the kind-1 token is checked.
    for (int kind; (kind = infoTokenNext(f, &text, &got)) != 0;) {
        seen.emplace_back(kind, text ? text : "<none>");
        if (kind == 1) {
            EXPECT_EQ(got, entity);
        }
    }
    EXPECT_EQ(seen, (std::vector<std::pair<int, std::string>>{{6, "a"}, {1, "b"}, {8, "<none>"}}));
    EXPECT_EQ(infoTokenNext(f, &text, &got), 0) << "stays at the end";
    infoTokenSkip(f);
    EXPECT_EQ(infoTokenNext(f, &text, &got), 6) << "skip rewinds to the first token";
    EXPECT_STREQ(text, "a");
    infoFieldFree(f);

    infoSectionRegister("T5", "Defined In", 2, 1, 0, 0);
    buildRuns = 0;
    // infoFieldHasTokens triggers the builder, and the later reads reuse that build, so buildRuns
    // stays at 1.
    InfoField* lazy = infoFieldLazy("T5 Defined In", nullptr, buildTwo);
    EXPECT_EQ(infoFieldHasTokens(lazy), 1);
    EXPECT_EQ(infoTokenNext(lazy, &text, nullptr), 7);
    EXPECT_EQ(infoTokenNext(lazy, &text, nullptr), 1);
    EXPECT_STREQ(text, "main.c");
    EXPECT_EQ(infoTokenNext(lazy, &text, nullptr), 0);
    EXPECT_EQ(buildRuns, 1);
    // Changing an option discards the built tokens; the next read runs the builder again.
    infoFieldSetOption(lazy, "Fullname", 1);  // tokens are built again
    EXPECT_EQ(infoTokenNext(lazy, &text, nullptr), 7);
    EXPECT_EQ(buildRuns, 2);
    infoFieldFree(lazy);

    // A builder that adds nothing runs once.
    InfoField* empty = infoFieldLazy("T5 Defined In", nullptr, [](InfoField*) { ++buildRuns; });
    // The count is reset after infoFieldLazy, so it covers only the reads: an empty result is
    // still remembered, and the builder runs once for both calls.
    buildRuns = 0;
    EXPECT_EQ(infoFieldHasTokens(empty), 0);
    EXPECT_EQ(infoTokenNext(empty, &text, nullptr), 0);
    EXPECT_EQ(buildRuns, 1);
    infoFieldFree(empty);
}

// Its address serves as a second distinct entity pointer; it also counts calls of the user-data
// free callback.
int freedData = 0;

TEST(InfoField, ContextChildrenListsAndFreeing) {
    int marker = 0;
    auto* e = reinterpret_cast<KdbEntity*>(&marker);
    auto* file = reinterpret_cast<KdbEntity*>(&freedData);
    InfoField* root = infoField(nullptr, nullptr, nullptr);
    infoFieldSetEntity(root, e);
    InfoField* entry = infoFieldChild(root);
    // The context is stored while the entry still has its default style.
    infoFieldSetContext(entry, file, e, e, 519, 12, 3, e);

    int kind = -1, line = -1, column = -1;
    KdbEntity *entity = e, *where = e, *target = e;
    infoFieldGetContext(entry, &kind, &entity, &where, &line, &column, &target);
    // Until the style is 1, the getter reports zero and NULL for every output, though the values
    // were set.
    EXPECT_EQ(kind, 0);
    EXPECT_EQ(entity, nullptr);
    EXPECT_EQ(where, nullptr);
    EXPECT_EQ(target, nullptr);
    EXPECT_EQ(line + column, 0) << "only style 1 entries carry a location";
    infoFieldSetStyle(entry, 1);
    infoFieldGetContext(entry, &kind, &entity, &where, &line, &column, &target);
    EXPECT_EQ(kind, 519);
    EXPECT_EQ(where, file);
    EXPECT_EQ(line, 12);
    EXPECT_EQ(column, 3);
    EXPECT_EQ(target, e);
    EXPECT_EQ(infoFieldContext(entry), file);
    EXPECT_EQ(infoFieldContextInt(entry), 12);

    EXPECT_EQ(infoFieldEntity(entry, 0), nullptr);
    EXPECT_EQ(infoFieldEntity(entry, 1), e);
    EXPECT_TRUE(infoFieldHasEntity(entry, e));
    EXPECT_FALSE(infoFieldHasEntity(entry, file));
    EXPECT_EQ(infoFieldParent(entry), root);

    InfoField** children = nullptr;
    EXPECT_EQ(infoFieldChildren(root, &children), 1);
    // The root is expandable because infoFieldChild gave it one child.
    EXPECT_EQ(infoFieldExpandable(root, 0), 1);
    // Flags accumulate by OR: 1 | 4 = 5.
    infoFieldAddFlags(entry, 1);
    infoFieldAddFlags(entry, 4);
    EXPECT_EQ(infoFieldUserValue(entry), 5);

    // User data is handed to its free callback with the field.
    freedData = 0;
    // The callback runs when root is freed at the end, bringing freedData to 1. It frees the
    // string with the same "test" tag it was allocated under.
    infoFieldSetUserData(entry, memString("members", "test"), [](void* data) {
        ++freedData;
        memFree(data, "test");
    });

    // Joining and appending arrays.
    InfoField* a = infoField(nullptr, nullptr, nullptr);
    InfoField* b = infoField(nullptr, nullptr, nullptr);
    // Adding to a NULL array makes a one-element array.
    InfoField** one = infoFieldsListAdd(a, nullptr);
    // Joining with NULL on either side returns the other array as it is.
    EXPECT_EQ(infoFieldsJoin(nullptr, one), one);
    EXPECT_EQ(infoFieldsJoin(one, nullptr), one);
    InfoField** joined = infoFieldsJoin(one, infoFieldsListAdd(b, nullptr));
    ASSERT_NE(joined, nullptr);
    EXPECT_EQ(joined[0], a);
    EXPECT_EQ(joined[1], b);
    EXPECT_EQ(joined[2], nullptr);
    EXPECT_EQ(infoFieldsList(nullptr), nullptr);
    infoFieldSetChildren(nullptr, joined);  // frees them

    // infoFieldFree returns NULL, and freeing the root also frees its child entry and that entry's
    // user data.
    EXPECT_EQ(infoFieldFree(root), nullptr);
    EXPECT_EQ(freedData, 1);

    // Everything accepts NULL.
    EXPECT_EQ(infoFieldChildren(nullptr, &children), 0);
    // A NULL field also sets the output array to NULL.
    EXPECT_EQ(children, nullptr);
    EXPECT_EQ(infoFieldEntityRefs(nullptr), nullptr);
    infoTokenAdd(nullptr, 1, "x", nullptr);
    infoFieldSetOption(nullptr, "Sort", 1);
    EXPECT_EQ(infoView(nullptr), nullptr);
    infoViewDestroy(nullptr);
}

}  // namespace
