// Font files and text metrics of the drawings.
#include "graph/devices/fontfile.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <gd.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <map>

#include "graph/graph_text.h"
#include "util/memory/mem.h"
#include "util/system/vlthome.h"

namespace graph_font {

namespace {

bool isFile(const std::string& path) {
  struct stat st;
  // An empty path is refused without calling stat, and directories do not count.
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string lowered(std::string text) {
  for (char& c : text) c = graph_text::lower(c);
  return text;
}

// The name with its extension replaced by "ttf", or ".ttf" added.
std::string ttfVariant(const std::string& name) {
  // A dot counts as an extension only after the last separator. For example, "cour.pfb" gives
  // "cour.ttf", while "a.b/name" gives "a.b/name.ttf".
  const size_t slash = name.find_last_of("/\\");
  const size_t dot = name.find_last_of('.');
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) return name.substr(0, dot + 1) + "ttf";
  return name + ".ttf";
}

std::string filePart(const std::string& name) {
  // A colon also separates, so a drive prefix is cut off as well.
  const size_t slash = name.find_last_of("/\\:");
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

std::string homeFile(const std::string& relative) {
  // The built string is copied before it is freed. A null result gives an empty path.
  char* built = vlthomeBuildFile(relative.c_str());
  std::string path = built ? built : "";
  memFree(built, "graph_font::homeFile");
  return path;
}

// Windows font files and the DejaVu files that stand for them.
struct FontAlias {
  const char* windows;
  const char* dejavu;
};
// Keys are lower-case file names that are looked up only when the name itself is not indexed. Each
// maps to a substitute file name.
const FontAlias kAliases[] = {
    {"times.ttf", "dejavuserif.ttf"},         {"timesbd.ttf", "dejavuserif-bold.ttf"},
    {"timesi.ttf", "dejavuserif-italic.ttf"}, {"timesbi.ttf", "dejavuserif-bolditalic.ttf"},
    {"arial.ttf", "dejavusans.ttf"},          {"arialbd.ttf", "dejavusans-bold.ttf"},
    {"ariali.ttf", "dejavusans-oblique.ttf"}, {"arialbi.ttf", "dejavusans-boldoblique.ttf"},
    {"cour.ttf", "dejavusansmono.ttf"},       {"courbd.ttf", "dejavusansmono-bold.ttf"},
    {"couri.ttf", "dejavusansmono-oblique.ttf"}, {"courbi.ttf", "dejavusansmono-boldoblique.ttf"},
    {"default.ttf", "dejavusans.ttf"},        {"cetus.ttf", "dejavusans.ttf"},
};

struct SystemFonts {
  std::vector<std::string> dirs{"/usr/share/fonts/truetype", "/usr/share/fonts", "/usr/local/share/fonts"};
  bool indexed = false;
  std::map<std::string, std::string> byName;  // lower-case file name -> first path found

  // The index is built once per directory list. setSystemDirs clears it to force a rebuild.
  void index() {
    if (indexed) return;
    indexed = true;
    namespace fs = std::filesystem;
    for (const std::string& dir : dirs) {
      std::error_code ec;
      // Unreadable directories are skipped, and an error ends the walk of that directory only.
      fs::recursive_directory_iterator it(dir, fs::directory_options::skip_permission_denied, ec), end;
      std::vector<std::pair<std::string, std::string>> found;
      for (; !ec && it != end; it.increment(ec)) {
        std::error_code fileEc;
        if (!it->is_regular_file(fileEc)) continue;
        found.emplace_back(lowered(it->path().filename().string()), it->path().string());
      }
      // Directory order is not sorted; the shortest, then smallest path wins.
      std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        return a.second.size() != b.second.size() ? a.second.size() < b.second.size() : a.second < b.second;
      });
      for (auto& [name, path] : found) byName.try_emplace(name, path);
    }
  }

  // An exact lower-case match is tried first, then the alias target of the same key.
  std::optional<std::string> find(const std::string& fileName) {
    index();
    const std::string key = lowered(fileName);
    auto it = byName.find(key);
    if (it != byName.end()) return it->second;
    for (const FontAlias& alias : kAliases)
      if (key == alias.windows) {
        auto mapped = byName.find(alias.dejavu);
        if (mapped != byName.end()) return mapped->second;
      }
    return std::nullopt;
  }
};

SystemFonts& systemFonts() {
  static SystemFonts fonts;
  return fonts;
}

}  // namespace

const std::vector<std::string>& systemDirs() { return systemFonts().dirs; }

void setSystemDirs(std::vector<std::string> dirs) {
  SystemFonts& fonts = systemFonts();
  fonts.dirs = std::move(dirs);
  // Resetting the flag and the map makes the next find re-index the new directories.
  fonts.indexed = false;
  fonts.byName.clear();
}

std::optional<std::string> locate(const char* text) {
  if (!text) return std::nullopt;
  const std::string name = text;
  // A rooted name, or one containing a colon, is only checked as it stands and is never searched
  // for.
  if (!name.empty() && (name[0] == '/' || name[0] == '\\' || name.find(':') != std::string::npos))
    return isFile(name) ? std::optional<std::string>(name) : std::nullopt;
  const std::string ttf = ttfVariant(name);
  // The search order is: the name as given, its ".ttf" form, the name under the home directory,
  // the ".ttf" form in the home fonts directory, then the system index by file part, first plain
  // and then as ".ttf". For example, "arial" tries "arial", then "arial.ttf", and so on.
  if (isFile(name)) return name;
  if (isFile(ttf)) return ttf;
  if (!name.empty()) {
    const std::string inHome = homeFile(name);
    if (isFile(inHome)) return inHome;
  }
  const std::string inFonts = homeFile("conf/kenwise/fonts/" + ttf);
  if (isFile(inFonts)) return inFonts;
  if (auto found = systemFonts().find(filePart(name))) return found;
  return systemFonts().find(filePart(ttf));
}

std::optional<std::string> findFile(const std::string& file) {
  // This differs from locate: the system index is searched before the home fonts directory, and no
  // ".ttf" form is tried.
  if (isFile(file)) return file;
  if (file.empty()) return std::nullopt;
  if (auto found = systemFonts().find(file)) return found;
  const std::string inFonts = homeFile("conf/kenwise/fonts/" + file);
  if (isFile(inFonts)) return inFonts;
  return std::nullopt;
}

// ---- metrics

namespace {

// One library serves the process. Faces are cached per file, including failures as null, and
// metrics are cached per file and point size.
struct FreeType {
  FT_Library library = nullptr;
  std::map<std::string, FT_Face> faces;  // by file; null when it cannot be opened
  std::map<std::pair<std::string, double>, std::pair<int, int>> metrics;

  FreeType() {
    if (FT_Init_FreeType(&library) != 0) library = nullptr;
  }
  ~FreeType() {
    for (auto& entry : faces)
      if (entry.second) FT_Done_Face(entry.second);
    if (library) FT_Done_FreeType(library);
  }

  FT_Face face(const std::string& file) {
    auto it = faces.find(file);
    if (it != faces.end()) return it->second;
    FT_Face f = nullptr;
    if (!library || FT_New_Face(library, file.c_str(), 0, &f) != 0) f = nullptr;
    // A failed open is cached too, so the file is not tried again.
    faces.emplace(file, f);
    return f;
  }
};

FreeType& freeType() {
  static FreeType ft;
  return ft;
}

// Values are 26.6 fixed point, and adding 32 rounds to the nearest pixel. For example, 1000 gives
// 1032 >> 6 = 16.
int roundPixels(FT_Pos v) { return static_cast<int>((v + 32) >> 6); }

}  // namespace

bool sizeMetrics(const std::string& file, double points, int* lineHeight, int* ascender) {
  FreeType& ft = freeType();
  const auto key = std::make_pair(file, points);
  auto it = ft.metrics.find(key);
  if (it == ft.metrics.end()) {
    FT_Face face = ft.face(file);
    std::pair<int, int> m{-1, -1};
    // Sizes are set at 96 dpi, so 12 points is a 16-pixel em. A failure is stored as -1 and
    // reported as false on every later call.
    if (face && FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(points * 64), 96, 96) == 0)
      m = {roundPixels(face->size->metrics.height), roundPixels(face->size->metrics.ascender)};
    it = ft.metrics.emplace(key, m).first;
  }
  if (it->second.first < 0) {
    *lineHeight = *ascender = 0;
    return false;
  }
  *lineHeight = it->second.first;
  *ascender = it->second.second;
  return true;
}

std::optional<std::string> familyName(const std::string& file) {
  FT_Face face = freeType().face(file);
  if (!face || !face->family_name) return std::nullopt;
  std::string name = face->family_name;
  const std::string style = face->style_name ? face->style_name : "";
  // Plain style names are dropped. For example, family "Sans" with style "Bold" gives "Sans Bold".
  if (!style.empty() && style != "Regular" && style != "Book" && style != "Roman" && style != "Normal")
    name += " " + style;
  return name;
}

bool boundingBox(const std::string& file, double points, const char* text, int brect[8]) {
  std::fill(brect, brect + 8, 0);
  gdFTStringExtra extra{};
  extra.flags = gdFTEX_LINESPACE;
  extra.linespacing = 1.05;
  // With a null image, gd only computes the box. The line spacing matches TextImage::Render, so
  // the measured and drawn boxes agree. On error, the box is zeroed and false is returned.
  const char* error = gdImageStringFTEx(nullptr, brect, 0, file.c_str(), points, 0.0, 0, 0, text, &extra);
  if (error) std::fill(brect, brect + 8, 0);
  return error == nullptr;
}

}  // namespace graph_font
