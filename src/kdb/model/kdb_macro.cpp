/*
 * Collects each file's macro expansions, turns them into a compact byte section and reads that
 * section back. Names and texts are kept in maps keyed by content, so each distinct name and text
 * is stored once, and every expansion points at its shared text. While entries are added, the
 * store tracks byte totals and the largest line, column and per-name count; macroExpEncode uses
 * these to choose field widths. The decoder rebuilds a store through the same helpers, so lookups
 * and listings behave the same on a decoded store as on a freshly built one.
 */
#include "kdb/model/kdb_macro.h"

#include "kdb/write/kdb_raw.h"
#include "kdb/store/kdb_rawio.h"

#include <cstring>
#include <memory>
#include <string_view>

namespace {

// Finds or makes the entry for a name; nameBytes grows only for a new name, so adding "MAX" twice
// leaves it at 4 (three characters plus the NUL).
MacroExpName& NameEntry(MacroExpStore& store, std::string_view name) {
    auto found = store.names.find(std::string(name));
    if (found != store.names.end())
        return found->second;
    store.nameBytes += static_cast<uint32_t>(name.size()) + 1;
    MacroExpName& entry = store.names[std::string(name)];
    entry.name = std::string(name);
    return entry;
}

// Gives the single shared record for a text; the pointer stays valid because std::map nodes do not
// move when other texts are inserted.
const MacroExpText* TextEntry(MacroExpStore& store, std::string_view text) {
    auto found = store.texts.find(std::string(text));
    if (found != store.texts.end())
        return &found->second;
    store.textBytes += static_cast<uint32_t>(text.size()) + 1;
    MacroExpText& entry = store.texts[std::string(text)];
    entry.text = std::string(text);
    return &entry;
}

// Besides appending, keeps count, maxLine, maxColumn and maxPerName current; macroExpEncode sizes
// its fields from these maxima.
void AddExpansion(MacroExpStore& store, MacroExpName& name, const MacroExpText* text,
                  uint32_t line, uint32_t column) {
    name.expansions.push_back({line, column, text});
    store.count++;
    if (line > store.maxLine) store.maxLine = line;
    if (column > store.maxColumn) store.maxColumn = column;
    uint32_t perName = static_cast<uint32_t>(name.expansions.size());
    if (perName > store.maxPerName) store.maxPerName = perName;
}

}  // namespace

MacroExpStore* macroExpStoreInit() {
    return new MacroExpStore();
}

void macroExpStoreFree(MacroExpStore* store) {
    delete store;
}

// Lines and columns are stored as uint32_t, and a null text is recorded as an expansion without
// text rather than being dropped.
MacroExpStore* macroExpAdd(MacroExpStore* store, const char* name, const char* text, int line,
                           int column) {
    if (!store)
        store = macroExpStoreInit();
    if (!name)
        return store;
    MacroExpName& entry = NameEntry(*store, name);
    const MacroExpText* stored = text ? TextEntry(*store, text) : nullptr;
    AddExpansion(*store, entry, stored, static_cast<uint32_t>(line), static_cast<uint32_t>(column));
    return store;
}

// Layout: three one-byte widths, a four-byte text-area size, every distinct text NUL-terminated,
// then for each name its NUL-terminated name, its expansion count and one line, column and text
// reference per expansion.
void macroExpEncode(MacroExpStore* store, std::vector<uint8_t>& section) {
    section.clear();
    // The store is owned from here on, so it is freed even when nothing is written.
    std::unique_ptr<MacroExpStore> owned(store);
    if (!store || store->count == 0)
        return;
    const int countWidth = kdbio::Width(store->maxPerName);
    const int lineWidth = kdbio::Width(store->maxLine);
    const int columnWidth = kdbio::Width(store->maxColumn);
    const uint32_t textSize = store->textBytes;
    // The reference width is not written into the section; the decoder derives it from the stored
    // text size in the same way, so both sides must keep using textSize + 1.
    const int refWidth = kdbio::Width(textSize + 1);

    kdbio::Writer out(section);
    out.Int(countWidth, 1);
    out.Int(lineWidth, 1);
    out.Int(columnWidth, 1);
    out.Int(textSize, 4);
    uint32_t offset = 0;
    // Offsets are assigned here in map order, so each text's offset is known before any name
    // writes a reference to it.
    for (auto& [key, text] : store->texts) {
        text.offset = offset;
        out.CString(text.text);
        offset += static_cast<uint32_t>(text.text.size()) + 1;
    }
    for (const auto& [key, name] : store->names) {
        out.CString(name.name);
        out.Int(static_cast<uint32_t>(name.expansions.size()), countWidth);
        for (const MacroExpansion& expansion : name.expansions) {
            out.Int(expansion.line, lineWidth);
            out.Int(expansion.column, columnWidth);
            // References are offset + 1 so that 0 can mean no text; a text at offset 0 is written
            // as 1.
            out.Int(expansion.text ? static_cast<uint32_t>(expansion.text->offset) + 1 : 0, refWidth);
        }
    }
}

// A section holding only the seven-byte header carries no names, so it is treated the same as no
// section and does not set *corrupt.
MacroExpStore* macroExpDecode(const uint8_t* section, uint32_t size, bool* corrupt) {
    if (corrupt)
        *corrupt = false;
    if (!section || size <= 7)
        return nullptr;
    auto fail = [corrupt]() -> MacroExpStore* {
        if (corrupt)
            *corrupt = true;
        return nullptr;
    };
    kdbio::Reader in(section, size);
    uint32_t countWidth = 0, lineWidth = 0, columnWidth = 0, textSize = 0;
    in.Int(1, countWidth);
    in.Int(1, lineWidth);
    in.Int(1, columnWidth);
    in.Int(4, textSize);
    // Each width must pass ValidWidth, and the text area must fit in the bytes that remain, before
    // any entry is read.
    if (!kdbio::ValidWidth(countWidth) || !kdbio::ValidWidth(lineWidth) ||
        !kdbio::ValidWidth(columnWidth) || textSize > in.Left())
        return fail();
    const uint8_t* textArea = in.Here();
    const int refWidth = kdbio::Width(textSize + 1);
    in.Skip(textSize);

    auto store = std::make_unique<MacroExpStore>();
    // Name records run to the end of the section; a truncated record ends decoding with the
    // corrupt flag rather than a partial store.
    while (in.Left() > 0) {
        std::string_view name;
        uint32_t count = 0;
        if (!in.CString(name) || !in.Int(countWidth, count))
            return fail();
        // A name that appears twice in the section is merged into one entry, and its expansions
        // are appended in section order.
        MacroExpName& entry = NameEntry(*store, name);
        for (uint32_t i = 0; i < count; ++i) {
            uint32_t line = 0, column = 0, ref = 0;
            if (!in.Int(lineWidth, line) || !in.Int(columnWidth, column) || !in.Int(refWidth, ref))
                return fail();
            const MacroExpText* text = nullptr;
            if (ref != 0) {
                std::string_view value;
                // ref - 1 undoes the encoder's + 1; StringAt must find a string inside the text
                // area at that offset, or the section counts as damaged.
                if (!kdbio::StringAt(textArea, textSize, ref - 1, value))
                    return fail();
                // Texts are interned again by content, so the decoded texts keep offset -1 until
                // they are encoded again.
                text = TextEntry(*store, value);
            }
            AddExpansion(*store, entry, text, line, column);
        }
    }
    return store.release();
}

// Only expansions on exactly the given line count. Distance is 0 from the start column through
// start + name length; before that span it is measured back from the start, and after it forward
// from the start.
const MacroExpansion* macroExpFind(const MacroExpStore* store, const char* name, int line,
                                   int column) {
    if (!store || !name)
        return nullptr;
    auto found = store->names.find(name);
    if (found == store->names.end())
        return nullptr;
    const int64_t nameLength = static_cast<int64_t>(std::strlen(name));
    const MacroExpansion* best = nullptr;
    int64_t bestDistance = 0;
    for (const MacroExpansion& expansion : found->second.expansions) {
        if (static_cast<int>(expansion.line) != line)
            continue;
        // Example: "MAX" at column 10 gives distance 0 for columns 10 to 13, 2 for column 8 and 4
        // for column 14.
        const int64_t start = static_cast<int32_t>(expansion.column);
        int64_t distance = 0;
        if (column < start)
            distance = start - column;
        else if (column > start + nameLength)
            distance = column - start;
        // The strict comparison keeps the earliest added expansion on ties, and a distance of 0
        // ends the search.
        if (!best || distance < bestDistance) {
            best = &expansion;
            bestDistance = distance;
            if (distance == 0)
                break;
        }
    }
    return best;
}

// The decoded store is newly allocated on each call; a damaged section yields null, the same as a
// missing one.
MacroExpStore* macroExpStoreOfFile(KdbFile* file) {
    const uint8_t* section = nullptr;
    uint32_t size = 0;
    if (!file || !kdb_rMacroSection(file, &section, &size))
        return nullptr;
    return macroExpDecode(section, size);
}

namespace {
// Results handed out by the list and lookup; replaced by the next call.
std::vector<MacroExpItem> listItems;
// Owns the name and text copies that listItems points into.
std::vector<std::string> listStrings;
std::string lookupText;
}  // namespace

// The file is decoded on every call and the store is freed before returning; only the copies in
// listStrings outlive it.
int macroExpListFile(KdbFile* file, MacroExpItem** items) {
    listItems.clear();
    listStrings.clear();
    if (items)
        *items = nullptr;
    std::unique_ptr<MacroExpStore> store(macroExpStoreOfFile(file));
    if (!store)
        return 0;
    // Strings are kept in a separate vector sized up front so the item
    // pointers into it stay valid.
    size_t strings = 0;
    for (const auto& [key, name] : store->names)
        strings += 1 + name.expansions.size();
    listStrings.reserve(strings);
    for (const auto& [key, name] : store->names) {
        listStrings.push_back(name.name);
        const char* nameText = listStrings.back().c_str();
        for (const MacroExpansion& expansion : name.expansions) {
            const char* text = nullptr;
            if (expansion.text) {
                listStrings.push_back(expansion.text->text);
                text = listStrings.back().c_str();
            }
            listItems.push_back({nameText, text, static_cast<int>(expansion.line),
                                 static_cast<int>(expansion.column)});
        }
    }
    if (items)
        *items = listItems.data();
    return static_cast<int>(listItems.size());
}

// A found expansion without text returns 1 with *text left null; the text is copied into
// lookupText because the decoded store is freed on return.
int macroExpLookupFile(KdbFile* file, const char* name, int line, int column, const char** text) {
    if (text)
        *text = nullptr;
    std::unique_ptr<MacroExpStore> store(macroExpStoreOfFile(file));
    const MacroExpansion* found = macroExpFind(store.get(), name, line, column);
    if (!found)
        return 0;
    if (found->text && text) {
        lookupText = found->text->text;
        *text = lookupText.c_str();
    }
    return 1;
}
