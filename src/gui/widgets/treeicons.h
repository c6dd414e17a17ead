// The named icon pictures of the file and check trees ("TREE_FILE_ON",
// "TREE_FILE_OPEN", "TREE_CHECK_OFF_LOCK", ...), compiled into the program.
#pragma once

#include <wx/bitmap.h>

// The 16 by 16 picture of the name; an empty bitmap for an unknown name.
wxBitmap treeIconResource(const char* name);
