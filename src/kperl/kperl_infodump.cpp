/*
 * Turns an entity's information view into indented text lines, taking every setting from a
 * ';'-separated option text. infoDump reads the indent width and copies per-section display
 * options into the sections' own settings. It then walks each top-level field depth-first with
 * writeField, which gives every section line its own level budget. infoDumpOption scans the items
 * from left to right and returns the first one that matchItem accepts. The indent width is a
 * module-level value that carries over from one dump to the next.
 */
#include "kperl/kperl_infodump.h"

#include <strings.h>

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "kdb/model/kdb_info.h"

namespace {

// This is also the fallback for the next dump's indent option, so an indent=N given once holds for
// later dumps until another value is given.
int g_indent = 2;  // blanks per level; kept from one dump to the next

std::string_view skipBlanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  return text;
}

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && strncasecmp(text.data(), prefix.data(), prefix.size()) == 0;
}

// The value of one item for the section and key, or nothing.
bool matchItem(std::string_view item, const char* section, const char* key, std::string* value) {
  item = skipBlanks(item);
  if (!item.empty() && item.front() == '{') {
    const size_t close = item.find('}');
    // With no '}', the selector runs to the end of the item. Example: "{Calls}levels=2" gives the
    // selector "Calls" and leaves "levels=2".
    const std::string selector(item.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
    if (!section || !infoSectionIs(section, selector.c_str())) return false;
    item = close == std::string_view::npos ? std::string_view() : item.substr(close + 1);
    item = skipBlanks(item);
  } else if (section) {
    return false;  // an item without a selector belongs to no section
  }
  if (key) {
    const std::string_view k(key);
    if (!startsWithNoCase(item, k)) return false;
    item = skipBlanks(item.substr(k.size()));
  }
  // Example: the key "levels" against "levelsX=3" leaves "X=3", which is rejected. Against "levels
  // = 3" the blanks are skipped and the value is " 3", which atoi still reads as 3.
  if (!item.empty() && item.front() != '=') return false;  // another key, or a longer word
  *value = item.empty() ? std::string() : std::string(item.substr(1));
  return true;
}

int optionInt(const char* options, const char* section, const char* key, const char* fallback, bool* found) {
  return std::atoi(infoDumpOption(options, section, key, fallback, found).c_str());
}

// Sets every display option of every registered section that the options
// name.
void applySectionOptions(const char* options) {
  char** sections = nullptr;
  int sectionCount = 0;
  infoHeaderList(&sections, &sectionCount);
  for (int s = 0; s < sectionCount; ++s) {
    char** names = nullptr;
    const int n = infoSectionOptions(sections[s], &names);
    for (int i = 0; i < n; ++i) {
      bool found = false;
      const std::string value = infoDumpOption(options, sections[s], names[i], "", &found);
      if (!found) continue;
      // An option with no choices is a switch: only "on", in any case, sets 1; any other value,
      // including the empty text, sets 0.
      if (infoSectionOptionChoices(sections[s], names[i], nullptr) <= 0)
        infoSectionSetOptionDefault(sections[s], names[i], strcasecmp(value.c_str(), "on") == 0 ? 1 : 0);
      else
        infoSectionSetOptionDefaultText(sections[s], names[i], value.c_str());
    }
  }
}

void writeField(InfoField* field, int depth, int budget, const char* options, std::vector<std::string>& lines) {
  if (const char* section = infoFieldSectionName(field)) {
    bool found = false;
    // A section line ignores the budget it inherited. It takes {Section}levels=N first; failing
    // that, the section's own on/off item decides between the global levels (default 4) and 0.
    budget = optionInt(options, section, "levels", "0", &found);
    if (!found) {
      const std::string own = infoDumpOption(options, section, nullptr, "on");
      budget = strcasecmp(own.c_str(), "on") == 0 ? optionInt(options, nullptr, "levels", "4", nullptr) : 0;
    }
    // Example: levels=2 gives a budget of 3. The section line is written, its children get 2 and
    // its grandchildren 1; great-grandchildren get 0 and are not written.
    if (budget > 0) ++budget;  // the section line and N levels below it
  }
  // The top call passes -1, and decrementing never brings that to 0, so fields outside any section
  // are written with no depth limit.
  if (budget == 0) return;
  // A negative indent counts as zero.
  std::string line(static_cast<size_t>(depth) * static_cast<size_t>(g_indent > 0 ? g_indent : 0), ' ');
  const char* text = nullptr;
  while (infoTokenNext(field, &text, nullptr))
    if (text) line += text;
  infoTokenSkip(field);  // back to the first token for the next reader
  line += '\n';
  lines.push_back(std::move(line));
  InfoField** children = nullptr;
  const int n = infoFieldChildren(field, &children);
  for (int i = 0; i < n; ++i) writeField(children[i], depth + 1, budget - 1, options, lines);
}

}  // namespace

std::string infoDumpOption(const char* options, const char* section, const char* key, const char* fallback,
                           bool* found) {
  // Null options act as the empty text. That text is still one empty item, which matches a query
  // with a null section and a null key, so such a query reports found with an empty value.
  std::string_view rest(options ? options : "");
  std::string value;
  while (true) {
    const size_t end = rest.find(';');
    if (matchItem(rest.substr(0, end), section, key, &value)) {
      if (found) *found = true;
      return value;
    }
    // The last item has no ';': it is tried once with end at npos, and then the loop stops.
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  if (found) *found = false;
  return fallback ? fallback : "";
}

std::vector<std::string> infoDump(KdbEntity* entity, const char* options) {
  std::vector<std::string> lines;
  InfoView* view = infoView(entity);
  if (!view) return lines;
  // The current width is passed as the fallback, so a dump without indent= keeps the width from
  // the last one. Section options are applied before any field is read.
  g_indent = optionInt(options, nullptr, "indent", std::to_string(g_indent).c_str(), nullptr);
  applySectionOptions(options);
  InfoField** fields = nullptr;
  const int n = infoViewChildren(view, &fields);
  for (int i = 0; i < n; ++i) writeField(fields[i], i == 0 ? 0 : 1, -1, options, lines);
  // The lines hold copies of the token texts, so they stay valid after the view is destroyed.
  infoViewDestroy(view);
  return lines;
}
