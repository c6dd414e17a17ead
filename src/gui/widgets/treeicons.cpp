/*
 * Builds the tree icons as bitmaps looked up by name. Each icon is an XPM image in a static string
 * array, and a fixed table pairs each name with its array. treeIconResource scans that table and
 * turns the first exact match into a wxBitmap. A null name or a name not in the table gives a
 * default-constructed, invalid bitmap, so a caller can test the result with IsOk. To add an icon,
 * add its array here and a row to the table.
 */
#include "gui/widgets/treeicons.h"

#include <cstring>

#include <wx/image.h>

namespace {

// 16 by 16 pictures of the file and check trees' icons.
const char* const xpm_tree_file_open[] = {
    "16 16 4 1",
    "  c None",
    "k c #000000",
    "o c #C0C000",
    "y c #FFFF00",
    "                ",
    "                ",
    "                ",
    " kkkkkk         ",
    " k     kkkkkkkk ",
    " kyyyyyyyyyyyyk ",
    " kyyyyyyyyyyyyk ",
    " kyykkkkkkkkkkkk",
    " kyykoooooooook ",
    " kyykoooooooook ",
    " kyykoooooooook ",
    " kykyoooooooook ",
    " kykyoooooooook ",
    " kkkkkkkkkkkkkk ",
    "                ",
    "                "};

const char* const xpm_tree_file_closed[] = {
    "16 16 3 1",
    "  c None",
    "k c #000000",
    "y c #FFFF00",
    "                ",
    "                ",
    "                ",
    " kkkkkk         ",
    " k     kkkkkkkk ",
    " kyyyyyyyyyyyyk ",
    " kyyyyyyyyyyyyk ",
    " kyyyyyyyyyyyyk ",
    " kyyyyyyyyyyyyk ",
    " kyyyyyyyyyyyyk ",
    " kyyyyyyyyyyyyk ",
    " kyyyyyyyyyyyyk ",
    " kyyyyyyyyyyyyk ",
    " kkkkkkkkkkkkkk ",
    "                ",
    "                "};

const char* const xpm_tree_file_file[] = {
    "16 16 3 1",
    "  c None",
    "k c #000000",
    "w c #FFFFFF",
    "                ",
    "   kkkkkkkkkk   ",
    "   kwwwwwwwwk   ",
    "   kwwwwwwwwk   ",
    "   kwkkkkkkwk   ",
    "   kwwwwwwwwk   ",
    "   kwkkkkkkwk   ",
    "   kwwwwwwwwk   ",
    "   kwkkkkkkwk   ",
    "   kwwwwwwwwk   ",
    "   kwkkkkkkwk   ",
    "   kwwwwwwwwk   ",
    "   kwkkkkkkwk   ",
    "   kwwwwwwwwk   ",
    "   kkkkkkkkkk   ",
    "                "};

const char* const xpm_tree_file_on[] = {
    "16 16 3 1",
    "  c None",
    "k c #000000",
    "w c #FFFFFF",
    "                ",
    "                ",
    "  kkkkkkkkkkkk  ",
    "  kwwwwwwwwwwk  ",
    "  kwkwwwwwwkwk  ",
    "  kwwkwwwwkwwk  ",
    "  kwwwkwwkwwwk  ",
    "  kwwwwkkwwwwk  ",
    "  kwwwwkkwwwwk  ",
    "  kwwwkwwkwwwk  ",
    "  kwwkwwwwkwwk  ",
    "  kwkwwwwwwkwk  ",
    "  kwwwwwwwwwwk  ",
    "  kkkkkkkkkkkk  ",
    "                ",
    "                "};

const char* const xpm_tree_file_on_lock[] = {
    "16 16 2 1",
    "  c None",
    "k c #000000",
    "                ",
    "      kkkk      ",
    "     k    k     ",
    "     k    k     ",
    "     k    k     ",
    "     k    k     ",
    "     k    k     ",
    "   kkkkkkkkkk   ",
    "   k        k   ",
    "   k        k   ",
    "   k   kk   k   ",
    "   k   kk   k   ",
    "   k        k   ",
    "   k        k   ",
    "   kkkkkkkkkk   ",
    "                "};

const char* const xpm_tree_file_on_lock_flag[] = {
    "16 16 2 1",
    "  c None",
    "r c #FF0000",
    "                ",
    "      rrrr      ",
    "     r    r     ",
    "     r    r     ",
    "     r    r     ",
    "     r    r     ",
    "     r    r     ",
    "   rrrrrrrrrr   ",
    "   rrrrrrrrrr   ",
    "   rrrrrrrrrr   ",
    "   rrrrrrrrrr   ",
    "   rrrrrrrrrr   ",
    "   rrrrrrrrrr   ",
    "   rrrrrrrrrr   ",
    "   rrrrrrrrrr   ",
    "                "};

const char* const xpm_tree_file_on_flag[] = {
    "16 16 4 1",
    "  c None",
    "k c #000000",
    "r c #FF0000",
    "w c #FFFFFF",
    "                ",
    "                ",
    "  kkkkkkkkkkkk  ",
    "  kwwwwwwwwwwk  ",
    "  kwrwwwwwwrwk  ",
    "  kwwrwwwwrwwk  ",
    "  kwwwrwwrwwwk  ",
    "  kwwwwrrwwwwk  ",
    "  kwwwwrrwwwwk  ",
    "  kwwwrwwrwwwk  ",
    "  kwwrwwwwrwwk  ",
    "  kwrwwwwwwrwk  ",
    "  kwwwwwwwwwwk  ",
    "  kkkkkkkkkkkk  ",
    "                ",
    "                "};

const char* const xpm_tree_file_off[] = {
    "16 16 3 1",
    "  c None",
    "k c #000000",
    "w c #FFFFFF",
    "                ",
    "                ",
    "  kkkkkkkkkkkk  ",
    "  kwwwwwwwwwwk  ",
    "  kwwwwwwwwwwk  ",
    "  kwwwwwwwwwwk  ",
    "  kwwwwwwwwwwk  ",
    "  kwwwwwwwwwwk  ",
    "  kwwwwwwwwwwk  ",
    "  kwwwwwwwwwwk  ",
    "  kwwwwwwwwwwk  ",
    "  kwwwwwwwwwwk  ",
    "  kwwwwwwwwwwk  ",
    "  kkkkkkkkkkkk  ",
    "                ",
    "                "};

const char* const xpm_tree_check_on_lock[] = {
    "16 16 3 1",
    "  c None",
    "g c #808080",
    "w c #FFFFFF",
    "                ",
    "                ",
    "  gggggggggggg  ",
    "  gwwwwwwwwwwg  ",
    "  gwgwwwwwwgwg  ",
    "  gwwgwwwwgwwg  ",
    "  gwwwgwwgwwwg  ",
    "  gwwwwggwwwwg  ",
    "  gwwwwggwwwwg  ",
    "  gwwwgwwgwwwg  ",
    "  gwwgwwwwgwwg  ",
    "  gwgwwwwwwgwg  ",
    "  gwwwwwwwwwwg  ",
    "  gggggggggggg  ",
    "                ",
    "                "};

const char* const xpm_tree_check_off_lock[] = {
    "16 16 3 1",
    "  c None",
    "g c #808080",
    "w c #FFFFFF",
    "                ",
    "                ",
    "  gggggggggggg  ",
    "  gwwwwwwwwwwg  ",
    "  gwwwwwwwwwwg  ",
    "  gwwwwwwwwwwg  ",
    "  gwwwwwwwwwwg  ",
    "  gwwwwwwwwwwg  ",
    "  gwwwwwwwwwwg  ",
    "  gwwwwwwwwwwg  ",
    "  gwwwwwwwwwwg  ",
    "  gwwwwwwwwwwg  ",
    "  gwwwwwwwwwwg  ",
    "  gggggggggggg  ",
    "                ",
    "                "};

// Pairs a lookup name with its XPM data. Both pointers refer to static storage, so the table needs
// no ownership handling.
struct NamedIcon {
  const char* name;
  const char* const* xpm;
};

// The lookup compares names exactly and case-sensitively and stops at the first match, so every
// name must appear only once. These names are the keys that callers pass in for the directory and
// file states, including the locked and flagged ones.
const NamedIcon icons[] = {
    {"TREE_FILE_OPEN", xpm_tree_file_open},
    {"TREE_FILE_CLOSED", xpm_tree_file_closed},
    {"TREE_FILE_FILE", xpm_tree_file_file},
    {"TREE_FILE_ON", xpm_tree_file_on},
    {"TREE_FILE_ON_LOCK", xpm_tree_file_on_lock},
    {"TREE_FILE_ON_LOCK_FLAG", xpm_tree_file_on_lock_flag},
    {"TREE_FILE_ON_FLAG", xpm_tree_file_on_flag},
    {"TREE_FILE_OFF", xpm_tree_file_off},
    {"TREE_CHECK_ON_LOCK", xpm_tree_check_on_lock},
    {"TREE_CHECK_OFF_LOCK", xpm_tree_check_off_lock},
};

}  // namespace

// The search is linear over the small table, and each call builds a new bitmap from the XPM data,
// so a caller that draws often should keep the result.
wxBitmap treeIconResource(const char* name) {
  // The null check comes first because strcmp must not be given a null pointer.
  if (!name) return wxBitmap();
  for (const NamedIcon& icon : icons)
    if (std::strcmp(icon.name, name) == 0) return wxBitmap(icon.xpm);
  return wxBitmap();
}
