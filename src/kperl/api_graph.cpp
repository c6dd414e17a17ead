// Kenwise::Api: graphs that a script builds node by node and edge by edge,
// lays out with dot and has graphviz write to a file (graph/gv/gv_graph.h).
//
// Graphs (and subgraphs), nodes and edges cross into Perl as handles of the
// live-object table; all handles of a graph go when graph_destroy deletes
// it, so a script that keeps one dies with a clear message instead of
// reaching freed memory. Graphs a script never destroys are freed when the
// process ends.
#include <strings.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "graph/gv/gv_builder.h"
#include "graph/gv/gv_graph.h"
#include "kdb/model/kdb_ref.h"
#include "kperl/script_runner.h"
#include "util/text/stringutils.h"

#include "kperl/perl_api.h"

namespace {

using GvGraph = Graph::Gv::Graph;

// The numbers of generated node and subgraph names, for the process.
int g_generatedNodes = 0;
int g_generatedSubgraphs = 0;

// The graphs scripts made with a file, and every handle lent out for the
// objects of each root graph (the graphs a runner lends included).
class ScriptGraphs {
 public:
  GvGraph* Make(const char* file) {
    auto graph = std::make_unique<GvGraph>(file);
    GvGraph* made = graph.get();
    owned_.emplace(made, std::move(graph));
    return made;
  }

  // The object's handle: the same for the same object while its graph lives.
  KperlHandle HandleOf(GvGraph* graph, KperlHandleKind kind, void* object) {
    auto& handles = lent_[graph->Root()];
    auto [it, added] = handles.try_emplace({kind, object}, 0);
    if (added) it->second = kperlHandleAdd(kind, object);
    return it->second;
  }

  // Deletes a graph that Make made, with its subgraphs, and forgets the
  // handles of all their objects; false (nothing done) for any other graph.
  bool Destroy(GvGraph* graph) {
    auto owned = owned_.find(graph);
    if (owned == owned_.end()) return false;
    auto lent = lent_.find(graph);
    if (lent != lent_.end()) {
      for (const auto& [key, handle] : lent->second) {
        kperlHandleRemove(key.first, handle);
        destroyed_.insert(handle);
      }
      lent_.erase(lent);
    }
    owned_.erase(owned);
    return true;
  }

  // True for a handle of an object of a destroyed graph.
  bool Destroyed(KperlHandle handle) const { return destroyed_.count(handle) != 0; }

 private:
  std::map<GvGraph*, std::unique_ptr<GvGraph>> owned_;
  std::map<GvGraph*, std::map<std::pair<KperlHandleKind, void*>, KperlHandle>> lent_;
  std::set<KperlHandle> destroyed_;
};

ScriptGraphs& scriptGraphs() {
  static ScriptGraphs graphs;
  return graphs;
}

// The object of a graph, node or edge handle argument; null for 0. Dies
// for a handle that is no live object of the kind, saying so when its
// graph was destroyed.
void* graphObjectArgument(pTHX_ SV* value, KperlHandleKind kind, const char* function) {
  const IV handle = SvIV(value);
  if (scriptGraphs().Destroyed(static_cast<KperlHandle>(handle)))
    Perl_croak(aTHX_ "Kenwise::Api::%s: %" IVdf " is a handle of a destroyed graph", function, handle);
  return apiHandle(aTHX_ value, kind, function);
}

GvGraph* graphArgument(pTHX_ SV* value, const char* function) {
  return static_cast<GvGraph*>(graphObjectArgument(aTHX_ value, KperlHandleKind::Graph, function));
}

Agnode_s* nodeArgument(pTHX_ SV* value, const char* function) {
  return static_cast<Agnode_s*>(graphObjectArgument(aTHX_ value, KperlHandleKind::GraphNode, function));
}

// The first steps of the functions that take a graph first: the cancel
// check, the argument count, and the graph (null for 0).
GvGraph* graphCall(pTHX_ I32 ax, I32 items, I32 least, I32 most, const char* usage, const char* function) {
  apiCancelCheck(aTHX);
  apiCheckCount(aTHX_ items, least, most, usage);
  return graphArgument(aTHX_ ST(0), function);
}

// The text of an optional argument; null when it is absent.
const char* optionalArgument(pTHX_ I32 items, I32 index, SV* value) {
  return index < items ? apiString(aTHX_ value) : nullptr;
}

// The node's name and default label (see graph_node).
std::pair<std::string, std::string> nodeNaming(IV entityId, bool isEntity, const char* name) {
  if (isEntity) {
    KdbEntity* entity = kdbLookupEntityById(static_cast<int>(entityId));
    const char* longName = entity ? kdbEntityLongname(entity) : nullptr;
    // graphviz reads backslashes in labels as escapes: doubled, they show.
    std::string label = longName ? longName : "";
    VLT::StringUtils::replaceAll("\\", "\\\\", label);
    return {"@E" + std::to_string(entityId), label};
  }
  if (name) return {name, name};
  return {"@S" + std::to_string(++g_generatedNodes), ""};
}

}  // namespace

void xs_graph_new(pTHX_ CV*) {
  dXSARGS;
  apiCancelCheck(aTHX);
  apiCheckCount(aTHX_ items, 0, 1, "Usage: Kenwise::Api::graph_new([file])");
  const char* file = items > 0 ? apiString(aTHX_ ST(0)) : "";
  GvGraph* graph = nullptr;
  if (*file) {
    graph = scriptGraphs().Make(file);
  } else if (ScriptRunner* runner = ScriptRunner::Current()) {
    graph = runner->Graph();
  }
  if (!graph) XSRETURN_UNDEF;
  graph->SetAttribute("label", "", nullptr);
  XSRETURN_IV(scriptGraphs().HandleOf(graph, KperlHandleKind::Graph, graph));
}

void xs_graph_node(pTHX_ CV*) {
  dXSARGS;
  GvGraph* graph = graphCall(aTHX_ ax, items, 1, 3, "Usage: Kenwise::Api::graph_node(graph,[entity or name][,label])",
                             "graph_node");
  if (!graph) XSRETURN_UNDEF;
  const bool isEntity = items > 1 && sv_isa(ST(1), "Kenwise::Ent");
  const IV entityId = isEntity ? SvIV(SvRV(ST(1))) : 0;
  const char* name = isEntity ? nullptr : optionalArgument(aTHX_ items, 1, ST(1));
  const char* label = optionalArgument(aTHX_ items, 2, items > 2 ? ST(2) : nullptr);
  KperlHandle handle = 0;
  {
    auto [nodeName, defaultLabel] = nodeNaming(entityId, isEntity, name);
    Agnode_s* node = graph->Node(nodeName.c_str());
    graph->SetAttribute("label", label ? label : defaultLabel.c_str(), node);
    if (entityId != 0) graph->SetAttribute("entity", std::to_string(entityId).c_str(), node);
    handle = scriptGraphs().HandleOf(graph, KperlHandleKind::GraphNode, node);
  }
  XSRETURN_IV(handle);
}

void xs_graph_edge(pTHX_ CV*) {
  dXSARGS;
  GvGraph* graph = graphCall(aTHX_ ax, items, 3, 3, "Usage: Kenwise::Api::graph_edge(graph,node1,node2)",
                             "graph_edge");
  if (!graph) XSRETURN_IV(0);
  Agnode_s* from = nodeArgument(aTHX_ ST(1), "graph_edge");
  Agnode_s* to = nodeArgument(aTHX_ ST(2), "graph_edge");
  if (!from || !to) XSRETURN_IV(0);
  Agedge_s* edge = graph->Edge(from, to);
  // graphviz cannot join nodes of two graphs (it would reach past them).
  if (!edge) Perl_croak(aTHX_ "Kenwise::Api::graph_edge: the nodes belong to another graph");
  XSRETURN_IV(scriptGraphs().HandleOf(graph, KperlHandleKind::GraphEdge, edge));
}

void xs_graph_subgraph(pTHX_ CV*) {
  dXSARGS;
  GvGraph* graph = graphCall(aTHX_ ax, items, 1, 3, "Usage: Kenwise::Api::graph_subgraph(graph[,name][,label])",
                             "graph_subgraph");
  if (!graph) XSRETURN_UNDEF;
  // The label argument is accepted but not applied: a script labels a
  // subgraph through graph_attr with the kind "graph".
  const char* name = optionalArgument(aTHX_ items, 1, items > 1 ? ST(1) : nullptr);
  KperlHandle handle = 0;
  {
    // The prefix "cluster" makes dot draw the subgraph in a box.
    const std::string subgraphName = name ? name : "cluster@S" + std::to_string(++g_generatedSubgraphs);
    GvGraph* subgraph = graph->Subgraph(subgraphName.c_str());
    handle = scriptGraphs().HandleOf(graph, KperlHandleKind::Graph, subgraph);
  }
  XSRETURN_IV(handle);
}

void xs_graph_default(pTHX_ CV*) {
  dXSARGS;
  GvGraph* graph = graphCall(aTHX_ ax, items, 4, 4, "Usage: Kenwise::Api::graph_default(graph,kind,attr,value)",
                             "graph_default");
  if (!graph) XSRETURN_EMPTY;
  const char* kind = apiString(aTHX_ ST(1));
  const char* name = apiString(aTHX_ ST(2));
  const char* value = apiString(aTHX_ ST(3));
  if (strcasecmp(kind, "graph") == 0) graph->SetGraphAttribute(name, value, nullptr);
  else if (strcasecmp(kind, "node") == 0) graph->SetAttribute(name, value, nullptr);
  else if (strcasecmp(kind, "edge") == 0) graph->SetEdgeAttribute(name, value, nullptr);
  else Perl_croak(aTHX_ "unknown graph default kind '%s'", kind);
  XSRETURN_EMPTY;
}

void xs_graph_attr(pTHX_ CV*) {
  dXSARGS;
  apiCancelCheck(aTHX);
  apiCheckCount(aTHX_ items, 4, 4, "Usage: Kenwise::Api::graph_attr(object,kind,attr,value)");
  const char* kind = apiString(aTHX_ ST(1));
  const char* name = apiString(aTHX_ ST(2));
  const char* value = apiString(aTHX_ ST(3));
  if (strcasecmp(kind, "graph") == 0) {
    if (GvGraph* graph = graphArgument(aTHX_ ST(0), "graph_attr")) gvSetGraphAttr(graph->Agraph(), name, value);
    XSRETURN_EMPTY;
  }
  const IV handle = SvIV(ST(0));
  if (handle == 0) XSRETURN_EMPTY;
  if (scriptGraphs().Destroyed(static_cast<KperlHandle>(handle)))
    Perl_croak(aTHX_ "Kenwise::Api::graph_attr: %" IVdf " is a handle of a destroyed graph", handle);
  if (void* node = kperlHandleFind(KperlHandleKind::GraphNode, handle)) {
    gvSetNodeAttr(static_cast<Agnode_s*>(node), name, value);
  } else if (void* edge = kperlHandleFind(KperlHandleKind::GraphEdge, handle)) {
    gvSetEdgeAttr(static_cast<Agedge_s*>(edge), name, value);
  } else {
    Perl_croak(aTHX_ "Kenwise::Api::graph_attr: %" IVdf " is not a live node or edge handle", handle);
  }
  XSRETURN_EMPTY;
}

void xs_graph_render(pTHX_ CV*) {
  dXSARGS;
  if (GvGraph* graph = graphCall(aTHX_ ax, items, 1, 1, "Usage: Kenwise::Api::graph_render(graph)", "graph_render"))
    graph->Layout();
  XSRETURN_EMPTY;
}

void xs_graph_destroy(pTHX_ CV*) {
  dXSARGS;
  // A subgraph, a graph without a file and a graph some runner lent stay.
  GvGraph* graph = graphCall(aTHX_ ax, items, 1, 1, "Usage: Kenwise::Api::graph_destroy(graph)", "graph_destroy");
  if (graph && graph->HasFile()) scriptGraphs().Destroy(graph);
  XSRETURN_EMPTY;
}
