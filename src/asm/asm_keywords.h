// A keyword table of the assembler lexers: texts compared ignoring letter
// case (or with case), each with a number (1 when none is given).
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

namespace Asm {

class KeywordTable {
 public:
  explicit KeywordTable(bool ignoreCase) : ignoreCase_(ignoreCase) {}

  // A key already present keeps its first number.
  void Add(std::string_view text, int number = 1) { keys_.emplace(Key(text), number); }
  // The key's number, 0 when the text is no key.
  int Find(std::string_view text) const {
    auto it = keys_.find(Key(text));
    return it == keys_.end() ? 0 : it->second;
  }
  int Size() const { return static_cast<int>(keys_.size()); }

 private:
  std::string Key(std::string_view text) const {
    std::string key(text);
    if (ignoreCase_)
      for (char& c : key)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return key;
  }

  bool ignoreCase_;
  std::unordered_map<std::string, int> keys_;
};

}  // namespace Asm
