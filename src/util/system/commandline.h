// Command-line options: CommandLine parses an argument vector into option
// words and their values, and a registry of option handlers lets modules
// that define options take part in a two-phase run over a command line.
//
// An option word is longer than one character, begins with '-' and its
// second character is not a digit; "-" and "-5" are plain words. An option
// takes the next argument as its value unless that is an option word; plain
// words that follow are added to the values of the last option.
#pragma once

#include <map>
#include <string>
#include <vector>

bool cmdlineIsOption(const char* word);

class CommandLine {
 public:
  CommandLine() = default;

  // Discards earlier contents and parses argv[0..argc-1] (the program name
  // included). Returns the number of distinct options.
  int parse(int argc, const char* const* argv);

  bool has(const std::string& option) const;
  // The value at `index`; throws an int when the option is absent or has
  // fewer values.
  std::string value(const std::string& option, int index = 0) const;
  // The number of values, or -1 when the option is absent.
  int count(const std::string& option) const;
  std::string valueOr(const std::string& option, int index = 0,
                      const std::string& fallback = std::string()) const;
  // The value converted strictly to an int, or `fallback` when the option is
  // absent, lacks the value or the value does not convert.
  int intValue(const std::string& option, int fallback, int index = 0) const;
  bool helpRequested() const;
  // Appends to the help text that option handlers contribute; returns it.
  const std::string& appendHelp(const std::string& text);
  // Plain words that came before any option, in order.
  const std::vector<std::string>& words() const { return words_; }

 private:
  std::map<std::string, std::vector<std::string>> options_;
  std::string help_;
  std::vector<std::string> words_;
};

// An option handler: phase 0 reads the options, phase 1 finishes. The
// result is not used.
using CmdlineHandler = int (*)(int phase, CommandLine& options);

void cmdlineRegister(CmdlineHandler handler);

// Phase 0: runs each registered handler once, in registration order, and
// remembers those that returned normally (a handler that throws is skipped).
// The registry is emptied afterwards.
void cmdlineRunHandlers(CommandLine& options);

// Phase 1: runs the remembered handlers from the last to the first, each
// with a fresh empty CommandLine.
void cmdlineFinishHandlers();

// Registers a handler when constructed; meant for static objects.
struct CmdlineRegistrar {
  explicit CmdlineRegistrar(CmdlineHandler handler) { cmdlineRegister(handler); }
};
