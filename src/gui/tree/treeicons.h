// The tree controls' compiled-in 16x16 icons, by resource name
// ("TREE_GENERIC_OPENED", "TREE_GENERIC_CLOSED", ...).
#pragma once

#include <wx/bitmap.h>

// The icon of that name; an empty bitmap for an unknown name.
wxBitmap TreeIconResource(const char* name);
