// The entity diagrams of the site: one image per configured view that
// applies to an entity, drawn by the diagram image renderer into
// nav/graphics/g<id/1000>/ and recorded for the entity's page.
#include <strings.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "graph/diagrams/dg.h"
#include "graph/diagrams/kgr.h"
#include "graph/views/view.h"
#include "graph/views/viewconfig.h"
#include "kdb/kdb.h"
#include "kdb/model/kdb_ref.h"
#include "lang/proj/lang_ada_proj.h"
#include "lang/proj/lang_c_proj.h"
#include "publish/dirs.h"
#include "publish/site_pages.h"
#include "publish/site_state.h"
#include "util/containers/ls.h"
#include "util/text/nocase.h"

namespace sitegfx {

// What one site run fixes before its first diagram.
struct Run {
  std::string dir;   // nav/graphics
  std::string type = "png";
  std::vector<Viewlog*> views;                    // the configured views, in title order
  std::map<std::string, int, NoCaseLess> chosen;  // library name -> graphics choice
  std::set<int> subDirs;                          // the g<N> known to exist
  int maxWidth = 8000;
  int maxHeight = 6000;
  int64_t maxArea = 0;
};

Run& run() {
  static Run state;
  return state;
}

SiteRenderer& renderer() {
  static SiteRenderer draw = nullptr;
  return draw;
}

bool viewIsChosen(const View* view) {
  const char* name = viewLibraryName(view);
  if (!name) return false;
  const auto found = run().chosen.find(name);
  return found != run().chosen.end() && found->second != 0;
}

// The level a view is drawn at first: the number its "Level" option starts
// with, 6 for "All Levels" (the renderer's "Level=all"), 0 for a view
// without levels.
int startLevel(const View* view) {
  const Option* option = optionLookup(viewOptionList(view), "Level");
  const char* text = option ? option->currentValue() : nullptr;
  if (!text) return 0;
  if (::strcasecmp(text, "All Levels") == 0) return 6;
  const int level = std::atoi(text);
  if (level < 1) return 1;
  return level > 6 ? 6 : level;
}

std::string pagePath(int id, const std::string& name) { return "../graphics/" + siteGraphicsSubDir(id) + "/" + name; }

// Draws from the start level down while the image is too big: the
// renderer's last result.
int draw(const View* view, KdbEntity* entity, const std::string& path) {
  const Run& r = run();
  const char* name = viewLibraryName(view);
  SiteRenderer drawer = renderer() ? renderer() : kgr_FileDrawView;
  int level = startLevel(view);
  if (level == 0) return drawer(name, entity, "", path.c_str(), r.maxWidth, r.maxHeight, r.maxArea, 1);
  for (;; --level) {
    const std::string options = level < 6 ? "Level=" + std::to_string(level) : std::string("Level=all");
    const int result = drawer(name, entity, options.c_str(), path.c_str(), r.maxWidth, r.maxHeight, r.maxArea, 1);
    if (result != KGR_TOO_BIG || level <= 1) return result;
  }
}

// One configured view for one entity: 0, or 1 when the site must stop.
int createGraphic(Viewlog* configured, KdbEntity* entity, std::vector<SiteGraphic>* graphics) {
  View* view = viewStartEntity(configured, entity);
  if (!view) return 0;
  int starts = 0, hasContent = 0;
  viewRelationRules(view, entity, &starts, &hasContent);
  if (!starts || !hasContent || !viewIsChosen(view)) return 0;
  const Run& r = run();
  const char* name = viewLibraryName(view);

  if (viewKind(view) == 1) {
    // The alias stands for the target's own diagram, drawn on its page.
    KdbEntity* target = nullptr;
    View* aliased = dgLoadViewEntities(view, entity, viewOptionList(view), &target);
    if (!aliased || !target) return 0;
    const int id = kdbEntityId(target);
    const std::string file = siteGraphicsImageName(id, viewLibraryName(aliased), r.type.c_str());
    graphics->push_back({id, file, pagePath(id, file), name, "ok"});
    return 0;
  }

  const int id = kdbEntityId(entity);
  if (!run().subDirs.count(id / 1000)) {
    if (siteGraphicsMkdir(r.dir + "/" + siteGraphicsSubDir(id))) return 1;
    run().subDirs.insert(id / 1000);
  }
  const std::string file = siteGraphicsImageName(id, name, r.type.c_str());
  const int result = draw(view, entity, r.dir + "/" + siteGraphicsSubDir(id) + "/" + file);
  if (result == KGR_TOO_BIG) return 0;  // too big even at one level: simply left out
  if (result != KGR_OK) {
    siteInfoMsg(std::string("warning: image creation failed for view: ") + name + ", " + siteGraphicsProblem(result));
    return 0;
  }
  graphics->push_back({id, file, pagePath(id, file), name, siteGraphicsProblem(result)});
  return 0;
}

}  // namespace sitegfx

void siteSetRenderer(SiteRenderer renderer) { sitegfx::renderer() = renderer; }

const char* siteGraphicsProblem(int result) {
  switch (result) {
    case KGR_OK: return "ok";
    case 3: return "no font available";
    case KGR_NO_IMAGE: return "no image specified";
    case KGR_TOO_BIG: return "image too big";
    case KGR_NO_FILE: return "unable to create file";
    case KGR_BAD_TYPE: return "unsupported file type";
    default: return "unknown problem";
  }
}

std::string siteGraphicsSubDir(int id) {
  std::string dir(1, 'g');
  dir += std::to_string(static_cast<unsigned>(id) / 1000);
  return dir;
}

std::string siteGraphicsImageName(int id, const char* view, const char* type) {
  // Blanks go; anything that could address, quote or escape becomes '_', so
  // that the name stays one plain file inside its directory.
  std::string name(1, 'e');
  name += std::to_string(id);
  name += '.';
  for (const char* p = view ? view : ""; *p; ++p) {
    const unsigned char c = static_cast<unsigned char>(*p);
    if (c == ' ' || c == '\t') continue;
    const bool safe = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                      c == '-' || c == '_';
    name += safe ? *p : '_';
  }
  name += ".";
  name += type ? type : "png";
  return name;
}

int siteGraphicsMkdir(const std::string& dir) {
  struct stat st;
  if (::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return 0;
  if (::mkdir(dir.c_str(), 0755) != 0) {
    const int status = errno ? errno : 1;
    // Made by someone else meanwhile is as good as made here.
    if (status == EEXIST && ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return 0;
    siteError("Unable to create directory: " + dir);
    return status;
  }
  ::chmod(dir.c_str(), 0755);  // whatever the umask
  return 0;
}

int siteGraphicsInit() {
  sitegfx::Run& r = sitegfx::run();
  r = sitegfx::Run();
  configSetOptionDefaultAllViews("Level", "1 Level");
  const char* preferences = nullptr;
  if (kdbDbLanguage() == 1) adaProjGetGraphicsPreferenceString(&preferences);
  else cProjGetGraphicsPreferenceString(&preferences);
  configOverRideFileDefaultsByPreferenceString(preferences);

  const char* type = nullptr;
  cProjGetZpGraphicsFileType(&type);
  if (type) {
    if (::strcasecmp(type, "jpg") == 0) {
      r.type = "jpg";
    } else if (::strcasecmp(type, "png") != 0) {
      siteInfoMsg(std::string("unknown type \"") + type + "\", using \".png\"");
    }
  }
  int area = 0;
  cProjGetZpGraphicsLimitX(&r.maxWidth);
  cProjGetZpGraphicsLimitY(&r.maxHeight);
  cProjGetZpGraphicsLimitArea(&area);
  r.maxArea = area;

  r.dir = dirsNavGraphics();
  Ls* all = viewListAll();
  for (int i = 1; i <= lsSize(all); ++i) {
    auto* viewlog = static_cast<Viewlog*>(lsGet(all, i));
    r.views.push_back(viewlog);
    const View* first = viewStartEntity(viewlog, nullptr);
    if (!first || viewKind(first) == 1 || !viewLibraryName(first)) continue;
    r.chosen.emplace(viewLibraryName(first), cProjZpGraphicsChoiceSelected(viewLibraryName(first)));
  }
  lsDestroy(all);
  return 0;
}

int siteEntityGraphics(const std::string&, KdbEntity* entity, std::vector<SiteGraphic>* graphics) {
  int on = 1;
  cProjGetZpGraphics(&on);
  if (!on || !entity) return 0;
  for (Viewlog* view : sitegfx::run().views)
    if (sitegfx::createGraphic(view, entity, graphics)) return 1;
  return 0;
}
