/*
 * Splits an argument vector into leading plain words and a map from each option word to its list
 * of values. The getters throw int 1 for a missing option and 2 for a missing value, and valueOr
 * and intValue turn these into fallbacks. Separately, handlers registered from any module run once
 * each in phase 0 in registration order, then again in phase 1 in reverse order.
 */
#include "util/system/commandline.h"

#include <algorithm>
#include <cctype>

#include "util/text/stringutils.h"

bool cmdlineIsOption(const char* word) {
  return word && word[0] == '-' && word[1] != '\0' &&
         !std::isdigit(static_cast<unsigned char>(word[1]));
}

int CommandLine::parse(int argc, const char* const* argv) {
  options_.clear();
  help_.clear();
  words_.clear();
  // Points at the value list of the last option seen; map nodes stay put across later insertions,
  // so the pointer remains valid.
  std::vector<std::string>* current = nullptr;
  for (int i = 0; i < argc; ++i) {
    // argv[0] is scanned too, so a program name that is not an option word lands in words_; a null
    // entry counts as an empty plain word.
    const char* word = argv[i] ? argv[i] : "";
    if (cmdlineIsOption(word)) {
      std::vector<std::string> values;
      if (i + 1 < argc && !cmdlineIsOption(argv[i + 1])) {
        const char* next = argv[++i];
        // An empty or null next argument is consumed but stored as no value, so an option followed
        // by an empty argument has count 0.
        if (next && *next) values.emplace_back(next);
      }
      // A repeated option keeps its first entry; later plain words still
      // join that entry's values.
      auto [it, inserted] = options_.try_emplace(word, std::move(values));
      (void)inserted;
      current = &it->second;
    } else if (current) {
      current->emplace_back(word);
    } else {
      words_.emplace_back(word);
    }
  }
  return static_cast<int>(options_.size());
}

bool CommandLine::has(const std::string& option) const { return options_.count(option) != 0; }

std::string CommandLine::value(const std::string& option, int index) const {
  auto it = options_.find(option);
  if (it == options_.end()) throw 1;
  if (index < 0 || static_cast<std::size_t>(index) >= it->second.size()) throw 2;
  return it->second[static_cast<std::size_t>(index)];
}

int CommandLine::count(const std::string& option) const {
  auto it = options_.find(option);
  return it == options_.end() ? -1 : static_cast<int>(it->second.size());
}

std::string CommandLine::valueOr(const std::string& option, int index,
                                 const std::string& fallback) const {
  try {
    return value(option, index);
  } catch (int) {
    return fallback;
  }
}

int CommandLine::intValue(const std::string& option, int fallback, int index) const {
  try {
    return VLT::StringUtils::toInt(value(option, index), true);
  } catch (...) {
    return fallback;
  }
}

bool CommandLine::helpRequested() const { return has("-help"); }

const std::string& CommandLine::appendHelp(const std::string& text) {
  help_ += text;
  return help_;
}

namespace {

// Built on first use: static initialisers of any module may register first.
std::vector<CmdlineHandler>& registry() {
  static std::vector<CmdlineHandler> handlers;
  return handlers;
}

std::vector<CmdlineHandler>& handlersThatRan() {
  static std::vector<CmdlineHandler> handlers;
  return handlers;
}

}  // namespace

void cmdlineRegister(CmdlineHandler handler) {
  if (handler) registry().push_back(handler);
}

void cmdlineRunHandlers(CommandLine& options) {
  std::vector<CmdlineHandler> pending;
  // Because the list is taken out first, a handler registered while these run lands in the emptied
  // registry and waits for the next call; a handler that already ran successfully is skipped.
  pending.swap(registry());
  auto& ran = handlersThatRan();
  for (CmdlineHandler handler : pending) {
    if (std::find(ran.begin(), ran.end(), handler) != ran.end()) continue;
    try {
      handler(0, options);
      ran.push_back(handler);
    } catch (...) {
      // A failing handler takes no part in phase 1.
    }
  }
}

void cmdlineFinishHandlers() {
  auto& ran = handlersThatRan();
  for (auto it = ran.rbegin(); it != ran.rend(); ++it) {
    CommandLine fresh;
    (*it)(1, fresh);
  }
}
