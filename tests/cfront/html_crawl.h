// Follows the links of a published HTML site: every href, src and option
// value of index.html and of every other page below the root (frame pages
// under the sources' relative paths are linked from nowhere). A link to a
// missing file, or to an anchor its page does not define, is a problem;
// links to web and mail addresses are not followed.
#pragma once

#include <cctype>
#include <deque>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace html_crawl {

inline std::string read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The values of the href, src and value attributes of a page.
inline std::vector<std::string> links(const std::string& text) {
  std::string lower = text;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  std::vector<std::string> out;
  for (const std::string word : {"href", "src", "value"}) {
    for (size_t at = lower.find(word); at != std::string::npos; at = lower.find(word, at + 1)) {
      if (at > 0 && std::isalnum(static_cast<unsigned char>(lower[at - 1]))) continue;
      size_t i = at + word.size();
      while (i < lower.size() && lower[i] == ' ') ++i;
      if (i >= lower.size() || lower[i] != '=') continue;
      ++i;
      while (i < lower.size() && lower[i] == ' ') ++i;
      if (i >= lower.size() || lower[i] != '"') continue;
      const size_t end = text.find('"', i + 1);
      if (end == std::string::npos) continue;
      out.push_back(text.substr(i + 1, end - i - 1));
    }
  }
  return out;
}

}  // namespace html_crawl

// The problems found ("page -> link"); *pages gets the number of pages read.
inline std::vector<std::string> htmlCrawl(const std::string& root, size_t* pages = nullptr) {
  namespace fs = std::filesystem;
  std::vector<std::string> problems;
  std::set<std::string> seen;
  const fs::path index = fs::path(root) / "index.html";
  if (!fs::exists(index)) return {"no " + index.string()};
  std::deque<std::string> work{fs::weakly_canonical(index).string()};
  for (const auto& entry : fs::recursive_directory_iterator(root))
    if (entry.path().extension() == ".html") work.push_back(fs::weakly_canonical(entry.path()).string());
  while (!work.empty()) {
    const std::string page = work.front();
    work.pop_front();
    if (!seen.insert(page).second) continue;
    for (const std::string& ref : html_crawl::links(html_crawl::read(page))) {
      if (ref.rfind("http:", 0) == 0 || ref.rfind("https:", 0) == 0 || ref.rfind("mailto:", 0) == 0) continue;
      const size_t hash = ref.find('#');
      const std::string file = ref.substr(0, hash);
      const std::string anchor = hash == std::string::npos ? "" : ref.substr(hash + 1);
      const std::string target =
          file.empty() ? page : fs::weakly_canonical(fs::path(page).parent_path() / file).string();
      if (!fs::is_regular_file(target)) {
        problems.push_back(page + " -> " + ref);
        continue;
      }
      if (!anchor.empty() && html_crawl::read(target).find("name=\"" + anchor + "\"") == std::string::npos)
        problems.push_back(page + " -> " + ref + " (no anchor)");
      if (fs::path(target).extension() == ".html") work.push_back(target);
    }
  }
  if (pages) *pages = seen.size();
  return problems;
}
