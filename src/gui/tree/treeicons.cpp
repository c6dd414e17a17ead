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

struct Resource {
  const char* name;
  const char* const* xpm;
};

const Resource kResources[] = {
    {"TREE_GENERIC_OPENED", kGenericOpened},
    {"TREE_GENERIC_CLOSED", kGenericClosed},
};

}  // namespace

wxBitmap TreeIconResource(const char* name) {
  if (!name) return wxBitmap();
  for (const Resource& r : kResources)
    if (std::strcmp(r.name, name) == 0) return wxBitmap(r.xpm);
  return wxBitmap();
}
