// The macro-expansion store.
//
// While a C/C++ file is analysed the preprocessor reports each macro use with
// the expanded text; the store keeps them per file, encodes them into the
// macro section of the file's PARSE payload, and answers what a stored file's
// macros expanded to.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct KdbFile;

struct MacroExpText {
    std::string text;
    int64_t offset = -1;   // offset in the encoded text area; -1 until encoded
};

struct MacroExpansion {
    uint32_t line = 0;
    uint32_t column = 0;
    const MacroExpText* text = nullptr;   // null for none
};

struct MacroExpName {
    std::string name;
    std::vector<MacroExpansion> expansions;   // in the order added
};

struct MacroExpStore {
    std::map<std::string, MacroExpName> names;   // case-sensitive order
    std::map<std::string, MacroExpText> texts;   // each distinct text once
    uint32_t nameBytes = 0;    // all names with their NULs
    uint32_t textBytes = 0;    // all texts with their NULs
    uint32_t count = 0;        // expansions
    uint32_t maxLine = 0;
    uint32_t maxColumn = 0;
    uint32_t maxPerName = 0;   // largest number of expansions of one name
};

MacroExpStore* macroExpStoreInit();
void macroExpStoreFree(MacroExpStore* store);

// Adds one expansion (text may be null) and returns the store, made when
// store is null. A null name adds nothing.
MacroExpStore* macroExpAdd(MacroExpStore* store, const char* name, const char* text, int line,
                           int column);

// Writes the macro section into section (empty for a null store) and frees
// the store.
void macroExpEncode(MacroExpStore* store, std::vector<uint8_t>& section);

// Decodes a macro section: null for no section or 7 bytes or less. A section
// whose counts, widths or text references do not fit its size gives null with
// *corrupt set (when given).
MacroExpStore* macroExpDecode(const uint8_t* section, uint32_t size, bool* corrupt = nullptr);

// The macro expansions stored with a file record (Part of its PARSE block);
// null when it has none or its section is damaged. The caller frees it.
MacroExpStore* macroExpStoreOfFile(KdbFile* file);

// One expansion as listed: name, text or null, line, column.
struct MacroExpItem {
    const char* name = nullptr;
    const char* text = nullptr;
    int line = 0;
    int column = 0;
};

// Every expansion stored with the file, names in name order and each name's
// expansions in the order added. The array and its strings belong to the
// module and are replaced by the next call.
int macroExpListFile(KdbFile* file, MacroExpItem** items);

// The expansion of the named macro at exactly line whose column is nearest
// to column (0 inside the name's span): 1 when found, with *text a copy owned
// by the module (replaced by the next lookup), null when the expansion has no
// text.
int macroExpLookupFile(KdbFile* file, const char* name, int line, int column, const char** text);

// The same search on a decoded store.
const MacroExpansion* macroExpFind(const MacroExpStore* store, const char* name, int line,
                                   int column);
