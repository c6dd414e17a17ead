#include "gui/project/graphoptions.h"

#include <vector>

#include "graph/views/view.h"
#include "graph/views/viewconfig.h"
#include "gui/inifile.h"

namespace {

struct Pair {
  std::string name;
  std::string value;
};

// The view's pairs up to the first missing "name%d".
std::vector<Pair> readPairs(IniFile& optionFile, const char* view) {
  std::vector<Pair> pairs;
  for (;;) {
    const std::string k = std::to_string(pairs.size());
    Pair pair;
    // The "name" key alone decides whether pair k exists. With name0 and name1 present and name2
    // missing, two pairs are read, and the "valu" key's result is not checked.
    if (!optionFile.GetString(view, ("name" + k).c_str(), pair.name)) break;
    optionFile.GetString(view, ("valu" + k).c_str(), pair.value);
    pairs.push_back(std::move(pair));
  }
  return pairs;
}

// The configured views' names, copied (the view list replaces its arrays at
// every call), with their own-definition flags.
struct ViewNames {
  std::vector<std::string> names;
  std::vector<int> own;
};

ViewNames viewNames() {
  ViewNames out;
  const char* const* titles = nullptr;
  const int* flags = nullptr;
  int count = 0;
  viewListGetNameStrs(&titles, &flags, &count);
  for (int i = 0; i < count && titles; ++i) {
    // A null title becomes an empty name and missing flags count as 0, so both vectors always have
    // the same length.
    out.names.emplace_back(titles[i] ? titles[i] : "");
    out.own.push_back(flags ? flags[i] : 0);
  }
  return out;
}

}  // namespace

// Applies, lists and writes back the per-view option defaults that the option file keeps as
// numbered name/value pairs. The view list supplies the view names, and the views are addressed by
// their position in that list plus one. applyGraphOptionDefaults pushes the stored pairs into the
// views. storeGraphOptionDefaults goes the other way, pulling each view's current defaults into
// the file, and then builds the preference text from the file with graphOptionsText and applies
// it.
void applyGraphOptionDefaults(IniFile& optionFile) {
  configSetOptionDefaultAllViews("Level", "1 Level");
  const ViewNames views = viewNames();
  for (size_t i = 0; i < views.names.size(); ++i) {
    const std::vector<Pair> pairs = readPairs(optionFile, views.names[i].c_str());
    // A view without stored pairs keeps its current defaults.
    if (pairs.empty()) continue;
    std::vector<const char*> names;
    std::vector<const char*> values;
    for (const Pair& pair : pairs) {
      names.push_back(pair.name.c_str());
      values.push_back(pair.value.c_str());
    }
    // The pointer arrays point into pairs, which outlives this call.
    configSetOptionDefault(static_cast<int>(i) + 1, names.data(), values.data(), static_cast<int>(pairs.size()));
  }
}

std::string graphOptionsText(IniFile& optionFile) {
  std::string text;
  for (const std::string& view : viewNames().names)
    for (const Pair& pair : readPairs(optionFile, view.c_str()))
      text += "[" + view + "]" + pair.name + "=" + pair.value + ";";
  return text;
}

std::string storeGraphOptionDefaults(IniFile& optionFile) {
  const ViewNames views = viewNames();
  for (size_t i = 0; i < views.names.size(); ++i) {
    const char* section = views.names[i].c_str();
    const char* const* names = nullptr;
    const char* const* values = nullptr;
    int count = 0;
    configFileOptionNames(static_cast<int>(i) + 1, &names, &values, &count);
    // The section is cleared before the own-definition check, which is what removes an alias
    // view's section.
    optionFile.ClearSection(section);
    if (!views.own[i]) continue;
    for (int k = 0; k < count; ++k) {
      optionFile.SetString(section, ("name" + std::to_string(k)).c_str(), names[k] ? names[k] : "");
      optionFile.SetString(section, ("valu" + std::to_string(k)).c_str(), values[k] ? values[k] : "");
    }
  }
  // The text is rebuilt from the file just written, so it holds only the views with their own
  // definition.
  std::string text = graphOptionsText(optionFile);
  if (!text.empty()) configOverRideFileDefaultsByPreferenceString(text.c_str());
  return text;
}
