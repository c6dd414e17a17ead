// The bridge from graphviz's emitter to a table of drawing callbacks.
//
// A graph laid out by dot is drawn through graphviz's plug-in interface: the
// bridge registers a render plug-in (with its device) and a text-layout
// plug-in on a graphviz context, and both forward every call to the current
// callback table. Points arrive in graphviz's own coordinates (points, y
// upwards); colours arrive as names that graphviz's colour translation
// understands. Text is measured by the table's text size callback, so labels
// are laid out with the widths the drawing device will use.
#pragma once

struct Agraph_s;
struct Agnode_s;
struct Agedge_s;
struct GVC_s;

struct GvPoint {
  double x = 0;
  double y = 0;
};

// The 17 callbacks, in their fixed order. Any of them may be null.
struct GvCallbacks {
  void (*beginContext)();
  void (*endContext)();
  void (*bezier)(const GvPoint* points, int count);
  void (*ellipse)(double cx, double cy, double rx, double ry, int filled);
  void (*polyline)(const GvPoint* points, int count);
  void (*polygon)(const GvPoint* points, int count, int filled);
  // (x, y) is the left end of the baseline.
  void (*textLine)(double x, double y, const char* text);
  void (*beginEdge)(Agedge_s* edge);
  void (*endEdge)();
  void (*textSize)(const char* text, const char* font, double size, double* width, double* height);
  void (*beginGraph)(Agraph_s* graph, double width, double height);
  void (*endGraph)();
  void (*beginNode)(Agnode_s* node);
  void (*endNode)();
  void (*fillColor)(const char* name);
  void (*font)(const char* name, double size);
  void (*penColor)(const char* name);
};

// The output format under which the bridge's render plug-in is known.
inline constexpr const char* kGvBridgeFormat = "kenwise";

// Registers the bridge's plug-ins on a new context; its text layout then
// measures through the current table.
void gvBridgeRegister(GVC_s* context);
// Makes the table (or none) the process-wide current one; returns the
// previous one.
const GvCallbacks* gvBridgeInstall(const GvCallbacks* table);

// One line of text of the emitter: x is the anchor of the justification
// ('l' left end, 'r' right end, anything else the middle), moved to the
// line's left end, then handed to the text line callback.
void gvBridgeTextLine(double x, double y, char justification, double width, const char* text);

// A curve (a start point, then groups of two control points and an end
// point) as straight pieces, ten per group, each handed to line with its
// two points rounded half away from zero.
void gvFlattenBezier(const GvPoint* points, int count, void (*line)(const GvPoint* points, int count));
