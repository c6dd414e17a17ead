#include "graph/gv/gv_bridge.h"

#include <gvc.h>
#include <gvplugin.h>
#include <gvplugin_device.h>
#include <gvplugin_render.h>
#include <gvplugin_textlayout.h>

#include <cmath>
#include <cstdio>
#include <vector>

// The text layout chosen for a context is fixed when its plug-ins are
// configured; one added later is chosen by calling the selection again.
extern "C" int gvtextlayout_select(GVC_t* gvc);

namespace {

const GvCallbacks* g_table = nullptr;

template <typename F, typename... A>
void call(F GvCallbacks::*slot, A... args) {
  if (g_table && g_table->*slot) (g_table->*slot)(args...);
}

// A colour of the job as a name graphviz translates back to the same bytes.
void colourName(const gvcolor_t& colour, char (&name)[8]) {
  std::snprintf(name, sizeof name, "#%02x%02x%02x", colour.u.rgba[0], colour.u.rgba[1], colour.u.rgba[2]);
}

// The current object's colours, before every primitive.
void forwardColours(GVJ_t* job) {
  if (!job->obj) return;
  char name[8];
  colourName(job->obj->fillcolor, name);
  call(&GvCallbacks::fillColor, static_cast<const char*>(name));
  colourName(job->obj->pencolor, name);
  call(&GvCallbacks::penColor, static_cast<const char*>(name));
}

std::vector<GvPoint> points(const pointf* a, int n) {
  std::vector<GvPoint> result(static_cast<size_t>(n > 0 ? n : 0));
  for (int i = 0; i < n; ++i) result[static_cast<size_t>(i)] = {a[i].x, a[i].y};
  return result;
}

void beginGraph(GVJ_t* job) {
  Agraph_t* graph = job->obj->u.g;
  const boxf box = GD_bb(graph);
  call(&GvCallbacks::beginGraph, static_cast<Agraph_s*>(graph), box.UR.x - box.LL.x, box.UR.y - box.LL.y);
}
void endGraph(GVJ_t*) { call(&GvCallbacks::endGraph); }

// Clusters, nodes and edges each draw in a drawing state of their own.
void beginCluster(GVJ_t*) { call(&GvCallbacks::beginContext); }
void endCluster(GVJ_t*) { call(&GvCallbacks::endContext); }
void beginNode(GVJ_t* job) {
  call(&GvCallbacks::beginContext);
  call(&GvCallbacks::beginNode, static_cast<Agnode_s*>(job->obj->u.n));
}
void endNode(GVJ_t*) {
  call(&GvCallbacks::endNode);
  call(&GvCallbacks::endContext);
}
void beginEdge(GVJ_t* job) {
  call(&GvCallbacks::beginContext);
  call(&GvCallbacks::beginEdge, static_cast<Agedge_s*>(job->obj->u.e));
}
void endEdge(GVJ_t*) {
  call(&GvCallbacks::endEdge);
  call(&GvCallbacks::endContext);
}

void textspan(GVJ_t* job, pointf p, textspan_t* span) {
  if (!span || !span->str) return;
  forwardColours(job);
  if (span->font) call(&GvCallbacks::font, static_cast<const char*>(span->font->name), span->font->size);
  gvBridgeTextLine(p.x, p.y, span->just, span->size.x, span->str);
}

void ellipse(GVJ_t* job, pointf* a, int filled) {
  forwardColours(job);
  call(&GvCallbacks::ellipse, a[0].x, a[0].y, a[1].x - a[0].x, a[1].y - a[0].y, filled);
}

void polygon(GVJ_t* job, pointf* a, int n, int filled) {
  forwardColours(job);
  const std::vector<GvPoint> p = points(a, n);
  call(&GvCallbacks::polygon, static_cast<const GvPoint*>(p.data()), n, filled);
}

void polyline(GVJ_t* job, pointf* a, int n) {
  forwardColours(job);
  const std::vector<GvPoint> p = points(a, n);
  call(&GvCallbacks::polyline, static_cast<const GvPoint*>(p.data()), n);
}

void bezier(GVJ_t* job, pointf* a, int n, int, int, int) {
  forwardColours(job);
  const std::vector<GvPoint> p = points(a, n);
  if (!g_table) return;
  if (g_table->bezier) g_table->bezier(p.data(), n);
  else if (g_table->polyline) gvFlattenBezier(p.data(), n, g_table->polyline);
}

// Measures a line of text through the table; without a text size callback
// graphviz estimates the size itself.
boolean textLayout(textspan_t* span, char**) {
  if (!g_table || !g_table->textSize || !span || !span->font) return FALSE;
  double width = 0, height = 0;
  g_table->textSize(span->str ? span->str : "", span->font->name, span->font->size, &width, &height);
  span->size.x = width;
  span->size.y = height;
  span->yoffset_layout = 0;
  span->yoffset_centerline = 0.1 * span->font->size;
  span->layout = nullptr;
  span->free_layout = nullptr;
  return TRUE;
}

gvrender_engine_t g_renderEngine = {
    nullptr, nullptr,          // job
    beginGraph, endGraph,      //
    nullptr, nullptr,          // layer
    nullptr, nullptr,          // page
    beginCluster, endCluster,  //
    nullptr, nullptr,          // node group
    nullptr, nullptr,          // edge group
    beginNode, endNode, beginEdge, endEdge,
    nullptr, nullptr,  // anchor
    nullptr, nullptr,  // label
    textspan,
    nullptr,  // resolve colour: graphviz translates names to bytes
    ellipse, polygon, bezier, polyline,
    nullptr,  // comment
    nullptr,  // library shape
};

// Points stay in graph coordinates (the callbacks place them); colours as
// bytes; no arrowheads on curves, so graphviz draws them separately.
gvrender_features_t g_renderFeatures = {GVRENDER_DOES_TRANSFORM, 0., nullptr, 0, RGBA_BYTE};
gvdevice_features_t g_deviceFeatures = {0, {0., 0.}, {0., 0.}, {72., 72.}};
gvtextlayout_engine_t g_textEngine = {textLayout};

char g_renderType[] = "kenwise";
char g_deviceType[] = "kenwise:kenwise";
char g_textType[] = "textlayout";
char g_package[] = "kenwise";

gvplugin_installed_t g_renderTypes[] = {{0, g_renderType, 1, &g_renderEngine, &g_renderFeatures},
                                        {0, nullptr, 0, nullptr, nullptr}};
gvplugin_installed_t g_deviceTypes[] = {{0, g_deviceType, 1, nullptr, &g_deviceFeatures},
                                        {0, nullptr, 0, nullptr, nullptr}};
// Above every other text layout, so that the context measures through the
// bridge.
gvplugin_installed_t g_textTypes[] = {{0, g_textType, 100, &g_textEngine, nullptr},
                                      {0, nullptr, 0, nullptr, nullptr}};
gvplugin_api_t g_apis[] = {{API_render, g_renderTypes},
                           {API_device, g_deviceTypes},
                           {API_textlayout, g_textTypes},
                           {static_cast<api_t>(0), nullptr}};
gvplugin_library_t g_library = {g_package, g_apis};

}  // namespace

void gvBridgeRegister(GVC_s* context) {
  gvAddLibrary(context, &g_library);
  gvtextlayout_select(context);
}

const GvCallbacks* gvBridgeInstall(const GvCallbacks* table) {
  const GvCallbacks* previous = g_table;
  g_table = table;
  return previous;
}

void gvBridgeTextLine(double x, double y, char justification, double width, const char* text) {
  switch (justification) {
    case 'l': break;
    case 'r': x -= width; break;
    default: x -= width / 2; break;
  }
  call(&GvCallbacks::textLine, x, y, text);
}

void gvFlattenBezier(const GvPoint* points, int count, void (*line)(const GvPoint* points, int count)) {
  if (count < 1 || !line) return;
  auto rounded = [](GvPoint p) { return GvPoint{std::round(p.x), std::round(p.y)}; };
  GvPoint previous = points[0];
  for (int i = 0; i + 3 < count; i += 3) {
    const GvPoint& p0 = points[i];
    const GvPoint& p1 = points[i + 1];
    const GvPoint& p2 = points[i + 2];
    const GvPoint& p3 = points[i + 3];
    for (int k = 1; k <= 10; ++k) {
      const double t = k / 10.0, u = 1 - t;
      const GvPoint step{u * u * u * p0.x + 3 * u * u * t * p1.x + 3 * u * t * t * p2.x + t * t * t * p3.x,
                         u * u * u * p0.y + 3 * u * u * t * p1.y + 3 * u * t * t * p2.y + t * t * t * p3.y};
      const GvPoint segment[2] = {rounded(previous), rounded(step)};
      line(segment, 2);
      previous = step;
    }
  }
}
