#include "graph/gv/gv_graph.h"

#include <gvc.h>
#include <gvplugin.h>
#include <strings.h>

#include <cctype>
#include <filesystem>
#include <map>
#include <optional>

#include "graph/devices/fontfile.h"
#include "graph/gv/gv_builder.h"

extern "C" {
extern gvplugin_library_t gvplugin_core_LTX_library;
extern gvplugin_library_t gvplugin_dot_layout_LTX_library;
extern gvplugin_library_t gvplugin_gd_LTX_library;
}

namespace Graph::Gv {

namespace {

// graphviz's interfaces take texts as char*; they do not change them.
char* gvText(const char* s) { return const_cast<char*>(s ? s : ""); }

// Debian's graphviz measures and draws the text of its default raster
// writers through Pango, which takes font family names, not the font files
// that font_locate gives: labels would come out in a fallback font, and
// their boxes sized for yet another. The raster formats of graphviz's gd
// plug-in are therefore made in a context that holds only the core, dot
// and gd plug-ins, where gd both measures and draws each label with its
// font file.
const char* const kGdFormats[] = {"png", "jpg", "jpeg", "jpe", "gif", "wbmp", "gd", "gd2"};

bool isGdFormat(const std::string& extension) {
  for (const char* format : kGdFormats)
    if (extension == format) return true;
  return false;
}

// The contexts live for the process: graphviz 2.43 leaks its configuration
// with every context it frees, and a context keeps nothing of a graph
// between renders.
GVC_t* gdContext() {
  static GVC_t* context = [] {
    static const lt_symlist_t builtins[] = {
        {"gvplugin_core_LTX_library", &gvplugin_core_LTX_library},
        {"gvplugin_dot_layout_LTX_library", &gvplugin_dot_layout_LTX_library},
        {"gvplugin_gd_LTX_library", &gvplugin_gd_LTX_library},
        {nullptr, nullptr},
    };
    return gvContextPlugins(builtins, 0);
  }();
  return context;
}

GVC_t* fullContext() {
  static GVC_t* context = gvContext();
  return context;
}

// The extension of the file's name in lower case: the text after the last
// '.' of its last component, "png" when it has none.
std::string extensionOf(const std::string& file) {
  const size_t slash = file.find_last_of("/\\");
  const size_t dot = file.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "png";
  std::string extension = file.substr(dot + 1);
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return extension;
}

// The base with its extension replaced by the given one (none: as it is).
std::string withExtension(const std::string& base, const char* extension) {
  if (!extension) return base;
  const size_t slash = base.find_last_of("/\\");
  const size_t dot = base.rfind('.');
  const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  return (hasExtension ? base.substr(0, dot) : base) + "." + extension;
}

const char* kindName(int kind) {
  switch (kind) {
    case AGNODE: return "node";
    case AGEDGE: return "edge";
    default: return "graph";
  }
}

}  // namespace

const char* font_locate(const char* value) {
  static std::map<std::string, std::string> cache;
  if (!value) return nullptr;
  const std::string text = value;
  auto cached = cache.find(text);
  if (cached != cache.end()) return cached->second.c_str();
  std::error_code error;
  if (!text.empty() && (text[0] == '/' || text[0] == '\\' || text.find(':') != std::string::npos) &&
      !std::filesystem::is_regular_file(text, error))
    return nullptr;
  static const struct {
    const char* base;  // null: the value
    const char* extension;
  } candidates[] = {
      {nullptr, nullptr},     {nullptr, "ttf"},      {nullptr, "pfa"},      {nullptr, "pfb"},
      {nullptr, "dfont"},     {"default", "ttf"},    {"default", "pfa"},    {"default", "pfb"},
      {"default", "dfont"},   {"times", "ttf"},      {"times", "pfa"},      {"times", "pfb"},
      {"times", "dfont"},     {"cetus", "ttf"},
  };
  for (const auto& candidate : candidates) {
    const std::optional<std::string> found =
        graph_font::findFile(withExtension(candidate.base ? candidate.base : text, candidate.extension));
    if (found) return cache.emplace(text, *found).first->second.c_str();
  }
  return nullptr;
}

Graph::Graph(const char* file) : file_(file ? file : "") {
  const std::string extension = extensionOf(file_);
  const bool gd = isGdFormat(extension);
  fontFiles_ = gd;
  context_ = gd ? gdContext() : fullContext();
  language_ = gd ? extension + ":gd" : extension;
  graph_ = agopen(gvText(""), Agdirected, nullptr);
  SetAttribute("fontname", "times", nullptr);
  SetAttribute("entity", "0", nullptr);
  SetEdgeAttribute("fontname", "times", nullptr);
}

Graph::Graph(Graph* parent, Agraph_s* graph) : graph_(graph), parent_(parent) {}

Graph::~Graph() {
  subgraphs_.clear();
  if (parent_) return;
  if (laidOut_) gvFreeLayout(context_, graph_);
  agclose(graph_);
}

int Graph::Render() {
  if (!laidOut_ || file_.empty()) return 0;
  return gvRenderFilename(context_, graph_, language_.c_str(), file_.c_str());
}

int Graph::Layout() {
  if (laidOut_ || parent_) return 0;
  laidOut_ = true;
  const int status = gvLayout(context_, graph_, "dot");
  return status != 0 ? status : Render();
}

Graph* Graph::Subgraph(const char* name) {
  Agraph_t* subgraph = agsubg(graph_, gvText(name), 1);
  subgraphs_.push_back(std::unique_ptr<Graph>(new Graph(this, subgraph)));
  return subgraphs_.back().get();
}

Agnode_s* Graph::Node(const char* name) { return agnode(graph_, gvText(name), 1); }

Agedge_s* Graph::Edge(Agnode_s* from, Agnode_s* to) {
  if (!from || !to || agroot(from) != agroot(graph_) || agroot(to) != agroot(graph_)) return nullptr;
  return agedge(graph_, from, to, nullptr, 1);
}

void Graph::Declare(int kind, const char* name, const char* value) {
  if (parent_ || !name) return;
  const std::pair<int, std::string> key(kind, name);
  if (declared_.count(key)) {
    Agsym_t* sym = agattr(graph_, kind, gvText(name), nullptr);
    if (sym && std::string(sym->defval) != value)
      agerr(AGWARN, "the %s attribute \"%s\" keeps its default \"%s\"; \"%s\" is ignored\n", kindName(kind), name,
            sym->defval, value);
    return;
  }
  declared_.insert(key);
  agattr(graph_, kind, gvText(name), gvText(value));
}

const char* Graph::AttributeValue(const char* name, const char* value) {
  if (!value) value = "";
  if (!name || strcasecmp(name, "fontname") != 0) return value;
  const char* file = font_locate(value);
  if (!file) return "";  // graphviz's own default font
  if (Root()->fontFiles_) return file;
  // Pango takes the family, and an SVG file names it for its viewer.
  const std::optional<std::string> family = graph_font::familyName(file);
  if (!family) return "";
  fontValue_ = *family;
  return fontValue_.c_str();
}

void Graph::SetAttribute(const char* name, const char* value, Agnode_s* node) {
  value = AttributeValue(name, value);
  if (node) gvSetNodeAttr(node, name, value);
  else Declare(AGNODE, name, value);
}

void Graph::SetEdgeAttribute(const char* name, const char* value, Agedge_s* edge) {
  value = AttributeValue(name, value);
  if (edge) gvSetEdgeAttr(edge, name, value);
  else Declare(AGEDGE, name, value);
}

void Graph::SetGraphAttribute(const char* name, const char* value, Agraph_s* graph) {
  value = AttributeValue(name, value);
  if (graph) gvSetGraphAttr(graph, name, value);
  else Declare(AGRAPH, name, value);
}

}  // namespace Graph::Gv
