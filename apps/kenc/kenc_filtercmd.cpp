// The filter command: lists the entity filters of a database with their
// options, changes options, and expands filters into the names of their
// entities, as a list or as a tree. The words are read first; the actions
// run after the last one.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "kdb/kdb.h"
#include "kdb/objects/kdb_filter.h"
#include "kenc/kenc_maint.h"
#include "kenc/kenc_objcmds.h"
#include "util/text/str.h"

namespace {

// Filled by read before any action runs.
struct FilterCommand {
  const char* db = nullptr;
  const char* filter = nullptr;
  std::vector<std::string> settings;
  bool help = false, list = false, expand = false, quiet = false, verbose = false;
};

void usage() {
  static const char* const kLines[] = {
      "filter [db] [filter] [option=value...] [options]:\n",
      " -db db\n",
      " -expand\n",
      " -filter filter\n",
      " -list\n",
      " -quiet\n",
      " -set option=value...\n",
      " -verbose\n",
  };
  for (const char* line : kLines) std::fputs(line, stdout);
}

// Reads the words; false when reading failed in a way that ends the command.
bool read(char** words, FilterCommand& c) {
  for (char** w = words; *w; ++w) {
    const char* word = *w;
    if (kencWordIs(word, "-db")) {
      // Reports the error and returns false in one statement.
      if (!(c.db = kencNextWord(w))) return kencCommandError("missing db argument"), false;
    } else if (kencWordIs(word, "-e,-expand")) {
      c.expand = true;
    } else if (kencWordIs(word, "-f,-filter")) {
      if (!(c.filter = kencNextWord(w))) return kencCommandError("missing filter argument"), false;
    } else if (kencWordIs(word, "-h,-help")) {
      c.help = true;
      return true;
    } else if (kencWordIs(word, "-l,-list")) {
      c.list = true;
    } else if (kencWordIs(word, "-q,-quiet")) {
      c.quiet = true;
    } else if (kencWordIs(word, "-set")) {
      while (w[1] && w[1][0] != '-') c.settings.emplace_back(kencNextWord(w));
    } else if (kencWordIs(word, "-v,-verbose")) {
      c.verbose = true;
    } else if (word[0] != '-' && !c.db) {
      c.db = word;
    } else if (word[0] != '-' && !c.filter) {
      c.filter = word;
    } else if (word[0] != '-' && c.settings.empty()) {
      c.settings.emplace_back(word);
      while (w[1] && w[1][0] != '-') c.settings.emplace_back(kencNextWord(w));
    } else {
      kencCommandError("unknown option '%s'", word);
      c.help = true;
      return true;
    }
  }
  return true;
}

// "true" in any case, or a value other than "false" whose leading number is
// not 0 (so "yes" is false).
int boolValue(const char* value) {
  if (strICmp(value, "true") == 0) return 1;
  if (strICmp(value, "false") == 0) return 0;
  return std::atoi(value) != 0;
}

void applySetting(KdbFilter* filter, const std::string& setting) {
  // The split is at the first '=', so "a=b=c" sets option "a" to "b=c".
  const size_t eq = setting.find('=');
  if (eq == std::string::npos) return kencCommandError("incorrectly formatted -set option '%s'", setting.c_str());
  const std::string name = setting.substr(0, eq);
  const std::string value = setting.substr(eq + 1);
  int type = 0;
  // A null filter or a failed type query both lead to type 0, which reports an unknown option.
  if (!filter || filterOptionType(filter, name.c_str(), &type) != 0) type = 0;
  int failed = 0;
  switch (type) {
    case FILTER_OPTION_BOOL: failed = filterOptionSetBool(filter, name.c_str(), boolValue(value.c_str())); break;
    case FILTER_OPTION_CHOICE: failed = filterOptionSetChoice(filter, name.c_str(), value.c_str()); break;
    case FILTER_OPTION_INT: failed = filterOptionSetInt(filter, name.c_str(), std::atoi(value.c_str())); break;
    case FILTER_OPTION_TEXT: failed = filterOptionSetText(filter, name.c_str(), value.c_str()); break;
    default: return kencCommandError("unknown filter option '%s'", name.c_str());
  }
  if (failed) kencCommandError("unable to set option '%s'\n", setting.c_str());
}

void printOptions(KdbFilter* filter) {
  int count = 0;
  char** names = filterOptions(filter, &count);
  // Stops at count or at the first null name, whichever comes first.
  for (int i = 0; names && i < count && names[i]; ++i) {
    const char* name = names[i];
    int type = 0;
    filterOptionType(filter, name, &type);
    // Option types other than the four handled here print nothing.
    switch (type) {
      case FILTER_OPTION_BOOL: {
        int value = 0;
        filterOptionGetBool(filter, name, &value);
        std::printf("    %s = %s\n", name, value ? "true" : "false");
        break;
      }
      case FILTER_OPTION_CHOICE: {
        const char* value = nullptr;
        char** choices = nullptr;
        int n = 0;
        filterOptionGetChoice(filter, name, &value, &choices, &n);
        std::printf("    %s = %s  {", name, value ? value : "");
        for (int k = 0; choices && k < n; ++k) std::printf("%s%s", k ? "," : "", choices[k]);
        std::printf("}\n");
        break;
      }
      case FILTER_OPTION_INT: {
        int value = 0;
        filterOptionGetInt(filter, name, &value);
        std::printf("    %s = %d\n", name, value);
        break;
      }
      case FILTER_OPTION_TEXT: {
        const char* value = nullptr;
        filterOptionGetText(filter, name, &value);
        std::printf("    %s = %s\n", name, value ? value : "");
        break;
      }
      default: break;
    }
  }
}

void expandFilter(KdbFilter* filter, const FilterCommand& c) {
  if (!c.quiet) std::printf("%s:\n", filterName(filter));
  KdbEntity** items = nullptr;
  const char** names = nullptr;
  int count = 0;
  // The filter is always expanded, but names are printed only when a filter was named or -v was
  // given. Expanding all filters without -v prints only their headers.
  filterExpand(filter, &items, &names, &count, nullptr);
  if (!c.filter && !c.verbose) return;
  const char* separator = nullptr;
  const int kind = filterTree(filter, &separator);
  std::vector<std::string> list;
  for (int i = 0; names && i < count; ++i) list.emplace_back(names[i] ? names[i] : "");
  if (kind == FILTER_TREE_FLAT) {
    if (!c.quiet)
      for (const std::string& name : list) std::printf("  %s\n", name.c_str());
  } else if (kind == FILTER_TREE_SEPARATOR || kind == FILTER_TREE_PATH) {
    // Display paths use the host's separator.
    std::string tree = kencFilterTree(list, kind == FILTER_TREE_PATH ? "/" : (separator ? separator : ""));
    if (!c.quiet) std::fputs(tree.c_str(), stdout);
  } else {
    kencCommandError("unhandled layout kind");
  }
}

}  // namespace

// Each name is indented by the depth of the separators it shares with the previous name, and the
// rest of the name is broken after each separator. With "::", the names "a::b" and "a::c" give
// "a::\n  b\n  c\n".
std::string kencFilterTree(const std::vector<std::string>& names, const std::string& separator) {
  std::string out;
  const size_t s = separator.size();
  std::string previous;
  for (const std::string& name : names) {
    // An empty separator would make find match at every position without moving forward, so that
    // case only prints one name per line.
    if (s == 0) {
      out += name + "\n";
      continue;
    }
    // The common part is counted in characters, so it can end inside a word. For "a::b" after
    // "a::c" it is 3.
    size_t common = 0;
    while (common < name.size() && common < previous.size() && name[common] == previous[common]) ++common;
    // Back to the end of the last whole separator inside the common part,
    // counting the separators on the way.
    size_t n = 0;
    int depth = 0;
    // Only separators that end within the common part count. For common 3, "::" at 1 ends at 3, so
    // n = 3 and depth = 1.
    for (size_t at = name.find(separator); at != std::string::npos && at + s <= common;
         at = name.find(separator, at + s)) {
      n = at + s;
      ++depth;
    }
    out.append(2 * static_cast<size_t>(depth), ' ');
    // Prints the rest of the name from n, ending the line after each separator and indenting one
    // level deeper.
    for (size_t i = n; i < name.size();) {
      if (name.compare(i, s, separator) == 0) {
        out += separator + "\n";
        ++depth;
        out.append(2 * static_cast<size_t>(depth), ' ');
        i += s;
      } else {
        out += name[i++];
      }
    }
    out += "\n";
    previous = name;
  }
  return out;
}

void kencFilter(char** words) {
  FilterCommand c;
  if (!read(words, c)) return;
  if (c.help) return usage();
  if (!c.db) return kencCommandError("db required");
  if (!c.settings.empty() && !c.filter) return kencCommandError("filter must be specified");
  // Naming a filter without -list or -expand means -expand, and choosing neither action means
  // -list.
  if (c.filter && !c.list && !c.expand) c.expand = true;
  if (!c.list && !c.expand) c.list = true;
  if (c.expand && !c.filter && !c.quiet && !c.verbose)
    std::printf("Use -v to display entities when expanding all filters\n\n");
  kencCheckStatus(kdbDbOpen(c.db), 1);

  KdbFilter** filters = nullptr;
  int count = 0;
  filterList(&filters, &count, 0);
  // The array belongs to the database state: keep a copy while it is used.
  std::vector<KdbFilter*> all(filters, filters + count);
  KdbFilter* named = nullptr;
  if (c.filter) {
    for (KdbFilter* f : all)
      if (std::strcmp(filterName(f), c.filter) == 0) named = f;
    // An unknown filter does not stop the command. Each setting then reports an unknown option,
    // the list still prints, and expanding matches no filter.
    if (!named) kencCommandError("unknown filter '%s'", c.filter);
  }
  for (const std::string& setting : c.settings) applySetting(named, setting);
  if (c.list) {
    if (all.empty()) {
      std::printf("No filters\n");
    } else {
      std::printf("Filters:\n");
      for (KdbFilter* f : all) {
        std::printf("  %s\n", filterName(f));
        if (c.verbose) printOptions(f);
      }
    }
  }
  if (c.expand)
    for (KdbFilter* f : all)
      if (!c.filter || std::strcmp(filterName(f), c.filter) == 0) expandFilter(f, c);
  // The database is closed after both actions.
  kdbDbClose();
}
