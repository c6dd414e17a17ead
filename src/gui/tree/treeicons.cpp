/*
 * Holds a fixed set of 16x16 XPM images as string arrays and hands them out by name. Each array
 * follows the XPM layout: a header string with width, height, number of colours and characters per
 * pixel, then one line per colour key, then one string per pixel row. kResources pairs each array
 * with its name, and TreeIconResource builds a new wxBitmap from the matching array on every call,
 * so no bitmap is cached here.
 */
#include "gui/tree/treeicons.h"

#include <cstring>

namespace {

// An open folder: a light frame with its lid tipped forward.
const char* const kGenericOpened[] = {
    "16 16 4 1",
    "  c None",
    ". c #000000",
    "+ c #FFFF99",
    "@ c #C0C000",
    "                ",
    "                ",
    " ....           ",
    ".++++.          ",
    ".+++++......    ",
    ".++++++++++.    ",
    ".++.........    ",
    ".+.@@@@@@@@@.   ",
    ".+.@@@@@@@@@.   ",
    "..@@@@@@@@@.    ",
    "..@@@@@@@@@.    ",
    ".@@@@@@@@@.     ",
    "...........     ",
    "                ",
    "                ",
    "                "};

// A closed folder.
const char* const kGenericClosed[] = {
    "16 16 3 1",
    "  c None",
    ". c #000000",
    "+ c #FFFF99",
    "                ",
    "                ",
    " ....           ",
    ".++++.          ",
    ".+++++......    ",
    ".++++++++++.    ",
    ".++++++++++.    ",
    ".++++++++++.    ",
    ".++++++++++.    ",
    ".++++++++++.    ",
    ".++++++++++.    ",
    ".++++++++++.    ",
    "............    ",
    "                ",
    "                ",
    "                "};

// The file and check trees' pictures: folders, a page, and the enabled,
// disabled, locked and flagged boxes.
const char* const kFileOpen[] = {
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

// Looked up as "TREE_FILE_CLOSED". It has the outline of kFileOpen with every inner row in the
// single fill key, so the header declares three colours instead of four.
const char* const kFileClosed[] = {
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

// Looked up as "TREE_FILE_FILE". It shows an outlined page whose inner rows alternate between
// plain fill and a line in the outline key.
const char* const kFileFile[] = {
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

// Looked up as "TREE_FILE_ON". It shows a box spanning columns 2 to 13 and rows 2 to 13 with a
// diagonal cross inside; kFileOnFlag and kCheckOnLock repeat this shape with other keys.
const char* const kFileOn[] = {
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

// Looked up as "TREE_FILE_ON_LOCK". Only the transparent and outline keys are declared, so the
// shackle and body are outlines with a transparent interior and a 2x2 mark in the middle.
const char* const kFileOnLock[] = {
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

// Looked up as "TREE_FILE_ON_LOCK_FLAG". It has the shackle of kFileOnLock above a body filled
// solid with its one key.
const char* const kFileOnLockFlag[] = {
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

// Looked up as "TREE_FILE_ON_FLAG". It is kFileOn's box with the cross drawn in key 'r' instead of
// the outline key, so the header declares four colours.
const char* const kFileOnFlag[] = {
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

// Looked up as "TREE_FILE_OFF". It is the same box as kFileOn with an empty interior.
const char* const kFileOff[] = {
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

// Looked up as "TREE_CHECK_ON_LOCK". It is kFileOn's box and cross with key 'g' in place of 'k'.
const char* const kCheckOnLock[] = {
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

// Looked up as "TREE_CHECK_OFF_LOCK". It is kFileOff's empty box with key 'g' in place of 'k'.
const char* const kCheckOffLock[] = {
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

// Both pointers refer to static arrays in this file, so an entry owns nothing.
struct Resource {
  const char* name;
  const char* const* xpm;
};

// The lookup stops at the first equal name, so each name must occur once for its icon to be
// reachable.
const Resource kResources[] = {
    {"TREE_GENERIC_OPENED", kGenericOpened},
    {"TREE_GENERIC_CLOSED", kGenericClosed},
    {"TREE_FILE_OPEN", kFileOpen},
    {"TREE_FILE_CLOSED", kFileClosed},
    {"TREE_FILE_FILE", kFileFile},
    {"TREE_FILE_ON", kFileOn},
    {"TREE_FILE_ON_LOCK", kFileOnLock},
    {"TREE_FILE_ON_LOCK_FLAG", kFileOnLockFlag},
    {"TREE_FILE_ON_FLAG", kFileOnFlag},
    {"TREE_FILE_OFF", kFileOff},
    {"TREE_CHECK_ON_LOCK", kCheckOnLock},
    {"TREE_CHECK_OFF_LOCK", kCheckOffLock},
};

}  // namespace

// A null name returns an empty bitmap without searching.
wxBitmap TreeIconResource(const char* name) {
  if (!name) return wxBitmap();
  // The comparison is exact and case-sensitive, so "tree_file_on" finds nothing.
  for (const Resource& r : kResources)
    if (std::strcmp(r.name, name) == 0) return wxBitmap(r.xpm);
  // An empty bitmap reports IsOk as false, which lets callers test whether a name was found.
  return wxBitmap();
}
