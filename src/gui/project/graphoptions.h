// The user's defaults of the graphical views' options.
//
// Per user they live in the option file, one section per view (named as the
// view list names it) holding pairs "name0"/"valu0", "name1"/"valu1", ...
// without gaps; per project in key GraphicsPreferenceString, as a text of
// entries "[view]option=value;". Views that only name another view (aliases)
// have no section.
#pragma once

#include <string>

class IniFile;

// Sets "Level" to "1 Level" in every view that allows it, then applies
// every view's stored pairs to the views' defaults.
void applyGraphOptionDefaults(IniFile& optionFile);

// The preference text of every view's stored pairs, in the views' order and
// within a view in pair order; empty when no view has a stored pair.
std::string graphOptionsText(IniFile& optionFile);

// Writes every view's current defaults into its section (an alias view's
// section is removed) and returns the resulting preference text, which is
// also applied to the views; the caller stores it in the project when it
// is not empty.
std::string storeGraphOptionDefaults(IniFile& optionFile);
