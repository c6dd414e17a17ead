// The macro-expansion store: what it keeps, its encoded section and the
// lookup of the expansion nearest to a position.
#include "kdb/model/kdb_macro.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(KdbMacroTest, SectionHoldsEachTextOnceAndDecodesBack) {
    MacroExpStore* store = nullptr;
    store = macroExpAdd(store, "MIN", "((a)<(b)?(a):(b))", 3, 4);
    store = macroExpAdd(store, "SMALLER", "((a)<(b)?(a):(b))", 300, 2);
    store = macroExpAdd(store, "MIN", nullptr, 5, 70000);
    store = macroExpAdd(store, nullptr, "ignored", 1, 1);
    ASSERT_EQ(store->count, 3u);
    ASSERT_EQ(store->texts.size(), 1u) << "the same text used by two macros is kept once";
    const uint32_t textBytes = store->textBytes, nameBytes = store->nameBytes;

    std::vector<uint8_t> section;
    macroExpEncode(store, section);   // frees the store
    // count width 1 (two uses of MIN), line width 2, column width 3, text
    // references of width 1.
    ASSERT_EQ(section.size(), textBytes + nameBytes + 1 * 2 + (2 + 3 + 1) * 3 + 7);
    EXPECT_EQ(section[0], 1);
    EXPECT_EQ(section[1], 2);
    EXPECT_EQ(section[2], 3);

    MacroExpStore* back = macroExpDecode(section.data(), static_cast<uint32_t>(section.size()));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->count, 3u);
    EXPECT_EQ(back->texts.size(), 1u);
    const MacroExpName& min = back->names.at("MIN");
    ASSERT_EQ(min.expansions.size(), 2u);
    EXPECT_EQ(min.expansions[0].line, 3u);
    EXPECT_EQ(min.expansions[0].text->text, "((a)<(b)?(a):(b))");
    EXPECT_EQ(min.expansions[1].column, 70000u);
    EXPECT_EQ(min.expansions[1].text, nullptr);
    EXPECT_EQ(back->names.at("SMALLER").expansions[0].text, min.expansions[0].text);
    macroExpStoreFree(back);
}

TEST(KdbMacroTest, EmptyAndDamagedSections) {
    std::vector<uint8_t> section;
    macroExpEncode(nullptr, section);
    EXPECT_TRUE(section.empty());
    macroExpEncode(macroExpStoreInit(), section);
    EXPECT_TRUE(section.empty()) << "a store without expansions has no section";
    bool corrupt = true;
    EXPECT_EQ(macroExpDecode(nullptr, 0, &corrupt), nullptr);
    EXPECT_FALSE(corrupt);

    MacroExpStore* store = macroExpAdd(nullptr, "M", "text", 1, 1);
    macroExpEncode(store, section);
    struct Case {
        const char* name;
        size_t at;
        uint8_t value;
    };
    const Case cases[] = {
        {"count width 0", 0, 0},
        {"line width 9", 1, 9},
        {"text area past the end", 6, 0xF0},
        {"text reference past the area", section.size() - 1, 0x7F},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> damaged = section;
        damaged[c.at] = c.value;
        EXPECT_EQ(macroExpDecode(damaged.data(), static_cast<uint32_t>(damaged.size()), &corrupt), nullptr);
        EXPECT_TRUE(corrupt);
    }
    // Cut inside the text area or inside the name entry (a cut right after
    // the text area leaves a valid section without names).
    for (size_t cut = 8; cut < section.size(); ++cut) {
        if (cut == 7 + 5)
            continue;
        MacroExpStore* partial = macroExpDecode(section.data(), static_cast<uint32_t>(cut), &corrupt);
        EXPECT_EQ(partial, nullptr) << "cut at " << cut;
        macroExpStoreFree(partial);
    }
}

TEST(KdbMacroTest, NearestExpansionOnTheLine) {
    MacroExpStore* store = nullptr;
    store = macroExpAdd(store, "ABS", "a", 10, 20);   // name spans columns 20-22
    store = macroExpAdd(store, "ABS", "b", 10, 40);
    store = macroExpAdd(store, "ABS", "c", 11, 30);
    struct Case {
        int line, column;
        const char* text;   // null: none found
    };
    const Case cases[] = {
        {10, 21, "a"},   // inside the first name
        {10, 23, "a"},   // just after the name still counts as inside
        {10, 24, "a"},   // beyond: 4 from the first, 16 before the second
        {10, 35, "b"},   // 5 before the second, 15 beyond the first
        {10, 30, "a"},   // equally far (10): the first one wins
        {11, 0, "c"},
        {12, 30, nullptr},   // no expansion on that line
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.line) + ":" + std::to_string(c.column));
        const MacroExpansion* found = macroExpFind(store, "ABS", c.line, c.column);
        if (!c.text) {
            EXPECT_EQ(found, nullptr);
            continue;
        }
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->text->text, c.text);
    }
    EXPECT_EQ(macroExpFind(store, "NONE", 10, 20), nullptr);
    macroExpStoreFree(store);
}

}  // namespace
