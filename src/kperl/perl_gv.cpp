// Kenwise::Graph::Gv: the functions through which a Graph::Gv plug-in builds
// its graph. Every function is called as a method; its object is a blessed
// reference to a handle: a graph context (Kenwise::Graph::Gv, the plug-in's
// own package, Kenwise::Graph::Gv::Options), a node or an edge. A handle
// whose call has returned is no longer live and dies with a clear message.
#include <string>
#include <vector>

#include "graph/gv/gv_builder.h"
#include "kdb/model/kdb_ref.h"
#include "kperl/gv_display.h"
#include "kperl/perl_api.h"

namespace {

// Reads the integer inside the blessed object and looks it up under the given kind. A handle that
// is no longer in the table, or is of another kind, croaks instead of returning null, so every
// caller can use the result without checking it.
void* liveObject(pTHX_ SV* object, KperlHandleKind kind, const char* function) {
  void* found = kperlHandleFind(kind, static_cast<KperlHandle>(apiObjectHandle(aTHX_ object)));
  if (!found)
    Perl_croak(aTHX_ "Kenwise::Graph::Gv::%s: the %s object is no longer valid (objects live only during the call that made them)",
               function, kperlHandleKindName(kind));
  return found;
}

// The object must be a live graph-context handle. The context gives the display and, while a graph
// is loading, the graph.
GvDisplayContext* context(pTHX_ SV* object, const char* function) {
  return static_cast<GvDisplayContext*>(liveObject(aTHX_ object, KperlHandleKind::Context, function));
}

// A context with a graph; dies while no graph is being loaded (in init).
GvDisplayContext* loading(pTHX_ SV* object, const char* function) {
  GvDisplayContext* c = context(aTHX_ object, function);
  if (!c->graph) Perl_croak(aTHX_ "Kenwise::Graph::Gv::%s: no graph is being loaded", function);
  return c;
}

Agraph_s* graphOf(pTHX_ SV* object, const char* function) { return loading(aTHX_ object, function)->graph; }

// Needs a reference blessed into the package or a subclass of it; a plain integer or undef never
// passes.
bool isA(pTHX_ SV* value, const char* package) { return value && SvROK(value) && sv_derived_from(value, package); }

// An optional text argument: null when absent or undefined.
const char* optionalText(pTHX_ I32 items, I32 index, SV** stack) {
  // Example: for edge(n1,n2), items is 3 and index 3 is past the end, so the label is null. An
  // explicit undef gives null too.
  return index < items && SvOK(stack[index]) ? SvPV_nolen(stack[index]) : nullptr;
}

KdbReference* referenceOf(pTHX_ SV* value, const char* function) {
  // Anything that is not a Kenwise::Ref counts as no reference. A Kenwise::Ref whose handle is
  // dead croaks, while the handle 0 gives null.
  if (!isA(aTHX_ value, "Kenwise::Ref")) return nullptr;
  return static_cast<KdbReference*>(apiHandle(aTHX_ SvRV(value), KperlHandleKind::Reference, function));
}

KdbEntity* entityOf(pTHX_ SV* value) {
  // The Ent object holds an entity id, which is looked up by number; any other argument gives
  // null.
  return isA(aTHX_ value, "Kenwise::Ent") ? kdbLookupEntityById(static_cast<int>(SvIV(SvRV(value)))) : nullptr;
}

SV* newObject(pTHX_ long long handle, const char* package) {
  // The integer becomes a new scalar. The reference is made without a count increment, so it owns
  // that scalar. It is blessed into the package, which is created if needed, and made mortal, so
  // Perl frees it unless the script keeps it.
  return sv_2mortal(sv_bless(newRV_noinc(newSViv(static_cast<IV>(handle))), gv_stashpv(package, GV_ADD)));
}

// A node or edge lent to the script for the running call.
SV* lent(pTHX_ GvDisplay* display, KperlHandleKind kind, void* object, const char* package) {
  // The display issues the handle, given the kind as an int. liveObject later checks that handle
  // under the same kind.
  return newObject(aTHX_ display->AddCallHandle(static_cast<int>(kind), object), package);
}

SV* newContextObject(pTHX_ GvDisplay* display, Agraph_s* graph) {
  return newObject(aTHX_ display->AddContext(graph), "Kenwise::Graph::Gv");
}

#define GV_XS(name) void xs_gv_##name(pTHX_ CV*)

GV_XS(cluster) {
  dXSARGS;
  apiCheckCount(aTHX_ items, 1, 3, "Usage: cluster([,name[,label]])");
  // Both texts are optional. The cluster comes back as a context object of its own, so node, edge
  // and cluster can be called on it in turn.
  GvDisplayContext* c = loading(aTHX_ ST(0), "cluster");
  Agraph_s* cluster = gvCluster(c->graph, optionalText(aTHX_ items, 1, &ST(0)), optionalText(aTHX_ items, 2, &ST(0)));
  ST(0) = newContextObject(aTHX_ c->display, cluster);
  XSRETURN(1);
}

GV_XS(db) {
  dXSARGS;
  apiCheckCount(aTHX_ items, 1, 1, "Usage: db()");
  context(aTHX_ ST(0), "db");
  // Only checks that the caller is a live context; the Kenwise::Db object it returns always
  // carries the fixed handle 1.
  ST(0) = newObject(aTHX_ 1, "Kenwise::Db");
  XSRETURN(1);
}

GV_XS(default) {
  dXSARGS;
  apiCheckCount(aTHX_ items, 3, 4, "Usage: default(name,value[,kinds])");
  Agraph_s* graph = graphOf(aTHX_ ST(0), "default");
  // The name is required; the value and kinds may be absent or undef, and then pass as null.
  gvSetDefaultAttr(graph, SvPV_nolen(ST(1)), optionalText(aTHX_ items, 2, &ST(0)), optionalText(aTHX_ items, 3, &ST(0)));
  XSRETURN_UNDEF;
}

GV_XS(edge) {
  dXSARGS;
  apiCheckCount(aTHX_ items, 3, 5, "Usage: edge(node1,node2[,label[,ref]])");
  GvDisplayContext* c = loading(aTHX_ ST(0), "edge");
  auto* from = static_cast<Agnode_s*>(liveObject(aTHX_ ST(1), KperlHandleKind::GvNode, "edge"));
  auto* to = static_cast<Agnode_s*>(liveObject(aTHX_ ST(2), KperlHandleKind::GvNode, "edge"));
  // The reference is the fifth argument, after the label, so it is read only when items exceeds 4.
  // A value there that is not a Kenwise::Ref is ignored.
  KdbReference* reference = items > 4 ? referenceOf(aTHX_ ST(4), "edge") : nullptr;
  Agedge_s* edge = gvEdge(c->graph, from, to, optionalText(aTHX_ items, 3, &ST(0)), reference);
  ST(0) = lent(aTHX_ c->display, KperlHandleKind::GvEdge, edge, "Kenwise::Graph::Gv::Edge");
  XSRETURN(1);
}

GV_XS(node) {
  dXSARGS;
  apiCheckCount(aTHX_ items, 1, 5, "Usage: node([name],[label],[entity],[ref])");
  GvDisplayContext* c = loading(aTHX_ ST(0), "node");
  // Entities and references in any position; of the other arguments the
  // first is the name, the second the label.
  KdbEntity* entity = nullptr;
  KdbReference* reference = nullptr;
  const char* texts[2] = {nullptr, nullptr};
  int plain = 0;
  // Example: for node($ent, "a", undef, "b") the entity is set, texts[0] is "a" and texts[1] is
  // null; "b" is a third plain argument and is dropped. A later entity or reference replaces an
  // earlier one.
  for (I32 i = 1; i < items; ++i) {
    if (isA(aTHX_ ST(i), "Kenwise::Ent")) entity = entityOf(aTHX_ ST(i));
    else if (isA(aTHX_ ST(i), "Kenwise::Ref")) reference = referenceOf(aTHX_ ST(i), "node");
    else if (plain < 2) texts[plain++] = SvOK(ST(i)) ? SvPV_nolen(ST(i)) : nullptr;
  }
  Agnode_s* node = gvNode(c->graph, texts[0], texts[1], entity, reference);
  ST(0) = lent(aTHX_ c->display, KperlHandleKind::GvNode, node, "Kenwise::Graph::Gv::Node");
  XSRETURN(1);
}

GV_XS(options) {
  dXSARGS;
  apiCheckCount(aTHX_ items, 1, 1, "Usage: options()");
  context(aTHX_ ST(0), "options");
  // The options object carries the same context handle, blessed into the Options package, so
  // define and lookup reach the same context through it.
  ST(0) = newObject(aTHX_ apiObjectHandle(aTHX_ ST(0)), "Kenwise::Graph::Gv::Options");
  XSRETURN(1);
}

GV_XS(progress) {
  dXSARGS;
  apiCheckCount(aTHX_ items, 2, 3, "Usage: progress(value [,text])");
  GvDisplay* display = context(aTHX_ ST(0), "progress")->display;
  const int value = static_cast<int>(SvIV(ST(1)));
  // The value goes to the device as an integer; the text is optional.
  display->Device()->ReportProgress(value, optionalText(aTHX_ items, 2, &ST(0)));
  XSRETURN_UNDEF;
}

GV_XS(set) {
  dXSARGS;
  apiCheckCount(aTHX_ items, 3, 3, "Usage: set(name,value)");
  const char* name = SvPV_nolen(ST(1));
  // An undefined value passes to the attribute setters as null.
  const char* value = SvOK(ST(2)) ? SvPV_nolen(ST(2)) : nullptr;
  // Edge and node are tested before the graph package, so an object blessed into either of them is
  // checked under its own handle kind. Only a graph context reaches graphOf, which also requires a
  // graph to be loading.
  if (isA(aTHX_ ST(0), "Kenwise::Graph::Gv::Edge"))
    gvSetEdgeAttr(static_cast<Agedge_s*>(liveObject(aTHX_ ST(0), KperlHandleKind::GvEdge, "set")), name, value);
  else if (isA(aTHX_ ST(0), "Kenwise::Graph::Gv::Node"))
    gvSetNodeAttr(static_cast<Agnode_s*>(liveObject(aTHX_ ST(0), KperlHandleKind::GvNode, "set")), name, value);
  else if (isA(aTHX_ ST(0), "Kenwise::Graph::Gv"))
    gvSetGraphAttr(graphOf(aTHX_ ST(0), "set"), name, value);
  else
    Perl_croak(aTHX_ "Must specify graph, node or edge for set()");
  XSRETURN_UNDEF;
}

GV_XS(subgraph) {
  dXSARGS;
  apiCheckCount(aTHX_ items, 1, 1, "Usage: subgraph()");
  GvDisplayContext* c = loading(aTHX_ ST(0), "subgraph");
  ST(0) = newContextObject(aTHX_ c->display, gvSubgraph(c->graph, nullptr));
  XSRETURN(1);
}

GV_XS(sync) {
  dXSARGS;
  apiCheckCount(aTHX_ items, 2, 4, "Usage: sync(fileentity [,line[,column]])");
  // The file is checked before the object, so a wrong file argument dies even when the object is
  // also wrong.
  if (!isA(aTHX_ ST(1), "Kenwise::Ent")) Perl_croak(aTHX_ "File must be specified as an entity to sync()");
  KdbEntity* file = entityOf(aTHX_ ST(1));
  // Line and column default to 0 when they are left out.
  const int line = items > 2 ? static_cast<int>(SvIV(ST(2))) : 0;
  const int column = items > 3 ? static_cast<int>(SvIV(ST(3))) : 0;
  if (isA(aTHX_ ST(0), "Kenwise::Graph::Gv::Edge"))
    gvEdgeSync(static_cast<Agedge_s*>(liveObject(aTHX_ ST(0), KperlHandleKind::GvEdge, "sync")), file, line, column);
  else if (isA(aTHX_ ST(0), "Kenwise::Graph::Gv::Node"))
    gvNodeSync(static_cast<Agnode_s*>(liveObject(aTHX_ ST(0), KperlHandleKind::GvNode, "sync")), file, line, column);
  else
    Perl_croak(aTHX_ "Must specify node or edge for sync()");
  XSRETURN_UNDEF;
}

GV_XS(define) {
  dXSARGS;
  // Checked here instead of with apiCheckCount, because the third argument must also be an array
  // reference.
  if (items != 4 || !SvROK(ST(2)) || SvTYPE(SvRV(ST(2))) != SVt_PVAV) apiUsage(aTHX_ "Usage: define(name,values,value)");
  GvDisplay* display = context(aTHX_ ST(0), "define")->display;
  AV* list = reinterpret_cast<AV*>(SvRV(ST(2)));
  const char* name = SvPV_nolen(ST(1));
  const char* value = SvOK(ST(3)) ? SvPV_nolen(ST(3)) : "";
  std::vector<const char*> values;
  // av_len gives the last index, -1 for an empty array, so the loop runs once per element. Holes
  // and undef elements become empty texts.
  for (SSize_t i = 0; i <= av_len(list); ++i) {
    SV** item = av_fetch(list, i, 0);
    values.push_back(item && SvOK(*item) ? SvPV_nolen(*item) : "");
  }
  // The collected pointers point into the Perl values; they are copied into strings here, before
  // the call.
  display->options().Define(name, std::vector<std::string>(values.begin(), values.end()), value);
  XSRETURN_UNDEF;
}

GV_XS(lookup) {
  dXSARGS;
  apiCheckCount(aTHX_ items, 2, 2, "Usage: lookup(name)");
  GvDisplay* display = context(aTHX_ ST(0), "lookup")->display;
  // A null from Get becomes undef.
  ST(0) = apiText(aTHX_ display->options().Get(SvPV_nolen(ST(1))));
  XSRETURN(1);
}

}  // namespace

void register_gv_xs(PerlInterpreter* my_perl) {
  static const struct {
    const char* name;
    XSUBADDR_t function;
  } functions[] = {
      {"Kenwise::Graph::Gv::cluster", xs_gv_cluster},
      {"Kenwise::Graph::Gv::db", xs_gv_db},
      {"Kenwise::Graph::Gv::default", xs_gv_default},
      {"Kenwise::Graph::Gv::edge", xs_gv_edge},
      {"Kenwise::Graph::Gv::node", xs_gv_node},
      {"Kenwise::Graph::Gv::options", xs_gv_options},
      {"Kenwise::Graph::Gv::progress", xs_gv_progress},
      {"Kenwise::Graph::Gv::set", xs_gv_set},
      {"Kenwise::Graph::Gv::subgraph", xs_gv_subgraph},
      {"Kenwise::Graph::Gv::Edge::set", xs_gv_set},
      {"Kenwise::Graph::Gv::Edge::sync", xs_gv_sync},
      {"Kenwise::Graph::Gv::Node::set", xs_gv_set},
      {"Kenwise::Graph::Gv::Node::sync", xs_gv_sync},
      {"Kenwise::Graph::Gv::Options::define", xs_gv_define},
      {"Kenwise::Graph::Gv::Options::lookup", xs_gv_lookup},
  };
  // set and sync are each registered under more than one package, with one XSUB serving all of
  // them; inside, the object's package decides which kind of handle to check.
  for (const auto& f : functions) newXS(f.name, f.function, __FILE__);
  gvGraphInstall();
}
